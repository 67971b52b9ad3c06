#include "FormPlacement.h"

#include "platform/Registry.h"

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

bool OpenSubkey(TRegistry &registry, const QString &productKey, const QString &subkey)
{
    return registry.OpenKey(ProductPath(productKey), true) && registry.OpenKey(subkey, true);
}

bool OnSomeScreen(const QPoint &point)
{
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen->geometry().contains(point))
            return true;
    return false;
}

bool IsSizeable(const QWidget *form)
{
    return form->minimumSize() != form->maximumSize();
}

} // namespace

void ReadMaximalization(QWidget *form, const QString &productKey)
{
    const QString name = form ? form->objectName() : QString();
    if (name.isEmpty())
        return;
    TRegistry registry;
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
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok)
            return;
    }
    if (!OnSomeScreen(QPoint(v[0], v[1])))
        return;
    form->move(v[0], v[1]);
    if (IsSizeable(form) && v[2] > 0 && v[3] > 0)
        form->resize(v[2], v[3]);
}

bool WriteMaximalization(QWidget *form, const QString &productKey, float scaling)
{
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
    if (!maximized) {
        if (!OpenSubkey(registry, productKey, PositionKey))
            return false;
        registry.WriteString(name, QStringLiteral("%1,%2,%3,%4")
                                       .arg(form->x())
                                       .arg(form->y())
                                       .arg(int(double(form->width()) / double(scaling)))
                                       .arg(int(double(form->height()) / double(scaling))));
    }
    return registry.CloseKey();
}

void KeepOnScreen(QWidget *form)
{
    if (!form || !form->isVisible() || !form->screen())
        return;
    const QRect free = form->screen()->availableGeometry();
    const QRect frame = form->frameGeometry();
    QPoint shift;
    if (frame.right() > free.right())
        shift.rx() = free.right() - frame.right();
    if (frame.bottom() > free.bottom())
        shift.ry() = free.bottom() - frame.bottom();
    shift.rx() = std::max(shift.x(), free.left() - frame.left());
    shift.ry() = std::max(shift.y(), free.top() - frame.top());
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
