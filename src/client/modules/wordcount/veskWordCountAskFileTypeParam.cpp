/*
 * Maps between code pages and encoding list positions, falling back to the first entry in both
 * directions.
 */
#include "modules/wordcount/veskWordCountAskFileTypeParam.h"

#include "modules/data/CdataMLang.h"

namespace vesk {

int WordCountEncodingIndexOf(int codePage)
{
    const int index = CdataMLang::GetCodePageIndex(codePage);
    return index < 0 ? 0 : index;
}

int WordCountCodePageAt(int index)
{
    const int codePage = CdataMLang::GetCodePageAt(index);
    // A table answer of 0 counts as no entry.
    return codePage != 0 ? codePage : CdataMLang::GetCodePageAt(0);
}

}  // namespace vesk
