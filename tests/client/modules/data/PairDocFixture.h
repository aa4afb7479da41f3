#pragma once

#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNEditLink.h"
#include "modules/data/CdataNSent.h"

#include "TestFolder.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

// Shift-JIS texts used by the tests.
#define KAN "\x8A\xBF"     // a kanji
#define JI "\x8E\x9A"      // another kanji
#define ZSPACE "\x81\x40"  // full-width space
#define DAGGER "\x81\xF5"  // the part-mark character

// An editor that remembers what the document asked of it.
class CtestEditLink : public CdataNEditLink
{
public:
    void SetCaretPos(int32_t index, int32_t position, int32_t, uint16_t side, uint16_t numbering) override
    {
        caretIndex = index;
        caretPos = position;
        caretSide = side;
        caretNumbering = numbering;
    }
    void LockRedraw(bool lock) override { locks += lock ? 1 : -1; }
    void ClearMarks(int16_t) override { ++clearMarks; }
    void SetDocModified() override { modified = true; }
    void ClearDocModified() override { modified = false; }

    int32_t caretIndex = -1, caretPos = -1;
    uint16_t caretSide = 0, caretNumbering = 0;
    int locks = 0;
    int clearMarks = 0;
    bool modified = false;
};

// A document built in code in its own temporary work folder.
class CtestPairDoc
{
public:
    explicit CtestPairDoc(bool ej = false, DdataNServices services = {}, bool withEditor = true)
        : doc(std::move(services))
    {
        static std::atomic<int> s_counter{0};
        number = ++s_counter;
        status = doc.Init(withEditor ? &editor : nullptr, ej ? 0x100 : 0, folder.c_str(), folder.c_str(), number);
    }

    // Appends an entry with derived attributes.
    int16_t Add(const char* org, const char* trn = "", uint16_t flags = 0)
    {
        return doc.InsertSent(doc.GetLineCount(), org, trn, MakeEntryHeader(flags, 0, 0, 0, 0, -1), nullptr, 0, 1);
    }
    std::string Visible(int32_t line, uint16_t side)
    {
        char buf[512];
        doc.GetVisibleText(line, side, buf, sizeof buf, 0);
        return buf;
    }
    std::string Text(int32_t line, uint16_t side)
    {
        const char* t = doc.GetText(line, side, 0);
        return t ? t : "<null>";
    }
    // Loads a line into the edit buffer (line numbering) and answers the buffer.
    CdataNSent& Load(int32_t line)
    {
        doc.LoadCurSent(line, 0, 0, 0, 1);
        return *doc.GetCurSent();
    }

    // Declared first, so the document is gone before its folder is removed.
    TestFolder workFolder{"pairdoc"};
    const std::filesystem::path folder = workFolder.Path();
    CtestEditLink editor;
    CdataNBase doc;
    int number = 0;
    int16_t status = -1;
};

// Phrase ranges of a record as (type, start, end) triples.
inline std::vector<std::vector<int16_t>> Ranges(const int16_t* rec)
{
    std::vector<std::vector<int16_t>> out;
    for (int i = 0; rec && i < rec[0]; ++i) out.push_back({rec[1 + 5 * i], rec[2 + 5 * i], rec[3 + 5 * i]});
    return out;
}
