/*
 * Holds one program-wide sink pointer and hands each message's type and id to it unchanged.
 */
#include "modules/data/CdataNMessage.h"

namespace {
CdataNMessageSink* g_pSink = nullptr;
}

CdataNMessageSink* SetDataNMessageSink(CdataNMessageSink* sink)
{
    CdataNMessageSink* previous = g_pSink;
    g_pSink = sink;
    return previous;
}

void DataNDisplay(uint16_t type, uint32_t id)
{
    if (g_pSink) g_pSink->Display(type, id);
}
