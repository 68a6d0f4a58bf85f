// The component resource of Tfr_RTF.
#include "Mub2SorPack/frames/rtf_frame.h"

#include "vcl/Builder.h"

namespace mub2 {

namespace {

// Makes Ctrl plus a letter. Pass an upper-case Latin letter, since its character code is also its
// virtual key code; a lower-case one would name a different key.
vcl::TShortCut Ctrl(char Key) {
    return vcl::ShortCut(static_cast<rtl::Word>(Key), {vcl::ssCtrl});
}

}  // namespace

// Creates the images and actions first, then the menu and tool bar that link to them, and last the
// status bar and the editors. Editor comes at the end because it takes pmEditor as its popup menu.
void Tfr_RTF_Resource(Tfr_RTF& Self) {
    using namespace vcl;
    TBuilder b(Self);
    Self.SetBounds(0, 0, 640, 320);
    Self.OnResize = Method(&Self, &Tfr_RTF::FrameResize);

    b.Create<TImageList>(&Self, nullptr, "ilToolbar", &Self.ilToolbar, [](TImageList& c) {
        // The position in this list is the image index used in the action table: "FileNew" is 0,
        // "EditCut" 1 and "EditFont" 12. Add new images at the end, or renumber the table.
        for (const char* image :
             {"FileNew", "EditCut", "EditCopy", "EditPaste", "EditUndo", "FormatBold", "FormatItalic",
              "FormatUnderline", "AlignLeft", "AlignCenter", "AlignRight", "WordWrap", "EditFont"})
            c.Add(image);
    });

    // ---- Actions ----
    b.Create<TActionList>(&Self, nullptr, "alRTF", &Self.alRTF, [&](TActionList& c) {
        c.SetImages(Self.ilToolbar);
        // One update handler on the list refreshes the state of the whole set, so the actions get
        // no OnUpdate of their own.
        c.OnUpdate = Method(&Self, &Tfr_RTF::alRTFUpdate);
    });
    // One row of the action table. Field is where the created action is stored, More holds its
    // further shortcuts, Image is an index into ilToolbar, and Handler is bound to Self when the
    // action is created.
    struct TActionDef {
        const char* Name;
        TAction** Field;
        const char* Category;
        const char* Caption;
        const char* Hint;
        TShortCut ShortCut;
        std::vector<TShortCut> More;
        Integer Image;
        void (Tfr_RTF::*Handler)(rtl::TObject*);
    };
    // A shortcut of 0 means no key; the font and word wrap actions use it.
    const TShortCut none = 0;
    // clang-format off
    const std::vector<TActionDef> actions = {
        {"actFileNew", &Self.actFileNew, "File", "&Новый", "Создать новый", Ctrl('N'), {}, 0,
         &Tfr_RTF::actFileNewExecute},
        {"actEditUndo", &Self.actEditUndo, "Edit", "Отменить", "Отменить изменение", Ctrl('Z'), {}, 4,
         &Tfr_RTF::actEditUndoExecute},
        {"actEditCut", &Self.actEditCut, "Edit", "Вырезать", "Вырезать", Ctrl('X'),
         {ShortCut(VK_DELETE, {ssShift})}, 1, &Tfr_RTF::actEditCutExecute},
        {"actEditCopy", &Self.actEditCopy, "Edit", "Скопировать", "Скопировать", Ctrl('C'),
         {ShortCut(VK_INSERT, {ssCtrl})}, 2, &Tfr_RTF::actEditCopyExecute},
        {"actEditPaste", &Self.actEditPaste, "Edit", "Вставить", "Вставить", Ctrl('V'),
         {ShortCut(VK_INSERT, {ssShift})}, 3, &Tfr_RTF::actEditPasteExecute},
        {"actEditFont", &Self.actEditFont, "Edit", "&Шрифт...", "", none, {}, 12, &Tfr_RTF::actEditFontExecute},
        {"actFormatBold", &Self.actFormatBold, "Format", "Полужирный", "Полужирный", Ctrl('B'), {}, 5,
         &Tfr_RTF::actFormatBoldExecute},
        {"actFormatItalic", &Self.actFormatItalic, "Format", "Курсив", "Курсив", Ctrl('I'), {}, 6,
         &Tfr_RTF::actFormatItalicExecute},
        {"actFormatUnderline", &Self.actFormatUnderline, "Format", "Подчеркнутый", "Подчеркнутый", Ctrl('U'), {},
         7, &Tfr_RTF::actFormatUnderlineExecute},
        {"actAlignLeft", &Self.actAlignLeft, "Align", "", "Выровнять текст по левому краю", Ctrl('L'), {}, 8,
         &Tfr_RTF::actAlignExecute},
        {"actAlignCenter", &Self.actAlignCenter, "Align", "", "По центру", Ctrl('E'), {}, 9,
         &Tfr_RTF::actAlignExecute},
        {"actAlignRight", &Self.actAlignRight, "Align", "", "Выровнять текст по правому краю", Ctrl('R'), {}, 10,
         &Tfr_RTF::actAlignExecute},
        {"actWordWrap", &Self.actWordWrap, "File", "Перенос по словам", "Перенос по словам", none, {}, 11,
         &Tfr_RTF::actWordWrapExecute},
    };
    // clang-format on
    for (const TActionDef& d : actions) {
        b.Create<TAction>(&Self, Self.alRTF, d.Name, d.Field, [&](TAction& c) {
            c.SetCategory(d.Category);
            c.SetCaption(d.Caption);
            c.SetHint(d.Hint);
            c.SetShortCut(d.ShortCut);
            // Gives the clipboard actions their older keys too: Shift+Del cuts, Ctrl+Ins copies
            // and Shift+Ins pastes. The other rows pass an empty list.
            c.SetSecondaryShortCuts(d.More);
            c.SetImageIndex(d.Image);
            c.OnExecute = Method(&Self, d.Handler);
        });
    }
    // An auto-check action flips its checked state before its handler runs, so the handler sees
    // the new state and must not flip it again.
    for (TAction* a : {Self.actFormatBold, Self.actFormatItalic, Self.actFormatUnderline, Self.actWordWrap})
        a->SetAutoCheck(true);
    // The three alignment actions share actAlignExecute; the tag carries the alignment that tells
    // them apart.
    Self.actAlignLeft->SetTag(taLeftJustify);
    Self.actAlignCenter->SetTag(taCenter);
    Self.actAlignRight->SetTag(taRightJustify);
    // A common non-zero group makes the three exclusive: checking one unchecks the other two.
    for (TAction* a : {Self.actAlignLeft, Self.actAlignCenter, Self.actAlignRight}) a->SetGroupIndex(1);

    // ---- Popup menu ----
    b.Create<TPopupMenu>(&Self, nullptr, "pmEditor", &Self.pmEditor);
    b.Create<TMenuItem>(&Self, Self.pmEditor, "mniFileNew", &Self.mniFileNew,
                        [&](TMenuItem& c) { c.SetAction(Self.actFileNew); });
    b.Create<TMenuItem>(&Self, Self.pmEditor, "mniN1", &Self.mniN1, [](TMenuItem& c) { c.SetCaption("-"); });
    b.Create<TMenuItem>(&Self, Self.pmEditor, "mniEditCut", &Self.mniEditCut,
                        [&](TMenuItem& c) { c.SetAction(Self.actEditCut); });
    b.Create<TMenuItem>(&Self, Self.pmEditor, "mniEditCopy", &Self.mniEditCopy,
                        [&](TMenuItem& c) { c.SetAction(Self.actEditCopy); });
    b.Create<TMenuItem>(&Self, Self.pmEditor, "mniEditPaste", &Self.mniEditPaste,
                        [&](TMenuItem& c) { c.SetAction(Self.actEditPaste); });
    b.Create<TMenuItem>(&Self, Self.pmEditor, "mniN2", &Self.mniN2, [](TMenuItem& c) { c.SetCaption("-"); });

    b.Create<TFontDialog>(&Self, nullptr, "dlgFont", &Self.dlgFont);

    // ---- Tool bar ----
    b.Create<TToolBar>(&Self, &Self, "StandardToolBar", &Self.StandardToolBar, [&](TToolBar& c) {
        c.SetBounds(0, 0, 640, 29);
        c.SetAlign(alTop);
        c.SetFlat(true);
        c.SetAutoSize(true);
        c.SetImages(Self.ilToolbar);
        c.SetShowHint(true);
    });
    TToolBar* bar = Self.StandardToolBar;
    // The running left edge of the tool bar. Controls are positioned in the order of creation, so
    // inserting one shifts those after it.
    Integer left = 0;
    // Places the next control of the tool bar after the last one.
    const auto place = [&](TControl& c, Integer Width) {
        c.SetBounds(left, 2, Width, 22);
        left += Width;
    };
    const auto button = [&](const char* Name, TToolButton** Field, TAction* Action, TToolButtonStyle Style) {
        b.Create<TToolButton>(&Self, bar, Name, Field, [&](TToolButton& c) {
            // Separators and dividers take 8, other buttons 23. Thus btnFileNew sits at 0, sep1 at
            // 23 and btnEditCut at 31.
            place(c, Style == tbsSeparator || Style == tbsDivider ? 8 : 23);
            c.SetStyle(Style);
            if (Action) {
                c.SetAction(Action);
                c.SetImageIndex(Action->ImageIndex());
            }
        });
    };
    button("btnFileNew", &Self.btnFileNew, Self.actFileNew, tbsButton);
    button("sep1", &Self.sep1, nullptr, tbsDivider);
    button("btnEditCut", &Self.btnEditCut, Self.actEditCut, tbsButton);
    button("btnEditCopy", &Self.btnEditCopy, Self.actEditCopy, tbsButton);
    button("btnEditPaste", &Self.btnEditPaste, Self.actEditPaste, tbsButton);
    button("btnEditUndo", &Self.btnEditUndo, Self.actEditUndo, tbsButton);
    button("sep2", &Self.sep2, nullptr, tbsSeparator);
    b.Create<TComboBox>(&Self, bar, "cbbFontName", &Self.cbbFontName, [&](TComboBox& c) {
        // The five buttons and two separators before it take 5 * 23 + 2 * 8 = 131, so the font
        // list starts there and sep3 follows at 291.
        place(c, 160);
        c.SetStyle(csDropDownList);
        c.SetDropDownCount(10);
        c.SetHint("Font Name|Select font name");
        c.OnChange = Method(&Self, &Tfr_RTF::cbbFontNameChange);
    });
    button("sep3", &Self.sep3, nullptr, tbsSeparator);
    b.Create<TEdit>(&Self, bar, "edtFontSize", &Self.edtFontSize, [&](TEdit& c) {
        place(c, 32);
        c.SetText("12");
        c.SetHint("Font Size|Select font size");
        // Bound after the text is set, so the initial "12" does not reach the handler while Editor
        // does not exist yet.
        c.OnChange = Method(&Self, &Tfr_RTF::edtFontSizeChange);
    });
    b.Create<TUpDown>(&Self, bar, "udFontSize", &Self.udFontSize, [&](TUpDown& c) {
        place(c, 15);
        // The range is set before the position, which is held within it. The position of 12
        // repeats the edit's text, so the arrows start from the size shown.
        c.SetMin(1);
        c.SetMax(MaxFontSize);
        c.SetAssociate(Self.edtFontSize);
        c.SetPosition(12);
    });
    button("sep4", &Self.sep4, nullptr, tbsSeparator);
    b.Create<TColorBox>(&Self, bar, "edtFontColor", &Self.edtFontColor, [&](TColorBox& c) {
        place(c, 120);
        // cbCustomColor adds an entry that opens the colour dialog, for colours outside the two
        // named sets.
        c.SetStyle({cbStandardColors, cbExtendedColors, cbCustomColor, cbPrettyNames});
        c.OnChange = Method(&Self, &Tfr_RTF::edtFontColorChange);
    });
    button("sep5", &Self.sep5, nullptr, tbsSeparator);
    button("btnFormatBold", &Self.btnFormatBold, Self.actFormatBold, tbsCheck);
    button("btnFormatItalic", &Self.btnFormatItalic, Self.actFormatItalic, tbsCheck);
    button("btnFormatUnderline", &Self.btnFormatUnderline, Self.actFormatUnderline, tbsCheck);
    button("sep6", &Self.sep6, nullptr, tbsDivider);
    button("btnAlignLeft", &Self.btnAlignLeft, Self.actAlignLeft, tbsCheck);
    button("btnAlignCenter", &Self.btnAlignCenter, Self.actAlignCenter, tbsCheck);
    button("btnAlignRight", &Self.btnAlignRight, Self.actAlignRight, tbsCheck);
    // Grouped check buttons that stand side by side release one another; sep6 and sep7 bound the
    // group, so bold, italic and underline stay independent.
    for (TToolButton* c : {Self.btnAlignLeft, Self.btnAlignCenter, Self.btnAlignRight}) c->SetGrouped(true);
    button("sep7", &Self.sep7, nullptr, tbsDivider);
    button("btnWordWrap", &Self.btnWordWrap, Self.actWordWrap, tbsCheck);
    // Set after the button was linked, as linking copies the action's hint. The menu-wide text of
    // the action stays as it was.
    Self.btnWordWrap->SetHint("Перенос по словам (только для просмотра)");

    // ---- Status bar, buffer, editor ----
    b.Create<TStatusBar>(&Self, &Self, "StatusBar", &Self.StatusBar, [](TStatusBar& c) {
        // The heights add up to the frame: the tool bar takes 29, the editor 272 from there to
        // 301, and the status bar 19, which makes 320.
        c.SetBounds(0, 301, 640, 19);
        c.SetAlign(alBottom);
        c.SetVisible(false);
        // Panels are found by index, so their order matters: 0 is 160 wide, 1 is 80 and centred, 2
        // is 50.
        c.Panels().Add().SetWidth(160);
        TStatusPanel& modified = c.Panels().Add();
        modified.SetWidth(80);
        modified.SetAlignment(taCenter);
        c.Panels().Add().SetWidth(50);
    });
    b.Create<TRichEdit>(&Self, &Self, "redtBuffer", &Self.redtBuffer, [](TRichEdit& c) {
        c.SetBounds(0, 29, 185, 89);
        // A second rich edit that stays out of sight, with its own fixed font, so text can be
        // worked on without touching what the user sees in Editor.
        c.SetVisible(false);
        c.SetScrollBars(ssBoth);
        c.SetWordWrap(false);
        c.SetWantReturns(false);
        c.Font().SetName("Times New Roman");
        c.Font().SetSize(12);
        c.Font().SetColor(clBlack);
    });
    b.Create<TRichEdit>(&Self, &Self, "Editor", &Self.Editor, [&](TRichEdit& c) {
        c.SetBounds(0, 29, 640, 272);
        c.SetAlign(alClient);
        c.SetScrollBars(ssBoth);
        // Matches actWordWrap, which starts unchecked.
        c.SetWordWrap(false);
        c.SetPopupMenu(Self.pmEditor);
        c.OnChange = Method(&Self, &Tfr_RTF::EditorChange);
        // Fires when the caret or selection moves, even if the text is unchanged; OnChange covers
        // changes of the text.
        c.OnSelectionChange = Method(&Self, &Tfr_RTF::EditorSelectionChange);
    });
}

}  // namespace mub2
