#pragma once

#include <QString>

#include <functional>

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
    // One edit of an element as one undo step under name: edit runs the
    // element's dialog (or its size step) and answers whether it changed
    // anything; a change is calculated and stored within the step, an edit
    // left without a change leaves the project as it was. Answers edit's.
    virtual bool EditStep(const QString &name, const std::function<bool()> &edit)
    {
        const bool changed = edit();
        if (changed)
            NetworkChanged();
        return changed;
    }
};

// The name of the undo step of an edit of the element so captioned.
QString NetworkEditStepName(const QString &caption);

// "+" and "-" on a row of that caption: one catalogue size up or down, one
// undo step. A failed step says so and changes nothing; a done one goes
// through NetworkChanged. False when nothing changed.
bool StepNetworkRowSize(NetworkViewHost &host, THydraulic *hydraulic, bool up, const QString &caption);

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
