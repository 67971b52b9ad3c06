/*
 * Shows one tree of a network as a clickable graph, with totals above it and a status bar for the
 * selected cell. The layout owned by the window supplies cells, texts and metrics; the image
 * widget hands painting and mouse events back here, and m_selected, negative for no selection,
 * links clicks, keys, status bar and editing. Edits go through RunEdit, which either leaves them
 * to the owner's EditStep or runs them and then announces the change. Printing goes the other way
 * round: a report made by PrintRequest calls PrintPage or PrintPdfPage page after page, with
 * m_paging kept between the calls.
 */
#include "NetworkTreeViewForm.h"

#include "NetworkGraphPainter.h"
#include "NetworkTreeReport.h"
#include "ui_NetworkTreeViewForm.h"

#include "core/ColorTags.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/StringOptions.h"
#include "widgets/FormTranslation.h"
#include "widgets/MenuToolTips.h"
#include "widgets/Help.h"
#include "hydraulics/network/Network.h"
#include "app/dialogs/ModalRunner.h"
#include "app/startup/FileDialogs.h"
#include "ui/printing/PrintingForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QEvent>
#include <QStatusBar>

#include <cmath>

namespace {

QString General(double value, int digits)
{
    return UserFloatToStrF(value, ffGeneral, digits, 0);
}

// A listed text, or its key while the language files lack it, so that the
// list always offers every entry.
QString ListText(const QString &key)
{
    const QString text = Tr(key);
    return text.isEmpty() ? key : text;
}

// In the order ShowStatus fills the panels: point and pressure, element name, five values, error
// count, fittings.
constexpr int PanelWidths[TNetworkTreeViewForm::StatusPanelCount] = {150, 150, 80, 80, 80, 80, 80, 50, 200};

// The status panel that names the element under the mouse; the others show
// a value with its unit.
constexpr int NamePanel = 1;

// A status panel of its width while the window has room for it. A value
// panel never gets narrower than its text, so that a value is never shown
// without its unit; the name panel gives way instead, its text elided at
// the end (the panels' preferred widths together would otherwise hold the
// window wider than a laptop's screen).
class GraphStatusPanel : public QLabel {
public:
    GraphStatusPanel(int width, bool elides, QWidget *parent) : QLabel(parent), m_width(width), m_elides(elides) {}
    // An empty panel leaves its room to the others.
    QSize sizeHint() const override
    {
        // The set width is a lower limit: in a panel of 80, a text needing 60 gets 80 and one
        // needing 95 gets 95.
        return text().isEmpty() ? QLabel::sizeHint() : QLabel::sizeHint().expandedTo(QSize(m_width, 0));
    }
    QSize minimumSizeHint() const override
    {
        // The text's own hint, without the set width, lets a value panel shrink to its text but no
        // further.
        if (!m_elides)
            return QLabel::sizeHint();
        // Room for one wide letter and the ellipsis, so the name panel can give up nearly all of
        // its width.
        return QSize(fontMetrics().horizontalAdvance(QStringLiteral("W\u2026")), QLabel::minimumSizeHint().height());
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const QRect area = contentsRect();
        // QLabel would cut a long text off at the edge, so the text is painted by hand only when
        // it does not fit.
        if (!m_elides || fontMetrics().horizontalAdvance(text()) <= area.width()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(area, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
    }

private:
    int m_width;
    bool m_elides;
};

// Keeps a sideways-scrolling header as high as its rows and the scroll bar
// under them.
class HeaderHeightKeeper : public QObject {
public:
    explicit HeaderHeightKeeper(QScrollArea *scroll) : QObject(scroll), m_scroll(scroll) {}
    // Static so that the constructor can also call it directly, before any event arrives. Rows 60
    // high and a scroll bar of 15 give a fixed height of 75.
    static void Fit(QScrollArea *scroll)
    {
        if (QWidget *rows = scroll->widget())
            scroll->setFixedHeight(rows->sizeHint().height() + scroll->horizontalScrollBar()->sizeHint().height());
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt sends LayoutRequest to a widget when its layout has to be redone, which covers rows
        // that change later on.
        if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show ||
            event->type() == QEvent::FontChange)
            Fit(m_scroll);
        // The event is only observed, so the panel still has to receive it.
        return QObject::eventFilter(watched, event);
    }

private:
    QScrollArea *m_scroll;
};

} // namespace

// The layout must be given and must have a network, since both are used here without a test. The
// order matters: widgets first, then the metrics, then the sizes that depend on them, and last the
// callbacks and the first totals.
TNetworkTreeViewForm::TNetworkTreeViewForm(QWidget *owner, std::unique_ptr<TNetworkViewInfo> layout, bool doubleWidth)
    : QMainWindow(owner), m_ui(new Ui::TNetworkTreeViewForm), m_layout(std::move(layout))
{
    m_ui->setupUi(this);
    // Closing the window deletes it, so it has to be created with new, and pointers to it end with
    // the close.
    setAttribute(Qt::WA_DeleteOnClose);
    SetFormHelpContext(this, HelpContext);
    DataMode = m_ui->DataMode;
    PointNames = m_ui->PointNames;
    JumpButton = m_ui->JumpButton;
    TotalPower = m_ui->TotalPower;
    TotalVolume = m_ui->TotalVolume;
    TotalPressure = m_ui->TotalPressure;
    TotalAvailablePressure = m_ui->TotalAvailablePressure;
    AvailablePressureDim = m_ui->AvailablePressureDim;
    Label8 = m_ui->Label8;
    NumOfOptimised = m_ui->NumOfOptimised;
    NumOfReduced = m_ui->NumOfReduced;
    ColorOptimised = m_ui->ColorOptimised;
    ColorReduced = m_ui->ColorReduced;
    ScrollBox1 = m_ui->ScrollBox1;
    TreeImage = m_ui->TreeImage;
    ModifyPointAction = m_ui->ModifyPointAction;
    Export1 = m_ui->Export1;
    StatusBar1 = m_ui->StatusBar1;
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(ModifyPointAction);
    // Comes after the popup menu has been made, so that the menu is already part of the form.
    TranslateForm(Languages(), this);
    ShowMenuToolTips(this);

    // The totals and the choosers scroll sideways in a window narrower than
    // they are, so that a tiled view can be as narrow as its tile: the
    // header is as high as its rows and the scroll bar under them.
    // It follows the rows whenever they change (their fonts and margins are
    // set after the window is built).
    m_ui->HeaderPanel->installEventFilter(new HeaderHeightKeeper(m_ui->HeaderScroll));
    HeaderHeightKeeper::Fit(m_ui->HeaderScroll);
    ScrollBox1->setBackgroundRole(QPalette::Base);
    ScrollBox1->setStyleSheet(QStringLiteral("QScrollArea { background: white; }"));
    for (int i = 0; i < StatusPanelCount; ++i) {
        m_panels[size_t(i)] = new GraphStatusPanel(PanelWidths[i], i == NamePanel, StatusBar1);
        m_panels[size_t(i)]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusBar1->addWidget(m_panels[size_t(i)]);
    }

    TNetwork &network = *m_layout->Network();
    setWindowTitle(network.Name + Tr(QStringLiteral("IDS_NETWORKPART+%1").arg(m_layout->Tree())));

    // The cell metrics of this window, from its graph font.
    const QFontMetrics fm(TreeImage->font());
    int w = fm.horizontalAdvance(QString::fromLatin1(GraphSampleText));
    if (doubleWidth)
        w *= 2;
    // Has to precede GraphImageSize below, which multiplies columns and rows by these metrics. A
    // font height of 17 gives int(20.4), a line height of 20.
    m_layout->SetGraphScreenMetrics(int(1.2 * fm.height()), w);

    // A list position is also the data mode's number, which DataModeChange relies on. That is why
    // ListText falls back to the key for a missing text instead of skipping the entry.
    for (int i = 0; i < TNetworkViewInfo::DataModeCount; ++i)
        DataMode->addItem(ListText(QStringLiteral("IDS_NETWORKGRAFDATAS+%1").arg(i)));
    DataMode->setCurrentIndex(m_layout->DataMode());
    // Sized with the image's own font, the one its painter starts with, so that the captions fit.
    TreeImage->setFixedSize(GraphImageSize(*m_layout, TreeImage->font()));
    for (int i = 0; i < m_layout->GetPointCount(); ++i)
        PointNames->addItem(network.Graf.Trees[size_t(m_layout->Tree())].GetNode(i).GetIDText());
    // A combo box selects its first entry when it is filled; with -1 the jump button does nothing
    // until a point is chosen.
    PointNames->setCurrentIndex(-1);
    ModifyPointAction->setEnabled(false);

    // The callbacks hold this window's pointer, which is fine because the image is part of its
    // form and goes with it.
    TreeImage->OnPaint = [this](QPainter &p) { PaintGraph(p); };
    TreeImage->OnMouseDown = [this](QMouseEvent *e) { TreeImageMouseDown(e->position().toPoint(), e->button()); };
    TreeImage->OnDoubleClick = [this] { TreeImageDblClick(); };
    // activated and clicked report user actions only. Setting the list or a check box from code
    // therefore does not start these handlers, and the two colour handlers cannot call each other.
    connect(DataMode, &QComboBox::activated, this, &TNetworkTreeViewForm::DataModeChange);
    connect(ColorOptimised, &QCheckBox::clicked, this, &TNetworkTreeViewForm::ColorOptimisedClick);
    connect(ColorReduced, &QCheckBox::clicked, this, &TNetworkTreeViewForm::ColorReducedClick);
    connect(JumpButton, &QPushButton::clicked, this, &TNetworkTreeViewForm::JumpButtonClick);
    connect(ModifyPointAction, &QAction::triggered, this, &TNetworkTreeViewForm::ModifyPointActionClick);
    connect(Export1, &QAction::triggered, this, &TNetworkTreeViewForm::Export1Click);

    ShowTotals();
    ShowStatus();
}

TNetworkTreeViewForm::~TNetworkTreeViewForm() = default;

// panel must be from 0 to StatusPanelCount - 1.
QString TNetworkTreeViewForm::StatusText(int panel) const
{
    return m_panels[size_t(panel)]->text();
}

void TNetworkTreeViewForm::RefreshView()
{
    TreeImage->update();
    ShowTotals();
    ShowStatus();
}

// Reads the network anew on every call, so it has to run after each edit that changes the results.
void TNetworkTreeViewForm::ShowTotals()
{
    const TNetwork &n = *m_layout->Network();
    TotalPower->setText(General(double(n.TotalPower) / 1000, 4));
    TotalVolume->setText(General(n.TotalVolume, 4));
    // The pressure needed is the valve's loss plus the requested pressure: 3000 and 12000 make
    // 15000, shown as 15.
    const double need = double(n.ConnectionValveLoss()) + n.PressureRequest;
    TotalPressure->setText(General(need / 1000, 5));
    if (n.AvailablePressure > 0) {
        TotalAvailablePressure->setText(General(double(n.AvailablePressure) / 1000, 5));
        Label8->setVisible(true);
        AvailablePressureDim->setVisible(true);
        // Red means that less is available than needed: 14000 against 15000 is red, 15000 is not.
        // The empty style takes away the red of an earlier call.
        const QString style = n.AvailablePressure < need ? QStringLiteral("color: red;") : QString();
        for (QLabel *label : {TotalAvailablePressure, Label8, AvailablePressureDim})
            label->setStyleSheet(style);
    } else {
        TotalAvailablePressure->clear();
        Label8->setVisible(false);
        AvailablePressureDim->setVisible(false);
    }
    NumOfOptimised->setText(QString::number(m_layout->CountOptimised()));
    NumOfReduced->setText(QString::number(m_layout->CountReduced()));
}

void TNetworkTreeViewForm::ShowStatus()
{
    // Clearing first keeps the last cell's values from staying on when nothing is selected or a
    // panel gets no text this time.
    for (QLabel *panel : m_panels)
        panel->clear();
    if (m_selected < 0)
        return;
    const TNetworkTreeViewItem &cell = m_layout->GetCell(m_selected);
    const TNetworkViewInfo &l = *m_layout;
    m_panels[0]->setText(l.GetPointName(cell.PointIndex) + QStringLiteral(": ") +
                         l.GetPointPressureText(cell.PointIndex) + QStringLiteral(" kPa"));
    m_panels[NamePanel]->setText(cell.IsConsumer() ? l.GetConsumerCaption(cell.ItemIndex) : l.GetSectionCaption(cell.ItemIndex));
    // modes and units are read side by side for panels 2 to 6: panel 2 shows data mode 4 in Pa,
    // panel 3 mode 0 in kW. Reorder both together. The modes are fixed, so the status bar does not
    // depend on the mode chosen for the graph.
    static const int modes[5] = {4, 0, 1, 2, 3};
    static const char *units[5] = {" Pa", " kW", " kg/h", " m/s", ""};
    TStringOptionsClass options;
    for (int i = 0; i < 5; ++i) {
        const QString text = cell.IsConsumer() ? l.GetConsumerDataText(cell.ItemIndex, modes[i], options)
                                               : l.GetSectionDataText(cell.ItemIndex, modes[i], options);
        // A label would show a colour tag as plain text.
        m_panels[size_t(2 + i)]->setText(StripColorPrefix(text) + QLatin1String(units[i]));
    }
    // Without a callback the count is 0 and the panel stays empty, giving its room to the others.
    if (const int n = CheckerMessageCount ? CheckerMessageCount() : 0; n > 0)
        m_panels[7]->setText(QString::number(n) + Tr(QStringLiteral("IDS_NUMOFERRORS")));
    m_panels[8]->setText(l.GetPointFittingText(cell.PointIndex));
}

// Goes through the whole layout on every repaint, which also renews the cells' widths.
void TNetworkTreeViewForm::PaintGraph(QPainter &painter)
{
    for (int i = 0; i < m_layout->GetCellCount(); ++i) {
        // Qt does not support exceptions that leave an event handler, so they have to end here.
        try {
            DrawGraphCell(painter, *m_layout, m_layout->GetCell(i), i == m_selected);
        } catch (...) {
            // A cell that cannot be drawn ends this painting; the next one
            // tries again.
            return;
        }
    }
}

// A negative index clears the selection. Choosing the same cell again costs no repaint, so callers
// that changed data must call RefreshView themselves.
void TNetworkTreeViewForm::Select(int cell)
{
    if (cell == m_selected)
        return;
    m_selected = cell;
    ShowStatus();
    ModifyPointAction->setEnabled(m_selected >= 0);
    TreeImage->update();
}

void TNetworkTreeViewForm::TreeImageMouseDown(const QPoint &position, Qt::MouseButton button)
{
    const TGraphMetrics &m = m_layout->ScreenMetrics();
    // Tested before the divisions below, which need cell sizes above zero.
    if (!m.IsUsable())
        return;
    // With W 100 and H 40, a click at (250, 90) asks for column 2, row 2. The plain x goes along
    // because a consumer's cell can be wider than its column.
    Select(m_layout->FindCell(position.x() / m.W, position.y() / m.H, position.x()));
    // The menu opens after the selection, so its action is already enabled or disabled for the
    // clicked cell.
    if (button == Qt::RightButton && isVisible())
        PopupMenu1->popup(TreeImage->mapToGlobal(position));
}

// An owner that has set ElementChanged is told of the change and this window does not refresh
// itself; without one it does.
void TNetworkTreeViewForm::AfterEdit()
{
    if (ElementChanged)
        ElementChanged();
    else
        RefreshView();
}

// Returns whether something changed. With EditStep set, running the edit and whatever follows it
// are left to that callback, and AfterEdit is not called here.
bool TNetworkTreeViewForm::RunEdit(const QString &caption, const std::function<bool()> &edit)
{
    if (EditStep)
        return EditStep(caption, edit);
    const bool changed = edit();
    if (changed)
        AfterEdit();
    return changed;
}

QString TNetworkTreeViewForm::SelectedElementCaption() const
{
    if (m_selected < 0)
        return QString();
    const TNetworkTreeViewItem &cell = m_layout->GetCell(m_selected);
    return cell.IsConsumer() ? m_layout->GetConsumerCaption(cell.ItemIndex) : m_layout->GetSectionCaption(cell.ItemIndex);
}

QString TNetworkTreeViewForm::SelectedPointCaption() const
{
    return m_selected < 0 ? QString() : m_layout->GetPointName(m_layout->GetCell(m_selected).PointIndex);
}

void TNetworkTreeViewForm::TreeImageDblClick()
{
    if (m_selected < 0)
        return;
    // The index is copied because the edit opens a dialog, and m_selected might change before it
    // is done. The lambda refers to this local variable, so an EditStep must run the edit before
    // it returns and must not keep it.
    const int selected = m_selected;
    // The first press of the double click has already selected the cell under the mouse.
    RunEdit(SelectedElementCaption(), [&] { return m_layout->GetCell(selected).ModifyElement(*m_layout, this); });
}

void TNetworkTreeViewForm::ModifyPointActionClick()
{
    if (m_selected < 0)
        return;
    const int selected = m_selected;
    RunEdit(SelectedPointCaption(), [&] { return m_layout->GetCell(selected).ModifyPoint(*m_layout, this); });
}

// Returns true only if a size was changed; without a selection, or for a cell without a hydraulic
// element, nothing is run.
bool TNetworkTreeViewForm::StepSize(bool increase)
{
    if (m_selected < 0)
        return false;
    THydraulic *h = m_layout->GetCell(m_selected).GetHydraulic(*m_layout);
    if (!h)
        return false;
    return RunEdit(SelectedElementCaption(), [&] {
        // When there is no further size the user gets a message, and the false result keeps
        // RunEdit from announcing a change.
        if (increase ? IncreaseSize(*h) : DecreaseSize(*h))
            return true;
        ShowMessageBox(this, Tr(increase ? QStringLiteral("IDS_INCREMENTERROR") : QStringLiteral("IDS_DECREMENTERROR")),
                       MB_ICONEXCLAMATION);
        return false;
    });
}

void TNetworkTreeViewForm::keyPressEvent(QKeyEvent *event)
{
    // Plus and minus count only on the keypad; the same keys elsewhere go on to the base class.
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    if (keypad && event->key() == Qt::Key_Plus) {
        StepSize(true);
        return;
    }
    if (keypad && event->key() == Qt::Key_Minus) {
        StepSize(false);
        return;
    }
    if (event->key() == Qt::Key_F1) {
        ShowHelp(HelpContext);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TNetworkTreeViewForm::JumpButtonClick()
{
    if (PointNames->currentIndex() < 0)
        return;
    const QString chosen = PointNames->currentText();
    const TNetworkTree &tree = m_layout->Network()->Graf.Trees[size_t(m_layout->Tree())];
    // Starting from the present selection keeps it if no cell belongs to the chosen point.
    int found = m_selected;
    for (int i = 0; i < tree.GetNodeCount(); ++i) {
        if (tree.GetNode(i).GetIDText() != chosen)
            continue;
        // The break leaves only this inner loop: a node contributes its first cell, and a later
        // node with the same text would replace it.
        for (int c = 0; c < m_layout->GetCellCount(); ++c)
            if (m_layout->GetCell(c).PointIndex == i) {
                found = c;
                break;
            }
    }
    if (found >= 0 && found != m_selected) {
        const TGraphMetrics &m = m_layout->ScreenMetrics();
        const TNetworkTreeViewItem &cell = m_layout->GetCell(found);
        // Centre plus half a cell on each side brings the whole cell into view: left 300 and W 100
        // give centre 350 with margin 50, so 300 to 400.
        ScrollBox1->ensureVisible(cell.GetLeft(m) + m.W / 2, cell.GetTop(m) + m.H / 2, m.W / 2, m.H / 2);
    }
    Select(found);
    RefreshView();
}

void TNetworkTreeViewForm::DataModeChange(int index)
{
    m_layout->SetDataMode(index);
    // A static setting, so the choice is kept outside this window's own layout.
    TNetworkViewInfo::SetLastDataMode(index);
    TreeImage->update();
}

void TNetworkTreeViewForm::ColorOptimisedClick()
{
    m_layout->SetColourOptimised(ColorOptimised->isChecked());
    // The layout decides whether the other marking stays on, so the other box is read back from it
    // after the change.
    ColorReduced->setChecked(m_layout->ColourReduced());
    RefreshView();
}

void TNetworkTreeViewForm::ColorReducedClick()
{
    m_layout->SetColourReduced(ColorReduced->isChecked());
    ColorOptimised->setChecked(m_layout->ColourOptimised());
    RefreshView();
}

// Returns true once the file is written; a failure has been reported to the user by the time it
// returns false.
bool TNetworkTreeViewForm::ExportTo(const QString &fileName)
{
    QString error;
    if (ExportGraph(*m_layout, fileName, error))
        return true;
    // The project-name check has shown its own message.
    if (error != QLatin1String("IDS_FILENAMEEXTERROR"))
        ShowMessageBox(this, fileName + QStringLiteral(": ") + error, MB_ICONSTOP | MB_OK);
    return false;
}

void TNetworkTreeViewForm::Export1Click()
{
    // The file's extension chooses the picture's format.
    TFileDialog dialog(TFileDialog::Save);
    dialog.Filter = Tr(QStringLiteral("IDS_NETWORKGRAPHFILTER"));
    dialog.DefaultExt = QStringLiteral("svg");
    dialog.OverwritePrompt = true;
    if (dialog.Execute(this) && !dialog.FileName.isEmpty())
        ExportTo(dialog.FileName);
}

TNetworkPrintRequest TNetworkTreeViewForm::PrintRequest()
{
    TNetworkPrintRequest request;
    request.Network = m_layout->Network();
    request.Caption = windowTitle();
    request.Kind = 2;
    // The forward graph keeps the graphs' long-standing key, the return one
    // has its own, so that neither prints under the other's header.
    request.TitleKey = m_layout->Tree() == 0 ? 2 : 3;
    // The callback holds this window and the report draws through it, so neither the request nor
    // its reports may outlive the window.
    request.CreateReport = [this](const std::vector<Reference> *items, const TMarginsMM &margins) {
        return std::unique_ptr<TBReport>(new TNetworkTreeReport(items, this, margins));
    };
    return request;
}

void TNetworkTreeViewForm::PrintGraph()
{
    RunModalPlaced(*TPrintingForm::CreateForReport(this, PrintRequest()));
}

// Page 0 divides the graph for this rectangle and these metrics; later calls reuse m_paging and so
// must pass the same ones. If the setup fails, false means that no page follows, and the caller
// finds the reason through Paging().IsUsable().
bool TNetworkTreeViewForm::PrintPage(QPainter &painter, const QRect &rect, int &pageCounter,
                                     const TGraphMetrics &printMetrics)
{
    if (pageCounter == 0 && !m_paging.Setup(*m_layout, rect.width(), rect.height(), printMetrics))
        return false;
    return m_paging.PrintPage(*m_layout, rect.left(), rect.top(), printMetrics, pageCounter,
                              [&](const TNetworkTreeViewItem &cell, int offX, int offY, const TGraphPageWindow &w) {
                                  // The result tells the paging whether the cell drew anything,
                                  // which is how empty pages can be recognised.
                                  return DrawGraphCellOnPage(painter, *m_layout, cell, printMetrics, offX, offY, w);
                              });
}

// Shares m_paging with PrintPage, so one print run has to end before another begins.
bool TNetworkTreeViewForm::PrintPdfPage(TPdfPage &page, int pageHeight, const QRect &rect, int &pageCounter,
                                        const TGraphMetrics &pdfMetrics)
{
    if (pageCounter == 0 && !m_paging.Setup(*m_layout, rect.width(), rect.height(), pdfMetrics))
        return false;
    return m_paging.PrintPage(*m_layout, rect.left(), rect.top(), pdfMetrics, pageCounter,
                              [&](const TNetworkTreeViewItem &cell, int offX, int offY, const TGraphPageWindow &w) {
                                  return DrawGraphCellOnPdfPage(page, pageHeight, *m_layout, cell, pdfMetrics, offX,
                                                                offY, w);
                              });
}

// Opens one window for each of the two trees. They have separate layouts but share the network and
// the calculation context, which must outlive both windows.
void OpenNetworkGraphWindows(const std::function<void(QWidget *)> &add, QWidget *owner, TNetwork &network,
                             HydraulicCalcContext &context, bool doubleWidth,
                             const std::function<void()> &elementChanged,
                             const std::function<int()> &checkerMessageCount)
{
    for (qint16 tree : {qint16(0), qint16(1)}) {
        auto *window =
            new TNetworkTreeViewForm(owner, std::make_unique<TNetworkViewInfo>(&network, &context, tree), doubleWidth);
        window->ElementChanged = elementChanged;
        window->CheckerMessageCount = checkerMessageCount;
        // Handed over last, so the callbacks are in place before the window is used.
        add(window);
    }
}
