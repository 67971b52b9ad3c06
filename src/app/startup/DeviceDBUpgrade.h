#pragma once

#include <QString>
#include <QStringList>

class TDeviceDataModuleForm;

// Brings a user's device database up to the starter catalogue of the build:
// an older or empty database (one made before the catalogue grew) gets every
// starter item it lacks, by kind and name. Items already there, the user's
// own and the ones the user changed, stay as they are. Each starter file is
// taken in once: its fingerprint is kept beside the database, so an item the
// user deleted does not come back until a newer starter catalogue ships.
struct DeviceDBUpgradeResult {
    // The starter was new to this database and was read.
    bool Ran = false;
    int Added = 0;
    // What could not be taken in, each with the item or the file.
    QStringList Problems;
};

// The file beside the database that holds the fingerprint of the starter
// catalogue last taken in.
QString DeviceDBStarterStampFile(const TDeviceDataModuleForm &store);

// Adds the starter's missing items to the store and saves it. Nothing when the
// starter file is missing, was taken in already, the store refused its file
// (it never writes that one) or the file may not be written.
DeviceDBUpgradeResult UpgradeDeviceDatabase(TDeviceDataModuleForm &store, const QString &starterFile);
