#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The program's part of the shared dictionaries and memories: the manager's start at the end of
// start-up, the one check when the first document window shows, the poll of the records file, and
// the end at exit. Shared files count as configured when the user's records name at least one.
class CappSharedFiles {
public:
    struct Options {
        bool downloadOnBoot = true;   // SHARED_FILES_ENV/DownloadOnBoot
        bool askBeforeDownload = true;  // SHARED_FILES_ENV/DLOnBootShowMsg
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
    // The records file changed since it was read (another instance of the program wrote it): the
    // records are read again. True when they were.
    bool PollRecords();
    void TerminateSharedFiles();

    bool IsStarted() const { return m_bStarted; }
    // How many shared files the last boot check copied down.
    int GetDownloaded() const { return m_nDownloaded; }
    // The question before copying down (the main window's message object by default).
    std::function<bool(int changed)> m_ask;

private:
    std::string recordsFile() const;
    std::int64_t recordsStamp() const;

    std::string m_strUserFolder;
    bool m_bStarted = false;
    bool m_bBootChecked = false;
    int m_nDownloaded = 0;
    std::int64_t m_nRecordsStamp = 0;
};
