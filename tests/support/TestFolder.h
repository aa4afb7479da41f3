#pragma once

// A fresh, empty folder of its own for a test, removed with everything in it when the object goes.

#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

class TestFolder {
public:
    // A new folder "<prefix>-XXXXXX" under the system's temporary folder; unique for every object, so
    // parallel runs, parameterised tests and several folders in one test never share one.
    explicit TestFolder(const std::string& prefix)
    {
        std::string name = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(name.data()) == nullptr)
            ADD_FAILURE() << "cannot make a temporary folder from " << name;
        m_path = name;
    }
    ~TestFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
