/*
 * Gives defined words their translations and semantic codes from the installed dictionary or from
 * the lines of a user's text file. Both runs fetch shared tables on the calling thread, open a
 * progress view and hand the matching to a worker. The dictionary run works on a copy and takes it
 * over after a result of 0. The file run has two passes in a fixed order, since the first fills
 * the line list that the second reads; the second keeps what it filled even when cancelled.
 */
#include "modules/defword/CdefwordAssignor.h"

#include "codepage/CodePage.h"
#include "modules/defword/CdefwordTables.h"
#include "modules/defword/DefwordChecks.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr int kAssignDialog = 803;
constexpr int kUnreadable = -3;

bool isFile(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Pure ASCII answers false, as there is then nothing to convert. The Shift-JIS bytes 82 A0 fail at
// once, because 82 cannot start a UTF-8 character.
bool isValidUtf8WithMultibyte(const std::string& bytes)
{
    bool multibyte = false;
    for (size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        size_t length = 1;
        if (c >= 0xC2 && c <= 0xDF) length = 2;
        else if (c >= 0xE0 && c <= 0xEF) length = 3;
        else if (c >= 0xF0 && c <= 0xF4) length = 4;
        else if (c >= 0x80) return false;
        // A character cut off by the end of the text, such as E3 81 without its third byte, makes
        // the whole text count as not UTF-8.
        if (i + length > bytes.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        multibyte = multibyte || length > 1;
        i += length;
    }
    return multibyte;
}

std::string trimChars(const std::string& text, const char* chars)
{
    const size_t first = text.find_first_not_of(chars);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(chars) - first + 1);
}

std::string trimRightChars(const std::string& text, const char* chars)
{
    const size_t last = text.find_last_not_of(chars);
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

void replaceAll(std::string& text, char from, char to)
{
    for (char& c : text)
        if (c == from) c = to;
}

}  // namespace

std::string DefwordUserTextToSjis(const std::string& bytes)
{
    std::string out;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
        codepage::Convert(codepage::kUTF16LE, codepage::kShiftJIS, std::string_view(bytes).substr(2), out);
        return out;
    }
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE && static_cast<unsigned char>(bytes[1]) == 0xFF) {
        codepage::Convert(codepage::kUTF16BE, codepage::kShiftJIS, std::string_view(bytes).substr(2), out);
        return out;
    }
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, std::string_view(bytes).substr(3), out);
        return out;
    }
    if (isValidUtf8WithMultibyte(bytes)) {
        codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, bytes, out);
        return out;
    }
    out.reserve(bytes.size());
    for (char c : bytes)
        if (c != '\0') out += c;
    return out;
}

bool CdefwordAssignor::CanAssign()
{
    return isFile(GetDefwordSystemFolder(true) + "data/defwd_ej.txt") && isFile(GetDefwordSystemFolder(false) + "data/defwd_je.txt");
}

// Changes the list in place, and a cancelled call leaves the words before the stop changed, which
// is why the run passes a copy. Words without a dictionary entry stay as they are.
int CdefwordAssignor::Assign(CdataDefinedWordList& list, bool ej, DdefwordProgress& progress)
{
    const auto& elements = GetDefwordElementList(ej);
    const auto& meanings = GetDefwordMeaningList(ej);
    for (int i = 0; i < list.GetCount(); ++i) {
        if (progress.IsCancelled()) return 1;
        CdataDefinedWordRecord& word = *list.GetAt(i);
        for (const auto& entry : elements) {
            if (progress.IsCancelled()) return 1;
            if (entry.m_strWord != word.m_strWord) continue;
            word.m_strTran = entry.m_strTran;
            // The table's first code is the fallback for automatic; it is replaced below if the
            // table holds the entry's own code.
            word.m_strSemantic = meanings.front().m_strCode;
            for (const auto& meaning : meanings)
                if (meaning.m_strCode == entry.m_strCode) word.m_strSemantic = entry.m_strCode;
            break;
        }
    }
    if (progress.IsCancelled()) return 1;
    progress.SetPercent(100);
    return 0;
}

int CdefwordAssignor::Run()
{
    // The results are dropped: the calls make sure that both tables are loaded before the worker
    // asks for them.
    GetDefwordElementList(m_bEJ);
    GetDefwordMeaningList(m_bEJ);
    DdefwordProgress progress;
    auto view = MakeDefwordProgressView(kAssignDialog, progress);
    if (view) view->Open("訳振り処理中：");
    CdataDefinedWordList work(m_listDefword);
    const bool ej = m_bEJ;
    const int result = RunDefwordWorker(progress, view.get(), [&](DdefwordProgress& shared) { return Assign(work, ej, shared); });
    if (view) view->Finish();
    if (result == 0) m_listDefword = std::move(work);
    return result;
}

int CdefwordAssignorWithFile::CountLines(DdefwordProgress& progress)
{
    m_aLines.clear();
    std::string bytes;
    if (!isFile(m_strPath)) return kUnreadable;
    try {
        std::ifstream in(m_strPath, std::ios::binary);
        if (!in) return kUnreadable;
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) return kUnreadable;
    } catch (const std::exception&) {
        return kUnreadable;
    }
    // Converted before the split, because in UTF-16 a line end is two bytes and a 0A byte can be
    // half of another character.
    const std::string text = DefwordUserTextToSjis(bytes);
    const uint64_t length = text.size();
    uint64_t done = 0;
    size_t start = 0;
    // A closing line end adds no empty line: "a\n\nb\n" gives "a", "" and "b".
    while (start < text.size()) {
        if (progress.IsCancelled()) return 1;
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The 1 stands for the line end. The sum is capped, because a last line without one would
        // overshoot: for the text "ab" it is 3, the length 2.
        done = std::min(length, done + line.size() + 1);
        progress.SetPercent(length ? static_cast<double>(done) * 100.0 / static_cast<double>(length) : 0);
        m_aLines.push_back(std::move(line));
        start = end + 1;
    }
    if (progress.IsCancelled()) return 1;
    m_nLineCount = m_aLines.size();
    progress.SetPercent(100);
    return 0;
}

int CdefwordAssignorWithFile::AssignLines(DdefwordProgress& progress)
{
    // Neither byte can be the second half of a Shift-JIS character, as those start at 40 hex, so
    // plain byte searches find real separators.
    const char separator = m_nFileKind == 1 ? ',' : '\t';
    const std::string separators(1, separator);
    const std::string doubled(2, separator);
    CdataDefinedWordList work(m_listDefword);
    std::vector<int> changed;
    bool cancelled = false;
    for (size_t i = 0; i < m_aLines.size(); ++i) {
        if (progress.IsCancelled()) {
            cancelled = true;
            break;
        }
        progress.SetPercent(m_nLineCount ? static_cast<double>(i) * 100.0 / static_cast<double>(m_nLineCount) : 0);
        std::string line = m_aLines[i];
        // For a line of nothing but separators the search gives npos, and the minimum turns that
        // into the whole line.
        line.erase(0, std::min(line.size(), line.find_first_not_of(separator)));
        // Runs of separators shrink to one, so columns may be padded but none can be left empty:
        // ",cat,,neko,noun" is read as word "cat", translation "neko" and name "noun".
        for (size_t at; (at = line.find(doubled)) != std::string::npos;) line.erase(at, 1);
        std::string word, tran, name;
        const size_t first = line.find(separator);
        word = line.substr(0, first);
        if (first != std::string::npos) {
            const size_t second = line.find(separator, first + 1);
            tran = line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
            if (second != std::string::npos) name = line.substr(second + 1);
        }
        word = trimChars(word, m_nFileKind == 1 ? " \t" : " ");
        if (!tran.empty()) {
            tran = trimRightChars(tran, separators.c_str());
            replaceAll(tran, '\t', ' ');
            tran = trimChars(tran, " ");
            checkDefwordHalfKana(tran, true);
            checkDefwordTranLength(tran, true, m_bEJ);
        }
        if (!name.empty()) {
            name = trimRightChars(name, separators.c_str());
            replaceAll(name, '\t', ' ');
            name = trimChars(name, " ");
        }
        if (word.empty()) continue;
        const int position = work.FindWord(word);
        CdataDefinedWordRecord* record = work.GetAt(position);
        // An unknown word gives position -1 and thus a null record. Since a filled translation is
        // skipped, the first line that brings one for a word wins, and of two records with the
        // same headword the first alone is served.
        if (!record || !record->m_strTran.empty() || tran.empty()) continue;
        record->m_strTran = tran;
        if (!name.empty()) record->m_strSemantic = GetMeaningCode(name, m_bEJ);
        if (std::find(changed.begin(), changed.end(), position) == changed.end()) changed.push_back(position);
    }
    m_listDefword = std::move(work);
    // A pass that fills nothing leaves the positions of an earlier pass in place.
    if (!changed.empty()) m_aChanged = std::move(changed);
    if (cancelled) return 1;
    progress.SetPercent(100);
    return 0;
}

int CdefwordAssignorWithFile::Run()
{
    // The semantic table is loaded here, before the worker reads it.
    GetDefwordMeaningList(m_bEJ);
    DdefwordProgress progress;
    auto view = MakeDefwordProgressView(kAssignDialog, progress);
    if (view) view->Open("ファイルを解析中：");
    int result = RunDefwordWorker(progress, view.get(), [this](DdefwordProgress& shared) { return CountLines(shared); });
    if (result == 0) {
        // Both passes report to the same progress, which the first left at 100 percent.
        progress.m_nHundredths.store(0);
        if (view) view->Restart("訳振り処理中：");
        result = RunDefwordWorker(progress, view.get(), [this](DdefwordProgress& shared) { return AssignLines(shared); });
    }
    if (view) view->Finish();
    m_aLines.clear();
    return result;
}
