// The reports of pipe sections, network points, pressure limiters and
// differential-pressure regulators: each element is calculated by itself
// before it is printed, in table and detail mode, to PDF (checked with the
// PDF tools where installed), RTF and the preview; and the print dialog that
// makes them.

#include "support/ReportTestSupport.h"
#include "support/PrintedNumbers.h"
#include "hydraulics/network/ElementTestSupport.h"

#include "hydraulics/network/reports/NetworkElementReport.h"
#include "hydraulics/network/reports/SectionReport.h"
#include "ui/printing/PrintingForm.h"
#include "hydraulics/network/reports/NetworkPrintKinds.h"

#include "core/BuiltinLanguage.h"
#include "core/ItemKinds.h"
#include "core/PrintfStringStream.h"
#include "hydraulics/network/HydraulicCalc.h"
#include "platform/CodePage.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace networktest;

namespace {

// Every test starts from the same small project. SetUp stores two sections in one group, a point,
// a limiter, a regulator, two consumers and two heat changers, and keeps a Reference list for each
// kind. A test sets the process-wide print settings, gives one of those lists and the store to a
// report, and searches the text that Pdf or Rtf returns. The reports hold pointers or read global
// options, so the fixture's members must outlive each report.
class NetworkReportTest : public ElementFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first because the code below uses what it provides, such as
        // the options and the temporary directory.
        ElementFixture::SetUp();
        // The shipped texts, so that the report lines read as the user sees
        // them.
        Languages().ClearLanguages();
        // The language has to be in the list before it can be selected by name, and the list was
        // emptied just above.
        Languages().AddLanguage(BuiltinLanguage());
        Languages().SelectLanguage(QStringLiteral("Magyar"));
        Languages().SelectSecondLanguage(QStringLiteral("Magyar"));
        TRegistry::SetBaseFolder(settings.path());
        // The program gets pointers to the fixture's own options, not copies. A test that later
        // sets programOptions.ForceNewPage therefore changes what the next report sees.
        Program().ProgramOptions = &programOptions;
        Program().ProjektOptions = &options;
        programOptions.ProgramSign = false;
        // These options are shared by the whole process and the tests change them without putting
        // them back, so each test has to begin with fresh defaults.
        PrintingOptions() = TPrintingOptions();
        CurrentPrintSettings() = TCurrentPrintSettings();
        // A print of an element list, as the print dialog sets it (0 would
        // be a network view, whose reports have column titles of their own).
        CurrentPrintSettings().PrintCategory = FactoryType::NormalSection;
        TPrintingOptions &o = PrintingOptions();
        // The tests search and count over whole pages. A project name, a date or a page number
        // printed there would be searched along with the elements.
        o.PrintingFlagsProjektData = o.PrintingFlagsProjektName = o.PrintingFlagsPageNumber = o.PrintingFlagsDate =
            false;

        store = std::make_unique<TDataModuleForm>(dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true,
                                                  ContainerKind::Project);
        // The returned number identifies the group. Both sections are saved under it, which is why
        // their printed names begin with "Felszálló 1 - ".
        riser = store->CreateItem(ItemCode::NormalSectionGroup, 0, QStringLiteral("Felszálló 1"));
        TNormalSection first = FirstSection();
        Save(first, ItemCode::NormalSection, riser);
        TNormalSection second = Section(QString::fromUtf16(u"K2\u2014K3"), 300);
        Save(second, ItemCode::NormalSection, riser);
        // A reference finds its element by kind, name and group. The name is read back with
        // GetName, as Save does when it creates the entry, so the two match even if setting or
        // resolving a name alters it.
        sections = {{ItemCode::NormalSection, first.GetName(), riser}, {ItemCode::NormalSection, second.GetName(), riser}};

        TNormalPoint point;
        point.SetName(QStringLiteral("K2"));
        point.ResolveNameMacros();
        point.Type = QStringLiteral("T-idom");
        point.Size = QStringLiteral("DN20");
        Save(point, ItemCode::NormalPoint, 0);
        points = {{ItemCode::NormalPoint, point.GetName(), 0}};

        // Two of opening pressure, volume and maximum pressure given: on the
        // DN20 line of 5000 Pa per m³/h, 20000 Pa opening and 1 m³/h reach
        // 25000 Pa; the stored maximum is stale.
        TPressureLimiter limiter;
        limiter.SetName(QString::fromUtf16(u"E1\u2014V1"));
        // This mode makes the maximum pressure the computed value and leaves opening pressure and
        // volume as input. Another mode would not give the 25000 Pa that the detail report is
        // checked for.
        limiter.CalculationMode = TPressureLimiter::ComputeMaxPressure;
        limiter.OpenPressure = 20000;
        limiter.Volume = 1;
        limiter.Hydraulic.Valve[0].Type = QStringLiteral("OV");
        limiter.Hydraulic.Valve[0].Size = QStringLiteral("DN20");
        Save(limiter, ItemCode::PressureLimiter, 0);
        limiters = {{ItemCode::PressureLimiter, limiter.GetName(), 0}};

        // 360 kg/h at 10 kPa set value and 10 kPa minimal loss: the DN20
        // controller holds 6545 Pa and needs 16545 Pa at its inlet; stored
        // without any result.
        TPressureDifference regulator;
        regulator.SetName(QString::fromUtf16(u"E2\u2014V2"));
        regulator.ReferencePressure = 10000;
        regulator.MinimalPressureLoss = 10000;
        regulator.Hydraulic.Valve[0].Type = QStringLiteral("DPC");
        ModeData &d = regulator.Hydraulic.Modes[0];
        d.Active = 1;
        d.Volume = 360;
        // The flow is given in kg/h, so the density is needed to get a volume: 360 kg/h at 1000
        // kg/m³ is 0.36 m³/h.
        d.Medium.Ro = 1000;
        Save(regulator, ItemCode::PressureDifference, 0);
        regulators = {{ItemCode::PressureDifference, regulator.GetName(), 0}};

        // 5000 W between 70 and 50 °C of a medium of 4200 J/kgK: 214.3 kg/h
        // once calculated; stored with a stale flow. The first has a ball
        // valve, the second no resistance.
        TConsumer withResist = KnownConsumer(QStringLiteral("F{1}"));
        withResist.Hydraulic.Resists.resize(1);
        withResist.Hydraulic.Resists[0].SetUnique(true);
        withResist.Hydraulic.Resists[0].Name = QStringLiteral("Gömbcsap");
        withResist.Hydraulic.Resists[0].Mode = TResist::ModeDp;
        withResist.Hydraulic.Resists[0].Value = 150;
        Save(withResist, ItemCode::Consumer, 0);
        TConsumer bare = KnownConsumer(QStringLiteral("F2"));
        Save(bare, ItemCode::Consumer, 0);
        consumers = {{ItemCode::Consumer, withResist.GetName(), 0}, {ItemCode::Consumer, bare.GetName(), 0}};

        // A heat exchanger with its own vessel and a resistance on its
        // primary side, and a mixing valve with the same resistance.
        THeatChanger exchanger = Changer(QStringLiteral("HCS{1}"), THeatChanger::HeatExchanger);
        Save(exchanger, ItemCode::HeatChanger, 0);
        THeatChanger mixer = Changer(QStringLiteral("KSZ"), THeatChanger::MixingValve1);
        Save(mixer, ItemCode::HeatChanger, 0);
        changers = {{ItemCode::HeatChanger, exchanger.GetName(), 0}, {ItemCode::HeatChanger, mixer.GetName(), 0}};
    }
    // A consumer whose flow can be worked out by hand. The medium type is emptied and its
    // properties are given as numbers in all modes, so the expected flow rests on 4200 J/kgK: 5000
    // · 3600 / (4200 · 20) = 214.29 kg/h. The 1 passed to ListedHeating is the stale flow that the
    // calculation must replace.
    TConsumer KnownConsumer(const QString &name)
    {
        TConsumer c(&options);
        c.SetName(name);
        ListedHeating(c.Hydraulic, 5000, 1, 70, 50);
        for (ModeData &d : c.Hydraulic.Modes) {
            d.Medium.MediumType.clear();
            d.Medium.SpecificHeat = 4200;
            d.Medium.Ro = 1000;
        }
        return c;
    }
    // A heat changer of the given subtype with 20 kW on both sides, 90/70 °C on the primary and
    // 70/50 °C on the secondary. Only the primary side gets a resistance, so a report of the two
    // heat changers holds two resistance tables, one for each. The subtype decides whether a
    // vessel block is printed.
    THeatChanger Changer(const QString &name, qint16 subType)
    {
        THeatChanger c(&options);
        c.SetName(name);
        c.SubType = subType;
        ListedHeating(c.Primer, 20000, 860, 90, 70);
        ListedHeating(c.Secunder, 20000, 860, 70, 50);
        for (THydraulic *h : {&c.Primer, &c.Secunder}) {
            h->Modes[0].Medium.MediumType.clear();
            h->Modes[0].Medium.SpecificHeat = 4200;
        }
        c.Primer.Resists.resize(1);
        c.Primer.Resists[0].SetUnique(true);
        c.Primer.Resists[0].Name = QStringLiteral("Szűrő");
        c.Primer.Resists[0].Mode = TResist::ModeDp;
        c.Primer.Resists[0].Value = 250;
        return c;
    }
    // The base folder is process-wide and points into this test's temporary directory, which is
    // deleted with the fixture, so it must not stay set for the next test.
    void TearDown() override { TRegistry::SetBaseFolder(QString()); }

    // 12 m of the test pipe with water, the flow in kg/h, 20 kPa available;
    // no result stored.
    static TNormalSection Section(const QString &name, float volume)
    {
        TNormalSection s;
        s.SetName(name);
        s.ResolveNameMacros();
        THydraulic &h = s.Hydraulic;
        // Only the pipe type is given, no size. The calculation has to choose the size, and a
        // report that prints "Cső DN20" thereby shows that it calculated the section first.
        h.Tube.Type = QStringLiteral("Cső");
        h.Tube.Length = 12;
        ModeData &d = h.Modes[0];
        // Only mode 0, heating, is switched on. The cooling half of a printed pair is therefore
        // "-" for a section's total loss.
        d.Active = 1;
        d.Power = 10000;
        d.Medium.Ro = 1000;
        d.Medium.Nu = 4.1e-7f;
        d.Volume = volume;
        d.AvailablePressure = 20000;
        return s;
    }
    // 500 kg/h with three local resistances: two ball valves of 150 Pa, three
    // elbows of zeta 1.5 and a catalogue fitting the catalogue lacks (a red
    // mark in the lists). Names with braces show the escaping.
    static TNormalSection FirstSection()
    {
        TNormalSection s = Section(QString::fromUtf16(u"K{1}\u2014K2"), 500);
        std::vector<TResist> &r = s.Hydraulic.Resists;
        // The entries must exist before they are filled by index below, and resizing once up front
        // keeps them in place.
        r.resize(3);
        r[0].SetUnique(true);
        r[0].Name = QStringLiteral("Gömbcsap");
        r[0].Mode = TResist::ModeDp;
        r[0].Value = 150;
        r[0].NumOf = 2;
        r[1].SetUnique(true);
        r[1].Name = QStringLiteral("Könyök {90}");
        r[1].Mode = TResist::ModeZeta;
        r[1].Value = 1.5f;
        r[1].NumOf = 3;
        // Unlike the two before it this one is not marked unique, so its name refers to the
        // catalogue. As the catalogue has no such entry, it adds no known loss, but it must still
        // be printed by name.
        r[2].Name = QStringLiteral("Nincs ilyen idom");
        return s;
    }
    // Creates the entry under the element's own name and group, then lets the element write itself
    // into the store. A failed ASSERT_TRUE leaves only this function, not the test that called it,
    // and it needs the return type to stay void.
    void Save(DBItem &item, qint16 code, qint32 group)
    {
        store->CreateItem(code, group, item.GetName());
        ASSERT_TRUE(item.SaveToDB(*store));
    }
    // The text of one page counted from 1, or of the whole document when page is 0. The -layout
    // switch keeps a label, its value and its unit side by side on a line, which the Line patterns
    // rely on. The result is empty when the tool cannot be run, and the callers take an empty text
    // as the sign to skip.
    QString PdfText(const QString &file, int page = 0)
    {
        QStringList args{QStringLiteral("-layout")};
        if (page > 0)
            args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
        QByteArray out;
        if (!RunReportTool(QStringLiteral("pdftotext"), args << file << QStringLiteral("-"), &out))
            return {};
        return QString::fromUtf8(out);
    }
    // The PDF of the report, checked by qpdf; its text, or empty when the
    // tools are missing.
    QString Pdf(TBReport &report, const QString &name, int *pages = nullptr)
    {
        const QString file = dir.filePath(name);
        // The export is checked even where the PDF tools are missing, since it does not depend on
        // them.
        EXPECT_TRUE(report.ExportPDFToFile(nullptr, file)) << report.PdfError().toStdString();
        // The count comes from the report's own rendering and is stored before the first tool is
        // run. Tests can therefore check page counts although the returned text may be empty.
        if (pages)
            *pages = report.PagesRendered();
        QByteArray out;
        // Starts as a value that is no success, so only a real exit code of 0 passes below.
        int code = -1;
        if (!RunReportTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}, &out, &code))
            return {};
        // qpdf exits with 0 only when it finds neither errors nor warnings, so a file that merely
        // draws a warning fails here too.
        EXPECT_EQ(code, 0) << out.constData();
        const QString text = PdfText(file);
        ExpectTheDocumentLanguagesSeparator(text);
        return text;
    }
    // The RTF is a byte string in the ANSI code page. Decoding it lets the tests search for
    // Hungarian text with ordinary string literals.
    static QString Rtf(TBReport &report) { return CodePage::Decode(CodePage::Ansi, report.RtfDocument(nullptr)); }
    // The first section as its own calculation leaves it.
    TNormalSection CalculatedFirst()
    {
        // A new object with the same data as the stored section. The report calculates its own
        // from the store, so expected values can be taken from this one without touching what is
        // printed.
        TNormalSection s = FirstSection();
        HydraulicCalcContext context;
        context.Options = &options;
        s.Calculate(context);
        return s;
    }

    QTemporaryDir settings;
    TProgramOptions programOptions;
    // Collects the messages that would have been shown to the user. A test that expects Messages
    // to be empty checks that printing raised none.
    ScriptedPrompts prompts;
    // The reports receive this as a raw pointer, so they must be gone before the fixture is. As
    // locals of the test bodies they are.
    std::unique_ptr<TDataModuleForm> store;
    // Elements that belong to no group are saved with 0 in place of this number.
    qint32 riser = 0;
    // The reports take the address of these lists, so a list has to stay in place while a report
    // on it is in use.
    std::vector<Reference> sections, points, limiters, regulators, consumers, changers;
};

// A user's text as an RTF table cell.
QString Cell(const QString &text)
{
    // The closing \cell makes a match mean a whole cell end, not just the name somewhere in the
    // text. RtfUserText escapes braces the way the report has to, so "F{1}" is searched for in its
    // escaped form.
    return RtfUserText(text) + QStringLiteral("\\cell");
}

// Matches a data line such as "Fűtési teljesítmény:   10000   W". The gaps may be of any width
// because the text layout pads the columns, and the three parts are escaped so that dots or
// brackets in them stand for themselves.
QRegularExpression Line(const QString &label, const QString &value, const QString &unit)
{
    return QRegularExpression(QRegularExpression::escape(label) + QStringLiteral(":\\s+") +
                              QRegularExpression::escape(value) + QStringLiteral("\\s+") +
                              QRegularExpression::escape(unit));
}

TEST_F(NetworkReportTest, ADetailedSectionHoldsItsDataHydraulicsAndResistanceRows)
{
    const TNormalSection calculated = CalculatedFirst();
    // The expected numbers come from a separate calculation of the same section, so the test
    // checks that the report prints the calculated state rather than the stored one.
    const ModeData &d = calculated.Hydraulic.Modes[0];
    ASSERT_EQ(calculated.Hydraulic.Tube.RecommendedSize, QStringLiteral("DN20"));
    // The elbows lose 3 · 1.5 · ρv²/2 at the pipe's speed, rounded to 0.1 Pa.
    const double v = 500.0 / 1000 / 3600 / (0.0217 * 0.0217 * M_PI / 4);
    // Worked through: the DN20 bore of 21.7 mm gives 0.3755 m/s, ρv²/2 is 70.5 Pa, and three
    // elbows of 1.5 make 317.3 Pa. Adding 0.5 before floor rounds to the nearest tenth.
    const double elbows = std::floor(3 * 1.5 * 1000 * v * v / 2 * 10 + 0.5) / 10;
    // The tolerance is a little over one rounding step of 0.1 Pa, so a value rounded to the
    // neighbouring tenth still passes.
    ASSERT_NEAR(calculated.Hydraulic.Resists[1].HeatingPressureLoss, elbows, 0.15);
    // The total also holds the friction of 12 m of pipe, so it must exceed the two ball valves
    // (300 Pa) and the elbows together, about 617 Pa.
    ASSERT_GT(d.TotalPressureLoss, 300 + elbows);
    // The cooling mode is off: its values read "-".
    const QString total = QString::number(d.TotalPressureLoss, 'f', 0) + QStringLiteral("/-");
    // The document is Hungarian: the decimal comma.
    const QString elbowText =
        QString::number(calculated.Hydraulic.Resists[1].HeatingPressureLoss, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));

    // 1 selects the detailed print with a block for each element, 0 the table with a row for each.
    // Other values print no element.
    CurrentPrintSettings().PrintMode = 1;
    TSectionReport report(&sections, store.get(), {20, 20, 15, 20});
    const QString text = Pdf(report, QStringLiteral("sections.pdf"));
    // The section includes a fitting that the catalogue lacks. Printing must cope with that
    // without a message to the user.
    EXPECT_TRUE(prompts.Messages.isEmpty());
    if (text.isEmpty())
        GTEST_SKIP() << "qpdf or poppler-utils are not installed";
    EXPECT_TRUE(text.contains(QString::fromUtf16(u"Felszálló 1 - K{1}\u2014K2"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf16(u"Felszálló 1 - K2\u2014K3")));
    EXPECT_TRUE(text.contains(Line(QStringLiteral("Fűtési teljesítmény"), QStringLiteral("10000"), QStringLiteral("W"))));
    // Powers are printed without decimals but flows with one, hence "10000" above and "500,0"
    // here.
    EXPECT_TRUE(text.contains(Line(QStringLiteral("Fűtési tömegáram"), QStringLiteral("500,0"), QStringLiteral("kg/h"))));
    // Both sections' hydraulic data, calculated: the pipe size the sizing
    // chose and the total loss of the calculation.
    EXPECT_EQ(text.count(QStringLiteral("Hidraulika:")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("Cső DN20")));
    EXPECT_TRUE(text.contains(Line(QStringLiteral("Összes nyomásesés"), total, QStringLiteral("Pa")))) << total.toStdString();
    // One resistance table, for the section that has resistances.
    EXPECT_EQ(text.count(QStringLiteral("Helyi ellenállások:")), 1);
    // Two valves of 150 Pa each make the 300,0 looked for below; the row shows the loss of all
    // pieces, not of one.
    EXPECT_TRUE(text.contains(QStringLiteral("Gömbcsap")));
    // Heating and cooling losses; a given loss stands for both modes.
    EXPECT_TRUE(text.contains(QStringLiteral("300,0/300,0")));
    EXPECT_TRUE(text.contains(QStringLiteral("Könyök {90}")));
    // The elbows' loss follows from the flow. With cooling off there is no flow, so that half
    // reads 0,0, while the valves' given loss is the same in both halves.
    EXPECT_TRUE(text.contains(elbowText + QStringLiteral("/0,0"))) << elbowText.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1,50")));
    // The missing catalogue fitting is named without the lists' colour mark.
    EXPECT_TRUE(text.contains(QStringLiteral("Nincs ilyen idom")));
    // Searched in the whole text, so the word must not turn up in any element's data either.
    EXPECT_FALSE(text.contains(QStringLiteral("red")));
}

TEST_F(NetworkReportTest, TheSectionsRtfFollowsThePrintingOptions)
{
    CurrentPrintSettings().PrintMode = 1;
    const QString heading = QStringLiteral("Helyi ellenállások:\\par");
    // One row for each combination of the two options. The third asks for the resistances without
    // the hydraulic data and gets neither, because the resistance table belongs to the hydraulic
    // block. Tables is at most 1, since only the first section has resistances.
    const struct {
        bool Hydraulic, Resists;
        int Hydraulics, Tables;
    } cases[] = {{true, true, 2, 1}, {true, false, 2, 0}, {false, true, 0, 0}, {false, false, 0, 0}};
    for (const auto &c : cases) {
        PrintingOptions().NormalSectionHydraulic = c.Hydraulic;
        PrintingOptions().NormalSectionResists = c.Resists;
        // A new report is made for each case, after the options have been set for it.
        TSectionReport report(&sections, store.get(), {20, 20, 15, 20});
        const QString rtf = Rtf(report);
        const QString what = QStringLiteral("hydraulic %1 resists %2").arg(c.Hydraulic).arg(c.Resists);
        // The data block of both sections, whatever the options.
        EXPECT_EQ(rtf.count(QStringLiteral("Fűtési teljesítmény:")), 2) << qPrintable(what);
        EXPECT_EQ(rtf.count(QStringLiteral("Hidraulika:\\par")), c.Hydraulics) << qPrintable(what);
        EXPECT_EQ(rtf.count(heading), c.Tables) << qPrintable(what);
        // The number of tables also serves as the number of these cells: the valve has one row in
        // the one table, although two pieces are counted in it.
        EXPECT_EQ(rtf.count(Cell(QStringLiteral("Gömbcsap"))), c.Tables) << qPrintable(what);
        if (c.Tables == 0)
            continue;
        // The heading, the table's title rows and one row per resistance;
        // names escaped once, no colour mark.
        EXPECT_LT(rtf.indexOf(heading), rtf.indexOf(Cell(QStringLiteral("Gömbcsap"))));
        EXPECT_TRUE(rtf.contains(Cell(QStringLiteral("Könyök {90}")))) << rtf.toStdString();
        // The alignment mark stands directly before the name, so nothing such as a colour command
        // can have been put between them.
        EXPECT_TRUE(rtf.contains(QStringLiteral("\\ql Nincs ilyen idom\\cell")));
        EXPECT_FALSE(rtf.contains(QStringLiteral("\\red Nincs")));
        EXPECT_TRUE(rtf.contains(QStringLiteral("300,0/300,0\\cell")));
        EXPECT_TRUE(rtf.contains(QStringLiteral("{\\b ") + RtfUserText(QStringLiteral("Felszálló 1 - K{1}"))));
        // Escaped once, the name reads K\{1\}. Escaped a second time it would read K\\\{1\\\}, and
        // that is the form excluded here.
        EXPECT_FALSE(rtf.contains(QStringLiteral("K\\\\\\{1")));
        // The document opens with the sections' own header and closes.
        EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1")));
        EXPECT_TRUE(rtf.contains(QStringLiteral("Report text;")));
        // Braces that belong to names are written as \{ and \}. Taking those away leaves the
        // braces that open and close RTF groups, and these must balance for the document to be
        // readable.
        EXPECT_EQ(rtf.count(QLatin1Char('{')) - rtf.count(QStringLiteral("\\{")),
                  rtf.count(QLatin1Char('}')) - rtf.count(QStringLiteral("\\}")));
    }
}

TEST_F(NetworkReportTest, TheSimpleReportsPrintEachElementAsItsCalculationLeavesIt)
{
    CurrentPrintSettings().PrintMode = 1;
    // The reports are made before the list of cases, which only holds pointers to them.
    TPointReport pointReport(&points, store.get(), {20, 20, 15, 20});
    TPressureLimiterReport limiterReport(&limiters, store.get(), {20, 20, 15, 20});
    TPressureDifferenceReport regulatorReport(&regulators, store.get(), {20, 20, 15, 20});
    const struct {
        TBReport *Report;
        const char *File;
        std::vector<QRegularExpression> Lines;
    } cases[] = {
        {&pointReport, "point.pdf", {QRegularExpression(QStringLiteral("Idom: T-idom DN20"))}},
        {&limiterReport,
         "limiter.pdf",
         {Line(QStringLiteral("Nyitónyomás"), QStringLiteral("20000"), QStringLiteral("Pa")),
          Line(QStringLiteral("Maximális nyomás"), QStringLiteral("25000"), QStringLiteral("Pa")),
          QRegularExpression(QStringLiteral("Túláramszelep: OV DN20"))}},
        {&regulatorReport,
         "regulator.pdf",
         {Line(QStringLiteral("Kilépő nyomás"), QStringLiteral("6545"), QStringLiteral("Pa")),
          Line(QStringLiteral("Belépő nyomás"), QStringLiteral("16545"), QStringLiteral("Pa")),
          QRegularExpression(QStringLiteral("Szabályozó: DPC DN20"))}},
    };
    for (const auto &c : cases) {
        // Without the tools the skip ends the whole test at its first element, so the RTF checks
        // after the loop run only where the tools are installed.
        const QString text = Pdf(*c.Report, QString::fromLatin1(c.File));
        if (text.isEmpty())
            GTEST_SKIP() << "qpdf or poppler-utils are not installed";
        for (const QRegularExpression &line : c.Lines)
            EXPECT_TRUE(text.contains(line)) << c.File << ": " << line.pattern().toStdString() << "\n"
                                             << text.toStdString();
    }
    // The RTF of a fresh report holds the same lines.
    TPressureDifferenceReport again(&regulators, store.get(), {20, 20, 15, 20});
    const QString rtf = Rtf(again);
    // In RTF the label, the value and the unit are parted by tabs, where the PDF text has runs of
    // spaces. 6545 Pa was not stored with the regulator, so it shows that this report calculated
    // it too.
    EXPECT_TRUE(rtf.contains(QStringLiteral("Kilépő nyomás:\\tab 6545\\tab Pa"))) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(QStringLiteral("Szabályozó: DPC DN20")));
    EXPECT_TRUE(prompts.Messages.isEmpty());
}

TEST_F(NetworkReportTest, TablesHoldOneCalculatedRowPerElement)
{
    // The table print. The expected cells below still include calculated values, such as 1788/-
    // for the first section's total loss in whole Pa, heating before cooling.
    CurrentPrintSettings().PrintMode = 0;
    TSectionReport sectionReport(&sections, store.get(), {20, 20, 15, 20});
    TPointReport pointReport(&points, store.get(), {20, 20, 15, 20});
    TPressureLimiterReport limiterReport(&limiters, store.get(), {20, 20, 15, 20});
    TPressureDifferenceReport regulatorReport(&regulators, store.get(), {20, 20, 15, 20});
    const struct {
        TBReport *Report;
        const char *File;
        QStringList Cells;
    } cases[] = {
        // Name with its group, power, the chosen pipe; the layout is wider
        // than the page, so the columns from the total loss to the valve
        // setting follow in blocks below, and none is lost.
        {&sectionReport,
         "sections.pdf",
         {QString::fromUtf16(u"Felszálló 1 - K{1}\u2014K2"), QString::fromUtf16(u"Felszálló 1 - K2\u2014K3"),
          QStringLiteral("10000"), QStringLiteral("Cső DN20"), QString::fromUtf16(u"\u03a3\u0394p"),
          QStringLiteral("1788/-"), QStringLiteral("Megadott")}},
        {&pointReport, "points.pdf", {QStringLiteral("K2"), QStringLiteral("T-idom DN20")}},
        {&limiterReport, "limiters.pdf", {QString::fromUtf16(u"E1\u2014V1")}},
        // The regulator's loss of 10 kPa comes from its calculation.
        {&regulatorReport, "regulators.pdf", {QString::fromUtf16(u"E2\u2014V2"), QStringLiteral("10000/-")}},
    };
    for (const auto &c : cases) {
        int pages = 0;
        const QString text = Pdf(*c.Report, QString::fromLatin1(c.File), &pages);
        // Checked before the skip because the count comes from the rendering and needs no tool.
        EXPECT_EQ(pages, 1) << c.File;
        if (text.isEmpty())
            GTEST_SKIP() << "qpdf or poppler-utils are not installed";
        EXPECT_TRUE(text.contains(QStringLiteral("Megnevezés"))) << c.File;
        for (const QString &cell : c.Cells)
            EXPECT_TRUE(text.contains(cell)) << c.File << ": " << cell.toStdString() << "\n" << text.toStdString();
        // This heading belongs to the detailed print and must not appear in a table.
        EXPECT_FALSE(text.contains(QStringLiteral("Hidraulika:"))) << c.File;
        // The name column is repeated in each block so that a row can be followed across them. One
        // section's name therefore appears as often as there are blocks.
        if (c.Report == &sectionReport) {
            // At no less than 7 points the columns take four blocks.
            EXPECT_EQ(text.count(QString::fromUtf16(u"Felszálló 1 - K2\u2014K3")), 4) << "a row in each block";
        }
    }
    // The RTF table: the title rows and one row per element.
    TSectionReport rtfReport(&sections, store.get(), {20, 20, 15, 20});
    const QString rtf = Rtf(rtfReport);
    EXPECT_TRUE(rtf.contains(Cell(QString::fromUtf16(u"Felszálló 1 - K{1}\u2014K2")))) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(Cell(QString::fromUtf16(u"Felszálló 1 - K2\u2014K3"))));
    // With its colon this is the label of the detailed data block, which the table must leave out.
    EXPECT_FALSE(rtf.contains(QStringLiteral("Fűtési teljesítmény:")));
    TPressureDifferenceReport regulatorRtf(&regulators, store.get(), {20, 20, 15, 20});
    const QString regulatorText = Rtf(regulatorRtf);
    // The 10000 is the minimal loss of 10 kPa. The regulator was stored without a result, so the
    // value can only come from the calculation, and the cooling half is "-".
    EXPECT_TRUE(regulatorText.contains(QStringLiteral("10000/-\\cell"))) << regulatorText.toStdString();
}

TEST_F(NetworkReportTest, ConnectionNamesTakeTheGroupsPathAsTheListDoes)
{
    // "$P" stands for the path of the element's group, in the report as in
    // the list window; the printed name keeps the group in front of the
    // stored name.
    TNormalSection s = Section(QString::fromUtf16(u"$PA\u2014$PB"), 300);
    // Added to the store only. The fixture's own list of sections stays as it was, and the reports
    // below get a list with this single section.
    Save(s, ItemCode::NormalSection, riser);
    const std::vector<Reference> one{{ItemCode::NormalSection, s.GetName(), riser}};
    CurrentPrintSettings().PrintMode = 0;
    TSectionReport table(&one, store.get(), {20, 20, 15, 20});
    const QString rtf = Rtf(table);
    // The cell with the section's name keeps "$P" as stored, while the next check wants the cell
    // with the connections to have it replaced at both ends: with the path "Felszálló 1", "$PA"
    // becomes "Felszálló 1A".
    EXPECT_TRUE(rtf.contains(Cell(QString::fromUtf16(u"Felszálló 1 - $PA\u2014$PB")))) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(Cell(QString::fromUtf16(u"Felszálló 1A\u2014Felszálló 1B"))));
    CurrentPrintSettings().PrintMode = 1;
    TSectionReport detail(&one, store.get(), {20, 20, 15, 20});
    const QString text = Pdf(detail, QStringLiteral("macros.pdf"));
    if (text.isEmpty())
        GTEST_SKIP() << "qpdf or poppler-utils are not installed";
    // The two ends stand in lines of their own under the same label. The word boundary makes sure
    // that the name ends right after the letter.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Kapcsolódási pont:\\s+Felszálló 1A\\b"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Kapcsolódási pont:\\s+Felszálló 1B\\b"))));
}

TEST_F(NetworkReportTest, OtherPrintModesPrintNoElement)
{
    // Neither table nor detail. The report must still give a valid document, only one without
    // elements.
    CurrentPrintSettings().PrintMode = 2;
    TSectionReport report(&sections, store.get(), {20, 20, 15, 20});
    const QString rtf = Rtf(report);
    // "K2" is part of both section names and is the name of the point, so one search covers the
    // elements of both reports in this test.
    EXPECT_FALSE(rtf.contains(QStringLiteral("K2"))) << rtf.toStdString();
    EXPECT_FALSE(rtf.contains(QStringLiteral("\\row")));
    TPointReport points2(&points, store.get(), {20, 20, 15, 20});
    const QString text = Pdf(points2, QStringLiteral("none.pdf"));
    if (text.isEmpty())
        GTEST_SKIP() << "qpdf or poppler-utils are not installed";
    EXPECT_FALSE(text.contains(QStringLiteral("K2")));
}

TEST_F(NetworkReportTest, ForceNewPageStartsEveryElementOnAPageOfItsOwn)
{
    CurrentPrintSettings().PrintMode = 1;
    // Without the hydraulic data both sections fit on one page, so a second page can only come
    // from ForceNewPage.
    PrintingOptions().NormalSectionHydraulic = false;
    // The same limiter three times. A reference given more than once is printed each time, so this
    // is a list of three elements.
    std::vector<Reference> all = limiters;
    all.push_back(limiters[0]);
    all.push_back(limiters[0]);
    // Takes a function that makes the report, because each count needs a report that has not been
    // laid out yet. The page count is read after Preview has done the layout.
    const auto pages = [&](auto &&make) {
        auto report = make();
        report->Preview(nullptr);
        return report->PageCount();
    };
    const auto makeSections = [&] { return std::make_unique<TSectionReport>(&sections, store.get(), TMarginsMM{}); };
    const auto makeLimiters = [&] { return std::make_unique<TPressureLimiterReport>(&all, store.get(), TMarginsMM{}); };
    EXPECT_EQ(pages(makeSections), 1);
    EXPECT_EQ(pages(makeLimiters), 1);
    // Takes effect for reports made from here on, through the pointer that SetUp gave to the
    // program.
    programOptions.ForceNewPage = true;
    // The first element uses the page that is already open, so two sections make two pages and
    // three limiters three, with no empty page in front.
    EXPECT_EQ(pages(makeSections), 2);
    EXPECT_EQ(pages(makeLimiters), 3);
    // PDF pages follow the same rule; RTF has no page breaks.
    auto limiterPdf = makeLimiters();
    int pdfPages = 0;
    // Only the page count is of interest, so the returned text is dropped and the test does not
    // depend on the tools for it.
    Pdf(*limiterPdf, QStringLiteral("limiters.pdf"), &pdfPages);
    EXPECT_EQ(pdfPages, 3);
    auto limiterRtf = makeLimiters();
    EXPECT_FALSE(Rtf(*limiterRtf).contains(QStringLiteral("\\page")));
}

TEST_F(NetworkReportTest, ResistanceRowsGoOnOverPagesUnderRepeatedColumnTitles)
{
    // 70 rows are taller than a page body: the table starts under the
    // hydraulic data and goes on on the next page, where only its column
    // titles come again.
    TNormalSection big = Section(QString::fromUtf16(u"K5\u2014K6"), 500);
    for (int i = 0; i < 70; ++i) {
        TResist r;
        // Marked unique so that the name and the 10 Pa given here are used and no catalogue entry
        // is needed.
        r.SetUnique(true);
        r.Name = QStringLiteral("Ellenállás %1").arg(i + 1);
        r.Mode = TResist::ModeDp;
        r.Value = 10;
        big.Hydraulic.Resists.push_back(r);
    }
    Save(big, ItemCode::NormalSection, riser);
    const std::vector<Reference> one{{ItemCode::NormalSection, big.GetName(), riser}};
    CurrentPrintSettings().PrintMode = 1;
    TSectionReport report(&one, store.get(), {20, 20, 15, 20});
    int pages = 0;
    const QString all = Pdf(report, QStringLiteral("big.pdf"), &pages);
    // The 70 rows need more than the rest of the first page, yet must not take a third.
    EXPECT_EQ(pages, 2);
    if (all.isEmpty())
        GTEST_SKIP() << "qpdf or poppler-utils are not installed";
    const QString file = dir.filePath(QStringLiteral("big.pdf"));
    // The file was written by Pdf above. Reading it page by page shows on which side of the break
    // a heading or a row ended up.
    const QString first = PdfText(file, 1);
    const QString second = PdfText(file, 2);
    EXPECT_TRUE(first.contains(QStringLiteral("Hidraulika:")));
    EXPECT_TRUE(first.contains(QStringLiteral("Helyi ellenállások:")));
    // The character after the number matters: "Ellenállás 1" alone would also be found in
    // "Ellenállás 10".
    EXPECT_TRUE(first.contains(QStringLiteral("Ellenállás 1 ")) || first.contains(QStringLiteral("Ellenállás 1\n")));
    EXPECT_FALSE(second.contains(QStringLiteral("Helyi ellenállások:")));
    EXPECT_TRUE(second.contains(QStringLiteral("Megnevezés"))) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("Ellenállás 70")));
    // Once on each page: the titles under the heading and their repetition after the break.
    EXPECT_EQ(all.count(QStringLiteral("Megnevezés")), 2);
    // Each row must be there exactly once, so none is lost or printed twice at the page break. The
    // word boundary keeps row 1 from being counted in rows 10 to 19.
    for (int i = 1; i <= 70; ++i)
        EXPECT_EQ(all.count(QRegularExpression(QStringLiteral("Ellenállás %1\\b").arg(i))), 1) << i;
}

TEST_F(NetworkReportTest, ConsumersAndHeatChangersPrintTheBlocksTheOptionsAsk)
{
    CurrentPrintSettings().PrintMode = 1;
    const QString resistHeading = QStringLiteral("Helyi ellenállások:\\par");
    // The closing brace ends the formatted group of the heading, so only the heading itself is
    // counted.
    const QString vessel = QStringLiteral("Tágulási tartály:}");
    // The expected counts show what depends on what. Resistance tables need the hydraulic option
    // as well as their own, while the vessel is printed without hydraulic data too. Two heat
    // changers give two hydraulic blocks, not four, as only the primary side has one.
    const struct {
        bool Changers, Hydraulic, Resists, Tank;
        int Hydraulics, Tables, Vessels;
    } cases[] = {
        // Only the first consumer has a resistance.
        {false, true, true, false, 2, 1, 0},
        {false, true, false, false, 2, 0, 0},
        {false, false, true, false, 0, 0, 0},
        // Both heat changers have one; only the heat exchanger its own vessel.
        {true, true, true, true, 2, 2, 1},
        {true, false, true, true, 0, 0, 1},
        {true, true, true, false, 2, 2, 0},
        {true, true, false, false, 2, 0, 0},
    };
    for (const auto &c : cases) {
        TPrintingOptions &o = PrintingOptions();
        // Both kinds get the same options, so one row of the case list serves whichever report is
        // made below.
        o.ConsumerHydraulic = o.HeatChangerHydraulic = c.Hydraulic;
        o.ConsumerResists = o.HeatChangerResists = c.Resists;
        o.HeatChangerTank = c.Tank;
        std::unique_ptr<TBReport> report;
        if (c.Changers)
            report = std::make_unique<THeatChangerReport>(&changers, store.get(), TMarginsMM{20, 20, 15, 20});
        else
            report = std::make_unique<TConsumerReport>(&consumers, store.get(), TMarginsMM{20, 20, 15, 20});
        const QString rtf = Rtf(*report);
        const QString what =
            QStringLiteral("changers %1 hydraulic %2 resists %3 tank %4").arg(c.Changers).arg(c.Hydraulic).arg(c.Resists).arg(c.Tank);
        EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1"))) << qPrintable(what);
        EXPECT_EQ(rtf.count(QStringLiteral("Hidraulika:\\par")), c.Hydraulics) << qPrintable(what);
        EXPECT_EQ(rtf.count(resistHeading), c.Tables) << qPrintable(what);
        EXPECT_EQ(rtf.count(vessel), c.Vessels) << qPrintable(what);
        EXPECT_EQ(rtf.count(QLatin1Char('{')) - rtf.count(QStringLiteral("\\{")),
                  rtf.count(QLatin1Char('}')) - rtf.count(QStringLiteral("\\}")))
            << qPrintable(what);
        if (c.Changers) {
            // The secondary block of each, after its primary side.
            EXPECT_EQ(rtf.count(QStringLiteral("Szekunder oldal:")), 2) << qPrintable(what);
            EXPECT_LT(rtf.indexOf(QStringLiteral("Primer oldal:")), rtf.indexOf(QStringLiteral("Szekunder oldal:")));
            EXPECT_EQ(rtf.count(Cell(QStringLiteral("Szűrő"))), c.Tables) << qPrintable(what);
            EXPECT_TRUE(rtf.contains(QStringLiteral("{\\b ") + RtfUserText(QStringLiteral("HCS{1}"))));
        } else {
            // Each consumer calculated: the stale flow of 1 kg/h is gone.
            EXPECT_EQ(rtf.count(QStringLiteral("Tömegáram:\\tab 214,3\\tab kg/h")), 2) << rtf.toStdString();
            EXPECT_EQ(rtf.count(Cell(QStringLiteral("Gömbcsap"))), c.Tables) << qPrintable(what);
            EXPECT_TRUE(rtf.contains(QStringLiteral("{\\b ") + RtfUserText(QStringLiteral("F{1}"))));
        }
        // The consumer's own calculation gives its resistance's loss; a
        // given loss stands for both modes.
        if (!c.Changers) {
            // One valve of 150 Pa, so the row's loss equals the given value.
            EXPECT_EQ(rtf.count(QStringLiteral("150,0/150,0\\cell")), c.Tables) << qPrintable(what);
        }
    }
}

TEST_F(NetworkReportTest, ConsumerAndHeatChangerPagesFollowTheDetailedWalk)
{
    CurrentPrintSettings().PrintMode = 1;
    THeatChangerReport changerReport(&changers, store.get(), {20, 20, 15, 20});
    // No printing option was changed here, so this also checks that the defaults print the
    // hydraulic data, the resistances and the vessel.
    const QString text = Pdf(changerReport, QStringLiteral("changers.pdf"));
    EXPECT_TRUE(prompts.Messages.isEmpty());
    if (text.isEmpty())
        GTEST_SKIP() << "qpdf or poppler-utils are not installed";
    // Name, primary side, its hydraulic data and resistance table, the
    // secondary side, then the vessel: in that order, for the exchanger.
    const qsizetype name = text.indexOf(QStringLiteral("HCS{1}"));
    const qsizetype primary = text.indexOf(QStringLiteral("Primer oldal:"));
    const qsizetype hydraulic = text.indexOf(QStringLiteral("Hidraulika:"));
    const qsizetype table = text.indexOf(QStringLiteral("Szűrő"));
    const qsizetype secondary = text.indexOf(QStringLiteral("Szekunder oldal:"));
    const qsizetype tank = text.indexOf(QStringLiteral("Tágulási tartály:"));
    // A text that is not found gives -1. As the name must be at 0 or later and each position
    // greater than the one before, a missing part fails the check as well.
    EXPECT_TRUE(name >= 0 && name < primary && primary < hydraulic && hydraulic < table && table < secondary &&
                secondary < tank)
        << text.toStdString();
    // The mixing valve has no vessel block.
    EXPECT_EQ(text.count(QStringLiteral("Tágulási tartály:")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("KSZ")));

    // With ForceNewPage every heat changer and consumer after the first
    // starts a page in print; RTF has no page breaks.
    programOptions.ForceNewPage = true;
    // Takes over the report and deletes it on return, once its pages have been counted.
    const auto pages = [&](std::unique_ptr<TBReport> report) {
        report->Preview(nullptr);
        return report->PageCount();
    };
    // Each of the two elements fits on a page with the default margins, so two elements give two
    // pages.
    EXPECT_EQ(pages(std::make_unique<THeatChangerReport>(&changers, store.get(), TMarginsMM{})), 2);
    EXPECT_EQ(pages(std::make_unique<TConsumerReport>(&consumers, store.get(), TMarginsMM{})), 2);
    THeatChangerReport rtfReport(&changers, store.get(), {20, 20, 15, 20});
    EXPECT_FALSE(Rtf(rtfReport).contains(QStringLiteral("\\page")));
}

TEST_F(NetworkReportTest, ConsumerAndHeatChangerTablesHoldOneCalculatedRowEach)
{
    CurrentPrintSettings().PrintMode = 0;
    TConsumerReport consumerReport(&consumers, store.get(), {20, 20, 15, 20});
    const QString rtf = Rtf(consumerReport);
    EXPECT_TRUE(rtf.contains(Cell(QStringLiteral("F{1}")))) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(Cell(QStringLiteral("F2"))));
    EXPECT_FALSE(rtf.contains(QStringLiteral("Hidraulika:")));
    THeatChangerReport changerReport(&changers, store.get(), {20, 20, 15, 20});
    const QString changerRtf = Rtf(changerReport);
    EXPECT_TRUE(changerRtf.contains(Cell(QStringLiteral("HCS{1}")))) << changerRtf.toStdString();
    EXPECT_TRUE(changerRtf.contains(Cell(QStringLiteral("KSZ"))));
    // The two sides are headings of the detailed print. In a table a heat changer is a single row,
    // whichever blocks the options ask for.
    EXPECT_FALSE(changerRtf.contains(QStringLiteral("Szekunder oldal:")));
}

// ---- The print dialog ----------------------------------------------------------

TEST_F(NetworkReportTest, ThePrintDialogMakesTheReportOfEachNetworkKind)
{
    // The kinds have to be known before a dialog for one of them is made. Both dialog tests call
    // this and may run in one process, so registering again must do no harm.
    RegisterNetworkPrintKinds();
    const struct {
        int Kind;
        // A narrow literal that is read back as UTF-8 when it is compared, which the dash in these
        // names needs.
        const char *Item;
        // The functions below return the cast pointer, which becomes true when the report is of
        // that type and false when the cast gives null.
        std::function<bool(TBReport *)> IsItsReport;
    } cases[] = {
        {FactoryType::NormalSection, "K2\u2014K3", [](TBReport *r) { return dynamic_cast<TSectionReport *>(r); }},
        {FactoryType::NormalPoint, "K2", [](TBReport *r) { return dynamic_cast<TPointReport *>(r); }},
        {FactoryType::PressureLimiter, "E1\u2014V1",
         [](TBReport *r) { return dynamic_cast<TPressureLimiterReport *>(r); }},
        {FactoryType::PressureDifference, "E2\u2014V2",
         [](TBReport *r) { return dynamic_cast<TPressureDifferenceReport *>(r); }},
        {FactoryType::Consumer, "F2", [](TBReport *r) { return dynamic_cast<TConsumerReport *>(r); }},
        {FactoryType::HeatChanger, "KSZ", [](TBReport *r) { return dynamic_cast<THeatChangerReport *>(r); }},
    };
    for (const auto &c : cases) {
        TPrintingForm form(nullptr, store.get(), c.Kind);
        // The widgets are found by object name. A renamed widget gives a null pointer and is
        // caught by the assertion before it is used.
        auto *table = form.findChild<QRadioButton *>(QStringLiteral("TableRadio"));
        auto *detail = form.findChild<QRadioButton *>(QStringLiteral("DetailRadio"));
        auto *columns = form.findChild<QPushButton *>(QStringLiteral("ColumnButton2"));
        ASSERT_TRUE(table && detail && columns) << c.Kind;
        // Detail is clicked first and table last. That shows the columns button switching both
        // ways and leaves the dialog in table mode for the report made below.
        detail->click();
        EXPECT_FALSE(columns->isEnabled());
        table->click();
        EXPECT_TRUE(columns->isEnabled());
        // Declared after the form and so destroyed before it.
        const std::unique_ptr<TBReport> report = form.CreateReport();
        ASSERT_NE(report, nullptr) << c.Kind;
        EXPECT_TRUE(c.IsItsReport(report.get())) << c.Kind;
        EXPECT_EQ(CurrentPrintSettings().PrintMode, 0);
        // Nothing was selected in the dialog, so the list holds the kind's elements from the
        // store, and the named one must be among them.
        EXPECT_TRUE(std::any_of(form.References.begin(), form.References.end(),
                                [&](const Reference &r) { return r.Name == QString::fromUtf8(c.Item); }))
            << c.Kind;
        const bool hydraulic = c.Kind == FactoryType::NormalSection || c.Kind == FactoryType::Consumer ||
                               c.Kind == FactoryType::HeatChanger;
        // Compared with the expected truth value, so the test fails both when the box is missing
        // and when it appears for a kind that has no hydraulic data.
        EXPECT_EQ(form.findChild<QCheckBox *>(QStringLiteral("PartBox21")) != nullptr, hydraulic) << c.Kind;
        EXPECT_EQ(form.findChild<QCheckBox *>(QStringLiteral("PartBox26")) != nullptr,
                  c.Kind == FactoryType::HeatChanger)
            << c.Kind;
        // For looking at the dialog, not for checking it.
        const QString shots = qEnvironmentVariable("KV_SCREENSHOT_DIR");
        if (!shots.isEmpty() && c.Kind == FactoryType::HeatChanger) {
            detail->click();
            QDir().mkpath(shots);
            form.grab().save(QDir(shots).filePath(QStringLiteral("print-dialog-heat-changers.png")));
            // Puts the table choice back after the picture, which was taken in detail mode.
            table->click();
        }
    }
}

TEST_F(NetworkReportTest, TheSectionsPartsAreOfferedAsTheDetailAndHydraulicBoxesAllow)
{
    RegisterNetworkPrintKinds();
    const QString file = dir.filePath(QStringLiteral("dialog.pdf"));
    {
        TPrintingForm form(nullptr, store.get(), FactoryType::NormalSection);
        // Stands in for the file dialog, which would wait for a user. It gives the path for PDF
        // and an empty name for other formats.
        form.ChooseFileName = [&](QWidget *, bool pdf) { return pdf ? file : QString(); };
        auto *table = form.findChild<QRadioButton *>(QStringLiteral("TableRadio"));
        auto *detail = form.findChild<QRadioButton *>(QStringLiteral("DetailRadio"));
        auto *hydraulic = form.findChild<QCheckBox *>(QStringLiteral("PartBox21"));
        auto *resists = form.findChild<QCheckBox *>(QStringLiteral("PartBox22"));
        auto *resistColumns = form.findChild<QPushButton *>(QStringLiteral("ColumnButton23"));
        ASSERT_TRUE(table && detail && hydraulic && resists && resistColumns);
        EXPECT_TRUE(hydraulic->isChecked());
        EXPECT_TRUE(resists->isChecked());
        // A table has no parts to choose, so the boxes and the resistance columns button are all
        // switched off, though the boxes keep their ticks.
        table->click();
        EXPECT_FALSE(hydraulic->isEnabled());
        EXPECT_FALSE(resists->isEnabled());
        EXPECT_FALSE(resistColumns->isEnabled());
        detail->click();
        EXPECT_TRUE(hydraulic->isEnabled());
        EXPECT_TRUE(resists->isEnabled());
        EXPECT_TRUE(resistColumns->isEnabled());
        // Without the resistance table its columns need no setting, so only the button goes off.
        resists->click();
        EXPECT_FALSE(resistColumns->isEnabled());
        // Ticked again before the hydraulic box is cleared, so that what is seen next is the
        // effect of the hydraulic box alone.
        resists->click();
        hydraulic->click();
        EXPECT_FALSE(resists->isEnabled());
        EXPECT_FALSE(resistColumns->isEnabled());
        // Both boxes end up ticked. The export below needs this to print the resistance table, and
        // the option checks after the block expect it.
        hydraulic->click();
        // The resistance columns button opens the table's layout.
        QString opened;
        // Replaces the column settings window. It notes which layout was asked for and checks that
        // the format passed in has a place for column 8.
        form.ShowColumnSettings = [&](TListHeaderFormat &format, const QString &layoutName) {
            opened = layoutName;
            EXPECT_GE(format.PositionOf(8), 0);
        };
        resistColumns->click();
        EXPECT_EQ(opened, QStringLiteral("ResistTableReport"));
        // Only the first section, in detail, to PDF.
        QTreeWidgetItem *node = form.findChild<QTreeWidget *>(QStringLiteral("ItemView"))
                                    ->findItems(QString::fromUtf16(u"K{1}\u2014K2"), Qt::MatchRecursive)
                                    .value(0);
        ASSERT_NE(node, nullptr);
        // Double-clicking picks this one section, so the list of references shrinks from both
        // sections to one.
        form.ItemDblClick(node);
        form.findChild<QPushButton *>(QStringLiteral("ExportToPDFFileButton"))->click();
        ASSERT_EQ(form.References.size(), 1u);
    }
    // The state of the boxes must have reached the shared options, where the reports read it.
    EXPECT_TRUE(PrintingOptions().NormalSectionHydraulic);
    EXPECT_TRUE(PrintingOptions().NormalSectionResists);
    ASSERT_TRUE(QFile::exists(file));
    // Read directly and not through Pdf, since the dialog made the report itself and only its file
    // is at hand.
    const QString text = PdfText(file);
    if (text.isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    EXPECT_TRUE(text.contains(QStringLiteral("Helyi ellenállások:")));
    EXPECT_TRUE(text.contains(QStringLiteral("Gömbcsap")));
    // The second section was not picked, so its name must be missing from the file.
    EXPECT_FALSE(text.contains(QString::fromUtf16(u"K2\u2014K3")));
}

} // namespace
