#pragma once

// English renderings of the digit texts that the grammar reads: cardinals, ordinals, era years and
// whole numbers of up to fifteen digits, with "?" for a digit the Japanese leaves open ("?00" is
// several hundred). Every function writes a NUL-terminated result into out, which holds 512 bytes;
// inputs are NUL-terminated and at most 511 bytes.

// 1 rendered, 0 copied unchanged or a fixed phrase, -1 refused (out untouched).
int NumberToEnglish(const char* text, char* out);
// 0 (texts with signs, or without "?", are copied), -1 when NumberToEnglish refused, 1 for a null out.
int FormatExprNumber(const char* text, char* out);
// 1, or 0 with an empty out when digits has neither one nor two characters.
int EnglishCardinal(const char* digits, char* out);
// 1, or 0 with an empty out when digits holds a non-digit.
int EnglishOrdinal(const char* digits, char* out);
int EnglishOrdinalSuffix(const char* digits, char* out);
// 1 rendered, 0 not rendered (out empty).
int FormatEraYear(const char* era, const char* year, char* out);
// Number of leading digits and "?"; out receives the rest.
int SplitNumberPrefix(char* out, const char* text);
int ExprSingularOf(const char* text, char* out);
int ExprPluralOf(const char* text, char* out);
int ExprCopyText(const char* text, char* out);

// The phrase for a vague number of n digits (1 to 16) in the current target: English, Thai or
// Korean (the latter two in the engine's extension encoding).
const char* ExprVaguePhrase(int n);
