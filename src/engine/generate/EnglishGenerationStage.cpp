#include "generate/EnglishGenerationStage.h"

#include "analysis/AnalysisHints.h"
#include "analysis/PhraseNode.h"
#include "dict/JDDictSet.h"
#include "entry/JDEntry.h"
#include "generate/BoundaryMarks.h"
#include "generate/EnglishNode.h"
#include "generate/EnglishRelativeTable.h"
#include "generate/EnglishSeams.h"
#include "generate/EquivalentChoice.h"
#include "generate/ResultPhraseSpans.h"
#include "generate/SentenceWordList.h"
#include "generate/TargetTextAssembly.h"
#include "generate/WordEquivalents.h"
#include "pipeline/JEJob.h"

#include <memory>

namespace {

void VisitInOrder(PhraseNode& node, const std::function<void(PhraseNode&)>& visit, int depth)
{
    if (depth > 1000)
        return;
    for (PhraseNode* child = node.FirstChild(); IsRealPhrase(child); child = child->next)
        VisitInOrder(*child, visit, depth + 1);
    if (node.data.subResult != nullptr) {
        for (PhraseNode* top = node.data.subResult->FirstChild(); IsRealPhrase(top); top = top->next)
            VisitInOrder(*top, visit, depth + 1);
    } else {
        visit(node);
    }
}

// The headword under which a field dictionary gives the auxiliary of its register's duties (the law
// field's "shall"); a name no text can spell, as the built-in rule entries' are.
constexpr const char* kDutyModalEntry = "__jd_plain_duty";

// The auxiliary word of the first dictionary of the set that holds the duty entry, "" when none does.
std::string DutyModalOf(DictionarySetStage* dictionaries)
{
    auto* set = dynamic_cast<JDDictSet*>(dictionaries);
    if (set == nullptr)
        return {};
    JDSetCursor cursor(kDutyModalEntry, 0);
    const std::unique_ptr<JDRecord> record = set->FindNext(cursor);
    JDEntry entry;
    if (record == nullptr || !entry.ReadRecord(*record, cursor.origin))
        return {};
    const JDTrans* trans = entry.GetTransAt(JDTransPos{1, 1});
    if (trans == nullptr)
        return {};
    for (const JDTransElem& elem : trans->elems)
        if (elem.word != nullptr && !elem.word->text.empty())
            return elem.word->text;
    return {};
}

}  // namespace

void ForEachPhrase(PhraseNode* root, const std::function<void(PhraseNode&)>& visit)
{
    if (root == nullptr)
        return;
    for (PhraseNode* top = root->FirstChild(); IsRealPhrase(top); top = top->next)
        VisitInOrder(*top, visit, 0);
}

std::vector<BoundaryMark> EnglishGenerationStage::CollectBreakPositions(const JEJob& job, const AnalysisHints* hints)
{
    // The source words without translation are spelled from the job's working text.
    m_sentence = job.workingText;
    // The words of the last sentence's equivalents list go with it.
    ResetEquivalentsContext();
    std::vector<BoundaryMark> marks;
    CollectBoundaryMarks(job.workingSourceSpans, job.segmentCount, job.segments.data(), job.segments.size(),
                         hints != nullptr ? hints->entries : nullptr, hints != nullptr ? hints->count : 0, marks);
    return marks;
}

EnglishNode* EnglishGenerationStage::Generate(PhraseNode* tree)
{
    SourceTextScope source(m_sentence);
    m_generator.SetDutyModal(DutyModalOf(m_dictionaries));
    return m_generator.Generate(tree);
}

EWordFormDict* EnglishGenerationStage::WordForms() const
{
    const auto* set = dynamic_cast<const JDDictSet*>(m_dictionaries);
    return set != nullptr ? set->WordFormDict() : nullptr;
}

SentenceWordList* EnglishGenerationStage::BuildWordList(PhraseNode* tree, EnglishNode* english)
{
    m_builder.SetWordFormDict(WordForms());
    SentenceWordList* list = m_builder.BuildWordList(tree, english);
    if (list == nullptr) {
        delete english;
        return nullptr;
    }
    list->englishRoot = english;
    return list;
}

void EnglishGenerationStage::SetSources(SentenceWordList& list, bool segmented, bool keepCase, int candidate,
                                        PhraseNode* tree, EnglishNode* english)
{
    list.SetSources(segmented, keepCase, static_cast<std::uint32_t>(candidate), tree, english);
}

int EnglishGenerationStage::AssembleTargetText(SentenceWordList& list, std::string& text)
{
    return ::AssembleTargetText(list, text);
}

int EnglishGenerationStage::MapSpansToResult(const SentenceWordList& list, JEJob& job, bool paired)
{
    // The spans lie over the analysed text; it keeps the length of the caller's text. A segmented
    // translation carries its segments over by the segment mapping, so a span the English splits
    // does not fail it.
    const std::size_t length = job.workingText.empty() ? job.sourceText.size() : job.workingText.size();
    const bool strict = paired && job.segmentCount == 0;
    return ProjectPhraseSpans(&list, job.sourceSpans, job.workingSourceSpans, job.resultSpans, length, false, strict);
}

int EnglishGenerationStage::SelectEquivalent(SentenceWordList*& slot, int index, bool learn)
{
    const auto* set = dynamic_cast<const JDDictSet*>(m_dictionaries);
    JLDFile* store = set != nullptr ? set->SourceStore() : nullptr;
    const JDOrigin origin = set != nullptr ? set->SourceStoreOrigin() : JDOrigin{};
    return ::SelectEquivalent(*this, slot, index, learn, store, set, origin);
}

int EnglishGenerationStage::GetInflectionList(const TargetWord* word, std::vector<std::string>& forms)
{
    return ::GetInflectionList(WordForms(), word, forms);
}

bool EnglishGenerationStage::LoadEnglishRelativeTable(const MtbFile& tables)
{
    return ::LoadEnglishRelativeTable(tables);
}

void EnglishGenerationStage::FreeEnglishRelativeTable()
{
    ::FreeEnglishRelativeTable();
}
