// The room report in its five print modes, through the RTF and the PDF
// outputs, on a small hand-computed corner room, and the print dialog's room
// controls.

#include "support/ReportTestSupport.h"

#include "model/rooms/reports/RoomReport.h"
#include "model/rooms/reports/RoomReportText.h"
#include "ui/printing/PrintingForm.h"
#include "model/rooms/reports/RoomPrintKinds.h"

#include "core/ClipboardStream.h"
#include "core/PrintfStringStream.h"
#include "core/ItemKinds.h"
#include "devicedb/items/DeviceDBCatalogue.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomCoolingChart.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"
#include "storage/DeviceDBStore.h"
#include "storage/ProjektOptions.h"
#include "platform/CodePage.h"

#include <QRadioButton>
#include <QImage>
#include <QPushButton>

namespace {

// The user text whose characters RTF must protect.
const QString AwkwardName = QStringLiteral("Szoba {A}\\ő");
// What the name must become in RTF: braces and the backslash get a backslash before them, and ő,
// U+0151, is written as its decimal code 337 with a question mark for readers without Unicode.
const QString AwkwardRtf = QStringLiteral("Szoba \\{A\\}\\\\\\u337?");

// The gradient follows from the type: 0 for the horizontal ones, 90 for the rest. minA is the area
// taken off the surface, such as the 2.25 m2 of the window in the south wall.
Boundary RoomReportBoundary(const char *name, qint16 type, float x, float y, float u, float minA, qint16 compass)
{
    Boundary b;
    b.Name = QString::fromUtf8(name);
    b.Type.Set(type);
    b.NumOf = 1;
    b.x = x;
    b.y = y;
    b.U = u;
    b.MinA = minA;
    b.Compass = compass;
    b.Gradient = PanelType(type).IsHorizontal() ? 0 : 90;
    return b;
}

// The corner room of the heat-balance test: dT = 35 K, transmission 515 W
// (south wall 114, window 87, west wall 110, floor 78, ceiling 126),
// filtration 321 W, heat load 836 W; volume 54 m3.
Room ReportCornerRoom(const TProjektOptions &options, const QString &name, const QString &system)
{
    // The volume is 20 x 2.7 = 54 m3. Half an air change gives 27 m3/h, and 27 x 0.34 x 35 K makes
    // the 321 W of filtration. Changing any of these inputs moves the figures that the tests look
    // for as text.
    Room room(&options);
    room.SetName(name);
    room.Area = 20;
    room.Height = 2.7f;
    room.Heating.Temp = 20;
    room.Heating.Filtration.Mode = 0;
    room.Heating.Filtration.AirChangeFact = 0.5f;
    room.Heating.Filtration.SystemName = system;
    room.Heating.Isn50 = 1;
    room.Heating.n50 = 3;
    room.Heating.n50eFactor = 0.02f;
    room.Heating.n50Epsilon = 1;
    room.Heating.EarthGw = 1;
    // 5 x 2.7 - 2.25 = 11.25 m2, and with dUtb added to U the loss is 11.25 x 0.29 x 35 = 114 W.
    // The order of the boundaries matters: other tests take this wall as Boundaries[0] and the
    // window as Boundaries[1].
    Boundary wall = RoomReportBoundary("Déli fal {k}", 0, 5, 2.7f, 0.24f, 2.25f, 180);
    wall.dUtb = 0.05f;
    room.Boundaries.push_back(wall);
    Boundary window = RoomReportBoundary("Ablak", 10, 1.5f, 1.5f, 1.1f, 0, 180);
    window.SunFactor = 2;
    window.Covering[5] = 0x07;
    room.Boundaries.push_back(window);
    Boundary west = RoomReportBoundary("Nyugati fal", 0, 4, 2.7f, 0.24f, 0, 270);
    west.dUtb = 0.05f;
    room.Boundaries.push_back(west);
    Boundary floor = RoomReportBoundary("Padló", 2, 9, 0, 0.6f, 0, 0);
    floor.A = 20;
    room.Boundaries.push_back(floor);
    // 4 x 5 m2 x 0.2 x 35 K, reduced by the factor 0.9 in BuWinter, gives 126 W.
    Boundary ceiling = RoomReportBoundary("Födém", 4, 4, 5, 0.2f, 0, 0);
    ceiling.OverSideTemp.Flags = TOthersideTempClass::BuEverywhere | TOthersideTempClass::NeedBuWinterFlag;
    ceiling.OverSideTemp.BuWinter = 0.9f;
    room.Boundaries.push_back(ceiling);

    ManPower people;
    people.NumOfMans = 2;
    // Hours 8 to 16, nine in all; the detail test counts nine marks in this row.
    for (int h = 8; h < 17; ++h)
        people.SetWorkingHour(h, true);
    room.Occupants.push_back(people);
    OtherCoolingPower machine;
    machine.Name = QStringLiteral("Gép {x}\\ű");
    machine.Power = 150;
    machine.SetWorkingHour(10, true);
    machine.SetWorkingHour(11, true);
    room.Other.push_back(machine);
    // The summer air flow: 100 m3/h of supply air.
    AirPower air;
    air.Mode = 2;
    air.Volume = 100;
    air.SetWorkingHour(12, true);
    room.Air.push_back(air);

    Radiator radiator;
    radiator.Name = QStringLiteral("R1");
    radiator.Family = QStringLiteral("Lapradiátor");
    radiator.Type = QStringLiteral("22K 600x1000");
    radiator.Length = 1000;
    room.Radiators.push_back(radiator);
    FloorHeatingField field;
    field.Type = QStringLiteral("Padlófűtés 16");
    field.A = 12.5f;
    room.Fields.push_back(field);
    return room;
}

// Puts three rooms into a project store in a temporary directory and lists them in references,
// which the reports under test read together with the store. The corner room comes first under the
// awkward name, "Konyha" is the same room without radiators, and "Kamra" has no boundaries, gains
// or radiators. Tests choose the print mode in the shared print settings and then build a report.
// Expected texts and totals rest on these three rooms, so a change to one of them reaches many
// tests.
class RoomReportTest : public ReportTest {
protected:
    RoomReportTest()
    {
        // The texts that the tests search for in the output are given here, so the expectations do
        // not depend on the wording of the program's own language files.
        langs.Add(QStringLiteral("Magyar"), true, true,
                  {{"ID_ROOM21", "Fűtési hőszükséglet"},
                   {"ID_ROOM11", "Transzmissziós hőveszteség"},
                   {"ID_ROOM18", "Filtrációs hőveszteség"},
                   {"ID_ROOM23", "Nyári hőterhelés maximuma"},
                   {"ID_ROOM27", "Radiátorok fűtőfelülete összesen"},
                   {"ID_ROOMNOTINCATALOGUE", "nem ismert: a katalógus nem adja meg minden radiátorét"},
                   {"ID_ROOM29", "Felületfűtési mezők területe összesen"},
                   {"ID_ROOMPRINT1", "Határoló szerkezetek"},
                   {"ID_ROOMPRINT3", "Személyek hőleadása"},
                   {"ID_ROOMPRINT5", "Légcsere hőterhelése"},
                   {"ID_ROOMPRINT7", "Egyéb belső hőterhelés"},
                   {"IDS_MANTYPES+0", "könnyű, ülő tevékenység"},
                   {"IDS_FILTMODES+0", "légcsereszám alapján"},
                   {"IDS_FILTMODES+2", "megadott légáram alapján"}});
        langs.Install();
        // Against the 20 °C of the corner room this gives the 35 K on which its hand-worked losses
        // rest.
        options.Heating.OutSideTemp = -15;
        options.Heating.OutSideAverageTemp = 10;
        options.Heating.ByEN12831 = 1;
        // The program state gets a plain pointer to a member of the fixture, so it may be used
        // only while the fixture lives.
        Program().ProjektOptions = &options;
        store = std::make_unique<TDataModuleForm>(dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true,
                                                  ContainerKind::Project);
        const qint32 group = store->CreateItem(ItemCode::RoomGroup, 0, QStringLiteral("Földszint"));
        Room second = ReportCornerRoom(options, QStringLiteral("Konyha"), QStringLiteral("LT-1"));
        // Only the radiators go; the floor heating field stays, which is why the floor heating
        // mode lists two rooms and the radiator mode one.
        second.Radiators.clear();
        // A room without boundaries, whose system name differs only in case.
        Room third(&options);
        third.SetName(QStringLiteral("Kamra"));
        third.Area = 4;
        third.Height = 2.5f;
        third.Heating.Filtration.AirChangeFact = 1;
        third.Heating.Filtration.SystemName = QStringLiteral("lt-1");
        // The item is created in the group before the room is saved under the same name; the tests
        // that add rooms of their own keep this order. The checks are EXPECT because the fatal
        // ASSERT macros cannot be used in a constructor.
        for (Room *room : {&first, &second, &third}) {
            store->CreateItem(ItemCode::Room, group, room->GetName());
            EXPECT_TRUE(room->SaveToDB(*store));
            references.push_back({ItemCode::Room, room->GetName(), group});
        }
        PrintingOptions().RoomCovering = true;
        CurrentPrintSettings().PrintCategory = 3;
        CurrentPrintSettings().WithGroupNames = false;
    }

    // Sets the mode first, then builds a new report over the three rooms, so calls do not share
    // report state. The document comes as ANSI bytes and is decoded to let the tests search it as
    // a QString.
    QString Rtf(int mode)
    {
        CurrentPrintSettings().PrintMode = qint16(mode);
        TRoomReport report(&references, store.get(), {20, 20, 15, 20});
        return CodePage::Decode(CodePage::Ansi, report.RtfDocument(nullptr));
    }

    // The PDF of the mode passes qpdf's check; its text, when the tools are
    // there (empty otherwise).
    QString PdfText(int mode, bool *checked)
    {
        // Two tools decide how much is checked. Without qpdf, *checked is false and the callers
        // skip; without pdftotext, the returned text is empty and they leave out the text checks.
        // The export itself must succeed in either case.
        CurrentPrintSettings().PrintMode = qint16(mode);
        const QString file = dir.filePath(QStringLiteral("rooms%1.pdf").arg(mode));
        TRoomReport report(&references, store.get(), {20, 20, 15, 20});
        EXPECT_TRUE(report.ExportPDFToFile(nullptr, file)) << report.PdfError().toStdString();
        QByteArray out;
        int code = -1;
        *checked = Tool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}, &out, &code);
        if (*checked) {
            EXPECT_EQ(code, 0) << out.constData();
        }
        if (!Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")}, &out))
            return {};
        return QString::fromUtf8(out);
    }

    static int Count(const QString &text, const QString &what) { return int(text.count(what)); }

    TestLanguages langs;
    TProjektOptions options;
    // Declared before the store, so the store is destroyed first and the directory is removed only
    // afterwards.
    QTemporaryDir dir;
    std::unique_ptr<TDataModuleForm> store;
    // Its initializer reads options, and members are initialized in the order of declaration, so
    // options has to stay above it.
    Room first = ReportCornerRoom(options, AwkwardName, QStringLiteral("LT-1"));
    std::vector<Reference> references;
};

// Every brace that is not escaped opens or closes a group, and they pair up.
bool BracesBalance(const QString &rtf)
{
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        // A closing brace below depth 0 fails at once; "}{" would otherwise end at 0 and pass.
        if (rtf[i] == QLatin1Char('{'))
            ++depth;
        else if (rtf[i] == QLatin1Char('}') && --depth < 0)
            return false;
    }
    return depth == 0;
}

TEST_F(RoomReportTest, TableModeEscapesTheRoomNameInRtfAndKeepsItInPdf)
{
    const QString rtf = Rtf(0);
    EXPECT_TRUE(BracesBalance(rtf));
    EXPECT_EQ(Count(rtf, AwkwardRtf), 1) << rtf.toStdString();
    // The escaped form reads \{A\}, with a backslash before the closing brace, so a plain {A} can
    // only come from a name written without escaping.
    EXPECT_FALSE(rtf.contains(QStringLiteral("{A}")));
    EXPECT_EQ(Count(rtf, QStringLiteral("Konyha\\cell")), 1);
    EXPECT_EQ(Count(rtf, QStringLiteral("Kamra\\cell")), 1);
    // The rows take the room list's cells: the corner room's design heating load.
    EXPECT_TRUE(rtf.contains(QStringLiteral("836\\cell"))) << rtf.toStdString();

    bool checked = false;
    const QString text = PdfText(0, &checked);
    // The skip comes after the RTF checks, which have therefore run on machines without the PDF
    // tools too.
    if (!checked)
        GTEST_SKIP() << "qpdf is not installed";
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.contains(AwkwardName)) << text.toStdString();
    }
}

TEST_F(RoomReportTest, DetailModeHoldsDataBlockBoundariesGainsAndDiagram)
{
    // The room dialog draws the cooling diagram in the program; here a
    // stand-in picture through the same hook.
    RoomCoolingChartHooks().WriteRTF = [](const Room &, TPrintfStringStream &stream) {
        // The content of the picture does not matter. Each call has to add exactly one \pngblip to
        // the document, as these are counted below, and the hook must be in place before the
        // document is written.
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::white);
        WriteRtfPicture(PngBytes(picture), QStringLiteral("RoomDiagram"), stream, QString());
        stream.WriteText(QStringLiteral("\\pard\\plain\\par "));
    };
    const QString rtf = Rtf(1);
    EXPECT_TRUE(BracesBalance(rtf));
    // The data block of the first room: name escaped, the heating figures.
    EXPECT_TRUE(rtf.contains(QStringLiteral("{\\b ") + AwkwardRtf)) << rtf.left(3000).toStdString();
    // The five boundary losses add up: 114 + 87 + 110 + 78 + 126 = 515 W. With the 321 W of
    // filtration the heat load is 836 W.
    EXPECT_TRUE(rtf.contains(QStringLiteral("Transzmissziós hőveszteség:\\tab 515\\tab W")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("Filtrációs hőveszteség:\\tab 321\\tab W")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("Fűtési hőszükséglet:\\tab 836\\tab W")));
    // The infiltration formula written out with the room's numbers: volume 54, n50 3, shielding
    // factor 0.02, height factor 1. It gives 6.48 m3/h, less than the 27 m3/h of the air change,
    // so the latter sets the filtration loss.
    EXPECT_TRUE(rtf.contains(QStringLiteral("2*54*3*0.02*1 = ")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("Nyári hőterhelés maximuma (")));
    // The boundaries table: two rooms have it, the room without boundaries not;
    // the boundary's name is escaped, its loss shown.
    EXPECT_EQ(Count(rtf, QStringLiteral("Határoló szerkezetek:")), 2);
    EXPECT_EQ(Count(rtf, RtfUserText(QStringLiteral("Déli fal {k}")) + QStringLiteral("\\cell")), 2);
    EXPECT_TRUE(rtf.contains(QStringLiteral("114\\cell")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("126\\cell")));
    // The gain tables: occupants (9 hours on), air and the other gain.
    EXPECT_EQ(Count(rtf, QStringLiteral("Személyek hőleadása:")), 2);
    EXPECT_EQ(Count(rtf, QStringLiteral("Egyéb belső hőterhelés:")), 2);
    EXPECT_EQ(Count(rtf, RtfUserText(QStringLiteral("Gép {x}\\ű")) + QStringLiteral("\\cell")), 2);
    // EncodeRtfText is used here because the string holds control words that must stay as they
    // are; only the accented letters are encoded. RtfUserText, used for names, also escapes braces
    // and backslashes.
    const QString activity = EncodeRtfText(QStringLiteral("könnyű, ülő tevékenység\\cell \\qc\\fs16 "));
    EXPECT_TRUE(rtf.contains(QStringLiteral("2\\cell ") + activity)) << rtf.toStdString();
    const qsizetype people = rtf.indexOf(activity);
    // Cuts the text from the activity to the end of its table row, so the hour marks of other rows
    // and rooms are not counted.
    const QString hours = rtf.mid(people, rtf.indexOf(QStringLiteral("\\row"), people) - people);
    EXPECT_EQ(Count(hours, QStringLiteral("X\\cell")), 9);
    EXPECT_TRUE(rtf.contains(EncodeRtfText(QStringLiteral("megadott légáram alapján\\cell 100*("))));
    // The covering row of the window in the two rooms with boundaries, and
    // the cooling diagram of all three cooled rooms, as pictures.
    EXPECT_EQ(Count(rtf, QStringLiteral("\\pngblip")), 5);

    bool checked = false;
    const QString text = PdfText(1, &checked);
    if (!checked)
        GTEST_SKIP() << "qpdf is not installed";
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.contains(AwkwardName)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("836"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Személyek hőleadása")));
        EXPECT_TRUE(text.contains(QStringLiteral("Gép {x}\\ű")));
        EXPECT_TRUE(text.contains(QStringLiteral("Déli fal {k}")));
    }
}

TEST_F(RoomReportTest, RadiatorModeListsEachRadiatorWithItsRoomOnce)
{
    const QString rtf = Rtf(2);
    EXPECT_TRUE(BracesBalance(rtf));
    // R1 is in the first room alone: the second had its radiators cleared and the third never had
    // one. For the same reason "Konyha" must not appear in this mode.
    EXPECT_EQ(Count(rtf, QStringLiteral("R1\\cell")), 1);
    // The letter á is U+00E1, decimal 225.
    EXPECT_EQ(Count(rtf, QStringLiteral("Lapradi\\u225?tor\\cell")), 1);
    EXPECT_EQ(Count(rtf, AwkwardRtf), 1);
    EXPECT_FALSE(rtf.contains(QStringLiteral("Konyha")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("22K 600x1000\\cell")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("1000\\cell")));
    // No device database: the radiator's size is not found, and the totals
    // say so instead of printing 0.
    EXPECT_TRUE(rtf.contains(QStringLiteral("Radiátorok fűtőfelülete összesen:\\tab \\tab nem ismert")))
        << rtf.right(800).toStdString();
    EXPECT_FALSE(rtf.contains(QStringLiteral("\\tab 0.0\\tab m\\u178?")));

    bool checked = false;
    const QString text = PdfText(2, &checked);
    if (!checked)
        GTEST_SKIP() << "qpdf is not installed";
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.contains(QStringLiteral("22K 600x1000"))) << text.toStdString();
    }
}

TEST_F(RoomReportTest, FloorHeatingModeSumsTheFieldAreas)
{
    const QString rtf = Rtf(3);
    EXPECT_TRUE(BracesBalance(rtf));
    EXPECT_EQ(Count(rtf, RtfUserText(QStringLiteral("Padlófűtés 16")) + QStringLiteral("\\cell")), 2);
    EXPECT_EQ(Count(rtf, QStringLiteral("Konyha\\cell")), 1);
    // Two rooms with a field of 12.5 m2 each make 25.0; the code 178 is the superscript two of the
    // unit.
    EXPECT_TRUE(rtf.contains(QStringLiteral("területe összesen:\\tab 25.0\\tab m\\u178?"))) << rtf.right(800).toStdString();

    bool checked = false;
    const QString text = PdfText(3, &checked);
    if (!checked)
        GTEST_SKIP() << "qpdf is not installed";
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.contains(QStringLiteral("25.0"))) << text.toStdString();
    }
}

TEST_F(RoomReportTest, VentilationModeSumsFlowsBySystemNameCaseSensitively)
{
    // Takes a copy of the totals, as the report that holds them is gone when the block ends.
    std::vector<TAiringSystemItem> systems;
    {
        CurrentPrintSettings().PrintMode = 4;
        TRoomReport report(&references, store.get(), {20, 20, 15, 20});
        const QString rtf = CodePage::Decode(CodePage::Ansi, report.RtfDocument(nullptr));
        EXPECT_TRUE(BracesBalance(rtf));
        // Read only after RtfDocument has run, since the sums are wanted as they stand once the
        // document is written.
        systems = report.AiringSystems;
        // Winter 2 x 54 x 0.5 = 54 m3/h, summer 2 x 100 = 200 m3/h. The third room gives 10 x 1 =
        // 10 in winter and 0 in summer, as it has no air entry; if case were ignored, its 10 would
        // end up in this row.
        EXPECT_TRUE(rtf.contains(QStringLiteral("LT-1\\cell \\qr 54\\cell \\qr 200\\cell"))) << rtf.toStdString();
        EXPECT_TRUE(rtf.contains(QStringLiteral("lt-1\\cell \\qr 10\\cell \\qr 0\\cell"))) << rtf.toStdString();
    }
    // Two rooms of 54 m3 at 0.5 1/h with 100 m3/h of supply air each; the
    // store room of 10 m3 at 1 1/h.
    ASSERT_EQ(systems.size(), 2u);
    EXPECT_EQ(systems[0].Name, QStringLiteral("LT-1"));
    EXPECT_FLOAT_EQ(systems[0].WinterFlow, 54);
    EXPECT_FLOAT_EQ(systems[0].SummerFlow, 200);
    EXPECT_EQ(systems[1].Name, QStringLiteral("lt-1"));
    EXPECT_FLOAT_EQ(systems[1].WinterFlow, 10);

    bool checked = false;
    const QString text = PdfText(4, &checked);
    if (!checked)
        GTEST_SKIP() << "qpdf is not installed";
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.contains(QStringLiteral("LT-1"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("200")));
    }
}

TEST_F(RoomReportTest, RoomDataBlockLeavesOutWhatThePartsAndFlagsExclude)
{
    Room room = first;
    // With heating alone in the flags, the cooling block has to stay out even when Parts would let
    // it in. The 836 W are set by hand, as this test runs no calculation of its own.
    room.CalcFlags = Room::CalcHeating;
    room.Heating.Power = 836;
    struct Case {
        int Parts;
        // Whether the heating block is expected: it depends on the lowest bit of Parts, which is
        // set in 1 and 3. The room's name is expected with any of the four values, 0 included.
        bool Heating;
    } cases[] = {{0, false}, {1, true}, {2, false}, {3, true}};
    for (const Case &c : cases) {
        TPrintfStringStream rtf;
        WriteRoomReport(room, rtf, nullptr, c.Parts, &options);
        const QString text = rtf.Text();
        EXPECT_TRUE(text.contains(AwkwardRtf)) << c.Parts;
        EXPECT_EQ(text.contains(QStringLiteral("Fűtési hőszükséglet:\\tab 836")), c.Heating) << c.Parts;
        // Not cooled: no cooling block whatever the parts.
        EXPECT_FALSE(text.contains(QStringLiteral("Nyári hőterhelés"))) << c.Parts;
    }
}

TEST_F(RoomReportTest, PrintDialogOffersTheFiveModesAndSetsThePrintMode)
{
    // Has to come before the lookup and the form, which both ask for kind 3.
    RegisterRoomPrintKinds();
    const TPrintKind *kind = FindPrintKind(3);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->ItemType, ItemCode::Room);
    TPrintingForm form(nullptr, store.get(), 3);
    // The controls are found by object name, so renaming one in the form makes findChild return
    // null and stops the test at the ASSERT before the first click.
    auto *ventilation = form.findChild<QRadioButton *>(QStringLiteral("ModeRadio4"));
    auto *detail = form.findChild<QRadioButton *>(QStringLiteral("DetailRadio"));
    auto *ventilationColumns = form.findChild<QPushButton *>(QStringLiteral("ColumnButton29"));
    auto *radiatorColumns = form.findChild<QPushButton *>(QStringLiteral("ColumnButton16"));
    ASSERT_TRUE(ventilation && detail && ventilationColumns && radiatorColumns);
    EXPECT_TRUE(form.findChild<QRadioButton *>(QStringLiteral("ModeRadio2")));
    EXPECT_TRUE(form.findChild<QRadioButton *>(QStringLiteral("ModeRadio3")));
    ventilation->click();
    EXPECT_TRUE(ventilationColumns->isEnabled());
    EXPECT_FALSE(radiatorColumns->isEnabled());
    // A click switches the column buttons at once, while the test expects the chosen mode in the
    // print settings only after ReadControls has run.
    form.ReadControls();
    EXPECT_EQ(CurrentPrintSettings().PrintMode, 4);
    detail->click();
    form.ReadControls();
    EXPECT_EQ(CurrentPrintSettings().PrintMode, 1);
    EXPECT_FALSE(ventilationColumns->isEnabled());
    // CreateReport hands over a report as its base type; the cast shows that the kind builds a
    // room report and also fails on null.
    const std::unique_ptr<TBReport> report = kind->CreateReport(&references, store.get(), {});
    EXPECT_NE(dynamic_cast<TRoomReport *>(report.get()), nullptr);
}

} // namespace

namespace {

TEST_F(RoomReportTest, CoveringPictureShowsCoveredCellsAndSunPathsOnlyWhenVertical)
{
    Boundary window = first.Boundaries[1];
    // Clears the cells that the shared corner room has covered in sector 5, so the one set next is
    // the only grey cell.
    window.Covering.fill(0);
    window.Covering[3] = 0x01; // sector 3, top band
    const auto counts = [](const QImage &image, int &red, int &blue, int &grey) {
        // Starts from zero on each call, since the same three variables serve both pictures.
        red = blue = grey = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Red and blue are matched with a margin, so slightly blended line pixels count as
                // well; the grey of a covered cell must match exactly.
                if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                    ++red;
                else if (c.blue() > 200 && c.red() < 60 && c.green() < 60)
                    ++blue;
                else if (c == QColor(128, 128, 128))
                    ++grey;
            }
    };
    const QSize size(360, 180);
    int red = 0, blue = 0, grey = 0;
    // In 360 x 180 pixels a cell is 30 x 30, so sector 3 of the top band covers x 90 to 119 and y
    // 0 to 29. The point read below is 359 x 7 / 24 + 1 = 105 and 179 / 12 = 14, well inside it.
    const QImage vertical = TRoomReport::CoveringPicture(window, size, &options);
    counts(vertical, red, blue, grey);
    EXPECT_GT(red, 50);
    EXPECT_GT(blue, 50);
    EXPECT_GT(grey, 0);
    // The covered cell is grey at its middle: sector 3 of 12, band 0 of 6.
    EXPECT_EQ(vertical.pixelColor(359 * 7 / 24 + 1, 179 / 12), QColor(128, 128, 128));

    // The covered cell is still set; the tilt alone has to remove the grey and both sun paths.
    window.Gradient = 45;
    counts(TRoomReport::CoveringPicture(window, size, &options), red, blue, grey);
    EXPECT_EQ(red, 0);
    EXPECT_EQ(blue, 0);
    EXPECT_EQ(grey, 0);
}

TEST_F(RoomReportTest, ForceNewPageStartsEveryRoomOnANewPageOnPaperOnly)
{
    CurrentPrintSettings().PrintMode = 1;
    // Without cooling and covering the rooms take less space, and the test needs at least two of
    // them to share a page when no new page is forced.
    PrintingOptions().RoomCooling = false;
    PrintingOptions().RoomCovering = false;
    int together = 0;
    {
        TRoomReport report(&references, store.get(), {20, 20, 15, 20});
        report.Preview(nullptr);
        together = report.PageCount();
    }
    // Stays on to the end of the test, so the RTF document is also written with the option set and
    // must still hold no page break.
    programOptions.ForceNewPage = true;
    TRoomReport report(&references, store.get(), {20, 20, 15, 20});
    report.Preview(nullptr);
    EXPECT_EQ(report.PageCount(), 3);
    EXPECT_LT(together, 3);
    // The RTF document has no page breaks.
    EXPECT_FALSE(Rtf(1).contains(QStringLiteral("\\page")));
}

} // namespace


namespace {

TEST_F(RoomReportTest, RadiatorTotalsComeFromTheCatalogueOrSayItDoesNotGiveThem)
{
    Program().DeviceDatabase =
        std::make_shared<TDeviceDataModuleForm>(nullptr, dir.path() + QLatin1Char('/'), QStringLiteral("t.kxd"));
    // Fills the new device database from the catalogue source. The other radiator test runs
    // without one, which is why no size is found there.
    const CatalogueLoadResult loaded = LoadCatalogueSources(
        *Program().DeviceDatabase, {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
    ASSERT_TRUE(loaded.Ok()) << qPrintable(loaded.Problems.join(QLatin1Char('\n')));
    // The steel panel 11/600 of 1000 mm holds 3.15 l; an unknown family and
    // an unknown size add nothing.
    Room room = ReportCornerRoom(options, QStringLiteral("Háló"), QString());
    room.Radiators.clear();
    for (const char *family : {"Lapradiátor acél", "Nincs ilyen család"}) {
        Radiator radiator;
        radiator.Name = QStringLiteral("R");
        radiator.Family = QString::fromUtf8(family);
        radiator.Type = QStringLiteral("11/600/1000");
        room.Radiators.push_back(radiator);
    }
    // Same known family with a size the catalogue lacks, so the room ends up with three radiators,
    // and only the first has a known water content.
    Radiator odd = room.Radiators[0];
    odd.Type = QStringLiteral("11/600/9999");
    room.Radiators.push_back(odd);
    store->CreateItem(ItemCode::Room, references[0].GroupID, room.GetName());
    ASSERT_TRUE(room.SaveToDB(*store));
    // The report gets a pointer to this list, so the list must outlive both reports built on it.
    const std::vector<Reference> one{{ItemCode::Room, room.GetName(), references[0].GroupID}};
    CurrentPrintSettings().PrintMode = 2;
    TRoomReport report(&one, store.get(), {20, 20, 15, 20});
    const QString rtf = CodePage::Decode(CodePage::Ansi, report.RtfDocument(nullptr));
    EXPECT_NEAR(report.RadiatorSums.Volume, 3.15, 1e-4);
    EXPECT_EQ(report.RadiatorSums.Surface, 0);
    // The catalogue gives no heating surface for any of them, and no water
    // content for the two it does not know: neither total is printed short.
    EXPECT_EQ(report.RadiatorSums.WithoutSurface, 3);
    EXPECT_EQ(report.RadiatorSums.WithoutVolume, 2);
    // Both totals, surface and water content, must say that they are not known, even though 3.15 l
    // were summed: a partial sum would look like the whole.
    EXPECT_EQ(rtf.count(QStringLiteral(":\\tab \\tab nem ismert")), 2) << rtf.right(600).toStdString();
    EXPECT_EQ(rtf.count(QStringLiteral("R\\cell")), 3);

    // The known radiator alone: its water content is the total.
    room.Radiators.resize(1);
    // Saves under the same name, so the reference made above still finds the room, now with one
    // radiator.
    ASSERT_TRUE(room.SaveToDB(*store));
    TRoomReport known(&one, store.get(), {20, 20, 15, 20});
    const QString knownRtf = CodePage::Decode(CodePage::Ansi, known.RtfDocument(nullptr));
    // 3.15 l printed with one decimal. The surface is still not given by the catalogue, so one
    // "nem ismert" remains.
    EXPECT_TRUE(knownRtf.contains(QStringLiteral(":\\tab 3.2\\tab l\\par"))) << knownRtf.right(600).toStdString();
    EXPECT_EQ(knownRtf.count(QStringLiteral("nem ismert")), 1);
}

} // namespace

namespace {

TEST_F(RoomReportTest, VentilationTableWithoutNamedSystemsHasNoRows)
{
    CurrentPrintSettings().PrintMode = 4;
    // Counts the table rows of a fresh report. A list passed as a temporary lives until the call
    // is over, which is long enough for the pointer the report holds.
    const auto rows = [&](const std::vector<Reference> &refs) {
        TRoomReport report(&refs, store.get(), {20, 20, 15, 20});
        return CodePage::Decode(CodePage::Ansi, report.RtfDocument(nullptr)).count(QStringLiteral("\\row"));
    };
    Room unnamed = ReportCornerRoom(options, QStringLiteral("Háló"), QString());
    store->CreateItem(ItemCode::Room, references[0].GroupID, unnamed.GetName());
    ASSERT_TRUE(unnamed.SaveToDB(*store));
    // A room with an empty system name adds no row, so this is the number of title rows. One named
    // system then adds one, and the three rooms add two, as LT-1 is shared and lt-1 is separate.
    const qsizetype titles = rows({{ItemCode::Room, unnamed.GetName(), references[0].GroupID}});
    EXPECT_EQ(rows({references[0]}), titles + 1);
    EXPECT_EQ(rows(references), titles + 2);
}

TEST_F(RoomReportTest, BoundaryRowsGoOnOverPagesUnderRepeatedColumnTitles)
{
    Room big = ReportCornerRoom(options, QStringLiteral("Terem"), QString());
    // A copy, not a reference: the next line clears the list it comes from.
    const Boundary wall = big.Boundaries[0];
    big.Boundaries.clear();
    for (int i = 0; i < 90; ++i) {
        Boundary b = wall;
        b.Name = QStringLiteral("Fal %1").arg(i + 1);
        big.Boundaries.push_back(b);
    }
    store->CreateItem(ItemCode::Room, references[0].GroupID, big.GetName());
    ASSERT_TRUE(big.SaveToDB(*store));
    const std::vector<Reference> one{{ItemCode::Room, big.GetName(), references[0].GroupID}};
    CurrentPrintSettings().PrintMode = 1;
    // Leaves out the cooling part, so that the boundary table runs on to the second page and its
    // last row can be looked for there.
    PrintingOptions().RoomCooling = false;
    const QString file = dir.filePath(QStringLiteral("big.pdf"));
    TRoomReport report(&one, store.get(), {20, 20, 15, 20});
    ASSERT_TRUE(report.ExportPDFToFile(nullptr, file)) << report.PdfError().toStdString();
    // Fatal, because the text of page 2 is taken out below.
    ASSERT_GE(report.PagesRendered(), 2);
    QByteArray out;
    int code = -1;
    if (!Tool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}, &out, &code))
        GTEST_SKIP() << "qpdf is not installed";
    EXPECT_EQ(code, 0) << out.constData();
    QByteArray page2;
    if (!Tool(QStringLiteral("pdftotext"),
              {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"), QStringLiteral("2"), file,
               QStringLiteral("-")},
              &page2))
        GTEST_SKIP() << "poppler-utils are not installed";
    const QString text = QString::fromUtf8(page2);
    // The title is taken from the report's own first column, so the check follows the column set
    // in use instead of a fixed text.
    const TListHeaderFormatCol *name = report.BoundaryColumns.GetColumn(0);
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(text.contains(name->TitleText(0))) << text.toStdString();
    // The table's heading belongs to its start and must not come again; only the column titles are
    // repeated.
    EXPECT_FALSE(text.contains(QStringLiteral("Határoló szerkezetek")));
    EXPECT_TRUE(text.contains(QStringLiteral("Fal 90")));
    // The line end keeps "Fal 10" to "Fal 19" from matching, so only the very first row is ruled
    // out on this page.
    EXPECT_FALSE(text.contains(QStringLiteral("Fal 1\n")));
}

} // namespace
