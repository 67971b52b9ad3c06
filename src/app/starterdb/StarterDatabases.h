#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class DBItem;

// The files a fresh installation starts with, built from readable sources:
// the material and structure databases from XML lists of their items, the
// device database empty, and the sample project from the native project XML
// form (its project data, items and project options).

// What happens to each item read, before it is stored (the structures
// compute their U-value from their layers).
using ItemPreparer = std::function<void(DBItem &item)>;

// The preparer of the starter files: structures compute their U-value, rooms
// their heat loss and summer load with the project's options (raises when a
// room cannot be calculated); with the program's device database open a
// room's radiators calculate from its catalogue, without one they keep the
// output and flow their source gives.
void PrepareStarterItem(DBItem &item);

struct StarterBuildResult {
    bool Ok = false;
    int Items = 0;
    QStringList Problems;
    // What was changed on the way in (names cut to the container's length).
    QStringList Notes;
};

// An item container of the kind (0 material, 1 project, 2 structures) at
// outFile, made anew, holding every item of the source. An item element is
// known by its kind's element name ("Kalvend32Material" ...); its group path
// (names joined by "\") creates the groups. A room's boundary that names a
// structure read before it takes it over as the project XML import reads
// it (XmlStructureTakeOver). A project source may also hold
// "ProjektData", "Kalvend32ProjektOptions" and "Kalvend32Network" (the
// network list, in the file's order). Anything unreadable is a
// problem; the result is Ok only without problems.
StarterBuildResult BuildContainerFromXml(const QString &sourceFile, const QString &outFile, qint16 kind,
                                         const ItemPreparer &prepare = {});

// An empty device database at outFile, made anew.
bool BuildEmptyDeviceDatabase(const QString &outFile, QString *error = nullptr);
// The device database at outFile, made anew and filled from the catalogue
// sources (catalogue XML or text catalogues). Any item that cannot be
// loaded is a problem; the result is Ok only without problems.
StarterBuildResult BuildDeviceDatabase(const QString &outFile, const QStringList &catalogues);
