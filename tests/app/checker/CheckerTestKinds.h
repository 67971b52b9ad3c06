#pragma once

// Small kinds that stand for rooms, floor-heating rounds and one-pipe rounds
// in the checker's tests: just the fields the checker reads, a stream form,
// and the checker's interfaces.

#include "core/CheckerItems.h"
#include "core/DBItem.h"

#include <QList>
#include <QString>

#include <map>
#include <memory>

class TDataModuleForm;

struct TestField : CheckerFloorHeatingField {
    qint16 Number = 0;
    float Area = 0;
    float Power = 0;
    bool Electric = false;
    float UsedArea = 0;

    void SetUsedArea(float area) override { UsedArea = area; }
    void FillListItem(TListItem &row, const TListHeaderFormat *format) override;
    std::unique_ptr<CheckerFloorHeatingField> Copy() const override { return std::make_unique<TestField>(*this); }
};

class TestRoom : public DBItem, public CheckerRoom {
public:
    float Temperature = 20;
    float HeatLoad = 0;
    QString Ventilation;
    QList<float> Radiators;
    QList<TestField> Fields;

    bool Load(MyMemoryStream &stream, qint16 version) override;
    bool Save(MyMemoryStream &stream, bool writeVersion) override;
    void RegisterSums(CheckerRegistry &checker, const QString &path) override;
    void RegisterFloorHeatingFields(CheckerRegistry &checker, const QString &path) override;
    CheckerFloorHeatingField *FindFloorHeatingField(qint16 fieldNumber) override;
};

struct TestRoundField {
    qint32 RoomID = NoID;
    qint16 Number = 0;
    float Area = 0;
};

class TestFloorHeatingRound : public DBItem, public CheckerFloorHeatingRound {
public:
    QList<TestRoundField> Fields;
    bool Fails = false;
    // How often the stored round was calculated.
    qint32 Calculations = 0;

    bool Load(MyMemoryStream &stream, qint16 version) override;
    bool Save(MyMemoryStream &stream, bool writeVersion) override;
    // The dialog registered for floor-heating rounds.
    bool Modify(QObject *owner) override;
    void RegisterFields(CheckerRegistry &checker, const QString &path) override;
    bool Calculate() override;
};

struct TestRadiator {
    qint32 RoomID = NoID;
    float RoomTemperature = 0;
    float Power = 0;
};

class TestOneTubeRound : public DBItem, public CheckerOneTubeRound {
public:
    QList<TestRadiator> Radiators;
    qint32 Calculations = 0;

    bool Load(MyMemoryStream &stream, qint16 version) override;
    bool Save(MyMemoryStream &stream, bool writeVersion) override;
    bool Modify(QObject *owner) override;
    void RegisterRadiators(CheckerRegistry &checker, const QString &path) override;
    // Takes each radiator's room temperature from the checker, as a real
    // round takes it from its rooms.
    bool Calculate() override;
};

// A pipe section of a network, as far as the error window opens one: a
// length, and the dialog registered for sections.
class TestSection : public DBItem {
public:
    float Length = 0;

    bool Load(MyMemoryStream &stream, qint16 version) override;
    bool Save(MyMemoryStream &stream, bool writeVersion) override;
    bool Modify(QObject *owner) override;
};

// How many items of the test kinds were loaded since the counter was reset.
extern int TestItemLoads;

// Registers the rooms, rounds and sections with the item factory for the
// lifetime of the object.
class TestKindsRegistration {
public:
    TestKindsRegistration();
    ~TestKindsRegistration();
};

// Builds the project of the fixture file into the container and returns
// the IDs of its rooms and rounds by name.
std::map<QString, qint32> BuildCheckerProject(TDataModuleForm &project, const QString &fixtureFile);
