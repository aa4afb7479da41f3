#pragma once

#include <string>

#include "numexpr/ExprChart.h"
#include "numexpr/ExprNumberWords.h"

// What the rule actions share: the target-language checks, the text tests of the digit scanner,
// the joining of numbers and units, and the markers ("{{name}}" or "{{name:value}}") that the
// texts carry for the morphological analysis.

// True in the Thai, Chinese or Korean target mode.
bool IsExprForeignTarget();
// The target-language filter of grammar symbols, consulted before a mother or a token is made.
bool IsExprSymbolEnabled(int symbol);

// Digits (full-width or ASCII) with exactly one point ("．", "." or "・") and a digit after it.
bool IsExprDecimalText(const std::string& text);
// True when the text holds a character that is neither "，" nor a digit.
bool HasExprNonDigitChar(const std::string& text);
// For a number of at least 5 characters grouped in threes from the right by commas ("，" or
// ","), appends its digits to out and returns their count; 0 for any other text.
int ExprUngroupDigits(const std::string& text, std::string& out);

// The singular (before the first comma) and plural (after it) forms of a unit text.
std::string ExprSingularText(const std::string& text);
std::string ExprPluralText(const std::string& text);

// True when writing left and right without a blank would run two words together.
bool WouldJoinWords(const std::string& left, const std::string& right);
// Joins a number and a unit by the unit's placement mark ('p', 's', 'n', 'c', 'f'); false when
// they cannot be joined.
bool CombineNumberUnit(const std::string& number, const std::string& unit, char placement, std::string& out);
// CombineNumberUnit after choosing the unit's form: with unit form 'c' the plural when plurality
// is 'p', else the singular; another form keeps the unit.
bool CombineCountedUnit(const std::string& number, const std::string& unit, char plurality, char unitForm,
                        char placement, std::string& out);
// Combines a text that may hold both forms with another text, keeping both forms.
bool CombineFormPair(const std::string& forms, char unitForm, const std::string& other, char placement,
                     std::string& out);
// The number and the unit of two daughters, in the order the unit's placement gives.
void FormatNumberUnit(const ExprRuleContext* ctx, int numberDaughter, int unitDaughter, std::string& out);

// "approximately", "about", "around" (exact), or a text that begins with one and a blank.
bool IsExprApproxWord(const std::string& text, bool exact);
bool AreBothExprApproxWords(const std::string& first, const std::string& second);

// Removes every marker; a "{{" without a closing "}}" keeps the rest of the text as it stands.
void StripExprMarkers(std::string& text);
bool EndsWithUnmarkedText(const std::string& text, const std::string& tail);
// True when the text holds "{{呼応:" + key + "}}".
bool HasCorrespondenceMarker(const std::string& text, const std::string& key);
// Appends "{{Length>N}}" with the number of characters of daughter i's source.
void AppendLengthMarker(const ExprRuleContext* ctx, int i, std::string& out);
// Appends "{{loct_num_of}}" for a daughter without a category whose text is not empty.
void AppendLoctNumOf(const ExprRuleContext* ctx, int i, std::string& out);

// The digit text left-padded with '0' to width; false when it is longer.
bool ExprZeroPad(std::size_t width, const std::string& digits, std::string& out);
bool IsAsciiDigitText(const std::string& text);
// Whole-text matches of "^[０-９0-9]+$" and "^[０-９0-9]+[：:][０-９0-9]+$".
bool IsExprDigitsText(const std::string& text);
bool IsExprClockText(const std::string& text);
bool ExprStartsWith(const char* text, const char* head);
// Daughter i's source is digits and blanks only and its text ASCII digits only.
bool IsDigitWrittenItem(const ExprRuleContext* ctx, int i);
ExprWordRef* ExprItemWords(const ExprRuleContext* ctx, int i);

// Stores a composed text as the mother's, refusing (1) one that does not fit the result part of
// the scratch buffer; 0 otherwise.
constexpr std::size_t kExprComposeLimit = 511;
int ExprAcceptText(ExprRuleContext* ctx, const std::string& text);

// The short accessors the table actions share: daughter i's text, mark k and Japanese source, its
// text as a formatted number, and the mother's composed text.
namespace ExprDaughter {

inline std::string Tx(const ExprRuleContext* c, int i)
{
    return c->Text(i);
}

inline char Mk(const ExprRuleContext* c, int k, int i)
{
    return static_cast<char>(c->Mark(k, i));
}

inline std::string Source(const ExprRuleContext* c, int i)
{
    std::string out;
    GetExprItemSource(c, i, out);
    return out;
}

// The daughter's number text with its unknown digits in words; false when it does not fit.
inline bool Num(const ExprRuleContext* c, int i, std::string& out)
{
    const std::string text = c->Text(i);
    if (text.size() > kExprComposeLimit)
        return false;
    char buffer[kExprComposeLimit + 1];
    if (FormatExprNumber(text.c_str(), buffer) != 0)
        return false;
    out = buffer;
    return true;
}

inline int Accept(ExprRuleContext* c, const std::string& text)
{
    return ExprAcceptText(c, text);
}

}  // namespace ExprDaughter
