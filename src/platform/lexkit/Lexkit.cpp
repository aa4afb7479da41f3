/*
 * Compiles user dictionary sources into dictionary files and writes them back out as source,
 * running the dictionary calls through the worker and gathering messages for the user in log. A
 * compile goes to files under a temporary name first, so a failed one leaves the current
 * dictionary as it was.
 */
#include "lexkit/Lexkit.h"

#include <filesystem>

#include "codepage/CodePage.h"
#include "dictsvc/EGDic.h"
#include "lumeport/CengineWorker.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCompiled = 1;
constexpr int kSourceForm = 1;
// The files of a compiled user dictionary (JE).
constexpr const char* kDictExts[] = {".jdc", ".idx", ".idp"};

std::string utf8(const char* sjis)
{
    std::string out;
    bool replaced = false;
    codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, sjis ? sjis : "", out, &replaced);
    return out;
}

int collect(void* user, int, const EGDicReport* report)
{
    if (!report) return 0;
    auto* log = static_cast<std::vector<std::string>*>(user);
    // Falls back to the entry's line when the report has no line of its own.
    const int line = report->line > 0 ? report->line : report->entry_line;
    log->push_back(std::to_string(line) + " 行目: " + utf8(report->message) +
                   (report->entry_text ? " 「" + utf8(report->entry_text) + "」" : std::string()));
    return 0;
}

}  // namespace

int LexkitCompile(CengineWorker& worker, const std::string& source, const std::string& target,
                  std::vector<std::string>& log)
{
    const std::string fresh = target + "_compiling";
    // log may already hold lines from the caller, so only growth past this size counts as a report
    // from this compile.
    const size_t before = log.size();
    int rc = worker.Run([&] {
        // Clears anything an interrupted compile left under the temporary name.
        egdic_delete_files(kCompiled, fresh.c_str());
        return egdic_compile(kCompiled, fresh.c_str(), 0, source.c_str(), kSourceForm, collect, &log);
    });
    // A line the compile reported is a line the user must mend: nothing of the source is stored.
    if (rc == 0 && log.size() != before) rc = -1003;
    std::error_code ec;
    if (rc != 0) {
        worker.Run([&] { return egdic_delete_files(kCompiled, fresh.c_str()); });
        log.push_back("コンパイルできませんでした。辞書は変更されていません。(" + std::to_string(rc) + ")");
        return rc;
    }
    for (const char* ext : kDictExts) {
        fs::remove(target + ext, ec);
        // A file the compile did not produce is skipped, after the old one of that extension has
        // been removed, so no stale part stays beside the new ones.
        if (fs::exists(fresh + ext, ec)) fs::rename(fresh + ext, target + ext, ec);
        if (ec) break;
    }
    if (ec) {
        log.push_back("辞書を置き換えられませんでした。");
        return -2004;
    }
    log.push_back("コンパイルが終了しました。");
    return 0;
}

int LexkitDecompile(CengineWorker& worker, const std::string& path, const std::string& output,
                    std::vector<std::string>& log)
{
    const int rc = worker.Run([&] { return egdic_decompile(path.c_str(), output.c_str(), kSourceForm, collect, &log); });
    log.push_back(rc == 0 ? "辞書ソースを出力しました。" : "辞書ソースを出力できませんでした。(" + std::to_string(rc) + ")");
    return rc;
}
