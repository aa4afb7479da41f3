/*
 * Keeps a sentence range typed as text within 1 and the maximum and decides whether OK is
 * possible. The empty flags are separate from the numbers, so clearing a field blocks OK but keeps
 * its last value.
 */
#include "modules/bookmark/CbookmarkAddModel.h"

#include "modules/bookmark/CbookmarkMarkList.h"
#include "modules/bookmark/CbookmarkMgr.h"
#include "notifex/CmsgApi.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

CbookmarkAddModel::CbookmarkAddModel(int32_t first, int32_t last, int32_t maximum)
    : m_first(first), m_last(last), m_maximum(maximum)
{
}

// Text that is empty or has a non-digit, such as 12a, reads as 1, as does 0. With a maximum of
// 120, 500 becomes 120; a maximum of 0 or less sets no limit.
int32_t CbookmarkAddModel::ReadNumber(const std::string& text, int32_t maximum)
{
    int64_t value = 0;
    const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits) {
        // Digits beyond any sentence count read as the largest number; the maximum then holds it.
        const std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), value);
        // On overflow from_chars leaves value at 0, which would otherwise turn a huge number into
        // 1.
        if (read.ec == std::errc::result_out_of_range || value > INT32_MAX) value = INT32_MAX;
    }
    if (value <= 0) value = 1;
    if (maximum > 0 && value > maximum) value = maximum;
    return static_cast<int32_t>(value);
}

void CbookmarkAddModel::SetFirstText(const std::string& text)
{
    m_firstEmpty = text.empty();
    if (m_firstEmpty) return;
    m_first = ReadNumber(text, m_maximum);
    // Raising first to 10 with last at 5 moves last to 10. SetLastText has no such correction, so
    // a last number below first stays and CanOk refuses it.
    if (m_last < m_first) {
        m_last = m_first;
        m_lastEmpty = false;
    }
}

void CbookmarkAddModel::SetLastText(const std::string& text)
{
    m_lastEmpty = text.empty();
    if (!m_lastEmpty) m_last = ReadNumber(text, m_maximum);
}

std::string CbookmarkAddModel::FirstText() const { return m_firstEmpty ? std::string() : std::to_string(m_first); }

std::string CbookmarkAddModel::LastText() const { return m_lastEmpty ? std::string() : std::to_string(m_last); }

bool CbookmarkAddModel::CanOk() const
{
    return !m_firstEmpty && !m_lastEmpty && m_last >= m_first && ChoiceComplete();
}

bool CbookmarkAddModel::OnOk(IbookmarkDocument& doc, CbookmarkMgr& mgr)
{
    if (!Apply(doc, &mgr)) return false;
    // A return of 1 counts as a refusal; the mark count only selects the message.
    if (mgr.CountMarks(m_first, m_last) == 1) {
        const int32_t limit = CbookmarkMarkList::kLimit;
        if (mgr.GetMarkCount() == 0)
            CmsgApi::Shared().Display(0x201u, "%d件を超えるブックマークは登録できません。", limit);
        else
            CmsgApi::Shared().Display(0x201u,
                                      "これ以上ブックマークを追加できません。\n登録できるブックマークは%d件までです。", limit);
        return false;
    }
    return true;
}
