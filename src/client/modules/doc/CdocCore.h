#pragma once

#include "modules/doc/CdocFileDetail.h"
#include "modules/doc/IdocEdit.h"
#include "modules/edit/CeditPairFileLinks.h"

#include <cstdint>
#include <string>
#include <vector>

class CdataAppParam;

// What the translation document needs of its window and of the document framework.
class IdocFrame
{
public:
    virtual ~IdocFrame() = default;
    virtual std::string GetWindowTitle() = 0;
    virtual std::string GetPathName() = 0;
    // The framework's own: the path becomes the document's and its file name the title; with
    // addToRecent the recent-file list gets it.
    virtual void SetPathName(const std::string& path, bool addToRecent) = 0;
    // The window's title alone; the path stays.
    virtual void SetWindowTitle(const std::string& title) = 0;
    virtual bool IsModifiedFlag() = 0;
    virtual void SetModifiedFlag(bool modified) = 0;
    // Starts the view's backup timer with the interval, or stops it with 0.
    virtual void SetBackupTimer(int milliseconds) = 0;
    // The framework's save of the document under its path (Save As when it has none); false when
    // nothing was saved.
    virtual bool DoFileSave() = 0;
    // The views show the document's new content.
    virtual void RefreshViews() = 0;
};

// The logic of one translation document: which importer of the edit control reads a file by the
// settings' current file type, which writer saves it, the window title and path of an original, the
// periodic backup copy and the question before a modified window closes. Messages go through the
// shared message object, trace lines through the trace file. direction 0 EJ, 1 JE. It is also the
// pair document file's translation document: the originals a pair document carries. GUI thread only.
class CdocCore : public CtaMiroDocLink
{
public:
    // Neither is owned; both must outlive the object.
    CdocCore(CdataAppParam& settings, IdocFrame& frame, int direction);
    // Deletes the backup file.
    ~CdocCore() override;
    CdocCore(const CdocCore&) = delete;
    CdocCore& operator=(const CdocCore&) = delete;

    // The edit control of the view; null: every operation that needs it fails.
    void SetEdit(IdocEdit* edit) { m_pEdit = edit; }
    IdocEdit* GetEdit() const { return m_pEdit; }
    int GetDirection() const { return m_nDirection; }
    CdataAppParam& GetSettings() { return m_settings; }

    // Reads a file into the emptied document by the current file type (detected from the path when
    // it is 0). False, with the message shown, when the type cannot be opened, the file cannot be
    // read or its importer failed. The current file type is 0 afterwards.
    bool OpenDocument(const std::string& path, int32_t importOption = 0);
    // Reads a file into the document at the caret's sentence; an empty caret sentence is replaced.
    bool InsertDocument(const std::string& path, int32_t importOption = 0);
    // Writes the document to path in the current file type, through a temporary file beside it, so
    // that a failed write leaves the old file whole. True when written; the framework's modified flag
    // is then cleared. An unsupported type shows 40221 and answers false.
    bool SaveDocument(const std::string& path);

    // The title and path of a document made from an original file: the pair-document name of the
    // original becomes the document's path, the original may go to the recent-file list.
    void SetDocTitle(const std::string& originalFile, bool modified, bool addOriginal);
    // The window shows the name of the file it read, its path staying the pair-document name: a
    // save never writes the pair document over the original.
    void SetWindowTitle(const std::string& title) { m_frame.SetWindowTitle(title); }
    // The framework's SetPathName, except that a file that cannot be read and a "$....tmp" work copy
    // never go to the recent-file list.
    void SetPathName(const std::string& path, bool addToRecent);
    static bool MayAddToRecent(const std::string& path);
    // The original's path with the pair-document extension of the edition and direction.
    std::string MakeDocFileName(const std::string& original) const;
    std::string GetDocFileExt() const;
    // The file type of the path (0 unknown); it also becomes the settings' current file type.
    int32_t DetectFileType(const std::string& path);

    // Backups: a copy of the pair document beside the original (or in the work folder), rewritten
    // every interval. SetupBackup chooses its name, writes it once and starts the timer, or with
    // backups off stops the timer and deletes it.
    void SetupBackup(const std::string& path);
    // The first free "$name.ext", "$name-1.ext", ... in the path's folder, or in the work folder
    // when that folder cannot be written (told once per document); the old backup is deleted.
    std::string MakeBackupFileName(const std::string& path);
    // 0 when written or when nothing was done, else the writer's negative code.
    int16_t DoBackup();
    void DeleteBackupFile();
    const std::string& GetBackupFile() const { return m_strBackupFile; }

    // The question before the window closes: false keeps the window open. During a translation
    // run it offers to stop it and keeps the window either way.
    bool SaveModified();

    bool IsModified();
    // What the file properties show: the original the document was read from (else its own pair
    // document once it has one) and its sentence and line counts.
    DdocFileDetail GetFileDetail();
    // The payloads of a pair document file. A file blob is a 64-bit size and that many bytes.
    // The package: one blob, kept as it was read until the document has a package of its own.
    bool SaveOOXML(CeditFileWriter& file) override;
    bool LoadOOXML(CeditByteCursor& file, uint16_t code) override;
    // The XML original: the tag table id, the table's copy as a blob when the id is 1 or more, and
    // the original as it stands (its originals written back) as a blob. Reading installs the carried
    // table for the model's load only: the settings' table path and id are theirs again afterwards,
    // whatever happened.
    bool SaveXmlPayload(CeditFileWriter& file) override;
    bool LoadXmlPayload(CeditByteCursor& file) override;
    std::string GetCatalogPath() override { return m_strCatalog; }
    int16_t FindCatalog(const std::string& path) override
    {
        m_strCatalog = path;
        return 0;
    }
    // Writes the file's bytes as a blob, size and content from one reading of it; false when it
    // cannot be read or written.
    static bool AppendFileBlob(CeditFileWriter& file, const std::string& path);
    // Copies a blob into a new file. False when the size is short or larger than the bytes left;
    // a blob whose file cannot be written is still read past, and answers false.
    static bool CopyBlobToFile(CeditByteCursor& file, const std::string& path);

    // Deletes the unpacked package's folder and the part text files of an OOXML original.
    void DeleteOoxmlWork();

    // The document's file-type members.
    std::string m_strCharset;
    int32_t m_bFillFromOriginal = 0;
    std::string m_strOriginalFile;
    int32_t m_nOriginalFileType = 0;
    // An OOXML original: one "path*type*number" descriptor per text part, the main part's code
    // page, the folder the package was unpacked into and each part's text file (same order).
    std::vector<std::string> m_aOoxmlPartInfo;
    int32_t m_nOoxmlCodePage = 0;
    std::string m_strOoxmlFolder;
    std::vector<std::string> m_aOoxmlPartFiles;

private:
    int32_t openTagged(const std::string& path, int32_t importOption);
    int32_t openOoxml(int32_t type, const std::string& path);
    int32_t saveOoxml(const std::string& path);
    bool saveModified();
    int32_t importByType(int32_t type, const std::string& path, int32_t importOption);
    static bool hasWriter(int32_t type);
    int32_t writeByType(int32_t type, const std::string& path);
    void clearCurrentType();

    // Loads the user tag table of the file into the settings; null when there is no such file.
    void reloadTagTable(const std::string& tableFile);

    CdataAppParam& m_settings;
    IdocFrame& m_frame;
    std::string m_strCatalog;
    IdocEdit* m_pEdit = nullptr;
    int m_nDirection;
    std::string m_strBackupFile;
    bool m_bInBackup = false;
    bool m_bBackupFolderWarned = false;
};
