#pragma once

#include "modules/data/CdataAppParam.h"
#include "modules/edit/CtaMiroEditFile.h"
#include "notifex/CmsgRecordingDisplay.h"

#include "CtestDocParams.h"
#include "PairDocFixture.h"
#include "WholeFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// One pair document with its file operations, its parameters and translation-document stand-ins,
// and settings whose catalog folder lies in the test's folder.
struct CtestPairFile
{
    // Direction 0 stands for ej and 1 for the other way round, here and in SetStyleName below.
    explicit CtestPairFile(bool ej) : pair(ej), params(ej ? 0 : 1)
    {
        settings.GetPathRecord()->m_strCommonPath = (pair.folder / "common/").string();
        // Creates common as well as DTD; FillFourEntries later names a catalog path inside this
        // folder.
        std::filesystem::create_directories(pair.folder / "common" / "DTD");
        settings.SetStyleName(ej ? 0 : 1, "Contract");
        DeditFileServices services;
        // The services carry addresses of this object's own members, so the object must stay where
        // it was built for as long as file is used.
        services.pSettings = &settings;
        services.pParams = &params;
        services.pTransDoc = &transDoc;
        file = std::make_unique<CtaMiroEditFile>(pair.doc, services);
    }

    std::filesystem::path Path(const std::string& name) const { return pair.folder / name; }
    CdataNBase& Doc() { return pair.doc; }

    CtestPairDoc pair;
    CdataAppParam settings{"/nonexistent-program-folder"};
    CtestDocParams params;
    CtaMiroDocStandIn transDoc;
    // Declared last so that it is destroyed first, while the document and the members its services
    // point at still exist.
    std::unique_ptr<CtaMiroEditFile> file;
};

// Fills a document with four entries of every kind of content the file carries.
inline void FillFourEntries(CtestPairFile& f)
{
    // Expects an empty document: the inserts use positions 0 to 3 and the later calls address the
    // results as entries 1 to 4.
    CdataNBase& doc = f.Doc();
    const bool ej = doc.IsEJ() == 1;
    auto header = [](uint16_t flags, uint16_t pattern) { return MakeEntryHeader(flags, pattern, 0, 0, 0, -1); };
    if (ej) {
        doc.InsertSent(0, "The Buyer shall pay the price.", "\x94\x83\x8e\xe5\x82\xcd\x91\xe3\x8b\xe0\x82\xf0"
                       "\x8e\x78\x95\xa5\x82\xa4\x81\x42", header(1, 7), "<p>", 0, 1);
        doc.InsertSent(1, "Section 2", "", header(kNFlagUnnumbered, 0), nullptr, 0, 1);
        // The translation is two blanks, not empty as in entry 2, so a round trip that trims or
        // drops blank text shows up in the Dump.
        doc.InsertSent(2, "Delivery: within 30 days.", "  ", header(0, 3), "<li id=\"2\">", 0, 1);
        // Only this direction gives the last entry the separator flag and a part name as its tag;
        // the other has a plain empty entry there.
        doc.InsertSent(3, "", "", header(kNFlagSeparator | kNFlagUnnumbered, 0), "word/document.xml", 0, 1);
    } else {
        doc.InsertSent(0, "\x94\x83\x8e\xe5\x82\xcd\x91\xe3\x8b\xe0\x82\xf0\x8e\x78\x95\xa5\x82\xa4\x81\x42",
                       "The Buyer shall pay the price.", header(1, 7), "<p>", 0, 1);
        doc.InsertSent(1, "\x91\xe6\x82\x51\x8f\xf0", "", header(kNFlagUnnumbered, 0), nullptr, 0, 1);
        doc.InsertSent(2, KAN JI, "Kanji", header(0, 3), "<li id=\"2\">", 0, 1);
        doc.InsertSent(3, "", "", header(kNFlagUnnumbered, 0), nullptr, 0, 1);
    }
    // Phrases on both sides of entry 1, a translation phrase on entry 3.
    const int16_t orgRanges[] = {2, 1, 0, 3, 0, 0, 0x21, 4, 9, 1, 2};
    // The range arrays start with a count, followed by five values per phrase: 1 + 2 x 5 = 11
    // numbers above, 1 + 5 = 6 here. A count that doesn't match the values would make a reader run
    // past the array.
    const int16_t trnRanges[] = {1, 1, 0, 2, 0, 0};
    doc.SetPhraseRanges(1, kNSideOrg, 0, orgRanges, 0);
    doc.SetPhraseRanges(1, kNSideTrn, 0, trnRanges, 0);
    doc.SetPhraseRanges(3, kNSideTrn, 0, trnRanges, 0);
    std::vector<uint8_t> extra(64);
    // The cast wraps at 256, so byte 36 is 252 and byte 37 is 3. As 7 is odd, all 64 bytes differ,
    // and a shifted or cut copy can be told from the right one.
    for (size_t i = 0; i < extra.size(); ++i) extra[i] = static_cast<uint8_t>(i * 7);
    doc.SetExtraData(1, 0, static_cast<int32_t>(extra.size()), extra.data(), 1, trnRanges, 0);
    doc.SetPhraseRanges(1, kNSideTrn, 0, trnRanges, 0);
    // An attribute word of its own that derivation would not give.
    const size_t words = std::strlen(doc.GetText(3, kNSideOrg, 0)) + 1;
    // There is one attribute word per text byte and one more for the terminator: the 25 bytes of
    // "Delivery: within 30 days." need 26 words. The change is made on a copy and handed back
    // whole through SetAttrs.
    std::vector<uint16_t> attrs(doc.GetAttrs(3, kNSideOrg, 0), doc.GetAttrs(3, kNSideOrg, 0) + words);
    attrs[0] = static_cast<uint16_t>(attrs[0] | 0x0005);
    doc.SetAttrs(3, kNSideOrg, attrs.data(), 0, 0);
    doc.SetBookmarkCategories({{"Check", 0x00123456}, {"\xe7\xa2\xba\xe8\xaa\x8d", 0x000000FF}});
    doc.SetBookmarkBits(1, 0x1, 0, 0, 0);
    doc.SetBookmarkBits(3, 0x2, 0x80000000u, 0, 0);
    doc.SetCurBookmarkCategory(1);
    doc.FlushCurSent();
    doc.SetImportTypeName(ej ? "docx" : "xml");
    f.params.m_options[4] = 99;
    f.params.m_strDefwords = "contract\t\x8c\x5f\x96\xf1\tN\n";
    f.params.m_dictIds.SetDict(7, CengineAccessDataDict(7, 2, 0x00FF00, "/dic/law.dic", "law", true));
    // Each direction loads a different kind of original, a package with part names or XML buffers,
    // so both must be run to cover both.
    if (ej) {
        doc.SetOrgFormat(0x0500);
        doc.GetPartNames() = {"word/document.xml", "word/footnotes.xml"};
        f.transDoc.m_package = {'P', 'K', 3, 4, 0, 1, 2};
        // Only the path is set; no catalog file is written here.
        f.transDoc.m_strCatalog = (f.pair.folder / "common" / "DTD" / "xml.cat").string();
    } else {
        doc.SetOrgFormat(0x0800);
        f.transDoc.m_bHasOriginalXml = true;
        f.transDoc.m_originalXml = {'<', 'a', '/', '>'};
        f.transDoc.m_xml = {'<', 'b', '/', '>', '\n'};
    }
}

// Every entry's visible content, for comparing two documents.
inline std::vector<std::string> Dump(CdataNBase& doc, bool withBookmarks = true)
{
    // Gives one string per entry, in order, so two vectors compare entry by entry. Attributes are
    // written as numbers, but phrases show only their first three values and extra data only its
    // length; differences beyond that need a check of their own.
    std::vector<std::string> out;
    for (int32_t i = 1; i <= doc.GetLineCount(); ++i) {
        std::string line;
        for (uint16_t side : {kNSideOrg, kNSideTrn}) {
            const char* t = doc.GetText(i, side, 0);
            const uint16_t* a = doc.GetAttrs(i, side, 0);
            // A null text and an empty one look the same before the bar, as do a null tag and an
            // empty one below.
            line += std::string(t ? t : "") + "|";
            // Running to k equal to the length takes in the terminator's word, so even an empty
            // text shows one attribute.
            for (size_t k = 0; t && a && k <= std::strlen(t); ++k) line += std::to_string(a[k]) + ",";
            for (const auto& r : Ranges(doc.GetPhraseRanges(i, side, 0))) {
                line += "[" + std::to_string(r[0]) + " " + std::to_string(r[1]) + " " + std::to_string(r[2]) + "]";
            }
            line += "|";
        }
        const char* tag = doc.GetSentTag(i, 0);
        int32_t length = 0;
        uint8_t extra[256];
        doc.GetExtraData(i, 0, &length, extra, sizeof extra, nullptr, nullptr);
        // Without bookmarks a dash takes the place of the bits, so documents that differ only in
        // them compare equal.
        line += std::string(tag ? tag : "") + "|" + std::to_string(doc.GetSentFlags(i, 0)) + "|" +
                std::to_string(doc.GetSentPattern(i, 0)) + "|" + (withBookmarks ? std::to_string(doc.GetBookmarkBits(i, 0)) : "-") + "|" +
                std::to_string(length);
        out.push_back(line);
    }
    return out;
}
