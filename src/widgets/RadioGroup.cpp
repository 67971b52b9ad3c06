/*
 * Treats a group box's direct radio buttons as a list addressed by position. Each function fetches
 * that list afresh through RadioGroupItems, so an index holds only while the buttons keep their
 * child order.
 */
#include "RadioGroup.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>

QList<QRadioButton *> RadioGroupItems(const QGroupBox *group)
{
    // A null group gives an empty list, so the functions below then do nothing or answer -1.
    return group ? group->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly) : QList<QRadioButton *>{};
}

int RadioGroupIndex(const QGroupBox *group)
{
    const QList<QRadioButton *> items = RadioGroupItems(group);
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->isChecked())
            return i;
    return -1;
}

void SetRadioGroupIndex(QGroupBox *group, int index)
{
    const QList<QRadioButton *> items = RadioGroupItems(group);
    if (index >= 0 && index < items.size()) {
        items[index]->setChecked(true);
        return;
    }
    // Unchecking the checked one needs the buttons out of their exclusive
    // group for a moment.
    for (QRadioButton *item : items) {
        item->setAutoExclusive(false);
        item->setChecked(false);
        item->setAutoExclusive(true);
    }
}

void SetRadioGroupItemEnabled(QGroupBox *group, int index, bool enabled)
{
    const QList<QRadioButton *> items = RadioGroupItems(group);
    if (index >= 0 && index < items.size())
        items[index]->setEnabled(enabled);
}

void OnRadioGroupClick(QGroupBox *group, const std::function<void(int index)> &f)
{
    const QList<QRadioButton *> items = RadioGroupItems(group);
    // The lambda holds its own copies of f and i, and group as the context object ends the
    // connections with it. The clicked signal is not raised by setChecked, so SetRadioGroupIndex
    // does not call f.
    for (int i = 0; i < items.size(); ++i)
        QObject::connect(items[i], &QRadioButton::clicked, group, [f, i] { f(i); });
}
