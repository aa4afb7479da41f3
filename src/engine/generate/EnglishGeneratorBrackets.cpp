#include "generate/EnglishGenerator.h"

#include "analysis/GenPhraseWork.h"
#include "analysis/PhraseNode.h"
#include "entry/JDEntry.h"
#include "generate/EnglishNode.h"
#include "generate/EnglishSeams.h"
#include "generate/EnglishTreeOps.h"
#include "generate/NounModifiers.h"
#include "text/SJISText.h"

namespace {

constexpr int kMaxDepth = 1000;
constexpr std::int32_t kSymbolCategory = 224;
constexpr std::int32_t kInsertedMark = -5;
constexpr std::int32_t kSuppliedSubjectOrigin = 249;
constexpr std::int32_t kBlankedBeOrigin = 244;

bool IsEndSymbol(const PhraseNode* phrase)
{
    return IsRealPhrase(phrase) && SentenceEndKind(*phrase) != 0;
}

// The English text of a bracket item: its entry's translation at position.
std::string BracketText(const BDataItem& item, const JDTransPos& position)
{
    std::string text;
    if (item.entry != nullptr)
        if (const JDTrans* trans = item.entry->GetTransAt(position))
            trans->GetText(text);
    return text;
}

// The phrases inside a bracket in text order; a symbol holding phrases of its own is preceded by them.
void CollectContent(PhraseNode* first, std::vector<PhraseNode*>& phrases, int depth)
{
    if (depth > kMaxDepth)
        return;
    for (PhraseNode* phrase = first; IsRealPhrase(phrase); phrase = phrase->next) {
        // A mark the analysis hung the quoted sentence on (「削除しますか?」) is preceded by it.
        if ((phrase->data.category == kSymbolCategory || SentenceEndKind(*phrase) != 0) &&
            phrase->data.subResult == nullptr)
            CollectContent(phrase->FirstChild(), phrases, depth + 1);
        phrases.push_back(phrase);
    }
}

constexpr std::int32_t kIngClause = 20;
constexpr std::uint32_t kBareStemImperative = 0x2000000;

// Whether phrase, the last of a quote's content and no sentence of its own (no mark closes it), is
// the bare stem of a する verb read as the imperative of a heading (「ファイルをマウント」).
bool IsQuotedHeading(const PhraseNode* bracket, const PhraseNode* phrase, const PhraseNode* finalSymbol)
{
    return (bracket->data.flags & BData::kQuotePhrase) && finalSymbol == nullptr && phrase->IsVerb() &&
           (phrase->data.flags & kBareStemImperative) && phrase->data.items.empty() && !IsRealPhrase(phrase->next);
}

// Whether phrase, alone in a quote that closes no sentence, is an adjective in its attributive form
// with の (「無関係の」) and nothing of its own: it describes the noun the quote stands before.
bool IsQuotedAttributive(const PhraseNode* bracket, const PhraseNode* phrase, std::size_t count,
                         const PhraseNode* finalSymbol)
{
    constexpr std::int32_t kAdnominalNo = 0x901;
    return (bracket->data.flags & BData::kQuotePhrase) && count == 1 && finalSymbol == nullptr &&
           phrase->IsAdjective() && !IsRealPhrase(phrase->FirstChild()) && phrase->data.FindItem(kAdnominalNo) >= 0;
}

// Whether the full stop that closes a bracket's content ends no English sentence: the bracket is a
// parenthesis whose closing mark follows the stop (（以下「甲」という。）) and it holds no clause, only
// a name or a noun: "(hereinafter "Party A")". A quotation keeps its stop inside its marks, and a
// bracket the sentence's own stop ended, with no closing mark of its own, keeps it for the sentence.
bool IsNounBracketStop(const PhraseNode* bracket, const std::vector<PhraseNode*>& content, std::size_t phraseCount,
                       const PhraseNode* finalSymbol, const std::string& closeText)
{
    constexpr int kFullStop = 1;
    constexpr int kFullWidthPeriod = 2;
    if (finalSymbol == nullptr || (bracket->data.flags & BData::kQuotePhrase) || phraseCount == 0 || closeText != ")")
        return false;
    const int stop = SentenceEndKind(*finalSymbol);
    if (stop != kFullStop && stop != kFullWidthPeriod)
        return false;
    for (std::size_t i = 0; i < phraseCount; ++i)
        if (!content[i]->IsNounLike())
            return false;
    return true;
}

bool IsBracketSymbol(const PhraseNode* phrase, bool open)
{
    return phrase != nullptr && (open ? IsOpenBracket(phrase->data.category, PhraseSymbolKind(*phrase))
                                      : IsCloseBracket(phrase->data.category, PhraseSymbolKind(*phrase)));
}

}  // namespace

void EnglishGenerator::GenerateBracketGroups(PhraseNode* first, EnglishNode* target)
{
    if (first == nullptr || target == nullptr || first->kind == kInsertedMark ||
        (first->kind < 0 && first->kind != PhraseNode::kRoot))
        return;
    // Quoted text is generated each time its phrase is; the sentence keeps one of its groups.
    if (first->data.flags & BData::kQuotePhrase) {
        ++m_quoteDepth;
        GenerateBracket(first, target);
        --m_quoteDepth;
        BracketGroupLedger::Record(target->LastChild(), first);
        return;
    }
    for (PhraseNode* bracket = first; bracket != nullptr && (bracket == first || bracket->kind == PhraseNode::kRoot);
         bracket = bracket->next)
        GenerateBracket(bracket, target);
    first->kind = kInsertedMark;
}

void EnglishGenerator::GenerateBracket(PhraseNode* bracket, EnglishNode* target)
{
    auto* group = new EnglishNode(EnglishNode::kPARENP);
    target->AppendChild(group);

    std::vector<PhraseNode*> content;
    CollectContent(bracket->FirstChild(), content, 0);
    // The bracket marks are the bracket's two items; without them, the bracket symbols that open and
    // close its content.
    std::string openText;
    std::string closeText;
    PhraseNode* openPhrase = bracket;
    PhraseNode* closePhrase = bracket;
    std::int32_t openItem = 0;
    std::int32_t closeItem = 0;
    const auto& items = bracket->data.items;
    if (items.size() >= 2) {
        const bool positioned = bracket->extraPositions.size() == 2;
        openText = BracketText(items[0], positioned ? bracket->extraPositions[0] : JDTransPos{});
        closeText = BracketText(items[1], positioned ? bracket->extraPositions[1] : JDTransPos{});
        openItem = items[0].code;
        closeItem = items[1].code;
    } else {
        if (!content.empty() && IsBracketSymbol(content.front(), true)) {
            openPhrase = content.front();
            openText = PhraseWordText(*openPhrase);
            content.erase(content.begin());
        }
        if (!content.empty() && IsBracketSymbol(content.back(), false)) {
            closePhrase = content.back();
            closeText = PhraseWordText(*closePhrase);
            content.pop_back();
        }
    }

    // A quote inside a quote takes single quotation marks.
    if (m_quoteDepth > 1 && (bracket->data.flags & BData::kQuotePhrase)) {
        openText = openText == "\"" ? "'" : openText;
        closeText = closeText == "\"" ? "'" : closeText;
    }

    PhraseNode* finalSymbol = nullptr;
    std::size_t end = content.size();
    while (end > 0 && IsEndSymbol(content[end - 1])) {
        PhraseNode* symbol = content[--end];
        if (IsJKMode())
            group->PrependChild(GenerateSymbolPhrase(symbol));
        else
            finalSymbol = symbol;
    }
    const std::size_t phraseCount = end;
    while (end > 0) {
        PhraseNode* phrase = content[--end];
        EnglishNode* node = nullptr;
        if (phrase->IsPredicate() && IsQuotedHeading(bracket, phrase, finalSymbol)) {
            // A quoted heading that tells what to do (「ファイルをマウント」) names the act for the
            // sentence around it: "mounting a file".
            node = GenerateClauseWithCode(phrase, kIngClause);
        } else if (IsQuotedAttributive(bracket, phrase, phraseCount, finalSymbol)) {
            // A quoted word that describes the noun after the quote (「無関係の」パッケージ) is that
            // word alone, as it would be without the quotation marks: "unrelated", not "it is unrelated".
            std::vector<int> codes;
            node = BuildAdjectivePhrase(*this, phrase, nullptr, codes);
        } else if (phrase->IsPredicate()) {
            GenPhraseWork work;
            node = GenerateClause(phrase, 0, work, 0);
            // A quoted question ("Is there a log ...?") keeps the "be" and the subject it inverts.
            constexpr int kQuestionMark = 3;
            if (finalSymbol == nullptr || SentenceEndKind(*finalSymbol) != kQuestionMark)
                BlankSuppliedSubjectBe(node);
        } else if (IsPlainJEMode() && phrase->IsNounLike() && HasCopulaItem(*phrase) &&
                   (node = GenerateCopulaClause(phrase, nullptr)) != nullptr) {
            // A noun that closes the quoted sentence with the copula says it of its topic, as it does
            // at the top of a sentence (「sid とは何ですか?」 "what is sid?").
        } else if (phrase->IsNounLike() && phrase->particleCount != 0 && phrase->caseCode != 257 &&
                   phrase->caseCode != 265) {
            node = GenerateNounPhrase(phrase);
        } else if (phrase->IsAdverb()) {
            node = GenerateAdverbPhrase(phrase);
        } else if (phrase->data.category == kSymbolCategory && PhraseSymbolKind(*phrase) == 25) {
            node = new EnglishNode("", EnglishNode::kFIX);
            node->formKind = 9;
        } else if (IsBracketAlone(*phrase) && !phrase->data.IsQuotePhrase()) {
            auto* holder = new EnglishNode(EnglishNode::kPARENP);
            GenerateBracketGroups(phrase->data.subResult, holder);
            node = holder->FirstChild() != nullptr && holder->FirstChild()->IsReal() ? holder->FirstChild()->Unlink() : nullptr;
            delete holder;
        } else if (phrase->IsNounLike()) {
            // A noun the brackets hold without a case says all it says alone in a sentence would,
            // the modifiers of its own with it (「壊れたシステムからの復元」).
            node = GenerateTopLevelNoun(phrase);
        } else {
            node = BuildNounGroup(phrase, NounGroupRequest{});
        }
        group->PrependChild(node);
    }
    // Quoted text is one thing for the sentence around it: a word its own sentence left unplaced
    // stays inside the quotation marks, not among the words outside them.
    if (IsPlainJEMode() && (bracket->data.flags & BData::kQuotePhrase))
        KeepUnplacedPhrases(group, bracket);
    if (finalSymbol != nullptr && !IsNounBracketStop(bracket, content, phraseCount, finalSymbol, closeText))
        ApplyRequestForm(finalSymbol, group, 0);
    MoveMarkedNodes(group);
    auto* close = new EnglishNode(closeText.c_str(), EnglishNode::kFIX, closePhrase, closeItem);
    close->closeQuote = bracket->lastSentinel != nullptr ? bracket->lastSentinel->prev : nullptr;
    auto* closeGroup = new EnglishNode(EnglishNode::kSYMP);
    closeGroup->AppendChild(close);
    group->AppendChild(closeGroup);
    group->PrependChild(MakeSymbolGroup(openText.c_str(), openPhrase, openItem));
}

void EnglishGenerator::BlankSuppliedSubjectBe(EnglishNode* clause)
{
    if (clause == nullptr || clause->kind != EnglishNode::kCC)
        return;
    EnglishNode* sc = clause->LastChild();
    if (sc == nullptr || sc->kind != EnglishNode::kSC)
        return;
    EnglishNode* subject = sc->FirstChild();
    if (subject == nullptr || subject->kind != EnglishNode::kSUBJP)
        return;
    EnglishNode* verbs = subject->next;
    if (verbs == nullptr || verbs->kind != EnglishNode::kVP)
        return;
    EnglishNode* np = subject->FirstChild();
    if (np == nullptr || np->kind != EnglishNode::kNP)
        return;
    EnglishNode* pronoun = np->FirstChild();
    EnglishNode* be = verbs->FirstChild();
    if (pronoun == nullptr || !pronoun->IsReal() || !pronoun->IsWord() || pronoun->code != kSuppliedSubjectOrigin ||
        be == nullptr || be->kind != EnglishNode::kBE)
        return;
    // The source's own verb said as "be" (ある, "it is mainly in the section") keeps its word when an
    // adverb follows it; a passive's "be" goes ("sometimes called").
    const PhraseNode* verb = be->sourcePhrase;
    const EnglishNode* after = be->next;
    if (after != nullptr && after->IsReal() && after->kind == EnglishNode::kDP && verb != nullptr && verb->IsVerb() &&
        (verb->data.flags & (0x4 | 0x8)) == 0 && verb->data.FindItem(0x1001) < 0 && verb->data.FindItem(0x1002) < 0)
        return;
    pronoun->text.clear();
    be->text.clear();
    be->code = kBlankedBeOrigin;
}
