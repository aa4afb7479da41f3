#include "lumeport/CengineAccessParam.h"

void CengineAccessParam::copyPhraseList(const int16_t* list, std::vector<int16_t>& out)
{
    out.clear();
    if (!list || list[0] <= 0)
        return;
    const int count = list[0] > kMaxPhrases ? kMaxPhrases : list[0];
    out.assign(list, list + 1 + 3 * count);
    out[0] = static_cast<int16_t>(count);
}

void CengineAccessParam::SetTranslatePhraseOrg(const int16_t* list)
{
    copyPhraseList(list, m_phraseOrg);
}

void CengineAccessParam::SetTranslateResult(std::string text, std::vector<uint8_t> info, std::vector<int16_t> phraseTrs)
{
    m_strTranslation = std::move(text);
    m_info = std::move(info);
    m_phraseTrs = std::move(phraseTrs);
}
