#pragma once

struct PhraseNode;

// The phrase's parent is a clause-headed noun (kind 3) and the first later sibling linked as a
// further member (link 16) is a real noun that names no action and is not itself nominalised.
bool HasFollowingPlainNoun(const PhraseNode& phrase);
