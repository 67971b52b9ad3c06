#pragma once

#include "core/Languages.h"
#include "core/ProgramState.h"
#include "devicedb/items/ItemCaches.h"
#include "devicedb/items/OneTubeValveDBItem.h"
#include "devicedb/items/RadiatorDBItem.h"
#include "devicedb/items/TubeDBItem.h"
#include "hydraulics/emitters/OneTubeRound.h"
#include "hydraulics/network/ElementTestSupport.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "storage/DeviceDBStore.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace emittertest {

using networktest::Hun;

// A radiator family "Teszt": main type "M" with the sizes S1, S2, S3 of 500,
// 1000 and 1500 W nominal output at the nominal difference, exponent n, and
// main type "N" with the one size N1. Logarithmic mean difference when
// logarithmic is set.
inline RadiatorDBItem MakeRadiatorFamily(float nominalDifference, bool logarithmic, float exponent)
{
    RadiatorDBItem item(QStringLiteral("Teszt"), QStringLiteral("Radiátorok"));
    item.DTLog = logarithmic ? 1 : 0;
    item.DTOrigin = nominalDifference;
    item.DimensionCount = 2;
    for (const char *name : {"M", "N"}) {
        OneRadiatorDimension d;
        d.DimensionString = Hun(QString::fromLatin1(name));
        item.DimensionLists[0].Dimensions.push_back(d);
    }
    const struct {
        const char *Name;
        float Power;
        qint16 Length;
    } sizes[] = {{"S1", 500, 400}, {"S2", 1000, 800}, {"S3", 1500, 1200}, {"N1", 2000, 1600}};
    for (const auto &s : sizes) {
        RadiatorSubType t;
        t.Name = Hun(QString::fromLatin1(s.Name));
        t.Power = s.Power;
        t.Exponent = exponent;
        t.Volume = s.Power / 500;
        t.Surface = s.Power / 1000;
        t.Length = s.Length;
        t.Height = 600;
        t.Width = 100;
        t.EstimateCode = QStringLiteral("E-") + QString::fromLatin1(s.Name);
        item.SubTypes.push_back(t);
    }
    RadiatorMainType m;
    m.MainTypeName = Hun(QStringLiteral("M"));
    m.FirstSubType = 0;
    m.SubTypeCount = 3;
    m.kvValue = 0.8f;
    item.MainTypes.push_back(m);
    RadiatorMainType n;
    n.MainTypeName = Hun(QStringLiteral("N"));
    n.DimensionIndex = {1, 0};
    n.FirstSubType = 3;
    n.SubTypeCount = 1;
    n.kvValue = 1.2f;
    item.MainTypes.push_back(n);
    return item;
}

// A pipe "Cső" with the sizes DN15 (16 mm) and DN20 (21.6 mm), roughness
// 0.045 mm.
inline TubeDBItem MakePipe()
{
    TubeDBItem pipe(QStringLiteral("Cső"), QStringLiteral("Csövek"));
    pipe.NameBase = Hun(QStringLiteral("Cső %s"));
    for (const auto &[name, dn, d] : {std::tuple{"DN15", 15, 16.0f}, std::tuple{"DN20", 20, 21.6f}}) {
        TubeSubType s;
        s.SizeName = Hun(QString::fromLatin1(name));
        s.DN = qint16(dn);
        s.d = d;
        s.dk = d + 4;
        s.dsz = qint16(dn);
        s.v = 1.0f;
        s.e = 0.045f;
        pipe.Sizes.push_back(s);
    }
    return pipe;
}

// The texts the emitters show, short enough to compare, and a device
// database in a folder of its own holding the family and the pipe.
class EmitterFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        TLanguage &lang = languages.Add(QStringLiteral("Magyar"), true, true);
        const std::pair<const char *, const char *> texts[] = {
            {"IDS_VERSIONERR", "version %i "},
            {"IDS_UNKNOWEDTYPE", "unknown type: "},
            {"IDS_CANNOTINCREASE", "cannot increase"},
            {"IDS_CANNOTDECREASE", "cannot decrease"},
            {"IDS_DTLOGERROR", "dt error"},
            {"IDS_NORMALWATER", "Víz"},
            {"IDS_DELETECAPTION", "<Törlés>"},
            {"IDS_NUMBEROFPIECES", "db"},
            {"IDS_AUTO", "Auto"},
        };
        for (const auto &[key, value] : texts)
            lang.SetText(QString::fromLatin1(key), QString::fromUtf8(value));
        languages.Install();
        Program().DeviceDatabase =
            std::make_shared<TDeviceDataModuleForm>(nullptr, dir.path() + QLatin1Char('/'), QStringLiteral("t.kxd"));
        RegisterHydraulicNetwork();
        RegisterEmitters();
    }
    template <class Item>
    void Store(Item &item)
    {
        Program().DeviceDatabase->CreateItem(item.Type, item.Name());
        item.Save(*Program().DeviceDatabase);
        Program().DeviceDatabase->ClearCaches();
    }

    ScopedProgramState state;
    TestLanguages languages;
    QTemporaryDir dir;
};

} // namespace emittertest
