/*
 * Carries out document commands for callers that have no dialog of their own, turning kind words
 * into type and filter numbers and handing the work to the core, the editor or the host window.
 * The file type travels through the settings: Load, Save and TranslateClipboardText set it there
 * before they call the core. The editor and the pair may be null, so methods test them before use.
 * TranslateClipboardText chains several of these steps, from the clipboard to a file, into the
 * document and on to a posted translation command.
 */
#include "modules/doc/CdocMethods.h"

#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataFileType.h"
#include "modules/data/CdataInputFile.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNClip.h"
#include "modules/data/CdataNotifexMessages.h"
#include "modules/dataxml/CdataXMLFileServices.h"
#include "modules/doc/CdocCore.h"
#include "modules/doc/IdocEdit.h"
#include "notifex/CmsgApi.h"
#include "notifex/CtraceApi.h"

#include <strings.h>

#include <fstream>
#include <iterator>

namespace {

void trace(int line) { CtraceApi::TraceInfo("CdocMethods.cpp", line, 2); }

bool Is(const std::string& kind, const char* word) { return strcasecmp(kind.c_str(), word) == 0; }

}  // namespace

CdocMethods::CdocMethods(CdocCore& core, IdocEdit* edit, CdataNBase* pair, IdataNClipboard& clipboard,
                         CdataAppParam& settings, IdocMethodsHost& host, int direction)
    : m_core(core), m_pEdit(edit), m_pPair(pair), m_clipboard(clipboard), m_settings(settings), m_host(host),
      m_nDirection(direction)
{
}

int32_t CdocMethods::LoadKindType(const std::string& kind)
{
    static const struct {
        const char* word;
        int32_t type;
    } kinds[] = {{"text", 2}, {"out", 1}, {"csv", 13}, {"html", 3}, {"doc", 10}, {"pdf", 11}, {"rtf", 12}};
    for (const auto& k : kinds)
        if (Is(kind, k.word)) return k.type;
    return 0;
}

int16_t CdocMethods::OpenFilterIndex(const std::string& kind, bool conversionLibrary, bool dravon)
{
    // The dravon column counts only with the conversion library: "pdf" gives 0 without it, 11 with
    // it, and 6 with it in a Dravon edition. Without the library the plain column applies to every
    // edition.
    static const struct {
        const char* word;
        int16_t plain, converting, dravon;
    } kinds[] = {{"text", 2, 2, 2}, {"out", 3, 3, 3}, {"csv", 4, 4, 4},  {"html", 5, 5, 5},
                 {"doc", 0, 10, 0}, {"pdf", 0, 11, 6}, {"rtf", 0, 12, 0}, {"tmx", 6, 13, 7}};
    for (const auto& k : kinds)
        if (Is(kind, k.word)) return !conversionLibrary ? k.plain : dravon ? k.dravon : k.converting;
    return 0;
}

int16_t CdocMethods::SaveFilterIndex(const std::string& kind)
{
    // These indexes count from 1, as SetSaveFileTypeByFilterIndex takes them, and no word stands
    // for 7.
    static const struct {
        const char* word;
        int16_t index;
    } kinds[] = {{"trf", 1}, {"out", 2}, {"csv", 3}, {"tra", 4}, {"org", 5}, {"html", 6}, {"xml", 8}, {"docx", 9}};
    for (const auto& k : kinds)
        if (Is(kind, k.word)) return k.index;
    return 0;
}

int32_t CdocMethods::GetSentCount() const { return m_pEdit && m_pPair ? m_pPair->GetSentCount() : 0; }

int16_t CdocMethods::Load(const std::string& file, const std::string& kind, int16_t flags)
{
    // The pair is emptied before the file name is looked at, so this also happens ahead of the
    // open dialog.
    if ((flags & 2) && m_pPair) m_pPair->Reset(0, 1);
    if (file.empty()) {
        // The 1 returned here says that the dialog command was run, not that a document was
        // opened.
        m_host.RunFileCommand(57601, OpenFilterIndex(kind, m_host.HasConversionLibrary(),
                                                     CdataFileType::IsDravonEdition(m_settings.GetEditionName())));
        return 1;
    }
    m_settings.SetCurrentFileType(LoadKindType(kind));
    const int32_t option = (flags & 4) ? 1 : 0;
    const bool done = (flags & 1) ? m_core.InsertDocument(file, option) : m_core.OpenDocument(file, option);
    return done ? 1 : 0;
}

int16_t CdocMethods::Save(const std::string& file, const std::string& kind)
{
    const int16_t index = SaveFilterIndex(kind);
    trace(__LINE__);
    CtraceApi::TraceFile("CtaMiroDoc::_Save() FileName=%s,Type=%d\n", file, index);
    if (file.empty()) {
        m_host.RunFileCommand(57604, index);
        return 1;
    }
    CdataNotifexMessages messages;
    DdataFileEnv env = MakeFileEnv(m_settings, &messages);
    // The chosen type lands in the local env, so it has to be carried over to the settings before
    // the core saves.
    CdataFileType::SetSaveFileTypeByFilterIndex(env, index);
    m_settings.SetCurrentFileType(env.currentFileType);
    return m_core.SaveDocument(file) ? 1 : 0;
}

int16_t CdocMethods::LoadPair(const std::string& originalFile, const std::string& translationFile)
{
    trace(__LINE__);
    CtraceApi::TraceFile("CtaMiroDoc::_LoadPair() START");
    if (!m_pEdit) return 0;
    // The original goes in first, at position 0 on side 0, then the translation at position 1 on
    // side 1.
    const struct {
        const std::string& file;
        int32_t position;
        int16_t side;
    } sides[] = {{originalFile, 0, 0}, {translationFile, 1, 1}};
    for (const auto& s : sides) {
        const int32_t count = m_pEdit->LoadTextFile(s.file, s.position, s.side, 0);
        trace(__LINE__);
        CtraceApi::TraceFile("CtaMiroDoc::LoadPair() %s から読み込んだ文数 = %d", s.file, count);
        // A count of 0 is accepted; only a negative one is a failure. The reset then also drops
        // the original if it was the translation that failed.
        if (count < 0) {
            if (m_pPair) m_pPair->Reset(1, 1);
            return 0;
        }
    }
    m_pEdit->SetModified(true);
    return 1;
}

int16_t CdocMethods::CopyFileToClip(const std::string& file)
{
    if (!m_pEdit) return 0;
    std::ifstream in(file);
    if (!in) return 0;
    std::string text, line;
    while (std::getline(in, line)) {
        // getline removes only the LF, so the CR of a CR LF file is dropped here before CR LF is
        // put back. "a\nb" becomes "a\r\nb\r\n": a last line without an end gains one.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        text += line + "\r\n";
    }
    if (!m_clipboard.Open()) return 0;
    // The clipboard is emptied before the text is set, and Close follows whether or not either
    // step worked.
    const bool taken = m_clipboard.Empty() && m_clipboard.SetText(text);
    m_clipboard.Close();
    return taken ? 1 : 0;
}

int16_t CdocMethods::CopyClipToFile(const std::string& file)
{
    std::string text;
    if (!clipText(text)) return 0;
    // Lines end at LF, CR LF or a lone CR; the ends are not copied. Any line length is taken.
    std::string lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.append(text, start, i - start).append("\n");
        // CR LF is one line end: without this step over the LF, "a\r\nb" would get an empty line
        // between a and b.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // A last line without an end is written with one; text that already ends in a line end leaves
    // nothing to add.
    if (start < text.size()) lines.append(text, start, std::string::npos).append("\n");
    {
        // The inner block closes the stream before CheckTextFile reads the same file. The explicit
        // flush brings out a write error while it can still be reported.
        std::ofstream out(file, std::ios::trunc);
        if (!out) return 0;
        out << lines;
        if (!out.flush()) return 0;
    }
    CdataNotifexMessages messages;
    DdataFileEnv env = MakeFileEnv(m_settings, &messages);
    CdataXMLFileServices xml(env, {});
    int32_t japanese = -1;
    std::string reason;
    // japanese starts at -1 and must have been set by the check; a text whose language stays
    // undecided is refused like a bad one. The written file stays on disk.
    if (!CdataInputFile(env, xml).CheckTextFile(file, CdataFileType::kText, japanese, reason) || japanese < 0) {
        CmsgApi::Shared().Display(0x202u, "クリップボードに不正なデータを含むため処理を中断します。");
        return 0;
    }
    // Japanese text belongs to direction 1 and other text to 0. In a document of direction 0,
    // Japanese text therefore asks the user, and any answer but yes ends with 0.
    const int direction = japanese ? 1 : 0;
    if (direction != m_nDirection &&
        CmsgApi::Shared().Display(0x401u, "クリップボードの内容と翻訳種別が異なっていますが、処理を続行しますか？") !=
            CmsgResult::kYes)
        return 0;
    return 1;
}

bool CdocMethods::clipText(std::string& text)
{
    if (!m_pEdit || !m_clipboard.Open()) return false;
    // The clipboard is closed again on both outcomes, since CopyFileToClip and later calls open it
    // anew. The text counts only when the result is true.
    const bool hasText = m_clipboard.HasText() && m_clipboard.GetText(text) && !text.empty();
    m_clipboard.Close();
    return hasText;
}

int16_t CdocMethods::IsEmptyClip()
{
    std::string text;
    // A clipboard that cannot be opened, or a document without an editor, also reads as empty.
    return clipText(text) ? 0 : 1;
}

void CdocMethods::Close() { m_host.CloseWindow(); }

int16_t CdocMethods::Translate()
{
    trace(__LINE__);
    CtraceApi::TraceFile("CtaMiroDoc::_Translate() Start\n");
    m_host.PostCommand(36057);
    // The posted command starts the run once its event is handled: the events are handled at
    // least once before the run is asked about.
    do
        m_host.PumpMessages();
    while (m_host.IsTranslating());
    trace(__LINE__);
    CtraceApi::TraceFile("CtaMiroDoc::_Translate() End\n");
    return 1;
}

int16_t CdocMethods::LoadLine(const std::string& file, int16_t flags)
{
    trace(__LINE__);
    CtraceApi::TraceFile("CtaMiroDoc::_LoadLine() START");
    if (!m_pEdit) return 0;
    if ((flags & 2) && m_pPair) m_pPair->Reset(1, 1);
    int32_t position = 0;
    if (flags & 1) {
        const int32_t caret = m_pEdit->GetCaretSentence();
        // Caret sentence 5 gives position 4 and 2 gives 1, while 1 and 0 stay as they are. Without
        // flag 1 the position is 0.
        position = caret - 1 < 1 ? caret : caret - 1;
    }
    const int32_t count = m_pEdit->InsertLineFile(file, position);
    if (count < 0) {
        // A failed import empties the pair even when flag 2 did not ask for it.
        if (m_pPair) m_pPair->Reset(1, 1);
        return 0;
    }
    trace(__LINE__);
    CtraceApi::TraceFile("CtaMiroDoc::LoadLine() %s から読み込んだ文数 = %d", file, count);
    m_settings.SetCurrentFileType(0);
    m_pEdit->SetModified(true);
    return 1;
}

int16_t CdocMethods::LoadAutoAlign(const std::string& originalFile, const std::string& translationFile)
{
    trace(__LINE__);
    CtraceApi::TraceFile("CtaMiroDoc::_LoadAutoAlign() START");
    // The pair is loaded before an aligner is looked for, so a 0 from the steps below leaves the
    // unaligned pair in the document.
    if (!m_pEdit || !LoadPair(originalFile, translationFile)) return 0;
    IdocAutoAlign* aligner = m_host.GetAutoAligner();
    std::string error;
    if (!aligner) {
        CmsgApi::Shared().Display(0x200u, "自動アラインを実行できません。");
        return 0;
    }
    if (!aligner->Run(originalFile, translationFile, error)) {
        // The aligner may fail without giving a reason; then no message appears.
        if (!error.empty()) CmsgApi::Shared().Display(0x200u, error);
        return 0;
    }
    CmsgApi::Shared().Display(0x201u, "自動アラインの実行が完了しました。");
    return 1;
}

namespace {

std::string trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    // For " cat " first is 1 and the last non-blank is 3, so the length is 3. Only ASCII blanks
    // are cut; a full-width space stays.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

void CdocMethods::RegisterWordToDict(const std::string& text)
{
    const std::string word = trimmed(text);
    if (!word.empty()) m_host.RunDictCommand(36035, word, 0);
}

// Unlike registration, a look-up is passed on even when nothing is left after trimming.
void CdocMethods::LookUpWordInDict(const std::string& text) { m_host.RunDictCommand(36034, trimmed(text), 0x10000); }

// Each step depends on the one before: the window must be showing, the clipboard text must pass
// the checks of CopyClipToFile, and the file must open before it gives the window its title. The
// translation command is only posted, so this returns without waiting for the run as Translate
// does.
bool CdocMethods::TranslateClipboardText(const std::string& file)
{
    if (file.empty() || !m_host.ShowWindow()) return false;
    if (m_pPair) m_pPair->Reset(0, 1);
    if (!CopyClipToFile(file)) return false;
    m_settings.SetCurrentFileType(CdataFileType::kText);
    if (!m_core.OpenDocument(file, 0)) return false;
    m_host.SetTitle(file);
    m_host.PostCommand(36057);
    if (m_pEdit) m_pEdit->SetModified(true);
    return true;
}
