#pragma once

#include "modules/wordcount/IwordCountHost.h"

class wxWindow;

// The word count over the running program: its settings, new document windows made by the new-EJ
// and new-JE commands, and the document-conversion library. GUI thread, except ConvertTextFile and
// HasConversionLibrary, which the count's worker calls.
class CtaMiroWordCountHost : public IwordCountHost {
public:
    CdataAppParam* GetAppParam() override;
    std::unique_ptr<IwordCountDocument> OpenDocument(int translationType) override;
    bool HasConversionLibrary() override;
    int32_t ConvertTextFile(const std::string& source, const std::string& target, std::string& error) override;
    // The program has no XML layer yet: office packages cannot be unpacked.
    CdataXMLServices* GetXmlServices() override { return nullptr; }
};

// The English word count (command 38049) over the parent window.
void CtaMiroRunWordCount(wxWindow* parent);
