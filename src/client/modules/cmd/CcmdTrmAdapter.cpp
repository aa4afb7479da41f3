/*
 * Passes three translation-memory calls straight to the manager given at construction, with
 * arguments and results unchanged and no checks of its own.
 */
#include "modules/cmd/CcmdTrmAdapter.h"

#include "modules/trm/CtrmAccessManage.h"

int CcmdTrmAdapter::TMSrch2(CengineAccessBase* engine, const char* source, char* translation, int size, int modes,
                            int16_t* orgPhrases, int16_t* trnPhrases)
{
    return m_manager.TMSrch2(engine, source, translation, size, modes, orgPhrases, trnPhrases);
}

int CcmdTrmAdapter::TMGetTranType() { return m_manager.TMGetTranType(); }

void CcmdTrmAdapter::TMStop() { m_manager.TMStop(); }
