// Feeds arbitrary bytes to eg_setinfo as the information block of a job, over the texts the
// block was taken with or over edited ones (the first byte chooses), then reads the restored job
// back as the caller would: its block again, the correspondence of every position, and the
// choices a caller makes over its words.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "../engine/api/TestStages.h"
#include "FuzzFile.h"
#include "api/EngineInterface.h"
#include "api/EngineStagesFactory.h"
#include "table/MtbWriter.h"

namespace {

const char* const kText = "abc\x82\xA0\x82\xA2" "def";

// An engine over the test stages and a data folder of its own, made once.
std::string& ResultText()
{
    static std::string result = [] {
        const std::filesystem::path dir = FuzzBasePath() + "_job_info";
        std::filesystem::create_directories(dir / "sys");
        MtbWriter writer;
        writer.AddTable("ConfigTable", {"AltSubj he"});
        writer.AddTable("EnglishRelativeTable", {});
        writer.WriteBinary((dir / "sys" / "jesyst.mtb").string());
        SetEngineStagesFactory(MakeTestStages);
        if (eg_init(dir.string().c_str()) != 0)
            __builtin_trap();
        std::vector<char> out(1024);
        if (eg_translate_one(0, kText, nullptr, static_cast<int>(out.size()), out.data(), nullptr, nullptr) != 0)
            __builtin_trap();
        return std::string(out.data());
    }();
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& result = ResultText();
    if (size == 0)
        return 0;
    const bool edited = (data[0] & 1) != 0;
    const std::string source = edited ? std::string("zz") + kText : std::string(kText);
    const std::string target = edited ? "Q " + result : result;
    // A copy of exactly the block's bytes, so that a read past them is caught.
    const std::vector<char> block(data + 1, data + size);
    eg_setinfo(source.c_str(), target.c_str(), block.data(), static_cast<int>(block.size()), nullptr, nullptr);
    std::vector<char> again(4096);
    if (eg_getinfo(again.data(), static_cast<int>(again.size()), nullptr, nullptr) > 0) {
        unsigned char equiv[64];
        for (int side = 0; side < 2; ++side)
            for (int position = 0; position < 24; ++position)
                eg_getequiv(side, position, equiv);
        char word[256];
        int room = sizeof word;
        eg_getword(0, &room, word, 0);
        eg_gettrntxt(sizeof word, word);
        // The choices over the restored words: an equivalent, a form, the combinations.
        const int w = size > 1 ? data[1] % 8 : 0;
        eg_setword(w, size > 2 ? data[2] % 4 : 1);
        room = sizeof word;
        if (eg_getinfl(w, &room, word) > 0)
            eg_setinfl(w, 0);
        room = sizeof word;
        eg_get_word_combination(3, &room, word, 0, 0);
        eg_gettrntxt(sizeof word, word);
    }
    return 0;
}
