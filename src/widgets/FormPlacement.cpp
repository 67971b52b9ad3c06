/*
 * Stores a window's maximised flag and its position and size under the product key, with the
 * form's object name as the value name, and puts them back later. Reading and writing both go
 * through OpenSubkey, so they meet at the same keys. The stored corner is the frame's, so a
 * restore also asks WindowDecoration how far the inner window sits inside its frame. KeepOnScreen
 * uses no stored values and corrects a window that is already visible.
 */
#include "FormPlacement.h"

#include "platform/Registry.h"

#include <QApplication>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

const QString MaximalizationKey = QStringLiteral("FormMaximalization");
const QString PositionKey = QStringLiteral("FormPosition");

QString ProductPath(const QString &productKey)
{
    return QStringLiteral("\\Software\\") + MakerKeyName() + QLatin1Char('\\') + productKey;
}

// Callers use this twice on one TRegistry, so the path has to start at the root again (its leading
// backslash) and not below the subkey opened before.
bool OpenSubkey(TRegistry &registry, const QString &productKey, const QString &subkey)
{
    return registry.OpenKey(ProductPath(productKey), true) && registry.OpenKey(subkey, true);
}

bool OnSomeScreen(const QPoint &point)
{
    // Only this one point is tested, against the full screen area: on a single 1920 by 1080 screen
    // at 0,0 the point 1919,0 passes and 1920,0 does not.
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen->geometry().contains(point))
            return true;
    return false;
}

bool IsSizeable(const QWidget *form)
{
    // A fixed size makes minimum and maximum equal; a form free in just one direction still counts
    // as sizeable.
    return form->minimumSize() != form->maximumSize();
}

// Puts the window's frame at a stored top-left corner. Before a window has
// been shown the platform may not know its frame yet, and a plain move()
// then lands the inner window there instead: the dialog would climb by its
// title bar each time it is opened. With a known decoration the inner window
// is placed explicitly.
void MoveFrameTo(QWidget *form, const QPoint &frameTopLeft)
{
    const QMargins decoration = WindowDecoration(form);
    if (decoration.isNull())
        form->move(frameTopLeft);
    else
        form->setGeometry(QRect(frameTopLeft + QPoint(decoration.left(), decoration.top()), form->size()));
}

} // namespace

void ReadMaximalization(QWidget *form, const QString &productKey)
{
    const QString name = form ? form->objectName() : QString();
    if (name.isEmpty())
        return;
    TRegistry registry;
    // A missing value counts as false, and the maximised flag is only ever added here, not
    // cleared. Failure at this step does not stop the position from being read.
    if (OpenSubkey(registry, productKey, MaximalizationKey) && registry.ReadBool(name).value_or(false))
        form->setWindowState(form->windowState() | Qt::WindowMaximized);
    if (!OpenSubkey(registry, productKey, PositionKey))
        return;
    const std::optional<QString> text = registry.ReadString(name);
    if (!text)
        return;
    const QStringList parts = text->split(QLatin1Char(','));
    if (parts.size() != 4)
        return;
    // All four numbers are parsed before the geometry is touched, so a text like "10,20,x,200"
    // moves and resizes nothing.
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok)
            return;
    }
    if (!OnSomeScreen(QPoint(v[0], v[1])))
        return;
    // A width or height of zero or less skips the resize only; the position is still restored.
    if (IsSizeable(form) && v[2] > 0 && v[3] > 0)
        form->resize(v[2], v[3]);
    MoveFrameTo(form, QPoint(v[0], v[1]));
}

bool WriteMaximalization(QWidget *form, const QString &productKey, float scaling)
{
    // Written as a negation so that NaN, too, falls back to 1 along with zero and negative
    // factors.
    if (!(scaling > 0))
        scaling = 1.0f;
    const QString name = form ? form->objectName() : QString();
    if (name.isEmpty())
        return true;
    TRegistry registry;
    const bool maximized = form->isMaximized();
    if (!OpenSubkey(registry, productKey, MaximalizationKey))
        return false;
    registry.WriteBool(name, maximized);
    // While the form is maximised the position value is left alone, so the last normal placement
    // survives.
    if (!maximized) {
        if (!OpenSubkey(registry, productKey, PositionKey))
            return false;
        // For a window, x and y include the frame while width and height do not. A width of 801 at
        // scaling 1.25 is 640.8 and is stored as 640.
        registry.WriteString(name, QStringLiteral("%1,%2,%3,%4")
                                       .arg(form->x())
                                       .arg(form->y())
                                       .arg(int(double(form->width()) / double(scaling)))
                                       .arg(int(double(form->height()) / double(scaling))));
    }
    return registry.CloseKey();
}

QMargins WindowDecoration(const QWidget *form)
{
    if (!form || !form->isWindow())
        return QMargins();
    const QRect inner = form->geometry();
    const QRect frame = form->frameGeometry();
    // Equal rectangles mean that no frame is known yet, or that there is none.
    if (frame != inner)
        return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                        frame.bottom() - inner.bottom());
    // Not shown yet: the shown windows carry the window manager's frame.
    QMargins widest;
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (window == form || !window->isVisible() || window->windowType() == Qt::Popup ||
            (window->windowFlags() & Qt::FramelessWindowHint))
            continue;
        const QRect g = window->geometry();
        const QRect f = window->frameGeometry();
        const QMargins m(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
        // The top margin decides and the left one only breaks ties: 30 top with 1 left wins over
        // 24 top with 8 left.
        if (m.top() > widest.top() || (m.top() == widest.top() && m.left() > widest.left()))
            widest = m;
    }
    return widest;
}

QRect MovedInside(const QRect &frame, const QRect &area)
{
    QRect moved = frame;
    if (moved.right() > area.right())
        moved.moveRight(area.right());
    if (moved.bottom() > area.bottom())
        moved.moveBottom(area.bottom());
    // This comes last so that the top-left corner wins when the frame is larger than the area. A
    // frame 1000 wide in an area from 0 to 799 is first moved to left -200, then back to 0.
    moved.moveTopLeft(QPoint(std::max(moved.left(), area.left()), std::max(moved.top(), area.top())));
    return moved;
}

void KeepOnScreen(QWidget *form)
{
    if (!form || !form->isVisible() || !form->screen())
        return;
    const QRect frame = form->frameGeometry();
    // The shift is the difference between two frame corners, and a window's pos() is its frame
    // corner too, so it can be added directly.
    const QPoint shift = MovedInside(frame, form->screen()->availableGeometry()).topLeft() - frame.topLeft();
    if (!shift.isNull())
        form->move(form->pos() + shift);
}

void ReadFormPlacement(QWidget *form)
{
    ReadMaximalization(form, ProductKeyName());
}

bool WriteFormPlacement(QWidget *form)
{
    return WriteMaximalization(form, ProductKeyName());
}
