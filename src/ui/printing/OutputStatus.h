#pragma once

#include <QString>

class QBoxLayout;
class QLabel;
class QWidget;

// The line of a print dialog that says what its last output wrote (the
// clipboard, a file), so that an output without a window of its own still
// shows that it did its work. The label is named "OutputStatus"; it is put
// at the end of the layout given, else at the end of the dialog's own
// layout, and starts empty.
QLabel *AddOutputStatusLine(QWidget &dialog, QBoxLayout *layout = nullptr);

// "A vágólapra másolva: <document> (RTF, <size> kB)" in the user's
// language; the size rounded up to whole kilobytes.
QString ClipboardCopiedText(const QString &document, qint64 rtfBytes);
// "A fájl elkészült: <file>" in the user's language.
QString FileWrittenText(const QString &fileName);
