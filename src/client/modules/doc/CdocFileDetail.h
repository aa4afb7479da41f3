#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What the file properties dialog shows of a document: the file it was read from (or saved as), its
// kind, and the document's sentence and line counts.
struct DdocFileDetail {
    std::string strName;  // the document's name, as its window shows it
    std::string strFile;  // the file described: the original, else the document's own file
    int32_t nFileType = 0;  // the file kind; 0: no file yet, and nothing of a file is shown
    int32_t nSentCount = 0;
    int32_t nLineCount = 0;
};

namespace CdocFileDetail {

using Rows = std::vector<std::pair<std::string, std::string>>;

// The kind of file as the dialog names it ("不明" for a kind it has no name for).
std::string FileTypeText(int32_t type);
// The summary: file name, kind, folder, size and the times of the file. Empty values when the
// record has no file kind or the file cannot be looked at.
Rows SummaryRows(const DdocFileDetail& detail);
// The counts list: "文数" and "行数".
Rows CountRows(const DdocFileDetail& detail);

}  // namespace CdocFileDetail
