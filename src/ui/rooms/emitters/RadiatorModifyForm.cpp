/*
 * Edits a radiator and plots how its power and volume flow depend on the return temperature. The
 * constructor fills the controls, calculates once and connects the signals; m_ready then lets the
 * handlers act on changes. An edited value passes through ValueChanged to ReadControls, which
 * writes it into the radiator and has the hydraulics page read its own controls, and then to
 * Recalculate, which refreshes values and chart. Family, main type and size changes alter the
 * radiator's type directly and refresh the displays afterwards. ModifyRadiator runs all this on a
 * copy and hands it back only after OK.
 */
#include "RadiatorModifyForm.h"

#include "ui_RadiatorModifyForm.h"

#include "EmitterFormHelpers.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "widgets/ControlHelpers.h"
#include "widgets/ReadControlValue.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "devicedb/items/RadiatorDBItem.h"
#include "hydraulics/emitters/Radiator.h"
#include "hydraulics/network/HydraulicCalc.h"
#include "ui/network/hydraulic/HydraulicDialogPage.h"
#include "ui/network/hydraulic/HydraulicPage.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QScatterSeries>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QGraphicsLayout>
#include <QValueAxis>

#include <cmath>

using namespace emitterforms;

namespace {

// Returns a reference into the radiator, so what ReadControls assigns through it is stored at
// once. Mode 0 is the one this form reads and displays.
TMedium &HeatingMedium(Radiator &radiator)
{
    return radiator.GetHydraulic().Modes[0].Medium;
}

// The page shown when the dialog was last closed, for the program's run.
struct RememberedRadiatorPage {
    int Value = 0;
};

// The reference lets the constructor read the page and the finished handler write it through the
// same function.
int &RememberedPage()
{
    return Program().Slot<RememberedRadiatorPage>().Value;
}

} // namespace

TRadiatorModifyForm::TRadiatorModifyForm(QWidget *owner, float roomTemperature, Radiator &radiator)
    : TKVDialog(owner, 146), m_ui(std::make_unique<Ui::TRadiatorModifyForm>()), m_radiator(radiator),
      m_roomTemperature(roomTemperature)
{
    m_ui->setupUi(this);
    StatusBar = m_ui->StatusBar;
    PageControl1 = m_ui->PageControl1;
    HydraulicsPage = m_ui->HydraulicsPage;
    HydraulicControls = m_ui->HydraulicControls;
    HydraulicControls->RemoveControls(THydraulicPage::RadiatorLacks());
    Family = m_ui->Family;
    SubType = m_ui->SubType;
    Type = m_ui->Type;
    SizeUpDown = m_ui->SizeUpDown;
    Dimensions = m_ui->Dimensions;
    CorrectionFactor = m_ui->CorrectionFactor;
    RoomTemperature = m_ui->RoomTemperature;
    ForwardTemperature = m_ui->ForwardTemperature;
    BackwardTemperature = m_ui->BackwardTemperature;
    MediumType = m_ui->MediumType;
    Ro = m_ui->Ro;
    Nu = m_ui->Nu;
    SpecificHeat = m_ui->SpecificHeat;
    Power = m_ui->Power;
    Volume = m_ui->Volume;
    VolumeDimension = m_ui->VolumeDimension;
    RadiatorSpeedButton = m_ui->RadiatorSpeedButton;
    Chart1 = m_ui->Chart1;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    FinishForm();
    // Named as the network graph names it: the room, "/", the radiator.
    if (!m_radiator.Name.isEmpty())
        setWindowTitle(DialogCaption(windowTitle(), m_radiator.RoomName.isEmpty()
                                                        ? m_radiator.Name
                                                        : m_radiator.RoomName + QLatin1Char('/') + m_radiator.Name));
    // An index beyond the last tab is ignored, and the tab set by the form's design stays.
    if (RememberedPage() < PageControl1->count())
        PageControl1->setCurrentIndex(RememberedPage());

    // Both curves run over the return temperature: power on the left axis, volume flow on the
    // right. The scatter series each hold one point, the radiator's present state.
    auto *chart = new QChart;

    // Axis labels in the language's number form.

    chart->setLocalizeNumbers(true);
    PowerSeries = new QLineSeries;
    PowerSeries->setName(QStringLiteral("PowerSeries"));
    // Despite its name this series holds the volume flow; the return temperature is its x value.
    BackwardTemperatureSeries = new QLineSeries;
    BackwardTemperatureSeries->setName(QStringLiteral("BackwardTemperatureSeries"));
    Series1 = new QScatterSeries;
    Series1->setName(QStringLiteral("PowerMarker"));
    Series2 = new QScatterSeries;
    Series2->setName(QStringLiteral("VolumeMarker"));
    // Series and axes both have to belong to the chart before attachAxis can join them, so the two
    // addSeries and addAxis steps come first.
    for (QAbstractSeries *s : std::initializer_list<QAbstractSeries *>{PowerSeries, BackwardTemperatureSeries,
                                                                       Series1, Series2})
        chart->addSeries(s);
    m_axisX = new QValueAxis;
    m_axisX->setTitleText(Languages().TextOrKey(QStringLiteral("IDS_RADIATORCHARTRETURN")));
    m_axisPower = new QValueAxis;
    m_axisPower->setTitleText(Languages().TextOrKey(QStringLiteral("IDS_RADIATORCHARTPOWER")));
    m_axisVolume = new QValueAxis;
    chart->addAxis(m_axisX, Qt::AlignBottom);
    chart->addAxis(m_axisPower, Qt::AlignLeft);
    chart->addAxis(m_axisVolume, Qt::AlignRight);
    for (QAbstractSeries *s : std::initializer_list<QAbstractSeries *>{PowerSeries, Series1}) {
        s->attachAxis(m_axisX);
        s->attachAxis(m_axisPower);
    }
    for (QAbstractSeries *s : std::initializer_list<QAbstractSeries *>{BackwardTemperatureSeries, Series2}) {
        s->attachAxis(m_axisX);
        s->attachAxis(m_axisVolume);
    }
    // Whole numbers on the temperature and power axes, and the chart's own
    // margins given to the plot, so that the labels and the titles show whole.
    m_axisX->setLabelFormat(QStringLiteral("%.0f"));
    m_axisPower->setLabelFormat(QStringLiteral("%.0f"));
    m_axisVolume->setLabelFormat(QStringLiteral("%.1f"));
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    chart->legend()->hide();
    // The view takes ownership of the chart, and the chart owns its series and axes, so nothing
    // here is deleted by hand.
    Chart1->setChart(chart);

    Family->addItems(CatalogueNames(DeviceDBType::Radiator));
    MediumType->addItems(CatalogueNames(DeviceDBType::Medium));
    VolumeDimension->addItems({QStringLiteral("l/perc"), QStringLiteral("m³/h")});

    const TMedium &medium = HeatingMedium(m_radiator);
    // The name is looked up before the user-defined entry is appended, so a catalogue search
    // cannot hit that entry. An empty or unknown name falls back to the user-defined medium.
    int mediumIndex = medium.MediumType.isEmpty() ? -1 : MediumType->findText(medium.MediumType);
    // This entry must stay last: the form recognises a user-defined medium everywhere by the index
    // count() - 1.
    MediumType->addItem(Languages().TextOrKey(QStringLiteral("IDS_USERDEFINED")));
    if (mediumIndex < 0)
        mediumIndex = MediumType->count() - 1;
    MediumType->setCurrentIndex(mediumIndex);
    const bool userMedium = mediumIndex == MediumType->count() - 1;
    SetSwitchableField(Ro, medium.Ro, 4, userMedium);
    SetSwitchableField(Nu, medium.Nu, 4, userMedium);
    SetSwitchableField(SpecificHeat, medium.SpecificHeat, 4, userMedium);

    // A family missing from the catalogue is added to the list, so that the radiator's own family
    // can still be displayed and selected.
    if (!m_radiator.Family.isEmpty() && Family->findText(m_radiator.Family) < 0)
        Family->addItem(m_radiator.Family);
    Family->setCurrentIndex(Family->findText(m_radiator.Family));
    // m_ready is still false, so this fills the type controls without reading the edits, which are
    // not filled yet, and reports errors in the status bar instead of a message box.
    FamilyChange();

    ForwardTemperature->setText(General(medium.ForwardTemperature, 3));
    BackwardTemperature->setText(General(medium.BackwardTemperature, 3));
    CorrectionFactor->setText(General(m_radiator.CorrectionFactor, 3));
    RoomTemperature->setText(General(m_roomTemperature, 3));
    VolumeDimension->setCurrentIndex(0);
    UpdateMediumEditable();
    StatusBar->clear();
    // The page works on the hydraulic data of the same radiator object, so both parts of the
    // dialog change one copy. It is created only now, which is why ReadControls tests the pointer.
    Hydraulics = new THydraulicDialogPage(m_radiator.GetHydraulic(), this);
    Hydraulics->CalcContext = [] { return DialogCalcContext(); };
    Hydraulics->FillDialogPage(this);
    QString calculationError;
    try {
        HydraulicCalcContext context = DialogCalcContext();
        m_radiator.Calculate(m_roomTemperature, context);
    } catch (const std::exception &e) {
        calculationError = ErrorText(e);
    }
    ShowValues();
    Hydraulics->UpdateDialogPage(false);
    // The page's own status must not hide why the radiator did not
    // calculate.
    if (!calculationError.isEmpty())
        StatusBar->setText(calculationError);
    DrawChart();
    // From now on changes are read and calculated. The connections follow, so filling the controls
    // above could not set off the handlers below.
    m_ready = true;

    for (QLineEdit *edit : {ForwardTemperature, BackwardTemperature, CorrectionFactor, Ro, Nu, SpecificHeat})
        connect(edit, &QLineEdit::editingFinished, this, [this] { ValueChanged(); });
    connect(MediumType, &QComboBox::currentIndexChanged, this, [this] {
        // The edits are switched before ValueChanged, so they already match the chosen kind of
        // medium when the values are read and displayed.
        UpdateMediumEditable();
        ValueChanged();
    });
    connect(Family, &QComboBox::currentIndexChanged, this, [this] {
        if (m_ready)
            FamilyChange();
    });
    connect(SubType, &QComboBox::currentIndexChanged, this, [this] {
        if (m_ready)
            SubTypeChange();
    });
    // The spin box gives only a direction: however far its value jumps, one size step is made.
    // Going from 5 to 9 calls IncreaseSize once, and ShowTypeLabels then sets the box to the
    // position the radiator reports.
    connect(SizeUpDown, &QSpinBox::valueChanged, this, [this](int value) {
        if (value != m_sizePosition)
            SizeStep(value > m_sizePosition);
    });
    connect(VolumeDimension, &QComboBox::currentIndexChanged, this, [this] { VolumeDimensionChange(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    connect(RadiatorSpeedButton, &QToolButton::clicked, this, [this] { RadiatorSpeedButtonClick(); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    // finished is emitted for OK and Cancel alike, so the page is remembered either way.
    connect(this, &QDialog::finished, this, [this] { RememberedPage() = PageControl1->currentIndex(); });
}

TRadiatorModifyForm::~TRadiatorModifyForm() = default;

// Converts from m³/h to the unit selected in the list; index 1 is m³/h itself and needs no change.
float TRadiatorModifyForm::UnitFactor() const
{
    return VolumeDimension->currentIndex() == 1 ? 1.0f : LitresPerMinute;
}

// The text also stays in the status bar, where it can still be read after the message box is
// closed.
void TRadiatorModifyForm::ShowError(const QString &text)
{
    StatusBar->setText(text);
    ShowMessageBox(this, text, MB_ICONEXCLAMATION | MB_OK);
}

void TRadiatorModifyForm::UpdateMediumEditable()
{
    const bool user = MediumType->currentIndex() == MediumType->count() - 1;
    for (QLineEdit *edit : {Ro, Nu, SpecificHeat})
        SetSwitchableFieldEditable(edit, user);
}

// Reads the form's own edits first and the hydraulics page last. The two temperatures and the
// correction factor are stored together once all three are valid, while the medium's values are
// stored one by one, so a failure there leaves the earlier ones in the radiator.
bool TRadiatorModifyForm::ReadControls(bool withChecks)
{
    StatusBar->clear();
    // Follows the edit being read, so the one catch below can put the focus on the faulty edit.
    QLineEdit *current = nullptr;
    try {
        current = ForwardTemperature;
        const float forward = ReadEditValue(ForwardTemperature, PV_ANY);
        current = BackwardTemperature;
        const float backward = ReadEditValue(BackwardTemperature, PV_ANY);
        current = CorrectionFactor;
        const float factor = ReadEditValue(CorrectionFactor, PV_POSITIVE);
        // Equal temperatures carry no heat: the flow would be a division
        // by zero.
        if (std::fabs(forward - backward) <= 0.05f) {
            BackwardTemperature->setFocus();
            StatusBar->setText(Languages().TextOrKey(QStringLiteral("IDS_FORWARDEQUALSRETURN")));
            return false;
        }
        TMedium &medium = HeatingMedium(m_radiator);
        medium.ForwardTemperature = forward;
        medium.BackwardTemperature = backward;
        m_radiator.CorrectionFactor = factor;
        if (MediumType->currentIndex() == MediumType->count() - 1) {
            // An empty name marks a user-defined medium; the constructor selects the last entry
            // for it when the dialog opens again.
            medium.MediumType.clear();
            // Just switched from a catalogue medium the fields still show
            // its values, which the user-defined medium starts from.
            current = Ro;
            medium.Ro = ReadSwitchableField(Ro, PV_POSITIVE, medium.Ro);
            current = Nu;
            medium.Nu = ReadSwitchableField(Nu, PV_POSITIVE, medium.Nu);
            current = SpecificHeat;
            medium.SpecificHeat = ReadSwitchableField(SpecificHeat, PV_POSITIVE, medium.SpecificHeat);
        } else {
            // For a catalogue medium only the name is taken over; the three property edits are not
            // read.
            medium.MediumType = MediumType->currentText();
        }
    } catch (const std::exception &e) {
        StatusBar->setText(ErrorText(e));
        if (current)
            current->setFocus();
        return false;
    }
    // The page does not exist yet during the first part of the constructor; the form's own
    // controls then decide alone.
    return Hydraulics ? Hydraulics->ReadDialogPage(withChecks) : true;
}

// Calculates once more before closing, so the radiator handed back matches the controls. If that
// fails the dialog stays open, with the error displayed.
void TRadiatorModifyForm::OKClick()
{
    if (!ReadControls(true))
        return;
    try {
        HydraulicCalcContext context = DialogCalcContext();
        m_radiator.Calculate(m_roomTemperature, context);
    } catch (const std::exception &e) {
        ShowError(ErrorText(e));
        return;
    }
    done(IDOK);
}

void TRadiatorModifyForm::Recalculate()
{
    try {
        HydraulicCalcContext context = DialogCalcContext();
        m_radiator.Calculate(m_roomTemperature, context);
    } catch (const std::exception &e) {
        // After an error the displays are still refreshed, so they follow what the radiator holds
        // now and not its state before the change.
        ShowError(ErrorText(e));
    }
    ShowValues();
    DrawChart();
}

void TRadiatorModifyForm::ValueChanged()
{
    if (!m_ready || !ReadControls())
        return;
    Recalculate();
}

void TRadiatorModifyForm::FamilyChange()
{
    m_radiator.Family = Family->currentText();
    const RadiatorDBItem *item = FindRadiatorFamily(m_radiator.Family);
    {
        // Clearing and filling the list changes its index several times; without the blocker each
        // change would run SubTypeChange on a half-filled list. MainTypeChange is called once
        // below instead.
        const QSignalBlocker block(SubType);
        SubType->clear();
        if (item) {
            const QString web = item->GetWebHomePage();
            RadiatorSpeedButton->setEnabled(!web.isEmpty());
            RadiatorSpeedButton->setToolTip(web);
            SubType->addItems(item->MainTypeNames());
            int mainType = -1;
            // Finds the main type that contains the radiator's present type. If the new family
            // does not have it, the first main type is selected.
            item->FindSubType(m_radiator.Type, &mainType);
            SubType->setCurrentIndex(mainType >= 0 && mainType < SubType->count() ? mainType : 0);
        }
    }
    MainTypeChange();
    if (m_ready)
        ShowValues();
}

void TRadiatorModifyForm::SubTypeChange()
{
    MainTypeChange();
    ShowValues();
}

// Brings the radiator's type in line with the selected main type. A type that already belongs to
// it is kept, which is why opening the dialog on a stored radiator does not change its size.
// Otherwise the main type's first subtype is taken.
void TRadiatorModifyForm::MainTypeChange()
{
    const RadiatorDBItem *item = FindRadiatorFamily(m_radiator.Family);
    if (!item)
        return;
    const int selected = SubType->currentIndex();
    int mainType = -1;
    const int index = item->FindSubType(m_radiator.Type, &mainType);
    if ((index < 0 || mainType != selected) && selected >= 0 && size_t(selected) < item->MainTypes.size()) {
        const RadiatorMainType &main = item->MainTypes[size_t(selected)];
        // Guards against a main type without subtypes and an index past the end. With FirstSubType
        // 4 and at least five subtypes in the family, the radiator gets the name of SubTypes[4].
        if (main.SubTypeCount > 0 && size_t(main.FirstSubType) < item->SubTypes.size()) {
            m_radiator.Type = item->SubTypes[size_t(main.FirstSubType)].Name.GetText();
            try {
                HydraulicCalcContext context = DialogCalcContext();
                m_radiator.CalculateFromCatalogue(*item, m_roomTemperature, context);
            } catch (const std::exception &e) {
                // While the dialog is still being built the error goes to the status bar alone,
                // without a message box.
                if (m_ready)
                    ShowError(ErrorText(e));
                else
                    StatusBar->setText(ErrorText(e));
            }
        }
    }
    ShowTypeLabels();
    // Reads the edits and calculates again, so the temperatures and the factor on the form apply
    // to the new type too.
    if (m_ready)
        ValueChanged();
}

void TRadiatorModifyForm::ShowTypeLabels()
{
    const RadiatorDBItem *item = FindRadiatorFamily(m_radiator.Family);
    Type->setText(m_radiator.Type);
    // Green means that the catalogue item confirms the type as current, red that it does not.
    Type->setStyleSheet(m_radiator.IsCurrentType(item) ? QStringLiteral("color: green;")
                                                        : QStringLiteral("color: red;"));
    // A dimension of 0 is one the catalogue does not give: shown as missing.
    const auto dimension = [](qint16 mm) { return mm > 0 ? QString::number(mm) : QStringLiteral("—"); };
    Dimensions->setText(dimension(m_radiator.Length) + QLatin1Char('x') + dimension(m_radiator.Height) +
                        QLatin1Char('x') + dimension(m_radiator.Width) + QStringLiteral(" mm"));
    int minimum = 0, maximum = 0, position = 0;
    m_radiator.SetSizeUpDown(minimum, maximum, position);
    // setRange and setValue can both emit valueChanged, which would be taken for a click and
    // change the size again.
    const QSignalBlocker block(SizeUpDown);
    SizeUpDown->setRange(minimum, maximum);
    SizeUpDown->setValue(position);
    // Read back from the box and not taken from position, because setValue limits the value to the
    // range. The next change is compared with what the box really holds.
    m_sizePosition = SizeUpDown->value();
}

// Works on the values already in the radiator without reading the edits. After an error the labels
// are refreshed as well, which returns the spin box to the radiator's actual position.
void TRadiatorModifyForm::SizeStep(bool up)
{
    StatusBar->clear();
    try {
        HydraulicCalcContext context = DialogCalcContext();
        if (up)
            m_radiator.IncreaseSize(m_roomTemperature, context);
        else
            m_radiator.DecreaseSize(m_roomTemperature, context);
    } catch (const std::exception &e) {
        ShowError(ErrorText(e));
    }
    ShowTypeLabels();
    ShowValues();
    DrawChart();
}

// Only the display unit changes, so the radiator is not calculated again. The chart has to be
// redrawn, because its right axis uses the same unit.
void TRadiatorModifyForm::VolumeDimensionChange()
{
    ShowValues();
    DrawChart();
}

void TRadiatorModifyForm::PageControl1Change()
{
    // The other pages can change the radiator while this one is hidden, so it is brought up to
    // date each time it is opened.
    if (PageControl1->currentWidget() == HydraulicsPage)
        Hydraulics->UpdateDialogPage(false);
}

bool TRadiatorModifyForm::RadiatorSpeedButtonClick()
{
    return OpenHomePage(RadiatorSpeedButton->toolTip());
}

void TRadiatorModifyForm::ShowValues()
{
    const ModeData &d = m_radiator.GetHydraulic().Modes[0];
    Power->setText(General(d.Power, 6));
    // Without a positive Ro the division is not possible, and the field stays empty rather than
    // displaying a meaningless number.
    Volume->setText(d.Medium.Ro > 0 ? General(UnitFactor() * d.Volume / d.Medium.Ro, 3) : QString());
    // A catalogue medium's properties are only shown, in the display form;
    // a user-defined medium's are typed.
    const bool user = MediumType->currentIndex() == MediumType->count() - 1;
    ShowSwitchableField(Ro, d.Medium.Ro, 4, user);
    ShowSwitchableField(Nu, d.Medium.Nu, 4, user);
    ShowSwitchableField(SpecificHeat, d.Medium.SpecificHeat, 4, user);
}

// Rebuilds both curves and both markers from the radiator's present values; it calculates points
// for the chart but does not change the radiator.
void TRadiatorModifyForm::DrawChart()
{
    PowerSeries->clear();
    BackwardTemperatureSeries->clear();
    Series1->clear();
    Series2->clear();
    m_axisVolume->setTitleText(Languages().TextOrKey(QStringLiteral("IDS_VOLUMENAME")) + QLatin1Char(' ') +
                               Languages().TextOrKey(QStringLiteral("IDS_VOLUMEDIMS+") +
                                                     QString::number(VolumeDimension->currentIndex())));
    const ModeData &d = m_radiator.GetHydraulic().Modes[0];
    const float factor = UnitFactor();
    // Starting at 1 gives both vertical axes a usable height even when no curve can be drawn.
    double top = 1, topVolume = 1;
    try {
        const RadiatorDBItem *item = FindRadiatorFamily(m_radiator.Family);
        // An unknown family or type gives -1: the curves stay empty, and the markers are drawn all
        // the same.
        const int index = item ? item->FindSubType(m_radiator.Type) : -1;
        if (index >= 0) {
            const float tf = d.Medium.ForwardTemperature;
            // Steps through whole degrees, from one above the room to three below the forward
            // temperature: with a room at 20 and forward at 55 that is 21 to 52. The distance of 3
            // also keeps the divisor tf - tb below from reaching zero. A forward temperature under
            // 24 would give no points in that room.
            for (int tb = int(m_roomTemperature + 1); tb <= tf - 3; ++tb) {
                const double p = item->GetSubTypeValue(index, item->GetDT(tf, float(tb), m_roomTemperature),
                                                       m_radiator.CorrectionFactor);
                PowerSeries->append(tb, p);
                // The flow that carries power p at this temperature difference, in m³/h before
                // factor converts it to the selected unit. The smaller the difference, the larger
                // the flow, so this curve climbs towards the forward temperature.
                const double v = p / (tf - tb) / d.Medium.SpecificHeat / d.Medium.Ro * 3600 * factor;
                BackwardTemperatureSeries->append(tb, v);
                top = std::max(top, p);
                topVolume = std::max(topVolume, v);
            }
        }
    } catch (const std::exception &) {
        // The curves stay as far as they got.
    }
    // The markers use the calculated power and volume, not the curves, so they can lie beside a
    // curve.
    Series1->append(d.Medium.BackwardTemperature, d.Power);
    const double volume = d.Medium.Ro > 0 ? factor * d.Volume / d.Medium.Ro : 0;
    Series2->append(d.Medium.BackwardTemperature, volume);
    // The right end is at least one degree above the room, so the axis keeps a width even when the
    // forward temperature is lower than that.
    m_axisX->setRange(std::floor(m_roomTemperature), std::max<double>(d.Medium.ForwardTemperature, m_roomTemperature + 1));
    // The marker counts for the height as well as the curve, and a tenth is added above: a highest
    // power of 1000 gives an axis up to 1100.
    m_axisPower->setRange(0, std::max<double>(top, d.Power) * 1.1);
    m_axisVolume->setRange(0, std::max(topVolume, volume) * 1.1);
}

// The dialog writes into its radiator while it runs, so it gets a copy. The caller's radiator
// changes only when the result is true.
bool ModifyRadiator(Radiator &radiator, float roomTemperature, QWidget *owner)
{
    Radiator copy(radiator);
    TRadiatorModifyForm form(owner, roomTemperature, copy);
    if (form.RunPlaced() != IDOK)
        return false;
    radiator = copy;
    return true;
}
