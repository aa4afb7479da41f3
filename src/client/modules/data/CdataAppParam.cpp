/*
 * Starts the settings object up: takes the identity from DefaultSettings.ini or built-in names,
 * finds the installation's folders, builds the user's folder tree, then has the sections bound and
 * the user's styles listed. Init drives this in a fixed order, because the folders are derived
 * from one another and some defaults name folders. The path steps record their results in m_path,
 * and a step that finds the installation or the user tree unusable stops the start-up. The edition
 * index and the DICT accessor are shared by the whole process, while folder scopes are kept per
 * thread.
 */
#include "modules/data/CdataAppParam.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "modules/data/CdataDocParam.h"
#include "modules/data/CdataFileType.h"
#include "modules/settings/RegIniPath.h"
#include "notifex/CmsgApi.h"
#include "notifex/CtraceApi.h"

namespace fs = std::filesystem;

namespace {

// The program's string resources that name the product.
constexpr const char* kResCompany = "Kelmora";  // 621
constexpr const char* kResProductName = "Brennic";  // 625
constexpr const char* kResProductKey = "Mirel-TolmeckV4";  // 626
constexpr const char* kResEdition = "Mirel";  // 627
constexpr const char* kResAppTitle = "翻訳エディタ";  // 610
constexpr const char* kDefaultSupportPage = "https://www.kelmora.example/support/";

constexpr const char* kReinstallText = "環境設定に誤りがあります。\n再インストールして下さい。";
constexpr const char* kUnusableSuffix = "\nが利用できないため起動できません。";
// Indexed by direction, 0 for EJ and 1 for JE. The trailing slash lets the entries be appended
// directly to a folder and extended by a file name.
constexpr const char* kDirectionFolder[2] = {"ej/", "je/"};

// Keys under the registry root that point into an old home folder.
constexpr const char* kKeysOfOldHome[] = {
    "DICT\\EJ\\A", "DICT\\EJ\\P", "DICT\\EJ", "DICT\\JE\\A", "DICT\\JE\\P", "DICT\\JE",
    "DIALOG\\AllDictIniRead", "DIALOG\\FileOpen", "DIALOG\\FileOpenIns", "DIALOG\\FileSaveAs", "DIALOG\\ToolTrsFile",
};

// The position in this table is the edition index handed out by GetEditionIndex, so the order must
// not change.
constexpr const char* kEditionNames[] = {"Vo", "Ruk", "Tesk", "Dravon", "Mirel"};

int g_nEditionIndex = -1;

// The innermost living scope of this thread, or null when GetModulePath has to resolve the folder
// each time.
thread_local CdataAppParam::FolderScope* t_pFolderScope = nullptr;

// The caller passes its own __LINE__, so the trace entry points at the caller and not at this
// helper.
void trace(int line, const char* format, const std::string& value)
{
    CtraceApi::TraceInfo("CdataAppParam", line, 4);
    CtraceApi::TraceFile(format, value);
}

bool sameIgnoringCase(const std::string& a, const std::string& b)
{
    // The four-iterator form answers false for different lengths. The casts are needed because
    // tolower is undefined for negative char values, such as the bytes of UTF-8 text.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

std::string withSlash(const std::string& folder)
{
    // An empty folder stays empty, so that "no folder" does not turn into the root "/".
    return folder.empty() || folder.back() == '/' ? folder : folder + '/';
}

bool isFolder(const std::string& path)
{
    // With the error code, a path that cannot be examined counts as no folder instead of throwing.
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

// Makes the folder when it is missing; true when it exists afterwards.
bool makeFolder(const std::string& path, bool& made)
{
    made = false;
    if (isFolder(path))
        return true;
    std::error_code ec;
    // made reports whether this call created something. The answer comes from a fresh check, since
    // create_directories also returns false when there was nothing left to create.
    made = fs::create_directories(path, ec);
    return isFolder(path);
}

// The regular files of a folder, by name.
std::vector<fs::path> filesIn(const std::string& folder)
{
    std::vector<fs::path> files;
    std::error_code ec;
    // A missing folder sets ec in the constructor, so the loop is skipped and the list is empty.
    // Callers need no check of their own.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec))
            files.push_back(it->path());
    // Directory order is unspecified; sorting gives the same processing order on each run.
    std::sort(files.begin(), files.end());
    return files;
}

// Copies the file into the folder unless a file of that name is there already.
void copyUnlessPresent(const fs::path& file, const std::string& folder)
{
    std::error_code ec;
    fs::path target = fs::path(folder) / file.filename();
    if (!fs::exists(target, ec))
        fs::copy_file(file, target, ec);
}

std::string userDataFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    // The XDG rules accept only an absolute path here, so a relative value is ignored and the HOME
    // default is used. With neither variable usable the result is empty and the caller turns to
    // the temporary folder.
    if (data && *data == '/')
        return data;
    const char* home = std::getenv("HOME");
    return home && *home ? (fs::path(home) / ".local" / "share").string() : std::string();
}

}  // namespace

// m_defaultSettings is built from m_strProgramFolder, so that member must stay declared before it
// in the class.
CdataAppParam::CdataAppParam(std::string programFolder)
    : m_strProgramFolder(programFolder.empty() ? kelmora::GetModuleFolder() : std::move(programFolder)),
      m_defaultSettings(m_strProgramFolder)
{
    m_styleList.SetOwner(this);
}

CdataAppParam::~CdataAppParam()
{
    // Styles and document parameters are released here, in this order, while all other members
    // still exist.
    m_styleList.RemoveAllStyles();
    m_docParams.clear();
}

int CdataAppParam::GetEditionIndex()
{
    return g_nEditionIndex;
}

kelmora::RegistryAccessor& CdataAppParam::GetDictAccessor()
{
    // Made on the first call and shared by every settings object of the process.
    static kelmora::RegistryAccessor dict;
    return dict;
}

kelmora::RegistryAccessor& CdataAppParam::GetSectionRegistry(EdataSection section)
{
    // DICT is the exception: its slot in m_sections is bypassed, so a caller gets the same
    // accessor as the translation parameters.
    return section == eSectionDict ? GetDictAccessor() : m_sections[section].registry;
}

bool CdataAppParam::Init()
{
    // Must come first: the edition lookup below, the folder names and the registry keys all use
    // the names it sets.
    initRegistryRoot();
    // Reset first, so an edition name that is not in the table leaves -1; "Mirel" gives 4.
    g_nEditionIndex = -1;
    for (int i = 0; i < static_cast<int>(std::size(kEditionNames)); ++i)
        if (sameIgnoringCase(m_strEditionName, kEditionNames[i]))
            g_nEditionIndex = i;
    // Defaults of DefaultSettings.ini that need no folder, in the order the start-up reads them.
    loadEngineDefault();
    loadFrameDefault();
    LoadFontDefault(nullptr);
    LoadEditorDefault(nullptr);
    loadTransRubiDefault();
    loadVerifyTranDefault();
    loadSharedFilesEnvDefault();
    loadSetupDefault();
    if (!initPaths())
        return false;
    // The defaults that name folders.
    loadFileDefault();
    LoadWebSearchDefault(nullptr);
    LoadPrintDefault(nullptr);
    // Called for the pixel margins it sets from the values just loaded. The answer is not used, so
    // a missing printer does not stop the start-up.
    CheckPrintMargins();
    bindUserSettings();
    listUserStyles(0);
    listUserStyles(1);
    // The result follows the error text, so a message left by any step up to here makes the
    // start-up fail.
    return m_strInitErrorText.empty();
}

void CdataAppParam::initRegistryRoot()
{
    trace(__LINE__, "CdataAppParam::CdataAppParam() IniFileFullPathName=%s\n", m_defaultSettings.GetFileName());
    m_strProductName = kResProductName;
    m_strAppTitle = kResAppTitle;
    // A root given in DefaultSettings.ini replaces the built-in one, and company and product are
    // then read from there too, each with its built-in name as default.
    std::string root = m_defaultSettings.GetRegistryRoot();
    if (!root.empty()) {
        m_strRegistryRoot = root;
        m_strCompanyName = m_defaultSettings.GetRegistryKeyValue("Company", kResCompany);
        m_strProductKeyName = m_defaultSettings.GetRegistryKeyValue("Product", kResProductKey);
    } else {
        m_strRegistryRoot = kelmora::CombinePath("Software", kResCompany, kResProductKey);
        m_strCompanyName = kResCompany;
        m_strProductKeyName = kResProductKey;
    }
    m_strEditionName = kResEdition;
    m_nTMIniSw = m_defaultSettings.GetInt("TRANSMEM", "InitSwitch", m_nTMIniSw);
    // The unsigned cast rejects negative values with the same comparison: -1 becomes a huge number
    // and is reset to 0, while 0 to 2 are kept.
    if (static_cast<unsigned>(m_nTMIniSw) > 2)
        m_nTMIniSw = 0;
    m_strSupportPage = m_defaultSettings.GetString("Product", "SupportPage", kDefaultSupportPage);
}

CdataAppParam::FolderScope::FolderScope() : m_pOuter(t_pFolderScope)
{
    // Scopes form a stack through m_pOuter and must end in reverse order on the thread that made
    // them. An inner scope starts with an empty list and does not consult the outer one.
    t_pFolderScope = this;
}

CdataAppParam::FolderScope::~FolderScope()
{
    t_pFolderScope = m_pOuter;
}

std::string CdataAppParam::GetModulePath() const
{
    FolderScope* scope = t_pFolderScope;
    if (scope) {
        // Entries are keyed by the unresolved folder, so settings objects with different program
        // folders can share a scope.
        for (const FolderScope::Dseen& seen : scope->m_seen) {
            if (seen.folder == m_strProgramFolder)
                return seen.resolved;
        }
    }
    std::error_code ec;
    // Resolves links but tolerates missing parts of the path. On an error the folder is used as it
    // was given.
    fs::path folder = fs::weakly_canonical(m_strProgramFolder, ec);
    std::string resolved = withSlash(ec ? m_strProgramFolder : folder.string());
    if (scope)
        scope->m_seen.push_back({m_strProgramFolder, resolved});
    return resolved;
}

bool CdataAppParam::initPaths()
{
    std::error_code ec;
    fs::path current = fs::current_path(ec);
    if (ec) {
        m_strInitErrorText = "作業ディレクトリが取得できませんでした。";
        return false;
    }
    m_path.m_strCurrentPath = current.string();
    if (!initSystemPath())
        return false;
    // The order matters: the common path extends the system path, and initHomePath leaves its
    // result in m_strUserPath, which initUserPath extends.
    initCommonPath();
    initHomePath();
    return initUserPath();
}

bool CdataAppParam::initSystemPath()
{
    std::string module = GetModulePath();
    m_path.m_strSystemPath.clear();
    // The system folder is the parent of the program's "bin/": "/opt/app/bin/" loses four
    // characters and becomes "/opt/app/". A path without that ending leaves the system path empty,
    // which is reported below.
    if (module.size() >= 4 && sameIgnoringCase(module.substr(module.size() - 4), "bin/"))
        m_path.m_strSystemPath = module.substr(0, module.size() - 4);
    trace(__LINE__, "システムパス名:%s\n", m_path.m_strSystemPath);
    if (m_path.m_strSystemPath.empty()) {
        m_strInitErrorText = kReinstallText;
        return false;
    }
    // The variable's name starts with the company name, for instance "KelmoraInstallLocation"; an
    // empty value counts as unset.
    const char* install = std::getenv((m_strCompanyName + "InstallLocation").c_str());
    if (install && *install) {
        m_path.m_strInstallPath = withSlash(install);
    } else {
        std::error_code ec;
        // Otherwise the installation folder is one level above the system folder: "/opt/app/.." is
        // normalized to "/opt/".
        fs::path parent = fs::absolute(fs::path(m_path.m_strSystemPath) / "..", ec);
        if (ec) {
            m_strInitErrorText = kReinstallText;
            return false;
        }
        m_path.m_strInstallPath = withSlash(parent.lexically_normal().string());
    }
    // Both direction folders must exist in the installation; one missing is enough to ask for a
    // reinstallation.
    for (int direction = 0; direction < 2; ++direction) {
        std::string sub = m_path.m_strSystemPath + kDirectionFolder[direction];
        if (!isFolder(sub)) {
            m_strInitErrorText = kReinstallText;
            return false;
        }
        m_path.m_strSystemSubPath[direction] = sub;
        trace(__LINE__, "システムサブパス名:%s\n", sub);
    }
    return true;
}

void CdataAppParam::initCommonPath()
{
    m_path.m_strCommonPath = m_path.m_strSystemPath + "common/";
    trace(__LINE__, "共通パス名:%s\n", m_path.m_strCommonPath);
}

bool CdataAppParam::initHomePath()
{
    kelmora::RegistryAccessorHKCU companyKey("Software", m_strCompanyName);
    std::string home = companyKey.GetString("HomeDir", "");
    std::string old = kelmora::RegistryAccessorHKCU("Software", "Jastiv").GetString("UserDir", "");
    CtraceApi::TraceInfo("CdataAppParam", __LINE__, 4);
    CtraceApi::TraceFile("CdataAppParam::initHomePath() sHome=%s,sOldHome=%s\n", home, old);

    bool reSetup = false;
    m_path.m_strHomePath.clear();
    // The older key wins whenever it is set. With HomeDir "/a" and UserDir "/b" the home becomes
    // "/b" and reSetup is raised; with equal values nothing has to be updated.
    if (!old.empty()) {
        m_path.m_strHomePath = !home.empty() && home == old ? home : old;
        reSetup = m_path.m_strHomePath != home;
    } else if (!home.empty()) {
        m_path.m_strHomePath = home;
    }
    CtraceApi::TraceInfo("CdataAppParam", __LINE__, 4);
    CtraceApi::TraceFile("CdataAppParam::initHomePath() bReSetup=%d,m_path.m_strHomePath=%s\n", reSetup ? 1 : 0,
                         m_path.m_strHomePath);

    // Also reached when neither key gave a folder, as an empty path is no folder. The user's data
    // folder is tried first, then the temporary folder.
    if (!isFolder(m_path.m_strHomePath)) {
        trace(__LINE__, "CdataAppParam::initHomePath() デフォルトのホームディレクトリの設定\n", "");
        std::string data = userDataFolder();
        bool made = false;
        if (!data.empty() && makeFolder(data, made)) {
            m_path.m_strHomePath = data;
            trace(__LINE__, "CdataAppParam::initHomePath() SHGetSpecialFolderLocation -> m_path.m_strHomePath=%s\n",
                  data);
        } else {
            m_path.m_strHomePath = fs::temp_directory_path().string();
            trace(__LINE__, "CdataAppParam::initHomePath() GetTempPath -> m_path.m_strHomePath=%s\n",
                  m_path.m_strHomePath);
        }
    }
    // Done after the fallback, so the message and the stored HomeDir name the folder really in
    // use. The listed keys are deleted because their values point into the former home.
    if (reSetup) {
        CmsgApi::Shared().Display(CmsgType::kBox, "ホームディレクトリが変更されました。\n%s", m_path.m_strHomePath);
        companyKey.SetString("HomeDir", m_path.m_strHomePath);
        kelmora::RegistryAccessorHKCU product(m_strRegistryRoot, "");
        for (const char* key : kKeysOfOldHome)
            product.DeleteSection(key);
    }
    // The home is handed on as the start of the user path, and m_strHomePath itself is empty from
    // here on.
    m_path.m_strUserPath = withSlash(m_path.m_strHomePath);
    m_path.m_strHomePath.clear();
    return true;
}

bool CdataAppParam::initUserPath()
{
    CtraceApi::TraceInfo("CdataAppParam", __LINE__, 4);
    CtraceApi::TraceFile("CdataAppParam::initUserPath() m_path.m_strHomePath=%s,m_path.m_strUserPath=%s\n",
                         m_path.m_strHomePath, m_path.m_strUserPath);
    // Becomes true when the edition folder or a direction folder had to be created;
    // CopyUserDirectionFiles then tolerates a stop-word list that cannot be copied.
    bool newTree = false;
    bool made = false;
    std::string failure;
    // Makes a folder of the tree while no creation has failed; the first failure is kept.
    auto ensure = [&](const std::string& folder, bool countsAsNew) {
        if (!failure.empty() || isFolder(folder))
            return;
        if (makeFolder(folder, made))
            newTree = newTree || (countsAsNew && made);
        else
            failure = folder + kUnusableSuffix;
    };

    std::string company = m_path.m_strUserPath + m_strCompanyName + "/";
    // An unusable company folder is replaced by one under the temporary folder. If that fails too,
    // the ensure call for the edition folder below records the failure.
    if (!makeFolder(company, made)) {
        company = withSlash((fs::temp_directory_path() / m_strCompanyName).string());
        makeFolder(company, made);
    }
    m_path.m_strUserPath = company + m_strEditionName + "/";
    ensure(m_path.m_strUserPath, true);
    trace(__LINE__, "ユーザパス名:%s\n", m_path.m_strUserPath);
    for (int direction = 0; direction < 2; ++direction) {
        std::string sub = m_path.m_strUserPath + kDirectionFolder[direction];
        ensure(sub, true);
        // Paths are recorded even after a failure; only the creation of further folders stops.
        m_path.m_strUserSubPath[direction] = sub;
        trace(__LINE__, "ユーザサブパス名:%s\n", sub);
        ensure(sub + "style/", false);
    }
    m_path.m_strUserCommonPath = m_path.m_strUserPath + "common/";
    ensure(m_path.m_strUserCommonPath, false);
    trace(__LINE__, "ユーザ共通パス名:%s\n", m_path.m_strUserCommonPath);
    m_path.m_strUserDicPath = m_path.m_strUserPath + "dic/";
    ensure(m_path.m_strUserDicPath, false);
    trace(__LINE__, "ユーザー翻訳メモリパス名:%s\n", m_path.m_strUserDicPath);
    m_path.m_strWorkPath = m_path.m_strUserPath + "work/";
    ensure(m_path.m_strWorkPath, false);
    trace(__LINE__, "ワークパス名:%s\n", m_path.m_strWorkPath);
    m_path.m_strNetSharePath = m_path.m_strUserPath + "netshare/";
    ensure(m_path.m_strNetSharePath, false);

    copyLearningData();
    if (!failure.empty()) {
        m_strInitErrorText = failure;
        return false;
    }
    return CopyUserDirectionFiles(newTree);
}

void CdataAppParam::copyLearningData()
{
    std::string source = m_path.m_strSystemPath + "learn/";
    std::string target = m_path.m_strUserPath + "learn/";
    bool made = false;
    std::vector<fs::path> files = filesIn(source);
    // The target is made only when there is something to copy, so an installation without learning
    // data leaves no empty folder behind.
    if (!files.empty() && makeFolder(target, made))
        for (const fs::path& file : files)
            copyUnlessPresent(file, target);
    // filesIn does not descend into subfolders, so "xml/" needs its own pass.
    std::vector<fs::path> xmlFiles = isFolder(source + "xml/") ? filesIn(source + "xml/") : std::vector<fs::path>();
    if (!xmlFiles.empty() && makeFolder(target + "xml/", made))
        for (const fs::path& file : xmlFiles)
            copyUnlessPresent(file, target + "xml/");
}

bool CdataAppParam::CopyUserDirectionFiles(bool newlyCreated)
{
    for (int direction = 0; direction < 2; ++direction) {
        // The installation keeps the list under "data/", but the user's copy lies directly in the
        // direction folder.
        fs::path stopWords = fs::path(m_path.m_strSystemSubPath[direction]) / "data" / "stopwords.txt";
        fs::path target = fs::path(m_path.m_strUserSubPath[direction]) / "stopwords.txt";
        std::error_code ec;
        if (!fs::exists(target, ec)) {
            bool copied = fs::copy_file(stopWords, target, ec);
            // A failed copy is an error only in a user tree that existed before; in a new one the
            // loop goes on.
            if (!copied && !newlyCreated) {
                CmsgApi::Shared().Display(CmsgType::kBox | CmsgType::kError, "%s作成エラー", target.string());
                return false;
            }
        }
        std::string styles = m_path.m_strSystemSubPath[direction] + "style/";
        for (const fs::path& file : filesIn(styles)) {
            // The comparison is case-sensitive, so "A.ini" is taken and "A.INI" is not.
            if (file.extension() != ".ini")
                continue;
            copyUnlessPresent(file, m_path.m_strUserSubPath[direction] + "style/");
            // Done whether or not the file was copied just now, so a style the user already has is
            // listed as well.
            m_styleList.AddStyleFile(file.filename().string(), direction, kStyleKindSystem);
        }
    }
    return true;
}

std::string CdataAppParam::ExpandPathMacro(const std::string& path) const
{
    struct Macro {
        const char* name;
        const std::string& folder;
    } macros[] = {
        {"%SystemDir%", m_path.m_strSystemPath},
        {"%UserDir%", m_path.m_strUserPath},
        {"%CommonDir%", m_path.m_strCommonPath},
        {"%InstallDir%", m_path.m_strInstallPath},
    };
    std::string result = path;
    for (const Macro& macro : macros) {
        std::string name = macro.name;
        // Forms with a separator go first because the folders already end in "/". With the user
        // folder "/u/", "%UserDir%/dic" becomes "/u/dic"; trying the bare name first would give
        // "/u//dic".
        for (const char* separator : {"\\", "/", ""}) {
            std::string pattern = name + separator;
            // The search resumes behind the inserted folder, so inserted text is not expanded
            // again by the same pattern and the loop ends.
            for (size_t at = result.find(pattern); at != std::string::npos; at = result.find(pattern, at + macro.folder.size()))
                result.replace(at, pattern.size(), macro.folder);
        }
    }
    // Stored paths may use backslashes, which are no separators on this platform, so they are
    // converted before the path is made absolute.
    std::replace(result.begin(), result.end(), '\\', '/');
    std::error_code ec;
    fs::path absolute = fs::absolute(result, ec);
    // An empty or unresolvable path comes back as it was given. A relative one is completed from
    // the working directory, and its "." and ".." parts are removed.
    return ec || result.empty() ? path : absolute.lexically_normal().string();
}

void CdataAppParam::WorkspaceReset()
{
    m_sections[eSectionWorkspaceSummary].registry.DeleteSection();
    // "Workspace" is not one of the bound sections, so its tree is deleted by its full path under
    // the registry root.
    registry::DeleteTree(registry::HKEY_CURRENT_USER, kelmora::CombinePath(m_strRegistryRoot, "Workspace"));
    m_sections[eSectionFrame].registry.DeleteSection();
}

std::string CdataAppParam::MakeOutputFileName(const std::string& input, int direction, int outputIndex)
{
    // Static, so it relies on the process-wide edition index; before Init has run, that index is
    // -1.
    return CdataFileType::MakeSaveFileName(GetEditionIndex(), direction, outputIndex, input).string();
}
