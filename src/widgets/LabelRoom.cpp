#include "LabelRoom.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QVariant>

#include <algorithm>

const char16_t AccentedCapitals[] = u"ÖÜŐŰÁ";

namespace {

// The top margin this code gave a label: a different one is the form's own.
constexpr const char *GivenRoomProperty = "kvAccentRoom";

class TAccentRoomFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Polish || type == QEvent::FontChange)
            if (auto *label = qobject_cast<QLabel *>(watched))
                GiveAccentRoom(*label);
        return false;
    }
};

} // namespace

int AccentRoom(const QFontMetrics &metrics)
{
    const int top = metrics.tightBoundingRect(QString::fromUtf16(AccentedCapitals)).top();
    return std::max(0, -top - metrics.ascent());
}

void GiveAccentRoom(QLabel &label)
{
    // A tooltip or a window of its own, and a label whose height the form
    // fixed, keep what they have.
    if (label.isWindow() || label.maximumHeight() < QWIDGETSIZE_MAX)
        return;
    const QMargins margins = label.contentsMargins();
    const QVariant given = label.property(GivenRoomProperty);
    if (margins.top() != (given.isValid() ? given.toInt() : 0))
        return;
    const int room = AccentRoom(label.fontMetrics());
    label.setProperty(GivenRoomProperty, room);
    if (room != margins.top())
        label.setContentsMargins(margins.left(), room, margins.right(), margins.bottom());
}

void InstallAccentRoomForLabels()
{
    static QPointer<TAccentRoomFilter> filter;
    if (filter || !qApp)
        return;
    filter = new TAccentRoomFilter(qApp);
    qApp->installEventFilter(filter);
}
