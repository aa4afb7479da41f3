#pragma once

#include "modules/data/CdataNClip.h"

// The system clipboard over wx: the text travels as Unicode (other programs read it as UTF-8 text)
// and comes back as Shift-JIS; the flag word is the program's own format "JastivTolmeckClipFlag",
// two bytes in the machine's order.
class CeditNWxClipboard : public IdataNClipboard
{
public:
    bool Open() override;
    void Close() override;
    bool Empty() override;
    bool SetText(const std::string& text) override;
    bool SetFlag(uint16_t flag) override;
    bool HasText() override;
    bool GetText(std::string& text) override;
    bool GetFlag(uint16_t& flag) override;

private:
    // What is set between Open and Close goes to the clipboard at Close, text and flag together.
    bool m_pendingText = false, m_pendingFlag = false;
    std::string m_text;
    uint16_t m_flag = 0;
};
