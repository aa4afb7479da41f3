/*
 * Fills the models behind the tab pages of the dictionary and equivalents panes and drives the
 * external dictionary library. The reference tab sends a word to the attached engine and keeps a
 * word history per direction; the list tab copies the document's dictionaries into parallel
 * columns. The external tab must load its library before it can make a window or exchange
 * keywords. The terminology tab joins binary place records, text lines and named entries by their
 * index, so that index has to stay aligned through every step. Text is UTF-8 in the models and is
 * converted to or from Shift-JIS where it meets the engine or the library.
 */
#include "modules/tdic/CtdicTabs.h"

#include "codepage/CodePage.h"
#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessDataDict.h"
#include "lumeport/DdataDocParamDictInfo.h"
#include "commonvault/CsharedFileMgr.h"
#include "notifex/CtraceApi.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>

namespace {

std::string utf8(const std::string& sjis)
{
    // A failed conversion hands back the input bytes unchanged, so callers get text in the old
    // encoding rather than an error.
    std::string out;
    if (!codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, sjis, out))
        return sjis;
    return out;
}

}  // namespace

namespace {

std::string sjis(const std::string& utf8Text)
{
    std::string out;
    if (!codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, utf8Text, out))
        return utf8Text;
    return out;
}

std::string trimBlanks(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    // For "  ab " the first kept byte is 2 and the last is 3, so the length is 3 - 2 + 1 = 2. Line
    // ends are not cut.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool startsNoCase(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size())
        return false;
    // Compares byte by byte. The casts are needed because tolower is undefined for negative char
    // values, which the bytes of Japanese text can be. An empty prefix matches any text.
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

}  // namespace

int CtdicRefTab::AttachEngine(CengineAccessBase* engine)
{
    m_pEngine = engine;
    const int type = engine ? engine->GetEngineType() : -1;
    // DetachEngine leaves m_nEngineType as it is, so attaching an engine of the same direction
    // again keeps the shown history and does not count as a reconfiguration.
    if (type != m_nEngineType) {
        m_nEngineType = type;
        ++m_nReconfigured;
        SwitchHistory(type);
    }
    m_bEnabled = engine != nullptr;
    return 0;
}

void CtdicRefTab::DetachEngine(bool clear)
{
    // Without clear, the word, text, label and enabled state stay on show while look-ups already
    // answer -1. The history survives in both cases.
    m_pEngine = nullptr;
    if (clear) {
        m_strWord.clear();
        m_strText.clear();
        m_strLabel.clear();
        m_bEnabled = false;
    }
}

int CtdicRefTab::LookupWord(const std::string& word)
{
    if (!m_pEngine)
        return -1;
    const std::string trimmed = trimBlanks(word);
    // A blank word empties both boxes and counts as success; it does not reach the engine or the
    // history.
    if (trimmed.empty()) {
        m_strText.clear();
        m_strWord.clear();
        return 1;
    }
    CengineAccessParam param;
    param.SetDictionaryWord(sjis(trimmed));
    const bool taken = m_pEngine->Request(EengineRequest::kLookupWord, &param) != 0;
    const int code = m_pEngine->GetResultCode();
    // Both signs must be good: the request was taken and the result code is not negative. Only
    // then does the word enter the history.
    if (taken && code >= 0) {
        m_strText = utf8(param.GetDictionaryText());
        AddToHistory(trimmed);
        m_strWord = trimmed;
        return 1;
    }
    // Only the missing-entry code replaces the text; after another failure the text of the earlier
    // look-up stays on show. The word is kept in the box either way.
    if (code == kNoEntry)
        m_strText = "見出し語が見つかりませんでした。";
    m_strWord = trimmed;
    return -1;
}

void CtdicRefTab::AddToHistory(const std::string& word)
{
    const std::string trimmed = trimBlanks(word);
    // The box's prefix search starts after the first entry and comes round to it last.
    const size_t n = m_history.size();
    // With three entries the order of the test is 1, 2, 0. Adding "cat" to {"dog", "Cats"} removes
    // "Cats" and gives {"cat", "dog"}. An empty word would match the first entry tested, so
    // callers should pass a word that is not blank, as LookupWord does.
    for (size_t k = 0; k < n; ++k) {
        const size_t i = (k + 1) % n;
        if (startsNoCase(m_history[i], trimmed)) {
            m_history.erase(m_history.begin() + static_cast<std::ptrdiff_t>(i));
            // The loop must end here: the erase has shortened the list, so n and the following
            // indices no longer fit it.
            break;
        }
    }
    m_history.insert(m_history.begin(), trimmed);
}

void CtdicRefTab::SwitchHistory(int engineType)
{
    if (engineType != 0 && engineType != 1)
        return;
    m_strLabel = engineType == 0 ? "EJ" : "JE";
    // On a change from 0 to 1 the shown list moves to slot 0 and the list of slot 1 becomes the
    // shown one. The shown list has to be stored first, because the next assignment overwrites it.
    std::vector<std::string>& other = m_saved[static_cast<size_t>(1 - engineType)];
    other = std::move(m_history);
    m_history = std::move(m_saved[static_cast<size_t>(engineType)]);
    // A moved-from vector has no promised content, so the slot is emptied explicitly; its list now
    // lives in m_history.
    m_saved[static_cast<size_t>(engineType)].clear();
}

void CtdicListTab::Attach(const void* view, CengineAccessBase* engine, DdataAppParamPath* path, DdataDocParamDictInfo* info)
{
    m_pView = view;
    m_pEngine = engine;
    m_pPath = path;
    m_pInfo = info;
    // The three columns are filled in step with info's dictionary list, so m_nSelected indexes all
    // of them. The old rows go even when no engine is given.
    m_names.clear();
    m_kinds.clear();
    m_places.clear();
    m_nSelected = -1;
    if (!engine)
        return;
    const int type = engine->GetEngineType();
    m_strLabel = type == 0 ? "EJ" : type == 1 ? "JE" : "";
    CsharedFileMgr* shared = CsharedFileMgr::GetInstance();
    if (info)
        for (const CengineAccessDataDict& dict : info->m_dictList) {
            // A dictionary without a display name is listed by its base name.
            m_names.push_back(dict.GetDictName().empty() ? dict.GetBaseName() : dict.GetDictName());
            m_kinds.push_back(dict.GetKindName());
            std::string place = dict.GetPathName();
            // A downloaded copy is shown by the network place the users share.
            if (shared && shared->m_bSharingAvailable && (type == 0 || type == 1))
                if (const DsharedFileInfo* record = shared->ElementInfoFromDownloadPath(type, place))
                    place = record->m_strNetPath;
            // The path name stays when sharing is off, when the engine type is neither 0 nor 1, or
            // when no shared record matches the path.
            m_places.push_back(place);
        }
}

void CtdicListTab::Detach()
{
    // The pointers are only dropped, not deleted: the tab does not own what it was attached to.
    m_pView = nullptr;
    m_pEngine = nullptr;
    m_pInfo = nullptr;
    m_names.clear();
    m_kinds.clear();
    m_places.clear();
    m_strText.clear();
    m_strLabel.clear();
    m_nSelected = -1;
}

const CengineAccessDataDict* CtdicListTab::GetSelectedDict() const
{
    // The selection is checked against the document's current list rather than the copied columns,
    // as the two can differ in length after a change. The returned address belongs to that list
    // and must not be kept beyond it.
    if (!m_pInfo || m_nSelected < 0 || m_nSelected >= m_pInfo->m_dictList.GetCount())
        return nullptr;
    return &m_pInfo->m_dictList.GetAt(m_nSelected);
}

std::string CkivoTab::LibraryPath(const std::string& programFolder)
{
    // "/opt/app" gives "/opt/app/libepwing.so", while "app" gives an empty string.
    const std::filesystem::path folder(programFolder);
    if (programFolder.empty() || !folder.is_absolute())
        return {};
    return (folder / kLibraryFile).string();
}

int CkivoTab::LoadEpwing(const std::string& libraryPath)
{
    // Drops an earlier library and its window pointer first, so a failed load cannot leave
    // functions of the old one behind.
    UnloadEpwing();
    // Only an absolute path is opened.
    if (!m_lib.Open(libraryPath)) {
        CtraceApi::TraceInfo("CtdicTabs.cpp", __LINE__, 1);
        CtraceApi::TraceFile("%s が見つかりません。\n\r外部辞書タブは使用できません。", kLibraryFile);
        return 0;
    }
    // Optional: a library without it finds its books itself.
    m_setBookFolder = reinterpret_cast<BookFolderFn>(m_lib.Symbol("SetEpwingBookFolder"));
    // The casts are unchecked: the function types declared in the class must match the library's
    // own signatures, or the calls are undefined.
    m_create = reinterpret_cast<CreateFn>(m_lib.Symbol("createEpwingDlg"));
    m_setKeyword = reinterpret_cast<SetKeywordFn>(m_lib.Symbol("SetKeyword"));
    m_getKeyword = reinterpret_cast<GetKeywordFn>(m_lib.Symbol("GetKeyword"));
    m_getKeyword2 = reinterpret_cast<GetKeyword2Fn>(m_lib.Symbol("GetKeyword2"));
    m_lookup = reinterpret_cast<LookupFn>(m_lib.Symbol("LookupKeyword"));
    if (!m_create || !m_setKeyword || !m_getKeyword || !m_getKeyword2 || !m_lookup) {
        CtraceApi::TraceInfo("CtdicTabs.cpp", __LINE__, 1);
        CtraceApi::TraceFile("%s の関数が取得できませんでした。\n\r外部辞書タブは使用できません。", kLibraryFile);
        // Also resets the pointers that were found. PassKeyword, GetKeyword and LookupKeyword test
        // only their own pointer, not m_bLoaded, so a half-filled set would let them call into a
        // freed library.
        UnloadEpwing();
        return 0;
    }
    m_bLoaded = true;
    return 1;
}

void CkivoTab::UnloadEpwing()
{
    // The window pointer is forgotten here, not destroyed. The keyword and the book folder stay,
    // so a window made after the next load receives them.
    m_pWindow = nullptr;
    m_setBookFolder = nullptr;
    m_create = nullptr;
    m_setKeyword = nullptr;
    m_getKeyword = nullptr;
    m_getKeyword2 = nullptr;
    m_lookup = nullptr;
    m_bLoaded = false;
    m_lib.Free();
}

void* CkivoTab::CreateWindow(void* parent)
{
    // Answers the existing window on a second call, and null when nothing is loaded, since
    // unloading resets m_pWindow.
    if (!m_bLoaded || m_pWindow)
        return m_pWindow;
    // Has to come before m_create, as the library wants the folder before its window exists.
    if (m_setBookFolder && !m_strBookFolder.empty())
        m_setBookFolder(m_strBookFolder.c_str());
    m_pWindow = m_create(parent, kNotifyMessage);
    if (!m_pWindow) {
        CtraceApi::TraceInfo("CtdicTabs.cpp", __LINE__, 1);
        CtraceApi::TraceFile("外部辞書タブの生成に失敗しました。");
        return nullptr;
    }
    if (!m_strKeyword.empty())
        m_setKeyword(sjis(m_strKeyword).c_str(), "Shift_JIS");
    return m_pWindow;
}

bool CkivoTab::PassKeyword(int engineType, const std::string& keyword)
{
    // While no library is loaded the keyword is not stored either. With a library but no window it
    // is stored and the answer is false; CreateWindow hands it over later.
    if (!m_setKeyword)
        return false;
    m_nKeywordType = engineType;
    m_strKeyword = keyword;
    return m_pWindow && m_setKeyword(sjis(keyword).c_str(), "Shift_JIS") > 0;
}

bool CkivoTab::GetKeyword(std::string& keyword)
{
    if (!m_getKeyword)
        return false;
    keyword.clear();
    // The zeroed buffer has one byte more than the library is told, so text that fills all 256
    // bytes is still followed by a NUL.
    std::array<char, kKeywordBytes + 1> buffer{};
    const int n = m_getKeyword(buffer.data(), kKeywordBytes, "Shift_JIS");
    // The result only signals success; the length comes from the NUL, searched for within the size
    // given to the library. On failure the caller's keyword is left empty.
    if (n > 0)
        keyword = utf8(std::string(buffer.data(), ::strnlen(buffer.data(), kKeywordBytes)));
    CtraceApi::TraceInfo("CtdicTabs.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CkivoTabDlg::GetKeyword() Keyword=%s nResult=%d\n", keyword, n);
    return n > 0;
}

bool CkivoTab::GetKeyword(std::string& keyword, std::string& translation)
{
    if (!m_getKeyword2)
        return false;
    keyword.clear();
    translation.clear();
    // The library is told both buffers' sizes, so that a long translation is cut, not spilled.
    std::array<char, kKeywordBytes + 1> word{};
    std::array<char, kTranslationBytes + 1> trans{};
    const int n = m_getKeyword2(word.data(), kKeywordBytes, trans.data(), kTranslationBytes, "Shift_JIS");
    // Both texts are taken or neither: a result of zero or less leaves both strings empty.
    if (n > 0) {
        keyword = utf8(std::string(word.data(), ::strnlen(word.data(), kKeywordBytes)));
        translation = utf8(std::string(trans.data(), ::strnlen(trans.data(), kTranslationBytes)));
    }
    CtraceApi::TraceInfo("CtdicTabs.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CkivoTabDlg::GetKeyword() Keyword=%s,TransWord=%s nKeywordCount=%d\n", keyword, translation, n);
    return n > 0;
}

// False without a library, as the pointer is then null.
bool CkivoTab::LookupKeyword() { return m_lookup && m_lookup() > 0; }

void CequivListTab::Clear()
{
    // Drops the rows and what depends on them; the list switches, the learning settings and the
    // view stay for the next fill.
    m_words.clear();
    m_names.clear();
    m_nSelected = -1;
    m_bUnlearnEnabled = false;
}

void ChinshiListTab::Clear()
{
    // As in the equivalents tab, the engine type, the learning settings and the enabled flags
    // outlive the rows.
    m_words.clear();
    m_nSelected = -1;
    m_bUnlearnEnabled = false;
}

namespace {

// Layout of an equivalent array in bytes: a header of 4, then entries of 52. Within an entry the
// code is at 4, the two counts are at 6 and 8 and the ranges start at 10. Entry 1 thus starts at
// 56 and has its code at 60.
constexpr size_t kEquivArrayHeader = 4;
constexpr size_t kEquivEntryBytes = 52;
constexpr size_t kEntryCodeAt = 4;
constexpr size_t kEntryMarksAt = 6;

// One record of an equivalent array: its dictionary code and its place, and whether the place is
// sound (a count above the ten pairs there are gives no entry).
struct EquivRecord {
    int dictCode = 0;
    DengineMarks marks;
    bool sound = false;
};

// The records of a block: as many as its count, its bytes after the count word and (when limit is
// given) the lines beside them all hold.
std::vector<EquivRecord> equivRecords(const CengineAccessParam& block, size_t limit)
{
    int count = 0;
    const std::vector<uint8_t>& array = block.GetEquivArray(count);
    std::vector<EquivRecord> out;
    // These tests guard the arithmetic below: a negative count would turn huge as size_t, and a
    // size under the header would wrap in the subtraction.
    if (count <= 0 || array.size() < kEquivArrayHeader)
        return out;
    // The smallest bound wins: a count of 5 over 170 bytes gives (170 - 4) / 52 = 3 whole entries,
    // and a limit of 2 lowers that to 2.
    const size_t n = std::min({static_cast<size_t>(count), (array.size() - kEquivArrayHeader) / kEquivEntryBytes, limit});
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* at = array.data() + kEquivArrayHeader + i * kEquivEntryBytes;
        EquivRecord record;
        uint16_t code = 0;
        // memcpy takes the fields in the machine's byte order without viewing the byte array as
        // another type.
        std::memcpy(&code, at + kEntryCodeAt, 2);
        record.dictCode = code;
        std::memcpy(&record.marks.orgCount, at + kEntryMarksAt, 2);
        std::memcpy(&record.marks.trnCount, at + kEntryMarksAt + 2, 2);
        std::memcpy(record.marks.ranges, at + kEntryMarksAt + 4, sizeof record.marks.ranges);
        record.sound = record.marks.IsSound();
        // Unsound records are added too: dropping them here would shift the later ones away from
        // their text lines and named entries.
        out.push_back(record);
    }
    return out;
}

// The lines of a dictionary text, each ended by a NUL; a last line without its NUL is not one.
std::vector<std::string> nulLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t from = 0;
    // "a", NUL, "b", NUL, "c" gives "a" and "b". Two NULs in a row give an empty line, which keeps
    // the indices of the lines after it.
    for (size_t at = text.find('\0'); at != std::string::npos; at = text.find('\0', from)) {
        lines.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    return lines;
}

// The same place of the original: the same count, then the same pairs.
bool sameOriginal(const DengineMarks& a, const DengineMarks& b)
{
    // The translation side is not compared. Both records must be sound, since orgCount bounds the
    // reads from ranges.
    if (a.orgCount != b.orgCount)
        return false;
    for (int i = 0; i < a.orgCount; ++i)
        if (a.ranges[i][0] != b.ranges[i][0] || a.ranges[i][1] != b.ranges[i][1])
            return false;
    return true;
}

std::array<std::string, 3> tabFields(const std::string& line)
{
    std::array<std::string, 3> fields;
    size_t from = 0;
    // "a", tab, "b" gives "a", "b" and an empty third field. Text after a third tab is ignored.
    for (size_t i = 0; i < 3; ++i) {
        const size_t tab = line.find('\t', from);
        fields[i] = line.substr(from, tab == std::string::npos ? std::string::npos : tab - from);
        if (tab == std::string::npos)
            break;
        from = tab + 1;
    }
    return fields;
}

}  // namespace

void CyougoListTab::SetEquivList(const CengineAccessParam* filter, const CengineAccessParam* source,
                                 const CengineAccessDataDictList& dicts)
{
    // Clearing comes before the null test, so a missing source leaves an empty list instead of the
    // old rows.
    Clear();
    if (!source)
        return;
    std::vector<EquivRecord> guessed;
    if (filter)
        for (const EquivRecord& r : equivRecords(*filter, SIZE_MAX))
            if (r.sound)
                guessed.push_back(r);
    const std::vector<std::string> lines = nulLines(source->GetDictionaryText());
    // The number of lines is passed as the limit, which makes lines[i] valid for each record
    // below.
    const std::vector<EquivRecord> records = equivRecords(*source, lines.size());
    const std::vector<DengineYougoEntry>& named = source->GetYougoEntries();
    // i runs over all records, the skipped ones included, because the lines and the named entries
    // are matched by the same index.
    for (size_t i = 0; i < records.size(); ++i) {
        const EquivRecord& record = records[i];
        if (!record.sound)
            continue;
        DengineMarks place = record.marks;
        // Without a filter, or when it holds no sound record, nothing is filtered and each sound
        // record keeps its own place. Otherwise the first guess with the same original pairs
        // supplies the place, translation side included, and a record without one is dropped.
        if (filter && !guessed.empty()) {
            auto match = std::find_if(guessed.begin(), guessed.end(),
                                      [&](const EquivRecord& g) { return sameOriginal(g.marks, record.marks); });
            if (match == guessed.end())
                continue;
            place = match->marks;
        }
        const std::array<std::string, 3> fields = tabFields(lines[i]);
        DtdicYougoRow row;
        row.dictCode = record.dictCode;
        // Only the engine access knows its dictionaries' codes: it names each hit in order.
        std::string dictName = i < named.size() ? named[i].dictName : std::string();
        if (dictName.empty())
            if (const CengineAccessDataDict* dict = dicts.GetAtByID(record.dictCode))
                dictName = dict->GetDictName();
        // A line holds original, part of speech and equivalent in that order, so the shown texts
        // take fields 0 and 2, and field 1 goes to partOfSpeech.
        row.texts = {utf8(fields[0]), utf8(fields[2]), dictName};
        row.partOfSpeech = utf8(fields[1]);
        // The entry keeps the unconverted bytes of the engine beside the UTF-8 texts of the row.
        row.entry.original = fields[0];
        row.entry.equivalent = fields[2];
        row.entry.dictName = dictName;
        row.entry.marks = {place};
        // There may be fewer named entries than records; the two values then keep the entry's
        // defaults.
        if (i < named.size()) {
            row.entry.value1 = named[i].value1;
            row.entry.value2 = named[i].value2;
        }
        row.marks = row.entry.marks;
        row.value1 = row.entry.value1;
        row.value2 = row.entry.value2;
        m_rows.push_back(std::move(row));
    }
}
