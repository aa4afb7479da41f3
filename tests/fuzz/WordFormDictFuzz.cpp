// Feeds arbitrary bytes to the English word-form dictionary: two bytes give the length of the
// ".idx" part (big-endian), the rest is the ".dic" block file; then look-ups in every retry mode
// and the form codes of a few words.

#include <string>

#include "FuzzFile.h"
#include "dict/EWordFormDict.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t indexSize = std::min<size_t>(size - 2, static_cast<size_t>(data[0] << 8 | data[1]));
    const std::string base = FuzzBasePath();
    if (!WriteFuzzFile(base + ".idx", data + 2, indexSize) ||
        !WriteFuzzFile(base + ".dic", data + 2 + indexSize, size - 2 - indexSize))
        return 0;
    EWordFormDict dict;
    if (!dict.Open(base))
        return 0;
    static const char* const words[] = {"give", "hour", "a", "zebra", "take off", "the big apple", "", "zzzzzzzzzzzzzz"};
    for (const char* word : words) {
        EWordFormDict::Entry entry;
        for (int retry = 0; retry <= 2; ++retry)
            dict.Find(word, 0, retry, entry);
        EWordFormDict::Forms forms;
        dict.GetForms(word, EWordFormDict::kClassNoun, forms, false);
        dict.GetForms(word, EWordFormDict::kClassVerb, forms, true);
    }
    return 0;
}
