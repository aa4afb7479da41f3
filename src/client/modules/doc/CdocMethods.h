#pragma once

#include <cstdint>
#include <string>

class CdataAppParam;
class CdataNBase;
class CdocCore;
class IdataNClipboard;
class IdocEdit;

// The automatic alignment of a freshly loaded pair, with its progress window. Until the program
// has an aligner, the document's host offers none.
class IdocAutoAlign
{
public:
    virtual ~IdocAutoAlign() = default;
    // True when the pairs were rebuilt; else error says why (may be empty).
    virtual bool Run(const std::string& originalFile, const std::string& translationFile, std::string& error) = 0;
};

// What the document's methods need of the window around it.
class IdocMethodsHost
{
public:
    virtual ~IdocMethodsHost() = default;
    // Runs the open (57601) or save as (57604) command with the dialog's filter preselected.
    virtual void RunFileCommand(unsigned id, int16_t filterIndex) = 0;
    // Whether the word-processor conversion library is installed.
    virtual bool HasConversionLibrary() = 0;
    // Closes this document's window as its close box does (asking to save first).
    virtual void CloseWindow() {}
    // Focuses the document's first view and posts the command to the main window.
    virtual void PostCommand(unsigned /*id*/) {}
    // Lets the program handle the events waiting.
    virtual void PumpMessages() {}
    // A translation run of the document's window is under way.
    virtual bool IsTranslating() { return false; }
    // Dictionary registration (36035) or look-up (36034) of a text from the first view; flags is
    // the first word of the command's parameters.
    virtual void RunDictCommand(unsigned /*id*/, const std::string& /*text*/, uint32_t /*flags*/) {}
    // Restores and activates the document's window; false without a view or window.
    virtual bool ShowWindow() { return false; }
    // The window's title becomes the file's name (modified, not added to the recent files).
    virtual void SetTitle(const std::string& /*file*/) {}
    // The aligner of the window; null while the program has none.
    virtual IdocAutoAlign* GetAutoAligner() { return nullptr; }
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
    // Closes this document's window.
    void Close();
    // Translates the whole document and returns when the run has ended. Always 1.
    int16_t Translate();
    // A text file line by line: flags 1 after the caret's sentence, 2 empty the document first.
    int16_t LoadLine(const std::string& file, int16_t flags);
    // LoadPair, then the automatic alignment; 0 (with the reason shown) without an aligner.
    int16_t LoadAutoAlign(const std::string& originalFile, const std::string& translationFile);

    // The web-search view's services.
    void RegisterWordToDict(const std::string& text);
    void LookUpWordInDict(const std::string& text);
    // The clipboard's text into file, opened into this document and translated. False when nothing
    // was opened.
    bool TranslateClipboardText(const std::string& file);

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
