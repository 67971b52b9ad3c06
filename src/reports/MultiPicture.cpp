/*
 * Loads a picture from a file, a resource, the clipboard or a byte stream, and hands it out for
 * painting or as JPEG bytes. JPEG loads go through TakeJpeg, which sets the decoded image and its
 * bytes together, so that both show the same picture. The loaders call Clear first and set the
 * kind before they read, so after a failure the kind tells what was tried, not that a picture is
 * there.
 */
#include "MultiPicture.h"

#include "ReportPage.h"

#include "core/Languages.h"
#include "core/Messages.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

// Outside any namespace: the resource's initialiser is a global function.
static void InitPictureResources()
{
    // The static runs the initialiser once, on first use. Q_INIT_RESOURCE is what makes resources
    // linked from a static library available.
    static const bool done = [] {
        Q_INIT_RESOURCE(Pictures);
        return true;
    }();
    (void)done;
}

namespace {

// The drawn picture of that name at its own size; null when there is none.
QImage RenderDrawnPicture(const QString &name)
{
    InitPictureResources();
    QSvgRenderer svg(QStringLiteral(":/pictures/") + name + QStringLiteral(".svg"));
    if (!svg.isValid() || svg.defaultSize().isEmpty())
        return {};
    QImage image(svg.defaultSize(), QImage::Format_RGB32);
    // JPEG has no transparency, so the unpainted parts of the drawing get a white ground.
    image.fill(Qt::white);
    QPainter painter(&image);
    svg.render(&painter);
    return image;
}

QByteArray EncodeJpeg(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so flat is finished before it is
    // saved. Transparent parts of the image show the white below.
    QPainter(&flat).drawImage(0, 0, image);
    if (!flat.save(&buffer, "JPEG", quality))
        return {};
    return bytes;
}

} // namespace

// Keeps the kind and the file name, so a cleared picture can still be of kind 1; SaveToStream and
// ShrinkToStream therefore test the bytes as well.
void TMultiPicture::Clear()
{
    m_image = QImage();
    m_jpeg.clear();
}

void TMultiPicture::ReportLoadError(const QString &name) const
{
    ShowMessageBox(nullptr, Languages().TextOrKey(QStringLiteral("IDS_PICTUREFILELOADERROR")) + QLatin1Char(' ') + name,
                   MB_ICONEXCLAMATION | MB_OK);
}

// Decodes into a local image first: on failure neither member changes, and emptying the picture is
// left to the caller.
bool TMultiPicture::TakeJpeg(const QByteArray &bytes)
{
    QImage image;
    if (bytes.isEmpty() || !image.loadFromData(bytes, "JPEG"))
        return false;
    m_jpeg = bytes;
    m_image = image;
    return true;
}

bool TMultiPicture::LoadFromFile(const QString &fileName)
{
    Clear();
    m_fileName = fileName;
    m_kind = 0;
    // The file's own name decides: a dot after its first character.
    const QString name = fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    // "a.b.JPG" gives "jpg" and kind 1; ".jpg" has its dot at 0 and stays kind 0, as does a name
    // without a dot, where the index is -1.
    if (dot > 0) {
        const QString ext = name.mid(dot + 1).toLower();
        if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
            m_kind = 1;
    }
    // A general picture that fails to load gives only false, with no message; the message below is
    // for JPEG files.
    if (m_kind == 0)
        return m_image.load(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || !TakeJpeg(file.readAll())) {
        Clear();
        ReportLoadError(fileName);
        return false;
    }
    return true;
}

bool TMultiPicture::LoadFromResource(const QString &name)
{
    Clear();
    m_kind = 1;
    // Resource names were never case-sensitive ("VarThick_0" is the picture
    // "VARTHICK_0"): they are kept in capitals.
    const QString key = name.toUpper();
    QFile file(QStringLiteral(":/jpg/") + key);
    if (file.open(QIODevice::ReadOnly) && TakeJpeg(file.readAll()))
        return true;
    // A drawn picture becomes a JPEG like the others, so that a PDF page
    // embeds it the same way.
    const QImage drawn = RenderDrawnPicture(key);
    if (!drawn.isNull() && TakeJpeg(EncodeJpeg(drawn, DrawnQuality)))
        return true;
    Clear();
    ReportLoadError(name);
    return false;
}

bool TMultiPicture::PasteFromClipboard()
{
    Clear();
    m_kind = 1;
    // A plain QCoreApplication has no clipboard, so the cast guards the call.
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    const QMimeData *data = app ? QGuiApplication::clipboard()->mimeData() : nullptr;
    if (!data)
        return false;
    for (const QString &format : data->formats()) {
        const QString f = format.toUpper();
        if (f != QLatin1String("JPEG") && f != QLatin1String("JPG") && f != QLatin1String("IMAGE/JPEG") &&
            f != QLatin1String("IMAGE/JPG"))
            continue;
        // Asked for under the format's own spelling; the capitals serve only the comparison above.
        QByteArray bytes = data->data(format);
        QImage image;
        if (!image.loadFromData(bytes, "JPEG"))
            continue;
        // 32000 bytes are kept as they are, 32001 are encoded again at the lower quality. If that
        // fails, the empty result makes TakeJpeg refuse and the next format is tried.
        if (bytes.size() > RecompressAbove)
            bytes = EncodeJpeg(image, StoredQuality);
        if (TakeJpeg(bytes))
            return true;
    }
    const QImage image = qvariant_cast<QImage>(data->imageData());
    if (image.width() > 0 && image.height() > 0)
        return TakeJpeg(EncodeJpeg(image, StoredQuality));
    return false;
}

bool TMultiPicture::LoadFromStream(const QByteArray &jpeg)
{
    Clear();
    m_kind = 1;
    return TakeJpeg(jpeg);
}

bool TMultiPicture::SaveToStream(QByteArray &out) const
{
    if (m_kind != 1 || m_jpeg.isEmpty())
        return false;
    out = m_jpeg;
    return true;
}

bool TMultiPicture::ShrinkToStream(QByteArray &out, bool resize)
{
    if (m_kind != 1 || m_jpeg.isEmpty())
        return false;
    // Widened before the product, which could pass the range of int.
    const qint64 pixels = qint64(m_image.width()) * m_image.height();
    QImage picture = m_image;
    bool reduced = false;
    if (resize && pixels > PixelLimit) {
        // The divisor is rounded up so that the result stays under the limit: 4000 x 3000 is
        // 12,000,000 pixels, 6 times the limit, whose root 2.45 becomes 3, giving 1333 x 1000.
        const int f = int(std::ceil(std::sqrt(double(pixels) / double(PixelLimit))));
        picture = m_image.scaled(m_image.width() / f, m_image.height() / f, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        reduced = true;
    }
    const QByteArray bytes = EncodeJpeg(picture, StoredQuality);
    if (bytes.isEmpty())
        return false;
    // Without a reduction the object takes over the newly encoded JPEG, so Jpeg() changes and
    // repeated calls encode an already encoded picture. A reduced picture goes to out alone and
    // the object keeps its full size.
    if (!reduced)
        TakeJpeg(bytes);
    out = bytes;
    return true;
}

bool TMultiPicture::IsLoaded() const
{
    return !m_image.isNull();
}

int TMultiPicture::Width() const
{
    return m_image.width();
}

int TMultiPicture::Height() const
{
    return m_image.height();
}

void TMultiPicture::Paint(TBPage &page, const QRect &rect) const
{
    if (!IsLoaded())
        return;
    page.DrawPicture(rect, m_image, m_kind == 1 ? m_jpeg : QByteArray());
}

void TMultiPicture::Draw(QPainter &painter, const QRect &rect) const
{
    if (IsLoaded())
        painter.drawImage(rect, m_image);
}
