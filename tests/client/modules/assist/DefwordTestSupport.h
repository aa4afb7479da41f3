/*
 * Lets the defined-word code run in tests without windows, a translation engine or an
 * installation. DefwordDataFixture builds a temporary ej and je folder, points the module at them
 * and installs a ScriptedHost, which answers the module's questions from its public fields and
 * records what was asked. A test sets those fields and writes data files first, calls the module,
 * then reads the records. Host, folders and caches are global to the module, so the fixture sets
 * them before a test and clears them afterwards.
 */
#pragma once

#include "codepage/CodePage.h"
#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessParam.h"
#include "modules/defword/CdefwordMgr.h"
#include "modules/defword/CdefwordTables.h"

#include <array>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

// Shift-JIS from UTF-8 source text.
inline std::string S(const std::string& utf8) { return DefwordSjis(utf8); }

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    // Binary mode keeps \n from becoming \r\n on Windows. The temporary stream closes at the end
    // of the statement, so the file is complete when the function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

// An engine access that records every request 8 and refuses the numbered ones the test names.
class RecordingEngine : public CengineAccessBase {
public:
    int Request(int requestType, CengineAccessParam* param) override
    {
        // The number is taken before the request is stored, so refuse counts from 0: {1} refuses
        // the second request. Refused requests are recorded too, and a null param is kept as four
        // empty strings.
        const int number = static_cast<int>(requests.size());
        requests.push_back({requestType, param ? param->GetTranSpec() : std::array<std::string, 4>{}});
        for (int refused : refuse)
            if (refused == number) return 0;
        return 1;
    }
    std::vector<std::pair<int, std::array<std::string, 4>>> requests;
    std::vector<int> refuse;
};

// The windows of the defined words, scripted: answers in order (then Cancel), every message kept.
class ScriptedHost : public IdefwordHost {
public:
    int ShowMessage(const std::string& text, unsigned type) override
    {
        messages.push_back(text);
        types.push_back(type);
        // An empty queue means Cancel, so a test that forgets an answer stops at the question
        // instead of agreeing to it.
        if (answers.empty()) return EdefwordMessage::kIdCancel;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool GetDirection(CdataDocParam&, bool& isEJ) override
    {
        isEJ = ej;
        return hasDocument;
    }
    bool GetSentences(CdataDocParam&, DdefwordExtractSource& source) override
    {
        // The source is filled in even when hasDocument is false; the return value alone says
        // whether there is a document.
        source.m_bEJ = ej;
        source.m_aSentences = sentences;
        return hasDocument;
    }
    CengineAccessBase* GetEngine(CdataDocParam&) override { return engine; }
    bool EditRegister(CdataDocParam&, bool, CdataDefinedWordRecord& record) override
    {
        ++edits;
        // A refused edit is counted but leaves the record untouched. An accepted one changes the
        // code only if editCode is set.
        if (!editOk) return false;
        if (!editCode.empty()) record.m_strSemantic = editCode;
        return true;
    }
    void ShowSetupDlg(CdefwordMgr& mgr, const CdataDefinedWordList& list, bool useDefword) override
    {
        // Copies are kept because the caller's list may be gone when the test looks at it.
        shownList = list;
        shownFlag = useDefword;
        ++setupShown;
        // Commit stands for OK. While setupOk is false nothing is written back, which is how
        // Cancel is played.
        if (setupOk) mgr.Commit(list, useDefword);
    }
    void MarkModified(CdataDocParam&) override { ++modified; }
    void FocusActiveView() override { ++focused; }
    void UpdateToolbars() override { ++toolbars; }

    bool ej = true;
    bool hasDocument = true;
    std::vector<std::string> sentences;
    // Not owned: a test that needs an engine keeps it alive itself.
    CengineAccessBase* engine = nullptr;
    bool editOk = true;
    std::string editCode;
    bool setupOk = false;
    std::deque<int> answers;
    std::vector<std::string> messages;
    std::vector<unsigned> types;
    CdataDefinedWordList shownList;
    bool shownFlag = false;
    int setupShown = 0, edits = 0, modified = 0, focused = 0, toolbars = 0;
};

inline CdataDefinedWordRecord Word(const std::string& word, const std::string& tran = {}, const std::string& code = {})
{
    CdataDefinedWordRecord record;
    record.m_strWord = word;
    record.m_strTran = tran;
    record.m_strSemantic = code;
    return record;
}

#include "TestFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

// Installation folders of a test: ej/data and je/data with whatever the test writes (UTF-8 text is
// written as Shift-JIS), read through fresh caches.
class DefwordDataFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_folder.Path().string() + "/ej/data");
        std::filesystem::create_directories(m_folder.Path().string() + "/je/data");
        // Both paths end in a slash. The caches are reset after the switch, so nothing read from
        // an earlier test's folders is served here.
        SetDefwordSystemFolders(m_folder.Path().string() + "/ej/", m_folder.Path().string() + "/je/");
        ResetDefwordCaches();
        SetDefwordHost(&host);
    }
    void TearDown() override
    {
        // The module holds a plain pointer to the host member, which dies with the fixture, so it
        // is taken back here.
        SetDefwordHost(nullptr);
        SetDefwordSystemFolders({}, {});
        ResetDefwordCaches();
    }
    // Writes data/<name> of the direction's folder, from UTF-8 lines.
    void Data(bool ej, const std::string& name, const std::string& utf8)
    {
        // The text passes through S(), so Japanese in a test source reaches the disk as Shift-JIS.
        // The caches are not reset here.
        WriteBytes(m_folder.Path().string() + (ej ? "/ej/data/" : "/je/data/") + name, S(utf8));
    }
    std::string Path(const std::string& name) const { return m_folder.Path().string() + "/" + name; }

    TestFolder m_folder{"defword"};
    ScriptedHost host;
};
