// The JE access against stand-in engine exports defined here: the test program exports them, so
// the access finds them before liborlinde's and every call can be watched.
#include "lumeport/CengineAccessJE.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The exports below append one text per configuring call, and the tests compare the whole vector,
// so an extra call or a changed order fails too. Queries for kind and name are not recorded.
std::vector<std::string> g_calls;
int g_setDictNameAnswer = 0;

// A record starts with a 16-bit kind, then a two-character code, then the zero-terminated path at
// byte 4. Kind 4 with code DA and path /d/learn gives "4/DA//d/learn", where the doubled slash is
// the separator followed by the path's own.
std::string recordText(const uint8_t* record)
{
    uint16_t kind = 0;
    std::memcpy(&kind, record, 2);
    return std::to_string(kind) + "/" + std::string(reinterpret_cast<const char*>(record + 2), 2) + "/"
        + reinterpret_cast<const char*>(record + 4);
}

}  // namespace

// C linkage keeps the plain function names by which the access finds them, and default visibility
// exports them even from a build that hides its symbols.
#define EXPORTED extern "C" __attribute__((visibility("default")))

EXPORTED void eg_setmode(const char* text)
{
    g_calls.push_back(std::string("setmode ") + text);
}

EXPORTED void eg_setyakumode(const char* group, const char* kind, const char* word, const char* value)
{
    g_calls.push_back(std::string("yaku ") + group + "|" + kind + "|" + word + "|" + value);
}

// Records lie 260 bytes apart. The answer comes from g_setDictNameAnswer, so a test can make the
// engine refuse a list that was sent correctly.
EXPORTED int eg_setdictname(int count, void* records)
{
    std::string text = "dicts";
    for (int i = 0; i < count; ++i)
        text += " " + recordText(static_cast<const uint8_t*>(records) + 260 * i);
    g_calls.push_back(text);
    return g_setDictNameAnswer;
}

// The three answers keep three cases apart: -1001 for no path, 2 for the one known file and 0 for
// a file that cannot be opened, which is not an error here.
EXPORTED int eg_get_dic_kind(const char* path)
{
    if (!path || !*path)
        return -1001;
    return std::string(path) == "/d/user" ? 2 : 0;
}

// A file without a readable name gives -4011. That code reaches the caller of kGetDictName, while
// kGetDictInfo still succeeds for the same file with kind 0.
EXPORTED int eg_getdictdesc(const char* path, int size, char* out)
{
    if (std::string(path) != "/d/user")
        return -4011;
    std::snprintf(out, static_cast<size_t>(size), "%s", "顧客辞書");
    return 0;
}

EXPORTED int eg_setdictdesc(const char* path, const char* description)
{
    g_calls.push_back(std::string("desc ") + path + "=" + description);
    return 0;
}

namespace {

class CengineAccessJEBridgeTest : public ::testing::Test {
protected:
    // The globals outlive a test, so a refusal code or calls left by one test would otherwise show
    // up in the next.
    void SetUp() override
    {
        g_calls.clear();
        g_setDictNameAnswer = 0;
    }
    // The article value tells two configurations apart in the recorded text: 0 gives "A0" and 1
    // gives "A1", with the rest of the line equal.
    static CengineAccessParam modeParam(int16_t article)
    {
        DengineModeJE mode;
        mode.article = article;
        mode.syugo = 1;
        mode.siteiru = 1;
        mode.subjectList = "[S],I";
        CengineAccessParam param;
        param.SetAttributeMode(mode);
        return param;
    }
    // Four entries of different kinds, with identifiers out of order, so the records can show that
    // the list's order is kept. The basic dictionary has no path.
    static CengineAccessParam listParam()
    {
        CengineAccessDataDictList list;
        list.Add(CengineAccessDataDict(2, 8, 0, "/d/learn", "学習辞書", false));
        list.Add(CengineAccessDataDict(10, 2, 0, "/d/user", "", false));
        list.Add(CengineAccessDataDict(11, 4, 0, "/d/opt", "", false));
        list.Add(CengineAccessDataDict(1, 1, 0, "", "", false));
        CengineAccessParam param;
        param.SetDictList(list);
        return param;
    }
};

TEST_F(CengineAccessJEBridgeTest, RequestsBecomeTheEnginesCalls)
{
    CengineAccessJE access;
    CengineAccessParam mode = modeParam(0);
    EXPECT_EQ(access.Request(EengineRequest::kSetAttributeMode, &mode), 1);
    CengineAccessParam spec;
    spec.SetAttributeModeTranSpec("NUM", "OTHER", "", "digit");
    EXPECT_EQ(access.Request(EengineRequest::kSetTranSpec, &spec), 1);
    CengineAccessParam list = listParam();
    EXPECT_EQ(access.Request(EengineRequest::kSetDictionaries, &list), 1);
    // The record kinds are not the list's kinds: 8, 2, 4 and 1 become 4, 1, 2 and 0. The codes run
    // DA, DB, DC by position, while the basic dictionary has 01.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"setmode A0:X0:00110:[S],I:0:", "yaku NUM|OTHER||digit",
                                                 "dicts 4/DA//d/learn 1/DB//d/user 2/DC//d/opt 0/01/"}));

    // The engine's refusal makes Request answer 0, and the code is passed on unchanged for the
    // caller to read.
    g_setDictNameAnswer = -4022;
    EXPECT_EQ(access.Request(EengineRequest::kSetDictionaries, &list), 0);
    EXPECT_EQ(access.GetResultCode(), -4022) << "record i is list position i";

    CengineAccessParam info;
    info.SetDictionaryData(CengineAccessDataDict(0, 0, 0, "/d/user", "", false));
    EXPECT_EQ(access.Request(EengineRequest::kGetDictInfo, &info), 1);
    EXPECT_EQ(info.GetDictionaryData().GetKind(), 2);
    EXPECT_EQ(info.GetDictionaryData().GetDictName(), "顧客辞書");
    CengineAccessParam unknown;
    unknown.SetDictionaryData(CengineAccessDataDict(0, 0, 0, "/d/none", "", false));
    EXPECT_EQ(access.Request(EengineRequest::kGetDictInfo, &unknown), 1);
    EXPECT_EQ(unknown.GetDictionaryData().GetKind(), 0) << "a file the engine cannot open is kind 0";
    EXPECT_EQ(access.Request(EengineRequest::kGetDictName, &unknown), 0);
    EXPECT_EQ(access.GetResultCode(), -4011);
    CengineAccessParam naming;
    naming.SetDictionaryData(CengineAccessDataDict(0, 5, 0, "/d/new", "新辞書", false));
    EXPECT_EQ(access.Request(EengineRequest::kSetDictName, &naming), 1);
    EXPECT_EQ(g_calls.back(), "desc /d/new=新辞書");
}

TEST_F(CengineAccessJEBridgeTest, AnAccessPutsItsSettingsBackAfterAnotherConfiguredTheEngine)
{
    // Both accesses drive the one engine of the process, so what the second sends replaces the
    // settings of the first. Each access therefore has to keep what it sent and repeat it when
    // another one configured the engine since.
    CengineAccessJE first;
    CengineAccessJE second;
    CengineAccessParam mode0 = modeParam(0);
    CengineAccessParam mode1 = modeParam(1);
    CengineAccessParam list = listParam();
    first.Request(EengineRequest::kSetAttributeMode, &mode0);
    first.Request(EengineRequest::kSetDictionaries, &list);
    second.Request(EengineRequest::kSetAttributeMode, &mode1);
    // Cleared after the set-up, so that what is recorded next is what the first access puts back.
    g_calls.clear();

    CengineAccessParam info;
    info.SetDictionaryData(CengineAccessDataDict(0, 0, 0, "/d/user", "", false));
    first.Request(EengineRequest::kGetDictInfo, &info);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"setmode A0:X0:00110:[S],I:0:",
                                                 "dicts 4/DA//d/learn 1/DB//d/user 2/DC//d/opt 0/01/"}))
        << "the first window's switches and list return before its request";
    g_calls.clear();
    first.Request(EengineRequest::kGetDictInfo, &info);
    EXPECT_TRUE(g_calls.empty()) << "nothing to put back while it is the last to configure";
    // The second access takes over again and repeats its mode alone, because it never sent a
    // dictionary list.
    second.Request(EengineRequest::kGetDictInfo, &info);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"setmode A1:X0:00110:[S],I:0:"}));
}

TEST_F(CengineAccessJEBridgeTest, OnlyTheLastChoiceOfAWordIsPutBackAndAClearForgetsThem)
{
    CengineAccessJE first;
    CengineAccessJE second;
    // An empty word goes out with an empty kind, and with an empty value it is the request that
    // clears the choices.
    auto send = [](CengineAccessJE& access, const char* word, const char* value) {
        CengineAccessParam spec;
        spec.SetAttributeModeTranSpec(word, word[0] ? "N" : "", "", value);
        access.Request(EengineRequest::kSetTranSpec, &spec);
    };
    // Only the second access sends this mode, to take the engine over. The first has word choices
    // and nothing else, so the calls it repeats are "yaku" lines.
    CengineAccessParam mode = modeParam(0);
    CengineAccessParam info;
    info.SetDictionaryData(CengineAccessDataDict(0, 0, 0, "/d/user", "", false));
    // Every registration of the window's word choices sends them again.
    for (int registration = 0; registration < 3; ++registration) {
        send(first, "NUM", "digit");
        send(first, "YEN", "yen");
    }
    // A new value for a known word replaces the old one and moves to the end. After three rounds
    // of NUM and YEN this leaves two choices, YEN first and then NUM with "auto".
    send(first, "NUM", "auto");
    second.Request(EengineRequest::kSetAttributeMode, &mode);
    g_calls.clear();
    first.Request(EengineRequest::kGetDictInfo, &info);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"yaku YEN|N||yen", "yaku NUM|N||auto"}));

    send(first, "", "");
    second.Request(EengineRequest::kSetAttributeMode, &mode);
    g_calls.clear();
    first.Request(EengineRequest::kGetDictInfo, &info);
    EXPECT_TRUE(g_calls.empty()) << "cleared choices are not sent again";
}

}  // namespace
