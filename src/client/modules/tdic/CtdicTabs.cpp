#include "modules/tdic/CtdicTabs.h"

#include "codepage/CodePage.h"
#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessDataDict.h"
#include "modules/docparam/DdataDocParamDictInfo.h"

#include <algorithm>
#include <cstring>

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

namespace {

constexpr size_t kEquivArrayHeader = 4;
constexpr size_t kEquivEntryBytes = 52;
constexpr size_t kEntryMarksAt = 6;

// The mark records of an equivalent array (the counts and spans behind each entry's word number
// and dictionary code); only the entries its bytes hold are read.
std::vector<DengineMarks> arrayMarks(const CengineAccessParam& block)
{
    int count = 0;
    const std::vector<uint8_t>& array = block.GetEquivArray(count);
    std::vector<DengineMarks> out;
    if (count <= 0 || array.size() < kEquivArrayHeader)
        return out;
    const size_t n = std::min(static_cast<size_t>(count), (array.size() - kEquivArrayHeader) / kEquivEntryBytes);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* at = array.data() + kEquivArrayHeader + i * kEquivEntryBytes + kEntryMarksAt;
        DengineMarks marks;
        std::memcpy(&marks.orgCount, at, 2);
        std::memcpy(&marks.trnCount, at + 2, 2);
        std::memcpy(marks.ranges, at + 4, sizeof marks.ranges);
        out.push_back(marks);
    }
    return out;
}

// The same place of the original: the same original ranges.
bool sameOriginal(const DengineMarks& a, const DengineMarks& b)
{
    if (!a.IsSound() || !b.IsSound() || a.orgCount != b.orgCount)
        return false;
    for (int i = 0; i < a.orgCount; ++i)
        if (a.ranges[i][0] != b.ranges[i][0] || a.ranges[i][1] != b.ranges[i][1])
            return false;
    return true;
}

}  // namespace

void CyougoListTab::Fill(const CengineAccessParam& result, const CengineAccessParam& search,
                         const CengineAccessDataDictList&)
{
    Clear();
    // The search's hits, each kept only where the guess found it too (then with the guess's
    // place, which names the translation's words as well); without a search, the guess's own hits.
    std::vector<DengineYougoEntry> entries;
    if (!search.GetYougoEntries().empty()) {
        const std::vector<DengineMarks> filter = arrayMarks(result);
        for (DengineYougoEntry e : search.GetYougoEntries()) {
            if (!filter.empty()) {
                if (e.marks.empty())
                    continue;
                auto match = std::find_if(filter.begin(), filter.end(),
                                          [&](const DengineMarks& m) { return sameOriginal(m, e.marks[0]); });
                if (match == filter.end())
                    continue;
                e.marks = {*match};
            }
            entries.push_back(std::move(e));
        }
    } else {
        entries = result.GetYougoEntries();
    }
    for (const DengineYougoEntry& e : entries) {
        DtdicYougoRow row;
        row.texts = {utf8(e.original), utf8(e.equivalent), e.dictName};
        row.entry = e;
        row.marks = e.marks;
        row.value1 = e.value1;
        row.value2 = e.value2;
        m_rows.push_back(std::move(row));
    }
}
