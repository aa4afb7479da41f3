#pragma once

#include <vector>

class CengineAccessParam;
struct DengineWordEntry;
struct DengineYougoEntry;

// The equivalents pane as the word commands fill it: the equivalent and part-of-speech lists of the
// word taken last, and the terminology of the current sentence. The pane's window implements it; the
// commands reach it through the application's link.
class CcmdEquivPaneLink {
public:
    virtual ~CcmdEquivPaneLink() = default;
    virtual bool IsPaneVisible() const = 0;
    // Shows the pane when it is hidden and brings the terminology tab forward.
    virtual void ShowYougoTab() = 0;
    virtual void SetEquivList(const std::vector<DengineWordEntry>& list, int canLearn, int allList, int allListSwitch,
                              int learned) = 0;
    virtual void SetPartsList(const std::vector<DengineWordEntry>& list, int canLearn, int learned) = 0;
    virtual void ClearLists() = 0;
    // Fills the terminology tab from the results of the two terminology requests.
    virtual void SetYougoList(const CengineAccessParam& result, const CengineAccessParam& search, bool show) = 0;
    virtual void RefreshYougoList() = 0;
    // The selected terminology entry; false when none is selected.
    virtual bool GetYougoSelection(DengineYougoEntry& entry) const = 0;
};
