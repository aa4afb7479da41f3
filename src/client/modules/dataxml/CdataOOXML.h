#pragma once

#include "modules/dataxml/CdataXML.h"
#include "modules/dataxml/CdataSgmlText.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct DdataFileEnv;

// The file-to-file steps of one OOXML text part: re-encoding through the installation's xmllint,
// the tag rewriting around the importer (names of the ignore-tag table DTD/xmlignr.tbl between their
// colon and dash forms) and the extraction of a part's text for the language check. Each call stands
// alone; the table is read afresh every time. GUI thread only: the message counters of ExtractText
// are process-wide.
class CdataOOXML : public CdataXML {
public:
    // The environment gives the program's folder (bin/xmllint), the common folder (DTD/xmlignr.tbl)
    // and the message sink for status texts; it must outlive the object.
    explicit CdataOOXML(const DdataFileEnv& env);

    // Writes input re-encoded into output by xmllint ("Shift_JIS" and its aliases go as Windows-31J,
    // so that ① or 髙 survive; characters outside it become "&#N;"). TRUE when the tool ended with
    // exit code 0. Otherwise, when errorFile is given, what the tool wrote to its error output goes
    // into it (a file that cannot be created is skipped).
    bool ConvertFormat(const std::filesystem::path& input, const std::filesystem::path& output,
                       const std::string& encoding, const std::filesystem::path* errorFile);
    // Writes the character data of a part, one record a line, into textFile; the parser's messages go
    // to logFile and are counted. TRUE when the text file was written, also after parse errors.
    bool ExtractText(const std::filesystem::path& part, const std::filesystem::path& textFile,
                     const std::filesystem::path& logFile);
    // Rewrites listed names from colon to dash form where they stand inside a tag, and writes " />"
    // for "/>". FALSE, with no output, when the table cannot be read.
    bool ReplacePreTag(const std::filesystem::path& input, const std::filesystem::path& output);
    // Rewrites every listed name back from dash to colon form.
    bool ReplacePostTag(const std::filesystem::path& input, const std::filesystem::path& output);
    // Appends the names of the ignore-tag table; FALSE when it cannot be read.
    bool getIgnoreTagNameList(std::vector<std::string>& names);

    // The parser's errors and warnings during the last ExtractText.
    static int GetErrorCount();
    static int GetWarningCount();
    // Makes the tagged-text parser that ExtractText uses (by default the markup scanner).
    static void SetSgmlTextFactory(std::function<std::unique_ptr<CdataSgmlText>()> factory);

private:
    bool RewriteTags(const std::filesystem::path& input, const std::filesystem::path& output, bool pre);

    const DdataFileEnv& m_env;
};

// Escapes the five predefined entities (flag 0) or turns them and the two dash references back into
// characters (flag non-zero), walking Shift-JIS text so that a trail byte is never taken for a
// character. Escaping leaves a complete numeric character reference as it is.
std::string ConvertXMLEntity(const std::string& text, int flag);
