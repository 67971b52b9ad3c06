// The sample as the build makes it holds what the program computes: each of
// its rooms, calculated again as the room dialog calculates it on opening,
// is stored as the same bytes, so that an OK in its dialog finds nothing to
// store; so is each network element that an XML import calculates anew.

#include "SampleWindowTest.h"

#include "app/automation/ProjectItemKinds.h"

#include "climate/ClimateContext.h"
#include "core/ItemKinds.h"
#include "core/Stream.h"
#include "hydraulics/network/Hydraulic.h"
#include "model/rooms/Room.h"
#include "platform/Xml.h"

#include <QFileInfo>

#include <span>

namespace {

class SampleStoredResultsTest : public SampleWindowTest {};

TEST_F(SampleStoredResultsTest, EveryRoomHoldsWhatItsCalculationGives)
{
    // The build gives the sample the built-in climate and the starter
    // catalogue; the program opens it with both.
    InstallBuiltinClimate(QFileInfo(QStringLiteral(KV_CLIMATE_ARCHIVE)).absolutePath());
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow(false));
    TDataModuleForm &project = *Program().Project;
    QList<Reference> rooms;
    project.ListItems(ItemCode::Room, rooms);
    ASSERT_EQ(rooms.size(), 6);
    int radiators = 0;
    for (const Reference &ref : rooms) {
        SCOPED_TRACE(ref.Name.toStdString());
        ASSERT_TRUE(project.FindItem(ItemCode::Room, ref.GroupID, ref.Name));
        Room room;
        room.SetNameAndID(ref.Name, ref.ID);
        ASSERT_TRUE(room.LoadFromRecord(project));
        MyMemoryStream stored;
        room.Save(stored, true);
        ASSERT_TRUE(room.Calculate(Program().ProjektOptions)) << room.CalcFailure.toStdString();
        MyMemoryStream calculated;
        room.Save(calculated, true);
        EXPECT_EQ(calculated.Data(), stored.Data());
        radiators += int(room.Radiators.size());
        for (const Radiator &radiator : room.Radiators)
            EXPECT_GT(radiator.GetHydraulic().Modes[0].TotalPressureLoss, 0) << radiator.Name.toStdString();
    }
    EXPECT_EQ(radiators, 4);
}

// An item's element as the project XML writes it.
QByteArray ElementText(DBItem &item)
{
    XmlDocument document;
    document.Create(QStringLiteral("Kalvend32Project"));
    item.WriteXML(document.DocumentElement(), QString());
    return document.Save();
}

// The consumer and the heat exchanger, calculated as an import of the
// sample's XML calculates them, write the same element: the import has
// nothing to tell of them.
TEST_F(SampleStoredResultsTest, EveryRecalculatedNetworkElementHoldsWhatItsCalculationGives)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow(false));
    TDataModuleForm &project = *Program().Project;
    int count = 0;
    const ProjectItemKind *kinds = ProjectItemKinds(&count);
    int elements = 0;
    for (const ProjectItemKind &kind : std::span(kinds, size_t(count))) {
        if (!kind.TellsRecalculatedValues)
            continue;
        QList<Reference> items;
        project.ListItems(kind.ItemType, items);
        for (const Reference &ref : items) {
            SCOPED_TRACE(ref.Name.toStdString());
            const std::unique_ptr<DBItem> item = CreateProjectItem(kind);
            ASSERT_NE(item, nullptr) << kind.XmlElement;
            ASSERT_TRUE(project.FindItem(kind.ItemType, ref.GroupID, ref.Name));
            item->SetNameAndID(ref.Name, ref.ID);
            ASSERT_TRUE(item->LoadFromRecord(project));
            const QByteArray stored = ElementText(*item);
            kind.Recalculate(*item);
            EXPECT_EQ(ElementText(*item).toStdString(), stored.toStdString());
            ++elements;
        }
    }
    // The consumer "Padlófűtés" and the heat exchanger "Hőcserélő".
    EXPECT_EQ(elements, 2);
}

} // namespace
