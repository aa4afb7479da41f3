#include <algorithm>
#include <cstdio>

#include "modules/data/FindText.h"
#include "modules/data/CdataAppParam.h"
#include "notifex/CmsgApi.h"
#include "notifex/CmsgFormat.h"

namespace {

constexpr const char* kBookmarkSection = "BOOKMARK_ENV";
// A pair document marks its bookmarks in a 64-bit mask and holds at most 32 categories, so more are
// never read: a damaged or hand-edited count cannot stall the start-up reading millions of keys.
constexpr int kMaxBookmarkCategories = 32;

// Reads the categories 1..count (at most the first 32) of the accessor's current section.
std::vector<DbookmarkCategory> readCategories(kelmora::RegIniAccessor& accessor, int count)
{
    std::vector<DbookmarkCategory> list;
    for (int i = 1; i <= std::min(count, kMaxBookmarkCategories); ++i) {
        DbookmarkCategory category;
        category.name = accessor.GetString(CmsgFormatWith("CategoryName%02d", i), CmsgFormatWith("ブックマーク %d", i));
        category.color = ParseRGB(accessor.GetString(CmsgFormatWith("CategoryColor%02d", i), "0, 0, 0"));
        list.push_back(std::move(category));
    }
    return list;
}

}  // namespace

bool CdataAppParam::loadBookmarkDefault(std::vector<DbookmarkCategory>& list)
{
    list.clear();
    m_defaultSettings.SetSection(kBookmarkSection);
    int count = m_defaultSettings.GetInt("CategoryCount", -1);
    if (count == -1) {
        CmsgApi::Shared().Display(0x202, "ブックマークの分類情報の初期値が取得できません。");
        return false;
    }
    list = readCategories(m_defaultSettings, count);
    return true;
}

void CdataAppParam::LoadBookmarkEnvSetting(const char* settingsFile)
{
    std::vector<DbookmarkCategory> defaults;
    if (!loadBookmarkDefault(defaults))
        return;
    kelmora::RegIniAccessor& accessor = chooseAccessor(eSectionBookmarkEnv, settingsFile);
    m_bookmarkCategories.clear();
    int count = accessor.GetInt("CategoryCount", -1);
    m_bookmarkCategories = count == -1 ? defaults : readCategories(accessor, count);
}

void CdataAppParam::SaveBookmarkEnvSetting(const char* settingsFile)
{
    kelmora::RegIniAccessor& accessor = chooseAccessor(eSectionBookmarkEnv, settingsFile);
    accessor.SetInt("CategoryCount", static_cast<int>(m_bookmarkCategories.size()));
    for (size_t i = 0; i < m_bookmarkCategories.size(); ++i) {
        int number = static_cast<int>(i) + 1;
        accessor.SetString(CmsgFormatWith("CategoryName%02d", number), m_bookmarkCategories[i].name);
        accessor.SetString(CmsgFormatWith("CategoryColor%02d", number), FormatRGB(m_bookmarkCategories[i].color));
    }
}
