/*
 * Splits a translation's elements into the leading text, the trailing word text and the code lists
 * of a work record. One pass walks the elements in order, and the first element without a word
 * switches later words from the first text to the second for good.
 */
#include "generate/FillPhraseWorkSeam.h"

#include "analysis/GenPhraseWork.h"
#include "codes/GenInfo.h"
#include "generate/ClauseComplements.h"
#include "entry/JDEntry.h"
#include "text/SJISText.h"

namespace {

void AppendWord(std::string& to, const std::string& word)
{
    if (word.empty())
        return;
    if (!to.empty())
        to += ' ';
    to += word;
}

}  // namespace

void FillPhraseWorkSeam(GenPhraseWork& work, const JDTrans* trans, bool commaFirst, PhraseNode*, std::int32_t)
{
    work.text.clear();
    work.wordText.clear();
    work.codes.clear();
    work.connectors.clear();
    work.marks.clear();
    if (trans == nullptr)
        return;
    bool beforeWord = true;
    for (const JDTransElem& element : trans->elems) {
        if (ElementWord(element) == nullptr) {
            beforeWord = false;
            work.codes.insert(work.codes.end(), element.ginfo.begin(), element.ginfo.end());
            for (std::int32_t c : element.ginfo) {
                if (!GenInfo::IsClauseConnector(c))
                    continue;
                if (c != 0)
                    work.connectors.push_back(c);
                const std::string word = GenInfo::GetConjunctionWord(c);
                // The comma joins without a blank, so "and" becomes "and,"; in JC mode three of
                // the codes replace the text gathered so far instead of adding to it.
                if (c == 1 && commaFirst)
                    work.text += ",";
                else if (IsJCMode() && (c == 0x45 || c == 0x70 || c == 0x71))
                    work.text = word;
                else
                    AppendWord(work.text, word);
                // The 3-set is tested first, so a code in both sets gives 19 alone.
                if (GenInfo::IsIn3Set(c))
                    work.marks.push_back(19);
                else if (GenInfo::IsIn20Set(c))
                    work.marks.push_back(20);
                // These codes become marks themselves, in addition to a 19 or 20 from above.
                if (c == 6 || c == 0x40 || c == 0x32 || c == 7 || c == 0x38)
                    work.marks.push_back(c);
            }
            continue;
        }
        // The connector's own codes (coord, comma) count with the clause codes.
        for (std::int32_t c : element.ginfo)
            if (c == 57 || c == 59)
                work.codes.push_back(c);
        if (!beforeWord) {
            AppendWord(work.wordText, element.word->text);
            // A copy, replaced by each later word, so the last one stays.
            work.lastWordElem = std::make_unique<JDTransElem>(element);
        } else {
            AppendWord(work.text, element.word->text);
        }
    }
}
