// Entries inserted in one bulk step against the same entries inserted one at a time: every column
// of every line, the headers and the sentence numbers must come out the same.
#include "PairDocFixture.h"

#include "modules/data/CdataNDefs.h"
#include "modules/data/CdataNSent.h"
#include "modules/data/CdataNSentList.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The half-width katakana "ｱｲ" (made full-width on the way in) and ASCII, Japanese and blank texts.
const std::vector<CdataNBase::DnewSent> Sample()
{
    auto make = [](std::string org, std::string trn, uint16_t flags, uint16_t pattern, bool tagIsOrg,
                   std::string tag = {}) {
        CdataNBase::DnewSent s;
        s.strOrg = std::move(org);
        s.strTrn = std::move(trn);
        s.header = MakeEntryHeader(flags, pattern, 0, 0, 0, -1);
        s.bTagIsOrg = tagIsOrg;
        s.strTag = std::move(tag);
        return s;
    };
    return {
        make("This is a pen.", "", 0, 0, true),
        make("  ", "  ", kNFlagUnnumbered, 0, false),
        make(KAN JI "\xB1\xB2" "\x81\x42", "", 0, 3, true),
        // A voiced half-width kana becomes one full-width character of the same two bytes: the
        // tag keeps the text as given.
        make("\xB6\xDE", "", 0, 0, true),
        make("1.2.3", "1.2.3", 3, 2, false),
        make("", "", 0, 0, false, "<b>"),
        make("\n", "\n", kNFlagUnnumbered | kNFlagTranslated, 0, false),
        make("Heading", "", 0, 1, true),
        make("tail text", "tail text", kNFlagUnnumbered | kNFlagTranslated, 0, false),
        // Translations equal to their originals that the way in changes: kana made full-width, and
        // curly quotes that become ASCII in an English original only (with kana, which has the text
        // normalised).
        make("\xB1\xB2 - \xB3", "\xB1\xB2 - \xB3", 3, 0, false),
        make("\x81\x67" "\xB1" "\x81\x68", "\x81\x67" "\xB1" "\x81\x68", 3, 0, false),
        // Short texts again, between others of their length: a bulk insert may take them from
        // the ones made before.
        make("\n", "\n", kNFlagUnnumbered | kNFlagTranslated, 0, false),
        make("\xB1\xB2", "", 0, 0, true),
        make("ab", "", 0, 0, true),
        make("\xB1\xB2", "\xB1\xB2", 3, 0, false),
        make("\n", "\n", kNFlagUnnumbered | kNFlagTranslated, 0, false),
        make("\x81\x67" "\xB1", "", 0, 0, true),
        make("\x81\x67" "\xB1", "\x81\x67" "\xB1", 3, 0, false),
    };
}

void ExpectSameDocuments(CdataNBase& a, CdataNBase& b)
{
    ASSERT_EQ(a.GetLineCount(), b.GetLineCount());
    ASSERT_EQ(a.GetSentCount(), b.GetSentCount());
    // Inserting entries makes no undo step and leaves the edit buffer empty either way.
    EXPECT_EQ(a.GetUndoKind(), b.GetUndoKind());
    EXPECT_EQ(a.GetRedoKind(), b.GetRedoKind());
    EXPECT_EQ(a.IsModified(), b.IsModified());
    EXPECT_EQ(a.GetCurSent()->GetLoadedIndex(), b.GetCurSent()->GetLoadedIndex());
    CdataNSentList* la = a.GetSentList();
    CdataNSentList* lb = b.GetSentList();
    for (int32_t line = 1; line <= a.GetLineCount(); ++line) {
        const DdataNHeaderEntry* ha = la->Header()->GetEntry(line);
        const DdataNHeaderEntry* hb = lb->Header()->GetEntry(line);
        EXPECT_EQ(ha->wFlags, hb->wFlags) << line;
        EXPECT_EQ(ha->wPattern, hb->wPattern) << line;
        EXPECT_EQ(ha->nSentNo, hb->nSentNo) << line;
        EXPECT_EQ(ha->nExtraOffset, hb->nExtraOffset) << line;
        // Words are compared as readers see them: a bulk insert may leave them to be derived.
        for (uint16_t side : {kNSideOrg, kNSideTrn, kNSideConf}) {
            const int32_t count = la->AttrCount(line, side);
            ASSERT_EQ(count, lb->AttrCount(line, side)) << "line " << line << " side " << side;
            EXPECT_EQ(std::vector<uint16_t>(la->GetAttrs(line, side), la->GetAttrs(line, side) + count),
                      std::vector<uint16_t>(lb->GetAttrs(line, side), lb->GetAttrs(line, side) + count))
                << "line " << line << " side " << side;
        }
        for (int c = 0; c < CdataNSentList::kColumns; ++c) {
            if (c == CdataNSentList::AttrColumn(kNSideOrg) || c == CdataNSentList::AttrColumn(kNSideTrn) ||
                c == CdataNSentList::AttrColumn(kNSideConf)) {
                continue;
            }
            const CdataNElement* ca = la->GetColumn(c);
            const CdataNElement* cb = lb->GetColumn(c);
            ASSERT_EQ(ca->GetLength(line), cb->GetLength(line)) << "line " << line << " column " << c;
            const size_t bytes = static_cast<size_t>(ca->GetLength(line)) * static_cast<size_t>(ca->GetUnitSize());
            EXPECT_EQ(std::string(static_cast<const char*>(ca->GetRecord(line)), bytes),
                      std::string(static_cast<const char*>(cb->GetRecord(line)), bytes))
                << "line " << line << " column " << c;
        }
    }
}

void InsertOneByOne(CdataNBase& doc, int32_t after, const std::vector<CdataNBase::DnewSent>& sents)
{
    for (const auto& s : sents) {
        ASSERT_EQ(doc.InsertSent(after++, s.strOrg.c_str(), s.strTrn.c_str(), s.header,
                                 s.bTagIsOrg ? s.strOrg.c_str() : s.strTag.c_str(), kNNumberLine, 1),
                  kNOk);
    }
}

// The entries as a batch, as the text import hands them over: a translation equal to its original
// and a tag that is the original are views of the original's own bytes.
int16_t InsertAsBatch(CdataNBase& doc, int32_t after, const std::vector<CdataNBase::DnewSent>& sents)
{
    DdataNEntryBatch batch;
    for (const auto& s : sents) {
        const std::string_view org = s.strOrg;
        const bool trnIsOrg = s.strTrn == s.strOrg;
        batch.Add(s.header, org, trnIsOrg ? org : std::string_view(s.strTrn), s.bTagIsOrg ? org : std::string_view(s.strTag),
                  trnIsOrg);
    }
    return doc.InsertBatch(after, batch, kNNumberLine, 1);
}

// Both bulk entry points, each against the same entries inserted one at a time.
using BulkInsert = int16_t (*)(CdataNBase&, int32_t, const std::vector<CdataNBase::DnewSent>&);
const BulkInsert kBulkInserts[] = {
    [](CdataNBase& doc, int32_t after, const std::vector<CdataNBase::DnewSent>& sents) {
        return doc.InsertSents(after, sents, kNNumberLine, 1);
    },
    InsertAsBatch,
};

} // namespace

TEST(CdataNBaseBulk, InsertSentsBuildsTheSameDocumentAsSingleInserts)
{
    for (const BulkInsert insert : kBulkInserts) {
        for (bool ej : {false, true}) {
            // Into an empty document, then into the middle of one (later sentences renumbered).
            CtestPairDoc single(ej), bulk(ej);
            ASSERT_EQ(single.status, kNOk);
            ASSERT_EQ(bulk.status, kNOk);
            const auto sents = Sample();
            InsertOneByOne(single.doc, 0, sents);
            ASSERT_EQ(insert(bulk.doc, 0, sents), kNOk);
            ExpectSameDocuments(single.doc, bulk.doc);

            InsertOneByOne(single.doc, 3, sents);
            ASSERT_EQ(insert(bulk.doc, 3, sents), kNOk);
            ExpectSameDocuments(single.doc, bulk.doc);
        }
    }
}

TEST(CdataNBaseBulk, ManyEntriesAfterAReservationMatchSingleInserts)
{
    // Enough entries to grow every column several times, some of them long.
    std::vector<CdataNBase::DnewSent> sents;
    std::mt19937 rng(11);
    for (int i = 0; i < 3000; ++i) {
        CdataNBase::DnewSent s;
        s.strOrg = std::string(1 + rng() % (i % 500 == 0 ? 40000 : 120), static_cast<char>('a' + i % 26));
        s.header = MakeEntryHeader(i % 3 == 0 ? kNFlagUnnumbered : 0, static_cast<uint16_t>(i % 4), 0, 0, 0, -1);
        s.bTagIsOrg = i % 2 == 0;
        if (i % 3 == 0) s.strTrn = s.strOrg;
        sents.push_back(std::move(s));
    }
    CtestPairDoc single, bulk;
    InsertOneByOne(single.doc, 0, sents);
    ASSERT_EQ(bulk.doc.ReserveEntries(static_cast<int32_t>(sents.size()), 200000, 1000, 200000), kNOk);
    // In batches, as the text import hands them over.
    for (size_t from = 0; from < sents.size(); from += 256) {
        const std::vector<CdataNBase::DnewSent> batch(sents.begin() + static_cast<std::ptrdiff_t>(from),
                                                      sents.begin() + static_cast<std::ptrdiff_t>(std::min(from + 256, sents.size())));
        ASSERT_EQ(bulk.doc.InsertSents(bulk.doc.GetLineCount(), batch, kNNumberLine, 1), kNOk);
    }
    ExpectSameDocuments(single.doc, bulk.doc);
}

TEST(CdataNBaseBulk, TextsThatGrowOnTheWayInMatchSingleInserts)
{
    // Half-width katakana become full-width: each text doubles, past the room asked for the texts
    // as they stand, so the columns must grow in the middle of a batch.
    std::vector<CdataNBase::DnewSent> sents;
    std::mt19937 rng(36);
    for (int i = 0; i < 256; ++i) {
        CdataNBase::DnewSent s;
        for (uint32_t k = 0, n = 200 + rng() % 3000; k < n; ++k) s.strOrg += static_cast<char>(0xB1 + rng() % 45);
        if (i % 7 == 0) s.strOrg += "abc";
        s.strTrn = i % 5 == 0 ? s.strOrg : std::string();
        s.header = MakeEntryHeader(0, 0, 0, 0, 0, -1);
        s.bTagIsOrg = true;
        sents.push_back(std::move(s));
    }
    for (const BulkInsert insert : kBulkInserts) {
        for (bool ej : {false, true}) {
            CtestPairDoc single(ej), bulk(ej);
            InsertOneByOne(single.doc, 0, sents);
            ASSERT_EQ(insert(bulk.doc, 0, sents), kNOk);
            ExpectSameDocuments(single.doc, bulk.doc);
        }
    }
}

TEST(CdataNElement, InsertManyMatchesSingleInsertsAnywhere)
{
    for (int16_t unit : {1, 2}) {
        CdataNElement one, many;
        ASSERT_EQ(one.Init(unit, 10, 1024), kNOk);
        ASSERT_EQ(many.Init(unit, 10, 1024), kNOk);
        std::mt19937 rng(3 + unit);
        for (int round = 0; round < 40; ++round) {
            const int32_t at = static_cast<int32_t>(rng() % static_cast<unsigned>(one.GetCount() + 1));
            const int32_t n = static_cast<int32_t>(rng() % 30);
            std::vector<std::string> data;
            std::vector<const void*> sources;
            std::vector<int32_t> lengths;
            for (int32_t i = 0; i < n; ++i) {
                const int32_t len = static_cast<int32_t>(rng() % (round % 7 == 0 ? 3000 : 20));
                data.emplace_back(static_cast<size_t>(len * unit), static_cast<char>('A' + (round + i) % 26));
                lengths.push_back(len);
            }
            for (int32_t i = 0; i < n; ++i) {
                sources.push_back(data[static_cast<size_t>(i)].data());
                ASSERT_EQ(one.Insert(at + i, sources.back(), lengths[static_cast<size_t>(i)]), kNOk);
            }
            ASSERT_EQ(many.InsertMany(at, n, sources.data(), lengths.data()), kNOk);
            // Move the gap about between rounds, as edits do.
            many.MoveGap(static_cast<int32_t>(rng() % static_cast<unsigned>(many.GetCount() + 1)));
        }
        ASSERT_EQ(one.GetCount(), many.GetCount());
        for (int32_t k = 1; k <= one.GetCount(); ++k) {
            ASSERT_EQ(one.GetLength(k), many.GetLength(k)) << k;
            const size_t bytes = static_cast<size_t>(one.GetLength(k) * unit);
            EXPECT_EQ(std::string(static_cast<const char*>(one.GetRecord(k)), bytes),
                      std::string(static_cast<const char*>(many.GetRecord(k)), bytes))
                << k;
        }
    }
}

TEST(CdataNBaseBulk, WordsLeftToBeDerivedFollowLaterChanges)
{
    // Entries inserted before, deleted and edited after a bulk insert: every line's words are
    // still those of its own text.
    for (bool ej : {false, true}) {
        CtestPairDoc single(ej), bulk(ej);
        const auto sents = Sample();
        InsertOneByOne(single.doc, 0, sents);
        ASSERT_EQ(InsertAsBatch(bulk.doc, 0, sents), kNOk);
        for (CdataNBase* doc : {&single.doc, &bulk.doc}) {
            // Read first, so that words derived before a change are not taken for after it.
            for (int32_t line = 1; line <= doc->GetLineCount(); ++line) doc->GetAttrs(line, kNSideOrg, kNNumberLine);
            ASSERT_EQ(doc->InsertSent(0, "\x83\x65\x83\x58\x83\x67 text", "", MakeEntryHeader(0, 0, 0, 0, 0, -1),
                                      nullptr, kNNumberLine, 1),
                      kNOk);
            ASSERT_EQ(doc->DeleteSent(4, kNNumberLine), kNOk);
            ASSERT_EQ(doc->SetText(6, kNSideOrg, "\x82\xa0 \x82\xa2  x", kNNumberLine, 1, 0), kNOk);
            ASSERT_EQ(doc->FlushCurSent(), kNOk);
        }
        ExpectSameDocuments(single.doc, bulk.doc);
    }
}

TEST(CdataNBaseBulk, DerivedWordsStayValidWhileAWalkReadsOn)
{
    // A reader holds one line's words while it reads thousands of others, as a save or a search
    // does with two sides at a time.
    std::vector<CdataNBase::DnewSent> sents(3000);
    for (size_t i = 0; i < sents.size(); ++i) {
        sents[i].strOrg = "\x88\xea\x95\xb6 " + std::to_string(i);
        sents[i].header = MakeEntryHeader(0, 0, 0, 0, 0, -1);
    }
    CtestPairDoc doc;
    ASSERT_EQ(doc.doc.InsertSents(0, sents, kNNumberLine, 1), kNOk);
    CdataNSentList* list = doc.doc.GetSentList();
    ASSERT_TRUE(list->DerivesAttrs(1, kNSideOrg));
    const uint16_t* held = list->GetAttrs(1, kNSideOrg);
    const std::vector<uint16_t> expected(held, held + list->AttrCount(1, kNSideOrg));
    for (int32_t line = 2; line <= list->GetCount(); ++line) {
        for (uint16_t side : {kNSideOrg, kNSideTrn}) ASSERT_NE(list->GetAttrs(line, side), nullptr);
    }
    EXPECT_EQ(std::vector<uint16_t>(held, held + expected.size()), expected);
}
