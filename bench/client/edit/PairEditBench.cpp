// The pair editor on a 20,000-entry document in a 1,000 x 677 pane (recording surface, no window):
// find-next from the top to a match in the last sentence, against std::search over the same visible
// texts (goal: at most 3x); and 1,000 keystrokes into the middle sentence through the character
// handler, per keystroke, against a plain insert of the same byte into the document (goal: well
// under 16 ms each).
#include "modules/data/CdataNBase.h"
#include "modules/edit/CeditNEditBase.h"
#include "modules/edit/CeditNRecordSurface.h"
#include "modules/edit/IeditNWindow.h"
#include "notifex/CmsgApi.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Answers each message at once with 1 and shows nothing, so messages raised while the editor works
// add no output to the times.
class CquietDisplay : public CmsgDisplay
{
public:
    int Show(const CmsgRequest&) override { return 1; }
};

// Gives the editor a recording surface and an owner size but no real window, hence the empty Move.
// The surface is a member and is handed out by address, so this object has to outlive the editor;
// main declares it first for that reason.
class BenchWindow : public IeditNWindow
{
public:
    IeditNSurface* GetSurface() override { return &surface; }
    void GetOwnerClientSize(int32_t& w, int32_t& h) override
    {
        w = 1016;
        h = 700;
    }
    void Move(int32_t, int32_t, int32_t, int32_t, bool) override {}
    CeditNRecordSurface surface;
};

// Varies the text by clause number and by a schedule number from 0 to 96; clause 100 names
// schedule 3. None of these texts contains the word searched for below.
std::string Sentence(int i)
{
    return "Clause " + std::to_string(i) + ": the supplier shall deliver the goods described in schedule " +
           std::to_string(i % 97) + " within thirty days of the order date.";
}

}  // namespace

int main()
{
    // Installed before the editor is created, so that messages from creating and filling it are
    // silent as well.
    CmsgApi::SetDisplay(std::make_shared<CquietDisplay>());
    const auto folder = std::filesystem::temp_directory_path() / ("bench_pairedit_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    {
        BenchWindow window;
        CeditNEditBase edit;
        if (edit.Create(&window, 0x0400, nullptr, 4, folder.c_str(), folder.c_str(), 1) != 0) {
            std::fprintf(stderr, "editor not created\n");
            return 1;
        }
        CdataNBase& doc = *edit.GetDocument();
        while (doc.GetLineCount() > 0) doc.DeleteSent(1, 0);
        const int n = 20000;
        // The position passed is the sentence to insert after, 0 for the first, so sentence i gets
        // number i. The document was emptied just before; leftover sentences would shift the
        // numbers on which the checks below rely.
        for (int i = 1; i <= n; ++i) {
            std::string org = Sentence(i);
            // Only the last sentence holds the match, which makes each search go through the whole
            // document.
            if (i == n) org += " Needle here.";
            doc.InsertSent(i - 1, org.c_str(), "訳文", MakeEntryHeader(0, 0, 0, 0, 0, -1), nullptr, 0, 1);
        }
        // Sizing and a first full redraw happen here, ahead of the clock.
        edit.ResizeToParent(1);
        edit.Redraw(int16_t{1}, 1, -1, int16_t{6});

        // Find-next from the top.
        std::vector<double> findMs, refMs, docMs;
        for (int run = 0; run < 5; ++run) {
            // Scroll position and caret go back to the start in each run, because the search
            // before has moved to the last sentence.
            edit.ScrollToSent(1);
            edit.SetCaretPos(1, 0, 0, int16_t{0}, int16_t{1}, int16_t{0});
            const auto t0 = Clock::now();
            const int16_t r = edit.FindString(CeditNEditBase::kFindForward, "Needle", nullptr, 0);
            findMs.push_back(Ms(Clock::now() - t0));
            if (r <= 0) {
                std::fprintf(stderr, "needle not found\n");
                return 1;
            }
            // The reference: std::search over each sentence's visible text, in order.
            const std::string needle = "Needle";
            // The buffer is allocated within the timed span, but once for all sentences. Its 4,096
            // bytes are far more than any of these texts needs.
            const auto t1 = Clock::now();
            int32_t hit = 0;
            std::vector<char> buf(4096);
            for (int s = 1; s <= n && hit == 0; ++s) {
                const int32_t len = doc.GetVisibleText(s, 0, buf.data(), static_cast<int32_t>(buf.size()), 1);
                // A negative length counts as an empty text, which keeps the end from falling
                // before the beginning.
                const char* end = buf.data() + std::max(len, 0);
                const char* begin = buf.data();
                // std::search returns the end of the range when there is no match; a hit also ends
                // the loop.
                if (std::search(begin, end, needle.data(), needle.data() + needle.size()) != end) hit = s;
            }
            refMs.push_back(Ms(Clock::now() - t1));
            // The reference has to stop at the last sentence too, or the two times would cover
            // different amounts of text.
            if (hit != n) return 1;
            // Declared inside the loop so that each run starts the document's own search at
            // sentence 1, offset 0.
            int32_t fs = 1, fo = 0;
            const auto t4 = Clock::now();
            doc.FindText(fs, fo, 0, 1, needle, CeditNEditBase::kFindForward);
            docMs.push_back(Ms(Clock::now() - t4));
        }
        // With five runs, the middle of the sorted times is at index 2.
        std::sort(findMs.begin(), findMs.end());
        std::sort(refMs.begin(), refMs.end());
        std::sort(docMs.begin(), docMs.end());
        const double f = findMs[findMs.size() / 2], ref = refMs[refMs.size() / 2];
        std::printf("of which the document's own search: %.2f ms\n", docMs[docMs.size() / 2]);
        std::printf("find-next to the last of %d sentences: %.2f ms, std::search over the visible texts %.2f ms, "
                    "ratio %.2f (goal <= 3)\n",
                    n, f, ref, f / ref);

        // Keystrokes into the middle sentence.
        const int32_t mid = n / 2;
        edit.ScrollToSent(mid);
        edit.SetCaretPos(mid, 10, 0, int16_t{0}, int16_t{1}, int16_t{0});
        const int keys = 1000;
        // The 1,000 keys are timed as one span and divided, so the result is a mean, not a median.
        // The letters run from a to z and start over.
        const auto t2 = Clock::now();
        for (int k = 0; k < keys; ++k) edit.OnCharByte(static_cast<uint8_t>('a' + k % 26));
        const double perKey = Ms(Clock::now() - t2) / keys;
        const auto t3 = Clock::now();
        // The plain inserts go into the next sentence, which the keystrokes have not lengthened.
        // The flush that follows stays inside the timed span, so that work held back for the
        // current sentence is counted.
        for (int k = 0; k < keys; ++k) doc.InsertText(mid + 1, 10, 0, "b", 1, 1, 0);
        doc.FlushCurSent();
        const double perInsert = Ms(Clock::now() - t3) / keys;
        std::printf("keystroke into sentence %d: %.3f ms each, plain document insert %.3f ms each, ratio %.1f "
                    "(goal well under 16 ms)\n",
                    mid, perKey, perInsert, perKey / perInsert);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
