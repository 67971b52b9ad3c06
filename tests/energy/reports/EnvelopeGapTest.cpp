// The 1970s house of tests/data/certificates/house-1970s.xml, its attic and
// cellar ceilings made both ways a user makes them (structures of the
// ceilings' kinds, and known-U inside floors with the other side's
// temperature), marked as unheated spaces or not. The building's envelope
// (A and the sum of AU, under the 2006 rules and in the 2023 rules' room
// items) holds every boundary the rooms lose heat through toward the
// outside, the ground or a space marked unheated, with the rules'
// treatment of that space; each other boundary the rooms lose heat through
// to a colder side is named, with how to mark it, by the building, the
// rooms' warnings (the certificate checks) and the printed certificate.

#include "CertificateFixture.h"

#include "energy/reports/ETReport.h"
#include "energy/reports/ETZoneReport.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomItemCalculate.h"
#include "storage/ProjectContext.h"

#include <QRegularExpression>

namespace {

const QString AtticName = QStringLiteral("Padlásfödém, 1970");
const QString CellarName = QStringLiteral("Pince feletti födém, 1970");

struct Ceilings {
    const char *What;
    qint16 Attic;
    qint16 Cellar;
    // The other side by its temperatures alone (mode 0), else by its factor
    // in the energy calculation and its temperature elsewhere (mode 2).
    bool ByTemperature;
    bool Marked;
};

// What the rooms give: the areas and AU of the boundaries the envelope
// takes by the rules (outside kinds, and inside ones whose other side is
// marked unheated), every area the rooms lose heat through, and the
// boundaries they lose heat through that are not in the envelope.
struct RoomSums {
    double Area = 0;
    double AU = 0;
    double Lost = 0;
    QStringList LeftOut;
    double Area2023 = 0;
    double Htr2023 = 0;
    // The 2023 rules take a marked space's factor whatever the other side's
    // mode.
    double AU2023 = 0;
};

class EnvelopeGapTest : public CertificateFixture {
protected:
    EnvelopeGapTest()
    {
        options.Energetic.EPBDCalculationNorm = 0;
        options.Energetic.EPBDCalculationLimit = 0;
    }
    bool Open() { return OpenHouse(true, QStringLiteral(KV_TEST_DATA "/certificates/house-1970s.xml")); }
    ProjectContext Context() { return {sample.Project.get(), &options, &programOptions}; }

    // Every room's attic and cellar ceilings as the case makes them; the
    // rooms calculated and stored, the building calculated over them.
    void Make(const Ceilings &c)
    {
        TDataModuleForm &project = *sample.Project;
        SessionScope session(project, QStringLiteral("ceilings"));
        for (const Reference &ref : house->RoomRefs) {
            Room room;
            ASSERT_TRUE(LoadProjectRoom(project, ref, room));
            for (Boundary &b : room.Boundaries) {
                const bool attic = b.Name == AtticName;
                if (!attic && b.Name != CellarName)
                    continue;
                b.Type.Set(attic ? c.Attic : c.Cellar);
                b.OverSideTemp.SetMode(c.ByTemperature ? 0 : TOthersideTempClass::BuInEnergy);
                b.OverSideTemp.SetNeedBuWinter(c.Marked);
            }
            ASSERT_TRUE(room.Calculate(&options));
            ASSERT_TRUE(project.FindItem(ItemCode::Room, ref.GroupID, ref.Name));
            ASSERT_TRUE(room.SaveToDB(project));
        }
        house->Calculate(Context(), true, true);
    }
    RoomSums SumRooms()
    {
        RoomSums sums;
        house->ForEachLoadedRoom(*sample.Project, [&](Room &room) {
            // The boundaries' losses are results the record does not keep.
            EXPECT_TRUE(room.Calculate(&options));
            const double ti = room.Heating.Temp;
            const double te = room.GetOutsideDesignTemp(&options);
            for (const Boundary &b : room.Boundaries) {
                const bool linear = b.Type.IsLengthBased();
                const double area = linear ? (b.Type.IsLinearBridge() ? 0.0 : b.A) : b.A - b.MinA;
                if (b.HeatingPower > 0)
                    sums.Lost += area;
                const bool marked = b.OverSideTemp.NeedBuWinter();
                if (b.Type.IsInternal() && !marked) {
                    if (b.HeatingPower > 0)
                        sums.LeftOut << room.GetName() + QStringLiteral(" – ") + b.Name;
                    continue;
                }
                sums.Area += area;
                if (b.Type.IsExternal()) {
                    const double au = b.Type.GetType() == 2 ? double(b.U) * b.NumOf * b.x : double(b.U + b.dUtb) * area;
                    sums.AU += au;
                    sums.AU2023 += au;
                    continue;
                }
                const double u = double(b.U + b.dUtb) * area;
                sums.AU += b.OverSideTemp.UsesBuFactors() ? u * b.OverSideTemp.BuWinter
                                                          : u * (ti - b.OverSideTemp.OverTempWinter) / (ti - te);
                sums.AU2023 += u * b.OverSideTemp.BuWinter;
            }
            EPBD2023RoomItem item;
            room.CalcEPBD2023Items(item, nullptr, nullptr, 0, nullptr);
            sums.Area2023 += item.ExternalArea;
            for (float h : item.Results[0].Transmission[0])
                sums.Htr2023 += h;
        });
        return sums;
    }
};

} // namespace

TEST_F(EnvelopeGapTest, TheEnvelopeHoldsTheAtticAndCellarCeilingsOrNamesThem)
{
    ASSERT_TRUE(Open());
    const QString boundaryWarning = Languages().TextOrKey(QStringLiteral("IDS_BOUNDARYENVELOPEGAP"));
    const QString warningStart = boundaryWarning.section(QStringLiteral("%g"), 0, 0).mid(4);
    const QString gapsHead = Languages().TextOrKey(QStringLiteral("IDS_ENVELOPEGAPS")).left(40);
    const Ceilings cases[] = {
        {"structures of the ceilings' kinds, not marked", 4, 5, false, false},
        {"structures of the ceilings' kinds, marked", 4, 5, false, true},
        {"known-U inside floors at their other sides' temperatures, not marked", 7, 8, true, false},
        {"known-U inside floors at their other sides' temperatures, marked", 7, 8, true, true},
    };
    for (const Ceilings &c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_NO_FATAL_FAILURE(Make(c));
        const RoomSums rooms = SumRooms();
        // The attic over every room and the cellar under the living room.
        EXPECT_EQ(rooms.LeftOut.size(), c.Marked ? 0 : 6) << rooms.LeftOut.join(QStringLiteral("; ")).toStdString();

        // The 2006 rules' A and sum of AU, and the 2023 rules' room items.
        EXPECT_NEAR(house->TotalOutsideSurface(), rooms.Area, 0.05);
        EXPECT_NEAR(house->EnergeticPower, rooms.AU, 0.5);
        EXPECT_NEAR(rooms.Area2023, rooms.Area, 0.05);
        EXPECT_NEAR(rooms.Htr2023, rooms.AU2023, 0.05);

        // What the envelope leaves out is named, and with A it is all the
        // rooms lose heat through.
        const std::vector<EnvelopeGap> gaps = house->EnvelopeGaps(*sample.Project, &options);
        QStringList named;
        double gapArea = 0;
        for (const EnvelopeGap &gap : gaps) {
            named << gap.Room + QStringLiteral(" – ") + gap.Boundary;
            gapArea += gap.Size;
            EXPECT_FLOAT_EQ(gap.OtherSideTemp, gap.Boundary == AtticName ? -15.0f : 5.0f);
        }
        EXPECT_EQ(named, rooms.LeftOut);
        EXPECT_NEAR(house->TotalOutsideSurface() + gapArea, rooms.Lost, 0.05);

        // The rooms' warnings (the certificate checks and the wizard's
        // warnings page) say it of each and how to mark it.
        int warned = 0;
        house->ForEachLoadedRoom(*sample.Project, [&](Room &room) {
            for (const Boundary &b : room.Boundaries)
                if (b.Check(room).contains(warningStart))
                    ++warned;
        });
        EXPECT_EQ(warned, int(gaps.size()));

        // The printed certificate names them on its envelope page.
        std::unique_ptr<TBReport> made = MakeCertificateReport(Request(false));
        auto *report = dynamic_cast<TETReport *>(made.get());
        ASSERT_NE(report, nullptr);
        const QString text = PdfText(*report, QStringLiteral("house.pdf"));
        if (text.isEmpty())
            continue; // poppler-utils are not installed
        const QString flat = QString(text).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
        EXPECT_EQ(flat.contains(gapsHead), !c.Marked) << flat.toStdString();
        EXPECT_TRUE(flat.contains(QStringLiteral("Nappali – Pince feletti födém, 1970: 25,0 m², túloldal télen 5 °C")) ||
                    c.Marked);
        EXPECT_TRUE(flat.contains(QStringLiteral("Nappali – Padlásfödém, 1970: 25,0 m², túloldal télen -15 °C")) ||
                    c.Marked);
        // A as the rooms give it, in the document's number form.
        const QString area = QString::number(rooms.Area, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
        EXPECT_TRUE(flat.contains(QStringLiteral("A: ") + area + QStringLiteral(" m²"))) << flat.toStdString();
    }
}

// Under the 2023 rules the certification unit's certificate names them
// among what its figures lack, with how to mark them.
TEST_F(EnvelopeGapTest, TheUnitCertificateNamesWhatItsEnvelopeLeavesOut)
{
    ASSERT_TRUE(Open());
    options.Energetic.EPBDCalculationNorm = 8;
    house->EnsureDefaultZones(&options);
    const Ceilings unmarked{"structures of the ceilings' kinds, not marked", 4, 5, false, false};
    ASSERT_NO_FATAL_FAILURE(Make(unmarked));
    std::unique_ptr<TBReport> made = MakeCertificateReport(Request(true));
    auto *report = dynamic_cast<TETZoneReport *>(made.get());
    ASSERT_NE(report, nullptr);
    Rtf(*report); // the document opens: the unit is calculated, its gaps gathered
    // In the document's language and number form.
    const QStringList &gaps = report->Gaps();
    EXPECT_TRUE(gaps.contains(Languages().TextOrKey(QStringLiteral("IDS_ENVELOPEGAPS"))));
    for (const char *row : {"Nappali – Padlásfödém, 1970: 25,0 m², túloldal télen -15 °C",
                            "Nappali – Pince feletti födém, 1970: 25,0 m², túloldal télen 5 °C",
                            "Fürdőszoba – Padlásfödém, 1970: 8,0 m², túloldal télen -15 °C"})
        EXPECT_TRUE(gaps.contains(QString::fromUtf8(row))) << row;
    EXPECT_EQ(gaps.filter(QStringLiteral("túloldal télen")).size(), 6)
        << report->Gaps().join(QLatin1Char('\n')).toStdString();
}
