#pragma once

#include <array>

// Program-wide constant texts. Tables by edition hold ten entries, two per edition in the order Vo,
// Ruk, Tesk, Dravon, Mirel (the settings' edition index), EJ first: [edition * 2 + direction].
// The pair-document extensions and filters and the user-dictionary extensions live with the file
// types (CdataFileType).
namespace CappConst {

constexpr const char* kNoStyleName = "<スタイルなし>";
constexpr const char* kDefaultStyleFile = "#default#";
constexpr const char* kSettingsFileExtension = ".ini";
constexpr std::array<const char*, 2> kDirectionFolders = {"ej/", "je/"};

constexpr std::array<const char*, 10> kLearningDictFolders = {"ej/学習", "je/学習", "ej/learn", "je/learn",
    "ej/特許学習", "je/特許学習", "ej/学習", "je/学習", "ej/学習", "je/学習"};
constexpr std::array<const char*, 10> kDictListFiles = {"ej/dic/DicLstEJ.ini", "je/dic/DicLstJE.ini",
    "ej/dic/DicLstEJ.ini", "je/dic/DicLstJE.ini", "ej/dic/DicLstEJ.ini", "je/dic/DicLstJE.ini",
    "ej/dic/DicLstEJ.ini", "je/dic/DicLstJE.ini", "ej/dic/DicLstEJ.ini", "je/dic/DicLstJE.ini"};
constexpr std::array<const char*, 10> kUserDictFolders = {"ej/user", "je/user", "ej/rukuser", "je/rukuser",
    "ej/teskuser", "je/teskuser", "ej/user", "je/user", "ej/user", "je/user"};

constexpr std::array<const char*, 6> kEjPartOfSpeechTags = {"AUX", "CONJ", "PREP", "ARTPRO", "KATA", "ETC"};
constexpr const char* kJeExtraTag = "ETC";
constexpr std::array<const char*, 4> kPhrasePatterns = {"Be …/Take …", "Am …/Take …", "Are …/Take …", "Is …/Takes …"};

// Part-of-speech names by direction: [direction][index], 18 entries each.
constexpr std::array<std::array<const char*, 18>, 2> kPartOfSpeechNames = {{
    {"名詞", "自動詞", "他動詞", "動詞(原形)", "動詞", "動名詞", "過去分詞", "現在分詞", "形容詞", "副詞", "副詞句",
        "前置詞句", "従属接続詞", "前置詞", "単位", "固有名詞", "不定", ""},
    {"名詞", "動詞", "形容詞", "形容動詞", "副詞", "格助詞", "連体助詞", "不定", "", "", "", "", "", "", "", "", "", ""},
}};

constexpr const char* kFontSampleJapanese = "Aaあぁアァ亜宇";
constexpr const char* kFontSampleEnglish = "AaBbYyZz";
constexpr std::array<const char*, 4> kEncodingNames = {"UTF-8", "SJIS", "EUC", "JIS"};
constexpr std::array<const char*, 2> kDictSourceFilters = {
    "英日辞書ソースファイル (*.opt)|*.opt|全てのファイル (*.*)|*.*||",
    "日英辞書ソースファイル (*.dic)|*.dic|全てのファイル (*.*)|*.*||"};
constexpr std::array<const char*, 13> kPrintCodes = {
    "&T", "&f", "&F", "&p", "&P", "&d", "&D", "&m", "&M", "&u", "&U", "&v", "&V"};
constexpr const char* kPrintSectionSeparator = "|";

}  // namespace CappConst
