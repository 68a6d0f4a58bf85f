/*
 * Builds and refills data stores from plain text lists. NewStore takes rows by position, in the
 * order of its field list, while ReplaceRows looks fields up by name and supplies defaults for ID
 * and VERSION.
 */
#include "testkit/StoreFixtures.h"

#include <algorithm>

#include "rtl/SysUtils.h"

namespace testkit {

ril::TNDataStore* NewStore(vcl::TComponent* Owner, const std::vector<rtl::String>& Fields,
                           const std::vector<std::vector<rtl::String>>& Rows,
                           const std::vector<rtl::String>& Integers) {
    // Shared by all calls in the process, so names run on as TestStore1, TestStore2 and so forth
    // across tests.
    static int count = 0;
    auto* store = new ril::TNDataStore(Owner);
    store->SetName("TestStore" + rtl::IntToStr(++count));
    for (const rtl::String& f : Fields) {
        const bool integer = std::find(Integers.begin(), Integers.end(), f) != Integers.end();
        store->AddFieldDef(f, integer ? ril::ndtLargeInt : ril::ndtString, integer ? 0 : 50);
    }
    store->Open();
    for (const auto& row : Rows) {
        ril::TNRowItems items;
        for (const rtl::String& v : row) items.push_back(v.empty() ? rtl::Null() : rtl::Variant(v));
        store->AddRow(items);
    }
    return store;
}

void ReplaceRows(ril::TNDataStore& Store,
                 const std::vector<std::vector<std::pair<rtl::String, rtl::String>>>& Rows) {
    Store.Clear();
    rtl::Int64 id = 1;
    for (const auto& row : Rows) {
        // Starts with a Null for each field of the store, so a row need name only those it sets.
        ril::TNRowItems items(static_cast<std::size_t>(Store.FieldCount()), rtl::Null());
        // The counter advances even when the row brings its own ID: three rows of which the second
        // gives "10" end up with 1, "10" and 3.
        items[static_cast<std::size_t>(Store.FieldIndexByName("ID"))] = rtl::Variant(id++);
        items[static_cast<std::size_t>(Store.FieldIndexByName("VERSION"))] = rtl::Variant(rtl::Int64(1));
        // Runs after the defaults so that the row's values replace them; an empty text for ID or
        // VERSION makes it Null.
        for (const auto& [field, text] : row)
            items[static_cast<std::size_t>(Store.FieldIndexByName(field))] =
                text.empty() ? rtl::Null() : rtl::Variant(text);
        Store.AddRow(items);
    }
}

}  // namespace testkit
