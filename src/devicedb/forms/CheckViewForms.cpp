/*
 * Shows one catalogue series in a modal dialog, one dialog class each for pipes, valves and
 * differential-pressure controllers. ShowView goes through ShowCheckView, which builds the form,
 * restores its placement, runs it and stores the placement again. The pipe and valve forms keep a
 * reference to the item and recompute their curves through the series functions of CheckViewCharts
 * whenever the selection or a medium value changes. The rows of their lists stand in the order of
 * the item's vectors, and the row number is used as the index into them. The controller form only
 * lists data.
 */
#include "CheckViewForms.h"
#include "ui_DiffPressControllerDBItemViewForm.h"
#include "ui_TubeDBItemViewForm.h"
#include "ui_ValveDBItemViewForm.h"

#include "CheckChartView.h"
#include "RadiatorDBItemViewForm.h"

#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/forms/FormPlacement.h"
#include "core/forms/FormTranslation.h"
#include "core/forms/Help.h"
#include "core/forms/ReadControlValue.h"
#include "devicedb/items/CheckViewCharts.h"
#include "devicedb/items/DiffPressControllerDBItem.h"
#include "devicedb/items/TubeDBItem.h"
#include "devicedb/items/ValveDBItem.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Replaces the whole flag set, so a button not named here, such as minimise, is not requested. It
// is called before the form is shown, because setWindowFlags hides a visible window.
void CheckViewFlags(QDialog *form)
{
    form->setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                         Qt::WindowCloseButtonHint);
}

// Both column numbers are inclusive; columns outside them keep their default alignment.
void RightAlign(QTreeWidgetItem *row, int from, int to)
{
    for (int c = from; c <= to; ++c)
        row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
}

// Form needs a constructor taking (owner, item). The form lives on this stack frame and exec
// blocks until it is closed, so a form may hold the item by reference: the item only has to
// outlive this call.
template <class Form, class Item>
void ShowCheckView(QWidget *owner, const Item &item)
{
    Form form(owner, item);
    // Follows the constructor, so that the stored placement is applied over the size that setupUi
    // gave the form.
    ReadFormPlacement(&form);
    form.exec();
    // The result of exec is ignored: the placement is written however the dialog was closed, while
    // the form still exists.
    WriteFormPlacement(&form);
}

// A value of a check view's edit: a number or expression of 0 or more; an
// empty edit counts as wrong too. On an error the edit has the focus.
bool ReadCheckViewValue(QLineEdit *edit, double &value)
{
    if (edit->text().trimmed().isEmpty()) {
        edit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    try {
        value = ReadEditValue(edit, 2);
    } catch (const Exception &) {
        // The error goes no further than this: the callers run on every text change, so a
        // half-typed number must only leave the chart empty.
        return false;
    }
    return true;
}

QString CheckViewText(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

} // namespace

// ---------------------------------------------------------------------------
// Pipes

TTubeDBItemViewForm::TTubeDBItemViewForm(QWidget *owner, const TubeDBItem &item)
    : QDialog(owner), m_ui(new Ui::TTubeDBItemViewForm), m_item(item)
{
    // The widget pointers of the class have no value before this call. The widgets are children of
    // the dialog, so the copies taken below stay valid as long as it lives and must not be
    // deleted.
    m_ui->setupUi(this);
    CheckViewFlags(this);
    NameBase = m_ui->NameBase;
    Catalog = m_ui->Catalog;
    ThermalCond = m_ui->ThermalCond;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    Items = m_ui->Items;
    Nu = m_ui->Nu;
    Ro = m_ui->Ro;
    Chart1 = m_ui->Chart1;
    StatusBar = m_ui->StatusBar;
    // Comes before the item's own texts are written, so that only the fixed texts of the form are
    // there to be translated.
    TranslateForm(Languages(), this);

    NameBase->setText(item.NameBase.GetText());
    ShowCatalogueAddress(Catalog, item.GetHomePage());
    ThermalCond->setText(FloatToStrF(item.ThermalCond, ffGeneral, 5, 0));
    Chart1->SetAxisTitles(QString::fromUtf8("Térfogatáram") + QStringLiteral(" [m^3/h]"),
                          QString::fromUtf8("Fajlagos nyomásesés"));
    // One row per size in the order of Sizes. DrawChart takes the row number as the size index, so
    // sorting or filtering this list would draw the wrong sizes.
    for (const TubeSubType &s : item.Sizes) {
        auto *row = new QTreeWidgetItem(Items, {s.GetSizeName(), QString::number(s.DN), FloatToStrF(s.d, ffFixed, 15, 2),
                                                FloatToStrF(s.dk, ffFixed, 15, 2), QString::number(s.dsz),
                                                FloatToStrF(s.v, ffFixed, 15, 2), FloatToStrF(s.e, ffFixed, 15, 4),
                                                s.EstimateCode});
        // Columns 1 to 6 hold the numbers; the name in column 0 and the estimate code in column 7
        // stay left-aligned.
        RightAlign(row, 1, 6);
    }
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Help, &QPushButton::clicked, this, [this] { HelpClick(); });
    connect(Items, &QTreeWidget::currentItemChanged, this, [this] { DrawChart(); });
    connect(Nu, &QLineEdit::textChanged, this, [this] { DrawChart(); });
    connect(Ro, &QLineEdit::textChanged, this, [this] { DrawChart(); });
    Chart1->OnMouseValue = [this](bool inside, double x, double y) { ShowReadout(inside, x, y); };
    if (Items->topLevelItemCount() > 0)
        Items->setCurrentItem(Items->topLevelItem(0));
    // With at least one size, selecting the first row has already drawn the chart through the
    // signal connected above. This call covers the empty list, where it just clears the chart.
    DrawChart();
}

// Defined here and not in the header, because unique_ptr needs the complete Ui class to delete it,
// and the header only declares that class.
TTubeDBItemViewForm::~TTubeDBItemViewForm() = default;

void TTubeDBItemViewForm::ShowView(QWidget *owner, const TubeDBItem &item)
{
    ShowCheckView<TTubeDBItemViewForm>(owner, item);
}

// Clears before it checks anything, so each early return leaves an empty chart and never the
// curves of an earlier selection or medium.
void TTubeDBItemViewForm::DrawChart()
{
    Chart1->Clear();
    const int selected = Items->currentItem() ? Items->indexOfTopLevelItem(Items->currentItem()) : -1;
    if (selected < 0)
        return;
    // The || stops at the first wrong edit: with both wrong, Ro gets the focus and Nu is not read.
    double rho = 0, nu = 0;
    // The edit in error has the focus; the chart stays empty.
    if (!ReadCheckViewValue(Ro, rho) || !ReadCheckViewValue(Nu, nu))
        return;
    Chart1->SetCurves(TubeCheckSeries(m_item, selected, rho, nu));
}

// x is the flow and y the pressure gradient under the mouse, in the units of the series. Outside
// the plot the status text is emptied, so no old reading stays behind.
void TTubeDBItemViewForm::ShowReadout(bool inside, double x, double y)
{
    StatusBar->setText(inside ? CheckViewText("IDS_VOLUME") + FloatToStrF(x, ffGeneral, 3, 0) + QStringLiteral(" m^3/h") +
                                    CheckViewText("IDS_SPECIFICPRESSURELOSS") + FloatToStrF(y, ffGeneral, 3, 0) +
                                    QStringLiteral(" Pa")
                              : QString());
}

void TTubeDBItemViewForm::HelpClick()
{
    ShowHelp(HelpContext);
}

// ---------------------------------------------------------------------------
// Valves

TValveDBItemViewForm::TValveDBItemViewForm(QWidget *owner, const ValveDBItem &item)
    : QDialog(owner), m_ui(new Ui::TValveDBItemViewForm), m_item(item)
{
    m_ui->setupUi(this);
    CheckViewFlags(this);
    Using = m_ui->Using;
    NameBase = m_ui->NameBase;
    Catalog = m_ui->Catalog;
    MainType = m_ui->MainType;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    Types = m_ui->Types;
    Positions = m_ui->Positions;
    Ro = m_ui->Ro;
    Chart1 = m_ui->Chart1;
    StatusBar = m_ui->StatusBar;
    TranslateForm(Languages(), this);

    ShowCatalogueAddress(Catalog, item.GetHomePage());
    NameBase->setText(item.NameBase.GetText());
    MainType->setText(ValveTypeCode(item.Type_));
    Using->setText(item.GetUsageText());
    // The resistance mode of the series decides what its numbers mean, so the headings follow it;
    // a mode that is neither kv nor zeta is shown as dp. Title 0 heads the position values, titles
    // 1 and 2 head OpenedValue and ThermostaticValue.
    const QStringList titles = item.ResistMode == ResistKv     ? QStringList{QStringLiteral("kv"), QStringLiteral("kvs"), QStringLiteral("kv 2K")}
                               : item.ResistMode == ResistZeta ? QStringList{QStringLiteral("zeta"), QStringLiteral("zeta ny"), QStringLiteral("zeta 2K")}
                                                               : QStringList{QStringLiteral("dp"), QStringLiteral("dp ny"), QStringLiteral("dp 2K")};
    Positions->headerItem()->setText(1, titles[0]);
    Types->headerItem()->setText(3, titles[1]);
    Types->headerItem()->setText(4, titles[2]);
    Chart1->SetAxisTitles(QString::fromUtf8("Térfogatáram") + QStringLiteral(" [m^3/h]"),
                          QString::fromUtf8("Nyomásesés [Pa]"));
    Types->setColumnWidth(0, 100);
    Types->setColumnWidth(1, 60);
    Types->setColumnWidth(2, 60);
    Types->setColumnWidth(3, 80);
    Types->setColumnWidth(4, 80);
    Positions->setColumnWidth(0, 100);
    // The row number is again the index into Sizes, for both FillPositions and DrawCurves.
    for (const ValveSubType &s : item.Sizes) {
        auto *row = new QTreeWidgetItem(Types, {s.GetSizeName(), QString::number(s.DN),
                                                FloatToStrF(s.NoiceLimit, ffFixed, 7, 0),
                                                FloatToStrF(s.OpenedValue, ffGeneral, 4, 0),
                                                FloatToStrF(s.ThermostaticValue, ffGeneral, 4, 0), s.EstimateCode});
        RightAlign(row, 1, 4);
    }
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Help, &QPushButton::clicked, this, [this] { HelpClick(); });
    // A new size needs its own list of positions, so it goes through FillPositions, which ends in
    // DrawCurves; a new position only needs DrawCurves.
    connect(Types, &QTreeWidget::currentItemChanged, this, [this] { FillPositions(); });
    connect(Ro, &QLineEdit::textChanged, this, [this] { FillPositions(); });
    connect(Positions, &QTreeWidget::currentItemChanged, this, [this] { DrawCurves(); });
    Chart1->OnMouseValue = [this](bool inside, double x, double y) { ShowReadout(inside, x, y); };
    if (Types->topLevelItemCount() > 0)
        Types->setCurrentItem(Types->topLevelItem(0));
    // Needed for a series without sizes, where no selection signal came; it then leaves the
    // position list and the chart empty.
    FillPositions();
}

TValveDBItemViewForm::~TValveDBItemViewForm() = default;

void TValveDBItemViewForm::ShowView(QWidget *owner, const ValveDBItem &item)
{
    ShowCheckView<TValveDBItemViewForm>(owner, item);
}

// Rebuilds the position list for the selected size, selects its first position and draws. Without
// a selected size the list stays empty.
void TValveDBItemViewForm::FillPositions()
{
    // Clearing the list and selecting a row would each call DrawCurves through the signal, the
    // first time with no positions. With the signals held back, the call at the end draws once.
    // The list still repaints, since its model is a separate object whose signals are not blocked.
    const QSignalBlocker block(Positions);
    Positions->clear();
    const int size = Types->currentItem() ? Types->indexOfTopLevelItem(Types->currentItem()) : -1;
    if (size >= 0 && size < int(m_item.Sizes.size())) {
        for (const ValvePosition &p : m_item.Sizes[size_t(size)].Positions) {
            auto *row = new QTreeWidgetItem(Positions, {p.PositionString.GetText(), FloatToStrF(p.Value, ffGeneral, 5, 3)});
            RightAlign(row, 1, 1);
        }
        if (Positions->topLevelItemCount() > 0)
            Positions->setCurrentItem(Positions->topLevelItem(0));
    }
    DrawCurves();
}

// Needs a size and a position; a size without positions therefore leaves the chart empty. The row
// numbers go on as indexes into Sizes and its Positions.
void TValveDBItemViewForm::DrawCurves()
{
    Chart1->Clear();
    const int size = Types->currentItem() ? Types->indexOfTopLevelItem(Types->currentItem()) : -1;
    const int position = Positions->currentItem() ? Positions->indexOfTopLevelItem(Positions->currentItem()) : -1;
    if (size < 0 || position < 0)
        return;
    double rho = 0;
    if (!ReadCheckViewValue(Ro, rho))
        return;
    Chart1->SetCurves(ValveCheckSeries(m_item, size, position, rho));
}

void TValveDBItemViewForm::ShowReadout(bool inside, double x, double y)
{
    // The series holds pascals and the status text shows kilopascals: y = 12500 reads as 12.5 kPa.
    StatusBar->setText(inside ? CheckViewText("IDS_VOLUME") + FloatToStrF(x, ffGeneral, 5, 0) + QStringLiteral(" m^3/h") +
                                    CheckViewText("IDS_PRESSURELOSS") + FloatToStrF(y / 1000, ffGeneral, 5, 0) +
                                    QStringLiteral(" kPa")
                              : QString());
}

void TValveDBItemViewForm::HelpClick()
{
    ShowHelp(HelpContext);
}

// ---------------------------------------------------------------------------
// Differential-pressure controllers

TDiffPressControllerDBItemViewForm::TDiffPressControllerDBItemViewForm(QWidget *owner,
                                                                       const DiffPressControllerDBItem &item)
    : QDialog(owner), m_ui(new Ui::TDiffPressControllerDBItemViewForm)
{
    // The item is read only during construction. This form keeps no reference to it, since nothing
    // is recomputed later.
    m_ui->setupUi(this);
    CheckViewFlags(this);
    pmin = m_ui->pmin;
    pmax = m_ui->pmax;
    NameBase = m_ui->NameBase;
    Catalog = m_ui->Catalog;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    Types = m_ui->Types;
    TranslateForm(Languages(), this);

    ShowCatalogueAddress(Catalog, item.GetHomePage());
    NameBase->setText(item.NameBase.GetText());
    pmin->setText(FloatToStrF(item.PressureMin, ffGeneral, 15, 0));
    pmax->setText(FloatToStrF(item.PressureMax, ffGeneral, 15, 0));
    Types->setColumnWidth(0, 100);
    Types->setColumnWidth(1, 60);
    Types->setColumnWidth(2, 70);
    Types->setColumnWidth(3, 70);
    // The cells are the name (0), DN (1), five kv values (2 to 6), the coefficients from 7 on and
    // the estimate code last. This width and the right alignment up to column 12 fit six
    // coefficients, 7 + 6 = 13; another number of them needs both changed.
    Types->setColumnWidth(13, 200);
    for (const DiffPressControllerSubType &s : item.Sizes) {
        QStringList cells{s.GetSizeName(), QString::number(s.DN)};
        // The order of this list is the order of the columns, so it must match the headings of the
        // form.
        for (float kv : {s.kvMin, s.kvMax, s.kvLimitMin, s.kvLimitMax, s.kvOptimal})
            cells << FloatToStrF(kv, ffGeneral, 5, 4);
        for (float c : s.PolinomValue)
            cells << FloatToStrF(c, ffGeneral, 7, 4);
        cells << s.EstimateCode;
        RightAlign(new QTreeWidgetItem(Types, cells), 1, 12);
    }
    // Only marks the first row: no slot is connected to this list.
    if (Types->topLevelItemCount() > 0)
        Types->setCurrentItem(Types->topLevelItem(0));
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Help, &QPushButton::clicked, this, [this] { HelpClick(); });
}

TDiffPressControllerDBItemViewForm::~TDiffPressControllerDBItemViewForm() = default;

void TDiffPressControllerDBItemViewForm::ShowView(QWidget *owner, const DiffPressControllerDBItem &item)
{
    ShowCheckView<TDiffPressControllerDBItemViewForm>(owner, item);
}

void TDiffPressControllerDBItemViewForm::HelpClick()
{
    ShowHelp(HelpContext);
}
