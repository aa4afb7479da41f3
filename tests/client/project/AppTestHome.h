#pragma once

// A private user and installation for a test that starts the program: HOME, the runtime, state,
// config and data folders all point into one temporary folder, and <root>/inst is an installation
// (the tree the build ships: bin/ with DefaultSettings.ini, ej/, je/, common/). TMPDIR points to a
// folder of the test program's own. The program keeps its instance socket in the runtime folder and
// its page and work files in the temporary one, so neither another test program nor the user's own
// running program shares them. The variables are restored when the object goes.

#include "TestFolder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

class AppTestHome {
public:
    AppTestHome() : m_root("brennic-app")
    {
        namespace fs = std::filesystem;
        for (const char* sub : {"home", "run", "state", "config", "data"})
            fs::create_directories(m_root.Path() / sub);
        ::chmod((m_root.Path() / "run").c_str(), 0700);
        fs::copy(BRENNIC_SHIPPED_TREE, m_root.Path() / "inst", fs::copy_options::recursive);
#ifdef BRENNIC_GRAMMAR_DATA
        // The English checker's data, which the build makes rather than ships.
        fs::copy(BRENNIC_GRAMMAR_DATA, m_root.Path() / "inst" / "common" / "sys", fs::copy_options::recursive);
#endif
#ifdef BRENNIC_RECALLBASE
        fs::copy_file(BRENNIC_RECALLBASE, m_root.Path() / "inst" / "bin" / fs::path(BRENNIC_RECALLBASE).filename());
#endif
#ifdef BRENNIC_LEXVIEW
        // The user-dictionary browser, which the program loads from its own folder.
        fs::copy_file(BRENNIC_LEXVIEW, m_root.Path() / "inst" / "bin" / fs::path(BRENNIC_LEXVIEW).filename());
#endif
        setVariable("HOME", m_root.Path() / "home");
        setVariable("XDG_RUNTIME_DIR", m_root.Path() / "run");
        setVariable("XDG_STATE_HOME", m_root.Path() / "state");
        setVariable("XDG_CONFIG_HOME", m_root.Path() / "config");
        setVariable("XDG_DATA_HOME", m_root.Path() / "data");
        setVariable("TMPDIR", programTempFolder());
    }
    ~AppTestHome()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }
    AppTestHome(const AppTestHome&) = delete;
    AppTestHome& operator=(const AppTestHome&) = delete;

    // The documents a start without files opens: FRAME/NewType of the installation (1 EJ, 2 JE,
    // 3 both as shipped, 0 none).
    void SetStartDocuments(int newType)
    {
        const auto ini = m_root.Path() / "inst" / "bin" / "DefaultSettings.ini";
        if (m_shippedIni.empty()) {
            std::ifstream in(ini, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            m_shippedIni = text.str();
        }
        // The value joins the shipped FRAME section, which the reader would otherwise take alone.
        std::string text = m_shippedIni;
        const std::string value = "NewType=" + std::to_string(newType) + "\n";
        const auto section = text.find("[FRAME]\n");
        if (section == std::string::npos)
            text += "\n[FRAME]\n" + value;
        else
            text.insert(section + 8, value);
        std::ofstream(ini, std::ios::binary | std::ios::trunc) << text;
    }

    const std::filesystem::path& Root() const { return m_root.Path(); }
    std::string ProgramFolder() const { return (m_root.Path() / "inst" / "bin").string(); }

    // Everything the program traced so far.
    std::string Trace() const
    {
        std::string all;
        const auto folder = m_root.Path() / "state" / "brennic" / "log";
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            all += text.str();
        }
        return all;
    }

private:
    // GLib keeps the first temporary folder it is told of for the life of the process (the private
    // bus writes its configuration there), so this one outlives every test of the program.
    static const std::filesystem::path& programTempFolder()
    {
        static TestFolder folder("brennic-tmp");
        return folder.Path();
    }
    void setVariable(const char* name, const std::filesystem::path& value)
    {
        const char* old = std::getenv(name);
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name, value.c_str(), 1);
    }

    TestFolder m_root;
    std::string m_shippedIni;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};
