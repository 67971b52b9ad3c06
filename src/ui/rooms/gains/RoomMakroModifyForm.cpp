/*
 * Lets the user settle one room template, either before it is stored or before it is applied to a
 * room, and writes the answers straight into the caller's object. The constructor fills the
 * controls from the template, and the store mode flag decides whether figures are shown per m² or
 * for the room at hand. OK reads the controls back in the same order; a reading that throws keeps
 * the dialog open. The table has no key column: a gain is found by its place in the shared walk
 * over the five gain lists, so filling, toggling, checking and reading must all follow that one
 * order.
 */
#include "RoomMakroModifyForm.h"
#include "ui/rooms/bulk/MakroTableGrid.h"

#include "ui_RoomMakroModifyForm.h"

#include "InternalPowerForms.h"

#include "app/dialogs/ModalRunner.h"
#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "widgets/ReadControlValue.h"
#include "model/rooms/RoomMakro.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjectContext.h"

#include <QHeaderView>
#include <QTableWidget>

#include <cmath>

namespace {

QString MakroNumber(double value, int digits)
{
    return UserFloatToStrF(value, ffGeneral, digits, 0);
}

// Calls f with each gain template in grid order, people first.
template <class Makro, class F>
void ForEachGain(Makro &m, F f)
{
    for (auto &g : m.Occupants)
        f(g);
    for (auto &g : m.Lighting)
        f(g);
    for (auto &g : m.Air)
        f(g);
    for (auto &g : m.Goods)
        f(g);
    for (auto &g : m.Other)
        f(g);
}

// The template's filtration quantity of its mode.
double FiltrationQuantity(const TRoomMakro &m)
{
    // Modes outside 1 to 3 have no quantity; the constructor leaves the unit empty for them and
    // hides the whole filtration row.
    switch (m.FiltrationMode) {
    case 1: return m.NumOfMens;
    case 2: return m.AirVolume;
    case 3: return m.Power;
    default: return 0;
    }
}

} // namespace

// The template is held by reference, so it must outlive the dialog.
TRoomMakroModifyForm::TRoomMakroModifyForm(QWidget *owner, bool storeMode, TRoomMakro &makro)
    : TKVDialog(owner, 233), m_ui(std::make_unique<Ui::TRoomMakroModifyForm>()), m_makro(makro),
      m_storeMode(storeMode)
{
    m_ui->setupUi(this);
    InsidePowers = m_ui->InsidePowers;
    Panel2 = m_ui->Panel2;
    ModeChangeLabel = m_ui->ModeChangeLabel;
    HeatingTemp = m_ui->HeatingTemp;
    CoolingTemp = m_ui->CoolingTemp;
    Filtration = m_ui->Filtration;
    FiltrationLabel = m_ui->FiltrationLabel;
    FiltrationSpecificValue = m_ui->FiltrationSpecificValue;
    FiltrationDim = m_ui->FiltrationDim;
    setFixedSize(size());
    FinishForm();
    if (auto *help = m_ui->HelpButton)
        connect(help, &QPushButton::clicked, this, &TKVDialog::HelpClick);
    connect(m_ui->OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(m_ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(InsidePowers, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int column) { InsidePowersDoubleClick(row, column); });

    ModeChangeLabel->setVisible(m_storeMode);
    InsidePowers->setColumnCount(4);
    InsidePowers->horizontalHeader()->hide();
    InsidePowers->verticalHeader()->hide();
    InsidePowers->horizontalHeader()->setDefaultSectionSize(180);
    InsidePowers->verticalHeader()->setDefaultSectionSize(18);
    InsidePowers->setColumnWidth(3, 50);
    InsidePowers->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed);
    FillGrid();

    const double area = m_makro.Area;
    if (m_storeMode) {
        // When storing, the three parts are offered ticked, and the user removes what the template
        // should not keep.
        for (QCheckBox *box : {HeatingTemp, CoolingTemp, Filtration}) {
            box->setEnabled(true);
            box->setChecked(true);
        }
        QString unit;
        switch (m_makro.FiltrationMode) {
        case 1: unit = Languages().TextOrKey(QStringLiteral("IDS_PROPERSON")) + QStringLiteral("/m²"); break;
        case 2: unit = QStringLiteral("m³/h/m²"); break;
        case 3: unit = QStringLiteral("W/m²"); break;
        default: break;
        }
        // An empty unit doubles as the sign that there is no filtration figure to edit.
        // OKButtonClick later asks whether the field is hidden and then leaves the figure alone.
        ShowFiltration(!unit.isEmpty());
        if (!unit.isEmpty()) {
            // A template is filled only from a room with a floor area; one
            // without shows its quantity as it is rather than a division by 0.
            const double quantity = FiltrationQuantity(m_makro);
            // For example, 4 persons in a room of 50 m² are shown as 0.08, and 150 m³/h as 3.
            FiltrationSpecificValue->setText(MakroNumber(area > 0 ? quantity / area : quantity, 3));
            FiltrationDim->setText(unit);
        }
    } else {
        // A part the template does not define is both unticked and disabled, so it cannot be
        // switched on here and its flag stays out of PartFlags.
        const auto part = [](QCheckBox *box, bool defined) {
            box->setEnabled(defined);
            box->setChecked(defined);
        };
        part(HeatingTemp, m_makro.HasPart(TRoomMakro::HeatingTempPart));
        part(CoolingTemp, m_makro.HasPart(TRoomMakro::CoolingTempPart));
        part(Filtration, m_makro.HasPart(TRoomMakro::FiltrationPart));
        QString unit;
        if (Filtration->isChecked()) {
            switch (m_makro.FiltrationMode) {
            case 1: unit = Languages().TextOrKey(QStringLiteral("IDS_PROPERSON")); break;
            case 2: unit = QStringLiteral("m³/h"); break;
            case 3: unit = QStringLiteral("W"); break;
            default: break;
            }
        }
        ShowFiltration(!unit.isEmpty());
        if (!unit.isEmpty()) {
            // The stored value per m² becomes a whole figure for this room, with halves rounded
            // up: 0.08 persons per m² on 48 m² is 3.84, plus 0.5 is 4.34, and floor gives 4.
            FiltrationSpecificValue->setText(
                MakroNumber(std::floor(double(m_makro.SpecificValue) * area + 0.5), 5));
            FiltrationDim->setText(unit);
        }
    }
    HeatingTemp->setToolTip(HeatingTemp->isEnabled() ? MakroNumber(m_makro.HeatingTemp, 5) + QStringLiteral("°C")
                                                     : QString());
    CoolingTemp->setToolTip(CoolingTemp->isEnabled() ? MakroNumber(m_makro.CoolingTemp, 5) + QStringLiteral("°C")
                                                     : QString());
    Filtration->setToolTip(Filtration->isEnabled()
                               ? m_makro.GetFiltrationText(CurrentProjectContext().ProjektOptions)
                               : QString());
}

TRoomMakroModifyForm::~TRoomMakroModifyForm() = default;

void TRoomMakroModifyForm::ShowFiltration(bool shown)
{
    FiltrationLabel->setVisible(shown);
    FiltrationSpecificValue->setVisible(shown);
    FiltrationDim->setVisible(shown);
}

void TRoomMakroModifyForm::FillGrid()
{
    InsidePowers->clearContents();
    InsidePowers->setRowCount(0);
    MakroTableGrid grid(InsidePowers);
    int row = 0;
    const float area = m_makro.Area;
    const int view = m_storeMode ? TemplateView : RoomView;
    // The row counter is shared by all the calls and ends as the number of rows used, which then
    // sizes the table.
    ForEachGain(m_makro, [&](const auto &g) { g.FillGrid(grid, area, row, view); });
    InsidePowers->setRowCount(row);
    // The table and Panel2 take each other's place: without a single gain the table is hidden, and
    // OKButtonClick takes that as nothing to read.
    InsidePowers->setVisible(row > 0);
    Panel2->setVisible(row == 0);
}

void TRoomMakroModifyForm::InsidePowersDoubleClick(int row, int column)
{
    if (!m_storeMode || column != 2 || row < 0)
        return;
    MakroTableGrid grid(InsidePowers);
    int index = 0;
    ForEachGain(m_makro, [&](auto &g) {
        // Counts gains up to the clicked row, which relies on one row per gain. With two people
        // gains and one lighting gain, row 2 is the lighting one.
        if (index++ == row)
            g.ToggleFixed(grid, m_makro.Area, row);
    });
}

void TRoomMakroModifyForm::OKButtonClick()
{
    qint16 flags = 0;
    if (HeatingTemp->isChecked())
        flags |= TRoomMakro::HeatingTempPart;
    if (Filtration->isChecked())
        flags |= TRoomMakro::FiltrationPart;
    if (CoolingTemp->isChecked())
        flags |= TRoomMakro::CoolingTempPart;
    // The flags are replaced as a whole, so bits other than these three do not survive OK.
    m_makro.PartFlags = flags;
    try {
        // isHidden() tells whether ShowFiltration hid the field itself; isVisible() would also be
        // false while the dialog is not on screen.
        if (Filtration->isChecked() && !FiltrationSpecificValue->isHidden()) {
            if (m_storeMode) {
                // Storing keeps the figure per m². Applying writes the absolute quantity of the
                // mode instead and leaves SpecificValue as it was.
                m_makro.SpecificValue = ReadEditValue(FiltrationSpecificValue, 2);
            } else {
                switch (m_makro.FiltrationMode) {
                case 1: {
                    qint32 persons = 0;
                    // The count is parsed in 32 bits and checked before it is narrowed; 70000 cast
                    // straight to 16 bits would turn into 4464.
                    if (!TryStrToInt(FiltrationSpecificValue->text(), persons) || persons < MinPersonCount ||
                        persons > MaxPersonCount) {
                        FiltrationSpecificValue->setFocus();
                        return;
                    }
                    m_makro.NumOfMens = qint16(persons);
                    break;
                }
                case 2: m_makro.AirVolume = ReadEditValue(FiltrationSpecificValue, 2); break;
                case 3: m_makro.Power = ReadEditValue(FiltrationSpecificValue, 2); break;
                default: break;
                }
            }
        }
        if (!InsidePowers->isHidden()) {
            MakroTableGrid grid(InsidePowers);
            // Checked before the first row is read back, so a refused count leaves every gain as
            // it was.
            if (!m_storeMode && !PersonCountsFit(grid))
                return;
            int row = 0;
            ForEachGain(m_makro, [&](auto &g) { g.ReadGridRow(grid, m_storeMode, row); });
        }
    } catch (const Exception &) {
        return;
    }
    accept();
}

bool TRoomMakroModifyForm::PersonCountsFit(const MakroGrid &grid) const
{
    // The people rows come first; a count beyond the 16 bits it is kept in
    // would wrap round into a wrong number of persons.
    int row = 0;
    const auto fits = [&grid](int r) {
        double value = 0;
        try {
            value = ParseValue(grid.Cell(3, r), PV_ANY);
        } catch (const Exception &) {
            return true; // the grid reader refuses it
        }
        // The limits apply to the whole part only: 2.7 is judged as 2, and a fraction above the
        // maximum still fits.
        return std::trunc(value) <= MaxPersonCount && std::trunc(value) >= MinPersonCount;
    };
    for (size_t i = 0; i < m_makro.Occupants.size(); ++i, ++row)
        if (!fits(row))
            return false;
    // Lighting rows hold no person count but still take up rows, so they are stepped over to reach
    // the air rows.
    row += int(m_makro.Lighting.size());
    for (const AirPowerMakro &air : m_makro.Air) {
        // Only air gains of mode 1 are checked as person counts, yet every air gain moves the row
        // on. Goods and other gains come after these and need no check, so the walk can end here.
        if (air.Mode == 1 && !fits(row))
            return false;
        ++row;
    }
    return true;
}

void TRoomMakroModifyForm::done(int result)
{
    // Cancel, Escape and closing the window all arrive here through reject(). Returning without
    // the base call keeps the dialog open when the user does not confirm; an accepted result is
    // not questioned.
    if (result != QDialog::Accepted && !ConfirmDialogCancel())
        return;
    TKVDialog::done(result);
}

void InstallRoomMakroDialog()
{
    RoomMakroDialogHooks().Modify = [](TRoomMakro &makro, bool storeMode, QObject *owner) {
        // An owner that is null or not a widget casts to null, and the dialog then has no parent.
        TRoomMakroModifyForm form(qobject_cast<QWidget *>(owner), storeMode, makro);
        // True means the template now holds the user's choices; the caller should not go on with
        // it after false.
        return RunModalPlaced(form) == IDOK;
    };
}
