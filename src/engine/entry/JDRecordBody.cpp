#include "entry/JDRecordBody.h"

#include "dictsrc/JDCodeSchema.h"

#include <algorithm>

int JDRecordView::GlobalCode(int local) const
{
    return local > 0 && static_cast<std::size_t>(local) < codeTable.size() ? codeTable[local] : 0;
}

int JDRecordView::LocalIndex(int global)
{
    if (codeTable.empty())
        codeTable.push_back(0);
    auto it = std::find(codeTable.begin() + 1, codeTable.end(), global);
    if (it != codeTable.end())
        return static_cast<int>(it - codeTable.begin());
    codeTable.push_back(global);
    return static_cast<int>(codeTable.size() - 1);
}

void JDRecordView::EncodeCode(int global, std::string& out)
{
    JDEncodeGroups(LocalIndex(global), 0x40, out);
}

std::uint8_t JDRecordView::HeaderIndex(int global)
{
    return global ? static_cast<std::uint8_t>(LocalIndex(global)) : 0;
}

int JDTokenReader::Next(JDToken& token)
{
    if (m_failed)
        return kJDTokenBad;
    if (m_pos >= m_body.size()) {
        token.type = kJDTokenEnd;
        token.value = 0;
        return kJDTokenEnd;
    }
    std::uint32_t value = 0;
    int shift = 0;
    for (;;) {
        if (m_pos >= m_body.size()) {
            m_failed = true;
            return kJDTokenBad;
        }
        const unsigned char byte = static_cast<unsigned char>(m_body[m_pos++]);
        if (byte < 64) {
            if (shift < 32)
                value |= std::uint32_t{byte} << shift;
            shift += 6;
            continue;
        }
        if (shift < 32)
            value |= std::uint32_t{byte & 0x3Fu} << shift;
        switch (byte >> 6) {
        case 1:
            token.type = kJDTokenCode;
            token.value = m_record.GlobalCode(value > 0x7FFFFFFFu ? 0 : static_cast<int>(value));
            return token.type;
        case 2:
            if (value > Remaining()) {
                m_failed = true;
                return kJDTokenBad;
            }
            token.type = kJDTokenString;
            token.value = static_cast<std::int32_t>(value);
            token.text.assign(m_body, m_pos, value);
            m_pos += value;
            return token.type;
        default:
            token.type = kJDTokenInt;
            token.value = static_cast<std::int32_t>(value);
            return token.type;
        }
    }
}

void JDEncodeGroups(std::int64_t value, int typeBits, std::string& out)
{
    std::uint64_t v = value < 0 ? 0 : static_cast<std::uint64_t>(value);
    while (v >= 64) {
        out += static_cast<char>(v & 0x3F);
        v >>= 6;
    }
    out += static_cast<char>(typeBits | static_cast<int>(v));
}

void JDEncodeInt(std::int32_t value, std::string& out)
{
    JDEncodeGroups(value, 0xC0, out);
}

void JDEncodeString(const std::string& text, std::string& out)
{
    JDEncodeGroups(static_cast<std::int64_t>(text.size()), 0x80, out);
    out += text;
}

namespace {

// Re-encodes one token read from the record into out.
void CopyToken(JDRecordView& record, const JDToken& token, std::string& out)
{
    switch (token.type) {
    case kJDTokenCode: record.EncodeCode(token.value, out); break;
    case kJDTokenString: JDEncodeString(token.text, out); break;
    case kJDTokenInt: JDEncodeInt(token.value, out); break;
    default: break;
    }
}

bool IsCode(const JDToken& token, int code)
{
    return token.type == kJDTokenCode && token.value == code;
}

// Copies tokens up to and including the end marker; false at the end of the body or a bad token.
bool CopyBlock(JDTokenReader& reader, JDRecordView& record, int endCode, std::string& out)
{
    JDToken token;
    for (;;) {
        const int type = reader.Next(token);
        if (type == kJDTokenEnd || type == kJDTokenBad)
            return false;
        CopyToken(record, token, out);
        if (IsCode(token, endCode))
            return true;
    }
}

int FlagOf(const std::vector<std::vector<int>>& flags, std::size_t pattern, std::size_t trans)
{
    if (pattern >= flags.size() || trans >= flags[pattern].size())
        return 0;
    return flags[pattern][trans];
}

// Rebuilds one pattern block whose pattern_begin was read; answers the number of kept translations.
int RebuildPattern(JDTokenReader& reader, JDRecordView& record, const std::vector<std::vector<int>>& flags,
                   std::size_t index, std::string& out)
{
    std::string others;
    std::string kept;
    int keptCount = 0;
    std::size_t trans = 0;
    JDToken token;
    for (;;) {
        const int type = reader.Next(token);
        if (type == kJDTokenEnd || type == kJDTokenBad || IsCode(token, JDC_PATTERN_END))
            break;
        if (IsCode(token, JDC_YAKU_NO)) {
            reader.Next(token);
            continue;
        }
        if (IsCode(token, JDC_YAKU_BEGIN)) {
            std::string block;
            CopyToken(record, token, block);
            CopyBlock(reader, record, JDC_YAKU_END, block);
            if (!FlagOf(flags, index, trans++)) {
                kept += block;
                ++keptCount;
            }
            continue;
        }
        CopyToken(record, token, others);
    }
    if (keptCount == 0)
        return 0;
    record.EncodeCode(JDC_PATTERN_BEGIN, out);
    out += others;
    record.EncodeCode(JDC_YAKU_NO, out);
    JDEncodeInt(keptCount, out);
    out += kept;
    record.EncodeCode(JDC_PATTERN_END, out);
    return keptCount;
}

}  // namespace

bool JDRemoveTranslations(JDRecordView& record, const std::vector<std::vector<int>>& flags)
{
    const std::string body = record.body;
    JDTokenReader reader(body, record);
    std::string entryLevel;
    std::string patterns;
    int keptPatterns = 0;
    std::size_t index = 0;
    JDToken token;
    for (;;) {
        const int type = reader.Next(token);
        if (type == kJDTokenEnd || type == kJDTokenBad)
            break;
        if (IsCode(token, JDC_PATTERN_NO)) {
            reader.Next(token);
            continue;
        }
        if (IsCode(token, JDC_PATTERN_BEGIN)) {
            if (RebuildPattern(reader, record, flags, index++, patterns) > 0)
                ++keptPatterns;
            continue;
        }
        CopyToken(record, token, entryLevel);
    }
    if (reader.Failed())
        return false;
    if (keptPatterns == 0) {
        record.empty = true;
        return true;
    }
    record.EncodeCode(JDC_PATTERN_NO, entryLevel);
    JDEncodeInt(keptPatterns, entryLevel);
    record.body = entryLevel + patterns;
    return true;
}

bool JDIsSinglePattern(const JDRecordView& record)
{
    JDTokenReader reader(record.body, record);
    JDToken token;
    bool patternSeen = false;
    bool patternOne = false;
    for (;;) {
        const int type = reader.Next(token);
        if (type == kJDTokenEnd || type == kJDTokenBad)
            return false;
        const bool isPatternNo = IsCode(token, JDC_PATTERN_NO) && !patternSeen;
        const bool isYakuNo = IsCode(token, JDC_YAKU_NO);
        if (!isPatternNo && !isYakuNo)
            continue;
        if (reader.Next(token) != kJDTokenInt)
            return false;
        if (isYakuNo)
            return patternOne && token.value == 1;
        patternSeen = true;
        patternOne = token.value == 1;
    }
}
