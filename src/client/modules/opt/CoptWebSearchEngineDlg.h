#pragma once

#include <string>

class CoptWebData;

// The search-engine dialog's logic ("検索エンジン"): one engine to add or change, the proposed
// values, the URL tests in the browser and the checks of OK. The window shows and edits the four
// texts and the encoding.
class CoptWebSearchEngineDlg {
public:
    enum Field { kNone, kTitle, kSiteURL, kKeywordURL };
    static constexpr const char* kEncodings[4] = {"UTF-8", "SJIS", "EUC", "JIS"};
    static constexpr const char* kSiteTip = "入力したサイトのＵＲＬが正しいかブラウザを立ち上げて確認できます。";
    static constexpr const char* kKeywordTip =
        "入力したキーワード指定ＵＲＬとキーワードエンコードが正しいかブラウザを立ち上げて確認できます。";
    static constexpr const char* kNotWebAddressText =
        "ブラウザで開けるのは http:// または https:// で始まるアドレスだけです。\n\n%s";

    // data: the engines whose titles a new or renamed engine may not take.
    CoptWebSearchEngineDlg(const CoptWebData& data, bool add) : m_data(data), m_bNew(add) {}

    // The caption's text after "検索エンジン"; in add mode the proposed engine ("新規N" with the
    // smallest free N, both URLs "http://", UTF-8); in change mode the title is remembered.
    std::string OnInitDialog();
    // Open the trimmed site URL, or the trimmed keyword URL with "テスト" in the chosen encoding,
    // in the browser; only web addresses are opened, anything else is refused with a message.
    bool TestSiteURL();
    bool TestKeywordURL();
    // Trims the texts and checks them; a failure shows its message and answers the field to
    // focus; kNone: the engine may be taken.
    Field OnOK();
    bool IsNew() const { return m_bNew; }

    std::string m_strTitle;
    std::string m_strOldTitle;
    std::string m_strURL1;
    std::string m_strURL2;
    int m_nEncode = 0;

    // Blanks and ideographic spaces at both ends removed.
    static std::string Trim(const std::string& text);
    // The code page of an encoding index: SJIS 932, EUC 51932, JIS 50220, else 65001.
    static int CodePageOf(int encode);

private:
    static bool openWebAddress(const std::string& url);

    const CoptWebData& m_data;
    bool m_bNew;
};
