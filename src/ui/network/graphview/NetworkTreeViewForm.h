#pragma once

#include "NetworkGraphImage.h"
#include "ui/network/graph/NetworkGraphPaging.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPainter;
class QPushButton;
class QScrollArea;
class QStatusBar;
class TPdfPage;
struct TNetworkPrintRequest;
namespace Ui {
class TNetworkTreeViewForm;
}

// Opens the two graph windows of a calculated network (flow side, then
// return side) through add, the main window's way of adding a child window;
// elementChanged is what follows an edit in either of them.
void OpenNetworkGraphWindows(const std::function<void(QWidget *)> &add, QWidget *owner, TNetwork &network,
                             HydraulicCalcContext &context, bool doubleWidth,
                             const std::function<void()> &elementChanged,
                             const std::function<int()> &checkerMessageCount = {});

// The graph window of one path tree of a calculated network: totals above,
// the data mode and a point to jump to, the graph, and a status bar that
// describes the selected cell. It owns its layout; the network stays the
// main window's and must outlive the window.
class TNetworkTreeViewForm : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int HelpContext = 193;
    static constexpr int StatusPanelCount = 9;

    // doubleWidth: the program option that doubles the cell width.
    TNetworkTreeViewForm(QWidget *owner, std::unique_ptr<TNetworkViewInfo> layout, bool doubleWidth = false);
    ~TNetworkTreeViewForm() override;

    TNetworkViewInfo &Layout() { return *m_layout; }
    int SelectedCell() const { return m_selected; }
    QString StatusText(int panel) const;

    // The main window refreshes and prints its child windows by these names.
    Q_INVOKABLE void RefreshView();
    Q_INVOKABLE void Print() { PrintGraph(); }
    void ShowTotals();
    void ShowStatus();

    // What follows a changed element: the main window recalculates when it
    // may, stores the results and refreshes its windows. Unset, the window
    // only repaints.
    std::function<void()> ElementChanged;
    // One edit as one undo step of the project, under the caption of what is
    // edited: runs edit (which answers whether it changed anything) and, on
    // a change, what ElementChanged does. Unset, the edit runs by itself,
    // followed by ElementChanged.
    std::function<bool(const QString &caption, const std::function<bool()> &edit)> EditStep;
    // The number of messages the project's consistency checker holds; its
    // status panel stays empty while unset or 0.
    std::function<int()> CheckerMessageCount;
    // The print dialog on the graph (report kind 2), with the printed data
    // mode to choose.
    void PrintGraph();
    TNetworkPrintRequest PrintRequest();

    // One page of the graph report: the next non-empty page window of the
    // mosaic into rect, counter moving on; true while more pages follow.
    // The first call (counter 0) plans the pages from rect with the given
    // print metrics; false at once when the page holds no cell.
    bool PrintPage(QPainter &painter, const QRect &rect, int &pageCounter, const TGraphMetrics &printMetrics);
    bool PrintPdfPage(TPdfPage &page, int pageHeight, const QRect &rect, int &pageCounter,
                      const TGraphMetrics &pdfMetrics);
    const TGraphPaging &Paging() const { return m_paging; }

    // The export of the graph into a file (SVG or PNG); false after a
    // message when it could not be written.
    bool ExportTo(const QString &fileName);

    // Handlers, also driven by the tests.
    void TreeImageMouseDown(const QPoint &position, Qt::MouseButton button);
    void TreeImageDblClick();
    void ModifyPointActionClick();
    void JumpButtonClick();
    void DataModeChange(int index);
    void ColorOptimisedClick();
    void ColorReducedClick();
    void Export1Click();
    // The numeric keypad's plus and minus step the selected element's size.
    bool StepSize(bool increase);

    QComboBox *DataMode;
    QComboBox *PointNames;
    QPushButton *JumpButton;
    QLabel *TotalPower;
    QLabel *TotalVolume;
    QLabel *TotalPressure;
    QLabel *TotalAvailablePressure;
    QLabel *AvailablePressureDim;
    QLabel *Label8;
    QLabel *NumOfOptimised;
    QLabel *NumOfReduced;
    QCheckBox *ColorOptimised;
    QCheckBox *ColorReduced;
    QScrollArea *ScrollBox1;
    TNetworkGraphImage *TreeImage;
    QAction *ModifyPointAction;
    QAction *Export1;
    QMenu *PopupMenu1;
    QStatusBar *StatusBar1;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void PaintGraph(QPainter &painter);
    void Select(int cell);
    void AfterEdit();
    bool RunEdit(const QString &caption, const std::function<bool()> &edit);
    // The caption of the selected cell's element, and of its point.
    QString SelectedElementCaption() const;
    QString SelectedPointCaption() const;

    std::unique_ptr<Ui::TNetworkTreeViewForm> m_ui;
    std::unique_ptr<TNetworkViewInfo> m_layout;
    int m_selected = -1;
    std::array<QLabel *, StatusPanelCount> m_panels{};
    TGraphPaging m_paging;
};
