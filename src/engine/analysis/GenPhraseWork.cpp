/*
 * Sorts a chosen translation into the texts and code lists kept for one predicate phrase.
 * FillFromTrans walks the elements once: those without a word supply codes, those with one supply
 * text, and the first wordless element switches later words from text to wordText.
 */
#include "analysis/GenPhraseWork.h"

#include "codes/GenInfo.h"
#include "text/SJISText.h"

#include <algorithm>

namespace {

void AppendWord(std::string& text, const std::string& word)
{
    if (!text.empty())
        text += ' ';
    text += word;
}

// Whether the connector code c goes into the verb group's marks, and with which mark.
void AddMarks(std::vector<std::int32_t>& marks, std::int32_t c)
{
    // A code in both sets gets only mark 19. The tests after this pair are independent of it, so
    // the code itself may be added as well.
    if (GenInfo::IsIn3Set(c))
        marks.push_back(19);
    else if (GenInfo::IsIn20Set(c))
        marks.push_back(20);
    if (c == 6 || c == 0x40 || c == 0x32 || c == 7 || c == 0x38)
        marks.push_back(c);
    if (IsJKMode() && (GenInfo::IsIn123Range(c) || c == 0x76 || c == 0x75 || c == 0x88))
        marks.push_back(c);
}

}  // namespace

bool GenPhraseWork::HasCode(std::int32_t code) const
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

void GenPhraseWork::FillFromTrans(const JDTrans* trans, bool commaFirst, std::int32_t a, std::int32_t b)
{
    if (trans == nullptr)
        return;
    formA = a;
    formB = b;
    text.clear();
    wordText.clear();
    codes.clear();
    connectors.clear();
    marks.clear();
    // In this JC case a lone word counts as following the slot and goes to wordText instead of
    // text.
    bool beforeWord = !(IsJCMode() && (b & 0xF00) == 0x800 && trans->elems.size() == 1 && trans->elems[0].word != nullptr);
    for (const JDTransElem& elem : trans->elems) {
        if (elem.word == nullptr) {
            beforeWord = false;
            codes.insert(codes.end(), elem.ginfo.begin(), elem.ginfo.end());
            for (std::int32_t c : elem.ginfo) {
                if (!GenInfo::IsClauseConnector(c))
                    continue;
                if (c != 0)
                    connectors.push_back(c);
                const std::string word = GenInfo::GetConjunctionWord(c);
                // The comma replaces the conjunction word of code 1 and takes no space before it;
                // a word appended next gives ", word". The JC codes in the next branch overwrite
                // whatever text has gathered so far.
                if (c == 1 && commaFirst)
                    text += ",";
                else if (IsJCMode() && (c == 0x45 || c == 0x70 || c == 0x71))
                    text = word;
                else if (!word.empty())
                    AppendWord(text, word);
                AddMarks(marks, c);
            }
        } else if (!beforeWord) {
            AppendWord(wordText, elem.word->text);
            lastWordElem = std::make_unique<JDTransElem>(elem);
        } else {
            AppendWord(text, elem.word->text);
        }
    }
    // Added even when trans has no wordless element.
    if (IsJKMode())
        codes.push_back(0x3B);
}
