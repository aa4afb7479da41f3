/*
 * Applies a choice from the last offered list to the sentence it came from. The kind of list, read
 * from the shared equivalents context, decides the path: a fixed or relative word is edited in
 * place, while the others drop the old word list, change the English tree or the phrase, and build
 * a new list. Phrase-side choices also generate the English again from the phrase root. The
 * inflection pair works apart from this: GetInflectionList stores the forms that SetInflection
 * later picks from by index.
 */
#include "generate/EquivalentChoice.h"

#include "analysis/LearnedTranslation.h"
#include "analysis/PhraseNode.h"
#include "dict/JDDictSet.h"
#include "entry/JDEntry.h"
#include "generate/EnglishNode.h"
#include "generate/EnglishPronouns.h"
#include "generate/InflectionRules.h"
#include "generate/SentenceWordList.h"
#include "generate/WordEquivalents.h"
#include "pipeline/EngineStages.h"

#include <memory>

namespace {

constexpr int kOutOfList = -1001;
constexpr int kRegenerationFailed = -1000;

// State bits of a phrase that record the caller's article.
constexpr std::size_t kDefiniteChosen = 28;
constexpr std::size_t kIndefiniteChosen = 29;

// Filled by GetInflectionList and read by SetInflection; there is one for the whole process, so a
// new list replaces the last one.
std::vector<std::string>& Inflections()
{
    static std::vector<std::string> forms;
    return forms;
}

std::string Trimmed(const std::string& text)
{
    // Only blanks are trimmed; a text of blanks alone comes back empty.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// An entry of a fixed list without its dictionary code, its case slot and its restrictions.
std::string FixedChoiceText(const std::string& entry)
{
    // Two leading characters are dropped, then everything from the first " *" or " <" on: "01at *
    // <x" gives "at".
    std::string text = entry.size() > 2 ? entry.substr(2) : std::string();
    for (const char* cut : {" *", " <"})
        if (const std::size_t at = text.find(cut); at != std::string::npos)
            text.erase(at);
    return text;
}

// The pronoun's person and number go up to its noun group and the subject group above it.
void ChangePronoun(EnglishNode& node, const std::string& text)
{
    node.text = text;
    const int person = PronounPerson(text);
    const int number = PronounNumberOrSingular(text);
    node.person = person;
    node.SetNumber(number);
    EnglishNode* group = node.GetParent();
    // Without an NP parent the change stays on the word itself.
    if (group == nullptr || group->kind != EnglishNode::kNP)
        return;
    group->person = person;
    group->SetNumber(number);
    EnglishNode* subject = group->GetParent();
    if (subject != nullptr && subject->kind == EnglishNode::kSUBJP) {
        subject->person = person;
        subject->SetNumber(number);
    }
}

void RecordArticle(PhraseNode& phrase, bool definiteList, int index)
{
    // The list offers the word's own article first, the other second, none third.
    const bool definite = index == 0 ? definiteList : !definiteList;
    phrase.ClearStateBit(kDefiniteChosen);
    phrase.ClearStateBit(kIndefiniteChosen);
    // Both bits together stand for no article. With definiteList true, index 0 sets the definite
    // bit alone, index 1 the indefinite bit alone and index 2 both.
    if (index == 2 || definite)
        phrase.SetStateBit(kDefiniteChosen);
    if (index == 2 || !definite)
        phrase.SetStateBit(kIndefiniteChosen);
}

void RecordPhraseChoice(PhraseNode& phrase, const EquivalentsContext& context, int index, bool learn, JLDFile* store,
                        const JDDictSet* set, const JDOrigin& origin)
{
    const auto i = static_cast<std::size_t>(index);
    // With a negative translation index there is nothing to record; the caller still regenerates
    // the English.
    if (context.translationOf[i] < 0)
        return;
    JDTransPos chosen;
    chosen.Set(context.patternOf[i], context.translationOf[i]);
    phrase.headPos = chosen;
    const PhraseCandidate* candidate = phrase.GetCurrentCandidate();
    const JDEntry* entry = phrase.data.entry;
    const JDPattern* pattern = entry != nullptr ? entry->GetPatternAt(chosen) : nullptr;
    phrase.transWord = candidate != nullptr && pattern != candidate->pattern ? 1 : 0;
    if (!learn || !context.fromEntry || set == nullptr || !IsLearningStoreWritable(store))
        return;
    // When nothing is learned, the position chosen above stays in force.
    if (LearnTranslation(store, set, phrase) != 1)
        return;
    // Read back from the store: the learned translation takes its pattern's spare slot.
    phrase.headPos.Set(context.patternOf[i], 0);
    // A failed read-back puts the chosen position back in place of the learned slot.
    if (ApplyLearnedTranslation(*store, *set, phrase, origin) != 1)
        phrase.headPos = chosen;
}

bool HasTarget(const SentenceWordList& list, const TargetWord* word)
{
    // Pointers are compared without reading word, which may belong to a list already deleted.
    for (const auto& target : list.targetWords)
        if (target.get() == word)
            return true;
    return false;
}

// The list's phrase or English node belongs to the sentence in the slot (compared, not read).
bool ListedIn(const SentenceWordList& list, const EquivalentsContext& context)
{
    if (context.subjectNode != nullptr) {
        for (const auto& target : list.targetWords)
            if (target->node == context.subjectNode)
                return true;
        return false;
    }
    for (const auto& source : list.sourceWords)
        if (source->phrase == context.listPhrase)
            return true;
    return false;
}

}  // namespace

int SelectEquivalent(GenerationStage& stage, SentenceWordList*& slot, int index, bool learn, JLDFile* store,
                     const JDDictSet* set, const JDOrigin& origin)
{
    const EquivalentsContext& context = CurrentEquivalentsContext();
    // A word of a list since replaced (another candidate, another sentence) is not touched.
    const TargetWord* own = context.fixedTarget != nullptr ? context.fixedTarget : context.relativeTarget;
    if (own != nullptr && slot != nullptr && !HasTarget(*slot, own))
        return kOutOfList;
    if (context.fixedTarget != nullptr) {
        const std::vector<std::string>& list = context.fixedTarget->equivalents;
        if (index < 0 || static_cast<std::size_t>(index) >= list.size())
            return kOutOfList;
        context.fixedTarget->text = FixedChoiceText(list[static_cast<std::size_t>(index)]);
        return 0;
    }
    if (context.relativeTarget != nullptr) {
        if (index < 0 || static_cast<std::size_t>(index) >= context.relativeTexts.size())
            return kOutOfList;
        const std::string text = Trimmed(context.relativeTexts[static_cast<std::size_t>(index)]);
        // A blank entry counts as chosen but leaves the word's text as it is.
        if (!text.empty())
            context.relativeTarget->text = text;
        return 0;
    }
    // Last check before anything is changed: past it the old list is deleted, so a bad index or a
    // context from another sentence must be turned away here.
    if (index < 0 || index >= context.count || slot == nullptr || !ListedIn(*slot, context))
        return kOutOfList;

    // What the choice needs of the old list, before the list goes.
    SentenceWordList& old = *slot;
    const bool tagAware = old.tagAware;
    const bool noCapitals = old.noCapitals;
    const std::uint32_t candidate = old.candidateIndex;
    PhraseNode* root = old.phraseRoot;
    PhraseNode* phrase = context.listPhrase;
    const bool definiteList = context.articleDefinite;
    EnglishNode* english = old.englishRoot;
    // Taken out of the list before its deletion, because the tree is still needed below: a subject
    // choice keeps it, the other choices free it themselves.
    old.englishRoot = nullptr;
    DeleteSentenceWordList(slot);
    // The slot stays null until the new list is complete, so a failed regeneration leaves no list
    // behind.
    slot = nullptr;

    if (context.subjectNode != nullptr) {
        const auto i = static_cast<std::size_t>(index);
        ChangePronoun(*context.subjectNode, i < context.subjectTexts.size() ? context.subjectTexts[i] : std::string());
    } else {
        // Owns the old tree to the end of this block, so it is freed only after Generate has run,
        // on the failure return too.
        std::unique_ptr<EnglishNode> gone(english);
        english = nullptr;
        if (phrase != nullptr && context.articleTarget != nullptr) {
            RecordArticle(*phrase, definiteList, index);
        } else if (phrase != nullptr && context.itemTarget != nullptr) {
            const ItemEntrySlot item = FindItemEntrySlot(*phrase, static_cast<std::uint32_t>(context.itemCode));
            const auto i = static_cast<std::size_t>(index);
            // Without a position for the item code, or with a negative translation index, nothing
            // is recorded and generation still runs.
            if (item.position != nullptr && context.translationOf[i] >= 0) {
                item.position->Set(context.patternOf[i], context.translationOf[i]);
                if (item.caseGroup)
                    phrase->posFlag = 1;
                phrase->transWord = 1;
            }
        } else if (phrase != nullptr && context.wholeTarget != nullptr) {
            RecordPhraseChoice(*phrase, context, index, learn, store, set, origin);
        }
        english = stage.Generate(root);
        if (english == nullptr)
            return kRegenerationFailed;
    }
    SentenceWordList* list = stage.BuildWordList(root, english);
    if (list == nullptr)
        return kRegenerationFailed;
    // The new list gets the flags, candidate index and phrase root saved from the old one.
    stage.SetSources(*list, tagAware, noCapitals, static_cast<int>(candidate), root, english);
    slot = list;
    return 0;
}

bool CanLearnEquivalent(const JLDFile* store)
{
    return CurrentEquivalentsContext().fromEntry && IsLearningStoreWritable(store);
}

bool ForgetLearnedEquivalent(JLDFile* store)
{
    PhraseNode* phrase = CurrentEquivalentsContext().listPhrase;
    return phrase != nullptr && ForgetTranslation(store, *phrase) >= 0;
}

int GetInflectionList(EWordFormDict* forms, const TargetWord* tw, std::vector<std::string>& out)
{
    out.clear();
    if (tw == nullptr || tw->node == nullptr)
        return kOutOfList;
    // The node's word class is preferred; a node whose class is 0 is looked up by its kind.
    BuildFormList(forms, tw->node->wordClass != 0 ? tw->node->wordClass : tw->node->kind, tw->node->text.c_str(), true,
                  out);
    Inflections() = out;
    return static_cast<int>(out.size());
}

int SetInflection(TargetWord* tw, int j)
{
    const std::vector<std::string>& forms = Inflections();
    if (tw == nullptr || j < 0 || static_cast<std::size_t>(j) >= forms.size())
        return kOutOfList;
    // The stored forms carry padding blanks, which must not reach the word's text.
    tw->text = Trimmed(forms[static_cast<std::size_t>(j)]);
    return 0;
}
