/*
 * Fills the shown list from two fetches and controls when that happens. A change of tree node or
 * filter closes the list, turns the selection into parameters for strBudget and strDocs, and
 * reopens it if the node is deep enough; otherwise a link offers loading by hand. SetIsOpen copies
 * the budget rows into strLines, merges the document rows into them by key, and opens cds on the
 * result. Parameters must therefore be set while the list is closed, since an open list is not
 * fetched again. FUpdateCounter holds back tree events during a refresh.
 */
#include "Mub2SorPack/budget_editor/StdBudgetEditor_Load.h"

#include <unordered_map>

#include "Mub2SorPack/budget_editor/StdBudgetEditor_Form.h"
#include "rtl/SysUtils.h"
#include "sorpack/SysDM.h"

namespace mub2 {

namespace {

using ril::TNDataStore;
using ril::TNRowItem;

// The position in Target of each field of Source's rows by name: for each field of Target the
// same-named field of Source, -1 when Source has none.
std::vector<Integer> FieldMap(const TNDataStore& Target, const TNDataStore& Source) {
    std::vector<Integer> map(static_cast<std::size_t>(Target.FieldCount()));
    for (Integer i = 0; i < Target.FieldCount(); ++i)
        map[static_cast<std::size_t>(i)] = Source.GetFieldIndex(Target.FieldDefs()[i].Name());
    return map;
}

// A key as one text: each value length-prefixed, Null apart from every text.
void AppendKeyPart(String& Key, const TNRowItem& Item) {
    if (Item.IsNull() || Item.IsEmpty()) {
        Key += '\x01';
        return;
    }
    const String* text = Item.StringPtr();
    const String value = text ? *text : rtl::VarToStr(Item);
    // The length keeps neighbouring values from running together: the pairs "1","23" and "12","3"
    // would both read "123" but become 1:1, 2:23 and 2:12, 1:3.
    Key += '\x02';
    Key += rtl::IntToStr(static_cast<Integer>(value.size()));
    Key += ':';
    Key += value;
}

// An amount as currency: Null and text that is no number count as 0.
rtl::Currency AmountOf(const TNRowItem& Item) {
    if (Item.IsNull() || Item.IsEmpty()) return rtl::Currency();
    if (Item.VarType() == rtl::varCurrency) return Item.AsCurrency();
    if (const String* text = Item.StringPtr()) return rtl::StrToCurrDef(*text, rtl::Currency());
    // Values of other types are tried as currency, and one that refuses the conversion counts as 0
    // like unreadable text, so a single bad value does not stop the load.
    try {
        return Item.AsCurrency();
    } catch (const rtl::Exception&) {
        return rtl::Currency();
    }
}

}  // namespace

// Copies by field name, so the stores may order their fields differently. Fields missing in Source
// become Null and fields missing in Target are dropped. The item buffer is reused, which works
// because each pass assigns every position.
void AppendStoreRows(TNDataStore& Target, const TNDataStore& Source) {
    const std::vector<Integer> map = FieldMap(Target, Source);
    ril::TNRowItems items(map.size());
    for (Integer row = 0; row < Source.RowCount(); ++row) {
        const std::span<const TNRowItem> source = Source.GetRow(row);
        for (std::size_t f = 0; f < map.size(); ++f)
            items[f] = map[f] >= 0 ? source[static_cast<std::size_t>(map[f])] : rtl::Null();
        Target.AddRow(items);
    }
}

// Indexes the lines by key, then takes the documents in order: one with a known key changes that
// line's amounts, one with a new key becomes a line of its own. Work per document is a lookup
// instead of a scan over all lines. Lines must already hold the budget rows, because the index is
// built from them at the start.
void MergeDocumentAmounts(TNDataStore& Lines, const TNDataStore& Docs, const TDocumentsMerge& Merge) {
    // The key fields in both stores.
    std::vector<Integer> lineKeys;
    std::vector<Integer> docKeys;
    for (const String& name : Merge.KeyFields) {
        lineKeys.push_back(Lines.FieldIndexByName(name));
        // May be -1 for a field the documents lack, which the key building below treats as Null.
        docKeys.push_back(Docs.GetFieldIndex(name));
    }
    // Each amount field: its place in the lines, the document's field it is read from, and in change
    // mode the places of "D" + P and P in a new line.
    struct TAmount {
        Integer Line;
        Integer Doc;  // of the amount itself (normal mode) or of its plain name (change mode)
        Integer NewTarget;
        Integer NewCleared;
    };
    std::vector<TAmount> amounts;
    for (const String& name : Merge.AmtFields) {
        const String pure = Merge.PureAmtName ? Merge.PureAmtName(name) : name;
        // In change mode, if the pure name of DQ1_AMT is Q1_AMT, the line's DQ1_AMT is filled from
        // the document's Q1_AMT; in normal mode both sides use the listed name itself.
        amounts.push_back({Lines.GetFieldIndex(name), Docs.GetFieldIndex(Merge.ChangeMode ? pure : name),
                           Lines.GetFieldIndex("D" + pure), Lines.GetFieldIndex(pure)});
    }
    const Integer idField = Lines.GetFieldIndex("ID");
    const std::vector<Integer> map = FieldMap(Lines, Docs);

    // The merge index: the key of every line, the first line of each key; it takes the lines added
    // below as they come, so that two documents of one new key make one line.
    std::unordered_map<String, Integer> index;
    // Room for the worst case, in which every document adds a line.
    index.reserve(static_cast<std::size_t>(Lines.RowCount() + Docs.RowCount()));
    auto lineKey = [&](Integer Row) {
        String key;
        for (Integer field : lineKeys) AppendKeyPart(key, Lines.GetItem(Row, field));
        return key;
    };
    // emplace does not replace an existing entry, so among lines with equal keys the first one
    // receives the documents' amounts.
    for (Integer row = 0; row < Lines.RowCount(); ++row) index.emplace(lineKey(row), row);

    ril::TNRowItems items;
    TNRowItem converted;
    for (Integer doc = 0; doc < Docs.RowCount(); ++doc) {
        const std::span<const TNRowItem> source = Docs.GetRow(doc);
        String key;
        bool comparable = true;
        for (std::size_t k = 0; k < lineKeys.size() && comparable; ++k) {
            // A key field unknown to the documents matches only lines where that field is empty.
            if (docKeys[k] < 0) {
                AppendKeyPart(key, rtl::Null());
                continue;
            }
            // The value is converted to the type of the line's field first, so that the same key
            // held as a number on one side and as text on the other still matches. If conversion
            // fails, the partly built key is not used.
            comparable =
                Lines.TryConvertValue(lineKeys[k], source[static_cast<std::size_t>(docKeys[k])], converted);
            AppendKeyPart(key, converted);
        }
        const auto found = comparable ? index.find(key) : index.end();
        if (found != index.end()) {
            const Integer line = found->second;
            // Works on a copy of the row, so fields outside the amount list go back unchanged with
            // UpdateRow.
            items = Lines.GetSafeRow(line);
            for (const TAmount& a : amounts) {
                if (a.Line < 0) continue;
                // A field the documents lack gives Null, which adds 0 in normal mode but empties
                // the line's amount in change mode.
                const TNRowItem docValue = a.Doc >= 0 ? source[static_cast<std::size_t>(a.Doc)] : rtl::Null();
                auto& target = items[static_cast<std::size_t>(a.Line)];
                // A change replaces what the line holds, so with two documents for one line the
                // later one stands. In normal mode amounts add up: 100.00 and 25.50 give 125.50,
                // and an empty amount counts as 0.
                if (Merge.ChangeMode)
                    target = docValue;
                else
                    target = AmountOf(target) + AmountOf(docValue);
            }
            Lines.UpdateRow(line, items);
            continue;
        }
        items.assign(map.size(), rtl::Null());
        for (std::size_t f = 0; f < map.size(); ++f)
            if (map[f] >= 0) items[f] = source[static_cast<std::size_t>(map[f])];
        // The copy by name has put the document's amount under the plain name. It moves to the "D"
        // field and the plain field is emptied, so 50 in Q1_AMT becomes DQ1_AMT 50 with Q1_AMT
        // Null.
        if (Merge.ChangeMode)
            for (const TAmount& a : amounts) {
                const TNRowItem value = a.Doc >= 0 ? source[static_cast<std::size_t>(a.Doc)] : rtl::Null();
                if (a.NewCleared >= 0) items[static_cast<std::size_t>(a.NewCleared)] = rtl::Null();
                if (a.NewTarget >= 0) items[static_cast<std::size_t>(a.NewTarget)] = value;
            }
        // Overwrites the ID copied from the document, so the added line has an ID of its own.
        if (idField >= 0) items[static_cast<std::size_t>(idField)] = rtl::Variant(Merge.NewID());
        const Integer added = Lines.AddRow(items);
        // The key is read back from the stored row, so it is built from the same kind of values as
        // the other keys. A document whose key could not be converted is left out of the index,
        // and each such document makes a separate line.
        if (comparable) index.emplace(lineKey(added), added);
    }
}

// ---- The form's loading ----

rtl::TStringList& TStdBudgetEditorForm::GetFilter() {
    // Callers get the adapter's own list, not a copy, so whatever they change is the filter in
    // force.
    if (!FAdapter) throw rtl::EAssertionFailed("A budget-line editor needs its category adapter (FAdapter)");
    return FAdapter->ClientFilter();
}

bool TStdBudgetEditorForm::GetHideNullLines() {
    return false;
}

void TStdBudgetEditorForm::SetHideNullLines(bool Value) {
    (void)Value;
}

Integer TStdBudgetEditorForm::GetAutoLoadLevel() {
    return 0;
}

void TStdBudgetEditorForm::FillFilter() {
    rtl::TStringList& filter = GetFilter();
    if (FFiltered) {
        // Replaces the whole list, so NOT_NULL has to be added after it.
        filter.SetCommaText(FFilterFrame ? FFilterFrame->GetFilterParams() : String());
        if (GetHideNullLines()) filter.SetValues("NOT_NULL", "1");
    }
    // Read back from the list because it can come from the frame or from the line above. Both
    // stores get it even when it is empty, which clears a value left by an earlier filter.
    const String notNull = filter.Values("NOT_NULL");
    strBudget->Params().ParamByName("NOT_NULL").SetAsString(notNull);
    strDocs->Params().ParamByName("NOT_NULL").SetAsString(notNull);
}

void TStdBudgetEditorForm::RefillFilter() {
    rtl::TStringList& filter = GetFilter();
    // Groups the clearing and refilling into one update, so listeners need not react to the empty
    // state between them. EndUpdate is called on both ways out, or the list would stay locked
    // after an error.
    filter.BeginUpdate();
    try {
        filter.Clear();
        FillFilter();
    } catch (...) {
        filter.EndUpdate();
        throw;
    }
    filter.EndUpdate();
}

void TStdBudgetEditorForm::ApplyFilter() {
    FFiltered = FilterButton->Down();
    // The text has to be taken before refilling, since GetFilter returns the live list. Equal
    // texts mean the same selection, and the reload is saved.
    const String before = GetFilter().Text();
    RefillFilter();
    if (GetFilter().Text() != before) RefreshAll(false);
}

void TStdBudgetEditorForm::FilterChanged(rtl::TObject* Sender) {
    (void)Sender;
    ApplyFilter();
}

void TStdBudgetEditorForm::FilterActionExecute(rtl::TObject* Sender) {
    (void)Sender;
    FilterPanel->SetVisible(FilterButton->Down());
    ApplyFilter();
    FilterAction->SetHint(FilterButton->Down() ? "Выключить фильтр" : "Включить фильтр");
}

void TStdBudgetEditorForm::SetFiltered(bool Value) {
    // Must come before ApplyFilter, which takes the filter state from the button and not from
    // Value.
    FilterButton->SetDown(Value);
    FilterPanel->SetVisible(Value);
    FilterButton->SetHint(Value ? "Отключить фильтр" : "Включить фильтр");
    ApplyFilter();
}

void TStdBudgetEditorForm::ClearFilterActionExecute(rtl::TObject* Sender) {
    (void)Sender;
    if (FFilterFrame) FFilterFrame->ClearFilter();
}

// Gives the user a chance to save before the lines are replaced. An abort from the prompt keeps
// the present node; any other error passes on to the caller.
void TStdBudgetEditorForm::GroupTreeChanging(rtl::TObject* Sender, vcl::TTreeNode* Node, bool& AllowChange) {
    (void)Sender;
    (void)Node;
    AllowChange = true;
    try {
        SaveChangesPrompt("Сохранить изменения перед переходом на другой узел?");
    } catch (const rtl::EAbort&) {
        AllowChange = false;
    }
}

void TStdBudgetEditorForm::GroupTreeChange(rtl::TObject* Sender, vcl::TTreeNode* Node) {
    (void)Sender;
    // Does nothing inside BeginUpdate and EndUpdate or while changed lines are pending, because
    // going on would discard the shown rows.
    if (FUpdateCounter >= 1 || FBudgetLinesChanged) return;
    BeginUpdateCDS();
    try {
        // Closing first is required: SetIsOpen(true) returns early while cds is active, and the
        // new parameters would not be fetched.
        SetIsOpen(false);
        qv::TQvCategoryNode* selected = GroupTree->NodeOf(Node);
        std::vector<qv::TQvCategoryNode*> nodes;
        if (selected) {
            if (!selected->IsDummy()) nodes.push_back(selected);
            selected->GetAllSameCategoryChildren(nodes);
        }
        // One entry for each level from the root to the selected node, joined over all collected
        // nodes. Full keys 5,10 and 5,11 give "5,5" for level 0 and "10,11" for level 1. Without a
        // selection the array is empty and the filter supplies the categories.
        rtl::TStringDynArray keys(selected ? static_cast<std::size_t>(selected->Level()) + 1 : 0);
        for (const qv::TQvCategoryNode* node : nodes) {
            if (node->IsDummy()) continue;
            const rtl::TStringDynArray full = GroupTree->GetNodeFullKey(node);
            for (std::size_t i = 0; i < keys.size() && i < full.size(); ++i)
                keys[i] += (keys[i].empty() ? "" : ",") + full[i];
        }
        SetDataStoreParams(keys, &GetFilter());
        AutoOpen();
    } catch (...) {
        EndUpdateCDS();
        throw;
    }
    EndUpdateCDS();
}

// Later steps override earlier ones: the year or budget comes first, then the filter's values,
// then the categories from the tree, and finally the result is copied to the document store. A
// null Filter skips the general copy but still uses the editor's own filter for categories outside
// the tree selection.
void TStdBudgetEditorForm::SetDataStoreParams(const rtl::TStringDynArray& Keys, const rtl::TStrings* Filter) {
    ril::TNParams& params = strBudget->Params();
    if (FMultiBudget)
        params.ParamByName("FIN_YEAR").SetAsInteger(sor::SysDM->FinYear());
    else
        params.ParamByName("BUDGET_ID").SetAsInt64(sor::SysDM->CurBudgetID());
    if (Filter)
        for (Integer i = 0; i < Filter->Count(); ++i)
            if (ril::TNParam* p = params.Find(Filter->Names(i))) p->SetAsString(Filter->ValueFromIndex(i));
    const rtl::TStrings& filter = Filter ? *Filter : GetFilter();
    for (const qv::TQvCategory& category : FEditorSetup->AvailableCategories()) {
        ril::TNParam* param = nullptr;
        // The first of the three spellings that the query knows is used; a category without any of
        // them is an error, since its restriction would otherwise be lost silently.
        for (const String& name : {category.Key, category.Key + "_LIST", category.Key + "_ENTRY_LIST"})
            if (!param) param = params.Find(name);
        if (!param) throw rtl::Exception(rtl::Format("Parameter \"%s\" not found.", category.Key));
        const Integer position = GroupTree->Categories().IndexOf(category.Key);
        // Levels covered by the selected node take its keys, replacing a filter value set above.
        // Deeper levels and categories outside the tree fall back to the filter.
        if (position >= 0 && static_cast<std::size_t>(position) < Keys.size())
            param->SetAsString(Keys[static_cast<std::size_t>(position)]);
        else
            param->SetAsString(filter.Values(param->Name()));
    }
    if (FMultiBudget) params.ParamByName("BUDGET_ID_LIST").SetAsString(filter.Values("BUDGET_ID_LIST"));
    // Runs last so that the documents are fetched with the final values; parameters the document
    // query lacks are passed over.
    for (Integer i = 0; i < params.Count(); ++i)
        if (ril::TNParam* p = strDocs->Params().Find(params[i].Name())) p->SetAsString(params[i].AsString());
}

void TStdBudgetEditorForm::AutoOpen() {
    const qv::TQvCategoryNode* selected = GroupTree->SelectedNode();
    // No selection counts as level -1, below the root's 0. With a load level of 1, choosing a root
    // node leaves the link showing, and choosing its child loads the lines.
    const Integer level = selected ? selected->Level() : -1;
    if (level >= FEditorSetup->AutoLoadLevel()) LoadLines();
}

void TStdBudgetEditorForm::LoadLines() {
    SetIsOpen(true);
}

// Grouped lines are matched by the fields strLines is indexed on, others by the configured keys
// without blank entries.
rtl::TStringDynArray TStdBudgetEditorForm::MergeKeyFields() const {
    rtl::TStringDynArray fields;
    if (GetGroupMode()) {
        for (const String& name : vcl::SplitFieldNames(strLines->IndexFields())) fields.push_back(name);
    } else {
        for (Integer i = 0; i < FKeyFields->Count(); ++i)
            if (!(*FKeyFields)[i].empty()) fields.push_back((*FKeyFields)[i]);
    }
    return fields;
}

void TStdBudgetEditorForm::PlaceRefreshLink() {
    const Integer width = Grid->Canvas().TextWidth(lblRefreshLink->Caption());
    // Centres the text across the grid: left 10, width 500 and text 100 give 210.
    lblRefreshLink->SetBounds(Grid->Left() + (Grid->Width() - width) / 2, Grid->Top() + Grid->Height() / 2,
                              width, Grid->Canvas().TextHeight(lblRefreshLink->Caption()));
    lblRefreshLink->BringToFront();
}

void TStdBudgetEditorForm::SetIsOpen(bool Value) {
    // Cleared on both paths, before GetAmtFields is asked for the names used in the merge.
    FAmtFields->Clear();
    if (!Value) {
        cds->Close();
        for (TNDataStore* store : {strLines, strBudget, strDocs}) store->SetActive(false);
        PlaceRefreshLink();
        lblRefreshLink->SetVisible(true);
        Grid->SetFooterRowCount(0);
        return;
    }
    lblRefreshLink->SetVisible(false);
    Grid->SetFooterRowCount(1);
    // An open list is left as it is; a caller that wants new data closes it first.
    if (cds->Active()) return;

    TDocumentsMerge merge;
    merge.AmtFields = GetAmtFields()->ToStringArray();
    merge.ChangeMode = FChangeMode;
    merge.PureAmtName = [this](const String& Name) { return GetPureAmtName(Name); };
    strLines->SetActive(true);
    strLines->Clear();
    // Holds back notifications while rows are added one by one; every way out of the block below
    // ends the update again.
    strLines->BeginUpdate();
    try {
        // Comes before strBudget is activated, so that the fetch already follows the adjusted
        // field flags.
        SynchronizeStoresFields();
        strBudget->SetActive(true);
        AppendStoreRows(*strLines, *strBudget);
        // The source store is needed only for the copy and is closed at once; the shown rows live
        // in strLines.
        strBudget->SetActive(false);
        // A viewer shows the budget rows alone, without amounts from documents.
        if (!FIsViewer) {
            strDocs->SetActive(true);
            merge.KeyFields = MergeKeyFields();
            MergeDocumentAmounts(*strLines, *strDocs, merge);
            strDocs->SetActive(false);
        }
    } catch (...) {
        strLines->EndUpdate();
        throw;
    }
    strLines->EndUpdate();
    try {
        cds->Open();
    } catch (...) {
        // If the dataset cannot open, the closed state is restored in full, with the link shown
        // and the footer hidden, before the error goes on.
        SetIsOpen(false);
        throw;
    }
}

bool TStdBudgetEditorForm::GetIsOpen() const {
    // Judged by the store behind cds and not by cds itself; without a store the list counts as
    // closed.
    return cds->DataStore() && cds->DataStore()->Active();
}

void TStdBudgetEditorForm::SynchronizeStoresFields() {
    // What a fetch of the lines asks for follows what the shown lines use.
    for (Integer i = 0; i < strLines->FieldCount(); ++i) {
        const ril::TNFieldDef& def = strLines->FieldDefs()[i];
        // ID is left out, so strBudget keeps its own setting for it whatever the shown lines use.
        if (rtl::SameText(def.Name(), "ID")) continue;
        if (ril::TNFieldDef* budget = strBudget->FieldDefs().Find(def.Name()))
            budget->SetUtilized(def.Utilized());
    }
}

void TStdBudgetEditorForm::RefreshAll(bool Load) {
    // The tree may report selection changes while it is rebuilt. The counter makes GroupTreeChange
    // ignore them, and the one call below then loads for the final selection.
    BeginUpdate();
    try {
        GroupTree->Refresh();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    GroupTreeChange(GroupTree, GroupTree->Selected());
    // Loads even when the node is above the automatic level; if AutoOpen has already opened the
    // list, this fetches nothing more.
    if (Load) LoadLines();
}

void TStdBudgetEditorForm::RefreshClick(rtl::TObject* Sender) {
    (void)Sender;
    // An abort raised by the prompt leaves the method here, so nothing is refreshed.
    SaveChangesPrompt("Сохранить перед обновлением данных измененные данные?");
    RefreshAll(false);
}

void TStdBudgetEditorForm::lblRefreshLinkClick(rtl::TObject* Sender) {
    (void)Sender;
    LoadLines();
}

// Counts instead of setting a flag, so pairs may be nested. Each call needs its EndUpdate, even
// after an error, or the tree stops loading lines.
void TStdBudgetEditorForm::BeginUpdate() {
    ++FUpdateCounter;
}

void TStdBudgetEditorForm::EndUpdate() {
    --FUpdateCounter;
}

// Remembers the current line by its ID, because row ids need not survive a reload. A closed or
// empty list saves an empty text.
void TStdBudgetEditorForm::SavePosistion() {
    FSavedFields = "ID";
    FSavedValues = Variant(cds->Active() && !cds->IsEmpty() ? cdsID->AsString() : String());
}

void TStdBudgetEditorForm::RestorePosistion() {
    if (cds->Active() && !FSavedFields.empty()) cds->Locate(FSavedFields, FSavedValues, {});
}

// The position is kept in one pair of fields, so a nested call would overwrite the outer one's
// saved line.
void TStdBudgetEditorForm::BeginUpdateCDS() {
    SavePosistion();
    cds->DisableControls();
}

void TStdBudgetEditorForm::EndUpdateCDS() {
    try {
        // The line is sought while the controls are still disabled, so the grid does not show the
        // jump; they are enabled again even when the search fails.
        RestorePosistion();
    } catch (...) {
        cds->EnableControls();
        throw;
    }
    cds->EnableControls();
}

}  // namespace mub2
