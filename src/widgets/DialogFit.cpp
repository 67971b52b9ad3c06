#include "DialogFit.h"

#include "ApplicationFilter.h"
#include "FormPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QPointer>
#include <QTimer>

namespace {

// The window's icon, its minimise, maximise and close buttons and the
// margins of a desktop's title bar.
constexpr int TitleBarControls = 120;

class TDialogFitFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Resize)
            return false;
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (!dialog || !dialog->isWindow() || dialog->isMaximized() || dialog->isFullScreen())
            return false;
        if (type == QEvent::Show) {
            const int title = TitleBarWidth(*dialog);
            if (dialog->width() < title && dialog->maximumWidth() >= title)
                dialog->resize(title, dialog->height());
        }
        // The window system knows the frame once the window is mapped.
        QPointer<QDialog> shown(dialog);
        KeepOnScreen(dialog);
        QTimer::singleShot(0, dialog, [shown] {
            if (shown)
                KeepOnScreen(shown);
        });
        return false;
    }
};

} // namespace

int TitleBarWidth(const QWidget &window)
{
    QString title = window.windowTitle();
    title.remove(QStringLiteral("[*]"));
    if (title.isEmpty())
        return 0;
    QFont bold = window.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(title) + TitleBarControls;
}

void InstallDialogFit()
{
    InstallApplicationFilter<TDialogFitFilter>();
}
