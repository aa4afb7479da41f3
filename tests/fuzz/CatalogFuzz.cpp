// Feeds arbitrary bytes to the catalog reader of tagged imports as a ".cat" file beside a few
// tables and DTDs (the catalog may name itself as a table too), then looks up every row of the
// tables it loaded; the same bytes under another extension are the one DTD.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzFile.h"
#include "modules/importexport/CdataNIo.h"
#include "modules/markup/CSpExtTagTbl.h"
#include "notifex/CmsgApi.h"

namespace fs = std::filesystem;

namespace {

class QuietDisplay : public CmsgDisplay {
public:
    int Show(const CmsgRequest&) override { return CmsgResult::kOk; }
};

bool Readable(const std::string& path)
{
    std::ifstream file(path);
    return file.is_open();
}

void LookUpEveryRow(CSpExtTagTbl* table)
{
    if (table == nullptr)
        std::abort();
    for (int32_t i = 0; i < table->GetCount(); ++i) {
        CExtTag key;
        key.strName = table->GetItem(i).strName;
        if (!table->Find(key))
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fs::path folder = [] {
        CmsgApi::SetDisplay(std::make_shared<QuietDisplay>());
        const fs::path made = FuzzBasePath() + "_catalog";
        fs::create_directories(made / "sub");
        std::ofstream(made / "trans.tbl") << "P\nTITLE /TITLE\nli\n\nB /B\n";
        std::ofstream(made / "sub" / "ignore.tbl") << "script\nstyle /style\n";
        std::ofstream(made / "remove.tbl") << "font\n";
        std::ofstream(made / "a.dtd") << "<!ELEMENT a - - (#PCDATA)>\n";
        std::ofstream(made / "sub" / "b.dtd") << "";
        return made;
    }();
    const std::string catalog = (folder / "doc.cat").string();
    const std::string plain = (folder / "doc.dtd").string();
    if (!WriteFuzzFile(catalog, data, size) || !WriteFuzzFile(plain, data, size))
        return 0;

    CdataNIo io;
    std::string translate, ignore, remove;
    if (io.FindCatalog(catalog.c_str(), &translate, &ignore, &remove) != 1 || io.GetCatalogPath() != catalog)
        std::abort();
    if (translate.empty() != (io.GetTranslateTable() == nullptr) || ignore.empty() != (io.GetIgnoreTable() == nullptr))
        std::abort();
    for (const std::string* path : {&translate, &ignore, &remove})
        if (!path->empty() && !Readable(*path))
            std::abort();
    if (!translate.empty())
        LookUpEveryRow(io.GetTranslateTable());
    if (!ignore.empty())
        LookUpEveryRow(io.GetIgnoreTable());
    if (io.GetDtdPaths().size() > 16)
        std::abort();
    for (const std::string& dtd : io.GetDtdPaths())
        if (!Readable(dtd))
            std::abort();

    // Another extension: not read as a catalog, the file is the one DTD.
    if (io.FindCatalog(plain.c_str(), &translate, &ignore, nullptr) != 0 || io.GetDtdPaths().size() != 1 ||
        io.GetDtdPaths().front() != plain || !translate.empty() || !ignore.empty())
        std::abort();
    return 0;
}
