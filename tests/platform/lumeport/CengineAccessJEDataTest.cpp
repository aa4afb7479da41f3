// The JE access over liborlinde and the built data folder: the dictionary list, dictionary names
// and kinds reach the engine and answer its codes.
#include "lumeport/CengineAccessJE.h"
#include "lumeport/CengineAccessManage.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kDist = BRENNIC_DIST;

class CengineAccessJEData : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_manage = new CengineAccessManage;
        DengineSet set[] = {{1, nullptr, nullptr}};
        s_init = s_manage->Init((std::string(kDist) + "/je").c_str(), 1, set) != 0 && s_manage->GetResultCode() == 0;
    }
    static void TearDownTestSuite()
    {
        delete s_manage;
        s_manage = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_init) << "eg_init on " << kDist << "/je";
        m_engine = s_manage->Connect(1, &m_window, 60000);
        ASSERT_NE(m_engine, nullptr);
    }
    void TearDown() override { s_manage->DisConnect(&m_window); }

    // Sends the basic dictionary and the given user dictionaries; the engine's code.
    int SendList(const std::vector<std::pair<int, std::string>>& users)
    {
        CengineAccessDataDictList dicts;
        dicts.Add(CengineAccessDataDict(EdictID::kBasic, EdictKind::kBasic, 0, "", "basic", false));
        int id = 100;
        for (const auto& [kind, path] : users)
            dicts.Add(CengineAccessDataDict(id++, kind, 0, path, "user", false));
        CengineAccessParam list;
        list.SetDictList(dicts);
        m_engine->Request(EengineRequest::kSetDictionaries, &list);
        return m_engine->GetResultCode();
    }

    int Send(int request, CengineAccessParam& param)
    {
        m_engine->Request(request, &param);
        return m_engine->GetResultCode();
    }

    static inline CengineAccessManage* s_manage = nullptr;
    static inline bool s_init = false;
    CengineAccessBase* m_engine = nullptr;
    int m_window = 0;
    TestFolder m_folder{"lumeportdata"};
    std::string m_user = (m_folder.Path() / "customer").string();
    std::string m_missing = (m_folder.Path() / "missing").string();
};

TEST_F(CengineAccessJEData, TheDictionaryListNamesAndKindsReachTheEngine)
{
    // A writable user dictionary is made where none exists; a read-only one must exist.
    ASSERT_EQ(SendList({{EdictKind::kUserWrite, m_user}}), 0);
    EXPECT_EQ(SendList({{EdictKind::kUserWrite, m_user}, {EdictKind::kUserRead, m_missing}}), -4022)
        << "the code names the list's third entry";
    ASSERT_EQ(SendList({{EdictKind::kUserWrite, m_user}}), 0);

    CengineAccessParam param;
    param.SetDictionaryData(CengineAccessDataDict(100, EdictKind::kUserWrite, 0, m_user, "Customer words", false));
    EXPECT_EQ(Send(EengineRequest::kSetDictName, param), 0);

    CengineAccessParam name;
    name.SetDictionaryData(CengineAccessDataDict(100, EdictKind::kNone, 0, m_user, "", false));
    EXPECT_EQ(Send(EengineRequest::kGetDictName, name), 0);
    EXPECT_EQ(name.GetDictionaryData().GetDictName(), "Customer words");

    CengineAccessParam info;
    info.SetDictionaryData(CengineAccessDataDict(100, EdictKind::kNone, 0, m_user, "", false));
    EXPECT_EQ(Send(EengineRequest::kGetDictInfo, info), 0);
    EXPECT_EQ(info.GetDictionaryData().GetKind(), EdictKind::kUserWrite);
    EXPECT_EQ(info.GetDictionaryData().GetDictName(), "Customer words");

    CengineAccessParam absent;
    absent.SetDictionaryData(CengineAccessDataDict(101, EdictKind::kNone, 0, m_missing, "", false));
    EXPECT_EQ(Send(EengineRequest::kGetDictName, absent), -4011);
    absent.SetDictionaryData(CengineAccessDataDict(101, EdictKind::kNone, 0, "", "", false));
    EXPECT_EQ(Send(EengineRequest::kGetDictInfo, absent), -1001);
}

}  // namespace
