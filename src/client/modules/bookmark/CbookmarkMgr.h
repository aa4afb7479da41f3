#pragma once

#include "modules/bookmark/CbookmarkMarkList.h"
#include "modules/data/CdataNServices.h"
#include "modules/bookmark/IbookmarkList.h"

#include <cstdint>

class IbookmarkPane;

// The main frame's bookmark manager, one per program: it owns the mark list that the edit controls
// read and forwards requests to the bookmark pane. Every forwarding call does nothing while there
// is no pane. The mark list is safe from any thread; the rest is for the GUI thread.
class CbookmarkMgr : public CdataNBookmarkLink, public IbookmarkList
{
public:
    int32_t CountMarks(int32_t first, int32_t last) override { return m_marks.CountMarks(first, last); }
    int32_t GetMarkCount() const { return m_marks.GetMarkCount(); }
    int32_t GetFirstMark() const { return m_marks.GetFirstMark(); }
    int32_t GetLastMark() override { return m_marks.GetLastMark(); }
    int32_t FindMark(int32_t sentence, int32_t forward) override { return m_marks.FindMark(sentence, forward); }

    // -1 asks for every entry.
    void RequestUpdate(int32_t sentence) override;
    void RequestUpdateRange(int32_t first, int32_t last);
    void RequestUpdateAll() override { RequestUpdateRange(-1, -1); }
    void UpdateCategoryList() override;
    void EnablePane(bool enable);
    void StopWorker();

    // The pane registers itself when its window is made and leaves when it goes.
    void SetPane(IbookmarkPane* pane) { m_pane = pane; }
    IbookmarkPane* GetPane() const { return m_pane; }
    CbookmarkMarkList& Marks() { return m_marks; }

private:
    CbookmarkMarkList m_marks;
    IbookmarkPane* m_pane = nullptr;
};
