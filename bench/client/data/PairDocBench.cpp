// Timing of the pair document on a long contract: building 20,000 entries, passing every entry
// through the edit buffer, a typing burst with undo steps, and undoing. Prints the figures.
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNEditLink.h"
#include "modules/data/CdataNSent.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Timer
{
    // Set when the object is made, so declaring a Timer starts the phase; setup that should not
    // count belongs above the declaration.
    Clock::time_point start = Clock::now();
    double Elapsed() const { return Ms(Clock::now() - start); }
};

} // namespace

int main()
{
    constexpr int kEntries = 20000;
    constexpr int kTyping = 1000;
    constexpr int kUndos = 100;
    const auto folder = std::filesystem::temp_directory_path() / ("pairdoc_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);

    // Declared before the document, which is given its address, and so destroyed after it.
    CdataNEditLink editor;
    CdataNBase doc;
    if (doc.Init(&editor, 0, folder.c_str(), folder.c_str(), 1) != 0) {
        std::fprintf(stderr, "cannot initialise the document\n");
        return 1;
    }
    // A contract-like original (Japanese) and translation (English) for every entry.
    const std::string org = "\x91\xE6\x82\x50\x8F\xF0\x81\x40\x96\x7B\x8C\x5F\x96\xF1\x82\xCD\x81\x41\x94\x83\x8E\xE5"
                            "\x82\xC6\x94\x84\x8E\xE5\x82\xC6\x82\xCC\x8A\xD4\x82\xC5\x92\xF7\x8C\x8B\x82\xB3\x82\xEA\x82\xE9\x81\x42";
    const std::string trn = "Article 1. This Agreement is entered into by and between the Buyer and the Seller.";

    Timer build;
    for (int i = 0; i < kEntries; ++i) {
        // The current line count as position appends the entry after the last one.
        doc.InsertSent(doc.GetLineCount(), org.c_str(), trn.c_str(), MakeEntryHeader(0, 0, 0, 0, 0, -1), nullptr, 0, 1);
    }
    const double buildMs = build.Elapsed();

    Timer pass;
    for (int line = 1; line <= kEntries; ++line) doc.LoadCurSent(line, 0, 0, 0, 1);
    // Each load above displaces the entry in the edit buffer. Nothing displaces the last one, so
    // it is flushed here, inside the timing.
    doc.FlushCurSent();
    const double passMs = pass.Elapsed();

    // Entry 10,000 of 20,000, so the typing happens far from both ends of the document.
    const int line = kEntries / 2;
    double worstEdit = 0;
    Timer typing;
    for (int i = 0; i < kTyping; ++i) {
        const auto t0 = Clock::now();
        // One undo step for each letter. The line is recorded before the insert, since a record
        // taken later would already hold the new letter.
        doc.BeginUndo();
        doc.RecordUndo(64, line, line, line, i, 1, 0);
        doc.LoadCurSent(line, i, 1, 0, 1);
        // Position i lies just behind the letters typed so far, so they pile up in order in front
        // of the old text. The letter goes round the alphabet: i = 0 gives a, 25 gives z, 26 gives
        // a again.
        doc.GetCurSent()->InsertChar(i, 1, static_cast<uint8_t>('a' + i % 26), 0x0801);
        worstEdit = std::max(worstEdit, Ms(Clock::now() - t0));
    }
    const double typingMs = typing.Elapsed();

    double worstUndo = 0;
    int undone = 0;
    Timer undo;
    for (int i = 0; i < kUndos; ++i) {
        const auto t0 = Clock::now();
        // Asks for 100 of the 1,000 steps recorded above. Undo answers 0 when it succeeded; the
        // count is printed beside the number asked, so a shortfall shows.
        if (doc.Undo() == 0) ++undone;
        // The slowest single call is kept as well, because the average would hide it.
        worstUndo = std::max(worstUndo, Ms(Clock::now() - t0));
    }
    const double undoMs = undo.Elapsed();

    std::printf("build %d entries:          %9.2f ms  (%.4f ms per entry)\n", kEntries, buildMs, buildMs / kEntries);
    std::printf("load and write back each:  %9.2f ms  (%.4f ms per entry)\n", passMs, passMs / kEntries);
    std::printf("typing %d inserts + undo:  %9.2f ms  (%.4f ms per edit, worst %.3f ms)\n", kTyping, typingMs,
                typingMs / kTyping, worstEdit);
    std::printf("%d undos (%d undone):      %9.2f ms  (%.4f ms per undo, worst %.3f ms)\n", kUndos, undone, undoMs,
                undoMs / kUndos, worstUndo);
    std::filesystem::remove_all(folder);
    return 0;
}
