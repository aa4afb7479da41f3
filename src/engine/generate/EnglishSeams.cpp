#include "generate/EnglishSeams.h"

#include "analysis/GenPhraseWork.h"
#include "analysis/PhraseNode.h"
#include "entry/JDEntry.h"
#include "generate/EnglishGenerator.h"
#include "generate/EnglishNode.h"

#include <algorithm>

namespace {

constexpr int kMaxDepth = 1000;
constexpr std::int32_t kCaseGa = 257;
constexpr std::int32_t kCaseWa = 513;

// A phrase of a noun or pronoun whose case, or one of whose particles, is が or は.
bool IsSubjectCase(const PhraseNode& phrase)
{
    if (phrase.IsPredicate() || phrase.IsAdverb() || phrase.data.category == 224)
        return false;
    if (phrase.caseCode == kCaseGa || phrase.caseCode == kCaseWa)
        return true;
    return std::any_of(phrase.data.items.begin(), phrase.data.items.end(),
                       [](const BDataItem& item) { return item.code == kCaseGa || item.code == kCaseWa; });
}

// A word node of wordClass for the phrase's head word, carrying its element.
EnglishNode* MakeHeadWord(PhraseNode& phrase, int wordClass)
{
    auto* word = new EnglishNode(PhraseWordText(phrase).c_str(), wordClass, &phrase, 0);
    word->SetTransElem(PhraseWordElement(phrase));
    return word;
}

EnglishNode* MakeGroup(int kind, EnglishNode* child)
{
    auto* group = new EnglishNode(kind);
    group->AppendChild(child);
    return group;
}

// The phrase's own group without its dependents.
EnglishNode* OwnGroup(EnglishGenerator& generator, PhraseNode& phrase)
{
    if (phrase.IsAdverb())
        return MakeGroup(EnglishNode::kDP, MakeHeadWord(phrase, EnglishNode::kD));
    if (phrase.data.category == 224)
        return generator.GenerateSymbolPhrase(&phrase);
    return MakeGroup(EnglishNode::kNP, MakeHeadWord(phrase, EnglishNode::kN));
}

// The group of a noun dependent with its own modifiers: a subject's noun group, else the noun
// phrase with its preposition.
EnglishNode* NounDependent(EnglishGenerator& generator, PhraseNode& phrase, bool subject)
{
    if (!subject)
        return generator.GenerateNounPhrase(&phrase);
    NounGroupRequest request;
    request.role = 0x81;
    request.clauseContext = 2;
    return generator.BuildNounGroup(&phrase, request);
}

// The dependents of phrase in source order: a predicate as its own clause, any other phrase after
// its own dependents; subject-case nouns into subject when it is given, all else into rest.
void GenerateDependents(EnglishGenerator& generator, PhraseNode& phrase, EnglishNode* subject, EnglishNode& rest,
                        int depth)
{
    if (depth > kMaxDepth)
        return;
    for (PhraseNode* child = phrase.FirstChild(); IsRealPhrase(child); child = child->next) {
        if (child->consumedMark != 0)
            continue;
        if (child->IsNounLike() && child->data.subResult == nullptr) {
            const bool toSubject = subject != nullptr && IsSubjectCase(*child);
            (toSubject ? *subject : rest).AppendChild(NounDependent(generator, *child, toSubject));
            continue;
        }
        if (child->IsPredicate()) {
            GenPhraseWork work;
            rest.AppendChild(generator.GenerateClause(child, 0, work, 0));
            continue;
        }
        GenerateDependents(generator, *child, subject, rest, depth + 1);
        if (child->data.subResult != nullptr) {
            generator.GenerateBracketGroups(child->data.subResult, &rest);
            continue;
        }
        EnglishNode* group = OwnGroup(generator, *child);
        (subject != nullptr && IsSubjectCase(*child) ? *subject : rest).AppendChild(group);
    }
}

}  // namespace

const JDTransElem* PhraseWordElement(const PhraseNode& phrase)
{
    const JDEntry* entry = phrase.data.entry;
    if (entry == nullptr)
        return nullptr;
    if (const JDTrans* trans = phrase.headPos.IsValid() ? entry->GetTransAt(phrase.headPos) : nullptr)
        if (const JDTransElem* elem = trans->GetCurrentElem(); elem != nullptr && elem->word != nullptr)
            return elem;
    for (const JDPattern& pattern : entry->patterns)
        for (const JDTrans& trans : pattern.trans)
            for (const JDTransElem* elem : {trans.GetCurrentElem(), trans.GetElem(0)})
                if (elem != nullptr && elem->word != nullptr && !elem->word->text.empty())
                    return elem;
    return nullptr;
}

std::string PhraseWordText(const PhraseNode& phrase)
{
    if (const JDTransElem* elem = PhraseWordElement(phrase))
        return elem->word->text;
    const std::string text = PhraseSourceText(phrase);
    std::size_t start = 0;
    std::size_t end = text.size();
    while (start < end && (text[start] == ' ' || text[start] == '\t'))
        ++start;
    while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    if (end - start >= 2 && text.compare(start, 2, "\x81\x40") == 0)
        start += 2;
    return text.substr(start, end - start);
}

EnglishNode* EnglishGenerator::GenerateAdverbPhrase(PhraseNode* phrase)
{
    if (phrase == nullptr)
        return nullptr;
    auto* group = new EnglishNode(EnglishNode::kDP);
    GenerateDependents(*this, *phrase, nullptr, *group, 0);
    group->AppendChild(MakeHeadWord(*phrase, EnglishNode::kD));
    return group;
}

EnglishNode* EnglishGenerator::GenerateSymbolPhrase(PhraseNode* phrase)
{
    if (phrase == nullptr)
        return nullptr;
    return MakeGroup(EnglishNode::kSYMP, MakeHeadWord(*phrase, EnglishNode::kFIX));
}

void EnglishGenerator::AssignArticles(EnglishNode*) {}

namespace {
thread_local const std::string* t_sourceText = nullptr;
}  // namespace

SourceTextScope::SourceTextScope(const std::string& text) : m_previous(t_sourceText)
{
    t_sourceText = &text;
}

SourceTextScope::~SourceTextScope()
{
    t_sourceText = m_previous;
}

std::string PhraseSourceText(const PhraseNode& phrase)
{
    const std::string* sentence = t_sourceText;
    if (sentence != nullptr && phrase.data.start < phrase.data.end && phrase.data.end <= sentence->size())
        return sentence->substr(phrase.data.start, phrase.data.end - phrase.data.start);
    return phrase.text1;
}
