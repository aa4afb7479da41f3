#pragma once

// The find and phrase commands over a real pair editor: an edit control on a fake window (the
// editor rig) behind small edit, view and frame links, and an application link that records the
// keyword box, the file commands and the dialogs the commands open.

#include "modules/cmd/CcmdFindState.h"
#include "modules/cmd/DcmdParam.h"

#include "../edit/EditorFixture.h"
#include "CmdLinkStubs.h"

#include <string>
#include <utility>
#include <vector>

class FindEdit : public StubEditLink {
public:
    using StubEditLink::StubEditLink;
    void GetSelection(int32_t& first, int32_t& last, uint32_t& flags) override { first = last = 0, flags = 0; }
    void GetCaret(int32_t& sentence, int32_t& offset, uint16_t& side) override { sentence = 1, offset = 0, side = 0; }
    void SetCaret(int32_t, int32_t, uint16_t) override {}
    int32_t GetLastSentence() override { return 0; }
    void ClearMarks() override {}
    void ClearTempMark() override {}
    void SetTempMark(int32_t) override {}
    bool ScrollToSent(int32_t) override { return false; }
    bool IsOrgEnglish() const override { return true; }
};

class FindView : public CcmdViewLink {
public:
    explicit FindView(FindEdit& edit) : m_edit(edit) {}
    DtrsRunInfo& GetTrsRunRecord() override { return record; }
    CcmdEditLink* GetCurrentEdit() override { return printPreview ? nullptr : &m_edit; }
    const void* GetWindow() const override { return this; }
    void ShowFindDialog() override { calls.push_back("find dialog"); }
    void ShowJumpDialog() override { calls.push_back("jump dialog"); }
    void TakeFocus() override { calls.push_back("focus"); }
    void RunFileCommand(int id, DcmdParam& param) override
    {
        calls.push_back("file " + std::to_string(id) + " " + param.Pointer<const char>(6));
    }
    void RunPhraseCollectDialog(int direction) override { calls.push_back("phrases " + std::to_string(direction)); }

    DtrsRunInfo record;
    bool printPreview = false;
    std::vector<std::string> calls;

private:
    FindEdit& m_edit;
};

class FindFrame : public StubFrameLink {
public:
    FindFrame(CtaMiroEdit& edit, int direction) : StubFrameLink(direction), link(edit, *this), view(link) {}
    CcmdViewLink* GetActiveView() override { return &view; }
    CengineAccessBase* GetEngineAccess() override { return nullptr; }
    CdataDocParam* GetDocParam() override { return nullptr; }

    FindEdit link;
    FindView view;
};

class FindApp : public StubAppLink {
public:
    CdataAppParam* GetSettings() override { return settings; }
    std::string GetSearchKeyword() override { return keywordBox; }
    void AddSearchKeyword(const std::string& keyword) override { added.push_back(keyword); }

    CdataAppParam* settings = nullptr;
    std::string keywordBox;
    std::vector<std::string> added;
};

// An editor rig with its frame installed as the active one; the find states start empty.
struct FindRig {
    explicit FindRig(bool ej = true) : rig(ej), frame(rig.edit, ej ? 0 : 1)
    {
        app.active = &frame;
        for (int kind = 0; kind < CcmdFindState::kKinds; ++kind) {
            CcmdFindState::Of(kind).SetStrings({});
            CcmdFindState::Of(kind).SetMode(CcmdFindState::kDefaultMode);
        }
    }
    int Kind() const { return frame.GetTranKind(); }
    // The selected stretch: sentence, first and end offsets.
    std::vector<int32_t> Selection()
    {
        int32_t s1, o1, s2, o2;
        int16_t a, b;
        rig.edit.GetSelection(s1, o1, a, s2, o2, b);
        return {s1, o1, o2};
    }
    void Caret(int32_t sentence, int32_t offset) { rig.edit.SetCaretPos(sentence, offset, 0, int16_t{0}, int16_t{1}, int16_t{0}); }

    EditorRig rig;
    FindFrame frame;
    FindApp app;
};
