/*
 * Tests the area store from below: taking and releasing records, the text pool, chains and code
 * lists, code names, and the flat image that export writes and import reads. Tests that need an
 * area make a fresh one, so record indexes and text handles start at 1 and can be predicted.
 * Limits are checked by filling a pool until it answers 0. The random tests use fixed seeds, so
 * they draw the same numbers on each run.
 */
#include "dictsrc/DicSrcArea.h"

#include "codes/JDCodeSchemaRegistry.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace dicsrc;

namespace {

struct AreaFree {
    void operator()(DicSrcArea* area) const { dicsrc_free(area); }
};
using Area = std::unique_ptr<DicSrcArea, AreaFree>;

Area NewArea()
{
    Area area(dicsrc_new());
    EXPECT_TRUE(area);
    return area;
}

uint32_t Word32(const uint8_t* image, size_t at)
{
    // Reads four bytes, low byte first: A0 6C 00 00 gives 27808. The top byte is cast to unsigned
    // before its shift because 0x80 or more, shifted by 24, does not fit in a signed int.
    return image[at] | image[at + 1] << 8 | image[at + 2] << 16 | static_cast<uint32_t>(image[at + 3]) << 24;
}

TEST(DicSrcArea, PoolsHoldTheirCountLessTheHeadSlot)
{
    Area area = NewArea();
    // Slot 0 of a pool is its head and is not handed out, which leaves 0 free to mean that the
    // pool is full.
    const std::pair<DicSrcPool, int> pools[] = {{DICSRC_PATTERNS, 99}, {DICSRC_CASES, 299}, {DICSRC_TRANS, 299},
                                                {DICSRC_WORDS, 499},   {DICSRC_FORMS, 99},  {DICSRC_LINKS, 999}};
    for (const auto& [pool, capacity] : pools) {
        SCOPED_TRACE(pool);
        for (int i = 1; i <= capacity; ++i)
            ASSERT_EQ(dicsrc_pool_alloc(area.get(), pool), i);
        EXPECT_EQ(dicsrc_pool_alloc(area.get(), pool), 0);
        // The pool is full at this point, so 42 is its one free record and the next allocation has
        // to return it.
        dicsrc_pool_release(area.get(), pool, 42);
        EXPECT_EQ(dicsrc_pool_alloc(area.get(), pool), 42) << "a released record is taken again";
    }
    // With its NUL each "t" needs two bytes, about 1000 of the 4000 in the pool, so the handles
    // run out here and not the bytes.
    for (int i = 1; i <= 500; ++i)
        ASSERT_EQ(dicsrc_add_text(area.get(), "t"), i);
    EXPECT_EQ(dicsrc_add_text(area.get(), "t"), 0);

    for (int i = 0; i < kMaxHeadwords; ++i)
        EXPECT_EQ(dicsrc_reserve_headword(area.get()), dicsrc_headword(i));
    EXPECT_EQ(dicsrc_reserve_headword(area.get()), 0u);
}

TEST(DicSrcArea, TextPoolTakesAStringBelowItsFreeBytes)
{
    Area area = NewArea();
    // With its NUL this string needs 3998 of the 4000 bytes. One character more is refused below,
    // so the two lengths pin the limit from both sides.
    EXPECT_NE(dicsrc_add_text(area.get(), std::string(3997, 'x').c_str()), 0);
    dicsrc_reset(area.get());
    EXPECT_EQ(dicsrc_add_text(area.get(), std::string(3998, 'x').c_str()), 0);
    // Handle 0 stands for no text, and the refused add must not leave handle 1 taken.
    EXPECT_EQ(dicsrc_text(area.get(), 0), nullptr);
    EXPECT_EQ(dicsrc_text(area.get(), 1), nullptr);
}

TEST(DicSrcArea, RandomTextWorkKeepsEveryHandleReadable)
{
    Area area = NewArea();
    std::mt19937 random(15);
    // Maps each live handle to the text it should hold. Action 0 adds, 1 releases and 2 replaces;
    // an empty model leads to an add whatever was drawn. A full pool may refuse an add, and the
    // model then stays as it is.
    std::map<int, std::string> model;
    for (int step = 0; step < 20000; ++step) {
        const int action = static_cast<int>(random() % 3);
        const std::string text(1 + random() % 40, static_cast<char>('a' + random() % 26));
        if (action == 0 || model.empty()) {
            const int handle = dicsrc_add_text(area.get(), text.c_str());
            if (handle != 0) {
                ASSERT_EQ(model.count(handle), 0u);
                model[handle] = text;
            }
        } else {
            auto it = model.begin();
            std::advance(it, random() % model.size());
            if (action == 1) {
                dicsrc_release_text(area.get(), it->first);
                model.erase(it);
            } else if (dicsrc_replace_text(area.get(), it->first, text.c_str()) == it->first) {
                // Reached only when the replace succeeded. After a failed one the model keeps the
                // old text, so the check below also proves that the old string is still readable.
                it->second = text;
            }
        }
        // Compares all live handles, not just the one last used, since work on one string may
        // spoil another.
        if (step % 97 == 0) {
            for (const auto& [handle, text] : model) {
                const char* stored = dicsrc_text(area.get(), handle);
                ASSERT_TRUE(stored) << handle;
                ASSERT_EQ(stored, text) << "step " << step;
            }
        }
    }
}

TEST(DicSrcArea, ChainsAndCodeLists)
{
    Area area = NewArea();
    const size_t record = dicsrc_reserve_headword(area.get());
    const size_t chain = record + headword::kPatterns;
    const int a = dicsrc_pool_alloc(area.get(), DICSRC_PATTERNS);
    const int b = dicsrc_pool_alloc(area.get(), DICSRC_PATTERNS);
    const int c = dicsrc_pool_alloc(area.get(), DICSRC_PATTERNS);
    // The insert returns the position the record got. 99 is past the end and appends, -1 puts the
    // record in front, so inserting a, b and then c gives the order c, a, b.
    EXPECT_EQ(dicsrc_list_insert(area.get(), DICSRC_PATTERNS, chain, 99, a), 0);
    EXPECT_EQ(dicsrc_list_insert(area.get(), DICSRC_PATTERNS, chain, 99, b), 1);
    EXPECT_EQ(dicsrc_list_insert(area.get(), DICSRC_PATTERNS, chain, -1, c), 0);
    // A chain head holds its count in the first two bytes and the index of its first record in the
    // next two.
    const int first = dicsrc_get_i16(area.get(), chain + 2);
    EXPECT_EQ(dicsrc_get(area.get(), chain), 3);
    std::vector<int> order;
    for (int n = 0; n < 4; ++n)
        order.push_back(dicsrc_pool_nth(area.get(), DICSRC_PATTERNS, first, n));
    EXPECT_EQ(order, (std::vector<int>{c, a, b, 0}));

    const size_t list = record + headword::kAttributes + attr::kFeatures;
    EXPECT_EQ(dicsrc_list_append(area.get(), list, 999, 7), 1);
    EXPECT_EQ(dicsrc_list_append(area.get(), list, 999, 9), 1);
    // -1 puts the value in front, so the list reads 5, 7, 9. Reading past its end gives 0.
    EXPECT_EQ(dicsrc_list_append(area.get(), list, -1, 5), 1);
    EXPECT_EQ(dicsrc_list_value(area.get(), list, 0), 5);
    EXPECT_EQ(dicsrc_list_value(area.get(), list, 2), 9);
    EXPECT_EQ(dicsrc_list_value(area.get(), list, 3), 0);
    dicsrc_list_release(area.get(), list);
    EXPECT_EQ(dicsrc_get(area.get(), list), 0);
    int links = 0;
    // Drains the pool to count it: 999 links come out only if the release gave back the three the
    // list had used.
    while (dicsrc_pool_alloc(area.get(), DICSRC_LINKS))
        ++links;
    EXPECT_EQ(links, 999) << "released links go back to the pool";
}

TEST(DicSrcArea, CodeNamesGiveFieldsAndPseudoFields)
{
    InitCodeRegistry();
    int code = 0;
    // The returned field can be a pseudo field while code still receives the registry's own id, as
    // PREP shows. For K5 the field is the one held in the registry.
    EXPECT_EQ(dicsrc_code_of_name("PREP", &code), DICSRC_FIELD_PREP_POST);
    EXPECT_EQ(code, jdcode_lookup("PREP", true)->code->id);
    EXPECT_EQ(dicsrc_code_of_name("M_V", &code), DICSRC_FIELD_ADVERB_PATTERN);
    EXPECT_EQ(dicsrc_code_of_name("sentend", &code), DICSRC_FIELD_ADVERB_POSITION);
    EXPECT_EQ(dicsrc_code_of_name("K5", &code), jdcode_lookup("K5", true)->code->field);
    EXPECT_EQ(dicsrc_code_of_name("NO_SUCH_CODE", &code), 0);
    EXPECT_EQ(dicsrc_field_of_name("KTYPE_FLAG"), JDF_KTYPE_FLAG);
    EXPECT_EQ(dicsrc_field_of_name("no field"), 0);
}

TEST(DicSrcArea, FlatImageHasItsLayoutAndComesBack)
{
    Area area = NewArea();
    ASSERT_TRUE(dicsrc_begin_headword(area.get(), "\x96{"));
    const size_t record = dicsrc_reserve_headword(area.get());
    dicsrc_set(area.get(), record + headword::kPos, 0x1234);
    const int word = dicsrc_pool_alloc(area.get(), DICSRC_WORDS);
    const int text = dicsrc_add_text(area.get(), "book");
    dicsrc_set(area.get(), dicsrc_record(DICSRC_WORDS, word) + word::kText, static_cast<uint16_t>(text));

    std::vector<uint8_t> image(kImageSize);
    dicsrc_export(area.get(), image.data());
    EXPECT_EQ(kImageSize, 32824u);
    EXPECT_EQ(Word32(image.data(), 0), 27808u) << "pointer words hold image offsets";
    // The text pool starts at 27808 with a 14-byte header and 501 two-byte offsets: 14 + 2 * 501 =
    // 1016, so the string bytes begin at 28824. Their 4000 bytes end the image at 32824.
    EXPECT_EQ(Word32(image.data(), 27808), 28824u);
    EXPECT_EQ(image[6], 1) << "headword count";
    EXPECT_EQ(image[12 + 6], 0x34);
    EXPECT_EQ(image[12 + 7], 0x12);
    // Word records are 20 bytes wide, counted from 12208. The first allocation gives word 1, and
    // its text has handle 2 because the headword took 1, so byte 12230 holds 2.
    EXPECT_EQ(image[12208 + 20 * word + 2], text);
    EXPECT_EQ(image[27808 + 4] | image[27808 + 5] << 8, 4000) << "capacity";
    EXPECT_EQ(image[27808 + 12] | image[27808 + 13] << 8, 501) << "slot count";
    // The offset table turns a handle into a place among the string bytes: the entry of handle 2
    // is at 27808 + 14 + 4 = 27826.
    const int at = image[27808 + 14 + 2 * text] | image[27808 + 15 + 2 * text] << 8;
    EXPECT_STREQ(reinterpret_cast<const char*>(image.data() + 28824 + at), "book");

    Area copy = NewArea();
    ASSERT_TRUE(dicsrc_import(copy.get(), image.data(), image.size()));
    // Record offsets are the same in both areas, so the offset taken in the first one finds the
    // headword in the copy.
    EXPECT_STREQ(dicsrc_text(copy.get(), dicsrc_get(copy.get(), record + headword::kText)), "\x96{");
    EXPECT_EQ(dicsrc_get(copy.get(), record + headword::kPos), 0x1234);
    EXPECT_STREQ(dicsrc_text(copy.get(), text), "book");
    std::vector<uint8_t> again(kImageSize);
    dicsrc_export(copy.get(), again.data());
    EXPECT_EQ(again, image);
}

TEST(DicSrcArea, DamagedImagesAreRefused)
{
    Area area = NewArea();
    ASSERT_TRUE(dicsrc_begin_headword(area.get(), "\x96{"));
    dicsrc_reserve_headword(area.get());
    std::vector<uint8_t> good(kImageSize);
    dicsrc_export(area.get(), good.data());
    // Copies the good image and overwrites one 16-bit field, low byte first, so that each case
    // breaks a single rule of the layout.
    auto damaged = [&](size_t at, uint16_t value) {
        std::vector<uint8_t> image = good;
        image[at] = static_cast<uint8_t>(value);
        image[at + 1] = static_cast<uint8_t>(value >> 8);
        return image;
    };
    // Several values sit just past a limit: pattern indexes end at 99, word indexes at 499, and
    // the offset table has 501 slots. An offset of 3000 for handle 1 points into the free gap, as
    // the area holds one short string.
    const struct {
        const char* name;
        std::vector<uint8_t> image;
    } cases[] = {
        {"headword count 8", damaged(6, 8)},
        {"pattern chain past its pool", damaged(12 + 12, 100)},
        {"word link past its pool", damaged(12208 + 20 * 3, 500)},
        {"gap beyond the text bytes", damaged(27808 + 8, 4000)},
        {"handle offset inside the gap", damaged(27808 + 14 + 2 * 1, 3000)},
        {"slot count", damaged(27808 + 12, 502)},
        {"gap over a string", [&] {
             std::vector<uint8_t> image = damaged(27808 + 6, 1);  // gap start before the headword text
             return image;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(dicsrc_import(area.get(), c.image.data(), c.image.size()));
    }
    EXPECT_FALSE(dicsrc_import(area.get(), good.data(), good.size() - 1));
    EXPECT_STREQ(dicsrc_text(area.get(), 1), "\x96{") << "a refused image changes nothing";

    // Random damage never leads the accessors out of the area.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> image = good;
        // Flips may hit text or unused bytes, so some damaged images are accepted, and those are
        // worked on below. The results are not asserted: a stray access would show as a crash or
        // in a memory checker.
        for (int flips = 0; flips < 8; ++flips)
            image[random() % image.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
        if (!dicsrc_import(area.get(), image.data(), image.size()))
            continue;
        // The last handle is 500, so the loop also asks for one past the end.
        for (int h = 0; h <= 501; ++h)
            dicsrc_text(area.get(), h);
        dicsrc_add_text(area.get(), "more");
        dicsrc_release_text(area.get(), 1);
        for (int p = DICSRC_PATTERNS; p <= DICSRC_LINKS; ++p)
            dicsrc_pool_alloc(area.get(), static_cast<DicSrcPool>(p));
        dicsrc_list_release(area.get(), dicsrc_headword(0) + headword::kAttributes);
        // Puts the good image back, so that the next round does not start from a damaged area.
        dicsrc_import(area.get(), good.data(), good.size());
    }
}

}  // namespace
