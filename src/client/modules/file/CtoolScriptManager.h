#pragma once

#include "modules/tool/CtoolScriptData.h"

#include <string>
#include <vector>

class CdataAppParam;

// The scripts the program offers: the list file "qztr_script_list.csv" of the common script folder,
// then that of the user script folder. Each list is Shift-JIS comma-separated text with the columns
// name, type, script file (folder macros allowed) and an optional extra text; comment rows start
// with "#", rows of fewer than three fields and rows whose script file does not exist are left out.
// Names and paths are held as UTF-8. Each dialog that lists scripts holds its own manager and loads
// the list afresh when it opens. Not thread-safe.
class CtoolScriptManager {
public:
    explicit CtoolScriptManager(const CdataAppParam& settings);

    // Reads both list files; true when the list holds an entry afterwards. A missing or unreadable
    // list file adds nothing.
    bool LoadScriptList();
    void RemoveAllScripts() { m_lstScript.clear(); }
    // Key 0 compares the name, key 1 the path, exactly; the first entry in list order, or null.
    const CtoolScriptData* FindScript(int key, const std::string& value) const;
    const std::vector<CtoolScriptData>& GetScripts() const { return m_lstScript; }

    const std::string& GetCommonDir() const { return m_strCommonDir; }
    const std::string& GetUserDir() const { return m_strUserDir; }

private:
    void loadListFile(const std::string& folder);

    const CdataAppParam& m_param;
    std::string m_strCommonDir;
    std::string m_strUserDir;
    std::vector<CtoolScriptData> m_lstScript;
};
