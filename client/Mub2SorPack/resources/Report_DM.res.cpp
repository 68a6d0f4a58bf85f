// The component resource of TReportDM: the local store RepFields and the data set cds_RepFields over
// it with its three persistent fields.
#include "Mub2SorPack/core/Report_DM.h"

#include "Mub2SorPack/resources/ResourceDefs.h"
#include "vcl/Builder.h"

namespace mub2 {

// Builds the module's components in dependency order: the store first, then the data set that
// reads Self.RepFields, then the fields that attach to Self.cds_RepFields. Moving a step up would
// hand the later component a member that is not set yet.
void TReportDM_Resource(TReportDM& Self) {
    vcl::TBuilder b(Self);
    b.Create<ril::TNDataStore>(&Self, nullptr, "RepFields", &Self.RepFields, [](ril::TNDataStore& s) {
        s.SetPacketSize(-1);
        s.AddHeaderDef("RECORD_COUNT", ril::ndtLargeInt);
        s.SetIndexFields("REPORT_NAME;NAME");
        res::AddFieldDefs(s, {{"NAME", res::S, 100}, {"REPORT_NAME", res::S, 100}, {"CAPTION", res::S, 60}});
        // The same field list as the data set's index fields below; change the two together.
        s.IndexDefs().Add("REPORT_NAME;NAME");
    });
    b.Create<ril::TNDataSet>(&Self, nullptr, "cds_RepFields", &Self.cds_RepFields, [&](ril::TNDataSet& d) {
        d.SetDataStore(Self.RepFields);
        d.SetIndexFields("REPORT_NAME;NAME");
        d.SetFiltered(true);
    });
    // The component name is the data set's name plus the field name, so "NAME" gives
    // cds_RepFieldsNAME, matching the member.
    const auto field = [&](const char* Name, vcl::TWideStringField** Member, rtl::Integer Size) {
        b.Create<vcl::TWideStringField>(&Self, nullptr, String("cds_RepFields") + Name, Member,
                                        [&](vcl::TWideStringField& f) {
                                            f.SetFieldName(Name);
                                            f.SetSize(Size);
                                            f.SetDataSet(Self.cds_RepFields);
                                        });
    };
    // The sizes repeat those of the store's definitions: 100, 100 and 60.
    field("NAME", &Self.cds_RepFieldsNAME, 100);
    field("REPORT_NAME", &Self.cds_RepFieldsREPORT_NAME, 100);
    field("CAPTION", &Self.cds_RepFieldsCAPTION, 60);
}

}  // namespace mub2
