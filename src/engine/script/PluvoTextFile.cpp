/*
 * Moves script text between files and memory. The reader fetches blocks with read() and cuts lines
 * out of them, joining pieces when a line crosses a block. The writer converts line feeds into a
 * pending string and hands it to stdio in large chunks, so a write error may only show at Close. A
 * separate helper reads script source through stdio.
 */
#include "script/PluvoTextFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Kelmora {

PluvoLineReader::~PluvoLineReader()
{
    // False for the standard input, so descriptor 0 stays open for the rest of the process.
    if (m_own)
        ::close(m_fd);
}

bool PluvoLineReader::Open(const std::string& path)
{
    if (path.empty()) {
        m_fd = 0;
        return true;
    }
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    m_own = m_fd >= 0;
    return m_own;
}

bool PluvoLineReader::Fill()
{
    // The end is remembered, so a terminal that has signalled it is not asked for more input.
    if (m_eof)
        return false;
    ssize_t n;
    // A read interrupted by a signal before it got any data is repeated rather than taken for an
    // error.
    do {
        n = ::read(m_fd, m_buf, sizeof m_buf);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
        m_eof = true;
        m_failed = n < 0;
        return false;
    }
    m_pos = 0;
    m_len = static_cast<std::size_t>(n);
    return true;
}

bool PluvoLineReader::ReadLine(std::string& line)
{
    line.clear();
    for (;;) {
        // A last line without a line feed is returned here once; the next call finds line empty
        // and returns false.
        if (m_pos == m_len && !Fill())
            return !line.empty();
        const char* s = m_buf + m_pos;
        std::size_t n = m_len - m_pos;
        // A line feed usually comes first; NUL and carriage returns are rare and checked within.
        const auto* lf = static_cast<const char*>(std::memchr(s, '\n', n));
        std::size_t i = lf ? static_cast<std::size_t>(lf - s) : n;
        // Both searches cover only the bytes before the line feed, so i ends at the earliest of
        // the three. For "ab\rcd\n" the line feed is at 5 and the carriage return at 2, so i
        // becomes 2.
        const char* stop = static_cast<const char*>(std::memchr(s, '\0', i));
        const char* cr = static_cast<const char*>(std::memchr(s, '\r', i));
        if (stop || cr)
            i = static_cast<std::size_t>((stop && (!cr || stop < cr) ? stop : cr) - s);
        line.append(s, i);
        m_pos += i;
        if (m_pos == m_len)
            continue;
        // The end byte is consumed but not stored. After a carriage return the loop goes on with
        // the same line, so "ab\rcd\n" gives "abcd".
        char end = m_buf[m_pos++];
        if (end != '\r')
            return true;
    }
}

PluvoTextWriter::~PluvoTextWriter() { Close(); }

bool PluvoTextWriter::Open(const std::string& path, bool append)
{
    if (path.empty()) {
        m_file = stdout;
        return true;
    }
    m_file = std::fopen(path.c_str(), append ? "ab" : "wb");
    m_own = m_file != nullptr;
    return m_own;
}

void PluvoTextWriter::Write(const char* data, std::size_t n, bool linesAsSpaces)
{
    const char* end = data + n;
    while (data < end) {
        const auto* lf = static_cast<const char*>(std::memchr(data, '\n', static_cast<std::size_t>(end - data)));
        const char* stop = lf ? lf : end;
        m_pending.append(data, static_cast<std::size_t>(stop - data));
        if (lf)
            m_pending += linesAsSpaces ? " " : "\r\n";
        data = lf ? lf + 1 : end;
    }
    if (m_pending.size() >= (1 << 16))
        Flush();
}

void PluvoTextWriter::Flush()
{
    // The pending text is dropped even when the write fails; m_failed keeps the failure until
    // Close reports it.
    if (m_file && !m_pending.empty() && std::fwrite(m_pending.data(), 1, m_pending.size(), m_file) != m_pending.size())
        m_failed = true;
    m_pending.clear();
}

bool PluvoTextWriter::Close()
{
    // Reached when Close runs again, as from the destructor after an explicit Close; it repeats
    // the earlier result.
    if (!m_file)
        return !m_failed;
    Flush();
    if (std::fflush(m_file) != 0)
        m_failed = true;
    if (m_own && std::fclose(m_file) != 0)
        m_failed = true;
    m_file = nullptr;
    m_own = false;
    return !m_failed;
}

bool PluvoReadScriptLine(std::FILE* file, char* buf, std::size_t size)
{
    std::size_t n = 0;
    // One byte is kept for the NUL, so a size of 0 or 1 reads nothing and returns false. With size
    // 4, "abcdef\n" arrives as "abc", "def" and "\n".
    while (n + 1 < size) {
        int c = std::getc(file);
        if (c == EOF)
            break;
        if (c == '\r') {
            // One byte of lookahead tells a line end from a lone carriage return, which is kept
            // while the byte after it goes back to the stream.
            int after = std::getc(file);
            if (after == '\n')
                c = '\n';
            else if (after != EOF)
                std::ungetc(after, file);
        }
        buf[n++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    if (size > 0)
        buf[n] = 0;
    return n > 0;
}

}  // namespace Kelmora
