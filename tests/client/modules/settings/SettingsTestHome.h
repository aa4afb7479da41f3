/*
 * Redirects a test's environment into a temporary folder, so lookups of the home or XDG folders
 * land there. SetUp sends each variable through setVariable, which keeps the earlier value in
 * m_saved, and TearDown puts those values back. A derived fixture that overrides SetUp or TearDown
 * has to call these versions too.
 */
#pragma once

#include "TestFolder.h"
#include "WholeFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

// Gives one test a fresh temporary home: HOME, XDG_CONFIG_HOME (the registry), XDG_STATE_HOME and
// XDG_DATA_HOME point into it, and are restored afterwards.
class SettingsTestHome : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_root / "home");
        setVariable("HOME", (m_root / "home").string());
        setVariable("XDG_CONFIG_HOME", (m_root / "home" / ".config").string());
        setVariable("XDG_STATE_HOME", (m_root / "home" / ".local" / "state").string());
        setVariable("XDG_DATA_HOME", (m_root / "home" / ".local" / "share").string());
    }
    void TearDown() override
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    void setVariable(const std::string& name, const std::string& value)
    {
        // Saving on the first call alone keeps the value from before the test, even when a
        // variable is set twice.
        if (!m_saved.count(name)) {
            const char* old = std::getenv(name.c_str());
            // nullopt records that the variable was unset, which differs from an empty value:
            // TearDown then removes it.
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    static void writeFile(const std::filesystem::path& file, const std::string& text) { WriteWholeFile(file, text); }

    TestFolder m_folder{"settings-test"};
    // Has to stay below m_folder, since members are initialised in declaration order.
    const std::filesystem::path m_root = m_folder.Path();
    std::map<std::string, std::optional<std::string>> m_saved;
};
