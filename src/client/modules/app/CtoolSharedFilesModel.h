#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "commonvault/CsharedFileMgr.h"

class CdataAppParam;

// What the shared-files dialog shows and does, apart from its window: the tabs ("すべて" and one
// per kind), the rows of a tab with their share state, the download targets, and the download of
// the chosen files. The settings keep the tab, the target, the window and the column widths.
class CtoolSharedFilesModel {
public:
    static constexpr const char* kSection = "toolSharedFilesDlg";
    enum Target { kAll, kChanged, kSelected };
    // The share-state images of the dictionary list: no administrators, writable, read-only, missing.
    enum Image { kImageNoAdmin, kImageWritable, kImageReadOnly, kImageMissing };

    struct Dcolumn {
        std::string title;
        int width = 0;
        bool centred = false;
    };
    struct Drow {
        std::vector<std::string> texts;
        int image = kImageMissing;
        DsharedFileInfo info;
    };
    // What a download reaches beyond the shared files. A link left unset does nothing.
    struct Links {
        std::function<void()> closeUserDicts;
        // Null when the program has no memory access.
        std::function<void()> closeUserMemories;
        std::function<void(int tab)> refreshNames;
        std::function<void(const std::string& text, bool error)> report;
        int waitMs = 6000;
    };

    CtoolSharedFilesModel(CsharedFileMgr& manager, CdataAppParam* settings);

    std::vector<std::string> Tabs() const;
    static std::vector<std::string> Targets();
    void Load();
    void Store() const;

    void SetTab(int tab);
    int GetTab() const { return m_nTab; }
    void SetTarget(int target);
    int GetTarget() const { return m_nTarget; }
    void SetSelected(std::vector<bool> selected) { m_selected = std::move(selected); }

    // The columns and rows of the tab; the column with the share-state image.
    void FillList();
    const std::vector<Dcolumn>& Columns() const { return m_columns; }
    const std::vector<Drow>& Rows() const { return m_rows; }
    int ImageColumn() const { return m_nTab == 0 ? 2 : 1; }
    // The column widths as the window last had them.
    void SetWidths(const std::array<int, 5>& widths) { m_widths = widths; }
    const std::array<int, 5>& Widths() const { return m_widths; }

    std::vector<DsharedFileInfo> GetDownloadSelection() const;
    bool CanRead() const { return !GetDownloadSelection().empty(); }
    // "読み込む": the last download result (0 also when nothing was downloaded, -1 stopped).
    int Download(const Links& links);

    // Whether a location lies in a network folder. Until the manager can tell, every absolute path
    // counts as one.
    std::function<bool(const std::string& path)> m_isNetworkPath;

    // The window's rectangle in the settings (0 where none is stored).
    std::array<int, 4> m_rect{};  // top, left, bottom, right

private:
    std::vector<DsharedFileInfo> filesOfTab() const;
    int stateImage(const DsharedFileInfo& info) const;

    CsharedFileMgr& m_manager;
    CdataAppParam* m_pSettings;
    int m_nTab = 0;
    int m_nTarget = kAll;
    std::array<int, 5> m_widths{90, 60, 40, 40, 230};
    std::vector<Dcolumn> m_columns;
    std::vector<Drow> m_rows;
    std::vector<bool> m_selected;
    bool m_bDictsClosed = false;
    bool m_bMemoriesClosed = false;
};
