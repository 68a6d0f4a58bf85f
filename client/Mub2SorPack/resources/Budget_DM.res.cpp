// The component resource of TBudgetDM: the four stores of the profile catalogue, a data set over
// each with its persistent fields, and the bindings of the module's handlers.
#include "Mub2SorPack/core/Budget_DM.h"

#include <initializer_list>
#include <iterator>
#include <vector>

#include "Mub2SorPack/resources/ResourceDefs.h"
#include "vcl/Builder.h"

namespace mub2 {

namespace {

using res::L;
using res::S;
using res::TDef;
using ril::TNDataSet;
using ril::TNDataStore;
using ril::TNDataType;

// A catalogue store: the provider, all rows in one fetch, header values read with RECORD_COUNT
// among them, its fields and its index.
void Store(vcl::TBuilder& b, TBudgetDM& Self, const char* Name, TNDataStore** Field, const char* Provider,
           const std::vector<TDef>& Fields, const char* IndexFields) {
    // The callback sets up the store as it is created, and the pointer lands in the module's
    // member named by Field. That member has to be filled before DataSet is called for the same
    // store, because the pointer is passed on by value.
    b.Create<TNDataStore>(&Self, nullptr, Name, Field, [&](TNDataStore& s) {
        s.SetProviderName(Provider);
        s.SetPacketSize(-1);
        s.SetHeadersUtilized(true);
        s.AddHeaderDef("RECORD_COUNT", ril::ndtLargeInt);
        // Integer entries of the tables give no length, so their Size is whatever TDef holds when
        // it is left out; only text entries state one.
        for (const TDef& f : Fields) s.AddFieldDef(f.Name, f.DataType, f.Size);
        // The same semicolon-separated list is both the active order and the one index definition.
        // Its names must be among the fields just added: "PROFILE_NAME;NAME" sorts by profile,
        // then by name within it.
        s.SetIndexFields(IndexFields);
        s.IndexDefs().Add(IndexFields);
    });
}

// An editable data set over the store, checking required fields, with a persistent field per store
// field (named after the data set and the field, of the store field's length for text).
void DataSet(vcl::TBuilder& b, TBudgetDM& Self, const char* Name, TNDataSet** Field, TNDataStore* Store,
             const char* IndexFields) {
    b.Create<TNDataSet>(&Self, nullptr, Name, Field, [&](TNDataSet& d) {
        // The store is attached before AddStoreFields runs, since the persistent fields are
        // derived from the store's definitions. A field missing from the store's table would
        // therefore have no persistent field for Bind to find.
        d.SetDataStore(Store);
        // This order belongs to the data set and may differ from the store's: cds_Coord sorts by
        // ORDER and NAME over a store indexed by NAME alone.
        d.SetIndexFields(IndexFields);
        d.SetReadOnly(false);
        d.SetValidateRequiredFields(true);
        // The module is passed as the owner, and the fields are later looked up by name through
        // the module's builder.
        sor::AddStoreFields(d, &Self);
    });
}

// The published field of a persistent field.
template <class F>
F* Bind(const vcl::TBuilder& b, F*& Member, const String& Name) {
    // F is deduced from the member's declared type, so the lookup asks for exactly that field
    // class. The member is taken by reference and filled here, and the pointer is also returned so
    // that a call can set a display property in the same statement.
    Member = &b.Find<F>(Name);
    return Member;
}

// The coordinate fields after NAME, in store order: those of BUDGET.COORDINATE, and of
// BUDGET.PROFILECOORDINATE after PROFILE_NAME and NAME.
const TDef cCoordFields[] = {
    {"FIELD_NAME", S, 50},
    {"CAPTION", S, 255},
    {"REFERENCE", S, 50},
    {"REF_PARAMS", S, 255},
    {"REF_KEYFIELD", S, 255},
    {"REF_FIELD", S, 255},
    {"DESCRIPTION", S, 255},
    {"ORDER", L},
    {"LENGTH", L},
    {"ALIGN", L},
    {"TYPE", L},
    {"DEFAULT", S, 255},
    {"REQUIRED", L},
    {"REF_CLASSNAME", S, 255},
    {"WIDTH", L},
    {"TYPEFIELD", L},
};

// The stores' fields with the coordinate fields after the leading ones.
std::vector<TDef> WithCoordFields(std::initializer_list<TDef> Leading) {
    // The leading fields are copied first and the 16 shared ones appended, so the key fields stay
    // in front: two leading fields give 18 in all, one gives 17.
    std::vector<TDef> fields(Leading);
    fields.insert(fields.end(), std::begin(cCoordFields), std::end(cCoordFields));
    return fields;
}

}  // namespace

// Works in three dependent steps: create the stores, create a data set over each, then bind each
// data set's fields to the module's members. Since fields are found by their built name, renaming
// a data set or a store field means changing the matching Bind lines and members as well.
void TBudgetDM_Resource(TBudgetDM& Self) {
    vcl::TBuilder b(Self);
    // Only attaches the handler; nothing in this function calls it.
    Self.OnCreate = vcl::Method(&Self, &TBudgetDM::DataModuleCreate);

    // ---- Stores ----
    Store(b, Self, "Profile", &Self.Profile, "BUDGET.PROFILE",
          {{"NAME", S, 50}, {"DESCRIPTION", S, 255}, {"CLIENT_OBJECT_NAME", S, 50}}, "NAME");
    // A coordinate is identified within its profile, so the index needs both names; the same NAME
    // may occur under different profiles.
    Store(b, Self, "ProfileCoord", &Self.ProfileCoord, "BUDGET.PROFILECOORDINATE",
          WithCoordFields({{"PROFILE_NAME", S, 50}, {"NAME", S, 50}}), "PROFILE_NAME;NAME");
    Store(b, Self, "Coord", &Self.Coord, "BUDGET.COORDINATE", WithCoordFields({{"NAME", S, 50}}), "NAME");
    // Its fields are written out in full because this store shares only FIELD_NAME and LENGTH with
    // the common coordinate list.
    Store(b, Self, "AlterProfileCoord", &Self.AlterProfileCoord, "BUDGET.ALTERPROFILECOORDINATE",
          {{"PROFILE_NAME", S, 50},
           {"NAME", S, 50},
           {"COORDINATE_NAME", S, 50},
           {"FIELD_NAME", S, 50},
           {"LENGTH", L}},
          "PROFILE_NAME;NAME");

    // ---- Data sets ----
    DataSet(b, Self, "cds_Profile", &Self.cds_Profile, Self.Profile, "NAME");
    // The name is the data set's name followed directly by the field's, so "cds_Profile" and
    // "NAME" give "cds_ProfileNAME".
    Bind(b, Self.cds_ProfileNAME, "cds_ProfileNAME");
    Bind(b, Self.cds_ProfileDESCRIPTION, "cds_ProfileDESCRIPTION");
    Bind(b, Self.cds_ProfileCLIENT_OBJECT_NAME, "cds_ProfileCLIENT_OBJECT_NAME");

    // Within a profile the rows follow ORDER, and NAME settles ties. Coordinates B with ORDER 1
    // and A with ORDER 2 come out as B, A, where the store's own index would give A, B.
    DataSet(b, Self, "cds_ProfileCoord", &Self.cds_ProfileCoord, Self.ProfileCoord,
            "PROFILE_NAME;ORDER;NAME");
    Bind(b, Self.cds_ProfileCoordPROFILE_NAME, "cds_ProfileCoordPROFILE_NAME");
    Bind(b, Self.cds_ProfileCoordNAME, "cds_ProfileCoordNAME");
    Bind(b, Self.cds_ProfileCoordFIELD_NAME, "cds_ProfileCoordFIELD_NAME");
    Bind(b, Self.cds_ProfileCoordCAPTION, "cds_ProfileCoordCAPTION");
    Bind(b, Self.cds_ProfileCoordREFERENCE, "cds_ProfileCoordREFERENCE");
    Bind(b, Self.cds_ProfileCoordREF_PARAMS, "cds_ProfileCoordREF_PARAMS");
    Bind(b, Self.cds_ProfileCoordREF_KEYFIELD, "cds_ProfileCoordREF_KEYFIELD");
    Bind(b, Self.cds_ProfileCoordREF_FIELD, "cds_ProfileCoordREF_FIELD");
    Bind(b, Self.cds_ProfileCoordDESCRIPTION, "cds_ProfileCoordDESCRIPTION");
    // ORDER and WIDTH get readable labels here, which replace the raw field names wherever the
    // display label is shown.
    Bind(b, Self.cds_ProfileCoordORDER, "cds_ProfileCoordORDER")->SetDisplayLabel("Порядок отображения");
    Bind(b, Self.cds_ProfileCoordLENGTH, "cds_ProfileCoordLENGTH");
    Bind(b, Self.cds_ProfileCoordALIGN, "cds_ProfileCoordALIGN");
    Bind(b, Self.cds_ProfileCoordTYPE, "cds_ProfileCoordTYPE");
    Bind(b, Self.cds_ProfileCoordDEFAULT, "cds_ProfileCoordDEFAULT");
    Bind(b, Self.cds_ProfileCoordREQUIRED, "cds_ProfileCoordREQUIRED");
    Bind(b, Self.cds_ProfileCoordREF_CLASSNAME, "cds_ProfileCoordREF_CLASSNAME");
    Bind(b, Self.cds_ProfileCoordWIDTH, "cds_ProfileCoordWIDTH")->SetDisplayLabel("Ширина");
    Bind(b, Self.cds_ProfileCoordTYPEFIELD, "cds_ProfileCoordTYPEFIELD");

    // These coordinates belong to no profile, so the order starts with ORDER itself. The bindings
    // match those of cds_ProfileCoord except for PROFILE_NAME.
    DataSet(b, Self, "cds_Coord", &Self.cds_Coord, Self.Coord, "ORDER;NAME");
    Bind(b, Self.cds_CoordNAME, "cds_CoordNAME");
    Bind(b, Self.cds_CoordFIELD_NAME, "cds_CoordFIELD_NAME");
    Bind(b, Self.cds_CoordCAPTION, "cds_CoordCAPTION");
    Bind(b, Self.cds_CoordREFERENCE, "cds_CoordREFERENCE");
    Bind(b, Self.cds_CoordREF_PARAMS, "cds_CoordREF_PARAMS");
    Bind(b, Self.cds_CoordREF_KEYFIELD, "cds_CoordREF_KEYFIELD");
    Bind(b, Self.cds_CoordREF_FIELD, "cds_CoordREF_FIELD");
    Bind(b, Self.cds_CoordDESCRIPTION, "cds_CoordDESCRIPTION");
    Bind(b, Self.cds_CoordORDER, "cds_CoordORDER")->SetDisplayLabel("Порядок отображения");
    Bind(b, Self.cds_CoordLENGTH, "cds_CoordLENGTH");
    Bind(b, Self.cds_CoordALIGN, "cds_CoordALIGN");
    Bind(b, Self.cds_CoordTYPE, "cds_CoordTYPE");
    Bind(b, Self.cds_CoordDEFAULT, "cds_CoordDEFAULT");
    Bind(b, Self.cds_CoordREQUIRED, "cds_CoordREQUIRED");
    Bind(b, Self.cds_CoordREF_CLASSNAME, "cds_CoordREF_CLASSNAME");
    Bind(b, Self.cds_CoordWIDTH, "cds_CoordWIDTH")->SetDisplayLabel("Ширина");
    Bind(b, Self.cds_CoordTYPEFIELD, "cds_CoordTYPEFIELD");

    // There is no ORDER field in this store, so the data set keeps the store's own key order.
    DataSet(b, Self, "cds_AlterProfileCoord", &Self.cds_AlterProfileCoord, Self.AlterProfileCoord,
            "PROFILE_NAME;NAME");
    // The display width of 50 characters equals the field's length in the store, so a full-length
    // profile name fits.
    Bind(b, Self.cds_AlterProfileCoordPROFILE_NAME, "cds_AlterProfileCoordPROFILE_NAME")->SetDisplayWidth(50);
    Bind(b, Self.cds_AlterProfileCoordNAME, "cds_AlterProfileCoordNAME");
    Bind(b, Self.cds_AlterProfileCoordCOORDINATE_NAME, "cds_AlterProfileCoordCOORDINATE_NAME");
    Bind(b, Self.cds_AlterProfileCoordFIELD_NAME, "cds_AlterProfileCoordFIELD_NAME");
    Bind(b, Self.cds_AlterProfileCoordLENGTH, "cds_AlterProfileCoordLENGTH");
}

}  // namespace mub2
