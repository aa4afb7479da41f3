#pragma once

#include "automation/CautoObject.h"

#include <memory>
#include <string>

class ItaMiroAutoHost;
class ItaMiroScriptDoc;
class CtaMiroTool;
class CtaMiroWindow;

// The document a running script holds ("/PID:" names it); set by the last read of trpDoc, read by the
// main frame when a script ends and reset by the tool object's file dialogs.
extern ItaMiroScriptDoc* g_pScriptDoc;
// 0 none; 1 the tool's open dialog, 2 its save dialog returned a file; 3 and 4 the paste command's
// pre-processing script. The main frame keeps it, and reads and resets it when a script ends.
extern int g_nScriptFileState;

// The application object a script creates ("Brennic.App.4"): it chooses the direction and the kind of
// document the script wants, hands out that one translation document, the window object and the tool
// object, and closes its work at the final release. GUI thread only.
class CtaMiroAppDoc : public automation::IautoObject, public std::enable_shared_from_this<CtaMiroAppDoc> {
public:
    static constexpr const char* kInterface = "Brennic.Automation.App";
    static constexpr int kBadKind = 1001;
    static constexpr int kBadDocType = 1002;
    static constexpr int kWrongDocument = 1003;

    // The object a client creates: the window that was active then is remembered.
    CtaMiroAppDoc(ItaMiroAutoHost& host, std::shared_ptr<ItaMiroScriptDoc> activeDoc);
    ~CtaMiroAppDoc() override;

    const automation::AutoInterface& GetInterface() const override;
    automation::AutoResult Invoke(const std::string& method, const std::vector<automation::AutoValue>& args) override;
    automation::AutoResult GetProperty(const std::string& property) override;
    automation::AutoResult PutProperty(const std::string& property, const automation::AutoValue& value) override;
    void OnFinalRelease() override;

    // trpDoc: the document handed out, made or taken on the first read; null when there is none.
    automation::AutoResult GetDoc();
    // trmExit: 0 closes the handed-out document's own window and forgets it; any other value only
    // takes the notification-area icon away.
    void Exit(int16_t bContinue);
    // 1 when the direction's translation windows have reached "MultiBootMax" (a negative setting: no limit).
    int16_t GetLimitDoc();
    // "1.02" gives 102.
    static uint16_t VersionNumber(const std::string& text);

    int GetKind() const { return m_nKind; }
    int GetDocType() const { return m_nDocType; }
    ItaMiroAutoHost& GetHost() { return m_host; }
    // -1, or the ASCII choice of the tool's open dialog until a load consumes it.
    int m_nAsciiText = -1;

private:
    ItaMiroAutoHost& m_host;
    std::string m_strKind = "ej";
    int m_nKind = 0;
    std::string m_strDocType = "new";
    int m_nDocType = 0;
    std::shared_ptr<ItaMiroScriptDoc> m_pDoc;
    std::shared_ptr<ItaMiroScriptDoc> m_pActiveDoc;
    std::shared_ptr<automation::IautoObject> m_pDocObject;
    std::shared_ptr<CtaMiroWindow> m_pWindow;
    std::shared_ptr<CtaMiroTool> m_pTool;
};

// A translation document's members for scripts ("Brennic.Automation.Doc").
class CtaMiroDocObject : public automation::IautoObject {
public:
    static constexpr const char* kInterface = "Brennic.Automation.Doc";

    explicit CtaMiroDocObject(std::shared_ptr<ItaMiroScriptDoc> doc) : m_doc(std::move(doc)) {}
    const automation::AutoInterface& GetInterface() const override;
    automation::AutoResult Invoke(const std::string& method, const std::vector<automation::AutoValue>& args) override;
    automation::AutoResult GetProperty(const std::string& property) override;
    automation::AutoResult PutProperty(const std::string& property, const automation::AutoValue& value) override;
    const std::shared_ptr<ItaMiroScriptDoc>& GetDoc() const { return m_doc; }

private:
    std::shared_ptr<ItaMiroScriptDoc> m_doc;
};
