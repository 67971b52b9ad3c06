/*
 * Keeps the three renovation texts of a building and moves them between the object, the binary
 * stream and two kinds of XML. Stream and project XML run through one shared table of names and
 * member pointers, so reading and writing cannot differ in order or naming. The certificate
 * element is built apart from that table, as child elements.
 */
#include "RenoPassport.h"

#include "core/FieldTable.h"
#include "core/Stream.h"
#include "core/TextHelpers.h"
#include "core/XmlNodeHelpers.h"
#include "platform/Xml.h"

namespace {

const FieldTable<TRenoPassport> &RenoPassportFields()
{
    using C = TRenoPassport;
    // The entries' order is the order of the strings in the stream: moving one would load stored
    // texts into the wrong members.
    static const FieldTable<C> fields{
        {"SequenceOfModernisationMeasures", &C::SequenceOfModernisationMeasures},
        {"OtherBenefitsOfModernisation", &C::OtherBenefitsOfModernisation},
        {"AvoidingRisks", &C::AvoidingRisks},
    };
    return fields;
}

} // namespace

void TRenoPassport::ReadFromStream(MyMemoryStream &stream)
{
    RenoPassportFields().ReadStream(*this, stream);
}

void TRenoPassport::WriteToStream(MyMemoryStream &stream) const
{
    RenoPassportFields().WriteStream(*this, stream);
}

XmlNode TRenoPassport::WriteXML(XmlNode parent) const
{
    XmlNode element = parent.AddChild(QStringLiteral("RenoPassport"));
    RenoPassportFields().WriteXml(*this, element);
    return element;
}

void TRenoPassport::ReadXML(const XmlNode &element)
{
    RenoPassportFields().ReadXml(*this, element);
    // Splitting at LF and joining with CR LF turns "a \n\n b" into "a\r\nb".
    for (QString *text : {&SequenceOfModernisationMeasures, &OtherBenefitsOfModernisation, &AvoidingRisks})
        *text = JoinTrimmedParts(*text, QStringLiteral("\n"), QStringLiteral("\r\n"));
}

XmlNode TRenoPassport::WriteCertificateXML(XmlNode parent) const
{
    XmlNode element = parent.AddChild(QStringLiteral("RenovationPassport"));
    // This list is separate from the field table; a further text must be added here, in ReadXML
    // and in Length too.
    const std::pair<const char *, const QString *> texts[] = {
        {"SequenceOfModernisationMeasures", &SequenceOfModernisationMeasures},
        {"OtherBenefitsOfModernisation", &OtherBenefitsOfModernisation},
        {"AvoidingRisks", &AvoidingRisks},
    };
    // The breaks go in as they are; the file's writer writes them as
    // character references, as for every other text of the file.
    for (const auto &[name, text] : texts)
        if (!TrimText(*text).isEmpty())
            AddXmlTextChild(element, QLatin1String(name), *text, true);
    return element;
}

qsizetype TRenoPassport::Length() const
{
    // Line breaks count as well, a CR LF as two units.
    return SequenceOfModernisationMeasures.size() + OtherBenefitsOfModernisation.size() + AvoidingRisks.size();
}
