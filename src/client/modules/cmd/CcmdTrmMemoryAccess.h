/*
 * Declares an adapter through which the memory commands reach the translation-memory manager, with
 * no state of its own beyond the reference to it.
 */
#pragma once

#include "modules/cmd/CcmdTrmLinks.h"

// A forward declaration is enough here because the class holds just a reference.
class CtrmAccessManage;

// The memory commands' memory over the application's translation-memory manager, which must
// outlive it.
class CcmdTrmMemoryAccess : public CcmdTrmMemory {
public:
    explicit CcmdTrmMemoryAccess(CtrmAccessManage& manager) : m_manager(manager) {}

    void TMSetSentencePair(const std::string& source, const std::string& translation, int untranslated) override;
    // On false, source may already hold new text while translation is unchanged.
    bool TMGetPanePair(std::string& source, std::string& translation) override;
    void TMAddSentencePair() override;
    int TMAddSentencePairDirect(const std::string& source, const std::string& translation, int untranslated) override;
    std::string TMGetWritableUserDBPath() override;
    int TMCloseRegDB() override;
    int TMReopenRegDB() override;
    void TMSetDocName(const std::string& path) override;
    bool LockRegDB(const std::string& netPath) override;
    void UnlockRegDB() override;

private:
    CtrmAccessManage& m_manager;
};
