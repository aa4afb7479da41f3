#include "CtaMiroWebActions.h"

#include "codepage/CodePage.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataWorkFile.h"
#include "modules/data/UrlText.h"

#include <algorithm>

namespace CtaMiroWebActions {

std::string ToDocumentText(const std::string& utf8)
{
    std::string out;
    codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, utf8, out);
    return out;
}

// Counts bytes after the conversion, not characters: 50 kanji of two bytes each make 100 and fit,
// 51 make 102 and do not.
bool WordFits(const std::string& utf8) { return ToDocumentText(utf8).size() <= kMaxWordBytes; }

int DirectionOf(const std::string& utf8)
{
    const std::string text = ToDocumentText(utf8);
    const size_t size = std::min<size_t>(text.size(), 4096);
    return CdataWorkFile::IsJapaneseText(text.data(), size) ? 1 : 0;
}

std::string LimitMessage(int direction)
{
    const std::string kind = direction == 1 ? "JE" : "EJ";
    return kind + "翻訳を実行するウィンドウをこれ以上開くことができません。\n作業中の" + kind +
           "ウィンドウを閉じて、再度翻訳を実行して下さい。";
}

bool AtWindowLimit(CdataAppParam& settings, int openWindows)
{
    const int32_t limit = settings.GetFileSetting().MultiBootMax;
    // A negative limit means no limit. With 3, two open windows still allow another and three do
    // not; 0 refuses even the first.
    return limit >= 0 && openWindows >= limit;
}

std::string SearchUrl(const std::string& prefix, const std::string& keyword, int codePage)
{
    // The keyword box and pages hand UTF-8; the encoder reads the program's text (Shift-JIS).
    return prefix + EncodeUrlKeyword(ToDocumentText(keyword), codePage);
}

bool AddKeyword(CdataAppParam& settings, std::string& keyword) { return settings.AddFindString(keyword) != 0; }

}  // namespace CtaMiroWebActions
