#pragma once

#include <QList>
#include <QString>

class QObject;
class QWidget;

// How the toolkit's component model stands on Qt: a form's components are the
// objects below it that carry an object name, found by that name; a chart
// view also owns the series of its chart. The windows a form owns (a file
// dialog) are components themselves, but their insides are not, and names
// that begin with "qt_" are Qt's own.
QList<QObject *> FormComponents(QWidget *form);
// The first component of that name in component order, null when none.
QObject *FindFormComponent(QWidget *form, const QString &name);

// The name the toolkit gives a new instance of a form: the designed name
// while no other window (for a frame: no sibling) has it, else the designed
// name followed by "_" and the first free number from 1.
QString FormInstanceName(const QWidget *form, const QString &designName);
void NameFormInstance(QWidget *form, const QString &designName);

// Qt fonts carry no character set; the one a translation gives a form or a
// control is kept on the object, -1 while it has none.
int FontCharset(const QObject *object);
void SetFontCharset(QObject *object, int charset);

// A form's help-file name, read by its help button.
QString HelpFile(const QWidget *form);
void SetHelpFile(QWidget *form, const QString &fileName);
