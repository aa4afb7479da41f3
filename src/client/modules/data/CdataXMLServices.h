#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// What the package and input services call of the XML layer: re-encoding a part through xmllint,
// the tag rewriting around the importer, text extraction of a part, the language probe of an XML file
// and the loading of the XML user-tag table. The XML layer implements it; every call stands alone.
class CdataXMLServices {
public:
    virtual ~CdataXMLServices() = default;
    // Re-encodes an XML file into the named encoding; on failure writes the tool's output into
    // errorFile (when named). TRUE on success.
    virtual bool ConvertFormat(const std::filesystem::path& input, const std::filesystem::path& output,
                               const std::string& encodingName, const std::filesystem::path& errorFile) = 0;
    // Writes a Shift-JIS part with its tags prepared for the importer.
    virtual bool ReplacePreTag(const std::filesystem::path& input, const std::filesystem::path& output) = 0;
    // Writes a translated part back in the package's own tag form.
    virtual bool ReplacePostTag(const std::filesystem::path& input, const std::filesystem::path& output) = 0;
    // Writes the text of a part (its Shift-JIS copy) into textFile; FALSE when no text could be extracted.
    virtual bool ExtractText(const std::filesystem::path& part, const std::filesystem::path& textFile,
                             const std::filesystem::path& errorFile) = 0;
    // Parses an XML file; sets whether its text is Japanese (0 or 1) and its code page. On failure
    // errorText holds the parse error's text.
    virtual bool LoadXMLText(const std::filesystem::path& path, int32_t& japanese, int32_t& codePage,
                             std::string& errorText) = 0;
    // (Re)loads the XML user-tag table from its file; on failure errorText holds the parse error's text
    // and the table keeps what it read.
    virtual bool LoadUserTagTable(const std::filesystem::path& path, std::string& errorText) = 0;
};
