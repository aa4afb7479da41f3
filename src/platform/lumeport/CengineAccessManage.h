#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "lumeport/CengineAccessBase.h"
#include "lumeport/DengineSet.h"

class CengineWorker;

// The program's engine access: starts the engine, gives each document window its connection and
// carries the translation run's requests to the engine on one worker thread.
//
// A connection belongs to one window from its first Connect to Release. DisConnect only marks it
// (a pointer the window kept stays valid); Connect after it hands the same connection back.
// Release drops the connection: an answer still on its way is not delivered, and the object goes
// once the worker has finished every job queued before.
//
// Request 9 (translate) queues the sentence and returns; when the answer is ready it is kept with
// the connection and the request's command id is posted to the window through the poster. Request
// 10 hands the kept answer back once; request 13 drops an answer that has not been fetched.
//
// English into Japanese: liborlinde has none, so every request of an EJ connection fails with
// EengineResult::kNoEJEngine, whose message names the missing engine.
//
// Used from the GUI thread; the poster is called from the worker thread.
class CengineAccessManage {
public:
    // Hands a command id to a window; must be safe to call from any thread.
    using Poster = std::function<void(const void* window, unsigned id)>;

    CengineAccessManage();
    ~CengineAccessManage();
    CengineAccessManage(const CengineAccessManage&) = delete;
    CengineAccessManage& operator=(const CengineAccessManage&) = delete;

    // Starts the engine of the engine set's JE record. Its data folder (whose "sys" holds the
    // system data) is the folder the record's program path "<data>/bin/<program>" names under
    // folder, or folder itself when the record names none. Non-zero when the set could be taken: a null folder or a negative count answers 0. An
    // engine that does not start is not fatal: the program opens, GetResultCode and IsError tell the
    // engine's code, and every JE request answers it. Init again after Term starts anew.
    int Init(const char* folder, int count, const DengineSet* set);
    // Ends the engine; the connections go with it. Also done by the destructor.
    void Term();
    int GetResultCode() const { return m_nResultCode; }

    void SetPoster(Poster poster);

    // The window's connection for direction 0 (EJ) or 1 (JE); timeOut is the engine time-out in ms
    // (kept for the window, the run times its own requests). Null before Init or for another
    // direction.
    CengineAccessBase* Connect(int direction, const void* window, int timeOut);
    void DisConnect(const void* window);
    void Release(const void* window);

    void SetActivate(int direction, const void* window, int on);
    int IsActivate(int direction, const void* window) const;
    void SetAction(int direction, const void* window, int on);
    int IsAction(int direction, const void* window) const;
    // Non-zero when the window's engine cannot serve: no engine of that direction, or the engine did
    // not start.
    int IsError(int direction, const void* window) const;
    // "E" and the build's date code (with the dictionaries' stamp) for engine type 1; empty for
    // any other type or without an engine.
    std::string GetEngineVersion(int engineType, const void* window) const;

    // Waits until the worker has run every job queued so far (for tests and shutdown).
    void Flush();
    // The engine thread: the dictionary stand-ins run their engine calls on it.
    std::shared_ptr<CengineWorker> GetWorker() const { return m_worker; }

    struct Connection;

private:
    Connection* find(int direction, const void* window) const;

    mutable std::mutex m_mutex;
    std::shared_ptr<CengineWorker> m_worker;
    std::shared_ptr<Poster> m_poster;
    std::map<const void*, std::unique_ptr<Connection>> m_connections;
    bool m_bInit = false;
    int m_nResultCode = 0;
};
