/*
 * Turns a document into a UTF-8 text file by running an outside converter and copying what it
 * wrote to the target path. DSHT_ConvertTextA checks its arguments, makes a scratch folder and
 * picks the converter by file extension. ConvertWith then finds the program on PATH, runs it with
 * its messages going to a log in that folder, and hands the produced file to PutText. Error codes
 * are returned through Fail, which keeps the reason in a thread-local string, so
 * DSHT_GetConvertTextErrorA has to be called on the thread that converted.
 */
#include "docshuttle/DocShuttle.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// In the library's static TLS block: a library that is loaded late otherwise has its thread-local
// storage made on first use, which the leak checker of the sanitizer builds walks unreliably.
[[gnu::tls_model("initial-exec")]] thread_local std::string t_lastError;

// Hands the code back so that a caller can store the reason and leave in one return statement.
int Fail(int code, std::string text)
{
    t_lastError = std::move(text);
    return code;
}

// The first executable of that name on PATH; empty when there is none.
fs::path FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // For "/a:/b" (size 5) the first pass takes 0 to 2, the second 3 to 5, and start becomes 6,
    // which ends the loop.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
        // An empty entry (a leading, trailing or doubled colon) traditionally means the current
        // directory; end > start skips it, so a program lying there is not picked up that way.
        if (end > start && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

// The limit counts bytes and is applied before trailing white space is cut, so the result can be
// shorter. A file that cannot be opened reads as empty, and ConvertWith then leaves the tool's
// output out of its message.
std::string ReadText(const fs::path& path, size_t limit)
{
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.size() > limit)
        text.resize(limit);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

// A private folder for one conversion, removed when it goes out of scope.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "docshuttle-XXXXXX").string();
        // mkdtemp writes the final name over the X's in pattern itself. On failure m_path stays
        // empty, which DSHT_ConvertTextA tests before it uses the folder.
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~ScratchFolder()
    {
        // With an error code remove_all reports a failed removal there instead of throwing out of
        // the destructor.
        std::error_code ec;
        if (!m_path.empty())
            fs::remove_all(m_path, ec);
    }
    // A copy would remove the same folder a second time, perhaps while the other object still uses
    // it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// Runs the program with its arguments, its output and errors going into a log file; answers its
// exit status, or -1 when it could not be started.
int Run(const fs::path& program, const std::vector<std::string>& args, const fs::path& log)
{
    std::vector<char*> argv;
    std::string name = program.filename().string();
    argv.push_back(name.data());
    // argv needs writable char pointers, while args is const. The copies own those bytes, so they
    // must stay alive and unchanged in size until posix_spawn returns.
    std::vector<std::string> copies = args;
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A tool that reads its input meets the end of file at once instead of waiting on the
    // program's own input.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The actions run in the order they were added: errors join the log only because output was
    // already redirected to it. Put before the open, this would send errors to the program's old
    // output.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    // A signal can interrupt the wait while the tool is still running, so EINTR means wait again.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    // An exit with 3 gives 3; an end by signal 9 gives 128 + 9 = 137, as shells report it. Neither
    // is negative, so ConvertWith can keep -1 for a failed start or wait.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

int PutText(const fs::path& produced, const fs::path& target)
{
    std::error_code ec;
    // An exit status of 0 does not prove that a text was written, so the file itself is checked
    // before the target is touched.
    if (!fs::is_regular_file(produced, ec))
        return Fail(DSHT_ERROR_NO_OUTPUT, "変換結果のテキストが作成されませんでした。");
    fs::copy_file(produced, target, fs::copy_options::overwrite_existing, ec);
    if (ec)
        return Fail(DSHT_ERROR_WRITE, "テキストファイルを書き込めません: " + target.string() + " (" + ec.message() + ")");
    return 0;
}

int ConvertWith(const std::string& programName, const std::string& package, const std::vector<std::string>& args,
                const fs::path& produced, const fs::path& target, const fs::path& log)
{
    const fs::path program = FindProgram(programName);
    if (program.empty())
        return Fail(DSHT_ERROR_TOOL_MISSING, "変換プログラム " + programName + " が見つかりません。" + package +
                                                 " をインストールしてください。");
    const int status = Run(program, args, log);
    if (status < 0)
        return Fail(DSHT_ERROR_TOOL_FAILED, "変換プログラム " + programName + " を起動できません。");
    if (status != 0) {
        const std::string output = ReadText(log, 400);
        return Fail(DSHT_ERROR_TOOL_FAILED, "変換プログラム " + programName + " がエラーで終了しました (" +
                                                std::to_string(status) + ")" + (output.empty() ? "" : ": " + output));
    }
    return PutText(produced, target);
}

std::string LowerExtension(const fs::path& path)
{
    std::string ext = path.extension().string();
    // The parameter is unsigned char because tolower is undefined for negative values, which bytes
    // of a UTF-8 name can be where char is signed.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

}  // namespace

DSHT_EXPORT int DSHT_ConvertTextA(const char* source, const char* target)
{
    t_lastError.clear();
    if (!source || !*source || !target || !*target)
        return Fail(DSHT_ERROR_ARGUMENT, "変換元または変換先のファイル名がありません。");
    const fs::path from(source), to(target);
    if (::access(source, R_OK) != 0)
        return Fail(DSHT_ERROR_ARGUMENT, "ファイルを読み込めません: " + from.string() + " (" + std::strerror(errno) + ")");
    // Lives until this function returns, and so until PutText has copied the result out of the
    // folder.
    ScratchFolder scratch;
    if (scratch.path().empty())
        return Fail(DSHT_ERROR_WRITE, "作業フォルダを作成できません。");
    const fs::path log = scratch.path() / "tool.log";
    if (LowerExtension(from) == ".pdf") {
        const fs::path produced = scratch.path() / "out.txt";
        // The "--" ends the options, so a source named like "-x.pdf" is still taken as a file.
        return ConvertWith("pdftotext", "poppler-utils", {"-enc", "UTF-8", "-eol", "unix", "--", from.string(),
                                                         produced.string()},
                           produced, to, log);
    }
    // LibreOffice refuses to run beside a user's open instance on the same profile: give it its own.
    const std::string profile = "-env:UserInstallation=file://" + (scratch.path() / "profile").string();
    // LibreOffice names its result after the source: "report.docx" becomes "report.txt" in the
    // --outdir folder. This path has to match that name, or PutText finds nothing.
    const fs::path produced = scratch.path() / (from.stem().string() + ".txt");
    // LibreOffice takes no "--": a full path keeps a document named like an option a document.
    std::error_code ec;
    const fs::path document = fs::absolute(from, ec);
    if (ec)
        return Fail(DSHT_ERROR_ARGUMENT, "ファイルを読み込めません: " + from.string() + " (" + ec.message() + ")");
    return ConvertWith("soffice", "LibreOffice (libreoffice-writer)",
                       {profile, "--headless", "--norestore", "--convert-to", "txt:Text (encoded):UTF8", "--outdir",
                        scratch.path().string(), document.string()},
                       produced, to, log);
}

DSHT_EXPORT const char* DSHT_GetConvertTextErrorA()
{
    // The pointer refers to the thread's own string: it is good until that thread's next
    // conversion or its end, so a caller that needs the text longer must copy it.
    return t_lastError.c_str();
}
