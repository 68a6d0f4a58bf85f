/*
 * Arranges budget lines in a tree where a line with a wider key stands above the lines it covers,
 * and finds the innermost line that covers a given key. LoadLines opens the store for one estimate
 * and has RefreshTree turn its rows into lines, which AddToTree puts in place; GetUpperLineByCodes
 * then searches through GetOuterLine. Placing and searching both rest on CompareTo and its
 * containment codes. The lists hold plain pointers, and ownership of a line passes to the tree
 * through Keep. The routines at the end work on separated text, object lists and store parameters.
 */
#include "Mub2SorPack/core/ExpBudgetLines.h"

#include <algorithm>

#include "Mub2SorPack/core/BudgetCodeEdits.h"
#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/Client_DM.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "rtl/SysUtils.h"
#include "sorpack/SysDM.h"
#include "vcl/Component.h"

namespace mub2 {

namespace {

// Containment codes.
constexpr Integer cEqual = 2;
// The codes are seen from the line whose CompareTo runs: here its own key is the wider one, and
// with cInside the argument's is.
constexpr Integer cCovers = 1;
constexpr Integer cInside = -1;
constexpr Integer cDisjoint = 0;
// Each line is wider than the other in some part. No single part gives this code; CompareTo makes
// it when the parts disagree.
constexpr Integer cCrossing = 3;

// An id of 0 stands for any id. So (0, 7) gives cCovers, (7, 0) cInside, (7, 7) cEqual and (7, 8)
// cDisjoint.
Integer IdPart(Int64 Self, Int64 Line) {
    if (Self == 0) return Line == 0 ? cEqual : cCovers;
    if (Line == 0) return cInside;
    return Self == Line ? cEqual : cDisjoint;
}

// The next group of a dotted code: the text up to its next "." (taken out with it), or the rest.
String NextGroup(String& Code) {
    // An empty Code gives an empty group and stays empty, so a code that has run out reads as
    // groups that are no number.
    const std::size_t dot = Code.find('.');
    String group = Code.substr(0, dot);
    Code.erase(0, dot == String::npos ? Code.size() : dot + 1);
    return group;
}

Integer CodePart(const char* CodeType, const String& SelfCode, const String& LineCode) {
    // Identical texts are settled before the mask is fetched, so they compare as equal even for a
    // code type that has no mask.
    if (SelfCode == LineCode) return cEqual;
    const String mask = rtl::Trim(GetCodeMask(CodeType));
    if (mask.empty()) throw rtl::Exception("Сравнение кодов невозможно.Отсутствует маска");
    String a = FormatCodeWithDotsAndGroups(mask, rtl::Trim(SelfCode));
    String b = FormatCodeWithDotsAndGroups(mask, rtl::Trim(LineCode));
    while (!a.empty()) {
        Int64 x = 0, y = 0;
        const bool aNumber = rtl::TryStrToInt64(NextGroup(a), x);
        const bool bNumber = rtl::TryStrToInt64(NextGroup(b), y);
        // Groups are compared as numbers, so "01" and "1" are the same. A group that is no number
        // stands for any value: if the formatted codes are "01.XX" and "01.02", the first groups
        // match and the second gives cCovers. The first group that is a number on one side only
        // decides the result, and later groups are not read.
        if (aNumber && bNumber) {
            if (x != y) return cDisjoint;
        } else if (aNumber) {
            return cInside;
        } else if (bNumber) {
            return cCovers;
        }
    }
    return cEqual;
}

}  // namespace

// ---- TExpLineList ----

TExpBudgetLine* TExpLineList::Items(Integer Index) const {
    if (Index < 0 || Index >= Count()) vcl::EListError::IndexError(Index);
    return FItems[static_cast<std::size_t>(Index)];
}

void TExpLineList::SetItems(Integer Index, TExpBudgetLine* Line) {
    if (Index < 0 || Index >= Count()) vcl::EListError::IndexError(Index);
    FItems[static_cast<std::size_t>(Index)] = Line;
}

Integer TExpLineList::Add(TExpBudgetLine* Line) {
    FItems.push_back(Line);
    return Count() - 1;
}

Integer TExpLineList::IndexOf(const TExpBudgetLine* Line) const {
    const auto it = std::find(FItems.begin(), FItems.end(), Line);
    return it == FItems.end() ? -1 : static_cast<Integer>(it - FItems.begin());
}

Integer TExpLineList::Remove(const TExpBudgetLine* Line) {
    const Integer index = IndexOf(Line);
    if (index >= 0) Delete(index);
    return index;
}

void TExpLineList::Delete(Integer Index) {
    if (Index < 0 || Index >= Count()) vcl::EListError::IndexError(Index);
    // Only the pointer leaves the list; the line itself lives on, which AddToTree needs when it
    // moves a line from one list to another.
    FItems.erase(FItems.begin() + Index);
}

// ---- TExpBudgetLine ----

Integer TExpBudgetLine::CompareTo(const TExpBudgetLine& Line) const {
    // The estimate takes no part in the comparison: only the recipient, the grant and the eight
    // codes count.
    Integer result = cEqual;
    // Combines the next part; False ends the comparison.
    auto part = [&result](Integer Code) {
        if (Code == cDisjoint) {
            result = cDisjoint;
            return false;
        }
        // The first part that is not equal sets the direction, and later equal parts leave it
        // alone. A recipient that gives cCovers followed by a KFSR code that gives cInside ends as
        // cCrossing, because neither key contains the other.
        if (result == cEqual) {
            result = Code;
        } else if ((result == cCovers && Code == cInside) || (result == cInside && Code == cCovers)) {
            result = cCrossing;
            return false;
        }
        return true;
    };
    // The default grant counts as no particular grant. With a default of 5, a line with grant 5
    // covers a line with grant 7 if the rest is equal. This line's default is applied to both
    // sides, so both lines should carry the same one, as those from NewLine do.
    auto grant = [this](Int64 Id) { return Id == FDefaultPurposefulGrantID ? 0 : Id; };
    // The ids come first, so lines of different recipients are told apart without fetching any
    // code mask.
    if (!part(IdPart(FRecipient_id, Line.FRecipient_id))) return result;
    if (!part(IdPart(grant(FPurposefulgrant_id), grant(Line.FPurposefulgrant_id)))) return result;
    const std::pair<const char*, String TExpBudgetLine::*> codes[] = {
        {"KFSR", &TExpBudgetLine::FKfsr_code},   {"KCSR", &TExpBudgetLine::FKcsr_code},
        {"KVR", &TExpBudgetLine::FKvr_code},     {"KESR", &TExpBudgetLine::FKesr_code},
        {"KADMR", &TExpBudgetLine::FKadmr_code}, {"KDF", &TExpBudgetLine::FKdf_code},
        {"KDE", &TExpBudgetLine::FKde_code},     {"KDR", &TExpBudgetLine::FKdr_code},
    };
    for (const auto& [type, code] : codes)
        if (!part(CodePart(type, this->*code, Line.*code))) break;
    return result;
}

void TExpBudgetLine::AssignKey(const TExpBudgetLine& Line) {
    // Only the key is copied; the budget, the default grant and the children of this line stay as
    // they are.
    FEstimate_id = Line.FEstimate_id;
    FRecipient_id = Line.FRecipient_id;
    FKfsr_code = Line.FKfsr_code;
    FKcsr_code = Line.FKcsr_code;
    FKvr_code = Line.FKvr_code;
    FKesr_code = Line.FKesr_code;
    FKadmr_code = Line.FKadmr_code;
    FKdf_code = Line.FKdf_code;
    FKde_code = Line.FKde_code;
    FKdr_code = Line.FKdr_code;
    FPurposefulgrant_id = Line.FPurposefulgrant_id;
}

// ---- TExpLinesTree ----

TExpLinesTree::TExpLinesTree(ril::TNDataStore* DataStore, Int64 EstimateID, Int64 BudgetID)
    : FDataStore(DataStore) {
    // For both ids -1 means "not given": the budget is then the system module's current one, and
    // without an estimate the tree starts empty.
    if (BudgetID != -1) {
        FBudgetID = BudgetID;
    } else {
        if (!sor::SysDM) throw rtl::EAssertionFailed("The lines tree needs the system module (SysDM)");
        FBudgetID = sor::SysDM->CurBudgetID();
    }
    // This has to be known before any line is loaded, because NewLine stamps it on each line and
    // RefreshTree uses it for rows without a grant.
    FDefaultPurposefulGrantID = DefPurposefulGrant(FBudgetID);
    if (EstimateID != -1) LoadLines(EstimateID);
}

TExpLinesTree::~TExpLinesTree() = default;

void TExpLinesTree::ClearLines() {
    FLines.Clear();
    FScrap.clear();
}

std::unique_ptr<TExpBudgetLine> TExpLinesTree::NewLine() const {
    auto line = std::make_unique<TExpBudgetLine>();
    line->SetBudget_id(FBudgetID);
    line->SetDefaultPurposefulGrantID(FDefaultPurposefulGrantID);
    return line;
}

bool TExpLinesTree::LoadLines(Int64 EstimateID) {
    if (!FDataStore) throw rtl::Exception("DataStore not assigned.");
    FDataStore->Params().ParamByName("ESTIMATE_ID").SetAsInt64(EstimateID);
    // A store left active holds another estimate's lines: it is fetched again.
    if (FDataStore->Active())
        FDataStore->Refetch();
    else
        FDataStore->Open();
    ril::TNDataSet lines;
    try {
        lines.SetDataStore(FDataStore);
        lines.SetIndexFields(FDataStore->IndexFields());
        lines.Open();
        try {
            RefreshTree(&lines);
        } catch (const std::exception& e) {
            // The caption only enriches the message, so without the expense module it stays empty
            // rather than hiding the first error behind another.
            const String caption = ExpenseDM ? ExpenseDM->GetEstimateCaption(EstimateID) : String();
            throw rtl::Exception(rtl::Format(
                "Во время загрузки бюджетных строк бланка расходов \"%s\" произошла ошибка: \"%s\"", caption,
                String(e.what())));
        }
    } catch (...) {
        // An error while opening or while building the tree leaves the data set closed and the
        // store inactive, just as a normal end does.
        lines.Close();
        FDataStore->SetActive(false);
        throw;
    }
    lines.Close();
    FDataStore->SetActive(false);
    return true;
}

bool TExpLinesTree::LoadLinesFromDataSet(ril::TNDataSet* DataSet) {
    RefreshTree(DataSet);
    return true;
}

void TExpLinesTree::RefreshTree(ril::TNDataSet* DataSet) {
    // The old tree goes before the data set is checked, so a null or inactive data set leaves an
    // empty tree, and LoadLinesFromDataSet still answers true.
    ClearLines();
    if (!DataSet || !DataSet->Active()) return;
    ril::TNDataStore& store = *DataSet->DataStore();
    FCount = static_cast<std::uint32_t>(store.RowCount());
    store.BeginUpdate();
    try {
        // Field positions are looked up once, and the rows are then read from the store by number,
        // without moving the data set's current record.
        const Integer estimate = store.FieldIndexByName("ESTIMATE_ID");
        const Integer recipient = store.FieldIndexByName("RECIPIENT_ID");
        const std::pair<Integer, void (TExpBudgetLine::*)(const String&)> codes[] = {
            {store.FieldIndexByName("KFSR_CODE"), &TExpBudgetLine::SetKfsr_code},
            {store.FieldIndexByName("KCSR_CODE"), &TExpBudgetLine::SetKcsr_code},
            {store.FieldIndexByName("KVR_CODE"), &TExpBudgetLine::SetKvr_code},
            {store.FieldIndexByName("KESR_CODE"), &TExpBudgetLine::SetKesr_code},
            {store.FieldIndexByName("KADMR_CODE"), &TExpBudgetLine::SetKadmr_code},
            {store.FieldIndexByName("KDF_CODE"), &TExpBudgetLine::SetKdf_code},
            {store.FieldIndexByName("KDE_CODE"), &TExpBudgetLine::SetKde_code},
            {store.FieldIndexByName("KDR_CODE"), &TExpBudgetLine::SetKdr_code},
        };
        const Integer grant = store.FieldIndexByName("PURPOSEFULGRANT_ID");
        for (Integer row = 0; row < store.RowCount(); ++row) {
            std::unique_ptr<TExpBudgetLine> line = NewLine();
            // Text that is no number becomes 0, which CompareTo takes as any recipient. An
            // unreadable grant below becomes the default grant, which it treats as 0 in the same
            // way.
            line->SetEstimate_id(rtl::StrToInt64Def(store.GetAsString(row, estimate), 0));
            line->SetRecipient_id(rtl::StrToInt64Def(store.GetAsString(row, recipient), 0));
            for (const auto& [field, set] : codes) (line.get()->*set)(store.GetAsString(row, field));
            line->SetPurposefulgrant_id(
                rtl::StrToInt64Def(store.GetAsString(row, grant), FDefaultPurposefulGrantID));
            AddToTree(line.get(), FLines);
            Keep(std::move(line));
        }
    } catch (...) {
        store.EndUpdate();
        throw;
    }
    store.EndUpdate();
}

void TExpLinesTree::AddToTree(TExpBudgetLine* Line, TExpLineList& List) {
    // Lines that belong under the new one are only collected at first, since removing them inside
    // the loop would upset the iteration over the same list.
    std::vector<TExpBudgetLine*> inside;
    for (TExpBudgetLine* item : List) {
        const Integer relation = item->CompareTo(*Line);
        if (relation == cInside) {
            inside.push_back(item);
        } else if (relation == cCovers) {
            // A wider line takes the new one into its own subtree, and nothing at this level has
            // been moved by then. Equal, crossing and disjoint lines do not nest but stay side by
            // side.
            AddToTree(Line, item->Children());
            return;
        }
    }
    for (TExpBudgetLine* item : inside) {
        // Suppose the list holds lines for recipients 7 and 8 and a line for recipient 0 with the
        // same codes arrives: both compare as cInside and move under it. Each keeps its own
        // children, so whole subtrees move.
        AddToTree(item, Line->Children());
        List.Remove(item);
    }
    List.Add(Line);
}

TExpBudgetLine* TExpLinesTree::GetUpperLineByCodes(Int64 Estimate_id, Int64 Recipient_id,
                                                   const String& Kfsr_code, const String& Kcsr_code,
                                                   const String& Kvr_code, const String& Kesr_code,
                                                   const String& Kadmr_code, const String& Kdf_code,
                                                   const String& Kde_code, const String& Kdr_code,
                                                   Int64 Purposefulgrant_id) {
    std::unique_ptr<TExpBudgetLine> line = NewLine();
    line->SetEstimate_id(Estimate_id);
    line->SetRecipient_id(Recipient_id);
    line->SetKfsr_code(Kfsr_code);
    line->SetKcsr_code(Kcsr_code);
    line->SetKvr_code(Kvr_code);
    line->SetKesr_code(Kesr_code);
    line->SetKadmr_code(Kadmr_code);
    line->SetKdf_code(Kdf_code);
    line->SetKde_code(Kde_code);
    line->SetKdr_code(Kdr_code);
    line->SetPurposefulgrant_id(Purposefulgrant_id);
    const TExpBudgetLine* outer = GetOuterLine(*line, FLines);
    if (!outer) return nullptr;
    // The caller gets a new line that carries the key of the line found, not the tree's own node.
    // It is not put into FLines, so later searches do not meet it. When nothing covers the codes,
    // the trial line is simply freed.
    line->AssignKey(*outer);
    TExpBudgetLine* result = line.get();
    Keep(std::move(line));
    return result;
}

TExpBudgetLine* TExpLinesTree::GetOuterLine(const TExpBudgetLine& Line, const TExpLineList& List) const {
    for (TExpBudgetLine* item : List) {
        // Children are asked before their parent, so the narrowest match wins. With a line for
        // recipient 0 above one for recipient 7 and equal codes, a search for 7 gives the child; a
        // search for 8 finds the child disjoint and falls back to the parent.
        if (TExpBudgetLine* inner = GetOuterLine(Line, item->Children())) return inner;
        const Integer relation = item->CompareTo(Line);
        if (relation == cCovers || relation == cEqual) return item;
    }
    return nullptr;
}

Int64 DefPurposefulGrant(Int64 BudgetID) {
    if (!ClientDM) throw rtl::EAssertionFailed("The budget lines need the client module (ClientDM)");
    return ClientDM->GetDefPurposefulGrant(BudgetID);
}

// ---- Small routines ----

Integer GetItemsCount(const String& Text, char Separator) {
    if (Text.empty()) return 0;
    // There is one more item than there are separators, so "a;b;" counts 3, the last one empty.
    return static_cast<Integer>(std::count(Text.begin(), Text.end(), Separator)) + 1;
}

String GetItem(const String& Text, char Separator, Integer Index) {
    if (Index < 0) return String();
    std::size_t from = 0;
    for (Integer i = 0; i < Index; ++i) {
        const std::size_t next = Text.find(Separator, from);
        if (next == String::npos) return String();
        from = next + 1;
    }
    // For "a;b;c" and index 1 the item starts at 2 and the next separator is at 3, which gives
    // "b". An index past the last item has already returned the empty text, so the result does not
    // tell a missing item from an empty one.
    const std::size_t to = Text.find(Separator, from);
    return Text.substr(from, to == String::npos ? String::npos : to - from);
}

Integer IndexOfInt64(const rtl::TStrings& List, Int64 Value) {
    for (Integer i = 0; i < List.Count(); ++i) {
        // The cast gives null for an entry with no object or one of another type, and such entries
        // are passed over.
        const auto* item = dynamic_cast<const TInt64Object*>(List.Objects(i));
        if (item && item->Value == Value) return i;
    }
    return -1;
}

bool SetDataStoreParams(ril::TNDataStore* DataStore, const String& Params, bool ClearFirst,
                        const String& Prefix) {
    rtl::Assert(DataStore != nullptr, "SetDataStoreParams needs a store");
    rtl::TStringList pairs;
    pairs.SetSorted(true);
    pairs.SetCommaText(Params);
    ril::TNParams& params = DataStore->Params();
    // Every name first, so that an unknown one leaves the store as it was.
    for (Integer i = 0; i < pairs.Count(); ++i) params.ParamByName(Prefix + pairs.Names(i));
    // An empty Params together with ClearFirst still clears the values, although the answer is
    // then false.
    if (ClearFirst) params.ClearValues();
    // With the prefix "P_", the text "A=1,B=2" sets the parameters P_A and P_B.
    for (Integer i = 0; i < pairs.Count(); ++i)
        params.ParamByName(Prefix + pairs.Names(i)).SetAsString(pairs.ValueFromIndex(i));
    return pairs.Count() > 0;
}

void CloseNDataSet(ril::TNDataSet* DataSet) {
    // The data set is closed before the store behind it is made inactive, the same order as in
    // LoadLines. DataSet must not be null, but it may have no store.
    DataSet->Close();
    if (DataSet->DataStore()) DataSet->DataStore()->SetActive(false);
}

}  // namespace mub2
