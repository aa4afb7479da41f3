#pragma once

#include <filesystem>
#include <string>

// A fresh folder for one test's scripts, inputs and outputs, removed afterwards.
class ScriptFiles {
public:
    ScriptFiles();
    ~ScriptFiles();
    ScriptFiles(const ScriptFiles&) = delete;
    ScriptFiles& operator=(const ScriptFiles&) = delete;

    // Writes bytes to the named file in the folder and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const;
    std::string Path(const std::string& name) const;
    // The file's bytes, or "<missing>" when it does not exist.
    std::string Read(const std::string& name) const;

private:
    std::filesystem::path m_dir;
};
