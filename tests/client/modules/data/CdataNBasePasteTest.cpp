/*
 * Checks that pasted text lands in an entry or becomes new entries, depending on the mode, and
 * that a single Undo takes it back. Each case builds a small document with a plain importer that
 * splits the text, pastes, and compares the original side of all entries before, after and after
 * the undo.
 */
#include "PairDocFixture.h"

#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Flushing first brings in changes still pending in the loaded sentence. Entries count from 1.
std::vector<std::string> Originals(CtestPairDoc& t)
{
    t.doc.FlushCurSent();
    std::vector<std::string> out;
    for (int32_t i = 1; i <= t.doc.GetLineCount(); ++i) out.push_back(t.Text(i, kNSideOrg));
    return out;
}

using V = std::vector<std::string>;

// The paste logic is tested over the plain importer: a sentence is a non-empty line, a pair a
// tab-separated line.
DdataNServices PlainImporter()
{
    DdataNServices services;
    services.makeIo = [] { return std::make_unique<CdataNIoStandIn>(); };
    return services;
}

} // namespace

TEST(PasteSentences, IntoTheEntryOrAsNewEntriesWithUndo)
{
    CmsgScopedRecorder shown;
    struct Case
    {
        const char* what;
        int32_t index, position;
        const char* text;
        int16_t mode;
        V after;
    };
    // In mode 3 the number of sentences decides: one goes in at the position, two become entries
    // after the given one. The pair case lists only p because Originals reads the original side.
    const std::vector<Case> cases = {
        {"mode -1 goes into the entry", 1, 1, "XY", -1, {"aXYb", "c"}},
        {"mode 3 with one sentence goes into the entry", 2, 1, "Z", 3, {"ab", "cZ"}},
        {"mode 3 with two sentences makes entries after the sentence", 1, 0, "one\ntwo\n", 3, {"ab", "one", "two", "c"}},
        {"line mode", 2, 0, "l1\r\nl2", 0, {"ab", "c", "l1", "l2"}},
        {"pair text", 1, 0, "p\tq", 2, {"ab", "p", "c"}},
    };
    for (const Case& c : cases) {
        CtestPairDoc t(false, PlainImporter());
        t.Add("ab", "x");
        t.Add("c", "y");
        const V before = Originals(t);
        // A new document per case keeps one paste out of the next. One Undo must remove all
        // entries a paste made, not just the last.
        ASSERT_EQ(t.doc.PasteSentences(c.index, c.position, kNSideOrg, c.text, static_cast<int32_t>(std::strlen(c.text)),
                                       c.mode, kNNumberSent, 0),
                  0)
            << c.what;
        EXPECT_EQ(Originals(t), c.after) << c.what;
        EXPECT_TRUE(t.editor.modified) << c.what;
        ASSERT_EQ(t.doc.Undo(), 0) << c.what;
        EXPECT_EQ(Originals(t), before) << c.what;
    }
}

TEST(PasteSentences, AnEmptySentenceIsReplacedAndPermissionsHold)
{
    CmsgScopedRecorder shown;
    CtestPairDoc t(false, PlainImporter());
    t.Add("a", "x");
    t.Add("", "");
    t.Add("sep", "", kNFlagSeparator | kNFlagUnnumbered);
    // The first sentence fills the empty entry 2 and the second goes in behind it, so no empty
    // entry is left over. Undo has to bring the empty entry back as well as remove the new one.
    ASSERT_EQ(t.doc.PasteSentences(2, 0, kNSideOrg, "n1\nn2", 5, 3, kNNumberSent, 0), 0);
    EXPECT_EQ(Originals(t), (V{"a", "n1", "n2", "sep"}));
    ASSERT_EQ(t.doc.Undo(), 0);
    EXPECT_EQ(Originals(t), (V{"a", "", "sep"}));
    EXPECT_EQ(t.doc.CanPasteAt(3, 0, kNSideOrg, "z", 1, -1, kNNumberLine, 0), 0) << "not into a separator";
    EXPECT_EQ(t.doc.CanPasteAt(3, 0, kNSideOrg, "y\nz", 3, 3, kNNumberLine, 0), 1) << "new entries may follow it";
    EXPECT_EQ(t.doc.CanPasteAt(1, 0, kNSideOrg, "z", 1, -1, kNNumberLine, 0), 1);
}
