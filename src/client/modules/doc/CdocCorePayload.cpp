/*
 * Stores the original inside a pair document and takes it out again, as an OOXML package or as an
 * XML document with its tag table. Blobs pass through uniquely named files in the work folder,
 * which are removed before the methods return. A blob carries nothing but its size, so the loaders
 * must read in exactly the order the savers wrote. LoadXmlPayload needs an XML model in the edit
 * control and lends it the carried tag table by way of the settings. SaveOOXML zips the folder
 * that openOoxml or LoadOOXML left in m_strOoxmlFolder.
 */
#include "modules/doc/CdocCore.h"

#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataFileType.h"
#include "modules/data/CdataNotifexMessages.h"
#include "modules/data/CdataOOXMLPackage.h"
#include "modules/data/CdataWorkFile.h"
#include "modules/dataxml/CdataXMLDoc.h"
#include "modules/dataxml/CdataXMLFileServices.h"
#include "modules/dataxml/CdataXMLUserTagManage.h"
#include "modules/edit/CeditFileIo.h"
#include "modules/settings/CzipArchive.h"
#include "notifex/CtraceApi.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The blob's content is copied in blocks of this size.
constexpr size_t kBlock = 4096;

// A blob's bytes; false when its size is short or more than the bytes left.
bool ReadBlob(CeditByteCursor& file, std::vector<uint8_t>& bytes)
{
    uint64_t size = 0;
    // The size is read from the file, so it is compared with the bytes left before it is cast or
    // used to allocate. With 10 bytes left, 0 to 10 pass and 11 is refused.
    if (!file.Read(size) || size > file.Remaining())
        return false;
    const uint8_t* p = file.Take(static_cast<size_t>(size));
    bytes.assign(p, p + size);
    return true;
}

// A missing file is no error here, so callers need not know whether it was ever created.
void RemoveFile(const fs::path& path)
{
    std::error_code ec;
    fs::remove(path, ec);
}

}  // namespace

bool CdocCore::AppendFileBlob(CeditFileWriter& file, const std::string& path)
{
    std::vector<uint8_t> bytes;
    // The file is read whole before the size goes out, so an unreadable one leaves nothing
    // written. A write that fails later leaves an incomplete blob, and the caller has to give up
    // the output.
    if (!ReadFileBytes(path, bytes))
        return false;
    if (file.WriteLE<uint64_t>(bytes.size()) != 0)
        return false;
    // 10000 bytes go out as 4096, 4096 and 1808. An empty file writes its size only.
    for (size_t at = 0; at < bytes.size(); at += kBlock)
        if (file.Write(bytes.data() + at, std::min(kBlock, bytes.size() - at)) != 0)
            return false;
    return true;
}

bool CdocCore::CopyBlobToFile(CeditByteCursor& file, const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!ReadBlob(file, bytes))
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // A failed open needs no test of its own: the stream stays in its failed state through write
    // and close. The answer is taken after close, when the buffered bytes have been flushed.
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

bool CdocCore::SaveOOXML(CeditFileWriter& file)
{
    // A document that holds no unpacked package (its pair file carried none) writes an empty blob,
    // which reads back as "no original" instead of failing the whole pair document.
    if (m_strOoxmlFolder.empty())
        return file.WriteLE<uint64_t>(0) == 0;
    const fs::path zip = CdataWorkFile::MakeUniqueFileName(m_settings.GetPath().m_strWorkPath, "ooxo", ".zip");
    // The archive goes to a file first, because a blob's size has to be written ahead of its
    // bytes.
    CzipArchive archive(CzipArchive::kZip, zip, m_strOoxmlFolder);
    if (!archive.Execute()) {
        CtraceApi::TraceInfo("CdocCorePayload.cpp", __LINE__, 1);
        CtraceApi::TraceFile("CtaMiroDoc::SaveOOXML() 圧縮エラー %d", archive.GetErrorNumber());
        // A failed run may leave an incomplete archive behind.
        RemoveFile(zip);
        return false;
    }
    // Size and content come from one read of the zip, so the size written is the bytes written.
    const bool written = AppendFileBlob(file, zip.string());
    RemoveFile(zip);
    return written;
}

bool CdocCore::LoadOOXML(CeditByteCursor& file, uint16_t code)
{
    using namespace CdataFileType;
    const fs::path zip = CdataWorkFile::MakeUniqueFileName(m_settings.GetPath().m_strWorkPath, "ooxo", ".zip");
    if (!CopyBlobToFile(file, zip.string())) {
        RemoveFile(zip);
        return false;
    }
    std::error_code ec;
    // An empty blob is what SaveOOXML writes when there is no package. It counts as success, and
    // any package this object already holds is kept.
    if (fs::file_size(zip, ec) == 0 && !ec) {
        RemoveFile(zip);
        return true;
    }
    // The old package is dropped only once the new zip is on disk. The part list must be empty
    // here because the new files are appended to it.
    DeleteOoxmlWork();
    CdataNotifexMessages messages;
    DdataFileEnv env = MakeFileEnv(m_settings, &messages);
    CdataXMLFileServices xml(env, {});
    // The reverse of the codes in openOoxml. Any other code gives type 0, which goes to the
    // unpacker as it is.
    const int32_t type = code == 0x500 ? kDocx : code == 0x600 ? kPptx : code == 0x700 ? kXlsx : 0;
    std::vector<fs::path> converted;
    fs::path folder;
    const bool unpacked = CdataOOXMLPackage::GetOOXMLDocument(env, xml, type, zip, false, converted, m_aOoxmlPartInfo,
                                                              m_nOoxmlCodePage, folder);
    // Removed before the result is looked at, so that both ways out leave no zip behind.
    RemoveFile(zip);
    if (!unpacked) {
        m_aOoxmlPartInfo.clear();
        return false;
    }
    m_strOoxmlFolder = folder.string();
    for (const fs::path& part : converted) m_aOoxmlPartFiles.push_back(part.string());
    return true;
}

// With id 3 the stream holds the id, the table blob and the document blob; with id 0 it holds the
// id and the document blob. The id alone tells the reader whether a table follows.
bool CdocCore::SaveXmlPayload(CeditFileWriter& file)
{
    CdataXMLDoc* xml = m_pEdit ? m_pEdit->GetXmlModel() : nullptr;
    if (!xml)
        return false;
    const int32_t id = xml->GetTagTableId();
    if (file.WriteLE<int32_t>(id) != 0)
        return false;
    if (id >= 1 && !AppendFileBlob(file, xml->GetTagTableCopyPath().string()))
        return false;
    const fs::path temp = CdataWorkFile::MakeUniqueFileName(m_settings.GetPath().m_strWorkPath, "xxx", ".xml");
    const bool saved = xml->Save(temp.string(), 1);
    // When the model cannot be saved, the original file's bytes are stored in its place, so the
    // document blob is still there for the reader.
    const bool appended = AppendFileBlob(file, saved ? temp.string() : m_strOriginalFile);
    RemoveFile(temp);
    return appended;
}

void CdocCore::reloadTagTable(const std::string& tableFile)
{
    std::error_code ec;
    if (tableFile.empty() || !fs::is_regular_file(tableFile, ec)) {
        m_settings.m_pXMLTagTable.reset();
        return;
    }
    // A new object is made rather than the present one reloaded: LoadXmlPayload keeps a pointer to
    // the old table to put it back, and loading into that would change it.
    auto table = std::make_shared<CdataXMLUserTagManage>();
    table->Load(tableFile);
    m_settings.m_pXMLTagTable = std::move(table);
}

bool CdocCore::LoadXmlPayload(CeditByteCursor& file)
{
    if (!m_pEdit || !m_pEdit->GetXmlModel())
        return false;
    int32_t id = -1;
    if (!file.Read(id))
        return false;
    const fs::path work = m_settings.GetPath().m_strWorkPath;
    const fs::path table = CdataWorkFile::MakeUniqueFileName(work, "xxx", ".xml");
    const fs::path document = CdataWorkFile::MakeUniqueFileName(work, "xxx", ".xml");
    // The table blob comes first and exists only for an id of 1 or more. After a failed copy
    // nothing more is read.
    bool read = id < 1 || CopyBlobToFile(file, table.string());
    read = read && CopyBlobToFile(file, document.string());
    int32_t count = -1;
    if (read) {
        // This is a reference into the settings, so the assignments below change the setting
        // itself; keptPath holds the copy to restore.
        std::string& tablePath = m_settings.GetFileSetting().XMLTagFilterTable;
        const std::string keptPath = tablePath;
        const int32_t keptId = m_settings.m_nXmlTagTableId;
        const std::shared_ptr<CdataXMLUserTagManage> keptTable = m_settings.m_pXMLTagTable;
        if (id >= 1) {
            tablePath = table.string();
            m_settings.m_nXmlTagTableId = id;
            reloadTagTable(tablePath);
        } else {
            // Without a carried table only the id changes; the table path and object stay those of
            // the settings during the load.
            m_settings.m_nXmlTagTableId = -1;
        }
        count = m_pEdit->ReloadXmlModel(document.string());
        // Put back straight after the load and before its count is judged, so a failed load
        // restores them too.
        tablePath = keptPath;
        m_settings.m_nXmlTagTableId = keptId;
        m_settings.m_pXMLTagTable = keptTable;
        m_strCharset = m_pEdit->GetXmlDocName();
    }
    RemoveFile(table);
    RemoveFile(document);
    // The count is still -1 when a blob could not be copied. Zero fails here as well, unlike in
    // OpenDocument.
    if (count <= 0) {
        CtraceApi::TraceInfo("CdocCorePayload.cpp", __LINE__, 1);
        CtraceApi::TraceFile("CtaMiroDoc::readXmlPayload() %d", count);
    }
    return count > 0;
}
