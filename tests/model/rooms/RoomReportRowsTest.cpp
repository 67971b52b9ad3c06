// The rows that boundaries and internal gains give the room report's RTF
// tables.

#include "RoomTestSupport.h"

#include "core/ClipboardStream.h"
#include "core/HungarianLocale.h"
#include "core/PrintfStringStream.h"
#include "platform/Xml.h"

#include <QRegularExpression>

#include <functional>

namespace {

// Installs a small Hungarian language table before each test, so the rows print these texts and
// not bare string ids.
class RoomReportRowsTest : public RoomTest {
protected:
    RoomReportRowsTest()
    {
        // The number after the plus sign picks an entry by index: people of Type 1 find
        // IDS_MANTYPES+1, lamps of Type 2 find IDS_LAMPTYPES+2. A changed Type or Mode below needs
        // its entry here.
        langs.Add(QStringLiteral("Magyar"), true, true,
                  {{"IDS_PROPERSON", "fő"},
                   {"IDS_MANTYPES+1", "nehéz fizikai munka"},
                   {"IDS_LAMPTYPES+2", "szellőztetett lámpatest"},
                   {"IDS_FILTMODES+0", "légcsereszám alapján"},
                   {"IDS_TOUT", "te"},
                   {"IDS_TIN", "ti"},
                   {"IDS_COMPASSLIST", "É;ÉK;K;DK;D;DNy;Ny;ÉNy"},
                   {"IDS_GRADIENT+0", "függőleges"},
                   {"ID_ROOMPRINT1", "Határoló szerkezetek"},
                   {"ID_ROOMPRINT3", "Személyek hőleadása"}});
        langs.Install();
    }

    // The cells of the last row written: the texts between the row's
    // paragraph start and its end, split at the cell marks.
    static QStringList Cells(const QString &rtf)
    {
        // The last marks are sought because the call that opens a table also writes header rows
        // before the data row.
        const qsizetype start = rtf.lastIndexOf(QStringLiteral("\\intbl"));
        const qsizetype end = rtf.lastIndexOf(QStringLiteral("\\row"));
        QString body = rtf.mid(start, end - start);
        body.remove(QRegularExpression(QStringLiteral("\\\\(intbl|f4|fs20|fs16|lang1038|ql|qr|qc) ?")));
        QStringList cells = body.split(QStringLiteral("\\cell "));
        // A mark closes each cell, so the split leaves one piece after the last mark: two cells
        // give three pieces.
        cells.removeLast();
        return cells;
    }

    static QString Rtf(TClipboardStream &clip) { return clip.RtfPart.Text(); }

    TestLanguages langs;
};

Boundary ReportWindow()
{
    Boundary b;
    b.Name = QStringLiteral("Ablak {D}\\ő");
    b.Type.Set(10);
    b.NumOf = 2;
    b.x = 1.5f;
    b.y = 1.25f;
    b.A = 3.75f;
    b.U = 1.15f;
    b.Compass = 180;
    b.Gradient = 90;
    b.GlassFactor = 0.75f;
    b.ShadowFactor = 0.5f;
    b.OverSideTemp.OverTempWinter = -15;
    b.HeatingPower = 150.6f;
    b.CoolingPower[12] = 212.4f;
    return b;
}

TEST_F(RoomReportRowsTest, BoundaryRowsHoldTheirCellsAndOpenTheirTableOnce)
{
    const Boundary window = ReportWindow();
    const QString name = RtfUserText(window.Name);
    // Expected holds the cells of a follow-up row. Tables 2 and 3 begin with a running number,
    // index + 1, so index 3 prints 4; table 1 has no such column.
    struct Case {
        int Table;
        QStringList Expected;
    } cases[] = {
        {1, {name, "2", "1.5", "1.25", "3.75", "", "1.150", "", RtfUserText(window.GetCompassColumnText()), "-15", "151"}},
        {2, {"4", name, "2", "1.5", "1.25", "3.75", "", "1.150", "", RtfUserText(window.GetCompassColumnText()),
             RtfUserText(QStringLiteral("függőleges"))}},
        {3, {"4", "", "", "", "0.75", "0.5", "-15", "151", "", "212"}},
    };
    for (const Case &c : cases) {
        for (bool first : {true, false}) {
            TClipboardStream clip;
            // This flag has the opposite sense of first: true means that the table is already
            // open. The other two writers open theirs at index 0.
            if (c.Table == 1)
                window.WriteReportRow1(clip, !first);
            else if (c.Table == 2)
                window.WriteReportRow2(clip, first ? 0 : 3);
            else
                window.WriteReportRow3(clip, first ? 0 : 3, 3, 12);
            const QString rtf = Rtf(clip);
            EXPECT_EQ(rtf.contains(QStringLiteral("\\trhdr")), first) << c.Table;
            // The opening call ends three rows, two of them above the data row. The row start word
            // \trowd is not counted, since its backslash is followed by t.
            EXPECT_EQ(rtf.count(QStringLiteral("\\row")), first ? 3 : 1) << c.Table;
            QStringList expected = c.Expected;
            if (c.Table != 1 && first)
                expected[0] = QStringLiteral("1");
            EXPECT_EQ(Cells(rtf), expected) << c.Table << " " << rtf.toStdString();
        }
    }
    // Without the winter and summer flags table 3 leaves those cells empty.
    TClipboardStream clip;
    // Flags 0 in place of 3 blank cells 6, 7 and 9, while the glass and shadow factors stay.
    window.WriteReportRow3(clip, 1, 0, 12);
    EXPECT_EQ(Cells(Rtf(clip)), (QStringList{"2", "", "", "", "0.75", "0.5", "", "", "", ""}));
}

TEST_F(RoomReportRowsTest, PrintedRowsTakeTheUsersSeparatorAndTheXmlKeepsThePoint)
{
    // Lives to the end of the test, so the XML is written under the comma setting too and still
    // has to use the point.
    const HungarianLocale hungarian;
    const Boundary window = ReportWindow();
    TClipboardStream first, third;
    window.WriteReportRow1(first, false);
    window.WriteReportRow3(third, 1, 3, 12);
    LightingPower lamps;
    lamps.Power = 240;
    lamps.Type = 2;
    lamps.v2 = 0.85f;
    // Cells are addressed by position: in table 1 cells 2 to 4 are x, y and A and cell 6 is U. A
    // column added before them shifts these numbers.
    const struct {
        QString text;
        const char *expected;
    } cases[] = {
        {Cells(Rtf(first)).mid(2, 3).join(QLatin1Char('|')), "1,5|1,25|3,75"},
        {Cells(Rtf(first)).at(6), "1,150"},
        {Cells(Rtf(third)).mid(4, 2).join(QLatin1Char('|')), "0,75|0,5"},
        {lamps.GetDescription().section(QStringLiteral("v2="), 1), "0,85"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.text, QString::fromUtf8(c.expected));

    XmlDocument doc;
    doc.Create(QStringLiteral("Room"));
    window.WriteXML(doc.DocumentElement());
    EXPECT_EQ(doc.DocumentElement().FirstChildElement().ChildElement(QStringLiteral("y")).Text(), QStringLiteral("1.25"));
}

TEST_F(RoomReportRowsTest, GainRowsMarkTheirWorkingHours)
{
    ManPower people;
    people.NumOfMans = 3;
    people.Type = 1;
    people.SetWorkingHour(0, true);
    people.SetWorkingHour(23, true);
    ManPower given;
    given.NumOfMans = 4;
    given.Type = 2;
    // The row prints this power per person in place of a type text from the list.
    given.Power = 80;
    LightingPower lamps;
    lamps.Power = 240;
    lamps.Type = 2;
    lamps.v2 = 0.85f;
    lamps.SetWorkingHour(18, true);
    AirPower air;
    // Air and goods rows print a formula with the values filled in, not its result, such as
    // 10*3.5*(30-26)/3.6 for the goods.
    air.Mode = 0;
    air.AirChangeFact = 0.5f;
    OtherCoolingPower other;
    other.Name = QStringLiteral("Szerver {1}");
    other.Power = 350;
    TransportPower goods;
    goods.Name = QStringLiteral("Áru");
    goods.Mass = 10;
    goods.HeatFactor = 3.5f;
    goods.InTemp = 30;
    goods.OutTemp = 26;

    // Template is a title expected only where the table opens; an empty one is not checked.
    struct Case {
        std::function<void(TClipboardStream &, int)> Write;
        QString Template;
        QStringList Cells;
        QList<int> Hours;
    } cases[] = {
        {[&](TClipboardStream &c, int i) { people.WriteReportTable(c, i); }, "Személyek hőleadása",
         {"3", EncodeRtfText(QStringLiteral("nehéz fizikai munka"))}, {0, 23}},
        {[&](TClipboardStream &c, int i) { given.WriteReportTable(c, i); }, "Személyek hőleadása",
         {"4", EncodeRtfText(QStringLiteral("80 W/fő"))}, {}},
        {[&](TClipboardStream &c, int i) { lamps.WriteReportTable(c, i); }, "",
         {"240", EncodeRtfText(QStringLiteral("szellőztetett lámpatest")), "0.85"}, {18}},
        {[&](TClipboardStream &c, int i) { air.WriteReportTable(c, i); }, "",
         {EncodeRtfText(QStringLiteral("légcsereszám alapján")), "0.5*V*(te-ti)*C"}, {}},
        {[&](TClipboardStream &c, int i) { goods.WriteReportTable(c, i); }, "",
         {RtfUserText(QStringLiteral("Áru")), "10*3.5*(30-26)/3.6"}, {}},
        {[&](TClipboardStream &c, int i) { other.WriteReportTable(c, i); }, "", {"Szerver \\{1\\}", "350"}, {}},
    };
    for (const Case &c : cases) {
        for (int index : {0, 1}) {
            TClipboardStream clip;
            c.Write(clip, index);
            const QString rtf = Rtf(clip);
            EXPECT_EQ(rtf.contains(QStringLiteral("\\trhdr")), index == 0) << c.Cells.join('|').toStdString();
            if (!c.Template.isEmpty()) {
                EXPECT_EQ(rtf.contains(c.Template), index == 0);
            }
            // The gain's own cells are followed by 24 hour cells, so people have 2 + 24 = 26 cells
            // and lamps 3 + 24 = 27.
            QStringList expected = c.Cells;
            for (int h = 0; h < 24; ++h)
                expected << (c.Hours.contains(h) ? QStringLiteral("X") : QString());
            EXPECT_EQ(Cells(rtf), expected) << rtf.toStdString();
        }
    }
}

} // namespace
