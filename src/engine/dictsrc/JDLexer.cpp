/*
 * Turns dictionary source or word lists into records. BeginText or BeginFile sets up a new scan
 * state over a line feeder; NextRecord then lets yylex, or ReadWordListEntry for the list options,
 * fill the state's parts and hands out one part per call before it scans again. An entry with
 * several parts therefore gives several records, each ending in the same shared bytes. CompileFile
 * repeats this until the input is used up, a stop is asked for or a record is refused, while
 * CompileEntryText accepts exactly one record.
 */
#include "dictsrc/JDLexer.h"

#include "dict/JDCodeTable.h"
#include "dict/JDFile.h"
#include "dict/JDRecord.h"
#include "dict/JDToken.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "codes/JDCodeSchema.h"
#include "dictsrc/JDLexerMessages.h"
#include "dictsrc/JDLexerState.h"
#include "text/SJISConvert.h"
#include "text/SJISText.h"

#include <fstream>

int g_egdicJtData = 0;

namespace {

// A tab is blank only in comma lists. In a tab list it separates fields, and skipping it would
// lose an empty first field.
bool IsListBlank(char c, bool tabIsBlank)
{
    return c == ' ' || c == '\r' || c == '\n' || (tabIsBlank && c == '\t');
}

// The fields of one word-list line; false for a quoted field without its closing quote.
bool SplitListLine(const std::string& line, int options, std::vector<std::string>& fields)
{
    fields.clear();
    // As-written fields keep their quotes and leading blanks, and empty fields count: "a" followed
    // by a tab gives two fields here but only one in the quoted form below.
    if ((options & JDLexer::kTabList) && (options & JDLexer::kListAsWritten)) {
        // No fields at all is how a blank line is told to ReadWordListEntry, which skips it.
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
                // A doubled quote stands for one quote and has to be tested before the closing
                // quote: "say ""hi""" gives say "hi".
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
            // Whatever stands between the closing quote and the separator is dropped: "a"x,b gives
            // a and b.
            while (p < line.size() && line[p] != separator)
                ++p;
        } else {
            while (p < line.size() && line[p] != separator)
                field += line[p++];
            // Only carriage returns are cut here; trailing spaces stay in the field.
            while (!field.empty() && field.back() == '\r')
                field.pop_back();
        }
        fields.push_back(field);
        // The test comes before the separator is stepped over, and a separator at the line's end
        // adds no empty field: "a," gives one field.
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
    // The callback is started before the feeder is filled, because its Begin call clears the line
    // count and the collected lines.
    if (callback)
        callback->BeginText(source, m_mode);
    st.feeder = std::make_unique<JDLineFeeder>(source, m_mode);
    st.Refill();
}

bool JDLexer::BeginFile(const std::string& path, JDCCallback* callback)
{
    // The file is opened before anything else changes, so a failed open leaves the earlier state
    // and the callback untouched.
    auto input = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!input->is_open())
        return false;
    m_state = std::make_unique<State>();
    State& st = *m_state;
    st.mode = m_mode;
    // The table is not known yet; NextRecord sets it on each call before it scans.
    st.callback = callback;
    if (m_options & kSourceFile)
        st.sourceFileCode = RegisterCode(nullptr, path.c_str(), JDF_SRCFILE, 0, 0, 1);
    if (callback)
        callback->BeginFile(path, m_mode);
    st.feeder = std::make_unique<JDLineFeeder>(std::move(input), m_mode);
    st.Refill();
    return true;
}

int JDLexer::CompileFile(JDFile& dictionary, const std::string& path, JDCCallback* callback)
{
    if (!BeginFile(path, callback))
        return -2000;
    JDCodeTable& table = dictionary.CodeTable();
    auto record = std::make_unique<JDRecord>(&table);
    int answer = NextRecord(*record, &table, false);
    for (long results = 0;; ++results) {
        if (answer == kStopped)
            return -3001;
        if (answer == kExhausted)
            return 0;
        // A failed entry falls through to the next one and still counts as a result, so a run with
        // failed entries can end in 0.
        if (answer == kRecord) {
            const int added = callback ? callback->Add(dictionary, *record)
                                       : (dictionary.AddRecord(*record) ? 0 : -4018);
            // A refused record ends the run; the caller learns why instead of a success.
            if (added != 0)
                return added;
        }
        if (results % 1000 == 0 && callback && callback->Report(JDCCallback::kProgress, 0, "") != 0)
            return -3001;
        record = std::make_unique<JDRecord>(&table);
        answer = NextRecord(*record, &table, false);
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
        // Counts on a line feed at or after pos whenever AtEnd is false; length + 1 then steps
        // past it.
        const size_t length = st.text.find('\n', st.pos) - st.pos;
        const std::string line = st.text.substr(st.pos, length);
        const bool wellFormed = SplitListLine(line, m_options, fields);
        if (wellFormed && fields.empty()) {
            st.Advance(length + 1);
            continue;
        }
        // A word list carries what code page 932 cannot hold in extension sequences: no report.
        st.unmapped.clear();
        st.StartEntry();
        // Tested before the field count, so that a cut line is reported as too long and not as a
        // format error.
        if (st.lineOverlong) {
            // A line the scanner buffer cannot hold is never compiled cut.
            st.Report(-1004, JDLexerText::kLineTooLong, "", false);
            st.Advance(length + 1);
            st.parts.clear();
            return st.stop ? kLexStop : kLexFailed;
        }
        if (!wellFormed || fields.size() != 2) {
            st.Report(-1004, JDLexerText::kFormatError, "", false);
            st.Advance(length + 1);
            st.parts.clear();
            return st.stop ? kLexStop : kLexFailed;
        }
        // Neither report ends the line here; the answer for the entry comes from FinishEntry. A
        // headword passes with at most 111 bytes and an SJISLength of at most 50.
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
    // A stop asked for by any report of this entry outranks the entry's own answer.
    return st.stop ? kLexStop : answer;
}

int JDLexer::NextRecord(JDRecord& record, JDCodeTable* table, bool endIsError)
{
    if (!table)
        return kExhausted;
    State& st = *m_state;
    st.table = table;
    // Parts left from the last entry go out first: an entry with three parts serves three calls
    // with one scan.
    if (st.parts.empty()) {
        const int answer = (m_options & (kTabList | kCommaList)) ? ReadWordListEntry() : yylex();
        if (answer == kLexEnd) {
            // Parts present at the end of the input mean an entry was begun but not finished,
            // which is an error even when endIsError is false.
            if (st.parts.empty() && !endIsError)
                return kExhausted;
            st.Report(-1001, JDLexerText::kUnexpectedEOF, "", false);
            st.parts.clear();
            return st.stop ? kStopped : kFailed;
        }
        // These two yylex answers have the same numbers as kFailed (2) and kStopped (3), so they
        // are passed on unchanged; the constants must stay equal.
        if (answer == kLexFailed || answer == kLexStop) {
            st.parts.clear();
            return answer;
        }
    }
    // Copied, since the erase would leave a reference dangling. The part is gone before its codes
    // are checked, so a failing part is not tried again and the parts after it still follow.
    const JDLexerPart part = st.parts.front();
    st.parts.erase(st.parts.begin());
    // The record holds its class, conjugation and third codes in one byte each: a code that the
    // table can only give a larger index would be stored as another code.
    const int32_t codes[] = {part.classCode, part.conjCode, part.thirdCode};
    int32_t indexes[3] = {};
    for (int i = 0; i < 3; ++i) {
        indexes[i] = table->GetLocalIndex(codes[i]);
        // 255 is the last index that fits; 256 would be cast to 0.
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
    // The shared bytes stay in the state, because the entry's later parts need them as well.
    body.insert(body.end(), st.shared.begin(), st.shared.end());
    record.SetBody(body);
    return kRecord;
}

bool JDLexer::CompileEntryText(const std::string& text, JDRecord& record, JDCodeTable& table, JDCCallback* callback)
{
    if (record.codeTable != &table || m_mode == kUTF16)
        return false;
    BeginText(text, table, callback);
    // With endIsError set, empty text is reported as an unexpected end; the second call leaves it
    // off, because there the end is the wanted result.
    if (NextRecord(record, &table, true) != kRecord)
        return false;
    JDRecord further(&table);
    // Another record or a failed entry makes the answer false, although record has already been
    // filled by then.
    return NextRecord(further, &table, false) == kExhausted;
}

bool JDLexer::CompileEntryTextReport(const std::string& text, JDRecord& record, JDCodeTable& table,
                                         std::string& errors)
{
    JDCCallbackS callback;
    const bool compiled = CompileEntryText(text, record, table, &callback);
    // A compile turned down before it starts, for an unbound record or UTF-16 mode, gives false
    // with errors empty.
    errors = callback.Messages();
    return compiled;
}

char JDKindLetter(int kind)
{
    return kind == 1 ? '>' : kind == 2 ? 'F' : 0;
}

char JDKindLetterExtended(int kind)
{
    static constexpr char kLetters[] = {'>', 'F', 'H', ':', 'I'};
    // The range test guards the array: kind 5 reads index 4, the last letter, while 0 and 6 give
    // 0.
    return kind >= 1 && kind <= 5 ? kLetters[kind - 1] : 0;
}
