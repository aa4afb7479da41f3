/*
 * Lets tests run the document logic without a real window. CtestDocEnv supplies a test folder,
 * settings that point into it and a recorder of the messages shown. CtestDocWindow joins a pair
 * document, its edit operations and the document logic, with CtestDocFrame in the place of the
 * framework. The logic acts on that frame through the IdocFrame calls, and a test reads the
 * effects from its public fields. Sentence text is held in Shift-JIS, so the helpers convert it to
 * the UTF-8 that the tests compare.
 */
#pragma once

#include "PairDocFixture.h"

#include "modules/cmd/CcmdFile.h"
#include "modules/data/CdataAppParam.h"
#include "modules/doc/CdocCore.h"
#include "modules/doc/CdocPairEdit.h"

#include "codepage/CodePage.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

inline std::string Utf8To(unsigned codePage, const std::string& utf8)
{
    std::string out;
    codepage::Convert(codepage::kUTF8, codePage, utf8, out);
    return out;
}

inline std::string SjisToUtf8(const std::string& sjis)
{
    std::string out;
    codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, sjis, out);
    return out;
}

inline std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteAll(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The window and framework side of one document, as the tests see it.
class CtestDocFrame : public IdocFrame
{
public:
    std::string GetWindowTitle() override { return title; }
    std::string GetPathName() override { return path; }
    // The title becomes the last part of the path, extension included: "/a/b.txt" gives "b.txt".
    // The recent list is appended to without a check for duplicates, so a test can see how often a
    // path was added.
    void SetPathName(const std::string& p, bool addToRecent) override
    {
        path = p;
        title = std::filesystem::path(p).filename().string();
        if (addToRecent)
            recent.push_back(p);
    }
    void SetWindowTitle(const std::string& t) override { title = t; }
    bool IsModifiedFlag() override { return modified; }
    void SetModifiedFlag(bool m) override { modified = m; }
    void SetBackupTimer(int ms) override { timer = ms; }
    bool DoFileSave() override
    {
        ++saves;
        return saveAnswer;
    }
    void RefreshViews() override { ++refreshes; }

    std::string title = "無題-JE1";
    std::string path;
    std::vector<std::string> recent;
    bool modified = false;
    // -1 tells a timer that was never set from one that was set to 0.
    int timer = -1;
    int saves = 0;
    // DoFileSave writes nothing; it counts the call and returns this, so a test can play a save
    // that fails.
    bool saveAnswer = true;
    int refreshes = 0;
};

// One translation window: its pair document, edit operations, frame and document logic.
struct CtestDocWindow
{
    // The members are built in their declared order, and that order matters: edit takes the
    // document inside pair, and core takes the frame. SetEdit then joins the two sides, so core
    // must not outlive edit.
    CtestDocWindow(CdataAppParam& settings, int direction)
        : pair(direction == 0), edit(pair.doc, static_cast<int16_t>(direction)), core(settings, frame, direction)
    {
        core.SetEdit(&edit);
    }
    // The sentences as UTF-8, "original|translation" each.
    std::vector<std::string> Sentences()
    {
        std::vector<std::string> out;
        // Sentences are numbered from 1, so the last valid number equals the count.
        for (int32_t s = 1; s <= pair.doc.GetSentCount(); ++s)
            out.push_back(SjisToUtf8(Side(s, 0)) + "|" + SjisToUtf8(Side(s, 1)));
        return out;
    }

    std::string Side(int32_t sentence, uint16_t side)
    {
        char buf[512];
        pair.doc.GetVisibleText(sentence, side, buf, sizeof buf, 1);
        return buf;
    }

    CtestPairDoc pair;
    CdocPairEdit edit;
    CtestDocFrame frame;
    CdocCore core;
};

// Settings whose work folder lies in the test's folder, and the messages shown.
struct CtestDocEnv
{
    CtestDocEnv()
    {
        std::filesystem::create_directories(Work());
        settings.GetPathRecord()->m_strWorkPath = Work().string() + "/";
        settings.GetFileSetting().BackupInterval = 0;
    }
    std::filesystem::path Work() const { return folder.Path() / "work"; }
    std::filesystem::path File(const std::string& name) const { return folder.Path() / name; }
    // What is left in the work folder.
    std::vector<std::string> WorkFiles() const
    {
        // The iterator gives no fixed order, so a test that expects several files has to sort or
        // search the result.
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(Work()))
            out.push_back(e.path().filename().string());
        return out;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        for (const auto& r : recorder->Shown())
            out.push_back(r.text);
        return out;
    }

    // Declared before the settings and the recorder, so it is destroyed after them and outlasts
    // the settings that point into it.
    TestFolder folder{"docfiles"};
    CdataAppParam settings{"/nonexistent-program-folder"};
    CmsgScopedRecorder recorder;
};

#define JA1 "これは日本語の文です。"
#define JA2 "二番目の文もあります。"
#define EN1 "This is the first sentence."
#define EN2 "Here is a second one."
// Pair text: a separator line, then the original and the translation of each pair.
#define PAIRS "--/\r\n" JA1 "\r\n" EN1 "\r\n--/\r\n" JA2 "\r\n" EN2 "\r\n"
