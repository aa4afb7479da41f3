#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "modules/cmd/CcmdBase.h"
#include "modules/cmd/CcmdTrmLinks.h"
#include "modules/cmd/CtrmCollectEntryModel.h"
#include "modules/cmd/DtrmCollectInfo.h"

// The commands of the menu "翻訳メモリ(&M)" of a document window: the current pair to the memory
// pane (36033), the pane's pair into the current sentence (36091), the current pair registered
// (36130) and a batch registration of chosen sentences (36172), into a shared memory too.
// GUI thread only.
class CcmdTrm : public CcmdBase {
public:
    // The command ids.
    enum : int { kSelectToPane = 36033, kConfirmPair = 36091, kRegisterCurrent = 36130, kRegisterBatch = 36172 };
    // The source unit named in the shared-file error log.
    static constexpr const char* kLogUnit = "cmdtrm";

    // doc: the document the commands work on (null: they do nothing).
    CcmdTrm(CcmdTrmDoc* doc, CcmdFrameLink* frame = nullptr) : CcmdBase(frame), m_pDoc(doc) {}
    // The same over a document view the command owns.
    CcmdTrm(std::unique_ptr<CcmdTrmDoc> doc, CcmdFrameLink* frame)
        : CcmdBase(frame), m_pDoc(doc.get()), m_ownedDoc(std::move(doc))
    {
    }

    void Execute(int id, DcmdParam* param) override;

    // showPane: make the pane visible first (36033 does, 36130 does not).
    void SelectCurrentToPane(bool showPane);
    void ConfirmPanePair();
    void RegisterCurrent();
    void RegisterBatch();

    // Fills the candidate counts of m_info, zeroed first.
    void CountCandidates();
    // Registers the chosen sentences; false when it failed before the first sentence (a message
    // was shown and the shared-file error log written), true once the loop ran.
    bool RegisterRange(const DtrmCollectChoice& choice);

    const DtrmCollectInfo& GetCollectInfo() const { return m_info; }
    // The report of a finished run, CRLF line ends.
    static std::string FormatReport(const DtrmCollectInfo& info);

private:
    bool getMemory();
    CmsgApi& msg();
    void log(int location, int code, const std::string& path);

    CcmdTrmDoc* m_pDoc;
    std::unique_ptr<CcmdTrmDoc> m_ownedDoc;
    CcmdTrmMemory* m_pTrm = nullptr;
    DtrmCollectInfo m_info;
};

class CcmdTrmFactory : public CcmdFactory {
public:
    explicit CcmdTrmFactory(CcmdEditLink* edit) : m_pEdit(edit) {}
    std::unique_ptr<CcmdBase> Create() override;

private:
    CcmdEditLink* m_pEdit;
};
