#pragma once

#include <map>
#include <string>

// The keyboard-shortcut manager: the program's own shortcuts and those the user changed. The
// program keeps the shortcuts of its menu resources for now, so there is nothing to load yet;
// start-up and shutdown hold their place.
class CoptAccelDataMgr {
public:
    // 0 when the shortcut tables are ready.
    int Init();
    // The user's changed shortcuts (none are stored yet): 0.
    int LoadUserAccel();
    // The user's shortcut of a command id, empty when it has none.
    std::string GetUserAccel(unsigned id) const;

private:
    bool m_bInit = false;
    std::map<unsigned, std::string> m_user;
};
