// The gbXML import wizard.

#include "gbXMLReadForm.h"

#include "ui_gbXMLReadForm.h"

#include "core/Exception.h"
#include "core/ListHeaderFormat.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/SafeFormat.h"
#include "widgets/TreeViewHelpers.h"
#include "import/gbxml/gbXMLProjectItems.h"
#include "import/wizard/ImportStructureLibrary.h"
#include "model/buildings/Building.h"
#include "model/fabric/UValue.h"
#include "storage/DataModuleForm.h"

#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTableWidget>

namespace {

// A row carries its space as building * 65536 + space: space 5 of building 2 is 131077, which
// divides back into 2 with remainder 5. This is unambiguous as long as no building has more than
// 65536 spaces.
constexpr int gbXMLRowsPerBuilding = 65536;
const char *const gbXMLDragMime = "application/x-kalvend-wizard-structure";

// The items of a listing that an earlier one of the same kind lacks.
QList<Reference> AddedReferences(const QList<Reference> &before, const QList<Reference> &after)
{
    // Items are compared by ID alone, and the result keeps the order of the later listing.
    QList<Reference> added;
    for (const Reference &r : after)
        if (std::none_of(before.begin(), before.end(), [&](const Reference &b) { return b.ID == r.ID; }))
            added << r;
    return added;
}

QString gbXMLWizardText(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

} // namespace

TgbXMLReadForm::TgbXMLReadForm(QWidget *owner, const ProjectContext &context, const QString &databaseFolder)
    : TImportWizardForm(owner, WizardKind::gbXML, context), m_ui(std::make_unique<Ui::TgbXMLReadForm>()),
      m_databaseFolder(databaseFolder)
{
    m_ui->setupUi(this);
    LevelGroupOnly = m_ui->LevelGroupOnly;
    BuildingGroupOnly = m_ui->BuildingGroupOnly;
    BuildingAndLevelGroup = m_ui->BuildingAndLevelGroup;
    NoGroup = m_ui->NoGroup;
    FromFunctionAndID = m_ui->FromFunctionAndID;
    FromFunctionAndDescription = m_ui->FromFunctionAndDescription;
    FromDescription = m_ui->FromDescription;
    FromID = m_ui->FromID;
    BuildingFromgbXML = m_ui->BuildingFromgbXML;
    gbXMLRulesListView = m_ui->gbXMLRulesListView;
    CreatePanelButton = m_ui->CreatePanelButton;
    DeleteRuleAction = m_ui->DeleteRuleAction;
    BindControls();
    // The calls that make buildings, rooms and structures take the project from the model's
    // context, so it is set before any page can act.
    Model.Context = context;

    for (QRadioButton *choice : {LevelGroupOnly, BuildingGroupOnly, BuildingAndLevelGroup, NoGroup, FromFunctionAndID,
                                 FromFunctionAndDescription, FromDescription, FromID})
        connect(choice, &QRadioButton::toggled, this, [this](bool on) {
            // A change of choice emits toggled twice, once for the button going off and once for
            // the one going on; reacting to the second alone builds the tree once.
            if (on)
                GroupingClick();
        });
    for (QRadioButton *choice : {NewBuilding, BuildingFromgbXML, BuildingFromProjekt})
        connect(choice, &QRadioButton::toggled, this, [this] { NewBuildingClick(); });
    connect(NewBuildingName, &QLineEdit::textChanged, this, [this] { UpdateBuildingControls(); });
    connect(gbXMLRulesListView, &QTreeWidget::currentItemChanged, this, [this] { gbXMLRulesListViewChange(); });
    connect(CreatePanelButton, &QPushButton::clicked, this, [this] { Guarded(this, [this] { CreatePanelButtonClick(); }); });
    connect(DeleteRuleAction, &QAction::triggered, this, [this] { DeleteRuleActionExecute(); });
    gbXMLRulesListView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gbXMLRulesListView, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // The action's enabled state is brought up to date before the menu shows it.
        RulesListPopupMenuPopup();
        QMenu menu(this);
        menu.addAction(DeleteRuleAction);
        menu.exec(gbXMLRulesListView->viewport()->mapToGlobal(at));
    });
    CreatePanelButton->setEnabled(false);
    for (QTreeWidget *view : {PanelsTreeView, PanelsListView, gbXMLRulesListView}) {
        // Mouse and drag events of an item view arrive at its viewport, so the filter and the drop
        // permission go there and not on the view itself.
        view->viewport()->installEventFilter(this);
        view->viewport()->setAcceptDrops(true);
    }
    UpdateBuildingControls();
}

TgbXMLReadForm::~TgbXMLReadForm() = default;

gbXMLProjectItems &TgbXMLReadForm::Items() const
{
    // Throws when no project items are available, so the result can be used without a check. Code
    // that has to cope with their absence, such as BuildRoomTree, asks CurrentgbXMLProjectItems
    // itself.
    gbXMLProjectItems *items = CurrentgbXMLProjectItems();
    if (!items)
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_NOTAVAILABLE")));
    return *items;
}

QString TgbXMLReadForm::MappingFileName() const
{
    return MappingFilePath(m_databaseFolder, gbXMLMappingFile());
}

// --- loading and the first page

bool TgbXMLReadForm::LoadFile(const QString &fileName)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor on every way out, so each override is matched by one
    // restore.
    struct CursorBack {
        ~CursorBack() { QApplication::restoreOverrideCursor(); }
    } cursorBack;
    if (!CurrentgbXMLProjectItems()) {
        ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_NOTAVAILABLE")), MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    try {
        Model.ReadFile(fileName);
        Model.RefuseWithoutSpaces();
    } catch (const Exception &e) {
        // What the reading named, then why nothing is taken.
        ShowMessageBox(this, (Model.Errors + QStringList{e.Text()}).join(QStringLiteral("\r\n")),
                       MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    // What the file holds that was skipped or left out (values that do not
    // read, surfaces and spaces whose geometry does not): the user is told
    // before the rest is taken.
    if (!Model.Errors.isEmpty())
        ShowMessageBox(this, Model.Errors.join(QStringLiteral("\r\n")), MB_ICONEXCLAMATION | MB_OK);
    const int nb = Model.Campus.GetBuildingCount();
    int ns = 0;
    // The largest storey count of a single building, not the sum: two buildings of one storey each
    // give 1, and grouping by level is not offered.
    int ms = 1;
    bool allNamed = true;
    bool allDescribed = true;
    for (const gbXMLBuilding &building : Model.Campus.Buildings) {
        ns += building.GetSpaceCount();
        ms = std::max(ms, building.GetStoreyCount());
        for (const gbXMLSpace &space : building.Spaces) {
            allNamed = allNamed && !space.Name.trimmed().isEmpty();
            allDescribed = allDescribed && !space.Description.trimmed().isEmpty();
        }
    }
    BuildingGroupOnly->setEnabled(nb > 0);
    // Grouping by level alone puts the storeys at the top without their building, so it is offered
    // only for a single building.
    LevelGroupOnly->setEnabled(nb == 1 && ms > 1);
    BuildingAndLevelGroup->setEnabled(nb > 0 && ms > 1);
    // The most detailed grouping that is enabled wins: one building with three storeys starts with
    // building and level, one with a single storey with building only. If none is enabled, the
    // choice stays as it was.
    for (QRadioButton *choice : {BuildingAndLevelGroup, BuildingGroupOnly, LevelGroupOnly})
        if (choice->isEnabled()) {
            choice->setChecked(true);
            break;
        }
    // One space without a name or description is enough to withdraw the namings built on it.
    // Naming by ID depends on neither and stays on offer.
    FromFunctionAndID->setEnabled(allNamed);
    FromFunctionAndDescription->setEnabled(allNamed && allDescribed);
    FromDescription->setEnabled(allDescribed);
    if (!allNamed && !allDescribed)
        FromID->setChecked(true);
    BuildingFromProjekt->setEnabled(BuildingName->count() > 0);
    // Needed even after setChecked above, because a button that was already checked emits nothing
    // and would leave the tree unbuilt.
    BuildRoomTree();
    UpdateBuildingControls();
    // False for a file without spaces, which keeps the caller from showing the dialog.
    return ns > 0;
}

// Gives 0 for level, 1 for building, 2 for building and level and 3 for no grouping.
// SetRoomPlacement takes these numbers, so they must stay in step with it.
int TgbXMLReadForm::GroupingMode() const
{
    if (LevelGroupOnly->isChecked())
        return 0;
    if (BuildingGroupOnly->isChecked())
        return 1;
    if (BuildingAndLevelGroup->isChecked())
        return 2;
    return 3;
}

// The codes do not follow the order of the tests: 0 is function and ID, 2 function and
// description, 3 description, and 1, the fallback, the ID alone. MakeRoomName and SetRoomPlacement
// both receive them.
int TgbXMLReadForm::NamingMode() const
{
    if (FromFunctionAndID->isChecked())
        return 0;
    if (FromFunctionAndDescription->isChecked())
        return 2;
    if (FromDescription->isChecked())
        return 3;
    return 1;
}

QString TgbXMLReadForm::StoreyLabel(const gbXMLBuilding &building, const gbXMLSpace &space, bool rawWhenMissing) const
{
    // The first storey with the referenced id decides. For a reference that matches none, the tree
    // asks for a null string and puts the room one level higher, while the room list asks for the
    // raw id, so that the placement still has a text to work with.
    for (const gbXMLBuildingStorey &storey : building.Storeys)
        if (storey.id == space.buildingStoreyIdRef)
            return storey.GetLabel();
    return rawWhenMissing ? space.buildingStoreyIdRef : QString();
}

void TgbXMLReadForm::BuildRoomTree()
{
    // The tree is only a preview of the chosen grouping and naming: its room nodes carry no index
    // into the model, and the rooms to import are listed later from the model itself.
    gbXMLProjectItems *items = CurrentgbXMLProjectItems();
    if (!items)
        return;
    const int naming = NamingMode();
    RoomTree->setUpdatesEnabled(false);
    RoomTree->clear();
    const auto roomNode = [&](QTreeWidgetItem *parent, const gbXMLSpace &space) {
        const QString text = items->MakeRoomName(space, naming);
        if (parent)
            new QTreeWidgetItem(parent, {text});
        else
            new QTreeWidgetItem(RoomTree, {text});
    };
    // Takes the first child with the text. The storeys are added before the rooms, so a room that
    // happens to be called like its storey is not taken for it.
    const auto childWithText = [](QTreeWidgetItem *parent, const QString &text) -> QTreeWidgetItem * {
        for (int i = 0; i < parent->childCount(); ++i)
            if (parent->child(i)->text(0) == text)
                return parent->child(i);
        return nullptr;
    };
    if (LevelGroupOnly->isChecked()) {
        // All storey nodes are made before the first room looks for its parent, so the order of
        // spaces in the file does not matter.
        for (const gbXMLBuilding &building : Model.Campus.Buildings)
            for (const gbXMLBuildingStorey &storey : building.Storeys) {
                auto *node = new QTreeWidgetItem(RoomTree, {storey.GetLabel()});
                node->setData(0, RowDataRole, -1);
            }
        for (const gbXMLBuilding &building : Model.Campus.Buildings)
            for (const gbXMLSpace &space : building.Spaces) {
                QTreeWidgetItem *parent = nullptr;
                const QString label = StoreyLabel(building, space, false);
                if (!space.buildingStoreyIdRef.isEmpty() && !label.isNull())
                    for (int i = 0; i < RoomTree->topLevelItemCount() && !parent; ++i)
                        if (RoomTree->topLevelItem(i)->text(0) == label)
                            parent = RoomTree->topLevelItem(i);
                // A null parent puts the room at the top level, which is where a space without a
                // known storey ends up.
                roomNode(parent, space);
            }
    } else if (BuildingGroupOnly->isChecked() || BuildingAndLevelGroup->isChecked()) {
        const bool levels = BuildingAndLevelGroup->isChecked();
        for (const gbXMLBuilding &building : Model.Campus.Buildings) {
            auto *node = new QTreeWidgetItem(RoomTree, {building.GetLabel()});
            if (levels)
                for (const gbXMLBuildingStorey &storey : building.Storeys)
                    new QTreeWidgetItem(node, {storey.GetLabel()});
            for (const gbXMLSpace &space : building.Spaces) {
                // The building is the parent unless levels are on and the space's storey is found,
                // so a space with an unknown storey stays under its building.
                QTreeWidgetItem *parent = node;
                if (levels) {
                    const QString label = StoreyLabel(building, space, false);
                    if (!label.isNull())
                        if (QTreeWidgetItem *storey = childWithText(node, label))
                            parent = storey;
                }
                roomNode(parent, space);
            }
        }
    } else {
        for (const gbXMLBuilding &building : Model.Campus.Buildings)
            for (const gbXMLSpace &space : building.Spaces)
                roomNode(nullptr, space);
    }
    RoomTree->expandAll();
    RoomTree->setUpdatesEnabled(true);
}

void TgbXMLReadForm::GroupingClick()
{
    BuildRoomTree();
}

void TgbXMLReadForm::NewBuildingClick()
{
    UpdateBuildingControls();
}

void TgbXMLReadForm::UpdateBuildingControls()
{
    NewBuildingName->setEnabled(NewBuilding->isChecked());
    BuildingName->setEnabled(BuildingFromProjekt->isChecked());
    // Only a new building with a blank name holds the user back; spaces alone count as blank. The
    // other two choices need no text.
    Next->setEnabled(!(NewBuilding->isChecked() && NewBuildingName->text().trimmed().isEmpty()));
}

bool TgbXMLReadForm::CreateBuildings()
{
    const auto create = [this](const QString &name) {
        // Asked before the creation, since afterwards the building would be found either way.
        // NoteBuilding needs the difference between a building that was there and one made here.
        const bool existed = Model.Context.Project && Model.Context.Project->FindItem(ItemCode::Building, NoID, name);
        const bool created = Items().CreateBuilding(Model, name, true);
        NoteBuilding(name, existed);
        return created;
    };
    if (NewBuilding->isChecked())
        return create(NewBuildingName->text());
    if (BuildingFromgbXML->isChecked()) {
        // Stops at the first building that cannot be made; those made before it stay in the
        // project and remain noted.
        for (const gbXMLBuilding &building : Model.Campus.Buildings)
            if (!create(building.GetLabel()))
                return false;
    }
    // With a building of the project chosen there is nothing to create, and the step counts as
    // done.
    return true;
}

// --- rooms

gbXMLSpace *TgbXMLReadForm::SpaceOfRow(int data)
{
    // C++ division truncates toward zero, so -1 gives building 0 and space -1, and the check on s
    // turns it away. The pointer returned leads into the model's own vectors and is valid only
    // while these are not resized.
    const int b = data / gbXMLRowsPerBuilding;
    const int s = data % gbXMLRowsPerBuilding;
    if (b < 0 || b >= Model.Campus.GetBuildingCount())
        return nullptr;
    gbXMLBuilding &building = Model.Campus.Buildings[size_t(b)];
    return s >= 0 && s < building.GetSpaceCount() ? &building.Spaces[size_t(s)] : nullptr;
}

void TgbXMLReadForm::FillRoomRow(QTreeWidgetItem *row, int data)
{
    const gbXMLSpace *space = SpaceOfRow(data);
    if (!space)
        return;
    TListItem item;
    Items().FillListItem(*space, item);
    row->setText(0, item.Caption);
    // The caption takes column 0, so sub-item i goes to column i + 1; sub-items beyond the last
    // column are dropped.
    for (int i = 0; i < item.SubItems.size() && i + 1 < RoomList->columnCount(); ++i)
        row->setText(i + 1, item.SubItems[i]);
}

void TgbXMLReadForm::SetRoomValues(int data, float winter, float summer, bool heated, bool cooled)
{
    // The values go into the model and not into the row; a row number without a space changes
    // nothing.
    if (gbXMLSpace *space = SpaceOfRow(data)) {
        space->WinterTemp = winter;
        space->SummerTemp = summer;
        space->Heated = heated;
        space->Cooled = cooled;
    }
}

void TgbXMLReadForm::RenameRoom(int data, const QString &name)
{
    if (gbXMLSpace *space = SpaceOfRow(data))
        space->RoomName = name;
}

template <class F> void TgbXMLReadForm::ForCheckedSpaces(F f)
{
    // Visits the checked rows in list order and stops as soon as f returns false. Rows whose
    // number leads to no space are passed over, so f can rely on its reference.
    for (int i = 0; i < RoomList->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = RoomList->topLevelItem(i);
        if (row->checkState(0) != Qt::Checked)
            continue;
        const int data = row->data(0, RowDataRole).toInt();
        if (gbXMLSpace *space = SpaceOfRow(data))
            if (!f(*space, data))
                return;
    }
}

// --- page flow

void TgbXMLReadForm::NextClick()
{
    // An open cell edit is ended first; a true answer keeps the user on the page.
    if (EndInPlaceEdit(true))
        return;
    m_discardEdit = false;
    QWidget *page = CurrentPage();
    if (page == GroupingPage) {
        if (!CreateBuildings())
            return;
        const int grouping = GroupingMode();
        const int naming = NamingMode();
        m_filling = true;
        RoomList->setUpdatesEnabled(false);
        RoomList->clear();
        for (int b = 0; b < Model.Campus.GetBuildingCount(); ++b) {
            gbXMLBuilding &building = Model.Campus.Buildings[size_t(b)];
            for (int s = 0; s < building.GetSpaceCount(); ++s) {
                gbXMLSpace &space = building.Spaces[size_t(s)];
                // The space gets its group and name first, then the values of a room already in
                // the project. The row is filled last, so it shows what both calls left in the
                // space.
                Items().SetRoomPlacement(space, grouping, building.GetLabel(), StoreyLabel(building, space, true),
                                         naming);
                Items().ReadExistingRoom(space, Model);
                auto *row = new QTreeWidgetItem(RoomList);
                row->setFlags(row->flags() | Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
                row->setData(0, RowDataRole, b * gbXMLRowsPerBuilding + s);
                FillRoomRow(row, b * gbXMLRowsPerBuilding + s);
                row->setCheckState(0, Qt::Checked);
            }
        }
        RoomList->setUpdatesEnabled(true);
        m_filling = false;
        ShowPage(RoomsPage);
    } else if (page == RoomsPage) {
        if (!CheckRoomNames(true))
            return;
        const qint32 chosen = ChosenBuildingID();
        // Stays true when no row is checked, so an empty selection moves on to the rules page.
        bool created = true;
        // What the rooms are made into, for Vissza to take back.
        const auto listed = [this](qint16 kind) {
            QList<Reference> refs;
            if (Model.Context.Project)
                Model.Context.Project->ListItems(kind, refs);
            return refs;
        };
        // Comparing the listings from before and after tells rooms and groups made here from those
        // already in the project, which going back must not delete.
        const QList<Reference> roomsBefore = listed(ItemCode::Room);
        const QList<Reference> groupsBefore = listed(ItemCode::RoomGroup);
        ForCheckedSpaces([&](gbXMLSpace &space, int data) {
            qint32 id = chosen;
            if (BuildingFromgbXML->isChecked()) {
                // The row number divided by the rows per building gives the space's own building.
                // FindItem also moves the project to the item found, which is why CurrentItemID is
                // its ID; if it is not found, the chosen building stays.
                const gbXMLBuilding &building = Model.Campus.Buildings[size_t(data / gbXMLRowsPerBuilding)];
                if (Model.Context.Project &&
                    Model.Context.Project->FindItem(ItemCode::Building, NoID, building.GetLabel()))
                    id = Model.Context.Project->CurrentItemID();
            }
            created = Items().CreateRoom(Model, space, id, false);
            if (created) {
                NoteRoomBuilding(id);
                NoteImportedRoom(space.GroupPath, space.RoomName);
            }
            return created;
        });
        // Recorded before a failure is looked at, so rooms made ahead of the failing one can still
        // be taken back. Each attempt lists anew, so a second one adds only what is new.
        m_madeRooms += AddedReferences(roomsBefore, listed(ItemCode::Room));
        m_madeRoomGroups += AddedReferences(groupsBefore, listed(ItemCode::RoomGroup));
        if (!created)
            return;
        // Back on the mapping page after Vissza: its rows keep what was
        // assigned and made there.
        if (!m_rulesShown) {
            // The rows are built from the resolved model and the rules read from the mapping file,
            // so both steps come before BuildRuleRows.
            Model.ResolveReferences();
            ReadMappingFile();
            BuildRuleRows();
            BuildStructureTree();
        }
        ShowPage(RulesPage);
    } else if (page == RulesPage) {
        if (StoreRules(true))
            ShowPage(DefaultsPage);
    } else if (page == DefaultsPage) {
        // Taken anew because the rules page can add structures to the library after an earlier
        // list was made.
        m_structures = LibraryPointers(Library);
        // What this pass collects is dropped; CreateItems gathers its own list, and that one is
        // written.
        gbXMLUsedList used;
        Model.AssignMappedStructures(m_structures, Rules, used);
        if (!ReadDefaultsPage())
            return;
        WizardLineLengthGrid grid(LineLengths);
        int r = 0;
        try {
            ForCheckedSpaces([&](gbXMLSpace &space, int) {
                // r counts the rows filled so far and row 0 is left alone: if the first space
                // fills 3 rows, they are 1 to 3, and the next space starts at 4.
                r += Items().FillLineLengthGrid(space, grid, r + 1, Model, m_structures, Rules, used);
                return true;
            });
        } catch (const Exception &) {
            return;
        }
        if (r > 0) {
            ShowPage(LineLengthPage);
            // Rows left over below the filled ones are cut: with 5 filled rows in a grid of 11,
            // the count becomes 6.
            if (r < LineLengths->rowCount() - 1)
                LineLengths->setRowCount(r + 1);
            return;
        }
        // No space needs a line length, so that page is skipped and the import ends here.
        CreateItems();
        FinishWizard();
    } else if (page == LineLengthPage) {
        WizardLineLengthGrid grid(LineLengths);
        gbXMLUsedList used;
        int r = 0;
        try {
            ForCheckedSpaces([&](gbXMLSpace &space, int) {
                // Reads with the same running offset as the filling did. Both passes must visit
                // the same spaces in the same order and count the same rows, or lengths would land
                // on the wrong space.
                r += Items().ReadLineLengthGrid(space, grid, r + 1, Model, m_structures, Rules, used);
                return true;
            });
        } catch (const Exception &) {
            return;
        }
        CreateItems();
        FinishWizard();
    }
}

bool TgbXMLReadForm::LeavePageBackwards(QWidget *from, QWidget *to)
{
    // Undoes what the step forward created, so that going forward again does not meet its own
    // items. Without a project nothing was recorded that could be deleted, and the page may be
    // left.
    TDataModuleForm *project = Model.Context.Project;
    if (!project)
        return true;
    if (from == RoomsPage && to == GroupingPage) {
        for (const QString &name : std::as_const(m_madeBuildings))
            project->DeleteItem(ItemCode::Building, NoID, name);
        m_madeBuildings.clear();
    } else if (from == RulesPage && to == RoomsPage) {
        // Rooms go before the groups, so a group has lost the rooms made here when its own turn
        // comes.
        for (const Reference &room : std::as_const(m_madeRooms))
            project->DeleteItem(ItemCode::Room, room.GroupID, room.Name);
        // The inner groups were made after the outer ones.
        QList<Reference> groups = m_madeRoomGroups;
        // Later items have higher IDs, so descending order deletes from the inside out: an inner
        // group 15 goes before its outer group 12.
        std::sort(groups.begin(), groups.end(), [](const Reference &a, const Reference &b) { return a.ID > b.ID; });
        for (const Reference &group : std::as_const(groups))
            project->DeleteItem(ItemCode::RoomGroup, group.GroupID, group.Name);
        // The lists start empty for the next pass over the rooms page, which notes everything
        // again; old entries would otherwise be deleted a second time.
        m_madeRooms.clear();
        m_madeRoomGroups.clear();
        m_importedRooms.clear();
        m_roomBuildings.clear();
    }
    return true;
}

// The last step, reached from the line length page or straight from the defaults page.
// CreateBoundaries fills the list of used structures, so these are written after all spaces are
// done, and the buildings are recalculated at the end.
void TgbXMLReadForm::CreateItems()
{
    m_structures = LibraryPointers(Library);
    gbXMLUsedList used;
    const StructureDefaults &defaults = WizardStructureDefaults(WizardKind::gbXML);
    // The openings without a structure change the template for the ones
    // after them; that stays inside this import, not in the defaults of the
    // next one.
    Boundary boundaryTemplate = defaults.Template;
    ForCheckedSpaces([&](gbXMLSpace &space, int) {
        Items().CreateBoundaries(space, Model, boundaryTemplate, defaults.RoofAbsorption, defaults.RoofEmission,
                                 m_structures, Rules, used);
        return true;
    });
    WriteUsedStructures(Library, used, Model.Context, WriteServices());
    QStringList written;
    // The entries are positions in Library; one outside its range is left out of the note.
    for (const int index : used)
        if (index >= 0 && size_t(index) < Library.size())
            written << StructureReference(Library[size_t(index)].GetPath(), Library[size_t(index)].GetName());
    NoteWrittenStructures(written);
    RecalculateImportBuildings();
}

QStringList TgbXMLReadForm::RefusedLines() const
{
    return Model.Errors;
}

QString TgbXMLReadForm::RuleKeyOfRow(const QTreeWidgetItem *row) const
{
    // Name and kind together make the key, because one construction can serve several kinds and
    // then has a row for each. The kind is read from the row's data, as column 1 holds only its
    // translated text.
    return gbXMLRuleKey(row->text(0), row->data(0, RowDataRole).toInt());
}

// --- rules

void TgbXMLReadForm::ReadMappingFile()
{
    ReadRulesWithProjectStructures(MappingFileName(), gbXMLMappingFile());
}

void TgbXMLReadForm::WriteMappingFile()
{
    WriteMappingFileReported(MappingFileName(), gbXMLMappingFile());
}

void TgbXMLReadForm::BuildRuleRows()
{
    gbXMLRulesListView->clear();
    ClearUnresolvedRules();
    for (const MappingRuleRow &rule : BuildgbXMLRuleRows(Model, Rules)) {
        // Column 0 is the name, column 1 the kind as text and column 2 the structure assigned.
        // StoreRules reads columns 0 and 2 back, so edits to a rule live only in the row until
        // then.
        auto *row = new QTreeWidgetItem(gbXMLRulesListView, {rule.Caption, gbXMLKindText(rule.Kind)});
        row->setData(0, RowDataRole, rule.Kind);
        row->setText(2, OfferedReference(rule, gbXMLRuleKey(rule.Caption, rule.Kind)));
    }
    FitRuleColumns();
}

bool TgbXMLReadForm::StoreRules(bool check)
{
    MappingRuleRows rows;
    for (int i = 0; i < gbXMLRulesListView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = gbXMLRulesListView->topLevelItem(i);
        MappingRuleRow rule{row->text(0), row->data(0, RowDataRole).toInt(), std::nullopt};
        rule.Reference = StoredReference(row->text(2), gbXMLRuleKey(rule.Caption, rule.Kind));
        rows.push_back(rule);
    }
    // Gives the position of a row that cannot be accepted, or a negative number if there is none.
    const int invalid = StoregbXMLRuleRows(rows, Rules, Library);
    // Written before the check, so the assignments already made are kept in the file even when a
    // row is refused.
    WriteMappingFile();
    if (check && invalid >= 0) {
        RefuseRuleRow(invalid, "IDS_INVALIDGBXMLRULE");
        return false;
    }
    return true;
}

void TgbXMLReadForm::StoreRulesOnCancel()
{
    // Without the check no row is refused and no message is shown, so cancelling keeps the
    // assignments and cannot be held up.
    StoreRules(false);
}

void TgbXMLReadForm::gbXMLRulesListViewChange()
{
    // Cleared first, so that no description stays behind when the selection is gone.
    Memo->clear();
    const QTreeWidgetItem *row = gbXMLRulesListView->currentItem();
    CreatePanelButton->setEnabled(row != nullptr);
    if (!row)
        return;
    Memo->setPlainText(
        gbXMLRuleDescription(Model, row->text(0), row->data(0, RowDataRole).toInt()).join(QLatin1Char('\n')));
}

bool TgbXMLReadForm::gbXMLRulesListViewDragOver(const QTreeWidgetItem *row) const
{
    // Three things are needed: a row under the pointer, a structure being dragged, and a type that
    // the row's kind accepts. Dragging a group therefore finds no target here.
    return row && !DraggedStructureName().isEmpty() && StructureFitsRule(row, DraggedStructureType());
}

bool TgbXMLReadForm::StructureFitsRule(const QTreeWidgetItem *row, int structureType) const
{
    const gbXMLProjectItems *items = CurrentgbXMLProjectItems();
    // Without project items no structure fits any row.
    return items && items->IsPanelTypeAllowedForSurfaceType(row->data(0, RowDataRole).toInt(), structureType);
}

QString TgbXMLReadForm::RuleRowText(const QTreeWidgetItem *row) const
{
    return row->text(0) + QStringLiteral(" (") + row->text(1) + QLatin1Char(')');
}

void TgbXMLReadForm::gbXMLRulesListViewDragDrop(QTreeWidgetItem *row)
{
    // Checked again at the drop, because the pointer can be released over empty space or over a
    // row that does not take the type.
    if (!gbXMLRulesListViewDragOver(row))
        return;
    row->setText(2, StructureReference(CurrentGroupPath, DraggedStructureName()));
}

void TgbXMLReadForm::RulesListPopupMenuPopup()
{
    DeleteRuleAction->setEnabled(gbXMLRulesListView->currentItem() != nullptr);
}

void TgbXMLReadForm::DeleteRuleActionExecute()
{
    // Only the assignment is cleared; the row stays, since the type is still in the file.
    if (QTreeWidgetItem *row = gbXMLRulesListView->currentItem())
        row->setText(2, QString());
}

void TgbXMLReadForm::CreatePanelButtonClick()
{
    QTreeWidgetItem *row = gbXMLRulesListView->currentItem();
    if (!row)
        return;
    const QString caption = row->text(0);
    const int kind = row->data(0, RowDataRole).toInt();
    // The type's name is offered unless the group has a structure of it.
    Panel structure(Model.Context.ProjektOptions);
    structure.SetName(caption);
    bool filled = false;
    // A type is found by the same text that the row shows, its name or, if that is empty, its id:
    // a construction with no name and the id "cons-4" is sought as "cons-4". The kind must match
    // too, and the first hit is taken.
    for (const gbXMLConstruction &c : Model.Constructions)
        if ((c.Name.isEmpty() ? c.id : c.Name) == caption && c.HasKind(kind)) {
            c.FillStructure(kind, structure, Model.Layers, Model.Materials);
            filled = true;
            break;
        }
    // Window types are searched only when no construction matched, so a construction takes
    // precedence over a window type of the same name and kind. If neither matches, the new
    // structure has just its name.
    if (!filled)
        for (const gbXMLWindowType &w : Model.WindowTypes)
            if ((w.Name.isEmpty() ? w.id : w.Name) == caption && w.HasKind(kind)) {
                w.FillStructure(kind, structure, nullptr);
                break;
            }
    // Comes after the filling because the U-value depends on the layers, and before the structure
    // is passed on.
    CalculateU(structure, Model.Context);
    QString name;
    // The name is handed back since it can differ from the caption offered. If no structure was
    // added, the rule keeps what it had.
    if (!AddNewStructure(structure, &name))
        return;
    // The structure made from the type is the type's, unless the editor
    // made it one the type cannot take.
    const int index = FindLibraryStructure(Library, CurrentGroupPath, name);
    if (index >= 0 && StructureFitsRule(row, Library[size_t(index)].Type.GetType()))
        row->setText(2, StructureReference(CurrentGroupPath, name));
    else
        ShowMessageBox(this, SafeFormat(gbXMLWizardText("IDS_GBXMLASSIGNREFUSED"), {name}) + QStringLiteral("\n") +
                                 RuleRowText(row),
                       MB_ICONEXCLAMATION | MB_OK);
}

// --- dragging with the mouse

bool TgbXMLReadForm::eventFilter(QObject *watched, QEvent *event)
{
    QTreeWidget *view = nullptr;
    for (QTreeWidget *v : {PanelsTreeView, PanelsListView, gbXMLRulesListView})
        if (watched == v->viewport())
            view = v;
    // Events of other objects belong to the base class.
    if (!view)
        return TImportWizardForm::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The rules list is only a target for drops, so a press there starts nothing. Leaving the
        // switch passes the event on, so the view still handles the selection.
        if (mouse->button() != Qt::LeftButton || view == gbXMLRulesListView)
            break;
        m_pressAt = mouse->position().toPoint();
        QTreeWidgetItem *item = view->itemAt(m_pressAt);
        if (view == PanelsTreeView)
            PanelsTreeViewMouseDown(item);
        else
            PanelsListViewMouseDown(item);
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!(mouse->buttons() & Qt::LeftButton) || view == gbXMLRulesListView)
            break;
        // A small movement during a click is no drag: with a start distance of 10, a move from
        // (20, 20) to (24, 25) sums to 9 and is ignored.
        if ((mouse->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
            break;
        // The press handlers leave a structure name or a node behind when something draggable was
        // hit; without either there is nothing to drag.
        if (DraggedStructureName().isEmpty() && !m_dragNode)
            break;
        auto *drag = new QDrag(view);
        auto *mime = new QMimeData;
        // The data is empty and only the type is set: the targets learn what is dragged from the
        // form's own state.
        mime->setData(QString::fromLatin1(gbXMLDragMime), QByteArray());
        drag->setMimeData(mime);
        // exec returns only when the drag is over, and the drop is handled while it runs. The
        // dragged state must therefore last until here and is cleared by EndDrag after it.
        drag->exec(Qt::MoveAction);
        EndDrag();
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // One cast serves both events, as QDragEnterEvent derives from QDragMoveEvent.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        QTreeWidgetItem *target = view->itemAt(drag->position().toPoint());
        // The structure list is a source only and refuses every drop; the other two views ask
        // their own check for the item under the pointer.
        const bool ok = view == gbXMLRulesListView ? gbXMLRulesListViewDragOver(target)
                        : view == PanelsTreeView   ? PanelsTreeViewDragOver(target)
                                                   : false;
        AnswerTreeDrag(drag, ok);
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        QTreeWidgetItem *target = view->itemAt(drop->position().toPoint());
        if (view == gbXMLRulesListView)
            gbXMLRulesListViewDragDrop(target);
        else if (view == PanelsTreeView)
            PanelsTreeViewDragDrop(target);
        drop->acceptProposedAction();
        return true;
    }
    default:
        break;
    }
    return TImportWizardForm::eventFilter(watched, event);
}
