/*
 * Gives each test its own XDG_CONFIG_HOME and puts the earlier state back afterwards, so a derived
 * fixture that overrides SetUp or TearDown must call these.
 */
#pragma once

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Points the registry at a fresh configuration folder for one test.
class RegistryTestFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_hadOld = old != nullptr;
        if (old)
            m_old = old;
        ::setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
    }
    void TearDown() override
    {
        // An unset variable is removed again, not left empty.
        if (m_hadOld)
            ::setenv("XDG_CONFIG_HOME", m_old.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }
    TestFolder m_testFolder{"registry-test"};
    // Initialised from m_testFolder, so it must stay declared after it.
    const std::filesystem::path m_folder = m_testFolder.Path();
    std::string m_old;
    bool m_hadOld = false;
};
