// The result table and the circuit table of a calculated network, driven
// through their named controls on the two-branch network whose figures
// tests/data/hydraulics/two_branch_network.py works out by hand: K1 (5000 W,
// 10 kPa) on the short branch, K2 (3000 W, 3 kPa) behind the presettable
// valve on A—C2; the request is 12890 Pa.

#include "../../hydraulics/network/NetworkTestProject.h"
#include "NetworkUiTestSupport.h"

#include "core/ClipboardFormats.h"
#include "core/HungarianLocale.h"
#include "core/PrintfStringStream.h"
#include "core/StringOptions.h"
#include "platform/Xml.h"
#include "hydraulics/network/HydraulicCalc.h"
#include "hydraulics/network/PressureLimiter.h"
#include "app/dialogs/ModalRunner.h"
#include "core/Messages.h"
#include "ui/printing/PrintingForm.h"
#include "widgets/listview/ListHeader.h"
#include "ui/network/forms/NetworkRoundTableViewForm.h"
#include "ui/network/forms/NetworkTableReports.h"
#include "ui/network/forms/NetworkTableViewForm.h"
#include "ui/network/forms/NetworkValvesForm.h"
#include "ui/network/forms/NetworkViewHost.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTreeWidget>

using namespace networktest;

namespace {

// U+2014 lies outside Latin-1, so the dash cannot go through QString::fromLatin1 with the node
// names and is kept as a character of its own.
const QChar Dash(0x2014);

// Builds a section's displayed name with no spaces round the dash: Section("A", "C2") gives A—C2.
// The node names must be plain Latin-1.
QString Section(const char *a, const char *b)
{
    return QString::fromLatin1(a) + Dash + QString::fromLatin1(b);
}

// Stands in for the program's main window. It keeps the windows that the tables open and counts
// the change reports, but passes no report on, so a test that wants a window redrawn after a size
// step calls RefreshView itself.
class FakeViewHost : public NetworkViewHost {
public:
    explicit FakeViewHost(HydraulicCalcContext &context) : m_context(context) {}
    // A window handed to AddViewWindow belongs to the host from then on. A test must not delete
    // it, nor add a window that lives on the stack.
    ~FakeViewHost() override { qDeleteAll(Windows); }
    HydraulicCalcContext &ViewContext() override { return m_context; }
    // There is no main window in these tests, so code under test gets null here.
    QWidget *MainWindow() override { return nullptr; }
    void AddViewWindow(QWidget *window) override { Windows.append(window); }
    void NetworkChanged() override { ++Changes; }

    QList<QWidget *> Windows;
    int Changes = 0;

private:
    HydraulicCalcContext &m_context;
};

// SetUp only describes the sections and consumers. Nothing is calculated until a test calls
// Calculate, which leaves room to store further elements first or to choose the available
// pressure.
class NetworkTablesTest : public NetworkProjectFixture {
protected:
    void SetUp() override
    {
        NetworkProjectFixture::SetUp();
        // The texts the tests compare with. The %s of the circuit title takes the consumer's
        // caption, so K2's window ends in "K2 köre"; the two size errors are short English strings
        // that are easy to recognise in a prompt.
        networkuitest::AddTexts({
            {"IDS_NETWORKPART+2", " - eredmények"},
            {"IDS_NETWORKPART+3", " - %s köre"},
            {"IDS_NETWORKPART+4", "Szabályozószelepek"},
            {"IDS_INCREMENTERROR", "no bigger size"},
            {"IDS_DECREMENTERROR", "no smaller size"},
        });
        // Every pipe has a given size. The two DN20 trunks carry both consumers, the DN15 branches
        // one each, and A—C2 alone names a valve, so it is the one section the tables list under
        // the valve caption.
        AddSection("E", "A", 20, "DN20");
        AddSection("A", "C1", 5, "DN15");
        AddSection("A", "C2", 15, "DN15", "Beszabályozó");
        AddSection("B", "V", 20, "DN20");
        AddSection("R1", "B", 5, "DN15");
        AddSection("R2", "B", 15, "DN15");
        AddConsumer(QStringLiteral("K1"), QStringLiteral("C1"), QStringLiteral("R1"), 5000, 10000);
        AddConsumer(QStringLiteral("K2"), QStringLiteral("C2"), QStringLiteral("R2"), 3000, 3000);
    }
    // Hides the base method of the same name, hence the qualified call inside. The valve name is
    // read as UTF-8 because "Beszabályozó" has accented letters; nodes and sizes are plain
    // Latin-1. An empty valve name means a section without a valve.
    void AddSection(const char *a, const char *b, float length, const char *size, const char *valve = "")
    {
        NetworkProjectFixture::AddSection(QString::fromLatin1(a), QString::fromLatin1(b), length,
                                          QString::fromLatin1(size), QString::fromUtf8(valve));
    }
    // Builds the network anew from E to V on each call, so one test can calculate several times
    // with different available pressures, given in Pa. Zero stands for no available pressure.
    // Elements such as a pressure limiter have to be stored before the call to be found in the
    // graph.
    void Calculate(float available = 0)
    {
        network = Network(QStringLiteral("E"), QStringLiteral("V"), available);
        StoreAsListed(network);
        ASSERT_TRUE(network.Prepare(context, nullptr));
        ASSERT_TRUE(network.Calculate(context));
    }
    // Takes the first column as shown, so the result still has the "* " marks of the critical path
    // and the separator's caption.
    static QStringList Captions(QTreeWidget *list)
    {
        QStringList captions;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            captions << list->topLevelItem(i)->text(0);
        return captions;
    }
    // Finds where a column stands by its format ID, since the ID is not its position. Gives -1
    // when the list has no such column, which callers rule out before they read a cell.
    static int ColumnOf(QTreeWidget *list, qint16 id)
    {
        // The cast is unchecked: the list passed in must have a TListHeader as its header.
        auto *header = static_cast<TListHeader *>(list->header());
        for (int c = 0; c < list->columnCount(); ++c)
            if (const TListHeaderFormatCol *column = header->ColumnOfSection(c); column && column->ID == id)
                return c;
        return -1;
    }
    // Makes the row current, then sends it one key press. The key code comes from the first
    // character unless it is given: "+" is 0x2B, which is also Qt::Key_Plus, but "\r" is 13 and
    // not Qt::Key_Return, so Enter needs its key passed. Without a key the text must not be empty.
    static void Press(QTreeWidget *list, int row, const QString &text, int key = 0)
    {
        list->setCurrentItem(list->topLevelItem(row));
        QKeyEvent event(QEvent::KeyPress, key ? key : int(text.front().unicode()), Qt::NoModifier, text);
        // sendEvent delivers at once and needs no focus or event loop, so the effect can be
        // checked on the next line.
        QCoreApplication::sendEvent(list, &event);
    }

    TNetwork network;
    // Declared after the network, so it is destroyed before it: the windows the host owns go while
    // the network and the context they were made from still exist.
    FakeViewHost host{context};
};

} // namespace

TEST_F(NetworkTablesTest, ResultTableListsConsumersThenTheSeparatorAndTheValveSectionsWithTotals)
{
    // A pressure limiter across the connection is a consumer of the graph
    // but never a row.
    TPressureLimiter limiter;
    // The limiter is named by its two connection points like a section, here the network's own
    // ends E and V.
    limiter.SetName(QStringLiteral("E") + Dash + QStringLiteral("V"));
    limiter.OpenPressure = 50000;
    Store(GraphPressureLimiter, limiter.GetName(), limiter);
    Calculate();
    // Shows that the limiter did reach the graph; otherwise its absence from the rows below would
    // prove nothing.
    ASSERT_EQ(network.Graf.PressureLimiterCount, 1);

    TNetworkTableViewForm window(host, network);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Net - eredmények"));
    auto *list = window.findChild<QTreeWidget *>(QStringLiteral("ItemsView"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(window.findChild<TListHeader *>(QStringLiteral("ListHeader1")), nullptr);
    const QStringList captions = Captions(list);
    // Two consumers, the separator and one valve section.
    ASSERT_EQ(captions.size(), 4) << qPrintable(captions.join(QLatin1Char('|')));
    // K1 is the critical consumer; A—C2 is not on its path.
    EXPECT_TRUE(captions[0].startsWith(QStringLiteral("* "))) << qPrintable(captions[0]);
    EXPECT_TRUE(captions[0].endsWith(QStringLiteral("K1")));
    EXPECT_FALSE(captions[1].startsWith(QStringLiteral("* ")));
    EXPECT_TRUE(captions[1].endsWith(QStringLiteral("K2")));
    EXPECT_EQ(captions[2], QStringLiteral("Szabályozószelepek"));
    // A valve section is named as its list names it (A—C2), not by the
    // tree's direction.
    EXPECT_EQ(captions[3], Section("A", "C2"));
    // The separator carries -1 as its row data. The valve section carries 2 although it is the
    // fourth line of the list, so the separator is not counted; PrintCaptions below has the
    // section at the same position.
    EXPECT_EQ(list->topLevelItem(2)->data(0, Qt::UserRole).toInt(), -1);
    EXPECT_EQ(list->topLevelItem(3)->data(0, Qt::UserRole).toInt(), 2);
    for (int c = 1; c < list->columnCount(); ++c)
        EXPECT_TRUE(list->topLevelItem(2)->text(c).isEmpty()) << c;

    // K1's path comes to the request; K2's through its valve's own loss at
    // position 2, which leaves 208 Pa of the 6820 to throttle unbalanced
    // (NetworkCalcTest), so its remaining resistance is 208 Pa less.
    const int total = ColumnOf(list, 11);
    ASSERT_GE(total, 0);
    EXPECT_EQ(list->topLevelItem(0)->text(total).trimmed(), QStringLiteral("12890"));
    EXPECT_EQ(list->topLevelItem(1)->text(total).trimmed(), QStringLiteral("12682"));

    // The sums of both consumers: 5000 + 3000 W is 8 kW. At 214.3 kg/h for 5 kW this makes 214.3 ×
    // 8 / 5 = 342.9 kg/h. The request of 12890 Pa is shown in kPa.
    EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("TotalPower"))->text(), QStringLiteral("8"));
    EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("TotalVolume"))->text(), QStringLiteral("342.9"));
    EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("TotalPressure"))->text(), QStringLiteral("12.89"));
    // No available pressure: its caption and unit are hidden.
    EXPECT_TRUE(window.findChild<QLabel *>(QStringLiteral("Label6"))->isHidden());
    EXPECT_TRUE(window.findChild<QLabel *>(QStringLiteral("AvailablePressureDim"))->isHidden());

    // Printing drops the separator and the critical mark; mid(2) cuts the two characters "* " from
    // K1's caption.
    EXPECT_EQ(window.PrintCaptions(),
              (QStringList{captions[0].mid(2), captions[1], Section("A", "C2")}));
}

TEST_F(NetworkTablesTest, ShownAndPrintedNumbersTakeTheUsersSeparatorAndTheXmlKeepsThePoint)
{
    // 20 kPa is available, so that the third label of the window has a number to show as well.
    Calculate(20000);
    // Must exist before the window and the report are made. Tests without this object expect
    // points, such as "342.9", so the commas below come from it.
    const HungarianLocale hungarian;
    TNetworkTableViewForm window(host, network);
    const auto label = [&](const char *name) { return window.findChild<QLabel *>(QString::fromLatin1(name))->text(); };
    TPrintfStringStream report;
    // The report's texts have to be registered before it is written.
    RegisterNetworkReportTexts();
    network.WriteRTFReport(context.GraphItems, report);
    // Filled by hand rather than calculated, with values that show both the unit and the rounding:
    // 12345 W becomes 12,35 kW, while the speed keeps three decimals and the loss one.
    THydraulic h;
    h.Modes[0].Power = 12345;
    h.Modes[0].Speed = 0.256f;
    h.Modes[0].TotalPressureLoss = 1875.5f;
    const auto value = [&](int column) {
        TStringOptionsClass options;
        return GetNetworkValueText(h, column, 0, options, nullptr);
    };
    const struct {
        const char *what;
        QString text;
        QString expected;
    } cases[] = {
        {"window volume", label("TotalVolume"), QStringLiteral("342,9")},
        {"window need", label("TotalPressure"), QStringLiteral("12,89")},
        {"window available", label("TotalAvailablePressure"), QStringLiteral("20")},
        {"graph power", value(0), QStringLiteral("12,35")},
        {"graph speed", value(2), QStringLiteral("0,256")},
        {"graph loss", value(4), QStringLiteral("1875,5")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.text, c.expected) << c.what;
    // The tabs on both sides pin the whole cell, so a number with more digits or with a point
    // would not match.
    for (const char *printed : {"\\tab 342,9\\tab kg/h", "\\tab 12,89\\tab kPa"})
        EXPECT_TRUE(report.Text().contains(QString::fromUtf8(printed))) << printed << qPrintable(report.Text());
    // The temperatures come through the template's own format, with the
    // user's separator too.
    EXPECT_TRUE(report.Text().contains(
        QStringLiteral("\\tab %1\\tab")
            .arg(QString::number(double(network.Medium.ForwardTemperature), 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')))))
        << qPrintable(report.Text());

    // Still under the Hungarian locale: the file format must not depend on the user's language. It
    // also keeps more digits than the window, 342.86 against 342,9.
    XmlDocument doc;
    doc.Create(QStringLiteral("Kalvend32Project"));
    network.WriteXML(doc.DocumentElement());
    const XmlNode node = doc.DocumentElement().ChildElement(QStringLiteral("Kalvend32Network"));
    ASSERT_TRUE(node);
    EXPECT_EQ(node.ChildElement(QStringLiteral("TotalVolume")).Text(), QStringLiteral("342.86"));
}

TEST_F(NetworkTablesTest, AvailablePressureBelowTheNeedIsRedAndAboveItIsNot)
{
    // The need is 12.89 kPa, so 10 kPa falls short of it and 20 kPa covers it.
    const struct {
        float Available;
        bool Red;
    } cases[] = {{10000, true}, {20000, false}};
    for (const auto &c : cases) {
        Calculate(c.Available);
        TNetworkTableViewForm window(host, network);
        auto *available = window.findChild<QLabel *>(QStringLiteral("TotalAvailablePressure"));
        auto *caption = window.findChild<QLabel *>(QStringLiteral("Label6"));
        EXPECT_FALSE(caption->isHidden());
        EXPECT_EQ(available->text(), QString::number(c.Available / 1000));
        // The value, its caption and its unit change colour together.
        for (QLabel *label : {available, caption, window.findChild<QLabel *>(QStringLiteral("AvailablePressureDim"))})
            EXPECT_EQ(label->palette().color(QPalette::WindowText) == QColor(Qt::red), c.Red) << c.Available;
    }
}

TEST_F(NetworkTablesTest, SizeKeysStepTheRowsPipeAndSayWhenThereIsNoFurtherSize)
{
    Calculate();
    // Has to be in place before the first key, as it collects the messages that a refused step
    // brings up.
    ScriptedPrompts prompts;
    TNetworkTableViewForm window(host, network);
    auto *list = window.findChild<QTreeWidget *>(QStringLiteral("ItemsView"));
    const TNetworkTree &tree = network.Graf.Trees[0];
    // Points at the stored section itself, so reading it after a key press gives the new size,
    // while "before" is a copy that keeps the old one.
    const THydraulic *valved = tree.GetNode(tree.FindNode(QStringLiteral("C2"))).Edge.GetHydraulic(context.GraphItems);
    ASSERT_NE(valved, nullptr);
    const QString before = valved->Tube.Size;

    // The separator takes no key.
    Press(list, 2, QStringLiteral("+"));
    Press(list, 2, QStringLiteral("\r"), Qt::Key_Return);
    EXPECT_EQ(host.Changes, 0);
    EXPECT_TRUE(host.Windows.isEmpty());

    Press(list, 3, QStringLiteral("+"));
    // One successful step makes exactly one change report.
    EXPECT_EQ(host.Changes, 1);
    EXPECT_NE(valved->Tube.Size, before);
    Press(list, 3, QStringLiteral("-"));
    EXPECT_EQ(host.Changes, 2);
    EXPECT_EQ(valved->Tube.Size, before);
    EXPECT_TRUE(prompts.Messages.isEmpty());

    // Down from the smallest size of the test pipe there is nothing.
    for (int n = 0; n < 20 && prompts.Messages.isEmpty(); ++n)
        Press(list, 3, QStringLiteral("-"));
    // The loop ends at the first message; its limit of 20 merely stops it from running on if no
    // message comes. How many steps it takes depends on the pipe's sizes, so the change count is
    // read afterwards.
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("no smaller size"));
    const int changes = host.Changes;
    const QString smallest = valved->Tube.Size;
    // A refused step must neither report a change, which would cause a needless recalculation, nor
    // touch the size.
    Press(list, 3, QStringLiteral("-"));
    EXPECT_EQ(host.Changes, changes);
    EXPECT_EQ(valved->Tube.Size, smallest);

    // A refresh keeps the row position.
    list->setCurrentItem(list->topLevelItem(1));
    // The same row has to be selected after the refresh, so that repeated size keys go on working
    // on one element.
    window.RefreshView();
    ASSERT_EQ(list->selectedItems().size(), 1);
    EXPECT_EQ(list->indexOfTopLevelItem(list->selectedItems().front()), 1);
}

TEST_F(NetworkTablesTest, EnterOnAConsumerOpensItsCircuitFromSupplyToReturn)
{
    Calculate();
    TNetworkTableViewForm window(host, network);
    auto *list = window.findChild<QTreeWidget *>(QStringLiteral("ItemsView"));
    // Row 1 is K2, the consumer that is not critical, so its circuit mixes marked and unmarked
    // rows.
    Press(list, 1, QStringLiteral("\r"), Qt::Key_Return);
    ASSERT_EQ(host.Windows.size(), 1);
    auto *circuit = qobject_cast<TNetworkRoundTableViewForm *>(host.Windows[0]);
    ASSERT_NE(circuit, nullptr);
    EXPECT_TRUE(circuit->windowTitle().startsWith(QStringLiteral("Net - ")));
    EXPECT_TRUE(circuit->windowTitle().endsWith(QStringLiteral("K2 köre")));
    auto *rows = circuit->findChild<QTreeWidget *>(QStringLiteral("ItemsView"));
    const QStringList captions = Captions(rows);
    // Supply trunk, supply branch, the consumer, return branch and return trunk, in the order the
    // water flows.
    ASSERT_EQ(captions.size(), 5) << qPrintable(captions.join(QLatin1Char('|')));
    // The supply trunk and the return trunk lie on the critical path.
    EXPECT_EQ(captions[0], QStringLiteral("* ") + Section("E", "A"));
    EXPECT_EQ(captions[1], Section("A", "C2"));
    EXPECT_TRUE(captions[2].endsWith(QStringLiteral("K2")));
    EXPECT_EQ(captions[3], Section("R2", "B"));
    EXPECT_EQ(captions[4], QStringLiteral("* ") + Section("B", "V"));
    // The consumer's position divides the rows between the two trees, so code that looks up a
    // section has to take the tree from the row and not assume the supply tree.
    EXPECT_EQ(circuit->ConsumerRowPosition(), 2);
    // Rows before the consumer are supply-tree entries, after it return ones.
    for (int i : {0, 1})
        EXPECT_EQ(circuit->Rows()[size_t(i)].Tree, 0);
    for (int i : {3, 4})
        EXPECT_EQ(circuit->Rows()[size_t(i)].Tree, 1);
    EXPECT_EQ(circuit->PrintCaptions()[0], Section("E", "A"));

    // "+" on a circuit row steps that section and asks for the rest.
    Press(rows, 1, QStringLiteral("+"));
    EXPECT_EQ(host.Changes, 1);
    // The host has only counted the change, so the window is refreshed by hand. A size step alters
    // neither the order of the rows nor, here, the critical marks.
    circuit->RefreshView();
    EXPECT_EQ(Captions(rows), captions);
}

TEST_F(NetworkTablesTest, ExportPutsTheRowsInThreeFormatsWithoutMarksOrSeparator)
{
    Calculate();
    MemoryClipboard clipboard;
    // Diverts the export from the system clipboard to the object above, which is declared first so
    // that it outlives the sink.
    ScopedClipboardSink sink(&clipboard);
    TNetworkTableViewForm window(host, network);
    window.findChild<QAction *>(QStringLiteral("Export"))->trigger();
    // The three are Unicode text, RTF and an XML spreadsheet. The checks below read them by name.
    const QStringList formats = clipboard.Content.Formats();
    EXPECT_EQ(formats.size(), 3) << qPrintable(formats.join(QLatin1Char('|')));
    std::optional<QByteArray> xml = clipboard.Content.Get(QStringLiteral("XML Spreadsheet"));
    ASSERT_TRUE(xml.has_value());
    const QString text = QString::fromUtf8(*xml);
    EXPECT_TRUE(text.contains(QStringLiteral("K1")));
    EXPECT_TRUE(text.contains(Section("A", "C2")));
    EXPECT_FALSE(text.contains(QStringLiteral("* ")));
    EXPECT_FALSE(text.contains(QStringLiteral("Szabályozószelepek")));

    // The named layout's document head.
    const std::optional<QByteArray> tableRtf = clipboard.Content.Get(QStringLiteral("Rich Text Format"));
    ASSERT_TRUE(tableRtf.has_value());
    EXPECT_TRUE(tableRtf->contains("\\cellx1518"));

    // The circuit export is the section layout: no captions, every line
    // begins with the element's connection names.
    TNetworkRoundTableViewForm circuit(host, 0, network);
    circuit.findChild<QAction *>(QStringLiteral("Export"))->trigger();
    const std::optional<QByteArray> unicode = clipboard.Content.Get(ClipboardFormatName(CF_UNICODETEXT));
    ASSERT_TRUE(unicode.has_value());
    // The clipboard holds bytes and a UTF-16 unit takes two, hence the halved size. With an
    // explicit length a terminating zero stays in the string, so it is removed next.
    QString lines = QString::fromUtf16(reinterpret_cast<const char16_t *>(unicode->constData()),
                                       unicode->size() / 2);
    lines.remove(QChar(0));
    QStringList rows = lines.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_GE(rows.size(), 5) << qPrintable(lines);
    // K1's circuit has five elements and they are the last five lines; whatever stands above them
    // is not looked at.
    rows = rows.mid(rows.size() - 5);
    for (const QString &row : rows) {
        EXPECT_FALSE(row.startsWith(QLatin1Char('\t'))) << qPrintable(row);
        EXPECT_FALSE(row.contains(QStringLiteral("* ")));
    }
    EXPECT_TRUE(rows[0].startsWith(Section("E", "A") + QLatin1Char('\t'))) << qPrintable(rows[0]);
    const std::optional<QByteArray> circuitRtf = clipboard.Content.Get(QStringLiteral("Rich Text Format"));
    ASSERT_TRUE(circuitRtf.has_value());
    EXPECT_TRUE(circuitRtf->contains("\\cellx8071"));
}

// The export copies the numbers as the window shows them: the text part and
// the RTF table with the language's separator and the columns' rounding, the
// workbook the same rounded numbers with ".".
TEST_F(NetworkTablesTest, TheExportCopiesTheNumbersAsTheWindowShowsThem)
{
    Calculate();
    const HungarianLocale hungarian;
    MemoryClipboard clipboard;
    ScopedClipboardSink sink(&clipboard);
    TNetworkTableViewForm window(host, network);
    auto *rows = window.findChild<QTreeWidget *>(QStringLiteral("ItemsView"));
    const int power = ColumnOf(rows, 1), flow = ColumnOf(rows, 2);
    ASSERT_GE(power, 0);
    ASSERT_GE(flow, 0);
    // Searched by the end of the caption, as K1 is critical and its row begins with "* ".
    QTreeWidgetItem *k1 = nullptr;
    for (int i = 0; i < rows->topLevelItemCount(); ++i)
        if (rows->topLevelItem(i)->text(0).endsWith(QStringLiteral("K1")))
            k1 = rows->topLevelItem(i);
    ASSERT_NE(k1, nullptr);
    // Taken from the window rather than written out, so the test compares the export with what is
    // shown: for K1's 5 kW the flow is 214,3.
    const QString shownPower = k1->text(power), shownFlow = k1->text(flow);
    // The mass flow column has one decimal: a comma in Hungarian.
    ASSERT_TRUE(shownFlow.contains(QLatin1Char(','))) << qPrintable(shownFlow);
    window.findChild<QAction *>(QStringLiteral("Export"))->trigger();

    const std::optional<QByteArray> unicode = clipboard.Content.Get(ClipboardFormatName(CF_UNICODETEXT));
    ASSERT_TRUE(unicode.has_value());
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(unicode->constData()), unicode->size() / 2);
    text.remove(QChar(0));
    // Covers the whole text, not just K1's line: a single number left with a point fails it.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\d\\.\\d")))) << qPrintable(text);
    QStringList cells;
    // The tab directly after the name also proves that the exported caption has lost its critical
    // mark.
    for (const QString &line : text.split(QStringLiteral("\r\n")))
        if (line.startsWith(QStringLiteral("K1\t")))
            cells = line.split(QLatin1Char('\t'));
    ASSERT_GE(cells.size(), 4) << qPrintable(text);
    // Name, connection points, power, mass flow.
    EXPECT_EQ(cells[2], shownPower);
    EXPECT_EQ(cells[3], shownFlow);

    const std::optional<QByteArray> rtf = clipboard.Content.Get(QStringLiteral("Rich Text Format"));
    ASSERT_TRUE(rtf.has_value());
    EXPECT_TRUE(rtf->contains((shownFlow + QStringLiteral("\\cell ")).toLatin1())) << rtf->toStdString();

    const std::optional<QByteArray> xml = clipboard.Content.Get(QStringLiteral("XML Spreadsheet"));
    ASSERT_TRUE(xml.has_value());
    // A spreadsheet number cell needs a point whatever the language, so 214,3 must appear as
    // 214.3, still rounded to one decimal.
    const QString dotted = QString(shownFlow).replace(QLatin1Char(','), QLatin1Char('.'));
    EXPECT_TRUE(xml->contains((QStringLiteral("ss:Type=\"Number\">") + dotted + QStringLiteral("</Data>")).toLatin1()) ||
                xml->contains((QStringLiteral(">") + dotted + QStringLiteral("</Data>")).toLatin1()))
        << xml->toStdString();
    EXPECT_FALSE(xml->contains((QString(shownFlow) + QStringLiteral("</Data>")).toUtf8())) << xml->toStdString();
}

TEST_F(NetworkTablesTest, AnExportWithoutElementRowsLeavesTheClipboardAlone)
{
    MemoryClipboard clipboard;
    ScopedClipboardSink sink(&clipboard);
    NetworkTableRow separator;
    separator.RowKind = NetworkTableRow::Separator;
    NetworkTableRow noData;
    // Neither a separator nor a row without an element gives a line. With nothing to export no
    // format may be set, since that would wipe out what the user had copied before.
    ExportNetworkTableRows({separator, noData}, true, 0);
    EXPECT_TRUE(clipboard.Content.Formats().isEmpty());
}

TEST_F(NetworkTablesTest, TheValvesTableListsTheValvedSectionAndAStepMakesTheBiggerSizeThePresentOne)
{
    Calculate();
    TNetworkValvesForm form(nullptr, network, context);
    auto *grid = form.findChild<QTableWidget *>(QStringLiteral("ValvesStringGrid"));
    ASSERT_NE(grid, nullptr);
    // Neither consumer has a valve of its own; the section A—C2 has one.
    EXPECT_EQ(form.ConsumerRows(), 0);
    ASSERT_EQ(grid->rowCount(), 1);
    // Reads the raw text behind the cell, not the two-line display, and looks the item up afresh
    // on each call, so it also gives the content after a step.
    const auto cell = [&](int c) { return grid->item(0, c)->data(Qt::UserRole).toString(); };
    EXPECT_EQ(cell(0), Section("A", "C2"));
    ASSERT_FALSE(cell(6).isEmpty());
    // Each size cell is the size name and the setting, parted by a
    // backslash; the grid shows them on two lines.
    EXPECT_TRUE(cell(6).contains(QLatin1Char('\\'))) << qPrintable(cell(6));
    EXPECT_TRUE(grid->item(0, 6)->text().contains(QLatin1Char('\n')));
    const QString bigger = cell(7);
    ASSERT_FALSE(bigger.isEmpty()) << "the test valve has a bigger size";
    // The marker has to go before the split because it holds a backslash itself: "\red DN20\3"
    // would otherwise yield an empty name instead of DN20.
    const QString biggerName = QString(bigger).remove(QStringLiteral("\\red ")).section(QLatin1Char('\\'), 0, 0);

    // Column 6 and the fixed columns take no double click.
    const QString present = cell(6);
    // The arguments are row and column.
    form.ValvesStringGridDblClick(0, 6);
    form.ValvesStringGridDblClick(0, 2);
    EXPECT_EQ(cell(6), present);
    form.ValvesStringGridDblClick(0, 7);
    // The sizes move one column to the left: the bigger one from column 7 becomes the present one
    // in 6, and the former present size is now the smaller one in 5. Just the names are compared,
    // as the setting may differ with the size.
    EXPECT_EQ(cell(6).section(QLatin1Char('\\'), 0, 0), biggerName);
    EXPECT_EQ(cell(5).remove(QStringLiteral("\\red ")).section(QLatin1Char('\\'), 0, 0),
              present.section(QLatin1Char('\\'), 0, 0));
}

namespace {

// The column of a report's format with that ID.
const TListHeaderFormatCol *ReportColumn(const TBReport &report, qint16 id)
{
    for (int p = 0; p < report.Columns.ColumnCount(); ++p)
        if (const TListHeaderFormatCol *column = report.Columns.GetColumn(p); column && column->ID == id)
            return column;
    return nullptr;
}

// Chooses the rows at these positions in the print dialog's tree.
void ChooseRows(TPrintingForm &dialog, std::initializer_list<int> rows)
{
    // Switches the dialog to printing the ticked rows.
    dialog.findChild<QRadioButton *>(QStringLiteral("SelectedButton"))->setChecked(true);
    QTreeWidgetItem *root = dialog.findChild<QTreeWidget *>(QStringLiteral("ItemView"))->topLevelItem(0);
    for (int row : rows)
        root->child(row)->setCheckState(0, Qt::Checked);
}

} // namespace

TEST_F(NetworkTablesTest, ThePrintedTableGivesTheChosenRowsWithTheSeparatorBeforeTheFirstValveSection)
{
    RegisterNetworkReportTexts();
    // Plain English captions for the data block, so that they can be searched for in the RTF as
    // they stand.
    networkuitest::AddTexts({{"ID_NETWORK3", "Total power"}, {"ID_NETWORK5", "Pressure need"}});
    Calculate();
    TNetworkTableViewForm window(host, network);
    auto *list = window.findChild<QTreeWidget *>(QStringLiteral("ItemsView"));
    const int total = ColumnOf(list, 11);
    ASSERT_GE(total, 0);
    MemoryClipboard clipboard;
    ScopedClipboardSink sink(&clipboard);
    int shown = 0;
    // Answers the modal dialog that PrintTable opens, so it has to be installed before that call.
    // The function returns a value, and ASSERT macros work only in void functions; hence EXPECT
    // followed by an early return.
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto *printing = qobject_cast<TPrintingForm *>(&dialog);
        EXPECT_NE(printing, nullptr);
        if (!printing)
            return int(IDCANCEL);
        ++shown;
        // The window's rows without the critical mark under its caption.
        QTreeWidgetItem *root = dialog.findChild<QTreeWidget *>(QStringLiteral("ItemView"))->topLevelItem(0);
        EXPECT_EQ(root->text(0), window.windowTitle());
        QStringList rows;
        for (int i = 0; i < root->childCount(); ++i)
            rows << root->child(i)->text(0);
        EXPECT_EQ(rows, window.PrintCaptions());
        EXPECT_NE(dialog.findChild<QPushButton *>(QStringLiteral("ColumnButton2")), nullptr);
        EXPECT_FALSE(dialog.findChild<QPushButton *>(QStringLiteral("ExportButton"))->isHidden());

        // K2 and the valve section: K2, then the separator with only its
        // caption, then the section.
        ChooseRows(*printing, {1, 2});
        std::unique_ptr<TBReport> report = printing->CreateReport();
        EXPECT_NE(report, nullptr);
        if (!report)
            return int(IDCANCEL);
        const TListHeaderFormatCol *caption = ReportColumn(*report, 0);
        const TListHeaderFormatCol *resistance = ReportColumn(*report, 11);
        EXPECT_TRUE(caption && resistance);
        if (!caption || !resistance)
            return int(IDCANCEL);
        QStringList captions, totals;
        // NextItem moves to the first row as well, so it is called before any cell is read.
        while (report->NextItem()) {
            QString text;
            report->GetColumnText(*caption, text);
            captions << text;
            report->GetColumnText(*resistance, text);
            totals << text.trimmed();
        }
        EXPECT_EQ(captions, (QStringList{rows[1], QStringLiteral("Szabályozószelepek"), Section("A", "C2")}));
        // K2's whole path less its own valve's throttle, as in the window.
        EXPECT_EQ(totals[0], list->topLevelItem(1)->text(total).trimmed());
        EXPECT_EQ(totals[0], QStringLiteral("12682"));
        EXPECT_TRUE(totals[1].isEmpty());
        // Row 3 in the window but position 2 among the printable rows, because the window counts
        // the separator.
        EXPECT_EQ(totals[2], list->topLevelItem(3)->text(total).trimmed());

        // The RTF output of the same choice leaves K1 out.
        printing->ExportButtonClick();
        // Cancelling ends the dialog without printing; the export has already filled the
        // clipboard.
        return int(IDCANCEL);
    });
    window.PrintTable();
    // The checks inside the runner count only if it was really called, and called once.
    EXPECT_EQ(shown, 1);
    const std::optional<QByteArray> rtf = clipboard.Content.Get(QStringLiteral("Rich Text Format"));
    ASSERT_TRUE(rtf.has_value()) << qPrintable(clipboard.Content.Formats().join(QLatin1Char('|')));
    EXPECT_TRUE(rtf->contains("K2"));
    EXPECT_FALSE(rtf->contains("K1"));
    // K2's row names C2 among its connections; the separator comes after it
    // and the valve section A—C2 after the separator.
    const qsizetype separator = rtf->indexOf("Szab");
    ASSERT_GE(separator, 0);
    EXPECT_LT(rtf->indexOf("K2"), separator);
    // The last occurrence is needed, as the first one stands in K2's own row before the separator.
    EXPECT_GT(rtf->lastIndexOf("C2"), separator);
    // The network's data block follows the rows: 8 kW, a need of 12.89 kPa.
    const qsizetype power = rtf->indexOf("Total power");
    ASSERT_GE(power, 0);
    EXPECT_GT(power, rtf->lastIndexOf("C2"));
    EXPECT_GT(rtf->indexOf("Pressure need"), power);
    EXPECT_TRUE(rtf->contains("12.89"));
}

TEST_F(NetworkTablesTest, AValveSectionAloneIsPrintedBehindTheSeparatorAndTheCircuitPrintsTheChosenRows)
{
    Calculate();
    TNetworkTableViewForm window(host, network);
    {
        std::unique_ptr<TPrintingForm> dialog = TPrintingForm::CreateForReport(&window, window.PrintRequest());
        // The separator is not chosen and cannot be, yet the report has to put it before the valve
        // section even when no consumer precedes it.
        ChooseRows(*dialog, {2});
        std::unique_ptr<TBReport> report = dialog->CreateReport();
        ASSERT_NE(report, nullptr);
        QStringList captions;
        const TListHeaderFormatCol *caption = ReportColumn(*report, 0);
        ASSERT_NE(caption, nullptr);
        while (report->NextItem()) {
            QString text;
            report->GetColumnText(*caption, text);
            captions << text;
        }
        EXPECT_EQ(captions, (QStringList{QStringLiteral("Szabályozószelepek"), Section("A", "C2")}));
    }

    // The circuit of K2: each chosen row with its own caption and values.
    TNetworkRoundTableViewForm circuit(host, 1, network);
    auto *list = circuit.findChild<QTreeWidget *>(QStringLiteral("ItemsView"));
    const int length = ColumnOf(list, 6);
    ASSERT_GE(length, 0);
    std::unique_ptr<TPrintingForm> dialog = TPrintingForm::CreateForReport(&circuit, circuit.PrintRequest());
    const QStringList rows = circuit.PrintCaptions();
    // A circuit has no separator, so one position serves both the printed rows and the window's
    // list.
    ASSERT_EQ(rows.size(), list->topLevelItemCount());
    // The first row (E—A) and the row before the last: the return path
    // runs R2—B, then B—V.
    const int last = int(rows.size()) - 2;
    ChooseRows(*dialog, {0, last});
    std::unique_ptr<TBReport> report = dialog->CreateReport();
    ASSERT_NE(report, nullptr);
    const TListHeaderFormatCol *caption = ReportColumn(*report, 0);
    const TListHeaderFormatCol *lengthColumn = ReportColumn(*report, 6);
    ASSERT_TRUE(caption && lengthColumn);
    QStringList captions, lengths;
    while (report->NextItem()) {
        QString text;
        report->GetColumnText(*caption, text);
        captions << text;
        report->GetColumnText(*lengthColumn, text);
        lengths << text.trimmed();
    }
    EXPECT_EQ(captions, (QStringList{rows[0], rows[last]}));
    EXPECT_FALSE(captions[0].startsWith(QStringLiteral("* ")));
    // Values are compared with the window's cells of the same rows, so a caption paired with
    // another row's length would show up: the two lengths differ.
    EXPECT_EQ(lengths, (QStringList{list->topLevelItem(0)->text(length).trimmed(),
                                    list->topLevelItem(last)->text(length).trimmed()}));
    // E—A is 20 m, R2—B 15 m.
    EXPECT_EQ(captions[1], Section("R2", "B"));
    EXPECT_EQ(lengths[0].toDouble(), 20.0);
    EXPECT_EQ(lengths[1].toDouble(), 15.0);
}
