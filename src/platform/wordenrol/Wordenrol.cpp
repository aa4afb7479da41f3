/*
 * Turns a typed entry into one dictionary source line and writes it to the user dictionary through
 * the engine's worker. WordenrolStore builds the line with WordenrolSourceLine, then opens or
 * creates the dictionary, adds, flushes and closes within a single worker.Run call. kParts
 * supplies both the list handed to the dialog and the codes written into the line.
 */
#include "wordenrol/Wordenrol.h"

#include "dictsvc/EGDic.h"
#include "lumeport/CengineWorker.h"

namespace {

// An entry's partOfSpeech is an index into this table, so reordering it changes the code written
// for a given index.
constexpr DwordenrolPos kParts[] = {
    {"名詞", "N"}, {"動詞", "V"}, {"形容詞", "A"}, {"副詞", "D"}, {"固有名詞", "Q"},
};
constexpr int kSourceForm = 1;
constexpr int kCompiled = 1;
constexpr int kUpdate = 2;

}  // namespace

const DwordenrolPos* WordenrolPartsOfSpeech(int& count)
{
    count = static_cast<int>(std::size(kParts));
    return kParts;
}

std::string WordenrolSourceLine(const DwordenrolEntry& entry)
{
    if (entry.headword.empty() || entry.translation.empty()) return {};
    std::string line = "*" + entry.headword;
    // -1 or an index past the table leaves the code out. Index 0 with 猫 and cat gives "*猫(N) =
    // cat".
    if (entry.partOfSpeech >= 0 && entry.partOfSpeech < static_cast<int>(std::size(kParts)))
        line += std::string("(") + kParts[entry.partOfSpeech].code + ")";
    return line + " = " + entry.translation;
}

int WordenrolStore(CengineWorker& worker, const std::string& path, const DwordenrolEntry& entry, std::string& message)
{
    const std::string line = WordenrolSourceLine(entry);
    if (line.empty()) {
        message = "見出し語と訳語を入力してください。";
        return -1001;
    }
    return worker.Run([&]() -> int {
        EGDicHandle* handle = nullptr;
        int rc = egdic_open(path.c_str(), kUpdate, &handle);
        if (rc != 0) rc = egdic_create(kCompiled, path.c_str(), &handle);
        if (rc != 0 || !handle) {
            message = "ユーザー辞書を開けませんでした。";
            // A null handle with rc 0 becomes -2000, so that 0 keeps meaning stored.
            return rc != 0 ? rc : -2000;
        }
        EGDicReport report{};
        unsigned key = 0;
        rc = egdic_add(handle, line.c_str(), kSourceForm, &report, &key);
        if (rc == 0) rc = egdic_flush(handle);
        // Reached whether or not the add or the flush failed, so the opened handle is released
        // either way.
        egdic_close(handle);
        if (rc != 0) message = "辞書に登録できませんでした。(" + std::to_string(rc) + ")";
        return rc;
    });
}

int CreateDicRegDlgEJ_2(void*, CengineWorker*, const std::string&, const std::string&, int) { return -1; }
