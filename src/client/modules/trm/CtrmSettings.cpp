/*
 * Turns values of the settings object into what the memory manager needs: a library path, a user
 * folder, a list font, a registry section. StartTrmAccess brings some of these together: it
 * resolves the library path, loads the library through the manager and only then initialises it.
 */
#include "modules/trm/CtrmSettings.h"

#include <filesystem>

#include "modules/data/CdataAppParam.h"
#include "modules/settings/MyDefaultSettings.h"
#include "modules/trm/CtrmAccessManage.h"

std::string GetTMLibraryPath(CdataAppParam& settings)
{
    std::string path = settings.GetDefaultSettings().GetString("TRANSMEM", "DLLPATH", "./librecallbase.so");
    // An empty value would resolve to the program's folder itself instead of a library file.
    if (path.empty())
        path = "./librecallbase.so";
    std::filesystem::path library(path);
    if (library.is_relative())
        library = std::filesystem::path(settings.GetModulePath()) / library;
    // With module path "/opt/app", "./librecallbase.so" becomes "/opt/app/librecallbase.so".
    return library.lexically_normal().string();
}

std::string GetTMUserFolder(const CdataAppParam& settings)
{
    return settings.GetPath().m_strUserPath + "tm/";
}

void GetTMListFont(const CdataAppParam& settings, std::string& faceName, int& pointSize)
{
    kelmora::RegistryAccessorHKCU font(settings.GetRegistryRoot(), "FONT");
    pointSize = font.GetInt("PointSizeTMList", 0);
    faceName = font.GetString("FONT\\TMLIST", "FaceName", "");
    // Without a comma, find gives npos and substr keeps the whole name; "Sans,Serif" gives "Sans".
    faceName = faceName.substr(0, faceName.find(','));
}

kelmora::RegistryAccessor GetTMProfile(const CdataAppParam& settings)
{
    return kelmora::RegistryAccessorHKCU(settings.GetRegistryRoot(), "TRANSMEM");
}

int StartTrmAccess(CdataAppParam& settings, CtrmAccessManage& manager, std::string& errorText)
{
    const DdataAppParamPath& path = settings.GetPath();
    int rc = manager.LoadTMLibrary(kelmora::GetDefaultSettingsPath(settings.GetModulePath()), settings.GetRegistryRoot(),
                                   path.m_strCommonPath, path.m_strUserPath, GetTMLibraryPath(settings));
    if (rc < 0) {
        errorText = "翻訳メモリＤＬＬのロードに失敗しました。";
        return rc;
    }
    // Here 0 means loaded but not initialised.
    if (settings.GetTMIniSw() == 2)
        return 0;
    rc = manager.Init();
    if (rc < 0)
        errorText = "翻訳メモリアクセスの初期処理に失敗しました。";
    return rc;
}
