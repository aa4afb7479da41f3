/*
 * Sorts tagged lexicon lines into one collection per field, compiles each into its own dictionary
 * and records in a bit mask which of them hold a headword. BuildTermDicts drives the rest: it
 * reads the hand-written files, gathers EDICT and COMPDIC lines with the field's senses in front,
 * merges and compiles the entries field by field, then writes the selection index and the
 * registration file. A field's position in TermFields ties the steps together, since it indexes
 * every per-field vector and is also the field's mask bit. Tags and slashes are searched byte by
 * byte, which works because these ASCII bytes never occur inside a multi-byte character of EUC-JP,
 * Shift-JIS or UTF-8.
 */
#include "TermDicts.h"

#include "DataBuild.h"
#include "Edict.h"
#include "dict/PatriciaIndex.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

const std::vector<TermField>& TermFields()
{
    // The order matters beyond this list: bit f of a selection mask stands for entry f, and
    // BuildTermDicts adds COMPDIC to index 2, so "comp" must stay third.
    static const std::vector<TermField> fields = {
        {"law", "法律", {"law"}},
        {"med", "医学", {"med"}},
        {"comp", "コンピュータ", {"comp"}},
        {"math", "数学", {"math"}},
        {"finc", "経済・金融", {"finc", "econ", "bus"}},
        {"physics", "物理・化学", {"physics", "chem"}},
    };
    return fields;
}

std::vector<int> TermFieldsOfLine(const std::string& line)
{
    // A set, so that a field named by several tags or senses is given once and the indexes come
    // out ascending: "(n) (math) x/(comp,math) y" gives 2, 3.
    std::set<int> found;
    // The search resumes just after the opening parenthesis, not after the closing one, so a group
    // nested in another is tried as well. A part must equal the tag exactly; "(computer)" does not
    // count as "comp".
    for (size_t open = line.find('('); open != std::string::npos; open = line.find('(', open + 1)) {
        const size_t close = line.find(')', open);
        if (close == std::string::npos)
            break;
        std::stringstream parts(line.substr(open + 1, close - open - 1));
        std::string part;
        while (std::getline(parts, part, ','))
            for (size_t f = 0; f < TermFields().size(); ++f)
                for (const std::string& tag : TermFields()[f].tags)
                    if (part == tag)
                        found.insert(static_cast<int>(f));
    }
    return {found.begin(), found.end()};
}

namespace {

// The parenthesised groups a field begins with ("(n,vs) (2) (comp) porting": "n,vs", "2", "comp").
std::vector<std::string> LeadingGroups(const std::string& field)
{
    std::vector<std::string> groups;
    size_t at = field.find_first_not_of(' ');
    // Stops at the first text that is not a group, so a parenthesis inside or after the gloss is
    // not taken for a mark. A group that is never closed ends the list too.
    while (at != std::string::npos && at < field.size() && field[at] == '(') {
        const size_t close = field.find(')', at);
        if (close == std::string::npos)
            break;
        groups.push_back(field.substr(at + 1, close - at - 1));
        at = field.find_first_not_of(' ', close + 1);
    }
    return groups;
}

// Tells a sense number such as "2" from a part of speech or a field tag; an empty group "()" is
// not a number.
bool IsNumber(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The entries of the hand-written field terms, by field. False with a message when the file cannot
// be read or a line does not parse.
bool ReadFieldTerms(const std::string& path, std::vector<std::vector<LexEntry>>& byField, LossReport& report,
                    std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    // Comments and blank lines are counted too, so the number in a message is the line's place in
    // the file.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#')
            continue;
        std::string sjis;
        std::vector<LexEntry> entries;
        if (!Utf8ToSjis(line, sjis) || !ParseEdictLine(sjis, report, entries) || entries.empty()) {
            error = path + " line " + std::to_string(number) + ": not an EDICT line";
            return false;
        }
        for (LexEntry& e : entries)
            e.costUnits = WordCostUnits(e);
        // The tags are read from the UTF-8 line itself. A line tagged for two fields puts its
        // entries into both, and byField must already have one element per field.
        for (int f : TermFieldsOfLine(line))
            byField[static_cast<size_t>(f)].insert(byField[static_cast<size_t>(f)].end(), entries.begin(), entries.end());
    }
    return true;
}

// A headword of katakana and long marks only, in EUC-JP (ア A5A2, ー A1BC) or Shift-JIS (ア 8341,
// ー 815B).
bool IsKatakanaHeadword(const std::string& headword)
{
    // Every accepted character takes two bytes in both encodings, so an odd length rules the
    // headword out and makes reading byte i + 1 valid. A headword followed by a reading in
    // brackets fails as well, since the space and brackets match neither range.
    if (headword.empty() || headword.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < headword.size(); i += 2) {
        const unsigned code = static_cast<unsigned char>(headword[i]) << 8 | static_cast<unsigned char>(headword[i + 1]);
        const bool euc = (code >= 0xA5A1 && code <= 0xA5F6) || code == 0xA1BC;
        const bool sjis = (code >= 0x8340 && code <= 0x8396) || code == 0x815B;
        if (!euc && !sjis)
            return false;
    }
    return true;
}

}  // namespace

bool ReadFieldWords(std::istream& utf8In, std::vector<std::vector<EntryText>>& byField, LossReport& report,
                    std::string& error)
{
    const std::vector<TermField>& fields = TermFields();
    byField.resize(fields.size());
    // Each field's lines are gathered first, then split into entries as the function words are.
    std::vector<std::string> sections(fields.size());
    // Points into sections, which has its full size from the start and never grows, so the pointer
    // stays valid while lines are appended.
    std::string* section = nullptr;
    std::string line;
    for (int number = 1; std::getline(utf8In, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Checked before the comment test. The length test keeps a bare "[]" from counting as a
        // field's name. A field may be named more than once; its later lines are added to the
        // earlier ones.
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            const std::string base = line.substr(1, line.size() - 2);
            const auto field = std::find_if(fields.begin(), fields.end(),
                                            [&base](const TermField& f) { return base == f.base; });
            if (field == fields.end()) {
                error = "line " + std::to_string(number) + ": no field is called " + base;
                return false;
            }
            section = &sections[static_cast<size_t>(field - fields.begin())];
            continue;
        }
        if (line.empty() || line[0] == '#')
            continue;
        if (section == nullptr) {
            error = "line " + std::to_string(number) + ": an entry before the first field's name";
            return false;
        }
        *section += line + "\n";
    }
    for (size_t f = 0; f < fields.size(); ++f) {
        std::istringstream text(sections[f]);
        for (EntryText& entry : SplitSourceEntries(text, report))
            byField[f].push_back(std::move(entry));
    }
    return true;
}

std::string FieldSensesFirst(const std::string& line, const std::vector<std::string>& tags)
{
    // The body lies between the " /" that ends the headword part and the last slash. With only one
    // slash both point at the same place, and the line is returned as it is.
    const size_t open = line.find(" /");
    const size_t close = line.rfind('/');
    if (open == std::string::npos || close <= open + 1)
        return line;
    // A loanword's first sense is the English word it was borrowed from, and a field's text means
    // that word as well (ブート "boot", not the field's "bootload"; アドレス "address", not "email
    // address"; ケース "case", not the field's acronym CASE).
    if (IsKatakanaHeadword(line.substr(0, open)))
        return line;
    std::vector<std::string> fields;
    std::stringstream body(line.substr(open + 2, close - open - 2));
    for (std::string field; std::getline(body, field, '/');)
        fields.push_back(field);
    // Senses by their first field; the common mark and entry number stay at the end.
    std::vector<std::vector<std::string>> senses;
    std::vector<std::string> tail;
    for (const std::string& field : fields) {
        const std::vector<std::string> groups = LeadingGroups(field);
        if (field == "(P)" || field.rfind("EntL", 0) == 0)
            tail.push_back(field);
        else if (std::any_of(groups.begin(), groups.end(), IsNumber) || senses.empty())
            senses.push_back({field});
        else
            senses.back().push_back(field);
    }
    // Looks only at the first field of a sense, where its marks stand; a tag on a later gloss of
    // the same sense does not move it.
    const auto tagged = [&tags](const std::vector<std::string>& sense) {
        for (const std::string& group : LeadingGroups(sense.front())) {
            std::stringstream parts(group);
            for (std::string part; std::getline(parts, part, ',');)
                if (std::find(tags.begin(), tags.end(), part) != tags.end())
                    return true;
        }
        return false;
    };
    // The size test comes first because senses may be empty, when front() would not be valid.
    if (senses.size() < 2 || tagged(senses.front()))
        return line;
    std::vector<std::vector<std::string>> ordered;
    // Copies, so the change to the moved sense below leaves senses as it was for the second pass.
    // Both passes keep the original order within their group.
    std::copy_if(senses.begin(), senses.end(), std::back_inserter(ordered), tagged);
    if (ordered.empty())
        return line;
    // The part of speech of the first sense goes with a moved sense that names none.
    std::string partOfSpeech;
    // Takes the groups before the sense number: "(n,vs) (1) transplanting" gives "(n,vs) ". It
    // stays empty when the first sense begins with its number.
    for (const std::string& group : LeadingGroups(senses.front().front())) {
        if (IsNumber(group))
            break;
        partOfSpeech += "(" + group + ") ";
    }
    std::string& moved = ordered.front().front();
    // A tagged sense has at least one group, so front() is valid here. A number in first place
    // means no part of speech comes before it: "(2) (comp) porting" becomes "(n,vs) (2) (comp)
    // porting". Only the first moved sense is completed this way.
    if (IsNumber(LeadingGroups(moved).front()))
        moved = partOfSpeech + moved.substr(moved.find('('));
    std::copy_if(senses.begin(), senses.end(), std::back_inserter(ordered), [&](const auto& s) { return !tagged(s); });
    std::string out = line.substr(0, open + 2);
    for (const auto& sense : ordered)
        for (const std::string& field : sense)
            out += field + "/";
    for (const std::string& field : tail)
        out += field + "/";
    // Whatever followed the last slash, such as a carriage return, is kept.
    return out + line.substr(close + 1);
}

bool IsTermHeadword(const std::string& sjis)
{
    if (sjis.empty())
        return false;
    for (size_t i = 0; i < sjis.size(); i += 2) {
        const auto lead = static_cast<unsigned char>(sjis[i]);
        // Refuses single-byte characters, which include ASCII and half-width katakana, and a lead
        // byte with no second byte, before that byte is read.
        if (!((lead >= 0x81 && lead <= 0x9F) || lead >= 0xE0) || i + 1 >= sjis.size())
            return false;
        const unsigned code = lead << 8 | static_cast<unsigned char>(sjis[i + 1]);
        const bool katakana = (code >= 0x8340 && code <= 0x8396) || code == 0x815B;
        // Kanji begin at 889F in Shift-JIS, above the kana, so everything from there up is
        // accepted. Hiragana lies below it: 移す is refused because す is 82B7.
        const bool kanji = code >= 0x889F;
        if (!katakana && !kanji && code != 0x8145)
            return false;
    }
    return true;
}

bool WriteSelectIndex(const std::string& base, const std::vector<std::string>& dictBases,
                      const std::map<std::string, uint64_t>& terms, std::string& error)
{
    PatriciaIndex index(base, 'w');
    if (!index.IsOpen()) {
        error = "cannot write the selection index " + base;
        return false;
    }
    // The index holds 32-bit values, so a wide mask becomes two values under one key, the low word
    // first. The low word is inserted even when it is zero, which keeps the second value
    // recognisable as the high one.
    auto insert = [&index](const std::string& key, uint64_t mask) {
        const PatriciaKey k(key);
        bool ok = index.Insert(k, static_cast<uint32_t>(mask), false);
        if (mask >> 32)
            ok = ok && index.Insert(k, static_cast<uint32_t>(mask >> 32), false);
        return ok;
    };
    bool ok = true;
    // A mask has 64 bits, and shifting by 64 or more would be undefined. The four leading spaces
    // keep these keys apart from headwords, which begin with a two-byte character when they pass
    // IsTermHeadword.
    for (size_t i = 0; i < dictBases.size() && i < 64; ++i) {
        std::string key = "    " + dictBases[i];
        for (char& c : key)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        ok = ok && insert(key, uint64_t{1} << i);
    }
    // A headword too long for an index key is left out without failing the build.
    for (const auto& [term, mask] : terms)
        if (term.size() <= PatriciaFormat::kMaxKeyLength)
            ok = ok && insert(term, mask);
    // Close stands first so that it runs even after a failed insert.
    if (!index.Close() || !ok) {
        error = "cannot write the selection index " + base;
        return false;
    }
    return true;
}

bool BuildTermDicts(const std::string& edict, const std::string& compdic, const std::string& je,
                    const std::string& odsFile, LossReport& report, std::string& error,
                    const EnglishVerbs* verbs, const std::string& fieldTerms, const NounCodes* nounCodes,
                    const std::string& fieldWords, const WordFeatures* wordFeatures,
                    const std::set<std::string>* niObjectVerbs)
{
    // The hand-written files are read before anything is written, so a mistake in them ends the
    // build with no output touched.
    std::vector<std::vector<LexEntry>> handEntries(TermFields().size());
    if (!fieldTerms.empty() && !ReadFieldTerms(fieldTerms, handEntries, report, error))
        return false;
    std::vector<std::vector<EntryText>> handWords(TermFields().size());
    if (!fieldWords.empty()) {
        std::ifstream words(fieldWords, std::ios::binary);
        if (!words) {
            error = "cannot read " + fieldWords;
            return false;
        }
        if (!ReadFieldWords(words, handWords, report, error)) {
            error = fieldWords + " " + error;
            return false;
        }
    }
    const std::vector<TermField>& fields = TermFields();
    std::vector<std::string> lines(fields.size());
    std::ifstream in(edict, std::ios::binary);
    if (!in) {
        error = "cannot read " + edict;
        return false;
    }
    std::string line;
    while (std::getline(in, line))
        for (int f : TermFieldsOfLine(line))
            lines[static_cast<size_t>(f)] += FieldSensesFirst(line, fields[static_cast<size_t>(f)].tags) + "\n";
    if (!compdic.empty()) {
        std::ifstream comp(compdic, std::ios::binary);
        if (!comp) {
            error = "cannot read " + compdic;
            return false;
        }
        // The index of "comp" in TermFields. COMPDIC lines are taken whether or not they carry a
        // tag.
        const size_t f = 2;
        while (std::getline(comp, line))
            lines[f] += FieldSensesFirst(line, fields[f].tags) + "\n";
    }
    // With an error_code these calls report failure without throwing.
    std::error_code ec;
    fs::create_directories(fs::path(je) / kTermDictFolder, ec);
    fs::create_directories(fs::path(je) / "data", ec);
    std::map<std::string, uint64_t> terms;
    std::vector<std::string> bases;
    for (size_t f = 0; f < fields.size(); ++f) {
        std::istringstream euc(lines[f]);
        std::vector<LexEntry> entries = ReadLexicon(euc, false, report);
        // The conjugation type must match too, so a hand-written verb replaces only entries that
        // conjugate alike.
        const auto replaced = [&hand = handEntries[f]](const LexEntry& e) {
            return std::any_of(hand.begin(), hand.end(), [&e](const LexEntry& h) {
                return h.headword == e.headword && h.wordClass == e.wordClass && h.conjType == e.conjType;
            });
        };
        entries.erase(std::remove_if(entries.begin(), entries.end(), replaced), entries.end());
        // Added only after the removal, or the hand-written entries would match themselves and be
        // erased. The features and に frames are applied afterwards and so reach them as well.
        entries.insert(entries.end(), handEntries[f].begin(), handEntries[f].end());
        if (wordFeatures != nullptr)
            ApplyWordFeatures(entries, *wordFeatures);
        if (niObjectVerbs != nullptr)
            ApplyNiObjectFrames(entries, *niObjectVerbs);
        // A headword in both law and comp collects bits 0 and 2, mask 5. The texts of fieldWords
        // are not among these entries, so they add no terms to the index.
        for (const LexEntry& entry : entries)
            if (IsTermHeadword(entry.headword))
                terms[entry.headword] |= uint64_t{1} << f;
        const std::string base = (fs::path(je) / kTermDictFolder / fields[f].base).string();
        std::vector<EntryText> sources = EntryTexts(entries, nounCodes, verbs);
        sources.insert(sources.end(), handWords[f].begin(), handWords[f].end());
        if (!CompileDictionary(sources, base, fields[f].base, report, error))
            return false;
        // The third file of a registered dictionary: what it holds and where it comes from.
        std::ofstream info(base + ".inf", std::ios::trunc);
        // Entries counts all compiled sources, including the fieldWords texts; the report below
        // counts only the lexicon entries.
        info << "[Dictionary]\nName=" << fields[f].name << "\nSource=" << (f == 2 && !compdic.empty() ? "EDICT, COMPDIC" : "EDICT")
             << "\nEntries=" << sources.size() << "\n";
        if (!info.flush()) {
            error = "cannot write " + base + ".inf";
            return false;
        }
        // Pushed in field order, so position i in WriteSelectIndex gives the same bit as f in the
        // term masks.
        bases.push_back(fields[f].base);
        report.Add(std::string("terminology entries of ") + fields[f].base, static_cast<int64_t>(entries.size()));
    }
    if (!WriteSelectIndex((fs::path(je) / "data" / "jdsdb").string(), bases, terms, error))
        return false;
    // Written last, so the registration file is produced only once every dictionary and the index
    // have succeeded.
    if (!odsFile.empty()) {
        fs::create_directories(fs::path(odsFile).parent_path(), ec);
        std::ofstream ods(odsFile, std::ios::trunc);
        ods << "[AppInfo]\nKeyword=" << kTermDictKeyword << "\n";
        // What the install step registers: one section per dictionary, its folder relative to the
        // system folder.
        ods << "[Install]\nDirection=JE\nCount=" << fields.size() << "\n";
        for (size_t f = 0; f < fields.size(); ++f) {
            const std::string id = fields[f].base;
            // Sections are numbered from 1 with two digits: the first field is "Dic01".
            ods << "[Dic" << (f + 1 < 10 ? "0" : "") << f + 1 << "]\nID=" << id << "\nName=" << fields[f].name
                << "\nFolder=je/" << kTermDictFolder << "\nFile#00=" << id << ".jdc\nFile#01=" << id
                << ".idp\nFile#02=" << id << ".inf\n";
        }
        if (!ods.flush()) {
            error = "cannot write " + odsFile;
            return false;
        }
    }
    return true;
}
