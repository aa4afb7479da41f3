/*
 * Gives the import tests a document wired to the real importer, with byte-level helpers around it.
 * A test writes its input with WriteFile under the document's folder, imports it through Io(),
 * then compares Entries() with the expected values and asks Shown whether a message appeared.
 * Files are read and written in binary, so line ends and Shift-JIS bytes reach the importer
 * unchanged.
 */
#pragma once

#include "PairDocFixture.h"

#include "modules/importexport/CdataNIo.h"

#include "codepage/CodePage.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::string Sjis(const std::string& utf8)
{
    std::string out;
    codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, utf8, out);
    return out;
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // an importer opens the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A document with the real importer, and what its entries hold.
struct CtestIoDoc : CtestPairDoc
{
    explicit CtestIoDoc(bool ej = true) : CtestPairDoc(ej) {}
    CdataNIo& Io() { return *dynamic_cast<CdataNIo*>(doc.GetIo()); }

    struct Dentry
    {
        std::string org, trn;
        uint16_t flags = 0;
        uint16_t pattern = 0;
        bool operator==(const Dentry&) const = default;
    };
    std::vector<Dentry> Entries()
    {
        std::vector<Dentry> out;
        for (int32_t l = 1; l <= doc.GetLineCount(); ++l) {
            // The mask keeps bits 0, 1, 3, 6 and 8 to 11; a flag outside it can differ without
            // failing a comparison.
            out.push_back({Text(l, 0), Text(l, 1), static_cast<uint16_t>(doc.GetSentFlags(l, 0) & 0x0F4B),
                           doc.GetSentPattern(l, 0)});
        }
        return out;
    }
    std::filesystem::path File(const char* name) const { return folder / name; }
};

inline std::ostream& operator<<(std::ostream& os, const CtestIoDoc::Dentry& e)
{
    return os << "{\"" << e.org << "\", \"" << e.trn << "\", 0x" << std::hex << e.flags << std::dec << ", " << e.pattern
              << "}";
}

inline bool Shown(const CmsgScopedRecorder& r, unsigned id)
{
    const auto ids = r->ShownIds();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
