#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CdataAppParam;
class CengineAccessDataDictList;

// The logic of the dialog "専門語辞書自動選択": the terminology dictionaries of the direction with
// their checks, the range checks, the analysis over the selection engine, the ranking of the chosen
// rows, and the new dictionary list of the document on "設定(&S)". The window shows the rows, the
// status text and the messages; it focuses the edit an outcome names. GUI thread only.
class CtdicAutoSelect {
public:
    static constexpr int kNoKey = 999;
    // Dictionaries besides the base dictionary a document may use.
    static constexpr int kMaxOtherDicts = 10;

    struct Row {
        std::string name;  // "辞書名"
        std::string path;  // "場所"
        std::string base;  // "ベース"
        int key = kNoKey;  // "キー"
        bool checked = false;
        bool selected = false;
    };
    enum class Outcome { Found, BadStart, BadEnd, InitFailed, SelectFailed, NoneFound };

    static constexpr const char* kBadStart = "開始文の入力値に誤りがあります。";
    static constexpr const char* kBadEnd = "終了文の入力値に誤りがあります。\r\n%d 文までが指定範囲です。";
    static constexpr const char* kInitFailed = "専門語辞書自動選択処理の初期化に失敗しました。";
    static constexpr const char* kSelectFailed = "専門語辞書自動選択処理に失敗しました。";
    static constexpr const char* kTooMany
        = "基本語辞書以外の辞書の合計が10個よりも多くなります。\n10個以下になるように選択して下さい。";

    // allDicts: every dictionary of the direction; docDicts: the document's list, replaced on setup.
    // sentence(n): the visible source text of sentence n (1-based). app may be null (no stored limit).
    CtdicAutoSelect(const CengineAccessDataDictList* allDicts, CengineAccessDataDictList* docDicts, uint32_t autoColor,
                    std::string dirFolder, bool english, int sentenceCount, std::function<std::string(int)> sentence,
                    CdataAppParam* app);

    // Whether the direction has at least one terminology dictionary.
    bool HasTerminologyDicts() const;
    // The dialog's start: rows, status text and the stored time limit.
    void Init();
    // "解析(&A)" over the three edits' values.
    Outcome Analyse(int start, int end, int timeLimit);
    // "設定(&S)": false (with the message) when too many dictionaries would be used; else the
    // document's list is replaced.
    bool Setup();
    // The checked rows and the other dictionaries the document uses stay within the limit.
    bool CheckSetup() const;

    std::vector<Row>& Rows() { return m_rows; }
    const std::string& Status() const { return m_strStatus; }
    bool IsSetupEnabled() const { return m_bSetupEnabled; }
    bool IsListEnabled() const { return m_bListEnabled; }
    int GetStart() const { return m_nStart; }
    int GetEnd() const { return m_nEnd; }
    int GetTimeLimit() const { return m_nTimeLimit; }
    int GetUsedChecked() const { return m_nUsedChecked; }
    int GetOtherCount() const { return m_nOtherCount; }

private:
    void fillList();

    const CengineAccessDataDictList* m_pAll;
    CengineAccessDataDictList* m_pDoc;
    uint32_t m_crAuto;
    std::string m_strDirFolder;
    bool m_bEnglish;
    int m_nSentenceCount;
    std::function<std::string(int)> m_sentence;
    CdataAppParam* m_pApp;

    std::vector<Row> m_rows;
    std::vector<std::string> m_bases;
    std::string m_strStatus;
    int m_nStart = 1;
    int m_nEnd;
    int m_nTimeLimit = 10;
    int m_nUsedChecked = 0;
    int m_nOtherCount = 0;
    bool m_bFirstRun = true;
    bool m_bSetupEnabled = false;
    bool m_bListEnabled = false;
};
