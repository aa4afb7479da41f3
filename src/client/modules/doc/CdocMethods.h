#pragma once

#include <cstdint>
#include <string>

class CdataAppParam;
class CdataNBase;
class CdocCore;
class IdataNClipboard;
class IdocEdit;

// What the document's methods need of the window around it.
class IdocMethodsHost
{
public:
    virtual ~IdocMethodsHost() = default;
    // Runs the open (57601) or save as (57604) command with the dialog's filter preselected.
    virtual void RunFileCommand(unsigned id, int16_t filterIndex) = 0;
    // Whether the word-processor conversion library is installed.
    virtual bool HasConversionLibrary() = 0;
};

// The translation document's methods for scripts and the web-search view: loading and saving by a
// kind word, loading a pair from two text files, and text files to and from the clipboard (Shift-JIS
// in files; the clipboard object converts). Results are 1 done, 0 failed, as scripts read them.
// GUI thread only.
class CdocMethods
{
public:
    CdocMethods(CdocCore& core, IdocEdit* edit, CdataNBase* pair, IdataNClipboard& clipboard, CdataAppParam& settings,
                IdocMethodsHost& host, int direction);

    // File type of a load kind word ("text" 2, "out" 1, "csv" 13, "html" 3, "doc" 10, "pdf" 11, "rtf" 12;
    // 0 for any other), without case.
    static int32_t LoadKindType(const std::string& kind);
    // The open dialog's filter index of a kind word, by whether the conversion library is there and
    // whether the edition is Dravon.
    static int16_t OpenFilterIndex(const std::string& kind, bool conversionLibrary, bool dravon);
    // The save dialog's filter index of a kind word ("trf" 1 ... "docx" 9; 0 for any other).
    static int16_t SaveFilterIndex(const std::string& kind);

    int32_t GetSentCount() const;
    // flags: 1 insert at the caret, 2 empty the document first, 4 the one-shot import option. An empty
    // file runs the open dialog.
    int16_t Load(const std::string& file, const std::string& kind, int16_t flags);
    // An empty file runs the save-as dialog.
    int16_t Save(const std::string& file, const std::string& kind);
    // The original and the translation as running text on their sides.
    int16_t LoadPair(const std::string& originalFile, const std::string& translationFile);
    int16_t CopyFileToClip(const std::string& file);
    int16_t CopyClipToFile(const std::string& file);
    // 0 when the clipboard holds text of at least one byte, else 1.
    int16_t IsEmptyClip();

private:
    // The clipboard's text of at least one byte; false without an editor, text, or an open clipboard.
    bool clipText(std::string& text);

    CdocCore& m_core;
    IdocEdit* m_pEdit;
    CdataNBase* m_pPair;
    IdataNClipboard& m_clipboard;
    CdataAppParam& m_settings;
    IdocMethodsHost& m_host;
    int m_nDirection;
};
