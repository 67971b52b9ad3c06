#include "AirCanal.h"

#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/ParseValue.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "platform/Xml.h"
#include "platform/XmlPullParser.h"
#include "reports/columns/CellFormat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// Highest power first.
using AirPolynomial = std::array<float, 7>;

constexpr AirPolynomial AirViscosityFit{9.0551e-20f, -5.3686e-17f, 1.0665e-14f, -7.1212e-13f,
                                        8.688e-11f, 9.1143e-08f, 1.3813e-05f};
constexpr AirPolynomial AirConductivityFit{1.0507e-15f, -5.2185e-13f, 7.95899e-11f, -1.589e-09f,
                                           -5.9463e-07f, 0.00011079f, 0.0224f};
constexpr AirPolynomial AirDensityFit{-2.0641e-14f, 1.0408e-11f, -1.6605e-09f, 3.6903e-08f,
                                      2.0186e-05f, -0.0049422f, 1.2555f};
constexpr AirPolynomial AirSpecificHeatFit{6.2761e-12f, -3.3948e-09f, 6.5256e-07f, -5.0547e-05f,
                                           0.000919f, 0.1767f, 1007.9f};

double EvaluateAirPolynomial(const AirPolynomial &c, double t)
{
    double value = 0;
    for (const float coefficient : c)
        value = value * t + double(coefficient);
    return value;
}

// The coefficient that stands in for a surface coefficient that came out
// zero, negative or undefined.
double AirCanalCoefficient(double alpha)
{
    return alpha > 0 ? alpha : 6.0;
}

QString AirCanalFixedText(float value)
{
    return UserFloatToStrF(double(value), ffFixed, 15, 0);
}

const QString AirCanalElement = QStringLiteral("AirCanalItem");

} // namespace

void AirProperties::SetTemperature(float t)
{
    KinematicViscosity = float(EvaluateAirPolynomial(AirViscosityFit, t));
    ThermalConductivity = float(EvaluateAirPolynomial(AirConductivityFit, t));
    Density = float(EvaluateAirPolynomial(AirDensityFit, t));
    SpecificHeat = float(EvaluateAirPolynomial(AirSpecificHeatFit, t));
}

float AirProperties::GetPrandtl() const
{
    return float(double(KinematicViscosity) * Density * SpecificHeat / ThermalConductivity);
}

AirFlowRegime AirCanalFlowRegime(double reynolds)
{
    if (reynolds < 2000)
        return AirFlowRegime::Laminar;
    return reynolds > 10000 ? AirFlowRegime::Turbulent : AirFlowRegime::Transition;
}

QString TAirCanal::CheckValues() const
{
    const bool sized = IsRound() ? d > 0 : A > 0 && B > 0;
    if (!sized)
        return Languages().TextOrKey(QStringLiteral("IDS_AIRCANALNOSIZE"));
    if (!(Thickness >= 0) || !(Length >= 0) || !(Speed >= 0))
        return Languages().TextOrKey(QStringLiteral("IDS_AIRCANALNEGATIVE"));
    if (Thickness > 0 && !(HeatingCond > 0))
        return Languages().TextOrKey(QStringLiteral("IDS_AIRCANALNOCONDUCTIVITY"));
    return {};
}

void TAirCanal::Calculate(float heatingHours, float coolingHours)
{
    HeatLoss = 0;
    HeatLossSummer = 0;
    U = 0;
    HeatLossProYear = 0;
    HeatLossProYearSummer = 0;
    if (const QString error = CheckValues(); !error.isEmpty())
        throw Exception(error);

    const bool winter = (Heated & HeatingLoss) != 0;
    const bool summer = (Heated & CoolingGain) != 0;
    const double ta = winter ? AirTemp : AirTempSummer;
    const double te = winter ? OutsideTemp : OutsideTempSummer;
    double heatLoss = 0;
    double heatLossSummer = 0;
    double u = 0;
    if (ta != te) {
        constexpr double pi = std::numbers::pi;
        // An uninsulated wall adds nothing, whatever conductivity it names.
        const double insulation = Thickness > 0 ? double(Thickness) / HeatingCond * 0.001 : 0.0;
        const double dh = IsRound() ? d * 0.001 : 2.0 * A * B / (double(A) + B) * 0.001;
        const double outer = IsRound()
                                 ? (2.0 * Thickness + d) * 0.001
                                 : (2.0 * Thickness + A) * 2.0 * (2.0 * Thickness + B) /
                                       (4.0 * Thickness + A + B) * 0.001;
        double tsi = (ta + te) / 2;
        double tso = tsi;
        AirProperties air;
        for (int pass = 0; pass < 3; ++pass) {
            air.SetTemperature(float(tsi));
            const double prw = air.GetPrandtl();
            air.SetTemperature(float(ta));
            const double pr = air.GetPrandtl();
            const double nu = air.KinematicViscosity;
            const double lambdaA = air.ThermalConductivity;
            const double beta = air.ExpansionCoefficient;

            const double gr = std::abs(dh * dh * dh * 9.81 * beta * std::abs(ta - tsi) / (nu * nu));
            const double re = dh * Speed / nu;
            double nusselt;
            const AirFlowRegime regime = AirCanalFlowRegime(re);
            if (regime == AirFlowRegime::Laminar) {
                const double c = Length == 0 ? 1.0 : std::max(1.0, 1.895 * std::pow(Length / dh, -0.1695));
                nusselt = 0.15 * std::pow(re, 0.33) * std::pow(pr, 0.43) * std::pow(gr, 0.1) *
                          std::pow(pr / prw, 0.24) * c;
            } else if (regime == AirFlowRegime::Turbulent) {
                double b = 1.0;
                if (Length != 0) {
                    const double lnRe = std::log(re);
                    const double f = 12.036 * std::pow(lnRe, -0.9085);
                    const double g = 0.2323 * std::log(lnRe) - 0.6359;
                    b = std::max(1.0, f * std::pow(Length / dh, g));
                }
                nusselt = 0.021 * std::pow(re, 0.8) * std::pow(pr, 0.43) * std::pow(pr / prw, 0.25) * b;
            } else {
                const float x = float(std::log(gr));
                const float y = float(std::log(re));
                const double a2 = (-0.00111 * x + 0.06143) * x - 0.7319;
                const double a1 = (0.01821 * x - 1.088) * x + 14.09;
                const double a0 = (-0.07377 * x + 4.818) * x - 64.13;
                nusselt = std::pow(pr, 0.43) * std::exp((a2 * y + a1) * y + a0) * std::pow(pr / prw, 0.25);
            }
            const double alphaI = AirCanalCoefficient(nusselt * lambdaA / dh);

            const double dT = std::abs(te - tso);
            double alphaO = std::pow(dT / outer, 0.25) * ((1.01966e-6 * dT - 0.0012257) * dT + 1.4316);
            if (te > ta) {
                const double e4 = std::pow((te + 273) / 100, 4);
                const double s4 = std::pow((tso + 273) / 100, 4);
                alphaO += 4.536 * std::abs((e4 - s4) / (te - tso));
            }
            alphaO = AirCanalCoefficient(alphaO);

            if (!IsRound()) {
                u = 1.0 / (1.0 / alphaI + insulation + 1.0 / alphaO);
                const double q = (ta - te) * u;
                tso = te + q / alphaO;
                tsi = ta - q / alphaI;
                const double perimeter = 0.002 * (double(A) + B) * Length;
                if (winter)
                    heatLoss = (double(AirTemp) - OutsideTemp) * u * perimeter;
                if (summer)
                    heatLossSummer = (double(AirTempSummer) - OutsideTempSummer) * u * perimeter;
            } else {
                const double dOut = 2.0 * Thickness + d;
                const double wall = Thickness > 0 ? std::log(dOut / d) * 0.5 / HeatingCond : 0.0;
                u = pi / (wall + 1000.0 / (alphaI * d) + 1000.0 / (alphaO * dOut));
                const double q = (ta - te) * u;
                tso = te + q / alphaO / dOut / pi * 1000;
                tsi = ta - q / alphaI / d / pi * 1000;
                if (winter)
                    heatLoss = (double(AirTemp) - OutsideTemp) * u * Length;
                if (summer)
                    heatLossSummer = (double(AirTempSummer) - OutsideTempSummer) * u * Length;
            }
        }
    }
    U = float(u);
    HeatLoss = float(std::abs(heatLoss));
    HeatLossSummer = float(std::abs(heatLossSummer));
    HeatLossProYear = float(double(HeatLoss) * heatingHours / 1000);
    HeatLossProYearSummer = float(double(HeatLossSummer) * coolingHours / 1000);
}

void TAirCanal::CopyWinterToSummer()
{
    AirTempSummer = AirTemp;
    OutsideTempSummer = OutsideTemp;
    HeatLossSummer = HeatLoss;
    HeatLossProYearSummer = HeatLossProYear;
    Heated = qint16(Heated | CoolingGain);
}

void TAirCanal::ReadStream(MyMemoryStream &stream, bool withSummer)
{
    StreamReadShort(stream, Type);
    for (float *value : {&d, &A, &B, &Thickness, &HeatingCond, &Length, &Speed, &AirTemp, &OutsideTemp})
        StreamReadFloat(stream, *value);
    StreamReadShort(stream, Heated);
    for (float *value : {&U, &HeatLoss, &HeatLossProYear})
        StreamReadFloat(stream, *value);
    if (withSummer)
        for (float *value : {&AirTempSummer, &OutsideTempSummer, &HeatLossSummer, &HeatLossProYearSummer})
            StreamReadFloat(stream, *value);
}

void TAirCanal::WriteStream(MyMemoryStream &stream, bool withSummer) const
{
    StreamWriteShort(stream, Type);
    for (float value : {d, A, B, Thickness, HeatingCond, Length, Speed, AirTemp, OutsideTemp})
        StreamWriteFloat(stream, value);
    StreamWriteShort(stream, Heated);
    for (float value : {U, HeatLoss, HeatLossProYear})
        StreamWriteFloat(stream, value);
    if (withSummer)
        for (float value : {AirTempSummer, OutsideTempSummer, HeatLossSummer, HeatLossProYearSummer})
            StreamWriteFloat(stream, value);
}

namespace {

// The float fields of the XML form in element order; Type comes before
// them, Heated after OutsideTempSummer.
struct AirCanalXmlFloat {
    const char *Name;
    float TAirCanal::*Member;
};
constexpr AirCanalXmlFloat AirCanalSizes[] = {
    {"d", &TAirCanal::d},
    {"A", &TAirCanal::A},
    {"B", &TAirCanal::B},
    {"Thickness", &TAirCanal::Thickness},
    {"HeatingCond", &TAirCanal::HeatingCond},
    {"Length", &TAirCanal::Length},
    {"Speed", &TAirCanal::Speed},
    {"AirTemp", &TAirCanal::AirTemp},
    {"OutsideTemp", &TAirCanal::OutsideTemp},
    {"AirTempSummer", &TAirCanal::AirTempSummer},
    {"OutsideTempSummer", &TAirCanal::OutsideTempSummer},
};
constexpr AirCanalXmlFloat AirCanalResults[] = {
    {"U", &TAirCanal::U},
    {"HeatLoss", &TAirCanal::HeatLoss},
    {"HeatLossProYear", &TAirCanal::HeatLossProYear},
    {"HeatLossSummer", &TAirCanal::HeatLossSummer},
    {"HeatLossProYearSummer", &TAirCanal::HeatLossProYearSummer},
};

// Reads the value of one field element into the section; false for a name
// that is no field.
bool ReadAirCanalField(TAirCanal &canal, const QString &name, const QString &value)
{
    if (name == QLatin1String("Type")) {
        canal.Type = qint16(StrToInt(value.trimmed(), INT16_MIN, INT16_MAX));
        return true;
    }
    if (name == QLatin1String("Heated")) {
        canal.Heated = qint16(StrToInt(value.trimmed(), INT16_MIN, INT16_MAX));
        return true;
    }
    for (const AirCanalXmlFloat &field : AirCanalSizes)
        if (name == QLatin1String(field.Name)) {
            canal.*field.Member = ParseValue(value, PV_ANY);
            return true;
        }
    for (const AirCanalXmlFloat &field : AirCanalResults)
        if (name == QLatin1String(field.Name)) {
            canal.*field.Member = ParseValue(value, PV_ANY);
            return true;
        }
    return false;
}

} // namespace

void TAirCanal::WriteXML(XmlNode parent) const
{
    XmlNode node = parent.AddChild(AirCanalElement);
    AddXmlTextChild(node, QStringLiteral("Type"), QString::number(Type), true);
    for (const AirCanalXmlFloat &field : AirCanalSizes)
        AddXmlFloatChild(node, QString::fromLatin1(field.Name), this->*field.Member);
    AddXmlTextChild(node, QStringLiteral("Heated"), QString::number(Heated), true);
    for (const AirCanalXmlFloat &field : AirCanalResults)
        AddXmlFloatChild(node, QString::fromLatin1(field.Name), this->*field.Member);
}

bool TAirCanal::ReadXML(XmlPullParser &parser)
{
    if (parser.CurPartType() == XmlPullParser::ptEmptyTag && parser.CurName() == AirCanalElement)
        return true;
    const int depth = parser.Depth();
    // The field element whose content is read: a direct child of the
    // section, while it is open.
    QString field;
    while (parser.Scan()) {
        switch (parser.CurPartType()) {
        case XmlPullParser::ptStartTag:
            field = parser.Depth() == depth + 1 ? parser.CurName() : QString();
            break;
        case XmlPullParser::ptEmptyTag:
            field.clear();
            break;
        case XmlPullParser::ptEndTag:
            if (parser.Depth() == depth && parser.CurName() == AirCanalElement)
                return true;
            field.clear();
            break;
        case XmlPullParser::ptContent:
        case XmlPullParser::ptCData:
            if (!field.isEmpty())
                ReadAirCanalField(*this, field, parser.CurContent());
            break;
        default:
            break;
        }
    }
    return false;
}

void TAirCanal::ReadXMLNode(const XmlNode &element)
{
    for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement()) {
        QString value;
        ReadXmlNodeText(child, value);
        if (!value.isNull())
            ReadAirCanalField(*this, child.Name(), value);
    }
}

void TAirCanal::GetTableCellText(const TListHeaderFormatCol &column, QString &text) const
{
    float value = 0;
    switch (column.ID) {
    case 0:
        text = IsRound() ? AirCanalFixedText(d) : AirCanalFixedText(A) + QStringLiteral(" x ") + AirCanalFixedText(B);
        return;
    case 1: value = Thickness; break;
    case 2: value = Length; break;
    case 3: value = Speed; break;
    case 4: value = AirTemp; break;
    case 5: value = OutsideTemp; break;
    case 6: value = HeatLoss; break;
    case 7: value = HeatLossProYear; break;
    case 8: value = IsRound() ? U : 0.0f; break;
    case 9: value = IsRound() ? 0.0f : U; break;
    case 10: value = HeatingCond; break;
    case 11: value = AirTempSummer; break;
    case 12: value = OutsideTempSummer; break;
    case 13: value = HeatLossSummer; break;
    case 14: value = HeatLossProYearSummer; break;
    default:
        return;
    }
    text = FormatValue(column, value);
}

void TAirCanal::FillListItem(TListItem &item, const TListHeaderFormat &format) const
{
    bool first = true;
    for (int p = 0; p < format.ColumnCount(); ++p) {
        const TListHeaderFormatCol *column = format.GetColumn(p);
        if (!column || !column->Visible)
            continue;
        QString text;
        GetTableCellText(*column, text);
        if (first)
            item.Caption = text;
        else
            item.SubItems.append(text);
        first = false;
    }
}
