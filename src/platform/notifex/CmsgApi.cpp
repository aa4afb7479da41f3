#include "notifex/CmsgApi.h"

#include <mutex>

#include "notifex/CmsgStderrDisplay.h"
#include "notifex/CmsgTable.h"

namespace {

std::mutex& displayMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<CmsgDisplay>& installedDisplay()
{
    static std::shared_ptr<CmsgDisplay> display = std::make_shared<CmsgStderrDisplay>();
    return display;
}

}  // namespace

CmsgApi& CmsgApi::Shared()
{
    static CmsgApi shared;
    return shared;
}

std::shared_ptr<CmsgDisplay> CmsgApi::SetDisplay(std::shared_ptr<CmsgDisplay> display)
{
    if (!display)
        display = std::make_shared<CmsgStderrDisplay>();
    std::lock_guard lock(displayMutex());
    std::swap(installedDisplay(), display);
    return display;
}

std::shared_ptr<CmsgDisplay> CmsgApi::GetDisplay()
{
    std::lock_guard lock(displayMutex());
    return installedDisplay();
}

std::string CmsgApi::LoadString(unsigned id)
{
    const CmsgEntry* entry = CmsgFind(id);
    return entry ? entry->text : std::string();
}

std::string CmsgApi::textOf(unsigned id)
{
    if (id == 0)
        return {};
    const CmsgEntry* entry = CmsgFind(id);
    // An id missing from the table still tells the user something, and never formats arguments
    // with a text it does not know.
    return entry ? entry->text : "メッセージ " + std::to_string(id) + " (%s)";
}

bool CmsgApi::IsServerError(int resultCode)
{
    int level = 0;
    GetId(resultCode, level);
    return level == 3;
}

unsigned CmsgApi::GetId(int resultCode, int& level)
{
    switch (resultCode) {
    case -3000:  // stopped by the user
    case -3001:
        level = 1;
        return 0;
    case -1000:  // out of memory
    case -1003:  // the pipeline broke
    case -1004:  // no engine
    case -9998:  // the engine refused to start or to serve
        level = 3;
        return kEngineErrorId;
    case -10100:  // the engine access has no English-to-Japanese engine
        level = 3;
        return kNoEJEngineId;
    case -10102:  // no answer to fetch: this sentence timed out or was dropped
        level = 2;
        return kEngineErrorId;
    default:
        break;
    }
    if (resultCode >= 0) {
        level = 0;
        return 0;
    }
    // A code we do not know is a failure all the same: the request did not succeed.
    level = resultCode <= -9000 ? 3 : 2;
    return kEngineErrorId;
}

int CmsgApi::DisplayResult(const void* owner, int resultCode)
{
    int level = 0;
    const unsigned id = GetId(resultCode, level);
    if (id == 0)
        return CmsgResult::kOk;
    const CmsgEntry* entry = CmsgFind(id);
    return show(owner, entry ? entry->type : 0x202u, id, textOf(id) + " (" + std::to_string(resultCode) + ")");
}

void CmsgApi::ControlConfirm(int on, const void* owner, const char* folder)
{
    m_confirmOn = on != 0;
    m_confirmOwner = m_confirmOn ? owner : nullptr;
    m_confirmFolder = m_confirmOn && folder ? folder : "";
    if (!m_confirmOn)
        m_confirmFileName.clear();
}

int CmsgApi::show(const void* owner, unsigned type, unsigned id, std::string text)
{
    // A run step without a result, sent with its window: the run only needs the call to return.
    if (type == CmsgType::kBeep && id == 0 && owner != nullptr && text.empty())
        return CmsgResult::kOk;
    // An engine result code in place of the type, with no text: the code's own message.
    if (static_cast<int>(type) < 0 && id == 0 && text.empty())
        return DisplayResult(owner, static_cast<int>(type));
    if (m_confirmOn && !m_confirmFileName.empty())
        text = m_confirmFileName + ": " + text;
    CmsgRequest request;
    request.owner = owner;
    request.type = type;
    request.id = id;
    request.caption = m_caption;
    request.text = std::move(text);
    m_resultCode = GetDisplay()->Show(request);
    return m_resultCode;
}
