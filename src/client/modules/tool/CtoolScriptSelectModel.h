#pragma once

#include "modules/file/CtoolScriptManager.h"

#include <string>
#include <vector>

class CdataAppParam;

// What the script selection dialog shows and keeps: the names of the listed scripts but the
// System ones, the last choice (registry DIALOG\ScriptSelect "Idx") and the chosen script's path.
// Not thread-safe.
class CtoolScriptSelectModel {
public:
    explicit CtoolScriptSelectModel(CdataAppParam& settings);

    // Reads the list afresh: false when it holds no entry at all (the dialog then says
    // "実行可能なスクリプトがありません。" and closes).
    bool Load();
    const std::vector<std::string>& GetNames() const { return m_names; }
    // The combo index to select: the stored one (a negative one gives 0); it may lie beyond the
    // names, and then nothing is selected.
    int GetSelection() const { return m_nSelection; }
    // OK with the combo's selection (-1: none): the script's path, or empty when nothing (or a name
    // not in the list) was chosen; "Idx" becomes the index, or -1 for none.
    std::string Ok(int selection);

private:
    CdataAppParam& m_settings;
    CtoolScriptManager m_manager;
    std::vector<std::string> m_names;
    int m_nSelection = 0;
};
