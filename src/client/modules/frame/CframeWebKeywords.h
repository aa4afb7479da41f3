#pragma once

#include <string>
#include <vector>

struct DwebSearchSetting;

// The web toolbar's keyword box and history button, decided without windows.
namespace CframeWebKeywords {

// The history button's list holds at most this many pages, from id 37200 up.
constexpr std::size_t kMaxHistoryPages = 9;
constexpr unsigned kFirstHistoryId = 37200;
// The keyword box's list and the settings' find history hold at most this many keywords.
constexpr std::size_t kMaxKeywords = 20;

// The newest opened web pages, newest first, at most nine: each by its title, by its address when
// it has none.
std::vector<std::string> HistoryPages(const DwebSearchSetting& web);

// The keyword box after a search for keyword: with the history kept, the keyword is inserted at the
// top unless an equal item is there already (at most twenty items); without it the list stays.
// Returns the index to select: the keyword's own, 0 when it is not listed.
int AddKeyword(std::vector<std::string>& items, const std::string& keyword, bool keepHistory);

// The item to select when the window opens: with the history kept, the given keyword, else the
// settings' last keyword; 0 when neither is listed.
int InitialSelection(const std::vector<std::string>& items, const std::string& given, const DwebSearchSetting& web);

}  // namespace CframeWebKeywords
