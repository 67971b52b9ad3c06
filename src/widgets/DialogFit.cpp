#include "DialogFit.h"

#include "ApplicationFilter.h"
#include "FormPlacement.h"

#include "core/Languages.h"
#include "core/SafeFormat.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QResizeEvent>
#include <QTimer>

namespace {

// The window's icon, its minimise, maximise and close buttons and the
// margins of a desktop's title bar.
constexpr int TitleBarControls = 120;

// A shown dialog that its layout grows (a choice showed more of it: the
// window now stands at its new minimum) grows about its middle, as it was
// placed over its owner, rather than down or right from its corner; a
// window the user drags larger is left where it is.
QPoint GrowthShift(const QSize &before, const QSize &now, const QSize &minimum)
{
    if (!before.isValid() || before.isEmpty())
        return {};
    const int dx = now.width() > before.width() && now.width() == minimum.width() ? (now.width() - before.width()) / 2 : 0;
    const int dy =
        now.height() > before.height() && now.height() == minimum.height() ? (now.height() - before.height()) / 2 : 0;
    return {dx, dy};
}

// The property a dialog carries once its showing is over: what it grows
// after that is a choice of the user's; while it is shown (a message box
// takes its size in its own showing) it stands where it was placed.
const char *const SettledProperty = "kvDialogFitSettled";

// Posted to the filter as a dialog is shown: when it arrives, the showing is
// over. Only the filter receives it, so its type needs no registration.
class TDialogSettledEvent : public QEvent {
public:
    static constexpr QEvent::Type Kind() { return QEvent::Type(QEvent::User + 1); }
    explicit TDialogSettledEvent(QDialog *dialog) : QEvent(Kind()), Dialog(dialog) {}
    QPointer<QDialog> Dialog;
};

class TDialogFitFilter : public QObject {
public:
    using QObject::QObject;

protected:
    void customEvent(QEvent *event) override
    {
        if (event->type() == TDialogSettledEvent::Kind())
            if (QDialog *dialog = static_cast<TDialogSettledEvent *>(event)->Dialog)
                dialog->setProperty(SettledProperty, dialog->isVisible());
    }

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
            dialog->setProperty(SettledProperty, false);
            QCoreApplication::postEvent(this, new TDialogSettledEvent(dialog));
        } else if (dialog->isVisible() && dialog->property(SettledProperty).toBool()) {
            const auto *resize = static_cast<QResizeEvent *>(event);
            const QPoint shift = GrowthShift(resize->oldSize(), resize->size(), dialog->minimumSize());
            if (!shift.isNull())
                dialog->move(dialog->pos() - shift);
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

QString TextFittingScreen(const QString &text, const QFont &font, const QScreen *screen, int width, int reserved)
{
    if (!screen)
        return text;
    const int room = screen->availableGeometry().height() - reserved;
    const QFontMetrics metrics(font);
    const auto fits = [&](const QString &shown) {
        return metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, shown).height() <= room;
    };
    if (fits(text))
        return text;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\\r?\\n")));
    const auto shortened = [&](qsizetype kept) {
        return lines.mid(0, kept).join(QLatin1Char('\n')) + QLatin1Char('\n')
               + SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_MESSAGEMORELINES")),
                            {QString::number(lines.size() - kept)});
    };
    // The most first lines that fit, at least one.
    qsizetype kept = 1, tooMany = lines.size();
    while (tooMany - kept > 1) {
        const qsizetype middle = (kept + tooMany) / 2;
        (fits(shortened(middle)) ? kept : tooMany) = middle;
    }
    return shortened(kept);
}
