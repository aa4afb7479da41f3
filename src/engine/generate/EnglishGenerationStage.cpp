#include "generate/EnglishGenerationStage.h"

#include "analysis/PhraseNode.h"
#include "dict/JDDictSet.h"
#include "entry/JDEntry.h"
#include "generate/EnglishNode.h"
#include "generate/SentenceWordList.h"
#include "generate/TargetTextAssembly.h"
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

// The translation element a phrase's head word is rendered from: the selected translation of its
// entry, else the first translation of its first pattern that has one; null when none.
const JDTransElem* HeadElement(const PhraseNode& phrase)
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

// The phrase's source stretch of the sentence without the blanks around it.
std::string TrimmedText(const std::string& sentence, const PhraseNode& phrase)
{
    const std::uint32_t from = phrase.data.start;
    const std::string text =
        from < sentence.size() && phrase.data.end > from ? sentence.substr(from, phrase.data.end - from) : std::string();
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

// The ASCII mark of a phrase that is a sentence-end mark ("。", "．", "！", "？" or their ASCII
// forms); null for any other phrase.
const char* SentenceMark(const std::string& text)
{
    static const std::pair<const char*, const char*> kMarks[] = {
        {"\x81\x42", "."}, {"\x81\x44", "."}, {"\x81\x49", "!"}, {"\x81\x48", "?"}, {".", "."}, {"!", "!"}, {"?", "?"}};
    for (const auto& [mark, ascii] : kMarks)
        if (text == mark)
            return ascii;
    return nullptr;
}

}  // namespace

void ForEachPhrase(PhraseNode* root, const std::function<void(PhraseNode&)>& visit)
{
    if (root == nullptr)
        return;
    for (PhraseNode* top = root->FirstChild(); IsRealPhrase(top); top = top->next)
        VisitInOrder(*top, visit, 0);
}

std::vector<BreakMark> EnglishGenerationStage::CollectBreakPositions(const JEJob& job, const AnalysisHints*)
{
    m_sourceText = job.workingText;
    std::vector<BreakMark> marks;
    for (const PhraseSpan& span : job.workingSourceSpans.spans) {
        marks.push_back(BreakMark{1, static_cast<int>(span.start)});
        marks.push_back(BreakMark{1, static_cast<int>(span.start + span.length)});
    }
    for (int i = 0; i < job.segmentCount; ++i) {
        const SegmentRecord& segment = job.segments[static_cast<std::size_t>(i)];
        marks.push_back(BreakMark{2, segment.sourceEnd});
        marks.push_back(BreakMark{3, segment.sourceStart});
    }
    return marks;
}

EnglishNode* EnglishGenerationStage::Generate(PhraseNode* tree)
{
    auto sentence = std::make_unique<EnglishNode>(EnglishNode::kS);
    PhraseNode* mark = nullptr;
    const char* markText = "";
    const std::string& source = m_sourceText;
    ForEachPhrase(tree, [&sentence, &mark, &markText, &source](PhraseNode& phrase) {
        // A phrase that the analysis split off without text of its own (the copula it assumes
        // after a sentence-final noun) adds no word; a word it supplies does.
        if (phrase.data.end <= phrase.data.start && !phrase.IsSupplemented())
            return;
        const JDTransElem* elem = HeadElement(phrase);
        const std::string text = elem != nullptr ? elem->word->text : TrimmedText(source, phrase);
        if (text.empty())
            return;
        // A sentence-end mark that more words follow is a word like the others.
        if (mark != nullptr) {
            sentence->AppendChild(new EnglishNode(TrimmedText(source, *mark).c_str(), EnglishNode::kN, mark, 0));
            mark = nullptr;
        }
        if (elem == nullptr && SentenceMark(text) != nullptr) {
            mark = &phrase;
            markText = SentenceMark(text);
            return;
        }
        auto* word = new EnglishNode(text.c_str(), EnglishNode::kN, &phrase, 0);
        word->SetTransElem(elem);
        sentence->AppendChild(word);
    });
    // The full stop stands for the sentence's own end mark; a sentence without one gets none.
    auto* period = new EnglishNode(mark != nullptr ? markText : "", EnglishNode::kPERIOD, mark, 0);
    period->markPhrase = mark;
    sentence->AppendChild(period);
    return sentence.release();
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
