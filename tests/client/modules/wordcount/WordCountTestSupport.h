/*
 * Provides word count tests with encoded text, raw files and a host that keeps its documents in
 * memory. OpenDocument stores each pair document in docs and hands out a thin wrapper that refers
 * to it, so a test can inspect the content after the wrapper is gone. The host must therefore
 * outlive the wrappers. One mutex guards the lists and the close counter.
 */
#pragma once

#include "PairDocFixture.h"

#include "modules/data/CdataAppParam.h"
#include "modules/wordcount/IwordCountHost.h"
#include "modules/wordcount/veskWordCounter.h"

#include "codepage/CodePage.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

inline std::string Encode(unsigned codePage, const std::string& utf8)
{
    std::string out;
    codepage::Convert(codepage::kUTF8, codePage, utf8, out);
    return out;
}

// Binary mode keeps line ends and encoded bytes exactly as given; an existing file is replaced.
inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The program as the word count sees it: settings with a work folder of the test's own, and
// document windows that are plain pair documents.
class CtestWordCountHost : public IwordCountHost {
public:
    // The folder has to exist, since the listing in WorkFiles throws for a missing one.
    CtestWordCountHost()
    {
        std::filesystem::create_directories(Work());
        settings.GetPathRecord()->m_strWorkPath = Work().string() + "/";
    }

    class Cdocument : public IwordCountDocument {
    public:
        Cdocument(CtestWordCountHost& host, CtestPairDoc& pair, int direction)
            : m_host(host), m_pair(pair), m_direction(direction)
        {
        }
        // Reads the switch on each call, so setting noPairDoc also affects documents that are
        // already open.
        CdataNBase* GetPairDoc() override { return m_host.noPairDoc ? nullptr : &m_pair.doc; }
        int16_t GetDirection() override { return static_cast<int16_t>(m_direction); }
        bool HasActiveView() override { return true; }
        void RebuildDisplay() override {}
        void Close() override
        {
            std::lock_guard<std::mutex> lock(m_host.lock);
            ++m_host.closed;
        }

    private:
        CtestWordCountHost& m_host;
        CtestPairDoc& m_pair;
        int m_direction;
    };

    CdataAppParam* GetAppParam() override { return noSettings ? nullptr : &settings; }
    std::unique_ptr<IwordCountDocument> OpenDocument(int translationType) override
    {
        std::lock_guard<std::mutex> guard(lock);
        // Held by pointer so that a growing vector does not move the pair documents, to which the
        // wrappers keep references.
        docs.push_back(std::make_unique<CtestPairDoc>(translationType == 0));
        directions.push_back(translationType);
        return std::make_unique<Cdocument>(*this, *docs.back(), translationType);
    }
    bool HasConversionLibrary() override { return false; }
    // Fails for every file, with a fixed error text the tests can look for.
    int32_t ConvertTextFile(const std::string&, const std::string&, std::string& error) override
    {
        error = "no converter";
        return -1;
    }
    CdataXMLServices* GetXmlServices() override { return nullptr; }

    std::filesystem::path Work() const { return folder.Path() / "work"; }
    std::filesystem::path File(const std::string& name) const { return folder.Path() / name; }
    std::vector<std::string> WorkFiles() const
    {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(Work()))
            out.push_back(e.path().filename().string());
        return out;
    }

    // Declared first, so it is there before the other members and is destroyed after them.
    TestFolder folder{"wordcount"};
    CdataAppParam settings{"/nonexistent-program-folder"};
    CmsgScopedRecorder recorder;
    std::mutex lock;
    std::vector<std::unique_ptr<CtestPairDoc>> docs;
    std::vector<int> directions;
    int closed = 0;
    bool noSettings = false;
    // Atomic, so that a test can switch it while a count runs on another thread.
    std::atomic<bool> noPairDoc{false};
};
