#include "ProjektSettingsFile.h"

#include "ProjektOptions.h"
#include "ProjektOptionsFields.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "platform/XmlPullParser.h"
#include "core/ProgramState.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSet>

namespace F = ProjektOptionsFields;

namespace {

const QString SettingsRoot = QStringLiteral("KalvendProjektSettings");

// The reader's two rules for the attributes of the scanner's tag, where an
// absent attribute reads as an empty text. Always: the field takes the value
// (a float from an empty text is 0, an int must be an integer, a text may be
// empty). When present: only a text that is not empty is taken.
class Attributes {
public:
    explicit Attributes(const XmlPullParser &parser) : m_parser(parser) {}

    QString Text(const char *name) const { return m_parser.Attribute(QString::fromLatin1(name)); }
    bool Present(const char *name) const { return !Text(name).isEmpty(); }

    void Always(const char *name, float &target) const { target = ParseValue(Text(name), PV_ANY); }
    void Always(const char *name, qint16 &target) const { target = Int(name); }
    void Always(const char *name, QString &target) const { target = Text(name); }
    qint16 Int(const char *name) const { return qint16(StrToInt(Text(name), INT16_MIN, INT16_MAX)); }

    template <typename T>
    bool WhenPresent(const char *name, T &target) const
    {
        if (!Present(name))
            return false;
        Always(name, target);
        return true;
    }

private:
    const XmlPullParser &m_parser;
};

bool IsTag(const XmlPullParser &parser)
{
    return parser.CurPartType() == XmlPullParser::ptStartTag || parser.CurPartType() == XmlPullParser::ptEmptyTag;
}

// Which failures of which file versions were reported already.
struct ReportedSettingsFailures {
    QSet<QString> Reported;
};

QSet<QString> &ReportedFailures()
{
    return Program().Slot<ReportedSettingsFailures>().Reported;
}

void ReportOnce(const QString &fileName, const QString &reason)
{
    const QFileInfo info(fileName);
    const QString key = info.absoluteFilePath() + QLatin1Char('|')
                        + QString::number(info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1)
                        + QLatin1Char('|') + QString::number(info.exists() ? info.size() : -1);
    if (ReportedFailures().contains(key))
        return;
    ReportedFailures().insert(key);
    ShowMessageBox(nullptr,
                   Languages().TextOrKey(QStringLiteral("IDS_DEFAULTOPTIONSFILEERROR")) + QLatin1Char(' ') + fileName
                       + QLatin1Char('\n') + reason,
                   MB_ICONEXCLAMATION);
}

} // namespace

bool TProjektOptions::ReadSettingsFile(XmlPullParser &parser)
{
    Point.PointRule.clear();
    Energetic.Days.clear();
    Energetic.DistrictHeating.UserDefined = 0;
    Energetic.DistrictCooling.UserDefined = 0;
    UUIDString = parser.Attribute(QStringLiteral("UUIDString"));

    const Attributes a(parser);
    bool inPointFlags = false;
    while (parser.Scan()) {
        const XmlPullParser::PartType type = parser.CurPartType();
        if (type == XmlPullParser::ptEndTag) {
            inPointFlags = false;
            if (parser.CurName() == SettingsRoot) {
                if (UUIDString.isEmpty())
                    NewUUID();
                UpdateMeteorologyTempOffset();
                return true;
            }
            continue;
        }
        if (type == XmlPullParser::ptContent) {
            if (inPointFlags)
                Point.PointFlags = qint16(StrToInt(parser.CurContent().trimmed(), INT16_MIN, INT16_MAX));
            continue;
        }
        if (!IsTag(parser))
            continue;
        const QString name = parser.CurName();
        inPointFlags = type == XmlPullParser::ptStartTag && name == QLatin1String("PointFlags");

        if (name == QLatin1String("Panel")) {
            F::Panel().ReadAttributes(Panel, parser);
        } else if (name == QLatin1String("Building")) {
            F::Building().ReadAttributes(Building, parser);
            Energetic.EPBDCalculationNorm = 0;
            a.WhenPresent("MSZ_04_2", Energetic.EPBDCalculationNorm); // the older files' name of the norm
            a.WhenPresent("EPBDCalculationNorm", Energetic.EPBDCalculationNorm);
            Energetic.EPBDCalculationLimit = 0;
            a.WhenPresent("EPBDCalculationLimit", Energetic.EPBDCalculationLimit);
            Energetic.EPBDCalculationLimit2023 = 0;
            a.WhenPresent("EPBDCalculationLimit2023", Energetic.EPBDCalculationLimit2023);
            if (!a.WhenPresent("IDiffFactor", Energetic.IDiffFactor))
                Energetic.IDiffFactor = 1;
            if (!a.WhenPresent("SunInSus", Energetic.SunInSus))
                Energetic.SunInSus = Energetic.EPBDCalculationNorm < 6 ? 1 : 0;
            if (!a.WhenPresent("CoolingInSus", Energetic.CoolingInSus))
                Energetic.CoolingInSus = 1;
            if (!a.WhenPresent("EPBDSimpleCalcFlags", Energetic.EPBDSimpleCalcFlags))
                Energetic.EPBDSimpleCalcFlags = 0;
        } else if (name == QLatin1String("DistrictHeating") || name == QLatin1String("DistrictCooling")) {
            DistrictFactors &d =
                name == QLatin1String("DistrictHeating") ? Energetic.DistrictHeating : Energetic.DistrictCooling;
            d.UserDefined = 1;
            F::District().ReadAttributes(d, parser);
        } else if (name == QLatin1String("Heating")) {
            F::Heating().ReadAttributes(Heating, parser);
        } else if (name == QLatin1String("Cooling")) {
            F::Cooling().ReadAttributes(Cooling, parser);
        } else if (name == QLatin1String("Meteorology")) {
            a.Always("UserDefined", Meteorology.UserDefined);
            a.Always("Name", Meteorology.Name);
        } else if (name == QLatin1String("MeteorologyData")) {
            const int h = a.Int("HourIndex");
            if (h < 0 || h >= 24)
                continue; // the day has 24 hours; nothing else is stored
            SunHour &u = Meteorology.Sun[size_t(h)];
            a.Always("te", Meteorology.te[size_t(h)]);
            F::SunHour().ReadAttributes(u, parser);
        } else if (name == QLatin1String("EnergeticMet")) {
            a.Always("UserDefined", Energetic.UserDefined);
            ReadClimateDataSet(parser);
        } else if (name == QLatin1String("EnergySources")) {
            ReadEnergySources(parser);
        } else if (name == QLatin1String("Radiator")) {
            F::Radiator().ReadAttributes(Radiator, parser);
            Radiator.Hydraulic.ReadXML(parser);
        } else if (name == QLatin1String("FloorHeating")) {
            F::FloorHeating().ReadAttributes(FloorHeating, parser);
            FloorHeating.Hydraulic.ReadXML(parser);
        } else if (name == QLatin1String("OneTubeRound")) {
            F::OneTubeRound().ReadAttributes(OneTubeRound, parser);
            OneTubeRound.Hydraulic.ReadXML(parser);
        } else if (name == QLatin1String("Consumer") || name == QLatin1String("HeatChanger")) {
            ConsumerStruct &part = name == QLatin1String("Consumer") ? Consumer : HeatChanger;
            F::Consumer().ReadAttributes(part, parser);
            part.Hydraulic.ReadXML(parser);
        } else if (name == QLatin1String("NormalSection")) {
            NormalSection.Hydraulic.ReadXML(parser);
        } else if (name == QLatin1String("Romanian")) {
            F::Romanian().ReadAttributes(Romanian, parser);
        } else if (name == QLatin1String("PointZeta")) {
            const int k = a.Int("ZetaIndex");
            float value = 0;
            a.Always("ZetaValue", value);
            if (k >= 0 && k < 8) // eight fittings; nothing else is stored
                Point.PointZeta[size_t(k)] = value;
        } else if (name == QLatin1String("PointRule")) {
            TPointTypeRuleItem rule;
            a.Always("FamilyType", rule.FamilyType);
            a.Always("PointType", rule.PointType);
            a.Always("TubeType", rule.TubeType);
            a.Always("ReducerType", rule.ReducerType);
            Point.PointRule.push_back(rule);
        }
    }
    return false;
}

bool TProjektOptions::ReadClimateDataSet(XmlPullParser &parser)
{
    const QString element = parser.CurName();
    const int depth = parser.Depth();
    Energetic.Days.clear();
    Energetic.Name = parser.Attribute(QStringLiteral("Name"));
    Energetic.Latitude = ParseValue(parser.Attribute(QStringLiteral("Latitude")), PV_ANY);
    if (parser.CurPartType() == XmlPullParser::ptEmptyTag)
        return true;
    while (parser.Scan()) {
        const XmlPullParser::PartType type = parser.CurPartType();
        if (type == XmlPullParser::ptEndTag && parser.Depth() == depth && parser.CurName() == element)
            return true;
        if (type != XmlPullParser::ptStartTag)
            continue; // day records written as empty-element tags hold nothing
        if (parser.CurName() != QLatin1String("EnergeticMetData")
            && parser.CurName() != QLatin1String("MeteorologyDayData"))
            continue;
        TMeteorologyData day;
        const bool complete = day.ReadXML(parser);
        day.CompleteCompassCorrections();
        Energetic.Days.push_back(day);
        if (!complete)
            return false;
    }
    return false;
}

bool SaveProjektSettingsFile(const TProjektOptions &options, const QString &fileName, QString *error)
{
    XmlDocument doc;
    doc.Create(SettingsRoot);
    options.WriteXML(doc.DocumentElement());
    return doc.SaveFile(fileName, "UTF-8", true, error);
}

XmlNode ProjektOptionsElement(const XmlNode &root)
{
    if (root.Name() == SettingsRoot)
        return root;
    if (root.Name() == QLatin1String("Kalvend32Project"))
        return root.ChildElement(QStringLiteral("Kalvend32ProjektOptions"));
    return {};
}

bool LoadProjektSettingsFile(TProjektOptions &options, const QString &fileName, QString *error)
{
    XmlDocument doc;
    if (!doc.LoadFile(fileName, error))
        return false;
    const XmlNode element = ProjektOptionsElement(doc.DocumentElement());
    if (!element) {
        if (error)
            *error = Languages().TextOrKey(QStringLiteral("IDS_NOSETTINGSFILE")) + QLatin1Char(' ') + fileName;
        return false;
    }
    return options.ImportXML(element);
}

bool ApplyProjektSettingsFile(TProjektOptions &options, const QString &fileName)
{
    XmlPullParser parser;
    parser.Normalize = true;
    if (!parser.LoadFromFile(fileName)) {
        ReportOnce(fileName, parser.Error());
        return false;
    }
    // Read into a copy, so that a file that fails part-way leaves nothing of
    // itself behind.
    TProjektOptions read = options;
    QString reason;
    try {
        if (read.ReadSettingsFile(parser)) {
            options = std::move(read);
            return true;
        }
        reason = parser.HasError() ? parser.Error()
                                   : Languages().TextOrKey(QStringLiteral("IDS_NOSETTINGSFILE")) + QLatin1Char(' ')
                                         + fileName;
    } catch (const Exception &e) {
        reason = e.Message();
    }
    ReportOnce(fileName, reason);
    return false;
}

bool LoadClimateDataFile(TProjektOptions &options, const QString &fileName, QString *error)
{
    XmlPullParser parser;
    parser.Normalize = true;
    auto fail = [&](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!parser.LoadFromFile(fileName))
        return fail(parser.Error());
    try {
        while (parser.Scan()) {
            if (parser.CurName() != QLatin1String("MeteorologyDatas"))
                continue;
            if (IsTag(parser)) {
                if (!options.ReadClimateDataSet(parser))
                    return fail(parser.HasError() ? parser.Error() : fileName);
                return true;
            }
            if (parser.CurPartType() == XmlPullParser::ptEndTag)
                break;
        }
    } catch (const Exception &e) {
        return fail(e.Message());
    }
    if (parser.HasError())
        return fail(parser.Error());
    return fail(Languages().TextOrKey(QStringLiteral("IDS_NOCLIMATEDATAFILE")) + QLatin1Char(' ') + fileName);
}
