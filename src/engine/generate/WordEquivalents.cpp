/*
 * Builds the alternative English texts offered for one word of a translated sentence and remembers
 * how the list was made. GetWordEquivalents resets the shared context, finds the missing side of
 * the source and target pair through their link, and then takes one branch: a stored list,
 * articles, a whole phrase, an item of a phrase, a relative word, or a supplied subject or object.
 * Most branches end in AddEntry, which keeps the texts and the context's pattern and translation
 * arrays in step by index. The next list call overwrites that context, so it has to be read before
 * then. A list call can also add translations to the phrase's entry, so it is not purely a read.
 */
#include "generate/WordEquivalents.h"

#include "analysis/KakariDB.h"
#include "analysis/PhraseNode.h"
#include "codes/CodeLabel.h"
#include "entry/JDEntry.h"
#include "generate/DictionaryReference.h"
#include "generate/EnglishNode.h"
#include "generate/EnglishRelativeTable.h"
#include "generate/InflectionRules.h"
#include "generate/SentenceWordList.h"
#include "generate/SjisLiteral.h"
#include "generate/XmlWordPredicates.h"
#include "text/SJISText.h"

#include <algorithm>

namespace {

// The one context that the functions below share. As a function-local static it is built on first
// use, and references to it stay valid because a reset assigns new contents to the same object.
EquivalentsContext& Context()
{
    static EquivalentsContext context;
    return context;
}

// Besides adding the detail text, this switch lifts two filters: RenderTranslation shows case
// slots that no member fills, and AddPatternEntries keeps patterns whose candidate flags differ
// from the current candidate's.
bool g_detailed = false;

// The detail part of translation k of pattern p of entry (detailed mode).
std::string DetailPart(const JDEntry& entry, std::size_t p, std::size_t k)
{
    // The writers fill their text anew: each part is written apart and appended.
    const auto written = [](auto&& write) {
        std::string text;
        write(text);
        return text;
    };
    std::string detail = "\t\t";
    detail += written([&](std::string& t) { JDEntry::ToText(entry, t, 8); });
    detail += "(";
    detail += RelationLabel(entry.classCode, entry.dpos);
    detail += ")";
    // The pattern's number among the consecutive patterns that come from the same source line.
    std::string reference;
    entry.patterns[p].GetSourceRef(reference);
    // Counts backwards while the preceding pattern gives the same reference, so the number starts
    // at 1. With references A, B, B, B and p = 3 the loop passes patterns 2 and 1, stops at 0 and
    // leaves n = 3.
    int n = 1;
    for (std::size_t q = p; q > 0; --q) {
        std::string before;
        entry.patterns[q - 1].GetSourceRef(before);
        if (before != reference)
            break;
        ++n;
    }
    detail += "#" + std::to_string(n) + " ";
    if (entry.origin.kind >= 7)
        detail += "[L]";
    else if (entry.origin.kind == 6)
        detail += "[?]";
    else
        detail += reference;
    detail += written([&](std::string& t) { entry.patterns[p].ToText(t, 0, entry.classCode, false); });
    detail += " ";
    if (k < entry.patterns[p].trans.size())
        detail += written([&](std::string& t) { entry.patterns[p].trans[k].ToText(t, 0); });
    return detail;
}

// Adds text unless it is empty, already listed or the list is full; records where it came from.
void AddEntry(std::vector<std::string>& out, const std::string& code, const std::string& text, int pattern, int translation)
{
    EquivalentsContext& context = Context();
    if (text.empty() || out.size() >= EquivalentsContext::kMaxEntries)
        return;
    // The code is part of the comparison, so the same text from two dictionaries is listed twice,
    // while a repeat under one code is dropped and the first position recorded for it stands.
    const std::string entry = code + text;
    if (std::find(out.begin(), out.end(), entry) != out.end())
        return;
    // The size is read before push_back, so slot i of both arrays describes out[i]. The limit
    // tested above equals the length of the arrays and keeps the index inside them.
    context.patternOf[out.size()] = pattern;
    context.translationOf[out.size()] = translation;
    out.push_back(entry);
    context.count = static_cast<int>(out.size());
}

// The first code that has a prefix wins, so the order of ginfo decides: codes 8, 3 give "whether "
// and codes 3, 8 give "to ". The blank belongs to the prefix because the caller appends "*"
// directly.
std::string SlotPrefix(const JDTransElem& element)
{
    for (int code : element.ginfo) {
        switch (code) {
        case 1: return "that ";
        case 3: case 4: case 5: case 19: case 46: case 47: return "to ";
        case 8: return "whether ";
        case 17: return "because ";
        case 92: return "please ";
        case 96: return "become/come to ";
        default: break;
        }
    }
    return {};
}

// Unlike the prefix, the suffixes add up in the order of ginfo and one closing slash ends them:
// codes 6 and 56 give "/pp/not/". Without a matching code the result is empty, with no stray
// slash.
std::string SlotSuffix(const JDTransElem& element)
{
    std::string suffix;
    for (int code : element.ginfo) {
        switch (code) {
        case 6: case 45: suffix += "/pp"; break;
        case 20: case 91: suffix += "/ing"; break;
        case 25: suffix += "/PL"; break;
        case 41: suffix += "/PAS"; break;
        case 50: suffix += "/past"; break;
        case 56: suffix += "/not"; break;
        default: break;
        }
    }
    return suffix.empty() ? suffix : suffix + "/";
}

// Case numbers start at 1, so case 2 is members[1]. The null and range tests come first and
// protect the index; a case outside the members counts as unbound.
bool MemberBound(const PhraseCandidate* candidate, int caseNo)
{
    return candidate != nullptr && caseNo >= 1 && static_cast<std::size_t>(caseNo) <= candidate->members.size() &&
           GetMemberPhrase(candidate->members[static_cast<std::size_t>(caseNo - 1)]) != nullptr;
}

// One translation as the list shows it: its words with single blanks, a case slot as "*" with its
// prefix and suffix where the candidate binds it.
std::string RenderTranslation(const JDTrans& translation, const PhraseCandidate* candidate, int mode)
{
    std::string text;
    // A kP or kNONE word that carries a case number waits here until a slot is written, and a
    // later one of its kind replaces it. With "look", a held "for" and slot 2, a bound slot gives
    // "look for *" and an unbound one just "look".
    std::string heldBack;
    const auto addWord = [&](const std::string& word) {
        if (word.empty())
            return;
        if (!text.empty())
            text += ' ';
        text += word;
    };
    for (const JDTransElem& element : translation.elems) {
        if (element.word != nullptr) {
            const int wordClass = element.word->epos;
            if (element.caseNo != 0 && (wordClass == EnglishNode::kP || wordClass == EnglishNode::kNONE)) {
                heldBack = EquivalentWordText(element, nullptr);
                continue;
            }
            addWord(EquivalentWordText(element, nullptr));
            continue;
        }
        if (element.caseNo == 0 || (!g_detailed && !MemberBound(candidate, element.caseNo)))
            continue;
        addWord(heldBack);
        heldBack.clear();
        addWord(SlotPrefix(element) + "*" + SlotSuffix(element));
    }
    if (mode == 0) {
        if (IsPlainJEMode() && !translation.comment.empty())
            text += "(" + translation.comment + ")";
        // Drops a leading "be ", so that "be afraid of *" is listed as "afraid of *". It stays
        // when the slot follows at once, since "be *" would shrink to a bare "*". The size test
        // makes text[3] readable.
        if (text.size() >= 4 && text.compare(0, 3, "be ") == 0 && text[3] != '*')
            text.erase(0, 3);
    }
    return text;
}

// Entries of patterns [from, to) of entry: translation t only when it is one of the pattern's,
// else all of them.
void AddPatternEntries(std::vector<std::string>& out, const PhraseNode& phrase, const JDEntry& entry, std::size_t from,
                       std::size_t to, int t, int mode)
{
    const PhraseCandidate* current = phrase.GetCurrentCandidate();
    for (std::size_t p = from; p < to && p < entry.patterns.size(); ++p) {
        const JDPattern& pattern = entry.patterns[p];
        // The candidate built from this very pattern, matched by address; with several, the last
        // one counts. A pattern without one is not filtered by flags and is rendered with the
        // current candidate's bindings.
        const PhraseCandidate* own = nullptr;
        for (const PhraseCandidate& candidate : phrase.candidates)
            if (candidate.pattern == &pattern)
                own = &candidate;
        if (!g_detailed && own != nullptr && current != nullptr &&
            (own->flags.to_ulong() & 0xFF) != (current->flags.to_ulong() & 0xFF))
            continue;
        std::string code;
        pattern.origin.GetDictCode(code);
        for (std::size_t k = 0; k < pattern.trans.size(); ++k) {
            if (t >= 0 && static_cast<std::size_t>(t) < pattern.trans.size() && static_cast<int>(k) != t)
                continue;
            std::string text = RenderTranslation(pattern.trans[k], own != nullptr ? own : current, mode);
            if (g_detailed && !text.empty())
                text += DetailPart(entry, p, k);
            AddEntry(out, code, text, static_cast<int>(p), static_cast<int>(k));
        }
    }
}

// Lists the chosen position first, then the current candidate's pattern, then the other patterns
// in entry order. These ranges overlap, and AddEntry's duplicate test keeps the earliest place of
// a text, so the order of the calls decides both the listing and the recorded position.
void WholePhraseList(std::vector<std::string>& out, PhraseNode& phrase, const TargetWord* tw, int mode)
{
    EquivalentsContext& context = Context();
    const JDEntry* entry = phrase.data.entry;
    context.fromEntry = entry != nullptr;
    if (entry == nullptr)
        return;
    // These phrases offer just the target word's present text under the first pattern's dictionary
    // code. fromEntry goes back to false, as the text was not taken from the entry's translations.
    if (phrase.IsCategoryClass5() && phrase.data.category != 0x56 && phrase.data.category != 0x57) {
        std::string code;
        if (!entry->patterns.empty())
            entry->patterns.front().origin.GetDictCode(code);
        AddEntry(out, code, tw != nullptr ? tw->text : std::string(), 0, 0);
        context.fromEntry = false;
        return;
    }
    const std::size_t patterns = entry->patterns.size();
    // headPos counts from 1: pattern 2 with trans 3 becomes the range [1, 2) and translation index
    // 2.
    if (phrase.headPos.IsValid())
        AddPatternEntries(out, phrase, *entry, static_cast<std::size_t>(phrase.headPos.pattern - 1),
                          static_cast<std::size_t>(phrase.headPos.pattern), phrase.headPos.trans - 1, mode);
    const PhraseCandidate* candidate = phrase.GetCurrentCandidate();
    // The pattern count stands for "not found". A null candidate, or one whose pattern belongs to
    // another entry, leaves it there, and the whole entry is then listed in its own order.
    std::size_t at = patterns;
    for (std::size_t p = 0; candidate != nullptr && p < patterns; ++p)
        if (&entry->patterns[p] == candidate->pattern)
            at = p;
    if (at < patterns) {
        if (entry->patterns[at].origin.kind == 5)
            context.fromEntry = false;
        AddPatternEntries(out, phrase, *entry, at, at + 1, -1, mode);
        AddPatternEntries(out, phrase, *entry, 0, at, -1, mode);
        AddPatternEntries(out, phrase, *entry, at + 1, patterns, -1, mode);
    } else {
        AddPatternEntries(out, phrase, *entry, 0, patterns, -1, mode);
    }
}

// Puts the word's own text in front when the table has it, then adds the table's words up to the
// first empty row. Duplicates are removed here already, and relativeTexts keeps the same order
// without the code prefix.
void RelativeWordList(std::vector<std::string>& out, const TargetWord& tw)
{
    EquivalentsContext& context = Context();
    const auto& rows = EnglishRelativeRows();
    std::vector<std::string> words;
    for (const RelativeInfo& row : rows)
        if (row.word == tw.text) {
            words.push_back(row.word);
            break;
        }
    for (const RelativeInfo& row : rows) {
        if (row.word.empty())
            break;
        if (std::find(words.begin(), words.end(), row.word) == words.end())
            words.push_back(row.word);
    }
    for (const std::string& word : words)
        AddEntry(out, "00", word, 0, -1);
    context.relativeTexts = words;
}


// Returns a reference so that SetChoiceListSource can assign through it. It stays null until then,
// and SubjectList falls back to its built-in choice.
ChoiceListSource& ChoiceSource()
{
    static ChoiceListSource source = nullptr;
    return source;
}

// The regular plural's rule of the plural set: "es" after s, x, z, ch and sh, "ies" for a
// consonant and y, else "s".
int RegularPluralRule(const std::string& word)
{
    const auto endsWith = [&word](const char* tail) {
        const std::size_t n = std::char_traits<char>::length(tail);
        return word.size() >= n && word.compare(word.size() - n, n, tail) == 0;
    };
    // "box" gives 1, "city" gives 3 and "day" gives 2, because a vowel stands before its y. A lone
    // "y" has no letter before it and gets 2.
    if (endsWith("s") || endsWith("x") || endsWith("z") || endsWith("ch") || endsWith("sh"))
        return 1;
    if (word.size() >= 2 && word.back() == 'y' && std::string("aeiou").find(word[word.size() - 2]) == std::string::npos)
        return 3;
    return 2;
}

// The other number of a noun (the singular of a word marked plural from its irregular form 1, else
// the plural from its irregular form 0 or the rules), or the case forms of a pronoun.
std::vector<std::string> OtherForms(const JDEWord& word)
{
    std::vector<std::string> forms;
    std::string form;
    if (word.epos == EnglishNode::kN || word.epos == EnglishNode::kPN) {
        // A phrase ("counter for telephone calls") has no plural of its own text.
        if (word.count == 2 || word.text.find(' ') != std::string::npos)
            return forms;
        // A noun marked plural takes its singular from irregular form 1 or not at all: the rules
        // are used here just towards the plural, so without that form it offers nothing.
        if (word.number == 2) {
            if (word.inflections.GetItem(1, form) && !form.empty())
                forms.push_back(form);
        } else if (word.inflections.GetItem(0, form) && !form.empty()) {
            forms.push_back(form);
        } else if (ApplyRule(word.text, kRuleSetPlural, RegularPluralRule(word.text), form)) {
            forms.push_back(form);
        }
    } else if (word.epos == EnglishNode::kI) {
        // The case forms 130, 131, 138 and 133 in the order of the pronoun's irregular forms.
        for (std::size_t i = 0; i < 4; ++i)
            if (word.inflections.GetItem(i, form) && !form.empty())
                forms.push_back(form);
    }
    // A form spelled like the word itself would be a duplicate translation, as with a noun whose
    // irregular plural is "sheep" again.
    forms.erase(std::remove(forms.begin(), forms.end(), word.text), forms.end());
    return forms;
}

// Each translation whose first word is a noun or pronoun gains copies with its other forms. They
// go after the pattern's own translations, so that chosen positions keep naming the same
// translation, and a form a translation of the pattern already gives is not added again (an entry
// two phrases share is expanded once).
void ExpandEntry(JDEntry& entry)
{
    const auto firstWord = [](const JDTrans& translation) -> JDEWord* {
        return translation.elems.empty() ? nullptr : translation.elems.front().word.get();
    };
    for (JDPattern& pattern : entry.patterns) {
        // The additions go into a copy, so pattern.trans stays unchanged while the loop reads it.
        // The count taken next bounds the loop to the pattern's own translations; the added ones
        // are not expanded in turn.
        std::vector<JDTrans> extended = pattern.trans;
        const std::size_t own = extended.size();
        for (std::size_t k = 0; k < own; ++k) {
            const JDEWord* word = firstWord(pattern.trans[k]);
            if (word == nullptr)
                continue;
            for (const std::string& form : OtherForms(*word)) {
                // Searches the extended list, so forms added a moment ago count too. A pattern
                // that has both "child" and "children" gains neither a second time.
                const bool listed = std::any_of(extended.begin(), extended.end(), [&](const JDTrans& t) {
                    const JDEWord* w = firstWord(t);
                    return w != nullptr && w->text == form;
                });
                if (listed)
                    continue;
                JDTrans copy = pattern.trans[k];
                firstWord(copy)->text = form;
                extended.push_back(std::move(copy));
            }
        }
        // The entry is written only when something was gained; otherwise its translations are left
        // alone.
        if (extended.size() != own)
            pattern.SetTranslations(std::move(extended));
    }
}

// The entries of an item's own entry: the chosen position first, then every translation.
void ItemList(std::vector<std::string>& out, const ItemEntrySlot& slot, int mode)
{
    const JDEntry& entry = *slot.entry;
    const auto add = [&](std::size_t p, std::size_t k) {
        const JDPattern& pattern = entry.patterns[p];
        std::string code;
        pattern.origin.GetDictCode(code);
        // No candidate is passed, so outside the detailed mode the case slots of an item's
        // translation, and the words held back for them, do not appear.
        std::string text = RenderTranslation(pattern.trans[k], nullptr, mode);
        if (g_detailed && !text.empty())
            text += DetailPart(entry, p, k);
        AddEntry(out, code, text, static_cast<int>(p), static_cast<int>(k));
    };
    // The position counts from 1 and is checked against the entry before use. The full loop
    // afterwards meets the same translation again, and AddEntry drops the repeat.
    if (slot.position != nullptr && slot.position->IsValid()) {
        const auto p = static_cast<std::size_t>(slot.position->pattern - 1);
        const auto k = static_cast<std::size_t>(slot.position->trans - 1);
        if (p < entry.patterns.size() && k < entry.patterns[p].trans.size())
            add(p, k);
    }
    for (std::size_t p = 0; p < entry.patterns.size(); ++p)
        for (std::size_t k = 0; k < entry.patterns[p].trans.size(); ++k)
            add(p, k);
}

// The supplied subject's (code 249) or object's (code 254) choices: its own text first.
void SubjectList(std::vector<std::string>& out, const TargetWord& tw, bool objects)
{
    EquivalentsContext& context = Context();
    std::vector<std::string> choices;
    if (ChoiceSource() != nullptr)
        choices = ChoiceSource()(objects);
    else
        choices = {objects ? "it" : "I"};
    // The word's text leads only if it is among the choices; a text outside them is not offered.
    // With choices "I", "you", "he" and the word "he" the order becomes "he", "I", "you".
    std::vector<std::string> texts;
    if (std::find(choices.begin(), choices.end(), tw.text) != choices.end())
        texts.push_back(tw.text);
    for (const std::string& choice : choices)
        if (std::find(texts.begin(), texts.end(), choice) == texts.end())
            texts.push_back(choice);
    for (std::size_t i = 0; i < texts.size() && out.size() < EquivalentsContext::kMaxEntries; ++i) {
        // An empty choice stands for leaving the word out. It needs a visible marker in the list,
        // while subjectTexts keeps the empty string at the same index for whoever applies the
        // choice.
        AddEntry(out, "00", texts[i].empty() ? SjisLiteral("<省略>") : texts[i], 0, -1);
        context.subjectTexts.push_back(texts[i]);
    }
}

}  // namespace

void SetDetailedEquivalents(bool on)
{
    g_detailed = on;
}

bool DetailedEquivalents()
{
    return g_detailed;
}

const EquivalentsContext& CurrentEquivalentsContext()
{
    return Context();
}

void ResetEquivalentsContext()
{
    Context() = EquivalentsContext{};
}

// Tests the targets that the fixed, article, item, relative and subject branches set. A
// whole-phrase list sets wholeTarget instead and leaves this false.
bool IsEquivListPrepared()
{
    const EquivalentsContext& c = Context();
    return c.itemTarget != nullptr || c.fixedTarget != nullptr || c.relativeTarget != nullptr ||
           c.subjectNode != nullptr || c.articleTarget != nullptr;
}

// The branches go from the particular to the general: a list stored on the target word wins over
// everything, a word with a source link is listed from its phrase, and a word without one is
// judged by its English node. The value returned is the context's count, or 0 on an early exit.
int GetWordEquivalents(TargetWord* tw, SourceWord* sw, std::vector<std::string>& out, int mode, unsigned flags)
{
    out.clear();
    if (tw == nullptr && sw == nullptr)
        return 0;
    // Noted before the links fill in the missing side, because the article branch applies only to
    // a call that began at the target word. A call for a source word goes on to list its phrase or
    // item.
    const bool fromTarget = sw == nullptr;
    if (tw == nullptr)
        tw = sw->firstTarget;
    if (sw == nullptr)
        sw = tw->source;
    EquivalentsContext& context = Context();
    // Clears the targets of an earlier list, since each branch sets only its own. A call with both
    // words null has returned before this point and leaves the old context in place.
    context = EquivalentsContext{};
    if (tw != nullptr && !tw->equivalents.empty()) {
        // Stored entries are copied as they stand, not through AddEntry: duplicates stay, no code
        // is added and the pattern and translation arrays remain zero.
        for (const std::string& entry : tw->equivalents)
            if (out.size() < EquivalentsContext::kMaxEntries)
                out.push_back(entry);
        context.fixedTarget = tw;
        context.count = static_cast<int>(out.size());
        return context.count;
    }
    if (sw != nullptr) {
        context.listPhrase = sw->phrase;
        if (sw->phrase == nullptr)
            return 0;
        if (fromTarget && tw != nullptr && IsArticleWord(*tw)) {
            // The article in use comes first. The pattern number carries the choice: for "the" 0
            // is "the", 1 is "a" and, in mode 0 only, 2 is no article.
            const bool definite = tw->node->kind == EnglishNode::kDEF;
            AddEntry(out, "00", definite ? "the" : "a", 0, -1);
            AddEntry(out, "00", definite ? "a" : "the", 1, -1);
            if (mode == 0)
                AddEntry(out, "00", SjisLiteral("(冠詞なし)"), 2, -1);
            context.articleTarget = tw;
            context.articleDefinite = definite;
            return context.count;
        }
        // Our morphology keeps a phrase's head word as its first item: that item is the whole phrase.
        const std::size_t afterHead = FirstItemAfterHead(sw->phrase->data);
        const bool head = afterHead > 0 && sw->phrase->data.items.front().code == static_cast<std::int32_t>(sw->itemCode);
        if (sw->itemCode == 0 || head) {
            if (tw == nullptr)
                return 0;
            context.wholeTarget = tw;
            PhraseNode& phrase = *sw->phrase;
            // The added forms must be in the entry before WholePhraseList reads it, so that they
            // appear in this very call. Feature 43 then marks the phrase as expanded, and later
            // calls skip the step.
            if ((flags & 1u) != 0 && !phrase.TestFeature(43) && phrase.data.entry != nullptr) {
                // The entry is this sentence's copy of the dictionary's, made for its analysis.
                ExpandEntry(const_cast<JDEntry&>(*phrase.data.entry));
                phrase.SetFeature(43);
            }
            WholePhraseList(out, phrase, tw, mode);
            return context.count;
        }
        if (g_detailed && tw != nullptr && tw->node != nullptr && tw->node->TestFeature(45)) {
            // The state dump names the entry the item's phrase hangs from.
            std::string text = "dummy\t\t";
            const PhraseNode* parent = sw->phrase->parent;
            if (IsRealPhrase(parent) && parent->data.entry != nullptr) {
                text += "from ";
                std::string source;
                JDEntry::ToText(*parent->data.entry, source, 0);
                text += source;
                text += "(";
                text += RelationLabel(parent->data.entry->classCode, parent->data.entry->dpos);
                text += ")";
            }
            AddEntry(out, "01", text, 0, -1);
            return context.count;
        }
        // An item the English leaves out still takes a choice: a blank word stands for it.
        static TargetWord blank;
        // The pointer has to be non-null even without an English word, because IsEquivListPrepared
        // recognises an item list by it.
        context.itemTarget = tw != nullptr ? tw : &blank;
        context.itemCode = static_cast<std::int32_t>(sw->itemCode);
        PhraseNode& phrase = *sw->phrase;
        if (sw->itemCode == 0x106 && (phrase.state & 0x100u) != 0) {
            std::string code;
            const JDEntry* entry = FindItemEntrySlot(phrase, sw->itemCode).entry;
            if (entry != nullptr && !entry->patterns.empty())
                entry->patterns.front().origin.GetDictCode(code);
            AddEntry(out, code, tw != nullptr ? tw->text : std::string(), 0, 0);
            return context.count;
        }
        if ((sw->itemCode & 0xFFFFu) == 0x60C && (tw == nullptr || tw->text.empty()))
            return 0;
        const ItemEntrySlot slot = FindItemEntrySlot(phrase, sw->itemCode);
        if (slot.entry != nullptr)
            ItemList(out, slot, mode);
        return context.count;
    }
    // Reached only when sw is null. The word passed in was then tw, since a call with both null
    // has returned, so tw can be used without a test.
    if (tw->node != nullptr && tw->node->kind == EnglishNode::kR) {
        context.relativeTarget = tw;
        RelativeWordList(out, *tw);
    } else if (tw->node != nullptr && tw->node->kind == EnglishNode::kI && (tw->node->code == 249 || tw->node->code == 254)) {
        context.subjectNode = tw->node;
        context.subjectTarget = tw;
        SubjectList(out, *tw, tw->node->code == 254);
    }
    return context.count;
}

int GetPartOfSpeechList(const SourceWord* sw, std::vector<std::string>& out)
{
    out.clear();
    if (sw == nullptr || !IsRealPhrase(sw->phrase))
        return 0;
    const PhraseNode& phrase = *sw->phrase;
    const std::size_t first = FirstItemAfterHead(phrase.data);
    // A word that starts at or behind the first item after the head is a function word; a negative
    // item offset counts as 0. With that item at 4, a word at offset 4 or 6 is one, while a word
    // at 0 is named by the phrase's category.
    if (first < phrase.data.items.size() && static_cast<std::uint32_t>(std::max(phrase.data.items[first].offset, 0)) <= sw->offset) {
        out.push_back("01" + SjisLiteral("付属語"));
        return 1;
    }
    const char* name = nullptr;
    switch (phrase.data.category) {
    case 16: name = "名詞"; break;
    case 33: name = "動詞"; break;
    case 34: name = "形容詞"; break;
    case 48: name = "副詞"; break;
    default:
        if (phrase.IsCategoryClass5())
            name = "副詞";
    }
    if (name == nullptr)
        return 0;
    out.push_back("01" + SjisLiteral(name));
    return 1;
}

ItemEntrySlot FindItemEntrySlot(PhraseNode& phrase, std::uint32_t itemCode)
{
    ItemEntrySlot slot;
    // The low twelve bits are the index, so 0xD002 is the third auxiliary. Both the codes and the
    // entries must reach that far, or the slot stays empty.
    if ((itemCode & 0xF000u) == 0xD000u) {
        const std::size_t k = itemCode & 0xFFFu;
        if (k < phrase.extraCodes.size() && k < phrase.extraEntries.size()) {
            // Positions are created on demand, so that a choice has a place to be stored. Growing
            // the vector can move it, so a position pointer from an earlier call must not be kept.
            if (phrase.extraPositions.size() <= k)
                phrase.extraPositions.resize(k + 1);
            slot.entry = phrase.extraEntries[k].get();
            slot.position = &phrase.extraPositions[k];
        }
        return slot;
    }
    if ((itemCode & 0xF000u) != 0)
        return slot;
    // Only the group digit counts: 0x106 and 0x101 lead to the same case entry. Codes with
    // anything in the top digit have been turned away already.
    switch (itemCode & 0xF00u) {
    case 0x100: case 0x900:
        slot = {phrase.caseEntry.get(), &phrase.casePos, true};
        break;
    case 0x200: case 0x300:
        slot = {phrase.innerEntry.get(), &phrase.innerPos, false};
        break;
    case 0x500:
        slot = {phrase.conjunctiveEntry.get(), &phrase.conjunctivePos, false};
        break;
    case 0x600:
        slot = {phrase.complementEntry.get(), &phrase.complementPos, false};
        break;
    case 0x700:
        slot = {phrase.complementAttrEntry.get(), &phrase.complementAttrPos, false};
        break;
    default:
        break;
    }
    // Entry and position are null together, so a caller that finds an entry also has a place for
    // its position.
    if (slot.entry == nullptr)
        slot.position = nullptr;
    return slot;
}

void SetChoiceListSource(ChoiceListSource source)
{
    ChoiceSource() = source;
}
