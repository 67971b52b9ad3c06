#include "ClipboardStream.h"

#include "DebugFlags.h"
#include "Exception.h"
#include "ProgramState.h"
#include "StringResources.h"

#include <QFile>

namespace {

struct RoomExportWritersSlot {
    std::array<std::unique_ptr<TClipboardStream>, 2> Value;
};

} // namespace

std::array<std::unique_ptr<TClipboardStream>, 2> &RoomExportPendingWriters()
{
    return Program().Slot<RoomExportWritersSlot>().Value;
}

namespace {

QString FormatName(qint16 format)
{
    const QString name = ClipboardFormatName(format);
    if (name.isEmpty())
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_CLIPBOARDFORMATERROR")) + QLatin1Char(' ')
                        + QString::number(format));
    return name;
}

QByteArray WithZero(const QByteArray &bytes)
{
    QByteArray out = bytes;
    out.append('\0');
    return out;
}

} // namespace

TClipboardStream::TClipboardStream(bool listExport, bool makeBuildingsTable) : ListExport(listExport)
{
    RtfPart.PlainText = false;
    TextPart.PlainText = true;
    ResetXml();
    XmlDocument.Create(QStringLiteral("Kalvend32Project"));
    XmlParent = XmlDocument.DocumentElement();
    if (makeBuildingsTable)
        Buildings = MakeBuildingNameTable();
}

TClipboardStream::~TClipboardStream()
{
    ResetXml();
}

void TClipboardStream::ResetXml()
{
    XmlParent = XmlNode();
    XmlDocument.Clear();
}

ClipboardData TClipboardStream::Render(qint16 format)
{
    ClipboardData data;
    if (format != 0 && Native.Size() > 0)
        data.Put(FormatName(format), WithZero(Native.Data()));
    if (Native2Format != 0 && Native2.Size() > 0)
        data.Put(FormatName(Native2Format), WithZero(Native2.Data()));
    if (TextPart.Size() > 0)
        data.Put(ClipboardFormatName(CF_TEXT), WithZero(TextPart.Data()));
    if (RtfPart.Size() > 0) {
        // The document must be closed even when the document language lacks
        // the closing text.
        QString end = Languages().GetLanguageText(QStringLiteral("IDS_RTFEND"));
        if (end.isEmpty())
            end = QStringLiteral("}");
        RtfPart.SetPosition(RtfPart.Size());
        RtfPart.WriteRtfText(true, end);
        data.Put(StringResource(480), WithZero(RtfPart.Data()));
        if (IsDebugFlagSet(QStringLiteral("ClipSave"))) {
            QFile file(QStringLiteral("ClipSave.rtf"));
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                || file.write(RtfPart.Data()) != RtfPart.Size())
                WriteDebugLog(QStringLiteral("ClipSave.rtf: ") + file.errorString(), QStringLiteral("ClipSave"));
        }
    }
    const XmlNode root = XmlDocument.DocumentElement();
    if (root && root.FirstChildElement())
        data.Put(XmlFormatName, WithZero(XmlDocument.Save("UTF-8", true)));
    ResetXml();
    RenderExcelCells(data);
    if (HasBitmap)
        data.Put(ClipboardFormatName(CF_BITMAP), Bitmap);
    if (HasMetafile)
        data.Put(ClipboardFormatName(CF_ENHMETAFILE), Metafile);
    return data;
}

void TClipboardStream::Flush(qint16 format)
{
    CurrentClipboardSink().Put(Render(format));
}

void TClipboardStream::BeginBlock(bool second)
{
    MyMemoryStream &part = Part(second);
    (second ? BlockStart2 : BlockStart) = qint32(part.Position());
    StreamWriteInt(part, 0);
}

void TClipboardStream::EndBlock(bool second)
{
    MyMemoryStream &part = Part(second);
    qint32 &start = second ? BlockStart2 : BlockStart;
    if (start < 0)
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_CLIPBOARDBLOCKERROR")));
    const qint64 end = part.Position();
    part.SetPosition(start);
    StreamWriteInt(part, qint32(end));
    part.SetPosition(end);
    start = -1;
}

void TClipboardStream::WriteBlockTerminator(bool second)
{
    MyMemoryStream &part = Part(second);
    part.WriteString(QString());
    part.WriteString(QString());
    StreamWriteInt(part, -1);
}

qint32 TClipboardStream::ReadItemHeader(QString &groupPath, QString &name, qint32 &position)
{
    if (Native.Position() >= Native.Size())
        return -1;
    Native.ReadString(groupPath);
    Native.ReadString(name);
    qint32 end = -1;
    StreamReadInt(Native, end);
    position = qint32(Native.Position());
    return end;
}

void TClipboardStream::SeekNative(qint32 offset)
{
    Native.SetPosition(offset);
}

bool TClipboardStream::ReadFormat(qint16 format, TMemoryStream &stream)
{
    const QString name = ClipboardFormatName(format);
    if (name.isEmpty())
        return false;
    const std::optional<QByteArray> bytes = CurrentClipboardSink().Read(name);
    if (!bytes)
        return false;
    stream.SetPosition(stream.Size());
    stream.Write(bytes->constData(), bytes->size());
    stream.SetPosition(0);
    return true;
}

bool TClipboardStream::ReadFromClipboard(qint16 format)
{
    ReadFormat(format, Native);
    return Native.Size() > 0;
}

void TClipboardStream::SaveXmlToStream(TMemoryStream &stream)
{
    const QByteArray bytes = XmlDocument.Save("UTF-8", true);
    stream.Write(bytes.constData(), bytes.size());
    stream.SetPosition(0);
}

void TClipboardStream::TakeClipboardBitmap()
{
    const std::optional<QByteArray> bytes = CurrentClipboardSink().Read(ClipboardFormatName(CF_BITMAP));
    if (bytes && !bytes->isEmpty()) {
        Bitmap = *bytes;
        HasBitmap = true;
    }
}

void TClipboardStream::TakeClipboardMetafile()
{
    const std::optional<QByteArray> bytes = CurrentClipboardSink().Read(ClipboardFormatName(CF_ENHMETAFILE));
    if (bytes && !bytes->isEmpty()) {
        Metafile = *bytes;
        HasMetafile = true;
    }
}

void TClipboardStream::WriteRtfTemplate(const QString &name, const QString &substitutions)
{
    ::WriteRtfTemplate(RtfPart, name, substitutions);
    RtfHeaderPending = false;
}

void TClipboardStream::WriteCellBorder(qint32 n)
{
    RtfPart.WriteText(QStringLiteral("\\cellx") + QString::number(n));
}

void TClipboardStream::WriteCell(const QString &text)
{
    RtfPart.WriteText(EncodeRtfText(EscapeRTF(text) + QStringLiteral("\\cell ")));
}

void TClipboardStream::WriteOptionalCell(bool flag, const QString &text)
{
    if (flag)
        RtfPart.WriteText(RtfUserText(text));
    RtfPart.WriteText(QStringLiteral("\\cell "));
}

void TClipboardStream::EndRow()
{
    RtfPart.WriteText(QStringLiteral("\\row\r\n"));
}

void TClipboardStream::MergePending()
{
    for (std::unique_ptr<TClipboardStream> &slot : RoomExportPendingWriters()) {
        if (!slot || slot.get() == this)
            continue;
        RtfPart.SetPosition(RtfPart.Size());
        RtfPart.CopyFrom(slot->RtfPart);
        AppendExcelCells(*slot);
        slot.reset();
    }
}

void WriteRtfPicture(const QByteArray &picture, const QString &name, TClipboardStream &writer,
                     const QString &substitutions)
{
    WriteRtfPicture(picture, name, writer.RtfPart, substitutions);
    writer.RtfHeaderPending = false;
}
