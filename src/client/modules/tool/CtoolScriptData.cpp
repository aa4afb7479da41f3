/*
 * Turns a script entry into the arguments the script host is started with, and into a trace line
 * of the same content. Both forms come from pieces(), so they hold the same pieces in the same
 * order; the quoted flag matters to the trace line alone. The type text is mapped to a number at
 * construction, and the getters hand out fields by attribute number.
 */
#include "modules/tool/CtoolScriptData.h"

#include "modules/cmd/CcmdLinks.h"
#include "modules/data/CdataDocTemplates.h"

#include <strings.h>

// m_nType reads the member m_strType because the parameter has been moved from by then; this needs
// m_strType declared before m_nType. A later change of m_strType does not update m_nType.
CtoolScriptData::CtoolScriptData(std::string name, std::string type, std::string path, std::string extra)
    : m_strName(std::move(name)), m_strPath(std::move(path)), m_strExtra(std::move(extra)), m_strType(std::move(type)),
      m_nType(ScriptTypeOf(m_strType))
{
}

int CtoolScriptData::ScriptTypeOf(const std::string& type)
{
    // The position in this array is the returned code, so the order must match the enum: "output"
    // gives 1, kOutput.
    const char* names[] = {"Input", "Output", "Operation", "System"};
    for (int i = 0; i < 4; ++i)
        if (strcasecmp(type.c_str(), names[i]) == 0)
            return i;
    return kOther;
}

bool CtoolScriptData::GetIntValue(int attribute, int* value) const
{
    if (attribute != 2 || !value)
        return false;
    *value = m_nType;
    return true;
}

bool CtoolScriptData::GetString(int attribute, std::string& value) const
{
    const std::string* fields[] = {&m_strName, &m_strPath, &m_strType, &m_strExtra};
    if (attribute < 0 || attribute > 3)
        return false;
    value = *fields[attribute];
    return true;
}

namespace {

std::string directionText(int kind)
{
    // -1 asks the active document window; without an application or a window, -2 falls through to
    // the empty text.
    if (kind == -1) {
        auto* app = CcmdAppLink::Get();
        auto* frame = app ? app->GetActiveChildFrame() : nullptr;
        kind = frame ? frame->GetTranKind() : -2;
    }
    return kind == 0 ? "EJ" : kind == 1 ? "JE" : "";
}

}  // namespace

std::vector<std::string> CtoolScriptData::GetCommandLine(int kind) const
{
    std::vector<std::string> line;
    for (auto& piece : pieces(kind))
        line.push_back(std::move(piece.text));
    return line;
}

std::string CtoolScriptData::GetCommandText(int kind) const
{
    std::string text = "wscript.exe ";
    for (const auto& piece : pieces(kind))
        text += piece.quoted ? "\"" + piece.text + "\" " : piece.text + " ";
    return text;
}

std::vector<CtoolScriptData::Piece> CtoolScriptData::pieces(int kind) const
{
    // The application document's template names the automation object the script talks to.
    const std::string pid =
        CdataDocTemplates::GetField(CdataDocTemplates::TemplateString(613), CdataDocTemplates::kRegFileTypeId);
    std::vector<Piece> line{{m_strPath, true}, {"/ST:1", false}, {"/PID:" + pid, false}, {"/TK:" + directionText(kind), false}};
    if (!m_strDocType.empty())
        line.push_back({"/DT:" + m_strDocType, false});
    const char* switches[] = {"IF", "OF"};
    for (int i = 0; i < 2; ++i)
        if (!m_strFile[i].empty())
            line.push_back({std::string("/") + switches[i] + ":" + m_strFile[i], false});
    for (const auto& arg : m_arrArgs)
        line.push_back({arg, true});
    return line;
}
