// The data build program: writes the engine's data folder from the Debian lexicons.
//
//   databuild --out FOLDER --edict FILE --ipadic FOLDER --wordnet FOLDER --hand FOLDER
//             [--enamdict FILE] [--kanji-table FILE] [--stamp YYYY-MM-DD] [--notice FILE]...
//             [--connection-review FILE] [--manual-pages FOLDER]
//
// Prints one line per kind of information the mapping lost, then the time it took.

#include "DataBuild.h"

#include <chrono>
#include <iostream>
#include <map>
#include <string>

int main(int argc, char** argv)
{
    DataBuildInputs in;
    std::string out;
    const std::map<std::string, std::string*> options = {
        {"--out", &out},           {"--edict", &in.edict},       {"--enamdict", &in.enamdict},
        {"--ipadic", &in.ipadic},  {"--wordnet", &in.wordnet},   {"--kanji-table", &in.kanjiTable},
        {"--hand", &in.handSources}, {"--stamp", &in.stamp}, {"--connection-review", &in.connectionReview},
        {"--manual-pages", &in.manualPages}};
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc) {
            std::cerr << "databuild: " << name << " needs a value\n";
            return 2;
        }
        const std::string value = argv[++i];
        if (name == "--notice") {
            in.notices.push_back(value);
            continue;
        }
        const auto it = options.find(name);
        if (it == options.end()) {
            std::cerr << "databuild: unknown option " << name << '\n';
            return 2;
        }
        *it->second = value;
    }
    if (out.empty() || in.edict.empty() || in.ipadic.empty() || in.wordnet.empty() || in.handSources.empty()) {
        std::cerr << "usage: databuild --out FOLDER --edict FILE --ipadic FOLDER --wordnet FOLDER --hand FOLDER\n"
                     "                 [--enamdict FILE] [--kanji-table FILE] [--stamp YYYY-MM-DD] [--notice FILE]...\n"
                     "                 [--connection-review FILE] [--manual-pages FOLDER]\n";
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    LossReport report;
    std::string error;
    const bool ok = BuildDataFolder(in, out, report, error);
    report.Print(std::cerr);
    if (!ok) {
        std::cerr << "databuild: " << error << '\n';
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cerr << "databuild: wrote " << out << " in " << seconds << " s\n";
    return 0;
}
