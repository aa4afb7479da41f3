// Feeds arbitrary bytes to the pair document reader as an ".edh" file, into an English-to-Japanese
// and a Japanese-to-English document: every block, line record and tail block. Each input is read
// into fresh documents, so that it alone decides what they hold.

#include <memory>
#include <string>

#include "FuzzFile.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNEditLink.h"
#include "modules/edit/CtaMiroEditFile.h"
#include "notifex/CmsgApi.h"

namespace {

class QuietDisplay : public CmsgDisplay {
public:
    int Show(const CmsgRequest&) override { return CmsgResult::kOk; }
};

struct Reader {
    explicit Reader(bool ej, int number)
    {
        doc.Init(&editor, ej ? 0x100 : 0, FuzzFolder().c_str(), FuzzFolder().c_str(), number);
        file = std::make_unique<CtaMiroEditFile>(doc);
    }
    CdataNEditLink editor;
    CdataNBase doc;
    std::unique_ptr<CtaMiroEditFile> file;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (CmsgApi::SetDisplay(std::make_shared<QuietDisplay>()), true);
    (void)quiet;
    const std::string path = FuzzBasePath() + ".edh";
    if (!WriteFuzzFile(path, data, size))
        return 0;
    Reader ej(true, 0);
    Reader je(false, 1);
    for (Reader* reader : {&ej, &je}) {
        int16_t status = 0;
        const int32_t lines = reader->file->LoadDocument(path, &status);
        if (lines != reader->doc.GetLineCount())
            __builtin_trap();
        reader->doc.FlushCurSent();
    }
    return 0;
}
