#pragma once

#include "modules/cmd/CcmdBase.h"

#include <cstdint>
#include <string>
#include <vector>

class CdataNBase;
class CeditNEditBase;
class CengineAccessParam;
struct DengineMarks;
struct DengineWordEntry;
struct DengineYougoEntry;

// The editing commands of a pair-document window: clipboard, undo, select all, bookmarks, the special
// pastes, the original as read, the thesaurus, and the word commands that ask the engine (word
// correspondence, equivalents and parts of speech with learning, other interpretations,
// terminology). One object serves one Execute; its text and phrase buffers are its own, so a
// command never sees what an earlier one left. GUI thread only.
class CcmdEdit : public CcmdBase {
public:
    using CcmdBase::CcmdBase;
    void Execute(int id, DcmdParam* param) override;

    // Character classes of Shift-JIS text for finding a word: 0 ASCII letter or digit, 1 other
    // ASCII, 2 half-width katakana, 3 hiragana, 4 katakana, 5 voicing and prolonged-sound marks,
    // 6 kanji, 7 other double-byte characters.
    static int CharClass(const std::string& text, size_t at);
    // The word around byte offset at: [start, end) in bytes; false for an offset outside the text.
    static bool FindWordAt(const std::string& text, size_t at, size_t& start, size_t& end);
    // The category of a part-of-speech name in a direction (0 EJ, 1 JE); -1 when it has none.
    static int PartsCategory(int direction, const std::string& name);
    // The terminology highlight records of an equivalent array (a 4-byte header, then count entries
    // of 52 bytes): entries past what the bytes hold are not read.
    static std::vector<std::vector<uint8_t>> HighlightRecords(const std::vector<uint8_t>& array, int count,
                                                               const std::vector<int>& yougoIds);
    // The translation ranges (start, length) of terminology mark records, as the replacement takes
    // them: one per sound record, equal ones once, highest start first.
    static std::vector<std::pair<int, int>> ReplaceRanges(const std::vector<DengineMarks>& records);
    // Ampersands doubled, so that a menu shows them.
    static std::string MenuText(const std::string& text);

    // Limits of the sentence buffers.
    static constexpr int kTextLimit = 2049;
    static constexpr int kDataLimit = 64000;
    static constexpr int kMaxPhrases = 32;
    static constexpr int kMaxPopupEntries = 19;
    static constexpr int kLongSentence = 1024;

private:
    using Handler = void (CcmdEdit::*)(int id, DcmdParam* param);
    struct Dentry {
        int first;
        int last;
        Handler handler;
    };
    static const Dentry kTable[];

    // Clipboard, undo, selection, bookmarks and the special pastes.
    void execEditCopy(int id, DcmdParam* param);
    void execEditCut(int id, DcmdParam* param);
    void execEditPaste(int id, DcmdParam* param);
    void execEditPasteLines(int id, DcmdParam* param);
    void execEditUndo(int id, DcmdParam* param);
    void execEditRedo(int id, DcmdParam* param);
    void execEditSelectAll(int id, DcmdParam* param);
    void execEditBookmark(int id, DcmdParam* param);
    void execEditBookmarkJump(int id, DcmdParam* param);
    void execEditBookmarkNumber(int id, DcmdParam* param);
    void execEditBookmarkCategory(int id, DcmdParam* param);
    void execEditSelectBookmarkCategory(int id, DcmdParam* param);
    void execEditThesaurus(int id, DcmdParam* param);
    void execEditSetOriginal(int id, DcmdParam* param);
    void execEditPastePreprocessed(int id, DcmdParam* param);

    // The word commands.
    void execEditShowCorrespondence(int id, DcmdParam* param);
    void execEditChangeEquiv(int id, DcmdParam* param);
    void execEditChangeParts(int id, DcmdParam* param);
    void execEditSelectEquiv(int id, DcmdParam* param);
    void execEditSelectParts(int id, DcmdParam* param);
    void execEditUnlearnEquiv(int id, DcmdParam* param);
    void execEditUnlearnParts(int id, DcmdParam* param);
    void execEditWordListClear(int id, DcmdParam* param);
    void execEditHoverCorrespondence(int id, DcmdParam* param);
    void execEditOtherUnderstand(int id, DcmdParam* param);
    void execEditShowYougo(int id, DcmdParam* param);
    void execEditReplaceYougo(int id, DcmdParam* param);
    void execEditHighlightYougo(int id, DcmdParam* param);

    // Common steps.
    void showCorrespondence();
    void hoverCorrespondence(int32_t sentence, int32_t offset, uint16_t side, int force);
    void showYougo(bool showPane);
    void changeList(bool parts);
    void selectChoice(bool parts, int index);
    void unlearn();
    bool loadSentToEngine(int32_t sentence, bool report);
    bool readSentence(int32_t sentence);
    bool getEquivAt(uint16_t side, int32_t offset, DengineMarks& marks, int& word, bool report);
    bool getEquivList(int word, std::vector<DengineWordEntry>& list, int& canLearn, int& allList);
    void getPartsList(int word, std::vector<DengineWordEntry>& list, int& canLearn);
    bool changeWord(bool parts, uint16_t side, int32_t sentence, int32_t offset, int word, int entry);
    void setPartsCategory(int direction, const std::string& name);
    void selectWordAt(int32_t sentence, int32_t offset, uint16_t side);
    void setMarks(int32_t sentence, const DengineMarks& marks);
    void setDictMode(int mode);
    bool learningActive();
    bool runActive();
    bool blockSelected();
    bool yougoReady(DengineYougoEntry& entry);
    void showMessage(unsigned type, unsigned id);
    void showEngineResult(int code);
    int askQuestion(unsigned type, unsigned id);
    CdataNBase* doc();
    CeditNEditBase* editor();
    uint16_t numbering();

    // The sentence as read for one command.
    std::string m_org;
    std::string m_trn;
    std::vector<uint8_t> m_data;
    std::vector<int16_t> m_orgPhrases;
    std::vector<int16_t> m_trnPhrases;
};

// Makes a CcmdEdit for each call, for the edit control's frame (else the active child frame).
class CcmdEditFactory : public CcmdFactory {
public:
    explicit CcmdEditFactory(CcmdEditLink* edit = nullptr) : m_pEdit(edit) {}
    std::unique_ptr<CcmdBase> Create() override;

private:
    CcmdEditLink* m_pEdit;
};
