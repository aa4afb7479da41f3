#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "modules/data/CeditNColor.h"
#include "modules/data/DdataWinTypes.h"

// The records of the settings sections that the settings object keeps whole and the option pages
// copy to and from records of their own.

// The twenty colours of the pair editor, in record order.
enum EfontColor {
    eColorF1, eColorF2, eColorF3, eColorF4, eColorHTML, eColorNTRN, eColorMTCH, eColorPTRN, eColorAUTOPATTERN,
    eColorPARTIALPERFECT, eColorPARTIALPATTERN, eColorFUZY, eColorMTRN, eColorSTAY, eColorLARN, eColorAUTO,
    eColorEDBK1, eColorEDBK2, eColorSCHR, eColorDFWD, eColorCount
};

// Fonts and colours of the pair editor (section FONT, COLOR).
struct DfontSetting {
    int32_t nPointSizeEditor = 0;
    int32_t bCondenseLines = 0;
    LOGFONTA lfJapanese;
    LOGFONTA lfEuropean;
    int32_t nPointSizeTMList = 0;
    LOGFONTA lfTMList;
    std::array<COLORREF, eColorCount> colors{};

    bool operator==(const DfontSetting&) const = default;
};

// The five layout switches of the pair editor (section EDITOR); non-zero is on.
struct DeditorSetting {
    int32_t DispAttr = 1;
    int32_t DispNum = 1;
    int32_t ZeroFormat = 0;
    int32_t RuledLine = 0;
    int32_t DispBookmark = 0;

    bool operator==(const DeditorSetting&) const = default;
};

// The page layout of printed pair documents (section PRINT). Fields named m_nWork* and m_strWork*
// belong to printing, which fills them while it prints; they are copied and never stored.
struct DprintSetting {
    int32_t m_nWork0 = 0;
    int32_t TYPE = 2;  // 0 originals, 1 translations, 2 pairs
    std::array<int32_t, 10> m_nWork1{};
    int32_t MTOP = 10;
    int32_t MBOTTOM = 10;
    int32_t MLEFT = 10;
    int32_t MRIGHT = 10;
    RECT rcMarginPixels;  // left, top, right, bottom in printer pixels
    std::array<int32_t, 2> m_nWork2{};
    int32_t SENTNUM = 1;
    int32_t BORDER = 1;
    std::array<std::string, 2> m_strWork;
    std::string HSTR = "&T||&d &m";
    std::string FSTR = "||Page: &p/&P";
    LOGFONTA font = builtInFont();
    int32_t m_nWork3 = 0;
    int32_t HSP = 0;
    int32_t FSP = 0;
    int32_t nHeaderPixels = 0;
    int32_t nFooterPixels = 0;
    std::string HFDT1 = "yyyy/MM/dd";
    std::string HFDT2 = "ggyy'年'M'月'd'日'";
    std::string HFDT3 = "HH:mm";
    std::string HFDT4 = "tth'時'm'分'";

    // Copies every field.
    static void Copy(const DprintSetting& source, DprintSetting& destination) { destination = source; }
    // The extent of the page range chosen for the last print job (to page - from page), 0 when
    // every page was printed; kept among the working fields after the first and last sentence.
    int32_t& PageRangeExtent() { return m_nWork1[2]; }
    // The built-in print font: -16 pixels, weight 400, Shift-JIS, "ＭＳ ゴシック".
    static LOGFONTA builtInFont();

    bool operator==(const DprintSetting&) const = default;
};

// The look of the ruby translation (section TRANSRUBI).
struct DtransRubiSetting {
    int32_t MaxSentNum = 0;
    LOGFONTA lfOrgFont;
    int32_t OrgFontSize = 0;
    COLORREF OrgFontColor = 0;
    LOGFONTA lfRubiFont;
    int32_t RubiFontSize = 0;
    COLORREF RubiFontColor = 0;
    int32_t RubiPos = 0;  // 0 left, 1 centre, 2 right, 3 distributed

    bool operator==(const DtransRubiSetting&) const = default;
};

// Keyword encodings of a search engine.
enum EwebKeywordEncode : uint8_t { eEncodeUtf8, eEncodeShiftJis, eEncodeEucJp, eEncodeIso2022Jp };

// Web-search engines and histories (section WEBSRCH).
struct DwebSearchSetting {
    int32_t EngineIndex = 0;
    std::vector<std::string> engineNames;
    std::vector<std::string> engineSiteUrls;
    std::vector<std::string> engineKeywordUrls;
    std::vector<uint8_t> engineEncodes;
    std::vector<std::string> pageTitles;  // oldest first
    std::vector<std::string> pageUrls;
    std::vector<std::string> keywords;  // newest first, at most 20
    std::string PreKeyword;
    int32_t HistoryWebPage = 1;
    int32_t HistoryKeyword = 1;
    int32_t CharSize = 2;
    std::string StyleEJ = "標準";
    std::string StyleJE = "標準";
    int32_t FixedWindow = 1;
    int32_t SilentDialog = 1;

    bool operator==(const DwebSearchSetting&) const = default;
};

// How the main window starts and looks (section FRAME), with what is worked out from it.
struct DframeSetting {
    int32_t NewType = 3;
    int32_t ActiveType = 1;
    int32_t Splash = 0;
    std::string ToolBarFontName = "MS UI Gothic";
    int32_t ToolBarFontSize = 8;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 80;
    int32_t Height = 80;
    int32_t Restore = 0;
    int32_t Maximize = 1;
    int32_t ProgressBar = 1;
    int32_t TabFlat = 0;
    int32_t TabTop = 1;
    int32_t ArrangePattern = 0;
    int32_t ArrangeWidthSize = 270;
    int32_t ArrangeHeightSize = 230;
    LOGFONTA lfToolBarFont;
    RECT rcWorkArea;
    RECT rcDefaultNormal;

    bool operator==(const DframeSetting&) const = default;
};

// Files, libraries and engines (sections FILE, TRANSMEM, DICT, ENGINE, SHARED_FILES_ENV).
struct DfileSetting {
    int32_t BackupInterval = 10;
    int32_t ExtractDefword = 0;
    std::string XMLTagFilterTable;
    int32_t EightBitConv = 1;
    std::string DLLPATH = "./librecallbase.so";
    std::string DicBrowserDll = "liblexview.so";
    int32_t TimeOut = 60000;
    int32_t RetryTime = 500;
    int32_t MultiBootMax = -1;
    int32_t MultiTranMax = -1;
    int32_t DownloadOnBoot = 1;
    int32_t DLOnBootShowMsg = 1;
    int32_t WriteLog = 1;

    bool operator==(const DfileSetting&) const = default;
};

// Back-translation style and font (section VERIFYTRAN).
struct DverifyTranSetting {
    std::string StyleEJ;
    std::string StyleJE;
    int32_t AutoStyle = 1;
    LOGFONTA FontName;
    int32_t FontSize = 0;

    bool operator==(const DverifyTranSetting&) const = default;
};

// The font description string: height, width, escapement, orientation, weight, character set,
// output precision, clip precision, quality, pitch-and-family and the face name, separated by commas
// (italic, underline and strike-out are not part of it).
// ParseFontString: 1 when the text was not empty and replaced the font, 0 (font unchanged) for an
// empty text. Numbers that do not convert become 0; a missing face name keeps the font's own; a
// face name of more than 31 bytes becomes empty.
int ParseFontString(LOGFONTA& font, const std::string& text);
std::string FormatFontString(const LOGFONTA& font);
// Builds a Shift-JIS font of the face and point size at the screen's resolution and has the display
// make it. 1 when it could be made (font filled with the display's description), 0 otherwise
// (font untouched).
int MakeLogFont(LOGFONTA& font, const std::string& face, int pointSize);
// "red,green,blue" to a colour reference (the low byte of each number); black unless exactly three
// numbers are found.
COLORREF ParseColorString(const std::string& text);

// The placement text: flags, show command, minimized and maximized position, normal rectangle,
// ten decimal numbers separated by commas (the length member is not stored).
std::string FormatPlacementText(const WINDOWPLACEMENT& placement);
// Scans a placement text into the record; the members from the first that does not convert keep
// their values. Answers how many members were read.
int ScanPlacementText(const std::string& text, WINDOWPLACEMENT& placement);
