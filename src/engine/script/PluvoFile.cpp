/*
 * Turns a table of compiled script commands into a compact binary image and back. For saving, the
 * whole image is built in memory first, and a value that does not fit marks it as failed, so the
 * disk is touched only when every record could be encoded. For loading, the file is read whole and
 * a bounds-checked cursor decodes the records; a failed check throws Damaged, which PluvoFileRead
 * turns into an error text and an empty table. Writer and reader must change together, as the
 * field order is fixed only by their matching calls.
 */
#include "script/PluvoFile.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace Kelmora {

namespace {

// The file's field table, shared by the writer and the reader.
constexpr char kMagic[4] = {'Q', 'V', 'R', 'K'};
constexpr std::size_t kHeaderSize = 8;       // magic, two zero bytes, record count
constexpr unsigned char kNoAddress = 0x01;
constexpr unsigned char kLastLine = 0x4E;    // "N"
constexpr unsigned char kProgram = 0x0E;
constexpr unsigned char kScrambleStart = 0xA7;
constexpr std::size_t kMax16 = 0xFFFF;
// No real script comes near this; a larger file is refused unread.
constexpr std::size_t kMaxFileSize = 64u << 20;

// PutRecord and GetRecord both ask these two functions which optional fields a type carries, so a
// new type with a target or a substitution must be added here.
bool HasTarget(int32_t type) { return type == PLUVO_JUMP || type == PLUVO_MACTH || type == PLUVO_NOMACTH; }
bool HasSubstitution(int32_t type) { return type == PLUVO_SUB || type == PLUVO_SUBG; }

// Scrambling chains each byte to the stored byte before it; the chain restarts for every block.
void Scramble(const unsigned char* in, std::size_t n, std::string& out)
{
    // With the start value 0xA7 the bytes 41 42 are stored as E6 A4: 41 xor A7, then 42 xor E6.
    unsigned char k = kScrambleStart;
    for (std::size_t i = 0; i < n; ++i) {
        k = static_cast<unsigned char>(in[i] ^ k);
        out += static_cast<char>(k);
    }
}

void Unscramble(const unsigned char* in, std::size_t n, unsigned char* out)
{
    unsigned char k = kScrambleStart;
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = static_cast<unsigned char>(in[i] ^ k);
        // The chain goes on from the stored byte, which is read after out[i] is written, so in and
        // out must be different buffers.
        k = in[i];
    }
}

class Writer {
public:
    // Cleared by a value the format cannot hold and never set again; the bytes are then unusable,
    // so PluvoFileWrite tests it before it opens the file.
    bool ok = true;
    std::string bytes;

    void Put8(unsigned v) { bytes += static_cast<char>(v & 0xFF); }
    void Put16(std::size_t v)
    {
        if (v > kMax16)
            ok = false;
        Put8(static_cast<unsigned>(v >> 8));
        Put8(static_cast<unsigned>(v));
    }
    void PutProgram(const jregprog* prog)
    {
        if (!prog) {
            ok = false;
            return;
        }
        Put16(static_cast<std::size_t>(prog->codeLength));
        Put8(static_cast<unsigned>(prog->flags));
        Scramble(jregcode(prog), static_cast<std::size_t>(prog->codeLength), bytes);
    }
    void PutString(const std::string& s)
    {
        Put16(s.size());
        Scramble(reinterpret_cast<const unsigned char*>(s.data()), s.size(), bytes);
    }
    void PutAddress(const PluvoAddress& a)
    {
        if (a.kind == PluvoAddress::None) {
            Put8(kNoAddress);
        } else if (a.kind == PluvoAddress::LastLine) {
            Put8(kLastLine);
        } else {
            Put8(kProgram);
            PutProgram(a.program.get());
        }
    }
    void PutRecord(const PluvoCmd& cmd)
    {
        // The shortest record is two address markers and the type. A jump to record 5 ends in 00
        // 05, high byte first.
        PutAddress(cmd.first);
        PutAddress(cmd.second);
        Put8(static_cast<unsigned>(cmd.type));
        if (HasSubstitution(cmd.type)) {
            PutProgram(cmd.pattern.get());
            PutString(cmd.replacement);
        }
        if (HasTarget(cmd.type)) {
            if (cmd.target < 0)
                ok = false;
            Put16(static_cast<std::size_t>(cmd.target < 0 ? 0 : cmd.target));
        }
    }
};

// Thrown by the reader when a check fails and caught in PluvoFileRead; what points to a string
// literal, so nobody frees it.
struct Damaged {
    const char* what;
};

// A cursor over the file's bytes that never reads past the end.
class Reader {
public:
    // Only points into bytes, so the string must outlive the reader and stay unchanged.
    explicit Reader(const std::string& bytes) : m_p(reinterpret_cast<const unsigned char*>(bytes.data())), m_left(bytes.size()) {}

    const unsigned char* Take(std::size_t n)
    {
        if (n > m_left)
            throw Damaged{"truncated"};
        const unsigned char* p = m_p;
        m_p += n;
        m_left -= n;
        return p;
    }
    unsigned Get8() { return *Take(1); }
    unsigned Get16()
    {
        const unsigned char* p = Take(2);
        return static_cast<unsigned>(p[0] << 8 | p[1]);
    }
    PluvoProgram GetProgram()
    {
        unsigned length = Get16();
        unsigned flags = Get8();
        // Taken before the allocation, so a length beyond the end of the file is refused first.
        const unsigned char* stored = Take(length);
        PluvoProgram prog(jreg_alloc(static_cast<int>(length)));
        if (!prog)
            throw Damaged{"out of memory"};
        prog->flags = static_cast<int32_t>(flags);
        Unscramble(stored, length, jregcode(prog.get()));
        // The code comes from a file, so it is analysed only once it has passed this check; prog
        // owns the block, which a throw therefore releases.
        if (!jreg_verify(prog.get()))
            throw Damaged{"damaged program"};
        jreg_analyse(prog.get());
        return prog;
    }
    std::string GetString()
    {
        unsigned length = Get16();
        const unsigned char* stored = Take(length);
        std::string s(length, '\0');
        Unscramble(stored, length, reinterpret_cast<unsigned char*>(s.data()));
        return s.substr(0, std::strlen(s.c_str()));
    }
    void GetAddress(PluvoAddress& a)
    {
        unsigned marker = Get8();
        if (marker == kNoAddress)
            return;
        if (marker == kLastLine) {
            a.kind = PluvoAddress::LastLine;
            return;
        }
        if (marker != kProgram)
            throw Damaged{"unknown address marker"};
        a.kind = PluvoAddress::Pattern;
        a.program = GetProgram();
    }
    void GetRecord(PluvoCmd& cmd, std::size_t count)
    {
        GetAddress(cmd.first);
        GetAddress(cmd.second);
        cmd.type = static_cast<int32_t>(Get8());
        if (cmd.type < PLUVO_SUB || cmd.type > PLUVO_END)
            throw Damaged{"unknown command type"};
        if (HasSubstitution(cmd.type)) {
            cmd.pattern = GetProgram();
            cmd.replacement = GetString();
        }
        if (HasTarget(cmd.type)) {
            cmd.target = static_cast<int32_t>(Get16());
            if (static_cast<std::size_t>(cmd.target) >= count)
                throw Damaged{"jump outside the script"};
        }
    }

    std::size_t Left() const { return m_left; }

private:
    const unsigned char* m_p;
    std::size_t m_left;
};

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0 || static_cast<std::size_t>(size) > kMaxFileSize) {
        error = "too large";
        return false;
    }
    in.seekg(0);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

bool PluvoFileIsCompiled(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    char head[sizeof kMagic] = {};
    return in && in.read(head, sizeof head) && std::memcmp(head, kMagic, sizeof kMagic) == 0;
}

int PluvoFileWrite(const std::string& path, const std::vector<PluvoCmd>& table)
{
    std::size_t count = 0;
    while (count < table.size() && table[count].type != PLUVO_END)
        ++count;
    // The end record itself is written, anything after it is not: five records with the end at
    // index 3 give a count of 4.
    count = count < table.size() ? count + 1 : table.size();

    Writer w;
    w.bytes.append(kMagic, sizeof kMagic);
    w.Put16(0);
    w.Put16(count);
    for (std::size_t i = 0; i < count; ++i)
        w.PutRecord(table[i]);
    if (!w.ok)
        return -1;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return -1;
    bool written = std::fwrite(w.bytes.data(), 1, w.bytes.size(), file) == w.bytes.size();
    // fclose runs first, so the file is closed after a short write too, and its result counts
    // because buffered bytes may fail only then.
    return std::fclose(file) == 0 && written ? 0 : -1;
}

bool PluvoFileRead(const std::string& path, std::vector<PluvoCmd>& table, std::string& error)
{
    table.clear();
    error.clear();
    std::string bytes;
    if (!ReadWholeFile(path, bytes, error))
        return false;
    try {
        Reader r(bytes);
        // Passes the magic and the two zero bytes without comparing them; PluvoScript::Load tests
        // the magic beforehand.
        r.Take(kHeaderSize - 2);
        std::size_t count = r.Get16();
        if (count == 0)
            throw Damaged{"no records"};
        if (count * 3 > r.Left())  // every record takes at least three bytes
            throw Damaged{"truncated"};
        // New records have no address set, which GetAddress relies on when it returns early for
        // kNoAddress.
        table.resize(count);
        for (PluvoCmd& cmd : table) {
            cmd.target = 0;
            r.GetRecord(cmd, count);
        }
        const PluvoCmd& last = table.back();
        // An end record with an address could be left unselected, and the interpreter would then
        // step past the end of the table.
        if (last.type != PLUVO_END || last.first.kind != PluvoAddress::None || last.second.kind != PluvoAddress::None)
            throw Damaged{"no end record"};
    } catch (const Damaged& d) {
        table.clear();
        error = d.what;
        return false;
    }
    return true;
}

}  // namespace Kelmora
