/*
 * Opens, re-levels and closes the process's one connection to the checker, and holds the state the
 * check and the dialog share. DuckInitGc stores its arguments in conn(), builds the data-file
 * paths and lets selectLanguage start the checker through callInit; DuckSetCheckLevel then calls
 * callInit again for the wanted level. DuckEndGc gives everything back in the reverse direction:
 * descriptions, connection, buffers. Calls to the checker go through ops(), so a replacement table
 * can stand in for the linked one.
 */
#include "modules/grammar/DuckGc.h"

#include <cstdio>
#include <filesystem>
#include <new>

#include "modules/grammar/DuckState.h"
#include "notifex/CmsgApi.h"

namespace duck {

namespace {

// Borrowed, not owned; null means the linked checker.
const GcOperations* g_operations = nullptr;
// The language of the checker's Japanese rule file, the only one this program loads.
constexpr int kLanguage = 714;
constexpr const char* kAllRules = ".  All user rule files may \nnot have been loaded.";

// Replaces the first %s only and returns a pattern without one unchanged. The value is inserted as
// it stands, so percent signs in a path do no harm.
std::string format(const char* pattern, const std::string& value)
{
    std::string text = pattern;
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

// The path of the file the checker named at the buffer's failed-file index; empty for none.
std::string failedPath()
{
    const GcInitBuffer& init = *conn().init;
    // Index 0 is the database and user rule files count from 1, so 3 names userRules[2].
    if (init.failedFile == 0)
        return conn().databasePath;
    if (init.failedFile > 0 && init.failedFile <= kGcUserRuleFiles && init.userRules[init.failedFile - 1]
        && init.userRules[init.failedFile - 1]->path)
        return init.userRules[init.failedFile - 1]->path;
    return {};
}

// Needs conn().init, which failedPath reads, so it has to run before freeInit.
void reportInit(int code)
{
    const std::string path = failedPath();
    std::string text;
    switch (code) {
    case -12: text = "GCS は、すでに初期化されています"; break;
    case -15: text = "GCS DLL is in use\n"; break;
    case -20:
        text = "Unable to allocate RAM for GCS system's tables\n";
        if (conn().init->failedFile != kGcNoFile)
            text += "for " + path + kAllRules;
        break;
    case -21:
        text = format("%s は無効なデータベースファイルなので初期化できません。ロード済みのユーザー規則はすべて取り消されました。",
                      conn().databasePath);
        break;
    case -30: text = "Unable to open file \n" + path; break;
    case -37: text = format("無効なユーザー規則ファイル : %s", path) + kAllRules; break;
    case -40: text = "Seek error on file \n" + path; break;
    case -41: text = "Read error on file \n" + path; break;
    case -54: text = "Bad parameters in Ginit()\n"; break;
    default: text = "未知の GCS 初期化エラー = " + std::to_string(code); break;
    }
    Message(conn().owner, text);
}

// Ginit with mode 1 (start) or 2 (a new level), then the rule files' descriptions.
bool callInit(unsigned char mode)
{
    // Both init and user must exist here: selectLanguage creates them before mode 1, and
    // DuckSetCheckLevel refuses mode 2 without an open connection.
    Connection& c = conn();
    if (DuckGetUi().waitCursor)
        DuckGetUi().waitCursor(true);
    const int code = ops().init(mode, c.init.get(), c.user.get());
    if (DuckGetUi().waitCursor)
        DuckGetUi().waitCursor(false);
    // -37, a bad user rule file, is reported below but does not stop the start; other non-zero
    // codes do.
    if (code != 0 && code != -37) {
        reportInit(code);
        return false;
    }
    if (code == -37)
        reportInit(code);
    // For language 714 this is (714 - 703) % 3 = 11 % 3 = 2, which gives 128.
    c.user->language = (c.language - 703) % 3 == 0 ? 64 : 128;
    // Only the database is loaded: no user rule files.
    c.descriptions.assign(1, nullptr);
    for (int file = 0; file < 1; ++file) {
        // A file the checker named as failed gets no description, yet the call still succeeds.
        if (file == c.init->failedFile)
            return true;
        unsigned char flag = 0;
        const int described = ops().desc(1, 0, 1, 0, &c.descriptions[file], &flag, static_cast<unsigned char>(file),
                                         c.user.get());
        if (described != 0 && described != -72) {
            Message(c.owner, "Gdesc() 呼出しに失敗しました");
            return false;
        }
    }
    c.descriptionsLoaded = true;
    return true;
}

// The error_code overload does not throw on a failed lookup; a path that cannot be examined counts
// as absent.
bool exists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// The init buffer holds a raw pointer to the database block, so it goes first.
void freeInit()
{
    conn().init.reset();
    conn().databaseBlock.reset();
}

// Chooses the language and data-file set and starts the connection when none is open.
bool selectLanguage(int language)
{
    Connection& c = conn();
    if (!exists(c.databasePath)) {
        Message(c.owner, format("データファイル %s が、存在しません", c.databasePath));
        return false;
    }
    c.language = language;
    // An open connection is kept as it is; the checker is not started twice.
    if (c.initialised)
        return true;
    c.databaseBlock = std::make_unique<GcFileBlock>();
    // The block borrows the characters of databasePath, and init borrows those of profilePath and
    // the block itself. All of them live in conn() and have to outlast init.
    c.databaseBlock->path = c.databasePath.data();
    c.init = std::make_unique<GcInitBuffer>();
    c.init->profilePath = c.profilePath.c_str();
    c.init->level = 2;
    c.init->database = c.databaseBlock.get();
    // No file has failed yet; while this stands, reportInit names no path for code -20.
    c.init->failedFile = kGcNoFile;
    c.init->mark = 17;
    c.user = std::make_unique<GcUser>();
    GcUser& u = *c.user;
    u.magic = 173;
    const std::int32_t setup[15] = {2, 4, 4, 35, 3, 4, 2, 0, 0, 0, 1, 0, 0, 0, 0};
    std::copy(std::begin(setup), std::end(setup), u.setup);
    u.module = c.module;
    if (!callInit(1)) {
        // A failed start leaves no half-open connection: initialised stays false and a later
        // attempt builds all of this anew.
        c.user.reset();
        freeInit();
        return false;
    }
    c.initialised = true;
    return true;
}

}  // namespace

// Built at the first call and kept until the process ends, as is check().
Connection& conn()
{
    static Connection connection;
    return connection;
}

Check& check()
{
    static Check state;
    return state;
}

// Looked up at each call, so a table set by DuckSetOperations takes effect at the next one.
const GcOperations& ops() { return g_operations ? *g_operations : *GcOrdinals(); }

void Message(const void* owner, const std::string& text, bool withCaption)
{
    if (DuckGetUi().message) {
        DuckGetUi().message(owner, text, withCaption);
        return;
    }
    CmsgApi messages;
    messages.SetCaption(withCaption ? conn().caption : std::string());
    // The text is an argument of "%s" rather than the format itself, so percent signs in it are
    // not read as placeholders.
    messages.Display(owner, 0x202u, "%s", text);
}

}  // namespace duck

using namespace duck;

DuckUi& DuckGetUi()
{
    static DuckUi ui;
    return ui;
}

void DuckSetOperations(const GcOperations* operations) { g_operations = operations; }

const std::string& DuckCaption() { return conn().caption; }

int DuckInitGc(void* module, void* owner, const char* caption, const char* dataFolder, int level, int dialogId)
{
    Connection& c = conn();
    c.dialogId = dialogId;
    c.module = module;
    c.owner = owner;
    c.caption = caption ? caption : "";
    // The nothrow form gives null instead of an exception, which the test below turns into -1; the
    // parentheses zero the bytes.
    c.buffer.reset(new (std::nothrow) char[256]());
    c.word.reset(new (std::nothrow) char[46]());
    if (!c.buffer || !c.word) {
        c.buffer.reset();
        c.word.reset();
        return -1;
    }
    c.request = GcDictionaryRequest{c.buffer.get(), 0, 0, 4, 173, 45, c.word.get()};
    std::string folder = dataFolder ? dataFolder : "";
    // "data" becomes "data/", giving "data/sys/gen3mjpa.dat"; an empty folder leaves a relative
    // path.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    c.databasePath = folder + "sys/gen3mjpa.dat";
    if (!exists(c.databasePath))
        return -2;
    c.profilePath = folder + "sys/genpfjpa.dat";
    if (!exists(c.profilePath))
        return -2;
    if (!selectLanguage(kLanguage))
        return -2;
    // The checker starts at level 2 and gets the wanted level by this second call. Its result is
    // not passed on: a refused level has shown its message, and the connection still counts as
    // open.
    DuckSetCheckLevel(level);
    return 0;
}

int DuckSetCheckLevel(int level)
{
    Connection& c = conn();
    if (!c.initialised || !c.init)
        return 0;
    // The checker's scale runs the other way: 0 becomes 3, 1 becomes 2, and other values become 1.
    c.init->level = level == 0 ? 3 : level == 1 ? 2 : 1;
    c.ruleStatesChanged = false;
    return callInit(2) ? 1 : 0;
}

int DuckEndGc()
{
    Connection& c = conn();
    // The descriptions are released before the connection ends, because both calls need the user
    // block. With no block there is nothing to end, so a repeated call only clears state and still
    // returns 1.
    if (c.user) {
        if (c.descriptionsLoaded)
            for (size_t file = 0; file < c.descriptions.size(); ++file)
                ops().desc(2, 0, 0, 0, &c.descriptions[file], nullptr, static_cast<unsigned char>(file), c.user.get());
        c.descriptionsLoaded = false;
        int stats[11] = {};
        ops().end(1, 0, stats, c.user.get());
        c.user.reset();
    }
    freeInit();
    c.descriptions.clear();
    c.buffer.reset();
    c.word.reset();
    c.initialised = false;
    c.personalOpen = false;
    return 1;
}
