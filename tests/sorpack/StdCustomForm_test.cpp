// The base form of host objects: its client object and parameters, its handlers bound by its
// resource, the close action, the first-showing flag, and the references it initialises.
#include "sorpack/StdCustomForm.h"

#include <gtest/gtest.h>

#include <vector>

#include "rilpack/Utils.h"
#include "sorpack/RefEdit.h"
#include "testkit/FakeHost.h"
#include "vcl/Builder.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"

namespace {

using rtl::String;

// A descendant whose handlers write down that they ran and call the base's.
class TTracedForm : public sor::TStdCustomForm {
public:
    using TStdCustomForm::TStdCustomForm;

    std::vector<String> Calls;
    // Copy of the flag taken inside FormShow. It has to be kept here because the flag is already
    // down by the time Show returns.
    bool FlagSeenAtShow = false;
    // This pointer and pnlInner stay null until ReadResource fills them through the builder's out
    // arguments.
    sor::TReferenceEdit* refOwned = nullptr;
    vcl::TPanel* pnlInner = nullptr;

    // Raises the flag during creation, so that the first show has something to clear.
    void FormCreate(rtl::TObject* Sender) override {
        Calls.push_back("create");
        SetLoadOnFirstShow(true);
        TStdCustomForm::FormCreate(Sender);
    }
    // The flag is read before the base handler is called; in the reverse order FlagSeenAtShow
    // would record the cleared value.
    void FormShow(rtl::TObject* Sender) override {
        Calls.push_back("show");
        FlagSeenAtShow = LoadOnFirstShow();
        TStdCustomForm::FormShow(Sender);
    }
    void FormClose(rtl::TObject* Sender, vcl::TCloseAction& Action) override {
        Calls.push_back("close");
        TStdCustomForm::FormClose(Sender, Action);
    }
    void FormDestroy(rtl::TObject* Sender) override {
        Calls.push_back("destroy");
        TStdCustomForm::FormDestroy(Sender);
    }

protected:
    // Applies the base form's resource first, then adds two children with the form itself as both
    // leading arguments. That makes refOwned a direct component of the form, which
    // InitAllReferences depends on.
    void ReadResource() override {
        sor::TStdCustomForm_Resource(*this);
        vcl::TBuilder b(*this);
        b.Create<sor::TReferenceEdit>(this, this, "refOwned", &refOwned);
        b.Create<vcl::TPanel>(this, this, "pnlInner", &pnlInner);
    }
};

TEST(StdCustomFormTest, TheResourceBindsTheFormsHandlersToTheVirtualOnes) {
    TTracedForm* form = vcl::Create<TTracedForm>(nullptr);
    EXPECT_EQ(form->Calls, (std::vector<String>{"create"}));
    form->Show();
    EXPECT_TRUE(form->FlagSeenAtShow) << "the descendant reads the flag before the base's FormShow";
    EXPECT_FALSE(form->LoadOnFirstShow()) << "the base clears it once the form was shown";
    form->Close();
    EXPECT_EQ(form->Calls, (std::vector<String>{"create", "show", "close"}));
    // Lives outside the form because Calls is destroyed together with it and cannot be read after
    // Free.
    std::vector<String> atDestroy;
    TTracedForm* traced = form;
    // Takes the place of the bound handler, so it has to call FormDestroy itself. Copying Calls
    // after that call is what brings "destroy" into the list.
    traced->OnDestroy = [&](rtl::TObject* Sender) {
        traced->FormDestroy(Sender);
        atDestroy = traced->Calls;
    };
    form->Free();
    EXPECT_EQ(atDestroy, (std::vector<String>{"create", "show", "close", "destroy"}));
}

TEST(StdCustomFormTest, TheCloseActionClosesOnEscape) {
    TTracedForm* form = vcl::Create<TTracedForm>(nullptr);
    form->Show();
    ASSERT_NE(form->CloseAction, nullptr);
    EXPECT_EQ(form->CloseAction->Caption(), "Закрыть");
    EXPECT_EQ(form->CloseAction->ActionList(), form->ActionList);
    // This is more than a query: a matching shortcut runs the close action, so the form is hidden
    // and "close" is the last call recorded.
    EXPECT_TRUE(form->IsShortCut(vcl::ShortCut(vcl::VK_ESCAPE, {})));
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(form->Calls.back(), "close");
    form->Free();
}

TEST(StdCustomFormTest, InitKeepsTheParametersAndTheObjectWithoutAReference) {
    auto kernel = testkit::FakeKernel::Create();
    TTracedForm* form = vcl::Create<TTracedForm>(nullptr);
    {
        auto obj = kernel->Register("\\EDITOR");
        // The quotes keep "NAME=a b" one item although its value contains a space.
        form->Init(obj, "MODE=PLAN,\"NAME=a b\",FILTERED=1");
        EXPECT_EQ(form->GetObj(), obj);
        EXPECT_EQ(form->EditParams().Values("MODE"), "PLAN");
        EXPECT_EQ(form->EditParams().Values("NAME"), "a b");
        EXPECT_EQ(form->EditParams().Values("FILTERED"), "1");
        obj->Close();
    }
    // The local handle ended with the block above, so once the kernel goes nothing here keeps the
    // object alive, and the form's own link must not do so either.
    kernel.reset();
    EXPECT_EQ(form->GetObj(), nullptr) << "an object that has gone is none";
    EXPECT_EQ(form->GetFormRegistryKey(), ril::RegRootKeyPath() + "\\Forms\\TTracedForm");
    bool processed = false;
    form->NotifyEvent(nullptr, 8, rtl::Variant(String("1")), processed);
    EXPECT_FALSE(processed) << "the base takes no notification";
    form->Free();
}

TEST(StdCustomFormTest, InitAllReferencesGivesTheObjectToTheReferencesOwnedDirectly) {
    auto kernel = testkit::FakeKernel::Create();
    auto obj = kernel->Register("\\EDITOR");
    TTracedForm* form = vcl::Create<TTracedForm>(nullptr);
    // A reference edit of a frame-like owner inside the form is not the form's own.
    auto* inner = vcl::Create<vcl::TPanel>(form->pnlInner);
    // Owned by inner, which pnlInner owns, so it sits two levels below the form's direct
    // components and must stay without an object.
    auto* foreign = vcl::Create<sor::TReferenceEdit>(inner);
    sor::TStdDocForm::InitAllReferences(form, obj);
    EXPECT_EQ(form->refOwned->Obj(), obj);
    EXPECT_EQ(foreign->Obj(), nullptr);
    // A null form is accepted and nothing is done.
    sor::TStdDocForm::InitAllReferences(nullptr, obj);
    form->Free();
}

}  // namespace
