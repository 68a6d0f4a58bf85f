// A component whose holder frees it: Free runs its destroy hooks when the holder goes.
#include <gtest/gtest.h>

#include <vector>

#include "vcl/Component.h"

namespace {

std::vector<rtl::String> Log;

class THooked : public vcl::TComponent {
public:
    explicit THooked(vcl::TComponent* AOwner) : TComponent(AOwner) {}
    ~THooked() override { Log.push_back("deleted"); }

protected:
    void BeforeDestruction() override { Log.push_back("hook"); }
};

TEST(FreeOnExit, FreesWithTheDestroyHooks) {
    Log.clear();
    {
        const vcl::TFreeOnExit<THooked> held(vcl::Create<THooked>(nullptr));
        EXPECT_TRUE(Log.empty());
    }
    EXPECT_EQ(Log, (std::vector<rtl::String>{"hook", "deleted"}));
    const vcl::TFreeOnExit<THooked> none;
    EXPECT_EQ(none.get(), nullptr);
}

}  // namespace
