#include "MediumDBItem.h"

#include "SizeLists.h"

#include "devicedb/core/CatalogueXml.h"

#include "core/ItemDictionary.h"
#include "core/ParserStream.h"
#include "core/PrintfStringStream.h"
#include "core/Stream.h"
#include "storage/TreeView.h"

#include <cmath>

using namespace CatalogueXml;

namespace {

const char *const kRequired[] = {"ro", "nu", "C"};

} // namespace

double MediumFunction::GetValue(double t) const
{
    if (Mode == Polynomial) {
        double s = 0;
        for (float c : Coefficients)
            s = c + t * s;
        return s;
    }
    if (Mode != PointArray)
        return 0;
    const size_t n = PointCount();
    if (n == 0)
        return 0;
    std::vector<double> p(n);
    for (size_t i = 0; i < n; ++i) {
        p[i] = Values[i];
        for (size_t j = i; j-- > 0;)
            p[j] = p[j + 1] + (t - Temperatures[i]) / (double(Temperatures[i]) - Temperatures[j]) * (p[j + 1] - p[j]);
    }
    return p[0];
}

MediumDBItem::MediumDBItem(const QString &name, const QString &path) : DeviceDBItem(ItemType, name, path) {}

void MediumDBItem::ReadText(TParserStream &parser, qint16 version)
{
    if (version < 0 || version > CurrentVersion)
        TextVersionError(parser);
    Version = version;
    parser >> TempMin >> TempMax;
    qint16 count = 0;
    parser >> count;
    Characteristics.clear();
    for (int i = 0; i < count; ++i) {
        MediumFunction f;
        qint16 n = 0;
        parser >> f.Name >> f.Mode >> n;
        for (int k = 0; k < n; ++k) {
            float a = 0;
            float b = 0;
            if (f.Mode == MediumFunction::Polynomial) {
                parser >> a;
                f.Coefficients.push_back(a);
            } else if (f.Mode == MediumFunction::PointArray) {
                parser >> a >> b;
                f.Temperatures.push_back(a);
                f.Values.push_back(b);
            }
        }
        Characteristics.push_back(f);
    }
}

bool MediumDBItem::ReadXML(XmlPullParser &parser)
{
    parser.Normalize = true;
    const QString element = parser.CurName();
    Version = CurrentVersion;
    if (IsFilteredOut(parser.Attribute(QStringLiteral("PrgFilter"))))
        return false;
    Characteristics.clear();
    while (parser.Scan()) {
        if (IsStart(parser, "ItemHeader")) {
            ReadXMLHeader(parser);
        } else if (IsStart(parser, "Characteristic")) {
            MediumFunction f;
            f.Mode = parser.Attribute(QStringLiteral("Mode")) == QLatin1String("polinom") ? MediumFunction::Polynomial
                                                                                          : MediumFunction::PointArray;
            while (parser.Scan() && !IsEnd(parser, QStringLiteral("Characteristic"))) {
                if (IsContent(parser, "Name"))
                    f.Name = Text(parser);
                else if (IsContent(parser, "PolinomValue"))
                    f.Coefficients.push_back(Number(parser));
                else if (IsContent(parser, "Temperature"))
                    f.Temperatures.push_back(Number(parser));
                else if (IsContent(parser, "PointValue"))
                    f.Values.push_back(Number(parser));
            }
            Characteristics.push_back(f);
        } else if (IsContent(parser, "TempMin")) {
            TempMin = Number(parser);
        } else if (IsContent(parser, "TempMax")) {
            TempMax = Number(parser);
        } else if (IsEnd(parser, element)) {
            return true;
        }
    }
    return false;
}

void MediumDBItem::WriteText(TPrintfStringStream &stream)
{
    WriteTextHeader(stream, TextKeywordLine(CurrentVersion, QStringLiteral("; közeg adatok")));
    WriteCatalogueFloat(stream, TempMin);
    WriteCatalogueFloat(stream, TempMax);
    WriteCatalogueText(stream, QStringLiteral(" ; érvényességi tartomány\r\n"));
    WriteCatalogueInt(stream, qint32(Characteristics.size()));
    WriteCatalogueText(stream, QStringLiteral("; jellemzők száma\r\n"));
    for (const MediumFunction &f : Characteristics) {
        WriteCatalogueQuoted(stream, f.Name);
        WriteCatalogueShort(stream, f.Mode);
        if (f.Mode == MediumFunction::Polynomial) {
            WriteCatalogueShort(stream, qint16(f.Coefficients.size()));
            for (float c : f.Coefficients)
                WriteCatalogueFloat(stream, c);
        } else if (f.Mode == MediumFunction::PointArray) {
            WriteCatalogueShort(stream, qint16(f.PointCount()));
            for (size_t i = 0; i < f.PointCount(); ++i) {
                WriteCatalogueFloat(stream, f.Temperatures[i]);
                WriteCatalogueFloat(stream, f.Values[i]);
            }
        } else {
            WriteCatalogueShort(stream, 0);
        }
        WriteCatalogueText(stream, QStringLiteral("\r\n"));
    }
    WriteCatalogueText(stream, QStringLiteral("\r\n\r\n"));
}

void MediumDBItem::WriteXML(TXMLWriter &writer)
{
    const QString element = OpenItemXML(writer, *this);
    Element(writer, 2, QStringLiteral("TempMin"), Float(TempMin, 5));
    Element(writer, 2, QStringLiteral("TempMax"), Float(TempMax, 5));
    for (const MediumFunction &f : Characteristics) {
        writer.NewLine(2);
        writer.WriteElement(QStringLiteral("Characteristic"),
                            XmlAttributeText(QStringLiteral("Mode"), f.Mode == MediumFunction::Polynomial
                                                                         ? QStringLiteral("polinom")
                                                                         : QStringLiteral("pointarray")),
                            QString(), false);
        Element(writer, 4, QStringLiteral("Name"), f.Name);
        if (f.Mode == MediumFunction::Polynomial) {
            for (float c : f.Coefficients)
                Element(writer, 4, QStringLiteral("PolinomValue"), Float(c, 5));
        } else if (f.Mode == MediumFunction::PointArray) {
            for (size_t i = 0; i < f.PointCount(); ++i) {
                writer.NewLine(4);
                writer.WriteElement(QStringLiteral("PointItem"), QString(), QString(), false);
                writer.WriteElement(QStringLiteral("Temperature"), QString(), Float(f.Temperatures[i], 5), true);
                writer.WriteElement(QStringLiteral("PointValue"), QString(), Float(f.Values[i], 5), true);
                writer.WriteEndTag(QStringLiteral("PointItem"));
            }
        }
        writer.NewLine(2);
        writer.WriteEndTag(QStringLiteral("Characteristic"));
    }
    CloseItemXML(writer, element);
}

int MediumDBItem::WriteStream(MyMemoryStream &stream)
{
    Version = CurrentVersion;
    StreamWriteShort(stream, Version);
    StreamWriteFloat(stream, TempMin);
    StreamWriteFloat(stream, TempMax);
    WriteStreamList(stream, Characteristics, [&](const MediumFunction &f) {
        stream.WriteString(f.Name);
        StreamWriteShort(stream, f.Mode);
        if (f.Mode == MediumFunction::Polynomial) {
            StreamWriteShort(stream, qint16(f.Coefficients.size()));
            for (float c : f.Coefficients)
                StreamWriteFloat(stream, c);
        } else if (f.Mode == MediumFunction::PointArray) {
            StreamWriteShort(stream, qint16(f.PointCount()));
            for (size_t i = 0; i < f.PointCount(); ++i) {
                StreamWriteFloat(stream, f.Temperatures[i]);
                StreamWriteFloat(stream, f.Values[i]);
            }
        } else {
            StreamWriteShort(stream, 0);
        }
    });
    return 1;
}

int MediumDBItem::ReadStream(MyMemoryStream &stream)
{
    ReadStreamVersion(*this, stream, Version, CurrentVersion, 1);
    StreamReadFloat(stream, TempMin);
    StreamReadFloat(stream, TempMax);
    ReadStreamList(stream, Characteristics, [&](MediumFunction &f) {
        qint16 n = 0;
        stream.ReadString(f.Name);
        StreamReadShort(stream, f.Mode);
        StreamReadShort(stream, n);
        for (int k = 0; k < n; ++k) {
            float a = 0;
            float b = 0;
            if (f.Mode == MediumFunction::Polynomial) {
                StreamReadFloat(stream, a);
                f.Coefficients.push_back(a);
            } else if (f.Mode == MediumFunction::PointArray) {
                StreamReadFloat(stream, a);
                StreamReadFloat(stream, b);
                f.Temperatures.push_back(a);
                f.Values.push_back(b);
            }
        }
    });
    return 1;
}

void MediumDBItem::FillTree(TreeView &tree) const
{
    tree.AddNode(nullptr, Name(), 0);
}

void MediumDBItem::AddToDictionary() const
{
    ::AddToDictionary(ItemName);
}

void MediumDBItem::CheckValues() const
{
    for (const MediumFunction &f : Characteristics) {
        if (f.Mode != MediumFunction::PointArray)
            continue;
        for (size_t i = 1; i < f.PointCount(); ++i)
            if (!(f.Temperatures[i] > f.Temperatures[i - 1]))
                RefuseValue(f.Name + QStringLiteral(": t = ") + QString::number(f.Temperatures[i]));
    }
    for (const char *name : kRequired) {
        const int at = FindCharacteristic(QString::fromLatin1(name));
        if (at < 0)
            RaiseCatalogueError(QStringLiteral("IDS_MEDIUMINCONSISTENT"), {Name(), QString::fromLatin1(name)});
        // The range in whole and half degrees, both ends included.
        const double from = TempMin;
        const double to = TempMax > TempMin ? TempMax : TempMin;
        for (double t = from;; t += 0.5) {
            const double at_t = t > to ? to : t;
            const double value = Characteristics[size_t(at)].GetValue(at_t);
            if (!(value > 0) || !std::isfinite(value))
                RaiseCatalogueError(QStringLiteral("IDS_MEDIUMINCONSISTENT"),
                                    {Name(), QString::fromLatin1(name) + QStringLiteral(" (") +
                                                 QString::number(at_t) + QStringLiteral(" °C)")});
            if (at_t >= to)
                break;
        }
    }
}

int MediumDBItem::FindCharacteristic(const QString &name) const
{
    for (size_t i = 0; i < Characteristics.size(); ++i)
        if (Characteristics[i].Name == name)
            return int(i);
    return -1;
}

double MediumDBItem::GetCharacteristicValue(int index, double t) const
{
    if (index < 0 || index >= int(Characteristics.size()))
        return 0;
    return Characteristics[size_t(index)].GetValue(t);
}

MediumProperties MediumDBItem::GetProperties(double t) const
{
    double values[3] = {};
    for (int k = 0; k < 3; ++k) {
        const QString name = QString::fromLatin1(kRequired[k]);
        const int at = FindCharacteristic(name);
        values[k] = GetCharacteristicValue(at, t);
        if (at < 0 || !(values[k] > 0) || !std::isfinite(values[k]))
            RaiseCatalogueError(QStringLiteral("IDS_MEDIUMINCONSISTENT"),
                                {Name(), name + QStringLiteral(" (") + QString::number(t) + QStringLiteral(" °C)")});
    }
    return {values[0], values[1], values[2]};
}
