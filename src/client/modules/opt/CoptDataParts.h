#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "modules/data/CdataAppParam.h"
#include "modules/data/DdataWinTypes.h"

// The small option parts the options model holds twice (defaults and current) and every page
// copies into a working copy of its own. Each mirrors a group of members of the settings object or
// of a document's translation parameters; all are plain values, copied field by field.

// Where the options were opened: the user folders, the direction of the active document window
// (0 EJ, 1 JE, 2 none) and the scope (0 environment, 1 translation, -1 not loaded).
struct CoptInfoData {
    std::string m_strDirFolder;
    std::string m_strUserFolder;
    int m_nDirection = 2;
    int m_nScope = -1;
    virtual ~CoptInfoData() = default;
};

// The English-to-Japanese translation switches and the memory-search switches. When the six
// search switches are all 0, m_bMachine is 1.
struct CoptModeData {
    int m_bUpperToLower = 0;
    int m_bSplitLong = 0;
    int m_bImperative = 0;
    int m_bDesuMasu = 0;
    int m_bJoinKatakana = 0;
    int m_bKeepProperNoun = 0;
    int m_bSplitCompound = 0;
    int m_bPossessive = 0;
    int m_bSrchExact = 0;
    int m_bSrchPattern = 0;
    int m_bSrchAutoPattern = 0;
    int m_bSrchPartialPerfect = 0;
    int m_bSrchPartialPattern = 0;
    int m_bSrchNear = 0;
    int m_bMachine = 0;
    int m_bUseTMResult = 0;
    virtual ~CoptModeData() = default;
};

// The Japanese-to-English switches: subject (0 supply, 1 passive, 2 omit with person-and-number
// choice 0 to 3), object, negation, 「～している」 (0 present, 1 progressive, 2 perfect), the memory
// searches, unknown words and articles.
struct CoptModeJEData {
    int m_nSubjectMode = 0;
    int m_nSubjectIndex = 0;
    std::string m_strSubject;
    int m_nPersonNumber = 0;
    int m_bSupplyObject = 0;
    int m_nObjectIndex = 0;
    std::string m_strObject;
    int m_nNotForm = 0;
    int m_nProgressive = 0;
    int m_bSrchExact = 0;
    int m_bSrchPattern = 0;
    int m_bSrchAutoPattern = 0;
    int m_bSrchPartialPerfect = 0;
    int m_bSrchPartialPattern = 0;
    int m_bSrchNear = 0;
    int m_bMachine = 0;
    int m_bUseTMResult = 0;
    int m_nUnknownWord = 0;
    int m_nArticle = 0;
    virtual ~CoptModeJEData() = default;
};

// The 45 English-to-Japanese mode words, in the order of the six word groups.
struct CoptPartData {
    static constexpr int kWordCount = 45;
    static constexpr std::array<int, 6> kGroupSizes{9, 8, 15, 5, 2, 6};
    std::array<std::string, kWordCount> m_words;
    virtual ~CoptPartData() = default;
};

// The Japanese-to-English number rendering ("auto", "legal", "digit" or "spellout").
struct CoptPartJEData {
    std::string m_strNumber;
    virtual ~CoptPartJEData() = default;
};

// The English check: spelling and grammar (0/1) and the grammar level (0 to 2).
struct CoptSpellData {
    int m_bSpellCheck = 0;
    int m_nSyntaxLevel = 0;
    virtual ~CoptSpellData() = default;
};

// The settings file the settings-file page proposes.
struct CoptOtherData {
    std::string m_strOptionFile;
    virtual ~CoptOtherData() = default;
};

// OPTION "MouseOver" and the five EDITOR switches.
struct CoptEditorData {
    int m_bMouseOver = 0;
    int m_bDispAttr = 0;
    int m_bDispNum = 0;
    int m_bZeroFormat = 0;
    int m_bRuledLine = 0;
    int m_bDispBookmark = 0;
    virtual ~CoptEditorData() = default;
};

// Backup interval (minutes), the flag without a key, the new-document type (one lower than
// stored), the two shared-files switches and the XML tag filter table.
struct CoptSystemData {
    int m_nBackupInterval = 0;
    int m_nRunFlag = 0;
    int m_nNewType = 0;
    int m_bDownloadOnBoot = 1;
    int m_bDLOnBootShowMsg = 1;
    std::string m_strXMLTagFilterTable;
    virtual ~CoptSystemData() = default;
};

// The fonts and twenty colours of the plain font page.
struct CoptFontData {
    LOGFONTA m_lfJapanese;
    LOGFONTA m_lfEuropean;
    int m_nPointSizeEditor = 0;
    int m_bCondenseLines = 1;
    std::array<COLORREF, eColorCount> m_colors{};
    virtual ~CoptFontData() = default;
};

// The editor fonts, the memory list's font, and the assign-translation and verify-translation fonts.
struct CoptFontDataEx {
    LOGFONTA m_lfJapanese;
    LOGFONTA m_lfEuropean;
    int m_nPointSizeEditor = 0;
    int m_bCondenseLines = 1;
    LOGFONTA m_lfTMList;
    int m_nPointSizeTMList = 0;
    LOGFONTA m_lfOrgFont;
    LOGFONTA m_lfRubiFont;
    int m_nOrgFontSize = 0;
    int m_nRubiFontSize = 0;
    int m_nRubiPos = 0;
    LOGFONTA m_lfVerifyFont;
    int m_nVerifyFontSize = 0;
    virtual ~CoptFontDataEx() = default;
};

// The twenty editor colours, then the assign-translation base-text and ruby colours.
struct CoptColorData {
    std::array<COLORREF, eColorCount + 2> m_colors{};
    virtual ~CoptColorData() = default;
};

// The assign-translation display (TRANSRUBI).
struct CoptAssignTranSetupData {
    int m_nReserved = 1;
    LOGFONTA m_lfOrgFont;
    int m_nOrgFontSize = 0;
    COLORREF m_crOrgFontColor = 0;
    LOGFONTA m_lfRubiFont;
    int m_nRubiFontSize = 0;
    COLORREF m_crRubiFontColor = 0;
    int m_nRubiPos = 0;
    virtual ~CoptAssignTranSetupData() = default;
};

// The verify-translation display (VERIFYTRAN).
struct CoptVerifyTranData {
    LOGFONTA m_lfFont;
    int m_nFontSize = 0;
    virtual ~CoptVerifyTranData() = default;
};

// The bookmark categories, in order.
struct CoptBookmarkData {
    std::vector<DbookmarkCategory> m_categories;
    virtual ~CoptBookmarkData() = default;
};
