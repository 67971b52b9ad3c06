// The check views of expansion vessels and piece lists, and the opening of
// every kind's view through the item's ShowView, filled offscreen from items
// built here.

#include "ui/devicedb/items/CatalogueAddress.h"
#include "ui/devicedb/items/DeviceDBItemViews.h"
#include "ui/devicedb/items/ItemListDBItemViewForm.h"
#include "ui/devicedb/items/TankDBItemViewForm.h"

#include "devicedb/items/ExtraDataDBItem.h"
#include "devicedb/items/IsolationDBItem.h"
#include "devicedb/items/ItemListDBItem.h"
#include "devicedb/items/ResistDBItem.h"
#include "devicedb/items/TankDBItem.h"

#include "core/ProgramState.h"
#include "widgets/FormPlacement.h"
#include "widgets/Help.h"
#include "platform/Registry.h"
#include "storage/GPSPos.h"
#include "support/TestSupport.h"

#include <QHeaderView>

#include <algorithm>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Checks the tank and piece list forms directly, then opens views through an item's ShowView, and
// finally tests how a home page text becomes a link or stays plain text. ShowView blocks while its
// dialog is open, so a timer set up beforehand inspects and closes the dialog from inside the
// modal loop. The fixture keeps registry data in a temporary folder, where closing a dialog leaves
// its placement for the next opening. The help launcher and the web-page opener are replaced by
// recorders that must be put back afterwards.
TMultiLanguageStringItem ViewText(const QString &text)
{
    TMultiLanguageStringItem item;
    item.SetText(QStringLiteral("hun"), text);
    return item;
}

class DeviceDBItemViewsTest : public ::testing::Test {
protected:
    DeviceDBItemViewsTest()
    {
        // Placements are written under this folder, so each test starts with none stored and
        // leaves the real settings alone. It must be set before a dialog is opened.
        TRegistry::SetBaseFolder(m_dir.path());
        languages.Add(QStringLiteral("Magyar"), true, true, {{"IDS_NUMBEROFPIECES", "db"}});
        languages.Install();
        previous = SetHelpLauncher([this](const THelpRequest &r) { contexts << r.Context; });
    }
    // This body runs before the members are destroyed: the launcher that captures this is
    // replaced, and the registry's base folder is changed, while contexts and the temporary folder
    // still exist.
    ~DeviceDBItemViewsTest() override
    {
        SetHelpLauncher(previous);
        TRegistry::SetBaseFolder(QString());
    }

    static QStringList Row(const QTreeWidget *tree, int row)
    {
        QStringList cells;
        for (int c = 0; c < tree->columnCount(); ++c)
            cells << tree->topLevelItem(row)->text(c);
        return cells;
    }
    static QStringList Header(const QTreeWidget *tree)
    {
        QStringList cells;
        for (int c = 0; c < tree->columnCount(); ++c)
            cells << tree->headerItem()->text(c);
        return cells;
    }
    // Returns an empty string when the product key, the FormPosition key below it or the form's
    // value is absent, so callers can treat empty as "never stored". The second key is opened
    // relative to the first, hence the order of the two conditions.
    static QString StoredPosition(const QString &form)
    {
        TRegistry reg;
        if (!OpenProductRegistryKey(reg) || !reg.OpenKey(QStringLiteral("FormPosition"), false))
            return QString();
        return reg.ReadString(form).value_or(QString());
    }

    // Runs ShowView; whatever modal dialog it opens is handed to the probe
    // and closed. The names of the dialogs opened, in order.
    static QStringList ShowAndClose(DeviceDBItem &item, const std::function<void(QDialog &)> &probe = {})
    {
        QStringList opened;
        QTimer closer;
        // An interval of 0 fires on each pass of the event loop, so the dialog is caught as soon
        // as its modal loop runs. The timer repeats, so a second modal dialog opened after the
        // first would be recorded and closed too.
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            // The cast gives null when no modal widget is active, or when it is not a QDialog; the
            // tick then does nothing and the next one tries again.
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                opened << dialog->objectName();
                if (probe)
                    probe(*dialog);
                // Ends the modal loop, which lets ShowView return. The probe has to run before
                // this, as it reads or resizes the dialog while it is still open.
                dialog->reject();
            }
        });
        // Must come before ShowView, since nothing after that call runs until the dialog has
        // closed. If no dialog opens, ShowView returns at once and the list stays empty.
        closer.start();
        item.ShowView(nullptr);
        return opened;
    }

    ScopedProgramState state;
    QTemporaryDir m_dir;
    TestLanguages languages;
    HelpLauncher previous;
    QList<qint32> contexts;
};

TankDBItem SampleTankForView()
{
    TankDBItem tank(QStringLiteral("Tartály"), QString());
    tank.HomePage = ViewText(QStringLiteral("https://example.org/tank"));
    tank.NameBase = ViewText(QStringLiteral("Tartály %s"));
    tank.PressureLimit = 6.0f;
    // 8 and 12.5 are exact in single precision and print unchanged; 0.1 is not, so its row reveals
    // how many digits the view prints.
    const float volumes[] = {8.0f, 12.5f, 0.1f};
    for (int k = 0; k < 3; ++k) {
        TankSubType s;
        s.SizeName = ViewText(QStringLiteral("T%1").arg(k));
        s.Volume = volumes[k];
        s.EstimateCode = QStringLiteral("E%1").arg(k);
        tank.Sizes.push_back(s);
    }
    return tank;
}

ItemListDBItem SamplePieceListForView()
{
    ItemListDBItem list(QStringLiteral("@Szett"), QString());
    struct Part {
        qint16 Type;
        const char *Name;
        float Quantity;
        const char *Unit;
        const char *Code;
    };
    // The three rows cover a part without a unit, a part with one, and a part of unknown type
    // whose texts are all empty.
    const Part parts[] = {{DeviceDBType::Tank, "Tartály", 1.0f, "", "P1"},
                          {DeviceDBType::Resist, "Cső", 2.5f, "m", "P2"},
                          {ItemListSubItem::UnknownType, "", 0.1f, "", ""}};
    for (const Part &p : parts) {
        ItemListSubItem e;
        e.Type = p.Type;
        e.Name = ViewText(QString::fromUtf8(p.Name));
        e.Quantity = p.Quantity;
        e.DimensionString = ViewText(QString::fromUtf8(p.Unit));
        e.EstimateCode = QString::fromLatin1(p.Code);
        list.Entries.push_back(e);
    }
    return list;
}

TEST_F(DeviceDBItemViewsTest, TheTankViewShowsThePressureAndOneRowPerSize)
{
    const TankDBItem tank = SampleTankForView();
    TTankDBItemViewForm form(nullptr, tank);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Tágulási tartály adatok ellenőrzése"));
    EXPECT_EQ(form.NameBase->text(), QString::fromUtf8("Tartály"));
    EXPECT_EQ(form.Catalog->text(), QStringLiteral("<a href=\"https://example.org/tank\">https://example.org/tank</a>"));
    EXPECT_EQ(form.Catalog->textFormat(), Qt::RichText);
    EXPECT_EQ(form.PressureMax->text(), QStringLiteral("6"));
    EXPECT_EQ(form.Cancel->text(), QStringLiteral("Vissza"));
    EXPECT_EQ(form.Help->text(), QString::fromUtf8("Súgó"));
    EXPECT_EQ(Header(form.Items), (QStringList{QString::fromUtf8("Méret"), QStringLiteral("V [l]"),
                                               QString::fromUtf8("Költségvetés azonosító")}));
    // Stops the test on a wrong count, because the cell checks below would otherwise dereference a
    // null row.
    ASSERT_EQ(form.Items->topLevelItemCount(), 3);
    EXPECT_EQ(Row(form.Items, 0), (QStringList{QStringLiteral("T0"), QStringLiteral("8"), QStringLiteral("E0")}));
    EXPECT_EQ(Row(form.Items, 1), (QStringList{QStringLiteral("T1"), QStringLiteral("12.5"), QStringLiteral("E1")}));
    // The stored single-precision volume, to fifteen significant digits.
    EXPECT_EQ(form.Items->topLevelItem(2)->text(1), QStringLiteral("0.100000001490116"));
    EXPECT_EQ(form.Items->currentItem(), form.Items->topLevelItem(0));
    form.Help->click();
    EXPECT_EQ(contexts, QList<qint32>{TTankDBItemViewForm::HelpContext});
    EXPECT_EQ(TTankDBItemViewForm::HelpContext, 211);

    // An item without sizes must still give a usable form: no rows and therefore no current row.
    TankDBItem bare(QStringLiteral("Üres"), QString());
    // Cut to five significant digits, 10.123456 becomes 10.123.
    bare.PressureLimit = 10.123456f;
    TTankDBItemViewForm empty(nullptr, bare);
    EXPECT_EQ(empty.PressureMax->text(), QStringLiteral("10.123"));
    EXPECT_EQ(empty.Items->topLevelItemCount(), 0);
    EXPECT_EQ(empty.Items->currentItem(), nullptr);
}

TEST_F(DeviceDBItemViewsTest, ThePieceListViewShowsOneRowPerPartWithPiecesForNoUnit)
{
    const ItemListDBItem list = SamplePieceListForView();
    TItemListDBItemViewForm form(nullptr, list);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Tétel lista ellenőrzés"));
    EXPECT_EQ(Header(form.Items), (QStringList{QString::fromUtf8("Megnevezés"), QString::fromUtf8("Típus"),
                                               QString::fromUtf8("Mennyiség"), QString::fromUtf8("Dimenzió"),
                                               QString::fromUtf8("Költségvetés azonosító")}));
    // The form's widths, each widened to its heading where that is longer.
    const int widths[] = {200, 150, 65, 65, 150};
    for (int c = 0; c < 5; ++c) {
        // The heading's own width depends on the font and style in use, so the expected value is
        // computed from the header instead of being fixed.
        EXPECT_EQ(form.Items->columnWidth(c), std::max(widths[c], form.Items->header()->sectionSizeHint(c))) << c;
        EXPECT_GE(form.Items->columnWidth(c), form.Items->header()->sectionSizeHint(c)) << c;
    }
    ASSERT_EQ(form.Items->topLevelItemCount(), 3);
    // The empty unit is replaced by "db", the text the fixture installs for IDS_NUMBEROFPIECES,
    // and the quantity 1.0 prints without decimals.
    EXPECT_EQ(Row(form.Items, 0), (QStringList{QString::fromUtf8("Tartály"), QStringLiteral("KALVEND32EXPANSIONTANK"),
                                              QStringLiteral("1"), QStringLiteral("db"), QStringLiteral("P1")}));
    EXPECT_EQ(Row(form.Items, 1), (QStringList{QString::fromUtf8("Cső"), QStringLiteral("KALVEND32RESIST"),
                                              QStringLiteral("2.5"), QStringLiteral("m"), QStringLiteral("P2")}));
    // A type the keyword table does not hold has no keyword.
    EXPECT_EQ(Row(form.Items, 2), (QStringList{QString(), QString(), QStringLiteral("0.100000001490116"),
                                              QStringLiteral("db"), QString()}));
    EXPECT_EQ(form.Items->topLevelItem(0)->textAlignment(2), int(Qt::AlignCenter));
    form.Help->click();
    EXPECT_EQ(contexts, QList<qint32>{TItemListDBItemViewForm::HelpContext});
    EXPECT_EQ(TItemListDBItemViewForm::HelpContext, 211);
}

TEST_F(DeviceDBItemViewsTest, ShowViewOpensTheKindsViewAndKeepsItsPlacement)
{
    RegisterDeviceDBItemViews();
    ResistDBItem resist(QStringLiteral("Szűrő"), QString());
    IsolationDBItem insulation(QStringLiteral("Csőhéj"), QString());
    TankDBItem tank = SampleTankForView();
    ItemListDBItem list = SamplePieceListForView();
    struct Case {
        DeviceDBItem *Item;
        QString Form;
        int Rows;
    };
    // The first two items have no sizes, hence 0 rows; the other two come from the sample builders
    // with three entries each. The table holds pointers to the locals above, which must outlive
    // the loop.
    const Case cases[] = {{&resist, QStringLiteral("TResistDBItemViewForm"), 0},
                          {&insulation, QStringLiteral("TIsolationDBItemViewForm"), 0},
                          {&tank, QStringLiteral("TTankDBItemViewForm"), 3},
                          {&list, QStringLiteral("TItemListDBItemViewForm"), 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Form.toStdString());
        EXPECT_TRUE(HasDeviceDBItemView(c.Item->Type));
        // Nothing may be stored yet, otherwise the check after closing would not prove that this
        // opening wrote the placement.
        EXPECT_TRUE(StoredPosition(c.Form).isEmpty());
        // Starting at -1 keeps a probe that never ran apart from a view that really has 0 rows.
        int rows = -1;
        EXPECT_EQ(ShowAndClose(*c.Item,
                               [&](QDialog &dialog) {
                                   rows = dialog.findChild<QTreeWidget *>(QStringLiteral("Items"))->topLevelItemCount();
                                   // Set while the dialog is open, so that closing it stores this
                                   // size; the second opening only reads the size and must find
                                   // 500 by 300 again.
                                   dialog.setGeometry(30, 40, 500, 300);
                               }),
                  QStringList{c.Form});
        EXPECT_EQ(rows, c.Rows);
        // Stored when it closed, and restored the next time it opens.
        EXPECT_FALSE(StoredPosition(c.Form).isEmpty());
        QSize size;
        EXPECT_EQ(ShowAndClose(*c.Item, [&](QDialog &dialog) { size = dialog.size(); }), QStringList{c.Form});
        EXPECT_EQ(size, QSize(500, 300));
    }
}

TEST_F(DeviceDBItemViewsTest, ShowViewOfAKindWithoutAViewDoesNothing)
{
    TankDBItem tank = SampleTankForView();
    // Before the forms have registered, no kind has a view.
    EXPECT_FALSE(HasDeviceDBItemView(tank.Type));
    EXPECT_TRUE(ShowAndClose(tank).isEmpty());

    RegisterDeviceDBItemViews();
    // Extra data (pictures and the like) has no check view.
    ExtraDataDBItem extra(QStringLiteral("Kép"), QString());
    // A bare root carrying a kind's type number is not that kind.
    DeviceDBItem root(DeviceDBType::Tank, QStringLiteral("Gyökér"), QString());
    // The cast gives both list elements the same pointer type; without it the loop's list type
    // could not be deduced from an ExtraDataDBItem pointer and a DeviceDBItem pointer.
    for (DeviceDBItem *item : {static_cast<DeviceDBItem *>(&extra), &root}) {
        SCOPED_TRACE(item->Name().toStdString());
        EXPECT_TRUE(ShowAndClose(*item).isEmpty());
    }
    EXPECT_FALSE(HasDeviceDBItemView(extra.Type));
    // The bare root carries the tank's type number, so a stored tank placement here would mean
    // that the tank view had been opened for it.
    EXPECT_TRUE(StoredPosition(QStringLiteral("TTankDBItemViewForm")).isEmpty());

    // A removed view is not opened any more.
    RegisterDeviceDBItemView(TankDBItem::ItemType, nullptr);
    EXPECT_FALSE(HasDeviceDBItemView(TankDBItem::ItemType));
    EXPECT_TRUE(ShowAndClose(tank).isEmpty());
}

} // namespace

// A catalogue's home page opens only as an http or https address with a
// host, through the program's web-page opener; any other text is shown as
// plain text and opens nothing.
TEST(CatalogueAddressTest, OnlyHttpAndHttpsAddressesBecomeLinks)
{
    // An empty Opened means the text is refused; otherwise it is the exact normalised address
    // expected.
    struct Case {
        const char *Text;
        const char *Opened;
    };
    const Case cases[] = {
        {"https://example.org/tank", "https://example.org/tank"},
        {"  HTTP://Example.org/a ", "http://example.org/a"},
        {"http://example.org/a b", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"mailto:a@example.org", ""},
        {"http://", ""},
        {"example.org", ""},
        {"<a href=\"file:///x\">x</a>", ""},
        {"", ""},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.Text);
        EXPECT_EQ(CatalogueWebAddress(text), QString::fromUtf8(c.Opened)) << c.Text;
    }
}

TEST(CatalogueAddressTest, TheLabelOpensTheAddressThroughTheOpenerAndPlainTextOpensNothing)
{
    ScopedProgramState state;
    QStringList opened;
    // The recorder refers to the local list opened, so the previous opener has to be restored
    // before the test ends. Only EXPECT checks stand in between; an ASSERT would return early on
    // failure and skip the restoring.
    const WebPageOpener previous = SetWebPageOpener([&](const QString &address) { opened << address; });
    QLabel label;
    ShowCatalogueAddress(&label, QStringLiteral("https://example.org/a?x=1&y=2"));
    EXPECT_EQ(label.textFormat(), Qt::RichText);
    // With this on, QLabel would open links itself and bypass the program's opener; off, it only
    // emits linkActivated.
    EXPECT_FALSE(label.openExternalLinks());
    // The ampersand is escaped in both the link target and the visible text, because the label
    // parses them as rich text.
    EXPECT_EQ(label.text(), QStringLiteral("<a href=\"https://example.org/a?x=1&amp;y=2\">https://example.org/a?x=1&amp;y=2</a>"));
    // Emitted with a different address on purpose: the opener must receive the address given to
    // ShowCatalogueAddress, unescaped, and not whatever the signal carries.
    emit label.linkActivated(QStringLiteral("file:///elsewhere"));
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://example.org/a?x=1&y=2")});

    // Shown again with a text that is no web address: plain, and the earlier
    // link's connection is gone.
    opened.clear();
    ShowCatalogueAddress(&label, QStringLiteral("<a href=\"file:///etc/passwd\">katalógus</a>"));
    // Plain format makes the label show the markup literally, so the text cannot turn into a
    // clickable link.
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.text(), QStringLiteral("<a href=\"file:///etc/passwd\">katalógus</a>"));
    // The signal is emitted by hand because plain text has no link to click; a connection left
    // from the first call would add an entry to the cleared list.
    emit label.linkActivated(QStringLiteral("file:///etc/passwd"));
    EXPECT_TRUE(opened.isEmpty());
    SetWebPageOpener(previous);
}

TEST_F(DeviceDBItemViewsTest, TheResistAndInsulationViewsShowOnlyWebAddressesAsLinks)
{
    IsolationDBItem insulation(QStringLiteral("Szigetelés"), QString());
    insulation.HomePage = ViewText(QStringLiteral("file:///etc/passwd"));
    ShowAndClose(insulation, [](QDialog &dialog) {
        auto *catalog = dialog.findChild<QLabel *>(QStringLiteral("Catalog"));
        ASSERT_NE(catalog, nullptr);
        EXPECT_EQ(catalog->textFormat(), Qt::PlainText);
        EXPECT_EQ(catalog->text(), QStringLiteral("file:///etc/passwd"));
    });
    ResistDBItem resist(QStringLiteral("Ellenállás"), QString());
    resist.HomePage = ViewText(QStringLiteral("http://example.org/r"));
    ShowAndClose(resist, [](QDialog &dialog) {
        auto *catalog = dialog.findChild<QLabel *>(QStringLiteral("Catalog"));
        ASSERT_NE(catalog, nullptr);
        EXPECT_EQ(catalog->textFormat(), Qt::RichText);
        EXPECT_EQ(catalog->text(), QStringLiteral("<a href=\"http://example.org/r\">http://example.org/r</a>"));
    });
}
