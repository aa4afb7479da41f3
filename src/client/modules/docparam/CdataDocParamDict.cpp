/*
 * Builds, loads, saves and prints the dictionary part of a CdataDocParam. Settings arrive in
 * layers: LoadDictDefault fills the shared list and the used list from the defaults file,
 * dictionary folders, list files and the registry, then LoadDictSettings overlays stored values.
 * SaveDict and LoadDict carry the used list alone through a binary block. The shared list is a
 * pool these steps add to, while m_dictList holds what is in use. Dictionary paths are kept
 * without their extension, which is appended when a file is checked or shown.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "modules/data/CdataAppParam.h"
#include "modules/docparam/CdataDocParam.h"
#include "modules/docparam/CdataDocParamBlock.h"
#include "modules/docparam/CdataOptDictInstall.h"
#include "modules/settings/IniFileAccessor.h"
#include "notifex/CmsgFormat.h"
#include "notifex/CtraceApi.h"
#include "registry/Registry.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kBasicDictName = "基本語辞書";
constexpr const char* kUserDictName = "ユーザー辞書";
constexpr const char* kDictBlockTitle = "辞書設定";

// The learning and user dictionary defaults of an edition, under the user folder.
struct EditionDicts {
    const char* learn;
    const char* user;
};
// Indexed by the edition number, so the row order matters. The bounds check in setDefaultDict
// relies on there being five rows; a new row needs that limit raised too.
constexpr EditionDicts kEditionDicts[] = {
    {"学習", "user"},  // Vo
    {"learn", "rukuser"},  // Ruk
    {"特許学習", "teskuser"},  // Tesk
    {"学習", "user"},  // Dravon
    {"学習", "user"},  // Mirel
};

// Also strips the carriage return that getline leaves when a file with CRLF line ends is opened in
// binary mode. Text made up only of these blanks gives an empty string.
std::string trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool endsWithNoCase(const std::string& text, const std::string& tail)
{
    // The size test must come first: with a text shorter than the tail the unsigned subtraction
    // would wrap round and substr would throw.
    return text.size() >= tail.size() && EqualPathNoCase(text.substr(text.size() - tail.size()), tail);
}

bool isFile(const std::string& path)
{
    // With an error code, a path that can't be examined counts as no file instead of raising an
    // exception.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Backslashes of stored Windows-style paths become the platform separator.
std::string nativeSeparators(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Gives the entry the default text colour and no final ID; callers follow up with AssignDictID or
// SetID.
CengineAccessDataDict makeDict(const std::string& path, const std::string& name, int kind, bool used)
{
    CengineAccessDataDict dict(0, kind, CdataDocParam::kWindowTextColor, path, name, false);
    dict.SetUsed(used);
    return dict;
}

// Adds to the shared list unless it already lists the path: the list outlives every document of
// the direction and each new document builds its defaults again.
void addShared(CengineAccessDataDictList& shared, const CengineAccessDataDict& dict)
{
    // The first entry for a path wins, so the order in which setDefaultDict calls its sources
    // decides which kind and name a dictionary keeps.
    if (shared.Find(dict.GetPathName()) < 0)
        shared.Add(dict);
}

// Returns the full paths of the regular files whose path ends in the extension, ignoring case. A
// folder that can't be opened gives an empty list.
std::vector<std::string> sortedFiles(const std::string& folder, const std::string& extension)
{
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string path = it->path().string();
        if (it->is_regular_file(ec) && endsWithNoCase(path, extension))
            files.push_back(path);
    }
    // Directory iteration has no defined order; sorting keeps the order in which IDs are assigned
    // and entries are added the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

bool CdataDocParam::dictFileExists(const std::string& path) const
{
    // The path comes without an extension, so the one for this direction is added before the test.
    // An empty path is refused first, as it would otherwise test a bare extension.
    return !path.empty() && isFile(path + GetUserDicExt(m_nKind));
}

// Fills record, or the document's own m_dictInfo when record is null. A record without a shared
// list is given the one from GetSharedDictList, so that the dictionaries found reach the pool.
void CdataDocParam::LoadDictDefault(DdataDocParamDictInfo* record, CengineAccessBase* engine)
{
    DdataDocParamDictInfo& target = record ? *record : m_dictInfo;
    if (!target.m_pSharedList)
        target.m_pSharedList = GetSharedDictList();
    const std::string section = std::string("DICT.") + dirName();
    setDefaultDict(section, engine, target);
    target.m_bUseLearnDic = defaults().GetInt(section, "UseLearnDic", 1);
    target.m_bLearnDicReadOnly = defaults().GetInt(section, "LearnDicReadOnly", 0);
}

// Works in two stages: it first collects the available dictionaries into the shared list, then
// rebuilds record's used list by picking from it. The second stage can only find UseDic entries
// that the first has already added.
void CdataDocParam::setDefaultDict(const std::string& section, CengineAccessBase* engine,
                                   DdataDocParamDictInfo& record)
{
    CdataAppParam& app = *GetAppParam();
    const DdataAppParamPath& paths = app.GetPath();
    const std::string dir = m_nKind == 0 ? "ej/" : "je/";
    const int edition = CdataAppParam::GetEditionIndex();
    // An edition number outside 0 to 4 falls back to the first row.
    const EditionDicts& names = kEditionDicts[edition >= 0 && edition < 5 ? edition : 0];
    kelmora::IniFileAccessor& ini = defaults();
    // A missing or empty key gives the fallback as it stands; a stored value has its macros
    // expanded first and its backslashes replaced afterwards, so separators that come from a macro
    // are converted too.
    auto pathKey = [&](const char* key, const std::string& fallback) {
        const std::string value = ini.GetString(section, key, "");
        return value.empty() ? fallback : nativeSeparators(app.ExpandPathMacro(value));
    };
    // The parts are joined without a separator, so the user path must end in one: "/u/" with
    // m_nKind 0 and the name "user" makes "/u/ej/user".
    record.m_strLearnDic = pathKey("LearnDic", paths.m_strUserPath + dir + names.learn);
    record.m_strUserDic = pathKey("UserDic", paths.m_strUserPath + dir + names.user);
    const std::string listFile =
        pathKey("OptDicList", paths.m_strSystemPath + dir + "dic/DicLst" + dirName() + ".ini");
    std::vector<std::string> useDics;
    // Numbering starts at UseDic01 and the first gap ends it: with UseDic01 and UseDic03 set, only
    // UseDic01 is taken.
    for (int i = 1;; ++i) {
        const std::string value = ini.GetString(section, CmsgFormatWith("UseDic%02d", i), "");
        if (value.empty())
            break;
        useDics.push_back(value);
    }

    // Stands in when the record has no shared list, so the steps below need no null checks; what
    // they collect in it is dropped on return.
    CengineAccessDataDictList empty;
    CengineAccessDataDictList& shared = record.m_pSharedList ? *record.m_pSharedList : empty;
    const std::string ext = GetUserDicExt(m_nKind);
    CengineAccessDataDict userDict;
    const bool userFound = isFile(record.m_strUserDic + ext);
    if (userFound) {
        // Added before the folders are scanned. The same file may turn up there as kUserRead, and
        // addShared then keeps this kUserWrite entry.
        userDict = makeDict(record.m_strUserDic, kUserDictName, EdictKind::kUserWrite, true);
        userDict.AssignDictID(*m_pDictIDMgr);
        addShared(shared, userDict);
    }
    addFolderDicts(paths.m_strSystemSubPath[m_nKind & 1] + "dic/", EdictKind::kShared, shared);
    addFolderDicts(paths.m_strUserSubPath[m_nKind & 1], EdictKind::kUserRead, shared);
    CtraceApi::TraceFile("CdataDocParam::setDefaultDict() strOptDicList=%s\n", listFile);
    readDictListFile(listFile, engine, shared);
    if (app.IsSecondDictListEnabled()) {
        const std::string listFile2 = pathKey("OptDicList2", paths.m_strCommonPath + "DicLst" + dirName() + ".ini");
        CtraceApi::TraceFile("CdataDocParam::setDefaultDict() strOptDicList2=%s\n", listFile2);
        readDictListFile(listFile2, engine, shared);
    }
    addOptDicts(shared);

    const bool hasUserDict = std::any_of(shared.begin(), shared.end(), [](const CengineAccessDataDict& d) {
        return d.GetKind() == EdictKind::kUserWrite || d.GetKind() == EdictKind::kUserRead;
    });
    if (!hasUserDict)
        m_dictInfo.m_bAddUserDic = 1;

    // Cleared only now, after the pool is complete. The used list is rebuilt as the user
    // dictionary if it is inserted, then the UseDic entries in their numbered order, then the
    // basic dictionary.
    record.m_dictList.Clear();
    for (const std::string& text : useDics) {
        const int index = shared.Find2(text);
        // A configured dictionary that isn't in the pool is left out without an error.
        if (index < 0)
            continue;
        shared.GetAt(index).SetKind(EdictKind::kOptional);
        record.m_dictList.Add(shared.GetAt(index));
    }
    // The basic dictionary has no file, hence the empty path; it is recognised by its fixed ID,
    // which GetDictHtml tests.
    CengineAccessDataDict basic = makeDict("", kBasicDictName, EdictKind::kBasic, true);
    basic.SetID(EdictID::kBasic);
    record.m_dictList.Add(basic);
    if (userFound && !m_dictInfo.m_bAddUserDic)
        record.m_dictList.Insert(0, userDict);
}

// Adds the dictionaries of one folder to the shared list. The name comes from QueryDictName with
// the active engine; when that fails or gives an empty name, the file name is used and the entry
// becomes kOptional instead of the kind passed in.
void CdataDocParam::addFolderDicts(const std::string& folder, int kind, CengineAccessDataDictList& shared)
{
    const std::string ext = GetUserDicExt(m_nKind);
    for (const std::string& file : sortedFiles(folder, ext)) {
        // Cuts by length, which also fits an extension in other letter case, since sortedFiles has
        // matched that many characters at the end.
        const std::string path = file.substr(0, file.size() - ext.size());
        std::string name;
        int entryKind = kind;
        if (!QueryDictName(activeEngine(), path, name) || name.empty()) {
            name = fs::path(path).filename().string();
            entryKind = EdictKind::kOptional;
        }
        CengineAccessDataDict dict = makeDict(path, name, entryKind, false);
        dict.AssignDictID(*m_pDictIDMgr);
        addShared(shared, dict);
    }
}

// Reads lines of the form name;path or name=path and adds those whose dictionary file exists.
// Blank lines and lines starting with ; or # are skipped. A list file that can't be opened adds
// nothing, because the first getline fails.
void CdataDocParam::readDictListFile(const std::string& listFile, CengineAccessBase* engine,
                                     CengineAccessDataDictList& shared)
{
    std::ifstream in(listFile, std::ios::binary);
    const std::string systemFolder = GetAppParam()->GetPath().m_strSystemPath;
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        // A semicolon takes precedence over an equals sign, so a name may contain "=": "A=B;dic/x"
        // gives the name "A=B" and the path "dic/x".
        size_t separator = line.find(';');
        if (separator == std::string::npos)
            separator = line.find('=');
        // A separator at position 0 would leave the name empty, so the line is ignored.
        if (separator == std::string::npos || separator == 0)
            continue;
        const std::string name = trim(line.substr(0, separator));
        std::string path = trim(line.substr(separator + 1));
        // Absolute means a network path with two leading backslashes, a leading slash, or a colon
        // as second character, as in "C:\dic\x".
        const bool absolute = path.rfind("\\\\", 0) == 0 || path.rfind("/", 0) == 0
            || (path.size() >= 2 && path[1] == ':');
        if (!absolute) {
            // A single leading backslash still counts as relative to the system folder. It is
            // removed because that folder's path is joined on directly: "\dic\x" becomes the
            // system path plus "dic/x" once the separators are converted.
            if (!path.empty() && path[0] == '\\')
                path.erase(0, 1);
            path = systemFolder + path;
        }
        // Network paths keep their backslashes; other paths get forward slashes before the file
        // check and the duplicate test in addShared.
        if (path.rfind("\\\\", 0) != 0)
            path = nativeSeparators(path);
        if (!dictFileExists(path))
            continue;
        // kListed holds when there is no engine or it reports a negative kind. A reported
        // kUserRead is stored as kShared, so a listed dictionary isn't taken for a user dictionary
        // by the hasUserDict test.
        int kind = EdictKind::kListed;
        if (engine) {
            const int reported = QueryDictKind(engine, path);
            if (reported >= 0)
                kind = reported == EdictKind::kUserRead ? EdictKind::kShared : reported;
        }
        CengineAccessDataDict dict = makeDict(path, name, kind, false);
        dict.AssignDictID(*m_pDictIDMgr);
        addShared(shared, dict);
    }
}

// Adds installed optional dictionaries. An installation counts when its registry keyword matches
// one from the .ods files in the module folder and its ID, location and first three files are all
// present.
void CdataDocParam::addOptDicts(CengineAccessDataDictList& shared)
{
    std::vector<std::string> keywords;
    for (const std::string& file : sortedFiles(GetAppParam()->GetModulePath(), ".ods")) {
        kelmora::IniFileAccessor ods(file, "AppInfo");
        for (std::string& keyword : SplitOptDictKeywords(ods.GetString("AppInfo", "Keyword", "")))
            if (!keyword.empty())
                keywords.push_back(std::move(keyword));
    }
    // Without keywords no registry entry could match, so the registry isn't read at all.
    if (keywords.empty())
        return;
    const std::string key = std::string("SOFTWARE\\Kelmora\\OptDic\\Dic") + dirName();
    for (const std::string& sub : registry::EnumKeys(registry::HKEY_LOCAL_MACHINE, key)) {
        kelmora::RegistryAccessor reg(registry::HKEY_LOCAL_MACHINE, key, sub);
        const std::string keyword = reg.GetString("Keyword", "");
        if (std::find(keywords.begin(), keywords.end(), keyword) == keywords.end())
            continue;
        const std::string id = reg.GetString("ID", "");
        const std::string location = nativeSeparators(reg.GetString("InstallLocation", ""));
        const std::string name = reg.GetString("Name", "");
        bool complete = !location.empty() && !id.empty();
        // Checks File#00, File#01 and File#02 under the install location; the loop stops at the
        // first name that is empty or has no file.
        for (int i = 0; i < 3 && complete; ++i) {
            const std::string file = reg.GetString(CmsgFormatWith("File#0%d", i), "");
            complete = !file.empty() && isFile(location + "/" + nativeSeparators(file));
        }
        if (!complete)
            continue;
        CengineAccessDataDict dict = makeDict(location + "/" + id, name, EdictKind::kOptional, false);
        dict.AssignDictID(*m_pDictIDMgr);
        addShared(shared, dict);
    }
}

// Overlays stored values on those already in the record. A null or empty file name selects the
// program-wide store, any other name selects that file.
void CdataDocParam::LoadDictSettings(const char* file, DdataDocParamDictInfo* record)
{
    DdataDocParamDictInfo& target = record ? *record : m_dictInfo;
    if (!target.m_pSharedList)
        target.m_pSharedList = GetSharedDictList();
    const std::string section = std::string("DICT\\") + dirName();
    // Must run before the store is used below: loadDictKeys points m_dictFile at the named file.
    loadDictKeys(section, file, target);
    kelmora::RegIniAccessor& store = file && *file ? static_cast<kelmora::RegIniAccessor&>(m_dictFile)
                                                   : CdataAppParam::GetDictAccessor();
    // The current value is passed as the default, so a key that isn't stored leaves the earlier
    // setting in place.
    target.m_bUseLearnDic = store.GetInt(section, "UseLearnDic", target.m_bUseLearnDic);
    target.m_bLearnDicReadOnly = store.GetInt(section, "LearnDicReadOnly", target.m_bLearnDicReadOnly);
}

void CdataDocParam::loadDictKeys(const std::string& section, const char* file, DdataDocParamDictInfo& record)
{
    const bool named = file && *file;
    if (named)
        m_dictFile.SetFileName(file, section);
    kelmora::RegIniAccessor& store = named ? static_cast<kelmora::RegIniAccessor&>(m_dictFile)
                                           : CdataAppParam::GetDictAccessor();
    const std::string learn = store.GetString(section, "LearnDic", record.m_strLearnDic);
    // A learning dictionary stored as empty stays empty and isn't expanded into a path.
    record.m_strLearnDic = learn.empty() ? learn : nativeSeparators(GetAppParam()->ExpandPathMacro(learn));
    readDictList(store, section + "\\A", record.m_dictList, true);
    // The shared list belongs to the program, not to one settings file, so its "\P" section is
    // read only from the program-wide store. saveDictKeys follows the same rule.
    if (!named && record.m_pSharedList)
        readDictList(store, section + "\\P", *record.m_pSharedList, false);
}

// Reads _Count numbered entries. With aList set they replace the used list; otherwise they are
// merged into the shared list by path, overwriting an entry already there. Entries whose file no
// longer exists are skipped, except the basic dictionary, which has no file.
void CdataDocParam::readDictList(kelmora::RegIniAccessor& store, const std::string& section,
                                 CengineAccessDataDictList& list, bool aList)
{
    const int count = store.GetInt(section, "_Count", 0);
    // A count of zero, or a missing one, leaves the used list with its defaults instead of
    // emptying it.
    if (count > 0 && aList)
        list.Clear();
    for (int i = 0; i < count; ++i) {
        const int kind = store.GetInt(section, CmsgFormatWith("KIND%02d", i), 0);
        if (kind == EdictKind::kNone)
            continue;
        std::string path = store.GetString(section, CmsgFormatWith("PATH%02d", i), "");
        if (!path.empty())
            path = nativeSeparators(GetAppParam()->ExpandPathMacro(path));
        const std::string name = store.GetString(section, CmsgFormatWith("NAME%02d", i), "");
        if (kind != EdictKind::kBasic && !dictFileExists(path))
            continue;
        CengineAccessDataDict dict = makeDict(path, name, kind, false);
        dict.AssignDictID(*m_pDictIDMgr);
        // Use and terminology flags are stored for the used list alone; writeDictList makes the
        // same distinction.
        if (aList) {
            dict.SetUsed(store.GetInt(section, CmsgFormatWith("USE%02d", i), 0) != 0);
            dict.SetYougo(store.GetInt(section, CmsgFormatWith("YOUGO%02d", i), 0) != 0);
        }
        dict.SetColor(static_cast<uint32_t>(
            store.GetInt(section, CmsgFormatWith("COLOR%02d", i), static_cast<int>(kWindowTextColor))));
        // The lookup uses the expanded path, the form in which the list holds it. The used list
        // skips the lookup and appends, which keeps the stored order.
        const int known = aList ? -1 : list.Find(path);
        if (known >= 0)
            list.ReplaceAt(known, dict);
        else
            list.Add(dict);
    }
}

// Writes to the named file, or to the program-wide store when file is null or empty. saveDictKeys
// comes first because it sets the file name of m_dictFile, which the two flags below then use.
void CdataDocParam::SaveDictSettings(const char* file)
{
    const std::string section = std::string("DICT\\") + dirName();
    saveDictKeys(section, file);
    kelmora::RegIniAccessor& store = file && *file ? static_cast<kelmora::RegIniAccessor&>(m_dictFile)
                                                   : CdataAppParam::GetDictAccessor();
    store.SetInt(section, "UseLearnDic", m_dictInfo.m_bUseLearnDic);
    store.SetInt(section, "LearnDicReadOnly", m_dictInfo.m_bLearnDicReadOnly);
}

void CdataDocParam::saveDictKeys(const std::string& section, const char* file)
{
    const bool named = file && *file;
    if (named)
        m_dictFile.SetFileName(file, section);
    kelmora::RegIniAccessor& store = named ? static_cast<kelmora::RegIniAccessor&>(m_dictFile)
                                           : CdataAppParam::GetDictAccessor();
    store.SetString(section, "LearnDic", m_dictInfo.m_strLearnDic);
    writeDictList(store, section + "\\A", m_dictInfo.m_dictList, true);
    if (!named && m_dictInfo.m_pSharedList)
        writeDictList(store, section + "\\P", *m_dictInfo.m_pSharedList, false);
}

void CdataDocParam::writeDictList(kelmora::RegIniAccessor& store, const std::string& section,
                                  const CengineAccessDataDictList& list, bool aList)
{
    // Removes the old section first, so that saving three entries over five doesn't leave KIND03
    // and KIND04 behind.
    if (store.GetInt(section, "_Count", 0) > 0)
        store.DeleteSection(section);
    int i = 0;
    for (const CengineAccessDataDict& dict : list) {
        store.SetInt(section, CmsgFormatWith("KIND%02d", i), dict.GetKind());
        store.SetString(section, CmsgFormatWith("PATH%02d", i), dict.GetPathName());
        store.SetString(section, CmsgFormatWith("NAME%02d", i), dict.GetDictName());
        store.SetInt(section, CmsgFormatWith("ID%02d", i), dict.GetID());
        store.SetInt(section, CmsgFormatWith("COLOR%02d", i), static_cast<int>(dict.GetColor()));
        if (aList) {
            store.SetInt(section, CmsgFormatWith("USE%02d", i), dict.IsUsed() ? 1 : 0);
            store.SetInt(section, CmsgFormatWith("YOUGO%02d", i), dict.IsYougo() ? 1 : 0);
        }
        ++i;
    }
    // Indexes start at 00, so i now equals the number of entries: three entries use 00 to 02 and
    // store 3.
    store.SetInt(section, "_Count", i);
}

// Writes the title, the count, and per entry the path, name, kind, ID and colour, the order
// LoadDict expects. Returns 1 on success; a block above kDocParamBlockMax returns 0 with out
// emptied, so no cut-off block is handed on.
int CdataDocParam::SaveDict(std::vector<uint8_t>& out)
{
    out.clear();
    CdataDocParamBlockWriter writer(out);
    writer.LenString(DocParamToSjis(kDictBlockTitle));
    writer.Int(m_dictInfo.m_dictList.GetCount());
    for (const CengineAccessDataDict& dict : m_dictInfo.m_dictList) {
        // The path is written without conversion and the name as Shift-JIS. LoadDict mirrors this,
        // so the two must change together.
        writer.LenString(dict.GetPathName());
        writer.LenString(DocParamToSjis(dict.GetDictName()));
        writer.Int(dict.GetKind());
        writer.Int(dict.GetID());
        writer.Int(static_cast<int32_t>(dict.GetColor()));
        CtraceApi::TraceFile("CdataDocParam::SaveDict() PathName=%s\n", dict.GetPathName());
        CtraceApi::TraceFile("CdataDocParam::SaveDict() DictName=%s\n", dict.GetDictName());
        CtraceApi::TraceFile("CdataDocParam::SaveDict() Kind=%d,ID=%d,Color=%x\n", dict.GetKind(), dict.GetID(),
                             dict.GetColor());
        // The kNone entry itself is written before stopping. LoadDict stops at it as well, so a
        // count that includes later entries does no harm.
        if (dict.GetKind() == EdictKind::kNone)
            break;
        // Checked after each entry so that an oversized list stops growing soon after the limit is
        // passed.
        if (!writer.Fits())
            break;
    }
    CtraceApi::TraceFile("CdataDocParam::SaveDict() DICT AREA SIZZE = %d\n", out.size());
    if (writer.Fits())
        return 1;
    out.clear();
    return 0;
}

// Replaces the used list with the entries of a block. Returns 0 as soon as an item can't be read;
// by then the old list is gone and the entries read so far remain. Dictionaries whose file is
// missing go to m_missingDicts and don't make the load fail.
int CdataDocParam::LoadDict(const uint8_t* block, size_t size)
{
    DdataDocParamDictInfo& info = m_dictInfo;
    CengineAccessDataDictList* shared = info.m_pSharedList ? info.m_pSharedList : GetSharedDictList();
    const CengineAccessDataDict* writable = info.m_dictList.GetWriteUserDicInfo();
    // A copy is taken because the list is cleared next; the writable entry may be put back at the
    // end.
    const std::optional<CengineAccessDataDict> keptWritable =
        writable ? std::optional<CengineAccessDataDict>(*writable) : std::nullopt;
    info.m_dictList.Clear();
    m_missingDicts.clear();

    CdataDocParamBlockReader reader(block, size);
    std::string title;
    int32_t count = 0;
    if (!reader.LenString(title) || !reader.Int(count))
        return 0;
    bool namedWritable = false;
    for (int32_t i = 0; i < count; ++i) {
        std::string path;
        std::string name;
        int32_t kind = 0;
        int32_t id = 0;
        int32_t color = 0;
        if (!reader.LenString(path) || !reader.LenString(name) || !reader.Int(kind) || !reader.Int(id)
            || !reader.Int(color))
            return 0;
        name = DocParamFromSjis(name);
        CengineAccessDataDict dict(0, kind, static_cast<uint32_t>(color), path, name, false);
        // Noted before the file check, so a writable dictionary that turns out to be missing still
        // triggers the replacement after the loop.
        if (kind == EdictKind::kUserWrite)
            namedWritable = true;
        // These entries have no file to look for. A recorded ID is kept unless it is negative.
        if (kind == EdictKind::kNone || kind == EdictKind::kBasic || path.empty()) {
            if (kind == EdictKind::kBasic)
                dict.SetPathName("");
            // An entry already in the shared list needs no file check here, and gets a fresh ID
            // only when the block holds a negative one.
            if (id >= 0)
                dict.SetID(id);
        } else if (shared && shared->Find(path) >= 0) {
            if (id >= 0)
                dict.SetID(id);
            else
                dict.AssignDictID(*m_pDictIDMgr);
        } else if (!dictFileExists(path)) {
            // The document names a dictionary that is neither in the pool nor on disk; it is
            // reported by name and path and left out.
            m_missingDicts.push_back(CmsgFormatWith("%s(%s)\n", name, path));
            continue;
        } else {
            // The file exists but the pool doesn't know it, so it gets a new ID and joins the
            // shared list. This happens before SetUsed, so the pool's entry isn't marked as used
            // by this step.
            dict.AssignDictID(*m_pDictIDMgr);
            if (shared)
                shared->Add(dict);
            info.m_bChecked = 0;
        }
        dict.SetUsed(true);
        if (kind == EdictKind::kNone)
            break;
        CtraceApi::TraceFile("CdataDocParam::LoadDict() PathName=%s\n", dict.GetPathName());
        CtraceApi::TraceFile("CdataDocParam::LoadDict() DictName=%s\n", dict.GetDictName());
        CtraceApi::TraceFile("CdataDocParam::LoadDict() Kind=%d,ID=%d,Color=%x\n", dict.GetKind(), dict.GetID(),
                             dict.GetColor());
        info.m_dictList.Add(dict);
    }
    // If the block named a writable user dictionary but none was loaded, the one in use before
    // goes back to the front. It must still be in the shared list, whose ID it takes over.
    if (namedWritable && !info.m_dictList.IsWriteUserDic() && keptWritable && shared) {
        const int index = shared->Find(keptWritable->GetPathName());
        if (index >= 0) {
            CengineAccessDataDict dict = *keptWritable;
            dict.SetID(shared->GetAt(index).GetID());
            info.m_dictList.Insert(0, dict);
        }
    }
    return 1;
}

bool CdataDocParam::HasYougoDict() const
{
    return std::any_of(m_dictInfo.m_dictList.begin(), m_dictInfo.m_dictList.end(),
                       [](const CengineAccessDataDict& d) { return d.IsYougo(); });
}

// A nonzero toParams copies record into the document; zero overwrites record with the document's
// settings.
void CdataDocParam::CopyDictSettings(DdataDocParamDictInfo& record, int toParams)
{
    if (toParams)
        m_dictInfo = record;
    else
        record = m_dictInfo;
}

// Defaults must come first, since LoadDictSettings uses the present values wherever a key isn't
// stored. Running them the other way round would overwrite the stored choices.
void CdataDocParam::ReloadDicts()
{
    m_dictInfo.m_dictList.Clear();
    LoadDictDefault(nullptr, nullptr);
    LoadDictSettings(nullptr, nullptr);
}

// Builds the plain-text summary. Entries without a path, such as the basic dictionary, show no
// extension, and whether learning is on appears only while the learning dictionary is in use.
std::string CdataDocParam::GetDictText()
{
    std::string ext = CengineAccessDataDict::GetDictExt(m_nKind);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    std::string text = "<辞書>\r\n　使用中の辞書一覧\r\n";
    for (const CengineAccessDataDict& dict : m_dictInfo.m_dictList)
        text += CmsgFormatWith("　　%s [%s] %s%s\r\n", dict.GetDictName(), dict.GetKindName(), dict.GetPathName(),
                               dict.GetPathName().empty() ? std::string() : ext);
    text += "<学習辞書>\r\n";
    text += CmsgFormatWith("　学習辞書を使用する (%s) ", onOffText(m_dictInfo.m_bUseLearnDic));
    if (m_dictInfo.m_bUseLearnDic)
        text += CmsgFormatWith("　%s", m_dictInfo.m_bLearnDicReadOnly ? "学習しない(読込専用)" : "学習する");
    text += "\r\n";
    text += CmsgFormatWith("　学習辞書 = %s%s", m_dictInfo.m_strLearnDic, GetLearnDicExt(m_nKind));
    return text;
}

// Builds the same summary as GetDictText as a three-column HTML table, with the difference that a
// shared-mode hook may supply the path to show.
std::string CdataDocParam::GetDictHtml()
{
    std::string ext = CengineAccessDataDict::GetDictExt(m_nKind);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    CdataDocParamHooks& hooks = CdataDocParamHooks::Get();
    // Both hooks must be set before the recorded path is asked for, as either may be empty.
    const bool shared = hooks.sharedActive && hooks.sharedActive() && hooks.sharedRecordedPath;
    auto header = [](const char* title) {
        return CmsgFormatWith("<tr class=\"TABLE_HEADER\">\n<td colspan=3>\n%s\n</td>\n</tr>\n", title);
    };
    std::string html = "<div class=\"TABLE_TITLE\">辞書</div>\n<table border=1 width=100% cellspacing=0>\n";
    html += header("使用中の辞書");
    for (const CengineAccessDataDict& dict : m_dictInfo.m_dictList) {
        const std::string label = CmsgFormatWith("%s [%s]", dict.GetDictName(), dict.GetKindName());
        if (dict.GetID() == EdictID::kBasic) {
            html += CmsgFormatWith(
                "<tr>\n<td width=120>\n%s\n</td>\n<td align=center colspan=2>\n%s\n</td>\n</tr>\n", label, "---");
            continue;
        }
        std::string file = dict.GetPathName().empty() ? std::string() : dict.GetPathName() + ext;
        // A non-empty recorded path replaces the whole text, extension included; an empty one
        // keeps the local path.
        if (shared && !dict.GetPathName().empty()) {
            const std::string recorded = hooks.sharedRecordedPath(dict.GetPathName());
            if (!recorded.empty())
                file = recorded;
        }
        html += CmsgFormatWith("<tr>\n<td width=120>\n%s\n</td>\n<td colspan=2>\n%s\n</td>\n</tr>\n", label, file);
    }
    html += header("学習辞書");
    if (m_dictInfo.m_bUseLearnDic)
        html += CmsgFormatWith(
            "<tr>\n<td width=120 align=center>\n%s\n</td>\n<td width=120 align=center>\n%s\n</td>\n<td>\n%s\n</td>\n</tr>\n",
            "使用する", m_dictInfo.m_bLearnDicReadOnly ? "学習しない" : "学習する",
            m_dictInfo.m_strLearnDic + GetLearnDicExt(m_nKind));
    else
        html += CmsgFormatWith("<tr>\n<td align=center colspan=3>\n%s\n</td>\n</tr>\n", "使用しない");
    html += "</table>\n";
    return html;
}
