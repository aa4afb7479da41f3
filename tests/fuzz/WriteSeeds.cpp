// Writes the seed files of the binary formats with the project's own writers, so that the seed
// corpora hold nothing made elsewhere. Built twice: over the engine's objects (engine formats) and
// over the program's library (its formats), since one process cannot hold both copies of the
// engine. Run from the fuzz build: fuzz_seed_writer_engine and fuzz_seed_writer_client, each with
// the corpus folder.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#ifdef BRENNIC_SEEDS_CLIENT
#include <cstdlib>

#include "modules/data/CdataNWio.h"
#include "modules/settings/CzipArchive.h"
#include "profile/PrivateProfile.h"
#include "registry/Registry.h"
#else
#include "dict/EWordFormDict.h"
#include "dict/JDWordList.h"
#include "table/MtbWriter.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "isam/IsamFile.h"
#include "dict/JLDFile.h"
#include "dict/PatriciaIndex.h"
#endif

namespace fs = std::filesystem;

namespace {

// The whole file is read in binary, so NUL bytes and line ends come through unchanged. A file that
// cannot be opened gives an empty string.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of its statement, so the bytes are on file before the
// next step. An existing file is cut to nothing first.
void WriteBytes(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

#ifndef BRENNIC_SEEDS_CLIENT

// The length counts the closing NUL: "key000003" has nine characters and gives 10. It is handed to
// isam_open with KeyCompare, and both must treat a key as a NUL-terminated string.
int KeyLength(const char* key)
{
    return static_cast<int>(std::strlen(key)) + 1;
}

// Keys are ordered by their bytes up to the first NUL, with the searched key on the left, so a
// negative result means that it sorts before the stored one.
int KeyCompare(const char* key, const char* stored)
{
    return std::strcmp(key, stored);
}

void Tables(const fs::path& corpus)
{
    MtbWriter writer;
    writer.AddTable("FIRST", {"a b c", "\x8A\xBF\x8E\x9A 1", "x"});
    writer.AddTable("SECOND", {"1", "2"});
    // Both seeds come from one writer, so the text and binary forms describe the same two tables.
    WriteBytes(corpus / "mtb" / "text", writer.TextBytes());
    WriteBytes(corpus / "mtb" / "binary", writer.BinaryBytes());
}

void Isam(const fs::path& corpus, const fs::path& work)
{
    const fs::path path = work / "seed.isam";
    fs::remove(path);
    int h = isam_open(ISAM_UNIQUE | ISAM_TRUNCATE, path.c_str(), nullptr, 4096, KeyLength, KeyCompare, 4096, 4096, 0);
    // The numbers are padded to six digits, so byte order is counting order and the keys arrive
    // already sorted, from key000000 to key000039. Each takes 10 bytes with its NUL, well inside
    // the buffer.
    for (int i = 0; i < 40; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "key%06d", i);
        int offset = 0;
        // The data length 6 is that of "record" without its NUL.
        isam_write(h, key, 6, "record", &offset);
    }
    // One key is deleted again, so the seed also carries what a deletion leaves in the file. The
    // seed's name counts the forty keys written, not those remaining.
    isam_delete(h, "key000003");
    isam_close(h);
    WriteBytes(corpus / "isam" / "forty-keys", ReadBytes(path));
}

void Jld(const fs::path& corpus, const fs::path& work)
{
    const std::string base = (work / "seed").string();
    // Files left under this base name are removed first, so that the seed depends only on the
    // calls below.
    JLDFile::DeleteFiles(base);
    {
        JLDFile store;
        store.Open(base, "w", 0);
        store.CreateCodeTable();
        store.WriteEntry("a", "*a = a");
        store.WriteEntry("\x96{", "*\x96{(N) = book");
        store.WriteEntry("zz", "*zz = z");
        // Of the three entries written, the last is deleted again, so the seed covers a removed
        // entry beside two live ones.
        store.DeleteEntry("zz");
        // The store is closed before its file is read below.
        store.Close();
    }
    WriteBytes(corpus / "jld" / "three-entries", ReadBytes(base + ".jld"));
}

void WordList(const fs::path& corpus)
{
    std::vector<uint8_t> out;
    // All three records share one output buffer. The last two fields are filled in the second
    // record and empty in the other two.
    JDWriteFixedRecord({"\x96{", "\xC3\xA5", "", ""}, out);
    JDWriteFixedRecord({"\x96{\x92I", "\xC3\xA5\xC0\xE5", "ab", "note"}, out);
    JDWriteFixedRecord({"\x8E\x86", "paper", "", ""}, out);
    WriteBytes(corpus / "jk" / "three-records", std::string(out.begin(), out.end()));
}

void WordForms(const fs::path& corpus, const fs::path& work)
{
    std::vector<EWordFormEntry> entries = {
        {"give", 71, 1, {1, 2, 3, 4}}, {"hour", 65, 2, {0, 0, 0, 0}}, {"odd", 65, 2, {5, 0, 0, 0}},
        {"take off", 71, 1, {1, 1, 1, 1}},
    };
    // The fillers bring the list to 204 entries. They are added in counting order, which is not
    // byte order: "filler2" comes before "filler10" here but sorts after it.
    for (int i = 0; i < 200; ++i)
        entries.push_back({"filler" + std::to_string(i), 65, 1, {0, 0, 0, 0}});
    const std::string base = (work / "forms").string();
    WriteEWordFormDict(base, entries);
    const std::string index = ReadBytes(base + ".idx");
    std::string seed;
    // The word-form fuzz target takes its input apart in this same layout: two bytes of index
    // length, high byte first, then the index, then the blocks. An index of 300 bytes gives 1 and
    // 44. The two bytes can hold a length up to 65535.
    seed += static_cast<char>(index.size() >> 8);
    seed += static_cast<char>(index.size() & 0xFF);
    seed += index + ReadBytes(base + ".dic");
    WriteBytes(corpus / "wordforms" / "two-hundred-words", seed);
}

// The key trie of an index of a few keys, as the data build stores it beside the index; the fuzz
// target writes the same index, so that the seed serves it as it is.
void KeyTrie(const fs::path& corpus, const fs::path& work)
{
    const std::string base = (work / "trie").string();
    {
        PatriciaIndex index(base, 'W');
        // The values count up from 1, so the sixteen keys get 1 to 16 and the variable stands at
        // 17 after the loop.
        uint32_t value = 1;
        for (const char* key : {"a", "ab", "abz", "b", "k0", "k1", "k2", "k3", "k4", "k5", "k6", "k7", "k8", "k9",
                                "\x82\xa0\x82\xa2", "\x82\xa0\x82\xa4"})
            index.Insert(PatriciaKey(key), value++, false);
        // "ab" already went in with 2 and is inserted again with 17, so the index sees a repeated
        // key while the number of different keys stays sixteen.
        index.Insert(PatriciaKey("ab"), value, false);
        index.Close();
    }
    // The index is opened afresh for reading once the writing one is closed, and the trie is built
    // from what was stored.
    PatriciaIndex index(base, 'r');
    // The steps depend on each other from left to right. The first that fails stops the rest, and
    // no seed is written then.
    if (index.CacheTopLevels(PatriciaFormat::kMaxBitIndex) && index.BuildKeyTrie() && index.WriteKeyTrie(base))
        WriteBytes(corpus / "idt" / "sixteen-keys", ReadBytes(base + PatriciaFormat::kTrieExtension));
}

#else

void WorkFile(const fs::path& corpus, const fs::path& work)
{
    const std::string path = (work / "seed.wio").string();
    CdataNWio wio;
    wio.OpenFile(path.c_str());
    const std::vector<uint8_t> a(10, 1), b(60, 2);
    wio.Write(-1, 10, a.data());
    wio.Write(-1, 60, b.data());
    // This write passes 0 where the two before it pass -1, and gives 5 bytes where the first gave
    // 10.
    wio.Write(0, 5, a.data());
    // The image is read while the file is still open, so it holds what the writes have put on disk
    // by now and nothing that Close may change.
    const std::string image = ReadBytes(path);
    wio.Close();
    std::string seed;
    // The image length goes in front, high byte first, so that a reader can tell where the image
    // ends and the engine data begins.
    seed += static_cast<char>(image.size() >> 8);
    seed += static_cast<char>(image.size() & 0xFF);
    // Decoded engine data after the image: a word count, record and span offsets, one word.
    const uint16_t words[] = {1, 0, 8, 22, 0, 1, 1, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0};
    // The 24 values are copied as they lie in memory, 48 bytes in the byte order of the machine
    // that writes the seed.
    seed += image + std::string(reinterpret_cast<const char*>(words), sizeof words);
    WriteBytes(corpus / "pairwork" / "two-records", seed);
}

void Zip(const fs::path& corpus, const fs::path& work)
{
    const fs::path folder = work / "package";
    // The folder is emptied first, so that only the three parts written below can go into the
    // archive.
    fs::remove_all(folder);
    WriteBytes(folder / "[Content_Types].xml",
               "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>");
    WriteBytes(folder / "word" / "document.xml", "<w:document><w:body><w:p>text</w:p></w:body></w:document>");
    WriteBytes(folder / "word" / "footnotes.xml", "<w:footnotes/>");
    const fs::path archive = work / "package.zip";
    fs::remove(archive);
    {
        // The archive object is gone before the finished file is read.
        CzipArchive zip(CzipArchive::kZip, archive, folder);
        zip.Execute();
    }
    WriteBytes(corpus / "zip" / "word-package", ReadBytes(archive));
}

void Registry(const fs::path& corpus, const fs::path& work)
{
    using namespace registry;
    // This must come before the first registry call, so that the store is made under the work
    // folder and not in the user's own configuration. The last argument replaces a value that is
    // already set.
    setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
    SetValue(HKEY_CURRENT_USER, "Software\\Brennic\\Settings", "Count", MakeDword(42));
    // The text mixes a blank, a colon, a percent sign and bytes outside ASCII, which a text store
    // has to give back unchanged.
    SetValue(HKEY_CURRENT_USER, "Software\\Brennic\\Settings", "Name", MakeString("a b:%\x8A\xBF"));
    // An empty value name stands for the key's default value, as in the Windows registry.
    SetValue(HKEY_CURRENT_USER, "Software\\Brennic\\Recent", "", MakeString("/home/user/doc.txt", REG_EXPAND_SZ));
    // The third key is created without values, so the seed also shows a bare key.
    CreateKey(HKEY_CURRENT_USER, "Software\\Empty");
    WriteBytes(corpus / "registry" / "three-keys", ReadBytes(StoreFolder() / "HKEY_CURRENT_USER.reg"));
}

void Ini(const fs::path& corpus, const fs::path& work)
{
    using namespace profile;
    const std::string path = (work / "seed.ini").string();
    WritePrivateProfileString("a", "b", "value", path.c_str());
    WritePrivateProfileString("a", "n", "12", path.c_str());
    WritePrivateProfileString("Paths", "Data", "/usr/share/brennic", path.c_str());
    WritePrivateProfileString("\x8A\xBF", "key", "\x8E\x9A", path.c_str());
    std::string text = ReadBytes(path);
    WriteBytes(corpus / "ini" / "written", text);
    // This text is made by hand for forms that the calls above do not ask for: a comment, a blank
    // line, spaces around a key and its value, a line without an equals sign, an empty section,
    // and a second [a] that sets b again.
    WriteBytes(corpus / "ini" / "comments-and-blanks", "; note\r\n\r\n[a]\r\n b = spaced \r\nnoequals\r\n[empty]\r\n[a]\r\nb=again\r\n");
}

#endif

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const fs::path corpus = argv[1];
    // The process number keeps runs side by side apart, such as the engine and client builds
    // started together.
    const fs::path work = fs::temp_directory_path() / ("brennic_seeds_" + std::to_string(::getpid()));
    fs::create_directories(work);
#ifdef BRENNIC_SEEDS_CLIENT
    WorkFile(corpus, work);
    Zip(corpus, work);
    Registry(corpus, work);
    Ini(corpus, work);
#else
    // The code registry is set up before any dictionary writer runs, as the word-list fuzz target
    // does before it reads.
    InitCodeRegistry();
    Tables(corpus);
    Isam(corpus, work);
    Jld(corpus, work);
    WordList(corpus);
    WordForms(corpus, work);
    KeyTrie(corpus, work);
#endif
    // Only the scratch files go; the seeds were copied into the corpus folder by each step.
    fs::remove_all(work);
    return 0;
}
