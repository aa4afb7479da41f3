#include "modules/data/CdataNSentList.h"

#include "modules/data/CdataNDefs.h"
#include "modules/data/CdataNSent.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace {

constexpr std::array<int16_t, CdataNSentList::kColumns> kUnitSizes = {1, 1, 2, 2, 1, 2, 2, 1, 2, 2};

// Texts up to this long are remembered by a bulk insert for the next equal one.
constexpr size_t kShortText = 8;

bool IsPhraseColumn(int c) { return c == 3 || c == 6 || c == 9; }

int32_t TextRecordLength(const char* text) { return static_cast<int32_t>(std::strlen(text)) + 1; }

// The tag record of an entry: none for a tag that is the original's text.
int32_t TagRecordLength(const char* tag, const char* org) { return std::strcmp(tag, org) == 0 ? 0 : TextRecordLength(tag); }

// A side's text as the way in makes it, with its words, written to text and words; an empty text
// stays empty, with a zero word, as for a text given without words. Without words (null), the
// text alone, as made with derive set: its words are derived when they are read. normalised, when
// given, is told whether the text made differs from in.
int32_t MakeSide(std::string_view in, int16_t quote, int16_t derive, uint8_t* text, uint16_t* words,
                 bool* normalised = nullptr)
{
    if (normalised) *normalised = false;
    const auto n = static_cast<int32_t>(in.size());
    const int32_t len = in.empty() ? 0
                        : words    ? CdataNSent::DeriveSide(in.data(), n, quote, derive, text, words, normalised)
                                   : CdataNSent::MakeEnteringText(in.data(), n, quote, text, normalised);
    if (len == 0) {
        text[0] = 0;
        if (words) words[0] = 0;
    }
    return len;
}

// A text that goes in as it stands, with its NUL; answers its length.
int32_t CopyAsItStands(std::string_view in, uint8_t* text)
{
    if (!in.empty()) std::memcpy(text, in.data(), in.size());
    text[in.size()] = 0;
    return static_cast<int32_t>(in.size());
}

// The words an import stores for a text it made, len bytes (derive set): len + 1 words, or one zero
// word for an empty text, as MakeSide writes them.
void DeriveMadeWords(const uint8_t* text, int32_t len, uint16_t* words)
{
    if (len == 0) {
        words[0] = 0;
        return;
    }
    CdataNSent::DeriveEnteringAttrs(text, len, words);
}

// A side as made, len bytes with their NUL and a word each, copied to text and words (unless
// null). Most copies are of the line breaks between sentences: one character goes without a call.
void CopyMade(uint8_t* text, uint16_t* words, const uint8_t* fromText, const uint16_t* fromWords, int32_t len)
{
    if (len <= 1) {
        text[0] = fromText[0];
        if (words) words[0] = fromWords[0];
        if (len == 1) {
            text[1] = fromText[1];
            if (words) words[1] = fromWords[1];
        }
        return;
    }
    std::memcpy(text, fromText, static_cast<size_t>(len) + 1);
    if (words) std::memcpy(words, fromWords, (static_cast<size_t>(len) + 1) * sizeof(uint16_t));
}

// Takes back the records records inserted after line after.
void TakeBack(CdataNElement& column, int32_t after, int32_t records)
{
    for (int32_t k = 0; k < records; ++k) column.Delete(after + 1);
}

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
    ForgetDerived();
}

int16_t CdataNSentList::Clear(int16_t releaseMode)
{
    int16_t r = m_pHeader ? m_pHeader->Clear(releaseMode) : kNBadArg;
    for (auto& c : m_columns) {
        if (r != kNOk) break;
        r = c ? c->Clear(releaseMode) : kNBadArg;
    }
    ForgetDerived();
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
    insertColumn(kTag, t, TagRecordLength(t, sides[0].pText ? sides[0].pText : kEmpty));
    if (r != kNOk) {
        // Undo the partial insert so that the list stays as it was.
        for (int c = 1; c <= inserted && c < kColumns; ++c) m_columns[c]->Delete(after + 1);
        m_pHeader->Delete(after + 1);
    }
    ForgetDerived();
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
        // An import stores no words for the texts it makes: their column needs records only.
        if (r == kNOk) r = m_columns[base + 1]->ReserveMore(entries, entries);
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
        lengths[i] = TagRecordLength(t, entries[i].sides[0].pText ? entries[i].sides[0].pText : kEmpty);
    }
    insertColumn(kTag);
    if (r != kNOk) UndoInsert(after, count, inserted);
    ForgetDerived();
    return r;
}

int16_t CdataNSentList::InsertBatch(int32_t index, uint16_t numbering, const DdataNEntryBatch& batch, int16_t quote,
                                    int16_t derive)
{
    const size_t n = batch.Size();
    if (!m_pHeader || n > static_cast<size_t>(INT32_MAX / 4)) return kNBadArg;
    if (n == 0) return kNOk;
    const auto count = static_cast<int32_t>(n);
    // Units of the texts as they stand, each with its NUL: the room a column is asked for.
    int64_t orgLeft = count;
    int64_t trnLeft = count;
    int64_t tagLeft = count;
    for (const DdataNEntryBatch::Dentry& e : batch.entries) {
        orgLeft += static_cast<int64_t>(e.org.size());
        trnLeft += static_cast<int64_t>(e.trn.size());
        tagLeft += static_cast<int64_t>(e.tag.size());
    }
    // No column holds that much text.
    if (std::max({orgLeft, trnLeft, tagLeft}) > INT32_MAX / 4) return kNNoMemory;
    const int32_t after = std::clamp(LineOf(index, numbering), 0, m_pHeader->GetCount());
    DdataNHeaderEntry* headers = nullptr;
    int16_t r = m_pHeader->BeginInsert(after, count, headers);
    if (r != kNOk) return r;
    for (const DdataNEntryBatch::Dentry& e : batch.entries) *headers++ = e.header;
    m_pHeader->EndInsert(after, count);
    // Every record of the third side and of the phrase columns is one zero unit.
    static constexpr std::array<int, 5> kEmptyColumns = {3, 6, 7, 8, 9};
    size_t emptied = 0;
    for (; emptied < kEmptyColumns.size(); ++emptied) {
        r = m_columns[kEmptyColumns[emptied]]->InsertEmpty(after, count);
        if (r != kNOk) break;
    }
    // Words derived from the texts are not stored: most are never read (a reader sees the part of a
    // large document on the screen), and each read derives them again from the text as made.
    const bool lazy = derive != 0;
    static constexpr std::array<int, 2> kWordColumns = {2, 5};
    size_t unitless = 0;
    for (; lazy && r == kNOk && unitless < kWordColumns.size(); ++unitless) {
        r = m_columns[kWordColumns[unitless]]->InsertUnitless(after, count);
        if (r != kNOk) break;
    }
    // The tag, the original's text and words and the translation's text and words of an entry are
    // written together, straight into their columns. The room asked for is the texts as they
    // stand; a text that normalising lengthens past the room left closes the records made so far,
    // and more room is asked for the rest.
    enum { kTagAt, kOrgText, kOrgWords, kTrnText, kTrnWords, kMade };
    const std::array<CdataNElement*, kMade> columns = {m_columns[kTag].get(), m_columns[1].get(), m_columns[2].get(),
                                                       m_columns[4].get(), m_columns[5].get()};
    auto madeHere = [lazy](int c) { return !lazy || (c != kOrgWords && c != kTrnWords); };
    // Record lengths: the originals', the translations', the tags'. Each is written as its entry
    // is made, before the records made are closed: none is filled first.
    const auto lengths = std::make_unique_for_overwrite<int32_t[]>(3 * n);
    int32_t* orgLengths = lengths.get();
    int32_t* trnLengths = orgLengths + n;
    int32_t* tagLengths = trnLengths + n;
    size_t i = 0;
    while (r == kNOk && i < n) {
        const DdataNEntryBatch::Dentry& first = batch.entries[i];
        const auto rest = static_cast<int32_t>(n - i);
        const std::array<int64_t, kMade> units = {tagLeft, orgLeft + static_cast<int64_t>(first.org.size()),
                                                  orgLeft + static_cast<int64_t>(first.org.size()),
                                                  trnLeft + static_cast<int64_t>(first.trn.size()),
                                                  trnLeft + static_cast<int64_t>(first.trn.size())};
        std::array<void*, kMade> where{};
        std::array<int32_t, kMade> room{};
        for (int c = 0; c < kMade && r == kNOk; ++c) {
            if (!madeHere(c)) {
                room[c] = INT32_MAX;
                continue;
            }
            r = columns[c]->BeginInsert(after + static_cast<int32_t>(i), rest, static_cast<int32_t>(units[c]), where[c],
                                        &room[c]);
        }
        if (r != kNOk) break;
        auto* tag = static_cast<char*>(where[kTagAt]);
        auto* orgText = static_cast<uint8_t*>(where[kOrgText]);
        auto* orgWords = static_cast<uint16_t*>(where[kOrgWords]);
        auto* trnText = static_cast<uint8_t*>(where[kTrnText]);
        auto* trnWords = static_cast<uint16_t*>(where[kTrnWords]);
        const int64_t orgRoom = std::min(room[kOrgText], room[kOrgWords]);
        const int64_t trnRoom = std::min(room[kTrnText], room[kTrnWords]);
        int64_t orgUsed = 0;
        int64_t trnUsed = 0;
        int64_t tagUsed = 0;
        // The entries between sentences mostly hold the same short run of line breaks and blanks:
        // an original equal to the last short one made here takes its bytes and words.
        std::string_view shortText;
        const uint8_t* shortMade = nullptr;
        const uint16_t* shortWords = nullptr;
        int32_t shortLen = 0;
        bool shortNormalised = false;
        size_t j = i;
        for (; j < n; ++j) {
            const DdataNEntryBatch::Dentry& e = batch.entries[j];
            if (orgUsed + 2 * static_cast<int64_t>(e.org.size()) + 1 > orgRoom ||
                trnUsed + 2 * static_cast<int64_t>(e.trn.size()) + 1 > trnRoom ||
                tagUsed + static_cast<int64_t>(e.tag.size()) + 1 > room[kTagAt]) {
                break;
            }
            int32_t orgLen = 0;
            bool normalised = false;
            if (shortMade != nullptr && e.org == shortText) {
                orgLen = shortLen;
                normalised = shortNormalised;
                CopyMade(orgText, orgWords, shortMade, shortWords, orgLen);
            } else {
                orgLen = lazy && quote == 0 && e.plain
                             ? CopyAsItStands(e.org, orgText)
                             : MakeSide(e.org, quote, derive, orgText, orgWords, &normalised);
                if (e.org.size() <= kShortText) {
                    shortText = e.org;
                    shortMade = orgText;
                    shortWords = orgWords;
                    shortLen = orgLen;
                    shortNormalised = normalised;
                }
            }
            int32_t trnLen = 0;
            if (e.trnIsOrg && quote == 0) {
                // The translation would be made the same from the same text: it takes the original
                // as made, with its words.
                trnLen = orgLen;
                CopyMade(trnText, trnWords, orgText, orgWords, orgLen);
            } else {
                trnLen = lazy && e.plain ? CopyAsItStands(e.trn, trnText)
                                         : MakeSide(e.trn, 0, derive, trnText, trnWords);
            }
            // A tag that is the original as made is not stored: a view of the original that went
            // in as it stands is that without a look.
            if (e.tag.size() == static_cast<size_t>(orgLen) &&
                (orgLen == 0 || (e.tag.data() == e.org.data() && !normalised) ||
                 std::memcmp(e.tag.data(), orgText, e.tag.size()) == 0)) {
                tagLengths[j] = 0;
            } else {
                if (!e.tag.empty()) std::memcpy(tag, e.tag.data(), e.tag.size());
                tag[e.tag.size()] = 0;
                tagLengths[j] = static_cast<int32_t>(e.tag.size()) + 1;
            }
            orgLengths[j] = orgLen + 1;
            trnLengths[j] = trnLen + 1;
            orgText += orgLengths[j];
            trnText += trnLengths[j];
            if (!lazy) {
                orgWords += orgLengths[j];
                trnWords += trnLengths[j];
            }
            tag += tagLengths[j];
            orgUsed += orgLengths[j];
            trnUsed += trnLengths[j];
            tagUsed += tagLengths[j];
            orgLeft -= static_cast<int64_t>(e.org.size()) + 1;
            trnLeft -= static_cast<int64_t>(e.trn.size()) + 1;
            tagLeft -= static_cast<int64_t>(e.tag.size()) + 1;
        }
        const auto made = static_cast<int32_t>(j - i);
        const auto at = after + static_cast<int32_t>(i);
        columns[kTagAt]->EndInsert(at, made, tagLengths + i);
        columns[kOrgText]->EndInsert(at, made, orgLengths + i);
        if (!lazy) columns[kOrgWords]->EndInsert(at, made, orgLengths + i);
        columns[kTrnText]->EndInsert(at, made, trnLengths + i);
        if (!lazy) columns[kTrnWords]->EndInsert(at, made, trnLengths + i);
        i = j;
    }
    if (r != kNOk) {
        // The list goes back to what it was: the records made so far, the empty ones, the headers.
        for (int c = 0; c < kMade; ++c) {
            if (madeHere(c)) TakeBack(*columns[c], after, static_cast<int32_t>(i));
        }
        for (size_t c = 0; c < unitless; ++c) TakeBack(*m_columns[kWordColumns[c]], after, count);
        for (size_t c = 0; c < emptied; ++c) TakeBack(*m_columns[kEmptyColumns[c]], after, count);
        for (int32_t k = 0; k < count; ++k) m_pHeader->Delete(after + 1);
    }
    ForgetDerived();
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
    ForgetDerived();
    return m_pHeader->Delete(line);
}

int16_t CdataNSentList::KeepTag(int32_t line, const char* text)
{
    const char* org = GetText(line, kNSideOrg);
    if (org == nullptr || m_columns[kTag]->GetLength(line) != 0 || std::strcmp(org, text) == 0) return kNOk;
    return m_columns[kTag]->Replace(line, org, TextRecordLength(org));
}

int16_t CdataNSentList::SetText(int32_t index, uint16_t numbering, uint16_t side, const char* text)
{
    if (text == nullptr || !m_pHeader) return kNBadArg;
    const int32_t line = LineOf(index, numbering);
    if (SideSlot(side) == SideSlot(kNSideOrg)) {
        const int16_t r = KeepTag(line, text);
        if (r != kNOk) return r;
    }
    const int16_t r = m_columns[TextColumn(side)]->Replace(line, text, TextRecordLength(text));
    ForgetDerived();
    return r;
}

int16_t CdataNSentList::SetTag(int32_t index, uint16_t numbering, const char* text)
{
    if (text == nullptr || !m_pHeader) return kNBadArg;
    const int32_t line = LineOf(index, numbering);
    const char* org = GetText(line, kNSideOrg);
    return m_columns[kTag]->Replace(line, text, org ? TagRecordLength(text, org) : TextRecordLength(text));
}

int16_t CdataNSentList::SetAttrs(int32_t index, uint16_t numbering, uint16_t side, const uint16_t* words)
{
    if (words == nullptr || !m_pHeader) return kNBadArg;
    const int32_t line = LineOf(index, numbering);
    const int32_t len = m_columns[TextColumn(side)]->GetLength(line);
    const int16_t r = m_columns[AttrColumn(side)]->Replace(line, words, len);
    ForgetDerived();
    return r;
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

bool CdataNSentList::DerivesAttrs(int32_t line, uint16_t side) const
{
    const CdataNElement* col = m_columns[AttrColumn(side)].get();
    return col != nullptr && line >= 1 && line <= col->GetCount() && col->GetLength(line) == 0;
}

int32_t CdataNSentList::AttrCount(int32_t line, uint16_t side) const
{
    if (DerivesAttrs(line, side)) return m_columns[TextColumn(side)]->GetLength(line);
    return m_columns[AttrColumn(side)] ? m_columns[AttrColumn(side)]->GetLength(line) : 0;
}

void CdataNSentList::CopyDerivedAttrs(int32_t line, uint16_t side, uint16_t* words) const
{
    const CdataNElement* text = m_columns[TextColumn(side)].get();
    DeriveMadeWords(text->GetBytes(line), text->GetLength(line) - 1, words);
}

const uint16_t* CdataNSentList::GetAttrs(int32_t line, uint16_t side) const
{
    if (!m_columns[AttrColumn(side)]) return nullptr;
    if (!DerivesAttrs(line, side)) return m_columns[AttrColumn(side)]->GetWords(line);
    const uint64_t key = (static_cast<uint64_t>(line) << 2) | static_cast<uint64_t>(SideSlot(side));
    std::lock_guard<std::mutex> hold(m_derived.lock);
    for (const auto* generation : {&m_derived.current, &m_derived.previous}) {
        if (const auto it = generation->find(key); it != generation->end()) return it->second.get();
    }
    if (m_derived.current.size() >= DderivedAttrs::kGeneration) {
        m_derived.previous.swap(m_derived.current);
        decltype(m_derived.current)().swap(m_derived.current);
    }
    auto words = std::make_unique_for_overwrite<uint16_t[]>(static_cast<size_t>(AttrCount(line, side)));
    CopyDerivedAttrs(line, side, words.get());
    return m_derived.current.emplace(key, std::move(words)).first->second.get();
}

void CdataNSentList::ForgetDerived()
{
    std::lock_guard<std::mutex> hold(m_derived.lock);
    // Every change comes through here: maps already empty are left as they are, and emptied ones
    // give back their buckets, which clearing would walk again at every change.
    if (m_derived.current.empty() && m_derived.previous.empty()) return;
    decltype(m_derived.current)().swap(m_derived.current);
    decltype(m_derived.previous)().swap(m_derived.previous);
}

const int16_t* CdataNSentList::GetPhrases(int32_t line, uint16_t side) const
{
    const auto* col = m_columns[PhraseColumn(side)].get();
    return col ? reinterpret_cast<const int16_t*>(col->GetWords(line)) : nullptr;
}

const char* CdataNSentList::GetTag(int32_t line) const
{
    const CdataNElement* col = m_columns[kTag].get();
    if (col == nullptr) return nullptr;
    if (col->GetLength(line) == 0 && line >= 1 && line <= col->GetCount()) return GetText(line, kNSideOrg);
    return reinterpret_cast<const char*>(col->GetBytes(line));
}
