#include "generate/ClauseSeams.h"

#include "analysis/PhraseNode.h"
#include "entry/JDEntry.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::int32_t kSubjectCase = 0x101;

// The case codes a topic or a bare noun carries: it may fill the subject case.
bool IsTopicCase(std::int32_t code)
{
    return code == 0x100 || code == 0x110 || code == 0x201;
}

const JDTrans* FirstWithElements(const JDPattern& pattern)
{
    for (std::uint32_t i = 0; i < pattern.transCount; ++i)
        if (const JDTrans* trans = pattern.GetTrans(i); trans != nullptr && !trans->elems.empty())
            return trans;
    return nullptr;
}

}  // namespace

const JDTrans* SelectedTranslationSeam(const PhraseNode& phrase)
{
    const JDEntry* entry = phrase.data.entry;
    if (entry == nullptr)
        return nullptr;
    if (phrase.headPos.IsValid())
        if (const JDTrans* trans = entry->GetTransAt(phrase.headPos); trans != nullptr && !trans->elems.empty())
            return trans;
    if (const PhraseCandidate* candidate = phrase.GetCurrentCandidate(); candidate != nullptr && candidate->pattern != nullptr)
        if (const JDTrans* trans = FirstWithElements(*candidate->pattern))
            return trans;
    for (const JDPattern& pattern : entry->patterns)
        if (const JDTrans* trans = FirstWithElements(pattern))
            return trans;
    return nullptr;
}

void BindMembersSeam(PhraseNode& phrase)
{
    PhraseCandidate* candidate = phrase.GetCurrentCandidate();
    if (candidate == nullptr || candidate->members.empty())
        return;
    std::vector<PhraseNode*> used;
    for (const PhraseMember& member : candidate->members)
        if (PhraseNode* held = MemberPhraseSeam(phrase, member))
            used.push_back(held);
    for (PhraseMember& member : candidate->members) {
        if (member.caseCount <= 0 || !member.phrases.empty())
            continue;
        for (PhraseNode* child = phrase.FirstChild(); IsRealPhrase(child); child = child->next) {
            if (!child->IsNounLike() || child->IsSupplemented() || child->consumedMark != 0 ||
                std::find(used.begin(), used.end(), child) != used.end())
                continue;
            const bool fits = member.HasCaseCode(child->caseCode) ||
                              (member.HasCaseCode(kSubjectCase) && IsTopicCase(child->caseCode));
            if (!fits)
                continue;
            member.Bind(child, 0);
            used.push_back(child);
            break;
        }
    }
}

PhraseNode* MemberPhraseSeam(const PhraseNode& predicate, const PhraseMember& member)
{
    PhraseNode* bound = GetMemberPhrase(member);
    if (bound == nullptr || bound->parent == &predicate)
        return bound;
    for (PhraseNode* child = predicate.FirstChild(); IsRealPhrase(child); child = child->next)
        if (child == bound->clonedFrom || child->clonedFrom == bound ||
            (child->data.start == bound->data.start && child->data.end == bound->data.end &&
             child->data.category == bound->data.category))
            return child;
    // A phrase the analysis supplied stands outside the tree; any other belongs to another clause.
    return bound->IsSupplemented() ? bound : nullptr;
}
