#pragma once

#include "modules/bookmark/CbookmarkChoiceModel.h"

#include <cstdint>
#include <string>

class CbookmarkMgr;

// What the dialog that adds bookmarks to a range does, without its window: the first and last
// sentence fields, the category choice, enabling and OK.
class CbookmarkAddModel : public CbookmarkChoiceModel
{
public:
    // maximum -1: no upper bound (the pane passes the document's sentence count).
    CbookmarkAddModel(int32_t first = 1, int32_t last = 1, int32_t maximum = -1);

    // A field's text as typed: empty leaves the value and disables OK; anything else is read as a
    // number when it is made of digits only, a non-number or a number of 0 or less becomes 1, one
    // above the maximum the maximum, and a first sentence past the last raises the last. The texts
    // the fields show afterwards are FirstText and LastText.
    void SetFirstText(const std::string& text);
    void SetLastText(const std::string& text);
    std::string FirstText() const;
    std::string LastText() const;
    int32_t GetFirst() const { return m_first; }
    int32_t GetLast() const { return m_last; }
    int32_t GetMaximum() const { return m_maximum; }

    bool CanOk() const;
    // OK: the category is applied, then the bookmark limit is checked for the range. False, with a
    // message shown, when the dialog stays open.
    bool OnOk(IbookmarkDocument& doc, CbookmarkMgr& mgr);

    // A field's text as a sentence number: digits only, else 1; at least 1, at most maximum (>0).
    static int32_t ReadNumber(const std::string& text, int32_t maximum);

private:
    int32_t m_first, m_last, m_maximum;
    bool m_firstEmpty = false, m_lastEmpty = false;
};
