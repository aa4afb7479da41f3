#pragma once

#include <memory>

#include "modules/cmd/CcmdLinks.h"
#include "modules/cmd/DcmdParam.h"

// A command object: made by its factory for one Execute or Query and deleted right after, so it
// keeps nothing between calls. The accessors resolve "the frame": the frame given to the command,
// else the active child frame at the moment of each access; each answers null (or -1) without one.
class CcmdBase {
public:
    explicit CcmdBase(CcmdFrameLink* frame = nullptr, CcmdEditLink* ownEdit = nullptr)
        : m_pFrame(frame), m_pOwnEdit(ownEdit)
    {
    }
    virtual ~CcmdBase() = default;
    CcmdBase(const CcmdBase&) = delete;
    CcmdBase& operator=(const CcmdBase&) = delete;

    virtual void Execute(int id, DcmdParam* param) = 0;
    // The base answers 1.
    virtual int Query(int id);

    CcmdFrameLink* GetFrame() const;
    CcmdViewLink* GetView() const;
    // Null while the active view is a print preview; without a frame and view, the edit control
    // the command was made for (an edit control working on its own).
    CcmdEditLink* GetEdit() const;
    CengineAccessBase* GetEngineAccess() const;
    CmsgApi* GetMsgApi() const;
    // The run record of the frame's active view; null without a frame or view.
    DtrsRunInfo* GetTrsRunRecord() const;
    // 0 EJ, 1 JE, -1 without a frame.
    int GetTranKind() const;
    CcmdTrsState* GetTrsState() const;
    void SetTrsState(std::unique_ptr<CcmdTrsState> state) const;

    // Engine failures are shown to the user only while this is non-zero.
    int m_bShowEngineError = 1;

private:
    CcmdFrameLink* m_pFrame;
    CcmdEditLink* m_pOwnEdit;
};

// A command factory: Execute and Query each make one command, call it once and delete it.
// A parameter block shorter than the words its command reads is refused before anything runs.
class CcmdFactory {
public:
    virtual ~CcmdFactory() = default;
    void Execute(int id, DcmdParam* param);
    int Query(int id);
    virtual std::unique_ptr<CcmdBase> Create() = 0;
};

// The factories of the command layer, in the order of the table of served ids.
enum class EcmdFactory { Edit, Find, Trs, Attr, Trm, Tdic, Tool, File };

// The factory that serves a command id, by the one table of all eight; false for an id none serves.
bool CcmdFactoryOf(int id, EcmdFactory& factory);
// How many words of a parameter block the command reads (0: it reads none).
size_t CcmdParamWordsNeeded(int id);
