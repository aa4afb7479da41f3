// The file reader's insert: an entry goes into the list as stored, without passing the edit buffer.
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNSent.h"
#include "modules/data/CdataNSentList.h"
#include "modules/data/CdataNWio.h"

#include <array>

// Writes an entry's extra bytes through m_pWio first, then hands a copy of the header that points
// at them to the sentence list, together with both texts and their attributes.
int16_t CdataNBase::InsertStoredEntry(int32_t after, const DdataNHeaderEntry& header, const char* tag, const char* org,
                                      const uint16_t* orgAttrs, const int16_t* orgPhrases, const char* trn,
                                      const uint16_t* trnAttrs, const int16_t* trnPhrases, const uint8_t* extra,
                                      int32_t extraLength)
{
    if (!m_pSentList) return kNBadArg;
    int16_t r = FlushCurSent();
    if (r != kNOk) return r;
    DdataNHeaderEntry entry = header;
    // The caller's offset is not kept: it stays -1 unless bytes are written here.
    entry.nExtraOffset = -1;
    if (extraLength > 0 && extra && m_pWio) {
        const int32_t at = m_pWio->Write(-1, extraLength, extra);
        // A negative offset is itself the error code, and nothing has been inserted yet.
        if (at < 0) return static_cast<int16_t>(at);
        entry.nExtraOffset = at;
    }
    std::array<DdataNSideData, 3> sides;
    sides[0] = {org, orgAttrs, orgPhrases};
    sides[1] = {trn, trnAttrs, trnPhrases};
    sides[2] = {nullptr, nullptr, nullptr};
    return m_pSentList->InsertEntry(after, kNNumberLine, entry, tag, sides);
}
