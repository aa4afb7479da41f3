/*
 * Fills the engine, file and shared-files settings from the program defaults, then overlays the
 * values kept in the settings stores. The default loaders have to run before the Load methods,
 * because a key missing from the store falls back on what they left in m_file or
 * m_sharedFilesDefault. Only part of the file settings is stored again; engine limits and library
 * paths are taken from the defaults alone.
 */
#include <algorithm>
#include <filesystem>

#include "modules/data/CdataAppParam.h"

namespace {

// Ties a key name to its field, so that the default, load and save loops share one table. The
// position in the table is also the index into m_sharedFilesDefault, which therefore needs at
// least as many elements.
struct DsharedFilesKey {
    const char* name;
    int32_t DfileSetting::*field;
};

constexpr DsharedFilesKey kSharedFilesKeys[] = {
    {"DownloadOnBoot", &DfileSetting::DownloadOnBoot},
    {"DLOnBootShowMsg", &DfileSetting::DLOnBootShowMsg},
    {"WriteLog", &DfileSetting::WriteLog},
};

// Both separators count, so a default written with backslashes is recognised on any platform.
bool hasFolder(const std::string& path)
{
    return path.find_first_of("/\\") != std::string::npos;
}

}  // namespace

void CdataAppParam::loadEngineDefault()
{
    DfileSetting& file = m_file;
    kelmora::MyDefaultSettings& defaults = m_defaultSettings;
    defaults.SetSection("ENGINE");
    file.TimeOut = defaults.GetInt("TimeOut", file.TimeOut);
    file.RetryTime = defaults.GetInt("RetryTime", file.RetryTime);
    file.MultiBootMax = defaults.GetInt("MultiBootMax", file.MultiBootMax);
    file.MultiTranMax = defaults.GetInt("MultiTranMax", file.MultiTranMax);
    // The translation limit never exceeds the boot limit, and -1 means equal to it: with
    // MultiBootMax 4, a MultiTranMax of -1 or 8 becomes 4, while 2 stays 2.
    if (file.MultiTranMax == -1 || file.MultiTranMax > file.MultiBootMax)
        file.MultiTranMax = file.MultiBootMax;
}

void CdataAppParam::loadFileDefault()
{
    namespace fs = std::filesystem;
    DfileSetting& file = m_file;
    kelmora::MyDefaultSettings& defaults = m_defaultSettings;
    // The memory library lies beside the program; an absolute path stays as given.
    std::string library = defaults.GetString("TRANSMEM", "DLLPATH", file.DLLPATH);
    // Forward slashes are understood by std::filesystem on every platform, whereas a backslash
    // separates folders only on Windows. The path can then be joined and its ".." parts folded:
    // "..\lib\a.dll" under /app/bin becomes /app/lib/a.dll.
    std::replace(library.begin(), library.end(), '\\', '/');
    file.DLLPATH = fs::path(library).is_absolute() ? library
                                                   : (fs::path(GetModulePath()) / library).lexically_normal().string();
    file.EightBitConv = defaults.GetInt("FILE", "EightBitConv", file.EightBitConv);
    file.BackupInterval = defaults.GetInt("FILE", "BackupInterval", file.BackupInterval);
    // A bare library name is looked for in the program's folder, never in the current directory.
    std::string browser = defaults.GetString("DICT", "DicBrowserDll", file.DicBrowserDll);
    file.DicBrowserDll = hasFolder(browser) ? ExpandPathMacro(browser)
                                            : (fs::path(GetModulePath()) / browser).lexically_normal().string();
    file.ExtractDefword = defaults.GetInt("FILE", "ExtractDefword", file.ExtractDefword);
    file.XMLTagFilterTable = defaults.GetString("FILE", "XMLTagFilterTable", file.XMLTagFilterTable);
    // The user path must already be set and end in a separator, since the relative part is
    // appended as plain text.
    if (file.XMLTagFilterTable.empty())
        file.XMLTagFilterTable = m_path.m_strUserPath + "learn/xml/XMLTagFilterTable.xml";
}

void CdataAppParam::loadSharedFilesEnvDefault()
{
    m_sharedFilesDefault.fill(0);
    // A switch that the defaults do not mention counts as on.
    for (size_t i = 0; i < std::size(kSharedFilesKeys); ++i)
        m_sharedFilesDefault[i] = m_defaultSettings.GetInt("SHARED_FILES_ENV", kSharedFilesKeys[i].name, 1);
}

// Missing keys keep the values already in m_file.
void CdataAppParam::LoadFileSetting(const char* settingsFile)
{
    kelmora::RegIniAccessor& accessor = chooseAccessor(eSectionFile, settingsFile);
    m_file.BackupInterval = accessor.GetInt("BackupInterval", m_file.BackupInterval);
    m_file.ExtractDefword = accessor.GetInt("ExtractDefword", m_file.ExtractDefword);
    m_file.XMLTagFilterTable = accessor.GetString("XMLTagFilterTable", m_file.XMLTagFilterTable);
}

void CdataAppParam::SaveFileSetting(const char* settingsFile)
{
    kelmora::RegIniAccessor& accessor = chooseAccessor(eSectionFile, settingsFile);
    accessor.SetInt("BackupInterval", m_file.BackupInterval);
    accessor.SetInt("ExtractDefword", m_file.ExtractDefword);
    accessor.SetString("XMLTagFilterTable", m_file.XMLTagFilterTable);
}

void CdataAppParam::LoadSharedFilesEnvSetting(const char* settingsFile)
{
    kelmora::RegIniAccessor& accessor = chooseAccessor(eSectionSharedFilesEnv, settingsFile);
    // The fallback is the saved default, not the current field, so loading from a store without
    // the key undoes an earlier change. Any nonzero number is reduced to 1.
    for (size_t i = 0; i < std::size(kSharedFilesKeys); ++i)
        m_file.*kSharedFilesKeys[i].field = accessor.GetInt(kSharedFilesKeys[i].name, m_sharedFilesDefault[i]) ? 1 : 0;
}

void CdataAppParam::SaveSharedFilesEnvSetting(const char* settingsFile)
{
    kelmora::RegIniAccessor& accessor = chooseAccessor(eSectionSharedFilesEnv, settingsFile);
    for (const DsharedFilesKey& key : kSharedFilesKeys)
        accessor.SetInt(key.name, m_file.*key.field ? 1 : 0);
}

// Calls no Save method except the one for printing, so other changed settings need their own Save
// call. The result is 1 in every case.
int CdataAppParam::Term()
{
    SavePrintSetting(nullptr);
    return 1;
}
