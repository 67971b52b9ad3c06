// The radiator adaptation wizard: the rooms and settings, the evaluation
// over the forward temperatures, and the list that writes the chosen point
// into the radiators.

#include "AdaptRadiatorsForm.h"

#include "ui_AdaptRadiatorsForm.h"

#include "EmitterFormHelpers.h"
#include "RadiatorModifyForm.h"

#include "app/dialogs/Hierarchy.h"
#include "ui/fabric/FabricFormSupport.h"
#include "app/dialogs/ModalRunner.h"
#include "core/ColorTags.h"
#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "widgets/ControlHelpers.h"
#include "widgets/ReadControlValue.h"
#include "hydraulics/network/HydraulicCalc.h"
#include "model/rooms/Room.h"
#include "reports/columns/CellFormat.h"
#include "widgets/listview/ListHeader.h"
#include "storage/DataModuleForm.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjectContext.h"
#include "widgets/controls/TreeWidgetView.h"

#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedBarSeries>
#include <QStackedWidget>
#include <QTreeWidgetItemIterator>
#include <QValueAxis>

#include <cmath>

using namespace emitterforms;

namespace {

// What the wizard keeps for the program's run: the settings last entered
// and the forward temperature last chosen.
struct AdaptRadiatorsMemory {
    // Filled by ReadSettings as a whole and by DrawFirstChart field by field. The next wizard of
    // the same run starts its edits from these values.
    RadiatorAdaptationSettings Settings;
    // FillList writes this and the index together. With no forward temperature to choose, they
    // become 0 and -1.
    float ForwardTemperature = 0;
    int ForwardIndex = 0;
};

// Returns a reference into the program's slot, so assigning through it changes what the next
// wizard opens with. Copy the settings first where a refused value must leave them untouched, as
// ReadSettings does.
AdaptRadiatorsMemory &Memory()
{
    return Program().Slot<AdaptRadiatorsMemory>();
}

QString Text(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

QString GeneralText(double value, int digits)
{
    return UserFloatToStrF(value, ffGeneral, digits, 0);
}

// m³/s between the forward temperature and the point's return.
double PointFlow(const AdaptRadPointStruct &point, double tf)
{
    // A return as warm as the forward, or warmer, carries no usable flow: the result is then 0
    // instead of a division by zero or a negative flow. Forward 50 and return 40 divide by 10;
    // forward 40 and return 40 give 0.
    const double dt = tf - point.BackwardTemperature;
    return dt > 0 ? point.Power / RadiatorAdaptationSettings::SpecificHeat / RadiatorAdaptationSettings::Density / dt
                  : 0.0;
}

// Reads the record's room anew from the project; false when it is no longer there or cannot be
// loaded. The adaptation records hold only names and a group, so whatever needs the room itself
// goes through here.
bool LoadRecordRoom(TDataModuleForm &project, const AdaptRadStruct &record, Room &room)
{
    // The search comes first because the name and ID below are taken from the project's current
    // item, which a successful search sets.
    if (!project.FindItem(ItemCode::Room, record.RoomGroup, record.RoomName))
        return false;
    // The path text stays empty, as the record carries only the group's number.
    room.SetPath(QString(), record.RoomGroup);
    room.SetNameAndID(project.CurrentItemName(), project.CurrentItemID());
    return room.LoadFromRecord(project);
}

// Recalculates the room and stores it when it is still in the project.
bool StoreRoom(TDataModuleForm &project, Room &room)
{
    // A room that cannot be calculated is not written, so the project keeps its former record.
    if (!room.Calculate(CurrentProjectContext().ProjektOptions))
        return false;
    // Searched again right before saving, because the project's current item may have moved since
    // the room was loaded.
    if (!project.FindItem(ItemCode::Room, room.GetGroup(), room.GetName()))
        return false;
    room.SaveToDB(project);
    return true;
}

} // namespace

// Counts, for each whole forward temperature of the run, the radiators that are too small, right
// or too big, and sums their flow. Needs Run.Records filled with points in temperature order:
// Points[n] is taken as the point at ForwardTempMin + n. A maximum below the minimum gives an
// empty result.
std::vector<AdaptEvaluationPoint> EvaluateAdaptation(const RadiatorAdaptationRun &run)
{
    const RadiatorAdaptationSettings &s = run.Settings;
    // The percentages become bounds on the ratio of power to requirement: PDiffMin 10 and PDiffMax
    // 20 give 0.9 and 1.2. Both bounds themselves still count as right.
    const double lo = (100 - s.PDiffMin) / 100;
    const double hi = (100 + s.PDiffMax) / 100;
    std::vector<AdaptEvaluationPoint> points;
    for (int tf = s.ForwardTempMin, n = 0; tf <= s.ForwardTempMax; ++tf, ++n) {
        AdaptEvaluationPoint p;
        p.ForwardTemperature = tf;
        double flow = 0;
        for (const AdaptRadStruct &record : run.Records) {
            // A record with fewer points than there are temperatures drops out of the later ones,
            // so the three counts can add up to less than the number of records.
            if (size_t(n) >= record.Points.size())
                continue;
            const AdaptRadPointStruct &point = record.Points[size_t(n)];
            // The surcharge raises the requirement before the comparison: 1000 W with PowerPlus 10
            // becomes 1100 W. With bounds of 0.9 and 1.2, a radiator giving 1000 W has the ratio
            // 0.91 and is right, while one giving 1400 W has 1.27 and is too big.
            const double required = record.RequiredPower * (s.PowerPlus / 100 + 1);
            // Nothing to cover: counted as too small rather than divided by.
            const double r = required > 0 ? point.Power / required : 0;
            if (required <= 0 || r < lo)
                ++p.TooSmall;
            else if (r > hi)
                ++p.TooBig;
            else
                ++p.Right;
            flow += PointFlow(point, tf);
        }
        // From m³/s to m³/h.
        p.Flow = flow * 3600;
        points.push_back(p);
    }
    return points;
}

// Copies the designer's widgets into the form's members, fills the room tree and shows the
// remembered settings. The order matters at the end: the charts are created before m_ready is set,
// and only then does DrawFirstChart draw instead of returning at once.
TAdaptRadiatorsForm::TAdaptRadiatorsForm(QWidget *owner)
    : TKVDialog(owner, HelpContext), m_ui(new Ui::TAdaptRadiatorsForm)
{
    m_ui->setupUi(this);
    PageControl = m_ui->PageControl;
    ItemView = m_ui->ItemView;
    AllButton = m_ui->AllButton;
    SelectedButton = m_ui->SelectedButton;
    Designeddt = m_ui->Designeddt;
    Optimaldt = m_ui->Optimaldt;
    dtMin = m_ui->dtMin;
    dtMax = m_ui->dtMax;
    PMin = m_ui->PMin;
    PMax = m_ui->PMax;
    VolumeMin = m_ui->VolumeMin;
    VolumeMax = m_ui->VolumeMax;
    PowerPanel = m_ui->PowerPanel;
    VolumePanel = m_ui->VolumePanel;
    Chart1 = m_ui->Chart1;
    ForwardTempMin = m_ui->ForwardTempMin;
    ForwardTempMax = m_ui->ForwardTempMax;
    PDiffMin = m_ui->PDiffMin;
    PDiffMax = m_ui->PDiffMax;
    PowerPlus = m_ui->PowerPlus;
    Chart2 = m_ui->Chart2;
    ItemList = m_ui->ItemList;
    ForwardTemp = m_ui->ForwardTemp;
    VolumeSum = m_ui->VolumeSum;
    AllItemsButton = m_ui->AllItemsButton;
    SelectedItemsButton = m_ui->SelectedItemsButton;
    ModifyButton = m_ui->ModifyButton;
    BackButton = m_ui->BackButton;
    NextButton = m_ui->NextButton;
    Cancel = m_ui->Cancel;
    FinishForm();

    // The two choices of rooms and of rows are each their own group.
    for (auto [a, b] : {std::pair{AllButton, SelectedButton}, std::pair{AllItemsButton, SelectedItemsButton}}) {
        // Radio buttons under one parent exclude each other by default, which would tie unrelated
        // choices together. The form owns the groups.
        auto *group = new QButtonGroup(this);
        group->addButton(a);
        group->addButton(b);
    }
    auto *mode = new QButtonGroup(this);
    mode->addButton(Designeddt);
    mode->addButton(Optimaldt);

    ApplyListFont({ItemView});
    ItemView->setHeaderHidden(true);
    // Double-clicking ticks a node through ItemDblClick, so the tree must not also open or close
    // it.
    ItemView->setExpandsOnDoubleClick(false);
    ItemView->clear();
    if (TDataModuleForm *project = Program().Project) {
        TTreeWidgetView view(ItemView);
        // The groups go in first; the index of their root is what the rooms are then added under.
        const int root = project->FillGroupTree(Languages().TextOrKey(QStringLiteral("IDS_PRINTCATEGORY+3")),
                                                ItemCode::RoomGroup, view, true);
        project->AddItemsToTree(ItemCode::Room, view, root);
    }
    ItemView->expandAll();
    // Every node gets its unticked state before the THierarchy object takes over the filled tree.
    THierarchy::SetAllStates(ItemView, THierarchy::Unchecked);
    ItemView->sortItems(0, Qt::AscendingOrder);
    m_hierarchy = std::make_unique<THierarchy>(ItemView);
    FollowShiftTicks(ItemView, ShiftDown);
    connect(ItemView, &QTreeWidget::itemDoubleClicked, this, [this] { ItemDblClick(); });
    AllButton->setChecked(true);

    // The columns come from the "AdaptRadiator" layout of the resources.
    SetUpEmitterList(ItemList, QStringLiteral("ListHeader1"), QStringLiteral("AdaptRadiator"),
                     QStringLiteral("AdaptRadiatorTitle"), {}, [this] { FillList(); });

    const RadiatorAdaptationSettings &s = Memory().Settings;
    dtMin->setText(GeneralText(s.dtMin, 3));
    dtMax->setText(GeneralText(s.dtMax, 3));
    PMin->setText(GeneralText(s.PMin, 4));
    PMax->setText(GeneralText(s.PMax, 4));
    ForwardTempMin->setText(GeneralText(s.ForwardTempMin, 3));
    ForwardTempMax->setText(GeneralText(s.ForwardTempMax, 3));
    PDiffMin->setText(GeneralText(s.PDiffMin, 3));
    PDiffMax->setText(GeneralText(s.PDiffMax, 3));
    PowerPlus->setText(GeneralText(s.PowerPlus, 3));
    VolumeMin->setText(GeneralText(s.VolumeMin, 3));
    VolumeMax->setText(GeneralText(s.VolumeMax, 3));
    (s.Optimal ? Optimaldt : Designeddt)->setChecked(true);
    // Called by hand because setChecked does not emit clicked, the signal ModeClick is connected
    // to.
    ModeClick();

    for (QChartView *view : {Chart1, Chart2}) {
        view->setChart(new QChart());
        // Axis labels in the language's number form.
        view->chart()->setLocalizeNumbers(true);
        view->setRenderHint(QPainter::Antialiasing);
    }
    // Mouse events of a chart view arrive at its viewport, not at the view, so eventFilter watches
    // the viewport.
    Chart2->viewport()->installEventFilter(this);

    connect(Designeddt, &QRadioButton::clicked, this, &TAdaptRadiatorsForm::ModeClick);
    connect(Optimaldt, &QRadioButton::clicked, this, &TAdaptRadiatorsForm::ModeClick);
    // Only these four edits shape the first chart. editingFinished comes when the user leaves the
    // field or presses Enter, not at each key, so half-typed numbers are not read.
    for (QLineEdit *edit : {dtMin, dtMax, PMin, PMax})
        connect(edit, &QLineEdit::editingFinished, this, &TAdaptRadiatorsForm::DrawFirstChart);
    connect(NextButton, &QPushButton::clicked, this, &TAdaptRadiatorsForm::NextButtonClick);
    connect(BackButton, &QPushButton::clicked, this, &TAdaptRadiatorsForm::BackButtonClick);
    connect(Cancel, &QPushButton::clicked, this, &TAdaptRadiatorsForm::reject);
    // The list is rebuilt only while its page is showing. A choice made on the chart page is
    // picked up by the FillList call in NextButtonClick.
    connect(ForwardTemp, &QComboBox::currentIndexChanged, this, [this] {
        if (PageControl->currentIndex() == 2)
            FillList();
    });
    connect(ModifyButton, &QPushButton::clicked, this, &TAdaptRadiatorsForm::ModifyButtonClick);
    connect(ItemList, &QTreeWidget::itemDoubleClicked, this, &TAdaptRadiatorsForm::ItemListDblClick);

    PageControl->setCurrentIndex(0);
    BackButton->setEnabled(false);
    m_ready = true;
    DrawFirstChart();
}

TAdaptRadiatorsForm::~TAdaptRadiatorsForm() = default;

// Closes only once the user confirms. Rooms already written by the list page stay written, as they
// went into the project at once.
void TAdaptRadiatorsForm::reject()
{
    if (ConfirmDialogCancel())
        done(IDCANCEL);
}

void TAdaptRadiatorsForm::ItemDblClick()
{
    QTreeWidgetItem *node = ItemView->currentItem();
    if (!node || !m_hierarchy)
        return;
    // A group ticks its whole branch, so it asks for Shift to be held; a single room needs only
    // the double click.
    if (THierarchy::IsGroupNode(node) && !ShiftDown)
        return;
    // Ticks count only in the selected-rooms mode (see Compute), so ticking a node switches to it.
    SelectedButton->setChecked(true);
    m_hierarchy->ToggleNode(node);
}

// Changes visibility only. ReadSettings reads the fields of both panels in either mode, so a
// hidden field must hold a readable value too.
void TAdaptRadiatorsForm::ModeClick()
{
    const bool designed = Designeddt->isChecked();
    PowerPanel->setVisible(designed);
    Chart1->setVisible(designed);
    VolumePanel->setVisible(!designed);
}

// Draws the designed temperature drop over the power and the flow that follows from it. Everything
// is rebuilt on each call, and the four values read here go straight into the remembered settings.
void TAdaptRadiatorsForm::DrawFirstChart()
{
    if (!m_ready)
        return;
    // A reference, not a copy: when one field is refused, the fields read before it are already
    // remembered.
    RadiatorAdaptationSettings &s = Memory().Settings;
    QChart *chart = Chart1->chart();
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes())
        chart->removeAxis(axis);
    auto *drop = new QLineSeries();
    drop->setName(Text("IDS_ADAPTDROPSERIES"));
    auto *flow = new QLineSeries();
    flow->setName(Text("IDS_ADAPTFLOWSERIES"));
    try {
        s.dtMin = ReadEditValue(dtMin, PV_NONNEGATIVE);
        s.dtMax = ReadEditValue(dtMax, PV_NONNEGATIVE);
        s.PMin = ReadEditValue(PMin, PV_NONNEGATIVE);
        s.PMax = ReadEditValue(PMax, PV_NONNEGATIVE);
        // The chart runs to one and a half times PMax, rounded up to a full 500 W: 1000 gives
        // 1500, and 1200 gives 1800 and so 2000.
        const double end = std::ceil(1.5 * s.PMax / 500) * 500;
        // Dividing by 60000 makes the flow below come out in l/min instead of m³/s.
        const double k = RadiatorAdaptationSettings::SpecificHeat * RadiatorAdaptationSettings::Density / 60000;
        *drop << QPointF(0, s.dtMin) << QPointF(s.PMin, s.dtMin) << QPointF(s.PMax, s.dtMax) << QPointF(end, s.dtMax);
        *flow << QPointF(0, 0);
        // A zero drop would divide by zero, so its point is left out here and in the steps below.
        if (s.dtMin > 0)
            *flow << QPointF(s.PMin, s.PMin / s.dtMin / k);
        // Power and drop both rise in a straight line between the limits, but their quotient does
        // not, so the flow curve is sampled in ten steps. From 500 W at 10 K to 1500 W at 20 K,
        // step 5 stands at 1000 W and 15 K.
        for (int i = 1; i <= 10; ++i) {
            const double p = s.PMin + (s.PMax - s.PMin) * i / 10.0;
            const double dt = s.dtMin + (s.dtMax - s.dtMin) * i / 10.0;
            if (dt > 0)
                *flow << QPointF(p, p / dt / k);
        }
        if (s.dtMax > 0)
            *flow << QPointF(end, end / s.dtMax / k);
    } catch (const Exception &) {
        // The edit has the focus; the chart keeps what it got.
    }
    // Series and axes must both belong to the chart before attachAxis can join them.
    chart->addSeries(flow);
    chart->addSeries(drop);
    auto *x = new QValueAxis();
    x->setTitleText(Text("IDS_ADAPTPOWERAXIS"));
    auto *left = new QValueAxis();
    left->setTitleText(Text("IDS_ADAPTFLOWAXIS"));
    auto *right = new QValueAxis();
    right->setTitleText(Text("IDS_ADAPTDROPAXIS"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(left, Qt::AlignLeft);
    chart->addAxis(right, Qt::AlignRight);
    flow->attachAxis(x);
    flow->attachAxis(left);
    drop->attachAxis(x);
    drop->attachAxis(right);
    // Scales an axis from 0 to the highest point of its series. Vertical axes get 10 % of
    // headroom, so a peak of 8 gives 0 to 8.8; the horizontal one ends exactly at the last point.
    // A series without points, as after a refused value, gets 0 to 1 so that the range is not
    // empty.
    const auto fit = [](QLineSeries *series, QValueAxis *axis, bool horizontal) {
        double top = 0;
        for (const QPointF &p : series->points())
            top = std::max(top, horizontal ? p.x() : p.y());
        axis->setRange(0, top > 0 ? top * (horizontal ? 1.0 : 1.1) : 1);
    };
    fit(drop, x, true);
    fit(flow, left, false);
    fit(drop, right, false);
    chart->legend()->setVisible(true);
}

// Reads all fields into a copy and stores it only at the end, so a refused value, which leaves by
// exception, changes nothing remembered.
void TAdaptRadiatorsForm::ReadSettings()
{
    RadiatorAdaptationSettings s = Memory().Settings;
    s.dtMin = ReadEditValue(dtMin, PV_NONNEGATIVE);
    s.dtMax = ReadEditValue(dtMax, PV_NONNEGATIVE);
    s.PMin = ReadEditValue(PMin, PV_NONNEGATIVE);
    s.PMax = ReadEditValue(PMax, PV_NONNEGATIVE);
    // Rounded to whole degrees, halves upwards: 54.4 becomes 54 and 54.5 becomes 55. The
    // evaluation, the temperature box and the point index all step by one degree.
    s.ForwardTempMin = int(std::floor(ReadEditValue(ForwardTempMin, PV_NONNEGATIVE) + 0.5f));
    s.ForwardTempMax = int(std::floor(ReadEditValue(ForwardTempMax, PV_NONNEGATIVE) + 0.5f));
    s.PDiffMin = ReadEditValue(PDiffMin, PV_NONNEGATIVE);
    s.PDiffMax = ReadEditValue(PDiffMax, PV_NONNEGATIVE);
    s.PowerPlus = ReadEditValue(PowerPlus, PV_NONNEGATIVE);
    s.VolumeMin = ReadEditValue(VolumeMin, PV_NONNEGATIVE);
    s.VolumeMax = ReadEditValue(VolumeMax, PV_NONNEGATIVE);
    s.Optimal = Optimaldt->isChecked();
    Memory().Settings = s;
}

// Rebuilds Run from the chosen rooms. Exceptions pass through to NextButtonClick, which shows them
// and stays on the first page.
void TAdaptRadiatorsForm::Compute()
{
    // Comes before Run is reset: if a field is refused, the previous run is still whole.
    ReadSettings();
    Run = RadiatorAdaptationRun();
    // Run keeps its own copy of the settings, so the later pages work with the values it was
    // computed with.
    Run.Settings = Memory().Settings;
    TDataModuleForm *project = Program().Project;
    if (!project)
        return;
    const bool all = AllButton->isChecked();
    QString path;
    for (QTreeWidgetItemIterator it(ItemView); *it; ++it) {
        const QTreeWidgetItem *node = *it;
        // The iterator meets a group before its rooms, so path holds the text of the group met
        // last. Skipping nodes without a parent also guarantees the parent read further down.
        if (THierarchy::IsGroupNode(node) || !node->parent()) {
            path = node->text(0);
            continue;
        }
        if (!all && THierarchy::NodeState(node) != THierarchy::Checked)
            continue;
        const qint32 group = THierarchy::NodeData(node->parent());
        if (!project->FindItem(ItemCode::Room, group, node->text(0)))
            continue;
        Room room;
        room.SetPath(path, group);
        room.SetNameAndID(project->CurrentItemName(), project->CurrentItemID());
        if (room.LoadFromRecord(*project))
            room.AdaptRadiators(Run);
    }
}

// Moves the wizard forward. Leaving the first page computes everything anew; leaving the chart
// page only fills the list for the temperature chosen.
void TAdaptRadiatorsForm::NextButtonClick()
{
    switch (PageControl->currentIndex()) {
    case 0:
        try {
            Compute();
        } catch (const Exception &e) {
            ShowMessageBox(this, e.Text(), MB_OK | MB_ICONEXCLAMATION, QString());
            return;
        }
        DrawEvaluationChart();
        {
            const QSignalBlocker block(ForwardTemp);
            ForwardTemp->clear();
            // One entry per degree in ascending order, so the box index equals the index into each
            // record's Points: from 35, entry 5 is 40. EvaluateAdaptation, FillList and
            // ModifyButtonClick rely on this match.
            for (int tf = Run.Settings.ForwardTempMin; tf <= Run.Settings.ForwardTempMax; ++tf)
                ForwardTemp->addItem(QString::number(tf));
            ForwardTemp->setCurrentIndex(ForwardTemp->count() > 0 ? 0 : -1);
        }
        PageControl->setCurrentIndex(1);
        BackButton->setEnabled(true);
        break;
    case 1:
        FillList();
        PageControl->setCurrentIndex(2);
        NextButton->setEnabled(false);
        break;
    default:
        break;
    }
}

// Going back keeps Run and the chosen temperature. They are replaced only when Next is pressed on
// the first page.
void TAdaptRadiatorsForm::BackButtonClick()
{
    if (PageControl->currentIndex() == 1) {
        PageControl->setCurrentIndex(0);
        BackButton->setEnabled(false);
    } else if (PageControl->currentIndex() == 2) {
        PageControl->setCurrentIndex(1);
        NextButton->setEnabled(true);
    }
}

// Draws the counts as stacked bars and the total flow as a line over the forward temperature. It
// reads only Run, so it can be repeated whenever a radiator has changed.
void TAdaptRadiatorsForm::DrawEvaluationChart()
{
    QChart *chart = Chart2->chart();
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes())
        chart->removeAxis(axis);
    const std::vector<AdaptEvaluationPoint> points = EvaluateAdaptation(Run);
    auto *small = new QBarSet(Text("IDS_ADAPTTOOSMALL"));
    auto *right = new QBarSet(Text("IDS_ADAPTRIGHT"));
    auto *big = new QBarSet(Text("IDS_ADAPTTOOBIG"));
    small->setColor(QColor(0xd9, 0x53, 0x4f));
    right->setColor(QColor(0x5c, 0xb8, 0x5c));
    big->setColor(QColor(0xf0, 0xad, 0x4e));
    auto *flow = new QLineSeries();
    flow->setName(Text("IDS_ADAPTVOLUMESERIES"));
    flow->setPen(QPen(QColor(0x1f, 0x3a, 0x93), 2));
    // Starts at 1 so that the count axis has a range even without any radiator.
    double topCount = 1;
    double topFlow = 0;
    for (const AdaptEvaluationPoint &p : points) {
        *small << p.TooSmall;
        *right << p.Right;
        *big << p.TooBig;
        flow->append(p.ForwardTemperature, p.Flow);
        topCount = std::max(topCount, double(p.TooSmall + p.Right + p.TooBig));
        topFlow = std::max(topFlow, p.Flow);
    }
    auto *bars = new QStackedBarSeries();
    bars->append({small, right, big});
    bars->setBarWidth(0.8);
    chart->addSeries(bars);
    chart->addSeries(flow);
    // One value axis for both: the bars stand at their index, so the axis
    // is shifted by the first temperature for the line's points.
    const double first = Run.Settings.ForwardTempMin;
    auto *x = new QValueAxis();
    x->setTitleText(Text("IDS_ADAPTFORWARDAXIS"));
    x->setRange(first - 0.5, Run.Settings.ForwardTempMax + 0.5);
    x->setLabelFormat(QStringLiteral("%d"));
    // A label every 5 K from a round temperature.
    x->setTickType(QValueAxis::TicksDynamic);
    // With a first temperature of 37 the labels stand at 40, 45 and so on.
    x->setTickAnchor(std::ceil(first / 5) * 5);
    x->setTickInterval(5);
    // The bars' own hidden axis, as wide as the visible one so that both stay aligned: for 35 to
    // 55 the visible axis runs from 34.5 to 55.5 and this one from -0.5 to 20.5, which puts bar 5
    // at 40.
    auto *barX = new QValueAxis();
    barX->setRange(-0.5, Run.Settings.ForwardTempMax - first + 0.5);
    barX->setVisible(false);
    auto *count = new QValueAxis();
    count->setRange(0, topCount);
    count->setLabelFormat(QStringLiteral("%d"));
    auto *volume = new QValueAxis();
    volume->setTitleText(Text("IDS_ADAPTVOLUMEAXIS"));
    volume->setRange(0, topFlow > 0 ? topFlow * 1.1 : 1);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(barX, Qt::AlignBottom);
    chart->addAxis(count, Qt::AlignLeft);
    chart->addAxis(volume, Qt::AlignRight);
    bars->attachAxis(barX);
    bars->attachAxis(count);
    flow->attachAxis(x);
    flow->attachAxis(volume);
    chart->legend()->setVisible(true);
}

// Turns a horizontal pixel position into the nearest forward temperature and selects it in the
// box. A click beyond the range finds no entry and leaves the choice as it was.
void TAdaptRadiatorsForm::ChooseOnChart(int x)
{
    QChart *chart = Chart2->chart();
    const QList<QAbstractSeries *> series = chart->series();
    // The position must be read on the line's axes, which count in degrees; the bars' axis counts
    // from 0.
    QLineSeries *line = nullptr;
    for (QAbstractSeries *s : series)
        if (auto *l = qobject_cast<QLineSeries *>(s))
            line = l;
    if (!line)
        return;
    // Only the horizontal position matters, so any height inside the view serves.
    const QPointF scene = Chart2->mapToScene(QPoint(x, Chart2->viewport()->height() / 2));
    const QPointF value = chart->mapToValue(chart->mapFromScene(scene), line);
    const int tf = int(std::floor(value.x() + 0.5));
    const int index = ForwardTemp->findText(QString::number(tf));
    if (index >= 0)
        ForwardTemp->setCurrentIndex(index);
}

// Pressing the mouse chooses the temperature and releasing it opens the list, so one click on the
// chart does both. The press is still passed on.
bool TAdaptRadiatorsForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Chart2->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            // This also runs on the chart page, where the box's change does not yet fill the list;
            // the release does that through NextButtonClick.
            ChooseOnChart(int(static_cast<QMouseEvent *>(event)->position().x()));
        } else if (event->type() == QEvent::MouseButtonRelease && PageControl->currentIndex() == 1) {
            NextButtonClick();
            return true;
        }
    }
    return TKVDialog::eventFilter(watched, event);
}

int TAdaptRadiatorsForm::SelectedIndex() const
{
    return ForwardTemp->currentIndex();
}

// Rebuilds the list and the total flow for the chosen forward temperature. Row i must stay record
// i of Run, because ModifyButtonClick and ItemListDblClick find the record by the row's index.
void TAdaptRadiatorsForm::FillList()
{
    if (ForwardTemp->count() > 0 && ForwardTemp->currentIndex() < 0) {
        // Without the block, the change of index would call FillList again from inside itself.
        const QSignalBlocker block(ForwardTemp);
        ForwardTemp->setCurrentIndex(0);
    }
    const int n = SelectedIndex();
    const double t = n >= 0 ? ForwardTemp->currentText().toDouble() : 0;
    Memory().ForwardIndex = n;
    Memory().ForwardTemperature = float(t);
    const QSignalBlocker block(ItemList);
    ItemList->clear();
    double sum = 0;
    const TListHeaderFormat &format = ItemList->Header()->Format;
    TDataModuleForm *project = Program().Project;
    const HydraulicCalcContext context = DialogCalcContext();
    for (const AdaptRadStruct &record : Run.Records) {
        // Ends the list instead of skipping the record: a gap would shift the later rows against
        // their records.
        if (n < 0 || size_t(n) >= record.Points.size())
            break;
        const AdaptRadPointStruct &point = record.Points[size_t(n)];
        const double flow = PointFlow(point, t);
        sum += flow;
        TListItem cells;
        bool first = true;
        for (int p = 0; p < format.ColumnCount(); ++p) {
            const TListHeaderFormatCol *column = format.GetColumn(p);
            if (!column || !column->Visible)
                continue;
            QString text;
            switch (column->ID) {
            case 0:
                text = record.RoomName + QLatin1Char('/') + record.RadiatorName;
                break;
            case 2:
                text = record.FamilyText;
                break;
            case 3:
                text = record.TypeText;
                break;
            case 4:
                text = FormatValue(*column, point.Power);
                break;
            case 5:
                text = FormatValue(*column, record.RequiredPower);
                break;
            case 6:
                text = FormatValue(*column, point.Power - record.RequiredPower);
                break;
            case 9:
                // Without a requirement there is nothing to take a percentage of, and the cell
                // stays empty.
                if (record.RequiredPower > 0) {
                    // Measured against the record's requirement without the PowerPlus surcharge:
                    // 1150 W for 1000 W is 15 %, shown in red when PDiffMax is 10.
                    const float ratio = (point.Power - record.RequiredPower) / record.RequiredPower * 100;
                    text = FormatValue(*column, ratio);
                    if (ratio > Run.Settings.PDiffMax || ratio < -Run.Settings.PDiffMin)
                        text = QStringLiteral("\\red ") + text;
                }
                break;
            case 7:
                text = FormatValue(*column, float(t - point.BackwardTemperature));
                break;
            case 8:
                // Litres per minute; the column with ID 10 shows the same flow in litres per hour.
                text = FormatValue(*column, float(flow * 60000));
                break;
            case 10:
                text = FormatValue(*column, float(flow * 3600000));
                break;
            case 11:
                if (project) {
                    // The valve's pressure loss is not in the record, so the room is loaded for
                    // this cell. This happens for each row, but only while the column is visible.
                    Room room;
                    if (LoadRecordRoom(*project, record, room))
                        if (const Radiator *radiator = room.FindRadiator(record.RadiatorName))
                            text = FormatValue(*column, radiator->GetValvePressureLoss(flow, context));
                }
                break;
            default:
                break;
            }
            // The first visible column becomes the caption and the others follow as sub-items, so
            // hiding or reordering columns needs no change here.
            if (first)
                cells.Caption = text;
            else
                cells.SubItems << text;
            first = false;
        }
        auto *row = new QTreeWidgetItem(ItemList);
        SetEmitterListRow(ItemList, row, cells);
    }
    VolumeSum->setText(GeneralText(sum * 3600, 4));
}

// Writes the chosen point into all listed radiators or only the selected ones, then reports how
// many were adapted.
void TAdaptRadiatorsForm::ModifyButtonClick()
{
    TDataModuleForm *project = Program().Project;
    if (!project)
        return;
    const int n = SelectedIndex();
    const bool onlySelected = SelectedItemsButton->isChecked();
    int count = 0;
    for (int i = 0; i < ItemList->topLevelItemCount() && size_t(i) < Run.Records.size(); ++i) {
        if (onlySelected && !ItemList->topLevelItem(i)->isSelected())
            continue;
        const AdaptRadStruct &record = Run.Records[size_t(i)];
        // Loaded anew for each record, even when several radiators share a room: the second one
        // then starts from the room already stored with the first one's change. Keeping a room
        // loaded earlier would overwrite that change.
        Room room;
        if (!LoadRecordRoom(*project, record, room))
            continue;
        count += room.ApplyRadiatorAdaptation(Run.ResultFor(record, n));
        if (StoreRoom(*project, room))
            Changed = true;
    }
    QString text = Languages().TextOrKey(QStringLiteral("IDS_ADAPTRADIATORSCOUNT"));
    text.replace(QStringLiteral("%d"), QString::number(count));
    ShowMessageBox(this, text, MB_OK, QString());
}

// Opens the radiator behind the row for editing, stores its room and refreshes the chart and the
// list.
void TAdaptRadiatorsForm::ItemListDblClick()
{
    TDataModuleForm *project = Program().Project;
    QTreeWidgetItem *current = ItemList->currentItem();
    if (!project || !current)
        return;
    const int index = ItemList->indexOfTopLevelItem(current);
    if (index < 0 || size_t(index) >= Run.Records.size())
        return;
    const AdaptRadStruct record = Run.Records[size_t(index)];
    Room room;
    if (!LoadRecordRoom(*project, record, room))
        return;
    Radiator *radiator = room.FindRadiator(record.RadiatorName);
    if (!radiator)
        return;
    // The dialog edits a copy, so cancelling leaves the room's radiator as it was.
    Radiator copy = *radiator;
    if (!ModifyRadiator(copy, room.Heating.Temp, this))
        return;
    *radiator = copy;
    if (!StoreRoom(*project, room))
        return;
    Changed = true;
    // The room is adapted again into the same Run before the chart and the list are redrawn from
    // it. If that fails the message is shown, but the room is already stored and the redraw still
    // follows.
    try {
        room.AdaptRadiators(Run);
    } catch (const Exception &e) {
        ShowMessageBox(this, e.Text(), MB_OK | MB_ICONEXCLAMATION, QString());
    }
    DrawEvaluationChart();
    FillList();
    // FillList has deleted all rows, so the earlier item pointer is no longer valid and the row is
    // found again by its index.
    if (QTreeWidgetItem *row = ItemList->topLevelItem(index)) {
        ItemList->setCurrentItem(row);
        ItemList->scrollToItem(row);
    }
}

// Runs the wizard modally. The two results are independent: rooms are stored as soon as they are
// changed on the list page, so the second can be true even when the wizard was cancelled.
AdaptRadiatorsOutcome RunAdaptRadiatorsForm(QWidget *owner)
{
    TAdaptRadiatorsForm wizard(owner);
    const int result = wizard.RunPlaced();
    return {result == IDOK, wizard.Changed};
}
