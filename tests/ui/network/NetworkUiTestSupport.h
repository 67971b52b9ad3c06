#pragma once

#include "core/Languages.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace networkuitest {

// Adds texts to the installed language (the fixtures install it first).
inline void AddTexts(std::initializer_list<std::pair<const char *, const char *>> texts)
{
    TLanguage lang = *Languages().Current();
    for (const auto &[key, value] : texts)
        lang.SetText(QString::fromLatin1(key), QString::fromUtf8(value));
    Languages().ClearLanguages();
    Languages().AddLanguage(lang);
    Languages().SelectLanguage(lang.Name);
    Languages().SelectSecondLanguage(lang.Name);
}

// Whether the page in the dialog's scroll area of the name shows without
// sideways scrolling: no horizontal scroll range, every group box of the page
// inside the view, and the dialog within the screen (on a screen narrower
// than the page, as wide as the screen). The scroll area's tab,
// if it is on one, must be the current one.
inline testing::AssertionResult PageShowsWithoutSidewaysScrolling(QWidget &dialog, const QString &scrollName)
{
    // The scroll area sizes its page once the dialog's layout has settled.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    auto *scroll = dialog.findChild<QScrollArea *>(scrollName);
    if (!scroll || !scroll->widget())
        return testing::AssertionFailure() << "no scroll area " << scrollName.toStdString();
    if (!scroll->isVisible())
        return testing::AssertionFailure() << scrollName.toStdString() << " is not shown";
    QWidget *page = scroll->widget();
    if (dialog.width() > dialog.screen()->availableGeometry().width())
        return testing::AssertionFailure() << "the dialog is " << dialog.width() << " px wide";
    if (scroll->horizontalScrollBar()->maximum() != 0) {
        // On a screen narrower than the page the dialog takes the screen's
        // whole width, and only then the page scrolls.
        if (dialog.frameGeometry().width() >= dialog.screen()->availableGeometry().width())
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the page needs " << page->minimumSizeHint().width()
                                           << " px, the view has " << scroll->viewport()->width() << " in a dialog of "
                                           << dialog.frameGeometry().width() << " px";
    }
    for (QGroupBox *group : page->findChildren<QGroupBox *>()) {
        if (!group->isVisibleTo(page))
            continue;
        const QRect placed(group->mapTo(scroll->viewport(), QPoint(0, 0)), group->size());
        if (placed.right() > scroll->viewport()->width())
            return testing::AssertionFailure() << group->objectName().toStdString() << " ends at " << placed.right()
                                               << ", the view has " << scroll->viewport()->width();
    }
    return testing::AssertionSuccess();
}

} // namespace networkuitest
