// Feeds arbitrary bytes, as the Shift-JIS stretch of a sentence, to the expression recognizer over
// the built-in tables, at every position as the morphological analysis calls it (at most 40
// characters), with a dictionary callback that supplies a counter word wherever the text begins
// with 人, and reads every result with its texts and words. An outer table that the start filter
// leaves out must find nothing, and a parse that keeps only what can reach its start finds there
// what a full parse finds.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "entry/JDEntry.h"
#include "numexpr/ExprChart.h"
#include "numexpr/ExprRecognizer.h"
#include "numexpr/ExprStartFilter.h"

namespace {

int LookupCounter(const char* text, int, int, int* length, ExprItem* item, char* buffer, JDEntry** entry, void*)
{
    // 人 in Shift-JIS.
    if (*length != 0 || std::strncmp(text, "\x90\x6C", 2) != 0)
        return 0;
    *length = 2;
    item->symbol = 12001;
    item->marks[0] = 'n';
    std::snprintf(buffer, 512, "person,people");
    *entry = new JDEntry();
    return 1;
}

// The edges at the input's start after the last parse: symbol, end and text.
std::vector<std::tuple<int, int, std::string>> StartEdges()
{
    std::vector<std::tuple<int, int, std::string>> edges;
    for (int e = 0; e < ExprCompleteEdgeCount(); ++e) {
        const ExprEdge& edge = ExprCompleteEdgeAt(e);
        const char* text = edge.item->text;
        if (edge.start == 0)
            edges.emplace_back(edge.item->symbol, edge.end,
                               text && text != kExprTextUnset && text != kExprTextPoolFull ? text : "");
    }
    return edges;
}

// A parse that keeps only what can reach its start finds the same edges there as a full one.
void CompareWithFullParse(const std::string& stretch)
{
    char wide[2 * 80 + 1];
    if (stretch.size() > 80 || ExprToFullWidth(stretch.c_str(), wide) != 0)
        return;
    const ExprTableSet& set = CurrentExprTables();
    for (const auto& [mode, table] : {std::pair{1, set.table1}, std::pair{4, set.table3}}) {
        SetExprFirstTablePass(mode == 1);
        ResetExprResults();
        const int full = RunExprTable(mode, 0, table, ExprNestedCallback, wide, LookupCounter, nullptr);
        const auto edges = StartEdges();
        ResetExprResults();
        const int kept = RunExprTable(mode | kExprOnlyFromStart, 0, table, ExprNestedCallback, wide, LookupCounter,
                                      nullptr);
        if (full >= 0 && kept >= 0 && (full != kept || StartEdges() != edges))
            std::abort();
    }
    SetExprFirstTablePass(false);
    ResetExprResults();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 600)
        return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string text = input.substr(0, input.find('\0'));
    SortExprRuleTables();
    const ExprStartFilter& filter = CurrentExprStartFilter();
    for (std::size_t p = 0; p < text.size(); ++p) {
        const std::string stretch = text.substr(p, 80);
        // An outer table that the start filter leaves out (here with the counter word at the start)
        // finds nothing.
        unsigned tables = filter.TablesForText(text.c_str() + p);
        if (std::strncmp(stretch.c_str(), "\x90\x6C", 2) == 0)
            tables |= filter.TablesForSymbol(12001);
        CompareWithFullParse(stretch);
        for (unsigned left : {kExprDatesTable, kExprNamesTable})
            if (!(tables & left) && RecognizeExpressions(stretch.c_str(), LookupCounter, nullptr, nullptr, left) > 0)
                std::abort();
        if (RecognizeExpressions(stretch.c_str(), LookupCounter, nullptr, nullptr) < 0)
            continue;
        int32_t end = 0;
        const ExprItem* item = nullptr;
        for (int r = GetFirstExprResult(&end, &item); r == 1; r = GetNextExprResult(&end, &item)) {
            // Every result starts at the stretch's first character and ends inside it.
            if (end < 1 || static_cast<std::size_t>(end) > stretch.size() || item->start != 0)
                std::abort();
            if (item->text && item->text != kExprTextUnset && std::strlen(item->text) > 4096)
                std::abort();
            for (int w = 0; w < CountExprWordRefs(item->words); ++w)
                if (item->words[w].start + item->words[w].length > end)
                    std::abort();
        }
    }
    ResetExprResults();
    return 0;
}
