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

int CmsgApi::show(const void* owner, unsigned type, unsigned id, std::string text)
{
    CmsgRequest request;
    request.owner = owner;
    request.type = type;
    request.id = id;
    request.caption = m_caption;
    request.text = std::move(text);
    m_resultCode = GetDisplay()->Show(request);
    return m_resultCode;
}
