// Every kind of document the program prints, made as PDF through the windows
// a user prints it from (the print dialog of every registered print kind in
// each of its list formats, the network windows' print dialog, the bill of
// materials' dialog, the certificate wizard and the alternative-systems
// document), on the sample with the starter material and structure
// databases, and on what this test adds to it (a network point, a pressure
// limiter and regulator, a floor-heating field, a one-pipe and a
// floor-heating round, an alternative-systems study), in Hungarian and
// English, the certificate under both rule sets. The energy systems'
// reports are the certificate's system pages. Each page is read back by
// poppler and fails on: two words on top of each other, a word within 10 mm
// of the paper's edge, a text under 5.5 points, a letter the embedded fonts
// lack, a resource key or format placeholder left in the text, a number
// with the other language's decimal separator, a unit spelled otherwise than
// the program's one way (m², W/m²K, kg/m²a), and a page header other than
// the one the print dialog's header field shows, which is the document's
// own.

#include "support/PdfWords.h"
#include "support/PrintedNumbers.h"
#include "support/SampleFiles.h"
#include "support/UnitSpelling.h"
#include "app/startup/SampleWindowTest.h"

#include "app/startup/MainForm.h"
#include "app/startup/ProjectObjects.h"
#include "app/starterdb/StarterDatabases.h"
#include "core/ProductConstants.h"
#include "climate/ClimateContext.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "energy/certificate/AlterSystems.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/reports/BuildingPrintKinds.h"
#include "hydraulics/emitters/FloorHeatingRound.h"
#include "hydraulics/emitters/OneTubeRound.h"
#include "hydraulics/network/NormalPoint.h"
#include "hydraulics/network/PressureDifference.h"
#include "hydraulics/network/PressureLimiter.h"
#include "model/buildings/Building.h"
#include "model/rooms/Room.h"
#include "model/usedmaterial/UsedMaterial.h"
#include "reports/PrintKinds.h"
#include "reports/PrintingOptions.h"
#include "reports/ReportPage.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"
#include "storage/EPBDNorms.h"
#include "storage/ProjektOptions.h"
#include "ui/certificate/AlterSystemsDocForm.h"
#include "ui/certificate/CertificateDialogs.h"
#include "ui/certificate/ETDocumentForm.h"
#include "ui/network/forms/NetworkModifyForm.h"
#include "ui/network/forms/NetworkRoundTableViewForm.h"
#include "ui/network/forms/NetworkTableViewForm.h"
#include "ui/network/graphview/NetworkTreeViewForm.h"
#include "ui/printing/PrintingForm.h"
#include "ui/printing/usedmaterial/UsedMaterialsPrintingForm.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTreeWidget>

#include <functional>
#include <iostream>
#include <map>
#include <set>

namespace everykind {

// No text nearer the paper's edge than this (10 mm), none smaller than
// MinimumScriptPoints.
constexpr double EdgePoints = 10 / 25.4 * 72;

// What the pages of every document are read with, and what they came to.
class PageReader {
public:
    PageReader()
    {
        for (const QString &name : PdfFontFiles())
            m_fonts.emplace_back(QDir(PdfFontFolder()).filePath(name), 12);
    }
    bool Ready() const
    {
        if (!PdfToolsInstalled() || m_fonts.size() != 4)
            return false;
        return std::all_of(m_fonts.begin(), m_fonts.end(), [](const QRawFont &f) { return f.isValid(); });
    }

    // Reads one document: its name (kind, format, language), the file, its
    // page header, the document language (English or Hungarian) and the
    // texts its pages must carry.
    void Check(const QString &document, const QString &file, const QString &title, bool english,
               const QStringList &mustHold = {})
    {
        SCOPED_TRACE(document.toStdString());
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << document.toStdString() << ": no PDF was written";
            return;
        }
        const QByteArray bytes = in.readAll();
        QString error, warnings;
        const std::vector<PdfWordPage> pages = ReadPdfWordFile(file, &error, &warnings);
        if (pages.empty()) {
            ADD_FAILURE() << document.toStdString() << ": no page " << error.toStdString();
            return;
        }
        ++Documents;
        Kinds.insert(document.section(QLatin1Char(','), 0, 0));
        Pages += int(pages.size());
        EXPECT_FALSE(title.trimmed().isEmpty()) << "the document has no header of its own";
        QStringList allLines;
        for (size_t p = 0; p < pages.size(); ++p) {
            const PdfWordPage &page = pages[p];
            const QString where = QStringLiteral("%1, page %2").arg(document).arg(p + 1);
            Words += int(page.Words.size());
            for (size_t i = 0; i < page.Words.size(); ++i) {
                const PdfWord &a = page.Words[i];
                if (a.Left < EdgePoints || a.Top < EdgePoints || a.Right > page.Width - EdgePoints ||
                    a.Bottom > page.Height - EdgePoints)
                    Fault(where, QStringLiteral("edge"), a.Text,
                          QStringLiteral("within 10 mm of the edge at (%1,%2)").arg(a.Left).arg(a.Top));
                for (size_t j = i + 1; j < page.Words.size(); ++j)
                    if (const QString overlap = WordsOverlap(a, page.Words[j]); !overlap.isEmpty())
                        Fault(where, QStringLiteral("overlap"), a.Text, overlap);
                for (const QChar c : a.Text)
                    if (!c.isSpace() && !c.isSurrogate() &&
                        !std::all_of(m_fonts.begin(), m_fonts.end(),
                                     [&](const QRawFont &f) { return f.supportsCharacter(c); }))
                        Fault(where, QStringLiteral("glyph"), a.Text,
                              QStringLiteral("U+%1 is not in the embedded fonts").arg(int(c.unicode()), 4, 16,
                                                                                       QLatin1Char('0')));
            }
            const QStringList lines = PageLines(page);
            allLines << lines;
            // The header is the page's first line.
            if (lines.isEmpty() || !lines.front().startsWith(title.simplified()))
                Fault(where, QStringLiteral("header"), lines.value(0),
                      QStringLiteral("the page is headed \"%1\", not \"%2\"").arg(lines.value(0), title));
            for (const QString &line : lines) {
                static const QRegularExpression key(
                    QStringLiteral(R"((\bIDS?_[A-Z0-9_+]{3,}|#[A-Z][A-Z0-9_]+#|%[sdfu]\b|%[0-9]\b|\\[a-z]+[0-9]* ))"));
                if (const QRegularExpressionMatch m = key.match(line); m.hasMatch())
                    Fault(where, QStringLiteral("key"), m.captured(1), QStringLiteral("in \"%1\"").arg(line));
                for (const QString &unit : OtherUnitSpellings(line))
                    Fault(where, QStringLiteral("unit"), unit, QStringLiteral("in \"%1\"").arg(line));
                const QStringList wrong = english ? CommaDecimalNumbers(line) : PointDecimalNumbers(line);
                for (const QString &number : wrong)
                    Fault(where, QStringLiteral("separator"), number, QStringLiteral("in \"%1\"").arg(line));
            }
        }
        const QString text = allLines.join(QLatin1Char('\n'));
        for (const QString &held : mustHold)
            EXPECT_TRUE(text.contains(held)) << document.toStdString() << ": \"" << held.toStdString()
                                             << "\" is not printed";
        // The text sizes the pages set.
        static const QRegularExpression tf(QStringLiteral(R"(/F\w*\s+([0-9.]+)\s+Tf)"));
        for (auto m = tf.globalMatch(QString::fromLatin1(bytes)); m.hasNext();) {
            const double size = m.next().captured(1).toDouble();
            if (size < MinimumScriptPoints - 0.01)
                Fault(document, QStringLiteral("size"), QString(), QStringLiteral("text set at %1 pt").arg(size));
        }
        // Every font is embedded.
        bool listed = false;
        const std::vector<PdfFont> fonts = PdfFileFonts(file, &listed);
        ASSERT_TRUE(listed) << document.toStdString() << ": pdffonts cannot read the file";
        for (const PdfFont &font : fonts)
            if (!font.Embedded)
                Fault(document, QStringLiteral("glyph"), font.Name, QStringLiteral("a font that is not embedded"));
    }

    void Fault(const QString &where, const QString &rule, const QString &word, const QString &what)
    {
        // Ten of each document and rule tell enough.
        if (m_told[where.left(where.lastIndexOf(QStringLiteral(", page "))) + rule]++ < 10)
            ADD_FAILURE() << where.toStdString() << " [" << rule.toStdString() << "] \"" << word.toStdString()
                          << "\": " << what.toStdString();
        ++FaultCount;
    }

    std::set<QString> Kinds;
    int Documents = 0, Pages = 0, Words = 0, FaultCount = 0;

private:
    std::vector<QRawFont> m_fonts;
    std::map<QString, int> m_told;
};

template <class T>
std::vector<T *> Windows(TMainForm &form)
{
    std::vector<T *> found;
    for (QMdiSubWindow *sub : form.MDIClient->subWindowList())
        if (auto *window = qobject_cast<T *>(sub->widget()))
            found.push_back(window);
    return found;
}

template <class T>
T *Child(QWidget &parent, const QString &name)
{
    T *child = parent.findChild<T *>(name);
    EXPECT_NE(child, nullptr) << name.toStdString();
    return child;
}

class EveryPrintedKindTest : public SampleWindowTest {
protected:
    TDataModuleForm &Project() { return *Program().Project; }

    // The sample in the main window, beside the starter material and
    // structure databases the program installs.
    void OpenSampleWithStarterDatabases()
    {
        const QString sample = PrepareSample();
        ASSERT_FALSE(sample.isEmpty());
        const struct {
            const char *Source;
            QString File;
            qint16 Kind;
        } starters[] = {{"Materials.xml", MaterialDatabaseFileName(), 0}, {"Structures.xml", PanelDatabaseFileName(), 2}};
        for (const auto &starter : starters) {
            const StarterBuildResult built =
                BuildContainerFromXml(QStringLiteral(KV_RESOURCES "/fabric/") + QString::fromLatin1(starter.Source),
                                      DataPath(QStringLiteral("db/")) + starter.File, starter.Kind, PrepareStarterItem);
            ASSERT_TRUE(built.Ok) << built.Problems.join(QLatin1Char('\n')).toStdString();
        }
        m_form = std::make_unique<TMainForm>();
        ASSERT_TRUE(m_form->FormCreate({}));
        m_form->OpenProjectFile(sample, false);
        ASSERT_NE(Program().Project, nullptr) << Shown().join(QLatin1Char('\n')).toStdString();
    }

    qint32 SaveItem(DBItem &item, qint16 code, TDataModuleForm &container)
    {
        container.BeginSession(QStringLiteral("fixture"));
        container.CreateItem(code, 0, item.GetName());
        const qint32 id = container.CurrentItemID();
        EXPECT_TRUE(item.SaveToDB(container)) << item.GetName().toStdString();
        container.EndSession();
        return id;
    }

    // What the sample lacks: a network point, a pressure limiter and regulator, a one-pipe round over two
    // of the sample's rooms and a floor-heating round over a room's field.
    void AddWhatTheSampleLacks()
    {
        TNormalPoint point;
        point.SetName(QStringLiteral("K2"));
        point.ResolveNameMacros();
        point.Type = QStringLiteral("T-idom");
        point.Size = QStringLiteral("DN20");
        SaveItem(point, ItemCode::NormalPoint, Project());

        TPressureLimiter limiter;
        limiter.SetName(QString::fromUtf16(u"E1\u2014V1"));
        limiter.CalculationMode = TPressureLimiter::ComputeMaxPressure;
        limiter.OpenPressure = 20000;
        limiter.Volume = 1;
        limiter.Hydraulic.Valve[0].Type = QStringLiteral("OV");
        limiter.Hydraulic.Valve[0].Size = QStringLiteral("DN20");
        SaveItem(limiter, ItemCode::PressureLimiter, Project());

        TPressureDifference regulator;
        regulator.SetName(QString::fromUtf16(u"E2\u2014V2"));
        regulator.ReferencePressure = 10000;
        regulator.MinimalPressureLoss = 10000;
        regulator.Hydraulic.Valve[0].Type = QStringLiteral("DPC");
        ModeData &d = regulator.Hydraulic.Modes[0];
        d.Active = 1;
        d.Volume = 360;
        d.Medium.Ro = 1000;
        SaveItem(regulator, ItemCode::PressureDifference, Project());

        // Two of the sample's rooms, the first given a floor-heating field
        // of 10 m² (the sample heats with radiators only).
        QList<Reference> rooms;
        Project().ListItems(ItemCode::Room, rooms);
        ASSERT_GE(rooms.size(), 2);
        std::vector<qint32> roomIDs;
        qint16 fieldID = -1;
        for (const Reference &reference : rooms.mid(0, 2)) {
            ASSERT_TRUE(Project().FindItem(ItemCode::Room, reference.GroupID, reference.Name));
            roomIDs.push_back(Project().CurrentItemID());
            if (fieldID >= 0)
                continue;
            Room room(Program().ProjektOptions);
            room.SetNameAndID(reference.Name, roomIDs.back());
            ASSERT_TRUE(room.LoadFromRecord(Project()));
            FloorHeatingField heated;
            // The starter catalogue's floor heating.
            heated.Type = QStringLiteral("Padlófűtés EN 1264 A típus");
            heated.SurfaceName = QStringLiteral("Kerámia burkolat");
            fieldID = heated.FieldID = std::max<qint16>(room.NextFieldID, 0);
            room.NextFieldID = qint16(fieldID + 1);
            heated.A = 10;
            heated.R = 0.01f;
            heated.Distance = 150;
            heated.Heating.Power = 600;
            room.Fields.push_back(heated);
            Project().BeginSession(QStringLiteral("fixture"));
            ASSERT_TRUE(Project().FindItem(ItemCode::Room, reference.GroupID, reference.Name));
            EXPECT_TRUE(room.SaveToDB(Project()));
            Project().EndSession();
        }
        OneTubeRound round(Program().ProjektOptions);
        round.SetName(QStringLiteral("Egycsöves kör 1"));
        for (size_t i = 0; i < roomIDs.size(); ++i) {
            OneTubeRadiator r;
            r.RoomID = roomIDs[i];
            r.PowerRequest = 600 + 150 * float(i);
            r.Family = QStringLiteral("Teszt");
            r.SubType = QStringLiteral("M");
            r.CorrectionFactor = 1;
            r.Connection.Mode = TOneTubeRadiatorConnection::ModeValve;
            r.Connection.FromDatabase = 0;
            r.Connection.StreamFactor = 0.35f;
            r.Connection.kv = 1.0f;
            round.Radiators.push_back(r);
        }
        TMedium &m = round.Hydraulic.Modes[0].Medium;
        m.MediumType.clear();
        m.SpecificHeat = 4180;
        m.ForwardTemperature = 80;
        m.BackwardTemperature = 65;
        SaveItem(round, ItemCode::OneTubeRound, Project());

        FloorHeatingRound circuit(Program().ProjektOptions);
        circuit.SetName(QStringLiteral("PF-1"));
        FloorHeatingRoundField field;
        field.RoomID = roomIDs[0];
        field.FieldID = fieldID;
        field.Area = 10;
        circuit.Fields.push_back(field);
        SaveItem(circuit, ItemCode::FloorHeatingRound, Project());
    }

    // A text in the document language.
    static QString DocumentText(const QString &key)
    {
        const DocumentOutputScope document;
        return Languages().GetLanguageText(key);
    }
    // The header a user gave a kind in the project, before this test printed
    // anything; empty for none.
    static QString StoredTitle(qint16 kind, qint32 key)
    {
        return ReportHooks().TitleText ? ReportHooks().TitleText(kind, key, QString()) : QString();
    }

    QString File(const QString &document)
    {
        QString name = document;
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
        return DataPath(name + QStringLiteral(".pdf"));
    }

    // Keeps the file for a look where KV_REPORT_PAGES names a folder.
    static void Keep(const QString &file)
    {
        if (const QString keep = qEnvironmentVariable("KV_REPORT_PAGES"); !keep.isEmpty()) {
            const QString target = QDir(keep).filePath(QFileInfo(file).fileName());
            QFile::remove(target);
            QFile::copy(file, target);
        }
    }

    // Prints through the print dialog of a kind in one of its list formats
    // (the radio's object name), every item and every part chosen, into a
    // PDF; the page header the dialog showed in its header field once the
    // format was chosen, which printing leaves as it is.
    QString PrintKind(TDataModuleForm &container, int kind, const QString &radio, const QString &file)
    {
        TPrintingForm form(m_form.get(), &container, kind);
        if (auto *button = form.findChild<QRadioButton *>(radio))
            button->click();
        for (QCheckBox *part : form.findChildren<QCheckBox *>(QRegularExpression(QStringLiteral("^PartBox"))))
            if (part->isEnabled() && !part->isChecked())
                part->click();
        QFile::remove(file);
        form.ChooseFileName = [&](QWidget *, bool pdf) { return pdf ? file : QString(); };
        auto *title = Child<QLineEdit>(form, QStringLiteral("Title"));
        const QString shown = title->text();
        Child<QPushButton>(form, QStringLiteral("ExportToPDFFileButton"))->click();
        EXPECT_EQ(title->text().toStdString(), shown.toStdString()) << "printing changed the header field";
        return shown;
    }

};

TEST_F(EveryPrintedKindTest, EveryKindOfDocumentReadsCleanInBothLanguagesAndRuleSets)
{
    QElapsedTimer clock;
    clock.start();
    PageReader reader;
    ASSERT_TRUE(reader.Ready()) << "poppler-utils (pdftotext, pdffonts) or the Liberation fonts are missing";
    UseShippedLanguage(QStringLiteral("Magyar"));
    ASSERT_NO_FATAL_FAILURE(OpenSampleWithStarterDatabases());
    // The certificates are calculated with the built-in climate.
    InstallBuiltinClimate(QFileInfo(QStringLiteral(KV_CLIMATE_ARCHIVE)).absolutePath());
    ASSERT_NO_FATAL_FAILURE(AddWhatTheSampleLacks());
    // The network set-up that calculating opens is taken as it stands; any
    // other dialog is closed.
    ScopedModalRunner runner([&](QDialog &dialog) {
        if (auto *setup = qobject_cast<TNetworkModifyForm *>(&dialog)) {
            setup->findChild<QPushButton *>(QStringLiteral("OK"))->click();
            return dialog.result();
        }
        return int(IDCANCEL);
    });
    QString saveAs;
    const CertificateFileDialogs savedHooks = CertificateFileDialogHooks();
    CertificateFileDialogHooks().Save = [&](QWidget *, const QString &, const QString &, bool, const QString &) { return saveAs; };

    // Every registered kind is printed below, each of its list formats: a
    // kind with nothing to print fails, so a new kind cannot pass unread.
    const std::vector<int> kinds = RegisteredPrintKinds();
    ASSERT_FALSE(kinds.empty());

    TProjektOptions &options = *Program().ProjektOptions;
    const qint16 sampleRules = options.Energetic.EPBDCalculationNorm;
    ASSERT_GE(sampleRules, EPBDNorm2023) << "the sample is under the 2023 rules";

    // The sample's building and its first unit, with an alternative-systems
    // study.
    const ProjectContext context = CurrentProjectContext();
    QList<Reference> buildings;
    Project().ListItems(ItemCode::Building, buildings);
    ASSERT_FALSE(buildings.isEmpty());
    Building building(context.ProjektOptions, context.ProgramOptions);
    ASSERT_TRUE(Project().FindItem(ItemCode::Building, buildings[0].GroupID, buildings[0].Name));
    building.SetNameAndID(buildings[0].Name, Project().CurrentItemID());
    ASSERT_TRUE(building.LoadFromRecord(Project()));
    building.CollectRooms(Project());
    TETZone *unit = ETZoneRecord(building, 0);
    ASSERT_NE(unit, nullptr);
    TAlterSystems study;
    study.Flags = 0x2000;
    TAlterSystemItem alternative;
    alternative.Title = QStringLiteral("Napkollektoros változat");
    study.Items.push_back(alternative);
    study.StoreTo(*unit);

    // The headers the user gave in the project, before anything is printed:
    // every other header is the document's default in its language.
    std::map<int, QString> storedTitles;
    for (int kind : kinds)
        storedTitles[kind] = StoredTitle(qint16(kind), 0);
    const QString storedCertificateTitle = StoredTitle(-1, building.GetID());
    const auto certificateTitle = [&] {
        return !storedCertificateTitle.isEmpty()
                   ? storedCertificateTitle
                   : DocumentText(building.CalcMode == 1 ? QStringLiteral("IDS_ETDOCTITLE") : QStringLiteral("IDS_ETDOCTITLE2"));
    };

    // The certificate carries the energy systems' report: the sample's
    // heating system's block.
    const QStringList systemPages = {QStringLiteral("Gázkazán")};

    for (const QString &language : {QStringLiteral("Magyar"), QStringLiteral("English")}) {
        Languages().SelectSecondLanguage(language);
        ASSERT_NE(Languages().Second(), nullptr);
        ASSERT_EQ(Languages().Second()->Name, language);
        const bool english = language == QStringLiteral("English");
        const QString in = QStringLiteral(", ") + language;

        // The print dialog of every kind, each list format.
        for (int kind : kinds) {
            const TPrintKind *row = FindPrintKind(kind);
            ASSERT_NE(row, nullptr);
            TDataModuleForm *container = kind == FactoryType::Material ? Program().MaterialDatabase.get()
                                                                       : Program().Project;
            QList<Reference> items;
            container->ListItems(row->ItemType, items);
            EXPECT_FALSE(items.isEmpty()) << "print kind " << kind << " has nothing to print";
            if (items.isEmpty())
                continue;
            QStringList radios;
            for (const TPrintKindControl &control : row->Controls) {
                if (control.Kind == TPrintKindControl::TableRadio)
                    radios << QStringLiteral("TableRadio");
                else if (control.Kind == TPrintKindControl::DetailRadio)
                    radios << QStringLiteral("DetailRadio");
                else if (control.Kind == TPrintKindControl::ModeRadio)
                    radios << QStringLiteral("ModeRadio%1").arg(control.Mode);
            }
            EXPECT_FALSE(radios.isEmpty()) << "print kind " << kind << " offers no list format";
            const QString kindTitle = !storedTitles[kind].isEmpty()
                                          ? storedTitles[kind]
                                          : DocumentText(QStringLiteral("IDS_PRINTCATEGORY+%1").arg(kind));
            for (const QString &radio : radios) {
                const bool certificate =
                    kind == FactoryType::Building && radio == QStringLiteral("ModeRadio%1").arg(BuildingCertificateMode);
                // The certificate under both rule sets.
                for (const qint16 rules : certificate ? std::vector<qint16>{sampleRules, qint16(EPBDNorm2023 - 1)}
                                                      : std::vector<qint16>{sampleRules}) {
                    options.Energetic.EPBDCalculationNorm = rules;
                    const QString document =
                        QStringLiteral("kind %1 %2%3%4")
                            .arg(kind)
                            .arg(radio, in, rules == sampleRules ? QString() : QStringLiteral(", older rules"));
                    const QString file = File(document);
                    // The dialog offers the document's own header (the
                    // certificate's where the certificate is chosen), and
                    // the pages are headed with what its field shows.
                    const QString shown = PrintKind(*container, kind, radio, file);
                    EXPECT_EQ(shown.toStdString(), (certificate ? certificateTitle() : kindTitle).toStdString())
                        << document.toStdString();
                    Keep(file);
                    reader.Check(document, file, shown, english, certificate ? systemPages : QStringList());
                }
                options.Energetic.EPBDCalculationNorm = sampleRules;
            }
        }
        // The common structures, a database of their own.
        {
            ASSERT_NE(Program().PanelDatabase, nullptr);
            QList<Reference> common;
            Program().PanelDatabase->ListItems(ItemCode::Panel, common);
            EXPECT_FALSE(common.isEmpty()) << "the starter structures are not installed";
            for (const QString &radio : {QStringLiteral("TableRadio"), QStringLiteral("DetailRadio")}) {
                    const QString document = QStringLiteral("common structures %1%2").arg(radio, in);
                    const QString file = File(document);
                    const QString title = DocumentText(QStringLiteral("IDS_GLOBALEPANELTITLE"));
                    EXPECT_EQ(PrintKind(*Program().PanelDatabase, FactoryType::Panel, radio, file), title);
                    Keep(file);
                    reader.Check(document, file, title, english);
                }
        }

        // The certificate wizard, under both rule sets.
        for (const qint16 rules : {sampleRules, qint16(EPBDNorm2023 - 1)}) {
            options.Energetic.EPBDCalculationNorm = rules;
            const QString document = QStringLiteral("certificate wizard%1%2")
                                         .arg(in, rules == sampleRules ? QString() : QStringLiteral(", older rules"));
            saveAs = File(document);
            QFile::remove(saveAs);
            {
                TETDocumentForm wizard(m_form.get(), CurrentProjectContext(), CurrentProjektData());
                auto *pages = Child<QTabWidget>(wizard, QStringLiteral("PageControl"));
                QWidget *outputs = Child<QWidget>(wizard, QStringLiteral("ActionTabSheet"));
                for (int step = 0; step < 12 && pages->currentWidget() != outputs; ++step)
                    Child<QPushButton>(wizard, QStringLiteral("Next"))->click();
                ASSERT_EQ(pages->currentWidget(), outputs) << document.toStdString() << "\n"
                                                           << Shown().join(QLatin1Char('\n')).toStdString();
                EXPECT_EQ(Child<QLineEdit>(wizard, QStringLiteral("Title"))->text(), certificateTitle());
                Child<QPushButton>(wizard, QStringLiteral("ExportToPDFFileButton"))->click();
            }
            Keep(saveAs);
            reader.Check(document, saveAs, certificateTitle(), english, systemPages);
        }
        options.Energetic.EPBDCalculationNorm = sampleRules;

        // The alternative-systems document of the building's first unit.
        {
            const QString document = QStringLiteral("alternative systems") + in;
            saveAs = File(document);
            QFile::remove(saveAs);
            {
                TAlterSystemsDocForm form(m_form.get(), *unit, building, context);
                Child<QPushButton>(form, QStringLiteral("ExportToPDFFileButton"))->click();
            }
            Keep(saveAs);
            reader.Check(document, saveAs, DocumentText(QStringLiteral("ID_ALTERSYSTEMS0")), english,
                         {QStringLiteral("Napkollektoros változat")});
        }

        // The bill of materials of the whole project, every line chosen.
        {
            const QString document = QStringLiteral("bill of materials") + in;
            const QString file = File(document);
            QFile::remove(file);
            const QString stored = StoredTitle(-2, 0);
            {
                TUsedMaterial bill(Project(), Program().DeviceDatabase.get());
                bill.SelectAll();
                TUsedMaterialsPrintingForm form(m_form.get(), bill);
                form.ChooseFileName = [&](QWidget *, bool pdf) { return pdf ? file : QString(); };
                form.PDFExportButtonClick();
            }
            Keep(file);
            reader.Check(document, file,
                         stored.isEmpty() ? DocumentText(QStringLiteral("IDS_USEDMATERIALPRINTTITLE")) : stored,
                         english);
        }

        // The calculated network's windows: the result and circuit tables,
        // the forward and the return graph, each under its own header.
        m_form->Action(QStringLiteral("CalculateAction"))->trigger();
        ASSERT_TRUE(m_form->NetworkMode) << Shown().join(QLatin1Char('\n')).toStdString();
        std::vector<std::pair<QString, TNetworkPrintRequest>> requests;
        for (auto *table : Windows<TNetworkTableViewForm>(*m_form)) {
            requests.emplace_back(QStringLiteral("network table"), table->PrintRequest());
            // A consumer's row opens its circuit table, as a double click does.
            auto *rows = Child<QTreeWidget>(*table, QStringLiteral("ItemsView"));
            for (int i = 0; rows && i < rows->topLevelItemCount() && Windows<TNetworkRoundTableViewForm>(*m_form).empty();
                 ++i) {
                rows->clearSelection();
                rows->topLevelItem(i)->setSelected(true);
                table->ItemsViewDblClick();
            }
        }
        EXPECT_FALSE(Windows<TNetworkRoundTableViewForm>(*m_form).empty()) << "no consumer opens its circuit table";
        for (auto *table : Windows<TNetworkRoundTableViewForm>(*m_form))
            requests.emplace_back(QStringLiteral("network circuit table"), table->PrintRequest());
        int graphs = 0;
        for (auto *graph : Windows<TNetworkTreeViewForm>(*m_form))
            requests.emplace_back(QStringLiteral("network graph %1").arg(++graphs), graph->PrintRequest());
        EXPECT_EQ(graphs, 2) << "the forward and the return graph";
        EXPECT_FALSE(Windows<TNetworkTableViewForm>(*m_form).empty());
        QStringList graphTitles;
        for (const auto &[name, request] : requests) {
            const QString document = name + in;
            const QString file = File(document);
            QFile::remove(file);
            const QString stored = StoredTitle(0, request.TitleKey >= 0 ? request.TitleKey : request.Kind);
            QString title = stored.isEmpty() ? request.Caption : stored;
            {
                const std::unique_ptr<TPrintingForm> form = TPrintingForm::CreateForReport(m_form.get(), request);
                form->ChooseFileName = [&](QWidget *, bool pdf) { return pdf ? file : QString(); };
                EXPECT_EQ(Child<QLineEdit>(*form, QStringLiteral("Title"))->text(), title) << document.toStdString();
                Child<QPushButton>(*form, QStringLiteral("ExportToPDFFileButton"))->click();
            }
            if (request.Kind == 2) {
                graphTitles << title;
                title += QStringLiteral(" (") +
                         DocumentText(QStringLiteral("IDS_NETWORKGRAFDATAS+%1").arg(PrintingOptions().NetworkGrafDataIndex)) +
                         QLatin1Char(')');
            }
            Keep(file);
            reader.Check(document, file, title, english);
        }
        ASSERT_EQ(graphTitles.size(), 2);
        EXPECT_NE(graphTitles[0], graphTitles[1]) << "each network graph is headed as itself";
        m_form->Action(QStringLiteral("CalculateAction"))->trigger();
    }
    CertificateFileDialogHooks() = savedHooks;

    const qint64 ms = clock.elapsed();
    // The counts, for the record of what was read.
    RecordProperty("kinds", int(reader.Kinds.size()));
    RecordProperty("documents", reader.Documents);
    RecordProperty("pages", reader.Pages);
    RecordProperty("words", reader.Words);
    RecordProperty("faults", reader.FaultCount);
    RecordProperty("ms", int(ms));
    std::cout << "Read " << reader.Kinds.size() << " kinds of document in " << reader.Documents << " documents: "
              << reader.Pages << " pages, " << reader.Words << " words; " << reader.FaultCount << " faults; " << ms
              << " ms" << std::endl;
    EXPECT_EQ(reader.FaultCount, 0);
}

// The header the user types in the print dialog for the building's
// certificate is the one its pages carry; it is kept as that building's
// certificate header (where the certificate wizard finds it), and the
// building list keeps its own.
TEST_F(EveryPrintedKindTest, TheCertificatesHeaderTypedInThePrintDialogIsPrintedAndKeptAsTheCertificates)
{
    UseShippedLanguage(QStringLiteral("Magyar"));
    ASSERT_NO_FATAL_FAILURE(OpenSampleWithStarterDatabases());
    InstallBuiltinClimate(QFileInfo(QStringLiteral(KV_CLIMATE_ARCHIVE)).absolutePath());
    ScopedModalRunner runner([&](QDialog &) { return int(IDCANCEL); });
    QList<Reference> buildings;
    Project().ListItems(ItemCode::Building, buildings);
    ASSERT_EQ(buildings.size(), 1) << "the sample holds one building";
    ASSERT_TRUE(Project().FindItem(ItemCode::Building, buildings[0].GroupID, buildings[0].Name));
    const qint32 buildingID = Project().CurrentItemID();
    const QString storedListTitle = StoredTitle(qint16(FactoryType::Building), 0);
    const QString listTitle = storedListTitle.isEmpty()
                                  ? DocumentText(QStringLiteral("IDS_PRINTCATEGORY+%1").arg(FactoryType::Building))
                                  : storedListTitle;
    const QString typed = QStringLiteral("Tanúsítvány a Fő utca 1. épületéről");
    const QString file = File(QStringLiteral("certificate with a typed header"));
    QFile::remove(file);
    {
        TPrintingForm form(m_form.get(), Program().Project, FactoryType::Building);
        auto *title = Child<QLineEdit>(form, QStringLiteral("Title"));
        EXPECT_EQ(title->text().toStdString(), listTitle.toStdString());
        Child<QRadioButton>(form, QStringLiteral("ModeRadio%1").arg(BuildingCertificateMode))->click();
        EXPECT_NE(title->text().toStdString(), listTitle.toStdString()) << "the certificate offers its own header";
        title->setText(typed);
        form.ChooseFileName = [&](QWidget *, bool pdf) { return pdf ? file : QString(); };
        Child<QPushButton>(form, QStringLiteral("ExportToPDFFileButton"))->click();
        EXPECT_EQ(title->text().toStdString(), typed.toStdString());
    }
    QString error;
    const std::vector<PdfWordPage> pages = ReadPdfWordFile(file, &error);
    ASSERT_FALSE(pages.empty()) << error.toStdString();
    for (size_t p = 0; p < pages.size(); ++p) {
        const QStringList lines = PageLines(pages[p]);
        EXPECT_TRUE(!lines.isEmpty() && lines.front().startsWith(typed))
            << "page " << p + 1 << " is headed \"" << lines.value(0).toStdString() << "\"";
    }
    EXPECT_EQ(StoredTitle(-1, buildingID).toStdString(), typed.toStdString());
    EXPECT_EQ(StoredTitle(qint16(FactoryType::Building), 0).toStdString(), storedListTitle.toStdString())
        << "the building list keeps its header";
    // Opened again, the dialog offers the list's header for the list and
    // the typed one for the certificate.
    TPrintingForm again(m_form.get(), Program().Project, FactoryType::Building);
    auto *title = Child<QLineEdit>(again, QStringLiteral("Title"));
    Child<QRadioButton>(again, QStringLiteral("ModeRadio%1").arg(BuildingReportMode))->click();
    EXPECT_EQ(title->text().toStdString(), listTitle.toStdString());
    Child<QRadioButton>(again, QStringLiteral("ModeRadio%1").arg(BuildingCertificateMode))->click();
    EXPECT_EQ(title->text().toStdString(), typed.toStdString());
}

} // namespace everykind
