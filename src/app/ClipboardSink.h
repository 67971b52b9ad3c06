#pragma once

#include "core/ClipboardFormats.h"

class QMimeData;

// Carries the clipboard writer's formats to the Qt clipboard and back.
//
// Mapping: every named format (the native formats, "Rich Text Format", the
// XML part, "XML Spreadsheet") goes under the MIME type
// application/x-qt-windows-mime;value="<name>" with its bytes unchanged,
// trailing zero included, which on Windows is that registered format itself.
// Besides, the text goes as text/plain (CF_UNICODETEXT when there is one,
// else CF_TEXT from windows-1250), the RTF document as text/rtf, the bitmap
// (PNG) as an image and the metafile (SVG) as image/svg+xml.
class QtClipboardSink : public ClipboardSink {
public:
    void Put(const ClipboardData &data) override;
    std::optional<QByteArray> Read(const QString &format) override;

    // The MIME data for the parts, and the parts back from MIME data.
    static QMimeData *ToMimeData(const ClipboardData &data);
    static std::optional<QByteArray> FromMimeData(const QMimeData &mime, const QString &format);
    static QString MimeType(const QString &format);
};

// Installs one sink for the rest of the run.
void InstallQtClipboardSink();
