#pragma once

#include "modules/cmd/CeditNCmdAdapter.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNClip.h"
#include "modules/data/CdataNServices.h"
#include "modules/edit/CeditNRecordSurface.h"
#include "modules/edit/CtaMiroEdit.h"
#include "modules/edit/IeditNWindow.h"

#include "TestFolder.h"

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <vector>

// A window without a window: fixed owner size, a recording surface, and switches for keys and capture.
class CtestWindow : public IeditNWindow
{
public:
    IeditNSurface* GetSurface() override { return &surface; }
    void GetOwnerClientSize(int32_t& w, int32_t& h) override
    {
        w = ownerWidth;
        h = ownerHeight;
    }
    int32_t GetScrollBarWidth() override { return 16; }
    // Moves are only logged, so they don't change what GetOwnerClientSize reports.
    void Move(int32_t x, int32_t y, int32_t w, int32_t h, bool) override { moves.push_back({x, y, w, h}); }
    bool IsShiftDown() override { return shift; }
    bool IsControlDown() override { return control; }
    int32_t GetWheelLines() override { return wheelLines; }
    void CaptureMouse() override { capture = true; }
    void ReleaseMouse() override { capture = false; }
    bool HasCapture() override { return capture; }
    // The interval is dropped and the ids form a set, so starting a running timer again leaves one
    // entry and a single StopTimer ends it.
    void StartTimer(int32_t id, int32_t) override { timers.insert(id); }
    void StopTimer(int32_t id) override { timers.erase(id); }
    void SetCursor(DeditNCursor c) override { cursor = c; }
    void PostYougoUpdate() override { ++yougoPosts; }
    void SetDocModified(bool m) override { modified = m; }

    struct Rect
    {
        int32_t x, y, w, h;
        bool operator==(const Rect&) const = default;
    };
    CeditNRecordSurface surface;
    // Less the 16 of the scroll bar, 1016 leaves the pane its width of 1000.
    int32_t ownerWidth = 1016, ownerHeight = 700;
    bool shift = false, control = false, capture = false, modified = false;
    int32_t wheelLines = 3;
    std::set<int32_t> timers;
    std::vector<Rect> moves;
    DeditNCursor cursor = DeditNCursor::kArrow;
    int yougoPosts = 0;
};

// The view of a test: switches for a translation run and a menu answer.
class CtestView : public IeditNViewLink
{
public:
    bool IsTranslating() override { return translating; }
    // Menu ids pile up over the calls, while the two sets keep only those of the last menu. Set
    // answer before the control opens a menu, or 0 comes back.
    int32_t TrackMenu(int32_t menuId, const std::set<int32_t>& dis, const std::set<int32_t>& rem, int32_t, int32_t) override
    {
        menus.push_back(menuId);
        disabled = dis;
        removed = rem;
        return answer;
    }
    void HidePanes(bool) override { ++hides; }
    void RefreshBookmarkPane() override { ++bookmarkRefreshes; }
    IbookmarkList* GetBookmarks() override { return bookmarks; }
    std::string GetEditionName() override { return edition; }
    bool MouseOverOption() override { return mouseOver; }
    bool HasYougoDict() override { return yougoDict; }
    void SetStatusText(const std::string& text) override { status = text; }
    bool translating = false, mouseOver = false, yougoDict = false;
    std::string status;
    int32_t answer = 0;
    std::vector<int32_t> menus;
    std::set<int32_t> disabled, removed;
    int hides = 0, bookmarkRefreshes = 0;
    IbookmarkList* bookmarks = nullptr;
    std::string edition;
};

// An edit control over its own document (the real importer unless services say otherwise), laid
// out in a 1000 x 677 pane: 8 x 16 character cells, rows of the pair display start at y 4.
struct EditorRig
{
    // A negative direction is derived from ej: 0 for ej, 1 otherwise. A given direction is passed
    // on as it is, while ej alone still picks 0x0500 or 0x0400 for Create.
    explicit EditorRig(bool ej = false, DdataNServices services = {}, int16_t direction = -1)
        : edit(direction < 0 ? (ej ? 0 : 1) : direction, &view, OwnEditCommands())
    {
        // Gives each rig in the process its own number, 9001 for the first.
        static std::atomic<int> s_counter{0};
        status = edit.Create(&window, ej ? 0x0500 : 0x0400, nullptr, 4, folder.c_str(), folder.c_str(), 9000 + ++s_counter,
                             std::move(services));
        doc = edit.GetDocument();
        // The document may be null here; Fill and Side use doc unchecked, so a test must know that
        // it exists before calling them.
        if (doc && doc->GetClip()) doc->GetClip()->SetClipboard(&board);
        edit.ResizeToParent(1);
    }
    // Replaces the document's entries by these pairs.
    void Fill(const std::vector<std::pair<std::string, std::string>>& pairs)
    {
        while (doc->GetLineCount() > 0) doc->DeleteSent(1, 0);
        // Entries count from 1 but the insert position from 0, so passing the current count
        // appends: the first pair goes in at 0 and becomes entry 1.
        for (const auto& p : pairs)
            doc->InsertSent(doc->GetLineCount(), p.first.c_str(), p.second.c_str(), MakeEntryHeader(0, 0, 0, 0, 0, -1),
                            nullptr, 0, 1);
        // Drops the deletes and inserts above, so an undo in a test can't step back into the
        // filling.
        doc->ClearUndoHistory();
        edit.GetPairDisplay()->RecalcLayout(0);
        edit.GetPairDisplay()->SetTopRow(1, 1);
        edit.SetCaretPos(1, 0, 0, int16_t{0}, int16_t{1}, int16_t{0});
    }
    std::string Org(int32_t s) { return Side(s, 0); }
    std::string Trn(int32_t s) { return Side(s, 1); }
    std::string Side(int32_t s, uint16_t side)
    {
        const char* t = doc->GetText(s, side, 1);
        // The marker keeps a missing text apart from an empty one.
        return t ? t : "<null>";
    }
    CtaMiroEdit::FactoryMaker maker;
    TestFolder workFolder{"editor"};
    const std::filesystem::path folder = workFolder.Path();
    CtestWindow window;
    CtestView view;
    CdataNMemClipboard board;
    // Declared after the view, window, clipboard and folder it works with, so it is built after
    // them and destroyed before them.
    CtaMiroEdit edit;
    CdataNBase* doc = nullptr;
    int16_t status = 0;
};
