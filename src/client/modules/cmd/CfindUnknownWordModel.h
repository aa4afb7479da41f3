#pragma once

#include "modules/cmd/DcmdParam.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

class CeditNEditBase;

// The unknown-word search as the dialog drives it: the next word unknown to the engine from a
// sentence and position, the end of the search, and the replacement of the selected word.
class IfindUnknownWordSearch {
public:
    virtual ~IfindUnknownWordSearch() = default;
    // 1 and the word, with position after it, when one was found; 0 when there is none; -1 when
    // the engine failed (the search reported it).
    virtual int16_t FindNext(int32_t& sentence, int32_t& position, std::string& word) = 0;
    // Ends the search: the caret goes to the end and the end is reported.
    virtual void End() = 0;
    // Replaces the selected word and searches on; above 0 when it replaced.
    virtual int16_t Replace(const std::string& word, const std::string& replacement) = 0;
};

// The unknown-word search of a pair editor.
class CfindUnknownWordEditSearch : public IfindUnknownWordSearch {
public:
    explicit CfindUnknownWordEditSearch(CeditNEditBase& edit) : m_edit(edit) {}
    int16_t FindNext(int32_t& sentence, int32_t& position, std::string& word) override;
    void End() override;
    int16_t Replace(const std::string& word, const std::string& replacement) override;

private:
    CeditNEditBase& m_edit;
};

// The unknown-word dialog ("未知語検索"): the word found, its replacement, and the search on from
// there. The words met and the replacements given last while the dialog is open. The dictionary
// command (36035) goes to the dialog's dictionary factory. Texts are Shift-JIS.
class CfindUnknownWordModel {
public:
    using DictionaryCommand = std::function<void(int id, DcmdParam& param)>;

    CfindUnknownWordModel(IfindUnknownWordSearch& search, DictionaryCommand dictionary)
        : m_search(search), m_dictionary(std::move(dictionary))
    {
    }

    // The word found, its replacement and where the search goes on; the word counts as met.
    void SetWord(const std::string& word, const std::string& replacement, int32_t sentence, int32_t position);

    // 6024 and 6293 need a word; 6032 a replacement that differs from it.
    bool CanSearch() const { return !m_word.empty(); }
    bool CanReplace() const { return !m_word.empty() && m_replacement != m_word; }
    // "次を検索": the next word to show; false when there is none (the search ended: the dialog
    // closes).
    bool FindNext();
    // "置換": replaces the word, remembers the replacement for its next occurrence and searches
    // on; false when the search ended.
    bool Replace();
    // "辞書登録": the dictionary registration with the word.
    void RegisterWord();

    std::string m_word;
    std::string m_replacement;
    // "同じ未知語は検索しない".
    bool m_bSkipRepeated = true;
    int32_t GetSentence() const { return m_nSentence; }
    int32_t GetPosition() const { return m_nPosition; }

private:
    IfindUnknownWordSearch& m_search;
    DictionaryCommand m_dictionary;
    int32_t m_nSentence = 0;
    int32_t m_nPosition = 0;
    std::set<std::string> m_met;
    std::map<std::string, std::string> m_remembered;
};
