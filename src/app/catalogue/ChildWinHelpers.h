#pragma once

// What the list window's command files share: messages, the window a
// frame's child stands for, and the names as the container keeps them.

#include "CatalogueServices.h"
#include "ChildWinForm.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "storage/DataModuleForm.h"

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QWidget>

namespace catalogue_detail {

// The row's stored name, under the caption the item fills.
inline constexpr int NameRole = Qt::UserRole + 1;
// The group a row's item is stored in and its node's text, set while the
// list shows the items of the subgroups too.
inline constexpr int GroupRole = Qt::UserRole + 2;
inline constexpr int GroupNameRole = Qt::UserRole + 3;

inline QString Text(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

inline void Warn(QWidget *owner, const char *key)
{
    ShowMessageBox(owner, Text(key), MB_ICONEXCLAMATION | MB_OK);
}

inline bool Ask(QWidget *owner, const QString &text)
{
    return ShowMessageBox(owner, text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

// The list window that a child window of the frame is or holds (the frame
// may wrap it in a sub-window); null for the other windows.
inline TChildWinForm *CatalogueWindowOf(QWidget *w)
{
    auto *window = qobject_cast<TChildWinForm *>(w);
    if (!window && w)
        window = w->findChild<TChildWinForm *>(QString(), Qt::FindDirectChildrenOnly);
    return window;
}

inline QWidget *MessageOwner(QWidget *window)
{
    CatalogueFrame *frame = CurrentCatalogueFrame();
    return frame && frame->FrameWidget() ? frame->FrameWidget() : window;
}

// A name as the container keeps it: no group separator, at most 32
// characters, no trailing blanks.
inline QString ContainerItemName(QString name)
{
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    name = name.left(32);
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    return name;
}

// A name no item of the kind carries in any group, for a pasted or copied
// item: the name itself while it is free, otherwise the name with the first
// free " (n)" from 2 up (a name that already ends in " (n)" counts on from
// it), cut so that it keeps to the container's 32 characters.
inline QString UniqueItemName(const TDataModuleForm &container, qint16 itemType, const QString &name)
{
    QList<Reference> items;
    container.ListItems(itemType, items);
    QSet<QString> taken;
    for (const Reference &ref : items)
        taken.insert(ref.Name);
    if (!name.isEmpty() && !taken.contains(name))
        return name;
    QString base = name;
    int n = 2;
    static const QRegularExpression numbered(QStringLiteral("^(.*) \\((\\d+)\\)$"));
    if (const QRegularExpressionMatch m = numbered.match(name); m.hasMatch()) {
        base = m.captured(1);
        n = qMax(2, m.captured(2).toInt() + 1);
    }
    for (;; ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        QString stem = base.left(32 - int(suffix.size()));
        while (stem.endsWith(QLatin1Char(' ')))
            stem.chop(1);
        const QString candidate = stem + suffix;
        if (!taken.contains(candidate))
            return candidate;
    }
}

// A group path with every group name kept to the container's rules, so that
// the groups it names are found again rather than made twice.
inline QString ContainerGroupPath(const QString &path, QChar separator)
{
    QStringList parts;
    for (const QString &part : path.split(separator)) {
        QString name = part.left(32);
        while (name.endsWith(QLatin1Char(' ')))
            name.chop(1);
        if (!name.isEmpty())
            parts.append(name);
    }
    return parts.join(separator);
}

} // namespace catalogue_detail

namespace catalogue_detail {

// Joins the two halves of the names of sections, pressure limiters and
// pressure differences: the em dash of the ANSI code page (151).
inline constexpr char16_t SectionSeparator = u'\u2014';

} // namespace catalogue_detail
