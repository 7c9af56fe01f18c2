// The output document through its exports: its settings, forced formats and their stored forms
// at every version, its lists and the walks of the logical document's styles.
#include "OutTest.h"

namespace {

using otest::LastMessage;
using otest::OutTest;

using OutputDocument = OutTest;

TEST_F(OutputDocument, ANewDocumentHasTheDefaultSettingsAndKeepsThemAcrossAReopen) {
    NewStorage();
    int32_t tab = 0;
    EXPECT_EQ(L_ODGetDefaultTab(out, &tab), L_OK) << LastMessage();
    EXPECT_EQ(tab, 1440);
    EXPECT_EQ(L_ODSetDefaultTab(out, 720), L_OK);
    Reopen();
    EXPECT_EQ(L_ODGetDefaultTab(out, &tab), L_OK) << LastMessage();
    EXPECT_EQ(tab, 720);
}

} // namespace
