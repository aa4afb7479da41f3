/*
 * Checks how the colour page moves colours between the option model and its buttons, with a fake
 * dialog holding the button texts as "r,g,b". The page is wired to the model first, then attached,
 * loaded and initialised, and OnOK or SavePageData writes back.
 */
#include <gtest/gtest.h>

#include "OptFakeItems.h"
#include "modules/opt/CoptColorPage.h"
#include "modules/opt/CoptUtil.h"

namespace {

using P = CoptColorPage;

class CoptColorPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Current colours vary in red and defaults in blue, so a value shows both its index and
        // the record it came from.
        for (int i = 0; i < P::kColorCount; ++i) {
            m_model.m_color.current.m_colors[i] = RGB(i, 0, 0);
            m_model.m_color.defaults.m_colors[i] = RGB(0, 0, 100 + i);
        }
        m_page.Wire(m_model);
    }
    void open()
    {
        m_page.Attach(&m_items);
        m_page.LoadPageData();
        m_page.OnInitDialog();
    }

    CoptDataMgr m_model{nullptr};
    FakeDialog m_items;
    P m_page;
};

TEST_F(CoptColorPageTest, TwentyOneButtonsShowAndStoreTheirColoursTheNineteenthIsLeftAlone)
{
    // An entry without an id has no button; indexing the map with the others creates their
    // controls.
    for (int i = 0; i < P::kColorCount; ++i)
        if (P::kButtons[i].id)
            m_items.items[P::kButtons[i].id];
    ASSERT_EQ(m_items.items.size(), 21u);
    open();
    EXPECT_EQ(m_items.items[P::kButtons[0].id].text, "0,0,0");
    EXPECT_EQ(m_items.items[P::kButtons[21].id].text, "21,0,0");
    for (auto& [id, item] : m_items.items)
        item.text = "0,0,255";
    // Changed after loading, so finding it intact after OnOK proves that the page doesn't write
    // back an older copy.
    m_model.m_color.current.m_colors[P::kHiddenColor] = RGB(1, 2, 3);
    m_page.OnOK();
    for (int i = 0; i < P::kColorCount; ++i)
        EXPECT_EQ(m_model.m_color.current.m_colors[i], i == P::kHiddenColor ? RGB(1, 2, 3) : RGB(0, 0, 255)) << i;
}

TEST_F(CoptColorPageTest, ResetCopiesAllTwentyTwoColours)
{
    // Never shown: the reset record goes whole into the model.
    m_page.ResetPageData();
    m_page.SavePageData();
    EXPECT_EQ(m_model.m_color.current.m_colors, m_model.m_color.defaults.m_colors);
}

TEST_F(CoptColorPageTest, ResetShowsTheDefaultsOnTheButtons)
{
    for (int i = 0; i < P::kColorCount; ++i)
        if (P::kButtons[i].id)
            m_items.items[P::kButtons[i].id];
    open();
    m_page.ResetPageData();
    // Button 4 shows its default, whose blue part is 100 + 4 = 104.
    EXPECT_EQ(m_items.items[P::kButtons[4].id].text, "0,0,104");
    EXPECT_EQ(CoptUtil::ParseRGB(m_items.items[P::kButtons[4].id].text), RGB(0, 0, 104));
}

}  // namespace
