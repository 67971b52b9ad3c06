#pragma once

#include <QChar>
#include <QString>

#include <functional>

class QWidget;
class TProgramOptions;
class TUsedMaterial;

// What the two exports ask of their surroundings; each has the program's
// own unless replaced (tests).
struct TUsedMaterialExportServices {
    // The line chooser; true when it closed with OK (the bill's Selected
    // flags then hold the choice). The chooser dialog when not set.
    std::function<bool(QWidget *owner, TUsedMaterial &bill)> Choose;
    // The estimate file's name; empty when cancelled.
    std::function<QString(QWidget *owner)> ChooseFile;
    // The decimal separator of the file's quantities; the regional one
    // when not set.
    QChar DecimalPoint;
    // The caption of the start question.
    QString Caption;
};

// The cost-estimate export: the chooser, the file of the chosen lines, a
// note when some of them have no cost-estimate code (they are written with
// an empty code, and the estimate program lists them unpriced), then, after
// the question when the options ask it, the estimate program on the file,
// started with an argument list. False when nothing was written.
bool ExportUsedMaterialsForEstimate(QWidget *owner, TUsedMaterial &bill, const TProgramOptions &options,
                                    const TUsedMaterialExportServices &services);
// The clipboard export: the chooser, then the chosen lines as an RTF table
// and a spreadsheet table. False when nothing was put on the clipboard.
bool ExportUsedMaterialsToClipboard(QWidget *owner, TUsedMaterial &bill, const TUsedMaterialExportServices &services);
