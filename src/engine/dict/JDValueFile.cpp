/*
 * Reads and writes the fixed header of a compiled dictionary value file and gives positioned
 * access to the data behind it. The free functions work on a path or stdio stream for quick header
 * and title access, while the class keeps one file open with its decoded header and code table.
 * Opening checks the magic, decodes the header and then loads the code table, since that record is
 * found through header fields. Later reads and writes share one position, and a changed header
 * reaches the file through WriteHeader or Close.
 */
#include "dict/JDValueFile.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "dict/ByteOrder.h"
#include "dict/JDRecord.h"

namespace L = JDValueLayout;

namespace {

// The general header check accepts index files as well as value files; JDValueHeader::Decode then
// narrows this to the two value magics.
constexpr const char* kDictionaryMagics[] = {L::kMagicHashIndex, L::kMagicPatricia, L::kMagicValue,
                                             L::kMagicValueJC};

// Six bytes are compared for five letters, so the terminating zero is part of the magic and a
// longer word with the same start does not match.
bool MagicIs(const uint8_t* buffer, const char* magic)
{
    return std::memcmp(buffer, magic, L::kMagicSize) == 0;
}

} // namespace

// ---------------------------------------------------------------- header

JDValueHeader JDValueHeader::ForNewFile(uint8_t kind, bool japaneseChinese)
{
    JDValueHeader header;
    header.japaneseChinese = japaneseChinese;
    header.kind = kind;
    header.kindNot1 = kind != 1 ? 1 : 0;
    header.offsetHalving = kind == 0 ? 1 : 0;
    return header;
}

void JDValueHeader::Encode(uint8_t* buffer) const
{
    // Clearing the whole block first gives the gaps between fields and the tail a defined zero
    // content.
    std::memset(buffer, 0, L::kHeaderSize);
    std::memcpy(buffer + L::kOffMagic, japaneseChinese ? L::kMagicValueJC : L::kMagicValue, L::kMagicSize);
    buffer[L::kOffHalving] = offsetHalving;
    JDPutLE(buffer + L::kOffBase, 4, baseOffset);
    std::memcpy(buffer + L::kOffTitle, title, L::kTitleSize);
    buffer[L::kOffKindNot1] = kindNot1;
    JDPutLE(buffer + L::kOffEntryCount, 4, static_cast<uint32_t>(entryCount));
    buffer[L::kOffKind] = kind;
    JDPutLE(buffer + L::kOffReserved90, 4, reserved90);
    JDPutLE(buffer + L::kOffCodeTable, 4, codeTableOffset);
    JDPutLE(buffer + L::kOffReserved98, 4, reserved98);
}

bool JDValueHeader::Decode(const uint8_t* buffer)
{
    const bool plain = MagicIs(buffer, L::kMagicValue);
    if (!plain && !MagicIs(buffer, L::kMagicValueJC))
        return false;
    // Both checks come before the first assignment, so a refused buffer leaves the header object
    // as it was.
    if (buffer[L::kOffHalving] > 1)
        return false;
    japaneseChinese = !plain;
    offsetHalving = buffer[L::kOffHalving];
    baseOffset = JDGetLE(buffer + L::kOffBase, 4);
    std::memcpy(title, buffer + L::kOffTitle, L::kTitleSize);
    kindNot1 = buffer[L::kOffKindNot1];
    entryCount = static_cast<int32_t>(JDGetLE(buffer + L::kOffEntryCount, 4));
    kind = buffer[L::kOffKind];
    reserved90 = JDGetLE(buffer + L::kOffReserved90, 4);
    codeTableOffset = JDGetLE(buffer + L::kOffCodeTable, 4);
    reserved98 = JDGetLE(buffer + L::kOffReserved98, 4);
    return true;
}

int JDCheckHeader(std::FILE* file, uint8_t* buffer)
{
    std::memset(buffer, 0, L::kHeaderSize);
    if (std::fseek(file, 0, SEEK_SET) != 0)
        return -1;
    const size_t read = std::fread(buffer, 1, L::kHeaderSize, file);
    // 84 bytes reach exactly to the end of the title (20 + 64). Fields behind a shorter read come
    // out as zero because the buffer was cleared.
    if (read < L::kMinHeaderRead)
        return -1;
    for (const char* magic : kDictionaryMagics) {
        if (MagicIs(buffer, magic))
            return 0;
    }
    return -1;
}

int JDReadHeaderOfFile(const std::string& path, uint8_t* buffer)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return -1;
    const int result = JDCheckHeader(file, buffer);
    std::fclose(file);
    return result;
}

int JDWriteHeader(std::FILE* file, const uint8_t* buffer)
{
    if (std::fseek(file, 0, SEEK_SET) != 0 || std::fwrite(buffer, 1, L::kHeaderSize, file) != L::kHeaderSize)
        return -1;
    return std::fflush(file) == 0 ? 0 : -1;
}

int JDWriteHeaderToPath(const std::string& path, const uint8_t* buffer)
{
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (!file)
        return -1;
    const int result = JDWriteHeader(file, buffer);
    // A failed close turns a successful write into -1, and the stream is closed whether or not the
    // write succeeded.
    return std::fclose(file) == 0 ? result : -1;
}

int JDGetTitleOfFile(const std::string& basePath, size_t size, char* out)
{
    uint8_t buffer[L::kHeaderSize];
    if (size == 0 || JDReadHeaderOfFile(basePath + ".jdc", buffer) != 0)
        return -1;
    size_t length = 0;
    // The second condition reserves room for the terminator: with size 10 at most 9 bytes are
    // copied. The first one stops at 64 when the stored title has no zero byte.
    while (length < L::kTitleSize && length + 1 < size && buffer[L::kOffTitle + length] != 0)
        ++length;
    std::memcpy(out, buffer + L::kOffTitle, length);
    out[length] = 0;
    return 0;
}

int JDSetTitleOfFile(const std::string& basePath, const std::string& title)
{
    const std::string path = basePath + ".jdc";
    uint8_t buffer[L::kHeaderSize];
    if (JDReadHeaderOfFile(path, buffer) != 0)
        return -1;
    // The old title is wiped first so that a shorter one leaves no tail, and the last of the 64
    // bytes stays zero. An open JDValueFile on the same file keeps its own header copy, and its
    // next WriteHeader would put the old title back.
    std::memset(buffer + L::kOffTitle, 0, L::kTitleSize);
    std::memcpy(buffer + L::kOffTitle, title.data(), std::min<size_t>(title.size(), L::kTitleSize - 1));
    return JDWriteHeaderToPath(path, buffer);
}

// ---------------------------------------------------------------- value file

JDValueFile::~JDValueFile()
{
    // The result is lost here; a caller that must know whether the header was written has to call
    // Close itself.
    Close();
}

bool JDValueFile::Create(const std::string& basePath, uint8_t kind, bool japaneseChinese)
{
    if (IsOpen() || !file_.OpenWrite(basePath + ".jdc", true))
        return false;
    readOnly_ = false;
    headerDirty_ = false;
    position_ = 0;
    header_ = JDValueHeader::ForNewFile(kind, japaneseChinese);
    codeTable_.Reset(false);
    codeTable_.SetJapaneseChinese(japaneseChinese);
    const uint8_t zeros[L::kCodeTableOffset] = {};
    JDRecord codeRecord(&codeTable_);
    codeTable_.ToRecord(codeRecord);
    // The order matters: Seek(0) places the position at the base offset, file byte 1024, and the
    // four zero bytes fill the space before the code table, which thus starts at file byte 1028. A
    // failure in any step closes the file again.
    const bool ok = WriteHeader() && Seek(0) && WriteBytes(zeros, sizeof zeros) &&
                    codeRecord.WriteAt(*this, L::kCodeTableOffset, L::kCodeTableCapacity);
    if (!ok)
        file_.Close();
    return ok;
}

// The header check of JDCheckHeader, on the open file.
bool JDValueFile::CheckHeader(uint8_t* buffer)
{
    std::memset(buffer, 0, L::kHeaderSize);
    // Asking for no more than the file holds lets a file shorter than 1024 bytes, but of at least
    // 84, still pass.
    const size_t read = static_cast<size_t>(std::min<uint64_t>(file_.Size(), L::kHeaderSize));
    if (read < L::kMinHeaderRead || !file_.Read(0, buffer, read))
        return false;
    for (const char* magic : kDictionaryMagics) {
        if (MagicIs(buffer, magic))
            return true;
    }
    return false;
}

bool JDValueFile::Open(const std::string& basePath, bool writable)
{
    if (IsOpen())
        return false;
    const std::string path = basePath + ".jdc";
    if (!(writable ? file_.OpenWrite(path, false) : file_.OpenRead(path)))
        return false;
    readOnly_ = !writable;
    headerDirty_ = false;
    position_ = 0;
    uint8_t buffer[L::kHeaderSize];
    // A base below 1024 would let value offsets reach into the header. The code table comes last
    // because reading it needs the decoded base and table offsets.
    const bool ok = CheckHeader(buffer) && header_.Decode(buffer) && header_.baseOffset >= L::kHeaderSize &&
                    LoadCodeTable();
    if (!ok)
        file_.Close();
    return ok;
}

bool JDValueFile::LoadCodeTable()
{
    JDRecord codeRecord;
    if (!codeRecord.Read(*this, header_.codeTableOffset) || codeRecord.deleted)
        return false;
    codeTable_.FromRecord(codeRecord);
    // The variant flag comes from the header's magic, so it is applied separately from the names
    // in the record.
    codeTable_.SetJapaneseChinese(header_.japaneseChinese);
    return true;
}

bool JDValueFile::SaveCodeTable()
{
    // Nothing is written when all names are already in the file. Otherwise the stored record is
    // read back first, to be extended and to learn its capacity.
    if (codeTable_.WrittenCount() >= codeTable_.Size())
        return true;
    JDRecord codeRecord;
    if (!codeRecord.Read(*this, header_.codeTableOffset) || codeRecord.deleted)
        return false;
    // The names count as written only once the record took them.
    JDCodeTable pending = codeTable_;
    pending.ToRecord(codeRecord);
    codeRecord.codeTable = &codeTable_;
    // The capacity read from the file stays the limit, because entry records follow directly
    // behind this one and growing it would overwrite them.
    if (!codeRecord.WriteAt(*this, header_.codeTableOffset, codeRecord.capacity))
        return false;
    codeTable_ = pending;
    return true;
}

bool JDValueFile::Close()
{
    // Closing an unopened file counts as success, so repeated calls and the destructor do no harm.
    if (!IsOpen())
        return true;
    bool ok = true;
    if (headerDirty_ && !readOnly_)
        ok = WriteHeader();
    // file_.Close() stands on the left of && so that it runs even after a failed header write;
    // swapped, the file would stay open.
    ok = file_.Close() && ok;
    return ok;
}

bool JDValueFile::WriteHeader()
{
    uint8_t buffer[L::kHeaderSize];
    header_.Encode(buffer);
    // Goes to file offset 0 without touching position_, so a sequence of ReadBytes or WriteBytes
    // is not disturbed. The dirty mark survives a failure.
    if (!file_.Write(0, buffer, sizeof buffer))
        return false;
    headerDirty_ = false;
    return true;
}

bool JDValueFile::Seek(uint64_t valueOffset)
{
    // The limit is tested by subtraction so that the sum cannot overflow first: with a 32-bit long
    // and base 1024 the highest value offset is 2147482623. The file's size is not checked here.
    if (!IsOpen() || valueOffset > static_cast<uint64_t>(LONG_MAX) - header_.baseOffset)
        return false;
    position_ = header_.baseOffset + valueOffset;
    return true;
}

bool JDValueFile::ReadBytes(void* bytes, size_t size)
{
    // A failed read leaves the position where it was, as WriteBytes does for a failed write.
    if (!file_.Read(position_, bytes, size))
        return false;
    position_ += size;
    return true;
}

bool JDValueFile::WriteBytes(const void* bytes, size_t size)
{
    if (readOnly_ || !file_.Write(position_, bytes, size))
        return false;
    position_ += size;
    return true;
}

bool JDValueFile::Flush()
{
    // A header marked dirty stays unwritten here; WriteHeader or Close takes care of it.
    return IsOpen();
}

bool JDValueFile::ValueLength(uint64_t& length)
{
    // Without the size check the unsigned difference would wrap to a huge length for a file that
    // ends before its base.
    if (!IsOpen() || file_.Size() < header_.baseOffset)
        return false;
    length = file_.Size() - header_.baseOffset;
    return true;
}

const uint8_t* JDValueFile::View(uint64_t valueOffset, size_t size, uint8_t* scratch)
{
    // Works on its own offset and leaves the Seek position alone.
    return IsOpen() ? file_.View(header_.baseOffset + valueOffset, size, scratch) : nullptr;
}
