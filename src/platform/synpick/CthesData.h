#pragma once

#include <string>
#include <vector>

// An English thesaurus in the MyThes format (an index "<name>.idx" and a data file "<name>.dat",
// as the mythes-en-us package installs them): the meanings of a word, each with its part of
// speech and its synonyms. The files are checked before the library reads them, so a damaged
// thesaurus answers an error instead of being read past its end. Texts in and out are UTF-8.
class CthesData {
public:
    struct Dmeaning {
        std::string partOfSpeech;
        std::vector<std::string> synonyms;
    };
    enum Eresult { kFound = 0, kNotFound, kNotEnglish, kNoThesaurus, kBadThesaurus };

    // The first thesaurus in the folders (each tried for "th_en_US_v2" and "th_en_US_new").
    static CthesData Find(const std::vector<std::string>& folders);
    // A thesaurus of the two files; an empty path makes one that answers kNoThesaurus.
    CthesData(std::string idxPath = {}, std::string datPath = {});

    Eresult Lookup(const std::string& word, std::vector<Dmeaning>& meanings) const;
    const std::string& GetIdxPath() const { return m_idx; }
    // The text of a result, for the dialog's message line (UTF-8).
    static std::string Describe(Eresult result);

private:
    // The index names its encoding, then its entry count, then that many "word|offset" lines whose
    // offsets lie inside the data file; offset receives the key's (-1: not listed).
    bool checkIndex(const std::string& key, std::string& encoding, long& offset) const;
    // The data file holds at offset the key's "word|count" line and that many meaning lines.
    bool checkEntry(const std::string& key, long offset) const;

    std::string m_idx;
    std::string m_dat;
};
