#pragma once

#include "modules/edit/IeditNEditor.h"

class CdataNBase;

// The pair display's edits made by the pair document itself: each one an undo step of the
// document, addressed by sentence number and visible offset; a refusal answers non-zero.
class CeditNPairEdits : public IeditNPairEdits
{
public:
    explicit CeditNPairEdits(CdataNBase& doc) : m_doc(doc) {}

    int16_t InsertChar(int32_t sent, int16_t side, int32_t offset, uint8_t first, uint8_t second) override;
    int16_t DeleteChars(int32_t sent, int16_t side, int32_t offset, int32_t count) override;
    int16_t DeleteRange(const DeditNSelection& range, int16_t flag) override;
    int16_t SplitSent(int32_t sent, int16_t side, int32_t offset) override;
    int16_t JoinSent(int32_t sent) override;
    bool IsPartBoundary(int32_t sent) override;
    int16_t JoinAligned(int16_t side, int32_t first, int32_t second) override;
    int16_t SetLockState(int32_t sent, uint16_t state) override;
    int16_t OneSideLineBreak(int32_t sent, int16_t side, int32_t offset) override;
    int16_t OneSideJoin(int32_t sent, int16_t side, int16_t direction) override;
    void JoinWithPreviousStep() override;

private:
    CdataNBase& m_doc;
};
