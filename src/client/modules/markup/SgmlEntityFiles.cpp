#include "modules/markup/SgmlEntityFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A name with a scheme ("http:", "file:", a drive letter) or a leading slash is not relative.
bool IsRelativeName(const std::string& name)
{
    if (name.empty() || name[0] == '/') return false;
    const size_t colon = name.find(':');
    const size_t slash = name.find('/');
    return colon == std::string::npos || (slash != std::string::npos && slash < colon);
}

bool Inside(const fs::path& file, const fs::path& folder)
{
    const std::string f = file.string();
    std::string d = folder.string();
    if (!d.empty() && d.back() != '/') d += '/';
    return f.size() > d.size() && f.compare(0, d.size(), d) == 0;
}

}  // namespace

std::string SgmlFolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool SgmlReadRegularFile(const std::string& path, std::string& text)
{
    // Opened without blocking, so that a FIFO can't hold the parse; anything but a regular file is
    // refused before a byte is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    text.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

bool SgmlOpenEntityFile(const std::string& systemId, const std::vector<std::string>& folders, std::string& path,
                        std::string& text)
{
    std::string name = systemId;
    std::replace(name.begin(), name.end(), '\\', '/');
    if (!IsRelativeName(name)) return false;
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        std::error_code ec;
        const fs::path base = fs::canonical(folder, ec);
        if (ec) continue;
        const fs::path file = fs::canonical(base / name, ec);
        if (ec || !Inside(file, base)) continue;
        if (SgmlReadRegularFile(file.string(), text)) {
            path = file.string();
            return true;
        }
    }
    return false;
}
