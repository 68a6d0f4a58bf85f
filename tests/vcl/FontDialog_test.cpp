// The font dialog asks the user-interface service; the headless user cancels it.
#include <gtest/gtest.h>

#include <sstream>

#include "testkit/ScriptedUI.h"
#include "vcl/Dialogs.h"

namespace {

using namespace vcl;

TEST(FontDialog, AsksTheUserInterface) {
    auto ui = std::make_shared<testkit::ScriptedUI>();
    auto previous = SetUserInterface(ui);
    TFontDialog dialog(nullptr);
    dialog.Font().SetName("Arial");
    dialog.Font().SetSize(10);
    ui->AnswerFont([](TFont& Font) {
        Font.SetName("Verdana");
        return true;
    });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Font().Name(), "Verdana");
    EXPECT_EQ(ui->FontDialogs(), (std::vector<String>{"Arial 10"}));
    EXPECT_THROW(dialog.Execute(), testkit::EUnexpectedQuestion);
    SetUserInterface(previous);
}

TEST(FontDialog, TheHeadlessUserCancels) {
    std::ostringstream out;
    auto previous = SetUserInterface(std::make_shared<THeadlessUserInterface>(out));
    TFontDialog dialog(nullptr);
    dialog.Font().SetName("Arial");
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Font().Name(), "Arial");
    EXPECT_EQ(out.str(), "[font] Arial 8\n");
    SetUserInterface(previous);
}

}  // namespace
