#pragma once

#include <memory>

#include "modules/doc/CdocMethods.h"
#include "modules/edit/CeditNWxClipboard.h"

class AutoAlignMgr;
class CautoAlignEngineLink;
class CtaMiroDoc;

// The document's methods over its window: the file dialogs, the main window's commands, the
// system clipboard. The document owns one, made when it is first asked for.
class CtaMiroDocMethods : public IdocMethodsHost, private IdocAutoAlign {
public:
    CtaMiroDocMethods(CtaMiroDoc& doc, IdocEdit* edit);
    ~CtaMiroDocMethods() override;
    CdocMethods& Methods() { return m_methods; }

    void RunFileCommand(unsigned id, int16_t filterIndex) override;
    bool HasConversionLibrary() override;
    void CloseWindow() override;
    void PostCommand(unsigned id) override;
    void PumpMessages() override;
    bool IsTranslating() override;
    // The view's dictionary command with the text in its block.
    void RunDictCommand(unsigned id, const std::string& text, uint32_t flags) override;
    bool ShowWindow() override;
    void SetTitle(const std::string& file) override;
    IdocAutoAlign* GetAutoAligner() override { return this; }

private:
    // The alignment of a freshly loaded pair in its progress dialog over the main window; on success
    // the window shows it in align mode.
    bool Run(const std::string& originalFile, const std::string& translationFile, std::string& error) override;

    CtaMiroDoc& m_doc;
    IdocEdit* m_pEdit;
    CeditNWxClipboard m_clipboard;
    CdocMethods m_methods;
    std::unique_ptr<CautoAlignEngineLink> m_alignEngine;
    std::unique_ptr<AutoAlignMgr> m_alignMgr;
};
