/*
 * Fills the open case slots of a phrase's current frame from its child noun phrases, greedily: the
 * first fitting child wins and no binding is revisited.
 */
#include "generate/ClauseSeams.h"

#include "analysis/PhraseNode.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::int32_t kSubjectCase = 0x101;

// The case codes a topic or a bare noun carries: it may fill the subject case.
bool IsTopicCase(std::int32_t code)
{
    return code == 0x100 || code == 0x110 || code == 0x201;
}

}  // namespace

void BindMembersSeam(PhraseNode& phrase)
{
    PhraseCandidate* candidate = phrase.GetCurrentCandidate();
    if (candidate == nullptr || candidate->members.empty())
        return;
    // Gathered from all members before any binding, so an open early member cannot take a phrase a
    // later member already holds.
    std::vector<PhraseNode*> used;
    for (const PhraseMember& member : candidate->members)
        if (PhraseNode* held = GetMemberPhrase(member))
            used.push_back(held);
    for (PhraseMember& member : candidate->members) {
        if (member.caseCount <= 0 || !member.phrases.empty())
            continue;
        for (PhraseNode* child = phrase.FirstChild(); IsRealPhrase(child); child = child->next) {
            if (!child->IsNounLike() || child->IsSupplemented() || child->consumedMark != 0 ||
                std::find(used.begin(), used.end(), child) != used.end())
                continue;
            // A child coded 0x110 fits a member that lists 0x101, even when 0x110 itself is not
            // listed.
            const bool fits = member.HasCaseCode(child->caseCode) ||
                              (member.HasCaseCode(kSubjectCase) && IsTopicCase(child->caseCode));
            if (!fits)
                continue;
            member.Bind(child, 0);
            // Keeps the next open member from taking this child too.
            used.push_back(child);
            break;
        }
    }
}
