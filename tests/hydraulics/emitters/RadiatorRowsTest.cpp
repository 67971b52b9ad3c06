// A radiator's list row, its rows in the radiator tables of the room report
// and its spreadsheet row.

#include "EmitterTestSupport.h"

#include "core/ClipboardStream.h"
#include "core/HungarianLocale.h"
#include "core/ListHeaderFormat.h"
#include "core/ProgramState.h"
#include "hydraulics/emitters/Radiator.h"
#include "hydraulics/network/HydraulicCalc.h"
#include "storage/ProgramOptions.h"
#include "platform/Xml.h"

#include <QRegularExpression>

using namespace emittertest;

namespace {

// Every test here runs with one stored family, "Teszt", and with an options object of its own, so
// a test may set an option without touching the options other tests see.
class RadiatorRowsTest : public EmitterFixture {
protected:
    void SetUp() override
    {
        EmitterFixture::SetUp();
        RadiatorDBItem family = MakeRadiatorFamily(50, true, 1.3f);
        Store(family);
        m_previousOptions = Program().ProgramOptions;
        // The program holds a bare pointer to a member of this fixture, so the former pointer is
        // saved first and has to be put back in TearDown.
        Program().ProgramOptions = &m_options;
    }
    void TearDown() override
    {
        // Must happen before the fixture goes: m_options is destroyed with it, and the program
        // would be left pointing at a dead object.
        Program().ProgramOptions = m_previousOptions;
        EmitterFixture::TearDown();
    }

    // A calculated radiator of 1234 W at 75/65 °C, 0.95 installation factor.
    static Radiator ReportRadiator()
    {
        Radiator r;
        r.Name = QStringLiteral("R2");
        // After family, type and factor come power, forward and return temperature, then length,
        // height and width, the order in which the report's cells are expected too.
        r.SetData(QStringLiteral("Teszt"), QStringLiteral("S2"), 0.95f, 1234, 75, 65, 800, 600, 100);
        return r;
    }

    // The cells of the last row written.
    static QStringList Cells(const QString &rtf)
    {
        // The text may hold a head row as well, so both searches run from the end. What lies
        // between the last \intbl and the last \row is stripped of its formatting words, each with
        // the one blank that ends it, leaving the texts and their \cell marks.
        const qsizetype start = rtf.lastIndexOf(QStringLiteral("\\intbl"));
        const qsizetype end = rtf.lastIndexOf(QStringLiteral("\\row"));
        QString body = rtf.mid(start, end - start);
        body.remove(QRegularExpression(QStringLiteral("\\\\(intbl|f4|fs20|lang1038|ql|qr) ?")));
        QStringList cells = body.split(QStringLiteral("\\cell "));
        // Each cell ends with its mark, so the split leaves one part too many: "a\cell b\cell "
        // gives "a", "b" and an empty rest.
        cells.removeLast();
        return cells;
    }

    TProgramOptions m_options;
    TProgramOptions *m_previousOptions = nullptr;
};

const QStringList RadiatorRowCells = {"R2", "S2", "0.95", "1234", "75", "65", "800", "600", "100"};

TEST_F(RadiatorRowsTest, TheFirstRadiatorOpensTheRoomTableAndEveryOneWritesItsRow)
{
    TClipboardStream clip;
    const Radiator r = ReportRadiator();
    r.WriteRTFRow(clip, 0);
    const QString first = clip.RtfPart.Text();
    // The head: its nine cells' right edges, then the row with the same ones.
    const QString edges = QStringLiteral("\\cellx491\\cellx4321\\cellx5001\\cellx5827\\cellx6352\\cellx6877"
                                         "\\cellx7659\\cellx8414\\cellx9142");
    EXPECT_EQ(first.count(edges), 2);
    EXPECT_TRUE(first.contains(QStringLiteral("\\trhdr")));
    EXPECT_TRUE(first.contains(QStringLiteral("\\cell c\\cell Q\\cell ")));
    EXPECT_EQ(Cells(first), RadiatorRowCells);
    EXPECT_FALSE(clip.RtfHeaderPending);

    // A later radiator writes its row alone.
    r.WriteRTFRow(clip, 1);
    // The stream gathers the text of both calls; cutting off the length of the first leaves what
    // the second one added.
    const QString second = clip.RtfPart.Text().mid(first.size());
    EXPECT_FALSE(second.contains(QStringLiteral("\\trhdr")));
    EXPECT_EQ(second.count(edges), 1);
    EXPECT_EQ(Cells(second), RadiatorRowCells);
}

TEST_F(RadiatorRowsTest, NumbersKeepTheirSignificantDigits)
{
    Radiator r = ReportRadiator();
    r.CorrectionFactor = 1.0375f; // three digits: 1.04
    r.GetHydraulic().Modes[0].Power = 12345.6f; // five: 12346
    r.GetHydraulic().Modes[0].Medium.ForwardTemperature = 72.46f; // three: 72.5
    TClipboardStream clip;
    r.WriteRTFRow(clip, 1);
    const QStringList cells = Cells(clip.RtfPart.Text());
    // Stops the test here on a short row, as the indexed reads below would run past the list.
    ASSERT_EQ(cells.size(), 9);
    EXPECT_EQ(cells[2], QStringLiteral("1.04"));
    EXPECT_EQ(cells[3], QStringLiteral("12346"));
    EXPECT_EQ(cells[4], QStringLiteral("72.5"));
}

TEST_F(RadiatorRowsTest, PrintedRowsTakeTheUsersSeparatorAndTheXmlKeepsThePoint)
{
    // Has to exist before the rows are written. It lives to the end of the test, so the XML is
    // written under the same locale as the printed rows.
    const HungarianLocale hungarian;
    Radiator r = ReportRadiator();
    r.CorrectionFactor = 1.0375f;
    r.GetHydraulic().Modes[0].Medium.ForwardTemperature = 72.46f;
    TClipboardStream room, project;
    r.WriteRTFRow(room, 1);
    r.WriteRTFRow2(project, QStringLiteral("Nappali"));
    for (const QStringList &cells : {Cells(room.RtfPart.Text()), Cells(project.RtfPart.Text())}) {
        ASSERT_EQ(cells.size(), 9);
        // Cells 2 to 4 are factor, power and forward temperature; 1234 shows that no thousands
        // separator is put in.
        EXPECT_EQ(cells.mid(2, 3), (QStringList{"1,04", "1234", "72,5"}));
    }
    XmlDocument document;
    document.Create(QStringLiteral("Room"));
    r.WriteXML(document.DocumentElement());
    // The XML also keeps the digits that printing rounds away: 1.0375 here against 1,04 in the
    // row.
    EXPECT_EQ(document.DocumentElement().FirstChildElement().ChildElement(QStringLiteral("CorrectionFactor")).Text(),
              QStringLiteral("1.0375"));
}

TEST_F(RadiatorRowsTest, TheProjectTableNamesTheRoomAndOpensOnANewPageOnce)
{
    TClipboardStream clip;
    const Radiator r = ReportRadiator();
    r.WriteRTFRow2(clip, QStringLiteral("Nappali"));
    const QString first = clip.RtfPart.Text();
    EXPECT_TRUE(first.contains(QStringLiteral("\\pagebb")));
    // The first column ends at 1891 instead of 491 to hold the room's name. The second still ends
    // at 4321, so the space comes out of the type column. The two matches are head and row.
    EXPECT_EQ(first.count(QStringLiteral("\\cellx1891\\cellx4321")), 2);
    QStringList expected = RadiatorRowCells;
    expected[0] = QStringLiteral("Nappali/R2");
    EXPECT_EQ(Cells(first), expected);

    // No index is passed as in WriteRTFRow: the same stream gets the page break and head with the
    // first call only.
    r.WriteRTFRow2(clip, QStringLiteral("Konyha"));
    const QString second = clip.RtfPart.Text().mid(first.size());
    EXPECT_FALSE(second.contains(QStringLiteral("\\pagebb")));
    expected[0] = QStringLiteral("Konyha/R2");
    EXPECT_EQ(Cells(second), expected);
}

TEST_F(RadiatorRowsTest, TheSpreadsheetRowStartsAtTheColumnWithTheRoomFirstOnRequest)
{
    const Radiator r = ReportRadiator();
    for (bool roomFirst : {false, true}) {
        m_options.RoomExcelFirstCol = roomFirst;
        // A new stream for each pass, since the expected cells all lie in row 0.
        TClipboardStream clip;
        // The 2 is the column of the radiator's name. The room goes to column 0 and does not shift
        // the others.
        r.WriteBiffRow(clip, 2, QStringLiteral("Nappali"));
        std::vector<TClipboardExcelCell> expected;
        if (roomFirst)
            expected.push_back({0, 0, 0, QStringLiteral("Nappali")});
        expected.push_back({0, 2, 0, QStringLiteral("R2")});
        expected.push_back({0, 3, 0, QStringLiteral("S2")});
        const float numbers[] = {0.95f, 1234, 75, 65, 800, 600, 100};
        // The seven numbers take columns 4 to 10, right after name and type.
        for (int i = 0; i < 7; ++i)
            expected.push_back({0, qint16(4 + i), 1, ExcelNumberText(numbers[i])});
        ASSERT_EQ(clip.Cells.size(), expected.size()) << roomFirst;
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(clip.Cells[i].Row, expected[i].Row) << i;
            EXPECT_EQ(clip.Cells[i].Column, expected[i].Column) << i;
            EXPECT_EQ(clip.Cells[i].IsNumber, expected[i].IsNumber) << i;
            EXPECT_EQ(clip.Cells[i].Text, expected[i].Text) << i;
        }
        // The next radiator goes into the next row.
        EXPECT_EQ(clip.Row, 1);
        EXPECT_EQ(clip.Column, 0);
    }
}

TEST_F(RadiatorRowsTest, TheListRowHasTheMarkAsCaptionAndTheShownColumnsAfterIt)
{
    TListHeaderFormat format;
    for (qint16 id : {0, 2, 7, 8}) {
        TListHeaderFormatCol column;
        column.ID = id;
        column.Visible = id != 7;
        // Order holds indexes into Columns, so the size is taken before the column is added: 0, 1,
        // 2, 3.
        format.Order.push_back(qint16(format.Columns.size()));
        format.Columns.push_back(column);
    }
    HydraulicCalcContext context;
    TListItem row;
    ReportRadiator().FillListItem(row, &format, context);
    EXPECT_EQ(row.Caption, QStringLiteral("R2"));
    // A stock type of its family is shown in green.
    ASSERT_TRUE(ReportRadiator().IsCurrentType(nullptr));
    // Four columns give two sub items: ID 0 became the caption, and the hidden ID 7 leaves no
    // empty place, so ID 8 follows directly after ID 2.
    ASSERT_EQ(row.SubItems.size(), 2);
    EXPECT_EQ(row.SubItems[0], QStringLiteral("\\green S2"));
    EXPECT_EQ(row.SubItems[1], QStringLiteral("800"));
}

} // namespace
