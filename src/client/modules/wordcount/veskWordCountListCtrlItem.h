#pragma once

#include "modules/wordcount/veskSmartHeapPtrT.h"
#include "modules/wordcount/veskWordCounters.h"

namespace vesk {

// One row of the word count list: its counter and the texts of its columns. Each getter reads the
// counter's current value into its own buffer and answers that buffer (UTF-8, valid until the same
// getter runs again), or null for no text.
class WordCountListCtrlItem {
public:
    // Throws "入力された引数は NULL です。" for a null counter.
    explicit WordCountListCtrlItem(WordCounterPtr counter);

    const WordCounterPtr& GetCounter() const { return m_counter; }
    const char* GetPathText();
    // The file name without its folder.
    const char* GetFileNameText();
    // The display name of the code page.
    const char* GetEncodingText();
    // "訳文側" or "原文側".
    const char* GetPositionText();
    // "%d ワード" while the count is not 0, else the result message.
    const char* GetResultText();
    // The folder of the file.
    const char* GetFolderText();

private:
    WordCounterPtr m_counter;
    SmartHeapPtrT<char> m_path, m_fileName, m_encoding, m_position, m_result, m_folder;
};

}  // namespace vesk
