#include "dictsrc/JDLexer.h"

#include "dict/JDCodeTable.h"
#include "dict/JDRecord.h"
#include "dict/JDToken.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "codes/JDCodeSchema.h"
#include "dictsrc/JDLexerMessages.h"
#include "dictsrc/JDLexerState.h"
#include "text/SJISConvert.h"
#include "text/SJISText.h"

int g_egdicJtData = 0;

namespace {

// Writes what code page 932 cannot hold as its extension sequence and keeps the characters, so
// that the compiler can report them.
class CollectingFallback : public UMCallbackSJISX {
public:
    void OnUnmappable(unsigned codePoint, std::string& out) override
    {
        UMCallbackSJISX::OnUnmappable(codePoint, out);
        if (codePoint > 0xFFFF) {
            codePoint -= 0x10000;
            collected += static_cast<wchar_t>(0xD800 + (codePoint >> 10));
            collected += static_cast<wchar_t>(0xDC00 + (codePoint & 0x3FF));
        } else {
            collected += static_cast<wchar_t>(codePoint);
        }
    }
    std::wstring collected;
};

bool IsListBlank(char c, bool tabIsBlank)
{
    return c == ' ' || c == '\r' || c == '\n' || (tabIsBlank && c == '\t');
}

// The fields of one word-list line; false for a quoted field without its closing quote.
bool SplitListLine(const std::string& line, int options, std::vector<std::string>& fields)
{
    fields.clear();
    if ((options & JDLexer::kTabList) && (options & JDLexer::kListAsWritten)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            return true;
        size_t start = 0;
        for (;;) {
            const size_t tab = line.find('\t', start);
            std::string field = line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
            while (!field.empty() && (field.back() == ' ' || field.back() == '\t' || field.back() == '\r'))
                field.pop_back();
            fields.push_back(field);
            if (tab == std::string::npos)
                return true;
            start = tab + 1;
        }
    }
    const bool comma = (options & JDLexer::kCommaList) != 0;
    const char separator = comma ? ',' : '\t';
    size_t p = 0;
    for (;;) {
        while (p < line.size() && IsListBlank(line[p], comma))
            ++p;
        if (p >= line.size())
            return true;
        std::string field;
        if (line[p] == '"') {
            ++p;
            for (;;) {
                if (p >= line.size())
                    return false;
                if (line[p] == '"' && p + 1 < line.size() && line[p + 1] == '"') {
                    field += '"';
                    p += 2;
                } else if (line[p] == '"') {
                    ++p;
                    break;
                } else {
                    field += line[p++];
                }
            }
            while (p < line.size() && line[p] != separator)
                ++p;
        } else {
            while (p < line.size() && line[p] != separator)
                field += line[p++];
            while (!field.empty() && field.back() == '\r')
                field.pop_back();
        }
        fields.push_back(field);
        if (p >= line.size())
            return true;
        ++p;
    }
}

}  // namespace

JDLexer::JDLexer(int options) : m_options(options), m_state(std::make_unique<State>())
{
    if (options & kUTF8)
        m_mode = kUTF8;
    else if (options & kUTF16)
        m_mode = kUTF16;
}

JDLexer::~JDLexer() = default;

std::unique_ptr<JDLexer> JDLexer::CreateDefault()
{
    return std::unique_ptr<JDLexer>(new JDLexer(0));
}

std::unique_ptr<JDLexer> JDLexer::CreateWithMode(int options)
{
    return std::unique_ptr<JDLexer>(new JDLexer(options));
}

void JDLexer::BeginText(const std::string& source, JDCodeTable& table, JDCCallback* callback)
{
    m_state = std::make_unique<State>();
    State& st = *m_state;
    st.mode = m_mode;
    st.table = &table;
    st.callback = callback;
    if (callback)
        callback->BeginText(source, m_mode);
    size_t start = 0;
    if (m_mode == kUTF8 && source.compare(0, UTF8_BOM.size(), UTF8_BOM) == 0)
        start = UTF8_BOM.size();
    while (start < source.size()) {
        size_t end = source.find('\n', start);
        if (end == std::string::npos)
            end = source.size();
        const std::string line = source.substr(start, end - start);
        if (m_mode == kUTF8) {
            std::wstring wide;
            UTF8ToWide(line, wide);
            CollectingFallback fallback;
            std::string sjis;
            WideToMultiByteWithCallback(fallback, wide, 932, sjis);
            st.text += sjis;
            st.unmapped.push_back(fallback.collected);
        } else {
            st.text += line;
            st.unmapped.emplace_back();
        }
        st.text += '\n';
        start = end + 1;
    }
}

int JDLexer::yylex()
{
    return m_state->Lex();
}

// One word-list line as a noun entry: the headword, one pattern without Japanese elements and one
// translation whose English word is the second field.
int JDLexer::ReadWordListEntry()
{
    State& st = *m_state;
    std::vector<std::string> fields;
    for (;;) {
        if (st.AtEnd())
            return kLexEnd;
        const size_t length = st.text.find('\n', st.pos) - st.pos;
        const std::string line = st.text.substr(st.pos, length);
        const bool wellFormed = SplitListLine(line, m_options, fields);
        if (wellFormed && fields.empty()) {
            st.Advance(length + 1);
            continue;
        }
        // A word list carries what code page 932 cannot hold in extension sequences: no report.
        st.unmappedReported = st.unmapped.size();
        st.StartEntry();
        if (!wellFormed || fields.size() != 2) {
            st.Report(-1004, JDLexerText::kFormatError, "", false);
            st.Advance(length + 1);
            st.parts.clear();
            return st.stop ? kLexStop : kLexFailed;
        }
        if (fields[0].empty())
            st.Report(-1009, "", "", false);
        else if (fields[0].size() >= 112 || SJISLength(fields[0]) > 50)
            st.Report(-1007, "", "", false);
        st.Advance(length + 1);
        break;
    }
    JDLexerPart& part = st.parts.back();
    part.headword = fields[0];
    part.classCode = st.Code("N");
    st.BeginPattern();
    st.EndCaseFrame();
    st.BeginTranslation();
    st.BeginElement();
    st.PutCode(st.element, JDC_EWORD);
    JDEncodeString(fields[1], st.element);
    st.englishWord = fields[1];
    st.lastWordElem = st.elemCount;
    st.FinishTranslation();
    st.FinishPattern();
    const int answer = st.FinishEntry();
    return st.stop ? kLexStop : answer;
}

int JDLexer::NextRecord(JDRecord& record, JDCodeTable* table, bool endIsError)
{
    if (!table)
        return kExhausted;
    State& st = *m_state;
    st.table = table;
    if (st.parts.empty()) {
        const int answer = (m_options & (kTabList | kCommaList)) ? ReadWordListEntry() : yylex();
        if (answer == kLexEnd) {
            if (st.parts.empty() && !endIsError)
                return kExhausted;
            st.Report(-1001, JDLexerText::kUnexpectedEOF, "", false);
            st.parts.clear();
            return st.stop ? kStopped : kFailed;
        }
        if (answer == kLexFailed || answer == kLexStop) {
            st.parts.clear();
            return answer;
        }
    }
    const JDLexerPart part = st.parts.front();
    st.parts.erase(st.parts.begin());
    // The record holds its class, conjugation and third codes in one byte each: a code that the
    // table can only give a larger index would be stored as another code.
    const int32_t codes[] = {part.classCode, part.conjCode, part.thirdCode};
    int32_t indexes[3] = {};
    for (int i = 0; i < 3; ++i) {
        indexes[i] = table->GetLocalIndex(codes[i]);
        if (indexes[i] > 0xFF) {
            const char* name = jdcode_name(codes[i]);
            const std::string symbol = name ? name : "";
            st.Report(-1005, JDLexerText::kUnexpected + symbol, symbol, false);
            return st.stop ? kStopped : kFailed;
        }
    }
    record.SetKey(part.headword.c_str());
    record.ClearHeadwords();
    for (const std::string& extra : part.extras)
        record.AddHeadword(extra.c_str());
    record.classIndex = static_cast<uint8_t>(indexes[0]);
    record.conjugationIndex = static_cast<uint8_t>(indexes[1]);
    record.formIndex = static_cast<uint8_t>(indexes[2]);
    JDBytes body = part.body;
    body.insert(body.end(), st.shared.begin(), st.shared.end());
    record.SetBody(body);
    return kRecord;
}

bool JDLexer::CompileEntryText(const std::string& text, JDRecord& record, JDCodeTable& table, JDCCallback* callback)
{
    if (record.codeTable != &table || m_mode == kUTF16)
        return false;
    BeginText(text, table, callback);
    if (NextRecord(record, &table, true) != kRecord)
        return false;
    JDRecord further(&table);
    return NextRecord(further, &table, false) == kExhausted;
}

bool JDLexer::CompileEntryTextWithErrors(const std::string& text, JDRecord& record, JDCodeTable& table,
                                         std::string& errors)
{
    JDCCallbackS callback;
    const bool compiled = CompileEntryText(text, record, table, &callback);
    errors = callback.Messages();
    return compiled;
}
