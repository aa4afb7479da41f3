/*
 * Holds one search engine's texts and encoding index while they are edited, and decides whether
 * they may be taken. OnInitDialog comes first: it fills in the proposed values, or remembers the
 * title that OnOK later compares with. Both tests build an address from the current members and
 * send it through the same check before the browser hook gets it. The engine list is only read
 * here, to look for titles already in use.
 */
#include "modules/opt/CoptWebSearchEngineDlg.h"

#include "modules/data/UrlText.h"
#include "modules/opt/CoptPageHooks.h"
#include "modules/opt/CoptUtil.h"
#include "modules/opt/CoptWebData.h"
#include "notifex/CmsgApi.h"
#include "notifex/CmsgFormat.h"

namespace {

bool startsWithFolded(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

}  // namespace

std::string CoptWebSearchEngineDlg::OnInitDialog()
{
    if (!m_bNew) {
        m_strOldTitle = m_strTitle;
        return "変更";
    }
    // With 新規1 and 新規2 taken, the loop stops at n = 3.
    for (int n = 1;; ++n) {
        m_strTitle = CmsgFormatWith("新規%d", n);
        if (!m_data.HasString(0, m_strTitle))
            break;
    }
    m_strURL1 = "http://";
    m_strURL2 = "http://";
    m_nEncode = 0;
    return "追加";
}

std::string CoptWebSearchEngineDlg::Trim(const std::string& text)
{
    // U+3000 takes three bytes in UTF-8, so it is compared and skipped as a unit.
    static const std::string kIdeographicSpace = "\xE3\x80\x80";
    size_t begin = 0;
    size_t end = text.size();
    for (;;) {
        if (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
            ++begin;
        else if (text.compare(begin, 3, kIdeographicSpace) == 0 && begin + 3 <= end)
            begin += 3;
        else
            break;
    }
    // Stops at begin, so a text of blanks alone gives an empty string and never a negative length.
    for (;;) {
        if (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
            --end;
        else if (end >= begin + 3 && text.compare(end - 3, 3, kIdeographicSpace) == 0)
            end -= 3;
        else
            break;
    }
    return text.substr(begin, end - begin);
}

int CoptWebSearchEngineDlg::CodePageOf(int encode)
{
    switch (encode) {
    case 1: return 932;
    case 2: return 51932;
    case 3: return 50220;
    default: return 65001;
    }
}

bool CoptWebSearchEngineDlg::openWebAddress(const std::string& url)
{
    // The engines may come from an imported settings file: only an address that a browser shows
    // is handed on, whole, as one argument.
    const bool web = (startsWithFolded(url, "http://") && url.size() > 7)
        || (startsWithFolded(url, "https://") && url.size() > 8);
    bool control = false;
    // As signed chars, UTF-8 bytes from 0x80 up would be negative and count as control characters.
    for (unsigned char c : url)
        control = control || c < 0x20 || c == 0x7F;
    if (!web || control) {
        CoptUtil::ShowMessage({}, CmsgFormatWith(kNotWebAddressText, url), CmsgType::kBox | CmsgType::kError);
        return false;
    }
    const auto& open = CoptPageHooks::Get().openWebAddress;
    // Without an installed hook nothing opens and the answer is false.
    return open && open(url);
}

bool CoptWebSearchEngineDlg::TestSiteURL()
{
    return openWebAddress(Trim(m_strURL1));
}

bool CoptWebSearchEngineDlg::TestKeywordURL()
{
    // The keyword coder reads the word in Shift-JIS: "テスト".
    static const std::string kTestWord = "\x83\x65\x83\x58\x83\x67";
    const std::string base = Trim(m_strURL2);
    // An empty base stays empty and is refused, instead of the encoded word being tested alone.
    return openWebAddress(base.empty() ? base : base + EncodeUrlKeyword(kTestWord, CodePageOf(m_nEncode)));
}

CoptWebSearchEngineDlg::Field CoptWebSearchEngineDlg::OnOK()
{
    // Unlike Trim, this also strips line breaks but keeps ideographic spaces.
    auto whiteTrim = [](const std::string& text) {
        const size_t begin = text.find_first_not_of(" \t\r\n");
        if (begin == std::string::npos)
            return std::string();
        return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
    };
    m_strTitle = whiteTrim(m_strTitle);
    m_strURL1 = whiteTrim(m_strURL1);
    m_strURL2 = whiteTrim(m_strURL2);
    auto refuse = [](const char* text, Field field) {
        CoptUtil::ShowMessage({}, text, CmsgType::kBox);
        return field;
    };
    if (m_strTitle.empty())
        return refuse("タイトルを入力してください。", kTitle);
    // An engine being changed is itself in the list, so its unchanged title has to pass.
    const bool taken = m_data.HasString(0, m_strTitle);
    if (m_bNew ? taken : (m_strTitle != m_strOldTitle && taken))
        return refuse("同じタイトルがあるので、変更してください。", kTitle);
    if (m_strURL1.empty())
        return refuse("サイト(URL)を入力してください。", kSiteURL);
    if (m_strURL2.empty())
        return refuse("キーワード指定(URL)を入力してください。", kKeywordURL);
    // An index without an encoding, such as -1 for no selection, falls back to UTF-8.
    if (m_nEncode < 0 || m_nEncode > 3)
        m_nEncode = 0;
    return kNone;
}
