/*
 * Edits one TZoneType in a dialog whose choices come from the table of standard types.
 * LoadControls shows the zone and sets which controls are open; picking a type or switching
 * UserDefined changes the zone at once and calls it again, while the other edits wait in the
 * controls until ApplyControls reads them on OK. The m_events flag keeps the change handlers quiet
 * while LoadControls itself fills the controls. Since the zone is held by reference and changes
 * before OK, the caller has to pass a working copy and use it only when RunZoneTypeModifyForm
 * returns true.
 */
#include "ZoneTypeModifyForm.h"

#include "SelectOnlyZonesFrame.h"
#include "ui_ZoneTypeModifyForm.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "widgets/ReadControlValue.h"
#include "energy/zones/ZoneArea.h"
#include "energy/zones/ZoneTypes.h"

#include <QMenu>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString ZoneTypeText(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

QTableWidgetItem *FixedCell(const QString &text)
{
    auto *cell = new QTableWidgetItem(text);
    // Enabled but neither selectable nor editable, so captions cannot be changed and still do not
    // look greyed out.
    cell->setFlags(Qt::ItemIsEnabled);
    return cell;
}

// A whole number of the text; false for anything else.
bool ReadWholeNumber(const QString &text, int &value)
{
    bool ok = false;
    // " 31 " gives 31, while "30.5" and an empty text give false.
    value = text.trimmed().toInt(&ok, 10);
    return ok;
}

} // namespace

TZoneTypeModifyForm::TZoneTypeModifyForm(QWidget *owner, TZoneType &zone, Building &building,
                                         TDataModuleForm *project, int position)
    : TKVDialog(owner, HelpContext), m_ui(std::make_unique<Ui::TZoneTypeModifyForm>()), m_zone(zone),
      m_building(building)
{
    m_ui->setupUi(this);
    m_frame = new TSelectOnlyZonesFrame(m_ui->TSelectOnlyZonesFrame1);
    m_frame->setObjectName(QStringLiteral("SelectOnlyZonesFrame"));
    m_ui->TSelectOnlyZonesFrame1->layout()->addWidget(m_frame);
    FinishForm();
    connect(m_ui->HelpButton, &QPushButton::clicked, this, &TKVDialog::HelpClick);
    connect(m_ui->OkButton, &QPushButton::clicked, this, &TZoneTypeModifyForm::OkButtonClick);
    connect(m_ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    m_frame->Init(&building, project, &zone);
    m_frame->PrepareRemainingArea(1, position);

    m_usingTimeMenu = new QMenu(this);
    m_usingTimeMenu->setObjectName(QStringLiteral("UsingTimePopupMenu"));
    const QList<TStdZoneType> &types = StdZoneTypes();
    for (int i = 0; i < types.size(); ++i) {
        const QString text = GetStdZoneTypeText(i);
        // Combo box and menu are filled in table order, so entry i belongs to types[i]; ChosenName
        // and UsingTimeClick depend on that.
        m_ui->ZoneType->addItem(text);
        QAction *item = m_usingTimeMenu->addAction(text);
        item->setData(i);
        connect(item, &QAction::triggered, this, [this, i] { UsingTimeClick(i); });
    }
    m_ui->FillUsingTimeButton->setToolTip(QStringLiteral("Kitöltés egy másik zónatípus alapján"));
    // The list index is the hour itself: entry 8 reads 8:00 and is stored in IntervallBegin as 8.
    for (int h = 0; h < 24; ++h)
        m_ui->IntervallBegin->addItem(QString::number(h) + QStringLiteral(":00"));

    QTableWidget *grid = m_ui->DayInMonth;
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setColumnWidth(0, 50);
    for (int m = 1; m <= 12; ++m)
        grid->setColumnWidth(m, 34);
    grid->setItem(0, 0, FixedCell(ZoneTypeText("IDS_DAYINMONTHTABLEROW0")));
    grid->setItem(1, 0, FixedCell(ZoneTypeText("IDS_DAYINMONTHTABLEROW1")));
    // Column 0 holds the captions, so month m sits in column m of the grid but at index m - 1 of
    // DayInMonth.
    for (int m = 1; m <= 12; ++m) {
        grid->setItem(0, m, FixedCell(QString::number(m)));
        // An empty item still has to be there, because ShowUseTimes and ApplyControls use the
        // cell's item without testing for null.
        grid->setItem(1, m, new QTableWidgetItem(QString()));
    }
    m_ui->PageControl1->setCurrentWidget(m_ui->TabSheet2);

    // Connected only after the list is filled, so adding the entries does not count as a choice of
    // type.
    connect(m_ui->ZoneType, &QComboBox::currentTextChanged, this, [this] {
        if (m_events)
            ZoneTypeChange();
    });
    connect(m_ui->UserDefined, &QCheckBox::clicked, this, [this] {
        if (m_events)
            UserDefinedClick();
    });
    // Monthly can be clicked only while UserDefined is ticked, so this call keeps the values and
    // just switches between the year and month panels.
    connect(m_ui->Monthly, &QCheckBox::clicked, this, [this] {
        if (m_events)
            UserDefinedClick();
    });
    // The unit beside the value follows the chosen way of giving it.
    connect(m_ui->FiltMode, &QComboBox::currentIndexChanged, this, [this] {
        if (m_events)
            LoadControls(false);
    });
    connect(m_ui->FillUsingTimeButton, &QToolButton::clicked, this, &TZoneTypeModifyForm::FillUsingTimeButtonClick);
    LoadControls(true);
}

TZoneTypeModifyForm::~TZoneTypeModifyForm() = default;

// Turns the displayed text back into the Type of its table row. A text that matches no row is
// returned as it is, and of two equal texts the first wins.
QString TZoneTypeModifyForm::ChosenName() const
{
    const QString text = m_ui->ZoneType->currentText();
    const QList<TStdZoneType> &types = StdZoneTypes();
    for (int i = 0; i < m_ui->ZoneType->count() && i < types.size(); ++i)
        if (m_ui->ZoneType->itemText(i) == text)
            return types[i].Type;
    return text;
}

// Fills only the set that monthly selects and leaves the other one's text alone; dayInMonth must
// point to at least twelve values when monthly is set. Switching the panels is left to the caller.
void TZoneTypeModifyForm::ShowUseTimes(bool monthly, float dailyUseTime, int dayInYear, const qint16 *dayInMonth)
{
    m_ui->DailyUseTime->setText(UserGeneralText(dailyUseTime, 3));
    m_ui->Monthly->setChecked(monthly);
    if (monthly) {
        for (int m = 0; m < 12; ++m)
            m_ui->DayInMonth->item(1, m + 1)->setText(UserGeneralText(dayInMonth[m], 3));
    } else {
        m_ui->DayInYear->setText(UserGeneralText(dayInYear, 4));
    }
}

// With load true the controls are filled from the zone; with false the user's entries stay and
// only the locks, the unit and the visible panels are worked out again.
void TZoneTypeModifyForm::LoadControls(bool load)
{
    m_events = false;
    if (load)
        m_ui->ZoneType->setCurrentText(m_zone.GetDisplayName());
    const TStdZoneType *row = FindStdZoneType(m_zone.Type);
    bool noOwnUseTime = false;
    // Three cases: a fixed type is locked, a known type lets the user choose, and a type without a
    // table row has no standard values to fall back on, so UserDefined is forced on.
    if (row && (row->Flags & TStdZoneType::FixedType)) {
        m_ui->UserDefined->setChecked(false);
        m_ui->UserDefined->setEnabled(false);
    } else if (row) {
        if (load)
            m_ui->UserDefined->setChecked((m_zone.Options & TZoneType::UserDefined) != 0);
        m_ui->UserDefined->setEnabled(true);
    } else {
        m_ui->UserDefined->setChecked(true);
        m_ui->UserDefined->setEnabled(true);
    }
    if (row)
        noOwnUseTime = (row->Flags & TStdZoneType::NoOwnUseTime) != 0;
    const bool readOnly = !m_ui->UserDefined->isChecked();
    if (load) {
        m_ui->HeatingTemp->setText(UserGeneralText(m_zone.HeatingTemp, 3));
        m_ui->CoolingTemp->setText(UserGeneralText(m_zone.CoolingTemp, 3));
        m_ui->InternalHeatGain->setText(UserGeneralText(m_zone.InternalHeatGain, 3));
        m_ui->Illumination->setText(UserGeneralText(m_zone.Illumination, 4));
        const bool airChange = (m_zone.Flags & TStdZoneType::AirChangeGiven) != 0;
        // One edit serves both quantities: index 0 shows AirChangeFactor, index 1 AirRequest, and
        // ApplyControls uses the same numbering.
        m_ui->FiltMode->setCurrentIndex(airChange ? 0 : 1);
        m_ui->FiltValue->setText(UserGeneralText(airChange ? m_zone.AirChangeFactor : m_zone.AirRequest, 4));
        m_ui->IntervallBegin->setCurrentIndex(m_zone.IntervallBegin);
        m_ui->SummerCorrection->setChecked((m_zone.Options & TZoneType::CoolingIntervalCorrection) != 0);
        ShowUseTimes((m_zone.Flags & TStdZoneType::DaysPerMonth) != 0, m_zone.DailyUseTime, m_zone.DayInYear,
                     m_zone.DayInMonth.data());
    }
    // IntervallBegin and SummerCorrection are not in this list, so a standard type does not lock
    // them here.
    for (QWidget *w : std::initializer_list<QWidget *>{m_ui->HeatingTemp, m_ui->CoolingTemp, m_ui->Illumination,
                                                       m_ui->InternalHeatGain, m_ui->FiltMode, m_ui->FiltValue,
                                                       m_ui->DailyUseTime, m_ui->Monthly, m_ui->DayInYear,
                                                       m_ui->DayInMonth})
        w->setEnabled(!readOnly);
    m_ui->FiltDim->setText(m_ui->FiltMode->currentIndex() == 1 ? QStringLiteral("m³/m²h") : QStringLiteral("1/h"));
    m_ui->YearPanel->setVisible(!m_ui->Monthly->isChecked());
    m_ui->MonthPanel->setVisible(m_ui->Monthly->isChecked());
    // A type with NoOwnUseTime offers the button even while its fields are locked.
    m_ui->FillUsingTimeButton->setVisible(!readOnly || noOwnUseTime);
    m_events = true;
}

void TZoneTypeModifyForm::ZoneTypeChange()
{
    const QString name = ChosenName();
    if (name != m_zone.Type || !m_ui->UserDefined->isChecked()) {
        m_zone.Type = name;
        const TStdZoneType *row = FindStdZoneType(name);
        // User-defined values survive a change of type unless the new type is fixed; otherwise the
        // standard row is applied and all controls are loaded again.
        if (row && (!m_ui->UserDefined->isChecked() || (row->Flags & TStdZoneType::FixedType))) {
            m_zone.ApplyStdZoneType(*row);
            LoadControls(true);
            return;
        }
    }
    LoadControls(false);
}

void TZoneTypeModifyForm::UserDefinedClick()
{
    const bool checked = m_ui->UserDefined->isChecked();
    if (checked) {
        m_zone.Options |= TZoneType::UserDefined;
    } else {
        // LoadControls(true) ticks the box from this bit, so it has to be cleared first or the box
        // would come back on.
        m_zone.Options &= ~TZoneType::UserDefined;
        m_zone.Type = ChosenName();
        if (const TStdZoneType *row = FindStdZoneType(m_zone.Type))
            m_zone.ApplyStdZoneType(*row);
    }
    // Ticking keeps the shown values as a start for the user's own; unticking loads the zone
    // again, which for a known type has just taken the standard row.
    LoadControls(!checked);
}

void TZoneTypeModifyForm::FillUsingTimeButtonClick()
{
    // popup returns at once; the choice arrives later in UsingTimeClick through the action's
    // signal.
    m_usingTimeMenu->popup(m_ui->FillUsingTimeButton->mapToGlobal(QPoint(0, 0)));
}

void TZoneTypeModifyForm::UsingTimeClick(int index)
{
    const QList<TStdZoneType> &types = StdZoneTypes();
    if (index < 0 || index >= types.size())
        return;
    const TStdZoneType &row = types[index];
    m_events = false;
    // Only the use-time controls take over the other type's values; the zone itself gets them in
    // ApplyControls.
    ShowUseTimes((row.Flags & TStdZoneType::DaysPerMonth) != 0, row.DailyUseTime, row.DayInYear,
                 row.DayInMonth.data());
    m_ui->YearPanel->setVisible(!m_ui->Monthly->isChecked());
    m_ui->MonthPanel->setVisible(m_ui->Monthly->isChecked());
    m_events = true;
}

bool TZoneTypeModifyForm::ApplyControls()
{
    try {
        // Both sets of bits are built up again from the controls, since the code below only adds
        // bits.
        m_zone.Flags = 0;
        m_zone.Options = 0;
        m_zone.Type = ChosenName();
        // LoadControls disables the box only for a fixed type, so a disabled box stands for that
        // flag here.
        if (!m_ui->UserDefined->isEnabled())
            m_zone.Flags |= TStdZoneType::FixedType;
        if (m_ui->UserDefined->isChecked())
            m_zone.Options |= TZoneType::UserDefined;
        m_zone.HeatingTemp = ReadEditValue(m_ui->HeatingTemp, PV_ANY);
        m_zone.CoolingTemp = ReadEditValue(m_ui->CoolingTemp, PV_ANY);
        m_zone.InternalHeatGain = ReadEditValue(m_ui->InternalHeatGain, PV_ANY);
        m_zone.Illumination = ReadEditValue(m_ui->Illumination, PV_NONNEGATIVE);
        if (m_ui->SummerCorrection->isChecked())
            m_zone.Options |= TZoneType::CoolingIntervalCorrection;
        // Only the chosen quantity is stored, and AirChangeGiven records which one it was; the
        // other keeps its former value.
        if (m_ui->FiltMode->currentIndex() == 1) {
            m_zone.AirRequest = ReadEditValue(m_ui->FiltValue, PV_NONNEGATIVE);
        } else {
            m_zone.Flags |= TStdZoneType::AirChangeGiven;
            m_zone.AirChangeFactor = ReadEditValue(m_ui->FiltValue, PV_NONNEGATIVE);
        }
        m_zone.DailyUseTime = ReadEditValue(m_ui->DailyUseTime, PV_POSITIVE);
        m_zone.IntervallBegin = qint16(m_ui->IntervallBegin->currentIndex());
        if (m_ui->Monthly->isChecked()) {
            m_zone.Flags |= TStdZoneType::DaysPerMonth;
            int sum = 0;
            for (int m = 0; m < 12; ++m) {
                int days = 0;
                if (!ReadWholeNumber(m_ui->DayInMonth->item(1, m + 1)->text(), days)) {
                    m_ui->DayInMonth->setCurrentCell(1, m + 1);
                    m_ui->DayInMonth->setFocus();
                    return false;
                }
                m_zone.DayInMonth[size_t(m)] = qint16(days);
                sum += days;
            }
            // The yearly figure follows from the months: twelve times 20 days gives 240.
            m_zone.DayInYear = qint16(sum);
        } else {
            // DaysPerMonth stays unset on this path, and the zone's monthly values are left as
            // they were.
            int days = 0;
            if (!ReadWholeNumber(m_ui->DayInYear->text(), days)) {
                m_ui->DayInYear->setFocus();
                return false;
            }
            m_zone.DayInYear = qint16(days);
        }
    } catch (const Exception &) {
        // The edit that did not read has the focus; the dialog stays open.
        return false;
    }
    return true;
}

void TZoneTypeModifyForm::OkButtonClick()
{
    if (ApplyControls())
        accept();
}

bool RunZoneTypeModifyForm(QWidget *owner, TZoneType &zone, Building &building, TDataModuleForm *project,
                           int position)
{
    TZoneTypeModifyForm form(owner, zone, building, project, position);
    return form.RunPlaced() == QDialog::Accepted;
}
