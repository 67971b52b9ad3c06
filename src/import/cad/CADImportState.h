#pragma once

#include <QChar>
#include <QString>

#include <functional>

class QObject;
class TExcelApp;

// What the CAD project import keeps for the whole run.

// Which source filled the CAD wizard last.
enum ArchLineImportSource : int {
    ImportFromArchLine = 0,
    ImportFromARCAD = 1,
    ImportFromPelsiro = 2,
    ImportFromSpreadsheet = 3,
};

// ARCHLine.XP at program start; kept between imports, set by the next file
// that has one of the three root elements and by the spreadsheet import.
int ImportSource();
void SetImportSource(int source);
// The separator between a structure's group path and its name inside the
// structure names of a file: '/' at the start of every CAD import, '\' once
// a Pelsiro project's start tag is read.
QChar StructurePathSeparator();
void SetStructurePathSeparator(QChar separator);

// The CAD import wizard for a file: it creates the wizard, fills it with
// ImportCADProject and, when that accepts the file, shows it modally between
// restoring and storing its placement. The wizard's library installs it;
// the shell's import commands and the start-up import call it inside their
// change session. True when the user cancelled the wizard: the caller then
// takes back what it wrote into the project.
using CADImportWizard = std::function<bool(QObject *owner, const QString &fileName)>;
void SetCADImportWizard(CADImportWizard wizard);
const CADImportWizard &CurrentCADImportWizard();

// The CAD import wizard for a workbook of the spreadsheet room list: it
// creates the wizard, lets it read the workbook (1-based among the open ones)
// and, when that succeeds, shows it. Installed by the wizard's library.
// True when the user cancelled it (the column dialog or the wizard).
using SpreadsheetImportWizard =
    std::function<bool(QObject *owner, TExcelApp &app, const QString &fullName, int workbook)>;
void SetSpreadsheetImportWizard(SpreadsheetImportWizard wizard);
const SpreadsheetImportWizard &CurrentSpreadsheetImportWizard();
