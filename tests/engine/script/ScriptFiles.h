#pragma once

#include "TestFolder.h"

#include <string>

// A fresh folder for one test's scripts, inputs and outputs, removed afterwards.
class ScriptFiles {
public:
    // Writes bytes to the named file in the folder and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const;
    std::string Path(const std::string& name) const;
    // The file's bytes, or "<missing>" when it does not exist.
    std::string Read(const std::string& name) const;

private:
    TestFolder m_folder{"pluvo"};
};
