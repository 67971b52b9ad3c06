// The catalogue windows' columns come from the built-in layouts, and the
// column settings dialog, reached through the window's column command,
// changes them for every window opened afterwards.

#include "ListWindowTestSupport.h"
#include "app/catalogue/CatalogueServices.h"
#include "app/catalogue/ChildWinForm.h"
#include "core/ItemKinds.h"
#include "hydraulics/network/Consumer.h"
#include "hydraulics/network/HeatChanger.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/fabric/Material.h"
#include "reports/listview/ListHeader.h"
#include "storage/DataModuleForm.h"

#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class ListColumnsTest : public ListWindowTest {
protected:
    ListColumnsTest()
    {
        QLocale::setDefault(QLocale::c());
        RegisterCatalogueCommand(QStringLiteral("ChangeColumn"), [](TChildWinForm &w) { w.ChangeColumns(); });
    }
    ~ListColumnsTest() override
    {
        RegisterCatalogueCommand(QStringLiteral("ChangeColumn"), {});
        TListHeader::SetDialogRunner({});
        CloseWindows();
    }
    static QStringList Cells(const QTreeWidgetItem *row)
    {
        QStringList cells;
        for (int c = 0; c < row->columnCount(); ++c)
            cells << row->text(c);
        return cells;
    }
};

} // namespace

TEST_F(ListColumnsTest, TheMaterialListShowsItsLayoutsColumnsInTheChosenUnits)
{
    Material m;
    m.Type = mtThick;
    m.Thickness = 12.5f;
    m.Density = 2400;
    m.ThermalCond = 1.55f;
    m.SetNameAndID(QStringLiteral("Beton"), m_materials->CreateItem(ItemCode::Material, 0, QStringLiteral("Beton")));
    ASSERT_TRUE(m_materials->FindItem(ItemCode::Material, 0, QStringLiteral("Beton")));
    ASSERT_TRUE(m.SaveToDB(*m_materials));

    TChildWinForm &w = Open(FactoryType::Material, *m_materials);
    w.SelectNode(Root(w));
    ASSERT_EQ(w.ItemsView->topLevelItemCount(), 1);
    EXPECT_EQ(w.ItemsView->columnCount(), 17);
    EXPECT_EQ(Cells(w.ItemsView->topLevelItem(0)).mid(0, 5), (QStringList{"Beton", "12.5", "2400", "-", "1.55"}));
    EXPECT_EQ(w.ItemsView->topLevelItem(0)->textAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // The column command runs the dialog: the thickness in mm, the heat
    // capacity hidden.
    TListHeader::SetDialogRunner([](QDialog &dialog) {
        auto *columns = dialog.findChild<QListWidget *>("ColumnsList");
        columns->setCurrentRow(1);
        auto *units = dialog.findChild<QComboBox *>("Units");
        units->setCurrentIndex(units->findText("mm"));
        columns->item(3)->setCheckState(Qt::Unchecked);
        dialog.findChild<QPushButton *>("OK")->click();
        return dialog.result() == QDialog::Accepted;
    });
    w.Action(QStringLiteral("ChangeColumn"))->trigger();
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    ASSERT_EQ(w.ItemsView->topLevelItemCount(), 1) << "the list is filled again";
    EXPECT_EQ(Cells(w.ItemsView->topLevelItem(0)).mid(0, 4), (QStringList{"Beton", "125", "2400", "1.55"}));
    CloseWindows();

    TChildWinForm &again = Open(FactoryType::Material, *m_materials);
    again.SelectNode(Root(again));
    EXPECT_EQ(again.ItemsView->columnCount(), 16);
    EXPECT_EQ(again.ColumnFormat().GetColumn(1)->Lines[1].Text, "[mm]");
    EXPECT_EQ(Cells(again.ItemsView->topLevelItem(0)).mid(0, 2), (QStringList{"Beton", "125"}));
}

TEST_F(ListColumnsTest, TheBuildingListShowsItsStoredResultsAndTheParentsName)
{
    RegisterBuildingItems();
    TDataModuleForm &project = Project();
    const auto store = [&project](const QString &name, qint32 parent, float power) {
        project.BeginSession(QStringLiteral("add"));
        Building b;
        b.SetNameAndID(name, project.CreateItem(ItemCode::Building, 0, name));
        b.ParentBuildingID = parent;
        b.HeatingPower = power;
        EXPECT_TRUE(project.FindItem(ItemCode::Building, 0, name));
        EXPECT_TRUE(b.SaveToDB(project));
        project.EndSession();
        return b.GetID();
    };
    const qint32 main = store(QStringLiteral("Fő"), -1, 12000);
    store(QStringLiteral("Szárny"), main, 4321);

    TChildWinForm &w = Open(FactoryType::Building, project);
    w.SelectNode(Root(w));
    ASSERT_EQ(w.ItemsView->topLevelItemCount(), 2);
    EXPECT_EQ(w.ColumnFormat().ColumnCount(), 37);
    const int power = w.ColumnFormat().PositionOf(1);
    const int parent = w.ColumnFormat().PositionOf(4);
    EXPECT_EQ(w.ColumnFormat().GetColumn(power)->Lines[1].Text, QStringLiteral("[W]"));
    const QStringList wing = Cells(Row(w, QStringLiteral("Szárny")));
    EXPECT_EQ(wing.value(0), QStringLiteral("Szárny"));
    EXPECT_EQ(wing.value(power), QStringLiteral("4321"));
    EXPECT_EQ(wing.value(parent), QStringLiteral("Fő"));
    EXPECT_EQ(Cells(Row(w, QStringLiteral("Fő"))).value(parent), QString());
}

// The network lists hold real consumers and heat changers with the hydraulic
// columns of their layouts: power, connections, flow and temperatures.
TEST_F(ListColumnsTest, TheNetworkListsShowTheElementsHydraulicColumns)
{
    RegisterHydraulicNetwork();
    TDataModuleForm &project = Project();
    const auto store = [&project](qint16 type, DBItem &item, const QString &name, THydraulic &h) {
        h.ConnectionPoint[0].Name = QStringLiteral("E1");
        h.ConnectionPoint[1].Name = QStringLiteral("V1");
        ModeData &d = h.Modes[0];
        d.Active = 1;
        d.Power = 12000;
        d.Volume = 516;
        d.Medium.Ro = 977.8f;
        d.Medium.ForwardTemperature = 70;
        d.Medium.BackwardTemperature = 50;
        project.BeginSession(QStringLiteral("add"));
        item.SetNameAndID(name, project.CreateItem(type, 0, name));
        EXPECT_TRUE(project.FindItem(type, 0, name));
        EXPECT_TRUE(item.SaveToDB(project));
        project.EndSession();
    };
    TConsumer consumer;
    store(ItemCode::Consumer, consumer, QStringLiteral("Kazánház"), consumer.Hydraulic);
    THeatChanger changer;
    store(ItemCode::HeatChanger, changer, QStringLiteral("HCS1"), changer.Primer);

    for (const auto &[kind, name, columns] : {std::tuple{FactoryType::Consumer, "Kazánház", 33},
                                              std::tuple{FactoryType::HeatChanger, "HCS1", 32}}) {
        SCOPED_TRACE(name);
        TChildWinForm &w = Open(kind, project);
        w.SelectNode(Root(w));
        ASSERT_EQ(w.ItemsView->topLevelItemCount(), 1);
        const TListHeaderFormat &format = w.ColumnFormat();
        EXPECT_EQ(format.ColumnCount(), columns);
        const QStringList cells = Cells(w.ItemsView->topLevelItem(0));
        EXPECT_EQ(cells.value(0), QString::fromUtf8(name));
        EXPECT_EQ(format.GetColumn(format.PositionOf(1))->Lines[1].Text, QStringLiteral("[W]"));
        EXPECT_EQ(cells.value(format.PositionOf(1)), QStringLiteral("12000/-"));
        EXPECT_EQ(cells.value(format.PositionOf(22)), QString::fromUtf8("E1—V1"));
        // 516 kg/h of 977.8 kg/m3: 8.8 l/min.
        EXPECT_EQ(cells.value(format.PositionOf(46)), QStringLiteral("8.8/-"));
        CloseWindows();
    }
}
