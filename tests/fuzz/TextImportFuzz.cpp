// Feeds arbitrary bytes to the running-text import, into an English-to-Japanese and a
// Japanese-to-English document, and checks that every stored record (both sides' texts and word
// attributes, and the tag) holds exactly its text up to the first NUL and that NUL. The same bytes
// read from a file, where the reader tells which stretches need no normalising, must give the
// document the bytes give when handed over. Every input goes into documents of its own, so that
// what one leaves cannot change the next and a crash reproduces from its input alone.

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "FuzzFile.h"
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
        doc.Init(&editor, ej ? 0x100 : 0, FuzzFolder().c_str(), FuzzFolder().c_str(), number);
    }
    CdataNEditLink editor;
    CdataNBase doc;
};

bool Whole(CdataNElement* column, int32_t line, const char* stored)
{
    return column->GetLength(line) == static_cast<int32_t>(std::strlen(stored)) + 1;
}

bool SameEntries(CdataNBase& a, CdataNBase& b)
{
    CdataNSentList* la = a.GetSentList();
    CdataNSentList* lb = b.GetSentList();
    if (la->GetCount() != lb->GetCount()) return false;
    for (int32_t line = 1; line <= la->GetCount(); ++line) {
        if (std::strcmp(la->GetTag(line), lb->GetTag(line)) != 0) return false;
        if (la->Header()->GetEntry(line)->wFlags != lb->Header()->GetEntry(line)->wFlags) return false;
        for (uint16_t side : {kNSideOrg, kNSideTrn}) {
            const int32_t count = la->AttrCount(line, side);
            if (std::strcmp(la->GetText(line, side), lb->GetText(line, side)) != 0 || count != lb->AttrCount(line, side) ||
                std::memcmp(la->GetAttrs(line, side), lb->GetAttrs(line, side), sizeof(uint16_t) * static_cast<size_t>(count)) != 0)
                return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (CmsgApi::SetDisplay(std::make_shared<QuietDisplay>()), true);
    (void)quiet;
    if (size == 0)
        return 0;
    Importer ej(true, 2);
    Importer je(false, 3);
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
                    list->AttrCount(line, side) != static_cast<int32_t>(std::strlen(stored)) + 1)
                    __builtin_trap();
            }
            // A tag that is its original's text is read from the original.
            const char* tag = list->GetTag(line);
            if (list->GetColumn(CdataNSentList::kTag)->GetLength(line) == 0
                    ? tag != list->GetText(line, kNSideOrg)
                    : !Whole(list->GetColumn(CdataNSentList::kTag), line, tag))
                __builtin_trap();
        }
    }
    // A Japanese text (the reader converts an English one's letters, and checks nothing then) read
    // from a file gives what the Japanese-to-English document took from the bytes handed over.
    const std::string path = FuzzBasePath() + ".txt";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        const bool written = std::fwrite(data, 1, size, f) == size;
        std::fclose(f);
        Importer fromFile(false, 4);
        auto* fileIo = dynamic_cast<CdataNIo*>(fromFile.doc.GetIo());
        // A file the reader does not take for text is refused (the question gets no yes).
        if (written && fileIo && fileIo->LoadText(-1, path.c_str(), 0, 1, 0, 0, 0) > 0 &&
            !SameEntries(fromFile.doc, je.doc))
            __builtin_trap();
        std::remove(path.c_str());
    }
    for (Importer* importer : {&ej, &je})
        importer->doc.FlushCurSent();
    return 0;
}
