#pragma once

#include "generate/EnglishNode.h"

#include <memory>
#include <string>

// English output trees as S-expressions, for the tests of English generation:
//   (S (NP (DEF) (N "apple" number=2)) (PERIOD "."))
// A node is "(" KIND, an optional quoted text (\" and \\ escape), attributes, its children ")".
// KIND is a node kind name (S, NP, N, BE ...). Attributes: number=, person=, case=, form=, degree=,
// code=, numberKind=, an=, class= (the word class; a word's kind by default), item= (the item code),
// f<bit> (a feature bit, f15) and base (form flag 11: the base form is wanted).

// The tree of text; null (with error set) when the text is not a tree.
std::unique_ptr<EnglishNode> ReadEnglishTree(const std::string& text, std::string* error = nullptr);
// The tree as text: kind, quoted text when the node has one (a word always), children.
std::string PrintEnglishTree(const EnglishNode& node);
// The same with the attributes that are not 0 after the children, in the reader's syntax.
std::string PrintEnglishTreeFields(const EnglishNode& node);
// The kind name of a node kind ("N", "S"); "?" for an unknown kind.
const char* EnglishKindName(int kind);
