#pragma once

#include <QString>

class QBoxLayout;
class QLabel;
class QWidget;

// The line of a print dialog that says what its last output wrote (the
// clipboard, a file), so that an output without a window of its own still
// shows that it did its work. The label is named "OutputStatus", wraps its
// text within the width the layout gives it (it asks for none of its own,
// so a column of buttons keeps its width), starts empty and is placed in the
// layout after the widget given (at its end without one).
QLabel *AddOutputStatusLine(QWidget &dialog, QBoxLayout &layout, QWidget *after = nullptr);

// "A vágólapra másolva: <document> (RTF, <size> kB)" in the user's
// language; the size rounded up to whole kilobytes.
QString ClipboardCopiedText(const QString &document, qint64 rtfBytes);
// "A fájl elkészült: <file>" in the user's language.
QString FileWrittenText(const QString &fileName);
