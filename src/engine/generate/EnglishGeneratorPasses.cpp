#include "generate/EnglishGenerator.h"

#include "analysis/PhraseNode.h"
#include "generate/EnglishNode.h"
#include "generate/EnglishPattern.h"
#include "generate/EnglishPronouns.h"
#include "generate/EnglishSeams.h"
#include "generate/EnglishTreeOps.h"
#include "text/SJISText.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>

namespace {

constexpr int kMaxDepth = 1000;
constexpr int kMarkToFront = 27;
constexpr int kMovedToFront = 28;
constexpr int kMarkToEnd = 29;
constexpr int kMovedToEnd = 30;
constexpr std::int32_t kOriginKindNoAlternatives = 6;
constexpr std::int32_t kSuppliedSubjectOrigin = 249;

bool IsKind(const EnglishNode* node, int kind)
{
    return node != nullptr && node->kind == kind;
}

template <typename Visit>
void ForEachRealChild(EnglishNode* node, Visit visit)
{
    EnglishNode* child = node->FirstChild();
    for (int steps = 0; child != nullptr && child->IsReal() && steps < EnglishNode::kMaxSiblingSteps; ++steps) {
        EnglishNode* following = child->next;
        visit(child);
        child = following;
    }
}

void CollectMarkedNodes(EnglishNode* node, std::vector<EnglishNode*>& marked, int depth)
{
    if (depth > kMaxDepth)
        return;
    ForEachRealChild(node, [&marked, depth](EnglishNode* child) {
        if (child->TestFeature(kMarkToFront) || child->TestFeature(kMarkToEnd))
            marked.push_back(child->Unlink());
        else
            CollectMarkedNodes(child, marked, depth + 1);
    });
}

// The byte offset of the first "|" that starts a character, npos when none.
std::size_t FindSeparator(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '|')
            return i;
        i += IsSJISLeadByte(byte) && i + 1 < text.size() ? 2 : 1;
    }
    return std::string::npos;
}

void Resolve(std::vector<PendingAlternative>& pending, const EnglishNode& noun)
{
    for (PendingAlternative& record : pending) {
        EnglishNode* word = record.word;
        if (record.form == 0) {
            if (noun.numberKind == 2) {
                if (word->kind == EnglishNode::kNONE) {
                    word->numberKind = 2;
                    EnglishNode* parent = word->GetParent();
                    if (IsKind(parent, EnglishNode::kNP)) {
                        parent->numberKind = 2;
                        EnglishNode* grand = parent->GetParent();
                        if (IsKind(grand, EnglishNode::kSUBJP))
                            grand->numberKind = 2;
                    }
                }
            } else {
                word->text = record.alternative;
            }
        } else if (noun.number == 2) {
            word->text = record.alternative;
        }
    }
    pending.clear();
}

void Select(EnglishNode* node, std::vector<PendingAlternative>& pending, int depth)
{
    if (depth > kMaxDepth)
        return;
    ForEachRealChild(node, [&pending, depth](EnglishNode* child) {
        bool split = false;
        std::string alternative;
        int form = 0;
        const std::size_t bar = FindSeparator(child->text);
        const PhraseNode* source = child->sourcePhrase;
        const bool keeps = source != nullptr && source->data.entry != nullptr &&
                           source->data.entry->origin.kind == kOriginKindNoAlternatives;
        if (bar != std::string::npos && bar > 0 && !keeps) {
            split = true;
            form = bar + 1 < child->text.size() && child->text[bar + 1] == '|' ? 1 : 0;
            alternative = child->text.substr(bar + 1 + static_cast<std::size_t>(form));
            child->text.resize(bar);
        }
        const int kind = child->kind;
        if (kind == EnglishNode::kNONE || kind == EnglishNode::kA || kind == EnglishNode::kDM) {
            if (split)
                pending.push_back(PendingAlternative{child, alternative, form});
        } else if (kind == EnglishNode::kN || kind == EnglishNode::kNP) {
            Resolve(pending, *child);
            if (kind == EnglishNode::kNP)
                Select(child, pending, depth + 1);
        } else {
            Select(child, pending, depth + 1);
        }
    });
}

void SomeAny(EnglishNode* node, int depth)
{
    if (depth > kMaxDepth)
        return;
    if (node->kind == EnglishNode::kNP) {
        EnglishNode* dmp = node->FirstChild();
        EnglishNode* noun = dmp != nullptr ? dmp->next : nullptr;
        EnglishNode* dm = IsKind(dmp, EnglishNode::kDMP) ? dmp->FirstChild() : nullptr;
        if (IsKind(dm, EnglishNode::kDM) && dm == dmp->LastChild() && IsKind(noun, EnglishNode::kN) &&
            noun->text == "thing" && (dm->text == "any" || dm->text == "some")) {
            noun->text = dm->text + "thing";
            dm->text.clear();
        }
        // "a lot" counting the noun after it (たくさんのファイル) takes "of": "a lot of files".
        EnglishNode* count = dmp;
        for (int steps = 0; count != nullptr && count->IsReal() && !count->IsWord() && steps < kMaxDepth; ++steps)
            count = count->FirstChild();
        if (count != nullptr && count->text == "a lot" && (count->next == nullptr || !count->next->IsReal()) &&
            count->GetParent() != node &&
            dmp->next != nullptr && dmp->next->IsReal())
            count->GetParent()->AppendChild(new EnglishNode("of", EnglishNode::kP, count->sourcePhrase, 0));
    }
    ForEachRealChild(node, [depth](EnglishNode* child) { SomeAny(child, depth + 1); });
}

// The words with text under node, in order.
void CollectWords(EnglishNode* node, std::vector<EnglishNode*>& words, int depth)
{
    if (depth > kMaxDepth)
        return;
    ForEachRealChild(node, [&words, depth](EnglishNode* child) {
        if (child->IsWord()) {
            if (!child->text.empty())
                words.push_back(child);
        } else {
            CollectWords(child, words, depth + 1);
        }
    });
}

// The first word under node, with text or without; null when there is none.
EnglishNode* FirstWord(EnglishNode* node, int depth)
{
    if (depth > kMaxDepth)
        return nullptr;
    EnglishNode* found = nullptr;
    ForEachRealChild(node, [&found, depth](EnglishNode* child) {
        if (found == nullptr)
            found = child->IsWord() ? child : FirstWord(child, depth + 1);
    });
    return found;
}

// The reflexive a subject asks for, and whether a noun gave it.
struct Reflexive {
    const char* text = nullptr;
    bool ofNoun = false;
};

// The reflexive that agrees with a clause's subject group: a pronoun's own ("we" "ourselves"), and
// "themselves" for a noun, since the word that asks for it (自分) stands for a person: "the user
// compiles it themselves". A subject the clause shares with the one before it (its word emptied,
// its person kept) agrees as that one did: shared. No text for a group that says nothing to agree
// with (the gap of a request, whose reader is "you").
Reflexive ReflexiveForSubject(EnglishNode* group, Reflexive shared)
{
    std::vector<EnglishNode*> words;
    CollectWords(group, words, 0);
    if (words.empty()) {
        const EnglishNode* word = FirstWord(group, 0);
        return word != nullptr && word->code == kSuppliedSubjectOrigin && word->person != 0 ? shared : Reflexive{};
    }
    if (words.size() == 1)
        if (const char* own = ReflexiveOf(words.front()->text))
            return {own, false};
    if (std::any_of(words.begin(), words.end(), [](const EnglishNode* word) { return IsKind(word, EnglishNode::kN); }))
        return {"themselves", true};
    return {};
}

// Whether a noun's "themselves" reaches into child: the engine cannot tell a person from a thing,
// so a noun speaks only for a reflexive that stands in its own clause as the doer's own (compile it
// themselves), not one after a preposition ("matching to yourself"), inside another noun group
// ("the yourself failure") or down in a clause of its own.
bool NounReflexiveReaches(EnglishNode* child)
{
    switch (child->kind) {
    case EnglishNode::kPP: {
        const EnglishNode* word = FirstWord(child, 0);
        return word == nullptr || word->text.empty();
    }
    case EnglishNode::kNP: {
        std::vector<EnglishNode*> words;
        CollectWords(child, words, 0);
        return words.size() <= 1;
    }
    case EnglishNode::kS:
    case EnglishNode::kSC:
    case EnglishNode::kRC:
    case EnglishNode::kCC: return false;
    default: return true;
    }
}

// The dictionary says 自分 and 自分で as the reader's "yourself"; where the clause around it (the
// nearest that has a subject of its own) says who acts, the reflexive is that subject's ("I compile
// it myself", "users compile it themselves"). The subject comes before the words of its clause;
// last: the reflexive of the subject met last in the sentence, for a clause that shares it.
void ReflexivesAgree(EnglishNode* node, Reflexive reflexive, Reflexive& last, int depth)
{
    if (depth > kMaxDepth)
        return;
    ForEachRealChild(node, [&reflexive, &last, depth](EnglishNode* child) {
        if (IsKind(child, EnglishNode::kSUBJP)) {
            if (const Reflexive own = ReflexiveForSubject(child, last); own.text != nullptr) {
                reflexive = own;
                last = own;
            }
        } else if (child->IsWord()) {
            if (reflexive.text != nullptr && child->text == "yourself")
                child->text = reflexive.text;
        } else {
            ReflexivesAgree(child, reflexive.ofNoun && !NounReflexiveReaches(child) ? Reflexive{} : reflexive, last,
                            depth + 1);
        }
    });
}

// The noun "thing" a formal noun gives (もの, こと after an adjective or a clause).
bool IsFormalThing(const EnglishNode* node)
{
    return IsKind(node, EnglishNode::kN) && node->text == "thing";
}

// Whether node is the article a noun phrase opens with.
bool IsArticle(const EnglishNode* node)
{
    return IsKind(node, EnglishNode::kDEF) || IsKind(node, EnglishNode::kINDEF);
}

// The first word of a noun phrase after its article, if it has one.
EnglishNode* AfterArticle(EnglishNode* np)
{
    EnglishNode* first = np->FirstChild();
    return IsArticle(first) ? first->next : first;
}

// What stays of a copula's complement "a simple thing" or "the thing for documents" once its
// "thing" goes: the adjective group or the "for" group; null for any other complement.
EnglishNode* ThingComplementRest(EnglishNode* np)
{
    EnglishNode* first = AfterArticle(np);
    if (first == nullptr || !first->IsReal() || first->next == nullptr)
        return nullptr;
    EnglishNode* after = first->next->next;
    const bool last = after == nullptr || !after->IsReal();
    if (IsKind(first, EnglishNode::kAP_SIMPLE) && IsFormalThing(first->next) && last)
        return first;
    if (IsFormalThing(first) && IsKind(first->next, EnglishNode::kPP) && last) {
        const EnglishNode* preposition = first->next->FirstChild();
        if (IsKind(preposition, EnglishNode::kP) && preposition->text == "for")
            return first->next;
    }
    return nullptr;
}

// The verb of a verb group when it is "be" or "become".
bool EndsInCopula(EnglishNode* verbs)
{
    for (EnglishNode* word = verbs->LastChild(); word != nullptr && word->IsReal(); word = word->prev) {
        if (word->kind == EnglishNode::kBE)
            return true;
        if (word->kind == EnglishNode::kV)
            return word->text == "be" || word->text == "become";
    }
    return false;
}

// True when np is what "there is" says is there.
bool IsExistentialComplement(EnglishNode* np)
{
    EnglishNode* complement = np->GetParent();
    if (!IsKind(complement, EnglishNode::kCP) || !IsKind(complement->prev, EnglishNode::kVP))
        return false;
    const EnglishNode* subject = complement->prev->prev;
    const EnglishNode* word = IsKind(subject, EnglishNode::kSUBJP) ? subject->FirstChild() : nullptr;
    return IsKind(word, EnglishNode::kFIX) && word->text == "there";
}

// "the thing (that) you arranged" is the free relative "what you arranged": a clause before もの
// names what it is about, and English says "what" with the clause.
void ThingRelative(EnglishNode* np)
{
    EnglishNode* article = np->FirstChild();
    EnglishNode* noun = AfterArticle(np);
    if (!IsFormalThing(noun) || noun->number == 2 || !IsKind(noun->next, EnglishNode::kRC) ||
        IsExistentialComplement(np))
        return;
    EnglishNode* relative = noun->next;
    if (relative->next != nullptr && relative->next->IsReal())
        return;
    EnglishNode* pronoun = relative->FirstChild();
    if (IsKind(pronoun, EnglishNode::kR) && pronoun->text != "that")
        return;
    if (!IsKind(pronoun, EnglishNode::kR) && !IsKind(pronoun, EnglishNode::kDSM))
        return;
    if (IsKind(pronoun, EnglishNode::kR))
        pronoun->text.clear();
    if (article != noun)
        delete article->Unlink();
    noun->text = "what";
}

void ThingComplements(EnglishNode* node, int depth)
{
    if (depth > kMaxDepth)
        return;
    ForEachRealChild(node, [depth](EnglishNode* child) { ThingComplements(child, depth + 1); });
    if (node->kind == EnglishNode::kNP) {
        ThingRelative(node);
        return;
    }
    if (node->kind != EnglishNode::kCP || !IsKind(node->prev, EnglishNode::kVP) || !EndsInCopula(node->prev))
        return;
    EnglishNode* np = node->FirstChild();
    if (!IsKind(np, EnglishNode::kNP))
        return;
    EnglishNode* rest = ThingComplementRest(np);
    if (rest == nullptr)
        return;
    // "the same", "the following" and a superlative keep their article ("is not the same", "is the
    // most suitable").
    EnglishNode* article = np->FirstChild();
    const EnglishNode* adjective = rest->kind == EnglishNode::kAP_SIMPLE ? rest->LastChild() : nullptr;
    const bool keepsArticle = IsKind(article, EnglishNode::kDEF) && IsKind(adjective, EnglishNode::kA) &&
                              (adjective->text == "same" || adjective->text == "following" || adjective->text.starts_with("most "));
    if (keepsArticle)
        np->InsertBefore(article->Unlink());
    np->InsertBefore(rest->Unlink());
    delete np->Unlink();
}

// True for the "thing" of もの (物), which after an adjective stands for a thing named before; こと's
// "thing" is a matter ("a specific thing", "such a thing").
bool IsMonoThing(const EnglishNode* node)
{
    const PhraseNode* phrase = node->sourcePhrase;
    return phrase != nullptr && phrase->data.entry != nullptr && phrase->data.entry->headword == "\x95\xA8";  // 物
}

// "thing" that stays after an adjective or before "of" where no copula took it: "a most suitable
// thing" (最適なもの) is "the most suitable one", "the following thing" "the following", and "the
// thing of the price" (価格のこと) the price itself.
void ThingNouns(EnglishNode* node, int depth)
{
    if (depth > kMaxDepth)
        return;
    ForEachRealChild(node, [depth](EnglishNode* child) { ThingNouns(child, depth + 1); });
    if (node->kind != EnglishNode::kNP)
        return;
    EnglishNode* article = node->FirstChild();
    const bool hasArticle = IsArticle(article);
    EnglishNode* first = AfterArticle(node);
    if (first == nullptr || !first->IsReal() || first->next == nullptr || !first->next->IsReal())
        return;
    EnglishNode* second = first->next;
    const bool lastIsSecond = second->next == nullptr || !second->next->IsReal();
    if (IsKind(first, EnglishNode::kAP_SIMPLE) && IsFormalThing(second) && second->number != 2 && lastIsSecond) {
        const EnglishNode* adjective = first->LastChild();
        if (!IsKind(adjective, EnglishNode::kA))
            return;
        if (adjective->text == "following") {
            delete second->Unlink();
            return;
        }
        if (!IsMonoThing(second))
            return;
        second->text = "one";
        if (hasArticle && adjective->text.starts_with("most ")) {
            article->kind = EnglishNode::kDEF;
            article->text = "the";
        }
        return;
    }
    // もの after のような is a thing of the kind the noun shows, not one the reader knows: "something
    // like an email address", not "the thing like the email address".
    if (IsFormalThing(first) && IsMonoThing(first) && first->number != 2 && IsKind(second, EnglishNode::kPP) &&
        lastIsSecond) {
        const EnglishNode* preposition = second->FirstChild();
        if (!IsKind(preposition, EnglishNode::kP) || preposition->text != "like")
            return;
        first->text = "something";
        if (hasArticle)
            delete article->Unlink();
        return;
    }
    // もの after a noun's の is often what belongs to it (root のもの "root's"), which the noun alone
    // would not say; こと after it is the noun's matter itself.
    if (IsFormalThing(first) && !IsMonoThing(first) && IsKind(second, EnglishNode::kPP) && lastIsSecond) {
        const EnglishNode* preposition = second->FirstChild();
        EnglishNode* inner = IsKind(preposition, EnglishNode::kP) && preposition->text == "of" ? preposition->next : nullptr;
        if (!IsKind(inner, EnglishNode::kNP) || (inner->next != nullptr && inner->next->IsReal()))
            return;
        node->InsertBefore(inner->Unlink());
        delete node->Unlink();
    }
}

void MoveSubjectsBeforeClauses(EnglishNode* node, int depth)
{
    if (depth > kMaxDepth)
        return;
    ForEachRealChild(node, [depth](EnglishNode* child) { MoveSubjectsBeforeClauses(child, depth + 1); });
    if (node->kind != EnglishNode::kSC)
        return;
    EnglishNode* clause = node->FirstChild();
    while (clause != nullptr && clause->IsReal() && clause->kind != EnglishNode::kCC)
        clause = clause->next;
    if (!IsKind(clause, EnglishNode::kCC))
        return;
    const SourceSpan span = clause->GetSourceSpan();
    if (span.start == 0 && span.end == 0)
        return;
    EnglishNode* next = clause->next;
    for (int steps = 0; next != nullptr && next->IsReal() && steps < EnglishNode::kMaxSiblingSteps; ++steps) {
        EnglishNode* following = next->next;
        if (next->kind == EnglishNode::kSUBJP) {
            const SourceSpan own = next->GetSourceSpan();
            if (own.start == 0 && own.end == 0)
                break;
            if (own.end <= span.start)
                clause->InsertBefore(next->Unlink());
        }
        next = following;
    }
}

struct SubjectPair {
    EnglishNode* first = nullptr;
    EnglishNode* second = nullptr;
};

void CollectSubjectPairs(EnglishNode* node, std::map<EnglishNode*, SubjectPair>& pairs,
                         std::vector<EnglishNode*>& order, int depth)
{
    if (depth > kMaxDepth)
        return;
    ForEachRealChild(node, [&pairs, &order, depth](EnglishNode* child) {
        if (child->kind == EnglishNode::kNP && IsKind(child->GetParent(), EnglishNode::kSUBJP)) {
            if (child->referent == nullptr) {
                if (auto found = pairs.find(child); found != pairs.end())
                    found->second.first = child;
            } else if (pairs.find(child->referent) == pairs.end()) {
                pairs[child->referent] = SubjectPair{nullptr, child};
                order.push_back(child->referent);
            }
            return;
        }
        CollectSubjectPairs(child, pairs, order, depth + 1);
    });
}

// Two subject groups change places; adjacent ones are simply swapped.
void ExchangeGroups(EnglishNode* g1, EnglishNode* g2)
{
    if (g1 == nullptr || g2 == nullptr || g1 == g2 || g1->prev == nullptr || g2->prev == nullptr)
        return;
    if (g1->next == g2) {
        g2->Unlink();
        g1->InsertBefore(g2);
        return;
    }
    if (g2->next == g1) {
        g1->Unlink();
        g2->InsertBefore(g1);
        return;
    }
    EnglishNode* b1 = g1->prev;
    EnglishNode* b2 = g2->prev;
    g1->Unlink();
    b2->InsertAfter(g1);
    g2->Unlink();
    b1->InsertAfter(g2);
}

EnglishMatcher& BareAdjectivePattern()
{
    static EnglishMatcher matcher([] {
        auto* np = (new EnglishPattern(EnglishNode::kNP))->SetIgnoreChildren()->SetCapture(0);
        auto* subject = (new EnglishPattern(EnglishNode::kSUBJP))->Add(np);
        auto* verbs = (new EnglishPattern(EnglishNode::kVP))->Add(new EnglishPattern(EnglishNode::kBE))->SetCapture(1);
        auto* complement =
            (new EnglishPattern(EnglishNode::kCP))->Add((new EnglishPattern(EnglishNode::kAP))->SetIgnoreChildren());
        auto* sc = (new EnglishPattern(EnglishNode::kSC))->Add(subject)->Add(verbs)->Add(complement);
        auto* cc = (new EnglishPattern(EnglishNode::kCC))->Add(new EnglishPattern(EnglishNode::kDSM))->Add(sc);
        return (new EnglishPattern(EnglishNode::kS))
            ->Add(cc)
            ->Add(new EnglishPattern(EnglishNode::kDSM))
            ->Add((new EnglishPattern(EnglishNode::kPERIOD))->SetOptional());
    }());
    return matcher;
}

}  // namespace

void EnglishGenerator::MoveMarkedNodes(EnglishNode* root)
{
    if (root == nullptr)
        return;
    std::vector<EnglishNode*> marked;
    CollectMarkedNodes(root, marked, 0);
    for (EnglishNode* node : marked) {
        if (node->TestFeature(kMarkToFront)) {
            node->features.reset(kMarkToFront);
            node->SetFeature(kMovedToFront);
            root->PrependChild(node);
            continue;
        }
        node->features.reset(kMarkToEnd);
        node->SetFeature(kMovedToEnd);
        EnglishNode* last = root->LastChild();
        if (IsKind(last, EnglishNode::kPERIOD))
            last->InsertBefore(node);
        else
            root->AppendChild(node);
    }
}

void EnglishGenerator::SelectAlternatives(EnglishNode* root, std::vector<PendingAlternative>& pending)
{
    if (root == nullptr || IsJTMode() || IsJCMode() || IsJKMode())
        return;
    Select(root, pending, 0);
}

void EnglishGenerator::ChooseSomeAny(EnglishNode* root)
{
    if (root != nullptr)
        SomeAny(root, 0);
}

void EnglishGenerator::MakeReflexivesAgree(EnglishNode* root)
{
    Reflexive last;
    if (root != nullptr && IsPlainJEMode())
        ReflexivesAgree(root, {}, last, 0);
}

void EnglishGenerator::DropThingComplements(EnglishNode* root)
{
    if (root == nullptr || IsJKMode())
        return;
    ThingComplements(root, 0);
    ThingNouns(root, 0);
}

void EnglishGenerator::SwapSubjects(EnglishNode* root)
{
    if (root == nullptr || !root->IsReal())
        return;
    if (IsJCMode())
        MoveSubjectsBeforeClauses(root, 0);
    std::map<EnglishNode*, SubjectPair> pairs;
    std::vector<EnglishNode*> order;
    CollectSubjectPairs(root, pairs, order, 0);
    for (EnglishNode* key : order) {
        const SubjectPair& pair = pairs[key];
        if (pair.first != key || !key->IsReal())
            continue;
        ExchangeGroups(pair.first->GetParent(), pair.second->GetParent());
    }
}

void EnglishGenerator::DropBareAdjectiveSubject(EnglishNode* root)
{
    if (root == nullptr)
        return;
    EnglishMatcher& matcher = BareAdjectivePattern();
    if (!matcher.Match(root))
        return;
    EnglishNode* np = matcher.Capture(0);
    EnglishNode* verbs = matcher.Capture(1);
    if (np == nullptr || verbs == nullptr || np->code != kSuppliedSubjectOrigin ||
        (verbs->formKind != 0 && verbs->formKind != 1))
        return;
    delete np->Unlink();
    delete verbs->Unlink();
}

namespace {

constexpr std::int32_t kSymbolCategory = 224;
// The kind a bracket's root takes once a group has said it in this run.
constexpr std::int32_t kSaidBracket = -5;

// The phrases the words under node stand for (a word with text, through its own or its related
// phrase), each with the sentence part (child of the root) that holds it.
void CollectPlacedPhrases(EnglishNode* node, EnglishNode* part, std::map<const PhraseNode*, EnglishNode*>& placed,
                          int depth)
{
    if (depth > kMaxDepth)
        return;
    if (node->IsWord()) {
        if (!node->text.empty())
            for (const PhraseNode* phrase : {node->sourcePhrase, node->relatedPhrase})
                if (phrase != nullptr)
                    placed.emplace(phrase, part);
        return;
    }
    // A clause or group made for a phrase stands for it although its words come from the phrases
    // below (ください makes the verb of the clause it takes a request).
    if (node->sourcePhrase != nullptr)
        placed.emplace(node->sourcePhrase, part);
    ForEachRealChild(node, [&](EnglishNode* child) { CollectPlacedPhrases(child, part, placed, depth + 1); });
}

// The English word a content phrase stands for; empty for a phrase that is no noun, predicate or
// adverb, a symbol, a bracket, a phrase the analysis supplied, or a word without a letter or digit.
std::string ContentWord(const PhraseNode& phrase)
{
    if (!(phrase.IsNounLike() || phrase.IsPredicate() || phrase.IsAdverb()) || phrase.IsSupplemented() ||
        phrase.data.category == kSymbolCategory || IsBracketAlone(phrase))
        return {};
    const JDTransElem* element = PhraseWordElement(phrase);
    if (element == nullptr || element->word == nullptr)
        return {};
    const std::string& text = element->word->text;
    const bool wordLike = std::any_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0;
    });
    return wordLike ? text : std::string();
}

// Whether a phrase right below phrase has words. A phrase whose group was made of its dependents
// has its own word said by their form (ください "please", ある after a て-form).
bool HasPlacedChild(const PhraseNode& phrase, const std::map<const PhraseNode*, EnglishNode*>& placed)
{
    int steps = 0;
    for (PhraseNode* child = phrase.FirstChild(); IsRealPhrase(child) && steps < kMaxDepth; child = child->next, ++steps)
        if (placed.count(child) != 0)
            return true;
    return false;
}

struct UnplacedPhrase {
    PhraseNode* phrase;
    EnglishNode* part;  // the sentence part to go before; null for the end
};

// Whether a word of the sentence stands for a phrase of the bracket content under first (and its
// next siblings). A group tried and dropped marks its brackets said without leaving their words.
bool ContentSaid(const PhraseNode* first, const std::map<const PhraseNode*, EnglishNode*>& placed, int depth)
{
    if (depth > kMaxDepth)
        return false;
    const auto inContent = [](const PhraseNode* phrase) {
        return phrase != nullptr && (phrase->kind >= 0 || phrase->kind == PhraseNode::kRoot || phrase->kind == kSaidBracket);
    };
    for (const PhraseNode* phrase = first; inContent(phrase); phrase = phrase->next) {
        if (placed.count(phrase) != 0)
            return true;
        if (phrase->firstSentinel != nullptr && ContentSaid(phrase->firstSentinel->next, placed, depth + 1))
            return true;
        if (ContentSaid(phrase->data.subResult, placed, depth + 1))
            return true;
    }
    return false;
}

// The last word with text under node that each phrase's own word gives (not one of its particles,
// "and" of や).
void CollectLastWords(EnglishNode* node, std::map<const PhraseNode*, EnglishNode*>& words, int depth)
{
    if (depth > kMaxDepth)
        return;
    if (node->IsWord()) {
        if (!node->text.empty() && node->sourcePhrase != nullptr && node->itemCode == 0)
            words[node->sourcePhrase] = node;
        return;
    }
    ForEachRealChild(node, [&](EnglishNode* child) { CollectLastWords(child, words, depth + 1); });
}

void CollectUnplacedPhrases(PhraseNode* first, const std::map<const PhraseNode*, EnglishNode*>& placed,
                            EnglishNode* part, std::vector<UnplacedPhrase>& unplaced, int depth)
{
    if (depth > kMaxDepth)
        return;
    for (PhraseNode* phrase = first; IsRealPhrase(phrase); phrase = phrase->next) {
        const auto found = placed.find(phrase);
        EnglishNode* below = part;
        if (found != placed.end())
            below = found->second;
        else if ((!ContentWord(*phrase).empty() || phrase->data.IsQuotePhrase()) && !HasPlacedChild(*phrase, placed))
            unplaced.push_back({phrase, part});
        // A bracket said in part keeps the rest of its content too; one said not at all is said
        // whole afterwards.
        if (phrase->data.subResult != nullptr && ContentSaid(phrase->data.subResult, placed, 0))
            CollectUnplacedPhrases(phrase->data.subResult->FirstChild(), placed, below, unplaced, depth + 1);
        CollectUnplacedPhrases(phrase->FirstChild(), placed, below, unplaced, depth + 1);
    }
}

// Every phrase under first (and its next siblings) that holds a bracket, in tree order.
void CollectBracketedPhrases(PhraseNode* first, std::vector<PhraseNode*>& out, int depth)
{
    if (depth > kMaxDepth)
        return;
    for (PhraseNode* phrase = first; IsRealPhrase(phrase); phrase = phrase->next) {
        if (phrase->data.subResult != nullptr)
            out.push_back(phrase);
        CollectBracketedPhrases(phrase->FirstChild(), out, depth + 1);
    }
}

}  // namespace

void EnglishGenerator::KeepUnplacedPhrases(EnglishNode* root, PhraseNode* phraseRoot)
{
    if (root == nullptr || phraseRoot == nullptr)
        return;
    std::map<const PhraseNode*, EnglishNode*> placed;
    ForEachRealChild(root, [&](EnglishNode* part) { CollectPlacedPhrases(part, part, placed, 0); });
    std::vector<UnplacedPhrase> unplaced;
    CollectUnplacedPhrases(phraseRoot->FirstChild(), placed, nullptr, unplaced, 0);
    std::stable_sort(unplaced.begin(), unplaced.end(), [](const UnplacedPhrase& a, const UnplacedPhrase& b) {
        return a.phrase->data.start < b.phrase->data.start;
    });
    std::map<EnglishNode*, EnglishNode*> groups;
    for (const UnplacedPhrase& lost : unplaced) {
        const bool quote = lost.phrase->data.IsQuotePhrase();
        const std::string text = quote ? std::string() : ContentWord(*lost.phrase);
        if (!quote && text.empty())
            continue;
        EnglishNode*& group = groups[lost.part];
        if (group == nullptr) {
            group = new EnglishNode(EnglishNode::kNP);
            if (lost.part != nullptr)
                lost.part->InsertBefore(group);
            else
                root->AppendChild(group);
        }
        // Quoted text keeps its words, inside their quotation marks.
        if (quote) {
            GenerateBracketGroups(lost.phrase->data.subResult, group);
            continue;
        }
        auto* word = new EnglishNode(text.c_str(), EnglishNode::kFIX);
        word->SetSourcePhrase(lost.phrase);
        group->AppendChild(word);
    }
    // Brackets said by no group: after the word of the phrase that took them in; a bracket that
    // is a phrase of its own, after the word of the phrase before it in the source, else at the end.
    // Most sentences have no bracket: the English tree is read again only for one that has.
    std::vector<PhraseNode*> bracketed;
    CollectBracketedPhrases(phraseRoot->FirstChild(), bracketed, 0);
    if (bracketed.empty())
        return;
    std::map<const PhraseNode*, EnglishNode*> words;
    ForEachRealChild(root, [&](EnglishNode* part) { CollectLastWords(part, words, 0); });
    std::map<const PhraseNode*, EnglishNode*> said;
    ForEachRealChild(root, [&](EnglishNode* part) { CollectPlacedPhrases(part, part, said, 0); });
    for (PhraseNode* phrase : bracketed) {
        if (ContentSaid(phrase->data.subResult, said, 0))
            continue;
        ResetInsertedPhraseKinds(phrase->data.subResult);
        EnglishNode* at = nullptr;
        if (const auto word = words.find(phrase); word != words.end()) {
            at = word->second;
        } else {
            std::uint32_t nearest = 0;
            for (const auto& [source, node] : words)
                if (source->data.end <= phrase->data.start && (at == nullptr || source->data.end > nearest)) {
                    at = node;
                    nearest = source->data.end;
                }
        }
        auto holder = std::make_unique<EnglishNode>(EnglishNode::kNP);
        GenerateBracketGroups(phrase->data.subResult, holder.get());
        while (holder->FirstChild() != nullptr && holder->FirstChild()->IsReal()) {
            EnglishNode* group = holder->FirstChild()->Unlink();
            at = at != nullptr ? at->InsertAfter(group) : root->AppendChild(group);
        }
    }
}
