/*
 * Checks that dates written through sor::TRegistry end up as text in the settings store and come
 * back unchanged. The store is a process-wide setting, so the fixture puts one in memory in its
 * place. A key has to be opened before a date is read or written.
 */
#include "sorpack/Registry.h"

#include <gtest/gtest.h>

#include "rilpack/Params.h"
#include "rilpack/Utils.h"

namespace {

using rtl::String;

class RegistryTest : public testing::Test {
protected:
    // The previous store is kept and put back in TearDown, so other tests do not see this one.
    void SetUp() override { Previous = ril::SetSettingsStore(Store); }
    void TearDown() override { ril::SetSettingsStore(Previous); }

    std::shared_ptr<ril::TMemorySettingsStore> Store = std::make_shared<ril::TMemorySettingsStore>();
    std::shared_ptr<ril::ISettingsStore> Previous;
};

TEST_F(RegistryTest, DatesAreWrittenAsTheServersDateTextAndReadBack) {
    sor::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("Software\\Mub2SorPack", true));
    const rtl::TDateTime date = ril::NStringToDateTime("2026-01-12");
    registry.WriteDate("PreviousWorkDate", date);
    String text;
    // Read past the registry, in other letter case: key and value names ignore case, and a date
    // without a time is stored without one.
    ASSERT_TRUE(Store->ReadValue("software\\MUB2SORPACK", "previousworkdate", text));
    EXPECT_EQ(text, "2026-01-12");
    EXPECT_EQ(registry.ReadDate("PreviousWorkDate"), date);
    const rtl::TDateTime withTime = ril::NStringToDateTime("2026-01-12T10:30:00");
    registry.WriteDate("PreviousWorkDate", withTime);
    EXPECT_EQ(registry.ReadDate("PREVIOUSWORKDATE"), withTime);
}

TEST_F(RegistryTest, AMissingOrUnreadableValueRaises) {
    sor::TRegistry registry;
    registry.OpenKey("Software\\Mub2SorPack", true);
    for (const char* stored : {"", "вчера", "2026-13-40"}) {
        SCOPED_TRACE(stored);
        // The empty entry writes nothing, so the first pass tests a missing value.
        if (*stored) Store->WriteValue("Software\\Mub2SorPack", "Date", stored);
        EXPECT_THROW(registry.ReadDate("Date"), sor::ERegistryException);
    }
}

TEST_F(RegistryTest, AKeyThatHoldsNothingOpensOnlyWhenItMayBeCreated) {
    sor::TRegistry registry;
    EXPECT_FALSE(registry.OpenKey("Software\\Other", false));
    EXPECT_EQ(registry.CurrentPath(), "");
    EXPECT_THROW(registry.ReadDate("Date"), sor::ERegistryException) << "no key is open";
    EXPECT_THROW(registry.WriteDate("Date", 1), sor::ERegistryException);
    EXPECT_TRUE(registry.OpenKey("Software\\Other", true));
    // Writing a value is what lets the key open below without the permission to create it.
    registry.WriteDate("Date", 1);
    registry.CloseKey();
    EXPECT_TRUE(registry.OpenKey("Software\\Other", false));
    EXPECT_EQ(registry.CurrentPath(), "Software\\Other");
}

}  // namespace
