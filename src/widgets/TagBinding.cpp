/*
 * Builds a lookup table from a form's numeric Tag properties, searching nested children too; a
 * null form leaves all entries null.
 */
#include "TagBinding.h"

#include <QVariant>
#include <QWidget>

std::vector<QWidget *> ControlsByTag(const QWidget *form, int first, int count)
{
    std::vector<QWidget *> controls(size_t(count > 0 ? count : 0), nullptr);
    if (!form)
        return controls;
    for (QWidget *w : form->findChildren<QWidget *>()) {
        const QVariant tag = w->property("Tag");
        if (!tag.isValid())
            continue;
        bool ok = false;
        // With first = 10 and count = 3, Tag 12 goes to slot 2, while 13 falls outside and is
        // skipped.
        const int slot = tag.toInt(&ok) - first;
        if (ok && slot >= 0 && slot < count)
            controls[size_t(slot)] = w;
    }
    return controls;
}
