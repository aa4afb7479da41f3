/*
 * Holds a process-wide flag that stays set while a guard object lives, and keeps the main window's
 * layout and look as registry values of the current user.
 */
#include "modules/frame/CframeTemplates.h"

#include "registry/Registry.h"

namespace CframeTemplates {
namespace {

bool g_opening = false;

}  // namespace

bool IsOpening() { return g_opening; }

}  // namespace CframeTemplates

// The earlier value is kept and put back, so a guard nested inside another leaves the flag set
// until the outer one ends.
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
    // A missing value and one of another type both read as an empty layout.
    if (!value || value->type != registry::REG_SZ)
        return {};
    std::string text = value->data;
    // Drops terminating nulls stored with the string, so only the layout text is returned.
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
