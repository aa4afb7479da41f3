// Feeds arbitrary bytes to the Patricia index's key-trie reader as an ".idt" file beside a small
// index of fixed keys: once as given, and once with its header marked for that index and its
// payload hash made right, so that the bytes past the hashes (node fields, children, tails and
// values) reach the reader's checks and the searches through whatever trie it keeps.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzFile.h"
#include "dict/PatriciaFormat.h"
#include "dict/PatriciaIndex.h"

namespace {

namespace PF = PatriciaFormat;

// The keys of the index (the seed's trie is written for the same index): shared first bytes, a key
// that is a prefix of others, a node with more children than a scan of its labels reads (k0 .. k9),
// and double-byte characters.
const char* const kKeys[] = {"a",  "ab", "abz", "b",  "k0", "k1", "k2", "k3", "k4", "k5",
                             "k6", "k7", "k8",  "k9", "\x82\xa0\x82\xa2", "\x82\xa0\x82\xa4"};
const char* const kQueries[] = {"", "a", "ab", "abzz", "b", "k5x", "kz", "\x82\xa0\x82\xa2\x82\xa0"};

void PutLE64(uint8_t* bytes, uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Writes the index once per process; its size and hash, which a trie file must name.
bool WriteIndex(const std::string& base, uint64_t& size, uint64_t& hash)
{
    {
        PatriciaIndex index(base, 'W');
        if (!index.IsOpen())
            return false;
        uint32_t value = 1;
        for (const char* key : kKeys)
            index.Insert(PatriciaKey(key), value++, false);
        index.Insert(PatriciaKey("ab"), value, false);  // a key of two values
        index.Close();
    }
    std::ifstream in(base + PF::kExtension, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    PF::TrieHash fileHash;
    fileHash.Add(bytes.data(), bytes.size());
    size = bytes.size();
    hash = fileHash.Value();
    return size > 0;
}

void LoadAndSearch(const std::string& base, const uint8_t* data, size_t size)
{
    if (!WriteFuzzFile(base + PF::kTrieExtension, data, size))
        return;
    PatriciaIndex index(base, 'r');
    if (!index.IsOpen() || !index.LoadKeyTrie(base))
        return;
    std::vector<PatriciaHit> hits;
    std::vector<PatriciaIndex::KeyHits> keys;
    std::vector<uint16_t> pairs;
    for (const char* query : kQueries) {
        for (int mode = 0; mode <= 3; ++mode)
            index.SearchText(query, mode, hits);
        std::size_t stop = 0;
        index.SearchTrieKeys(query, PatriciaIndex::kPrefixes, keys, stop);
        const std::string_view text(query);
        for (std::size_t bytes = 0; bytes <= text.size(); ++bytes)
            index.TrieNextPairs(text, bytes, pairs, 64);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static uint64_t indexSize = 0;
    static uint64_t indexHash = 0;
    static const std::string base = FuzzBasePath() + "_trie";
    static const bool written = WriteIndex(base, indexSize, indexHash);
    if (!written)
        return 0;
    JDFileAccess::SetMappingEnabled(true);
    LoadAndSearch(base, data, size);
    if (size < PF::kTrieHeaderSize)
        return 0;
    std::vector<uint8_t> marked(data, data + size);
    PutLE64(marked.data() + PF::kTrieOffIndexSize, indexSize);
    PutLE64(marked.data() + PF::kTrieOffIndexHash, indexHash);
    PF::TrieHash payloadHash;
    payloadHash.Add(marked.data() + PF::kTrieHeaderSize, marked.size() - PF::kTrieHeaderSize);
    PutLE64(marked.data() + PF::kTrieOffPayloadHash, payloadHash.Value());
    // Through the mapping and through the page cache, which read the payload in different ways.
    for (bool mapped : {true, false}) {
        JDFileAccess::SetMappingEnabled(mapped);
        LoadAndSearch(base, marked.data(), marked.size());
    }
    JDFileAccess::SetMappingEnabled(true);
    return 0;
}
