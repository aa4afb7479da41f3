#pragma once

// A private D-Bus bus for a test (GTestDBus runs its own dbus-daemon) and a client on it whose calls
// turn GLib's default main loop until they are answered, so that a server in the same thread serves them.

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

class TestBus {
public:
    TestBus()
    {
        // The bus start clears DISPLAY (against X11 autolaunching), which window tests need still,
        // and XDG_RUNTIME_DIR, without which a program started by the test would fall back to the
        // user's shared temporary folder for its instance socket and meet the user's own program.
        const char* kept[] = {"DISPLAY", "XDG_RUNTIME_DIR"};
        std::vector<std::pair<const char*, std::string>> values;
        for (const char* name : kept)
            if (const char* value = g_getenv(name))
                values.emplace_back(name, value);
        m_bus = g_test_dbus_new(G_TEST_DBUS_NONE);
        g_test_dbus_up(m_bus);
        for (const auto& [name, value] : values)
            g_setenv(name, value.c_str(), TRUE);
    }
    ~TestBus()
    {
        g_test_dbus_down(m_bus);
        g_object_unref(m_bus);
    }
    TestBus(const TestBus&) = delete;
    TestBus& operator=(const TestBus&) = delete;
    std::string Address() const { return g_test_dbus_get_bus_address(m_bus); }

private:
    GTestDBus* m_bus = nullptr;
};

// The answer of one call: its text form ("(int16 1,)"), or the error's bus name and message.
struct BusReply {
    std::string value;
    std::string error;
    std::string message;
    bool ok() const { return error.empty(); }
};

class BusClient {
public:
    explicit BusClient(const std::string& address)
    {
        GError* error = nullptr;
        m_conn = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        if (!m_conn) {
            ADD_FAILURE() << (error ? error->message : "no connection");
            if (error)
                g_error_free(error);
        } else {
            g_dbus_connection_set_exit_on_close(m_conn, FALSE);
        }
    }
    ~BusClient() { Close(); }
    BusClient(const BusClient&) = delete;
    BusClient& operator=(const BusClient&) = delete;

    // Leaves the bus as a client that ends would.
    void Close()
    {
        if (m_conn) {
            g_dbus_connection_close_sync(m_conn, nullptr, nullptr);
            g_object_unref(m_conn);
            m_conn = nullptr;
        }
    }

    // params is consumed (floating); null for none.
    BusReply Call(const std::string& dest, const std::string& path, const std::string& itf, const std::string& method,
                  GVariant* params = nullptr, int timeoutMs = 20000)
    {
        struct State {
            bool done = false;
            GVariant* result = nullptr;
            GError* error = nullptr;
        } state;
        g_dbus_connection_call(
            m_conn, dest.c_str(), path.c_str(), itf.c_str(), method.c_str(), params, nullptr, G_DBUS_CALL_FLAGS_NONE,
            timeoutMs, nullptr,
            [](GObject* source, GAsyncResult* res, gpointer data) {
                auto* s = static_cast<State*>(data);
                s->result = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), res, &s->error);
                s->done = true;
            },
            &state);
        while (!state.done)
            g_main_context_iteration(nullptr, TRUE);
        BusReply reply;
        if (state.result) {
            gchar* text = g_variant_print(state.result, TRUE);
            reply.value = text;
            g_free(text);
            g_variant_unref(state.result);
        } else {
            gchar* remote = g_dbus_error_get_remote_error(state.error);
            reply.error = remote ? remote : "?";
            g_free(remote);
            g_dbus_error_strip_remote_error(state.error);
            reply.message = state.error->message;
            g_error_free(state.error);
        }
        return reply;
    }

    BusReply Get(const std::string& dest, const std::string& path, const std::string& itf, const std::string& name)
    {
        return Call(dest, path, "org.freedesktop.DBus.Properties", "Get",
                    g_variant_new("(ss)", itf.c_str(), name.c_str()));
    }
    BusReply Set(const std::string& dest, const std::string& path, const std::string& itf, const std::string& name,
                 GVariant* value)
    {
        return Call(dest, path, "org.freedesktop.DBus.Properties", "Set",
                    g_variant_new("(ssv)", itf.c_str(), name.c_str(), value));
    }

private:
    GDBusConnection* m_conn = nullptr;
};

// Turns the default main loop until done() holds or about five seconds passed.
template <class Done>
bool SpinUntil(Done done)
{
    for (int i = 0; i < 500 && !done(); ++i) {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        if (!done())
            g_usleep(10000);
    }
    return done();
}
