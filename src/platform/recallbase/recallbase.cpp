// The exports of librecallbase.so over the memories of RecallMemory.

#include "recallbase/recallbase.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "recallbase/RecallMemory.h"
#include "recallbase/RecallPane.h"
#include "recallbase/RecallText.h"
#include "registry/Registry.h"

namespace {

using namespace recall;

// A unit is a similar match when at least this share of its characters agree with the query.
constexpr double kSimilarThreshold = 0.7;
// The most results a keyword or similar search leaves for the pane, over all memories together.
constexpr size_t kPaneResults = 20;
// The list's value names are numbered 01 to 32.
constexpr int kListSize = 32;
// Attribute bits of a list entry: 0x01 the memory that receives registrations, 0x10 a shared
// memory's copy in the download folder.
constexpr int kAttrRegister = 0x01;
constexpr int kAttrShared = 0x10;

// One memory of the list. memory is null until openEntry first runs, and a closed or unopenable
// memory keeps its entry, so users of an entry test both the pointer and IsOpen.
struct Entry {
    std::string path;  // without the extension
    std::string name;
    int attr = 0;
    int slot = 0;  // its number in the program's list; 0 for the user's own memory
    std::unique_ptr<RecallMemory> memory;
};

// Holds copies of the texts, so the results stay readable after the memories are closed or the
// list is read again. similarity is a percentage, 100 for an exact hit and 0 for a keyword hit.
struct Result {
    std::string source;
    std::string translation;
    int similarity = 0;
};

// A null member means that the program set no such function: isShared then goes by the attribute
// alone, and registerPair treats a missing pre or post step as passed. TMExit sets them all back
// to null.
struct Callbacks {
    TMOperationDlgProc operationDlg = nullptr;
    TMGetLastOperationResultProc lastOperation = nullptr;
    TMPathToPathProc netPath = nullptr;
    TMPathToPathProc downloadPath = nullptr;
    TMPathProc canWrite = nullptr;
    TMPathProc canRead = nullptr;
    TMPathToPathProc download = nullptr;
    TMRegisterProc registerShared = nullptr;
    TMPathProc unregisterShared = nullptr;
    TMSlimProc slim = nullptr;
    TMPathProc isModified = nullptr;
    TMPathProc preReg = nullptr;
    TMVoidProc postReg = nullptr;
    TMPathProc downSync = nullptr;
    TMPathProc upSync = nullptr;
    TMCheckWritePermissionProc checkWrite = nullptr;
    TMStringProc existShared = nullptr;
    TMStringProc existIni = nullptr;
    TMStringProc waitWritable = nullptr;
    TMStringProc beginLock = nullptr;
    TMEndProc endLock = nullptr;
    TMModifyNameProc modifyName = nullptr;
    TMLocal2UNCProc local2Unc = nullptr;
};

struct Library {
    // Callbacks may call back into the library on the same thread, hence recursive.
    std::recursive_mutex lock;
    std::string iniFile, registryKey, untitled, commonFolder, userFolder;
    std::vector<Entry> entries;
    bool initDone = false;
    std::string currentSource, currentTranslation;
    int currentUntranslated = 1;
    // False while the pane's fields hold a character without a Shift-JIS form: the pair cannot be read.
    bool pairReadable = true;
    // The pane's keyword box; the keyword search looks for it (the current source when empty).
    std::string keyword;
    std::vector<Result> results;
    int lastType = 0;
    // A counter rather than a flag: a search remembers the value at its start and counts as
    // stopped once it differs, so nothing needs resetting. It is atomic because TMStop changes it
    // while a search holds the lock.
    std::atomic<unsigned> stopGeneration{0};
    void* pane = nullptr;
    RecallNotifySink* sink = nullptr;
    Callbacks callbacks;
    // Owns the text behind the pointers handed out by TMReloadDBNameAtPath and
    // TMGetOtherDBNameAtPath; the next successful call of either one replaces it.
    std::string nameBuffer;
    // What the window, font and dialog exports were given; the pane shows nothing yet.
    int tranKind = 0, netShareAvailable = 0, shown = 0, dialogCalls = 0;
    int resultPointSize = 0;
    int paneRect[4] = {};
    std::string docName, resultFace;
    RecallLogFont fonts[2] = {};
};

Library& lib()
{
    // Built on first use, which C++ makes safe when several threads arrive at once.
    static Library library;
    return library;
}

std::string fileOf(const std::string& path)
{
    return path + kRecallFileExt;
}

std::string readRegistryString(const std::string& key, const std::string& name)
{
    // A missing value and one of another type both read as empty, which readList takes for an
    // unused number.
    auto value = registry::QueryValue(registry::HKEY_CURRENT_USER, key, name);
    if (!value || (value->type != registry::REG_SZ && value->type != registry::REG_EXPAND_SZ))
        return {};
    std::string text = value->data;
    // Registry string data may include its terminator. Left in, it would make the path differ from
    // the C string that findEntry compares it with.
    if (auto zero = text.find('\0'); zero != std::string::npos)
        text.resize(zero);
    return text;
}

int readRegistryInt(const std::string& key, const std::string& name)
{
    auto value = registry::QueryValue(registry::HKEY_CURRENT_USER, key, name);
    if (!value || value->type != registry::REG_DWORD || value->data.size() != 4)
        return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(value->data.data());
    // The bytes are little-endian: 11 00 00 00 (hex) gives 0x11, both attribute bits. The top byte
    // is made unsigned before the shift so that it cannot run into the sign bit of an int.
    return static_cast<int>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<unsigned>(b[3]) << 24));
}

std::string userMemoryPath(const Library& l)
{
    // No separator is added here because TMSetNames makes a non-empty folder end in one: "/data/"
    // gives "/data/tm/user".
    return l.userFolder + "tm/user";
}

// The memory list: the TRANSMEM list of the program's registry key, else the user's own memory.
std::vector<Entry> readList(const Library& l)
{
    std::vector<Entry> list;
    if (!l.registryKey.empty()) {
        std::string key = l.registryKey + "\\TRANSMEM";
        char name[32];
        for (int n = 1; n <= kListSize; ++n) {
            std::snprintf(name, sizeof name, "DBFILE%02d", n);
            std::string path = readRegistryString(key, name);
            // Gaps in the numbering are allowed. The entry keeps its own number in slot, so a
            // changed attribute is later written back under the same number, whatever its position
            // in the vector.
            if (path.empty())
                continue;
            Entry entry;
            entry.path = path;
            std::snprintf(name, sizeof name, "DBNAME%02d", n);
            entry.name = readRegistryString(key, name);
            std::snprintf(name, sizeof name, "DBATTR%02d", n);
            entry.attr = readRegistryInt(key, name);
            entry.slot = n;
            list.push_back(std::move(entry));
        }
    }
    // Without a user folder the list stays empty, and TransMemInit then answers 0.
    if (list.empty() && !l.userFolder.empty()) {
        Entry entry;
        entry.path = userMemoryPath(l);
        entry.name = "user";
        entry.attr = kAttrRegister;
        list.push_back(std::move(entry));
    }
    return list;
}

bool isUserMemory(const Library& l, const Entry& entry)
{
    // Goes by the path, so it also holds when the program's own list names this memory. The answer
    // decides whether a missing file may be created and whether a failed opening stops the start.
    return entry.path == userMemoryPath(l);
}

// Answers 0 when the memory is open afterwards, also when it was open before, so callers may use
// it without asking first.
int openEntry(Library& l, Entry& entry)
{
    if (!entry.memory)
        entry.memory = std::make_unique<RecallMemory>();
    if (entry.memory->IsOpen())
        return 0;
    // Only the user's own memory may be created; for any other entry a missing file must not turn
    // into a new empty memory.
    bool create = isUserMemory(l, entry);
    if (create) {
        // The error code keeps a failed directory creation from throwing; success is judged by
        // Open alone.
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(entry.path).parent_path(), ec);
    }
    int rc = entry.memory->Open(fileOf(entry.path), create);
    // The name is written only when none is stored, so one given through TMSetDBNameAtPath
    // survives later openings.
    if (rc == 0 && create && entry.memory->GetMeta("name").empty())
        entry.memory->SetMeta("name", entry.name);
    return rc;
}

// Compares the path byte for byte, without extension. The pointer leads into l.entries and is void
// once reopenAll or TMExit replaces or clears the list.
Entry* findEntry(Library& l, const char* path)
{
    if (!path)
        return nullptr;
    for (Entry& entry : l.entries) {
        if (entry.path == path)
            return &entry;
    }
    return nullptr;
}

// The first entry with the register bit takes registrations; if none has it, the first entry does.
// Null only for an empty list.
Entry* writableEntry(Library& l)
{
    for (Entry& entry : l.entries) {
        if (entry.attr & kAttrRegister)
            return &entry;
    }
    return l.entries.empty() ? nullptr : &l.entries.front();
}

void post(Library& l, unsigned code)
{
    RecallNotifySink* sink;
    void* pane;
    {
        // The lock is taken just to copy the two pointers, so the sink runs without it unless the
        // caller itself holds it.
        std::lock_guard guard(l.lock);
        sink = l.sink;
        pane = l.pane;
    }
    if (sink && sink->post)
        sink->post(sink->context, code, pane);
}

void fillBlock(void* block, int type, int similarity, long long unit)
{
    // The block is optional; TMSrch, for one, passes none.
    if (!block)
        return;
    auto* match = static_cast<RecallMatchBlock*>(block);
    match->type = type;
    match->similarity = similarity;
    match->unit = unit;
}

int percent(double similarity)
{
    // Rounds to the nearest whole number, as similarity is never negative: 0.875 becomes 88.
    return static_cast<int>(similarity * 100.0 + 0.5);
}

// The look-up of the translation run: exact, then placeable, then similar, as the options allow.
int search(Library& l, const std::string& source, std::string& translation, int options, void* block,
           unsigned generation)
{
    // True once TMStop has raised the counter since the caller read generation.
    auto stopped = [&l, generation] { return l.stopGeneration.load() != generation; };
    if (options & kRecallExact) {
        for (Entry& entry : l.entries) {
            if (!entry.memory || !entry.memory->IsOpen())
                continue;
            // The first memory in list order with a hit wins, and the later ones are not asked.
            if (auto hit = entry.memory->FindExact(source)) {
                const Unit& unit = entry.memory->GetUnit(*hit);
                translation = unit.translation;
                fillBlock(block, kRecallExact, 100, unit.id);
                return kRecallExact;
            }
        }
    }
    if (options & (kRecallPattern | kRecallAutoPattern)) {
        PlaceableKey key = MakePlaceableKey(source);
        // With both pattern options given, the hit is reported as kRecallPattern.
        int type = (options & kRecallPattern) ? kRecallPattern : kRecallAutoPattern;
        for (Entry& entry : l.entries) {
            // A source without numbers or Latin words has nothing to carry over: its key is the
            // text itself, which is the exact search's task.
            if (key.spans.empty() || !entry.memory || !entry.memory->IsOpen())
                continue;
            for (size_t index : entry.memory->FindPlaceable(key.key)) {
                const Unit& unit = entry.memory->GetUnit(index);
                // A stored "Page 3" and a query "Page 5" share a key, so the 3 in the translation
                // becomes 5. If the carry fails, the next candidate is tried; what the failed
                // attempt left in translation is overwritten by a later hit or ignored by TMSrch2
                // on a miss.
                if (CarryPlaceables(entry.memory->GetPlaceables(index), key.spans, unit.translation, translation)) {
                    fillBlock(block, type, 100, unit.id);
                    return type;
                }
            }
        }
    }
    if (options & kRecallSimilar) {
        CharString query = SjisChars(source);
        const Unit* bestUnit = nullptr;
        double bestSimilarity = 0;
        for (Entry& entry : l.entries) {
            if (!entry.memory || !entry.memory->IsOpen())
                continue;
            auto found = entry.memory->FindSimilar(query, kSimilarThreshold, 1, stopped);
            // Strictly greater, so of equally similar units the one from the earlier memory stays.
            if (!found.empty() && found.front().similarity > bestSimilarity) {
                bestSimilarity = found.front().similarity;
                bestUnit = &entry.memory->GetUnit(found.front().index);
            }
        }
        if (bestUnit) {
            // bestUnit points into its memory, so the lock held by TMSrch2 must last until the
            // text is copied.
            translation = bestUnit->translation;
            fillBlock(block, kRecallSimilar, percent(bestSimilarity), bestUnit->id);
            return kRecallSimilar;
        }
    }
    // A miss clears the block, so the caller does not read an earlier match from it.
    fillBlock(block, 0, 0, 0);
    return 0;
}

// A pane search of the current source; its results replace the previous ones.
template <class Find>
int paneSearch(Find find)
{
    Library& l = lib();
    // Read before the lock is awaited, so a TMStop that comes during the wait stops this search
    // too.
    unsigned generation = l.stopGeneration.load();
    // Codes 1 and 2 bracket the search and are both posted outside the lock. Code 2 follows even
    // when the search was stopped or the library is not ready, so a receiver that pairs them stays
    // in step.
    post(l, 1);
    SetPaneStatus("");
    // Ends as the number of results, -1 when the library is not initialised or -3 when the search
    // was stopped.
    int code;
    {
        std::lock_guard guard(l.lock);
        l.results.clear();
        if (!l.initDone) {
            code = -1;
        } else {
            auto stopped = [&l, generation] { return l.stopGeneration.load() != generation; };
            // find runs under the lock because it walks the entries and fills l.results.
            find(l, stopped);
            code = static_cast<int>(l.results.size());
            if (stopped()) {
                // A stopped search shows nothing rather than a part that looks whole.
                l.results.clear();
                code = -3;
            }
        }
    }
    post(l, 2);
    RefreshPaneLater();
    return code;
}

bool isShared(Library& l, const Entry& entry)
{
    if (entry.attr & kAttrShared)
        return true;
    // A memory without the shared bit still counts as shared when the program's callback says so
    // for its path.
    return l.callbacks.existIni && l.callbacks.existIni(entry.path);
}

// Registers a pair in the writable memory. A shared memory is closed around the program's pre- and
// post-registration steps, which may replace its file by the shared copy and copy it back.
int registerPair(Library& l, const std::string& source, const std::string& translation)
{
    // The caller must hold the lock. Answers -1 before initialisation, 1 for an empty text, -2000
    // when no memory can be opened, -3 when the pre-step refuses and -4 when only the post-step
    // fails; otherwise the result of Add.
    if (!l.initDone)
        return -1;
    if (source.empty() || translation.empty())
        return 1;
    Entry* entry = writableEntry(l);
    if (!entry)
        return -2000;
    if (!isShared(l, *entry)) {
        if (openEntry(l, *entry) != 0)
            return -2000;
        return entry->memory->Add(source, translation);
    }
    // The callbacks may close, reopen or re-read the memories: the entry is found again after each.
    std::string path = entry->path;
    if (entry->memory)
        entry->memory->Close();
    if (l.callbacks.preReg && !l.callbacks.preReg(path.c_str())) {
        // Reopened although nothing is registered, because the memory was closed above and
        // searches skip closed ones.
        if (Entry* again = findEntry(l, path.c_str()))
            openEntry(l, *again);
        return -3;
    }
    entry = findEntry(l, path.c_str());
    if (!entry)
        return -2000;
    int rc = openEntry(l, *entry) == 0 ? entry->memory->Add(source, translation) : -2000;
    // Closed again before postReg, which may copy the file; an open memory could still be holding
    // on to it.
    entry->memory->Close();
    // Runs even when the pair was not added, so the pre-step gets its counterpart.
    bool posted = !l.callbacks.postReg || l.callbacks.postReg();
    if (Entry* again = findEntry(l, path.c_str()))
        openEntry(l, *again);
    // A failed post-step is reported only if the pair itself went in; otherwise the reason from rc
    // is kept.
    if (rc == 0 && !posted)
        return -4;
    return rc;
}

int closeAll(Library& l)
{
    // The entries and their memory objects stay, so openEntry can open them again later.
    for (Entry& entry : l.entries) {
        if (entry.memory)
            entry.memory->Close();
    }
    return 0;
}

int reopenAll(Library& l)
{
    if (!l.initDone)
        return -1;
    // The old entries are closed before the new list opens files that may be the same. Every
    // pointer to an entry is void after the assignment.
    closeAll(l);
    l.entries = readList(l);
    int rc = 0;
    for (Entry& entry : l.entries) {
        // One failure does not end the loop: the remaining memories are opened too, and the caller
        // still gets -2000.
        if (openEntry(l, entry) != 0)
            rc = -2000;
    }
    return rc;
}

std::string metaName(Entry& entry)
{
    // An open memory is asked directly; for a closed one the name is read from its file, without
    // opening the entry.
    if (entry.memory && entry.memory->IsOpen())
        return entry.memory->GetMeta("name");
    return ReadMemoryName(fileOf(entry.path));
}

}  // namespace

extern "C" {

int TransMemInit()
{
#ifdef RECALLBASE_SLOW_START
    // Sleeps before the lock is taken, so the other exports keep answering meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
#endif
#ifdef RECALLBASE_FAILING_START
    return 0;
#else
    Library& l = lib();
    std::lock_guard guard(l.lock);
    // A repeated call succeeds without reading the list again; that is left to reopenAll.
    if (l.initDone)
        return 1;
    l.entries = readList(l);
    if (l.entries.empty())
        return 0;
    // A memory that cannot be opened (missing, damaged, not ours) is left closed; the others serve.
    for (Entry& entry : l.entries) {
        // A failure of the user's own memory ends the start with initDone still false, so a later
        // call reads the list afresh.
        int rc = openEntry(l, entry);
        if (rc != 0 && isUserMemory(l, entry))
            return 0;
    }
    l.initDone = true;
    return 1;
#endif
}

int TMInitOK()
{
    std::lock_guard guard(lib().lock);
    return lib().initDone ? 1 : 0;
}

int TMCreate(void* pane, void* owner)
{
    Library& l = lib();
    std::lock_guard guard(l.lock);
    l.pane = pane;
    l.sink = static_cast<RecallNotifySink*>(owner);
    PaneHooks hooks;
    // The button only asks the program to search. The low byte is 10 and the kind sits above it:
    // kind 4 posts 4 * 256 + 10 = 1034.
    hooks.search = [](int kind) { post(lib(), 10u | (static_cast<unsigned>(kind) << 8)); };
    hooks.registerPair = [] { TMAddSentencePair(); };
    hooks.pairEdited = [](const std::string& source, const std::string& translation, bool readable) {
        Library& l = lib();
        std::lock_guard guard(l.lock);
        // With an unreadable field the last readable texts are kept and only the flag drops; the
        // getters and the register command test it before they use the pair.
        l.pairReadable = readable;
        if (readable) {
            l.currentSource = source;
            l.currentTranslation = translation;
        }
    };
    hooks.keywordEdited = [](const std::string& keyword) {
        std::lock_guard guard(lib().lock);
        lib().keyword = keyword;
    };
    hooks.resultCount = [] {
        std::lock_guard guard(lib().lock);
        return static_cast<int>(lib().results.size());
    };
    hooks.result = [](int index, std::string& source, std::string& translation, int& similarity) {
        Library& l = lib();
        std::lock_guard guard(l.lock);
        // The pane asks for the count and for each row in separate calls, and a search may replace
        // the results in between, so the index is checked every time.
        if (index < 0 || static_cast<size_t>(index) >= l.results.size())
            return false;
        const Result& r = l.results[static_cast<size_t>(index)];
        source = r.source, translation = r.translation, similarity = r.similarity;
        return true;
    };
    // Without a window of its own (no pane, or a build without windows) the answer is 0.
    return CreatePane(pane, std::move(hooks)) ? 1 : 0;
}

void TMExit()
{
    Library& l = lib();
    std::lock_guard guard(l.lock);
    // The names and folders from TMSetNames are kept, so TransMemInit can run again without them;
    // the callbacks are dropped and must be set anew.
    closeAll(l);
    l.entries.clear();
    l.results.clear();
    // The pair and the keyword were the pane's, which goes with the program's window.
    l.currentSource.clear();
    l.currentTranslation.clear();
    l.currentUntranslated = 1;
    l.pairReadable = true;
    l.keyword.clear();
    l.initDone = false;
    // From here on post finds no sink and sends nothing.
    l.sink = nullptr;
    l.pane = nullptr;
    l.callbacks = {};
}

void TMShowWindow(int show)
{
    std::lock_guard guard(lib().lock);
    lib().shown = show;
}

void TMResizeWindow(int left, int top, int width, int height)
{
    std::lock_guard guard(lib().lock);
    lib().paneRect[0] = left;
    lib().paneRect[1] = top;
    lib().paneRect[2] = width;
    lib().paneRect[3] = height;
}
void TMProcessDllIdle() {}
void TMSetMessageAPI(void*) {}

int TMEnableUpdateCmdUI(int command)
{
    // The program asks with the library's own codes for its memory commands, and with the standard
    // edit ids, which only the pane's focused field takes.
    enum : int {
        kAddPair = 3002, kDeletePair = 3003, kSimilar = 3008, kConfirmPair = 3019, kTag = 3041,
        kNumberTag = 3042, kDetag = 3043, kKeyword = 3045, kExact = 3046
    };
    Library& l = lib();
    std::lock_guard guard(l.lock);
    const bool ready = l.initDone;
    const bool hasSource = l.pairReadable && !l.currentSource.empty();
    switch (command) {
    case kAddPair:
    case kConfirmPair:
        // These are the conditions that registering checks as well, so the command is not offered
        // for a pair that would be turned down as empty or unreadable.
        return ready && hasSource && !l.currentTranslation.empty() && writableEntry(l) ? 1 : 0;
    case kExact:
    case kSimilar: return ready && hasSource ? 1 : 0;
    // The keyword search is what a user reaches for first, before anything is in the pane (after a
    // start, say): it is offered once the memory is ready and says itself when it has no keyword.
    case kKeyword: return ready ? 1 : 0;
    case kTag:
    case kNumberTag: return ready && hasSource ? 1 : 0;
    // Neither deleting a result nor taking tags out is offered: the menu items stay off.
    case kDeletePair:
    case kDetag: return 0;
    default: return PaneTakesCommand(command);
    }
}

int TMExecCommand(int command)
{
    return ExecPaneCommand(command);
}

int TMSrch(void* engine, const char* source, char* translation, int size)
{
    // Leaves out the pattern options, so this form never returns a translation with replaced
    // numbers or words.
    return TMSrch2(engine, source, translation, size, kRecallExact | kRecallSimilar, nullptr, nullptr);
}

int TMSrch2(void*, const char* source, char* translation, int size, int options, void* block1, void*)
{
    Library& l = lib();
    // Taken before the lock for the same reason as in paneSearch: a stop during the wait must
    // count.
    unsigned generation = l.stopGeneration.load();
    std::lock_guard guard(l.lock);
    // Reset first, so that TMGetTranType reports 0 after a call that fails early.
    l.lastType = 0;
    if (!source || !translation || size <= 0)
        return -1;
    // From here on the buffer holds a valid empty string, whichever way the call ends. The answer
    // is 0 for a hit, 1 for no match and -1 for a call that cannot be served.
    translation[0] = '\0';
    if (!l.initDone)
        return -1;
    std::string found;
    l.lastType = search(l, source, found, options, block1, generation);
    if (l.lastType == 0)
        return 1;
    // A translation too long for the buffer is cut at a character boundary, and the call still
    // answers 0.
    CopyOut(found, translation, size);
    return 0;
}

int TMSearchExact()
{
    return paneSearch([](Library& l, const auto&) {
        for (Entry& entry : l.entries) {
            if (!entry.memory || !entry.memory->IsOpen())
                continue;
            // At most one hit comes from each memory, so the number of results is bounded by the
            // number of open memories.
            if (auto hit = entry.memory->FindExact(l.currentSource)) {
                const Unit& unit = entry.memory->GetUnit(*hit);
                l.results.push_back({unit.source, unit.translation, 100});
            }
        }
    });
}

int TMSearchKeyword()
{
    {
        Library& l = lib();
        std::lock_guard guard(l.lock);
        // Handled ahead of paneSearch, which would run with nothing to look for. A library that is
        // not initialised goes on to paneSearch and gets its -1.
        if (l.initDone && l.keyword.empty() && (l.currentSource.empty() || !l.pairReadable)) {
            l.results.clear();
            RefreshPaneLater();
            SetPaneStatus("キーワードを入力してください。");
            return 0;
        }
    }
    return paneSearch([](Library& l, const auto& stopped) {
        for (Entry& entry : l.entries) {
            // FindKeyword is not given the stop test, so a stop takes effect between memories;
            // paneSearch then discards what was found.
            if (!entry.memory || !entry.memory->IsOpen() || stopped())
                continue;
            const std::string& text = l.keyword.empty() ? l.currentSource : l.keyword;
            // The limit shrinks as results come in: after 15 hits the next memory may add 5.
            // FindKeyword must keep to it, since the unsigned subtraction would wrap if the
            // results ever exceeded kPaneResults.
            for (size_t index : entry.memory->FindKeyword(text, kPaneResults - l.results.size())) {
                const Unit& unit = entry.memory->GetUnit(index);
                l.results.push_back({unit.source, unit.translation, 0});
            }
        }
    });
}

int TMSearchFuzzy()
{
    return paneSearch([](Library& l, const auto& stopped) {
        CharString query = SjisChars(l.currentSource);
        for (Entry& entry : l.entries) {
            if (!entry.memory || !entry.memory->IsOpen())
                continue;
            // Each memory may give the full number, because the best ones could all lie in one of
            // them; the surplus is cut after the sort.
            for (const Match& match : entry.memory->FindSimilar(query, kSimilarThreshold, kPaneResults, stopped)) {
                const Unit& unit = entry.memory->GetUnit(match.index);
                l.results.push_back({unit.source, unit.translation, percent(match.similarity)});
            }
        }
        // Stable, so equally similar results keep the order of the memories and the order within
        // each.
        std::stable_sort(l.results.begin(), l.results.end(),
                         [](const Result& a, const Result& b) { return a.similarity > b.similarity; });
        if (l.results.size() > kPaneResults)
            l.results.resize(kPaneResults);
    });
}

int TMGetSrcText(char* buffer, int size)
{
    std::lock_guard guard(lib().lock);
    // An error rather than the kept text, which no longer matches what the fields show.
    if (!lib().pairReadable)
        return -1;
    return CopyOut(lib().currentSource, buffer, size);
}

int TMGetTrnText(char* buffer, int size, int)
{
    std::lock_guard guard(lib().lock);
    if (!lib().pairReadable)
        return -1;
    return CopyOut(lib().currentTranslation, buffer, size);
}

int TMGetSentencePair(char* source, int sourceSize, char* translation, int translationSize)
{
    std::lock_guard guard(lib().lock);
    int a = CopyOut(lib().currentSource, source, sourceSize);
    int b = CopyOut(lib().currentTranslation, translation, translationSize);
    // -1 if either buffer had no room at all, else 1 if either text was cut: 0 and 1 give 1, while
    // -1 and 1 give -1.
    return std::min(a, b) < 0 ? -1 : std::max(a, b);
}

void TMSetSentencePair(const char* source, const char* translation, int untranslated)
{
    Library& l = lib();
    std::lock_guard guard(l.lock);
    l.currentSource = source ? source : "";
    l.currentTranslation = translation ? translation : "";
    l.currentUntranslated = untranslated;
    // The new texts replace whatever unreadable input the fields held, so the pair can be read
    // again.
    l.pairReadable = true;
    SetPanePair(l.currentSource, l.currentTranslation);
}

void TMSetNames(const char* iniFile, const char* registryKey, const char* untitled, const char* commonFolder,
                const char* userFolder)
{
    Library& l = lib();
    std::lock_guard guard(l.lock);
    l.iniFile = iniFile ? iniFile : "";
    l.registryKey = registryKey ? registryKey : "";
    l.untitled = untitled ? untitled : "";
    l.commonFolder = commonFolder ? commonFolder : "";
    l.userFolder = userFolder ? userFolder : "";
    // userMemoryPath relies on the closing slash. An empty folder stays empty, since readList
    // takes that to mean there is no user memory.
    if (!l.userFolder.empty() && l.userFolder.back() != '/')
        l.userFolder.push_back('/');
}

int TMSetDocName(const char* title)
{
    std::lock_guard guard(lib().lock);
    lib().docName = title ? title : "";
    return 0;
}

void TMSetTranKind(int kind)
{
    std::lock_guard guard(lib().lock);
    lib().tranKind = kind;
}

void TMSetFont(int index, RecallLogFont font)
{
    std::lock_guard guard(lib().lock);
    // Any other index is ignored, as it would write outside the two fonts.
    if (index == 0 || index == 1)
        lib().fonts[index] = font;
}

void TMSetResultFont(const char* faceName, int pointSize)
{
    std::lock_guard guard(lib().lock);
    lib().resultFace = faceName ? faceName : "";
    lib().resultPointSize = pointSize;
    SetPaneFont(lib().resultFace, pointSize);
}

void TMRefreshGrid()
{
    RefreshPane();
}

int TMGetTranType()
{
    std::lock_guard guard(lib().lock);
    return lib().lastType;
}

const char* TMGetBuildDate()
{
    // Both parts are literals joined at compile time, so the pointer stays valid and the caller
    // frees nothing.
    return "recallbase " __DATE__;
}

void TMSetVersion(int, int, const char*) {}

#ifndef RECALLBASE_ONLY_SETVERSION
void TMSetVersion2(int, int, int, const char*, int) {}
#endif

int TMCmdSetDBs()
{
    return reopenAll(lib());
}

#ifndef RECALLBASE_OMIT_STOP
void TMStop()
{
    // Takes no lock: a search holds it for its whole run, and waiting would let the stop through
    // only after the end. With no search running the call has no effect, since the next one starts
    // from the new value.
    lib().stopGeneration.fetch_add(1);
}
#endif

int TMPatternTag(const char* text, char* buffer, int size)
{
    // The output carries the control byte 0x1F before each class letter, and a key that does not
    // fit is cut, with 1 as the answer.
    return text ? CopyOut(MakePlaceableKey(text).key, buffer, size) : -1;
}

int TMPatternNumberTag(const char* text, char* buffer, int size)
{
    return TMPatternTag(text, buffer, size);
}

int TMPatternDetag(const char*, char*, int)
{
    return -1;
}

void TMAddSentencePair()
{
    // The pane's pair, registered from its button or the program's commands; the pane says what
    // became of it.
    Library& l = lib();
    // Points to one of the literals below, so it can be shown after the lock is released.
    const char* said;
    {
        std::lock_guard guard(l.lock);
        if (!l.pairReadable) {
            // The fields hold a character the memory cannot keep: the pair they show is not the
            // one last read, and nothing is registered.
            said = "翻訳メモリに登録できない文字が含まれています。";
        } else if (l.currentSource.empty() || l.currentTranslation.empty()) {
            said = "原文もしくは訳文が空のため登録できません。";
        } else {
            const int rc = registerPair(l, l.currentSource, l.currentTranslation);
            // Empty texts were ruled out above, so a positive result can only come from Add.
            said = rc == 0  ? "1 文が翻訳メモリに登録されました。"
                   : rc > 0 ? "この対訳文は翻訳メモリに登録済みです。"
                            : "翻訳メモリに登録できませんでした。";
        }
    }
    SetPaneStatus(said);
}

int TMAddSentencePairDirect(const char* source, const char* translation, int)
{
    Library& l = lib();
    std::lock_guard guard(l.lock);
    // A null text becomes an empty one and is answered with 1. The pane's pair and status line are
    // left alone.
    return registerPair(l, source ? source : "", translation ? translation : "");
}

int TMDeleteSentencePair()
{
    return -1;
}

void TMImportDialog()
{
    std::lock_guard guard(lib().lock);
    ++lib().dialogCalls;
}

int TMImportPairFile(const char*)
{
    return -1;
}

void TMExportDialog()
{
    TMImportDialog();
}

void TMPreferenceDialog()
{
    // The dialog is modal: the lock is not held while it shows, so searches go on meanwhile.
    Library& l = lib();
    // rows and paths are filled in step, so the index chosen in the dialog fits both.
    std::vector<MemoryRow> rows;
    std::vector<std::string> paths;
    int target = -1;
    {
        std::lock_guard guard(l.lock);
        ++l.dialogCalls;
        const Entry* writable = writableEntry(l);
        for (Entry& entry : l.entries) {
            MemoryRow row;
            // An entry listed without a name shows the one stored in its memory.
            row.name = entry.name.empty() ? metaName(entry) : entry.name;
            row.file = fileOf(entry.path);
            if (entry.memory && entry.memory->IsOpen())
                row.pairs = static_cast<long long>(entry.memory->GetUnitCount());
            // Marks the memory that takes registrations now, even when that is only the first
            // entry because none has the bit. With no entries target stays -1 and nothing is
            // changed below.
            if (&entry == writable)
                target = static_cast<int>(rows.size());
            rows.push_back(std::move(row));
            paths.push_back(entry.path);
        }
    }
    if (!ShowSettingsDialog(rows, target) || target < 0)
        return;
    std::lock_guard guard(l.lock);
    // The list may have been read again while the dialog showed: the choice is found by its path.
    if (static_cast<size_t>(target) >= paths.size())
        return;
    const std::string chosen = paths[static_cast<size_t>(target)];
    for (Entry& entry : l.entries) {
        // The chosen memory gains the register bit and the others lose it, while the remaining
        // bits stay: 0x11 becomes 0x10. Clearing matters because writableEntry takes the first
        // entry that has the bit.
        const int attr = entry.path == chosen ? (entry.attr | kAttrRegister) : (entry.attr & ~kAttrRegister);
        if (attr == entry.attr)
            continue;
        entry.attr = attr;
        // Kept in the program's list, so that the next start and the next reading of the list agree.
        if (entry.slot > 0 && !l.registryKey.empty()) {
            char name[32];
            std::snprintf(name, sizeof name, "DBATTR%02d", entry.slot);
            registry::SetValue(registry::HKEY_CURRENT_USER, l.registryKey + "\\TRANSMEM", name,
                               registry::MakeDword(static_cast<uint32_t>(attr)));
        }
    }
}

#ifndef RECALLBASE_OMIT_LIST_DIALOG
void TMListTmemDialog()
{
    TMImportDialog();
}
#endif

void TMSetNetShareAvailable(int available)
{
    std::lock_guard guard(lib().lock);
    lib().netShareAvailable = available;
}

int TMReopenAllDB()
{
    std::lock_guard guard(lib().lock);
    return reopenAll(lib());
}

int TMCloseAllDB()
{
    std::lock_guard guard(lib().lock);
    return closeAll(lib());
}

int TMReopenRegDB()
{
    Library& l = lib();
    std::lock_guard guard(l.lock);
    // Before initialisation the answer is -1; a memory that is already open gives 0.
    Entry* entry = l.initDone ? writableEntry(l) : nullptr;
    return entry ? openEntry(l, *entry) : -1;
}

int TMCloseRegDB()
{
    Library& l = lib();
    std::lock_guard guard(l.lock);
    Entry* entry = writableEntry(l);
    // Nothing to close is a success too. The entry stays listed, and TMReopenRegDB opens it again.
    if (entry && entry->memory)
        entry->memory->Close();
    return 0;
}

int TMReopenAllUserDB()
{
    return TMReopenAllDB();
}

int TMCloseAllUserDB()
{
    return TMCloseAllDB();
}

int TMReopenDBAtPath(const char* path)
{
    Library& l = lib();
    std::lock_guard guard(l.lock);
    // The path must be spelled as in the list, without the extension.
    Entry* entry = l.initDone ? findEntry(l, path) : nullptr;
    return entry ? openEntry(l, *entry) : -1;
}

int TMCloseDBAtPath(const char* path)
{
    Library& l = lib();
    std::lock_guard guard(l.lock);
    Entry* entry = findEntry(l, path);
    if (!entry)
        return -1;
    if (entry->memory)
        entry->memory->Close();
    return 0;
}

int TMReloadDBNameAtPath(const char* path, const char** name)
{
    Library& l = lib();
    std::lock_guard guard(l.lock);
    // Cleared before anything can fail, so the caller never keeps an old pointer after -1.
    if (name)
        *name = nullptr;
    Entry* entry = findEntry(l, path);
    if (!entry || !name)
        return -1;
    std::string stored = metaName(*entry);
    if (stored.empty())
        return -1;
    // The entry takes over the stored name, so the settings dialog shows it from now on.
    entry->name = stored;
    l.nameBuffer = stored;
    *name = l.nameBuffer.c_str();
    return 0;
}

int TMGetOtherDBNameAtPath(const char* path, const char** name)
{
    Library& l = lib();
    std::lock_guard guard(l.lock);
    if (!name)
        return -1;
    *name = nullptr;
    if (!path)
        return -1;
    Entry* entry = findEntry(l, path);
    // The path need not be in the list: the name is then read from the file. The entry's own name
    // is left as it is.
    std::string stored = entry ? metaName(*entry) : ReadMemoryName(fileOf(path));
    if (stored.empty())
        return -1;
    l.nameBuffer = stored;
    *name = l.nameBuffer.c_str();
    return 0;
}

int TMSetDBNameAtPath(const char* path, const char* name, const char* comment)
{
    Library& l = lib();
    std::lock_guard guard(l.lock);
    if (!path || !name)
        return -1;
    Entry* entry = findEntry(l, path);
    // Stands in when the memory is not open in the list; it is opened for this call only, and with
    // false so that a wrong path creates no file.
    RecallMemory own;
    RecallMemory* memory = &own;
    if (entry && entry->memory && entry->memory->IsOpen())
        memory = entry->memory.get();
    else if (own.Open(fileOf(path), false) != 0)
        return -2000;
    if (!memory->SetMeta("name", name) || !memory->SetMeta("comment", comment ? comment : ""))
        return -1;
    // The listed name changes only after both values were stored, so it does not run ahead of the
    // file.
    if (entry)
        entry->name = name;
    return 0;
}

int TMGetWritableUserDBPath(std::string* path)
{
    Library& l = lib();
    std::lock_guard guard(l.lock);
    if (!path)
        return -1;
    // Without a writable memory, or before initialisation, the answer is still 0 and the path is
    // empty; callers have to test the string.
    Entry* entry = l.initDone ? writableEntry(l) : nullptr;
    *path = entry ? entry->path : std::string();
    return 0;
}

// Defines one exported setter for each callback. A later call replaces the function and null
// removes it; the lock keeps the change from falling into a running search or registration on
// another thread.
#define RECALL_SET_CALLBACK(Export, Type, member) \
    void Export(Type proc)                        \
    {                                             \
        std::lock_guard guard(lib().lock);        \
        lib().callbacks.member = proc;            \
    }

RECALL_SET_CALLBACK(TMSetCallBackForOperationDlg, TMOperationDlgProc, operationDlg)
RECALL_SET_CALLBACK(TMSetCallBackForGetLastOperationResult, TMGetLastOperationResultProc, lastOperation)
RECALL_SET_CALLBACK(TMSetCallBackForGetNetPath, TMPathToPathProc, netPath)
RECALL_SET_CALLBACK(TMSetCallBackForGetDownloadPath, TMPathToPathProc, downloadPath)
RECALL_SET_CALLBACK(TMSetCallBackForCanWriteFiles, TMPathProc, canWrite)
RECALL_SET_CALLBACK(TMSetCallBackForCanReadFiles, TMPathProc, canRead)
RECALL_SET_CALLBACK(TMSetCallBackForDownload, TMPathToPathProc, download)
RECALL_SET_CALLBACK(TMSetCallBackForRegisterToSharedDB, TMRegisterProc, registerShared)
RECALL_SET_CALLBACK(TMSetCallBackForUnregisterFromSharedDB, TMPathProc, unregisterShared)
RECALL_SET_CALLBACK(TMSetCallBackForSlimSharedDB, TMSlimProc, slim)
RECALL_SET_CALLBACK(TMSetCallBackForIsModifiedNetDB, TMPathProc, isModified)
RECALL_SET_CALLBACK(TMSetCallBackForPreRegDB, TMPathProc, preReg)
RECALL_SET_CALLBACK(TMSetCallBackForPostRegDB, TMVoidProc, postReg)
RECALL_SET_CALLBACK(TMSetCallBackForDownSync, TMPathProc, downSync)
RECALL_SET_CALLBACK(TMSetCallBackForUpSync, TMPathProc, upSync)
RECALL_SET_CALLBACK(TMSetCallBackForCheckWritePermission, TMCheckWritePermissionProc, checkWrite)
RECALL_SET_CALLBACK(TMSetCallBackForCheckExistSharedDB, TMStringProc, existShared)
RECALL_SET_CALLBACK(TMSetCallBackForCheckExistIniFile, TMStringProc, existIni)
RECALL_SET_CALLBACK(TMSetCallBackForWaitForWritable, TMStringProc, waitWritable)
RECALL_SET_CALLBACK(TMSetCallBackForBeginOpenLock, TMStringProc, beginLock)
RECALL_SET_CALLBACK(TMSetCallBackForEndOpenLock, TMEndProc, endLock)
RECALL_SET_CALLBACK(TMSetCallBackForModifySharedDBName, TMModifyNameProc, modifyName)
RECALL_SET_CALLBACK(TMSetCallBackForLocal2UNCPath, TMLocal2UNCProc, local2Unc)

int RecallGetResultCount()
{
    std::lock_guard guard(lib().lock);
    return static_cast<int>(lib().results.size());
}

int RecallGetResult(int index, char* source, int sourceSize, char* translation, int translationSize, int* similarity)
{
    Library& l = lib();
    std::lock_guard guard(l.lock);
    // A new search may have replaced the results since the count was read, so an old index can be
    // out of range.
    if (index < 0 || static_cast<size_t>(index) >= l.results.size())
        return -1;
    const Result& result = l.results[static_cast<size_t>(index)];
    // A null buffer or a size of zero just skips that text, because CopyOut turns it down without
    // writing.
    CopyOut(result.source, source, sourceSize);
    CopyOut(result.translation, translation, translationSize);
    if (similarity)
        *similarity = result.similarity;
    return 0;
}
}
