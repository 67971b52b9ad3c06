/*
 * Checks how list columns are described, loaded and remembered. The first tests take the short
 * format codes and the bracketed module flags by themselves, and the next ones load whole layouts
 * from built-in resources, XML and the older line-based text. The rest cover user settings, which
 * travel as compact texts either through the registry or in one combined string, and must give the
 * same columns when read back. The tests share a fixture that points the registry at a temporary
 * folder and sets the module mask, since the mask decides which columns a layout keeps.
 */
#include "reports/columns/CellFormat.h"
#include "reports/columns/ColumnFormat.h"
#include "reports/columns/Measurements.h"

#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "core/ProgramState.h"
#include "platform/Registry.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ColumnFormatTest : public ::testing::Test {
protected:
    ColumnFormatTest()
    {
        // The members are built before this body runs, so the temporary folder already exists
        // here.
        TRegistry::SetBaseFolder(m_settings.path());
        SetModuleMask(ProgramModuleMask);
    }
    // A destructor body runs before the members are destroyed, so the registry has left the folder
    // by the time QTemporaryDir deletes it.
    ~ColumnFormatTest() override { TRegistry::SetBaseFolder(QString()); }

    // Lists the IDs by position, so one comparison checks both which columns are present and their
    // order.
    static QList<qint16> Ids(const TListHeaderFormat &format)
    {
        QList<qint16> ids;
        for (int p = 0; p < format.ColumnCount(); ++p)
            ids.append(format.GetColumn(p)->ID);
        return ids;
    }
    // Each ID equals its starting position, so after a reordering Ids() shows directly which
    // column moved where.
    static TListHeaderFormat Numbered(int count)
    {
        TListHeaderFormat format;
        for (int i = 0; i < count; ++i)
            format.AddColumn(qint16(i));
        return format;
    }

    ScopedProgramState m_programState;
    QTemporaryDir m_settings;
};

} // namespace

TEST_F(ColumnFormatTest, FormatCodes)
{
    struct Case {
        const char *code;
        qint32 kind;
        int floatFormat, precision, digits;
        bool showZero;
        const char *written;
    };
    const Case cases[] = {
        {"5.3G", 2, 0, 5, 3, false, "5.3G"}, {".1F", 2, 2, 5, 1, false, "5.1F"}, {"5.0f", 2, 2, 5, 0, true, "5.0f"},
        {"3.f", 2, 2, 3, 0, true, "3.0f"},   {"s", 0, 0, 5, 3, true, "s"},       {"B", 0, 0, 5, 3, true, "s"},
        {"I", 1, 0, 5, 3, false, "I"},       {"c", 3, 0, 5, 3, true, "c"},       {"4.2e", 2, 1, 4, 2, true, "4.2e"},
    };
    for (const Case &c : cases) {
        TListHeaderFormatCol column;
        // The return value is the number of characters consumed; here the whole code has to be
        // used up.
        EXPECT_EQ(ParseFormat(column, c.code), qsizetype(strlen(c.code))) << c.code;
        EXPECT_EQ(column.Kind, c.kind) << c.code;
        EXPECT_EQ(column.FloatFormat, c.floatFormat) << c.code;
        EXPECT_EQ(column.Precision, c.precision) << c.code;
        EXPECT_EQ(column.Digits, c.digits) << c.code;
        EXPECT_EQ(column.ShowZero, c.showZero) << c.code;
        EXPECT_EQ(FormatCode(column), c.written) << c.code;
    }
}

TEST_F(ColumnFormatTest, ModuleFlags)
{
    // A text without a bracketed flag passes, so unmarked columns belong to every module. With "&"
    // both sides must hold: "[8&32]" passes, while "[8&64]" fails because 64 is not in the mask.
    for (const char *passes : {"[1]", "[14]", "[8&32]", "[512]", "", "x"}) {
        qsizetype at = 0;
        EXPECT_TRUE(ParseModulFlag(passes, at, ProgramModuleMask)) << passes;
    }
    for (const char *fails : {"[64]", "[128]", "[1024]", "[!32]", "[8&64]"}) {
        qsizetype at = 0;
        EXPECT_FALSE(ParseModulFlag(fails, at, ProgramModuleMask)) << fails;
    }
    qsizetype at = 0;
    ParseModulFlag("[1].0fcr5", at, ProgramModuleMask);
    // The position ends just behind "[1]", which leaves ".0fcr5" for the parsers of the format and
    // the alignments.
    EXPECT_EQ(at, 3);
}

TEST_F(ColumnFormatTest, BuiltInLayoutsKeepTheirModulesColumnsAndUnits)
{
    TListHeaderFormat panels;
    LoadFromResource(panels, "PanelItemsTitle");
    EXPECT_EQ(panels.TitleRows, 2);
    // Layout order is not ID order, so a change in the resource that only moves a column fails
    // here too.
    EXPECT_EQ(Ids(panels), (QList<qint16>{0, 1, 2, 3, 4, 34, 33, 6, 9, 5, 7, 35, 8}));

    TListHeaderFormat materials;
    LoadFromResource(materials, "MATERIALITEMSTITLE");
    EXPECT_EQ(Ids(materials), (QList<qint16>{0, 1, 7, 6, 2, 3, 4, 5, 10, 27, 8, 9, 11, 12, 13, 14, 28}));

    TListHeaderFormat layers;
    LoadFromResource(layers, "PanelLayersTitle");
    EXPECT_EQ(layers.ColumnCount(), 26);
    EXPECT_EQ(layers.GetColumn(1)->ID, 26);
    EXPECT_EQ(layers.GetColumn(1)->Kind, 1);
    TListHeaderFormat bridges;
    LoadFromResource(bridges, "ThermalBridgeCorrections");
    EXPECT_EQ(Ids(bridges), (QList<qint16>{0, 1, 2, 3, 4}));

    // Every title row paired with a measurement names one of its units.
    for (const TListHeaderFormat *format : {&panels, &materials, &layers, &bridges}) {
        for (const TListHeaderFormatCol &column : format->Columns) {
            for (const TListHeaderFormatColLine &line : column.Lines) {
                if (line.MeasurementID.isEmpty())
                    continue;
                // An unresolved unit has the index -1, which happens when the measurement is
                // unknown.
                EXPECT_GE(line.DefaultUnit, 0) << column.ID << " " << line.Text.toStdString();
            }
        }
    }
    // GetColumn takes a position, so an ID has to go through PositionOf first.
    const TListHeaderFormatCol *u = panels.GetColumn(panels.PositionOf(4));
    EXPECT_EQ(u->Lines[1].MeasurementID, "HeatTransferCoefficient");
    EXPECT_EQ(u->DataAlignment, 1);
    EXPECT_EQ(u->Kind, 2);

    TListHeaderFormat missing;
    // An unknown layout name still returns true; only the column count shows that nothing was
    // loaded.
    EXPECT_TRUE(LoadFromResource(missing, "NoSuchTitle"));
    EXPECT_EQ(missing.ColumnCount(), 0);
}

TEST_F(ColumnFormatTest, XmlAndTextFormsRead)
{
    TListHeaderFormat choose;
    // A negative width means hidden, with the amount kept: -8 gives Visible false and Width 8. ID
    // 4 occurs twice under opposite flags, and since the mask contains 32 only the "[32]" variant
    // with the title "x" remains.
    ASSERT_TRUE(ReadTitleXml(choose, "<Titles><Title Rows=\"2\">"
                                     "<Column ID=\"3\" Width=\"-8\" TitleAlignment=\"CENTER\" DataAlignment=\"right\" Format=\"5.3G\">"
                                     "<Row>A</Row><Row MeasurementID=\"Area\">[m\\u2\\p]</Row></Column>"
                                     "<Column ID=\"4\" ModulFlag=\"[32]\"><Row>x</Row><Row/></Column>"
                                     "<Column ID=\"4\" ModulFlag=\"[!32]\"><Row>y</Row><Row/></Column></Title></Titles>"));
    ASSERT_EQ(choose.ColumnCount(), 2);
    const TListHeaderFormatCol &a = *choose.GetColumn(0);
    EXPECT_FALSE(a.Visible);
    EXPECT_EQ(a.Width, 8);
    EXPECT_EQ(a.TitleAlignment, 2);
    EXPECT_EQ(a.Lines[1].DefaultUnit, 0);
    EXPECT_EQ(choose.GetColumn(1)->Lines[0].Text, "x");
    TListHeaderFormat broken;
    // An ID that is not a number fails the whole read.
    EXPECT_FALSE(ReadTitleXml(broken, "<Titles><Title Rows=\"2\"><Column ID=\"a\"/></Title></Titles>"));

    TListHeaderFormat text;
    // Each column gives its width, then a code, then its title rows. "[1].0fcr5" holds the module
    // flag, the format ".0f", title alignment c, data alignment r and the ID 5. The second column
    // is dropped because 64 is not in the mask, so one column remains of two. The single byte E9
    // has to arrive as "é", so the text is not read as UTF-8.
    ASSERT_TRUE(ReadTitleText(text, "2\r\n2\r\n-12\r\n[1].0fcr5\r\nT\xe9r\r\n[m]\r\n8\r\n[64]sll0\r\nX\r\nY\r\n"));
    ASSERT_EQ(text.ColumnCount(), 1);
    EXPECT_EQ(text.GetColumn(0)->ID, 5);
    EXPECT_FALSE(text.GetColumn(0)->Visible);
    EXPECT_EQ(text.GetColumn(0)->DataAlignment, 1);
    EXPECT_EQ(text.GetColumn(0)->Lines[0].Text, QString::fromUtf8("Tér"));
}

TEST_F(ColumnFormatTest, SettingsTextsRoundTrip)
{
    TListHeaderFormatCol power;
    power.Lines[1].MeasurementID = "Power";
    power.Lines[1].Text = "[W]";
    ResolveMeasurement(power.Lines[1]);
    // The number after "#" is a unit index: 1 selects kW, which also rewrites the title row from
    // "[W]" to "[kW]".
    ApplySettings(power, "8cr5.0f#1");
    EXPECT_EQ(power.Lines[1].Text, "[kW]");
    EXPECT_EQ(power.Width, 8);
    EXPECT_EQ(WriteSettings(power), "8cr5.0f#1");

    TListHeaderFormatCol text;
    ApplySettings(text, "-15cls");
    EXPECT_FALSE(text.Visible);
    EXPECT_EQ(text.Width, 15);
    EXPECT_EQ(text.TitleAlignment, 2);
    EXPECT_EQ(WriteSettings(text), "-15cls");

    TListHeaderFormatCol own;
    // A user-defined column adds its two title rows, a factor and an offset, separated by "@". The
    // factor may be a fraction, 1/1000 giving 0.001, and the offset may use a decimal comma.
    ApplySettings(own, "10rr5.2f@Q@[kW]@1/1000@0,5");
    EXPECT_TRUE(own.UserDefined);
    EXPECT_EQ(own.SecondLine, "[kW]");
    EXPECT_FLOAT_EQ(own.Factor, 0.001f);
    EXPECT_FLOAT_EQ(own.Offset, 0.5f);
    TListHeaderFormatCol back;
    ApplySettings(back, WriteSettings(own));
    EXPECT_EQ(back, own);
    // A factor that is no number throws here, whereas ReadColumnOrder below logs it and carries
    // on.
    EXPECT_THROW(ApplySettings(back, "10rr5.2f@Q@x@abc@0"), Exception);

    TListHeaderFormatCol shortText;
    ApplySettings(shortText, "7");
    EXPECT_EQ(shortText.Width, 7);
}

TEST_F(ColumnFormatTest, StoredOrderAndSettings)
{
    TListHeaderFormat format = Numbered(6);
    format.GetColumn(2)->Lines[1].MeasurementID = "Power";
    format.GetColumn(2)->Lines[1].Text = "[W]";
    ResolveMeasurement(format.GetColumn(2)->Lines[1]);
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey("\\Software\\Tervoka\\Kalvend ruvel\\Headers\\Test", true));
        // Only 3 and 0 count: 9 is no column, x is no number and the second 3 is a repeat. The
        // columns not named follow as 1, 2, 4, 5.
        registry.WriteString("Order", "3,0,9,x,3");
        registry.WriteString("1", "-15cls");
        registry.WriteString("2", "8cr5.1f#1");
        registry.WriteString("4", "9lr5.1f@A@B@nonsense@2");
        registry.CloseKey();
    }
    QStringList logged;
    SetDebugHooks({[](const QString &) { return true; },
                   [&](const QString &line, const QString &category) { logged << category + ": " + line; }});
    ReadColumnOrder(format, "Kalvend ruvel", "Test");
    // The hook holds a reference to the local list, so it is removed before that list goes out of
    // scope.
    SetDebugHooks({});
    EXPECT_EQ(Ids(format), (QList<qint16>{3, 0, 1, 2, 4, 5}));
    EXPECT_FALSE(format.GetColumn(2)->Visible);
    EXPECT_EQ(format.GetColumn(3)->Lines[1].Text, "[kW]");
    // The factor that is no number is left out and logged; the rest applies.
    const TListHeaderFormatCol &own = *format.GetColumn(4);
    EXPECT_TRUE(own.UserDefined);
    EXPECT_FLOAT_EQ(own.Factor, 1.0f);
    EXPECT_FLOAT_EQ(own.Offset, 2.0f);
    // Exactly one line is expected, so the bad entries in the stored order are passed over without
    // a message.
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].startsWith("Warning: Headers\\Test, column 4")) << logged[0].toStdString();

    ASSERT_TRUE(WriteColumnOrder(format, "Kalvend ruvel", "Test"));
    TListHeaderFormat again = Numbered(7);
    again.GetColumn(2)->Lines[1] = Numbered(1).Columns[0].Lines[1];
    again.GetColumn(2)->Lines[1].MeasurementID = "Power";
    again.GetColumn(2)->Lines[1].Text = "[W]";
    ResolveMeasurement(again.GetColumn(2)->Lines[1]);
    ReadColumnOrder(again, "Kalvend ruvel", "Test");
    // A column the stored order predates comes last.
    EXPECT_EQ(Ids(again), (QList<qint16>{3, 0, 1, 2, 4, 5, 6}));
    EXPECT_EQ(again.GetColumn(3)->Lines[1].Text, "[kW]");
    EXPECT_FLOAT_EQ(again.GetColumn(4)->Offset, 2.0f);
}

TEST_F(ColumnFormatTest, OneTextSettingsAndPositions)
{
    TListHeaderFormat format = Numbered(5);
    // The first piece is the order, the others are settings by ID. The unknown ID 9 is skipped and
    // the piece for 4 after it still applies.
    ApplySettingsText(format, "4,2;2=18cr3.3g;9=1lls;4=-5lls;");
    EXPECT_EQ(Ids(format), (QList<qint16>{4, 2, 0, 1, 3}));
    EXPECT_EQ(format.GetColumn(1)->Width, 18);
    EXPECT_FALSE(format.GetColumn(0)->Visible);
    ApplySettingsText(format, "0;x=3lls;1=7lls");
    // The unnamed columns come out as 1, 2, 3, 4, not in the order 4, 2, 1, 3 that the previous
    // call left.
    EXPECT_EQ(Ids(format), (QList<qint16>{0, 1, 2, 3, 4}));
    EXPECT_EQ(format.GetColumn(1)->Width, 50) << "processing ended at the bad piece";

    EXPECT_EQ(format.GetColumn(-1), nullptr);
    EXPECT_EQ(format.GetColumn(format.ColumnCount()), nullptr);
    // A position out of range leaves the columns as they are.
    format.SwapColumns(0, 9);
    EXPECT_EQ(Ids(format), (QList<qint16>{0, 1, 2, 3, 4}));
    format.SwapColumns(0, 4);
    EXPECT_EQ(Ids(format), (QList<qint16>{4, 1, 2, 3, 0}));
    TListHeaderFormat copy;
    copy.Assign(format);
    // Assigning a format to itself must not empty it.
    copy.Assign(copy);
    EXPECT_EQ(Ids(copy), Ids(format));
}
