/*
 * Carries text between widgets and programs by drag and drop, held in the ANSI code page inside
 * and offered as text/plain outside. StartTextDrag wraps the bytes in a data object and runs the
 * drag. On the receiving side RegisterDropTarget attaches an event filter to a widget, and the
 * filter passes drag events to the handlers in DropTarget(). Those settings are shared by the
 * whole program, so one control at a time is the registered target and the latest registration
 * wins.
 */
#include "DragDrop.h"

#include "platform/CodePage.h"

#include <QAbstractScrollArea>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QWidget>

namespace {

const QString &TextPlain()
{
    static const QString type = QStringLiteral("text/plain");
    return type;
}

} // namespace

// ---------------------------------------------------------------------------
// The data of a drag

TDragAndDropDataObject::TDragAndDropDataObject(QByteArray text) : m_text(std::move(text)) {}

QStringList TDragAndDropDataObject::formats() const
{
    return {TextPlain()};
}

bool TDragAndDropDataObject::hasFormat(const QString &mimeType) const
{
    return mimeType == TextPlain();
}

QVariant TDragAndDropDataObject::retrieveData(const QString &mimeType, QMetaType type) const
{
    if (mimeType != TextPlain())
        return {};
    // Other programs read text/plain as UTF-8.
    const QString text = CodePage::Decode(CodePage::Ansi, m_text);
    // A request for a QString gets the decoded text itself; any other type gets UTF-8 bytes.
    if (type.id() == QMetaType::QString)
        return text;
    return text.toUtf8();
}

bool HasDropText(const QMimeData &data)
{
    return data.hasFormat(TextPlain());
}

// A drag started by this program hands over its bytes directly, without a detour through Unicode.
// Text from elsewhere is encoded to the ANSI code page here.
QByteArray DroppedText(const QMimeData &data)
{
    if (const auto *own = qobject_cast<const TDragAndDropDataObject *>(&data))
        return own->AnsiText();
    return CodePage::Encode(CodePage::Ansi, data.text());
}

// Blocks until the drag has ended and offers copying only, so the source never has to remove its
// text. The result is IgnoreAction when nothing took the drop. QDrag owns the data object, and
// deleteLater leaves both alive until control is back in the event loop.
Qt::DropAction StartTextDrag(QWidget *source, const QByteArray &text)
{
    auto *drag = new QDrag(source);
    drag->setMimeData(new TDragAndDropDataObject(text));
    const Qt::DropAction result = drag->exec(Qt::CopyAction, Qt::CopyAction);
    drag->deleteLater();
    return result;
}

// ---------------------------------------------------------------------------
// The drop target

DropTargetSettings &DropTarget()
{
    static DropTargetSettings settings;
    return settings;
}

void RegisterDropTarget(QWidget *control)
{
    if (!control)
        return;
    // In a scroll area the drag events arrive at the viewport, so the filter has to sit there,
    // while the control itself remains the registered target.
    QWidget *eventWidget = control;
    if (auto *area = qobject_cast<QAbstractScrollArea *>(control))
        eventWidget = area->viewport();
    // One filter per widget, however often it is registered; it lives as long
    // as the control.
    if (!control->findChild<TDragAndDropTargetObject *>(QString(), Qt::FindDirectChildrenOnly))
        new TDragAndDropTargetObject(control, eventWidget);
    control->setAcceptDrops(true);
    eventWidget->setAcceptDrops(true);
    DropTarget().Control = control;
}

TDragAndDropTargetObject::TDragAndDropTargetObject(QWidget *control, QWidget *eventWidget)
    : QObject(control), m_control(control), m_eventWidget(eventWidget)
{
    eventWidget->installEventFilter(this);
}

// A control registered earlier keeps its filter, but DragEnter turns drags away there once another
// control has taken its place.
bool TDragAndDropTargetObject::IsRegistered() const
{
    return m_control && DropTarget().Control == m_control;
}

// Without a handler every position accepts a copy. A handler starts from IgnoreAction and must set
// the effect itself; returning true alone allows no drop.
bool TDragAndDropTargetObject::AskDragOver(QDragMoveEvent &event, Qt::DropAction &effect) const
{
    effect = Qt::CopyAction;
    const DragOverHandler &handler = DropTarget().DragOver;
    if (!handler)
        return true;
    effect = Qt::IgnoreAction;
    return handler(*event.mimeData(), event.modifiers(), event.position().toPoint(), effect);
}

void TDragAndDropTargetObject::DragEnter(QDragEnterEvent &event)
{
    event.setDropAction(Qt::IgnoreAction);
    if (!IsRegistered() || !event.mimeData() || !HasDropText(*event.mimeData())) {
        event.ignore();
        return;
    }
    Qt::DropAction effect = Qt::IgnoreAction;
    if (!AskDragOver(event, effect)) {
        event.ignore();
        return;
    }
    // Accepted even without an effect, so that the moves that follow (Qt
    // sends one right after) decide where a drop may land.
    event.setDropAction(effect);
    event.accept();
}

void TDragAndDropTargetObject::DragMove(QDragMoveEvent &event)
{
    Qt::DropAction effect = Qt::IgnoreAction;
    // Stricter than DragEnter: an agreed move without an effect is refused here, and the next move
    // asks again.
    if (!event.mimeData() || !AskDragOver(event, effect) || effect == Qt::IgnoreAction) {
        event.setDropAction(Qt::IgnoreAction);
        event.ignore();
        return;
    }
    event.setDropAction(effect);
    event.accept();
}

void TDragAndDropTargetObject::Drop(QDropEvent &event)
{
    const DropHandler &handler = DropTarget().Drop;
    if (!handler || !event.mimeData()) {
        event.accept();
        return;
    }
    // The handler's result decides whether the source sees the drop as taken; false leaves the
    // event ignored.
    if (handler(*event.mimeData(), event.modifiers(), event.position().toPoint(), event.dropAction()))
        event.acceptProposedAction();
    else
        event.ignore();
}

// Returning true keeps the drag events from the widget's own handling, such as an editor's
// built-in drop. DragLeave is swallowed too and needs no work, since no state is kept between
// moves. All other events pass through.
bool TDragAndDropTargetObject::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_eventWidget)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
        DragEnter(*static_cast<QDragEnterEvent *>(event));
        return true;
    case QEvent::DragMove:
        DragMove(*static_cast<QDragMoveEvent *>(event));
        return true;
    case QEvent::DragLeave:
        return true;
    case QEvent::Drop:
        Drop(*static_cast<QDropEvent *>(event));
        return true;
    default:
        return false;
    }
}
