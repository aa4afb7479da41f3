#pragma once

#include <cstdint>
#include <string>

class CdataAppParam;

// The rules of a web-search window's commands on a page's selection, apart from the window: how long
// a word may be, which direction a text goes, when the translation windows are full, and the URL of
// a keyword search. Texts are UTF-8 unless named otherwise.
namespace CtaMiroWebActions {

constexpr const char* kTooLong = "選択範囲のテキストが最大数を超えたので処理を中断しました。";
// The longest selection (Shift-JIS bytes) that is looked up, registered or searched for.
constexpr size_t kMaxWordBytes = 100;

// The selection as the document's text (Shift-JIS).
std::string ToDocumentText(const std::string& utf8);
// Whether a selection may be looked up, registered or searched for: at most 100 Shift-JIS bytes.
bool WordFits(const std::string& utf8);
// 1 (JE) for Japanese text, 0 (EJ) otherwise; judged over at most the first 4096 bytes.
int DirectionOf(const std::string& utf8);
// The message when the direction's translation windows have reached "MultiBootMax".
std::string LimitMessage(int direction);
bool AtWindowLimit(CdataAppParam& settings, int openWindows);
// The search URL: the engine's prefix and the keyword encoded for the engine's code page.
std::string SearchUrl(const std::string& prefix, const std::string& keyword, int codePage);
// Offers the keyword to the keyword history (trimmed; at most 20; an equal one stays where it is).
// True when the history holds it afterwards.
bool AddKeyword(CdataAppParam& settings, std::string& keyword);

}  // namespace CtaMiroWebActions
