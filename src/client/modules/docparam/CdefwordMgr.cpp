#include "modules/docparam/CdefwordMgr.h"

#include "modules/docparam/CdataDocParamBlock.h"

int CdefwordMgr::SendToEngine(CengineAccessBase* engine)
{
    // No defined words are kept yet: there is nothing to register beyond the list entry.
    return engine ? 1 : 0;
}

bool CdefwordMgr::MakeBlock(std::vector<uint8_t>& out) const
{
    out.clear();
    CdataDocParamBlockWriter writer(out);
    writer.Int(-1);
    writer.Int(m_nSwitch);
    return writer.Fits();
}

bool CdefwordMgr::ReadBlock(const uint8_t* block, size_t size)
{
    CdataDocParamBlockReader reader(block, size);
    int32_t marker = 0;
    int32_t on = 0;
    if (!reader.Int(marker) || marker >= 0 || !reader.Int(on))
        return false;
    m_nSwitch = on != 0 ? 1 : 0;
    return true;
}
