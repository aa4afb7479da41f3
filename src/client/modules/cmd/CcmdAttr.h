#pragma once

#include "modules/cmd/CcmdBase.h"

#include <cstdint>

// The phrase commands of a pair-document window: set a phrase of a kind on the selection
// (36062-36070), change the kind of the phrase under the caret (36072-36080), remove it (36081),
// and the batch phrase dialog (36199). The kind codes depend on the frame's direction. Without an
// edit control (a print preview) they do nothing; other ids do nothing.
class CcmdAttr : public CcmdBase {
public:
    using CcmdBase::CcmdBase;
    void Execute(int id, DcmdParam* param) override;

    // The kind code a set or change command passes in a direction (0 EJ, 1 JE); -1 for an id that
    // passes none.
    static int KindOf(int id, int direction);
};

// Makes a CcmdAttr for each call, for the edit control's frame (else the active child frame).
class CcmdAttrFactory : public CcmdFactory {
public:
    explicit CcmdAttrFactory(CcmdEditLink* edit = nullptr) : m_pEdit(edit) {}
    std::unique_ptr<CcmdBase> Create() override;

private:
    CcmdEditLink* m_pEdit;
};
