#pragma once

#include "dict/JDCodeTable.h"

#include <memory>
#include <string>

// A keyed store of entry texts in a ".jld" file: NUL-terminated texts under NUL-terminated keys,
// kept in an indexed-sequential file (isam/IsamFile.h) with unique keys in byte order. The record
// "__CODE__" holds the text form of the store's code table (names separated by 0x08).
//
// Every change is committed at once: after WriteEntry and DeleteEntry the file on disk is
// consistent. The sharing flags of Open (1: others may not write, 2: others may neither read nor
// write) hold for as long as the store stays open, commits included. Every operation answers
// false instead of an error code. Not thread-safe.
class JLDFile {
public:
    // Key "__CODE__": the record holding the code table.
    static constexpr const char* kCodeKey = "__CODE__";
    // The largest text, with its terminating zero, that ReadEntry can read back.
    static constexpr int kMaxRecord = 10000;

    JLDFile() = default;
    ~JLDFile();
    JLDFile(const JLDFile&) = delete;
    JLDFile& operator=(const JLDFile&) = delete;

    // Closes what is open and opens path, appending ".jld" unless a file with the path as given
    // exists and none with ".jld" appended. Tries the mode letters in order: 'r' read-only, 'w'
    // create or truncate ('w' after 'u' only creates a missing store, so "uw" never wipes a
    // damaged one), 'u' update an existing valid store, any other letter update or create.
    // Loads the code table from "__CODE__" when the store has one.
    bool Open(const std::string& path, const std::string& modes, int shareFlags);
    // True when a store was open and closing it succeeded.
    bool Close();

    // The text of key; false when absent, deleted or unreadable.
    bool ReadEntry(const std::string& key, std::string& text);
    // Stores text (up to its first zero byte) under key, replacing an older text. Refused on a
    // read-only store and for a text too long to be read back (kMaxRecord with its zero).
    bool WriteEntry(const std::string& key, const std::string& text);
    // False when the key was absent or deleted already.
    bool DeleteEntry(const std::string& key);
    // Writes a code table of the built-in codes as "__CODE__"; false on a read-only store or when
    // the store has a code table already.
    bool CreateCodeTable();

    // Writes the directory of a writable store to disk and reloads the code table; a read-only
    // store answers true. On a failure the store is closed.
    bool Commit();
    // Reopens a read-only store so that it sees what another writer committed; a writable store
    // answers true.
    bool Refresh();

    // Deletes the store's file: path + ".jld", or the path as given when it ends in ".jld" or is a
    // store itself. A file that is not a store is left alone (false), so is a failure to delete;
    // a missing file counts as deleted.
    static bool DeleteFiles(const std::string& path);

    // The code table, null when the store has none; replaced by Open, Commit and Refresh.
    JDCodeTable* CodeTable() const { return m_codeTable.get(); }
    const std::string& Path() const { return m_path; }
    bool IsOpen() const { return m_handle >= 0; }
    bool IsReadOnly() const { return m_readOnly; }

private:
    bool OpenWithLetter(char letter, int shareFlags);
    bool Reopen(char letter);
    void LoadCodeTable();

    std::string m_path;
    int m_handle = -1;
    std::unique_ptr<JDCodeTable> m_codeTable;
    bool m_readOnly = false;
    int m_shareFlags = 0;
};
