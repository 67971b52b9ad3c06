/*
 * Walks the object tree under a form to list its named parts, gives form instances names that do
 * not clash, and stores extra values on objects. Lookup by name builds on the listing, so both
 * share one order. The charset and help-file values are dynamic properties, so they live and die
 * with their object.
 */
#include "FormComponents.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QMenu>
#include <QWidget>

namespace {

constexpr char CharsetProperty[] = "kvFontCharset";
constexpr char HelpFileProperty[] = "kvHelpFile";

// Depth first, with a parent ahead of its descendants; of two components with the same name, a
// lookup therefore finds the one reached first.
void Collect(QObject *object, QList<QObject *> &out)
{
    for (QObject *child : object->children()) {
        const QString name = child->objectName();
        const bool internal = name.startsWith(QLatin1String("qt_"));
        if (!name.isEmpty() && !internal)
            out.append(child);
        if (auto *view = qobject_cast<QChartView *>(child)) {
            if (QChart *chart = view->chart())
                for (QObject *series : chart->series())
                    if (!series->objectName().isEmpty())
                        out.append(series);
        }
        // Another window is a form of its own: only a menu's actions belong
        // to the form that holds the menu.
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && widget->isWindow() && !qobject_cast<QMenu *>(widget))
            continue;
        // Unnamed and "qt_" objects are not listed but are still searched, since named controls
        // can sit inside them, as in a scroll area's viewport.
        Collect(child, out);
    }
}

} // namespace

QList<QObject *> FormComponents(QWidget *form)
{
    QList<QObject *> out;
    if (form)
        Collect(form, out);
    return out;
}

QObject *FindFormComponent(QWidget *form, const QString &name)
{
    if (!form || name.isEmpty())
        return nullptr;
    for (QObject *component : FormComponents(form))
        if (component->objectName() == name)
            return component;
    return nullptr;
}

QString FormInstanceName(const QWidget *form, const QString &designName)
{
    // Windows share one name space, as forms did under the application; a
    // frame only shares its parent's.
    QList<QWidget *> others;
    QWidget *parent = form ? form->parentWidget() : nullptr;
    if (parent && !form->isWindow()) {
        for (QObject *child : parent->children())
            if (auto *w = qobject_cast<QWidget *>(child))
                others.append(w);
    } else {
        // A null form also ends up here and is compared with every top-level widget, hidden ones
        // included.
        others = QApplication::topLevelWidgets();
    }
    auto taken = [&](const QString &name) {
        for (const QWidget *w : others)
            if (w != form && w->objectName() == name)
                return true;
        return false;
    };
    if (!taken(designName))
        return designName;
    // With "Report" and "Report_1" taken, this returns "Report_2". The form's own present name
    // never counts as taken.
    for (int n = 1;; ++n) {
        const QString name = designName + QLatin1Char('_') + QString::number(n);
        if (!taken(name))
            return name;
    }
}

void NameFormInstance(QWidget *form, const QString &designName)
{
    if (form)
        form->setObjectName(FormInstanceName(form, designName));
}

int FontCharset(const QObject *object)
{
    // The flag tells a stored charset of 0 from a missing property, which toInt would also turn
    // into 0.
    bool ok = false;
    const int charset = object ? object->property(CharsetProperty).toInt(&ok) : 0;
    return ok ? charset : -1;
}

void SetFontCharset(QObject *object, int charset)
{
    if (object)
        object->setProperty(CharsetProperty, charset);
}

QString HelpFile(const QWidget *form)
{
    return form ? form->property(HelpFileProperty).toString() : QString();
}

void SetHelpFile(QWidget *form, const QString &fileName)
{
    if (form)
        form->setProperty(HelpFileProperty, fileName);
}
