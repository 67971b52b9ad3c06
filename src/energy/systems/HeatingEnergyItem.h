#pragma once

#include "GeneratorEnergyItem.h"

#include "climate/Bivalence.h"

#include <QList>
#include <QStringList>

#include <array>

// The space-heating system (kind 5): its heat generators, the loss and
// auxiliary terms of regulation, distribution, storage and circulation, the
// regulation parts of the 2023 rules and an optional bivalence record.
class THeatingEnergyItem : public TGeneratorEnergyItem {
public:
    enum UserFlag : qint16 {
        UserQfh = 1,
        UserQfv = 2,
        UserQft = 4,
        UserEfsz = 8,
        StoredBivalence = 16,
    };
    static constexpr int RegulationParts = 5;

    explicit THeatingEnergyItem(const ProjectContext &context);
    THeatingEnergyItem(const THeatingEnergyItem &source);
    THeatingEnergyItem &operator=(const THeatingEnergyItem &source);

    qint16 UserFlags = 0;
    float SpecificHeatingEnergy = 0; // q_f, kWh/m2a
    QList<TStokerItem> Stokers;
    qint16 qfhType = -1;
    QString qfhDescription;
    float qfh = 0;
    qint16 qfvType = -1;
    QString qfvDescription;
    float qfv = 0;
    qint16 qftType = -1;
    QString qftDescription;
    float qft = 0;
    float Eft = 0;
    qint16 EfszType = -1;
    QString EfszDescription;
    float Efsz = 0;
    TBivalence BivalenceCalc;
    qint16 SystemType = 0;
    std::array<qint16, RegulationParts> RegPartTypes{-1, -1, -1, -1, -1};
    std::array<float, RegulationParts> RegPartValues{1, 0, 0, 0, 0};
    QString RegDescription;
    float RegValue = 1;

    // The number of regulation parts of a system type (5, 5, 1, 1, 0).
    static int RegulationPartCount(int systemType);
    // Whether every regulation part of the system type is chosen (the
    // 2023 rules' regulation); its factor is the product of theirs.
    bool RegulationChosen() const;

    bool WriteStream(MyMemoryStream &stream) const override;
    bool ReadStream(MyMemoryStream &stream, qint16 version, qint16 form) override;
    void SetReferenceSystem(const EnergyBuilding &building) override;
    void WriteXML(XmlNode parent, const QString &suffix, const TProjektOptions *options = nullptr) const override;
    bool HasDiagram() const override;
    bool GetDiagram(ChartData &chart, const TDiagramContext &context) const override;
    bool ReadXML(XmlPullParser &parser) override;
    bool ReadXMLNode(const XmlNode &node) override;
    void Assign(const TEnergyItem &source) override;
    // Section 1 the bivalence, 2 the heating section (HeatingReport.cpp).
    void WriteReport(TPrintfStringStream &stream, const QString &heading, qint16 &section,
                     const TEnergyReportOptions &options) const override;

    // Calculation. The options give the norm and the energy-source table;
    // null: norm 0 and no project values.
    bool CalculateForBuilding(float qf, float defaultArea, const EnergyBuilding &building,
                              const TProjektOptions *options);
    bool CalculateForZone(float qf, float systemArea, float area, const TProjektOptions *options);
    // False when the generator shares do not add up to 1.
    bool Calculate(const TProjektOptions *options);

protected:
    const QList<TStokerItem> &GeneratorList() const override { return Stokers; }
    void AddLossGaps(std::vector<TSystemChoiceGap> &gaps) const override;
    void CheckLossTables(TMissingLossTables &tables) const override;
    void ReadFlatHeader(MyMemoryStream &stream) override;

private:
    void CheckRanges();
    void WriteEkmBlock(MyMemoryStream &stream, bool withWFinal) const;
    void ReadEkmBlock(MyMemoryStream &stream, bool withWFinal);
};

// The string-table templates of the heating and generator reports.
void RegisterHeatingReportTemplates();

// Registers THeatingEnergyItem with the energy-item factory.
void RegisterHeatingEnergyItem();
