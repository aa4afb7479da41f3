/*
 * Walks the unknown words of a text from a stored sentence and position, skipping words already
 * met when asked to. SetWord gives the starting point; FindNext and Replace then move it on, and
 * false from either means that the search has been ended. The edit search class passes the same
 * steps to an edit control.
 */
#include "modules/cmd/CfindUnknownWordModel.h"

#include "modules/edit/CeditNEditBase.h"

namespace {
constexpr int kDictionaryRegister = 36035;
constexpr size_t kWordWord = 6, kFlagWord = 10;
}  // namespace

int16_t CfindUnknownWordEditSearch::FindNext(int32_t& sentence, int32_t& position, std::string& word)
{
    return m_edit.FindUnknownWord(sentence, position, word, 1);
}

void CfindUnknownWordEditSearch::End() { m_edit.EndUnknownWordSearch(); }

int16_t CfindUnknownWordEditSearch::Replace(const std::string& word, const std::string& replacement)
{
    return m_edit.FindString(CeditNEditBase::kFindReplace | CeditNEditBase::kFindForward, word.c_str(),
                             replacement.c_str(), 1);
}

void CfindUnknownWordModel::SetWord(const std::string& word, const std::string& replacement, int32_t sentence,
                                    int32_t position)
{
    m_word = word;
    m_replacement = replacement;
    m_nSentence = sentence;
    m_nPosition = position;
    m_met.insert(word);
}

bool CfindUnknownWordModel::FindNext()
{
    for (;;) {
        // The search works on copies, so a failed or finished search leaves the stored place and
        // word as they were.
        int32_t sentence = m_nSentence, position = m_nPosition;
        std::string word;
        if (m_search.FindNext(sentence, position, word) != 1) {
            m_search.End();
            return false;
        }
        m_nSentence = sentence;
        m_nPosition = position;
        m_word = word;
        const auto remembered = m_remembered.find(word);
        m_replacement = remembered != m_remembered.end() ? remembered->second : word;
        // The insert stands first so that the word is recorded even when repeats are shown. With
        // skipping on, a word met before sends the loop on from the place just stored.
        if (m_met.insert(word).second || !m_bSkipRepeated)
            return true;
    }
}

bool CfindUnknownWordModel::Replace()
{
    if (!CanReplace())
        return true;
    if (m_search.Replace(m_word, m_replacement) > 0) {
        // The stored position lies after the old word and has to follow the change in length,
        // counted in bytes: a 2-byte word replaced by 4 bytes moves 10 to 12.
        m_nPosition += static_cast<int32_t>(m_replacement.size()) - static_cast<int32_t>(m_word.size());
        // The next occurrence counts as new and offers this replacement.
        if (m_met.erase(m_word) > 0)
            m_remembered[m_word] = m_replacement;
    }
    return FindNext();
}

void CfindUnknownWordModel::RegisterWord()
{
    if (!m_dictionary || m_word.empty())
        return;
    DcmdParam param;
    // The block holds a pointer into m_word, not a copy, so the word must not change while the
    // command runs.
    param[kWordWord] = reinterpret_cast<intptr_t>(m_word.c_str());
    param[kFlagWord] = 0;
    m_dictionary(kDictionaryRegister, param);
}
