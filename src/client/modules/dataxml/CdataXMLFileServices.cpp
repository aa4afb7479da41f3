/*
 * Implements the file layer's XML services by handing each call to a short-lived worker object
 * that is given the message pump first. Only the user tag table outlives its call: it is kept in a
 * member until the caller takes it.
 */
#include "modules/dataxml/CdataXMLFileServices.h"

#include "modules/dataxml/CdataXMLUserTagManage.h"

#include "modules/dataxml/CdataOOXML.h"
#include "modules/dataxml/CdataXMLFile2.h"

namespace fs = std::filesystem;

CdataXMLFileServices::CdataXMLFileServices(const DdataFileEnv& env, std::function<void()> pump)
    : m_env(env), m_pump(std::move(pump))
{
}

bool CdataXMLFileServices::ConvertFormat(const fs::path& input, const fs::path& output, const std::string& encodingName,
                                         const fs::path& errorFile)
{
    CdataOOXML ooxml(m_env);
    ooxml.SetMessagePump(m_pump);
    // An empty errorFile path means no error file and is passed on as a null pointer.
    return ooxml.ConvertFormat(input, output, encodingName, errorFile.empty() ? nullptr : &errorFile);
}

bool CdataXMLFileServices::ReplacePreTag(const fs::path& input, const fs::path& output)
{
    CdataOOXML ooxml(m_env);
    ooxml.SetMessagePump(m_pump);
    return ooxml.ReplacePreTag(input, output);
}

bool CdataXMLFileServices::ReplacePostTag(const fs::path& input, const fs::path& output)
{
    CdataOOXML ooxml(m_env);
    ooxml.SetMessagePump(m_pump);
    return ooxml.ReplacePostTag(input, output);
}

bool CdataXMLFileServices::ExtractText(const fs::path& part, const fs::path& textFile, const fs::path& errorFile)
{
    CdataOOXML ooxml(m_env);
    ooxml.SetMessagePump(m_pump);
    return ooxml.ExtractText(part, textFile, errorFile);
}

bool CdataXMLFileServices::LoadXMLText(const fs::path& path, int32_t& japanese, int32_t& codePage,
                                       std::string& errorText)
{
    CdataXMLFile2 probe;
    probe.SetMessagePump(m_pump);
    errorText.clear();
    // True means the file parsed; the two output values may still be unset, since the probe fills
    // them only after a complete walk.
    if (probe.LoadText(path.string(), japanese, codePage))
        return true;
    errorText = probe.GetErrorText();
    return false;
}

bool CdataXMLFileServices::LoadUserTagTable(const fs::path& path, std::string& errorText)
{
    errorText.clear();
    // A new table for each load, so one handed out earlier is never changed. After a failed parse
    // the new, empty table stays here and the previous one is dropped.
    m_pTagTable = std::make_shared<CdataXMLUserTagManage>();
    if (m_pTagTable->Load(path.string()))
        return true;
    errorText = m_pTagTable->GetErrorText();
    return false;
}
