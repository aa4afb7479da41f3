// The edit control's commands reach the command layer's factories through adapters.
#include "EditorFixture.h"

#include "modules/cmd/CcmdEdit.h"
#include "modules/cmd/CcmdTrm.h"
#include "modules/cmd/CcmdTrs.h"
#include "modules/cmd/CeditNCmdAdapter.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// One command as it arrived. The block is copied, because the command writes its result into the
// caller's block afterwards; an empty optional records that a null pointer came in.
struct DseenCall
{
    EcmdFactory factory;
    int id;
    std::optional<DcmdParam> param;
};

// A command layer factory whose commands only remember what reached them.
class CtestCmdFactory : public CcmdFactory
{
public:
    // The busy value is copied here, so changing the test's variable later does not affect a
    // factory that already exists.
    CtestCmdFactory(EcmdFactory which, std::vector<DseenCall>& seen, int busy) : m_which(which), m_seen(seen), m_busy(busy) {}
    std::unique_ptr<CcmdBase> Create() override
    {
        // The command keeps a reference to its factory for the shared log and the busy value, so
        // the factory has to outlive the commands it creates.
        struct Command : CcmdBase
        {
            Command(CtestCmdFactory& f) : f(f) {}
            void Execute(int id, DcmdParam* param) override
            {
                // Recorded before word 11 is overwritten, so the log holds what the caller sent
                // and not the result 77.
                f.m_seen.push_back({f.m_which, id, param ? std::optional<DcmdParam>(*param) : std::nullopt});
                if (param) (*param)[11] = 77;
            }
            int Query(int) override { return f.m_busy; }
            CtestCmdFactory& f;
        };
        return std::make_unique<Command>(*this);
    }

private:
    EcmdFactory m_which;
    // All factories of a test append to the same vector, which keeps the order of calls across
    // factories. It must outlive the control that owns them.
    std::vector<DseenCall>& m_seen;
    int m_busy;
};

TEST(CeditNCmdAdapter, CommandsReachTheLayersFactoriesWithTheirWords)
{
    std::vector<DseenCall> seen;
    int busy = 0;
    EditorRig rig;
    // The callback makes a recording factory for whichever kind is asked for, and passes the busy
    // value to the translation factory alone. The log and the busy variable are declared before
    // the control, so they are destroyed after it.
    CtaMiroEdit edit(1, &rig.view, CommandLayerFactories(nullptr, [&](EcmdFactory which, CcmdEditLink*) {
        return std::make_unique<CtestCmdFactory>(which, seen, which == EcmdFactory::Trs ? busy : 0);
    }));
    EXPECT_TRUE(edit.OnCommand(36034));  // word 0 holds two 16-bit ones
    EXPECT_TRUE(edit.OnCommand(37000));  // word 2 is the list parameter, -1
    EXPECT_TRUE(edit.OnCommand(36171));  // words 2 and 3: direction and 0
    EXPECT_TRUE(edit.OnCommand(57634));  // no block
    // Asserted because the lines below index all four calls.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].factory, EcmdFactory::Tdic);
    ASSERT_TRUE(seen[0].param);
    EXPECT_EQ((*seen[0].param)[0], 0x00010001);
    // The block arrives with its full word count, even though the command sets only a few of the
    // words.
    EXPECT_EQ(seen[0].param->count, DcmdParam::kWords);
    EXPECT_EQ(seen[1].factory, EcmdFactory::Edit);
    // The 32-bit -1 must be sign-extended when widened to intptr_t; zero extension would give
    // 4294967295 on a 64-bit build.
    EXPECT_EQ((*seen[1].param)[2], intptr_t{-1});
    EXPECT_EQ(seen[2].factory, EcmdFactory::Trs);
    EXPECT_EQ((*seen[2].param)[2], 1);
    EXPECT_EQ((*seen[2].param)[3], 0);
    EXPECT_EQ(seen[3].id, 57634);
    EXPECT_FALSE(seen[3].param);
    // A command's result comes back from word 11; Query passes through.
    DeditNCmdParam p;
    // The fake writes 77 into word 11 of the layer's block, and the adapter must return that word
    // as the result of Execute.
    EXPECT_EQ(edit.GetFactory(EeditNFactory::kEdit)->Execute(36002, &p), 77);
    EXPECT_FALSE(edit.IsTrsBusy());
    busy = 1;
    // A second control is needed because the first one's translation factory was given busy = 0
    // when it was made.
    CtaMiroEdit busyEdit(1, &rig.view, CommandLayerFactories(nullptr, [&](EcmdFactory which, CcmdEditLink*) {
        return std::make_unique<CtestCmdFactory>(which, seen, which == EcmdFactory::Trs ? busy : 0);
    }));
    EXPECT_TRUE(busyEdit.IsTrsBusy());
}

TEST(CeditNCmdAdapter, TheLayersEditAndTranslationFactoriesAndStandInsForTheRest)
{
    EditorRig rig;
    CtaMiroEdit edit(1, &rig.view, CommandLayerFactories(nullptr));
    // The control's slot holds an adapter, so the layer's own factory type can be checked only by
    // casting twice: the slot to the adapter, then the factory inside it.
    auto* trs = dynamic_cast<CeditNCmdFactoryAdapter*>(edit.GetFactory(EeditNFactory::kTrs));
    ASSERT_NE(trs, nullptr);
    EXPECT_NE(dynamic_cast<CcmdTrsFactory*>(&trs->Factory()), nullptr);
    auto* editSlot = dynamic_cast<CeditNCmdFactoryAdapter*>(edit.GetFactory(EeditNFactory::kEdit));
    ASSERT_NE(editSlot, nullptr);
    EXPECT_NE(dynamic_cast<CcmdEditFactory*>(&editSlot->Factory()), nullptr);
    auto* trm = dynamic_cast<CeditNCmdFactoryAdapter*>(edit.GetFactory(EeditNFactory::kTrm));
    ASSERT_NE(trm, nullptr);
    EXPECT_NE(dynamic_cast<CcmdTrmFactory*>(&trm->Factory()), nullptr);
    // Without an application there is no frame and no run.
    EXPECT_FALSE(edit.IsTrsBusy());
    // Nothing is checked after this call; the test is that the command returns without an
    // application behind it.
    edit.OnCommand(36022);
}

TEST(CeditNCmdAdapter, EveryCommandGoesToTheFactoryTheLayerServesItWith)
{
    // Walks the control's whole command table and compares its routing with the command layer's,
    // so an id moved in just one of the two tables fails here with its number.
    for (int32_t id : CtaMiroEdit::CommandIds()) {
        EeditNFactory mine = EeditNFactory::kEdit;
        bool own = false;
        ASSERT_TRUE(CtaMiroEdit::FactoryOf(id, mine, own));
        // The control carries these out itself, so there is no layer factory to compare.
        if (own) continue;
        EcmdFactory theirs = EcmdFactory::File;
        ASSERT_TRUE(CcmdFactoryOf(id, theirs)) << id;
        EXPECT_EQ(ToCmdFactory(mine), theirs) << id;
    }
}

TEST(CeditNCmdAdapter, BlocksConvertBothWays)
{
    DeditNCmdParam p;
    // INT32_MIN in word 3 shows whether the sign survives widening to intptr_t, and the 5 in word
    // 11 shows that the last of the twelve words is carried too.
    p.words = {1, -1, 2, INT32_MIN, INT32_MAX, 0, 0, 0, 0, 0, 0, 5};
    const DcmdParam block = ToCmdParam(p);
    EXPECT_EQ(block[3], intptr_t{INT32_MIN});
    EXPECT_EQ(FromCmdParam(block), p);
    DcmdParam shortBlock;
    shortBlock[0] = 9;
    shortBlock[5] = 4;
    // Makes words 0 to 2 the valid ones. Word 5 holds 4 but lies past the count, so it must come
    // back as 0.
    shortBlock.count = 3;
    const DeditNCmdParam back = FromCmdParam(shortBlock);
    EXPECT_EQ(back.words[0], 9);
    EXPECT_EQ(back.words[5], 0) << "words past the caller's count are not read";
}

}  // namespace
