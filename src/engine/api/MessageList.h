#pragma once

#include <cstddef>

// The process-wide list of messages that a translation leaves for the caller: NUL-separated
// texts followed by one more NUL, in a buffer of 4,096 bytes. Not thread-safe; the caller of the
// library serialises all calls.

// Empties the list.
void ClearMessages();
// Appends text unless an equal text is already listed or the list would reach 4,096 bytes.
void AddMessage(const char* text);
// Copies the list into buffer (size bytes) and returns the bytes written including the final NUL;
// a text cut by the size keeps its first part. Writes nothing and returns 0 for a null buffer or a
// size below 1. The list is not changed.
int ReadMessages(char* buffer, int size);
