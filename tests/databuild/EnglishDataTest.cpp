// The English of sentences through the built data folder: the auxiliaries the data reads as one word,
// a field word with and without its field dictionary in the list, and a long sentence that keeps
// every content word although the analysis cannot join all its phrases into one clause.

#include "api/EngineInterface.h"
#include "pipeline/EngineStatus.h"

#include "Sjis.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class EnglishData : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initResult = eg_init(BRENNIC_ENGINE_DATA); }
    static void TearDownTestSuite() { eg_end(); }

    void SetUp() override { ASSERT_EQ(initResult, EG_OK) << "eg_init on " << BRENNIC_ENGINE_DATA; }
    void TearDown() override { EXPECT_EQ(UseFieldDictionary(nullptr), 0); }

    static std::string Translate(const char* sentence)
    {
        char output[2048];
        if (eg_translate_one(0, Sjis(sentence).c_str(), nullptr, sizeof output, output, nullptr, nullptr) != 0)
            return "(failed)";
        return Utf8(output);
    }

    // The dictionary list: the field dictionary of the data folder named base (none for null), as a
    // read-only user dictionary before the system dictionaries, as a document's list holds it.
    static int UseFieldDictionary(const char* base)
    {
        std::vector<std::array<char, 260>> records;
        if (base != nullptr) {
            std::array<char, 260> field{};
            const std::uint16_t kind = 2;
            std::memcpy(field.data(), &kind, 2);
            std::memcpy(field.data() + 2, "10", 2);
            const std::string path = (std::filesystem::path(BRENNIC_ENGINE_DATA) / "termdic" / base).string();
            std::memcpy(field.data() + 4, path.c_str(), path.size() + 1);
            records.push_back(field);
        }
        std::array<char, 260> system{};
        std::memcpy(system.data() + 2, "01", 2);
        records.push_back(system);
        return eg_setdictname(static_cast<int>(records.size()), records.data());
    }

    // Each row's whole English, named by its sentence when it differs.
    template <std::size_t N>
    static void ExpectEnglish(const std::pair<const char*, const char*> (&rows)[N])
    {
        for (const auto& [sentence, english] : rows)
            EXPECT_EQ(Translate(sentence), english) << sentence;
    }

    static inline int initResult = 0;
};

// こと and できる after a verb are the auxiliary "can", not "thing" and "be ready"; what one can do
// is said to the reader, "you"; what can be done to a topic is said of the topic, in the passive.
TEST_F(EnglishData, KotogaDekiruAfterAVerbIsCan)
{
    const std::pair<const char*, const char*> rows[] = {
        {"このプログラムを使うことができます。", "You can use this program."},
        {"このプログラムを使うことができません。", "You cannot use this program."},
        {"ファイルを削除することができる。", "You can delete a file."},
        {"このプログラムを使うこともできます。", "You can use this program."},
        {"このファイルはエディターで編集することができます。", "This file can be edited in an editor."},
        {"アーカイブはウェブで読むことができます。", "The archive can be read in a web."},
    };
    ExpectEnglish(rows);
}

// こともある after a verb says a thing happens at times, "may", not "there is a thing"; ということ
// after a clause names what the clause says, as こと does ("about saving a file", not "about a
// thing called to save a file").
TEST_F(EnglishData, KotomoAruIsMayAndToIuKotoNamesItsClause)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルが壊れることもあります。", "A file may be broken."},
        {"ファイルを保存するということについて説明します。", "We explain about saving a file."},
    };
    ExpectEnglish(rows);
}

// 必要がある after a verb is "must" and 必要はない (polite ありません) "do not need to", said to the
// reader; read as parts, 必要 was "necessary" in an invented clause ("it is necessary I install").
// ずに済む and ないで済む say "do not need to" too, not "finish without". 無い after an adjective's
// stem is the negation, as ない is, not "nonexistent".
TEST_F(EnglishData, HitsuyouGaAruAfterAVerbIsMust)
{
    const std::pair<const char*, const char*> rows[] = {
        {"パッケージをインストールする必要があります。", "You must install a package."},
        {"パッケージをインストールする必要がある。", "You must install a package."},
        {"パッケージをインストールする必要はありません。", "You do not need to install a package."},
        {"パッケージをインストールする必要はない。", "You do not need to install a package."},
        {"パッケージをインストールせずに済みます。", "You do not need to install a package."},
        {"パッケージをインストールしないで済みます。", "You do not need to install a package."},
        {"権限を与えたく無い。", "I do not want to authorize."},
    };
    ExpectEnglish(rows);
}

// A verb in its potential form is "can": a noun that takes する with できる (変更できる), a verb's own
// potential form (書ける), also before ない and ます, and ことはできる after a verb; none is the first
// sense "be ready". What one can do is said to the reader: "you"; what can be done to a topic or to
// an object marked with が is said of that thing, in the passive, also where the analysis hung the
// topic on a clause of condition before the verb; with the object said, that topic is the one who can.
TEST_F(EnglishData, APotentialFormIsCan)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルを削除できません。", "You cannot delete a file."},
        {"このプログラムは利用できます。", "This program can be used."},
        {"プログラムを書ける。", "You can write a program."},
        {"プログラムを書けない。", "You cannot write a program."},
        {"プログラムを書けます。", "You can write a program."},
        {"このファイルは読めません。", "This file cannot be read."},
        {"XHTML は XML ツールで処理できます。", "XHTML can be processed in an XML tool."},
        {"このコマンドが利用できます。", "This command can be used."},
        {"ファイルを利用できた。", "You were able to use a file."},
        {"ファイルを削除することはできません。", "You cannot delete a file."},
        {"このファイルはエディターを使えば編集できます。", "This file can be edited if you use an editor."},
        {"この問題はパッケージを削除すれば回避できます。", "This problem can be evaded if you delete a package."},
        {"このツールは設定ファイルを使わずにパッケージを管理できます。",
         "This tool can manage a package without using a setup file."},
    };
    ExpectEnglish(rows);
}

// できる after a noun with が is what one can do, "can do" said to the reader, never the noun being
// "able to do"; a clause of と before it is the condition ("when"), as before any other verb.
TEST_F(EnglishData, DekiruAfterANounWithGaIsCanDo)
{
    const std::pair<const char*, const char*> rows[] = {
        {"個々の寄付ができます。", "You can do individual donations."},
        {"属性によってメールのフィルタリングができます。", "You can do the filtering of the email by an attribute."},
        {"スクロールバックができません。", "You cannot do a scroll back."},
        {"システムのシャットダウンがコマンドラインから出来ます。", "You can do the system shutdown from the command line."},
        {"ボタンを押すと、これができます。", "When you press a button, you can do this."},
    };
    ExpectEnglish(rows);
}

// 経由で and を経由して after a noun are "via", the way a thing goes, not a place "in the ... going
// through".
TEST_F(EnglishData, KeiyuDeIsVia)
{
    const std::pair<const char*, const char*> rows[] = {
        {"アーカイブは https://lists.debian.org/debian-user/ 経由で読むことができます。",
         "The archive can be read via https://lists.debian.org/debian-user/."},
        {"Debian は Debian Salsa サービス経由でフリーの Git サービスを提供します。",
         "Debian provides a free Git service via the Debian Salsa service."},
        {"コマンドが単に apt を経由して実行できます。", "A command can simply be executed via apt."},
    };
    ExpectEnglish(rows);
}

// A noun without a particle right before a verb that takes no object is the act the verb does: it
// follows the verb at once, before the verb's other dependents.
TEST_F(EnglishData, ABareNounBeforeAnObjectlessVerbFollowsTheVerb)
{
    EXPECT_EQ(Translate("ext2 から ext3 へとファイルシステム変換します。"), "You convert a file system from ext2 to ext3.");
}

// A noun the dictionary gives no verb of, but that the text uses with する (再配布, a prefix on a noun
// that takes する; アップグレード and ビルド, loanwords of English verbs; ホスト, a noun the morphology
// dictionary has taking する) is the English verb, not "do a redistribution".
TEST_F(EnglishData, ANounTheTextUsesWithSuruIsItsEnglishVerb)
{
    const std::pair<const char*, const char*> rows[] = {
        {"パッケージは全て自由に再配布できます。", "All the packages can freely be redistributed."},
        {"aptitude を使ってアップグレードします。", "Upgrade using aptitude."},
        {"このパッケージをアップグレードしてください。", "Upgrade this package."},
        {"パッケージをビルドします。", "Build a package."},
        {"sudo パッケージをインストールし、オプションを設定することによりアクティベートして下さい。",
         "Install the sudo package and activate by setting an option."},
        {"パニックしないでください。", "Do not panic."},
        {"プログラムはライセンスされます。", "The program is licensed."},
    };
    ExpectEnglish(rows);
}

// 必要な before a noun is the na-adjective "needed", not the stem of 必要ない cut short; 必要ない
// and the other adjectives made with ない keep their own sense.
TEST_F(EnglishData, ANaAdjectiveBeforeANounIsNotTheStemOfANaiAdjective)
{
    const std::pair<const char*, const char*> rows[] = {
        {"必要なファイルを削除する。", "Delete a needed file."},
        {"このファイルは必要ない。", "This file is unnecessary."},
        {"危ない。", "It is dangerous."},
        // ない after が is "there is no"; before the の that makes a clause a noun, the negation.
        {"ファイルがない。", "There is no file."},
        {"頭につけないのが普通です。", "Not adding to the head is normal."},
    };
    ExpectEnglish(rows);
}

// な after a noun (a katakana word not in the dictionary, a Sino-Japanese noun) is the attributive な
// that makes it describe the noun after it, which it stands before: never the interjection "hey" or
// the stem of 無い "there is no". A な-adjective written whole keeps its own reading, and one that is
// also an adverb (十分) stays the adjective.
TEST_F(EnglishData, AttributiveNaAfterANounJoinsItToTheNextNoun)
{
    const std::pair<const char*, const char*> rows[] = {
        {"プロプライエタリな OS を使う。", "Use proprietary OS."},
        {"不整合なファイルを削除する。", "Delete the inconsistency file."},
        {"十分な情報があります。", "There is enough information."},
        {"利用可能なパッケージを使う。", "Use an available package."},
        {"あなたが必要なパッケージを見つけます。", "You find a needed package."},
    };
    ExpectEnglish(rows);
}

// A word reads in the sense a manual means: what a task needs is "needed", a package a system cannot
// do without "essential", a disk is cut into blocks (not "blocking"); the あっ and あり of ある
// after で, が or も are "be" and "there is", never 遭う "have an accident" in kana nor the slang
// "alright"; 使い is the verb "use", not the noun "errand". Main parts are not "chief" ones, and one
// subscribes to a list rather than "buy and reading" it; して after a noun is する, not 仕手
// "protagonist"; 現 before a noun is "current", never a verb "appear"; 同様に is "similarly"; a program
// is designed, not planned, a release brings improvements, not betterments, a text makes
// assumptions, not conditions, and what is done 事前に is done "in advance".
TEST_F(EnglishData, WordsReadInTheSenseAManualMeans)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルが必要です。", "A file is needed."},
        {"この機能はソフトウェアに必須です。", "This function is essential to software."},
        {"ディスクのブロックを読みます。", "Read the disk block."},
        {"問題があって、ファイルを削除できません。", "There is a problem and cannot delete a file."},
        {"障害があり、ファイルを削除できません。", "There is an obstacle and cannot delete a file."},
        {"これを使い起動できます。", "You can startup you use this."},
        {"Debian の主な構成要素", "Debian main component"},
        {"メーリングリストを購読します。", "Subscribe a mailing list."},
        {"ソースコードを取得してプログラムをコンパイルします。", "Acquire source code and compile a program."},
        {"現ユーザーのファイル", "Current user file"},
        {"同様に、exim4 を使います。", "Similarly, use exim4."},
        {"スクリプトはそのように設計されています。", "The script is designed in that way."},
        {"大きな改善があります。", "There is a big improvement."},
        {"これが前提です。", "This is an assumption."},
        {"事前に確認してください。", "Confirm in advance."},
        {"この回答は少々難解です。", "This answer is a little difficult to understand."},
        {"彼は快く引き受けました。", "He gladly took."},
        {"Debian GNU/Linux その他", "Debian GNU/Linux others"},
    };
    ExpectEnglish(rows);
}

// つく takes its sense from the words it goes with: confidence is gained, a thing with a part on it
// (には) has that part or comes with it, and a part with nothing said of where it is stays attached
// (or follows), never lucky.
TEST_F(EnglishData, TsukuTakesItsSenseFromItsNouns)
{
    const std::pair<const char*, const char*> rows[] = {
        {"すぐに自信がつきます。", "You immediately gain confidence."},
        {"このパッケージにはマニュアルが付いています。", "This package has a manual."},
        {"全てのディレクトリーには名前がついています。", "All directories have a name."},
        {"このディレクトリーにはファイルが付いていません。", "This directory does not have a file."},
        {"名前がついています。", "A name is attached."},
        {"このパッケージにはマニュアルがついてきます。", "This package comes with a manual."},
        {"パッケージにはマニュアルが付いてきました。", "A package came with a manual."},
        {"犬がついてきます。", "A dog follows."},
    };
    ExpectEnglish(rows);
}

// Kana and loanwords read as the words a technical text means, never the rare word they are also
// spelt as: a web form (not foam), 新しい as one adjective (not 新 and the tree 椎), 生成 "creation"
// (not "unbleached"), 同時に "simultaneously", 軽減 "reduce", つながる "be connected" (not tied
// together), 最大 "maximum", 点 the noun "point" (not the verb "drip"), 押して the te-form of 押す
// "press" (not the adverb "forcibly"), よい in kana the adjective "good" (not 宵 "evening"), のか after
// a predicate an embedded question (not 退く "step aside" in kana). The words of computing that everyday language reads otherwise take the field's sense
// only with the field dictionary: runlevel (not the orchid ラン), suite (not sweet), super- (not the
// supermarket スーパー abbreviates).
TEST_F(EnglishData, KanaAndLoanwordsAreTheWordsATechnicalTextMeans)
{
    const std::pair<const char*, const char*> rows[] = {
        {"WWW フォームを使ってメーリングリストを購読できます。", "You can subscribe a mailing list using a WWW form."},
        {"新しいバグを報告します。", "Report a new bug."},
        {"ファイル生成手法が有効になります。", "A file creation technique becomes valid."},
        {"二つのキーを同時に押します。", "Simultaneously press two keys."},
        {"複雑さを軽減します。", "Reduce a complexity."},
        {"スピーカーが出力につながっています。", "A speaker is connected to the output."},
        {"最大ファイルサイズが問題となります。", "A maximum file size becomes a problem."},
        {"次に示す点は良い指標です。", "The following point is a good index."},
        {"Ctrl-D を押して終了します。", "Press Ctrl-D and end."},
        {"これはよくない。", "This is not good."},
        {"何をしているのか理解します。", "You understand what you do."},
        {"何が使われていないのか確認します。", "You confirm what is not used."},
        {"デフォルトのランレベルを変更します。", "Change the default orchid level."},
        {"スイート名を確認します。", "Confirm a sweet name."},
    };
    ExpectEnglish(rows);
    ASSERT_EQ(UseFieldDictionary("comp"), 0);
    const std::pair<const char*, const char*> fieldRows[] = {
        {"デフォルトのランレベルを変更します。", "Change the default runlevel."},
        {"スイート名を確認します。", "Check a suite name."},
        {"スーパーサーバーが起動します。", "A super server starts."},
        {"様々なラッパーツールを使います。", "Use various wrapper tools."},
        {"デバイスマッパーを使います。", "Use a device mapper."},
    };
    ExpectEnglish(fieldRows);
}

// Common words keep their everyday reading: what one has (持つ) or learns (学ぶ) is the verb's object,
// not an adjunct "with"; 明か is 明らか "clear", not the irrealis of 明く "open" before です; のようです
// after a noun closes the clause as the copula does, not よい "good" and 腕 "arm" in kana; 1から is the
// number and から, not EDICT's idiom "from the beginning". In the field of computing one logs in, with
// the "in" kept where no object follows.
TEST_F(EnglishData, CommonWordsKeepTheirEverydayReading)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルを持っていない。", "I do not have a file."},
        {"このパッケージはバグを持ちます。", "This package has a bug."},
        {"コマンドを学びます。", "Learn a command."},
        {"どちらの意味かは文脈から明かです。", "The meaning of the which way is clear from the context."},
        {"これはバグのようです。", "This is a bug."},
        {"典型的なブートストラッププロセスは4段ロケットのようです。",
         "The typical bootstrap process is four stages of rockets."},
        {"1から10までの数字を入力します。", "Input a digit from 1 to 10."},
    };
    ExpectEnglish(rows);
    ASSERT_EQ(UseFieldDictionary("comp"), 0);
    const std::pair<const char*, const char*> fieldRows[] = {
        {"サーバーにログインします。", "You log in to the server."},
        {"ユーザーがログインした。", "A user logged in."},
    };
    ExpectEnglish(fieldRows);
}

// What a thing has (持つ), what one obtains (得る), what one adds (付ける) and what さらに adds are
// said as a manual or a contract means them: a device has a number, not holds it; information and
// consent are obtained, never "gotten"; an argument or a suffix is added, not attached; さらに is
// "further" inside the sentence as well as at its head.
TEST_F(EnglishData, HaveObtainAddAndFurtherAreTheSensesAManualMeans)
{
    struct Row {
        const char* sentence;
        const char* holds;
        const char* never;
    };
    const Row rows[] = {
        {"\"/dev/sda\" はメジャーデバイス番号8 とマイナーデバイス番号0 を持ちます。", "\"/dev/sda\" has ", "holds"},
        {"一部の文字は特別な意味を持ちます。", "have", "hold"},
        {"同様の情報はこのコマンドで得られます。", "information is obtained", "gotten"},
        {"事前に承諾を得る必要があります。", "obtain", "get"},
        {"ファイル名に \".bak\" をつけます。", "Add \".bak\" to the file-name.", "ttach"},
        {"コマンドに引数「reload」を付けて実行します。", "Add argument \"reload\" to the command", "attach"},
        {"さらに詳しい情報を表示します。", "Further indicate", "furthermore"},
        {"さらに、パッケージの一部は機能しないかもしれません。", "Further, ", "Furthermore"},
    };
    for (const Row& row : rows) {
        const std::string english = Translate(row.sentence);
        EXPECT_NE(english.find(row.holds), std::string::npos) << row.sentence << ": " << english;
        EXPECT_EQ(english.find(row.never), std::string::npos) << row.sentence << ": " << english;
    }
}

// このこと points back at what was said, "this", as こういったこと does (not "this sort of thing"), and
// こうすること is "doing this" ("by doing this" with で, at the head of the sentence): not a "thing"
// beside この and a stray こう "to like this". Doing something is a "good idea" (良いこと), not a "good
// thing".
TEST_F(EnglishData, KonoKotoIsThisAndKousuruKotoIsDoingThis)
{
    const std::pair<const char*, const char*> rows[] = {
        {"このことを覚えてください。", "Remember this."},
        {"こういったことが起こる場合は、あなたのバックトレースは役に立ちません。", "If this occurs, your back trace is not helpful."},
        {"いくつかの参考資料を読むのも良いことです。", "Reading several reference data is a good idea."},
        {"こうすることは時間の節約です。", "Doing this is the saving of the time."},
        {"こうすることで fish という名前の新規アカウントが作られます。", "By doing this, the new account of the name called fish is made."},
        {"このようなことは避けられます。", "This is avoided."},
        // ようなこと after a clause names it, as こと does.
        {"システムが壊れるようなことはありません。", "A system is not broken."},
    };
    ExpectEnglish(rows);
}

// どんなもの asks what there is, "what" fronted as 何 is, not "a what kind of one".
TEST_F(EnglishData, DonnaMonoAsksWhat)
{
    const std::pair<const char*, const char*> rows[] = {
        {"他にどんなものがありますか?", "What is there in addition?"},
        {"どんな物がありますか?", "What is there?"},
    };
    ExpectEnglish(rows);
}

// A plain verb right before こと is the clause こと names, even with a clause in て or たり before it
// that tips the search to hang the verb on the main predicate: never "a thing" with the clause loose
// after it. With the kanji 事, 事ができる is "can" as ことができる is.
TEST_F(EnglishData, AClauseBeforeKotoIsWhatKotoNames)
{
    ASSERT_EQ(UseFieldDictionary("comp"), 0);
    const std::pair<const char*, const char*> rows[] = {
        {"背景をクリックしてメニューが表示されることを期待しましょう。",
         "We click a background and let's expect that a menu is displayed."},
        {"方法を調整したりファイルを置き換えることを考慮します。", "Adjust a method and consider replacing a file."},
        {"ホスト名を解決する事ができます。", "You can resolve a host name."},
    };
    ExpectEnglish(rows);
}

// With the computing dictionary a file system has a super block, not a supermarket one; a binary is
// built for a chip, and a manual gives tips (ティップ); a group has an ID, as the text writes it.
TEST_F(EnglishData, ComputingWordsReadInTheirFieldsSense)
{
    ASSERT_EQ(UseFieldDictionary("comp"), 0);
    const std::pair<const char*, const char*> rows[] = {
        {"スーパーブロックを表示します。", "Display a super block."},
        {"このチップを使います。", "Use this chip."},
        {"システムに関するティップを記します。", "We write down the tips about the system."},
        {"数値のグループ ID を使います。", "Use the group ID of the numerical value."},
    };
    ExpectEnglish(rows);
}

// Common words take the sense a technical or business text means where EDICT lists a rarer one
// first: the last example (not the end's), a stage (not a grade), a requirement (not an important
// matter), a guideline (not a needle), a failure (not a breakdown), また "also" (not "again"), the
// prefix 大 "major" (not "large"), もっとも in kana "most" (not "but then"). With the computing
// dictionary a file has a format and a location, a program is run, a command typed and text plain.
TEST_F(EnglishData, CommonWordsTakeTheSenseATechnicalTextMeans)
{
    const std::pair<const char*, const char*> rows[] = {
        {"最後の例を見てください。", "See the last example."},
        {"次の段階に進みます。", "You advance to the following stage."},
        {"このコマンドを知っています。", "You know this command."},
        {"システム要件を確認します。", "Confirm a system requirement."},
        {"この章のまとめを読みます。", "Read the summary of this chapter."},
        {"この言葉を覚えてください。", "Remember this word."},
        {"スタイルを変更します。", "Change a style."},
        {"開発の指針に従います。", "You follow to the development guideline."},
        {"遠隔のホストに接続します。", "You connect to the remote host."},
        {"文字列を置換します。", "Replace a character string."},
        {"アクセスを制限します。", "Limit access."},
        {"ディスクの故障が起こります。", "The disk failure occurs."},
        {"現行のリリースを使います。", "Use the current release."},
        {"新しい枠組みを使います。", "Use a new framework."},
        {"バグ報告を提出します。", "Submit a bug report."},
        {"また、サポートもありません。", "Also, there is no support."},
        {"大アップグレードがあります。", "There is a major upgrade."},
        {"行を単語に分割します。", "Split a line to the word."},
        {"ファイルの最初の部分を表示します。", "Indicate the first part of the file."},
        {"関係は次のようにまとめられます。", "The relationship is summarized in the following way."},
        {"インストール案内書を読みます。", "Read an installation guide."},
        {"これはもっとも強力なツールです。", "This is a most powerful tool."},
        {"その影響を十分に理解してください。", "Understand the effect well."},
        {"データを変換します。", "Convert data."},
    };
    ExpectEnglish(rows);
    ASSERT_EQ(UseFieldDictionary("comp"), 0);
    const std::pair<const char*, const char*> fieldRows[] = {
        {"ファイル形式を確認します。", "Check a file format."},
        {"時刻の同期を行います。", "Perform the synchronization of the time."},
        {"プログラムを走らせます。", "Run a program."},
        {"新しいリリースに移行します。", "You migrate to a new release."},
        {"ファイルの場所を確認します。", "Check the location of the file."},
        {"コマンドを打ちます。", "Type a command."},
        {"プレーンなテキストを使います。", "Use a plain text."},
    };
    ExpectEnglish(fieldRows);
}

// てみる after a verb is "try", with no "and" for its て: not み "three" and てく "continue"; after
// 試す, which says "try" itself, the verb is said once.
TEST_F(EnglishData, TeMiruIsTry)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルを開いてみてください。", "Try to open a file."},
        {"これを試してみてください。", "Try this."},
        {"本を読んでみた。", "I tried to read a book."},
        {"山を見る。", "See a mountain."},
    };
    ExpectEnglish(rows);
}

// かもしれない is "may", after a verb and after a noun, which it makes a predicate without the copula:
// EDICT's expression かもしれません headed the sentence ("The may a system is broken").
TEST_F(EnglishData, KamoshirenaiIsMay)
{
    const std::pair<const char*, const char*> rows[] = {
        {"システムが壊れるかもしれません。", "A system may be broken."},
        {"それはバグかもしれません。", "That may be a bug."},
        {"それは問題かもしれない。", "That may be a problem."},
        // かねない after a verb's continuative says the same of a risk.
        {"データが失われかねません。", "Data may be lost."},
        {"途中で傍受されかねないネットワーク", "The network that may be intercepted in on the way"},
    };
    ExpectEnglish(rows);
}

// でしょう and だろう guess, "will", after a noun, a verb and an adjective: read as the volitional う,
// the copula's verb lost its tense ("That be a problem"). ましょう stays "let's".
TEST_F(EnglishData, DeshouAfterACopulaIsWill)
{
    const std::pair<const char*, const char*> rows[] = {
        {"それは問題でしょう。", "That will be a problem."},
        {"雨が降るでしょう。", "Rain will fall."},
        {"これは便利でしょう。", "This will be convenient."},
        {"一緒に行きましょう。", "Together let's go."},
    };
    ExpectEnglish(rows);
}

// ておく and てしまう hold their て (no "and"): ておく says nothing in English, てしまう is the perfect;
// たら is "if", てから "after", ずに, ないで and ことなく before a verb "without" with a gerund and
// ことにより and ことで "by" with one. Read as parts they were the adverb "at", "finish", a past
// statement and the verb てかる "gleam"; 始めて is 始める's te-form, not the adverb "for the first time".
TEST_F(EnglishData, TeAuxiliariesAndTheirConnectingFormsKeepTheirMeaning)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルを保存しておいてください。", "Save a file."},
        {"ファイルを削除してしまいました。", "I have deleted a file."},
        {"雨が降ったら行かない。", "I do not go if rain falls."},
        {"本を読んでから寝ます。", "You sleep after you read a book."},
        {"作業を始めてください。", "Start work."},
        {"何も言わずに帰った。", "I returned without saying anything."},
        {"ファイルを確認することなく削除します。", "You delete without confirming a file."},
        {"キーを押すことにより戻れます。", "You can return by pressing a key."},
        {"キーを押すことで戻れます。", "You can return by pressing a key."},
        {"ファイルを保存しないで閉じてください。", "Close without saving a file."},
        {"何もしないで待ちます。", "You wait without doing anything."},
        {"このファイルを使わないでください。", "Do not use this file."},
        {"ファイルを削除しないで下さい。", "Do not delete a file."},
        // A verb joined by て or by its bare continuative form to a request is said to the one asked,
        // as the request is.
        {"コマンドを使ってファイルを削除してください。", "Delete a file using a command."},
        {"コマンドを使ってファイルを削除します。", "Delete a file using a command."},
        {"ファイルを開き、内容を確認してください。", "Open a file and confirm a contents."},
        // くれる (a favour) and the くる of a change coming about say nothing in English; a verb EDICT
        // writes with くる keeps its own sense in every form.
        {"ファイルを削除してくれました。", "I deleted a file."},
        {"依存関係を確認してくれません。", "You do not confirm a dependence."},
        {"これは重要度によって変わってきます。", "This changes by importance."},
        {"問題が出てきます。", "A problem comes out."},
        {"必要なパッケージ依存関係を自動的に面倒見てくれません。",
         "You do not take care of a needed package dependence automatically."},
    };
    ExpectEnglish(rows);
    // Before ほしい and おく ないで stays the negation's te-form: nothing is done "without".
    for (const char* sentence : {"エラーを無視しないでほしい。", "変更しないでおきます。"}) {
        const std::string english = Translate(sentence);
        EXPECT_EQ(english.find("without"), std::string::npos) << sentence << " => " << english;
    }
}

// いる after a te-form is the auxiliary of a state or an action going on, never 要る "be needed": on a
// noun the verb says what was done to the thing or what it does.
TEST_F(EnglishData, TeiruIsTheVerbsStateNotNeeded)
{
    const std::pair<const char*, const char*> rows[] = {
        {"提供されているソフトウェアを使います。", "Use provided software."},
        {"GNU により開発されているユーティリティを使います。", "Use a utility developed by GNU."},
        {"ユーザーがいる。", "There is a user."},
        // こういった is "this sort of", not こう with 要る in the past.
        {"ツールはこういったパッケージの削除を拒否します。", "The tool refuses the deletion of this sort of package."},
    };
    ExpectEnglish(rows);
}

// A topic with で that names a thing (Debian では, このページでは) is the one that acts on the object
// the verb says: "Debian uses this tool", not an invented "you" doing it in Debian. A verb of need or
// ability is still said to the reader, and ここ says where.
TEST_F(EnglishData, ATopicWithDeActsOnTheObject)
{
    const std::pair<const char*, const char*> rows[] = {
        {"Debian ではこのツールを使っています。", "Debian uses this tool."},
        {"Debian ではこのツールをサポートしません。", "Debian does not support this tool."},
        {"このページではツールを提供しています。", "This page provides a tool."},
        {"Debian ではこのツールを使うことができます。", "You can use this tool in Debian."},
        {"ここではこのツールを使っています。", "You use this tool in here."},
    };
    ExpectEnglish(rows);
}

// The writer's own act (説明します, 記します, 述べます, 紹介します, 示します, 推薦します,
// 奨励します, お薦めします, 論じます) and what the writer's project offers (提供します) are done by the writer, "we", not by a reader told to do them. A topic that
// names the doer is still the subject; a request or a potential still speaks to the reader; a clause
// on a noun says what the thing is, not what the writer does.
TEST_F(EnglishData, TheWritersOwnActIsDoneByWe)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ここでは、3つの基本的なツールを説明します。", "We explain three fundamental tools in here."},
        {"アカウント情報管理のための重要コマンドを記します。",
         "We write down the important command for account information management."},
        {"ツールを紹介します。", "We introduce a tool."},
        {"ツールを利用する方法を示します。", "We show a method to use a tool."},
        {"ファイルを提供します。", "We provide a file."},
        {"このパッケージを推薦します。", "We recommend this package."},
        {"このパッケージを勧めます。", "We recommend this package."},
        {"メーリングリストの利用を奨励します。", "We encourage the use of the mailing list."},
        {"このファイルを読むことをお薦めします。", "We recommend reading this file."},
        {"次に、ディスクイメージの操作を論じます。", "Next, we discuss the operation of the disk image."},
        {"パッケージが壊れていると仮定します。", "We assume a package is broken."},
        {"このツールはファイルを提供します。", "This tool provides a file."},
        {"詳しく説明してください。", "In detail explain."},
        {"問題を説明できます。", "You can explain a problem."},
        {"ファイルを提供するパッケージを使います。", "Use a package to provide a file."},
        {"記述したファイルを削除します。", "Delete the file you described."},
    };
    ExpectEnglish(rows);
}

// A polite step whose only clause says what it is for (のに, には) or when to take it, or is an
// earlier step joined by て or a bare continuative, is still told to the reader: the imperative, no
// "you"; in the negative it is a step not to take, "do not". A clause of と leads to what happens then, which is no step: the program does it, "it",
// unless the reader can do it or the verb takes what the clause says.
TEST_F(EnglishData, AStepWithAClauseOfPurposeIsStillAnInstruction)
{
    const std::pair<const char*, const char*> rows[] = {
        {"セッションを終了するのに ^D を押します。", "Press ^D for ending a session."},
        {"コマンドを実行して結果を確認します。", "Execute a command and confirm a result."},
        {"ファイルを編集し、システムを再起動します。", "Edit a file and restart a system."},
        {"ランダムなパッケージをインストールしません。", "Do not install a random package."},
        {"コマンドを実行すると、ファイルを表示します。", "When you execute a command, it indicates a file."},
        {"F2 を押すとファイルを保存します。", "It saves a file when you press F2."},
        {"これを使うとファイルを削除できます。", "You can delete a file when you use this."},
        {"ファイルを削除すると考えます。", "You consider you delete a file."},
    };
    ExpectEnglish(rows);
    // What is typed, said with と, is the step's object as one with を is.
    const std::string typed = Translate("プロンプトで \"su\" と入力します。");
    EXPECT_EQ(typed.rfind("Input ", 0), 0u) << typed;
}

// A manual's rule, てはいけない with no subject said, is told to the reader as an imperative, "do
// not", and so is a step joined to it; a clause under it is the reader's. A subject said is the one
// the rule binds.
TEST_F(EnglishData, ARuleOfAManualIsANegativeImperative)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルを削除してはいけません。", "Do not delete a file."},
        {"コマンドを入力して、ファイルを削除してはいけません。", "Input a command and do not delete a file."},
        {"ファイルを保存する時に、バックアップを削除してはいけません。",
         "When you save a file, do not delete a backup."},
        {"ユーザーがファイルを削除してはいけません。", "A user must not delete a file."},
    };
    ExpectEnglish(rows);
}

// An adjective in its adverbial form (に after a な adjective, the く form) says how the verb is done:
// English uses its adverb.
TEST_F(EnglishData, AnAdjectiveInItsAdverbialFormIsAnAdverb)
{
    const std::pair<const char*, const char*> rows[] = {
        {"強く推奨します。", "We recommend strongly."},
        {"具体的に説明します。", "We explain specifically."},
        {"迅速に対応します。", "You correspond quickly."},
        // An X的 word EDICT lists is one adjectival noun, not X and 的 "like".
        {"パッケージを自動的にインストールします。", "Install a package automatically."},
        {"ファイルを静的にリンクします。", "Link a file statically."},
        // An adverb right before it is said of it.
        {"とても簡単に確認できます。", "You can confirm very simply."},
        // Said of an adjective predicate, it goes before that adjective.
        {"圧倒的に多い。", "It is overwhelmingly many."},
    };
    ExpectEnglish(rows);
}

// A topic is the subject of its verb, also of する (which has a subject and an object like any verb)
// and of a verb before ている; a negated する keeps its "not".
TEST_F(EnglishData, ATopicIsTheSubjectOfItsVerb)
{
    const std::pair<const char*, const char*> rows[] = {
        {"彼は仕事をした。", "He did work."},
        {"彼はしなかった。", "He did not do."},
        {"しません。", "You do not do."},
        {"彼女は本を読んでいます。", "She reads a book."},
    };
    ExpectEnglish(rows);
}

// というのは after a noun is a topic as は is ("unstable is the place ..."), not a "thing" "called"
// it; opening a sentence it says that what follows explains, "that is".
TEST_F(EnglishData, ToIuNoHaIsATopicOrThatIs)
{
    const std::pair<const char*, const char*> rows[] = {
        {"unstable というのはパッケージがアップロードされる場所です。", "unstable is the place a package is uploaded."},
        {"というのは、ファイルが壊れているからです。", "That is, a file is broken."},
    };
    ExpectEnglish(rows);
}

// A topic that opens the sentence is the subject of the sentence's verb or adjective, also where the
// analysis hung it on a clause before a noun, which cannot hold a topic: no supplied "you" beside a
// clause that takes the topic ("You offer the program this tool handles a big file"). A clause joined
// by its continuative form shares the topic with the verb after it.
TEST_F(EnglishData, ATopicBeforeAClauseOnANounIsTheSubjectOfTheSentencesPredicate)
{
    const std::pair<const char*, const char*> rows[] = {
        {"このツールは大きなファイルを扱うプログラムを提供します。", "This tool provides a program to handle a big file."},
        {"このコマンドはファイルを削除するプログラムを使います。", "This command uses a program to delete a file."},
        {"彼は本を読む人を探します。", "He searches for a person reading a book."},
        {"この機能はファイルを編集するユーザーに有用です。", "This function is useful to the user editing a file."},
        {"それはカーネルをメモリーにロードし、制御を引き継ぎます。", "That loads a kernel to memory and takes over a control."},
    };
    ExpectEnglish(rows);
    // Inside such a clause a clause joined by て holds no topic either.
    const std::string deeper = Translate("このツールはファイルを検索して表示するプログラムを提供します。");
    EXPECT_EQ(deeper.rfind("This tool provides ", 0), 0u) << deeper;
}

// A topic is no more the subject of a passive or past clause before a noun than of an active one,
// with or without a comma after it and after a clause of time before it: the ls command displays the
// string ("You display the character string the ls command was localized" was wrong).
TEST_F(EnglishData, ATopicIsNotThePatientOfAClauseOnANoun)
{
    const std::pair<const char*, const char*> rows[] = {
        {"タイムスタンプに関して、 ls コマンドは非英語ロケール (\"fr_FR.UTF-8\") でローカライズされた文字列を表示します。",
         "The ls command indicates a character string localized in a non-English locale (\"fr_FR.UTF-8\") about a "
         "time-stamp."},
        {"シェルにコマンドを打ち込んだ際に、シェルは \"$PATH\" 環境変数にリストされたディレクトリーのリストから検索します。",
         "When you drove in a command to the shell, the shell looks up from the list of the directory listed to the "
         "\"$PATH\" environment variable."},
        {"host_name は、\"/etc/hostname\" の中に定義されたホスト名と一致します。",
         "host_name coincides with a host name defined in \"/etc/hostname\"."},
        {"このコマンドは設定ファイルに定義された名前を表示します。", "This command indicates a name defined to the setup file."},
    };
    ExpectEnglish(rows);
}

// A topic before a clause closed by a comma is that clause's subject when the verb after it has a
// subject of its own with が: the commands store the settings, the behaviour changes.
TEST_F(EnglishData, ATopicBeforeAClauseWithACommaIsItsSubjectWhenTheVerbAfterHasGa)
{
    const std::pair<const char*, const char*> rows[] = {
        {"多くのコマンドはユーザー特定の設定をホームディレクトリーに保存し、その内容でコマンドの挙動が変わります。",
         "Many commands save the setting of the user specific to the home-directory and the behavior of the command "
         "changes in the contents."},
        {"これによりアーカイブ情報のローカルコピーは更新され、フルスクリーンのパッケージリストがメニュー付きで表示されます。",
         "The herewith archive information local copy is renewed, the package list of the full screen is indicated with a "
         "menu."},
    };
    ExpectEnglish(rows);
}

// A topic that opens the sentence is the main verb's subject also where the analysis hung it on a
// clause that fills a case of that verb (one of まで, と, or one made a noun by の) or on one of
// condition or time (すれば, しても, した後に); the clause's own omitted subject is then the topic
// again ("it", "she"), not an invented "you". A subject said before a clause joined to the main verb
// is the doer of both ("You work about a package and a maintainer improves Debian").
TEST_F(EnglishData, ASubjectSaidFirstIsTheDoerOfTheClausesAfterIt)
{
    const std::pair<const char*, const char*> rows[] = {
        {"このツールはファイルを削除するまで待ちます。", "This tool waits until it deletes a file."},
        {"彼女はその本を読み終わるまで寝ません。", "She does not sleep until she finishes reading with the book."},
        {"このプログラムはファイルが壊れていても待ちます。", "This program waits even if a file is broken."},
        {"このコマンドはファイルを削除した後に終了します。", "This command ends after it deleted a file."},
        {"開発者がパッケージについて作業し、Debian を改善しています。",
         "A developer works about a package and improves Debian."},
    };
    ExpectEnglish(rows);
}

// A が phrase right before a verb that modifies the next noun is that verb's subject, and the topic is
// the sentence's ("A company sells the manufactured goods it made him" was wrong). A が phrase before
// an adjective on the next noun (重大なリスク) stays the subject of the verb after them.
TEST_F(EnglishData, AGaPhraseBeforeAClauseOnANounIsThatClausesSubject)
{
    const std::pair<const char*, const char*> rows[] = {
        {"彼は会社が作った製品を売っている。", "He sells the product a company made."},
        {"ユーザーがインストールしたパッケージを削除します。", "Delete the package a user installed."},
        {"そのデバイスが属するグループにユーザを追加します。", "Add a user to the group the device belongs to."},
        {"システムが重大なリスクにさらされます。", "A system is exposed to a serious risk."},
    };
    ExpectEnglish(rows);
}

// A span before 前までに is how long in advance a thing is done, not a deadline "by three months
// ago"; 前に alone keeps "ago". 通知 as a verb is "notify".
TEST_F(EnglishData, ASpanBeforeMaeMadeniIsHowLongInAdvance)
{
    const std::pair<const char*, const char*> rows[] = {
        {"3か月前までに通知しなければならない。", "You must notify three months in advance."},
        {"2日前までに連絡してください。", "Contact two days in advance."},
        {"3日前に連絡しました。", "I contacted three days ago."},
    };
    ExpectEnglish(rows);
}

// After a topic, a noun with で and a comma is the copula's continuative: "X is N, and ..."; a な
// adjective's stem with で is the adjective's ("X is convenient and ..."). The clause after it shares
// the topic as its unsaid subject, its verb agreeing with it, or has a topic of its own. Without a
// topic before it, or as the conjunction ので, で stays what it was.
TEST_F(EnglishData, ANounWithDeAndACommaAfterATopicIsTheCopulaJoinedByAnd)
{
    const std::pair<const char*, const char*> rows[] = {
        {"Software in the Public Interest (SPI) は IRS 501(c)(3) の非営利組織で、合衆国を本拠としています。",
         "Software in the Public Interest (SPI) is the nonprofit organization of IRS 501 (c)(3), and is with a federal "
         "state as a stronghold."},
        {"シェルスクリプトは実行ビットがセットされたテキストファイルで、以下に示すフォーマットのコマンドを含んでいます。",
         "The shell-script is the text file an execution bit was set, and contains the command of the following format."},
        {"このファイルは設定の文字列で、多くのコマンドを使います。",
         "This file is the character string of the setting, and uses many commands."},
        {"この initrd イメージはルートファイルシステムイメージで、そのサポートは使われるブートローダーによります。",
         "This initrd image is a route file system image, and the support is due to the used boot loader."},
        {"不安定版はすべて最新のソフトウェアで、バグは迅速に修正されます。",
         "All the instability editions are the latest software, and the bug is amended quickly."},
        {"このテクニックは非常に便利で、他の多くのコマンドキーでも使えます。",
         "This technique is very convenient and is usable other many command keys."},
        {"Linux で、このプログラムを使います。", "Use this program in Linux."},
        {"このファイルは古いので、削除しないでください。", "Because this file is old, do not delete."},
    };
    ExpectEnglish(rows);
}

// A pronoun subject agrees as itself: "we" in the first person plural, "these" and "those" alone
// (これら, それら) in the plural, in the active and in the passive.
TEST_F(EnglishData, APronounSubjectAgreesWithItsVerb)
{
    const std::pair<const char*, const char*> rows[] = {
        {"私達は喜んでいます。", "We are delighted."},
        {"これらは重要です。", "These are important."},
        {"これらはファイルをコピーします。", "These copy a file."},
        {"それらは使われます。", "Those are used."},
        {"私達は招待されました。", "We were invited."},
    };
    ExpectEnglish(rows);
}

// A clause on a noun or under another predicate that leaves its subject unsaid is the reader's, not
// the speaker's: "the system you installed", "if you want to"; a verb without an object in its
// frame says what the noun itself does ("the editor that differed").
TEST_F(EnglishData, AClauseOnANounOrUnderAnotherPredicateIsTheReaders)
{
    const std::pair<const char*, const char*> rows[] = {
        {"インストールしたシステムは安全です。", "The system you installed is safe."},
        {"暗号化したパスワードは安全です。", "The password you encrypted is safe."},
        {"OpenSSH サーバーを実行したい場合には、このファイルを編集してください。",
         "If you want to execute the OpenSSH server, edit this file."},
        {"異なったエディターを使います。", "Use the editor that differed."},
        // The agent a passive leaves out is nobody who governs the clause: not the speaker's "I".
        {"暗号化したパスワードのエントリーが使われていました。", "The entry of the password you encrypted was used."},
        // A case or a time the clause names is the reader's also where it closes the line.
        {"ファイルを削除したい場合は", "If you want to delete a file"},
        {"ファイルを確認したい時は", "When you want to confirm a file"},
        // A quoted name is a noun like any other: the clause before it says what it is.
        {"Flex によって提供される \"yylex()\" を使います。", "Use \"yylex()\" provided by Flex."},
    };
    ExpectEnglish(rows);
}

// A noun that does the act of the clause before it is that clause's subject, in a relative clause or a
// participle after it: a person (ユーザー, 人) or a name, and any noun of a clause that leaves no
// object open. It is never what the act is for ("a user to own a file") nor the reader's ("the person
// you usually work"). A way keeps its infinitive, and a name that begins a compound is what the act
// is done to unless the clause says its object.
TEST_F(EnglishData, ANounThatDoesTheActOfItsClauseIsItsSubject)
{
    ASSERT_EQ(UseFieldDictionary("comp"), 0);
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルを所有するユーザーを表示します。", "Display a user owning a file."},
        {"通常デスクトップで作業する人は最新のパッケージを好みます。",
         "The person that usually works in a desktop likes the latest package."},
        {"ソースにアクセスしない aptitude を使います。", "Use aptitude that does not access to the source."},
        {"sudo をつかって得た root 権限を用います。", "Use the root privilege you obtained using sudo."},
        {"貢献者になる方法を読みます。", "Read a method to become a contributor."},
        {"パッケージをインストールする手順を説明します。", "We explain a procedure to install a package."},
    };
    ExpectEnglish(rows);
}

// A verb closed by a comma before a key or a label at the end of the line says what that key does, as
// a list item does: no speaker's "I" ('"/" I search for a package' was wrong). A condition so
// closed keeps the reader as its subject.
TEST_F(EnglishData, AnActionBeforeItsKeyIsNoActOfTheSpeakers)
{
    ASSERT_EQ(UseFieldDictionary("comp"), 0);
    const std::pair<const char*, const char*> rows[] = {
        {"マッチするパッケージを探す、\"/\"", "\"/\" search for a package to match"},
        // A quoted key is a name like any other: the clause says what it does.
        {"次を探す、\"n\"", "\"n\" that searches for the following"},
        {"ファイル my_Packages をビルドできたら、コマンド", "If you can build file my_Packages command"},
    };
    ExpectEnglish(rows);
}

// に before ある says where the thing is, "in", in a clause on a noun and in the sentence's own
// predicate ("the file that is to /usr/local/" was wrong), in each of its spellings.
TEST_F(EnglishData, APlaceBeforeAruIsWhereTheThingIs)
{
    ASSERT_EQ(UseFieldDictionary("comp"), 0);
    const std::pair<const char*, const char*> rows[] = {
        {"/usr/local/ にあるファイルを削除します。", "Remove the file that is in /usr/local/."},
        {"ディレクトリにファイルがあります。", "There is a file in the directory."},
        {"ディレクトリにファイルが有ります。", "There is a file in the directory."},
        {"ディレクトリにファイルが在ります。", "There is a file in the directory."},
    };
    ExpectEnglish(rows);
}

// に加え(て) and と異なり after a noun are "in addition to" and "unlike", not the verbs 加える and 異なる
// with a subject of their own ("you add to Debian GNU/Hurd and ...").
TEST_F(EnglishData, NiKuwaeAndToKotonariAreCompoundParticles)
{
    const std::pair<const char*, const char*> rows[] = {
        {"main アーカイブに加えて contrib アーカイブを使います。", "Use the contrib archive in addition to the main archive."},
        {"telnet と違って、ssh は安全です。", "ssh is safety unlike telnet."},
    };
    ExpectEnglish(rows);
}

// とおりに after a past is "as", not the noun 通り with a clause whose subject is the speaker ("you go by
// I intended").
TEST_F(EnglishData, ToorinAfterAPastIsAs)
{
    EXPECT_EQ(Translate("パッケージは意図したとおりに機能しないかもしれません。"), "The package may not function as it intends.");
}

// A する noun whose gloss is a noun in "-ation" gives the "-ate" verb it is made from, not a
// shorter verb spelt like its stem ("cooper", "design").
TEST_F(EnglishData, ANounInAtionGivesItsAteVerb)
{
    const std::pair<const char*, const char*> rows[] = {
        {"協力してください。", "Cooperate."},
        {"彼らは協力した。", "They cooperated."},
        {"ファイルを指定してください。", "Designate a file."},
    };
    ExpectEnglish(rows);
}

// A する noun glossed as a state ("being entrusted with") is a verb with "be", not "being entrusteds".
TEST_F(EnglishData, AStateGlossOfASuruNounIsAVerbWithBe)
{
    EXPECT_EQ(Translate("彼は仕事を受託した。"), "He was entrusted with work.");
}

// A verb glossed as a phrase conjugates its verb, not its last word ("regarding as importants"); a
// な-adjective that EDICT glosses with its noun is the adjective before です and before a noun.
TEST_F(EnglishData, AVerbPhraseConjugatesItsVerbAndANaAdjectiveIsAnAdjective)
{
    const std::pair<const char*, const char*> rows[] = {
        {"彼は品質を重視する。", "He regards as important a quality."},
        {"この装置は安全です。", "This equipment is safe."},
        {"安全な装置を使う。", "Use safe equipment."},
    };
    ExpectEnglish(rows);
}

// A word's everyday sense comes before the rare one EDICT lists first: 当社 is the company that
// speaks, not a shrine.
TEST_F(EnglishData, ACompanyNamesItselfTouSha)
{
    EXPECT_EQ(Translate("当社は品質を重視します。"), "The company regards as important a quality.");
}

// An acronym stays as the text writes it, in half or full width: URL is not "uniform resource
// locator", WWW not "World Wide Web".
TEST_F(EnglishData, AnAcronymStaysAsWritten)
{
    const std::pair<const char*, const char*> rows[] = {
        {"URL を開く。", "Open URL."},
        {"WWW を使う。", "Use WWW."},
        {"ＨＴＭＬのファイルを開く。", "Open the HTML file."},
    };
    ExpectEnglish(rows);
}

// A loanword written with a final long vowel or ウエ where EDICT writes otherwise is still the one
// word: ハードウエアー is "hardware", not ハード + ウエアー "hardware wear".
TEST_F(EnglishData, AKatakanaWordSpeltOtherwiseIsStillOneWord)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ハードウエアーデバイスを使う。", "Use a hardware device."},
        {"セキュアーな接続を使う。", "Use a secure connection."},
        {"ソフトウエアーをインストールする。", "Install software."},
    };
    ExpectEnglish(rows);
}

// 来る written in kana (くる, くれば, きます, きた, きて) is "come", as in kanji: not 繰る "reel", 餓鬼 "brat" and ます, 北
// "north". Its stem き does not take the place of the words it begins: でき of できる stays "be able",
// and so does the auxiliary てき after a te-form (see above).
TEST_F(EnglishData, KanaFormsOfKuruAreCome)
{
    const std::pair<const char*, const char*> rows[] = {
        {"人がくる。", "A person comes."},
        {"人がきます。", "A person comes."},
        {"メールがきた。", "An email came."},
        {"メールがきました。", "An email came."},
        {"人がくれば、問題はない。", "If a person comes, there is no problem."},
        {"メールがきて、ファイルが届いた。", "An email came and a file reached."},
        {"インストールできた。", "You were able to install."},
        {"パッケージを用意することできます。", "You can do preparing a package."},
    };
    ExpectEnglish(rows);
}

// The irrealis stem こ of 来る in kana stands before its own endings (こない, こなかった, こよう, こず) and
// nowhere else: the こ of これ and こと stays the word it begins.
TEST_F(EnglishData, KanaIrrealisOfKuruIsComeBeforeItsEndingsOnly)
{
    const std::pair<const char*, const char*> rows[] = {
        {"彼はまだこない。", "He still does not come."},
        {"彼はこなかった。", "He did not come."},
        {"明日こよう。", "I come tomorrow."},
        {"メールがこない。", "An email does not come."},
        {"人がこなければ、問題はない。", "If a person does not come, there is no problem."},
        {"彼はこずに待った。", "He waited without coming."},
        {"ことは重要です。", "The thing is important."},
        {"これはフリーソフトウェアでない。", "This is not free software."},
    };
    ExpectEnglish(rows);
}

// A verb of one kanji and する takes the negation ず on its irrealis せ: 要せず is 要する "require",
// not the noun 要 "cornerstone" with the word せず "without".
TEST_F(EnglishData, OneKanjiSuruVerbTakesZuOnItsIrrealis)
{
    const std::pair<const char*, const char*> rows[] = {
        {"許可を要せず使用できます。", "You fit for use you do not need a permission."},
    };
    ExpectEnglish(rows);
}

// ない after a verb's irrealis stem is the negation also before the と of a condition or a quotation,
// never the adjective "there is no"; ないといけない is "must", as なければいけない is.
TEST_F(EnglishData, NaiAfterAVerbStemIsTheNegationBeforeTo)
{
    const std::pair<const char*, const char*> rows[] = {
        {"使わないと言った。", "I said I did not use."},
        {"注意深くやらないと、問題が起きます。", "If you carefully do not do, a problem gets up."},
        {"コマンドを実行しないといけません。", "You must execute a command."},
    };
    ExpectEnglish(rows);
}

// The conditional of an adjective, of ない and of たい takes ば: 高ければ is "if it is high", not 高
// and an unknown ければ. なら after a verb or an adjective is "if" too: 使いたいなら was the nouns
// "errand" and "sea bream" before EDICT's conjunction "if that's the case".
TEST_F(EnglishData, TheConditionalOfAnAdjectiveOrOfNaiIsIf)
{
    const std::pair<const char*, const char*> rows[] = {
        {"高ければ買わない。", "I do not buy if it is high."},
        {"行かなければ、来ない。", "If I do not go, I do not come."},
        {"読みたければ読む。", "I read if I want to read."},
        {"読みたいなら読む。", "I read if I want to read."},
        {"高いなら買わない。", "I do not buy if it is high."},
        {"このファイルを使いたいなら、この行を変更してください。", "If you want to use this file, change this line."},
    };
    ExpectEnglish(rows);
}

// べき after a verb is "should", before です and before the copula だ (not the past だ), said to the
// reader: "you".
TEST_F(EnglishData, BekiAfterAVerbIsShould)
{
    const std::pair<const char*, const char*> rows[] = {
        {"これを使うべきです。", "You should use this."},
        {"ファイルを削除すべきです。", "You should delete a file."},
        {"行くべきだ。", "You should go."},
    };
    ExpectEnglish(rows);
}

// により and にとって are compound particles, "by" and "for": not に with より "than" or 取る "take";
// 付きの and 付きで after a noun are "with", not 付く "be attached"; 向けの and 向けに are "for", not
// 向ける "turn".
TEST_F(EnglishData, NiyoriAndNitotteAreCompoundParticles)
{
    const std::pair<const char*, const char*> rows[] = {
        {"スクリプトにより自動化される。", "It is automated by a script."},
        {"ユーザーにとって便利です。", "It is convenient for a user."},
        {"オプション付きでこれを実行します。", "Execute this with an option."},
        {"パラメーター付きの URL を使います。", "Use URL with the parameter."},
        {"初心者向けに説明します。", "We explain for a novice."},
    };
    ExpectEnglish(rows);
}

// のような after a noun is "like": not の and 様 read through ように "in order to".
TEST_F(EnglishData, NoYounaAfterANounIsLike)
{
    const std::string english = Translate("ファイルのような形式");
    EXPECT_NE(english.find("like the file"), std::string::npos) << english;
    EXPECT_EQ(english.find("order"), std::string::npos) << english;
}

// ように after a verb opens a clause, "so that"; ようにする makes sure of it and ようになる says it
// has come about, which after a potential verb is what one can do, "can now" once it has; 次のように
// points to what follows, at the clause's end. Read as EDICT's noun 様に, every one of them was "in
// order to" apart from its clause.
TEST_F(EnglishData, YouniIsSoThatEnsureOrComeTo)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルを削除しないように設定します。", "You set not to delete a file."},
        {"ファイルを保存するようにします。", "You ensure that you save a file."},
        {"ファイルを保存できるようにします。", "You ensure that you can save a file."},
        {"ファイルを保存するようにしてください。", "Ensure that you save a file."},
        {"このプログラムを使えるようになります。", "You can use this program."},
        {"このプログラムを使えるようになっています。", "You can use this program."},
        {"このプログラムを使えるようになりました。", "You can now use this program."},
        {"このプログラムを使えないようになりました。", "You did not come to be able to use this program."},
        {"次のようにしてパッケージをインストールします。", "Install a package in the following way."},
        {"このようにファイルを保存します。", "Save a file in this way."},
        // Written text drops the に; the kana stay one word, not 使 "messenger" and a stray うよう.
        {"所有者を使うよう dpkg に指示します。", "You indicate so that you use an owner to dpkg."},
    };
    ExpectEnglish(rows);
}

// A clause that is a verb's object takes the form the verb's English asks for: "consider" an -ing
// form, "decide" a to-infinitive, with no subject of its own; a clause joined to it by て takes the
// same form. A plain noun object stays a noun, and the clause a passive makes its subject stays a
// that-clause; a potential that reads as a passive makes the -ing clause its subject. ことにする
// after a verb is "decide to" (read as parts, "I especially did").
TEST_F(EnglishData, AVerbsObjectClauseTakesTheFormItsVerbAsks)
{
    const std::pair<const char*, const char*> rows[] = {
        {"新しいバージョンを使うことを検討してください。", "Consider using a new version."},
        {"その費用を検討してください。", "Consider the cost."},
        {"ファイルを削除することを決めました。", "I decided to delete a file."},
        {"このパッケージをインストールすることを推奨します。", "We recommend installing this package."},
        {"grep が自分自身にマッチするのを避けることができます。", "You can avoid grep matching to yourself."},
        {"多くのユーザーは新規機能を求めて不安定版を追いかけることを好みます。",
         "Many users like wanting a new function and chasing an edition instability."},
        {"このコマンドを使うことが推奨されます。", "It is recommended that you use this command."},
        {"システム管理者がこれを軽々に使うのはお薦めできません。",
         "A system administrator lightly using this cannot be recommended."},
        {"私はファイルを削除することにした。", "I decided to delete a file."},
        {"新しいカーネルを使うことにします。", "I decide to use a new kernel."},
    };
    ExpectEnglish(rows);
}

// ではなく after a noun sets it aside for the one the clause names, "instead of", and のではなく
// after a verb does so with a gerund; after だけ or ばかり the でなく is the "but also" of だけでなく.
// ようとする after a verb is "try to", not と with する "take as"; ようです after a clause says what
// it seems, not よう "so that".
TEST_F(EnglishData, InsteadOfTryToAndSeemsTo)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルではなくディレクトリを削除します。", "Delete a directory instead of a file."},
        {"user の設定ファイルでなく root の設定ファイルを使います。",
         "Use the root setup file instead of the user setup file."},
        {"ファイルを削除するのではなく、移動します。", "Instead of deleting a file, you move."},
        {"ファイルを削除するばかりでなく、ディレクトリも削除します。", "You delete a file but also delete the directory."},
        {"ファイルを扱うだけでなく、ディレクトリを扱います。", "You handle a file but also handle a directory."},
        {"ファイルを削除しようとするとエラーになります。", "It becomes an error when you try to delete a file."},
        {"私はファイルを開こうとしました。", "I tried to open a file."},
        {"削除しようとしているカーネルを確認します。", "Confirm the kernel you try to delete."},
        {"ファイルを削除しようとするユーザがいます。", "There is the user that tries to delete a file."},
        {"そのファイルを削除しようとはしません。", "You do not try to delete the file."},
        {"ファイルが壊れているようです。", "A file seems to be broken."},
    };
    ExpectEnglish(rows);
}

// やすい and にくい after a verb's continuative say how easily it is done, "easy to" and "hard to":
// not the adjectives 憎い "hateful" or 安い beside a clause of their own.
TEST_F(EnglishData, YasuiAndNikuiAreEasyToAndHardTo)
{
    const std::pair<const char*, const char*> rows[] = {
        {"vim が使いにくい場合には、mcedit を使います。", "If it is hard to use vim, use mcedit."},
        {"このツールは変更しやすいです。", "It is easy to change this tool."},
        {"このファイルは削除しにくいです。", "It is hard to delete this file."},
    };
    ExpectEnglish(rows);
}

// なる takes the noun before に or と as what a thing becomes, without a preposition; ことになる and
// ということになる after a verb are "will" on that verb, not "become that ...". What a thing becomes
// is no act of the reader's: a なる without a subject is said of "it".
TEST_F(EnglishData, NaruTakesItsComplementAndKotoniNaruIsWill)
{
    const std::pair<const char*, const char*> rows[] = {
        {"私は開発者になりました。", "I became a developer."},
        {"これは問題となります。", "This becomes a problem."},
        {"それはシンボリックリンクになります。", "That becomes a symbolic link."},
        {"不要になります。", "It becomes unnecessary."},
        {"ファイルを削除することになります。", "You will delete a file."},
        {"これはパッケージを提供するということになります。", "This will provide a package."},
    };
    ExpectEnglish(rows);
}

// A な-adjective with に or と before なる is what the subject becomes, said right after "become":
// not a noun ("becomes a need"), and the subject of が or a topic with も is なる's, not the
// adjective's in a clause of its own ("it becomes it is possible by a highlight search").
TEST_F(EnglishData, ANaAdjectiveBeforeNaruIsWhatTheSubjectBecomes)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ハイライトサーチが可能になります。", "A highlight search becomes possible."},
        {"ツールが必要となります。", "A tool becomes needed."},
        {"これには fakeroot パッケージも必要となります。", "The fakeroot package becomes needed to this."},
    };
    ExpectEnglish(rows);
}

// 多い and 少ない said of things count them, "there are many/few": said of a quantity (数, 消費) or
// of memory they give its size, "large" or "low", never "is many" or "is few".
TEST_F(EnglishData, OoiAndSukunaiCountThingsAndSizeQuantities)
{
    const std::pair<const char*, const char*> rows[] = {
        {"パッケージが多い。", "There are many packages."},
        {"ユーザーが多いです。", "There are many users."},
        {"バグが少ない。", "There are few bugs."},
        {"パッケージの数が多い。", "The number of packages is large."},
        {"メモリーの消費は少ない。", "The consumption of the memory is low."},
        {"メモリが少ない場合は、スワップを使います。", "If memory is low, you use a swap."},
    };
    ExpectEnglish(rows);
}

// もの after an adjective or a clause is a formal noun, no "thing": the copula's complement is the
// adjective itself or its "for" group ("is simple", "is for documents"; "the same" keeps its article),
// and a clause on もの is the free relative "what" ("what he wrote", not "the thing he wrote"), also
// one that would otherwise shrink to a participle ("what you search", not "a searching thing").
// Elsewhere an adjective's もの is "one" ("the most suitable one"), のようなもの "something like", 次のこと
// "the following", and a noun's の before こと names that noun itself ("not the price", not "the thing
// of the price").
TEST_F(EnglishData, MonoAfterAnAdjectiveOrAClauseIsNoThing)
{
    ASSERT_EQ(UseFieldDictionary("comp"), 0);
    const std::pair<const char*, const char*> rows[] = {
        {"この設定は簡単なものです。", "This configuration is simple."},
        {"この金庫は文書のためのものです。", "This safe is for documents."},
        {"二つのファイルは同一のものではありません。", "Two files are not the same."},
        {"これはユーザが選択したものです。", "This is what a user selected."},
        {"彼が書いたものを読みました。", "I read what he wrote."},
        {"探しているものが見つかりません。", "What you search is not found."},
        {"対処されたものは記録されます。", "What was dealt is recorded."},
        {"この基準は非常に厳格なものとなります。", "This standard very becomes strict."},
        {"最適なものを選択してください。", "Select the most suitable one."},
        {"機能するものを買ってください。", "Buy what works."},
        {"次のことを確認してください。", "Check the following."},
        {"Debian のようなものを使います。", "Use something like Debian."},
        {"メールアドレスのようなものを入力します。", "Input something like the email address."},
        {"これは価格のことではありません。", "This is not the price."},
    };
    ExpectEnglish(rows);
}

// すれば is する and ば, "if you do", not the expression "if so", and すると is する and と, not
// "thereupon".
TEST_F(EnglishData, SurebaAndSuruToAreSuruWithAParticle)
{
    EXPECT_EQ(Translate("すれば分かる。"), "You understand if you do.");
    const std::string english = Translate("これを押すと終了します。");
    EXPECT_EQ(english.find("thereupon"), std::string::npos) << english;
}

// A word of the computing field reads its everyday sense from the system dictionaries and its
// field's sense once the field dictionary is in the list.
TEST_F(EnglishData, AFieldWordTakesItsFieldsSenseFromItsDictionary)
{
    struct Row {
        const char* sentence;
        const char* plain;
        const char* computing;
    };
    const Row rows[] = {
        {"プログラムを移植する。", "Transplant a program.", "Port a program."},
        {"新しい版がテストされた。", "A new edition was tested.", "A new version was tested."},
        {"安定版をインストールしてください。", "Install a stability edition.", "Install a stable version."},
        {"以下のファイルを削除する。", "Delete the file of the not exceeding.", "Remove the following file."},
        // A loanword keeps the English word it comes from, not the field's sense after it.
        {"ブートプロセスが終わりました。", "A boot process ended.", "A boot process ended."},
        {"メンテナがバグを修正しました。", "A member Tena amended a bug.", "A maintainer fixed a bug."},
        {"バグ修正を行います。", "Perform a bug amendment.", "Perform a bug fix."},
        {"sendmail デーモンにシグナルを送ります。", "Send a signal to the sendmail demon.",
         "Send a signal to the sendmail daemon."},
        {"ファイルを共有する。", "Joint ownership a file.", "Share a file."},
        {"システムを起動する。", "Startup a system.", "Start a system."},
        {"方法を参照してください。", "Reference a method.", "See a method."},
        {"注意してください。", "Caution.", "Note."},
        {"スイーツからパッケージをインストールする。", "Install a package from the sweets.", "Install a package from the suite."},
        {"追加の注意をいくらか示します。", "We some show the caution of the addition.", "We some show the addition note."},
        {"Java プラグインに対応しているウェブブラウザがあります。", "There is a web browser corresponding to the Java plug-in.",
         "There is a web browser supporting to the Java plug-in."},
        {"設定されています。", "It is set.", "It is configured."},
        {"依存関係を確認する。", "Confirm a dependence.", "Check a dependency."},
        {"ファイルを作成する。", "Draw up a file.", "Create a file."},
        {"ユーザーを認証する。", "Certify a user.", "Authenticate a user."},
        {"ユーザはカーネルを取得します。", "The user acquires a kernel.", "The user obtains a kernel."},
        {"バグを追跡します。", "Chase a bug.", "Track a bug."},
        {"テスト版を追いかけます。", "Chase a test edition.", "Track a test version."},
        {"パッケージが機能しない。", "A package does not function.", "A package does not work."},
        {"パッケージの削除を拒否します。", "Refuse the deletion of the package.", "Refuse the removal of the package."},
        {"バージョンを指定します。", "Designate a version.", "Specify a version."},
        {"同一のものではありません。", "It is not identical.", "It is not the same."},
        {"依存を解決します。", "Settle a dependence.", "Resolve a dependency."},
        {"メッセージを投稿します。", "Contribute a message.", "Post a message."},
        {"システムの復元", "Restoration of the system", "Recovery of the system"},
        {"アーカイブを展開します。", "Develop an archive.", "Unpack an archive."},
        {"設定ファイルを編集します。", "Edit a setup file.", "Edit a configuration file."},
        {"バージョンを調べます。", "Examine a version.", "Check a version."},
        {"パッケージを更新します。", "Renew a package.", "Update a package."},
        {"バグは通常迅速に修正されます。", "The bug is amended quickly a normal.", "Bugs are usually fixed quickly."},
        // The field's adverb says how a thing is usually done, not what the noun after 通常の is.
        {"通常のユーザが実行できます。", "The normal user can be executed.", "The normal user can be executed."},
        {"通常のプリンターへのアクセスは lp(1) を使います。", "The access to the normal printer uses lp(1).",
         "The access to the normal printer uses lp(1)."},
        {"仮想コンソールを使います。", "Use an imagination console.", "Use a virtual console."},
        {"正確なパスを表示します。", "Indicate an accurate pass.", "Display an accurate path."},
        {"パッケージを検索します。", "Look up a package.", "Search a package."},
        {"表1.2を参照してください。", "Reference surface 1.2.", "See table 1.2."},
        {"物理デバイスを使います。", "Use a physics device.", "Use a physical device."},
        {"ファイルを保存します。", "Save a file.", "Store a file."},
        {"論理ボリュームを作成します。", "Draw up a logic volume.", "Create a logical volume."},
        {"パッケージを保留します。", "Reserve a package.", "Hold a package."},
        {"バグ報告についての指示を読んでください。", "Read an indication about the bug report.",
         "Read instructions about the bug report."},
        {"メーリングリストの購読", "Subscribing of the mailing list", "Subscription of the mailing list"},
        {"カーソールを動かします。", "Move a car soul.", "Move a cursor."},
        {"問題が発生します。", "A problem generates.", "A problem occurs."},
        {"この優先度には以下があります。", "This degree of relative priority has a not exceeding.",
         "This priority has the following."},
        {"Unix 類似オペレーティングシステム", "Unix resemblance operating system", "Unix similar operating system"},
        {"フリーズの後でテストします。", "You test after the freezing.", "You test after the freeze."},
        {"プログラムが動作しません。", "A program does not action.", "A program does not work."},
        {"関連するマニュアルページを読みます。", "Read a manual to relate page.", "Read a related manual page."},
        {"Debian 関連のメーリングリストがあります。", "There is the Debian relation mailing list.",
         "There is the Debian related mailing list."},
        {"対話環境で出力を検査します。", "Inspect an output in a dialogue environment.",
         "Inspect an output in an interactive environment."},
        {"ポリシーはマニュアルに規定されています。", "The policy is stipulated to the manual.", "The policy is defined to the manual."},
        {"システムの停止", "System stoppage", "System stop"},
        {"次の節を読んでください。", "Read the following occasion.", "Read the following section."},
        {"強い暗号を使います。", "Use strong code.", "Use strong encryption."},
        {"カーサを移動します。", "Move a house.", "Move a cursor."},
        {"パッケージ集合を移動します。", "Move a package meeting up.", "Move a package set."},
        {"この索引ファイルは Sources と呼ばれます。", "This indexed file is called Sources.",
         "This index file is called Sources."},
        {"管理者がいます。", "There is an administrator.", "There is an administrator."},
        {"リリース管理者が凍結を開始します。", "A release manager starts a freezing.", "A release manager starts a freeze."},
        {"メーリングリスト管理者のアドレス", "Address of the mailing list manager", "Address of the list manager"},
        {"Linux 配布者から取得します。", "You acquire from the Linux distribution person.",
         "You obtain from the Linux distributor."},
        {"貢献者になる方法", "Method to become a contribution person", "Method to become a contributor"},
        {"経験者です。", "An experienced person.", "An experienced user."},
        {"Debian には多数のパッケージが付属します。", "Many packages attached to Debian.",
         "Many packages are included to Debian."},
        {"着色化されたコマンドを使います。", "Use a command changed into a colouring.", "Use a colorized command."},
        {"この移植版を使います。", "Use this porting edition.", "Use this port."},
        {"上流の開発者", "Developer of the upper stream", "Upstream developer"},
        {"次期安定版リリース", "Next term stable edition release", "The next stable version release"},
        {"メーリングリストを購読解除します。", "Cancel a mailing list a subscribing.", "Unsubscribe a mailing list."},
        {"暗号学的に署名されます。", "It is signed code scholarly.", "It is signed cryptographically."},
        {"建前としては、ユーザはカーネルを取得します。", "The user acquires a kernel as a face.",
         "In principle, the user obtains a kernel."},
        {"AMD64 拡張を使います。", "Use an AMD64 expansion.", "Use an AMD64 extension."},
        {"FHS 準拠のファイルシステム", "FHS basis file system", "FHS compliant file system"},
        {"等価なコマンドを提供します。", "We provide the equivalence command.", "We provide the equivalent command."},
        {"メールの複製があります。", "There is the reproduction of the email.", "There is the email copy."},
        {"HTTP 法でアクセスします。", "You access in an HTTP law.", "You access in an HTTP method."},
        {"マニュアルページを閲覧します。", "Inspect a manual page.", "View a manual page."},
        {"メッセージを平文で通信します。", "Correspond a message in a type of lacquer ware.",
         "Communicate a message in a plain text."},
        {"Debian 固有の文書", "Debian characteristic document", "Debian specific document"},
        {"ハードウエアーを識別します。", "Discriminate hardware.", "Identify hardware."},
        {"regex 式を使います。", "Use the regex equation.", "Use the regex expression."},
        {"モジュールを再構築します。", "Reconstruct a module.", "Rebuild a module."},
        {"ディレクトリ階層にパッケージが置かれます。", "A package is put to the directory class.",
         "A package is put to the directory hierarchy."},
        {"全ファイルを列挙します。", "Enumerate all files.", "List all files."},
        {"ファイルへの読出しを許可します。", "Permit the reading to the file.", "Allow the reading to the file."},
        {"よく聞かれる疑問に答えます。", "You answer to questions that are frequently heard.",
         "You answer to questions that are frequently asked."},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Translate(row.sentence), row.plain) << row.sentence;
    ASSERT_EQ(UseFieldDictionary("comp"), 0);
    for (const Row& row : rows)
        EXPECT_EQ(Translate(row.sentence), row.computing) << row.sentence;
}

// The sense a manual or a notice means comes before the one EDICT lists first: keys are pressed,
// a problem is solved, several files are multiple, not plural, what is needed is a need, 全て
// after a topic counts them all, a guess is probable, a system is learnt, a command tried, a thing
// done later or before another, 無い in kanji says there is none, and a program works well and
// certainly, not skilfully and clearly; a CD for installation is of its use, not its business; a
// question has an answer, not a reply. A bug is at hand, a system has a drawback, a man page its
// original, an example is above and a tool an alternative; a value is true, a change goes one way,
// a reader finds more information, compiles a kernel and learns yourself, on your own network, and
// tries to read the documents; a package is selected, not elected, and owns its files; 少し is "a
// little", not a "small quantity"; 本 before a noun is "this", のもとで "under", and ため after a
// clause gives its reason ("because"), not 為 "good". What is installed is completed, not arranged,
// and what is done again is a repeat; ついた in a manual is attached, not lit; 区別がつく is telling
// things apart, "distinguish", never the placeholders of "tell X from Y".
TEST_F(EnglishData, AnEverydaySenseComesBeforeARareFirstOne)
{
    EXPECT_EQ(Translate("Enter キーを押します。"), "Press the Enter key.");
    EXPECT_EQ(Translate("問題を解決する。"), "Settle a problem.");
    // Where the rest of the English is not settled: the word the sentence must hold, and the one
    // it never holds.
    struct Row {
        const char* sentence;
        const char* holds;
        const char* never;
    };
    const Row rows[] = {
        {"複数のファイルを削除する。", "multiple", "plural"},
        {"以下の状況を考えてみましょう。", "situation", "state of affairs"},
        {"具体的な例を示す。", "specific", "concrete"},
        {"必要なのはセキュリティ更新だけです。", "need", "necessity"},
        {"ソースコードは全てコンパイルされます。", "All", "entirely"},
        {"バグやセキュリティホール等があります。", "etc.", "class"},
        {"逆も恐らく真です。", "probably", "perhaps"},
        {"システムを学びます。", "Learn", "study"},
        {"次を試してください。", "Try", "attempt"},
        {"少々使った経験があります。", "a little", "minute"},
        {"次の事実を覚えるべきです。", "remember", "memorize"},
        {"アドレスの範囲を示します。", "range", "extent"},
        {"数字 \"4\" を使います。", "digit", "numeral"},
        {"後でインストールします。", "later", "afterwards"},
        {"読む前に確認します。", "before", "ahead"},
        {"時間が無い。", "There is no", "nonexistent"},
        {"実際に使って学びます。", "actually", "virtually"},
        {"スイーツとコード名の関係を示します。", "relationship", "relation "},
        {"文字をメタ文字として扱います。", "Handle", "deal"},
        {"その疑問に答えます。", "question", "doubt"},
        {"プログラムがうまく動作しません。", "well", "skilfully"},
        {"間違いなく動作します。", "certainly", "clearly"},
        {"インストール用 CD を使います。", "Use", "business"},
        {"疑問への回答を集めています。", "answer", "reply"},
        {"これは目前にある RC バグの重要度によって変わってきます。", "close at hand", "eyes"},
        {"難点が1つだけあります。", "drawback", "fault"},
        {"インストール済みパッケージを削除します。", "completed package", "arranged"},
        {"コマンドを反復実行します。", "repeat", "repetition"},
        {"名前のついたサブディレクトリがあります。", "name attached", "lit"},
        {"\"+\" が前に付いた値です。", "attached", "became"},
        {"元の「man」ページを読みます。", "original \"man\"", "origin \""},
        {"上記のコマンドは有効です。", "above command", "mentioned"},
        {"もっと高速な代替方法があります。", "alternative", "substitution"},
        {"成功: 0 (\"真\")", "true", "truth"},
        {"それは一方向だけです。", "one way", "direction"},
        {"さらなる情報については apt のマニュアルページを読んでください。", "more information", "even"},
        {"カーネルを取得して自分でコンパイルすることができます。", "yourself", "myself"},
        {"自分のネットワークに Debian マシンがあります。", "your network", "myself"},
        {"実際に自ら使って学ぶことが必要です。", "yourself", "one's self"},
        {"正式文書を読むように心がけるべきです。", "try", "keep in mind"},
        {"パッケージが選ばれます。", "A package is selected.", "is elected"},
        {"パッケージが所有するファイル", "The file a package owns", "possessions"},
        {"少し自信がついたら切り替えます。", "a little", "quantity"},
        {"リンクなのかオリジナルなのかの区別がつきません。", "distinguish", "X from Y"},
        {"本コマンドは注意深く使用下さい。", "this command", "book"},
        {"root アカウントのもとで起動します。", "under the root account", "further"},
        {"この方法はスクリプトが引数を取るため機能します。", "because a script takes an argument", "good"},
    };
    for (const Row& row : rows) {
        const std::string english = Translate(row.sentence);
        EXPECT_NE(english.find(row.holds), std::string::npos) << row.sentence << ": " << english;
        EXPECT_EQ(english.find(row.never), std::string::npos) << row.sentence << ": " << english;
    }
}

// A technical text's words in the sense it means, where EDICT lists a rarer one first: a definition
// is official, not of the "due form"; volunteers make an effort, not an "interested person" a
// bout; a distribution has an author, a regular expression repeats a digit, an error is caused,
// a package flows into testing, a tool is used carefully, the reader checks yourself, a thing
// characterizes, packages are reduced, time saved, main points written and a day (日 read にち)
// is no Sunday; a bug is found, not discovered; Unix-compatible, not "interchange", and the
// operating system in two words. A thing itself is not "originally" (自体), a common error does not
// "occur frequently" (よくある), and the rules are followed, not gone by. A system has a core, not
// the stone of a fruit.
TEST_F(EnglishData, ATechnicalTextsWordsTakeTheSenseItMeans)
{
    const std::pair<const char*, const char*> rows[] = {
        {"正式の定義を読みます。", "Read an official definition."},
        {"カーネルはシステムの核です。", "The kernel is the system core."},
        {"有志による取り組みです。", "The effort by the volunteer."},
        {"Linux ディストリビューションの作成者", "Author of the Linux distribution"},
        {"Unix 互換オペレーティングシステム", "Unix compatible operating system"},
        {"エラーを起こします。", "Cause an error."},
        {"数字の繰り返しを意味します。", "Mean the repetition of the digit."},
        {"テスト版に流れてきます。", "You flow to the test edition."},
        {"注意深く使ってください。", "Carefully use."},
        {"自分自身で確認します。", "You confirm in yourself."},
        {"ディストリビューションを特徴づけるもの", "What characterizes a distribution"},
        {"パッケージを減らします。", "Reduce a package."},
        {"時間の節約になります。", "It becomes the saving of the time."},
        {"設定の要点を記します。", "We write down the setting main point."},
        {"パスワードが変更された日", "The day a password was changed"},
        {"Debian にバグを見つけた場合は指示を読んでください。",
         "If you find a bug to Debian, read an indication."},
        {"そのメールはメーリングリスト自体に送られます。", "The email is sent to mailing list itself."},
        {"よくあるエラーを示します。", "We show a common error."},
        {"ユーザは規則に従う必要があります。", "The user must follow the rules."},
    };
    ExpectEnglish(rows);
}

// A manual's words of purpose, kind, order and make-up: 向け after a noun says what a thing is for, as
// 用 does; いかなる is "any" and そのような "such", which goes before "a" and takes no "the"; things
// happen in an order, files are placed, a thing からなる consists of its parts and a disk has space.
TEST_F(EnglishData, PurposeKindOrderAndMakeUpTakeTheWordsAManualMeans)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ユーザ向け文書を読みます。", "Read a document for the user."},
        {"現行リリース向けインストール手順を読みます。", "Read an installation procedure for the current release."},
        {"いかなるファイルも検索できます。", "Any file can be looked up."},
        {"そのような権限を与えてはいけません。", "Do not give such an authority."},
        {"そのようなファイルが多数あります。", "There are many such files."},
        {"そのような情報は重要です。", "Such information is important."},
        {"次の順番で処理します。", "You process in the following order."},
        {"ファイルを /usr/local/bin/ に配置してください。", "Place a file to /usr/local/bin/."},
        {"Debian システムは多数の構成要素からなります。", "The Debian system consists of many components."},
        {"ファイルは3つの部分からなります。", "The file consists of three parts."},
        {"ディスク容量が必要です。", "Disk space is needed."},
    };
    ExpectEnglish(rows);
}

// なら after a noun written in katakana says whom the sentence holds for, not EDICT's "if that's the
// case"; after a verb it stays the conditional "if".
TEST_F(EnglishData, NaraAfterANounIsForAndAfterAVerbIf)
{
    const std::pair<const char*, const char*> rows[] = {
        {"新規ユーザなら、安定版から始めてください。", "Start for a new user from the stability edition."},
        {"このプログラムを使うなら、設定が必要です。", "If you use this program, a setting is needed."},
    };
    ExpectEnglish(rows);
}

// A manual considers what to do rather than thinks it, and a thing to be what a noun and と say; its
// steps work rather than go smoothly, and a program sends a notification, not a notice; what it keeps
// is a setting, and what one needs to change it authority. In the computing field that is an
// administrator's privilege, a release contains its packages and a file is included in a disc, a
// tool for one task is specialized, what is given a value with と is set to it while a thing
// without one is still configured, and a file is obtained, also with できる, its getting a
// retrieval; one downgrades and backports a package.
TEST_F(EnglishData, AManualsVerbsAndToolsTakeTheSenseItMeans)
{
    const std::pair<const char*, const char*> plain[] = {
        {"別の方法を考えるべきです。", "You should consider a separate method."},
        {"このファイルはセキュリティーリスクと考えられます。", "This file is considered a security risk."},
        {"これを良い方法と考えます。", "Consider this a good method."},
        {"コンパイルがうまくいかないかもしれません。", "A compile may not work."},
        {"アップグレードすることがうまくいくかもしれません。", "Upgrading may work."},
        {"警告の通知の仕方を変えます。", "Change the way of the warning notification."},
        {"この設定は保存されます。", "This setting is saved."},
        {"管理者の権限が必要です。", "The administrator authority is needed."},
    };
    ExpectEnglish(plain);
    ASSERT_EQ(UseFieldDictionary("comp"), 0);
    const std::pair<const char*, const char*> computing[] = {
        {"B がファイルを収録している場合です。", "The case B contains a file."},
        {"パッケージは必要なファイルを全て収録します。", "The package contains all the needed files."},
        {"このファイルは CD に収録されています。", "This file is included in CD."},
        {"専用の検索コマンドを使います。", "Use the specialized search command."},
        {"専用ツールを用いて監視します。", "Monitor using a specialized tool."},
        {"エントリーを \"yes\" と設定します。", "Set an entry to \"yes\"."},
        {"変数の値を 2 と設定します。", "Set the value of the variable to 2."},
        {"ネットワークを設定します。", "Configure a network."},
        {"管理者の権限が必要です。", "The administrator privilege is needed."},
        {"必要な部分だけを取得できます。", "You can obtain only a needed part."},
        {"Debian の取得について説明します。", "We explain about the retrieval of Debian."},
        // The field spells ダウングレード as one word: split, its last part read a verb ("grading a down").
        {"ダウングレードすることがうまくいくかもしれません。", "Downgrading may work."},
        {"パッケージをバックポートします。", "Backport a package."},
    };
    ExpectEnglish(computing);
}

// A manual's plain word comes before EDICT's first gloss of the same sense: a modern kernel, a
// possibility of a bug, a complete distribution, a program's behavior, a thing understood well, a
// main function, the first release, a name requested, a branch followed, the way a thing is done
// (方, not a compass direction), a work of authorship (著作物, not a "written thing"); いく written
// in kana (いくつか) is never the slang, nor あり (the continuative of ある) the insect, that EDICT
// marks as usually kana.
TEST_F(EnglishData, APlainGlossComesBeforeAnOddFirstOne)
{
    struct Row {
        const char* sentence;
        const char* holds;
        const char* never;
    };
    const Row rows[] = {
        {"現代的な Linux カーネルはこのアイデアを一歩進めています。", "modern Linux kernel", "modernistic"},
        {"バグがある可能性があります。", "possibility", "potentiality"},
        {"完全なバイナリディストリビューションが収録されています。", "complete binary distribution", "perfect"},
        {"vim の挙動を変更できます。", "behavior of vim", "conduct"},
        {"よくわからないなら安定版を使います。", "well", "nicely"},
        {"よく使うものをいくつか示します:", "use", "orgasm"},
        {"Unix 的システムでしばしば使われる標準テキスト処理ツールがいくつかあります。", "tool", "orgasm"},
        {"どちらも同一の主要機能を提供しています。", "main function", "chief"},
        {"テスト版には安定版よりも最新のソフトウェアがあり、不安定版ほど頻繁には壊れません。", "software", " ant"},
        {"最初のリリースです。", "first", "beginning"},
        {"FSF はその名前を要求しました。", "requested", "demand"},
        {"テスト版を追うことになります。", "follow", "chase"},
        {"SSH の認証鍵をパスフレーズで保護する方がより安全です。", "way to protect", "direction"},
        {"screen(1) の使われ方の典型的シナリオは次です。", "way", "direction"},
        {"このような著作物のために、私たちはアーカイブに領域を作りました。", "work", "written"},
    };
    for (const Row& row : rows) {
        const std::string english = Translate(row.sentence);
        EXPECT_NE(english.find(row.holds), std::string::npos) << row.sentence << ": " << english;
        EXPECT_EQ(english.find(row.never), std::string::npos) << row.sentence << ": " << english;
    }
}

// A manual's 参照下さい and 参照ください leave out the して of the request: they are "see", not the
// verb "give" with 参照 its object.
TEST_F(EnglishData, SankouKudasaiIsSee)
{
    const std::pair<const char*, const char*> rows[] = {
        {"パッケージ管理を参照下さい。", "See package management."},
        {"詳細はマニュアルを参照ください。", "For details, see a manual."},
    };
    ExpectEnglish(rows);
}

// A rare word spelt like common ones is not read in their place: 例えば is "for example", not the
// verb "liken"; いれば and したい are いる and する, not "false tooth", "dead body" or "yearn"; 時に
// after a verb is 時 with に, not "by the way"; 同じ before a noun is "same", not "anyway"; それは is
// それ with the topic は, not "very"; 及び between two names is "and", not "reach"; 円 after an
// amount is the yen, not the stem of 円い "round"; 使うには is "to use", not 使 "messenger" and うに
// "sea urchin"; システム上では is 上 with で and は, not "from the viewpoint of"; つまり in kana is
// "that is", not "clogging", and のうち "among", not "house"; 緊急時 is the noun, not the adjective
// "urgent" before 時に.
TEST_F(EnglishData, ARareWordSpeltLikeCommonOnesIsNotReadInTheirPlace)
{
    const std::pair<const char*, const char*> rows[] = {
        {"例えば libc6 の場合", "liken"},
        {"どちらかがインストールされていれば、依存は満たされます。", "tooth"},
        {"デバイスにアクセスできるようにしたい場合は、ユーザを追加します。", "body"},
        {"デバイスにアクセスできるようにしたい場合は、ユーザを追加します。", "yearn"},
        {"他のパッケージのアップグレード時に上書きされないようにできる仕組みも提供しています。", "by the way"},
        {"それから同じ方法でソースコードを取得します。", "anyway"},
        {"それは非常に直感的です。", "very very"},
        {"FreeBSD: 64 ビット PC 用と 32 ビット PC 用をそれぞれ kfreebsd-amd64 及び kfreebsd-i386 移植版で提供しています。",
         "reach"},
        {"甲は乙に100万円以下の金額を支払う。", "round"},
        {"費用は1万円未満です。", "round"},
        {"cut(1) は行の一部を選択し出力します。", "perform"},
        {"sort(1) は行を順番に並び替えます。", "perform"},
        {"root アカウントの権限を使うには注意が必要です。", "urchin"},
        {"aptitude は /etc/apt/preferences を使わずに管理できます。", "messenger"},
        {"一部の他システム上ではフォルダと呼ばれます。", "viewpoint"},
        {"PID=1 (つまり、init プロセス) のプログラム", "clogging"},
        {"パッケージ群のうち任意の一つに適用できます。", "house"},
        {"緊急時には連絡します。", "urgent"},
    };
    for (const auto& [sentence, never] : rows) {
        const std::string english = Translate(sentence);
        EXPECT_EQ(english.find(never), std::string::npos) << sentence << ": " << english;
    }
}

// An amount in kanji numerals is the amount, not a given name ENAMDICT spells the same (百万円
// Hyakuman'en).
TEST_F(EnglishData, AnAmountInKanjiIsNoName)
{
    const std::string english = Translate("百万円を払う。");
    EXPECT_NE(english.find("one million yen"), std::string::npos) << english;
}

// A name of ENAMDICT costs more than the common words that spell the same characters: 現行安定 is
// "current stable", not 現 and the surname 行安 with the given name 定. A real full name is still one,
// its given name romanised without the macron ENAMDICT writes (Tarō).
TEST_F(EnglishData, ANameNeverBeatsTheCommonWordsThatSpellIt)
{
    struct Row {
        const char* sentence;
        const char* kept;
        const char* never;
    };
    const Row rows[] = {
        {"現行安定システム用", "stable system", "Yukiyasu"},
        {"現在安定版", "stable", "Ariyasu"},
        {"山田太郎さんが来ました。", "Taro", "Dai"},
        {"田中一郎さんが来ました。", "Ichiro Tanaka came", "Itsurou"},
    };
    for (const auto& [sentence, kept, never] : rows) {
        const std::string english = Translate(sentence);
        EXPECT_NE(english.find(kept), std::string::npos) << sentence << ": " << english;
        EXPECT_EQ(english.find(never), std::string::npos) << sentence << ": " << english;
    }
}

// A contract's 甲 and 乙 are its parties in the law field's dictionary: names without an article,
// not "carapace" and "second".
TEST_F(EnglishData, AContractsPartiesAreNamesInTheLawField)
{
    const std::pair<const char*, const char*> rows[] = {
        {"甲は乙に製品を納入する。", "Party A shall deliver a product to Party B."},
        {"乙は甲に代金を支払う。", "Party B shall pay a price to Party A."},
    };
    EXPECT_EQ(Translate(rows[1].first), "Pay a price to second carapace.") << "without the law field";
    ASSERT_EQ(UseFieldDictionary("law"), 0);
    ExpectEnglish(rows);
}

// A topic closed by a comma is the sentence's, not the subject of a clause on the noun after it: in
// 甲は、…受けた日から…検査を行う Party A inspects; the day is when it received the delivery, and a
// clause on a day says when, not what the day did ("the day that received").
TEST_F(EnglishData, ACommaTopicStaysOutOfAClauseOnANoun)
{
    const std::pair<const char*, const char*> rows[] = {
        {"甲は、成果物の納品を受けた日から10営業日以内に検査を行う。",
         "Party A shall perform an inspection within 10 business days from the day it received the delivery of the Deliverables."},
        {"ファイルを受け取った日を記録します。", "Record the day you received a file."},
    };
    ASSERT_EQ(UseFieldDictionary("law"), 0);
    ExpectEnglish(rows);
}

// A word's common sense comes before an archaic one of the same spelling, also when the common one
// is a suffix as well: 料 is "fee", not "ornament".
TEST_F(EnglishData, ACommonSenseComesBeforeAnArchaicOne)
{
    const std::pair<const char*, const char*> rows[] = {
        {"料を払う。", "Pay a fee."},
        {"委託料を支払う。", "Pay an entrusting fee."},
    };
    ExpectEnglish(rows);
}

// A verb whose only irregular past in the word lists is archaic keeps its regular forms: 作業した
// is "worked", not "wrought".
TEST_F(EnglishData, ARegularPastComesBeforeAnArchaicOne)
{
    const std::pair<const char*, const char*> rows[] = {
        {"彼は作業した。", "He worked."},
        {"彼は作業している。", "He works."},
    };
    ExpectEnglish(rows);
}

// A contract states duties: ものとする closing a clause is "shall", てはならない after a verb "shall
// not" and てはいけない "must not", not "thing" with "assume" and "not become"; in their polite forms
// too, where いけません was 生ける "arrange (flowers)" and なければなりません a noun "have to do".
TEST_F(EnglishData, AContractsDutyIsShallAndItsBanShallNot)
{
    const std::pair<const char*, const char*> rows[] = {
        {"甲は乙に代金を支払うものとする。", "Party A shall pay a price to Party B."},
        {"甲は乙に代金を支払うものとします。", "Party A shall pay a price to Party B."},
        {"彼は本を読んではならない。", "He shall not read a book."},
        {"ここで遊んではいけない。", "Do not play in here."},
        {"ここで遊んではいけません。", "Do not play in here."},
        {"ファイルを削除しなければなりません。", "You shall delete a file."},
        {"ファイルを削除しなければいけません。", "You must delete a file."},
    };
    ASSERT_EQ(UseFieldDictionary("law"), 0);
    ExpectEnglish(rows);
}

// A contract's words in the law field: 以下 before the name a party goes by is "hereinafter", 金
// before an amount "sum of" (in digits or in kanji, 金一百万円, where no name takes 金一), a 委託料 the "commission fee", information is disclosed (not
// released), work is accepted (not "being entrusted with") and 本契約 is "this Agreement".
TEST_F(EnglishData, AContractsWordsTakeTheirLawSenses)
{
    const std::pair<const char*, const char*> rows[] = {
        {"アルファ（以下「甲」という。）は本を読む。", "The alpha (hereinafter \"Party A\") reads a book."},
        {"甲は乙に委託料を支払うものとする。", "Party A shall pay a commission fee to Party B."},
        {"乙は第三者に秘密情報を開示してはならない。", "Party B shall not disclose confidential information to a third party."},
        {"乙はこれを受託する。", "Party B shall accept this."},
        {"本契約は本を含む。", "This Agreement shall contain a book."},
        {"甲は乙に金100万円を支払う。", "Party A shall pay a sum of one million yen to Party B."},
        {"甲は乙に金一百万円を支払う。", "Party A shall pay a sum of 1 million yen to Party B."},
    };
    ASSERT_EQ(UseFieldDictionary("law"), 0);
    ExpectEnglish(rows);
}

// A contract names a party or a thing in brackets ahead of the text that uses the name: 以下「甲」
// という says the name alone, with no "called" and no full stop inside the brackets, wherever the
// bracket stands. A bracket that holds a clause keeps its full stop, and one the sentence's full stop
// closes with no mark of its own keeps the stop for the sentence.
TEST_F(EnglishData, ABracketThatNamesAThingSaysTheNameAlone)
{
    ASSERT_EQ(UseFieldDictionary("law"), 0);
    const std::pair<const char*, const char*> rows[] = {
        {"株式会社アルファ（以下「甲」という。）と株式会社ベータは、契約を締結する。",
         "Alpha Co., Ltd. (hereinafter \"Party A\") and Beta Co., Ltd. enter into a contract."},
        {"甲（以下「開示者」という。）は乙に通知する。", "Party A (hereinafter \"the disclosing party\") notifies Party B."},
        {"甲は、建物（以下「本物件」という）を乙に賃貸する。", "Party A shall lease a building (hereinafter \"the Property\") to Party B."},
        {"ファイルを削除する（定義開始。）", "Delete a file (definition start)"},
        {"\"C-x (\": キーボードマクロの定義開始。", "\"C-x (definition start of the \": keyboard macro."},
    };
    ExpectEnglish(rows);
}

// A contract's duty is "shall" in the law field: なければならない binds a party as ものとする does,
// where a manual's "must" tells the reader what is needed.
TEST_F(EnglishData, AContractsMustIsShall)
{
    const std::pair<const char*, const char*> law[] = {
        {"受領者は、秘密情報を厳重に管理しなければならない。", "The receiving party shall manage confidential information strictly."},
        {"乙は、甲に代金を支払わなければなりません。", "Party B shall pay a price to Party A."},
        {"乙は、成果物を納品しなくてはならない。", "Party B shall deliver the Deliverables."},
    };
    EXPECT_EQ(Translate(law[0].first), "The recipient must manage confidential information strictly.") << "without the law field";
    ASSERT_EQ(UseFieldDictionary("law"), 0);
    ExpectEnglish(law);
}

// A contract lays down a duty in the plain present, which the law field says with "shall", where other
// text says what is done. A definition, a plain negative (what the contract does not do), what a thing
// is for, a past, a polite sentence and the parties' own act of making the contract keep their form.
TEST_F(EnglishData, AContractsPlainPresentIsShallInTheLawField)
{
    struct Row {
        const char* japanese;
        const char* plain;
        const char* law;
    };
    const Row rows[] = {
        {"乙は甲に賃料を支払う。", "Pay a rent to second carapace.", "Party B shall pay a rent to Party A."},
        {"乙は、当該第三者の行為について甲に対し責任を負う。",
         "The second bears responsibility about the act of relevant third party to a carapace.",
         "Party B shall be liable to Party A with respect to the act of such third party."},
        {"本契約において「秘密情報」とは、一切の技術情報をいう。",
         "It be in a contract with \"confidential information\" and all technologies information.",
         "\"Confidential information\" means all technology information in this Agreement."},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Translate(row.japanese), row.plain) << row.japanese;
    ASSERT_EQ(UseFieldDictionary("law"), 0);
    for (const Row& row : rows)
        EXPECT_EQ(Translate(row.japanese), row.law) << row.japanese;
    const std::pair<const char*, const char*> law[] = {
        {"甲は、乙に対し、保守サービスを提供する。", "Party A shall provide a maintenance service to Party B."},
        {"乙が賃料の支払を遅延した場合、乙は違約金を甲に支払う。",
         "If Party B delays the payment of the rent, Party B shall pay a penalty for contract breach to Party A."},
        {"乙は、原状回復の義務を負わない。", "Party B does not bear the obligation of the restoration to original condition."},
        {"本契約は、乙に対し、いかなる権利も許諾するものではない。", "This Agreement does not license any right to Party B."},
        {"本契約は、秘密情報の取扱いを定めることを目的とする。",
         "This Agreement is intended to determine the treatment of the confidential information."},
        {"乙は甲に賃料を支払った。", "Party B paid a rent to Party A."},
        {"乙は甲に賃料を支払います。", "Party B pays a rent to Party A."},
        {"株式会社シグマ（以下「開示者」という。）と株式会社タウ（以下「受領者」という。）は、以下のとおり合意する。",
         "Sigma Co., Ltd. (hereinafter \"the disclosing party\") and Tau Co., Ltd. (hereinafter \"the receiving "
         "party\") agree as follows."},
    };
    ExpectEnglish(law);
}

// A contract counts its originals as copies of itself (本書2通を作成し "draw up two copies of this
// Agreement", not "two this Agreement").
TEST_F(EnglishData, AContractsOriginalsAreCopiesOfIt)
{
    ASSERT_EQ(UseFieldDictionary("law"), 0);
    const std::pair<const char*, const char*> rows[] = {
        {"本書2通を作成し、各1通を保有する。", "Draw up two copies of this Agreement and retain one copy each."},
        {"本契約書2通を作成する。", "Draw up two copies of this Agreement."},
    };
    ExpectEnglish(rows);
}

// A software licence and maintenance agreement in the law field: the software is not disassembled,
// reverse-engineered or sublicensed; the licensor provides maintenance during the term of the
// agreement and corrects a defect within a reasonable period; the licensee pays late payment charges
// and the amounts of the preceding two paragraphs, may make one copy, and keeps the software at its
// place of business; the licensor disclaims warranties, limits its liability and answers for no
// indirect damages, nor for defects the licensee's negligence caused. A span that closes with までとする
// leaves no と in the English.
TEST_F(EnglishData, ASoftwareLicenceReadsAsAContractWritesIt)
{
    ASSERT_EQ(UseFieldDictionary("law"), 0);
    const std::pair<const char*, const char*> rows[] = {
        {"乙は、本ソフトウェアを逆コンパイルし、逆アセンブルし、またはリバースエンジニアリングしてはならない。",
         "Party B shall not decompile, disassemble or reverse-engineer the Software."},
        {"乙は、本ソフトウェアを第三者に譲渡し、貸与し、または再使用許諾してはならない。",
         "Party B shall not transfer, lend or sublicense the Software to a third party."},
        {"甲は、乙に対し、本契約の期間中、保守サービスを提供する。",
         "Party A shall provide a maintenance service during the term of this Agreement to Party B."},
        {"甲は、合理的な期間内にその不具合を修正する。", "Party A shall amend the defect in the reasonable period."},
        {"乙が賃料の支払を遅延した場合、乙は遅延損害金を甲に支払う。",
         "If Party B delays the payment of the rent, Party B shall pay late payment charges to Party A."},
        {"乙は、前二項の対価を甲に支払う。", "Party B shall pay the consideration of the preceding two paragraphs to Party A."},
        {"甲は、逸失利益その他の間接損害について責任を負わない。",
         "Party A is not liable with respect to lost profits and other indirect damages."},
        {"乙は、バックアップの目的に限り、本ソフトウェアを1部複製することができる。",
         "Party B may reproduce the Software one copy only to the purpose of the backup."},
        {"乙の過失により生じた不具合の修正は、保守サービスに含まれない。",
         "The amendment of the defect that arose by the negligence of Party B is not included to the maintenance service."},
        {"乙は、本ソフトウェアの更新版を乙の事業所で使用することができる。",
         "Party B may use the update of the Software in the place of business of Party B."},
        {"受付時間は、午前9時から午後5時までとする。", "The reception time shall be 5:00 p.m. from 9:00 a.m."},
        {"第3条（禁止事項）", "Article 3 (prohibited acts)"},
        {"第6条（保証の否認）", "Article 6 (disclaimer of warranties)"},
        {"第7条（責任の制限）", "Article 7 (limitation of liability)"},
    };
    ExpectEnglish(rows);
}

// A contract names a company with its legal form after the name, as English writes it, whether the
// form stands before the name or after it (株式会社シグマ, シグマ株式会社 "Sigma Co., Ltd."), where
// EDICT's "public company" stood before a name in small letters; two companies listed are said
// together. Outside the law field the form keeps EDICT's word.
TEST_F(EnglishData, ACompanysLegalFormFollowsItsName)
{
    const std::pair<const char*, const char*> manual[] = {
        {"株式会社シグマは新しい製品を発表しました。", "The public company sigma announced a new product."},
    };
    ExpectEnglish(manual);
    ASSERT_EQ(UseFieldDictionary("law"), 0);
    const std::pair<const char*, const char*> contract[] = {
        {"シグマ株式会社は、契約を締結する。", "Sigma Co., Ltd. enters into a contract."},
        {"株式会社ＡＢＣは、契約を締結する。", "ABC Co., Ltd. enters into a contract."},
        {"甲は、シグマ株式会社に委託する。", "Party A shall entrust to Sigma Co., Ltd."},
        {"株式会社カッパと株式会社イオタは、契約を締結する。", "Kappa Co., Ltd. and Iota Co., Ltd. enter into a contract."},
        {"シグマ株式会社（以下「甲」という。）と株式会社タウ（以下「乙」という。）は、合意する。",
         "Sigma Co., Ltd. (hereinafter \"Party A\") and Tau Co., Ltd. (hereinafter \"Party B\") agree."},
        {"賃貸人株式会社イプシロン（以下「甲」という。）と賃借人株式会社ゼータ（以下「乙」という。）は、次のとおり建物賃貸借契約を"
         "締結する。",
         "Lessor Epsilon Co., Ltd. (hereinafter \"Party A\") and lessee Zeta Co., Ltd. (hereinafter \"Party B\") as "
         "follows enter into a building lease agreement."},
    };
    ExpectEnglish(contract);
}

// A system development agreement in the law field: the parties settle 仕様 in the contract's own term (not
// the system's "way"), the customer issues a "certificate of acceptance", the supplier repairs a
// defect "free of charge" and delivers a rejected deliverable "again", both said after the predicate
// (not "in without compensation", not "twice").
TEST_F(EnglishData, ASystemDevelopmentAgreementReadsAsAContractWritesIt)
{
    ASSERT_EQ(UseFieldDictionary("law"), 0);
    const std::pair<const char*, const char*> rows[] = {
        {"第4条（仕様の確定）", "Article 4 (finalization of the specifications)"},
        {"成果物が検査に合格したときは、甲は乙に検収書を交付する。",
         "When the Deliverables passed the inspection, Party A shall deliver a certificate of acceptance to Party B."},
        {"乙は、不具合を無償で修正する。", "Party B shall amend a defect free of charge."},
        {"成果物が検査に合格しなかったときは、乙は、甲の指定する期限までに修正した成果物を再度納入する。",
         "If the Deliverables did not pass the inspection, Party B shall deliver the Deliverables it amended by the "
         "deadline designated by Party A again."},
    };
    ExpectEnglish(rows);
}

// A party's topic held by a verb joined before the predicate binds the party in both clauses: each
// act is a duty with "shall", where the first stayed in the plain present and the second lost its
// subject's duty. A verb before て says how the duty is done, verbs before "or" share the
// predicate's words, and a fact the party states (ことを表明し、保証する), a past and a negation keep
// their form.
TEST_F(EnglishData, AVerbJoinedBeforeADutyIsADutyOfTheSameParty)
{
    ASSERT_EQ(UseFieldDictionary("law"), 0);
    const std::pair<const char*, const char*> rows[] = {
        {"甲は、検査を行い、その結果を乙に通知する。", "Party A shall perform an inspection and shall notify Party B of the result."},
        {"乙は、報告書を作成し、甲に提出する。", "Party B shall draw up a report and shall submit to Party A."},
        {"乙は、報告書を作成し、甲に提出するものとする。", "Party B shall draw up a report and shall submit to Party A."},
        {"甲又は乙は、本契約に違反して相手方に損害を与えたときは、その損害を賠償する。",
         "When you caused damage to the other party, Party A or Party B breaches this Agreement and shall compensate "
         "the damage."},
        {"乙は、報告書を作成し、または甲に提出する。", "Party B draws up a report and or submits to Party A."},
        {"甲は、本ソフトウェアに不具合がないことを表明し、保証する。",
         "Party A represents that there is no defect to the Software and warrants."},
        {"乙は、報告書を作成し、甲に提出した。", "Party B drew up a report and submitted to Party A."},
        {"乙は、報告書を作成し、甲に提出しない。", "Party B draws up a report and does not submit to Party A."},
    };
    ExpectEnglish(rows);
}

// A contract deems a thing done with "shall be deemed to have" (合格したものとみなす), where ものと
// みなす read as parts made the writer "consider as with what passed"; a manual's text says what is
// deemed. その場合 and この場合 opening a sentence point back at the case just named, "in that case",
// where the noun became the verb's object; inside a sentence the noun keeps its place.
TEST_F(EnglishData, ADeemedActAndTheCaseJustNamedReadAsAContractWritesThem)
{
    const std::pair<const char*, const char*> manual[] = {
        {"このファイルは削除されたものとみなします。", "It is deemed that this file was deleted."},
        {"その場合は、再起動してください。", "In that case, restart."},
        {"この場合を除き、ファイルは削除されます。", "The file is deleted except in this case."},
        {"その場合の手続きを説明します。", "We explain the procedure of the case."},
    };
    ExpectEnglish(manual);
    ASSERT_EQ(UseFieldDictionary("law"), 0);
    const std::pair<const char*, const char*> contract[] = {
        {"前項の期間内に甲が何らの通知もしないときは、成果物は検査に合格したものとみなす。",
         "If Party A does not do any notification in the period of the preceding paragraph, the Deliverables shall "
         "be deemed to have passed the inspection."},
        {"乙は、本契約の内容を承諾したものとみなされる。",
         "Party B shall be deemed to have accepted the contents of this Agreement."},
        {"その場合は、解除した当事者は相手方に書面で通知する。",
         "In that case, the party that terminated shall notify the other party in writing."},
        {"その場合、乙は甲に通知する。", "In that case, Party B shall notify Party A."},
    };
    ExpectEnglish(contract);
}

// A non-disclosure agreement in the law field: a party seeks an "injunction" against a "breach" (not a
// "difference stop" of a "breach act"), keeps information with "the due care of a prudent manager",
// reports "in writing", discloses "orally", pays an "amount" (not a picture "frame"), develops no
// product that "competes", uses information "only" for a purpose (not "an only"), and draws up the
// originals "as evidence of the execution of this Agreement" (not "the as evidence of of this conclusion
// of a contract"). A rule joined to a clause that holds the party as its topic binds that party with
// "shall not", not the reader with an imperative "do not"; a manual's rule with no topic is still
// said to the reader.
TEST_F(EnglishData, ANonDisclosureAgreementsRemediesAndRulesReadAsAContractWritesThem)
{
    const std::pair<const char*, const char*> manual[] = {
        {"ファイルを開き、削除してはいけません。", "Open a file and do not delete."},
        {"ユーザーは、ファイルを開き、削除してはいけません。", "The user opens a file and must not delete."},
    };
    ExpectEnglish(manual);
    ASSERT_EQ(UseFieldDictionary("law"), 0);
    const std::pair<const char*, const char*> rows[] = {
        {"第8条（差止め）", "Article 8 (injunction)"},
        {"開示者は、その違反行為の差止めを請求することができる。", "The disclosing party may claim the injunction of the breach."},
        {"受領者は、秘密情報を善良な管理者の注意をもって管理しなければならない。",
         "The receiving party shall manage confidential information with the due care of a prudent manager."},
        {"受領者は、その旨を書面で開示者に報告しなければならない。",
         "The receiving party shall report that effect to the disclosing party in writing."},
        {"開示者は、情報を口頭で開示する。", "The disclosing party shall disclose information orally."},
        {"乙は、損害の額を甲に支払う。", "Party B shall pay the amount of the damage to Party A."},
        {"乙は、競合する製品を開発してはならない。", "Party B shall not develop a product to compete."},
        {"受領者は、秘密情報を本件検討の目的にのみ使用する。",
         "The receiving party shall use confidential information for only the purpose of the consideration."},
        {"乙は、本物件を使用し、第三者に開示してはならない。", "Party B uses the Property and shall not disclose to a third party."},
        {"本契約締結の証として、本書を作成する。", "Draw up this Agreement as evidence of the execution of this Agreement."},
    };
    ExpectEnglish(rows);
}

// 及び "and" and 又は "or" join two nouns into one phrase of the clause, in a contract and a manual
// alike; at the start of a bracket 又は still joins what the bracket adds.
TEST_F(EnglishData, AndAndOrJoinTwoNounsIntoOnePhrase)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイル又はディレクトリを削除する。", "Delete a file or directory."},
        {"ファイル及びディレクトリを削除する。", "Delete files and directories."},
        {"所有者又は root アカウントがファイルを削除する。", "An owner or root account deletes a file."},
        {"ファイル (またはディレクトリ) を削除する。", "Delete a file (or a directory)."},
    };
    ExpectEnglish(rows);
    ASSERT_EQ(UseFieldDictionary("law"), 0);
    EXPECT_EQ(Translate("甲及び乙は、秘密情報を第三者に開示してはならない。"),
              "Party A and Party B shall not disclose confidential information to a third party.");
}

// 自分で is the doer's own act: its reflexive agrees with the subject of its clause, a shared one
// included; a request keeps the reader's "yourself". A noun may be a thing, for which 自分 does not
// stand: in a clause of its own the reflexive stays the reader's.
TEST_F(EnglishData, JibundeAgreesWithTheSubject)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ユーザはカーネルを取得して自分でコンパイルします。", "The user acquires a kernel and compiles themselves."},
        {"私たちはカーネルを取得して自分でコンパイルします。", "We acquire a kernel and compile ourselves."},
        {"自分でコンパイルしてください。", "Compile yourself."},
        {"この本は自分で学ぶのに役立ちます。", "This book is useful for learning yourself."},
    };
    ExpectEnglish(rows);
}

// その他の between two nouns joins them as 及び does and says the second is of the same kind: "and
// other", not the noun "others" after the first.
TEST_F(EnglishData, SonotaNoBetweenTwoNounsIsAndOther)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルその他のデータを削除する。", "Delete files and other data."},
        // After や or a clause it is "other" before a plural noun, not the noun "the others".
        {"コンパイラやその他の必須パッケージが必要です。", "Compilers and other essential packages are needed."},
        {"マシンやその他のハードウェアを保持します。", "Retain machines and other hardware."},
    };
    ExpectEnglish(rows);
    ASSERT_EQ(UseFieldDictionary("law"), 0);
    EXPECT_EQ(Translate("甲は、著作権その他の権利を侵害してはならない。"), "Party A shall not infringe copyrights and other rights.");
}

// なく right after a noun is "without", not a clause "there be no" at the end of the sentence; a
// contract's consent is written and its parties consult in good faith.
TEST_F(EnglishData, NakuAfterANounIsWithout)
{
    EXPECT_EQ(Translate("ファイルを変更なく保存する。"), "Save a file without a change.");
    ASSERT_EQ(UseFieldDictionary("law"), 0);
    const std::pair<const char*, const char*> rows[] = {
        {"乙は、甲の書面による承諾なく、業務を第三者に委託してはならない。",
         "Party B shall not entrust a business to a third party without the written consent of Party A."},
        {"甲及び乙は、誠意をもって協議する。", "Party A and Party B shall consult in good faith."},
    };
    ExpectEnglish(rows);
}

// A contract's work is "the Services", handed on by subcontracting; its parties act upon consultation
// between them (の上 with a comma after an act), while a thing on a desk stays on it.
TEST_F(EnglishData, AContractsServicesAndConsultationTakeTheirLawWords)
{
    EXPECT_EQ(Translate("机の上に本がある。"), "There is a book on the desk.");
    EXPECT_EQ(Translate("インストールにあたって、次の点に注意してください。"), "Caution the following point in installation.");
    EXPECT_EQ(Translate("ファイルを金曜日までに送ってください。"), "Send a file by Friday.");
    ASSERT_EQ(UseFieldDictionary("law"), 0);
    const std::pair<const char*, const char*> rows[] = {
        {"乙は、本件業務を第三者に再委託してはならない。", "Party B shall not subcontract the Services to a third party."},
        {"甲及び乙は、甲乙協議の上、本契約を変更することができる。",
         "Party A and Party B may change this Agreement upon consultation between the parties."},
        {"甲は乙に対し、本件業務の対価として、月額金50万円を支払うものとする。",
         "Party A shall pay a monthly sum of 500,000 yen as a consideration of the Services to Party B."},
        {"乙は、本件業務の遂行にあたり、善良なる管理者の注意をもって業務を行うものとする。",
         "Party B shall perform a business with a due care in the performance of the Services."},
        {"乙は、甲の指示に従い、納期までに成果物を納入するものとする。",
         "Party B shall deliver the Deliverables by a due date in accordance with the instruction of Party A."},
    };
    ExpectEnglish(rows);
}

// A noun with と right before する says what a thing is, "is" (費用は乙の負担とする), not "does with";
// with an object and no subject the object is that thing. A list of nouns joined with と keeps its
// "and". 以内 after a period is "within"; ものとする "shall"; 何らの the determiner "any".
TEST_F(EnglishData, ToSuruSaysWhatAThingIs)
{
    const std::pair<const char*, const char*> plain[] = {
        {"しきい値は5日とする。", "The threshold is five days."},
        {"ユーザー名とパスワードの区別をします。", "Do the distinction of a username and password."},
        {"10日以内にファイルを送ってください。", "Send a file within 10 days."},
        {"何らの問題もありません。", "There is not any problem."},
    };
    ExpectEnglish(plain);
    ASSERT_EQ(UseFieldDictionary("law"), 0);
    const std::pair<const char*, const char*> law[] = {
        {"費用は、乙の負担とする。", "The cost shall be the burden of Party B."},
        {"本契約に関する一切の紛争については、東京地方裁判所を第一審の専属的合意管轄裁判所とする。",
         "The Tokyo district court shall be the court of exclusive jurisdiction of the first instance with respect to "
         "all disputes concerning this Agreement."},
        {"乙は、10日以内に委託料を支払うものとする。", "Party B shall pay a commission fee within 10 days."},
    };
    ExpectEnglish(law);
}

// The law field's dictionary chooses a contract's words where other text keeps its own: とする after a
// noun is "shall be", てはならない "shall not" (an imperative ban still "do not"), いずれの "either",
// に関して and に関する "in connection with" and "concerning", について "with respect to", ただし
// "however"; a phrase of terms (同一条件で "on the same terms") follows its verb, and a defined term
// with its own determiner ("this Agreement") follows its head with "of".
TEST_F(EnglishData, TheLawFieldChoosesAContractsFunctionWords)
{
    struct Row {
        const char* japanese;
        const char* plain;
        const char* law;
    };
    const Row rows[] = {
        {"しきい値は5日とする。", "The threshold is five days.", "The threshold shall be five days."},
        {"彼は本を読んではならない。", "He must not read a book.", "He shall not read a book."},
        {"ファイルを削除してはなりません。", "Do not delete a file.", "Do not delete a file."},
        {"この設定に関して質問があります。", "There is a question about this setting.",
         "There is a question in connection with this setting."},
        {"バグに関する質問を送ってください。", "Send the question about the bug.",
         "Send the question concerning the bug."},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Translate(row.japanese), row.plain) << row.japanese;
    ASSERT_EQ(UseFieldDictionary("law"), 0);
    for (const Row& row : rows)
        EXPECT_EQ(Translate(row.japanese), row.law) << row.japanese;
    const std::pair<const char*, const char*> law[] = {
        {"いずれの当事者からも申し出がない。", "There is no notice from either party."},
        {"いずれの方法も使えます。", "Either method is usable."},
        {"ただし、甲は本を読む。", "However, Party A shall read a book."},
        {"同一条件で更新される。", "It is renewed on the same terms."},
        {"本契約の有効期間は、2026年4月1日から1年間とする。",
         "The term of validity of this Agreement shall be one year from April 1, 2026."},
        {"本件業務の期間は1年です。", "The period of the Services is one year."},
    };
    ExpectEnglish(law);
}

// A contract's clauses as a contract says them. A ban or a permission covers both verbs joined by
// または ("shall not transfer or lend", in a manual "do not delete or move"), and every verb of a list
// before または ("shall not reproduce, modify or decompile"); ことができる is "may"; a
// が subject inside a clause of 場合 is that clause's, and the topic before it does what the main
// predicate says, with the condition in the present ("if Party B breaches"); 違反する takes what is
// breached as its object; 本件 before a noun is its defined term "the", alone it stays "this
// matter"; consent given in advance is "prior"; a party licenses the use of the software; the parties
// settle upon consultation (の上 right before the verb as well as before a comma).
TEST_F(EnglishData, AContractsClausesReadAsAContractSaysThem)
{
    const std::pair<const char*, const char*> plain[] = {
        {"ファイルを削除し、または移動してはならない。", "Do not delete or move a file."},
        {"ファイルを削除し、又は移動することができる。", "You can delete or move a file."},
        {"ファイルを削除し、移動し、またはコピーしてはならない。", "Do not delete, move or copy a file."},
        {"管理者は、ユーザーがファイルを削除した場合、ファイルを復元する。", "If a user deletes a file, the administrator restores a file."},
    };
    ExpectEnglish(plain);
    ASSERT_EQ(UseFieldDictionary("law"), 0);
    const std::pair<const char*, const char*> law[] = {
        {"乙は、本件ソフトウェアを第三者に譲渡し、または貸与してはならない。",
         "Party B shall not transfer or lend the Software to a third party."},
        {"乙は、本ソフトウェアを複製し、改変し、または逆コンパイルしてはならない。",
         "Party B shall not reproduce, modify or decompile the Software."},
        {"ファイルを削除し、又は移動することができる。", "You may delete or move a file."},
        {"甲は、乙が本契約に違反した場合、直ちに本契約を解除することができる。",
         "If Party B breaches this Agreement, Party A may immediately terminate this Agreement."},
        {"乙は、甲の事前の書面による承諾なく、本件ソフトウェアを第三者に貸与してはならない。",
         "Party B shall not lend the Software to a third party without the prior written consent of Party A."},
        {"甲は乙に本件ソフトウェアの使用を許諾する。", "Party A shall license the use of the Software to Party B."},
        {"本件の期間は1年です。", "The period of this matter is one year."},
        {"甲及び乙は、協議の上解決する。", "Party A and Party B shall settle upon consultation."},
    };
    ExpectEnglish(law);
}

// Every spelling the dictionary renders "or" joins the verb before it to the one under the modal,
// as または does.
TEST_F(EnglishData, EverySpellingOfOrJoinsTheVerbsUnderTheModal)
{
    for (const char* conjunction : {"もしくは", "若しくは", "あるいは", "或いは", "ないし", "乃至", "それとも"}) {
        const std::string banned = std::string("ファイルを削除し、") + conjunction + "移動してはならない。";
        EXPECT_EQ(Translate(banned.c_str()), "Do not delete or move a file.") << banned;
        const std::string allowed = std::string("ファイルを削除し、") + conjunction + "移動することができる。";
        EXPECT_EQ(Translate(allowed.c_str()), "You can delete or move a file.") << allowed;
    }
}

// A contract's stock phrases as a contract writes them: its defined terms capitalised (本ソフトウェア
// "the Software", 本サービス "the Service", not "this software"), what it leaves out "not provided for
// in" it, what a law lays down "provided for in" the law, 以外の "other than", a thing used "for" a
// purpose and the parties acting "upon consultation", with no article.
TEST_F(EnglishData, AContractsStockPhrasesReadAsAContractWritesThem)
{
    ASSERT_EQ(UseFieldDictionary("law"), 0);
    const std::pair<const char*, const char*> rows[] = {
        {"甲は、乙に対し、本サービスを提供する。", "Party A shall provide the Service to Party B."},
        {"本契約に定めのない事項については、甲乙協議の上、解決する。",
         "The matter not provided for in this Agreement is settled upon consultation between the parties."},
        {"本契約に定めのない事項は、甲及び乙が協議の上、決定する。",
         "Party A and Party B shall decide the matter not provided for in this Agreement upon consultation."},
        {"乙は、本ソフトウェアを本契約の目的以外の目的に使用してはならない。",
         "Party B shall not use the Software for the purpose other than the purpose of this Agreement."},
        {"乙は、本ソフトウェアを乙の社内業務以外の目的に使用しないものとする。",
         "Party B shall not use the Software for the purpose other than the internal business operations of Party B."},
        {"法令に定める場合を除き、乙は秘密情報を第三者に開示してはならない。",
         "Party B shall not disclose confidential information to a third party except as provided for in laws."},
    };
    ExpectEnglish(rows);
}

// A licence's clauses in the law field: a party notifies "in advance" (事前に, where 事前の is "prior"),
// holds a position "under" the contract, grants a "non-exclusive" right, "destroys" the software when
// the contract ends and does not "permit" another to use it (a causative, not "want"); its
// termination does not "preclude a claim for damages"; a proviso's case of "willful misconduct or
// gross negligence" is "excepted"; information "falls under" an item; the term runs from "the date of
// execution"; a doubt "arises" about the contract's "interpretation".
TEST_F(EnglishData, ALicencesClausesTakeTheirLawWords)
{
    ASSERT_EQ(UseFieldDictionary("law"), 0);
    const std::pair<const char*, const char*> rows[] = {
        {"甲は、事前に乙に通知することにより、本サービスの内容を変更することができる。",
         "Party A may change the contents of the Service by notifying Party B in advance."},
        {"乙は、本契約上の地位を第三者に譲渡してはならない。",
         "Party B shall not transfer the position under this Agreement to a third party."},
        {"甲は、乙に対し、本ソフトウェアの非独占的な使用権を許諾する。",
         "Party A shall license the non-exclusive right of use of the Software to Party B."},
        {"乙は、本契約が終了した場合、直ちに本ソフトウェアを破棄しなければならない。",
         "If this Agreement ends, Party B shall immediately destroy the Software."},
        {"本契約の解除は、損害賠償の請求を妨げない。", "The termination of this Agreement does not preclude a claim for damages."},
        {"ただし、甲の故意または重大な過失による場合はこの限りではない。",
         "However, the case by a willful misconduct or gross negligence of Party A is excepted."},
        {"情報が次の各号のいずれかに該当する。", "Information shall fall under any of the following."},
        {"乙は、第三者に本ソフトウェアを使用させてはならない。", "Party B shall not permit a third party to use the Software."},
        {"本契約の有効期間は、契約締結日から1年間とする。",
         "The term of validity of this Agreement shall be one year from the date of execution."},
        {"甲及び乙は、本契約の解釈について疑義が生じた場合、誠意をもって協議の上解決するものとする。",
         "If a doubt arises with respect to the interpretation of this Agreement, Party A and Party B shall settle upon "
         "consultation in good faith."},
    };
    ExpectEnglish(rows);
}

// A rule in the plain present with its object unsaid and a topic with について speaks of what is done
// to the topic: the topic is the subject of the passive, not an object of "about" and an invented
// "I" ("I settle about the problem").
TEST_F(EnglishData, ARuleSaysWhatIsDoneToItsTopic)
{
    EXPECT_EQ(Translate("その問題については、後で解決する。"), "The problem is later settled.");
    ASSERT_EQ(UseFieldDictionary("law"), 0);
    EXPECT_EQ(Translate("この事項については、誠意をもって解決する。"), "This matter is settled in good faith.");
}

// ことを目的とする names a purpose: "is intended to" a clause of the same subject, "is intended for ...
// to" one with a subject of its own; not "thing" and "do with a purpose", nor a contract that
// "intends that".
TEST_F(EnglishData, KotoWoMokutekiToSuruIsIntended)
{
    EXPECT_EQ(Translate("このツールはファイルを管理することを目的としています。"), "This tool is intended to manage a file.");
    ASSERT_EQ(UseFieldDictionary("law"), 0);
    const std::pair<const char*, const char*> rows[] = {
        {"本契約は、乙が本件業務を受託することを目的とする。", "This Agreement is intended for Party B to accept the Services."},
        {"本契約は、甲が乙に対し本ソフトウェアの使用を許諾することを目的とする。",
         "This Agreement is intended for Party A to license the use of the Software to Party B."},
        {"本契約は、本ソフトウェアの使用条件を定めることを目的とする。",
         "This Agreement is intended to determine the terms of use of the Software."},
    };
    ExpectEnglish(rows);
}

// A contract's liability and governing law in the law field: a party is "liable" (no "for" left with
// nothing after it), 一切 in a negated clause is "in any way" while 一切の before a noun stays "all";
// it causes damage "to" the party it harms; antisocial forces, the governing law, the laws of Japan
// and obligations "under" the contract are the contract's own words; money is transferred to an
// account; the parties determine "upon consultation" before a verb in める as well. Outside a
// contract a party is harmed and money transferred alike.
TEST_F(EnglishData, AContractsLiabilityAndGoverningLawTakeTheirLawWords)
{
    const std::pair<const char*, const char*> plain[] = {
        {"ユーザーがシステムに損害を与える。", "A user causes damage to the system."},
        {"代金を口座に振り込む。", "Transfer a price to the account."},
    };
    ExpectEnglish(plain);
    ASSERT_EQ(UseFieldDictionary("law"), 0);
    const std::pair<const char*, const char*> law[] = {
        {"乙は一切の責任を負わないものとする。", "Party B shall not be liable in any way."},
        {"一切の費用は乙の負担とする。", "All costs shall be the burden of Party B."},
        {"乙が甲に損害を与えた場合、乙はこれを賠償する。", "If Party B causes damage to Party A, Party B shall compensate this."},
        {"甲は、反社会的勢力に該当しない。", "Party A does not fall under antisocial forces."},
        {"本契約の準拠法は日本法とする。", "The governing law of this Agreement shall be the laws of Japan."},
        {"乙は、本契約に基づく義務を履行する。", "Party B shall perform the obligation under this Agreement."},
        {"乙は、本契約に基づき開示された情報を第三者に開示してはならない。",
         "Party B shall not disclose information disclosed under this Agreement to a third party."},
        {"乙は、委託料を銀行口座に振り込むものとする。", "Party B shall transfer a commission fee to the bank account."},
        {"本契約に定めのない事項については、甲乙協議の上定める。",
         "The matter not provided for in this Agreement is determined upon consultation between the parties."},
    };
    ExpectEnglish(law);
}

// A non-disclosure agreement's clauses in the law field: a definition's とは ... をいう "means" (while
// 以下「甲」という names a party alone), the disclosing and receiving parties and "the other party", "the
// preceding paragraph", information "publicly known" and not known "through the fault of" a party,
// disclosure "only to" those who need it, what a law "requires" and a party does "at the request of"
// another, obligations "equivalent to" the contract "imposed on" employees, "such" breach, "liable
// therefor", a contract that "does not license", a thing returned "promptly" (never a crab: kana
// かに is か with に, in every field).
TEST_F(EnglishData, ANonDisclosureAgreementReadsAsAContractWritesIt)
{
    EXPECT_EQ(Translate("彼は、穏やかに話した。"), "He talked calmly.");
    ASSERT_EQ(UseFieldDictionary("law"), 0);
    const std::pair<const char*, const char*> rows[] = {
        {"秘密保持契約書", "Non-disclosure agreement"},
        {"「秘密情報」とは、開示者が開示した一切の情報をいう。",
         "\"Confidential information\" means all information the disclosing party disclosed."},
        {"アルファ（以下「甲」という。）は本を読む。", "The alpha (hereinafter \"Party A\") reads a book."},
        {"相手方が本契約に違反した場合、甲は本契約を解除することができる。",
         "If the other party breaches this Agreement, Party A may terminate this Agreement."},
        {"既に公知であった情報。", "The information that was already publicly known."},
        {"受領者の責めに帰すべき事由によらずに公知となった情報。",
         "The information that became publicly known not through the fault of the receiving party."},
        {"秘密情報によらずに受領者が開発した情報。",
         "The information the receiving party developed not through confidential information."},
        {"受領者は、従業員に限り、秘密情報を開示することができる。",
         "The receiving party may disclose confidential information only to an employee."},
        {"法令により開示を求められた場合、乙は秘密情報を開示することができる。",
         "If a disclosure is required by laws, Party B may disclose confidential information."},
        {"乙は、甲の求めに応じて、書面を提出するものとする。", "Party B shall submit a document at the request of Party A."},
        {"乙は、従業員に本契約と同等の義務を負わせる。",
         "Party B shall impose on an employee an obligation equivalent to this Agreement."},
        {"受領者は、当該違反を是正する。", "The receiving party shall remedy such breach."},
        {"乙は、速やかに秘密情報を返還しなければならない。", "Party B shall promptly return confidential information."},
        {"甲および乙はその責任を負わないものとする。", "Party A and Party B shall not be liable therefor."},
        {"本契約は、乙に対し、本ソフトウェアの使用を許諾するものではない。",
         "This Agreement does not license the use of the Software to Party B."},
        {"本契約の有効期間は、本契約締結日から2年間とする。",
         "The term of validity of this Agreement shall be 2 years from the date of execution."},
        {"前項の場合、受領者は、破棄を証明する書面を提出する。",
         "In the case of the preceding paragraph, the receiving party shall submit a document to certify a destruction."},
    };
    ExpectEnglish(rows);
}

// A services agreement in the law field: the supplier "delivers" and the customer "accepts" what
// "passed the inspection", by a deadline or to an account "designated by" a party; the transfer fee,
// a "non-conformity" and its "repair", the Services "subcontracted", "moral rights" not "exercised",
// termination "without any notice" after a "petition" for bankruptcy proceedings, a contract
// "governed by" and "construed in accordance with" the laws of Japan, a breach "remedied", the
// headings of the clauses and the agreement's title. A test is passed and a state fallen into in
// every text.
TEST_F(EnglishData, AServicesAgreementReadsAsAContractWritesIt)
{
    const std::pair<const char*, const char*> plain[] = {
        {"学生は試験に合格した。", "The student passed the examination."},
        {"システムは混乱に陥った。", "The system fell into the disorder."},
    };
    ExpectEnglish(plain);
    ASSERT_EQ(UseFieldDictionary("law"), 0);
    const std::pair<const char*, const char*> rows[] = {
        {"業務委託基本契約書", "Master services agreement"},
        {"第6条（契約不適合責任）", "Article 6 (liability for non-conformity)"},
        {"第8条（知的財産権の帰属）", "Article 8 (vesting of the intellectual property right)"},
        {"第11条（協議事項）", "Article 11 (matters for consultation)"},
        {"乙は、成果物を甲に納品しなければならない。", "Party B shall deliver the Deliverables to Party A."},
        {"乙が注文書を受領した。", "Party B received a purchase order."},
        {"乙は当該注文を承諾した。", "Party B accepted such order."},
        {"乙は、甲の指定する期限までに成果物を修補する。", "Party B shall repair the Deliverables by the deadline designated by Party A."},
        {"甲は、委託料を乙の指定する銀行口座に振り込む。",
         "Party A shall transfer a commission fee to the bank account designated by Party B."},
        {"振込手数料は甲の負担とする。", "The transfer fee shall be the burden of Party A."},
        {"乙は、本業務を第三者に再委託してはならない。", "Party B shall not subcontract the Services to a third party."},
        {"乙は、著作者人格権を行使しないものとする。", "Party B shall not exercise moral rights."},
        {"乙は、支払不能の状態に陥った。", "Party B fell into the state of the insolvency."},
        {"甲は、何らの催告を要せず、本契約を解除することができる。", "Party A may terminate this Agreement without any notice."},
        {"相手方が破産手続開始の申立てを受けた場合、甲は本契約を解除することができる。",
         "If the other party receives the petition of the commencement of bankruptcy proceedings, Party A may terminate "
         "this Agreement."},
        {"本契約は日本法に準拠する。", "This Agreement shall be governed by the laws of Japan."},
        {"本契約は日本法に従って解釈される。", "This Agreement is construed in accordance with the laws of Japan."},
        {"本契約に定めのない事項については、甲乙協議の上、誠実に解決するものとする。",
         "The matter not provided for in this Agreement shall be settled upon consultation between the parties in good "
         "faith."},
    };
    ExpectEnglish(rows);
}

// 通知する notifies the one it tells (に), and of what it tells (を) when no topic stands before: "notify
// Party B", "notify a user of an error", never "notify to". A word right before the thing told modifies
// it (その結果を, 検査結果を) even where the verb's frame binds three phrases: hung on the verb it had
// said "of a result the". In the law field a party notifies "in writing", and a contract's に対して
// names the one told as に does.
TEST_F(EnglishData, NotifyTakesTheOneToldAsItsObject)
{
    const std::pair<const char*, const char*> plain[] = {
        {"ユーザーに通知します。", "You notify a user."},
        {"エラーをユーザーに通知します。", "Notify a user of an error."},
        {"その結果をユーザーに通知する。", "Notify a user of the result."},
        {"彼は、検査結果をユーザーに通知する。", "He notifies an inspection result to the user."},
    };
    ExpectEnglish(plain);
    ASSERT_EQ(UseFieldDictionary("law"), 0);
    const std::pair<const char*, const char*> law[] = {
        {"甲は、直ちに乙に通知する。", "Party A shall immediately notify Party B."},
        {"甲は、その結果を乙に通知する。", "Party A shall notify the result to Party B."},
        {"甲は、書面により乙に通知する。", "Party A shall notify Party B in writing."},
        {"乙は、甲に通知することにより、本契約を解約することができる。", "Party B may terminate this Agreement by notifying Party A."},
        {"乙は、甲に対して通知することにより、本契約を解約することができる。", "Party B may terminate this Agreement by notifying Party A."},
        {"乙は、甲に対し、書面により通知する。", "Party B shall notify Party A in writing."},
        {"受領者は、開示者に対して速やかにその旨を通知しなければならない。",
         "The receiving party shall promptly notify the disclosing party of that effect."},
        {"乙は、従業員にその義務を負わせる。", "Party B shall impose on an employee the obligation."},
    };
    ExpectEnglish(law);
}

// A building lease in the law field: the lessor "leases" the Property to the lessee, which does not
// "sublease" it nor transfer its "leasehold right", "defaults on" the rent, pays "common area charges"
// and a "security deposit", alters "fixtures", "surrenders" the Property at the end and is not liable
// for "wear and tear"; the lessor may "enter" the Property; the lessee may "terminate" the lease;
// the contract is made "in duplicate" and each party keeps "one copy each".
TEST_F(EnglishData, ALeaseReadsAsAContractWritesIt)
{
    ASSERT_EQ(UseFieldDictionary("law"), 0);
    const std::pair<const char*, const char*> rows[] = {
        {"建物賃貸借契約書", "Building lease agreement"},
        {"第5条（共益費）", "Article 5 (common area charges)"},
        {"第6条（敷金）", "Article 6 (security deposit)"},
        {"第10条（立入り）", "Article 10 (entry)"},
        {"第12条（中途解約）", "Article 12 (early termination)"},
        {"第14条（連帯保証人）", "Article 14 (joint and several guarantor)"},
        {"甲は、本物件を乙に賃貸する。", "Party A shall lease the Property to Party B."},
        {"乙は、甲の書面による承諾を得ることなく、本物件を転貸してはならない。",
         "Party B shall not sublease the Property without obtaining the written consent of Party A."},
        {"乙は、賃借権を第三者に譲渡してはならない。", "Party B shall not transfer a leasehold right to a third party."},
        {"乙が賃料の支払を怠った場合、甲は本契約を解除することができる。",
         "If Party B defaults on the payment of the rent, Party A may terminate this Agreement."},
        {"乙は、本物件の造作を変更することができる。", "Party B may change the fixtures of the Property."},
        {"本契約が終了した場合、乙は、本物件を甲に明け渡さなければならない。",
         "If this Agreement ends, Party B shall surrender the Property to Party A."},
        {"甲は、本物件に立ち入ることができる。", "Party A may enter the Property."},
        {"本契約書を2通作成し、甲乙記名押印の上、各1通を保有する。",
         "Draw up this Agreement in duplicate and retain one copy each upon the parties name and seal."},
    };
    ExpectEnglish(rows);
}

// A comma closes the phrase before it: the phrase keeps its place in the clause and no stray comma
// stands in the English.
TEST_F(EnglishData, ACommaClosesThePhraseBeforeIt)
{
    const std::pair<const char*, const char*> rows[] = {
        {"甲は、乙に対し、委託料を支払うものとする。", "Party A shall pay a commission fee to Party B."},
        {"乙は、第三者に秘密情報を開示してはならない。", "Party B shall not disclose confidential information to a third party."},
    };
    ASSERT_EQ(UseFieldDictionary("law"), 0);
    ExpectEnglish(rows);
}

// A pronoun before を is the pronoun, not the stem of a verb that fills no slot (それ as 逸れ "turn away").
TEST_F(EnglishData, APronounBeforeWoIsNoVerbStem)
{
    EXPECT_EQ(Translate("それを使ってください。"), "Use that.");
}

// A verb's bare continuative stem does not end a sentence: しない is する with its negation, not the
// stem of 撓う "bend".
TEST_F(EnglishData, ASentenceDoesNotEndInAContinuativeStem)
{
    EXPECT_EQ(Translate("彼は何もしない。"), "He does not do anything.");
}

// A case particle that opens a line belongs to a phrase on the line before (a command shown above
// it): no Japanese is left in the English, and its verb reads as if what it marks were omitted. A word
// of the same letters keeps the start. A particle after a blank joins the phrase before the blank, a
// title or name set apart by blanks, and one after a comma the phrase the comma sets apart.
TEST_F(EnglishData, AParticleBelongsToThePhraseBeforeItsLineOrBlank)
{
    const std::pair<const char*, const char*> rows[] = {
        {"を実行してください。", "Execute."},
        {"をファイルに追加します。", "You add to the file."},
        {"のような出力が得られます。", "An output is obtained."},
        {"でも、これは違います。", "But, this differs."},
        {"プロジェクトへの寄付 を見てください。", "See the donation to the project."},
        {"パッケージ を削除してください。", "Delete a package."},
        {"ターミナルタイプ、\"$TERM\"、を変更します。", "Change terminal type, \"$TERM\"."},
        {"そのファイル、を削除してください。", "Delete the file."},
    };
    ExpectEnglish(rows);
    // より that opens a line is the adverb "more", not a particle left from the line before: the
    // adjective after it is its comparative.
    EXPECT_EQ(Translate("より新しいパッケージを使います。"), "Use a newer package.");
}

// A line that ends in the bare noun of a する verb after a phrase that fills the verb's slot tells what
// to do: the verb's imperative, with no subject. Without such a phrase the line is a noun phrase.
TEST_F(EnglishData, AHeadingEndingInASuruNounAfterItsObjectIsAnImperative)
{
    const std::pair<const char*, const char*> rows[] = {
        {"パッケージをインストール", "Install a package"},
        {"ファイルを削除", "Delete a file"},
        {"プログラムを実行。", "Execute a program."},
        {"ファイルをリスト", "List a file"},
        {"パッケージのインストール", "Installation of the package"},
        {"ファイルの一覧", "List of the file"},
        {"関数定義", "Function definition"},
    };
    ExpectEnglish(rows);
}

// A label before a colon stays in front as the source writes it, and the rest is a sentence of its
// own that speaks of the label: no invented subject, the verb in the third person, a noun phrase
// without an article; a question keeps its subject. Only nouns before a colon and a blank make a label: not a clause, not a
// colon inside brackets.
TEST_F(EnglishData, ALabelBeforeAColonOpensTheLineAsItIsWritten)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ncurses: 環境変数を設定します。", "ncurses: sets an environment variable."},
        {"lvs(8): 論理ボリュームの情報を報告します", "lvs(8): reports the information of the logic volume"},
        {"armel: リトルエンディアン ARM マシン", "armel: little-endian ARM machine"},
        {"注意: このファイルを削除しないでください。", "Caution: do not delete this file."},
        {"質問: ファイルを削除しますか?", "Question: do you delete a file?"},
        {"システムのパッケージ: ファイルを削除します。", "System package: deletes a file."},
        {"全オプションを調べる: dpkg-deb --help", "To examine all options: dpkg-deb --help"},
        {"パッケージ (非 \"Architecture: all\") をインストールします。",
         "Install a package (non-\"Architecture: all\")."},
    };
    ExpectEnglish(rows);
}

// A word the source writes in Latin letters keeps its case where it opens the English (the
// references of manuals keep commands lowercase); a word the engine translated is capitalised.
TEST_F(EnglishData, ALatinWordOpeningTheLineKeepsItsCase)
{
    const std::pair<const char*, const char*> rows[] = {
        {"tac(1) はファイルを出力します。", "tac(1) outputs a file."},
        {"sed コマンドはファイルを編集します。", "The sed command edits a file."},
    };
    ExpectEnglish(rows);
}

// What a line shows or writes 次に or 以下に is announced, said in the passive of the thing shown,
// "next" or "below" at the end, with no one made up to show it, also where 次に opens the line
// before 記す or 示す. 次に set off by a comma, or away from another verb, is a step "next". Before a noun 次に記す is "the following", with ように (and して)
// "in the following way", and 次のとおり is "as follows".
TEST_F(EnglishData, WhatALineShowsNextOrBelowIsSaidInThePassive)
{
    const std::pair<const char*, const char*> rows[] = {
        {"他のサーバーを次に示します。", "Other servers are shown next."},
        {"設定ファイルを以下に示します。", "A setup file is shown below."},
        {"基本的なコマンドを次に記します。", "A fundamental command is written down next."},
        {"次に、ファイルを削除します。", "Next, delete a file."},
        {"次にヒントを記します。", "A hint is written down next."},
        {"次に設定ファイルを編集します。", "Next edit a setup file."},
        {"dpkg は次に記す順番でパッケージを処理します。", "dpkg processes a package in the following order."},
        {"次に挙げるコマンドを覚えましょう。", "Let's remember the following command."},
        {"次に示すようにファイルを編集します。", "Edit a file in the following way."},
        {"パッケージを次のようにしてインストールします。", "Install a package in the following way."},
        {"手順は次のとおりです。", "The procedure is as follows."},
        {"新規ユーザーへの注意を以下に記します:", "The caution to the new user is written down below:"},
    };
    ExpectEnglish(rows);
}

// A clause before the nominaliser こと is the noun phrase itself, a gerund, not "the ... thing".
TEST_F(EnglishData, AClauseBeforeKotoIsAGerund)
{
    const std::pair<const char*, const char*> rows[] = {
        {"本を読むことは楽しい。", "Reading a book is enjoyable."},
        {"適切な Debian ディストリビューションを選択することは重要な判断です。",
         "Selecting an appropriate Debian distribution is an important judgment."},
    };
    ExpectEnglish(rows);
}

// A topic is the subject of the sentence's predicate, not of a clause that modifies a noun, and that
// clause's omitted subject is the topic again ("he", "it"), not an invented "I".
TEST_F(EnglishData, ATopicStaysWithTheMainPredicate)
{
    const std::pair<const char*, const char*> rows[] = {
        {"彼は昨日買った本を読んだ。", "He read the book he bought yesterday."},
        {"乙は、本契約に関して知り得た甲の秘密情報を第三者に開示してはならない。",
         "Party B shall not disclose the confidential information of Party A it acquired knowledge in connection with "
         "this Agreement to a third party."},
    };
    ASSERT_EQ(UseFieldDictionary("law"), 0);
    ExpectEnglish(rows);
}

// Phrases the clause generation places nowhere (a topic and a clause under an adjective, a purpose
// clause) still give their words: nothing of a long sentence is dropped.
TEST_F(EnglishData, ALongSentenceKeepsEveryContentWord)
{
    struct Row {
        const char* sentence;
        std::vector<const char*> words;
    };
    const Row rows[] = {
        {"これはインストール用フロントエンドがプログラムをインストールするのに十分なディスク空き容量があるのか示すた"
         "めによく利用されます。",
         {"this", "installation", "front-end", "program", "install", "enough", "disk", "free space", "show", "used"}},
        {"信頼性の高い機能満載の基礎システムを提供することで Debian は Linux ユーザに更なる互換性を提供し、Linux デ"
         "ィストリビューションの作成者は手間の繰り返しを廃してディストリビューションを特別なものにすることに注力できま"
         "す。",
         {"credibility", "high", "function", "foundation", "system", "provid", "Debian", "Linux", "user",
          "compatibility", "distribution", "author", "repetition", "abolish", "special"}},
        // A bracket a word took in keeps its content where no group of the sentence says the word's
        // bracket, and a bracket said in part keeps the rest of its content.
        {"安定版 (stable) ブランチにあるものよりも新しいカーネルヘッダでプログラムをコンパイルする必要がある場合は、"
         "ヘッダを収録するパッケージ (linux-libc-dev) をアップグレードするか、展開した新しいカーネルツリーから新しいヘ"
         "ッダを利用する必要があります。",
         {"(stable) branch", "kernel", "header", "program", "compile", "package (linux-libc-dev)", "upgrade",
          "tree"}},
        {"1GB=1048576k の DRAM (video システムがこのメモリーの一部を使用) が付いています。",
         {"DRAM (", "video", "system", "memory", "use)"}},
    };
    for (const Row& row : rows) {
        const std::string english = Translate(row.sentence);
        std::string lower = english;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const char* word : row.words) {
            std::string w = word;
            for (char& c : w)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            EXPECT_NE(lower.find(w), std::string::npos) << word << " in " << english;
        }
    }
}

// A counting noun before a noun with の (三つ, 3つ, 複数, 両方, いくつか, 全部) stands before it as its count,
// with no article and no plural of its own, and the noun it counts is plural; 各 and それぞれ "each"
// keep it singular, and neither takes "the ... of the each".
TEST_F(EnglishData, ACountingNounBeforeANounCountsItInThePlural)
{
    const std::pair<const char*, const char*> rows[] = {
        {"三つのファイルを削除します。", "Delete three files."},
        {"3つのファイルを削除します。", "Delete three files."},
        {"複数のファイルを削除します。", "Delete multiple files."},
        {"両方のファイルを削除します。", "Delete both files."},
        {"いくつかのファイルを削除します。", "Delete several files."},
        {"各ファイルを削除します。", "Delete each file."},
        {"それぞれのファイルを削除します。", "Delete each file."},
        {"全部のファイルを削除します。", "Delete all files."},
        // A noun the dictionary gives in the plural stays as it is.
        {"3つの物事", "Three things"},
        // A length of time keeps the digits it is written in; a count of kinds takes "of".
        {"5 日間", "5 days"},
        {"10分間", "10 minutes"},
        {"2種類のパッケージ", "Two kinds of packages"},
        {"3つのクラス", "Three classes"},
        {"他のファイルを削除します。", "Delete other files."},
        {"複数の Linux ディストリビューションを使います。", "Use multiple Linux distributions."},
        {"他の Linux ディストリビューションを使います。", "Use other Linux distributions."},
        {"多数のパッケージがあります。", "There are many packages."},
        // A noun counted one by one is said after "of", not as an adjunct of the head.
        {"各パッケージの客観的人気を示します。", "We show the objective popularity of each package."},
    };
    ExpectEnglish(rows);
}

// A clause before a counting word with の says something of the things counted, not of the count:
// "many files a user created", not "a file of many a user created"; the clause follows the whole
// compound the count stands before, and a verb agrees with the counted subject.
TEST_F(EnglishData, AClauseBeforeACountModifiesTheNounCounted)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ユーザーが使う多数のファイルを削除します。", "Delete many files a user uses."},
        {"カーネルが使う複数のモジュールがあります。", "There are multiple modules a kernel uses."},
        {"ユーザーが使ういくつかのファイルは古いです。", "Several files a user uses are old."},
        {"システムが使う多数のデバイスファイルを削除します。", "Delete many device files a system uses."},
        {"ユーザーが使うほとんどのファイルを削除します。", "Delete most files a user uses."},
    };
    ExpectEnglish(rows);
}

// A word before a noun that does not inflect (この, その, これらの, 全ての) is the determiner of the noun
// a count or an adjective between them modifies: "these two books", not "books of these two"; "this
// third field", not "this the third field"; "delete all new files", not "delete a new file all". A
// word that takes what is before it (この様な "like this") is no determiner.
TEST_F(EnglishData, ADeterminerBeforeACountOrAnAdjectiveIsTheNouns)
{
    const std::pair<const char*, const char*> rows[] = {
        {"この2冊の本を読みました。", "I read these two books."},
        {"その3つのファイルを削除します。", "Delete the three files."},
        {"これらの3つのファイルを削除します。", "Delete these three files."},
        {"この3つ目のフィールドを変更してください。", "Change this third field."},
        {"全ての新しいファイルを削除します。", "Delete all new files."},
        {"この新しいファイルを削除します。", "Delete this new file."},
        {"この様な技術的要件を判断できる必要があります。", "You must be able to judge a technical requirement like this."},
    };
    ExpectEnglish(rows);
}

// A count of days before 後 or 前 is a length of time from then ("five days later", "two days ago"),
// though EDICT and the names read 5日 as a day and 日後, 日前 as names; a day of the month stays a date.
TEST_F(EnglishData, ACountOfDaysBeforeAtoOrMaeIsATimeFromThen)
{
    const std::pair<const char*, const char*> rows[] = {
        {"5日後に連絡します。", "You contact five days later."},
        {"５日後に連絡します。", "You contact five days later."},
        {"5 日後にアップロードします。", "You upload five days later."},
        {"10日後にリリースされます。", "It is released ten days later."},
        {"2日前にリリースされました。", "It was released two days ago."},
        {"5日前", "Five days ago"},
        {"3日間待ちました。", "I waited three days."},
        {"3月5日", "March 5"},
    };
    ExpectEnglish(rows);
}

// 約 and およそ before a quantity, and ほど after it, say it is not exact: "about" before the
// quantity, as one word with it ("about 10 minutes"), where 約 was an adverb before the verb
// ("you approximately take").
TEST_F(EnglishData, AnInexactQuantityIsAboutIt)
{
    const std::pair<const char*, const char*> rows[] = {
        {"約10分かかります。", "You take about 10 minutes."},
        {"およそ5分かかります。", "You take about 5 minutes."},
        {"10分ほどかかります。", "You take about 10 minutes."},
        {"約3人が来ます。", "About three people come."},
        {"30ほどのパッケージがあります。", "There are about 30 packages."},
        // Not before a number, 約 is part of a word of its own.
        {"約束します。", "You promise."},
    };
    ExpectEnglish(rows);
}

// A time of day the number grammar reads is "at" it with に, where it went "to" it; 3時 is three
// o'clock as 5時 is, never EDICT's afternoon snack.
TEST_F(EnglishData, ATimeOfDayIsAtIt)
{
    const std::pair<const char*, const char*> rows[] = {
        {"午後3時に始まります。", "You start at 3:00 p.m."},
        {"午前10時に起きます。", "You get up at 10:00 a.m."},
        {"3時から5時まで働いた。", "I worked from three o'clock to five o'clock."},
        {"三時から五時まで働いた。", "I worked from three o'clock to five o'clock."},
        {"3時間かかります。", "You take 3 hours."},
    };
    ExpectEnglish(rows);
}

// A number spelt in kanji that is a word of its own is read as the word: 一時 before a noun is
// "temporary", never one o'clock, and bare before a verb "for a time"; in digits 1時 is the hour.
TEST_F(EnglishData, AKanjiNumberThatIsAWordIsTheWord)
{
    const std::pair<const char*, const char*> rows[] = {
        {"一時保存ディレクトリを指定できます。", "You can designate a temporary storage directory."},
        {"そのような一時保存ディレクトリを指定できます。", "You can designate such a temporary storage directory."},
        {"一時ファイルを削除します。", "Delete a temporary file."},
        {"データを一時保存します。", "Save data for a time."},
        {"十分にテストされたソフトウェアです。", "The software that was well tested."},
        {"1時に始まります。", "You start at 1:00."},
    };
    ExpectEnglish(rows);
}

// A noun English says as a preposition (経てば "after") goes before the quantity it is said of, and
// takes no article: "after about 1 month", not "an about 1 month after".
TEST_F(EnglishData, ANounSaidAsAPrepositionGoesBeforeItsNoun)
{
    const std::pair<const char*, const char*> rows[] = {
        {"1ヶ月ほど経てば、使えるかもしれません。", "It may be usable after about 1 month."},
        {"1ヶ月経てば使えます。", "It is usable after one month."},
        {"3日ほど経てば、使えます。", "It is usable after about 3 days."},
    };
    ExpectEnglish(rows);
}

// A counting adjective (多くの "many") makes its noun plural and, like a determiner, keeps the article
// away, also from a topic ("the many files"); すべての before a noun is "all". After a noun with の,
// 多く counts its members: "many of the packages", and the verb agrees with them.
TEST_F(EnglishData, ACountingAdjectiveMakesItsNounPluralWithoutAnArticle)
{
    const std::pair<const char*, const char*> rows[] = {
        {"多くのファイル", "Many files"},
        {"多くのファイルは大きい。", "Many files are big."},
        {"すべてのファイル", "All files"},
        {"すべてのファイルを削除します。", "Delete all files."},
        {"全てのファイルを削除します。", "Delete all files."},
        // The prefix 全 is "all" as well, never the adjective 全い "complete".
        {"全ファイルを削除します。", "Delete all files."},
        {"全ユーザがこのファイルを使います。", "All users use this file."},
        {"全パッケージの一覧", "List of all packages"},
        {"全員がこのファイルを使います。", "Everyone uses this file."},
        {"様々なファイルを削除します。", "Delete various files."},
        {"様々な Linux 配布者がいます。", "There are various Linux distribution persons."},
        {"ほとんどのユーザは Linux を使います。", "Most users use Linux."},
        {"ほとんどの Linux ユーザ", "Most Linux users"},
        {"大部分のパッケージを削除します。", "Delete most packages."},
        {"大半のユーザは Linux を使います。", "Most users use Linux."},
        {"システムの大部分を削除します。", "Delete most of the system."},
        // 多くの and 一切の read as adverbs count the noun after them, not the act.
        {"多くのファイルを削除します。", "Delete many files."},
        {"多くのパッケージがあります。", "There are many packages."},
        {"一切の保証を放棄します。", "Abandon all guarantees."},
        // The count is of every noun joined with と; "each" keeps them singular.
        {"多くのファイルとディレクトリを削除します。", "Delete many files and directories."},
        {"各ファイルとディレクトリを削除します。", "Delete each file and directory."},
        {"パッケージの多くは古いです。", "Many of the packages are old."},
        {"それらの多くは古いです。", "Many of those are old."},
        {"有用な GUI アプリケーションの多くは Debian で利用できるようになりました。",
         "Many of the useful GUI applications can now be used in Debian."},
        // これらの and それらの point at several things: "these files", and the verb agrees.
        {"これらのファイルを削除します。", "Delete these files."},
        {"それらのパッケージは古いです。", "Those packages are old."},
        {"個々のパッケージをインストールします。", "Install individual packages."},
        {"数々のツールがあります。", "There are many tools."},
        {"いくつものファイルがあります。", "There are many files."},
        // たくさんの counts with "a lot of", of a mass noun as well.
        {"たくさんのファイルを削除します。", "Delete a lot of files."},
        {"たくさんの作業が行われました。", "A lot of work was done."},
        {"各種のツールがあります。", "There are various tools."},
        {"各種ツールがあります。", "There are various tools."},
        {"多様なツールがあります。", "There are diverse tools."},
    };
    ExpectEnglish(rows);
}

// A noun already pointed at takes "the": 同じ "the same", 当該 "the relevant"; one counted by "one" or
// "each" takes no article, also when a clause stands before the count; a singular noun whose only
// word before it is a name is that one thing ("the Debian system"), unless an adjective makes it
// one of a kind or the name is an abbreviation that names a kind. A command, package, file or option
// the text spells in Latin letters, quoted or not, is such a name ("the mc package", "the "-t"
// option"); so is a name that opens a longer compound ("the Debian policy manual").
TEST_F(EnglishData, ANounPointedAtOrCountedTakesItsArticle)
{
    const std::pair<const char*, const char*> rows[] = {
        {"同じ方法を使います。", "Use the same method."},
        {"ライブラリパッケージも同じです。", "The library package is the same."},
        {"当該パッケージを削除します。", "Delete the relevant package."},
        {"一ヶ月かかります。", "You take one month."},
        {"一年かかります。", "You take one year."},
        {"実行されている各プロセスを確認します。", "Confirm executed each process."},
        {"収録されている各バイナリパッケージを確認します。", "Confirm compiled each binary package."},
        {"各行は IP アドレスで始まります。", "Each line starts in an Internet Protocol address."},
        {"Debian システムを使います。", "Use the Debian system."},
        {"最近の Linux カーネルを使います。", "Use a recent Linux kernel."},
        {"XML ツールを使います。", "Use an XML tool."},
        {"Debian ポリシーマニュアルを見てください。", "See the Debian policy manual."},
        {"mc パッケージをインストールします。", "Install the mc package."},
        {"/etc/apt/sources.list ファイルを編集します。", "Edit the /etc/apt/sources.list file."},
        {"\"-t\" オプションを使います。", "Use the \"-t\" option."},
        {"$HOME 環境変数を設定します。", "Set the $HOME environment variable."},
        {"「postinst」スクリプトが実行されます。", "The \"postinst\" script is executed."},
    };
    ExpectEnglish(rows);
}

// A thing said to exist or to be held is new to the reader: it takes "a" though a name stands
// before it ("there is a "deb" line"), where the name alone would point at one already known.
TEST_F(EnglishData, AThingThatExistsTakesAThoughANameStandsBeforeIt)
{
    const std::pair<const char*, const char*> rows[] = {
        {"sources.list に \"deb\" 行があります。", "There is a \"deb\" line in sources.list."},
        {"Debian には start-stop-daemon プログラムがあります。", "Debian has a start-stop-daemon program."},
    };
    ExpectEnglish(rows);
}

// A place a clause sends a thing to or brings it from, with に, へ, から or まで, is one the reader
// knows: "to the system", "from the archive", also when の makes it a noun's ("access to the file").
// What a word or a determiner decides stays (a name, a plural, "multiple", "another person"), a time
// keeps its own word, a place an adjective describes is one of a kind ("a safe place"), and what
// なる or する makes a thing is a result, not a place ("becomes a symbolic link").
TEST_F(EnglishData, APlaceAThingGoesToOrComesFromTakesThe)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルをディレクトリにコピーします。", "Copy a file to the directory."},
        {"パッケージをアーカイブから削除します。", "Delete a package from the archive."},
        {"サーバーに接続します。", "You connect to the server."},
        {"ファイルへのアクセス", "Access to the file"},
        {"ファイルを Debian に送ります。", "Send a file to Debian."},
        {"ファイルを複数のディレクトリにコピーします。", "Copy a file to multiple directories."},
        {"月曜日まで待ちます。", "You wait until Monday."},
        {"他人にパスワードを教えます。", "Teach a password to another person."},
        {"安全な場所にバックアップします。", "You backup to a safe place."},
        {"異なる場所にファイルをコピーします。", "Copy a file to a different place."},
        {"それはシンボリックリンクになります。", "That becomes a symbolic link."},
        {"resolvconf パッケージは \"/etc/resolv.conf\" をシンボリックリンクにします。",
         "The resolvconf package does \"/etc/resolv.conf\" to a symbolic link."},
    };
    ExpectEnglish(rows);
}

// 群 after a noun gathers many of it: "a group of packages", with the noun's own modifiers; after
// この the compound keeps its order ("this script group").
TEST_F(EnglishData, GunAfterANounIsAGroupOfThemInThePlural)
{
    const std::pair<const char*, const char*> rows[] = {
        {"パッケージ群をインストールします。", "Install a group of packages."},
        {"Hurd はサーバ群です。", "Hurd is a group of servers."},
        {"インストールされたパッケージ群を確認します。", "Confirm a group of installed packages."},
        {"このスクリプト群は起動時に使われます。", "This script group is used during startup."},
    };
    ExpectEnglish(rows);
}

// 一部 before a noun counts some of it, in the plural and without an article, with の and as the
// first noun of a compound; after a noun with の it is part of that noun, without an article. Bare
// before a verb it says how much of the act is done, "partly", as 最近 there says when, "recently",
// and 繰り返し how often; 由来 is the noun "origin", never EDICT's adverb "originally".
TEST_F(EnglishData, IchibuIsSomeBeforeANounAndPartOfTheNounBeforeIt)
{
    const std::pair<const char*, const char*> rows[] = {
        {"一部のパッケージを削除します。", "Delete some packages."},
        {"一部のプログラムは他のプログラムを自動的にスタートします。", "Some programs start other programs automatically."},
        {"Unix システム上のディレクトリーは、一部の他システム上ではフォルダと呼ばれます。",
         "The directory on the Unix system is called a folder on some other systems."},
        {"一部言語をサポートします。", "Support some languages."},
        {"一部カーネル変数を変更します。", "Change some kernel variables."},
        {"システムの一部を削除します。", "Delete part of the system."},
        {"しかし Debian 8 Jessie リリースの一部としては収録されませんでした。",
         "However, it was not compiled as part of the Debian 8 Jessie release."},
        {"シェルがスクリプトの一部を入力として解釈します。", "A shell explains part of the script as an input."},
        {"情報元の一部:", "Part of the source of information:"},
        {"ファイルを一部変更します。", "Change a file partly."},
        {"カーネルは最近リリースされました。", "The kernel was released recently."},
        {"最近のカーネルを使います。", "Use the recent kernel."},
        {"コマンドを繰り返し実行します。", "Execute a command repeatedly."},
        {"unstable由来のパッケージを使います。", "Use the unstable origin package."},
    };
    ExpectEnglish(rows);
}

// 全体 after the nouns of its compound is the whole of what they name, said before them with "the";
// 残り after a noun is the rest of it.
TEST_F(EnglishData, ZentaiAfterACompoundIsTheWholeOfItAndNokoriTheRest)
{
    const std::pair<const char*, const char*> rows[] = {
        {"十分にその影響を理解せずに使うとシステム全体を壊してしまうかもしれません。",
         "You may break the whole system when you use without understanding the effect well."},
        {"libpaper1 パッケージをインストールするとシステム全体のデフォルト用紙サイズを聞いてきます。",
         "You hear the default blank form size of the whole system you install the libpaper1 package."},
        {"X アプリケーション全体を変更します。", "Change the whole X application."},
        // A demonstrative opening the compound opens the phrase.
        {"この文書全体を読んでください。", "Read this whole document."},
        {"そのシステム全体を更新します。", "Renew the whole system."},
        // 残り is what is left of it.
        {"ファイルの残りを削除します。", "Delete the rest of the file."},
    };
    ExpectEnglish(rows);
}

// A number before a closing bracket or quote that the analysis makes the head keeps its place, and
// the bracket takes no plural "s" ("Debian 8)" was "8 ... (Debian )s", 「2」 "2 \"\"s"); nor does a
// head left in Japanese (より read as a noun was "よりs").
TEST_F(EnglishData, ANumberBeforeABracketHeadKeepsItsPlaceAndAddsNoS)
{
    const std::pair<const char*, const char*> rows[] = {
        {"Jessie (Debian 8) で中止されました。", "It was suspended in Jessie (Debian 8)."},
        {"ランレベルが「2」です。", "An orchid level is \"2\"."},
    };
    ExpectEnglish(rows);
    const std::string kept = Translate("ミラー作業はほとんどがスクリプトにより完全自動化で行われます。");
    EXPECT_EQ(kept.find("よりs"), std::string::npos) << kept;
}

// A round bracket after a word glosses it and stays with it, with or without a blank before it, in
// full or half width: the word keeps its article and its place in the clause, and the bracket's
// content is read as a sentence of its own. A bracket after a particle is said once, in English.
// The words are the computing field's, as a manual reads them.
TEST_F(EnglishData, ABracketAfterAWordGlossesItInPlace)
{
    const std::pair<const char*, const char*> rows[] = {
        {"テスト版 (testing) を使います。", "Use a test version (testing)."},
        {"テスト版（testing）を使います。", "Use a test version (testing)."},
        {"ウェッブ (http) プロキシサーバーを使います。", "Use a web (http) proxy server."},
        {"最低限の (デスクトップ) システムを再インストールします。", "Reinstall a minimum (desktop) system."},
        // A clause made again as "to use" says its bracket again.
        {"汎用の squid のような ウェッブ (http) プロキシサーバーを使うように設定できます。",
         "You can configure to use the web (http) proxy server like generic squid."},
    };
    ASSERT_EQ(UseFieldDictionary("comp"), 0);
    ExpectEnglish(rows);
    const std::string two = Translate("テスト版 (testing) や不安定版 (unstable) を使っている場合はインストールしたパッケージで"
                                      "発見された新しいバグや取り入れられた新しいバグ修正や新機能について留意するのが良いでしょう。");
    EXPECT_NE(two.find("if you use test versions (testing) and unstable versions (unstable)"), std::string::npos) << two;
}

// A number written after a noun of its compound names a version or a width, not a count: it stays
// in its place and the noun stays as it is ("32 hurd-i386 bits" and "8 Debian Jessie" before).
TEST_F(EnglishData, ANumberAfterANounOfItsCompoundIsNoCount)
{
    EXPECT_EQ(Translate("Debian 8 Jessie をインストールします。"), "Install Debian 8 Jessie.");
    const std::string width = Translate("hurd-i386 32 ビット PC 用移植版");
    EXPECT_NE(width.find("hurd-i386 32 bit PC"), std::string::npos) << width;
}

// A noun written straight before a plain number names an item by it: one noun group, the noun first
// and in its sense for a label ("figure 1", not "1 a drawing" with the noun hung on the verb),
// as a manual reads it with its field dictionary (表 "table", not "surface"). A
// number with a counter, a unit or a noun after it still counts, and a date stays a date.
TEST_F(EnglishData, ANounBeforeAPlainNumberIsItsLabel)
{
    const std::pair<const char*, const char*> rows[] = {
        {"図1を参照してください。", "See figure 1."},
        {"表2を見てください。", "See table 2."},
        {"例1を見てください。", "See example 1."},
        {"手順3を実行します。", "Execute procedure 3."},
        {"ステップ3を実行します。", "Execute step 3."},
        {"バージョン2をインストールします。", "Install version 2."},
        {"Linux 2.6を使います。", "Use Linux 2.6."},
        {"\"/dev/sda\" はメジャーデバイス番号8 とマイナーデバイス番号0 を持ちます。",
         "\"/dev/sda\" has major device number 8 and minor device number 0."},
        {"通常仮想コンソール2で実行されている GUI 環境には Alt-F2 を押すことにより戻れます。",
         "The GUI environment that is usually executed in virtual console 2 can return by pressing Alt-F2."},
        // Counts, measures, ranges and dates keep their reading.
        {"3つのファイルを見ます。", "See three files."},
        {"サイズ 100 MB のファイル", "File of size 100 MB"},
        {"1から10まで数えます。", "You count from 1 to 10."},
        {"2024年1月に出ました。", "I left in January, 2024."},
        // A manual's 例 is an example even without a number.
        {"この例では新しい安定版リリースは bookworm と呼ばれます。",
         "The new stable version release is called bookworm in this example."},
    };
    ASSERT_EQ(UseFieldDictionary("comp"), 0);
    ExpectEnglish(rows);
}

// A number the text writes in digits stays in digits and counts the noun it modifies with の: 9 の
// アーキテクチャ is "9 architectures", not the dictionary's "nine" (11 was "eleven").
TEST_F(EnglishData, ANumberWrittenInDigitsStaysInDigits)
{
    const std::pair<const char*, const char*> rows[] = {
        {"9 のアーキテクチャがあります。", "There are 9 architectures."},
        {"16 のパーティションを管理できます。", "You can manage 16 partitions."},
    };
    ExpectEnglish(rows);
}

// A sign with a blank after it stands between two terms: MTU - 40 subtracts, it is not MTU followed
// by the negative number -40. A sign written against its digits is still the number's own.
TEST_F(EnglishData, ASignSetApartByABlankIsAnOperator)
{
    const std::pair<const char*, const char*> rows[] = {
        {"IPv4 ではMSS = MTU - 40", "In IPv4 MSS = MTU - 40"},
        {"サイズは MTU - 40 です。", "The size is MTU - 40."},
        {"サイズは -40 です。", "The size is -40."},
    };
    ExpectEnglish(rows);
}

// A limit said after a number counts the noun after it with the number, without a plural ending of
// its own. 以上 and 以下 take the number in, "or more" and "or less" after it (59100 以上のパッケージ
// "59,100 or more packages", not "the package of 59100 not less thans"); 未満 and 以内 leave it out,
// before it (100 以内 "less than 100", not "less than 100s"). A count of people keeps its limit and
// counts the noun as it does alone (3人以上のユーザ "three or more users").
TEST_F(EnglishData, ANumberWithItsLimitCountsTheNounAfterIt)
{
    const std::pair<const char*, const char*> rows[] = {
        {"59100 以上のパッケージ", "59,100 or more packages"},
        {"20以上のキーボード", "20 or more keyboards"},
        {"100 以下のファイル", "100 or fewer files"},
        {"サイズは10以下です。", "The size is ten or less."},
        {"127 未満の文字", "Less than 127 characters"},
        {"100 以内のファイル", "Less than 100 files"},
        {"2つ以上のパッケージをインストールします。", "Install two or more packages."},
        {"3人以上のユーザがいます。", "There are three or more users."},
        {"ユーザが3人以上います。", "There are three or more users."},
        {"5人以下の開発者がいます。", "There are five or fewer developers."},
        {"10分以上かかります。", "You take 10 minutes or more."},
    };
    ExpectEnglish(rows);
}

// A limit after a quantity whose unit the number grammar does not know (GB, MB, 文字, 円, %) still takes
// the quantity in and follows it: 1GB以上 is "1GB or more", not "the 1GB not less than"; the unit
// keeps the number its count gives it and the limit adds no plural ("10 characters or more").
TEST_F(EnglishData, ALimitAfterAQuantityOfAnyUnitFollowsIt)
{
    const std::pair<const char*, const char*> rows[] = {
        {"1GB以上のメモリが必要です。", "The memory of 1GB or more is needed."},
        {"メモリは512MB以上です。", "The memory is 512MB or more."},
        {"600 MB 以上", "600 MB or more"},
        {"10文字以上あります。", "It is 10 characters or more."},
        {"100円以上", "100 yen or more"},
        {"サイズは 1GB 以下です。", "The size is 1GB or less."},
        // A limit the number grammar reads whole keeps its reading.
        {"59100 以上のパッケージ", "59,100 or more packages"},
    };
    ExpectEnglish(rows);
}

// 数 after a noun with の counts its members: "the number of files", plural and without an article
// of their own; a noun a demonstrative points at keeps its number, and 番号, a number that names one
// thing, leaves its noun as it is.
TEST_F(EnglishData, TheCountOfANounCountsItsMembersInThePlural)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルの数を数えます。", "Count the number of files."},
        {"バグの数が多い。", "The number of bugs is large."},
        {"このバグの数が減ります。", "The number of this bug decreases."},
        {"ポートの番号を変更します。", "Change the number of the port."},
    };
    ExpectEnglish(rows);
}

// How often a thing is done, 1回 "once" and 2回 "twice", takes no article ("only a once" before).
TEST_F(EnglishData, OnceAndTwiceTakeNoArticle)
{
    const std::pair<const char*, const char*> rows[] = {
        {"2回実行します。", "You execute twice."},
        {"1回だけ実行します。", "You execute only once."},
        {"一度実行します。", "You execute once."},
        {"3回実行します。", "You execute three times."},
    };
    ExpectEnglish(rows);
}

// A measure before the noun it describes, a number in digits and its unit, is one hyphenated word
// with the unit singular: "32-bit pointer", not "32 bits pointer"; a quantity that stands alone or
// beside a sign keeps its blank.
TEST_F(EnglishData, AMeasureBeforeANounIsHyphenated)
{
    const std::pair<const char*, const char*> rows[] = {
        {"32ビットのポインタを使います。", "Use the 32-bit pointer."},
        {"64 ビット PC", "64-bit PC"},
        {"100行のファイル", "100-line file"},
        {"1 ブロック > 1 文字", "1 block> 1 character"},
        {"10分間", "10 minutes"},
    };
    ExpectEnglish(rows);
}

// A value or a size exceeds a limit (超える, 越す), not "cross over" it as one crosses a mountain; 越し
// after a noun is the suffix "across" (ネットワーク越しの "across the network"), not 越す "exceed".
TEST_F(EnglishData, ALimitIsExceededAndANetworkCrossed)
{
    const std::pair<const char*, const char*> rows[] = {
        {"サイズは 200MB を超えます。", "The size exceeds 200MB."},
        {"ネットワーク越しのバックアップ", "Backup across the network"},
    };
    ExpectEnglish(rows);
}

// 以上 opening a sentence with で or により points back at what was said, not at a number.
TEST_F(EnglishData, IjouOpeningASentencePointsBack)
{
    const std::pair<const char*, const char*> rows[] = {
        {"以上で、date(1) プログラムは異なるロケール変数で実行されます。",
         "With the above, the date(1) program is executed in a different locale variable."},
        {"以上により、ディレクトリーは変更されます。", "As a result, the directory is changed."},
    };
    ExpectEnglish(rows);
}

// つ counts without a word of its own, and つ目 or 番目 after a number is the ordinal: 3 つ目のフィールド
// is "the third field", not "the field of three eyes", and 1番目 "the first", not "1 joint".
TEST_F(EnglishData, TsuMeOrBanmeAfterANumberIsTheOrdinal)
{
    const std::pair<const char*, const char*> rows[] = {
        {"3 つ目のフィールド", "The third field"},
        {"1つ目のファイル", "The first file"},
        {"3つのファイル", "Three files"},
        {"3人が来ました。", "Three people came."},
        {"3 番目のフィールド", "The third field"},
        {"1番目のパーティション", "The first partition"},
        // 段 counts stages, and with 目 it is their ordinal: 目 is no "eye" there.
        {"「2段目: ブートローダー」", "\"The second stage: boot loader\""},
    };
    ExpectEnglish(rows);
}

// A counter after a number (台 machines, 個 things, 冊 books, 件 cases, 通 letters) is not said in English: the
// number counts the noun after の, which is plural ("two computers", not "2 stands computer"); 数
// before the counter is "several".
TEST_F(EnglishData, ACounterAfterANumberIsNotSaid)
{
    const std::pair<const char*, const char*> rows[] = {
        {"2台のコンピュータを使います。", "Use two computers."},
        {"10台のサーバ", "Ten servers"},
        {"三台のコンピュータ", "Three computers"},
        {"5個のファイルを削除します。", "Delete five files."},
        {"５個のファイル", "Five files"},
        {"2冊の本を読みます。", "Read two books."},
        {"3件のメールがあります。", "There are three emails."},
        {"2通のメールを送ります。", "Send two emails."},
        {"数台のコンピュータを使います。", "Use several computers."},
        // Standing alone, after its noun or before a verb, the count is still of the noun.
        {"ファイルを3個削除します。", "Delete three files."},
        {"コンピュータが2台あります。", "There are two computers."},
        {"メールを2通送りました。", "I sent two emails."},
        {"10日間待ちます。", "You wait 10 days."},
        {"3時間かかります。", "You take 3 hours."},
        // One is the number alone, and the noun stays singular.
        {"1台のコンピュータを使います。", "Use one computer."},
        {"1冊の本を読みます。", "Read one book."},
        {"１個のファイル", "One file"},
        {"一通のメールが届きました。", "One email reached."},
        // 人 and 名 count people: before の and a noun the count is of that noun; alone it is "people".
        {"10人のユーザがこのファイルを使います。", "Ten users use this file."},
        {"2名のユーザ", "Two users"},
        {"二人の開発者が来ました。", "Two developers came."},
        {"数人のユーザ", "Several users"},
        {"10人が来ました。", "Ten people came."},
        // After the noun, before the verb, the count is still of the noun.
        {"ユーザが3人います。", "There are three users."},
        {"開発者が2名います。", "There are two developers."},
    };
    ExpectEnglish(rows);
}

// たち, 達 and ら after a noun make it plural, and a demonstrative before a plural noun agrees with it;
// words the dictionary holds whole (私たち, 友達, 子供たち, 彼ら) keep their own English, and ら after
// another kanji stays the verb's ending (減らします).
TEST_F(EnglishData, TachiAfterANounMakesItPlural)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ユーザーたちはこのファイルを使います。", "The users use this file."},
        {"ユーザ達はこのファイルを使います。", "The users use this file."},
        {"開発者達が来ました。", "Developers came."},
        {"ユーザらはファイルを削除します。", "The users delete a file."},
        {"開発者らが来ました。", "Developers came."},
        {"彼らはファイルを削除します。", "They delete a file."},
        {"帯域を減らします。", "Reduce a band."},
        {"この開発者たちはこのファイルを使います。", "These developers use this file."},
        {"このファイルを全て削除します。", "Delete all these files."},
        {"私たちはこのファイルを使います。", "We use this file."},
        {"子供たちが遊びます。", "Children play."},
        {"友達が来ました。", "A friend came."},
    };
    ExpectEnglish(rows);
}

// 一つ after a noun with の is one of the things it names: "one of the clients", with no article
// before "one" and the whole in the plural; the verb agrees with "one".
TEST_F(EnglishData, OneOfAWholeCountsItsMembers)
{
    const std::pair<const char*, const char*> rows[] = {
        {"クライアントの一つを使います。", "Use one of the clients."},
        {"これらのファイルの一つを削除します。", "Delete one of these files."},
        {"目標の一つは速度です。", "One of the objectives is a speed."},
        {"1つだけ含みます。", "You contain only one."},
    };
    ExpectEnglish(rows);
}

// か and とか between nouns offer them as alternatives ("or"); か after a predicate still closes a
// question.
TEST_F(EnglishData, KaOrTokaBetweenNounsIsOr)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルかディレクトリを削除します。", "Delete a file or directory."},
        {"「bullseye」か「stable」があるでしょう。", "There will be \"bullseye\" or \"stable\"."},
        {"コンパイラとかエディタとかを使います。", "Use a compiler or editor."},
        {"これは本ですか。", "Is this a book?"},
    };
    ExpectEnglish(rows);
}

// といった, などの and 等の give examples of the noun they are said of: "such as" after it, and the
// noun in the plural, also where the examples were said of the first noun of a compound; 等 keeps
// its "etc." after the examples.
TEST_F(EnglishData, ToittaNadonoAndTounoAreSuchAsWithAPluralNoun)
{
    const std::pair<const char*, const char*> rows[] = {
        {"aptitude や synaptic といったツールを使います。", "Use the tools such as aptitude and synaptic."},
        {"aptitude などのツールを使います。", "Use the tools such as aptitude."},
        {"vim や emacs などのエディタープログラムを使います。", "Use the editor programs such as vim and emacs."},
        {"aptitude 等のツールを使います。", "Use the tools such as aptitude etc."},
        {"vim や emacs 等のエディタープログラムを使います。", "Use the editor programs such as vim and emacs etc."},
    };
    ExpectEnglish(rows);
}

// Nouns listed with や name kinds of things: each common noun of the list goes plural, with the
// members a comma adds and the head of a compound the list is said of; an adjective or a noun
// before them takes no "a". Names keep their form, "etc." stays as it is, and a list without や or with か keeps
// the singular.
TEST_F(EnglishData, NounsListedWithYaArePlural)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルやディレクトリを削除します。", "Delete files and directories."},
        {"新しいファイルやディレクトリを削除します。", "Delete new files and directories."},
        {"ファイル、ディレクトリやリンクを削除します。", "Delete files, directories and links."},
        {"ファイルやディレクトリ、リンクを削除します。", "Delete files, directories and links."},
        {"ライブラリやバイナリーパッケージを使います。", "Use libraries and binary packages."},
        {"C コンパイラやエディタを使います。", "Use C compilers and editors."},
        {"ディスクやメディアを使います。", "Use disks and media."},
        {"カメラやマイクを使います。", "Use cameras and mikes."},
        {"バグやセキュリティホール等を報告します。", "Report bugs and security holes etc."},
        {"aptitude や synaptic を使います。", "Use aptitude and synaptic."},
        {"ファイル、ディレクトリ、リンクを削除します。", "Delete a file, directory, link."},
    };
    ExpectEnglish(rows);
}

// A list says its conjunction once, before its last member, whichever member the Japanese joins
// with や, か or と: the others are parted by commas.
TEST_F(EnglishData, AListSaysItsConjunctionBeforeItsLastMember)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ツールやユーティリティ、アプリケーションが必要です。", "Tools, utilities and applications are needed."},
        {"CD-ROM や DVD-ROM、USB メモリを差し込みます。", "Insert CD-ROM, DVD-ROM and USB memory."},
        {"ファイルやディレクトリーやリンクを削除します。", "Delete files, directories and links."},
        {"dash(1) か bash(1) か builtins(7) をご覧下さい。", "See dash(1), bash(1) or builtins(7)."},
        {"stable と testing と unstable を使います。", "Use stable, testing and unstable."},
    };
    ExpectEnglish(rows);
}

// A modifier of the first noun of a list speaks of every noun listed ("of the package" after the
// last); not when the last noun has a modifier of its own or modifies a further noun with の, nor
// before a noun a comma alone follows.
TEST_F(EnglishData, AModifierOfAListsFirstNounSpeaksOfTheWholeList)
{
    const std::pair<const char*, const char*> rows[] = {
        {"パッケージのインストールや削除を行います。", "Perform the installation and deletion of the package."},
        {"パッケージのインストールやアップグレード、削除を行います。",
         "Perform an installation, upgrade and deletion of the package."},
        {"この組織の目的はフリーソフトウェアの開発や配布です。",
         "The purpose of this organization is the development and distribution of the free software."},
        {"ファイルの所有者やパーミッションを変更します。", "Change owners and permissions of the file."},
        {"ファイルの所有者や新しいパーミッションを変更します。", "Change the owners of the file and new permissions."},
        {"Debian の開発者やユーザのメーリングリストを読みます。", "Read the mailing list of the Debian developers and users."},
        {"ブートプロセスの完了後、init はスクリプトを実行します。",
         "After completion of the boot process, init executes a script."},
    };
    ExpectEnglish(rows);
}

// から before the first noun of a compound says where from ("from the client"), not the start of a
// range that the noun ends ("from the client to ssh(1)"); numbers and times still make ranges.
TEST_F(EnglishData, KaraBeforeACompoundSaysWhereFrom)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ユーザはインターネットやCDから Linux カーネルを取得します。",
         "The user acquires the Linux kernel from Internet and CD."},
        {"ユーザはインターネットや他のどこかから Linux カーネルを取得して自分でコンパイルすることができます。",
         "The user acquires the Linux kernel from Internet and other somewhere and can compile themselves."},
        {"クライアントから ssh(1) 接続を開始します。", "Start the ssh(1) connection from the client."},
        {"パッケージから制御情報ファイルを抽出します。", "Extract a control information file from the package."},
        {"1から10の数字を使います。", "Use a digit from 1 to 10."},
        {"月曜から金曜まで働きます。", "You work from Monday to Friday."},
    };
    ExpectEnglish(rows);
}

// Acts listed with たり are said as a list of their verbs: the する (or できる) after the last one
// carries the tense, the politeness, the negation or "can", and says no "do" of its own.
TEST_F(EnglishData, ActsListedWithTariCloseOnTheLastVerb)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルをコピーしたり既存ファイルを編集したりします。", "You copy a file and edit an existing file."},
        {"本を読んだり書いたりした。", "I read a book and wrote."},
        {"パッケージを削除したりしないでください。", "Do not delete a package."},
        {"ホストを制限したり特定コマンドを実行したりできます。", "You limit a host and can execute a specific command."},
    };
    ExpectEnglish(rows);
}

// A word without a particle right before the object of the predicate after a joined clause modifies
// that object ("edit an existing file"), as it does without the clause, and a clause with て does not
// hang on an adjective before a noun.
TEST_F(EnglishData, AWordBeforeAnObjectAfterAJoinedClauseModifiesTheObject)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルをコピーして既存ファイルを編集します。", "Copy a file and edit an existing file."},
        {"script(1) を使ってアップグレード活動を記録します。", "Record an upgrade activity using script(1)."},
        {"\"make -p -f/dev/null\" を実行して自動的な内部ルールを確認下さい。",
         "Execute \"make -p -f/dev/null\" and confirm an automatic internal rule."},
    };
    ExpectEnglish(rows);
}

// 大文字小文字 names both cases of letters; what tells them apart is case-sensitive.
TEST_F(EnglishData, UppercaseAndLowercaseAndCaseSensitive)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイル名は大文字と小文字を区別します。", "The file-name is case-sensitive."},
        {"パスワードは大文字小文字を区別します。", "The password is case-sensitive."},
        {"大文字小文字の違いは無視されます。", "The difference of uppercase and lowercase is disregarded."},
    };
    ExpectEnglish(rows);
}

// A noun with の whose English is an adjective (類似 "similar" in the computing field) says what kind
// of thing the noun after it is: that noun, not the adjective, is the partner of the list.
TEST_F(EnglishData, ANounOfAnAdjectiveWithNoIsNoPartnerOfAList)
{
    ASSERT_EQ(UseFieldDictionary("comp"), 0);
    const std::pair<const char*, const char*> rows[] = {
        {"chroot や類似の環境を作ります。", "Make the chroot and similar environment."},
        {"次のコマンドはダミーや空のファイルを作成します。", "The following command creates dummies and empty files."},
    };
    ExpectEnglish(rows);
}

// A noun whose English is an adjective (次 "following", 最新 "latest", 特定 "specific", 専用
// "dedicated", 公式 "official") stands before the noun it modifies with の, not after it with "of"; a
// noun said of it with の follows the head, a pronoun is the head's possessive, and a clause or a
// noun with という or による on it modifies the head.
TEST_F(EnglishData, ANounWhoseEnglishIsAnAdjectiveStandsBeforeItsNoun)
{
    const std::pair<const char*, const char*> rows[] = {
        {"公式の文書を読みます。", "Read the official document."},
        {"最低限の基盤を作ります。", "Make the minimum foundation."},
        {"あなたのメインのアカウントを使います。", "Use your main account."},
        {"私の特定のファイルを使います。", "Use my specific file."},
        {"手順を示した公式の文書を読みます。", "Read the official document that showed a procedure."},
        {"grep-dctrl という公式のコマンドを使います。", "Use the official command called grep-dctrl."},
        {"独自のパッケージを作ります。", "Make an original package."},
        {"サーバーで提供される特定の情報を読みます。", "Read the specific information provided in a server."},
        {"ユーザーによる手動の変更を使います。", "Use the manual change by the user."},
        {"オンラインの訓練を始めます。", "Start the online training."},
        {"次のファイルを削除します。", "Delete the following file."},
        {"最新のパッケージを使います。", "Use the latest package."},
        {"既存のファイルを使います。", "Use the existing file."},
        {"Linux の特定のディストリビューションを使います。", "Use the specific distribution of Linux."},
        {"上記のコマンドを使います。", "Use the above command."},
        {"二番目の引数を使います。", "Use the second argument."},
        {"デフォルトのエディターを使います。", "Use the default editor."},
        {"最近の Linux カーネルを使います。", "Use a recent Linux kernel."},
        {"現在のカーネルを使います。", "Use the current kernel."},
        {"実際の init コマンドを使います。", "Use an actual init command."},
        {"次を読みます。", "Read the following."},
    };
    ExpectEnglish(rows);
}

// A noun of place (中, 内, 上, 下) or purpose (用) said of the noun before it is a preposition before
// that noun, in a word of its own translations: ディレクトリの中のファイル "the file in the
// directory", not "the file of the in of the directory"; 以外 says "other than" there, and 以外で
// before a verb "other than in".
TEST_F(EnglishData, APlaceNounIsAPrepositionBeforeTheNounItIsSaidOf)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ディレクトリの中のファイルを削除します。", "Delete the file in the directory."},
        {"ディレクトリ中のファイルを削除します。", "Delete the file in the directory."},
        {"ディレクトリ内のファイルを削除します。", "Delete the file in the directory."},
        {"デバイス上のファイルを変更します。", "Change the file on the device."},
        {"ユーザ用のファイルを削除します。", "Delete the file for the user."},
        {"Debian システム用の文書を読みます。", "Read the document for the Debian system."},
        {"設定ファイル以外のファイルを削除します。", "Delete the file other than the setup file."},
        {"パッケージを Debian 以外で使います。", "Use a package other than in Debian."},
        // With に or で the noun of place is a preposition before its noun as well.
        {"ファイルをディレクトリ内に置きます。", "Put a file in the directory."},
        {"ファイルをシステム上で削除します。", "Delete a file on the system."},
        {"ユーザ用にファイルを作ります。", "Make a file for the user."},
        {"ファイルを systemd の下で削除します。", "Delete a file under systemd."},
    };
    ExpectEnglish(rows);
}

// 以外 sets the noun before it apart from the rest, "other than" after the thing it is said of
// (wishlist 以外のバグ "bugs other than wishlist", not "with the exception of wishlist"); after a
// time or a case with は it excepts the clause's case, "except".
TEST_F(EnglishData, IgaiSetsTheNounBeforeItApart)
{
    const std::pair<const char*, const char*> rows[] = {
        {"BTS: wishlist 以外のバグが少ない", "BTS: there are few bugs other than wishlist"},
        {"設定ファイル以外のインストール済みファイルの削除", "Installation completed file deletion other than the setup file"},
        {"root 以外のユーザはファイルを削除できません。", "The user other than root cannot delete a file."},
        {"これ以外の方法はありません。", "There is no method other than this."},
        {"\"-n\" 以外のどのコマンドオプション使用も避けます。", "You avoid which command option use other than \"-n\"."},
        {"本当に必要な時以外は apt-pinning の利用は避けなければいけません。",
         "The use of apt-pinning must really avoid except a needed time."},
    };
    ExpectEnglish(rows);
}

// What the analysis hangs on the first noun of a compound with の or a clause follows the whole
// compound in English: QEMU 用の Debian システム "the Debian system for QEMU", not "the Debian for QEMU system"; a
// noun that only says what kind of thing the compound is stands before it (apt のマニュアルページ
// "the apt manual page").
TEST_F(EnglishData, APhraseSaidOfACompoundsFirstNounFollowsTheCompound)
{
    const std::pair<const char*, const char*> rows[] = {
        {"QEMU 用の Debian システムを作ります。", "Make the Debian system for QEMU."},
        {"apt のマニュアルページを読みます。", "Read the apt manual page."},
        {"FSF の GNU プロジェクトを支援します。", "Support an FSF GNU project."},
        // So does a clause on it.
        {"製造者が提供する製品情報を読みます。", "Read the product information a manufacturer provides."},
    };
    ExpectEnglish(rows);
}

// A prefix joins the noun after it, written against its word (非 "non-", not the noun "fault"; 新
// "new", not the noun "newness", while 新しい stays the adjective); a determiner among the prefixes
// (各 "each") takes the noun's article's place.
TEST_F(EnglishData, APrefixJoinsTheNounAfterIt)
{
    const std::pair<const char*, const char*> rows[] = {
        {"非特権ユーザーを削除します。", "Delete a non-privilege user."},
        {"各ファイルを削除します。", "Delete each file."},
        {"新リリースを削除します。", "Delete a new release."},
        {"新しいファイルを削除します。", "Delete a new file."},
    };
    ExpectEnglish(rows);
}

// A contract's divisions after 第 and a number are named as a contract in English names them: 第3条
// "Article 3", not "the third article".
TEST_F(EnglishData, AContractsArticleIsArticleAndItsNumber)
{
    const std::pair<const char*, const char*> rows[] = {
        {"第3条を参照してください。", "Reference Article 3."},
        {"第1項を参照してください。", "Reference paragraph 1."},
        {"第3章を参照してください。", "Reference Chapter 3."},
        {"13章を参照してください。", "Reference Chapter 13."},
    };
    ExpectEnglish(rows);
}

// A manual's 一覧 is a list, not a look.
TEST_F(EnglishData, AnIchiranIsAList)
{
    EXPECT_EQ(Translate("パッケージの一覧"), "List of the package");
}

// ある and いる with a subject of が and nothing after "be" say that something exists: "there is",
// agreeing with the noun after it. A topic and a personal pronoun keep their place before the verb.
// What does not exist is "no" noun, without an article: "there is no file", not "there is not a file"
// nor "there is no a file".
TEST_F(EnglishData, ASubjectThatExistsComesAfterThereIs)
{
    const std::pair<const char*, const char*> rows[] = {
        {"3つのファイルがあります。", "There are three files."},
        {"ファイルがありません。", "There is no file."},
        {"ファイルがありませんでした。", "There was no file."},
        {"ファイルがない。", "There is no file."},
        {"時間がない。", "There is no time."},
        {"猫がいます。", "There is a cat."},
        {"彼がいます。", "He is."},
        {"このファイルは安全です。", "This file is safe."},
        {"ファイルはありますか。", "Is there a file?"},
        {"エラーはありますか。", "Is there an error?"},
        {"問題はありません。", "There is no problem."},
    };
    ExpectEnglish(rows);
}

// A clause that says whether a thing exists, as a verb's object with を or with no particle, is a
// that-clause ("remember that there is no file"), never "there being"; a verb that asks for -ing keeps
// it, and so does a preposition.
TEST_F(EnglishData, AnExistingThingAsAnObjectIsAThatClause)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルが無いこと覚えておいて下さい。", "Remember that there is no file."},
        {"バグがあること覚えておいてください。", "Remember that there is a bug."},
        {"ファイルがないことを覚えておいてください。", "Remember that there is no file."},
        {"ファイルがないことを避けます。", "Avoid there being no file."},
        {"ファイルがないことについて説明します。", "We explain about there being no file."},
    };
    ExpectEnglish(rows);
}

// A clause of existence on a noun says what the noun has: "a package with a bug", "a directory with
// no file", "a system with only the Required package", never "the package there is a bug". A noun of
// condition keeps "there is", and so does a noun whose clause says what it holds to be so (可能性),
// whose clause opens with "that".
TEST_F(EnglishData, AClauseOfExistenceOnANounSaysWhatItHas)
{
    const std::pair<const char*, const char*> rows[] = {
        {"バグがあるパッケージを削除します。", "Delete a package with a bug."},
        {"バグがないパッケージを使います。", "Use a package with no bug."},
        {"ファイルがないディレクトリがあります。", "There is a directory with no file."},
        {"Required パッケージしかないシステムを使います。", "Use a system with only the Required package."},
        {"ユーザがいるホストを再起動します。", "Restart a host with a user."},
        {"バグがある場合は削除します。", "If there is a bug, you delete."},
        {"バグがある可能性があります。", "There is the possibility that there is a bug."},
        {"バグがあるという事実を知っています。", "You know the fact that there is a bug."},
    };
    ExpectEnglish(rows);
}

// A topic right before ない is what is missing, even where a clause follows ("there is no distinction,
// ..."), never left to the predicate after it with ない saying "there be no" alone.
TEST_F(EnglishData, ATopicRightBeforeNaiIsWhatIsMissing)
{
    const std::pair<const char*, const char*> rows[] = {
        {"大文字小文字の区別は無く、\"-\" や \"_\" を無視します。",
         "There is no distinction of uppercase and lowercase, disregard \"-\" and \"_\"."},
        {"ファイルは無く、ディレクトリがあります。", "There is no file, there is a directory."},
    };
    ExpectEnglish(rows);
}

// ある with a topic of には or は beside its subject of が says what the topic has: "Unix has a
// tradition", not "there is a tradition to Unix". An act made a noun (書くのは) keeps "there is".
TEST_F(EnglishData, ATopicWithAnExistingThingHasIt)
{
    const std::pair<const char*, const char*> rows[] = {
        {"このディレクトリにはファイルがあります。", "This directory has a file."},
        {"Unix は伝統があります。", "Unix has a tradition."},
        {"私にはファイルがありません。", "I do not have a file."},
        {"現代的なサウンドシステムには出力があります。", "A modern sound system has an output."},
        {"ファイルを書くのはいくつかの方法があります。", "There are several methods writing a file."},
    };
    ExpectEnglish(rows);
}

// A na-adjective in the で form right before ある is the written copula である: "be" once, with the
// adjective after it, never "there is" nor a second "it is".
TEST_F(EnglishData, ANaAdjectiveBeforeAruIsTheCopula)
{
    const std::pair<const char*, const char*> rows[] = {
        {"これが重要である。", "This is important."},
        {"この機能は重要である。", "This function is important."},
        {"ファイルが必要である。", "A file is needed."},
    };
    ExpectEnglish(rows);
}

// An adverb right before the adjective of a noun is said of the adjective, and a topic the analysis
// hangs on that adjective is the subject of the copula: "this is a very convenient feature", never
// "very" at the front of the sentence.
TEST_F(EnglishData, AnAdverbBeforeANounsAdjectiveIsSaidOfIt)
{
    const std::pair<const char*, const char*> rows[] = {
        {"これは非常に便利な機能です。", "This is a very convenient function."},
        {"これはとても大きな機能です。", "This is a very big function."},
    };
    ExpectEnglish(rows);
}

// The topic of a passive that stands for its object is the English subject, with no "it" supplied
// before the verb; に names the agent ("by") only of someone who acts, and a thing after に is where
// the act goes.
TEST_F(EnglishData, ATopicOfAPassiveIsItsSubject)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルは保存されます。", "The file is saved."},
        {"ファイルはディスクに保存されます。", "The file is saved to the disk."},
        {"この設定は保存されます。", "This setting is saved."},
        {"ファイルは彼に削除されました。", "The file was deleted by him."},
    };
    ExpectEnglish(rows);
}

// A sentence of "be" (ある, the copula) without a subject says what a thing is: "it", not the
// speaker's "I"; a verb of acting glossed with "be" keeps the speaker.
TEST_F(EnglishData, AnOmittedSubjectOfBeIsIt)
{
    const std::pair<const char*, const char*> rows[] = {
        {"同一のものではありません。", "It is not identical."},
        {"本ではありません。", "It is not the book."},
        {"明日から休みます。", "I will be absent from tomorrow."},
    };
    ExpectEnglish(rows);
}

// A statement in the polite present without a subject tells what the reader does ("you"), or what a
// thing is ("it"), also in a clause it governs, as a request's clause does; so does a guess, which is
// no plan of the speaker's. The past and what is to come stay the speaker's. A plain verb with its
// object and nothing more is a step the reader takes, said as the imperative; one with an auxiliary,
// a clause (コマンドを使ってファイルを削除します) or a subject of its own is not.
TEST_F(EnglishData, APolitePresentStatementSpeaksOfTheReader)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルを削除します。", "Delete a file."},
        {"ファイルを削除できます。", "You can delete a file."},
        {"ファイルを削除しています。", "You delete a file."},
        {"dpkg はファイルを削除します。", "dpkg deletes a file."},
        {"使えます。", "It is usable."},
        {"システムを壊すかもしれません。", "You may break a system."},
        {"役立つでしょう。", "It will be useful."},
        {"ボタンを押すと、ウィンドウが開きます。", "When you press a button, a window opens."},
        {"ファイルを削除しました。", "I deleted a file."},
        {"明日から休みます。", "I will be absent from tomorrow."},
    };
    ExpectEnglish(rows);
    // A clause the analysis hangs on a noun (する必要) is still of the statement's reader.
    const std::string needed = Translate("ファイルを削除する必要があります。");
    EXPECT_EQ(needed, "You must delete a file.");
    // A clause of a request is the reader's too.
    const std::string asked = Translate("テスト版を使いたいなら、フィールドを変更してください。");
    EXPECT_EQ(asked.find("I "), std::string::npos) << asked;
}

// The topic of a request that has its own object is what the request is about, "for" it: the reader,
// whom English leaves out, does what is asked (正確な説明は bash(1) を参照下さい "for the exact
// explanation, see bash(1)"). Without an object of its own the topic is what is to be done something
// to.
TEST_F(EnglishData, TheTopicOfARequestIsWhatItIsAbout)
{
    const std::pair<const char*, const char*> rows[] = {
        {"正確な説明は bash(1) を参照下さい。", "For the accurate explanation, see bash(1)."},
        {"アーカイブの定義はポリシーマニュアルを見てください。", "For the definition of the archive, see a policy manual."},
        {"ファイルは削除してください。", "Delete the file."},
        {"このファイルは削除してください。", "Delete this file."},
    };
    ExpectEnglish(rows);
}

// A request whose verb has a subject of its own still asks: ください says "please" after a third
// person and a comma; the speaker undertakes it ("will"), the reader is told ("must").
TEST_F(EnglishData, ARequestWithItsOwnSubjectStillSaysPlease)
{
    const std::pair<const char*, const char*> rows[] = {
        {"誰かがこのファイルを読んでください。", "Someone, please read this file."},
        {"ユーザがこのファイルを読んでください。", "A user, please read this file."},
        {"私がこのファイルを読んでください。", "I will read this file."},
        {"あなたがこのファイルを読んでください。", "You must read this file."},
    };
    ExpectEnglish(rows);
}

// A line whose last verb is in the plain present with nothing but its object and the like is an
// item or a step, an imperative to the reader, with an end mark or without; with a subject of its
// own or in the past it is a sentence of the speaker.
TEST_F(EnglishData, APlainStepIsAnImperative)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルを削除する", "Delete a file"},
        {"ファイルを削除しない", "Do not delete a file"},
        {"パッケージを探す", "Search for a package"},
        {"ファイルを削除する。", "Delete a file."},
        {"ファイルを削除する！", "Delete a file!"},
        {"パッケージを探す。", "Search for a package."},
        {"カーソルを移動し、Enter を押す。", "Move a cursor and press Enter."},
        {"私はファイルを削除する。", "I delete a file."},
        {"ファイルを削除した。", "I deleted a file."},
        // A step joined by て that leads into nothing on its line is a step still.
        {"ファイルを開いて", "And open a file"},
        {"\"-exec\" オプションを使って find(1):", "And use the \"-exec\" option find(1):"},
    };
    ExpectEnglish(rows);
}

// The sentence's own verb in the plain form, its object and its subject unsaid, states what is done:
// the passive of what is done to ("it is imported"), no invented "I". A subject or an object said
// keeps the active.
TEST_F(EnglishData, APlainStatementWithoutItsObjectIsPassive)
{
    const std::pair<const char*, const char*> rows[] = {
        {"キーリングをインストールすることで取り込む。", "It is taken by installing a key ring."},
        {"毎日更新する。", "It is daily updated."},
        {"ファイルを更新する。", "Renew a file."},
        {"私は毎日更新する。", "I daily update."},
    };
    ExpectEnglish(rows);
}

// The topic of a clause joined by て or the continuative runs on to the predicate it joins when that
// one has no subject of its own: a pronoun for it, not an invented "I". A case (場合は) is no subject.
TEST_F(EnglishData, ATopicOfAJoinedClauseIsTheSubjectOfThePredicateItJoins)
{
    const std::pair<const char*, const char*> rows[] = {
        {"このツールは彼により開発され、ファイルを削除しました。", "This tool was developed by him, it deleted a file."},
        {"これは彼により設計され、WWW に先行していました。", "This was designed by him, it preceded to WWW."},
        {"ファイルを保存した場合は一旦ログアウトして再びログインしなければなりません。",
         "If you save a file, you once logout and you again must login."},
    };
    ExpectEnglish(rows);
}

// A noun that is the whole sentence before its closing mark is an answer or a heading: it takes no
// article.
TEST_F(EnglishData, ANounAloneBeforeItsClosingMarkTakesNoArticle)
{
    const std::pair<const char*, const char*> rows[] = {
        {"はい。", "Yes."},
        {"はい！", "Yes!"},
        {"いいえ。", "No."},
    };
    ExpectEnglish(rows);
}

// A sentence closing with か asks: the auxiliary, "do" or "be" goes before the subject and the
// sentence ends in "?", also after a full stop or the half-width "?" of text typed in ASCII, and
// in quoted text.
TEST_F(EnglishData, ASentenceClosingWithKaIsAQuestion)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルがありますか。", "Is there a file?"},
        {"ファイルを削除しますか。", "Do you delete a file?"},
        {"ファイルを削除しますか?", "Do you delete a file?"},
        {"ファイルは安全ですか?", "Is the file safe?"},
        {"「ファイルがありますか?」を見てください。", "See \"is there a file?\"."},
        {"ファイルを削除しましたか。", "Did you delete a file?"},
        {"これは本ですか。", "Is this a book?"},
        {"ファイルは安全ですか。", "Is the file safe?"},
        // A question word comes first, with the noun it determines or the particle it takes.
        {"何を使いますか。", "What do you use?"},
        {"どのパッケージを使いますか。", "Which package do you use?"},
        {"pool ディレクトリには何がありますか?", "What does the pool directory have?"},
        // Read as nouns, どこ and 誰 take no article, as 何 does.
        {"ファイルはどこにありますか?", "Where is the file?"},
        {"誰がファイルを削除しましたか?", "Did who delete a file?"},
    };
    ExpectEnglish(rows);
}

// A する noun with ください as its ending, in kana or in kanji, asks the reader, as the て form with
// ください does; 下さい is not the verb "give" after the noun.
TEST_F(EnglishData, ASuruNounWithKudasaiIsARequest)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルを確認ください。", "Confirm a file."},
        {"ファイルを確認下さい。", "Confirm a file."},
        {"ファイルを確認してください。", "Confirm a file."},
    };
    ExpectEnglish(rows);
}

// The sound-changed stem of a verb (読ん, 選ん) takes で as its te form, never the case particle: with
// ください it asks the reader, as 見てください does.
TEST_F(EnglishData, ASoundChangedStemWithDeKudasaiIsARequest)
{
    const std::pair<const char*, const char*> rows[] = {
        {"読んでください。", "Read."},
        {"選んでください。", "Choose."},
    };
    ExpectEnglish(rows);
}

// A clause before 場合 or とき (際) that a predicate takes as a topic, or that stands apart before it,
// is its condition: "if" or "when" opens it before that predicate's clause, whose subject is chosen
// as for an omitted one. Without a clause (この場合) the noun stays a noun.
TEST_F(EnglishData, AClauseBeforeBaaiOrTokiIsACondition)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルを削除する場合は、管理者に確認するべきです。", "If you delete a file, you should confirm to the administrator."},
        {"ファイルを削除するときは、再起動します。", "When you delete a file, you restart."},
        // Apart from the predicate at the sentence's top, with or without its comma.
        {"ファイルを削除する際、確認してください。", "When you delete a file, confirm."},
        // A が subject right before the clause's adjective or verb stays in that clause past the
        // comma.
        {"ファイルがない場合、作成してください。", "If there is no file, draw up."},
        {"ファイルが存在しない場合、作成してください。", "If a file does not exist, draw up."},
        // The noun with は closes the clause as the comma does.
        {"ファイルがない場合は再起動します。", "If there is no file, you restart."},
        {"このパッケージがインストールされていない場合はインストールしてください。",
         "If this package is not installed, install."},
        // もし says the "if" the noun says, once, wherever the analysis hung it.
        {"もしファイルが存在するときは、再起動します。", "If a file exists, you restart."},
        {"もしファイルがない場合は再起動します。", "If there is no file, you restart."},
        {"もし、ファイルがない場合は、作成してください。", "If there is no file, draw up."},
        // Before a noun with the copula the clause is the condition too, and the topic the subject.
        {"dracut で initramfs が作られた場合には \"/init\" プログラムはバイナリーです。",
         "If initramfs was made in dracut, the \"/init\" program is a binary."},
        // In a clause below the main one too.
        {"エラーが出た場合はログを確認して、設定を変更します。", "If an error leaves, you confirm a log and you change a setting."},
        {"この場合は、再起動します。", "In this case, you restart."},
        // A noun that begins like one of them (時間 "time") is no condition.
        {"ファイルを削除する時間は短いです。", "The time to delete a file is short."},
    };
    ExpectEnglish(rows);
}

// 場合 after a noun as the topic (エラーの場合は) says in which case the sentence holds, as with a
// comma: "in the case of the error, restart", never the verb's object ("restart the case of the
// error") nor its subject. The clause before 際 or とき with の says when the noun after it holds:
// "a delay when you accept", not "of on the occasion of to accept".
TEST_F(EnglishData, TheCaseOfANounAndTheTimeOfAClauseAreCircumstances)
{
    const std::pair<const char*, const char*> rows[] = {
        {"エラーの場合は再起動してください。", "In the case of the error, restart."},
        {"Emacs の場合は以下のようにします。", "In the case of Emacs, you do in the following way."},
        {"インストールする際の注意", "Caution when you install"},
        {"新規パッケージをアーカイブに受け入れる際の遅延", "Delay when you accept a new package to the archive"},
    };
    ExpectEnglish(rows);
}

// 場合 closed by a comma belongs to the predicate, not to the noun after it, even a topic: the
// clause before it is the condition, and 場合 after a noun alone is "in the case of". A clause
// closed by a comma in a form that cannot modify a noun (行われ、, 修正するには、) joins the
// predicate after it, not the noun after it.
TEST_F(EnglishData, AClauseClosedByACommaDependsOnAPredicateNotOnTheNounAfterIt)
{
    const std::pair<const char*, const char*> rows[] = {
        {"パッケージがシステムに依存している場合、dpkg はインストールを拒否します。",
         "If a package depends on the system, dpkg refuses installation."},
        {"postfix の場合、次のステップが必要です。", "In the case of postfix, the following step is needed."},
        {"mutt の場合、変数を設定します。", "In the case of mutt, set a variable."},
        {"ミラー作業はスクリプトにより行われ、操作は不要です。",
         "The mirror work is done by a script and the operation is unnecessary."},
        {"これを修正するには、\"depmod -a\" を実行します。", "To amend this, execute \"depmod -a\"."},
        // Nor does 場合 go into a clause that のは names: the condition is the sentence's.
        {"プログラムがクラッシュするのに出会った場合に、バックトレース情報をバグレポートに切り貼りして報告するのは良い考えです。",
         "If you meet for a program crashing, patching back trace information to the bug report and reporting is a good "
         "idea."},
    };
    ExpectEnglish(rows);
}

// A word whose English brings its own "the" (最良 "the best", a superlative) takes no second article.
TEST_F(EnglishData, AWordThatBringsItsOwnTheTakesNoOtherArticle)
{
    const std::pair<const char*, const char*> rows[] = {
        {"これは最良の方法です。", "This is the best method."},
        {"ekiga は最も人気のあるクライアントの一つです。", "ekiga is one of the most popular clients."},
    };
    ExpectEnglish(rows);
}

// A verb whose English ends in a preposition takes its に phrase after that preposition ("rely on a
// friend"), not after a second one of the particle's ("rely on to a friend").
TEST_F(EnglishData, AVerbsOwnPrepositionTakesItsNiPhrase)
{
    const std::pair<const char*, const char*> rows[] = {
        {"友達に頼る。", "I rely on the friend."},
        {"サポートはブートローダーによります。", "The support is due to the boot loader."},
        {"問題に取り組みます。", "You grapple with the problem."},
    };
    ExpectEnglish(rows);
}

// A word that ties its sentence to the one before (しかし, 例えば, それから, 言い換えれば, 一方, その場合は)
// opens the English sentence, those that take one set off by a comma whether or not the source has one; inside
// the sentence 例えば stays where it is.
TEST_F(EnglishData, ASentenceConnectiveOpensTheSentence)
{
    const std::pair<const char*, const char*> rows[] = {
        {"しかしファイルは削除されます。", "However, the file is deleted."},
        {"しかし、ファイルは削除されます。", "However, the file is deleted."},
        {"例えばファイルを削除します。", "For example, delete a file."},
        {"それからファイルを削除します。", "Then delete a file."},
        {"したがってファイルを削除します。", "Therefore, delete a file."},
        {"そのため、ファイルを削除します。", "Therefore, delete a file."},
        {"言い換えれば、ファイルは削除されません。", "In other words, the file is not deleted."},
        // 別の言い方をすると says what 言い換えると says, not "when you do a separate way of saying".
        {"別の言い方をすると、ファイルは削除されません。", "In other words, the file is not deleted."},
        {"別の言い方をすればファイルは削除されません。", "In other words, the file is not deleted."},
        {"一方、汎用のプロキシは比較的堅牢です。", "On the other hand, the generic proxy is relatively solid."},
        {"その場合は最初から Debian をインストールしてください。", "In that case, install Debian from the first."},
        {"その場合、再起動してください。", "In that case, restart."},
        {"この場合は再起動してください。", "In this case, restart."},
    };
    ExpectEnglish(rows);
    // 一方 after a clause joins it to the next.
    const std::string joined = Translate("ファイルは大きい一方、遅いです。");
    EXPECT_EQ(joined.find("other hand"), std::string::npos) << joined;
    // 従って after its object is 従う's te-form, not "therefore".
    const std::string follow = Translate("指示に従ってください。");
    EXPECT_EQ(follow.find("herefore"), std::string::npos) << follow;
    const std::string inside = Translate("ユーザは例えばファイルを削除します。");
    EXPECT_EQ(inside.rfind("For example", 0), std::string::npos) << inside;
}

// と after a plain verb that is not past is a condition, "when", unless the verb after it says or
// thinks what the clause holds (来ると言った), or the clause is about to happen (削除しようと).
TEST_F(EnglishData, ToAfterAPlainVerbIsWhenUnlessAVerbOfSayingQuotesIt)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ボタンを押すと、ウィンドウが開きます。", "When you press a button, a window opens."},
        {"これを押すと終了します。", "You end when you press this."},
    };
    ExpectEnglish(rows);
    for (const char* quoted : {"彼は来ると言った。", "雨が降ると思います。", "カーネルを削除しようとしている。"}) {
        const std::string english = Translate(quoted);
        EXPECT_EQ(english.find("when"), std::string::npos) << quoted << " " << english;
    }
}

// と after the plain form of an adjective in い is a condition too, and the が phrase right before the
// adjective is its subject, not the subject of the predicate after it, as it is before an adjective with
// ば or たら, or before ない in any form. A な-adjective's stem before と says what a thing becomes
// (必要となる), and a verb of thinking still quotes the clause.
TEST_F(EnglishData, ToAfterAnAdjectiveInIIsWhenWithItsOwnSubject)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルがなければ、再起動してください。", "If there is no file, restart."},
        {"ファイルがなかったら、再起動してください。", "If there is no file, restart."},
        {"問題がないことを確認します。", "Confirm that there is no problem."},
        {"ファイルがないと、エラーになります。", "When there is no file, it becomes an error."},
        {"ファイルが古いと、エラーになります。", "When a file is old, it becomes an error."},
        {"ファイルがないとプログラムが終了します。", "A program ends when there is no file."},
        {"管理作業が必要となる。", "A management task becomes needed."},
        {"このファイルが良いと思います。", "You think this file is good."},
    };
    ExpectEnglish(rows);
}

// もし before a clause of condition (ば, なら, たら, と) says the "if" of the clause's connector: it is
// said once, also where the analysis hangs もし on the predicate after the condition.
TEST_F(EnglishData, MoshiIsTheIfOfItsConditionSaidOnce)
{
    const std::pair<const char*, const char*> rows[] = {
        {"もしファイルがあれば、それを削除します。", "If there is a file, delete that."},
        {"もし非英語環境を使っているならば、プログラムを実行します。", "If you use a non-English environment, execute a program."},
        {"もしファイルを削除したら、再起動してください。", "If you delete a file, restart."},
        {"もしファイルを削除すると、エラーになります。", "If you delete a file, it becomes an error."},
        {"もしファイルが古いと、エラーになります。", "If a file is old, it becomes an error."},
    };
    ExpectEnglish(rows);
}

// A て-form closed by a comma is a step or a case of the sentence's predicate, not of a clause that
// modifies a noun after it: the step stays a clause of its own before the main one.
TEST_F(EnglishData, ATeFormWithACommaBelongsToTheSentencesPredicate)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルを保存して、インストールされたパッケージを追跡するのに用います。",
         "Save a file and use for chasing an installed package."},
    };
    ExpectEnglish(rows);
    const std::string evenIf = Translate("ディレクトリーの中が消去されても、ディレクトリー中からガイドとなる情報を復元できます。");
    EXPECT_EQ(evenIf.rfind("Even if the directory", 0), 0u) << evenIf;
}

// ましょう after a verb's stem proposes to do it together: "let's", with no subject of its own; after
// てみる it proposes a try, never the speaker's "I will try", also where a colon closes the sentence.
TEST_F(EnglishData, MashouIsLets)
{
    const std::pair<const char*, const char*> rows[] = {
        {"通知を待ちましょう。", "Let's wait a notification."},
        {"ファイルを開いてみましょう。", "Let's try to open a file."},
        {"ファイルを開いてみましょう:", "Let's try to open a file:"},
    };
    ExpectEnglish(rows);
}

// A plain verb before には states a purpose: a to-infinitive, as a manual's heading and before the
// step that serves it; には after a noun stays a place, and a verb with a subject of its own keeps it.
TEST_F(EnglishData, AVerbBeforeNiwaIsAPurpose)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルを削除するには", "To delete a file"},
        {"ファイルを削除するには: rm file", "To delete a file: rm file"},
    };
    ExpectEnglish(rows);
    const std::string place = Translate("ここには何もない。");
    EXPECT_EQ(place.find("To "), std::string::npos) << place;
    const std::string own = Translate("彼が行くには遠い。");
    EXPECT_NE(own.find("he goes"), std::string::npos) << own;
}

// A clause that modifies a noun and leaves its subject out has the noun for its subject: "that"
// opens it, the verb agrees with the noun and a passive says what was done to the noun, where the
// speaker's "I" or "it" stood. A clause with its own subject, or one before a noun of circumstance
// (場合), leaves the noun its object or its setting.
TEST_F(EnglishData, ANounIsTheSubjectOfAClauseThatLeavesItsSubjectOut)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルを削除したユーザ", "The user that deleted a file"},
        {"インストールされたパッケージ", "The package that was installed"},
        {"彼に書かれた本", "The book that was written by him"},
        {"インストールされたパッケージを削除します。", "Delete an installed package."},
        {"彼が書いた本", "The book he wrote"},
        {"GPL により指定される条件", "The condition that is designated by GPL"},
    };
    ExpectEnglish(rows);
    const std::string condition = Translate("カーネルをコンパイルした場合、ステップをスキップできます。");
    EXPECT_EQ(condition.find("that compiled"), std::string::npos) << condition;
}

// An adverb of frequency, time or degree stands where English puts it in every kind of clause:
// after the first auxiliary or modal ("is usually specified", "can usually print", "was already
// unpacked"), before "not" ("is usually not used"), and before a lone verb ("usually use"). The
// computing dictionary reads 通常 as the adverb "usually", as a manual means it.
TEST_F(EnglishData, AMidPositionAdverbFollowsTheFirstAuxiliary)
{
    ASSERT_EQ(UseFieldDictionary("comp"), 0);
    const std::pair<const char*, const char*> rows[] = {
        {"通常GPLで指定される条件です。", "The condition that is usually specified in GPL."},
        {"しばしば使われるコマンドです。", "Commands that are often used."},
        {"既に展開されたパッケージを設定します。", "Configure the package that was already unpacked."},
        {"通常は印刷できます。", "You can usually print."},
        {"このファイルは通常使われます。", "This file is usually used."},
        {"この設定は通常使われません。", "This configuration is usually not used."},
        {"これは通常ここからではありません。", "This is usually not from here."},
        {"ユーザは通常このコマンドを使います。", "Users usually use this command."},
        // Before the subject in the source, it still follows the auxiliary.
        {"既にパッケージがインストールされています。", "A package is already installed."},
        {"通常システムは再起動できます。", "Systems can usually be restarted."},
    };
    ExpectEnglish(rows);
}

// よく says how often with a verb of habit or occurrence, passive or not, and how well with a verb of
// knowing or making; "well" follows the verb and its object, and only a participle after "be".
TEST_F(EnglishData, YokuIsFrequentlyWithAVerbOfHabit)
{
    const std::pair<const char*, const char*> rows[] = {
        {"よく聞かれる疑問です。", "Questions that are frequently heard."},
        {"このコマンドはよく使われます。", "This command is frequently used."},
        {"エラーがよく起こります。", "Errors frequently occur."},
        {"よく書かれたマニュアルです。", "The manual that was well written."},
        {"この問題はよく知られています。", "This problem is well known."},
        // "well" of manner follows the verb and its object.
        {"よくわかります。", "You understand well."},
        {"ファイルをよく確認してください。", "Confirm files well."},
        // 多く bare before a passive of use says how widely; 多くの still counts its noun.
        {"このコマンドは多く使われています。", "This command is widely used."},
        {"多くのコマンドが使われる。", "Many commands are used."},
    };
    ExpectEnglish(rows);
}

// A clause before ための says what the noun after it is for, a to-infinitive after that noun (after
// the whole compound the analysis hung it on), never ため's own noun "the good". A clause before
// ために is the purpose of the predicate, "to", never a word "for" of its own; before ため a state is
// the cause, "because"; a negation before ための is still the purpose, "not to". のための after a
// noun is "for".
TEST_F(EnglishData, TameAfterAClauseIsItsPurposeOrItsCause)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルを作るための道具です。", "The tool to make a file."},
        {"これは学習するための方法です。", "This is the method to study."},
        {"Make はプログラムを管理するためのユーティリティーです。", "Make is the utility to manage a program."},
        {"パッケージをインストールするための一般ルールがあります。", "There is the general rule to install a package."},
        {"ファイルシステムを作るための mkfs.ext4(8)", "mkfs.ext4(8) to make a file system"},
        {"ファイルを削除するために rm を使います。", "To delete a file, use rm."},
        {"ファイルを編集するためにこのコマンドを使います。", "To edit a file, use this command."},
        {"エラーがあるため、インストールは失敗します。", "Because there is an error, the installation fails."},
        {"バックアップのためのディスクです。", "The disk for backups."},
        {"ファイルを失わないための方法です。", "The method not to lose a file."},
    };
    ExpectEnglish(rows);
}

// A verb's continuative form before a comma joins its clause to the next predicate with "and", which
// shares the first clause's subject; ことがある after a clause says what can happen, "can", with the
// topic as the subject of that clause, and ことはない that it does not happen; a noun with the
// copula and が before a predicate is a clause "topic is noun", joined by "but"; an action before
// ため is the purpose of the predicate, a to-infinitive before it; an adverb follows "be"; 前に is
// "before"; a clause that ends in a conjunctive particle joins the predicate, not the noun after it;
// だけでなく adds the next clause, "but also"; まで after a clause is "until", 際に and 時には "when";
// のに after one says what a thing is for, "for" with a gerund; 使って what it is done with, "using".
TEST_F(EnglishData, ClausesAreJoinedByWhatTheirFormSays)
{
    const std::pair<const char*, const char*> rows[] = {
        {"彼は本を読み、寝ました。", "He read a book and slept."},
        {"ファイルを開き、編集します。", "Open a file and edit."},
        {"エラーが起こることがあります。", "An error can occur."},
        {"このプロセスはエラーを起こすことがあります。", "This process can cause an error."},
        {"彼はそれを使うことはありません。", "He does not use that."},
        {"これは本ですが、重要です。", "This is a book, but this is important."},
        {"ファイルを削除するためには、このコマンドを使います。", "To delete a file, use this command."},
        {"ファイルを削除するためには rm を使います。", "To delete a file, use rm."},
        {"この特徴はとても重要です。", "This feature is very important."},
        {"これは常に重要です。", "This is always important."},
        {"ファイルを削除する前に、バックアップを取ります。", "Before you delete a file, you take a backup."},
        {"インストールする前にバックアップを取ります。", "You take a backup before you install."},
        {"Debian はパッケージを提供して、ユーザはそれを使います。", "Debian provides a package and the user uses that."},
        {"ファイルを開いて、編集して、削除します。", "Open a file and edit and delete."},
        {"ファイルを削除するだけでなく、ディレクトリも削除します。", "You delete a file but also delete the directory."},
        {"終了するまで待ってください。", "Wait until you end."},
        {"インストールが完了するまで待ちます。", "You wait until installation completes."},
        {"ファイルを調べるのに便利です。", "It is convenient for examining a file."},
        {"ファイルを送るのに使われます。", "It is used for sending a file."},
        {"ファイルを削除する際に確認してください。", "Confirm when you delete a file."},
        // ように before a verb of setting or asking is what it sets or asks, a to-infinitive; with a
        // subject of its own the clause stays "so that".
        {"ファイルを保存するように要求します。", "You request to save a file."},
        {"ユーザがファイルを保存するように要求します。", "You request so that a user saves a file."},
        // A clause of 使って says what the predicate is done with: "using", after it.
        {"ツールを使ってファイルを確認します。", "Confirm a file using a tool."},
        {"ファイルを削除する時には確認してください。", "Confirm when you delete a file."},
        // ものを after a clause is the noun and its object particle, not "although".
        {"使うものを選んでください。", "Choose what you use."},
    };
    ExpectEnglish(rows);
    // て with も concedes: "even if", not "and".
    const std::string concession = Translate("ファイルを開いても、ウィンドウは表示されません。");
    EXPECT_EQ(concession.rfind("Even if you open a file, ", 0), 0u) << concession;
}

// A clause closed by か or かどうか before a verb is an embedded question that the verb takes as its
// object: "whether" opens it, or its own question word does. Before a comma か lists alternatives.
TEST_F(EnglishData, AnEmbeddedQuestionIsTheObjectOfItsVerb)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルが存在するか確認してください。", "Confirm whether a file exists."},
        {"ファイルを保存するかどうか選択します。", "You select whether you save a file."},
        {"ファイルを削除するか確認します。", "You confirm whether you delete a file."},
        {"どのファイルを使うか決めてください。", "Decide which file you use."},
        {"何を選ぶか決めてください。", "Decide what you choose."},
    };
    ExpectEnglish(rows);
    const std::string alternatives = Translate("内容を読むか、ツリーを閲覧します。");
    EXPECT_EQ(alternatives.find("whether"), std::string::npos) << alternatives;
}

// The の that makes a clause a noun makes it the subject before が as before は ("using this is
// simple"); the が after it is no conjunction "but".
TEST_F(EnglishData, ANominalisedClauseTakesGaAsASubject)
{
    const std::pair<const char*, const char*> rows[] = {
        {"これを使うのが簡単です。", "Using this is simple."},
        {"ファイルを削除するのは危険です。", "Deleting a file is dangerous."},
    };
    ExpectEnglish(rows);
}

// A verb's continuative before が is the noun made from it, the subject of what follows; the
// conjunction "but" follows the end of a clause, polite or plain.
TEST_F(EnglishData, AContinuativeBeforeGaIsANounAndNoClause)
{
    const std::pair<const char*, const char*> rows[] = {
        {"置き換えが可能です。", "A replacement is possible."},
        {"申し込みが必要です。", "An application is needed."},
        {"だれがシステムを利用しているかをチェックします。", "You check who uses a system."},
        {"ファイルを読みますが、変更しません。", "You read a file, but do not change."},
    };
    ExpectEnglish(rows);
}

// だけ before a case particle restricts the phrase as it does alone: the case particle names the role
// and "only" stays.
TEST_F(EnglishData, DakeBeforeACaseParticleIsStillOnly)
{
    const std::pair<const char*, const char*> rows[] = {
        {"root だけがこのファイルを変更できます。", "Only root can change this file."},
        {"ファイルだけを変更します。", "Change only a file."},
        {"ファイルだけ変更します。", "You change only a file."},
    };
    ExpectEnglish(rows);
}

// X しか with a negated predicate is "only X" and the predicate positive: the "only" says what the
// negation did. After a する noun しか is still the particle, not the noun's verb with か; で before it
// is the copula's; the "no" of ない "there is no" goes as the negation does. A negation without
// しか stays.
TEST_F(EnglishData, ShikaWithANegationIsOnly)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルしか残りません。", "Only a file remains."},
        {"パッケージしかありません。", "There is only a package."},
        {"これはファイルでしかありません。", "This is only a file."},
        {"このディレクトリにはファイルしかない。", "There is only a file to this directory."},
        {"ファイルが残っていません。", "A file does not remain."},
    };
    ExpectEnglish(rows);
}

// Someone before しか on a verb of ability is the one who alone can, and the verb keeps an object
// ("it" when the text leaves it out): not "only root can be changed"; nor does the しか phrase hang
// on the この of the object. A thing before しか is what can be done to; a format in capitals or with
// digits is a thing too.
TEST_F(EnglishData, ShikaBeforeAVerbOfAbilityNamesWhoAloneCan)
{
    const std::pair<const char*, const char*> rows[] = {
        {"rootしか変更できません。", "Only root can change it."},
        {"スーパーユーザーしかアクセスできません。", "Only a super user can access it."},
        {"このファイルはrootしか変更できません。", "Only root can change this file."},
        {"管理者しかこのファイルを削除できません。", "Only an administrator can delete this file."},
        {"このファイルしか変更できません。", "Only this file can be changed."},
        {"UTF-8しか扱えません。", "Only UTF-8 can be handled."},
    };
    ExpectEnglish(rows);
}

// で before the negation ない after a noun is the copula's, with or without the は that sets off what
// is denied: the noun is what the clause says its subject is not, "is not", never "in" with "there is
// no". Before と of a condition the clause is "unless" with the copula said positive; a clause with no
// topic of its own is said of "it", and a negated noun alone is no heading that drops the "not".
TEST_F(EnglishData, DeNaiAfterANounIsTheCopulasNegation)
{
    const std::pair<const char*, const char*> rows[] = {
        {"これはファイルでない。", "This is not a file."},
        {"これはファイルではない。", "This is not a file."},
        {"これはファイルではないが、高いです。", "This is not a file, but this is high."},
        {"rootではないと変更できません。", "Unless it is root, you cannot change."},
        {"rootでない。", "It is not root."},
        {"問題ではない。", "It is not a problem."},
        {"本です。", "A book."},
        {"これはペンでないが、高いです。", "This is not a pen, but this is high."},
        {"rootでないと変更できません。", "Unless it is root, you cannot change."},
        {"root でなければ、変更できません。", "If it is not root, you cannot change."},
        {"本なので、読みます。", "Because it is a book, you read."},
    };
    ExpectEnglish(rows);
}

// 何らかの before a noun is the determiner "some", and like 何らの "any" it stands for the whole
// compound it opens: no article beside it.
TEST_F(EnglishData, NanrakanoIsSomeBeforeItsNoun)
{
    const std::pair<const char*, const char*> rows[] = {
        {"何らかの手法を使います。", "Use some technique."},
        {"何らかの問題があります。", "There is some problem."},
        {"何らかのシステム管理作業をします。", "Do some system management task."},
        {"何らのシステム管理作業をしません。", "Do not do any system management task."},
    };
    ExpectEnglish(rows);
}

// A thing compared with より makes the adjective said of the topic its comparative, a な-adjective
// with です too (read as a noun with the copula it was "is simple than", "is safety than"), and an
// adjective said of a noun (read on the verb past it, "use few files than this").
TEST_F(EnglishData, AnAdjectiveAfterYoriIsComparative)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ext4 は ext3 より速い。", "ext4 is faster than ext3."},
        {"このファイルはあのファイルより大きい。", "This file is bigger than that file."},
        {"この方法はあの方法より簡単です。", "This method is simpler than that method."},
        {"この方法は root より安全です。", "This method is safer than root."},
        {"このファイルはあのファイルより重要です。", "This file is more important than that file."},
        // Said of a noun, the adjective follows it with what it is compared with; 多い and 少ない
        // count, "more" and "fewer" before it (これより read as one word was "from now on").
        {"これより大きいファイルは使えません。", "The file bigger than this is not usable."},
        {"APM より新しいファイルです。", "A file newer than APM."},
        {"これより多いファイルがあります。", "There are more files than this."},
        {"これより少ないファイルを使います。", "Use fewer files than this."},
        // The adverb より "more" before an adjective on a noun makes it comparative (it went to the verb,
        // "you more can compel a strict rule").
        {"より大きいファイルを使います。", "Use a bigger file."},
        {"より厳格なパスワード規則を強制できます。", "You can compel a stricter password rule."},
    };
    ExpectEnglish(rows);
}

// What a thing replaces follows "instead of", whichever particle names it (read as a noun after its
// modifier, 代わりに swapped the two things), and 代わりに alone is "instead" (not "an instead of");
// what is left out follows "except"; ない限り is "unless"; の際に is "during".
TEST_F(EnglishData, WhatIsReplacedFollowsInsteadOf)
{
    const std::pair<const char*, const char*> rows[] = {
        {"vi の代わりに emacs を使います。", "Use emacs instead of vi."},
        {"ファイルに代わってディレクトリを使う。", "Use a directory instead of a file."},
        {"これに代えて snprintf(3) を使います。", "Use snprintf(3) instead of this."},
        // 代わりに with no noun before it is "instead", この代わりに opening the sentence.
        {"異なるバージョンを代わりに使います。", "Use a different version instead."},
        {"この代わりに次のようにも出来ます。", "Instead, you can do in the following way."},
        // を除いて leaves its noun out, "except"; before ください it is the verb "remove".
        {"root を除いて、すべてのユーザーがこのファイルを読めます。", "All users can read this file except root."},
        {"ファイルを除いてください。", "Remove a file."},
        // ない限り is "unless", with the verb before it said positive.
        {"再起動しない限り、変更は反映されません。", "Unless you restart, the change is not reflected."},
        // の際に after a noun says when, "during" (it was "on the occasion of").
        {"ユーザーアカウントはインストールの際に作られます。", "The user account is made during installation."},
        {"パッケージのインストールの際にはファイルが作られます。", "A file is made during the installation of the package."},
    };
    ExpectEnglish(rows);
}

// 時に right after a noun says when the clause holds, "during" (it was "to the installation time"),
// with the noun's own modifiers and never "a" before the event; 再起動 keeps its 再. A manual's
// sentences, read with the computing field.
TEST_F(EnglishData, JiNiAfterANounIsDuring)
{
    ASSERT_EQ(UseFieldDictionary("comp"), 0);
    const std::pair<const char*, const char*> rows[] = {
        {"インストール時に作られます。", "It is made during installation."},
        {"パッケージのアップグレード時に上書きしません。", "You do not overwrite during the package upgrade."},
        {"システム起動時にログイン画面が表示されます。", "A login screen is displayed during system startup."},
        {"再起動時に実行します。", "You execute during restart."},
        {"起動時にスクリプトを実行します。", "Execute a script during startup."},
        {"アーカイブ展開時にファイルを書き出します。", "Begin to write a file during archive unpacking."},
        {"そのパッケージのアップグレード時に上書きしようとはしません。",
         "You do not try to overwrite during the upgrade of the package."},
    };
    ExpectEnglish(rows);
}

// Adverbial words say how the clause holds, where they were read as nouns or adjectives: 一般的に
// "generally" before the verb, 個別に "separately" and 全体で "throughout" its noun after it, 比較的
// "relatively" and かなり "quite" before the adjective, and その上で before a verb "on top of that". A
// manual's sentences, read with the computing field.
TEST_F(EnglishData, AdverbialWordsSayHowTheClauseHolds)
{
    ASSERT_EQ(UseFieldDictionary("comp"), 0);
    const std::pair<const char*, const char*> rows[] = {
        {"一般的には良いでしょう。", "It will generally be good."},
        {"\"-n\" オプションは一般的に許容されています。", "The \"-n\" option is generally permitted."},
        {"更新は個別に利用できます。", "The update can be used separately."},
        {"地球全体で使われます。", "It is used throughout Earth."},
        {"比較的安全です。", "It is relatively safe."},
        {"apt-get とかなり似ています。", "It is quite similar with apt-get."},
        {"その上で動作するパッケージがあります。", "There is a package working on top of that."},
    };
    ExpectEnglish(rows);
}

// An article stands before a countable noun only: a mass noun of computing texts, a reflexive
// pronoun and a gloss led by a preposition take none; "a" or "an" follows the sound of the word
// after it.
TEST_F(EnglishData, ArticlesStandBeforeCountableNounsOnly)
{
    const std::pair<const char*, const char*> rows[] = {
        {"データを保存します。", "Save data."},
        {"セキュリティが重要です。", "Security is important."},
        {"メタデーターを保存します。", "Save metadata."},
        {"自分でコンパイルできます。", "You can compile yourself."},
        {"ユーザを追加します。", "Add a user."},
        // その points back at a thing just named: "the", not "that".
        {"そのファイルを削除します。", "Delete the file."},
    };
    ExpectEnglish(rows);
}

// 全て after a noun counts all of it: English says "all the" before the noun, which is plural.
TEST_F(EnglishData, AllAfterANounGoesBeforeItAndMakesItPlural)
{
    const std::pair<const char*, const char*> rows[] = {
        {"パッケージを全てインストールします。", "Install all the packages."},
        {"ファイルはすべて削除されます。", "All the files are deleted."},
        {"全てのパッケージをインストールします。", "Install all packages."},
    };
    ExpectEnglish(rows);
}

// A noun with の that says what kind of thing its head is stands before the head as a noun adjunct
// ("the kernel image package"); a head that names a part or a property of it, or an action on it,
// keeps it after "of". A heading takes no article.
TEST_F(EnglishData, ANounWithNoBeforeItsHeadIsANounAdjunct)
{
    const std::pair<const char*, const char*> rows[] = {
        {"カーネルイメージのパッケージをインストールします。", "Install the kernel image package."},
        {"ファイルの所有者を変更します。", "Change the owner of the file."},
        {"パッケージのインストールを確認します。", "Confirm the installation of the package."},
        {"ユーザーのホームディレクトリー", "User home-directory"},
        // A noun before "user" says what kind of user it is.
        {"初心者のユーザーによる利用です。", "The use by the novice user."},
        // 用 says what the head is for, with の or in a compound.
        {"サーバー用のパッケージ", "Package for the server"},
        {"デスクトップ用ソフトウェア", "Software for the desktop"},
    };
    ExpectEnglish(rows);
}

// A name with と before 呼ぶ is what a thing is called, with も as well ("also called" says no more):
// under a noun it names the noun ("a file called ..."), never a partner joined by "and" or "with".
TEST_F(EnglishData, ANameBeforeToYobuIsWhatAThingIsCalled)
{
    const std::pair<const char*, const char*> rows[] = {
        {"鍵と呼ばれるファイルを開く。", "Open a file called a key."},
        {"\"DPL\" と呼ばれるファイルを考えてみましょう。", "Let's try to consider a file called \"DPL\"."},
        {"これは鍵と呼ばれる。", "This is called a key."},
        {"これはワイルドカードとも呼ばれる。", "This is called the wild card."},
        {"root アカウントはスーパーユーザーとか特権ユーザーとも呼ばれます。",
         "The root account is called the super user or privilege user."},
    };
    ExpectEnglish(rows);
}

// Text in corner brackets is one phrase: the particle after the closing bracket is its own, and its
// words stay together, in their place and inside their quotation marks; a quote inside a quote takes
// single ones. という after the quote names what the noun after it is called, と before 呼ぶ what a
// thing is called. A bracket without its partner loses nothing, nor does a round bracket after a quote.
TEST_F(EnglishData, QuotedTextIsOnePhraseThatTakesTheParticleAfterIt)
{
    const std::pair<const char*, const char*> rows[] = {
        {"「Pre-Depends」は特別な依存です。", "\"Pre-Depends\" is a special dependence."},
        {"「システムメッセージ」と「カーネルメッセージ」を参照下さい。",
         "See \"system message\" and \"kernel message\"."},
        {"「リムーバブルストレージデバイス」参照下さい。", "See \"removable storage device\"."},
        {"RC バグは「パッケージ」のバグです。", "The RC bug is a bug of \"package\"."},
        {"「『foo』を使う方法」を参照下さい。", "See \"method to use 'foo'\"."},
        {"「foo.tar」というパッケージをインストールします。", "Install a package called \"foo.tar\"."},
        {"FSF は私達のシステムを「Debian GNU/Linux」と呼ぶように求めています。",
         "FSF wants so that you call our system \"Debian GNU/Linux\"."},
        {"「パッケージを削除します。", "Delete \"package."},
        {"パッケージ」を削除します。", "Delete package \"."},
        // Quoted text inside round brackets, and round brackets inside quoted text.
        {"パッケージを削除します (「パッケージ管理」を参照下さい)。",
         "Delete a package (see \"package management\")."},
        {"パッケージ (「foo」) を削除します。", "Delete a package (\"foo\")."},
        {"パッケージ (「foo」と「bar」) を削除します。", "Delete a package (\"foo\" and \"bar\")."},
        {"パッケージ (「『foo』を使う方法」) を削除します。", "Delete a package (\"method to use 'foo'\")."},
        {"パッケージ (「foo) を削除します。", "Delete a package (\"foo)."},
        {"「ファイル (foo.conf) を使う方法」を参照下さい。", "See \"method to use a file (foo.conf)\"."},
        {"「ファイル () を使う方法」を参照下さい。", "See \"method to use a file\"."},
        {"「distributions (ディストリビューション)」の短縮形です。", "A contraction of \"distributions (distribution)\"."},
        // A round bracket after quoted text keeps its content beside the quote.
        {"「シェルプロンプト」 (シェルのメカニズム)", "\"Shell prompt\" (shell mechanism)"},
        {"「パッケージ管理」 (基本手法) を参照下さい。", "See \"package management\" (basics technique)."},
    };
    ExpectEnglish(rows);
}

// Text the source quotes in straight single quotes keeps its marks around it, also after "and": the
// opening mark does not hang on the word before it.
TEST_F(EnglishData, SingleQuotesStayAroundTheQuotedText)
{
    const std::pair<const char*, const char*> rows[] = {
        {"\"a\" や '…' を使います。", "Use \"a\" and '…'."},
        {"'…' や \"a\" を使います。", "Use '…' and \"a\"."},
        {"'a' や 'b' を使います。", "Use 'a' and 'b'."},
    };
    ExpectEnglish(rows);
}

// A quoted heading that ends in the bare noun of a する verb after its object tells what to do, as a
// heading line does: the sentence around it names that act ("mounting a file"). A quoted noun
// phrase (ファイルの削除) stays a noun.
TEST_F(EnglishData, AQuotedHeadingThatTellsWhatToDoNamesTheAct)
{
    const std::pair<const char*, const char*> rows[] = {
        {"「ディスクイメージファイルをマウント」を参照下さい。", "See \"mounting a disk image file\"."},
        {"「UUID を使ってパーティションをアクセス」を参照下さい。", "See \"accessing a partition using UUID\"."},
        {"『ファイルを削除』を参照下さい。", "See \"deleting a file\"."},
        {"「ファイルの削除」を参照下さい。", "See \"file deletion\"."},
    };
    ExpectEnglish(rows);
}

// それでも before a clause is "still", inside the clause it opens; a time of not doing set off as
// the topic (見つからないときは) is a condition, "if", while ときに and a time of doing stay "when".
TEST_F(EnglishData, StillAndATimeOfNotDoingAsACondition)
{
    const std::pair<const char*, const char*> rows[] = {
        {"それでもわからないときは 「意見」 を見てください。", "If you still do not understand, see \"opinion\"."},
        {"ファイルが見つからないときは再起動してください。", "If a file is not found, restart."},
        {"ファイルが見つからないときに再起動してください。", "When a file is not found, restart."},
        {"ファイルが見つかったときは再起動してください。", "When a file was found, restart."},
    };
    ExpectEnglish(rows);
}

// A quoted question is a sentence of its own inside the quotation marks: a word its analysis leaves
// without a place stays inside them, never among the words of the sentence around it. Its もの
// が ある is "there are things", not "to be the case that".
TEST_F(EnglishData, AQuotedQuestionKeepsAllItsWordsInsideTheQuotes)
{
    const std::pair<const char*, const char*> rows[] = {
        {"「Debian システム上の、あるいは Debian システム用の文書は他にどんなものがありますか?」 を見てください。",
         "See \"is there or in addition what kind of the document for the Debian system thing on the Debian "
         "system?\"."},
        {"一部のパッケージには .diff.gz がないものがあります。", "Some packages have a thing with no .diff.gz."},
    };
    ExpectEnglish(rows);
}

// からの and への describe the noun after them, in a quoted title and at the top of a line as anywhere
// ("defense from a package problem", never "from a package problem to defense"); から without の
// still opens a period with まで.
TEST_F(EnglishData, KaraNoAndHeNoDescribeTheNounAfterThem)
{
    const std::pair<const char*, const char*> rows[] = {
        {"「安定版システムへのパッケージ移植」を参照下さい。", "See \"package porting to the stability edition system\"."},
        {"ハードディスクへのアクセスを制限します。", "Limit the access to the hard-disk."},
        {"サーバーからの応答です。", "The reply from the server."},
        {"「パッケージ問題からの防御」を参照下さい。", "See \"defense from the package problem\"."},
        {"壊れたシステムからの復元", "Restoration from a broken system"},
        {"シングルユーザーモードからのシステムのシャットダウンがコマンドラインから出来ます。",
         "You can do the shutdown of the system from the single user mode from the command line."},
        {"1月から3月まで働きます。", "You work from January to March."},
    };
    ExpectEnglish(rows);
}

// A quoted word that describes the noun after the quote is that word alone, as without the quotation
// marks ("unrelated", not "it is unrelated"); the article before the quote agrees with the quoted word,
// and a literal in quotation marks names the one thing ("the "unstable" package").
TEST_F(EnglishData, AQuotedModifierIsItsWordAndTheArticleAgreesWithIt)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ユーザは「無関係の」パッケージを展開します。", "The user develops an \"unrelated\" package."},
        {"ユーザは「unstable」パッケージを使います。", "The user uses the \"unstable\" package."},
        {"「Linux」システムを使います。", "Use a \"Linux\" system."},
    };
    ExpectEnglish(rows);
}

// Text in brackets is a line of its own: a label and a colon that open it keep their place in front,
// as at the start of a sentence.
TEST_F(EnglishData, ALabelOpensTheTextInBrackets)
{
    const std::pair<const char*, const char*> rows[] = {
        {"「4段目: 通常の Debian システム」", "\"The fourth stage: normal Debian system\""},
        {"ファイルが必要です (注意: 一部のパッケージにはファイルがありません)。",
         "A file is needed; (caution: some packages do not have a file)."},
    };
    ExpectEnglish(rows);
}

// Quoted text deep in a long sentence, where the generator tries a phrase more than once, comes out
// once and whole, inside its quotation marks.
TEST_F(EnglishData, QuotedTextInALongSentenceComesOutOnceAndWhole)
{
    const std::pair<const char*, const char*> rows[] = {
        {"aptitude(8) の正規表現 \"~Gworks-with::image\" (「aptitude を使った探索方法」参照下さい) を使ってさらなる画"
         "像ツールを探しましょう。",
         "\"the search method that used aptitude\""},
        {"したがって、Debian パッケージを「無関係の」ホストで展開した結果は予測不可能で、そのシステムのパッケージ管理"
         "プログラムに対して (有用とはほど遠い) 影響があるでしょう。",
         "an \"unrelated\" host"},
    };
    for (const auto& [sentence, quote] : rows) {
        const std::string english = Translate(sentence);
        const std::size_t at = english.find(quote);
        EXPECT_NE(at, std::string::npos) << english;
        EXPECT_EQ(english.find(quote, at + 1), std::string::npos) << english;
    }
}

// Set phrases read as one: ごとに after a noun is "every" with the noun bare (not "one by one"), and
// "for" after a noun 各 counts (not "every each"), ごとの "for each" (not "go"), を通じて
// "through" (not an adverb apart from its noun), いずれにせよ "in any case" (not "where granted that"),
// さん after a name is left out and さんによる is "by" (not "you do Ian"), どれだけ "how much", どちらも
// "both" before the verb (not on the next noun), お分かりのように "as you can see".
TEST_F(EnglishData, SetPhrasesAreReadAsOne)
{
    const std::pair<const char*, const char*> rows[] = {
        {"1時間ごとにバックアップを取ります。", "Take a backup every hour."},
        {"diff(1) は1行ごとにファイルを比較します。", "diff(1) compares a file every line."},
        {"ユーザーごとに異なる設定ファイルを使います。", "Use a different setup file every user."},
        {"各置換毎に確認をします。", "Do a confirmation for each replacement."},
        {"各パッケージごとのライセンスを調査します。", "Investigate the license for each package."},
        {"ファイルシステムごとのオプションを使います。", "Use the option for each file system."},
        {"ssh を通してポートに接続します。", "You connect through ssh to the port."},
        {"いずれにせよ、解決機構を初期化する情報を含んでいます。",
         "In any case, you contain information to initialize a settlement mechanism."},
        {"Ian Jackson さんによる Linux FAQ", "Linux FAQ by Ian Jackson"},
        {"Debian プロジェクトは Ian Murdock さんによって 1993 年に創設されました。",
         "The Debian project was established in 1993 by Ian Murdock."},
        {"ディスク容量をどれだけ消費するのかを示します。", "We show how much you consume disk space."},
        {"exim4 と sendmail はどちらも機能を提供します。", "exim4 and sendmail both provide a function."},
        {"お分かりのように、このファイルは重要です。", "As you can see, this file is important."},
    };
    ExpectEnglish(rows);
}

// A polite request is the verb's imperative: お with a verb's stem and ください (not "give a お
// waiting"), ご with a する noun (not the noun 五 "go"), ご覧ください "see", and 気をつけてください
// "be careful" (not "give a take care").
TEST_F(EnglishData, PoliteRequestsAreTheVerbsImperative)
{
    const std::pair<const char*, const char*> rows[] = {
        {"お待ちください。", "Wait."},
        {"設定ファイルをお使いください。", "Use a setup file."},
        {"マニュアルをお読みください。", "Read a manual."},
        {"ご確認ください。", "Confirm."},
        {"詳細はマニュアルをご覧ください。", "For details, see a manual."},
        {"気をつけてください。", "Be careful."},
    };
    ExpectEnglish(rows);
}

// 決して with a negated verb is "never", which takes the place of "not" and of the "do" that carried
// it (not "ever please do not delete"); 全然 and 少しも, "at all", follow the negated verb (not "you
// at all do not use").
TEST_F(EnglishData, AnAdverbOfNegationJoinsItsNot)
{
    const std::pair<const char*, const char*> rows[] = {
        {"このファイルを決して削除しないでください。", "Never delete this file."},
        {"root のパスワードを他人に決して教えてはいけません。", "Never teach the root password to another person."},
        {"決して削除しません。", "You never delete."},
        {"決して削除できません。", "You can never delete."},
        {"全然使いません。", "You do not use at all."},
        {"このファイルは少しも利用できません。", "This file cannot be used at all."},
    };
    ExpectEnglish(rows);
}

}  // namespace

// 非 before a noun is the prefix "non-", written against the word it negates; the noun "fault" is
// never what it means there.
TEST_F(EnglishData, HiBeforeANounIsNon)
{
    const std::pair<const char*, const char*> rows[] = {
        {"非フリーソフトウェアを使います。", "Use non-free software."},
        {"非英語ロケールを使います。", "Use a non-English locale."},
        {"非特権ユーザーのアカウントを使います。", "Use the non-privilege user account."},
    };
    ExpectEnglish(rows);
}

// A noun with the copula and a question word asks about the topic: the question word comes first,
// with とは as with は, alone and inside a quoted title ("what is X?", not "X and what?").
TEST_F(EnglishData, AQuestionWordTheCopulaSaysOfATopicComesFirst)
{
    const std::pair<const char*, const char*> rows[] = {
        {"これは何ですか?", "What is this?"},
        {"Debian とは何ですか?", "What is Debian?"},
        {"「Debian 制御ファイルとは何ですか?」を見てください。", "See \"what is the Debian control file?\"."},
        // A quoted sentence that closes with the copula keeps its "is".
        {"「これは本です」と書きます。", "Write with \"this is a book\"."},
    };
    ExpectEnglish(rows);
}

// 良く before ない is the adjective 良い with its negation, "not good", not the adverb "well" before
// "there is no".
TEST_F(EnglishData, YokuBeforeNaiIsNotGood)
{
    EXPECT_EQ(Translate("この方法は良くない。"), "This method is not good.");
}

// A date or a year before に is when a thing happened: "on" the date, "in" the year, not "to" it.
TEST_F(EnglishData, ADateBeforeNiIsOnItAndAYearIn)
{
    const std::pair<const char*, const char*> rows[] = {
        {"2005年6月6日に Debian 3.1 がリリースされました。", "Debian 3.1 was released on June 6, 2005."},
        {"2005年にリリースされました。", "It was released in 2005."},
        {"ファイルに書きます。", "You write to the file."},
    };
    ExpectEnglish(rows);
}

// A count right after the subject or the object it counts (がいくつかあります, を3つ) is that noun's
// count in English, before it and in the plural: "there are several packages", not "a package several".
TEST_F(EnglishData, ACountAfterItsNounGoesBeforeIt)
{
    const std::pair<const char*, const char*> rows[] = {
        {"パッケージがいくつかあります。", "There are several packages."},
        {"ファイルを3つ削除します。", "Delete three files."},
        {"ファイルが複数あります。", "There are multiple files."},
        // The verb agrees with the counted subject.
        {"ビットが3つ存在します。", "Three bits exist."},
        {"ファイルが複数存在します。", "Multiple files exist."},
        // A clause that describes the noun does not keep the count after it.
        {"ユーザーが使うファイルをいくつか削除します。", "Delete several files a user uses."},
    };
    ExpectEnglish(rows);
}

// Kana a manual writes that no word read, left in the English as the source spelt it: へと after a
// noun is へ (not へ with a phrase of its own for と "with", which printed the noun twice), うる after
// a verb's continuative "can", つつ "while", および "and", a te-form before の how the noun is done,
// and a common verb spelt in kana beside a kana word spelt like its stem (つか "or rather" beside
// 使う, さら beside 晒す) is the verb; a kana word spelt like one of its forms stays that word (つまり
// "that is", not 詰まる), and so does a kana verb over a particle (もたらす, not も and 垂らす).
TEST_F(EnglishData, KanaNoWordReadAreTheWordsTheyAre)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルをホームディレクトリーへと展開します。", "Develop a file to the home-directory."},
        {"ext2 から ext3 へとファイルシステムを変換します。", "Convert a file system from ext2 to ext3."},
        {"エラーが起こりうる。", "An error can occur."},
        {"パッケージが削除不能になりうる。", "A package can become a deletion impossible."},
        {"ファイルを読みつつ表示します。", "You indicate while you read a file."},
        {"ファイルおよびディレクトリーを削除します。", "Delete files and directories."},
        {"dpkg コマンドを使っての救済", "The relief that uses the dpkg command"},
        {"gs(1) をつかってマージできます。", "You can merge using gs(1)."},
        {"システムを攻撃にさらします。", "Expose a system to the attack."},
        {"つまり FreeBSD です。", "That is FreeBSD."},
        {"大災害をもたらすことがあります。", "Can bring a great disaster."},
    };
    ExpectEnglish(rows);
}

// Kana and common words read as the words a manual means, not as rare words spelt like them: なの after
// a noun is the copula and の ("yes" before), できた with たとしても is "even if" (できた was 北 "north"),
// 減らす "decrease" (not "abate"), 生成に "creation" with に (not "unbleached"), ないか ない with か (not
// 内科 "internal medicine"), 月 "month" (not "moon"), かと か with と (not 過渡 "crossing"), したか た
// with か (not 鷹 "falcon"), 使いつつ "while using" (not "messenger five"), 日 "day" (not "Sunday"), and
// 渡す, 飛ばす, 削る, 練る, 恩恵 and 取り入れる "pass", "skip", "cut down", "refine", "benefit" and "take
// in" (not "ferry", "let fly", "shave", "knead", "grace" and "harvest"); 示す and 保つ are no names, and
// 人 is a "person", not a "man". ず after a verb is its negation (できず was で and 傷 "wound"), and
// によらず "regardless of".
TEST_F(EnglishData, KanaAndCommonWordsAreNotRareWords)
{
    const std::pair<const char*, const char*> rows[] = {
        {"それはファイルなのか。", "Is that a file?"},
        {"なので、ファイルを使います。", "So, use a file."},
        {"これは本なので、読みます。", "Because this is a book, this reads."},
        {"パッケージがインストールできたとしても適切に機能しないこともあります。",
         "You may not function it is appropriate even if a package can be installed."},
        {"パッケージがインストールできた。", "A package was able to be installed."},
        {"メモリを減らす。", "Reduce memory."},
        {"コードの生成に使います。", "You use to the creation of the code."},
        {"ファイルがないか確認します。", "You confirm whether there is no file."},
        {"年と月を入力します。", "Input a year and month."},
        {"ここで、文字列がツール上でどう使われるかとに注目下さい。",
         "Note in here a character string is how used on the tool."},
        {"IBus を使ってどう実現したかを記します。", "We write down you how implemented using IBus."},
        {"署名を使いつつ各パッケージには値を用います。", "You use a price to each package while you use a signature."},
        {"パスワードを変更しなくてはならなくなる日までの日数", "Until a day to become you must change a password a number of days"},
        {"--log-option を dpkg に渡すと dpkg は状態の変更や操作を記録するようになります。",
         "dpkg comes to record changes and operations of the state you pass --log-option to dpkg."},
        {"8章まで飛ばしてください。", "Skip until Chapter 8."},
        {"このミニ Debian システムで利用可能なコマンドは機能を削ったコマンドです。",
         "The available command is command that cut down a function in this mini- Debian system."},
        {"よく練られたパッケージです。", "The package that was well polished."},
        {"Debian は恩恵を受けています。", "Debian receives a benefit."},
        {"修正が取り入れられると変更されます。", "It is changed when an amendment is taken in."},
        {"レベルを (単一のフラグで) 示すように設計されています。", "A level is designed to show (in a single flag)."},
        {"システムを最新に保つ の章まで飛ばしてください。", "Skip until the chapter keeping a system to the latest."},
        {"この人はユーザーです。", "This person is a user."},
        {"このパッケージを削除することはできず、削除した場合システムは全体が壊れます。",
         "If you delete, you cannot delete this package, a whole is broken the system."},
        {"ファイルが見つからず、エラーになります。", "A file is not found, it becomes an error."},
        {"VirtualBox はハードウエア補助仮想化の有無によらずフルシステムエミュレーションを提供します。",
         "VirtualBox provides a full system emulation regardless of the existence or nonexistence of the hardware "
         "assistance virtualization."},
    };
    ExpectEnglish(rows);
}

// A noun spelt as the stem of a な-adjective takes the adjective's own な, not the copula's: 必要なので
// and 重要なので are "because it is needed/important" (they were "because it is a need", or 重要 and
// the connective "so"); past a bracket, where the adjective's な cannot stand, the copula stays
// (「フリー」なのか).
TEST_F(EnglishData, ANaAdjectiveKeepsItsOwnNa)
{
    const std::pair<const char*, const char*> rows[] = {
        {"このファイルは必要なので、削除しないでください。", "Because this file is needed, do not delete."},
        {"このファイルは重要なので、削除しないでください。", "Because this file is important, do not delete."},
        {"重要なので、読みます。", "Because it is important, you read."},
        {"作業が「フリー」なのか判断します。", "Work judges \"it is free\"."},
    };
    ExpectEnglish(rows);
}

// A text that only a word kept out by a word-cost rule reads (示 alone, そ at the end of a cut line)
// still comes out as written: without the guessed word the whole sentence had no reading and its
// translation was empty.
TEST_F(EnglishData, TextOnlyAKeptOutWordReadsIsKeptAsWritten)
{
    const std::pair<const char*, const char*> rows[] = {
        {"これは示", "This 示"},
        {"存在しなければ、そ", "If you do not exist そ"},
    };
    ExpectEnglish(rows);
}

// Kana read as the common words a manual means, not as rare words spelt like them: その (not 祖
// "ancestor"), 似ており (not 折 "opportunity"), おかしな "odd" (not 犯す "commit") and しているか (not
// ルカ "St Luke"), 理由がなければ "if there is no reason", the causative させる, 見出し "heading" (not
// 見出す "find"), したい after a bracket "want to do", and そのような "such". A verb's continuative never
// takes の: 済みの is the suffix "completed", not 済む "finish".
TEST_F(EnglishData, KanaAreNotRareWordsSpeltLikeThem)
{
    const std::pair<const char*, const char*> rows[] = {
        {"Debian がそのアーカイブ構造を再編しました。", "Debian reorganized the archive structure."},
        {"ソケットは名前つきパイプに似ており、情報交換を可能にします。",
         "The socket is similar to the name luck pipe and does an information exchange possible."},
        {"どのプロセスがおかしな動きをしているかを識別します。", "You discriminate which process does a ridiculous movement."},
        {"特段の理由がなければ、シンボリックリンクを使います。", "If there is no special reason, use a symbolic link."},
        {"そのディレクトリーへ cd させるためには、スクリプトを変更します。", "To make do cd to the directory, change a script."},
        {"その見出しの下のパッケージだけが削除されます。", "Only the package under the heading is deleted."},
        {"保留 (hold) したいパッケージがある行を変更します。",
         "Change a line with a reservation (hold) want to do package."},
        {"そのような壊れた状況は回避できます。", "The broken such situation can be evaded."},
        {"インストール済みのパッケージを表示します。", "Indicate the installation completed package."},
        {"翻訳済みのものを使います。", "Use the thing of the translation completed."},
    };
    ExpectEnglish(rows);
}

// Kana and set words that rare words spelt like them dropped from the English: あなた (not 穴 "hole"),
// のみ "only" (not 三 "three"), なる with the と of a condition (not 鳴門 "whirlpool"), 第1 "the
// first" (not "above all"), 決して "never" (not 決する "decide"), 強い "strong" (not 強いる "force"),
// 全く "completely" (not 全い "complete"), かかる "take" (not 斯かる "such"), 至らない, 至る negated
// (not "incompetent"), and 追って after を, 追う's te-form (not "later on").
TEST_F(EnglishData, KanaAndSetWordsAreNotRareWordsThatDropThem)
{
    const std::pair<const char*, const char*> rows[] = {
        {"シェルはあなたからのコマンドを解釈します。", "The shell explains the command from you."},
        {"package のみとの関連付けが定義されています。", "The association with the package only is defined."},
        {"パッケージが不要になると、aptitude が削除します。", "When a package becomes unnecessary, aptitude deletes."},
        {"第1パーティションをフォーマットします。", "Format the first partition."},
        {"root のパスワードを決して教えてはいけません。", "Never teach the root password."},
        {"強い凍結が始まります。", "A strong freezing starts."},
        {"それは全く違います。", "That completely differs."},
        {"それには数日かかることもあります。", "For that, you may take few days."},
        {"解決に至らない場合があります。", "There is the case you do not arrive at the settlement."},
        {"インストーラは段階を追って手順を提示します。", "The installer follows a stage and presents a procedure."},
    };
    ExpectEnglish(rows);
}

// Loanwords of computing the dictionaries lack, with the computing dictionary: a symlink, a sparse
// file (スパース and ファイル, two words), a shell glob, a sticky bit, popcon; a bare "suffix" is the
// noun's gloss, not a note on an affix's grammar.
TEST_F(EnglishData, ComputingLoanwordsTheDictionariesLackAreTerms)
{
    ASSERT_EQ(UseFieldDictionary("comp"), 0);
    const std::pair<const char*, const char*> rows[] = {
        {"シムリンクを作成します。", "Create a symlink."},
        {"ext4 はスパースファイルを保持できます。", "ext4 can retain a sparse file."},
        {"シェルグロブを使います。", "Use a shell glob."},
        {"スティッキビットをセットします。", "Set a sticky bit."},
        {"ポプコンのデーター", "Popcon data"},
        {"サフィックスは任意です。", "The suffix is optional."},
        {"クリチカルな情報が表示されます。", "Critical information is displayed."},
    };
    ExpectEnglish(rows);
}

// A katakana loanword EDICT lacks is not cut into short rare words spelt like its parts: コンパティビリティー
// is コンパチビリティー "compatibility", not "party tea last tea", and one the dictionaries lack stays one
// word (not "Safi camphor tree", "inn pre- shit").
TEST_F(EnglishData, AKatakanaLoanwordIsNotCutIntoRareWords)
{
    const std::pair<const char*, const char*> rows[] = {
        {"コンパティビリティーがあります。", "There is compatibility."},
        {"PAM モジュールはファイル名のサフィクスとして \".so\" を使います。",
         "The PAM module uses \".so\" as file-name サフィクス."},
        {"インプリシットなルールです。", "The インプリシット rule."},
    };
    ExpectEnglish(rows);
}

// 依存する takes what a thing depends on with に: "depends on", where the verb's own frame made it a
// place "to" ("depends to libc").
TEST_F(EnglishData, WhatAThingDependsOnTakesOn)
{
    const std::pair<const char*, const char*> rows[] = {
        {"パッケージは libc に依存します。", "The package depends on libc."},
        {"ソート順や範囲表現はロケールに依存します。", "The sort orders and range expressions depend on the locale."},
        {"指定したパッケージが依存しているパッケージを表示:", "Indicate the package the package you designated depends on:"},
        {"「foo-data」は「foo」に依存していません。", "\"foo-data\" does not depend on \"foo\"."},
    };
    ExpectEnglish(rows);
}

// 詳しくは, 詳細は and 詳細については opening a sentence that sends the reader to more reading are "for
// details"; 詳細 before any other predicate, and 詳しく before another verb, keep their own senses.
TEST_F(EnglishData, ForDetailsOpensAPointerToMoreReading)
{
    const std::pair<const char*, const char*> rows[] = {
        {"詳しくは \"info recode\" を参照下さい。", "For details, see \"info recode\"."},
        {"詳しくは、\"/usr/share/doc/less/LESSOPEN\" を参照下さい。", "For details, see \"/usr/share/doc/less/LESSOPEN\"."},
        {"詳細は dpkg(8) を参照下さい。", "For details, see dpkg(8)."},
        {"詳細については、dpkg(1) を見てください。", "For details, see dpkg(1)."},
    };
    ExpectEnglish(rows);
    for (const char* sentence : {"詳細は不明です。", "詳しく説明してください。", "詳細はマニュアルに記載されています。"})
        EXPECT_EQ(Translate(sentence).find("For details"), std::string::npos) << sentence;
}

// 自分 in a manual is the reader: "you" as a subject too ("the group you belong to", where the adjective
// "your own" stood for it), "your" before a noun.
TEST_F(EnglishData, JibunIsTheReader)
{
    const std::pair<const char*, const char*> rows[] = {
        {"自分が属するグループを確認します。", "Confirm the group you belong to."},
        {"自分が理解していないことを入力してはいけません", "Do not input that you do not understand"},
        {"自分のシステムを使います。", "Use your system."},
    };
    ExpectEnglish(rows);
}

// In the computing field ティップ is what a manual gives as tips, which English says in the plural, and
// 選択範囲 the selection a user marks (split, it was a "selection range").
TEST_F(EnglishData, AManualsTipsAndSelectionAreItsTerms)
{
    ASSERT_EQ(UseFieldDictionary("comp"), 0);
    const std::pair<const char*, const char*> rows[] = {
        {"ツールとティップを記します。", "We write down a tool and tips."},
        {"「データー暗号化ティップ」参照下さい。", "See \"data encryption tips\"."},
        {"F6 を押すと、選択範囲はカーソールの位置に移動します。", "When you press F6, the selection moves to the cursor place."},
    };
    ExpectEnglish(rows);
}

// 分かる takes what is understood with が, a noun or a clause: the reader understands it, or the topic
// does; it is never the thing understood that "understands".
TEST_F(EnglishData, WakaruTakesWhatIsUnderstoodAsItsObject)
{
    const std::pair<const char*, const char*> rows[] = {
        {"英語がわかります。", "You understand English."},
        {"ファイルがあることがわかります。", "You understand that there is a file."},
        {"パッケージが壊れていることが分かりました。", "You understood that a package was broken."},
        {"私は分かりません。", "I do not understand."},
    };
    ExpectEnglish(rows);
}

// ことはしない after a verb says it is not done: the verb negated, with no "do" of its own; ことはできない
// stays "cannot". ように努める is "try to ensure" with the clause it works at.
TEST_F(EnglishData, KotowaShinaiAndYouniTsutomeruAreOfTheirVerb)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルを削除することはしません。", "You do not delete a file."},
        {"引用することはしません。", "You do not quote."},
        {"ファイルを削除することはできません。", "You cannot delete a file."},
        {"ファイルが壊れないように努めます。", "I try to ensure that a file is not broken."},
        {"互換性を保つように努めてください。", "Try to ensure that you keep compatibility."},
    };
    ExpectEnglish(rows);
}

// Words a manual or a business text means in their everyday sense: かなり is "quite" and 比較的
// "relatively" before an adjective, 当初の and 従来の before a noun say how it was at first or has
// been ("the initial contents", "the traditional behavior"), where their adverbs stood ("the beginning
// contents", "up to now"), and a password has an expiration date, not a "term of validity".
TEST_F(EnglishData, EverydayWordsTakeTheSenseABusinessTextMeans)
{
    const std::pair<const char*, const char*> rows[] = {
        {"かなり古いソフトウェアです。", "Quite old software."},
        {"比較的安全です。", "It is relatively safe."},
        {"当初の内容は同じです。", "The initial contents is the same."},
        {"従来の挙動を得たい。", "I want to obtain the traditional behavior."},
        {"パスワードの有効期限を確認します。", "Confirm the password expiration date."},
    };
    ExpectEnglish(rows);
}

// 連絡する takes the one it reaches with に or へ as its object: "contact the creator", never the
// dangling "contact to".
TEST_F(EnglishData, RenrakuSuruTakesWhomItReachesAsItsObject)
{
    const std::pair<const char*, const char*> rows[] = {
        {"管理者に連絡してください。", "Contact an administrator."},
        {"開発者へ連絡してください。", "Contact a developer."},
        {"パッケージの作者に連絡するには、メールを送ってください。", "To contact the creator of the package, send an email."},
        {"SPI には https://www.spi-inc.org/ から連絡できます。", "You can contact SPI from https://www.spi-inc.org/."},
    };
    ExpectEnglish(rows);
}

// わけではない after a clause denies it, which English says as the clause's negation; read as parts, わけ
// was 訳 "reason" that the clause described ("it is not the reason to lose"). Without a subject said
// it reassures the reader, "you", not the writer.
TEST_F(EnglishData, WakeDewaNaiIsTheClausesNegation)
{
    const std::pair<const char*, const char*> rows[] = {
        {"著者が勧めているわけではありません。", "An author does not recommend."},
        {"何も失うわけではありません。", "You do not lose anything."},
        {"このファイルは重要なわけではない。", "This file is not important."},
    };
    ExpectEnglish(rows);
}

// A な-adjective's conditional says its condition without ば: 重要なら and 必要なら are "if it is
// important" and "if it is needed" (the clause was a statement joined by a comma, or 必要 "needed"
// before the next noun). Opening a sentence with no subject, 必要なら, 必要ならば and 必要であれば are
// "if necessary", not a condition on the reader ("if you are needed").
TEST_F(EnglishData, ANaAdjectivesConditionalIsIf)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルが重要なら、保存してください。", "If a file is important, save."},
        {"安定性が必要なら安定版をインストールしてください。", "Install a stability edition if stability is needed."},
        {"必要なら、ファイルを削除してください。", "If necessary, delete a file."},
        {"必要ならばファイルを削除してください。", "If necessary, delete a file."},
        {"必要であれば、ファイルを削除してください。", "If necessary, delete a file."},
    };
    ExpectEnglish(rows);
}

// Openings that tie a sentence to the one before: それには "for that" (not それに "besides" with は,
// which stays where the comma follows それに), こうしないと and そうしないと "otherwise" (not こう and 市内
// "city"). A condition of not doing is "if", not "when".
TEST_F(EnglishData, OpeningsThatPointBackAndConditionsOfNotDoing)
{
    const std::pair<const char*, const char*> rows[] = {
        {"それにはファイルが必要です。", "For that, a file is needed."},
        {"それに、ファイルが必要です。", "Besides, a file is needed."},
        {"こうしないと、メールは拒否されます。", "Otherwise, the email is refused."},
        {"そうしないと、ファイルが失われます。", "Otherwise, a file is lost."},
        {"ファイルを保存しないと、データが失われます。", "If you do not save a file, data is lost."},
        {"root パスワードを設定しないと、ログインできません。", "If you do not set the root password, you cannot login."},
    };
    ExpectEnglish(rows);
}

// ということ after a clause is what the clause says: as the copula's complement or a subject it is a
// that-clause, after a preposition an -ing form; a noun the copula closes is such a clause too ("that it
// is a novice", not "a novice thing"), with the topic right before it as its subject. ということは after a clause is ということ with the topic
// は, not EDICT's "that is to say"; opening a sentence with its comma it is "that means". What これ or
// それ is said to be so is what it means ("this means that ...", not "this is that ..."), however
// ということ is spelt (という事, と言うこと: not "called" and a "thing").
TEST_F(EnglishData, ToiuKotoIsAThatClause)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ということは、ファイルが壊れています。", "That means a file is broken."},
        {"利点はシステムが速いということです。", "The advantage is that a system is fast."},
        {"これは新しいパッケージが止められるということです。", "This means that a new package is stopped."},
        {"それはファイルが壊れたということでした。", "That meant that a file was broken."},
        {"これはファイルが壊れたという事です。", "This means that a file was broken."},
        {"これは PC が盗まれたと言うことです。", "This means that PC was stolen."},
        {"バグがないということは確かです。", "That there is no bug is sure."},
        {"Debian はフリーであるソフトウェアを提供するということについて厳格です。",
         "Debian is strict about providing the software that is free."},
        {"初心者だということを仮定します。", "We assume that it is a novice."},
        {"利点は、ファイルがテキストだということです。", "The advantage is that a file is a text."},
        {"主な利点は、「info」ページはハイパーテキストシステムだということです。",
         "The main advantage is that the \"info\" page is a hypertext system."},
    };
    ExpectEnglish(rows);
}

// A clause that の or こと makes the subject of the sentence keeps the case it is said of (場合, 際) as
// the sentence's condition, "if" or "when" before it: "if there is no file, making a new file will be
// good", not "the case there is no file making a new file".
TEST_F(EnglishData, ACaseInASubjectClauseIsTheSentencesCondition)
{
    ASSERT_EQ(UseFieldDictionary("comp"), 0);
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルがない場合は新しいファイルを作るのがいいでしょう。", "If there is no file, making a new file will be good."},
        {"Debian を使いたい場合は最初から Debian をインストールするのが最善です。",
         "If you want to use Debian, installing Debian from the first is the very best."},
        {"助けが得られない場合は、フォーラムで聞いてみるのもいいかもしれません。",
         "If assistance is not obtained, trying to ask in a forum may be good."},
        {"データをバックアップする際にはデーモンを停止するのも一計です。", "When you backup data, stopping a daemon is a plan."},
        // Before a verb が marks what is known: the purpose stays at the end of its clause.
        {"接続を処理するために exim4 が実行されている事が分かります。",
         "You understand that exim4 is executed to process a connection."},
    };
    ExpectEnglish(rows);
}

// A past before でしょう is guessed of what has happened, "will have" and the participle (分かったでしょう
// "will have understood"); the past was dropped and the guess spoke of what is still to come.
TEST_F(EnglishData, AGuessOfThePastIsWillHave)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルは削除されたでしょう。", "The file will have been deleted."},
        {"それは問題だったでしょう。", "That will have been a problem."},
        {"ファイルを削除するでしょう。", "You will delete a file."},
    };
    ExpectEnglish(rows);
}

// ものとしてください asks the reader to suppose what the clause says, "assume that"; read as parts,
// ください was the verb "give". A contract's ものとし, "shall", keeps its own entry.
TEST_F(EnglishData, MonoToShiteKudasaiIsAssumeThat)
{
    const std::pair<const char*, const char*> rows[] = {
        {"パッケージ XYZ に関心があるものとしてください。", "Assume that there is a concern in package XYZ."},
        {"ファイルが存在するものとしてください。", "Assume that a file exists."},
    };
    ExpectEnglish(rows);
}

// 注意する, 留意する and 配慮する take what the reader is to keep in mind with に, and English takes it
// as the object: a clause before ことに is a that-clause ("note that there is a file"), never the
// adverb 殊に "especially" nor a gerund after "to" ("note to being"), and what exists before ある is
// that clause's, not the subject of the request ("a file, please note that it is").
TEST_F(EnglishData, NiChuuiSuruNotesItsObject)
{
    ASSERT_EQ(UseFieldDictionary("comp"), 0);
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルがあることに注意してください。", "Note that there is a file."},
        {"root でログインしている必要があることに注意してください。", "Note that you must log in in root."},
        {"以下に注意下さい。", "Note the following."},
        {"この点に留意してください。", "Bear in mind this point."},
        {"バグがあることを確認してください。", "Check that there is a bug."},
    };
    ExpectEnglish(rows);
}

// A request is made of the reader: a bare topic or a が subject before the clause that こと makes a
// noun of is what that clause says something of ("note that the file is big"), not the one asked ("the
// file, please note that it is big"). Without a request the topic stays the sentence's (Debian
// recommends).
TEST_F(EnglishData, ATopicBeforeARequestedClauseIsTheClauses)
{
    ASSERT_EQ(UseFieldDictionary("comp"), 0);
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルは大きいことに注意してください。", "Note that the file is big."},
        {"このファイルは削除されることに注意してください。", "Note that this file is removed."},
        {"その操作の結果はこのファイルには記録されないことに注意してください。",
         "Note that the result of the operation is not recorded to this file."},
        {"ファイルが大きいことに注意してください。", "Note that a file is big."},
        {"パッケージがディレクトリに置かれることに注意してください。", "Note that a package is put to the directory."},
        {"ほとんどのシステムが同じコードを共有していることを覚えておいてください。",
         "Remember that most systems share the same code."},
        {"Debian は真にフリーであるソフトウェアを提供することを推奨します。",
         "Debian recommends providing the software that is indeed free."},
    };
    ExpectEnglish(rows);
}

// A clause of existence is finite wherever it stands: after a coordination of nouns "there are no",
// not "there be no"; as a subject a that-clause, not "there being".
TEST_F(EnglishData, AClauseOfExistenceIsFinite)
{
    const std::pair<const char*, const char*> rows[] = {
        {"バグやエラーがない。", "There are no bugs and errors."},
        {"バグやエラーがないことを確認します。", "Confirm that there are no bugs and errors."},
        {"バグがないことは確かです。", "That there is no bug is sure."},
        {"ファイルがないことが問題です。", "That there is no file is a problem."},
        {"ファイルとディレクトリがあることが必要です。", "That there are a file and directory is needed."},
    };
    ExpectEnglish(rows);
}

// 誰も and 何も without a particle, where no subject is said, put the negation in the subject as
// English does: "no one comes", "nothing occurs", and with ある or いる "there is no one"; a passive's
// 何も is what is not done, "nothing is displayed". Where the verb takes an object, 何も is that
// object under "not", and a subject said keeps 誰も its object.
TEST_F(EnglishData, NoOneAndNothingCarryTheNegation)
{
    const std::pair<const char*, const char*> rows[] = {
        {"誰も来ない。", "No one comes."},
        {"誰も来なかった。", "No one came."},
        {"何も起こらない。", "Nothing occurs."},
        {"何も表示されません。", "Nothing is indicated."},
        {"誰もいない。", "There is no one."},
        {"ここには誰もいません。", "There is no one here."},
        {"何もない。", "There is nothing."},
        {"彼は何もしない。", "He does not do anything."},
        {"彼は誰も知らない。", "He does not know anyone."},
        {"誰も使わないファイル。", "The file no one uses."},
    };
    ExpectEnglish(rows);
}

// べきではありません is the polite "should not", as べきではない is, never a case phrase of ある ("it is
// not you should install").
TEST_F(EnglishData, BekiDewaArimasenIsShouldNot)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルを削除すべきではありません。", "You should not delete a file."},
        {"ファイルを削除するべきではありません。", "You should not delete a file."},
        {"ファイルを削除すべきではない。", "You should not delete a file."},
    };
    ExpectEnglish(rows);
}

// ばかりでなく and だけでなく after a noun add it to the noun the clause names, "as well as"; after a verb
// they still join the next clause, "but also".
TEST_F(EnglishData, BakaridenakuAfterANounIsAsWellAs)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルだけでなくディレクトリも削除します。", "You delete the directory as well as a file."},
        {"ファイルばかりでは無くディレクトリも削除します。", "You delete the directory as well as a file."},
        {"ファイルを削除するだけでなく、ディレクトリも削除します。", "You delete a file but also delete the directory."},
    };
    ExpectEnglish(rows);
}

// ことはない after a verb says the thing never comes about: the verb's own negation, with the subject
// said before it, also where a modifier of こと stood between (後者の問題), and in the continuative
// before the next clause, never "there be no". Without a subject said it is told of the thing it
// would happen to, never of the writer ("I do not remove"): the object becomes the passive's subject,
// else the clause is said of "it".
TEST_F(EnglishData, KotoWaNaiIsTheVerbsNegation)
{
    const std::pair<const char*, const char*> rows[] = {
        {"Debian は後者の問題に苦しむことはありません。", "Debian does not suffer to the problem of the latter."},
        {"彼はそれを使うことはありません。", "He does not use that."},
        {"データが失われることはなく、安全です。", "Data is not lost, it is safe."},
        {"Debian はファイルを削除することはありません。", "Debian does not delete a file."},
        {"ファイルを削除することはありません。", "A file is not deleted."},
        {"パッケージをインストールすることはない。", "A package is not installed."},
        {"削除することはありません。", "It is not deleted."},
        {"壊れることはありません。", "It is not broken."},
        {"壊れることはなく、安全です。", "It is not broken, it is safe."},
    };
    ExpectEnglish(rows);
}

// 必要もないのに with no verb before it is "needlessly", said after the verb, not "for there being no
// needed".
TEST_F(EnglishData, HitsuyouMoNaiNoniIsNeedlessly)
{
    EXPECT_EQ(Translate("必要もないのに root になってはいけません。"), "Do not become root needlessly.");
}

// からといって after a clause is "just because", a clause on the predicate: the 何も of a negated verb
// stays its object, said right after the verb ("you do not lose anything just because ..."), where the
// expression was a noun that took the clause and 何も ("just because anything that used").
TEST_F(EnglishData, KaraToItteIsJustBecause)
{
    const std::pair<const char*, const char*> rows[] = {
        {"UTF-8 ロケールを使ったからといって何も失うわけではありません。",
         "You do not lose anything just because you used the UTF-8 locale."},
        {"ファイルを削除したからといって、問題は解決しません。",
         "Just because you deleted a file, the problem does not settle."},
    };
    ExpectEnglish(rows);
}

// それが is それ with the subject's が, never EDICT's expression "well, actually".
TEST_F(EnglishData, SoregaIsThatWithGa)
{
    EXPECT_EQ(Translate("それが必要です。"), "That is needed.");
}
