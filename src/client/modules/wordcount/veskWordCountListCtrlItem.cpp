/*
 * Turns one counter's values into the UTF-8 texts of its list row. The values are read anew on
 * each call, so an item shows the counter's present state and not that of its creation. Each text
 * has its own buffer, so fetching one column leaves the others' pointers valid.
 */
#include "modules/wordcount/veskWordCountListCtrlItem.h"

#include "modules/data/CdataMLang.h"
#include "modules/wordcount/veskText.h"

#include <filesystem>

namespace vesk {

namespace {

#define THROW_WARNING(text) throw Exception((text), __FILE__, __LINE__, ExceptionType::Warning)

// Makes an empty text look like a missing one, so callers have one case to test.
const char* orNull(const char* text) { return text && *text ? text : nullptr; }

}  // namespace

WordCountListCtrlItem::WordCountListCtrlItem(WordCounterPtr counter) : m_counter(std::move(counter))
{
    if (!m_counter)
        THROW_WARNING(L"入力された引数は NULL です。");
}

const char* WordCountListCtrlItem::GetPathText()
{
    return orNull(m_path.Assign(ToUtf8(m_counter->GetFileName())));
}

const char* WordCountListCtrlItem::GetFileNameText()
{
    return m_fileName.Assign(std::filesystem::path(ToUtf8(m_counter->GetFileName())).filename().string());
}

const char* WordCountListCtrlItem::GetEncodingText()
{
    return m_encoding.Assign(CdataMLang::GetCodePageDisplayName(m_counter->GetCodePage()));
}

const char* WordCountListCtrlItem::GetPositionText()
{
    return m_position.Assign(m_counter->GetTranslationType() == 1 ? "訳文側" : "原文側");
}

const char* WordCountListCtrlItem::GetResultText()
{
    const int count = m_counter->GetWordCount();
    // A count wins over the message: 120 gives "120 ワード". With 0 the message is shown, which is
    // how a failed file explains itself.
    if (count != 0)
        return m_result.Assign(std::to_string(count) + " ワード");
    return orNull(m_result.Assign(ToUtf8(m_counter->GetResultMessage())));
}

const char* WordCountListCtrlItem::GetFolderText()
{
    return m_folder.Assign(std::filesystem::path(ToUtf8(m_counter->GetFileName())).parent_path().string());
}

}  // namespace vesk
