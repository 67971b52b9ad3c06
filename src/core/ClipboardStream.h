#pragma once

#include "Languages.h"
#include "Stream.h"

#include <QString>

// Collects what one copy, cut or export command puts on the clipboard. While
// a writer exists the texts come from the document language.
class TClipboardStream {
public:
    explicit TClipboardStream(bool listExport = false, bool makeBuildingsTable = false);
    ~TClipboardStream();
    TClipboardStream(const TClipboardStream &) = delete;
    TClipboardStream &operator=(const TClipboardStream &) = delete;

    bool ListExport;
    bool WithDiagrams = true;
    bool Detailed = false;
    // First and second native parts.
    MyMemoryStream Native;
    MyMemoryStream Native2;
    qint16 Native2Format = 0;
    // Group path of the item being written.
    QString GroupPath;

private:
    DocumentOutputScope m_documentOutput;
};
