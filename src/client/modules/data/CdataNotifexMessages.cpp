/*
 * Forwards messages, string lookups and trace lines to the shared message and trace objects, and
 * builds the environment through which the file services reach them.
 */
#include "modules/data/CdataNotifexMessages.h"

#include "modules/data/CdataAppParam.h"

#include "notifex/CmsgApi.h"
#include "notifex/CtraceApi.h"

void CdataNotifexMessages::DisplayId(uint32_t type, int32_t id, int64_t first, int64_t second)
{
    CmsgApi::Shared().Display(type, id, first, second);
}

void CdataNotifexMessages::DisplayText(uint32_t type, const std::string& text)
{
    // The text travels as an argument of a fixed "%s", so a percent sign in it is not read as a
    // format.
    CmsgApi::Shared().Display(type, std::string_view("%s"), text);
}

int32_t CdataNotifexMessages::GetResultCode()
{
    return CmsgApi::Shared().GetResultCode();
}

std::string CdataNotifexMessages::LoadString(int32_t id)
{
    return CmsgApi::LoadString(static_cast<unsigned>(id));
}

void CdataNotifexMessages::Trace(const std::string& line)
{
    CtraceApi::TraceInfo("CdataAppParam", 0, 4);
    CtraceApi::TraceFile("%s", line);
}

DdataFileEnv MakeFileEnv(const CdataAppParam& settings, CdataFileMessages* messages)
{
    DdataFileEnv env;
    env.workFolder = settings.GetPath().m_strWorkPath;
    env.moduleFolder = settings.GetModulePath();
    env.commonFolder = settings.GetPath().m_strCommonPath;
    env.editionIndex = CdataAppParam::GetEditionIndex();
    env.editionName = settings.GetEditionName();
    // Only the pointer is stored: the messages object must outlive the environment's use of it.
    env.messages = messages;
    return env;
}
