#pragma once

#include <string>

namespace Kelmora {

// The pre- and post-processing patterns of one translation direction: the scripts "pattern/pre.scr"
// and "pattern/post.scr" of the direction's system folder, run by the engine's script engine over a
// text file. The installation ships none; a user or an administrator may add them. Not thread-safe.
class PatManager {
public:
    virtual ~PatManager() = default;
    PatManager(const PatManager&) = delete;
    PatManager& operator=(const PatManager&) = delete;

    // True when the direction's folder holds either script. The argument names a pattern set of its
    // own; empty means the direction's.
    bool Init(const std::string& set);
    // The catalog of the markup files the patterns may meet; kept for the scripts' folder.
    void SetCatalogFile(const std::string& catalog) { m_strCatalog = catalog; }
    // Runs "pre.scr" over input into output; false without the script or when it fails.
    bool PreProcess(const std::string& input, const std::string& output);
    // Runs "post.scr" over input into output. mode is the caller's processing mode; the scripts get
    // the whole text whatever its value. False without the script or when it fails.
    bool PostProcess(const std::string& input, const std::string& output, int mode);

    const std::string& GetCatalogFile() const { return m_strCatalog; }

protected:
    explicit PatManager(std::string folder);

private:
    bool run(const char* script, const std::string& input, const std::string& output);

    std::string m_strFolder;
    std::string m_strCatalog;
};

class PatManagerEJ : public PatManager {
public:
    explicit PatManagerEJ(std::string folder) : PatManager(std::move(folder)) {}
};

class PatManagerJE : public PatManager {
public:
    explicit PatManagerJE(std::string folder) : PatManager(std::move(folder)) {}
};

}  // namespace Kelmora
