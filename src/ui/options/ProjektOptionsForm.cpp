/*
 * Lets the user edit a project's calculation options in a tabbed modal dialog and reports whether
 * the climate data changed. RunProjektOptionsDialog gives the form a copy of the options;
 * ShowOptions spreads it over the controls, ApplyOptions reads them back, and the copy replaces
 * the caller's options on OK. Some buttons write into the copy at once, others only fill controls
 * that ApplyOptions reads later. The hydraulic pages share one filling and one reading method,
 * which find their controls by slot number, so BindHydraulicPages has to run before them.
 * Snapshots taken at opening are what OKClick compares against.
 */
#include "ProjektOptionsForm.h"
#include "EPBDNormChoice.h"

#include "climate/ClimateOrigin.h"
#include "ui_ProjektOptionsForm.h"

#include "OptionsFileDialogs.h"

#include "app/dialogs/ModalRunner.h"
#include "core/ProductConstants.h"
#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "core/TextHelpers.h"
#include "widgets/Help.h"
#include "widgets/KeyedTextControls.h"
#include "widgets/ReadControlValue.h"
#include "widgets/TagBinding.h"
#include "widgets/TreeForComboForm.h"
#include "platform/Registry.h"
#include "platform/Xml.h"
#include "storage/EnergySources.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektSettingsFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Kept in a slot of Program(), looked up by this type, so the value outlives each form. It is 0,
// the first tab, until RememberPage has run once.
struct RememberedProjektOptionsPage {
    int Value = 0;
};
// Holds the callbacks that Button1Click and AddPointTypeRulesClick call. Both test their callback
// first and show a message when it is empty, so the form also works with no hooks set.
struct ProjektOptionsFormHooksSlot {
    ProjektOptionsFormHooks Value;
};

// Subkey under the product's registry key where the named summer profiles are kept: each value
// name is a profile name, and its text holds the table's numbers separated by semicolons.
const QString MeteorologyKey = QStringLiteral("Meteorology");

QString PoText(const QString &key)
{
    return Languages().GetLanguageText(key);
}

// A number in the general format with that many significant digits, with
// the user's decimal separator.
QString PoNumber(double value, int digits)
{
    return UserFloatToStrF(value, ffGeneral, digits, 0);
}

// ApplyOptions later reads the number back from this text, so a value keeps only the digits passed
// here: with 5 digits, 0.123456 comes back as 0.12346.
void PoShow(QLineEdit *edit, double value, int digits)
{
    edit->setText(PoNumber(value, digits));
}

// An index outside the list selects nothing instead of a wrong entry: 7 in a box of five entries
// gives -1. Reading the box back with currentIndex() then yields -1 as well, not the 7.
void PoSelect(QComboBox *box, int index)
{
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

// A QTableWidget has no item in a cell until one is set, so item() can be null. The item made here
// belongs to the table once setItem has taken it.
QTableWidgetItem *PoCell(QTableWidget *table, int row, int column)
{
    QTableWidgetItem *item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, column, item);
    }
    return item;
}

void PoSetCell(QTableWidget *table, int row, int column, const QString &text)
{
    PoCell(table, row, column)->setText(text);
}

// Used for headings and names. Only the edit flag is taken away, so the cell can still be
// selected, and PoSetCell can still change its text from code.
void PoFixedCell(QTableWidget *table, int row, int column, const QString &text)
{
    QTableWidgetItem *item = PoCell(table, row, column);
    item->setText(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
}

// Unlike PoCell this creates nothing: a cell without an item reads as an empty text, and the
// caller's parsing decides whether that is allowed.
QString PoCellText(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

// A cell through ParseValue; a wrong text raises with the cell current.
float PoReadCell(QTableWidget *table, int row, int column, int mode, bool emptyAllowed)
{
    try {
        return ParseValue(PoCellText(table, row, column), mode, emptyAllowed);
    } catch (const Exception &) {
        // The cell is made current before the exception goes on, so the user stands on the wrong
        // value when ApplyEnergySources or ApplyOptions catches it and puts its text in the status
        // line.
        table->setFocus();
        table->setCurrentCell(row, column);
        throw;
    }
}

// The hour values of the summer table: te, then the seven sun values.
float &PoHourValue(TProjektOptions::MeteorologyStruct &m, int hour, int column)
{
    // The result is a reference, so ShowOptions reads through it and ApplyOptions writes through
    // it, and both agree on which column is which field. Valid columns are 1 to 8; column 8 is the
    // default branch, and column 0 holds the hour's label and must not be passed. The hour runs
    // from 0 to 23.
    TProjektOptions::SunHour &s = m.Sun[size_t(hour)];
    switch (column) {
    case 1:
        return m.te[size_t(hour)];
    case 2:
        return s.Azimut;
    case 3:
        return s.z;
    case 4:
        return s.Dir;
    case 5:
        return s.Dif0;
    case 6:
        return s.Dif1;
    case 7:
        return s.Dif2;
    default:
        return s.Dif3;
    }
}

// The energy sources in display order whose price (or heating value) has a
// unit the grid shows.
QList<int> PoGridSources(bool prices)
{
    // The position in this list is the grid row. The constructor, ShowEnergySources and
    // ApplyEnergySources each build the list anew and count rows along it, so they must all use
    // this function: filtering differently in one of them would put a price on another source's
    // row.
    QList<int> types;
    for (const qint16 type : EnergySourceDisplayOrder()) {
        const int unit = prices ? GetEnergyPriceUnit(type) : GetHeatingValueUnit(type);
        if (unit == 0 || unit == 1)
            types << type;
    }
    return types;
}

// The type number is part of the text key: type 3 looks up "IDS_ENERGYSOURCETYPES+3".
QString PoSourceName(int type)
{
    return PoText(QStringLiteral("IDS_ENERGYSOURCETYPES+%1").arg(type));
}

// Entry i of the check list stands for bit i of EPBDSimpleCalcFlags and takes its text from
// "IDS_EPBDSIMPLECALCFLAGS+i". ShowOptions and ApplyOptions loop over the same count. ApplyOptions
// builds the flags from zero, so bits from 2 upwards are dropped on OK.
constexpr int PoCheckListItems = 2;

} // namespace

// Installs new callbacks and hands back the former ones, so that a caller can put them back later.
// The old value has to be moved out before the new one is assigned over it.
ProjektOptionsFormHooks SetProjektOptionsFormHooks(ProjektOptionsFormHooks hooks)
{
    ProjektOptionsFormHooks previous = std::move(Program().Slot<ProjektOptionsFormHooksSlot>().Value);
    Program().Slot<ProjektOptionsFormHooksSlot>().Value = std::move(hooks);
    return previous;
}

// Null both when the page has no control for the slot and when the control is of another class,
// since qobject_cast passes null through. Callers test the result and so skip what a page does not
// have.
QComboBox *TProjektOptionsForm::HydraulicPage::Combo(int slot) const
{
    return qobject_cast<QComboBox *>(Controls[size_t(slot)]);
}

// The same lookup for edits, with the same null result for a slot that is empty or holds another
// kind of control.
QLineEdit *TProjektOptionsForm::HydraulicPage::Edit(int slot) const
{
    return qobject_cast<QLineEdit *>(Controls[size_t(slot)]);
}

// The order of the steps matters. The unused tab goes before the page is chosen and the controls
// are bound; the lists and grids are filled before ShowOptions selects entries in them; and the
// signals are connected last, so that the first filling does not run the handlers. The options are
// held by reference and must outlive the form.
TProjektOptionsForm::TProjektOptionsForm(QWidget *owner, TProjektOptions &options, TDataModuleForm *project)
    : TKVDialog(owner, HelpContext), m_ui(new Ui::TProjektOptionsForm), m_options(options), m_project(project)
{
    m_ui->setupUi(this);
    FinishForm();
    Ui::TProjektOptionsForm &u = *m_ui;
    // The old radiator page has nothing on it: a tab merely hidden is still
    // reached with Ctrl+Tab, so it goes.
    u.PageControl->removeTab(u.PageControl->indexOf(u.Radiator));
    // removeTab only takes the page out of the tab widget and does not delete it. Deleting it
    // here, before BindHydraulicPages and the label search, also means that neither of them can
    // pick up a control from it.
    delete u.Radiator;
    u.Radiator = nullptr;
    // The remembered index was taken from a form whose radiator tab was already removed, so it has
    // to be applied after the removal too, or it would point to the neighbouring tab.
    u.PageControl->setCurrentIndex(RememberedOptionsPage());
    // Solar gains, summer loads and energy figures come from the climate
    // year; one that is not Hungarian is named under every page.
    u.ClimateOrigin->setText(BuiltinClimateOriginNote());
    u.ClimateOrigin->setVisible(!u.ClimateOrigin->text().isEmpty());

    FillItemsFromTexts(u.WallMassMode, QStringLiteral("IDS_WALLMASSTYPES+"));
    FillEPBDNormChoice(*u.EPBDCalculationNorm, u.EPBDCalculationNormHint, [](const QString &key) { return PoText(key); });
    FillItemsFromTexts(u.EPBDCalculationLimit, QStringLiteral("IDS_EPBDCALCLIMITS+"));
    FillItemsFromTexts(u.EPBDCalculationLimit2023, QStringLiteral("IDS_EPBDCALCLIMITS2023+"));
    for (int i = 0; i < PoCheckListItems; ++i) {
        auto *item = new QListWidgetItem(PoText(QStringLiteral("IDS_EPBDSIMPLECALCFLAGS+%1").arg(i)),
                                         u.EPBDSimpleCalcFlags);
        // ItemIsUserCheckable lets the user toggle the box. The check state is set explicitly
        // because a list item shows no check box until it has one.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }

    // The energy-source grids: the names in column 0, the CO2 grid with a
    // header row.
    for (QTableWidget *grid : {u.CO2Grid, u.PricesGrid, u.HeatingFactorGrid}) {
        grid->horizontalHeader()->hide();
        grid->verticalHeader()->hide();
        grid->setColumnWidth(0, 300);
    }
    PoFixedCell(u.CO2Grid, 0, 0, QString());
    PoFixedCell(u.CO2Grid, 0, 1, QStringLiteral("CO2"));
    PoFixedCell(u.CO2Grid, 0, 2, QStringLiteral("esus"));
    // Row 0 holds the headings, so the sources begin at row 1. ShowEnergySources and
    // ApplyEnergySources start at 1 for this grid and at 0 for the two others.
    int row = 1;
    for (const qint16 type : EnergySourceDisplayOrder())
        PoFixedCell(u.CO2Grid, row++, 0, PoSourceName(type));
    // Names the rows of a grid with the unit in brackets: for prices unit 0 takes the
    // IDS_PRICEPROKWH text and unit 1 the IDS_PRICEPROMJ text, for heating values
    // IDS_HEATINGFACTORPROKG and IDS_HEATINGFACTORPROM3. Other units do not occur, as
    // PoGridSources leaves them out.
    const auto unitRows = [](QTableWidget *grid, bool prices) {
        int r = 0;
        for (const int type : PoGridSources(prices)) {
            const int unit = prices ? GetEnergyPriceUnit(type) : GetHeatingValueUnit(type);
            const char *key = prices ? (unit == 0 ? "IDS_PRICEPROKWH" : "IDS_PRICEPROMJ")
                                     : (unit == 0 ? "IDS_HEATINGFACTORPROKG" : "IDS_HEATINGFACTORPROM3");
            PoFixedCell(grid, r++, 0, PoSourceName(type) + QStringLiteral(" [") + PoText(QLatin1String(key)) +
                                          QLatin1Char(']'));
        }
        // Cuts off the rows left over after the last source. It comes after the names are written,
        // so the grid must already bring enough rows from the form: a table takes no item outside
        // its rows.
        grid->setRowCount(r);
    };
    unitRows(u.PricesGrid, true);
    unitRows(u.HeatingFactorGrid, false);

    // Copies of the values as they were at opening. Loading a file or reading the fields changes
    // m_options but not these, so OKClick compares the final state with the opening one, whatever
    // happened in between.
    m_heatingSnapshot = options.Heating;
    m_meteorologySnapshot = options.Meteorology;
    m_energeticSnapshot = options.Energetic;

    {
        TRegistry registry;
        if (OpenProductRegistryKey(registry) && registry.OpenKey(MeteorologyKey, true))
            u.SummerMeteorologyName->addItems(registry.GetValueNames());
    }
    // Row 0 and column 0 of the summer table are headings. Hour h stands in row h + 1 and is
    // labelled with its middle: hour 13 is row 14, "13:30". The values fill columns 1 to 8.
    QTableWidget *summer = SummerTable();
    summer->horizontalHeader()->hide();
    summer->verticalHeader()->hide();
    for (int c = 0; c < 9; ++c)
        PoFixedCell(summer, 0, c, PoText(QStringLiteral("IDS_METEOROLOGYTABLE+%1").arg(c)));
    for (int h = 0; h < 24; ++h)
        PoFixedCell(summer, h + 1, 0, QStringLiteral("%1:30").arg(h));

    // m_lists is null when there is no device database. The methods that use it test for that, and
    // FillHydraulicPage then falls back on the stored names. It has to be loaded before
    // ShowOptions, which fills the hydraulic pages from it.
    m_lists = LoadHydraulicDeviceLists();
    BindHydraulicPages();
    // The labels showing the name macros are recognised by "MakroID" in their object name, so a
    // new one on the form becomes draggable by its name alone. eventFilter starts the drag.
    for (QLabel *label : findChildren<QLabel *>())
        if (label->objectName().contains(QLatin1String("MakroID"))) {
            label->setCursor(Qt::OpenHandCursor);
            label->installEventFilter(this);
            m_macroLabels << label;
        }

    // ShowOptions does not fill these controls and ApplyOptions does not read them, so they are
    // hidden: a number typed there would go nowhere.
    for (QWidget *w : std::initializer_list<QWidget *>{
             u.Label227, u.GroundWaterHeight, u.Label228, u.Label229, u.EarthLambda, u.Label230, u.Label231, u.Tetap,
             u.Label232, u.AcCalculate, u.Label233, u.A0Button, u.Ao, u.Label235, u.Cm, u.Label236, u.WindSpeed,
             u.Label237, u.Label238, u.EFactor, u.WindSpeedButton})
        w->hide();

    ShowOptions();

    connect(u.OK, &QPushButton::clicked, this, &TProjektOptionsForm::OKClick);
    connect(u.Cancel, &QPushButton::clicked, this, &TProjektOptionsForm::CancelClick);
    connect(u.LoadButton, &QPushButton::clicked, this, &TProjektOptionsForm::LoadButtonClick);
    connect(u.SaveButton, &QPushButton::clicked, this, &TProjektOptionsForm::SaveButtonClick);
    connect(u.FillSummerMeteorologyTableButton, &QPushButton::clicked, this,
            &TProjektOptionsForm::FillSummerMeteorologyTableButtonClick);
    connect(u.SummerMeteorologyUserDefined, &QCheckBox::clicked, this,
            &TProjektOptionsForm::SummerMeteorologyUserDefinedClick);
    connect(u.SummerMeteorologySaveButton, &QPushButton::clicked, this,
            &TProjektOptionsForm::SummerMeteorologySaveButtonClick);
    // activated is emitted for a choice by the user, not for setCurrentText, so showing the
    // options does not load a profile from the registry over the project's own values.
    connect(u.SummerMeteorologyName, &QComboBox::activated, this,
            [this](int index) { SummerMeteorologyNameClicked(m_ui->SummerMeteorologyName->itemText(index)); });
    connect(u.EPBDCalculationNorm, &QComboBox::currentIndexChanged, this,
            &TProjektOptionsForm::EPBDCalculationNormChange);
    connect(u.ByEN12831, &QCheckBox::clicked, this, &TProjektOptionsForm::ByEN12831Click);
    connect(u.Button1, &QPushButton::clicked, this, &TProjektOptionsForm::Button1Click);
    connect(u.LoadUniqueEnergeticMet, &QPushButton::clicked, this, &TProjektOptionsForm::LoadUniqueEnergeticMetClick);
    connect(u.EnergySourcesSaveButton, &QPushButton::clicked, this,
            &TProjektOptionsForm::EnergySourcesSaveButtonClick);
    connect(u.EnergySourcesLoadButton, &QPushButton::clicked, this,
            &TProjektOptionsForm::EnergySourcesLoadButtonClick);
    connect(u.LoadSunCalcButton, &QPushButton::clicked, this, &TProjektOptionsForm::LoadSunCalcButtonClick);
    connect(u.AddPointTypeRules, &QPushButton::clicked, this, &TProjektOptionsForm::AddPointTypeRulesClick);
    connect(u.A0Button, &QPushButton::clicked, this, [this] { ShowHelp(HelpContext); });
    // The lambdas capture the page number by value, since p and page are gone by the time a signal
    // arrives; the handlers look the page up again in m_pages. Controls a page lacks come back
    // null and are not connected.
    for (int p = 0; p < HydraulicOptionsKindCount; ++p) {
        const HydraulicPage &page = m_pages[size_t(p)];
        if (QComboBox *medium = page.Combo(2))
            connect(medium, &QComboBox::activated, this, [this, p] { MediumChange(p); });
        // The properties of a catalogue medium depend on the forward and backward temperatures, so
        // finishing either edit works them out again just as choosing another medium does.
        for (int slot : {0, 1})
            if (QLineEdit *edit = page.Edit(slot))
                connect(edit, &QLineEdit::editingFinished, this, [this, p] { MediumChange(p); });
        // A valve's type and mode boxes sit in neighbouring slots: 11 and 12 for valve 0, 13 and
        // 14 for valve 1.
        for (int valve : {0, 1})
            if (QComboBox *type = page.Combo(11 + 2 * valve))
                connect(type, &QComboBox::activated, this, [this, p, valve] { ValveTypeChange(p, valve); });
        // The name macros are dragged from the page's labels onto its
        // connection-name edits.
        for (int slot : {21, 22})
            if (QLineEdit *edit = page.Edit(slot)) {
                edit->setAcceptDrops(true);
                edit->installEventFilter(this);
                m_connectionEdits << edit;
            }
        for (int slot = 16; slot <= 19; ++slot)
            if (auto *button = qobject_cast<QAbstractButton *>(page.Controls[size_t(slot)]))
                connect(button, &QAbstractButton::clicked, this, [this, p, slot] { TreeButtonClick(p, slot); });
    }
}

TProjektOptionsForm::~TProjektOptionsForm() = default;

// A type of its own keeps the connection-name edits from treating other dragged text as a macro:
// eventFilter handles only drags that carry this format.
QString TProjektOptionsForm::NameMacroMimeType()
{
    return QStringLiteral("application/x-kalvend-namemacro");
}

// Does both ends of the macro drag: on a macro label it notes the macro at the press and starts
// the drag once the mouse has moved far enough; on a connection-name edit it accepts the drag and
// appends the macro. Returning true keeps the event from the widget. Whatever is not handled goes
// to the base class, so ordinary text drags reach the edit as usual.
bool TProjektOptionsForm::eventFilter(QObject *watched, QEvent *event)
{
    if (m_macroLabels.contains(watched)) {
        auto *label = static_cast<QLabel *>(watched);
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            // Cleared on each press, so a right click, a double click or a label without a macro
            // leaves it empty and the mouse moves that follow start no drag.
            m_dragMacro.clear();
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
                // The macro is the part before the equals sign: a label reading "AB=text" gives
                // "AB". Without the sign, or with nothing before it, indexOf gives -1 or 0 and no
                // macro is noted.
                const qsizetype eq = label->text().indexOf(QLatin1Char('='));
                if (eq > 0)
                    m_dragMacro = label->text().left(eq);
                m_dragStart = mouse->position().toPoint();
            }
            return true;
        }
        if (event->type() == QEvent::MouseMove && !m_dragMacro.isEmpty()) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // The start distance of the platform has to be covered first, so that a slightly shaky
            // click does not turn into a drag.
            if ((mouse->position().toPoint() - m_dragStart).manhattanLength() >= QApplication::startDragDistance()) {
                auto *drag = new QDrag(label);
                auto *data = new QMimeData;
                data->setData(NameMacroMimeType(), m_dragMacro.toUtf8());
                drag->setMimeData(data);
                // exec returns only when the drag has ended, by a drop or by being given up.
                // Clearing the macro afterwards stops further moves with the button still held
                // from starting a second drag.
                drag->exec(Qt::CopyAction);
                m_dragMacro.clear();
            }
            return true;
        }
    }
    if (m_connectionEdits.contains(watched)) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // The cast fits both event types, because QDragEnterEvent derives from QDragMoveEvent.
            // Both have to be accepted, or Qt would not deliver the drop.
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (drag->mimeData()->hasFormat(NameMacroMimeType())) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            if (drop->mimeData()->hasFormat(NameMacroMimeType())) {
                // The macro goes to the end of the rule, wherever it was dropped.
                auto *edit = static_cast<QLineEdit *>(watched);
                edit->setText(edit->text() + QString::fromUtf8(drop->mimeData()->data(NameMacroMimeType())));
                drop->acceptProposedAction();
                m_dragMacro.clear();
                return true;
            }
        }
    }
    return TKVDialog::eventFilter(watched, event);
}

int TProjektOptionsForm::RememberedOptionsPage()
{
    return Program().Slot<RememberedProjektOptionsPage>().Value;
}

// Called from OKClick and CancelClick before the dialog closes. The stored index counts the tabs
// without the removed radiator page.
void TProjektOptionsForm::RememberPage()
{
    Program().Slot<RememberedProjektOptionsPage>().Value = m_ui->PageControl->currentIndex();
}

void TProjektOptionsForm::ShowStatus(const QString &text)
{
    m_ui->StatusBar->setText(text);
}

QTableWidget *TProjektOptionsForm::SummerTable() const
{
    return m_ui->SummerMeteorologyValuesTable;
}

// The slot numbers are the contract between the form's Tags and this code: 0 and 1 forward and
// backward temperature, 2 medium, 3 to 5 its properties, 6 available pressure, 7 tube, 8 macro, 9
// and 10 the speed and pressure limits, 11 to 14 the two valves with their modes, 15 isolation, 16
// to 19 picker buttons, 20 smallest tube size, 21 and 22 connection names. A slot without a
// control stays null.
void TProjektOptionsForm::BindHydraulicPages()
{
    // A control belongs to a slot by its Tag: the page's base plus the slot;
    // of several with one Tag the last in the form's order counts.
    for (int p = 0; p < HydraulicOptionsKindCount; ++p) {
        HydraulicPage &page = m_pages[size_t(p)];
        page.Kind = HydraulicOptionsKind(p);
        const std::vector<QWidget *> bound =
            ControlsByTag(this, HydraulicKindInfo(page.Kind).TagBase, int(page.Controls.size()));
        std::copy(bound.begin(), bound.end(), page.Controls.begin());
    }
}

// The mode number is stored with each entry, because the position in the box says nothing about
// it: with modes 2 and 5 allowed, mode 5 is entry 1. A selected mode that is not allowed is not
// found, findData gives -1, and the box shows no choice; that is also how 9, no mode, is normally
// shown.
void TProjektOptionsForm::FillValveModes(QComboBox *modes, const QList<int> &allowed, int selected)
{
    modes->clear();
    for (const int m : allowed)
        modes->addItem(PoText(QStringLiteral("IDS_VALVEUSINGMODES+%1").arg(m)), m);
    modes->setCurrentIndex(modes->findData(selected));
}

// Shows one kind's stored defaults on its page. Which entries the boxes offer and which of them is
// selected comes from HydraulicOptions::Choices; this method places them and leaves out controls
// the page lacks. It runs again after a settings file is loaded, so each box is cleared before it
// is filled.
void TProjektOptionsForm::FillHydraulicPage(int p)
{
    const HydraulicPage &page = m_pages[size_t(p)];
    const HydraulicOptions &h = m_options.Hydraulic(page.Kind);
    // The mask limits the valves to those meant for this kind of element; 0xFFFF has all sixteen
    // bits set and so filters nothing out.
    const HydraulicChoices c = h.Choices(m_lists.get(), EveryValveForEveryElement() ? 0xFFFF : HydraulicKindInfo(page.Kind).ValveUsageMask, m_project);
    // Without the device database the stored names are offered as they are,
    // so that OK does not lose them.
    const auto fill = [this](QComboBox *box, HydraulicChoices::List list, const QString &stored) {
        if (!box)
            return;
        // The stored name is added only when the database is absent and the list does not already
        // have it selected. With a database present, an unknown name selects nothing.
        if (!m_lists && list.Selected < 0 && !stored.isEmpty()) {
            list.Items << stored;
            list.Selected = int(list.Items.size()) - 1;
        }
        box->clear();
        box->addItems(list.Items);
        PoSelect(box, list.Selected);
    };
    if (QLineEdit *forward = page.Edit(0)) {
        PoShow(forward, h.Medium.ForwardTemperature, 3);
        if (QLineEdit *backward = page.Edit(1))
            PoShow(backward, h.Medium.BackwardTemperature, 3);
    }
    if (QComboBox *medium = page.Combo(2)) {
        medium->clear();
        medium->addItems(c.Media.Items);
        PoSelect(medium, c.Media.Selected);
        // The last entry of the medium box is the user-defined one: with four entries that is
        // index 3. An empty box has -1 on both sides and so counts as user-defined too.
        // MediumChange and ReadHydraulicPage use the same test and must stay in step with it.
        const bool userDefined = medium->currentIndex() == medium->count() - 1;
        // A catalogue medium shows its properties at the mean of the page's
        // temperatures, as the elements made with these defaults are
        // calculated with them, not what was stored with other temperatures
        // or with a new medium's values.
        TMedium shown = h.Medium;
        if (!userDefined) {
            try {
                shown.Calculate();
            } catch (const Exception &) {
                // The stored values stay; the catalogue could not give them.
            }
        }
        // Only a user-defined medium's properties are typed; a catalogue
        // medium's are shown in the display form.
        const float values[3] = {shown.Ro, shown.Nu, shown.SpecificHeat};
        for (int i = 0; i < 3; ++i)
            if (QLineEdit *edit = page.Edit(3 + i)) {
                SetSwitchableField(edit, values[i], 4, userDefined);
            }
    }
    fill(page.Combo(7), c.Tubes, h.TubeType);
    fill(page.Combo(15), c.Isolations, h.IsolationType);
    const QString *valveTypes[2] = {&h.ValveType0, &h.ValveType1};
    const qint16 valveModes[2] = {h.ValveMode0, h.ValveMode1};
    for (int k = 0; k < 2; ++k) {
        QComboBox *type = page.Combo(11 + 2 * k);
        if (!type)
            continue;
        fill(type, c.Valves[k], *valveTypes[k]);
        if (QComboBox *modes = page.Combo(12 + 2 * k)) {
            // With the allowed modes known, the box offers those. Without the database only the
            // stored mode is offered, if it lies in 0 to 8, so that OK writes it back unchanged.
            // Otherwise the box stays empty, which ReadHydraulicPage stores as 9.
            if (!c.ValveModes[k].isEmpty())
                FillValveModes(modes, c.ValveModes[k], valveModes[k]);
            else if (!m_lists && valveModes[k] >= 0 && valveModes[k] <= 8)
                FillValveModes(modes, {valveModes[k]}, valveModes[k]);
            else
                modes->clear();
        }
    }
    fill(page.Combo(8), c.Makros, h.DefaultMakro);
    if (QLineEdit *edit = page.Edit(6))
        PoShow(edit, h.AvailablePressure, 6);
    if (QLineEdit *edit = page.Edit(9))
        PoShow(edit, h.SpeedMax, 3);
    if (QLineEdit *edit = page.Edit(10))
        PoShow(edit, h.PressureProMeterMax, 3);
    if (QLineEdit *edit = page.Edit(20))
        edit->setText(QString::number(h.TubeSizeMinimum));
    if (QLineEdit *first = page.Edit(21)) {
        first->setText(h.ConnectionName0);
        if (QLineEdit *second = page.Edit(22))
            second->setText(h.ConnectionName1);
    }
}

// The counterpart of FillHydraulicPage, slot by slot. A wrong number raises an exception that
// ApplyOptions catches; what was read before it is already in m_options. A page that has the
// forward edit must also have the backward one, and one with a medium box all three property
// edits, as these are used without a test.
void TProjektOptionsForm::ReadHydraulicPage(int p)
{
    const HydraulicPage &page = m_pages[size_t(p)];
    HydraulicOptions &h = m_options.Hydraulic(page.Kind);
    if (QLineEdit *forward = page.Edit(0)) {
        h.Medium.ForwardTemperature = ReadEditValue(forward, PV_POSITIVE);
        h.Medium.BackwardTemperature = ReadEditValue(page.Edit(1), PV_POSITIVE);
    }
    if (QComboBox *medium = page.Combo(2)) {
        // Passes the name together with whether it is the last, user-defined entry, as the text
        // alone does not tell the two cases apart.
        h.TakeMediumChoice(medium->currentText(), medium->currentIndex() == medium->count() - 1);
        // A field only shown (a catalogue medium's, or one just switched to
        // user-defined) gives the value it was filled with.
        h.Medium.Ro = ReadSwitchableField(page.Edit(3), PV_POSITIVE, h.Medium.Ro);
        h.Medium.Nu = ReadSwitchableField(page.Edit(4), PV_POSITIVE, h.Medium.Nu);
        h.Medium.SpecificHeat = ReadSwitchableField(page.Edit(5), PV_POSITIVE, h.Medium.SpecificHeat);
    }
    if (QComboBox *box = page.Combo(7))
        h.TubeType = box->currentText();
    if (QComboBox *box = page.Combo(15))
        h.IsolationType = box->currentText();
    QString *valveTypes[2] = {&h.ValveType0, &h.ValveType1};
    qint16 *valveModes[2] = {&h.ValveMode0, &h.ValveMode1};
    for (int k = 0; k < 2; ++k) {
        QComboBox *type = page.Combo(11 + 2 * k);
        if (!type)
            continue;
        *valveTypes[k] = type->currentText();
        // The mode comes from the data stored with the entry by FillValveModes, not from the
        // position in the box.
        const QComboBox *modes = page.Combo(12 + 2 * k);
        // 9: no mode chosen.
        *valveModes[k] = qint16(modes && modes->currentIndex() >= 0 ? modes->currentData().toInt() : 9);
    }
    if (QComboBox *box = page.Combo(8))
        h.DefaultMakro = box->currentText();
    if (QLineEdit *edit = page.Edit(6))
        h.AvailablePressure = ReadEditValue(edit, PV_NONNEGATIVE);
    if (QLineEdit *edit = page.Edit(9))
        h.SpeedMax = ReadEditValue(edit, PV_NONNEGATIVE);
    if (QLineEdit *edit = page.Edit(10))
        h.PressureProMeterMax = ReadEditValue(edit, PV_NONNEGATIVE);
    if (QLineEdit *edit = page.Edit(20)) {
        try {
            // StrToInt refuses numbers outside the 16-bit range, so the cast cannot change the
            // value.
            const qint16 dn = qint16(StrToInt(edit->text(), INT16_MIN, INT16_MAX));
            // The smallest size is one the pipe catalogue has, or none (0):
            // a DN no size has would leave the sizing no size to take.
            if (m_lists && dn != 0) {
                // With sizes 10, 15 and 20 in the catalogue, 12 raises a message naming "12" and
                // "10, 15, 20", while 15 and 0 pass. The exception is thrown inside the try block
                // on purpose: the catch below then sets the focus for it just as for a text that
                // is no number.
                const QList<qint16> dns = m_lists->TubeSizeDNs();
                if (!dns.contains(dn)) {
                    QStringList names;
                    for (qint16 each : dns)
                        names << QString::number(each);
                    throw Exception(SafeFormat(PoText(QStringLiteral("IDS_TUBESIZEMINIMUMNOTINCATALOGUE")),
                                               {QString::number(dn), names.join(QStringLiteral(", "))}));
                }
            }
            h.TubeSizeMinimum = dn;
        } catch (const Exception &) {
            edit->setFocus();
            throw;
        }
    }
    if (QLineEdit *first = page.Edit(21)) {
        h.ConnectionName0 = first->text();
        if (QLineEdit *second = page.Edit(22))
            h.ConnectionName1 = second->text();
    }
}

// Fills the controls from m_options, at opening and again after a settings file is loaded. It
// therefore has to work on controls that are already filled and, the second time, already
// connected. Handlers that set up dependent controls are called directly where a programmatic
// change does not trigger them.
void TProjektOptionsForm::ShowOptions()
{
    Ui::TProjektOptionsForm &u = *m_ui;
    const TProjektOptions &o = m_options;
    PoShow(u.OutSideTemp, o.Panel.OutSideTemp, 5);
    PoShow(u.InSideTemp, o.Panel.InSideTemp, 5);
    PoShow(u.OutSideRelHum, o.Panel.OutSideRelHum, 5);
    PoShow(u.InSideRelHum, o.Panel.InSideRelHum, 5);
    PoShow(u.DiffusionDays, o.Panel.DiffusionDays, 3);
    PoShow(u.FloorLevel, o.Panel.FloorLevel, 5);

    PoSelect(u.UsingMode, o.Building.UsingMode);
    PoSelect(u.WallMassMode, o.Building.WallMassMode);
    PoSelect(u.Pollution, o.Building.Pollution);
    PoShow(u.Compass, o.Building.Compass, 5);
    PoShow(u.Height, o.Building.Height, 5);
    PoShow(u.Height2, o.Building.CeilingHeight, 5);

    const TProjektOptions::EnergeticStruct &e = o.Energetic;
    {
        // On a second run the norm box is connected to EPBDCalculationNormChange, which would fire
        // in the middle of the filling. The signal is held back; the flag's visibility is set
        // below and the limit boxes by UpdateLimitCombos at the end.
        const QSignalBlocker quiet(u.EPBDCalculationNorm);
        PoSelect(u.EPBDCalculationNorm, e.EPBDCalculationNorm);
    }
    PoSelect(u.EPBDCalculationLimit, e.EPBDCalculationLimit);
    PoSelect(u.EPBDCalculationLimit2023, e.EPBDCalculationLimit2023);
    u.UniqueEnergeticMet->setChecked(e.UserDefined != 0);
    u.UniqueEnergeticMetName->setText(e.Name);
    PoShow(u.IDiffFactor, e.IDiffFactor, 5);
    // The flag applies to norm indexes up to 5. From 6 on it is hidden and shown unticked, and
    // ApplyOptions stores 0 for it.
    const bool sunInSus = u.EPBDCalculationNorm->currentIndex() < 6;
    u.SunInSus->setVisible(sunInSus);
    u.SunInSus->setChecked(sunInSus && e.SunInSus != 0);
    u.CoolingInSus->setChecked(e.CoolingInSus != 0);
    // Bit i decides box i: a stored value of 2 leaves the first box empty and ticks the second.
    for (int i = 0; i < PoCheckListItems; ++i)
        u.EPBDSimpleCalcFlags->item(i)->setCheckState((e.EPBDSimpleCalcFlags >> i) & 1 ? Qt::Checked : Qt::Unchecked);

    u.UserDefinedDistrictHeating->setChecked(e.DistrictHeating.UserDefined != 0);
    PoShow(u.DistrictHeatingnren, e.DistrictHeating.nren, 5);
    PoShow(u.DistrictHeatingren, e.DistrictHeating.ren, 5);
    PoShow(u.DistrictHeatingCO2, e.DistrictHeating.CO2, 5);
    u.UserDefinedDistrictCooling->setChecked(e.DistrictCooling.UserDefined != 0);
    PoShow(u.DistrictCoolingnren, e.DistrictCooling.nren, 5);
    PoShow(u.DistrictCoolingren, e.DistrictCooling.ren, 5);
    PoShow(u.DistrictCoolingCO2, e.DistrictCooling.CO2, 5);
    ShowEnergySources();

    const TProjektOptions::HeatingStruct &h = o.Heating;
    u.HeatingCalculate->setChecked(h.Calculate != 0);
    PoShow(u.HeatingOutSideTemp, h.OutSideTemp, 5);
    PoShow(u.HeatingInSideTemp, h.InSideTemp, 5);
    PoShow(u.TransFactor, h.TransFactor, 5);
    // The entries are created here and not in the constructor, so the box must be emptied first,
    // or the four modes would be listed twice after a file is loaded.
    u.FiltMode->clear();
    for (int i = 0; i < 4; ++i)
        u.FiltMode->addItem(PoText(QStringLiteral("IDS_FILTMODES+%1").arg(i)));
    PoSelect(u.FiltMode, h.FiltMode);
    PoShow(u.Portion, h.Portion, 5);
    PoShow(u.AirChangeFact, h.AirChangeFact, 5);
    u.PlusInfiltration->setChecked(h.PlusInfiltration != 0);
    PoShow(u.PlusAirChangeFact, h.PlusAirChangeFact, 5);
    u.SunShineFlag->setChecked(h.SunShineFlag != 0);
    u.ByEN12831->setChecked(h.ByEN12831 != 0);
    PoShow(u.HeatingOutSideAverageTemp, h.OutSideAverageTemp, 5);
    PoShow(u.fg1, h.Earthfg1, 5);
    PoShow(u.Gw, h.EarthGw, 5);
    u.n50CheckBox->setChecked(h.Byn50 != 0);
    PoShow(u.n50, h.n50, 5);
    PoShow(u.n50eFactor, h.n50eFactor, 5);
    PoShow(u.n50Epsilon, h.n50Epsilon, 5);
    // setChecked does not emit clicked, so the handler is called by hand to show or hide the
    // fields that belong to the switch.
    ByEN12831Click();

    u.CoolingCalculate->setChecked(o.Cooling.Calculate != 0);
    PoShow(u.CoolingInSideTemp, o.Cooling.InSideTemp, 5);
    u.SummerMeteorologyUserDefined->setChecked(o.Meteorology.UserDefined != 0);
    u.SummerMeteorologyName->setCurrentText(o.Meteorology.Name);
    SummerMeteorologyUserDefinedClick();
    TProjektOptions::MeteorologyStruct met = o.Meteorology;
    // A project that never had a profile of its own stores zeros; the table
    // then shows the built-in design day the calculation uses, not a day of
    // 0 °C and no sun.
    m_summerShownBuiltin = met.te == decltype(met.te){} && met.Sun == decltype(met.Sun){};
    // Only the local copy met gets the built-in day; m_options keeps its zeros. The flag stays set
    // so that ApplyOptions can tell an untouched built-in day from values the user entered.
    if (m_summerShownBuiltin) {
        met.te = TProjektOptions::SummerTemperatureProfile();
        met.Sun = TProjektOptions::StandardSunHours();
    }
    for (int hour = 0; hour < 24; ++hour)
        for (int c = 1; c <= 8; ++c)
            PoSetCell(SummerTable(), hour + 1, c, PoNumber(PoHourValue(met, hour, c), 4));

    // Only 1 means nearest; another stored number shows as biggest and is written back as 0. The
    // one-tube setting below works the same way.
    u.RadiatorNearest->setChecked(o.Radiator.Nearest == 1);
    u.RadiatorBiggest->setChecked(o.Radiator.Nearest != 1);
    PoShow(u.RadiatorCorrectionFactor, o.Radiator.CorrectionFactor, 3);
    PoShow(u.RadiatorPowerRequestPlus, o.Radiator.PowerRequestPlus, 3);
    PoShow(u.RadiatorTubeLength, o.Radiator.TubeLength, 3);
    PoShow(u.FHOversideTemperature, o.FloorHeating.OversideTemperature, 3);
    PoShow(u.FHOversidek, o.FloorHeating.Oversidek, 3);
    PoShow(u.FHLengthPlus, o.FloorHeating.TubeLengthPlus, 3);
    PoShow(u.FHRegisterVolume, o.FloorHeating.RegisterVolume, 3);
    PoSelect(u.FHLengthPlusMode, o.FloorHeating.TubeLengthPlusMode);
    PoShow(u.FHCForwardTemperature, o.FloorHeating.CoolingForwardTemperature, 3);
    PoShow(u.FHCBackwardTemperature, o.FloorHeating.CoolingBackwardTemperature, 3);
    PoShow(u.FHCOversideTemperature, o.FloorHeating.CoolingOversideTemperature, 3);
    u.OTNearest->setChecked(o.OneTubeRound.Nearest == 1);
    u.OTBiggest->setChecked(o.OneTubeRound.Nearest != 1);
    PoShow(u.OTCorrectionFactor, o.OneTubeRound.CorrectionFactor, 3);
    PoShow(u.ConsumerCForwardTemperature, o.Consumer.CoolingForwardTemperature, 3);
    PoShow(u.ConsumerCBackwardTemperature, o.Consumer.CoolingBackwardTemperature, 3);
    PoShow(u.HeatChangerCForwardTemperature, o.HeatChanger.CoolingForwardTemperature, 3);
    PoShow(u.HeatChangerCBackwardTemperature, o.HeatChanger.CoolingBackwardTemperature, 3);
    for (int p = 0; p < HydraulicOptionsKindCount; ++p)
        FillHydraulicPage(p);

    QLineEdit *zetas[8] = {u.PointZeta0, u.PointZeta1, u.PointZeta2, u.PointZeta3,
                           u.PointZeta4, u.PointZeta5, u.PointZeta6, u.PointZeta7};
    for (int i = 0; i < 8; ++i)
        PoShow(zetas[i], o.Point.PointZeta[size_t(i)], 3);
    u.DinPressureFromDN->setChecked(o.GetDinPressureFromDN());
    u.PointTypeRules->clear();
    for (const TPointTypeRuleItem &rule : o.Point.PointRule)
        new QTreeWidgetItem(u.PointTypeRules, rule.ListRowTexts());
    UpdateLimitCombos();
}

// Separate from ShowOptions because EnergySourcesLoadButtonClick needs just this part. The rows
// are walked in the order in which the constructor named them.
void TProjektOptionsForm::ShowEnergySources()
{
    Ui::TProjektOptionsForm &u = *m_ui;
    int row = 1;
    for (const qint16 type : EnergySourceDisplayOrder()) {
        PoSetCell(u.CO2Grid, row, 1, PoNumber(m_options.EnergySourceCO2Factor(type), 5));
        PoSetCell(u.CO2Grid, row, 2, PoNumber(m_options.EnergySourceEsus(type), 5));
        ++row;
    }
    // Prices are shown in the unit named in their row, so they pass through PriceInDisplayUnit
    // here and back through PriceFromDisplayUnit in ApplyEnergySources. Heating values are shown
    // as stored.
    row = 0;
    for (const int type : PoGridSources(true))
        PoSetCell(u.PricesGrid, row++, 1, PoNumber(PriceInDisplayUnit(type, m_options.EnergySourcePrice(type)), 6));
    row = 0;
    for (const int type : PoGridSources(false))
        PoSetCell(u.HeatingFactorGrid, row++, 1, PoNumber(m_options.EnergySourceHeatingFactor(type), 6));
}

// Reads the three grids back into m_options. It catches its own errors, shows them and returns
// false, so ApplyOptions and EnergySourcesSaveButtonClick only have to stop. Empty cells are
// allowed; a wrong one stops the reading, and the sources before it have already been taken over.
bool TProjektOptionsForm::ApplyEnergySources()
{
    Ui::TProjektOptionsForm &u = *m_ui;
    try {
        int row = 1;
        for (const qint16 type : EnergySourceDisplayOrder()) {
            m_options.SetEnergySourceCO2Factor(type, PoReadCell(u.CO2Grid, row, 1, PV_ANY, true));
            m_options.SetEnergySourceEsus(type, PoReadCell(u.CO2Grid, row, 2, PV_ANY, true));
            ++row;
        }
        row = 0;
        for (const int type : PoGridSources(true))
            m_options.SetEnergySourcePrice(type, PriceFromDisplayUnit(type, PoReadCell(u.PricesGrid, row++, 1, PV_ANY, true)));
        row = 0;
        for (const int type : PoGridSources(false))
            m_options.SetEnergySourceHeatingFactor(type, PoReadCell(u.HeatingFactorGrid, row++, 1, PV_ANY, true));
    } catch (const Exception &e) {
        ShowStatus(e.Text());
        return false;
    }
    return true;
}

// Reads the controls into m_options and stops at the first wrong value, with its message in the
// status line. Fields read before that are already changed by then; this does not reach the
// caller, because RunProjektOptionsDialog works on a copy. OKClick and SaveButtonClick go on only
// when it returns true.
bool TProjektOptionsForm::ApplyOptions()
{
    Ui::TProjektOptionsForm &u = *m_ui;
    TProjektOptions &o = m_options;
    const auto flag = [](const QAbstractButton *box) { return qint16(box->isChecked() ? 1 : 0); };
    try {
        o.Panel.OutSideTemp = ReadEditValue(u.OutSideTemp, PV_ANY);
        o.Panel.InSideTemp = ReadEditValue(u.InSideTemp, PV_ANY);
        o.Panel.OutSideRelHum = ReadEditValue(u.OutSideRelHum, PV_POSITIVE);
        o.Panel.InSideRelHum = ReadEditValue(u.InSideRelHum, PV_POSITIVE);
        o.Panel.DiffusionDays = ReadEditValue(u.DiffusionDays, PV_NONNEGATIVE);
        o.Panel.FloorLevel = ReadEditValue(u.FloorLevel, PV_ANY);
        o.Building.UsingMode = qint16(u.UsingMode->currentIndex());
        o.Building.WallMassMode = qint16(u.WallMassMode->currentIndex());
        o.Building.Pollution = qint16(u.Pollution->currentIndex());
        // The cast drops the fraction: 22.7 is stored as 22.
        o.Building.Compass = qint16(ReadEditValue(u.Compass, PV_ANY));
        o.Building.Height = ReadEditValue(u.Height, PV_POSITIVE);
        o.Building.CeilingHeight = ReadEditValue(u.Height2, PV_NONNEGATIVE);
        TProjektOptions::EnergeticStruct &e = o.Energetic;
        e.EPBDCalculationNorm = qint16(u.EPBDCalculationNorm->currentIndex());
        e.EPBDCalculationLimit = qint16(u.EPBDCalculationLimit->currentIndex());
        e.EPBDCalculationLimit2023 = qint16(u.EPBDCalculationLimit2023->currentIndex());

        // Own climate data counts only when a file has given it a name: a ticked box with an empty
        // Name is stored as 0. Without the flag the name is cleared too, so the two are either
        // both set or both empty. Name comes from LoadUniqueEnergeticMetClick and is not read from
        // the edit.
        e.UserDefined = qint16(u.UniqueEnergeticMet->isChecked() && !e.Name.isEmpty() ? 1 : 0);
        if (!e.UserDefined)
            e.Name.clear();
        e.SunInSus = qint16(e.EPBDCalculationNorm > 5 ? 0 : flag(u.SunInSus));
        e.CoolingInSus = flag(u.CoolingInSus);
        e.EPBDSimpleCalcFlags = 0;
        for (int i = 0; i < PoCheckListItems; ++i)
            if (u.EPBDSimpleCalcFlags->item(i)->checkState() == Qt::Checked)
                e.EPBDSimpleCalcFlags |= qint16(1 << i);

        e.DistrictHeating.UserDefined = flag(u.UserDefinedDistrictHeating);
        // The three factors are read only while the box is ticked. Unticked, the stored ones stay
        // as they were, and a wrong text in these fields does not hold up OK. District cooling
        // follows the same rule.
        if (e.DistrictHeating.UserDefined) {
            e.DistrictHeating.nren = ReadEditValue(u.DistrictHeatingnren, PV_NONNEGATIVE);
            e.DistrictHeating.ren = ReadEditValue(u.DistrictHeatingren, PV_NONNEGATIVE);
            e.DistrictHeating.CO2 = ReadEditValue(u.DistrictHeatingCO2, PV_NONNEGATIVE);
        }
        e.DistrictCooling.UserDefined = flag(u.UserDefinedDistrictCooling);
        if (e.DistrictCooling.UserDefined) {
            e.DistrictCooling.nren = ReadEditValue(u.DistrictCoolingnren, PV_NONNEGATIVE);
            e.DistrictCooling.ren = ReadEditValue(u.DistrictCoolingren, PV_NONNEGATIVE);
            e.DistrictCooling.CO2 = ReadEditValue(u.DistrictCoolingCO2, PV_NONNEGATIVE);
        }
    } catch (const Exception &e) {
        ShowStatus(e.Text());
        return false;
    }
    if (!ApplyEnergySources())
        return false;
    try {
        // The factor is capped at 1: an entered 1.5 is stored as 1, while 0.8 stays 0.8.
        o.Energetic.IDiffFactor = std::min(1.0f, ReadEditValue(u.IDiffFactor, PV_NONNEGATIVE));
        TProjektOptions::HeatingStruct &h = o.Heating;
        h.Calculate = flag(u.HeatingCalculate);
        h.OutSideTemp = ReadEditValue(u.HeatingOutSideTemp, PV_ANY);
        h.InSideTemp = ReadEditValue(u.HeatingInSideTemp, PV_ANY);
        h.TransFactor = ReadEditValue(u.TransFactor, PV_POSITIVE);
        h.FiltMode = qint16(u.FiltMode->currentIndex());
        h.Portion = ReadEditValue(u.Portion, PV_POSITIVE);
        h.AirChangeFact = ReadEditValue(u.AirChangeFact, PV_POSITIVE);
        h.PlusInfiltration = flag(u.PlusInfiltration);
        h.PlusAirChangeFact = ReadEditValue(u.PlusAirChangeFact, PV_NONNEGATIVE);
        h.SunShineFlag = flag(u.SunShineFlag);
        h.ByEN12831 = flag(u.ByEN12831);
        // These fields are hidden while the switch is off, so they are not read then: an error in
        // one of them would ask the user to mend a field that cannot be seen.
        if (h.ByEN12831) {
            h.OutSideAverageTemp = ReadEditValue(u.HeatingOutSideAverageTemp, PV_ANY);
            h.Earthfg1 = ReadEditValue(u.fg1, PV_ANY);
            h.EarthGw = ReadEditValue(u.Gw, PV_ANY);
            h.Byn50 = flag(u.n50CheckBox);
            h.n50 = ReadEditValue(u.n50, PV_ANY);
            h.n50eFactor = ReadEditValue(u.n50eFactor, PV_ANY);
            h.n50Epsilon = ReadEditValue(u.n50Epsilon, PV_ANY);
        }

        o.Cooling.Calculate = flag(u.CoolingCalculate);
        o.Cooling.InSideTemp = ReadEditValue(u.CoolingInSideTemp, PV_ANY);
        o.Meteorology.UserDefined = flag(u.SummerMeteorologyUserDefined);
        o.Meteorology.Name = u.SummerMeteorologyName->currentText();
        // Keeps the profile as it was before the cells overwrite it, for the case below. Name and
        // UserDefined are already the new ones, so only te and Sun may be put back from it.
        const TProjektOptions::MeteorologyStruct stored = o.Meteorology;
        for (int hour = 0; hour < 24; ++hour)
            for (int c = 1; c <= 8; ++c)
                PoHourValue(o.Meteorology, hour, c) = PoReadCell(SummerTable(), hour + 1, c, PV_ANY, false);
        // The built-in day shown in place of an empty profile is not stored
        // unless the user changed it.
        if (m_summerShownBuiltin && o.Meteorology.te == TProjektOptions::SummerTemperatureProfile()
            && o.Meteorology.Sun == TProjektOptions::StandardSunHours()) {
            o.Meteorology.te = stored.te;
            o.Meteorology.Sun = stored.Sun;
        }
        // Runs once the temperatures are final, after an untouched built-in day has been replaced
        // by the stored profile.
        o.UpdateMeteorologyTempOffset();

        o.Radiator.Nearest = qint16(u.RadiatorNearest->isChecked() ? 1 : 0);
        // Each kind is read with the settings of its own group, so the pages are called one by one
        // here, while ShowOptions loops up to HydraulicOptionsKindCount. A new kind needs a call
        // of its own in this method, or its page would be shown but not stored.
        ReadHydraulicPage(0);
        o.Radiator.CorrectionFactor = ReadEditValue(u.RadiatorCorrectionFactor, PV_POSITIVE);
        o.Radiator.PowerRequestPlus = ReadEditValue(u.RadiatorPowerRequestPlus, PV_NONNEGATIVE);
        o.Radiator.TubeLength = ReadEditValue(u.RadiatorTubeLength, PV_NONNEGATIVE);
        ReadHydraulicPage(1);
        o.FloorHeating.OversideTemperature = ReadEditValue(u.FHOversideTemperature, PV_ANY);
        o.FloorHeating.Oversidek = ReadEditValue(u.FHOversidek, PV_NONNEGATIVE);
        o.FloorHeating.TubeLengthPlus = ReadEditValue(u.FHLengthPlus, PV_NONNEGATIVE);
        o.FloorHeating.RegisterVolume = ReadEditValue(u.FHRegisterVolume, PV_NONNEGATIVE);
        o.FloorHeating.TubeLengthPlusMode = qint16(u.FHLengthPlusMode->currentIndex());
        o.FloorHeating.CoolingForwardTemperature = ReadEditValue(u.FHCForwardTemperature, PV_ANY);
        o.FloorHeating.CoolingBackwardTemperature = ReadEditValue(u.FHCBackwardTemperature, PV_ANY);
        o.FloorHeating.CoolingOversideTemperature = ReadEditValue(u.FHCOversideTemperature, PV_ANY);
        ReadHydraulicPage(2);
        o.OneTubeRound.Nearest = qint16(u.OTNearest->isChecked() ? 1 : 0);
        o.OneTubeRound.CorrectionFactor = ReadEditValue(u.OTCorrectionFactor, PV_POSITIVE);
        ReadHydraulicPage(3);
        o.Consumer.CoolingForwardTemperature = ReadEditValue(u.ConsumerCForwardTemperature, PV_ANY);
        o.Consumer.CoolingBackwardTemperature = ReadEditValue(u.ConsumerCBackwardTemperature, PV_ANY);
        ReadHydraulicPage(4);
        o.HeatChanger.CoolingForwardTemperature = ReadEditValue(u.HeatChangerCForwardTemperature, PV_ANY);
        o.HeatChanger.CoolingBackwardTemperature = ReadEditValue(u.HeatChangerCBackwardTemperature, PV_ANY);
        ReadHydraulicPage(5);
        o.SetDinPressureFromDN(u.DinPressureFromDN->isChecked());
        QLineEdit *zetas[8] = {u.PointZeta0, u.PointZeta1, u.PointZeta2, u.PointZeta3,
                               u.PointZeta4, u.PointZeta5, u.PointZeta6, u.PointZeta7};
        for (int i = 0; i < 8; ++i)
            o.Point.PointZeta[size_t(i)] = ReadEditValue(zetas[i], PV_ANY);
    } catch (const Exception &e) {
        ShowStatus(e.Text());
        return false;
    }
    return true;
}

// The two boxes never show together: norm indexes up to 7 use the first list of limits, 8 and
// above the 2023 one. With no norm chosen the index is -1 and the first list shows. The hidden box
// keeps its selection and is stored as well.
void TProjektOptionsForm::UpdateLimitCombos()
{
    const int norm = m_ui->EPBDCalculationNorm->currentIndex();
    m_ui->EPBDCalculationLimit->setVisible(norm < 8);
    m_ui->EPBDCalculationLimit2023->setVisible(norm > 7);
}

void TProjektOptionsForm::EPBDCalculationNormChange()
{
    m_ui->SunInSus->setVisible(m_ui->EPBDCalculationNorm->currentIndex() < 6);
    UpdateLimitCombos();
}

// Nothing closes while a field is wrong. After a successful read the result is compared with the
// snapshots, and only then are the page and the energy source defaults saved and the dialog
// accepted.
void TProjektOptionsForm::OKClick()
{
    if (!ApplyOptions())
        return;
    const TProjektOptions &o = m_options;
    const TProjektOptions::HeatingStruct &h = m_heatingSnapshot;
    const TProjektOptions::EnergeticStruct &e = m_energeticSnapshot;
    const TProjektOptions::MeteorologyStruct &m = m_meteorologySnapshot;
    // Lists the fields whose change makes the climate results outdated. The comparison is with the
    // state at opening, so a value changed and then set back does not count. Renaming the summer
    // profile without altering its values or its switch does not count either, nor does a new
    // inside temperature. A new option that affects the climate has to be added here.
    m_climateChanged = h.OutSideTemp != o.Heating.OutSideTemp || h.ByEN12831 != o.Heating.ByEN12831 ||
                       h.OutSideAverageTemp != o.Heating.OutSideAverageTemp ||
                       m.UserDefined != o.Meteorology.UserDefined ||
                       e.EPBDCalculationNorm != o.Energetic.EPBDCalculationNorm ||
                       e.EPBDCalculationLimit != o.Energetic.EPBDCalculationLimit ||
                       e.EPBDCalculationLimit2023 != o.Energetic.EPBDCalculationLimit2023 ||
                       e.SunInSus != o.Energetic.SunInSus || e.CoolingInSus != o.Energetic.CoolingInSus ||
                       e.UserDefined != o.Energetic.UserDefined || e.Name != o.Energetic.Name ||
                       e.IDiffFactor != o.Energetic.IDiffFactor || m.te != o.Meteorology.te ||
                       m.Sun != o.Meteorology.Sun;
    // The hook is optional. It runs before the dialog closes, while the caller's options still
    // hold the old values.
    if (m_climateChanged)
        if (const auto &clear = CurrentClimateHooks().ClearEPBDSun)
            clear();
    RememberPage();
    m_options.SaveEnergySourceDefaults();
    accept();
}

void TProjektOptionsForm::CancelClick()
{
    RememberPage();
    reject();
}

// Both ways of closing end here, as QDialog's accept() and reject() call done(). The question
// belongs here and not in CancelClick, so that Escape and the window's close button are covered
// too. Returning without the base call leaves the dialog open.
void TProjektOptionsForm::done(int result)
{
    // A cancelled dialog may ask first whether the changes are to be dropped.
    if (result != QDialog::Accepted && !ConfirmDialogCancel())
        return;
    TKVDialog::done(result);
}

void TProjektOptionsForm::LoadButtonClick()
{
    OptionsFileRequest r;
    r.DefaultExt = PoText(FileDialogKeyPrefix() + QStringLiteral("PROJEKTOPTIONSDEFAULTEXT"));
    r.Filter = PoText(FileDialogKeyPrefix() + QStringLiteral("PROJEKTOPTIONSFILTERS"));
    const auto file = ChooseOptionsFile(this, r);
    if (!file)
        return;
    // A file that does not read changes nothing; the status line says why.
    TProjektOptions loaded = m_options;
    QString error;
    try {
        if (!LoadProjektSettingsFile(loaded, *file, &error)) {
            ShowStatus(*file + QStringLiteral(": ") + error);
            return;
        }
    } catch (const Exception &e) {
        ShowStatus(e.Text());
        return;
    }
    // The loaded options replace the working copy as a whole, along with entries typed but not yet
    // read, and ShowOptions then redraws every page from them. The caller's options are still
    // untouched until OK.
    m_options = loaded;
    ShowOptions();
}

// The fields are read into m_options first, so the file holds what is on the screen. That reading
// stays even when no file is chosen, but it reaches the project only through OK.
void TProjektOptionsForm::SaveButtonClick()
{
    if (!ApplyOptions())
        return;
    OptionsFileRequest r;
    r.Save = true;
    r.DefaultExt = PoText(FileDialogKeyPrefix() + QStringLiteral("PROJEKTOPTIONSDEFAULTEXT"));
    r.Filter = PoText(FileDialogKeyPrefix() + QStringLiteral("PROJEKTOPTIONSFILTERS"));
    const auto file = ChooseOptionsFile(this, r);
    if (!file || !CheckNotProjectFileName(*file))
        return;
    QString error;
    if (!SaveProjektSettingsFile(m_options, *file, &error))
        ShowStatus(error);
}

// Fills the cells only; the values are taken over when ApplyOptions reads the table. In a project
// with an empty profile they still count as the untouched built-in day and are not stored, whereas
// in one with its own profile they replace it.
void TProjektOptionsForm::FillSummerMeteorologyTableButtonClick()
{
    TProjektOptions::MeteorologyStruct standard;
    standard.te = TProjektOptions::SummerTemperatureProfile();
    standard.Sun = TProjektOptions::StandardSunHours();
    for (int hour = 0; hour < 24; ++hour)
        for (int c = 1; c <= 8; ++c)
            PoSetCell(SummerTable(), hour + 1, c, PoNumber(PoHourValue(standard, hour, c), 4));
}

// Also called by ShowOptions, since setting the box from code emits no clicked signal. The table
// itself stays editable in both states.
void TProjektOptionsForm::SummerMeteorologyUserDefinedClick()
{
    const bool on = m_ui->SummerMeteorologyUserDefined->isChecked();
    m_ui->Label36->setEnabled(on);
    m_ui->SummerMeteorologyName->setEnabled(on);
    m_ui->SummerMeteorologySaveButton->setEnabled(on);
}

// Saves the table under the name in the box. The cell texts go in unparsed, row by row, each
// followed by a semicolon: 24 hours of 8 values make 192 fields. SummerMeteorologyNameClicked
// reads this format back.
void TProjektOptionsForm::SummerMeteorologySaveButtonClick()
{
    const QString name = m_ui->SummerMeteorologyName->currentText();
    if (name.isEmpty())
        return;
    TRegistry registry;
    if (!OpenProductRegistryKey(registry) || !registry.OpenKey(MeteorologyKey, true))
        return;
    QString value;
    for (int r = 1; r <= 24; ++r)
        for (int c = 1; c <= 8; ++c)
            value += PoCellText(SummerTable(), r, c) + QLatin1Char(';');
    registry.WriteString(name, value);
    if (!registry.CloseKey())
        ShowStatus(registry.LastError());
    // The name joins the list only if it is not there yet, so overwriting a profile does not
    // produce a second entry.
    if (m_ui->SummerMeteorologyName->findText(name) < 0)
        m_ui->SummerMeteorologyName->addItem(name);
}

// Puts a saved profile into the table. A name with no stored text leaves the table as it is. The
// project itself changes only when ApplyOptions reads the cells.
void TProjektOptionsForm::SummerMeteorologyNameClicked(const QString &name)
{
    QString value;
    {
        TRegistry registry;
        if (!OpenProductRegistryKey(registry) || !registry.OpenKey(MeteorologyKey, true))
            return;
        value = registry.ReadString(name).value_or(QString());
    }
    if (value.isEmpty())
        return;
    // SummerMeteorologySaveButtonClick stores the numbers with the user's decimal separator, which
    // may be a comma. Turning commas into points lets them all be read as plain numbers.
    value.replace(QLatin1Char(','), QLatin1Char('.'));
    // Fields are separated by ";"; a field that is not a number counts as 0,
    // so reading always ends.
    QList<float> numbers;
    const QStringList fields = value.split(QLatin1Char(';'));
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString field = fields[i].trimmed();
        // Each number is followed by a semicolon, so splitting 192 of them gives 193 parts, the
        // last one empty. Only that one is left out; an empty field in the middle counts as 0 and
        // keeps the later numbers in their places.
        if (field.isEmpty() && i == fields.size() - 1)
            break;
        float number = 0;
        try {
            number = ParseValue(field, PV_PLAINNUMBER);
        } catch (const Exception &) {
            number = 0;
        }
        numbers << number;
    }
    // Each hour holds count / 24 numbers; the table takes at most eight of
    // them, and an hour's further values are passed over.
    const int perHour = int(numbers.size() / 24);
    const int n = std::min(perHour, 8);
    // The cells are set to 0 first, so that nothing of the former profile stays in columns the
    // saved one does not cover.
    for (int r = 1; r <= 24; ++r)
        for (int c = 1; c <= 8; ++c)
            PoSetCell(SummerTable(), r, c, QStringLiteral("0"));
    // Hour r starts at number r * perHour. With 240 numbers there are 10 per hour, hour 1 starts
    // at number 10, and its last two are skipped. With 48 there are 2 per hour, and columns 3 to 8
    // stay 0. Fewer than 24 numbers give perHour 0 and a table of zeros.
    for (int r = 0; r < 24 && perHour > 0; ++r)
        for (int c = 0; c < n; ++c)
            PoSetCell(SummerTable(), r + 1, c + 1, PoNumber(numbers[r * perHour + c], 4));
}

// Called by the click and by ShowOptions. The fields are hidden with their contents intact, so
// switching off and on again brings the typed values back.
void TProjektOptionsForm::ByEN12831Click()
{
    const bool on = m_ui->ByEN12831->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{m_ui->Label248, m_ui->HeatingOutSideAverageTemp, m_ui->Label249,
                                                        m_ui->EarthGroupBox, m_ui->n50GroupBox})
        w->setVisible(on);
}

// The callback returns its choice as texts, which go into the two edits only if it reports
// success. They are checked later, like typed values, when ApplyOptions reads them.
void TProjektOptionsForm::Button1Click()
{
    const auto &pick = Program().Slot<ProjektOptionsFormHooksSlot>().Value.PickN50Factors;
    if (!pick) {
        ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_NOTAVAILABLE")), MB_ICONINFORMATION | MB_OK);
        return;
    }
    QString eFactor, epsilon;
    if (pick(this, eFactor, epsilon)) {
        m_ui->n50eFactor->setText(eFactor);
        m_ui->n50Epsilon->setText(epsilon);
    }
}

void TProjektOptionsForm::AddPointTypeRulesClick()
{
    const auto &edit = Program().Slot<ProjektOptionsFormHooksSlot>().Value.EditPointRules;
    if (!edit) {
        ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_NOTAVAILABLE")), MB_ICONINFORMATION | MB_OK);
        return;
    }
    // The rules are edited in the working copy itself, so ApplyOptions has nothing to read for
    // them. The list is then rebuilt from whatever the callback left there.
    edit(this, m_options.Point.PointRule);
    m_ui->PointTypeRules->clear();
    for (const TPointTypeRuleItem &rule : m_options.Point.PointRule)
        new QTreeWidgetItem(m_ui->PointTypeRules, rule.ListRowTexts());
}

// The climate file goes straight into the working copy, and the edit only shows the name found in
// it. The check box is not ticked here; if it is unticked at OK, ApplyOptions clears the name and
// the data counts as not user-defined.
void TProjektOptionsForm::LoadUniqueEnergeticMetClick()
{
    OptionsFileRequest r;
    r.Filter = QStringLiteral("Xml fájlok *.xml|*.xml|Minden fájlt *.*|*.*");
    const auto file = ChooseOptionsFile(this, r);
    if (!file)
        return;
    QString error;
    if (LoadClimateDataFile(m_options, *file, &error))
        m_ui->UniqueEnergeticMetName->setText(m_options.Energetic.Name);
    else
        ShowStatus(error);
}

// Reads just the three grids before saving, so a wrong value on another page does not prevent it.
void TProjektOptionsForm::EnergySourcesSaveButtonClick()
{
    if (!ApplyEnergySources())
        return;
    OptionsFileRequest r;
    r.Save = true;
    r.Filter = PoText(QStringLiteral("IDS_XML"));
    r.DefaultExt = QStringLiteral("xml");
    const auto file = ChooseOptionsFile(this, r);
    if (!file || !CheckNotProjectFileName(*file))
        return;
    QString error;
    if (!SaveEnergySourcesFile(m_options.EnergySources, *file, &error))
        ShowStatus(error);
}

void TProjektOptionsForm::EnergySourcesLoadButtonClick()
{
    OptionsFileRequest r;
    r.Filter = PoText(QStringLiteral("IDS_XML"));
    r.DefaultExt = QStringLiteral("xml");
    const auto file = ChooseOptionsFile(this, r);
    if (!file)
        return;
    // What was read before an error stays, as the file's reader leaves it;
    // the status line says why the rest was not.
    QString error;
    if (!LoadEnergySourcesFile(m_options.EnergySources, *file, &error))
        ShowStatus(*file + QStringLiteral(": ") + error);
    // Runs after a failure as well, so the grids show what the sources now really hold. Entries
    // typed but not yet read are replaced.
    ShowEnergySources();
}

// Fills the summer table from the XML result of a sun calculation. A document with another root
// element is passed over without a message. The values go into the cells only and are checked when
// ApplyOptions reads them.
void TProjektOptionsForm::LoadSunCalcButtonClick()
{
    OptionsFileRequest r;
    r.Filter = QStringLiteral("Xml fájlok *.xml|*.xml|Minden fájlt *.*|*.*");
    const auto file = ChooseOptionsFile(this, r);
    if (!file)
        return;
    XmlDocument document;
    QString error;
    if (!document.LoadFile(*file, &error)) {
        ShowMessageBox(this, error, MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    const XmlNode root = document.DocumentElement();
    if (root.IsNull() || root.Name() != QLatin1String("SunCalcResult"))
        return;
    QTableWidget *table = SummerTable();
    // An attribute that is not a number counts as 0. The literal must be a float: the lambda's two
    // returns have to deduce the same type.
    const auto number = [](const XmlNode &node, const char *name) {
        try {
            return ParseValue(node.Attribute(QLatin1String(name)), PV_ANY, true);
        } catch (const Exception &) {
            return 0.0f;
        }
    };
    for (const XmlNode &day : root.ChildElements()) {
        if (day.Name() != QLatin1String("MetDay"))
            continue;
        // The first hour of a day goes to row 2, the one labelled 1:30, and the 24th wraps round
        // to row 1, 0:30. Each day starts at row 2 again, so with several days in the file the
        // later ones overwrite the earlier.
        int row = 2;
        for (const XmlNode &hour : day.ChildElements()) {
            if (hour.Name() != QLatin1String("MetHour"))
                continue;
            const std::pair<int, const char *> plain[] = {{1, "AirTemp"}, {4, "IDIR"},     {5, "IDIFF_f"},
                                                          {6, "IDIFF_i"}, {7, "IDIFF_v"}, {8, "IDIFF_f2"}};
            // These attributes are copied as text, unparsed, into the column given beside the
            // name. A missing attribute leaves its cell as it was.
            for (const auto &[column, name] : plain)
                if (const auto text = hour.AttributeValue(QLatin1String(name)))
                    PoSetCell(table, row, column, *text);
            // The file's angles are converted to those of the table: the azimuth is shifted by 180
            // degrees, so -30 becomes 150, and the sun's height becomes its distance from the
            // zenith, so a height of 35 gives 55.
            PoSetCell(table, row, 2, PoNumber(number(hour, "Azimut") + 180.0, 4));
            PoSetCell(table, row, 3, PoNumber(90.0 - number(hour, "SunHeight"), 4));
            if (++row > 24)
                row = 1;
        }
    }
}

// Runs after another medium is chosen or a temperature edit is finished. A user-defined medium
// gets its three property fields opened for typing. For a catalogue medium the properties are
// worked out anew, stored in m_options and shown locked; if the temperatures or the catalogue do
// not allow it, the old figures stay and the status line gives the reason.
void TProjektOptionsForm::MediumChange(int p)
{
    const HydraulicPage &page = m_pages[size_t(p)];
    QComboBox *medium = page.Combo(2);
    if (!medium)
        return;
    const bool userDefined = medium->currentIndex() == medium->count() - 1;
    for (int slot = 3; slot <= 5; ++slot)
        if (QLineEdit *edit = page.Edit(slot))
            SetSwitchableFieldEditable(edit, userDefined);
    if (userDefined)
        return;
    HydraulicOptions &h = m_options.Hydraulic(page.Kind);
    QString error;
    try {
        const float forward = ReadEditValue(page.Edit(0), PV_POSITIVE);
        const float backward = ReadEditValue(page.Edit(1), PV_POSITIVE);
        if (!h.ApplyMediumChoice(medium->currentText(), forward, backward, &error)) {
            ShowStatus(error);
            return;
        }
    } catch (const Exception &e) {
        ShowStatus(e.Text());
        return;
    }
    SetSwitchableField(page.Edit(3), h.Medium.Ro, 4, false);
    SetSwitchableField(page.Edit(4), h.Medium.Nu, 4, false);
    SetSwitchableField(page.Edit(5), h.Medium.SpecificHeat, 4, false);
}

// Offers the modes the new valve type allows and keeps the chosen one if it is among them. Without
// the database, or for a type with no known modes, the box is left as it is.
void TProjektOptionsForm::ValveTypeChange(int p, int valve)
{
    const HydraulicPage &page = m_pages[size_t(p)];
    QComboBox *type = page.Combo(11 + 2 * valve);
    QComboBox *modes = page.Combo(12 + 2 * valve);
    if (!type || !modes || !m_lists)
        return;
    const QList<int> allowed = m_lists->ValveModes(type->currentText());
    if (allowed.isEmpty())
        return;
    // With nothing chosen 9 is passed on, the same number ReadHydraulicPage stores for no mode.
    const int selected = modes->currentIndex() >= 0 ? modes->currentData().toInt() : 9;
    FillValveModes(modes, allowed, selected);
}

void TProjektOptionsForm::TreeButtonClick(int p, int slot)
{
    // Buttons 16 to 19 open the picker for the boxes in slots 7, 15, 11 and 13: tube, isolation
    // and the two valve types. Button 18, for example, takes entry 2 and so slot 11.
    static const int targets[4] = {7, 15, 11, 13};
    const int target = targets[slot - 16];
    QComboBox *box = m_pages[size_t(p)].Combo(target);
    if (!box || box->count() == 0)
        return;
    std::unique_ptr<TTreeForComboForm> picker = TTreeForComboForm::CreateFromItems(this, box);
    if (RunModal(*picker) != IDOK)
        return;
    // activated is emitted only for a choice made in the box itself, so after the picker the modes
    // of a valve have to be brought up to date by hand.
    if (target == 11 || target == 13)
        ValveTypeChange(p, target == 11 ? 0 : 1);
}

// The form holds a reference to the copy, so the copy is declared first and outlives it. Both
// outputs are written only on OK: after a cancel the options are unchanged and climateChanged
// keeps the value the caller gave it, so the caller has to initialise it.
bool RunProjektOptionsDialog(QWidget *owner, TProjektOptions &options, TDataModuleForm *project,
                             bool &climateChanged)
{
    TProjektOptions copy = options;
    TProjektOptionsForm form(owner, copy, project);
    if (form.RunPlaced() != IDOK)
        return false;
    climateChanged = form.ClimateChanged();
    options = copy;
    return true;
}
