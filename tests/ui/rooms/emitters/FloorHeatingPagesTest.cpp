// The room's floor-heating pages against the starter catalogue's EN 1264
// system: the optimum proposal and the fields added from the chooser with
// the system's outputs, the totals row, and the system's picture decoded
// from the device database in memory.

#include "app/dialogs/ModalRunner.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "devicedb/items/DeviceDBCatalogue.h"
#include "devicedb/items/ExtraDataDBItem.h"
#include "devicedb/items/FloorHeatingDBItem.h"
#include "model/rooms/FloorHeatingField.h"
#include "model/rooms/Room.h"
#include "storage/DeviceDBStore.h"
#include "support/TestSupport.h"
#include "ui/rooms/boundary/BoundaryPickers.h"
#include "ui/rooms/emitters/RoomFloorHeatingPages.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>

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
        languages.Add(QStringLiteral("Magyar"), true, true,
                      {{"IDS_FORWARDEQUALSRETURN", "equal temperatures"}, {"IDS_FHNOPICTURE", "no picture"}});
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
        pages.FloorHeatingSurfaceType->setCurrentIndex(0);
        emit pages.FloorHeatingSurfaceType->activated(0);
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

    ScopedProgramState state;
    TestLanguages languages;
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    Room room;
};

// Tiles (K_H 6.0287, 5.2351, 4.5614 W/(m2 K) at 100, 150, 200 mm): the
// sparsest distance covers 700 W on the 20 m2, so it is proposed alone on
// the area it needs, rounded to 0.1 m2.
TEST_F(FloorHeatingPagesTest, TheSparsestDistanceThatCoversTheDemandIsProposedOnTheAreaItNeeds)
{
    TRoomFloorHeatingPages pages(room);
    EXPECT_EQ(pages.FHSurface->text(), QStringLiteral("20"));
    EXPECT_EQ(pages.FHPowerRequest->text(), QStringLiteral("700"));
    Choose(pages, FloorPagesSystem);
    EXPECT_EQ(pages.SurfaceR->text(), QStringLiteral("0.01"));
    ASSERT_EQ(pages.FloorHeatingsChooseList->topLevelItemCount(), 3);
    const double q200 = 4.5614 * MeanDifference;
    EXPECT_EQ(pages.FHDistance1->text(), QStringLiteral("200"));
    const double needed = std::floor(700 / q200 * 10 + 0.5) * 0.1;
    EXPECT_NEAR(pages.FHSurface1->text().toDouble(), needed, 1e-6);
    EXPECT_TRUE(pages.FHDistance2->text().isEmpty());

    ASSERT_TRUE(pages.OptimumButton->isEnabled());
    pages.OptimumButton->click();
    ASSERT_EQ(room.Fields.size(), 1u);
    const FloorHeatingField &f = room.Fields[0];
    EXPECT_EQ(f.Type, FloorPagesSystem);
    EXPECT_EQ(f.Distance, 200);
    EXPECT_NEAR(f.A, needed, 1e-4);
    EXPECT_EQ(f.Usage, 1);
    EXPECT_NEAR(f.Heating.Power, needed * q200, 1.0);
    // The list shows the field and a totals row, which no action takes.
    ASSERT_EQ(pages.FloorHeatingsList->topLevelItemCount(), 2);
    pages.FloorHeatingsList->topLevelItem(1)->setSelected(true);
    EXPECT_EQ(pages.SelectedField(), -1);
    EXPECT_FALSE(pages.ModifyFloorHeatingButton->isEnabled());
    EXPECT_FALSE(pages.DeleteFloorHeatingButton->isEnabled());
}

TEST_F(FloorHeatingPagesTest, AddingADistanceGivesAFieldOnTheAreaTheDemandNeedsWithTheNextNumber)
{
    room.NextFieldID = 4;
    TRoomFloorHeatingPages pages(room);
    Choose(pages, FloorPagesSystem);
    pages.FloorHeatingsChooseList->setCurrentItem(pages.FloorHeatingsChooseList->topLevelItem(1));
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

} // namespace
