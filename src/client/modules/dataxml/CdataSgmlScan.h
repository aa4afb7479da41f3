#pragma once

#include "modules/dataxml/CdataSgmlText.h"

#include <string>

// Stands in for the tagged-text parser until it joins the program: scans markup (tags, comments,
// instructions, CDATA sections) and lists the character data between them. A "<" that opens no
// complete markup is an error and the rest of the file counts as text. It knows no definitions, so
// it ignores no element.
class CdataSgmlScan : public CdataSgmlText {
public:
    int Load(const std::filesystem::path& document, const std::filesystem::path& log,
             const MessageCallback& onMessage) override;
    void CollectTextPositions(std::vector<CdataSgmlPos>& positions) override;
    void Clear() override;

private:
    std::vector<CdataSgmlPos> m_positions;
};
