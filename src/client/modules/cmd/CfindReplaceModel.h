#pragma once

#include "modules/cmd/CfindDialogModel.h"

#include <cstdint>
#include <string>
#include <vector>

class CdataAppParam;
class CeditNEditBase;

// The replace dialog ("文字列を置換"): modal over the edit control. Its replace texts keep a
// history of at most 20 in the settings' dialog values of "Replace" ("rcnt", "rstr%02d"); replace
// texts are made half-width before use. Texts are Shift-JIS.
class CfindReplaceModel : public CfindDialogModel {
public:
    static constexpr int kMaxHistory = 20;

    // Before the dialog runs: the search text, the replace text (null: none), the kind's find
    // mode and the caret side. The replacement count starts at 0.
    void SetFindData(const std::string& text, const char* replace, uint16_t mode, int16_t side);
    // The boxes from the mode, the previous strings from the kind's state, the history from the
    // settings (null: none); an empty search text takes the previous strings.
    void Init(CdataAppParam* settings, int kind);

    int16_t GetSide() const { return m_nSide; }
    int32_t GetReplaced() const { return m_nReplaced; }
    // The replace text made half-width; true when that changed it.
    bool NormalizeReplaceText();
    // "次を検索": searches forward with wrap for the lines. Answers the edit control's answer.
    int16_t FindNext(CeditNEditBase& edit, int kind);
    // "置換": replaces the current match and searches on; the replace text goes to the top of
    // the history and the replacement count grows by one.
    int16_t Replace(CeditNEditBase& edit, int kind);
    // "全てを置換": replaces every match and shows how many ("置換できませんでした。" for none).
    // Answers the count.
    int32_t ReplaceAll(CeditNEditBase& edit, int kind);
    // Closing: writes the history (at most 20) and marks the document modified when more than
    // one replacement was made (one replacement marked it already).
    void Close(CeditNEditBase* edit, CdataAppParam* settings);

    std::string m_replace;
    std::vector<std::string> m_history;

private:
    uint16_t replaceMode() const;
    void prepare(CeditNEditBase& edit, int kind);

    const char* m_pGivenReplace = nullptr;
    std::string m_givenReplace;
    int16_t m_nSide = -1;
    uint16_t m_wMode = 0;
    int32_t m_nReplaced = 0;
};
