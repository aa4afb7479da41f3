/*
 * Loads the tab-separated tables behind defined words and answers lookups between semantic codes,
 * engine values and display names. A getter builds its path from the direction's system folder,
 * reads the file on first use and keeps the parsed list for the process. One mutex guards the test
 * folders and the caches, and it is not recursive, which fixes the order of steps in the getters.
 * Texts stay in Shift-JIS throughout, with two converters for crossing to UTF-8.
 */
#include "modules/defword/CdefwordTables.h"

#include "codepage/CodePage.h"
#include "modules/data/CdataAppParam.h"
#include "modules/defword/CdefwordExtractor.h"
#include "modules/docparam/CdataDocParam.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>

namespace {

std::mutex& tableMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string g_testFolders[2];
std::unique_ptr<std::vector<DdefwordAssignElementData>> g_elements[2];
std::unique_ptr<std::vector<DdefwordAssignMeaningData>> g_meanings[2];

// English into Japanese is 0 in the caches, the test folders and the settings' system paths alike.
int slot(bool ej) { return ej ? 0 : 1; }

std::string dataFile(bool ej, const char* ejName, const char* jeName)
{
    return GetDefwordSystemFolder(ej) + "data/" + (ej ? ejName : jeName);
}

std::string trimTabs(const std::string& text)
{
    const size_t first = text.find_first_not_of('\t');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of('\t') - first + 1);
}

}  // namespace

// The fields are built in locals and moved out only at the end, which leaves the outputs untouched
// on failure. With tabs between them, a, b, c, d give the third field "c", tab, "d". A line of a,
// b, c with one tab at its end is refused, and so is one with nothing between its first two tabs.
bool ParseDefwordTableLine(const std::string& line, std::string& field1, std::string& field2, std::string& field3)
{
    const size_t tab1 = line.find('\t');
    if (tab1 == std::string::npos || tab1 + 1 >= line.size()) return false;
    const std::string rest1 = line.substr(tab1 + 1);
    const size_t tab2 = rest1.find('\t');
    if (tab2 == std::string::npos || tab2 + 1 >= rest1.size()) return false;
    const std::string rest2 = rest1.substr(tab2 + 1);
    const size_t tab3 = rest2.find('\t');
    if (tab3 != std::string::npos && tab3 + 1 >= rest2.size()) return false;
    std::string first = line.substr(0, tab1);
    std::string second = rest1.substr(0, tab2);
    std::string third = trimTabs(rest2);
    if (first.empty() || second.empty() || third.empty()) return false;
    field1 = std::move(first);
    field2 = std::move(second);
    field3 = std::move(third);
    return true;
}

bool ReadDefwordTextLines(const std::string& path, std::vector<std::string>& lines)
{
    lines.clear();
    // Binary mode leaves CR LF as it is on every platform, so the loop removes the CR itself, one
    // per line.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    // Reaching the end sets only the eof and fail bits. After a real read error the lines read
    // until then remain in the vector.
    return !in.bad();
}

std::string GetDefwordSystemFolder(bool ej)
{
    {
        // The lock ends with this block, so the settings object is asked without it.
        std::lock_guard lock(tableMutex());
        if (!g_testFolders[slot(ej)].empty()) return g_testFolders[slot(ej)];
    }
    CdataAppParam* app = CdataDocParam::GetAppParam();
    if (!app) return {};
    std::string folder = app->GetPath().m_strSystemSubPath[slot(ej)];
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

void SetDefwordSystemFolders(const std::string& ejFolder, const std::string& jeFolder)
{
    std::lock_guard lock(tableMutex());
    // An empty folder stays empty instead of becoming "/", because empty means the settings apply.
    // Tables already cached are kept until ResetDefwordCaches.
    g_testFolders[0] = ejFolder.empty() || ejFolder.back() == '/' ? ejFolder : ejFolder + '/';
    g_testFolders[1] = jeFolder.empty() || jeFolder.back() == '/' ? jeFolder : jeFolder + '/';
}

// References returned by the table getters dangle after this, so nobody may still be using one.
void ResetDefwordCaches()
{
    {
        std::lock_guard lock(tableMutex());
        for (int i = 0; i < 2; ++i) {
            g_elements[i].reset();
            g_meanings[i].reset();
        }
    }
    CdefwordExtractor::ForgetPatterns();
}

const std::vector<DdefwordAssignElementData>& GetDefwordElementList(bool ej)
{
    // The path comes before the lock, because GetDefwordSystemFolder takes the same mutex and
    // would deadlock inside it.
    const std::string path = dataFile(ej, "defwd_ej.txt", "defwd_je.txt");
    std::lock_guard lock(tableMutex());
    auto& list = g_elements[slot(ej)];
    if (!list) {
        list = std::make_unique<std::vector<DdefwordAssignElementData>>();
        std::vector<std::string> lines;
        // The result is ignored: an unreadable file gives an empty list, which is cached like any
        // other. The list does not change once filled, so callers can read it without the lock.
        ReadDefwordTextLines(path, lines);
        for (const auto& line : lines) {
            DdefwordAssignElementData entry;
            if (ParseDefwordTableLine(line, entry.m_strWord, entry.m_strTran, entry.m_strCode))
                list->push_back(std::move(entry));
        }
    }
    return *list;
}

const std::vector<DdefwordAssignMeaningData>& GetDefwordMeaningList(bool ej)
{
    const std::string path = dataFile(ej, "defsem_ej.txt", "defsem_je.txt");
    std::lock_guard lock(tableMutex());
    auto& list = g_meanings[slot(ej)];
    if (!list) {
        list = std::make_unique<std::vector<DdefwordAssignMeaningData>>();
        // Stands first so that an unknown name or code can fall back to front(), which therefore
        // always exists. Parsed lines cannot have an empty code, so this is the sole entry with
        // one.
        list->push_back({"", "", DefwordSjis("自動")});
        std::vector<std::string> lines;
        ReadDefwordTextLines(path, lines);
        for (const auto& line : lines) {
            DdefwordAssignMeaningData entry;
            if (ParseDefwordTableLine(line, entry.m_strCode, entry.m_strValue, entry.m_strName))
                list->push_back(std::move(entry));
        }
    }
    return *list;
}

// The name must be Shift-JIS, as the comparison is bytewise; a name from a window has to pass
// through DefwordSjis first.
std::string GetMeaningCode(const std::string& name, bool ej)
{
    const auto& list = GetDefwordMeaningList(ej);
    for (const auto& entry : list)
        if (entry.m_strName == name) return entry.m_strCode;
    return list.front().m_strCode;
}

std::string GetMeaningName(const std::string& code, bool ej)
{
    const auto& list = GetDefwordMeaningList(ej);
    for (const auto& entry : list)
        if (entry.m_strCode == code) return entry.m_strName;
    return list.front().m_strName;
}

// The automatic code and an unknown one both give an empty value, and SendToEngine then registers
// the word without one.
std::string GetMeaningValue(const std::string& code, bool ej)
{
    for (const auto& entry : GetDefwordMeaningList(ej))
        if (entry.m_strCode == code) return entry.m_strValue;
    return {};
}

std::string DefwordSjis(const std::string& utf8)
{
    std::string out;
    codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, utf8, out);
    return out;
}

std::string DefwordUtf8(const std::string& sjis)
{
    std::string out;
    codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, sjis, out);
    return out;
}
