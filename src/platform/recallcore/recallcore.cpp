// The TM file library: TMX 1.4 files read with libxml2's stream reader and written with its text
// writer. Files are read without the network, without loading external entities and without
// substituting entities: a reference to any entity but the five predefined ones makes the file
// unreadable, so a file can neither reach outside itself nor grow by expansion.

#include "recallcore/qztm.h"

#include <libxml/xmlreader.h>
#include <libxml/xmlwriter.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>

// Implements the interfaces of qztm.h and exports four C-linkage factories that create a reader, a
// writer, an entry or a property set. Reading pulls XML nodes one at a time and turns each
// translation unit into an Entry with up to two texts, UTF-16 in memory and UTF-8 at the libxml2
// boundary. Writing takes the opposite path: Create writes the header and opens the body, Write
// adds one unit, and Close finishes the temporary file and renames it over the target. After a
// failure the reader refuses more reads until the next Open, and the writer drops its temporary
// file and needs a new Create.
#define RECALLCORE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int kOk = 0;
constexpr int kFailed = -1;

// Null gives an empty string. A surrogate without its partner becomes U+FFFD, so the result is
// valid UTF-8 whatever the caller passes.
std::string ToUtf8(const char16_t* text)
{
    std::string out;
    if (text == nullptr) return out;
    // One UTF-16 unit needs at most three bytes and a surrogate pair four, so three per unit is
    // enough for the whole text.
    out.reserve(std::char_traits<char16_t>::length(text) * 3);
    for (const char16_t* p = text; *p != 0; ++p) {
        char32_t c = *p;
        // Looking at p[1] stays within the text, because *p is not the terminator; at the last
        // character p[1] is the terminator and fails the range test.
        if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of
            // p then skips the second half of the pair.
            c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
            ++p;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Example: U+3042 becomes E3 81 82, with the top 4 bits in the first byte and 6 bits
            // in each of the next two.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// libxml2 hands over only well-formed UTF-8.
std::u16string ToUtf16(const std::string& text)
{
    std::u16string out;
    // UTF-16 never needs more units than UTF-8 needs bytes, so the buffer does not grow again.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        char32_t c;
        size_t n;
        if (b < 0x80) {
            c = b;
            n = 1;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            n = 2;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            n = 3;
        } else {
            c = b & 0x07;
            n = 4;
        }
        // Each continuation byte adds its low 6 bits. The bound on i + k keeps a sequence cut off
        // at the end from reading past the text.
        for (size_t k = 1; k < n && i + k < text.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += n;
        if (c >= 0x10000) {
            // Splits a code point above U+FFFF into a pair: 0x1F600 leaves 0xF600, whose upper
            // part 0x3D gives D83D and whose lower ten bits 0x200 give DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

// Null marks a language that cannot be written; Create and Write both treat it as a failure.
const char* LanguageCode(int language)
{
    switch (language) {
    case qztm::kLangEnglish: return "en";
    case qztm::kLangJapanese: return "ja";
    default: return nullptr;
    }
}

// "en", "en-US", "EN_gb" ... ; 0 for a language the program does not use.
int LanguageOf(const std::string& code)
{
    // Setting bit 0x20 lowers ASCII letters, so case does not matter. The third character must be
    // a separator: "en-US" matches, "eng" does not.
    auto starts = [&](const char* two) {
        return code.size() >= 2 && (code[0] | 0x20) == two[0] && (code[1] | 0x20) == two[1] &&
               (code.size() == 2 || code[2] == '-' || code[2] == '_');
    };
    if (starts("en")) return qztm::kLangEnglish;
    if (starts("ja")) return qztm::kLangJapanese;
    return 0;
}

// TMX dates: "YYYYMMDDThhmmssZ".
std::string FormatDate(int64_t time)
{
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm utc{};
    // A time that cannot be broken down into a calendar date gives an empty string.
    if (gmtime_r(&t, &utc) == nullptr) return {};
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Returns 0, the value for an unknown time, when the length is not 16 or not all six numbers can
// be read. The field widths split the run of digits: "20240131T093000Z" reads as 2024, 1, 31, 9,
// 30, 0.
int64_t ParseDate(const std::string& text)
{
    std::tm utc{};
    if (text.size() != 16 || std::sscanf(text.c_str(), "%4d%2d%2dT%2d%2d%2dZ", &utc.tm_year, &utc.tm_mon, &utc.tm_mday,
                                         &utc.tm_hour, &utc.tm_min, &utc.tm_sec) != 6)
        return 0;
    // struct tm counts years from 1900 and months from 0, so 2024 and 1 become 124 and 0.
    utc.tm_year -= 1900;
    utc.tm_mon -= 1;
    // timegm takes the fields as UTC; mktime would shift the result by the local time zone.
    return static_cast<int64_t>(timegm(&utc));
}

// Holds names and values as UTF-8, ready for the writer. The map keeps them sorted, so properties
// are written in name order and not in the order they were set.
class Properties final : public qztm::TMProperties
{
public:
    // The interfaces have protected, non-virtual destructors, so objects are destroyed here, where
    // the concrete type is known. The object must have come from new, and the pointer is dead
    // afterwards.
    void Release() override { delete this; }
    void Set(const char16_t* name, const char16_t* value) override { m_values[ToUtf8(name)] = ToUtf8(value); }
    const std::map<std::string, std::string>& Values() const { return m_values; }

private:
    std::map<std::string, std::string> m_values;
};

// One translation unit in memory, filled by the reader or by the program and consumed by the
// writer. A text that is set but empty differs from one that is not set: the first is written as
// an empty segment, the second is left out.
class Entry final : public qztm::TMEntry
{
public:
    void Release() override { delete this; }
    const char16_t* GetText(int language) const override
    {
        // An unused language and an unset text both give null. Otherwise the pointer leads into
        // the slot's own string, so changing that text invalidates it.
        const Slot* slot = Find(language);
        return slot != nullptr && slot->set ? slot->text.c_str() : nullptr;
    }
    void SetText(int language, const char16_t* text) override
    {
        // A language without a slot is ignored silently. Null clears the text, while an empty
        // string counts as set.
        if (Slot* slot = Find(language)) {
            slot->set = text != nullptr;
            slot->text = text != nullptr ? text : u"";
        }
    }
    // Used by the reader, which collects a segment in UTF-8. Even an empty segment marks the text
    // as set.
    void SetTextUtf8(int language, const std::string& text)
    {
        if (Slot* slot = Find(language)) {
            slot->set = true;
            slot->text = ToUtf16(text);
        }
    }
    int64_t GetCreationTime() const override { return m_time; }
    void SetCreationTime(int64_t time) override { m_time = time; }
    // No creator and an empty creator are the same thing here: both are reported as null, and the
    // writer then omits the attribute.
    const char16_t* GetCreator() const override { return m_creator.empty() ? nullptr : m_creator.c_str(); }
    void SetCreator(const char16_t* name) override { m_creator = name != nullptr ? name : u""; }
    // Calls f(language, text) for each text set, English first.
    template <class F>
    void ForEachText(F f) const
    {
        for (const Slot& slot : m_slots)
            if (slot.set) f(slot.language, slot.text);
    }

private:
    // The two languages the program uses; texts of others are not kept.
    struct Slot
    {
        int language;
        bool set = false;
        std::u16string text;
    };
    Slot* Find(int language)
    {
        for (Slot& slot : m_slots)
            if (slot.language == language) return &slot;
        return nullptr;
    }
    // Reuses the search above; the cast is undone at once, since the slot is handed back as const.
    const Slot* Find(int language) const { return const_cast<Entry*>(this)->Find(language); }

    // The order of the slots is the order in which ForEachText visits the texts, and so the order
    // of the variants in a written unit.
    Slot m_slots[2] = {{qztm::kLangEnglish, false, {}}, {qztm::kLangJapanese, false, {}}};
    int64_t m_time = 0;
    std::u16string m_creator;
};

// A missing attribute and an empty one both give an empty string. libxml2 returns an allocated
// copy, which has to be freed with xmlFree after it has been copied to out.
std::string Attribute(xmlTextReaderPtr reader, const char* name)
{
    xmlChar* value = xmlTextReaderGetAttribute(reader, reinterpret_cast<const xmlChar*>(name));
    std::string out = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return out;
}

// Inline elements of a segment whose content is the original's native code, not text.
bool IsCodeElement(const char* name)
{
    // Inline elements not listed here, such as "hi", keep their text as part of the segment.
    for (const char* code : {"bpt", "ept", "ph", "it", "ut"})
        if (std::strcmp(name, code) == 0) return true;
    return false;
}

// Pulls units from one open file. Open comes first, then ReadNext until it reports the end or
// fails; the same object can open another file afterwards.
class Reader final : public qztm::TMFileReader
{
public:
    ~Reader() { Close(); }
    void Release() override { delete this; }

    int Open(const char* path, int kind, const char* encoding, int, int, int) override
    {
        // Frees a reader left from an earlier Open, so that opening twice does not leak it.
        Close();
        if (path == nullptr || kind != qztm::kKindTmx) return kFailed;
        struct stat st{};
        // Only regular files are accepted, so a directory or a pipe fails before the parser is
        // involved. The size found here is the base for GetProgress.
        if (::stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return kFailed;
        m_size = st.st_size;
        // Without the option to substitute entities, references in the text arrive as nodes of
        // their own, which is how ReadNext can detect and refuse them.
        m_reader = xmlReaderForFile(path, encoding, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        if (m_reader == nullptr) return kFailed;
        // Parser errors are delivered to OnError, which raises m_bFailed; ReadNext checks the flag
        // after each read.
        xmlTextReaderSetErrorHandler(m_reader, &Reader::OnError, this);
        m_bFailed = false;
        m_bSeenRoot = false;
        return kOk;
    }

    // Moves node by node until a unit is complete, then hands its ownership to the caller. Where
    // it stands is kept in language, segDepth and codeDepth, which are local because each call
    // returns between units.
    int ReadNext(qztm::TMEntry** out, int* status) override
    {
        // Both results are set before any check, so a failing call never leaves an old entry
        // pointer behind.
        if (out != nullptr) *out = nullptr;
        if (status != nullptr) *status = 0;
        if (out == nullptr || status == nullptr || m_reader == nullptr || m_bFailed) return kFailed;
        Entry* entry = nullptr;
        int language = 0;
        // Depth of the open segment, or -1 outside one; codeDepth below does the same for the
        // outermost code element inside the segment.
        int segDepth = -1;
        int codeDepth = -1;
        std::string segment;
        // Frees the unfinished unit and makes the failure lasting: later calls fail until the file
        // is opened again.
        auto fail = [&] {
            delete entry;
            m_bFailed = true;
            return kFailed;
        };
        for (;;) {
            const int read = xmlTextReaderRead(m_reader);
            if (read < 0 || m_bFailed) return fail();
            if (read == 0) {
                // The end of the file inside a unit, or a file that was no TMX, is bad input.
                if (entry != nullptr || !m_bSeenRoot) return fail();
                *status = 1;
                return kOk;
            }
            const int type = xmlTextReaderNodeType(m_reader);
            const int depth = xmlTextReaderDepth(m_reader);
            const char* name = reinterpret_cast<const char*>(xmlTextReaderConstLocalName(m_reader));
            if (name == nullptr) name = "";
            if (type == XML_READER_TYPE_ENTITY_REFERENCE || type == XML_READER_TYPE_ENTITY) return fail();
            if (type == XML_READER_TYPE_ELEMENT) {
                if (!m_bSeenRoot) {
                    // The first element must be the TMX root, so another kind of XML file is
                    // refused at once instead of reading as one without units.
                    if (std::strcmp(name, "tmx") != 0) return fail();
                    m_bSeenRoot = true;
                }
                // An element written as <x/> has no end node, so its work must be finished here
                // and no depth may be recorded for it.
                const bool empty = xmlTextReaderIsEmptyElement(m_reader) == 1;
                if (segDepth >= 0) {
                    // Only the outermost code element is recorded. Elements nested in it leave
                    // codeDepth alone, so text is skipped until that outer one ends.
                    if (codeDepth < 0 && IsCodeElement(name) && !empty) codeDepth = depth;
                } else if (std::strcmp(name, "tu") == 0) {
                    // A unit that starts before the previous one ended replaces it, and the
                    // unfinished one is freed.
                    delete entry;
                    entry = new Entry;
                    ReadUnitAttributes(*entry);
                    if (empty) {
                        *out = entry;
                        return kOk;
                    }
                } else if (entry != nullptr && std::strcmp(name, "tuv") == 0) {
                    std::string lang = Attribute(m_reader, "xml:lang");
                    // Falls back to the plain "lang" attribute when "xml:lang" is missing or
                    // empty. A language the program does not use gives 0, and the segment's text
                    // is then dropped.
                    if (lang.empty()) lang = Attribute(m_reader, "lang");
                    language = LanguageOf(lang);
                } else if (entry != nullptr && std::strcmp(name, "seg") == 0) {
                    segment.clear();
                    if (empty) {
                        if (language != 0) entry->SetText(language, u"");
                    } else {
                        segDepth = depth;
                    }
                }
                continue;
            }
            // A segment can arrive in several pieces, split by inline elements or CDATA, so they
            // are appended. Whitespace nodes count too, or the space between two inline elements
            // would be lost.
            if (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA ||
                type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE) {
                if (segDepth >= 0 && codeDepth < 0) {
                    const char* value = reinterpret_cast<const char*>(xmlTextReaderConstValue(m_reader));
                    if (value != nullptr) segment += value;
                }
                continue;
            }
            if (type != XML_READER_TYPE_END_ELEMENT) continue;
            // An end node has the depth of its start node, which tells the matching end from
            // nested ones. In <seg>Press <ph>x</ph>now</seg> with seg at depth 4, ph sets
            // codeDepth to 5, its "x" is skipped, its end resets codeDepth, and the segment ends
            // as "Press now".
            if (codeDepth >= 0 && depth == codeDepth) {
                codeDepth = -1;
            } else if (segDepth >= 0 && depth == segDepth) {
                segDepth = -1;
                if (language != 0 && entry != nullptr) entry->SetTextUtf8(language, segment);
            } else if (segDepth < 0 && std::strcmp(name, "tuv") == 0) {
                language = 0;
            } else if (segDepth < 0 && entry != nullptr && std::strcmp(name, "tu") == 0) {
                *out = entry;
                return kOk;
            }
        }
    }

    // Percent of the size found by Open: 512 of 2048 bytes gives 25. The product is formed in 64
    // bits, and the result is capped at 100.
    int GetProgress() const override
    {
        if (m_reader == nullptr || m_size <= 0) return 0;
        const long consumed = xmlTextReaderByteConsumed(m_reader);
        return consumed <= 0 ? 0 : static_cast<int>(std::min<int64_t>(100, consumed * int64_t{100} / m_size));
    }

    void Close() override
    {
        if (m_reader != nullptr) xmlFreeTextReader(m_reader);
        m_reader = nullptr;
    }

private:
    // The creation date and creator of a unit, read in place.
    void ReadUnitAttributes(Entry& entry)
    {
        for (int more = xmlTextReaderMoveToFirstAttribute(m_reader); more == 1;
             more = xmlTextReaderMoveToNextAttribute(m_reader)) {
            const char* name = reinterpret_cast<const char*>(xmlTextReaderConstName(m_reader));
            const char* value = reinterpret_cast<const char*>(xmlTextReaderConstValue(m_reader));
            if (name == nullptr || value == nullptr) continue;
            if (std::strcmp(name, "creationdate") == 0) entry.SetCreationTime(ParseDate(value));
            if (std::strcmp(name, "creationid") == 0) entry.SetCreator(ToUtf16(value).c_str());
        }
        // Returns from the attributes to the element that owns them, so that the reader stands on
        // the unit's start node again.
        xmlTextReaderMoveToElement(m_reader);
    }

    // Static because libxml2 calls it through a C function pointer; self is the Reader passed in
    // Open. Warnings do not stop the reading.
    static void OnError(void* self, const char*, xmlParserSeverities severity, xmlTextReaderLocatorPtr)
    {
        if (severity == XML_PARSER_SEVERITY_ERROR || severity == XML_PARSER_SEVERITY_VALIDITY_ERROR)
            static_cast<Reader*>(self)->m_bFailed = true;
    }

    xmlTextReaderPtr m_reader = nullptr;
    int64_t m_size = 0;
    bool m_bFailed = false;
    bool m_bSeenRoot = false;
};

// Writes one file at a time, in the order Create, Write for each unit, Close. An open m_writer
// means a file is in progress, and a non-empty m_strTemp names a temporary file that still has to
// be renamed or removed.
class Writer final : public qztm::TMFileWriter
{
public:
    // A writer released without a successful Close discards its temporary file and leaves the
    // target untouched.
    ~Writer() { Abandon(); }
    void Release() override { delete this; }

    int Create(const char* path, int kind, const char* encoding, const int* languages, int languageCount,
               const qztm::TMProperties* properties, int) override
    {
        Abandon();
        // Only the first language is used, as the header's source language, so it must be one with
        // a code.
        if (path == nullptr || *path == '\0' || kind != qztm::kKindTmx || languages == nullptr || languageCount < 1 ||
            LanguageCode(languages[0]) == nullptr)
            return kFailed;
        m_strPath = path;
        // Written beside the target and put in place by Close, so that a failed export never
        // leaves a half-written file in place of the old one.
        std::string temp = m_strPath + ".XXXXXX";
        // mkstemp replaces the X's in place with a unique name and creates the file. It lies in
        // the target's directory, so the later rename stays within one file system.
        const int fd = ::mkstemp(temp.data());
        if (fd < 0) return kFailed;
        ::close(fd);
        // Recorded only once the file exists; from here on Abandon removes it on any failure.
        m_strTemp = temp;
        m_writer = xmlNewTextWriterFilename(m_strTemp.c_str(), 0);
        if (m_writer == nullptr) return Fail();
        xmlTextWriterSetIndent(m_writer, 1);
        bool ok = xmlTextWriterStartDocument(m_writer, nullptr, encoding != nullptr ? encoding : "UTF-8", nullptr) >= 0;
        // The chain stops at the first call that fails, and ok carries that result to the end of
        // the method.
        ok = ok && Start("tmx") && Attr("version", "1.4") && Start("header") &&
             Attr("creationtool", "recallcore") && Attr("creationtoolversion", "1.0") && Attr("segtype", "sentence") &&
             Attr("o-tmf", "recallcore") && Attr("adminlang", "en") && Attr("srclang", LanguageCode(languages[0])) &&
             Attr("datatype", "plaintext");
        if (ok && properties != nullptr) {
            // The cast relies on the properties coming from this library's own factory; another
            // implementation of the interface must not be passed.
            for (const auto& [name, value] : static_cast<const Properties*>(properties)->Values()) {
                ok = ok && Start("prop") && Attr("type", name.c_str()) &&
                     xmlTextWriterWriteString(m_writer, reinterpret_cast<const xmlChar*>(value.c_str())) >= 0 && End();
            }
        }
        // This End closes the header. The body and the root stay open for the units, and Close
        // ends them.
        ok = ok && End() && Start("body");
        return ok ? kOk : Fail();
    }

    int Write(const qztm::TMEntry* entry) override
    {
        if (m_writer == nullptr || entry == nullptr) return kFailed;
        // As with the properties, the entry must be one made by this library, because ForEachText
        // is not part of the interface.
        const auto* e = static_cast<const Entry*>(entry);
        bool ok = Start("tu");
        // Units of one export share their date and creator: each is worked out once.
        if (e->GetCreationTime() != m_nDateOf || m_strDate.empty()) {
            // The test for an empty m_strDate covers the first unit, whose time may equal the
            // initial 0 of m_nDateOf.
            m_nDateOf = e->GetCreationTime();
            m_strDate = FormatDate(m_nDateOf);
        }
        // Time 0 means unknown, so no date is written instead of 1970.
        if (ok && e->GetCreationTime() != 0) ok = Attr("creationdate", m_strDate.c_str());
        const char16_t* creator = e->GetCreator();
        // This compares the characters, not the pointers, so equal names from different entries
        // share one conversion.
        if (creator != nullptr && m_strCreatorOf != creator) {
            m_strCreatorOf = creator;
            m_strCreator = ToUtf8(creator);
        }
        if (ok && creator != nullptr) ok = Attr("creationid", m_strCreator.c_str());
        // Writes one variant with one segment per text that is set. libxml2 escapes markup
        // characters such as < and &. After a failure ok stays false, and the remaining texts
        // write nothing.
        e->ForEachText([&](int language, const std::u16string& text) {
            const char* code = LanguageCode(language);
            ok = ok && code != nullptr && Start("tuv") && Attr("xml:lang", code) && Start("seg") &&
                 xmlTextWriterWriteString(m_writer, reinterpret_cast<const xmlChar*>(ToUtf8(text.c_str()).c_str())) >= 0 &&
                 End() && End();
        });
        ok = ok && End();
        // One failed unit abandons the whole file: m_writer becomes null, so later calls to Write
        // and Close fail too.
        return ok ? kOk : Fail();
    }

    int Close() override
    {
        if (m_writer == nullptr) return kFailed;
        // Ending the document also closes the body and root elements that are still open.
        const bool ended = xmlTextWriterEndDocument(m_writer) >= 0 && xmlTextWriterFlush(m_writer) >= 0;
        // Freeing the writer closes its file, so this has to come before the sync and the rename.
        xmlFreeTextWriter(m_writer);
        m_writer = nullptr;
        // The finished file takes the old one's place in one step: the old file stays whole until then.
        // It reaches the disk first, or a crash just after the rename could leave an empty memory file.
        if (!ended || !Durable(m_strTemp) || std::rename(m_strTemp.c_str(), m_strPath.c_str()) != 0) return Fail();
        // The temporary name no longer exists after the rename; clearing it tells Abandon that
        // there is nothing to remove.
        m_strTemp.clear();
        return kOk;
    }

private:
    bool Start(const char* name) { return xmlTextWriterStartElement(m_writer, reinterpret_cast<const xmlChar*>(name)) >= 0; }
    bool End() { return xmlTextWriterEndElement(m_writer) >= 0; }
    bool Attr(const char* name, const char* value)
    {
        return xmlTextWriterWriteAttribute(m_writer, reinterpret_cast<const xmlChar*>(name),
                                           reinterpret_cast<const xmlChar*>(value)) >= 0;
    }
    // Opens the finished file again only to get a descriptor for fsync, which flushes the file's
    // data whichever descriptor wrote it.
    static bool Durable(const std::string& path)
    {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) return false;
        const bool synced = ::fsync(fileno(file)) == 0;
        std::fclose(file);
        return synced;
    }
    int Fail()
    {
        Abandon();
        return kFailed;
    }
    // Brings the writer back to its idle state and may be called repeatedly. The libxml2 writer is
    // freed first, so the file is closed before it is removed.
    void Abandon()
    {
        if (m_writer != nullptr) xmlFreeTextWriter(m_writer);
        m_writer = nullptr;
        if (!m_strTemp.empty()) std::remove(m_strTemp.c_str());
        m_strTemp.clear();
    }

    xmlTextWriterPtr m_writer = nullptr;
    std::string m_strPath;
    std::string m_strTemp;
    int64_t m_nDateOf = 0;
    std::string m_strDate;
    std::u16string m_strCreatorOf;
    std::string m_strCreator;
};

// Shared body of the factories. The non-throwing new turns a lack of memory into a null object and
// a failure code, so no bad_alloc from it crosses the C interface.
template <class Interface, class Impl>
int Make(Interface** out)
{
    if (out == nullptr) return kFailed;
    *out = new (std::nothrow) Impl;
    return *out != nullptr ? kOk : kFailed;
}

} // namespace

RECALLCORE_EXPORT int tm_create_file_reader(qztm::TMFileReader** out) { return Make<qztm::TMFileReader, Reader>(out); }
RECALLCORE_EXPORT int tm_create_file_writer(qztm::TMFileWriter** out) { return Make<qztm::TMFileWriter, Writer>(out); }
RECALLCORE_EXPORT int tm_create_entry(qztm::TMEntry** out) { return Make<qztm::TMEntry, Entry>(out); }
RECALLCORE_EXPORT int tm_create_properties(qztm::TMProperties** out) { return Make<qztm::TMProperties, Properties>(out); }
