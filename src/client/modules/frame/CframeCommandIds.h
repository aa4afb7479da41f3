#pragma once

#include <optional>

// The program's command and window ids are its own numbers; wx refuses ids of 32767 and above and
// its document manager acts on the stock ids 4999-5999. One two-way table maps each of our ids to
// the wx id a menu, toolbar or window carries, and back.
//
// Our ids of 32767 and above lie in two blocks (the translation commands 36000-38999 and the
// framework's commands 57344-59999); each block maps to a wx block in 10000-15655, order kept, so
// a range of our ids is a range of wx ids. Ids below 32767 outside the stock range keep their
// number. Anything else (a stock-range id, an id outside the blocks) gets a wx id of its own from
// 16000 up, handed out on first use. Thread-safe.
namespace CframeCommandIds {

// The wx id of one of our ids.
int ToWx(unsigned id);
// Our id of a wx id, or nothing for a wx id this table never handed out (wx's own windows).
std::optional<unsigned> FromWx(int wxId);

}  // namespace CframeCommandIds
