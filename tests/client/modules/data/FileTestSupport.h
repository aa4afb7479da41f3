#pragma once

#include "modules/data/DdataFileEnv.h"

#include "codepage/CodePage.h"

#include "TestFolder.h"
#include "WholeFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace filetest {

// Japanese sample text in Shift-JIS: "日本語のテキストです。これは試験です。"
inline const std::string kSjisSentence =
    "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x65\x83\x4c\x83\x58\x83\x67\x82\xc5\x82\xb7\x81\x42"
    "\x82\xb1\x82\xea\x82\xcd\x8e\x8e\x8c\xb1\x82\xc5\x82\xb7\x81\x42";

// The Shift-JIS text in another code page.
inline std::string From932(unsigned codePage, const std::string& sjis)
{
    std::string out;
    codepage::Convert(codepage::kShiftJIS, codePage, sjis, out);
    return out;
}

// ASCII text as UTF-16LE without a byte-order mark.
inline std::string Utf16LE(const std::string& ascii)
{
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// Records what the file services show and trace, and answers questions as told.
class RecordingMessages : public CdataFileMessages {
public:
    struct Shown {
        uint32_t type;
        int32_t id;
        std::string text;
    };
    void DisplayId(uint32_t type, int32_t id, int64_t, int64_t) override { shown.push_back({type, id, {}}); }
    void DisplayText(uint32_t type, const std::string& text) override { shown.push_back({type, 0, text}); }
    int32_t GetResultCode() override { return answer; }
    std::string LoadString(int32_t id) override { return "message " + std::to_string(id); }
    void Trace(const std::string& line) override { traced.push_back(line); }

    std::vector<Shown> shown;
    std::vector<std::string> traced;
    int32_t answer = 7;
};

// A fresh folder per test with a work folder and an environment over it.
class FileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(root / "work");
        env.workFolder = root / "work";
        env.messages = &messages;
    }

    std::filesystem::path Write(const std::string& name, const std::string& bytes) const
    {
        const auto path = root / name;
        WriteWholeFile(path, bytes);
        return path;
    }
    static std::string Read(const std::filesystem::path& path) { return ReadWholeFile(path); }
    size_t WorkFolderEntries() const
    {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(env.workFolder),
                                                 std::filesystem::directory_iterator()));
    }

    TestFolder folder{"brennic_files"};
    const std::filesystem::path root = folder.Path();
    RecordingMessages messages;
    DdataFileEnv env;
};

}  // namespace filetest
