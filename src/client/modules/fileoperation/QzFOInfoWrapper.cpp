/*
 * Builds the request record of the file-operation library from UTF-8 texts. The record holds bare
 * pointers, while this object owns the UTF-16 strings and the pair table behind them, so it must
 * stay alive and unchanged while the request runs.
 */
#include "modules/fileoperation/QzFOInfoWrapper.h"

QzFOInfoWrapper::QzFOInfoWrapper()
{
    m_info.operation = kQzFOCopy;
}

std::u16string QzFOInfoWrapper::ToUtf16(const std::string& text)
{
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        char32_t code = 0xFFFD;
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one.
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            ++i;  // a broken byte becomes one replacement character
        } else {
            // The mask keeps the lead's payload bits, 0x0F for three bytes: E3 81 82 gives 3, then
            // 0xC1, then 0x3042.
            code = length == 1 ? lead : lead & (0x7F >> length);
            bool valid = true;
            for (size_t k = 1; k < length; ++k) {
                unsigned char next = static_cast<unsigned char>(text[i + k]);
                valid = valid && (next & 0xC0) == 0x80;
                code = (code << 6) | (next & 0x3F);
            }
            if (!valid || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                code = 0xFFFD;
            // After a bad continuation byte only the lead is skipped, so the following bytes are
            // read afresh.
            i += valid ? length : 1;
        }
        // Above 0xFFFF a surrogate pair is needed: 0x1F600 becomes D83D DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}

void QzFOInfoWrapper::AddPair(const std::string& source, int sourceMode, const std::string& destination, int destinationMode)
{
    m_entries.push_back({ToUtf16(source), sourceMode, ToUtf16(destination), destinationMode});
    // The texts' storage may have moved: the table is made again from the whole array.
    m_table.clear();
    for (const _SRC_DST_PAIR_INFO& entry : m_entries)
        m_table.push_back({entry.source.c_str(), entry.sourceMode, entry.destination.c_str(), entry.destinationMode});
    m_info.pairs = m_table.data();
    m_info.count = static_cast<int32_t>(m_table.size());
}

void QzFOInfoWrapper::SetProgressTexts(const std::string& title, const std::string& text)
{
    m_strTitle = ToUtf16(title);
    m_strText = ToUtf16(text);
    m_info.progressTitle = m_strTitle.c_str();
    m_info.progressText = m_strText.c_str();
}
