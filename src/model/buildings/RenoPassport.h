#pragma once

#include <QString>

class MyMemoryStream;
class XmlNode;

// A building's step-by-step renovation road map for its energy certificate:
// three free texts. Every building holds one.
struct TRenoPassport {
    QString SequenceOfModernisationMeasures;
    QString OtherBenefitsOfModernisation;
    QString AvoidingRisks;

    // The three texts as strings, in this order. Reading past the end
    // raises the read error.
    void ReadFromStream(MyMemoryStream &stream);
    void WriteToStream(MyMemoryStream &stream) const;
    // The RenoPassport element with the texts as attributes. The reader
    // takes those present and then normalises each text: its lines trimmed,
    // empty lines and trailing breaks dropped, joined by CR LF.
    XmlNode WriteXML(XmlNode parent) const;
    void ReadXML(const XmlNode &element);
    // The RenovationPassport element of the registry upload file, with a
    // child for each text that is not blank. The texts keep their line
    // breaks, which the file's writer turns into character references.
    XmlNode WriteCertificateXML(XmlNode parent) const;

    // The three texts' length in UTF-16 units, which the dialog counts
    // against its limit.
    qsizetype Length() const;
    static constexpr qsizetype MaxLength = 2500;

    friend bool operator==(const TRenoPassport &, const TRenoPassport &) = default;
};
