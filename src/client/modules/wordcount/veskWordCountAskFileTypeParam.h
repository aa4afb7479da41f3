#pragma once

#include <string>

namespace vesk {

// The question for the encoding and the position of the English of files: the caller's message and
// the initial answers in, the answers out on OK.
struct WordCountAskFileTypeParam {
    std::wstring Message;
    int CodePage = 0;
    // 0 original side, 1 translation side.
    int TranslationType = 0;
};

// The entry of the encoding list that a code page selects: its table entry, the first for a code
// page outside the table.
int WordCountEncodingIndexOf(int codePage);
// The code page of the selected entry; the first table code page for a selection outside the list.
int WordCountCodePageAt(int index);

}  // namespace vesk
