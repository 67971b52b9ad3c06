#include "LabelRoom.h"

#include "ApplicationFilter.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QRect>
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

// Raises a wrapped label's minimum height to its lines at its width.
class TWrappedLinesFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)
            if (auto *label = qobject_cast<QLabel *>(watched); label && label->wordWrap()) {
                const int lines = label->heightForWidth(label->width());
                if (lines > 0 && lines != label->minimumHeight())
                    label->setMinimumHeight(lines);
            }
        return false;
    }
};

} // namespace

int AccentRoom(const QFontMetrics &metrics)
{
    const int top = metrics.tightBoundingRect(QString::fromUtf16(AccentedCapitals)).top();
    return std::max(0, -top - metrics.ascent());
}

namespace {

// A label the form places itself, with no layout to give it the height its
// font needs, grows about the middle of its text (or upwards, above a text
// at its top) to the height its lines and their accents take.
void GrowPlacedLabel(QLabel &label)
{
    const QFontMetrics metrics = label.fontMetrics();
    const int room = AccentRoom(metrics);
    const Qt::Alignment align = label.alignment();
    int flags = int(align & Qt::AlignHorizontal_Mask);
    if (label.wordWrap())
        flags |= Qt::TextWordWrap;
    const QString text = label.text().isEmpty() ? QStringLiteral("0") : label.text();
    const QRect inside = label.contentsRect();
    const int lines = metrics.boundingRect(QRect(0, 0, std::max(1, inside.width()), 1 << 20), flags, text).height();
    const int needed = lines + 2 * room + label.height() - inside.height() + 2 * label.margin();
    QRect placed = label.geometry();
    if (align & Qt::AlignTop) {
        // The text stays where the form put it; the label reaches above it.
        if (label.property(GivenRoomProperty).isValid() || room == 0)
            return;
        const QMargins margins = label.contentsMargins();
        label.setProperty(GivenRoomProperty, room);
        label.setContentsMargins(margins.left(), margins.top() + room, margins.right(), margins.bottom());
        placed.setTop(placed.top() - room);
        placed.setHeight(std::max(placed.height(), needed));
    } else {
        const int grow = needed - placed.height();
        if (grow <= 0)
            return;
        if (align & Qt::AlignBottom)
            placed.setTop(placed.top() - grow);
        else
            placed.adjust(0, -(grow / 2), 0, grow - grow / 2);
    }
    label.setGeometry(placed);
}

} // namespace

void GiveAccentRoom(QLabel &label)
{
    // A tooltip or a window of its own, and a label whose height the form
    // fixed, keep what they have.
    if (label.isWindow() || label.maximumHeight() < QWIDGETSIZE_MAX)
        return;
    if (label.parentWidget() && !label.parentWidget()->layout()) {
        GrowPlacedLabel(label);
        return;
    }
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
    InstallApplicationFilter<TAccentRoomFilter>();
}

void KeepWrappedLines(QLabel &label)
{
    if (label.findChild<TWrappedLinesFilter *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    label.installEventFilter(new TWrappedLinesFilter(&label));
}
