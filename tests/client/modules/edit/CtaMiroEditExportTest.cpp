#include "PairFileFixture.h"
TEST(SideTextExport, Placeholder) {}
