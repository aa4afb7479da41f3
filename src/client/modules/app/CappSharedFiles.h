#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The program's part of the shared dictionaries and memories: the manager's start at the end of
// start-up, the one check when the first document window shows, the poll of the records file, and
// the end at exit. Shared files count as configured when the user's records name at least one.
class CappSharedFiles {
public:
    struct Options {
        bool downloadOnBoot = true;   // SHARED_FILES_ENV/DownloadOnBoot
        bool askBeforeDownload = true;  // SHARED_FILES_ENV/DLOnBootShowMsg
    };

    // What a reload and a download reach beyond the shared files: the program's dictionaries,
    // memories and message boxes. A link left unset does nothing.
    struct Links {
        // Re-reads the names of the shared dictionaries of a direction (0 EJ, 1 JE, -1 both).
        std::function<void(int direction)> refreshSharedDicts;
        std::function<void()> refreshSharedMemories;
        // Every open document frame takes its dictionary lists again.
        std::function<void()> reloadDictLists;
        std::function<void(int direction)> closeUserDicts;
        std::function<void(int direction)> resendDicts;
        // Present when the program has its memory access; closing answers 0 on success.
        std::function<int()> closeAllMemories;
        std::function<void()> reopenAllMemories;
        std::function<void()> updateSharedMemoryNames;
        std::function<void(const std::string& text)> inform;
    };

    explicit CappSharedFiles(std::string userFolder) : m_strUserFolder(std::move(userFolder)) {}
    ~CappSharedFiles();

    // Starts the manager over the user's folder: 1 when shared files are configured (the caller
    // then starts its timers), 0 otherwise.
    int InitSharedFiles();
    // The check once a document window shows: 0 not yet possible (no visible document window; try
    // again), non-zero done. Shared files that changed on the network are copied down when the
    // settings say so, after the user agreed where they ask.
    int CheckSharedFilesOnBoot(bool documentWindowVisible, const Options& options);
    // The shared dictionaries and memories take the records again; when a shared dictionary is
    // among them, the open documents take their dictionary lists again.
    void ReloadSharedFiles();
    // How many shared files changed on the network since they were copied down.
    int CheckModifiedAll();
    // Copies down the shared files (all of them when force is set, else those that changed) with
    // the user dictionaries and, when needed, the memories closed around it. The last failing
    // result, or 0.
    int DownloadSharedFiles(bool force);
    // The records file changed since it was read (another instance of the program wrote it): the
    // records are read again. True when they were.
    bool PollRecords();
    void TerminateSharedFiles();

    bool IsStarted() const { return m_bStarted; }
    // How many shared files the last boot check copied down.
    int GetDownloaded() const { return m_nDownloaded; }
    // The question before copying down at start (the start-up download dialog in the program).
    std::function<bool(int changed)> m_ask;
    // The start-up download: the main window's download of the changed files (this object's own
    // by default).
    std::function<void()> m_download;
    Links m_links;
    // SHARED_FILES_ENV/WriteLog: errors also go to the log in the user's netshare folder.
    bool m_bWriteLog = true;

private:
    std::string recordsFile() const;
    std::int64_t recordsStamp() const;

    std::string m_strUserFolder;
    bool m_bStarted = false;
    bool m_bBootChecked = false;
    int m_nDownloaded = 0;
    std::int64_t m_nRecordsStamp = 0;
};
