// The filter frame's texts: what the user types into its code and text fields (through the input
// guards), the filter a list form puts back from its parameters (SetFilter) and the frame's saved
// settings (SetParams). Whatever comes in, each typed text stays one value of the parameter text
// and one attribute of the filter XML, both of which read back; the row test, the value list and
// the settings run without error, and the settings written read back as the same settings.
//
// Input: a byte of choices (bit 0: multi-budget mode, bits 1 and 2: the boxes of the two edits
// checked), then texts separated by zero bytes: the code mask, the text typed into the code edit,
// the text typed into the reference edit, the filter to put back, its prefix, the settings.
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "Mub2SorPack/frames/LineFilter_Frame.h"
#include "rilpack/NDataStore.h"
#include "sorpack/RefEdit.h"
#include "testkit/PackageFixture.h"
#include "testkit/StoreFixtures.h"
#include "vcl/Builder.h"
#include "vcl/Forms.h"
#include "xml/XMLDoc.h"

namespace {

// A frame of a code field (KFSR_CODE over edKFSR) and a reference read as key and as typed text
// (PURPOSEFULGRANT_ID and PURPOSEFULGRANT_CODE over edGrant), each edit with its box; the code
// mask is the input's.
class TFuzzFilterFrame : public mub2::TCustomFilterFrame {
public:
    TFuzzFilterFrame(vcl::TComponent* AOwner, std::string Mask)
        : TCustomFilterFrame(AOwner), FMask(std::move(Mask)) {}

    sor::TReferenceEdit* Edit(const char* Name) const {
        return dynamic_cast<sor::TReferenceEdit*>(FindComponent(std::string("ed") + Name));
    }
    vcl::TCheckBox* Box(const char* Name) const {
        return dynamic_cast<vcl::TCheckBox*>(FindComponent(std::string("chk") + Name));
    }
    rtl::Integer FieldCount() const { return FFields.Count(); }

protected:
    void ReadResource() override {
        TCustomFilterFrame::ReadResource();
        vcl::TBuilder b(*this);
        for (const auto& edit :
             {std::pair<const char*, const char*>{"KFSR", "KFSR"}, {"Grant", "PURPOSEFULGRANT"}}) {
            b.Create<sor::TReferenceEdit>(this, this, std::string("ed") + edit.first,
                                          [&](sor::TReferenceEdit& e) {
                                              e.SetRefName(edit.second);
                                              e.SetRefOnly(false);
                                          });
            b.Create<vcl::TCheckBox>(this, this, std::string("chk") + edit.first);
        }
    }
    void AfterConstruction() override {
        TCustomFilterFrame::AfterConstruction();
        const mub2::TGetMaskEvent mask = [this](sor::TCustomReferenceEdit*) { return FMask; };
        FFields.AddObject("KFSR_CODE",
                          new mub2::TStringFieldDef(Edit("KFSR"), Box("KFSR"), mub2::ctCode, mask));
        FFields.AddObject("PURPOSEFULGRANT_ID",
                          new mub2::TLargeIntFieldDef(Edit("Grant"), Box("Grant"), mub2::ctRef, mask));
        FFields.AddObject("PURPOSEFULGRANT_CODE",
                          new mub2::TStringFieldDef(Edit("Grant"), Box("Grant"), mub2::ctRefText, mask));
    }

private:
    std::string FMask;
};

struct TPackage {
    testkit::PackageScope Scope;
    std::unique_ptr<vcl::TForm> Owner{vcl::Create<vcl::TForm>(nullptr)};
    std::shared_ptr<testkit::FakeClientObject> Obj = Scope.Kernel().Register("\\LIST");
};
TPackage* gPackage = nullptr;

std::string Settings(TFuzzFilterFrame& frame) {
    rtl::TStringList params;
    frame.GetParams(params, "F_");
    return params.Text();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gPackage = new TPackage();  // lives as long as the run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    fuzz::TInput input(Data, Size);
    const std::uint8_t choices = input.Byte();
    const std::string mask = input.Part(), code = input.Part(), text = input.Part();
    const std::string filter = input.Part(), prefix = input.Part(), settings = input.Part();

    const std::unique_ptr<TFuzzFilterFrame> frame(vcl::Create<TFuzzFilterFrame>(gPackage->Owner.get(), mask));
    frame->Init(gPackage->Obj, {}, {});
    frame->SetMultiBudget((choices & 1) != 0);
    frame->Edit("KFSR")->TypeText(code);
    frame->Edit("Grant")->TypeText(text);
    frame->Box("KFSR")->SetChecked((choices & 2) != 0);
    frame->Box("Grant")->SetChecked((choices & 4) != 0);

    // One entry per field in the parameter text, whatever was typed.
    rtl::TStringList params;
    params.SetCommaText(frame->GetFilterParams());
    FUZZ_CHECK(params.Count() == frame->FieldCount(), "entries: " + params.CommaText());
    for (rtl::Integer i = 0; i < params.Count(); ++i)
        FUZZ_CHECK(
            params.Names(i).size() > 5 && params.Names(i).substr(params.Names(i).size() - 5) == "_LIST",
            params[i]);
    // One attribute and its flag per field in the XML, which reads back.
    for (const bool extra : {false, true}) {
        xml::TXMLDocument doc;
        const std::string xmlText = frame->GetFilterXML(extra);
        FUZZ_CHECK(doc.LoadXML(xmlText), xmlText);
        FUZZ_CHECK(doc.DocumentElement().AttributeCount() == 2 * frame->FieldCount(), xmlText);
    }
    qv::TStringValueList values;
    frame->GetFilterValues(values, (choices & 8) != 0, (choices & 16) != 0);

    // The row test over a row of the typed texts.
    const std::unique_ptr<ril::TNDataStore> store(
        testkit::NewStore(gPackage->Owner.get(), {"KFSR_CODE", "PURPOSEFULGRANT_ID", "PURPOSEFULGRANT_CODE"},
                          {{code, "77", text}}, {"PURPOSEFULGRANT_ID"}));
    bool accept = true;
    frame->Filter(store.get(), 0, accept);
    (void)mub2::TCustomFilterFrame::NormFilterValues(code);

    // A filter put back, then the settings: written, read into a new frame and written again,
    // they are the same.
    frame->SetFilter(filter, prefix, (choices & 32) != 0);
    rtl::TStringList given;
    given.SetText(settings);
    frame->SetParams(given, "F_");
    const std::string saved = Settings(*frame);
    const std::unique_ptr<TFuzzFilterFrame> again(vcl::Create<TFuzzFilterFrame>(gPackage->Owner.get(), mask));
    again->Init(gPackage->Obj, {}, {});
    rtl::TStringList savedList;
    savedList.SetText(saved);
    again->SetParams(savedList, "F_");
    FUZZ_CHECK(Settings(*again) == saved, "settings:\n" + saved + "read back as\n" + Settings(*again));
    frame->ClearFilter();
    return 0;
}
