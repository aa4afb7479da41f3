/*
 * Keeps one engine connection per window and hands the engine work to a single worker, so the
 * calls made here run one after another. Init has to come before Connect, and Release or Term ends
 * a connection. Request 9 normally queues a job and returns at once; the job leaves its answer in
 * a box shared with the access and then calls the poster, after which request 10 takes the answer.
 * When candidates are asked for, request 9 waits for them and request 10 picks one. The connection
 * map, the engine and the answer box have separate locks.
 */
#include "lumeport/CengineAccessManage.h"

#include <algorithm>
#include <array>
#include <dlfcn.h>
#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "api/EngineInterface.h"
#include "lumeport/CengineAccessJE.h"
#include "lumeport/CengineAccessParam.h"
#include "lumeport/CengineWorker.h"

namespace {

// Takes solution number of the count request 9 offered as the current job and writes its text
// into output (*size bytes). Looked up by name: an engine without it answers -9998.
using SetTranFn = int (*)(int candidate);
using GetTrnTxtFn = int (*)(int size, char* output);

// The worker's output buffer for one translation; the run's own buffers are smaller and the
// answer is cut to them when it is fetched.
constexpr int kEngineOutputBytes = 65536;

// The answer of a connection: filled by the worker, taken by request 10. `awaited` names the
// request whose answer is wanted (0: none); an answer of any other request is dropped.
struct DengineAnswer {
    std::mutex mutex;
    uint64_t awaited = 0;
    bool ready = false;
    bool released = false;
    int code = 0;
    std::string text;
    std::vector<uint8_t> info;
    // The number of phrases comes first, then three values per phrase, so two phrases take 1 + 3 *
    // 2 = 7 values. Empty when no phrases were sent or the engine placed none.
    std::vector<int16_t> phraseTrs;
};

// The lead byte ranges of Shift-JIS; such a byte forms one character with the byte after it.
bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The text cut to at most limit bytes, never between the two bytes of a character.
std::string cutText(const std::string& text, int limit)
{
    // Callers pass the buffer size less one for the terminator, so a size of 0 arrives here as -1
    // and gives an empty text.
    if (limit <= 0)
        return {};
    if (text.size() <= static_cast<size_t>(limit))
        return text;
    size_t end = 0;
    while (end < text.size()) {
        // Walks from the start because a trail byte can look like a lead byte. With the bytes 41
        // 82 A0 and a limit of 2, the first step reaches 1, the next would reach 3, and only 41 is
        // kept. A lead byte at the very end counts as one byte.
        const size_t step = isLeadByte(static_cast<unsigned char>(text[end])) && end + 1 < text.size() ? 2 : 1;
        if (end + step > static_cast<size_t>(limit))
            break;
        end += step;
    }
    return text.substr(0, end);
}

// The Japanese-to-English connection of one window: the settings requests of CengineAccessJE
// plus the translation run's requests, every engine call made on the worker.
class CengineAccessRunJE : public CengineAccessJE {
public:
    using Poster = CengineAccessManage::Poster;

    CengineAccessRunJE(std::shared_ptr<CengineWorker> worker, std::shared_ptr<Poster> poster, const void* window,
                       int engineCode)
        : m_worker(std::move(worker)), m_poster(std::move(poster)), m_window(window), m_nEngineCode(engineCode)
    {
    }

    int Request(int requestType, CengineAccessParam* param) override
    {
        if (m_answer->released)
            return answer(EengineResult::kBusy);
        // The failure code of the engine's start answers every request of this connection, so
        // nothing below runs without an engine.
        if (m_nEngineCode < 0)
            return answer(m_nEngineCode);
        switch (requestType) {
        case EengineRequest::kLock:
            // Not a waiting lock: a second request while it is held is answered as busy at once.
            if (m_bLocked)
                return answer(EengineResult::kBusy);
            m_bLocked = true;
            return answer(0);
        case EengineRequest::kUnLock:
            m_bLocked = false;
            return answer(0);
        case EengineRequest::kTranslate: return translate(param);
        case EengineRequest::kTranslateResult: return fetch(param);
        // The engine is not interrupted. Clearing the awaited number makes a job still queued or
        // running drop its answer, and an answer already stored can no longer be fetched.
        case EengineRequest::kBreakTranslate: {
            std::lock_guard lock(m_answer->mutex);
            m_answer->awaited = 0;
            m_answer->ready = false;
            return answer(0);
        }
        default:
            // Run hands back the job's result, so the caller waits here behind translations queued
            // earlier, and the captured references stay valid.
            return m_worker->Run([&] { return CengineAccessJE::Request(requestType, param); });
        }
    }

    // Called once the connection has left the map. A job that has not yet stored its answer then
    // drops it and does not call the poster for the window.
    void MarkReleased()
    {
        std::lock_guard lock(m_answer->mutex);
        m_answer->released = true;
        m_answer->awaited = 0;
    }

private:
    // Request 9 asking for other interpretations: the candidates, at once, on the worker.
    int translateSolutions(CengineAccessParam* param)
    {
        std::vector<short> spans;
        const std::vector<int16_t>& phrases = param->GetTranslatePhraseOrg();
        // A leading count of 0 means no phrases; spans stays empty and the engine gets a null
        // pointer instead of an empty list.
        if (!phrases.empty() && phrases[0] > 0)
            spans.assign(phrases.begin(), phrases.end());
        std::string output;
        const int code = m_worker->Run([&] {
            std::lock_guard engine(EngineMutex());
            reapplyIfOtherConfigured();
            int size = kEngineOutputBytes;
            output.assign(static_cast<size_t>(size), '\0');
            int n = eg_translate(param->GetTranslateMaxSol(), param->GetTranslatePattern(),
                                 param->GetTranslateOriginalText().c_str(), &size, output.data(),
                                 spans.empty() ? nullptr : spans.data());
            // The engine reports a short buffer with -1002 and the needed size in size. One second
            // try is made with that size, up to 16777216 bytes; a larger demand, or a second
            // failure, goes back as the error.
            if (n == -1002 && size > kEngineOutputBytes && size <= (1 << 24)) {
                output.assign(static_cast<size_t>(size), '\0');
                n = eg_translate(param->GetTranslateMaxSol(), param->GetTranslatePattern(),
                                 param->GetTranslateOriginalText().c_str(), &size, output.data(),
                                 spans.empty() ? nullptr : spans.data());
            }
            // On success size holds the length of the output, which trims the zero filling; on
            // failure the text is emptied.
            output.resize(n >= 0 ? static_cast<size_t>(std::max(size, 0)) : 0);
            return n;
        });
        if (code < 0) {
            // Removes candidates of an earlier request so that a failed one leaves none to choose
            // from.
            param->SetTranslateSolutions({}, 0);
            return answer(code);
        }
        // A code that is not negative is the number of candidates. The buffer size set next tells
        // the caller how much room the whole list needs.
        param->SetTranslateSolutions(output, code);
        param->SetTranslateBufferSize(static_cast<int>(output.size()));
        return answer(0);
    }

    // Request 10 after such a request 9: one candidate becomes the job's translation.
    int takeSolution(CengineAccessParam* param)
    {
        auto setTran = reinterpret_cast<SetTranFn>(::dlsym(RTLD_DEFAULT, "eg_settran"));
        auto getText = reinterpret_cast<GetTrnTxtFn>(::dlsym(RTLD_DEFAULT, "eg_gettrntxt"));
        // Both functions are needed, so the engine's current job is not changed when the text
        // could not be read back.
        if (!setTran || !getText)
            return answer(EengineResult::kNotOffered);
        std::string output(kEngineOutputBytes, '\0');
        // The caller counts the candidates from 1, the engine from 0.
        const int code = m_worker->Run([&] {
            std::lock_guard engine(EngineMutex());
            // Solution 3 of the caller is candidate 2 of the engine. Choosing and reading happen
            // under one hold of the engine lock, so no other access can change the job in between.
            const int chosen = setTran(param->GetTranslateSolNo() - 1);
            return chosen < 0 ? chosen : getText(kEngineOutputBytes, output.data());
        });
        if (code >= 0)
            param->SetTranslateResult(cutText(output.c_str(), param->GetTranslateBufferSize() - 1), {}, {});
        return answer(code);
    }

    int translate(CengineAccessParam* param)
    {
        if (!param)
            return answer(EengineResult::kUnknownRequest);
        // The candidate path answers directly and leaves the answer box as it is.
        if (param->GetTranslateMaxSol() > 0)
            return translateSolutions(param);
        // Numbers start at 1 because 0 in awaited means that no answer is wanted.
        const uint64_t request = ++m_nRequests;
        {
            std::lock_guard lock(m_answer->mutex);
            // Set before the job is posted, as the worker may finish before this method returns.
            // Clearing ready keeps request 10 from taking the answer of the previous text.
            m_answer->awaited = request;
            m_answer->ready = false;
        }
        std::vector<short> spans;
        const std::vector<int16_t>& phrases = param->GetTranslatePhraseOrg();
        if (!phrases.empty() && phrases[0] > 0)
            spans.assign(phrases.begin(), phrases.end());
        // The job copies the text and settings because param belongs to the caller and may be gone
        // when the job runs. It also uses this, which stays valid because Release and Term destroy
        // a connection only behind the jobs already queued.
        m_worker->Post([this, request, answerBox = m_answer, poster = m_poster, window = m_window,
                        id = param->GetTranslateCmdID(), mode = param->GetTranslatePattern(),
                        text = param->GetTranslateOriginalText(), spans = std::move(spans)]() mutable {
            // Jobs run one at a time on the worker: its buffer serves every translation.
            thread_local std::string output(kEngineOutputBytes, '\0');
            int code = 0;
            std::vector<uint8_t> info;
            std::vector<int16_t> phraseTrs;
            {
                // Held from restoring the settings to reading the engine data, so that both the
                // translation and its data belong to this access's job.
                std::lock_guard engine(EngineMutex());
                reapplyIfOtherConfigured();
                // Where each phrase of the text lies in the English, in the order of the phrases
                // sent; a phrase the English has no words for ends before it starts.
                std::vector<short> placed(spans.empty() ? 0 : 1 + 3 * CengineAccessParam::kMaxPhrases, 0);
                code = eg_translate_one(mode, text.c_str(), nullptr, kEngineOutputBytes, output.data(),
                                        spans.empty() ? nullptr : spans.data(), placed.empty() ? nullptr : placed.data());
                if (code >= 0) {
                    takeEngineData(info);
                    // Copies no more phrases than were sent: if the engine reports 5 for 2 sent, 1
                    // + 3 * 2 = 7 values are taken.
                    if (!placed.empty() && placed[0] > 0)
                        phraseTrs.assign(placed.begin(), placed.begin() + 1 + 3 * std::min<int>(placed[0], spans[0]));
                }
            }
            {
                std::lock_guard lock(answerBox->mutex);
                // If request 2 was made while job 1 was running, awaited is 2 and job 1 ends here,
                // without storing anything or calling the poster.
                if (answerBox->released || answerBox->awaited != request)
                    return;
                answerBox->code = code;
                // The buffer is reused and may hold the end of a longer earlier text, so the copy
                // stops at the terminator; after a failure nothing is copied.
                answerBox->text = code >= 0 ? std::string(output.c_str()) : std::string();
                answerBox->info = std::move(info);
                answerBox->phraseTrs = std::move(phraseTrs);
                answerBox->ready = true;
            }
            // Called with neither the answer lock nor the engine lock held, so the poster may
            // fetch the answer directly.
            if (poster && *poster)
                (*poster)(window, id);
        });
        return answer(0);
    }

    // The engine data of the job just translated (its information block); empty when the engine
    // gives none.
    static void takeEngineData(std::vector<uint8_t>& info)
    {
        std::vector<char> block(CengineAccessParam::kMaxInfoBytes);
        const int length = eg_getinfo(block.data(), static_cast<int>(block.size()), nullptr, nullptr);
        if (length <= 0)
            return;
        info.assign(block.begin(), block.begin() + length);
    }

    int fetch(CengineAccessParam* param)
    {
        // A solution number above 0 refers to the candidates of the engine's current job, not to
        // the answer box.
        if (param && param->GetTranslateSolNo() > 0)
            return takeSolution(param);
        std::lock_guard lock(m_answer->mutex);
        if (!m_answer->ready) {
            // Too late or never asked: an answer that still comes is not wanted any more.
            m_answer->awaited = 0;
            return answer(EengineResult::kNoAnswer);
        }
        // An answer can be taken once; a second fetch finds none. With a null param it is used up
        // as well and only its code is reported.
        m_answer->ready = false;
        m_answer->awaited = 0;
        if (param) {
            std::vector<uint8_t> info;
            // A block above the limit is left out whole, since a cut one would be incomplete; the
            // phrase list below is treated the same way.
            if (m_answer->info.size() <= CengineAccessParam::kMaxInfoBytes)
                info = std::move(m_answer->info);
            std::vector<int16_t> phrases;
            if (!m_answer->phraseTrs.empty() && m_answer->phraseTrs[0] <= CengineAccessParam::kMaxPhrases)
                phrases = std::move(m_answer->phraseTrs);
            param->SetTranslateResult(cutText(m_answer->text, param->GetTranslateBufferSize() - 1), std::move(info),
                                      std::move(phrases));
        }
        return answer(m_answer->code);
    }

    std::shared_ptr<CengineWorker> m_worker;
    std::shared_ptr<Poster> m_poster;
    // Serves only as the value handed to the poster; it is not dereferenced here.
    const void* m_window;
    int m_nEngineCode;
    bool m_bLocked = false;
    uint64_t m_nRequests = 0;
    // Shared with the queued jobs, which store into it from the worker.
    std::shared_ptr<DengineAnswer> m_answer = std::make_shared<DengineAnswer>();
};

}  // namespace

// The state of one window. Disconnecting only sets a flag here, so the access and its settings
// survive until Release or Term.
struct CengineAccessManage::Connection {
    int direction = 0;
    int timeOut = 0;
    bool active = false;
    bool action = false;
    bool disconnected = false;
    std::unique_ptr<CengineAccessBase> access;
};

// Starts with an empty poster, so connections made before SetPoster hold a valid pointer; their
// answers are stored without a notice.
CengineAccessManage::CengineAccessManage() : m_poster(std::make_shared<Poster>()) {}

CengineAccessManage::~CengineAccessManage() { Term(); }

// Returns 0 only for unusable arguments, which leave a running engine untouched. A failed start
// still returns 1; its code is kept for IsError and for the connections.
int CengineAccessManage::Init(const char* folder, int count, const DengineSet* set)
{
    if (!folder || count < 0 || (count > 0 && !set))
        return 0;
    // A repeated Init ends the old engine and all connections, so access pointers handed out
    // earlier become invalid.
    Term();
    m_worker = std::make_shared<CengineWorker>();
    bool hasJE = false;
    std::string path = folder;
    for (int i = 0; i < count; ++i) {
        if (set[i].direction != 1)
            continue;
        hasJE = true;
        // The record names the engine program as "<data>/bin/<program>" under the folder: the
        // engine's data ("sys" and the rest) lies in <data>.
        const std::filesystem::path program = set[i].path ? set[i].path : "";
        // With the folder "/app", "je/bin/prog" gives the data folder "je" and the path "/app/je".
        // "bin/prog" leaves no data part and an absolute program path is not used, so both keep
        // the path found so far.
        const std::filesystem::path data = program.parent_path().parent_path();
        if (!data.empty() && program.is_relative())
            path = (std::filesystem::path(folder) / data).string();
    }
    m_nResultCode = hasJE ? m_worker->Run([&] {
        std::lock_guard engine(CengineAccessJE::EngineMutex());
        return eg_init(path.c_str());
    })
                          : EengineResult::kNotOffered;
    m_bInit = true;
    return 1;
}

void CengineAccessManage::Term()
{
    if (!m_worker)
        return;
    std::map<const void*, std::unique_ptr<Connection>> connections;
    {
        // The map is emptied under the lock but destroyed outside it: a job still running may call
        // into this class through the poster and would otherwise wait for this lock while Term
        // waits for the job.
        std::lock_guard lock(m_mutex);
        connections.swap(m_connections);
    }
    // The connections go on the worker, after every job that may still use them.
    m_worker->Run([&connections] { connections.clear(); });
    m_worker->Run([] {
        std::lock_guard engine(CengineAccessJE::EngineMutex());
        eg_end();
    });
    // Released last, because the connections hold the worker too and must not drop its last
    // reference while being destroyed on it.
    m_worker.reset();
    m_bInit = false;
}

void CengineAccessManage::SetPoster(Poster poster)
{
    // Connections made before keep the poster they were given; each gets the current one.
    m_poster = std::make_shared<Poster>(std::move(poster));
}

// The access stays owned by this class; the pointer is valid until Release, Term or another Init.
CengineAccessBase* CengineAccessManage::Connect(int direction, const void* window, int timeOut)
{
    if (!m_bInit || (direction != 0 && direction != 1))
        return nullptr;
    std::lock_guard lock(m_mutex);
    auto& slot = m_connections[window];
    // Connecting again revives a disconnected window with its old access and settings, but it
    // stays inactive until SetActivate.
    if (slot && slot->direction == direction) {
        slot->disconnected = false;
        slot->timeOut = timeOut;
        return slot->access.get();
    }
    // A window has one direction at a time, and even a disconnected connection of the other
    // direction has to be released first.
    if (slot)
        return nullptr;
    slot = std::make_unique<Connection>();
    slot->direction = direction;
    slot->timeOut = timeOut;
    if (direction == 0)
        slot->access = std::make_unique<CengineAccessEJ>();
    else
        slot->access = std::make_unique<CengineAccessRunJE>(m_worker, m_poster, window, m_nResultCode);
    return slot->access.get();
}

void CengineAccessManage::DisConnect(const void* window)
{
    std::lock_guard lock(m_mutex);
    if (auto it = m_connections.find(window); it != m_connections.end()) {
        it->second->disconnected = true;
        it->second->active = false;
        it->second->action = false;
    }
}

void CengineAccessManage::Release(const void* window)
{
    std::unique_ptr<Connection> gone;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_connections.find(window);
        if (it == m_connections.end())
            return;
        gone = std::move(it->second);
        m_connections.erase(it);
    }
    // The English-to-Japanese access has no pending answers, so the cast gives null and nothing is
    // marked.
    if (auto* je = dynamic_cast<CengineAccessRunJE*>(gone->access.get()))
        je->MarkReleased();
    // The empty job only carries the connection, keeping it alive until the jobs queued before it,
    // which may point to its access, are done. The shared_ptr makes the job copyable.
    if (m_worker)
        m_worker->Post([connection = std::shared_ptr<Connection>(std::move(gone))] {});
}

// The caller holds m_mutex. A window connected in the other direction counts as not found.
CengineAccessManage::Connection* CengineAccessManage::find(int direction, const void* window) const
{
    auto it = m_connections.find(window);
    if (it == m_connections.end() || it->second->direction != direction)
        return nullptr;
    return it->second.get();
}

void CengineAccessManage::SetActivate(int direction, const void* window, int on)
{
    std::lock_guard lock(m_mutex);
    // At most one window per direction is active: with A active, activating B turns A off first.
    // The others are turned off even when the window itself has no connection.
    if (on)
        for (auto& [key, connection] : m_connections)
            if (connection->direction == direction)
                connection->active = false;
    if (Connection* c = find(direction, window))
        c->active = on != 0;
}

int CengineAccessManage::IsActivate(int direction, const void* window) const
{
    std::lock_guard lock(m_mutex);
    const Connection* c = find(direction, window);
    // SetActivate can mark a disconnected window as active; it is still reported as inactive until
    // Connect clears the flag.
    return c && c->active && !c->disconnected ? 1 : 0;
}

void CengineAccessManage::SetAction(int direction, const void* window, int on)
{
    std::lock_guard lock(m_mutex);
    // Unlike activation, this leaves other windows alone, so several can have it set at once.
    if (Connection* c = find(direction, window))
        c->action = on != 0;
}

int CengineAccessManage::IsAction(int direction, const void* window) const
{
    std::lock_guard lock(m_mutex);
    const Connection* c = find(direction, window);
    return c && c->action ? 1 : 0;
}

int CengineAccessManage::IsError(int direction, const void* window) const
{
    (void)window;
    // The other direction has no engine and is reported as an error even after a successful Init.
    if (!m_bInit || direction != 1)
        return 1;
    return m_nResultCode < 0 ? 1 : 0;
}

std::string CengineAccessManage::GetEngineVersion(int engineType, const void* window) const
{
    (void)window;
    // An empty string stands for no version: before Init, for another engine type, after a failed
    // start or when the engine refuses the call.
    if (!m_worker || engineType != 1 || m_nResultCode < 0)
        return {};
    return m_worker->Run([] {
        std::array<char, 64> buffer{};
        std::lock_guard engine(CengineAccessJE::EngineMutex());
        return eg_version(buffer.data()) == 0 ? std::string(buffer.data()) : std::string();
    });
}

void CengineAccessManage::Flush()
{
    // The empty job runs behind those already queued, so their answers are stored or dropped and
    // their poster calls made when this returns.
    if (m_worker)
        m_worker->Run([] {});
}
