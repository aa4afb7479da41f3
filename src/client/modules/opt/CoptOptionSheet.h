#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "modules/opt/IoptPage.h"
#include "modules/opt/IoptSheet.h"

class CdataAppParam;
class CdataDocParam;
class CoptDataMgr;

// The option sheet without its window: which pages it shows for the model's direction and scope,
// the steps around the modal loop (close and re-send the user dictionaries, commit the pages on
// OK, merge the dictionary list on Cancel), the Reset button, and the pages' requests (reset-all,
// import, export, style-name check, enable-reset, dictionary requests).
//
// The window (CoptOptionPropertySheet) derives from it and supplies the pages' windows, the modal
// loop and the style-name edit. GUI thread only.
class CoptOptionSheet : public IoptSheet {
public:
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;
    static constexpr size_t kMaxStyleNameBytes = 128;

    // caption: "翻訳設定" or "環境設定"; "(EJ)" or "(JE)" is added for direction 0 or 1 (2 none).
    // The active document window's parameters are taken from the settings object.
    CoptOptionSheet(const std::string& caption, int direction, CdataAppParam* app);
    ~CoptOptionSheet() override;
    CoptOptionSheet(const CoptOptionSheet&) = delete;
    CoptOptionSheet& operator=(const CoptOptionSheet&) = delete;

    // Must come before AddPages.
    void SetOptDataMgr(CoptDataMgr* model) { m_pOptDataMgr = model; }
    // 0 without a model; else adds the pages of the model's direction and scope, wires them to the
    // model, loads them and answers 1.
    int AddPages();
    // IDOK or IDCANCEL; the steps before and after the modal loop as the class comment says.
    int DoModal();
    // What closing the window keeps: the active page for the next sheet of the same direction and,
    // after OK in the translation scope, the edited style name.
    void OnDestroy(int activePage, int result);
    // The Reset button: the DEFAULTS of the active page's part reloaded and shown.
    void OnResetPage(int activePage);

    int OnOptRequest(int code, intptr_t argument) override;

    const std::string& GetCaption() const { return m_strCaption; }
    int GetDirection() const { return m_nDirection; }
    const std::vector<IoptPage*>& GetAddedPages() const { return m_added; }
    IoptPage* GetPage(EoptPage kind) const;
    bool IsTranslationScope() const;
    bool IsResetEnabled() const { return m_bResetEnabled; }
    // The page the sheet opens at (DoModal's choice).
    int GetFirstPage() const;
    // Tests: the remembered pages of both directions back to 0.
    static void ForgetPages();

    CdataAppParam* m_pAppParam;
    CdataDocParam* m_pDocParam;
    int m_nDictSelect = 0;
    bool m_bOpenDictPage = false;
    std::string m_strStyleName;
    bool m_bStyleFixed = false;

    static constexpr const char* kImportCaption = "設定情報のインポート";
    static constexpr const char* kExportCaption = "設定情報のエクスポート";
    static constexpr const char* kStyleCaption = "スタイル名が無効です。";

protected:
    // The page of a kind; here a page without window of its own.
    virtual std::unique_ptr<IoptPage> CreatePage(EoptPage kind);
    // Runs the modal loop starting at the page; IDOK or IDCANCEL. Without a window: IDCANCEL.
    virtual int RunModal(int firstPage);
    // The style-name edit of the translation sheet.
    virtual std::string GetStyleText() const { return m_strStyleName; }
    virtual void SetStyleText(const std::string&) {}
    // Focuses the edit with its whole text selected and the caret in view.
    virtual void SelectStyleText() {}
    virtual void EnableResetButton(bool) {}

private:
    void createPages();
    int checkStyle();
    int importSettings(const std::string* path);
    int exportSettings(const std::string* path);
    std::string resetStyleFile() const;
    void forEnvironmentPages(void (IoptPage::*operation)());

    std::string m_strCaption;
    int m_nDirection;
    bool m_bResetEnabled = false;
    std::array<std::unique_ptr<IoptPage>, 12> m_pages;
    std::vector<IoptPage*> m_added;
    CoptDataMgr* m_pOptDataMgr = nullptr;
};
