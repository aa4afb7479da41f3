#pragma once

// The file-operation library: copies, moves or deletes the files of one memory or dictionary in one
// call. A copy never leaves a half-written destination: each file is written under a temporary name
// in its destination folder and renamed into place once whole; when any file fails, every file this
// call put in place is taken away again and the sources are left as they were.

#include <cstdint>

extern "C" {

// Open modes of a pair: sources are read while others may not write; destinations are written
// exclusively, which here means an existing destination is never overwritten.
enum : int32_t { kQzFOModeRead = 0x20, kQzFOModeWriteExclusive = 0x11 };
enum : int32_t { kQzFOCopy = 0, kQzFOMove = 1, kQzFODelete = 2 };

// Results: 0, a callback's own non-zero answer, or one of these (the shared-file manager words them).
enum : int32_t {
    kQzFOBadRequest = -1,
    kQzFOSourceMissing = -7970,
    kQzFOCopyFailed = -7971,
};

struct QzFOPair {
    const char16_t* source;       // UTF-16, NUL-terminated
    int32_t sourceMode;
    const char16_t* destination;  // empty text for a delete
    int32_t destinationMode;
};

typedef int (*QzFOCallback)(void* context);
// Bytes done and total of the whole request; a non-zero answer stops it (the result is that answer).
typedef int (*QzFOProgress)(void* context, int64_t done, int64_t total);

// The request record. The original record is twelve 32-bit fields; addresses take a pointer's width
// here.
struct QzFOInfo {
    int32_t operation;
    const QzFOPair* pairs;
    int32_t count;
    void* owner;  // the page's window; no progress window is shown here, the owner reports progress
    int32_t reserved1;
    const char16_t* progressTitle;
    const char16_t* progressText;
    QzFOCallback preCallback;  // before any file is touched: 0 goes on
    void* preContext;
    QzFOCallback postCallback;  // after the files are in place
    void* postContext;
    int32_t reserved2;
};

// Carries the request out: 0 on success.
int QzFO_FileOperation(const QzFOInfo* info);

// The progress function the next requests of this thread report to (null: none).
void QzFO_SetProgress(QzFOProgress progress, void* context);

}  // extern "C"
