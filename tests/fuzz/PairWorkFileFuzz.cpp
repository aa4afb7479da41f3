// Feeds arbitrary bytes to the pair document's work file and to the colouring from engine data.
// The first two bytes give the length of a work-file image: records are written by the work file
// itself, the file is then replaced by the image (as damage would), and records are read at offsets
// the image names and rewritten in place. The rest of the input is the decoded engine data of an
// entry, from which its words are coloured.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzFile.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNServices.h"
#include "modules/data/CdataNWio.h"

namespace {

// Hands out the input as decoded words, as the engine-data decoders would.
class PassThroughDecoder : public CdataNEngineDecoder {
public:
    int32_t DecodeJE(const uint8_t* data, int32_t length, uint16_t* out, int32_t bytes) override
    {
        std::memcpy(out, data, static_cast<size_t>(std::min(length, bytes)));
        return length;
    }
    int32_t DecodeEJ(const uint8_t* data, int32_t length, uint16_t* out, int32_t bytes) override
    {
        return DecodeJE(data, length, out, bytes);
    }
};

uint32_t Le32(const uint8_t* p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void FuzzWorkFile(const uint8_t* image, size_t size)
{
    const std::string path = FuzzBasePath() + ".wio";
    CdataNWio wio;
    if (wio.OpenFile(path.c_str()) != 0)
        return;
    const std::vector<uint8_t> record(100, 7);
    wio.Write(-1, 10, record.data());
    wio.Write(-1, 100, record.data());
    if (!WriteFuzzFile(path, image, size))
        return;
    std::vector<uint8_t> buffer(256);
    std::vector<int32_t> offsets = {0, 50, -1};
    for (size_t at = 0; at + 4 <= size && offsets.size() < 8; at += 4)
        offsets.push_back(static_cast<int32_t>(Le32(image + at)));
    for (int32_t offset : offsets) {
        int32_t length = 0;
        wio.Read(offset, &length, buffer.data(), static_cast<int32_t>(buffer.size()));
        wio.Write(offset, 20, record.data());
    }
}

void FuzzColouring(const uint8_t* data, size_t size, bool ej)
{
    static PassThroughDecoder decoder;
    DdataNServices services;
    services.pDecoder = &decoder;
    CdataNBase doc(services);
    const std::filesystem::path folder = FuzzBasePath() + "_pairdoc";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (doc.Init(nullptr, ej ? 0x100 : 0, folder.c_str(), folder.c_str(), 1) != 0)
        return;
    const char* org = ej ? "a book on the table" : "\x8A\xBF\x8E\x9A\x82\xCC\x96{";
    const char* trn = ej ? "\x8A\xBF\x8E\x9A\x82\xCC\x96{" : "a book on the table";
    doc.InsertSent(doc.GetLineCount(), org, trn, MakeEntryHeader(0, 0, 0, 0, 0, -1), nullptr, 0, 1);
    doc.SetExtraData(1, 0, static_cast<int32_t>(size), size ? data : nullptr, 0, nullptr, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t imageSize = std::min<size_t>(size - 2, static_cast<size_t>(data[0] << 8 | data[1]));
    FuzzWorkFile(data + 2, imageSize);
    const uint8_t* engineData = data + 2 + imageSize;
    const size_t engineSize = size - 2 - imageSize;
    FuzzColouring(engineData, engineSize, (data[0] & 1) != 0);
    return 0;
}
