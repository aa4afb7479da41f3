#pragma once

#include <cstdio>
#include <string>

// Opening a buffered stream with a sharing mode. Other openers are kept out through advisory
// locks (flock) taken on the open file, so only processes that open through this function (the
// engine's dictionaries and keyed stores) respect each other; a plain reader sees the file as is.
//
//   FileShare::All        no lock: others may read and write.
//   FileShare::DenyWrite  others may read but not write: a reader takes a shared lock, a writer an
//                         exclusive one, so readers that deny writing coexist and keep writers out.
//   FileShare::DenyAll    an exclusive lock: no other locking opener gets in.
//
// Modes are those of fopen: "rb", "r+b", "w+b". A "w+b" open truncates the file only after the
// lock is held, so a refused opener never destroys another's file.
enum class FileShare { All, DenyWrite, DenyAll };

// The open stream, or null with errno set: EACCES when another opener's lock refuses the mode,
// else the error of the failed open.
FILE* OpenSharedFile(const std::string& path, const char* mode, FileShare share);

// Guards a file that is read through a mapping against being shrunk under it: a mapped reader
// holds a shared lock on one byte far past the end of any dictionary (an open-file-description
// lock, apart from the sharing locks above, so it changes no sharing mode), and an open that
// truncates ("w+b" above) must get that byte exclusively while it truncates, else it is refused
// with EACCES. Writers that only grow a file or rewrite bytes in place need no such check.
//
// The reader's side, held while stream is open; false (errno EACCES) while a writer holds the
// exclusive side.
bool HoldAgainstShrinking(FILE* stream);
// The exclusive side, held while stream is open or until HoldAgainstShrinking turns it back into
// the reader's side: false (errno EACCES) while another opener reads the file through a mapping.
// For writers that replace files that belong to this one (a dictionary's index files).
bool HoldForShrinking(FILE* stream);
