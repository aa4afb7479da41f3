// Document parameters through the real JE engine access, against stand-in engine exports that this
// test program defines: the dictionary set refuses a record the way the engine does (-4020 - i).
#include <sys/stat.h>

#include "DocParamFixture.h"
#include "lumeport/CengineAccessJE.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <cstring>

namespace {

// The exports are plain C functions without a context argument, so they report to the test through
// these globals. They outlive a test and have to be cleared before each use.
std::vector<std::string> g_modes;
std::vector<std::string> g_lists;

// Reads the mode bits instead of trying to open the file, so 0444 counts as read-only even when
// the tests run as root.
bool writable(const std::string& file)
{
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && (st.st_mode & 0222) != 0;
}

}  // namespace

// C linkage keeps the plain function name and default visibility keeps the symbol exported, so the
// engine access can find it by name.
#define EXPORTED extern "C" __attribute__((visibility("default")))

EXPORTED void eg_setmode(const char* text)
{
    g_modes.push_back(text);
}

EXPORTED void eg_setyakumode(const char*, const char*, const char*, const char*)
{
}

// Kind 1 opens a user dictionary for writing, 2 for reading; the file is the path plus ".jdc".
EXPORTED int eg_setdictname(int count, void* records)
{
    std::string sent;
    for (int i = 0; i < count; ++i) {
        // Each record takes 260 bytes: a 16-bit kind at the start and the path from byte 4. The
        // first refused record ends the call, so a refusal of the third one returns -4022 and logs
        // the kinds so far with "!".
        const auto* record = static_cast<const uint8_t*>(records) + 260 * i;
        uint16_t kind = 0;
        std::memcpy(&kind, record, 2);
        const std::string file = std::string(reinterpret_cast<const char*>(record + 4)) + ".jdc";
        sent += (sent.empty() ? "" : " ") + std::to_string(kind);
        const bool ok = kind == 1 ? writable(file) : kind == 2 ? std::filesystem::exists(file) : true;
        if (!ok) {
            g_lists.push_back(sent + "!");
            return -4020 - i;
        }
    }
    g_lists.push_back(sent);
    return 0;
}

namespace {

class CdataDocParamBridgeTest : public DocParamFixture {};

TEST_F(CdataDocParamBridgeTest, RefusedDictionariesOfANewWindowAreRepaired)
{
    g_modes.clear();
    g_lists.clear();
    CmsgScopedRecorder messages;
    const std::string user = userFolder() + "je/user";
    const std::string gone = userFolder() + "je/gone";
    touch(user + ".jdc");
    touch(gone + ".jdc");
    ::chmod((user + ".jdc").c_str(), 0444);
    CdataDocParamJE je(&app(), nullptr);
    // The file still exists while the parameters are built and is removed only afterwards, so the
    // entry is in the list when the engine refuses it.
    je.GetDictInfo().m_dictList.Insert(1, CengineAccessDataDict(40, 4, 0, gone, "消える辞書", false));
    std::filesystem::remove(gone + ".jdc");
    je.GetDictInfo().m_bChecked = 1;

    CengineAccessJE engine;
    EXPECT_EQ(je.ApplyToEngine(&engine, nullptr), 1);
    EXPECT_EQ(g_modes, std::vector<std::string>{"A0:X0:10111:[S],I,you,it,he,she,we,they:1:,it,you,them,us,me,him,her,that"});
    EXPECT_EQ(g_lists, (std::vector<std::string>{"4", "4 1!", "4 2 2!", "4 2 0", "4", "5 2 0"}))
        << "learning alone; refused writable user dictionary; the gone one; then read-only runs";
    // The gone entry is dropped, and the user dictionary stays but turns from kind 2 into kind 3.
    // The engine sees that as a change from 1 to 2, since its kind numbers differ from the
    // document's.
    ASSERT_EQ(je.GetDictInfo().m_dictList.GetCount(), 2);
    EXPECT_EQ(je.GetDictInfo().m_dictList.GetAt(0).GetKind(), 3);
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_EQ(messages->Shown()[0].text, "次の辞書に異常がありました。再設定します。\n\n・ユーザー辞書(" + user
                                             + ")が読み取り専用です。\n・消える辞書(" + gone + ")が開けません。\n");
}

}  // namespace
