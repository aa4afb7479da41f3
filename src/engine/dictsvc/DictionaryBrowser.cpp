/*
 * Builds the text shown for a looked-up word. The key is expanded into several search keys, each
 * dictionary is searched with all of them in slot order, and the records found are chained by
 * class and conjugation, merged and printed as a headline with numbered translations. Where the
 * learning store has a choice for an entry, that entry is cut down to the learned patterns and
 * handed back, so that a learned section can be put before the dictionary blocks. Ownership of an
 * entry passes from the listing to the learned list at that point.
 */
#include "dictsvc/DictionaryBrowser.h"

#include "codes/CodeLabel.h"
#include "codes/JDCodeSchema.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "dict/JDDictSet.h"
#include "dict/JDFile.h"
#include "dict/JDNormalizeKey.h"
#include "dict/JDRecord.h"
#include "dict/JDWordLookup.h"
#include "dict/JLDFile.h"
#include "dictsvc/BrowsePatternText.h"
#include "dictsvc/BrowseTranslationText.h"
#include "dictsvc/BrowseWordLabels.h"
#include "dictsvc/FixedText.h"
#include "dictsvc/KatakanaVariants.h"
#include "entry/JDEntry.h"
#include "text/SJISText.h"

#include <algorithm>
#include <cstdio>
#include <list>
#include <memory>
#include <utility>

namespace {

constexpr int kNotFound = -4016;
constexpr int kBadArgument = -1001;

constexpr std::int32_t kClassNoun = 16;
constexpr std::int32_t kClassVerb = 33;
constexpr std::int32_t kClassAdjective = 34;
constexpr std::int32_t kParticleGa = 257;
constexpr std::int32_t kSlotSentence = 127;

constexpr std::int32_t kOriginBasic = 1;
constexpr std::int32_t kOriginUser = 2;
constexpr std::int32_t kOriginSpecialised = 3;
constexpr std::int32_t kOriginMemory = 5;

// Not owned, so the object has to outlive the listings that use it. While it is null no learned
// translations are applied, even when a learning store exists.
BrowseLearning* g_learning = nullptr;

std::string LineBreak()
{
    return IsPlainJEMode() ? "\r\n" : "\n";
}

struct ChainDeleter {
    void operator()(JDEntry* chain) const { JDEntry::DeleteChain(chain); }
};
using Chain = std::unique_ptr<JDEntry, ChainDeleter>;

// Learned chains collected during one listing; deleted with it.
struct LearnedChains {
    // Each pointer was released by a ListedEntry, so this vector is its sole owner. Copying the
    // struct would delete the chains twice.
    std::vector<JDEntry*> chains;
    ~LearnedChains()
    {
        for (JDEntry* chain : chains)
            JDEntry::DeleteChain(chain);
    }
};

// The classes the listing shows: N, V, A, D, LOCT, JSKAK, JSTAI.
bool IsListedClass(std::int32_t value)
{
    return value == 16 || value == 33 || value == 34 || value == 48 || value == 242 || value == 511 || value == 2559;
}

std::int32_t GroupValue(std::int32_t classCode)
{
    // Particles are grouped by their class bits, so 257 and 511 both give 256 and can share a
    // chain; a class without those bits, such as 33, stands for itself.
    const std::int32_t bits = classCode & 0xF00;
    return bits != 0 ? bits : classCode;
}

// An entry of one key in one dictionary: the chain of records of one class group and conjugation
// type, and the written forms of the record that started it.
struct ListedEntry {
    // chain owns all the linked entries through its head, while tail only points at the last one
    // so that a further record can be appended without a walk.
    Chain chain;
    JDEntry* tail = nullptr;
    std::vector<std::string> forms;
};

void AppendNumbered(int number, const std::string& text, std::string& out)
{
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%3d. ", number);
    out += prefix;
    out += text;
    out += LineBreak();
}

void AppendEntryLabel(const JDEntry& entry, std::string& out)
{
    const std::string open = FixedText("【");
    out += open;
    const std::int32_t classCode = entry.classCode;
    std::string label;
    // Adjectives get no class label of their own; the conjugation part below supplies the whole
    // text.
    if (classCode != kClassAdjective) {
        const std::int32_t bits = classCode & 0xF00;
        const std::string symbol =
            bits == 0x100 ? "JSKAK" : bits == 0x900 ? "JSTAI" : CodeName(classCode, JDF_POS, 'E', "");
        // The opening bracket is already written, so the one that begins a table text like 【名 is
        // cut off; otherwise it would appear twice.
        if (LookupWordLabel(symbol, label))
            out += label.compare(0, open.size(), open) == 0 ? label.substr(open.size()) : label;
    }
    if (classCode == kClassVerb || classCode == kClassAdjective) {
        const std::int32_t conj = entry.conjType;
        std::string symbol;
        switch (conj) {
        case 33:
            symbol = "D3";
            break;
        case 43:
            symbol = "UL";
            break;
        case 45:
            symbol = "D1";
            break;
        case 46:
            symbol = "DN";
            break;
        default:
            // AX has no row in the label table, so an adjective with conjugation 0 fails the
            // lookup and reaches the 連体詞 branch.
            symbol = classCode == kClassAdjective && conj == 0 ? "AX" : CodeName(conj, JDF_IT, 'E', "");
            break;
        }
        // The table comes first and the fixed texts are fallbacks: a verb with conjugation 0 reads
        // 無活用 and type 41 reads 連体詞. An unlabelled adjective becomes 形, while an unlabelled verb
        // gets nothing more.
        if (LookupWordLabel(symbol, label))
            out += label;
        else if (conj == 0)
            out += FixedText(classCode == kClassAdjective ? "連体詞" : "無活用");
        else if (conj == 41)
            out += FixedText("連体詞");
        else if (classCode == kClassAdjective)
            out += FixedText("形");
    }
    out += FixedText("】");
}

std::string GetVariantForms(const std::vector<std::string>* forms, const std::string& headword)
{
    if (!forms)
        return {};
    std::string out;
    // Only the first two forms are considered, which are those of the record's key and of its
    // first extra headword. A form equal to the headword is passed over and not replaced by a
    // third.
    for (std::size_t i = 0; i < 2 && i < forms->size(); ++i) {
        const std::string& form = (*forms)[i];
        if (form.empty() || form == headword)
            continue;
        if (!out.empty())
            out += FixedText("・");
        out += form;
    }
    return out;
}

void FormatNameEntries(const std::string& headword, const JDEntry& chain, std::string& out)
{
    int number = 0;
    for (const JDEntry* e = &chain; e; e = e->next) {
        if (!e->catInfo)
            continue;
        const std::int32_t code = e->catInfo->catCode;
        // Codes 11004 to 11012 fall between the two ranges and are not listed.
        if (!((code >= 11000 && code <= 11003) || (code >= 11013 && code <= 11025)))
            continue;
        // The headline waits for the first entry that qualifies, so a chain without one writes
        // nothing at all.
        if (number == 0)
            out += headword + FixedText("【名】") + LineBreak();
        AppendNumbered(++number, e->catInfo->eword, out);
    }
}

bool ShowsFirstSlot(const JDPattern& pattern, int pass)
{
    // The subject slot is kept when a translation begins with a word or with a slot other than 1,
    // or when the first Japanese slot is not a plain が subject. The answer goes to both the
    // pattern and the translation formatter, so that a sign means the same slot on both sides.
    bool show = false;
    for (std::size_t t = 0; t < pattern.transCount && t < pattern.trans.size(); ++t) {
        const JDTrans& trans = pattern.trans[t];
        if (!trans.elems.empty() && (trans.elems[0].word || trans.elems[0].caseNo != 1))
            show = true;
    }
    if (!pattern.caseElems.empty()) {
        const JDCaseElem& first = pattern.caseElems[0];
        if (!first.cases.empty()) {
            if (first.cases[0] != kParticleGa)
                show = true;
            if (first.pos == kSlotSentence)
                show = true;
        } else if (pass == 1) {
            show = true;
        }
    }
    return show;
}

// The reference points into the vector and holds only until another group is added;
// FormatBrowseEntry finishes with one pattern before it asks for the next group.
PatternGroup& FindOrAddPatternGroup(std::vector<PatternGroup>& groups, const std::string& patternText)
{
    for (PatternGroup& group : groups)
        if (group.patternText == patternText)
            return group;
    groups.push_back({patternText, {}});
    return groups.back();
}

void RenderPatternGroups(const std::vector<PatternGroup>& groups, std::string& out)
{
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const PatternGroup& group = groups[g];
        // The first group goes without a pattern line when its text is empty, but a later one
        // always gets its line as a divider. Numbering starts again at 1 in each group.
        if (g != 0 || !group.patternText.empty())
            out += " - " + group.patternText + LineBreak();
        int number = 0;
        for (const std::string& text : group.translations)
            AppendNumbered(++number, text, out);
    }
}

// The display forms of the record's key and extra headwords.
std::vector<std::string> RecordForms(const JDRecord& record, const JDEntry& entry)
{
    std::vector<std::string> forms;
    // The key stands first and the extra headwords follow, an order GetVariantForms depends on
    // when it takes the first two.
    std::vector<std::string> words{record.key};
    words.insert(words.end(), record.headwords.begin(), record.headwords.end());
    for (const std::string& word : words) {
        // HeadwordToText works on an entry, so each spelling is put into a temporary one and
        // rendered with the conjugation type and form of the real entry.
        JDEntry form;
        form.headword = word;
        std::string text;
        JDEntry::HeadwordToText(form, entry.conjType, entry.kform, text);
        forms.push_back(std::move(text));
    }
    return forms;
}

}  // namespace

void SetBrowseLearning(BrowseLearning* learning)
{
    g_learning = learning;
}

void CollectBrowseKeys(std::vector<BrowseKey>& keys, const JDDictSet& set, const std::string& key)
{
    // The keys are searched in the order they are added here, which is also the order of their
    // results within a dictionary. A filter of 0 accepts any listed class.
    const std::string no = FixedText("の");
    const std::string na = FixedText("な");
    keys.push_back({key, 0});
    // Adjectives may be stored with の or な attached: for 静か the keys 静かの and 静かな are tried as
    // well, limited to adjectives so that unrelated nouns do not appear.
    keys.push_back({key + no, kClassAdjective});
    keys.push_back({key + na, kClassAdjective});
    // A key already ending in な also tries の: 静かな gives 静かの. The length test leaves out a key that
    // is な alone (two bytes), whose stem would be empty.
    if (key.size() > 2 && key.compare(key.size() - 2, 2, na) == 0)
        keys.push_back({key.substr(0, key.size() - 2) + no, kClassAdjective});
    std::string normalized;
    std::vector<std::int32_t> positions;
    JDNormalizeKeyMode(key, normalized, positions, true);
    if (normalized != key)
        keys.push_back({normalized, 0});
    std::vector<std::string> variants;
    variants.reserve(10);
    GetKatakanaVariants(set.TableFile(), key, variants);
    // Sorting brings equal variants together, so comparing each with its predecessor is enough to
    // drop repeats.
    std::sort(variants.begin(), variants.end());
    for (std::size_t i = 0; i < variants.size(); ++i) {
        if (variants[i] == key || (i > 0 && variants[i] == variants[i - 1]))
            continue;
        keys.push_back({variants[i], 0});
    }
}

bool ApplyLearnedTranslations(JLDFile* learning, JDEntry& entry)
{
    if (!learning || !g_learning)
        return false;
    std::list<JDPattern> retained;
    for (const JDPattern& pattern : std::as_const(entry.patterns)) {
        std::string textKey;
        std::string numericKey;
        g_learning->BuildKeys(entry, pattern, learning->CodeTable(), textKey, numericKey);
        std::string text;
        // A pattern without a usable learned text is left out, so after success the entry holds
        // only patterns that have a learned choice.
        if (!learning->ReadEntry(textKey, text))
            continue;
        std::vector<JDTrans> translations;
        if (!g_learning->Parse(text, learning->CodeTable(), entry.classCode, translations) || translations.empty())
            continue;
        // The work is done on a copy, and of the parsed translations the first alone replaces
        // those of the dictionary.
        JDPattern chosen = pattern;
        chosen.SetTranslations({translations.front()});
        // With its categories emptied, a learned noun is shown without the <...> tail.
        if (entry.classCode == kClassNoun)
            chosen.features = SemanticFeatureList();
        retained.push_back(std::move(chosen));
    }
    // Nothing in the entry has been changed up to here, so a false return leaves it as the
    // dictionary gave it.
    if (retained.empty())
        return false;
    entry.patterns.clear();
    entry.SetPatternsFromList(retained);
    return true;
}

void FormatBrowseEntry(const std::vector<std::string>* forms, const std::string& headword, const JDEntry* chain,
                       int format, std::string& out)
{
    if (!chain)
        return;
    // A chain of class -1 with category data holds names. It has its own layout and must not reach
    // the merging and pattern code below.
    if (chain->classCode == -1 && chain->catInfo) {
        FormatNameEntries(headword, *chain, out);
        return;
    }
    const std::unique_ptr<JDEntry> merged = JDEntry::MergeChain(*chain);
    const std::int32_t classCode = merged->classCode;
    const bool plainJE = IsPlainJEMode();
    // Patterns for which IsCode7002 is false come in the first pass and the others in the second,
    // each pass with its own headline; the second headline has ― before the word.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<PatternGroup> groups;
        for (const JDPattern& pattern : std::as_const(merged->patterns)) {
            if (pattern.IsCode7002() != (pass == 1))
                continue;
            const bool showFirst = ShowsFirstSlot(pattern, pass);
            std::string patternText;
            // In the other mode the pattern text stays empty, so all patterns of a pass fall into
            // one group without pattern lines.
            if (plainJE)
                FormatPatternText(patternText, pattern, classCode, headword, showFirst, format);
            PatternGroup& group = FindOrAddPatternGroup(groups, patternText);
            // The bound is the smaller of the stated count and the actual size, so a count larger
            // than the vector cannot index past its end.
            for (std::size_t t = 0; t < pattern.transCount && t < pattern.trans.size(); ++t) {
                const JDTrans& trans = pattern.trans[t];
                if (trans.elems.empty())
                    continue;
                std::string text;
                FormatTranslationText(text, trans, classCode, showFirst, format);
                // Translations are compared as finished text, so two that differ only in details
                // not displayed appear once in their group.
                if (std::find(group.translations.begin(), group.translations.end(), text) == group.translations.end())
                    group.translations.push_back(std::move(text));
            }
        }
        if (groups.empty())
            continue;
        if (pass == 1 || IsParticleClass(classCode))
            out += FixedText("―");
        out += headword;
        AppendEntryLabel(*merged, out);
        const std::string variants = GetVariantForms(forms, headword);
        if (!variants.empty())
            out += " [" + variants + "]";
        out += LineBreak();
        RenderPatternGroups(groups, out);
    }
    out += LineBreak();
}

int FormatDictionaryMatches(JLDFile* learning, const std::string& heading, JDBase& dictionary, const JDOrigin& origin,
                            const std::string& key, std::int32_t classFilter, int /*format*/, std::string& text,
                            std::vector<JDEntry*>& learned)
{
    std::vector<ListedEntry> listed;
    JDWordLookup lookup(key);
    // The lookup object keeps its place between calls, so repeated calls go through the matching
    // records until null ends the loop.
    while (std::unique_ptr<JDRecord> record = dictionary.FindWord(lookup)) {
        const std::int32_t classValue = jdcode_canonical(JDRecordClass(*record));
        if (!IsListedClass(classValue) || (classFilter != 0 && classFilter != classValue))
            continue;
        std::unique_ptr<JDEntry> entry = JDEntry::CreateFromRecord(*record, origin);
        if (!entry)
            continue;
        // The forms are taken while entry still owns the object. When the record joins an existing
        // chain they are dropped, and the headline shows those of the chain's first record.
        std::vector<std::string> forms = RecordForms(*record, *entry);
        auto same = std::find_if(listed.begin(), listed.end(), [&](const ListedEntry& l) {
            return GroupValue(l.chain->classCode) == GroupValue(entry->classCode) &&
                   l.chain->conjType == entry->conjType;
        });
        if (same != listed.end()) {
            same->tail->next = entry.release();
            same->tail = same->tail->next;
            continue;
        }
        ListedEntry item;
        // tail has to be set before release() empties entry; both members then refer to the same
        // object, owned by chain.
        item.tail = entry.get();
        item.chain.reset(entry.release());
        item.forms = std::move(forms);
        listed.push_back(std::move(item));
    }
    if (listed.empty())
        return kNotFound;
    std::string local;
    for (ListedEntry& item : listed) {
        // The dictionary's block is written before the learned translations are applied, because
        // applying them replaces the patterns of this very entry.
        FormatBrowseEntry(&item.forms, key, item.chain.get(), 0, local);
        if (ApplyLearnedTranslations(learning, *item.chain)) {
            // The learned section shows the chosen translation alone: the records chained after
            // the first stay in the dictionary's block only.
            JDEntry::DeleteChain(item.chain->next);
            item.chain->next = nullptr;
            // FormatBrowseText later takes the headword of the learned section from this field, so
            // it is set to the key that was searched.
            item.chain->headword = key;
            // Releasing the chain gives it to the caller; if listed kept it as well, it would be
            // deleted when this function returns.
            learned.push_back(item.chain.release());
        }
    }
    // This happens for name chains in which no entry qualifies; any other chain writes at least
    // its closing line break.
    if (local.empty())
        return kNotFound;
    if (!heading.empty())
        text += FixedText("《") + heading + FixedText("》") + LineBreak();
    text += local;
    return 0;
}

int FormatBrowseText(JDDictSet& set, const std::string& key, std::string& out, int format)
{
    if (key.empty())
        return kBadArgument;
    // The text is gathered in a local string, so out keeps its content when the key is empty or
    // nothing is found.
    int result = kNotFound;
    std::string text;
    LearnedChains learned;
    std::vector<BrowseKey> keys;
    CollectBrowseKeys(keys, set, key);
    // Several slots can hold basic dictionaries. Their common heading is written with the first
    // one that has a match, and the rest continue under it.
    bool basicShown = false;
    JLDFile* learning = set.SourceStore();
    for (const JDDictSet::Slot& slot : set.Slots()) {
        const std::int32_t kind = slot.origin.kind;
        if (kind == kOriginMemory || !slot.dict)
            continue;
        std::string heading;
        if (kind == kOriginBasic) {
            if (!basicShown)
                heading = FixedText("基本語辞書");
        } else {
            if (format == 1 && kind == kOriginUser)
                heading = FixedText("ユーザー辞書：");
            else if (format == 1 && kind == kOriginSpecialised)
                heading = FixedText("専門語辞書：");
            // A dictionary that is not a JDFile has no title to ask for and is shown with the
            // prefix alone, or with no heading if there is no prefix.
            if (const auto* file = dynamic_cast<const JDFile*>(slot.dict.get())) {
                std::string name;
                if (format == 0 && kind == kOriginSpecialised)
                    file->GetBaseName(name);
                else
                    file->GetTitle(name);
                heading += name;
            }
        }
        for (const BrowseKey& browseKey : keys) {
            if (FormatDictionaryMatches(learning, heading, *slot.dict, slot.origin, browseKey.text,
                                        browseKey.classFilter, 0, text, learned.chains) != 0)
                continue;
            result = 0;
            // The heading is used up by the first key that matches, so results for further keys in
            // the same dictionary follow without repeating it. After a miss it is kept for the
            // next key.
            heading.clear();
            if (kind == kOriginBasic)
                basicShown = true;
        }
    }
    if (result != 0)
        return result;
    out.clear();
    // All learned chains are kept until the end for deletion, but only the first is shown: the one
    // from the earliest matching dictionary and key. It has no written forms to list, hence the
    // null argument.
    if (!learned.chains.empty()) {
        out += FixedText("《学習辞書》") + "\n";
        FormatBrowseEntry(nullptr, learned.chains.front()->headword, learned.chains.front(), format, out);
    }
    out += text;
    return 0;
}
