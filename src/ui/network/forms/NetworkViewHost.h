#pragma once

#include <QString>

class HydraulicCalcContext;
class QTreeWidget;
class QWidget;
class THydraulic;
class TListHeader;

// What the result windows of a calculated network need of the main window:
// the calculation's items, a place among its child windows, and the work
// after an element changed. The windows use the network without owning it;
// the host closes them before it frees the network.
class NetworkViewHost {
public:
    virtual ~NetworkViewHost() = default;
    virtual HydraulicCalcContext &ViewContext() = 0;
    // The owner of the windows' message boxes.
    virtual QWidget *MainWindow() = 0;
    virtual void AddViewWindow(QWidget *window) = 0;
    // After an element of the network changed: recalculates when automatic
    // recalculation is allowed, stores the results and refreshes every child
    // window.
    virtual void NetworkChanged() = 0;
};

// "+" and "-" on a row: one catalogue size up or down. A failed step says so
// and changes nothing; a done one goes through NetworkChanged. False when
// nothing changed.
bool StepNetworkRowSize(NetworkViewHost &host, THydraulic *hydraulic, bool up);

// Sets the list and its header up for a network table: the layout, the
// user's column order under that registry name, the list font.
void SetUpNetworkList(QTreeWidget *list, TListHeader *header, const QString &registryName);
// The row position selected, -1 when none; and selecting one back.
int SelectedRowPosition(QTreeWidget *list);
void SelectRowPosition(QTreeWidget *list, int position);

class QEvent;
// The key a network list acts on: Enter ('\r'), Space, "+" or "-"; false for
// any other event.
bool NetworkListKey(QEvent *event, QChar &key);

class TListViewWithHeader;
class QTreeWidgetItem;
// Fills a row; a cell that begins with a colour tag ("\red", "\green",
// "\blue") is shown in that colour without the tag.
void SetColoredRowTexts(TListViewWithHeader *list, QTreeWidgetItem *row, const QStringList &texts);
