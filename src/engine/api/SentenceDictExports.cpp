#include "api/EngineInterface.h"

#include "analysis/BData.h"
#include "api/JEEngine.h"
#include "dict/JDOrigin.h"
#include "entry/JDEntry.h"
#include "pipeline/EngineStatus.h"
#include "pipeline/JEException.h"
#include "pipeline/JEJob.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace {

// The head line of an entry alone, and the entry with its chain as list-form source text with the
// class-name column.
constexpr unsigned kHeaderOnly = 0x80;
constexpr unsigned kListWithClass = 0x1040;
constexpr std::size_t kEntryBytes = 52;

struct SentenceDictWord {
    std::string text;
    std::uint32_t start = 0;
    std::uint32_t length = 0;
    std::string code;
};

std::string CodeOf(const JDEntry& entry)
{
    std::string code;
    entry.origin.GetDictCode(code);
    code.resize(2, '0');
    return code;
}

// Whether the selector lists code: it equals the selector's two bytes at some position.
bool Listed(const std::string& selector, const std::string& code)
{
    for (std::size_t i = 0; i + 1 < selector.size(); ++i)
        if (selector[i] == code[0] && selector[i + 1] == code[1])
            return true;
    return false;
}

// The length of the node's head word. Our morphology lists the head word itself as the node's
// first item, at the node's start: its head then runs to the next item (or the node's end).
std::uint32_t HeadLength(const BData& node)
{
    const std::uint32_t head = node.GetHeadLength();
    if (head != 0 || node.items.empty() || static_cast<std::uint32_t>(node.items[0].offset) != node.start)
        return head;
    const std::uint32_t end =
        node.items.size() > 1 ? static_cast<std::uint32_t>(node.items[1].offset) : node.end;
    return end > node.start ? end - node.start : 0;
}

bool HasListedEntry(const BData& node, const std::string& selector)
{
    for (const JDEntry* e = node.entry; e != nullptr; e = e->next)
        if (Listed(selector, CodeOf(*e)))
            return true;
    return false;
}

// The readings of a position with an entry of a listed dictionary: the longest ones, each head
// line once.
std::vector<const BData*> CollectLongestAlternatives(const BData& node, const std::string& selector)
{
    std::vector<const BData*> found;
    std::uint32_t longest = 0;
    for (const BData* n = &node; n != nullptr; n = n->nextAlternative)
        if (HasListedEntry(*n, selector)) {
            found.push_back(n);
            longest = std::max(longest, HeadLength(*n));
        }
    std::vector<std::string> headers;
    for (const BData* n : found) {
        std::string header;
        JDEntry::ToText(*n->entry, header, kHeaderOnly);
        headers.push_back(header);
    }
    std::vector<const BData*> kept;
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (HeadLength(*found[i]) < longest)
            continue;
        if (std::find(headers.begin(), headers.begin() + static_cast<std::ptrdiff_t>(i), headers[i]) !=
            headers.begin() + static_cast<std::ptrdiff_t>(i))
            continue;
        kept.push_back(found[i]);
    }
    return kept;
}

// The dictionary lines of the listed dictionaries' entries of every position of job's text.
int SearchSentenceDict(JEEngine& engine, const JEJob& job, const std::string& selector, std::vector<SentenceDictWord>& out)
{
    out.clear();
    BData* analysis = nullptr;
    try {
        analysis = engine.Stages().morphology->AnalyzeMorphemes(job.sourceText, {});
        if (analysis == nullptr)
            return EG_ERR_PIPELINE;
        for (const BData* node = analysis; node != nullptr; node = node->next) {
            for (const BData* alternative : CollectLongestAlternatives(*node, selector)) {
                for (const JDEntry* e = alternative->entry; e != nullptr; e = e->next) {
                    const std::string code = CodeOf(*e);
                    if (!Listed(selector, code))
                        continue;
                    std::string text;
                    JDEntry::ToText(*e, text, kListWithClass);
                    std::size_t from = 0;
                    while (from < text.size()) {
                        std::size_t to = text.find('\n', from);
                        if (to == std::string::npos)
                            to = text.size();
                        if (to > from)
                            out.push_back({text.substr(from, to - from), node->start, HeadLength(*node), code});
                        from = to + 1;
                    }
                }
            }
        }
        FreeNodeTree(analysis);
        return EG_OK;
    } catch (const JEException& e) {
        FreeNodeTree(analysis);
        return e.code;
    } catch (const std::exception&) {
        FreeNodeTree(analysis);
        return EG_ERR_PIPELINE;
    }
}

void ReplaceCurrentJob(JEJob* job)
{
    delete g_currentJob;
    g_currentJob = job;
}

}  // namespace

int eg_sent_search_dict(const char* text, const char* selector, int, int* size, char* texts, int* count, void* out)
{
    if (g_engine == nullptr || !g_engine->IsReady())
        return EG_ERR_NOT_INITIALISED;
    if (text == nullptr || size == nullptr || count == nullptr)
        return EG_ERR_ARGUMENT;
    std::vector<SentenceDictWord> words;
    int result = 0;
    try {
        ReplaceCurrentJob(new JEJob(0, text, nullptr, nullptr, nullptr, 1));
        result = SearchSentenceDict(*g_engine, *g_currentJob, selector == nullptr ? "" : selector, words);
    } catch (const std::bad_alloc&) {
        result = EG_ERR_MEMORY;
    }
    ReplaceCurrentJob(nullptr);
    if (result < 0)
        return result;
    const std::size_t room = static_cast<std::size_t>(std::max(*size, 0));
    const int entryRoom = std::max(*count, 0);
    std::size_t used = 0;
    std::size_t total = 0;
    int written = 0;
    for (const SentenceDictWord& word : words) {
        total += word.text.size() + 1;
        if (written >= entryRoom || texts == nullptr || out == nullptr || used + word.text.size() + 2 > room)
            continue;
        std::memcpy(texts + used, word.text.c_str(), word.text.size() + 1);
        used += word.text.size() + 1;
        unsigned char* entry = static_cast<unsigned char*>(out) + static_cast<std::size_t>(written) * kEntryBytes;
        const std::int32_t index = 0;
        const std::uint16_t fields[4] = {1, 0, static_cast<std::uint16_t>(word.start), static_cast<std::uint16_t>(word.length)};
        std::memcpy(entry, &index, sizeof index);
        std::memcpy(entry + 4, word.code.data(), 2);
        std::memcpy(entry + 6, fields, sizeof fields);
        ++written;
    }
    const bool all = written == static_cast<int>(words.size());
    if (all && texts != nullptr && used < room)
        texts[used] = '\0';
    *size = static_cast<int>(total + 1);
    *count = static_cast<int>(words.size());
    return all ? EG_OK : EG_ERR_BUFFER_SIZE;
}

int eg_dellearn(void)
{
    if (g_engine == nullptr || g_currentJob == nullptr)
        return EG_ERR_NO_JOB;
    // The dictionary set holds no learning dictionary: nothing was learned to remove.
    return 0;
}

int eg_learndic_ready(void)
{
    return 0;
}
