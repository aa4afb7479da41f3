/*
 * Loads, saves and extends the web-search settings in m_webSearch: engines, page and keyword
 * histories, and display options. LoadWebSearchDefault fills them from the WEBSRCH section or the
 * built-in table. LoadWebSearchSetting then lays the stored values over them, falling back on what
 * the object already holds, so the defaults must be loaded first. SaveWebSearchSetting writes the
 * same numbered keys. Index i in the four engine lists describes one engine; keywords are held
 * newest first, pages newest last.
 */
#include <algorithm>

#include "modules/data/CdataAppParam.h"
#include "notifex/CmsgFormat.h"

namespace {

constexpr int kMaxDefaultEngines = 30;
constexpr size_t kMaxStoredPages = 9;
// Bounds both the list in AddFindString and the count accepted when stored keywords are read or
// deleted.
constexpr size_t kMaxKeywords = 20;
// The stored counts are read no further than the program ever writes them, so that a damaged count
// cannot keep the start-up reading keys for ever.
constexpr int kMaxStoredPageCount = static_cast<int>(kMaxStoredPages);
constexpr int kMaxStoredKeywordCount = static_cast<int>(kMaxKeywords);

// Caps the count from above only: a stored 500 becomes most, while zero or a negative number
// passes through and makes the callers' loops run no times.
int storedCount(kelmora::RegIniAccessor& accessor, const char* name, int most)
{
    return std::min(accessor.GetInt(name, 0), most);
}

struct DbuiltInEngine {
    const char* name;
    const char* siteUrl;
    const char* keywordUrl;
};

// The engines offered when DefaultSettings.ini names none; each keyword goes out as UTF-8.
constexpr DbuiltInEngine kBuiltInEngines[] = {
    {"Google（日本語）", "https://www.google.co.jp/", "https://www.google.co.jp/search?hl=ja&q="},
    {"Google（英語）", "https://www.google.com/", "https://www.google.com/search?hl=en&q="},
    {"Wikipedia（日本語）", "https://ja.wikipedia.org/", "https://ja.wikipedia.org/w/index.php?search="},
    {"Wikipedia（英語）", "https://en.wikipedia.org/", "https://en.wikipedia.org/w/index.php?search="},
    {"Yahoo（日本語）", "https://www.yahoo.co.jp/", "https://search.yahoo.co.jp/search?p="},
    {"Yahoo（英語）", "https://www.yahoo.com/", "https://search.yahoo.com/search?p="},
};

// Builds the key of the nth entry: "EngineName" and 3 give EngineName03. The key becomes part of
// the format text, so it must hold no percent sign.
std::string numbered(const char* key, size_t n)
{
    return CmsgFormatWith(std::string(key) + "%02d", static_cast<int>(n));
}

// Reads engines 1..count of the current section, stopping at the first empty name.
void readEngines(kelmora::RegIniAccessor& accessor, int count, DwebSearchSetting& web)
{
    for (int n = 1; n <= count; ++n) {
        std::string name = accessor.GetString(numbered("EngineName", n), "");
        std::string site = accessor.GetString(numbered("EngineURL1", n), "");
        std::string keyword = accessor.GetString(numbered("EngineURL2", n), "");
        // A gap in the numbering hides what follows: with EngineName03 empty, engine 4 is not
        // read. Leaving before the four pushes keeps the lists equally long.
        if (name.empty())
            break;
        web.engineNames.push_back(name);
        web.engineSiteUrls.push_back(site);
        web.engineKeywordUrls.push_back(keyword);
        web.engineEncodes.push_back(static_cast<uint8_t>(accessor.GetInt(numbered("EngineKeywordEncode", n), 0)));
    }
}

// Removes blanks and full-width blanks (U+3000; the settings hold UTF-8 texts) at both ends.
std::string trimBlanks(std::string text)
{
    // The wide blank is three bytes and is compared whole. Adding its bytes to the
    // find_first_not_of set would cut into other characters, such as あ (E3 81 82), which share a
    // byte with it.
    static const std::string kWideBlanks[] = {"\xE3\x80\x80"};
    // Removing one kind of blank may uncover the other, so this repeats until nothing changes. For
    // a wide blank, a space and "a", the first pass drops the wide blank, the second the space,
    // and the third changes nothing.
    for (bool changed = true; changed && !text.empty();) {
        changed = false;
        size_t first = text.find_first_not_of(" \t");
        size_t last = text.find_last_not_of(" \t");
        if (first == std::string::npos)
            return {};
        if (first != 0 || last + 1 != text.size()) {
            text = text.substr(first, last - first + 1);
            changed = true;
        }
        for (const std::string& blank : kWideBlanks) {
            if (text.size() >= blank.size() && text.compare(0, blank.size(), blank) == 0) {
                text.erase(0, blank.size());
                changed = true;
            }
            if (text.size() >= blank.size() && text.compare(text.size() - blank.size(), blank.size(), blank) == 0) {
                text.erase(text.size() - blank.size());
                changed = true;
            }
        }
    }
    return text;
}

}  // namespace

// Appends engines to those the target already holds and overwrites the other values it reads; a
// null target means m_webSearch.
void CdataAppParam::LoadWebSearchDefault(DwebSearchSetting* target)
{
    static const DwebSearchSetting kBuiltIn;
    DwebSearchSetting& web = target ? *target : m_webSearch;
    kelmora::MyDefaultSettings& defaults = m_defaultSettings;
    defaults.SetSection("WEBSRCH");
    // The defaults number engines from 1, EngineIndex in memory from 0: a stored 3 becomes 2, a
    // missing key gives 0, and a stored 0 stays 0.
    web.EngineIndex = defaults.GetInt("EngineIndex", 1);
    if (web.EngineIndex > 0)
        --web.EngineIndex;
    size_t before = web.engineNames.size();
    readEngines(defaults, kMaxDefaultEngines, web);
    // Compared with the size before the read, because the target may have held engines already;
    // the built-in table steps in only when the section added none.
    if (web.engineNames.size() == before)
        for (const DbuiltInEngine& engine : kBuiltInEngines) {
            web.engineNames.push_back(engine.name);
            web.engineSiteUrls.push_back(engine.siteUrl);
            web.engineKeywordUrls.push_back(engine.keywordUrl);
            web.engineEncodes.push_back(eEncodeUtf8);
        }
    web.HistoryWebPage = defaults.GetInt("HistoryWebPage", kBuiltIn.HistoryWebPage);
    web.HistoryKeyword = defaults.GetInt("HistoryKeyword", kBuiltIn.HistoryKeyword);
    web.CharSize = defaults.GetInt("CharSize", kBuiltIn.CharSize);
    web.StyleEJ = defaults.GetString("StyleEJ", kBuiltIn.StyleEJ);
    web.StyleJE = defaults.GetString("StyleJE", kBuiltIn.StyleJE);
    web.FixedWindow = defaults.GetInt("FixedWindow", kBuiltIn.FixedWindow);
    web.SilentDialog = defaults.GetInt("SilentDialog", kBuiltIn.SilentDialog);
}

void CdataAppParam::LoadWebSearchSetting(const char* settingsFile)
{
    DwebSearchSetting& web = m_webSearch;
    kelmora::RegIniAccessor& accessor = chooseAccessor(eSectionWebSearch, settingsFile);
    // Not decremented as in the defaults, because SaveWebSearchSetting stores the index counted
    // from 0.
    web.EngineIndex = accessor.GetInt("EngineIndex", web.EngineIndex);
    int engines = accessor.GetInt("EngineCount", 0);
    // A stored list replaces the current engines as a whole; with EngineCount missing or below 1
    // the engines already loaded stay. All four lists are cleared together to keep their indexes
    // aligned.
    if (engines >= 1) {
        web.engineNames.clear();
        web.engineSiteUrls.clear();
        web.engineKeywordUrls.clear();
        web.engineEncodes.clear();
        readEngines(accessor, engines, web);
    }
    // Stored newest first: reading from the highest number appends them oldest first.
    for (int n = storedCount(accessor, "WebPageCount", kMaxStoredPageCount); n >= 1; --n) {
        std::string title = accessor.GetString(numbered("WebPageName", n), "");
        std::string url = accessor.GetString(numbered("WebPageUrl", n), "");
        // Title and URL share an index, so a page with either part empty is skipped entirely.
        if (!title.empty() && !url.empty()) {
            web.pageTitles.push_back(title);
            web.pageUrls.push_back(url);
        }
    }
    int keywords = storedCount(accessor, "KeywordCount", kMaxStoredKeywordCount);
    for (int n = 1; n <= keywords; ++n) {
        std::string keyword = accessor.GetString(numbered("Keyword", n), "");
        if (!keyword.empty())
            web.keywords.push_back(keyword);
    }
    web.PreKeyword = accessor.GetString("PreKeyword", "");
    web.HistoryWebPage = accessor.GetInt("HistoryWebPage", web.HistoryWebPage);
    web.HistoryKeyword = accessor.GetInt("HistoryKeyword", web.HistoryKeyword);
    web.CharSize = accessor.GetInt("CharSize", web.CharSize);
    web.StyleEJ = accessor.GetString("StyleEJ", web.StyleEJ);
    web.StyleJE = accessor.GetString("StyleJE", web.StyleJE);
    web.FixedWindow = accessor.GetInt("FixedWindow", web.FixedWindow);
}

void CdataAppParam::SaveWebSearchSetting(const char* settingsFile)
{
    const DwebSearchSetting& web = m_webSearch;
    // A null or empty file name selects the registry, the only target that receives the histories.
    const bool toRegistry = !settingsFile || !*settingsFile;
    kelmora::RegIniAccessor& accessor = chooseAccessor(eSectionWebSearch, settingsFile);
    accessor.SetInt("EngineIndex", web.EngineIndex);
    // Entries of a longer earlier list are not deleted here; the count keeps them from being read.
    // With 4 engines now and 6 before, readEngines stops after number 4.
    accessor.SetInt("EngineCount", static_cast<int>(web.engineNames.size()));
    for (size_t i = 0; i < web.engineNames.size(); ++i) {
        accessor.SetString(numbered("EngineName", i + 1), web.engineNames[i]);
        accessor.SetString(numbered("EngineURL1", i + 1), i < web.engineSiteUrls.size() ? web.engineSiteUrls[i] : "");
        accessor.SetString(numbered("EngineURL2", i + 1), i < web.engineKeywordUrls.size() ? web.engineKeywordUrls[i] : "");
        accessor.SetInt(numbered("EngineKeywordEncode", i + 1), i < web.engineEncodes.size() ? web.engineEncodes[i] : 0);
    }
    // The histories belong to this user on this machine: they never go into a settings file.
    if (toRegistry) {
        if (web.HistoryWebPage) {
            size_t pages = std::min(web.pageTitles.size(), web.pageUrls.size());
            // Counting back from the end stores the newest pages. With 12 pages, number 1 takes
            // index 11 and number 9 takes index 3, so indexes 0 to 2 are left out.
            size_t stored = std::min(pages, kMaxStoredPages);
            for (size_t n = 1; n <= stored; ++n) {
                accessor.SetString(numbered("WebPageName", n), web.pageTitles[pages - n]);
                accessor.SetString(numbered("WebPageUrl", n), web.pageUrls[pages - n]);
            }
            accessor.SetInt("WebPageCount", static_cast<int>(stored));
        } else {
            // The count must be read before it is deleted, as it tells which numbered values to
            // remove.
            int stored = storedCount(accessor, "WebPageCount", kMaxStoredPageCount);
            for (int n = 1; n <= stored; ++n) {
                accessor.DeleteValue(numbered("WebPageName", n));
                accessor.DeleteValue(numbered("WebPageUrl", n));
            }
            accessor.DeleteValue("WebPageCount");
        }
        if (web.HistoryKeyword) {
            accessor.SetInt("KeywordCount", static_cast<int>(web.keywords.size()));
            for (size_t n = 1; n <= web.keywords.size(); ++n)
                accessor.SetString(numbered("Keyword", n), web.keywords[n - 1]);
            accessor.SetString("PreKeyword", web.PreKeyword);
        } else {
            int stored = storedCount(accessor, "KeywordCount", kMaxStoredKeywordCount);
            for (int n = 1; n <= stored; ++n)
                accessor.DeleteValue(numbered("Keyword", n));
            accessor.DeleteValue("KeywordCount");
            accessor.DeleteValue("PreKeyword");
        }
    }
    accessor.SetInt("HistoryWebPage", web.HistoryWebPage);
    accessor.SetInt("HistoryKeyword", web.HistoryKeyword);
    accessor.SetInt("CharSize", web.CharSize);
    accessor.SetString("StyleEJ", web.StyleEJ);
    accessor.SetString("StyleJE", web.StyleJE);
    accessor.SetInt("FixedWindow", web.FixedWindow);
}

// Trims the caller's string in place, even when nothing is kept. Returns 0 for an empty keyword or
// a switched-off history, else 1; a keyword already listed keeps its place.
int CdataAppParam::AddFindString(std::string& keyword)
{
    keyword = trimBlanks(keyword);
    if (keyword.empty() || !m_webSearch.HistoryKeyword)
        return 0;
    std::vector<std::string>& keywords = m_webSearch.keywords;
    if (std::find(keywords.begin(), keywords.end(), keyword) != keywords.end())
        return 1;
    // The last entry is the oldest. At 20 entries the list is cut to 19, so that the insertion
    // brings it back to 20.
    if (keywords.size() >= kMaxKeywords)
        keywords.resize(kMaxKeywords - 1);
    keywords.insert(keywords.begin(), keyword);
    return 1;
}
