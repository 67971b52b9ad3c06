#pragma once

#include "platform/Xml.h"

#include <QString>
#include <QStringList>

class MyMemoryStream;

// The list and typed text of a connection size box, apart from the widget
// that shows them.
struct ConnectionSizeCombo {
    QStringList Items;
    QString Text;
};

// Where an element joins the rest of a network, and how: a pipe of a given
// size, a plain pipe connection or a valve connection. The name may hold name
// macros, expanded when a network is built or the name is shown.
class TConnectionPoint {
public:
    // Size codes at or below 0.
    enum : qint16 { SizeNotChosen = 0, SizeWithTube = -1, SizeValveFirst = -2, SizeValveSecond = -3 };
    // Flags of the size texts and box.
    enum : int { OfferTube = 1, OfferValve = 2, TwoValveKinds = 4, OfferAuto = 8 };

    TConnectionPoint() = default;

    QString Name;
    qint16 Size = SizeNotChosen;
    // Only from records of hydraulic version 256 or 257: 1 the path macro,
    // 2 the part-path macro is still to precede the name. Never stored.
    qint16 PrefixMacro = 0;

    void Clear();
    void Assign(const TConnectionPoint &other) { *this = other; }
    void SetName(const QString &text);
    // Folds a pending prefix into the stored name first.
    QString GetName();
    void FoldPrefix();
    void ClearPrefix() { PrefixMacro = 0; }

    // Codes 50 to 52 (50 with the prefix field); any other shows the version
    // message with "[ConnectionPoint]" and reads nothing.
    bool ReadFromStream(MyMemoryStream &stream, qint16 code);
    // Name and size: the layout of codes 51 and 52.
    bool WriteToStream(MyMemoryStream &stream) const;

    // A "ConnectionPoint" child with its "Index" attribute.
    void WriteXML(XmlNode parent, int index) const;
    bool ReadXML(const XmlNode &node);

    // The size as the box shows it; a size of 0 becomes -1 (with a tube
    // offered) or -2 first.
    QString GetSizeText(int flags);
    void FillSizeCombo(ConnectionSizeCombo &box, int flags);
    // A typed text that is no item must be an integer (raises otherwise).
    void ReadSizeCombo(const ConnectionSizeCombo &box);

    friend bool operator==(const TConnectionPoint &, const TConnectionPoint &) = default;
};

// The "Index" attribute of an element that stands for one of two (a
// connection point, a valve): 0 or 1; -1 when it is missing or anything else,
// so that the element is skipped rather than read into the wrong one.
int IndexAttribute(const XmlNode &node);

// The name macros' texts (each two characters) in the current language.
QString PathMacroText();
QString PartPathMacroText();

// Replaces every occurrence of the macro text in one left-to-right pass:
// inserted text is never scanned again, so a value that holds the macro text
// itself stays as it is. A macro text that is empty leaves the text alone.
QString ReplaceNameMacro(const QString &text, const QString &macro, const QString &value);

// The path and part-path macros, and only with item macros the item-name and
// room macros (both by the item's name).
QString ExpandNameMacros(const QString &text, const QString &path, const QString &partPath, const QString &itemName,
                         bool withItemMacros);
// A radiator's names: the item-name and room macros both become the room's
// name, the radiator macro the radiator's.
QString ExpandRadiatorNameMacros(const QString &text, const QString &path, const QString &partPath,
                                 const QString &roomName, const QString &radiatorName);

// Every name macro's text in the current language, looked up once for a pass
// that forms the names of many elements.
struct NameMacroTexts {
    QString Path;
    QString PartPath;
    QString ItemName;
    QString Room;
    QString Radiator;

    static NameMacroTexts Current();
};
QString ExpandNameMacros(const QString &text, const QString &path, const QString &partPath, const QString &itemName,
                         bool withItemMacros, const NameMacroTexts &macros);
QString ExpandRadiatorNameMacros(const QString &text, const QString &path, const QString &partPath,
                                 const QString &roomName, const QString &radiatorName, const NameMacroTexts &macros);
