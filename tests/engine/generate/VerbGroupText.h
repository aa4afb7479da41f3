#pragma once

#include "generate/VerbGroupItem.h"

#include <string>

struct EnglishNode;

// Verb-group items as short words, for the verb-group tests, from the verb outward:
//   codes by their names (not, aux_past, pp, to, ing, PAS, be-ing, past2pp, no_le, aux_change,
//   please, become_cometo, omit_be, _) or numbers (83); "passive" the passive code (kind 5);
//   modal words as they stand (can, will, have), "must?" inferred, "can~" of possibility,
//   "may!" of permission, "will^" with the placement code prep; v:be a verb word, f:able a fixed
//   word, a:x an adjective word.
VerbGroupItemList ReadVerbGroupItems(const std::string& text, SourceRef source = {});
std::string PrintVerbGroupItems(const VerbGroupItemList& items);
// The words of a group as text/form (the form when set), groups in braces: "do/2 not eat/9".
std::string PrintVerbGroupWords(const EnglishNode& group);
