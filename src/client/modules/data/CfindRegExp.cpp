#include "modules/data/CfindRegExp.h"

#include "codepage/CodePage.h"
#include "modules/data/PairText.h"
#include "notifex/CmsgApi.h"

#include <pthread.h>

#include <exception>

// g++ 12 warns inside its own <regex> when the matcher is instantiated for wchar_t (a false
// "may be used uninitialized" on the state's std::function); only this file instantiates it.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>

namespace {

// 512 MiB of address space: the matcher needs a few hundred bytes a character (more under the
// sanitizers), and the pages are only touched as deep as it goes.
constexpr size_t kWorkerStack = size_t{512} << 20;
thread_local bool t_onLargeStack = false;

std::wstring Widen(const std::string& sjis)
{
    std::u16string u16;
    codepage::ToUTF16(codepage::kShiftJIS, sjis, u16);
    std::wstring out;
    out.reserve(u16.size());
    for (size_t i = 0; i < u16.size(); ++i) {
        const char16_t c = u16[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < u16.size() && u16[i + 1] >= 0xDC00 && u16[i + 1] < 0xE000) {
            out.push_back(static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (u16[++i] - 0xDC00)));
        } else {
            out.push_back(static_cast<wchar_t>(c));
        }
    }
    return out;
}

void ShowPatternError() { CmsgApi::Shared().Display(513u, "検索パターン文字列の指定に誤りがあります。"); }

void* RunWork(void* arg)
{
    t_onLargeStack = true;
    (*static_cast<const std::function<void()>*>(arg))();
    return nullptr;
}

} // namespace

void CfindRegExp::RunWithLargeStack(const std::function<void()>& work)
{
    if (t_onLargeStack) {
        work();
        return;
    }
    pthread_attr_t attr;
    pthread_t thread;
    bool started = false;
    if (pthread_attr_init(&attr) == 0) {
        started = pthread_attr_setstacksize(&attr, kWorkerStack) == 0 &&
                  pthread_create(&thread, &attr, RunWork, const_cast<std::function<void()>*>(&work)) == 0;
        pthread_attr_destroy(&attr);
    }
    if (started) {
        pthread_join(thread, nullptr);
        return;
    }
    // Without a worker the work runs here; the text bound still holds the recursion to this stack's
    // reach for ordinary patterns.
    work();
}

int CfindRegExp::Run(const std::string& text, size_t& start, size_t& length)
{
    int result = -1;
    RunWithLargeStack([&] {
        try {
            const std::wstring pattern = Widen(m_strPattern);
            std::wregex re(pattern, std::regex_constants::ECMAScript);
            if (m_nIgnoreCase) re = std::wregex(pattern, std::regex_constants::icase);
            const std::wstring wide = Widen(text);
            if (wide.size() > kMaxText) return;
            std::wsmatch match;
            if (std::regex_search(wide, match, re)) {
                start = static_cast<size_t>(match.position(0));
                length = static_cast<size_t>(match.length(0));
                result = 1;
            } else {
                result = 0;
            }
        } catch (const std::exception&) {
            result = -1;
        }
    });
    if (result < 0) ShowPatternError();
    return result;
}

int CfindRegExp::Check(const std::string& text)
{
    if (m_strPattern.empty()) return 0;
    size_t start = 0, length = 0;
    return Run(text, start, length) >= 0 ? 1 : 0;
}

bool CfindRegExp::Search(const std::string& text, size_t& start, size_t& length)
{
    if (m_strPattern.empty()) return false;
    start = length = 0;
    return Run(text, start, length) == 1;
}

size_t SjisCharsToBytes(const std::string& text, size_t characters)
{
    size_t bytes = 0;
    for (size_t c = 0; c < characters && bytes < text.size(); ++c) {
        const bool pair = IsSjisLeadChar(static_cast<uint8_t>(text[bytes])) && bytes + 1 < text.size() &&
                          IsSjisTrailChar(static_cast<uint8_t>(text[bytes + 1]));
        bytes += pair ? 2 : 1;
    }
    return bytes;
}
