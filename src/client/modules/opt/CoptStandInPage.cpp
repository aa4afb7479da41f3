#include "modules/opt/CoptStandInPage.h"

namespace {

class CoptDictStandIn : public CoptPageBase<CoptDictData>, public IoptDictPage {
public:
    CoptDictStandIn() : CoptPageBase(EoptPage::Dict, &CoptDataMgr::m_dict) {}
    void Wire(CoptDataMgr& model) override
    {
        CoptPageBase::Wire(model);
        m_pModel = &model;
    }
    void SetDictSelect(int select) override { m_nDictSelect = select; }
    void MergePageData() override
    {
        if (m_pData && m_pModel)
            m_pData->MergeFrom(m_work, m_pModel->GetUserDictPath());
    }

private:
    CoptDataMgr* m_pModel = nullptr;
    int m_nDictSelect = 0;
};

// The mode page of the JE direction: its own part and the number word's two copies.
class CoptModeJEStandIn : public CoptPageBase<CoptModeJEData>, public IoptModeJEPage {
public:
    CoptModeJEStandIn() : CoptPageBase(EoptPage::ModeJE, &CoptDataMgr::m_modeJE) {}
    void Wire(CoptDataMgr& model) override
    {
        CoptPageBase::Wire(model);
        m_pPartDefault = &model.m_partJE.defaults;
        m_pPartData = &model.m_partJE.current;
    }
    CoptPartJEData& GetPartWorkData() override { return m_partWork; }
    void LoadPageData() override
    {
        CoptPageBase::LoadPageData();
        if (m_pPartData)
            m_partWork = *m_pPartData;
    }
    void ResetPageData() override
    {
        if (m_pPartDefault)
            m_partWork = *m_pPartDefault;
        CoptPageBase::ResetPageData();
    }
    void StorePageData() override
    {
        CoptPageBase::StorePageData();
        if (m_pPartData)
            *m_pPartData = m_partWork;
    }
    void SavePageData() override
    {
        if (!m_bCreated && m_bModified && m_pPartData)
            *m_pPartData = m_partWork;
        CoptPageBase::SavePageData();
    }
    void CommitPageData() override
    {
        if (!m_bCreated && m_bModified && m_pPartData)
            *m_pPartData = m_partWork;
        CoptPageBase::CommitPageData();
    }

private:
    CoptPartJEData* m_pPartDefault = nullptr;
    CoptPartJEData* m_pPartData = nullptr;
    CoptPartJEData m_partWork;
};

template <typename Part>
std::unique_ptr<IoptPage> page(EoptPage kind, CoptDataMgr::Pair<Part> CoptDataMgr::*part)
{
    return std::make_unique<CoptPageBase<Part>>(kind, part);
}

}  // namespace

std::unique_ptr<IoptPage> CoptStandInPage::Create(EoptPage kind)
{
    switch (kind) {
    case EoptPage::Mode: return page(kind, &CoptDataMgr::m_mode);
    case EoptPage::YakuMode: return page(kind, &CoptDataMgr::m_partEJ);
    case EoptPage::ModeJE: return std::make_unique<CoptModeJEStandIn>();
    case EoptPage::Dict: return std::make_unique<CoptDictStandIn>();
    case EoptPage::FontEx: return page(kind, &CoptDataMgr::m_fontEx);
    case EoptPage::Editor: return page(kind, &CoptDataMgr::m_editor);
    case EoptPage::Spell: return page(kind, &CoptDataMgr::m_spell);
    case EoptPage::Other: return page(kind, &CoptDataMgr::m_other);
    case EoptPage::Web: return page(kind, &CoptDataMgr::m_web);
    case EoptPage::System: return page(kind, &CoptDataMgr::m_system);
    case EoptPage::Color: return page(kind, &CoptDataMgr::m_color);
    case EoptPage::Bookmark: return page(kind, &CoptDataMgr::m_bookmark);
    }
    return nullptr;
}

std::string CoptStandInPage::Caption(EoptPage kind)
{
    switch (kind) {
    case EoptPage::Mode: return "翻訳モード";
    case EoptPage::YakuMode: return "訳語";
    case EoptPage::ModeJE: return "翻訳モード";
    case EoptPage::Dict: return "辞書";
    case EoptPage::FontEx: return "フォント";
    case EoptPage::Editor: return "エディタ";
    case EoptPage::Spell: return "英文チェック";
    case EoptPage::Other: return "設定ファイル";
    case EoptPage::Web: return "Web検索";
    case EoptPage::System: return "システム";
    case EoptPage::Color: return "カラー";
    case EoptPage::Bookmark: return "ブックマーク";
    }
    return {};
}
