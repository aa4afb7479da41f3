/*
 * Binds a display to its editor, that editor's document and a paint context, and sizes the three
 * working buffers together.
 */
#include "modules/edit/CeditNDisplay.h"

#include "modules/edit/IeditNEditor.h"

#include <cstddef>
#include <new>

int16_t CeditNDisplay::Init(IeditNEditor* editor, CeditNPaint* paint)
{
    if (!editor || !paint) return -1;
    m_editor = editor;
    m_doc = editor->GetDocument();
    m_paint = paint;
    if (!m_doc) return -1;
    return GrowBuffers(5000 - 10);
}

int16_t CeditNDisplay::GrowBuffers(int32_t length)
{
    if (length < 0) length = 0;
    if (m_capacity >= length + 10) return 0;
    try {
        m_text.resize(static_cast<size_t>(length) + 256);
        m_attrBuf.resize(static_cast<size_t>(length) + 256);
        m_dispBuf.resize(static_cast<size_t>(length) + 256);
    } catch (const std::bad_alloc&) {
        return -1000;
    }
    // Set only after all three resizes succeed; Init's request of 4990 gives 5246 elements per
    // buffer and 4991 here.
    m_capacity = length + 1;
    return 0;
}
