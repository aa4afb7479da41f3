/*
 * Walks a text sentence by sentence through the checker while the user corrects it in the host
 * window. DuckCheckText copies the range and calls sentenceStep until the text ends, the user
 * stops or the checker answers with a code that ends the run. Each step has the host select the
 * sentence; errorLoop then offers the reported errors in a dialog, and recheckLoop checks the
 * sentence again once a correction asks for it. These functions pass their results through the
 * flags in check() and the host exchange, so the order in which flags are reset matters.
 */
#include <algorithm>

#include "modules/grammar/CduckCorrection.h"
#include "modules/grammar/DuckGc.h"
#include "modules/grammar/DuckState.h"

using namespace duck;

namespace {

constexpr int kStopped = -106;
// Internal answer of sentenceStep; DuckCheckText turns it into 0 for its caller.
constexpr int kEndOfText = 4;
// Sentence-mode bits: the first sentence of a text, and a re-check of a corrected sentence.
constexpr int kFirstSentence = 0x40;
constexpr int kRecheck = 128;

// Position and remaining count bytes of the uncorrected copy; corrections never move them, since
// Check::hostOffset follows the host's text instead.
struct TextCheck {
    std::string copy;
    int position = 0;
    int remaining = 0;
};

bool hostGone() { return DuckGetHostExchange().host == nullptr; }

// A model that is already closed is not shown, and without an installed dialog the error is
// skipped. After a modal run the model's own close code wins over the one the window returned.
int runDialog(CduckCorrection& dialog)
{
    if (dialog.Closed() != CduckCorrection::kOpen)
        return dialog.Closed();
    if (!DuckGetUi().runDialog) {
        dialog.Skip();
        return dialog.Closed();
    }
    const int code = DuckGetUi().runDialog(dialog);
    return dialog.Closed() != CduckCorrection::kOpen ? dialog.Closed() : code;
}

void errorLoop()
{
    Check& c = check();
    GcUser& user = *conn().user;
    c.done.fill(0);
    // The error list ends at its first null pointer or at kGcMaxErrors.
    for (int i = 0; i < kGcMaxErrors && user.errors[i]; ++i) {
        if (c.done[i])
            continue;
        GcError& e = *user.errors[i];
        c.current = &e;
        c.recheck = false;
        c.textChanged = false;
        // -1 means no link. An error linked to others is not marked done by this loop, which marks
        // single errors only.
        c.combined = e.next != -1 || e.alternative != -1;
        c.groupStart = i;
        unsigned char state = 0;
        const int queried = ops().profile(static_cast<unsigned char>(e.ruleType), static_cast<unsigned char>(e.rule), 1,
                                          &state, e.ruleFile, &user);
        if (queried != 0) {
            Message(conn().owner, "Gprofile() エラー : " + std::to_string(queried));
            break;
        }
        if (state == 0 || state == 16) {
            int code = 0;
            // Code 3 asks for the same error again, each round with a fresh model; a stop or a
            // vanished host ends the repetition.
            do {
                CduckCorrection dialog;
                code = runDialog(dialog);
            } while (code == 3 && !hostGone() && !DuckCheckCancelled());
        }
        // After a correction the remaining errors belong to the old sentence, so they are dropped
        // and recheckLoop fetches new ones.
        if (c.recheck || c.skipRest)
            break;
        if (!c.combined)
            c.done[i] = 1;
        if (PumpAndTest())
            break;
    }
}

void recheckLoop()
{
    Check& c = check();
    GcUser& user = *conn().user;
    // c.mode still holds the first-sentence bit here if this is the first sentence, because
    // DuckCheckText clears it after the step.
    const int mode = c.mode | kRecheck;
    while (c.recheck && !DuckCheckCancelled() && !hostGone()) {
        // Lowered before the check, so the loop ends unless a dialog in errorLoop raises it again.
        c.recheck = false;
        int taken = 0;
        const int code = ops().check(c.edited.c_str(), static_cast<int>(c.edited.size()) + 1, mode, 0, &taken, &user);
        c.lastResult = code;
        if (code != 0 && code != 3)
            break;
        if (user.errors[0])
            errorLoop();
    }
    // Only the flag goes down: sentenceStep still needs the length of c.edited to move the host
    // offset.
    c.hasEdited = false;
}

void sentenceMessage(const std::string& text)
{
    // Owned by the host, without the connection's caption.
    Message(DuckGetHostExchange().host, text, false);
}

int sentenceStep(TextCheck& t)
{
    Check& c = check();
    GcUser& user = *conn().user;
    if (t.remaining <= 0 || t.position >= static_cast<int>(t.copy.size()) || t.copy[t.position] == '\0')
        return kEndOfText;
    int taken = 0;
    int result = ops().check(t.copy.c_str(), t.remaining, c.mode, t.position, &taken, &user);
    // Kept raw, because result is turned into 0 below for the codes that let the check go on.
    c.lastResult = result;
    c.replaced = false;
    c.hasEdited = false;
    // The checker's length stays inside the text and moves on by at least one byte.
    taken = std::clamp(taken, 1, std::max(1, static_cast<int>(t.copy.size()) - t.position));

    std::string sentence = t.copy.substr(t.position, taken);
    const size_t nul = sentence.find('\0');
    if (nul != std::string::npos)
        sentence.resize(nul);
    // Texts here end their lines in LF alone, so each line-end byte and space goes by itself.
    while (!sentence.empty() && (sentence.back() == '\n' || sentence.back() == '\r' || sentence.back() == ' '))
        sentence.pop_back();
    c.sentence = sentence;
    DuckHostExchange& x = DuckGetHostExchange();
    // The host reads the span while it handles the select command, so both ends are set before it
    // is sent.
    x.start = c.hostOffset;
    x.end = c.hostOffset + static_cast<int>(sentence.size());
    SendToHost(x.selectCommand);
    // Handling the command may have destroyed the host, so it is tested again.
    if (!hostGone())
        x.host->ScrollCaret();

    if (sentence.empty()) {
        t.remaining = 0;
        result = 0;
    } else {
        switch (result) {
        case 0:
        case 3:
            if (user.errors[0]) {
                errorLoop();
                recheckLoop();
            }
            result = 0;
            break;
        case 1: result = 0; break;
        case 2:
            sentenceMessage("この文は多量のエラーを含んでいるので、処理できません。");
            result = 0;
            break;
        case -50:
            sentenceMessage("この文はスキップします。");
            result = 0;
            break;
        case -51:
            sentenceMessage("この文に対して文法チェックをすることができませんでした。スペルチェックのみを行ないます。");
            result = 0;
            break;
        case -52:
            sentenceMessage("メモリが不足したため、この文の処理をスキップします。");
            result = 0;
            break;
        default: sentenceMessage("Return code " + std::to_string(result) + " received from GCS()"); break;
        }
    }
    if (result == 0) {
        // The next sentence starts after this one as the host now holds it, and after the line
        // ends and spaces that were stripped from it.
        const int stripped = taken - static_cast<int>(sentence.size());
        // Example: "He go." plus a line feed takes 7 bytes, 1 of them stripped. Replaced by "He
        // goes." (8 bytes), it moves the host offset by 8 + 1 = 9, while the position in the copy
        // moves by 7.
        c.hostOffset += (c.replaced ? static_cast<int>(c.edited.size()) : static_cast<int>(sentence.size())) + stripped;
        t.remaining -= taken;
        if (t.remaining > 0)
            t.position += taken;
    }
    // Cleared last, since the offset above is computed from its length.
    c.edited.clear();
    return result;
}

}  // namespace

namespace duck {

void SendToHost(unsigned id)
{
    if (DuckHost* host = DuckGetHostExchange().host)
        host->OnDuckCommand(id);
}

// Called between errors and between sentences, which lets window messages through during a long
// check. A vanished host is recorded as a cancel, so later tests of the flag see it too.
bool PumpAndTest()
{
    if (DuckGetUi().pump)
        DuckGetUi().pump();
    if (hostGone())
        DuckCheckCancelled() = 1;
    return DuckCheckCancelled() != 0;
}

}  // namespace duck

// Clears the exchange only if this host is the one being checked; the null pointer is how the
// running loops notice that it is gone.
DuckHost::~DuckHost()
{
    DuckHostExchange& x = DuckGetHostExchange();
    if (x.host == this)
        x.host = nullptr;
}

DuckHostExchange& DuckGetHostExchange()
{
    static DuckHostExchange exchange;
    return exchange;
}

std::int32_t& DuckCheckCancelled()
{
    static std::int32_t cancelled = 0;
    return cancelled;
}

int DuckCheckText(DuckHost* host, unsigned selectCommand, unsigned replaceCommand, const char* text, int length,
                  int start, int end, int spelling)
{
    Check& c = check();
    // The pump and the dialogs dispatch window messages, so a second call can arrive while a check
    // is running.
    if (c.running)
        return -102;
    if (!conn().initialised || !conn().user)
        return -103;
    // Lowers the running flag on every return path and drops current, which points into the
    // checker's error list.
    struct Running {
        Running() { check().running = true; }
        ~Running()
        {
            check().running = false;
            check().current = nullptr;
        }
    } running;

    DuckHostExchange& x = DuckGetHostExchange();
    // The struct declares end before start, hence the order of these two values.
    x = DuckHostExchange{host, selectCommand, replaceCommand, end, start, nullptr};
    DuckCheckCancelled() = 0;
    c.hostOffset = start;
    c.skipRest = false;
    if (!text || length < 0)
        length = 0;
    // Start is clamped first because end depends on it: length 10 with start 12 and end 4 gives 10
    // and 10, an empty range.
    start = std::clamp(start, 0, length);
    end = std::clamp(end, start, length);
    TextCheck t;
    t.copy.assign(text ? text + start : "", static_cast<size_t>(end - start));
    // One more than the bytes, for the closing NUL: 7 bytes give 8, and a sentence of 7 leaves 1,
    // which ends the loop below. An empty range starts at 1 and checks nothing.
    t.remaining = end - start + 1;

    GcUser& user = *conn().user;
    const int begun = ops().stats(1, &user);
    if (begun != 0 && begun != -16)
        return begun;
    user.continued = 0;
    c.mode = (spelling ? 1 : 4) | kFirstSentence;
    int stop = 0;
    while (stop == 0 && t.remaining > 1) {
        if (PumpAndTest()) {
            stop = kStopped;
            break;
        }
        c.skipRest = false;
        stop = sentenceStep(t);
        // Uses the latest check's code, which is that of the re-check if the sentence was
        // corrected.
        user.continued = (c.lastResult == 0 && user.sentenceEnd == 0) ? 1 : 0;
        c.mode &= ~kFirstSentence;
        if (stop == 0 && (DuckCheckCancelled() || hostGone()))
            stop = kStopped;
    }
    // A stop overrides whatever code the step returned. The empty span makes the host's last
    // select command cover 0 to 0; if the host is gone, nothing is sent.
    if (DuckCheckCancelled() || hostGone()) {
        DuckCheckCancelled() = 1;
        x.start = x.end = 0;
        SendToHost(x.selectCommand);
        stop = kStopped;
    } else if (DuckHost* h = x.host) {
        h->SetSel(-1, 0);
        h->SetSel(end, end);
    }
    return stop == kEndOfText ? 0 : stop;
}
