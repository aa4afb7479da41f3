/*
 * Copies phrase lists and translation answers into the parameter block, and compares mark records.
 */
#include "lumeport/CengineAccessParam.h"

// The list must hold 1 + 3 * count readable values. A count of 40 becomes 32: 97 values are copied
// and the leading count is rewritten to match.
void CengineAccessParam::SetTranslatePhraseOrg(const int16_t* list)
{
    m_phraseOrg.clear();
    if (!list || list[0] <= 0)
        return;
    const int count = list[0] > kMaxPhrases ? kMaxPhrases : list[0];
    m_phraseOrg.assign(list, list + 1 + 3 * count);
    m_phraseOrg[0] = static_cast<int16_t>(count);
}

void CengineAccessParam::SetTranslateResult(std::string text, std::vector<uint8_t> info, std::vector<int16_t> phraseTrs)
{
    m_strTranslation = std::move(text);
    m_info = std::move(info);
    m_phraseTrs = std::move(phraseTrs);
}

std::vector<int16_t> CengineAccessParam::phraseList(const int16_t* list)
{
    // Unlike SetTranslatePhraseOrg, which leaves its list empty, this answers a lone zero count.
    if (!list || list[0] <= 0)
        return {0};
    const int count = list[0] > kMaxPhrases ? kMaxPhrases : list[0];
    std::vector<int16_t> out(list, list + 1 + 3 * count);
    out[0] = static_cast<int16_t>(count);
    return out;
}

bool DengineMarks::operator==(const DengineMarks& other) const
{
    if (orgCount != other.orgCount || trnCount != other.trnCount)
        return false;
    // Pairs beyond the counts are compared too.
    for (int i = 0; i < 10; ++i)
        if (ranges[i][0] != other.ranges[i][0] || ranges[i][1] != other.ranges[i][1])
            return false;
    return true;
}
