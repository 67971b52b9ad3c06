#include "XmlNodeHelpers.h"

#include "Messages.h"

XmlNode AddXmlTextChild(XmlNode parent, const QString &name, const QString &text, bool force)
{
    if (text.isEmpty() && !force)
        return {};
    XmlNode child = parent.AddChild(name);
    if (child.IsNull()) {
        ShowMessageBox(nullptr, QStringLiteral("XML: ") + name + QStringLiteral(" :") + text, MB_OK);
        return {};
    }
    child.SetText(text);
    return child;
}
