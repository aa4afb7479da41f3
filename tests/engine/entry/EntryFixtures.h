/*
 * Builds entry parts from the inside out: elements go into a translation, translations into a
 * pattern. An element owns its word through a unique_ptr, so the vectors are moved.
 */
#pragma once

#include "entry/JDEntry.h"

#include <memory>
#include <string>

// Small builders of entry parts for the tests.
inline JDTransElem WordElem(const std::string& text, int epos, int caseNo = 0)
{
    JDTransElem elem;
    elem.word = std::make_unique<JDEWord>();
    elem.word->text = text;
    elem.word->epos = epos;
    elem.caseNo = caseNo;
    return elem;
}

// The word pointer stays null, which sets a slot apart from a word.
inline JDTransElem SlotElem(int caseNo)
{
    JDTransElem elem;
    elem.caseNo = caseNo;
    return elem;
}

inline JDTrans MakeTrans(std::vector<JDTransElem> elems, int current = 0)
{
    JDTrans trans;
    trans.SetElems(std::move(elems));
    // Taken as given, without a check against the number of elements.
    trans.current = current;
    return trans;
}

inline JDPattern MakePattern(std::vector<JDTrans> translations)
{
    JDPattern pattern;
    pattern.SetTranslations(std::move(translations));
    return pattern;
}
