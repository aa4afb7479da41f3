#include "modules/data/CdataNSentList.h"

#include "modules/data/CdataNDefs.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr std::array<int16_t, CdataNSentList::kColumns> kUnitSizes = {1, 1, 2, 2, 1, 2, 2, 1, 2, 2};

bool IsPhraseColumn(int c) { return c == 3 || c == 6 || c == 9; }

int32_t TextRecordLength(const char* text) { return static_cast<int32_t>(std::strlen(text)) + 1; }

} // namespace

int32_t PhraseRecordLength(const int16_t* record)
{
    if (record == nullptr) return 1;
    return 1 + std::clamp<int32_t>(record[0], 0, kNMaxPhrases) * kNPhraseValues;
}

int16_t PhraseMix(const int16_t* record)
{
    const int32_t n = (PhraseRecordLength(record) - 1) / kNPhraseValues;
    bool plain = false;
    bool gap = false;
    for (int32_t i = 0; i < n; ++i) ((record[1 + i * kNPhraseValues] & kNPhraseFamilyMask) == 0 ? plain : gap) = true;
    return static_cast<int16_t>((plain ? 1 : 0) | (gap ? 2 : 0));
}

int CdataNSentList::TextColumn(uint16_t side) { return 1 + 3 * SideSlot(side); }

int16_t CdataNSentList::Create(uint16_t mode)
{
    Destroy();
    m_wMode = mode;
    m_pHeader.reset(new (std::nothrow) CdataNHeader);
    if (!m_pHeader) return kNNoMemory;
    int16_t r = m_pHeader->Init(100);
    for (int c = 0; c < kColumns && r == kNOk; ++c) {
        m_columns[c].reset(new (std::nothrow) CdataNElement);
        if (!m_columns[c]) {
            r = kNNoMemory;
            break;
        }
        const int32_t recordStep = mode ? 100 : 10;
        const int32_t unitStep = (mode && !IsPhraseColumn(c)) ? 32000 : 1024;
        r = m_columns[c]->Init(kUnitSizes[c], recordStep, unitStep);
    }
    if (r != kNOk) Destroy();
    return r;
}

void CdataNSentList::Destroy()
{
    m_pHeader.reset();
    for (auto& c : m_columns) c.reset();
}

int16_t CdataNSentList::Clear(int16_t releaseMode)
{
    int16_t r = m_pHeader ? m_pHeader->Clear(releaseMode) : kNBadArg;
    for (auto& c : m_columns) {
        if (r != kNOk) break;
        r = c ? c->Clear(releaseMode) : kNBadArg;
    }
    if (r != kNOk) return Create(m_wMode);
    return kNOk;
}

int32_t CdataNSentList::LineOf(int32_t index, uint16_t numbering)
{
    return m_pHeader ? m_pHeader->FindIndex(index, numbering) : 0;
}

int32_t CdataNSentList::FindLine(int32_t index, uint16_t numbering) { return LineOf(index, numbering); }

int16_t CdataNSentList::InsertEntry(int32_t index, uint16_t numbering, const DdataNHeaderEntry& header,
                                    const char* tag, const std::array<DdataNSideData, 3>& sides)
{
    if (!m_pHeader) return kNBadArg;
    const int32_t after = std::clamp(LineOf(index, numbering), 0, m_pHeader->GetCount());
    int16_t r = m_pHeader->Insert(after, header);
    if (r != kNOk) return r;
    int inserted = 0;
    std::vector<uint16_t> zeros;
    auto insertColumn = [&](int c, const void* data, int32_t length) {
        if (r == kNOk) {
            r = m_columns[c]->Insert(after, data, length);
            if (r == kNOk) ++inserted;
        }
    };
    static const char kEmpty[1] = {0};
    static const int16_t kNoPhrases[1] = {0};
    for (int s = 0; s < 3; ++s) {
        const int base = 1 + 3 * s;
        const char* text = sides[s].pText ? sides[s].pText : kEmpty;
        const int32_t len = TextRecordLength(text);
        insertColumn(base, text, len);
        const uint16_t* attrs = sides[s].pAttrs;
        if (attrs == nullptr || text[0] == '\0') {
            zeros.assign(static_cast<size_t>(len), 0);
            attrs = zeros.data();
        }
        insertColumn(base + 1, attrs, len);
        std::array<int16_t, kNPhraseRecordValues> phrases{};
        const int32_t plen = PhraseRecordLength(sides[s].pPhrases ? sides[s].pPhrases : kNoPhrases);
        if (sides[s].pPhrases) std::copy(sides[s].pPhrases, sides[s].pPhrases + plen, phrases.begin());
        phrases[0] = static_cast<int16_t>((plen - 1) / kNPhraseValues);
        insertColumn(base + 2, phrases.data(), plen);
    }
    const char* t = tag ? tag : kEmpty;
    insertColumn(kTag, t, TextRecordLength(t));
    if (r != kNOk) {
        // Undo the partial insert so that the list stays as it was.
        for (int c = 1; c <= inserted && c < kColumns; ++c) m_columns[c]->Delete(after + 1);
        m_pHeader->Delete(after + 1);
    }
    return r;
}

int16_t CdataNSentList::ReserveEntries(int32_t entries, int32_t orgBytes, int32_t trnBytes, int32_t tagBytes)
{
    if (!m_pHeader) return kNBadArg;
    if (entries < 0 || orgBytes < 0 || trnBytes < 0 || tagBytes < 0) return kNBadArg;
    if (entries > INT32_MAX / 4 || orgBytes > INT32_MAX / 4 || trnBytes > INT32_MAX / 4 || tagBytes > INT32_MAX / 4) {
        return kNBadArg;
    }
    int16_t r = m_pHeader->ReserveMore(entries);
    const std::array<int32_t, 3> bytes = {orgBytes, trnBytes, 0};
    for (int s = 0; s < 3 && r == kNOk; ++s) {
        const int base = 1 + 3 * s;
        const int32_t units = bytes[static_cast<size_t>(s)] + entries;
        r = m_columns[base]->ReserveMore(entries, units);
        if (r == kNOk) r = m_columns[base + 1]->ReserveMore(entries, units);
        if (r == kNOk) r = m_columns[base + 2]->ReserveMore(entries, entries);
    }
    if (r == kNOk) r = m_columns[kTag]->ReserveMore(entries, tagBytes + entries);
    return r;
}

int16_t CdataNSentList::InsertEntries(int32_t index, uint16_t numbering, const DnewEntry* entries, int32_t count)
{
    if (!m_pHeader || count < 0 || (count > 0 && entries == nullptr)) return kNBadArg;
    if (count == 0) return kNOk;
    const int32_t after = std::clamp(LineOf(index, numbering), 0, m_pHeader->GetCount());
    static const char kEmpty[1] = {0};
    static const int16_t kNoPhrases[1] = {0};
    const auto n = static_cast<size_t>(count);
    std::vector<DdataNHeaderEntry> headers(n);
    std::vector<const void*> sources(n);
    std::vector<int32_t> lengths(n);
    // Attribute words for texts that come without them: zero, as many as the longest such text.
    std::vector<uint16_t> zeros;
    // Phrase records as a single insert stores them: the count clamped and the values after it.
    std::vector<int16_t> phrases;
    int16_t r = kNOk;
    int inserted = 0;
    auto insertColumn = [&](int c) {
        if (r == kNOk) {
            r = m_columns[c]->InsertMany(after, count, sources.data(), lengths.data());
            if (r == kNOk) ++inserted;
        }
    };
    for (size_t i = 0; i < n; ++i) headers[i] = entries[i].header;
    r = m_pHeader->InsertMany(after, headers.data(), count);
    if (r != kNOk) return r;
    for (int s = 0; s < 3 && r == kNOk; ++s) {
        const int base = 1 + 3 * s;
        size_t longest = 0;
        for (size_t i = 0; i < n; ++i) {
            const char* text = entries[i].sides[s].pText ? entries[i].sides[s].pText : kEmpty;
            sources[i] = text;
            lengths[i] = TextRecordLength(text);
            if (entries[i].sides[s].pAttrs == nullptr || text[0] == '\0') longest = std::max(longest, static_cast<size_t>(lengths[i]));
        }
        insertColumn(base);
        zeros.assign(longest, 0);
        for (size_t i = 0; i < n; ++i) {
            const char* text = entries[i].sides[s].pText ? entries[i].sides[s].pText : kEmpty;
            const uint16_t* attrs = entries[i].sides[s].pAttrs;
            sources[i] = (attrs == nullptr || text[0] == '\0') ? zeros.data() : attrs;
        }
        insertColumn(base + 1);
        phrases.clear();
        std::vector<size_t> starts(n);
        for (size_t i = 0; i < n; ++i) {
            const int16_t* rec = entries[i].sides[s].pPhrases ? entries[i].sides[s].pPhrases : kNoPhrases;
            const int32_t plen = PhraseRecordLength(rec);
            starts[i] = phrases.size();
            phrases.push_back(static_cast<int16_t>((plen - 1) / kNPhraseValues));
            phrases.insert(phrases.end(), rec + 1, rec + plen);
            lengths[i] = plen;
        }
        for (size_t i = 0; i < n; ++i) sources[i] = phrases.data() + starts[i];
        insertColumn(base + 2);
    }
    for (size_t i = 0; i < n; ++i) {
        const char* t = entries[i].pTag ? entries[i].pTag : kEmpty;
        sources[i] = t;
        lengths[i] = TextRecordLength(t);
    }
    insertColumn(kTag);
    if (r != kNOk) UndoInsert(after, count, inserted);
    return r;
}

int16_t CdataNSentList::InsertMadeEntries(int32_t index, uint16_t numbering, int32_t count,
                                          const DdataNHeaderEntry* headers, const std::string_view* tags,
                                          const int32_t* const* textLengths, const SideMaker& make,
                                          const bool* trnIsOrg)
{
    if (!m_pHeader || count < 0 || (count > 0 && (headers == nullptr || tags == nullptr || textLengths == nullptr)))
        return kNBadArg;
    if (count == 0) return kNOk;
    const int32_t after = std::clamp(LineOf(index, numbering), 0, m_pHeader->GetCount());
    const auto n = static_cast<size_t>(count);
    std::vector<int32_t> lengths(n);
    int16_t r = m_pHeader->InsertMany(after, headers, count);
    if (r != kNOk) return r;
    int inserted = 0;
    // Every record of the third side and of the phrase columns is one zero unit.
    auto insertEmpty = [&](int c) {
        if (r == kNOk) {
            r = m_columns[c]->InsertEmpty(after, count);
            if (r == kNOk) ++inserted;
        }
    };
    for (int s = 0; s < 3 && r == kNOk; ++s) {
        const int base = 1 + 3 * s;
        if (s < 2) {
            // Text and words are made together, straight into their two columns. The room asked
            // for is the texts as they stand; a text that normalising lengthens past the room
            // left closes the records made so far, and more room is asked for the rest.
            CdataNElement& textColumn = *m_columns[base];
            CdataNElement& wordColumn = *m_columns[base + 1];
            const int32_t* in = textLengths[s];
            size_t i = 0;
            while (i < n) {
                int64_t units = in[i];
                for (size_t j = i; j < n; ++j) units += in[j] + 1;
                if (units > INT32_MAX / 2) {
                    r = kNNoMemory;
                    break;
                }
                void* text = nullptr;
                void* words = nullptr;
                int32_t textRoom = 0;
                int32_t wordRoom = 0;
                const auto rest = static_cast<int32_t>(n - i);
                r = textColumn.BeginInsert(after + static_cast<int32_t>(i), rest, static_cast<int32_t>(units), text,
                                           &textRoom);
                if (r == kNOk) {
                    r = wordColumn.BeginInsert(after + static_cast<int32_t>(i), rest, static_cast<int32_t>(units),
                                               words, &wordRoom);
                }
                if (r != kNOk) break;
                auto* t = static_cast<uint8_t*>(text);
                auto* w = static_cast<uint16_t*>(words);
                const int64_t room = std::min(textRoom, wordRoom);
                int64_t used = 0;
                size_t j = i;
                while (j < n && used + 2 * int64_t{in[j]} + 1 <= room) {
                    // An empty text stays empty; its word is zero, as for a text given without words.
                    int32_t len = 0;
                    if (s == 1 && trnIsOrg && trnIsOrg[j]) {
                        // The original's record is complete: its side was made before this one.
                        const int32_t line = after + static_cast<int32_t>(j) + 1;
                        len = m_columns[1]->GetLength(line) - 1;
                        std::memcpy(t, m_columns[1]->GetBytes(line), static_cast<size_t>(len) + 1);
                        std::memcpy(w, m_columns[2]->GetWords(line), (static_cast<size_t>(len) + 1) * sizeof(uint16_t));
                    } else if (in[j] != 0) {
                        len = make(static_cast<int32_t>(j), s, t, w);
                    }
                    if (len == 0) {
                        t[0] = 0;
                        w[0] = 0;
                    }
                    lengths[j] = len + 1;
                    t += len + 1;
                    w += len + 1;
                    used += len + 1;
                    ++j;
                }
                const auto made = static_cast<int32_t>(j - i);
                textColumn.EndInsert(after + static_cast<int32_t>(i), made, lengths.data() + i);
                wordColumn.EndInsert(after + static_cast<int32_t>(i), made, lengths.data() + i);
                i = j;
            }
            if (r != kNOk) {
                // The records of this side made before the failure go; earlier columns go below.
                for (size_t k = 0; k < i; ++k) {
                    textColumn.Delete(after + 1);
                    wordColumn.Delete(after + 1);
                }
                break;
            }
            inserted += 2;
        } else {
            insertEmpty(base);
            insertEmpty(base + 1);
        }
        insertEmpty(base + 2);
    }
    if (r == kNOk) {
        // The tags, each with its NUL, written in place.
        int64_t units = 0;
        for (size_t i = 0; i < n; ++i) units += static_cast<int64_t>(tags[i].size()) + 1;
        void* where = nullptr;
        r = units > INT32_MAX / 2 ? kNNoMemory
                                  : m_columns[kTag]->BeginInsert(after, count, static_cast<int32_t>(units), where);
        if (r == kNOk) {
            auto* at = static_cast<char*>(where);
            for (size_t i = 0; i < n; ++i) {
                const size_t len = tags[i].size();
                if (len > 0) std::memcpy(at, tags[i].data(), len);
                at[len] = 0;
                at += len + 1;
                lengths[i] = static_cast<int32_t>(len) + 1;
            }
            m_columns[kTag]->EndInsert(after, count, lengths.data());
        }
    }
    if (r != kNOk) UndoInsert(after, count, inserted);
    return r;
}

// Takes back count entries inserted after line after: the header's and those of the first inserted
// columns, so that a failed bulk insert leaves the list as it was.
void CdataNSentList::UndoInsert(int32_t after, int32_t count, int inserted)
{
    for (int c = 1; c <= inserted && c < kColumns; ++c) {
        for (int32_t k = 0; k < count; ++k) m_columns[c]->Delete(after + 1);
    }
    for (int32_t k = 0; k < count; ++k) m_pHeader->Delete(after + 1);
}

int16_t CdataNSentList::DeleteEntry(int32_t index, uint16_t numbering)
{
    if (!m_pHeader) return kNBadArg;
    const int32_t line = LineOf(index, numbering);
    if (line < 1 || line > m_pHeader->GetCount()) return kNBadArg;
    for (auto& c : m_columns) c->Delete(line);
    return m_pHeader->Delete(line);
}

int16_t CdataNSentList::SetText(int32_t index, uint16_t numbering, uint16_t side, const char* text)
{
    if (text == nullptr || !m_pHeader) return kNBadArg;
    return m_columns[TextColumn(side)]->Replace(LineOf(index, numbering), text, TextRecordLength(text));
}

int16_t CdataNSentList::SetTag(int32_t index, uint16_t numbering, const char* text)
{
    if (text == nullptr || !m_pHeader) return kNBadArg;
    return m_columns[kTag]->Replace(LineOf(index, numbering), text, TextRecordLength(text));
}

int16_t CdataNSentList::SetAttrs(int32_t index, uint16_t numbering, uint16_t side, const uint16_t* words)
{
    if (words == nullptr || !m_pHeader) return kNBadArg;
    const int32_t line = LineOf(index, numbering);
    const int32_t len = m_columns[TextColumn(side)]->GetLength(line);
    return m_columns[AttrColumn(side)]->Replace(line, words, len);
}

int16_t CdataNSentList::SetPhrases(int32_t index, uint16_t numbering, uint16_t side, const int16_t* record)
{
    if (record == nullptr || !m_pHeader) return kNBadArg;
    std::array<int16_t, kNPhraseRecordValues> copy{};
    const int32_t len = PhraseRecordLength(record);
    std::copy(record, record + len, copy.begin());
    copy[0] = static_cast<int16_t>((len - 1) / kNPhraseValues);
    return m_columns[PhraseColumn(side)]->Replace(LineOf(index, numbering), copy.data(), len);
}

const char* CdataNSentList::GetText(int32_t line, uint16_t side) const
{
    return m_columns[TextColumn(side)] ? reinterpret_cast<const char*>(m_columns[TextColumn(side)]->GetBytes(line))
                                       : nullptr;
}

const uint16_t* CdataNSentList::GetAttrs(int32_t line, uint16_t side) const
{
    return m_columns[AttrColumn(side)] ? m_columns[AttrColumn(side)]->GetWords(line) : nullptr;
}

const int16_t* CdataNSentList::GetPhrases(int32_t line, uint16_t side) const
{
    const auto* col = m_columns[PhraseColumn(side)].get();
    return col ? reinterpret_cast<const int16_t*>(col->GetWords(line)) : nullptr;
}

const char* CdataNSentList::GetTag(int32_t line) const
{
    return m_columns[kTag] ? reinterpret_cast<const char*>(m_columns[kTag]->GetBytes(line)) : nullptr;
}
