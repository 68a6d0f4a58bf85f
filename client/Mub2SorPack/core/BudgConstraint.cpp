/*
 * Converts between 64-bit check masks and the two controls that edit them, and turns masks into
 * text by looking their bits up in constant tables. In the tree a bit stands for an estimate kind,
 * and the node images hold the state, so checks come first, then kinds, and masks are loaded last.
 * In the check-list box a bit stands for a check, found through the object attached to the item.
 * Both editors load from and save to a name=value list and get their bits from BitOf.
 */
#include "Mub2SorPack/core/BudgConstraint.h"

#include <cstdint>

#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace mub2 {

// ---- Tables ----

const std::array<TBudgConstraintRec, 24> BudgConstraints = {{
    {1, "budget.check_contract_assign", "Договоры по лимитам"},
    {5, "budget.check_expense_assign", "Расходные документы по лимитам"},
    {6, "budget.check_free_assign", "Остаток нераспределенных лимитов"},
    {7, "budget.check_negate_assign", "Неотрицательность лимитов"},
    {9, "budget.check_finance_assign", "ПОФ по лимитам"},
    {10, "budget.check_assign_distrib", "Лимиты по ассигнованиям"},
    {11, "budget.check_free_distrib", "Остаток нераспределенных ассигнований"},
    {12, "budget.check_expense_distrib", "Расходные документы по ассигнованиям"},
    {14, "budget.check_negate_distrib", "Неотрицательность ассигнований"},
    {15, "budget.check_expense_assign_without_obl", "Расходные документы по лимитам (без БО)"},
    {17, "budget.check_expense_cash", "Расходные документы по кассовым планам нарастающим итогом"},
    {18, "budget.check_exp_cash_limits_eq", "Кассовый план расходы на равенство бюджетным назначениям"},
    {19, "budget.check_exp_cash_limits", "Кассовый план расходы по лимитам"},
    {20, "budget.check_exp_cash_assign", "Кассовый план расходы по ассигнованиям"},
    {21, "budget.check_exp_cash_negate", "Неотрицательность кассового плана расходы"},
    {22, "budget.check_exp_cash_future_negate", "Неотрицательность кассового плана расходы буд. пер."},
    {23, "budget.check_exp_cash_out", "Остаток нераспределенных кассовых планов расходы"},
    {24, "budget.check_exp_cash_future_out", "Остаток нераспределенных кассовых планов расходы буд. пер."},
    {25, "budget.check_finance_distrib", "ПОФ по ассигнованиям"},
    {26, "budget.check_finance_exp_cash", "ПОФ по кассовому плану"},
    {28, "budget.check_negate_assign_without_obl", "Неотрицательность сумм \"Подтверждено лимитов без БО\""},
    {29, "budget.check_expense_cash_not_grow",
     "Расходные документы по кассовым планам не нарастающим итогом"},
    {30, "budget.check_productplan_limit", "План закупок по лимитам"},
    {31, "budget.check_bo_productplan", "Принятые обязательства по плану закупок"},
}};

// These Orders fill the gaps that BudgConstraints leaves, so both tables can share one mask. A new
// row needs an Order unused in either table: when both are searched, C1 is asked first and would
// hide a C2 row with the same Order.
const std::array<TBudgConstraintRec, 8> LimDocsConstraints = {{
    {0, "budget.check_limit_assign", "Кассовый прогноз по лимитам"},
    {2, "budget.check_finance_limit", "ПОФ по кассовому прогнозу"},
    {3, "budget.check_obligations_limit", "Расходные документы по кассовому прогнозу"},
    {4, "budget.check_free_limit", "Остаток нераспределенного кассового прогноза"},
    {8, "budget.check_negate_limit", "Неотрицательность кассового прогноза"},
    {13, "budget.check_negate_future_limit", "Неотрицательность кассового прогноза буд. периодов"},
    {16, "budget.check_limit_distrib", "Кассовый прогноз по ассигнованиям"},
    {27, "budget.check_limit_exp_cash", "Кассовый прогноз по кассовому плану"},
}};

// The Orders overlap those of the expense and income tables, so a mask of these checks can be read
// only with this table. For example, bit 2 is a different check in LimDocsConstraints. Bits 0 and
// 1 have no row here and add nothing to the text of a mask.
const std::array<TBudgConstraintRec, 5> SrcBudgConstraints = {{
    {2, "", "Кассовый план над ассигнованиями (источники)"},
    {3, "", "Неотрицательность ассигнований (БН по источникам)"},
    {4, "", "Неотрицательность кассового плана по источникам"},
    {5, "", "Неотрицательность кассового плана буд. периода по источникам"},
    {6, "", "Кассовый прогноз по кассовому плану (источники)"},
}};

// Numbered independently of SrcBudgConstraints: Orders 2, 3 and 4 occur in both tables with
// different meanings.
const std::array<TBudgConstraintRec, 4> IncBudgConstraints = {{
    {1, "", "Кассовый план над ассигнованиями (доходы)"},
    {2, "", "Неотрицательность ассигнований (БН по доходам)"},
    {3, "", "Неотрицательность кассового плана по доходам"},
    {4, "", "Неотрицательность кассового плана буд. периода по доходам"},
}};

// Order 4 is left out because PurposefulGrantLimConstraints holds it; the two tables together
// cover bits 0 to 8 once each.
const std::array<TBudgConstraintRec, 8> PurposefulGrantConstraints = {{
    {0, "", "Распределено по остатку зачисления"},
    {1, "", "Резерв к перечислению по остатку зачисления"},
    {2, "", "Перечислено по остатку зачисления"},
    {3, "", "Перечислено по зачислено"},
    {5, "", "Исключение дефицита бюджетных назначений"},
    {6, "", "ПОФ на ЛБО по 14 л/с ПБС"},
    {7, "", "ПОФ на ЛБО по 14 л/с ГРБС/РБС"},
    {8, "", "Резерв перечисления по остатку зачисления при подкреплении"},
}};

// Kept apart from PurposefulGrantConstraints but numbered in the same mask, so the pair can be
// passed as C1 and C2.
const std::array<TBudgConstraintRec, 1> PurposefulGrantLimConstraints = {{
    {4, "", "Кассовый прогноз по зачислено"},
}};

// The captions of "26 КВР" and "27 КВР" end with a blank.
const std::array<TBudgConstraintRec, 51> AuBuBudgConstraints = {{
    {1, "", "Неотрицательность плановых показателей поступлений"},
    {2, "", "Неотрицательность плановых показателей поступлений по целевым субсидиям"},
    {3, "", "Неотрицательность плановых показателей выплат"},
    {4, "", "Неотрицательность плановых показателей выплат по целевым субсидиям"},
    {5, "", "Неотрицательность плановых показателей остатков"},
    {6, "",
     "Неотрицательность плановых показателей остатков, разрешенных к использованию, по целевым субсидиям"},
    {7, "", "Поступления по плановым поступлениям"},
    {8, "", "Поступления по целевым субсидиям по плановым поступлениям по субсидиям"},
    {9, "", "Выплаты по плановым выплатам"},
    {10, "", "Выплаты по целевым субсидиям по плановым выплатам по субсидиям"},
    {11, "", "Соответствие фактических остатков и плановых остатков"},
    {12, "",
     "Остатки ЦС прошлых лет, разрешенные к использованию, по плановым показателям остатков ЦС прошлых лет, "
     "разрешенных к использованию"},
    {13, "", "Плановые показатели ЦС прошлых лет, разрешенных к использованию, по плановым остаткам"},
    {18, "", "Неотрицательность остатка средств на лицевом счете"},
    {19, "", "Неотрицательность доступного к расходованию остатка целевых субсидий на лицевом счете"},
    {20, "", "Неотрицательность остатка средств без права расходования"},
    {21, "", "Обязательства по плановым выплатам"},
    {22, "", "Обязательства по плановым выплатам по целевым субсидиям"},
    {23, "", "Неотрицательность плановых показателей по кассовым заявкам"},
    {24, "", "Кассовые заявки по плановым выплатам"},
    {25, "", "Кассовые заявки по плановым выплатам по целевым субсидиям"},
    {26, "", "Выплаты по кассовым заявкам"},
    {27, "", "Неотрицательность восстановления показателей кассовых заявок"},
    {28, "",
     "9.1 Выплаты по плановым выплатам без учета резерва увеличения плановых выплат и уменьшения выплат"},
    {29, "",
     "10.1 Выплаты по целевым субсидиям по плановым выплатам по субсидиям без учета резерва увеличения "
     "плановых выплат по субсидиям и уменьшения выплат"},
    {30, "",
     "18.1 Неотрицательность остатка средств на лицевом счете без учета резерва увеличения остатка на "
     "лицевом счете"},
    {31, "",
     "19.1 Неотрицательность доступного к расходованию остатка целевых субсидий на лицевом счете без учета "
     "резерва увеличения остатка на лицевом счете"},
    {32, "",
     "20.1 Неотрицательность остатка средств без права расходования без учета резерва увеличения остатка на "
     "лицевом счете"},
    {33, "",
     "21.1 Обязательства по плановым выплатам без учета резерва увеличения плановых выплат и уменьшения "
     "обязательств"},
    {34, "",
     "22.1 Обязательства по плановым выплатам по целевым субсидиям без учета резерва увеличения плановых "
     "выплат по субсидиям и уменьшения обязательств"},
    {35, "", "План закупок по плановым выплатам"},
    {36, "", "План закупок по плановым выплатам по целевым субсидиям"},
    {37, "", "Обязательства по плану закупок"},
    {38, "", "3 КВР: Неотрицательность плановых показателей выплат"},
    {39, "", "4 КВР: Неотрицательность плановых показателей выплат по целевым субсидиям и инвестициям"},
    {40, "", "9 КВР: Выплаты по плановым выплатам"},
    {41, "", "10 КВР: Выплаты по целевым субсидиям по плановым выплатам по субсидиям"},
    {42, "", "21 КВР: Обязательства по плановым выплатам"},
    {43, "", "22 КВР: Обязательства по плановым выплатам по целевым субсидиям"},
    {44, "", "35 КВР: План закупок по плановым выплатам"},
    {45, "", "36 КВР: План закупок по плановым выплатам по субсидиям"},
    {46, "", "37 КВР: Обязательства по плану закупок"},
    {47, "", "23 КВР: Неотрицательность плановых показателей по кассовым заявкам"},
    {48, "", "24 КВР: Кассовые заявки по плановым выплатам"},
    {49, "", "25 КВР: Кассовые заявки по плановым выплатам по целевым субсидиям"},
    {50, "", "26 КВР: Выплаты по кассовым заявкам "},
    {51, "", "27 КВР: Неотрицательность восстановления показателей кассовых заявок "},
    {52, "",
     "9.1 КВР: Выплаты по плановым выплатам без учета резерва увеличения плановых выплат и уменьшения "
     "выплат"},
    {53, "",
     "10.1 КВР: Выплаты по целевым субсидиям по плановым выплатам по субсидиям без учета резерва увеличения "
     "плановых выплат по субсидиям и уменьшения выплат"},
    {54, "",
     "21.1 КВР: Обязательства по плановым выплатам без учета резерва увеличения плановых выплат и уменьшения "
     "обязательств"},
    {55, "",
     "22.1 КВР: Обязательства по плановым выплатам по целевым субсидиям без учета резерва увеличения "
     "плановых выплат по субсидиям и уменьшения обязательств"},
}};

// Each Order equals the row's index in the array; keep the two in step when adding or moving a
// row.
const std::array<TRecKBKRec, 8> RecKBK = {{
    {0, "KADM", "КВСР"},
    {1, "KFSR", "КФСР"},
    {2, "KCSR", "КЦСР"},
    {3, "KVR", "КВР"},
    {4, "KES", "КОСГУ"},
    {5, "KDF", "Доп ФК"},
    {6, "KDE", "Доп ЭК"},
    {7, "KDR", "Доп КР"},
}};
// ---- Bits ----

namespace {

// The mask with bit N alone set; 0 for a number that is no bit of a 64-bit mask.
Int64 BitOf(Int64 N) {
    // Shifting a 64-bit value by a negative count or by 64 and more is undefined in C++, so such
    // numbers are turned away first. Callers rely on the 0: OR-ing it changes nothing and AND-ing
    // it finds nothing.
    if (N < 0 || N > 63) return 0;
    // The shift is done unsigned so that bit 63 is reached without touching the sign; the cast
    // then gives the lowest Int64.
    return static_cast<Int64>(std::uint64_t{1} << N);
}

const char* const cHintSeparator = "\r\n";

// Gives the text of both tree nodes and box items. Order 5 becomes "06. " followed by the caption,
// since Orders count from 0 and the shown numbers from 1.
String ItemText(const TBudgConstraintRec& Constraint) {
    return rtl::Format("%.2d. %s", Constraint.Order + 1, Constraint.Caption);
}

}  // namespace

// ---- Masks as text ----

String FindConstraint(Integer Order, TBudgConstraintRecs Constraints, bool ShowCaption) {
    // A linear search in which the first row with the Order wins. The empty result is the "not
    // found" signal that DisabledChecksString tests, so a row with an empty caption would count as
    // missing when captions are asked for.
    for (const TBudgConstraintRec& c : Constraints) {
        if (c.Order == Order) return ShowCaption ? c.Caption : rtl::Format("%.2d", c.Order + 1);
    }
    return String();
}

String DisabledChecksString(Int64 Mask, TBudgConstraintRecs C1, TBudgConstraintRecs C2, bool UseC2,
                            bool ShowCaption, const String& Separator) {
    String result;
    Integer bit = 0;
    // Shifting a negative number right keeps its sign and ends at -1, never at 0, so the test is
    // "above 0" rather than "not 0"; otherwise a mask with bit 63 set would loop forever. Example:
    // 34 has bits 1 and 5, which BudgConstraints turns into "02;06" with ";" as the separator.
    for (Int64 rest = Mask; rest > 0; rest >>= 1, ++bit) {
        if ((rest & 1) == 0) continue;
        String text = FindConstraint(bit, C1, ShowCaption);
        // The second table is tried when the first gives no text, so C1 takes precedence for an
        // Order found in both.
        if (text.empty() && UseC2) text = FindConstraint(bit, C2, ShowCaption);
        // Skipped before the separator is added, so an unknown bit leaves no doubled or trailing
        // separator.
        if (text.empty()) continue;
        if (!result.empty()) result += Separator;
        result += text;
    }
    return result;
}

String DisabledChecksString(Int64 Mask, TBudgConstraintRecs C) {
    // The empty second table is never searched, because UseC2 is false.
    return DisabledChecksString(Mask, C, {}, false, false, ";");
}

String DisabledChecksHint(Int64 Mask, TBudgConstraintRecs C1, TBudgConstraintRecs C2, bool UseC2) {
    return DisabledChecksString(Mask, C1, C2, UseC2, true, cHintSeparator);
}

String DisabledChecksHint(Int64 Mask, TBudgConstraintRecs C) {
    return DisabledChecksHint(Mask, C, {}, false);
}

// ---- TBudgConstraint ----

TBudgConstraint::TBudgConstraint(vcl::TTreeView& SetupTree, const TBudgConstraintRec& Constraint)
    : FName(Constraint.Name),
      FCaption(Constraint.Caption),
      FSetupNode(SetupTree.Items().AddChild(nullptr, ItemText(Constraint))) {}

// Sets no image on the new node and does not refresh the check's own node. Call SetMask after the
// kinds are added, so that both show a defined state.
void TBudgConstraint::AddEstKind(Integer ID, const String& Caption) {
    // The ID travels in the node's data slot itself; it is never taken for an address.
    void* data = reinterpret_cast<void*>(static_cast<std::intptr_t>(ID));
    FSetupNode->Owner().AddChildObject(FSetupNode, Caption, data);
}

// Reverses the cast made in AddEstKind. Use it on kind nodes only: the check's own node is created
// without an ID in its data.
Integer TBudgConstraint::EstKindID(const vcl::TTreeNode* Node) {
    return static_cast<Integer>(reinterpret_cast<std::intptr_t>(Node->Data()));
}

// Rebuilds the mask from the images of the kind nodes, as no copy of the mask is kept. Bits given
// to SetMask for which there is no kind node are therefore absent here. With kinds 1 and 3 on, the
// result is 1 | 4 = 5.
Int64 TBudgConstraint::GetMask() const {
    Int64 mask = 0;
    for (Integer i = 0; i < FSetupNode->Count(); ++i) {
        const vcl::TTreeNode* kind = FSetupNode->Item(i);
        // The ID is widened to Int64 before 1 is taken off, so even the lowest Integer cannot
        // overflow; BitOf then rejects what is out of range.
        if (kind->ImageIndex() == cConstraintImageOn) mask |= BitOf(Int64{EstKindID(kind)} - 1);
    }
    return mask;
}

// Sets the kinds first and counts those that are on, then derives the image of the check's node
// from the count. Mask 5 over kinds 1, 2 and 3 gives on, off, on; that is 2 of 3, so the check is
// shown as partly on.
void TBudgConstraint::SetMask(Int64 Mask) {
    Integer on = 0;
    const Integer count = FSetupNode->Count();
    for (Integer i = 0; i < count; ++i) {
        vcl::TTreeNode* kind = FSetupNode->Item(i);
        const Int64 bit = BitOf(Int64{EstKindID(kind)} - 1);
        // A kind whose ID stands for no bit is shown off whatever the mask, and so keeps its check
        // from being fully on.
        const bool set = bit != 0 && (Mask & bit) != 0;
        kind->SetImageIndex(set ? cConstraintImageOn : cConstraintImageOff);
        on += set ? 1 : 0;
    }
    // Zero is tested before equality with count: for a check without kinds both are 0, and the
    // other order would show it as on.
    FSetupNode->SetImageIndex(on == 0       ? cConstraintImageOff
                              : on == count ? cConstraintImageOn
                                            : cConstraintImagePartly);
}

// ---- TBudgConstraintList ----

TBudgConstraintList::TBudgConstraintList(vcl::TTreeView& SetupTree, TBudgConstraintRecs Constraints)
    : FSetupTree(&SetupTree) {
    // Nodes are appended to whatever the tree already holds; unlike the check-list helper, the
    // list does not clear its control.
    for (const TBudgConstraintRec& c : Constraints) AddConstraint(c);
}

// Frees the check objects but not their nodes, which stay in the tree view.
TBudgConstraintList::~TBudgConstraintList() = default;

TBudgConstraint* TBudgConstraintList::AddConstraint(const TBudgConstraintRec& Constraint) {
    // Tested before the object is made, because the TBudgConstraint constructor already adds a
    // node to the tree; a rejected duplicate thus leaves the tree untouched.
    if (FindConstraint(Constraint.Name)) throw rtl::Exception("Дублируется бюджетный контроль!");
    FList.push_back(std::make_unique<TBudgConstraint>(*FSetupTree, Constraint));
    // The list keeps ownership. The pointer stays valid while more checks are added, since the
    // vector moves the unique_ptrs and not the checks themselves.
    return FList.back().get();
}

// Reaches the checks present at the time of the call; a check added later starts without kinds.
// Add all checks before the first kind.
void TBudgConstraintList::AddEstKind(Integer ID, const String& Caption) {
    for (const auto& c : FList) c->AddEstKind(ID, Caption);
}

TBudgConstraint* TBudgConstraintList::FindConstraint(const String& Name) const {
    for (const auto& c : FList) {
        if (c->Name() == Name) return c.get();
    }
    return nullptr;
}

TBudgConstraint* TBudgConstraintList::Items(Integer Index) const {
    // Both bounds are tested before the cast to size_t, which would turn a negative index into a
    // huge one.
    if (Index < 0 || Index >= Count()) vcl::EListError::IndexError(Index);
    return FList[static_cast<std::size_t>(Index)].get();
}

Int64 TBudgConstraintList::GetDefaultMask(const String& Name) {
    // 255 sets bits 0 to 7, which switches on the kinds with IDs 1 to 8; a kind with ID 9 or more
    // starts off under the default.
    return Name == "budget.check_expense_assign_without_obl" ? 0 : 255;
}

// Checks and kinds must already be in the tree, because SetMask acts on existing kind nodes. A
// kind added afterwards does not receive its bit from the list.
void TBudgConstraintList::LoadFromList(const qv::TStringValueList& List) {
    for (const auto& c : FList)
        SetConstraintMask(c->Name(), List.ValueAsInt64(c->Name(), GetDefaultMask(c->Name())));
}

void TBudgConstraintList::SaveToList(qv::TStringValueList& List) const {
    // Writes what GetMask finds in the tree, so bits without a kind node are not carried over: a
    // loaded 255 with kinds 1, 2 and 3 is saved as 7.
    for (const auto& c : FList) List.SetValues(c->Name(), rtl::IntToStr(c->GetMask()));
}

void TBudgConstraintList::SetConstraintMask(const String& Name, Int64 Mask) {
    if (TBudgConstraint* c = FindConstraint(Name)) c->SetMask(Mask);
}

// ---- TBudgConstraintCheckHelper ----

TBudgConstraintCheckHelper::TBudgConstraintCheckHelper(vcl::TCheckListBox& TargetCheckListBox,
                                                       TBudgConstraintRecs Constraints, bool aInverse)
    : FInverse(aInverse), FCheckListBox(&TargetCheckListBox) {
    // Items left by an earlier user of the box would otherwise add their own bits to GetChecks.
    FCheckListBox->Clear();
    AddItems(Constraints);
}

TBudgConstraintCheckHelper::~TBudgConstraintCheckHelper() = default;

void TBudgConstraintCheckHelper::AddItems(TBudgConstraintRecs Constraints) {
    for (const TBudgConstraintRec& c : Constraints) {
        // The box receives a plain pointer, while the helper owns the object. Holding it by
        // unique_ptr keeps its address fixed when the vector grows, as it may when a derived class
        // calls AddItems again.
        FItemObjects.push_back(std::make_unique<TBudgConstraintItem>(c));
        FCheckListBox->Items().AddObject(ItemText(c), FItemObjects.back().get());
    }
}

namespace {

// The bit of item Index: its check's Order, or the index for an item that carries no check.
Int64 ItemBit(const vcl::TCheckListBox& Box, Integer Index) {
    // The bit comes from the attached object and not from the position, because sorting the box
    // moves items away from table order.
    const auto* item = dynamic_cast<const TBudgConstraintItem*>(Box.Items().Objects(Index));
    return BitOf(item ? item->Rec().Order : Index);
}

}  // namespace

Int64 TBudgConstraintCheckHelper::GetChecks() const {
    Int64 result = 0;
    for (Integer i = 0; i < FCheckListBox->Count(); ++i) {
        // Comparing with FInverse flips the meaning of a tick when inverse. With items of Orders 1
        // and 5 and just the first ticked, the mask is 2, or 32 when inverse.
        if (FCheckListBox->Checked(i) != FInverse) result |= ItemBit(*FCheckListBox, i);
    }
    return result;
}

// Mirrors GetChecks with the same comparison, so a value set and read back unchanged keeps the
// bits that have an item. Bits of Value without an item are lost here, which is why the derived
// class saves some of them.
void TBudgConstraintCheckHelper::SetChecks(Int64 Value) {
    for (Integer i = 0; i < FCheckListBox->Count(); ++i) {
        const bool set = (Value & ItemBit(*FCheckListBox, i)) != 0;
        FCheckListBox->SetChecked(i, set != FInverse);
    }
}

void TBudgConstraintCheckHelper::LoadFromList(const qv::TStringValueList& List, const String& ParamName,
                                              Int64 defValue) {
    // Goes through the virtual SetChecks, so a derived helper also gets to keep its hidden bits;
    // SaveToList likewise uses the virtual GetChecks.
    SetChecks(List.ValueAsInt64(ParamName, defValue));
}

void TBudgConstraintCheckHelper::SaveToList(qv::TStringValueList& List, const String& ParamName) const {
    List.SetValues(ParamName, rtl::IntToStr(GetChecks()));
}

// ---- TExBudgConstraintCheckHelper ----

TExBudgConstraintCheckHelper::TExBudgConstraintCheckHelper(vcl::TCheckListBox& TargetCheckListBox,
                                                           TBudgConstraintRecs C1, TBudgConstraintRecs C2,
                                                           bool aLimDocsEnabled, bool aInverse, bool Sorted)
    : TBudgConstraintCheckHelper(TargetCheckListBox, C1, aInverse), FLimDocsEnabled(aLimDocsEnabled) {
    // Set once the base constructor has added C1 and before C2 is added, so the items of C2 go
    // into a box whose sorting is already decided.
    FCheckListBox->SetSorted(Sorted);
    if (FLimDocsEnabled) {
        AddItems(C2);
        return;
    }
    // Collects the bits to be kept for the hidden checks; with LimDocsConstraints as C2 this is
    // 134291741. When C2 is shown the mask stays 0, FSavedValue stays 0 too, and both overrides
    // behave like the base.
    for (const TBudgConstraintRec& c : C2) FUnModifiedBitMask |= BitOf(c.Order);
}

Int64 TExBudgConstraintCheckHelper::GetChecks() const {
    // The saved bits are added as they stand, without regard to FInverse, as they were taken from
    // a mask and not from ticks. Before the first SetChecks they are 0.
    return TBudgConstraintCheckHelper::GetChecks() | FSavedValue;
}

void TExBudgConstraintCheckHelper::SetChecks(Int64 Value) {
    TBudgConstraintCheckHelper::SetChecks(Value);
    // Replaces the bits kept from an earlier call. With BudgConstraints shown and
    // LimDocsConstraints hidden, Value 7 puts bit 1 in the box and saves bits 0 and 2 as 5, so
    // GetChecks gives 2 | 5 = 7 again.
    FSavedValue = Value & FUnModifiedBitMask;
}

}  // namespace mub2
