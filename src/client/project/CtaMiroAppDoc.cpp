/*
 * Scripting objects through which an automation client drives the program. A dispatcher reaches
 * both by name: GetInterface lists the members, and Invoke, GetProperty and PutProperty compare
 * the same strings. A script puts trpKind and trpDocType first, because reading trpDoc uses them
 * to create a document or take the active one, and then works on it through CtaMiroDocObject. The
 * application object, the document and g_pScriptDoc refer to each other, so the paths that end a
 * session undo those links.
 */
#include "CtaMiroAppDoc.h"

#include "CtaMiroTool.h"
#include "CtaMiroWindow.h"
#include "ItaMiroAutoHost.h"
#include "modules/data/CdataAppParam.h"
#include "notifex/CtraceApi.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>

using automation::AutoInterface;
using automation::AutoResult;
using automation::AutoType;
using automation::AutoValue;

// The document of the latest successful trpDoc read, or null when that read found none. It does
// not own the document; Exit and OnFinalRelease clear it only while it still points to their own
// document, so another object's entry survives.
ItaMiroScriptDoc* g_pScriptDoc = nullptr;

namespace {

// Object addresses in trace lines, as "%p" writes them.
std::string addressOf(const void* p)
{
    char text[32];
    std::snprintf(text, sizeof text, "%p", p);
    return text;
}

bool sameText(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Takes the folder by value, so the settings' own path stays unchanged. "/opt/a" becomes
// "/opt/a/", "/opt/a/" stays as it is, and an empty text becomes "/". The empty test has to come
// first because back() on an empty string is undefined.
std::string withSeparator(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

}  // namespace

// activeDoc is kept as the candidate for document type "opened"; it may be null, and GetDoc checks
// that it is still open before using it.
CtaMiroAppDoc::CtaMiroAppDoc(ItaMiroAutoHost& host, std::shared_ptr<ItaMiroScriptDoc> activeDoc)
    : m_host(host), m_pActiveDoc(std::move(activeDoc))
{
    CtraceApi::TraceInfo("CtaMiroAppDoc.cpp", __LINE__, 1);
    CtraceApi::TraceFile("CtaMiroAppDoc::CtaMiroAppDoc() %s\n", addressOf(this));
}

// The document holds a plain pointer back to this object and is shared, so it can outlive it; the
// link has to be cut here or it would dangle.
CtaMiroAppDoc::~CtaMiroAppDoc()
{
    CtraceApi::TraceInfo("CtaMiroAppDoc.cpp", __LINE__, 1);
    CtraceApi::TraceFile("CtaMiroAppDoc::~CtaMiroAppDoc() %s\n", addressOf(this));
    if (m_pDoc)
        m_pDoc->SetAppDoc(nullptr);
}

const AutoInterface& CtaMiroAppDoc::GetInterface() const
{
    // Built once, on the first call, and shared by all instances. The last flag of an entry is
    // true for the properties PutProperty accepts.
    static const AutoInterface itf{kInterface,
                                   {{"trpKind", true, AutoType::Text, {}, true},
                                    {"trpDocType", true, AutoType::Text, {}, true},
                                    {"trpDoc", true, AutoType::Object, {}, false},
                                    {"trpWindow", true, AutoType::Object, {}, false},
                                    {"trpTool", true, AutoType::Object, {}, false},
                                    {"trpSysDir", true, AutoType::Text, {}, false},
                                    {"trpUsrDir", true, AutoType::Text, {}, false},
                                    {"trpTmpDir", true, AutoType::Text, {}, false},
                                    {"trpLimitDoc", true, AutoType::Int16, {}, false},
                                    {"trmGetVersion", false, AutoType::UInt16, {}, false},
                                    {"trmExit", false, AutoType::Void, {AutoType::Int16}, false}}};
    return itf;
}

AutoResult CtaMiroAppDoc::Invoke(const std::string& method, const std::vector<AutoValue>& args)
{
    if (method == "trmGetVersion")
        return AutoValue(VersionNumber(m_host.GetVersionText()));
    // Falls through to the empty result below, which is also what an unknown method name gets.
    // at() throws when the argument is missing.
    if (method == "trmExit")
        Exit(static_cast<int16_t>(args.at(0).number));
    return {};
}

AutoResult CtaMiroAppDoc::GetProperty(const std::string& property)
{
    const auto& path = m_host.GetSettings().GetPath();
    if (property == "trpKind")
        return AutoValue(m_strKind);
    if (property == "trpDocType")
        return AutoValue(m_strDocType);
    if (property == "trpDoc")
        return GetDoc();
    if (property == "trpWindow") {
        // Created on the first read and kept, so repeated reads hand the script the same object.
        if (!m_pWindow)
            m_pWindow = std::make_shared<CtaMiroWindow>(*this);
        return AutoValue(std::shared_ptr<automation::IautoObject>(m_pWindow));
    }
    if (property == "trpTool") {
        if (!m_pTool)
            m_pTool = std::make_shared<CtaMiroTool>(*this);
        return AutoValue(std::shared_ptr<automation::IautoObject>(m_pTool));
    }
    if (property == "trpSysDir")
        return AutoValue(withSeparator(path.m_strSystemPath));
    if (property == "trpUsrDir")
        return AutoValue(withSeparator(path.m_strUserPath));
    if (property == "trpTmpDir")
        return AutoValue(withSeparator(path.m_strWorkPath));
    if (property == "trpLimitDoc")
        return AutoValue(GetLimitDoc());
    return AutoResult::Fail(0, "unknown property");
}

AutoResult CtaMiroAppDoc::PutProperty(const std::string& property, const AutoValue& value)
{
    // The number steers GetDoc and GetLimitDoc, while the text is kept as the script wrote it:
    // "EJ" sets 0 and reads back as "EJ". A bad value returns before either changes, so the
    // previous kind stays in force.
    if (property == "trpKind") {
        if (sameText(value.text, "ej"))
            m_nKind = 0;
        else if (sameText(value.text, "je"))
            m_nKind = 1;
        else
            return AutoResult::Fail(kBadKind, "指定された翻訳種別は無効です");
        m_strKind = value.text;
        return {};
    }
    // Takes effect only when GetDoc next has no open document; one already held is still returned
    // after a change from "new" to "opened".
    if (property == "trpDocType") {
        if (sameText(value.text, "new"))
            m_nDocType = 0;
        else if (sameText(value.text, "opened"))
            m_nDocType = 1;
        else
            return AutoResult::Fail(kBadDocType, "指定されたドキュメント種類は無効です");
        m_strDocType = value.text;
        return {};
    }
    return AutoResult::Fail(0, "not writable");
}

// Returns the held document while it is open, otherwise creates or takes one according to kind and
// type. Without a document the result is a null object, not a failure.
AutoResult CtaMiroAppDoc::GetDoc()
{
    CtraceApi::TraceInfo("CtaMiroAppDoc.cpp", __LINE__, 1);
    CtraceApi::TraceFile("CtaMiroAppDoc::_GetDoc() kind=%s,doctype=%s\n", m_strKind, m_strDocType);
    m_host.RestoreMainWindowIfMinimized();
    if (m_pDoc && !m_pDoc->IsOpen()) {
        // The user closed the document under the script: the next read starts afresh.
        m_pDoc.reset();
        // The wrapper refers to the same closed document, so both go together.
        m_pDocObject.reset();
    }
    if (!m_pDoc) {
        std::shared_ptr<ItaMiroScriptDoc> doc;
        if (m_nDocType == 0) {
            doc = m_host.NewScriptDocument(m_nKind);
            CtraceApi::TraceInfo("CtaMiroAppDoc.cpp", __LINE__, 1);
            CtraceApi::TraceFile("CtaMiroAppDoc::_GetDoc() 新規ドキュメント=%s\n", addressOf(doc.get()));
        } else {
            doc = m_pActiveDoc && m_pActiveDoc->IsOpen() ? m_pActiveDoc : nullptr;
            // Nothing has been stored yet, so after this failure the script can put another kind
            // and read again.
            if (doc && doc->GetDirection() != m_nKind)
                return AutoResult::Fail(kWrongDocument, "指定されたドキュメントの種類が違います");
            CtraceApi::TraceInfo("CtaMiroAppDoc.cpp", __LINE__, 1);
            CtraceApi::TraceFile("CtaMiroAppDoc::_GetDoc() 既存ドキュメント=%s\n", addressOf(doc.get()));
        }
        if (doc) {
            doc->SetAppDoc(this);
            doc->ActivateFrame();
            m_pDoc = doc;
            m_pDocObject = std::make_shared<CtaMiroDocObject>(doc);
        }
    }
    // Runs on reads of an already held document too, so with several application objects the last
    // one read is the current one.
    g_pScriptDoc = m_pDoc.get();
    return AutoValue(m_pDocObject);
}

// Zero closes the script's document and forgets it, so a later trpDoc read starts over. Any other
// value leaves the document open and linked and only hides the tray icon.
void CtaMiroAppDoc::Exit(int16_t bContinue)
{
    CtraceApi::TraceInfo("CtaMiroAppDoc.cpp", __LINE__, 1);
    CtraceApi::TraceFile("CtaMiroAppDoc::_Exit() bContinue=%d\n", bContinue);
    if (bContinue == 0) {
        if (m_pDoc) {
            // The document's own window: the user may have activated another one meanwhile.
            m_pDoc->CloseFrame();
            m_pDoc->SetAppDoc(nullptr);
            // Has to be compared before m_pDoc is reset, while the pointer still identifies the
            // document.
            if (g_pScriptDoc == m_pDoc.get())
                g_pScriptDoc = nullptr;
            m_pDoc.reset();
            m_pDocObject.reset();
        }
        return;
    }
    m_host.ShowTrayIcon(false);
}

// Tells the script, as 1 or 0, whether the window limit for the current kind is reached. With a
// limit of 3, two visible windows give 0 and three give 1. A negative limit means no limit, and
// the windows are then not counted.
int16_t CtaMiroAppDoc::GetLimitDoc()
{
    const int32_t limit = m_host.GetSettings().GetFileSetting().MultiBootMax;
    return limit >= 0 && m_host.CountVisibleChildFrames(m_nKind) >= limit ? 1 : 0;
}

uint16_t CtaMiroAppDoc::VersionNumber(const std::string& text)
{
    // The cast truncates, so the small addend makes up for binary rounding: "4.35" times 100 is
    // 434.99999999999994 and would become 434, but yields 435. Text that does not start with a
    // number gives 0.
    return static_cast<uint16_t>(std::strtod(text.c_str(), nullptr) * 100.0 + 1e-9);
}

// Ends the session without closing the script's document, unlike Exit with zero. If the script
// never obtained one, the earlier active document comes to the front again. A normal start gets
// its main window shown if hidden; an automation start only loses its tray icon.
void CtaMiroAppDoc::OnFinalRelease()
{
    CtraceApi::TraceInfo("CtaMiroAppDoc.cpp", __LINE__, 1);
    CtraceApi::TraceFile("CtaMiroAppDoc::OnFinalRelease() %s\n", addressOf(m_pDoc.get()));
    if (!m_pDoc && m_pActiveDoc && m_pActiveDoc->IsOpen())
        m_pActiveDoc->ActivateFrame();
    if (!m_host.IsAutomationStart()) {
        if (!m_host.IsMainWindowShown())
            m_host.ShowMainWindow(true);
    } else {
        m_host.ShowTrayIcon(false);
    }
    // m_pDoc itself is kept, so the destructor repeats this call.
    if (m_pDoc)
        m_pDoc->SetAppDoc(nullptr);
    if (g_pScriptDoc == m_pDoc.get())
        g_pScriptDoc = nullptr;
}

const AutoInterface& CtaMiroDocObject::GetInterface() const
{
    static const AutoInterface itf{
        kInterface,
        {{"trpModified", true, AutoType::Int16, {}, true},
         {"trpTitle", true, AutoType::Text, {}, true},
         {"trpSentCount", true, AutoType::Int32, {}, true},
         {"trmLoad", false, AutoType::Int16, {AutoType::Text, AutoType::Text, AutoType::Int16}, false},
         {"trmSave", false, AutoType::Int16, {AutoType::Text, AutoType::Text}, false},
         {"trmClose", false, AutoType::Void, {}, false},
         {"trmTranslate", false, AutoType::Int16, {}, false},
         {"trmLoadPair", false, AutoType::Int16, {AutoType::Text, AutoType::Text}, false},
         {"trmLoadLine", false, AutoType::Int16, {AutoType::Text, AutoType::Int16}, false},
         {"trmCopyClipToFile", false, AutoType::Int16, {AutoType::Text}, false},
         {"trmCopyFileToClip", false, AutoType::Int16, {AutoType::Text}, false},
         {"trmIsEmptyClip", false, AutoType::Int16, {}, false},
         {"trmLoadAutoAlign", false, AutoType::Int16, {AutoType::Text, AutoType::Text}, false}}};
    return itf;
}

// The wrapper can outlive the document's window, so openness is checked before every call; once
// the document is closed, even trmClose fails.
AutoResult CtaMiroDocObject::Invoke(const std::string& method, const std::vector<AutoValue>& args)
{
    if (!m_doc->IsOpen())
        return AutoResult::Fail(0, "the document is closed");
    // Both helpers use at(), so a missing argument throws instead of reading past the end.
    auto text = [&](size_t i) { return args.at(i).text; };
    auto n16 = [&](size_t i) { return static_cast<int16_t>(args.at(i).number); };
    if (method == "trmLoad")
        return AutoValue(m_doc->Load(text(0), text(1), n16(2)));
    if (method == "trmSave")
        return AutoValue(m_doc->Save(text(0), text(1)));
    if (method == "trmClose") {
        m_doc->Close();
        return {};
    }
    if (method == "trmTranslate")
        return AutoValue(m_doc->Translate());
    if (method == "trmLoadPair")
        return AutoValue(m_doc->LoadPair(text(0), text(1)));
    if (method == "trmLoadLine")
        return AutoValue(m_doc->LoadLine(text(0), n16(1)));
    if (method == "trmCopyClipToFile")
        return AutoValue(m_doc->CopyClipToFile(text(0)));
    if (method == "trmCopyFileToClip")
        return AutoValue(m_doc->CopyFileToClip(text(0)));
    if (method == "trmIsEmptyClip")
        return AutoValue(m_doc->IsEmptyClip());
    // trmLoadAutoAlign: the aligner is not part of this system.
    return AutoValue(int16_t{0});
}

AutoResult CtaMiroDocObject::GetProperty(const std::string& property)
{
    if (!m_doc->IsOpen())
        return AutoResult::Fail(0, "the document is closed");
    if (property == "trpModified")
        return AutoValue(m_doc->IsModified());
    if (property == "trpTitle")
        return AutoValue(m_doc->GetTitle());
    // Reached for trpSentCount and also for any other name, since unknown properties are not told
    // apart here.
    return AutoValue(m_doc->GetSentCount());
}

AutoResult CtaMiroDocObject::PutProperty(const std::string& property, const AutoValue& value)
{
    if (!m_doc->IsOpen())
        return AutoResult::Fail(0, "the document is closed");
    // The flag is narrowed to 16 bits, the width the interface table declares for it.
    if (property == "trpModified")
        m_doc->SetModified(static_cast<int16_t>(value.number));
    else if (property == "trpTitle")
        m_doc->SetTitle(value.text);
    // trpSentCount: the count follows the document; a put changes nothing.
    return {};
}
