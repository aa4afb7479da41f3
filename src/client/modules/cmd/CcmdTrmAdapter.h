#pragma once

#include "modules/cmd/CcmdLinks.h"

class CtrmAccessManage;

// The run's memory over the application's translation-memory manager. The manager must outlive
// the adapter; it is asked only once its library is ready (the application hands out the adapter
// only then).
class CcmdTrmAdapter : public CcmdTrmLink {
public:
    explicit CcmdTrmAdapter(CtrmAccessManage& manager) : m_manager(manager) {}

    int TMSrch2(CengineAccessBase* engine, const char* source, char* translation, int size, int modes,
                int16_t* orgPhrases, int16_t* trnPhrases) override;
    int TMGetTranType() override;
    void TMStop() override;

private:
    CtrmAccessManage& m_manager;
};
