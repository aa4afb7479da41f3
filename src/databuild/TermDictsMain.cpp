// termdict_data: the terminology dictionaries of the Japanese-to-English data and their selection
// index, and the registration file of the program folder.
//   termdict_data --edict FILE [--compdic FILE] --je FOLDER [--ods FILE]

#include "TermDicts.h"

#include <cstring>
#include <iostream>

int main(int argc, char** argv)
{
    std::string edict, compdic, je, ods;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--edict")
            edict = argv[i + 1];
        else if (option == "--compdic")
            compdic = argv[i + 1];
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
        std::cerr << "usage: termdict_data --edict FILE [--compdic FILE] --je FOLDER [--ods FILE]\n";
        return 2;
    }
    LossReport report;
    std::string error;
    if (!BuildTermDicts(edict, compdic, je, ods, report, error)) {
        std::cerr << "termdict_data: " << error << '\n';
        return 1;
    }
    report.Print(std::cerr);
    return 0;
}
