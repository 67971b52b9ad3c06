/*
 * Checks a resist as an element of a hydraulic network: the pressure loss it computes, the values
 * it takes from the catalogue, its stored forms and its texts. Losses come out in two ways, and
 * the tests hold both to the same numbers: CalculatePressureLoss writes the heating and cooling
 * results, the size and the error word into the resist, while GetModePressureLoss returns one loss
 * and leaves the resist alone. Tests that need a catalogue family store it first, because a resist
 * refers to its family by name.
 */
#include "NetworkTestSupport.h"

#include "core/ClipboardStream.h"
#include "core/ListHeaderFormat.h"
#include "core/ParserStream.h"
#include "core/Stream.h"
#include "devicedb/items/ResistDBItem.h"
#include "hydraulics/network/Resist.h"
#include "platform/Xml.h"

#include <QFile>

#include <cmath>
#include <numbers>

using namespace networktest;

namespace {

class ResistTest : public NetworkFixture {
protected:
    // A catalogue family of the mode with sizes DN 15 and 20, each with its
    // own value when unique.
    void StoreResist(const QString &name, qint16 mode, quint16 flags)
    {
        // The defaults 1.5 and 1.75 differ, so a test can tell which of them reached the heating
        // field and which the cooling field.
        ResistDBItem item(name, QStringLiteral("Idomok"));
        item.ResistMode = mode;
        item.DefaultValue = 1.5f;
        item.DefaultValueForCooling = 1.75f;
        item.Flags = flags;
        item.Listing = 1;
        for (qint16 dn : {qint16(15), qint16(20)}) {
            ResistSubType s;
            s.SizeName.SetText(QStringLiteral("hun"), QStringLiteral("DN%1").arg(dn));
            s.DN = dn;
            // DN 15 gets 1.5, the same as the family default, and DN 20 gets 2.0. Only DN 20
            // therefore shows whether a size's own value was used.
            s.UniqueValue = float(dn) / 10;
            s.EstimateCode = QStringLiteral("K%1").arg(dn);
            item.Sizes.push_back(s);
        }
        Store().CreateItem(item.Type, name);
        item.Save(Store());
    }
};

// The unique flag makes the resist carry its own mode and value, so its name needs no catalogue
// item. Without the flag the same lookup by name fails with an error, as the test of the missing
// item shows.
TResist Unique(qint16 mode, float value, qint16 numOf = 1)
{
    TResist r;
    r.SetUnique(true);
    r.Name = QStringLiteral("egyedi");
    r.Mode = mode;
    r.Value = value;
    r.NumOf = numOf;
    return r;
}

} // namespace

TEST_F(ResistTest, ANewResistIsOnePieceWithoutNames)
{
    TResist r;
    EXPECT_EQ(r.NumOf, 1);
    EXPECT_TRUE(r.Name.isEmpty());
    EXPECT_TRUE(r.SizeName.isEmpty());
    EXPECT_TRUE(r.IsAutoSize());
    EXPECT_FALSE(r.IsUnique());
}

TEST_F(ResistTest, WorkedLossesOfTheThreeModes)
{
    // v = 1 m/s in DN 20: q = pi * 0.02² / 4 m³/s.
    const float q20 = float(std::numbers::pi * 0.02 * 0.02 / 4);
    // Q, Pdin and Ro are single numbers here and are passed for heating and cooling alike, so
    // different results can only come from the resist's own cooling value.
    struct Case {
        const char *What;
        TResist Resist;
        float Q, Pdin, Ro;
        bool FromDN;
        float Heating, Cooling;
    };
    // At 1 m/s and 1000 kg/m³ the dynamic pressure is 1000 / 2 * 1² = 500 Pa, so zeta 5 gives 2500
    // Pa when it is taken from the resist's DN 20. Taken from the passed 100 Pa it gives 500 Pa.
    // The option argument and the resist's own flag each suffice to choose the first way.
    TResist zetaAtDN = Unique(TResist::ModeZeta, 5);
    zetaAtDN.Size = 20;
    TResist zetaOwnFlag = zetaAtDN;
    zetaOwnFlag.SetPdinFromDN(true);
    // For kv 2.5 the flow of 1.8 m³/h gives (1.8 / 2.5)² = 0.5184 bar, which is 51840 Pa. A
    // cooling value that is present but 0 means no loss: it neither divides by zero nor falls back
    // to the heating value.
    TResist kvCooling = Unique(TResist::ModeKv, 2.5f);
    kvCooling.HasCoolingValue = 1;
    kvCooling.ValueForCooling = 0;
    // clang-format off
    const Case cases[] = {
        {"dp 3 x 150 Pa",              Unique(TResist::ModeDp, 150, 3), 0,       0,   1000, false, 450.0f,   450.0f},
        {"kv 2.5 at 1.8 m3/h",         Unique(TResist::ModeKv, 2.5f),   0.0005f, 0,   1000, false, 51840.0f, 51840.0f},
        {"kv 0 for cooling: no loss",  kvCooling,                       0.0005f, 0,   1000, false, 51840.0f, 0},
        {"zeta 2 x pdin 100",          Unique(TResist::ModeZeta, 2),    q20,     100, 1000, false, 200.0f,   200.0f},
        {"zeta 5 at DN 20 (option)",   zetaAtDN,                        q20,     100, 1000, true,  2500.0f,  2500.0f},
        {"zeta 5 at DN 20 (own flag)", zetaOwnFlag,                     q20,     100, 1000, false, 2500.0f,  2500.0f},
        {"zeta 5, size ignored",       zetaAtDN,                        q20,     100, 1000, false, 500.0f,   500.0f},
    };
    // clang-format on
    for (const Case &c : cases) {
        // A copy is needed because the calculation stores its results in the resist and the table
        // is const.
        TResist r = c.Resist;
        const float q[2] = {c.Q, c.Q};
        const float pdin[2] = {c.Pdin, c.Pdin};
        const float ro[2] = {c.Ro, c.Ro};
        r.CalculatePressureLoss(0, 0, q, pdin, ro, c.FromDN);
        EXPECT_NEAR(r.HeatingPressureLoss, c.Heating, 0.05f) << c.What;
        EXPECT_NEAR(r.CoolingPressureLoss, c.Cooling, 0.05f) << c.What;
        EXPECT_EQ(r.Error, 0) << c.What;
        // Starting at -1 exposes a call that reports success without writing the loss, even where
        // the expected loss is 0.
        float one = -1;
        EXPECT_TRUE(c.Resist.GetModePressureLoss(0, 0, c.Q, c.Pdin, c.Ro, one, 0, c.FromDN));
        EXPECT_NEAR(one, c.Heating, 0.05f) << c.What;
    }
    // Half up to 0.1 Pa.
    TResist dp = Unique(TResist::ModeDp, 12.34f);
    // A fixed pressure drop does not depend on the flow, so zero flow and zero dynamic pressure
    // still give the full value. Rounding takes 12.34 to 12.3 and 12.35 to 12.4.
    const float zero[2] = {0, 0}, ro[2] = {1000, 1000};
    dp.CalculatePressureLoss(0, 0, zero, zero, ro, false);
    EXPECT_FLOAT_EQ(dp.HeatingPressureLoss, 12.3f);
    dp.Value = 12.35f;
    dp.CalculatePressureLoss(0, 0, zero, zero, ro, false);
    EXPECT_FLOAT_EQ(dp.HeatingPressureLoss, 12.4f);
}

// The resist is not unique, so its stored value 3 must not be used: it would give 3 * 100 = 300
// Pa. Both losses stay 0 and the error word is set, while the single-loss call reports the same
// failure by returning false.
TEST_F(ResistTest, AZetaResistWithoutItsCatalogueItemGetsNoLoss)
{
    TResist r;
    r.Name = QStringLiteral("nincs ilyen");
    r.Mode = TResist::ModeZeta;
    r.Value = 3;
    const float q[2] = {0.001f, 0.001f}, pdin[2] = {100, 100}, ro[2] = {1000, 1000};
    r.CalculatePressureLoss(20, 0, q, pdin, ro, false);
    EXPECT_EQ(r.Error, 5);
    EXPECT_EQ(r.HeatingPressureLoss, 0);
    EXPECT_EQ(r.CoolingPressureLoss, 0);
    float loss = 0;
    EXPECT_FALSE(r.GetModePressureLoss(20, 0, 0.001f, 100, 1000, loss, 0, false));

    // The name column marks the failed resist by putting \red directly before the name, with no
    // separator between them.
    TListHeaderFormatCol name;
    name.ID = 1;
    QString text;
    r.GetColumnText(name, text);
    EXPECT_EQ(text, QStringLiteral("\\rednincs ilyen"));
}

// The first two arguments are the DN of the pipe and of the valve, and the pipe's is tried first.
// With unique values on, DN 20 brings 2.0 instead of the default 1.5, so the losses are 2 * 100
// and 2 * 50 Pa.
TEST_F(ResistTest, ACatalogueResistTakesTheSizeOfThePipe)
{
    StoreResist(QStringLiteral("Könyök"), TResist::ModeZeta, ResistHasUniqueValues);
    TResist r;
    r.Name = QStringLiteral("Könyök");
    const float q[2] = {0.001f, 0.001f}, pdin[2] = {100, 50}, ro[2] = {1000, 1000};
    r.CalculatePressureLoss(20, 15, q, pdin, ro, false);
    EXPECT_EQ(r.RecommendedSizeName, QStringLiteral("DN20"));
    EXPECT_EQ(r.Size, 20);
    EXPECT_EQ(r.Mode, TResist::ModeZeta);
    EXPECT_FLOAT_EQ(r.Value, 2.0f);
    EXPECT_EQ(r.Error, 0);
    EXPECT_FLOAT_EQ(r.HeatingPressureLoss, 200);
    EXPECT_FLOAT_EQ(r.CoolingPressureLoss, 100);

    // The valve's size when the pipe's is not in the family.
    r.CalculatePressureLoss(25, 15, q, pdin, ro, false);
    EXPECT_EQ(r.RecommendedSizeName, QStringLiteral("DN15"));
    EXPECT_EQ(r.Size, 15);

    // A chosen size the family lacks.
    r.SizeName = QStringLiteral("DN40");
    // A chosen size is binding: the pipe's DN 20 is in the family, yet it does not replace the
    // missing DN40. The loss of the previous calculation is also cleared to 0.
    r.CalculatePressureLoss(20, 15, q, pdin, ro, false);
    EXPECT_EQ(r.Error, TResist::ErrorNoSize | TResist::ErrorZetaWithoutLoss);
    EXPECT_EQ(r.HeatingPressureLoss, 0);

    // A trial size leaves the resist as it is.
    r.SizeName.clear();
    // The copy is taken after the failed calculation, so the comparison also covers the error
    // word. The trial with DN 15 uses that size's value 1.5, which gives 150 Pa.
    const TResist before = r;
    float loss = 0;
    EXPECT_TRUE(r.GetModePressureLoss(15, 0, 0.001f, 100, 1000, loss, 0, false));
    EXPECT_FLOAT_EQ(loss, 150);
    EXPECT_EQ(r, before);
}

// This family has cooling values but no unique ones, so both defaults are copied and the cooling
// flag is set. An unknown name changes nothing, not even the resist's name.
TEST_F(ResistTest, SetCatalogueItemTakesTheFamilyValuesOrNothing)
{
    StoreResist(QStringLiteral("Szelep"), TResist::ModeKv, ResistHasCoolingValues);
    TResist r;
    r.SetCatalogueItem(QStringLiteral("Szelep"));
    EXPECT_EQ(r.Name, QStringLiteral("Szelep"));
    EXPECT_EQ(r.Mode, TResist::ModeKv);
    EXPECT_FLOAT_EQ(r.Value, 1.5f);
    EXPECT_FLOAT_EQ(r.ValueForCooling, 1.75f);
    EXPECT_EQ(r.HasCoolingValue, 1);
    EXPECT_EQ(r.List, 1);
    const TResist before = r;
    r.SetCatalogueItem(QStringLiteral("nincs"));
    EXPECT_EQ(r, before);
}

// The fields are given values that differ from those of a new resist, so a field lost on the way
// breaks the comparison.
TEST_F(ResistTest, StreamVersionsAndXmlKeepTheFields)
{
    TResist r = Unique(TResist::ModeKv, 2.5f, 2);
    r.SizeName = QStringLiteral("DN20");
    r.RecommendedSizeName = QStringLiteral("DN15");
    r.Size = 20;
    r.ValueForCooling = 3.5f;
    r.HasCoolingValue = 1;
    r.List = 1;
    r.SetPdinFromDN(true);
    r.HeatingPressureLoss = 120.5f;
    r.CoolingPressureLoss = 80.5f;
    r.Error = 2;

    MyMemoryStream stream;
    r.WriteToStream(stream);
    stream.SetPosition(0);
    TResist back;
    back.ReadFromStream(stream, 260);
    EXPECT_EQ(back, r);
    // The reader must end exactly where the writer did, otherwise whatever follows the resist in a
    // larger stream would be read from the wrong place.
    EXPECT_EQ(stream.Position(), stream.Size());

    // Version 256: no cooling loss and no cooling value.
    MyMemoryStream old;
    // The old record is written by hand, because the writer produces only the current layout. The
    // order and width of these writes are the format itself and must not follow later changes of
    // the class.
    StreamWriteShort(old, 2);
    old.WriteString(QStringLiteral("egyedi"));
    old.WriteString(QString());
    old.WriteString(QString());
    StreamWriteShort(old, 20);
    StreamWriteShort(old, TResist::ModeDp);
    StreamWriteFloat(old, 150);
    StreamWriteShort(old, 1);
    StreamWriteShort(old, TResist::FlagUnique);
    StreamWriteFloat(old, 300);
    StreamWriteShort(old, 0);
    old.SetPosition(0);
    TResist v256;
    v256.ReadFromStream(old, 256);
    EXPECT_EQ(old.Position(), old.Size());
    EXPECT_EQ(v256.NumOf, 2);
    EXPECT_TRUE(v256.IsUnique());
    EXPECT_FLOAT_EQ(v256.HeatingPressureLoss, 300);
    EXPECT_EQ(v256.CoolingPressureLoss, 0);
    EXPECT_EQ(v256.ValueForCooling, 0);
    EXPECT_EQ(v256.HasCoolingValue, 0);

    // A cut record is a read error.
    MyMemoryStream cut;
    // Ten bytes end inside the record, and the reader must throw instead of returning a partly
    // filled resist.
    cut.Write(stream.Data().constData(), 10);
    cut.SetPosition(0);
    TResist broken;
    EXPECT_THROW(broken.ReadFromStream(cut, 260), Exception);

    XmlDocument doc;
    doc.Create(QStringLiteral("Hydraulic"));
    r.WriteXML(doc.DocumentElement());
    const XmlNode node = doc.DocumentElement().ChildElement(QStringLiteral("Resist"));
    // The lines below read from this node, so the test stops here if it is missing.
    ASSERT_TRUE(node);
    EXPECT_EQ(node.ChildElement(QStringLiteral("Unique")).Text(), QStringLiteral("1"));
    TResist fromXml;
    EXPECT_TRUE(fromXml.ReadXML(node));
    TResist expected = r;
    expected.Error = 0; // the error word is not part of the XML form
    EXPECT_EQ(fromXml, expected);
}

TEST_F(ResistTest, TheTextFormReadsItsEightFields)
{
    const QString path = dir.filePath(QStringLiteral("r.txt"));
    // The fields in order are count, name, size name, size, mode, value, list flag and unique
    // flag. Mode 1 is zeta.
    WriteTestFile(path, "3 \"Kony\" \"DN20\" 20 1 0.75 1 1\r\n");
    TParserStream parser(path);
    TResist r;
    r.ReadText(parser);
    EXPECT_EQ(r.NumOf, 3);
    EXPECT_EQ(r.Name, QStringLiteral("Kony"));
    EXPECT_EQ(r.SizeName, QStringLiteral("DN20"));
    EXPECT_EQ(r.Size, 20);
    EXPECT_EQ(r.Mode, TResist::ModeZeta);
    EXPECT_FLOAT_EQ(r.Value, 0.75f);
    EXPECT_EQ(r.List, 1);
    EXPECT_TRUE(r.IsUnique());
}

// Columns 4 and 6 join heating and cooling with a slash. Column 9 keeps a leading space so that it
// can follow a name, as in column 8, and an unknown ID gives an empty text.
TEST_F(ResistTest, ColumnTextsListAndReportRows)
{
    TResist r = Unique(TResist::ModeZeta, 1.5f, 2);
    r.Size = 25;
    r.HasCoolingValue = 1;
    r.ValueForCooling = 2;
    r.HeatingPressureLoss = 30;
    r.CoolingPressureLoss = 40;
    r.List = 1;
    struct Case {
        qint16 Id;
        const char *Text;
    };
    // clang-format off
    const Case cases[] = {
        {0, "2"}, {1, "egyedi"}, {2, "25"}, {4, "1.5/2"}, {5, "-"}, {6, "30/40"}, {7, "igen"},
        {8, "egyedi 25"}, {9, " 25"}, {42, ""},
    };
    // clang-format on
    TListHeaderFormat format;
    for (const Case &c : cases) {
        TListHeaderFormatCol &column = format.AddColumn(c.Id);
        column.ShowZero = false;
        QString text;
        r.GetColumnText(column, text);
        EXPECT_EQ(text, QString::fromLatin1(c.Text)) << c.Id;
    }
    // The first column becomes the caption and the hidden name column is skipped, so ten columns
    // leave eight sub-items, and the first of them is the size.
    format.Columns[1].Visible = false;
    TListItem item;
    r.FillListItem(item, &format);
    EXPECT_EQ(item.Caption, QStringLiteral("2"));
    ASSERT_EQ(item.SubItems.size(), qsizetype(std::size(cases) - 2));
    EXPECT_EQ(item.SubItems[0], QStringLiteral("25"));

    TResist automatic;
    automatic.Name = QStringLiteral("Könyök");
    TListHeaderFormatCol size;
    size.ID = 2;
    QString text;
    automatic.GetColumnText(size, text);
    EXPECT_EQ(text, QStringLiteral("Auto"));

    TClipboardStream clip;
    // The title row is written together with the first data row, which also clears the pending
    // flag.
    r.WriteRTFRow(clip, QStringLiteral("DN25"), 0);
    const QString rtf = clip.RtfPart.Text();
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\ql\\fs20 2\\cell egyedi 25\\cell \\qr\\fs20 1.5/2\\cell \\cell 30/40\\cell ")))
        << qPrintable(rtf);
    EXPECT_FALSE(clip.RtfHeaderPending);
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\trhdr"))) << "the table's title row comes first";

    clip.SetExcelRow(4);
    // The row starts at the given column 1 and moves the clipboard from row 4 to row 5. Unlike the
    // RTF row, it puts heating and cooling into separate cells, so 1.5 and 40 stand alone.
    r.WriteBiffRow(clip, 1);
    ASSERT_EQ(clip.Cells.size(), 7u);
    EXPECT_EQ(clip.Cells[0].Column, 1);
    EXPECT_EQ(clip.Cells[2].Text, QStringLiteral("25"));
    EXPECT_EQ(clip.Cells[3].Text, QStringLiteral("1.5"));
    EXPECT_EQ(clip.Cells[4].IsNumber, 0);
    EXPECT_EQ(clip.Cells[6].Text, QStringLiteral("40"));
    EXPECT_EQ(clip.Row, 5);
}
