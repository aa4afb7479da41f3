#pragma once

#include <cstdint>
#include <vector>

class JDTrans;
struct EnglishNode;
struct PhraseNode;

// The article decision and the number agreement of English noun groups. Article wishes are
// article-flag words (EnglishNode::articleFlags): bit 0 no "a", bit 1 no "the", bit 2 the article
// left is required; the low three bits 3 place no article, 5 require "the", 6 require "a".
namespace NounArticles {

constexpr std::int32_t kNoIndefinite = 0x1;
constexpr std::int32_t kNoDefinite = 0x2;
constexpr std::int32_t kRequired = 0x4;
constexpr std::int32_t kNoArticle = 0x3;
constexpr std::int32_t kFromDictionary = 0x100;
constexpr std::int32_t kFromRequest = 0x200;
constexpr std::int32_t kFromTopic = 0x400;
constexpr std::int32_t kFromContext = 0x800;
// A noun group a clause sends a thing to or brings it from (システムにコピーする "copy to the
// system", アーカイブから取得する "get from the archive"): the place is one the text's reader knows,
// and takes "the" where nothing else decides its article.
constexpr std::int32_t kGoalOrSource = 0x1000;
// The flags of the topic and relative-clause rule: "the" required.
constexpr std::int32_t kTopicDefinite = 0x405;

// The feature of a "the" placed because a name or a literal stands before the head as its noun
// adjunct ("the mc package").
constexpr int kNameArticleFeature = 53;

// The flags of a dictionary word's indefinite code (1 INDEF, 2 NOINDEF) and definite code (1 DEF,
// 2 NODEF, 3 DEF_ALWAYS); other codes count as unset.
std::int32_t ArticleFlagsFromCodes(std::int32_t indefiniteCode, std::int32_t definiteCode);

// Sets head's flags from the first non-zero indefinite and definite codes of the English words of
// trans's elements; a proper noun or symbol with neither code takes NOINDEF and NODEF. Null trans
// counts as no codes; nothing for a null head.
void SetArticleFlagsFromWords(const JDTrans* trans, EnglishNode* head, bool properNoun, bool symbol);

// flags merged with node's flags (null: none): a plural or uncountable node forbids "a" unless the
// dictionary flags require it; then extra is or-ed in; forbidding both articles keeps the high byte
// and 3.
std::int32_t MergeArticleFlags(std::int32_t flags, const EnglishNode* node, std::int32_t extra);

// Decides the article of the NP group and inserts it after anchor (the node before its determiner
// slot). request: -1 "the" wanted elsewhere (nothing inserted), 0 none, 1 a group inside a parallel
// group. The group's flags take the decision; nothing outside plain Japanese-English generation.
void PlaceArticle(PhraseNode* phrase, EnglishNode* group, EnglishNode* anchor, EnglishNode* head,
                  std::int32_t request, std::int32_t flags);

// A noun group brought in as a thing that exists or is held ("there is a "deb" line", "Debian has
// a policy") is new to the reader: a "the" that only its name asked for becomes "a". Nothing for
// another group.
void IntroduceNamedThing(EnglishNode* group);

// The number the determiners of the NP group ask for, given to its first noun word after them;
// defaultNumber when they ask none. 0 for another kind of group.
std::int32_t PropagateDeterminerNumber(EnglishNode* group, std::int32_t defaultNumber);
// node's number, else that of its first A or DM child, else 0.
std::int32_t GetDeterminerNumber(const EnglishNode* node);
// The first N word among group's children; null when none.
EnglishNode* FindNounWord(const EnglishNode* group);

// False when codes ask for a number (24 singular, 25 plural, 31 uncountable) and the group meets
// none of those asked; true otherwise.
bool CheckNumberRequests(const EnglishNode* group, const std::vector<std::int32_t>& codes);

}  // namespace NounArticles
