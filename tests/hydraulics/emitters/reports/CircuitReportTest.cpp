// The reports of floor-heating circuits and one-pipe rounds: the list and the
// detailed layout with its parts, hydraulic data and resistances as the
// printing options ask, to PDF (checked with the PDF tools where installed)
// and RTF; the one-pipe list's totals; the radiators' column texts and the
// round's radiator table in its clipboard copy.

#include "hydraulics/emitters/EmitterTestSupport.h"
#include "support/PrintedNumbers.h"
#include "hydraulics/emitters/FloorHeatingTestRooms.h"
#include "hydraulics/network/NetworkTestProject.h"
#include "support/ReportTestSupport.h"

#include "hydraulics/emitters/reports/CircuitReports.h"
#include "hydraulics/emitters/reports/EmitterPrintKinds.h"
#include "reports/PrintKinds.h"
#include "ui/printing/PrintingForm.h"
#include "reports/columns/CellFormat.h"

#include "core/BuiltinLanguage.h"
#include "core/ClipboardStream.h"
#include "core/ItemKinds.h"
#include "core/ListHeaderFormat.h"
#include "devicedb/items/FloorHeatingDBItem.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "reports/columns/ColumnFormat.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektOptions.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include <memory>
#include <set>

using namespace emittertest;

namespace {

// Builds small floor-heating circuits and one-pipe rounds, saves them into a temporary project
// store and passes their references to the report classes, whose PDF or RTF output is then
// searched for expected texts. What is printed hangs on global state: PrintCategory names the
// kind, PrintMode is 0 for the list and 1 for the detailed layout, and PrintingOptions switches
// the parts, so the tests set these before they construct a report. The fixture resets that state
// before each test, and its helpers chain as Circuit or Round, then Save, then Rtf or Pdf. Where
// text alone proves too little, a test measures the layout through a derived report or asks a
// radiator or the print dialog directly.
class CircuitReportTest : public EmitterFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the rest builds on it. Languages, options and print
        // settings are then all given anew, so that whatever one test switches does not carry over
        // into the next.
        EmitterFixture::SetUp();
        RadiatorDBItem family = MakeRadiatorFamily(50, true, 1.3f);
        Store(family);
        TubeDBItem pipe = MakePipe();
        Store(pipe);
        StoreFloorSystem();
        // The shipped texts, so that the report reads as the user sees it.
        Languages().ClearLanguages();
        Languages().AddLanguage(BuiltinLanguage());
        Languages().SelectLanguage(QStringLiteral("Magyar"));
        Languages().SelectSecondLanguage(QStringLiteral("Magyar"));
        // Registry settings go to a temporary folder for the length of the test; TearDown clears
        // the path again.
        TRegistry::SetBaseFolder(settings.path());
        Program().ProgramOptions = &programOptions;
        Program().ProjektOptions = &options;
        programOptions.ProgramSign = false;
        PrintingOptions() = TPrintingOptions();
        CurrentPrintSettings() = TCurrentPrintSettings();
        TPrintingOptions &o = PrintingOptions();
        // The optional project data, project name, page number and date are turned off, so the
        // text searched holds the report's own content and does not change with the day.
        o.PrintingFlagsProjektData = o.PrintingFlagsProjektName = o.PrintingFlagsPageNumber = o.PrintingFlagsDate =
            false;
        RegisterFloorHeatingRounds();
        RegisterEmitterPrintKinds();
        // The rooms object belongs to the fixture, so the former source is kept here and put back
        // in TearDown before the object goes.
        previousRooms = SetFloorHeatingRooms(&rooms);
        SetOneTubeRoomTemperatures([](qint32) { return 20.0f; });
        // The name given here has the "Lakás\" prefix, while a radiator's own RoomName is plain
        // "Szoba 10". The difference lets a test tell which of the two sources a printed name came
        // from.
        SetOneTubeRoomNames([](qint32 room) { return QStringLiteral("Lakás\\Szoba %1").arg(room); });

        store = std::make_unique<TDataModuleForm>(dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true,
                                                  ContainerKind::Project);
    }
    void TearDown() override
    {
        SetFloorHeatingRooms(previousRooms);
        TRegistry::SetBaseFolder(QString());
    }

    // A floor system "Padló" of 100 mm pipe distance.
    void StoreFloorSystem()
    {
        // The name "Padló" and the single distance of 100 must agree with what AddRoom writes into
        // its fields, or those fields would refer to a system that is not in the database.
        FloorHeatDBItem item(QStringLiteral("Padló"), QStringLiteral("Padló"));
        item.Distances.push_back({100, QString()});
        FloorHeatSurfaceType s;
        s.HeatResist = 0.05f;
        // Count is 1, so only element 0 of the arrays below is filled.
        s.Count = 1;
        s.LineSteep[0] = 5;
        s.Exponent[0] = 1;
        s.SurfaceTempFactor[0] = 1;
        item.Surfaces.push_back(s);
        item.RegisterTubeD = 10;
        item.TrunkTubed = 20;
        item.TubeDMin = 14;
        item.TubeDMax = 20;
        item.Store(*Program().DeviceDatabase);
    }
    // A room with a floor field of that area and output.
    void AddRoom(qint32 roomID, float area, float power)
    {
        // A second call with the same ID would append another field that also has FieldID 0, so a
        // test calls this once for each room.
        fhtest::FakeRooms::Entry &room = rooms.Rooms[roomID];
        room.Name = QStringLiteral("Szoba %1").arg(roomID);
        FloorHeatingField f;
        f.Type = QStringLiteral("Padló");
        f.FieldID = 0;
        f.A = area;
        f.R = 0.05f;
        f.Distance = 100;
        f.Heating.Power = power;
        room.Fields.push_back(f);
    }
    // A circuit over the fields of the rooms, a fixed local resistance on
    // its hydraulics.
    FloorHeatingRound Circuit(const QString &name, const std::vector<qint32> &roomIDs)
    {
        // The rooms need not exist: an ID unknown to the fake rooms still gives the circuit a
        // field, which one test uses on purpose. An empty list gives a circuit without parts.
        FloorHeatingRound r(&options);
        r.SetName(name);
        for (ModeData &d : r.Hydraulic.Modes)
            d.Medium = networktest::TestWater(40, 30);
        for (qint32 id : roomIDs) {
            FloorHeatingRoundField f;
            // FieldID 0 is the one AddRoom hands out. The area of 10 is the circuit's own figure
            // and does not follow the area of the room's field.
            f.RoomID = id;
            f.FieldID = 0;
            f.Area = 10;
            r.Fields.push_back(f);
        }
        // Added even when there are no fields, so an empty circuit still has one row for its
        // resistance table.
        r.Hydraulic.Resists.push_back(FixedLoss(1200));
        return r;
    }
    static TResist FixedLoss(float pa)
    {
        // A loss entered directly as a pressure drop in pascals, without a database item behind
        // it. Its accented name is also searched for in the PDF.
        TResist r;
        r.SetUnique(true);
        r.Name = QStringLiteral("Osztó-gyűjtő");
        r.Mode = TResist::ModeDp;
        r.Value = pa;
        return r;
    }
    // A radiator of the family's main type "M", joined by a valve entered by
    // hand.
    static OneTubeRadiator LoopRadiator(qint32 room, float request)
    {
        OneTubeRadiator r;
        r.RoomID = room;
        r.RoomName = QStringLiteral("Szoba %1").arg(room);
        r.PowerRequest = request;
        r.Family = QStringLiteral("Teszt");
        r.SubType = QStringLiteral("M");
        r.CorrectionFactor = 1;
        r.Connection.Mode = TOneTubeRadiatorConnection::ModeValve;
        // With 0 here the stream factor and kv come from the two lines below. They show up in the
        // column texts as 35.0 and 1.00.
        r.Connection.FromDatabase = 0;
        r.Connection.StreamFactor = 0.35f;
        r.Connection.kv = 1.0f;
        return r;
    }
    OneTubeRound Round(const QString &name, int radiators, qint16 flags = 0)
    {
        // Only the first hydraulic mode gets a medium. With no radiators the round still carries
        // its fixed loss, as an empty circuit does.
        OneTubeRound round(&options);
        round.SetName(name);
        round.Flags = flags;
        // Radiator i stands in room 10 + i and the requests cycle through 300, 350, 400 and 450 W.
        // So 2 radiators give rooms 10 and 11, and 130 end at room 139, whose request is 350 W
        // since 129 % 4 is 1.
        for (int i = 0; i < radiators; ++i)
            round.Radiators.push_back(LoopRadiator(10 + i, 300 + 50 * (i % 4)));
        TMedium &m = round.Hydraulic.Modes[0].Medium;
        m.MediumType.clear();
        // The heat capacity is given by number, with the type name left blank. From 80 to 65
        // degrees is a drop of 15, so each kilogram of water gives off 4180 * 15 = 62 700 J.
        m.SpecificHeat = 4180;
        m.ForwardTemperature = 80;
        m.BackwardTemperature = 65;
        round.Hydraulic.Resists.push_back(FixedLoss(800));
        return round;
    }
    Reference Save(DBItem &item, qint16 code)
    {
        // The entry has to exist before the item can write itself into it. The reference returned
        // has the same code and name, by which the report finds the item again. Later changes to
        // the item in memory do not reach the stored copy.
        store->CreateItem(code, 0, item.GetName());
        EXPECT_TRUE(item.SaveToDB(*store));
        return {quint16(code), item.GetName(), 0};
    }
    QString Pdf(TBReport &report, const QString &name, int *pages = nullptr)
    {
        // Checks that the export succeeds and leaves a file of plausible size even where the PDF
        // tools cannot be run; in that case the result is an empty string and the caller skips its
        // text checks.
        const QString file = dir.filePath(name);
        EXPECT_TRUE(report.ExportPDFToFile(nullptr, file)) << report.PdfError().toStdString();
        // Filled before the tools are tried, so the page count is usable even when the returned
        // text is empty.
        if (pages)
            *pages = report.PagesRendered();
        EXPECT_GT(QFileInfo(file).size(), 1000);
        QByteArray out;
        int code = -1;
        if (!RunReportTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}, &out, &code))
            return {};
        EXPECT_EQ(code, 0) << out.constData();
        // The -layout switch keeps the words of a table row side by side, and the lone dash sends
        // the text to standard output.
        if (!RunReportTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")}, &out))
            return {};
        const QString text = QString::fromUtf8(out);
        ExpectTheDocumentLanguagesSeparator(text);
        return text;
    }
    // The document comes as ANSI bytes; they are decoded so that headings with letters such as ő
    // and ű can be compared with ordinary strings.
    static QString Rtf(TBReport &report) { return CodePage::Decode(CodePage::Ansi, report.RtfDocument(nullptr)); }
    static void ExpectNoKeys(const QString &text)
    {
        // Matches a text key printed in place of its text: "#ID_" or "#IDS_" anywhere, or "IDS_"
        // followed by a capital letter.
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("#IDS?_|IDS_[A-Z]"))))
            << text.toStdString();
    }

    QTemporaryDir settings;
    TProgramOptions programOptions;
    TProjektOptions options;
    ScriptedPrompts prompts;
    fhtest::FakeRooms rooms;
    // Not owned; held only to be handed back.
    FloorHeatingRoomSource *previousRooms = nullptr;
    // Declared last and therefore destroyed first, while the options and rooms above still exist.
    std::unique_ptr<TDataModuleForm> store;
};

// These must equal the Hungarian texts letter for letter. A heading stands once for each item that
// has the part, so counting headings counts the part tables; the English test has its own strings.
const QString RadiatorsHeading = QStringLiteral("A kör radiátorai:");
const QString FieldsHeading = QStringLiteral("A kör padlófűtési mezői:");
const QString HydraulicHeading = QStringLiteral("Hidraulika:");
const QString ResistHeading = QStringLiteral("Helyi ellenállások:");

TEST_F(CircuitReportTest, ADetailedRoundPrintsItsRadiatorsInLoopOrderWithHydraulicsAndResistances)
{
    // The list holds rooms 10 and 11 in that order, so with Reverse set room 11 has to be printed
    // before room 10.
    OneTubeRound reversed = Round(QStringLiteral("Kör R"), 2, OneTubeRound::Reverse);
    std::vector<Reference> refs = {Save(reversed, ItemCode::OneTubeRound)};
    CurrentPrintSettings().PrintCategory = FactoryType::OneTubeRound;
    CurrentPrintSettings().PrintMode = 1;
    TOneTubeRoundReport report(&refs, store.get(), {20, 20, 15, 20});
    const QString text = Pdf(report, QStringLiteral("round.pdf"));
    // The skip comes only after Pdf has checked the export itself, so a machine without the tools
    // still tests the writing of the file.
    if (text.isEmpty())
        GTEST_SKIP() << "qpdf or poppler-utils are not installed";
    EXPECT_TRUE(text.contains(QStringLiteral("Kör R")));
    EXPECT_TRUE(text.contains(RadiatorsHeading)) << text.toStdString();
    // The water reaches the last radiator of the list first.
    const qsizetype first = text.indexOf(QStringLiteral("Lakás\\Szoba 11"));
    const qsizetype second = text.indexOf(QStringLiteral("Lakás\\Szoba 10"));
    ASSERT_GE(first, 0) << text.toStdString();
    // If the second name were not found its index would be -1, which fails this comparison as
    // well, since the first index is at least 0 here.
    EXPECT_GT(second, first);
    EXPECT_TRUE(text.contains(HydraulicHeading));
    EXPECT_TRUE(text.contains(ResistHeading));
    EXPECT_TRUE(text.contains(QStringLiteral("Osztó-gyűjtő")));
    ExpectNoKeys(text);
}

TEST_F(CircuitReportTest, ADetailedCircuitPrintsItsFieldsAndAFieldWithoutRoomStaysEmpty)
{
    AddRoom(1, 12, 900);
    // Room 99 is never added, so the report can look up neither its name nor its field.
    FloorHeatingRound circuit = Circuit(QStringLiteral("PF-1"), {1, 99});
    std::vector<Reference> refs = {Save(circuit, ItemCode::FloorHeatingRound)};
    CurrentPrintSettings().PrintCategory = FactoryType::FloorHeatingRound;
    CurrentPrintSettings().PrintMode = 1;
    TFloorHeatingReport report(&refs, store.get(), {20, 20, 15, 20});
    const QString rtf = Rtf(report);
    // The field of the missing room 99 is a row of empty cells: the room's
    // name stands once in each block of the table's columns.
    const qsizetype blocks = rtf.count(QStringLiteral("Helyis\\u233?gn\\u233?v\\cell"));
    EXPECT_GE(blocks, 1) << rtf.toStdString();
    // The closing \cell ties the match to the whole cell text, so "Szoba 1" would not be found
    // inside "Szoba 10". With two blocks both counts would be 2; a row for room 99 that repeated
    // the first room's name would make them differ.
    EXPECT_EQ(rtf.count(QStringLiteral("Szoba 1\\cell")), blocks) << rtf.toStdString();
    EXPECT_FALSE(rtf.contains(QStringLiteral("Szoba 99")));
    // The PDF gets a report object of its own rather than the one already rendered to RTF.
    TFloorHeatingReport printed(&refs, store.get(), {20, 20, 15, 20});
    const QString text = Pdf(printed, QStringLiteral("circuit.pdf"));
    if (text.isEmpty())
        GTEST_SKIP() << "qpdf or poppler-utils are not installed";
    EXPECT_TRUE(text.contains(QStringLiteral("PF-1")));
    EXPECT_TRUE(text.contains(FieldsHeading)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Szoba 1")));
    EXPECT_TRUE(text.contains(HydraulicHeading));
    EXPECT_TRUE(text.contains(ResistHeading));
    ExpectNoKeys(text);
}

// The field table of a circuit is laid out by the report frame: every cell's
// text and every word of its titles fits its column at the table's size,
// the columns stay on the page body, and a table too wide for it even at the
// smallest size goes on in blocks of columns that together show them all.
TEST_F(CircuitReportTest, ACircuitsFieldTableFitsItsTextsIntoItsColumns)
{
    // Hooks into the printing of the part rows and measures each row's texts against the column
    // widths the report itself chose. It reaches into the layout state of the base class, so a
    // change to the detail steps or column blocks has to be followed here.
    class CheckedReport : public TFloorHeatingReport {
    public:
        using TFloorHeatingReport::TFloorHeatingReport;
        int PrintSection(int kind, TRect &rect) override
        {
            // The check runs ahead of the base call, while DetailStep and PartBlocks still
            // describe the row about to be printed.
            if (kind == Item && DetailStep == StepPartRows && PartBlocks.Ready)
                Check(PartBlocks.Blocks[PartBlocks.Current]);
            return TFloorHeatingReport::PrintSection(kind, rect);
        }
        // Widths as the frame measures them: the body face unhinted, scripts
        // at two thirds.
        static double Width(const QString &markup, int size)
        {
            // Built once and measured at 100 pixels, then scaled: a text 300 wide here counts as
            // 90 at size 30. Hinting and kerning are off, so widths grow evenly with the size and
            // the tokens can be added up one by one.
            static const QFontMetricsF metrics = [] {
                QFont font(QStringLiteral("Liberation Serif"));
                font.setPixelSize(100);
                font.setHintingPreference(QFont::PreferNoHinting);
                font.setKerning(false);
                return QFontMetricsF(font);
            }();
            double width = 0, scale = 1;
            QString rest = markup, token;
            while (!rest.isEmpty()) {
                // The code returned belongs to the mark after the token, so the token is added at
                // the old scale and the new scale holds from the next one on. For an m with a
                // raised 2, the m counts in full and the 2 at two thirds. The loop ends because
                // each call takes its token off the front of the rest.
                const int code = NextTitleToken(rest, token);
                width += metrics.horizontalAdvance(token) * scale;
                if (code == tmSuperscript || code == tmSubscript)
                    scale = 2.0 / 3.0;
                else if (code == tmPlain)
                    scale = 1;
            }
            return width * size / 100;
        }
        void Check(TListHeaderFormat &block)
        {
            // The size the report picks for this block; the texts below are measured at the same
            // size, as a text may fit at one size and not at another.
            const int size = FitTable(block);
            const std::vector<int> widths = ColumnWidths(block);
            long total = 0;
            for (int p = 0; p < block.ColumnCount(); ++p) {
                const TListHeaderFormatCol *column = block.GetColumn(p);
                if (!column->Visible)
                    continue;
                // Gathered over all blocks, since a single block may show just some of the
                // columns. The test compares the set with the full column list at the end.
                Shown.insert(column->ID);
                // The text may take 4 units less than the column: a width of 100 leaves 96.
                const int room = widths[size_t(p)] - 4;
                total += widths[size_t(p)];
                const QString cell = PartCell(*column);
                // A cell must fit as a whole, whereas a title needs only its single words to fit,
                // because it can be broken at blanks. Misfits are collected instead of stopping at
                // the first, so one run lists them together.
                if (Width(cell, size) > room)
                    Faults << QStringLiteral("cell %1 '%2' %3 > %4")
                                  .arg(column->ID)
                                  .arg(cell)
                                  .arg(Width(cell, size))
                                  .arg(room);
                for (int r = 0; r < block.TitleRows; ++r) {
                    // Only the part of the title before the first "\;" is measured.
                    const QString title = column->TitleText(r).section(QStringLiteral("\\;"), 0, 0);
                    for (const QString &word : title.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                        if (Width(word, size) > room)
                            Faults << QStringLiteral("title %1 '%2' %3 > %4")
                                          .arg(column->ID)
                                          .arg(word)
                                          .arg(Width(word, size))
                                          .arg(room);
                }
            }
            // Hidden columns were left out of the sum, so this compares the printed width of the
            // block with the page body.
            if (total > Rect.Width())
                Faults << QStringLiteral("row %1 > body %2").arg(total).arg(Rect.Width());
            ++Checked;
        }
        std::set<qint16> Shown;
        QStringList Faults;
        int Checked = 0;
    };
    for (qint32 id : {1, 2, 3})
        AddRoom(id, 12.5f + float(id), 900);
    // Two long names press on the room column. Room 3 keeps its short name without accents, so
    // that the RTF check below can count it without escapes.
    rooms.Rooms[1].Name = QStringLiteral("Fürdőszoba és mosókonyha a tetőtérben");
    rooms.Rooms[2].Name = QStringLiteral("Nappali, étkező és konyha");
    FloorHeatingRound circuit = Circuit(QStringLiteral("PF-hosszú"), {1, 2, 3});
    std::vector<Reference> refs = {Save(circuit, ItemCode::FloorHeatingRound)};
    CurrentPrintSettings().PrintCategory = FactoryType::FloorHeatingRound;
    CurrentPrintSettings().PrintMode = 1;
    // The factory can be called for more than one report, so it has to make an equal one each
    // time, and what it captures must outlive them. It makes nothing but CheckedReport, which is
    // what allows the static_cast below.
    std::unique_ptr<TBReport> made = TBReport::WithTwin([&]() -> std::unique_ptr<TBReport> {
        return std::make_unique<CheckedReport>(&refs, store.get(), TMarginsMM{20, 20, 15, 20});
    });
    auto &report = static_cast<CheckedReport &>(*made);
    const QString text = Pdf(report, QStringLiteral("fields.pdf"));
    // Without this an empty fault list would also pass if the hook had never run. Three fields
    // give at least three rows to check.
    EXPECT_GE(report.Checked, 3);
    EXPECT_TRUE(report.Faults.isEmpty()) << report.Faults.join(QLatin1Char('\n')).toStdString();
    // No column is dropped.
    for (int p = 0; p < report.PartColumns.ColumnCount(); ++p)
        if (report.PartColumns.GetColumn(p)->Visible) {
            EXPECT_TRUE(report.Shown.count(report.PartColumns.GetColumn(p)->ID)) << p;
        }
    if (!text.isEmpty()) {
        // The table may go on in several blocks, but its heading is printed only above the first.
        EXPECT_EQ(text.count(FieldsHeading), 1) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Fürdőszoba és mosókonyha a tetőtérben"))) << text.toStdString();
    }
    // The RTF, whose cells take the layout's widths, goes on in blocks of
    // columns too, each beginning with the room's name, under one heading.
    TFloorHeatingReport copied(&refs, store.get(), {20, 20, 15, 20});
    const QString rtf = Rtf(copied);
    EXPECT_EQ(rtf.count(FieldsHeading), 1);
    // The room's name stands once in each block, so two matches mean that the table was split at
    // least once.
    EXPECT_GE(rtf.count(QStringLiteral("Szoba 3\\cell")), 2) << rtf.toStdString();
}

TEST_F(CircuitReportTest, TheDetailedRtfFollowsThePrintingOptions)
{
    AddRoom(1, 12, 900);
    FloorHeatingRound circuit = Circuit(QStringLiteral("PF-1"), {1});
    // This circuit and the round "Kör 0" have no parts but do have hydraulics and a loss. That is
    // why the full case below expects 1 part table but 2 hydraulic blocks and 2 resistance tables.
    FloorHeatingRound empty = Circuit(QStringLiteral("PF-üres"), {});
    OneTubeRound round = Round(QStringLiteral("Kör 1"), 2);
    OneTubeRound bare = Round(QStringLiteral("Kör 0"), 0);
    std::vector<Reference> circuits = {Save(circuit, ItemCode::FloorHeatingRound),
                                       Save(empty, ItemCode::FloorHeatingRound)};
    std::vector<Reference> rounds = {Save(round, ItemCode::OneTubeRound), Save(bare, ItemCode::OneTubeRound)};
    CurrentPrintSettings().PrintMode = 1;
    // Per item set: the part tables, hydraulic blocks and resistance tables.
    // A circuit without parts has no parts heading; the resistances come
    // only with the hydraulic data.
    const struct {
        bool Parts, Hydraulic, Resists;
        int PartTables, Hydraulics, ResistTables;
    } cases[] = {{true, true, true, 1, 2, 2},
                 {false, true, true, 0, 2, 2},
                 {true, true, false, 1, 2, 0},
                 {true, false, true, 1, 0, 0},
                 {false, false, false, 0, 0, 0}};
    for (const auto &c : cases) {
        TPrintingOptions &o = PrintingOptions();
        // Both kinds get the same switches, so one row of expected counts serves both reports.
        // Each case sets all six, and nothing is left over from the case before.
        o.FloorHeatingFields = o.OneTubeRoundRadiators = c.Parts;
        o.FloorHeatingHydraulic = o.OneTubeRoundHydraulic = c.Hydraulic;
        o.FloorHeatingResists = o.OneTubeRoundResists = c.Resists;
        const std::string label = testing::PrintToString(std::make_tuple(c.Parts, c.Hydraulic, c.Resists));
        // Has to be set again on each pass, because the second half of the loop leaves the
        // category on the one-pipe rounds.
        CurrentPrintSettings().PrintCategory = FactoryType::FloorHeatingRound;
        TFloorHeatingReport fh(&circuits, store.get(), {});
        const QString a = Rtf(fh);
        EXPECT_EQ(a.count(FieldsHeading), c.PartTables) << label;
        EXPECT_EQ(a.count(HydraulicHeading), c.Hydraulics) << label;
        EXPECT_EQ(a.count(ResistHeading), c.ResistTables) << label;
        CurrentPrintSettings().PrintCategory = FactoryType::OneTubeRound;
        TOneTubeRoundReport ot(&rounds, store.get(), {});
        const QString b = Rtf(ot);
        EXPECT_EQ(b.count(RadiatorsHeading), c.PartTables) << label;
        EXPECT_EQ(b.count(HydraulicHeading), c.Hydraulics) << label;
        EXPECT_EQ(b.count(ResistHeading), c.ResistTables) << label;
        ExpectNoKeys(a + b);
    }
}

TEST_F(CircuitReportTest, TheRoundListEndsWithTheRadiatorsTotalsAndTheCircuitListWithNothing)
{
    OneTubeRound first = Round(QStringLiteral("Kör 1"), 2);
    OneTubeRound second = Round(QStringLiteral("Kör 2"), 3);
    // Saved before the calculation below, so the report works from uncalculated copies and must
    // arrive at the same totals by itself.
    std::vector<Reference> rounds = {Save(first, ItemCode::OneTubeRound), Save(second, ItemCode::OneTubeRound)};
    // The totals as the rounds' own sums give them after their calculation.
    float surface = 0, volume = 0;
    for (OneTubeRound *r : {&first, &second}) {
        ASSERT_TRUE(r->Calculate());
        // Adds to the two variables rather than replacing them, so after both rounds they cover 2
        // + 3 = 5 radiators.
        r->SumSurfaceAndVolume(surface, volume);
    }
    // With totals of zero the comparisons below would prove nothing.
    ASSERT_GT(surface, 0);
    CurrentPrintSettings().PrintMode = 0;
    CurrentPrintSettings().PrintCategory = FactoryType::OneTubeRound;
    TOneTubeRoundReport report(&rounds, store.get(), {});
    const QString rtf = Rtf(report);
    // The document is Hungarian: the decimal comma.
    const auto comma = [](float v) { return QString::number(v, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')); };
    EXPECT_TRUE(rtf.contains(QStringLiteral(":\\tab %1\\tab m\\u178?").arg(comma(surface)))) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(QStringLiteral(":\\tab %1\\tab l\\par").arg(comma(volume))));
    EXPECT_FLOAT_EQ(report.Surface, surface);
    // The report is made through a factory here because laying out pages can take more than one
    // rendering. A rendering that added to the same total again would print a multiple of the
    // surface.
    std::unique_ptr<TBReport> printed = TBReport::WithTwin([&]() -> std::unique_ptr<TBReport> {
        return std::make_unique<TOneTubeRoundReport>(&rounds, store.get(), TMarginsMM{});
    });
    const QString text = Pdf(*printed, QStringLiteral("rounds.pdf"));
    // Counted once, whatever renderings the page layout needs.
    EXPECT_FLOAT_EQ(static_cast<TOneTubeRoundReport &>(*printed).Surface, surface);
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.contains(QStringLiteral("Kör 2")));
        EXPECT_TRUE(text.contains(comma(surface))) << text.toStdString();
    }

    AddRoom(1, 12, 900);
    FloorHeatingRound circuit = Circuit(QStringLiteral("PF-1"), {1});
    std::vector<Reference> circuits = {Save(circuit, ItemCode::FloorHeatingRound)};
    CurrentPrintSettings().PrintCategory = FactoryType::FloorHeatingRound;
    TFloorHeatingReport fh(&circuits, store.get(), {});
    const QString list = Rtf(fh);
    EXPECT_TRUE(list.contains(QStringLiteral("PF-1")));
    // The closing \par limits the match to a line that ends in m², as the totals line does; a unit
    // inside a table cell is not meant.
    EXPECT_FALSE(list.contains(QStringLiteral("m\\u178?\\par"))) << list.toStdString();
}

TEST_F(CircuitReportTest, ARadiatorTableOverAPageBreakRepeatsItsTitles)
{
    // Far more rows than one page holds, so the table has to break. The last radiator is in room
    // 139, and finding it shows that no rows are lost at the end.
    OneTubeRound round = Round(QStringLiteral("Hosszú kör"), 130);
    std::vector<Reference> refs = {Save(round, ItemCode::OneTubeRound)};
    CurrentPrintSettings().PrintCategory = FactoryType::OneTubeRound;
    CurrentPrintSettings().PrintMode = 1;
    TOneTubeRoundReport report(&refs, store.get(), {20, 20, 15, 20});
    int pages = 0;
    const QString text = Pdf(report, QStringLiteral("long.pdf"), &pages);
    EXPECT_GE(pages, 2);
    if (text.isEmpty())
        GTEST_SKIP() << "qpdf or poppler-utils are not installed";
    // The room column's title stands over the table on every page it runs
    // over.
    EXPECT_GE(text.count(QStringLiteral("Helyiség")), 2) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Lakás\\Szoba 139")));
}

TEST_F(CircuitReportTest, ARadiatorsColumnTextsFollowTheirTypes)
{
    OneTubeRound round = Round(QStringLiteral("Kör 1"), 1);
    // Comes before the powers are set by hand below, so that the calculation cannot overwrite
    // them. It also supplies the output and the recommended type that the expected texts are built
    // from.
    ASSERT_TRUE(round.Calculate());
    OneTubeRadiator &r = round.Radiators[0];
    r.UsefulPower = 12;
    r.UnusefulPower = 3;
    TListHeaderFormat format;
    ASSERT_TRUE(LoadFromResource(format, QStringLiteral("RoundRadiatorsTitle")));
    ASSERT_GT(format.ColumnCount(), 10);
    // Looks the column up by its ID, not its position, so reordering the layout does not disturb
    // the test. It reads the radiator anew at each call, and an unknown ID is reported as a
    // failure.
    const auto text = [&](qint16 id) {
        for (int p = 0; p < format.ColumnCount(); ++p)
            if (format.GetColumn(p)->ID == id)
                return r.GetColumnText(*format.GetColumn(p), ProgramHydraulicContext());
        ADD_FAILURE() << "no column " << id;
        return QString();
    };
    const struct {
        qint16 Id;
        QString Expected;
    } cases[] = {
        {0, QStringLiteral("Lakás\\Szoba 10")},
        {1, QStringLiteral("Teszt")},
        {7, r.RecommendedType},
        {12, QStringLiteral("35.0")},
        {13, QStringLiteral("1.00")},
        {15, QStringLiteral("12")},
        {16, QStringLiteral("3")},
        {17, QStringLiteral("300")},
        {18, QString::number(std::floor(300 - r.GetOutput() - 12 + 0.5), 'f', 0)},
        {3, QString::number(std::floor(r.GetOutput() + 0.5), 'f', 0)},
    };
    // Column 7 is compared with this same field, so two empty strings would otherwise count as a
    // match.
    ASSERT_FALSE(r.RecommendedType.isEmpty());
    for (const auto &c : cases)
        EXPECT_EQ(text(c.Id), c.Expected) << c.Id;
    // Without the checker the radiator names the room it was made for.
    SetOneTubeRoomNames({});
    EXPECT_EQ(text(0), QStringLiteral("Szoba 10"));
}

TEST_F(CircuitReportTest, TheRoundsCopyHeadsItsRadiatorTableWithTexts)
{
    OneTubeRound round = Round(QStringLiteral("Kör 1"), 2);
    TClipboardStream clip;
    ASSERT_TRUE(round.CopyToClipboard(clip, nullptr));
    const QString rtf = clip.RtfPart.Text();
    // The RTF mark of a heading row, which a word processor repeats on each page the table runs
    // over.
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\trhdr"))) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(QStringLiteral("Radiátorok:\\par"))) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(QStringLiteral("Helyiség\\cell Hőigény [W]\\cell"))) << rtf.toStdString();
    ExpectNoKeys(rtf);
    // The spreadsheet's titles are texts, not keys.
    for (int k = 0; k <= 20; ++k)
        EXPECT_FALSE(Languages().GetLanguageText(QStringLiteral("IDS_ONETUBEROUNDBIFFTITLE+%1").arg(k)).isEmpty()) << k;
}

TEST_F(CircuitReportTest, InEnglishTheReportsHaveTheirTextsAndTitles)
{
    // Switches the interface over from the Hungarian chosen in SetUp; the second language needs
    // its own call below.
    ASSERT_TRUE(SelectEnglishUserInterface(true));
    Languages().SelectSecondLanguage(QStringLiteral("English"));
    AddRoom(1, 12, 900);
    FloorHeatingRound circuit = Circuit(QStringLiteral("PF-1"), {1});
    OneTubeRound round = Round(QStringLiteral("Kör 1"), 2);
    std::vector<Reference> circuits = {Save(circuit, ItemCode::FloorHeatingRound)};
    std::vector<Reference> rounds = {Save(round, ItemCode::OneTubeRound)};
    CurrentPrintSettings().PrintMode = 1;
    CurrentPrintSettings().PrintCategory = FactoryType::FloorHeatingRound;
    TFloorHeatingReport fh(&circuits, store.get(), {});
    const QString a = Rtf(fh);
    CurrentPrintSettings().PrintCategory = FactoryType::OneTubeRound;
    TOneTubeRoundReport ot(&rounds, store.get(), {});
    const QString b = Rtf(ot);
    // The marks \ql, \qc and \qr stand for left, centred and right, so these strings check the
    // alignment of the columns along with their titles.
    for (const char *text : {"Floor-heating fields of the circuit:", "Heated area:", "Connection of the fields:",
                             "\\ql Room\\cell \\qc Field\\cell \\ql System\\cell"})
        EXPECT_TRUE(a.contains(QString::fromUtf8(text))) << text << "\n" << a.toStdString();
    // The chosen size without the list's colour mark and its blank.
    for (const char *text : {"Radiators of the round:", "\\ql Recommended\\cell \\ql Chosen\\cell",
                             "\\ql S1\\cell \\qr 300\\cell"})
        EXPECT_TRUE(b.contains(QString::fromUtf8(text))) << text << "\n" << b.toStdString();
    ExpectNoKeys(a + b);
}

TEST_F(CircuitReportTest, ThePrintDialogOffersBothKindsWithTheirParts)
{
    const struct {
        int Kind;
        int Parts;
    } cases[] = {{FactoryType::OneTubeRound, 24}, {FactoryType::FloorHeatingRound, 19}};
    for (const auto &c : cases) {
        const TPrintKind *kind = FindPrintKind(c.Kind);
        ASSERT_NE(kind, nullptr) << c.Kind;
        std::vector<int> captions;
        for (const TPrintKindControl &control : kind->Controls)
            captions.push_back(control.Caption);
        // Only the fourth and fifth captions differ between the kinds: the part and its columns
        // are 24 and 25 for rounds, 19 and 20 for circuits. The same numbers name the controls
        // looked up below, PartBox19 and ColumnButton20.
        EXPECT_EQ(captions, (std::vector<int>{0, 1, 2, c.Parts, c.Parts + 1, 21, 22, 23})) << c.Kind;
        for (int caption : captions)
            EXPECT_FALSE(Languages().GetLanguageText(QStringLiteral("IDS_PRINTINGCONTROLS+%1").arg(caption)).isEmpty())
                << caption;
    }

    // The dialog of the circuit list: the fields and their columns are
    // offered with the detailed layout, and it makes the circuit report.
    AddRoom(1, 12, 900);
    FloorHeatingRound circuit = Circuit(QStringLiteral("PF-1"), {1});
    Save(circuit, ItemCode::FloorHeatingRound);
    TPrintingForm form(nullptr, store.get(), FactoryType::FloorHeatingRound);
    auto *table = form.findChild<QRadioButton *>(QStringLiteral("TableRadio"));
    auto *detail = form.findChild<QRadioButton *>(QStringLiteral("DetailRadio"));
    auto *fields = form.findChild<QCheckBox *>(QStringLiteral("PartBox19"));
    auto *fieldColumns = form.findChild<QPushButton *>(QStringLiteral("ColumnButton20"));
    // findChild gives null for a name it does not find, so a renamed control stops the test here
    // instead of crashing it.
    ASSERT_TRUE(table && detail && fields && fieldColumns);
    table->click();
    EXPECT_FALSE(fields->isEnabled());
    detail->click();
    EXPECT_TRUE(fields->isEnabled());
    EXPECT_TRUE(fieldColumns->isEnabled());
    // The fields are ticked at the start, so this click unticks them and the column button goes
    // grey. The second click ticks them again, which is needed because a disabled button ignores
    // click().
    fields->click();
    EXPECT_FALSE(fieldColumns->isEnabled());
    fields->click();
    QString opened;
    // Takes the place of the column settings window, so nothing waits for the user, and notes
    // which layout the button would open. Column 200 must be in the format handed over.
    form.ShowColumnSettings = [&](TListHeaderFormat &format, const QString &layoutName) {
        opened = layoutName;
        EXPECT_GE(format.PositionOf(200), 0);
    };
    fieldColumns->click();
    EXPECT_EQ(opened, QStringLiteral("RoundFloorFieldsTableReport"));
    const std::unique_ptr<TBReport> report = form.CreateReport();
    // The cast gives null both for no report and for one of another kind.
    EXPECT_NE(dynamic_cast<TFloorHeatingReport *>(report.get()), nullptr);
    // The form has to write the chosen detailed layout back into the shared settings, where the
    // reports read it.
    EXPECT_EQ(CurrentPrintSettings().PrintMode, 1);
}

} // namespace
