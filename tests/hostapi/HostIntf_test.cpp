/*
 * Pins down what callers of the host interfaces rely on: how object paths and key lists are split,
 * when two interface pointers mean one object, and how the global kernel is swapped. The object
 * tests build a fake kernel and register objects in it, so no real host is needed. The last test
 * works on the global kernel pointer instead, which scope objects set and restore, and therefore
 * expects it to be null before and after.
 */
#include "hostapi/HostIntf.h"

#include <gtest/gtest.h>

#include "testkit/FakeHost.h"

namespace {

using hostapi::IClientObject;
using hostapi::IClientObjectPtr;
using rtl::String;
using rtl::TStringDynArray;

struct PathCase {
    String Path;
    TStringDynArray Names;
};

class SplitObjectPathTest : public testing::TestWithParam<PathCase> {};

TEST_P(SplitObjectPathTest, GivesTheNamesOfThePath) {
    EXPECT_EQ(hostapi::SplitObjectPath(GetParam().Path), GetParam().Names) << GetParam().Path;
}

// The leading backslash is optional, so the first two cases give the same single name. Names are
// compared exactly as written, with blanks and Cyrillic letters kept.
INSTANTIATE_TEST_SUITE_P(Paths, SplitObjectPathTest,
                         testing::Values(PathCase{"\\ESTIMATE", {"ESTIMATE"}},
                                         PathCase{"ESTIMATE", {"ESTIMATE"}},
                                         PathCase{"\\EXPBUDGETLINEINFO_M\\ExpBudgetLineInfo",
                                                  {"EXPBUDGETLINEINFO_M", "ExpBudgetLineInfo"}},
                                         PathCase{"A\\B\\C", {"A", "B", "C"}},
                                         PathCase{"\\Окно\\Дочь", {"Окно", "Дочь"}},
                                         PathCase{"\\A B\\C", {"A B", "C"}},
                                         // No object path at all: nothing, an empty name anywhere.
                                         PathCase{"", {}}, PathCase{"\\", {}}, PathCase{"\\\\A", {}},
                                         PathCase{"\\A\\\\B", {}}, PathCase{"\\A\\", {}}));

// Unlike the path splitter, this one keeps empty names: n semicolons give n + 1 names. So ";;"
// gives three empty names, and an empty string gives one empty name rather than an empty list.
TEST(SplitKeyFieldsTest, SplitsAtEverySemicolon) {
    EXPECT_EQ(hostapi::SplitKeyFields("KFSR_CODE;KCSR_CODE;FSR_ID"),
              (TStringDynArray{"KFSR_CODE", "KCSR_CODE", "FSR_ID"}));
    EXPECT_EQ(hostapi::SplitKeyFields("LINE_ID"), TStringDynArray{"LINE_ID"});
    EXPECT_EQ(hostapi::SplitKeyFields(""), TStringDynArray{""});
    EXPECT_EQ(hostapi::SplitKeyFields("A;"), (TStringDynArray{"A", ""}));
    EXPECT_EQ(hostapi::SplitKeyFields(";;"), (TStringDynArray{"", "", ""}));
}

TEST(SameObjectTest, ComparesTheObjectWhateverInterfacePointsAtIt) {
    auto kernel = testkit::FakeKernel::Create();
    auto ref = kernel->RegisterReference("\\REF");
    auto other = kernel->RegisterReference("\\OTHER");

    // One object is held here through two different interface types. The pointers may hold
    // different addresses, so comparing them directly would not settle whether the object is the
    // same.
    IClientObjectPtr asObject = ref;
    hostapi::IReferencePtr asReference = ref;
    EXPECT_TRUE(hostapi::SameObject(asObject, asReference));
    EXPECT_TRUE(hostapi::SameObject(asReference.get(), static_cast<IClientObject*>(ref.get())));
    EXPECT_FALSE(hostapi::SameObject(asObject, other));
    // Null on one side is a different object, while null on both sides counts as the same.
    EXPECT_FALSE(hostapi::SameObject(asObject, nullptr));
    EXPECT_FALSE(hostapi::SameObject(nullptr, asObject));
    EXPECT_TRUE(hostapi::SameObject(IClientObjectPtr(), IClientObjectPtr()));

    IClientObjectPtr kernelAsObject = kernel;
    hostapi::ILocalKernelPtr kernelAsKernel = kernel;
    EXPECT_TRUE(hostapi::SameObject(kernelAsObject, kernelAsKernel));
}

// The objects are held as plain IClientObject pointers, so the answer has to come from the object
// at run time and not from the static type. A null pointer gives a null interface instead of an
// error.
TEST(SupportsTest, GivesTheInterfaceOnlyWhenTheObjectOffersIt) {
    auto kernel = testkit::FakeKernel::Create();
    IClientObjectPtr ref = kernel->RegisterReference("\\REF");
    IClientObjectPtr plain = kernel->Register("\\PLAIN");
    IClientObjectPtr root = kernel;

    EXPECT_TRUE(hostapi::Supports<hostapi::IReference>(ref));
    EXPECT_FALSE(hostapi::Supports<hostapi::IReference>(plain));
    EXPECT_FALSE(hostapi::Supports<hostapi::IReference>(nullptr));
    EXPECT_TRUE(hostapi::Supports<hostapi::ILocalKernel>(root));
    EXPECT_FALSE(hostapi::Supports<hostapi::ILocalKernel>(plain));
}

TEST(SharedFromThisTest, APlainPointerGivesTheCountedObjectBack) {
    auto kernel = testkit::FakeKernel::Create();
    auto obj = kernel->Register("\\FORM");
    IClientObject* held = obj.get();  // as a frame holds it, without a reference
    IClientObjectPtr again = held->shared_from_this();
    EXPECT_EQ(again.get(), static_cast<IClientObject*>(obj.get()));
    // Both counts are read while again is alive. A second, separate owner group would show up here
    // as two different counts, and the object would later be destroyed twice.
    EXPECT_EQ(again.use_count(), obj.use_count());
}

TEST(EHostErrorTest, IsARuntimeExceptionWithTheStatus) {
    try {
        throw hostapi::EHostError("Нет объекта", 42);
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Нет объекта");
        // Catching by reference to the base keeps the real type, so a handler written for
        // rtl::Exception can still get at the status.
        auto* host = dynamic_cast<const hostapi::EHostError*>(&e);
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(host->ErrorCode(), 42);
    }
    EXPECT_EQ(hostapi::EHostError("x").ErrorCode(), hostapi::EHostError::GeneralFailure);
    EXPECT_LT(hostapi::EHostError::GeneralFailure, 0);  // a failure status
}

TEST(LocalKernelTest, TheScopeInstallsItsKernelAndPutsBackThePrevious) {
    // The global must start out null, because the scope puts back whatever it found and the final
    // check expects null again.
    ASSERT_EQ(hostapi::LocalKernel, nullptr);
    {
        testkit::FakeHostScope outer;
        EXPECT_TRUE(hostapi::SameObject(hostapi::LocalKernel, outer.KernelPtr()));
        {
            testkit::FakeHostScope inner;
            EXPECT_TRUE(hostapi::SameObject(hostapi::LocalKernel, inner.KernelPtr()));
            EXPECT_FALSE(hostapi::SameObject(hostapi::LocalKernel, outer.KernelPtr()));
        }
        // The inner scope restores the outer kernel, not null, so scopes can be nested as long as
        // they end in reverse order.
        EXPECT_TRUE(hostapi::SameObject(hostapi::LocalKernel, outer.KernelPtr()));

        // Calls through the global reach the installed fake and its log.
        outer.Kernel().Register("\\ESTIMATE");
        ASSERT_TRUE(hostapi::LocalKernel->FindObject("\\ESTIMATE"));
        // The log holds exactly one entry: registering the object through the fake writes none,
        // and the single lookup writes its argument and its result.
        EXPECT_EQ(outer.Kernel().Log(),
                  std::vector<String>{"kernel.FindObject(\"\\ESTIMATE\") -> \\ESTIMATE"});
    }
    EXPECT_EQ(hostapi::LocalKernel, nullptr);
}

}  // namespace
