#pragma once

#include "AirCanal.h"
#include "EnergyItem.h"
#include "StokerItem.h"

#include <QList>

// The mechanical cooling of a building, a building part or a set of zones or
// rooms: its coolers, air ducts, fan and other auxiliary consumers, and the
// loss factors of the 2006 rules (fsz) and of the 2023 rules (eszab, cH,
// eszall).
class TCoolingEnergyItem : public TEnergyItem {
public:
    // UserFlags bits: the factor was typed by the user.
    enum UserFlagBits : qint16 { UserFsz = 1, UserEszab = 2, UserCH = 4 };

    explicit TCoolingEnergyItem(const ProjectContext &context);
    TCoolingEnergyItem(const TCoolingEnergyItem &) = default;
    TCoolingEnergyItem &operator=(const TCoolingEnergyItem &) = default;

    qint16 UserFlags = 0;
    float NettoEnergy = 0;  // kWh/a
    float WorkingHours = 0; // h/a
    QList<TStokerItem> Stokers;
    QList<TAirCanal> AirCanals;
    qint16 fszType = -1;
    QString fszDescription;
    float fsz = 0; // %
    qint16 cHType = -1;
    QString cHDescription;
    float cH = 1;
    qint16 eszabType = -1;
    QString eszabDescription;
    float eszab = 0;
    float eszall = 1;
    float dpVent = 0;           // Pa
    float SpecificLTVolume = 0; // m3/h
    float VentEfficiency = 50;  // %
    float VentEnergy = 0;       // kWh/a
    float OtherEnergy = 0;      // kWh/a
    float AirCanalHeatingLosses = 0; // kWh/a, the ducts' gain

    bool WriteStream(MyMemoryStream &stream) const override;
    bool ReadStream(MyMemoryStream &stream, qint16 version, qint16 form) override;
    bool HasData() const override;
    void SetReferenceSystem(const EnergyBuilding &building) override;
    void WriteXML(XmlNode parent, const QString &suffix, const TProjektOptions *options = nullptr) const override;
    bool HasDisallowedFuel(const EnergyBuilding &building, TPrintfStringStream &warnings) const override;
    std::vector<TSystemChoiceGap> MissingChoices() const override;
    // The 2023 calculation gives the specific primary energy, no Sus.
    GivenFigures SpecificFiguresGiven() const override { return {Mode == 0 || Mode == 1, Mode == 0}; }
    void ClearGeneratorResults() override
    {
        for (TStokerItem &s : Stokers)
            s.QFinal = 0;
    }
    bool ReadXML(XmlPullParser &parser) override;
    bool ReadXMLNode(const XmlNode &node) override;
    void Assign(const TEnergyItem &source) override;
    void WriteReport(TPrintfStringStream &stream, const QString &heading, qint16 &section,
                     const TEnergyReportOptions &options) const override;

    bool CalculateForBuilding(float defaultArea, const EnergyBuilding &building);
    bool CalculateForZone(float nettoEnergy, float workingHours, float systemArea, float area);
    // False, with zero results, without area or when the coolers' shares do
    // not add up to 1.
    bool Calculate();
    // The primary energy of the system with reference losses per unit of the
    // area; leaves the item's ducts, factors and results as they are.
    float GetReferencePrimaryEnergy(float area);
    // The report with the renewable-energy documentation switched by the
    // print selection, its results judged under the options (see
    // HasResults); the virtual slot documents it.
    void WriteReport(TPrintfStringStream &stream, const QString &suffix, bool renewableDocumented,
                     const TProjektOptions *options) const;

    // The project whose norm and factors the item calculates with (from the
    // constructor's context; null: norm 0, no project factors).
    const TProjektOptions *Options() const { return m_options; }
    void SetOptions(const TProjektOptions *options) { m_options = options; }

    friend bool operator==(const TCoolingEnergyItem &a, const TCoolingEnergyItem &b);

private:
    const TProjektOptions *m_options = nullptr;

    static QString ClassPlace();
    // The description of a factor as written to XML and reports: the user's
    // text when its bit is set, else the list text of its entry.
    QString FactorDescription(qint16 bit, qint16 type, const QString &description, const QString &listKey) const;
    // The lookup area of the fitted values: TotalArea when above 0, else Area.
    float LookupArea() const { return TotalArea > 0 ? TotalArea : Area; }
    void AppendOlderCooler(qint16 source, float userFactor, float efficiency, float auxiliary);
};

void RegisterCoolingEnergyKind();
