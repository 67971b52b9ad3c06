#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;
class TBPage;

// One picture of the reports and dialogs: a general picture from a file in
// any format Qt reads (kind 0), or a JPEG image (kind 1) whose bytes are kept
// as they are, so that a PDF page embeds them from memory.
class TMultiPicture {
public:
    static constexpr int StoredQuality = 30;
    static constexpr int RecompressAbove = 32000;
    static constexpr qint64 PixelLimit = 2000000;
    static constexpr int DrawnQuality = 90;

    void Clear();
    // A name whose text after its last '.' (not the first character) is
    // "jpg" or "jpeg" loads as JPEG; a JPEG that cannot be read is reported
    // with IDS_PICTUREFILELOADERROR and leaves the picture empty. Other
    // files: false when Qt cannot read them.
    bool LoadFromFile(const QString &fileName);
    // A picture of the program's resources by its name in any case: a JPEG
    // (":/jpg/<NAME>") or a drawn picture (":/pictures/<NAME>.svg"), which
    // is held as a JPEG. Reports IDS_PICTUREFILELOADERROR when there is none.
    bool LoadFromResource(const QString &name);
    // A JPEG from the clipboard (its JPEG formats first, then its image,
    // which becomes a JPEG of quality 30).
    bool PasteFromClipboard();
    bool LoadFromStream(const QByteArray &jpeg);
    // The JPEG bytes; false for a general picture.
    bool SaveToStream(QByteArray &out) const;
    // The JPEG reduced to at most 2,000,000 pixels when resize is set, at
    // quality 30.
    bool ShrinkToStream(QByteArray &out, bool resize);

    bool IsLoaded() const;
    int Width() const;
    int Height() const;
    qint16 Kind() const { return m_kind; }
    const QString &FileName() const { return m_fileName; }
    const QByteArray &Jpeg() const { return m_jpeg; }
    const QImage &Image() const { return m_image; }

    // Stretched into the box on a report page; a JPEG goes into a PDF page
    // as its own bytes.
    void Paint(TBPage &page, const QRect &rect) const;
    void Draw(QPainter &painter, const QRect &rect) const;

private:
    bool TakeJpeg(const QByteArray &bytes);
    void ReportLoadError(const QString &name) const;

    QString m_fileName;
    qint16 m_kind = 0;
    QImage m_image;
    QByteArray m_jpeg;
};
