/*
 * Sets up and frees two sentence lists and notes the caret place and the kind and line range that
 * go with each list. Create has to succeed before the lists are used; the setters only store
 * values and check nothing.
 */
#include "modules/data/CdataNUndo.h"

#include "modules/data/CdataNDefs.h"

#include <new>

// Both lists are attempted even if one fails, and the first list's error takes precedence.
int16_t CdataNUndo::Create()
{
    m_pSecond.reset(new (std::nothrow) CdataNSentList);
    const int16_t second = m_pSecond ? m_pSecond->Create(1) : kNNoMemory;
    m_pFirst.reset(new (std::nothrow) CdataNSentList);
    const int16_t first = m_pFirst ? m_pFirst->Create(1) : kNNoMemory;
    return first != kNOk ? first : second;
}

void CdataNUndo::Release()
{
    m_pSecond.reset();
    m_pFirst.reset();
}

void CdataNUndo::SetCaret(int32_t index, int32_t position, uint16_t side, uint16_t numbering)
{
    m_nCaretIndex = index;
    m_nCaretPos = position;
    m_wCaretSide = side;
    m_wCaretNumbering = numbering;
}

void CdataNUndo::SetSecond(uint16_t kind, int32_t first, int32_t last)
{
    m_wSecondKind = kind;
    m_nSecondFirst = first;
    m_nSecondLast = last;
}

void CdataNUndo::SetFirst(uint16_t kind, int32_t first, int32_t last)
{
    m_wKind = kind;
    m_nFirstFirst = first;
    m_nFirstLast = last;
}
