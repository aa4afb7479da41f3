#pragma once

// Indexed-sequential files: keyed record files addressed by integer handles 0-31.
//
// Keys live in fixed-size pages kept sorted; a directory of separator keys (one per page) finds
// the page of a key; data records are appended to the file. While a file is open its directory,
// its key area and one page are held in memory; the directory is written to the end of the file
// by isam_close (or isam_flush), so a file is consistent on disk only after one of those. Keys are
// measured and compared only through the two functions given to isam_open.
//
// Every function answers a negative code on failure (the ISAM_ERR_* values). The handle table is
// process-wide and unguarded: the library is used from one thread at a time. Between processes
// the sharing options become advisory locks (see isam/SharedFileOpen.h).
//
// Files are written little-endian; a file that is consistent only when read big-endian is read
// and written back big-endian.

// Key to its length in bytes, including any terminator; 0 or less marks an invalid key.
using IsamKeyLengthFunc = int (*)(const char* key);
// Key against a stored key: negative, 0 or positive.
using IsamKeyCompareFunc = int (*)(const char* key, const char* storedKey);

enum IsamOption : int {
    ISAM_UNIQUE = 0x4,        // storing an existing key replaces its record
    ISAM_READONLY = 0x8,      // read only; buffers sized to what is stored
    ISAM_OPEN_READ = 0x20,    // files opened for reading; stores fail
    ISAM_TRUNCATE = 0x100,    // create or truncate the file
    ISAM_REUSE = 0x800,       // a replacement not longer than the old data overwrites it
    ISAM_DENY_WRITE = 0x20000,  // others may read the file but not write it
    ISAM_DENY_ALL = 0x40000,    // others may neither read nor write the file
};

enum IsamError : int {
    ISAM_ERR_MEMORY = -1000,
    ISAM_ERR_KEY = -1001,        // invalid key length, or an option this library does not offer
    ISAM_ERR_NO_ROOM = -1002,    // buffer too small, directory/key area/page full, key never fits
    ISAM_ERR_HANDLE = -1004,
    ISAM_ERR_TOO_MANY = -1005,
    ISAM_ERR_READ_ONLY = -1007,
    ISAM_ERR_OPEN = -2000,
    ISAM_ERR_READ = -2002,
    ISAM_ERR_SEEK = -2003,
    ISAM_ERR_WRITE = -2004,
    ISAM_ERR_CORRUPT = -9998,    // header, directory or a page is consistent in neither byte order
};

// Opens (or creates) the file at path. Offered options: the IsamOption bits; the side-file
// slots (0x1, 0x2), the second file (0x10), copying keys back (0x200) and directory syncing
// (0x8000) are refused with ISAM_ERR_KEY (secondPath and slotCount are then unused). A file of 1
// to 11 bytes, or one whose header, directory or key area disagree (truncated, extended, left
// unclosed) is refused with ISAM_ERR_CORRUPT; an empty file opens as new. A lock held by another
// opener refuses the open with ISAM_ERR_OPEN. Answers the handle 0-31, or a code.
int isam_open(int options, const char* path, const char* secondPath, int pageSize,
              IsamKeyLengthFunc keyLength, IsamKeyCompareFunc keyCompare, int directoryCapacity,
              int keyAreaCapacity, int slotCount);

// Writes the directory and header of a modified file, closes it and frees the handle (also when
// writing fails; the code is then answered). 0 or a code.
int isam_close(int handle);

// Writes the current page, the directory and the header of a modified file without closing it,
// so that the file on disk is consistent while the handle (and its lock) stays. 0 or a code.
int isam_flush(int handle);

// Reads the record of key into buffer. On entry *size is the buffer's size, on return the
// record's size. Answers 1 when found (with its data offset), 0 when absent or deleted,
// ISAM_ERR_NO_ROOM when the buffer is too small (*size then tells the size needed), or a code.
int isam_read(int handle, const char* key, int* size, void* buffer, int* dataOffset);

// Stores size bytes of data under key: adds an entry, or with ISAM_UNIQUE replaces the record of
// an existing (also a deleted) key. Answers 0 with the data offset, or a code; a failed store
// leaves the file's entries as they were.
int isam_write(int handle, const char* key, int size, const void* data, int* dataOffset);

// Marks the record of key deleted. 1 when a record was marked, 0 when absent or already
// deleted, or a code.
int isam_delete(int handle, const char* key);
