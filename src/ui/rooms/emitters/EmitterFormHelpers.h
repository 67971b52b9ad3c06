#pragma once

#include "reports/columns/ColumnFormat.h"

#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>

#include <exception>
#include <functional>

class DeviceDBSet;
class QAction;
class QLabel;
class QTreeWidgetItem;
class TListHeader;
class TListHeaderFormat;
class TListViewWithHeader;
struct TListItem;
class RadiatorDBItem;
class QPushButton;
class QTreeWidget;
class QWidget;
struct HydraulicCalcContext;

namespace emitterforms {

// A number in the general format with that many significant digits.
QString General(double value, int digits);
// The message of a raised error, whatever its class.
QString ErrorText(const std::exception &error);
// The catalogue's radiator family of the name; null for none, an empty name
// or a catalogue that cannot be read.
const RadiatorDBItem *FindRadiatorFamily(const QString &name);
// The names of the device database's items of the type that its combo
// boxes offer (the selection set's when one is switched on); empty without
// a device database.
QStringList CatalogueNames(qint16 deviceType);
// The names the current selection set offers of the type, sorted: all of
// the database's while the set does not limit the choice; byUsage keeps
// those whose usage mask shares a bit with usageMask.
QStringList SelectionSetNames(qint16 deviceType, bool byUsage, quint16 usageMask);
// The same names with their group paths (groups joined by "\\"), in the
// device database's order.
QList<QPair<QString, QString>> CatalogueEntries(qint16 deviceType);
// A tree of the entries by group under the tree's root: group nodes carry
// no data, item nodes their name in Qt::UserRole. The item node named
// select, when there is one, becomes current.
void FillCatalogueTree(QTreeWidget *tree, qint16 deviceType, const QString &select);
// The group tree of the type-replacement dialogs: the chooser set's current
// selection of these kinds (all items while the set does not limit the
// choice), every node collapsed and sorted by text; catalogue-item nodes carry
// their kind + 1 under Qt::UserRole, group and kind nodes nothing. Without a
// device database the tree stays empty.
void FillDeviceSetTree(QTreeWidget *tree, const QList<int> &kinds);
// The kind of the catalogue item a node of that tree names, -1 for a group or
// kind node or none; its name is the node's text.
int CatalogueKindOfNode(const QTreeWidgetItem *node);
// Clears the type tree and, when the device database holds the catalogue item,
// fills it with the item's types and sub-types (nothing for a kind the program
// has no catalogue object for). False when the item is not in the database.
// A damaged record raises.
bool FillCatalogueTypeTree(QTreeWidget *itemTree, int kind, const QString &name);
// The selection set the choosers offer from ("Választék..."): made for the
// open device database on first use, from the last set file; null without
// a device database.
DeviceDBSet *ChooserDeviceSet();
// The program-wide set after the device database changed (the device-database
// window closed): each kind's list read again from the store, the selection
// kept where its items remain; every chooser that listens fills its tree again.
void ReloadChooserDeviceSet();
// At the main window's end: the set's file becomes LastSetFile, and the set
// is freed before its store.
void CloseChooserDeviceSet();
// Edits the set in the selection-set dialog; on OK every chooser that
// listens fills its tree again. True on OK.
bool EditChooserDeviceSet(QWidget *owner);
// The dialog that edits the set (tests install their own); none restores
// the selection-set dialog.
using ChooserSetEditor = std::function<bool(QWidget *owner, DeviceDBSet &set)>;
void SetChooserSetEditor(ChooserSetEditor editor);
int AddChooserSetListener(std::function<void()> listener);
void RemoveChooserSetListener(int id);
// An action of a list's popup menu that does what the button does, with the
// button's caption, named for the tests and the translation.
QAction *AddListAction(QTreeWidget *list, QPushButton *button, const QString &name);
// One built-in column of a list's layout: ID, the two title rows, width in
// characters, format code and the measurement of the unit row.
using EmitterListColumn = DefaultListColumn;
// Gives the list's header its name, the list font, the layout of formatName
// (the built-in columns when the layout has none) and the user's column
// order stored under registryName; a click on the header runs the column
// settings dialog and, after OK, refill.
void SetUpEmitterList(TListViewWithHeader *list, const QString &headerName, const QString &formatName,
                      const QString &registryName, std::initializer_list<EmitterListColumn> defaults,
                      std::function<void()> refill);
// A row as the item's list operation filled it, a leading colour tag of a
// cell taken as that cell's colour.
void SetEmitterListRow(TListViewWithHeader *list, QTreeWidgetItem *row, const TListItem &cells);
// The width of a catalogue tree from "SplitPositions" of the product key;
// and storing it back (the width divided by the list scaling).
void RestoreTreeWidth(QWidget *tree, const QString &name);
void StoreTreeWidth(const QWidget *tree, const QString &name);
// The calculation context of the dialogs: the open project's options.
HydraulicCalcContext DialogCalcContext();
// A catalogue's home page as a link on a button or label: the address when
// it is an http or https address, else empty. Any other text a catalogue
// holds there (a file, a program) is never opened.
QString WebHomePage(const QString &catalogueText);
// Opens the address (the tooltip of a link) when it is a web address; false
// when nothing was opened.
bool OpenHomePage(const QString &address);
// "\red", "\green" or "\blue" at the front of a list text sets its colour
// and is removed; the colour's name, empty for none.
QString TakeColourTag(QString &text);

} // namespace emitterforms
