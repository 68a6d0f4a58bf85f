// The font dialog asks the user-interface service; the headless user cancels it.
#include <gtest/gtest.h>

#include <sstream>

#include "vcl/Dialogs.h"

namespace {

using namespace vcl;

// A user who picks Verdana in every font dialog, and writes down where each started.
class TFontPicker : public IUserInterface {
public:
    Integer MessageBox(const String&, const String&, Integer) override { return IDCANCEL; }
    TModalResult ShowModal(TCustomForm&) override { return mrCancel; }
    bool ExecuteFontDialog(TFont& Font) override {
        Started.push_back(Font.Name());
        Font.SetName("Verdana");
        return true;
    }
    std::vector<String> Started;
};

TEST(FontDialog, AsksTheUserInterface) {
    auto ui = std::make_shared<TFontPicker>();
    auto previous = SetUserInterface(ui);
    TFontDialog dialog(nullptr);
    dialog.Font().SetName("Arial");
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Font().Name(), "Verdana");
    EXPECT_EQ(ui->Started, (std::vector<String>{"Arial"}));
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
