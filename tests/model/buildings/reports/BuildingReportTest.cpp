// The building report of the bundled sample house through the PDF and the
// RTF outputs, and the print dialog's row of buildings.

#include "support/ReportTestSupport.h"
#include "support/SampleProject.h"

#include "model/buildings/reports/BuildingReport.h"

#include "core/BuiltinLanguage.h"
#include "core/Languages.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/fabric/FabricRegistration.h"
#include "model/rooms/RoomRegistration.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "platform/CodePage.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"

#include <QRegularExpression>

namespace {

class BuildingReportTest : public ReportTest {
protected:
    BuildingReportTest()
    {
        RegisterFabricItems();
        RegisterRoomItems();
        RegisterBuildingItems();
        // The sample's networks are read with it.
        RegisterHydraulicNetwork();
        Languages().AddLanguage(BuiltinLanguage());
        Languages().SelectLanguage(QStringLiteral("Magyar"));
        Languages().SelectSecondLanguage(QStringLiteral("Magyar"));
        Program().ProjektOptions = &options;
        CurrentPrintSettings().PrintCategory = 4;
        CurrentPrintSettings().WithGroupNames = false;
    }
    ~BuildingReportTest() override { Program().ProjektOptions = nullptr; }

    QString PdfText()
    {
        const QString file = sample.Folder.filePath(QStringLiteral("building.pdf"));
        TBuildingReport report(&sample.Buildings, sample.Project.get(), {20, 20, 15, 20});
        EXPECT_TRUE(report.ExportPDFToFile(nullptr, file)) << report.PdfError().toStdString();
        QByteArray out;
        if (!Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")}, &out))
            return {};
        return QString::fromUtf8(out);
    }
    QString Rtf()
    {
        TBuildingReport report(&sample.Buildings, sample.Project.get(), {20, 20, 15, 20});
        return CodePage::Decode(CodePage::Ansi, report.RtfDocument(nullptr));
    }

    TProjektOptions options;
    SampleProject sample;
};

} // namespace

// The sample house: its data block, the table of its six rooms and the
// envelope table of its structures, on paper and in RTF.
TEST_F(BuildingReportTest, TheSampleHousePrintsItsDataRoomsAndEnvelope)
{
    ASSERT_TRUE(sample.Open());
    const QString text = PdfText();
    if (text.isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    EXPECT_TRUE(text.contains(QStringLiteral("Családi ház"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Az épület helyiségei:")));
    EXPECT_TRUE(text.contains(QStringLiteral("Az épület határoló szerkezetei:")));
    for (const char *room : {"Nappali", "Konyha", "Fürdő"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(room))) << room;
    // The six rooms' loads (358 + 641 + 742 + 813 + 1268 + 1330 W) are the
    // building's 5,2 kW; the living room's row shows its own.
    EXPECT_TRUE(text.contains(QStringLiteral("5,2 kW"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Nappali .* 1330 "))));
    // The envelope rows, names as far as their cells hold them.
    for (const char *structure : {"Vázkerámia 30 + 10 cm", "Fa ablak", "Padlásfödém", "Hőszigetelt bejárati ajtó"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(structure))) << structure << "\n" << text.toStdString();
    // No key of the language file shows on paper.
    EXPECT_FALSE(text.contains(QStringLiteral("ID_"))) << text.toStdString();

    const QString rtf = Rtf();
    EXPECT_TRUE(rtf.contains(QStringLiteral("#ID_BUILDINGPRINT0#")) == false);
    EXPECT_TRUE(rtf.contains(QStringLiteral("Az \\u233?p\\u252?let helyis\\u233?gei:")) ||
                rtf.contains(QStringLiteral("Az épület helyiségei:")))
        << rtf.left(3000).toStdString();
    EXPECT_TRUE(rtf.contains(QStringLiteral("Nappali")));
    EXPECT_EQ(rtf.count(QStringLiteral("\\row")) >= 6 + 1, true);
}

// The printing options leave the rooms table and the envelope table out.
TEST_F(BuildingReportTest, ThePartsFollowThePrintingOptions)
{
    ASSERT_TRUE(sample.Open());
    PrintingOptions().BuildingRooms = false;
    PrintingOptions().BuildingBoundaris = false;
    const QString rtf = Rtf();
    EXPECT_FALSE(rtf.contains(QStringLiteral("Nappali")));
    EXPECT_FALSE(rtf.contains(QStringLiteral("Vázkerámia")));
    EXPECT_FALSE(rtf.contains(QStringLiteral("\\row")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("Csal\\u225?di h\\u225?z")) || rtf.contains(QStringLiteral("Családi ház")));
}

// The print dialog's row: the building kind's container codes, its parts
// and the report it makes.
TEST_F(BuildingReportTest, TheBuildingKindNamesItsItemsAndMakesTheReport)
{
    const TPrintKind kind = BuildingPrintKind();
    EXPECT_EQ(kind.Kind, 4);
    EXPECT_EQ(kind.ItemType, ItemCode::Building);
    EXPECT_EQ(kind.GroupType, ItemCode::BuildingGroup);
    int boxes = 0, buttons = 0;
    for (const TPrintKindControl &control : kind.Controls) {
        boxes += control.Kind == TPrintKindControl::PartBox;
        buttons += control.Kind == TPrintKindControl::ColumnButton;
        EXPECT_FALSE(control.NeedsDetail);
    }
    EXPECT_EQ(boxes, 6);
    EXPECT_EQ(buttons, 2);
    ASSERT_TRUE(sample.Open());
    const std::unique_ptr<TBReport> report = kind.CreateReport(&sample.Buildings, sample.Project.get(), {});
    EXPECT_NE(dynamic_cast<TBuildingReport *>(report.get()), nullptr);
}

// Printing a building changes none of its stored data, so it leaves the
// project as it was: nothing to save, nothing written without the user.
TEST_F(BuildingReportTest, PrintingTheBuildingLeavesTheProjectUnchanged)
{
    ASSERT_TRUE(sample.Open());
    ASSERT_FALSE(sample.Project->IsModified());
    const QString rtf = Rtf();
    EXPECT_TRUE(rtf.contains(QStringLiteral("Nappali")));
    EXPECT_FALSE(sample.Project->IsModified());
    const QString file = sample.Folder.filePath(QStringLiteral("building.pdf"));
    TBuildingReport report(&sample.Buildings, sample.Project.get(), {20, 20, 15, 20});
    EXPECT_TRUE(report.ExportPDFToFile(nullptr, file)) << report.PdfError().toStdString();
    EXPECT_FALSE(sample.Project->IsModified());
}
