/*
 * Builds and runs six modal check views that show one catalogue item each, read-only apart from
 * the figures entered for a chart. Each constructor sets up its form, translates it, fills the
 * labels and lists from the item, connects the signals, then selects the first row. In the four
 * views with a chart, a new selection or edited figure clears the chart, reads the inputs again
 * and passes indices and numbers to the model's curve functions; mouse moves feed the status line.
 * List rows stand for the item's vectors by index, so rows and vectors must keep the same order.
 * Two free functions at the end fill combo boxes for fittings.
 */
#include "CheckViewForms.h"
#include "ui_DiffPressControllerDBItemViewForm.h"
#include "ui_OneTubeValveDBItemViewForm.h"
#include "ui_OverflowValveDBItemViewForm.h"
#include "ui_PointResistDBItemViewForm.h"
#include "ui_TubeDBItemViewForm.h"
#include "ui_ValveDBItemViewForm.h"

#include "CheckChartView.h"
#include "ui/devicedb/items/CheckViewTexts.h"
#include "RadiatorDBItemViewForm.h"
#include "ui/devicedb/items/CatalogueAddress.h"

#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "widgets/FormPlacement.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "widgets/ReadControlValue.h"
#include "devicedb/items/CheckViewCharts.h"
#include "devicedb/items/DiffPressControllerDBItem.h"
#include "devicedb/items/OneTubeValveDBItem.h"
#include "devicedb/items/OverflowValveDBItem.h"
#include "devicedb/items/PointResistDBItem.h"
#include "devicedb/items/TubeDBItem.h"
#include "devicedb/items/ValveDBItem.h"
#include "core/FloatFormat.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QValueAxis>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Replaces the whole set of window flags, so a button not listed here, such as minimize, is not
// asked for. Called from the constructors, before the dialog is shown: Qt hides a visible window
// when its flags change.
void CheckViewFlags(QDialog *form)
{
    form->setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                         Qt::WindowCloseButtonHint);
}

// Both bounds are zero-based and inclusive: 1 to 6 leaves column 0 and column 7 onward as they
// were.
void RightAlign(QTreeWidgetItem *row, int from, int to)
{
    // The vertical flag has to be given too, because the call replaces the cell's whole alignment.
    for (int c = from; c <= to; ++c)
        row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
}

// A column narrower than its heading is widened to it: the headings are
// translated and longer in some languages than the widths set for them.
void FitHeadings(QTreeWidget *view)
{
    // Works on the widths and headings as they are now, so it has to follow both the translation
    // and the setColumnWidth calls. A column set to 60 whose heading needs 85 becomes 85; one set
    // to 100 stays 100.
    for (int c = 0; c < view->columnCount(); ++c)
        view->setColumnWidth(c, std::max(view->columnWidth(c), view->header()->sectionSizeHint(c)));
}

// Shared body of the ShowView functions. The form lives on the stack and exec blocks until it
// closes, so the caller's item outlives the reference some forms keep to it.
template <class Form, class Item>
void ShowCheckView(QWidget *owner, const Item &item)
{
    Form form(owner, item);
    // The placement is read before exec so the dialog opens with it, and written after exec,
    // whichever way the dialog was closed, while the form still exists.
    ReadFormPlacement(&form);
    form.exec();
    WriteFormPlacement(&form);
}

// A list wide enough for all its columns: without it the last headings
// hide behind a horizontal scroll bar at the dialog's first size.
void FitListWidth(QTreeWidget *view)
{
    // The frame takes space on both sides, hence twice. The column widths must be final here, so
    // this runs after FitHeadings.
    int width = 2 * view->frameWidth();
    for (int c = 0; c < view->columnCount(); ++c)
        width += view->columnWidth(c);
    // The cap stops a wide list from forcing an oversized dialog: columns and frame of 642 give a
    // minimum of 642, while 1100 gives 900 and the list scrolls sideways.
    view->setMinimumWidth(std::min(width, 900));
}

// A value of a check view's edit: a number or expression of 0 or more; an
// empty edit counts as wrong too. On an error the edit has the focus.
bool ReadCheckViewValue(QLineEdit *edit, double &value)
{
    // Caught before parsing, so blanks count as empty as well. The focus is set here because
    // ReadEditValue is not reached.
    if (edit->text().trimmed().isEmpty()) {
        edit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // This runs from textChanged, where half-typed input is normal, so the exception must not
    // leave the slot. When it is thrown the assignment does not happen and value keeps what the
    // caller put in it.
    try {
        value = ReadEditValue(edit, 2);
    } catch (const Exception &) {
        return false;
    }
    return true;
}

// Gives the fixed words of the status lines; the callers add the numbers and the units themselves.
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
    // setupUi creates the widgets, so it comes first. The public pointers set below are shortcuts
    // into that form: Qt's parent tree owns the widgets, and the pointers are not to be deleted.
    m_ui->setupUi(this);
    CheckViewFlags(this);
    NameBase = m_ui->NameBase;
    Catalog = m_ui->Catalog;
    ThermalCond = m_ui->ThermalCond;
    // Goes through m_ui because the Items shortcut is not set until further down.
    TranslateCheckViewHeadings(m_ui->Items, "IDS_DBCHECKTUBECOLUMNS");
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    Items = m_ui->Items;
    Nu = m_ui->Nu;
    Ro = m_ui->Ro;
    Chart1 = m_ui->Chart1;
    StatusBar = m_ui->StatusBar;
    TranslateForm(Languages(), this);

    // The medium's figures the chart starts from, in the language's form.
    // Fields read back: the general form, whose exponent ParseValue reads.
    Nu->setText(UserFloatToStrF(double(ParseValue(Nu->text(), PV_PLAINNUMBER, true)), ffGeneral, 3, 0));
    Ro->setText(UserFloatToStrF(double(ParseValue(Ro->text(), PV_PLAINNUMBER, true)), ffGeneral, 5, 0));
    NameBase->setText(CheckViewNameBase(item.NameBase.GetText()));
    // The item's data is written once, here; what changes later is the chart and the status line.
    ShowCatalogueAddress(Catalog, item.GetHomePage());
    // No pipe conducts no heat at all: a 0 is a value no source gave.
    ThermalCond->setText(item.ThermalCond > 0 ? UserFloatToStrF(item.ThermalCond, ffGeneral, 5, 0) : MissingCheckValue());
    Chart1->SetAxisTitles(CheckViewWord("IDS_DBCHECKVOLUMEAXIS", QString::fromUtf8("Térfogatáram")) + QStringLiteral(" [m^3/h]"),
                          CheckViewWord("IDS_DBCHECKGRADIENTAXIS", QString::fromUtf8("Fajlagos nyomásesés")) +
                              QStringLiteral(" [Pa/m]"));
    // One row per size, in the order of Sizes. DrawChart hands the row's index on as the size's
    // index, so sorting, skipping or inserting rows would draw the curves of another size.
    for (const TubeSubType &s : item.Sizes) {
        // Constructing the row with the list as parent appends it and gives the list ownership, so
        // the bare new needs no delete.
        auto *row = new QTreeWidgetItem(Items, {s.GetSizeName(), QString::number(s.DN), UserFloatToStrF(s.d, ffFixed, 15, 2),
                                                UserFloatToStrF(s.dk, ffFixed, 15, 2), QString::number(s.dsz),
                                                UserFloatToStrF(s.v, ffFixed, 15, 2), UserFloatToStrF(s.e, ffFixed, 15, 4),
                                                s.EstimateCode});
        RightAlign(row, 1, 6);
    }
    // Headings first, then the list: the minimum width is the sum of the widened columns.
    FitHeadings(Items);
    FitListWidth(Items);
    // The signals are connected after the fields and rows are filled, so that filling them does
    // not start a drawing from half-set input.
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Help, &QPushButton::clicked, this, [this] { HelpClick(); });
    connect(Items, &QTreeWidget::currentItemChanged, this, [this] { DrawChart(); });
    connect(Nu, &QLineEdit::textChanged, this, [this] { DrawChart(); });
    connect(Ro, &QLineEdit::textChanged, this, [this] { DrawChart(); });
    // A plain function member, not a signal: assigning it replaces an earlier receiver. The chart
    // passes axis values, already converted from the mouse position.
    Chart1->OnMouseValue = [this](bool inside, double x, double y) { ShowReadout(inside, x, y); };
    if (Items->topLevelItemCount() > 0)
        Items->setCurrentItem(Items->topLevelItem(0));
    // With no sizes nothing gets selected and no signal arrives, so the drawing is also started
    // directly. A second run after the selection does no harm, as DrawChart begins by clearing.
    DrawChart();
}

// Defined here and not in the header, because the unique_ptr needs the complete Ui class to delete
// it and the header only declares that class. The same holds for the other five forms.
TTubeDBItemViewForm::~TTubeDBItemViewForm() = default;

// The entry point for callers. Code that constructs the form itself must keep the item alive as
// long as the form, since m_item is a reference.
void TTubeDBItemViewForm::ShowView(QWidget *owner, const TubeDBItem &item)
{
    ShowCheckView<TTubeDBItemViewForm>(owner, item);
}

void TTubeDBItemViewForm::DrawChart()
{
    // Cleared before any check, so each early return leaves an empty chart and not the curves of
    // the previous input.
    Chart1->Clear();
    const int selected = Items->currentItem() ? Items->indexOfTopLevelItem(Items->currentItem()) : -1;
    if (selected < 0)
        return;
    // The order matters through the short circuit: when Ro is wrong, Nu is not read, so an error
    // there cannot take the focus away from Ro.
    double rho = 0, nu = 0;
    // The edit in error has the focus; the chart stays empty.
    if (!ReadCheckViewValue(Ro, rho) || !ReadCheckViewValue(Nu, nu))
        return;
    // Both figures are plain doubles, rho before nu, so the compiler would not notice them
    // swapped.
    Chart1->SetCurves(TubeCheckSeries(m_item, selected, rho, nu));
}

void TTubeDBItemViewForm::ShowReadout(bool inside, double x, double y)
{
    // Outside the ranges x and y are ignored and the line is emptied, so no old reading stays.
    // Here y is shown as it comes, without the division by 1000 the valve views make.
    StatusBar->setText(inside ? CheckViewText("IDS_VOLUME") + UserFloatToStrF(x, ffGeneral, 3, 0) + QStringLiteral(" m^3/h") +
                                    CheckViewText("IDS_SPECIFICPRESSURELOSS") + UserFloatToStrF(y, ffGeneral, 3, 0) +
                                    QStringLiteral(" Pa")
                              : QString());
}

void TTubeDBItemViewForm::HelpClick()
{
    // HelpContext is the class's own constant. All six forms hold 211, so changing one leaves the
    // others as they are.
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
    // The general translation comes before the specific headings and texts set below, so that
    // those have the last word.
    TranslateForm(Languages(), this);
    TranslateCheckViewHeadings(Types, "IDS_DBCHECKVALVECOLUMNS");
    TranslateCheckViewHeadings(Positions, "IDS_DBCHECKPOSITIONCOLUMNS");

    ShowCatalogueAddress(Catalog, item.GetHomePage());
    NameBase->setText(CheckViewNameBase(item.NameBase.GetText()));
    MainType->setText(ValveTypeCode(item.Type_));
    Using->setText(item.GetUsageText());
    // The resistance mode decides the value headings; a mode that is neither kv nor zeta counts as
    // dp. For ResistKv, the second column of Positions reads "kv" and columns 3 and 4 of Types
    // read "kvs" and "kv 2K".
    const QStringList titles = item.ResistMode == ResistKv     ? QStringList{QStringLiteral("kv"), QStringLiteral("kvs"), QStringLiteral("kv 2K")}
                               : item.ResistMode == ResistZeta ? QStringList{QStringLiteral("zeta"), QStringLiteral("zeta ny"), QStringLiteral("zeta 2K")}
                                                               : QStringList{QStringLiteral("dp"), QStringLiteral("dp ny"), QStringLiteral("dp 2K")};
    // Has to follow TranslateCheckViewHeadings, which writes the headings of these same lists.
    Positions->headerItem()->setText(1, titles[0]);
    Types->headerItem()->setText(3, titles[1]);
    Types->headerItem()->setText(4, titles[2]);
    Chart1->SetAxisTitles(CheckViewWord("IDS_DBCHECKVOLUMEAXIS", QString::fromUtf8("Térfogatáram")) + QStringLiteral(" [m^3/h]"),
                          CheckViewWord("IDS_DBCHECKPRESSURELOSSAXIS", QString::fromUtf8("Nyomásesés [Pa]")));
    Types->setColumnWidth(0, 100);
    Types->setColumnWidth(1, 60);
    Types->setColumnWidth(2, 60);
    Types->setColumnWidth(3, 80);
    Types->setColumnWidth(4, 80);
    Positions->setColumnWidth(0, 100);
    // After the titles and the widths, since the measured headings include the mode's own titles.
    FitHeadings(Types);
    FitHeadings(Positions);
    // Only thermostatic valves carry a value at 2 K; a kv of 0 is one no
    // source gave (it would mean a valve that lets nothing through).
    const bool carries2K = item.IsThermostaticType();
    // Written as !(v > 0) so that a NaN counts as missing too, like 0 and negative values. This
    // applies in kv mode alone: an opened value of 0 is shown as missing there but as a number in
    // zeta or dp mode. A value that is not carried is missing whatever is stored.
    const auto value = [&](float v, bool carried) {
        return !carried || (item.ResistMode == ResistKv && !(v > 0)) ? MissingCheckValue() : UserFloatToStrF(v, ffGeneral, 4, 0);
    };
    // The row order is again the order of Sizes, which FillPositions and DrawCurves index by row.
    for (const ValveSubType &s : item.Sizes) {
        auto *row = new QTreeWidgetItem(Types, {s.GetSizeName(), QString::number(s.DN),
                                                UserFloatToStrF(s.NoiceLimit, ffFixed, 7, 0), value(s.OpenedValue, true),
                                                value(s.ThermostaticValue, carries2K), s.EstimateCode});
        RightAlign(row, 1, 4);
    }
    FitListWidth(Types);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Help, &QPushButton::clicked, this, [this] { HelpClick(); });
    // A new size refills the positions, which ends in DrawCurves; a new position goes straight to
    // DrawCurves.
    connect(Types, &QTreeWidget::currentItemChanged, this, [this] { FillPositions(); });
    connect(Ro, &QLineEdit::textChanged, this, [this] { FillPositions(); });
    connect(Positions, &QTreeWidget::currentItemChanged, this, [this] { DrawCurves(); });
    Chart1->OnMouseValue = [this](bool inside, double x, double y) { ShowReadout(inside, x, y); };
    if (Types->topLevelItemCount() > 0)
        Types->setCurrentItem(Types->topLevelItem(0));
    // Needed for a series without sizes, where no selection signal comes. It leaves the position
    // list and the chart empty.
    FillPositions();
}

TValveDBItemViewForm::~TValveDBItemViewForm() = default;

void TValveDBItemViewForm::ShowView(QWidget *owner, const ValveDBItem &item)
{
    ShowCheckView<TValveDBItemViewForm>(owner, item);
}

void TValveDBItemViewForm::FillPositions()
{
    // Clearing and selecting would each emit currentItemChanged and draw from a half-filled list.
    // With the signals of Positions held back there is one drawing, the direct call at the end,
    // which does not depend on a signal.
    const QSignalBlocker block(Positions);
    Positions->clear();
    const int size = Types->currentItem() ? Types->indexOfTopLevelItem(Types->currentItem()) : -1;
    // The lower bound must be checked before the cast: -1, meaning no selection, would become a
    // huge size_t.
    if (size >= 0 && size < int(m_item.Sizes.size())) {
        for (const ValvePosition &p : m_item.Sizes[size_t(size)].Positions) {
            auto *row = new QTreeWidgetItem(Positions, {p.PositionString.GetText(), UserFloatToStrF(p.Value, ffGeneral, 5, 3)});
            RightAlign(row, 1, 1);
        }
        // A size without positions leaves no current row, and DrawCurves then stops at its index
        // check with the chart cleared.
        if (Positions->topLevelItemCount() > 0)
            Positions->setCurrentItem(Positions->topLevelItem(0));
    }
    DrawCurves();
}

// Takes no arguments and reads both selections from the lists each time, so it can be called from
// a signal or directly with the same result.
void TValveDBItemViewForm::DrawCurves()
{
    Chart1->Clear();
    const int size = Types->currentItem() ? Types->indexOfTopLevelItem(Types->currentItem()) : -1;
    const int position = Positions->currentItem() ? Positions->indexOfTopLevelItem(Positions->currentItem()) : -1;
    // Both indices are needed, as the curves are picked around one position of one size.
    if (size < 0 || position < 0)
        return;
    // An empty or wrong Ro ends here with an empty chart, unlike in the one-pipe view, which
    // accepts an empty edit.
    double rho = 0;
    if (!ReadCheckViewValue(Ro, rho))
        return;
    Chart1->SetCurves(ValveCheckSeries(m_item, size, position, rho));
}

void TValveDBItemViewForm::ShowReadout(bool inside, double x, double y)
{
    // The chart's y is in Pa, as its axis title says, while the status line uses kPa: a y of 2500
    // is shown as 2.5 kPa.
    StatusBar->setText(inside ? CheckViewText("IDS_VOLUME") + UserFloatToStrF(x, ffGeneral, 5, 0) + QStringLiteral(" m^3/h") +
                                    CheckViewText("IDS_PRESSURELOSS") + UserFloatToStrF(y / 1000, ffGeneral, 5, 0) +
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
    // This form keeps no reference to the item: everything is copied into the widgets here and
    // nothing is redrawn later.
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
    TranslateCheckViewHeadings(Types, "IDS_DBCHECKCONTROLLERCOLUMNS");

    ShowCatalogueAddress(Catalog, item.GetHomePage());
    NameBase->setText(CheckViewNameBase(item.NameBase.GetText()));
    pmin->setText(UserFloatToStrF(item.PressureMin, ffGeneral, 15, 0));
    pmax->setText(UserFloatToStrF(item.PressureMax, ffGeneral, 15, 0));
    Types->setColumnWidth(0, 100);
    Types->setColumnWidth(1, 60);
    Types->setColumnWidth(2, 70);
    Types->setColumnWidth(3, 70);
    // Column 13 takes the estimate code, the last cell of each row built below.
    Types->setColumnWidth(13, 200);
    FitHeadings(Types);
    for (const DiffPressControllerSubType &s : item.Sizes) {
        // The cells are appended in column order: name and DN in 0 and 1, the five kv values in 2
        // to 6, then the polynomial values from 7. The estimate code lands in column 13 as long as
        // PolinomValue holds six values: 2 + 5 + 6 = 13.
        QStringList cells{s.GetSizeName(), QString::number(s.DN)};
        for (float kv : {s.kvMin, s.kvMax, s.kvLimitMin, s.kvLimitMax, s.kvOptimal})
            cells << UserFloatToStrF(kv, ffGeneral, 5, 4);
        for (float c : s.PolinomValue)
            cells << UserFloatToStrF(c, ffGeneral, 7, 4);
        cells << s.EstimateCode;
        // Columns 1 to 12 are the numbers; the name and the estimate code keep their default
        // alignment. A change in the number of values moves this bound and the width set for
        // column 13.
        RightAlign(new QTreeWidgetItem(Types, cells), 1, 12);
    }
    // There is no chart to update, so this just marks a row and may come before the connections.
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

// ---------------------------------------------------------------------------
// One-pipe valves

TOneTubeValveDBItemViewForm::TOneTubeValveDBItemViewForm(QWidget *owner, const OneTubeValveDBItem &item)
    : QDialog(owner), m_ui(new Ui::TOneTubeValveDBItemViewForm), m_item(item)
{
    m_ui->setupUi(this);
    CheckViewFlags(this);
    Catalog = m_ui->Catalog;
    NameBase = m_ui->NameBase;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    Types = m_ui->Types;
    Positions = m_ui->Positions;
    Ro = m_ui->Ro;
    Chart1 = m_ui->Chart1;
    StatusBar = m_ui->StatusBar;
    TranslateForm(Languages(), this);

    TranslateCheckViewHeadings(Types, "IDS_DBCHECKONETUBECOLUMNS");
    TranslateCheckViewHeadings(Positions, "IDS_DBCHECKONETUBEPOSITIONCOLUMNS");
    ShowCatalogueAddress(Catalog, item.GetHomePage());
    NameBase->setText(CheckViewNameBase(item.NameBase.GetText()));
    Chart1->SetAxisTitles(CheckViewWord("IDS_DBCHECKVOLUMEAXIS", QString::fromUtf8("Térfogatáram")) + QStringLiteral(" [m^3/h]"),
                          CheckViewWord("IDS_DBCHECKPRESSURELOSSAXIS", QString::fromUtf8("Nyomásesés [Pa]")));
    // The existing pen is copied and changed, not built anew, so each series keeps its own colour.
    // Series does not check its index, which is why SeriesCount bounds the loop.
    for (int i = 0; i < TCheckChartView::SeriesCount; ++i) {
        QPen pen = Chart1->Series(i)->pen();
        pen.setWidth(2);
        Chart1->Series(i)->setPen(pen);
    }
    Types->setColumnWidth(0, 100);
    Types->setColumnWidth(1, 60);
    Positions->setColumnWidth(0, 100);
    Positions->setColumnWidth(1, 60);
    FitHeadings(Types);
    FitHeadings(Positions);
    // Column 1, the DN, is the one number here; name and estimate code stay as text.
    for (const OneTubeValveSubType &s : item.Sizes)
        RightAlign(new QTreeWidgetItem(Types, {s.GetSizeName(), QString::number(s.DN), s.EstimateCode}), 1, 1);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Help, &QPushButton::clicked, this, [this] { HelpClick(); });
    connect(Types, &QTreeWidget::currentItemChanged, this, [this] { FillPositions(); });
    connect(Ro, &QLineEdit::textChanged, this, [this] { FillPositions(); });
    connect(Positions, &QTreeWidget::currentItemChanged, this, [this] { DrawCurves(); });
    Chart1->OnMouseValue = [this](bool inside, double x, double y) { ShowReadout(inside, x, y); };
    if (Types->topLevelItemCount() > 0)
        Types->setCurrentItem(Types->topLevelItem(0));
    // Fills the positions and draws even if no size could be selected.
    FillPositions();
}

TOneTubeValveDBItemViewForm::~TOneTubeValveDBItemViewForm() = default;

void TOneTubeValveDBItemViewForm::ShowView(QWidget *owner, const OneTubeValveDBItem &item)
{
    ShowCheckView<TOneTubeValveDBItemViewForm>(owner, item);
}

void TOneTubeValveDBItemViewForm::FillPositions()
{
    {
        // The inner braces end the blocking before DrawCurves is called, so Positions emits
        // normally again by then.
        const QSignalBlocker block(Positions);
        Positions->clear();
        const int size = Types->currentItem() ? Types->indexOfTopLevelItem(Types->currentItem()) : -1;
        if (size >= 0 && size < int(m_item.Sizes.size())) {
            for (const OneTubeValvePosition &p : m_item.Sizes[size_t(size)].Positions)
                RightAlign(new QTreeWidgetItem(Positions, {p.PositionString.GetText(), UserFloatToStrF(p.kvValue, ffGeneral, 5, 3),
                                                           UserFloatToStrF(p.StreamValue, ffGeneral, 5, 3)}),
                           1, 1);
            if (Positions->topLevelItemCount() > 0)
                Positions->setCurrentItem(Positions->topLevelItem(0));
        }
    }
    // Reached for an invalid size too, so that the old curves are removed along with the old
    // positions.
    DrawCurves();
}

void TOneTubeValveDBItemViewForm::DrawCurves()
{
    Chart1->Clear();
    const int size = Types->currentItem() ? Types->indexOfTopLevelItem(Types->currentItem()) : -1;
    const int position = Positions->currentItem() ? Positions->indexOfTopLevelItem(Positions->currentItem()) : -1;
    if (size < 0 || position < 0)
        return;
    // An empty edit counts as density 0 here: every loss is then 0.
    double rho = 0;
    // Handled here and not by ReadCheckViewValue, which refuses an empty edit and moves the focus
    // to it. Zero losses then reach SetCurves, whose logarithmic axes leave out points that are
    // not above 0.
    if (!Ro->text().trimmed().isEmpty()) {
        try {
            rho = ReadEditValue(Ro, 2);
        } catch (const Exception &) {
            // Wrong input leaves the chart as cleared above.
            return;
        }
    }
    Chart1->SetCurves(OneTubeValveCheckSeries(m_item, size, position, rho));
}

void TOneTubeValveDBItemViewForm::ShowReadout(bool inside, double x, double y)
{
    // As in the valve view, y is divided by 1000 to turn the Pa of the axis into kPa.
    StatusBar->setText(inside ? CheckViewText("IDS_VOLUME") + UserFloatToStrF(x, ffGeneral, 5, 0) + QStringLiteral(" m^3/h") +
                                    CheckViewText("IDS_PRESSURELOSS") + UserFloatToStrF(y / 1000, ffGeneral, 5, 0) +
                                    QStringLiteral(" kPa")
                              : QString());
}

void TOneTubeValveDBItemViewForm::HelpClick()
{
    ShowHelp(HelpContext);
}

// ---------------------------------------------------------------------------
// Overflow valves

TOverflowValveDBItemViewForm::TOverflowValveDBItemViewForm(QWidget *owner, const OverflowValveDBItem &item)
    : QDialog(owner), m_ui(new Ui::TOverflowValveDBItemViewForm), m_item(item)
{
    m_ui->setupUi(this);
    CheckViewFlags(this);
    Catalog = m_ui->Catalog;
    NameBase = m_ui->NameBase;
    pmin = m_ui->pmin;
    pmax = m_ui->pmax;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    Types = m_ui->Types;
    pReference = m_ui->pReference;
    Chart1 = m_ui->Chart1;
    StatusBar = m_ui->StatusBar;
    TranslateForm(Languages(), this);

    // The silver area of the lowest line covers the green one of the
    // highest, so that the band between them shows the operating range.
    auto *chart = new QChart;
    // Axis labels in the language's number form.
    chart->setLocalizeNumbers(true);
    // Series1 and Series2 are edges of the areas and are not added to the chart themselves. An
    // area series does not own its edge line, so the chart is made their parent to delete them.
    // Series3 and Series4 need no parent, since addSeries takes them over.
    Series1 = new QLineSeries(chart);
    Series2 = new QLineSeries(chart);
    Series3 = new QLineSeries;
    Series4 = new QLineSeries;
    // With a single line given, the area reaches from that line down to the horizontal axis.
    auto *range = new QAreaSeries(Series2);
    range->setName(CheckViewWord("IDS_DBCHECKOVERFLOWSERIES+0", QString::fromUtf8("Műk. tartomány")));
    range->setColor(QColor(0, 128, 0));
    auto *cover = new QAreaSeries(Series1);
    cover->setColor(QColor(192, 192, 192));
    Series3->setName(CheckViewWord("IDS_DBCHECKOVERFLOWSERIES+1", QString::fromUtf8("Határvonal")));
    QPen dotted(QColor(255, 0, 0));
    dotted.setStyle(Qt::DotLine);
    dotted.setWidth(2);
    Series3->setPen(dotted);
    Series4->setName(CheckViewWord("IDS_DBCHECKOVERFLOWSERIES+2", QString::fromUtf8("Jelleggörbe")));
    Series4->setColor(QColor(0, 0, 255));
    m_bottom = new QValueAxis;
    m_left = new QValueAxis;
    m_bottom->setTitleText(CheckViewWord("IDS_DBCHECKVOLUMEAXIS", QString::fromUtf8("Térfogatáram")) + QStringLiteral(" [m^3/h]"));
    m_left->setTitleText(CheckViewWord("IDS_DBCHECKPRESSUREDIFFAXIS", QString::fromUtf8("Nyomáskülönbség [Pa]")));
    TranslateCheckViewHeadings(Types, "IDS_DBCHECKOVERFLOWCOLUMNS");
    chart->addAxis(m_bottom, Qt::AlignBottom);
    chart->addAxis(m_left, Qt::AlignLeft);
    // The order is the drawing order: the range, then the cover that hides its lower part, then
    // the two lines on top. An axis can be attached once both it and the series belong to the
    // chart, so addAxis comes before this loop and addSeries before attachAxis.
    for (QAbstractSeries *s : std::initializer_list<QAbstractSeries *>{range, cover, Series3, Series4}) {
        chart->addSeries(s);
        s->attachAxis(m_bottom);
        s->attachAxis(m_left);
    }
    // The cover is a mask and not data, so it gets no legend entry. Its marker exists only after
    // the series was added.
    for (QLegendMarker *marker : chart->legend()->markers(cover))
        marker->setVisible(false);
    // The view takes ownership of the chart, and with it of the series and axes.
    Chart1->setChart(chart);
    // Without tracking, moves would arrive only while a button is held down.
    Chart1->setMouseTracking(true);
    // Mouse events of a graphics view go to its viewport, so the filter is installed there and not
    // on the view.
    Chart1->viewport()->installEventFilter(this);

    ShowCatalogueAddress(Catalog, item.GetHomePage());
    NameBase->setText(CheckViewNameBase(item.NameBase.GetText()));
    pmin->setText(UserFloatToStrF(item.PressureMin, ffGeneral, 15, 0));
    pmax->setText(UserFloatToStrF(item.PressureMax, ffGeneral, 15, 0));
    // The first opening pressure is derived from the item's range. It is set before textChanged is
    // connected, so it does not start a drawing yet.
    pReference->setText(UserFloatToStrF(OverflowStartPressure(item.PressureMin, item.PressureMax), ffGeneral, 15, 0));
    Types->setColumnWidth(0, 100);
    for (int c = 1; c <= 4; ++c)
        Types->setColumnWidth(c, 60);
    FitHeadings(Types);
    // Row order equals the order of Sizes, which Draw relies on.
    for (const OverflowValveSubType &s : item.Sizes)
        RightAlign(new QTreeWidgetItem(Types, {s.GetSizeName(), QString::number(s.DN),
                                               UserFloatToStrF(s.PressureLineSteep, ffFixed, 15, 0),
                                               UserFloatToStrF(s.LimitLineSteep, ffFixed, 15, 0),
                                               UserFloatToStrF(s.LimitLineIntersection, ffFixed, 15, 0), s.EstimateCode}),
                   1, 4);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Help, &QPushButton::clicked, this, [this] { HelpClick(); });
    connect(Types, &QTreeWidget::currentItemChanged, this, [this] { Draw(); });
    connect(pReference, &QLineEdit::textChanged, this, [this] { Draw(); });
    if (Types->topLevelItemCount() > 0)
        Types->setCurrentItem(Types->topLevelItem(0));
    Draw();
}

TOverflowValveDBItemViewForm::~TOverflowValveDBItemViewForm() = default;

void TOverflowValveDBItemViewForm::ShowView(QWidget *owner, const OverflowValveDBItem &item)
{
    ShowCheckView<TOverflowValveDBItemViewForm>(owner, item);
}

void TOverflowValveDBItemViewForm::Draw()
{
    // Emptied before the selection is checked: without a selected size the lines vanish, while the
    // axes keep their last range.
    for (QLineSeries *s : {Series1, Series2, Series3, Series4})
        s->clear();
    const int index = Types->currentItem() ? Types->indexOfTopLevelItem(Types->currentItem()) : -1;
    if (index < 0 || index >= int(m_item.Sizes.size()))
        return;
    // -1 marks a pressure that could not be read. It cannot be mistaken for an entered one, since
    // accepted values are 0 or more.
    double p0 = 0;
    if (!ReadCheckViewValue(pReference, p0))
        p0 = -1;
    // The operating range does not need the entered pressure, so with an invalid one the lowest
    // pressure stands in, and the two lines that depend on it are dropped afterwards.
    OverflowCheckChart c = OverflowValveCheckChart(m_item.Sizes[size_t(index)], m_item.PressureMin, m_item.PressureMax,
                                                   p0 < 0 ? m_item.PressureMin : p0);
    // An invalid p0 ends the drawing after the operating range.
    if (p0 < 0)
        c.Characteristic.clear(), c.Limit.clear();
    // The numbers cross over: the limit goes to Series3, the dotted red line, and the
    // characteristic to Series4, the blue one.
    Series1->replace(c.Low);
    Series2->replace(c.High);
    Series4->replace(c.Characteristic);
    Series3->replace(c.Limit);
    // The largest coordinates are searched over all four lines. Empty lines add nothing, so the
    // axes also fit when the entered pressure is invalid.
    double xMax = 0, yMax = 0;
    for (const QList<QPointF> *line : {&c.Low, &c.High, &c.Characteristic, &c.Limit})
        for (const QPointF &p : *line) {
            xMax = std::max(xMax, p.x());
            yMax = std::max(yMax, p.y());
        }
    // An axis from 0 to 0 would have no extent, so 1 is used when nothing lies above 0. The
    // pressure axis gets 5 percent of headroom: a largest value of 20000 gives a range up to
    // 21000.
    m_bottom->setRange(0, xMax > 0 ? xMax : 1);
    m_left->setRange(0, yMax > 0 ? yMax * 1.05 : 1);
}

bool TOverflowValveDBItemViewForm::eventFilter(QObject *watched, QEvent *event)
{
    // Other objects and other events fall through to the base class.
    if (watched == Chart1->viewport() && event->type() == QEvent::MouseMove) {
        const QPointF position = static_cast<QMouseEvent *>(event)->position();
        // Converts step by step from viewport to scene, from scene to chart, and from chart to
        // axis values. Series4 serves to name the axes; all added series share the same two, so it
        // may be empty.
        const QPointF value = Chart1->chart()->mapToValue(Chart1->chart()->mapFromScene(Chart1->mapToScene(position.toPoint())), Series4);
        // The plot's surroundings also map to values, beyond the axis ranges, so the position is
        // tested against both ranges, limits included.
        const bool inside = value.x() >= m_bottom->min() && value.x() <= m_bottom->max() && value.y() >= m_left->min() &&
                            value.y() <= m_left->max();
        StatusBar->setText(inside ? CheckViewText("IDS_VOLUME") + UserFloatToStrF(value.x(), ffGeneral, 5, 0) +
                                        QStringLiteral(" m^3/h") + CheckViewText("IDS_PRESSURELOSS") +
                                        UserFloatToStrF(value.y() / 1000, ffGeneral, 5, 0) + QStringLiteral(" kPa")
                                  : QString());
    }
    // The move is only observed: it is passed on and not reported as handled, so the chart still
    // receives it.
    return QDialog::eventFilter(watched, event);
}

void TOverflowValveDBItemViewForm::HelpClick()
{
    ShowHelp(HelpContext);
}

// ---------------------------------------------------------------------------
// Fittings

TPointResistDBItemViewForm::TPointResistDBItemViewForm(QWidget *owner, const PointResistDBItem &item)
    : QDialog(owner), m_ui(new Ui::TPointResistDBItemViewForm)
{
    m_ui->setupUi(this);
    CheckViewFlags(this);
    Type = m_ui->Type;
    Catalog = m_ui->Catalog;
    NameBase = m_ui->NameBase;
    Values = m_ui->Values;
    NeedList = m_ui->NeedList;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    Items = m_ui->Items;
    TranslateForm(Languages(), this);

    // The position in this array is the kind's number: it forms the text key and is the index that
    // GetType selects below, so kind 2 shows "Y elem". Entries must not be reordered, and the loop
    // bound has to match their number.
    const char *const kinds[] = {"Szűkítés, bővítés", "T elem", "Y elem", "Kereszt elem", "Osztó, gyűjtő"};
    for (int k = 0; k < 5; ++k)
        Type->addItem(CheckViewWord(QStringLiteral("IDS_DBCHECKPOINTRESISTTYPES+%1").arg(k), QString::fromUtf8(kinds[k])));
    TranslateCheckViewHeadings(Values, "IDS_DBCHECKZETACOLUMNS");
    TranslateCheckViewHeadings(Items, "IDS_DBCHECKFITTINGCOLUMNS");
    Type->setCurrentIndex(item.GetType());
    ShowCatalogueAddress(Catalog, item.GetHomePage());
    NameBase->setText(CheckViewNameBase(item.NameBase.GetText()));
    NeedList->setChecked(item.Listing != 0);
    Values->setColumnWidth(1, 300);
    // Each string list becomes one row, its entries filling the columns from the left.
    for (const QStringList &row : PointResistZetaRows(item))
        new QTreeWidgetItem(Values, row);
    Items->setColumnWidth(0, 80);
    Items->setColumnWidth(1, 300);
    Items->setColumnWidth(2, 75);
    Items->setColumnWidth(3, 70);
    Items->setColumnWidth(4, 130);
    // Follows all the widths above; column 0 of Values has none set and is measured from the width
    // it already has.
    FitHeadings(Values);
    FitHeadings(Items);
    // Columns 2 and 3 are right-aligned; the cells come from PointResistSizeRow, so a change of
    // its column order has to be matched here.
    for (const PointResistSubType &s : item.Sizes)
        RightAlign(new QTreeWidgetItem(Items, PointResistSizeRow(item, s)), 2, 3);
    if (Items->topLevelItemCount() > 0)
        Items->setCurrentItem(Items->topLevelItem(0));
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Help, &QPushButton::clicked, this, [this] { HelpClick(); });
}

TPointResistDBItemViewForm::~TPointResistDBItemViewForm() = default;

void TPointResistDBItemViewForm::ShowView(QWidget *owner, const PointResistDBItem &item)
{
    ShowCheckView<TPointResistDBItemViewForm>(owner, item);
}

void TPointResistDBItemViewForm::HelpClick()
{
    ShowHelp(HelpContext);
}

void FillPointResistSizeCombo(const PointResistDBItem &item, QComboBox *combo, bool withAuto, const QString &size)
{
    // Appended to what the combo box holds.
    const int before = combo->count();
    // Collected in a list of their own first, so the returned index counts from the new entries
    // and not from the start of the combo box.
    QStringList entries;
    const int select = item.FillSizeCombo(entries, withAuto, size);
    combo->addItems(entries);
    // The index is shifted by the entries already there: with 3 held before and 1 returned, entry
    // 4 is selected. A negative result selects entry 0 of the whole box. An empty box is left
    // without a selection.
    if (combo->count() > 0)
        combo->setCurrentIndex(select >= 0 ? before + select : 0);
}

void FillPointResistDealerModeCombo(const PointResistDBItem &item, QComboBox *combo, qint16 &mode, bool keep)
{
    // The current index must be read before clear, which resets it to -1. The combo box's signals
    // are not blocked, so connected slots also see the clearing and refilling.
    const QStringList entries = PointResistDealerModes(item, mode, keep, combo->currentIndex());
    combo->clear();
    combo->addItems(entries);
    // Uses mode as it stands after the call above. With no entries the box stays empty and no
    // index is set.
    if (!entries.isEmpty())
        combo->setCurrentIndex(mode);
}
