// A one-pipe radiator's row of its round's radiator table and its
// spreadsheet row, and the round's copy with its radiators.

#include "EmitterTestSupport.h"

#include "core/ClipboardStream.h"
#include "hydraulics/emitters/OneTubeRound.h"
#include "storage/ProjektOptions.h"

using namespace emittertest;

namespace {

class OneTubeRowsTest : public EmitterFixture {
protected:
    static OneTubeRadiator RowRadiator(const QString &room)
    {
        OneTubeRadiator r;
        r.RoomName = room;
        r.PowerRequest = 612.4f;
        r.RoomTemperature = 20;
        r.Type = QStringLiteral("S2");
        r.CorrectionFactor = 0.95f;
        r.Length = 800;
        r.Height = 600;
        r.Width = 100;
        r.Connection.StreamFactor = 0.35f;
        r.Connection.kv = 1.25f;
        r.Connection.Pressure = 812;
        r.UsefulPower = 12.5f;
        r.UnusefulPower = 3;
        ModeData &d = r.GetHydraulic().Modes[0];
        d.Power = 650.4f;
        d.Medium.ForwardTemperature = 80;
        d.Medium.BackwardTemperature = 70.46f;
        return r;
    }
    // A round of four radiators whose copy is taken as it stands: without
    // power it is not calculated again.
    OneTubeRound FourRadiators()
    {
        OneTubeRound round(&options);
        round.SetName(QStringLiteral("Kör"));
        for (int i = 0; i < 4; ++i)
            round.Radiators.push_back(RowRadiator(QStringLiteral("Szoba %1").arg(i)));
        return round;
    }
    TProjektOptions options;
};

// The cells of the last table row written after the marker.
QStringList RowCells(const QString &rtf, const QString &after)
{
    QString row = rtf.mid(rtf.lastIndexOf(after) + after.size());
    row = row.left(row.indexOf(QStringLiteral("\\row")));
    QStringList cells;
    for (QString c : row.split(QStringLiteral("\\cell "))) {
        for (const char *align : {"\\ql\\fs20 ", "\\qr\\fs20 "})
            c.remove(QString::fromLatin1(align));
        cells << c.trimmed();
    }
    cells.removeLast();
    return cells;
}

const TClipboardExcelCell *Cell(const TClipboardStream &clip, int row, int column)
{
    for (const TClipboardExcelCell &c : clip.Cells)
        if (c.Row == row && c.Column == column)
            return &c;
    return nullptr;
}

QString CellText(const TClipboardStream &clip, int row, int column)
{
    const TClipboardExcelCell *c = Cell(clip, row, column);
    return c ? c->Text : QStringLiteral("<none>");
}

} // namespace

TEST_F(OneTubeRowsTest, TheTableRowShowsTheRoomTheRequestAndTheConnection)
{
    const OneTubeRadiator r = RowRadiator(QStringLiteral("Szoba"));
    TClipboardStream clip;
    r.WriteRTFRow(clip, 1);
    const QStringList cells = RowCells(clip.RtfPart.Text(), QStringLiteral("\\intbl\\f4\\lang1038 "));
    // Request and output with 5 digits, the rest with 3: the stream share
    // as a percentage.
    EXPECT_EQ(cells, (QStringList{QStringLiteral("Szoba"), QStringLiteral("612.4"), QStringLiteral("S2"),
                                  QStringLiteral("650.4"), QStringLiteral("80"), QStringLiteral("70.5"),
                                  QStringLiteral("0.95"), QStringLiteral("35"), QStringLiteral("1.25"),
                                  QStringLiteral("12.5")}))
        << clip.RtfPart.Text().toStdString();
    EXPECT_EQ(clip.RtfPart.Text().count(QStringLiteral("\\cellx")), 10);
    // The first row also writes the table's head, which ends a pending
    // document header.
    EXPECT_TRUE(clip.RtfHeaderPending);
    r.WriteRTFRow(clip, 0);
    EXPECT_FALSE(clip.RtfHeaderPending);
}

TEST_F(OneTubeRowsTest, TheSpreadsheetRowStartsAtTheGivenColumn)
{
    const OneTubeRadiator r = RowRadiator(QStringLiteral("Szoba"));
    TClipboardStream clip;
    clip.SetExcelRow(4);
    r.WriteBiffRow(clip, 9);
    ASSERT_EQ(clip.Cells.size(), 16u);
    const QStringList expected = {QStringLiteral("Szoba"), QStringLiteral("612.4"), QStringLiteral("20"),
                                  QStringLiteral("S2"),    QStringLiteral("650.4"), QStringLiteral("80"),
                                  QStringLiteral("70.46"), QStringLiteral("0.95"),  QStringLiteral("35"),
                                  QStringLiteral("1.25"),  QStringLiteral("812"),   QStringLiteral("12.5"),
                                  QStringLiteral("3"),     QStringLiteral("800"),   QStringLiteral("600"),
                                  QStringLiteral("100")};
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(clip.Cells[size_t(k)].Row, 4);
        EXPECT_EQ(clip.Cells[size_t(k)].Column, 9 + k);
        EXPECT_EQ(clip.Cells[size_t(k)].Text, expected[k]) << k;
    }
    EXPECT_EQ(clip.Cells[0].IsNumber, 0);
    EXPECT_EQ(clip.Cells[3].IsNumber, 0);
    EXPECT_EQ(clip.Cells[1].IsNumber, 1);
    EXPECT_EQ(clip.Row, 5);
    EXPECT_EQ(clip.Column, 0);
}

TEST_F(OneTubeRowsTest, TheCopyListsTheRadiatorsInLoopOrderAndBesideTheRound)
{
    OneTubeRound round = FourRadiators();
    round.Flags = OneTubeRound::Reverse;
    TClipboardStream clip;
    ASSERT_TRUE(round.CopyToClipboard(clip, nullptr));

    // The table follows the water: the last radiator of the list first.
    const QString rtf = clip.RtfPart.Text();
    qsizetype at = -1;
    for (int i = 3; i >= 0; --i) {
        const qsizetype next = rtf.indexOf(QStringLiteral("Szoba %1\\cell").arg(i));
        ASSERT_GT(next, at) << i;
        at = next;
    }

    // Titles: the round's over column 0, its radiators' over column 9, the
    // hydraulic cells' from column 25.
    const auto title = [](int k) { return Tr(QStringLiteral("IDS_ONETUBEROUNDBIFFTITLE+") + QString::number(k)); };
    EXPECT_EQ(CellText(clip, 0, 0), title(0));
    EXPECT_EQ(CellText(clip, 0, 9), title(1));
    EXPECT_EQ(CellText(clip, 1, 0), title(2));
    EXPECT_EQ(CellText(clip, 1, 2), title(4));
    EXPECT_EQ(CellText(clip, 1, 9), title(5));
    EXPECT_EQ(CellText(clip, 1, 24), title(20));
    EXPECT_EQ(CellText(clip, 0, 25), Tr(QStringLiteral("IDS_HYDRAULICBIFFTITLE+0")));
    // The round's row, the radiators in list order beside it, one a row.
    EXPECT_EQ(CellText(clip, 2, 0), QStringLiteral("Kör"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(CellText(clip, 2 + i, 9), QStringLiteral("Szoba %1").arg(i));
    EXPECT_NE(Cell(clip, 2, 25), nullptr);
    // The next item starts below the longer of the two blocks.
    EXPECT_EQ(clip.Row, 6);
    EXPECT_EQ(clip.Column, 0);
    ASSERT_TRUE(round.CopyToClipboard(clip, nullptr));
    EXPECT_EQ(CellText(clip, 6, 0), QStringLiteral("Kör"));
    EXPECT_EQ(CellText(clip, 6, 9), QStringLiteral("Szoba 0"));
    EXPECT_EQ(clip.Row, 10);
}

TEST_F(OneTubeRowsTest, TheListCopyIsOneRowPerRound)
{
    OneTubeRound round = FourRadiators();
    TClipboardStream clip(true);
    ASSERT_TRUE(round.CopyToClipboard(clip, nullptr));
    EXPECT_EQ(CellText(clip, 0, 0), Tr(QStringLiteral("IDS_ONETUBEROUNDBIFFTITLE+0")));
    EXPECT_EQ(CellText(clip, 0, 9), Tr(QStringLiteral("IDS_HYDRAULICBIFFTITLE+0")));
    EXPECT_EQ(CellText(clip, 2, 0), QStringLiteral("Kör"));
    // No radiator cells: the hydraulic cells follow the medium's at column 9.
    for (const TClipboardExcelCell &c : clip.Cells)
        EXPECT_NE(c.Text, QStringLiteral("Szoba 1"));
    EXPECT_NE(Cell(clip, 2, 9), nullptr);
    EXPECT_EQ(clip.Row, 3);
    ASSERT_TRUE(round.CopyToClipboard(clip, nullptr));
    EXPECT_EQ(CellText(clip, 3, 0), QStringLiteral("Kör"));
    EXPECT_EQ(clip.Row, 4);
}
