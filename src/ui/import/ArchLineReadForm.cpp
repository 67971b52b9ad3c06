// The CAD project import wizard.

#include "ArchLineReadForm.h"

#include "ui_ArchLineReadForm.h"

#include "OrthographColsForm.h"

#include "app/dialogs/ModalRunner.h"
#include "app/dialogs/OverWriteForm.h"
#include "core/Exception.h"
#include "core/ListHeaderFormat.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/SafeFormat.h"
#include "core/ListCollation.h"
#include "widgets/TreeViewHelpers.h"
#include "model/buildings/Building.h"
#include "storage/DataModuleForm.h"
#include "widgets/controls/TreeWidgetView.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTableWidget>

namespace {

// The type alone marks the drag. Its data stay empty, because what is being dragged is kept in the
// form's own fields.
const char *const CADDragMime = "application/x-kalvend-wizard-cad-structure";

QString CADWizardText(const QString &key)
{
    return Languages().TextOrKey(key);
}

} // namespace

TArchLineReadForm::TArchLineReadForm(QWidget *owner, const ProjectContext &context, const QString &databaseFolder)
    : TImportWizardForm(owner, WizardKind::CAD, context), m_ui(std::make_unique<Ui::TArchLineReadForm>()),
      m_databaseFolder(databaseFolder)
{
    // The order counts: setupUi makes the controls, the pointers are copied next, and only then
    // can BindControls and the connections below use them.
    m_ui->setupUi(this);
    LevelGroupOnly = m_ui->LevelGroupOnly;
    FlatGroupOnly = m_ui->FlatGroupOnly;
    LevelAndFlatGroup = m_ui->LevelAndFlatGroup;
    NoLevelAndFlatGroup = m_ui->NoLevelAndFlatGroup;
    FromFunctionAndID = m_ui->FromFunctionAndID;
    FromRoomNumber = m_ui->FromRoomNumber;
    FromID = m_ui->FromID;
    BuildingFromArchLine = m_ui->BuildingFromArchLine;
    EndButton = m_ui->EndButton;
    ARCADRulesListView = m_ui->ARCADRulesListView;
    UndefinedPanels = m_ui->UndefinedPanels;
    AvailablePanels = m_ui->AvailablePanels;
    BindControls();
    // Kept before any source text replaces them. SetSourceTexts puts them back, index for index,
    // for a source that has no texts of its own.
    m_ownTexts[0] = windowTitle();
    m_ownTexts[1] = NewBuildingName->text();
    m_ownTexts[2] = FromFunctionAndID->text();
    m_ownTexts[3] = FromID->text();
    m_ownTexts[4] = BuildingFromArchLine->text();

    // Switching between two radio buttons fires toggled twice, once for the button going off.
    // Reacting only to the one going on rebuilds the tree once per switch.
    for (QRadioButton *choice : {LevelGroupOnly, FlatGroupOnly, LevelAndFlatGroup, NoLevelAndFlatGroup,
                                 FromFunctionAndID, FromRoomNumber, FromID})
        connect(choice, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                GroupingClick();
        });
    for (QRadioButton *choice : {NewBuilding, BuildingFromArchLine, BuildingFromProjekt})
        connect(choice, &QRadioButton::toggled, this, [this] { UpdateBuildingControls(); });
    connect(NewBuildingName, &QLineEdit::textChanged, this, [this] { UpdateBuildingControls(); });
    connect(EndButton, &QPushButton::clicked, this, [this] { Guarded(this, [this] { EndButtonClick(); }); });
    connect(ARCADRulesListView, &QTreeWidget::currentItemChanged, this, [this] { ARCADRulesListViewChange(); });
    UndefinedPanels->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Mouse and drop events of an item view arrive at its viewport, so the filter and the drop
    // flag are set there. eventFilter looks for the same five views; a view added here must be
    // added there too.
    for (QTreeWidget *view : {PanelsTreeView, PanelsListView, ARCADRulesListView, UndefinedPanels, AvailablePanels}) {
        view->viewport()->installEventFilter(this);
        view->viewport()->setAcceptDrops(true);
    }
    UpdateBuildingControls();
}

TArchLineReadForm::~TArchLineReadForm() = default;

QString TArchLineReadForm::MappingFileName() const
{
    return MappingFilePath(m_databaseFolder, ARCADMappingFile());
}

bool TArchLineReadForm::LoadFile(const QString &fileName)
{
    // The file is read by ImportCADProject, which gets the questions and the refresh of the first
    // page as callbacks bound to this form.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor on every way out, an exception included; a cursor left
    // over would keep the whole program showing the wait cursor.
    struct CursorBack {
        ~CursorBack() { QApplication::restoreOverrideCursor(); }
    } cursorBack;
    CADImportServices services;
    services.Context = *m_context;
    services.Owner = this;
    services.AskOverwrite = [this](const QString &path, const QString &name) {
        return AskOverwrite(this, path, name, CADWizardText(QStringLiteral("IDS_OVERWRITEITEM")),
                            OverwriteItemQuestion);
    };
    services.ResetOverwriteAnswers = [] { ResetOverwriteAnswers(); };
    // The source passed in is ignored because InitChoices reads the member Source, the same object
    // that is handed to ImportCADProject below.
    services.InitChoices = [this](TArchLineSource &) { InitChoices(); };
    return ImportCADProject(Source, fileName, services);
}

bool TArchLineReadForm::ReadProjectElements(TExcelApp &app, const QString &fullName, int workbook)
{
    // Set before anything is read, since InitChoices later takes its texts from ImportSource().
    SetImportSource(ImportFromSpreadsheet);
    // One settings object serves both the columns dialog and the reader, so it is held by
    // reference and not copied.
    SpreadsheetRoomListSettings &settings = CurrentSpreadsheetRoomListSettings();
    {
        // The wizard is not on screen yet while it asks for the columns: like
        // the other dialogs, this one then stands over the main window.
        TOrthographColsForm columns(isVisible() ? static_cast<QWidget *>(this) : MainWindowOf(this), settings);
        columns.Init(app, fullName, workbook);
        if (columns.RunPlaced() != QDialog::Accepted)
            return false;
    }
    const ProjectContext &context = *m_context;
    // The callback builds a room with the project's options. It holds the context by reference,
    // which is fine as long as the reader calls it only during this call.
    const bool read = ReadSpreadsheetRoomList(Source, app, fullName, workbook, settings,
                                              [&context] { return TArchLineRoom(context.ProjektOptions); });
    // The rows that were skipped, each with its cell and why, or why the
    // list was refused.
    if (!Source.Problems.isEmpty())
        ShowMessageBox(this, ImportProblemsText(fullName, Source.Problems), MB_ICONEXCLAMATION | MB_OK,
                       CADWizardText(QStringLiteral("IDS_XMLPARSERERROR+9")));
    if (!read)
        return false;
    InitChoices();
    return true;
}

// --- the first page

void TArchLineReadForm::InitChoices()
{
    // Enables only the choices that the loaded data can serve, then brings the tree, the texts and
    // the buttons in line with them.
    m_choices = CollectArchLineChoices(Source);
    LevelGroupOnly->setEnabled(m_choices.LevelGroupOnly);
    FlatGroupOnly->setEnabled(m_choices.FlatGroupOnly);
    LevelAndFlatGroup->setEnabled(m_choices.LevelAndFlatGroup);
    // Level grouping is preferred when it is offered; otherwise the form's present selection
    // stays.
    if (m_choices.LevelGroupOnly)
        LevelGroupOnly->setChecked(true);
    BuildingFromProjekt->setEnabled(BuildingName->count() > 0);
    BuildingFromArchLine->setEnabled(m_choices.BuildingFromArchLine);
    FromFunctionAndID->setEnabled(m_choices.FromFunctionAndID);
    FromRoomNumber->setEnabled(m_choices.FromRoomNumber);
    // Naming falls back from function and ID to room number, and from there to ID, which is never
    // disabled here, so one usable choice is left checked.
    if (!m_choices.FromFunctionAndID)
        (m_choices.FromRoomNumber ? FromRoomNumber : FromID)->setChecked(true);
    // Called directly because the toggles above send no signal when a button was already checked,
    // and the tree would then still show the earlier data.
    BuildRoomTree();
    SetSourceTexts(ImportSource());
    // Settles Next and EndButton for the new name, also when the text stayed the same and sent no
    // signal.
    UpdateBuildingControls();
}

void TArchLineReadForm::BuildRoomTree()
{
    // The naming code is 0 for function and ID, 1 for room number and 2 for ID. The last one also
    // serves when neither of the others is checked.
    const int naming = FromFunctionAndID->isChecked() ? 0 : FromRoomNumber->isChecked() ? 1 : 2;
    const int grouping = LevelGroupOnly->isChecked()      ? GroupByLevel
                         : FlatGroupOnly->isChecked()     ? GroupByFlat
                         : LevelAndFlatGroup->isChecked() ? GroupByLevelAndFlat
                                                          : NoGrouping;
    // Painting is held back while the tree is emptied and refilled, and must be switched on again
    // at the end or the tree stays frozen.
    RoomTree->setUpdatesEnabled(false);
    RoomTree->clear();
    // A std::function, because the lambda has to call itself for the children. A null parent makes
    // a top-level item of RoomTree.
    const std::function<void(QTreeWidgetItem *, const ArchLineTreeNode &)> add = [&](QTreeWidgetItem *parent,
                                                                                      const ArchLineTreeNode &node) {
        auto *item = parent ? new QTreeWidgetItem(parent, {node.Text}) : new QTreeWidgetItem(RoomTree, {node.Text});
        item->setData(0, RowDataRole, node.Data);
        for (const ArchLineTreeNode &child : node.Children)
            add(item, child);
    };
    for (const ArchLineTreeNode &node : BuildArchLineRoomTree(Source, grouping, naming))
        add(nullptr, node);
    RoomTree->expandAll();
    RoomTree->setUpdatesEnabled(true);
}

void TArchLineReadForm::SetSourceTexts(int source)
{
    SetImportSource(source);
    // A source without a prefix gets the form's own captions. For ImportFromARCAD and i = 2 the
    // key is "IDS_ARCADSTATICS+2", which becomes the caption of FromFunctionAndID.
    const char *prefix = source == ImportFromARCAD        ? "IDS_ARCADSTATICS+"
                         : source == ImportFromPelsiro    ? "IDS_PELSIROSTATICS+"
                         : source == ImportFromSpreadsheet ? "IDS_ORTOGRAPHSTATICS+"
                                                           : nullptr;
    QString texts[5];
    for (int i = 0; i < 5; ++i)
        texts[i] = prefix ? CADWizardText(QString::fromLatin1(prefix) + QString::number(i)) : m_ownTexts[i];
    setWindowTitle(texts[0]);
    // The name is cut to 31 characters. A changed text sends textChanged, which runs
    // UpdateBuildingControls.
    NewBuildingName->setText(texts[1].left(31));
    FromFunctionAndID->setText(texts[2]);
    FromID->setText(texts[3]);
    BuildingFromArchLine->setText(texts[4]);
    BuildingFromArchLine->setVisible(source != ImportFromSpreadsheet);
}

void TArchLineReadForm::GroupingClick()
{
    BuildRoomTree();
}

void TArchLineReadForm::UpdateBuildingControls()
{
    NewBuildingName->setEnabled(NewBuilding->isChecked());
    BuildingName->setEnabled(BuildingFromProjekt->isChecked());
    // Only a new building needs a name, and one made of spaces counts as empty. With another
    // choice checked, the name field can't block the buttons.
    const bool enabled = !(NewBuilding->isChecked() && NewBuildingName->text().trimmed().isEmpty());
    Next->setEnabled(enabled);
    EndButton->setEnabled(enabled);
}

bool TArchLineReadForm::CreateBuilding(const QString &name)
{
    // True means that the project has a building of this name afterwards, whether it was found or
    // made here. An existing one is left as it is and is not noted as new.
    TDataModuleForm *project = m_context->Project;
    try {
        // The exceptions thrown here only lead to the common message below, which shows the name
        // and not the exception's text.
        if (!project)
            throw Exception(name);
        if (project->FindItem(ItemCode::Building, NoID, name))
            return true;
        Building building;
        building.SetName(name);
        building.SetNameAndID(name, project->CreateItem(ItemCode::Building, NoID, name));
        // Finding the item again confirms that it was made and makes it the current one before the
        // building is saved.
        if (!project->FindItem(ItemCode::Building, NoID, name) || !building.SaveToDB(*project))
            throw Exception(name);
        NoteBuilding(name, false);
        return true;
    } catch (const Exception &) {
        ShowMessageBox(this, SafeFormat(CADWizardText(QStringLiteral("IDS_BUILDINGCREATIONERROR")), {name}),
                       MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
}

bool TArchLineReadForm::CreateBuildings()
{
    // Makes the one new building, or each building named in the file, or nothing when an existing
    // one of the project is chosen. After a failure halfway, another attempt passes over those
    // already made, since CreateBuilding accepts them.
    if (NewBuilding->isChecked())
        return CreateBuilding(NewBuildingName->text());
    if (BuildingFromArchLine->isChecked())
        for (const QString &name : Source.BuildingNames)
            if (!CreateBuilding(name))
                return false;
    return true;
}

// --- rooms

TArchLineRoom *TArchLineReadForm::RoomOfRow(int data)
{
    // The number stored in a row is an index into Source.Rooms. With 5 rooms, 4 gives the last
    // one, while 5 or -1 gives null, which callers have to test. The pointer holds only as long as
    // the room list isn't resized.
    return data >= 0 && size_t(data) < Source.Rooms.size() ? &Source.Rooms[size_t(data)] : nullptr;
}

void TArchLineReadForm::FillRoomRow(QTreeWidgetItem *row, int data)
{
    const TArchLineRoom *room = RoomOfRow(data);
    if (!room)
        return;
    TListItem item;
    room->FillListItem(item);
    row->setText(0, item.Caption);
    // SubItems[i] goes to column i + 1, since the caption has column 0, and the loop ends with
    // whichever runs out first. With 4 columns and 5 sub-items, only sub-items 0 to 2 are shown.
    for (int i = 0; i < item.SubItems.size() && i + 1 < RoomList->columnCount(); ++i)
        row->setText(i + 1, item.SubItems[i]);
}

void TArchLineReadForm::SetRoomValues(int data, float winter, float summer, bool heated, bool cooled)
{
    // Changes the room in Source and not its row; a number without a room is ignored.
    if (TArchLineRoom *room = RoomOfRow(data)) {
        room->WinterTemperature = winter;
        room->SummerTemperature = summer;
        room->Heated = heated ? 1 : 0;
        room->Climatized = cooled ? 1 : 0;
    }
}

void TArchLineReadForm::RenameRoom(int data, const QString &name)
{
    if (TArchLineRoom *room = RoomOfRow(data))
        room->ItemName = name;
}

template <class F> bool TArchLineReadForm::ForCheckedRooms(F f)
{
    // Runs f on the checked rooms in the order of RoomList and stops with false as soon as f
    // returns false. With nothing checked the result is true. Callers that only collect or count
    // return true from f, so that no room is left out.
    for (int i = 0; i < RoomList->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = RoomList->topLevelItem(i);
        if (row->checkState(0) != Qt::Checked)
            continue;
        const int data = row->data(0, RowDataRole).toInt();
        if (TArchLineRoom *room = RoomOfRow(data))
            if (!f(*room))
                return false;
    }
    return true;
}

// --- page flow

void TArchLineReadForm::NextClick()
{
    // An edit still open in a list is ended first; when EndInPlaceEdit answers true, the step is
    // given up before any page is read.
    if (EndInPlaceEdit(true))
        return;
    m_discardEdit = false;
    NextPage(false);
}

void TArchLineReadForm::EndButtonClick()
{
    if (EndInPlaceEdit(true))
        return;
    m_discardEdit = false;
    // Repeats the Next step until NextPage answers false or leaves the same page showing, which
    // guards against an endless loop. From RoomsPage it may run to the end, or stop at
    // ProblemPage, where the user has to act first.
    for (;;) {
        QWidget *before = CurrentPage();
        if (!NextPage(true) || CurrentPage() == before)
            break;
    }
}

bool TArchLineReadForm::NextPage(bool finishing)
{
    // Does the work of the page shown and then shows the following one: GroupingPage, RoomsPage,
    // then ProblemPage, RulesPage or neither, then DefaultsPage and, if lengths are needed,
    // LineLengthPage. Only EndButtonClick uses the result: true asks for another round, false
    // means that a step was refused, the wizard has finished or the user is needed.
    const ProjectContext &context = *m_context;
    QWidget *page = CurrentPage();
    if (page == GroupingPage) {
        // The buildings come first because RoomsPage looks them up by name; a refusal keeps this
        // page open.
        if (!CreateBuildings())
            return false;
        const int grouping = LevelGroupOnly->isChecked()      ? GroupByLevel
                             : FlatGroupOnly->isChecked()     ? GroupByFlat
                             : LevelAndFlatGroup->isChecked() ? GroupByLevelAndFlat
                                                              : NoGrouping;
        for (TArchLineRoom &room : Source.Rooms) {
            room.SetGroupPath(grouping);
            room.TakeExistingRoomValues(context);
        }
        // The setText and setCheckState calls below make the list emit itemChanged; m_filling is
        // set for just that stretch.
        m_filling = true;
        RoomList->setUpdatesEnabled(false);
        RoomList->clear();
        for (size_t i = 0; i < Source.Rooms.size(); ++i) {
            auto *row = new QTreeWidgetItem(RoomList);
            row->setFlags(row->flags() | Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
            // The room is found by this stored index and not by the row's position, so the link
            // holds even if the rows change their order.
            row->setData(0, RowDataRole, int(i));
            FillRoomRow(row, int(i));
            row->setCheckState(0, Qt::Checked);
        }
        RoomList->setUpdatesEnabled(true);
        m_filling = false;
        ShowPage(RoomsPage);
        return true;
    }
    if (page == RoomsPage) {
        for (const TArchLineRoom &room : Source.Rooms)
            if (!room.CreateGroup(context))
                return false;
        // The names are checked before any room is written, so a refusal here leaves the project's
        // rooms as they were.
        if (!CheckRoomNames(false))
            return false;
        const qint32 chosen = ChosenBuildingID();
        const bool created = ForCheckedRooms([&](TArchLineRoom &room) {
            // Starts with the building chosen on the first page. When the buildings come from the
            // file, the room's own building replaces it if the project has one of that name;
            // otherwise the chosen one stays.
            qint32 id = chosen;
            if (BuildingFromArchLine->isChecked() && context.Project &&
                context.Project->FindItem(ItemCode::Building, NoID, room.BuildingName))
                id = context.Project->CurrentItemID();
            // A replaced room may leave another building, whose sums change too.
            const qint32 before = room.ExistingRoomBuilding(context);
            if (!room.CreateRoomItem(id, context))
                return false;
            // Noted only after the room was written, so a refused room isn't counted as imported.
            NoteRoomBuilding(id);
            NoteImportedRoom(room.GroupPath, room.ItemName);
            NoteRoomBuilding(before);
            return true;
        });
        if (!created)
            return false;
        const int source = ImportSource();
        // The split matches byRules in CreateItems: these two sources have their unresolved
        // boundaries listed, while ARCAD and the spreadsheet have their structures mapped by
        // rules. A new source has to be placed in both.
        if (source == ImportFromArchLine || source == ImportFromPelsiro) {
            std::vector<TListItem> problems;
            ForCheckedRooms([&](TArchLineRoom &room) {
                room.ListBoundaryProblems(problems, Source.StructureNames, Source.Structures, context);
                return true;
            });
            if (!problems.empty()) {
                UndefinedPanels->clear();
                QList<QTreeWidgetItem *> rows;
                for (const TListItem &problem : problems) {
                    // Made without a parent, so that the rows can be sorted first;
                    // addTopLevelItems then hands them over to the tree, which deletes them.
                    auto *row = new QTreeWidgetItem(QStringList{problem.Caption} + problem.SubItems);
                    row->setData(0, RowDataRole, problem.Data);
                    rows << row;
                }
                // A stable sort keeps rows with the same kind and number in the order in which the
                // rooms reported them.
                std::stable_sort(rows.begin(), rows.end(), [this](QTreeWidgetItem *a, QTreeWidgetItem *b) {
                    return UndefinedPanelsCompare(a, b) < 0;
                });
                UndefinedPanels->addTopLevelItems(rows);
                AvailablePanels->clear();
                if (context.Project) {
                    TTreeWidgetView view(AvailablePanels);
                    const int root = context.Project->FillGroupTree(CADWizardText(QStringLiteral("IDS_PRINTCATEGORY+2")),
                                                                    ItemCode::PanelGroup, view, true);
                    context.Project->AddItemsToTree(ItemCode::Panel, view, root);
                }
                AvailablePanels->expandAll();
                ShowPage(ProblemPage);
                // Both buttons stay locked until UndefinedPanelsDragDrop has emptied the list.
                Next->setEnabled(false);
                EndButton->setEnabled(false);
            } else {
                ShowPage(DefaultsPage);
            }
        } else {
            // Comes before the rows are built, because BuildARCADRuleRows takes the stored
            // references from Rules.
            ReadMappingFile();
            ARCADRulesListView->clear();
            ClearUnresolvedRules();
            for (const MappingRuleRow &rule : BuildARCADRuleRows(Source.StructureNames, Rules))
                new QTreeWidgetItem(ARCADRulesListView, {rule.Caption, OfferedReference(rule, rule.Caption)});
            FitRuleColumns();
            BuildStructureTree();
            ShowPage(RulesPage);
        }
        // Next is disabled only when ProblemPage was just filled, so finishing halts there and
        // otherwise runs on through the following page.
        return finishing && Next->isEnabled();
    }
    if (page == ProblemPage) {
        ShowPage(DefaultsPage);
        return finishing;
    }
    if (page == RulesPage) {
        // An invalid rule keeps the page open; the types below are assigned only from rules that
        // passed the check.
        if (!StoreRules(true))
            return false;
        // The surfaces take their kinds from the mapped structures, so that
        // ground-contact ones are asked for their line lengths.
        for (TArchLineRoom &room : Source.Rooms)
            room.AssignTypesByRules(Library, Rules);
        ShowPage(DefaultsPage);
        return finishing;
    }
    if (page == DefaultsPage) {
        if (!ReadDefaultsPage())
            return false;
        WizardLineLengthGrid grid(LineLengths);
        // r counts the grid rows used so far, and data start at row 1. If one room fills 3 rows
        // and the next 2, they take rows 1 to 3 and 4 to 5, and r ends at 5.
        int r = 0;
        ForCheckedRooms([&](TArchLineRoom &room) {
            r += room.FillLineLengthGrid(grid, r + 1);
            return true;
        });
        // No surface needs a length, so the length page is skipped and the import is finished
        // here. The answer is false because no page is left to go on to.
        if (r == 0) {
            CreateItems();
            FinishWizard();
            return false;
        }
        ShowPage(LineLengthPage);
        // Cuts off unused rows at the end: with r = 5, rows 0 to 5 remain, which is a row count of
        // 6.
        if (r < LineLengths->rowCount() - 1)
            LineLengths->setRowCount(r + 1);
        return finishing;
    }
    if (page == LineLengthPage) {
        WizardLineLengthGrid grid(LineLengths);
        int r = 0;
        // Must visit the same rooms in the same order as the loop that filled the grid, and each
        // must count the same rows. A room finds its lengths only by its starting row, so any
        // difference would give it another room's values.
        ForCheckedRooms([&](TArchLineRoom &room) {
            r += room.ReadLineLengthGrid(grid, r + 1);
            return true;
        });
        CreateItems();
        FinishWizard();
        return false;
    }
    return false;
}

void TArchLineReadForm::CreateItems()
{
    // Runs once all answers are in, from DefaultsPage or LineLengthPage, and turns the surfaces of
    // the checked rooms into project data.
    const StructureDefaults &defaults = WizardStructureDefaults(WizardKind::CAD);
    const ProjectContext &context = *m_context;
    const int source = ImportSource();
    const bool byRules = source == ImportFromARCAD || source == ImportFromSpreadsheet;
    ForCheckedRooms([&](TArchLineRoom &room) {
        if (byRules)
            room.CreateBoundariesByRules(Source.Rooms, defaults.Template, defaults.RoofAbsorption,
                                         defaults.RoofEmission, Library, Rules, context);
        else
            room.CreateBoundaries(Source.Rooms, defaults.Template, defaults.RoofAbsorption, defaults.RoofEmission,
                                  Source.StructureNames, Source.Structures, context);
        return true; // a room that fails is reported; the next one follows
    });
    if (byRules) {
        // Works on the whole rule list once the rooms are done, and not once per room, since
        // several rooms can share a structure.
        WriteRuleStructures(Library, Rules, context, WriteServices());
        QStringList written;
        // Only references that are valid in Library are noted as written; empty or broken ones are
        // passed over.
        for (const QString &reference : Rules)
            if (IsValidReference(Library, reference))
                written << reference;
        NoteWrittenStructures(written);
    }
    // Comes last, so that the recalculation sees the boundaries and structures stored above.
    RecalculateImportBuildings();
}

QStringList TArchLineReadForm::RefusedLines() const
{
    return Source.Problems;
}

QString TArchLineReadForm::RuleKeyOfRow(const QTreeWidgetItem *row) const
{
    // The caption in column 0 identifies the rule; StoreRules builds its rows from the same text,
    // so it must not be altered for display.
    return row->text(0);
}

// --- rules

void TArchLineReadForm::ReadMappingFile()
{
    ReadRulesWithProjectStructures(MappingFileName(), ARCADMappingFile());
}

void TArchLineReadForm::WriteMappingFile()
{
    WriteMappingFileReported(MappingFileName(), ARCADMappingFile());
}

bool TArchLineReadForm::StoreRules(bool check)
{
    // Carries the list's rows back into Rules and then writes the mapping file. With check on, an
    // invalid row is pointed out and the file is not written.
    MappingRuleRows rows;
    for (int i = 0; i < ARCADRulesListView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = ARCADRulesListView->topLevelItem(i);
        MappingRuleRow rule{row->text(0), -1, std::nullopt};
        // The counterpart of OfferedReference, which made this column's text when the page was
        // filled; the caption is passed to both.
        rule.Reference = StoredReference(row->text(1), rule.Caption);
        rows.push_back(rule);
    }
    const int invalid = StoreARCADRuleRows(rows, Rules, Library, check);
    // The result is the index of the refused row, so 0 already means a failure and only a negative
    // number means success.
    if (invalid >= 0) {
        RefuseRuleRow(invalid, "IDS_INVALIDARCADRULE");
        return false;
    }
    WriteMappingFile();
    return true;
}

void TArchLineReadForm::StoreRulesOnCancel()
{
    // Runs without the check, because unfinished rules shouldn't hold up a cancel, and drops the
    // result for the same reason.
    StoreRules(false);
}

void TArchLineReadForm::ARCADRulesListViewChange()
{
    // Cleared first, so that no description of an earlier row remains when there is no current
    // one.
    Memo->clear();
    if (const QTreeWidgetItem *row = ARCADRulesListView->currentItem())
        Memo->setPlainText(ARCADRuleDescription(row->text(0), Source.Structures, Source.Rooms).join(QLatin1Char('\n')));
}

bool TArchLineReadForm::ARCADRulesListViewDragOver(const QTreeWidgetItem *row) const
{
    // The row is null over the empty part of the list, where nothing can be dropped.
    return row && !DraggedStructureName().isEmpty();
}

void TArchLineReadForm::ARCADRulesListViewDragDrop(QTreeWidgetItem *row)
{
    // Tested again on the drop, since the target is looked up anew and may be null.
    if (!ARCADRulesListViewDragOver(row))
        return;
    // Changes only the text of the row; Rules takes it over when StoreRules runs.
    row->setText(1, StructureReference(CurrentGroupPath, DraggedStructureName()));
}

// --- the problem page

int TArchLineReadForm::UndefinedPanelsCompare(const QTreeWidgetItem *a, const QTreeWidgetItem *b) const
{
    // Sorts by the kind in column 1 and then by the number in column 0. The numbers are compared
    // as numbers, so 9 comes before 10, which a text comparison would turn round. A text that
    // isn't a number counts as 0.
    const int kinds = CompareListNames(a->text(1), b->text(1));
    if (kinds != 0)
        return kinds;
    const qlonglong x = a->text(0).toLongLong();
    const qlonglong y = b->text(0).toLongLong();
    return x < y ? -1 : x > y ? 1 : 0;
}

void TArchLineReadForm::AvailablePanelsMouseDown(QTreeWidgetItem *node)
{
    // Decides at the press whether the item can be dragged. The old state is cleared first, so
    // each early return below leaves nothing to drag.
    m_problemDrag = nullptr;
    m_problemDragKind.clear();
    m_problemDragName.clear();
    TDataModuleForm *project = m_context->Project;
    // A structure is recognized by -1 in its data and by having a parent; the parent's data hold
    // the number of its group, which the search below needs.
    if (!node || !node->parent() || !project || node->data(0, Qt::UserRole).toInt() != -1)
        return;
    const qint32 group = node->parent()->data(0, Qt::UserRole).toInt();
    if (!project->FindItem(ItemCode::Panel, group, node->text(0)))
        return;
    // The structure is loaded just to learn its type, because a drop is allowed only on a boundary
    // of the same kind.
    Panel structure(m_context->ProjektOptions);
    structure.SetNameAndID(node->text(0), project->CurrentItemID());
    if (!structure.LoadFromRecord(*project) || structure.HasUnsetType())
        return;
    const int kind = BoundaryKindOfPanelType(structure.Type.GetType());
    if (kind == ArchLineOther)
        return;
    // Set only after all tests have passed; a non-null m_problemDrag is what permits the drag in
    // eventFilter and UndefinedPanelsDragOver.
    m_problemDrag = node;
    m_problemDragKind = ArchLineBoundaryKindText(kind);
    m_problemDragName = project->GetGroupPath(ItemCode::PanelGroup, group, QStringLiteral("/"), false) + node->text(0);
}

bool TArchLineReadForm::UndefinedPanelsDragOver(const QTreeWidgetItem *row) const
{
    return m_problemDrag && row && BoundaryKindTextsMatch(row->text(1), m_problemDragKind);
}

void TArchLineReadForm::UndefinedPanelsDragDrop(QTreeWidgetItem *row)
{
    if (!UndefinedPanelsDragOver(row))
        return;
    // A drop on a selected row serves the whole selection, but only its rows of the dragged kind;
    // the others stay in the list. A drop on an unselected row serves that row alone.
    if (row->isSelected()) {
        const QList<QTreeWidgetItem *> selected = UndefinedPanels->selectedItems();
        // Goes from the end, because deleting a row moves up those after it. With 3 rows i is 2, 1
        // and 0, and a deletion never shifts a row still to be visited.
        for (int i = UndefinedPanels->topLevelItemCount(); i-- > 0;) {
            QTreeWidgetItem *candidate = UndefinedPanels->topLevelItem(i);
            if (!selected.contains(candidate) || !BoundaryKindTextsMatch(candidate->text(1), m_problemDragKind))
                continue;
            // The number is read before the row is deleted, since it is stored in the row.
            AssignProblemStructure(candidate->data(0, RowDataRole).toInt(), m_problemDragName);
            delete candidate;
        }
    } else {
        AssignProblemStructure(row->data(0, RowDataRole).toInt(), m_problemDragName);
        delete row;
    }
    const bool empty = UndefinedPanels->topLevelItemCount() == 0;
    Next->setEnabled(empty);
    EndButton->setEnabled(empty);
    // The last problem solved moves the wizard on to DefaultsPage without another click.
    if (empty)
        NextClick();
}

void TArchLineReadForm::AssignProblemStructure(qint32 number, const QString &structureName)
{
    // The number is offered to every room in Source, not just to the checked ones.
    for (TArchLineRoom &room : Source.Rooms)
        room.AssignStructure(number, structureName, Source.StructureNames, Source.Structures, *m_context);
}

// --- dragging with the mouse

bool TArchLineReadForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only events of the five viewports are handled here; those of any other object go straight to
    // the base class.
    QTreeWidget *view = nullptr;
    for (QTreeWidget *v : {PanelsTreeView, PanelsListView, ARCADRulesListView, UndefinedPanels, AvailablePanels})
        if (watched == v->viewport())
            view = v;
    if (!view)
        return TImportWizardForm::eventFilter(watched, event);
    // Drags start from these three views; ARCADRulesListView and UndefinedPanels only receive
    // drops.
    const bool source = view == PanelsTreeView || view == PanelsListView || view == AvailablePanels;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !source)
            break;
        // Remembered so that MouseMove can measure how far the mouse has gone since the press.
        m_pressAt = mouse->position().toPoint();
        QTreeWidgetItem *item = view->itemAt(m_pressAt);
        if (view == PanelsTreeView)
            PanelsTreeViewMouseDown(item);
        else if (view == PanelsListView)
            PanelsListViewMouseDown(item);
        else
            AvailablePanelsMouseDown(item);
        // The press is not swallowed: it goes on to the base class, and the view can still select
        // the item.
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!(mouse->buttons() & Qt::LeftButton) || !source)
            break;
        // A shaky click must not start a drag. If the start distance is 10, a move of 6 across and
        // 5 down adds up to 11 and is enough.
        if ((mouse->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
            break;
        // The problem page keeps its own drag state, while the two structure lists share the base
        // wizard's; PanelsTreeView can also drag a node without a structure name.
        const bool dragging = view == AvailablePanels ? m_problemDrag != nullptr
                                                      : (!DraggedStructureName().isEmpty() || m_dragNode);
        if (!dragging)
            break;
        auto *drag = new QDrag(view);
        auto *mime = new QMimeData;
        mime->setData(QString::fromLatin1(CADDragMime), QByteArray());
        drag->setMimeData(mime);
        // Returns only when the drag is over. The drop handlers run inside this call and need the
        // drag state, so it is cleared afterwards.
        drag->exec(Qt::MoveAction);
        EndDrag();
        m_problemDrag = nullptr;
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        QTreeWidgetItem *target = view->itemAt(drag->position().toPoint());
        // PanelsListView and AvailablePanels accept no drop, although their viewports also receive
        // drag events.
        const bool ok = view == ARCADRulesListView ? ARCADRulesListViewDragOver(target)
                        : view == PanelsTreeView   ? PanelsTreeViewDragOver(target)
                        : view == UndefinedPanels  ? UndefinedPanelsDragOver(target)
                                                   : false;
        AnswerTreeDrag(drag, ok);
        // Returning true keeps the view's own drag handling from overruling the answer just given.
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        QTreeWidgetItem *target = view->itemAt(drop->position().toPoint());
        // The handlers get the row under the mouse, or null over empty space.
        if (view == ARCADRulesListView)
            ARCADRulesListViewDragDrop(target);
        else if (view == PanelsTreeView)
            PanelsTreeViewDragDrop(target);
        else if (view == UndefinedPanels)
            UndefinedPanelsDragDrop(target);
        drop->acceptProposedAction();
        return true;
    }
    default:
        break;
    }
    return TImportWizardForm::eventFilter(watched, event);
}

QString TArchLineReadForm::RuleRowText(const QTreeWidgetItem *row) const
{
    return row->text(0);
}
