#pragma once

#include "platform/Xml.h"

#include <QString>

class TDeviceDataModuleForm;

// What the automation servers answer from the device database.

// Appends one DBItem (ItemName, ItemPath) per item of the type that is not
// extinct, inside a Result child when asked (the TCP reply) or directly (the
// DDE result); a kind without items gives an empty list. False, appending
// nothing, only for a number that is no item type.
bool WriteDeviceDBItems(TDeviceDataModuleForm &store, int type, XmlNode parent, bool inResult);
// The radiator of that name from the cache: its axes under a Result child;
// false when there is no such radiator.
bool WriteRadiatorSubtypesXml(const QString &radiator, XmlNode command);
// The radiator of that name sizes the request of the command element (Power,
// temperatures ...) and appends a Result when it finds a size; false when
// there is no such radiator.
bool SelectRadiatorSizeXml(const QString &radiator, XmlNode command);
