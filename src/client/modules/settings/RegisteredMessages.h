#pragma once

#include <string>
#include <string_view>

// Registered messages: a window that registers a name gets the same number as every other window
// that registers it, for the life of the process. Numbers start where the system's registered
// messages start, so they never meet a command id.
namespace RegisteredMessage {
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

}  // namespace RegisteredMessage
