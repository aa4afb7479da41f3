/*
 * Turns a phrase's case particle into the English words around its noun. The particle entry's
 * chosen translation is split at its wordless element, and only when that yields no text does the
 * fixed table supply a preposition, looked up by the case code settled beforehand.
 */
#include "generate/AnalysisSeams.h"

#include "analysis/PhraseNode.h"
#include "entry/JDEntry.h"

#include <array>
#include <utility>

namespace {

// The usual English preposition of a case particle's code.
constexpr std::array<std::pair<std::int32_t, const char*>, 35> kPrepositions = {{
    {265, "of"},        {259, "to"},        {260, "in"},      {261, "to"},        {262, "with"},     {263, "from"},
    {264, "than"},      {266, "as"},      {268, "by"},        {269, "by"},       {270, "by"},
    {271, "in"},        {272, "about"},   {273, "about"},     {274, "for"},      {275, "until"},
    {276, "for"},       {277, "for"},     {279, "on"},        {281, "into"},     {283, "for"},
    {284, "for"},       {285, "instead of"}, {290, "like"},   {291, "between"},  {304, "on"},
    {305, "in"},        {2305, "for"},    {2306, "about"},    {2307, "by"},      {2308, "with"},
    {2309, "like"},     {2312, "in"},     {2315, "to"},       {298, "toward"},
}};

// The words of trans around its noun slot.
void ReadTrans(const JDTrans& trans, CaseParticleWords& words)
{
    // Elements "from", a wordless one and "on" give before "from" and after "on".
    bool slotSeen = false;
    for (const JDTransElem& elem : trans.elems) {
        if (elem.word == nullptr) {
            slotSeen = true;
            continue;
        }
        std::string& text = slotSeen ? words.after : words.before;
        // An element with empty text adds nothing, not even a space, but is still recorded below;
        // the last element on each side wins.
        if (!elem.word->text.empty())
            text += (text.empty() ? "" : " ") + elem.word->text;
        (slotSeen ? words.afterElement : words.beforeElement) = &elem;
    }
}

}  // namespace

CaseParticleWords ParticleWordsOf(const PhraseNode& phrase)
{
    CaseParticleWords words;
    words.caseCode = phrase.caseCode != 0 ? phrase.caseCode : phrase.secondCaseCode;
    if (phrase.caseEntry != nullptr) {
        const JDTrans* trans = phrase.caseEntry->GetTransAt(phrase.casePos);
        if (trans != nullptr) {
            ReadTrans(*trans, words);
            words.trans = trans;
        }
    }
    // When both texts are empty, trans stays set although the preposition then comes from the
    // table.
    if (!words.before.empty() || !words.after.empty())
        return words;
    // The table is unsorted, so it is scanned whole; a code it lacks leaves both texts empty.
    for (const auto& [code, text] : kPrepositions)
        if (code == words.caseCode)
            words.before = text;
    return words;
}
