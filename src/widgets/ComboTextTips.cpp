#include "ComboTextTips.h"

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolTip>

namespace {

class TComboTextTipFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto *combo = qobject_cast<QComboBox *>(watched);
        if (!combo || !ComboCutsItsText(*combo))
            return false;
        const QString own = combo->toolTip();
        QString tip = combo->currentText();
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
    if (!option.currentIcon.isNull())
        width -= option.iconSize.width() + 4;
    // The style draws the text inside a small margin of the field.
    const int needed = combo.fontMetrics().horizontalAdvance(text) + 2;
    return needed > width;
}

void InstallComboTextTips()
{
    static QPointer<TComboTextTipFilter> filter;
    if (filter || !qApp)
        return;
    filter = new TComboTextTipFilter(qApp);
    qApp->installEventFilter(filter);
}
