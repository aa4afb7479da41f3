// Saving and loading a 20,000-entry pair document (contract-like texts, phrases, 64 bytes of engine
// data each) against the same bytes written with one write, fsync and rename, and read with one read.
// Goal: save within 3x the reference, load under 200 ms.
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNEditLink.h"
#include "modules/edit/CtaMiroEditFile.h"
#include "notifex/CmsgApi.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Messages cost nothing here: the progress lines would otherwise dominate.
class CquietDisplay : public CmsgDisplay
{
public:
    int Show(const CmsgRequest&) override { return CmsgResult::kOk; }
};

// Returns the fastest round, as other load on the machine can only add time. The start value is
// larger than any real time, so the first round always replaces it. Nothing is reset between
// rounds: f has to be repeatable.
template <class F>
double Best(int rounds, F&& f)
{
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        f();
        best = std::min(best, Ms(Clock::now() - start));
    }
    return best;
}

} // namespace

int main()
{
    constexpr int kEntries = 20000;
    constexpr int kRounds = 5;
    CmsgApi::SetDisplay(std::make_shared<CquietDisplay>());
    const auto folder = std::filesystem::temp_directory_path() / ("pairfile_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);

    // The link is declared before the document that receives its address, so it is destroyed after
    // it.
    CdataNEditLink editor;
    CdataNBase doc;
    if (doc.Init(&editor, 0, folder.c_str(), folder.c_str(), 1) != 0) {
        std::fprintf(stderr, "cannot initialise the document\n");
        return 1;
    }
    const std::string org = "\x91\xE6\x82\x50\x8F\xF0\x81\x40\x96\x7B\x8C\x5F\x96\xF1\x82\xCD\x81\x41\x94\x83\x8E\xE5"
                            "\x82\xC6\x94\x84\x8E\xE5\x82\xC6\x82\xCC\x8A\xD4\x82\xC5\x92\xF7\x8C\x8B\x82\xB3\x82\xEA\x82\xE9\x81\x42";
    const std::string trn = "Article 1. This Agreement is entered into by and between the Buyer and the Seller.";
    const int16_t orgRanges[] = {2, 1, 0, 8, 0, 0, 1, 12, 20, 0, 0};
    const int16_t trnRanges[] = {1, 1, 11, 25, 0, 0};
    std::vector<uint8_t> extra(64);
    for (int i = 0; i < kEntries; ++i) {
        // Inserting at the current line count appends. Entries are numbered from 1, so the one
        // just added is i + 1 in the calls below.
        doc.InsertSent(doc.GetLineCount(), org.c_str(), trn.c_str(), MakeEntryHeader(1, 0, 0, 0, 0, -1), nullptr, 0, 1);
        // The cast keeps the low 8 bits, so the pattern moves on by one from entry to entry and
        // repeats after 256: for i = 300 the first byte is 44.
        for (size_t k = 0; k < extra.size(); ++k) extra[k] = static_cast<uint8_t>(i + k);
        doc.SetExtraData(i + 1, 0, static_cast<int32_t>(extra.size()), extra.data(), 1, nullptr, 0);
        doc.SetPhraseRanges(i + 1, 0, 0, orgRanges, 0);
        doc.SetPhraseRanges(i + 1, 1, 0, trnRanges, 0);
    }
    // Flushed before the clock starts, so that the first save does not have to deal with a pending
    // last entry.
    doc.FlushCurSent();

    CtaMiroEditFile file(doc);
    const std::string path = (folder / "bench.jdh").string();
    int status = 0;
    // The status values are combined with OR, so a failure in any round stays visible in the exit
    // code.
    const double saveMs = Best(kRounds, [&] { status |= file.SaveDocument(path, true); });
    // The saved file is read back so that the reference handles exactly the same bytes. It has to
    // exist at this point: file_size throws if it does not.
    std::vector<char> bytes(std::filesystem::file_size(path));
    {
        FILE* in = std::fopen(path.c_str(), "rb");
        if (!in || std::fread(bytes.data(), 1, bytes.size(), in) != bytes.size()) return 1;
        std::fclose(in);
    }

    // The reference: the same bytes in one write, synced, renamed over the target.
    const std::string refPath = (folder / "reference.jdh").string();
    // The order matters: fflush hands the buffered bytes to the system, fsync then forces them to
    // disk, and only the finished file is renamed. An fsync before the flush would miss what is
    // still in the buffer. From the second round on, the rename replaces the file of the round
    // before.
    const double refSaveMs = Best(kRounds, [&] {
        const std::string temp = refPath + ".tmp";
        FILE* out = std::fopen(temp.c_str(), "wb");
        if (!out) return;
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fflush(out);
        fsync(fileno(out));
        std::fclose(out);
        std::rename(temp.c_str(), refPath.c_str());
    });

    // The second document works in the same folder as the first, which is still open, and
    // therefore gets its own number, 2 instead of 1.
    CdataNEditLink editor2;
    CdataNBase loaded;
    loaded.Init(&editor2, 0, folder.c_str(), folder.c_str(), 2);
    CtaMiroEditFile loader(loaded);
    int32_t lines = 0;
    // All rounds load into the same document, so from the second on it already holds entries. Only
    // the last round's line count is kept, and the exit code compares it with the number of
    // entries written.
    const double loadMs = Best(kRounds, [&] { lines = loader.LoadDocument(path); });
    std::vector<char> back(bytes.size());
    // The buffer has its full size before the clock starts, so the reference times opening,
    // reading and closing without an allocation of its own for the data.
    const double refLoadMs = Best(kRounds, [&] {
        FILE* in = std::fopen(refPath.c_str(), "rb");
        if (!in) return;
        if (std::fread(back.data(), 1, back.size(), in) != back.size()) back.clear();
        std::fclose(in);
    });

    std::printf("pair file: %d entries, %.1f MB\n", kEntries, static_cast<double>(bytes.size()) / 1e6);
    std::printf("save  %8.2f ms   reference write+fsync+rename %8.2f ms   ratio %.2f (goal <= 3)\n", saveMs, refSaveMs,
                saveMs / refSaveMs);
    std::printf("load  %8.2f ms   reference read %8.2f ms   ratio %.1f (goal: under 200 ms)\n", loadMs, refLoadMs,
                loadMs / refLoadMs);
    std::printf("lines loaded %d, save status %d\n", lines, status);
    std::filesystem::remove_all(folder);
    // Success depends on a clean save status and the full line count; the goals for the times are
    // printed but do not affect the exit code.
    return (status == 0 && lines == kEntries) ? 0 : 1;
}
