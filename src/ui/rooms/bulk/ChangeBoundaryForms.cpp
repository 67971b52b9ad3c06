// The match list of the boundary searches and the ceiling deletion and
// creation over the chosen rooms.

#include "ChangeBoundaryForms.h"

#include "ui_ChangeBoundaryListForm.h"
#include "ui_ChangeCeilingForm.h"

#include "app/dialogs/ModalRunner.h"
#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "widgets/ReadControlValue.h"
#include "model/buildings/RoomBulkChange.h"
#include "model/fabric/Panel.h"
#include "ui/fabric/FabricFormSupport.h"
#include "ui/fabric/OthersideTempFrame.h"
#include "ui/fabric/SelectOneBoundaryForm.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomItemCalculate.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"
#include "ui/structures/boundaries/BoundaryFormSupport.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Ceilings get absorption and emission only under this test: it shows their group after a
// structure is picked and lets CreateButtonClick read them.
bool IsOpaqueExterior(const PanelType &type)
{
    return type.IsOriented() && !type.IsGlazed() && !type.IsLinearBridge();
}

// The type code is part of the text key, so code 26 looks up "IDS_PANELTYPES+26".
QString PanelTypeText(qint16 type)
{
    return Languages().TextOrKey(QStringLiteral("IDS_PANELTYPES+%1").arg(type));
}

// Relies on the list having been filled in PanelTypeOrder order, so that the position in the array
// is the index in the list. An unknown type leaves the choice alone.
void SelectPanelTypeEntry(QComboBox *combo, qint16 type)
{
    for (int i = 0; i < int(std::size(PanelTypeOrder)) && i < combo->count(); ++i)
        if (PanelTypeOrder[i] == type) {
            combo->setCurrentIndex(i);
            return;
        }
}

} // namespace

// ---------------------------------------------------------------------------
// The match list

TChangeBoundaryListForm::TChangeBoundaryListForm(QWidget *owner, QList<ReferenceAndIndex> &matches)
    : QDialog(owner), m_ui(new Ui::TChangeBoundaryListForm), m_matches(matches)
{
    m_ui->setupUi(this);
    PanelsList = m_ui->PanelsList;
    AllButton = m_ui->AllButton;
    SelectedButton = m_ui->SelectedButton;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    TranslateForm(Languages(), this);
    // All matches are taken unless the user selects rows. This is set before the selection signal
    // is connected.
    AllButton->setChecked(true);
    FillList();
    connect(PanelsList, &QTreeWidget::itemSelectionChanged, this, &TChangeBoundaryListForm::PanelsListSelectItem);
    connect(OK, &QPushButton::clicked, this, &TChangeBoundaryListForm::OKClick);
    connect(Cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    connect(Help, &QPushButton::clicked, this, [] { ShowHelp(159); });
}

TChangeBoundaryListForm::~TChangeBoundaryListForm() = default;

// Makes exactly one row for each match, in the order of the matches, because OKClick pairs row and
// match by position. Sorting or skipping rows would mark the wrong boundaries.
void TChangeBoundaryListForm::FillList()
{
    const QSignalBlocker block(PanelsList);
    PanelsList->clear();
    TDataModuleForm *project = Program().Project;
    Room room;
    qint32 loaded = -2;
    bool readable = false;
    for (const ReferenceAndIndex &match : m_matches) {
        // A room is loaded only when the ID differs from the previous match: matches in rooms 5, 5
        // and 8 cost two loads. The room is emptied first, so nothing of the last one shows after
        // a failed load.
        if (match.Ref.ID != loaded && project) {
            room = Room();
            loaded = match.Ref.ID;
            readable = LoadProjectRoom(*project, match.Ref, room);
        }
        auto *row = new QTreeWidgetItem(PanelsList);
        row->setText(0, match.Ref.Name);
        // The row exists already and keeps the room's name, so the pairing holds even when the
        // boundary cannot be read.
        if (!readable || match.Index < 0 || size_t(match.Index) >= room.Boundaries.size())
            continue;
        const Boundary &b = room.Boundaries[size_t(match.Index)];
        row->setText(1, b.Name);
        row->setText(2, PanelTypeText(b.Type.GetType()));
        row->setText(3, UValueText(b.U));
        row->setText(4, QString::number(b.NumOf));
        row->setText(5, FabricNumberText(b.A, 4));
    }
}

// Touching the selection is taken as wanting only the selected rows, which saves the user a
// separate click on the button.
void TChangeBoundaryListForm::PanelsListSelectItem()
{
    SelectedButton->setChecked(true);
}

void TChangeBoundaryListForm::OKClick()
{
    // Rows not selected are marked with type code 0 and not removed, so the positions in the list
    // stay valid. With no row selected, each match that has a row is marked and the answer is
    // still OK.
    if (SelectedButton->isChecked())
        for (int i = 0; i < m_matches.size() && i < PanelsList->topLevelItemCount(); ++i)
            if (!PanelsList->topLevelItem(i)->isSelected())
                m_matches[i].Ref.TypeCode = 0;
    done(IDOK);
}

// The marks are set in the caller's list, and only on OK; after Cancel the matches are unchanged.
bool ConfirmBoundaryMatches(QWidget *owner, QList<ReferenceAndIndex> &matches)
{
    TChangeBoundaryListForm list(owner, matches);
    return RunModalPlaced(list) == IDOK;
}

// The type is a criterion in every search; bit 1 adds the name and bit 2 the U value, so both give
// 3. Without its bit, a name or U left in the pattern from before does not count. A U text that
// does not read raises after the type and name are already stored, so the caller must give up the
// search then.
int ReadBoundarySearch(const QComboBox *type, const QLineEdit *name, QLineEdit *u, Boundary &pattern)
{
    int flags = 0;
    pattern.Type.Set(SelectedPanelType(type));
    if (!name->text().isEmpty()) {
        pattern.Name = name->text();
        flags |= 1;
    }
    if (!u->text().trimmed().isEmpty()) {
        pattern.U = ReadEditValue(u, 0);
        flags |= 2;
    }
    return flags;
}

// Cancelling gives null. The panel is moved out because the dialog holding it is destroyed on
// return; the caller owns it from then on.
std::unique_ptr<Panel> PickProjectStructure(QWidget *owner)
{
    TSelectOneBoundaryForm picker(owner);
    if (RunModalPlaced(picker) != IDOK || !picker.SelectedPanel)
        return nullptr;
    return std::move(picker.SelectedPanel);
}

void TakeSearchStructure(const Panel &panel, QComboBox *type, QLineEdit *name, QLineEdit *u, Boundary &pattern)
{
    name->setText(panel.GetName());
    SelectPanelTypeEntry(type, panel.Type.GetType());
    // Set after the list, since choosing an entry can run the form's handler, which sets the same
    // type from the list.
    pattern.Type = panel.Type;
    // For code 26 the edit keeps what it held, and the structure's k does not become a search
    // value.
    if (panel.Type.GetType() != 26)
        u->setText(FabricNumberText(panel.k, 4));
}

// ---------------------------------------------------------------------------
// Ceilings

TChangeCeilingForm::TChangeCeilingForm(QWidget *owner)
    : TRoomBulkChangeForm(owner, 157, QStringLiteral("IDS_SSCHANGECEILING"),
                          QStringLiteral("IDS_CEILINGCREATIONENDED")),
      m_ui(new Ui::TChangeCeilingForm)
{
    m_ui->setupUi(this);
    SearchType = m_ui->SearchType;
    SearchName = m_ui->SearchName;
    Searchk = m_ui->Searchk;
    SearchListButton = m_ui->SearchListButton;
    DeleteButton = m_ui->DeleteButton;
    Name = m_ui->Name;
    GroupName = m_ui->GroupName;
    Type = m_ui->Type;
    ReplaceListButton = m_ui->ReplaceListButton;
    CreateButton = m_ui->CreateButton;
    GroupBox3 = m_ui->GroupBox3;
    Absorption = m_ui->Absorption;
    Emission = m_ui->Emission;
    MSZButton = m_ui->MSZButton;
    TOthersideTempFrame1 = m_ui->TOthersideTempFrame1;
    SetupFrame();
    FillPanelTypeCombo(SearchType, int(std::size(PanelTypeOrder)), PanelTypeOrder[0]);
    // The handler that keeps this in step with the list is connected further down, so the first
    // type is set by hand.
    Search.Type.Set(PanelTypeOrder[0]);
    Absorption->setText(QStringLiteral("0.7"));
    Emission->setText(QStringLiteral("0.9"));
    // The frame is given the template's own record and writes back into it when CreateButtonClick
    // calls StoreTo, which takes no target.
    TOthersideTempFrame1->LoadFrom(&Template.OverSideTemp);
    GroupBox3->hide();
    TOthersideTempFrame1->hide();
    // Creation needs a structure, so the button waits until ReplaceListButtonClick has taken one.
    CreateButton->setEnabled(false);
    connect(SearchType, &QComboBox::currentIndexChanged, this,
            [this] { Search.Type.Set(SelectedPanelType(SearchType)); });
    connect(SearchListButton, &QPushButton::clicked, this, &TChangeCeilingForm::SearchListButtonClick);
    connect(ReplaceListButton, &QPushButton::clicked, this, &TChangeCeilingForm::ReplaceListButtonClick);
    connect(MSZButton, &QPushButton::clicked, this, &TChangeCeilingForm::MSZButtonClick);
    connect(DeleteButton, &QPushButton::clicked, this, &TChangeCeilingForm::DeleteButtonClick);
    connect(CreateButton, &QPushButton::clicked, this, &TChangeCeilingForm::CreateButtonClick);
}

TChangeCeilingForm::~TChangeCeilingForm() = default;

void TChangeCeilingForm::SearchListButtonClick()
{
    if (const std::unique_ptr<Panel> panel = Picker ? Picker(this) : nullptr)
        TakeSearchStructure(*panel, SearchType, SearchName, Searchk, Search);
}

// Keeps only the name, group and type of the picked structure. The panel itself is dropped, and
// CreateButtonClick loads it again by group and name.
void TChangeCeilingForm::ReplaceListButtonClick()
{
    const std::unique_ptr<Panel> panel = Picker ? Picker(this) : nullptr;
    if (!panel)
        return;
    Name->setText(panel->GetName());
    GroupName->setText(panel->GetPath());
    StructureGroup = panel->GetGroup();
    Template.Type = panel->Type;
    Type->setText(PanelTypeText(panel->Type.GetType()));
    // Only the inputs that suit the type are shown, and CreateButtonClick repeats both tests to
    // decide what to read.
    GroupBox3->setVisible(IsOpaqueExterior(Template.Type));
    TOthersideTempFrame1->setVisible(Template.Type.IsInternal());
    CreateButton->setEnabled(true);
}

void TChangeCeilingForm::MSZButtonClick()
{
    const auto &table = BoundaryServices().AbsorptionTable;
    if (!table) {
        ShowMessageBox(this, BoundaryNotAvailableText(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    float absorption = 0, emission = 0;
    if (table(this, absorption, emission)) {
        SetFabricNumber(Absorption, absorption, 3);
        SetFabricNumber(Emission, emission, 3);
    }
}

// Searches, lets the user confirm, then deletes. A search without a match ends silently, while a
// cancelled confirmation still goes through FinishApply with an empty result.
void TChangeCeilingForm::DeleteButtonClick()
{
    ClearStatus();
    int flags = 0;
    try {
        flags = ReadBoundarySearch(SearchType, SearchName, Searchk, Search);
    } catch (const Exception &e) {
        ShowStatus(e.Message());
        return;
    }
    QList<ReferenceAndIndex> matches = FindBoundaryMatches(CurrentProjectContext(), IncludedRooms(), Search, flags);
    if (matches.isEmpty())
        return;
    RoomBulkResult result;
    if (!ConfirmBoundaryMatches(this, matches)) {
        FinishApply(result, true, false);
        return;
    }
    // From the last position to the first, so that a removal does not move
    // the boundaries still to be removed from the same room.
    result =
        ChangeMatchedRooms(CurrentProjectContext(), matches, SessionName(), [](Room &room, QList<int> indices) {
            // The positions are passed by value, so sorting them does not disturb the caller's
            // list.
            std::sort(indices.begin(), indices.end(), std::greater<int>());
            bool removed = false;
            for (int index : indices)
                removed |= room.DeleteBoundary(index, false);
            return removed;
        });
    FinishApply(result, true, false);
}

void TChangeCeilingForm::CreateButtonClick()
{
    ClearStatus();
    try {
        // Inputs hidden for this type are not read, so a bad text in them cannot stop the
        // creation.
        if (IsOpaqueExterior(Template.Type)) {
            Template.Absorption = ReadEditValue(Absorption, 1);
            Template.Emission = ReadEditValue(Emission, 1);
        }
        if (Template.Type.IsInternal())
            TOthersideTempFrame1->StoreTo();
    } catch (const Exception &e) {
        ShowStatus(e.Message());
        return;
    }
    std::unique_ptr<Panel> structure;
    if (TDataModuleForm *project = Program().Project;
        project && project->FindItem(ItemCode::Panel, StructureGroup, Name->text())) {
        structure = std::make_unique<Panel>(CurrentProjectContext().ProjektOptions);
        structure->SetNameAndID(project->CurrentItemName(), project->CurrentItemID());
        if (!structure->LoadFromRecord(*project))
            structure.reset();
    }
    RoomBulkResult result;
    if (structure) {
        // One copy of the template serves all rooms, so each ceiling starts from the same values.
        const Boundary templ = Template;
        result = ApplyToRooms([&](Room &room) { return room.CreateCeilingBoundary(*structure, &templ); });
    }
    FinishApply(result, true, true);
}
