/*
 * Writes a grid model as children of an XML element and reads it back. A list entry becomes one
 * child with its fields as attributes, while distances and index lists become texts joined with
 * ";". Reading walks the children once and picks the target by element name, so only the order
 * among children of the same name matters: it gives the positions that the indices refer to. Like
 * the stream reader, it appends to the lists, so the model should be new or cleared.
 */
#include "GridModel.h"

#include "core/Exception.h"
#include "core/ParseValue.h"
#include "core/XmlNodeHelpers.h"

#include <QStringList>

#include <optional>
#include <utility>

namespace {

QString GridBorderKindName(qint16 kind)
{
    // These names and those in GridBorderKindOf have to agree letter for letter, or a written kind
    // would come back as unset.
    switch (kind) {
    case GMBorderKind::Outside:
        return QStringLiteral("outside");
    case GMBorderKind::Inside:
        return QStringLiteral("inside");
    case GMBorderKind::Neumann:
        return QStringLiteral("neumann");
    default:
        // No name exists for another kind; an empty one reads back as unset.
        return QString();
    }
}

qint16 GridBorderKindOf(const std::optional<QString> &name)
{
    // A missing attribute equals none of the names and so ends as Unset. The comparison heeds
    // case: "Outside" is unset too.
    if (name == QLatin1String("outside"))
        return GMBorderKind::Outside;
    if (name == QLatin1String("inside"))
        return GMBorderKind::Inside;
    if (name == QLatin1String("neumann"))
        return GMBorderKind::Neumann;
    return GMBorderKind::Unset;
}

template <typename T>
QString GridJoinIndices(const std::vector<T> &values)
{
    // The indices 4, 7 and 9 give "4;7;9"; an empty list gives an empty text, which GridPieces
    // turns back into no pieces.
    QStringList parts;
    for (T v : values)
        parts.append(QString::number(v));
    return parts.join(QLatin1Char(';'));
}

// Cuts the text at ";" piece by piece, each piece trimmed; a text without
// pieces gives none.
QStringList GridPieces(const QString &text)
{
    QStringList pieces;
    QString rest = text;
    // The text " 3; 5;;7" gives "3", "5", an empty piece and "7": a gap between two separators
    // counts as a piece, but nothing is added after a final ";". A text of blanks alone gives one
    // empty piece.
    while (!rest.isEmpty()) {
        const qsizetype at = rest.indexOf(QLatin1Char(';'));
        if (at < 0) {
            pieces.append(rest.trimmed());
            rest.clear();
        } else {
            pieces.append(rest.left(at).trimmed());
            // Trimming the remainder as well lets a text that ends in "; " stop here instead of
            // yielding one more, empty piece.
            rest = rest.mid(at + 1).trimmed();
        }
    }
    return pieces;
}

void ReadGridDistances(const XmlNode &node, std::vector<float> &target)
{
    // An element without a value leaves the list as it is.
    const std::optional<QString> value = node.Value();
    if (!value)
        return;
    for (const QString &piece : GridPieces(*value)) {
        // The try stands inside the loop so that one bad piece does not cost the ones after it:
        // "10;x;20" still gives 10 and 20.
        try {
            target.push_back(ParseValue(piece, PV_ANY, false));
        } catch (const Exception &) {
            // A piece that is no number is passed over.
        }
    }
}

} // namespace

void TGridModel::WriteXML(XmlNode element) const
{
    AddXmlTextChild(element, QStringLiteral("Name"), Name, true);
    AddXmlTextChild(element, QStringLiteral("Description"), Description, true);
    for (const TGMBorderCondition &b : BorderConditions) {
        XmlNode n = element.AddChild(QStringLiteral("BorderCondition"));
        WriteXmlAttrText(n, QStringLiteral("type"), GridBorderKindName(b.type));
        WriteXmlAttrText(n, QStringLiteral("name"), b.name);
        // Temperature and coefficient are written for every kind, although the reader leaves them
        // at 0 for an adiabatic condition.
        WriteXmlAttrFloat(n, QStringLiteral("t"), b.t);
        WriteXmlAttrFloat(n, QStringLiteral("alpha"), b.alpha);
        WriteXmlAttrInt(n, QStringLiteral("p1x"), b.p1x);
        WriteXmlAttrInt(n, QStringLiteral("p1y"), b.p1y);
        WriteXmlAttrInt(n, QStringLiteral("p2x"), b.p2x);
        WriteXmlAttrInt(n, QStringLiteral("p2y"), b.p2y);
    }
    // The distances with "." like every other number of our files, whatever
    // the locale; the reader takes "," as well.
    for (const auto &[tag, list] : {std::pair{"xDistances", &xDistances}, std::pair{"yDistances", &yDistances}}) {
        // An empty list gets no element, just as it gets no chunk in the stream form.
        if (list->empty())
            continue;
        QStringList parts;
        for (float d : *list) {
            // The check comes before the number is turned into text and is given the tag, which
            // tells the two lists apart.
            RequireFiniteXmlValue(QLatin1String(tag), d);
            parts.append(XmlFloatText(d, ffGeneral, 6, 1));
        }
        // Since the pieces are cut only at ";", a decimal comma stays inside its number: "12,5;30"
        // is two distances, not three.
        AddXmlTextChild(element, QLatin1String(tag), parts.join(QLatin1Char(';')), true);
    }
    for (const TGMPoint &p : Points) {
        XmlNode n = element.AddChild(QStringLiteral("Point"));
        WriteXmlAttrInt(n, QStringLiteral("x"), p.x);
        WriteXmlAttrInt(n, QStringLiteral("y"), p.y);
    }
    for (const TGMEdge &e : Edges) {
        XmlNode n = element.AddChild(QStringLiteral("Edge"));
        WriteXmlAttrInt(n, QStringLiteral("from"), e.from);
        WriteXmlAttrInt(n, QStringLiteral("to"), e.to);
        // 0 is a valid position, so only negative values are left out. A new TGMEdge starts at -1,
        // which is how an edge without the attribute comes back without a condition.
        if (e.BorderCondition >= 0)
            WriteXmlAttrInt(n, QStringLiteral("BorderCondition"), e.BorderCondition);
    }
    for (const TGMArea &a : Areas) {
        XmlNode n = element.AddChild(QStringLiteral("Area"));
        WriteXmlAttrText(n, QStringLiteral("name"), a.name);
        WriteXmlAttrText(n, QStringLiteral("pict"), a.pict);
        WriteXmlAttrFloat(n, QStringLiteral("HeatConditionFactor"), a.HeatConditionFactor);
        // Only the indices of the polygon's corners are kept; the coordinates, the label point and
        // the working cells are not written.
        WriteXmlAttrText(n, QStringLiteral("points"), GridJoinIndices(a.points));
    }
    for (const TGMU &u : UValues) {
        XmlNode n = element.AddChild(QStringLiteral("U"));
        // Both places are always written, a missing condition as -1, so that the second value
        // cannot slip into the first place: "-1;2" names only a second condition.
        WriteXmlAttrText(n, QStringLiteral("BorderConditions"),
                         QStringLiteral("%1;%2").arg(u.BorderConditions[0]).arg(u.BorderConditions[1]));
        WriteXmlAttrText(n, QStringLiteral("edges"), GridJoinIndices(u.edges));
        // Layers are child elements because each is a pair of indices; their order is the order of
        // the list.
        for (const TGMULayer &l : u.Layers) {
            XmlNode layer = n.AddChild(QStringLiteral("Layer"));
            WriteXmlAttrInt(layer, QStringLiteral("edge"), l.edge);
            WriteXmlAttrInt(layer, QStringLiteral("area"), l.area);
        }
    }
}

bool TGridModel::ReadXML(const XmlNode &element)
{
    // An element whose name matches none of the branches is passed over without an error.
    for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        if (name == QLatin1String("Name")) {
            ReadXmlNodeText(child, Name);
        } else if (name == QLatin1String("Description")) {
            ReadXmlNodeText(child, Description);
        } else if (name == QLatin1String("xDistances")) {
            // Distances are appended, so a second element of this name would add further columns.
            ReadGridDistances(child, xDistances);
        } else if (name == QLatin1String("yDistances")) {
            ReadGridDistances(child, yDistances);
        } else if (name == QLatin1String("BorderCondition")) {
            TGMBorderCondition b;
            b.type = GridBorderKindOf(child.AttributeValue(QStringLiteral("type")));
            ReadXmlAttrText(child, QStringLiteral("name"), b.name);
            // The kind has to be known by now, as it decides whether these two are read. An
            // adiabatic condition keeps 0 for both, whatever its attributes say.
            if (b.type != GMBorderKind::Neumann) {
                ReadXmlAttrFloat(child, QStringLiteral("t"), b.t);
                ReadXmlAttrFloat(child, QStringLiteral("alpha"), b.alpha);
            }
            ReadXmlAttrInt(child, QStringLiteral("p1x"), b.p1x);
            ReadXmlAttrInt(child, QStringLiteral("p1y"), b.p1y);
            ReadXmlAttrInt(child, QStringLiteral("p2x"), b.p2x);
            ReadXmlAttrInt(child, QStringLiteral("p2y"), b.p2y);
            BorderConditions.push_back(std::move(b));
        } else if (name == QLatin1String("Point")) {
            TGMPoint p;
            ReadXmlAttrShort(child, QStringLiteral("x"), p.x);
            ReadXmlAttrShort(child, QStringLiteral("y"), p.y);
            Points.push_back(p);
        } else if (name == QLatin1String("Edge")) {
            TGMEdge e;
            ReadXmlAttrShort(child, QStringLiteral("from"), e.from);
            ReadXmlAttrShort(child, QStringLiteral("to"), e.to);
            ReadXmlAttrShort(child, QStringLiteral("BorderCondition"), e.BorderCondition);
            Edges.push_back(e);
        } else if (name == QLatin1String("Area")) {
            TGMArea a;
            ReadXmlAttrText(child, QStringLiteral("name"), a.name);
            ReadXmlAttrText(child, QStringLiteral("pict"), a.pict);
            ReadXmlAttrFloat(child, QStringLiteral("HeatConditionFactor"), a.HeatConditionFactor);
            // The limits handed over are those of qint16, the type in which the index is kept.
            for (const QString &piece : GridPieces(child.Attribute(QStringLiteral("points"))))
                a.points.push_back(qint16(StrToInt(piece, INT16_MIN, INT16_MAX)));
            Areas.push_back(std::move(a));
        } else if (name == QLatin1String("U")) {
            TGMU u;
            const QStringList ends = GridPieces(child.Attribute(QStringLiteral("BorderConditions")));
            // The array has two places, so further pieces are ignored; with fewer, the rest stays
            // -1. A text "4" gives 4 and -1.
            for (qsizetype i = 0; i < ends.size() && i < 2; ++i)
                u.BorderConditions[i] = qint16(StrToInt(ends[i], INT16_MIN, INT16_MAX));
            for (const QString &piece : GridPieces(child.Attribute(QStringLiteral("edges"))))
                u.edges.push_back(qint16(StrToInt(piece, INT16_MIN, INT16_MAX)));
            // Other children of a U element are skipped, and the layers keep the order in which
            // they stand.
            for (XmlNode l = child.FirstChildElement(); l; l = l.NextSiblingElement()) {
                if (l.Name() != QLatin1String("Layer"))
                    continue;
                TGMULayer layer;
                ReadXmlAttrShort(l, QStringLiteral("edge"), layer.edge);
                ReadXmlAttrShort(l, QStringLiteral("area"), layer.area);
                u.Layers.push_back(layer);
            }
            UValues.push_back(std::move(u));
        }
    }
    // No path returns false; a failure can leave this method only as an exception.
    return true;
}
