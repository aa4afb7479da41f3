/*
 * Finds the expressions that begin at the start of a text. The text is turned into its full-width
 * form, up to two outer parses run over that, and the finished edges from position 0 are gathered
 * in one process-wide list. Callers then walk the list through a shared cursor: the first call
 * sorts and rewinds, later calls step on, and running off the end releases what the parses
 * allocated. Each recognition resets the list first, so only one can be in use at a time.
 */
#include "numexpr/ExprRecognizer.h"

#include <cstring>

#include "numexpr/ExprText.h"

namespace {

constexpr int kResultCapacity = 2048;
constexpr std::size_t kInputBuffer = 512;

ExprToken g_results[kResultCapacity];
int g_resultCount = 0;
int g_cursor = 0;
std::uint64_t g_serial = 0;
std::size_t g_decidingBytes = 0;

// Full-width forms of the ASCII bytes 0x20 to 0x7F (the space and 0x7F both become "　").
constexpr unsigned short kFullWidth[96] = {
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166,  //  !"#$%&'
    0x8169, 0x816A, 0x8196, 0x817B, 0x8143, 0x817C, 0x8144, 0x815E,  // ()*+,-./
    0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256,  // 01234567
    0x8257, 0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148,  // 89:;<=>?
    0x8197, 0x8260, 0x8261, 0x8262, 0x8263, 0x8264, 0x8265, 0x8266,  // @ABCDEFG
    0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E,  // HIJKLMNO
    0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276,  // PQRSTUVW
    0x8277, 0x8278, 0x8279, 0x816D, 0x818F, 0x816E, 0x814F, 0x8151,  // XYZ[\]^_
    0x814D, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287,  // `abcdefg
    0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F,  // hijklmno
    0x8290, 0x8291, 0x8292, 0x8293, 0x8294, 0x8295, 0x8296, 0x8297,  // pqrstuvw
    0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8150, 0x8140,  // xyz{|}~
};

bool IsLead(unsigned char b)
{
    // Shift-JIS lead bytes. The gap from 0xA0 to 0xDF holds the single-byte half-width katakana,
    // which must not swallow the byte after them.
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

void CollectExprResults(int position)
{
    for (int e = 0; e < ExprCompleteEdgeCount() && g_resultCount < kResultCapacity; ++e) {
        const ExprEdge& edge = ExprCompleteEdgeAt(e);
        // Symbols below 20000 are intermediate steps of the grammar, not results to report.
        if (edge.start != position || edge.item->symbol < 20000)
            continue;
        g_results[g_resultCount++] = {static_cast<int16_t>(edge.start), static_cast<int16_t>(edge.end), *edge.item};
    }
}

// The bytes of text whose full-width form begins with wideBytes bytes, a character read in part
// counting whole; more than text's length when wideBytes reaches past the end of the full-width form.
std::size_t SourceBytesOf(const char* text, std::size_t wideBytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    std::size_t source = 0;
    std::size_t wide = 0;
    while (wide < wideBytes) {
        // One more than the length tells the caller that the end itself was read. For "12", whose
        // full-width form has 4 bytes, asking for 5 gives 3, while asking for 3 gives 2.
        if (!p[source])
            return source + 1;
        // A lead byte right before the terminator counts as a single byte, so the scan can't step
        // past the end.
        const bool lead = IsLead(p[source]) && p[source + 1];
        wide += lead || (p[source] >= 0x20 && p[source] <= 0x7F) ? 2 : 1;
        source += lead ? 2 : 1;
    }
    return source;
}

int Deliver(int32_t* outEnd, const ExprItem** outItem)
{
    if (g_cursor >= g_resultCount) {
        // The cursor and count stay as they are, so further calls end up here again and return 0.
        FreeExprResults();
        return 0;
    }
    const ExprToken& token = g_results[g_cursor++];
    if (outEnd)
        *outEnd = token.end;
    if (outItem)
        *outItem = &token.item;
    return 1;
}

// The outer parses over the full-width input.
int RecognizeInput(const char* input, ExprWordLookup lookup, void* contextTable1, void* contextTable3, unsigned tables)
{
    const ExprTableSet& set = CurrentExprTables();

    if (tables & kExprDatesTable) {
        SetExprFirstTablePass(true);
        const int r =
            RunExprTable(1 | kExprOnlyFromStart, 0, set.table1, ExprNestedCallback, input, lookup, contextTable1);
        if (r < 0)
            return r;
        if (r > 0)
            CollectExprResults(0);
    }
    // Cleared outside the branches, so the names parse also runs with it off when the dates parse
    // was left out.
    SetExprFirstTablePass(false);
    if (tables & kExprNamesTable) {
        const int r =
            RunExprTable(4 | kExprOnlyFromStart, 0, set.table3, ExprNestedCallback, input, lookup, contextTable3);
        if (r < 0)
            return r;
        if (r > 0)
            CollectExprResults(0);
    }
    return g_resultCount;
}

}  // namespace

int ExprToFullWidth(const char* text, char* out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        if (*p >= 0x20 && *p <= 0x7F) {
            // High byte first: '0' is 0x30, index 0x10, giving 0x824F and the bytes 82 4F.
            const unsigned short wide = kFullWidth[*p - 0x20];
            *out++ = static_cast<char>(wide >> 8);
            *out++ = static_cast<char>(wide & 0xFF);
            ++p;
        } else if (IsLead(*p)) {
            if (!p[1]) {
                *out = '\0';
                return -1;
            }
            *out++ = static_cast<char>(*p++);
            *out++ = static_cast<char>(*p++);
        } else {
            *out++ = static_cast<char>(*p++);
        }
    }
    *out = '\0';
    return 0;
}

void ResetExprResults()
{
    FreeExprResults();
    g_resultCount = 0;
    g_cursor = 0;
    ResetExprPool();
}

std::uint64_t ExprRecognitionSerial()
{
    return g_serial;
}

std::size_t ExprDecidingBytes()
{
    return g_decidingBytes;
}

int RecognizeExpressions(const char* text, ExprWordLookup lookup, void* contextTable1, void* contextTable3,
                         unsigned tables)
{
    ResetExprResults();
    // Counted before any early return, so refused and null texts advance the serial too.
    ++g_serial;
    g_decidingBytes = 0;
    if (!text)
        return 0;
    const std::size_t length = std::strlen(text);
    // Refused as a whole: every byte and the end decided it.
    g_decidingBytes = length + 1;
    // Checked on the worst case, since the conversion has no bound of its own: 255 bytes need up
    // to 511, 256 could need 513. Double-byte text is held to the same limit although it doesn't
    // grow.
    if (2 * length + 1 > kInputBuffer)
        return 0;
    char input[kInputBuffer];
    if (ExprToFullWidth(text, input) != 0)
        return 0;
    // The terminator is included in the range, so that a parse reading it shows up as a decision
    // made by the text's end.
    BeginExprReads(input, std::strlen(input) + 1);
    const int found = RecognizeInput(input, lookup, contextTable1, contextTable3, tables);
    g_decidingBytes = SourceBytesOf(text, EndExprReads());
    return found;
}

int GetFirstExprResult(int32_t* outEnd, const ExprItem** outItem)
{
    // Sorting happens in place and only here. Without this call the iteration would follow the
    // order of collection, and repeating it may change what item pointers handed out earlier refer
    // to.
    ExprMergeSort(10, g_results, g_resultCount, CompareExprTokens, sizeof(ExprToken));
    g_cursor = 0;
    return Deliver(outEnd, outItem);
}

int GetNextExprResult(int32_t* outEnd, const ExprItem** outItem)
{
    return Deliver(outEnd, outItem);
}

int ExprResultCount()
{
    return g_resultCount;
}
