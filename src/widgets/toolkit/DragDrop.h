#pragma once

#include <QByteArray>
#include <QMimeData>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QWidget;

// System-wide drag and drop of plain text: a list window drags an item's
// exchange text out to any program, and one control of the program accepts
// drops. The only format offered or accepted is text/plain.

// The data of a drag: the 8-bit text in the program's ANSI code page, offered
// to other programs as text/plain (an empty text is still offered).
class TDragAndDropDataObject : public QMimeData {
    Q_OBJECT
public:
    explicit TDragAndDropDataObject(QByteArray text);

    const QByteArray &AnsiText() const { return m_text; }

    QStringList formats() const override;
    bool hasFormat(const QString &mimeType) const override;

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    QByteArray m_text;
};

// True when the data carries plain text, the one format a drop takes.
bool HasDropText(const QMimeData &data);
// The dropped text in the ANSI code page, as the drag started it.
QByteArray DroppedText(const QMimeData &data);

// Runs the modal drag of the text from the source widget with copying as the
// only effect and returns the effect the drag ended with (IgnoreAction when
// it was cancelled or nobody took it).
Qt::DropAction StartTextDrag(QWidget *source, const QByteArray &text);

// The handlers of the registered control. Both see the position in the
// coordinates of the widget that takes the drop (the viewport of a list or
// tree). The drag-over handler sets the effect and answers false to refuse
// the data; the drop handler answers whether it took it.
using DragOverHandler =
    std::function<bool(const QMimeData &data, Qt::KeyboardModifiers keys, QPoint pos, Qt::DropAction &effect)>;
using DropHandler =
    std::function<bool(const QMimeData &data, Qt::KeyboardModifiers keys, QPoint pos, Qt::DropAction effect)>;

// The drop target of the program: one set of settings for the whole program.
// The caller that registers a control sets the handlers itself.
struct DropTargetSettings {
    QPointer<QWidget> Control;
    DragOverHandler DragOver;
    DropHandler Drop;
};
DropTargetSettings &DropTarget();

// Lets the control take drops. Registering another control replaces it:
// only the control registered last accepts drops; the others refuse them.
void RegisterDropTarget(QWidget *control);

// The drop-target logic over the drag events of one widget; RegisterDropTarget
// installs it. The event handlers are public so that the logic can be driven
// without a drag loop.
class TDragAndDropTargetObject : public QObject {
    Q_OBJECT
public:
    TDragAndDropTargetObject(QWidget *control, QWidget *eventWidget);

    void DragEnter(QDragEnterEvent &event);
    void DragMove(QDragMoveEvent &event);
    void Drop(QDropEvent &event);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool IsRegistered() const;
    // The drag-over handler's answer; copying when there is no handler.
    bool AskDragOver(QDragMoveEvent &event, Qt::DropAction &effect) const;

    QPointer<QWidget> m_control;
    QPointer<QWidget> m_eventWidget;
};
