// Feeds arbitrary bytes to the Patricia index as an ".idp" file: opened for
// reading (also with cached top levels and the key trie), mapped and through
// the page cache, and for update with inserts and removes.

#include <string>
#include <vector>

#include "FuzzFile.h"
#include "dict/PatriciaIndex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string base = FuzzBasePath();
    if (!WriteFuzzFile(base + ".idp", data, size))
        return 0;
    static const char* queries[] = {"", "a", "ab", "abz", "b", "\x82\xa0\x82\xa2"};
    std::vector<PatriciaHit> hits;
    // Read through the mapping and through the page cache.
    for (bool mapped : {true, false}) {
        JDFileAccess::SetMappingEnabled(mapped);
        PatriciaIndex index(base, 'r');
        if (!index.IsOpen())
            return 0;
        for (const char* query : queries) {
            for (int mode = 0; mode <= 3; ++mode)
                index.Search(PatriciaKey(query), mode, hits);
        }
        if (index.CacheTopLevels(mapped ? PatriciaFormat::kMaxBitIndex : 8)) {
            // As a mapped dictionary opens its index: the trie, then the top levels only.
            if (mapped && index.BuildKeyTrie())
                index.CacheTopLevels(8);
            for (const char* query : queries) {
                for (int mode = 0; mode <= 3; ++mode) {
                    index.Search(PatriciaKey(query), mode, hits);
                    index.SearchText(query, mode, hits);
                }
            }
        }
    }
    JDFileAccess::SetMappingEnabled(true);
    PatriciaIndex index(base, 'u');
    index.Insert(PatriciaKey("ab"), 7, false);
    index.Insert(PatriciaKey("c"), 8, true);
    index.Remove(PatriciaKey("a"), 1);
    index.Remove(PatriciaKey("ab"), 7);
    index.Search(PatriciaKey(""), PatriciaIndex::kExtensions, hits);
    return 0;
}
