#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct DdataFileEnv;
class CdataXMLServices;

// Unpacking an OOXML package (.docx, .pptx, .xlsx) into a folder below the work folder with Shift-JIS
// copies of its text parts for the importer, and putting translated parts back and packing it again.
// Part-list entries are "<full path>*<kind>*<number>"; kinds 0 core, 1 document, 2 header, 3 footer,
// 4 footnotes, 5 endnotes, 6 comments (Word), 7 slide, 8 notes, 9 comments (PowerPoint), 10 shared
// strings, 11 comments, 12 drawings (Excel). One caller per package at a time.
namespace CdataOOXMLPackage {

constexpr int32_t kPartMissingMessage = 40090;

// Unpacks the package into a new "ooxd" folder of the work folder (folder), lists its text parts
// (only the main one with mainPartOnly) and converts each into a Shift-JIS copy (converted, same order).
// codePage is the main part's. FALSE with env.lastError set on failure: after a failed extraction or a
// failed part nothing of the folder stays and folder is empty. The caller deletes the folder and the
// converted copies when done with them.
bool GetOOXMLDocument(DdataFileEnv& env, CdataXMLServices& xml, int32_t fileType, const std::filesystem::path& package,
                      bool mainPartOnly, std::vector<std::filesystem::path>& converted, std::vector<std::string>& parts,
                      int32_t& codePage, std::filesystem::path& folder);

// Turns each translated part ("<file>*<kind>*<number>") back into the package's form and encoding,
// puts it in place of the part of the same kind and number, and packs the folder into the package.
// The package is replaced only when every step succeeded; the translated files are deleted then.
bool SetOOXMLDocument(DdataFileEnv& env, CdataXMLServices& xml, const std::filesystem::path& package,
                      const std::vector<std::string>& translated, const std::vector<std::string>& parts,
                      int32_t codePage, const std::filesystem::path& folder);

// Append the entries of the existing parts; answer the number of entries in the list.
size_t ListWordParts(const std::filesystem::path& folder, bool mainPartOnly, std::vector<std::string>& parts);
size_t ListPresentationParts(const std::filesystem::path& folder, bool mainPartOnly, std::vector<std::string>& parts);
size_t ListWorkbookParts(const std::filesystem::path& folder, bool mainPartOnly, std::vector<std::string>& parts);

// Where the part of a list entry lives inside the folder (the entry path's tail from its kind's
// marker folder on); empty when the marker is not in the path or the kind is not 0 to 12.
std::filesystem::path GetPackagePartPath(const std::filesystem::path& folder, const std::string& entry);

// Splits an entry into path, kind and number; FALSE when it is not of that form.
bool SplitPartEntry(const std::string& entry, std::filesystem::path& path, int32_t& kind, int32_t& number);

}  // namespace CdataOOXMLPackage
