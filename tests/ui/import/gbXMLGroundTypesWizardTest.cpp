// The gbXML wizard with the types a basement gives, as a user meets them:
// a slab on grade and a wall in the ground become structures of their own
// through "Új szerkezet a típusból", whose editor (the program's layered
// structure dialog, at the height a laptop leaves it) refuses its defaults
// with the refused field in sight or the layer without thickness chosen;
// given what it asks, the wizard runs to its last page. Every page has its
// heading, and Vissza takes back what the page it leaves had made.

#include "ui/certificate/SampleProjectFixture.h"

#include "ui/fabric/FabricDialogs.h"
#include "ui/fabric/MaterialModifyForm.h"
#include "ui/fabric/PanelModifyForm.h"
#include "ui/import/gbXMLReadForm.h"

#include "app/dialogs/ModalRunner.h"
#include "app/dialogs/NewAnsiStringForm.h"
#include "core/DBItem.h"
#include "core/ItemKinds.h"
#include "core/KeyedTexts.h"
#include "import/gbxml/gbXMLProjectItems.h"
#include "import/gbxml/gbXMLWizardItems.h"
#include "import/wizard/ImportStructureLibrary.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>

#include <functional>

namespace {

// What the structure editor refused at one press of OK: its message, the
// field that took the focus and whether that field was in sight.
struct Refusal {
    QString Status;
    QString Field;
    bool InSight = false;
};

// Answers the dialogs that the structure editor runs with their own event
// loop, as they come up: the layered structure dialog is given what it
// refuses, one press of OK at a time; the layer's dialog takes a thickness.
class EditorDriver : public QObject {
public:
    EditorDriver() { qApp->installEventFilter(this); }
    ~EditorDriver() override { qApp->removeEventFilter(this); }

    QList<Refusal> Refusals;
    int LayerDialogs = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (!dialog || !dialog->isWindow())
            return false;
        QPointer<QDialog> shown(dialog);
        QTimer::singleShot(0, dialog, [this, shown] {
            if (!shown || !shown->isVisible())
                return;
            if (auto *structure = qobject_cast<TPanelModifyForm *>(shown.data()))
                Answer(*structure);
            else if (auto *layer = qobject_cast<TMaterialModifyForm *>(shown.data()))
                Answer(*layer);
        });
        return false;
    }

private:
    // A field whole in the page's visible part; of the layer list, its
    // chosen row.
    static bool InSight(TPanelModifyForm &form, QWidget *field)
    {
        auto *scroll = form.findChild<QScrollArea *>(QStringLiteral("BodyLayoutScroll"));
        QRect at(field->mapTo(scroll->viewport(), QPoint(0, 0)), field->size());
        if (field == form.LayersList) {
            // Its row as far as the list's width shows it.
            const QRect list = form.LayersList->viewport()->rect();
            QRect row = form.LayersList->visualItemRect(form.LayersList->currentItem());
            row.setLeft(std::max(row.left(), list.left()));
            row.setRight(std::min(row.right(), list.right()));
            if (!list.contains(row))
                return false;
            at = QRect(form.LayersList->viewport()->mapTo(scroll->viewport(), row.topLeft()), row.size());
        }
        return scroll->viewport()->rect().contains(at);
    }
    void Answer(TPanelModifyForm &form)
    {
        // The height the dialog had on a 1366 x 768 screen.
        form.resize(form.width(), 430);
        QCoreApplication::sendPostedEvents();
        for (int press = 0; press < 8 && form.isVisible(); ++press) {
            form.OK->click();
            if (!form.isVisible())
                return;
            QWidget *field = form.focusWidget();
            Refusals.append({form.StatusBar->text(), field ? field->objectName() : QString(), field && InSight(form, field)});
            if (field == form.FundationWidth2)
                form.FundationWidth2->setText(QStringLiteral("0,4"));
            else if (field == form.WallFloorPszi)
                form.WallFloorPszi->setText(QStringLiteral("0,1"));
            else if (field == form.FloorLevel)
                form.FloorLevel->setText(QStringLiteral("-2"));
            else if (field == form.LayersList && form.ModifyAction->isEnabled())
                form.ModifyAction->trigger();
            else
                break;
        }
        form.reject();
    }
    void Answer(TMaterialModifyForm &form)
    {
        ++LayerDialogs;
        form.findChild<QLineEdit *>(QStringLiteral("Thick"))->setText(QStringLiteral("8"));
        form.findChild<QPushButton *>(QStringLiteral("OK"))->click();
    }
};

class gbXMLGroundTypesWizardTest : public SampleProjectFixture {
protected:
    gbXMLGroundTypesWizardTest() : SampleProjectFixture(false)
    {
        InstallgbXMLWizardItems();
        RegisterFabricDialogs();
        database = folder.path() + QStringLiteral("/db/");
        QDir().mkpath(database);
    }
    ~gbXMLGroundTypesWizardTest() override
    {
        RegisterItemDialog(ItemCode::Panel, nullptr);
        RegisterItemDialog(ItemCode::Material, nullptr);
    }

    static QWidget *Page(TgbXMLReadForm &wizard)
    {
        return wizard.findChild<QStackedWidget *>(QStringLiteral("PageControl"))->currentWidget();
    }
    static QString Heading(TgbXMLReadForm &wizard)
    {
        const auto *heading = wizard.findChild<QLabel *>(QStringLiteral("PageHeading"));
        return heading ? heading->text() : QString();
    }
    static QString HeadingText(int page)
    {
        return Languages().TextOrKey(ListEntryKey(QStringLiteral("IDS_IMPORTPAGEHEADINGS+"), page));
    }
    // The rule row of a type's caption.
    static QTreeWidgetItem *Rule(TgbXMLReadForm &wizard, const char *caption)
    {
        for (int i = 0; i < wizard.gbXMLRulesListView->topLevelItemCount(); ++i)
            if (wizard.gbXMLRulesListView->topLevelItem(i)->text(0) == QLatin1String(caption))
                return wizard.gbXMLRulesListView->topLevelItem(i);
        return nullptr;
    }
    // The first structure of the library that fits the row's kind, chosen in
    // the structure list and assigned by the button.
    static void AssignFitting(TgbXMLReadForm &wizard, QTreeWidgetItem *row)
    {
        ASSERT_NE(row, nullptr);
        const int kind = row->data(0, TImportWizardForm::RowDataRole).toInt();
        const Panel *chosen = nullptr;
        for (const Panel &p : wizard.Library)
            if (CurrentgbXMLProjectItems()->IsPanelTypeAllowedForSurfaceType(kind, p.Type.GetType())) {
                chosen = &p;
                break;
            }
        ASSERT_NE(chosen, nullptr) << row->text(0).toStdString();
        QTreeWidgetItem *node = wizard.PanelsTreeView->topLevelItem(0);
        for (const QString &part : chosen->GetPath().split(QLatin1Char('\\'), Qt::SkipEmptyParts))
            for (int i = 0; i < node->childCount(); ++i)
                if (node->child(i)->text(0) == part) {
                    node = node->child(i);
                    break;
                }
        wizard.PanelsTreeView->setCurrentItem(node);
        for (int i = 0; i < wizard.PanelsListView->topLevelItemCount(); ++i)
            if (wizard.PanelsListView->topLevelItem(i)->text(0) == chosen->GetName())
                wizard.PanelsListView->setCurrentItem(wizard.PanelsListView->topLevelItem(i));
        wizard.gbXMLRulesListView->clearSelection();
        row->setSelected(true);
        ASSERT_TRUE(wizard.AssignPanelButton->isEnabled());
        wizard.AssignPanelButton->click();
    }
    int Rooms() const
    {
        QList<Reference> rooms;
        project->ListItems(ItemCode::Room, rooms);
        return int(rooms.size());
    }

    const QString file = QStringLiteral(KV_TEST_DATA "/gbxml/one-room-ground.xml");
    QString database;
};

} // namespace

TEST_F(gbXMLGroundTypesWizardTest, AFloorOnTheGroundAndAWallInTheGroundReachTheLastPage)
{
    ASSERT_TRUE(OpenSample());
    ScriptedPrompts prompts;
    // The name prompt takes the name offered.
    ScopedModalRunner runner([](QDialog &dialog) {
        return qobject_cast<TNewAnsiStringForm *>(&dialog) ? int(IDOK) : int(IDCANCEL);
    });
    SessionScope session(*project, QStringLiteral("gbXML"));
    TgbXMLReadForm wizard(nullptr, Context(), database);
    ASSERT_TRUE(wizard.LoadFile(file));
    wizard.show();
    ASSERT_NE(wizard.Back, nullptr) << "the wizard has Vissza";
    EXPECT_EQ(Heading(wizard), HeadingText(0));
    wizard.Next->click();
    ASSERT_EQ(Page(wizard), wizard.RoomsPage);
    EXPECT_EQ(Heading(wizard), HeadingText(1));
    wizard.Next->click();
    ASSERT_EQ(Page(wizard), wizard.RulesPage);
    EXPECT_EQ(Heading(wizard), HeadingText(2));

    // The two ground types through the structure editor.
    for (const char *caption : {"Slab on grade with XPS", "Basement wall"}) {
        SCOPED_TRACE(caption);
        QTreeWidgetItem *row = Rule(wizard, caption);
        ASSERT_NE(row, nullptr);
        EditorDriver driver;
        wizard.gbXMLRulesListView->setCurrentItem(row);
        wizard.CreatePanelButton->click();
        const bool slab = QLatin1String(caption) == QLatin1String("Slab on grade with XPS");
        QStringList fields;
        for (const Refusal &r : driver.Refusals) {
            fields << r.Field;
            EXPECT_TRUE(r.InSight) << r.Field.toStdString() << ": " << r.Status.toStdString();
            EXPECT_FALSE(r.Status.isEmpty()) << r.Field.toStdString();
        }
        // The slab's insulation is given by its resistance alone: its layer is
        // named and given a thickness; then the floor by EN ISO 13370 asks its
        // foundation's width and its wall-floor junction's psi. The wall in the
        // ground asks its floor level.
        EXPECT_EQ(fields, slab ? QStringList({QStringLiteral("LayersList"), QStringLiteral("FundationWidth2"),
                                              QStringLiteral("WallFloorPszi")})
                               : QStringList({QStringLiteral("FloorLevel")}));
        if (slab && !driver.Refusals.isEmpty()) {
            EXPECT_TRUE(driver.Refusals[0].Status.contains(QStringLiteral("XPS board by R")))
                << driver.Refusals[0].Status.toStdString();
        }
        EXPECT_EQ(driver.LayerDialogs, slab ? 1 : 0);
        EXPECT_EQ(row->text(2), QLatin1String(caption)) << "the structure made is the type's";
    }
    // The exterior wall takes the sample's own; the roof, which the sample
    // has none of, is made from its type and taken as the type gives it.
    ASSERT_NO_FATAL_FAILURE(AssignFitting(wizard, Rule(wizard, "Brick wall")));
    {
        EditorDriver driver;
        wizard.gbXMLRulesListView->setCurrentItem(Rule(wizard, "Flat roof"));
        wizard.CreatePanelButton->click();
        EXPECT_TRUE(driver.Refusals.isEmpty()) << driver.Refusals.value(0).Status.toStdString();
    }
    for (int i = 0; i < wizard.gbXMLRulesListView->topLevelItemCount(); ++i)
        EXPECT_FALSE(wizard.gbXMLRulesListView->topLevelItem(i)->text(2).isEmpty())
            << wizard.gbXMLRulesListView->topLevelItem(i)->text(0).toStdString();

    wizard.Next->click();
    ASSERT_EQ(Page(wizard), wizard.DefaultsPage);
    EXPECT_EQ(Heading(wizard), HeadingText(4));
    wizard.Next->click();
    // The floor's perimeter and the walls' lengths in the ground.
    ASSERT_EQ(Page(wizard), wizard.LineLengthPage);
    EXPECT_EQ(Heading(wizard), HeadingText(5));
    EXPECT_EQ(wizard.LineLengths->rowCount(), 4);
    for (int r = 1; r < wizard.LineLengths->rowCount(); ++r)
        wizard.LineLengths->item(r, 4)->setText(QStringLiteral("7"));
    wizard.Next->click();
    ASSERT_EQ(Page(wizard), wizard.SummaryPage);
    EXPECT_EQ(Heading(wizard), HeadingText(6));
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_FALSE(wizard.Back->isVisible());
    const QString summary = wizard.SummaryText->toPlainText();
    for (const char *made : {"Slab on grade with XPS", "Basement wall"})
        EXPECT_TRUE(summary.contains(QLatin1String(made))) << summary.toStdString();
    wizard.Next->click();
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
}

// Vissza returns to the page before; what that page's Tovább made goes: the
// building made on leaving the first page, the room made on leaving the
// second. Tovább again makes them as then chosen, and the mapping page keeps
// what was assigned on it.
TEST_F(gbXMLGroundTypesWizardTest, VisszaReturnsAndTakesBackWhatThePageMade)
{
    ASSERT_TRUE(OpenSample());
    ScriptedPrompts prompts;
    SessionScope session(*project, QStringLiteral("gbXML"));
    const int roomsBefore = Rooms();
    TgbXMLReadForm wizard(nullptr, Context(), database);
    ASSERT_TRUE(wizard.LoadFile(file));
    wizard.show();
    ASSERT_NE(wizard.Back, nullptr) << "the wizard has Vissza";
    EXPECT_FALSE(wizard.Back->isEnabled()) << "the first page has none before it";
    wizard.NewBuildingName->setText(QStringLiteral("Pince"));
    wizard.Next->click();
    ASSERT_EQ(Page(wizard), wizard.RoomsPage);
    EXPECT_TRUE(project->FindItem(ItemCode::Building, NoID, QStringLiteral("Pince")));
    ASSERT_TRUE(wizard.Back->isEnabled());
    wizard.Back->click();
    EXPECT_EQ(Page(wizard), wizard.GroupingPage);
    EXPECT_EQ(Heading(wizard), HeadingText(0));
    EXPECT_FALSE(project->FindItem(ItemCode::Building, NoID, QStringLiteral("Pince")));
    wizard.NewBuildingName->setText(QStringLiteral("Alagsor"));
    wizard.Next->click();
    wizard.Next->click();
    ASSERT_EQ(Page(wizard), wizard.RulesPage);
    EXPECT_TRUE(project->FindItem(ItemCode::Building, NoID, QStringLiteral("Alagsor")));
    EXPECT_FALSE(project->FindItem(ItemCode::Building, NoID, QStringLiteral("Pince")));
    EXPECT_EQ(Rooms(), roomsBefore + 1);
    QTreeWidgetItem *wall = Rule(wizard, "Brick wall");
    ASSERT_NE(wall, nullptr);
    ASSERT_NO_FATAL_FAILURE(AssignFitting(wizard, wall));
    const QString assigned = wall->text(2);
    ASSERT_FALSE(assigned.isEmpty());

    wizard.Back->click();
    ASSERT_EQ(Page(wizard), wizard.RoomsPage);
    EXPECT_EQ(Rooms(), roomsBefore) << "the room made on leaving the page is taken back";
    wizard.RoomList->topLevelItem(0)->setText(0, QStringLiteral("Kazánház"));
    wizard.Next->click();
    ASSERT_EQ(Page(wizard), wizard.RulesPage);
    EXPECT_EQ(Rooms(), roomsBefore + 1) << "one room, of the name given now";
    QList<Reference> rooms;
    project->ListItems(ItemCode::Room, rooms);
    EXPECT_TRUE(std::any_of(rooms.begin(), rooms.end(), [](const Reference &r) { return r.Name == QStringLiteral("Kazánház"); }));
    wall = Rule(wizard, "Brick wall");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->text(2), assigned) << "the mapping page keeps what was assigned";
}
