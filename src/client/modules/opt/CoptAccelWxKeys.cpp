/*
 * Translates between wxWidgets key codes and Windows virtual keys, and builds shortcut entries
 * from key events. Digits, letters and F1 to F24 are computed; the other keys come from one table
 * searched from the top in both directions. EntryOf joins the translated key with the modifiers
 * into the form the shortcut tables use.
 */
#include "modules/opt/CoptAccelWxKeys.h"

#include "modules/opt/CoptAccelData.h"

#include <wx/event.h>

namespace {

// One table row. Several wx codes may share a virtual key, so the order of the rows decides the
// way back.
struct KeyPair {
    int wx;
    uint32_t vk;
};

// The main keyboard's keys come before the numeric pad's, so that a virtual key maps back to them.
constexpr KeyPair kKeys[] = {
    {WXK_CANCEL, 0x03}, {WXK_BACK, 0x08}, {WXK_TAB, 0x09}, {WXK_CLEAR, 0x0C}, {WXK_RETURN, 0x0D},
    {WXK_SHIFT, 0x10}, {WXK_CONTROL, 0x11}, {WXK_ALT, 0x12}, {WXK_PAUSE, 0x13}, {WXK_CAPITAL, 0x14},
    {WXK_ESCAPE, 0x1B}, {WXK_SPACE, 0x20}, {WXK_PAGEUP, 0x21}, {WXK_PAGEDOWN, 0x22}, {WXK_END, 0x23},
    {WXK_HOME, 0x24}, {WXK_LEFT, 0x25}, {WXK_UP, 0x26}, {WXK_RIGHT, 0x27}, {WXK_DOWN, 0x28},
    {WXK_SELECT, 0x29}, {WXK_PRINT, 0x2A}, {WXK_EXECUTE, 0x2B}, {WXK_SNAPSHOT, 0x2C}, {WXK_INSERT, 0x2D},
    {WXK_DELETE, 0x2E}, {WXK_HELP, 0x2F}, {WXK_WINDOWS_LEFT, 0x5B}, {WXK_WINDOWS_RIGHT, 0x5C},
    {WXK_WINDOWS_MENU, 0x5D}, {WXK_MENU, 0x5D},
    {WXK_NUMPAD0, 0x60}, {WXK_NUMPAD1, 0x61}, {WXK_NUMPAD2, 0x62}, {WXK_NUMPAD3, 0x63}, {WXK_NUMPAD4, 0x64},
    {WXK_NUMPAD5, 0x65}, {WXK_NUMPAD6, 0x66}, {WXK_NUMPAD7, 0x67}, {WXK_NUMPAD8, 0x68}, {WXK_NUMPAD9, 0x69},
    {WXK_NUMPAD_MULTIPLY, 0x6A}, {WXK_NUMPAD_ADD, 0x6B}, {WXK_NUMPAD_SEPARATOR, 0x6C},
    {WXK_NUMPAD_SUBTRACT, 0x6D}, {WXK_NUMPAD_DECIMAL, 0x6E}, {WXK_NUMPAD_DIVIDE, 0x6F},
    {WXK_MULTIPLY, 0x6A}, {WXK_ADD, 0x6B}, {WXK_SEPARATOR, 0x6C}, {WXK_SUBTRACT, 0x6D}, {WXK_DECIMAL, 0x6E},
    {WXK_DIVIDE, 0x6F}, {WXK_NUMLOCK, 0x90}, {WXK_SCROLL, 0x91},
    // The numeric pad without Num Lock gives the keys printed on it.
    {WXK_NUMPAD_ENTER, 0x0D}, {WXK_NUMPAD_SPACE, 0x20}, {WXK_NUMPAD_TAB, 0x09}, {WXK_NUMPAD_PAGEUP, 0x21},
    {WXK_NUMPAD_PAGEDOWN, 0x22}, {WXK_NUMPAD_END, 0x23}, {WXK_NUMPAD_HOME, 0x24}, {WXK_NUMPAD_LEFT, 0x25},
    {WXK_NUMPAD_UP, 0x26}, {WXK_NUMPAD_RIGHT, 0x27}, {WXK_NUMPAD_DOWN, 0x28}, {WXK_NUMPAD_BEGIN, 0x0C},
    {WXK_NUMPAD_INSERT, 0x2D}, {WXK_NUMPAD_DELETE, 0x2E},
    {WXK_NUMPAD_F1, 0x70}, {WXK_NUMPAD_F2, 0x71}, {WXK_NUMPAD_F3, 0x72}, {WXK_NUMPAD_F4, 0x73},
};

}  // namespace

uint32_t CoptAccelWxKeys::ToVirtualKey(int wxKeyCode)
{
    // Digits and capital letters have the same codes in both systems.
    if (wxKeyCode >= '0' && wxKeyCode <= '9')
        return static_cast<uint32_t>(wxKeyCode);
    if (wxKeyCode >= 'A' && wxKeyCode <= 'Z')
        return static_cast<uint32_t>(wxKeyCode);
    // Small letters are folded to capitals, since a virtual key names the key and not the
    // character.
    if (wxKeyCode >= 'a' && wxKeyCode <= 'z')
        return static_cast<uint32_t>(wxKeyCode - 'a' + 'A');
    // The function keys are consecutive in both systems: WXK_F5 is 4 past WXK_F1 and gives 0x74.
    if (wxKeyCode >= WXK_F1 && wxKeyCode <= WXK_F24)
        return static_cast<uint32_t>(0x70 + (wxKeyCode - WXK_F1));
    for (const KeyPair& pair : kKeys)
        if (pair.wx == wxKeyCode)
            return pair.vk;
    // 0 stands for a key without a counterpart; EntryOf relies on it.
    return 0;
}

// Not a strict inverse of ToVirtualKey: WXK_NUMPAD_ENTER becomes 0x0D, which comes back as
// WXK_RETURN.
int CoptAccelWxKeys::ToWxKey(uint32_t virtualKey)
{
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z'))
        return static_cast<int>(virtualKey);
    // 0x70 to 0x87 are the 24 function keys, so the numeric pad's F1 to F4 rows serve only the
    // other direction.
    if (virtualKey >= 0x70 && virtualKey <= 0x87)
        return WXK_F1 + static_cast<int>(virtualKey - 0x70);
    for (const KeyPair& pair : kKeys)
        if (pair.vk == virtualKey)
            return pair.wx;
    return WXK_NONE;
}

uint32_t CoptAccelWxKeys::Modifiers(const wxKeyEvent& event)
{
    uint32_t flags = 0;
    const int code = event.GetKeyCode();
    // The key code is tested too, so that pressing a modifier counts it as down even if the
    // event's state does not show it yet.
    if (event.ShiftDown() || code == WXK_SHIFT)
        flags |= optAccelKey::kShift;
    // RawControlDown reads the real Control key; on macOS ControlDown would mean Command.
    if (event.RawControlDown() || code == WXK_CONTROL)
        flags |= optAccelKey::kControl;
    if (event.AltDown() || code == WXK_ALT)
        flags |= optAccelKey::kAlt;
    return flags;
}

uint32_t CoptAccelWxKeys::EntryOf(const wxKeyEvent& event)
{
    const uint32_t code = ToVirtualKey(event.GetKeyCode());
    if (code == 0)
        return 0;
    // The two fixed flags match those ParseKeyText and CaptureKey set, so the entries can be
    // compared: Ctrl+S gives code 0x53 with kControl added to them.
    return optAccelKey::Make(optAccelKey::kVirtKey | optAccelKey::kNoInvert | Modifiers(event), code);
}
