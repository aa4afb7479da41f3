#include "morph/MorphSubstitution.h"

#include "morph/JEMorph.h"
#include "script/PluvoSubst.h"
#include "table/MtbFile.h"
#include "text/SJISText.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>
#include <utility>

namespace {

constexpr int kMaxRounds = 20;
constexpr int kBreakKeepTogether = 1;
constexpr int kBreakPreAnalysis = 2;
constexpr int kBreakWholeRun = 3;
constexpr int kBreakSpanEnd = 5;
constexpr int kBreakInsideAlnum = 7;

// One bit of 64 for each character a text holds, by its code: a rule whose text holds a character
// whose bit the sentence lacks cannot match. Most sentences hold none of most rules' texts, and
// a search for each would stop at nearly every character (every hiragana starts with 0x82).
std::uint64_t CharBit(unsigned code)
{
    return std::uint64_t{1} << ((code * 0x9E3779B1u) >> 26);
}

// The bits of text's characters, read as SJISLength reads them. A lead byte that ends the text is
// left out: where the text stands inside a longer one it pairs with the byte after it. A byte above
// 0xFC, which the commands' matcher reads as a lead byte and the rest as a character of its own,
// leaves the characters unsure: then the answer is unsure.
std::uint64_t CharBits(std::string_view text, std::uint64_t unsure)
{
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b > 0xFC)
            return unsure;
        if (IsSJISLeadByte(b) && i + 1 < text.size() && text[i + 1] != '\0') {
            bits |= CharBit(b << 8 | static_cast<unsigned char>(text[i + 1]));
            i += 2;
        } else {
            if (!IsSJISLeadByte(b) || i + 1 < text.size())
                bits |= CharBit(b);
            i += 1;
        }
    }
    return bits;
}

const char kOpenQuote[] = "\x81\x67";    // “
const char kCloseQuote[] = "\x81\x68";   // ”
const char kOpenCorner[] = "\x81\x75";   // 「
const char kCloseCorner[] = "\x81\x76";  // 」
const char kFullDollar[] = "\x81\x90";   // ＄

}  // namespace

SubstPattern::SubstPattern(std::string pattern) : text(std::move(pattern))
{
    if (text.empty())
        return;
    if (text[0] == 's') {
        // As the command is compiled: a trailing g (every match) is left out.
        requiredBits = CharBits(RequiredText(text.back() == 'g' ? text.substr(0, text.size() - 1) : text), 0);
        return;
    }
    literal = text;
    if (literal[0] == '^') {
        anchor = kAtStart;
        literal.erase(0, 1);
    } else if (literal.back() == '$') {
        anchor = kAtEnd;
        literal.pop_back();
    }
    literalBits = CharBits(literal, 0);
}

std::istream& operator>>(std::istream& in, SubstPattern& pattern)
{
    std::string text;
    char c = 0;
    while (in.get(c) && c != '\t')
        text += c;
    pattern = SubstPattern(std::move(text));
    return in;
}

std::istream& operator>>(std::istream& in, SubstReplacement& replacement)
{
    replacement = {};
    if (!in)
        return in;  // a row without a tab: empty replacement, no options
    while (in.peek() == '\t')
        in.get();
    char c = 0;
    while (in.get(c) && c != '\t')
        replacement.text += c;
    std::string options;
    if (in >> options)
        for (char letter : options)
            replacement.options |= letter == 'N' ? SubstReplacement::kKeepOneWord
                                   : letter == 'P' ? SubstReplacement::kEveryAttempt
                                                   : 0;
    return in;
}

bool ReadSubstitutionTable(SubstitutionTable& table, const MtbFile& file, const std::string& name)
{
    return table.Load(file, name);
}

std::int32_t JEMorph::WorkingCharCount() const
{
    return static_cast<std::int32_t>(SJISLength(m_text.Working()));
}

std::uint32_t JEMorph::SourceOffsetOfChar(std::int32_t character) const
{
    const std::string& working = m_text.Working();
    std::size_t byte = 0;
    if (m_lattice.Size() > 0 && m_lattice.Text().size() == working.size()) {
        byte = m_lattice.ByteOffset(std::clamp(character, 0, m_lattice.Size()));
    } else {
        const std::size_t count = SJISLength(working);
        byte = SJISByteOffset(working, std::min<std::size_t>(static_cast<std::size_t>(std::max(character, 0)), count));
    }
    // A working text that is the sentence as given is read as the sentence is: the byte starts its
    // character there too.
    if (m_text.Unreplaced())
        return static_cast<std::uint32_t>(std::min(byte, working.size()));
    if (!m_sourceIndexed)
        IndexSourceCharacters();
    const std::int32_t source = WorkingToSourceClamped(byte);
    if (source < 0 || static_cast<std::size_t>(source) >= m_sourceCharStart.size())
        return static_cast<std::uint32_t>(std::max(source, 0));
    return m_sourceCharStart[static_cast<std::size_t>(source)];
}

void JEMorph::ResetText(const std::string& sentence)
{
    m_text.Reset(sentence);
    m_sourceIndexed = false;
}

void JEMorph::IndexSourceCharacters() const
{
    const std::string& text = m_text.Source();
    // The walk below sets every byte's start; the end of the text is its own.
    m_sourceCharStart.resize(text.size() + 1);
    m_sourceCharStart[text.size()] = static_cast<std::uint32_t>(text.size());
    // Two bytes at a lead byte before a byte that is not NUL (the terminator included), else one.
    const auto* chars = reinterpret_cast<const unsigned char*>(text.c_str());
    for (std::size_t at = 0; at < text.size();) {
        m_sourceCharStart[at] = static_cast<std::uint32_t>(at);
        if (IsSJISLeadByte(chars[at]) && chars[at + 1] != 0) {
            m_sourceCharStart[at + 1] = static_cast<std::uint32_t>(at);
            at += 2;
        } else {
            at += 1;
        }
    }
    m_sourceIndexed = true;
}

std::int32_t JEMorph::WorkingToSourceClamped(std::size_t working) const
{
    return m_text.WorkingToSource(std::min(working, m_text.WorkingMapSize() - 1));
}

std::int32_t JEMorph::SourceToWorkingClamped(std::size_t source) const
{
    return m_text.SourceToWorking(std::min(source, m_text.SourceMapSize() - 1));
}

void JEMorph::NormalizeInputMarks()
{
    // Most sentences hold neither pair: the bytes of its opening mark, looked for as bytes, tell so
    // before the search that keeps to character boundaries.
    std::size_t from = 0;
    for (;;) {
        if (m_text.Working().find(kOpenQuote, from) == std::string::npos)
            break;
        const int open = SJISFind(m_text.Working(), kOpenQuote, from);
        if (open < 0)
            break;
        const int close = SJISFind(m_text.Working(), kCloseQuote, static_cast<std::size_t>(open));
        if (close < 0)
            break;
        m_text.Replace(static_cast<std::size_t>(open), 2, kOpenCorner);
        m_text.Replace(static_cast<std::size_t>(close), 2, kCloseCorner);
        from = static_cast<std::size_t>(close);
    }
    from = 0;
    for (;;) {
        if (m_text.Working().find("${", from) == std::string::npos)
            break;
        const int open = SJISFind(m_text.Working(), "${", from);
        if (open < 0)
            break;
        const int close = SJISFind(m_text.Working(), "}", static_cast<std::size_t>(open));
        if (close < 0)
            break;
        m_text.Replace(static_cast<std::size_t>(open), 2, kFullDollar);
        m_text.Replace(static_cast<std::size_t>(close), 1, " ");
        from = static_cast<std::size_t>(close);
    }
}

void JEMorph::ApplyPreSubstitutions(const std::vector<BoundaryMark>& breaks, const std::vector<MorphSpan>& retrySpans)
{
    RewriteWorkingText(breaks, retrySpans);
    InstallWorkingText(breaks);
}

void JEMorph::RewriteWorkingText(const std::vector<BoundaryMark>& breaks, const std::vector<MorphSpan>& retrySpans)
{
    NormalizeInputMarks();

    // Leading blanks go, unless they are the whole text.
    {
        const std::string& working = m_text.Working();
        std::size_t bytes = 0;
        while (bytes < working.size()) {
            if (working[bytes] == ' ')
                bytes += 1;
            else if (working.compare(bytes, 2, "\x81\x40") == 0)
                bytes += 2;
            else
                break;
        }
        if (bytes > 0 && bytes < working.size())
            m_text.Replace(0, bytes, "");
    }

    const std::size_t sourceLength = m_text.Source().size();
    auto touchesRetrySpan = [&](std::size_t at, std::size_t length) {
        if (retrySpans.empty())
            return true;
        const std::int32_t s = WorkingToSourceClamped(at);
        const std::int32_t e = WorkingToSourceClamped(at + length);
        return std::any_of(retrySpans.begin(), retrySpans.end(), [&](const MorphSpan& span) {
            return span.first <= e && s <= span.first + span.second;
        });
    };
    // A span's edge between two source bytes that the match covers holds a literal rule back.
    auto splitsKeptPair = [&](std::size_t at, std::size_t length) {
        for (const BoundaryMark& mark : breaks) {
            if ((mark.kind != kBreakKeepTogether && mark.kind != kBreakSpanEnd) || mark.position <= 0 ||
                static_cast<std::size_t>(mark.position) >= sourceLength)
                continue;
            const auto s = static_cast<std::size_t>(mark.position);
            const auto inside = [&](std::int32_t w) {
                return w >= 0 && static_cast<std::size_t>(w) >= at && static_cast<std::size_t>(w) < at + length;
            };
            if (inside(m_text.SourceToWorking(s - 1)) && inside(m_text.SourceToWorking(s)))
                return true;
        }
        return false;
    };
    std::vector<std::pair<std::int32_t, std::string>>& kept = m_keptWords;
    kept.clear();
    m_retryRulesApplied = 0;
    m_retryRulesHeld = false;
    // The characters of the working text (CharBits), made again after a rule changed it.
    constexpr std::uint64_t kAnyCharacter = ~std::uint64_t{0};
    std::uint64_t workingBits = CharBits(m_text.Working(), kAnyCharacter);
    auto apply = [&](std::size_t at, std::size_t length, const std::string& replacement, int options) {
        if ((options & SubstReplacement::kEveryAttempt) == 0)
            ++m_retryRulesApplied;
        m_text.Replace(at, length, replacement);
        workingBits = CharBits(m_text.Working(), kAnyCharacter);
        if (options & SubstReplacement::kKeepOneWord)
            kept.emplace_back(WorkingToSourceClamped(at), replacement);
    };

    if (substitutionTable) {
        std::size_t row = 0;
        for (const auto& [pattern, replacement] : substitutionTable->rowsInOrder) {
            const std::size_t place = row++;
            const bool everyAttempt = (replacement.options & SubstReplacement::kEveryAttempt) != 0;
            if (!everyAttempt && attempt == 0) {
                m_retryRulesHeld = m_retryRulesHeld || !pattern.text.empty();
                continue;
            }
            const std::string& text = pattern.text;
            if (text.empty())
                continue;  // a row with no pattern would match everywhere and stand for nothing
            if (text[0] == 's') {
                if ((pattern.requiredBits & ~workingBits) != 0)
                    continue;
                const CompiledSubst* compiled = CompiledCommandOfRow(place, text);
                if (compiled == nullptr)
                    continue;
                // Every match holds the required text at character boundaries.
                if ((compiled->requiredBits & ~workingBits) != 0 ||
                    (!compiled->required.empty() && m_text.Working().find(compiled->required) == std::string::npos))
                    continue;
                Kelmora::PluvoSubst& subst = *compiled->command;
                std::size_t pos = 0;
                for (int round = 0; round < kMaxRounds; ++round) {
                    const std::string& working = m_text.Working();
                    if (working.empty() || pos >= working.size())
                        break;
                    std::string out;
                    const bool matched = subst.Exec(working.substr(pos), out);
                    if (subst.GaveUp() || !matched)
                        break;  // a search that gives up skips the rule for this attempt
                    const std::size_t p = subst.GetMatchPosition(0);
                    const std::size_t l = subst.GetMatchLength(0);
                    const std::size_t r = subst.GetReplacedLength();
                    if (p > out.size() || p + r > out.size())
                        break;
                    if (pos == 0 && p == 0 && r == 0 && l == working.size())
                        break;  // a command never empties the text
                    if (everyAttempt || touchesRetrySpan(pos + p, l))
                        apply(pos + p, l, out.substr(p, r), replacement.options);
                    pos = pos + p + r;
                }
                continue;
            }
            const std::string& literal = pattern.literal;
            const bool atStart = pattern.anchor == SubstPattern::kAtStart;
            const bool atEnd = pattern.anchor == SubstPattern::kAtEnd;
            if (literal.empty() || (pattern.literalBits & ~workingBits) != 0)
                continue;
            std::size_t pos = 0;
            for (int round = 0; round < kMaxRounds; ++round) {
                const std::string& working = m_text.Working();
                if (pos >= working.size())
                    break;
                std::size_t m = 0;
                if (atStart) {
                    if (pos != 0 || !StartsWithString(working, literal))
                        break;
                } else if (atEnd) {
                    if (pos != 0 || !SJISEndsWith(working, literal))
                        break;
                    m = working.size() - literal.size();
                } else {
                    const int found = SJISFind(working, literal, pos);
                    if (found < 0)
                        break;
                    m = static_cast<std::size_t>(found);
                }
                if (m == 0 && replacement.text.empty() && literal == working)
                    break;
                if (!splitsKeptPair(m, literal.size()) && (everyAttempt || touchesRetrySpan(m, literal.size())))
                    apply(m, literal.size(), replacement.text, replacement.options);
                pos = m + replacement.text.size();
            }
        }
    }
}

std::string RequiredText(const std::string& command)
{
    if (command.size() < 2 || command[0] != 's')
        return {};
    const char delimiter = command[1];
    std::string best, run;
    int depth = 0;
    bool inClass = false;
    auto endRun = [&] {
        if (run.size() > best.size())
            best = run;
        run.clear();
    };
    for (std::size_t i = 2; i < command.size();) {
        const auto lead = static_cast<unsigned char>(command[i]);
        const std::size_t width = IsSJISLeadByte(lead) && i + 1 < command.size() ? 2 : 1;
        const char c = command[i];
        if (width == 1 && c == delimiter && !inClass)
            break;
        if (width == 1 && (c == '|' || c == '\\' || c == '{'))
            return {};
        if (inClass) {
            if (width == 1 && c == delimiter)
                return {};
            inClass = !(width == 1 && c == ']');
        } else if (width == 1 && c == '[') {
            // A class that opens with ] holds it as a character: not read here.
            if (i + 1 < command.size() && (command[i + 1] == ']' || command[i + 1] == '^'))
                return {};
            endRun();
            inClass = true;
        } else if (width == 1 && c == '(') {
            endRun();
            ++depth;
        } else if (width == 1 && c == ')') {
            --depth;
        } else if (width == 1 && (c == '*' || c == '+' || c == '?')) {
            // The character before may be absent or repeated: the run ends before it.
            if (depth == 0 && !run.empty()) {
                const std::size_t last = run.size() >= 2 && IsSJISLeadByte(static_cast<unsigned char>(run[run.size() - 2])) ? 2 : 1;
                run.resize(run.size() - last);
            }
            endRun();
        } else if (width == 1 && (c == '.' || c == '^' || c == '$')) {
            endRun();
        } else if (depth == 0) {
            run.append(command, i, width);
        }
        i += width;
    }
    endRun();
    return best;
}

const JEMorph::CompiledSubst* JEMorph::CompiledCommand(const std::string& text)
{
    auto [found, added] = m_compiledCommands.try_emplace(text);
    if (added) {
        // A trailing g (every match) is what the rule's rounds do already.
        const std::string command = text.back() == 'g' ? text.substr(0, text.size() - 1) : text;
        auto subst = std::make_unique<Kelmora::PluvoSubst>();
        if (subst->Compile(command)) {
            found->second.command = std::move(subst);
            found->second.required = RequiredText(command);
            found->second.requiredBits = CharBits(found->second.required, 0);
        }
    }
    return found->second.command ? &found->second : nullptr;
}

const JEMorph::CompiledSubst* JEMorph::CompiledCommandOfRow(std::size_t row, const std::string& text)
{
    if (row >= m_rowCommands.size())
        m_rowCommands.resize(row + 1, nullptr);
    const auto*& known = m_rowCommands[row];
    if (known == nullptr || known->first != text) {
        CompiledCommand(text);
        known = &*m_compiledCommands.find(text);
    }
    return known->second.command ? &known->second : nullptr;
}

void JEMorph::InstallWorkingText(const std::vector<BoundaryMark>& breaks)
{
    const std::size_t sourceLength = m_text.Source().size();
    // An empty working text becomes one blank.
    const bool empty = m_text.Working().empty();
    if (empty)
        m_text.Replace(0, 0, " ");
    m_lattice.ignoreSpace = ignoreSpace;
    // The lattice marks the letters and digits that follow one as it walks the characters.
    if (empty)
        m_lattice.SetText(std::string(), true);
    else
        m_lattice.SetText(m_text.Working(), true);

    for (const BoundaryMark& mark : breaks) {
        // A caller's hint outside the sentence marks nothing.
        if (mark.position < 0 || static_cast<std::size_t>(mark.position) >= sourceLength)
            continue;
        const std::int32_t working = SourceToWorkingClamped(static_cast<std::size_t>(mark.position));
        const std::int32_t k = m_lattice.CharAt(static_cast<std::uint32_t>(std::max(working, 0)));
        if (mark.kind == kBreakInsideAlnum) {
            m_lattice.SetInsideAlnum(k);
        } else {
            // A span that ends where a word would go on with its ending leaves that reading to the
            // word (its stem still in the span); every other boundary at the same place is firm.
            const bool firm = mark.kind != kBreakSpanEnd || (m_lattice.IsHardBoundary(k) && !m_lattice.IsSpanEnd(k));
            m_lattice.SetSpanEnd(k, !firm);
            m_lattice.SetHardBoundary(k);
        }
        if (mark.kind == kBreakPreAnalysis)
            m_lattice.SetMark(k);
        if (mark.kind == kBreakWholeRun)
            m_lattice.SetWholeRun(k);
    }

    for (const auto& [source, replacement] : m_keptWords) {
        const std::int32_t w = SourceToWorkingClamped(static_cast<std::size_t>(std::max(source, 0)));
        if (w < 0 || static_cast<std::size_t>(w) > m_text.Working().size() ||
            m_text.Working().compare(static_cast<std::size_t>(w), replacement.size(), replacement) != 0)
            continue;  // a later rule changed it
        const std::int32_t first = m_lattice.CharAt(static_cast<std::uint32_t>(w));
        const std::int32_t last = m_lattice.CharAt(static_cast<std::uint32_t>(w + replacement.size()));
        for (std::int32_t i = first + 1; i < last; ++i)
            m_lattice.SetInsideAlnum(i);
    }
}
