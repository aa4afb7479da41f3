// The library without a window (headless builds and the test variants): the pane functions do nothing.
#include "recallbase/RecallPane.h"

namespace recall {

bool ShowSettingsDialog(const std::vector<MemoryRow>&, int&) { return false; }
bool CreatePane(void*, PaneHooks) { return false; }
void DestroyPane() {}
bool HasPane() { return false; }
void SetPanePair(const std::string&, const std::string&) {}
void SetPaneStatus(const std::string&) {}
void SetPaneFont(const std::string&, int) {}
void RefreshPane() {}
void RefreshPaneLater() {}
int ExecPaneCommand(int) { return 0; }
int PaneTakesCommand(int) { return 0; }

}  // namespace recall
