// The component resource of TTfr_ProfileSetup.
#include "Mub2SorPack/budget_editor/ProfileSetup_Frame.h"

#include "vcl/Builder.h"

namespace mub2 {

// Lays out a profile list with a column of four buttons. The actions are created first and carry
// the captions and handlers, and each button only points to its action, so a caption or enabled
// state is changed on the action.
void TTfr_ProfileSetup_Resource(TTfr_ProfileSetup& Self) {
    vcl::TBuilder b(Self);
    Self.SetWidth(543);
    Self.SetHeight(334);
    b.Create<vcl::TActionList>(&Self, nullptr, "ActionList", &Self.ActionList);
    auto action = [&](const char* Name, vcl::TAction** Field, const char* Caption, bool Updated) {
        b.Create<vcl::TAction>(&Self, Self.ActionList, Name, Field, [&](vcl::TAction& c) {
            c.SetCaption(Caption);
            // Only actions passed with true share actUpdate. actAdd has no update handler, so its
            // state does not follow the others.
            if (Updated) c.OnUpdate = vcl::Method(&Self, &TTfr_ProfileSetup::actUpdate);
        });
    };
    action("actSave", &Self.actSave, "Сохранить", true);
    action("actAdd", &Self.actAdd, "Добавить", false);
    action("actDelete", &Self.actDelete, "Удалить", true);
    Self.actDelete->OnExecute = vcl::Method(&Self, &TTfr_ProfileSetup::actDeleteExecute);
    action("actApply", &Self.actApply, "Применить", true);
    b.Create<vcl::TLabel>(&Self, &Self, "lblProfile", &Self.lblProfile, [](vcl::TLabel& c) {
        c.SetBounds(10, 8, 100, 16);
        c.SetCaption("Список профилей:");
    });
    b.Create<vcl::TListBox>(&Self, &Self, "ListBox", &Self.ListBox, [&](vcl::TListBox& c) {
        c.SetBounds(7, 32, 434, 289);
        // Anchored on all sides, the list grows with the frame, while the buttons keep their size
        // and follow the right edge.
        c.SetAnchors({vcl::akLeft, vcl::akTop, vcl::akRight, vcl::akBottom});
        c.OnDblClick = vcl::Method(&Self, &TTfr_ProfileSetup::ListBoxDblClick);
    });
    auto button = [&](const char* Name, vcl::TButton** Field, Integer Top, vcl::TAction* Action) {
        b.Create<vcl::TButton>(&Self, &Self, Name, Field, [&](vcl::TButton& c) {
            // The list ends at 7 + 434 = 441, which leaves a gap of 10 before the buttons.
            c.SetBounds(451, Top, 81, 25);
            c.SetAnchors({vcl::akTop, vcl::akRight});
            c.SetAction(Action);
        });
    };
    button("btnAdd", &Self.btnAdd, 32, Self.actAdd);
    button("btnSave", &Self.btnSave, 64, Self.actSave);
    button("btnDelete", &Self.btnDelete, 96, Self.actDelete);
    button("btnApply", &Self.btnApply, 128, Self.actApply);
}

}  // namespace mub2
