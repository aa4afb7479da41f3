/*
 * Builds a checkable list of terminology dictionaries, lets the selection engine rank them against
 * a range of sentences, and turns the checked rows into the document's new dictionary list. Init
 * has to come first, because the first analysis works on the rows and base names it collected. A
 * successful analysis marks and sorts the rows and enables the list and the setup step. The caller
 * may then change the checks through Rows() before Setup reads them. The document's list is
 * written only at the end of Setup, so a cancelled or failed run leaves it as it was.
 */
#include "modules/tdic/CtdicAutoSelect.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

#include "lumeport/CengineAccessDataDict.h"
#include "modules/data/CdataAppParam.h"
#include "modules/tdic/CtdicSelectDB.h"
#include "notifex/CmsgApi.h"

namespace {

constexpr int kTerminology = 4;
constexpr int kBasic = 1;

// Ignores letter case. Base names are compared with it as well as paths.
bool samePath(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }
bool isUser(int kind) { return kind == 2 || kind == 3; }

constexpr const char* kIntro = "カレントの文書を解析して利用可能な専門語辞書から適切なものを推定し選択します.\r\n"
                               "解析対象となる文の範囲と制限時間(0秒では無制限)を指定して下さい.";
constexpr const char* kIntroUsed = "カレントの文書を解析して利用可能な専門語辞書から適切なものを推定し選択します.\r\n"
                                   "(使用中として既に設定されている辞書があります)\r\n"
                                   "解析対象となる文の範囲と制限時間(0秒では無制限)を指定して下さい.";

}  // namespace

// The two lists and the app are kept as pointers, so they must outlive this object. The end of the
// range starts at the sentence count, which proposes the whole document.
CtdicAutoSelect::CtdicAutoSelect(const CengineAccessDataDictList* allDicts, CengineAccessDataDictList* docDicts,
                                 uint32_t autoColor, std::string dirFolder, bool english, int sentenceCount,
                                 std::function<std::string(int)> sentence, CdataAppParam* app)
    : m_pAll(allDicts), m_pDoc(docDicts), m_crAuto(autoColor), m_strDirFolder(std::move(dirFolder)),
      m_bEnglish(english), m_nSentenceCount(sentenceCount), m_sentence(std::move(sentence)), m_pApp(app),
      m_nEnd(sentenceCount)
{
}

bool CtdicAutoSelect::HasTerminologyDicts() const
{
    return m_pAll && std::any_of(m_pAll->begin(), m_pAll->end(),
                                 [](const CengineAccessDataDict& d) { return d.GetKind() == kTerminology; });
}

// Starts over from the two lists, so checks, ranks and sort order from an earlier analysis are
// lost. A row is checked when the document already uses a dictionary with the same path.
void CtdicAutoSelect::fillList()
{
    m_rows.clear();
    m_bases.clear();
    if (m_pAll)
        for (const CengineAccessDataDict& d : *m_pAll)
            if (d.GetKind() == kTerminology) {
                m_rows.push_back({d.GetDictName(), d.GetPathName(), d.GetBaseName(), kNoKey, false, false});
                m_bases.push_back(d.GetBaseName());
            }
    m_nUsedChecked = 0;
    m_nOtherCount = 0;
    if (!m_pDoc)
        return;
    for (const CengineAccessDataDict& d : *m_pDoc) {
        if (!d.IsUsed())
            continue;
        if (d.GetKind() == kTerminology) {
            bool found = false;
            for (Row& row : m_rows)
                if (samePath(row.path, d.GetPathName())) {
                    row.checked = true;
                    found = true;
                }
            if (found)
                ++m_nUsedChecked;
        } else if (d.GetKind() != kBasic) {
            // Counts used dictionaries that are neither terminology nor basic. They have no row
            // here but take up places in the limit that CheckSetup applies.
            ++m_nOtherCount;
        }
    }
}

void CtdicAutoSelect::Init()
{
    m_bSetupEnabled = false;
    m_bListEnabled = false;
    fillList();
    m_strStatus = m_nUsedChecked > 0 ? kIntroUsed : kIntro;
    if (m_pApp)
        m_pApp->GetDialogInt("AutoSelect", "LimitTime", m_nTimeLimit, 10);
}

CtdicAutoSelect::Outcome CtdicAutoSelect::Analyse(int start, int end, int timeLimit)
{
    // A later run must drop the ranks and order the last one left in the rows. The first run uses
    // the rows as Init filled them.
    if (!m_bFirstRun) {
        m_bSetupEnabled = false;
        m_bListEnabled = false;
        fillList();
    }
    m_nStart = start;
    m_nEnd = end;
    // An end before the start counts as a start error: 5 to 3 gives BadStart. In a document of 20
    // sentences, 5 to 25 gives BadEnd.
    if (start < 1 || end < start) {
        CmsgApi::Shared().Display(CmsgType::kBox, kBadStart);
        return Outcome::BadStart;
    }
    if (end > m_nSentenceCount) {
        CmsgApi::Shared().Display(CmsgType::kBox, kBadEnd, m_nSentenceCount);
        return Outcome::BadEnd;
    }
    m_nTimeLimit = std::max(timeLimit, 0);
    Outcome outcome = Outcome::Found;
    m_strStatus = "選択範囲の文を読み込んでいます...";
    std::vector<std::string> sentences;
    for (int n = start; n <= end; ++n)
        sentences.push_back(m_sentence ? m_sentence(n).substr(0, 2048) : std::string());
    m_strStatus = "解析中です.しばらくお待ち下さい...";
    const char direction = m_bEnglish ? 'E' : 'J';
    // The engine receives every candidate base name in this copy and leaves its choice there.
    // m_bases stays complete for the next run.
    std::vector<std::string> names = m_bases;
    int examined = -1;
    if (!OpenSelectDB(m_strDirFolder, direction)) {
        CmsgApi::Shared().Display(CmsgType::kBox, kInitFailed);
        outcome = Outcome::InitFailed;
    } else {
        // The dialog's 0 for no limit is passed to the engine as -1.
        examined = SelectDictionaries(sentences, direction, names, m_nTimeLimit == 0 ? -1 : m_nTimeLimit);
        // Closed before the result is looked at, so a failed selection also releases what
        // OpenSelectDB opened.
        CloseSelectDB();
        if (examined < 0) {
            CmsgApi::Shared().Display(CmsgType::kBox, kSelectFailed);
            outcome = Outcome::SelectFailed;
        } else if (names.empty()) {
            m_strStatus = "該当する辞書が見つかりませんでした.\r\n指定範囲を変更して再度解析してみて下さい.";
            outcome = Outcome::NoneFound;
        }
    }
    if (outcome == Outcome::Found) {
        m_bSetupEnabled = true;
        m_bFirstRun = false;
        m_bListEnabled = true;
        int number = 1;
        for (const std::string& name : names) {
            auto row = std::find_if(m_rows.begin(), m_rows.end(),
                                    [&name](const Row& r) { return samePath(r.base, name); });
            // A name without a row uses up no number, so the ranks stay consecutive: for B, X, A
            // with no row for X, B gets 1 and A gets 2.
            if (row == m_rows.end())
                continue;
            row->checked = true;
            row->selected = true;
            row->key = number++;
        }
        // Ranked rows come first. The rest share kNoKey, and the stable sort keeps them in their
        // earlier order.
        std::stable_sort(m_rows.begin(), m_rows.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
        char text[512];
        std::snprintf(text, sizeof text,
                      m_nTimeLimit == 0 ? "%d 文チェックを行い、該当する辞書が %d 個見つかりました.\r\n"
                                          "実際に使用する辞書をチェックして設定して下さい."
                                        : "制限時間内に %d 文チェックを行い、該当する辞書が %d 個見つかりました.\r\n"
                                          "実際に使用する辞書をチェックして設定して下さい.",
                      examined, static_cast<int>(names.size()));
        m_strStatus = text;
    }
    // Reached after a failed analysis too, but not after a rejected range, which returns earlier.
    if (m_pApp)
        m_pApp->SetDialogInt("AutoSelect", "LimitTime", m_nTimeLimit);
    return outcome;
}

bool CtdicAutoSelect::CheckSetup() const
{
    const int checked = static_cast<int>(std::count_if(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.checked; }));
    // With two other dictionaries in use, eight checked rows make 10 and pass; nine make 11 and
    // are refused.
    return checked + m_nOtherCount <= kMaxOtherDicts;
}

bool CtdicAutoSelect::Setup()
{
    if (!CheckSetup()) {
        CmsgApi::Shared().Display(CmsgType::kBox, kTooMany);
        return false;
    }
    if (!m_pDoc)
        return false;
    // Built apart from the document's list, which is still being read below and is replaced in one
    // step at the end.
    CengineAccessDataDictList fresh;
    // A used user dictionary in first place keeps that place, ahead of the terminology
    // dictionaries. The last loop skips index 0 in that case so that it is not added twice.
    const bool firstUser = m_pDoc->GetCount() > 0 && m_pDoc->GetAt(0).IsUsed() && isUser(m_pDoc->GetAt(0).GetKind());
    if (firstUser)
        fresh.Add(m_pDoc->GetAt(0));
    for (const Row& row : m_rows) {
        if (!row.checked || !m_pAll)
            continue;
        for (const CengineAccessDataDict& d : *m_pAll)
            if (d.GetKind() == kTerminology && samePath(d.GetPathName(), row.path)) {
                CengineAccessDataDict copy = d;
                copy.SetColor(m_crAuto);
                copy.SetUsed(true);
                fresh.Add(copy);
                break;
            }
    }
    // Other used dictionaries follow the terminology ones in their old order. Entries the document
    // did not use are not carried over.
    for (int i = 0; i < m_pDoc->GetCount(); ++i) {
        const CengineAccessDataDict& d = m_pDoc->GetAt(i);
        if (!d.IsUsed() || (i == 0 && firstUser))
            continue;
        if (d.GetKind() != kTerminology) {
            fresh.Add(d);
            continue;
        }
        // A terminology dictionary the document already used keeps its own settings where it is
        // still checked, and is dropped where it is not.
        for (CengineAccessDataDict& each : fresh)
            if (each.GetKind() == kTerminology && samePath(each.GetPathName(), d.GetPathName())) {
                each = d;
                break;
            }
    }
    *m_pDoc = fresh;
    return true;
}
