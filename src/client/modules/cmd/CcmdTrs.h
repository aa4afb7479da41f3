#pragma once

#include "modules/cmd/CcmdBase.h"

class CengineAccessParam;

// The translation menu's command: starts, stops and advances the run of its frame, sets
// translation locks, serves the run's internal events and hands the assign-, back- and
// confirmation-translation commands to their managers. Query answers whether the frame is busy.
class CcmdTrs : public CcmdBase {
public:
    using CcmdBase::CcmdBase;

    void Execute(int id, DcmdParam* param) override;
    int Query(int) override { return IsBusy(); }

    int IsBusy() const;
    void execTrsRun();
    void execTrsStop();
    // 36139: a list of files of the direction, each translated whole and saved (the dialog first,
    // unless a list of the direction runs: then the next file).
    void execTrsFileRun(int direction);
    void execTrsDone(int id);
    void InitTrsState();
    void DeleteTrsState();
    // mode 0 unlock, 1 translation lock, 2 user lock.
    void SetTranslationLock(int mode);
    // Lock, translate with the block, result code into the block, unlock.
    void RequestEngineOnce(CengineAccessParam* param);

    // The caret sentence's phrase analysis (38050) and the word-combination data (38051): asked of
    // the engine for its own sake; nothing is shown.
    void AnalyzePhrase();
    void ReadWordCombination();

private:
    bool overMultiTranMax() const;
};

// Makes CcmdTrs commands for the frame of the pair edit control that owns it (null: the active
// child frame at each access).
class CcmdTrsFactory : public CcmdFactory {
public:
    explicit CcmdTrsFactory(CcmdEditLink* edit = nullptr) : m_pEdit(edit) {}
    std::unique_ptr<CcmdBase> Create() override;

private:
    CcmdEditLink* m_pEdit;
};
