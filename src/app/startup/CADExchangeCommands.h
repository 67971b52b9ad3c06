#pragma once

#include <QByteArray>
#include <QString>

class TMainForm;

// The results of the rooms written for the CAD program, and a project packed
// in an EQ XML file: registered by InstallCADImportCommands.
void InstallCADExchangeCommands();

// The project file an EQ XML file carries: the Base64 content of its
// "ProjektBinary" elements, in order, checked against the MD5 digest of the
// last one's "Checksum" attribute. Nothing in the file names a path or runs
// anything: the caller writes the bytes where the user chose. On refusal
// Error says why, naming the file or the element, and Bytes is empty.
struct EQXMLProject {
    QByteArray Bytes;
    QString Error;
};
EQXMLProject ReadEQXMLProject(const QString &fileName);
