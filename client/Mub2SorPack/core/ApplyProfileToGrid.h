// ApplyProfileToGrid: the grid columns of a profile's coordinates, the extra fields with their
// columns, and the data hints of profile columns. These routines belong with the profile module
// (Budget_DM) and read its catalogue as ApplyProfile's routines do (BudgetDM; the coordinates in
// profile order, the range removed at the end).
//
// A profile column. For each coordinate, F is Prefix + FIELD_NAME, or Prefix + COORDINATE_NAME for
// a coordinate that is alternative in AlterProfile. Its column shows F + "_LU" (the display field
// of ApplyProfileToDataSet), or F itself for an alternative coordinate and for a check box (TYPE 3,
// whose data field shows "Да"/"Нет"). When the grid has a column of that field already, or
// VisibleFields (names separated by ";", empty for all) does not list F, the coordinate gets
// nothing, so a profile applied twice adds no column twice. Otherwise the column is added at the
// end; its title's hint is DESCRIPTION; its width is WIDTH when that is not 0, else
//   - a code (TYPE 1): with S the zero code as the registry formats it (GetFormattedCode(NAME, "0"))
//     and C the CAPTION (its longest word when the grid shows titles of several lines), C's width
//     + 10 when S is narrower than C, else S's width + 20, both measured with the grid's canvas in
//     the column's font (vcl::TextMeasurer: a host that draws installs its own, tests a fixed
//     advance);
//   - a check box: 20;
//   - anything else: 200.
// The title shows the field's display label. After the last coordinate the grid gets one more
// hook (TGridHook) in front of its data-hint handler, so that its profile columns show the hints of
// TBudgetDM::DoGridDataHintShow: every call adds one, also when no column was added.
//
// Extra fields (ApplyFieldToGrid): a field, its store field and its column, for data the server
// sends beside a profile's (the electronic-signature texts). What exists already (the data set's
// field, the store's field, a column of that field) is kept as it is and not made twice.
#pragma once

#include "Mub2SorPack/core/Budget_DM.h"
#include "ehlib/DBGridEh.h"
#include "rilpack/NDBGrid.h"
#include "rilpack/NDataSet.h"
#include "rilpack/NDataStore.h"
#include "vcl/Component.h"

namespace mub2 {

using rtl::Integer;
using rtl::String;

// The profile columns of Profile in Grid (see the header).
void ApplyProfileToGrid(ril::TNDBGrid& Grid, const String& Profile, const String& VisibleFields = String(),
                        const String& Prefix = String(), const String& AlterProfile = String());
// The same with the arguments in this order.
void ApplyAlterProfileToGrid(ril::TNDBGrid& Grid, const String& Profile, const String& AlterProfile,
                             const String& VisibleFields = String(), const String& Prefix = String());

// The field FieldName: in DataSet a data field of the class of DataType (0 and any unknown type a
// wide string of Size, 1 and 2 a 64-bit integer, 3 currency, 4 BCD, 5 binary); in Store a field of
// DataType and size Size for text (0 otherwise), utilized, and neither required nor required in an
// answer (the server may leave it out); in Grid a column of the field, shown as Visible says, titled
// Caption. The store must not be active when its field is added (rtl::EAssertionFailed), nor the
// data set open when its field is (vcl::EDatabaseError).
void ApplyFieldToGrid(ril::TNDataStore* Store, ril::TNDataSet* DataSet, ril::TNDBGrid& Grid,
                      const String& FieldName, const String& Caption, ril::TNDataType DataType, Integer Size,
                      bool Visible);
// ApplyFieldToGrid of the hidden text fields of size 1000 SIGN_ROLES "Роли ЭП", SIGN_FIOS "Субъекты
// сертификатов" and SIGN_ASSIGNEES "Уполномоченные представители (ЭП)", in this order.
void ApplySignFieldsToGrid(ril::TNDataStore* Store, ril::TNDataSet* DataSet, ril::TNDBGrid& Grid);

// The longest word of a caption: words are the runs of characters other than blank , . : ; ' | \ /
// - # * ( ) ` +; of words of equal length the first; empty for a caption without one.
String LongestCaptionWord(const String& Caption);

// A grid's hook for the data hints of profile columns, owned by the grid and living as long as it.
// Made, it puts itself in front of the grid's data-hint handler: the grid calls the hook, which calls
// the handler the grid had before (when it had one) and then, unless that one said Processed,
// BudgetDM's DoGridDataHintShow (nothing when there is no BudgetDM). A handler set on the grid later
// replaces the whole chain.
class TGridHook : public vcl::TComponent {
public:
    explicit TGridHook(ehlib::TDBGridEh* AGrid);

private:
    void DataHintShow(ehlib::TDBGridEh* Sender, vcl::TPoint CursorPos, ehlib::TGridCoord Cell,
                      vcl::TPoint InCellCursorPos, ehlib::TColumnEh* Column,
                      ehlib::TDBGridEhDataHintParams& Params, bool& Processed);

    ehlib::TDBGridEhDataHintShowEvent FSaveDataHintShowEvent;
};

}  // namespace mub2
