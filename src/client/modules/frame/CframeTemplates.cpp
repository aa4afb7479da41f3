#include "modules/frame/CframeTemplates.h"

#include "registry/Registry.h"

namespace CframeTemplates {
namespace {

bool g_opening = false;

}  // namespace

const char* TemplateString(unsigned resource)
{
    switch (resource) {
    case 611: return "\n無題-EJ\nEJ\n翻訳 ファイル (*.edh)\n.edh\nBrennic.DocEJ.4\nMirel Tolmeck EJ 翻訳ファイル";
    case 612: return "\n無題-JE\nJE\n翻訳 ファイル (*.jdh)\n.jdh\nBrennic.DocJE.4\nMirel Tolmeck JE 翻訳ファイル";
    case 613: return "\n無題\nMIR\n\n\nBrennic.App.4\nMirel Tolmeck";
    default: return "";
    }
}

std::string GetField(const std::string& text, Field field)
{
    std::size_t start = 0;
    for (int i = 0; i < field; ++i) {
        start = text.find('\n', start);
        if (start == std::string::npos)
            return {};
        ++start;
    }
    const auto end = text.find('\n', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string UntitledTitle(unsigned resource, int counter)
{
    return GetField(TemplateString(resource), kDocName) + std::to_string(counter + 1);
}

bool IsOpening() { return g_opening; }

}  // namespace CframeTemplates

CdocOpenGuard::CdocOpenGuard() : m_previous(CframeTemplates::g_opening) { CframeTemplates::g_opening = true; }
CdocOpenGuard::~CdocOpenGuard() { CframeTemplates::g_opening = m_previous; }

CframeProfile::CframeProfile(const std::string& company, const std::string& product)
    : m_key("Software\\" + company + "\\" + product)
{
}

bool CframeProfile::SaveWorkspace(const std::string& layout) const
{
    return registry::SetValue(registry::HKEY_CURRENT_USER, m_key + "\\Workspace", "WORKSPACE", registry::MakeString(layout));
}

std::string CframeProfile::LoadWorkspace() const
{
    auto value = registry::QueryValue(registry::HKEY_CURRENT_USER, m_key + "\\Workspace", "WORKSPACE");
    if (!value || value->type != registry::REG_SZ)
        return {};
    std::string text = value->data;
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}

void CframeProfile::DeleteWorkspace() const
{
    registry::DeleteValue(registry::HKEY_CURRENT_USER, m_key + "\\Workspace", "WORKSPACE");
}

bool CframeProfile::SaveApplicationLook(unsigned look) const
{
    return registry::SetValue(registry::HKEY_CURRENT_USER, m_key, "ApplicationLook", registry::MakeDword(look));
}
