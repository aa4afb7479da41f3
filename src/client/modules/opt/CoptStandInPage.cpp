/*
 * Builds the dictionary page object for its own kind and looks up the Japanese tab caption for a
 * page kind. Both functions are plain switches that keep no state.
 */
#include "modules/opt/CoptStandInPage.h"

#include "modules/opt/CoptDictPage.h"


std::unique_ptr<IoptPage> CoptStandInPage::Create(EoptPage kind)
{
    switch (kind) {
    case EoptPage::Dict: return std::make_unique<CoptDictPage>();
    // The caller must test for null, since only one kind yields an object.
    default: return nullptr;
    }
}

std::string CoptStandInPage::Caption(EoptPage kind)
{
    switch (kind) {
    case EoptPage::Mode: return "翻訳";
    case EoptPage::YakuMode: return "訳の指定";
    case EoptPage::ModeJE: return "翻訳";
    case EoptPage::Dict: return "辞書";
    case EoptPage::FontEx: return "フォント";
    case EoptPage::Editor: return "書式";
    case EoptPage::Spell: return "英文チェック";
    case EoptPage::Other: return "一括設定";
    case EoptPage::Web: return "Web検索";
    case EoptPage::System: return "システム共通";
    case EoptPage::Color: return "配色";
    case EoptPage::Bookmark: return "ブックマーク";
    }
    return {};
}
