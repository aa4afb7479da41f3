/*
 * Works out from plain lists and the search settings what the keyword box and the history menu
 * offer, and answers selections as list indices for the caller to apply.
 */
#include "modules/frame/CframeWebKeywords.h"

#include "modules/data/DdataSettings.h"

#include <algorithm>

namespace CframeWebKeywords {

namespace {

int indexOf(const std::vector<std::string>& items, const std::string& text)
{
    const auto it = std::find(items.begin(), items.end(), text);
    // A missing text gives the same 0 as a match on the first item, so the result alone cannot
    // tell the two apart.
    return it == items.end() ? 0 : static_cast<int>(it - items.begin());
}

}  // namespace

std::vector<std::string> HistoryPages(const DwebSearchSetting& web)
{
    std::vector<std::string> pages;
    // The two lists may differ in length: with two titles and three addresses the walk starts at
    // index 2, which has just an address.
    const std::size_t count = std::max(web.pageTitles.size(), web.pageUrls.size());
    for (std::size_t n = count; n > 0 && pages.size() < kMaxHistoryPages; --n) {
        const std::size_t i = n - 1;
        std::string text = i < web.pageTitles.size() ? web.pageTitles[i] : std::string();
        if (text.empty() && i < web.pageUrls.size())
            text = web.pageUrls[i];
        if (!text.empty())
            pages.push_back(std::move(text));
    }
    return pages;
}

int AddKeyword(std::vector<std::string>& items, const std::string& keyword, bool keepHistory)
{
    if (keyword.empty())
        return 0;
    if (keepHistory && std::find(items.begin(), items.end(), keyword) == items.end()) {
        items.insert(items.begin(), keyword);
        if (items.size() > kMaxKeywords)
            items.resize(kMaxKeywords);
    }
    return indexOf(items, keyword);
}

int InitialSelection(const std::vector<std::string>& items, const std::string& given, const DwebSearchSetting& web)
{
    if (!web.HistoryKeyword)
        return 0;
    return indexOf(items, given.empty() ? web.PreKeyword : given);
}

}  // namespace CframeWebKeywords
