/*
 * Narrows and rewrites the readings of a word sequence before phrases are built from it, by
 * running a fixed chain of passes. Each pass works on what the earlier ones left, so their order
 * is part of the behaviour. Some passes edit the sequence in place and others return its head,
 * which may differ from the one given. Mode and span settings of the analyzer switch a few passes
 * on or off.
 */
#include "analysis/JEKakari.h"

#include "analysis/WordDescriptionRuleApply.h"
#include "analysis/passes/DisAmbiguity.h"
#include "analysis/passes/EntryRewrite.h"
#include "analysis/passes/NodeMarks.h"
#include "analysis/passes/SequenceRewrite.h"
#include "dict/JDDictSet.h"
#include "text/SJISText.h"

namespace {

// Builds a new pass object for each call, so no pass state carries over between sequences.
template <typename Pass>
BData* Eliminate(BData* sequence)
{
    Pass pass;
    return pass.Apply(sequence);
}

}  // namespace

// Callers must go on with the returned pointer, since the head can change on the way; a null
// sequence comes back as null.
BData* JEKakari::Disambiguate(BData* sequence, const SpanRunTable* segments)
{
    if (sequence == nullptr)
        return nullptr;
    ApplyWordDescriptionRules(sequence, m_inputText, m_wordDescriptionRules.get());
    MarkLastPosition(sequence);
    AdjustNodeKinds(sequence);
    SpreadPredicateFlags(sequence);
    CAddJAAT jaat;
    jaat.Run(sequence);
    sequence = Eliminate<DeleteLoct>(sequence);
    MergeUserPatterns(sequence);
    MergeDuplicateReadings(sequence);
    OrderReadingsByDictionary(sequence);
    MarkClosingQuotes(sequence);
    sequence = Eliminate<DeleteCopula>(sequence);
    sequence = Eliminate<DeleteSahenGokan>(sequence);
    sequence = Eliminate<DeleteDetAdj>(sequence);
    sequence = Eliminate<DeleteKeidoRenyoNI>(sequence);
    sequence = Eliminate<DeleteJyodoshiDE>(sequence);
    if (IsJKMode())
        sequence = Eliminate<DeleteNounSuffixJodoshi>(sequence);
    ResolvePassiveAuxiliaries(sequence);
    AddAbbreviationGlosses(sequence);
    if (IsPlainJEMode())
        SplitDeterminers(sequence);
    MergeCompoundReadings(sequence, segments);
    ReplaceToMo(sequence);
    // Skipped when the caller supplied the spans; the same setting also turns on the last argument
    // of CompleteSentenceEnd, as bracket mode does.
    if (!m_spansGiven)
        AddTimeParticles(sequence);
    sequence = MergeImperativeKoto(sequence);
    sequence = CompleteSentenceEnd(sequence, segments, m_bracketMode || m_spansGiven);
    InsertQuotativeTo(sequence);
    MarkKotoWaPairs(sequence);
    sequence = MergeLightVerbs(sequence, segments);
    sequence = DropRetrySpanReadings(sequence);
    sequence = DropPolitePrefixReadings(sequence);
    DropUnwantedReadings(m_inputText, sequence);
    RestrictEntryPatterns(sequence, m_inputText);
    return AddOpeningQuote(sequence);
}

// Drops the old table first, so without a dictionary set no rules remain and Disambiguate passes a
// null table on.
void JEKakari::LoadWordDescriptionRules()
{
    m_wordDescriptionRules.reset();
    if (m_dictSet != nullptr)
        m_wordDescriptionRules.reset(LoadWordDescriptionRuleTable(*m_dictSet));
}
