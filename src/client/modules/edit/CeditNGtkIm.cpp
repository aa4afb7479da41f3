/*
 * Ties a wx window to the input-method context GTK keeps for it, so that the caret position can be
 * reported and the start and end of a composition can reach a plain callback. The public functions
 * share one pattern: fetch the context, resolve the GTK or GObject function once into a local
 * static, and do nothing when either is null. ConnectPreedit hands out the id that Disconnect
 * later takes. Outside a GTK build they compile to stubs.
 */
#include "modules/edit/CeditNGtkIm.h"

#include <dlfcn.h>

namespace editim
{
namespace
{

#ifdef __WXGTK__
struct DgdkRectangle
{
    int x, y, width, height;
};

// Searches the libraries already loaded in the process, null when none exports the name. Callers
// keep the result in a static, so a failed lookup is not retried either.
template <class F>
F Symbol(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

void* ContextOf(wxWindow& window)
{
    return static_cast<void*>(window.m_imContext);
}

// GObject's closure signature: the instance, then the user data.
struct Dthunk
{
    void (*handler)(void*);
    void* data;
};

void Trampoline(void* /*instance*/, void* thunk)
{
    auto* t = static_cast<Dthunk*>(thunk);
    t->handler(t->data);
}

void FreeThunk(void* thunk, void* /*closure*/)
{
    delete static_cast<Dthunk*>(thunk);
}
#endif

}  // namespace

bool SetCursorLocation(wxWindow& window, int x, int y, int width, int height)
{
#ifdef __WXGTK__
    void* context = ContextOf(window);
    using Fn = void (*)(void*, const DgdkRectangle*);
    static const Fn set = Symbol<Fn>("gtk_im_context_set_cursor_location");
    if (!context || !set) return false;
    const DgdkRectangle area{x, y, width, height};
    set(context, &area);
    return true;
#else
    (void)window, (void)x, (void)y, (void)width, (void)height;
    return false;
#endif
}

unsigned long ConnectPreedit(wxWindow& window, bool start, void (*handler)(void*), void* data)
{
#ifdef __WXGTK__
    void* context = ContextOf(window);
    using Fn = unsigned long (*)(void*, const char*, void (*)(), void*, void (*)(void*, void*), int);
    static const Fn connect = Symbol<Fn>("g_signal_connect_data");
    if (!context || !connect || !handler) return 0;
    // The connection owns the thunk: GObject calls FreeThunk once the handler is disconnected or
    // the context destroyed. `data` is not owned and must outlive the connection.
    auto* thunk = new Dthunk{handler, data};
    const unsigned long id = connect(context, start ? "preedit-start" : "preedit-end",
                                     reinterpret_cast<void (*)()>(&Trampoline), thunk, &FreeThunk, 0);
    // Without a connection no closure will ever free it.
    if (id == 0) delete thunk;
    return id;
#else
    (void)window, (void)start, (void)handler, (void)data;
    return 0;
#endif
}

void Disconnect(wxWindow& window, unsigned long id)
{
#ifdef __WXGTK__
    void* context = ContextOf(window);
    using Fn = void (*)(void*, unsigned long);
    static const Fn disconnect = Symbol<Fn>("g_signal_handler_disconnect");
    if (context && disconnect && id != 0) disconnect(context, id);
#else
    (void)window, (void)id;
#endif
}

bool EmitPreedit(wxWindow& window, bool start)
{
#ifdef __WXGTK__
    void* context = ContextOf(window);
    using Fn = void (*)(void*, const char*, ...);
    static const Fn emit = Symbol<Fn>("g_signal_emit_by_name");
    if (!context || !emit) return false;
    emit(context, start ? "preedit-start" : "preedit-end");
    return true;
#else
    (void)window, (void)start;
    return false;
#endif
}

}  // namespace editim
