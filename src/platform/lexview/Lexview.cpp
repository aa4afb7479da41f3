/*
 * Lists and deletes the entries of a compiled user dictionary through the egdic calls, each
 * operation being one job handed to worker.Run. A job opens its own handle, does its work and
 * closes the handle again, so nothing stays open between calls. The key and headword that
 * LexviewList stores in an entry are what LexviewDelete later uses to name it.
 */
#include "lexview/Lexview.h"

#include "dictsvc/EGDic.h"
#include "lumeport/CengineWorker.h"

namespace {
constexpr int kReadOnly = 1;
constexpr int kUpdate = 2;
constexpr int kSourceForm = 1;
}  // namespace

int LexviewList(CengineWorker& worker, const std::string& path, std::vector<DlexviewEntry>& entries)
{
    return worker.Run([&]() -> int {
        EGDicHandle* handle = nullptr;
        int rc = egdic_open(path.c_str(), kReadOnly, &handle);
        if (rc != 0) return rc;
        EGDicItem item{};
        for (rc = egdic_retrieve_first(handle, nullptr, 0, kSourceForm, &item); rc == 0;
             rc = egdic_retrieve_next(handle, &item)) {
            DlexviewEntry entry;
            // item is filled anew by each retrieve call, so its fields are copied into the entry
            // before the loop moves on.
            entry.key = item.key;
            entry.text = item.text ? item.text : "";
            char headword[1024] = {};
            if (egdic_get_headword(entry.text.c_str(), kSourceForm, headword, sizeof headword) == 0)
                entry.headword = headword;
            entries.push_back(std::move(entry));
        }
        egdic_close(handle);
        // The loop ends on any non-zero code; -4016 is the ordinary end of the entries and becomes
        // 0, while other codes go to the caller.
        return rc == -4016 ? 0 : rc;
    });
}

int LexviewDelete(CengineWorker& worker, const std::string& path, const DlexviewEntry& entry)
{
    return worker.Run([&]() -> int {
        EGDicHandle* handle = nullptr;
        int rc = egdic_open(path.c_str(), kUpdate, &handle);
        if (rc != 0) return rc;
        rc = egdic_delete(handle, entry.headword.c_str(), entry.key);
        // The flush follows only a successful delete, and its code becomes the result, so 0 means
        // that both steps worked.
        if (rc == 0) rc = egdic_flush(handle);
        egdic_close(handle);
        return rc;
    });
}
