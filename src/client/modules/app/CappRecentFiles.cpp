#include "modules/app/CappRecentFiles.h"

#include "registry/Registry.h"

#include <algorithm>

namespace {

std::string valueName(int index) { return "File" + std::to_string(index + 1); }

}  // namespace

CappRecentFiles::CappRecentFiles(std::string company, std::string product)
    : m_key("Software\\" + company + "\\" + product + "\\Recent File List")
{
}

void CappRecentFiles::Load()
{
    m_files.clear();
    for (int i = 0; i < kMax; ++i) {
        auto value = registry::QueryValue(registry::HKEY_CURRENT_USER, m_key, valueName(i));
        if (!value || (value->type != registry::REG_SZ && value->type != registry::REG_EXPAND_SZ))
            continue;
        std::string text = value->data;
        while (!text.empty() && text.back() == '\0')
            text.pop_back();
        if (!text.empty() && std::find(m_files.begin(), m_files.end(), text) == m_files.end())
            m_files.push_back(std::move(text));
    }
}

bool CappRecentFiles::Save() const
{
    bool ok = true;
    for (int i = 0; i < kMax; ++i) {
        if (i < static_cast<int>(m_files.size()))
            ok = registry::SetValue(registry::HKEY_CURRENT_USER, m_key, valueName(i), registry::MakeString(m_files[i])) && ok;
        else
            registry::DeleteValue(registry::HKEY_CURRENT_USER, m_key, valueName(i));
    }
    return ok;
}

void CappRecentFiles::Add(const std::string& path)
{
    if (path.empty())
        return;
    Remove(path);
    m_files.insert(m_files.begin(), path);
    if (m_files.size() > static_cast<std::size_t>(kMax))
        m_files.resize(kMax);
}

void CappRecentFiles::Remove(const std::string& path) { std::erase(m_files, path); }
