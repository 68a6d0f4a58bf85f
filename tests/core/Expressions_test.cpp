// Value accessors over XML, references, data sets, store rows and parameters, constants and
// name=value text; expression trees with their amount and truth rules; the cached expression
// following its store; calculated fields and the chain of calculation handlers.
#include "Mub2SorPack/core/Expressions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "rilpack/NDataSet.h"
#include "rilpack/NError.h"
#include "rilpack/Utils.h"
#include "rtl/DateUtils.h"
#include "testkit/FakeHost.h"
#include "vcl/DBFields.h"

namespace mub2 {
namespace {

using rtl::Null;

// An expression that answers what the test says and writes down every call.
class TProbeExpression : public TExpression {
public:
    // Passing Owner to the base makes the probe join that list, which then frees it. ALog may be
    // null when a test needs the call count but not the order of calls.
    TProbeExpression(TExpressionList* Owner, String AName, std::vector<String>* ALog)
        : TExpression(Owner), Name(std::move(AName)), Log(ALog) {}
    // Writes through a pointer into the test, so the flag must outlive the probe. Without a flag
    // the destructor does nothing.
    ~TProbeExpression() override {
        if (Destroyed) *Destroyed = true;
    }
    // The call is counted and logged before the callback runs, so a callback that throws still
    // leaves its trace. When OnEvaluate is set it decides the answer and Result is ignored.
    Variant Evaluate(TAbstractValueAccessor& Accessor, Int64 RowID) override {
        ++Calls;
        LastRowID = RowID;
        if (Log) Log->push_back(Name);
        if (OnEvaluate) return OnEvaluate(Accessor, RowID);
        return Result;
    }

    String Name;
    // Not owned. Several probes share one log, and that is how the order in a chain of handlers
    // becomes visible.
    std::vector<String>* Log;
    // Starts as a value other than Null because the cached expression treats Null as nothing to
    // keep.
    Variant Result = Variant("x");
    std::function<Variant(TAbstractValueAccessor&, Int64)> OnEvaluate;
    int Calls = 0;
    Int64 LastRowID = 0;
    bool* Destroyed = nullptr;
};

// VarToStr turns Null into the empty text, so this helper cannot tell the two apart. Tests that
// care about the kind of result also check VarIsStr, VarType or IsNull.
String Text(const Variant& v) {
    return rtl::VarToStr(v);
}

// ---- Owner list ---------------------------------------------------------------------------------

TEST(ExpressionListTest, ExpressionsJoinTheirOwnerAndTheListFreesThem) {
    // The flags are declared outside the inner block because the probes set them while the list is
    // destroyed at its closing brace.
    bool freed1 = false, freed2 = false;
    {
        TExpressionList owner;
        auto* e1 = new TProbeExpression(&owner, "e1", nullptr);
        auto* e2 = new TProbeExpression(&owner, "e2", nullptr);
        e1->Destroyed = &freed1;
        e2->Destroyed = &freed2;
        ASSERT_EQ(owner.Count(), 2);
        EXPECT_EQ(owner.Items(0), e1);
        EXPECT_EQ(owner.Items(1), e2);
        EXPECT_EQ(e1->Owner(), &owner);
    }
    EXPECT_TRUE(freed1);
    EXPECT_TRUE(freed2);
}

// When a constructor throws, new releases the memory and hands back no pointer. An entry left in
// the list would then dangle and be freed again with the list, so the failed object has to be gone
// from it by the time the exception arrives.
TEST(ExpressionListTest, AFailedExpressionLeavesItsOwnerList) {
    TExpressionList owner;
    new TValueExpression(&owner, Variant(1));
    try {
        new TFieldValueExpression(&owner, "");
        FAIL() << "an empty field name must raise";
    } catch (const ril::ENError& e) {
        EXPECT_EQ(e.Message(), "Не указано имя поля");
        EXPECT_EQ(e.Code(), -1);
    }
    // The one entry left is the constant made at the start, which shows that the failure removed
    // just the failed expression.
    EXPECT_EQ(owner.Count(), 1);
    // The same for the descendants that pass the name on.
    EXPECT_THROW(new TReferenceLookupExpression(&owner, "", "ID", "NAME", nullptr), ril::ENError);
    EXPECT_THROW(new TFieldValueSignExpression(&owner, ""), ril::ENError);
    EXPECT_EQ(owner.Count(), 1);
}

TEST(ExpressionListTest, AnExpressionFreedAloneOrHandedBackLeavesTheList) {
    TExpressionList owner;
    auto* a = new TValueExpression(&owner, Variant(1));
    auto* b = new TValueExpression(&owner, Variant(2));
    // Deleting an owned expression directly takes it out of the list, so the list does not free it
    // a second time. The next one moves up, and b is now at index 0.
    delete a;
    ASSERT_EQ(owner.Count(), 1);
    EXPECT_EQ(owner.Items(0), b);

    // Extract gives ownership back to the caller: the entry leaves the list without being freed
    // and its Owner becomes null. From here on the test has to delete b itself.
    owner.Extract(b);
    EXPECT_EQ(owner.Count(), 0);
    EXPECT_EQ(b->Owner(), nullptr);
    delete b;  // must not reach back into the list

    // An expression without owner belongs to whoever made it.
    TValueExpression alone(nullptr, Variant(3));
    EXPECT_EQ(alone.Owner(), nullptr);
    // The list is empty by now, so index 0 is already out of range and raises instead of answering
    // null.
    EXPECT_THROW(owner.Items(0), vcl::EListError);
}

// ---- Accessors over XML, constants, text and references -----------------------------------------

TEST(ValueAccessorTest, XMLElementAttributes) {
    xml::TXMLDocument doc = xml::TXMLDocument::Parse(R"(<LINE ID="5" CODE="0102"/>)");
    // The accessor works on the element of the document itself, so what it writes shows up in the
    // document's own XML below.
    TXMLValueAccessor accessor(doc.DocumentElement());
    EXPECT_EQ(accessor.GetValue("CODE"), "0102");
    // A missing attribute reads as empty text, so a caller cannot tell it from an attribute that
    // is present but empty.
    EXPECT_EQ(accessor.GetValue("MISSING"), "");
    accessor.SetValue("CODE", "0103");
    accessor.SetValue("NOTE", "a \"b\" & c");
    // A replaced attribute keeps its place and a new one goes to the end. Quotes and ampersands
    // are escaped in the markup, while GetValue returns them unescaped.
    EXPECT_EQ(doc.DocumentElement().XML(), R"(<LINE ID="5" CODE="0103" NOTE="a &quot;b&quot; &amp; c"/>)");
    EXPECT_EQ(accessor.GetValue("NOTE"), "a \"b\" & c");
    // The answers follow the order of the names asked for, not that of the attributes. A missing
    // name still takes its place as empty text, so positions stay aligned with the request.
    const rtl::TStringDynArray values{"a \"b\" & c", "", "5", "0103"};
    EXPECT_EQ(accessor.GetValues({"NOTE", "MISSING", "ID", "CODE"}), values);
}

TEST(ValueAccessorTest, ConstantAnswersEveryNameAndAnyWriteReplacesIt) {
    TConstValueAccessor accessor("1");
    EXPECT_EQ(accessor.GetValue("FSI_ID"), "1");
    EXPECT_EQ(accessor.GetValue(""), "1");
    // The name is ignored for writing as well as for reading: 7 written under OTHER comes back
    // under FSI_ID.
    accessor.SetValue("OTHER", "7");
    EXPECT_EQ(accessor.GetValue("FSI_ID"), "7");
    EXPECT_EQ(accessor.Value, "7");
}

TEST(ValueAccessorTest, NameValueTextIsReadTheDelimitedWay) {
    TStringValueAccessor accessor("A=1;B=2", ';');
    EXPECT_EQ(accessor.GetValue("A"), "1");
    EXPECT_EQ(accessor.GetValue("B"), "2");
    EXPECT_EQ(accessor.GetValue("C"), "");

    // Blanks outside quotes split too; quotes keep them.
    TStringValueAccessor blanks(R"(A=1 2;"B=x y";C=3)", ';');
    EXPECT_EQ(blanks.GetValue("A"), "1");
    EXPECT_EQ(blanks.GetValue("B"), "x y");
    EXPECT_EQ(blanks.GetValue("C"), "3");
    // The four items are A=1, 2, B=x y and C=3. The unquoted blank ends the first item, and the 2
    // behind it becomes an item without a name.
    EXPECT_EQ(blanks.Values().Count(), 4);
}

TEST(ValueAccessorTest, NameValueWritesAddReplaceAndRemove) {
    TStringValueAccessor accessor("A=1,B=2", ',');
    accessor.SetValue("B", "20");
    // Writing a name that is not there yet appends a pair, unlike the store parameters, where an
    // unknown name is ignored.
    accessor.SetValue("D", "4");
    EXPECT_EQ(accessor.GetValue("B"), "20");
    EXPECT_EQ(accessor.GetValue("D"), "4");
    // Writing empty text removes the whole pair instead of leaving A= behind. With D added and A
    // removed the count is 2 + 1 - 1 = 2.
    accessor.SetValue("A", "");
    EXPECT_EQ(accessor.Values().IndexOfName("A"), -1);
    EXPECT_EQ(accessor.Values().Count(), 2);
    EXPECT_EQ(accessor.Values().DelimitedText(), "B=20,D=4");
}

TEST(ValueAccessorTest, ReferenceReadsItsCurrentRowAndRefusesWrites) {
    auto ref = std::make_shared<testkit::FakeReference>("FINSOURCE", "ref_FINSOURCE", "");
    ref->AddRow({{"ID", Variant(Int64(1))}, {"CODE", Variant("01")}, {"NAME", Null()}});
    ref->AddRow({{"ID", Variant(Int64(2))}, {"CODE", Variant("02")}, {"NAME", Variant("Бюджет")}});
    // The accessor has no row index of its own: it reads whatever row the reference stands on,
    // which is the first one until something moves it.
    TReferenceValueAccessor accessor(ref);
    EXPECT_EQ(accessor.GetValue("CODE"), "01");
    EXPECT_EQ(accessor.GetValue("NAME"), "");
    // Moving the reference changes what the existing accessor answers. Code that shares a
    // reference must therefore locate its row before each read that depends on it.
    ASSERT_TRUE(ref->Locate("ID", Variant(Int64(2))));
    EXPECT_EQ(accessor.GetValue("ID"), "2");
    EXPECT_EQ(accessor.GetValue("NAME"), "Бюджет");
    try {
        accessor.SetValue("CODE", "03");
        FAIL() << "a reference is read only";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Not supported");
    }
    EXPECT_EQ(accessor.GetValue("CODE"), "02");
}

// ---- Accessors over stores and data sets --------------------------------------------------------

class StoreFixture : public testing::Test {
protected:
    // Builds a store with two rows that the accessor, cache and calculated field tests share.
    // Tests address the columns by number, 0 for ID, 1 for CODE, 2 for AMOUNT and 3 for DOC_DATE,
    // so a new column belongs at the end.
    void SetUp() override {
        owner = std::make_unique<vcl::TComponent>(nullptr);
        store = new ril::TNDataStore(owner.get());
        store->SetName("LINES");
        store->AddFieldDef("ID", ril::ndtLargeInt);
        store->AddFieldDef("CODE", ril::ndtString, 20);
        store->AddFieldDef("AMOUNT", ril::ndtCurrency);
        store->AddFieldDef("DOC_DATE", ril::ndtDateTime);
        // The store starts with exactly two parameters, and the parameter test checks that this
        // count does not grow.
        store->Params().Add("BUDGET_ID", ril::ndtLargeInt);
        store->Params().Add("FILTER", ril::ndtString);
        store->AddRow({Variant(Int64(10)), Variant("0102"), Variant("1.5"), Variant("2024-01-31")});
        // The second row has a negative amount and a Null date, which gives the tests a sign and
        // an empty value to read.
        store->AddRow({Variant(Int64(20)), Variant("0103"), Variant("-2"), Null()});
    }
    // Returns the data set closed, because fields can be added only before it is opened. It has no
    // field for DOC_DATE; the date tests add one themselves.
    ril::TNDataSet* NewDataSet() {
        auto* ds = new ril::TNDataSet(owner.get());
        ds->SetName("cds_Lines");
        ds->SetDataStore(store);
        vcl::NewField<vcl::TLargeintField>(owner.get(), ds, "ID");
        vcl::NewField<vcl::TWideStringField>(owner.get(), ds, "CODE")->SetSize(20);
        // The display format makes the text on screen differ from the plain value, so a test can
        // notice an accessor that reads the wrong one.
        vcl::NewField<vcl::TCurrencyField>(owner.get(), ds, "AMOUNT")->SetDisplayFormat(",0.00");
        return ds;
    }

    // Owns the store, the data sets and their fields. Members of a derived fixture are destroyed
    // before it, so expressions held there go away while the store still exists.
    std::unique_ptr<vcl::TComponent> owner;
    ril::TNDataStore* store = nullptr;
};

using StoreAccessorTest = StoreFixture;

TEST_F(StoreAccessorTest, RowItemsReadAsWireText) {
    TDataStoreValueAccessor first(store, 0);
    EXPECT_EQ(first.GetValue("ID"), "10");
    EXPECT_EQ(first.GetValue("code"), "0102");  // names ignore ASCII case
    EXPECT_EQ(first.GetValue("AMOUNT"), "1.5");
    EXPECT_EQ(first.GetValue("DOC_DATE"), "2024-01-31");
    TDataStoreValueAccessor second(store, 1);
    EXPECT_EQ(second.GetValue("AMOUNT"), "-2");
    EXPECT_EQ(second.GetValue("DOC_DATE"), "");
    // RecordIndex is the row's position in the store, not the value of its ID column, which is 20
    // here.
    EXPECT_EQ(second.RecordIndex, 1);

    // The row is taken when the accessor is made.
    store->SetValue(0, 1, Variant("0999"));
    EXPECT_EQ(first.GetValue("CODE"), "0102");
    EXPECT_EQ(TDataStoreValueAccessor(store, 0).GetValue("CODE"), "0999");
    // The store has rows 0 and 1, so index 2 fails as soon as the accessor is built and not at the
    // first read.
    EXPECT_THROW(TDataStoreValueAccessor(store, 2), vcl::EListError);
}

// A store row is strict where XML, name=value text and data sets answer a missing name with empty
// text. A mistyped column name therefore shows itself at once.
TEST_F(StoreAccessorTest, UnknownColumnsAndWritesRaise) {
    TDataStoreValueAccessor accessor(store, 0);
    try {
        accessor.GetValue("NOPE");
        FAIL() << "an unknown column must raise";
    } catch (const rtl::EAssertionFailed& e) {
        EXPECT_EQ(e.Message(), "Не найдена колонка NOPE");
    }
    try {
        accessor.SetValue("CODE", "1");
        FAIL() << "the plain row accessor is read only";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Not supported");
    }
    EXPECT_EQ(store->GetAsString(0, 1), "0102");
}

TEST_F(StoreAccessorTest, RowAccessorWritesItsCopyUntilSaved) {
    // This accessor changes a private copy of the row. The store sees nothing until Save, which
    // writes the changed values in one go.
    TDataStoreRowAccessor accessor(store, 0);
    accessor.SetValue("CODE", "0201");
    accessor.SetValue("AMOUNT", "7.25");
    EXPECT_EQ(accessor.GetValue("CODE"), "0201");
    EXPECT_EQ(store->GetAsString(0, 1), "0102");

    // Counts just the events with code 0, which the store sends when values change. Two columns
    // are changed above, and they must arrive as a single event.
    int changes = 0;
    store->AddEvent(
        [&](ril::TNDataStore*, Integer Code, const std::vector<Integer>&) { changes += Code == 0; });
    accessor.Save();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(store->GetAsString(0, 1), "0201");
    // Currency is a 64-bit integer scaled by 10000, so 7.25 is the raw value 72500.
    EXPECT_EQ(store->GetAsCurrency(0, 2), Currency::FromRaw(72500));
    // Values it did not touch read back as they were, the date included.
    EXPECT_EQ(store->GetAsString(0, 0), "10");
    EXPECT_EQ(store->GetAsString(0, 3), "2024-01-31");
}

TEST_F(StoreAccessorTest, RowAccessorRefusesUnknownColumnsAndBadValues) {
    TDataStoreRowAccessor accessor(store, 1);
    try {
        accessor.SetValue("NOPE", "1");
        FAIL() << "an unknown column must raise";
    } catch (const rtl::EAssertionFailed& e) {
        EXPECT_EQ(e.Message(), "Не найдена колонка NOPE");
    }
    accessor.SetValue("CODE", "0300");
    // SetValue takes the text without converting it to the column's type. The error comes from
    // Save.
    accessor.SetValue("AMOUNT", "much");
    EXPECT_THROW(accessor.Save(), ril::ENError);
    // Save is all or nothing: the new CODE was valid, but it is not stored because AMOUNT in the
    // same row failed.
    EXPECT_EQ(store->GetAsString(1, 1), "0103");
    EXPECT_EQ(store->GetAsString(1, 2), "-2");
}

// Parameters are lenient in both directions: an unknown name reads as empty and a write to it is
// dropped without an error. A caller that needs a new parameter must add it to the store first.
TEST_F(StoreAccessorTest, ParametersAreReadAndOnlyExistingOnesWritten) {
    store->Params().ParamByName("BUDGET_ID").SetAsInt64(42);
    TDataStoreParamsAccessor accessor(store);
    EXPECT_EQ(accessor.GetValue("budget_id"), "42");
    EXPECT_EQ(accessor.GetValue("FILTER"), "");
    EXPECT_EQ(accessor.GetValue("MISSING"), "");
    accessor.SetValue("FILTER", "KFSR=0102");
    accessor.SetValue("MISSING", "1");
    EXPECT_EQ(store->Params().ParamByName("FILTER").AsString(), "KFSR=0102");
    EXPECT_EQ(store->Params().Find("MISSING"), nullptr);
    EXPECT_EQ(store->Params().Count(), 2);
}

using DataSetAccessorTest = StoreFixture;

TEST_F(DataSetAccessorTest, FieldsReadAsPlainTextWithThePrefix) {
    ril::TNDataSet* ds = NewDataSet();
    ds->Open();
    // The store is changed while the data set is open, and the field reads the new amount without
    // a reopen.
    store->SetValue(0, 2, Variant("1234.5"));
    TDataSetValueAccessor plain(ds);
    EXPECT_EQ(plain.GetValue("AMOUNT"), "1234.5");  // not the display text "1 234,50"
    EXPECT_EQ(plain.GetValue("CODE"), "0102");
    EXPECT_EQ(plain.GetValue("MISSING"), "");

    // The prefix is put in front of the name asked for: DE becomes CODE and is found, while CODE
    // becomes COCODE and reads as empty.
    TDataSetValueAccessor prefixed(ds, "CO");
    EXPECT_EQ(prefixed.GetValue("DE"), "0102");
    EXPECT_EQ(prefixed.GetValue("CODE"), "");
}

TEST_F(DataSetAccessorTest, WritesPutTheDataSetIntoEditOnlyForItsFields) {
    ril::TNDataSet* ds = NewDataSet();
    ds->Open();
    TDataSetValueAccessor accessor(ds);
    // An unknown field is dropped before any edit begins. Otherwise a write with no effect would
    // leave the data set in edit and the caller with a record to post.
    accessor.SetValue("MISSING", "1");
    EXPECT_EQ(ds->State(), vcl::dsBrowse);

    // The accessor starts the edit but does not post it. The value reaches the store only with the
    // Post below, which is left to the caller.
    accessor.SetValue("AMOUNT", "3.75");
    EXPECT_EQ(ds->State(), vcl::dsEdit);
    EXPECT_EQ(ds->FieldByName("AMOUNT")->AsCurrency(), Currency::FromRaw(37500));
    ds->Post();
    EXPECT_EQ(store->GetAsString(0, 2), "3.75");

    ds->Append();
    accessor.SetValue("CODE", "0400");
    // The data set was already inserting, and the write must leave it so. The two values then go
    // into the same new record, which becomes the third row.
    EXPECT_EQ(ds->State(), vcl::dsInsert);
    accessor.SetValue("ID", "30");
    ds->Post();
    EXPECT_EQ(store->RowCount(), 3);
    EXPECT_EQ(store->GetAsString(2, 1), "0400");
}

TEST_F(DataSetAccessorTest, ProtectedAccessorWritesItsOwnFieldInsideTheCalculation) {
    ril::TNDataSet* ds = NewDataSet();
    // A calculated field has no column in the store; its value is filled in by OnCalcFields.
    auto* calc = vcl::NewField<vcl::TWideStringField>(owner.get(), ds, "CALC");
    calc->SetFieldKind(vcl::fkCalculated);
    calc->SetSize(50);
    std::vector<vcl::TDataSetState> states;
    ds->OnCalcFields = [&](vcl::TDataSet* DataSet) {
        // The accessor is told which field is its own, and the name matches CALC although it is
        // written in lower case. That field is written without starting an edit.
        TDataSetProtectedFieldAccessor accessor(DataSet, "calc");
        accessor.SetValue("CALC", "[" + accessor.GetValue("CODE") + "]");
        // Taken after the write, so dsCalcFields here proves that writing the own field did not
        // switch the data set to edit.
        states.push_back(DataSet->State());
    };
    ds->Open();
    EXPECT_EQ(ds->FieldByName("CALC")->AsString(), "[0102]");
    EXPECT_EQ(ds->State(), vcl::dsBrowse);
    // Without this check the loop below would also pass if the handler had never run.
    ASSERT_FALSE(states.empty());
    for (auto s : states) EXPECT_EQ(s, vcl::dsCalcFields);

    // Any other field puts the data set into edit; a field it lacks raises.
    ds->OnCalcFields = nullptr;
    TDataSetProtectedFieldAccessor accessor(ds, "CALC");
    // The plain data set accessor ignores an unknown field, while this one raises. The field is
    // looked up before the edit starts, so the state is still browse afterwards.
    EXPECT_THROW(accessor.SetValue("NOPE", "1"), vcl::EDatabaseError);
    EXPECT_EQ(ds->State(), vcl::dsBrowse);
    accessor.SetValue("CODE", "0555");
    EXPECT_EQ(ds->State(), vcl::dsEdit);
    EXPECT_EQ(ds->FieldByName("CODE")->AsString(), "0555");
}

// A date reads as the server's text whatever holds it, so that it goes into XML and requests as the
// server writes it; only the field's own text on screen is the screen form.
TEST_F(DataSetAccessorTest, ADateReadsAsTheServersTextFromEverySource) {
    // The parameter is declared as a string but is given a date variant below, and it must still
    // read as the server's text.
    store->Params().Add("DOC_DATE", ril::ndtString);
    ril::TNDataSet* ds = NewDataSet();
    // The fixture's data set lacks this field, and it has to be added before the first Open.
    vcl::TField* docDate = vcl::NewField<vcl::TDateTimeField>(owner.get(), ds, "DOC_DATE");
    // Both shapes of the server's text are covered: a date at midnight has no time part, and a
    // later time follows the letter T.
    struct {
        const char* Name;
        const char* Server;
        const char* Screen;
    } const dates[] = {
        {"a date", "2026-03-15", "15.03.2026"},
        {"a date with a time", "2026-03-15T10:30:00", "15.03.2026 10:30:00"},
    };
    for (const auto& d : dates) {
        SCOPED_TRACE(d.Name);
        // The parameter and the reference receive a real date value rather than text, so their
        // accessors have to do the formatting. The XML element holds just the text.
        const rtl::TDateTime value = ril::NStringToDateTime(d.Server);
        store->SetValue(0, 3, Variant(d.Server));
        store->Params().ParamByName("DOC_DATE").SetValue(rtl::VarFromDateTime(value));
        auto ref = std::make_shared<testkit::FakeReference>("DOCS", "ref_DOCS", "");
        ref->AddRow({{"DOC_DATE", rtl::VarFromDateTime(value)}});
        xml::TXMLDocument doc = xml::TXMLDocument::Parse(rtl::Format("<DOC DOC_DATE=\"%s\"/>", {d.Server}));
        ds->Open();
        // Stops here if the field does not hold the expected date, since the comparisons that
        // follow would then say nothing about formatting.
        ASSERT_EQ(docDate->AsDateTime(), value);

        // The lambdas build their accessors when called, after the row and the parameter have been
        // set for this date. The protected accessor gets X as its own field, which the data set
        // lacks, so it treats DOC_DATE like any other field. The prefixed one joins DOC_ and DATE.
        struct {
            const char* Source;
            std::function<String()> Read;
        } const sources[] = {
            {"store row", [&] { return TDataStoreValueAccessor(store, 0).GetValue("DOC_DATE"); }},
            {"copy of a store row", [&] { return TDataStoreRowAccessor(store, 0).GetValue("DOC_DATE"); }},
            {"store parameters", [&] { return TDataStoreParamsAccessor(store).GetValue("DOC_DATE"); }},
            {"data set", [&] { return TDataSetValueAccessor(ds).GetValue("DOC_DATE"); }},
            {"data set with a prefix", [&] { return TDataSetValueAccessor(ds, "DOC_").GetValue("DATE"); }},
            {"data set in its calculation",
             [&] { return TDataSetProtectedFieldAccessor(ds, "X").GetValue("DOC_DATE"); }},
            {"host reference", [&] { return TReferenceValueAccessor(ref).GetValue("DOC_DATE"); }},
            {"XML element", [&] { return TXMLValueAccessor(doc.DocumentElement()).GetValue("DOC_DATE"); }},
        };
        for (const auto& source : sources) EXPECT_EQ(source.Read(), d.Server) << source.Source;
        // On screen the field stays in the screen form.
        EXPECT_EQ(docDate->DisplayText(), d.Screen);
        EXPECT_EQ(docDate->Text(), d.Screen);
        // Closed so that the next pass can open the data set again on the changed row.
        ds->Close();
    }
}

// What the accessors read, a date field takes back; the screen form is still taken.
TEST_F(DataSetAccessorTest, ADateFieldTakesTheServersTextAndTheScreenForm) {
    ril::TNDataSet* ds = NewDataSet();
    vcl::TField* docDate = vcl::NewField<vcl::TDateTimeField>(owner.get(), ds, "DOC_DATE");
    ds->Open();
    struct {
        const char* Name;
        const char* Text;
        const char* Stored;  // the store's text afterwards
    } const cases[] = {
        {"the server's date", "2026-03-15", "2026-03-15"},
        {"the server's date and time", "2026-03-15T10:30:00", "2026-03-15T10:30:00"},
        {"the screen form", "16.03.2026", "2026-03-16"},
        {"the empty text", "", ""},
    };
    // The row is not reset between cases or between the two accessors. Every case still proves its
    // own write, because its stored text differs from the one before: the empty text ends the
    // first round and 2026-03-15 begins the second.
    for (bool calculation : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(rtl::Format("%s%s", {c.Name, calculation ? ", in the calculation" : ""}));
            std::unique_ptr<TAbstractValueAccessor> accessor;
            if (calculation)
                accessor = std::make_unique<TDataSetProtectedFieldAccessor>(ds, "X");
            else
                accessor = std::make_unique<TDataSetValueAccessor>(ds);
            accessor->SetValue("DOC_DATE", c.Text);
            EXPECT_EQ(ds->State(), vcl::dsEdit);
            ds->Post();
            EXPECT_EQ(store->GetAsString(0, 3), c.Stored);
            // The answer is in the server's form whatever form was written: 16.03.2026 reads back
            // as 2026-03-16.
            EXPECT_EQ(accessor->GetValue("DOC_DATE"), c.Stored);
        }
    }
    // Text that is no date is refused as the field refuses it, and the value stays.
    TDataSetValueAccessor accessor(ds);
    // The text has the right shape but names a day that does not exist, so checking the pattern
    // alone would let it through.
    EXPECT_THROW(accessor.SetValue("DOC_DATE", "2026-02-30"), vcl::EDatabaseError);
    ds->Cancel();
    // The last case above stored empty text, so the value that stays is Null.
    EXPECT_TRUE(docDate->IsNull());
}

// ---- Expressions ---------------------------------------------------------------------------------

enum class TOp { Add, Sub, Compare, Or, And };

// One operator with two constant operands. Expected is compared as text, so it also fixes the
// format: 0 for zero, with no trailing decimals and not empty.
struct TCurrencyCase {
    TOp Op;
    Variant Left;
    Variant Right;
    const char* Expected;
};

class CurrencyExpressionTest : public testing::TestWithParam<TCurrencyCase> {};

TEST_P(CurrencyExpressionTest, ReadsOperandsAsAmountsAndAnswersText) {
    const TCurrencyCase& c = GetParam();
    // The list owns operands and operator alike. The operator merely points at its operands.
    TExpressionList owner;
    auto* left = new TValueExpression(&owner, c.Left);
    auto* right = new TValueExpression(&owner, c.Right);
    TExpression* e = nullptr;
    switch (c.Op) {
        case TOp::Add:
            e = new TCurrAdditionExpression(&owner, left, right);
            break;
        case TOp::Sub:
            e = new TCurrSubstractionExpression(&owner, left, right);
            break;
        case TOp::Compare:
            e = new TCurrencyCompareExpression(&owner, left, right);
            break;
        case TOp::Or:
            e = new TBooleanORExpression(&owner, left, right);
            break;
        case TOp::And:
            e = new TBooleanANDExpression(&owner, left, right);
            break;
    }
    TConstValueAccessor accessor("");
    Variant result = e->Evaluate(accessor, 1);
    // Comparisons and truth operators answer text too, "1" or "0" and not a number or a boolean.
    // This lets one result serve as the operand of another expression.
    EXPECT_TRUE(rtl::VarIsStr(result));
    EXPECT_EQ(Text(result), c.Expected);
}

// "1,5" plus "1" gives 1 because the comma makes the first text no number. The blanks around "
// 2.25 " are accepted, and the raw currency 15000 is 1.5, so adding 2 gives 3.5. Truth is judged
// by amount and not by text, so "1.0" is true. The boolean true does not count as 1, nor do -1 and
// 0.9999.
INSTANTIATE_TEST_SUITE_P(Cases, CurrencyExpressionTest,
                         testing::Values(
                             // Text that is no number, the empty text and Null count as 0.
                             TCurrencyCase{TOp::Add, Variant("1.5"), Variant("x"), "1.5"},
                             TCurrencyCase{TOp::Add, Variant(""), Variant(""), "0"},
                             TCurrencyCase{TOp::Add, Null(), Null(), "0"},
                             TCurrencyCase{TOp::Add, Variant("1,5"), Variant("1"), "1"},
                             TCurrencyCase{TOp::Add, Variant(" 2.25 "), Variant("0.0001"), "2.2501"},
                             TCurrencyCase{TOp::Add, Variant(Currency::FromRaw(15000)), Variant(2), "3.5"},
                             TCurrencyCase{TOp::Sub, Variant("10"), Variant("0.25"), "9.75"},
                             TCurrencyCase{TOp::Sub, Null(), Variant("3"), "-3"},
                             TCurrencyCase{TOp::Compare, Variant("2"), Variant("3"), "-1"},
                             TCurrencyCase{TOp::Compare, Variant("3"), Variant("2"), "1"},
                             TCurrencyCase{TOp::Compare, Variant("2.0"), Variant("2"), "0"},
                             TCurrencyCase{TOp::Compare, Variant("abc"), Null(), "0"},
                             // Only exactly 1 is true.
                             TCurrencyCase{TOp::Or, Variant("2"), Variant("0"), "0"},
                             TCurrencyCase{TOp::Or, Variant("1"), Variant("0"), "1"},
                             TCurrencyCase{TOp::Or, Variant("0"), Variant("1.0"), "1"},
                             TCurrencyCase{TOp::Or, Variant("-1"), Variant("0.9999"), "0"},
                             TCurrencyCase{TOp::Or, Variant(true), Variant(""), "0"},
                             TCurrencyCase{TOp::And, Variant("1"), Variant("1"), "1"},
                             TCurrencyCase{TOp::And, Variant("1"), Variant("2"), "0"},
                             TCurrencyCase{TOp::And, Variant("1"), Null(), "0"}));

TEST(ExpressionTest, AmountTextIgnoresTheDisplaySeparators) {
    const rtl::TFormatSettings saved = rtl::FormatSettings;
    // With these settings the point in 2.25 would be a thousand separator on screen. Amount text
    // must still treat it as the decimal point, both when read and when written.
    rtl::FormatSettings.DecimalSeparator = ",";
    rtl::FormatSettings.ThousandSeparator = ".";
    // The operands live on the stack, so an operator must not free the expressions it is given.
    // They are declared first and therefore outlive the sum.
    TValueExpression a(nullptr, Variant("2.25")), b(nullptr, Variant("1000"));
    TCurrAdditionExpression sum(nullptr, &a, &b);
    TConstValueAccessor accessor("");
    const String result = Text(sum.Evaluate(accessor, 0));
    // The settings are global to the process, so they are put back for the tests that run later.
    rtl::FormatSettings = saved;
    EXPECT_EQ(result, "1002.25");
}

TEST(ExpressionTest, AmountOverflowRaisesInsteadOfWrapping) {
    // Each operand fits: scaled by 10000 it is 9 * 10^18, just below the 64-bit limit of about
    // 9.22 * 10^18. Their sum of 1.8 * 10^19 does not fit.
    TValueExpression a(nullptr, Variant("900000000000000")), b(nullptr, Variant("900000000000000"));
    TCurrAdditionExpression sum(nullptr, &a, &b);
    TConstValueAccessor accessor("");
    EXPECT_THROW(sum.Evaluate(accessor, 0), rtl::EOverflow);
}

TEST(ExpressionTest, FieldValuesSignsAndNonZero) {
    // The sign keeps the direction, while NotZero answers 1 for negative amounts as well. 0.0001
    // is the smallest amount Currency can hold and still counts as nonzero; text that is no number
    // counts as zero.
    struct {
        const char* Value;
        Integer Sign;
        Integer NotZero;
    } cases[] = {{"-0.01", -1, 1}, {"-500", -1, 1}, {"5", 1, 1},   {"0.0001", 1, 1},
                 {"0", 0, 0},      {"", 0, 0},      {"abc", 0, 0}, {"0.00", 0, 0}};
    for (const auto& c : cases) {
        // The constant accessor answers every name, so all three expressions read this case's
        // value as AMOUNT.
        TConstValueAccessor accessor(c.Value);
        TFieldValueExpression value(nullptr, "AMOUNT");
        TFieldValueSignExpression sign(nullptr, "AMOUNT");
        TFieldNotZeroExpression notZero(nullptr, "AMOUNT");
        Variant v = value.Evaluate(accessor, 0);
        EXPECT_TRUE(rtl::VarIsStr(v));
        // The plain field value is passed on unconverted: abc stays abc here although the sign
        // expression reads it as 0.
        EXPECT_EQ(Text(v), c.Value);
        Variant s = sign.Evaluate(accessor, 0);
        // Unlike the amount operators, which answer text, the sign is an integer variant.
        EXPECT_EQ(s.VarType(), rtl::varInteger) << c.Value;
        EXPECT_EQ(s.AsInteger(), c.Sign) << c.Value;
        EXPECT_EQ(notZero.Evaluate(accessor, 0).AsInteger(), c.NotZero) << c.Value;
    }
}

TEST(ExpressionTest, StringAdditionJoinsTextNullAsEmpty) {
    TExpressionList owner;
    TStringValueAccessor accessor("KFSR=0102,KCSR=1234567", ',');
    auto* kfsr = new TFieldValueExpression(&owner, "KFSR");
    auto* sep = new TValueExpression(&owner, Variant("/"));
    auto* kcsr = new TFieldValueExpression(&owner, "KCSR");
    auto* missing = new TFieldValueExpression(&owner, "KVR");
    // Evaluates to (0102 + /) + (1234567 + (empty + /)), which is 0102/1234567/. The separator
    // node is used twice in the tree, which works because operators do not own their operands.
    auto* tree = new TStringAdditionExpression(
        &owner, new TStringAdditionExpression(&owner, kfsr, sep),
        new TStringAdditionExpression(&owner, kcsr, new TStringAdditionExpression(&owner, missing, sep)));
    Variant result = tree->Evaluate(accessor, 0);
    EXPECT_TRUE(rtl::VarIsStr(result));
    EXPECT_EQ(Text(result), "0102/1234567/");

    TValueExpression number(nullptr, Variant(5)), none(nullptr, Null());
    TStringAdditionExpression mixed(nullptr, &number, &none);
    EXPECT_EQ(Text(mixed.Evaluate(accessor, 0)), "5");
    // Four leaves and four additions. The shared separator joined the list once, so it is also
    // freed once.
    EXPECT_EQ(owner.Count(), 8);
}

TEST(ExpressionTest, NestedAmountsOverAnAccessor) {
    TExpressionList owner;
    TStringValueAccessor accessor("A=10.5;B=2.25;C=x", ';');
    auto* sum = new TCurrAdditionExpression(&owner, new TFieldValueExpression(&owner, "A"),
                                            new TFieldValueExpression(&owner, "B"));
    // C holds x, which counts as 0, so the difference is 10.5 + 2.25 - 0 = 12.75. The comparison
    // with 0 then gives 1.
    auto* diff = new TCurrSubstractionExpression(&owner, sum, new TFieldValueExpression(&owner, "C"));
    auto* positive = new TCurrencyCompareExpression(&owner, diff, new TValueExpression(&owner, Variant(0)));
    EXPECT_EQ(Text(diff->Evaluate(accessor, 0)), "12.75");
    EXPECT_EQ(Text(positive->Evaluate(accessor, 0)), "1");
}

TEST(ExpressionTest, ReferenceLookupAnswersTheLookupFieldOrTheValueItself) {
    auto ref = std::make_shared<testkit::FakeReference>("KFSR", "ref_KFSR", "");
    ref->AddRow({{"CODE", Variant("0101")}, {"NAME", Variant("Общегосударственные вопросы")}});
    ref->AddRow({{"CODE", Variant("0102")}, {"NAME", Variant("Функционирование")}});
    // The arguments are the field read from the accessor, the reference field it is searched in
    // and the reference field that is answered.
    TReferenceLookupExpression lookup(nullptr, "KFSR", "CODE", "NAME", ref);

    TStringValueAccessor found("KFSR=0102", ',');
    EXPECT_EQ(Text(lookup.Evaluate(found, 0)), "Функционирование");
    // A code the reference does not know comes back as it is, so the result still shows 0999 and
    // not a blank.
    TStringValueAccessor missing("KFSR=0999", ',');
    Variant v = lookup.Evaluate(missing, 0);
    EXPECT_TRUE(rtl::VarIsStr(v));
    EXPECT_EQ(Text(v), "0999");
}

// ---- Cached expression ---------------------------------------------------------------------------

class CachedExpressionTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        // Both expressions belong to the list; the cached one points at the inner one without
        // owning it.
        inner = new TProbeExpression(&list, "inner", nullptr);
        cached = new TCachedExpression(&list, inner);
    }
    // The same accessor is passed on each call, so the row id is the one argument that varies
    // between evaluations.
    Variant Eval(Int64 RowID) { return cached->Evaluate(accessor, RowID); }

    TExpressionList list;
    TProbeExpression* inner = nullptr;
    TCachedExpression* cached = nullptr;
    TConstValueAccessor accessor{""};
};

// The cache holds one row at a time and looks at the row id, not at the accessor or the inner
// expression. Changing the inner result alone therefore goes unnoticed for row 7, and asking for
// row 8 replaces the kept value.
TEST_F(CachedExpressionTest, KeepsTheValueForOneRow) {
    inner->Result = Variant("a");
    EXPECT_EQ(Text(Eval(7)), "a");
    inner->Result = Variant("b");
    EXPECT_EQ(Text(Eval(7)), "a");
    EXPECT_EQ(inner->Calls, 1);
    EXPECT_EQ(Text(Eval(8)), "b");
    EXPECT_EQ(inner->LastRowID, 8);
    EXPECT_EQ(inner->Calls, 2);
    // 64-bit row ids are told apart.
    const Int64 big = Int64(1) << 40;
    inner->Result = Variant("big");
    EXPECT_EQ(Text(Eval(big)), "big");
    inner->Result = Variant("big+1");
    EXPECT_EQ(Text(Eval(big + 1)), "big+1");
}

// Null doubles as the sign that nothing is kept, so a row whose value is Null is computed again at
// each call. Once a real value comes, it is the third call that delivers it.
TEST_F(CachedExpressionTest, NullIsNeverKept) {
    inner->Result = Null();
    EXPECT_TRUE(Eval(3).IsNull());
    EXPECT_TRUE(Eval(3).IsNull());
    EXPECT_EQ(inner->Calls, 2);
    inner->Result = Variant("now");
    EXPECT_EQ(Text(Eval(3)), "now");
    EXPECT_EQ(inner->Calls, 3);
}

TEST_F(CachedExpressionTest, StoreChangeMakesTheSameRowComputeAgain) {
    cached->SetDataStore(store);
    EXPECT_EQ(cached->DataStore(), store);
    inner->Result = Variant("old");
    Eval(1);
    inner->Result = Variant("new");
    // Shows that the value is really kept before the store changes; otherwise the check after the
    // change would prove nothing.
    EXPECT_EQ(Text(Eval(1)), "old");
    store->SetValue(0, 1, Variant("0777"));  // event 0
    EXPECT_EQ(Text(Eval(1)), "new");
    EXPECT_EQ(inner->Calls, 2);

    // The reset holds even for the row id the reset uses itself.
    inner->Result = Variant("minus");
    EXPECT_EQ(Text(Eval(-1)), "minus");
    inner->Result = Variant("after");
    // Row id -1 has just been computed and kept as minus. If the reset merely set the kept row id
    // to -1, the next call would match it and answer minus again; the kept value has to be dropped
    // as well.
    store->AddRow({Variant(Int64(30))});
    EXPECT_EQ(Text(Eval(-1)), "after");
}

// The inner result is changed before each check, so the answer tells whether the value was kept or
// computed again. A store that is still connected by mistake would show up as the newer letter.
TEST_F(CachedExpressionTest, ChangingOrDetachingTheStoreStopsItsResets) {
    auto* other = new ril::TNDataStore(owner.get());
    other->AddFieldDef("ID", ril::ndtLargeInt);
    cached->SetDataStore(store);
    inner->Result = Variant("a");
    Eval(1);
    cached->SetDataStore(other);  // a new store forgets the value
    inner->Result = Variant("b");
    EXPECT_EQ(Text(Eval(1)), "b");
    store->AddRow({Variant(Int64(40))});  // the old store no longer reaches it
    inner->Result = Variant("c");
    EXPECT_EQ(Text(Eval(1)), "b");
    other->AddRow({Variant(Int64(1))});
    EXPECT_EQ(Text(Eval(1)), "c");

    // Detaching forgets the value just as a new store does, so the next call computes d. After
    // that, changes in the former store leave it alone.
    cached->SetDataStore(nullptr);
    inner->Result = Variant("d");
    EXPECT_EQ(Text(Eval(1)), "d");
    other->AddRow({Variant(Int64(2))});
    inner->Result = Variant("e");
    EXPECT_EQ(Text(Eval(1)), "d");
    EXPECT_EQ(cached->DataStore(), nullptr);
}

TEST_F(CachedExpressionTest, AStoreGoingAwayDetachesIt) {
    cached->SetDataStore(store);
    inner->Result = Variant("a");
    Eval(1);
    // The store tells its listeners that it is going away, and the expression must drop its
    // pointer then. Otherwise a later SetDataStore or its own destructor would reach into freed
    // memory.
    delete store;  // event 3
    store = nullptr;
    EXPECT_EQ(cached->DataStore(), nullptr);
    EXPECT_EQ(Text(Eval(1)), "a");
    inner->Result = Variant("b");
    EXPECT_EQ(Text(Eval(2)), "b");
    list.Clear();  // freeing it touches no store
}

TEST_F(CachedExpressionTest, AFreedExpressionLeavesItsStore) {
    cached->SetDataStore(store);
    // Deleting the cached expression has to undo two links, its entry in the list and its handler
    // in the store. The count of 1 below is the inner expression, which it does not free.
    delete cached;
    cached = nullptr;
    store->AddRow({Variant(Int64(50))});  // no handler of a freed expression is called
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(CachedExpressionTest, AFailedEvaluationKeepsNoValueForItsRow) {
    inner->Result = Variant("row1");
    Eval(1);
    // The value of row 1 is kept at this point. If the row id were noted before the inner
    // evaluation succeeded, the failure would leave row 2 paired with the text row1, and the next
    // call would answer it.
    inner->OnEvaluate = [](TAbstractValueAccessor&, Int64) -> Variant { throw rtl::Exception("boom"); };
    EXPECT_THROW(Eval(2), rtl::Exception);
    inner->OnEvaluate = nullptr;
    inner->Result = Variant("row2");
    EXPECT_EQ(Text(Eval(2)), "row2");
}

// ---- Calculated fields ---------------------------------------------------------------------------

TEST(CalcFieldTest, WritesTheResultThroughTheAccessor) {
    xml::TXMLDocument doc = xml::TXMLDocument::Parse(R"(<LINE A="1.25" B="2"/>)");
    TXMLValueAccessor accessor(doc.DocumentElement());
    TExpressionList owner;
    auto* sum = new TCurrAdditionExpression(&owner, new TFieldValueExpression(&owner, "A"),
                                            new TFieldValueExpression(&owner, "B"));
    // The field is given a name, a caption and the root of the expression tree. The tree stays
    // with its owner list; further down the expressions are on the stack, so the field must not
    // free them.
    TCalcField field("TOTAL", "Итого", sum);
    EXPECT_EQ(field.FieldName, "TOTAL");
    EXPECT_EQ(field.Fieldcaption, "Итого");
    ASSERT_NE(field.Calculator(), nullptr);
    EXPECT_EQ(field.Calculator()->Expression, sum);
    // Evaluates the tree with the given accessor and writes the result back through the same one.
    // TOTAL did not exist in the element and is added: 1.25 + 2 = 3.25.
    field.Evaluate(accessor, 0);
    EXPECT_EQ(accessor.GetValue("TOTAL"), "3.25");

    // A date result is written as the server's text, as the accessors read dates.
    TValueExpression date(nullptr, rtl::VarFromDateTime(rtl::EncodeDate(2026, 3, 15)));
    TCalcField dated("DOC_DATE", "", &date);
    dated.Evaluate(accessor, 0);
    EXPECT_EQ(accessor.GetValue("DOC_DATE"), "2026-03-15");

    TValueExpression none(nullptr, Null());
    TCalcField empty("NOTE", "", &none);
    // An old value is put in first so that the effect of Null can be seen: it overwrites the
    // attribute with empty text and does not skip the write.
    accessor.SetValue("NOTE", "old");
    empty.Evaluate(accessor, 0);
    EXPECT_EQ(accessor.GetValue("NOTE"), "");
}

// Fixture for fields that hook themselves into the data set's OnCalcFields. The shared log gives
// the order of the handlers, while the states and row ids show under which conditions the
// expressions ran.
class AutoCalcFieldTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        ds = NewDataSet();
        // Installed before any calculated field exists, so it stands at the end of the chain and
        // must still be called after the fields' own handlers.
        ds->OnCalcFields = [this](vcl::TDataSet* DataSet) {
            log.push_back("previous");
            EXPECT_EQ(DataSet, ds);
        };
    }
    // A probe that writes down its calls and the state of the data set.
    TProbeExpression* Probe(const String& Name, const String& Result) {
        auto* p = new TProbeExpression(&list, Name, &log);
        // Result is captured by value because the parameter is gone when the callback runs.
        // Reading CODE through the accessor shows that the expression is working on the record
        // being calculated.
        p->OnEvaluate = [this, Result](TAbstractValueAccessor& Accessor, Int64 RowID) {
            states.push_back(ds->State());
            rowIDs.push_back(RowID);
            return Variant(Result + Accessor.GetValue("CODE"));
        };
        return p;
    }
    // Computes the current record again and answers the calls it made.
    std::vector<String> Recalc() {
        // Opening and moving calculate as well, so the log is emptied first and holds just the
        // calls of this refresh.
        log.clear();
        ds->Refresh();
        return log;
    }

    TExpressionList list;
    ril::TNDataSet* ds = nullptr;
    std::vector<String> log;
    std::vector<vcl::TDataSetState> states;
    std::vector<Int64> rowIDs;
};

TEST_F(AutoCalcFieldTest, AddsATextFieldAndComputesItWithoutEditing) {
    // The stored amounts are 1.5 and -2, so adding 10 gives 11.5 for the first row and 8 for the
    // second.
    auto* sum = new TCurrAdditionExpression(&list, new TFieldValueExpression(&list, "AMOUNT"),
                                            new TValueExpression(&list, Variant("10")));
    // The calculated field takes no owner in its constructor, so it is handed to the list
    // explicitly, which then frees it.
    list.Add(new TAutoCalcField(ds, "TOTAL", "Итого", sum));
    vcl::TField* field = ds->FindField("TOTAL");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->FieldKind(), vcl::fkCalculated);
    EXPECT_EQ(field->Size(), 255);
    EXPECT_EQ(field->DisplayLabel(), "Итого");

    ds->Open();
    EXPECT_EQ(field->AsString(), "11.5");
    // The calculation must leave the record untouched: no edit is started and nothing is marked as
    // modified, or moving to the next row would post a change.
    EXPECT_EQ(ds->State(), vcl::dsBrowse);
    EXPECT_FALSE(ds->Modified());
    ds->Next();
    EXPECT_EQ(field->AsString(), "8");
    EXPECT_EQ(store->GetAsString(1, 2), "-2");  // the stored row is untouched
}

TEST_F(AutoCalcFieldTest, FieldsChainTheLastMadeFirstWithTheCurrentRowID) {
    auto* f1 = new TAutoCalcField(ds, "F1", "", Probe("f1", "1:"));
    auto* f2 = new TAutoCalcField(ds, "F2", "", Probe("f2", "2:"));
    list.Add(f1);
    list.Add(f2);
    ds->Open();
    EXPECT_EQ(ds->FieldByName("F1")->AsString(), "1:0102");
    EXPECT_EQ(ds->FieldByName("F2")->AsString(), "2:0102");
    // A new field puts its handler in front and calls the one it found there afterwards. The
    // newest therefore runs first and the handler set by the fixture last.
    EXPECT_EQ(Recalc(), (std::vector<String>{"f2", "f1", "previous"}));
    for (auto s : states) EXPECT_EQ(s, vcl::dsCalcFields);
    // The expression receives the store's own row id and not the row's position or its ID column.
    // It is the key a cached expression uses to tell rows apart.
    for (auto id : rowIDs) EXPECT_EQ(id, store->GetRowID(0));
    // Emptied so that the last entry is sure to come from the calculation after the move.
    rowIDs.clear();
    ds->Last();
    ASSERT_FALSE(rowIDs.empty());
    EXPECT_EQ(rowIDs.back(), store->GetRowID(1));
}

// The fields are not added to the list here, because the test deletes them itself in an order of
// its choosing.
TEST_F(AutoCalcFieldTest, DestroyedFieldsGiveTheChainBack) {
    auto* f1 = new TAutoCalcField(ds, "F1", "", Probe("f1", "1:"));
    auto* f2 = new TAutoCalcField(ds, "F2", "", Probe("f2", "2:"));
    auto* f3 = new TAutoCalcField(ds, "F3", "", Probe("f3", "3:"));
    ds->Open();
    EXPECT_EQ(Recalc(), (std::vector<String>{"f3", "f2", "f1", "previous"}));

    // The handler of f3 leads to f2, so removing f2 must join f3 directly to f1. Putting an old
    // handler back into the data set would lose f3 from the chain.
    delete f2;  // from the middle of the chain
    EXPECT_EQ(Recalc(), (std::vector<String>{"f3", "f1", "previous"}));
    // Nothing stands in front of f3, so this time the data set's own event has to be changed to
    // lead to f1.
    delete f3;  // the head
    EXPECT_EQ(Recalc(), (std::vector<String>{"f1", "previous"}));
    delete f1;
    EXPECT_EQ(Recalc(), (std::vector<String>{"previous"}));
    // The calculated fields stay in the data set, empty.
    EXPECT_EQ(ds->FieldByName("F1")->AsString(), "");
}

TEST_F(AutoCalcFieldTest, WithoutAPreviousHandlerTheDataSetEndsWithNone) {
    ds->OnCalcFields = nullptr;
    auto* f = new TAutoCalcField(ds, "F1", "", Probe("f1", ""));
    ds->Open();
    EXPECT_EQ(Recalc(), (std::vector<String>{"f1"}));
    delete f;
    // The event must be truly empty again, not a handler that does nothing, since code may test
    // whether one is assigned.
    EXPECT_FALSE(static_cast<bool>(ds->OnCalcFields));
    EXPECT_TRUE(Recalc().empty());
}

TEST_F(AutoCalcFieldTest, AFieldOutlivingItsDataSetTouchesNothing) {
    auto* f = new TAutoCalcField(ds, "F1", "", Probe("f1", ""));
    list.Add(f);
    ds->Open();
    // The data set goes first, although the field has hooked its event and created a field in it.
    // The calculated field must learn of this and forget the data set.
    delete ds;
    ds = nullptr;
    EXPECT_EQ(f->DataSet(), nullptr);
    // Frees the calculated field. With the data set gone there is no handler to give back, and
    // trying to do so would touch freed memory.
    list.Clear();
}

TEST_F(AutoCalcFieldTest, AFailedAdditionInstallsNothing) {
    ds->Open();
    // An open data set takes no new fields, so the constructor fails. The probe is built before
    // that as an argument and stays in the list.
    EXPECT_THROW(new TAutoCalcField(ds, "F1", "", Probe("f1", "")), vcl::EDatabaseError);
    EXPECT_EQ(ds->FindField("F1"), nullptr);
    ds->Close();
    // The data set is closed now, so the name CODE, which is already taken, is the sole reason for
    // this failure.
    EXPECT_THROW(new TAutoCalcField(ds, "CODE", "", Probe("dup", "")), vcl::EDatabaseError);
    // The data set keeps the handler it had.
    log.clear();
    // The event is called directly because the data set is closed and would not calculate by
    // itself. A handler left behind by a failed constructor would add its probe's name to the log.
    ds->OnCalcFields(ds);
    EXPECT_EQ(log, (std::vector<String>{"previous"}));
    EXPECT_EQ(list.Count(), 2);  // the probes, freed with the list
}

}  // namespace
}  // namespace mub2
