#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "modules/data/CdocshuttleWrapper.h"

struct DdataFileEnv;
class CdataXMLServices;

// Input preparation before a foreign document is opened, inserted, translated as a file or counted:
// conversion of word-processor, PDF and RTF documents into text through the conversion library, the
// text check (can it be read, is it Japanese), the OOXML text check, catalogs of markup files and the
// reload of the XML user-tag table. Owns the conversion library once loaded. GUI thread only.
class CdataInputFile {
public:
    CdataInputFile(DdataFileEnv& env, CdataXMLServices& xml);

    // Path of the conversion library: the configured one, else the file beside the program.
    std::filesystem::path GetConversionLibraryPath() const;
    // 1 when the library is loaded (already, or now), 0 when it cannot be.
    int32_t LoadConversionLibrary();
    // Converts a document into a text file: 0 on success, -1 when the library or its conversion is
    // not available, else the library's code. env.lastError is emptied first and holds the reason.
    int32_t ConvertTextFile(const std::filesystem::path& source, const std::filesystem::path& target);
    // Whether the text of an OOXML package's main part is Japanese. Leaves no work file behind.
    bool CheckOOXMLFile(const std::filesystem::path& path, int32_t fileType, int32_t& japanese, std::string& message);

    // Checks that the file can be used and finds its code page and whether it is Japanese (-1 unknown,
    // 0, 1). On FALSE the user has been shown why, and env.lastError holds it.
    bool ConvertInputFile(const std::filesystem::path& path, int32_t fileType, int32_t& codePage, int32_t& japanese);
    // TRUE when the file's text (a Shift-JIS reading of its beginning) is usable; message says why not.
    bool CheckTextFile(const std::filesystem::path& path, int32_t fileType, int32_t& japanese, std::string& message);
    // The catalog of a markup file type; empty (and the current file type reset) when it is missing.
    std::filesystem::path GetCatalogPath(int32_t fileType);
    // Reloads the XML user-tag table from its file; TRUE also when there is no such file.
    bool ReloadXMLTagFilterTable(const std::filesystem::path& tablePath, std::string& message);

    static constexpr int32_t kReadErrorMessage = 40001;
    static constexpr int32_t kBinaryDataMessage = 40015;
    static constexpr int32_t kUnsupportedKindMessage = 40221;

private:
    std::string LoadMessage(int32_t id) const;
    void ShowError(const std::string& text) const;

    DdataFileEnv& m_env;
    CdataXMLServices& m_xml;
    CdocshuttleWrapper m_library;
};
