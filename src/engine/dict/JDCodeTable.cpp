/*
 * Translates between a file's local code indices and the registry's global codes through two
 * vectors that Append keeps in step. Local 0 is reserved, so 0 can mean "no code" in both
 * directions. Loading gives each name the next local index in the order read, and encoding a code
 * adds it when it is missing. writtenCount_ divides the locals already stored from those that
 * ToRecord still has to append, so ToRecord must run after the last encoding.
 */
#include "dict/JDCodeTable.h"

#include "codes/JDCodeRegistry.h"
#include "dict/JDRecord.h"
#include "dict/JDToken.h"

#include <atomic>

namespace {

// Spare room in the reverse table beyond the registry's count, and also the step by which that
// table grows.
constexpr int32_t kReverseSlack = 500;
// Stands in for a name that cannot be found, so that the written list keeps one name per local
// index.
constexpr char kInvalidName[] = "__INVALID__";

constexpr JDField kJapaneseFields[] = {JDFieldPOS, JDFieldIT, JDFieldKFORM};
constexpr JDField kEnglishFields[] = {JDFieldPOS,        JDFieldEPOS,     JDFieldUSAGE,
                                      JDFieldCOUNT,      JDFieldNUMBER,   JDFieldINDEFINITE,
                                      JDFieldDEFINITE,   JDFieldGINFO,    JDFieldCASE};

int32_t RegistryCodeCount()
{
    const JDCodeRegistry* registry = JDCodeRegistry::Installed();
    return registry ? registry->CodeCount() : 0;
}

uint64_t NewIdentity()
{
    static std::atomic<uint64_t> last{0};
    return ++last;
}

} // namespace

JDCodeTable::JDCodeTable()
{
    localToGlobal_.reserve(1000);
    Clear();
}

JDCodeTable::JDCodeTable(const JDCodeTable& other)
    : localToGlobal_(other.localToGlobal_), globalToLocal_(other.globalToLocal_), writtenCount_(other.writtenCount_),
      japaneseChinese_(other.japaneseChinese_), identity_(NewIdentity())
{
}

JDCodeTable& JDCodeTable::operator=(const JDCodeTable& other)
{
    // Self-assignment keeps the identity, and with it any caches keyed on it.
    if (this != &other) {
        localToGlobal_ = other.localToGlobal_;
        globalToLocal_ = other.globalToLocal_;
        writtenCount_ = other.writtenCount_;
        japaneseChinese_ = other.japaneseChinese_;
        identity_ = NewIdentity();
    }
    return *this;
}

void JDCodeTable::Clear()
{
    identity_ = NewIdentity();
    // The entry at 0 is a placeholder; the first appended code becomes local 1.
    localToGlobal_.assign(1, 0);
    writtenCount_ = 1;
    japaneseChinese_ = false;
    globalToLocal_.assign(static_cast<size_t>(RegistryCodeCount() + kReverseSlack), 0);
}

void JDCodeTable::Reset(bool english)
{
    Clear();
    const JDCodeRegistry* registry = JDCodeRegistry::Installed();
    if (!registry)
        return;
    auto appendField = [&](JDField field) {
        int32_t first = 0;
        int32_t count = 0;
        if (!registry->FieldCodes(field, first, count))
            return;
        for (int32_t code = first; code < first + count; ++code)
            Append(code);
    };
    if (english) {
        for (JDField field : kEnglishFields)
            appendField(field);
    } else {
        for (JDField field : kJapaneseFields)
            appendField(field);
    }
}

void JDCodeTable::Append(int32_t global)
{
    const auto local = static_cast<int32_t>(localToGlobal_.size());
    localToGlobal_.push_back(global);
    // Such a code still takes up a local index, which keeps later indices in place, but gets no
    // reverse entry.
    if (global < 1)
        return;
    if (static_cast<size_t>(global) >= globalToLocal_.size()) {
        // Grows by whole steps until global is a valid index: with 600 entries, global 1250 gives
        // 650 / 500 + 1 = 2 steps and 1,600 entries; global 600 gives one step and 1,100.
        const int32_t steps = (global - static_cast<int32_t>(globalToLocal_.size())) / kReverseSlack + 1;
        globalToLocal_.resize(globalToLocal_.size() + static_cast<size_t>(steps) * kReverseSlack, 0);
    }
    // When a global is appended twice, both locals decode to it, but encoding uses the later one.
    globalToLocal_[static_cast<size_t>(global)] = local;
}

int32_t JDCodeTable::GetLocalIndex(int32_t global)
{
    if (global < 1)
        return 0;
    if (const int32_t local = FindLocalIndex(global); local != 0)
        return local;
    const auto local = static_cast<int32_t>(localToGlobal_.size());
    Append(global);
    return local;
}

int32_t JDCodeTable::GetCode(int32_t local) const
{
    if (local < 1 || local >= Size())
        return 0;
    return localToGlobal_[static_cast<size_t>(local)];
}

int32_t JDCodeTable::FindLocalIndex(int32_t global) const
{
    if (global < 1 || static_cast<size_t>(global) >= globalToLocal_.size())
        return 0;
    return globalToLocal_[static_cast<size_t>(global)];
}

int32_t JDCodeTable::AddByName(const std::string& name)
{
    JDCodeRegistry* registry = JDCodeRegistry::Installed();
    int32_t code = 0;
    if (registry) {
        code = registry->CodeByName(name);
        if (code == 0)
            code = registry->RegisterUnknownCode(name);
    }
    // Appends even when the code is already in the table, because the position of a name in its
    // list is its local index. Without a registry the code is 0 and the index is still used up.
    const auto local = static_cast<int32_t>(localToGlobal_.size());
    Append(code);
    return local;
}

std::string JDCodeTable::NameOf(int32_t local) const
{
    const JDCodeRegistry* registry = JDCodeRegistry::Installed();
    std::string name = registry ? registry->CodeName(GetCode(local)) : std::string();
    return name.empty() ? std::string(kInvalidName) : name;
}

void JDCodeTable::FromRecord(JDRecord& record)
{
    Clear();
    const std::vector<uint8_t>& body = record.body;
    size_t cursor = 0;
    int32_t value = 0;
    std::string text;
    for (;;) {
        const int kind = JDDecodeToken(this, body.data(), body.size(), cursor, value, text);
        if (kind == JDTokenString) {
            AddByName(text);
            continue;
        }
        if (kind != JDTokenCode)
            break;
        // Strings count as code names except after this code: it is followed by an integer n and n
        // strings, which are read past so that they take no local index.
        if (value != JDCodeSRCFILE)
            continue;
        if (JDDecodeToken(this, body.data(), body.size(), cursor, value, text) != JDTokenInt)
            break;
        const int32_t sourceFiles = value;
        for (int32_t skipped = 0; skipped < sourceFiles; ++skipped) {
            if (JDDecodeToken(this, body.data(), body.size(), cursor, value, text) != JDTokenString)
                break;
        }
    }
    // Everything loaded counts as written, so ToRecord appends just what is added later.
    writtenCount_ = Size();
}

void JDCodeTable::ToRecord(JDRecord& record)
{
    if (writtenCount_ >= Size())
        return;
    std::vector<uint8_t> body;
    // A count of 1 means that no name has been stored yet, so the body is built from nothing
    // instead of extended.
    if (writtenCount_ > 1)
        body = record.body;
    for (int32_t local = writtenCount_; local < Size(); ++local)
        JDEncodeString(NameOf(local), body);
    record.SetBody(body);
    writtenCount_ = Size();
}

void JDCodeTable::FromText(const std::string& text, char separator)
{
    Clear();
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        // An empty piece before a separator keeps its index, but one at the end of the text is
        // dropped: with a comma, "a,,b" gives three locals and "a," gives one.
        if (end > start || end < text.size())
            AddByName(text.substr(start, end - start));
        start = end + 1;
    }
    writtenCount_ = Size();
}

void JDCodeTable::ToText(std::string& text, char separator)
{
    text.clear();
    for (int32_t local = 1; local < Size(); ++local) {
        if (local > 1)
            text += separator;
        text += NameOf(local);
    }
    writtenCount_ = Size();
}

void JDCodeTable::EncodeCode(int32_t global, std::vector<uint8_t>& out)
{
    // May append the code to the table, so a stored table record can fall behind until ToRecord
    // runs again.
    JDEncodeGroups(GetLocalIndex(global), JDTypeCode, out);
}

void JDCodeTable::EncodeToken(int type, int32_t value, const std::string& text, std::vector<uint8_t>& out)
{
    switch (type) {
    case JDTokenString:
        JDEncodeString(text, out);
        break;
    case JDTokenCode:
        EncodeCode(value, out);
        break;
    case JDTokenInt:
        JDEncodeInt(value, out);
        break;
    default:
        break;
    }
}
