#include "GridModelPainter.h"

#include <QHash>
#include <QImage>
#include <QPainter>

#include <mutex>

// Outside any namespace: the resource's initialiser is a global function.
static void InitGridHatchResources()
{
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(GridHatches); });
}

namespace {

// The tile of a code, loaded once; the names match without regard to case,
// as the hatch codes of older files come in either.
const QImage &HatchImage(const QString &code)
{
    static QHash<QString, QImage> cache;
    InitGridHatchResources();
    const QString key = code.toLower();
    auto it = cache.find(key);
    if (it == cache.end()) {
        QImage image;
        if (!key.isEmpty())
            image.load(QStringLiteral(":/gridhatch/TB_") + key + QStringLiteral(".xpm"));
        it = cache.insert(key, image.convertToFormat(QImage::Format_RGB32));
    }
    return *it;
}

} // namespace

QImage GridHatchTile(const QString &code)
{
    return HatchImage(code);
}

QPixmap GridHatchPixmap(const QString &code)
{
    const QImage &image = HatchImage(code);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

QBrush GridHatchBrush(const QString &code)
{
    const QImage &image = HatchImage(code);
    if (image.isNull())
        return QBrush(Qt::NoBrush);
    return QBrush(image);
}

QPixmap GridHatchSwatch(const QString &code, const QSize &size)
{
    if (size.isEmpty())
        return QPixmap();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        const QBrush brush = GridHatchBrush(code);
        if (brush.style() != Qt::NoBrush)
            painter.fillRect(image.rect(), brush);
        painter.setPen(Qt::gray);
        painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    }
    return QPixmap::fromImage(image);
}
