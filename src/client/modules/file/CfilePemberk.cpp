/*
 * Wraps one C stream per object, with its flags and path held in the shared base. The input and
 * output classes open in their constructors and throw when that fails, while a direct Open answers
 * -1. Reads and writes report through their return values, and Close is where a late write failure
 * surfaces as an exception.
 */
#include "modules/file/CfilePemberk.h"

#include "notifex/CtraceApi.h"

namespace pemberk {

FileIO::~FileIO()
{
    try {
        Close();
    } catch (const FileIOError& error) {
        CtraceApi::TraceInfo("CfilePemberk.cpp", __LINE__, 1);
        CtraceApi::TraceFile("%s", error.what());
    }
}

std::string FileIO::ModeOf(int flags)
{
    // Append wins over update and update over write: kWrite | kUpdate gives "r+b", kAppend | kText
    // gives "a".
    std::string mode = (flags & kAppend) ? "a" : (flags & kUpdate) ? "r+" : (flags & kWrite) ? "w" : "r";
    if (!(flags & kText)) mode += 'b';
    return mode;
}

int FileIO::Open(const char* path, int flags)
{
    if (m_pFile) {
        try {
            Close();
        } catch (const FileIOError&) {
            // The old file is gone either way; the new open decides.
        }
    }
    m_nFlags = flags;
    if (!path) return -1;
    std::string mode = ModeOf(flags);
    m_pFile = std::fopen(path, mode.c_str());
    if (!m_pFile && !(flags & kAppend) && (flags & kUpdate)) {
        // "r+" needs the file: a missing one is created by "w+" once.
        mode[0] = 'w';
        m_pFile = std::fopen(path, mode.c_str());
    }
    if (!m_pFile) return -1;
    m_strPath = path;
    return 0;
}

void FileIO::Close()
{
    if (!m_pFile) {
        m_strPath.clear();
        return;
    }
    const bool failed = std::fclose(m_pFile) != 0;
    // Pointer and path are cleared before the throw, so a second Close, such as the destructor's,
    // does nothing.
    m_pFile = nullptr;
    std::string path;
    path.swap(m_strPath);
    if (failed) throw FileIOError("seek", path);
}

FileInput::FileInput(const std::string& path)
{
    if (Open(path.c_str(), kRead) != 0) throw FileReadOpenError(path);
}

size_t FileInput::ReadLine(std::string& line)
{
    line.clear();
    if (!m_pFile) return 0;
    int c;
    // The length is tested before a byte is fetched, so none is lost at the limit: a line of 40000
    // bytes comes as 31999, then 8001. c is an int to keep byte 0xFF apart from EOF.
    while (line.size() < kMaxLine && (c = std::fgetc(m_pFile)) != EOF) {
        line += static_cast<char>(c);
        if (c == '\n') break;
    }
    return line.size();
}

FileOutput::FileOutput(const std::string& path)
{
    if (Open(path.c_str(), kWrite) != 0) throw FileWriteOpenError(path);
}

bool FileOutput::Write(const std::string& text)
{
    // Without a stream open for writing nothing is written and the answer is still true.
    if (!m_pFile || !(m_nFlags & (kWrite | kUpdate | kAppend))) return true;
    return text.empty() || std::fwrite(text.data(), 1, text.size(), m_pFile) == text.size();
}

}  // namespace pemberk
