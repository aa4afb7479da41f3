/*
 * Replaces files by way of a temporary one, reads whole files into memory and converts fixed
 * records to and from bytes. Written data gathers in a buffer that goes to the temporary file when
 * full and at Commit. A write failure sticks until the next successful Open and makes Commit fail,
 * so a caller may check the result once at the end. Abort serves Open and the destructor too, and
 * does nothing harmful after a Commit because that leaves no descriptor or temporary name.
 */
#include "modules/edit/CeditFileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

constexpr size_t kBufferSize = 1 << 20;

bool WriteAll(int fd, const uint8_t* data, size_t size)
{
    // write may take only part of the data, so the rest is offered again; an interrupted call is
    // repeated, and a result of zero counts as failure instead of looping forever.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

CeditFileWriter::~CeditFileWriter() { Abort(); }

bool CeditFileWriter::Open(const std::string& target, bool textMode)
{
    Abort();
    if (target.empty()) {
        errno = ENOENT;
        return false;
    }
    m_strTarget = target;
    m_strTemp = target + ".XXXXXX";
    // mkstemp puts the chosen name into its argument, so it needs a writable, NUL-terminated copy.
    std::vector<char> name(m_strTemp.begin(), m_strTemp.end());
    name.push_back('\0');
    m_fd = ::mkstemp(name.data());
    if (m_fd < 0) {
        // With no file made, the pattern must not stay behind as a name for Abort to unlink.
        m_strTemp.clear();
        return false;
    }
    m_strTemp = name.data();
    // The saved file gets the old file's permissions, or those of a newly created file.
    struct stat st{};
    if (::stat(target.c_str(), &st) == 0) {
        ::fchmod(m_fd, st.st_mode & 07777);
    } else {
        // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives
        // 0666 & ~022 = 0644; mkstemp alone would leave the file private to its owner.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(m_fd, 0666 & ~mask);
    }
    m_bText = textMode;
    m_bFailed = false;
    m_buffer.clear();
    m_buffer.reserve(kBufferSize);
    return true;
}

bool CeditFileWriter::FlushBuffer()
{
    if (m_buffer.empty()) return !m_bFailed;
    if (!m_bFailed && !WriteAll(m_fd, m_buffer.data(), m_buffer.size())) m_bFailed = true;
    m_buffer.clear();
    return !m_bFailed;
}

int16_t CeditFileWriter::Write(const void* data, size_t size)
{
    if (m_fd < 0 || m_bFailed) return -2004;
    const auto* p = static_cast<const uint8_t*>(data);
    if (m_bText) {
        for (size_t i = 0; i < size; ++i) {
            // The three bytes "a\nb" become four. A CR already present is kept, so CR LF in the
            // input comes out as CR CR LF.
            if (p[i] == '\n') m_buffer.push_back('\r');
            m_buffer.push_back(p[i]);
            if (m_buffer.size() >= kBufferSize && !FlushBuffer()) return -2004;
        }
        return 0;
    }
    // Buffered bytes go out first, which keeps the order when a block of a megabyte or more is
    // then written directly, past the buffer.
    if (m_buffer.size() + size > kBufferSize && !FlushBuffer()) return -2004;
    if (size >= kBufferSize) {
        if (!WriteAll(m_fd, p, size)) m_bFailed = true;
        return m_bFailed ? -2004 : 0;
    }
    m_buffer.insert(m_buffer.end(), p, p + size);
    return 0;
}

bool CeditFileWriter::Commit()
{
    if (m_fd < 0) return false;
    bool ok = FlushBuffer();
    // Synced before the rename, so that after a crash the target name does not stand for data that
    // never reached the disk.
    if (ok && ::fsync(m_fd) != 0) ok = false;
    if (::close(m_fd) != 0) ok = false;
    // The descriptor is given up even if close failed; closing it again could hit a number reused
    // elsewhere.
    m_fd = -1;
    if (ok && ::rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0) ok = false;
    if (!ok) {
        ::unlink(m_strTemp.c_str());
        m_strTemp.clear();
        return false;
    }
    m_strTemp.clear();
    // The rename itself is made durable too; a folder that cannot be synced changes nothing above.
    const std::string folder = std::filesystem::path(m_strTarget).parent_path().string();
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void CeditFileWriter::Abort()
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (!m_strTemp.empty()) ::unlink(m_strTemp.c_str());
    m_strTemp.clear();
    m_buffer.clear();
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out)
{
    out.clear();
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // The error code is picked before close, which may change errno.
        const int e = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        errno = e;
        return false;
    }
    out.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    out.resize(done);
    ::close(fd);
    return true;
}

const uint8_t* CeditByteCursor::Take(size_t size)
{
    // Compared with what remains, not by adding to the position, so a huge size from a damaged
    // file cannot overflow the sum.
    if (size > Remaining()) return nullptr;
    const uint8_t* p = m_pData + m_nPos;
    m_nPos += size;
    return p;
}

bool CeditByteCursor::TakeLE(uint64_t& value, size_t size)
{
    const uint8_t* p = Take(size);
    if (!p) return false;
    value = 0;
    // Starts at the last, most significant byte: 34 12 gives 0x12, then 0x1234. Sizes above 8
    // would not fit the value.
    for (size_t i = size; i-- > 0;) value = (value << 8) | p[i];
    return true;
}

void EncodeFields(const DeditField* table, size_t count, const int64_t* num, const std::string* text, uint8_t* out)
{
    for (size_t f = 0; f < count; ++f) {
        uint8_t* p = out + table[f].offset;
        if (table[f].kind == DeditField::kText) {
            std::memset(p, 0, table[f].size);
            // A text that fills its field has no closing NUL; DecodeFields therefore also stops at
            // the field's width.
            std::memcpy(p, text[f].data(), std::min<size_t>(text[f].size(), table[f].size));
            continue;
        }
        const auto v = static_cast<uint64_t>(num[f]);
        // Only the low bytes are stored: -2 in a two-byte field becomes FE FF.
        for (size_t i = 0; i < table[f].size; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

void DecodeFields(const DeditField* table, size_t count, const uint8_t* in, int64_t* num, std::string* text)
{
    for (size_t f = 0; f < count; ++f) {
        const uint8_t* p = in + table[f].offset;
        const size_t size = table[f].size;
        if (table[f].kind == DeditField::kText) {
            size_t n = 0;
            while (n < size && p[n] != 0) ++n;
            text[f].assign(reinterpret_cast<const char*>(p), n);
            continue;
        }
        uint64_t v = 0;
        for (size_t i = size; i-- > 0;) v = (v << 8) | p[i];
        // Extends the sign of narrow fields: FE FF reads as 0xFFFE, bit 15 is set, and filling the
        // bits above gives -2. Eight-byte fields are left out, as a shift by 64 is undefined.
        if (table[f].kind == DeditField::kSigned && size < 8 && (v >> (8 * size - 1)) & 1) {
            v |= ~uint64_t{0} << (8 * size);
        }
        num[f] = static_cast<int64_t>(v);
    }
}
