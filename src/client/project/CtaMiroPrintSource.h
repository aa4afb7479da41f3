#pragma once

#include "modules/print/IprintSource.h"

class CdataNBase;
class CtaMiroEdit;
class wxDocument;

// The pair document of a translation view as printing reads it: texts through the current pane's
// editor, title and path from the document.
class CtaMiroPrintSource : public IprintSource {
public:
    CtaMiroPrintSource(CdataNBase& pair, CtaMiroEdit& edit, wxDocument* doc, bool englishOriginal);

    int32_t GetSentCount() override;
    std::string GetSentText(int32_t sentence, int side) override;
    std::string GetParagraphText(int side, int32_t& sentence, int32_t last) override;
    std::string GetTitle() override;
    std::string GetPathName() override;
    bool IsEnglishOriginal() override { return m_englishOriginal; }

private:
    CdataNBase& m_pair;
    CtaMiroEdit& m_edit;
    wxDocument* m_doc;
    bool m_englishOriginal;
};
