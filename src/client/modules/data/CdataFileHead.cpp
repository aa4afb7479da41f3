#include "modules/data/CdataFileHead.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ios>

namespace fs = std::filesystem;

namespace CdataFileHead {
namespace {

thread_local Scope* t_pScope = nullptr;

// A stream continues past the beginning in blocks of this size.
constexpr size_t kBlockBytes = 8192;

struct FileClose {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileClose>;

// Up to length bytes from the file's beginning, and the size that the file says it has; errno
// tells why a file that opened could not be read. Only a regular file's bytes are read with
// onlyRegular: another kind of file (a folder, a pipe) gives no bytes and leaves regular false.
Status ReadFile(const fs::path& path, size_t length, std::string& bytes, uintmax_t& size, bool onlyRegular,
                bool& regular)
{
    bytes.clear();
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return Status::kCannotOpen;
    struct stat status {};
    if (::fstat(::fileno(file.get()), &status) != 0)
        return Status::kCannotRead;
    size = static_cast<uintmax_t>(std::max<off_t>(status.st_size, 0));
    regular = S_ISREG(status.st_mode);
    if (onlyRegular && !regular)
        return Status::kRead;
    // One read straight into the bytes: the stream's own buffer would only be a second copy.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    bytes.resize(static_cast<size_t>(std::min<uintmax_t>(length, size)));
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    if (std::ferror(file.get())) {
        bytes.clear();
        return Status::kCannotRead;
    }
    return Status::kRead;
}

}  // namespace

Scope::Scope(fs::path path) : m_pOuter(t_pScope), m_path(std::move(path))
{
    t_pScope = this;
}

Scope::~Scope()
{
    t_pScope = m_pOuter;
}

Scope* Scope::Of(const fs::path& path)
{
    for (Scope* scope = t_pScope; scope; scope = scope->m_pOuter) {
        if (scope->m_path == path)
            return scope;
    }
    return nullptr;
}

Status Scope::Load(std::string_view& bytes, uintmax_t& size, bool& whole)
{
    if (!m_bLoaded) {
        const Status status = ReadFile(m_path, kHeadBytes, m_bytes, m_size, true, m_bRegular);
        if (status != Status::kRead)
            return status;
        m_bLoaded = true;
    }
    bytes = m_bytes;
    size = m_size;
    whole = m_bRegular && m_bytes.size() < kHeadBytes;
    return Status::kRead;
}

bool Read(const fs::path& path, size_t length, std::string& bytes, uintmax_t& size)
{
    if (Scope* scope = Scope::Of(path)) {
        std::string_view head;
        bool whole = false;
        if (scope->Load(head, size, whole) != Status::kRead) {
            bytes.clear();
            return false;
        }
        const size_t wanted = static_cast<size_t>(std::min<uintmax_t>(length, size));
        if (wanted <= head.size() || whole) {
            bytes.assign(head.substr(0, wanted));
            return true;
        }
    }
    bool regular = false;
    return ReadFile(path, length, bytes, size, false, regular) == Status::kRead;
}

Stream::Buffer::Buffer(const fs::path& path) : m_path(path)
{
    if (Scope* scope = Scope::Of(path)) {
        uintmax_t size = 0;
        const Status status = scope->Load(m_head, size, m_bWhole);
        // A file that opens but cannot be read fails on the first read, as a file stream does.
        m_bOpen = status != Status::kCannotOpen;
        m_bReadError = status == Status::kCannotRead;
        // The stream only reads: the get area may lie on the scope's bytes.
        char* head = const_cast<char*>(m_head.data());
        setg(head, head, head + m_head.size());
        return;
    }
    m_pFile.reset(std::fopen(path.c_str(), "rb"));
    m_bOpen = m_pFile != nullptr;
}

Stream::Buffer::int_type Stream::Buffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    if (m_bReadError)
        throw std::ios_base::failure("the file cannot be read");
    if (m_bWhole)
        return traits_type::eof();
    if (!m_pFile) {
        // Past the scope's beginning: the rest comes from the file.
        m_pFile.reset(std::fopen(m_path.c_str(), "rb"));
        if (!m_pFile || std::fseek(m_pFile.get(), static_cast<long>(m_head.size()), SEEK_SET) != 0)
            throw std::ios_base::failure("the file cannot be read on");
    }
    m_block.resize(kBlockBytes);
    const size_t got = std::fread(m_block.data(), 1, m_block.size(), m_pFile.get());
    if (std::ferror(m_pFile.get()))
        throw std::ios_base::failure("the file cannot be read");
    if (got == 0) {
        m_bWhole = true;
        return traits_type::eof();
    }
    setg(m_block.data(), m_block.data(), m_block.data() + got);
    return traits_type::to_int_type(*gptr());
}

Stream::Stream(const fs::path& path) : std::istream(nullptr), m_buffer(path)
{
    rdbuf(&m_buffer);
    if (!m_buffer.IsOpen())
        setstate(std::ios::failbit);
}

Stream::~Stream() = default;

}  // namespace CdataFileHead
