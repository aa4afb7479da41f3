#pragma once

#include <string>

#include "modules/settings/RegistryAccessor.h"

class CdataAppParam;
class CtrmAccessManage;

// What the memory manager reads of the settings, in one place until the settings object offers it.

// The memory library's path: key "DLLPATH" of section "TRANSMEM" in DefaultSettings.ini, default
// "./librecallbase.so"; a relative path is taken from the program's folder, never the current one.
std::string GetTMLibraryPath(CdataAppParam& settings);
// The user's memory folder: the user folder's "tm/".
std::string GetTMUserFolder(const CdataAppParam& settings);
// The memory list font: the face of "FaceName" in "FONT\TMLIST" (up to a first ","), and
// "PointSizeTMList" of "FONT"; empty and 0 when the settings hold none.
void GetTMListFont(const CdataAppParam& settings, std::string& faceName, int& pointSize);
// The application profile's section "TRANSMEM" (the memory list) in the user's registry key.
kelmora::RegistryAccessor GetTMProfile(const CdataAppParam& settings);

// The start-up of the memory: loads the library with the settings' names and folders and, unless the
// start mode is 2, starts it. 0, or negative with the start-up error text in errorText.
int StartTrmAccess(CdataAppParam& settings, CtrmAccessManage& manager, std::string& errorText);
