/*
 * Makes the logic object for a page kind and hands its ownership to the caller; no window exists
 * yet. CoptPageWindows::Create later lays the controls over that object.
 */
#include "modules/opt/CoptPages.h"

#include "modules/opt/CoptBookmarkPage.h"
#include "modules/opt/CoptColorPage.h"
#include "modules/opt/CoptEditorPage.h"
#include "modules/opt/CoptFontPageEx.h"
#include "modules/opt/CoptModeJEPage.h"
#include "modules/opt/CoptModePage.h"
#include "modules/opt/CoptOtherPage.h"
#include "modules/opt/CoptSpellPage.h"
#include "modules/opt/CoptStandInPage.h"
#include "modules/opt/CoptSystemPage.h"
#include "modules/opt/CoptWebPage.h"
#include "modules/opt/CoptYakuModePage.h"

std::unique_ptr<IoptPage> CoptPages::Create(EoptPage kind)
{
    switch (kind) {
    case EoptPage::Mode: return std::make_unique<CoptModePage>();
    case EoptPage::ModeJE: return std::make_unique<CoptModeJEPage>();
    case EoptPage::Editor: return std::make_unique<CoptEditorPage>();
    case EoptPage::Spell: return std::make_unique<CoptSpellPage>();
    case EoptPage::Other: return std::make_unique<CoptOtherPage>();
    case EoptPage::System: return std::make_unique<CoptSystemPage>();
    case EoptPage::Web: return std::make_unique<CoptWebPage>();
    case EoptPage::Bookmark: return std::make_unique<CoptBookmarkPage>();
    case EoptPage::Color: return std::make_unique<CoptColorPage>();
    case EoptPage::FontEx: return std::make_unique<CoptFontPageEx>();
    case EoptPage::YakuMode: return std::make_unique<CoptYakuModePage>();
    // Dict and other unlisted kinds go to CoptStandInPage. The classes chosen above matter to
    // CoptPageWindows too: its YakuMode and FontEx builders cast to CoptYakuModePage and
    // CoptFontPageEx, and an object of another class would get no window.
    default: return CoptStandInPage::Create(kind);
    }
}
