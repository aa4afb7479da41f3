/*
 * Drives the translation states on one thread by passing commands around between fakes. A test
 * calls TrsFrame::Route, the factory runs the command against TrsEdit, and whatever the states
 * post waits in the TrsApp queue until Drain or Advance routes it back to the frame. A frame must
 * be listed in TrsApp::frames before draining, since a message that matches no listed frame is
 * dropped. The fakes keep their state in public fields, which tests set beforehand and inspect
 * afterwards.
 */
#pragma once

// A translation run without windows: a real pair document behind a small edit control, view and
// frame, the program's command queue on a clock the test moves, and an application link with a
// memory and settings the test sets. Posted commands reach the frame's translation factory as the
// window program routes them; the frame's engine timer posts its id to the view when it expires.

#include "modules/app/CappMessages.h"
#include "modules/cmd/CcmdTrs.h"
#include "modules/cmd/CcmdTrsState.h"
#include "modules/data/CdataNBase.h"
#include "modules/docparam/CdataDocParam.h"
#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessManage.h"
#include "notifex/CmsgApi.h"

#include "../data/PairDocFixture.h"

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

// TrsFrame holds a TrsEdit by value and TrsEdit points back to its frame, so the two members that
// need the full frame type are defined after it.
class TrsFrame;

// Selection, caret and marks are plain fields that do not affect each other: moving the caret
// leaves the selection as the test set it.
class TrsEdit : public CcmdEditLink {
public:
    TrsEdit(CdataNBase& doc, TrsFrame* frame) : m_doc(doc), m_frame(frame) {}

    CcmdFrameLink* GetFrame() override;
    CdataNBase* GetDoc() override { return &m_doc; }
    uint16_t GetNumbering() const override { return 1; }
    void GetSelection(int32_t& first, int32_t& last, uint32_t& flags) override
    {
        first = selFirst;
        last = selLast;
        flags = selFlags;
    }
    void GetCaret(int32_t& sentence, int32_t& offset, uint16_t& side) override
    {
        sentence = caretSent;
        offset = caretPos;
        side = caretSide;
    }
    void SetCaret(int32_t sentence, int32_t offset, uint16_t side) override
    {
        caretSent = sentence;
        caretPos = offset;
        caretSide = side;
    }
    int32_t GetLastSentence() override { return m_doc.GetSentCount(); }
    // Routing a command does not update this; a test sets lastCommand itself before it routes the
    // command, as it does for kRunAll.
    unsigned GetLastCommandId() const override { return lastCommand; }
    void SelectRange(int32_t, int32_t) override {}
    void RedrawRange(int32_t, int32_t) override {}
    void ClearMarks() override {}
    void ClearTempMark() override { tempMark = 0; }
    void SetTempMark(int32_t sentence) override { tempMark = sentence; }
    void SetTrsCurSent(int32_t sentence) override { trsCurSent = sentence; }
    bool ScrollToSent(int32_t) override { return true; }
    void RepaintSent(int32_t) override {}
    void ScrollToCaret() override {}
    // A flag and not a depth: after two begins a single end already clears it.
    void BeginWaitCursor() override { waitCursor = 1; }
    void EndWaitCursor() override { waitCursor = 0; }
    void RefreshPanes() override {}
    void RefreshDisplayState() override {}
    bool IsOrgEnglish() const override { return orgEnglish; }
    // Runs the command at once, inside the caller, unlike PostCommand, which leaves it in the
    // queue for a later round.
    void SendCommand(unsigned id, DcmdParam* param) override;

    int32_t selFirst = 0, selLast = 0;
    uint32_t selFlags = 0;
    int32_t caretSent = 1, caretPos = 0;
    uint16_t caretSide = 0;
    unsigned lastCommand = 0;
    int32_t tempMark = 0, trsCurSent = 0;
    int waitCursor = 0;
    bool orgEnglish = false;

private:
    CdataNBase& m_doc;
    TrsFrame* m_frame;
};

class TrsView : public CcmdViewLink {
public:
    explicit TrsView(TrsEdit& edit) : m_edit(edit) {}
    DtrsRunInfo& GetTrsRunRecord() override { return record; }
    // Print preview is modelled as a view without an edit control, so commands must cope with null
    // here.
    CcmdEditLink* GetCurrentEdit() override { return printPreview ? nullptr : &m_edit; }
    // The object's own address serves as the window handle. It differs from the frame's address,
    // so the queue can tell the two targets apart.
    const void* GetWindow() const override { return this; }

    DtrsRunInfo record;
    bool printPreview = false;

private:
    TrsEdit& m_edit;
};

class TrsFrame : public CcmdFrameLink {
public:
    // The edit control only stores the frame pointer here, as the frame is still being built. The
    // edit member is declared before view and factory, which both refer to it.
    TrsFrame(int direction, CdataNBase& doc) : edit(doc, this), view(edit), docParam(direction), m_direction(direction) {}

    CcmdViewLink* GetActiveView() override { return &view; }
    CengineAccessBase* GetEngineAccess() override { return engine; }
    int GetTranKind() const override { return m_direction; }
    CcmdTrsStateHolder& GetTrsStateHolder() override { return holder; }
    void SetEngineTimerId(unsigned id) override { timerId = id; }
    unsigned GetEngineTimerId() const override { return timerId; }
    void ShowProgress(const std::string& text, int32_t position, int32_t range, bool, int) override
    {
        // Position 1 of 3 is kept as the text followed by " 1/3"; the last two arguments are not
        // recorded.
        progress.push_back(text + " " + std::to_string(position) + "/" + std::to_string(range));
    }
    void AnimateIcon(int on) override { icon = on; }
    const void* GetWindow() const override { return this; }
    CdataDocParam* GetDocParam() override { return &docParam; }

    // Routes a command as the frame, its view and its edit control do: to the translation factory.
    void Route(unsigned id, DcmdParam* param = nullptr) { factory.Execute(static_cast<int>(id), param); }
    // Gives "none" until the holder has a state; tests compare the class name to see when a run
    // has ended.
    std::string StateName() const { return holder.Get() ? holder.Get()->GetRuntimeClassName() : "none"; }

    TrsEdit edit;
    TrsView view;
    CdataDocParam docParam;
    CcmdTrsStateHolder holder;
    CcmdTrsFactory factory{&edit};
    CengineAccessBase* engine = nullptr;
    unsigned timerId = 0;
    int icon = 0;
    std::vector<std::string> progress;

private:
    int m_direction;
};

inline CcmdFrameLink* TrsEdit::GetFrame() { return m_frame; }
inline void TrsEdit::SendCommand(unsigned id, DcmdParam* param) { m_frame->Route(id, param); }

// The memory as the test sets it: texts it knows, with their match kind.
class TrsMemory : public CcmdTrmLink {
public:
    int TMSrch2(CengineAccessBase*, const char* source, char* translation, int size, int, int16_t*, int16_t* trnPhrases) override
    {
        // Recorded before the lookup, so texts that are not found are listed too.
        searched.push_back(source);
        auto it = hits.find(source);
        if (it == hits.end())
            return -1;
        // A translation longer than the buffer is cut to size - 1 bytes and still terminated.
        std::snprintf(translation, static_cast<size_t>(size), "%s", it->second.first.c_str());
        // Kept for TMGetTranType, which callers ask after the search. A miss leaves the kind of
        // the previous hit, so it is meaningful only after a return of 0.
        m_kind = it->second.second;
        // Every hit reports the same four values whatever its text, so the caller's array needs
        // room for at least four.
        trnPhrases[0] = 1;
        trnPhrases[1] = 1;
        trnPhrases[2] = 0;
        trnPhrases[3] = 1;
        return 0;
    }
    int TMGetTranType() override { return m_kind; }
    void TMStop() override { ++stops; }

    std::map<std::string, std::pair<std::string, int>> hits;
    std::vector<std::string> searched;
    int stops = 0;

private:
    int m_kind = 0;
};

class TrsApp : public CcmdAppLink {
public:
    using Clock = std::chrono::steady_clock;

    // The queue reads the clock through this function at each use, so changing now moves its time.
    // The captured pointer ties the queue to this object's address.
    TrsApp() : queue([this] { return now; }) { Install(this); }
    ~TrsApp() override { Install(nullptr); }

    CcmdFrameLink* GetActiveChildFrame() override { return active; }
    CmsgApi* GetMsgApi() override { return &msg; }
    void PostCommand(const void* window, unsigned id) override { queue.Post(window, id); }
    void SetTimer(const void* window, unsigned id, std::chrono::milliseconds interval) override
    {
        // Keeps each interval asked for, even after the timer is killed or replaced.
        timers.push_back(interval);
        queue.SetTimer(window, id, interval, true);
    }
    void KillTimer(const void* window, unsigned id) override { queue.KillTimer(window, id); }
    const void* GetMainWindow() override { return this; }
    void ActivateFrame(CcmdFrameLink* frame) override { active = frame; }
    CengineAccessManage* GetEngineManage() override { return manage; }
    CcmdTrmLink* GetTrmAccess() override { return memoryReady ? &memory : nullptr; }
    bool IsTrmWindowBusy() override { return memoryBusy; }
    int CountTranslatingDocs(int direction) override
    {
        int count = 0;
        // A frame counts when its direction matches and its factory answers 1 to Query(0); with
        // two frames of direction 1 and one of them answering 1, the result is 1.
        for (TrsFrame* f : frames)
            count += f->GetTranKind() == direction && f->factory.Query(0) == 1;
        return count;
    }
    bool IsShiftDown() override { return shift; }
    int GetEngineTimeOut() override { return timeOut; }
    int GetMultiTranMax() override { return multiTranMax; }

    // Delivers what is posted and what expired until nothing is left (or the limit of rounds).
    void Drain(int rounds = 1000)
    {
        // Each round takes the messages waiting now; what their handlers post is picked up in the
        // next round. The limit ends a test in which commands keep posting each other.
        for (int i = 0; i < rounds; ++i) {
            auto posted = queue.Drain();
            if (posted.empty())
                return;
            for (const auto& p : posted)
                deliver(p);
        }
    }
    void Advance(std::chrono::milliseconds by)
    {
        // The clock moves in one jump before draining, so timers that fall due within the step are
        // delivered by this same call.
        now += by;
        Drain();
    }

    // Starts at the clock's epoch and stands still until a test moves it. A run with a real engine
    // worker sets it to the real time first.
    Clock::time_point now{};
    CappCommandQueue queue;
    CmsgApi msg;
    TrsMemory memory;
    // Not owned: a frame must be taken out of the list before it is destroyed, because Drain and
    // CountTranslatingDocs follow these pointers.
    std::vector<TrsFrame*> frames;
    CcmdFrameLink* active = nullptr;
    CengineAccessManage* manage = nullptr;
    std::vector<std::chrono::milliseconds> timers;
    bool memoryReady = true;
    bool memoryBusy = false;
    bool shift = false;
    int timeOut = 60000;
    int multiTranMax = -1;

private:
    void deliver(const CappMessage::Posted& p)
    {
        for (TrsFrame* f : frames) {
            // A message for either the frame or its view belongs to this frame, and both end in
            // the same Route.
            if (p.target != f->GetWindow() && p.target != f->view.GetWindow())
                continue;
            if (p.timer) {
                // The frame's engine timer: killed, and its id posted to the active view.
                queue.KillTimer(f->GetWindow(), p.id);
                // The expired timer thus comes back as an ordinary command and reaches Route one
                // round later, behind the messages of the current round.
                queue.Post(f->view.GetWindow(), p.id);
            } else {
                f->Route(p.id);
            }
        }
    }
};
