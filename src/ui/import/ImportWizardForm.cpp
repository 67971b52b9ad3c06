// The parts the two import wizards share: room list, structure library,
// structure defaults and line lengths.

#include "ImportWizardForm.h"
#include "platform/FileFilter.h"

#include "app/dialogs/ModalRunner.h"
#include "app/dialogs/NewAnsiStringForm.h"
#include "app/dialogs/OverWriteForm.h"
#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/ItemKinds.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/SafeFormat.h"
#include "widgets/ControlHelpers.h"
#include "widgets/ReadControlValue.h"
#include "import/wizard/ImportStructureLibrary.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingsTable.h"
#include "ui/fabric/FabricFormSupport.h"
#include "ui/fabric/GlassTableForm.h"
#include "ui/fabric/KuTableForm.h"
#include "ui/fabric/OthersideTempFrame.h"
#include "widgets/listview/ListHeader.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektOptions.h"
#include "core/ListHeaderFormat.h"
#include "core/ListCollation.h"
#include "ui/structures/boundaries/BoundaryFormSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

// --- the line-length grid

int WizardLineLengthGrid::RowCount() const
{
    return m_table->rowCount();
}

void WizardLineLengthGrid::SetRowCount(int rows)
{
    m_table->setRowCount(rows);
}

QString WizardLineLengthGrid::Cell(int column, int row) const
{
    // Callers name the column first, while the table wants the row first, so the two are swapped
    // here. A cell that was never set has no item, and it reads as empty text.
    const QTableWidgetItem *cell = m_table->item(row, column);
    return cell ? cell->text() : QString();
}

void WizardLineLengthGrid::SetCell(int column, int row, const QString &text)
{
    // The grid grows to hold the row that is written: with five rows, writing row 7 makes it
    // eight. A larger grid is never cut back here; SetRowCount does that.
    if (row >= m_table->rowCount())
        m_table->setRowCount(row + 1);
    auto *cell = new QTableWidgetItem(text);
    // Only the line length is typed in.
    if (column != 4)
        cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
    // The table takes the new item over and deletes the one it replaces, so a pointer to a cell
    // must not be kept across SetCell.
    m_table->setItem(row, column, cell);
}

namespace {

QString WizardNumberText(float value, int digits)
{
    return UserFloatToStrF(double(value), ffGeneral, digits, 0);
}

QString WizardText(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

void WizardWarning(QObject *owner, const QString &text)
{
    ShowMessageBox(owner, text, MB_ICONEXCLAMATION | MB_OK);
}

// The line edit of a list's in-place edit, when one is open.
QWidget *WizardOpenEditor(QTreeWidget *list)
{
    // The open editor of an in-place edit is the widget of its index.
    if (!list || !list->currentIndex().isValid())
        return nullptr;
    return list->indexWidget(list->currentIndex());
}

} // namespace

TImportWizardForm::TImportWizardForm(QWidget *owner, WizardKind kind, const ProjectContext &context)
    : TKVDialog(owner, HelpContext), m_kind(kind), m_contextCopy(std::make_unique<ProjectContext>(context))
{
    // The wizard works on its own copy of the context, so the caller's object need not outlive the
    // call. The objects the context points to, such as the project and its options, are still the
    // shared ones.
    m_context = m_contextCopy.get();
}

// Defaulted here rather than in the class body, because the owning pointers need the complete
// types of ProjectContext and BuildingsTable to delete them.
TImportWizardForm::~TImportWizardForm() = default;

// Runs once the form's controls exist, since it looks them up by object name, connects them and
// fills the first values. The constructor does none of this, so no page method may be called
// before it.
void TImportWizardForm::BindControls()
{
    // The class to look for is taken from the member's own pointer type. A control that is absent
    // or of another class leaves the member null. Some are tested for null below, such as Back,
    // Cancel and PageHeading; Next, RoomList, the library views and the defaults fields are used
    // directly and must be in both forms.
    const auto find = [this](auto *&pointer, const char *name) {
        pointer = findChild<std::remove_reference_t<decltype(*pointer)> *>(QString::fromLatin1(name));
    };
    find(PageControl, "PageControl");
    find(GroupingPage, "GroupingPage");
    find(RoomsPage, "RoomsPage");
    find(RulesPage, "RulesPage");
    find(ProblemPage, "ProblemPage");
    find(DefaultsPage, "DefaultsPage");
    find(LineLengthPage, "LineLengthPage");
    find(SummaryPage, "SummaryPage");
    find(SummaryText, "SummaryText");
    find(Next, "Next");
    find(Cancel, "Cancel");
    find(Back, "Back");
    find(PageHeading, "PageHeading");
    find(RoomTree, "RoomTree");
    find(NewBuilding, "NewBuilding");
    find(BuildingFromProjekt, "BuildingFromProjekt");
    find(NewBuildingName, "NewBuildingName");
    find(BuildingName, "BuildingName");
    find(RoomList, "RoomList");
    find(HeatingTemp, "HeatingTemp");
    find(CoolingTemp, "CoolingTemp");
    find(Heated, "Heated");
    find(Cooled, "Cooled");
    find(MustSave, "MustSave");
    find(ModifyRooms, "ModifyRooms");
    find(SortingType, "SortingType");
    find(Sorting, "Sorting");
    // The two wizards name their rule list differently. From here on the shared code only knows
    // RulesList, which may be null and is tested before use.
    RulesList = findChild<QTreeWidget *>(m_kind == WizardKind::gbXML ? QStringLiteral("gbXMLRulesListView")
                                                                      : QStringLiteral("ARCADRulesListView"));
    Memo = findChild<QPlainTextEdit *>(m_kind == WizardKind::gbXML ? QStringLiteral("gbXMLMemo")
                                                                    : QStringLiteral("ARCADMemo"));
    find(PanelsTreeView, "PanelsTreeView");
    find(PanelsListView, "PanelsListView");
    find(RulesHint, "RulesHint");
    find(AssignPanelButton, "AssignPanelButton");
    // The structure list has no meta-object of its own.
    m_panelsList = dynamic_cast<TListViewWithHeader *>(PanelsListView);
    ListHeader1 = m_panelsList->Header();
    ListHeader1->setObjectName(QStringLiteral("ListHeader1"));
    // Cells carry their colour tags (a U value over its limit in red); the
    // delegate draws them in their colour without the tag.
    PanelsListView->setItemDelegate(new TColoredSubItemDelegate(PanelsListView));
    find(WallAbsorption, "WallAbsorption");
    find(WallEmission, "WallEmission");
    find(RoofAbsorption, "RoofAbsorption");
    find(RoofEmission, "RoofEmission");
    find(k, "k");
    find(GlassRatio, "GlassRatio");
    find(SunFactor, "SunFactor");
    find(NightPlusR, "NightPlusR");
    find(ShadowFactorWinter, "ShadowFactorWinter");
    find(GlassModeNu, "GlassModeNu");
    find(GlassModeg, "GlassModeg");
    find(Nu, "Nu");
    find(g, "g");
    find(ShadowMode, "ShadowMode");
    find(ShadowFactor, "ShadowFactor");
    find(LineLengths, "LineLengths");
    find(CreateGroupAction, "CreateGroupAction");
    find(RenameGroupAction, "RenameGroupAction");
    find(DeleteGroupAction, "DeleteGroupAction");
    find(CreateItemAction, "CreateItemAction");
    find(CopyItemAction, "CopyItemAction");
    find(ModifyItemAction, "ModifyItemAction");
    find(RenameItemAction, "RenameItemAction");
    find(DeleteItemAction, "DeleteItemAction");
    find(ImportFromFileAction, "ImportFromFileAction");
    find(ChangeColumnAction, "ChangeColumnAction");

    // The other-side frame of the structure dialogs.
    if (auto *holder = findChild<QWidget *>(QStringLiteral("OthersideHolder"))) {
        auto *layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        TOthersideTempFrame1 = new TOthersideTempFrame(holder);
        TOthersideTempFrame1->setObjectName(QStringLiteral("TOthersideTempFrame1"));
        layout->addWidget(TOthersideTempFrame1);
    }

    FinishForm();
    if (Cancel) {
        // Push buttons in a QDialog are auto-default, so Enter in a field could press one of them.
        // Switching that off for Cancel and Back keeps Enter from leaving the page or the wizard.
        Cancel->setAutoDefault(false);
        connect(Cancel, &QPushButton::clicked, this, &TImportWizardForm::CancelClick);
    }
    if (Back) {
        Back->setAutoDefault(false);
        // BackClick, NextClick and the library actions run through Guarded, so a new handler that
        // may throw should be connected in the same way.
        connect(Back, &QPushButton::clicked, this, [this] { Guarded(this, [this] { BackClick(); }); });
    }
    ShowPageHeading();
    connect(Next, &QPushButton::clicked, this, [this] {
        // The last page's button closes the wizard that has done its work.
        if (SummaryPage && CurrentPage() == SummaryPage) {
            accept();
            return;
        }
        Guarded(this, [this] { NextClick(); });
    });
    connect(ModifyRooms, &QPushButton::clicked, this, &TImportWizardForm::ModifyRoomsClick);
    connect(Sorting, &QPushButton::clicked, this, &TImportWizardForm::SortingClick);
    connect(RoomList, &QTreeWidget::itemChanged, this, &TImportWizardForm::RoomListEdited);
    // A switch of mode toggles both radio buttons and so calls GlassModeClick twice. That does no
    // harm, as it works out everything from the state of GlassModeNu.
    connect(GlassModeNu, &QRadioButton::toggled, this, [this] { GlassModeClick(); });
    connect(GlassModeg, &QRadioButton::toggled, this, [this] { GlassModeClick(); });
    for (const auto &[name, handler] :
         {std::pair<const char *, void (TImportWizardForm::*)()>{"WallMSZ", &TImportWizardForm::WallMSZClick},
          {"RoofMSZ", &TImportWizardForm::RoofMSZClick},
          {"kuMSZ", &TImportWizardForm::kuMSZClick},
          {"ShadowingMSZ", &TImportWizardForm::ShadowingMSZClick}})
        if (auto *button = findChild<QPushButton *>(QString::fromLatin1(name)))
            connect(button, &QPushButton::clicked, this, handler);

    // The library.
    connect(PanelsTreeView, &QTreeWidget::currentItemChanged, this, [this] { PanelsTreeViewChange(); });
    // Qt sends itemChanged for changes made by code as well as by the user. Whatever fills or
    // corrects the views sets m_filling meanwhile, so that only the user's edits reach the
    // handlers.
    connect(PanelsTreeView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *node) {
        if (!m_filling)
            PanelsTreeViewEdited(node);
    });
    connect(PanelsListView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *row) {
        if (!m_filling)
            PanelsListViewEdited(row);
    });
    connect(PanelsListView, &QTreeWidget::itemDoubleClicked, this, [this] { ModifyItemActionExecute(); });
    PanelsListView->installEventFilter(this);
    PanelsTreeView->setSortingEnabled(true);
    PanelsTreeView->sortByColumn(0, Qt::AscendingOrder);
    // The structure list shows the user's list font and the columns stored
    // for it; a click on its header opens the column settings.
    ApplyListFont({PanelsListView, ListHeader1});
    ListHeader1->OnClick = [this] { Guarded(this, [this] { ChangeColumnActionExecute(); }); };
    SetUpListHeader(ListHeader1, QStringLiteral("PanelItemsTitle"), QStringLiteral("PanelItemsTitle3"));
    // Sorted rows do not stand in the order of Library. A row number is therefore never used as a
    // library index; SelectedStructureIndex looks the structure up by group path and name instead.
    PanelsListView->setSortingEnabled(true);
    PanelsListView->sortByColumn(0, Qt::AscendingOrder);
    PanelsTreeView->setEditTriggers(QAbstractItemView::EditKeyPressed);
    const std::pair<QAction *, void (TImportWizardForm::*)()> actions[] = {
        {CreateGroupAction, &TImportWizardForm::CreateGroupActionExecute},
        {RenameGroupAction, &TImportWizardForm::RenameGroupActionExecute},
        {DeleteGroupAction, &TImportWizardForm::DeleteGroupActionExecute},
        {CreateItemAction, &TImportWizardForm::CreateItemActionExecute},
        {CopyItemAction, &TImportWizardForm::CopyItemActionExecute},
        {ModifyItemAction, &TImportWizardForm::ModifyItemActionExecute},
        {RenameItemAction, &TImportWizardForm::RenameItemActionExecute},
        {DeleteItemAction, &TImportWizardForm::DeleteItemActionExecute},
        {ImportFromFileAction, &TImportWizardForm::ImportFromFileActionExecute},
        {ChangeColumnAction, &TImportWizardForm::ChangeColumnActionExecute},
    };
    // The handler is copied into the lambda as run, since the loop's own binding is gone by the
    // time the action is triggered. Actions that the form lacks are skipped.
    for (const auto &[action, handler] : actions)
        if (action)
            connect(action, &QAction::triggered, this, [this, run = handler] { Guarded(this, [&] { (this->*run)(); }); });
    if (auto *button = findChild<QPushButton *>(QStringLiteral("ImportFromFileButton")))
        connect(button, &QPushButton::clicked, ImportFromFileAction, &QAction::trigger);
    m_treeMenu = new QMenu(this);
    m_treeMenu->addActions({CreateGroupAction, RenameGroupAction, DeleteGroupAction, CreateItemAction,
                            ImportFromFileAction});
    m_listMenu = new QMenu(this);
    m_listMenu->addActions({CreateItemAction, CopyItemAction, ModifyItemAction, RenameItemAction, DeleteItemAction,
                            ChangeColumnAction, ImportFromFileAction});
    for (QTreeWidget *view : {PanelsTreeView, PanelsListView}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        // The node under the pointer becomes current before anything else, because the group
        // actions work on the current node. Then the actions are enabled or disabled for that
        // state, and only then does the menu open.
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &at) {
            if (view == PanelsTreeView)
                if (QTreeWidgetItem *node = PanelsTreeView->itemAt(at))
                    PanelsTreeView->setCurrentItem(node);
            PanelsTreeViewPopupMenuPopup();
            (view == PanelsTreeView ? m_treeMenu : m_listMenu)->popup(view->viewport()->mapToGlobal(at));
        });
    }

    // Assigning by selection, besides drag and drop.
    if (RulesHint)
        RulesHint->setText(WizardText(m_kind == WizardKind::gbXML ? "IDS_GBXMLRULESHINT" : "IDS_CADRULESHINT"));
    if (AssignPanelButton && RulesList) {
        AssignPanelButton->setText(WizardText("IDS_GBXMLASSIGNBUTTON"));
        // The button's state depends on the library row and on the selected rules. Both changes
        // therefore call UpdateAssignButton, and one direct call sets the state before the user
        // has touched either.
        connect(AssignPanelButton, &QPushButton::clicked, this,
                [this] { Guarded(this, [this] { AssignPanelButtonClick(); }); });
        connect(RulesList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateAssignButton(); });
        connect(PanelsListView, &QTreeWidget::currentItemChanged, this, [this] { UpdateAssignButton(); });
        UpdateAssignButton();
    }

    // The project's buildings and the room defaults of the project.
    m_buildings = std::make_unique<BuildingsTable>(*m_context);
    // The names are added in the order of m_buildings->items, and ChosenBuildingID uses the combo
    // box index as an index into that list. Sorting the box or adding an entry in front would pick
    // the wrong building.
    for (const BuildingsTableItem &row : m_buildings->items)
        BuildingName->addItem(row.name);
    if (BuildingName->count() > 0)
        BuildingName->setCurrentIndex(0);
    // When the stack already shows this page, nothing enters the history and Back starts out
    // disabled.
    ShowPage(GroupingPage);
    const TProjektOptions *options = m_context->ProjektOptions;
    const TProjektOptions defaults;
    // Without project options the fields show the values of a default-made TProjektOptions. The
    // reference is bound to one of two existing objects, so the options are not copied.
    const TProjektOptions &o = options ? *options : defaults;
    HeatingTemp->setText(WizardNumberText(o.Heating.InSideTemp, 4));
    CoolingTemp->setText(WizardNumberText(o.Cooling.InSideTemp, 4));
    Heated->setChecked(o.Heating.Calculate != 0);
    Cooled->setChecked(o.Cooling.Calculate != 0);
    SortingType->setCurrentIndex(0);
    FillDefaultsPage();
}

// --- pages

void TImportWizardForm::ShowPage(QWidget *page)
{
    if (!page)
        return;
    // The page being left goes onto the history, and showing the same page again adds nothing.
    // Going from GroupingPage over RoomsPage to RulesPage leaves the history as GroupingPage,
    // RoomsPage, and Back then takes RoomsPage.
    if (QWidget *from = CurrentPage(); from && from != page)
        m_pageHistory.append(from);
    PageControl->setCurrentWidget(page);
    ShowPageHeading();
}

void TImportWizardForm::ShowPageHeading()
{
    QWidget *page = CurrentPage();
    // Back depends on the history, so this has to run after each change of it, as ShowPage and
    // BackClick do.
    if (Back)
        Back->setEnabled(!m_pageHistory.isEmpty() && page != SummaryPage);
    if (!PageHeading)
        return;
    // The headings by the pages' order in the flows of both wizards.
    const QWidget *pages[] = {GroupingPage, RoomsPage, RulesPage, ProblemPage, DefaultsPage, LineLengthPage, SummaryPage};
    // The position in the array is the number of the heading text: RulesPage takes entry 2. A page
    // the form lacks is null but still keeps its place, so the array's order must stay in step
    // with the text list.
    for (int i = 0; i < int(std::size(pages)); ++i)
        if (pages[i] && pages[i] == page)
            PageHeading->setText(Languages().TextOrKey(ListEntryKey(QStringLiteral("IDS_IMPORTPAGEHEADINGS+"), i)));
}

void TImportWizardForm::BackClick()
{
    // An edit in place ends with what was typed, as Next ends it.
    if (EndInPlaceEdit(true))
        return;
    QWidget *page = CurrentPage();
    if (m_pageHistory.isEmpty() || page == SummaryPage)
        return;
    QWidget *to = m_pageHistory.last();
    // The wizard may refuse to leave the page. This is asked before the history is shortened, so a
    // refusal leaves both the page and the way back unchanged.
    if (!LeavePageBackwards(page, to))
        return;
    m_pageHistory.removeLast();
    // The page is set directly and not through ShowPage, which would put the page just left onto
    // the history and make Back swing between two pages.
    PageControl->setCurrentWidget(to);
    ShowPageHeading();
}

QWidget *TImportWizardForm::CurrentPage() const
{
    return PageControl->currentWidget();
}

// Closes the first open in-place editor among the three lists and returns true if there was one.
// With keep the typed text is committed, otherwise it is dropped. Callers stop on true, so that
// press of the button only ends the edit.
bool TImportWizardForm::EndInPlaceEdit(bool keep)
{
    for (QTreeWidget *list : {RoomList, PanelsListView, PanelsTreeView}) {
        QWidget *editor = WizardOpenEditor(list);
        if (!editor)
            continue;
        // While the editor closes, this flag tells RoomListEdited and PanelsListViewEdited to put
        // the old name back should a change still be signalled. It is cleared below in case
        // neither of them used it up.
        m_discardEdit = !keep;
        if (keep)
            QMetaObject::invokeMethod(list, "commitData", Q_ARG(QWidget *, editor));
        // commitData and closeEditor are protected slots of the item view, so they are called by
        // name. The commit has to come first, as it needs the editor that this call takes away.
        // NoHint keeps the view from opening the next item.
        QMetaObject::invokeMethod(list, "closeEditor", Q_ARG(QWidget *, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
        m_discardEdit = false;
        list->setFocus();
        return true;
    }
    return false;
}

void TImportWizardForm::CancelClick()
{
    // The first press on Cancel or Escape only gives up an open edit; the wizard closes on the
    // next one.
    if (EndInPlaceEdit(false))
        return;
    CloseCancelled();
}

void TImportWizardForm::reject()
{
    // Once the import is done, closing keeps it.
    if (SummaryPage && CurrentPage() == SummaryPage) {
        accept();
        return;
    }
    // Escape and the close box act as the Cancel button.
    CancelClick();
}

void TImportWizardForm::CloseCancelled()
{
    // The close question of the program's options may keep the wizard open.
    if (TProgramOptions *options = const_cast<TProgramOptions *>(m_context->ProgramOptions)) {
        // The action starts as caFree, meaning the form may close. Only a change to caNone by
        // ConfirmFormClose keeps the wizard open, and that is tested before anything is discarded.
        TCloseAction action = caFree;
        options->ConfirmFormClose(mrCancel, action);
        if (action == caNone)
            return;
    }
    // The caller takes back what the pages wrote into the project; the
    // mapping file keeps the rules but nothing this import made.
    if (m_rulesShown)
        Guarded(this, [this] {
            // The order matters: the library, the rules and the rule rows are first set back to
            // what the project has, and the mapping file is stored from that state. m_rulesShown
            // guards both steps, as before the rules are read there is nothing to set back.
            DiscardMadeStructures();
            StoreRulesOnCancel();
        });
    // The base class is called on purpose. This class's own reject leads to CancelClick and back
    // into this method, so calling it here would never end.
    QDialog::reject();
}

void TImportWizardForm::FinishWizard()
{
    // A form without the summary controls closes as accepted straight away. Otherwise the dialog
    // stays open on its last page, and Next, Escape and the close box all end in accept.
    if (!SummaryPage || !SummaryText) {
        accept();
        return;
    }
    SummaryText->setPlainText(SummaryPageText());
    // ShowPage adds the previous page to the history, but there is no way back from here:
    // ShowPageHeading and BackClick both make an exception for the summary page, and the button is
    // hidden below.
    ShowPage(SummaryPage);
    Next->setText(WizardText("IDS_IMPORTSUMMARYCLOSE"));
    Next->setEnabled(true);
    Next->setDefault(true);
    if (Cancel)
        Cancel->hide();
    if (Back)
        Back->hide();
    for (QPushButton *other : findChildren<QPushButton *>(QStringLiteral("EndButton")))
        other->hide();
    // The import is done at this point although the dialog is still open, so its result already
    // says accepted.
    setResult(QDialog::Accepted);
}

namespace {

// One part of the last page: its heading with the count, then one line
// each, or a line that says there is none.
void AddSummaryPart(QStringList &lines, const char *key, const QStringList &items)
{
    // An empty line separates the parts, so none stands before the first. A part with two rooms
    // gives its heading with the number 2 and two lines indented by four blanks; a part with no
    // items gives the number 0 and the single line for none.
    if (!lines.isEmpty())
        lines << QString();
    lines << SafeFormat(WizardText(key), {FormatArg(int(items.size()))});
    if (items.isEmpty())
        lines << QStringLiteral("    ") + WizardText("IDS_IMPORTSUMMARYNONE");
    for (const QString &item : items)
        lines << QStringLiteral("    ") + item;
}

} // namespace

QString TImportWizardForm::SummaryPageText() const
{
    QStringList lines;
    // The room, building and structure lists are gathered by the Note methods while the import
    // runs. The summary is therefore complete only when it is built after the import, as
    // FinishWizard does.
    AddSummaryPart(lines, "IDS_IMPORTSUMMARYROOMS", m_importedRooms);
    AddSummaryPart(lines, "IDS_IMPORTSUMMARYBUILDINGS", m_madeBuildings);
    AddSummaryPart(lines, "IDS_IMPORTSUMMARYSTRUCTURES", m_madeStructures);
    AddSummaryPart(lines, "IDS_IMPORTSUMMARYREFUSED", RefusedLines());
    return lines.join(QLatin1Char('\n'));
}

void TImportWizardForm::NoteBuilding(const QString &name, bool existedBefore)
{
    // The caller has to find out whether the building existed before the import makes it, and call
    // this afterwards. The search in the project makes sure that only a building really there is
    // listed, and the contains test lists it once.
    if (!existedBefore && !m_madeBuildings.contains(name) && m_context->Project &&
        m_context->Project->FindItem(ItemCode::Building, NoID, name))
        m_madeBuildings << name;
}

void TImportWizardForm::NoteImportedRoom(const QString &groupPath, const QString &name)
{
    // Room Bath in group House\Ground is listed as House\Ground\Bath, and a room without a group
    // by its name alone.
    m_importedRooms << (groupPath.isEmpty() ? name : groupPath + QLatin1Char('\\') + name);
}

void TImportWizardForm::NoteWrittenStructures(const QStringList &references)
{
    for (const QString &reference : references)
        if (!m_projectStructures.contains(reference) && !m_madeStructures.contains(reference))
            m_madeStructures << reference;
}

void TImportWizardForm::DiscardMadeStructures()
{
    // Running from the end means an erase moves only elements already looked at. With three
    // structures the indices are 2, 1, 0; with an empty library the loop ends at once.
    for (size_t i = Library.size(); i-- > 0;)
        if (!m_projectStructures.contains(StructureReference(Library[i].GetPath(), Library[i].GetName())))
            Library.erase(Library.begin() + qsizetype(i));
    // A rule row that names a structure no longer there names what its rule
    // named before, when the project has that.
    Rules = m_rulesAtStart;
    if (RulesList)
        for (int i = 0; i < RulesList->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = RulesList->topLevelItem(i);
            // An empty row, or one whose structure is still in the library, stays as it is. An
            // assignment to a structure the project already had thus survives the discarding.
            const QString shown = row->text(RuleReferenceColumn());
            if (shown.isEmpty() || IsValidReference(Library, shown))
                continue;
            const QString before = m_rulesAtStart.value(RuleKeyOfRow(row));
            row->setText(RuleReferenceColumn(), IsValidReference(Library, before) ? before : QString());
        }
}

// --- rooms

qint32 TImportWizardForm::ChosenBuildingID() const
{
    // NoID is the answer when no building fits: the new name is not in the project yet, neither
    // button is checked, or the combo box is empty and its index is -1.
    qint32 id = NoID;
    if (NewBuilding->isChecked()) {
        // The search leaves the project standing on the building it found, and CurrentItemID reads
        // that position. No other project access may come between the two calls.
        if (m_context->Project && m_context->Project->FindItem(ItemCode::Building, NoID, NewBuildingName->text()))
            id = m_context->Project->CurrentItemID();
    } else if (BuildingFromProjekt->isChecked()) {
        const int index = BuildingName->currentIndex();
        if (index >= 0 && size_t(index) < m_buildings->items.size())
            id = m_buildings->items[size_t(index)].id;
    }
    return id;
}

bool TImportWizardForm::CheckRoomNames(bool checkedOnly) const
{
    // A name must have 1 to 32 characters, otherwise the user is warned. Names must also be unique
    // within their group: EG\Bath twice gives false, while EG\Bath and OG\Bath are accepted. For a
    // duplicate no message is shown from here.
    QStringList names;
    for (int i = 0; i < RoomList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = RoomList->topLevelItem(i);
        if (checkedOnly && row->checkState(0) != Qt::Checked)
            continue;
        const QString name = row->text(0);
        if (name.isEmpty() || name.size() > 32) {
            WizardWarning(const_cast<TImportWizardForm *>(this),
                          SafeFormat(WizardText("IDS_TOOLONGITEMNAME"), {name}));
            return false;
        }
        names << row->text(1) + QLatin1Char('\\') + name;
    }
    // After sorting, equal entries are neighbours, so one pass comparing each name with the one
    // before it finds every duplicate.
    names.sort();
    for (qsizetype i = 1; i < names.size(); ++i)
        if (names[i] == names[i - 1])
            return false;
    return true;
}

void TImportWizardForm::ModifyRoomsClick()
{
    const QList<QTreeWidgetItem *> selected = RoomList->selectedItems();
    if (selected.isEmpty())
        return;
    float winter = 0, summer = 0;
    // Both temperatures are read before the first row is touched. A wrong entry in the second
    // field therefore leaves all rooms as they were, not just some of them.
    try {
        winter = ReadEditValue(HeatingTemp, PV_ANY);
        summer = ReadEditValue(CoolingTemp, PV_ANY);
    } catch (const Exception &) {
        return; // the field has the focus; nothing changes
    }
    m_filling = true;
    for (QTreeWidgetItem *row : selected) {
        // The row carries the number of its room in RowDataRole. Rows change places when the list
        // is sorted, so the row's position must not be used to find the room.
        const int data = row->data(0, RowDataRole).toInt();
        SetRoomValues(data, winter, summer, Heated->isChecked(), Cooled->isChecked());
        row->setCheckState(0, MustSave->isChecked() ? Qt::Checked : Qt::Unchecked);
        FillRoomRow(row, data);
    }
    m_filling = false;
}

void TImportWizardForm::SortingClick()
{
    m_sortKey = SortingType->currentIndex();
    QList<QTreeWidgetItem *> rows;
    // Taking a row out of the list passes it to the caller, so every row has to go back in below.
    // Taking always the first keeps the present order, which the stable sort needs.
    while (RoomList->topLevelItemCount() > 0)
        rows << RoomList->takeTopLevelItem(0);
    // Rows that compare equal keep their order, so sorting by one key and then by another leaves
    // the first order inside groups of equal second keys.
    std::stable_sort(rows.begin(), rows.end(),
                     [this](QTreeWidgetItem *a, QTreeWidgetItem *b) { return RoomListCompare(a, b) < 0; });
    RoomList->addTopLevelItems(rows);
}

int TImportWizardForm::RoomListCompare(QTreeWidgetItem *a, QTreeWidgetItem *b) const
{
    // With numeric sorting 9 comes before 10, and an ID such as 10a comes after both. Placing all
    // numbers before all texts gives one consistent order for mixed lists, which the sort
    // requires.
    if (m_sortKey == 3 && SortIDsAsNumbers()) {
        // IDs that are not whole numbers come after the numbers, by text.
        bool okA = false, okB = false;
        const qlonglong x = a->text(3).trimmed().toLongLong(&okA);
        const qlonglong y = b->text(3).trimmed().toLongLong(&okB);
        if (okA && okB)
            return x < y ? -1 : x > y ? 1 : 0;
        if (okA != okB)
            return okA ? -1 : 1;
        return CompareListNames(a->text(3), b->text(3));
    }
    // Keys 1 to 3 are column numbers and anything else falls back to column 0. Key 3 gets here
    // when IDs are not sorted as numbers, and is then compared as text.
    const int column = m_sortKey <= 0 || m_sortKey > 3 ? 0 : m_sortKey;
    return CompareListNames(a->text(column), b->text(column));
}

void TImportWizardForm::RoomListEdited(QTreeWidgetItem *item, int column)
{
    if (m_filling || column != 0 || !item)
        return;
    // The check box sits in the same column as the name, so ticking a room also comes through here
    // and calls RenameRoom with the name unchanged.
    const int data = item->data(0, RowDataRole).toInt();
    if (m_discardEdit) {
        m_discardEdit = false;
        m_filling = true;
        // The row is written again from the stored room, which drops the typed text. m_filling
        // keeps this from coming back here as another edit.
        FillRoomRow(item, data);
        m_filling = false;
        return;
    }
    RenameRoom(data, item->text(0));
}

// --- structure defaults

void TImportWizardForm::FillDefaultsPage()
{
    // This is the same object that ReadDefaultsPage writes to, one for each kind of wizard, so the
    // page shows what was last stored for this kind.
    const StructureDefaults &d = WizardStructureDefaults(m_kind);
    const Boundary &b = d.Template;
    WallAbsorption->setText(WizardNumberText(b.Absorption, 3));
    WallEmission->setText(WizardNumberText(b.Emission, 3));
    RoofAbsorption->setText(WizardNumberText(d.RoofAbsorption, 3));
    RoofEmission->setText(WizardNumberText(d.RoofEmission, 3));
    // The frame is given the address of the stored temperatures, and its StoreTo in
    // ReadDefaultsPage takes no target. The pointer must therefore stay valid while the page is in
    // use. It is fetched anew because the reference above is const.
    TOthersideTempFrame1->LoadFrom(&WizardStructureDefaults(m_kind).Template.OverSideTemp);
    if (k)
        k->setText(WizardNumberText(b.U, 4));
    if (GlassRatio)
        GlassRatio->setText(WizardNumberText(b.GlassRatio, 4));
    SunFactor->clear();
    for (int i = 0; i < 3; ++i)
        SunFactor->addItem(Languages().TextOrKey(QStringLiteral("IDS_SUNFACTOR+") + QString::number(i)));
    SunFactor->setCurrentIndex(0);
    NightPlusR->setText(WizardNumberText(b.FNightPlusR, 4));
    ShadowFactorWinter->setText(WizardNumberText(b.FShadowFactorWinter, 4));
    Nu->setText(WizardNumberText(b.GetGlassFactor(), 4));
    g->setText(WizardNumberText(b.GetGlassgValue(), 4));
    ShadowMode->clear();
    for (int i = 0; i < 3; ++i)
        ShadowMode->addItem(Languages().TextOrKey(QStringLiteral("IDS_SHADOWMODES+") + QString::number(i)));
    // The box has three entries, so a stored mode outside 0 to 2 is brought to the nearest one
    // instead of leaving the box without a choice.
    ShadowMode->setCurrentIndex(std::clamp(b.ShadowMode, 0, 2));
    ShadowFactor->setText(WizardNumberText(b.ShadowFactor, 4));
    (b.GlassMode == 0 ? GlassModeNu : GlassModeg)->setChecked(true);
    GlassModeClick();

    LineLengths->setColumnCount(5);
    LineLengths->setRowCount(5);
    // The table's own headers are hidden and row 0 carries the column titles as cells that cannot
    // be edited. Data therefore starts at row 1.
    LineLengths->horizontalHeader()->setVisible(false);
    LineLengths->verticalHeader()->setVisible(false);
    for (int c = 0; c < 5; ++c) {
        auto *cell = new QTableWidgetItem(Languages().TextOrKey(QStringLiteral("IDS_LINELENGTHCOLUMNS+") + QString::number(c)));
        cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
        LineLengths->setItem(0, c, cell);
    }
}

bool TImportWizardForm::ReadDefaultsPage()
{
    StructureDefaults &d = WizardStructureDefaults(m_kind);
    Boundary &b = d.Template;
    // Each value goes straight into the stored defaults as it is read, and the first one refused
    // ends the reading. On false the caller has to stay on the page, as the fields after that one
    // have not been read.
    try {
        b.Absorption = ReadEditValue(WallAbsorption, PV_POSITIVE);
        b.Emission = ReadEditValue(WallEmission, PV_POSITIVE);
        d.RoofAbsorption = ReadEditValue(RoofAbsorption, PV_POSITIVE);
        d.RoofEmission = ReadEditValue(RoofEmission, PV_POSITIVE);
        TOthersideTempFrame1->StoreTo();
        if (k)
            b.U = ReadEditValue(k, PV_NONNEGATIVE);
        if (GlassRatio)
            b.GlassRatio = ReadEditValue(GlassRatio, PV_POSITIVE);
        b.SunFactor = SunFactor->currentIndex();
        b.FNightPlusR = ReadEditValue(NightPlusR, PV_NONNEGATIVE);
        b.FShadowFactorWinter = ReadEditValue(ShadowFactorWinter, PV_NONNEGATIVE);
        // Only the field of the chosen mode is read. The other one is read-only, and its stored
        // value stays as it was, so its text cannot stop the user.
        if (GlassModeNu->isChecked()) {
            b.GlassMode = 0;
            b.GlassFactor = ReadEditValue(Nu, PV_NONNEGATIVE);
        } else {
            b.GlassMode = 1;
            b.GlassgValue = ReadEditValue(g, PV_NONNEGATIVE);
        }
        b.ShadowMode = ShadowMode->currentIndex();
        b.ShadowFactor = ReadEditValue(ShadowFactor, PV_NONNEGATIVE);
    } catch (const Exception &) {
        return false; // the field has the focus; what was read stays stored
    }
    return true;
}

void TImportWizardForm::GlassModeClick()
{
    // Exactly one of the two fields can be typed in, matching the one that ReadDefaultsPage will
    // read.
    const bool sunFactorMode = GlassModeNu->isChecked();
    SetEditReadOnlyLook(Nu, !sunFactorMode);
    SetEditReadOnlyLook(g, sunFactorMode);
}

void TImportWizardForm::WallMSZClick()
{
    float absorption = 0, emission = 0;
    // The table dialog is a service that may not have been set up, in which case the user gets a
    // message instead. The fields change only when the dialog reports a choice; closing it without
    // one leaves them alone.
    const auto &table = BoundaryServices().AbsorptionTable;
    if (!table) {
        WizardWarning(this, BoundaryNotAvailableText());
        return;
    }
    if (table(this, absorption, emission)) {
        WallAbsorption->setText(WizardNumberText(absorption, 3));
        WallEmission->setText(WizardNumberText(emission, 3));
    }
}

void TImportWizardForm::RoofMSZClick()
{
    float absorption = 0, emission = 0;
    const auto &table = BoundaryServices().AbsorptionTable;
    if (!table) {
        WizardWarning(this, BoundaryNotAvailableText());
        return;
    }
    if (table(this, absorption, emission)) {
        RoofAbsorption->setText(WizardNumberText(absorption, 3));
        RoofEmission->setText(WizardNumberText(emission, 3));
    }
}

void TImportWizardForm::kuMSZClick()
{
    TkuTableForm table(this);
    if (RunModalPlaced(table) == IDOK)
        NightPlusR->setText(table.Result);
}

void TImportWizardForm::ShadowingMSZClick()
{
    TGlassTableForm table(this);
    if (RunModalPlaced(table) != IDOK)
        return;
    const int mode = table.GetShadowMode();
    Nu->setText(WizardNumberText(table.GlassFactor, 3));
    // The second field is worked out from the chosen glass factor, so both fields describe the
    // same glass and the choice holds in either mode.
    g->setText(WizardNumberText(table.GlassFactor * Boundary::GlassFactorToG, 3));
    ShadowMode->setCurrentIndex(std::clamp(mode, 0, 2));
    // Mode 0 means no shading and gives the factor 1 whatever the table holds. With a table factor
    // of 0.3, mode 0 shows 1 and mode 1 shows 0.3.
    ShadowFactor->setText(WizardNumberText(mode != 0 ? table.ShadowFactor : 1.0f, 3));
}

// --- the structure library

QString TImportWizardForm::GetNodePath(const QTreeWidgetItem *node) const
{
    QStringList parts;
    // The walk stops at the node without a parent, so the root's title is never part of a path and
    // the root itself gives an empty one. For B inside A under the root, B is put in first and A
    // before it.
    for (const QTreeWidgetItem *n = node; n && n->parent(); n = n->parent())
        parts.prepend(n->text(0));
    return JoinGroupPath(parts);
}

void TImportWizardForm::BuildStructureTree()
{
    m_filling = true;
    PanelsTreeView->clear();
    auto *root = new QTreeWidgetItem(PanelsTreeView, {WizardText("IDS_PRINTCATEGORY+2")});
    // NameRole keeps the name the item has in the library. An edit in place changes only the text,
    // so this is how the edit handlers still know the old name.
    root->setData(0, NameRole, root->text(0));
    root->setFlags(root->flags() | Qt::ItemIsEditable);
    const LibraryGroupNode tree = BuildLibraryGroupTree(Library);
    const std::function<void(QTreeWidgetItem *, const LibraryGroupNode &)> add = [&](QTreeWidgetItem *parent,
                                                                                      const LibraryGroupNode &node) {
        for (const LibraryGroupNode &child : node.Children) {
            auto *item = new QTreeWidgetItem(parent, {child.Text});
            item->setData(0, NameRole, child.Text);
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            add(item, child);
        }
    };
    add(root, tree);
    PanelsTreeView->expandAll();
    m_filling = false;
    PanelsTreeView->setCurrentItem(root);
    // The list is filled directly as well, so it shows the root's structures even if setting the
    // current node gave no change signal. Any group that was open before is left.
    ShowGroupStructures(QString());
}

void TImportWizardForm::AddLibraryRow(const Panel &structure)
{
    auto *row = new QTreeWidgetItem(PanelsListView);
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    TListItem cells;
    Panel shown(structure);
    shown.FillListItem(cells, &ListHeader1->Format);
    // The caption is replaced by the bare name, because SelectedStructureIndex and the drag code
    // read column 0 and search the library for exactly that text.
    cells.Caption = structure.GetName();
    m_panelsList->SetRowTexts(row, ListItemTexts(cells));
    row->setData(0, NameRole, structure.GetName());
}

void TImportWizardForm::ShowGroupStructures(const QString &groupPath)
{
    m_filling = true;
    PanelsListView->clear();
    // The path is kept with the rows because a row knows only its name; the two together identify
    // a structure. Changing one without the other would make renaming, moving and deleting look in
    // the wrong group.
    CurrentGroupPath = groupPath;
    for (const int index : GroupStructures(Library, groupPath))
        AddLibraryRow(Library[size_t(index)]);
    m_filling = false;
}

void TImportWizardForm::PanelsTreeViewChange()
{
    if (m_filling)
        return;
    if (QTreeWidgetItem *node = PanelsTreeView->currentItem())
        ShowGroupStructures(GetNodePath(node));
    else {
        PanelsListView->clear();
    }
}

int TImportWizardForm::SelectedStructureIndex() const
{
    const QTreeWidgetItem *row = PanelsListView->currentItem();
    if (!row)
        return -1;
    // The index holds only until the library next changes, so callers use it at once and look it
    // up again after adding or deleting. Without a current row the result is -1.
    return FindLibraryStructure(Library, CurrentGroupPath, row->text(0));
}

void TImportWizardForm::PanelsTreeViewPopupMenuPopup()
{
    const bool node = PanelsTreeView->currentItem() != nullptr;
    for (QAction *a : {CreateGroupAction, RenameGroupAction, DeleteGroupAction, CreateItemAction})
        a->setEnabled(node);
    const bool row = PanelsListView->currentItem() != nullptr;
    for (QAction *a : {ModifyItemAction, DeleteItemAction, RenameItemAction, CopyItemAction})
        a->setEnabled(row);
}

bool TImportWizardForm::AskName(QString &name, const QString &captionKey, int maxLength)
{
    // The name goes in as the proposed text and comes back as the user's entry. A maxLength of 0
    // leaves the length unlimited, as group names use it.
    TNewAnsiStringForm prompt(this, name, Languages().TextOrKey(captionKey));
    if (maxLength > 0)
        prompt.Name->setMaxLength(maxLength);
    return RunModal(prompt) == IDOK;
}

void TImportWizardForm::CreateGroupActionExecute()
{
    QTreeWidgetItem *node = PanelsTreeView->currentItem();
    if (!node)
        return;
    QString name;
    if (!AskName(name, QStringLiteral("IDS_NEWGROUPNAME"), 0))
        return;
    for (int i = 0; i < node->childCount(); ++i)
        if (node->child(i)->text(0) == name) {
            WizardWarning(this, WizardText("IDS_CONFLICTEXISTEDNAMES"));
            return;
        }
    m_filling = true;
    // The new group exists only as a node in the tree, since the library holds structures and
    // derives its groups from their paths. It is kept by BuildStructureTree only once a structure
    // has been put into it.
    auto *child = new QTreeWidgetItem(node, {name});
    child->setData(0, NameRole, name);
    child->setFlags(child->flags() | Qt::ItemIsEditable);
    m_filling = false;
    PanelsTreeView->setCurrentItem(child);
    PanelsTreeView->sortItems(0, Qt::AscendingOrder);
}

void TImportWizardForm::RenameGroupActionExecute()
{
    if (QTreeWidgetItem *node = PanelsTreeView->currentItem())
        PanelsTreeView->editItem(node, 0);
}

void TImportWizardForm::PanelsTreeViewEdited(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // Each node keeps the name it stands for; the edit has replaced its text.
    const QString before = node->data(0, NameRole).toString();
    QString text = node->text(0);
    if (text == before)
        return;
    // Sets the text and the remembered name together, under m_filling so that it does not count as
    // a new edit. It serves both to undo a refused name and to settle an accepted one.
    const auto restore = [&](const QString &shown) {
        m_filling = true;
        node->setText(0, shown);
        node->setData(0, NameRole, shown);
        m_filling = false;
    };
    // Disarms dragging, so the next mouse press, which may just follow the edit, only arms it
    // again and does not pick up a node or row.
    m_dragArmed = false;
    // Blanks at the end are cut before the name is compared, so adding only a blank to a name
    // counts as no change and the old text is put back.
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    if (text.isEmpty() || text == before) {
        restore(before);
        return;
    }
    if (!node->parent()) {
        restore(before);
        WizardWarning(this, WizardText("IDS_ROOTNAMECANNOTCHANGE"));
        return;
    }
    for (int i = 0; i < node->parent()->childCount(); ++i) {
        const QTreeWidgetItem *sibling = node->parent()->child(i);
        if (sibling != node && sibling->data(0, NameRole).toString() == text) {
            restore(before);
            WizardWarning(this, WizardText("IDS_GROUPNAMEEXIST"));
            return;
        }
    }
    const QString parentPath = GetNodePath(node->parent());
    // The node already shows the new text, so both paths are built from the parent's path, once
    // with the old name and once with the new. This has to precede restore, which overwrites the
    // remembered name.
    RepathGroup(Library, ChildGroupPath(parentPath, before), ChildGroupPath(parentPath, text));
    restore(text);
    // CurrentGroupPath still holds the old path when the renamed group is the open one, so the
    // list is filled again under the new path.
    if (PanelsTreeView->currentItem() == node)
        ShowGroupStructures(GetNodePath(node));
}

void TImportWizardForm::PanelsListViewEdited(QTreeWidgetItem *row)
{
    if (!row)
        return;
    const QString before = row->data(0, NameRole).toString();
    const auto restore = [&] {
        m_filling = true;
        row->setText(0, before);
        m_filling = false;
    };
    if (m_discardEdit) {
        m_discardEdit = false;
        restore();
        return;
    }
    QString text = row->text(0);
    if (text == before)
        return;
    m_dragArmed = false;
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    if (text.isEmpty() || text == before) {
        restore();
        return;
    }
    // Names must be unique within a group, because structures are found by group path and name.
    // The row itself is left out, and the others are compared by their remembered names.
    for (int i = 0; i < PanelsListView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *other = PanelsListView->topLevelItem(i);
        if (other != row && other->data(0, NameRole).toString() == text) {
            restore();
            WizardWarning(this, WizardText("IDS_ITEMNAMEEXIST"));
            return;
        }
    }
    // The library is changed while the old name is still known; only then does the row take over
    // the new name as the one to compare with next time.
    RenameStructure(Library, CurrentGroupPath, before, text);
    m_filling = true;
    row->setText(0, text);
    row->setData(0, NameRole, text);
    m_filling = false;
}

void TImportWizardForm::DeleteGroupActionExecute()
{
    QTreeWidgetItem *node = PanelsTreeView->currentItem();
    // Nothing is deleted while a name is being edited in place, since the node would vanish under
    // its open editor.
    if (!node || WizardOpenEditor(PanelsTreeView))
        return;
    if (!node->parent()) {
        WizardWarning(this, WizardText("IDS_ROOTCANNOTDELETE"));
        return;
    }
    if (ShowMessageBox(this, SafeFormat(WizardText("IDS_WANTGROUPDELETE"), {node->text(0)}),
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    // The group's path is read from the node, so the library is cleared before the node is
    // deleted. The root then becomes current, as the group that was shown no longer exists.
    RemoveGroup(Library, GetNodePath(node));
    QTreeWidgetItem *root = PanelsTreeView->topLevelItem(0);
    delete node;
    PanelsTreeView->setCurrentItem(root);
    ShowGroupStructures(QString());
}

void TImportWizardForm::CreateItemActionExecute()
{
    if (!PanelsTreeView->currentItem())
        return;
    AddNewStructure(Panel(m_context->ProjektOptions));
}

void TImportWizardForm::CopyItemActionExecute()
{
    const int index = SelectedStructureIndex();
    if (index >= 0)
        AddNewStructure(Library[size_t(index)]);
}

// The structure is passed by value because a copy may come straight from Library, and push_back
// can move the elements and leave a reference to them dangling. Returns true only if the user
// named it and confirmed its editor; madeName is set only then.
bool TImportWizardForm::AddNewStructure(Panel structure, QString *madeName)
{
    const int limit = NameLimit();
    // A copy would otherwise be offered the name it already has in the group.
    QString name = FreeStructureName(Library, CurrentGroupPath, structure.GetName(), limit);
    if (!AskName(name, QStringLiteral("IDS_NEWITEMNAME"), limit))
        return false;
    if (GroupHasStructure(Library, CurrentGroupPath, name)) {
        WizardWarning(this, WizardText("IDS_CONFLICTEXISTEDNAMES"));
        return false;
    }
    // The copy gets NoID for itself and its group, so it does not carry the identity of the
    // structure it was made from.
    structure.SetNameAndID(name, NoID);
    structure.SetPath(CurrentGroupPath, NoID);
    Library.push_back(structure);
    m_filling = true;
    AddLibraryRow(Library.back());
    m_filling = false;
    // Sorting may have put the new row anywhere, so it is looked up by name. It must be current
    // before the next step, as EditSelectedStructure works on the current row.
    for (int i = 0; i < PanelsListView->topLevelItemCount(); ++i)
        if (PanelsListView->topLevelItem(i)->text(0) == name)
            PanelsListView->setCurrentItem(PanelsListView->topLevelItem(i));
    if (!EditSelectedStructure()) {
        // Left with Elvet: the structure is not made.
        DeleteStructure(Library, CurrentGroupPath, name);
        ShowGroupStructures(CurrentGroupPath);
        return false;
    }
    if (madeName)
        *madeName = name;
    return true;
}

void TImportWizardForm::ModifyItemActionExecute()
{
    EditSelectedStructure();
}

bool TImportWizardForm::EditSelectedStructure()
{
    const int index = SelectedStructureIndex();
    if (index < 0)
        return false;
    // The user edits a copy, and the library takes it over only when the editor is confirmed.
    // Cancelling therefore leaves the stored structure untouched.
    Panel copy(Library[size_t(index)]);
    if (!copy.Modify(this))
        return false;
    Library[size_t(index)].Assign(copy);
    // The name is read after the change, as the editor may have altered it. Filling the list again
    // destroys the old rows, so the name is what finds the row once more.
    const QString name = Library[size_t(index)].GetName();
    ShowGroupStructures(CurrentGroupPath);
    // The structure stays chosen, ready to be assigned.
    for (int i = 0; i < PanelsListView->topLevelItemCount(); ++i)
        if (PanelsListView->topLevelItem(i)->text(0) == name)
            PanelsListView->setCurrentItem(PanelsListView->topLevelItem(i));
    return true;
}

void TImportWizardForm::RenameItemActionExecute()
{
    if (QTreeWidgetItem *row = PanelsListView->currentItem())
        PanelsListView->editItem(row, 0);
}

void TImportWizardForm::DeleteItemActionExecute()
{
    QTreeWidgetItem *row = PanelsListView->currentItem();
    if (!row || WizardOpenEditor(PanelsListView))
        return;
    if (ShowMessageBox(this, SafeFormat(WizardText("IDS_WANTITEMDELETE"), {row->text(0)}),
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    DeleteStructure(Library, CurrentGroupPath, row->text(0));
    delete row;
}

void TImportWizardForm::ImportFromFileActionExecute()
{
    const QString fileName = QFileDialog::getOpenFileName(this, QString(), QString(), QtFileFilter(WizardText("IDS_XML")));
    if (fileName.isEmpty())
        return;
    ImportStructuresFromFile(fileName);
}

// The call below starts with :: because this method has the same name and would hide the free
// function. Overwrite questions and error messages are passed in as callbacks, and the tree is
// rebuilt afterwards since the file may bring new groups.
void TImportWizardForm::ImportStructuresFromFile(const QString &fileName)
{
    ::ImportStructuresFromFile(
        Library, fileName, m_context->ProjektOptions,
        [this](const QString &path, const QString &name) {
            return AskOverwrite(this, path, name, WizardText("IDS_OVERWRITEITEM"), OverwriteItemQuestion);
        },
        [this](const QString &message) {
            ShowMessageBox(this, message, MB_ICONEXCLAMATION | MB_OK, WizardText("IDS_XMLPARSERERROR+9"));
        });
    BuildStructureTree();
}

void TImportWizardForm::ChangeColumnActionExecute()
{
    if (ListHeader1->ChangeColumnsPropertis())
        ShowGroupStructures(CurrentGroupPath);
}

// --- dragging inside the library

void TImportWizardForm::PanelsTreeViewMouseDown(QTreeWidgetItem *node)
{
    // The first press after a name was edited is used up for arming and starts no drag.
    if (!m_dragArmed) {
        m_dragArmed = true;
        return;
    }
    // Either a node or a row is being dragged, never both. Each mouse-down handler sets its own
    // and clears the other, and the drop code relies on that.
    m_dragNode = node;
    m_dragRow.clear();
}

void TImportWizardForm::PanelsListViewMouseDown(QTreeWidgetItem *row)
{
    if (!m_dragArmed) {
        m_dragArmed = true;
        return;
    }
    m_dragNode = nullptr;
    m_dragRow = row ? row->text(0) : QString();
    // -1 stands for no known type. It stays so unless the wizard wants the type and the structure
    // is found in the library.
    m_dragType = -1;
    if (row && RememberDraggedType()) {
        const int index = FindLibraryStructure(Library, CurrentGroupPath, m_dragRow);
        if (index >= 0)
            m_dragType = Library[size_t(index)].Type.GetType();
    }
}

bool TImportWizardForm::PanelsTreeViewDragOver(const QTreeWidgetItem *target) const
{
    if (!target)
        return false;
    if (!m_dragRow.isEmpty())
        return true;
    if (!m_dragNode)
        return false;
    // Going up from the target finds the dragged group if the target is that group or lies inside
    // it. Dropping A on its own subgroup B is refused, as A would end up below itself; a group
    // beside A is accepted.
    for (const QTreeWidgetItem *n = target; n; n = n->parent())
        if (n == m_dragNode)
            return false;
    return true;
}

void TImportWizardForm::PanelsTreeViewDragDrop(QTreeWidgetItem *target)
{
    // A drop is tested again here. Past this point either m_dragRow has a name or m_dragNode is
    // set, so the node can be used without another check.
    if (!PanelsTreeViewDragOver(target))
        return;
    const QString targetPath = GetNodePath(target);
    if (!m_dragRow.isEmpty()) {
        if (targetPath == CurrentGroupPath)
            return;
        if (GroupHasStructure(Library, targetPath, m_dragRow)) {
            WizardWarning(this, WizardText("IDS_CONFLICTEXISTEDNAMES"));
            return;
        }
        MoveStructure(Library, CurrentGroupPath, m_dragRow, targetPath);
        ShowGroupStructures(CurrentGroupPath);
        return;
    }
    // Dropping a group on the parent it already has changes nothing, and the root cannot be moved.
    if (target == m_dragNode->parent() || !m_dragNode->parent())
        return;
    const QString text = m_dragNode->text(0);
    for (int i = 0; i < target->childCount(); ++i)
        if (target->child(i)->text(0) == text) {
            WizardWarning(this, WizardText("IDS_CONFLICTEXISTEDNAMES"));
            return;
        }
    // Both paths must be read before the node moves, as its path follows from its place in the
    // tree. removeChild then hands the node over without deleting it, and addChild gives it to its
    // new parent.
    MoveGroup(Library, GetNodePath(m_dragNode), targetPath);
    QTreeWidgetItem *parent = m_dragNode->parent();
    parent->removeChild(m_dragNode);
    target->addChild(m_dragNode);
    PanelsTreeView->sortItems(0, Qt::AscendingOrder);
    if (QTreeWidgetItem *current = PanelsTreeView->currentItem())
        ShowGroupStructures(GetNodePath(current));
}

void TImportWizardForm::EndDrag()
{
    // Forgets the dragged node and row, so no pointer is kept to a node that a rebuild of the tree
    // may delete.
    m_dragNode = nullptr;
    m_dragRow.clear();
    m_dragType = -1;
}

bool TImportWizardForm::eventFilter(QObject *watched, QEvent *event)
{
    // Enter or the space key on a structure row opens its editor, unless the
    // row's name is being edited.
    if (watched == PanelsListView && event->type() == QEvent::KeyPress && !WizardOpenEditor(PanelsListView)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            Guarded(this, [this] { ModifyItemActionExecute(); });
            // The key counts as handled and does not go on to the list.
            return true;
        }
    }
    return TKVDialog::eventFilter(watched, event);
}

// --- completion helpers

StructureWriteServices TImportWizardForm::WriteServices()
{
    // A "yes for all" of an earlier batch does not answer this one.
    ResetOverwriteAnswers();
    StructureWriteServices services;
    // The callbacks hold a pointer to this wizard, so the services must not be used after it is
    // gone.
    services.AskOverwrite = [this](const QString &path, const QString &name) {
        return AskOverwrite(this, path, name, WizardText("IDS_OVERWRITEITEM"), OverwriteItemQuestion);
    };
    services.ReportError = [this](const QString &text) { WizardWarning(this, text); };
    return services;
}

void TImportWizardForm::WriteMappingFileReported(const QString &fileName, const MappingFileFormat &format)
{
    QString error;
    // A failed write shows the file name with the reason and then returns normally, so the caller
    // goes on as it would after a success.
    if (!WriteMappingFile(fileName, format, Rules, Library, &error))
        WizardWarning(this, SafeFormat(WizardText("IDS_MAPPINGFILEWRITEERROR"), {fileName}) +
                                QStringLiteral("\r\n") + error);
}

// --- the rules

void TImportWizardForm::ReadRulesWithProjectStructures(const QString &fileName, const MappingFileFormat &format)
{
    // The structures stored in the mapping file are read and then dropped; only its rules are
    // used. The library offered to the user comes from the project alone.
    MappingLibrary fromFile;
    ::ReadMappingFile(fileName, format, Rules, fromFile, m_context->ProjektOptions);
    Library = ProjectStructureLibrary(*m_context);
    m_rulesShown = true;
    // The rules and the project's references are recorded before the user can change anything.
    // DiscardMadeStructures needs them to set the rules back and to tell made structures from
    // those already there.
    m_rulesAtStart = Rules;
    m_projectStructures.clear();
    for (const Panel &structure : Library)
        m_projectStructures.insert(StructureReference(structure.GetPath(), structure.GetName()));
}

QString TImportWizardForm::OfferedReference(const MappingRuleRow &rule, const QString &key)
{
    if (!rule.Reference || rule.Reference->isEmpty())
        return QString();
    if (IsValidReference(Library, *rule.Reference))
        return *rule.Reference;
    // The rule names a structure this project does not have. The row is shown empty, and the key
    // is noted so that StoredReference can keep the rule.
    m_unresolvedRules.insert(key);
    return QString();
}

std::optional<QString> TImportWizardForm::StoredReference(const QString &shown, const QString &key) const
{
    // What the row shows goes first. If it is empty because the rule's W1 is not in this project,
    // the stored W1 is returned, so the rule is not lost for projects that do have it. No value at
    // all means the type has no assignment.
    if (!shown.isEmpty())
        return shown;
    if (m_unresolvedRules.contains(key))
        return Rules.value(key);
    return std::nullopt;
}

void TImportWizardForm::FitRuleColumns()
{
    // The source's type names and kinds are read whole; the last column
    // takes the rest.
    if (RulesList)
        for (int column = 0; column + 1 < RulesList->columnCount(); ++column)
            RulesList->resizeColumnToContents(column);
}

void TImportWizardForm::UpdateAssignButton()
{
    if (AssignPanelButton && RulesList)
        AssignPanelButton->setEnabled(PanelsListView->currentItem() != nullptr && !RulesList->selectedItems().isEmpty());
}

void TImportWizardForm::RefuseRuleRow(int index, const char *key)
{
    QTreeWidgetItem *row = RulesList ? RulesList->topLevelItem(index) : nullptr;
    if (!row)
        return;
    // The old selection is cleared so that only the refused row is marked when the message names
    // it.
    RulesList->clearSelection();
    RulesList->setCurrentItem(row);
    RulesList->scrollToItem(row);
    WizardWarning(this, SafeFormat(WizardText(key), {RuleRowText(row)}));
}

void TImportWizardForm::AssignPanelButtonClick()
{
    const int index = SelectedStructureIndex();
    const QList<QTreeWidgetItem *> rows = RulesList ? RulesList->selectedItems() : QList<QTreeWidgetItem *>();
    if (index < 0 || rows.isEmpty())
        return;
    const Panel &structure = Library[size_t(index)];
    // The reference is made from the open group's path and the name, the form that
    // IsValidReference and the rule rows work with.
    const QString reference = StructureReference(CurrentGroupPath, structure.GetName());
    QStringList refused;
    for (QTreeWidgetItem *row : rows) {
        // Each selected row is tested by itself. With three rows of which two fit, those two get
        // the reference and the third is named in the message.
        if (StructureFitsRule(row, structure.Type.GetType()))
            row->setText(RuleReferenceColumn(), reference);
        else
            refused << RuleRowText(row);
    }
    // The rows the structure does not fit keep what they had; the user is
    // told which, as a refused drop cannot say it.
    if (!refused.isEmpty())
        ShowMessageBox(this,
                       SafeFormat(WizardText("IDS_GBXMLASSIGNREFUSED"), {structure.GetName()}) + QStringLiteral("\n") +
                           refused.join(QStringLiteral("\n")),
                       MB_ICONEXCLAMATION | MB_OK);
}

// --- completion

void TImportWizardForm::NoteRoomBuilding(qint32 buildingID)
{
    // Every building that received rooms is noted once, and a room without a building adds
    // nothing.
    if (buildingID != NoID && !m_roomBuildings.contains(buildingID))
        m_roomBuildings.append(buildingID);
}

void TImportWizardForm::RecalculateImportBuildings()
{
    TDataModuleForm *project = m_context->Project;
    if (!project || m_roomBuildings.isEmpty())
        return;
    QList<Reference> all, buildings;
    project->ListItems(ItemCode::Building, all);
    // The noted IDs are matched against the project's present buildings, since the calculation
    // wants references and not bare IDs. A building no longer in the project drops out here, and
    // if none is left nothing is calculated.
    for (const Reference &building : all)
        if (m_roomBuildings.contains(building.ID))
            buildings.append(building);
    if (!buildings.isEmpty())
        RecalculateBuildings(*m_context, buildings);
}
