#pragma once

#include "platform/Xml.h"

#include <QString>

// Adds a child element holding a text at the end of the parent's children,
// when the text is not empty or force is set; returns it, or a null node when
// nothing was added.
XmlNode AddXmlTextChild(XmlNode parent, const QString &name, const QString &text, bool force);
