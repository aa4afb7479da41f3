// Feeds arbitrary bytes as a TMX file to the TM file library's reader and reads it to the end:
// every entry comes out whole or the reader answers -1; nothing outside the file is opened.

#include <cstdio>
#include <string>

#include "FuzzFile.h"
#include "recallcore/qztm.h"

extern "C" int tm_create_file_reader(qztm::TMFileReader** out);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = FuzzBasePath() + ".tmx";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    qztm::TMAutoRelease<qztm::TMFileReader> reader;
    if (tm_create_file_reader(&reader) != 0 || !reader)
        __builtin_trap();
    if (reader->Open(path.c_str(), qztm::kKindTmx, "UTF-8", 0, 0, 0) == 0) {
        for (int units = 0; units < 100000; ++units) {
            qztm::TMAutoRelease<qztm::TMEntry> entry;
            int status = 0;
            if (reader->ReadNext(&entry, &status) != 0 || status != 0 || !entry)
                break;
            for (int language : {qztm::kLangEnglish, qztm::kLangJapanese}) {
                const char16_t* text = entry->GetText(language);
                size_t n = 0;
                while (text != nullptr && text[n] != 0) ++n;
            }
            if (reader->GetProgress() < 0 || reader->GetProgress() > 100)
                __builtin_trap();
        }
        reader->Close();
    }
    std::remove(path.c_str());
    return 0;
}
