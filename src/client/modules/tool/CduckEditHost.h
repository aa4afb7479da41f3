#pragma once

#include <cstdint>
#include <functional>

#include "modules/grammar/DuckGc.h"

class CcmdEditLink;

// The English check of a pair editor ("英文チェック(&S)", 36096): hands the English side of each
// sentence from the caret's to the last to the checker, and carries out the checker's select
// (36103) and replace (36104) commands on the sentence being checked. It is the small host the tool
// command will hold; one lives for one check, on the GUI thread.
class CduckEditHost : public DuckHost {
public:
    static constexpr unsigned kSelectCommand = 36103;
    static constexpr unsigned kReplaceCommand = 36104;

    // quitPending answers whether the program is closing (the check then ends without a word).
    CduckEditHost(CcmdEditLink& edit, std::function<bool()> quitPending);

    // Runs the check and shows how it ended.
    void Run();

    void OnDuckCommand(unsigned id) override;
    void ScrollCaret() override;
    void SetSel(int start, int end) override;

private:
    void select();
    void replace();

    CcmdEditLink& m_edit;
    std::function<bool()> m_quitPending;
    std::uint16_t m_side = 0;
    std::uint16_t m_numbering = 1;
    std::int32_t m_sentence = 0;
};
