/*
 * Sorts the command line's parameters into file names and the hidden-start switch while the base
 * class still sees each of them.
 */
#include "modules/app/CtaMiroCommandLineInfo.h"

#include "notifex/CtraceApi.h"

#include <strings.h>

void CtaMiroCommandLineInfo::ParseParam(const std::string& param, bool isFlag, bool isLast)
{
    CtraceApi::TraceInfo("CtaMiroCommandLineInfo.cpp", __LINE__, 4);
    CtraceApi::TraceFile("CtaMiroCommandLineInfo::ParseParam m_nShellCommand = %d, Param=%s, Flag=%d, Last=%d\n",
        static_cast<int>(m_nShellCommand), param, isFlag ? 1 : 0, isLast ? 1 : 0);
    if (!isFlag)
        m_files.push_back(param);
    // "HS" is plain ASCII, so a byte-wise caseless compare cannot match inside a multibyte name.
    else if (::strcasecmp(param.c_str(), "HS") == 0) {
        m_hiddenStart = true;
        if (m_onHiddenStart)
            m_onHiddenStart();
    }
    // Passed on in both cases, so the base keeps its own record of files and flags.
    CCommandLineInfo::ParseParam(param, isFlag, isLast);
}

// The reference points into m_files, and a later ParseParam may move the names, so copy it if it
// must last.
const std::string& CtaMiroCommandLineInfo::GetFileName(int index) const
{
    if (index < 0 || index >= GetFileCount())
        throw std::invalid_argument("no file name at index " + std::to_string(index));
    return m_files[static_cast<std::size_t>(index)];
}
