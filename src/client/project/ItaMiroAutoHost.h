#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CdataAppParam;
class CtaMiroAppDoc;

// A translation document as a script reaches it. Its methods answer as the document's script methods
// do (1 done, 0 failed); texts and paths are UTF-8. A document that has closed meanwhile answers
// IsOpen false and does nothing.
class ItaMiroScriptDoc {
public:
    virtual ~ItaMiroScriptDoc() = default;
    virtual bool IsOpen() const = 0;
    virtual int GetDirection() const = 0;
    virtual int16_t IsModified() = 0;
    virtual void SetModified(int16_t modified) = 0;
    virtual std::string GetTitle() = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual int32_t GetSentCount() = 0;
    virtual int16_t Load(const std::string& file, const std::string& kind, int16_t flags) = 0;
    virtual int16_t Save(const std::string& file, const std::string& kind) = 0;
    virtual void Close() = 0;
    virtual int16_t Translate() = 0;
    virtual int16_t LoadPair(const std::string& original, const std::string& translation) = 0;
    virtual int16_t LoadLine(const std::string& file, int16_t flags) = 0;
    virtual int16_t CopyClipToFile(const std::string& file) = 0;
    virtual int16_t CopyFileToClip(const std::string& file) = 0;
    virtual int16_t IsEmptyClip() = 0;
    // The application object the document reads its one-shot ASCII choice through (null: none).
    virtual void SetAppDoc(CtaMiroAppDoc* appDoc) = 0;
    // Makes the document's window the active one.
    virtual void ActivateFrame() = 0;
    // Asks the document's own window to close (after the current event).
    virtual void CloseFrame() = 0;
};

// What the automation objects need of the running program. GUI thread only.
class ItaMiroAutoHost {
public:
    virtual ~ItaMiroAutoHost() = default;
    virtual CdataAppParam& GetSettings() = 0;
    // The program was started by automation ("/Automation", "/Embedding").
    virtual bool IsAutomationStart() const = 0;
    virtual bool IsMainWindowShown() = 0;
    // Shows the main window in front (without keeping it on top) or hides it.
    virtual void ShowMainWindow(bool show) = 0;
    virtual void RestoreMainWindowIfMinimized() = 0;
    virtual void ShowTrayIcon(bool show) = 0;
    // The main window's status line.
    virtual void SetStatusText(const std::string& text) = 0;
    // A new visible translation document of the direction; null at the direction's window limit
    // (the user has been told) or when it could not be made.
    virtual std::shared_ptr<ItaMiroScriptDoc> NewScriptDocument(int direction) = 0;
    // The translation document of the active window; null when there is none.
    virtual std::shared_ptr<ItaMiroScriptDoc> GetActiveScriptDocument() = 0;
    // Visible translation windows of a direction.
    virtual int CountVisibleChildFrames(int direction) = 0;
    // The direction of the active translation window, -1 without one.
    virtual int GetActiveChildDirection() = 0;
    // The program's version text ("1.02").
    virtual std::string GetVersionText() = 0;
    // The script file dialog: the chosen path or empty; direction and code page of the choice.
    virtual std::string ScriptFileDialog(int direction, bool open, const std::string& name, const std::string& ext,
                                         const std::string& title, const std::string& filter,
                                         const std::string& folder, int& chosenDirection, int32_t& codePage) = 0;
};
