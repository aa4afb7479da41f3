/*
 * Looks up a command's status prompt in a constant table by binary search. The table must stay in
 * ascending order of command id, or the search can miss entries that are there.
 */
#include "modules/opt/CoptCommandPrompts.h"

#include <algorithm>
#include <iterator>

namespace {

struct Prompt {
    uint32_t command;
    const char* text;
};

// Sorted by command id.
constexpr Prompt kPrompts[] = {
        {36002, "英日もしくは日英の訳語対応"},
        {36003, "訳語一覧から訳語を選択する"},
        {36004, "指定した文字列の検索"},
        {36005, "指定した文字列を後方に検索"},
        {36006, "指定した文字列を前方に検索"},
        {36007, "指定した文字列を他の文字列で置換"},
        {36041, "他の翻訳候補を表示"},
        {36050, "シソーラス辞書から単語を選択"},
        {36051, "クリップボードの内容を１行１文として貼り付け"},
        {36052, "読み込み時のオリジナル文に変更する"},
        {36053, "辞書にない単語を検索"},
        {36103, "英文チェック選択用コマンドID"},
        {36104, "英文チェック置換用コマンドID"},
        {36107, "品詞一覧から品詞を選択する"},
        {36108, "訳語(品詞)リストのクリア"},
        {36116, "品詞変更時の学習を解除する"},
        {36125, "訳語変更時の学習を解除する"},
        {36129, "指定した文番号へジャンプ"},
        {36137, "アクセラレータキーのカスタマイズ"},
        {36166, "クリップボードの内容を前処理して貼り付け"},
        {36211, "指定されたキーワードをWeb検索する"},
        {36225, "用語集に登録されている単語を表示"},
        {36241, "現在の文書のブックマークの分類を編集する"},
        {38030, "Web ブラウザによるプレビュー\nブラウザプレビュー"},
        {57600, "新規にファイルを作成\n新規ファイル"},
};

}  // namespace

std::string CoptCommandPrompts::Get(uint32_t command)
{
    // lower_bound gives the first entry whose id is not below the one asked for, so equality must
    // still be checked: 36008 lands on 36041 and yields an empty string, and an id above 57600
    // lands on the end.
    const auto* it = std::lower_bound(std::begin(kPrompts), std::end(kPrompts), command,
                                      [](const Prompt& prompt, uint32_t id) { return prompt.command < id; });
    return it != std::end(kPrompts) && it->command == command ? it->text : std::string();
}
