/*
 * Writes the English side of an entry by walking the elements of a translation once from left to
 * right. An element is either a word, appended with its article and joiner marks resolved, or a
 * case slot, shown by its sign with its clause connector. What is written depends on the text
 * already in the output and on the next element, so the order of the steps matters; a plural seen
 * on the way is noted once at the end.
 */
#include "dictsvc/BrowseTranslationText.h"

#include "codes/GenInfo.h"
#include "dictsvc/BrowsePatternText.h"
#include "dictsvc/FixedText.h"
#include "entry/JDEntry.h"
#include "text/SJISText.h"

#include <algorithm>

namespace {

constexpr std::int32_t kClassNoun = 16;
constexpr std::int32_t kClassAdjective = 34;
constexpr std::int32_t kEnglishNoun = 65;
constexpr std::int32_t kPlural = 2;
constexpr std::int32_t kDefinite = 1;
constexpr int kKeepSlotBeforeNoun = 7;

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The word text with the joiner marks of the dictionary resolved against what out holds already.
void AppendWordText(std::string& out, const std::string& text)
{
    // Outside plain JE mode the joiner marks are kept in the text as they stand.
    if (!IsPlainJEMode()) {
        out += text;
        return;
    }
    const std::string wave = FixedText("～");
    const std::size_t bar = text.find('|');
    if (bar != std::string::npos) {
        out += text.substr(0, bar);
        // A run of bars counts as one divider: "a|b" and "a||b" both give a[b], and a bar with
        // nothing after it is just dropped. The "@" marks are not looked at in such a word.
        const std::size_t rest = text.find_first_not_of('|', bar);
        if (rest != std::string::npos)
            out += "[" + text.substr(rest) + "]";
        return;
    }
    if (text.compare(0, 2, "@+") == 0 || text.compare(0, 2, "@-") == 0) {
        // FormatTranslationText has already written a space after the slot's sign. Removing it
        // joins the ending to that sign, so "～ " and "@+s" give ～s; with no sign before it, one is
        // added. "@-" keeps its hyphen.
        if (EndsWith(out, wave + " "))
            out.pop_back();
        else
            out += wave;
        out += text.substr(text[1] == '+' ? 2 : 1);
    } else {
        out += text;
    }
    // A closing mark leaves a sign for what follows: "X+@" becomes X～ and "X-@" becomes X-～.
    if (out.size() > 2 && out.back() == '@') {
        if (EndsWith(out, "+@"))
            out.replace(out.size() - 2, 2, wave);
        else if (EndsWith(out, "-@"))
            out.replace(out.size() - 1, 1, wave);
    }
}

}  // namespace

void FormatTranslationText(std::string& out, const JDTrans& translation, std::int32_t entryClass, bool showFirstSlot,
                           int /*format*/)
{
    out.clear();
    bool plural = false;
    std::int32_t openSlot = 0;
    bool subjectSlot = false;
    const std::size_t count = translation.elems.size();
    for (std::size_t i = 0; i < count; ++i) {
        const JDTransElem& e = translation.elems[i];
        const JDTransElem* next = i + 1 < count ? &translation.elems[i + 1] : nullptr;
        // Only a leading slot 1 without a word counts as the subject. It is remembered even when
        // it is not shown, because the copula test below depends on it.
        if (i == 0 && !e.word && e.caseNo == 1) {
            subjectSlot = true;
            if (!showFirstSlot)
                continue;
        }
        if (i == 1 && subjectSlot && entryClass == kClassAdjective && e.word && e.word->text == "be")
            continue;  // the adjective's copula
        // openSlot holds the case number of a run of neighbouring elements that share it, and the
        // run ends at the first element with another number. While it is set the test below is not
        // repeated, so only the first element of a run can lose its sign.
        if (openSlot != 0 && e.caseNo != openSlot)
            openSlot = 0;
        if (!out.empty() && out.back() != ' ')
            out += ' ';
        bool suppressSign = false;
        if (openSlot == 0 && next && e.caseNo != 0 && next->caseNo == e.caseNo && (e.word || next->word)) {
            openSlot = e.caseNo;
            // A slot directly followed by an English noun of the same case is represented by that
            // noun, so its sign is left out unless the slot carries the code that keeps it.
            if (!e.word && e.caseNo >= 1 && next->word && next->word->epos == kEnglishNoun &&
                std::find(e.ginfo.begin(), e.ginfo.end(), kKeepSlotBeforeNoun) == e.ginfo.end())
                suppressSign = true;
        }
        if (!e.word) {
            if (e.caseNo < 1)
                continue;
            const std::int32_t n = showFirstSlot ? e.caseNo : e.caseNo - 1;
            // A slot without a sign leaves before the connector is written, so no stray "to" or
            // conjunction remains.
            if (n < 1 || suppressSign)
                continue;
            const auto connector = std::find_if(e.ginfo.begin(), e.ginfo.end(), GenInfo::IsClauseConnector);
            if (connector != e.ginfo.end()) {
                // A connector is written before the sign, as in "to ～", while the "ing" of the
                // other set is attached after it, giving ～ing.
                if (GenInfo::IsIn3Set(*connector)) {
                    out += "to ";
                } else {
                    const std::string word = GenInfo::GetConjunctionWord(*connector);
                    if (!word.empty())
                        out += word + " ";
                }
            }
            out += SlotMarkText(n);
            if (connector != e.ginfo.end() && GenInfo::IsIn20Set(*connector))
                out += "ing";
            continue;
        }
        const JDEWord& word = *e.word;
        // Article and number are read for noun entries, for English nouns and for words with no
        // part of speech; for other words these fields are ignored.
        if (entryClass == kClassNoun || word.epos == kEnglishNoun || word.epos == 0) {
            if (word.definite == kDefinite)
                out += "the ";
            if (word.number == kPlural)
                plural = true;
        }
        AppendWordText(out, word.text);
    }
    if (plural)
        out += "  " + FixedText("<複数扱い>");
}
