// A window's translation parameters through the pair document file: saved with the document, back
// in another window's parameters when it is opened, and from there handed to the engine; a damaged
// block costs only that block's settings.

#include "DocParamFixture.h"
#include "PairDocFixture.h"
#include "WholeFile.h"
#include "modules/defword/CdefwordMgr.h"
#include "modules/edit/CeditDocParamLink.h"
#include "modules/edit/CtaMiroEditFile.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>

namespace {

// Windows in one test share the settings object from app(), but each owns its document and
// parameters, so a value has to travel through the saved file. The dictionary list is a special
// case: Customise writes the shared one as well.
class CdataDocParamPairFileTest : public DocParamFixture {
protected:
    // A Japanese-to-English window: its document and parameters, its file reading and writing them.
    struct Window {
        // The file is made in the body because it needs the document and the link to exist first.
        // Destruction runs backwards through the members, so the file goes before the link,
        // parameters and document it was given.
        explicit Window(CdataAppParam& app) : params(&app, nullptr), link(params)
        {
            DeditFileServices services;
            services.pParams = &link;
            file = std::make_unique<CtaMiroEditFile>(pair.doc, services);
        }
        CtestPairDoc pair{false};
        CdataDocParamJE params;
        CeditDocParamLink link;
        std::unique_ptr<CtaMiroEditFile> file;
    };

    // Settings a user gives one document: engine options, a user dictionary before the basic one,
    // the similar-sentence search without machine translation, the formal grammar check.
    void Customise(CdataDocParamJE& je)
    {
        // The list entry below names this same file, but without the .jdc extension.
        touch(userFolder() + "je/contract.jdc");
        je.GetTranslation().m_nArticle = 1;
        je.GetTranslation().m_bNotShort = 1;
        je.GetTranslation().m_nSiteiru = 2;
        // The same two entries go into this window's own list and into the shared list. The
        // fixture empties the shared one around each test, so they do not reach the next test.
        CengineAccessDataDictList& list = je.GetDictInfo().m_dictList;
        list.Clear();
        list.Add(CengineAccessDataDict(10, 2, 0, userFolder() + "je/contract", "契約", false));
        list.Add(CengineAccessDataDict(1, 1, 0, "", "基本語辞書", false));
        *je.GetSharedDictList() = list;
        je.GetMode().m_bNear = 1;
        je.GetMode().m_bTolmeck = 0;
        je.GetSpell().m_bSpellCheck = 1;
        je.GetSpell().m_nSyntaxLevel = 2;
        je.GetDefwordMgr()->SetSwitch(1);
        CdataDefinedWordRecord word;
        word.m_strWord = KAN;
        word.m_strTran = "the Kan";
        word.m_strSemantic = "HUM";
        je.GetDefwordMgr()->m_listDefword.AddCopy(word);
        // The record is reused, so the translation and semantic fields must be cleared here. This
        // second word has no translation on purpose: the engine check in the first test counts on
        // it not being sent.
        word.m_strWord = JI;
        word.m_strTran.clear();
        word.m_strSemantic.clear();
        je.GetDefwordMgr()->m_listDefword.AddCopy(word);
    }

    static std::vector<std::vector<uint8_t>> Blocks(CdataDocParam& param)
    {
        // The order is fixed: translation, dictionaries, modes, check, defined words. Case::block
        // in the damage test is an index into it, so block 3 means the check settings.
        std::vector<std::vector<uint8_t>> blocks(5);
        param.GetTranslationData(blocks[0]);
        param.SaveDict(blocks[1]);
        param.GetModeData(blocks[2]);
        param.GetSpellData(blocks[3]);
        param.GetDefwordMgr()->MakeBlock(blocks[4]);
        return blocks;
    }
};

TEST_F(CdataDocParamPairFileTest, AReopenedDocumentBringsBackItsParametersAndTheEngineGetsThem)
{
    CdataAppParam& settings = app();
    Window first(settings);
    first.pair.Add(KAN "\x81\x42", "Kan.");
    Customise(first.params);
    const std::string path = (first.pair.folder / "contract.jdh").string();
    ASSERT_EQ(first.file->SaveDocument(path, true), 0);

    Window second(settings);
    // Guards the comparison after the load: if both windows already agreed here, equal blocks
    // later would prove nothing.
    ASSERT_NE(Blocks(second.params), Blocks(first.params)) << "a new window starts from the defaults";
    // Starts at -1 so that the 0 expected below must have been written by LoadDocument.
    int16_t status = -1;
    ASSERT_EQ(second.file->LoadDocument(path, &status), 1);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Blocks(second.params), Blocks(first.params));
    // Equal blocks say nothing about a field that the block writers leave out, so some fields are
    // also read directly.
    EXPECT_EQ(second.params.GetTranslation().m_nArticle, 1);
    EXPECT_NE(second.params.GetMode().m_bNear, 0);
    EXPECT_EQ(second.params.GetMode().m_bTolmeck, 0);
    EXPECT_EQ(second.params.GetSpell().m_nSyntaxLevel, 2);
    EXPECT_EQ(second.params.GetDefwordMgr()->m_bUseDefword, 1);
    EXPECT_TRUE(second.params.GetDefwordMgr()->m_listDefword == first.params.GetDefwordMgr()->m_listDefword)
        << "the defined words come back in order";

    // The translation run hands them to the engine.
    ScriptedEngine engine;
    second.params.ApplyToEngine(&engine, nullptr);
    // Without this flag the loop would pass even if no attribute mode had been sent.
    bool modeSent = false;
    for (const ScriptedEngine::Sent& sent : engine.m_sent) {
        if (sent.request != EengineRequest::kSetAttributeMode)
            continue;
        modeSent = true;
        EXPECT_EQ(sent.param.GetAttributeModeJE().article, 1);
        EXPECT_EQ(sent.param.GetAttributeModeJE().notShort, 1);
        EXPECT_EQ(sent.param.GetAttributeModeJE().siteiru, 2);
    }
    EXPECT_TRUE(modeSent);
    // Must stop the test here, since back() on an empty vector is undefined.
    ASSERT_FALSE(engine.SentLists().empty());
    // Entries have the form kind:path. Only the colon and path are looked for, in the last list
    // sent, so the kind may differ.
    EXPECT_NE(engine.SentLists().back().find(":" + userFolder() + "je/contract"), std::string::npos)
        << engine.SentLists().back();
    // The search for DEFINE matches the removal "-DEFINE" as well as the definitions, hence two
    // hits for one translated word.
    std::vector<std::array<std::string, 4>> defined;
    for (const ScriptedEngine::Sent& sent : engine.m_sent)
        if (sent.request == EengineRequest::kSetTranSpec && sent.param.GetTranSpec()[1].find("DEFINE") != std::string::npos)
            defined.push_back(sent.param.GetTranSpec());
    ASSERT_EQ(defined.size(), 2u) << "the removal, then the one word with a translation";
    EXPECT_EQ(defined[0][1], "-DEFINE");
    EXPECT_EQ(defined[1][0], KAN);
    EXPECT_EQ(defined[1][3], "the Kan");

}

TEST_F(CdataDocParamPairFileTest, ADamagedBlockOpensWithItsDefaultsAMessageNamingTheFileAndEverySentence)
{
    CdataAppParam& settings = app();
    Window first(settings);
    first.pair.Add(KAN "\x81\x42", "Kan.");
    first.pair.Add(JI "\x81\x42", "Ji.");
    Customise(first.params);
    const std::string path = (first.pair.folder / "damaged.jdh").string();
    ASSERT_EQ(first.file->SaveDocument(path, true), 0);
    const std::string good = ReadWholeFile(path);
    const std::vector<std::vector<uint8_t>> saved = Blocks(first.params);
    Window fresh(settings);
    const std::vector<std::vector<uint8_t>> defaults = Blocks(fresh.params);

    // Where a block lies in the file: after its 32-bit length.
    auto at = [&](const std::vector<uint8_t>& block) {
        // Searching for length and content together makes a chance match elsewhere less likely.
        // The length is four bytes, lowest first, and found + 4 steps over it to the block itself.
        std::vector<uint8_t> framed = ints({static_cast<int32_t>(block.size())});
        framed.insert(framed.end(), block.begin(), block.end());
        const size_t found = good.find(std::string(framed.begin(), framed.end()));
        EXPECT_NE(found, std::string::npos);
        return found + 4;
    };
    // A marker (-1) of the block turned into 5 makes the parameters refuse it: the eighth value of
    // the translation options, the first of the mode and check blocks.
    struct Case {
        const char* what;
        size_t block;
        size_t marker;
    };
    // Offset 28 is seven values of 4 bytes, which lands on the eighth. The other two markers open
    // their blocks, so nothing is added.
    for (const Case& c : {Case{"translation options", 0, at(saved[0]) + 28}, Case{"memory-search modes", 2, at(saved[2])},
                          Case{"English check", 3, at(saved[3])}}) {
        // Every round starts from the undamaged bytes, so only one block is bad at a time.
        std::string bytes = good;
        ASSERT_EQ(bytes.substr(c.marker, 4), std::string(4, '\xFF')) << c.what;
        // The explicit length 4 is needed because the literal holds zero bytes. Four bytes replace
        // four, so the block lengths and later offsets stay valid.
        bytes.replace(c.marker, 4, std::string("\x05\0\0\0", 4));
        const std::string damaged = (first.pair.folder / "d.jdh").string();
        WriteWholeFile(damaged, bytes);
        // A recorder and a window for each round keep messages and settings of the previous case
        // out of this one.
        CmsgScopedRecorder shown;
        Window second(settings);
        int16_t status = -1;
        // The result is 2 here, where an undamaged document gives 1; the status is 0 in both.
        EXPECT_EQ(second.file->LoadDocument(damaged, &status), 2) << c.what;
        EXPECT_EQ(status, 0) << c.what;
        EXPECT_EQ(second.pair.Text(2, kNSideTrn), "Ji.") << c.what;
        const std::vector<std::vector<uint8_t>> got = Blocks(second.params);
        // For the English check, block 3 must equal the defaults while 0, 1, 2 and 4 must equal
        // what was saved.
        for (size_t b = 0; b < got.size(); ++b)
            EXPECT_EQ(got[b], b == c.block ? defaults[b] : saved[b]) << c.what << " block " << b;
        bool named = false;
        for (const CmsgRequest& request : shown->Shown())
            named = named || request.text.find(damaged) != std::string::npos;
        EXPECT_TRUE(named) << c.what;
    }
}

}  // namespace
