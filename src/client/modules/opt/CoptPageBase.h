/*
 * Keeps a page's working copy of one settings part apart from the model's two copies, defaults and
 * current. A page is wired, then loaded, and writes back through OnOK once it has been shown, or
 * through CommitPageData if it never was. The created flag decides between these ways and the
 * modified flag tells whether an unshown page has anything to write.
 */
#pragma once

#include "modules/opt/CoptDataMgr.h"
#include "modules/opt/IoptPage.h"
#include "modules/opt/IoptSheet.h"

// The page protocol over one part: the working copy, the created and modified flags, the seven
// operations and the common event handling. A page with controls overrides ShowPageData and
// StorePageData; while it has no controls attached the working copy stands for them.
template <typename Part>
class CoptPageBase : public IoptPage {
public:
    // part: the model member that holds the page's two copies.
    CoptPageBase(EoptPage kind, CoptDataMgr::Pair<Part> CoptDataMgr::*part) : m_kind(kind), m_part(part) {}

    EoptPage GetPageKind() const override { return m_kind; }
    void Wire(CoptDataMgr& model) override
    {
        // The page keeps pointers into the model, which must therefore outlive its use. The member
        // pointer picks the part, for example CoptDataMgr::m_other.
        m_pInfo = &model.m_info;
        m_pDefault = &(model.*m_part).defaults;
        m_pData = &(model.*m_part).current;
    }
    void SetSheet(IoptSheet* sheet) override { m_pSheet = sheet; }

    void LoadPageData() override
    {
        if (m_pData)
            m_work = *m_pData;
    }
    void SetPageData() override
    {
        if (!m_pData)
            return;
        LoadPageData();
        // Marked as modified so that a page never opened still gets written on commit.
        m_bModified = true;
        if (m_bCreated)
            ShowPageData();
    }
    void ResetPageData() override
    {
        if (!m_pDefault)
            return;
        // Only the working copy changes; the model's current values stay until the page is stored.
        m_work = *m_pDefault;
        m_bModified = true;
        if (m_bCreated)
            ShowPageData();
    }
    void ShowPageData() override {}
    void StorePageData() override
    {
        if (m_pData)
            *m_pData = m_work;
    }
    void SavePageData() override
    {
        if (!m_pData)
            return;
        // Once the page is created its controls may hold newer values than the working copy, so
        // StorePageData, which a page can override, has to collect them.
        if (m_bCreated)
            StorePageData();
        else if (m_bModified)
            *m_pData = m_work;
        m_bModified = false;
    }
    void CommitPageData() override
    {
        // A created page has stored itself in OnOK and is skipped, as is one that nothing has
        // changed.
        if (!m_pData || m_bCreated || !m_bModified)
            return;
        *m_pData = m_work;
        m_bModified = false;
    }

    void OnInitDialog() override
    {
        ShowPageData();
        m_bCreated = true;
    }
    void OnOK() override
    {
        StorePageData();
        m_bModified = false;
    }
    void OnSetActive() override
    {
        // Reset is off for the Other page and on for the rest, so each tab change sets the button
        // anew.
        if (m_pSheet)
            m_pSheet->OnOptRequest(EoptRequest::OPTREQ_ENABLE_RESET, m_kind == EoptPage::Other ? 0 : 1);
    }
    bool OnKillActive() override
    {
        // Environment pages and pages without a sheet can always be left. A translation page asks
        // for the style-name check, where 0 lets the user go and -1 holds the page.
        return !IsTranslationPage() || !m_pSheet || m_pSheet->OnOptRequest(EoptRequest::OPTREQ_CHECK_STYLE, 0) >= 0;
    }

    void Attach(IoptDialogItems* items) override { m_pItems = items; }
    void OnCommand(int) override {}

    bool IsCreated() const override { return m_bCreated; }
    bool IsModified() const override { return m_bModified; }
    bool IsTranslationPage() const
    {
        return m_kind == EoptPage::Mode || m_kind == EoptPage::ModeJE || m_kind == EoptPage::YakuMode
            || m_kind == EoptPage::Dict || m_kind == EoptPage::Spell;
    }
    Part& GetWorkData() { return m_work; }

protected:
    CoptInfoData* m_pInfo = nullptr;
    // Both pointers are null until Wire, and the data operations test them before use.
    Part* m_pDefault = nullptr;
    Part* m_pData = nullptr;
    Part m_work;
    bool m_bCreated = false;
    bool m_bModified = false;
    IoptSheet* m_pSheet = nullptr;
    IoptDialogItems* m_pItems = nullptr;

private:
    EoptPage m_kind;
    CoptDataMgr::Pair<Part> CoptDataMgr::*m_part;
};
