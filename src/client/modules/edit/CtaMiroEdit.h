#pragma once

#include "modules/bookmark/IbookmarkList.h"
#include "modules/edit/CeditNBookmarkCategories.h"
#include "modules/edit/CeditNEditBase.h"
#include "modules/edit/CeditNEditIo.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CbookmarkEditDocument;
class CdataAppParam;
class IbookmarkDocument;
class CtaMiroEditFile;

// The parameter block of a command: twelve 32-bit words; handlers fill only the words they name.
struct DeditNCmdParam
{
    std::array<int32_t, 12> words{};
    bool operator==(const DeditNCmdParam&) const = default;
};

// The six command factories of a document window, as the edit control reaches them.
enum class EeditNFactory { kEdit, kFind, kTrs, kAttr, kTrm, kTdic };

// One command factory: Execute makes a short-lived command for one call; Query answers a state
// (id 0 on the translation factory: non-zero while a run holds the frame).
class IeditNCmdFactory
{
public:
    virtual ~IeditNCmdFactory() = default;
    virtual int32_t Execute(int32_t id, const DeditNCmdParam* param) = 0;
    virtual int32_t Query(int32_t /*id*/) { return 0; }
};

// A factory that does nothing but remember what it was asked, until the command objects are there.
class CeditNRecordingFactory : public IeditNCmdFactory
{
public:
    struct Call
    {
        int32_t id = 0;
        bool hasParam = false;
        DeditNCmdParam param;
    };
    int32_t Execute(int32_t id, const DeditNCmdParam* param) override;
    int32_t Query(int32_t id) override { return id == 0 ? busy : 0; }
    std::vector<Call> calls;
    int32_t busy = 0;
};

class CtaMiroEdit;

// What the edit control asks of its view, its frame and the main frame. Tests fake it; the frames
// issue's view implements it. Every answer defaults to "nothing there".
class IeditNViewLink
{
public:
    virtual ~IeditNViewLink() = default;
    // A translation run holds the view (its run record's flags are non-zero).
    virtual bool IsTranslating() { return false; }
    // The main frame is handling a translation-memory search result.
    virtual bool IsTmResultBusy() { return false; }
    virtual void GetRunRange(int32_t& first, int32_t& last) { first = last = 0; }
    // The frame's document parameters.
    virtual bool UsesLearnDic() { return false; }
    virtual bool LearnDicReadOnly() { return true; }
    virtual bool HasYougoDict() { return false; }
    virtual std::string GetEditionName() { return {}; }
    virtual bool MouseOverOption() { return false; }
    // Shows a context menu of the given resource id at a client point with the items disabled and
    // removed; answers the command chosen, 0 for none.
    virtual int32_t TrackMenu(int32_t /*menuId*/, const std::set<int32_t>& /*disabled*/,
                              const std::set<int32_t>& /*removed*/, int32_t /*x*/, int32_t /*y*/)
    {
        return 0;
    }
    // Makes the control the view's current edit control.
    virtual void Activate() {}
    virtual void RefreshBookmarkPane() {}
    // The program's bookmark list (the next and previous jumps, the limit); null when there is none.
    virtual IbookmarkList* GetBookmarks() { return nullptr; }
    // The bookmark pane reads the document's categories again (names, colours, the current one).
    virtual void RefreshBookmarkCategories() {}
    virtual void HidePanes(bool /*hide*/) {}
    virtual void SetStatusText(const std::string& /*text*/) {}
    // The pair display laid its columns out again: the column title bar follows.
    virtual void UpdateColumnBar() {}
};

// The edit control of a translation view: a pair editor that passes each command id to one of its
// six command factories, keeps input away from the document while a translation runs, offers the
// context menus and handles bookmarks. direction 0 is English to Japanese. GUI thread only.
class CtaMiroEdit : public CeditNEditBase
{
public:
    using FactoryMaker = std::function<std::unique_ptr<IeditNCmdFactory>(EeditNFactory, CtaMiroEdit&)>;

    // Keys beyond the editor's own codes.
    enum { kKeyEscape = 100, kKeyApps = 101 };

    // makeFactory fills the command slots; a slot it leaves empty (every slot without one) gets a
    // stand-in that only records its calls.
    CtaMiroEdit(int16_t direction, IeditNViewLink* view, FactoryMaker makeFactory = {});
    ~CtaMiroEdit() override;

    // The factory of a command id (per the command table), and whether the control itself handles
    // it (align mode); false for an id not in the table.
    static bool FactoryOf(int32_t id, EeditNFactory& factory, bool& own);
    // Every command id of the table.
    static std::vector<int32_t> CommandIds();
    IeditNCmdFactory* GetFactory(EeditNFactory which) const { return m_factories[static_cast<int>(which)].get(); }

    // A command from a menu, toolbar, key or the view: false when the id is not in the table.
    bool OnCommand(int32_t id);
    bool IsTrsBusy();
    void Activate();
    void SetCaretTo(int32_t sentence, int32_t offset, int16_t side);
    void InitTrsState() { Exec(EeditNFactory::kTrs, 36109); }
    void DeleteTrsState() { Exec(EeditNFactory::kTrs, 36110); }
    void OnTrsStop() { Exec(EeditNFactory::kTrs, 36022); }
    bool HasYougoDict() { return m_view && m_view->HasYougoDict(); }
    void UpdatePaneTitle() override
    {
        if (m_view)
            m_view->UpdateColumnBar();
    }
    void ShowTermWords(int32_t flag) override;
    bool IsTermDisplayOn() override;
    // The application's settings (taken from the application when the control is made; null: none).
    void SetSettings(CdataAppParam* settings) { m_settings = settings; }
    CdataAppParam* GetSettings() const { return m_settings; }
    // The settings' "MouseOver" option (the view's answer without settings).
    bool IsMouseOverOn();
    int32_t GetBookmarkCmdIndex(int32_t command) override;
    void SetBookmarkRange(int32_t first, int32_t last, bool add) override;
    void SetBookmarkAtSel(bool add) override;
    void JumpToBookmark(int16_t direction);
    int32_t GetLastBookmark() override;
    void RequestBookmarkUpdate(int32_t sent) override;
    // Runs the bookmark category dialog; on OK repaints and has the bookmark pane refresh its
    // entries and categories. False when there was no dialog or it was cancelled.
    bool EditBookmarkCategories();
    // Empties the menu and lists the document's categories with the ids 36250 + index.
    void FillBookmarkCategoryMenu(IeditNMenu& menu);
    // Makes a category the current one (what 36250 + index chooses); false for none there.
    bool SelectBookmarkCategory(int32_t index);
    void SetBookmarkDialogs(IeditNBookmarkDialogs* dialogs) { m_bookmarkDialogs = dialogs; }
    // What the bookmark pane reads and marks through this control; null while it has no document.
    IbookmarkDocument* GetBookmarkDocument();
    // Appends the display texts of sentences first.. up to the end of a paragraph; the buffer grows
    // until the text fits. 0, or -1 for side 2.
    int16_t GetParagraphText(int16_t side, int32_t& first, int32_t last, std::string& buffer);
    // Opens the context menu for a hit area; answers the command chosen (0 none).
    int32_t ShowContextMenu(int32_t x, int32_t y, int32_t sentence, int32_t offset, int16_t area);

    // The same operation under the names the translation document uses.
    void EditOneSide(int16_t kind);
    void UpdateCaretDisplay();
    void RefreshYougoMarks() { RefreshYougoDisp(); }

    // Window messages, refused while a translation runs. True when the message was used.
    bool OnKeyDownMsg(int32_t code);
    bool OnCharMsg(char32_t ch);
    bool OnCharByteMsg(uint8_t byte);
    void OnLButtonDownMsg(int32_t x, int32_t y);
    void OnLButtonUpMsg(int32_t x, int32_t y);
    void OnLButtonDblClkMsg(int32_t x, int32_t y);
    void OnMouseMoveMsg(int32_t x, int32_t y, bool leftDown);
    void OnRButtonDownMsg(int32_t x, int32_t y);
    void OnRButtonUpMsg(int32_t x, int32_t y);
    void OnVScrollMsg(int32_t code, int32_t thumb);
    void OnHScrollMsg();
    void OnSetCursorMsg();
    void SetComposing(bool on) { m_composing = on; }
    bool IsComposing() const { return m_composing; }

    // The pair document file and the import and export entry points.
    CtaMiroEditFile& File();
    CtaMiroEditIo& Io();
    int32_t GetLastTrsCommand() const { return m_lastTrsCommand; }

private:
    int32_t Exec(EeditNFactory f, int32_t id, const DeditNCmdParam* param = nullptr);
    void Refuse();
    // A left click on a marked word correspondence; true when the click ends there.
    bool CorrespondenceClick(int32_t x, int32_t y, bool wasActive);
    bool AlignCommand(int32_t id);

    std::array<std::unique_ptr<IeditNCmdFactory>, 6> m_factories;
    int32_t m_lastTrsCommand = -1;
    int32_t m_listParamA = -1, m_listParamB = -1;
    int32_t m_learn = 1;
    bool m_composing = false;
    int16_t m_direction = 1;
    IeditNViewLink* m_view = nullptr;
    CdataAppParam* m_settings = nullptr;
    IeditNBookmarkDialogs* m_bookmarkDialogs = nullptr;
    IeditNViewLink m_noView;
    // The command layer's view of this control, for the edit commands of a control that no frame
    // routes (the control made without a factory maker).
    std::unique_ptr<CtaMiroEditFile> m_file;
    std::unique_ptr<CtaMiroEditIo> m_io;
    std::unique_ptr<CbookmarkEditDocument> m_bookmarkDocument;
};
