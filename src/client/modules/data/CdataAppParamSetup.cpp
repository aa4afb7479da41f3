/*
 * Keeps a style name and an update time for each of the two directions, and moves them between
 * defaults, registry or settings file, and a binary block. The block is a row of counted text
 * records: a marker, the style name in Shift-JIS and the time. listUserStyles fills the style list
 * from the user's folder and replaces a chosen name the list does not know, so it needs the name
 * loaded beforehand.
 */
#include <algorithm>
#include <ctime>
#include <filesystem>

#include "codepage/CodePage.h"
#include "modules/data/CdataAppParam.h"
#include "notifex/CmsgFormat.h"
#include "notifex/CtraceApi.h"

namespace {

// Indexed by direction, 0 for EJ and 1 for JE.
constexpr const char* kSetupSection[2] = {"SETUP\\EJ", "SETUP\\JE"};
constexpr const char* kSetupDefaultSection[2] = {"SETUP.EJ", "SETUP.JE"};
constexpr const char* kSetupMarker = "#SETUP#";

std::string localTimeStamp()
{
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    // When the clock or the conversion fails, the text is "0000/00/00 -1:-1:-1", so the stamp is
    // never empty.
    if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &tm))
        return CmsgFormatWith("%04d/%02d/%02d %02d:%02d:%02d", 0, 0, 0, -1, -1, -1);
    return CmsgFormatWith("%04d/%02d/%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                          tm.tm_min, tm.tm_sec);
}

std::string convert(unsigned from, unsigned to, const std::string& text)
{
    std::u16string wide;
    std::string out;
    codepage::ToUTF16(from, text, wide);
    codepage::FromUTF16(to, wide, out);
    return out;
}

void putRecord(std::vector<uint8_t>& block, const std::string& text)
{
    // The count includes the closing zero and is written lowest byte first. A text of four letters
    // has count 5 and takes 4 + 5 bytes, then three zeros to reach 12. Padding by the size of the
    // block works because it starts empty and each record ends on a multiple of 4.
    uint32_t count = static_cast<uint32_t>(text.size() + 1);
    for (int i = 0; i < 4; ++i)
        block.push_back(static_cast<uint8_t>(count >> (8 * i)));
    block.insert(block.end(), text.begin(), text.end());
    block.push_back(0);
    while (block.size() % 4 != 0)
        block.push_back(0);
}

// Reads one record at pos: its text up to the first zero within the count. Answers false when the
// record does not fit in the block; sets exact when the count is the text's length + 1.
bool getRecord(const uint8_t* block, size_t size, size_t& pos, std::string& text, bool& exact)
{
    // The size test must come first, because size - 4 would wrap round for a shorter block.
    if (size < 4 || pos > size - 4)
        return false;
    // Taken from the highest byte down, the reverse of putRecord: 08 00 00 00 gives 8.
    uint32_t count = 0;
    for (int i = 3; i >= 0; --i)
        count = count << 8 | block[pos + static_cast<size_t>(i)];
    // Rounded up to a multiple of 4, so 5 becomes 8. Widening before the addition keeps a count
    // near the 32-bit limit from wrapping where size_t is 64 bits.
    size_t padded = (static_cast<size_t>(count) + 3) / 4 * 4;
    // The padding has to be present too, even after the last record. The test above guarantees
    // that the subtraction does not go below zero.
    if (padded > size - pos - 4)
        return false;
    const char* start = reinterpret_cast<const char*>(block + pos + 4);
    size_t length = 0;
    while (length < count && start[length] != '\0')
        ++length;
    text.assign(start, length);
    exact = count == length + 1;
    // pos moves only on success; after a failure pos, text and exact keep their earlier values.
    pos += 4 + padded;
    return true;
}

}  // namespace

void CdataAppParam::loadSetupDefault()
{
    for (int direction = 0; direction < 2; ++direction) {
        std::string name = m_defaultSettings.GetString(kSetupDefaultSection[direction], "StyleName",
                                                       m_strStyleName[direction]);
        // An empty name in the defaults does not replace the one already held.
        if (!name.empty())
            m_strStyleName[direction] = name;
    }
}

void CdataAppParam::LoadSetupSetting(const char* settingsFile)
{
    kelmora::RegIniAccessor& accessor = chooseAccessor(eSectionSetup, settingsFile);
    for (int direction = 0; direction < 2; ++direction) {
        std::string name = accessor.GetString(kSetupSection[direction], "StyleName", m_strStyleName[direction]);
        if (!name.empty())
            m_strStyleName[direction] = name;
        std::string time = accessor.GetString(kSetupSection[direction], "UpdateTime", m_strSetupUpdateTime[direction]);
        // A missing time becomes the present one, in memory only; it reaches the store with the
        // next SaveSetupSetting.
        m_strSetupUpdateTime[direction] = time.empty() ? localTimeStamp() : time;
    }
}

void CdataAppParam::SaveSetupSetting(const char* settingsFile)
{
    kelmora::RegIniAccessor& accessor = chooseAccessor(eSectionSetup, settingsFile);
    for (int direction = 0; direction < 2; ++direction) {
        accessor.SetString(kSetupSection[direction], "StyleName", m_strStyleName[direction]);
        accessor.SetString(kSetupSection[direction], "UpdateTime", m_strSetupUpdateTime[direction]);
    }
}

std::vector<uint8_t> CdataAppParam::WriteSetupBlock(int direction) const
{
    std::vector<uint8_t> block;
    putRecord(block, kSetupMarker);
    // The block holds the name in Shift-JIS while memory holds UTF-8; ReadSetupBlock converts it
    // back.
    putRecord(block, convert(codepage::kUTF8, codepage::kShiftJIS, m_strStyleName[direction & 1]));
    putRecord(block, m_strSetupUpdateTime[direction & 1]);
    return block;
}

bool CdataAppParam::ReadSetupBlock(int direction, const uint8_t* block, size_t size)
{
    size_t pos = 0;
    std::string text;
    bool exact = false;
    // The first record must be exactly the marker, with a count of 8 for its seven characters.
    // Otherwise the style name of this direction is cleared and the answer is false.
    if (!block || !getRecord(block, size, pos, text, exact) || !exact || text != kSetupMarker) {
        m_strStyleName[direction & 1].clear();
        return false;
    }
    // Past the marker the answer is true in any case: a missing or empty name leaves the current
    // one.
    if (getRecord(block, size, pos, text, exact) && !text.empty())
        m_strStyleName[direction & 1] = convert(codepage::kShiftJIS, codepage::kUTF8, text);
    // The stored time is only traced; m_strSetupUpdateTime keeps its value.
    if (getRecord(block, size, pos, text, exact)) {
        CtraceApi::TraceInfo("CdataAppParam", __LINE__, 4);
        CtraceApi::TraceFile("セーブされているセットアップ更新時刻=%s\n", text);
    }
    return true;
}

void CdataAppParam::listUserStyles(int direction)
{
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    std::string folder = m_path.m_strUserSubPath[direction] + "style/";
    // Errors go to ec instead of being thrown, so a missing folder simply gives no files.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".ini")
            files.push_back(it->path());
    // Directory order is unspecified; sorting gives the list the same order each time.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        std::string fileName = file.filename().string();
        // A file already in the list is passed over, so a repeated call adds no duplicates.
        if (!CdataStyleInfoList::IsValidStyleName(file.stem().string()) || m_styleList.FindStyleFile(fileName, direction))
            continue;
        m_styleList.AddStyleFile(fileName, direction, kStyleKindUser);
    }
    // Added before the lookup below, whose fallback is this very entry.
    if (!m_styleList.FindStyle(kNoStyleName, direction, kStyleKindNoStyle))
        m_styleList.AddStyle(kNoStyleName, direction, kStyleKindNoStyle);
    if (!m_styleList.FindStyle(m_strStyleName[direction], direction, 7))
        m_strStyleName[direction] = kNoStyleName;
}
