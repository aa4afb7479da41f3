/*
 * Keeps one process-wide list of distinct texts, stored back to back with their NULs and closed by
 * one more NUL that g_messagesLength does not count.
 */
#include "api/MessageList.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kMessageListSize = 4096;

char g_messages[kMessageListSize] = {};
std::size_t g_messagesLength = 0;

bool IsListed(const char* text)
{
    for (std::size_t at = 0; at < g_messagesLength; at += std::strlen(g_messages + at) + 1) {
        if (std::strcmp(g_messages + at, text) == 0)
            return true;
    }
    return false;
}

}  // namespace

void ClearMessages()
{
    g_messagesLength = 0;
    g_messages[0] = '\0';
}

void AddMessage(const char* text)
{
    if (text == nullptr || IsListed(text))
        return;
    const std::size_t length = std::strlen(text);
    const std::size_t newLength = g_messagesLength + length + 1;
    // Equality is refused too, since the closing NUL needs its own byte; a text that does not fit
    // is dropped whole.
    if (newLength >= kMessageListSize)
        return;
    std::memcpy(g_messages + g_messagesLength, text, length + 1);
    g_messagesLength = newLength;
    g_messages[g_messagesLength] = '\0';
}

int ReadMessages(char* buffer, int size)
{
    if (buffer == nullptr || size < 1)
        return 0;
    std::size_t n = std::min(static_cast<std::size_t>(size - 1), g_messagesLength);
    if (n == 0) {
        buffer[0] = '\0';
        return 1;
    }
    std::memcpy(buffer, g_messages, n);
    buffer[n - 1] = '\0';
    // With "ab" and "cd" listed and size 5, n is 4 and the cut leaves "ab" and two NULs; n drops
    // to 3 and the answer is 4.
    if (n >= 2 && buffer[n - 2] == '\0')
        --n;
    if (buffer[0] == '\0') {
        buffer[0] = '\0';
        return 1;
    }
    buffer[n] = '\0';
    return static_cast<int>(n + 1);
}
