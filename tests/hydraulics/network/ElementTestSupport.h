/*
 * Sets up the language texts and the small device catalogue that tests of network elements run
 * against. SetUp fills one language first, then creates the device database, registers the
 * hydraulic network and saves the catalogue items. Each item is built in memory with its sizes and
 * then goes through the Save template into the store. The values are small round numbers, so
 * expected results can be worked out by hand.
 */
#pragma once

// The network elements' tests: texts, and catalogue items built here (the
// starter catalogue has no controller, overflow valve or presettable valve).

#include "NetworkTestSupport.h"

#include "devicedb/items/DiffPressControllerDBItem.h"
#include "devicedb/items/OverflowValveDBItem.h"
#include "devicedb/items/PointResistDBItem.h"
#include "devicedb/items/TubeDBItem.h"
#include "devicedb/items/ValveDBItem.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "storage/ProjektOptions.h"

namespace networktest {

// The item gets a text for "hun" alone, the same language code for names, sizes and valve
// positions.
inline TMultiLanguageStringItem Hun(const QString &text)
{
    TMultiLanguageStringItem item;
    item.SetText(QStringLiteral("hun"), text);
    return item;
}

class ElementFixture : public NetworkFixture {
protected:
    // Does not call the base SetUp: the language, the database and the registration are all set up
    // here. A step added to the base is not run for these tests unless it is repeated here.
    void SetUp() override
    {
        TLanguage &lang = languages.Add(QStringLiteral("Magyar"), true, true);
        AddNetworkTexts(lang);
        const std::pair<const char *, const char *> texts[] = {
            {"ID_POINT1", "Idom"},
            {"ID_POINT4", "Mód"},
            {"IDS_DEALERMODES+0", "egy"},
            {"IDS_DEALERMODES+1", "két"},
            {"IDS_DEALERMODES+2", "át"},
            {"IDS_OTHERPOINTCAPTIONS+0", "Leágazás"},
            {"IDS_OTHERPOINTCAPTIONS+1", "Másik"},
            {"ID_PRESSURELIMITER1", "Szelep"},
            {"ID_PRESSURELIMITER2", "Nyit"},
            {"ID_PRESSURELIMITER3", "V"},
            {"ID_PRESSURELIMITER4", "Max"},
            {"ID_SECTION1", "Q"},
            {"ID_SECTION2", "m"},
        };
        // The values hold accented letters and need the UTF-8 conversion; the keys are plain
        // ASCII.
        for (const auto &[key, value] : texts)
            lang.SetText(QString::fromLatin1(key), QString::fromUtf8(value));
        // Each title's text is its own key without "IDS_" and the plus sign, followed by the
        // number: "IDS_SECTIONBIFFTITLE+3" reads "SECTIONBIFFTITLE3". A wrong column heading
        // therefore shows which key was used. The bound is inclusive, giving 17 texts per key.
        for (const char *key : {"IDS_POINTBIFFTITLE+", "IDS_PRESSUREDIFFERENCEBIFFTITLE+",
                                "IDS_PRESSURELIMITERBIFFTITLE+", "IDS_SECTIONBIFFTITLE+"})
            for (int n = 0; n <= 16; ++n)
                lang.SetText(QString::fromLatin1(key) + QString::number(n),
                             QString::fromLatin1(key).chopped(1).mid(4) + QString::number(n));
        for (int n = 1; n <= 10; ++n)
            lang.SetText(QStringLiteral("ID_PRESSUREDIFFERENCE%1").arg(n), QStringLiteral("D%1").arg(n));
        languages.Install();
        Program().DeviceDatabase =
            std::make_shared<TDeviceDataModuleForm>(nullptr, dir.path() + QLatin1Char('/'), QStringLiteral("t.kxd"));
        RegisterHydraulicNetwork();
        AddCatalogue();
    }

    // A controller line (held difference from 5 kPa, the characteristic
    // 2000 − 400·kv Pa above it for DN20), an overflow valve (k 5000 Pa per
    // m³/h, limit line 2000·V + 25000 Pa), a T piece, a distributor, a
    // narrowing, a pipe and a presettable valve.
    void AddCatalogue()
    {
        DiffPressControllerDBItem controller(QStringLiteral("DPC"), QStringLiteral("Szabályozók"));
        controller.NameBase = Hun(QStringLiteral("DPC %s"));
        controller.PressureMin = 5000;
        controller.PressureMax = 30000;
        const struct {
            const char *Name;
            qint16 DN;
            float kvMax;
        } controllerSizes[] = {{"DN15", 15, 1.0f}, {"DN20", 20, 2.5f}, {"DN25", 25, 6.3f}};
        for (const auto &c : controllerSizes) {
            DiffPressControllerSubType s;
            s.SizeName = Hun(QString::fromLatin1(c.Name));
            s.DN = c.DN;
            // The limits derive from kvMax: DN20 runs from 0.5 to 2.5 with its optimum at 1.25.
            s.kvMin = c.kvMax / 5;
            s.kvMax = c.kvMax;
            s.kvLimitMin = c.kvMax / 5;
            s.kvLimitMax = c.kvMax;
            s.kvOptimal = c.kvMax / 2;
            // The coefficients are in bar and the same for all three sizes. At kv 2.5 they give
            // 0.02 - 0.004 x 2.5 = 0.01 bar, 1000 Pa above the held difference.
            s.PolinomValue = {0.02f, -0.004f, 0, 0, 0, 0};
            s.EstimateCode = QStringLiteral("DPC-") + QString::fromLatin1(c.Name);
            controller.Sizes.push_back(s);
        }
        Save(controller);

        OverflowValveDBItem overflow(QStringLiteral("OV"), QStringLiteral("Szelepek"));
        overflow.NameBase = Hun(QStringLiteral("OV %s"));
        overflow.PressureMin = 10000;
        overflow.PressureMax = 40000;
        // The casts make the list's element type qint16, the type of DN, so nothing is narrowed in
        // the loop.
        for (qint16 dn : {qint16(20), qint16(25)}) {
            OverflowValveSubType s;
            s.SizeName = Hun(QStringLiteral("DN%1").arg(dn));
            s.DN = dn;
            // At 2 m³/h the valve's own line has risen 10000 Pa, while the limit line stands at
            // 29000 Pa.
            s.PressureLineSteep = 5000;
            s.LimitLineSteep = 2000;
            s.LimitLineIntersection = 25000;
            s.EstimateCode = QStringLiteral("OV-%1").arg(dn);
            overflow.Sizes.push_back(s);
        }
        Save(overflow);

        for (const auto &[name, kind] : {std::pair{"T-idom", PointResistT}, std::pair{"Osztó", PointResistDistributor},
                                         std::pair{"Szűkítő", PointResistNarrowing}}) {
            PointResistDBItem fitting(QString::fromUtf8(name), QStringLiteral("Idomok"));
            fitting.ElementType = kind;
            fitting.NameBase = Hun(QString::fromUtf8(name) + QStringLiteral(" %s"));
            for (qint16 dn : {qint16(15), qint16(20)}) {
                PointResistSubType s;
                s.SizeName = Hun(QStringLiteral("DN%1").arg(dn));
                // All four entries are equal, for the narrowing too, so the catalogue has no
                // fitting with mixed diameters.
                s.DN = {dn, dn, dn, dn};
                // The three fittings share the codes P15 and P20; a code alone does not tell which
                // fitting was chosen.
                s.EstimateCode = QStringLiteral("P%1").arg(dn);
                fitting.Sizes.push_back(s);
            }
            Save(fitting);
        }

        TubeDBItem tube(QStringLiteral("Cső"), QStringLiteral("Csövek"));
        tube.NameBase = Hun(QStringLiteral("Cső %s"));
        const struct {
            const char *Name;
            qint16 DN;
            float d;
        } tubeSizes[] = {{"DN15", 15, 16.0f}, {"DN20", 20, 21.7f}, {"DN25", 25, 27.3f}};
        for (const auto &t : tubeSizes) {
            TubeSubType size;
            size.SizeName = Hun(QString::fromLatin1(t.Name));
            size.DN = t.DN;
            size.d = t.d;
            // Always 5 above d: 21.7 gives 26.7 for DN20.
            size.dk = t.d + 5;
            size.dsz = t.DN;
            size.v = 1.0f;
            size.e = 0.045f;
            size.EstimateCode = QStringLiteral("T") + QString::fromLatin1(t.Name);
            tube.Sizes.push_back(size);
        }
        Save(tube);

        // A presettable valve: kv 0.2, 0.5 and 1.0 m³/h in positions 1 to 3.
        ValveDBItem valve(QStringLiteral("Beszabályozó"), QStringLiteral("Szelepek"));
        valve.NameBase = Hun(QStringLiteral("BSZ %s"));
        valve.ResistMode = ResistKv;
        valve.UsageBits = 0xFFFF;
        for (qint16 dn : {qint16(15), qint16(20)}) {
            ValveSubType size;
            size.SizeName = Hun(QStringLiteral("DN%1").arg(dn));
            size.DN = dn;
            // Equal to the kv of position 3, so the opened valve and its last position agree.
            size.OpenedValue = 1.0f;
            size.EstimateCode = QStringLiteral("V%1").arg(dn);
            const float kv[] = {0.2f, 0.5f, 1.0f};
            for (int k = 0; k < 3; ++k) {
                ValvePosition position;
                // Labels count from 1 while the array counts from 0: "2" belongs to 0.5.
                position.PositionString = Hun(QString::number(k + 1));
                position.Value = kv[k];
                size.Positions.push_back(position);
            }
            valve.Sizes.push_back(size);
        }
        Save(valve);
    }

    // Works for an item type with Type, Name() and Save(). The entry is created under type and
    // name before the item writes itself, so call this once the sizes are complete.
    template <class T>
    void Save(T &item)
    {
        Store().CreateItem(item.Type, item.Name());
        item.Save(Store());
    }

    // GoogleTest builds a new fixture for each test, so changes to these options do not reach the
    // next one.
    TProjektOptions options;
};

} // namespace networktest
