#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Sjis.h"
#include "numexpr/ExprChart.h"
#include "numexpr/ExprRecognizer.h"
#include "text/SJISText.h"

// Puts the target modes back to plain Japanese-to-English and the built-in tables back in place
// when a test ends, whatever it changed.
class ExprStateGuard {
public:
    ExprStateGuard() : m_tables(CurrentExprTables()) { Plain(); }
    ~ExprStateGuard()
    {
        Plain();
        UseExprTables(m_tables);
        ResetExprResults();
        SetExprFirstTablePass(false);
    }
    ExprStateGuard(const ExprStateGuard&) = delete;
    ExprStateGuard& operator=(const ExprStateGuard&) = delete;

    static void Plain()
    {
        SetJCMode(0);
        SetJKMode(0);
        SetJTMode(0);
    }

private:
    ExprTableSet m_tables;
};

// The full-width Shift-JIS form of a UTF-8 text, as the recognizer prepares its input.
inline std::string WideInput(const std::string& utf8)
{
    const std::string sjis = Sjis(utf8);
    std::string out(2 * sjis.size() + 1, '\0');
    ExprToFullWidth(sjis.c_str(), out.data());
    out.resize(std::char_traits<char>::length(out.c_str()));
    return out;
}

inline std::string ItemText(const ExprItem& item)
{
    if (!item.text || item.text == kExprTextUnset || item.text == kExprTextPoolFull)
        return "<none>";
    return item.text;
}

// {symbol, text} of every complete edge of the last parse that spans the whole input from 0.
inline std::set<std::pair<int, std::string>> WholeSpanEdges(const std::string& input)
{
    std::set<std::pair<int, std::string>> out;
    const int chars = static_cast<int>(input.size() / 2);
    for (int e = 0; e < ExprCompleteEdgeCount(); ++e) {
        const ExprEdge& edge = ExprCompleteEdgeAt(e);
        if (edge.start == 0 && edge.end == chars)
            out.insert({edge.item->symbol, ItemText(*edge.item)});
    }
    return out;
}

// The recognizer's results in delivery order, as {end, symbol, text}.
struct ExprResultRow {
    int end;
    int symbol;
    std::string text;
    bool operator==(const ExprResultRow&) const = default;
};

inline std::vector<ExprResultRow> DeliveredResults()
{
    std::vector<ExprResultRow> rows;
    int32_t end = 0;
    const ExprItem* item = nullptr;
    for (int r = GetFirstExprResult(&end, &item); r == 1; r = GetNextExprResult(&end, &item))
        rows.push_back({end, item->symbol, ItemText(*item)});
    return rows;
}

// The texts of the results that cover the whole input (UTF-8), in delivery order; {"<error>"}
// when the recognition fails.
inline std::vector<std::string> WholeTexts(const char* utf8, ExprWordLookup lookup)
{
    const std::string sjis = Sjis(utf8);
    std::vector<std::string> texts;
    if (RecognizeExpressions(sjis.c_str(), lookup, nullptr, nullptr) < 0)
        return {"<error>"};
    const int chars = static_cast<int>(SJISLength(sjis));
    for (const ExprResultRow& row : DeliveredResults())
        if (row.end == chars)
            texts.push_back(row.text);
    return texts;
}
