/*
 * Holds the choices made before a file is opened: direction, encoding, filter, script, tag filter
 * and word extraction. Init fills the lists and restores the kept positions, the selections are
 * then moved from outside, and OnOK turns them into paths, ids and a code page. In the filter,
 * script and tag filter lists position 0 is kNotApplied, so only a selection above 0 names a real
 * entry. Positions and the extraction choice go back to the settings on OK.
 */
#include "modules/file/CfilePreOpenTypeModel.h"

#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataMLang.h"
#include "modules/defword/CdefwordExtractor.h"
#include "notifex/CmsgApi.h"

#include <algorithm>
#include <filesystem>
#include <strings.h>

namespace fs = std::filesystem;

CfilePreOpenTypeModel::CfilePreOpenTypeModel(CdataAppParam& settings, int direction, int32_t codePage)
    : m_settings(settings), m_scriptManager(settings), m_strEdition(settings.GetEditionName()),
      m_nDirection(direction), m_nCodePage(codePage)
{
    // The direction indexes the folder array, so only 0 and 1 may reach it. With another value the
    // folder stays empty and the filter list holds kNotApplied alone.
    if (direction == 0 || direction == 1)
        m_strPreFilterFolder = m_settings.GetPath().m_strSystemSubPath[direction] + "prefilter/";
}

void CfilePreOpenTypeModel::Init()
{
    // These two editions pass 1 to the SIdx read, the first script's position; the others pass 0,
    // kNotApplied.
    const bool scriptFirst =
        strcasecmp(m_strEdition.c_str(), "Tesk") == 0 || strcasecmp(m_strEdition.c_str(), "Mirel") == 0;
    m_settings.GetDialogInt(kSection, "FIdx", m_nFilterIndex, 0);
    m_settings.GetDialogInt(kSection, "SIdx", m_nScriptIndex, scriptFirst ? 1 : 0);
    m_nFilterIndex = std::max(m_nFilterIndex, 0);
    m_nScriptIndex = std::max(m_nScriptIndex, 0);
    m_nTagFilterIndex = 0;

    m_encodings = {};
    // Filled in GetCodePageAt order, because OnOK passes the list position back to it.
    for (int i = 0; i < kEncodingCount; ++i)
        m_encodings.items.push_back(CdataMLang::GetCodePageDisplayName(CdataMLang::GetCodePageAt(i)));
    fillFilters();

    m_scripts = {{kNotApplied}, -1};
    if (m_scriptManager.LoadScriptList()) {
        // Only input scripts are listed, so a position here is not one in GetScripts; OnOK
        // therefore looks the script up by name. If loading fails, the selection starts at -1.
        for (const auto& script : m_scriptManager.GetScripts())
            if (script.m_nType == CtoolScriptData::kInput)
                m_scripts.items.push_back(script.m_strName);
        m_scripts.Select(m_nScriptIndex);
    }

    m_tagFilterChoice = {{kNotApplied}, -1};
    // Invalid entries are left out: of valid, invalid, valid, the third gets position 2.
    for (const auto& filter : m_tagFilters)
        if (filter.valid)
            m_tagFilterChoice.items.push_back(filter.name);
    m_tagFilterChoice.Select(m_nTagFilterIndex);

    // A code page outside the list falls back to the first entry.
    m_nEncodingIndex = 0;
    for (int i = 0; i < kEncodingCount; ++i)
        if (CdataMLang::GetCodePageAt(i) == m_nCodePage) {
            m_nEncodingIndex = i;
            break;
        }
    m_encodings.Select(m_nEncodingIndex);

    if (m_nDirection == 0 || m_nDirection == 1)
        setDirection(m_nDirection);

    m_bDefwordShown = CdefwordExtractor::CanExtract(m_settings);
    m_bDefwordChecked = m_bDefwordShown && m_settings.GetFileSetting().ExtractDefword != 0;
}

void CfilePreOpenTypeModel::setDirection(int direction)
{
    m_nDirection = direction;
    // The folder must change before the refill, which reads it. The direction must be 0 or 1.
    m_strPreFilterFolder = m_settings.GetPath().m_strSystemSubPath[direction] + "prefilter/";
    fillFilters();
}

void CfilePreOpenTypeModel::fillFilters()
{
    m_filters = {{kNotApplied}, -1};
    if (!m_strPreFilterFolder.empty()) {
        std::vector<std::string> names;
        std::error_code ec;
        // Errors go to ec instead of being thrown: a missing folder adds no names, and a failure
        // midway keeps those already found.
        for (fs::directory_iterator it(m_strPreFilterFolder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code typeError;
            if (it->is_regular_file(typeError))
                names.push_back(it->path().filename().string());
        }
        // The folder's own order is not one a person can follow.
        std::sort(names.begin(), names.end());
        m_filters.items.insert(m_filters.items.end(), names.begin(), names.end());
    }
    // The kept value is a position in the sorted list, not a name: with "a" and "b" in the folder,
    // 2 means "b".
    m_filters.Select(m_nFilterIndex);
}

bool CfilePreOpenTypeModel::OnOK()
{
    // Refused before any answer or setting is changed, so the question can simply be answered
    // again.
    if (m_nDirection != 0 && m_nDirection != 1) {
        CmsgApi::Shared().Display(0x201u, kNoDirection);
        return false;
    }
    // When the filters are off, the kept FIdx and SIdx stay as they were.
    if (m_bFiltersEnabled) {
        m_strPreFilterFile = m_filters.selection > 0 ? m_strPreFilterFolder + m_filters.Selected() : std::string();
        m_nFilterIndex = m_filters.selection;
        // The runner is looked up even when no filter is selected; an empty path means it was not
        // found.
        const CtoolScriptData* runner = m_scriptManager.FindScript(0, kRunnerName);
        m_strRunnerScript = runner ? runner->m_strPath : std::string();
        const CtoolScriptData* input =
            m_scripts.selection > 0 ? m_scriptManager.FindScript(0, m_scripts.Selected()) : nullptr;
        m_strInputScript = input ? input->m_strPath : std::string();
        // May be -1 when nothing is selected; Init raises a negative kept value to 0.
        m_nScriptIndex = m_scripts.selection;
        m_settings.SetDialogInt(kSection, "FIdx", m_nFilterIndex);
        m_settings.SetDialogInt(kSection, "SIdx", m_nScriptIndex);
    }
    m_nEncodingIndex = std::max(m_encodings.selection, 0);
    m_nCodePage = CdataMLang::GetCodePageAt(m_nEncodingIndex);
    // False only for direction 0 together with 20127; direction 1 with the same code page gives
    // true.
    m_bNonAscii = !(m_nDirection == 0 && m_nCodePage == 20127);
    if (m_bTagFilterEnabled) {
        // Reset first, so kNotApplied leaves -1. Among valid entries of the same name the first
        // one's id is taken.
        m_nTagFilterId = -1;
        if (m_tagFilterChoice.selection > 0) {
            const std::string name = m_tagFilterChoice.Selected();
            for (const auto& filter : m_tagFilters)
                if (filter.valid && filter.name == name) {
                    m_nTagFilterId = filter.id;
                    break;
                }
        }
        m_nTagFilterIndex = m_tagFilterChoice.selection;
    }
    // Written on each accepted OK, so clearing the box stores 0. IsDefWordExtract reads this
    // setting, not the box, and reflects the choice only after OnOK.
    m_settings.GetFileSetting().ExtractDefword =
        m_bDefwordShown && m_bDefwordChecked && CdefwordExtractor::CanExtract(m_settings) ? 1 : 0;
    return true;
}

bool CfilePreOpenTypeModel::IsDefWordExtract() const { return m_settings.GetFileSetting().ExtractDefword != 0; }
