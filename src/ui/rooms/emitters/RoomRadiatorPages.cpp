/*
 * Runs the radiator part of a room dialog: a list of the room's radiators and a catalogue table
 * from which sizes are added or swapped in. Picking a family in the tree loads it into m_item;
 * SelectRadiatorType then refills the sub types and the table, which FillRadiatorGrid computes
 * from the text of the input fields. A table cell keeps its raw catalogue text beside the text
 * shown, and RadiatorFromCell builds a Radiator from the raw one. Changes go straight into
 * m_room.Radiators, whose index is also the row number in the list, so the list is refilled after
 * the vector changes. Refresh then hands over to the owner's callback or recomputes the request
 * and the table here.
 */
#include "RoomRadiatorPages.h"

#include "ui_RoomRadiatorPages.h"

#include "EmitterFormHelpers.h"
#include "RadiatorModifyForm.h"

#include "app/dialogs/ModalRunner.h"
#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/SafeFormat.h"
#include "widgets/FormTranslation.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "devicedb/items/RadiatorDBItem.h"
#include "hydraulics/emitters/Radiator.h"
#include "hydraulics/network/HydraulicCalc.h"
#include "model/rooms/Room.h"
#include "core/ListHeaderFormat.h"
#include "widgets/listview/ListHeader.h"
#include "ui/network/prompts/ConnectionLengthForm.h"
#include "storage/DeviceDBStore.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTreeWidget>

#include <cmath>

using namespace emitterforms;

namespace {

// What the chooser keeps from one opening of the room dialog to the next.
struct RadiatorChooserMemory {
    // The family name last picked in the tree; SelectRadiatorType writes it and FillCatalogueTree
    // receives it back.
    QString TreeNode;
    // The sub type as text, not as an index, because the indexes shift with the DataSheet box.
    QString SubType;
};
// The record lives in a slot of Program(), so it outlasts the page object that writes to it.
RadiatorChooserMemory &RadiatorMemory()
{
    return Program().Slot<RadiatorChooserMemory>();
}

// One line of a size-table cell, its "g:" or "r:" marker removed; the
// marker's colour name, empty for none.
QString TakeCellLine(QString &text, QString &colour)
{
    // The text is consumed: "a\nb" returns "a" and leaves "b". Without a line break the whole rest
    // is returned and text becomes empty, which is what ends the loop in PlainCellText.
    const int end = text.indexOf(QLatin1Char('\n'));
    QString line = end < 0 ? text : text.left(end);
    text = end < 0 ? QString() : text.mid(end + 1);
    colour.clear();
    if (line.contains(QStringLiteral("r:"))) {
        colour = QStringLiteral("red");
        line.remove(0, 2);
    } else if (line.contains(QStringLiteral("g:"))) {
        colour = QStringLiteral("green");
        line.remove(0, 2);
    }
    return line;
}

// A size-table cell as shown: its lines without their markers; whether the
// size is still made (its name is not marked red) and the output its second
// line gives (-1 for a cell without a size).
QString PlainCellText(const QString &raw, bool &current, double &output)
{
    QString rest = raw;
    QStringList lines;
    current = true;
    output = -1;
    // An empty raw text skips the loop, so such a cell comes back as an empty string with current
    // true and output -1.
    while (!rest.isEmpty()) {
        QString c;
        lines << TakeCellLine(rest, c);
        // The name line alone decides whether the size is still made; markers on later lines are
        // stripped and their colour dropped.
        if (lines.size() == 1)
            current = c != QLatin1String("red");
    }
    // A size's cell has three lines: its name, its output and its size,
    // length x height x depth, where a 0 is a dimension the catalogue does
    // not give, shown as missing.
    if (lines.size() == 3) {
        // The number is what stands before the first space, so "850 W" gives 850.
        output = ParseValue(lines[1].section(QLatin1Char(' '), 0, 0), PV_ANY);
        QStringList dims = lines[2].split(QLatin1Char('x'));
        // "1000x600x0" is shown as "1000x600x—". The raw text keeps its 0, which RadiatorFromCell
        // needs to read the dimension as a number.
        if (dims.size() == 3) {
            for (QString &d : dims)
                if (d.trimmed() == QLatin1String("0"))
                    d = QStringLiteral("—");
            lines[2] = dims.join(QLatin1Char('x'));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

TRoomRadiatorPages::TRoomRadiatorPages(Room &room, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TRoomRadiatorPages>()), m_room(room)
{
    // The widgets exist only after setupUi, so translating the form and copying the pointers must
    // follow it. The copied members are plain aliases; the widgets belong to this widget as their
    // Qt parent.
    m_ui->setupUi(this);
    TranslateForm(Languages(), this);
    RadiatorPages = m_ui->RadiatorPages;
    RadiatorsPage = m_ui->RadiatorsPage;
    RadiatorChoosePage = m_ui->RadiatorChoosePage;
    StatusBar = m_ui->StatusBar;
    RadiatorsList = m_ui->RadiatorsList;
    ModifyRadiatorButton = m_ui->ModifyRadiatorButton;
    IncrementRadiatorButton = m_ui->IncrementRadiatorButton;
    DecrementRadiatorButton = m_ui->DecrementRadiatorButton;
    DeleteRadiatorButton = m_ui->DeleteRadiatorButton;
    RenameRadiatorButton = m_ui->RenameRadiatorButton;
    RadiatorsTreeView = m_ui->RadiatorsTreeView;
    ForwardTemperature = m_ui->ForwardTemperature;
    BackwardTemperature = m_ui->BackwardTemperature;
    CorrectionFactor = m_ui->CorrectionFactor;
    NumOfRadiators = m_ui->NumOfRadiators;
    PowerRequest = m_ui->PowerRequest;
    PowerRequestPlus = m_ui->PowerRequestPlus;
    RadRoomTemp = m_ui->RadRoomTemp;
    RadiatorMainType = m_ui->RadiatorMainType;
    DataSheet = m_ui->DataSheet;
    RadiatorSubType = m_ui->RadiatorSubType;
    RadiatorsStringGrid = m_ui->RadiatorsStringGrid;
    AddRadiatorButton = m_ui->AddRadiatorButton;
    ChangeRadiatorButton = m_ui->ChangeRadiatorButton;
    SetButton = m_ui->SetButton;
    RadiatorsOutput = m_ui->RadiatorsOutput;
    RadiatorOfferLegend = m_ui->RadiatorOfferLegend;
    // The lines take the width the pages have rather than widen them.
    for (QLabel *line : {RadiatorsOutput, RadiatorOfferLegend})
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    RadiatorsStringGrid->horizontalHeader()->hide();
    RadiatorsStringGrid->verticalHeader()->hide();

    // Default-built options stand in when no project options are set, so the fields get starting
    // values either way.
    const TProjektOptions defaults;
    const TProjektOptions *options = CurrentProjectContext().ProjektOptions;
    const TProjektOptions &o = options ? *options : defaults;
    ForwardTemperature->setText(General(o.Radiator.Hydraulic.Medium.ForwardTemperature, 3));
    BackwardTemperature->setText(General(o.Radiator.Hydraulic.Medium.BackwardTemperature, 3));
    CorrectionFactor->setText(General(o.Radiator.CorrectionFactor, 3));
    NumOfRadiators->setText(QStringLiteral("1"));
    PowerRequestPlus->setToolTip(QStringLiteral("+") + General(o.Radiator.PowerRequestPlus, 3) +
                                 QStringLiteral("%"));

    // The selection signal is not connected yet, so filling the tree starts nothing by itself and
    // SelectRadiatorType is called by hand. SetPowerRequest comes last because it writes the
    // request the table is computed for and then fills the table again.
    FillCatalogueTree(RadiatorsTreeView, DeviceDBType::Radiator, RadiatorMemory().TreeNode);
    SelectRadiatorType();
    FillRadiatorList(true);
    SetPowerRequest(UncoveredHeatingLoad(m_room));

    connect(RadiatorsTreeView, &QTreeWidget::currentItemChanged, this, [this] { SelectRadiatorType(); });
    // editingFinished comes on Enter or when the field loses focus, so half-typed numbers are not
    // parsed. It is not sent by setText, so SetPowerRequest can write the request without starting
    // a second refresh here.
    for (QLineEdit *edit : {ForwardTemperature, BackwardTemperature, CorrectionFactor, NumOfRadiators, PowerRequest})
        connect(edit, &QLineEdit::editingFinished, this, [this] { RefreshRadiatorGrid(); });
    connect(PowerRequestPlus, &QCheckBox::clicked, this, [this] { RefreshRadiatorGrid(); });
    // The sub types are refilled before the table because the box adds or removes the entry for
    // all of them, and the table is computed from the selected index.
    connect(DataSheet, &QCheckBox::clicked, this, [this] {
        FillRadiatorSubTypes();
        RefreshRadiatorGrid();
    });
    // activated reports a choice by the user, not one set from code, so refilling the box does not
    // come through here.
    connect(RadiatorSubType, &QComboBox::activated, this, [this] {
        RadiatorMemory().SubType = RadiatorSubType->currentText();
        RefreshRadiatorGrid();
    });
    connect(RadiatorsStringGrid, &QTableWidget::currentCellChanged, this, [this] { UpdateRadiatorActions(); });
    connect(RadiatorsStringGrid, &QTableWidget::cellDoubleClicked, this, [this] { AddRadiators(); });
    connect(AddRadiatorButton, &QPushButton::clicked, this, [this] { AddRadiators(); });
    connect(ChangeRadiatorButton, &QPushButton::clicked, this, [this] { ChangeRadiatorActionExecute(); });
    connect(RadiatorMainType, &QLabel::linkActivated, this, [this] { RadiatorMainTypeClick(); });
    connect(RadiatorsList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateRadiatorActions(); });
    connect(RadiatorsList, &QTreeWidget::itemDoubleClicked, this, [this] { ModifyRadiatorActionExecute(); });
    // itemChanged is also sent while FillRadiatorList writes its cells; m_renaming keeps those
    // writes from being taken for a rename. Column 0 holds the name.
    connect(RadiatorsList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        if (m_renaming || column != 0)
            return;
        RenameRadiator(RadiatorsList->indexOfTopLevelItem(item), item->text(0));
    });
    connect(ModifyRadiatorButton, &QPushButton::clicked, this, [this] { ModifyRadiatorActionExecute(); });
    connect(IncrementRadiatorButton, &QPushButton::clicked, this, [this] { IncrementRadiatorActionExecute(); });
    connect(DecrementRadiatorButton, &QPushButton::clicked, this, [this] { DecrementRadiatorActionExecute(); });
    connect(DeleteRadiatorButton, &QPushButton::clicked, this, [this] { DeleteRadiatorActionExecute(); });
    // This just opens the editor in the name cell; the finished edit arrives through itemChanged
    // above and ends in RenameRadiator.
    connect(RenameRadiatorButton, &QPushButton::clicked, this, [this] {
        if (QTreeWidgetItem *item = RadiatorsList->currentItem())
            RadiatorsList->editItem(item, 0);
    });
    connect(SetButton, &QPushButton::clicked, this, [this] { SetButtonClick(); });
    // The listener captures this, so its number is kept for the destructor to remove it.
    m_setListener = AddChooserSetListener([this] {
        {
            // Filling the tree changes its current item along the way; with the signals blocked
            // the family is selected once, from the finished tree.
            const QSignalBlocker block(RadiatorsTreeView);
            FillCatalogueTree(RadiatorsTreeView, DeviceDBType::Radiator, RadiatorMemory().TreeNode);
        }
        SelectRadiatorType();
    });
    // The callback at the end lets the list have its rows built again from the room.
    SetUpEmitterList(RadiatorsList, QStringLiteral("ListHeader2"), QStringLiteral("RoomRadiatorsTitle"),
                     QStringLiteral("RommRadiators1"),
                     {{0, "Jele", "", 6, "s", nullptr},
                      {1, "Család", "", 18, "s", nullptr},
                      {2, "Típusjel", "", 14, "s", nullptr},
                      {3, "Q", "[W]", 7, "5.0f", "Power"},
                      {4, "te", "[°C]", 5, "4.1f", "Temperature"},
                      {5, "tv", "[°C]", 5, "4.1f", "Temperature"},
                      {6, "c", "[-]", 5, "4.2f", nullptr},
                      {8, "L", "[mm]", 6, "5.0f", nullptr},
                      {9, "H", "[mm]", 6, "5.0f", nullptr},
                      {10, "M", "[mm]", 6, "5.0f", nullptr}},
                     [this] { FillRadiatorList(true); });
    RestoreTreeWidth(RadiatorsTreeView, QStringLiteral("RoomModifyRadiatorsTreeView"));
    // The rows are built again because FillListItem reads the header's Format, which the set-up
    // above has just dealt with.
    FillRadiatorList(true);
    // The five actions stay null until here, though UpdateRadiatorActions has already run several
    // times; that is why it tests them before use.
    ModifyRadiatorAction = AddListAction(RadiatorsList, ModifyRadiatorButton, QStringLiteral("ModifyRadiatorAction"));
    IncrementRadiatorAction =
        AddListAction(RadiatorsList, IncrementRadiatorButton, QStringLiteral("IncrementRadiatorAction"));
    DecrementRadiatorAction =
        AddListAction(RadiatorsList, DecrementRadiatorButton, QStringLiteral("DecrementRadiatorAction"));
    RenameRadiatorAction = AddListAction(RadiatorsList, RenameRadiatorButton, QStringLiteral("RenameRadiatorAction"));
    DeleteRadiatorAction = AddListAction(RadiatorsList, DeleteRadiatorButton, QStringLiteral("DeleteRadiatorAction"));
    UpdateRadiatorActions();
}

TRoomRadiatorPages::~TRoomRadiatorPages()
{
    // The tree still exists at this point: child widgets are deleted later, by the QWidget base
    // destructor.
    StoreTreeWidth(RadiatorsTreeView, QStringLiteral("RoomModifyRadiatorsTreeView"));
    RemoveChooserSetListener(m_setListener);
}

void TRoomRadiatorPages::SetButtonClick()
{
    EditChooserDeviceSet(window());
}

float TRoomRadiatorPages::UncoveredHeatingLoad(const Room &room)
{
    // Only fields with the lowest bit of Usage set are counted. With a load of 2000, radiators
    // giving 1200 and one such field of 500 with a correction of 50, the result is 250. It turns
    // negative when the room gets more than it needs.
    float fields = 0;
    for (const FloorHeatingField &f : room.Fields)
        if (f.Usage & 1)
            fields += f.Heating.Power + f.HeatingCorrection;
    return room.Heating.Power - room.GetRadiatorsPower() - fields;
}

float TRoomRadiatorPages::RoomTemperature() const
{
    // An owner that shows the temperature on its own page can supply the value currently entered
    // there; without a source the room's stored one is used.
    return RoomTemperatureSource ? RoomTemperatureSource() : m_room.Heating.Temp;
}

void TRoomRadiatorPages::SetPowerRequest(float watts)
{
    // Rounds to whole watts, 1249.6 to 1250. The text must be written before the table is
    // refreshed, because FillRadiatorGrid parses the request back from this field.
    PowerRequest->setText(General(std::floor(watts + 0.5f), 6));
    RadRoomTemp->setText(General(RoomTemperature(), 3));
    ShowRadiatorsOutput();
    RefreshRadiatorGrid();
}

void TRoomRadiatorPages::ShowRadiatorsOutput()
{
    // Cleared first, so a room without radiators shows no line at all.
    RadiatorsOutput->clear();
    if (m_room.Radiators.empty())
        return;
    // What the radiators must give: the room's load less its fields'.
    const float output = m_room.GetRadiatorsPower();
    // Both figures are rounded the same way before they are compared, so a fraction of a watt does
    // not turn the line red: a need of 2000 and an output of 1999.7 both read 2000.
    const double given = std::floor(double(output) + 0.5);
    const double need = std::floor(double(UncoveredHeatingLoad(m_room)) + output + 0.5);
    const bool belowNeed = given < need;
    RadiatorsOutput->setText(
        SafeFormat(Languages().TextOrKey(belowNeed ? QStringLiteral("IDS_ROOMRADIATORSSHORT")
                                                : QStringLiteral("IDS_ROOMRADIATORSOUTPUT")),
                   {QString::number(given), m_room.GetRadiatorTemperatures(), QString::number(need)}));
    // Starting from the page's own palette takes the red away again once the need is met.
    QPalette colours = palette();
    if (belowNeed)
        colours.setColor(QPalette::WindowText, Qt::red);
    RadiatorsOutput->setPalette(colours);
}

void TRoomRadiatorPages::Refresh(bool rebuild)
{
    // With a callback set, refreshing is left to the owner and the pages do nothing more here.
    if (RefreshResults) {
        RefreshResults(rebuild);
        return;
    }
    FillRadiatorList(rebuild);
    SetPowerRequest(UncoveredHeatingLoad(m_room));
}

void TRoomRadiatorPages::SelectRadiatorType()
{
    QTreeWidgetItem *node = RadiatorsTreeView->currentItem();
    // A node without data under UserRole is not a family; selecting one drops m_item and empties
    // the table.
    const QVariant data = node ? node->data(0, Qt::UserRole) : QVariant();
    if (data.isValid()) {
        const QString name = data.toString();
        RadiatorMemory().TreeNode = name;
        // When the same family is picked again the loaded item, the sub type and the table stay as
        // they are.
        if (!(m_item && m_item->Name() == name)) {
            // The old family goes first, so one that is not found or does not load leaves no
            // family selected instead of the previous one's sizes under a new name.
            m_item.reset();
            TDeviceDataModuleForm *store = Program().DeviceDatabase.get();
            if (store && store->FindItem(DeviceDBType::Radiator, name)) {
                // Loaded into a local first: m_item gets the family only after Load has finished
                // without an exception.
                auto item = std::make_unique<RadiatorDBItem>(name, QString());
                try {
                    item->Load(*store);
                    m_item = std::move(item);
                } catch (const std::exception &e) {
                    SetStatus(ErrorText(e));
                }
            }
        } else {
            return;
        }
    } else {
        m_item.reset();
    }
    FillRadiatorSubTypes();
    RefreshRadiatorGrid();
}

void TRoomRadiatorPages::FillRadiatorSubTypes()
{
    const QSignalBlocker block(RadiatorSubType);
    // The text in the box wins; the remembered one is used when the box is empty, as at the first
    // opening or after a node without a family.
    QString kept = RadiatorSubType->count() > 0 ? RadiatorSubType->currentText() : RadiatorMemory().SubType;
    RadiatorSubType->clear();
    // Leaving here keeps the remembered sub type untouched, so it can be found again once a family
    // is selected.
    if (!m_item)
        return;
    RadiatorSubType->addItems(m_item->FirstDimensionNames());
    // This entry moves the real sub types up by one: the first is index 1 while the box is
    // unticked and 0 while it is ticked. FillPowerTable gets the index together with the box's
    // state.
    if (!DataSheet->isChecked())
        RadiatorSubType->insertItem(0, Languages().TextOrKey(QStringLiteral("IDS_ALLRADIATORSUBTYPES")));
    // Searching by text carries the choice over to another family or the other numbering; if it is
    // not there, the first entry is taken.
    const int found = kept.isEmpty() ? -1 : RadiatorSubType->findText(kept);
    RadiatorSubType->setCurrentIndex(found >= 0 ? found : 0);
    RadiatorMemory().SubType = RadiatorSubType->currentText();
}

void TRoomRadiatorPages::RefreshRadiatorGrid()
{
    if (m_item) {
        QString rowHeading, columnHeading;
        const int row = RadiatorsStringGrid->currentRow();
        const int column = RadiatorsStringGrid->currentColumn();
        // The selected cell is remembered by its headings, not its position, since another sub
        // type or family can have other rows and columns. Row 0 and column 0 are headings and hold
        // no size.
        if (row > 0 && column > 0) {
            rowHeading = CellText(row, 0);
            columnHeading = CellText(0, column);
        }
        // The result is not needed here: if an input does not parse, the old table has not been
        // cleared yet and the same cell is simply selected again.
        FillRadiatorGrid();
        int r = -1, c = -1;
        for (int i = 1; i < RadiatorsStringGrid->rowCount(); ++i)
            if (CellText(i, 0) == rowHeading)
                r = i;
        for (int j = 1; j < RadiatorsStringGrid->columnCount(); ++j)
            if (CellText(0, j) == columnHeading)
                c = j;
        // Unless both headings are found again, the selection falls back to the first size.
        if (r <= 0 || c <= 0) {
            r = 1;
            c = 1;
        }
        // A table with headings alone has one row or one column, so 1 is out of range and nothing
        // is selected.
        if (r < RadiatorsStringGrid->rowCount() && c < RadiatorsStringGrid->columnCount())
            RadiatorsStringGrid->setCurrentCell(r, c);
    } else {
        RadiatorMainType->clear();
        RadiatorMainType->setToolTip(QString());
        // Clearing removes the items, so CellText returns empty text and CanAddRadiator is false.
        RadiatorsStringGrid->clear();
        RadiatorsStringGrid->setRowCount(1);
        RadiatorsStringGrid->setColumnCount(1);
    }
    UpdateRadiatorActions();
}

bool TRoomRadiatorPages::FillRadiatorGrid()
{
    RadiatorMainType->setToolTip(QString());
    if (!m_item) {
        RadiatorMainType->clear();
        return false;
    }
    const QString name = m_item->Name();
    const QString web = m_item->GetWebHomePage();
    if (web.isEmpty()) {
        RadiatorMainType->setText(name.toHtmlEscaped());
    } else {
        // The href is only there to make the label send linkActivated; the real address sits in
        // the tooltip, where RadiatorMainTypeClick reads it. The name is escaped because the label
        // may show its text as HTML.
        RadiatorMainType->setText(QStringLiteral("<a href=\"home\" style=\"color: blue;\">") + name.toHtmlEscaped() +
                                  QStringLiteral("</a>"));
        RadiatorMainType->setToolTip(web);
    }
    try {
        // The inputs are parsed before the table is touched, so a bad one leaves the old table
        // standing.
        const float tf = ParseValue(ForwardTemperature->text(), PV_NONNEGATIVE);
        const float tr = ParseValue(BackwardTemperature->text(), PV_NONNEGATIVE);
        const float ti = RoomTemperature();
        const float c = ParseValue(CorrectionFactor->text(), PV_NONNEGATIVE);
        // The conversion cuts off a fraction: 2.7 counts as 2.
        const int n = int(ParseValue(NumOfRadiators->text(), PV_NONNEGATIVE));
        double q = ParseValue(PowerRequest->text(), PV_ANY);
        // A surcharge of 10 turns a request of 1000 into 1100.
        if (PowerRequestPlus->isChecked()) {
            const TProjektOptions defaults;
            const TProjektOptions *options = CurrentProjectContext().ProjektOptions;
            q *= 1 + (options ? *options : defaults).Radiator.PowerRequestPlus / 100.0;
        }
        const float ratio = m_item->GetDT(tf, tr, ti);
        // The request is shared among the radiators: 1100 for two is 550 each. A count of 0 asks
        // the whole from one and avoids a division by zero.
        const double each = n > 0 ? q / n : q;
        // A room covered already asks nothing more of a radiator.
        const double request = std::max(0.0, std::floor(each + 0.5));
        QStringList cells, rows, columns;
        m_item->FillPowerTable(cells, rows, columns, ratio, c, DataSheet->isChecked(), each,
                               RadiatorSubType->currentIndex(), RadiatorChoiceSettings::FromProgram());
        // The outputs hold at the temperatures entered; green marks only a
        // size that covers the request.
        const auto degrees = [](float t) { return UserFloatToStrF(t, ffGeneral, 4, 0); };
        RadiatorOfferLegend->setText(SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_RADIATOROFFERLEGEND")),
                                                {degrees(tf), degrees(tr), degrees(ti), QString::number(request)}));
        // Clearing and resizing would send currentCellChanged from a half-filled table;
        // RefreshRadiatorGrid brings the buttons up to date afterwards.
        const QSignalBlocker block(RadiatorsStringGrid);
        RadiatorsStringGrid->clear();
        RadiatorsStringGrid->setColumnCount(int(columns.size()) + 1);
        RadiatorsStringGrid->setRowCount(int(rows.size()) + 1);
        // The raw text stays under UserRole and the text shown is derived from it. CellText and
        // RadiatorFromCell read the raw one, so both must be set together.
        const auto put = [this, request](int r, int col, const QString &raw, bool heading) {
            auto *item = new QTableWidgetItem;
            item->setData(Qt::UserRole, raw);
            item->setTextAlignment(Qt::AlignCenter);
            if (heading) {
                item->setText(raw);
                // Enabled but not selectable, so a heading cannot be highlighted like a size.
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(palette().button());
            } else {
                bool current = true;
                double output = -1;
                item->setText(PlainCellText(raw, current, output));
                // With a request of 550 an output of 560 is green and 540 red; a cell without a
                // size has output -1 and keeps the normal colour.
                if (output >= 0)
                    item->setForeground(output >= request ? Qt::darkGreen : Qt::red);
                // The text colour already tells about the output, so a size no longer made is
                // shown by the font.
                if (!current) {
                    QFont font = item->font();
                    font.setItalic(true);
                    item->setFont(font);
                }
            }
            RadiatorsStringGrid->setItem(r, col, item);
        };
        put(0, 0, QString(), true);
        for (int k = 0; k < columns.size(); ++k)
            put(0, k + 1, columns.at(k), true);
        for (int l = 0; l < rows.size(); ++l) {
            put(l + 1, 0, rows.at(l), true);
            // The cells come row by row: with 3 columns, row 1 and column 2 are entry 5. value()
            // gives an empty string past the end, which makes a blank cell.
            for (int k = 0; k < columns.size(); ++k)
                put(l + 1, k + 1, cells.value(int(columns.size()) * l + k), false);
        }
        RadiatorsStringGrid->resizeColumnsToContents();
        RadiatorsStringGrid->resizeRowsToContents();
    } catch (const std::exception &e) {
        // Kept so that the next table that fills can tell this message from one set by another
        // action and clear just this one.
        m_gridError = ErrorText(e);
        SetStatus(m_gridError);
        return false;
    }
    // Mended inputs take their warning with them; another message stays.
    if (!m_gridError.isEmpty() && StatusBar->text() == m_gridError)
        SetStatus(QString());
    m_gridError.clear();
    return true;
}

QString TRoomRadiatorPages::CellText(int row, int column) const
{
    // item() is null where no item was set, as in the table without a family.
    const QTableWidgetItem *item = RadiatorsStringGrid->item(row, column);
    return item ? item->data(Qt::UserRole).toString() : QString();
}

bool TRoomRadiatorPages::CanAddRadiator() const
{
    const int row = RadiatorsStringGrid->currentRow();
    const int column = RadiatorsStringGrid->currentColumn();
    // A raw text of ten characters or fewer counts as a cell without a size. Callers rely on this
    // test before RadiatorFromCell, which uses m_item unchecked.
    return m_item && row > 0 && column > 0 && CellText(row, column).size() > 10;
}

int TRoomRadiatorPages::SelectedRadiator() const
{
    const QList<QTreeWidgetItem *> selected = RadiatorsList->selectedItems();
    if (selected.isEmpty())
        return -1;
    const int row = RadiatorsList->indexOfTopLevelItem(selected.first());
    // The row is checked against the vector as well, because right after a deletion the list still
    // has one row more than the room has radiators.
    return row >= 0 && size_t(row) < m_room.Radiators.size() ? row : -1;
}

Radiator TRoomRadiatorPages::RadiatorFromCell() const
{
    // Two lines are taken off, name and output, and what is left in rest is the dimensions.
    // CanAddRadiator must have been true.
    QString rest = CellText(RadiatorsStringGrid->currentRow(), RadiatorsStringGrid->currentColumn());
    QString colour;
    const QString size = TakeCellLine(rest, colour);
    const QString outputLine = TakeCellLine(rest, colour);
    const float output = ParseValue(outputLine.section(QLatin1Char(' '), 0, 0), PV_ANY);
    const QStringList dims = rest.split(QLatin1Char('x'));
    // A part that is missing or not a number becomes 0, the same value the catalogue uses for a
    // dimension it does not give.
    const auto dim = [&](int i) { return qint16(dims.value(i).toInt()); };
    const float tf = ParseValue(ForwardTemperature->text(), PV_NONNEGATIVE);
    const float tr = ParseValue(BackwardTemperature->text(), PV_NONNEGATIVE);
    const float c = ParseValue(CorrectionFactor->text(), PV_NONNEGATIVE);
    // Equal temperatures carry no heat: such a radiator is refused.
    if (std::fabs(tf - tr) <= 0.05f)
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_FORWARDEQUALSRETURN")));
    Radiator radiator;
    radiator.SetData(m_item->Name(), size, c, output, tf, tr, dim(0), dim(1), dim(2));
    return radiator;
}

void TRoomRadiatorPages::AddRadiators()
{
    // Felvesz adds the radiators or says why it adds none.
    if (!CanAddRadiator()) {
        SetStatus(Languages().TextOrKey(m_item ? QStringLiteral("IDS_RADIATORNOSIZECHOSEN")
                                               : QStringLiteral("IDS_RADIATORNOFAMILYCHOSEN")));
        return;
    }
    SetStatus(QString());
    QString error;
    try {
        Radiator radiator = RadiatorFromCell();
        const int n = int(ParseValue(NumOfRadiators->text(), PV_NONNEGATIVE));
        // Thrown to the catch below, so a count of zero is reported like any other refusal.
        if (n < 1)
            throw Exception(Languages().TextOrKey(QStringLiteral("IDS_RADIATORCOUNTZERO")));
        int leftOut = 0;
        int k = 1;
        // The same comparison as in RenameRadiator, so both agree on which names count as equal.
        const auto taken = [this](const QString &name) {
            for (const Radiator &r : m_room.Radiators)
                if (QString::localeAwareCompare(r.Name, name) == 0)
                    return true;
            return false;
        };
        for (int i = 0; i < n; ++i) {
            // With 1, 2 and 4 in the room, two new radiators become 3 and 5. A number whose length
            // prompt is cancelled is not used again in this run: three into an empty room with the
            // second cancelled gives 1 and 3.
            while (taken(QString::number(k)))
                ++k;
            radiator.Name = QString::number(k);
            ++k;
            radiator.SetOwnerTexts(m_room.NetworkName1, m_room.NetworkName2, m_room.GetName());
            if (!AskConnectionLength(radiator)) {
                ++leftOut; // this one is not added; the others still are
                continue;
            }
            // A copy is stored; the local radiator serves as the pattern for the next one.
            m_room.Radiators.push_back(radiator);
        }
        if (leftOut > 0)
            error = DisplayFormat(Languages().TextOrKey(QStringLiteral("IDS_RADIATORSLEFTOUT")), {qint64(leftOut), qint64(n)});
    } catch (const std::exception &e) {
        error = ErrorText(e);
    }
    // Runs after an exception too, so radiators added before it still appear. The rows are built
    // here because Refresh may hand over to the owner.
    FillRadiatorList(true);
    Refresh(false);
    // The refusal stays in view over what the refresh found.
    if (!error.isEmpty())
        SetStatus(error);
}

bool TRoomRadiatorPages::AskConnectionLength(Radiator &radiator)
{
    const TProgramOptions *program = Program().ProgramOptions;
    // With the option off the radiator is accepted unasked and its connection length is left as it
    // was.
    if (!program || !program->GetConnectionLength)
        return true;
    const TProjektOptions *options = CurrentProjectContext().ProjektOptions;
    // The prompt starts from the project's tube length, or 0 without project options, for each
    // radiator anew.
    float length = options ? options->Radiator.TubeLength : 0.0f;
    TConnectionLengthForm form(window(), length);
    if (RunModalPlaced(form) != IDOK)
        return false;
    radiator.GetHydraulic().Tube.Length = length;
    return true;
}

void TRoomRadiatorPages::ChangeRadiatorActionExecute()
{
    const int row = SelectedRadiator();
    // Needs both a size in the table and a radiator in the list.
    if (!CanAddRadiator() || row < 0)
        return;
    SetStatus(QString());
    QString error;
    try {
        Radiator radiator = RadiatorFromCell();
        // Only the name is carried over from the radiator being replaced.
        radiator.Name = m_room.Radiators[size_t(row)].Name;
        radiator.SetOwnerTexts(m_room.NetworkName1, m_room.NetworkName2, m_room.GetName());
        // Assigned as the last step, so when the cell or an input is refused the old radiator
        // stays unchanged.
        m_room.Radiators[size_t(row)] = radiator;
    } catch (const std::exception &e) {
        error = ErrorText(e);
    }
    FillRadiatorList(true);
    Refresh(false);
    // The refusal stays in view over what the refresh found.
    if (!error.isEmpty())
        SetStatus(error);
}

void TRoomRadiatorPages::ModifyRadiatorActionExecute()
{
    const int row = SelectedRadiator();
    if (row < 0)
        return;
    try {
        // The form works on the room's own radiator, not a copy; the refresh follows only when
        // ModifyRadiator returns true.
        if (ModifyRadiator(m_room.Radiators[size_t(row)], m_room.Heating.Temp, this))
            Refresh(false);
    } catch (const std::exception &e) {
        ShowMessageBox(this, ErrorText(e), MB_ICONSTOP | MB_OK);
    }
}

void TRoomRadiatorPages::IncrementRadiatorActionExecute()
{
    StepRadiatorSize(true);
}

void TRoomRadiatorPages::DecrementRadiatorActionExecute()
{
    StepRadiatorSize(false);
}

void TRoomRadiatorPages::StepRadiatorSize(bool up)
{
    // Cleared before the selection is looked at, so an old message goes even if no radiator is
    // selected.
    SetStatus(QString());
    const int row = SelectedRadiator();
    if (row < 0)
        return;
    try {
        HydraulicCalcContext context = DialogCalcContext();
        // A reference into the vector, so the step changes the room's radiator in place.
        Radiator &radiator = m_room.Radiators[size_t(row)];
        if (up)
            radiator.IncreaseSize(m_room.Heating.Temp, context);
        else
            radiator.DecreaseSize(m_room.Heating.Temp, context);
    } catch (const std::exception &e) {
        SetStatus(ErrorText(e));
    }
    // Runs whether or not the step succeeded, to bring the list and the request back in line with
    // the radiator.
    Refresh(false);
}

void TRoomRadiatorPages::DeleteRadiatorActionExecute()
{
    const int row = SelectedRadiator();
    if (row < 0)
        return;
    const QString question = Languages().TextOrKey(QStringLiteral("IDS_WANTRADIATORDELETE"))
                                 .replace(QStringLiteral("%s"), m_room.Radiators[size_t(row)].Name);
    // The second button, No, is the default, so pressing Enter does not delete.
    if (ShowMessageBox(this, question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, MainWindowCaption(this)) != IDYES)
        return;
    // Later radiators move up one place. Deleting the second of three leaves row 1 selected, now
    // showing the former third; deleting the last leaves nothing selected.
    m_room.Radiators.erase(m_room.Radiators.begin() + row);
    FillRadiatorList(true);
    Refresh(true);
}

bool TRoomRadiatorPages::RenameRadiator(int row, const QString &name)
{
    if (row < 0 || size_t(row) >= m_room.Radiators.size())
        return false;
    Radiator &radiator = m_room.Radiators[size_t(row)];
    // An edit that ends with the same name succeeds without touching the list.
    if (name == radiator.Name)
        return true;
    // The radiator itself is skipped, so a new spelling that compares equal to its own old name is
    // not refused.
    for (size_t i = 0; i < m_room.Radiators.size(); ++i)
        if (int(i) != row && QString::localeAwareCompare(m_room.Radiators[i].Name, name) == 0) {
            ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_ITEMNAMEEXIST")),
                           MB_ICONEXCLAMATION | MB_OK, MainWindowCaption(this));
            // The editor has already put the refused text into the row; refilling writes the old
            // name back.
            FillRadiatorList(false);
            return false;
        }
    radiator.Name = name;
    FillRadiatorList(false);
    return true;
}

void TRoomRadiatorPages::FillRadiatorList(bool rebuild)
{
    // Read before the rows are cleared, since clearing loses the selection.
    const int selected = SelectedRadiator();
    // Held up while the cells are written, or each write to the name column would come back as a
    // rename.
    m_renaming = true;
    // A different count forces new rows even without rebuild, so that the loop below finds a row
    // for each radiator.
    if (rebuild || RadiatorsList->topLevelItemCount() != int(m_room.Radiators.size())) {
        RadiatorsList->clear();
        for (size_t i = 0; i < m_room.Radiators.size(); ++i) {
            auto *row = new QTreeWidgetItem(RadiatorsList);
            // Without this flag editItem could not open the name for editing.
            row->setFlags(row->flags() | Qt::ItemIsEditable);
        }
    }
    for (size_t i = 0; i < m_room.Radiators.size(); ++i) {
        const Radiator &r = m_room.Radiators[i];
        // Radiator i goes into row i; SelectedRadiator and the handlers use the row number as an
        // index on that basis.
        QTreeWidgetItem *row = RadiatorsList->topLevelItem(int(i));
        TListItem cells;
        r.FillListItem(cells, &RadiatorsList->Header()->Format, DialogCalcContext());
        SetEmitterListRow(RadiatorsList, row, cells);
    }
    // The remembered row can be gone when the list has become shorter.
    if (selected >= 0 && selected < RadiatorsList->topLevelItemCount())
        RadiatorsList->topLevelItem(selected)->setSelected(true);
    m_renaming = false;
    UpdateRadiatorActions();
}

void TRoomRadiatorPages::UpdateRadiatorActions()
{
    const bool row = SelectedRadiator() >= 0;
    for (QPushButton *b : {ModifyRadiatorButton, IncrementRadiatorButton, DecrementRadiatorButton,
                           RenameRadiatorButton, DeleteRadiatorButton})
        b->setEnabled(row);
    // A list action follows the same rule as its button: it needs a selected radiator.
    for (QAction *a : {ModifyRadiatorAction, IncrementRadiatorAction, DecrementRadiatorAction, RenameRadiatorAction,
                       DeleteRadiatorAction})
        if (a)
            a->setEnabled(row);
    // With a family chosen, Felvesz says what it still needs.
    AddRadiatorButton->setEnabled(m_item != nullptr);
    ChangeRadiatorButton->setEnabled(CanAddRadiator() && row);
}

bool TRoomRadiatorPages::RadiatorMainTypeClick()
{
    if (!m_item)
        return false;
    // The tooltip holds the address FillRadiatorGrid put there, and is empty for a family without
    // a home page.
    return OpenHomePage(RadiatorMainType->toolTip());
}

void TRoomRadiatorPages::SetStatus(const QString &text)
{
    // The page's own line is written as well as the owner's, because FillRadiatorGrid compares its
    // text with m_gridError.
    StatusBar->setText(text);
    if (ShowStatus)
        ShowStatus(text);
}
