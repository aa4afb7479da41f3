/*
 * Registry operations on one text file per root, with no registry data kept between calls. Reads
 * go through readHive and changes through changeHive; both take the process mutex, then a flock on
 * a separate lock file, parse the store into a RegistryHive and hand it to a small lambda. A
 * change is serialised and renamed over the store while the lock is held. The mutex is not
 * recursive, so the lambdas must not call back into these functions.
 */
#include "registry/Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "registry/RegistryHive.h"

namespace registry {

namespace {

const RootKey kClassesRoot{"HKEY_CLASSES_ROOT"};
const RootKey kCurrentUser{"HKEY_CURRENT_USER"};
const RootKey kLocalMachine{"HKEY_LOCAL_MACHINE"};
const RootKey kUsers{"HKEY_USERS"};
const RootKey kCurrentConfig{"HKEY_CURRENT_CONFIG"};

// Serialises the operations of this process; the file lock serialises processes.
std::mutex& processMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Owns one descriptor and closes it on scope exit. Copies are deleted because two owners would
// close the same number twice. A negative number, as from a failed open, is held but not closed.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

std::filesystem::path storeFile(HKEY root)
{
    return StoreFolder() / (std::string(root->name) + ".reg");
}

std::filesystem::path withSuffix(const std::filesystem::path& file, const char* suffix)
{
    return file.parent_path() / (file.filename().string() + suffix);
}

// Locks the store's lock file; the lock is released when the descriptor closes.
bool lockStore(const FileDescriptor& lockFile, int mode)
{
    if (!lockFile.valid())
        return false;
    while (::flock(lockFile.get(), mode) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

// Reads the whole store file. A missing store is an empty one.
bool readFile(const std::filesystem::path& file, std::string& text, bool& exists)
{
    text.clear();
    exists = false;
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    // Only ENOENT counts as a missing store. Other errors, such as denied access, must fail, or a
    // change would start from nothing and overwrite the existing keys.
    if (!fd.valid())
        return errno == ENOENT;
    exists = true;
    char buf[65536];
    while (true) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        text.append(buf, static_cast<size_t>(n));
    }
}

// write may take fewer bytes than asked, so the loop resumes at the first unwritten byte. Zero
// counts as failure, which keeps the loop from spinning.
bool writeAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Replaces the file by the text: a temporary file beside it is written and flushed, then renamed
// over it, and the folder is flushed so that the rename itself survives a crash.
bool replaceFile(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::path temp = withSuffix(file, ".tmp");
    // A temporary file left behind by a failed write would keep the space a full disk needs.
    bool written = false;
    {
        // The flush comes before the rename, since otherwise a crash could leave the store's name
        // on incomplete contents. The temporary name is fixed, so callers must hold the exclusive
        // lock.
        FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        written = fd.valid() && writeAll(fd.get(), text) && ::fsync(fd.get()) == 0;
    }
    if (!written || ::rename(temp.c_str(), file.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    FileDescriptor folder(::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid())
        ::fsync(folder.get());
    return true;
}

// Runs a read on the current store of the root.
template <class Result, class Read>
Result readHive(HKEY root, Result missing, Read read)
{
    if (!root)
        return missing;
    std::lock_guard guard(processMutex());
    std::filesystem::path file = storeFile(root);
    // The lock has its own file because each change replaces the store by rename, and a lock on
    // the store would stay with the old file. If the folder does not exist yet, this open fails
    // and the read finds an empty store.
    FileDescriptor lockFile(::open(withSuffix(file, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (lockFile.valid())
        lockStore(lockFile, LOCK_SH);
    std::string text;
    bool exists = false;
    // An absent store does not give the missing result: it reaches the read as an empty hive, so
    // KeyExists with an empty path is then true.
    if (!readFile(file, text, exists))
        return missing;
    RegistryHive hive;
    // The result is ignored, so a damaged store still serves the entries that could be parsed.
    hive.Parse(text);
    return read(hive);
}

// Runs a change on the current store of the root and writes the result when the change succeeds.
// A store that could not be read whole is kept beside the new one as "<store>.damaged".
template <class Change>
bool changeHive(HKEY root, Change change)
{
    if (!root)
        return false;
    std::lock_guard guard(processMutex());
    std::filesystem::path file = storeFile(root);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    ::chmod(file.parent_path().c_str(), 0700);
    FileDescriptor lockFile(::open(withSuffix(file, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!lockStore(lockFile, LOCK_EX))
        return false;
    std::string text;
    bool exists = false;
    if (!readFile(file, text, exists))
        return false;
    RegistryHive hive;
    // Parse also fails on empty text, so an absent or empty store is excluded here and gets no
    // damaged copy. When the copy fails, the change is given up and the original stays.
    if (!hive.Parse(text) && exists && !text.empty()) {
        if (!replaceFile(withSuffix(file, ".damaged"), text))
            return false;
    }
    if (!change(hive))
        return false;
    // Saving settings mostly writes values that did not change: those cost no rewrite.
    std::string changed = hive.Serialize();
    return changed == text || replaceFile(file, changed);
}

}  // namespace

const HKEY HKEY_CLASSES_ROOT = &kClassesRoot;
const HKEY HKEY_CURRENT_USER = &kCurrentUser;
const HKEY HKEY_LOCAL_MACHINE = &kLocalMachine;
const HKEY HKEY_USERS = &kUsers;
const HKEY HKEY_CURRENT_CONFIG = &kCurrentConfig;

RegValue MakeDword(uint32_t value)
{
    RegValue v{REG_DWORD, std::string(4, '\0')};
    // The lowest byte goes first whatever the host's byte order: 258 (0x102) becomes 02 01 00 00.
    for (int i = 0; i < 4; ++i)
        v.data[static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xFF);
    return v;
}

RegValue MakeString(std::string_view text, uint32_t type)
{
    RegValue v{type, std::string(text)};
    v.data += '\0';
    return v;
}

std::filesystem::path StoreFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is treated as unset, and so is an empty HOME below; the temporary
    // folder is the last resort.
    if (config && *config == '/')
        return std::filesystem::path(config) / "brennic" / "registry";
    const char* home = std::getenv("HOME");
    std::filesystem::path base = home && *home ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
    return base / ".config" / "brennic" / "registry";
}

bool KeyExists(HKEY root, std::string_view path)
{
    return readHive(root, false, [&](const RegistryHive& hive) { return hive.Find(path) != nullptr; });
}

std::optional<RegValue> QueryValue(HKEY root, std::string_view path, std::string_view name)
{
    return readHive(root, std::optional<RegValue>(), [&](const RegistryHive& hive) -> std::optional<RegValue> {
        const RegistryHive::Key* key = hive.Find(path);
        if (!key)
            return std::nullopt;
        auto it = key->values.find(RegistryHive::Fold(name));
        if (it == key->values.end())
            return std::nullopt;
        // The entry pairs the name as written with the value. The value is copied out because the
        // hive is gone once readHive returns.
        return it->second.second;
    });
}

std::vector<std::string> EnumKeys(HKEY root, std::string_view path)
{
    return readHive(root, std::vector<std::string>(), [&](const RegistryHive& hive) {
        return hive.Find(path) ? hive.SubKeyNames(path) : std::vector<std::string>();
    });
}

std::vector<std::string> EnumValues(HKEY root, std::string_view path)
{
    return readHive(root, std::vector<std::string>(), [&](const RegistryHive& hive) {
        std::vector<std::string> names;
        if (const RegistryHive::Key* key = hive.Find(path))
            for (const auto& [folded, named] : key->values)
                names.push_back(named.first);
        return names;
    });
}

bool CreateKey(HKEY root, std::string_view path)
{
    // An existing key is settled without the exclusive lock. Another process may create the key
    // before changeHive locks the store; Create then just finds it.
    if (readHive(root, false, [&](const RegistryHive& hive) { return hive.Find(path) != nullptr; }))
        return true;
    return changeHive(root, [&](RegistryHive& hive) {
        hive.Create(path);
        return true;
    });
}

bool SetValue(HKEY root, std::string_view path, std::string_view name, const RegValue& value)
{
    return changeHive(root, [&](RegistryHive& hive) {
        auto& named = hive.Create(path).values[RegistryHive::Fold(name)];
        // A new entry takes this spelling. Writing "SIZE" after "Size" changes the value but keeps
        // the name "Size".
        if (named.first.empty())
            named.first = name;
        named.second = value;
        return true;
    });
}

bool DeleteValue(HKEY root, std::string_view path, std::string_view name)
{
    return changeHive(root, [&](RegistryHive& hive) {
        // Find must come first, since Create would add a missing key. Create then only serves to
        // get a writable reference, as Find returns a const key.
        if (!hive.Find(path))
            return false;
        return hive.Create(path).values.erase(RegistryHive::Fold(name)) > 0;
    });
}

bool DeleteKey(HKEY root, std::string_view path)
{
    // Find does not return null for the root, so an empty path, or one of separators alone, is
    // turned away here before Remove could erase the root's values.
    if (RegistryHive::Normalize(path).empty())
        return false;
    return changeHive(root, [&](RegistryHive& hive) {
        if (!hive.Find(path) || hive.HasSubKeys(path))
            return false;
        hive.Remove(path, false);
        return true;
    });
}

bool DeleteTree(HKEY root, std::string_view path)
{
    return changeHive(root, [&](RegistryHive& hive) {
        if (!hive.Find(path))
            return false;
        hive.Remove(path, true);
        return true;
    });
}

}  // namespace registry
