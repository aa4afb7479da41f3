// Feeds arbitrary bytes to the running-text import, into an English-to-Japanese and a
// Japanese-to-English document, and checks that every stored record (both sides' texts and word
// attributes, and the tag) holds exactly its text up to the first NUL and that NUL.

#include <cstring>
#include <memory>
#include <unistd.h>

#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNEditLink.h"
#include "modules/data/CdataNSentList.h"
#include "modules/importexport/CdataNIo.h"
#include "notifex/CmsgApi.h"

namespace {

class QuietDisplay : public CmsgDisplay {
public:
    int Show(const CmsgRequest&) override { return CmsgResult::kOk; }
};

struct Importer {
    explicit Importer(bool ej, int number)
    {
        doc.Init(&editor, ej ? 0x100 : 0, "/tmp", "/tmp", number);
    }
    CdataNEditLink editor;
    CdataNBase doc;
};

bool Whole(CdataNElement* column, int32_t line, const char* stored)
{
    return column->GetLength(line) == static_cast<int32_t>(std::strlen(stored)) + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (CmsgApi::SetDisplay(std::make_shared<QuietDisplay>()), true);
    static Importer ej(true, getpid() % 50000 + 2);
    static Importer je(false, getpid() % 50000 + 3);
    (void)quiet;
    if (size == 0)
        return 0;
    for (Importer* importer : {&ej, &je}) {
        auto* io = dynamic_cast<CdataNIo*>(importer->doc.GetIo());
        if (io == nullptr)
            __builtin_trap();
        io->LoadText(static_cast<int32_t>(size), reinterpret_cast<const char*>(data), 0, 1, 0, 0, 0);
        CdataNSentList* list = importer->doc.GetSentList();
        for (int32_t line = 1; line <= importer->doc.GetLineCount(); ++line) {
            for (uint16_t side : {kNSideOrg, kNSideTrn}) {
                const char* stored = list->GetText(line, side);
                if (!Whole(list->GetColumn(CdataNSentList::TextColumn(side)), line, stored) ||
                    !Whole(list->GetColumn(CdataNSentList::AttrColumn(side)), line, stored))
                    __builtin_trap();
            }
            // A tag that is its original's text is read from the original.
            const char* tag = list->GetTag(line);
            if (list->GetColumn(CdataNSentList::kTag)->GetLength(line) == 0
                    ? tag != list->GetText(line, kNSideOrg)
                    : !Whole(list->GetColumn(CdataNSentList::kTag), line, tag))
                __builtin_trap();
        }
        importer->doc.FlushCurSent();
    }
    return 0;
}
