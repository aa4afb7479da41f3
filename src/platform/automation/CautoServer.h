#pragma once

#include "automation/CautoObject.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace automation {

// The program's automation server on a D-Bus bus (the session bus, or a given address). Each program
// identifier owns one bus name ("Brennic.App.4" is "Brennic.App._4"); its object "/" answers
// "Brennic.Automation.CreateObject() -> o" with a new root object of that identifier for the caller.
// Objects a root hands out (as property or method results) are published beside it for the same
// caller. Every object's interface gets a "Release()" method; a root's Release, or its caller leaving
// the bus, is the root's final release: its objects are withdrawn and OnFinalRelease runs. A shell
// script makes each call from a "gdbus call" process of its own, which leaves the bus at once: a
// caller started by another process than this program keeps its objects until that process (the
// script) has ended too.
// Only callers of the program's own user are served (no network address is ever listened on).
// Calls arrive on the thread that runs GLib's default main loop (wxGTK's GUI thread); the server
// is used from that thread only.
class CautoServer {
public:
    using Factory = std::function<std::shared_ptr<IautoObject>()>;
    // The Unix user of a bus caller; nothing when the bus cannot say.
    using UserOf = std::function<std::optional<uint32_t>(const std::string& sender)>;

    static constexpr const char* kRootInterface = "Brennic.Automation";
    static constexpr const char* kErrorPrefix = "Brennic.Automation.Error.E";

    CautoServer();
    ~CautoServer();
    CautoServer(const CautoServer&) = delete;
    CautoServer& operator=(const CautoServer&) = delete;

    // A program identifier as a bus name: an element that would begin with a digit gets "_" before it.
    static std::string BusNameOf(const std::string& progId);
    // The bus error name of an automation error number ("Brennic.Automation.Error.E1001").
    static std::string ErrorNameOf(int code);
    // The introspection text of an interface (its members plus Release).
    static std::string IntrospectionOf(const AutoInterface& itf);

    // Connects to the bus at address (the session bus when empty) and publishes "/". False with the
    // reason in error when there is no bus.
    bool Connect(const std::string& address, std::string* error = nullptr);
    bool IsConnected() const;
    // Owns the bus name of progId, whose CreateObject makes its objects with factory. False with the
    // reason when the name is taken or the bus refuses.
    bool AddClass(const std::string& progId, Factory factory, std::string* error = nullptr);

    // Tests: who a caller is, in place of asking the bus.
    void SetUserOf(UserOf userOf) { m_userOf = std::move(userOf); }
    // Runs when the last root object has had its final release.
    void SetOnLastRelease(std::function<void()> callback) { m_onLastRelease = std::move(callback); }
    // Root objects that clients hold now.
    int LiveRoots() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
    UserOf m_userOf;
    std::function<void()> m_onLastRelease;
};

}  // namespace automation
