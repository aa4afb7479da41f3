#pragma once

#include <cstdint>

class wxKeyEvent;

// The one table between wx key codes and the virtual-key codes of key entries (the numeric pad's
// keys included), and the modifier flags of a key event. Stateless.
class CoptAccelWxKeys {
public:
    // The virtual-key code of a wx key code; 0 for a key the shortcuts do not know.
    static uint32_t ToVirtualKey(int wxKeyCode);
    // The wx key code of a virtual-key code (the main keyboard's key where the numeric pad has
    // the same); WXK_NONE (0) for an unknown code.
    static int ToWxKey(uint32_t virtualKey);
    // The accelerator flags of the modifiers down in the event (0x04 Shift, 0x08 Ctrl, 0x10 Alt);
    // a modifier key's own press counts its modifier.
    static uint32_t Modifiers(const wxKeyEvent& event);
    // The key entry of a key-down event; 0 for an unknown key.
    static uint32_t EntryOf(const wxKeyEvent& event);
};
