#pragma once

#include <functional>
#include <string>
#include <vector>

#include "modules/opt/CoptDictCreate.h"
#include "modules/opt/CoptStandInPage.h"

class IoptSharedDicts;

// The dictionary page "辞書": the dictionaries the engine uses in their order, the write
// dictionary, terminology marks and colours, the learning dictionary, and registering, creating,
// renaming, properties and file operations of dictionaries. Registrations and creations go through
// the sheet to the options model at once; the lists change only the working copy.
//
// The two report lists are reached as items: a row is its cells joined by tabs, and row i of a
// list stands for entry order[i] of that list's order. GUI thread only.
class CoptDictPage : public CoptPageBase<CoptDictData>, public IoptDictPage {
public:
    enum : int {
        IDC_USED_LIST = 6400,
        IDC_AVAIL_LIST,
        IDC_ADD,
        IDC_REMOVE,
        IDC_NEW,
        IDC_FILE,
        IDC_RENAME_AVAIL,
        IDC_COLOR_AVAIL,
        IDC_COLOR_AVAIL_LABEL,
        IDC_PROP_AVAIL,
        IDC_UP,
        IDC_DOWN,
        IDC_RENAME_USED,
        IDC_COLOR_USED,
        IDC_COLOR_USED_LABEL,
        IDC_WRITE,
        IDC_PROP_USED,
        IDC_YOUGO,
        IDC_OP_AVAIL,
        IDC_OP_USED,
        IDC_RESET,
        IDC_USE_LEARN,
        IDC_LEARN,
        IDC_NO_LEARN,
        IDC_LEARN_LABEL,
        IDC_LEARN_PATH,
        IDC_BROWSE,
    };
    static constexpr size_t kMaxInUse = 11;
    // Share images of the lists: a pen, a pen with a person, a struck-through pen, a question mark.
    enum ShareImage { kShareNone = -1, kShareOwner = 0, kShareWritable = 1, kShareDenied = 2, kShareMissing = 3 };

    static constexpr const char* kNotDictText = "指定されたファイルは、辞書ファイルではありません。";
    static constexpr const char* kAddFailedText = "辞書の追加に失敗しました。";
    static constexpr const char* kSharedWriteText = "共有辞書に書き込みができないため処理を中断します。";
    static constexpr const char* kLearnCaption = "学習辞書";
    static constexpr const char* kLearnEmpty = "学習辞書のファイル名を入力してください。";
    static constexpr const char* kLearnInvalid = "指定されたファイル名は無効です。\n正しいファイル名を指定してください。";
    static constexpr const char* kLearnTwin = "同じファイル名のユーザー辞書が存在します。\n別のファイル名を指定してください。";
    static constexpr const char* kLearnNoAccess = "指定されたファイルにアクセスできません。\n別のファイル名を指定してください。";
    static constexpr unsigned kDuplicateMessage = 40750;

    CoptDictPage() : CoptPageBase(EoptPage::Dict, &CoptDataMgr::m_dict) {}

    void Wire(CoptDataMgr& model) override;
    void SetDictSelect(int select) override { m_nDictSelect = select; }
    void MergePageData() override;
    // Null: the program's shared-file manager.
    void SetSharedDicts(IoptSharedDicts* shared) { m_pShared = shared; }

    void ResetPageData() override;
    void ShowPageData() override;
    void StorePageData() override;
    void OnInitDialog() override;
    bool OnKillActive() override;
    void OnCommand(int id) override;

    // OPTREQ_COLOR_CHANGED of a colour button: its id and colour (red in the low byte).
    int OnColorChanged(int buttonId, uint32_t colour);

    // The list window draws rows' share images: per row of a list, kShareNone or an image.
    const std::vector<int>& ShareImages(int listId) const { return listId == IDC_USED_LIST ? m_usedImages : m_availImages; }
    bool IsSharing() const;
    // Told after a list's rows were rewritten (the window refreshes its images).
    void SetListSink(std::function<void(int listId)> sink) { m_listSink = std::move(sink); }

    // The user and learning extensions of the page's direction.
    std::string UserExt() const;
    std::string LearnExt() const;
    // The property record of an entry, as the property sheet shows it.
    CoptDictPropData MakePropData(const CoptDictParam& entry);

    void OnAddDict();
    void OnRemoveDict();
    void OnUpDict(int step);
    void OnWriteDict();
    void OnYougoDict();
    void OnNewDict();
    void OnAddDictFile();
    void OnRenameDict(bool used);
    void OnDictProperties(bool used);
    void OnDictOperation(bool used);
    void OnBrowseLearnDict();
    void EnableLearnDictControls(bool enable);
    void UpdateUsedDictButtons();
    void UpdateAvailDictButtons();

private:
    std::vector<uint32_t>& order(bool used) { return used ? m_work.m_useOrder : m_work.m_availOrder; }
    int listId(bool used) const { return used ? IDC_USED_LIST : IDC_AVAIL_LIST; }
    CoptDictParam* entryAt(bool used, int row);
    CoptDictParam* selected(bool used, int* row = nullptr);
    int selection(bool used) const;
    void select(bool used, int row);
    void fillList(bool used);
    std::string rowText(bool used, const CoptDictParam& entry, int& image);
    int shareImage(const CoptDictParam& entry);
    bool isFileReadOnly(const CoptDictParam& entry) const;
    bool canRename(const CoptDictParam& entry);
    bool checkSharedWritable(const CoptDictParam& entry);
    // The entry index the model's new row has in the working copy, after adding it.
    int addRegistered(const CoptDictParam& answer);
    bool registerDict(bool used, const std::string& path, const std::string& name, int row);
    void removeDict(bool used, int row);
    void replaceDict(bool used, int row, const std::string& path, const std::string& name);
    IoptSharedDicts& shared() const;
    int direction() const { return m_pInfo ? m_pInfo->m_nDirection : 0; }
    const std::string& userFolder() const;

    CoptDataMgr* m_pModel = nullptr;
    IoptSharedDicts* m_pShared = nullptr;
    int m_nDictSelect = 0;
    std::vector<int> m_usedImages;
    std::vector<int> m_availImages;
    std::function<void(int)> m_listSink;
};
