#pragma once

#include <string>
#include <vector>

#include "grammar/gcdllwnt.h"

// The correction dialog of one finding ("英文チェック"), without its window: the sentence with the
// finding's span, the messages (one error, or up to three alternative groups of a combined error),
// the candidates, which buttons work, and what each command does to the sentence, the finding and
// the host. The window shows what this holds and passes every user action to it; the dialog is
// closed once Closed() is not -1. Texts for the window are UTF-8.
class CduckCorrection {
public:
    // Close codes: 0 nothing more for this finding, 1 done, 3 open again on the sentence as it was.
    static constexpr int kOpen = -1;

    // Prepares the dialog for the current finding of the check; it may close at once (0) when its
    // messages cannot be had.
    CduckCorrection();

    struct Group {
        int first = -1;
        std::vector<int> members;  // in chain order
        int start = 0;
        int end = 0;
        bool deletes = false;
        std::string text;  // the group's message
        std::string name;  // its single replacements joined with " / "
        int candidatesFrom = -1;  // the error whose several replacements are the group's candidates
    };

    // What the window shows.
    const std::string& Text() const { return m_text; }
    int SelStart() const { return m_selStart; }
    int SelEnd() const { return m_selEnd; }
    const std::string& Message() const { return m_message; }
    const std::vector<Group>& Groups() const { return m_groups; }
    int CurrentGroup() const { return m_group; }
    const std::vector<std::string>& Candidates() const { return m_candidates; }
    int SelectedCandidate() const { return m_selected; }
    bool ListEnabled() const { return m_listEnabled; }
    bool ReplaceEnabled() const { return m_replaceEnabled; }
    bool DeleteEnabled() const { return m_deleteEnabled; }
    bool IgnoreEnabled() const { return m_ignoreEnabled; }
    bool ExplainEnabled() const { return m_explainEnabled; }
    const std::string& ReplaceCaption() const { return m_replaceCaption; }
    int Closed() const { return m_closed; }

    // User actions.
    void SelectCandidate(int index);
    // The sentence typed over by the user.
    void Edit(const std::string& text);
    // Replace (or a double click in the list).
    void Replace();
    void Delete();
    void Skip();
    // Adds the finding's word to the personal dictionary.
    void Ignore();
    void ChooseGroup(int group);
    void SkipSentence();
    // Stop, or the close box.
    void Stop();
    // The explanation broken into lines for its window; empty when the checker has none.
    std::string Explain();

private:
    bool fillSingleMessage();
    int fillGroups();
    void fillCandidates();
    void showGroup(int group);
    void handToHost();
    void decide(unsigned char decision);
    void close(int code) { m_closed = code; }

    std::string m_original;
    std::string m_text;
    int m_selStart = 0;
    int m_selEnd = 0;
    int m_spanStart = 0;
    int m_spanEnd = 0;
    std::string m_message;
    std::vector<Group> m_groups;
    int m_group = 0;
    std::vector<std::string> m_candidates;
    int m_selected = -1;
    bool m_listEnabled = true;
    bool m_replaceEnabled = false;
    bool m_deleteEnabled = false;
    bool m_ignoreEnabled = false;
    bool m_explainEnabled = false;
    bool m_handEdited = false;
    bool m_busy = false;  // Replace or Delete is changing the text
    std::string m_replaceCaption = "置換(&A)";
    int m_closed = kOpen;
};

// The explanation's text broken into lines of at most width columns (a double-width character
// counts two), tabs to columns of 8, with the Japanese rules for characters that may not start or
// end a line. Lines end with "\n".
std::string DuckWrapText(const std::string& utf8, int width);
