#include "generate/NounArticles.h"

#include "analysis/PhraseNode.h"
#include "entry/JDEntry.h"
#include "generate/EnglishNode.h"
#include "generate/GenerationSettings.h"
#include "generate/DeterminerChoice.h"
#include "generate/EnglishSeams.h"
#include "generate/PhraseCodes.h"
#include "text/SJISText.h"

#include <algorithm>
#include <array>
#include <cctype>

using PhraseCodes::kCoordinationOrigin;

namespace NounArticles {

namespace {

using K = EnglishNode::Kind;

constexpr int kMaxDepth = 1000;
constexpr std::int32_t kSuperlative = 2;
constexpr int kBareHeadFeature = 50;
constexpr int kAdjectiveArticleFeature = 36;
constexpr std::uint32_t kStateDefinite = 1u << 28;
constexpr std::uint32_t kStateIndefinite = 1u << 29;

// Rows: indefinite code 1, 2, other; columns: definite code 1, 2, 3, other.
constexpr std::array<std::array<std::int32_t, 4>, 3> kCodeTable = {{
    {0, 0x106, 0, 0x106},
    {0x105, 0x103, 0x105, 0x101},
    {0x105, 0x102, 0x105, 0},
}};

std::int32_t Low(std::int32_t flags)
{
    return flags & 7;
}

std::int32_t KeepNone(std::int32_t flags)
{
    return (flags & kNoArticle) == kNoArticle ? (flags & ~0xFF) | kNoArticle : flags;
}

bool IsPluralOrUncountable(const EnglishNode& node)
{
    return node.number == 2 || node.numberKind == 2;
}

bool IsKind(const EnglishNode* node, int kind)
{
    return node != nullptr && node->kind == kind;
}

// A DMP or DM node on the line of first children from node down.
bool LeadsWithDeterminer(const EnglishNode* node)
{
    for (int depth = 0; node != nullptr && node->IsReal() && depth < kMaxDepth; ++depth) {
        if (node->kind == K::kDMP || node->kind == K::kDM)
            return true;
        if (node->IsWord())
            return false;
        node = node->FirstChild();
    }
    return false;
}

// Whether the first word from node down, along first children, already says "the" (a gloss that
// brings its own, 最良 "the best", or a superlative's): an article before it would double it.
bool OpensWithThe(const EnglishNode* node)
{
    for (int depth = 0; node != nullptr && node->IsReal() && depth < kMaxDepth; ++depth) {
        if (node->IsWord())
            return node->text == "the" || node->text.starts_with("the ");
        node = node->FirstChild();
    }
    return false;
}

bool IsPronounLike(int kind)
{
    return kind == K::kPN || kind == K::kI || kind == K::kDPN || kind == K::kIPN || kind == K::kQN || kind == K::kQI;
}

bool IsRunKind(int kind)
{
    return kind == K::kAP_SIMPLE || kind == K::kDP || kind == K::kD;
}

// What the walk over the group's children found.
struct Walk {
    std::int32_t flags = 0;
    EnglishNode* adjective = nullptr;  // the adjective the article belongs to
    bool parallelSeen = false;
    bool described = false;  // an adjective stands before the head
};

// Merges one member of a run of adjective and adverb nodes.
void MergeRunNode(Walk& walk, const EnglishNode& node)
{
    walk.flags = MergeArticleFlags(walk.flags, &node, 0);
    if (node.degree == kSuperlative && !(walk.flags & kNoDefinite))
        walk.flags = 0x105;
}

// Whether the group's first word is an adjective the dictionary gives no article beside (some, any).
bool OpensWithArticlelessDeterminer(const EnglishNode& group)
{
    const EnglishNode* first = group.FirstChild();
    if (IsKind(first, K::kAP_SIMPLE))
        first = first->FirstChild();
    return IsKind(first, K::kA) && first->IsReal() && (first->articleFlags & kFromDictionary) &&
           Low(first->articleFlags) == kNoArticle;
}

void WalkChildren(PhraseNode* phrase, EnglishNode* group, EnglishNode* anchor, std::int32_t request, Walk& walk)
{
    EnglishNode* child = anchor != nullptr ? anchor->next : group->FirstChild();
    for (int steps = 0; child != nullptr && child->IsReal() && steps < EnglishNode::kMaxSiblingSteps;
         ++steps, child = child->next) {
        if (LeadsWithDeterminer(child) || IsPronounLike(child->kind)) {
            walk.flags = 0x103;
            return;
        }
        if (child->kind == K::kNP) {
            // A determiner that opens the noun adjunct (何らかのシステム管理作業 "some system management
            // task") is said of the whole group: its head takes no article beside it.
            if (OpensWithArticlelessDeterminer(*child)) {
                walk.flags = 0x103;
                return;
            }
            if (child->articleFlags & kRequired)
                walk.flags = MergeArticleFlags(walk.flags, child, 0);
            return;
        }
        if (IsRunKind(child->kind)) {
            MergeRunNode(walk, *child);
            if (child->kind != K::kAP_SIMPLE)
                continue;
            walk.parallelSeen = true;
            walk.described = true;
            for (EnglishNode* inner = child->FirstChild(); inner != nullptr && inner->IsReal(); inner = inner->next)
                if (IsRunKind(inner->kind) || inner->kind == K::kA)
                    MergeRunNode(walk, *inner);
            const std::int32_t low = Low(walk.flags);
            EnglishNode* first = child->FirstChild();
            if ((low == 4 || low == 5) && Low(child->articleFlags) == low && IsKind(first, K::kA))
                walk.adjective = first;
            continue;
        }
        if (child->kind == K::kPARAP || child->kind == K::kPOSTP) {
            EnglishNode* first = child->FirstChild();
            if (IsKind(first, K::kD) && first->text.empty() && first->code == kCoordinationOrigin)
                first = first->next;
            if (first == nullptr || !first->IsReal())
                continue;
            if (walk.parallelSeen)
                walk.flags = MergeArticleFlags(walk.flags, first, 0);
            else if (request != -1 && first->kind == K::kNP)
                PlaceArticle(first->sourcePhrase != nullptr ? first->sourcePhrase : phrase, first, first->firstChild,
                             FindNounWord(first), 1, walk.flags);
            continue;
        }
        return;
    }
}

// Whether a word that counts one by one (各 "each") stands among the group's words before its
// head, in a noun adjunct of its own when a clause was said of it: the head takes no article
// beside it (実行されている各プロセス "executed each process", not "an executed each process").
bool CountsOneByOne(const EnglishNode* group, const EnglishNode* anchor, const EnglishNode* head)
{
    const EnglishNode* child = anchor != nullptr ? anchor->next : group->FirstChild();
    for (int steps = 0; child != nullptr && child->IsReal() && child != head && steps < EnglishNode::kMaxSiblingSteps;
         ++steps, child = child->next) {
        // The count may stand in an adjunct of the adjunct (各バイナリパッケージ "each binary package").
        const EnglishNode* inner = child;
        for (int depth = 0; inner != nullptr && inner->IsReal() && depth < kMaxDepth; ++depth) {
            const EnglishNode* word = inner->kind == K::kNP ? FindNounWord(inner) : inner;
            if (word != nullptr && word->IsWord() && (word->text == "each" || word->text == "every"))
                return true;
            if (inner->kind != K::kNP)
                break;
            inner = inner->FirstChild();
        }
    }
    return false;
}

// Whether text is a name as people write names, with a capital and small letters ("Debian").
bool IsCapitalisedName(const std::string& text)
{
    return !text.empty() && std::isupper(static_cast<unsigned char>(text.front())) != 0 &&
           std::any_of(text.begin(), text.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; });
}

// Whether word is spelt as the Japanese text wrote it, in Latin letters, and is no abbreviation: a
// command, package, file or option ("mc", "/etc/fstab", "-t", "$HOME") that the source names by its
// own spelling. An abbreviation (XML, HTTP) names a kind more often than one thing ("an XML tool").
bool IsLiteralName(const EnglishNode& word)
{
    const std::string& text = word.text;
    const auto has = [&text](int (*test)(int)) {
        return std::any_of(text.begin(), text.end(), [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
    };
    if (!std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }) ||
        !has(std::isalpha) || !(has(std::islower) || has(std::ispunct)) || !IsRenderablePhrase(word.sourcePhrase))
        return false;
    return PhraseSourceText(*word.sourcePhrase).find(text) != std::string::npos;
}

// How a noun adjunct is quoted: not at all, a single word, or a title of several words.
enum class Quoting { kNone, kWord, kTitle };

// The word a noun adjunct opens with: the first word of its compound, or of the noun group its
// quotation marks enclose ("postinst" of 「postinst」, and quoting says so); null when it opens with
// anything else.
const EnglishNode* LeadingNameWord(const EnglishNode* adjunct, Quoting& quoting)
{
    quoting = Quoting::kNone;
    const EnglishNode* node = adjunct;
    for (int depth = 0; node != nullptr && node->IsReal() && depth < kMaxDepth; ++depth) {
        if (node->IsWord()) {
            if (!node->text.empty() || !IsKind(node->next, K::kPARENP))
                return node;
            const EnglishNode* mark = node->next->FirstChild();
            const EnglishNode* inner = mark != nullptr ? mark->next : nullptr;
            if (!IsKind(mark, K::kSYMP) || !IsKind(inner, K::kNP) || !IsKind(inner->next, K::kSYMP))
                return nullptr;
            const EnglishNode* second = inner->FirstChild() != nullptr ? inner->FirstChild()->next : nullptr;
            quoting = second != nullptr && second->IsReal() ? Quoting::kTitle : Quoting::kWord;
            node = inner;
            continue;
        }
        if (node->kind != K::kNP)
            return nullptr;
        node = node->FirstChild();
    }
    return nullptr;
}

// Whether the head's only word before it is a name, its noun adjunct ("Debian system", "Debian
// policy manual", "Enter key", "mc package", "/etc/fstab file", "-t" option): the compound names
// the one thing of that name, which takes "the", not "a". An adjective before them ("a recent Linux
// kernel") or a prefix on the name ("a non-English locale") speaks of one of a kind, and so does a
// one-word name in quotation marks, which stands for what it describes ("a "Linux" system").
bool NamedBeforeHead(const EnglishNode* group, const EnglishNode* anchor, const EnglishNode& head)
{
    const EnglishNode* before = head.prev;
    if (before == nullptr || !before->IsReal() || before != (anchor != nullptr ? anchor->next : group->FirstChild()))
        return false;
    Quoting quoting = Quoting::kNone;
    const EnglishNode* word = LeadingNameWord(before, quoting);
    // A name takes no article of its own.
    if (word == nullptr ||
        !(word->kind == K::kPN || (word->kind == K::kN && (word->articleFlags & kNoArticle) == kNoArticle)))
        return false;
    // A quoted title of several words ("Adding APT sources" section) is a name all the same.
    if (quoting != Quoting::kNone)
        return IsLiteralName(*word) && (!IsCapitalisedName(word->text) || quoting == Quoting::kTitle);
    return IsCapitalisedName(word->text) || IsLiteralName(*word);
}

// The "the" the relative rule asks of a head with a relative clause after it.
std::int32_t RelativeRule(const EnglishNode& head, std::int32_t flags)
{
    const EnglishNode* after = head.next;
    if (head.TestFeature(kBareHeadFeature) && after != nullptr && after->IsReal() && after->kind != K::kRC)
        after = after->next;
    if (IsKind(after, K::kRC) && Low(flags) != 6 && GetArticleMode() != 1)
        return kTopicDefinite;
    return 0;
}

// The value that decides the word: the phrase's own article marks before the result.
std::int32_t DecidingValue(const PhraseNode* phrase, std::int32_t result)
{
    const std::uint32_t state = phrase != nullptr ? phrase->state : 0;
    const bool definite = (state & kStateDefinite) != 0;
    const bool indefinite = (state & kStateIndefinite) != 0;
    if (definite && indefinite)
        return 0x103;
    if (definite)
        return 0x105;
    if (indefinite)
        return 0x106;
    return result;
}

// Whether the "a" value would place goes to a place the clause sends to or brings from, which
// the reader knows ("copy it to the system"); a place a word or the context gave "a" keeps it.
bool KnownPlace(std::int32_t value, const EnglishNode* head)
{
    return (value & kGoalOrSource) != 0 && Low(value) == 0 && head != nullptr && head->number != 2;
}

}  // namespace

std::int32_t ArticleFlagsFromCodes(std::int32_t indefiniteCode, std::int32_t definiteCode)
{
    const std::size_t row = indefiniteCode == 1 ? 0 : indefiniteCode == 2 ? 1 : 2;
    const std::size_t column = definiteCode >= 1 && definiteCode <= 3 ? static_cast<std::size_t>(definiteCode - 1) : 3;
    return kCodeTable[row][column];
}

void SetArticleFlagsFromWords(const JDTrans* trans, EnglishNode* head, bool properNoun, bool symbol)
{
    if (head == nullptr)
        return;
    std::int32_t indefinite = 0;
    std::int32_t definite = 0;
    if (trans != nullptr) {
        for (const JDTransElem& elem : trans->elems) {
            if (indefinite != 0 && definite != 0)
                break;
            if (elem.word == nullptr)
                continue;
            if (indefinite == 0)
                indefinite = elem.word->indefinite;
            if (definite == 0)
                definite = elem.word->definite;
        }
    }
    if ((properNoun || symbol) && indefinite == 0 && definite == 0)
        indefinite = definite = 2;
    head->articleFlags = ArticleFlagsFromCodes(indefinite, definite);
}

std::int32_t MergeArticleFlags(std::int32_t flags, const EnglishNode* node, std::int32_t extra)
{
    std::int32_t result = flags;
    if (node != nullptr && node->IsReal()) {
        result |= node->articleFlags;
        const bool bothSet = (result & (kNoDefinite | kRequired)) == (kNoDefinite | kRequired);
        if (IsPluralOrUncountable(*node) && (!(result & kFromDictionary) || !bothSet))
            result |= kNoIndefinite;
    }
    return KeepNone(result | extra);
}

void PlaceArticle(PhraseNode* phrase, EnglishNode* group, EnglishNode* anchor, EnglishNode* head,
                  std::int32_t request, std::int32_t flags)
{
    if (!IsPlainJEMode() || !IsKind(group, K::kNP))
        return;
    Walk walk;
    walk.flags = flags;
    WalkChildren(phrase, group, anchor, request, walk);
    if (request != 1 && head != nullptr && head->GetParent() == group && CountsOneByOne(group, anchor, head))
        walk.flags = 0x103;
    if (Low(walk.flags) == kNoArticle) {
        group->articleFlags = walk.flags;
        return;
    }
    std::int32_t result = 0;
    if (request == 1) {
        result = KeepNone(group->articleFlags | walk.flags);
    } else {
        if (head == nullptr)
            return;
        result = head->kind == K::kI ? 0x103
                                     : MergeArticleFlags(walk.flags, head, RelativeRule(*head, walk.flags));
    }
    if (GetArticleMode() == 1 && !(result & kRequired))
        result = kNoArticle;
    if (request != 1 && head != nullptr && Low(result) != 3 && Low(result) != 5 && Low(result) != 6) {
        if (const int context = ChooseDeterminer(group, head, result, false); context != 0)
            result = KeepNone(result | context | kFromContext);
    }
    group->articleFlags = result;
    if (request == -1) {
        if (head != nullptr)
            group->SetSourcePhrase(head->sourcePhrase);
        return;
    }
    std::int32_t value = DecidingValue(phrase, result);
    const bool named =
        Low(value) == 0 && head != nullptr && head->number != 2 && NamedBeforeHead(group, anchor, *head);
    if (OpensWithThe(anchor != nullptr ? anchor->next : group->FirstChild()))
        return;
    EnglishNode* article = nullptr;
    if (Low(value) == 5 || named || (!walk.described && KnownPlace(value, head)))
        article = new EnglishNode("the", K::kDEF);
    else if (!(value & kNoIndefinite))
        article = new EnglishNode("a", K::kINDEF);
    if (article == nullptr)
        return;
    if (named)
        article->SetFeature(kNameArticleFeature);
    if (walk.adjective != nullptr && Low(value) == Low(walk.adjective->articleFlags)) {
        article->SetSourcePhrase(walk.adjective->sourcePhrase);
        article->SetFeature(kAdjectiveArticleFeature);
    } else {
        article->SetSourcePhrase(head != nullptr ? head->sourcePhrase : group->sourcePhrase);
    }
    if (anchor != nullptr)
        anchor->InsertAfter(article);
    else
        group->PrependChild(article);
}

void IntroduceNamedThing(EnglishNode* group)
{
    if (!IsKind(group, K::kNP))
        return;
    for (EnglishNode* article = group->FirstChild(); article != nullptr && article->IsReal(); article = article->next) {
        if (IsKind(article, K::kDEF) && article->TestFeature(kNameArticleFeature)) {
            article->text = std::string(1, 'a');  // assigning "a" trips a false -Wrestrict in GCC 12
            article->kind = article->wordClass = K::kINDEF;
            return;
        }
    }
}

std::int32_t GetDeterminerNumber(const EnglishNode* node)
{
    if (node == nullptr)
        return 0;
    if (node->number != 0)
        return node->number;
    for (const EnglishNode* child = node->FirstChild(); child != nullptr && child->IsReal(); child = child->next)
        if (child->kind == K::kA || child->kind == K::kDM)
            return child->number;
    return 0;
}

namespace {

std::int32_t Propagate(EnglishNode* group, std::int32_t number, int depth)
{
    if (!IsKind(group, K::kNP) || depth > kMaxDepth)
        return 0;
    std::int32_t inner = 0;
    EnglishNode* child = group->FirstChild();
    for (; child != nullptr && child->IsReal(); child = child->next) {
        const int kind = child->kind;
        if (kind == K::kDMP || kind == K::kDM || kind == K::kAP_SIMPLE) {
            if (const std::int32_t own = GetDeterminerNumber(child); own != 0)
                number = own;
        } else if (kind == K::kPARAP || kind == K::kPOSTP || kind == K::kPP) {
            inner = Propagate(child->FirstChild(), number, depth + 1);
            if (inner != 0)
                child->number = inner;
        } else {
            break;
        }
    }
    if (number != 0) {
        for (; child != nullptr && child->IsReal(); child = child->next) {
            if (child->kind == K::kN) {
                child->number = number;
                break;
            }
        }
    }
    return number != 0 ? number : inner;
}

}  // namespace

std::int32_t PropagateDeterminerNumber(EnglishNode* group, std::int32_t defaultNumber)
{
    return Propagate(group, defaultNumber, 0);
}

EnglishNode* FindNounWord(const EnglishNode* group)
{
    if (group == nullptr)
        return nullptr;
    for (EnglishNode* child = group->FirstChild(); child != nullptr && child->IsReal(); child = child->next)
        if (child->kind == K::kN)
            return child;
    return nullptr;
}

bool CheckNumberRequests(const EnglishNode* group, const std::vector<std::int32_t>& codes)
{
    constexpr std::int32_t kSingular = 24;
    constexpr std::int32_t kPlural = 25;
    constexpr std::int32_t kUncountable = 31;
    const auto has = [&codes](std::int32_t code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); };
    if (!has(kSingular) && !has(kPlural) && !has(kUncountable))
        return true;
    if (group == nullptr)
        return false;
    return (has(kSingular) && group->number == 1 && group->numberKind != 2) ||
           (has(kPlural) && group->number == 2 && group->numberKind != 2) ||
           (has(kUncountable) && group->numberKind != 1);
}

}  // namespace NounArticles
