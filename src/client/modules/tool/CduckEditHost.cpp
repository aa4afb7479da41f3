/*
 * Feeds one side of the document to the checker sentence by sentence and applies what the checker
 * asks for in return. Run stores the side, numbering and current sentence in members before it
 * calls DuckCheckText, and the select, replace and caret callbacks use them to find their target.
 * The offsets and replacement text of a command come through DuckGetHostExchange, and the shared
 * cancel flag decides how Run ends.
 */
#include "modules/tool/CduckEditHost.h"

#include <cstring>
#include <vector>

#include "modules/cmd/CcmdLinks.h"
#include "modules/data/CdataNBase.h"
#include "modules/docparam/CdataDocParam.h"
#include "modules/edit/CeditNEditBase.h"
#include "notifex/CmsgApi.h"

namespace {

// DuckCheckText's answer when the checker did not start.
constexpr int kNoConnection = -103;

// Looks for a Shift-JIS lead byte. The single-byte katakana between the two ranges pass: 0x8A is
// caught, 0xB1 is not.
bool hasDoubleByte(const char* text, int length)
{
    for (int i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC))
            return true;
    }
    return false;
}

}  // namespace

CduckEditHost::CduckEditHost(CcmdEditLink& edit, std::function<bool()> quitPending)
    : m_edit(edit), m_quitPending(std::move(quitPending))
{
}

void CduckEditHost::Run()
{
    CdataNBase* doc = m_edit.GetDoc();
    if (!doc)
        return;
    // The flag lives outside this object, so a cancel left by an earlier check would otherwise
    // stop this one after its first sentence.
    DuckCheckCancelled() = 0;
    m_numbering = m_edit.GetNumbering();
    const std::int32_t last = m_numbering ? doc->GetSentCount() : doc->GetLineCount();
    std::int32_t first = 0;
    std::int32_t offset = 0;
    std::uint16_t caretSide = 0;
    // Only the sentence of the caret matters; offset is not used, so that sentence is checked from
    // its beginning.
    m_edit.GetCaret(first, offset, caretSide);
    // The English side: the original of an English-to-Japanese window, else the translation.
    m_side = m_edit.IsOrgEnglish() ? 0 : 1;
    // Spelling stays on when there is no frame or no document parameter to say otherwise.
    int spelling = 1;
    if (CcmdFrameLink* frame = m_edit.GetFrame())
        if (CdataDocParam* param = frame->GetDocParam())
            spelling = param->GetSpell().m_bSpellCheck;

    // The question about double-byte text is put once; after a yes, later sentences of that sort
    // are skipped silently.
    bool asked = false;
    std::vector<char> buffer(1024);
    for (std::int32_t sentence = first; sentence <= last; ++sentence) {
        if (m_quitPending && m_quitPending())
            return;
        m_sentence = sentence;
        const std::int32_t length = doc->GetTextLength(sentence, m_side, m_numbering ? 1 : 3, 0);
        if (length < 0)
            continue;
        // The buffer only grows, with one byte more than the text for its NUL.
        if (static_cast<size_t>(length) + 1 > buffer.size())
            buffer.resize(static_cast<size_t>(length) + 1);
        const std::int32_t read = doc->GetVisibleText(sentence, m_side, buffer.data(),
                                                      static_cast<std::int32_t>(buffer.size()), m_numbering);
        // After a failed read the buffer may still hold the previous sentence, and length 0 keeps
        // that text from being used.
        const int textLength = read >= 0 ? static_cast<int>(strnlen(buffer.data(), buffer.size())) : 0;
        if (hasDoubleByte(buffer.data(), textLength)) {
            if (asked)
                continue;
            asked = true;
            if (CeditNEditBase* editor = m_edit.GetPairEditor())
                editor->SelectRange(sentence, 0, static_cast<int16_t>(m_side), sentence, textLength,
                                    static_cast<int16_t>(m_side), 2);
            CmsgApi::Shared().Display(0x401u, "漢字などの文字が含まれている文は無視されます。\nチェックを継続しますか？");
            if (CmsgApi::Shared().GetResultCode() != CmsgResult::kYes) {
                // Refusing counts as a cancel, so the closing message below reports an
                // interruption.
                DuckCheckCancelled() = 1;
                break;
            }
            continue;
        }
        const int result =
            DuckCheckText(this, kSelectCommand, kReplaceCommand, buffer.data(), textLength, 0, textLength, spelling);
        if (result == kNoConnection) {
            // Without the checker nothing was checked: saying the check ended well would be false.
            CmsgApi::Shared().Display(0x202u, "スペルチェックの辞書ファイルが見つかりません。\nスペルチェックの機能が使えません。");
            return;
        }
        if (DuckCheckCancelled())
            break;
    }
    if (m_quitPending && m_quitPending())
        return;
    m_edit.ClearMarks();
    if (DuckCheckCancelled())
        CmsgApi::Shared().Display(0x201u, "チェックはユーザーによって中断されました。");
    else
        CmsgApi::Shared().Display(0x200u, "チェックは正常に終了しました。");
}

void CduckEditHost::OnDuckCommand(unsigned id)
{
    if (id == kSelectCommand)
        select();
    else if (id == kReplaceCommand)
        replace();
}

void CduckEditHost::select()
{
    // The checker got the sentence from offset 0, so its offsets serve here unchanged. Equal ends
    // mean nothing is selected, and the marks are dropped.
    const DuckHostExchange& x = DuckGetHostExchange();
    if (x.start == x.end) {
        m_edit.ClearMarks();
        return;
    }
    if (CeditNEditBase* editor = m_edit.GetPairEditor())
        editor->SelectRange(m_sentence, x.start, static_cast<int16_t>(m_side), m_sentence, x.end,
                            static_cast<int16_t>(m_side), 2);
}

void CduckEditHost::replace()
{
    const DuckHostExchange& x = DuckGetHostExchange();
    CdataNBase* doc = m_edit.GetDoc();
    if (!doc || !x.text)
        return;
    // A non-zero answer needs the user's consent before the text is changed; anything but yes
    // leaves the sentence as it is.
    if (doc->GetPhraseMix(m_sentence, m_side, m_numbering) != 0) {
        CmsgApi::Shared().Display(0x401u, 40262);
        if (CmsgApi::Shared().GetResultCode() != CmsgResult::kYes)
            return;
    }
    // The exchange gives an end, the document wants a length: start 4 and end 7 replace 3 bytes,
    // however long the new text is.
    doc->ReplaceTextUndo(m_sentence, x.start, m_side, x.end - x.start, x.text, static_cast<std::int32_t>(std::strlen(x.text)),
                         m_numbering, 1);
    m_edit.RefreshPanes();
}

void CduckEditHost::ScrollCaret() { m_edit.ScrollToCaret(); }

// The caret goes to the end of the range: (3, 8) puts it at 8 in the current sentence.
void CduckEditHost::SetSel(int start, int end)
{
    // (-1, 0) only drops the selection, which the caret placement that follows does anyway.
    if (start >= 0)
        m_edit.SetCaret(m_sentence, end, m_side);
}
