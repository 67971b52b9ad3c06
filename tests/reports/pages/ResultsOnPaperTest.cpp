// The figures the project holds stand on paper: reports of the sample
// printed to PDF and read back by poppler's pdftotext.

#include "support/SampleFiles.h"
#include "app/startup/SampleWindowTest.h"

#include "core/ItemKinds.h"
#include "core/PrintfStringStream.h"
#include "hydraulics/network/NormalSection.h"
#include "hydraulics/network/PressureDifference.h"
#include "model/fabric/Panel.h"
#include "model/rooms/Room.h"
#include "platform/CodePage.h"
#include "platform/Xml.h"
#include "reports/PrintKinds.h"
#include "reports/PrintingOptions.h"
#include "storage/DataModuleForm.h"
#include "ui/network/forms/NetworkModifyForm.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace {

class ResultsOnPaperTest : public SampleWindowTest {
protected:
    // The report of the print kind on every item of that type in the
    // container, in the mode, as PDF text laid out as on the page; empty
    // (and the test failed) when it could not be made or read. With rtf, the
    // same report's RTF document too.
    QString PrintedText(int kind, qint16 itemType, qint16 mode, TDataModuleForm &container, QString *rtf = nullptr)
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty()) {
            ADD_FAILURE() << "poppler-utils (pdftotext) is not installed";
            return {};
        }
        TCurrentPrintSettings &settings = CurrentPrintSettings();
        settings = {};
        settings.PrintMode = mode;
        settings.PrintCategory = kind;
        QList<Reference> items;
        container.ListItems(itemType, items);
        if (items.isEmpty()) {
            ADD_FAILURE() << "no items to print";
            return {};
        }
        const std::vector<Reference> references(items.begin(), items.end());
        const TPrintKind *printKind = FindPrintKind(kind);
        if (!printKind) {
            ADD_FAILURE() << "no print kind " << kind;
            return {};
        }
        const std::unique_ptr<TBReport> report = TBReport::WithTwin(
            [&] { return printKind->CreateReport(&references, &container, TMarginsMM()); });
        QByteArray bytes;
        if (!report || !report->ExportPDF(nullptr, bytes)) {
            ADD_FAILURE() << (report ? report->PdfError().toStdString() : "no report");
            return {};
        }
        if (rtf) {
            const std::unique_ptr<TBReport> again = printKind->CreateReport(&references, &container, TMarginsMM());
            *rtf = CodePage::Decode(CodePage::Ansi, again->RtfDocument(nullptr));
        }
        const QString file = DataPath(QStringLiteral("report%1-%2.pdf").arg(kind).arg(mode));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return {};
        out.write(bytes);
        out.close();
        if (const QString keep = qEnvironmentVariable("KV_REPORT_PAGES"); !keep.isEmpty())
            QFile::copy(file, keep + QLatin1Char('/') + QFileInfo(file).fileName());
        QProcess run;
        run.start(pdftotext, {QStringLiteral("-layout"), file, QStringLiteral("-")});
        if (!run.waitForFinished(60000) || run.exitCode() != 0) {
            ADD_FAILURE() << run.readAllStandardError().toStdString();
            return {};
        }
        return QString::fromUtf8(run.readAllStandardOutput());
    }
};

// The radiator list gives each radiator the output its hydraulic data hold
// (the room's emitter calculation and the network leave it there), and the
// catalogue's sums; the starter catalogue gives no heating surface, and the
// list says so rather than print 0.
TEST_F(ResultsOnPaperTest, TheRadiatorListPrintsEachRadiatorsOutputAndNoZeroSurface)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow(false));
    TDataModuleForm &project = *Program().Project;
    const QStringList lines = PrintedText(FactoryType::Room, ItemCode::Room, 2, project).split(QLatin1Char('\n'));
    ASSERT_FALSE(lines.isEmpty());
    QList<Reference> rooms;
    project.ListItems(ItemCode::Room, rooms);
    int radiators = 0;
    for (const Reference &reference : rooms) {
        Room room(Program().ProjektOptions);
        ASSERT_TRUE(project.FindItem(ItemCode::Room, reference.GroupID, reference.Name));
        ASSERT_TRUE(room.LoadFromRecord(project));
        for (const Radiator &radiator : room.Radiators) {
            ++radiators;
            SCOPED_TRACE(radiator.Name.toStdString());
            ASSERT_GT(radiator.GetPower(), 0);
            const auto row = std::find_if(lines.begin(), lines.end(), [&](const QString &line) {
                return line.contains(QLatin1Char(' ') + radiator.Name + QLatin1Char(' ')) && line.contains(radiator.Type);
            });
            ASSERT_NE(row, lines.end());
            // Name, family, size, then the output in the Q column.
            const QString after = row->mid(row->indexOf(radiator.Type) + radiator.Type.size()).simplified();
            EXPECT_EQ(after.section(QLatin1Char(' '), 0, 0), QString::number(std::lround(radiator.GetPower())))
                << row->toStdString();
            // The depth the catalogue does not give is no 0 mm.
            ASSERT_EQ(radiator.Width, 0);
            EXPECT_EQ(after.section(QLatin1Char(' '), -1), QStringLiteral("-")) << row->toStdString();
        }
    }
    EXPECT_GE(radiators, 4);
    const auto surface = std::find_if(lines.begin(), lines.end(), [](const QString &line) {
        return line.contains(QStringLiteral("Radiátorok fűtőfelülete összesen:"));
    });
    ASSERT_NE(surface, lines.end());
    EXPECT_TRUE(surface->contains(QStringLiteral("nem ismert"))) << surface->toStdString();
    EXPECT_FALSE(surface->contains(QStringLiteral("0,0"))) << surface->toStdString();
}

// A common structure whose closed air layer was stored without its own
// resistance (as a database built from older starter data holds it) prints
// the resistance its table gives at its thickness, as the U value takes it.
TEST_F(ResultsOnPaperTest, TheCommonStructuresPrintTheAirLayersResistance)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow(false));
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(QStringLiteral(KV_RESOURCES "/fabric/Structures.xml")));
    Panel partition;
    for (XmlNode e = doc.DocumentElement().FirstChildElement(); e; e = e.NextSiblingElement()) {
        QString path;
        Panel p;
        if (p.ReadXML(e, path) && p.GetName() == QStringLiteral("Gipszkarton válaszfal, légréteg"))
            partition = p;
    }
    ASSERT_EQ(partition.Layers.size(), 3u);
    Layer &air = partition.Layers[1];
    ASSERT_EQ(air.Type, mtAir);
    const QString name = air.GetName();
    air.ThermalRes = 0;
    TDataModuleForm common(DataPath(QString()) + QLatin1Char('/'), QStringLiteral("common.kxs"), true,
                           ContainerKind::PanelDB);
    const qint32 group = common.CreateItem(ItemCode::PanelGroup, 0, QStringLiteral("Belső falak"));
    common.CreateItem(ItemCode::Panel, group, partition.GetName());
    ASSERT_TRUE(partition.SaveToDB(common));

    const QStringList lines = PrintedText(FactoryType::Panel, ItemCode::Panel, 1, common).split(QLatin1Char('\n'));
    // The layer table's row: number, d, λ, λ modifier, then R.
    const auto row = std::find_if(lines.begin(), lines.end(), [&](const QString &line) {
        return line.simplified().startsWith(name + QStringLiteral(" 2 "));
    });
    ASSERT_NE(row, lines.end()) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(row->simplified().mid(name.size()).simplified().section(QLatin1Char(' '), 4, 4), QStringLiteral("0,18"))
        << row->toStdString();
    // The layer's own line under the table.
    EXPECT_TRUE(lines.contains(name + QStringLiteral(": d = 5 cm, R = 0,18 m²K/W")))
        << lines.join(QLatin1Char('\n')).toStdString();
}

// A network report printed before the network is calculated says so at its
// head, above the first element, in the table and in the detail; after the
// calculation the sections print their results and no notice.
TEST_F(ResultsOnPaperTest, ANetworkReportBeforeTheCalculationSaysSoAndAfterItPrintsTheResults)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow(false));
    TDataModuleForm &project = *Program().Project;
    const QString notice = QStringLiteral("A hálózat nincs kiszámítva:");
    // The sample has no differential-pressure regulator: one that no
    // calculation has reached yet.
    {
        TPressureDifference regulator;
        regulator.SetName(QStringLiteral("Nyomáskülönbség-szabályozó"));
        regulator.ReferencePressure = 10000;
        project.BeginSession(QStringLiteral("regulator"));
        project.CreateItem(ItemCode::PressureDifference, NoID, regulator.GetName());
        const bool saved = regulator.SaveToDB(project);
        project.EndSession();
        ASSERT_TRUE(saved);
    }
    const struct {
        int Kind;
        qint16 ItemType;
        qint16 Mode;
        const char *First;
    } before[] = {
        {FactoryType::NormalSection, ItemCode::NormalSection, 0, "AV—KV"},
        {FactoryType::NormalSection, ItemCode::NormalSection, 1, "AV—KV"},
        {FactoryType::HeatChanger, ItemCode::HeatChanger, 1, "Hőcserélő"},
        {FactoryType::PressureDifference, ItemCode::PressureDifference, 1, "Nyomáskülönbség-szabályozó"},
    };
    for (const auto &row : before) {
        SCOPED_TRACE(testing::Message() << row.Kind << " mode " << row.Mode);
        QString rtf;
        const QString text = PrintedText(row.Kind, row.ItemType, row.Mode, project, &rtf);
        const qsizetype head = text.indexOf(notice);
        ASSERT_GE(head, 0) << text.left(1500).toStdString();
        EXPECT_LT(head, text.indexOf(QString::fromUtf8(row.First))) << text.left(1500).toStdString();
        // The RTF document (clipboard and file) opens with it too.
        const qsizetype rtfHead = rtf.indexOf(RtfUserText(notice));
        EXPECT_GE(rtfHead, 0) << rtf.left(3000).toStdString();
        EXPECT_LT(rtfHead, rtf.indexOf(RtfUserText(QString::fromUtf8(row.First))));
    }
    // A consumer of known power has its own figures: no notice.
    EXPECT_FALSE(PrintedText(FactoryType::Consumer, ItemCode::Consumer, 1, project).contains(notice));

    ScopedModalRunner runner([&](QDialog &dialog) {
        if (auto *setup = qobject_cast<TNetworkModifyForm *>(&dialog)) {
            setup->findChild<QPushButton *>(QStringLiteral("OK"))->click();
            return dialog.result();
        }
        return int(IDCANCEL);
    });
    m_form->Action(QStringLiteral("CalculateAction"))->trigger();
    ASSERT_TRUE(m_form->NetworkMode);
    const QString text = PrintedText(FactoryType::NormalSection, ItemCode::NormalSection, 1, project);
    EXPECT_FALSE(text.contains(QStringLiteral("nincs kiszámítva"))) << text.left(1500).toStdString();
    m_form->Action(QStringLiteral("CalculateAction"))->trigger();
    // The first section's output as the calculation stored it.
    QList<Reference> sections;
    project.ListItems(ItemCode::NormalSection, sections);
    const auto first = std::find_if(sections.begin(), sections.end(),
                                    [](const Reference &r) { return r.Name == QStringLiteral("AV—KV"); });
    ASSERT_NE(first, sections.end());
    TNormalSection section(Program().ProjektOptions);
    ASSERT_TRUE(project.FindItem(ItemCode::NormalSection, first->GroupID, first->Name));
    ASSERT_TRUE(section.LoadFromRecord(project));
    const float power = section.Hydraulic.Modes[0].Power;
    ASSERT_GT(power, 0);
    const qsizetype at = text.indexOf(QStringLiteral("Fűtési teljesítmény:"), text.indexOf(first->Name));
    ASSERT_GE(at, 0);
    EXPECT_EQ(text.mid(at + 20).simplified().section(QLatin1Char(' '), 0, 1),
              QString::number(std::lround(power)) + QStringLiteral(" W"))
        << text.mid(at, 200).toStdString();
}

} // namespace
