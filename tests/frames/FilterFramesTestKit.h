// What the tests of the budget-code filter frames share: the modules loaded as the host loads them
// over a profile catalogue the test gives, the code types of the expense classification with their
// masks, a client object of the host for the frames, and counters of the owner's notifications.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "Mub2SorPack/core/Mub2Client_Params.h"
#include "testkit/Catalogues.h"
#include "testkit/ExpenseModuleFixture.h"
#include "testkit/FakeHost.h"
#include "vcl/Forms.h"

namespace filtertest {

using rtl::Integer;
using rtl::String;
using rtl::Variant;

// The masks of the code types the frames' edits name.
inline const std::vector<std::pair<String, String>> cCodeTypes = {
    {"KFSR", "99.99"}, {"KCSR", "999.99.99"}, {"KVR", "999"},           {"KES", "999"},
    {"KADM", "999"},   {"KDF", "999"},        {"KDE", "999"},           {"KDR", "99.999"},
    {"KD", "9.99.99"}, {"KI", "99.99"},       {"INDUSTRYCODE", "99.9"}, {"GRANTINVESTMENT", "999"},
};

class FilterFramesTest : public expensetest::ExpenseModuleTest {
protected:
    void SetUp() override {
        expensetest::ExpenseModuleTest::SetUp();
        ServeProfiles();
        ServeExpense();
        Load();
        Owner.reset(vcl::Create<vcl::TForm>(nullptr));
        Obj = Kernel().Register("\\DOCLIST");
    }
    void TearDown() override {
        Owner.reset();
        expensetest::ExpenseModuleTest::TearDown();
    }

    // The profile rows of the test.
    virtual std::span<const testkit::TCoordRow> Coords() const = 0;
    virtual std::vector<String> Profiles() const = 0;

    virtual void ServeProfiles() { testkit::ServeProfiles(Server(), Profiles(), Coords()); }
    void ServeExpense() {
        testkit::ServeCodeTypes(Server(), cCodeTypes, "77");
        // The mask letter of every code type: a digit.
        Server()
            .Provider("BUDGETMASK")
            .AddRow({{"ID", "1"},
                     {"VERSION", "1"},
                     {"BUDGET_ID", "77"},
                     {"NAME", "9"},
                     {"DICTIONARY", "0123456789"}});
    }

    template <class TFrame>
    TFrame& NewFrame() {
        return *vcl::Create<TFrame>(Owner.get());
    }
    vcl::TNotifyEvent Counting(std::vector<String>& Log, const String& Name) {
        return [&Log, Name](rtl::TObject*) { Log.push_back(Name); };
    }

    std::unique_ptr<vcl::TForm> Owner;
    std::shared_ptr<testkit::FakeClientObject> Obj;
    // The owner's notifications, in order: "changed", "reference".
    std::vector<String> Events;
};

}  // namespace filtertest
