#include "WheelGuard.h"

#include "ApplicationFilter.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QWheelEvent>

namespace {

// The combo or spin box an event's receiver is or belongs to (a spin box's
// edit receives the wheel first).
QWidget *GuardedControl(QObject *receiver)
{
    for (int depth = 0; receiver && depth < 2; ++depth, receiver = receiver->parent()) {
        if (qobject_cast<QComboBox *>(receiver) || qobject_cast<QAbstractSpinBox *>(receiver))
            return static_cast<QWidget *>(receiver);
        if (!receiver->isWidgetType())
            return nullptr;
    }
    return nullptr;
}

void PassToParents(QWidget *control, QWheelEvent &wheel)
{
    for (QWidget *parent = control->parentWidget(); parent; parent = parent->parentWidget()) {
        QWheelEvent passed(control->mapTo(parent, wheel.position()), wheel.globalPosition(), wheel.pixelDelta(),
                           wheel.angleDelta(), wheel.buttons(), wheel.modifiers(), wheel.phase(), wheel.inverted(),
                           wheel.source());
        passed.setTimestamp(wheel.timestamp());
        passed.setAccepted(true);
        const bool handled = QCoreApplication::sendEvent(parent, &passed);
        if ((handled && passed.isAccepted()) || parent->isWindow())
            break;
    }
    // Taken here, so that the toolkit passes it on no further.
    wheel.accept();
}

class WheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish) {
            // The wheel does not give them the focus either (the toolkit's
            // default policy for both), so a turn over one does not make it
            // take the next.
            if (QWidget *control = GuardedControl(watched); control == watched &&
                control->focusPolicy() == Qt::WheelFocus)
                control->setFocusPolicy(Qt::StrongFocus);
        } else if (event->type() == QEvent::Wheel) {
            QWidget *control = GuardedControl(watched);
            if (control && !control->hasFocus()) {
                // Not delivered to the control: its parents have it, up to
                // the first that takes it (the page's scroll area).
                PassToParents(control, *static_cast<QWheelEvent *>(event));
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void InstallWheelGuard()
{
    InstallApplicationFilter<WheelGuard>();
}
