#pragma once

#include "platform/Xml.h"

#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;
class TDataModuleForm;
struct ProjectContext;
class TProjektData;
class TProjektOptions;

// The native project XML: the whole project in one file, root
// "Kalvend32Project" with Type="NativeExport": the project data, every
// stored item kind by kind (ProjectItemKinds.h), the hydraulic networks and
// the project options.

// The open project the file is written from or merged into.
struct ProjectXmlTarget {
    TDataModuleForm &Project;
    TProjektData &Data;
    TProjektOptions &Options;
};

enum class ProjectXmlMode {
    // The user's import.
    User = 0,
    // An automation client's: an existing room whose element names settings
    // in its attribute DDEOptions keeps its data and takes only those.
    Automation = 1,
};

// What an export or an import could not carry, one line for the user each.
struct ProjectXmlReport {
    QStringList Problems;
    // What an import's calculation changed of the values the file gave, one
    // line for each item: which, from what and to what.
    QStringList Changed;
};

// The hydraulic networks of a project in the file, given by the network
// subsystem. Without one the export writes no networks and an import says
// that it left the file's networks out.
class ProjectNetworkXml {
public:
    virtual ~ProjectNetworkXml() = default;
    // Appends one "Kalvend32Network" per network of the project's list.
    virtual void WriteNetworks(TDataModuleForm &project, XmlNode root) = 0;
    // Reads the elements and makes them the project's network list; raises
    // when one cannot be read.
    virtual void ReplaceNetworks(TDataModuleForm &project, const QList<XmlNode> &networks) = 0;
};
// Installs the networks' part (null removes it) and returns the previous one.
ProjectNetworkXml *SetProjectNetworkXml(ProjectNetworkXml *networks);

// Builds the document of the open project.
ProjectXmlReport WriteProjectXML(const ProjectXmlTarget &target, XmlDocument &document);
// Writes the same document to the device as a stream, each item as soon as it
// is made, so that the whole document is never held; written is false when
// the device did not take all of it.
ProjectXmlReport WriteProjectXML(const ProjectXmlTarget &target, QIODevice &device, bool &written);
// Writes it to the file; raises when the file cannot be written.
ProjectXmlReport ExportProjectXML(const ProjectXmlTarget &target, const QString &fileName);

// Merges a native project document into the open project in one change
// session: groups and items that are missing are created, items of the same
// group path and name are overwritten, and the identifiers by which items
// refer to each other are translated. Raises, changing nothing, for a
// document that is not a native project XML; an error part-way undoes the
// session and leaves the project data and options as they were, then
// raises again.
ProjectXmlReport ImportProjectXML(const ProjectXmlTarget &target, const XmlDocument &document, ProjectXmlMode mode);

// After the open project's settings were replaced (a client's settings
// file): the solar caches the settings feed are emptied, every room is
// calculated and stored, then every building, summing its rooms again, as
// the options dialog does after a change of the climate. Without this, a
// room calculated next would take the sun of the old settings from the
// caches and a building would keep the sums of the old rooms. Gives
// "name: message" of each room that could not be calculated (it keeps its
// stored results) and a line for the buildings that could not be.
QStringList RecalculateAfterNewSettings(const ProjectContext &context);
