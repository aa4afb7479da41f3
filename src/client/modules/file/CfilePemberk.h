#pragma once

#include <cstdio>
#include <exception>
#include <string>

// Buffered byte files with open modes, line reading and exceptions. Text is bytes (Shift-JIS in
// practice); nothing is converted. One thread per object.
namespace pemberk {

class Exception : public std::exception
{
public:
    explicit Exception(std::string message) : m_message(std::move(message)) {}
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

// A failing file operation: "prefix (file)".
class FileIOError : public Exception
{
public:
    FileIOError(const std::string& prefix, std::string file) : Exception(prefix + " (" + file + ")"), m_file(std::move(file)) {}
    virtual const std::string& file() const noexcept { return m_file; }

private:
    std::string m_file;
};

class FileOpenError : public FileIOError
{
public:
    using FileIOError::FileIOError;
};

class FileReadOpenError : public FileOpenError
{
public:
    explicit FileReadOpenError(std::string file) : FileOpenError("file read-open error", std::move(file)) {}
};

class FileWriteOpenError : public FileOpenError
{
public:
    explicit FileWriteOpenError(std::string file) : FileOpenError("file write-open error", std::move(file)) {}
};

// Open flags: kWrite "w", kUpdate "r+" (a missing file is created), kAppend "a", else "r"; binary
// unless kText.
enum : int { kRead = 0, kWrite = 1, kUpdate = 2, kAppend = 4, kText = 8 };

class FileIO
{
public:
    FileIO() = default;
    FileIO(const FileIO&) = delete;
    FileIO& operator=(const FileIO&) = delete;
    // Closes the stream. A close that fails cannot leave a destructor as an exception: it is traced.
    virtual ~FileIO();

    // 0 opened (the path kept), -1 not. An open file is closed first.
    virtual int Open(const char* path, int flags);
    virtual int OpenRead(const std::string& path) { return OpenRead(path.c_str()); }
    virtual int OpenRead(const char* path) { return Open(path, kRead); }
    virtual int OpenWrite(const std::string& path) { return OpenWrite(path.c_str()); }
    virtual int OpenWrite(const char* path) { return Open(path, kWrite); }

    // Closes the stream; throws FileIOError ("seek") when the close fails (the stream is gone either way).
    void Close();
    bool IsOpen() const { return m_pFile != nullptr; }
    const std::string& Path() const { return m_strPath; }

    // The fopen mode of the flags.
    static std::string ModeOf(int flags);

protected:
    std::FILE* m_pFile = nullptr;
    int m_nFlags = 0;
    std::string m_strPath;
};

class FileInput : public virtual FileIO
{
public:
    FileInput() = default;
    // Opens the path for binary reading; throws FileReadOpenError when it cannot.
    explicit FileInput(const std::string& path);

    // The most bytes one line read gives, its line end included.
    static constexpr size_t kMaxLine = 31999;
    // The next line with its line end as stored, at most kMaxLine bytes; its length, 0 at the end of
    // the file or with no file open.
    size_t ReadLine(std::string& line);
};

class FileOutput : public virtual FileIO
{
public:
    FileOutput() = default;
    // Opens the path for binary writing; throws FileWriteOpenError when it cannot.
    explicit FileOutput(const std::string& path);

    // An output never reads: the read opens open for writing.
    int OpenRead(const std::string& path) override { return OpenWrite(path); }
    int OpenRead(const char* path) override { return OpenWrite(path); }

    // Writes the bytes when the stream is open for writing; false when the write failed.
    bool Write(const std::string& text);
};

}  // namespace pemberk
