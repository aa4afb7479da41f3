#pragma once

#include <string>

#include "modules/opt/CoptPageBase.h"

// The system page ("システム共通"): backup interval, the layout reset at the next start, the new
// windows at start, loading updated shared files at start, and the tag filter table file.
class CoptSystemPage : public CoptPageBase<CoptSystemData> {
public:
    enum : int { IDC_LAYOUT_RESET = 6344, IDC_INTERVAL = 6346, IDC_INTERVAL_SPIN = 6348, IDC_NEW_EJ = 6390,
                 IDC_NEW_JE = 6391, IDC_NEW_BOTH = 6392, IDC_SHARED_LOAD = 6560, IDC_SHARED_CONFIRM = 6677,
                 IDC_SHARED_LABEL = 6661, IDC_SHARED_FRAME = 6662, IDC_TAG_FILTER = 6711, IDC_TAG_FILTER_BROWSE = 6712 };
    // The translation-memory preparation group, never shown.
    static constexpr int kMemoryGroup[5] = {6431, 6433, 6432, 6394, 6395};
    static constexpr int kMaxInterval = 60;
    static constexpr const char* kLayoutCaption = "画面情報のリセット";
    static constexpr const char* kLayoutQuestion =
        "起動画面の位置やサイズ及びコントロールペインやツールバーを初期状態に戻します。\nカスタマイズされたツールバーも初期化されて復元されませんが、よろしいですか?";
    static constexpr const char* kTagFilterTitle = "タグフィルタテーブルファイルの指定";
    static constexpr const char* kTagFilterFilter = "XML ファイル (*.xml)|*.xml|すべてのファイル|*||";

    CoptSystemPage() : CoptPageBase(EoptPage::System, &CoptDataMgr::m_system) {}

    void ShowPageData() override;
    void StorePageData() override;
    bool OnKillActive() override;
    void OnCommand(int id) override;

private:
    void layoutClicked();
    void browseTagFilter();

    int m_nInterval = 0;
    std::string m_strPath;
    bool m_bShared = false;
};
