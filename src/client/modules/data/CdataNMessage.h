#pragma once

#include <cstdint>

// Messages of the pair document model (numbered messages of the message library and the refusal
// signal, type 0x2000 with id 0) go through this one seam. The program binds it to its message
// object; without a sink messages are dropped.
class CdataNMessageSink
{
public:
    virtual ~CdataNMessageSink() = default;
    virtual void Display(uint16_t type, uint32_t id) = 0;
};

// Installs the sink (not owned) and answers the previous one; null removes it.
CdataNMessageSink* SetDataNMessageSink(CdataNMessageSink* sink);
void DataNDisplay(uint16_t type, uint32_t id);
