/*
 * Puts C++ objects on a D-Bus connection and turns bus calls into calls of their methods and
 * properties. Connect publishes the root at "/", AddClass claims a bus name for a factory, and
 * CreateObject on the root runs the factory and publishes its result under a new path. Later calls
 * pass a user check, find the object by path and have their arguments converted before the object
 * sees them; objects it returns are published under the same root. A root goes on Release, or once
 * its client and the process kept for it are gone, and takes along what it handed out.
 */
#include "automation/CautoServer.h"

#include <gio/gio.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <set>

namespace automation {

// The pointer leads into members, so it lasts as long as the interface is neither changed nor
// destroyed. With equal names the first member wins.
const AutoMember* AutoInterface::Find(const std::string& member) const
{
    for (const auto& m : members)
        if (m.name == member)
            return &m;
    return nullptr;
}

AutoResult AutoResult::Fail(int code, std::string message)
{
    AutoResult result;
    result.error = code;
    result.text = std::move(message);
    return result;
}

// The negative code makes returnResult answer with the general failure name instead of a numbered
// one.
AutoResult IautoObject::PutProperty(const std::string&, const AutoValue&)
{
    return AutoResult::Fail(-1, "not writable");
}

namespace {

// Clients tell errors apart by name, so a refusal, a bad argument and a missing member stay
// distinct on their side.
constexpr const char* kAccessDenied = "org.freedesktop.DBus.Error.AccessDenied";
constexpr const char* kReadOnly = "org.freedesktop.DBus.Error.PropertyReadOnly";
constexpr const char* kUnknownProperty = "org.freedesktop.DBus.Error.UnknownProperty";
constexpr const char* kUnknownMethod = "org.freedesktop.DBus.Error.UnknownMethod";
constexpr const char* kInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";
constexpr const char* kFailed = "org.freedesktop.DBus.Error.Failed";

// The codes must agree with what valueFrom accepts and variantOf builds, because GDBus checks
// calls and replies against the introspection made from them. Void has no code; IntrospectionOf
// leaves out the result argument instead.
const char* signatureOf(AutoType type)
{
    switch (type) {
    case AutoType::Int16: return "n";
    case AutoType::UInt16: return "q";
    case AutoType::Int32: return "i";
    case AutoType::Text: return "s";
    case AutoType::Object: return "o";
    case AutoType::Void: break;
    }
    return "";
}

// Names go into double-quoted attributes, where a raw quote, ampersand or opening angle bracket
// would make the introspection fail to parse.
std::string escapeXml(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// unique_ptr skips its deleter for null, so g_error_free is reached only with a real error.
struct GErrorFree {
    void operator()(GError* e) const { g_error_free(e); }
};
using ErrorPtr = std::unique_ptr<GError, GErrorFree>;

}  // namespace

// The state shared by the bus callbacks. An object stands in both objects and paths or in neither:
// paths is keyed by a raw pointer that the shared_ptr in objects keeps valid, so code that erases
// one entry must erase the other.
struct CautoServer::Impl {
    struct Published {
        std::shared_ptr<IautoObject> object;
        // The unique bus name of the client that created the root; objects handed out under that
        // root inherit it.
        std::string owner;
        std::string root;  // the path of the root it belongs to; its own path for a root
        // GDBus ids of the object's own interface and of its properties interface; 0 means not
        // registered.
        guint registration = 0;
        guint properties = 0;
    };

    CautoServer* server = nullptr;
    // Null until Connect reaches a bus. One reference is held and dropped in the destructor.
    GDBusConnection* connection = nullptr;
    guint rootRegistration = 0;
    guint ownerWatch = 0;
    std::map<std::string, Factory> classes;  // bus name -> factory
    // Bus name of the class added first, the one createObject falls back to.
    std::string firstClass;
    std::map<std::string, Published> objects;  // path -> object
    std::map<const IautoObject*, std::string> paths;
    std::map<std::string, GDBusNodeInfo*> infos;  // interface name -> parsed introspection
    // Refusals are kept too, so a sender is looked up once until releaseOwner forgets it.
    std::map<std::string, bool> allowed;           // sender -> same user
    // A shell script calls through one short-lived "gdbus call" process per call: its objects are
    // kept while the process that started the caller (the script) lives. sender -> that process.
    struct Keeper {
        long pid = 0;
        // A pid can be reused by a later process; together with the start time it identifies one
        // process.
        unsigned long long start = 0;
    };
    std::map<std::string, Keeper> keepers;
    std::map<std::string, guint> watches;  // departed sender -> poll of its keeper
    GDBusNodeInfo* rootInfo = nullptr;
    GDBusNodeInfo* propsInfo = nullptr;

    // Parsed on first use and shared by the objects published afterwards; the destructor drops it.
    GDBusInterfaceInfo* propertiesInfo()
    {
        if (!propsInfo)
            propsInfo = g_dbus_node_info_new_for_xml(
                "<node><interface name=\"org.freedesktop.DBus.Properties\">"
                "<method name=\"Get\"><arg type=\"s\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/>"
                "<arg type=\"v\" direction=\"out\"/></method>"
                "<method name=\"Set\"><arg type=\"s\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/>"
                "<arg type=\"v\" direction=\"in\"/></method>"
                "<method name=\"GetAll\"><arg type=\"s\" direction=\"in\"/><arg type=\"a{sv}\" direction=\"out\"/>"
                "</method></interface></node>",
                nullptr);
        return propsInfo->interfaces[0];
    }
    // A number is not handed out twice, so a stale path cannot reach an object published later.
    uint64_t next = 1;

    ~Impl()
    {
        // The polls go first, because each holds a raw pointer to this Impl and would otherwise
        // fire after it is gone.
        for (auto& [owner, source] : watches)
            g_source_remove(source);
        if (connection) {
            // Unregistering needs the connection, so it comes before the reference is dropped.
            // OnFinalRelease is not run on this way out.
            for (auto& [path, p] : objects)
                unregister(p);
            if (rootRegistration)
                g_dbus_connection_unregister_object(connection, rootRegistration);
            if (ownerWatch)
                g_dbus_connection_signal_unsubscribe(connection, ownerWatch);
            g_object_unref(connection);
        }
        for (auto& [name, info] : infos)
            g_dbus_node_info_unref(info);
        if (rootInfo)
            g_dbus_node_info_unref(rootInfo);
        if (propsInfo)
            g_dbus_node_info_unref(propsInfo);
    }

    void unregister(const Published& p)
    {
        g_dbus_connection_unregister_object(connection, p.registration);
        // publish stores 0 here when the second registration failed although the first one held.
        if (p.properties)
            g_dbus_connection_unregister_object(connection, p.properties);
    }

    // Answers from the cache, else finds the sender's user id and compares it with this process's
    // own. No id counts as another user. The sender is a unique name, which the bus does not give
    // to a second connection, so a cached answer stays right.
    bool callerAllowed(const std::string& sender)
    {
        auto it = allowed.find(sender);
        if (it != allowed.end())
            return it->second;
        std::optional<uint32_t> uid;
        // A function set on the server takes the place of the question to the bus.
        if (server->m_userOf) {
            uid = server->m_userOf(sender);
        } else {
            GVariant* reply = g_dbus_connection_call_sync(
                connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "GetConnectionUnixUser", g_variant_new("(s)", sender.c_str()), G_VARIANT_TYPE("(u)"),
                G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
            if (reply) {
                guint32 value = 0;
                g_variant_get(reply, "(u)", &value);
                uid = value;
                g_variant_unref(reply);
            }
        }
        const bool ok = uid && *uid == static_cast<uint32_t>(getuid());
        allowed[sender] = ok;
        // Done at the first call, because once a short-lived caller has ended its parent can no
        // longer be read from /proc.
        if (ok)
            recordKeeper(sender);
        return ok;
    }

    // The process a caller's objects live with: of the caller's process and its ancestors, the
    // highest one below this program, a session leader or init (for a script's "gdbus call" that is
    // the script, past the subshells of its command substitutions). None for a caller inside this
    // program: its objects go with its connection.
    void recordKeeper(const std::string& sender)
    {
        GVariant* reply = g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "GetConnectionUnixProcessID", g_variant_new("(s)", sender.c_str()), G_VARIANT_TYPE("(u)"),
            G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        if (!reply)
            return;
        guint32 caller = 0;
        g_variant_get(reply, "(u)", &caller);
        g_variant_unref(reply);
        const long self = static_cast<long>(getpid());
        long pid = static_cast<long>(caller);
        // Without an entry in keepers, ownerLeft releases the caller's objects as soon as its
        // connection goes.
        if (pid <= 1 || pid == self)
            return;
        Stat stat;
        if (!readStat(pid, stat))
            return;
        // Example: shell 400 leads session 400, script 500 starts subshell 510, which starts the
        // caller 511. The walk goes 511, 510, 500 and stops, since the next parent, 400, leads the
        // session; the keeper is 500. The limit bounds the walk, as processes can come and go
        // while they are read.
        for (int depth = 0; depth < 64; ++depth) {
            Stat parent;
            // The order matters: the parent's data is read after the pid tests, and the session
            // tests use what was read. A parent in another session ends the walk too, so a caller
            // that leads its own session is its own keeper.
            if (stat.parent <= 1 || stat.parent == self || !readStat(stat.parent, parent) ||
                parent.session != stat.session || parent.session == stat.parent)
                break;
            pid = stat.parent;
            stat = parent;
        }
        // pid and stat move up together, so the start time belongs to the pid stored beside it.
        keepers[sender] = Keeper{pid, stat.start};
    }

    struct Stat {
        long parent = 0;
        long session = 0;
        unsigned long long start = 0;
    };

    // A living process's parent, session and start time from /proc.
    static bool readStat(long pid, Stat& out)
    {
        FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
        if (!file)
            return false;
        // One byte is left unread so that the text stays zero-terminated for strrchr and sscanf.
        char buffer[1024] = {};
        const size_t n = std::fread(buffer, 1, sizeof buffer - 1, file);
        std::fclose(file);
        // The name in parentheses may hold spaces: the fields follow its last ")".
        const char* p = std::strrchr(buffer, ')');
        if (n == 0 || !p)
            return false;
        char state = 0;
        // state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime stime cutime
        // cstime priority nice threads itrealvalue starttime
        if (std::sscanf(p + 1, " %c %ld %*d %ld %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                        &state, &out.parent, &out.session, &out.start) != 4)
            return false;
        // A zombie has ended although its /proc entry stays until its parent collects it, so it
        // counts as gone.
        return state != 'Z';
    }

    static bool keeperAlive(const Keeper& keeper)
    {
        Stat stat;
        // The same pid with another start time is a new process, and the keeper counts as gone.
        return readStat(keeper.pid, stat) && stat.start == keeper.start;
    }

    // Runs when a connection has left the bus. Without a living keeper its objects go at once;
    // otherwise they stay and a timer looks again every 250 ms, so they go shortly after the
    // keeper ends.
    void ownerLeft(const std::string& owner)
    {
        auto it = keepers.find(owner);
        if (it == keepers.end() || !keeperAlive(it->second)) {
            keepers.erase(owner);
            releaseOwner(owner);
            return;
        }
        struct Poll {
            Impl* self;
            std::string owner;
        };
        // The timer owns this and deletes it through its destroy function, whether it ends by
        // itself or the destructor removes it.
        auto* poll = new Poll{this, owner};
        watches[owner] = g_timeout_add_full(
            G_PRIORITY_DEFAULT, 250,
            [](gpointer data) -> gboolean {
                auto* p = static_cast<Poll*>(data);
                auto k = p->self->keepers.find(p->owner);
                if (k != p->self->keepers.end() && keeperAlive(k->second))
                    return G_SOURCE_CONTINUE;
                p->self->keepers.erase(p->owner);
                // The id goes from watches before the source ends, so the destructor does not
                // remove a source that no longer exists. p is freed after this function returns,
                // so its owner string stays valid through releaseOwner.
                p->self->watches.erase(p->owner);
                p->self->releaseOwner(p->owner);
                return G_SOURCE_REMOVE;
            },
            poll, [](gpointer data) { delete static_cast<Poll*>(data); });
    }

    // Cached by interface name: objects with the same name share the introspection parsed for the
    // first of them, so one name must stand for one set of members. Gives null when the XML does
    // not parse.
    GDBusInterfaceInfo* infoOf(const AutoInterface& itf)
    {
        auto it = infos.find(itf.name);
        if (it == infos.end()) {
            const std::string xml = IntrospectionOf(itf);
            GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(xml.c_str(), nullptr);
            if (!node)
                return nullptr;
            it = infos.emplace(itf.name, node).first;
        }
        return it->second->interfaces[0];
    }

    // The path of object for owner under root; publishes it the first time.
    std::string publish(const std::shared_ptr<IautoObject>& object, const std::string& owner, const std::string& root)
    {
        if (!object)
            return "/";
        // An object handed out again keeps its first path, and with it the owner and root it was
        // first given.
        auto known = paths.find(object.get());
        if (known != paths.end())
            return known->second;
        GDBusInterfaceInfo* info = infoOf(object->GetInterface());
        if (!info)
            return "/";
        const std::string path = "/obj/" + std::to_string(next++);
        static const GDBusInterfaceVTable vtable = {&Impl::onObjectCall, nullptr, nullptr, {}};
        GError* raw = nullptr;
        // Each registration has its own pair and its own copy of the path, which the function
        // passed along frees when the registration ends.
        auto* key = new std::string(path);
        const guint id = g_dbus_connection_register_object(
            connection, path.c_str(), info, &vtable, new std::pair<Impl*, std::string*>(this, key),
            [](gpointer data) {
                auto* pair = static_cast<std::pair<Impl*, std::string*>*>(data);
                delete pair->second;
                delete pair;
            },
            &raw);
        if (!id) {
            if (raw)
                g_error_free(raw);
            return "/";
        }
        // The properties interface of our own: GDBus's answers a put of a read-only property with
        // InvalidArgs, where clients expect PropertyReadOnly.
        const guint props = g_dbus_connection_register_object(
            connection, path.c_str(), propertiesInfo(), &vtable, new std::pair<Impl*, std::string*>(this, new std::string(path)),
            [](gpointer data) {
                auto* pair = static_cast<std::pair<Impl*, std::string*>*>(data);
                delete pair->second;
                delete pair;
            },
            nullptr);
        // An empty root makes the object a root, with its own path as root. If /obj/1 returns a
        // new object, that becomes /obj/2 with root /obj/1, and what /obj/2 returns gets root
        // /obj/1 as well, so the tree is flat.
        objects[path] = Published{object, owner, root.empty() ? path : root, id, props};
        paths[object.get()] = path;
        return path;
    }

    // Withdraws the root at path with every object it handed out, then runs its final release.
    void finalRelease(const std::string& rootPath)
    {
        auto rootIt = objects.find(rootPath);
        // A root already withdrawn is left alone, so its final release does not run twice.
        if (rootIt == objects.end())
            return;
        std::shared_ptr<IautoObject> root = rootIt->second.object;
        // Holds the objects through OnFinalRelease, since the loop drops the references in the
        // map.
        std::vector<std::shared_ptr<IautoObject>> keep;
        for (auto it = objects.begin(); it != objects.end();) {
            if (it->second.root == rootPath) {
                unregister(it->second);
                paths.erase(it->second.object.get());
                keep.push_back(it->second.object);
                it = objects.erase(it);
            } else {
                ++it;
            }
        }
        root->OnFinalRelease();
        keep.clear();
        // Tested after the maps are updated, so the root just withdrawn no longer counts.
        if (server->LiveRoots() == 0 && server->m_onLastRelease)
            server->m_onLastRelease();
    }

    void releaseOwner(const std::string& owner)
    {
        // Collected first, because finalRelease erases from objects and would invalidate the
        // iterator of this loop. Handed-out objects need no entry here: they go with their root.
        std::vector<std::string> roots;
        for (auto& [path, p] : objects)
            if (p.owner == owner && p.root == path)
                roots.push_back(path);
        for (auto& r : roots)
            finalRelease(r);
        allowed.erase(owner);
    }

    // The type must match exactly, with no conversion between widths: a 32-bit value for an Int16
    // member is refused. GDBus has checked method arguments against the introspection, but the
    // variant of a property Set arrives with its content unchecked. Objects are not taken as
    // input.
    static bool valueFrom(GVariant* v, AutoType type, AutoValue& out)
    {
        switch (type) {
        case AutoType::Int16:
            if (!g_variant_is_of_type(v, G_VARIANT_TYPE_INT16))
                return false;
            out = AutoValue(static_cast<int16_t>(g_variant_get_int16(v)));
            return true;
        case AutoType::UInt16:
            if (!g_variant_is_of_type(v, G_VARIANT_TYPE_UINT16))
                return false;
            out = AutoValue(static_cast<uint16_t>(g_variant_get_uint16(v)));
            return true;
        case AutoType::Int32:
            if (!g_variant_is_of_type(v, G_VARIANT_TYPE_INT32))
                return false;
            out = AutoValue(static_cast<int32_t>(g_variant_get_int32(v)));
            return true;
        case AutoType::Text:
            if (!g_variant_is_of_type(v, G_VARIANT_TYPE_STRING))
                return false;
            out = AutoValue(std::string(g_variant_get_string(v, nullptr)));
            return true;
        case AutoType::Object:
        case AutoType::Void:
            break;
        }
        return false;
    }

    // The result as a bus value; null for Void. Objects are published for owner under root.
    GVariant* variantOf(const AutoValue& value, AutoType type, const std::string& owner, const std::string& root)
    {
        switch (type) {
        case AutoType::Int16:
            // number has 32 bits and the cast keeps the low 16, so 70000 leaves as 4464.
            return g_variant_new_int16(static_cast<gint16>(value.number));
        case AutoType::UInt16:
            return g_variant_new_uint16(static_cast<guint16>(value.number));
        case AutoType::Int32:
            return g_variant_new_int32(value.number);
        case AutoType::Text: {
            std::string text = value.text;
            // g_variant_new_string needs valid UTF-8. Text that is not, or that holds a zero byte,
            // goes out as an empty string.
            if (!g_utf8_validate(text.c_str(), static_cast<gssize>(text.size()), nullptr))
                text.clear();
            return g_variant_new_string(text.c_str());
        }
        case AutoType::Object: {
            return g_variant_new_object_path(publish(value.object, owner, root).c_str());
        }
        case AutoType::Void: break;
        }
        return nullptr;
    }

    // A positive code travels in the error name; a negative one, as the default PutProperty gives,
    // gets the general name and leaves just its text to tell the reason.
    static void returnResult(GDBusMethodInvocation* invocation, const AutoResult& result)
    {
        const std::string name = result.error > 0 ? ErrorNameOf(result.error) : kFailed;
        g_dbus_method_invocation_return_dbus_error(invocation, name.c_str(), result.text.c_str());
    }

    // Handles a call on a published object, be it a property access, Release or a method of its
    // interface. Answering gives up the invocation, so each way out answers once and returns
    // without touching it again.
    void objectCall(const std::string& path, const char* sender, const char* interfaceName, const char* method,
                    GVariant* parameters, GDBusMethodInvocation* invocation)
    {
        // The check comes before the lookup, so a caller of another user gets the same answer
        // whether or not the path exists.
        if (!sender || !callerAllowed(sender)) {
            g_dbus_method_invocation_return_dbus_error(invocation, kAccessDenied, "caller of another user");
            return;
        }
        auto it = objects.find(path);
        if (it == objects.end()) {
            g_dbus_method_invocation_return_dbus_error(invocation, kUnknownMethod, "object released");
            return;
        }
        // Hold the object: a member may end in its release.
        const Published entry = it->second;
        const AutoInterface& itf = entry.object->GetInterface();
        const std::string m = method;
        if (std::string(interfaceName) == "org.freedesktop.DBus.Properties") {
            propertyCall(entry, itf, m, parameters, invocation);
            return;
        }
        // Tested before Find, so a member of that name in the interface would not reach Invoke.
        if (m == "Release") {
            if (entry.root == path)
                finalRelease(path);
            else {
                // A handed-out object leaves alone: objects obtained through it belong to the root
                // and stay until the root goes. OnFinalRelease is not run for it.
                unregister(entry);
                paths.erase(entry.object.get());
                objects.erase(path);
            }
            g_dbus_method_invocation_return_value(invocation, nullptr);
            return;
        }
        const AutoMember* member = itf.Find(m);
        // A property called like a method counts as unknown; it is reached through the properties
        // interface.
        if (!member || member->property) {
            g_dbus_method_invocation_return_dbus_error(invocation, kUnknownMethod, m.c_str());
            return;
        }
        std::vector<AutoValue> args;
        for (size_t i = 0; i < member->params.size(); ++i) {
            // The child comes with a reference of its own, dropped right after the conversion so
            // that the early return below leaks nothing.
            GVariant* v = g_variant_get_child_value(parameters, i);
            AutoValue a;
            const bool ok = valueFrom(v, member->params[i], a);
            g_variant_unref(v);
            if (!ok) {
                g_dbus_method_invocation_return_dbus_error(invocation, kInvalidArgs, m.c_str());
                return;
            }
            args.push_back(std::move(a));
        }
        const AutoResult result = entry.object->Invoke(m, args);
        if (result.error != 0) {
            returnResult(invocation, result);
            return;
        }
        // Objects in the result take over this object's owner and root, so they end with the same
        // root. entry is a copy and holds even if Invoke changed the maps.
        GVariant* v = variantOf(result.value, member->type, entry.owner, entry.root);
        // The tuple takes over the floating reference of v. A Void member has no value, and null
        // stands for an empty reply.
        g_dbus_method_invocation_return_value(invocation, v ? g_variant_new_tuple(&v, 1) : nullptr);
    }

    void propertyCall(const Published& entry, const AutoInterface& itf, const std::string& method, GVariant* parameters,
                      GDBusMethodInvocation* invocation)
    {
        // GetAll carries one string and must leave before the formats below, which read two.
        if (method == "GetAll") {
            g_dbus_method_invocation_return_dbus_error(invocation, kFailed, "read each property on its own");
            return;
        }
        // The names read with "&s" point into parameters and are not freed. The variant of a Set
        // is a new reference, which each way out must drop.
        const gchar* itfName = nullptr;
        const gchar* name = nullptr;
        GVariant* value = nullptr;
        if (method == "Set")
            g_variant_get(parameters, "(&s&sv)", &itfName, &name, &value);
        else
            g_variant_get(parameters, "(&s&s)", &itfName, &name);
        const AutoMember* member = itf.Find(name ? name : "");
        if (!member || !member->property) {
            if (value)
                g_variant_unref(value);
            g_dbus_method_invocation_return_dbus_error(invocation, kUnknownProperty, name ? name : "");
            return;
        }
        if (method == "Get") {
            const AutoResult result = entry.object->GetProperty(member->name);
            if (result.error != 0)
                returnResult(invocation, result);
            else
                g_dbus_method_invocation_return_value(
                    invocation,
                    g_variant_new("(v)", variantOf(result.value, member->type, entry.owner, entry.root)));
            return;
        }
        // Only Set comes this far, so value is not null from here on.
        if (!member->writable) {
            g_variant_unref(value);
            g_dbus_method_invocation_return_dbus_error(invocation, kReadOnly, member->name.c_str());
            return;
        }
        AutoValue a;
        const bool ok = valueFrom(value, member->type, a);
        g_variant_unref(value);
        if (!ok) {
            g_dbus_method_invocation_return_dbus_error(invocation, kInvalidArgs, member->name.c_str());
            return;
        }
        const AutoResult result = entry.object->PutProperty(member->name, a);
        if (result.error != 0)
            returnResult(invocation, result);
        else
            g_dbus_method_invocation_return_value(invocation, nullptr);
    }

    // Runs the factory of the class the caller addressed and publishes the result as a root owned
    // by the sender.
    void createObject(const char* sender, GDBusMethodInvocation* invocation)
    {
        if (!sender || !callerAllowed(sender)) {
            g_dbus_method_invocation_return_dbus_error(invocation, kAccessDenied, "caller of another user");
            return;
        }
        const char* destination = g_dbus_message_get_destination(g_dbus_method_invocation_get_message(invocation));
        // The destination is the bus name the client used. A client that used the unique name, or
        // a name without a class, gets the class added first; with no class added both searches
        // fail and the answer is "no object".
        auto it = destination ? classes.find(destination) : classes.end();
        if (it == classes.end())
            it = classes.find(firstClass);
        std::shared_ptr<IautoObject> object = it != classes.end() ? it->second() : nullptr;
        if (!object) {
            g_dbus_method_invocation_return_dbus_error(invocation, kFailed, "no object");
            return;
        }
        const std::string path = publish(object, sender, "");
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", path.c_str()));
    }

    static void onObjectCall(GDBusConnection*, const gchar* sender, const gchar*, const gchar* interfaceName,
                             const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                             gpointer data)
    {
        auto* pair = static_cast<std::pair<Impl*, std::string*>*>(data);
        // Copied, because a Release during the call ends the registration that owns the string.
        const std::string path = *pair->second;
        pair->first->objectCall(path, sender, interfaceName, method, parameters, invocation);
    }

    static void onRootCall(GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar* method,
                           GVariant*, GDBusMethodInvocation* invocation, gpointer data)
    {
        auto* self = static_cast<Impl*>(data);
        if (std::string(method) == "CreateObject")
            self->createObject(sender, invocation);
        else
            g_dbus_method_invocation_return_dbus_error(invocation, kUnknownMethod, method);
    }

    static void onNameOwnerChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                   GVariant* parameters, gpointer data)
    {
        const gchar* name = nullptr;
        const gchar* oldOwner = nullptr;
        const gchar* newOwner = nullptr;
        g_variant_get(parameters, "(&s&s&s)", &name, &oldOwner, &newOwner);
        // Unique names begin with a colon, and an empty new owner means the connection is gone:
        // ":1.42" with old owner ":1.42" and new owner "" leads to ownerLeft, while a well-known
        // name that changes hands is ignored.
        if (name && name[0] == ':' && newOwner && !*newOwner)
            static_cast<Impl*>(data)->ownerLeft(name);
    }
};

// Through this pointer Impl reaches the server's callbacks and LiveRoots.
CautoServer::CautoServer() : m_impl(std::make_unique<Impl>()) { m_impl->server = this; }

// Defined here, where Impl is complete, because unique_ptr needs the full type to destroy it.
CautoServer::~CautoServer() = default;

// A part of a bus name may not begin with a digit, so "App.Document.1" becomes "App.Document._1".
// Characters outside the permitted set turn into "_", as in "My App.Doc" to "My_App.Doc", so two
// different progIds can end up with one name.
std::string CautoServer::BusNameOf(const std::string& progId)
{
    std::string out;
    bool start = true;
    for (char c : progId) {
        if (start && std::isdigit(static_cast<unsigned char>(c)))
            out += '_';
        const bool allowed = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
        out += allowed ? c : '_';
        start = c == '.';
    }
    return out;
}

// The number stands in decimal at the end, where a client can read it back from the name.
std::string CautoServer::ErrorNameOf(int code) { return kErrorPrefix + std::to_string(code); }

// A method that takes a Text and returns an Int32 gets an input a0 of type "s" and an output
// result of type "i". Release is added to each interface, matching objectCall, which handles it
// without asking the object.
std::string CautoServer::IntrospectionOf(const AutoInterface& itf)
{
    std::string xml = "<node><interface name=\"" + escapeXml(itf.name) + "\">";
    for (const auto& m : itf.members) {
        if (m.property) {
            xml += "<property name=\"" + escapeXml(m.name) + "\" type=\"" + signatureOf(m.type) + "\" access=\"" +
                   (m.writable ? "readwrite" : "read") + "\"/>";
            continue;
        }
        xml += "<method name=\"" + escapeXml(m.name) + "\">";
        for (size_t i = 0; i < m.params.size(); ++i)
            xml += "<arg name=\"a" + std::to_string(i) + "\" type=\"" + signatureOf(m.params[i]) +
                   "\" direction=\"in\"/>";
        if (m.type != AutoType::Void)
            xml += std::string("<arg name=\"result\" type=\"") + signatureOf(m.type) + "\" direction=\"out\"/>";
        xml += "</method>";
    }
    xml += "<method name=\"Release\"/></interface></node>";
    return xml;
}

// Must come before AddClass, on the thread whose main loop is to serve the calls, because GDBus
// delivers them in the main context of the registering thread. An empty address means the session
// bus.
bool CautoServer::Connect(const std::string& address, std::string* error)
{
    GError* raw = nullptr;
    GDBusConnection* connection = nullptr;
    if (address.empty()) {
        connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw);
    } else {
        // The flags make this side the client of the handshake and greet the bus for a unique
        // name, without which no bus name could be requested.
        connection = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &raw);
    }
    // Takes over the error, or null on success. raw is cleared before its next use, as GLib
    // expects an empty error on entry.
    ErrorPtr failure(raw);
    if (!connection) {
        if (error)
            *error = failure ? failure->message : "no bus";
        return false;
    }
    // The program decides when to end; the bus going away must not end it.
    g_dbus_connection_set_exit_on_close(connection, FALSE);
    m_impl->connection = connection;
    const std::string xml = std::string("<node><interface name=\"") + kRootInterface +
                            "\"><method name=\"CreateObject\"><arg name=\"object\" type=\"o\" "
                            "direction=\"out\"/></method></interface></node>";
    m_impl->rootInfo = g_dbus_node_info_new_for_xml(xml.c_str(), nullptr);
    static const GDBusInterfaceVTable vtable = {&Impl::onRootCall, nullptr, nullptr, {}};
    raw = nullptr;
    m_impl->rootRegistration = g_dbus_connection_register_object(connection, "/", m_impl->rootInfo->interfaces[0],
                                                                 &vtable, m_impl.get(), nullptr, &raw);
    failure.reset(raw);
    if (!m_impl->rootRegistration) {
        if (error)
            *error = failure ? failure->message : "cannot publish /";
        return false;
    }
    // No name filter is set, so the handler sees each owner change and picks out the departed
    // clients itself.
    m_impl->ownerWatch = g_dbus_connection_signal_subscribe(
        connection, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged", "/org/freedesktop/DBus",
        nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &Impl::onNameOwnerChanged, m_impl.get(), nullptr);
    return true;
}

bool CautoServer::IsConnected() const { return m_impl->connection != nullptr; }

bool CautoServer::AddClass(const std::string& progId, Factory factory, std::string* error)
{
    if (!m_impl->connection) {
        if (error)
            *error = "no bus";
        return false;
    }
    const std::string name = BusNameOf(progId);
    GError* raw = nullptr;
    // 4: do not queue behind another owner; that owner is another running program.
    GVariant* reply = g_dbus_connection_call_sync(m_impl->connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "RequestName",
                                                  g_variant_new("(su)", name.c_str(), 4u), G_VARIANT_TYPE("(u)"),
                                                  G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &raw);
    ErrorPtr failure(raw);
    if (!reply) {
        if (error)
            *error = failure ? failure->message : "RequestName failed";
        return false;
    }
    guint32 answer = 0;
    g_variant_get(reply, "(u)", &answer);
    g_variant_unref(reply);
    // 1 primary owner, 4 already the owner.
    if (answer != 1 && answer != 4) {
        if (error)
            *error = name + " is owned by another program";
        return false;
    }
    // Has to be tested before the insertion below, after which classes is no longer empty.
    if (m_impl->classes.empty())
        m_impl->firstClass = name;
    // Adding the same progId again is answered with 4 and replaces its factory.
    m_impl->classes[name] = std::move(factory);
    return true;
}

// Handed-out objects do not count: a root with two of them gives 1. finalRelease takes 0 as the
// sign to call m_onLastRelease.
int CautoServer::LiveRoots() const
{
    int count = 0;
    for (auto& [path, p] : m_impl->objects)
        if (p.root == path)
            ++count;
    return count;
}

}  // namespace automation
