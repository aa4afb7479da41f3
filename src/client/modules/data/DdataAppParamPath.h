#pragma once

#include <string>

// The folders of the settings object, in the order the dialog libraries of the product family read
// them. Every folder is a native path that ends with "/" unless said otherwise.
struct DdataAppParamPath {
    std::string m_strSystemPath;  // the installation: the program's folder without its last part "bin/"
    std::string m_strSystemSubPath[2];  // system folder + "ej/", + "je/"
    std::string m_strCommonPath;  // system folder + "common/"
    std::string m_strHomePath;  // the home folder while the folders are made; empty afterwards
    std::string m_strUserPath;  // home folder + company + edition name
    std::string m_strUserSubPath[2];  // user folder + "ej/", + "je/" (each with a "style/" folder)
    std::string m_strUserCommonPath;  // user folder + "common/"
    std::string m_strUserDicPath;  // user folder + "dic/"
    std::string m_strWorkPath;  // user folder + "work/"
    std::string m_strNetSharePath;  // user folder + "netshare/"
    std::string m_strReserved1[2];
    std::string m_strCurrentPath;  // the current directory at start-up, without a trailing "/"
    std::string m_strReserved2;
    std::string m_strInstallPath;  // <company>InstallLocation, else the system folder's parent
};
