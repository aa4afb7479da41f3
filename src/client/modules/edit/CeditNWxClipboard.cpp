/*
 * Passes text and a flag word through the wx clipboard, converting between Shift-JIS and Unicode.
 * For writing, call Open, SetText, optionally SetFlag, then Close, which hands everything over.
 * GetText and GetFlag read directly and need the clipboard open.
 */
#include "modules/edit/CeditNWxClipboard.h"

#include "codepage/CodePage.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <cstring>

namespace {
const wxDataFormat& FlagFormat()
{
    // Created on first use, then shared by writing and reading.
    static const wxDataFormat format(CdataNClip::kFormatName);
    return format;
}
}  // namespace

bool CeditNWxClipboard::Open()
{
    m_pendingText = m_pendingFlag = false;
    return wxTheClipboard->Open();
}

void CeditNWxClipboard::Close()
{
    if (m_pendingText) {
        auto* all = new wxDataObjectComposite;
        std::u16string wide;
        codepage::ToUTF16(codepage::kShiftJIS, m_text, wide);
        std::string utf8;
        codepage::FromUTF16(codepage::kUTF8, wide, utf8);
        all->Add(new wxTextDataObject(wxString::FromUTF8(utf8.data(), utf8.size())), true);
        if (m_pendingFlag) {
            auto* flag = new wxCustomDataObject(FlagFormat());
            flag->SetData(sizeof m_flag, &m_flag);
            all->Add(flag);
        }
        // One composite goes over in a single call, because a second SetData would replace the
        // first. The clipboard takes ownership, so nothing is deleted here.
        wxTheClipboard->SetData(all);
    }
    m_pendingText = m_pendingFlag = false;
    wxTheClipboard->Close();
}

bool CeditNWxClipboard::Empty()
{
    wxTheClipboard->Clear();
    return true;
}

bool CeditNWxClipboard::SetText(const std::string& text)
{
    m_text = text;
    m_pendingText = true;
    return true;
}

bool CeditNWxClipboard::SetFlag(uint16_t flag)
{
    // Close writes the flag only along with text, so a flag without text is refused.
    if (!m_pendingText) return false;
    m_flag = flag;
    m_pendingFlag = true;
    return true;
}

bool CeditNWxClipboard::HasText()
{
    // Opens and closes the clipboard itself, so call it outside an Open and Close pair.
    if (!wxTheClipboard->Open()) return false;
    const bool has = wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT);
    wxTheClipboard->Close();
    return has;
}

bool CeditNWxClipboard::GetText(std::string& text)
{
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data)) return false;
    const wxString whole = data.GetText();
    const wxScopedCharBuffer utf8 = whole.ToUTF8();
    std::u16string wide;
    codepage::ToUTF16(codepage::kUTF8, std::string(utf8.data(), utf8.length()), wide);
    return codepage::FromUTF16(codepage::kShiftJIS, wide, text);
}

bool CeditNWxClipboard::GetFlag(uint16_t& flag)
{
    if (!wxTheClipboard->IsSupported(FlagFormat())) return false;
    wxCustomDataObject data(FlagFormat());
    // The size is checked before two bytes are copied out; longer data is accepted and its rest
    // ignored.
    if (!wxTheClipboard->GetData(data) || data.GetSize() < sizeof flag) return false;
    std::memcpy(&flag, data.GetData(), sizeof flag);
    return true;
}
