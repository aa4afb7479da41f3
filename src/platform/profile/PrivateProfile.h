#pragma once

#include <cstddef>

// The private-profile functions over ini files, with the behaviour that settings code written for
// them relies on:
// - sections and keys are compared without regard to ASCII case; the first of duplicates counts;
// - blanks around names and values are ignored, and a value in matching double or single quotes
//   loses them; lines starting with ";" are comments;
// - a read of a missing file, section or key gives the caller's default; nothing is reported;
// - the first write makes the file (its folder must exist); every write replaces the file
//   atomically (a temporary file renamed over it) and keeps the other lines as they were.
// Sizes are in bytes and count the terminating zero. Thread-safe.
namespace profile {

// The leading decimal number (with an optional sign) of the value; the default when the key is
// missing or its value empty, 0 when the value does not start with a number.
unsigned GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* path);

// Copies the value (or the default) into the buffer, cut to size - 1 bytes; answers the bytes copied.
// With a null key: the names of the section's keys, each ended by a zero, and a final zero; with a
// null section: the names of the sections the same way. A list cut to fit answers size - 2.
size_t GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                               size_t size, const char* path);

// The section's "key=value" lines as a zero-separated list, as GetPrivateProfileString lists.
size_t GetPrivateProfileSection(const char* section, char* buffer, size_t size, const char* path);
size_t GetPrivateProfileSectionNames(char* buffer, size_t size, const char* path);

// Writes the value of a key, adding the section and the key where they are missing. A null value
// removes the key; a null key removes the whole section. Removing what is not there succeeds and
// writes nothing. False when the file cannot be written.
bool WritePrivateProfileString(const char* section, const char* key, const char* value, const char* path);

// Replaces the lines of a section by the zero-separated "key=value" list (an empty list leaves the
// section empty but present), adding the section when it is missing.
bool WritePrivateProfileSection(const char* section, const char* lines, const char* path);

}  // namespace profile
