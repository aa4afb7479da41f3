/*
 * Owns one parse area and fills it from the top down: a headword gets patterns, a pattern gets
 * cases and translations, a translation gets words, and a word may get a form record. The calls
 * from headword to word return a byte offset into the area, which the caller passes to the next
 * call as the parent. Failures are reported with EXPECT, since gtest's ASSERT macros cannot be
 * used in methods that return a value. Headword has to come first, because it resets the area and
 * offsets taken earlier lose their meaning.
 */
#pragma once

// Builds parse areas by hand for the store and writer tests: each call appends one record where
// the parser would.

#include "dict/JDEnding.h"
#include "dictsrc/DicSrcArea.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>

struct AreaFree {
    void operator()(DicSrcArea* area) const { dicsrc_free(area); }
};
using AreaPtr = std::unique_ptr<DicSrcArea, AreaFree>;

class AreaBuilder {
public:
    AreaBuilder() : m_area(dicsrc_new()) {}
    DicSrcArea* get() const { return m_area.get(); }

    static int Code(const char* symbol) { return JDSymbolCode(symbol); }

    // Resets the area to text and takes headword record 0.
    std::size_t Headword(const std::string& text, const char* pos, const char* it)
    {
        EXPECT_TRUE(dicsrc_begin_headword(get(), text.c_str()));
        return Next(pos, it);
    }
    // A further headword record of the same text.
    std::size_t Next(const char* pos, const char* it)
    {
        const std::size_t h = dicsrc_reserve_headword(get());
        dicsrc_set(get(), h + dicsrc::headword::kPos, static_cast<std::uint16_t>(Code(pos)));
        dicsrc_set(get(), h + dicsrc::headword::kInflection, static_cast<std::uint16_t>(Code(it)));
        return h;
    }
    std::size_t Pattern(std::size_t h)
    {
        const std::size_t p = Append(DICSRC_PATTERNS, h + dicsrc::headword::kPatterns);
        // The pattern copies the class of its headword, so the headword's part of speech has to be
        // set before.
        dicsrc_set(get(), p + dicsrc::pattern::kPos, dicsrc_get(get(), h + dicsrc::headword::kPos));
        return p;
    }
    std::size_t Case(std::size_t p, int number, const std::string& particle, bool optional = false)
    {
        const std::size_t c = Append(DICSRC_CASES, p + dicsrc::pattern::kCases);
        dicsrc_set(get(), c + dicsrc::caseelem::kNumber, static_cast<std::uint16_t>(number));
        if (!particle.empty())
            dicsrc_set(get(), c + dicsrc::caseelem::kParticle, static_cast<std::uint16_t>(Text(particle)));
        dicsrc_set8(get(), c + dicsrc::caseelem::kOptional, optional ? 1 : 0);
        return c;
    }
    std::size_t Trans(std::size_t p) { return Append(DICSRC_TRANS, p + dicsrc::pattern::kTranslations); }
    std::size_t Word(std::size_t t, const std::string& text, int caseNumber, const char* epos = nullptr)
    {
        const std::size_t w = Append(DICSRC_WORDS, t + dicsrc::trans::kWords);
        // Empty text makes a bare case reference: case number 2 alone is written as a plain 2.
        // Text together with a case number joins that case's group, as in (care/N/ of 2).
        if (!text.empty())
            dicsrc_set(get(), w + dicsrc::word::kText, static_cast<std::uint16_t>(Text(text)));
        dicsrc_set(get(), w + dicsrc::word::kCase, static_cast<std::uint16_t>(caseNumber));
        if (epos)
            dicsrc_set(get(), w + dicsrc::word::kEPos, static_cast<std::uint16_t>(Code(epos)));
        return w;
    }
    // Slot n of the word's form record, taken when missing: a text, or a code for a symbol.
    void FormText(std::size_t w, int n, const std::string& text) { SetForm(w, n, static_cast<std::uint16_t>(Text(text))); }
    void FormCode(std::size_t w, int n, const char* symbol) { SetForm(w, n, static_cast<std::uint16_t>(Code(symbol))); }
    void Codes(std::size_t list, std::initializer_list<const char*> symbols)
    {
        // 9999 lies far past the end of the list, so the codes keep the order in which they are
        // given.
        for (const char* symbol : symbols)
            EXPECT_EQ(dicsrc_list_append(get(), list, 9999, static_cast<std::uint16_t>(Code(symbol))), 1) << symbol;
    }
    int Text(const std::string& text)
    {
        const int handle = dicsrc_add_text(get(), text.c_str());
        EXPECT_NE(handle, 0);
        return handle;
    }

private:
    std::size_t Append(DicSrcPool pool, std::size_t head)
    {
        const int index = dicsrc_pool_alloc(get(), pool);
        EXPECT_NE(index, 0);
        // The head is a field of the parent record, and the far position puts the new record last
        // in its chain.
        dicsrc_list_insert(get(), pool, head, 9999, index);
        return dicsrc_record(pool, index);
    }
    void SetForm(std::size_t w, int n, std::uint16_t value)
    {
        int forms = dicsrc_get_i16(get(), w + dicsrc::word::kForms);
        // Pool indexes start at 1, so 0 here means that the word has no form record yet. Later
        // slots of the same word reuse the record stored now.
        if (forms == 0) {
            forms = dicsrc_pool_alloc(get(), DICSRC_FORMS);
            dicsrc_set(get(), w + dicsrc::word::kForms, static_cast<std::uint16_t>(forms));
        }
        // Slots are two bytes wide: n = 3 lands 6 bytes into the record.
        dicsrc_set(get(), dicsrc_record(DICSRC_FORMS, forms) + 2 * static_cast<std::size_t>(n), value);
    }

    AreaPtr m_area;
};
