// Engine data of an entry in the work file, and the word colours it carries.
#include "modules/data/CdataNBase.h"

#include "modules/data/CdataNSent.h"
#include "modules/data/CdataNWio.h"
#include "modules/data/CeditNColor.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The decoding buffer: 26,641 bytes, of which 26,640 are offered to the decoder.
constexpr int32_t kDecodeBytes = 26640;
// A word record is seven 16-bit values. The colouring reads the first span number at byte 0, the
// original and translation span counts at 2 and 4, a skip value at 8 and a colour code at 10. A
// span is two 16-bit values, start and length in characters.
constexpr int32_t kWordRecordBytes = 14;
constexpr int32_t kSpanBytes = 4;
constexpr uint16_t kColourPlain = 1;
constexpr uint16_t kColourMemory = 7;

// Reads the 16-bit value at a byte offset of the decoded data; the caller has checked the bounds.
uint16_t WordAt(const std::vector<uint16_t>& decoded, int32_t byteOffset)
{
    // Offsets come from the decoded data and may be odd, so the value is copied bytewise instead
    // of being read through a misaligned pointer.
    uint16_t v = 0;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(decoded.data()) + byteOffset, sizeof v);
    return v;
}

// Replaces just the colour bits and keeps the other attribute bits; the colour must already fit
// inside the mask.
void SetColour(uint16_t& attr, uint16_t colour) { attr = static_cast<uint16_t>((attr & ~kNAttrColourMask) | colour); }

} // namespace

// The phrase lists are filled whether or not the entry has a record. Without a record or a work
// file the result is 0, with a zero length and an empty buffer.
int32_t CdataNBase::GetExtraData(int32_t index, uint16_t numbering, int32_t* length, uint8_t* buffer,
                                 int32_t capacity, int16_t* orgList, int16_t* trnList)
{
    if (orgList) GetPhraseList(index, kNSideOrg, numbering, orgList);
    if (trnList) GetPhraseList(index, kNSideTrn, numbering, trnList);
    const int32_t offset = GetExtraOffset(index, numbering);
    if (offset >= 0 && m_pWio) return m_pWio->Read(offset, length, buffer, capacity);
    if (length) *length = 0;
    if (buffer && capacity > 0) buffer[0] = 0;
    return 0;
}

int16_t CdataNBase::SetExtraData(int32_t index, uint16_t numbering, int32_t length, const uint8_t* data,
                                 int16_t keepOrgPhrases, const int16_t* trnPhrases, int16_t colourFlag)
{
    if (FlushCurSent() != kNOk) return kNBadArg;
    // A call that brings neither data nor phrases erases the entry's link to its record: both
    // phrase lists go and the offset becomes -1, which GetExtraData takes as no record.
    if (length <= 0 && data == nullptr && !keepOrgPhrases && trnPhrases == nullptr) {
        ClearPhrases(index, kNSideOrg, numbering, 0);
        ClearPhrases(index, kNSideTrn, numbering, 0);
        SetExtraOffset(index, -1, numbering, 0);
        return kNOk;
    }
    if (m_pWio) {
        // The work file is written first: when it fails (a full disk), the entry keeps its old record,
        // offset and phrases, and the caller hears of it. Nothing to write at all is no failure.
        const int32_t old = GetExtraOffset(index, numbering);
        const int32_t at = m_pWio->Write(old, length, data);
        if (at < 0 && at != kNBadArg) return static_cast<int16_t>(at);
        if (at >= 0 && at != old) SetExtraOffset(index, at, numbering, 0);
    }
    if (!keepOrgPhrases) ClearPhrases(index, kNSideOrg, numbering, 0);
    // Translation phrases are stored only while the original's phrases are kept; in the other
    // cases they are cleared, even if the caller passed a list.
    if (keepOrgPhrases && trnPhrases) SetTrnPhraseList(index, numbering, trnPhrases, 0);
    else ClearPhrases(index, kNSideTrn, numbering, 0);
    if (colourFlag == 1 && length > 0 && data) ColourWords(index, numbering, data, length, nullptr);
    return kNOk;
}

int16_t CdataNBase::PrepareSentForTrans(int32_t index, uint16_t numbering)
{
    const int16_t r = LoadCurSent(index, 0, kNSideOrg, numbering, 1);
    if (r != kNOk) return r;
    m_pCurSent->DissolveCollapsedPhrases();
    return m_pIo ? m_pIo->BuildTagPhrases(index, numbering) : kNOk;
}

void CdataNBase::ColourWords(int32_t index, uint16_t numbering, const uint8_t* data, int32_t length,
                             const int16_t* spanList)
{
    if (GetText(index, kNSideTrn, numbering) == nullptr || GetAttrs(index, kNSideTrn, numbering) == nullptr) return;
    if (LoadCurSentQuiet(index, 0, kNSideTrn, numbering, 0) != kNOk) return;
    if (data != nullptr && length > 0) ColourFromEngineData(data, length);
    else ColourWithoutEngineData(spanList);
}

void CdataNBase::ColourSpan(uint16_t side, int32_t start, int32_t length, uint16_t colour)
{
    const int32_t index = m_pCurSent->GetLoadedIndex();
    const uint16_t numbering = m_pCurSent->GetNumbering();
    // Both ends are clamped to the text, so a span reaching past it colours only the part that
    // exists, and one wholly outside leaves the loop empty.
    const int32_t from = std::max(CharToBytePos(index, side, start, numbering, -1), 0);
    const int32_t to = std::min(CharToBytePos(index, side, start + length, numbering, 1), m_pCurSent->GetTextLen(side));
    uint16_t* attrs = m_pCurSent->MutableAttrs(side);
    for (int32_t b = from; b < to; ++b) SetColour(attrs[b], colour);
}

void CdataNBase::ColourFromEngineData(const uint8_t* data, int32_t length)
{
    uint16_t* org = m_pCurSent->MutableAttrs(kNSideOrg);
    // The original side is reset before the decoder is looked up, so it ends up plain even when
    // decoding is impossible.
    for (int32_t b = 0; b < m_pCurSent->GetTextLen(kNSideOrg); ++b) SetColour(org[b], kColourPlain);
    CdataNEngineDecoder* decoder = m_services.pDecoder;
    if (decoder == nullptr) return;
    std::vector<uint16_t> decoded(kDecodeBytes / 2 + 1, 0);
    const int32_t r = IsEJ() ? decoder->DecodeEJ(data, length, decoded.data(), kDecodeBytes)
                             : decoder->DecodeJE(data, length, decoded.data(), kDecodeBytes);
    if (r < 0) return;
    // Every offset read from the decoded data is checked against its end, so that damaged engine
    // data can never make the colouring read outside the buffer.
    const int32_t end = r > 0 ? std::min(r, kDecodeBytes) : kDecodeBytes;
    // The header takes four 16-bit values, 8 bytes: word count at 0, and the byte offsets of the
    // record and span tables at 4 and 6.
    if (end < 8) return;
    const int32_t words = decoded[0];
    const int32_t records = decoded[2];
    const int32_t spans = decoded[3];
    const bool ej = IsEJ() != 0;
    for (int32_t i = 0; i < words; ++i) {
        // With records at 8, word 2 starts at 8 + 2 * 14 = 36 and needs an end of at least 50.
        const int32_t rec = records + i * kWordRecordBytes;
        if (rec + kWordRecordBytes > end) break;
        const int32_t first = WordAt(decoded, rec);
        const int32_t nOrg = WordAt(decoded, rec + 2);
        const int32_t nTrn = WordAt(decoded, rec + 4);
        const auto skip = static_cast<int16_t>(WordAt(decoded, rec + 8));
        const uint16_t code = WordAt(decoded, rec + 10);
        if ((ej && skip > 0) || (code & 0x8000)) continue;
        const auto colour = static_cast<uint16_t>(m_pColor->GetColorIndex(static_cast<int16_t>(code)) & kNAttrColourMask);
        // A word's spans lie together, original ones first. With first 5, nOrg 2 and nTrn 1, spans
        // 5 and 6 colour the original and span 7 the translation.
        for (int32_t k = 0; k < nOrg + nTrn; ++k) {
            const int32_t at = spans + (first + k) * kSpanBytes;
            if (at + kSpanBytes > end) break;
            ColourSpan(k < nOrg ? kNSideOrg : kNSideTrn, WordAt(decoded, at), WordAt(decoded, at + 2), colour);
        }
    }
}

void CdataNBase::ColourWithoutEngineData(const int16_t* spanList)
{
    const uint16_t origin = m_pCurSent->GetFlags() & kNFlagOriginMask;
    // Origins 0x200 to 0x700 start in the memory colour; the span list then turns parts back to
    // plain, but only for origins 0x300 to 0x600.
    const uint16_t colour = (origin >= 0x200 && origin <= 0x700) ? kColourMemory : kColourPlain;
    uint16_t* attrs = m_pCurSent->MutableAttrs(kNSideTrn);
    const int32_t len = m_pCurSent->GetTextLen(kNSideTrn);
    for (int32_t b = 0; b < len; ++b) SetColour(attrs[b], colour);
    const bool partial = origin == 0x400 || origin == 0x500 || origin == 0x600;
    if (spanList == nullptr || !(partial || origin == 0x300)) return;
    // The list holds a count, then three values per item, of which the second and third are the
    // first and last attribute positions, both inclusive. An item with 4 and 7 makes four
    // positions plain.
    for (int i = 0; i < spanList[0]; ++i) {
        const int16_t* item = spanList + 1 + 3 * i;
        for (int32_t b = std::max<int32_t>(item[1], 0); b <= item[2] && b < len; ++b) SetColour(attrs[b], kColourPlain);
    }
}
