#pragma once

#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>

#include <exception>

class QLabel;
class QTreeWidget;
class QWidget;
struct HydraulicCalcContext;

namespace emitterforms {

// A number in the general format with that many significant digits.
QString General(double value, int digits);
// The message of a raised error, whatever its class.
QString ErrorText(const std::exception &error);
// The names of the device database's items of the type that its combo
// boxes offer (the selection set's when one is switched on); empty without
// a device database.
QStringList CatalogueNames(qint16 deviceType);
// The same names with their group paths (groups joined by "\\"), in the
// device database's order.
QList<QPair<QString, QString>> CatalogueEntries(qint16 deviceType);
// A tree of the entries by group under the tree's root: group nodes carry
// no data, item nodes their name in Qt::UserRole. The item node named
// select, when there is one, becomes current.
void FillCatalogueTree(QTreeWidget *tree, qint16 deviceType, const QString &select);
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
