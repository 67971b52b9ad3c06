#pragma once

#include "EnergyItem.h"

#include <QString>

#include <memory>
#include <vector>

// The energy-systems exchange file: a Kalvend32Project document whose
// children are the systems' own elements (Kalvend32HeatingSystemItem ...),
// written with an empty suffix.

// Writes the systems into a new file; raises Exception naming the file when
// it cannot be written or when its name is a project file's.
void WriteSystemsFile(const QString &fileName, const std::vector<const TEnergyItem *> &systems,
                      const TProjektOptions *options);

// The systems of an exchange file, in document order. A system element at any
// depth counts; its reader must reach its own end tag. A file that cannot be
// read, that is not well formed, whose system element does not read (a bad
// number, a missing end tag) or that holds no system at all is refused as a
// whole: Exception whose message names the file and, for a reading error, the
// tag and text it stopped at. Nothing of such a file is handed out.
std::vector<std::unique_ptr<TEnergyItem>> ReadSystemsFile(const QString &fileName, const ProjectContext &context);

// The kind whose exchange element is name; 0 for none.
qint16 EnergyKindOfXmlElement(const QString &name);
