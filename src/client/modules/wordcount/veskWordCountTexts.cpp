/*
 * Maps text ids to the word count's built-in messages, with an empty string for unknown ids.
 */
#include "modules/wordcount/veskWordCountTexts.h"

namespace vesk {

std::wstring LoadWordCountString(int id)
{
    switch (id) {
    case kTextNoImporter:
        return L"このファイルの種類には対応していません。";
    case kTextNoCatalog:
        return L"HTML のカタログを準備できません。";
    default:
        return {};
    }
}

}  // namespace vesk
