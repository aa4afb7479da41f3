#pragma once

// Word registration into a JE user dictionary, the stand-in of the registration dialog library:
// the entry a user types (headword, part of speech, translation) becomes one dictionary source
// line and is stored with the engine's dictionary interface, always on the engine thread.

#include <string>

class CengineWorker;

// One entry, Shift-JIS.
struct DwordenrolEntry {
    std::string headword;
    std::string translation;
    // An index of WordenrolPartsOfSpeech, -1 for none.
    int partOfSpeech = -1;
};

// The parts of speech the dialog offers: the UTF-8 name shown and the code of the source form.
struct DwordenrolPos {
    const char* name;
    const char* code;
};
const DwordenrolPos* WordenrolPartsOfSpeech(int& count);

// The source line of an entry: "*headword(code) = translation", without the code when there is
// no part of speech. Empty when the headword or the translation is empty.
std::string WordenrolSourceLine(const DwordenrolEntry& entry);

// Stores the entry in the compiled user dictionary at path (without extension; made when it does
// not exist yet). 0 stored; otherwise the dictionary interface's code, with message (UTF-8) naming
// what failed, and nothing stored.
int WordenrolStore(CengineWorker& worker, const std::string& path, const DwordenrolEntry& entry, std::string& message);

// The registration dialogs, as the dictionary command calls them. JE: the dialog over parent (a
// wxWindow*), the word and the preset part of speech; 1 stored, 2 cancelled, -1 when it cannot be
// shown (no window, worker or dictionary). EJ registration is not available: always -1.
int CreateDicRegDlgJE_2(void* parent, CengineWorker* worker, const std::string& dictPath, const std::string& word,
                        int partOfSpeech);
int CreateDicRegDlgEJ_2(void* parent, CengineWorker* worker, const std::string& dictPath, const std::string& word,
                        int partOfSpeech);
