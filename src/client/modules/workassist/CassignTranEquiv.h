#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CengineAccessBase;
struct DtransRubiSetting;

// One phrase of a translated sentence: its ranges in the original, then in the translation. A range
// holds its start in the low 16 bits and its length in the high 16 bits, in UTF-16 units of the
// sentence's text.
struct DassignTranPhrase {
    static constexpr int kMaxRanges = 10;

    int16_t orgCount = 0;
    int16_t trnCount = 0;
    int32_t ranges[kMaxRanges] = {};

    static int32_t MakeRange(int start, int length) { return (start & 0xFFFF) | ((length & 0xFFFF) << 16); }
    static int RangeStart(int32_t range) { return static_cast<int16_t>(range & 0xFFFF); }
    static int RangeLength(int32_t range) { return static_cast<int16_t>((range >> 16) & 0xFFFF); }
};

// The phrase equivalents of one translated sentence: both texts and the phrases, ordered by the
// start of their first original range. Not thread-safe.
class CassignTranEquivInfo {
public:
    CassignTranEquivInfo() = default;
    CassignTranEquivInfo(std::u16string original, std::u16string translation)
        : m_strOrg(std::move(original)), m_strTrn(std::move(translation))
    {
    }

    const std::u16string& GetOriginal() const { return m_strOrg; }
    const std::u16string& GetTranslation() const { return m_strTrn; }
    const std::vector<DassignTranPhrase>& GetPhrases() const { return m_phrases; }

    // Adds the phrase in order. False (nothing added) when a stored phrase starts where it starts,
    // when it has no original or no translation range, more than 10 ranges, or a range that does
    // not lie inside its text.
    bool Insert(const DassignTranPhrase& phrase);

    // The sentence with each phrase's translation as ruby over the phrase, as one "<DIV>...</DIV>",
    // for the alignment 0 left (and any unknown value), 1 centre, 2 right, 3 distribute-space.
    // Both the ruby and its base text are escaped. False, and out untouched, when the sentence has
    // no phrase.
    bool MakeRubyHtml(std::u16string& out, int alignment) const;

private:
    std::u16string m_strOrg;
    std::u16string m_strTrn;
    std::vector<DassignTranPhrase> m_phrases;
};

// The equivalents of a ruby run, in the order of translation; owns its entries.
class CassignTranEquivInfoList {
public:
    void Add(std::unique_ptr<CassignTranEquivInfo> info) { m_entries.push_back(std::move(info)); }
    // Null when the index is not below the count.
    const CassignTranEquivInfo* GetAt(size_t index) const
    {
        return index < m_entries.size() ? m_entries[index].get() : nullptr;
    }
    size_t GetCount() const { return m_entries.size(); }
    void RemoveAll() { m_entries.clear(); }

private:
    std::vector<std::unique_ptr<CassignTranEquivInfo>> m_entries;
};

// A byte range of a Shift-JIS text (start low 16 bits, length high 16 bits) as the same range in
// UTF-16 units. False, out untouched, when the range does not lie inside the text.
bool ToWideRange(std::string_view sjis, int32_t byteRange, int32_t& out);

// "&" as "&amp", then "<" as "&lt", ">" as "&gt" and '"' as "&quot" (each without a semicolon).
std::u16string EscapeHtmlWide(std::u16string_view text);
// "<" as "&lt;" and ">" as "&gt;".
void EscapeAngleBrackets(std::string& text);

// The size of the decoded translation record.
constexpr size_t kTranslationRecordBytes = 26640;

// The equivalents of a sentence from its engine record alone (the bytes of request 10's answer).
// Null when the record does not decode, is a Japanese-to-English record without phrase
// information, or names texts outside itself. Entries whose counts or ranges do not fit are skipped.
std::unique_ptr<CassignTranEquivInfo> BuildEquivFromRecord(const std::vector<uint8_t>& record, bool ej);

// The equivalents of the sentence the engine translated last, asked position by position with
// request 14; the texts come from the record. Null when the record does not decode or the engine
// fails other than with -1012 (nothing at this position).
std::unique_ptr<CassignTranEquivInfo> BuildEquivByRequests(CengineAccessBase& engine, const std::vector<uint8_t>& record,
                                                           bool ej);

// A page template with each "%s" replaced by the next argument (missing ones by nothing) and
// "%%" by "%". The arguments are not read for further "%".
std::string FormatHtmlTemplate(std::string_view pattern, const std::vector<std::string_view>& args);

// The style rules of the ruby page for the settings (Shift-JIS).
std::string MakeRubyStyleText(const DtransRubiSetting& setting);
// The ruby's result page: the template (resource 812) with the style rules and every sentence's
// ruby, "<hr>" between sentences; Shift-JIS.
std::string MakeRubyResultPage(std::string_view pattern, const DtransRubiSetting& setting,
                               const CassignTranEquivInfoList& list);
