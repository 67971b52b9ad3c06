/*
 * Edits a radiator's connection to a one-pipe round directly in the caller's
 * TOneTubeRadiatorConnection, held by reference. Edits of the controls run handlers that move the
 * entries into that object (ReadControls), let it calculate, and write the outcome back
 * (ShowResults). The object's Mode decides which page is read, so it is set before any reading.
 * Dependent boxes are refilled from the top down: valve type, size, position; pipe type, size.
 * LoadControls copies the other way, from object to controls, and keeps m_ready false meanwhile so
 * that the handlers testing it do nothing.
 */
#include "OneTubeRadiatorConnectionForm.h"

#include "ui_OneTubeRadiatorConnectionForm.h"

#include "app/dialogs/ModalRunner.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/SafeFormat.h"
#include "widgets/TreeForComboForm.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "devicedb/items/ItemCaches.h"
#include "devicedb/items/OneTubeValveDBItem.h"
#include "devicedb/items/TubeDBItem.h"
#include "hydraulics/emitters/OneTubeRadiatorConnection.h"
#include "widgets/listview/ListHeader.h"
#include "storage/ProgramOptions.h"
#include "ui/network/elements/ElementFormHelpers.h"
#include "ui/network/hydraulic/ResistModifyForm.h"
#include "ui/network/hydraulic/SelectResistsForm.h"
#include "ui/network/macros/ConnectionMakro.h"
#include "ui/network/macros/MakroForm.h"
#include "ui/rooms/emitters/EmitterFormHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

namespace {

using elementforms::ErrorText;
using elementforms::ReadField;
using emitterforms::General;


// The translated entries of a numbered text list.
void FillNumberedTexts(QComboBox *box, const QString &key, int count)
{
    // Entry i gets the text of key + i, so "IDS_TDIRECTIONMODES+" with a count of 2 asks for
    // "...+0" and "...+1". The box index is therefore the number stored in the connection, and the
    // order of the texts must not change.
    box->clear();
    for (int i = 0; i < count; ++i)
        box->addItem(Languages().TextOrKey(key + QString::number(i)));
}

void SelectText(QComboBox *box, const QString &text)
{
    // findText gives -1 for a text that is not in the list, which empties the selection instead of
    // leaving the previous entry showing.
    box->setCurrentIndex(box->findText(text));
}

// The registry names of the three resistance lists' column orders.
const char *const ResistListRegistry[3] = {"OneTubeBypassResists", "OneTubeRadiatorResists", "OneTubeThroughResists"};

} // namespace

// The combo lists are filled first because LoadControls selects entries by their text, and the
// signals are connected last, after the first calculation is on show.
TOneTubeRadiatorConnectionForm::TOneTubeRadiatorConnectionForm(QWidget *owner, TOneTubeRadiatorConnection &connection)
    : TKVDialog(owner, HelpContext), m_ui(std::make_unique<Ui::TOneTubeRadiatorConnectionForm>()),
      m_connection(connection)
{
    m_ui->setupUi(this);
    ConnectionMode = m_ui->ConnectionMode;
    Volume = m_ui->Volume;
    StreamFactor = m_ui->StreamFactor;
    kv = m_ui->kv;
    Pressure = m_ui->Pressure;
    PageControl1 = m_ui->PageControl1;
    WithValveTabSheet = m_ui->WithValveTabSheet;
    WithBypassTabSheet = m_ui->WithBypassTabSheet;
    ThroughFlowTabSheet = m_ui->ThroughFlowTabSheet;
    ValveFromDatabase = m_ui->ValveFromDatabase;
    UniqueValve = m_ui->UniqueValve;
    ValveGroupBox = m_ui->ValveGroupBox;
    UniqueGroupBox = m_ui->UniqueGroupBox;
    ValveType = m_ui->ValveType;
    ValveSize = m_ui->ValveSize;
    ValvePosition = m_ui->ValvePosition;
    HTMLButton = m_ui->HTMLButton;
    UniqueValveType = m_ui->UniqueValveType;
    UniqueStreamFactor = m_ui->UniqueStreamFactor;
    Uniquekv = m_ui->Uniquekv;
    CalculateWithT = m_ui->CalculateWithT;
    TDirection = m_ui->TDirection;
    BypassBranchResist = m_ui->BypassBranchResist;
    RadiatorBranchResist = m_ui->RadiatorBranchResist;
    // Types, sizes and lengths share one index: 0 bypass, 1 radiator, 2 merged, 3 through-flow.
    // Indexes 0 to 2 are also the connection's Branches; 3 stands for its separate Through fields.
    // The merged pipe has no length edit, which is why loops over TubeLengths test the pointer
    // first.
    TubeTypes[0] = m_ui->BypassBranchTubeType;
    TubeTypes[1] = m_ui->RadiatorBranchTubeType;
    TubeTypes[2] = m_ui->MergedBranchTubeType;
    TubeTypes[3] = m_ui->ThroughFlowTubeType;
    TubeSizes[0] = m_ui->BypassBranchTubeSize;
    TubeSizes[1] = m_ui->RadiatorBranchTubeSize;
    TubeSizes[2] = m_ui->MergedBranchTubeSize;
    TubeSizes[3] = m_ui->ThroughFlowTubeSize;
    TubeLengths[0] = m_ui->BypassBranchTubeLength;
    TubeLengths[1] = m_ui->RadiatorBranchTubeLength;
    TubeLengths[3] = m_ui->ThroughFlowTubeLength;
    // The resistance lists count differently from the pipes: 2 is the through-flow list here, not
    // the merged branch. The add, modify and delete buttons follow this numbering.
    ResistLists[0] = m_ui->BypassResistsList;
    ResistLists[1] = m_ui->RadiatorResistsList;
    ResistLists[2] = m_ui->ThroughFlowResistsList;
    AddButtons[0] = m_ui->AddResistsButton2;
    AddButtons[1] = m_ui->AddResistsButton3;
    AddButtons[2] = m_ui->AddResistsButton4;
    ModifyButtons[0] = m_ui->ModifyResistButton2;
    ModifyButtons[1] = m_ui->ModifyResistButton3;
    ModifyButtons[2] = m_ui->ModifyResistButton4;
    DeleteButtons[0] = m_ui->DeleteResistButton2;
    DeleteButtons[1] = m_ui->DeleteResistButton3;
    DeleteButtons[2] = m_ui->DeleteResistButton4;
    MakroButton = m_ui->MakroButton;
    OK = m_ui->OK;
    Button2 = m_ui->Button2;
    Button3 = m_ui->Button3;
    StatusBar = m_ui->StatusBar;
    FinishForm();
    StatusBar->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));

    for (int i = 0; i < 3; ++i)
        emitterforms::SetUpEmitterList(ResistLists[i], QStringLiteral("ListHeader%1").arg(i + 1),
                                       QStringLiteral("ResistItemsTitle"), QString::fromLatin1(ResistListRegistry[i]),
                                       {}, [this, i] { FillResistList(i, true); });
    FillNumberedTexts(ConnectionMode, QStringLiteral("IDS_ONETUBERADIATORCONNECTIONMODES+"), 3);
    FillNumberedTexts(TDirection, QStringLiteral("IDS_TDIRECTIONMODES+"), 2);
    ValveType->addItems(emitterforms::SelectionSetNames(DeviceDBType::OneTubeValve, false, 0));
    const QStringList pipes = emitterforms::SelectionSetNames(DeviceDBType::Tube, false, 0);
    for (QComboBox *box : TubeTypes)
        box->addItems(pipes);

    LoadControls();
    Recalculate();
    ShowResults(true);
    EnableButtons();

    // activated and clicked come from the user only, not from setCurrentIndex or setChecked, so
    // refilling a box in code does not start a handler.
    connect(ConnectionMode, &QComboBox::activated, this, [this] { ConnectionModeChange(); });
    for (QLineEdit *edit : {Volume, UniqueStreamFactor, Uniquekv, TubeLengths[0], TubeLengths[1], TubeLengths[3]})
        connect(edit, &QLineEdit::editingFinished, this, [this] { ChangeControl(); });
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{ValveFromDatabase, UniqueValve, CalculateWithT})
        connect(button, &QAbstractButton::clicked, this, [this] { ChangeControl(); });
    for (QComboBox *box : {ValvePosition, TDirection, TubeSizes[0], TubeSizes[1], TubeSizes[2], TubeSizes[3]})
        connect(box, &QComboBox::activated, this, [this] { ChangeControl(); });
    // The pipe type boxes need a handler of their own, since a new type brings a new list of sizes
    // before anything can be read.
    for (int b = 0; b < 4; ++b)
        connect(TubeTypes[b], &QComboBox::activated, this, [this, b] { TubeTypeChange(b); });
    connect(ValveType, &QComboBox::activated, this, [this] { ValveTypeChange(); });
    connect(ValveSize, &QComboBox::activated, this, [this] { ValveSizeChange(); });
    for (int i = 0; i < 3; ++i) {
        connect(AddButtons[i], &QPushButton::clicked, this, [this, i] { AddResists(i); });
        connect(ModifyButtons[i], &QPushButton::clicked, this, [this, i] { ModifyResist(i); });
        connect(DeleteButtons[i], &QPushButton::clicked, this, [this, i] { DeleteResist(i); });
        connect(ResistLists[i], &QTreeWidget::itemDoubleClicked, this, [this, i] { ModifyResist(i); });
        connect(ResistLists[i], &QTreeWidget::itemSelectionChanged, this, [this] { EnableButtons(); });
    }
    // SpeedButton1 to 4 pick the pipe type of the merged, bypass, radiator
    // and through-flow pipe.
    const int pickerBranch[4] = {2, 0, 1, 3};
    QToolButton *pickers[4] = {m_ui->SpeedButton1, m_ui->SpeedButton2, m_ui->SpeedButton3, m_ui->SpeedButton4};
    // b is copied into each lambda because pickerBranch is local to the constructor and gone by
    // the time a button is clicked. The first button, t = 0, thus opens the picker for branch 2.
    for (int t = 0; t < 4; ++t)
        connect(pickers[t], &QToolButton::clicked, this, [this, b = pickerBranch[t]] { SpeedButton1Click(b); });
    connect(m_ui->SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    connect(HTMLButton, &QToolButton::clicked, this, [this] { HTMLButtonClick(); });
    connect(MakroButton, &QPushButton::clicked, this, [this] { MakroButtonClick(); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { reject(); });
    connect(Button3, &QPushButton::clicked, this, [this] { HelpClick(); });
}

TOneTubeRadiatorConnectionForm::~TOneTubeRadiatorConnectionForm() = default;

// Maps a list number from 0 to 2 to the vector behind it. The result refers into the connection
// itself, so changes through it take effect at once and need a Recalculate afterwards.
std::vector<TResist> &TOneTubeRadiatorConnectionForm::Resists(int list)
{
    return list == 2 ? m_connection.ThroughResists : m_connection.Branches[size_t(list)].Resists;
}

void TOneTubeRadiatorConnectionForm::LoadControls()
{
    m_ready = false;
    const TOneTubeRadiatorConnection &c = m_connection;
    // A mode outside 0 to 2 selects entry 0, as an index without an entry would leave the box
    // blank and ShowModePage without a page.
    ConnectionMode->setCurrentIndex(c.Mode >= 0 && c.Mode <= 2 ? c.Mode : 0);
    Volume->setText(General(c.Volume, 4));
    ShowModePage();
    ValveFromDatabase->setChecked(c.FromDatabase != 0);
    UniqueValve->setChecked(c.FromDatabase == 0);
    // ValveType holds either a catalogue name or a freely typed one, depending on FromDatabase, so
    // just the matching half of the page is loaded.
    if (c.FromDatabase) {
        SelectText(ValveType, c.ValveType);
        // False, because the size box still shows what was there before; reading it first would
        // overwrite the size just loaded. The same holds for the pipe sizes below.
        FillValveSizes(false);
    } else {
        UniqueValveType->setText(c.ValveType);
        UniqueStreamFactor->setText(General(c.StreamFactor, 4));
        Uniquekv->setText(General(c.kv, 4));
    }
    CalculateWithT->setChecked(c.CalculateWithT != 0);
    TDirection->setCurrentIndex(c.TDirection == 1 ? 1 : 0);
    for (int b = 0; b < 4; ++b) {
        SelectText(TubeTypes[b], b < 3 ? c.Branches[size_t(b)].TubeType : c.ThroughType);
        FillPipeSizes(b, false);
        if (TubeLengths[b])
            TubeLengths[b]->setText(General(b < 3 ? c.Branches[size_t(b)].TubeLength : c.ThroughLength, 4));
    }
    m_ready = true;
}

void TOneTubeRadiatorConnectionForm::ShowModePage()
{
    // The pages follow the mode; only the mode's own tab can be chosen.
    const int mode = ConnectionMode->currentIndex();
    // The tab pages must stand in the order of the mode entries: mode 1 opens page 1 and disables
    // pages 0 and 2.
    PageControl1->setCurrentIndex(mode);
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->setTabEnabled(i, i == mode);
}

// Refills a pipe's size box for the type already stored in the connection, so a caller changing
// the type stores it first. With readFirst the size on display becomes the wanted one, which lets
// it carry over to the new type. The size finally selected is not written back here; ReadControls
// picks it up.
void TOneTubeRadiatorConnectionForm::FillPipeSizes(int branch, bool readFirst)
{
    TOneTubeRadiatorConnection &c = m_connection;
    QString &type = branch < 3 ? c.Branches[size_t(branch)].TubeType : c.ThroughType;
    QString &size = branch < 3 ? c.Branches[size_t(branch)].TubeSize : c.ThroughSize;
    QComboBox *box = TubeSizes[branch];
    // This has to come before clear(), which would leave no text to read.
    if (readFirst)
        size = box->currentText();
    box->clear();
    // A type that the catalogue does not know leaves the size box empty.
    if (const TubeDBItem *pipe = FindCataloguePipe(type)) {
        QStringList entries;
        const int index = pipe->FillSizeCombo(entries, false, size);
        box->addItems(entries);
        box->setCurrentIndex(index);
    }
}

// Refills the size box for the stored ValveType, then the positions, which depend on the size.
// With readFirst the displayed size and position are taken as the wanted ones; without it the
// stored ones are.
void TOneTubeRadiatorConnectionForm::FillValveSizes(bool readFirst)
{
    TOneTubeRadiatorConnection &c = m_connection;
    if (readFirst)
        c.ValveSize = ValveSize->currentText();
    ValveSize->clear();
    const std::unique_ptr<OneTubeValveDBItem> valve =
        c.ValveType.isEmpty() ? nullptr : OneTubeValveDBItem::Find(c.ValveType);
    if (!valve) {
        HTMLButton->setEnabled(false);
        // The tooltip is more than decoration: EnableButtons takes an empty one to mean that there
        // is no home page to open.
        HTMLButton->setToolTip(QString());
        return;
    }
    QStringList entries;
    const int index = valve->FillSizeList(entries, c.ValveSize);
    ValveSize->addItems(entries);
    ValveSize->setCurrentIndex(index);
    // The list may have settled on another size than the wanted one. It is stored before the
    // positions are filled, because FillValvePositions looks them up by c.ValveSize.
    c.ValveSize = ValveSize->currentText();
    elementforms::SetHomePageButton(HTMLButton, valve->GetHomePage());
    FillValvePositions(readFirst);
}

void TOneTubeRadiatorConnectionForm::FillValvePositions(bool readFirst)
{
    TOneTubeRadiatorConnection &c = m_connection;
    if (readFirst)
        c.ValvePosition = ValvePosition->currentText();
    ValvePosition->clear();
    const std::unique_ptr<OneTubeValveDBItem> valve =
        c.ValveType.isEmpty() ? nullptr : OneTubeValveDBItem::Find(c.ValveType);
    if (!valve)
        return;
    QStringList entries;
    // The positions belong to one size of the valve, so both the stored type and the stored size
    // must be current when this runs.
    const int index = valve->FillPositionList(entries, c.ValveSize, c.ValvePosition);
    ValvePosition->addItems(entries);
    ValvePosition->setCurrentIndex(index);
}

// Copies the flow and the fields of the current mode's page into the connection; the other pages'
// values stay as they are. The first entry that cannot be read stops the copying, puts its message
// in the status bar and returns false. Values copied before it remain in the connection, so
// callers skip the calculation on false.
bool TOneTubeRadiatorConnectionForm::ReadControls()
{
    StatusBar->clear();
    TOneTubeRadiatorConnection &c = m_connection;
    try {
        // Zero or less is not refused as such by ShowResults either: it then replaces the entry
        // with the flow held by the connection.
        c.Volume = ReadField(Volume, PV_PLAINNUMBER);
        switch (c.Mode) {
        case TOneTubeRadiatorConnection::ModeValve:
            // With a catalogue valve, the stream factor and kv are not read from the edits, and
            // the type comes from the box instead of the free text.
            c.FromDatabase = ValveFromDatabase->isChecked() ? 1 : 0;
            if (c.FromDatabase) {
                c.ValveType = ValveType->currentText();
                c.ValveSize = ValveSize->currentText();
                c.ValvePosition = ValvePosition->currentText();
            } else {
                c.ValveType = UniqueValveType->text();
                c.StreamFactor = ReadField(UniqueStreamFactor, PV_NONNEGATIVE);
                c.kv = ReadField(Uniquekv, PV_NONNEGATIVE);
            }
            break;
        case TOneTubeRadiatorConnection::ModeBypass:
            c.CalculateWithT = CalculateWithT->isChecked() ? 1 : 0;
            c.TDirection = qint16(TDirection->currentIndex() == 1 ? 1 : 0);
            for (int b = 0; b < 3; ++b) {
                c.Branches[size_t(b)].TubeType = TubeTypes[b]->currentText();
                c.Branches[size_t(b)].TubeSize = TubeSizes[b]->currentText();
                // Skips branch 2, the merged pipe, whose stored length is left alone.
                if (TubeLengths[b])
                    c.Branches[size_t(b)].TubeLength = ReadField(TubeLengths[b], PV_NONNEGATIVE);
            }
            break;
        // Mode 2, the through-flow page, is handled here together with any number that is neither
        // of the two modes above.
        default:
            c.ThroughType = TubeTypes[3]->currentText();
            c.ThroughSize = TubeSizes[3]->currentText();
            c.ThroughLength = ReadField(TubeLengths[3], PV_NONNEGATIVE);
            break;
        }
    } catch (const std::exception &e) {
        StatusBar->setText(ErrorText(e));
        return false;
    }
    return true;
}

void TOneTubeRadiatorConnectionForm::Recalculate()
{
    m_connection.Calculate();
}

// Writes the connection's values to the controls after a calculation. rebuildLists is true where
// resistance rows may have been added, removed or replaced; false keeps the rows, and with them
// the user's selection.
void TOneTubeRadiatorConnectionForm::ShowResults(bool rebuildLists)
{
    const TOneTubeRadiatorConnection &c = m_connection;
    bool positive = false;
    const QString typed = Volume->text().trimmed();
    if (!typed.isEmpty()) {
        // An unreadable entry throws and is treated like an empty, zero or negative one: positive
        // stays false and the connection's flow is shown. A positive entry is left exactly as
        // typed instead of being reformatted.
        try {
            positive = ParseValue(typed, PV_PLAINNUMBER) > 0;
        } catch (const std::exception &) {
        }
    }
    // A default flow that the calculation chose is shown in the edit.
    if (!positive)
        Volume->setText(General(c.Volume, 6));
    // The factor is stored as a fraction, so 0.35 appears as "35 %", whereas UniqueStreamFactor
    // edits the bare 0.35.
    StreamFactor->setText(General(c.StreamFactor * 100, 4) + QStringLiteral(" %"));
    kv->setText(General(c.kv, 4));
    Pressure->setText(General(c.Pressure, 6));
    // Both tee resistances of a branch share one field: 0.5 and 1.2 give "0.5; 1.2".
    const auto tees = [](const TOneTubeRadiatorConnection::Branch &b) {
        return General(b.TResist0, 3) + QStringLiteral("; ") + General(b.TResist1, 3);
    };
    BypassBranchResist->setText(tees(c.Branches[0]));
    RadiatorBranchResist->setText(tees(c.Branches[1]));
    for (int i = 0; i < 3; ++i)
        FillResistList(i, rebuildLists);
}

// Keeps row i of the view in step with element i of the vector, which SelectedResist relies on to
// turn a row into an index. Without a rebuild the existing rows just get new cell texts.
void TOneTubeRadiatorConnectionForm::FillResistList(int list, bool rebuild)
{
    TListViewWithHeader *view = ResistLists[list];
    std::vector<TResist> &resists = Resists(list);
    // A differing count forces the rebuild, as the loop below would otherwise ask for rows that do
    // not exist or leave surplus ones behind.
    if (!rebuild && view->topLevelItemCount() != int(resists.size()))
        rebuild = true;
    if (rebuild) {
        view->clear();
        view->scrollToTop();
        for (size_t i = 0; i < resists.size(); ++i)
            new QTreeWidgetItem(view);
    }
    for (size_t i = 0; i < resists.size(); ++i) {
        TListItem cells;
        // The cells are built from the header's present format, so that they match the columns as
        // the list currently shows them.
        resists[i].FillListItem(cells, &view->Header()->Format);
        emitterforms::SetEmitterListRow(view, view->topLevelItem(int(i)), cells);
    }
}

void TOneTubeRadiatorConnectionForm::EnableButtons()
{
    // The link works in valve mode alone, and only when FillValveSizes has left a tooltip on the
    // button.
    HTMLButton->setEnabled(m_connection.Mode == TOneTubeRadiatorConnection::ModeValve &&
                           !HTMLButton->toolTip().isEmpty());
    for (int i = 0; i < 3; ++i) {
        const bool selected = !ResistLists[i]->selectedItems().isEmpty();
        ModifyButtons[i]->setEnabled(selected);
        DeleteButtons[i]->setEnabled(selected);
    }
    ValveGroupBox->setEnabled(ValveFromDatabase->isChecked());
    UniqueGroupBox->setEnabled(!ValveFromDatabase->isChecked());
}

void TOneTubeRadiatorConnectionForm::ConnectionModeChange()
{
    if (!m_ready)
        return;
    // ReadControls branches on Mode, so the new mode is stored first and the newly shown page is
    // the one read. If that fails, the results still on hand are shown next to the error message.
    m_connection.Mode = qint16(ConnectionMode->currentIndex());
    ShowModePage();
    if (ReadControls())
        Recalculate();
    ShowResults(false);
    EnableButtons();
}

// The shared handler for entries on which no other list depends. On a failed read the previous
// results stay visible beside the message.
void TOneTubeRadiatorConnectionForm::ChangeControl()
{
    if (m_ready && ReadControls()) {
        Recalculate();
        ShowResults(false);
    }
    EnableButtons();
}

void TOneTubeRadiatorConnectionForm::TubeTypeChange(int branch)
{
    if (!m_ready)
        return;
    (branch < 3 ? m_connection.Branches[size_t(branch)].TubeType : m_connection.ThroughType) =
        TubeTypes[branch]->currentText();
    // The type had to be stored just before this, since the sizes are looked up by it.
    // ReadControls then stores the size that the refilled box selected.
    FillPipeSizes(branch, true);
    if (ReadControls()) {
        Recalculate();
        ShowResults(false);
    }
}

void TOneTubeRadiatorConnectionForm::ValveTypeChange()
{
    if (!m_ready)
        return;
    m_connection.ValveType = ValveType->currentText();
    // True carries the size and position on display over to the new valve type, as far as its
    // lists offer them.
    FillValveSizes(true);
    if (ReadControls()) {
        Recalculate();
        ShowResults(false);
    }
    // The new valve may have a home page where the last had none, or the reverse, so the link
    // button is set again even after a failed read.
    EnableButtons();
}

void TOneTubeRadiatorConnectionForm::ValveSizeChange()
{
    m_connection.ValveSize = ValveSize->currentText();
    // The new size is stored above because the positions are looked up by it.
    FillValvePositions(true);
    if (ReadControls()) {
        Recalculate();
        ShowResults(false);
    }
}

void TOneTubeRadiatorConnectionForm::AddResists(int list)
{
    // The selection form works on a copy, so leaving it without OK changes nothing in the
    // connection.
    std::vector<TResist> edited = Resists(list);
    TSelectResistsForm form(this, edited);
    if (form.RunPlaced() != IDOK)
        return;
    Resists(list) = std::move(edited);
    Recalculate();
    // True, since the number and order of the resistances may both have changed.
    ShowResults(true);
    EnableButtons();
}

// Gives the vector index of the selected row, or -1 when nothing is selected or the row has no
// element behind it. Callers test for a negative value before indexing.
int TOneTubeRadiatorConnectionForm::SelectedResist(int list)
{
    TListViewWithHeader *view = ResistLists[list];
    if (view->selectedItems().isEmpty())
        return -1;
    const int row = view->indexOfTopLevelItem(view->selectedItems().front());
    return row >= 0 && size_t(row) < Resists(list).size() ? row : -1;
}

void TOneTubeRadiatorConnectionForm::ModifyResist(int list)
{
    const int row = SelectedResist(list);
    if (row < 0)
        return;
    std::vector<TResist> &resists = Resists(list);
    // The leading :: is needed: inside the class the plain name finds this method, which hides the
    // free function of the same name.
    if (!::ModifyResist(this, resists[size_t(row)]))
        return;
    Recalculate();
    // The number of rows is unchanged, so they are only rewritten and the edited one stays
    // selected.
    ShowResults(false);
}

void TOneTubeRadiatorConnectionForm::DeleteResist(int list)
{
    const int row = SelectedResist(list);
    if (row < 0)
        return;
    TListViewWithHeader *view = ResistLists[list];
    std::vector<TResist> &resists = Resists(list);
    const QString question =
        SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_WANTITEMDELETE")), {resists[size_t(row)].Name});
    // Any answer but Yes, including closing the box, leaves the list untouched.
    if (ShowMessageBox(this, question, MB_YESNO | MB_ICONQUESTION, QString()) != IDYES)
        return;
    resists.erase(resists.begin() + row);
    Recalculate();
    ShowResults(true);
    view->clearSelection();
    if (!resists.empty()) {
        // Selects the row that moved up into the gap, or the new last row. With three rows,
        // deleting row 0 selects min(0, 1) = 0, and deleting row 2 selects min(2, 1) = 1.
        QTreeWidgetItem *next = view->topLevelItem(std::min(row, int(resists.size()) - 1));
        view->setCurrentItem(next);
        next->setSelected(true);
    }
    // When the last resistance is gone nothing is selected, and this switches the modify and
    // delete buttons off.
    EnableButtons();
}

void TOneTubeRadiatorConnectionForm::SpeedButton1Click(int branch)
{
    QComboBox *box = TubeTypes[branch];
    if (box->count() == 0)
        return;
    std::unique_ptr<TTreeForComboForm> picker = TTreeForComboForm::CreateFromItems(this, box);
    if (RunModal(*picker) != IDOK)
        return;
    // Called by hand because a selection set in code does not emit activated. The handler reads
    // the type from the box, so the picker's choice has to be there by now.
    TubeTypeChange(branch);
}

void TOneTubeRadiatorConnectionForm::SpeedButton5Click()
{
    if (ValveType->count() == 0)
        return;
    std::unique_ptr<TTreeForComboForm> picker = TTreeForComboForm::CreateFromItems(this, ValveType);
    if (RunModal(*picker) != IDOK)
        return;
    // As with the pipe picker, the change handler is run directly and takes the choice from the
    // box.
    ValveTypeChange();
}

void TOneTubeRadiatorConnectionForm::HTMLButtonClick()
{
    elementforms::OpenHomePageOf(HTMLButton);
}

void TOneTubeRadiatorConnectionForm::MakroButtonClick()
{
    // The entries are read first so that a macro stored from the manager holds what the user sees;
    // an entry that cannot be read keeps the manager closed.
    if (!m_ready || !ReadControls())
        return;
    TConnectionMakro makro;
    // The manager gets a copy, so the connection changes only if a macro is loaded with OK. Kind 1
    // selects the radiator connection macros.
    makro.Connection = m_connection;
    TMakroForm form(this, makro, 1);
    if (form.RunPlaced() != IDOK)
        return;
    // The assignment replaces the contents of the caller's object, mode included. All controls
    // must therefore be loaded again before anything calls ReadControls, which would write the old
    // entries back over the macro.
    m_connection = makro.Connection;
    LoadControls();
    Recalculate();
    ShowResults(true);
    EnableButtons();
}

void TOneTubeRadiatorConnectionForm::OKClick()
{
    // An entry that cannot be read keeps the dialog open with its message, so OK is returned only
    // after a complete read and a fresh calculation.
    if (!ReadControls())
        return;
    Recalculate();
    done(IDOK);
}

// Qt calls reject for the Escape key too, so the question is asked there as well as for Button2.
// Without the confirmation the dialog stays open.
void TOneTubeRadiatorConnectionForm::reject()
{
    if (ConfirmDialogCancel())
        TKVDialog::reject();
}

// Runs the dialog and returns true only when it was closed with OK. The form edits the passed
// object while it is open and reject restores nothing, so a caller that needs the former values
// after a cancel passes a copy.
bool ModifyOneTubeConnection(QWidget *owner, TOneTubeRadiatorConnection &connection)
{
    TOneTubeRadiatorConnectionForm form(owner, connection);
    return form.RunPlaced() == IDOK;
}
