// The data-set model of vcl/DB: fields and their values, states and events, editing, calculated and
// lookup fields, data sources and links, DisableControls counting, the cursor and bookmarks. The
// records come from a data store through TNDataSet, the data set the package uses, so these tests
// stand with rilpack's.
#include "vcl/DB.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "rilpack/NDataSet.h"
#include "rtl/SysUtils.h"
#include "vcl/DBFields.h"

using namespace vcl;
using rtl::Currency;
using rtl::Null;
using rtl::String;
using rtl::Variant;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// A data module: the owner of a store, a data set over it and the data set's persistent fields.
class DataSetTest : public testing::Test {
protected:
    // Leaves the store empty and the data set closed, so that a test can still add rows and
    // persistent fields before it opens. The order of the AddFieldDef calls fixes the column
    // numbers used with the store later: ID is 0, CODE 1, NAME 2, AMOUNT 3, DAY 4 and KIND_ID 5.
    void SetUp() override {
        owner = std::make_unique<TComponent>(nullptr);
        store = new ril::TNDataStore(owner.get());
        store->SetName("strLines");
        store->AddFieldDef("ID", ril::ndtLargeInt);
        store->AddFieldDef("CODE", ril::ndtString, 10);
        store->AddFieldDef("NAME", ril::ndtString, 100);
        store->AddFieldDef("AMOUNT", ril::ndtCurrency);
        store->AddFieldDef("DAY", ril::ndtDateTime);
        store->AddFieldDef("KIND_ID", ril::ndtLargeInt);
        ds = new ril::TNDataSet(owner.get());
        ds->SetName("cds");
        ds->SetDataStore(store);
    }
    // Appends a row straight to the store, bypassing the data set's states and events. The amount
    // is passed as text for the store to convert, and DAY is left Null.
    void AddRow(rtl::Int64 id, const String& code, const String& name, const String& amount = "",
                const Variant& kind = Null()) {
        store->AddRow({Variant(id), Variant(code), Variant(name), Variant(amount), Null(), kind});
    }
    // The kinds matter to the lookup tests: 1 and 2 exist among the kinds made by MakeKindLookup,
    // while 7 has no match there.
    void AddRows() {
        AddRow(1, "0101", "Первая", "10.5", rtl::Int64(1));
        AddRow(2, "0102", "Вторая", "20", rtl::Int64(2));
        AddRow(3, "0103", "Третья", "", rtl::Int64(7));
    }
    // Persistent fields as a resource declares them.
    void AddPersistentFields() {
        NewField<TLargeintField>(owner.get(), ds, "ID");
        NewField<TWideStringField>(owner.get(), ds, "CODE")->SetSize(10);
        NewField<TWideStringField>(owner.get(), ds, "NAME")->SetDisplayLabel("Наименование");
        NewField<TCurrencyField>(owner.get(), ds, "AMOUNT");
        NewField<TDateTimeField>(owner.get(), ds, "DAY");
        NewField<TLargeintField>(owner.get(), ds, "KIND_ID");
    }
    // Collects one field's text over the records in cursor order and then puts the cursor back.
    // The walk moves the data set itself, so its scroll events and calculations run; only the
    // attached controls are kept quiet.
    std::vector<String> Column(const String& field) {
        std::vector<String> values;
        ds->DisableControls();
        TBookmark b = ds->GetBookmark();
        for (ds->First(); !ds->Eof(); ds->Next()) values.push_back(ds->FieldByName(field)->AsString());
        // With no current record the bookmark is unassigned and there is nothing to return to.
        if (b.Assigned()) ds->GotoBookmark(b);
        ds->EnableControls();
        return values;
    }

    // Owns the store, the data set and the persistent fields, so the two raw pointers below stay
    // valid until the owner goes, unless a test deletes the component itself.
    std::unique_ptr<TComponent> owner;
    ril::TNDataStore* store = nullptr;
    ril::TNDataSet* ds = nullptr;
};

// Records what a data link hears.
class TRecordingLink : public TDataLink {
public:
    // Grows in the order of the notifications. Tests clear it before a step, so that connecting
    // and opening do not show up in the step's expected calls.
    std::vector<String> Calls;

protected:
    void ActiveChanged() override { Calls.push_back(Active() ? "active" : "inactive"); }
    void EditingChanged() override { Calls.push_back(Editing() ? "editing" : "browsing"); }
    void DataSetChanged() override { Calls.push_back("changed"); }
    void DataSetScrolled(Integer Distance) override {
        Calls.push_back("scrolled " + rtl::IntToStr(Distance));
    }
    void RecordChanged(TField* Field) override {
        // A null field means that the record as a whole is to be read again, which the log writes
        // as "record *".
        Calls.push_back("record " + (Field ? Field->FieldName() : "*"));
    }
    void UpdateData() override { Calls.push_back("update"); }
    void FocusControl(TField* Field) override { Calls.push_back("focus " + Field->FieldName()); }
};

// ---- Fields ------------------------------------------------------------------------------------

TEST_F(DataSetTest, DefaultFieldsFollowTheStoreTypesAndGoAtClose) {
    AddRows();
    ds->Open();
    ASSERT_TRUE(ds->DefaultFields());
    ASSERT_EQ(ds->FieldCount(), 6);
    EXPECT_NE(dynamic_cast<TLargeintField*>(ds->Fields()[0]), nullptr);
    EXPECT_NE(dynamic_cast<TWideStringField*>(ds->Fields()[1]), nullptr);
    EXPECT_EQ(ds->Fields()[2]->Size(), 100);
    EXPECT_NE(dynamic_cast<TCurrencyField*>(ds->Fields()[3]), nullptr);
    EXPECT_NE(dynamic_cast<TDateTimeField*>(ds->Fields()[4]), nullptr);
    // FieldNo counts from 1 while the field list counts from 0, so CODE at index 1 has number 2.
    EXPECT_EQ(ds->Fields()[1]->FieldNo(), 2);
    EXPECT_EQ(ds->FieldByName("NAME")->AsString(), "Первая");
    ds->Close();
    // Default fields last as long as the data set is open. A pointer taken from Fields() must not
    // be kept across Close.
    EXPECT_FALSE(ds->DefaultFields());
    EXPECT_EQ(ds->FieldCount(), 0);
}

TEST_F(DataSetTest, PersistentFieldsAreNamedAfterTheDataSetUnlessNamed) {
    auto* code = NewField<TWideStringField>(owner.get(), ds, "CODE");
    auto* id = NewField<TLargeintField>(owner.get(), ds, "ID", "LargeintField1");
    auto* loose = NewField<TWideStringField>(owner.get(), nullptr, "NAME");
    // With no name given, the component name is the data set's name followed by the field name:
    // "cds" and "CODE" make "cdsCODE". The field made without a data set has no such prefix and
    // stays unnamed.
    EXPECT_EQ(code->Name(), "cdsCODE");
    EXPECT_EQ(id->Name(), "LargeintField1");
    EXPECT_EQ(loose->Name(), "");
    EXPECT_EQ(owner->FindComponent("cdsCODE"), code);
    EXPECT_EQ(ds->FieldByName("code"), code);  // field names ignore ASCII case
    EXPECT_EQ(ds->FindField("NAME"), nullptr);
    ds->Open();
    // One persistent field is enough to stop default fields from being made, so the data set shows
    // two fields although the store has six columns.
    EXPECT_FALSE(ds->DefaultFields());
    EXPECT_EQ(ds->FieldCount(), 2);
    ds->Close();
    EXPECT_EQ(ds->FieldCount(), 2);  // persistent fields stay
}

TEST_F(DataSetTest, FieldListErrorsNameTheDataSet) {
    AddPersistentFields();
    EXPECT_THROW(
        {
            try {
                ds->FieldByName("MISSING");
            } catch (const EDatabaseError& e) {
                // Checks the message and throws again, so that the surrounding EXPECT_THROW still
                // sees the exception and fails if none was raised.
                EXPECT_STREQ(e.what(), "cds: Field 'MISSING' not found");
                throw;
            }
        },
        EDatabaseError);
    try {
        // Differs from the existing CODE in case alone, which is enough to count as a duplicate.
        NewField<TWideStringField>(owner.get(), ds, "code");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "cds: Duplicate field name 'code'");
    }
    ds->Open();
    try {
        NewField<TWideStringField>(owner.get(), ds, "EXTRA");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "cds: Cannot perform this operation on an open dataset");
    }
    // Neither refused field was added: the six persistent ones are still the whole list.
    EXPECT_EQ(ds->FieldCount(), 6);
    ds->Close();
    // The name is accepted while the data set is closed. It is matched against the store when the
    // data set opens, and the failure leaves the data set closed.
    NewField<TWideStringField>(owner.get(), ds, "NOT_IN_STORE");
    try {
        ds->Open();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "cds: Field 'NOT_IN_STORE' not found");
    }
    EXPECT_FALSE(ds->Active());
}

struct TValueCase {
    const char* Field;
    const char* Text;    // written through SetAsString
    const char* AsText;  // AsString afterwards
    rtl::Int64 AsInt;    // AsLargeInt afterwards
};

TEST_F(DataSetTest, TypedAccessorsConvertToTheFieldType) {
    AddPersistentFields();
    ds->Open();
    // Text fields keep what was written, so "0102" keeps its leading zero and still reads as the
    // number 102. "100.15" reads as the integer 100, without its fraction. Empty text makes an ID
    // Null, which reads as 0.
    const TValueCase cases[] = {
        {"ID", "42", "42", 42},           {"ID", "-7", "-7", -7},        {"AMOUNT", "100.15", "100.15", 100},
        {"AMOUNT", "-3.25", "-3.25", -3}, {"CODE", "0102", "0102", 102}, {"ID", "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.Field) + "=" + c.Text);
        // Each case gets a new record that is cancelled afterwards. The store therefore stays
        // empty, and the record posted at the end of the test becomes row 0.
        ds->Append();
        ds->FieldByName(c.Field)->SetAsString(c.Text);
        TField* f = ds->FieldByName(c.Field);
        EXPECT_EQ(f->AsString(), c.AsText);
        EXPECT_EQ(f->AsLargeInt(), c.AsInt);
        EXPECT_EQ(f->IsNull(), String(c.Text).empty());
        ds->Cancel();
    }
    ds->Append();
    TField* amount = ds->FieldByName("AMOUNT");
    amount->SetAsFloat(3.25);
    // A Currency holds four decimal places in an integer, so 3.25 is 32500 in raw form.
    EXPECT_EQ(amount->AsCurrency(), Currency::FromRaw(32500));
    EXPECT_EQ(amount->Value().VarType(), rtl::varCurrency);
    amount->SetAsInteger(12);
    EXPECT_DOUBLE_EQ(amount->AsFloat(), 12.0);
    amount->Clear();
    // Clear makes the field Null, yet the typed accessor returns zero for it. Code that must tell
    // the two apart has to ask IsNull.
    EXPECT_TRUE(amount->IsNull());
    EXPECT_EQ(amount->AsCurrency(), Currency());
    TField* day = ds->FieldByName("DAY");
    day->SetAsString("05.03.2024");
    EXPECT_EQ(day->AsDateTime(), rtl::EncodeDate(2024, 3, 5));
    EXPECT_EQ(day->AsString(), "05.03.2024");
    TField* id = ds->FieldByName("ID");
    // The variant holds a string, and the field converts it while writing: the value read back is
    // a 64-bit integer, as the field class demands.
    id->SetValue(Variant("17"));
    EXPECT_EQ(id->Value().VarType(), rtl::varInt64);
    EXPECT_EQ(id->AsInteger(), 17);
    ds->Post();
    EXPECT_EQ(store->GetAsString(0, 0), "17");
    EXPECT_EQ(store->GetItem(0, 4).AsDateTime(), rtl::EncodeDate(2024, 3, 5));
    // AMOUNT was cleared before Post, so Null reaches the store rather than the 12 written
    // earlier.
    EXPECT_TRUE(store->GetItem(0, 3).IsNull());
}

TEST_F(DataSetTest, TextThatIsNoValueOfTheFieldRaisesAndChangesNothing) {
    AddPersistentFields();
    AddRows();
    ds->Open();
    ds->Edit();
    struct {
        const char* Field;
        const char* Text;
        const char* Message;
    } cases[] = {
        {"ID", "abc", "'abc' is not a valid integer value for field 'ID'"},
        {"ID", "1.5", "'1.5' is not a valid integer value for field 'ID'"},
        {"AMOUNT", "1,5", "'1,5' is not a valid floating point value for field 'AMOUNT'"},
        {"DAY", "32.13.2024", "'32.13.2024' is not a valid date and time value for field 'DAY'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        // Taken before the attempt, to prove that a refused text leaves the former value in the
        // record.
        const String before = ds->FieldByName(c.Field)->AsString();
        try {
            ds->FieldByName(c.Field)->SetAsString(c.Text);
            // ADD_FAILURE notes the missing exception and goes on with the remaining cases, where
            // FAIL would end the test.
            ADD_FAILURE();
        } catch (const EDatabaseError& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
        EXPECT_EQ(ds->FieldByName(c.Field)->AsString(), before);
    }
    // A refused write does not mark the record as modified, so leaving the edit now would cancel
    // it rather than post it.
    EXPECT_FALSE(ds->Modified());
}

TEST_F(DataSetTest, BooleanAndIntegerFieldClasses) {
    // Field classes the store does not make by default, over its text and integer fields.
    auto* flag = NewField<TBooleanField>(owner.get(), ds, "NAME");
    // A 32-bit field over a 64-bit column: its value has the type varInteger, and a number that
    // does not fit raises when it is written.
    auto* kind = NewField<TIntegerField>(owner.get(), ds, "KIND_ID");
    AddRow(1, "", "True", "", rtl::Int64(5));
    ds->Open();
    EXPECT_TRUE(flag->AsBoolean());
    EXPECT_EQ(flag->AsString(), "True");
    EXPECT_EQ(kind->Value().VarType(), rtl::varInteger);
    EXPECT_EQ(kind->DisplayText(), "5");
    ds->Edit();
    flag->SetAsString("false");
    EXPECT_FALSE(flag->AsBoolean());
    EXPECT_THROW(flag->SetAsString("maybe"), EDatabaseError);
    // 99999999999 is a well-formed number but lies above the 32-bit maximum of 2147483647. The
    // error is therefore an overflow, unlike the conversion error for "maybe" above.
    EXPECT_THROW(kind->SetAsString("99999999999"), rtl::EVariantOverflowError);
    ds->Post();
    EXPECT_EQ(store->GetAsString(0, 2), "0");  // the store's text for a Boolean
    // The field reads the stored "0" back as False, so it understands the store's form of a
    // Boolean as well as the words it was given.
    EXPECT_FALSE(flag->AsBoolean());
    EXPECT_EQ(kind->Alignment(), taRightJustify);
    EXPECT_EQ(flag->Alignment(), taLeftJustify);
}

TEST_F(DataSetTest, DisplayAndEditTextFollowTheFormats) {
    AddPersistentFields();
    AddRow(1, "0101", "Первая", "1234.5");
    ds->Open();
    auto* amount = dynamic_cast<TCurrencyField*>(ds->FieldByName("AMOUNT"));
    EXPECT_EQ(amount->DisplayText(), "1234.5");
    // The comma asks for grouped thousands and the zeros for two fixed decimals, which turns
    // 1234.5 into "1 234.50".
    amount->SetDisplayFormat(",0.00");
    EXPECT_EQ(amount->DisplayText(), "1 234.50");
    EXPECT_EQ(amount->Text(), "1 234.50");  // no edit format: the display format
    amount->SetEditFormat("0.00");
    // Once there is an edit format, Text follows it and drops the grouping, while DisplayText
    // keeps to its own format.
    EXPECT_EQ(amount->Text(), "1234.50");
    auto* id = dynamic_cast<TLargeintField*>(ds->FieldByName("ID"));
    id->SetDisplayFormat("000");
    EXPECT_EQ(id->DisplayText(), "001");
    ds->Edit();
    id->SetAsLargeInt(rtl::Int64(4000000000000000000));
    EXPECT_EQ(id->DisplayText(), "4000000000000000000");  // beyond the formatter's range: plain
    ds->Cancel();
    auto* day = dynamic_cast<TDateTimeField*>(ds->FieldByName("DAY"));
    EXPECT_EQ(day->DisplayText(), "");
    ds->Edit();
    day->SetAsDateTime(rtl::EncodeDateTime(2024, 3, 5, 14, 30, 0, 0));
    day->SetDisplayFormat("yyyy-mm-dd");
    EXPECT_EQ(day->DisplayText(), "2024-03-05");
    // Unlike the currency field above, the date field does not lend its display format to Text:
    // with no edit format set, the editing text shows the full date and time.
    EXPECT_EQ(day->Text(), "05.03.2024 14:30:00");
    ds->Cancel();
}

TEST_F(DataSetTest, GetTextAndSetTextHandlersTakeOver) {
    AddPersistentFields();
    AddRows();
    ds->Open();
    TField* kind = ds->FieldByName("KIND_ID");
    // Keeps the flag passed to each call. DisplayText() asks with true and Text() with false, so
    // one handler can give different texts for showing and editing.
    std::vector<bool> asked;
    kind->OnGetText = [&](TField* Sender, String& Text, bool DisplayText) {
        asked.push_back(DisplayText);
        Text = Sender->AsString() == "1" ? "Да" : "Нет";
    };
    // Turns the shown word back into the stored number; words other than the one for 1 give 0.
    kind->OnSetText = [](TField* Sender, const String& Text) { Sender->SetAsInteger(Text == "Да" ? 1 : 0); };
    EXPECT_EQ(kind->DisplayText(), "Да");
    EXPECT_EQ(kind->Text(), "Да");
    EXPECT_THAT(asked, ElementsAre(true, false));
    ds->Edit();
    // SetText goes through OnSetText. Without the handler this word would have to be converted to
    // an integer and would raise.
    kind->SetText("Нет");
    EXPECT_EQ(kind->AsInteger(), 0);
    ds->Post();
    EXPECT_EQ(store->GetAsString(0, 5), "0");
}

TEST_F(DataSetTest, OnChangeRunsForEachWrittenValue) {
    AddPersistentFields();
    AddRows();
    ds->Open();
    TField* name = ds->FieldByName("NAME");
    std::vector<String> seen;
    name->OnChange = [&](TField* Sender) { seen.push_back(Sender->AsString()); };
    ds->Edit();
    name->SetAsString("a");
    // SetText without an OnSetText handler ends in an ordinary write, so it reports the change
    // just as SetAsString does.
    name->SetText("b");
    ds->FieldByName("CODE")->SetAsString("x");  // another field: not this handler
    // A handler taken off and put back, as callers do around their own writes.
    TFieldNotifyEvent saved = std::move(name->OnChange);
    // Moving from a handler does not promise to leave it empty, so it is emptied explicitly before
    // the write that must stay silent.
    name->OnChange = nullptr;
    name->SetAsString("quiet");
    name->OnChange = std::move(saved);
    // Clearing counts as a written value: the restored handler runs and sees empty text.
    name->Clear();
    EXPECT_THAT(seen, ElementsAre("a", "b", ""));
    ds->Cancel();
}

// ---- States and editing --------------------------------------------------------------------------

TEST_F(DataSetTest, WritingOutsideEditingOrToReadOnlyFieldsRaises) {
    AddPersistentFields();
    AddRows();
    // Persistent fields exist before the data set is opened, so the field is found here and it is
    // the write itself that is refused.
    try {
        ds->FieldByName("NAME")->SetAsString("x");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "cds: Cannot perform this operation on a closed dataset");
    }
    EXPECT_TRUE(ds->FieldByName("NAME")->IsNull());  // a closed data set reads Null
    ds->Open();
    try {
        ds->FieldByName("NAME")->SetAsString("x");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "cds: Dataset not in edit or insert mode");
    }
    try {
        ds->Post();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "cds: Dataset not in edit or insert mode");
    }
    ds->FieldByName("CODE")->SetReadOnly(true);
    // The data set is in edit now, which leaves the field's own read-only flag as the reason for
    // the refusal. That message comes from the field and so carries no "cds: " prefix.
    ds->Edit();
    EXPECT_FALSE(ds->FieldByName("CODE")->CanModify());
    try {
        ds->FieldByName("CODE")->SetAsString("9999");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Field 'CODE' cannot be modified");
    }
    ds->Cancel();
    EXPECT_EQ(store->GetAsString(0, 1), "0101");
}

// Tries the four ways of starting a change on a data set that has rows, so that emptiness cannot
// be the cause of an error. Each is refused at once and the state stays at browse.
TEST_F(DataSetTest, ReadOnlyDataSetRefusesEveryChange) {
    AddRows();
    ds->SetReadOnly(true);
    ds->Open();
    EXPECT_FALSE(ds->CanModify());
    const std::function<void()> changes[] = {[&] { ds->Edit(); }, [&] { ds->Append(); },
                                             [&] { ds->Insert(); }, [&] { ds->Delete(); }};
    for (const auto& change : changes) {
        try {
            change();
            ADD_FAILURE();
        } catch (const EDatabaseError& e) {
            EXPECT_STREQ(e.what(), "cds: Cannot modify a read-only dataset");
        }
        EXPECT_EQ(ds->State(), dsBrowse);
    }
    EXPECT_EQ(store->RowCount(), 3);
}

TEST_F(DataSetTest, EventsRunInTheOrderOfEachOperation) {
    AddPersistentFields();
    AddRows();
    std::vector<String> log;
    // Makes a handler that logs its own name. The log is captured by reference and the name by
    // value, because the handler outlives this call's parameter.
    auto note = [&](const char* what) { return [&log, what](TDataSet*) { log.push_back(what); }; };
    ds->BeforeOpen = note("BeforeOpen");
    ds->AfterOpen = note("AfterOpen");
    ds->BeforeEdit = note("BeforeEdit");
    ds->AfterEdit = note("AfterEdit");
    ds->BeforeInsert = note("BeforeInsert");
    ds->AfterInsert = note("AfterInsert");
    ds->OnNewRecord = note("OnNewRecord");
    ds->BeforePost = note("BeforePost");
    ds->AfterPost = note("AfterPost");
    ds->AfterCancel = note("AfterCancel");
    ds->BeforeDelete = note("BeforeDelete");
    ds->AfterDelete = note("AfterDelete");
    ds->BeforeScroll = note("BeforeScroll");
    ds->AfterScroll = note("AfterScroll");
    // The cases form one sequence, each starting where the one before it stopped. By the delete
    // the cursor is on the third record, which goes; the next case then renames the second one to
    // "z" and moves to the first. Reordering the rows changes the expected events.
    struct {
        const char* Name;
        std::function<void()> Run;
        std::vector<String> Events;
    } cases[] = {
        {"open", [&] { ds->Open(); }, {"BeforeOpen", "AfterOpen", "AfterScroll"}},
        {"next", [&] { ds->Next(); }, {"BeforeScroll", "AfterScroll"}},
        {"edit", [&] { ds->Edit(); }, {"BeforeEdit", "AfterEdit"}},
        {"post", [&] { ds->Post(); }, {"BeforePost", "AfterPost"}},
        {"append",
         [&] { ds->Append(); },
         {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}},
        {"cancel", [&] { ds->Cancel(); }, {"AfterCancel"}},
        {"delete", [&] { ds->Delete(); }, {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}},
        {"edit and move",
         [&] {
             // A move while editing first settles the record. A modified one is posted, so the
             // post events come before the scroll events.
             ds->Edit();
             ds->FieldByName("NAME")->SetAsString("z");
             ds->First();
         },
         {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"}},
        {"edit unchanged and move",
         [&] {
             // Nothing was written here, so the same move cancels the edit: AfterCancel appears
             // and the post events do not.
             ds->Edit();
             ds->Last();
         },
         {"BeforeEdit", "AfterEdit", "AfterCancel", "BeforeScroll", "AfterScroll"}},
        {"next at the end",
         [&] {
             // The cursor already stands at the end after Last, so neither call moves it and no
             // scroll event runs.
             ds->Next();
             ds->Next();
         },
         {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.Name);
        log.clear();
        c.Run();
        EXPECT_EQ(log, c.Events);
    }
    // Comes after the loop because Column itself moves the cursor and would add scroll events to
    // the log.
    EXPECT_EQ(Column("NAME"), (std::vector<String>{"Первая", "z"}));
}

TEST_F(DataSetTest, EditOnAnEmptyDataSetAppendsItsFirstRecord) {
    AddPersistentFields();
    ds->Open();
    ASSERT_TRUE(ds->IsEmpty());
    std::vector<String> log;
    ds->BeforeEdit = [&](TDataSet*) { log.push_back("BeforeEdit"); };
    ds->BeforeInsert = [&](TDataSet*) { log.push_back("BeforeInsert"); };
    // With no record to edit, Edit becomes an insert. Handlers for BeforeEdit do not run in that
    // case, so preparation placed there is missed for the first record.
    ds->Edit();
    EXPECT_EQ(ds->State(), dsInsert);
    EXPECT_THAT(log, ElementsAre("BeforeInsert"));
    // The new record counts as content before it is posted, but it has no position yet: RecNo is
    // -1 until Post makes it record 1.
    EXPECT_FALSE(ds->IsEmpty());
    EXPECT_EQ(ds->RecNo(), -1);
    ds->FieldByName("ID")->SetAsLargeInt(-5);
    ds->Post();
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(ds->RecordCount(), 1);
    EXPECT_EQ(ds->RecNo(), 1);
    ASSERT_EQ(store->RowCount(), 1);
    EXPECT_EQ(store->GetAsString(0, 0), "-5");
    EXPECT_EQ(ds->GetRowID(), store->GetRowID(0));
    ds->Edit();
    EXPECT_EQ(ds->State(), dsEdit);  // now there is a record to edit
    ds->Cancel();
}

TEST_F(DataSetTest, NewRecordsStartWithTheirDefaultValues) {
    AddPersistentFields();
    ds->FieldByName("KIND_ID")->SetDefaultExpression("1");
    // Text defaults are written as quoted literals in which a doubled quote stands for one, so
    // 'it''s new' yields it's new. Numeric defaults need no quotes.
    ds->FieldByName("NAME")->SetDefaultExpression("'it''s new'");
    ds->FieldByName("AMOUNT")->SetDefaultExpression("0");
    // Runs on the new record together with the defaults and fills a field that has none.
    ds->OnNewRecord = [](TDataSet* DataSet) { DataSet->FieldByName("CODE")->SetAsString("0000"); };
    ds->Open();
    ds->Append();
    EXPECT_EQ(ds->FieldByName("KIND_ID")->AsInteger(), 1);
    EXPECT_EQ(ds->FieldByName("NAME")->AsString(), "it's new");
    // A default of 0 is a value, not an absence: AMOUNT is zero here, while ID without a default
    // is Null.
    EXPECT_FALSE(ds->FieldByName("AMOUNT")->IsNull());
    EXPECT_EQ(ds->FieldByName("CODE")->AsString(), "0000");
    EXPECT_TRUE(ds->FieldByName("ID")->IsNull());
    EXPECT_FALSE(ds->Modified());  // OnNewRecord does not count
    ds->CheckBrowseMode();         // unmodified: cancelled
    EXPECT_EQ(store->RowCount(), 0);
    ds->Append();
    ds->FieldByName("ID")->SetAsInteger(1);
    // The write after Append is what counts as a modification, so this time CheckBrowseMode posts
    // the record, defaults included, where it cancelled the untouched one above.
    EXPECT_TRUE(ds->Modified());
    ds->CheckBrowseMode();
    ASSERT_EQ(store->RowCount(), 1);
    EXPECT_EQ(store->GetAsString(0, 2), "it's new");
    EXPECT_EQ(store->GetAsString(0, 5), "1");
}

TEST_F(DataSetTest, RequiredFieldsAreCheckedAfterBeforePostWhenValidating) {
    AddPersistentFields();
    ds->FieldByName("NAME")->SetRequired(true);
    ds->Open();
    TDataSource source(nullptr);
    source.SetDataSet(ds);
    TRecordingLink link;
    link.SetDataSource(&source);
    ds->Append();
    ds->FieldByName("ID")->SetAsInteger(1);
    // Required on its own does not block a post; the check has to be switched on for the data set,
    // as is done next.
    ds->Post();  // not validating: posts with the empty name
    EXPECT_EQ(store->RowCount(), 1);

    ds->SetValidateRequiredFields(true);
    ds->Append();
    ds->FieldByName("ID")->SetAsInteger(2);
    // Cleared after the append and the ID write, so that the log holds just what the failing Post
    // sends.
    link.Calls.clear();
    try {
        ds->Post();
        FAIL();
    } catch (const EDatabaseError& e) {
        // The message names the field by its display label, the text the user sees, rather than by
        // its field name.
        EXPECT_STREQ(e.what(), "Field 'Наименование' must have a value");
    }
    EXPECT_EQ(ds->State(), dsInsert);
    EXPECT_EQ(store->RowCount(), 1);
    // Links are told to hand over their pending text first. The check then fails, and the focus is
    // sent to the field that lacks a value.
    EXPECT_THAT(link.Calls, ElementsAre("update", "focus NAME"));
    // The failed record is still being inserted, so Post can be repeated. BeforePost runs ahead of
    // the check and may supply what is missing.
    ds->BeforePost = [](TDataSet* DataSet) { DataSet->FieldByName("NAME")->SetAsString("filled"); };
    ds->Post();
    EXPECT_EQ(store->RowCount(), 2);
    EXPECT_EQ(store->GetAsString(1, 2), "filled");
    // Fields that are not data fields are not checked.
    ds->Close();
    // Added after Close because an open data set takes no new fields. Nothing gives this one a
    // value, and the post below still succeeds.
    auto* calc = NewField<TWideStringField>(owner.get(), ds, "CALC");
    calc->SetFieldKind(fkCalculated);
    calc->SetRequired(true);
    ds->Open();
    ds->Append();
    ds->FieldByName("NAME")->SetAsString("x");
    ds->Post();
    EXPECT_EQ(store->RowCount(), 3);
}

TEST_F(DataSetTest, CancelDropsTheChangesAndReturnsTheCursor) {
    AddPersistentFields();
    AddRows();
    ds->Open();
    ds->Next();
    ds->Edit();
    ds->FieldByName("NAME")->SetAsString("changed");
    ds->Cancel();
    EXPECT_EQ(ds->FieldByName("NAME")->AsString(), "Вторая");
    EXPECT_EQ(store->GetAsString(1, 2), "Вторая");
    ds->Insert();
    ds->Cancel();
    // A cancelled Insert returns to the record that was current before it, here the second.
    EXPECT_EQ(ds->RecNo(), 2);
    ds->Append();
    ds->Cancel();
    // Append goes to the end of the records, so its cancellation lands on the last one, not on the
    // second record where the cursor was before.
    EXPECT_EQ(ds->RecNo(), 3);
    EXPECT_EQ(store->RowCount(), 3);
    // Delete while inserting cancels the new record.
    ds->Append();
    ds->Delete();
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(store->RowCount(), 3);
}

TEST_F(DataSetTest, DeleteRemovesTheStoreRowAndKeepsThePosition) {
    AddPersistentFields();
    AddRows();
    ds->Open();
    ds->Next();
    ds->Delete();
    EXPECT_EQ(store->RowCount(), 2);
    // The following record moves up into the place of the deleted one, so the position stays 2
    // while the content changes to the third row.
    EXPECT_EQ(ds->RecNo(), 2);
    EXPECT_EQ(ds->FieldByName("NAME")->AsString(), "Третья");
    ds->Delete();
    // No record followed the deleted one, so the cursor steps back to the one before it.
    EXPECT_EQ(ds->RecNo(), 1);
    EXPECT_EQ(ds->FieldByName("NAME")->AsString(), "Первая");
    ds->Edit();
    ds->FieldByName("NAME")->SetAsString("dropped with the row");
    // The unposted text goes with the row: Delete removes the record under edit and returns to
    // browse without posting first.
    ds->Delete();
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_TRUE(ds->IsEmpty());
    try {
        ds->Delete();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "cds: Cannot perform this operation on an empty dataset");
    }
}

TEST_F(DataSetTest, AFailedPostKeepsTheRecordInEdit) {
    AddRows();
    // A text field takes whatever is typed, so the bad ID is noticed when Post hands the value to
    // the numeric store column.
    auto* id = NewField<TWideStringField>(owner.get(), ds, "ID");  // text over the 64-bit store field
    ds->Open();
    ds->Edit();
    id->SetAsString("not a number");
    EXPECT_THROW(ds->Post(), ril::ENError);
    EXPECT_EQ(ds->State(), dsEdit);
    // The rejected text stays in the record so that it can be corrected and posted again, as the
    // next lines do, while the store keeps its old value.
    EXPECT_EQ(id->AsString(), "not a number");
    EXPECT_EQ(store->GetAsString(0, 0), "1");
    id->SetAsString("11");
    ds->Post();
    EXPECT_EQ(store->GetAsString(0, 0), "11");
}

// ---- Calculated and lookup fields ---------------------------------------------------------------

TEST_F(DataSetTest, CalculatedFieldsFollowTheCurrentRecord) {
    AddPersistentFields();
    AddRows();
    auto* caption = NewField<TWideStringField>(owner.get(), ds, "CAPTION");
    caption->SetFieldKind(fkCalculated);
    int calls = 0;
    std::vector<TDataSetState> states;
    // Runs for the current record with the state switched to dsCalcFields, which is what lets it
    // write to a calculated field. The data set returns to its former state when the handler ends.
    ds->OnCalcFields = [&](TDataSet* DataSet) {
        ++calls;
        states.push_back(DataSet->State());
        DataSet->FieldByName("CAPTION")->SetAsString(DataSet->FieldByName("CODE")->AsString() + " " +
                                                     DataSet->FieldByName("NAME")->AsString());
    };
    ds->Open();
    EXPECT_EQ(caption->AsString(), "0101 Первая");
    ds->Next();
    EXPECT_EQ(caption->AsString(), "0102 Вторая");
    EXPECT_EQ(states.back(), dsCalcFields);
    EXPECT_EQ(ds->State(), dsBrowse);
    ds->Edit();
    // Reset after Edit, so that the count covers the single write that follows.
    calls = 0;
    ds->FieldByName("NAME")->SetAsString("Иная");
    // One write gives one calculation: the handler's own write to CAPTION does not set off
    // another.
    EXPECT_EQ(calls, 1);  // AutoCalcFields
    EXPECT_EQ(caption->AsString(), "0102 Иная");
    // With automatic calculation off, the caption keeps its old text while NAME changes and
    // catches up at Post.
    ds->SetAutoCalcFields(false);
    ds->FieldByName("NAME")->SetAsString("Снова");
    EXPECT_EQ(caption->AsString(), "0102 Иная");
    ds->Post();
    EXPECT_EQ(caption->AsString(), "0102 Снова");
    // The same write that the handler may do is refused here, where the data set is in browse.
    EXPECT_THROW(caption->SetAsString("outside"), EDatabaseError);
}

TEST_F(DataSetTest, ADataFieldSetWhileCalculatingIsShownAndPostedOnlyFromEdit) {
    // The cash-plan rule: AMOUNT, a stored field, is the sum computed with the calculated fields.
    AddPersistentFields();
    AddRows();
    auto* twice = NewField<TCurrencyField>(owner.get(), ds, "TWICE");
    twice->SetFieldKind(fkCalculated);
    // For ID 1 this gives TWICE 2 and AMOUNT 100. AMOUNT is a stored field, so its computed value
    // covers the stored 10.5 while the record is shown.
    ds->OnCalcFields = [](TDataSet* DataSet) {
        Currency id = DataSet->FieldByName("ID")->AsCurrency();
        DataSet->FieldByName("TWICE")->SetAsCurrency(id + id);
        DataSet->FieldByName("AMOUNT")->SetAsCurrency(id * Currency(100));
    };
    TDataSource source(nullptr);
    source.SetDataSet(ds);
    TRecordingLink link;
    link.SetDataSource(&source);
    ds->Open();
    EXPECT_EQ(ds->FieldByName("AMOUNT")->AsString(), "100");  // shown
    EXPECT_EQ(store->GetAsString(0, 3), "10.5");              // the stored row is untouched
    EXPECT_EQ(twice->AsString(), "2");
    link.Calls.clear();
    ds->Edit();
    ds->FieldByName("ID")->SetAsInteger(4);
    // Writing ID ran the calculation again, and 4 times 100 replaced the shown amount inside the
    // edited record.
    EXPECT_EQ(ds->FieldByName("AMOUNT")->AsString(), "400");
    EXPECT_THAT(link.Calls, ElementsAre("editing", "record ID"));  // no event for AMOUNT
    ds->Post();
    // Posting the edit writes the computed amount with the rest of the record. Merely showing a
    // record does not.
    EXPECT_EQ(store->GetAsString(0, 3), "400");
}

// The kinds of the lines (ID, CAPTION) and the lines' lookup field lkEstKindCaption over them.
struct TKindLookup {
    // These pointers are not owned here; the component passed to MakeKindLookup owns the objects,
    // so they go stale when it or a test deletes them.
    ril::TNDataStore* Kinds;
    ril::TNDataSet* KindDs;
    TWideStringField* Field;
};

// Builds a kinds data set and a field in the lines that looks into it. The lines must be closed,
// since a field is added to them. The kinds are returned closed, and the test chooses when to open
// them. A second call under one owner uses another field name and suffix, which keeps the names
// distinct.
TKindLookup MakeKindLookup(TComponent* owner, TDataSet* lines, const String& fieldName = "lkEstKindCaption",
                           const String& suffix = "") {
    auto* kinds = new ril::TNDataStore(owner);
    kinds->SetName("strKinds" + suffix);
    kinds->AddFieldDef("ID", ril::ndtLargeInt);
    kinds->AddFieldDef("CAPTION", ril::ndtString, 100);
    kinds->AddRow({Variant(rtl::Int64(1)), Variant("Вид один")});
    kinds->AddRow({Variant(rtl::Int64(2)), Variant("Вид два")});
    auto* kindDs = new ril::TNDataSet(owner);
    kindDs->SetName("cds_EstKind_" + suffix);
    kindDs->SetDataStore(kinds);
    kindDs->SetIndexFields("ID");
    auto* lk = NewField<TWideStringField>(owner, lines, fieldName);
    lk->SetFieldKind(fkLookup);
    lk->SetSize(100);
    // The line's KIND_ID is searched for in the kinds' ID, and the CAPTION of the row found
    // becomes the value: KIND_ID 2 gives the second caption.
    lk->SetKeyFields("KIND_ID");
    lk->SetLookupKeyFields("ID");
    lk->SetLookupResultField("CAPTION");
    lk->SetLookupDataSet(kindDs);
    return {kinds, kindDs, lk};
}

TEST_F(DataSetTest, LookupFieldsReadTheLookupDataSetWithoutMovingIt) {
    AddPersistentFields();
    AddRows();
    const TKindLookup k = MakeKindLookup(owner.get(), ds);
    ril::TNDataSet* kindDs = k.KindDs;
    TWideStringField* lk = k.Field;
    kindDs->Open();
    // Places the lookup cursor on record 2, so that a lookup for kind 1 would give itself away if
    // it moved the cursor. The RecNo check further down relies on this.
    kindDs->Last();
    ds->Open();
    EXPECT_EQ(lk->AsString(), "Вид один");
    ds->Next();
    EXPECT_EQ(lk->AsString(), "Вид два");
    ds->Next();
    EXPECT_TRUE(lk->IsNull());  // no kind 7
    EXPECT_EQ(kindDs->RecNo(), 2);
    ds->Edit();
    // Writing the key field is enough to compute the lookup value again; the record need not be
    // posted.
    ds->FieldByName("KIND_ID")->SetAsInteger(1);
    EXPECT_EQ(lk->AsString(), "Вид один");
    ds->FieldByName("KIND_ID")->Clear();
    EXPECT_TRUE(lk->IsNull());
    ds->Cancel();
    // A lookup data set that goes away leaves the field without one.
    kindDs->Close();
    // A closed lookup data set is no error for the lines: the lookup value simply reads as Null.
    ds->First();
    EXPECT_TRUE(lk->IsNull());
    ds->Close();
    // The deleted data set is taken out of the field, so no stale pointer is left. The field's
    // lookup definition is then incomplete, which Open refuses.
    delete kindDs;
    EXPECT_EQ(lk->LookupDataSet(), nullptr);
    try {
        ds->Open();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "cds: Lookup information for field 'lkEstKindCaption' is incomplete");
    }
    EXPECT_FALSE(ds->Active());
}

// The data set that holds a lookup field may open before its lookup data set (a module opens its
// data sets in their order): the value follows the lookup data set as it opens, changes and closes,
// and the controls hear of it only when a value of the current record changes.
TEST_F(DataSetTest, ALookupFieldFollowsItsLookupDataSetOpenedAfterIt) {
    AddPersistentFields();
    AddRows();
    const TKindLookup k = MakeKindLookup(owner.get(), ds);
    auto* text = NewField<TWideStringField>(owner.get(), ds, "KIND_TEXT");
    text->SetFieldKind(fkCalculated);
    // Builds its text from the lookup field, so it also shows that the lookup value is ready
    // before this handler runs. A missing kind gives "[]".
    ds->OnCalcFields = [&](TDataSet*) { text->SetAsString("[" + k.Field->AsString() + "]"); };
    TDataSource source(nullptr);
    source.SetDataSet(ds);
    TRecordingLink link;
    link.SetDataSource(&source);
    ds->Open();
    EXPECT_TRUE(k.Field->IsNull());
    EXPECT_EQ(text->AsString(), "[]");

    // The steps build on one another. Calls holds what the link on the lines hears: "record *"
    // when the current line's lookup value changed, and nothing when the kinds merely moved their
    // cursor or changed another row.
    struct {
        const char* Name;
        std::function<void()> Run;
        const char* Value;  // of the first record, the current one
        std::vector<String> Calls;
    } steps[] = {
        {"lookup opens", [&] { k.KindDs->Open(); }, "Вид один", {"record *"}},
        {"its cursor moves", [&] { k.KindDs->Last(); }, "Вид один", {}},
        {"it is located", [&] { k.KindDs->Locate("ID", Variant(1), {}); }, "Вид один", {}},
        {"another row changes", [&] { k.Kinds->SetValue(1, 1, Variant("Вид второй")); }, "Вид один", {}},
        {"the row changes",
         [&] { k.Kinds->SetValue(0, 1, Variant("Вид первый")); },
         "Вид первый",
         {"record *"}},
        {"an edit not posted",
         [&] {
             k.KindDs->First();
             k.KindDs->Edit();
             // This text is still in the kinds' edit record. The lines look at posted rows, so the
             // new caption reaches them with the Post in the next step.
             k.KindDs->FieldByName("CAPTION")->SetAsString("Правка");
         },
         "Вид первый",
         {}},
        {"the edit posted", [&] { k.KindDs->Post(); }, "Правка", {"record *"}},
        {"the row deleted", [&] { k.KindDs->Delete(); }, "", {"record *"}},
        {"the row back",
         [&] {
             // Added to the end of the store, behind kind 2, so kind 1 is no longer row 0. The
             // later steps find its row by ID for that reason.
             k.Kinds->AddRow({Variant(1), Variant("Вид один")});
         },
         "Вид один",
         {"record *"}},
        {"changes with its controls disabled",  // told once, at the last EnableControls
         [&] {
             k.KindDs->DisableControls();
             // A real change among cursor moves, made while notifications are held back. The lines
             // are told once, when the controls are enabled again.
             k.Kinds->SetValue(k.Kinds->FindFirstRow("ID", {Variant(1)}), 1, Variant("Вид 1"));
             k.KindDs->Last();
             k.KindDs->First();
             k.KindDs->EnableControls();
         },
         "Вид 1",
         {"record *"}},
        {"the row changes back",
         [&] { k.Kinds->SetValue(k.Kinds->FindFirstRow("ID", {Variant(1)}), 1, Variant("Вид один")); },
         "Вид один",
         {"record *"}},
        {"lookup closes", [&] { k.KindDs->Close(); }, "", {"record *"}},
        {"lookup opens again", [&] { k.KindDs->Open(); }, "Вид один", {"record *"}},
    };
    for (auto& step : steps) {
        SCOPED_TRACE(step.Name);
        link.Calls.clear();
        step.Run();
        // Following the kinds must not move the cursor of the lines.
        EXPECT_EQ(ds->RecNo(), 1);
        EXPECT_EQ(k.Field->AsString(), step.Value);
        EXPECT_EQ(text->AsString(), "[" + String(step.Value) + "]");
        EXPECT_EQ(link.Calls, step.Calls);
    }
    // The other records read the lookup data set as it is now.
    EXPECT_THAT(Column("lkEstKindCaption"), ElementsAre("Вид один", "Вид второй", ""));
    // An edit of the holder keeps what was written while its lookup values are computed again.
    k.KindDs->Close();
    // Starts the edit while the kinds are closed, so that their opening has to compute the lookup
    // value inside a record with unposted changes.
    ds->Edit();
    ds->FieldByName("NAME")->SetAsString("Изменена");
    k.KindDs->Open();
    EXPECT_EQ(ds->State(), dsEdit);
    EXPECT_EQ(k.Field->AsString(), "Вид один");
    EXPECT_EQ(ds->FieldByName("NAME")->AsString(), "Изменена");
    ds->Post();
    EXPECT_EQ(store->GetAsString(0, 2), "Изменена");
}

// The data set that a lookup field looks into may itself look into the field's data set: a change
// goes round the circle once and stops, even when every computation gives new values.
TEST_F(DataSetTest, LookupFieldsInACircleStopAfterOneRound) {
    AddPersistentFields();
    AddRows();
    const TKindLookup k = MakeKindLookup(owner.get(), ds);
    // The kind's first line: the CODE of the line whose ID is the kind's ID.
    NewField<TLargeintField>(owner.get(), k.KindDs, "ID");
    // Once the kinds have a persistent field, no default ones are made, so the ID and CAPTION that
    // the lookups need are declared as well.
    NewField<TWideStringField>(owner.get(), k.KindDs, "CAPTION");
    auto* code = NewField<TWideStringField>(owner.get(), k.KindDs, "lkLineCode");
    code->SetFieldKind(fkLookup);
    code->SetKeyFields("ID");
    code->SetLookupKeyFields("ID");
    code->SetLookupResultField("CODE");
    code->SetLookupDataSet(ds);
    // Each side counts its computations in a calculated field: its values change every time.
    int lineCalcs = 0, kindCalcs = 0;
    // The cast in the first pair sets the pair type to TDataSet*, to which the second pair then
    // converts. Each data set gets its own counter through a pointer.
    for (auto [d, calcs] : {std::pair{static_cast<TDataSet*>(ds), &lineCalcs}, {k.KindDs, &kindCalcs}}) {
        auto* count = NewField<TIntegerField>(owner.get(), d, "CALCS");
        count->SetFieldKind(fkCalculated);
        // The counter pointer is copied into a new capture, because capturing a structured binding
        // directly needs C++20. The number written differs on each run, so a comparison of old and
        // new values could not end the circle.
        d->OnCalcFields = [count, c = calcs](TDataSet*) { count->SetAsInteger(++*c); };
    }
    ds->Open();
    k.KindDs->Open();
    EXPECT_EQ(k.Field->AsString(), "Вид один");
    EXPECT_EQ(code->AsString(), "0101");
    // Opening the two data sets also computes, so the counts start afresh here.
    lineCalcs = kindCalcs = 0;
    store->SetValue(0, 1, Variant("0201"));
    EXPECT_EQ(code->AsString(), "0201");
    // The changed line is computed once, that makes the kinds compute once, and their change makes
    // the lines compute a second time. There the round ends.
    EXPECT_EQ(lineCalcs, 2);  // its own change, then once more for the kinds' change
    EXPECT_EQ(kindCalcs, 1);
    k.Kinds->SetValue(0, 1, Variant("Вид первый"));
    EXPECT_EQ(k.Field->AsString(), "Вид первый");
    // Closing either side in either order.
    ds->Close();
    // The kinds stay open and only their lookup value empties; reopening the lines brings it back.
    EXPECT_TRUE(code->IsNull());
    ds->Open();
    EXPECT_EQ(code->AsString(), "0201");
    k.KindDs->Close();
    EXPECT_TRUE(k.Field->IsNull());
}

// A lookup data set, or a lookup field, that goes away while both data sets are open.
TEST_F(DataSetTest, ALookupDataSetOrFieldMayGoAwayWhileOpen) {
    AddPersistentFields();
    AddRows();
    TKindLookup k = MakeKindLookup(owner.get(), ds);
    ds->Open();
    k.KindDs->Open();
    EXPECT_EQ(k.Field->AsString(), "Вид один");
    // Deleted while both data sets are open: the field must drop its pointer and its value at
    // once, without waiting for the next record or the next open.
    delete k.KindDs;
    EXPECT_EQ(k.Field->LookupDataSet(), nullptr);
    EXPECT_TRUE(k.Field->IsNull());
    ds->Next();
    EXPECT_TRUE(k.Field->IsNull());
    // Closed so that the next line can add another persistent field to the lines.
    ds->Close();

    k = MakeKindLookup(owner.get(), ds, "lkKind2", "2");  // a second lookup field over new kinds
    // The first field, left without a lookup data set by the deletion, is pointed at the new
    // kinds. Two fields of the lines now depend on one lookup data set.
    ds->FindField("lkEstKindCaption")->SetLookupDataSet(k.KindDs);
    ds->Open();
    k.KindDs->Open();
    EXPECT_EQ(k.Field->AsString(), "Вид один");
    // Removes one of the two dependent fields. Closing and reopening the kinds must still reach
    // the other and must not touch the deleted one.
    delete k.Field;
    k.KindDs->Close();
    k.KindDs->Open();
    EXPECT_EQ(ds->FieldByName("lkEstKindCaption")->AsString(), "Вид один");
    // The owner frees everything with both open (checked by the sanitizers).
}

// A lookup field class that computes its own value from its key field, as the package's code
// fields do: no lookup data set needed.
class TUpperLookupField : public TWideStringField {
public:
    explicit TUpperLookupField(TComponent* AOwner) : TWideStringField(AOwner) {}
    // Does nothing, so that opening succeeds although no lookup data set has been assigned to the
    // field.
    void Bind(bool) override {}
    // Takes KeyFields as the name of a single field and writes its text in brackets, so "0101"
    // becomes "[0101]". A list of several key names would not be found as one field. A Null key
    // gives empty text.
    void CalcLookupValue() override {
        TField* source = DataSet()->FieldByName(KeyFields());
        SetAsString(source->IsNull() ? String() : "[" + source->AsString() + "]");
    }
};

TEST_F(DataSetTest, ALookupFieldClassMayComputeItsOwnValue) {
    AddPersistentFields();
    AddRows();
    auto* code = NewField<TUpperLookupField>(owner.get(), ds, "CODE_LU");
    code->SetFieldKind(fkLookup);
    code->SetKeyFields("CODE");
    ds->Open();
    EXPECT_EQ(code->AsString(), "[0101]");
    ds->Last();
    EXPECT_EQ(code->AsString(), "[0103]");
}

// ---- Data sources and links ---------------------------------------------------------------------

TEST_F(DataSetTest, DataLinksFollowTheDataSet) {
    AddPersistentFields();
    AddRows();
    TDataSource source(nullptr);
    std::vector<String> sourceLog;
    // A null field means that more than one field may have changed, which is logged as "data *".
    source.OnDataChange = [&](TObject*, TField* Field) {
        sourceLog.push_back("data " + (Field ? Field->FieldName() : String("*")));
    };
    source.OnStateChange = [&](TObject*) { sourceLog.push_back("state " + rtl::IntToStr(source.State())); };
    source.SetDataSet(ds);
    TRecordingLink link;
    link.SetDataSource(&source);
    // The link is attached while the data set is closed and becomes active with the first case
    // below.
    EXPECT_FALSE(link.Active());
    // Each case continues from the one before. A step to the next record is reported with its
    // distance, while First is reported as a general change. Post asks the links for their pending
    // text before the state changes and the new data is announced.
    struct {
        const char* Name;
        std::function<void()> Run;
        std::vector<String> Calls;
    } cases[] = {
        {"open", [&] { ds->Open(); }, {"active"}},
        {"next", [&] { ds->Next(); }, {"scrolled 1"}},
        {"edit", [&] { ds->Edit(); }, {"editing"}},
        {"set", [&] { ds->FieldByName("NAME")->SetAsString("n"); }, {"record NAME"}},
        {"post", [&] { ds->Post(); }, {"update", "browsing", "changed"}},
        {"first", [&] { ds->First(); }, {"changed"}},
        {"focus", [&] { ds->FieldByName("CODE")->FocusControl(); }, {"focus CODE"}},
        {"link edit", [&] { EXPECT_TRUE(link.Edit()); }, {"editing"}},
        {"cancel", [&] { ds->Cancel(); }, {"browsing", "changed"}},
        {"disable source",
         [&] {
             // A disabled source makes the link inactive though the data set stays open, so the
             // Next that follows goes unheard.
             source.SetEnabled(false);
             ds->Next();
         },
         {"inactive"}},
        {"enable source", [&] { source.SetEnabled(true); }, {"active"}},
        {"close", [&] { ds->Close(); }, {"inactive"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.Name);
        link.Calls.clear();
        c.Run();
        EXPECT_EQ(link.Calls, c.Calls);
    }
    EXPECT_THAT(sourceLog, testing::Contains("data NAME"));
    EXPECT_THAT(sourceLog, testing::Contains("state 2"));
    // A read-only link, or a source without AutoEdit, does not put the data set into edit.
    ds->Open();
    link.SetReadOnly(true);
    EXPECT_FALSE(link.Edit());
    link.SetReadOnly(false);
    source.SetAutoEdit(false);
    EXPECT_FALSE(link.Edit());
    EXPECT_EQ(ds->State(), dsBrowse);
}

TEST_F(DataSetTest, DisabledControlsHearNothingUntilTheLastEnable) {
    AddPersistentFields();
    AddRows();
    TDataSource source(nullptr);
    source.SetDataSet(ds);
    TRecordingLink link;
    link.SetDataSource(&source);
    ds->Open();
    int scrolls = 0;
    ds->AfterScroll = [&](TDataSet*) { ++scrolls; };
    link.Calls.clear();
    ds->DisableControls();
    // The calls are counted, so two disables need two enables.
    ds->DisableControls();
    EXPECT_TRUE(ds->ControlsDisabled());
    ds->Next();
    ds->Edit();
    ds->FieldByName("NAME")->SetAsString("x");
    ds->Post();
    ds->EnableControls();
    // The first EnableControls lowers the count from 2 to 1, and the link still hears nothing.
    EXPECT_TRUE(ds->ControlsDisabled());
    EXPECT_TRUE(link.Calls.empty());
    EXPECT_EQ(scrolls, 1);  // data-set events are not held back
    ds->EnableControls();
    EXPECT_FALSE(ds->ControlsDisabled());
    EXPECT_THAT(link.Calls, ElementsAre("changed"));  // state came back to browse: no state change left
    // Nothing happened: nothing told. An extra EnableControls is ignored.
    link.Calls.clear();
    ds->DisableControls();
    ds->EnableControls();
    // If the surplus call took the count below zero, the next DisableControls would no longer
    // silence the links; the section after this one depends on it.
    ds->EnableControls();
    EXPECT_TRUE(link.Calls.empty());
    EXPECT_FALSE(ds->ControlsDisabled());
    // A state left changed is told as such.
    ds->DisableControls();
    // The edit is left open across EnableControls, so the link learns of the new state instead of
    // a general data change.
    ds->Edit();
    ds->EnableControls();
    EXPECT_THAT(link.Calls, ElementsAre("editing"));
    ds->Cancel();
}

TEST_F(DataSetTest, ComponentsGoingAwayLeaveNoDanglingLinks) {
    AddPersistentFields();
    AddRows();
    // Made without an owner so that the test can delete it itself, while the link on the stack is
    // still attached.
    auto* source = new TDataSource(nullptr);
    source->SetDataSet(ds);
    TRecordingLink link;
    link.SetDataSource(source);
    ds->Open();
    EXPECT_TRUE(link.Active());
    TField* name = ds->FieldByName("NAME");
    delete ds;  // its persistent fields stay with their owner, without a data set
    // Clears the fixture's pointer, which would otherwise refer to the deleted data set.
    ds = nullptr;
    EXPECT_EQ(name->DataSet(), nullptr);
    EXPECT_TRUE(name->IsNull());
    EXPECT_EQ(source->DataSet(), nullptr);
    EXPECT_FALSE(link.Active());
    // Deleted second, to show that the link survives the loss of the data set and then of its
    // source.
    delete source;
    EXPECT_EQ(link.DataSource(), nullptr);
    EXPECT_THROW(name->SetAsString("x"), EDatabaseError);
}

// ---- Cursor and bookmarks ---------------------------------------------------------------------------

TEST_F(DataSetTest, NavigationMovesWithinTheRecords) {
    AddPersistentFields();
    AddRows();
    ds->Open();
    // The cases share one cursor. MoveBy returns the distance really covered: from record 2 of 3 a
    // move by 5 covers 1, and from record 3 a move by -5 covers -2. SetRecNo(3) stands on the last
    // record with Eof still false, whereas Last sets it.
    struct {
        const char* Name;
        std::function<void()> Run;
        Integer RecNo;
        bool Bof, Eof;
    } cases[] = {
        {"open", [] {}, 1, true, false},
        {"next", [&] { ds->Next(); }, 2, false, false},
        {"last", [&] { ds->Last(); }, 3, false, true},
        {"prior", [&] { ds->Prior(); }, 2, false, false},
        {"move by 5", [&] { EXPECT_EQ(ds->MoveBy(5), 1); }, 3, false, true},
        {"move by -5", [&] { EXPECT_EQ(ds->MoveBy(-5), -2); }, 1, true, false},
        {"prior at first", [&] { ds->Prior(); }, 1, true, false},
        {"recno 3", [&] { ds->SetRecNo(3); }, 3, false, false},
        {"first", [&] { ds->First(); }, 1, true, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Run();
        EXPECT_EQ(ds->RecNo(), c.RecNo);
        EXPECT_EQ(ds->Bof(), c.Bof);
        EXPECT_EQ(ds->Eof(), c.Eof);
    }
    EXPECT_EQ(Column("ID"), (std::vector<String>{"1", "2", "3"}));
    ds->Close();
    EXPECT_EQ(ds->RecordCount(), 0);
    EXPECT_EQ(ds->RecNo(), -1);
    // A closed data set answers questions about its position, with 0 records and RecNo -1, but
    // refuses to move.
    EXPECT_THROW(ds->Next(), EDatabaseError);
}

TEST_F(DataSetTest, BookmarksReturnToTheirRecordWhileItIsShown) {
    AddPersistentFields();
    AddRows();
    ds->Open();
    EXPECT_FALSE(TBookmark().Assigned());
    ds->Next();
    TBookmark second = ds->GetBookmark();
    ASSERT_TRUE(second.Assigned());
    // The bookmark stands for the store's row ID rather than a position, which is why it can find
    // its record after the cursor has moved.
    EXPECT_EQ(ril::TNDataSet::BookmarkToRowID(second), store->GetRowID(1));
    ds->Last();
    ds->GotoBookmark(second);
    EXPECT_EQ(ds->FieldByName("ID")->AsInteger(), 2);
    EXPECT_TRUE(ds->BookmarkValid(second));
    // Empties the caller's variable too, so it must be copied first if the position is still
    // wanted.
    ds->FreeBookmark(second);
    EXPECT_FALSE(second.Assigned());
    ds->GotoBookmark(second);  // an unassigned bookmark goes nowhere
    EXPECT_EQ(ds->RecNo(), 2);

    // The comma operator moves to the first record before the bookmark is taken there.
    TBookmark first = (ds->First(), ds->GetBookmark());
    ds->Delete();
    // The bookmark itself is still assigned; what has gone is its row. BookmarkValid reports this
    // quietly, whereas GotoBookmark raises.
    EXPECT_FALSE(ds->BookmarkValid(first));
    try {
        ds->GotoBookmark(first);
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "cds: Record not found");
    }
    ds->Append();
    EXPECT_FALSE(ds->GetBookmark().Assigned());  // a new record has none yet
    ds->Cancel();
    ds->Close();
    EXPECT_FALSE(ds->GetBookmark().Assigned());
    EXPECT_FALSE(ds->BookmarkValid(first));
}

TEST_F(DataSetTest, FieldValuesGivesOneValueOrAnArray) {
    AddPersistentFields();
    AddRows();
    ds->Open();
    EXPECT_EQ(ds->FieldValues("CODE").AsString(), "0101");
    // Names are separated by semicolons and the blank after one is ignored. The array holds the
    // values in the order of the names, each with its own type.
    Variant both = ds->FieldValues("ID; NAME");
    ASSERT_TRUE(both.IsArray());
    EXPECT_EQ(both.ArrayLength(), 2);
    EXPECT_EQ(both[0].AsInteger(), 1);
    EXPECT_EQ(both[1].AsString(), "Первая");
    // One unknown name fails the whole call, even though ID could be read.
    EXPECT_THROW(ds->FieldValues("ID;NOPE"), EDatabaseError);
}

}  // namespace
