#pragma once

#include <string>

#include "numexpr/ExprChart.h"

// The dictionary words of person names that the name actions rebuild, and their text helpers.

// Removes leading blanks, collapses each run of blanks into one and drops one trailing blank.
void SqueezeBlanks(std::string& text);
// True when daughter i's source ends with 都, 道, 府, 県, 市, 町, 村, 郡 or 区.
bool EndsWithAdminUnit(const ExprRuleContext* ctx, int i);
// The mother's words become the name's words followed by the title's; the title takes the gender of
// the name when it has a pattern without one. False (and no words) when the arrays do not fit.
bool MergeNameWordRefs(ExprRuleContext* ctx, const ExprWordRef* name, const ExprWordRef* title);
// The two words of a full name: the family word with every other reading ignored, and the given
// word whose chosen reading becomes a name pattern (code 0x7002) whose translations place the family
// name before, or in plain English and Thai also after, the given name. False (and no words) when
// no pair of readings fits, or, for a dotted name, the headwords are not all katakana.
bool MergeFullNameWords(ExprRuleContext* ctx, const ExprWordRef* family, const ExprWordRef* given, bool dotted);

// The pattern code of a name pattern, and the codes the rebuilt words carry.
constexpr int kExprNamePatternCode = 0x7002;
constexpr int kExprRinfoIgnore = 82;
constexpr int kExprRinfoProper = 77;
constexpr int kExprRinfoUnmod = 74;
constexpr int kExprGinfoSp = 117;
constexpr int kExprGinfoNosp = 118;
