/*
 * Splits text into sentences in place and translates a text of several lines into one output
 * buffer. eg_translate_multi copies the line breaks, runs each line through eg_separate_sentence
 * and hands the sentences one by one to eg_translate_one, which writes straight behind what the
 * output already holds. A null text makes eg_separate_sentence reset the splitter's process-wide
 * line statistics and do nothing else.
 */
#include "api/EngineInterface.h"

#include "api/SentenceSplitter.h"
#include "pipeline/EngineStatus.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace {

// Texts whose doubled length fits here are split within this room, whatever size says.
constexpr int kSmallTextRoom = 4096;
// Leaves a short text room for what the splitter adds: 20 bytes of text get a work size of 1000,
// not 40.
constexpr int kMinMultiWork = 1000;

bool IsLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

}  // namespace

int eg_separate_sentence(char* text, int size, int* outLength)
{
    if (text == nullptr) {
        ResetLineStatistics();
        return EG_OK;
    }
    if (size < 1)
        return EG_ERR_ARGUMENT;
    const std::size_t length = std::strlen(text);
    // Lowers a large size but never raises a small one: a 100-byte text is split within 4096 bytes
    // when size is 10000, and within 50 when size is 50.
    if (2 * length <= static_cast<std::size_t>(kSmallTextRoom))
        size = std::min(size, kSmallTextRoom);
    std::string output;
    int result = 0;
    try {
        output.reserve(static_cast<std::size_t>(size));
        result = SplitSentences(text, size - 1, output);
    } catch (const std::bad_alloc&) {
        text[0] = '\0';
        return EG_ERR_MEMORY;
    }
    // The count includes the terminating NUL, for which the split above was given one byte less
    // than size.
    const std::size_t copied = std::min(output.size() + 1, static_cast<std::size_t>(size));
    std::memcpy(text, output.c_str(), copied);
    if (outLength != nullptr)
        *outLength = static_cast<int>(copied);
    return result;
}

int eg_translate_multi(int, const char* text, int size, char* output)
{
    if (text == nullptr || output == nullptr || size < 1)
        return EG_ERR_ARGUMENT;
    const std::size_t length = std::strlen(text);
    const int workSize = static_cast<int>(std::max<std::size_t>(2 * length, kMinMultiWork));
    std::string work;
    try {
        // Takes the memory once, under the catch; the resize for each line below stays within this
        // capacity.
        work.resize(static_cast<std::size_t>(workSize) + 10);
    } catch (const std::bad_alloc&) {
        return EG_ERR_MEMORY;
    }
    output[0] = '\0';
    std::size_t used = 0;
    const auto room = static_cast<std::size_t>(size);
    const char* p = text;
    for (;;) {
        while (*p == '\r' || *p == '\n') {
            if (used < room - 1)
                output[used++] = *p;
            ++p;
        }
        output[used] = '\0';
        const char* end = p;
        // A lead byte directly before the NUL counts as one byte, so the scan cannot step over the
        // end.
        while (*end != '\0' && *end != '\r' && *end != '\n')
            end += IsLeadByte(static_cast<unsigned char>(*end)) && end[1] != '\0' ? 2 : 1;
        // The breaks were skipped above, so an empty line can only mean the end of the text.
        if (end == p)
            break;
        // The splitter expects a level digit before each line.
        work.assign(1, '0');
        work.append(p, static_cast<std::size_t>(end - p));
        work.resize(static_cast<std::size_t>(std::max<std::size_t>(workSize, work.size() + 1)) + 10, '\0');
        p = end;
        int splitLength = 0;
        if (eg_separate_sentence(work.data(), workSize, &splitLength) < 0)
            return EG_ERR_MEMORY;
        const char* sentence = work.c_str();
        bool first = true;
        while (*sentence != '\0') {
            const char* stop = sentence;
            while (*stop != '\0' && *stop != '\n')
                stop += IsLeadByte(static_cast<unsigned char>(*stop)) && stop[1] != '\0' ? 2 : 1;
            const std::string line(sentence, static_cast<std::size_t>(stop - sentence));
            sentence = *stop == '\n' ? stop + 1 : stop;
            if (!first && used < room - 1) {
                output[used++] = ' ';
                output[used] = '\0';
            }
            first = false;
            if (room - used < 2)
                return EG_ERR_BUFFER_SIZE;
            // Drops the kind and mark characters that the splitter puts before each sentence.
            const std::string body = line.size() > 2 ? line.substr(2) : std::string();
            const int result = eg_translate_one(0, body.c_str(), nullptr, static_cast<int>(room - used), output + used,
                                                nullptr, nullptr);
            if (result < 0)
                return result;
            used += std::strlen(output + used);
        }
    }
    return EG_OK;
}
