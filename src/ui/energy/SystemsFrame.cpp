/*
 * Shows one system list of a building and carries out the user's commands on it. The building
 * holds the data: a command changes it first and then renews the rows from it, so a row's index in
 * the widget must stay equal to the system's index in Systems[m_list]. Commands that add, edit or
 * remove a system end in Changed(), which may recalculate and call the owner back. A drag
 * describes its source in one shared record, which the frame under the drop reads. Until Init has
 * bound a building, the commands return at once.
 */
#include "SystemsFrame.h"
#include "platform/FileFilter.h"

#include "ui_SystemsExportImportForm.h"
#include "ui_SystemsFrame.h"

#include "app/dialogs/ModalRunner.h"
#include "core/Exception.h"
#include "core/ParseValue.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "widgets/FormTranslation.h"
#include "energy/systems/BuildingSystemBridge.h"
#include "energy/systems/SystemsExchange.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingEnergyView.h"
#include "widgets/Help.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// The data stored under this type is only a marker: dragEnterEvent tests for the format, and the
// system itself is found through the shared source record.
const char *const SystemsDragMime = "application/x-kalvend-energy-system";

// The frame a drag started from and its row, while the drag runs.
struct SystemsDragSource {
    // Set for a drag between the lists of one building and left null when Foreign is set, so that
    // dropEvent can tell the two cases apart.
    Building *Source = nullptr;
    // With no drag running, the list and the row are both -1 and both pointers are null, so no
    // frame accepts a drop.
    int List = -1;
    int Row = -1;
    // A system of another building (the alternative-systems study offers the
    // unit's building's): Row is its position over the list's own and
    // taken-over systems, and any frame takes a copy.
    const Building *Foreign = nullptr;
};
// One record serves all frames, since the frame that takes a drop is not always the one that
// started the drag. The reference gives access to the live record, not to a snapshot of it.
SystemsDragSource &DragSourceRecord()
{
    return Program().Slot<SystemsDragSource>();
}

// Gives null both for a null system and for one that is not an energy system, so callers need a
// single test on the result.
TEnergyItem *ItemOf(BuildingSystem *system)
{
    auto *energy = dynamic_cast<EnergyBuildingSystem *>(system);
    return energy ? &energy->Item() : nullptr;
}

} // namespace

TSystemsFrame::TSystemsFrame(QWidget *parent) : QWidget(parent), m_ui(new Ui::TSystemsFrame)
{
    m_ui->setupUi(this);
    TranslateForm(Languages(), this, QStringLiteral("TSystemsFrame"));
    m_newMenu = new QMenu(this);
    // The menu follows the order of this table, which is not the order of the numbers: lighting
    // (9) comes before airing (7) and cooling (8). The kind number is what NewSystem passes on.
    const struct {
        const char *name;
        qint16 kind;
        const char *caption;
    } kinds[] = {{"NewHeatingAction", 5, "IDS_NEWHEATINGSYSTEM"},  {"NewWaterAction", 6, "IDS_NEWWATERSYSTEM"},
                 {"NewLightingAction", 9, "IDS_NEWLIGHTINGSYSTEM"}, {"NewAiringAction", 7, "IDS_NEWAIRINGSYSTEM"},
                 {"NewCoolingAction", 8, "IDS_NEWCOOLINGSYSTEM"},   {"NewSolarAction", 10, "IDS_NEWSOLARSYSTEM"}};
    for (const auto &k : kinds) {
        QAction *action = m_newMenu->addAction(Tr(QString::fromLatin1(k.caption)));
        action->setObjectName(QString::fromLatin1(k.name));
        // Copied into a local so that the action's handler keeps its own number after the loop and
        // the table are gone.
        const qint16 kind = k.kind;
        connect(action, &QAction::triggered, this, [this, kind] { NewSystem(kind); });
    }
    m_ui->NewSystemButton->setMenu(m_newMenu);
    connect(m_ui->ModifyButton, &QPushButton::clicked, this, &TSystemsFrame::ModifyActionExecute);
    connect(m_ui->CopyButton, &QPushButton::clicked, this, &TSystemsFrame::CopyActionExecute);
    connect(m_ui->DeleteButton, &QPushButton::clicked, this, &TSystemsFrame::DeleteActionExecute);
    connect(m_ui->MoveUpButton, &QPushButton::clicked, this, &TSystemsFrame::MoveUpActionExecute);
    connect(m_ui->MoveDownButton, &QPushButton::clicked, this, &TSystemsFrame::MoveDownActionExecute);
    connect(m_ui->ExportSystems, &QPushButton::clicked, this, &TSystemsFrame::ExportSystemsClick);
    connect(m_ui->ImportSytems, &QPushButton::clicked, this, &TSystemsFrame::ImportSytemsClick);
    connect(m_ui->SystemsList, &QListWidget::itemSelectionChanged, this, &TSystemsFrame::UpdateActions);
    connect(m_ui->SystemsList, &QListWidget::itemDoubleClicked, this, &TSystemsFrame::ModifyActionExecute);
    // A list widget gets its mouse events on the viewport, so a filter on the list itself would
    // not see the presses and moves that start a drag.
    m_ui->SystemsList->viewport()->installEventFilter(this);
    setAcceptDrops(true);
    UpdateActions();
}

// Defaulted here and not in the header, because deleting m_ui needs the complete Ui class, which
// the header only declares.
TSystemsFrame::~TSystemsFrame() = default;

QListWidget *TSystemsFrame::SystemsList() const
{
    return m_ui->SystemsList;
}

// May be called again to bind another building or list. The frame keeps a plain pointer, so the
// building must outlive the binding. The fields are set before FillList, which reads the building
// and the list number.
void TSystemsFrame::Init(Building &building, int list, int options, const ProjectContext &context,
                         std::function<void()> changed)
{
    m_building = &building;
    // Keeps the number usable as an index into Systems: 3 becomes 2 and -1 becomes 0.
    m_list = std::clamp(list, 0, 2);
    m_options = options;
    m_context = context;
    m_changed = std::move(changed);
    FillList();
}

// Rebuilds all rows, which loses the selection; callers that want a row selected call SelectRow
// afterwards.
void TSystemsFrame::FillList()
{
    m_ui->SystemsList->clear();
    if (!m_building)
        return;
    QStringList names;
    m_building->FillSystemNames(names, m_list);
    m_ui->SystemsList->addItems(names);
    UpdateActions();
}

// The current item can stay current after its selection is cleared, so both are asked for.
// Otherwise a command could act on a row that the user does not see as selected.
int TSystemsFrame::SelectedRow() const
{
    QListWidgetItem *item = m_ui->SystemsList->currentItem();
    return item && item->isSelected() ? m_ui->SystemsList->row(item) : -1;
}

// A row outside the list, such as the -1 left after the last system is deleted, simply leaves
// nothing selected.
void TSystemsFrame::SelectRow(int row)
{
    m_ui->SystemsList->clearSelection();
    if (row >= 0 && row < m_ui->SystemsList->count()) {
        m_ui->SystemsList->setCurrentRow(row);
        m_ui->SystemsList->item(row)->setSelected(true);
    }
    UpdateActions();
}

void TSystemsFrame::UpdateActions()
{
    const int i = SelectedRow();
    const bool bound = m_building != nullptr;
    for (QPushButton *b : {m_ui->ModifyButton, m_ui->CopyButton, m_ui->DeleteButton})
        b->setEnabled(bound && i >= 0);
    const int count = m_ui->SystemsList->count();
    // The test for i > 0 must come before the swap question, so that no index -1 reaches the
    // building. SystemsMayBeSwapped then decides whether the two neighbours may change places.
    m_ui->MoveUpButton->setEnabled(bound && i > 0 && m_building->SystemsMayBeSwapped(m_list, i, i - 1));
    // With three rows, row 1 may go down if the building allows it, while row 2 fails i < count -
    // 1 and is never asked about.
    m_ui->MoveDownButton->setEnabled(bound && i >= 0 && i < count - 1 && m_building->SystemsMayBeSwapped(m_list, i, i + 1));
    m_ui->NewSystemButton->setEnabled(bound);
    m_ui->ExportSystems->setEnabled(bound && count > 0);
    m_ui->ImportSytems->setEnabled(bound);
}

// Without the Recalculate option neither the calculation nor the callback runs and only the
// buttons are renewed. With it, the calculation comes first, so the owner's callback finds fresh
// results.
void TSystemsFrame::Changed()
{
    if ((m_options & Recalculate) && m_building)
        m_building->Calculate(m_context, false, true);
    if (m_changed && (m_options & Recalculate))
        m_changed();
    UpdateActions();
}

void TSystemsFrame::NewSystem(qint16 kind)
{
    if (!m_building)
        return;
    // The factory hook may be unset; the null system then ends the command at the test of the item
    // below.
    std::unique_ptr<BuildingSystem> system = BuildingSystemHooks().Create ? BuildingSystemHooks().Create(kind) : nullptr;
    TEnergyItem *item = ItemOf(system.get());
    if (!item)
        return;
    BuildingEnergyView view(*m_building, m_context.ProjektOptions, m_context.Project);
    // The view gets the same building as its zone source, here and in ModifyActionExecute, before
    // the dialog uses it.
    view.SetZoneSource(m_building);
    // The -1 stands for a system that has no row yet; ModifyActionExecute passes the real row.
    // Cancelling leaves the building untouched, as the insertion only follows an accepted dialog.
    if (!EditEnergyItem(*item, this, view, -1, m_context))
        return;
    // InsertSystem decides on the place, so the new row is selected by the index it returns and
    // not taken to be the last.
    const int at = m_building->InsertSystem(*system, m_list);
    FillList();
    SelectRow(at);
    Changed();
}

void TSystemsFrame::ModifyActionExecute()
{
    const int i = SelectedRow();
    if (!m_building || i < 0)
        return;
    TEnergyItem *item = ItemOf(m_building->Systems[size_t(m_list)].at(i));
    if (!item)
        return;
    BuildingEnergyView view(*m_building, m_context.ProjektOptions, m_context.Project);
    view.SetZoneSource(m_building);
    if (!EditEnergyItem(*item, this, view, i, m_context))
        return;
    // The order of the list is unchanged, so renewing this one text is enough and the selection
    // stays.
    m_ui->SystemsList->item(i)->setText(item->Name);
    Changed();
}

void TSystemsFrame::CopyActionExecute()
{
    const int i = SelectedRow();
    if (!m_building || i < 0)
        return;
    const BuildingSystem *source = m_building->Systems[size_t(m_list)].at(i);
    if (!source)
        return;
    const int at = m_building->InsertSystem(*source, m_list);
    FillList();
    SelectRow(at);
    Changed();
}

void TSystemsFrame::DeleteActionExecute()
{
    const int i = SelectedRow();
    if (!m_building || i < 0)
        return;
    m_building->DeleteSystem(m_list, i);
    FillList();
    // The system that moved up into the gap gets selected, or the new last one: after deleting row
    // 2 of three, min(2, 1) selects row 1. An emptied list gives -1 and no selection.
    SelectRow(std::min(i, m_ui->SystemsList->count() - 1));
    Changed();
}

void TSystemsFrame::MoveUpActionExecute()
{
    const int i = SelectedRow();
    // If the building refuses the swap, the rows and the selection stay as they were. The
    // selection otherwise follows the moved system, so the button can be pressed repeatedly.
    if (!m_building || i <= 0 || !m_building->SwapSystems(m_list, i, i - 1))
        return;
    FillList();
    SelectRow(i - 1);
}

void TSystemsFrame::MoveDownActionExecute()
{
    const int i = SelectedRow();
    if (!m_building || i < 0 || !m_building->SwapSystems(m_list, i, i + 1))
        return;
    FillList();
    SelectRow(i + 1);
}

void TSystemsFrame::ExportSystemsClick()
{
    if (!m_building)
        return;
    QStringList names;
    m_building->FillSystemNames(names, m_list);
    TSystemsExportImportForm form(this, names);
    if (RunModal(form) != QDialog::Accepted)
        return;
    // The check marks come in the order of the names given to the form, so index k is also the
    // index in the building's list.
    const QList<bool> checked = form.Checked();
    // These pointers refer to the building's own items and are used only until the file is
    // written.
    std::vector<const TEnergyItem *> items;
    for (int k = 0; k < checked.size(); ++k)
        if (checked[k])
            if (const TEnergyItem *item = ItemOf(m_building->Systems[size_t(m_list)].at(k)))
                items.push_back(item);
    if (items.empty())
        return;
    // ChooseFile gets true for saving and false for opening, and an empty name from either source
    // counts as cancelled.
    const QString file = ChooseFile ? ChooseFile(true)
                                    : QFileDialog::getSaveFileName(this, QString(), QString(),
                                                                   QtFileFilter(Tr(QStringLiteral("IDS_SYSTEMSFILEFILTER"))));
    if (file.isEmpty())
        return;
    try {
        WriteSystemsFile(file, items, m_context.ProjektOptions);
    } catch (const Exception &e) {
        ShowMessageBox(this, e.Message(), MB_ICONEXCLAMATION | MB_OK);
    }
}

void TSystemsFrame::ImportSytemsClick()
{
    if (!m_building)
        return;
    const QString file = ChooseFile ? ChooseFile(false)
                                    : QFileDialog::getOpenFileName(this, QString(), QString(),
                                                                   QtFileFilter(Tr(QStringLiteral("IDS_SYSTEMSFILEFILTER"))));
    if (file.isEmpty())
        return;
    // The file is read completely before the check list opens, so a file that cannot be read
    // changes nothing in the building.
    std::vector<std::unique_ptr<TEnergyItem>> items;
    try {
        items = ReadSystemsFile(file, m_context);
    } catch (const Exception &e) {
        // Nothing of a refused file is taken over.
        ShowMessageBox(this, e.Message(), MB_ICONEXCLAMATION | MB_OK, Tr(QStringLiteral("IDS_XMLPARSERERROR+9")));
        return;
    }
    QStringList names;
    for (const auto &item : items)
        names << item->Name;
    TSystemsExportImportForm form(this, names);
    if (RunModal(form) != QDialog::Accepted)
        return;
    const QList<bool> checked = form.Checked();
    bool taken = false;
    // A system that lacks a choice its dialog asks for is taken as it is,
    // but the user is told which: until it is made, the system gets no
    // consumption and its units no figures.
    QStringList incomplete;
    for (size_t k = 0; k < items.size(); ++k) {
        // value() gives false for an index beyond the check list, so such an item is passed over.
        if (!checked.value(int(k)))
            continue;
        // The item must be cleared before it is cloned in the next step, since the clone is what
        // goes into the building.
        items[k]->Clear(); // an imported system serves the whole building
        EnergyBuildingSystem system(CloneEnergyItem(*items[k], m_context), m_context);
        m_building->InsertSystem(system, m_list);
        taken = true;
        if (const QString missing = items[k]->MissingChoicesText(); !missing.isEmpty())
            incomplete << Tr(QStringLiteral("IDS_SYSTEMIMPORTINCOMPLETE")).arg(items[k]->Name, missing, file);
    }
    if (!taken)
        return;
    // The list and the figures are renewed before the message about incomplete systems, so the
    // user sees the imported rows behind it.
    FillList();
    Changed();
    if (!incomplete.isEmpty())
        ShowMessageBox(this, incomplete.join(QLatin1Char('\n')), MB_ICONEXCLAMATION | MB_OK);
}

// A press only notes its position; the drag begins once the pointer has moved the platform's drag
// distance with the left button held. Presses and short moves go on to the list, so normal
// selection still works.
bool TSystemsFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->SystemsList->viewport() && (m_options & DragSource)) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton)
                m_pressed = mouse->position().toPoint();
        } else if (event->type() == QEvent::MouseMove) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if ((mouse->buttons() & Qt::LeftButton) &&
                (mouse->position().toPoint() - m_pressed).manhattanLength() >= QApplication::startDragDistance()) {
                // Looked up at the place of the press, because the pointer may already be over
                // another row when the distance is reached.
                QListWidgetItem *row = m_ui->SystemsList->itemAt(m_pressed);
                if (row && m_building) {
                    DragSourceRecord() = {m_building, m_list, m_ui->SystemsList->row(row)};
                    auto *drag = new QDrag(this);
                    auto *data = new QMimeData;
                    data->setData(QString::fromLatin1(SystemsDragMime), QByteArray::number(m_list));
                    drag->setMimeData(data);
                    // exec returns only when the drag is over, so the record is valid during the
                    // drop and is emptied right after it.
                    drag->exec(Qt::CopyAction);
                    DragSourceRecord() = {};
                    return true;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Accepts a system of another building, or one from a different list of this building. A drag back
// onto its own list is not accepted, nor one whose source record is empty.
void TSystemsFrame::dragEnterEvent(QDragEnterEvent *event)
{
    const SystemsDragSource &source = DragSourceRecord();
    if (event->mimeData()->hasFormat(QString::fromLatin1(SystemsDragMime)) && m_building &&
        ((source.Foreign && source.Foreign != m_building) || (source.Source == m_building && source.List != m_list)))
        event->acceptProposedAction();
}

void TSystemsFrame::dropEvent(QDropEvent *event)
{
    const SystemsDragSource &source = DragSourceRecord();
    if (m_building && source.Foreign && source.Foreign != m_building) {
        // The position counts over the list's own and taken-over systems, so it goes through
        // GetSystem and not directly into Systems as for a local drag.
        if (const BuildingSystem *system = source.Foreign->GetSystem(qint16(source.Row), source.List)) {
            m_building->InsertSystem(*system, m_list);
            FillList();
            Changed();
            event->acceptProposedAction();
        }
        return;
    }
    // The conditions of dragEnterEvent are tested again, as a drop may also be delivered without a
    // real drag.
    if (!m_building || source.Source != m_building || source.List == m_list)
        return;
    const BuildingSystem *system = m_building->Systems[size_t(source.List)].at(source.Row);
    if (!system)
        return;
    m_building->InsertSystem(*system, m_list);
    FillList();
    Changed();
    event->acceptProposedAction();
}

TSystemsExportImportForm::TSystemsExportImportForm(QWidget *owner, const QStringList &names)
    : QDialog(owner), m_ui(new Ui::TSystemsExportImportForm)
{
    m_ui->setupUi(this);
    SetFormHelpContext(this, HelpContext);
    TranslateForm(Languages(), this);
    // Rows start checked, so accepting the form at once takes all systems. One row is added for
    // each name, in order, which lets callers use the row number as their own index.
    for (const QString &name : names) {
        auto *row = new QListWidgetItem(name, m_ui->SystemsList);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Checked);
    }
    connect(m_ui->OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

TSystemsExportImportForm::~TSystemsExportImportForm() = default;

QListWidget *TSystemsExportImportForm::SystemsList() const
{
    return m_ui->SystemsList;
}

// Gives one value for each row, checked or not, so the positions match the names passed to the
// constructor.
QList<bool> TSystemsExportImportForm::Checked() const
{
    QList<bool> checked;
    for (int i = 0; i < m_ui->SystemsList->count(); ++i)
        checked << (m_ui->SystemsList->item(i)->checkState() == Qt::Checked);
    return checked;
}

void TSystemsFrame::DragForeignSystem(QWidget *from, const Building &building, int list, int position)
{
    // Filled before the drag starts, because frames consult the record as soon as the pointer
    // enters them. Source stays null, which makes this a drag from another building.
    DragSourceRecord() = {nullptr, list, position, &building};
    auto *drag = new QDrag(from);
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(SystemsDragMime), QByteArray::number(list));
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
    DragSourceRecord() = {};
}

// Unlike DragForeignSystem, this leaves the record filled until it is called with null or another
// drag replaces it.
void TSystemsFrame::SetForeignDragSource(const Building *building, int list, int position)
{
    DragSourceRecord() = building ? SystemsDragSource{nullptr, list, position, building} : SystemsDragSource{};
}

QString TSystemsFrame::DragMimeType()
{
    return QString::fromLatin1(SystemsDragMime);
}
