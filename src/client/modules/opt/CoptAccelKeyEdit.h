#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The key box of the shortcut dialog: it captures a key combination instead of text. The window
// passes it key-downs with the modifiers down at that moment and every other key event; it asks
// its parent whether a key may be captured and tells it what it holds.
class CoptAccelKeyEdit {
public:
    // The parent's notifications: kKeyChanged with the held entry (or 0); kQueryKey with an
    // entry, answered 0 when it may be captured and -1 when not.
    static constexpr int kKeyChanged = 0x10;
    static constexpr int kQueryKey = 0x20;
    using Notify = std::function<int(int code, uint32_t entry)>;

    void SetNotify(Notify notify) { m_notify = std::move(notify); }

    // Nothing held, empty text.
    void Clear();
    // The held key entry; 0 when nothing is held.
    uint32_t GetKey() const;
    bool IsCaptured() const { return m_bCaptured; }
    const std::string& GetText() const { return m_strText; }

    // A key-down with the modifier flags down (0x04 Shift, 0x08 Ctrl, 0x10 Alt). Tab answers false:
    // it is not captured and moves the focus. Any other key is offered to CaptureKey and the
    // parent told what is held; the answer is true (the key goes no further).
    bool OnKeyDown(uint32_t keyCode, uint32_t modifiers);
    // A key-up or a character: swallowed; when nothing is held the text is emptied.
    void OnOtherKey();
    // When nothing is held the text is emptied.
    void OnKillFocus();
    // Shows the modifiers, then captures the key when the parent accepts it; true when a key is
    // held afterwards. Modifier keys alone capture nothing.
    bool CaptureKey(uint32_t keyCode, uint32_t modifiers);

private:
    int notify(int code, uint32_t entry) const { return m_notify ? m_notify(code, entry) : -1; }

    uint32_t m_nKeyCode = 0;
    uint32_t m_nFlags = 0;
    bool m_bCaptured = false;
    std::string m_strText;
    Notify m_notify;
};
