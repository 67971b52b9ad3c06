#pragma once

#include "platform/Xml.h"

#include <QString>

class TProjektOptions;

// Project settings files (".kps"): one set of project options apart from any
// project, an XML document whose root KalvendProjektSettings holds the
// options element.

// The options element of a document the program writes: the root of a
// settings file (KalvendProjektSettings; ReadXML goes on to its options
// element), or the Kalvend32ProjektOptions element of a project export
// (root Kalvend32Project, as the project XML export and the native text
// export write it). Null for any other document.
XmlNode ProjektOptionsElement(const XmlNode &root);

// Writes the options as a settings file.
bool SaveProjektSettingsFile(const TProjektOptions &options, const QString &fileName, QString *error = nullptr);
// Reads a settings file, or the options of a project export, over the
// options, as the options dialog loads one; their identifier stays. False,
// with the reason, when the file does not load or holds no options element
// (ProjektOptionsElement); a value that does not read raises, with the
// values before it taken.
bool LoadProjektSettingsFile(TProjektOptions &options, const QString &fileName, QString *error = nullptr);

// The start-up reader: applies the settings file over new options with the
// pull scanner. A file that cannot be read, is not well formed, ends before
// its end tag or holds a value that does not read leaves the options as they
// were and is reported once (again only after the file has changed); the
// caller goes on with its defaults. True when the file was applied.
bool ApplyProjektSettingsFile(TProjektOptions &options, const QString &fileName);

// Reads a climate data file (root MeteorologyDatas) into the options' own
// climate data set, as the options dialog loads one; the use of that set is
// not switched on. False, with the reason, when the file does not load, is
// not well formed or holds no such element.
bool LoadClimateDataFile(TProjektOptions &options, const QString &fileName, QString *error = nullptr);
