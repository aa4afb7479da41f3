/*
 * Turns key-downs into one held key entry and the text that shows it. OnKeyDown passes the key to
 * CaptureKey, which drops the old key, asks the parent with kQueryKey and stores the new one on
 * the answer 0. The parent then gets kKeyChanged, also when nothing was captured.
 */
#include "modules/opt/CoptAccelKeyEdit.h"

#include "modules/opt/CoptAccelData.h"
#include "modules/opt/CoptUtil.h"

namespace {

constexpr uint32_t kTab = 0x09;

bool isModifierKey(uint32_t code) { return (code >= 16 && code <= 18) || (code >= 160 && code <= 165); }

}  // namespace

void CoptAccelKeyEdit::Clear()
{
    m_nKeyCode = 0;
    m_nFlags = 0;
    m_bCaptured = false;
    m_strText.clear();
}

uint32_t CoptAccelKeyEdit::GetKey() const { return m_bCaptured ? optAccelKey::Make(m_nFlags, m_nKeyCode) : 0; }

bool CoptAccelKeyEdit::OnKeyDown(uint32_t keyCode, uint32_t modifiers)
{
    if (keyCode == kTab)
        return false;
    m_bCaptured = CaptureKey(keyCode, modifiers);
    notify(kKeyChanged, GetKey());
    return true;
}

void CoptAccelKeyEdit::OnOtherKey()
{
    if (!m_bCaptured)
        m_strText.clear();
}

void CoptAccelKeyEdit::OnKillFocus()
{
    if (!m_bCaptured)
        m_strText.clear();
}

bool CoptAccelKeyEdit::CaptureKey(uint32_t keyCode, uint32_t modifiers)
{
    const uint32_t flags = optAccelKey::kVirtKey | optAccelKey::kNoInvert |
                           (modifiers & (optAccelKey::kShift | optAccelKey::kControl | optAccelKey::kAlt));
    // The old key goes before the query, so a refused key leaves nothing held.
    m_bCaptured = false;
    m_nKeyCode = 0;
    m_nFlags = 0;
    // This prefix stays as the text after a refusal, until OnOtherKey or OnKillFocus empties it.
    m_strText = CoptUtil::FormatKeyName(keyCode, flags, true);
    if (!m_strText.empty())
        m_strText += " + ";
    if (isModifierKey(keyCode))
        return false;
    if (notify(kQueryKey, optAccelKey::Make(flags, keyCode)) != 0)
        return false;
    m_strText = CoptUtil::FormatKeyName(keyCode, flags, false);
    m_nKeyCode = keyCode;
    m_nFlags = flags;
    m_bCaptured = true;
    return true;
}
