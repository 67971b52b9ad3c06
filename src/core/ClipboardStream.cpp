#include "ClipboardStream.h"

TClipboardStream::TClipboardStream(bool listExport, bool makeBuildingsTable) : ListExport(listExport)
{
    Q_UNUSED(makeBuildingsTable);
}

TClipboardStream::~TClipboardStream() = default;
