// Feeds arbitrary bytes to the restore of a word list from the packed record that eg_setinfo hands
// over: the first byte gives the length of the result text that follows it, the rest is the
// record. A restored list has its chains walked and its ranges merged, as the exports do.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "generate/SentenceWordList.h"
#include "generate/StructureRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t textLength = std::min<std::size_t>(data[0], size - 1);
    const std::string text(reinterpret_cast<const char*>(data + 1), textLength);
    const unsigned char* record = data + 1 + textLength;
    SentenceWordList* list = RestoreWordList(text.c_str(), record, size - 1 - textLength);
    if (list == nullptr)
        return 0;
    std::vector<TextRange> ranges;
    for (const auto& word : list->sourceWords) {
        AddSourceWordRanges(word.get(), ranges);
        AddTargetWordRanges(word->firstTarget, ranges);
        list->FindSourceWordAt(word->offset);
    }
    DeleteSentenceWordList(list);
    return 0;
}
