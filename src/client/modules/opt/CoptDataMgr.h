#pragma once

#include <functional>
#include <string>
#include <vector>

#include "lumeport/DdataDocParamDictInfo.h"
#include "modules/opt/CoptDataParts.h"
#include "modules/opt/CoptDictParam.h"
#include "modules/opt/CoptWebData.h"

class CdataAppParam;
class CdataDocParam;
class CdataDocParamEJ;
class CdataDocParamJE;
class CdataEditView;
class CengineAccessBase;
class IoptSharedDicts;

// What the options model calls outside the settings: windows and document services of the window
// program. An empty function means the service is not there; the model then does what the comment
// says.
struct CoptDataMgrHooks {
    // Reloads the XML tag filter table from the path; false with the failure's text. Missing: true.
    std::function<bool(const std::string& path, std::string& message)> reloadTagFilter;
    // Every open translation document re-arms its backup from the settings' interval.
    std::function<void()> restartBackups;
    // The active view's edit control (null: no view, or a print preview).
    std::function<CdataEditView*()> activeEditView;
    // Points the dictionary pane at the active view and frame again (only when both exist).
    std::function<void(CdataDocParam& param)> attachDictPane;

    static CoptDataMgrHooks& Get();
};

// The model behind the option sheet, built each time the options open: two copies of every option
// part (DEFAULTS, empty until a reset loads them, and CURRENT, what the pages edit and OK saves),
// loaded from the settings object or from the active document window's translation parameters,
// and written back to them, to the registry, a settings file or a style file on OK.
//
// Scope 0 is the environment (fonts, colours, editor, bookmarks, web search, system, other),
// scope 1 the translation options of the active window's direction. The model owns neither the
// settings object nor the parameters. GUI thread only.
class CoptDataMgr {
public:
    // A request record of the dictionary operations: a list of pointers whose meaning each
    // operation states.
    using Request = std::vector<void*>;

    // app: the settings object (null: every operation does nothing).
    explicit CoptDataMgr(CdataAppParam* app);
    virtual ~CoptDataMgr() = default;
    CoptDataMgr(const CoptDataMgr&) = delete;
    CoptDataMgr& operator=(const CoptDataMgr&) = delete;

    // {name (std::string*), answer (std::vector<uint32_t>*)}: the user dictionary's two counts
    // into the answer and 0; -1 for a bad request or a dictionary that cannot be read.
    virtual int GetDictProperty(Request* request);
    // {row (CoptDictParam*)}: lets the active parameters check and list the dictionary; 0 and the
    // row takes the listed values; -1 bad request or no parameters; -2 refused. With sharing, a
    // dictionary on the network (outside the user folder) is downloaded and the row takes the local
    // copy's path; a failed download unlists it and answers the download's error.
    virtual int AddDict(Request* request, bool sharing);
    bool IsJE() const { return m_info.m_nDirection == 1; }
    bool IsEJ() const { return m_info.m_nDirection == 0; }
    // {row (CoptDictParam*), new name (std::string*)}: renames the dictionary; 0, -2 refused, -1 bad
    // request or a downloaded shared dictionary the user may not or cannot write now.
    virtual int RenameDict(Request* request);
    // LoadOptData without the scope record and without the bookmarks.
    virtual void ReloadOptData();
    // Reads "VERSION" (default empty) and "SETUPMODE" (default -1) of section APPENV.
    virtual void CheckExportFile(const std::string& file, std::string& version, int& mode);
    // Deletes the file, then writes the APPENV header (product name, scope). False when the header
    // could not be written.
    virtual bool ExportSettings(const std::string& file);
    // Environment scope: the settings object reads its environment sections from the file.
    virtual void LoadFromStore(const std::string& file);
    // Writes the options into the file (the registry when null or empty).
    virtual void SaveToStore(const char* file);
    // OK: stores the CURRENT parts into the settings or the parameters, saves them (style file or
    // registry), applies them to the active frame, re-arms the backups when the interval changed
    // and re-attaches the dictionary pane.
    virtual void SaveOptData(const char* styleFile);
    virtual void LoadOptData(int scope);

    // DEFAULTS loaders. A style file (null or empty: the program's defaults) where one is taken.
    virtual void ResetSystem();
    virtual void ResetWeb();
    virtual void ResetOther();
    virtual void ResetEditor();
    virtual void ResetWorkAssist();
    virtual void ResetFont();
    virtual void ResetFontEx();
    virtual void ResetColor();
    virtual void ResetSpell(const char* styleFile = nullptr);
    virtual void ResetDict(const char* styleFile = nullptr);
    virtual void ResetPartEJ(const char* styleFile = nullptr);
    virtual void ResetPartJE(const char* styleFile = nullptr);
    virtual void ResetModeJE(const char* styleFile = nullptr);
    virtual void ResetMode(const char* styleFile = nullptr);
    virtual void ResetBookmark();

    virtual void ApplyToFrame();

    // CURRENT parts into the settings object or the parameters.
    virtual void StoreSystem();
    virtual void StoreWeb();
    virtual void StoreOther() {}
    virtual void StoreEditor();
    virtual void StoreWorkAssist();
    virtual void StoreFont();
    virtual void StoreFontEx();
    virtual void StoreColor();
    virtual void StoreSpell();
    virtual void StoreDict();
    virtual void StorePartJE();
    virtual void StorePartEJ();
    virtual void StoreModeJE();
    virtual void StoreMode();
    virtual void StoreBookmark();

    // The settings object or the parameters into the CURRENT parts.
    virtual void LoadSystem();
    virtual void LoadWeb();
    virtual void LoadOther();
    virtual void LoadEditor();
    virtual void LoadWorkAssist();
    virtual void LoadFont();
    virtual void LoadFontEx();
    virtual void LoadColor();
    virtual void LoadSpell();
    virtual void LoadDict();
    virtual void LoadPartEJ();
    virtual void LoadPartJE();
    virtual void LoadModeJE();
    virtual void LoadMode();
    virtual void LoadBookmark();
    virtual void LoadInfo(int scope);

    // The two copies of a part.
    template <typename T>
    struct Pair {
        T defaults;
        T current;
    };
    Pair<CoptSystemData> m_system;
    Pair<CoptWebData> m_web;
    Pair<CoptOtherData> m_other;
    Pair<CoptEditorData> m_editor;
    Pair<CoptFontData> m_font;
    Pair<CoptFontDataEx> m_fontEx;
    Pair<CoptColorData> m_color;
    Pair<CoptSpellData> m_spell;
    Pair<CoptDictData> m_dict;
    Pair<CoptPartJEData> m_partJE;
    Pair<CoptPartData> m_partEJ;
    Pair<CoptModeJEData> m_modeJE;
    Pair<CoptModeData> m_mode;
    CoptInfoData m_info;
    Pair<CoptAssignTranSetupData> m_workAssist;
    Pair<CoptVerifyTranData> m_verifyTran;
    Pair<CoptBookmarkData> m_bookmark;

    CdataAppParam* GetAppParam() const { return m_pAppParam; }
    CdataDocParam* GetActiveParam() const { return m_pActiveParam; }
    // The active parameters' default user dictionary path (no extension), or empty.
    std::string GetUserDictPath() const;

    static constexpr const char* kTagFilterFailedText =
        "タグフィルタテーブルファイルのロードに失敗しましたので元の状態に戻します。\r\n\r\n%s";
    static constexpr unsigned kTagFilterFailedId = 514;
    static constexpr const char* kSharedDownloadFailedText = "ネットワーク上に生成した辞書の読み込みに失敗しました。\n\n%s";
    static constexpr const char* kSharedNotWritableText = "現在、共有辞書に書き込みができないため処理を中断します。";
    static constexpr int kSharedNotWritableCode = -7956;

    // The shared-file services the dictionary requests use (the program's manager unless set).
    void SetSharedDicts(IoptSharedDicts* shared) { m_pSharedDicts = shared; }

private:
    bool hasFrame() const { return m_pEJParam || m_pJEParam; }
    bool translationScope() const { return m_info.m_nScope == 1; }
    bool environmentScope() const { return m_info.m_nScope == 0; }
    CengineAccessBase* activeEngine() const;
    IoptSharedDicts& sharedDicts() const;
    int downloadShared(CoptDictParam& row);
    void fillDictFrom(CoptDictData& part, const CengineAccessDataDictList& available,
                      const CengineAccessDataDictList& inUse, const DdataDocParamDictInfo& learning);

    CdataAppParam* m_pAppParam;
    CdataDocParamEJ* m_pEJParam = nullptr;
    CdataDocParamJE* m_pJEParam = nullptr;
    CdataDocParam* m_pActiveParam = nullptr;
    IoptSharedDicts* m_pSharedDicts = nullptr;
};
