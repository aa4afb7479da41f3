#pragma once

#include "modules/data/CdataXMLServices.h"
#include "modules/data/DdataFileEnv.h"

#include <functional>
#include <memory>

class CdataXMLUserTagManage;

// The XML services of the file layer over the XML classes: part conversion and rewriting through
// CdataOOXML, the language probe of an XML file through CdataXMLFile2, the user tag table through
// CdataXMLUserTagManage. GUI thread only.
class CdataXMLFileServices : public CdataXMLServices {
public:
    // env must outlive the object; pump (may be empty) lets the window handle its messages while a
    // tool runs or a file is walked.
    CdataXMLFileServices(const DdataFileEnv& env, std::function<void()> pump);

    bool ConvertFormat(const std::filesystem::path& input, const std::filesystem::path& output,
                       const std::string& encodingName, const std::filesystem::path& errorFile) override;
    bool ReplacePreTag(const std::filesystem::path& input, const std::filesystem::path& output) override;
    bool ReplacePostTag(const std::filesystem::path& input, const std::filesystem::path& output) override;
    bool ExtractText(const std::filesystem::path& part, const std::filesystem::path& textFile,
                     const std::filesystem::path& errorFile) override;
    bool LoadXMLText(const std::filesystem::path& path, int32_t& japanese, int32_t& codePage,
                     std::string& errorText) override;
    bool LoadUserTagTable(const std::filesystem::path& path, std::string& errorText) override;

    // The table the last LoadUserTagTable made (empty when its file did not parse); null before.
    std::shared_ptr<CdataXMLUserTagManage> TakeUserTagTable() { return std::move(m_pTagTable); }

private:
    const DdataFileEnv& m_env;
    std::shared_ptr<CdataXMLUserTagManage> m_pTagTable;
    std::function<void()> m_pump;
};
