#pragma once

#include "modules/bookmark/CbookmarkChoiceModel.h"

#include <cstdint>
#include <vector>

class CbookmarkMgr;

// What the dialog that bookmarks the sentences of extracted terms does, without its window. The
// results are the extraction's terms, each with the sentence numbers of its occurrences (0 or
// below: no sentence).
class CbookmarkExtractModel : public CbookmarkChoiceModel
{
public:
    using Results = std::vector<std::vector<int32_t>>;

    explicit CbookmarkExtractModel(const Results& results) : m_results(results) {}

    bool CanOk() const { return ChoiceComplete(); }
    // OK: applies the category and marks every occurrence's sentence; no bookmark limit applies.
    // False, with a message shown, when the dialog stays open.
    bool OnOk(IbookmarkDocument* doc, CbookmarkMgr* mgr);

private:
    const Results& m_results;
};
