// Feeds arbitrary bytes as a sentence to the tag-phrase marking with translate and ignore tables,
// and checks that every phrase found lies inside the sentence, in order, and that the document
// takes or refuses the ranges without harm. The tables are read once; each input gets a fresh document.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "FuzzFile.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNEditLink.h"
#include "modules/importexport/CdataNIo.h"
#include "modules/markup/CSpExtTagTbl.h"
#include "modules/markup/CTagPhrase.h"
#include "notifex/CmsgApi.h"

namespace {

class QuietDisplay : public CmsgDisplay {
public:
    int Show(const CmsgRequest&) override { return CmsgResult::kOk; }
};

void Write(const std::filesystem::path& path, const std::string& bytes)
{
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

bool Inside(const CTPPos& span, size_t size)
{
    return span.nPos >= 0 && span.nLen >= 0 && static_cast<size_t>(span.nPos) + static_cast<size_t>(span.nLen) <= size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (CmsgApi::SetDisplay(std::make_shared<QuietDisplay>()), true);
    static const std::filesystem::path folder = FuzzBasePath() + "_tagphrase";
    static CSpExtTagTbl table;
    static const bool written = [] {
        std::filesystem::create_directories(folder);
        Write(folder / "trans.tbl", "<B></B>\n<I></I>\n<BR>\n<SPAN></SPAN>\n");
        Write(folder / "ignore.tbl", "<SCRIPT></SCRIPT>\n");
        Write(folder / "doc.cat", "TRANSLATE trans.tbl\nIGNORE ignore.tbl\n");
        table.Load((folder / "trans.tbl").c_str());
        return true;
    }();
    (void)quiet;
    (void)written;
    CdataNEditLink editor;
    CdataNBase doc;
    doc.Init(&editor, 0x100, folder.c_str(), folder.c_str(), 8);
    std::string translate, ignore;
    auto* io = dynamic_cast<CdataNIo*>(doc.GetIo());
    if (io == nullptr || io->FindCatalog((folder / "doc.cat").c_str(), &translate, &ignore, nullptr) != 1)
        __builtin_trap();
    const std::string text(reinterpret_cast<const char*>(data), size);
    CSpVector<CTagPhrase> phrases;
    BuildTagPhrases(text, &table, nullptr, phrases);
    for (int32_t i = 0; i < phrases.GetCount(); ++i) {
        const CTagPhrase& p = phrases[i];
        if (!Inside(p.start, size) || (p.bHasEnd && (!Inside(p.content, size) || !Inside(p.end, size) ||
                                                     p.content.nPos != p.start.nPos + p.start.nLen ||
                                                     p.end.nPos != p.content.nPos + p.content.nLen)))
            __builtin_trap();
    }
    // The same text through the document: a sentence of the text up to its first NUL.
    const std::string sentence = text.substr(0, std::min(text.find('\0'), size_t{2000}));
    while (doc.GetLineCount() > 0) doc.DeleteSent(1, kNNumberLine);
    doc.InsertSent(0, sentence.c_str(), "", MakeEntryHeader(0, 0, 0, 0, 0, -1), nullptr, kNNumberLine, 1);
    if (doc.GetLineCount() == 1)
        io->MarkTagPhrases(1, kNNumberLine);
    doc.FlushCurSent();
    return 0;
}
