#pragma once

#include "FloatFormat.h"
#include "platform/Xml.h"

#include <QList>
#include <QString>

#include <climits>
#include <initializer_list>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

class MyMemoryStream;
class XmlPullParser;

// The attributes of a tag as the pull scanner gives them.
using XmlAttributeList = QList<std::pair<QString, QString>>;

// How a reader turns an empty number text: to 0 without a check, or through
// ParseValue like any other text.
enum class EmptyNumber { Zero, Parsed };

// The typed steps of a field table, one overload per field type. Numbers
// follow the XML conventions of XmlNodeHelpers.h and the stream's of
// Stream.h.
namespace FieldIo {
void WriteAttribute(XmlNode node, const QString &name, float value, TFloatFormat format, int precision,
                    int digits);
void WriteAttribute(XmlNode node, const QString &name, qint16 value, TFloatFormat, int, int);
void WriteAttribute(XmlNode node, const QString &name, qint32 value, TFloatFormat, int, int);
void WriteAttribute(XmlNode node, const QString &name, const QString &value, TFloatFormat, int, int);
void FromText(const QString &text, float &target, EmptyNumber empty);
void FromText(const QString &text, qint16 &target, EmptyNumber empty);
void FromText(const QString &text, qint32 &target, EmptyNumber empty);
void FromText(const QString &text, QString &target, EmptyNumber empty);
void Write(MyMemoryStream &stream, float value);
void Write(MyMemoryStream &stream, qint16 value);
void Write(MyMemoryStream &stream, qint32 value);
void Write(MyMemoryStream &stream, const QString &value);
void Read(MyMemoryStream &stream, float &target);
void Read(MyMemoryStream &stream, qint16 &target);
void Read(MyMemoryStream &stream, qint32 &target);
void Read(MyMemoryStream &stream, QString &target);
// The value of a named attribute, or null when the list has none.
const QString *Find(const XmlAttributeList &attributes, const QString &name);
const XmlAttributeList &Attributes(const XmlPullParser &parser);
} // namespace FieldIo

// The fields of a stored class, spelled once: each with its XML name, the
// member it stands for (float, qint16, qint32 or QString), the float format
// it is written with and the version since which it is stored. The table
// drives the class's XML writer, its two XML readers and, where the stream
// holds the same fields in the same order, its stream form.
//
// Since: in the stream the stored version tells which fields it holds. A
// version-less XML form tells the same by presence: the fields added with one
// version are read only when the first of them (in table order) is present
// and not empty, so that an older file leaves them as they were.
template <class T>
class FieldTable {
public:
    using Member = std::variant<float T::*, qint16 T::*, qint32 T::*, QString T::*>;
    struct Field {
        const char *Name;
        Member Target;
        qint16 Since = 0;
        TFloatFormat Format = ffGeneral;
        int Precision = 5;
        int Digits = 1;
    };

    FieldTable(std::initializer_list<Field> fields) : m_fields(fields) {}

    const std::vector<Field> &Fields() const { return m_fields; }

    // Every field as an attribute of the node, in table order.
    void WriteXml(const T &object, XmlNode node) const
    {
        for (const Field &f : m_fields)
            std::visit([&](auto member) { FieldIo::WriteAttribute(node, Name(f), object.*member, f.Format, f.Precision, f.Digits); },
                       f.Target);
    }

    // The document reader: the attributes the node has; an absent one leaves
    // its field.
    void ReadXml(T &object, const XmlNode &node, EmptyNumber empty = EmptyNumber::Parsed) const
    {
        for (const Field &f : m_fields) {
            if (const std::optional<QString> text = node.AttributeValue(Name(f)))
                std::visit([&](auto member) { FieldIo::FromText(*text, object.*member, empty); }, f.Target);
        }
    }

    // The scanner's reader: every field of the versions present (see Since)
    // takes its attribute, an absent one reading as an empty text.
    void ReadAttributes(T &object, const XmlAttributeList &attributes, EmptyNumber empty = EmptyNumber::Parsed) const
    {
        static const QString none;
        for (const Field &f : m_fields) {
            if (f.Since != 0 && !VersionPresent(attributes, f.Since))
                continue;
            const QString *text = FieldIo::Find(attributes, Name(f));
            std::visit([&](auto member) { FieldIo::FromText(text ? *text : none, object.*member, empty); }, f.Target);
        }
    }
    void ReadAttributes(T &object, const XmlPullParser &parser, EmptyNumber empty = EmptyNumber::Parsed) const
    {
        ReadAttributes(object, FieldIo::Attributes(parser), empty);
    }

    // The fields in table order, value by value.
    void WriteStream(const T &object, MyMemoryStream &stream) const
    {
        for (const Field &f : m_fields)
            std::visit([&](auto member) { FieldIo::Write(stream, object.*member); }, f.Target);
    }
    // The fields a record of the version holds; the others keep their values.
    void ReadStream(T &object, MyMemoryStream &stream, qint16 version = SHRT_MAX) const
    {
        for (const Field &f : m_fields) {
            if (f.Since <= version)
                std::visit([&](auto member) { FieldIo::Read(stream, object.*member); }, f.Target);
        }
    }

private:
    static QString Name(const Field &f) { return QString::fromLatin1(f.Name); }

    bool VersionPresent(const XmlAttributeList &attributes, qint16 since) const
    {
        for (const Field &f : m_fields) {
            if (f.Since == since) {
                const QString *text = FieldIo::Find(attributes, Name(f));
                return text && !text->isEmpty();
            }
        }
        return false;
    }

    std::vector<Field> m_fields;
};
