/*
 * Checks how the edit layer's import and export wrappers translate their calls into importer
 * calls. A recording importer is planted through the document's service factory, so a wrapper call
 * runs through the document into the recorder, where the test compares the name and arguments of
 * the latest call. The wrapper has to be built on an initialised document, except in the test that
 * passes none. The last test drops the recorder and sends real text and pair files through import
 * and export.
 */
#include "../importexport/IoTestSupport.h"

#include "modules/edit/CeditNEditIo.h"

#include <gtest/gtest.h>

namespace {

// An importer that remembers the arguments of the last call.
class CrecordingIo : public CdataNIo
{
public:
    // The overrides store their numbers in their own parameter order and leave out the text
    // pointers, so a given index means different things for different calls. The return values
    // differ too, so a result handed back by a wrapper shows which function answered.
    int32_t LoadText(int32_t length, const char*, int32_t line, int16_t relative, int16_t side, int16_t lbMode,
                     int16_t progress) override
    {
        last = {"LoadText", length, line, relative, side, lbMode, progress};
        return 11;
    }
    int32_t LoadLine(int32_t length, const char*, int32_t line, int16_t side, int16_t relative) override
    {
        last = {"LoadLine", length, line, side, relative};
        return 12;
    }
    int32_t LoadPair(int32_t length, const char*, int32_t line, int16_t mode, int16_t relative, int16_t comma) override
    {
        last = {"LoadPair", length, line, mode, relative, comma};
        return 13;
    }
    // The underscore in last_ keeps the parameter from hiding the member last, which the body
    // assigns.
    int32_t SavePair(const char*, int32_t first, int32_t last_, int16_t numbering, int16_t comma) override
    {
        last = {"SavePair", first, last_, numbering, comma};
        return 14;
    }
    int16_t SaveText(const char*, int16_t side, int32_t first, int32_t last_, int16_t numbering) override
    {
        last = {"SaveText", side, first, last_, numbering};
        return 15;
    }
    int32_t LoadSgml(const char*, const char*, int16_t flag, int16_t option) override
    {
        // The format code is read at the moment of the call, which proves that it was set before
        // the import began. The -1 plays a failed import.
        last = {"LoadSgml", GetOrgFormat(), flag, option};
        return -1;
    }
    int32_t LoadTM(const char*, int32_t line, int16_t numbering, int16_t ej) override
    {
        last = {"LoadTM", line, numbering, ej};
        return 16;
    }
    int16_t SaveTM(const char*, int32_t first, int32_t last_, int16_t numbering, int16_t ej) override
    {
        last = {"SaveTM", first, last_, numbering, ej};
        // As a signed 16-bit value this is -32767. A caller that widened it without the sign would
        // return 32769 instead.
        return static_cast<int16_t>(0x8001);
    }

    struct Dcall
    {
        std::string name;
        std::vector<int32_t> args;
        Dcall() = default;
        // The cast lets 16-bit and 32-bit arguments share one braced list, where narrowing would
        // not compile, and calls of different length fit one type.
        template <class... A>
        Dcall(const char* n, A... a) : name(n), args{static_cast<int32_t>(a)...}
        {
        }
        bool operator==(const Dcall&) const = default;
    };
    Dcall last;
};

class CnumberingEditor : public CtestEditLink
{
public:
    explicit CnumberingEditor(int16_t kind) : m_kind(kind) {}
    int16_t GetIndexKind() const override { return m_kind; }

private:
    int16_t m_kind;
};

// The factory captures this, so the object must stay where it was built. The document is declared
// after the editor and the folder it was initialised with, and therefore is destroyed before them.
struct CrecordingDoc
{
    explicit CrecordingDoc(int16_t numbering, bool ej = true) : editor(numbering)
    {
        DdataNServices services;
        services.makeIo = [this] {
            auto io = std::make_unique<CrecordingIo>();
            // The raw pointer is taken before ownership moves to the document, so it is valid only
            // while the document keeps this importer.
            recorder = io.get();
            return std::unique_ptr<CdataNIoLink>(std::move(io));
        };
        doc = std::make_unique<CdataNBase>(std::move(services));
        doc->Init(&editor, ej ? 0x100 : 0, folder.Path().c_str(), folder.Path().c_str(), 1);
    }
    TestFolder folder{"editio"};
    CnumberingEditor editor;
    std::unique_ptr<CdataNBase> doc;
    CrecordingIo* recorder = nullptr;
};

}  // namespace

TEST(CeditNEditIo, NumberingComesFromTheEditor)
{
    for (int16_t n : {1, -1}) {
        CrecordingDoc d(n);
        CeditNEditIo edit(d.doc.get());
        edit.LoadPairFile("p.txt", 7);
        // Index 3 fits both calls: LoadPair records length, line, mode, relative, and SaveText
        // records side, first, last, numbering.
        EXPECT_EQ(d.recorder->last.args[3], n);
        edit.SaveTextFile("o.txt", 0, 0, -1);
        EXPECT_EQ(d.recorder->last.args[3], n);
    }
}

TEST(CeditNEditIo, EachEntryPointPassesItsArguments)
{
    using C = CrecordingIo::Dcall;
    CrecordingDoc d(-1, false);
    CtaMiroEditIo edit(d.doc.get(), 1);
    // Binding the reference here relies on the factory having run by the time the wrapper is
    // built.
    CrecordingIo& r = *d.recorder;
    edit.InsertTextFile(5, "text.", 3, 0x10000);
    EXPECT_EQ(r.last, C("LoadText", 5, 3, -1, 0, 0, 1)) << "option 0x10000 reaches the importer as 0";
    edit.InsertTextFile(5, "text.", 3, 0x10001);
    EXPECT_EQ(r.last, C("LoadText", 5, 3, -1, 0, 1, 1));
    // A file goes in with length -1, where text in memory carries its own length. Option 2 arrives
    // as line break mode 1, so the mode is a flag and not the option's value.
    edit.LoadTextFile("a.txt", 0, 1, 2);
    EXPECT_EQ(r.last, C("LoadText", -1, 0, -1, 1, 1, 1));
    edit.InsertPairFile(4, "x\ny\n", 2, 2);
    EXPECT_EQ(r.last, C("LoadPair", 4, 2, 2, -1, 0));
    edit.LoadPairFileOpt("p.csv", 1, 0);
    EXPECT_EQ(r.last, C("LoadPair", -1, 0, 1, -1, 1));
    edit.LoadPairFile("p.txt", 7);
    EXPECT_EQ(r.last, C("LoadPair", -1, 7, 0, -1, 0));
    edit.InsertLineFile(3, "a\nb", 1, 1);
    EXPECT_EQ(r.last, C("LoadLine", 3, 1, 1, -1));
    edit.SaveTextFile("o.txt", 1, 0, -1);
    EXPECT_EQ(r.last, C("SaveText", 1, 0, -1, -1));
    // The three different numbers expose a mix-up: the leading 1 arrives last as the comma flag,
    // while 2 and 9 stay the range.
    edit.SavePairFile("o.txt", 1, 2, 9);
    EXPECT_EQ(r.last, C("SavePair", 2, 9, -1, 1));
    EXPECT_EQ(edit.ImportTmFile("m.tmx", 4), 16);
    EXPECT_EQ(r.last, C("LoadTM", 4, -1, 0)) << "a JE view passes EJ flag 0";
    EXPECT_EQ(edit.ExportTmFile("m.tmx"), -32767) << "the 16-bit status widened with its sign";
    EXPECT_EQ(r.last, C("SaveTM", 0, -1, -1, 0));
}

TEST(CeditNEditIo, TaggedImportsSetTheFormatCodeFirst)
{
    CrecordingDoc d(1);
    CeditNEditIo edit(d.doc.get());
    EXPECT_EQ(edit.LoadTaggedFile2("a.sgm", "key", 1, 0x10000), -1);
    EXPECT_EQ(d.recorder->last, (CrecordingIo::Dcall("LoadSgml", 0x200, 1, 0)));
    EXPECT_EQ(d.doc->GetIo()->GetOrgFormat(), 0x200) << "the code stays when the import fails";
    // The code 0x200 is still set from the failed import, so reading 0x100 here shows that it is
    // replaced and not combined into 0x300.
    edit.LoadTaggedFile("a.sgm", "key", 1, 0);
    EXPECT_EQ(d.recorder->last.args[0], 0x100);
}

TEST(CeditNEditIo, NoDocumentAnswersMinusOne)
{
    CtaMiroEditIo edit(nullptr, 0);
    EXPECT_EQ(edit.ImportTmFile("m.tmx", 0), -1);
    EXPECT_EQ(edit.ExportTmFile("m.tmx"), -1);
    EXPECT_EQ(edit.LoadTextFile("a.txt", 0, 0, 0), -1);
}

TEST(CeditNEditIo, TextAndPairFilesGoInAndOut)
{
    CmsgScopedRecorder rec;
    CtestIoDoc t;
    CtaMiroEditIo edit(&t.doc, 0);
    const auto text = t.File("in.txt");
    WriteFile(text, "The first sentence. The second one.\r\n");
    EXPECT_EQ(edit.LoadTextFile(text.c_str(), 0, 0, 0), 2);
    const auto pairs = t.File("pairs.txt");
    ASSERT_EQ(edit.SavePairFile(pairs.c_str(), 0, 0, -1), 0);
    EXPECT_EQ(ReadFile(pairs), "--/H\r\nThe first sentence.\r\n\r\n--/H\r\nThe second one.\r\n\r\n");
    const auto out = t.File("out.txt");
    ASSERT_EQ(edit.SaveTextFile(out.c_str(), 0, 0, -1), 0);
    // The sentences come out two spaces apart although one space went in, so a text round trip
    // does not keep the bytes.
    EXPECT_EQ(ReadFile(out), "The first sentence.  The second one.\r\n");

    CtestIoDoc back;
    CtaMiroEditIo backEdit(&back.doc, 0);
    EXPECT_EQ(backEdit.LoadPairFile(pairs.c_str(), 0), 2);
    // The import answers 2, yet the texts are found at 2 and 4: this index is not a count of
    // pairs.
    EXPECT_EQ(back.Text(2, 0), "The first sentence.");
    EXPECT_EQ(back.Text(4, 0), "The second one.");
    EXPECT_EQ(backEdit.GetXmlDocName(), "UTF-8");
}
