#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class MyMemoryStream;
class XmlNode;
struct RegistryCodeTable;

// One proposal of a renovation document: a system element chosen from the
// document type's category tree, described in words, for the good and/or the
// excellent renovation level.
struct TRenoDocItem {
    // Flags: the levels the proposal belongs to.
    static constexpr qint16 GoodLevel = 2;
    static constexpr qint16 ExcellentLevel = 4;

    QString Title;       // the group's text, "; ", the element's text (the element's alone without group)
    QString Description; // the proposal in words
    qint16 GroupID = -1; // modernisation category 0..3; -1 none
    qint16 ItemID = -1;  // system element 0..57
    qint16 Flags = GoodLevel | ExcellentLevel;

    // The body of the document's item chunk.
    void ReadStream(MyMemoryStream &stream);
    void WriteStream(MyMemoryStream &stream) const;
    // The RenoDocItem element; the reader takes the attributes present.
    XmlNode WriteXML(XmlNode parent) const;
    void ReadXMLNode(const XmlNode &node);

    // The dialog's row: "+" or nothing for each level, tab-separated, then
    // the title, " : " and the description.
    QString GetRowText() const;

    friend bool operator==(const TRenoDocItem &, const TRenoDocItem &) = default;
};

// The recommended modernisation of one building-services system of a
// building for its energy certificate. The building holds a list of them.
struct TRenoDoc {
    // Type: the building-services system.
    static constexpr qint16 Heating = 0;
    static constexpr qint16 HeatingAndVentilation = 1;
    static constexpr qint16 HotWater = 2;
    static constexpr qint16 Cooling = 3;
    static constexpr qint16 Lighting = 4;
    static constexpr qint16 Other = 5;
    static constexpr int TypeCount = 6;

    qint16 Type = Heating;
    QString ID;
    QString Comment;
    QList<TRenoDocItem> Items; // in the user's order

    // The record of chunks: tag 1 the three fields, one tag-3 chunk per
    // proposal, the end tag. Unknown tags are skipped; a stream that ends
    // early or a chunk longer than the stream raises the read error.
    void ReadFromStream(MyMemoryStream &stream);
    void WriteToStream(MyMemoryStream &stream) const;
    // The RenoDoc element with one RenoDocItem child per proposal. The
    // reader takes the attributes present and appends the proposals.
    XmlNode WriteXML(XmlNode parent) const;
    void ReadXML(const XmlNode &element);

    // ID, then the type's text in parentheses.
    QString GetTitle() const;
    // The display text of a document type ("IDS_RENODOCTYPES+" and the type).
    static QString TypeText(qint16 type);
    void SwapItems(int i, int j);

    // The registry's names of the types, the modernisation categories, the
    // system elements and the actual state's quality.
    static const RegistryCodeTable &TypeCodes();
    static const RegistryCodeTable &CategoryCodes();
    static const RegistryCodeTable &ElementCodes();
    static const RegistryCodeTable &QualityCodes();

    // The Proposal element of the registry upload file; quality is the index
    // of the actual state's quality name. A code past its table leaves its
    // element out (a proposal the whole SystemElement) with a warning.
    XmlNode WriteCertificateXML(XmlNode parent, int quality, QStringList *warnings) const;

    friend bool operator==(const TRenoDoc &, const TRenoDoc &) = default;
};

// The first document of the type, or null.
const TRenoDoc *FindRenoDocOfType(const QList<TRenoDoc> &docs, qint16 type);
// The message for a required document of the type that is missing.
QString MissingRenoDocText(qint16 type);
