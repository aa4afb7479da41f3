/*
 * Runs the file-to-file steps for one XML text part and converts entities in Shift-JIS strings.
 * ConvertFormat leaves the re-encoding to an external xmllint process, while ExtractText has a
 * parser find the text positions and then reads those byte ranges from the part itself. The two
 * tag rewriters share one line-by-line routine that differs only in direction. Failures are mostly
 * traced and answered with false rather than thrown. The error and warning counters and the parser
 * factory are shared by the whole process, so a factory must be set before the extraction that is
 * to use it.
 */
#include "modules/dataxml/CdataOOXML.h"

#include "modules/data/CdataMLang.h"
#include "modules/data/DdataFileEnv.h"
#include "modules/data/PairText.h"
#include "modules/dataxml/CdataSgmlScan.h"

#include "notifex/CtraceApi.h"
#include "process/Cprocess.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

int s_errorCount = 0;
int s_warningCount = 0;

std::function<std::unique_ptr<CdataSgmlText>()>& SgmlFactory()
{
    // Built on first use, so a call made during the static initialisation of another file already
    // finds the default in place.
    static std::function<std::unique_ptr<CdataSgmlText>()> factory = [] { return std::make_unique<CdataSgmlScan>(); };
    return factory;
}

void Trace(int line, int level) { CtraceApi::TraceInfo("CdataOOXML.cpp", line, level); }

// Ties one raise of the wait count to one scope, so early returns and exceptions lower it too. A
// copy would lower the count a second time for the same raise, hence no copying.
class WaitCursor {
public:
    WaitCursor() { SetWaitCursor(1); }
    ~WaitCursor() { SetWaitCursor(0); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Every occurrence, left to right, none of them inside a replacement. The line is built anew in one
// pass: replacing in place moves the rest of a long line once for every match.
void ReplaceAll(std::string& line, const std::string& from, const std::string& to)
{
    // An empty search text matches everywhere without advancing, so the loop below would never
    // end. It can occur: a "<>" in the ignore-tag table yields an empty name.
    if (from.empty())
        return;
    size_t at = line.find(from);
    if (at == std::string::npos)
        return;
    std::string out;
    // Reserves for the highest possible number of matches, so the result never outgrows it. For
    // "/>" to " />" in a line of 10 bytes that is 10 + 5 * 1 = 15.
    out.reserve(line.size() + (to.size() > from.size() ? line.size() / from.size() * (to.size() - from.size()) : 0));
    size_t done = 0;
    for (; at != std::string::npos; at = line.find(from, done)) {
        out.append(line, done, at - done);
        out += to;
        done = at + from.size();
    }
    out.append(line, done);
    line.swap(out);
}

// Changes every dash, not just the first: "a-b-c" becomes "a:b:c".
std::string ColonForm(std::string name)
{
    for (char& c : name)
        if (c == '-')
            c = ':';
    return name;
}

// A path that begins with "-" would reach the tool as an option.
std::string AsArgument(const fs::path& path)
{
    const std::string text = path.string();
    return !text.empty() && text[0] == '-' ? "./" + text : text;
}

bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
// Half-width katakana, 0xA1 to 0xDF, take one byte. The values 0x80, 0xA0 and 0xFD to 0xFF pass
// neither this test nor IsLeadByte.
bool IsSingleByte(unsigned char b) { return b < 0x80 || (b >= 0xA1 && b <= 0xDF); }

// The length of a complete numeric character reference at text[at], 0 when none stands there.
size_t NumericReferenceLength(const std::string& text, size_t at)
{
    if (text.compare(at, 2, "&#") != 0)
        return 0;
    size_t i = at + 2;
    const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex)
        ++i;
    const size_t digits = i;
    while (i < text.size() && (hex ? std::isxdigit(static_cast<unsigned char>(text[i])) != 0
                                   : std::isdigit(static_cast<unsigned char>(text[i])) != 0))
        ++i;
    // At least one digit and the semicolon are required: "&#8211;" gives 7 and "&#x41;" gives 6,
    // but "&#;" and "&#65" give 0.
    return i > digits && i < text.size() && text[i] == ';' ? i + 1 - at : 0;
}

}  // namespace

CdataOOXML::CdataOOXML(const DdataFileEnv& env) : m_env(env) {}

int CdataOOXML::GetErrorCount() { return s_errorCount; }
int CdataOOXML::GetWarningCount() { return s_warningCount; }

void CdataOOXML::SetSgmlTextFactory(std::function<std::unique_ptr<CdataSgmlText>()> factory)
{
    // The factory must be callable and return a parser, since ExtractText dereferences the result
    // at once.
    SgmlFactory() = std::move(factory);
}

bool CdataOOXML::ConvertFormat(const fs::path& input, const fs::path& output, const std::string& encoding,
                               const fs::path* errorFile)
{
    if (m_env.messages)
        m_env.messages->DisplayText(kMsgStatus, "XMLファイルを変換中です。");
    WaitCursor wait;
    const fs::path tool = m_env.moduleFolder / "xmllint";
    // With the error code, exists answers false instead of throwing, so a folder that cannot be
    // queried is handled like a missing tool.
    std::error_code ec;
    if (!fs::exists(tool, ec)) {
        Trace(__LINE__, 1);
        CtraceApi::TraceMsg("CdataOOXML::ConvertFormat() %s が見つからない", tool.string());
        return false;
    }
    // Strict Shift_JIS has no ① or 髙: the tool writes the Windows form of it.
    const std::string target = CdataMLang::GetCodePageOfCharset(encoding) == 932 ? "Windows-31J" : encoding;
    try {
        std::string errorOutput;
        std::string reason;
        const int exitCode = process::RunAndWait(
            {tool.string(), "--noblanks", "--encode", target, "--output", AsArgument(output), AsArgument(input)},
            errorOutput, [this] { PumpMessages(); }, &reason);
        if (exitCode == -2) {
            Trace(__LINE__, 1);
            CtraceApi::TraceMsg("CdataOOXML::ConvertFormat() パイプが作成できない\n");
            return false;
        }
        // A successful run leaves an older error file untouched, so callers must go by the return
        // value and not by whether the file exists.
        if (exitCode != 0 && errorFile && !errorOutput.empty()) {
            std::ofstream out(*errorFile, std::ios::binary | std::ios::trunc);
            if (out)
                out << errorOutput;
        }
        return exitCode == 0;
    } catch (const std::exception&) {
        Trace(__LINE__, 1);
        CtraceApi::TraceMsg("CdataOOXML::ConvertFormat() 何らかのエラー\n");
        return false;
    }
}

bool CdataOOXML::ExtractText(const fs::path& part, const fs::path& textFile, const fs::path& logFile)
{
    if (m_env.messages)
        m_env.messages->DisplayText(kMsgStatus, "テキスト抽出処理中です。");
    WaitCursor wait;
    std::unique_ptr<CdataSgmlText> parser = SgmlFactory()();
    // Clears the parser on every way out. Declared after the parser, it is destroyed first, while
    // its reference is still valid.
    struct Release {
        CdataSgmlText& parser;
        ~Release() { parser.Clear(); }
    } release{*parser};
    s_errorCount = 0;
    s_warningCount = 0;
    // Load's own result is not used: positions found before a parse error are still extracted.
    // Kinds 1 and 2 are counted and answered with 0, a higher kind with its distance from 2, so 3
    // gives 1. CdataSgmlScan reports only kind 1, so with it the warning count stays 0.
    parser->Load(part, logFile, [](int kind) {
        if (kind == 1)
            ++s_errorCount;
        else if (kind == 2)
            ++s_warningCount;
        return kind == 1 || kind == 2 ? 0 : kind - 2;
    });
    Trace(__LINE__, 2);
    CtraceApi::TraceFile("CdataOOXML::ExtractText() 構文解析エラー数 = %d, ワーニング数 = %d\n", s_errorCount,
                         s_warningCount);
    // Binary mode keeps stream positions equal to the byte offsets the parser recorded. The part
    // is opened before the text file, so an unreadable part does not empty an existing text file.
    std::ifstream in(part, std::ios::binary);
    if (!in)
        return false;
    std::ofstream out(textFile, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    std::vector<CdataSgmlPos> positions;
    parser->CollectTextPositions(positions);
    std::string bytes;
    for (const CdataSgmlPos& position : positions) {
        if (position.length == -1 || position.kind != CdataSgmlText::kCharacterData)
            continue;
        // Negative lengths other than -1 count as 0 here; cast directly to size_t they would ask
        // for an enormous buffer.
        bytes.assign(static_cast<size_t>(std::max(position.length, 0)), '\0');
        // A short read leaves the fail bit set, and seekg does nothing on a failed stream, so
        // without this one bad position would spoil all later ones.
        in.clear();
        in.seekg(position.offset);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // An incomplete read becomes an empty record instead of one padded with NULs; its line is
        // still written.
        if (static_cast<size_t>(in.gcount()) != bytes.size())
            bytes.clear();
        out << bytes << "\r\n";
    }
    return true;
}

bool CdataOOXML::getIgnoreTagNameList(std::vector<std::string>& names)
{
    const fs::path table = m_env.commonFolder / "DTD" / "xmlignr.tbl";
    std::ifstream in(table);
    if (!in) {
        Trace(__LINE__, 4);
        CtraceApi::TraceMsg("CdataOOXML::getIgnoreTagNameList() エラー(%s)\n",
                            std::string("cannot open " + table.string()).substr(0, 255));
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        const size_t open = line.find('<');
        // Passing npos on lets the single test below cover both a missing "<" and a missing ">".
        // Only the first pair of a line is used, so "<w-p> note" yields "w-p".
        const size_t close = open == std::string::npos ? open : line.find('>', open);
        if (close != std::string::npos)
            names.push_back(line.substr(open + 1, close - open - 1));
    }
    // The loop normally ends by reaching the end of the file, which does not set the bad bit; only
    // a real read error does. Names appended before such an error stay in the vector.
    if (in.bad()) {
        Trace(__LINE__, 4);
        CtraceApi::TraceMsg("CdataOOXML::getIgnoreTagNameList() エラー(%s)\n",
                            std::string("cannot read " + table.string()).substr(0, 255));
        return false;
    }
    return true;
}

bool CdataOOXML::ReplacePreTag(const fs::path& input, const fs::path& output) { return RewriteTags(input, output, true); }

bool CdataOOXML::ReplacePostTag(const fs::path& input, const fs::path& output)
{
    return RewriteTags(input, output, false);
}

// Input and output must be different files, because opening the output empties it before the first
// line is read. The table is loaded before either file is opened.
bool CdataOOXML::RewriteTags(const fs::path& input, const fs::path& output, bool pre)
{
    std::vector<std::string> names;
    if (!getIgnoreTagNameList(names))
        return false;
    const char* method = pre ? "CdataOOXML::ReplacePreTag() エラー(%s)\n" : "CdataOOXML::ReplacePostTag() エラー(%s)\n";
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        Trace(__LINE__, 1);
        CtraceApi::TraceMsg(method, std::string("cannot open " + input.string()).substr(0, 255));
        return false;
    }
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    if (!out) {
        Trace(__LINE__, 1);
        CtraceApi::TraceMsg(method, std::string("cannot create " + output.string()).substr(0, 255));
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        PumpMessages();
        // Lines are split at LF and written with LF alone, so CR LF input comes out with LF, and a
        // last line without a line end gains one.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (pre)
            ReplaceAll(line, "/>", " />");
        for (const std::string& name : names) {
            const std::string colon = ColonForm(name);
            if (!pre) {
                ReplaceAll(line, name, colon);
                continue;
            }
            // Only a name that stands inside a tag, and never one at the very start of the line.
            const size_t p = line.find(colon);
            if (colon.empty() || p == std::string::npos || p == 0)
                continue;
            // The first "<" of the line must precede the name's first occurrence, and a ">" must
            // follow it. For "<w:p>" and the name "w-p", "<" is at 0, "w:p" at 1 and ">" at 4, so
            // the line becomes "<w-p>".
            const size_t lt = line.find('<');
            if (lt == std::string::npos || lt > p || line.find('>', p + colon.size()) == std::string::npos)
                continue;
            ReplaceAll(line, colon, name);
        }
        out << line << "\n";
    }
    // Flushing first brings out write errors still hidden in the buffer, so that the test below
    // sees them.
    out.flush();
    if (in.bad() || !out) {
        Trace(__LINE__, 1);
        CtraceApi::TraceMsg(method, std::string("cannot write " + output.string()).substr(0, 255));
        return false;
    }
    return true;
}

std::string ConvertXMLEntity(const std::string& text, int flag)
{
    static constexpr struct {
        const char* entity;
        char character;
    } kEntities[] = {{"&amp;", '&'},  {"&lt;", '<'},     {"&gt;", '>'},     {"&apos;", '\''},
                     {"&quot;", '"'}, {"&#8211;", '-'}, {"&#8212;", '-'}};
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        // Both bytes are copied together, because a trail byte can look like another lead byte. In
        // 0x83 0x8B 0x3C, stopping at 0x8B would carry the "<" along unescaped. A lead byte at the
        // very end is copied alone.
        if (IsLeadByte(b)) {
            out.append(text, i, 2);
            ++i;
            continue;
        }
        // Bytes that belong to neither class are dropped, in both directions.
        if (!IsSingleByte(b))
            continue;
        const char c = static_cast<char>(b);
        if (flag == 0) {
            // Only numeric references are spared. A named one is escaped again, "&amp;" becoming
            // "&amp;amp;", so text must not be escaped twice.
            const size_t reference = c == '&' ? NumericReferenceLength(text, i) : 0;
            if (reference > 0) {
                out.append(text, i, reference);
                i += reference - 1;
                continue;
            }
            switch (c) {
            case '"': out += "&quot;"; break;
            case '&': out += "&amp;"; break;
            case '\'': out += "&apos;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
            }
            continue;
        }
        bool replaced = false;
        // Replaced characters are not scanned again, so "&amp;lt;" becomes "&lt;" and not "<".
        // References not in the table are copied unchanged.
        if (c == '&')
            for (const auto& entry : kEntities)
                if (text.compare(i, std::char_traits<char>::length(entry.entity), entry.entity) == 0) {
                    out += entry.character;
                    i += std::char_traits<char>::length(entry.entity) - 1;
                    replaced = true;
                    break;
                }
        if (!replaced)
            out += c;
    }
    return out;
}
