#pragma once

#include <iosfwd>
#include <string>

// Conversions between the engine's Shift-JIS text and UTF-16, UTF-8, GBK (936) and UHC (949).
// Wide text is std::wstring holding UTF-16 code units. A character that code page 932 cannot hold
// can travel inside Shift-JIS text as a four-byte extension sequence (lead bytes 0xF0-0xF4, third
// byte 0xF5-0xF9, both in the user-defined area), which carries any code point below 765,625.

// Byte-order marks; the UTF-16 readers and writers take one of the two UTF-16 marks as byte order.
extern const std::string UTF16LE_BOM;
extern const std::string UTF16BE_BOM;
extern const std::string UTF8_BOM;

// Handler for characters that a code page cannot represent.
class UMCallback {
public:
    virtual ~UMCallback() = default;
    // Appends to out the bytes that stand for codePoint; the base appends nothing.
    virtual void OnUnmappable(unsigned codePoint, std::string& out);
};

// Writes the four-byte extension sequence of the code point.
class UMCallbackSJISX : public UMCallback {
public:
    void OnUnmappable(unsigned codePoint, std::string& out) override;
};

// Collects every unmappable code point and writes a fixed replacement for it.
class UMCallbackBasic : public UMCallback {
public:
    explicit UMCallbackBasic(std::string replacement) : m_replacement(std::move(replacement)) {}
    void OnUnmappable(unsigned codePoint, std::string& out) override;
    const std::wstring& Unmapped() const { return m_unmapped; }

private:
    std::wstring m_unmapped;
    std::string m_replacement;
};

// True when every character converts; out then holds the conversion up to the first NUL. On
// failure the content of out is not defined.
bool WideToMultiByte(const std::wstring& wide, unsigned codePage, std::string& out);
bool WideToSJIS(const std::wstring& wide, std::string& out);
// Converts character by character; each one the code page cannot hold (and each unpaired
// surrogate) is replaced by what the handler writes for it. Never fails.
void WideToMultiByteWithCallback(UMCallback& handler, const std::wstring& wide, unsigned codePage, std::string& out);
// Code page 932, with extension sequences for what it cannot hold.
void WideToSJISX(const std::wstring& wide, std::string& out);
// Replaces each unmappable character with replacement; unmapped receives those characters.
void WideToMultiByteReplacing(const std::wstring& wide, std::string& out, unsigned codePage,
                              const std::string& replacement, std::wstring& unmapped);
void WideToSJISReplacing(const std::wstring& wide, std::string& out, const std::string& replacement,
                         std::wstring& unmapped);
void WideToUTF8(const std::wstring& wide, std::string& out);
void WriteUTF8(std::ostream& os, const std::wstring& wide, bool writeMark);
// Writes nothing when mark is not one of the two UTF-16 marks.
void WriteUTF16(std::ostream& os, const std::wstring& wide, const std::string& mark, bool writeMark);
void WriteUTF16LE(std::ostream& os, const std::wstring& wide, bool writeMark);
void WriteUTF16BE(std::ostream& os, const std::wstring& wide, bool writeMark);
void WideToUTF16Bytes(const std::wstring& wide, std::string& out, const std::string& mark, bool writeMark);
void WideToUTF16LE(const std::wstring& wide, std::string& out, bool writeMark);

// The conversion of text in codePage; out stays empty when nothing converts.
void MultiByteToWide(const std::string& text, unsigned codePage, std::wstring& out);
// Shift-JIS text that may hold extension sequences.
void SJISXToWide(const std::string& text, std::wstring& out);
void SJISXToUTF8(const std::string& text, std::string& out);
void SJISToUTF8(const std::string& text, std::string& out);
void UHCToUTF8(const std::string& text, std::string& out);
// UTF-16 bytes in the byte order of mark, without the mark.
void SJISToUTF16(const std::string& text, std::string& out, const std::string& mark);
void GBKToSJISX(const std::string& text, std::string& out);
// The code point of the extension sequence at pos, advancing pos by 4; 0 with pos unchanged when
// no sequence starts there.
unsigned DecodeSJISXSequence(const std::string& text, std::size_t& pos);
// The four bytes that carry codePoint (taken modulo 765,625).
std::string EncodeSJISXSequence(unsigned codePoint);

// Reads two bytes: the UTF-16 mark they spell, or an empty string with the stream moved back to
// where it was.
std::string DetectUTF16BOM(std::istream& is);
// One line in the byte order of mark, CR dropped, LF ending the line. False when mark is not a
// UTF-16 mark or nothing could be read.
bool ReadUTF16Line(std::istream& is, std::wstring& out, const std::string& mark);
// One line (lineMode) or the rest of the stream decoded from UTF-8, byte-order marks dropped.
// True when at least one byte was read.
bool ReadUTF8Line(std::wstring& out, bool lineMode, std::istream& is);
bool ReadUTF8LineNoCR(std::istream& is, std::wstring& out);
void UTF8ToWide(const std::string& text, std::wstring& out);
