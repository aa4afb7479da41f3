#pragma once

#include "TestFolder.h"
#include "TestStages.h"
#include "api/EngineInterface.h"
#include "api/EngineStagesFactory.h"
#include "api/MessageList.h"
#include "api/TranslationOptions.h"
#include "table/MtbWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// A data folder written by the test (its sys/jesyst.mtb holds a configuration table and an empty
// relative table, which the library's generation stage requires), the test
// stages installed, and the engine, the job, the message list and the translation options reset
// around every test.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        eg_end();
        ClearMessages();
        ResetStageHooks();
        ResetTranslationOptions();
        SetEngineStagesFactory(MakeTestStages);
        std::filesystem::create_directories(m_dir / "sys");
        WriteTables({{"ConfigTable", {"AltSubj he", "BrowseFormat 1"}}, {"EnglishRelativeTable", {}}});
    }

    void TearDown() override
    {
        eg_end();
        ClearMessages();
        SetEngineStagesFactory(nullptr);
        ResetStageHooks();
        ResetTranslationOptions();
    }

    void WriteTables(const std::vector<std::pair<std::string, std::vector<std::string>>>& tables)
    {
        MtbWriter writer;
        for (const auto& [name, rows] : tables)
            ASSERT_TRUE(writer.AddTable(name, rows));
        ASSERT_TRUE(writer.WriteBinary((m_dir / "sys" / "jesyst.mtb").string()));
    }

    std::string Folder() const { return m_dir.string(); }

    void InitEngine() { ASSERT_EQ(eg_init(Folder().c_str()), 0); }

    // eg_translate_one into a buffer of size bytes with guard bytes behind it; the guard must stay.
    static int TranslateOne(const std::string& text, int size, std::string& output)
    {
        std::string buffer(static_cast<std::size_t>(size) + 16, '#');
        const int result = eg_translate_one(0, text.c_str(), nullptr, size, buffer.data(), nullptr, nullptr);
        EXPECT_EQ(buffer.substr(static_cast<std::size_t>(size)), std::string(16, '#')) << "wrote past the buffer";
        output = size > 0 ? std::string(buffer.c_str()) : std::string();
        return result;
    }

    TestFolder m_folder{"engine"};
    const std::filesystem::path m_dir = m_folder.Path();
};
