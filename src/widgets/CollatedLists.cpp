/*
 * Rebuilds a combo box's items in sorted order and finds the earlier choice again by its text.
 */
#include "CollatedLists.h"

#include "core/ListCollation.h"

#include <QComboBox>
#include <QSignalBlocker>

void SortComboTexts(QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    const QString current = combo->currentText();
    const int currentIndex = combo->currentIndex();
    SortListNames(texts);
    {
        // Clearing and refilling would otherwise signal changes of choice.
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItems(texts);
        combo->setCurrentIndex(currentIndex < 0 ? -1 : int(texts.indexOf(current)));
    }
}
