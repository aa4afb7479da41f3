#pragma once

struct EnglishNode;

// Shorter forms of a finished relative clause: a clause made of a copula and an adjective becomes
// the adjective ("a man who is tall" reads "a tall man"), one of a verb becomes its participle, and
// two coordinated copula clauses with adjectives become one adjective pair. The rewrites answer
// null whenever the tree does not have the shape they expect and then leave it as it was.

// The node that replaces clause (a CC or RC whose children are a DSM and an SC), taken out of the
// clause (the caller deletes the clause), or null when the clause keeps its shape. noInfinitive
// and withTo (a to-infinitive clause, whose "to" is passed over) keep verb clauses from turning
// into participles. extra is set to null first and receives a trailing part split off an
// adjective, which goes after the noun. Only in the plain Japanese-to-English mode.
EnglishNode* ReduceRelativeClause(EnglishNode* clause, bool noInfinitive, bool withTo, EnglishNode** extra);

// The AP_SIMPLE pair of a coordination of two clauses, each a supplied subject, a copula and an
// adjective ("who is tall and is kind" reads "tall and kind"); null when clause has another shape
// or the inner subject stands in the source. The pair is taken out of the clause.
EnglishNode* MergeCoordinatedAdjectives(EnglishNode* clause);
