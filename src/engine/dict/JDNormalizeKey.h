#pragma once

// Normalised search keys. Dictionary keys hold letters, digits and symbols in
// their full-width forms and no blanks inside Japanese words; a query may hold
// half-width forms and blanks. The prefix searches look the query up again in
// its normalised form and map each match length back into the query.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Full-width two-byte form of a one-byte character (0x20-0x7E, 0xA1-0xDF), or
// 0 when it has none.
unsigned JDFullWidthForm(unsigned char byte);

// Mode 0: widens one-byte characters, keeps a space between words of one-byte
// characters (as a full-width space) and drops one between Japanese words.
// The position map gets one entry per output byte plus one: the input
// position just after the character that produced the output up to there (0
// inside a two-byte output character). Answers the input position of the
// first change, -1 when the output equals the input.
int32_t JDNormalizeKey(const std::string& input, std::string& output, std::vector<int32_t>& positions);

// With removeBlanks (mode 1) every space and full-width space is dropped, and
// the answer is the output position of the first removal (-1 when nothing was
// removed, even when letters were widened).
int32_t JDNormalizeKeyMode(const std::string& input, std::string& output, std::vector<int32_t>& positions,
                           bool removeBlanks);
// The same for the characters of input that begin before byte limit (a blank still looks at the
// characters after it): output and positions are the start of the whole input's, and the answer
// is the whole input's when the change lies among those characters, else -1. covered gets the input
// bytes normalised.
int32_t JDNormalizeKeyPrefix(const std::string& input, std::string& output, std::vector<int32_t>& positions,
                             bool removeBlanks, std::size_t limit, std::size_t& covered);

// The bytes of input up to the end of the character that holds its byte last; std::string::npos
// when last lies outside input or that character may go on in a longer input.
std::size_t JDTextDecidedBy(const std::string& input, std::size_t last);
// The bytes of input that decide the normalised form up to and including its byte last, given the
// form's positions (last below the form's length): any input that begins with them normalises to
// the same bytes up to there, with the same positions, and changes or drops the same characters
// among them. std::string::npos when that may depend on where input ends.
std::size_t JDNormalizedFormDecidedBy(const std::string& input, const std::vector<int32_t>& positions,
                                      std::size_t last, bool removeBlanks);

// The bytes of input before the character whose normalised form holds byte last of the form (given
// the form's positions), when that form is two bytes, the character is not a blank, and every input
// that begins with those bytes normalises them to the same bytes whatever follows (in mode 0 each space
// among them is decided by the characters before that one; with removeBlanks there is none):
// std::string::npos otherwise. formStart gets the byte of the form where the character's form begins.
std::size_t JDNormalizedFormBefore(const std::string& input, const std::vector<int32_t>& positions, std::size_t last,
                                   bool removeBlanks, std::size_t& formStart);

// The answer of mode 0 (JDNormalizeKey) without the output: the input position of the first
// character that mode 0 changes or drops, -1 when there is none.
int32_t JDFirstKeyChange(const std::string& input);

// False when neither mode can change input (it holds no one-byte character and no full-width
// space): both then answer -1, and a search can skip them.
bool JDKeyMayNormalize(const std::string& input);
// The input position of the first character either mode may change (a one-byte character or a
// full-width space), -1 when there is none: both modes keep the bytes before it as they are.
int32_t JDFirstNormalizable(const std::string& input);

// Number of query bytes that key matches from the start of query when blanks
// of the query and half-width forms of key characters are tolerated; 0 when
// the key is not matched whole or matches exactly. blankSkipped tells whether
// a blank of the query was passed over.
int32_t JDFuzzyLeadMatch(const std::string& query, const std::string& key, bool& blankSkipped);
