/*
 * Rewrites stored dictionary record bodies without chosen translations and answers small questions
 * about a record's codes and counts. JDRemoveTranslations requires a code table and hands the
 * record to a BodyRewriter, whose reader decodes the old body token by token while kept tokens are
 * re-encoded into separate buffers. SetBody runs once, after the whole body has been read, so a
 * refused or emptied record keeps its old body. JDIsSinglePattern instead walks the record's own
 * cursor and moves it.
 */
#include "entry/JDRecordBody.h"

#include "dict/JDCodeTable.h"
#include "codes/JDCodeSchema.h"

bool JDTokenReader::TakeItems(std::size_t n)
{
    // Comparing before subtracting keeps the unsigned budget from wrapping. With a 10-byte body,
    // counts of 6 and then 5 fail at the second, as only 4 are left.
    if (n > m_itemBudget) {
        m_failed = true;
        return false;
    }
    m_itemBudget -= n;
    return true;
}

std::int32_t JDHeaderCode(const JDRecord& record, std::uint8_t index)
{
    return record.codeTable && index ? record.codeTable->GetCode(index) : 0;
}

bool JDIsJCDictionary(const JDRecord& record)
{
    return record.codeTable && record.codeTable->IsJapaneseChinese();
}

namespace {

using Bytes = std::vector<std::uint8_t>;

class BodyRewriter {
public:
    BodyRewriter(JDRecord& record, const std::vector<std::vector<int>>& flags)
        : m_record(record), m_table(*record.codeTable), m_reader(record), m_flags(flags)
    {
    }

    JDRemoveResult Run()
    {
        Bytes entryLevel;
        Bytes patterns;
        int keptPatterns = 0;
        std::size_t index = 0;
        JDToken token;
        while (Read(token)) {
            // The old count and its integer are dropped here, since the new count is known only
            // once the patterns have been read.
            if (IsCode(token, JDC_PATTERN_NO)) {
                Read(token);
            } else if (IsCode(token, JDC_PATTERN_BEGIN)) {
                // index advances for dropped patterns too, so it keeps matching the rows of flags,
                // which follow the old body's order.
                keptPatterns += RebuildPattern(index++, patterns) > 0;
            } else {
                Copy(token, entryLevel);
            }
        }
        // Read answers false for the end and for damage alike; the reader's failure flag tells
        // them apart.
        if (m_reader.Failed())
            return JDRemoveResult::Refused;
        if (keptPatterns == 0)
            return JDRemoveResult::Empty;
        // Entry-level tokens go before the count and the patterns, even those that stood between
        // or after patterns in the old body.
        m_table.EncodeCode(JDC_PATTERN_NO, entryLevel);
        JDEncodeInt(keptPatterns, entryLevel);
        entryLevel.insert(entryLevel.end(), patterns.begin(), patterns.end());
        m_record.SetBody(entryLevel);
        return JDRemoveResult::Rewritten;
    }

private:
    static bool IsCode(const JDToken& token, int code) { return token.type == JDTokenCode && token.value == code; }

    bool Read(JDToken& token)
    {
        const int type = m_reader.Next(token);
        return type != JDTokenEnd && type != JDTokenDamaged;
    }

    void Copy(const JDToken& token, Bytes& out) { m_table.EncodeToken(token.type, token.value, token.text, out); }

    // Copies tokens up to and including the end marker.
    void CopyBlock(int endCode, Bytes& out)
    {
        JDToken token;
        while (Read(token)) {
            Copy(token, out);
            if (IsCode(token, endCode))
                return;
        }
    }

    bool Flagged(std::size_t pattern, std::size_t trans) const
    {
        return pattern < m_flags.size() && trans < m_flags[pattern].size() && m_flags[pattern][trans] != 0;
    }

    // Rebuilds a pattern block whose pattern_begin was read; answers the number of kept translations.
    int RebuildPattern(std::size_t index, Bytes& out)
    {
        Bytes others;
        Bytes kept;
        int keptCount = 0;
        std::size_t trans = 0;
        JDToken token;
        while (Read(token) && !IsCode(token, JDC_PATTERN_END)) {
            if (IsCode(token, JDC_YAKU_NO)) {
                Read(token);
            } else if (IsCode(token, JDC_YAKU_BEGIN)) {
                Bytes block;
                Copy(token, block);
                CopyBlock(JDC_YAKU_END, block);
                // trans counts flagged blocks too. With flags {1, 0, 0} and three translations,
                // the first block is dropped and keptCount ends at 2.
                if (!Flagged(index, trans++)) {
                    kept.insert(kept.end(), block.begin(), block.end());
                    ++keptCount;
                }
            } else {
                Copy(token, others);
            }
        }
        // Returns before anything reaches out, so a dropped pattern leaves no empty shell behind.
        if (keptCount == 0)
            return 0;
        m_table.EncodeCode(JDC_PATTERN_BEGIN, out);
        out.insert(out.end(), others.begin(), others.end());
        m_table.EncodeCode(JDC_YAKU_NO, out);
        JDEncodeInt(keptCount, out);
        out.insert(out.end(), kept.begin(), kept.end());
        m_table.EncodeCode(JDC_PATTERN_END, out);
        return keptCount;
    }

    JDRecord& m_record;
    JDCodeTable& m_table;
    JDTokenReader m_reader;
    const std::vector<std::vector<int>>& m_flags;
};

}  // namespace

JDRemoveResult JDRemoveTranslations(JDRecord& record, const std::vector<std::vector<int>>& flags)
{
    if (!record.codeTable)
        return JDRemoveResult::Refused;
    return BodyRewriter(record, flags).Run();
}

bool JDIsSinglePattern(JDRecord& record)
{
    record.cursor = 0;
    std::int32_t value = 0;
    std::string text;
    bool patternSeen = false;
    bool patternOne = false;
    for (;;) {
        const int type = record.NextToken(value, text);
        if (type == JDTokenEnd || type == JDTokenDamaged)
            return false;
        if (type != JDTokenCode)
            continue;
        const bool isPatternNo = value == JDC_PATTERN_NO && !patternSeen;
        const bool isYakuNo = value == JDC_YAKU_NO;
        if (!isPatternNo && !isYakuNo)
            continue;
        if (record.NextToken(value, text) != JDTokenInt)
            return false;
        // The first translation count settles the answer: counts 1 and 1 give true, 2 and 1 give
        // false, and a translation count ahead of any pattern count gives false.
        if (isYakuNo)
            return patternOne && value == 1;
        patternSeen = true;
        patternOne = value == 1;
    }
}
