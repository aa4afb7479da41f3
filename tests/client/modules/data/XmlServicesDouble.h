/*
 * Replaces the XML tool services with small file operations inside the test process, so callers
 * can be tested without the external tools. Data passes through files as with real tools, and the
 * boolean answers tell the caller whether to go on. Tests set the failure switches before a call
 * and read the call count and the table paths afterwards.
 */
#pragma once

#include "modules/data/CdataMLang.h"
#include "modules/data/CdataXMLServices.h"

#include "codepage/CodePage.h"

#include "WholeFile.h"

#include <fstream>
#include <set>

namespace filetest {

// Re-encodes like xmllint for declarations of the form encoding="..."; the tag rewriting copies;
// text extraction keeps what lies between tags. Failures can be switched on per operation.
class XmlServicesDouble : public CdataXMLServices {
public:
    bool ConvertFormat(const std::filesystem::path& input, const std::filesystem::path& output,
                       const std::string& encodingName, const std::filesystem::path& errorFile) override
    {
        // Counted before the failure switch is looked at, so failed attempts count too.
        ++convertCalls;
        if (failConvert) {
            std::ofstream(errorFile) << "parser error";
            return false;
        }
        std::string text = ReadWholeFile(input);
        const size_t at = text.find("encoding=\"");
        // The 10 is the length of encoding=" with its quote, so the search starts at the name
        // itself. A missing declaration passes npos on, and one test below covers both cases.
        const size_t close = at == std::string::npos ? at : text.find('"', at + 10);
        if (close == std::string::npos)
            return false;
        // The old name must be read before the replacement below overwrites it.
        const int32_t from = CdataMLang::GetCodePageOfCharset(text.substr(at + 10, close - at - 10));
        const int32_t to = CdataMLang::GetCodePageOfCharset(encodingName);
        text.replace(at + 10, close - at - 10, encodingName);
        std::string out;
        if (!codepage::Convert(static_cast<unsigned>(from), static_cast<unsigned>(to), text, out))
            return false;
        std::ofstream(output, std::ios::binary) << out;
        return true;
    }
    bool ReplacePreTag(const std::filesystem::path& input, const std::filesystem::path& output) override
    {
        // With the switch set the copy is not even tried, so no output file appears.
        return !failPreTag && Copy(input, output);
    }
    bool ReplacePostTag(const std::filesystem::path& input, const std::filesystem::path& output) override
    {
        return Copy(input, output);
    }
    bool ExtractText(const std::filesystem::path& part, const std::filesystem::path& textFile,
                     const std::filesystem::path& errorFile) override
    {
        std::ofstream(errorFile) << "";
        const std::string xml = ReadWholeFile(part);
        std::string text;
        bool inTag = false;
        for (char c : xml.substr(xml.find("?>") == std::string::npos ? 0 : xml.find("?>") + 2)) {
            if (c == '<')
                inTag = true;
            else if (c == '>')
                inTag = false;
            else if (!inTag)
                text += c;
        }
        std::ofstream(textFile, std::ios::binary) << text;
        // Markup without text counts as failure, although an empty text file has been written by
        // then.
        return !text.empty();
    }
    bool LoadXMLText(const std::filesystem::path& path, int32_t& japanese, int32_t& codePage,
                     std::string& errorText) override
    {
        const std::string xml = ReadWholeFile(path);
        // Searching backwards from position 0 can match only at the start of the file. On failure
        // the two number results stay as the caller set them.
        if (xml.rfind("<?xml", 0) != 0) {
            errorText = "XMLパースエラー";
            return false;
        }
        japanese = 0;
        codePage = 65001;
        return true;
    }
    bool LoadUserTagTable(const std::filesystem::path& path, std::string& errorText) override
    {
        // Recorded before the table is read, so tables that fail to load are listed as well; a
        // path loaded twice appears once.
        loadedTables.insert(path.string());
        if (ReadWholeFile(path).empty()) {
            errorText = "XMLパースエラー(table)";
            return false;
        }
        return true;
    }

    static bool Copy(const std::filesystem::path& from, const std::filesystem::path& to)
    {
        std::error_code ec;
        // The error code form reports a failed copy as false instead of throwing.
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
        return !ec;
    }

    bool failConvert = false;
    bool failPreTag = false;
    int convertCalls = 0;
    std::set<std::string> loadedTables;
};

}  // namespace filetest
