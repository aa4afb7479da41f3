#pragma once

#include "modules/cmd/CcmdBase.h"

#include <cstdint>

class CeditNEditBase;

// The search commands of a pair-document window: find (36004), find next and previous (36005,
// 36006), replace (36007), the unknown-word search (36053), the jump to a sentence (36129, 36155)
// and the web search (36211). They work on the active view of the frame and its current pair
// edit control; without a frame, a view or an edit control they do nothing. Other ids do nothing.
class CcmdFind : public CcmdBase {
public:
    using CcmdBase::CcmdBase;
    void Execute(int id, DcmdParam* param) override;

    // The search of 36005 (forward) and 36006 (backward): the edit control's find list becomes the
    // kind's search strings and it searches with the kind's mode in that direction, reporting on.
    // Answers the edit control's answer (-1: no strings or no match).
    static int16_t FindNextIn(CeditNEditBase& edit, int kind, bool forward);

private:
    void execFindText();
    void execFindNext(bool forward);
    void execFindReplace();
    void execFindUnknownWord();
    void execFindJump();
    void execFindGoToTarget();
    void execFindWebSearch();
    CeditNEditBase* pairEditor() const;
};

// Makes a CcmdFind for each call: for the frame given, else the edit control's frame, else the
// active child frame.
class CcmdFindFactory : public CcmdFactory {
public:
    explicit CcmdFindFactory(CcmdEditLink* edit = nullptr, CcmdFrameLink* frame = nullptr) : m_pEdit(edit), m_pFrame(frame) {}
    std::unique_ptr<CcmdBase> Create() override;

private:
    CcmdEditLink* m_pEdit;
    CcmdFrameLink* m_pFrame;
};
