/*
 * Turns sentence pairs into an HTML table in two stages. ExportPairHtml first collects the pairs
 * in memory and closes the input, then hands them to WritePairHtml, which callers with pairs of
 * their own can use directly. The page grows in a temporary file that takes the place of the
 * output as the last step. Exceptions from the file objects end here as result codes.
 */
#include "modules/file/CfilePairHtml.h"

#include "modules/doc/CdocReplaceFile.h"
#include "modules/file/CfilePemberk.h"

#include <cstdio>

namespace CfilePairHtml {

std::string Escape(const std::string& text)
{
    // Going byte by byte is enough for Shift-JIS, whose second bytes start at 0x40, above all
    // three markup characters. "a<b&c" becomes "a&lt;b&amp;c".
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        default: out += c;
        }
    }
    return out;
}

int ExportPairHtml(const std::string& title, const std::string& pairFile, const std::string& output,
                   const std::string& charset)
{
    Pairs pairs;
    try {
        pemberk::FileInput in(pairFile);
        std::string line, original, translation;
        while (in.ReadLine(line) != 0) {
            if (line.size() < 2 || line.compare(0, 2, "--") != 0) continue;
            // Both lines are taken whatever they hold, so a text that itself starts with "--" is
            // not mistaken for a marker. An empty line still returns its line end's length; 0
            // means the end of the file.
            if (in.ReadLine(original) == 0 || in.ReadLine(translation) == 0) break;
            pairs.emplace_back(original, translation);
        }
        in.Close();
    } catch (const pemberk::FileReadOpenError&) {
        return kInputNotOpened;
    } catch (const std::exception&) {
        return kFailed;
    }
    return WritePairHtml(title, output, charset, pairs);
}

namespace {

std::string Cell(const std::string& text)
{
    // Lines read from a pair file keep their line end, so an empty text arrives as "\r\n" and
    // needs the same filler as "".
    return text.empty() || text == "\r\n" ? std::string("&nbsp;") : Escape(text);
}

}  // namespace

int WritePairHtml(const std::string& title, const std::string& output, const std::string& charset, const Pairs& pairs)
{
    const std::string temp = CdocReplaceFile::MakeTempBeside(output);
    if (temp.empty()) return kOutputNotOpened;
    int result = kOk;
    try {
        pemberk::FileOutput out(temp);
        bool written = out.Write("<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" +
                                 Escape(charset) + "\">\r\n<title>" + Escape(title) + "</title>\r\n" +
                                 "</head>\r\n<body>\r\n<table BORDER CELLPADDING=4 RULES=\"all\">\r\n" +
                                 "<tr bgcolor=#f0f0f0>\r\n<th>\x8C\xB4\x95\xB6</th><th>\x96\xF3\x95\xB6</th></tr>\r\n");
        bool first = true;
        for (const auto& [original, translation] : pairs) {
            // After one failed write the && skips the later ones, and written stays false.
            written = written && out.Write(std::string("<tr bgcolor=") + (first ? "#e0ffff" : "#f0f0f0") +
                                           ">\r\n<td width=50%>\r\n" + Cell(original) + "</td>\r\n<td width=50%>\r\n" +
                                           Cell(translation) + "</td>\r\n</tr>\r\n");
            first = !first;
        }
        written = written && out.Write("</table>\r\n</body>\r\n</html>\r\n");
        // Closed by hand because the destructor would only trace a failure. Buffered bytes may
        // reach the disk only now, and a throw here must keep the old output in place.
        out.Close();
        if (!written) result = kFailed;
    } catch (const pemberk::FileWriteOpenError&) {
        result = kOutputNotOpened;
    } catch (const std::exception&) {
        result = kFailed;
    }
    if (result == kOk && !CdocReplaceFile::Replace(temp, output)) result = kFailed;
    if (result != kOk) std::remove(temp.c_str());
    return result;
}

}  // namespace CfilePairHtml
