#pragma once

#include "modules/opt/CoptPageBase.h"

// The settings-file page ("一括設定"): export and import of the environment settings through a
// settings file, and the reset of them all. Its working copy is the path the file dialogs propose.
class CoptOtherPage : public CoptPageBase<CoptOtherData> {
public:
    enum : int { IDC_IMPORT = 6166, IDC_EXPORT = 6169, IDC_RESET_ALL = 6175 };
    static constexpr const char* kImportCaption = "環境設定情報のインポート";
    static constexpr const char* kExportCaption = "環境設定情報のエクスポート";
    static constexpr const char* kResetCaption = "環境設定情報のリセット";
    static constexpr const char* kFilter = "環境設定情報ファイル (*.ini)|*.ini|すべてのファイル|*||";
    static constexpr const char* kImportQuestion =
        "指定ファイルから読み込んだ内容を設定します。現在の設定内容は変更されます。\nよろしいですか?";
    static constexpr const char* kResetQuestion = "すべての設定を初期状態へリセットします。\nよろしいですか?";

    CoptOtherPage() : CoptPageBase(EoptPage::Other, &CoptDataMgr::m_other) {}

    // The page has no control bound to its path: nothing to show or read.
    void ShowPageData() override {}
    void StorePageData() override {}
    void OnCommand(int id) override;

private:
    bool environment() const { return m_pInfo && m_pInfo->m_nScope == 0; }
    void exportSettings();
    void importSettings();
    void resetAll();
};
