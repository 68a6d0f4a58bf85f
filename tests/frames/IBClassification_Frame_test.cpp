// The classification frames bound by component names: their set-up from the coordinate catalogue,
// the attribute round trip of a document element (the reuse of a frame included), multi-select, and
// the reference frame that asks the host reference itself.
#include "Mub2SorPack/frames/IBClassification_Frame.h"

#include <gtest/gtest.h>

#include "FilterFramesTestKit.h"
#include "Mub2SorPack/frames/ExReference_Frame.h"
#include "vcl/Builder.h"

namespace filtertest {
namespace {

using mub2::TIBClassificationFrame;
using mub2::TIBPayIncClassificationFrame;
using mub2::TIBRecExpClassificationFrame;
using sor::TReferenceEdit;
using testkit::TCoordRow;

// A frame of the tests' own: a reference coordinate with a check box, a name with one "_" and one
// without, and a suffix for its labels.
class TTestClassificationFrame : public TIBClassificationFrame {
public:
    explicit TTestClassificationFrame(vcl::TComponent* AOwner) : TIBClassificationFrame(AOwner) {}
    // The suffix goes between the catalogue caption and the colon, so this label ends up as "Бланк
    // расходов (роспись):". Any other component name gets an empty string and so no suffix.
    String GetLabelSuffix(const String& ComponentName) override {
        return ComponentName == "lbl_ESTIMATE_ID" ? " (роспись)" : String();
    }

protected:
    // Builds the components in code. The order of the edits here matters, because getXMLdata
    // writes its attributes in the same order: ESTIMATE_ID, NOTE, KFSR_CODE. The edit refPlain has
    // no "_" in its name, so it has no field and is there to be skipped.
    void ReadResource() override {
        vcl::TBuilder b(*this);
        b.Create<vcl::TLabel>(this, this, "lbl_ESTIMATE_ID",
                              [](vcl::TLabel& c) { c.SetCaption("lbl_ESTIMATE_ID"); });
        b.Create<TReferenceEdit>(this, this, "ref_ESTIMATE_ID");
        b.Create<vcl::TCheckBox>(this, this, "chk_ESTIMATE_FLAG");
        b.Create<TReferenceEdit>(this, this, "ref_NOTE");
        b.Create<TReferenceEdit>(this, this, "refPlain");
        b.Create<TReferenceEdit>(this, this, "ref_KFSR_CODE");
    }
};

class ClassificationFrameTest : public FilterFramesTest {
protected:
    // Coords and Profiles are pure virtual in the base and have to be defined, but the base reads
    // them only in its own ServeProfiles, which this class overrides.
    std::span<const TCoordRow> Coords() const override { return {}; }
    std::vector<String> Profiles() const override { return {}; }
    // The coordinate catalogue: the expense codes but KDR, and the estimate reference.
    void ServeProfiles() override {
        // Empty lists give a catalogue without profiles; the coordinates are then added straight
        // to its table. SetUp calls this before Load, so the rows are there when the modules load.
        testkit::TProfileCatalogue catalogue = testkit::ServeProfiles(Server(), {}, {});
        struct TCoord {
            const char* Name;
            const char* Caption;
            const char* Reference;
            const char* Params;
            const char* KeyField;
            const char* Field;
            const char* Type;
        };
        // TYPE "1" is a code: it gets the mask of the code type named in REFERENCE, and empty key
        // and result fields fall back to CODE. TYPE "2" is a plain reference with no mask. The
        // coordinate and its reference may differ in name, as KESR and KES do, and the edits are
        // matched by the coordinate.
        const TCoord coords[] = {
            {"KFSR", "КФСР", "KFSR", "SHOW_ALL=1", "", "DESCRIPTION", "1"},
            {"KCSR", "КЦСР", "KCSR", "", "", "", "1"},
            {"KVR", "КВР", "KVR", "", "", "", "1"},
            {"KESR", "КОСГУ", "KES", "", "", "", "1"},
            {"KADMR", "КВСР", "KADM", "", "", "", "1"},
            {"KDF", "КДФ", "KDF", "", "", "", "1"},
            {"KDE", "КДЭ", "KDE", "", "", "", "1"},
            {"ESTIMATE", "Бланк расходов", "ESTIMATE", "ESTIMATES", "ID", "CAPTION", "2"},
        };
        // The counter serves as both ID and ORDER, so the coordinates are numbered from 1 in the
        // order of the array.
        rtl::Integer id = 0;
        for (const TCoord& c : coords)
            catalogue.Coordinates.AddRow({{"ID", rtl::IntToStr(++id)},
                                          {"VERSION", "1"},
                                          {"NAME", c.Name},
                                          {"CAPTION", c.Caption},
                                          {"REFERENCE", c.Reference},
                                          {"REF_PARAMS", c.Params},
                                          {"REF_KEYFIELD", c.KeyField},
                                          {"REF_FIELD", c.Field},
                                          {"TYPE", c.Type},
                                          {"ORDER", rtl::IntToStr(id)}});
    }

    template <class TFrame>
    TFrame& Frame() {
        return NewFrame<TFrame>();
    }
    // The cast gives null both for a missing name and for a component of another type. Throwing
    // then fails the one test with the name in the message instead of reading through a null
    // pointer.
    static TReferenceEdit& Edit(vcl::TComponent& Frame, const String& Name) {
        auto* edit = dynamic_cast<TReferenceEdit*>(Frame.FindComponent(Name));
        if (!edit) throw std::logic_error("no edit " + Name);
        return *edit;
    }
    static vcl::TLabel& Label(vcl::TComponent& Frame, const String& Name) {
        return *dynamic_cast<vcl::TLabel*>(Frame.FindComponent(Name));
    }
};

TEST_F(ClassificationFrameTest, NamesGiveTheCoordinateAndTheField) {
    // Init is not called, as the two functions under test work on the name alone.
    TIBClassificationFrame& f = Frame<TIBClassificationFrame>();
    struct TCase {
        const char* Name;
        const char* Coord;
        const char* Field;
    };
    // The field is all that follows the first "_", and the coordinate is the field without its
    // last "_" part. So ref_A_B_C gives the field A_B_C and the coordinate A_B, ref_NOTE has a
    // field but no coordinate, and ref__CODE has the field _CODE and an empty coordinate.
    const TCase cases[] = {
        {"ref_KFSR_CODE", "KFSR", "KFSR_CODE"},
        {"ref_KADMD_CODE", "KADMD", "KADMD_CODE"},
        {"lbl_KD_CODE", "KD", "KD_CODE"},
        {"ref_NOTE", "", "NOTE"},
        {"refPlain", "", ""},
        {"ref_A_B_C", "A_B", "A_B_C"},
        {"ref__CODE", "", "_CODE"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(f.GetCoordName(c.Name), c.Coord);
        EXPECT_EQ(f.GetFieldName(c.Name), c.Field);
    }
}

TEST_F(ClassificationFrameTest, InitSetsTheCataloguedEditsAndLabelsUp) {
    TIBRecExpClassificationFrame& f = Frame<TIBRecExpClassificationFrame>();
    // The argument of Init ends up in RefOnly: false leaves the edits open to typing, and the next
    // test passes true.
    f.Init(false);
    TReferenceEdit& kfsr = Edit(f, "ref_KFSR_CODE");
    EXPECT_EQ(kfsr.RefName(), "KFSR");
    EXPECT_EQ(kfsr.RefParams(), "SHOW_ALL=1");
    EXPECT_FALSE(kfsr.RefOnly());
    EXPECT_EQ(kfsr.KeyFieldName(), "CODE");  // empty in the catalogue
    EXPECT_EQ(kfsr.ResultFieldName(), "DESCRIPTION");
    // The code type's mask 99.99 is extended by ";0;_". In a VCL edit mask the 0 keeps the literal
    // dots out of the text and "_" is the blank shown for a missing digit.
    EXPECT_EQ(kfsr.EditMask(), "99.99;0;_");
    EXPECT_EQ(Label(f, "lbl_KFSR_CODE").Caption(), "КФСР:");
    TReferenceEdit& kesr = Edit(f, "ref_KESR_CODE");
    // The edit is found under the coordinate KESR, but reference and mask come from KES, the name
    // in the REFERENCE column.
    EXPECT_EQ(kesr.RefName(), "KES");
    EXPECT_EQ(kesr.ResultFieldName(), "CODE");
    EXPECT_EQ(kesr.EditMask(), "999;0;_");
    // KDR is not in the catalogue: its edit and label keep their designed settings.
    TReferenceEdit& kdr = Edit(f, "ref_KDR_CODE");
    EXPECT_EQ(kdr.RefName(), "");
    EXPECT_EQ(kdr.KeyFieldName(), "ID");
    EXPECT_EQ(kdr.ResultFieldName(), "CAPTION");
    EXPECT_EQ(kdr.EditMask(), "");
    EXPECT_EQ(Label(f, "lbl_KDR_CODE").Caption(), "lbl_KDR_CODE");
    // A pick shows the code without dots.
    mub2::Mub2ClientParams->SetDisplayDotInCodes(true);
    // The mask 99.99 has room for four digits, so the key 102 is padded on the left to 0102. The
    // edit shows the code made from the key and not the caption passed with it, and the dot
    // setting switched on above makes no difference.
    kfsr.Pick(Variant("102"), "Функционирование");
    EXPECT_EQ(kfsr.Text(), "0102");
}

TEST_F(ClassificationFrameTest, ReferenceCoordinatesCheckBoxesAndSuffixes) {
    TTestClassificationFrame& f = Frame<TTestClassificationFrame>();
    f.Init(true);
    TReferenceEdit& estimate = Edit(f, "ref_ESTIMATE_ID");
    EXPECT_EQ(estimate.RefName(), "ESTIMATE");
    EXPECT_EQ(estimate.RefParams(), "ESTIMATES");
    EXPECT_EQ(estimate.KeyFieldName(), "ID");
    EXPECT_EQ(estimate.ResultFieldName(), "CAPTION");
    EXPECT_EQ(estimate.EditMask(), "");
    // A coordinate of TYPE 2 gets neither a mask nor this handler.
    EXPECT_FALSE(estimate.OnRefToEdit);
    EXPECT_TRUE(estimate.RefOnly());
    EXPECT_TRUE(Edit(f, "ref_KFSR_CODE").RefOnly());
    EXPECT_EQ(Label(f, "lbl_ESTIMATE_ID").Caption(), "Бланк расходов (роспись):");
    // A check box takes the bare catalogue caption, without the colon that labels get.
    EXPECT_EQ(dynamic_cast<vcl::TCheckBox*>(f.FindComponent("chk_ESTIMATE_FLAG"))->Caption(),
              "Бланк расходов");
    // Names without a coordinate are left alone.
    EXPECT_TRUE(Edit(f, "ref_NOTE").RefOnly());
    EXPECT_EQ(Edit(f, "ref_NOTE").RefName(), "");
}

TEST_F(ClassificationFrameTest, getXMLdataWritesEveryEditWithAFieldNameEmptyOnesToo) {
    TTestClassificationFrame& f = Frame<TTestClassificationFrame>();
    f.Init(false);
    Edit(f, "ref_KFSR_CODE").SetText("0102");
    Edit(f, "ref_NOTE").SetText("примечание");
    Edit(f, "refPlain").SetText("не пишется");
    xml::TXMLDocument doc;
    xml::TXMLElement line = doc.CreateElement("LINE");
    f.getXMLdata(line);
    // The attributes follow the order in which ReadResource creates the edits, not the order in
    // which the test fills them. The text of refPlain does not appear at all.
    EXPECT_EQ(line.XML(), "<LINE ESTIMATE_ID=\"\" NOTE=\"примечание\" KFSR_CODE=\"0102\"/>");
}

TEST_F(ClassificationFrameTest, TheAttributeRoundTripAndAFrameReusedForTheNextDocument) {
    TIBRecExpClassificationFrame& f = Frame<TIBRecExpClassificationFrame>();
    f.Init(false);
    xml::TXMLDocument doc;
    ASSERT_TRUE(
        doc.LoadXML("<DOC KFSR_CODE=\"01.02\" KCSR_CODE=\"10203\" KVR_CODE=\"244\" KDR_CODE=\"7\"/>"));
    // Loading brings each code to the digits of its mask: 01.02 loses its dot, 10203 grows from
    // five digits to seven, and 7 becomes 00007 under 99.999.
    f.setXMLdata(doc.DocumentElement());
    EXPECT_EQ(Edit(f, "ref_KFSR_CODE").Text(), "0102");
    EXPECT_EQ(Edit(f, "ref_KCSR_CODE").Text(), "0010203");  // padded to the mask 999.99.99
    // The code type's mask formats, whether the catalogue holds the coordinate or not.
    EXPECT_EQ(Edit(f, "ref_KDR_CODE").Text(), "00007");
    xml::TXMLElement out = doc.CreateElement("DOC");
    f.getXMLdata(out);
    EXPECT_EQ(out.XML(),
              "<DOC KFSR_CODE=\"0102\" KCSR_CODE=\"0010203\" KVR_CODE=\"244\" KESR_CODE=\"\" KADMR_CODE=\"\" "
              "KDF_CODE=\"\" KDE_CODE=\"\" KDR_CODE=\"00007\"/>");

    // The next document has other codes and none for KCSR and KDR: nothing of the first stays.
    Edit(f, "ref_KCSR_CODE").SetValue(Variant("10203"));
    // KCSR now comes as an empty attribute, while KVR and KDR have no attribute at all; both cases
    // must empty the edit. The value set on KCSR just before stands for an earlier pick, which has
    // to go together with the text.
    ASSERT_TRUE(doc.LoadXML("<DOC KFSR_CODE=\"0104\" KCSR_CODE=\"\" KESR_CODE=\"221\"/>"));
    f.setXMLdata(doc.DocumentElement());
    xml::TXMLElement next = doc.CreateElement("DOC");
    f.getXMLdata(next);
    EXPECT_EQ(next.XML(),
              "<DOC KFSR_CODE=\"0104\" KCSR_CODE=\"\" KVR_CODE=\"\" KESR_CODE=\"221\" KADMR_CODE=\"\" "
              "KDF_CODE=\"\" KDE_CODE=\"\" KDR_CODE=\"\"/>");
    EXPECT_TRUE(Edit(f, "ref_KCSR_CODE").Value().IsNull());
    // KFSR has a new text but a null value: loading a document fills in the code and leaves no
    // picked key behind it.
    EXPECT_TRUE(Edit(f, "ref_KFSR_CODE").Value().IsNull());
}

TEST_F(ClassificationFrameTest, SetMultiselectAppendsAtEachCallAndCodeEditsTakeLists) {
    TIBPayIncClassificationFrame& f = Frame<TIBPayIncClassificationFrame>();
    TIBRecExpClassificationFrame& g = Frame<TIBRecExpClassificationFrame>();
    g.Init(false);
    // setMultiselect adds to the parameters without looking for an earlier MULTISELECT, so it is
    // not idempotent. Called twice after Init, it turns SHOW_ALL=1 into a string with the setting
    // in it two times.
    g.setMultiselect();
    g.setMultiselect();
    TReferenceEdit& kfsr = Edit(g, "ref_KFSR_CODE");
    EXPECT_EQ(kfsr.RefParams(), "SHOW_ALL=1,MULTISELECT=1,MULTISELECT=1");
    // The mask has to go, since a list such as 0102,0001 would not fit into 99.99.
    EXPECT_EQ(kfsr.EditMask(), "");
    EXPECT_EQ(Edit(g, "ref_KDR_CODE").RefParams(), "");  // not catalogued
    mub2::Mub2ClientParams->SetDisplayDotInCodes(false);
    // The picked keys arrive as one string with commas. Each part is padded by itself to the four
    // digits of KFSR, so 102 becomes 0102 and 1 becomes 0001.
    kfsr.Pick(Variant("102,1"), "");
    EXPECT_EQ(kfsr.Text(), "0102,0001");
    // The income frame has none of its coordinates in the catalogue.
    f.Init(false);
    f.setMultiselect();
    // Its name gives the coordinate KD, which the catalogue lacks, so even setMultiselect leaves
    // the parameters empty.
    EXPECT_EQ(Edit(f, "ref_KD_CODE").RefParams(), "");
    EXPECT_EQ(Edit(f, "ref_KD_CODE").Width(), 192);
}

TEST_F(ClassificationFrameTest, ClearAndIsReferencesClear) {
    TIBClassificationFrame& empty = Frame<TIBClassificationFrame>();
    // A frame without any edits counts as clear.
    EXPECT_TRUE(empty.isReferencesClear());
    TIBRecExpClassificationFrame& f = Frame<TIBRecExpClassificationFrame>();
    // The frame is used without Init here: clearing and the check for it do not depend on the
    // catalogue.
    EXPECT_TRUE(f.isReferencesClear());
    // A pick leaves both a text and a value in the edit, and Clear has to remove the two of them.
    Edit(f, "ref_KDE_CODE").Pick(Variant("101"), "101");
    EXPECT_FALSE(f.isReferencesClear());
    f.Clear();
    EXPECT_TRUE(f.isReferencesClear());
    EXPECT_TRUE(Edit(f, "ref_KDE_CODE").Value().IsNull());
}

// ---- The reference frames -------------------------------------------------------------------

TEST_F(ClassificationFrameTest, TheExReferenceFrameAsksTheHostReferenceItself) {
    auto ref = Kernel().RegisterReference("\\DOCLIST\\org_ref", "ORG");
    // The row and the XML data below differ on purpose. INN is 7701 in the row and another text in
    // the XML, so the result tells which of the two a frame has read.
    ref->AddRow({{"ID", Variant("5")}, {"INN", Variant("7701")}, {"KPP", rtl::Null()}});
    ref->PutXMLData("<ROW INN=\"не то\"/>");
    mub2::TExReferenceFrame& f = NewFrame<mub2::TExReferenceFrame>();
    EXPECT_EQ(rtl::VarToStr(f.GetRefValue(ref, "INN")), "7701");
    EXPECT_TRUE(f.GetRefValue(ref, "KPP").IsNull());
    // An error of the host must reach the caller as EHostError. If it were turned into a null, it
    // would look the same as the empty KPP above.
    ref->FailNext("GetFieldValue", "Справочник закрыт");
    EXPECT_THROW(f.GetRefValue(ref, "INN"), hostapi::EHostError);
    EXPECT_THROW(f.GetRefValue(nullptr, "INN"), rtl::Exception);
    // The base frame reads the row's XML data.
    sor::TReferenceFrame& base = NewFrame<sor::TReferenceFrame>();
    EXPECT_EQ(rtl::VarToStr(base.GetRefValue(ref, "INN")), "не то");
    // The XML data has no KPP attribute, and the base frame gives null for it rather than an
    // error.
    EXPECT_TRUE(base.GetRefValue(ref, "KPP").IsNull());
}

}  // namespace
}  // namespace filtertest
