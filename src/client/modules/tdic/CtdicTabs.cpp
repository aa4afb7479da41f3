#include "modules/tdic/CtdicTabs.h"

#include "codepage/CodePage.h"
#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessDataDict.h"
#include "modules/docparam/DdataDocParamDictInfo.h"

namespace {

std::string utf8(const std::string& sjis)
{
    std::string out;
    if (!codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, sjis, out))
        return sjis;
    return out;
}

}  // namespace

int CtdicRefTab::AttachEngine(CengineAccessBase* engine)
{
    m_pEngine = engine;
    const int type = engine ? engine->GetEngineType() : -1;
    if (type != m_nEngineType) {
        // The look-up fields and their labels follow the direction of the engine.
        m_nEngineType = type;
        ++m_nReconfigured;
    }
    return 0;
}

void CtdicRefTab::DetachEngine(bool clear)
{
    m_pEngine = nullptr;
    if (clear)
        m_fields = {};
}

void CtdicListTab::Attach(const void* view, CengineAccessBase* engine, DdataAppParamPath* path, DdataDocParamDictInfo* info)
{
    m_pView = view;
    m_pEngine = engine;
    m_pPath = path;
    m_pInfo = info;
    m_names.clear();
    m_nSelected = -1;
    if (info)
        for (const CengineAccessDataDict& dict : info->m_dictList)
            m_names.push_back(dict.GetDictName().empty() ? dict.GetBaseName() : dict.GetDictName());
}

void CtdicListTab::Detach()
{
    m_pView = nullptr;
    m_pEngine = nullptr;
    m_pInfo = nullptr;
    m_names.clear();
    m_strText.clear();
    m_nSelected = -1;
}

const CengineAccessDataDict* CtdicListTab::GetSelectedDict() const
{
    if (!m_pInfo || m_nSelected < 0 || m_nSelected >= m_pInfo->m_dictList.GetCount())
        return nullptr;
    return &m_pInfo->m_dictList.GetAt(m_nSelected);
}

int CkivoTab::LookUp(int, const std::string&) { return 0; }

void CequivListTab::Clear()
{
    m_words.clear();
    m_names.clear();
    m_nSelected = -1;
    m_bUnlearnEnabled = false;
}

void ChinshiListTab::Clear()
{
    m_words.clear();
    m_nSelected = -1;
    m_bUnlearnEnabled = false;
}

void CyougoListTab::Fill(const CengineAccessParam& result, const CengineAccessParam&, const CengineAccessDataDictList&)
{
    Clear();
    for (const DengineYougoEntry& e : result.GetYougoEntries()) {
        DtdicYougoRow row;
        row.texts = {utf8(e.original), utf8(e.equivalent), e.dictName};
        row.entry = e;
        row.marks = e.marks;
        row.value1 = e.value1;
        row.value2 = e.value2;
        m_rows.push_back(std::move(row));
    }
}
