/*
 * One event filter on the application sees the events of its widgets and acts on two kinds. When a
 * window opens whose parent is a combo box, it measures the items and widens that window if they
 * need more room. When a tooltip is due on a combo box that cuts its text, it shows the text
 * itself and consumes the event, so the box's usual tooltip does not follow.
 */
#include "ComboTextTips.h"

#include "ApplicationFilter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolTip>

#include <algorithm>

namespace {

// The items measured for the width of a dropped list (a catalogue's list
// may hold thousands).
constexpr int MeasuredItems = 500;
// The frame the dropped list's window draws round the list.
constexpr int ContainerFrame = 2;

void WidenPopup(const QComboBox &combo, QWidget &popup);

class TComboTextTipFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            // The list a combo box drops is as wide as its widest item.
            auto *popup = qobject_cast<QWidget *>(watched);
            // The dropped list stands in a window of its own; having the combo box as parent is
            // what identifies it.
            if (popup && popup->isWindow())
                if (auto *combo = qobject_cast<QComboBox *>(popup->parentWidget()))
                    WidenPopup(*combo, *popup);
            return false;
        }
        if (event->type() != QEvent::ToolTip)
            return false;
        auto *combo = qobject_cast<QComboBox *>(watched);
        if (!combo || !ComboCutsItsText(*combo))
            return false;
        const QString own = combo->toolTip();
        QString tip = combo->currentText();
        // A box showing "Concrete" with the tooltip "Wall material" gets both on two lines; a
        // tooltip that already contains the text is shown alone, so nothing appears twice.
        if (!own.isEmpty() && !own.contains(tip))
            tip += QLatin1Char('\n') + own;
        else if (!own.isEmpty())
            tip = own;
        auto *help = static_cast<QHelpEvent *>(event);
        QToolTip::showText(help->globalPos(), tip, combo);
        return true;
    }
};

} // namespace

int ComboPopupWidth(const QComboBox &combo)
{
    const QAbstractItemView *view = combo.view();
    int widest = 0;
    for (int i = 0; i < std::min(combo.count(), MeasuredItems); ++i)
        widest = std::max(widest,
                          view->sizeHintForIndex(combo.model()->index(i, combo.modelColumn(), combo.rootModelIndex())).width());
    // With no items there is no width to ask for, and 0 leaves the popup as it is.
    if (widest <= 0)
        return 0;
    const int bar =
        combo.count() > combo.maxVisibleItems() ? combo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view) : 0;
    return widest + bar + 2 * view->frameWidth() + 2 * ContainerFrame;
}

namespace {

void WidenPopup(const QComboBox &combo, QWidget &popup)
{
    const int wide = ComboPopupWidth(combo);
    if (wide <= popup.width())
        return;
    QRect placed = popup.geometry();
    placed.setWidth(wide);
    if (const QScreen *screen = popup.screen()) {
        const QRect area = screen->availableGeometry();
        // The left edge is settled last, so a list wider than the screen still shows the start of
        // its texts. On an area from 0 to 1919, a list 200 wide at 1800 moves to 1720.
        if (placed.right() > area.right())
            placed.moveRight(area.right());
        if (placed.left() < area.left())
            placed.moveLeft(area.left());
    }
    popup.setGeometry(placed);
}

} // namespace

bool ComboCutsItsText(const QComboBox &combo)
{
    const QString text = combo.currentText();
    if (text.isEmpty())
        return false;
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    option.currentText = text;
    option.currentIcon = combo.itemIcon(combo.currentIndex());
    option.iconSize = combo.iconSize();
    option.frame = combo.hasFrame();
    QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    int width = field.width();
    // The icon and a gap of 4 pixels take their room from the text.
    if (!option.currentIcon.isNull())
        width -= option.iconSize.width() + 4;
    // The style draws the text inside a small margin of the field.
    const int needed = combo.fontMetrics().horizontalAdvance(text) + 2;
    return needed > width;
}

void InstallComboTextTips()
{
    InstallApplicationFilter<TComboTextTipFilter>();
}
