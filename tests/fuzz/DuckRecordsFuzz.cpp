// Feeds arbitrary checker answers to the English check's client: up to 25 error records with any
// group links, spans, word indexes and replacement counts, and any user action in the correction
// dialog. The client must stay inside the records, the sentence and the host's text.

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "FuzzFile.h"
#include "modules/grammar/CduckCorrection.h"
#include "modules/grammar/DuckGc.h"

namespace {

// Hands out the fuzz bytes one by one. Past the end it yields 0, so a short input still gives a
// complete, repeatable run. byte() ranges from 0 to 255, number() from -128 to 127.
struct Input {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    int byte() { return at < size ? data[at++] : 0; }
    int number() { return static_cast<signed char>(byte()); }
};

// The operations are lambdas without captures, so they reach the input through this pointer. It
// refers to a local of the running call and is set anew for each input.
Input* g_input = nullptr;
// Owns the records that the client sees through user->errors; the next check replaces them.
std::vector<GcError> g_records;
// The length is explicit because the text contains NULs: 17 written characters plus the literal's
// own terminator.
std::string g_replacements = std::string("an\0if\0in case\0or\0", 18);
int g_checks = 0;

// A scripted checker: the second operation invents the error records, the others give fixed
// answers. The entries are matched to GcOperations by position, so their order matters.
const GcOperations kOperations = {
    [](unsigned char, GcInitBuffer*, GcUser*) { return 0; },
    [](const char* text, int remaining, int, int position, int* taken, GcUser* user) {
        Input& in = *g_input;
        // From the seventh check on, the answer is 4 and no new records are made, which limits the
        // work per input.
        if (++g_checks > 6)
            return 4;
        const int length = static_cast<int>(strnlen(text + position, remaining));
        *taken = in.number();
        // Zero or negative would mean no progress, so the rest of the text counts as taken. A
        // positive number stays even when it exceeds that rest.
        if (*taken <= 0)
            *taken = length;
        const int count = in.byte() % (kGcMaxErrors + 1);
        g_records.assign(count, GcError{});
        for (GcError& e : g_records) {
            e.word = in.number();
            e.kind = static_cast<unsigned char>(in.byte());
            // The remainder keeps its sign, so links run from -29 to 29: before the first record,
            // past the last, to the record itself or in a circle.
            e.next = in.number() % 30;
            e.alternative = in.number() % 30;
            e.wholeSentence = static_cast<unsigned char>(in.byte() & 1);
            e.start = in.number();
            e.length = in.number();
            e.deletes = static_cast<unsigned char>(in.byte() & 1);
            e.deleteStart = in.number();
            e.deleteLength = in.number();
            e.replacementCount = static_cast<unsigned char>(in.byte());
            e.replacements = g_replacements.c_str();
            // The offsets repeat 0, 3, 6, 9, 12, giving "an", "if", "in case", "case" and "e";
            // each ends at a NUL inside the buffer. The count above is independent of how many
            // offsets exist.
            for (int k = 0; k < kGcMaxReplacements; ++k)
                e.replacementOffsets[k] = (k * 3) % 15;
        }
        // Pointers are taken only after the vector has its final size. Unused slots are cleared,
        // or they would still point at records of an earlier check.
        for (int i = 0; i < kGcMaxErrors; ++i)
            user->errors[i] = i < count ? &g_records[i] : nullptr;
        // Fills each word to its last byte, leaving no terminator.
        for (int w = 0; w < kGcMaxWords; ++w)
            std::memset(user->words[w].text, 'w', sizeof user->words[w].text);
        // An exhausted input reads 0 here and so answers 2.
        return in.byte() % 5 == 0 ? 2 : 0;
    },
    [](int op, GcError*, GcMessageRequest* request, GcUser*) {
        if (op == 1)
            request->texts[request->kind == 8 ? 3 : 1] = "{message} [x]";
        return 0;
    },
    [](unsigned char, unsigned char, int*, GcUser*) { return 0; },
    [](unsigned char, unsigned char, int, unsigned char* state, unsigned char, GcUser*) {
        *state = 0;
        return 0;
    },
    [](int, int, int, int, void**, unsigned char*, unsigned char, GcUser*) { return 0; },
    [](int, GcUser*) { return 0; },
    [](const char*, const char** text, const std::uint16_t** offsets, std::uint16_t*, int, int, GcUser*) {
        static const std::uint16_t kOffsets[] = {0, 4, 1000};
        *text = "one\0two";
        *offsets = kOffsets;
        return 704;
    },
    [](int, GcDictionaryRequest*, GcUser*) { return 0; }};

class Host : public DuckHost {
public:
    std::string text;
    void OnDuckCommand(unsigned id) override
    {
        // Negative or reversed spans trap. An end past the text is merely clamped, since
        // std::string::replace throws when the start lies beyond the size.
        const DuckHostExchange& x = DuckGetHostExchange();
        if (x.start < 0 || x.end < x.start)
            __builtin_trap();
        if (id == 2 && x.text) {
            const size_t start = std::min(static_cast<size_t>(x.start), text.size());
            const size_t end = std::min(static_cast<size_t>(x.end), text.size());
            text.replace(start, end - start, x.text);
        }
    }
    void ScrollCaret() override {}
    void SetSel(int, int) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Setup runs once per process, and the two empty data files are created before DuckInitGc is
    // called. If it fails, every input returns at once.
    static bool opened = [] {
        DuckSetOperations(&kOperations);
        DuckGetUi().message = [](const void*, const std::string&, bool) {};
        const std::string folder = FuzzBasePath() + "_duck";
        mkdir(folder.c_str(), 0700);
        const std::string sys = folder + "/sys";
        mkdir(sys.c_str(), 0700);
        for (const char* name : {"/gen3mjpa.dat", "/genpfjpa.dat"})
            if (FILE* f = std::fopen((sys + name).c_str(), "w"))
                std::fclose(f);
        return DuckInitGc(nullptr, nullptr, "", (folder + "/").c_str(), 1, 757) == 0;
    }();
    if (!opened)
        return 0;
    Input in{data, size};
    g_input = &in;
    g_checks = 0;
    int openings = 0;
    // Dialog actions and checker answers draw on the same byte stream, so their order decides what
    // each byte means. Set again for each input because it captures locals by reference.
    DuckGetUi().runDialog = [&](CduckCorrection& dialog) {
        // Ends runs in which the dialog keeps reopening.
        if (++openings > 40) {
            dialog.Stop();
            return dialog.Closed();
        }
        dialog.ChooseGroup(in.byte() % 4);
        dialog.SelectCandidate(in.number());
        switch (in.byte() % 8) {
        case 0: dialog.Replace(); break;
        case 1: dialog.Delete(); break;
        case 2: dialog.Skip(); break;
        case 3: dialog.Ignore(); break;
        // Up to 255 * 40 = 10200 characters, to try replacements far longer than the sentence.
        case 4: dialog.Edit(std::string(static_cast<size_t>(in.byte()) * 40, 'e')); dialog.Replace(); break;
        case 5: dialog.Explain(); dialog.Skip(); break;
        case 6: dialog.SkipSentence(); break;
        default: dialog.Stop(); break;
        }
        return dialog.Closed();
    };
    Host host;
    host.text = "We recieve the the documents. Either he nor she came.\nIn the event that it rains.";
    // The last argument is evaluated before the call, so the first input byte picks that flag and
    // the records start at the second.
    DuckCheckText(&host, 1, 2, host.text.c_str(), static_cast<int>(host.text.size()), 0,
                  static_cast<int>(host.text.size()), in.byte() & 1);
    return 0;
}
