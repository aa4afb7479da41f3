#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CdataAppParam;
class CdataNBase;
class CdataXMLServices;

// A document window opened for one count. The count's worker thread reads the file into its pair
// document; until Close the GUI thread neither paints that document nor backs it up.
class IwordCountDocument {
public:
    virtual ~IwordCountDocument() = default;
    // The pair document of the window's edit control; null when the active view has none.
    virtual CdataNBase* GetPairDoc() = 0;
    // 0 English to Japanese, 1 Japanese to English.
    virtual int16_t GetDirection() = 0;
    // False when the window has no active view any more.
    virtual bool HasActiveView() = 0;
    // The view shows its pair document again, rebuilt.
    virtual void RebuildDisplay() = 0;
    // Closes the window and returns once it is closed. GUI thread.
    virtual void Close() = 0;
};

// What the word count needs of the program.
class IwordCountHost {
public:
    virtual ~IwordCountHost() = default;
    // The settings object; null when there is none.
    virtual CdataAppParam* GetAppParam() = 0;
    // Opens a new document window as commands 36101 (translationType 0: EJ) and 36102 (1: JE) do;
    // null when none became the active window. GUI thread.
    virtual std::unique_ptr<IwordCountDocument> OpenDocument(int translationType) = 0;
    // Whether the document-conversion library (word-processor, PDF and RTF files) is configured.
    virtual bool HasConversionLibrary() = 0;
    // Converts such a document to text; 0 when converted, else the error text in error.
    virtual int32_t ConvertTextFile(const std::string& source, const std::string& target, std::string& error) = 0;
    // The XML layer that unpacks office packages; null while the program has none.
    virtual CdataXMLServices* GetXmlServices() = 0;
};
