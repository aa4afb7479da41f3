/*
 * Drives a CautoServer over a D-Bus bus with a small object made for the purpose, and checks what
 * clients get back. The fixture connects the server and registers a class whose factory makes a
 * Counter. A client calls CreateObject on the root path, takes the new object's path from the
 * reply and addresses that path from then on. Counter and Child describe their members in a table
 * and answer by name. Replies are compared as printed GVariant text, and final releases are
 * counted in the fixture, which shows object lifetime from the server's side.
 */
#include "automation/CautoServer.h"

#include "TestDBus.h"

#include <gtest/gtest.h>
#include <unistd.h>

using namespace automation;

namespace {

// A counter with a child object: enough members to walk every kind of call.
class Child : public IautoObject {
public:
    const AutoInterface& GetInterface() const override
    {
        // Static because the method hands out a reference, which has to stay good after the call.
        static const AutoInterface itf{"Test.Automation.Child", {{"Name", true, AutoType::Text, {}, false}}};
        return itf;
    }
    AutoResult Invoke(const std::string&, const std::vector<AutoValue>&) override { return {}; }
    AutoResult GetProperty(const std::string&) override { return AutoValue("child"); }
};

// The counter of releases belongs to the fixture and is only pointed to, so it can still be read
// once the object is gone.
class Counter : public IautoObject {
public:
    explicit Counter(int* releases) : m_releases(releases) {}
    const AutoInterface& GetInterface() const override
    {
        // The fields are the member's name, whether it is a property, its type, the argument types
        // and whether it may be put. Kind is the one property that accepts a put.
        static const AutoInterface itf{"Test.Automation.Counter",
                                       {{"Kind", true, AutoType::Text, {}, true},
                                        {"Fixed", true, AutoType::Text, {}, false},
                                        {"Child", true, AutoType::Object, {}, false},
                                        {"Add", false, AutoType::Int16, {AutoType::Int16, AutoType::Text}, false},
                                        {"Version", false, AutoType::UInt16, {}, false},
                                        {"Nothing", false, AutoType::Void, {}, false}}};
        return itf;
    }
    // An unlisted name gets the same empty result as Nothing. The UnknownMethod error expected for
    // Missing therefore has to come from the server and its look at the table, not from here.
    AutoResult Invoke(const std::string& method, const std::vector<AutoValue>& args) override
    {
        if (method == "Add") {
            // Reads the second argument without a count check: this relies on the server having
            // matched the arguments with the table first.
            const auto& text = args[1].text;
            if (text == "bad")
                return AutoResult::Fail(1001, "指定された翻訳種別は無効です");
            // The total carries over from call to call, and the text counts in bytes. A refused
            // "bad" returns earlier and leaves the total as it was.
            m_total = static_cast<int16_t>(m_total + args[0].number + static_cast<int>(text.size()));
            return AutoValue(m_total);
        }
        if (method == "Version")
            return AutoValue(uint16_t{102});
        return {};
    }
    AutoResult GetProperty(const std::string& name) override
    {
        if (name == "Child") {
            // Made on first use and then kept, so that each later read hands out the same object;
            // the test of stable paths rests on this.
            if (!m_child)
                m_child = std::make_shared<Child>();
            return AutoValue(std::shared_ptr<IautoObject>(m_child));
        }
        return AutoValue(name == "Kind" ? m_kind : std::string("fixed"));
    }
    AutoResult PutProperty(const std::string&, const AutoValue& value) override
    {
        const auto& text = value.text;
        // Refused before the assignment, so a bad value leaves the old one in place.
        if (text != "ej" && text != "je")
            return AutoResult::Fail(1001, "指定された翻訳種別は無効です");
        m_kind = text;
        return {};
    }
    void OnFinalRelease() override { ++*m_releases; }

private:
    int* m_releases;
    int16_t m_total = 0;
    std::string m_kind = "ej";
    std::shared_ptr<Child> m_child;
};

// Takes what lies between the first and the last quote of the printed reply: in "('/obj/1',)"
// these are at 1 and 8, which gives the six characters "/obj/1". A reply without a pair of quotes
// gives an empty path.
std::string pathOf(const BusReply& reply)
{
    const auto a = reply.value.find('\'');
    const auto b = reply.value.rfind('\'');
    return a == std::string::npos || b <= a ? "" : reply.value.substr(a + 1, b - a - 1);
}

// The bus form of "Test.App.4", the identifier registered in SetUp. D-Bus allows no element of
// such a name to begin with a digit, hence the underscore.
constexpr const char* kName = "Test.App._4";
constexpr const char* kItf = "Test.Automation.Counter";

class CautoServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(server.Connect(bus.Address(), &error)) << error;
        // Needs the connection made just before, since adding a class claims its name on the bus.
        // The factory makes a new Counter for each call, all reporting to the one count in the
        // fixture.
        ASSERT_TRUE(server.AddClass("Test.App.4", [this] { return std::make_shared<Counter>(&releases); }, &error))
            << error;
    }
    std::string create(BusClient& client)
    {
        const BusReply r = client.Call(kName, "/", CautoServer::kRootInterface, "CreateObject");
        // EXPECT and not ASSERT, because ASSERT needs a function returning void. After a failure
        // the caller gets an empty path.
        EXPECT_TRUE(r.ok()) << r.error << " " << r.message;
        return pathOf(r);
    }

    // Declared before the server so that it is destroyed after it.
    TestBus bus;
    CautoServer server;
    int releases = 0;
};

}  // namespace

TEST(CautoServerNames, ProgramIdentifiersBecomeBusNames)
{
    EXPECT_EQ(CautoServer::BusNameOf("Brennic.App.4"), "Brennic.App._4");
    EXPECT_EQ(CautoServer::BusNameOf("Brennic.DocEJ.4"), "Brennic.DocEJ._4");
    // The letter before the number is needed for the same reason as the underscore: an element of
    // a D-Bus error name may not begin with a digit.
    EXPECT_EQ(CautoServer::ErrorNameOf(1003), "Brennic.Automation.Error.E1003");
}

TEST_F(CautoServerTest, MembersAnswerWithValuesOrTheirErrors)
{
    BusClient client(bus.Address());
    const std::string obj = create(client);
    ASSERT_EQ(obj.rfind("/obj/", 0), 0u);

    // The order of the cases matters, as they share one object and its total: 2 plus 3 bytes gives
    // 5, then 5 plus 1 plus 6 bytes gives 12.
    struct Case {
        const char* method;
        GVariant* params;
        const char* value;
        const char* error;
    } cases[] = {
        {"Add", g_variant_new("(ns)", 2, "abc"), "(int16 5,)", ""},
        {"Add", g_variant_new("(ns)", 1, "日本"), "(int16 12,)", ""},  // six UTF-8 bytes
        {"Add", g_variant_new("(ns)", 1, "bad"), "", "Brennic.Automation.Error.E1001"},
        {"Add", g_variant_new("(is)", 1, "x"), "", "org.freedesktop.DBus.Error.InvalidArgs"},
        {"Version", nullptr, "(uint16 102,)", ""},
        {"Nothing", nullptr, "()", ""},
        {"Missing", nullptr, "", "org.freedesktop.DBus.Error.UnknownMethod"},
    };
    for (const auto& c : cases) {
        const BusReply r = client.Call(kName, obj, kItf, c.method, c.params);
        EXPECT_EQ(r.value, c.value) << c.method;
        EXPECT_EQ(r.error, c.error) << c.method << " " << r.message;
    }
    // The table compares only error names; this call checks that the object's own message,
    // Japanese text included, reaches the client unchanged.
    const BusReply bad = client.Call(kName, obj, kItf, "Add", g_variant_new("(ns)", 1, "bad"));
    EXPECT_EQ(bad.message, "指定された翻訳種別は無効です");
}

TEST_F(CautoServerTest, PropertiesReadWriteAndRefuseAPutOfAReadOnlyOne)
{
    BusClient client(bus.Address());
    const std::string obj = create(client);
    EXPECT_EQ(client.Get(kName, obj, kItf, "Kind").value, "(<'ej'>,)");
    EXPECT_TRUE(client.Set(kName, obj, kItf, "Kind", g_variant_new_string("je")).ok());
    EXPECT_EQ(client.Get(kName, obj, kItf, "Kind").value, "(<'je'>,)");

    // The type fits, so the put reaches the object, which refuses it with its own error number;
    // the read after it shows that the old value stayed.
    const BusReply wrong = client.Set(kName, obj, kItf, "Kind", g_variant_new_string("xx"));
    EXPECT_EQ(wrong.error, "Brennic.Automation.Error.E1001");
    EXPECT_EQ(client.Get(kName, obj, kItf, "Kind").value, "(<'je'>,)");

    // Counter would have refused "x" with E1001. The other error shows that the server turns the
    // put away by the table, before asking the object; the same holds for the int16 below.
    EXPECT_EQ(client.Set(kName, obj, kItf, "Fixed", g_variant_new_string("x")).error,
              "org.freedesktop.DBus.Error.PropertyReadOnly");
    EXPECT_EQ(client.Set(kName, obj, kItf, "Kind", g_variant_new_int16(1)).error,
              "org.freedesktop.DBus.Error.InvalidArgs");
}

TEST_F(CautoServerTest, AnObjectHandedOutTwiceKeepsItsPathAndIntrospects)
{
    BusClient client(bus.Address());
    const std::string obj = create(client);
    const std::string child = pathOf(client.Get(kName, obj, kItf, "Child"));
    EXPECT_EQ(pathOf(client.Get(kName, obj, kItf, "Child")), child);
    EXPECT_NE(child, obj);
    EXPECT_EQ(client.Get(kName, child, "Test.Automation.Child", "Name").value, "(<'child'>,)");

    const BusReply xml = client.Call(kName, obj, "org.freedesktop.DBus.Introspectable", "Introspect");
    EXPECT_NE(xml.value.find(R"(<method name="Add">)"), std::string::npos) << xml.value;
    EXPECT_NE(xml.value.find(R"(name="Fixed" access="read")"), std::string::npos);
    // Release is not in Counter's table, so the server adds it to the description. The pattern
    // leaves out the closing bracket because an element without arguments may close itself.
    EXPECT_NE(xml.value.find(R"(<method name="Release")"), std::string::npos);
}

TEST_F(CautoServerTest, ReleaseOrADisconnectIsTheFinalRelease)
{
    bool idle = false;
    // Called when no root object is left, which the test follows through the flag.
    server.SetOnLastRelease([&] { idle = true; });
    BusClient first(bus.Address());
    BusClient second(bus.Address());
    const std::string a = create(first);
    const std::string child = pathOf(first.Get(kName, a, kItf, "Child"));
    const std::string b = create(second);
    // The child has been handed out too but is not counted: only objects made by CreateObject are
    // roots.
    EXPECT_EQ(server.LiveRoots(), 2);

    EXPECT_TRUE(first.Call(kName, a, kItf, "Release").ok());
    EXPECT_EQ(releases, 1);
    // The second client's object is still alive, so releasing the first must not report the server
    // as idle.
    EXPECT_FALSE(idle);
    // Its objects went with it.
    EXPECT_FALSE(first.Get(kName, child, "Test.Automation.Child", "Name").ok());
    EXPECT_FALSE(first.Get(kName, a, kItf, "Kind").ok());

    second.Close();
    // Nobody waits for a reply to a disconnect, so the test has to run the loop until the server
    // has noticed it; Release above was answered, and could be checked at once.
    EXPECT_TRUE(SpinUntil([&] { return releases == 2; }));
    EXPECT_EQ(server.LiveRoots(), 0);
    EXPECT_TRUE(idle);
    (void)b;
}

TEST_F(CautoServerTest, ACallerOfAnotherUserIsRefused)
{
    const uint32_t me = static_cast<uint32_t>(getuid());
    uint32_t answer = me;
    // The callback reads the variable by reference, so changing it later changes the answer for
    // callers asked about from then on.
    server.SetUserOf([&](const std::string&) -> std::optional<uint32_t> { return answer; });
    BusClient friendly(bus.Address());
    const std::string obj = create(friendly);
    // Every caller the server has not met yet is now of another user.
    answer = me + 1;
    BusClient other(bus.Address());
    EXPECT_EQ(other.Call(kName, "/", CautoServer::kRootInterface, "CreateObject").error,
              "org.freedesktop.DBus.Error.AccessDenied");
    // Knowing the path of a living object does not help: the check covers calls to objects as well
    // as CreateObject.
    EXPECT_EQ(other.Call(kName, obj, kItf, "Version").error, "org.freedesktop.DBus.Error.AccessDenied");
    // Still served, because the server keeps the answer it got when it first met this client.
    EXPECT_TRUE(friendly.Call(kName, obj, kItf, "Version").ok());
    // A bus that cannot say who calls is no proof of the same user.
    server.SetUserOf([](const std::string&) -> std::optional<uint32_t> { return std::nullopt; });
    // A fresh connection is needed, since a client met earlier would be judged by the remembered
    // answer.
    BusClient unknown(bus.Address());
    EXPECT_EQ(unknown.Call(kName, "/", CautoServer::kRootInterface, "CreateObject").error,
              "org.freedesktop.DBus.Error.AccessDenied");
}

TEST_F(CautoServerTest, TheRealUserCheckServesTheSameUser)
{
    // No replacement callback is set here, so the server finds out the caller's user by its own
    // means.
    BusClient client(bus.Address());
    EXPECT_FALSE(create(client).empty());
}

TEST_F(CautoServerTest, ASecondServerCannotTakeTheName)
{
    CautoServer other;
    ASSERT_TRUE(other.Connect(bus.Address()));
    std::string error;
    // The fixture's server already owns the bus name. The factory may return null because the
    // claim fails before any object is wanted.
    EXPECT_FALSE(other.AddClass("Test.App.4", [] { return nullptr; }, &error));
    EXPECT_NE(error.find("another program"), std::string::npos);
}
