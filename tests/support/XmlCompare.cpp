/*
 * Walks two XML trees side by side and returns the first difference as a path with both values.
 * FirstXmlDifference checks the root names and creates a Comparer, which indexes the item headers
 * of both documents by identifier before anything is compared. Compare then checks a pair's
 * attributes, text and children, and CompareChildren calls it again for each matched pair. The
 * paths built on the way down are also the keys looked up in Exclusions.
 */
#include "XmlCompare.h"

#include <QList>

#include <functional>
#include <utility>
#include <vector>

namespace {

// A missing child and an empty one both give an empty string.
QString ChildText(const XmlNode &element, const QString &name)
{
    const XmlNode child = element.ChildElement(name);
    return child ? child.Text().trimmed() : QString();
}

// "element:path\name" of an element that carries an item header; empty for
// any other.
QString ItemLabel(const XmlNode &element)
{
    const XmlNode header = element.ChildElement(QStringLiteral("ItemHeader"));
    if (!header)
        return QString();
    QString path = ChildText(header, QStringLiteral("ItemPath"));
    // The separator is added only where it is lacking: path "a\b" and name "c" in a Wall element
    // give "Wall:a\b\c", and an empty path gives "Wall:c".
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('\\');
    return element.Name() + QLatin1Char(':') + path + ChildText(header, QStringLiteral("ItemName"));
}

// Each item header's identifier, as the item it names.
std::map<QString, QString> ItemsByID(const XmlNode &root)
{
    std::map<QString, QString> items;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const XmlNode &)> walk = [&](const XmlNode &node) {
        for (XmlNode child = node.FirstChildElement(); child; child = child.NextSiblingElement()) {
            if (const QString label = ItemLabel(child); !label.isEmpty()) {
                const QString id = ChildText(child.ChildElement(QStringLiteral("ItemHeader")), QStringLiteral("ID"));
                // Headers without an identifier are passed over, and if one occurs twice, emplace
                // keeps the first item in document order.
                if (!id.isEmpty())
                    items.emplace(id, label);
            }
            // Descends whether or not the child is an item, so items nested at any depth are
            // indexed.
            walk(child);
        }
    };
    walk(root);
    return items;
}

// Holds the rules by reference, so they must outlive it. It has to be built from the document
// roots: an identifier whose header lies outside the nodes given would not be resolved.
class Comparer {
public:
    Comparer(const XmlNode &left, const XmlNode &right, const XmlComparison &rules)
        : m_rules(rules), m_leftItems(ItemsByID(left)), m_rightItems(ItemsByID(right))
    {
    }

    QString Compare(const XmlNode &left, const XmlNode &right, const QString &path) const
    {
        if (QString d = CompareAttributes(left, right, path); !d.isEmpty())
            return d;
        const XmlNode parent = left.Parent();
        const bool reference =
            m_rules.References.count(left.Name()) > 0 ||
            (parent && m_rules.References.count(parent.Name() + QLatin1Char('/') + left.Name()) > 0);
        const QString leftText = Normalised(left.Text().trimmed(), reference, m_leftItems);
        const QString rightText = Normalised(right.Text().trimmed(), reference, m_rightItems);
        // Only the root can arrive here with an excluded path, since CompareChildren skips
        // excluded children. Its text is then ignored, while its attributes and children are still
        // compared.
        if (leftText != rightText && !Excluded(path))
            return path + QStringLiteral(": ") + leftText + QStringLiteral(" | ") + rightText;
        return CompareChildren(left, right, path);
    }

private:
    bool Excluded(const QString &path) const { return m_rules.Exclusions.count(path) > 0; }

    static QString Normalised(const QString &value, bool reference, const std::map<QString, QString> &items)
    {
        if (!reference)
            return value;
        const auto it = items.find(value);
        // If identifier 7 on the left and 12 on the right both name "Wall:a\b", both become
        // "{Wall:a\b}" and count as equal. The braces keep a resolved reference apart from plain
        // text that reads the same.
        return it == items.end() ? value : QLatin1Char('{') + it->second + QLatin1Char('}');
    }

    QString CompareAttributes(const XmlNode &left, const XmlNode &right, const QString &path) const
    {
        // Takes the left names first, then those found only on the right, so an attribute missing
        // on either side is noticed.
        QStringList names = left.AttributeNames();
        for (const QString &name : right.AttributeNames())
            if (!names.contains(name))
                names << name;
        for (const QString &name : names) {
            const bool reference = m_rules.References.count(QLatin1Char('@') + name) > 0 ||
                                   m_rules.References.count(left.Name() + QStringLiteral("/@") + name) > 0;
            const auto value = [&](const XmlNode &node, const std::map<QString, QString> &items) {
                const std::optional<QString> v = node.AttributeValue(name);
                // An absent attribute reads "(none)" and so differs from an empty one. Unlike
                // element text, the value is not trimmed.
                return v ? Normalised(*v, reference, items) : QStringLiteral("(none)");
            };
            const QString l = value(left, m_leftItems);
            const QString r = value(right, m_rightItems);
            const QString at = path + QStringLiteral("/@") + name;
            if (l != r && !Excluded(at))
                return at + QStringLiteral(": ") + l + QStringLiteral(" | ") + r;
        }
        return QString();
    }

    // The children keyed as the paths name them, in document order.
    static std::vector<std::pair<QString, XmlNode>> Keyed(const XmlNode &parent)
    {
        std::vector<std::pair<QString, XmlNode>> keyed;
        std::map<QString, int> seen;
        for (XmlNode child = parent.FirstChildElement(); child; child = child.NextSiblingElement()) {
            QString label = ItemLabel(child);
            // An item labelled "Wall:a\b" gets the key "Wall[a\b]". Other siblings are numbered by
            // name from the second on: "Layer", "Layer[1]", "Layer[2]". Items do not advance that
            // count.
            if (!label.isEmpty())
                label = label.section(QLatin1Char(':'), 1);
            else if (const int k = seen[child.Name()]++; k > 0)
                label = QString::number(k);
            keyed.emplace_back(label.isEmpty() ? child.Name() : child.Name() + QLatin1Char('[') + label + QLatin1Char(']'),
                               child);
        }
        return keyed;
    }

    QString CompareChildren(const XmlNode &left, const XmlNode &right, const QString &path) const
    {
        const auto leftChildren = Keyed(left);
        const auto rightChildren = Keyed(right);
        std::map<QString, XmlNode> rightByKey(rightChildren.begin(), rightChildren.end());
        std::map<QString, XmlNode> leftByKey(leftChildren.begin(), leftChildren.end());
        // Matching goes by key, so items that merely stand in another order are no difference. The
        // left document's order decides which difference is reported first.
        for (const auto &[key, child] : leftChildren) {
            const QString at = path + QLatin1Char('/') + key;
            const auto other = rightByKey.find(key);
            if (other == rightByKey.end()) {
                if (!Excluded(at))
                    return at + QStringLiteral(": present | missing");
                continue;
            }
            // Leaves out the child with everything below it.
            if (Excluded(at))
                continue;
            if (QString d = Compare(child, other->second, at); !d.isEmpty())
                return d;
        }
        // Pairs were compared above, so this pass only looks for keys that the left side lacks.
        for (const auto &[key, child] : rightChildren) {
            const QString at = path + QLatin1Char('/') + key;
            if (!leftByKey.count(key) && !Excluded(at))
                return at + QStringLiteral(": missing | present");
        }
        return QString();
    }

    const XmlComparison &m_rules;
    std::map<QString, QString> m_leftItems;
    std::map<QString, QString> m_rightItems;
};

} // namespace

QString FirstXmlDifference(const XmlNode &left, const XmlNode &right, const XmlComparison &rules)
{
    const QString path = QLatin1Char('/') + left.Name();
    // Roots with different names are reported at once, whatever the exclusions say.
    if (left.Name() != right.Name())
        return path + QStringLiteral(": ") + left.Name() + QStringLiteral(" | ") + right.Name();
    return Comparer(left, right, rules).Compare(left, right, path);
}
