#pragma once

#include "modules/data/CdataNSentList.h"

#include <cstdint>
#include <memory>

// One step of the undo or redo history: copies of whole entries taken before a change, the line
// ranges they came from, the kind of the step and the caret to restore.
class CdataNUndo
{
public:
    CdataNUndo() = default;
    virtual ~CdataNUndo() = default;
    CdataNUndo(const CdataNUndo&) = delete;
    CdataNUndo& operator=(const CdataNUndo&) = delete;

    // Creates both copies; answers the first failure.
    int16_t Create();
    void Release();
    void SetCaret(int32_t index, int32_t position, uint16_t side, uint16_t numbering);
    void SetSecond(uint16_t kind, int32_t first, int32_t last);
    void SetFirst(uint16_t kind, int32_t first, int32_t last);

    uint16_t m_wSecondKind = 0;
    std::unique_ptr<CdataNSentList> m_pSecond;
    int32_t m_nSecondFirst = -1;
    int32_t m_nSecondLast = -1;
    uint16_t m_wKind = 0;
    std::unique_ptr<CdataNSentList> m_pFirst;
    int32_t m_nFirstFirst = -1;
    int32_t m_nFirstLast = -1;
    int32_t m_nCaretIndex = 0;
    int32_t m_nCaretPos = 0;
    uint16_t m_wCaretSide = 0;
    uint16_t m_wCaretNumbering = 0;
    // Undone and redone together with the step before it (a paste over a selection and its deletion).
    bool m_bJoinPrev = false;
};
