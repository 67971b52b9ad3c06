// The room's floor-heating pages against the starter catalogue's EN 1264
// system: the optimum proposal and the fields added from the chooser with
// the system's outputs, the totals row, and the system's picture decoded
// from the device database in memory.

#include "app/dialogs/ModalRunner.h"
#include "core/Languages.h"
#include "platform/Registry.h"
#include "core/MultiLanguageString.h"
#include "core/ProgramState.h"
#include "devicedb/items/DeviceDBCatalogue.h"
#include "devicedb/items/ExtraDataDBItem.h"
#include "devicedb/items/FloorHeatingDBItem.h"
#include "model/rooms/FloorHeatingField.h"
#include "model/rooms/Room.h"
#include "storage/DeviceDBStore.h"
#include "support/TestSupport.h"
#include "ui/network/prompts/FHRegisterForm.h"
#include "ui/rooms/boundary/BoundaryPickers.h"
#include "ui/rooms/emitters/RoomFloorHeatingPages.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QTableWidget>
#include <QLabel>
#include <QLayoutItem>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace {

const QString FloorPagesSystem = QString::fromUtf8("Padlófűtés EN 1264 A típus");

void TypeText(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    emit edit->editingFinished();
}

// The logarithmic mean difference of EN 1264 at 35/28 and 20 °C.
const double MeanDifference = 7 / std::log(15.0 / 8.0);

class FloorHeatingPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pages keep their column layouts and tree widths in the
        // registry: a folder of the test's own.
        TRegistry::SetBaseFolder(settings.path());
        languages.Add(QStringLiteral("Magyar"), true, true,
                      {{"IDS_FORWARDEQUALSRETURN", "equal temperatures"},
                       {"IDS_FHCOVERINGOUTOFRANGE", "no data for %s m2K/W: %s"},
                       {"IDS_FHSYSTEMRANGE", "data for %s m2K/W and %s mm"},
                       {"IDS_FHNOPICTURE", "no picture"},
                       {"IDS_FHNODEMAND", "no demand"}});
        languages.Install();
        Program().DeviceDatabase =
            std::make_shared<TDeviceDataModuleForm>(nullptr, dir.path() + QLatin1Char('/'), QStringLiteral("t.kxd"));
        const CatalogueLoadResult loaded = LoadCatalogueSources(
            *Program().DeviceDatabase, {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
        ASSERT_TRUE(loaded.Ok()) << qPrintable(loaded.Problems.join(QLatin1Char('\n')));
        room.Area = 20;
        room.Heating.Temp = 20;
        room.Heating.Power = 700;
    }

    // The starter system chosen at 35/28 with no loss to the other side.
    void Choose(TRoomFloorHeatingPages &pages, const QString &system)
    {
        QTreeWidgetItem *node =
            pages.FloorHeatingsTreeView->findItems(system, Qt::MatchExactly | Qt::MatchRecursive).value(0);
        ASSERT_NE(node, nullptr);
        pages.FloorHeatingsTreeView->setCurrentItem(node);
        const int tiles = pages.FloorHeatingSurfaceType->findText(QString::fromUtf8("Kerámia burkolat"));
        ASSERT_GE(tiles, 0);
        pages.FloorHeatingSurfaceType->setCurrentIndex(tiles);
        emit pages.FloorHeatingSurfaceType->activated(tiles);
        TypeText(pages.FHOversidek, QStringLiteral("0"));
        TypeText(pages.FHOversideTemperature, QStringLiteral("20"));
        TypeText(pages.FHForwardTemperature, QStringLiteral("35"));
        TypeText(pages.FHBackwardTemperature, QStringLiteral("28"));
    }

    template <class Item>
    void Store(Item &item)
    {
        Program().DeviceDatabase->CreateItem(item.Type, item.Name());
        item.Save(*Program().DeviceDatabase);
        Program().DeviceDatabase->ClearCaches();
    }

    void TearDown() override { TRegistry::SetBaseFolder(QString()); }

    ScopedProgramState state;
    TestLanguages languages;
    QTemporaryDir dir;
    QTemporaryDir settings;
    ScriptedPrompts prompts;
    Room room;
};

// Tiles (K_H 2.3655 W/(m2 K) at 450 mm, the system's sparsest distance):
// it covers 500 W on the 20 m2, so it is proposed alone on the area it
// needs, rounded to 0.1 m2.
TEST_F(FloorHeatingPagesTest, TheSparsestDistanceThatCoversTheDemandIsProposedOnTheAreaItNeeds)
{
    room.Heating.Power = 500;
    TRoomFloorHeatingPages pages(room);
    EXPECT_EQ(pages.FHSurface->text(), QStringLiteral("20"));
    EXPECT_EQ(pages.FHPowerRequest->text(), QStringLiteral("500"));
    Choose(pages, FloorPagesSystem);
    EXPECT_EQ(pages.SurfaceR->text(), QStringLiteral("0.01"));
    ASSERT_EQ(pages.FloorHeatingsChooseList->topLevelItemCount(), 14);
    const double q450 = 2.3655 * MeanDifference;
    EXPECT_EQ(pages.FHDistance1->text(), QStringLiteral("450"));
    const double needed = std::floor(500 / q450 * 10 + 0.5) * 0.1;
    EXPECT_NEAR(pages.FHSurface1->text().toDouble(), needed, 1e-6);
    EXPECT_TRUE(pages.FHDistance2->text().isEmpty());

    ASSERT_TRUE(pages.OptimumButton->isEnabled());
    pages.OptimumButton->click();
    ASSERT_EQ(room.Fields.size(), 1u);
    const FloorHeatingField &f = room.Fields[0];
    EXPECT_EQ(f.Type, FloorPagesSystem);
    EXPECT_EQ(f.Distance, 450);
    EXPECT_NEAR(f.A, needed, 1e-4);
    EXPECT_EQ(f.Usage, 1);
    EXPECT_NEAR(f.Heating.Power, needed * q450, 1.0);
    // The list shows the field and a totals row, which no action takes.
    ASSERT_EQ(pages.FloorHeatingsList->topLevelItemCount(), 2);
    pages.FloorHeatingsList->topLevelItem(1)->setSelected(true);
    EXPECT_EQ(pages.SelectedField(), -1);
    EXPECT_FALSE(pages.ModifyFloorHeatingButton->isEnabled());
    EXPECT_FALSE(pages.DeleteFloorHeatingButton->isEnabled());
}

// Typing the floor-heating values fills the proposal's figures and the
// system's name: they take the room the pages gave them, so the room dialog
// keeps its width as the values come.
TEST_F(FloorHeatingPagesTest, TheFiguresAndTheSystemsNameDoNotWidenThePages)
{
    TRoomFloorHeatingPages pages(room);
    pages.show();
    QCoreApplication::sendPostedEvents();
    const QList<QLabel *> filled{pages.FloorHeatMainType, pages.FHDistance1, pages.FHSurface1,
                                 pages.findChild<QLabel *>(QStringLiteral("FHDistance2")),
                                 pages.findChild<QLabel *>(QStringLiteral("FHSurface2"))};
    QList<int> before;
    for (QLabel *label : filled) {
        ASSERT_NE(label, nullptr);
        before << QWidgetItem(label).minimumSize().width();
    }
    const int wide = pages.minimumSizeHint().width();
    Choose(pages, FloorPagesSystem);
    TypeText(pages.FHPowerRequest, QStringLiteral("1500"));
    TypeText(pages.FHSurface, QStringLiteral("12.5"));
    QCoreApplication::sendPostedEvents();
    ASSERT_FALSE(pages.FHDistance1->text().isEmpty());
    ASSERT_FALSE(pages.FloorHeatMainType->text().isEmpty());
    for (qsizetype i = 0; i < filled.size(); ++i)
        EXPECT_LE(QWidgetItem(filled[i]).minimumSize().width(), before[i]) << qPrintable(filled[i]->objectName());
    EXPECT_LE(pages.minimumSizeHint().width(), wide);
}

TEST_F(FloorHeatingPagesTest, AddingADistanceGivesAFieldOnTheAreaTheDemandNeedsWithTheNextNumber)
{
    room.NextFieldID = 4;
    TRoomFloorHeatingPages pages(room);
    Choose(pages, FloorPagesSystem);
    const QList<QTreeWidgetItem *> rows = pages.FloorHeatingsChooseList->findItems(QStringLiteral("150"), Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    pages.FloorHeatingsChooseList->setCurrentItem(rows[0]);
    ASSERT_TRUE(pages.AddHeatingFloorButton->isEnabled());
    const double q150 = 5.2351 * MeanDifference;
    // The area dialog proposes the area the demand needs, with the free
    // area as its maximum; OK keeps the proposal.
    int areaDialogs = 0;
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto *areas = qobject_cast<TAreaForm *>(&dialog);
        if (!areas)
            return IDCANCEL;
        ++areaDialogs;
        EXPECT_NEAR(areas->HeatingArea->text().toDouble(), 700 / q150, 0.01);
        EXPECT_EQ(areas->AreaMax->text(), QStringLiteral("20"));
        areas->OK->click();
        return areas->result() == QDialog::Accepted ? IDOK : IDCANCEL;
    });
    pages.AddHeatingFloorButton->click();
    EXPECT_EQ(areaDialogs, 1);
    ASSERT_EQ(room.Fields.size(), 1u);
    EXPECT_EQ(room.Fields[0].Distance, 150);
    EXPECT_NEAR(room.Fields[0].A, 700 / q150, 0.051);
    EXPECT_EQ(room.Fields[0].FieldID, 4);
    EXPECT_EQ(room.NextFieldID, 5);
    // The demand left for the chooser counts the new field.
    EXPECT_NEAR(pages.FHPowerRequest->text().toDouble(), 700 - room.Fields[0].Heating.Power, 1.0);

    // Equal temperatures are refused with their message.
    TypeText(pages.FHBackwardTemperature, QStringLiteral("35"));
    EXPECT_EQ(pages.StatusBar->text(), QStringLiteral("equal temperatures"));
    pages.AddHeatingFloorButton->click();
    EXPECT_EQ(room.Fields.size(), 1u);
}

// A covering beyond the system's resistances has no outputs to offer: the
// status line says what the system gives data for, the chooser shows no
// distance and no proposal, and no field is made; the system's last
// covering is offered again.
TEST_F(FloorHeatingPagesTest, ACoveringTheSystemHasNoDataForIsRefusedWithItsRange)
{
    TRoomFloorHeatingPages pages(room);
    Choose(pages, FloorPagesSystem);
    ASSERT_EQ(pages.FloorHeatingsChooseList->topLevelItemCount(), 14);
    TypeText(pages.SurfaceR, QStringLiteral("0.2"));
    EXPECT_EQ(pages.StatusBar->text(),
              QStringLiteral("no data for 0.2 m2K/W: data for 0–0.15 m2K/W and 50, 75, 100, 125, 150, 175, 200, "
                             "225, 250, 300, 350, 375, 400, 450 mm"));
    EXPECT_EQ(pages.FloorHeatingsChooseList->topLevelItemCount(), 0);
    EXPECT_TRUE(pages.FHDistance1->text().isEmpty());
    EXPECT_FALSE(pages.AddHeatingFloorButton->isEnabled());
    EXPECT_FALSE(pages.OptimumButton->isEnabled());
    pages.AddFloorHeatingActionExecute();
    pages.OptimumFloorHeatingActionExecute();
    EXPECT_TRUE(room.Fields.empty());

    TypeText(pages.SurfaceR, QStringLiteral("0.15"));
    EXPECT_TRUE(pages.StatusBar->text().isEmpty());
    EXPECT_EQ(pages.FloorHeatingsChooseList->topLevelItemCount(), 14);
    EXPECT_FALSE(pages.FHDistance1->text().isEmpty());
}

// A room whose demand is covered gets no field and no area dialog from the
// button; the status line says why instead of nothing happening.
TEST_F(FloorHeatingPagesTest, AddingADistanceWithNoDemandLeftSaysSoAndAddsNoField)
{
    room.Heating.Power = 0;
    TRoomFloorHeatingPages pages(room);
    Choose(pages, FloorPagesSystem);
    pages.FloorHeatingsChooseList->setCurrentItem(pages.FloorHeatingsChooseList->topLevelItem(1));
    int dialogs = 0;
    ScopedModalRunner runner([&](QDialog &) {
        ++dialogs;
        return IDCANCEL;
    });
    pages.AddHeatingFloorButton->click();
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(room.Fields.empty());
    EXPECT_EQ(pages.StatusBar->text(), QStringLiteral("no demand"));
}

TEST_F(FloorHeatingPagesTest, TheSystemsPictureIsDecodedFromTheDatabaseInMemory)
{
    FloorHeatDBItem system(FloorPagesSystem, QString());
    ASSERT_TRUE(system.Load());
    const struct {
        const char *System;
        const char *Picture;
        bool Image;
    } cases[] = {{"With picture", "../../fh.png", true}, {"Broken picture", "broken", false}};
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    for (const auto &c : cases) {
        FloorHeatDBItem copy(system);
        copy.ItemName = TMultiLanguageStringItem();
        copy.ItemName.SetText(QStringLiteral("hun"), QString::fromLatin1(c.System));
        copy.PictureFile = QString::fromLatin1(c.Picture);
        Store(copy);
        ExtraDataDBItem picture(QString::fromLatin1(c.Picture), QString());
        picture.DataType = QStringLiteral("png");
        picture.Data = c.Image ? png : QByteArray("not a picture");
        Store(picture);
    }
    for (const auto &c : cases) {
        SCOPED_TRACE(c.System);
        TRoomFloorHeatingPages pages(room);
        Choose(pages, QString::fromLatin1(c.System));
        EXPECT_FALSE(pages.FHPictureSpeedButton->isHidden());
        EXPECT_EQ(pages.FHPictureSpeedButtonClick(), c.Image);
        if (c.Image) {
            EXPECT_EQ(pages.FHPageControl->currentWidget(), pages.FHPictureTabSheet);
            EXPECT_EQ(pages.FHImage->pixmap().size(), QSize(7, 5));
            // A second press shows the chooser again.
            EXPECT_TRUE(pages.FHPictureSpeedButtonClick());
            EXPECT_EQ(pages.FHPageControl->currentWidget(), pages.FHNormalTabSheet);
        } else {
            EXPECT_EQ(pages.StatusBar->text(), QStringLiteral("no picture"));
            EXPECT_EQ(pages.FHPageControl->currentWidget(), pages.FHNormalTabSheet);
        }
    }
}

// A panel system made from the starter system: panels 600x1200 (suggested),
// 1000x1200 and 600x2000 on the 100 mm distance, tiles, heating only. One
// panel gives its area times the output at 100 mm: q = 6.0287 x dT.
class FloorMatrixTest : public FloorHeatingPagesTest {
protected:
    void SetUp() override
    {
        FloorHeatingPagesTest::SetUp();
        FloorHeatDBItem system(FloorPagesSystem, QString());
        ASSERT_TRUE(system.Load());
        system.ItemName = TMultiLanguageStringItem();
        system.ItemName.SetText(QStringLiteral("hun"), PanelSystem);
        system.Flags = quint16((system.Flags | FloorHeatDBItem::ShowMatrixFlag) & ~FloorHeatDBItem::HasCoolingFlag);
        // The matrix shows the outputs of the first distance: 100 mm alone.
        const size_t k = size_t(system.FindDistanceIndex(100));
        system.Distances = {system.Distances[k]};
        for (FloorHeatSurfaceType &covering : system.Surfaces) {
            covering.LineSteep[0] = covering.LineSteep[k];
            covering.LineyIntersection[0] = covering.LineyIntersection[k];
            covering.Exponent[0] = covering.Exponent[k];
            covering.SurfaceTempFactor[0] = covering.SurfaceTempFactor[k];
            covering.Count = 1;
        }
        system.TableSizes.clear();
        for (const auto &[x, y, suggested] : {std::tuple{0.6f, 1.2f, 1}, {1.0f, 1.2f, 0}, {0.6f, 2.0f, 0}}) {
            TableSizeType size;
            size.x = x;
            size.y = y;
            size.Distance = 100;
            size.Suggested = qint16(suggested);
            system.TableSizes.push_back(size);
        }
        Store(system);
    }
    static QString Cell(const TRoomFloorHeatingPages &pages, int row, int column)
    {
        const QTableWidgetItem *item = pages.FHMatrix->item(row, column);
        return item ? item->text() : QStringLiteral("<none>");
    }
    static void DoubleClick(TRoomFloorHeatingPages &pages, int row, int column)
    {
        pages.FHMatrix->setCurrentCell(row, column);
        pages.FHMatrixMouseDown(pages.FHMatrix->visualItemRect(pages.FHMatrix->item(row, column)).center());
        pages.FHMatrixDblClick();
    }

    const QString PanelSystem = QStringLiteral("Falfűtő panel");
    const double q100 = 6.0287 * MeanDifference;
};

TEST_F(FloorMatrixTest, TheMatrixShowsEachPanelsOutputAndACellAddsThePanelsTheDemandNeeds)
{
    TRoomFloorHeatingPages pages(room);
    Choose(pages, PanelSystem);
    ASSERT_EQ(pages.FHPageControl->currentWidget(), pages.FHMatrixTabSheet);
    ASSERT_EQ(pages.FHMatrix->columnCount(), 3);
    ASSERT_EQ(pages.FHMatrix->rowCount(), 3);
    EXPECT_EQ(Cell(pages, 0, 1), QStringLiteral("B = 600"));
    EXPECT_EQ(Cell(pages, 0, 2), QStringLiteral("B = 1000"));
    EXPECT_EQ(Cell(pages, 1, 0), QStringLiteral("L = 1200"));
    EXPECT_EQ(Cell(pages, 2, 0), QStringLiteral("L = 2000"));
    const double panel = 0.6 * 1.2 * q100; // about 48 W
    EXPECT_EQ(Cell(pages, 1, 1), QString::number(std::floor(panel + 0.5)) + QStringLiteral("/0"));
    EXPECT_TRUE(pages.FHMatrix->item(1, 1)->font().bold()) << "the suggested size";
    EXPECT_FALSE(pages.FHMatrix->item(1, 2)->font().bold());
    EXPECT_EQ(Cell(pages, 1, 2), QString::number(std::floor(1.2 * q100 + 0.5)) + QStringLiteral("/0"));
    EXPECT_EQ(Cell(pages, 2, 2), QString()) << "1000x2000 is not a size of the system";

    // 700 W need ceiling(700 / 48.3) = 15 panels of 600x1200.
    const int needed = int(std::ceil(700 / panel));
    QStringList asked;
    ScopedModalRunner runner([&](QDialog &dialog) -> int {
        auto *counts = qobject_cast<TFHRegisterForm *>(&dialog);
        if (!counts)
            return IDCANCEL;
        asked << counts->HeatingPanels->text();
        EXPECT_TRUE(counts->CoolingPanels->isHidden()) << "the system cannot cool";
        counts->OK->click();
        return counts->result() == QDialog::Accepted ? IDOK : IDCANCEL;
    });
    DoubleClick(pages, 1, 1);
    EXPECT_EQ(asked, QStringList{QString::number(needed)});
    ASSERT_EQ(room.Fields.size(), 1u);
    const FloorHeatingField &f = room.Fields[0];
    EXPECT_EQ(f.Usage, 1);
    EXPECT_EQ(f.NumOfTables, needed);
    EXPECT_NEAR(f.A, 0.72 * needed, 1e-4);
    EXPECT_NEAR(f.Heating.Power, 0.72 * needed * q100, 1.0);

    // A cell without a panel size asks for one panel and adds nothing.
    DoubleClick(pages, 2, 2);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(room.Fields.size(), 1u);
}

TEST_F(FloorMatrixTest, AHeadingChoosesTheShownSizesOfItsAxis)
{
    TRoomFloorHeatingPages pages(room);
    Choose(pages, PanelSystem);
    QStringList offered;
    ScopedModalRunner runner([&](QDialog &dialog) -> int {
        auto *sizes = qobject_cast<TSelectSizesForm *>(&dialog);
        if (!sizes)
            return IDCANCEL;
        for (int i = 0; i < sizes->SizeListBox->count(); ++i) {
            QListWidgetItem *entry = sizes->SizeListBox->item(i);
            offered << entry->text() + (entry->checkState() == Qt::Checked ? QStringLiteral("+") : QStringLiteral("-"));
        }
        sizes->SizeListBox->item(1)->setCheckState(Qt::Unchecked); // 2000
        sizes->OKButton->click();
        return sizes->result() == QDialog::Accepted ? IDOK : IDCANCEL;
    });
    DoubleClick(pages, 1, 0); // a row heading: the y sizes
    EXPECT_EQ(offered, (QStringList{QStringLiteral("1200+"), QStringLiteral("2000+")}));
    ASSERT_EQ(pages.FHMatrix->rowCount(), 2);
    EXPECT_EQ(Cell(pages, 1, 0), QStringLiteral("L = 1200"));
    EXPECT_EQ(pages.FHMatrix->columnCount(), 3) << "the x sizes stay";

    // Loading the system again starts from its own defaults; it names none,
    // so every size shows.
    TRoomFloorHeatingPages again(room);
    Choose(again, PanelSystem);
    EXPECT_EQ(again.FHMatrix->rowCount(), 3);
    // The top-left corner does nothing.
    offered.clear();
    DoubleClick(again, 0, 0);
    EXPECT_TRUE(offered.isEmpty());
}

} // namespace
