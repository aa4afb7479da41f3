#pragma once

#include <functional>
#include <string>

class CoptDictData;
class CoptDictParam;

// What OK decides in the dictionary rename dialog, without the window: the name is trimmed, must not
// be empty, with the duplicate check must differ (without regard to case) from the name of every
// other entry of the dictionary part, and with a notify function must be taken by it (it answers 0
// when it renamed the dictionary). The window shows the refusal's message and stays open.
class CoptDictRename {
public:
    enum class Result { Accepted, Empty, Duplicate, Refused };

    static constexpr const char* kCaption = "辞書名称の変更";
    static constexpr const char* kEmptyText = "辞書名を入力してください。";
    static constexpr const char* kDuplicateText = "すでに同じ名称の辞書があります。別の名称を入力してください。";

    // The options model's rename request (entry, new name); 0 accepts, non-zero keeps the dialog open.
    using Notify = std::function<int(CoptDictParam* entry, const std::string& name)>;

    void SetDictName(const std::string& name) { m_strName = name; }
    void SetDictParam(CoptDictParam* entry) { m_pEntry = entry; }
    void SetNotify(Notify notify) { m_notify = std::move(notify); }
    void SetDictData(const CoptDictData* data) { m_pData = data; }
    void SetCheckDuplicate(bool check) { m_bCheckDuplicate = check; }

    // Decides on the edit's text; trimmed receives the text to put back into the edit. The name
    // becomes GetDictName only when the answer is Accepted.
    Result Check(const std::string& text, std::string& trimmed);
    const std::string& GetDictName() const { return m_strName; }
    // The message a refusal shows; null for Accepted and Refused (the model speaks for itself).
    static const char* MessageOf(Result result);

private:
    std::string m_strName;
    CoptDictParam* m_pEntry = nullptr;
    Notify m_notify;
    const CoptDictData* m_pData = nullptr;
    bool m_bCheckDuplicate = false;
};
