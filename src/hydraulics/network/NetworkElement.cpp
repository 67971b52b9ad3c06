#include "NetworkElement.h"

#include "core/ListHeaderFormat.h"
#include "core/ProgramState.h"
#include "core/Stream.h"

HydraulicCalcContext &ProgramHydraulicContext()
{
    HydraulicCalcContext &context = Program().Slot<HydraulicCalcContext>();
    // The project may have been opened or closed since the last command.
    context.Options = Program().ProjektOptions;
    return context;
}

qint16 HydraulicVersionOfElement(qint16 classVersion)
{
    return qint16(THydraulic::FirstVersion + (classVersion - 50));
}

float ReadFloatValue(MyMemoryStream &stream)
{
    float v = 0;
    StreamReadFloat(stream, v);
    return v;
}

qint16 ReadShortValue(MyMemoryStream &stream)
{
    qint16 v = 0;
    StreamReadShort(stream, v);
    return v;
}

QString ReadTextValue(MyMemoryStream &stream)
{
    QString v;
    stream.ReadString(v);
    return v;
}

void WriteEmptyChunk(MyMemoryStream &stream, qint16 tag)
{
    StreamEndChunk(stream, StreamBeginChunk(stream, tag));
}

void FillListRow(TListItem &row, const TListHeaderFormat *format,
                 const std::function<QString(const TListHeaderFormatCol &column)> &text)
{
    if (!format)
        return;
    bool first = true;
    for (int position = 0; position < format->ColumnCount(); ++position) {
        const TListHeaderFormatCol *column = format->GetColumn(position);
        if (!column || !column->Visible)
            continue;
        const QString cell = text(*column);
        if (first)
            row.Caption = cell;
        else
            row.SubItems << cell;
        first = false;
    }
}
