/*
 * Edits a unit's study of alternative systems, working on m_study and on a building copy that
 * holds the new systems. The input controls describe one alternative: SelectItemActionExecute
 * fills them from the list, ReadItem turns them into an evaluated item, and Add and Modify put
 * that item into m_study.Items. FillResultList then rebuilds the list, so a row number is also an
 * index into Items. The study reaches the unit through StoreStudy, on OK and before printing.
 * Prices do not wait for OK: ReadPrices writes them straight into the project options given to the
 * form.
 */
#include "AlterSystemsForm.h"
#include "AlterSystemsDocForm.h"

#include "ui_AlterSystemsForm.h"

#include "CertificateDialogs.h"
#include "CertificateFormSupport.h"

#include "app/dialogs/ModalRunner.h"
#include "climate/ClimateContext.h"
#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "widgets/ReadControlValue.h"
#include "energy/certificate/CertificateRun.h"
#include "energy/certificate/UnitSystems.h"
#include "energy/reports/AlterZoneReport.h"
#include "energy/systems/EnergyItem.h"
#include "energy/systems/EnergySourceTypes.h"
#include "energy/zones/CalcZone.h"
#include "energy/zones/ZoneInfo.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingsTable.h"
#include "platform/Registry.h"
#include "reports/PrintingOptions.h"
#include "ui/printing/PrintPreviewForm.h"
#include "widgets/listview/ListHeader.h"
#include "storage/EnergySources.h"
#include "storage/ListFontAttributes.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektOptions.h"
#include "ui/energy/SystemsFrame.h"

#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPrinter>
#include <QHeaderView>
#include <QListWidget>
#include <QTableWidget>
#include <QToolButton>

namespace {

QString AlterText(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

// Bit n of HeaderLines marks line n of the criteria list as a heading. The bound of 31 keeps the
// shift within a positive int, so a line from 31 on counts as a criterion.
bool AlterIsHeaderLine(int line)
{
    return line >= 0 && line < 31 && (TAlterSystemsForm::HeaderLines & (1 << line));
}

QString AlterNumberText(float value, int digits)
{
    return UserFloatToStrF(value, ffGeneral, digits, 0);
}

// A number of the price grid or the price edits; the parser's own message on
// a bad one.
bool AlterReadNumber(const QString &text, float &value)
{
    // When the parser throws, the assignment is not reached and the caller's value stays as it
    // was.
    try {
        value = ParseValue(text);
        return true;
    } catch (const std::exception &e) {
        ShowMessageBox(nullptr, QString::fromUtf8(e.what()), MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
}

} // namespace

TAlterSystemsForm::TAlterSystemsForm(QWidget *owner, TETZone &unit, Building &building, const ProjectContext &context,
                                     TProjektOptions *prices)
    : TKVDialog(owner, HelpContext), m_ui(std::make_unique<Ui::TAlterSystemsForm>()), m_unit(unit),
      m_building(building), m_context(context), m_prices(prices)
{
    m_ui->setupUi(this);
    m_filling = true;
    m_study.LoadFrom(unit, context);
    // The new systems are edited in this copy, emptied of its own systems first, so the frame does
    // not change the real building.
    m_buildingCopy = std::make_unique<Building>(building);
    m_buildingCopy->ClearSystems(0);

    SystemsFrame1 = new TSystemsFrame(m_ui->SystemsFrameHost);
    SystemsFrame1->setObjectName(QStringLiteral("SystemsFrame1"));
    m_ui->SystemsFrameHost->layout()->addWidget(SystemsFrame1);
    // Each entry refers to a member pointer, so the loop below sets the form's own action members
    // through the table.
    const struct {
        QAction *&action;
        const char *name;
        QToolButton *button;
    } actions[] = {
        {SelectItemAction, "SelectItemAction", m_ui->SelectItemButton},
        {MoveUpItemAction, "MoveUpItemAction", m_ui->MoveUpItemButton},
        {MoveDownItemAction, "MoveDownItemAction", m_ui->MoveDownItemButton},
        {DeleteItemAction, "DeleteItemAction", m_ui->DeleteItemButton},
        {AddItemAction, "AddItemAction", m_ui->AddItemButton},
        {ModifyItemAction, "ModifyItemAction", m_ui->ModifyItemButton},
    };
    // The action takes its text from the button before it becomes the button's default action.
    // From then on the button follows the action, so UpdateActions has to enable only the actions.
    for (const auto &a : actions) {
        a.action = new QAction(a.button->text(), this);
        a.action->setObjectName(QString::fromLatin1(a.name));
        a.button->setDefaultAction(a.action);
    }
    FinishForm();
    // The base wires only a button named "Help"; this form's is HelpButton.
    connect(m_ui->HelpButton, &QPushButton::clicked, this, &TKVDialog::HelpClick);

    // The result list under its header.
    TListViewWithHeader *list = m_ui->AlterSystemsResultList;
    const ListFontAttributes listFont(ListFontAttributes::ListFont, true);
    TListHeader *header = list->Header();
    header->setObjectName(QStringLiteral("ListHeader1"));
    for (QWidget *w : {static_cast<QWidget *>(list), static_cast<QWidget *>(header)}) {
        QFont font = w->font();
        listFont.AssignToFont(font, false);
        w->setFont(font);
    }
    header->SetFormatName(QStringLiteral("AlterSystemsResults"));
    header->RegistryName = QStringLiteral("AlterSystemsResults");
    header->StyleChanged();
    header->LoadFromRegistry(ProductKeyName());
    // The rows' texts are made from the header's format, so changed columns need the whole list
    // filled again.
    header->OnClick = [this, header] {
        if (header->ChangeColumnsPropertis())
            FillResultList();
    };

    // The prices of the sources the project's norm offers and that have one.
    const TProjektOptions *options = PriceOptions();
    // Without options a default-constructed set supplies the norm, so the grid still gets its
    // rows.
    const int norm = options ? options->Energetic.EPBDCalculationNorm : TProjektOptions().Energetic.EPBDCalculationNorm;
    QTableWidget *grid = m_ui->PricesGrid;
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setColumnWidth(0, 210);
    for (int type : GetEnergySourceList(norm)) {
        // Sources of unit kind 2 get no row. Kind 1 is labelled as a price per MJ and the rest as
        // a price per kWh.
        const int unitKind = GetEnergyPriceUnit(type);
        if (unitKind == 2)
            continue;
        const int row = grid->rowCount();
        grid->insertRow(row);
        auto *name = new QTableWidgetItem(EnergySourceTypeName(type) + QStringLiteral(" [") +
                                          AlterText(unitKind == 1 ? "IDS_PRICEPROMJ" : "IDS_PRICEPROKWH") +
                                          QStringLiteral("]"));
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        grid->setItem(row, 0, name);
        grid->setItem(row, 1, new QTableWidgetItem);
        // Pushed once for each inserted row, so m_priceSources[row] is the source of that grid
        // row. ShowPrices and ReadPrices depend on this, so the grid must not be sorted or
        // filtered by itself.
        m_priceSources.push_back(type);
    }
    ShowPrices();

    // The criteria.
    for (int line = 0, bit = 0; line < m_ui->CheckListBox->count(); ++line) {
        QListWidgetItem *item = m_ui->CheckListBox->item(line);
        if (AlterIsHeaderLine(line)) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
            // A heading can be neither ticked nor selected.
            item->setFlags(Qt::ItemIsEnabled);
            continue;
        }
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // The flag bits number the criteria, not the lines, so headings use up no bit.
        // ReadCriteria must count in the same way or stored studies would show the wrong ticks.
        item->setCheckState((m_study.Flags & (1 << bit)) ? Qt::Checked : Qt::Unchecked);
        ++bit;
    }
    ShowRecommendedGroups();
    m_ui->Evaluations->setPlainText(m_study.Evaluation);

    // The building's systems that serve some of the unit's rooms.
    if (const ZoneInfoClass *info = ZoneInfoOf(building, context.Project)) {
        const QList<qint32> unitRooms = unit.CollectUnitRooms(building, context.Project);
        const BuildingsTable buildings(context);
        const int count = building.GetSystemCount(0);
        for (int k = 0; k < count; ++k) {
            qint32 owner = -1;
            TEnergyItem *system = UnitSystemAt(building, k, 0, &owner);
            // A position without a system is skipped, but k still counts it, so the index recorded
            // below stays the position in the building.
            if (!system)
                continue;
            QList<qint32> rooms;
            // A system without an owner collects its rooms under the building's own ID. One room
            // in common with the unit is enough for the system to be offered.
            system->CollectRooms(rooms, *info, owner >= 0 ? owner : building.GetID());
            const bool shared = std::any_of(rooms.begin(), rooms.end(), [&](qint32 id) { return unitRooms.contains(id); });
            if (!shared)
                continue;
            // The building's own systems are recorded without an owner.
            if (owner == building.GetID())
                owner = -1;
            // Added together with its line in ReplacedSystemsList, so both have the same index.
            // The position k is what a drag later hands on, and the entry as a whole is what
            // SelectItemActionExecute compares with the stored ones.
            m_replaceable.push_back({system->Kind, qint16(k), owner});
            QString line = system->Name;
            if (owner >= 0)
                line += QStringLiteral(" (") + buildings.GetName(owner) + QStringLiteral(")");
            auto *row = new QListWidgetItem(line, m_ui->ReplacedSystemsList);
            row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            row->setCheckState(Qt::Unchecked);
        }
    }

    FillResultList();
    // The frame is tied to m_buildingCopy: code that changes the copy's systems directly must call
    // FillList afterwards, as SelectItemActionExecute does.
    SystemsFrame1->Init(*m_buildingCopy, 0, 0, context, {});
    // A replaced system's line can be dragged onto the new systems.
    m_ui->ReplacedSystemsList->viewport()->installEventFilter(this);
    // Until this is set, eventFilter passes its events to the base class without looking at the
    // list.
    m_dragReady = true;
    m_filling = false;
    UpdateActions();

    // Connected after the list has been filled, so setting the ticks above did not run
    // ReadCriteria over a half-filled list and overwrite the loaded flags.
    connect(m_ui->CheckListBox, &QListWidget::itemChanged, this, [this] {
        if (m_filling)
            return;
        ReadCriteria();
        ShowRecommendedGroups();
    });
    connect(list, &QTreeWidget::currentItemChanged, this, [this] { UpdateActions(); });
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { SelectItemActionExecute(); });
    connect(m_ui->Title, &QLineEdit::textChanged, this, [this] { UpdateActions(); });
    connect(SelectItemAction, &QAction::triggered, this, [this] { SelectItemActionExecute(); });
    connect(AddItemAction, &QAction::triggered, this, [this] { AddItemActionExecute(); });
    connect(ModifyItemAction, &QAction::triggered, this, [this] { ModifyItemActionExecute(); });
    connect(DeleteItemAction, &QAction::triggered, this, [this] { DeleteItemActionExecute(); });
    connect(MoveUpItemAction, &QAction::triggered, this, [this] { MoveItemActionExecute(-1); });
    connect(MoveDownItemAction, &QAction::triggered, this, [this] { MoveItemActionExecute(1); });
    connect(m_ui->RecalPricesButton, &QPushButton::clicked, this, [this] { RecalPricesButtonClick(); });
    connect(m_ui->PriceLoadButton, &QPushButton::clicked, this, [this] { PriceLoadButtonClick(); });
    connect(m_ui->PriceSaveButton, &QPushButton::clicked, this, [this] { PriceSaveButtonClick(); });
    connect(m_ui->PrintButton, &QPushButton::clicked, this, [this] { PrintButtonClick(); });
    connect(m_ui->OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
    connect(m_ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

TAlterSystemsForm::~TAlterSystemsForm() = default;

// Starts a drag from the list of replaced systems. A left press records its point, and a later
// move that goes far enough starts the drag from there. A point of (-1, -1) means that no drag is
// pending.
bool TAlterSystemsForm::eventFilter(QObject *watched, QEvent *event)
{
    if (m_dragReady && watched == m_ui->ReplacedSystemsList->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            m_pressed = mouse->button() == Qt::LeftButton ? mouse->position().toPoint() : QPoint(-1, -1);
        } else if (event->type() == QEvent::MouseMove && m_pressed.x() >= 0) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // The distance is the sum of both directions: with a start distance of 10, a move of 6
            // across and 4 down is enough.
            if ((mouse->buttons() & Qt::LeftButton) &&
                (mouse->position().toPoint() - m_pressed).manhattanLength() >= QApplication::startDragDistance()) {
                // The line is looked up at the point of the press, since the pointer may have
                // reached another line by now.
                const QListWidgetItem *line = m_ui->ReplacedSystemsList->itemAt(m_pressed);
                // Cleared before the drag starts, so further moves cannot start a second one from
                // the same press.
                m_pressed = QPoint(-1, -1);
                const int row = line ? m_ui->ReplacedSystemsList->row(line) : -1;
                if (row >= 0 && row < int(m_replaceable.size())) {
                    // The system the line shows: its position in the unit's
                    // building.
                    TSystemsFrame::DragForeignSystem(m_ui->ReplacedSystemsList, m_building, 0,
                                                     m_replaceable[size_t(row)].Index);
                    // The move has been used for the drag, so the list does not get it as well.
                    return true;
                }
            }
        }
    }
    return TKVDialog::eventFilter(watched, event);
}

// The options to read prices from: the writable ones if the form was given them, otherwise those
// of the context. The result can be null, so callers that look into it test it first. Writing goes
// through m_prices alone.
const TProjektOptions *TAlterSystemsForm::PriceOptions() const
{
    return m_prices ? m_prices : m_context.ProjektOptions;
}

// The index in m_study.Items of the current row, or -1 without one.
int TAlterSystemsForm::SelectedRow() const
{
    QTreeWidgetItem *item = m_ui->AlterSystemsResultList->currentItem();
    return item ? m_ui->AlterSystemsResultList->indexOfTopLevelItem(item) : -1;
}

// A row outside the list leaves the current item alone, but the actions are still updated, which
// matters when the last alternative has been deleted.
void TAlterSystemsForm::SelectRow(int row)
{
    TListViewWithHeader *list = m_ui->AlterSystemsResultList;
    if (row >= 0 && row < list->topLevelItemCount())
        list->setCurrentItem(list->topLevelItem(row));
    UpdateActions();
}

void TAlterSystemsForm::FillResultList()
{
    TListViewWithHeader *list = m_ui->AlterSystemsResultList;
    // Clearing also drops the current row, so a caller that wants to keep a selection must note
    // the row first and call SelectRow afterwards.
    list->clear();
    for (const TAlterSystemItem &item : m_study.Items) {
        TListItem row;
        item.FillListItem(row, list->Header()->Format);
        AddListRow(list, row);
    }
    UpdateActions();
}

void TAlterSystemsForm::UpdateActions()
{
    if (!SelectItemAction)
        return;
    const int i = SelectedRow();
    const int n = int(m_study.Items.size());
    SelectItemAction->setEnabled(i >= 0);
    DeleteItemAction->setEnabled(i >= 0);
    MoveUpItemAction->setEnabled(i > 0);
    // With three alternatives, row 0 can only move down, row 2 only up and row 1 both ways.
    // Without a selection i is -1 and both moves are off.
    MoveDownItemAction->setEnabled(i >= 0 && i < n - 1);
    AddItemAction->setEnabled(!m_ui->Title->text().isEmpty());
    // Needs a selected row and a title. It reads the state that AddItemAction was given on the
    // line before, so the two must stay in this order.
    ModifyItemAction->setEnabled(i >= 0 && AddItemAction->isEnabled());
}

void TAlterSystemsForm::ReadCriteria()
{
    qint32 flags = 0;
    for (int line = 0, bit = 0; line < m_ui->CheckListBox->count(); ++line) {
        if (AlterIsHeaderLine(line))
            continue;
        if (m_ui->CheckListBox->item(line)->checkState() == Qt::Checked)
            flags |= 1 << bit;
        ++bit;
    }
    m_study.Flags = flags;
}

void TAlterSystemsForm::ShowRecommendedGroups()
{
    QStringList lines;
    int group = 0;
    for (int line = 0; line < m_ui->CheckListBox->count(); ++line)
        if (AlterIsHeaderLine(line)) {
            // The group number is the count of headings passed so far, and the heading's own text
            // names the group in the memo.
            if (m_study.GroupRecommended(group))
                lines << m_ui->CheckListBox->item(line)->text();
            ++group;
        }
    m_ui->AlterSystemsMemo->setPlainText(lines.join(QLatin1Char('\n')));
}

void TAlterSystemsForm::ShowPrices()
{
    const TProjektOptions *options = PriceOptions();
    for (size_t row = 0; row < m_priceSources.size(); ++row) {
        const int type = m_priceSources[row];
        // Prices are stored in one unit and shown in the source's own; ReadPrices converts back.
        // Without options each price shows as zero.
        const float price = options ? options->EnergySourcePrice(type) : 0.0f;
        m_ui->PricesGrid->item(int(row), 1)->setText(AlterNumberText(PriceInDisplayUnit(type, price), 6));
    }
}

// Stops at the first number that does not read; the rows above it are already stored by then.
// Without m_prices the numbers are only checked.
bool TAlterSystemsForm::ReadPrices()
{
    for (size_t row = 0; row < m_priceSources.size(); ++row) {
        float shown = 0;
        if (!AlterReadNumber(m_ui->PricesGrid->item(int(row), 1)->text(), shown))
            return false;
        if (m_prices)
            m_prices->SetEnergySourcePrice(m_priceSources[row], PriceFromDisplayUnit(m_priceSources[row], shown));
    }
    return true;
}

// Fills the item in steps: texts, the two costs, the replaced systems, the new systems, then the
// price grid and the evaluation. A bad number ends it with false, and the item keeps what was read
// up to there. The evaluation therefore runs only when every number has been read.
bool TAlterSystemsForm::ReadItem(TAlterSystemItem &item)
{
    item.Clear();
    item.Title = m_ui->Title->text();
    item.Description = m_ui->Description->toPlainText();
    try {
        item.ReplacedSystemsPrice = ReadEditValue(m_ui->ReplacedSystemsPrice, PV_ANY);
        item.NewSystemsPrice = ReadEditValue(m_ui->NewSystemsPrice, PV_ANY);
    } catch (const std::exception &e) {
        ShowMessageBox(this, QString::fromUtf8(e.what()), MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    for (size_t i = 0; i < m_replaceable.size(); ++i)
        if (m_ui->ReplacedSystemsList->item(int(i))->checkState() == Qt::Checked)
            item.ReplacedSystems.push_back(m_replaceable[i]);
    // Cloned, so that later edits in the systems frame do not reach an alternative already in the
    // list.
    for (const auto &system : m_buildingCopy->Systems[0])
        item.NewSystems.append(system->Clone());
    if (!ReadPrices())
        return false;
    ClimateContext &climate = ProgramClimate();
    // The inputs below hold only a pointer to this object, so it must stay alive until Evaluate
    // has returned.
    const TENISO52010ZoneClimate zoneClimate(climate.Sun(), PriceOptions());
    TUnitCalcInputs inputs;
    inputs.Project = m_context.Project;
    inputs.Options = PriceOptions();
    inputs.Climate = &zoneClimate;
    inputs.Calculator = &climate.Sun();
    TZoneCalcContext context;
    // The building's own systems keep the results of the unit's calculation.
    Building work(m_building);
    item.Evaluate(work, m_unit, inputs, context);
    return true;
}

void TAlterSystemsForm::StoreStudy()
{
    // The evaluation text is taken from its editor only here, so m_study may hold an older one
    // until then.
    ReadCriteria();
    m_study.Evaluation = m_ui->Evaluations->toPlainText();
    m_study.StoreTo(m_unit);
}

void TAlterSystemsForm::OkButtonClick()
{
    StoreStudy();
    accept();
}

void TAlterSystemsForm::PrintButtonClick()
{
    // The document dialog is given the unit and not m_study, so the current study must be in the
    // unit before it opens. A later Cancel does not take this back.
    StoreStudy();
    TAlterSystemsDocForm document(this, m_unit, m_building, m_context);
    RunModalPlaced(document);
}

void TAlterSystemsForm::SelectItemActionExecute()
{
    const int i = SelectedRow();
    if (i < 0 || i >= int(m_study.Items.size()))
        return;
    const TAlterSystemItem &item = m_study.Items[size_t(i)];
    m_ui->Title->setText(item.Title);
    m_ui->Description->setPlainText(item.Description);
    m_ui->ReplacedSystemsPrice->setText(AlterNumberText(item.ReplacedSystemsPrice, 5));
    m_ui->NewSystemsPrice->setText(AlterNumberText(item.NewSystemsPrice, 5));
    for (size_t line = 0; line < m_replaceable.size(); ++line) {
        // Matched by comparing whole entries and not by row, since the alternative stores systems
        // and not line numbers.
        const bool replaced = std::find(item.ReplacedSystems.begin(), item.ReplacedSystems.end(), m_replaceable[line]) !=
                              item.ReplacedSystems.end();
        m_ui->ReplacedSystemsList->item(int(line))->setCheckState(replaced ? Qt::Checked : Qt::Unchecked);
    }
    // The copy is emptied first, so the systems of the alternative shown before do not mix with
    // these. The frame learns of the change through FillList.
    m_buildingCopy->ClearSystems(0);
    for (const auto &system : item.NewSystems)
        m_buildingCopy->InsertSystem(*system, 0);
    SystemsFrame1->FillList();
    UpdateActions();
}

void TAlterSystemsForm::AddItemActionExecute()
{
    if (!AddItemAction->isEnabled())
        return;
    TAlterSystemItem item;
    // An alternative whose reading stopped at a bad number is kept all the
    // same, with what was read; the user corrects it with Modify.
    ReadItem(item);
    m_study.Items.push_back(std::move(item));
    FillResultList();
}

void TAlterSystemsForm::ModifyItemActionExecute()
{
    const int i = SelectedRow();
    if (i < 0 || !ModifyItemAction->isEnabled())
        return;
    TAlterSystemItem item;
    ReadItem(item);
    m_study.Items[size_t(i)] = std::move(item);
    FillResultList();
    // The rebuilt list has lost its current row, so the row noted at the start is selected again.
    SelectRow(i);
}

void TAlterSystemsForm::DeleteItemActionExecute()
{
    const int i = SelectedRow();
    if (i < 0 || i >= int(m_study.Items.size()))
        return;
    m_study.Items.erase(m_study.Items.begin() + i);
    FillResultList();
    // Selects the row above the deleted one. Deleting row 2 selects row 1, and deleting row 0
    // selects the new row 0. If the list is now empty, SelectRow only updates the actions.
    SelectRow(i > 0 ? i - 1 : 0);
}

void TAlterSystemsForm::MoveItemActionExecute(int step)
{
    const int i = SelectedRow();
    const int j = i + step;
    // The selection is tested by itself because without one i is -1, and a step of 1 would give j
    // = 0, a valid index.
    if (i < 0 || j < 0 || j >= int(m_study.Items.size()))
        return;
    std::swap(m_study.Items[size_t(i)], m_study.Items[size_t(j)]);
    FillResultList();
    SelectRow(j);
}

void TAlterSystemsForm::RecalPricesButtonClick()
{
    // The grid must be stored first, because the recalculation takes its prices from the options
    // and not from the grid.
    if (!ReadPrices())
        return;
    m_study.RecalculateEconomics(PriceOptions());
    FillResultList();
}

void TAlterSystemsForm::PriceLoadButtonClick()
{
    const QStringList names = ChooseCertificateOpenFiles(this, AlterText("IDS_XML"), QStringLiteral("xml"), false);
    // Without writable options there is nothing to load into, and the chosen file is not read.
    if (names.isEmpty() || !m_prices)
        return;
    // What was read before a failure stays, as the file gave it.
    LoadEnergySourcesFile(m_prices->EnergySources, names.first());
    // Shown whether the loading succeeded or not, so the grid agrees with what the options now
    // hold.
    ShowPrices();
}

void TAlterSystemsForm::PriceSaveButtonClick()
{
    // Numbers typed into the grid reach the options here, so the file gets them too.
    if (!ReadPrices())
        return;
    const QString name = ChooseCertificateSaveFile(this, AlterText("IDS_XML"), QStringLiteral("xml"), true);
    if (name.isEmpty() || !CheckNotProjectFileName(name))
        return;
    const TProjektOptions *options = PriceOptions();
    // The whole source list is saved, not just the rows in the grid. Without options the built-in
    // list takes its place.
    const TEnergySourceList sources = options ? options->EnergySources : BuiltinEnergySources();
    QString error;
    if (!SaveEnergySourcesFile(sources, name, &error))
        ShowMessageBox(this, error, MB_ICONEXCLAMATION | MB_OK);
}

void RunAlterSystemsForm(QWidget *owner, TETZone &unit, Building &building, const ProjectContext &context)
{
    // These are the program's project options, which the dialog may change. If the pointer is
    // null, the dialog reads prices from the context and stores none.
    TProjektOptions *prices = Program().ProjektOptions;
    TAlterSystemsForm dialog(owner, unit, building, context, prices);
    // The result is not needed: the dialog works on references, and what was accepted is already
    // in the unit.
    dialog.RunPlaced();
}
