// Replace all and the batch phrase dialog's set all on a 20,000-entry document with 2,000 matches,
// each against a loop of the editor's find-next alone over the same document (goal: at most 2x,
// each under 2 s), and GNU sed replacing the same matches in a text file of the same sentences.
#include "modules/cmd/CattrPhraseCollectModel.h"
#include "modules/cmd/CfindReplaceModel.h"
#include "modules/data/CdataNBase.h"
#include "modules/edit/CeditNEditBase.h"
#include "modules/edit/CeditNRecordSurface.h"
#include "modules/edit/IeditNWindow.h"
#include "notifex/CmsgApi.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kEntries = 20000;
// Entries whose number is a multiple of this hold NEEDLE, once each, so main expects 20000 / 10 =
// 2000 from all three counts. The expectation is computed from both constants and follows when
// either changes.
constexpr int kEvery = 10;

// Keeps the fraction: 1.5 ms stays 1.5 and is not cut to a whole count.
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Answers 1 at once to whatever is shown, so that no message waits for a person while a
// measurement runs.
class CquietDisplay : public CmsgDisplay {
public:
    int Show(const CmsgRequest&) override { return 1; }
};

// A recording surface that forgets each finished paint, as a screen would: the bench measures the
// editor's painting, not a record growing over thousands of paints.
class BenchSurface : public CeditNRecordSurface {
public:
    void End() override
    {
        // The base finishes the paint first; clearing afterwards also drops anything its End adds
        // to the record.
        CeditNRecordSurface::End();
        calls.clear();
    }
};

class BenchWindow : public IeditNWindow {
public:
    IeditNSurface* GetSurface() override { return &surface; }
    void GetOwnerClientSize(int32_t& w, int32_t& h) override
    {
        // A fixed size, so that the editors of all three measurements are laid out over the same
        // area.
        w = 1016;
        h = 700;
    }
    void Move(int32_t, int32_t, int32_t, int32_t, bool) override {}
    BenchSurface surface;
};

std::string Sentence(int i)
{
    // Built from the number alone, so the three documents and the file for sed hold the same text.
    // Sentence(100) names schedule 3 (100 % 97) and, as 100 % 10 is 0, ends in "of the NEEDLE
    // order."
    std::string text = "Clause " + std::to_string(i) + ": the supplier shall deliver the goods in schedule " +
                       std::to_string(i % 97) + " within thirty days";
    if (i % kEvery == 0)
        text += " of the NEEDLE order";
    return text + ".";
}

// An editor over a fresh document of the bench's sentences.
struct Editor {
    explicit Editor(const std::filesystem::path& folder, int number)
    {
        // On a failed Create the constructor returns with ok still false; main tests ok before it
        // touches edit.
        if (edit.Create(&window, 0x0500, nullptr, 4, folder.c_str(), folder.c_str(), number) != 0)
            return;
        CdataNBase& doc = *edit.GetDocument();
        // Deletes from the front until no line is left, so that the inserts below start from
        // nothing and sentence i becomes entry i.
        while (doc.GetLineCount() > 0)
            doc.DeleteSent(1, 0);
        // i - 1 is the number of entries already in, so sentence 1 goes in at 0 and each later one
        // is appended.
        for (int i = 1; i <= kEntries; ++i)
            doc.InsertSent(i - 1, Sentence(i).c_str(), "", MakeEntryHeader(0, 0, 0, 0, 0, -1), nullptr, 0, 1);
        // Drops the undo steps of filling the document, so the timed commands start from an empty
        // history.
        doc.ClearUndoHistory();
        edit.ResizeToParent(1);
        // The caret starts in entry 1, so that a forward search covers the document from its top.
        edit.SetCaretPos(1, 0, 0, int16_t{0}, int16_t{1}, int16_t{0});
        ok = true;
    }
    // Declared before edit: members are destroyed in reverse order, so the window and its surface
    // outlive the editor that holds the window's address.
    BenchWindow window;
    CeditNEditBase edit;
    bool ok = false;
};

// Runs sed over the file into out, without a shell; answers the time taken.
double RunSed(const std::filesystem::path& in, const std::filesystem::path& out)
{
    // Taken before the fork, so the time includes starting the process as well as sed's own work.
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // In the child, standard output is turned to the file before the exec; sed inherits it,
        // which does the work of a shell's redirection.
        std::FILE* sink = std::freopen(out.c_str(), "w", stdout);
        if (!sink)
            _exit(127);
        execlp("sed", "sed", "-e", "s/NEEDLE/PIN/g", in.c_str(), static_cast<char*>(nullptr));
        // Reached only when sed could not be started. _exit ends the child without flushing the
        // stdio buffers it copied from the parent, and 127 makes the parent answer -1.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const double ms = Ms(Clock::now() - start);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

}  // namespace

int main()
{
    CmsgApi::SetDisplay(std::make_shared<CquietDisplay>());
    const auto folder = std::filesystem::temp_directory_path() / ("bench_find_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const int matches = kEntries / kEvery;
    int found = 0, replaced = 0, set = 0;
    double findMs = 0, replaceMs = 0, setMs = 0;
    {
        // Each measurement has an editor and a block of its own: the replacements of one cannot
        // change what the next searches, and one editor is gone before another is built.
        Editor e(folder, 1);
        if (!e.ok)
            return 1;
        e.edit.GetFindList() = {"NEEDLE"};
        const auto start = Clock::now();
        // Each call goes on from the match before it; a result of 0 or less ends the loop.
        while (e.edit.FindString(CeditNEditBase::kFindForward, nullptr, nullptr, 0) > 0)
            ++found;
        findMs = Ms(Clock::now() - start);
    }
    {
        Editor e(folder, 2);
        if (!e.ok)
            return 1;
        e.edit.SetFindDialogOpen(true);
        CfindReplaceModel model;
        model.SetFindData("NEEDLE", nullptr, 0x0A, 0);
        model.Init(nullptr, 0);
        model.m_replace = "PIN";
        const auto start = Clock::now();
        replaced = model.ReplaceAll(e.edit, 0);
        replaceMs = Ms(Clock::now() - start);
    }
    {
        Editor e(folder, 3);
        if (!e.ok)
            return 1;
        const std::string first = Sentence(kEvery);
        // The selection handed to the dialog's model is the first match, in entry 10: at is where
        // NEEDLE starts in that sentence and at + 6 where its six letters end.
        const auto at = static_cast<int32_t>(first.find("NEEDLE"));
        e.edit.SelectRange(kEvery, at, 0, kEvery, at + 6, 0, 2);
        CattrPhraseCollectModel model(&e.edit, 0);
        model.m_text = "NEEDLE";
        model.m_nKindRow = 2;
        const auto start = Clock::now();
        set = model.SetAll();
        setMs = Ms(Clock::now() - start);
    }
    const auto text = folder / "sentences.txt";
    {
        std::ofstream out(text, std::ios::binary);
        for (int i = 1; i <= kEntries; ++i)
            out << Sentence(i) << '\n';
    }
    const double sedMs = RunSed(text, folder / "replaced.txt");
    std::filesystem::remove_all(folder);

    std::printf("%d entries, %d matches\n", kEntries, matches);
    std::printf("find-next loop : %8.1f ms (%d found)\n", findMs, found);
    std::printf("replace all    : %8.1f ms (%d replaced)  ratio to find-next %.2f (goal <= 2)\n", replaceMs, replaced,
                replaceMs / findMs);
    std::printf("set all        : %8.1f ms (%d set)       ratio to find-next %.2f (goal <= 2)\n", setMs, set,
                setMs / findMs);
    if (sedMs >= 0)
        std::printf("GNU sed        : %8.1f ms               replace all / sed %.1f\n", sedMs, replaceMs / sedMs);
    else
        std::printf("GNU sed        : not run\n");
    // The exit code judges the counts, not the speed goals: 0 when all three equal matches, 2 when
    // one differs. 1 was returned earlier if an editor could not be set up.
    return found == matches && replaced == matches && set == matches ? 0 : 2;
}
