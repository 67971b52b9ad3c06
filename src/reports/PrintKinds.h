#pragma once

#include "reports/PrintingOptions.h"
#include "reports/Report.h"

#include "core/DBItem.h"

#include <functional>
#include <memory>
#include <vector>

class TDataModuleForm;

// What the print dialog knows of a catalogue kind: its container type codes,
// its list-format controls, its report and the check of every item. Each
// kind's reports register their row at start-up; the dialog only reads them.

// One run-time control of a kind's list format.
struct TPrintKindControl {
    // ModeRadio: a further print mode of its own (Mode), beside the table
    // and detail radios.
    enum Type { TableRadio, DetailRadio, PartBox, PanelTypesList, ColumnButton, ModeRadio };
    Type Kind = PartBox;
    // The caption is "IDS_PRINTINGCONTROLS+" with this number.
    int Caption = 0;
    bool TPrintingOptions::*Field = nullptr;
    // Enabled only while the detail radio is checked and the part boxes
    // with these caption numbers are checked.
    bool NeedsDetail = false;
    std::vector<int> NeedsBoxes;
    // Column buttons: the title resource and the layout name of the column
    // settings they open; enabled only while the table radio is checked
    // when NeedsTable is set.
    QString Title;
    QString LayoutName;
    bool NeedsTable = false;
    std::function<void(TListHeaderFormat &)> Fallback;
    // ModeRadio: the print mode it stands for. Column buttons: enabled only
    // while the radio of this mode is checked (-1: no such condition).
    int Mode = 0;
    int NeedsMode = -1;
};

// The header of a print mode that is a document of its own (the building
// list's energy certificate): the header key the user's header is kept
// under in the project and the header it has when the user gave none.
struct TPrintModeTitle {
    qint16 Kind = 0;
    qint32 SubKind = 0;
    QString Default;
};

// What the print dialog knows of an item kind: its container type codes,
// its list-format controls and its report. Kinds register at start-up.
struct TPrintKind {
    int Kind = 0;
    qint16 GroupType = 0;
    qint16 ItemType = 0;
    std::vector<TPrintKindControl> Controls;
    std::function<std::unique_ptr<TBReport>(const std::vector<Reference> *, TDataModuleForm *, const TMarginsMM &)>
        CreateReport;
    // Asked for every item before an output; false stops the collection
    // (the check tells the user why).
    std::function<bool(TDataModuleForm &, const Reference &)> CheckItem;
    // The header of a print mode for the chosen items, which the dialog
    // shows in its header field; an empty default: the kind's own header.
    std::function<TPrintModeTitle(int mode, const std::vector<Reference> &chosen, TDataModuleForm *container)>
        ModeTitle;
};
void RegisterPrintKind(TPrintKind kind);
// The controls of a kind's row: a table or detail radio; a part of the
// detailed report, offered while the detail radio is checked and the boxes
// with those captions are (without a field: the structure-type list); a
// column button of the table (table) or of the detailed report.
TPrintKindControl PrintKindRadio(TPrintKindControl::Type type, int caption);
TPrintKindControl PrintKindPart(int caption, bool TPrintingOptions::*field, std::vector<int> boxes = {});
TPrintKindControl PrintKindColumns(int caption, const char *title, const char *layout, bool table,
                                   std::vector<int> boxes = {},
                                   std::function<void(TListHeaderFormat &)> fallback = {});
const TPrintKind *FindPrintKind(int kind);
// The codes of every registered kind, in ascending order.
std::vector<int> RegisteredPrintKinds();
// The codes of the structure types offered in the dialog, in their order.
const std::vector<int> &PrintedPanelTypeCodes();
