#include "widgets/MenuToolTips.h"

#include <QAction>
#include <QEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>

namespace {

// The caption as a tooltip would show it: without mnemonic marks and a
// trailing ellipsis.
QString PlainCaption(const QString &caption)
{
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            ++i; // "&&" stands for one '&'
            if (i == caption.size())
                break;
        }
        text.append(caption.at(i));
    }
    text = text.trimmed();
    if (text.endsWith(QStringLiteral("...")))
        text.chop(3);
    else if (text.endsWith(QChar(0x2026)))
        text.chop(1);
    return text.trimmed();
}

// Keeps a menu from showing a tooltip that only repeats the caption.
class RedundantTipFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto *menu = qobject_cast<QMenu *>(watched);
        if (!menu)
            return false;
        const QAction *action = menu->actionAt(static_cast<QHelpEvent *>(event)->pos());
        if (!action || !MenuToolTipIsRedundant(*action))
            return false;
        QToolTip::hideText();
        return true;
    }
};

} // namespace

bool MenuToolTipIsRedundant(const QAction &action)
{
    // Without a tooltip of its own an action gives its caption as one.
    const QString tip = action.toolTip().trimmed();
    return tip.isEmpty() || tip == PlainCaption(action.text());
}

void ShowMenuToolTips(QMenu *menu)
{
    if (!menu || menu->toolTipsVisible())
        return;
    menu->setToolTipsVisible(true);
    menu->installEventFilter(new RedundantTipFilter(menu));
}

void ShowMenuToolTips(QWidget *window)
{
    if (!window)
        return;
    if (auto *menu = qobject_cast<QMenu *>(window))
        ShowMenuToolTips(menu);
    for (QMenu *menu : window->findChildren<QMenu *>())
        ShowMenuToolTips(menu);
}
