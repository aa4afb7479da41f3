#pragma once

#include <any>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Registered messages: a window that registers a name gets the same number as every other window
// that registers it, for the life of the process. Numbers start where the system's registered
// messages start, so they never meet a command id.
namespace CappMessage {
constexpr const char* kBroadcastCloseAllUserDict = "QZ_BROADCAST_CLOSE_ALL_USER_DICT";
constexpr const char* kBroadcastCloseAllUserTmdb = "QZ_BROADCAST_CLOSE_ALL_USER_TMDB";
constexpr const char* kBroadcastTranSetupChanged = "QZ_BROADCAST_TRAN_SETUP_CHANGED";
constexpr const char* kEditChangeEquiv = "WM_EDIT_CHANGE_EQUIV_NOTIFY";
constexpr const char* kEditChangeParts = "WM_EDIT_CHANGE_PARTS_NOTIFY";
constexpr const char* kOptChangeTdic = "WM_OPT_CHANGE_TDIC_NOTIFY";
constexpr const char* kOptRegistTdic = "WM_OPT_REGIST_TDIC_NOTIFY";
constexpr const char* kTmemSearch = "WM_TMEM_SEARCH_NOTIFY";
constexpr const char* kYougoChangeLiveUpdateMode = "WM_YOUGO_CHANGE_LIVE_UPDATE_MODE_NOTYFY";
constexpr const char* kYougoHighlight = "WM_YOUGO_HIGHLIGHT_NOTIFY";
constexpr const char* kYougoReplace = "WM_YOUGO_REPLACE_NOTIFY";
constexpr const char* kYougoUpdateDisp = "WM_YOUGO_UPDATE_DISP_NOTIFY";
constexpr const char* kYougoExtract = "WM_YOUGO_EXTRACT_NOTIFY";
constexpr const char* kScriptEnd = "WM_SCRIPT_END_NOTIFY";
constexpr const char* kWorkAssistSwitchPane = "WM_WORK_ASSIST_SWITCH_PANE_NOTIFY";
constexpr const char* kChangeIconTimer = "WM_CHANGE_ICON_TIMER_NOTIFY";
constexpr const char* kUpdateDefwordList = "WM_UPDATE_DEFWORD_LIST_NOTIFY";
constexpr const char* kDefwordEditUpdateComboboxes = "WM_DEFWORDEDITDLG_UPDATE_COMBOBOXES_NOTIFY";
constexpr const char* kBookmarkPaneUpdateList = "WM_BOOKMARK_PANE_UPDATE_LIST_NOTIFY";
constexpr const char* kChangeStyleCategory = "WM_CHANGE_STYLE_CATEGORY";
constexpr const char* kFindReplace = "commdlg_FindReplace";

constexpr unsigned kFirstRegistered = 0xC000;

// The number of a name; thread-safe. An empty name answers 0.
unsigned Register(std::string_view name);
// The name of a registered number, or empty.
std::string NameOf(unsigned number);

// Commands and notices between the program's own windows and threads: a target (an opaque
// window token of this process), a command id and a typed payload.
struct Posted {
    const void* target = nullptr;
    unsigned id = 0;
    std::any payload;
    bool timer = false;  // the expiry of a timer with this id
};
}  // namespace CappMessage

// One queue for the posted commands and the timers of the program. Any thread may post; the GUI
// thread drains (wx after each wake-up, tests by hand). Timers run on the clock given, so tests
// can move time. Nothing crosses a process: a target is only ever a window of this one.
class CappCommandQueue {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit CappCommandQueue(Clock clock = [] { return std::chrono::steady_clock::now(); });

    void Post(const void* target, unsigned id, std::any payload = {});
    // A repeating timer (once: a single expiry); setting an existing timer again restarts it.
    void SetTimer(const void* target, unsigned id, std::chrono::milliseconds interval, bool once = false);
    void KillTimer(const void* target, unsigned id);
    // A window that goes: its posts and timers go with it.
    void RemoveTarget(const void* target);

    // The posts in their order, then the timers that expired by now (each once per drain).
    std::vector<CappMessage::Posted> Drain();
    // When the next timer expires, if any runs.
    std::optional<std::chrono::steady_clock::time_point> NextDue() const;
    // Called (on the posting thread) after each post, so the owner can schedule a drain.
    void SetWakeup(std::function<void()> wakeup);

private:
    struct Timer {
        const void* target;
        unsigned id;
        std::chrono::milliseconds interval;
        std::chrono::steady_clock::time_point due;
        bool once;
    };

    Clock m_clock;
    mutable std::mutex m_mutex;
    std::vector<CappMessage::Posted> m_posts;
    std::vector<Timer> m_timers;
    std::function<void()> m_wakeup;
};
