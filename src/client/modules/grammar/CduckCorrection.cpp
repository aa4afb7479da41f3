/*
 * Takes one finding of the grammar checker from its raw record to the user's decision. The
 * constructor works out the span, fetches the messages through ops() and fills the candidates or
 * the groups. The closing actions then change m_text, mark the error records or set a flag, and
 * leave a close code. Changed text goes through handToHost, which also stores it in the check, so
 * that a later dialog of the same check can start from it. The check, the connection and the error
 * records are shared state, and the check's current error must be set before construction.
 */
#include "modules/grammar/CduckCorrection.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "codepage/CodePage.h"
#include "modules/grammar/DuckState.h"

using namespace duck;

namespace {

GcUser& user() { return *conn().user; }

// Error record i of the last sentence; null outside the records the checker gave.
GcError* errorAt(int i)
{
    if (i < 0 || i >= kGcMaxErrors)
        return nullptr;
    // The records end at the first null pointer, so index 5 counts only when 0 to 5 are all set.
    for (int k = 0; k <= i; ++k)
        if (!user().errors[k])
            return nullptr;
    return user().errors[i];
}

// A record without replacement text counts as having none, whatever its count field says. Callers
// keep k below this result, because replacement() does not check it.
int replacementCount(const GcError& e)
{
    return e.replacements ? std::min<int>(e.replacementCount, kGcMaxReplacements) : 0;
}

// The replacements of an error share one block of text, and the offsets tell where each one
// starts.
std::string replacement(const GcError& e, int k)
{
    const char* text = e.replacements + e.replacementOffsets[k];
    return std::string(text, strnlen(text, 1024));
}

// The finding's word, at most limit bytes.
std::string wordOf(const GcError& e, size_t limit)
{
    if (e.word < 0 || e.word >= kGcMaxWords)
        return {};
    const char* text = user().words[e.word].text;
    // The field's own size also limits the read, so a word that fills the field without a
    // terminator does not run into the next one.
    return std::string(text, strnlen(text, std::min(limit, sizeof user().words[e.word].text)));
}

void replaceAll(std::string& text, const std::string& from, const std::string& to, bool once = false)
{
    // The search goes on behind the inserted text; otherwise turning "\r" into "\r\n" would find
    // its own "\r" again and never end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
        if (once)
            return;
    }
}

// A checker text (Shift-JIS) as the dialog shows it: the French spacing of the rule file's language
// mark, then UTF-8 with braces and brackets as quotes.
std::string shown(const char* text, const GcError& e)
{
    if (!text)
        return {};
    std::string bytes(text, strnlen(text, 64 * 1024));
    // The index is checked before the rule file is looked up; an error outside the range, or one
    // whose file has no mark, skips the spacing step.
    const GcRuleFile* file = e.ruleFile <= kGcUserRuleFiles ? user().ruleFiles[e.ruleFile] : nullptr;
    if (file && file->mark && file->mark[0] == 5) {
        // Bytes are exchanged one for one, so the length stays the same, and the loop stops one
        // byte early because it looks at the following byte.
        for (size_t i = 0; i + 1 < bytes.size(); ++i) {
            const unsigned char next = static_cast<unsigned char>(bytes[i + 1]);
            if (bytes[i] == ' ' && (next == ':' || next == ';' || next == 187))
                bytes[i] = static_cast<char>(160);
            if (static_cast<unsigned char>(bytes[i]) == 171 && bytes[i + 1] == ' ')
                bytes[i + 1] = static_cast<char>(160);
        }
    }
    std::string utf8;
    codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, bytes, utf8);
    // This must come after the conversion: the second byte of a Shift-JIS character can have the
    // value of a bracket or brace, while in UTF-8 those values stand only for the characters
    // themselves.
    for (char& c : utf8)
        if (c == '{' || c == '}' || c == '[' || c == ']')
            c = '\'';
    return utf8;
}

std::string lowerFirst(std::string text)
{
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

// The end of the text is a valid result, since spans are half-open.
int clampTo(int value, const std::string& text) { return std::clamp(value, 0, static_cast<int>(text.size())); }

}  // namespace

CduckCorrection::CduckCorrection()
{
    Check& c = check();
    const GcError& e = *c.current;
    // When an earlier correction in this check has changed the sentence, the dialog works on that
    // text.
    m_original = c.hasEdited ? c.edited : c.sentence;
    m_text = m_original;
    // A whole-sentence finding takes precedence over a deletion, and a deletion has its own range,
    // which may differ from the error's start and length.
    if (e.wholeSentence) {
        m_spanStart = 0;
        m_spanEnd = static_cast<int>(m_text.size());
    } else if (e.deletes) {
        m_spanStart = e.deleteStart;
        m_spanEnd = e.deleteStart + e.deleteLength;
    } else {
        m_spanStart = e.start;
        m_spanEnd = e.start + e.length;
    }
    m_spanStart = clampTo(m_spanStart, m_text);
    // The end is never before the start, so later lengths cannot be negative. In a 10-byte text,
    // start 8 with length 5 gives 8 to 10, and start 12 gives the empty span 10 to 10.
    m_spanEnd = std::max(m_spanStart, clampTo(m_spanEnd, m_text));
    // For a combined error the selection comes from showGroup, which fillGroups calls.
    if (!c.combined) {
        m_selStart = m_spanStart;
        m_selEnd = m_spanEnd;
    }
    // Without a message or group there is nothing to show, so the dialog is closed before
    // candidates are looked up.
    if (c.combined ? fillGroups() == 0 : !fillSingleMessage()) {
        close(0);
        return;
    }
    m_explainEnabled = e.hasExplanation != 0;
    if (e.kind & 2) {
        const char* text = nullptr;
        const std::uint16_t* offsets = nullptr;
        std::uint16_t state = 0;
        // Ignore stays off when the lookup answers 703 for the word, of which at most 32 bytes are
        // passed.
        m_ignoreEnabled =
            ops().alternatives(wordOf(e, 32).c_str(), &text, &offsets, &state, 1, 0, &user()) != 703;
    }
    // In the combined case showGroup has already set the candidates and the Delete state, so
    // neither may be overwritten here.
    if (!c.combined)
        fillCandidates();
    if (!c.combined)
        m_deleteEnabled = e.deletes != 0;
}

bool CduckCorrection::fillSingleMessage()
{
    GcError& e = *check().current;
    // The checker takes the description of the rule while its state is held.
    unsigned char state = 1;
    ops().profile(static_cast<unsigned char>(e.ruleType), static_cast<unsigned char>(e.rule), 16, &state, e.ruleFile,
                  &user());
    void* description = nullptr;
    unsigned char flag = 0;
    ops().desc(1, 0, 1, 0, &description, &flag, e.ruleFile, &user());
    ops().desc(2, 0, 0, 0, &description, nullptr, e.ruleFile, &user());
    // The same profile call with 0 ends what the call with 1 began. The two must enclose the desc
    // calls, so no early return belongs between them.
    state = 0;
    ops().profile(static_cast<unsigned char>(e.ruleType), static_cast<unsigned char>(e.rule), 16, &state, e.ruleFile,
                  &user());

    GcMessageRequest request{6, {}};
    ops().message(1, &e, &request, &user());
    // The second message call is made on this path too, and the false result makes the constructor
    // close the dialog.
    if (!request.texts[1]) {
        ops().message(2, &e, &request, &user());
        return false;
    }
    std::string text = shown(request.texts[1], e);
    replaceAll(text, "メイン辞書にもユーザー辞書にも", "英文チェック用辞書に", true);
    if (request.texts[2]) {
        std::string second = shown(request.texts[2], e);
        // This order matters: if "\x01" became "\r\n" first, the step for "\r" would then turn it
        // into "\r\n\n".
        replaceAll(second, "\r", "\r\n");
        replaceAll(second, "\x01", "\r\n");
        text += "\r\n\r\n" + second;
    }
    m_message = std::move(text);
    // The texts belong to the request until this call, so they are copied through shown() before
    // it.
    ops().message(2, &e, &request, &user());
    return true;
}

// Builds the alternatives of a combined error. Inside a group the errors are linked by next, and
// the last error's alternative leads to the first error of the following group. Returns the number
// of groups, where 0 makes the constructor close.
int CduckCorrection::fillGroups()
{
    Check& c = check();
    int start = c.groupStart;
    // An alternative that is out of range or already taken ends the search, so a loop in the links
    // cannot yield the same group twice.
    while (m_groups.size() < 3 && errorAt(start) && !c.done[start]) {
        Group g;
        g.first = start;
        g.start = INT_MAX;
        int maxStart = INT_MIN;
        int last = start;
        // The chain is the checker's: it ends at its first error, outside the records, at an error
        // already taken, or after as many steps as there are records.
        for (int cur = start, steps = 0; steps < kGcMaxErrors; ++steps) {
            GcError* e = errorAt(cur);
            if (!e || (steps > 0 && (cur == start || c.done[cur])))
                break;
            // The mark lasts beyond this dialog, since it is kept in the check.
            c.done[cur] = 1;
            g.members.push_back(cur);
            last = cur;
            GcMessageRequest request{2, {}};
            ops().message(1, e, &request, &user());
            const std::string text = shown(request.texts[1], *e);
            ops().message(2, e, &request, &user());
            // Messages after the first are joined as continuations, so their leading capital is
            // lowered.
            g.text += g.members.size() == 1 ? text : "また、" + lowerFirst(text);
            const int count = replacementCount(*e);
            // Single replacements are collected into one name, so "a" and "the" give "a / the".
            // The first error with several replacements supplies the list instead.
            if (count == 1)
                g.name += (g.name.empty() ? "" : " / ") + replacement(*e, 0);
            else if (count > 1 && g.candidatesFrom < 0)
                g.candidatesFrom = cur;
            g.start = std::min(g.start, e->start);
            // The group ends where its rightmost-starting error ends: starts 5 and 12 with lengths
            // 3 and 2 give the span 5 to 14. On equal starts the later one in the chain decides.
            if (e->start >= maxStart) {
                maxStart = e->start;
                g.end = e->start + e->length;
            }
            g.deletes = g.deletes || e->deletes;
            cur = e->next;
        }
        g.start = clampTo(g.start, m_text);
        g.end = std::max(g.start, clampTo(g.end, m_text));
        // The closing remark is asked of the last error in the chain and put after the joined
        // messages.
        GcMessageRequest closing{4, {}};
        ops().message(1, errorAt(last), &closing, &user());
        if (closing.texts[2])
            g.text += "  " + shown(closing.texts[2], *errorAt(last));
        ops().message(2, errorAt(last), &closing, &user());
        m_groups.push_back(std::move(g));
        start = errorAt(last)->alternative;
    }
    // A single group is shown like an ordinary message; with several, the window reads the text of
    // each group.
    if (m_groups.size() == 1)
        m_message = m_groups[0].text;
    if (!m_groups.empty())
        showGroup(0);
    return static_cast<int>(m_groups.size());
}

// Makes a group current and rebuilds the selection, candidates and buttons from it. The index must
// be valid; ChooseGroup checks it for the user's choice.
void CduckCorrection::showGroup(int group)
{
    m_group = group;
    const Group& g = m_groups[group];
    if (g.start >= 0) {
        m_selStart = g.start;
        m_selEnd = g.end;
    }
    m_candidates.clear();
    // candidatesFrom is -1 when no member has several replacements; errorAt then gives null and
    // the joined name becomes the single candidate.
    if (const GcError* e = errorAt(g.candidatesFrom))
        for (int k = 0; k < replacementCount(*e); ++k)
            m_candidates.push_back(replacement(*e, k));
    else if (!g.name.empty())
        m_candidates.push_back(g.name);
    // The flags are set before the blank entry is added, since that entry would make the list look
    // filled.
    m_listEnabled = m_replaceEnabled = !m_candidates.empty();
    if (m_candidates.empty())
        m_candidates.emplace_back();
    m_selected = 0;
    m_deleteEnabled = g.deletes;
}

// Replacements in the error record come first. Only when there are none, and the kind asks for it,
// is the word looked up through ops().alternatives.
void CduckCorrection::fillCandidates()
{
    const GcError& e = *check().current;
    m_candidates.clear();
    const int count = replacementCount(e);
    bool show = false;
    if (count > 0) {
        show = true;
        for (int k = 0; k < count; ++k)
            m_candidates.push_back(replacement(e, k));
    } else if (e.kind & 1) {
        const std::string word = wordOf(e, sizeof(GcWord::text));
        const char* text = nullptr;
        const std::uint16_t* offsets = nullptr;
        std::uint16_t state = 0;
        int first = ops().alternatives(word.c_str(), &text, &offsets, &state, 0, 0, &user());
        // This lookup runs only once the personal dictionary is open, which Ignore does on first
        // use.
        const int personal = conn().personalOpen ? ops().alternatives(word.c_str(), &text, &offsets, &state, 1, 0, &user()) : 0;
        // The first lookup is repeated while it answers 703, with 100 rounds as the limit so that
        // it cannot hang.
        for (int round = 0; first == 703 && round < 100; ++round)
            first = ops().alternatives(word.c_str(), &text, &offsets, &state, 0, 0, &user());
        const int finish = ops().alternatives(word.c_str(), &text, &offsets, &state, 2, 0, &user());
        if (first == 704 || personal == 703 || finish == 703) {
            show = true;
            // The offsets are the checker's, ended by 1000, into a text shorter than that.
            if (text && *text && offsets)
                for (int k = 0; k < 1000 && offsets[k] < 1000; ++k)
                    m_candidates.emplace_back(text + offsets[k], strnlen(text + offsets[k], 1000 - offsets[k]));
        }
    }
    m_listEnabled = m_replaceEnabled = show && !m_candidates.empty();
    if (m_candidates.empty())
        m_candidates.emplace_back();
    // With -1 nothing is selected, and Replace would take an empty candidate.
    m_selected = m_listEnabled ? 0 : -1;
}

void CduckCorrection::SelectCandidate(int index)
{
    if (index >= 0 && index < static_cast<int>(m_candidates.size()))
        m_selected = index;
}

void CduckCorrection::Edit(const std::string& text)
{
    // Changing the text in Replace or Delete can come back as an edit; such calls are dropped, as
    // are edits after closing.
    if (m_busy || m_closed != kOpen)
        return;
    m_handEdited = true;
    m_replaceCaption = "編集(&A)";
    // The candidates and spans belong to the sentence before typing, so from here on only the
    // typed text can be handed over.
    m_candidates.clear();
    m_selected = -1;
    m_replaceEnabled = true;
    m_deleteEnabled = m_ignoreEnabled = m_listEnabled = false;
    m_text = text;
    // The flag is set here but not cleared, even if the user types the earlier text back.
    if (m_text != m_original)
        check().textChanged = true;
}

void CduckCorrection::decide(unsigned char decision)
{
    if (!check().combined) {
        check().current->decision = decision;
        return;
    }
    // Choosing one group rejects the others: Replace on the first of two groups gives its members
    // 1 and the second group's members 2. Skip passes 2, so all groups get it.
    for (size_t g = 0; g < m_groups.size(); ++g)
        for (int member : m_groups[g].members)
            errorAt(member)->decision = static_cast<int>(g) == m_group ? decision : 2;
}

void CduckCorrection::Replace()
{
    if (m_closed != kOpen)
        return;
    m_busy = true;
    // The candidate is copied first and is empty when nothing is selected.
    const std::string candidate =
        m_selected >= 0 && m_selected < static_cast<int>(m_candidates.size()) ? m_candidates[m_selected] : "";
    if (m_handEdited) {
        // After a hand edit the typed sentence is already in m_text, so no span is replaced and
        // just the current error is marked.
        check().current->decision = 3;
    } else if (!check().combined) {
        const GcError& e = *check().current;
        const int start = clampTo(e.start, m_text);
        const int end = std::max(start, clampTo(e.start + e.length, m_text));
        m_text.replace(start, end - start, candidate);
        decide(1);
    } else {
        // From the last span to the first, so that each replacement leaves the others' offsets.
        std::vector<int> members = m_groups[m_group].members;
        // With spans at 5 and 20, the one at 20 is changed first and the offset 5 stays right. The
        // sort works on a copy, so the group keeps its chain order.
        std::stable_sort(members.begin(), members.end(),
                         [](int a, int b) { return errorAt(a)->start > errorAt(b)->start; });
        for (int member : members) {
            const GcError& e = *errorAt(member);
            const int start = clampTo(e.start, m_text);
            const int end = std::max(start, clampTo(e.start + e.length, m_text));
            // A member with exactly one replacement uses its own; the selected candidate serves
            // the others.
            m_text.replace(start, end - start, replacementCount(e) == 1 ? replacement(e, 0) : candidate);
        }
        decide(1);
    }
    m_busy = false;
    // Nothing is sent when the text is unchanged, the candidate is empty and there was no hand
    // edit. A candidate equal to the old word is still sent.
    if (m_text != m_original || !candidate.empty() || m_handEdited)
        handToHost();
    close(1);
}

void CduckCorrection::Delete()
{
    if (m_closed != kOpen)
        return;
    m_busy = true;
    // The selection was clamped to the unedited sentence, and Edit switches the Delete button off.
    m_text.erase(m_selStart, m_selEnd - m_selStart);
    m_busy = false;
    handToHost();
    close(1);
}

void CduckCorrection::Skip()
{
    if (m_closed != kOpen)
        return;
    if (m_handEdited) {
        // Skipping after typing discards the edit and records no decision for the finding.
        close(3);
        return;
    }
    decide(2);
    close(1);
}

void CduckCorrection::Ignore()
{
    if (m_closed != kOpen)
        return;
    Connection& cn = conn();
    // The dictionary is opened once per connection. If that fails, the dialog closes and the next
    // Ignore tries again.
    if (!cn.personalOpen) {
        cn.request.opened = 0;
        const int opened = ops().personal(1, &cn.request, &user());
        if (opened != 0) {
            duck::Message(cn.owner, opened == 1     ? "Insufficient memory to initialize Personal Dictionary"
                              : opened == -16 ? "Personal Dictionary Not Implemented."
                                              : "Unable to initialize Personal Dictionary");
            close(0);
            return;
        }
        cn.personalOpen = true;
    }
    const std::string word = wordOf(*check().current, 45);
    // The 46 cleared bytes hold a word of at most 45, so a terminating zero is left behind it.
    std::memset(cn.request.word, 0, 46);
    std::memcpy(cn.request.word, word.data(), word.size());
    if (ops().personal(2, &cn.request, &user()) != 0)
        duck::Message(cn.owner, "個人用辞書への単語の追加中にエラーが発生しました");
    close(0);
}

void CduckCorrection::ChooseGroup(int group)
{
    if (m_closed == kOpen && group >= 0 && group < static_cast<int>(m_groups.size()))
        showGroup(group);
}

void CduckCorrection::SkipSentence()
{
    // The finding keeps its decision; the flag in the check carries the request.
    check().skipRest = true;
    close(1);
}

void CduckCorrection::Stop()
{
    DuckCheckCancelled() = 1;
    close(1);
}

// Fetches the text without closing the dialog, so the user can go on to decide. A non-zero answer
// to the first call returns at once, without the second call.
std::string CduckCorrection::Explain()
{
    GcError& e = *check().current;
    GcMessageRequest request{8, {}};
    if (ops().message(1, &e, &request, &user()) != 0)
        return {};
    const std::string text = shown(request.texts[3], e);
    ops().message(2, &e, &request, &user());
    // Japanese explanations (languages 713 to 715) are narrower.
    const int language = conn().language;
    return DuckWrapText(text, language >= 713 && language <= 715 ? 72 : 82);
}

void CduckCorrection::handToHost()
{
    Check& c = check();
    // The whole sentence goes to the host, however long the hand edit made it.
    c.edited = m_text;
    c.hasEdited = true;
    c.replaced = true;
    DuckHostExchange& x = DuckGetHostExchange();
    // The host gets a pointer into c.edited, not a copy, so that string must not change or go away
    // while the exchange is in use.
    x.text = c.edited.c_str();
    SendToHost(x.replaceCommand);
    // The selection follows the replacement because it covers the new text: offset 100 and a
    // sentence of 25 bytes give 100 to 125.
    x.start = c.hostOffset;
    x.end = c.hostOffset + static_cast<int>(c.edited.size());
    SendToHost(x.selectCommand);
    c.recheck = true;
}

namespace {

std::vector<std::string> codePoints(const std::string& utf8)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The first byte gives the length: E3 means three bytes. A stray byte counts as one
        // character, so the loop moves on even in malformed text.
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        out.push_back(utf8.substr(i, n));
        i += n;
    }
    return out;
}

bool in(const std::string& ch, const std::string& set)
{
    for (const std::string& member : codePoints(set))
        if (member == ch)
            return true;
    return false;
}

const std::string kNoStart = "!).:;?]}»、。，．：；？！゛゜ヽヾゝゞ々ー―‐’”）〕］｝〉》」』】°′″℃％ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ";
const std::string kNoEnd = "#$(@[{«‘“（〔［｛〈《「『【￥＄￠￡＃＠§〒";

}  // namespace

std::string DuckWrapText(const std::string& utf8, int width)
{
    std::string result;
    std::vector<std::string> line;
    int column = 0;
    // A character of more than one byte counts as two columns, accented Latin letters included.
    auto widthOf = [](const std::string& ch) { return ch.size() == 1 ? 1 : 2; };
    // Writes the first count characters as a line and keeps the rest for the next one. Spaces at
    // the end are left out of the output but still removed from the buffer, and a count of 0 gives
    // a blank line.
    auto flush = [&](size_t count) {
        size_t shownCount = count;
        while (shownCount > 0 && line[shownCount - 1] == " ")
            --shownCount;
        for (size_t i = 0; i < shownCount; ++i)
            result += line[i];
        result += "\n";
        line.erase(line.begin(), line.begin() + static_cast<long>(count));
        column = 0;
        for (const std::string& ch : line)
            column += widthOf(ch);
    };
    for (std::string ch : codePoints(utf8)) {
        // Dropping "\r" makes "\r\n" count as one break.
        if (ch == "\r")
            continue;
        if (ch == "\n") {
            flush(line.size());
            continue;
        }
        if (ch == "\t") {
            // At column 10 a tab adds six spaces, up to column 16, but it stops at the line's
            // width.
            const int spaces = 8 - column % 8;
            for (int i = 0; i < spaces && column < width; ++i, ++column)
                line.push_back(" ");
            continue;
        }
        // The break is made before the character is added. On an empty line it is placed even if
        // too wide, so the loop makes progress.
        if (column + widthOf(ch) > width && !line.empty()) {
            size_t cut = line.size();
            // English breaks at its last space; otherwise the kinsoku rules move the break back.
            if (ch.size() == 1 && ch != " ") {
                for (size_t i = line.size(); i > 1; --i)
                    if (line[i - 1] == " ") {
                        // The space stays on the finished line, where flush trims it. At width 10,
                        // "hello world" breaks when "d" arrives: "hello" is written and "worl" is
                        // carried over.
                        cut = i;
                        break;
                    }
            }
            if (cut == line.size()) {
                // The last character moves down so that the new line does not begin with ch.
                // Opening brackets now left at the end then follow it, but one character stays on
                // the line.
                if (in(ch, kNoStart) && cut > 1)
                    --cut;
                while (cut > 1 && in(line[cut - 1], kNoEnd))
                    --cut;
            }
            flush(cut);
            // A space at the break is dropped rather than starting the next line.
            if (ch == " " && line.empty())
                continue;
        }
        line.push_back(ch);
        column += widthOf(ch);
    }
    // Text that ends in a line break has an empty buffer here and gets no extra line.
    if (!line.empty())
        flush(line.size());
    return result;
}
