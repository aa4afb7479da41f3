/*
 * Passes the editor's import and export requests to the importer attached to its document. The
 * importer and the numbering are looked up again for each request, so nothing has to be refreshed
 * when the document gets another importer or editor link. Inserting from memory and loading from a
 * path end in the same loader functions, and the length argument tells them apart. CtaMiroEditIo
 * uses the same lookup for XML, OOXML and translation-memory files, where the memory calls also
 * carry the translation direction.
 */
#include "modules/edit/CeditNEditIo.h"

#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNEditLink.h"
#include "modules/importexport/CdataNIo.h"

namespace {
constexpr int32_t kFailed = -1;
}

// The result is null without a document, without an importer, or when the attached object is of
// another type, so callers need just one test.
CdataNIo* CeditNEditIo::Io() const { return m_pDoc ? dynamic_cast<CdataNIo*>(m_pDoc->GetIo()) : nullptr; }

int16_t CeditNEditIo::Numbering() const
{
    const CdataNEditLink* editor = m_pDoc ? m_pDoc->GetEditor() : nullptr;
    // A document with no editor linked falls back to sentence numbers.
    return editor ? editor->GetIndexKind() : 1;
}

int32_t CeditNEditIo::InsertTextFile(int32_t length, const char* text, int32_t position, int32_t option)
{
    CdataNIo* io = Io();
    // Inserted text goes to side 0. OptionFlag reduces the option to 0 or 1 by its low half, so
    // 0x10000 counts as 0 and 0x10002 as 1.
    return io ? io->LoadText(length, text, position, Numbering(), 0, OptionFlag(option), 1) : kFailed;
}

int32_t CeditNEditIo::InsertPairFile(int32_t length, const char* text, int32_t position, int16_t pairKind)
{
    CdataNIo* io = Io();
    return io ? io->LoadPair(length, text, position, pairKind, Numbering(), 0) : kFailed;
}

int32_t CeditNEditIo::InsertLineFile(int32_t length, const char* text, int32_t position, int16_t lineFlag)
{
    CdataNIo* io = Io();
    return io ? io->LoadLine(length, text, position, lineFlag, Numbering()) : kFailed;
}

int32_t CeditNEditIo::LoadTextFile(const char* path, int32_t position, int16_t side, int32_t option)
{
    CdataNIo* io = Io();
    // The length -1 tells the loader that the next argument is a path.
    return io ? io->LoadText(-1, path, position, Numbering(), side, OptionFlag(option), 1) : kFailed;
}

int32_t CeditNEditIo::LoadPairFileOpt(const char* path, int16_t comma, int32_t position)
{
    CdataNIo* io = Io();
    return io ? io->LoadPair(-1, path, position, 1, Numbering(), comma) : kFailed;
}

int32_t CeditNEditIo::LoadPairFile(const char* path, int32_t position)
{
    CdataNIo* io = Io();
    return io ? io->LoadPair(-1, path, position, 0, Numbering(), 0) : kFailed;
}

int32_t CeditNEditIo::LoadTaggedFile2(const char* path, const char* catalogKey, int16_t readerFlag, int32_t option)
{
    CdataNIo* io = Io();
    if (io == nullptr) return kFailed;
    // The format has to be set before LoadSgml runs, and it is the only difference between the two
    // tagged loaders.
    io->SetOrgFormat(0x200);
    // The cast keeps the low 16 bits of the option, so 0x12345 arrives as 0x2345.
    return io->LoadSgml(path, catalogKey, readerFlag, static_cast<int16_t>(option));
}

int32_t CeditNEditIo::LoadTaggedFile(const char* path, const char* catalogKey, int16_t readerFlag, int32_t option)
{
    CdataNIo* io = Io();
    if (io == nullptr) return kFailed;
    io->SetOrgFormat(0x100);
    return io->LoadSgml(path, catalogKey, readerFlag, static_cast<int16_t>(option));
}

int16_t CeditNEditIo::SaveTextFile(const char* path, int16_t side, int32_t first, int32_t last)
{
    CdataNIo* io = Io();
    return io ? io->SaveText(path, side, first, last, Numbering()) : static_cast<int16_t>(kFailed);
}

int32_t CeditNEditIo::SavePairFile(const char* path, int16_t comma, int32_t first, int32_t last)
{
    CdataNIo* io = Io();
    return io ? io->SavePair(path, first, last, Numbering(), comma) : kFailed;
}

int32_t CtaMiroEditIo::LoadXmlFile(uint16_t /*formatCode*/, const char* path)
{
    CdataNIo* io = Io();
    // The format code has no influence on how the file is read.
    return io ? io->LoadJoinedText(path) : kFailed;
}

std::string CtaMiroEditIo::GetXmlDocName() const
{
    const CdataNIo* io = Io();
    // Without an importer the name is still a usable encoding name rather than an empty string.
    return io ? io->GetXmlEncodingName() : std::string("UTF-8");
}

int32_t CtaMiroEditIo::LoadOoxmlParts(uint16_t formatCode, const char* partPath, int32_t firstPart, int32_t secondPart,
                                      const char* catalogKey, int32_t extra1, int32_t extra2)
{
    CdataNIo* io = Io();
    return io ? io->LoadOOXML(formatCode, partPath, firstPart, secondPart, catalogKey, extra1, extra2) : kFailed;
}

int32_t CtaMiroEditIo::SaveXmlFile(const char* path, const char* encodingName, int32_t extra1, int32_t extra2)
{
    CdataNIo* io = Io();
    return io ? io->SaveXML(path, encodingName, extra1, extra2) : kFailed;
}

int32_t CtaMiroEditIo::ImportTmFile(const char* path, int32_t position)
{
    CdataNIo* io = Io();
    return io ? io->LoadTM(path, position, Numbering(), EjFlag()) : kFailed;
}

int32_t CtaMiroEditIo::ExportTmFile(const char* path)
{
    CdataNIo* io = Io();
    // The result is cut to 16 bits and then sign-extended, so 0xFFFF comes out as -1, the same
    // value as the failure answer.
    return io ? static_cast<int32_t>(static_cast<int16_t>(io->SaveTM(path, 0, -1, Numbering(), EjFlag()))) : kFailed;
}
