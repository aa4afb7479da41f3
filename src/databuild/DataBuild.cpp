#include "DataBuild.h"

#include "Connection.h"
#include "KakariMining.h"
#include "WordCosts.h"
#include "WordForms.h"

#include "codes/JDCodeSchemaRegistry.h"
#include "dict/EWordFormDict.h"
#include "dict/JDFile.h"
#include "dict/JDRecord.h"
#include "dict/JDEnding.h"
#include "dict/JDToken.h"
#include "dict/PatriciaIndex.h"
#include "dictsrc/JDLexer.h"
#include "table/MtbWriter.h"
#include "text/SJISConvert.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <utime.h>

namespace fs = std::filesystem;

namespace {

// Whether a Shift-JIS text holds a kanji (lead bytes from 0x88 on).
bool HoldsKanji(const std::string& sjis)
{
    for (std::size_t i = 0; i < sjis.size(); ++i) {
        const auto c = static_cast<unsigned char>(sjis[i]);
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
            if (c >= 0x88)
                return true;
            ++i;
        }
    }
    return false;
}

constexpr int kShownRefusals = 12;
// The word cost of an ENAMDICT name: below an EDICT word that is not common (-1).
constexpr int kNameCostUnits = -2;

int CodeId(const std::string& symbol)
{
    const JDNameEntry* entry = jdcode_lookup(symbol, true);
    return entry != nullptr && entry->code != nullptr ? entry->code->id : 0;
}

int WordCostCode()
{
    static const int id = CodeId("WORDCOST");
    return id;
}

bool OpenInput(const std::string& path, std::ifstream& in, std::string& error)
{
    in.open(path, std::ios::binary);
    if (!in)
        error = "cannot read " + path;
    return static_cast<bool>(in);
}

// Sets the modification time of path to noon UTC of the stamp date; the dictionary set reads its
// stamp from it.
bool StampFile(const std::string& path, const std::string& stamp)
{
    std::tm t{};
    if (std::sscanf(stamp.c_str(), "%d-%d-%d", &t.tm_year, &t.tm_mon, &t.tm_mday) != 3)
        return false;
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    t.tm_hour = 12;
    const std::time_t when = timegm(&t);
    const utimbuf times{when, when};
    return utime(path.c_str(), &times) == 0;
}

// The table file's hand-written tables: "[Name]" starts a table, other lines are its rows (UTF-8,
// converted to Shift-JIS), "#" lines are comments.
bool ReadHandTables(std::istream& in, std::vector<std::pair<std::string, std::vector<std::string>>>& tables,
                    std::string& error)
{
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            tables.push_back({line.substr(1, line.size() - 2), {}});
            continue;
        }
        std::string sjis;
        if (tables.empty() || !Utf8ToSjis(line, sjis)) {
            error = "tables.txt line " + std::to_string(number) + ": a row outside a table or without Shift-JIS";
            return false;
        }
        tables.back().second.push_back(sjis);
    }
    return true;
}


// Writes the tables into a new table file at path.
bool WriteTableFile(const std::vector<std::pair<std::string, std::vector<std::string>>>& rows, const std::string& path,
                    std::string& error)
{
    MtbWriter tables;
    for (const auto& [name, tableRows] : rows) {
        if (!tables.AddTable(name, tableRows)) {
            error = "the table " + name + " cannot be written";
            return false;
        }
    }
    if (!tables.WriteBinary(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// Mines dependency rows from the manual pages with the dictionaries and table file just written
// under sys, and writes the table file again with them after the hand rows of "KakariDB" (a key
// with a hand row gets no mined row).
bool AddMinedKakariRows(const std::string& pagesFolder, const fs::path& sys,
                        std::vector<std::pair<std::string, std::vector<std::string>>>& rows, std::string& error)
{
    auto table = std::find_if(rows.begin(), rows.end(), [](const auto& t) { return t.first == "KakariDB"; });
    if (table == rows.end()) {
        rows.push_back({"KakariDB", {}});
        table = rows.end() - 1;
    }
    const std::size_t handRows = table->second.size();
    std::error_code ec;
    if (pagesFolder.empty() || !fs::is_directory(pagesFolder, ec)) {
        std::cerr << "databuild: no manual pages" << (pagesFolder.empty() ? "" : " in " + pagesFolder)
                  << ": the dependency table holds its " << handRows << " hand rows only\n";
        return true;
    }
    KakariMiningResult mined;
    if (!MineKakariRows(pagesFolder, sys.string(), mined, error))
        return false;
    std::set<std::string> handKeys;
    for (const std::string& row : table->second)
        handKeys.insert(row.substr(0, row.find(' ')));
    std::size_t added = 0;
    for (const std::string& row : mined.rows) {
        if (handKeys.count(row.substr(0, row.find(' '))) != 0)
            continue;
        table->second.push_back(row);
        ++added;
    }
    std::cerr << "databuild: dependency table: " << handRows << " hand rows, " << added << " rows mined from "
              << mined.pages << " manual pages (" << mined.sentences << " sentences, " << mined.unreadable
              << " unreadable pages skipped)\n";
    return added == 0 || WriteTableFile(rows, (sys / "jesyst.mtb").string(), error);
}

// The headwords of the hand-written auxiliaries (ものとする, ことができる): the sources that begin
// "*HEAD(JD".
std::set<std::string> AuxiliaryHeads(const std::vector<EntryText>& sources)
{
    std::set<std::string> heads;
    for (const EntryText& e : sources) {
        const std::size_t open = e.source.find('(');
        // (JD/ｙｏｕ主語,...): an auxiliary that makes an omitted subject "you" is one as well.
        if (!e.source.starts_with('*') || open == std::string::npos ||
            (e.source.compare(open, 4, "(JD,") != 0 && e.source.compare(open, 4, "(JD/") != 0))
            continue;
        heads.insert(e.source.substr(1, open - 1));
    }
    return heads;
}

}  // namespace

namespace {

// The headword and reading that begin an EDICT line, the key of its replacement.
std::string LexiconKey(const std::string& line)
{
    return line.substr(0, line.find(" /"));
}

}  // namespace

bool ReadLexiconLines(std::istream& in, LexiconLines& lines, std::string& error)
{
    std::string line;
    for (int number = 0; NextDataLine(in, line, number);) {
        std::string sjis;
        if (!Utf8ToSjis(line, sjis) || sjis.find(" /") == std::string::npos) {
            error = "line " + std::to_string(number) + ": not an EDICT line";
            return false;
        }
        lines[LexiconKey(sjis)] = sjis;
    }
    return true;
}

std::vector<LexEntry> ReadLexicon(std::istream& in, bool names, LossReport& report, const LexiconLines* replacements)
{
    const std::string what = names ? "ENAMDICT" : "EDICT";
    std::map<std::tuple<std::string, std::string, std::string, std::string, bool>, LexEntry> merged;
    CommonReadings commonReadings;
    std::string line;
    std::vector<LexEntry> entries;
    bool first = true;
    while (std::getline(in, line)) {
        if (first) {
            first = false;
            if (line.find("/EDICT") != std::string::npos || line.find("/ENAMDICT") != std::string::npos)
                continue;  // the file's own header line
        }
        if (line.empty())
            continue;
        std::string sjis;
        if (!EucToSjis(line, sjis)) {
            report.Add(what + " line with a character Shift-JIS lacks, skipped");
            continue;
        }
        if (replacements != nullptr) {
            if (const auto replaced = replacements->find(LexiconKey(sjis)); replaced != replacements->end()) {
                report.Add(what + " line replaced by a hand-written one");
                sjis = replaced->second;
            }
        }
        entries.clear();
        const bool ok = names ? ParseEnamdictLine(sjis, report, entries) : ParseEdictLine(sjis, report, entries);
        if (!ok) {
            report.Add(what + " line that does not parse, skipped");
            continue;
        }
        for (LexEntry& e : entries) {
            if (!names)
                NoteCommonReading(e, commonReadings);
            auto key = std::make_tuple(e.headword, e.wordClass, e.conjType, e.category, e.prefix);
            auto [it, added] = merged.emplace(key, e);
            if (added)
                continue;
            LexEntry& into = it->second;
            // One spelling read two ways (開く: あく intransitive, ひらく transitive) is one verb here:
            // it takes an object with を when any of its lines does, or ファイルを開く would find no
            // case for its object. Both cases of a frame are optional, so an intransitive use loses
            // nothing.
            if (e.frame == "vt")
                into.frame = "vt";
            MergeLexEntry(into, e, report);
        }
    }
    std::vector<LexEntry> out;
    out.reserve(merged.size());
    for (auto& [key, e] : merged) {
        // The merged lines may have made the word common. A name costs more than any reading of
        // a common word: 図 is "drawing" before it is the given name Hakaru.
        e.costUnits = names ? std::min(WordCostUnits(e), kNameCostUnits) : WordCostUnits(e);
        out.push_back(std::move(e));
    }
    if (!names) {
        PutCommonReadingsFirst(out, commonReadings, report);
        AddKatakanaSpellings(out, report);
        MarkAdjectiveStemNouns(out);
    }
    return out;
}

std::vector<EntryText> EntryTexts(const std::vector<LexEntry>& entries, const NounCodes* nounCodes,
                                  const EnglishVerbs* verbs)
{
    std::vector<EntryText> out;
    out.reserve(entries.size());
    for (const LexEntry& e : entries) {
        if (!e.category.empty() && !e.translations.empty())
            out.push_back({{}, e.costUnits, e.headword, e.category, e.translations.front()});
        else
            out.push_back({EntrySource(e, nounCodes, verbs), e.costUnits, {}, {}, {}});
    }
    return out;
}

std::vector<EntryText> SplitSourceEntries(std::istream& in, LossReport& report)
{
    std::vector<EntryText> entries;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::string sjis;
        if (!Utf8ToSjis(line, sjis)) {
            report.Add("hand-written source line without Shift-JIS form, skipped");
            continue;
        }
        if (line[0] == '*' || entries.empty())
            entries.push_back({sjis + "\n", 0, {}, {}, {}});
        else
            entries.back().source += sjis + "\n";
    }
    return entries;
}

bool CompileDictionary(const std::vector<EntryText>& sources, const std::string& base, const std::string& what,
                       LossReport& report, std::string& error)
{
    JDFile file;
    if (!file.Open(base, "w", JDFile::kIndexPatricia, false, static_cast<int32_t>(sources.size()))) {
        error = "cannot write the dictionary " + base;
        return false;
    }
    std::unique_ptr<JDLexer> lexer = JDLexer::CreateDefault();
    int shown = 0;
    for (const EntryText& text : sources) {
        const std::string& source = text.source;
        const int costUnits = text.costUnits;
        JDRecord record(&file.CodeTable());
        if (!text.nameCategory.empty()) {
            // A name or counter entry: a noun with its category and its English text.
            record.SetKey(text.nameKey.c_str());
            record.classIndex = static_cast<uint8_t>(file.CodeTable().GetLocalIndex(JDSymbolCode("N")));
            std::vector<uint8_t> body;
            if (costUnits != 0) {
                file.CodeTable().EncodeCode(WordCostCode(), body);
                JDEncodeString(std::to_string(costUnits), body);
            }
            file.CodeTable().EncodeCode(CodeId(text.nameCategory), body);
            file.CodeTable().EncodeCode(CodeId("EWORD"), body);
            JDEncodeString(text.nameEnglish, body);
            record.SetBody(body);
            if (!file.AddRecord(record)) {
                error = "cannot write an entry of the dictionary " + base;
                return false;
            }
            continue;
        }
        std::string messages;
        if (!lexer->CompileEntryTextReport(source, record, file.CodeTable(), messages)) {
            report.Add(what + " entry the dictionary compiler refused, left out");
            if (shown++ < kShownRefusals) {
                std::string text;
                SJISToUTF8(source + messages, text);
                std::cerr << "databuild: refused " << what << " entry: " << text;
            }
            continue;
        }
        if (costUnits != 0) {
            // The word cost leads the body, where the entry reader takes it like the other
            // connection facts.
            std::vector<uint8_t> body;
            file.CodeTable().EncodeCode(WordCostCode(), body);
            JDEncodeString(std::to_string(costUnits), body);
            body.insert(body.end(), record.body.begin(), record.body.end());
            record.SetBody(body);
        }
        // The compiler has taken the entry: a failure to add it is a file that cannot be written (a
        // full disk), and a dictionary without it would pass for a whole one.
        if (!file.AddRecord(record)) {
            error = "cannot write an entry of the dictionary " + base;
            return false;
        }
    }
    if (!file.Close()) {
        error = "cannot complete the dictionary " + base;
        return false;
    }
    // The index's key trie goes beside it, so that the engine reads it at start instead of walking
    // every key of the index.
    PatriciaIndex index(base, 'r');
    if (!index.IsOpen() || !index.CacheTopLevels(PatriciaFormat::kMaxBitIndex) || !index.BuildKeyTrie() ||
        !index.WriteKeyTrie(base)) {
        error = "cannot write the key trie of the dictionary " + base;
        return false;
    }
    return true;
}

namespace {

// Writes the whole folder (sys/ and licenses/) into folder, which exists.
bool WriteDataFolder(const DataBuildInputs& in, const std::string& folder, LossReport& report, std::string& error)
{
    InitCodeRegistry();
    const fs::path sys = fs::path(folder) / "sys";
    std::error_code ec;
    fs::create_directories(sys, ec);
    if (ec) {
        error = "cannot create " + sys.string();
        return false;
    }
    const fs::path hand(in.handSources);

    // Word costs of IPADIC's words, in the sorted order of its files.
    IpadicCosts ipadicCosts;
    {
        std::vector<fs::path> files;
        for (const fs::directory_entry& f : fs::directory_iterator(in.ipadic, ec))
            if (f.path().extension() == ".csv")
                files.push_back(f.path());
        std::sort(files.begin(), files.end());
        if (files.empty()) {
            error = "no IPADIC word files (*.csv) in " + in.ipadic;
            return false;
        }
        for (const fs::path& f : files) {
            std::ifstream csv;
            if (!OpenInput(f.string(), csv, error))
                return false;
            ReadIpadicCosts(csv, ipadicCosts, report);
        }
    }

    // The main dictionary: EDICT.
    std::ifstream edict;
    if (!OpenInput(in.edict, edict, error))
        return false;
    // A hand-written source read by its reader; what the reader refuses names the file.
    const auto readHandFile = [&hand, &error](const char* name, const auto& read) {
        std::ifstream file;
        if (!OpenInput((hand / name).string(), file, error))
            return false;
        if (!read(file)) {
            error = std::string(name) + " " + error;
            return false;
        }
        return true;
    };
    // Lines whose everyday sense EDICT lists after a rare one, written with that sense first.
    LexiconLines commonSenses;
    if (!readHandFile("common-senses.txt", [&](std::istream& f) { return ReadLexiconLines(f, commonSenses, error); }))
        return false;
    std::vector<LexEntry> edictEntries = ReadLexicon(edict, false, report, &commonSenses);
    // The English verbs and adjectives, so that the noun glosses of nouns that take する become
    // verbs and those of な-adjectives adjectives.
    EnglishVerbs verbs;
    if (!ReadEnglishWords(in.wordnet, verbs, error))
        return false;
    // Nouns EDICT gives no する verb of that the text may still use as one (ビルドする "build").
    std::set<std::string> suruNouns;
    for (const auto& [key, cost] : ipadicCosts)
        if (key.second == "S")
            suruNouns.insert(key.first);
    AddSuruVerbsOfNouns(edictEntries, suruNouns, verbs, report);
    // Verbs whose omitted subject is the writer (この節で説明します "we describe"), not the reader.
    std::set<std::string> writerVerbs;
    if (!readHandFile("writer-verbs.txt", [&](std::istream& f) { return ReadVerbList(f, writerVerbs, error); }))
        return false;
    for (LexEntry& e : edictEntries)
        e.writerSubject = e.wordClass == "V" && writerVerbs.count(e.headword) != 0;
    // Verbs whose object is marked with に (以下に注意する "note the following").
    std::set<std::string> niObjectVerbs;
    if (!readHandFile("ni-object-verbs.txt", [&](std::istream& f) { return ReadVerbList(f, niObjectVerbs, error); }))
        return false;
    ApplyNiObjectFrames(edictEntries, niObjectVerbs);
    // The semantic features EDICT gives no word: 方法 is a means, ある says that a thing is.
    WordFeatures wordFeatures;
    if (!readHandFile("word-features.txt", [&](std::istream& f) { return ReadWordFeatures(f, wordFeatures, error); }))
        return false;
    ApplyWordFeatures(edictEntries, wordFeatures);
    ApplyIpadicCosts(edictEntries, ipadicCosts, report);
    // The hand-written function words, read here because EDICT gives some auxiliaries of several
    // words an expression of its own: one spelt like them (物とする, usually kana, "to assume" after
    // a sense "shall ..." that has no plain gloss) outbid the auxiliary as a noun. Short auxiliaries
    // (ない, たい) keep EDICT's words: the analysis weighs those readings itself.
    std::ifstream functionWords;
    if (!OpenInput((hand / "function-words.txt").string(), functionWords, error))
        return false;
    std::vector<EntryText> functionSources = SplitSourceEntries(functionWords, report);
    const std::set<std::string> auxiliaryHeads = AuxiliaryHeads(functionSources);
    constexpr std::size_t kFourKana = 8;  // Shift-JIS bytes
    std::erase_if(edictEntries, [&](const LexEntry& e) {
        const bool auxiliary = e.headword.size() >= kFourKana && auxiliaryHeads.count(e.headword) != 0;
        if (auxiliary)
            report.Add("EDICT word spelt like an auxiliary of the function words, left out");
        return auxiliary;
    });
    // A verb EDICT writes with a te-form auxiliary (取ってくる "fetch", 持ってくる "bring") says more
    // than its verb and the auxiliary read apart ("take"): it is cheaper than a common word, so that
    // the auxiliary does not cut it.
    constexpr int kTeCompoundUnits = 1;
    const auto endsInTeAuxiliary = [&auxiliaryHeads](const std::string& headword) {
        return std::any_of(auxiliaryHeads.begin(), auxiliaryHeads.end(), [&headword](const std::string& head) {
            const bool te = head.starts_with("\x82\xC4") || head.starts_with("\x82\xC5");  // て, で
            return te && headword.size() > head.size() && headword.ends_with(head);
        });
    };
    for (LexEntry& e : edictEntries)
        if (e.wordClass == "V" && e.costUnits < kTeCompoundUnits && endsInTeAuxiliary(e.headword)) {
            e.costUnits = kTeCompoundUnits;
            report.Add("EDICT verbs written with a te-form auxiliary, made cheaper than common words");
        }
    OrderHomographs(edictEntries, ipadicCosts);
    std::ifstream nounCodeFile;
    NounCodes nounCodes;
    if (!OpenInput((hand / "noun-codes.txt").string(), nounCodeFile, error) ||
        !ReadNounCodes(nounCodeFile, nounCodes, error))
        return false;
    // The verbs whose object clause is an infinitive or an -ing form, not a "that" clause.
    std::ifstream complementFormFile;
    if (!OpenInput((hand / "complement-forms.txt").string(), complementFormFile, error))
        return false;
    if (!ReadComplementForms(complementFormFile, verbs.complementForms, error)) {
        error = "complement-forms.txt " + error;
        return false;
    }
    std::vector<EntryText> sources = EntryTexts(edictEntries, &nounCodes, &verbs);
    // The spellings of common words: a name spelt so (安定 "Antei", 二極 "Shitanaga Kiwami") stands in
    // the analysis as another reading of the word, and a search that stops at its limit took it.
    std::set<std::string> commonSpellings;
    for (const LexEntry& e : edictEntries)
        if (e.common && HoldsKanji(e.headword))
            commonSpellings.insert(e.headword);
    edictEntries.clear();
    std::cerr << "databuild: EDICT gives " << sources.size() << " entries\n";
    if (!CompileDictionary(sources, (sys / "jesys").string(), "EDICT", report, error))
        return false;

    // The extension dictionary: the hand-written function words, and the time words as adverbs that
    // carry the tense they imply (明日 "tomorrow": the future).
    std::ifstream timeWords;
    if (!OpenInput((hand / "time-words.txt").string(), timeWords, error))
        return false;
    sources = std::move(functionSources);
    for (EntryText& entry : SplitSourceEntries(timeWords, report))
        sources.push_back(std::move(entry));
    if (!CompileDictionary(sources, (sys / "jesysx").string(), "function word", report, error))
        return false;

    // The third dictionary: names of ENAMDICT and the unknown-word templates.
    std::ifstream templates;
    if (!OpenInput((hand / "templates.txt").string(), templates, error))
        return false;
    sources = SplitSourceEntries(templates, report);
    if (!in.enamdict.empty()) {
        std::ifstream enamdict;
        if (!OpenInput(in.enamdict, enamdict, error))
            return false;
        const std::size_t before = sources.size();
        std::vector<LexEntry> names = ReadLexicon(enamdict, true, report);
        std::erase_if(names, [&](const LexEntry& e) {
            const bool common = commonSpellings.count(e.headword) != 0;
            if (common)
                report.Add("name spelt as a common word, left out");
            return common;
        });
        for (EntryText& e : EntryTexts(names))
            sources.push_back(std::move(e));
        std::cerr << "databuild: ENAMDICT gives " << sources.size() - before << " entries\n";
    }
    if (!CompileDictionary(sources, (sys / "jesysp").string(), "name", report, error))
        return false;

    // The table file.
    std::ifstream handTables;
    std::vector<std::pair<std::string, std::vector<std::string>>> rows;
    if (!OpenInput((hand / "tables.txt").string(), handTables, error) || !ReadHandTables(handTables, rows, error))
        return false;
    {
        ConnectionGroups groups;
        std::ifstream groupFile, rightFile, leftFile, matrixFile;
        if (!OpenInput((hand / "connection-groups.txt").string(), groupFile, error) ||
            !OpenInput(in.ipadic + "/right-id.def", rightFile, error) ||
            !OpenInput(in.ipadic + "/left-id.def", leftFile, error) ||
            !OpenInput(in.ipadic + "/matrix.def", matrixFile, error))
            return false;
        if (!ReadConnectionGroups(groupFile, groups, error))
            return false;
        if (const std::string lacking = GroupTheEngineLacks(groups); !lacking.empty()) {
            error = "connection-groups.txt: " + lacking + " is no connection code of the engine";
            return false;
        }
        CostMatrix matrix;
        if (!ReadCostMatrix(matrixFile, matrix, report)) {
            error = "matrix.def has no size line";
            return false;
        }
        const auto rights = ReadContextIds(rightFile, report);
        const auto lefts = ReadContextIds(leftFile, report);
        const ConnectionTables connection = BuildConnectionTables(groups, rights, lefts, matrix, report);
        std::cerr << "databuild: " << connection.connect.size() << " connection table rows\n";
        if (!in.connectionReview.empty()) {
            std::ofstream review(in.connectionReview, std::ios::binary);
            for (const std::string& row : connection.review)
                review << row << '\n';
        }
        rows.push_back({"MorphConnectTable", connection.connect});
        rows.push_back({"MorphConnectZenCode", connection.zen});
        rows.push_back({"MorphConnectKouCode", connection.kou});
    }
    if (!in.kanjiTable.empty()) {
        std::ifstream kanji;
        if (!OpenInput(in.kanjiTable, kanji, error))
            return false;
        std::vector<std::string> readings;
        std::string line;
        while (std::getline(kanji, line))
            if (!line.empty())
                readings.push_back(line);
        rows.push_back({"MorphKanjiYomi", readings});
    }
    if (!WriteTableFile(rows, (sys / "jesyst.mtb").string(), error))
        return false;
    if (!AddMinedKakariRows(in.manualPages, sys, rows, error))
        return false;

    // The English word-form dictionary.
    WordNetLists lists;
    for (const auto& [name, target] : std::vector<std::pair<std::string, std::vector<std::string>*>>{
             {"index.verb", &lists.verbs}, {"index.adj", &lists.adjectives}}) {
        std::ifstream file;
        if (!OpenInput(in.wordnet + "/" + name, file, error))
            return false;
        *target = ReadWordNetIndex(file);
    }
    for (const auto& [name, target] : std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>*>>{
             {"verb.exc", &lists.verbExceptions}, {"noun.exc", &lists.nounExceptions},
             {"adj.exc", &lists.adjectiveExceptions}}) {
        std::ifstream file;
        if (!OpenInput(in.wordnet + "/" + name, file, error))
            return false;
        *target = ReadWordNetExceptions(file);
    }
    std::vector<EWordFormEntry> forms = BuildWordForms(lists, report);
    std::ifstream handForms;
    if (!OpenInput((hand / "word-forms.txt").string(), handForms, error) || !AddHandWordForms(handForms, forms, error))
        return false;
    std::cerr << "databuild: " << forms.size() << " English word forms\n";
    if (!WriteEWordFormDict((sys / "gendic").string(), forms)) {
        error = "cannot write the word-form dictionary";
        return false;
    }

    // Dates and notices.
    if (!in.stamp.empty()) {
        for (const fs::directory_entry& file : fs::directory_iterator(sys)) {
            if (!StampFile(file.path().string(), in.stamp)) {
                error = "cannot date " + file.path().string() + " with " + in.stamp;
                return false;
            }
        }
    }
    const fs::path notices = fs::path(folder) / "licenses";
    fs::create_directories(notices, ec);
    for (const std::string& notice : in.notices) {
        // /usr/share/doc/<package>/copyright becomes licenses/<package>.
        const fs::path from(notice);
        const fs::path to = notices / from.parent_path().filename();
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error = "cannot copy the notice " + notice;
            return false;
        }
    }
    return true;
}

// What a build that was killed left beside the target: its half-written folder, named with the
// build's process id. Those of processes that no longer run are removed.
void RemoveAbandonedBuilds(const fs::path& target)
{
    const std::string prefix = "." + target.filename().string() + ".build-";
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(target.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0)
            continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            fs::remove_all(entry.path(), ec);
    }
}

// Moves the finished folder built to the target in one step: the target is either the old folder
// or the new one, never a mix. Another build that finished meanwhile is replaced; the folder that
// was in place is removed.
bool PutInPlace(const fs::path& built, const fs::path& target, std::string& error)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (::renameat2(AT_FDCWD, built.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno != EEXIST && errno != ENOTEMPTY)
            break;
        if (::renameat2(AT_FDCWD, built.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
            std::error_code ec;
            fs::remove_all(built, ec);
            return true;
        }
        // The target went between the two calls: try again.
        if (errno != ENOENT)
            break;
    }
    error = "cannot move " + built.string() + " to " + target.string() + ": " + std::strerror(errno);
    return false;
}

}  // namespace

bool BuildDataFolder(const DataBuildInputs& in, const std::string& folder, LossReport& report, std::string& error)
{
    fs::path target = fs::absolute(folder).lexically_normal();
    if (!target.has_filename())
        target = target.parent_path();
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    RemoveAbandonedBuilds(target);
    // A fresh folder beside the target, on the same file system, so that it can be renamed.
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".build-" +
                                                   std::to_string(::getpid()) + "-XXXXXX"))
                              .string();
    if (!::mkdtemp(pattern.data())) {
        error = "cannot create a folder beside " + target.string() + ": " + std::strerror(errno);
        return false;
    }
    const fs::path built(pattern);
    // mkdtemp makes the folder private; the data folder is read by every user of the installation.
    fs::permissions(built, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec, ec);
    if (!WriteDataFolder(in, built.string(), report, error) || !PutInPlace(built, target, error)) {
        fs::remove_all(built, ec);
        return false;
    }
    return true;
}
