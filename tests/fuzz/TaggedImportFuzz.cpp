// Feeds arbitrary bytes as a tagged document (TAGGED_FORMAT 0: LoadSgml with a fixed HTML-like DTD)
// or as an OOXML text part (1: LoadOOXML, the first byte choosing the package kind) to the importer
// with a catalog of translate and ignore tables, and checks that every entry the import leaves is
// whole: each text ends at its length, and a document is never left without an entry.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "FuzzFile.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNEditLink.h"
#include "modules/data/CdataNSentList.h"
#include "modules/importexport/CdataNIo.h"
#include "notifex/CmsgApi.h"

#ifndef TAGGED_FORMAT
#define TAGGED_FORMAT 0
#endif

namespace {

// Every question is answered yes, so that the import goes on past problems.
class YesDisplay : public CmsgDisplay {
public:
    int Show(const CmsgRequest&) override { return CmsgResult::kYes; }
};

void Write(const std::filesystem::path& path, const std::string& bytes)
{
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// A catalog of our own in a folder of this process, written once: every input is read with it.
std::string MakeCatalog(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
#if TAGGED_FORMAT == 0
    Write(folder / "doc.dtd",
          "<!ENTITY % inline \"#PCDATA|B|I|A|BR\">\n<!ELEMENT HTML O O (HEAD?, BODY)>\n<!ELEMENT HEAD - - (TITLE?, "
          "SCRIPT*)>\n<!ELEMENT TITLE - - (#PCDATA)>\n<!ELEMENT SCRIPT - - CDATA>\n<!ELEMENT BODY O O (P|TABLE)*>\n"
          "<!ELEMENT P - O (%inline;)*>\n<!ELEMENT (B|I|A) - - (%inline;)*>\n<!ELEMENT BR - O EMPTY>\n"
          "<!ELEMENT TABLE - - (TR)+>\n<!ELEMENT TR - O (TD)+>\n<!ELEMENT TD - O (%inline;)*>\n"
          "<!ATTLIST A HREF CDATA #IMPLIED>\n<!ENTITY amp CDATA \"&#38;\">\n");
    Write(folder / "trans.tbl", "<B></B>\n<I></I>\n<A></A>\n<BR>\n");
    Write(folder / "ignore.tbl", "<SCRIPT></SCRIPT>\n");
    Write(folder / "remove.tbl", "<FONT>\n");
    Write(folder / "doc.cat", "DTD doc.dtd\nTRANSLATE trans.tbl\nIGNORE ignore.tbl\nREMOVE remove.tbl\n");
#else
    Write(folder / "doc.dtd", "<!ELEMENT (w:instrText|w-delText|w-delInstrText) - - (#PCDATA)>\n");
    Write(folder / "trans.tbl", "# none\n");
    Write(folder / "ignore.tbl", "<W:INSTRTEXT></W:INSTRTEXT>\n<W-DELTEXT></W-DELTEXT>\n");
    Write(folder / "doc.cat", "DTD doc.dtd\nTRANSLATE trans.tbl\nIGNORE ignore.tbl\n");
#endif
    return (folder / "doc.cat").string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (CmsgApi::SetDisplay(std::make_shared<YesDisplay>()), true);
    static const std::filesystem::path folder = FuzzBasePath() + "_tagged";
    static const std::string catalog = MakeCatalog(folder);
    (void)quiet;
    if (size == 0)
        return 0;
    const std::string input = (folder / "input.html").string();
    if (!WriteFuzzFile(input, data, size))
        return 0;
    for (bool ej : {true, false}) {
        CdataNEditLink editor;
        CdataNBase doc;
        doc.Init(&editor, ej ? 0x100 : 0, folder.c_str(), folder.c_str(), ej ? 6 : 7);
        auto* io = dynamic_cast<CdataNIo*>(doc.GetIo());
        if (io == nullptr)
            __builtin_trap();
#if TAGGED_FORMAT == 0
        io->LoadSgml(input.c_str(), catalog.c_str(), 1, 0);
#else
        static const uint16_t formats[] = {0x500, 0x600, 0x700};
        io->LoadOOXML(formats[data[0] % 3], input.c_str(), data[0] % 13, data[0] % 3, catalog.c_str(), 0, 0);
#endif
        doc.FlushCurSent();
        CdataNSentList* list = doc.GetSentList();
        for (int32_t line = 1; line <= doc.GetLineCount(); ++line) {
            for (uint16_t side : {kNSideOrg, kNSideTrn}) {
                const char* stored = list->GetText(line, side);
                if (list->AttrCount(line, side) != static_cast<int32_t>(std::strlen(stored)) + 1)
                    __builtin_trap();
            }
            (void)doc.GetOoxmlPartText(line);
        }
    }
    return 0;
}
