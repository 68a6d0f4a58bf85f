/*
 * Checks the rules of component ownership: who frees whom, how names are kept unique, who hears of
 * a removal, and which hooks run during creation and destruction. TLogged and TLifeCycle write to
 * a log supplied by the test, so the log outlives them and shows the exact order. TReferrer stands
 * for a component that points at another and must drop the pointer in time. The life cycle tests
 * compare vcl::Create and Free, which run the hooks, with plain new and delete.
 */
#include "vcl/Component.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using vcl::TComponent;

// A component that writes its destruction into a shared log.
class TLogged : public TComponent {
public:
    TLogged(TComponent* AOwner, std::vector<std::string>* Log, std::string Id)
        : TComponent(AOwner), FLog(Log), FId(std::move(Id)) {}
    // Runs before the base destructor, which frees the owned components, so an owner logs itself
    // ahead of its children.
    ~TLogged() override {
        if (FLog) FLog->push_back("~" + FId);
    }

private:
    // Borrowed from the test, which must keep it alive longer than the component; null turns
    // logging off.
    std::vector<std::string>* FLog;
    std::string FId;
};

// Keeps a reference to another component and clears it when told of its removal.
class TReferrer : public TComponent {
public:
    using TComponent::TComponent;
    TComponent* Target = nullptr;
    int Removals = 0;

protected:
    // The base is called first to keep its own handling. Only a removal of the current target
    // counts, and clearing the pointer keeps Removals from rising twice for one target.
    void Notification(TComponent* AComponent, vcl::TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == vcl::opRemove && AComponent == Target) {
            Target = nullptr;
            ++Removals;
        }
    }
};

TEST(Component, OwnerFreesOwnedComponentsLastCreatedFirst) {
    std::vector<std::string> log;
    auto* owner = new TLogged(nullptr, &log, "owner");
    new TLogged(owner, &log, "a");
    auto* b = new TLogged(owner, &log, "b");
    // Owned by b, not by the outer owner, whose count therefore stays at 3.
    new TLogged(b, &log, "b1");
    new TLogged(b, &log, "b2");
    new TLogged(owner, &log, "c");
    ASSERT_EQ(owner->ComponentCount(), 3);
    EXPECT_EQ(owner->Components(1), b);
    EXPECT_EQ(b->ComponentIndex(), 1);
    EXPECT_EQ(owner->ComponentIndex(), -1);
    delete owner;
    // Children go in reverse order of creation, and each takes its own children along before the
    // next sibling: "~b" is followed by "~b2" and "~b1", then "~a".
    EXPECT_EQ(log, (std::vector<std::string>{"~owner", "~c", "~b", "~b2", "~b1", "~a"}));
}

TEST(Component, FreeingAnOwnedComponentTakesItOutOfItsOwner) {
    std::vector<std::string> log;
    TLogged owner(nullptr, &log, "owner");
    auto* a = new TLogged(&owner, &log, "a");
    auto* b = new TLogged(&owner, &log, "b");
    a->SetName("A");
    delete a;
    // The list closes up, so b moves from index 1 to 0.
    ASSERT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.Components(0), b);
    EXPECT_EQ(owner.FindComponent("A"), nullptr);
    b->Free();
    EXPECT_EQ(owner.ComponentCount(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"~a", "~b"}));
}

TEST(Component, ComponentsOutsideTheListRaise) {
    TComponent owner(nullptr);
    new TComponent(&owner);
    EXPECT_THROW(owner.Components(1), vcl::EListError);
    EXPECT_THROW(owner.Components(-1), vcl::EListError);
}

TEST(Component, FindComponentIgnoresAsciiCase) {
    TComponent owner(nullptr);
    auto* edit = new TComponent(&owner);
    edit->SetName("edtName");
    new TComponent(&owner);  // unnamed components are never found
    EXPECT_EQ(owner.FindComponent("EDTNAME"), edit);
    EXPECT_EQ(owner.FindComponent("edtname"), edit);
    EXPECT_EQ(owner.FindComponent("edtNam"), nullptr);
    // An empty name finds nothing, even though an unnamed component is in the list.
    EXPECT_EQ(owner.FindComponent(""), nullptr);
}

TEST(Component, NamesAreIdentifiersUniqueInTheOwner) {
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    auto* b = new TComponent(&owner);
    a->SetName("btnOK");
    struct TCase {
        const char* Name;
        bool Valid;
    };
    // An empty name is valid and removes the name. As the last case it leaves b unnamed, which the
    // check after the duplicate relies on.
    const TCase cases[] = {{"_x1", true},     {"x", true},    {"1x", false}, {"btn OK", false},
                           {"кнопка", false}, {"a-b", false}, {"", true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Valid)
            EXPECT_NO_THROW(b->SetName(c.Name)) << c.Name;
        else
            EXPECT_THROW(b->SetName(c.Name), vcl::EComponentError) << c.Name;
    }
    try {
        b->SetName("BTNOK");
        FAIL() << "a duplicate name was taken";
    } catch (const vcl::EComponentError& e) {
        EXPECT_EQ(e.Message(), "A component named BTNOK already exists");
    }
    // The refused rename left the name as it was.
    EXPECT_EQ(b->Name(), "");
    EXPECT_NO_THROW(a->SetName("BtnOk"));  // a component may change the case of its own name
    // Two components without owner may share a name.
    TComponent x(nullptr), y(nullptr);
    x.SetName("Same");
    EXPECT_NO_THROW(y.SetName("Same"));
}

// Sharing an owner is enough: the referrer is told without having asked for it.
TEST(Component, OwnedComponentsHearOfTheRemovalOfASibling) {
    TComponent owner(nullptr);
    auto* referrer = new TReferrer(&owner);
    auto* target = new TComponent(&owner);
    referrer->Target = target;
    delete target;
    EXPECT_EQ(referrer->Target, nullptr);
    EXPECT_EQ(referrer->Removals, 1);
}

TEST(Component, FreeNotificationReachesAcrossOwners) {
    TComponent formA(nullptr);
    TComponent moduleB(nullptr);
    auto* referrer = new TReferrer(&formA);
    auto* target = new TComponent(&moduleB);
    referrer->Target = target;
    // With different owners the referrer must register, or it would keep a pointer to the freed
    // target.
    target->FreeNotification(referrer);
    delete target;
    EXPECT_EQ(referrer->Target, nullptr);
    // The link is gone on both sides: freeing the referrer first leaves nothing dangling either.
    auto* second = new TComponent(&moduleB);
    referrer->Target = second;
    second->FreeNotification(referrer);
    // Freeing the referrer also withdraws its registration with the second component.
    delete referrer;
    delete second;  // must not notify the freed referrer (ASan would see it)
    SUCCEED();
}

TEST(Component, InsertComponentMovesBetweenOwners) {
    TComponent a(nullptr), b(nullptr);
    auto* c = new TComponent(&a);
    c->SetName("c");
    // The component leaves its old owner and takes its name along, so it can be found in the new
    // one.
    b.InsertComponent(c);
    EXPECT_EQ(c->Owner(), &b);
    EXPECT_EQ(a.ComponentCount(), 0);
    EXPECT_EQ(b.FindComponent("C"), c);
    // A name taken in the new owner refuses the move.
    auto* other = new TComponent(&a);
    other->SetName("C");
    // The clash is found before anything moves, so the component stays with its old owner.
    EXPECT_THROW(b.InsertComponent(other), vcl::EComponentError);
    EXPECT_EQ(other->Owner(), &a);
}

TEST(Component, ClassNameComesFromTheRunTimeType) {
    TReferrer r(nullptr);
    EXPECT_EQ(r.ClassName(), "TReferrer");
    TComponent c(nullptr);
    EXPECT_EQ(c.ClassName(), "TComponent");
}

// ---- creation and destruction life cycle ----

class TLifeCycle : public TComponent {
public:
    TLifeCycle(TComponent* AOwner, std::vector<std::string>* Log, bool FailInResource = false)
        : TComponent(AOwner), FLog(Log), FFail(FailInResource) {}
    std::vector<std::string>* FLog;
    bool FFail;
    // Noted while the resource is read, because the loading state has ended by the time Create
    // returns and a test can look.
    bool LoadingInResource = false;
    TComponent* Child = nullptr;

protected:
    void ReadResource() override {
        LoadingInResource = ComponentState().Contains(vcl::csLoading);
        // Made with plain new, yet it is in the loading state as well, taken from its owner. Being
        // owned by this object, it also goes when creation fails.
        Child = new TLogged(this, FLog, "child");
        FLog->push_back(std::string("child loading=") +
                        (Child->ComponentState().Contains(vcl::csLoading) ? "1" : "0"));
        // Thrown after the child exists, so a failure has something to clean up.
        if (FFail) throw rtl::Exception("resource failed");
    }
    void Loaded() override {
        TComponent::Loaded();
        FLog->push_back("Loaded");
    }
    void AfterConstruction() override {
        FLog->push_back(std::string("AfterConstruction loading=") +
                        (ComponentState().Contains(vcl::csLoading) ? "1" : "0"));
    }
    // Logs the number of owned components to show that they are still there when the hook runs.
    void BeforeDestruction() override {
        FLog->push_back(std::string("BeforeDestruction destroying=") +
                        (ComponentState().Contains(vcl::csDestroying) ? "1" : "0") +
                        " children=" + std::to_string(ComponentCount()));
    }
};

TEST(Component, CreateReadsTheResourceWhileLoadingThenFinishes) {
    std::vector<std::string> log;
    TLifeCycle* c = vcl::Create<TLifeCycle>(nullptr, &log);
    EXPECT_TRUE(c->LoadingInResource);
    EXPECT_FALSE(c->ComponentState().Contains(vcl::csLoading));
    EXPECT_FALSE(c->Child->ComponentState().Contains(vcl::csLoading));
    // Loaded runs after the resource is read, and AfterConstruction follows once the loading state
    // is over.
    EXPECT_EQ(log, (std::vector<std::string>{"child loading=1", "Loaded", "AfterConstruction loading=0"}));
    log.clear();
    c->Free();
    EXPECT_EQ(log, (std::vector<std::string>{"BeforeDestruction destroying=1 children=1", "~child"}));
}

TEST(Component, AFailingResourceFreesWhatWasMade) {
    std::vector<std::string> log;
    TComponent owner(nullptr);
    EXPECT_THROW(vcl::Create<TLifeCycle>(&owner, &log, true), rtl::Exception);
    EXPECT_EQ(owner.ComponentCount(), 0);
    // Neither Loaded nor a construction or destruction hook appears: the failed object is deleted
    // without them.
    EXPECT_EQ(log, (std::vector<std::string>{"child loading=1", "~child"}));
}

TEST(Component, DeleteFreesWithoutTheDestroyHooks) {
    std::vector<std::string> log;
    TLifeCycle* c = vcl::Create<TLifeCycle>(nullptr, &log);
    log.clear();
    // BeforeDestruction is a step of Free, not of the destructor, so plain delete skips it.
    delete c;
    EXPECT_EQ(log, (std::vector<std::string>{"~child"}));
}

TEST(Component, FreeRunsTheHooksOfOwnedComponentsWhileAllIsWhole) {
    std::vector<std::string> log;
    auto* root = new TComponent(nullptr);
    vcl::Create<TLifeCycle>(root, &log);
    vcl::Create<TLifeCycle>(root, &log);
    log.clear();
    root->Free();
    // Both hooks come before the first "~child", so a hook can still use its siblings and their
    // children.
    EXPECT_EQ(log,
              (std::vector<std::string>{"BeforeDestruction destroying=1 children=1",
                                        "BeforeDestruction destroying=1 children=1", "~child", "~child"}));
}

// Owns a logged component, whose entry in the log proves that the object was deleted despite the
// exception.
class TRaisingHook : public TComponent {
public:
    TRaisingHook(TComponent* AOwner, std::vector<std::string>* Log) : TComponent(AOwner) {
        new TLogged(this, Log, "inner");
    }

protected:
    void BeforeDestruction() override { throw rtl::Exception("hook failed"); }
};

TEST(Component, FreeDeletesEvenWhenAHookRaises) {
    std::vector<std::string> log;
    auto* c = new TRaisingHook(nullptr, &log);
    // The exception still reaches the caller, but the object is gone by then, so the test must not
    // free it again.
    EXPECT_THROW(c->Free(), rtl::Exception);
    EXPECT_EQ(log, (std::vector<std::string>{"~inner"}));
}

TEST(Component, FreeAndNilIsSafeOnNull) {
    TComponent* c = new TComponent(nullptr);
    vcl::FreeAndNil(c);
    EXPECT_EQ(c, nullptr);
    // The first call set the pointer to null, and a second one does nothing.
    vcl::FreeAndNil(c);
}

TEST(Component, APlainComponentHasNoParent) {
    TComponent a(nullptr), b(nullptr);
    // A component without parent support refuses a real parent but accepts null, which asks for
    // nothing.
    EXPECT_THROW(a.SetParentComponent(&b), vcl::EComponentError);
    EXPECT_NO_THROW(a.SetParentComponent(nullptr));
}

}  // namespace
