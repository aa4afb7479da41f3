// Megabytes per second of our markup parser (Parse and CollectTextRuns over the HTML 4.01
// transitional DTD) against libxml2's HTML parser on the same 1 MB of HTML, with the share of
// libxml2's text characters that our text runs hold. The HTML is made from the Japanese manual
// pages: paragraphs without end tags, definition lists, tables without end tags, bold and italic
// inline tags. Ours reads Shift-JIS, libxml2 UTF-8; conversions and the text comparison happen
// outside the timing, and so does a DTD-only parse whose time is taken off ours.
// Usage: bench_sgml_parse [DTD folder] [manual page folder]
#include "modules/markup/CSgmlDocument.h"

#include "codepage/CodePage.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The target counts UTF-8 bytes (1,048,576) and is a point to stop at, not a limit: MakeHtml tests
// it only between pages, so the last page taken goes in whole and the result runs over.
constexpr size_t kTargetSize = 1 << 20;

// Decompresses in 64 KB pieces. A file that can't be opened gives an empty string, and a read
// error ends the loop like the end of the file, keeping what was read before it.
std::string ReadGzip(const fs::path& path)
{
    std::string out;
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) return out;
    char buffer[65536];
    int n = 0;
    while ((n = gzread(file, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    gzclose(file);
    return out;
}

// Working byte by byte is fine for UTF-8, since no byte of a multi-byte character equals one of
// the three ASCII signs. One pass over the input also means that the "&" of an entity just written
// is not escaped again.
std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else out += c;
    }
    return out;
}

// One line of roff text as HTML: font escapes become <b> and <i>, other escapes are dropped.
std::string InlineHtml(const std::string& line)
{
    std::string out;
    // The font tag now open, empty for none. At most one is open at a time, so tags never nest:
    // "\fBls\fR" gives "<b>", then "ls", then "</b>" when R sets this back to empty.
    std::string open;
    for (size_t i = 0; i < line.size(); ++i) {
        // A backslash at the very end of the line has no escape letter after it, so it is copied
        // like ordinary text.
        if (line[i] != '\\' || i + 1 >= line.size()) {
            out += Escape(std::string(1, line[i]));
            continue;
        }
        const char e = line[++i];
        if (e == 'f' && i + 1 < line.size()) {
            const char font = line[++i];
            if (!open.empty()) out += "</" + open + ">";
            // Font letters other than B and I, such as R and P, lead back to plain text. The old
            // tag must be closed before this line, because its name is overwritten here.
            open = font == 'B' ? "b" : font == 'I' ? "i" : "";
            if (!open.empty()) out += "<" + open + ">";
        } else if (e == '-' || e == 'e') {
            out += e == '-' ? "-" : "\\";
        } else if (e == '(' && i + 2 < line.size()) {
            // A named character such as "\(bu" is dropped whole: these two steps pass over its
            // name, and the loop's own step moves on behind it.
            i += 2;
        }
    }
    // Closing here keeps an inline tag from reaching into the next line or the block tags that
    // MakeHtml puts around it.
    if (!open.empty()) out += "</" + open + ">";
    return out;
}

// The pages as one HTML document of about kTargetSize bytes.
std::string MakeHtml(const fs::path& folder)
{
    std::vector<fs::path> pages;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".gz") pages.push_back(entry.path());
    }
    // Directory order is unspecified, so sorting is what makes the same folder give the same
    // document, and comparable times, on every run.
    std::sort(pages.begin(), pages.end());
    std::string html = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
                       "<html><head><title>manual pages</title></head>\n<body>\n";
    // Counts section headings over all pages, not tables; it also supplies the number shown in
    // each table.
    int table = 0;
    for (const fs::path& page : pages) {
        if (html.size() >= kTargetSize) break;
        std::string roff = ReadGzip(page);
        size_t start = 0;
        bool inList = false;
        // Set while an element is open that can take text. It and inList start afresh with each
        // page, which is why an open list is closed after the page's last line.
        bool paragraph = false;
        while (start < roff.size()) {
            size_t end = roff.find('\n', start);
            // A last line without a line break runs to the end of the text; start then lands one
            // past the size and the loop ends.
            if (end == std::string::npos) end = roff.size();
            std::string line = roff.substr(start, end - start);
            start = end + 1;
            if (line.rfind(".SH", 0) == 0) {
                if (inList) html += "</dl>\n";
                inList = false;
                paragraph = false;
                html += "<h2>" + InlineHtml(line.size() > 4 ? line.substr(4) : "") + "</h2>\n";
                // Headings 4, 8, 12 and so on are followed by a table whose rows and cells have no
                // end tags, so both parsers must infer them. The stem takes off only ".gz":
                // "ls.1.gz" shows as "ls.1".
                if (++table % 4 == 0) {
                    html += "<table border=1><tr><th>page<th>section\n<tr><td>" + Escape(page.stem().string()) +
                            "<td>" + std::to_string(table) + "</table>\n";
                }
            } else if (line.rfind(".TP", 0) == 0) {
                if (!inList) html += "<dl>\n";
                inList = true;
                html += "<dt>";
                paragraph = true;
            } else if (line.rfind(".PP", 0) == 0 || line.rfind(".LP", 0) == 0 || line.rfind(".P", 0) == 0) {
                if (inList) html += "</dl>\n";
                inList = false;
                html += "<p>";
                paragraph = true;
            } else if (!line.empty() && (line[0] == '.' || line[0] == '\'')) {
                // Other roff requests, and comments, which also begin with a dot, leave no trace
                // in the HTML. Skipping is possible here because start already points at the next
                // line.
                continue;
            } else if (!line.empty()) {
                // Only the first text line after a heading or at the start of a page needs a tag;
                // later lines join the open element. Empty lines change nothing and so do not end
                // a paragraph.
                if (!paragraph) {
                    html += inList ? "<dd>" : "<p>";
                    paragraph = true;
                }
                html += InlineHtml(line) + "\n";
            }
        }
        if (inList) html += "</dl>\n";
    }
    return html + "</body></html>\n";
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The text with every run of white space folded to one blank.
std::string Fold(const std::string& text)
{
    std::string out;
    // A blank is only remembered here and written when a further character follows, so white space
    // at either end disappears: " a \n b " becomes "a b".
    bool blank = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            blank = true;
            continue;
        }
        if (blank && !out.empty()) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// Undoes Escape in a single pass, so "&amp;lt;" becomes "&lt;" and not "<". Each jump is one less
// than the entity's length because the loop adds the last step.
std::string DecodeEntities(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 4, "&lt;") == 0) out += '<', i += 3;
        else if (text.compare(i, 4, "&gt;") == 0) out += '>', i += 3;
        else if (text.compare(i, 5, "&amp;") == 0) out += '&', i += 4;
        else out += text[i];
    }
    return out;
}

// Collects text nodes in document order with a stack of its own, so deep nesting does not use up
// the call stack. A null node yields no text. The blank after each node matches the one main puts
// after each of our runs.
void CollectXmlText(xmlNode* node, std::string& out)
{
    std::vector<xmlNode*> pending{node};
    while (!pending.empty()) {
        xmlNode* n = pending.back();
        pending.pop_back();
        for (; n != nullptr; n = n->next) {
            if (n->type == XML_TEXT_NODE && n->content != nullptr) out += reinterpret_cast<const char*>(n->content), out += ' ';
            if (n->children != nullptr && n->type == XML_ELEMENT_NODE) {
                // The rest of the siblings wait until the children are done.
                if (n->next != nullptr) pending.push_back(n->next);
                // Pushed after the siblings so that it is popped first. In "<p>a<b>b</b>c</p>",
                // meeting the b element stores "c", then its children, and the text comes out as
                // a, b, c.
                pending.push_back(n->children);
                break;
            }
        }
    }
}

// The share of reference's characters (code points, white space folded) that text holds.
double Share(const std::string& text, const std::string& reference)
{
    std::u16string a, b;
    codepage::ToUTF16(codepage::kUTF8, Fold(text), a);
    codepage::ToUTF16(codepage::kUTF8, Fold(reference), b);
    // How often each UTF-16 unit of the text is still unused. Order is not compared: with text
    // "aab" and reference "abb", one a and one b are held and the second b finds none left, giving
    // 2/3.
    std::map<char16_t, long> have;
    for (char16_t c : a) ++have[c];
    long held = 0;
    for (char16_t c : b) {
        if (have[c] > 0) --have[c], ++held;
    }
    // An empty reference counts as fully held, which also avoids dividing by zero.
    return b.empty() ? 1.0 : static_cast<double>(held) / static_cast<double>(b.size());
}

}  // namespace

int main(int argc, char** argv)
{
    const fs::path dtdFolder = argc > 1 ? argv[1] : "/usr/share/xml/w3c-sgml-lib/schema/dtd/REC-html401-19991224";
    const fs::path pages = argc > 2 ? argv[2] : "/usr/share/man/ja/man1";
    const std::string utf8 = MakeHtml(pages);
    std::string sjis;
    codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, utf8, sjis);
    const fs::path work = fs::temp_directory_path() / "bench_sgml_parse";
    fs::create_directories(work);
    const std::string docPath = (work / "manual.html").string();
    const std::string logPath = (work / "errors.txt").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the parser opens it.
    std::ofstream(docPath, std::ios::binary) << sjis;
    const std::string dtd = (dtdFolder / "loose.dtd").string();
    // Each parser's MB/s is figured on the bytes it reads itself, and Japanese characters mostly
    // take two bytes in Shift-JIS but three in UTF-8. The time ratio is therefore the figure to
    // compare.
    const double mb = static_cast<double>(sjis.size()) / 1e6;
    std::printf("input: %zu bytes Shift-JIS (%zu bytes UTF-8) of HTML from %s\n", sjis.size(), utf8.size(), pages.c_str());

    // The DTD alone: untimed in the comparison, its problems printed.
    double dtdTime = 1e9;
    {
        CSgmlDocument doc;
        // No document path, only the DTD; entries not listed are null as well.
        const char* paths[CSgmlDocument::kPathCount] = {nullptr, dtd.c_str()};
        paths[CSgmlDocument::kErrorLogPath] = logPath.c_str();
        for (int run = 0; run < 5; ++run) {
            const auto t0 = Clock::now();
            doc.Parse(paths, [](int) { return 0; });
            dtdTime = std::min(dtdTime, Seconds(Clock::now() - t0));
            doc.Clear();
        }
        std::ifstream log(logPath, std::ios::binary);
        const std::string problems((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        std::printf("DTD %s: %.1f ms, problems: %s\n", dtd.c_str(), dtdTime * 1e3, problems.empty() ? "none" : "");
        if (!problems.empty()) std::printf("%s", problems.c_str());
    }

    double ours = 1e9;
    std::string ourText;
    int32_t warnings = 0;
    int32_t errors = 0;
    for (int run = 0; run < 5; ++run) {
        CSgmlDocument doc;
        const char* paths[CSgmlDocument::kPathCount] = {docPath.c_str(), dtd.c_str()};
        paths[CSgmlDocument::kErrorLogPath] = logPath.c_str();
        CSpVector<CSgmlPos*> runs;
        const auto t0 = Clock::now();
        // The callback adds to errors for code 1 and to warnings for any other code, and the comma
        // makes it return 0. Both counters run on over all five rounds, hence the division by 5
        // when they are printed.
        if (doc.Parse(paths, [&](int what) { return (what == 1 ? errors : warnings)++, 0; }) != 0) {
            std::printf("our parse failed\n");
            return 1;
        }
        doc.CollectTextRuns(runs);
        // The best DTD-only time is taken off each round: a round of 50 ms with a DTD time of 20
        // ms counts as 30 ms.
        ours = std::min(ours, Seconds(Clock::now() - t0) - dtdTime);
        ourText.clear();
        for (int32_t i = 0; i < runs.GetCount(); ++i) {
            // Offset and length are bytes of the Shift-JIS document, so the text must be cut from
            // sjis before any conversion. Clearing ourText first leaves just the last round's text
            // for the comparison.
            ourText.append(sjis, static_cast<size_t>(runs[i]->nOffset), static_cast<size_t>(runs[i]->nLength));
            ourText += ' ';
            // The collected runs belong to the caller, so each is deleted once its text is copied.
            delete runs[i];
        }
    }
    std::string ourUtf8;
    codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, ourText, ourUtf8);
    // The runs keep the markup of references and of stray tags as written.
    ourUtf8 = DecodeEntities(ourUtf8);

    double theirs = 1e9;
    std::string theirText;
    for (int run = 0; run < 5; ++run) {
        const auto t0 = Clock::now();
        // The encoding is passed explicitly because the generated HTML declares none.
        htmlDocPtr doc = htmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
                                        HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
        theirs = std::min(theirs, Seconds(Clock::now() - t0));
        if (doc == nullptr) {
            std::printf("libxml2 parse failed\n");
            return 1;
        }
        theirText.clear();
        CollectXmlText(xmlDocGetRootElement(doc), theirText);
        xmlFreeDoc(doc);
    }

    const double share = Share(ourUtf8, theirText);
    std::printf("ours (Parse + CollectTextRuns): %.1f ms, %.2f MB/s (%d reports of parse errors, %d of structure warnings)\n",
                ours * 1e3, mb / ours, errors / 5, warnings / 5);
    std::printf("libxml2 htmlReadMemory:          %.1f ms, %.2f MB/s\n", theirs * 1e3,
                static_cast<double>(utf8.size()) / 1e6 / theirs);
    std::printf("time ratio ours / libxml2: %.2f (goal: at most 3)\n", ours / theirs);
    std::printf("share of libxml2's text characters in our runs: %.2f%% (goal: at least 99%%)\n", share * 100);
    fs::remove_all(work);
    return 0;
}
