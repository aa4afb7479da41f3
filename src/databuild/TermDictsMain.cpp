// termdict_data: the terminology dictionaries of the Japanese-to-English data and their selection
// index, and the registration file of the program folder.
//   termdict_data --edict FILE [--compdic FILE] [--wordnet FOLDER] [--terms FILE] [--words FILE]
//                 [--noun-codes FILE] [--word-features FILE] [--ni-object-verbs FILE]
//                 --je FOLDER [--ods FILE]

#include "TermDicts.h"

#include <cstring>
#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    std::string edict, compdic, wordnet, terms, words, nounCodeFile, featureFile, niObjectFile, je, ods;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--edict")
            edict = argv[i + 1];
        else if (option == "--compdic")
            compdic = argv[i + 1];
        else if (option == "--wordnet")
            wordnet = argv[i + 1];
        else if (option == "--terms")
            terms = argv[i + 1];
        else if (option == "--words")
            words = argv[i + 1];
        else if (option == "--noun-codes")
            nounCodeFile = argv[i + 1];
        else if (option == "--word-features")
            featureFile = argv[i + 1];
        else if (option == "--ni-object-verbs")
            niObjectFile = argv[i + 1];
        else if (option == "--je")
            je = argv[i + 1];
        else if (option == "--ods")
            ods = argv[i + 1];
        else {
            std::cerr << "termdict_data: unknown option " << option << '\n';
            return 2;
        }
    }
    if (edict.empty() || je.empty()) {
        std::cerr << "usage: termdict_data --edict FILE [--compdic FILE] [--wordnet FOLDER] [--terms FILE] "
                     "[--words FILE] [--noun-codes FILE] [--word-features FILE] [--ni-object-verbs FILE] --je FOLDER "
                     "[--ods FILE]\n";
        return 2;
    }
    LossReport report;
    std::string error;
    // WordNet's verbs and adjectives turn the noun glosses of nouns that take する into verbs and
    // those of な-adjectives into adjectives.
    EnglishVerbs verbs;
    if (!wordnet.empty() && !ReadEnglishWords(wordnet, verbs, error)) {
        std::cerr << "termdict_data: " << error << "\n";
        return 1;
    }
    // The hand lists the system dictionaries are built with too; a path left empty reads nothing.
    const auto readList = [&error](const std::string& path, const auto& read) {
        if (path.empty())
            return true;
        std::ifstream file(path);
        if (file && read(file))
            return true;
        std::cerr << "termdict_data: " << (error.empty() ? "cannot read " + path : path + " " + error) << "\n";
        return false;
    };
    // The noun codes, so that a field's nouns count and take articles as the same words do there; the
    // semantic features, so that a field's word is the same kind of thing as there (通常 "usually", a
    // frequency); the verbs that take their object with に (以下に注意する "note the following").
    NounCodes nounCodes;
    WordFeatures features;
    std::set<std::string> niObjectVerbs;
    if (!readList(nounCodeFile, [&](std::istream& f) { return ReadNounCodes(f, nounCodes, error); }) ||
        !readList(featureFile, [&](std::istream& f) { return ReadWordFeatures(f, features, error); }) ||
        !readList(niObjectFile, [&](std::istream& f) { return ReadVerbList(f, niObjectVerbs, error); }))
        return 1;
    if (!BuildTermDicts(edict, compdic, je, ods, report, error, wordnet.empty() ? nullptr : &verbs, terms,
                        nounCodeFile.empty() ? nullptr : &nounCodes, words, featureFile.empty() ? nullptr : &features,
                        niObjectFile.empty() ? nullptr : &niObjectVerbs)) {
        std::cerr << "termdict_data: " << error << '\n';
        return 1;
    }
    report.Print(std::cerr);
    return 0;
}
