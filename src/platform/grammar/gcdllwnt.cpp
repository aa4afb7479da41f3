/*
 * Checks English text a sentence at a time against a rule database and a Hunspell dictionary,
 * behind a table of C entry points. Ginit with mode 1 loads the data and hangs a Checker on the
 * caller's GcUser, where the other calls find it until Gend deletes it. GCS cuts off one sentence
 * and lets a Finder fill the Checker's findings; Gmessage turns one of these into text. The
 * pointers handed out lead into the Checker, so they end with it, and a new GCS call overwrites
 * the findings.
 */
#include "grammar/gcdllwnt.h"

#include <hunspell/hunspell.hxx>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "grammar/GcData.h"

namespace fs = std::filesystem;
using grammar::Edetector;
using grammar::GcRule;

namespace {

std::string g_userFolder;
std::string g_systemFolders[2] = {"/usr/share/hunspell", "/usr/share/myspell/dicts"};
constexpr const char* kPersonalFile = "gcuser.txt";
// The rule file's language mark: Japanese messages, no French spacing.
char g_mark[] = "\x01JPA";
// One object shared by all users: start puts its address in ruleFiles[0], and Gdesc hands out the
// same one.
GcRuleFile g_ruleFile = {g_mark};

// An empty file gives an empty string, not nullopt: copying no bytes sets the fail bit of the
// output stream, while the test is on the input's bad bit.
std::optional<std::string> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return text.str();
}

// start and end are byte offsets in the sentence, end being one past the last byte. text keeps the
// case for the speller; lower serves the comparisons.
struct Word {
    int start = 0;
    int end = 0;
    std::string text;
    std::string lower;
};

// One finding before it becomes a record: the record and the texts it points into.
struct Finding {
    // Its address is what the host receives and passes back to Gmessage, so it has to stay where
    // it is.
    GcError record{};
    const GcRule* rule = nullptr;
    // The texts lie end to end, each with its NUL; record.replacementOffsets says where each
    // begins.
    std::string replacements;  // "r1\0r2\0"
    std::string found;         // the text the message names
};

// All that one GcUser needs between calls, held by the raw pointer user->checker from start to
// Gend.
class Checker {
public:
    std::vector<GcRule> rules;
    std::map<int, int> states;
    std::unique_ptr<Hunspell> speller;
    std::set<std::string> personal;
    bool personalOpen = false;
    int level = 2;
    // A fixed array, so the records the host points to do not move.
    std::array<Finding, kGcMaxErrors> findings;
    // A deque because adding at its end leaves the earlier strings in place; a vector would move
    // them and break pointers Gmessage has given out.
    std::deque<std::string> messages;
    std::string alternatives;
    std::vector<std::uint16_t> alternativeOffsets;

    const GcRule* ruleFor(Edetector detector) const
    {
        for (const GcRule& rule : rules)
            if (rule.detector == detector)
                return &rule;
        return nullptr;
    }
    const GcRule* ruleNumbered(int number) const
    {
        for (const GcRule& rule : rules)
            if (rule.number == number)
                return &rule;
        return nullptr;
    }
    // Personal words match by exact case. speller is not null here, as start attaches a Checker to
    // the user only after making it.
    bool known(const std::string& word) const
    {
        return personal.count(word) || speller->spell(word);
    }
};

// Null for a null user and also for one without a running checker, so the entry points need one
// test for both.
Checker* checkerOf(GcUser* user) { return user ? static_cast<Checker*>(user->checker) : nullptr; }

std::string lowered(std::string text)
{
    // tolower is undefined for negative values, hence the cast to unsigned char.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool isWordByte(unsigned char c) { return std::isalnum(c) || c == '\''; }

// A word begins at a letter or digit and may hold apostrophes inside, but not at its ends. "don't
// 'tis dogs'" gives "don't" (0 to 5), "tis" (7 to 10) and "dogs" (11 to 15).
std::vector<Word> wordsOf(std::string_view sentence)
{
    std::vector<Word> words;
    size_t i = 0;
    while (i < sentence.size()) {
        if (!std::isalnum(static_cast<unsigned char>(sentence[i]))) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < sentence.size() && isWordByte(static_cast<unsigned char>(sentence[end])))
            ++end;
        while (end > i + 1 && sentence[end - 1] == '\'')
            --end;
        Word word{static_cast<int>(i), static_cast<int>(end), std::string(sentence.substr(i, end - i)), {}};
        word.lower = lowered(word.text);
        words.push_back(std::move(word));
        i = end;
        while (i < sentence.size() && sentence[i] == '\'')
            ++i;
    }
    return words;
}

// Where the sentence at text ends: after ". ", "! " or "? " with the spaces that follow, or after a
// line end, or at the end of the bytes.
size_t sentenceLength(std::string_view text)
{
    // "Hi.  Bye" gives 5, the two spaces included, so the next call starts at "Bye". "3.14" is not
    // split, as no space follows the point, while "Mr. Smith" ends after "Mr. ". Text that is not
    // empty gives at least 1.
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n')
            return i + 1;
        if (c == '\r')
            return i + 1 < text.size() && text[i + 1] == '\n' ? i + 2 : i + 1;
        if ((c == '.' || c == '!' || c == '?') && i + 1 < text.size() && text[i + 1] == ' ') {
            size_t end = i + 1;
            while (end < text.size() && text[end] == ' ')
                ++end;
            return end;
        }
    }
    return text.size();
}

bool startsWithAny(const std::string& word, std::initializer_list<const char*> prefixes)
{
    for (const char* prefix : prefixes)
        if (word.rfind(prefix, 0) == 0)
            return true;
    return false;
}

// Whether "an" belongs before the word: by its first sound, not its first letter. nullopt when it
// cannot be told (numbers, abbreviations).
std::optional<bool> takesAn(const Word& word)
{
    const std::string& w = word.lower;
    if (w.empty() || !std::isalpha(static_cast<unsigned char>(w[0])))
        return std::nullopt;
    // Letters may be spoken one by one in an all-capital word, so it is left undecided. A single
    // capital such as "I" is still judged.
    if (word.text.size() > 1 && std::all_of(word.text.begin(), word.text.end(), [](char c) {
            return std::isupper(static_cast<unsigned char>(c));
        }))
        return std::nullopt;
    // The two prefix lists come before the vowel test because they overrule it: "hour" takes "an"
    // despite its h, "European" takes "a" despite its E.
    if (startsWithAny(w, {"hour", "honest", "honor", "honour", "heir"}))
        return true;
    if (startsWithAny(w, {"uni", "use", "usu", "usa", "uti", "ure", "uro", "eu", "ewe", "one", "once"}))
        return false;
    return std::strchr("aeiou", w[0]) != nullptr;
}

// Runs the rules over one sentence and writes from the first slot of the checker's findings on,
// over those of the sentence before. It holds a reference and a view, so checker and sentence must
// outlive it.
class Finder {
public:
    Finder(Checker& checker, std::string_view sentence, int mode)
        : m_checker(checker), m_sentence(sentence), m_words(wordsOf(sentence)), m_grammar((mode & 4) == 0)
    {
    }

    const std::vector<Word>& Words() const { return m_words; }

    // The findings in sentence order of the rules; false when there are more than kGcMaxErrors.
    bool Run()
    {
        for (const GcRule& rule : m_checker.rules) {
            // Spelling alone still finds a doubled word, as a spelling check does.
            const bool spelling = rule.detector == Edetector::Spelling || rule.detector == Edetector::Doubled;
            // Lower level numbers are more formal: at level 2 the rules of level 2 and 3 run and
            // those of level 1 are passed over; at level 1 every rule passes this test. Mode bit 4
            // leaves out the grammar rules.
            if (rule.level < m_checker.level || (!m_grammar && !spelling))
                continue;
            if (!runRule(rule))
                return false;
        }
        return true;
    }
    int Count() const { return m_count; }

private:
    // Takes the next free slot, or gives null and marks the overflow that makes runRule return
    // false. Exactly kGcMaxErrors findings still fit. start and end are offsets in the sentence,
    // not in the host's whole text.
    Finding* add(const GcRule& rule, int word, int start, int end)
    {
        if (m_count >= kGcMaxErrors) {
            m_overflow = true;
            return nullptr;
        }
        Finding& f = m_checker.findings[m_count];
        // The slot may hold a finding of an earlier sentence; without the reset its replacement
        // count and texts would carry over.
        f = Finding();
        f.rule = &rule;
        // A copy, so Gmessage can name the text after the host has changed or freed its own.
        f.found = std::string(m_sentence.substr(start, end - start));
        GcError& r = f.record;
        r.word = word;
        r.rule = rule.number;
        r.ruleType = rule.type;
        r.hasExplanation = rule.explanation.empty() ? 0 : 1;
        r.next = -1;
        r.alternative = -1;
        r.start = start;
        r.length = end - start;
        ++m_count;
        return &f;
    }

    // Records offsets rather than pointers, because the string may move as it grows. {"if", "in
    // case"} gives offsets 0 and 3 over "if\0in case\0".
    static void replaceWith(Finding& f, std::initializer_list<std::string> texts)
    {
        for (const std::string& text : texts) {
            f.record.replacementOffsets[f.record.replacementCount++] = static_cast<std::int32_t>(f.replacements.size());
            f.replacements += text;
            f.replacements.push_back('\0');
        }
    }

    bool runRule(const GcRule& rule)
    {
        const int n = static_cast<int>(m_words.size());
        switch (rule.detector) {
        case Edetector::Spelling:
            for (int i = 0; i < n; ++i) {
                const Word& w = m_words[i];
                // Words with a digit in them, such as "3rd", are not sent to the speller.
                const bool letters = std::all_of(w.text.begin(), w.text.end(), [](char c) {
                    return std::isalpha(static_cast<unsigned char>(c)) || c == '\'';
                });
                if (letters && !m_checker.known(w.text))
                    if (Finding* f = add(rule, i, w.start, w.end))
                        f->record.kind = 3;
            }
            break;
        case Edetector::Doubled:
            for (int i = 0; i + 1 < n; ++i) {
                const Word& a = m_words[i];
                const Word& b = m_words[i + 1];
                const std::string_view between = m_sentence.substr(a.end, b.start - a.end);
                // Nothing but spaces may stand between the two: "that, that" and a repeat across a
                // line end pass. Case is ignored, so "The the" is found.
                if (a.lower == b.lower && !between.empty() && between.find_first_not_of(' ') == std::string_view::npos)
                    if (Finding* f = add(rule, i + 1, b.start, b.end)) {
                        f->record.deletes = 1;
                        // The deletion begins at the end of the first word, so the spaces go too:
                        // in "the the" it starts at 3 with length 4.
                        f->record.deleteStart = a.end;
                        f->record.deleteLength = b.end - a.end;
                    }
            }
            break;
        case Edetector::Article:
            for (int i = 0; i + 1 < n; ++i) {
                const Word& a = m_words[i];
                if (a.lower != "a" && a.lower != "an")
                    continue;
                const auto an = takesAn(m_words[i + 1]);
                // Skips the pair when the next word cannot be judged or the article is already the
                // right one.
                if (!an || *an == (a.lower == "an"))
                    continue;
                std::string right = *an ? "an" : "a";
                // Keeps a capital: "A hour" gets "An".
                if (std::isupper(static_cast<unsigned char>(a.text[0])))
                    right[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(right[0])));
                if (Finding* f = add(rule, i, a.start, a.end))
                    replaceWith(*f, {right});
            }
            break;
        case Edetector::Wordy:
            for (int i = 0; i + 3 < n; ++i)
                if (m_words[i].lower == "in" && m_words[i + 1].lower == "the" && m_words[i + 2].lower == "event"
                    && m_words[i + 3].lower == "that")
                    if (Finding* f = add(rule, i, m_words[i].start, m_words[i + 3].end))
                        replaceWith(*f, {"if", "in case"});
            break;
        case Edetector::EitherNor:
            for (int i = 0; i < n; ++i) {
                if (m_words[i].lower != "either")
                    continue;
                // The search from "either" stops at the first "or", which makes the pair correct,
                // or at the first "nor", which is reported.
                for (int j = i + 1; j < n && m_words[j].lower != "or"; ++j) {
                    if (m_words[j].lower != "nor")
                        continue;
                    // Taken before the first add, so it is the index that the first finding will
                    // get.
                    const int first = m_count;
                    Finding* a = add(rule, i, m_words[i].start, m_words[i].end);
                    if (!a)
                        break;
                    replaceWith(*a, {std::isupper(static_cast<unsigned char>(m_words[i].text[0])) ? "Neither" : "neither"});
                    Finding* b = add(rule, j, m_words[j].start, m_words[j].end);
                    // With no room for the second finding the first stays unlinked, but the
                    // overflow makes GCS return 2 and hand out neither.
                    if (!b)
                        break;
                    replaceWith(*b, {"or"});
                    // The pair offers two ways out: "neither" for the first word or "or" for the
                    // second. Indexes, not pointers, link them: if first is 2, the record at 2
                    // gets next 2 and alternative 3, and the one at 3 gets next 3 and keeps
                    // alternative -1.
                    a->record.next = first;
                    a->record.alternative = first + 1;
                    b->record.next = first + 1;
                    break;
                }
            }
            break;
        case Edetector::Long:
            // 41 words or more. The finding covers the sentence without its closing spaces and
            // line end.
            if (n > 40) {
                size_t end = m_sentence.find_last_not_of(" \r\n");
                if (Finding* f = add(rule, 0, 0, static_cast<int>(end == std::string_view::npos ? 0 : end + 1)))
                    f->record.wholeSentence = 1;
            }
            break;
        }
        return !m_overflow;
    }

    Checker& m_checker;
    std::string_view m_sentence;
    std::vector<Word> m_words;
    bool m_grammar;
    int m_count = 0;
    bool m_overflow = false;
};

// Gives the path without extension, to which start adds ".aff" and ".dic"; both files must exist.
// The folder counts before the language: en_GB in commonFolder wins over en_US in a system folder.
std::optional<std::string> dictionaryStem(const fs::path& commonFolder)
{
    for (const fs::path& folder : {commonFolder, fs::path(g_systemFolders[0]), fs::path(g_systemFolders[1])}) {
        // An empty folder would turn into a path relative to the working directory.
        if (folder.empty())
            continue;
        for (const char* name : {"en_US", "en_GB"}) {
            const std::string stem = (folder / name).string();
            std::error_code ec;
            if (fs::is_regular_file(stem + ".aff", ec) && fs::is_regular_file(stem + ".dic", ec))
                return stem;
        }
    }
    return std::nullopt;
}

// -12 means already started, -54 a missing argument, -30 a file that is missing or cannot be read,
// -21 one with wrong content. The Checker stays in a unique_ptr until all has succeeded, so a
// failure frees it and leaves user->checker null for another try.
int start(GcInitBuffer* init, GcUser* user)
{
    if (user->checker)
        return -12;
    if (!init->database || !init->database->path || !init->profilePath)
        return -54;
    init->failedFile = kGcNoFile;
    auto checker = std::make_unique<Checker>();
    const std::string database = init->database->path;
    const auto rules = readFile(database);
    if (!rules) {
        init->failedFile = 0;
        return -30;
    }
    if (!grammar::GcReadRules(*rules, checker->rules))
        return -21;
    const auto states = readFile(init->profilePath);
    if (!states)
        return -30;
    if (!grammar::GcReadStates(*states, checker->states))
        return -21;
    // Two levels up from the rule file: "/a/b/c/rules" looks in "/a/b".
    const auto stem = dictionaryStem(fs::path(database).parent_path().parent_path());
    if (!stem)
        return -30;
    checker->speller = std::make_unique<Hunspell>((*stem + ".aff").c_str(), (*stem + ".dic").c_str());
    checker->level = std::clamp<int>(init->level, 1, 3);
    user->ruleFiles[0] = &g_ruleFile;
    user->checker = checker.release();
    return 0;
}

// Replaces the first "%s" by hand instead of using the pattern as a printf format, so any other
// percent sign in a message stays plain text.
std::string formatted(const std::string& pattern, const std::string& found)
{
    std::string text = pattern;
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, found);
    return text;
}

// Compares addresses: the host must pass the pointer it got from GCS, not a copy of the record.
const Finding* findingOf(Checker& checker, const GcError* error)
{
    for (const Finding& f : checker.findings)
        if (&f.record == error)
            return &f;
    return nullptr;
}

// Writes a file beside the target, syncs it and renames it over the target, so a failure on the
// way leaves the old content whole. The same folder keeps both on one file system, which rename
// needs.
bool writeAtomically(const fs::path& path, const std::string& text)
{
    const std::string temporary = path.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    size_t written = 0;
    while (written < text.size()) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0) {
            ::close(fd);
            ::unlink(temporary.c_str());
            return false;
        }
        written += static_cast<size_t>(n);
    }
    // Kept in a variable so that the descriptor is closed even when the sync fails.
    const bool synced = ::fsync(fd) == 0;
    if (::close(fd) != 0 || !synced || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

extern "C" {

// Mode 1 starts a checker; mode 2 changes nothing but the level of one that is running.
int Ginit(unsigned char mode, GcInitBuffer* init, GcUser* user)
{
    if (!init || !user)
        return -54;
    if (mode == 1)
        return start(init, user);
    Checker* checker = checkerOf(user);
    if (mode != 2 || !checker)
        return -54;
    checker->level = std::clamp<int>(init->level, 1, 3);
    return 0;
}

// Checks the sentence at text + position, remaining being counted from there; the host moves on by
// *taken. 0 means findings, 1 none, 2 more than fit, 4 no text left, -51 no word in the sentence
// while grammar is on, -54 a bad argument.
int GCS(const char* text, int remaining, int mode, int position, int* taken, GcUser* user)
{
    Checker* checker = checkerOf(user);
    if (!checker || !text || !taken || position < 0)
        return -54;
    // Cleared before the early returns, so each of them leaves an empty list.
    user->errors[0] = nullptr;
    user->sentenceEnd = 0;
    *taken = 0;
    if (remaining <= 0)
        return 4;
    const char* from = text + position;
    const std::string_view rest(from, strnlen(from, static_cast<size_t>(remaining)));
    if (rest.empty())
        return 4;
    const std::string_view sentence = rest.substr(0, sentenceLength(rest));
    *taken = static_cast<int>(sentence.size());
    // back() is allowed: rest is not empty, so the sentence has at least one byte.
    user->sentenceEnd = sentence.back() == '\n' || sentence.back() == '\r' ? 1 : 0;

    Finder finder(*checker, sentence, mode);
    const auto& words = finder.Words();
    // Goes through the whole table to clear words of a longer sentence before. Words past
    // kGcMaxWords are not listed but are still checked, and a long word is cut to the size of
    // record.text.
    for (size_t i = 0; i < static_cast<size_t>(kGcMaxWords); ++i) {
        GcWord& record = user->words[i];
        record = GcWord{};
        if (i < words.size()) {
            record.start = words[i].start;
            record.length = words[i].end - words[i].start;
            std::snprintf(record.text, sizeof record.text, "%s", words[i].text.c_str());
        }
    }
    if (words.empty())
        return (mode & 4) ? 1 : -51;
    if (!finder.Run())
        return 2;
    const int count = finder.Count();
    // The pointers are set after Run, when the replacement strings have stopped growing.
    for (int i = 0; i < count; ++i) {
        Finding& f = checker->findings[i];
        f.record.replacements = f.record.replacementCount ? f.replacements.c_str() : nullptr;
        user->errors[i] = &f.record;
    }
    // A full list has no null at its end, so a reader must stop at kGcMaxErrors as well.
    if (count < kGcMaxErrors)
        user->errors[count] = nullptr;
    return count ? 0 : 1;
}

int Gmessage(int op, GcError* error, GcMessageRequest* request, GcUser* user)
{
    Checker* checker = checkerOf(user);
    if (!checker || !request)
        return -54;
    // Frees the texts of all earlier requests; pointers to them must not be used after this.
    if (op == 2) {
        checker->messages.clear();
        return 0;
    }
    const Finding* f = findingOf(*checker, error);
    if (op != 1 || !f)
        return -54;
    for (auto& text : request->texts)
        text = nullptr;
    const GcRule& rule = *f->rule;
    // Stores the text in the checker, so the pointer lasts until op 2 or Gend.
    auto keep = [&](std::string text) { return checker->messages.emplace_back(std::move(text)).c_str(); };
    switch (request->kind) {
    case 6:
    case 2: request->texts[1] = keep(formatted(rule.message, f->found)); break;
    case 4:
        // A missing closing text leaves texts[2] null and still returns 0, whereas a missing
        // explanation returns -1.
        if (!rule.closing.empty())
            request->texts[2] = keep(rule.closing);
        break;
    case 8:
        if (rule.explanation.empty())
            return -1;
        request->texts[3] = keep(rule.explanation);
        break;
    default: return -54;
    }
    return 0;
}

// May be called without a running checker, as deleting null does nothing. stats, if given, must
// have room for 11 ints.
int Gend(unsigned char, unsigned char, int* stats, GcUser* user)
{
    if (stats)
        std::fill(stats, stats + 11, 0);
    if (user) {
        delete checkerOf(user);
        user->checker = nullptr;
    }
    return 0;
}

// Op 1 reads the state, 0 for a rule that has none; 16 and 32 both set it, in memory and not in
// the profile file. The rule must be in the database.
int Gprofile(unsigned char, unsigned char rule, int op, unsigned char* state, unsigned char, GcUser* user)
{
    Checker* checker = checkerOf(user);
    if (!checker || !state || !checker->ruleNumbered(rule))
        return -1;
    if (op == 1)
        *state = static_cast<unsigned char>(checker->states.count(rule) ? checker->states[rule] : 0);
    else if (op == 16 || op == 32)
        checker->states[rule] = *state;
    else
        return -54;
    return 0;
}

int Gdesc(int op, int, int, int, void** description, unsigned char*, unsigned char ruleFile, GcUser* user)
{
    if (!checkerOf(user) || ruleFile != 0)
        return -54;
    if (op == 1 && description)
        *description = &g_ruleFile;
    return 0;
}

int Gstats(int, GcUser* user) { return checkerOf(user) ? 0 : -54; }

int Galternatives(const char* word, const char** text, const std::uint16_t** offsets, std::uint16_t* state, int op,
                  int, GcUser* user)
{
    Checker* checker = checkerOf(user);
    if (!checker || !word || !text || !offsets || !state)
        return -54;
    const std::string w(word, strnlen(word, 64));
    // Op 1 just tells whether the word is in the personal dictionary, 703 if so, and leaves text
    // and offsets alone.
    if (op == 1)
        return checker->personal.count(w) ? 703 : 704;
    if (op == 2) {
        *state = 0;
        return 704;
    }
    // State 0 asks the speller and becomes 1; a call with another value gets the stored list
    // again. Op 2 sets it back to 0. The next fresh list overwrites the texts handed out before.
    if (*state == 0) {
        // The offsets are 16 bits and 1000 ends them, so the alternatives stay below 1000 bytes.
        checker->alternatives.clear();
        checker->alternativeOffsets.clear();
        for (const std::string& alternative : checker->speller->suggest(w)) {
            // The 1 is for the NUL. With 990 bytes used, 8 more letters make 999 and fit, 9 make
            // 1000 and end the list.
            if (checker->alternatives.size() + alternative.size() + 1 >= 1000)
                break;
            checker->alternativeOffsets.push_back(static_cast<std::uint16_t>(checker->alternatives.size()));
            checker->alternatives += alternative;
            checker->alternatives.push_back('\0');
        }
        // Without suggestions this is the sole offset, over an empty string.
        checker->alternativeOffsets.push_back(1000);
        *state = 1;
    }
    *text = checker->alternatives.c_str();
    *offsets = checker->alternativeOffsets.data();
    return 704;
}

// Op 1 reads the dictionary file, op 2 adds a word and saves. 2 means that there is no folder, the
// file could not be read or written, or the dictionary was not opened first.
int Gpersonal(int op, GcDictionaryRequest* request, GcUser* user)
{
    Checker* checker = checkerOf(user);
    if (!checker || !request)
        return -54;
    const fs::path path = fs::path(g_userFolder) / kPersonalFile;
    if (op == 1) {
        if (g_userFolder.empty())
            return 2;
        std::error_code ec;
        std::set<std::string> words;
        // No file yet counts as an empty dictionary; the first added word creates it.
        if (fs::exists(path, ec)) {
            const auto text = readFile(path.string());
            if (!text)
                return 2;
            words = grammar::GcReadWordList(*text);
        }
        // The speller gets the words too, so that it can take them into account in its
        // suggestions.
        for (const std::string& w : words)
            checker->speller->add(w);
        checker->personal = std::move(words);
        checker->personalOpen = true;
        request->opened = 1;
        return 0;
    }
    if (op != 2 || !request->word)
        return -54;
    // Op 2 rewrites the whole file from the words in memory; without the opening, those on disk
    // would be lost.
    if (!checker->personalOpen)
        return 2;
    // Reads one byte more than GcIsWord allows, so a word of 50 bytes arrives as 46 and is refused
    // rather than stored cut to 45.
    const std::string word(request->word, strnlen(request->word, 46));
    if (!grammar::GcIsWord(word))
        return -54;
    // Works on a copy: the words in memory change after the file is written, so a failed save
    // leaves memory and disk in step.
    std::set<std::string> words = checker->personal;
    words.insert(word);
    std::string text;
    for (const std::string& w : words)
        text += w + "\n";
    if (!writeAtomically(path, text))
        return 2;
    checker->personal = std::move(words);
    checker->speller->add(word);
    return 0;
}

const GcOperations* GcOrdinals()
{
    // Filled by position, so the order must be that of the fields of GcOperations.
    static const GcOperations table = {Ginit, GCS, Gmessage, Gend, Gprofile, Gdesc, Gstats, Galternatives, Gpersonal};
    return &table;
}

// Read at each Gpersonal call, so it has to be set before the dictionary is opened.
void GcSetUserFolder(const char* folder) { g_userFolder = folder ? folder : ""; }

// A null turns that folder off, as dictionaryStem passes over empty ones. A checker already
// started keeps its dictionary.
void GcSetSystemFolders(const char* first, const char* second)
{
    g_systemFolders[0] = first ? first : "";
    g_systemFolders[1] = second ? second : "";
}
}
