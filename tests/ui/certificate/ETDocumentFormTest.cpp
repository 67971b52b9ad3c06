// The certificate wizard driven through its named controls on the sample
// house: the first page, the calculation and its checks, the outputs through
// a certificate document of the test's own (one page with a line of text),
// the registry upload file with its sections in the registry's order, and
// what stops the wizard with a message.

#include "support/OlderRulesSystems.h"
#include "SampleProjectFixture.h"

#include "app/checker/ErrorMDIForm.h"
#include "app/checker/GlobalMessages.h"
#include "app/dialogs/ModalRunner.h"
#include "app/startup/CertificateErrorList.h"
#include "core/ClipboardFormats.h"
#include "core/ClipboardStream.h"
#include "core/StringResources.h"
#include "core/PrintfStringStream.h"
#include "energy/certificate/CertificateRun.h"
#include "energy/certificate/ETZone.h"
#include "energy/certificate/EnergyClass.h"
#include "energy/reports/CertificateReports.h"
#include "reports/PrintingOptions.h"
#include "reports/Report.h"
#include "ui/printing/PrintPreviewForm.h"
#include "ui/certificate/CertificateDialogs.h"
#include "ui/certificate/ETDocumentForm.h"
#include "ui/certificate/LechnerAdminForm.h"
#include "ui/certificate/VATIAdminForm.h"

#include <QApplication>
#include <QGridLayout>
#include <QPrinter>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTreeWidgetItemIterator>
#include <QXmlStreamReader>

namespace {

// The certificate document of the tests: one page with the unit's (or the
// building's) name, so that every output has something real to carry.
class OnePageCertificate : public TBReport {
public:
    explicit OnePageCertificate(const CertificateReportRequest &request)
        : TBReport(nullptr, nullptr, request.Margins),
          m_text(QStringLiteral("Tanúsítvány: ") +
                 (request.Unit ? request.Unit->Name : request.WorkBuilding ? request.WorkBuilding->GetName() : QString()))
    {
    }
    bool NextItem() override
    {
        ++ItemIndex;
        ItemState = 1;
        return ItemIndex < 1;
    }
    int PrintSection(int kind, TRect &rect) override
    {
        if (kind == Item) {
            PrintRTFText(rect, QStringLiteral("{\\rtf1 ") + RtfUserText(m_text) + QStringLiteral("\\par }"));
            ItemState = 0;
            return Done;
        }
        return TBReport::PrintSection(kind, rect);
    }
    int WriteRTFSection(int kind, TClipboardStream &target) override
    {
        if (kind == Item) {
            TBReport::WriteRTFSection(ReportStart, target);
            target.RtfPart.WriteText(RtfUserText(m_text) + QStringLiteral("\\par "));
            ItemState = 0;
            return Done;
        }
        return TBReport::WriteRTFSection(kind, target);
    }

private:
    QString m_text;
};

class ETDocumentFormTest : public SampleProjectFixture {
protected:
    explicit ETDocumentFormTest(bool withClimate = true) : SampleProjectFixture(withClimate) {}
    void SetUp() override
    {
        ASSERT_TRUE(OpenSample());
        RegisterCertificateReportMaker([this](const CertificateReportRequest &request) {
            ++documentsMade;
            lastUnit = request.Unit;
            return std::make_unique<OnePageCertificate>(request);
        });
        CertificateFileDialogHooks().Save = [this](QWidget *, const QString &, const QString &, bool, const QString &) {
            return saveAs;
        };
        CertificateFileDialogHooks().Open = [this](QWidget *, const QString &, const QString &, bool) {
            return openFiles;
        };
    }
    std::unique_ptr<TETDocumentForm> Open()
    {
        return std::make_unique<TETDocumentForm>(nullptr, Context(), nullptr);
    }
    static void Click(QWidget &form, const char *button) { Named<QPushButton>(form, button)->click(); }
    static QWidget *Page(TETDocumentForm &form) { return Named<QTabWidget>(form, "PageControl")->currentWidget(); }
    // The registry administrative data as a certifier fills them in.
    static void FillAdminData(TLechnerAdminForm &form)
    {
        const auto set = [&](const char *name, const char *text) {
            Named<QLineEdit>(form, name)->setText(QString::fromUtf8(text));
        };
        set("OrderName", "Kiss Anna");
        set("ConstructionZipCode", "7621");
        set("ConstructionCity", "Pécs");
        set("ConstructionStreet", "Király");
        Named<QComboBox>(form, "ConstructionStreetType")->setCurrentIndex(0);
        set("ConstructionHousNr", "12");
        set("ConstructionLotNr", "1234/5");
        set("YearOfBuilding", "1975");
        set("AuditorName", "Nagy Béla");
        set("AuditorZipCode", "1011");
        set("AuditorCity", "Budapest");
        set("AuditorStreet", "Fő");
        Named<QComboBox>(form, "AuditorStreetType")->setCurrentIndex(0);
        set("AuditorHousNr", "1");
        set("AuditorPhone", "+36 1 234 5678");
        set("AuditorEmail", "bela@example.hu");
        set("AuditorRegNr", "TÉ-01-12345");
        Named<QComboBox>(form, "PurposeOfMaking")->setCurrentIndex(1);
        Named<QComboBox>(form, "UsingMode")->setCurrentIndex(0);
        Named<QComboBox>(form, "HeritageProtection")->setCurrentIndex(0);
    }
    // Clicks the registry upload, filling in and confirming the
    // administrative dialog it shows; says whether it was shown.
    static bool UploadToRegistry(TETDocumentForm &form)
    {
        bool adminShown = false;
        ScopedModalRunner runner([&](QDialog &dialog) {
            auto *admin = dynamic_cast<TLechnerAdminForm *>(&dialog);
            if (!admin)
                return int(IDCANCEL);
            adminShown = true;
            FillAdminData(*admin);
            Named<QPushButton>(*admin, "OKButton")->click();
            return admin->result() == QDialog::Accepted ? int(IDOK) : int(IDCANCEL);
        });
        Click(form, "VATIExportButton");
        return adminShown;
    }
    // Leaves the first page for the outputs (the checks page on the way
    // when it has something to say).
    void ToOutputs(TETDocumentForm &form)
    {
        Click(form, "Next");
        if (Page(form) == Named<QWidget>(form, "WarningsTabSheet"))
            Click(form, "Next");
        ASSERT_EQ(Page(form), Named<QWidget>(form, "ActionTabSheet"));
    }
    QString FilePath(const char *name) { return folder.filePath(QString::fromUtf8(name)); }

    int documentsMade = 0;
    const TETZone *lastUnit = nullptr;
    QString saveAs;
    QStringList openFiles;
};

// The registry's order of the upload file's sections (the optional
// alternative-energy section left out, the sample's unit has its renovation
// variants).
const QStringList RegistrySections = {
    QStringLiteral("Header"),
    QStringLiteral("BuildingData"),
    QStringLiteral("EfficiencyCategories"),
    QStringLiteral("CertifierDetails"),
    QStringLiteral("Validity"),
    QStringLiteral("BoundaryAndOpeningStructures"),
    QStringLiteral("BuildingServicesSystemEnergeticQuality"),
    QStringLiteral("EnergyConsumptionByUse"),
    QStringLiteral("EnergyConsumptionByUseWithExportEnergy"),
    QStringLiteral("ModernisationProposalDetails"),
    QStringLiteral("ModernisationProposalsOfBuildingServicesSystems"),
    QStringLiteral("ModernisationProposals"),
    QStringLiteral("RenovationPassport"),
    QStringLiteral("Photos"),
    QStringLiteral("CalculationsPdfFileContent"),
};

// The children of the root (or of the first element of that name), in order.
QStringList ChildrenOf(const QByteArray &xml, const QString &parent, QString *firstText = nullptr)
{
    QStringList names;
    QXmlStreamReader reader(xml);
    int depth = 0, inside = -1;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            ++depth;
            if (inside < 0 && reader.name() == parent)
                inside = depth;
            else if (inside >= 0 && depth == inside + 1)
                names << reader.name().toString();
        } else if (reader.isEndElement()) {
            if (depth == inside) {
                inside = -2; // done with the first one
            }
            --depth;
        } else if (reader.isCharacters() && firstText && firstText->isEmpty() && inside >= 0 && depth > inside) {
            *firstText = reader.text().toString().trimmed();
        }
    }
    return names;
}

} // namespace

// The first page offers the house and its unit, the structure marks follow
// the house's envelope, and leaving the page calculates the unit: class B
// with 94.94 kWh/m2a against 0.8 x 95 (124.9 %).
TEST_F(ETDocumentFormTest, TheFirstPageCalculatesTheChosenUnit)
{
    auto form = Open();
    EXPECT_EQ(Page(*form), Named<QWidget>(*form, "FirstTabSheet"));
    EXPECT_TRUE(Named<QPushButton>(*form, "Prev")->isHidden());
    QComboBox *buildings = Named<QComboBox>(*form, "BuildingName");
    ASSERT_EQ(buildings->count(), 1);
    EXPECT_EQ(buildings->currentIndex(), 0) << "the only building is chosen";
    QComboBox *units = Named<QComboBox>(*form, "ETZones");
    ASSERT_EQ(units->count(), 1);
    EXPECT_TRUE(units->currentText().endsWith(QStringLiteral(" m² Családi ház"))) << qPrintable(units->currentText());
    EXPECT_TRUE(units->currentText().startsWith(QStringLiteral("102"))) << qPrintable(units->currentText());
    // The older rules' settings stay hidden.
    EXPECT_TRUE(Named<QWidget>(*form, "Panel21")->isHidden());
    EXPECT_TRUE(Named<QWidget>(*form, "ETInputsButton")->isHidden());

    // The house's own structures get their marks; a group stays partly marked.
    Click(*form, "AllForBuildingButton");
    EXPECT_TRUE(Named<QRadioButton>(*form, "SelectedButton")->isChecked());
    QTreeWidget *tree = Named<QTreeWidget>(*form, "ItemView");
    int marked = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->childCount() == 0 && (*it)->checkState(0) == Qt::Checked)
            ++marked;
    EXPECT_GT(marked, 0);

    Click(*form, "Next");
    TETZone *unit = form->CurrentUnit();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->Name, QStringLiteral("Családi ház"));
    const float e = unit->Variants[0].Consumption.GetTotal(0);
    EXPECT_NEAR(e, 94.94, 0.05);
    EXPECT_NEAR(e / (0.8f * unit->PrimerEnergyLimit), 1.2492, 0.001);
    EXPECT_EQ(GetEnergyClassText(unit->GetRequirementRatio(0, true)), QStringLiteral("B"));
    EXPECT_NEAR(unit->GetResultCell(0, 0, 22), 47.9, 0.05) << "the heating need per m²";
    EXPECT_EQ(form->SelectedStructures().size(), size_t(marked));
    EXPECT_TRUE(form->CalculationProblems().isEmpty()) << qPrintable(form->CalculationProblems().join('\n'));
    // The checks page, when shown, never shows a key. The sample gives it no
    // structure, room, system or document check: it lists only the
    // reference systems' missing tables, which no sample can avoid.
    const QString warnings = Named<QTextEdit>(*form, "WarningsRichEdit")->toPlainText();
    EXPECT_FALSE(ShowsKey(warnings)) << qPrintable(warnings);
    EXPECT_EQ(warnings.split(QLatin1Char('\n'), Qt::SkipEmptyParts), UnitReferenceGapLines(*unit)) << qPrintable(warnings);
    if (Page(*form) == Named<QWidget>(*form, "WarningsTabSheet"))
        Click(*form, "Next");
    EXPECT_EQ(Page(*form), Named<QWidget>(*form, "ActionTabSheet"));
    EXPECT_TRUE(Named<QPushButton>(*form, "Next")->isHidden());
    EXPECT_FALSE(Named<QLineEdit>(*form, "Title")->text().isEmpty());
    EXPECT_FALSE(ShowsKey(Named<QLineEdit>(*form, "Title")->text()));
    Click(*form, "Prev");
    EXPECT_EQ(Page(*form), Named<QWidget>(*form, Named<QTextEdit>(*form, "WarningsRichEdit")->toPlainText().trimmed().isEmpty()
                                                     ? "FirstTabSheet"
                                                     : "WarningsTabSheet"));
}

// Sends Enter to the wizard as the keyboard does: the dialog presses its
// default button.
void PressEnter(QDialog &form)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&form, &press);
}

// The last page shows the certificate's figures as text before any output,
// with the document language's decimal separator.
TEST_F(ETDocumentFormTest, TheLastPageShowsTheClassAndTheFigures)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    auto form = Open();
    ToOutputs(*form);
    const QString text = Named<QTextEdit>(*form, "ResultText")->toPlainText();
    QLocale::setDefault(previous);
    EXPECT_TRUE(text.contains(QStringLiteral("Meglévő állapot: besorolás B, E_P = 94,94 kWh/m²a, "
                                             "0,8 × E_P,köv = 76,00 kWh/m²a, arány 124,9 %")))
        << qPrintable(text);
    // The excellent renovation is its own line with its own class.
    EXPECT_TRUE(text.contains(QStringLiteral("\"Kiváló\" felújítás: besorolás A,"))) << qPrintable(text);
    EXPECT_FALSE(ShowsKey(text)) << qPrintable(text);
    EXPECT_EQ(documentsMade, 0) << "shown before any output";
}

// The wizard says where the front page's building, client and certifier
// come from: the project data fill what the unit leaves empty.
TEST_F(ETDocumentFormTest, TheLastPageSaysWhereTheFrontPageDataComeFrom)
{
    TProjektData data;
    data.OrderName = QStringLiteral("Kiss Anna");
    data.AuditorName = QStringLiteral("Nagy Béla");
    TETDocumentForm form(nullptr, Context(), &data);
    ToOutputs(form);
    TETZone *unit = form.CurrentUnit();
    ASSERT_NE(unit, nullptr);
    const TFrontPageData front = UnitFrontPageData(unit->Doc, &data);
    const QString text = Named<QTextEdit>(form, "ResultText")->toPlainText();
    EXPECT_TRUE(text.contains(FrontPageSourceText(front))) << qPrintable(text);
    if (unit->Doc.OrderName.isEmpty()) {
        EXPECT_TRUE(front.FromProject.contains(QStringLiteral("Megrendelő"))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QStringLiteral("Megrendelő"))) << qPrintable(text);
    }
    EXPECT_FALSE(ShowsKey(text)) << qPrintable(text);
}

// Enter on the last page presses "Bezár", which closes the wizard keeping
// the file it wrote and its settings; it never discards.
TEST_F(ETDocumentFormTest, EnterOnTheLastPageClosesKeepingTheOutputs)
{
    auto form = Open();
    form->show();
    ToOutputs(*form);
    QPushButton *close = Named<QPushButton>(*form, "CloseButton");
    ASSERT_TRUE(close->isVisible());
    EXPECT_TRUE(close->isDefault());
    EXPECT_FALSE(Named<QPushButton>(*form, "Cancel")->isDefault());
    EXPECT_FALSE(Named<QPushButton>(*form, "Cancel")->autoDefault());
    saveAs = FilePath("kesz.pdf");
    Click(*form, "ExportToPDFFileButton");
    ASSERT_TRUE(QFile::exists(saveAs));
    QCheckBox *consumptions = Named<QCheckBox>(*form, "Consumptions");
    const bool wanted = !consumptions->isChecked();
    consumptions->setChecked(wanted);
    prompts.Messages.clear();
    PressEnter(*form);
    EXPECT_TRUE(prompts.Messages.isEmpty()) << "closing asks nothing";
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), int(QDialog::Accepted));
    form.reset();
    EXPECT_TRUE(QFile::exists(saveAs)) << "the output stays";
    EXPECT_EQ(PrintingOptions().BuildingConsumptions, wanted) << "the settings are kept";
}

// "Elvet" asks before throwing changed settings away, and goes without a
// question (and without touching the project) when nothing changed.
TEST_F(ETDocumentFormTest, DiscardingAsksOnlyAfterChanges)
{
    {
        auto form = Open();
        form->show();
        prompts.Messages.clear();
        Click(*form, "Cancel");
        EXPECT_TRUE(prompts.Messages.isEmpty());
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->result(), int(QDialog::Rejected));
    }
    EXPECT_FALSE(project->IsModified()) << "the wizard left unchanged leaves no change mark";
    {
        // Through the calculation to the last page and back out: still no
        // question and no change.
        auto form = Open();
        form->show();
        ToOutputs(*form);
        prompts.Messages.clear();
        Click(*form, "Cancel");
        EXPECT_TRUE(prompts.Messages.isEmpty());
        EXPECT_FALSE(form->isVisible());
    }
    EXPECT_FALSE(project->IsModified()) << "the calculation alone leaves no change mark";

    auto form = Open();
    form->show();
    ToOutputs(*form);
    QCheckBox *heatMass = Named<QCheckBox>(*form, "HeatMass");
    const bool before = heatMass->isChecked();
    heatMass->setChecked(!before);
    prompts.Messages.clear();
    prompts.Answer(IDNO);
    Click(*form, "Cancel");
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_FALSE(ShowsKey(prompts.Messages[0].Text)) << qPrintable(prompts.Messages[0].Text);
    EXPECT_TRUE(form->isVisible()) << "No keeps the wizard open";
    prompts.Answer(IDYES);
    Click(*form, "Cancel");
    EXPECT_EQ(prompts.Messages.size(), 2);
    EXPECT_FALSE(form->isVisible());
    form.reset();
    EXPECT_EQ(PrintingOptions().BuildingHeatMass, before) << "the discarded setting is not stored";
}

// The outputs go through the certificate reports' document: the PDF file
// is written whole, the preview has its page, the RTF file too; a project
// file's name is refused before any document is made.
TEST_F(ETDocumentFormTest, TheOutputsCarryTheCertificateDocument)
{
    auto form = Open();
    ToOutputs(*form);
    saveAs = FilePath("tanusitvany.pdf");
    Click(*form, "ExportToPDFFileButton");
    EXPECT_EQ(documentsMade, 1);
    EXPECT_EQ(lastUnit, form->CurrentUnit()) << "the unit's document under the 2023 rules";
    QFile pdf(saveAs);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));

    int previewPages = 0;
    {
        ScopedModalRunner runner([&](QDialog &dialog) {
            if (auto *preview = dynamic_cast<TPrintPreviewForm *>(&dialog))
                previewPages = preview->Report->PageCount();
            return int(IDCANCEL);
        });
        Click(*form, "Preview");
    }
    EXPECT_EQ(previewPages, 1);

    saveAs = FilePath("tanusitvany.rtf");
    Click(*form, "ExportToFileButton");
    QFile rtf(saveAs);
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(rtf.readAll().contains("Csal")) << "the document's text";

    const int before = documentsMade;
    saveAs = FilePath("projekt.KXP");
    Click(*form, "ExportToPDFFileButton");
    EXPECT_EQ(documentsMade, before) << "no document for a refused name";
    EXPECT_FALSE(QFile::exists(saveAs));
    ASSERT_FALSE(prompts.Messages.isEmpty());
    EXPECT_FALSE(ShowsKey(prompts.Messages.last().Text)) << qPrintable(prompts.Messages.last().Text);
    // One ending in .kxp.pdf is an ordinary PDF name.
    saveAs = FilePath("projekt.kxp.pdf");
    Click(*form, "ExportToPDFFileButton");
    EXPECT_TRUE(QFile::exists(saveAs));
}

// "Export a vágólapra" puts the certificate on the clipboard and says so
// on the page, naming the document; the files say what they wrote too.
TEST_F(ETDocumentFormTest, TheOutputsSayWhatTheyWrote)
{
    MemoryClipboard clipboard;
    const ScopedClipboardSink sink(&clipboard);
    auto form = Open();
    ToOutputs(*form);
    QLabel *status = Named<QLabel>(*form, "OutputStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->text().isEmpty());
    Click(*form, "ExportButton");
    EXPECT_EQ(documentsMade, 1);
    const std::optional<QByteArray> rtf = clipboard.Content.Get(StringResource(480));
    ASSERT_TRUE(rtf.has_value()) << "the document is on the clipboard as RTF";
    EXPECT_TRUE(rtf->contains("Csal")) << "the document's text";
    const QString said = status->text();
    EXPECT_TRUE(said.startsWith(QStringLiteral("A vágólapra másolva: "))) << qPrintable(said);
    EXPECT_TRUE(said.contains(form->CurrentUnit()->Name)) << qPrintable(said);
    EXPECT_TRUE(said.contains(QStringLiteral("RTF, %1 kB").arg((rtf->size() - 1 + 1023) / 1024))) << qPrintable(said);
    EXPECT_FALSE(ShowsKey(said)) << qPrintable(said);
    EXPECT_TRUE(status->isVisibleTo(form.get()));

    saveAs = FilePath("tanusitvany.pdf");
    Click(*form, "ExportToPDFFileButton");
    ASSERT_TRUE(QFile::exists(saveAs));
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("A fájl elkészült: "))) << qPrintable(status->text());
    EXPECT_TRUE(status->text().contains(QStringLiteral("tanusitvany.pdf"))) << qPrintable(status->text());
}

// Every output of the wizard is offered as the lists offer theirs: under
// the project's name and the document's kind (the certificate of its unit,
// the registry upload of its unit), in the project's folder; the PDF
// printer that has no file yet asks with the same name.
TEST_F(ETDocumentFormTest, EveryOutputIsOfferedUnderTheProjectsNameAndItsKind)
{
    QStringList offered;
    CertificateFileDialogHooks().Save = [&](QWidget *, const QString &, const QString &, bool, const QString &suggested) {
        offered << suggested;
        return QString(); // cancelled
    };
    QString printerOffer;
    const auto chooser = PdfPrintFileChooser();
    PdfPrintFileChooser() = [&](QWidget *, const QString &suggested) {
        printerOffer = suggested;
        return QString();
    };
    QPrinter &printer = CurrentPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString());
    auto form = Open();
    ToOutputs(*form);
    Click(*form, "ExportToPDFFileButton");
    Click(*form, "ExportToFileButton");
    Click(*form, "Print");
    UploadToRegistry(*form);
    PdfPrintFileChooser() = chooser;
    const QFileInfo project(Program().Project->GetFileName(false));
    const auto named = [&](const QString &kind, const char *extension) {
        return project.absoluteDir().filePath(project.completeBaseName() + QStringLiteral(" - ") + kind
                                              + QLatin1String(extension));
    };
    const QString unit = form->CurrentUnit()->Name;
    EXPECT_EQ(offered, QStringList({named(QStringLiteral("Energetikai minőségtanúsítvány ") + unit, ".pdf"),
                                    named(QStringLiteral("Energetikai minőségtanúsítvány ") + unit, ".rtf"),
                                    named(QStringLiteral("e-tanúsítás ") + unit, ".xml")}));
    EXPECT_EQ(printerOffer, named(QStringLiteral("Energetikai minőségtanúsítvány ") + unit, ".pdf"));
}

// "Nyomtató:" names the printer the outputs print on: a printer by its
// name, a PDF printer by its file, never left empty.
TEST_F(ETDocumentFormTest, ThePrinterLineNamesTheChosenPrinter)
{
    QPrinter &printer = CurrentPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(FilePath("nyomtatas.pdf"));
    auto form = Open();
    const QString shown = Named<QLabel>(*form, "PrinterName")->text();
    EXPECT_EQ(shown, PrinterDisplayText(printer));
    EXPECT_TRUE(shown.contains(QStringLiteral("nyomtatas.pdf"))) << qPrintable(shown);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("PDF fájlba: "))) << qPrintable(shown);

    printer.setOutputFileName(QString());
    printer.setOutputFormat(QPrinter::PdfFormat);
    EXPECT_FALSE(PrinterDisplayText(printer).isEmpty());
    EXPECT_FALSE(ShowsKey(PrinterDisplayText(printer))) << qPrintable(PrinterDisplayText(printer));
}

// The last page at its default size: the renovation grouping's three
// choices stand together at the group's own height beside the structure
// types, and the table buttons the 2023 rules offer fill the grid's cells
// in order, without an empty one.
TEST_F(ETDocumentFormTest, TheDocumentSettingsAreLaidOutCompactly)
{
    auto form = Open();
    ToOutputs(*form);
    form->show();
    QApplication::processEvents();
    QGroupBox *compact = Named<QGroupBox>(*form, "CompactPanelReno");
    ASSERT_TRUE(compact->isVisible());
    EXPECT_LE(compact->height(), compact->sizeHint().height() + 4)
        << compact->height() << " for " << compact->sizeHint().height();

    auto *grid = qobject_cast<QGridLayout *>(Named<QGroupBox>(*form, "LayoutsGroup")->layout());
    ASSERT_NE(grid, nullptr);
    std::vector<int> cells;
    int columns = 0;
    for (int i = 0; i < grid->count(); ++i) {
        QWidget *w = grid->itemAt(i)->widget();
        if (!w || w->isHidden())
            continue;
        int row = 0, column = 0, rows = 0, spans = 0;
        grid->getItemPosition(i, &row, &column, &rows, &spans);
        columns = std::max(columns, column + 1);
        cells.push_back(row * 3 + column);
    }
    EXPECT_EQ(columns, 3);
    std::sort(cells.begin(), cells.end());
    ASSERT_FALSE(cells.empty());
    for (size_t k = 0; k < cells.size(); ++k)
        EXPECT_EQ(cells[k], int(k)) << "an empty cell before the " << k + 1 << ". button";
    EXPECT_TRUE(Named<QPushButton>(*form, "ETInputsButton")->isHidden()) << "no such table under the 2023 rules";
    EXPECT_FALSE(Named<QPushButton>(*form, "PanelRenoButton")->isHidden());
}

// Without a certificate document the outputs say so and write nothing.
TEST_F(ETDocumentFormTest, WithoutTheCertificateReportsNothingIsWritten)
{
    RegisterCertificateReportMaker({});
    auto form = Open();
    ToOutputs(*form);
    prompts.Messages.clear();
    saveAs = FilePath("nincs.pdf");
    Click(*form, "ExportToPDFFileButton");
    EXPECT_FALSE(QFile::exists(saveAs));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_FALSE(ShowsKey(prompts.Messages[0].Text)) << qPrintable(prompts.Messages[0].Text);
}

// The registry export: the administrative data dialog first, then the file
// with the registry's sections in their order, the unit's class and the
// certificate's PDF embedded.
TEST_F(ETDocumentFormTest, TheRegistryUploadFileIsWrittenInTheRegistrysOrder)
{
    auto form = Open();
    ToOutputs(*form);
    saveAs = FilePath("e-tanusitas.xml");
    ASSERT_TRUE(UploadToRegistry(*form));
    // At most the writer's remarks on what it left out, never a refusal.
    for (const auto &shown : prompts.Messages) {
        EXPECT_EQ(shown.Flags & MB_ICONEXCLAMATION, 0) << qPrintable(shown.Text);
        EXPECT_FALSE(ShowsKey(shown.Text)) << qPrintable(shown.Text);
    }
    QFile file(saveAs);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    EXPECT_FALSE(xml.startsWith("\xEF\xBB\xBF")) << "UTF-8 without byte-order mark";
    EXPECT_TRUE(xml.startsWith("<?xml"));
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(ChildrenOf(xml, QStringLiteral("UploadRequest")).join(' ').toStdString(), RegistrySections.join(' ').toStdString());
    EXPECT_EQ(ChildrenOf(xml, QStringLiteral("BuildingData")).mid(0, 3).join(' ').toStdString(),
              "ClientName BuildingAddress TopographicalNumber");
    EXPECT_EQ(ChildrenOf(xml, QStringLiteral("BuildingAddress")).mid(0, 5).join(' ').toStdString(),
              "ZipCode SettlementName StreetName StreetType HouseNumber");
    const QString text = QString::fromUtf8(xml);
    EXPECT_TRUE(text.contains(QStringLiteral("<EnergyClassification>B</EnergyClassification>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<ClientName>Kiss Anna</ClientName>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<CertIssueReason>PurchaseAndSale</CertIssueReason>")));
    QString pdf;
    ChildrenOf(xml, QStringLiteral("CalculationsPdfFileContent"), &pdf);
    const int at = text.indexOf(QStringLiteral("<CalculationsPdfFileContent>"));
    ASSERT_GE(at, 0);
    const int cdata = text.indexOf(QStringLiteral("<![CDATA["), at);
    const int end = text.indexOf(QStringLiteral("]]>"), cdata);
    ASSERT_GT(cdata, at);
    const QByteArray embedded = QByteArray::fromBase64(text.mid(cdata + 9, end - cdata - 9).toLatin1());
    EXPECT_TRUE(embedded.startsWith("%PDF")) << "the certificate document's PDF";
    // The confirmed administrative data stay with the building in the
    // project.
    Building stored(&options);
    ASSERT_TRUE(project->FindItem(ItemCode::Building, houseRef.GroupID, houseRef.Name));
    stored.LoadFromRecord(*project);
    ASSERT_EQ(stored.ETZones.size(), 1);
    EXPECT_EQ(ETZoneRecord(stored, 0)->Doc.OrderName, QStringLiteral("Kiss Anna"));
}

// A registry file that cannot be written says so and leaves no file; a
// cancelled administrative dialog writes nothing at all.
TEST_F(ETDocumentFormTest, AFileThatCannotBeWrittenIsNotHalfWritten)
{
    auto form = Open();
    ToOutputs(*form);
    saveAs = FilePath("nincs-ilyen-mappa/e-tanusitas.xml");
    prompts.Messages.clear();
    UploadToRegistry(*form);
    EXPECT_FALSE(QFile::exists(saveAs));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QStringLiteral("e-tanusitas.xml")));
    EXPECT_FALSE(ShowsKey(prompts.Messages[0].Text));

    saveAs = FilePath("megse.xml");
    {
        ScopedModalRunner runner([](QDialog &) { return int(IDCANCEL); });
        Click(*form, "VATIExportButton");
    }
    EXPECT_FALSE(QFile::exists(saveAs));
}

// A building always has a unit (loading gives it the whole building's
// when it has none); a unit that covers no rooms cannot be certified: the
// checks page says why and the outputs refuse with a message, writing
// nothing.
TEST_F(ETDocumentFormTest, AUnitWithoutRoomsIsRefusedWithAMessage)
{
    TETZone *unit = ETZoneRecord(*house, 0);
    ASSERT_NE(unit, nullptr);
    unit->UseZones = TZoneAreaClass::LinkedZones;
    unit->Zones.clear();
    unit->Flags &= ~TETZone::TotalBuilding;
    project->BeginSession(QStringLiteral("empty unit"));
    ASSERT_TRUE(project->FindItem(ItemCode::Building, houseRef.GroupID, houseRef.Name));
    ASSERT_TRUE(house->SaveToDB(*project));
    project->EndSession();
    auto form = Open();
    ASSERT_EQ(Named<QComboBox>(*form, "ETZones")->count(), 1);
    Click(*form, "Next");
    ASSERT_EQ(Page(*form), Named<QWidget>(*form, "WarningsTabSheet"));
    const QString warnings = Named<QTextEdit>(*form, "WarningsRichEdit")->toPlainText();
    EXPECT_TRUE(warnings.contains(QStringLiteral("Családi ház"))) << qPrintable(warnings);
    EXPECT_FALSE(ShowsKey(warnings)) << qPrintable(warnings);
    Click(*form, "Next");
    ASSERT_EQ(Page(*form), Named<QWidget>(*form, "ActionTabSheet"));
    prompts.Messages.clear();
    saveAs = FilePath("ures.pdf");
    Click(*form, "ExportToPDFFileButton");
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_FALSE(ShowsKey(prompts.Messages[0].Text)) << qPrintable(prompts.Messages[0].Text);
    EXPECT_FALSE(QFile::exists(saveAs));
    EXPECT_EQ(documentsMade, 0);
    saveAs = FilePath("ures.xml");
    {
        ScopedModalRunner runner([](QDialog &) { return int(IDOK); });
        Click(*form, "VATIExportButton");
    }
    EXPECT_FALSE(QFile::exists(saveAs));
}

// The error list's certificate category holds the lines the wizard's checks
// page shows for the unit, computed on a copy of the building when the list
// opens or is refreshed: on the sample the reference systems' two missing
// loss tables; with a unit that covers no rooms why it cannot be certified
// (it is then not calculated, so no table is missed). The project stays as
// it was.
TEST_F(ETDocumentFormTest, TheErrorListShowsTheWizardsChecks)
{
    InstallCertificateErrorList();
    const auto wizardLines = [this] {
        auto form = Open();
        Click(*form, "Next");
        QStringList lines;
        EXPECT_EQ(Page(*form), Named<QWidget>(*form, "WarningsTabSheet"));
        for (const QString &line : Named<QTextEdit>(*form, "WarningsRichEdit")->toPlainText().split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                lines << line.trimmed();
        return lines;
    };
    const auto errorListLines = [this] {
        GlobalMessages().ResetAll();
        const bool modified = project->IsModified();
        TErrorMDIForm window(nullptr, project.get());
        EXPECT_EQ(project->IsModified(), modified);
        QTreeWidgetItem *node = nullptr;
        for (QTreeWidgetItemIterator it(window.TreeView); *it && !node; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == TGlobalMessages::CertificateKind)
                node = *it;
        QStringList lines;
        EXPECT_NE(node, nullptr);
        if (!node)
            return lines;
        EXPECT_TRUE(node->parent() && node->parent()->text(0).startsWith(QStringLiteral("Tanúsítás [")))
            << qPrintable(node->parent() ? node->parent()->text(0) : QString());
        window.TreeView->setCurrentItem(node);
        for (int i = 0; i < window.ItemsView->topLevelItemCount(); ++i) {
            EXPECT_EQ(window.ItemsView->topLevelItem(i)->text(0), houseRef.Name);
            lines << window.ItemsView->topLevelItem(i)->text(2);
        }
        EXPECT_TRUE(node->text(0).endsWith(QStringLiteral(" [%1]").arg(lines.size()))) << qPrintable(node->text(0));
        return lines;
    };

    const QStringList sample = errorListLines();
    EXPECT_EQ(sample.size(), 2) << qPrintable(sample.join(u'\n'));
    EXPECT_EQ(sample, wizardLines());
    for (const QString &line : sample)
        EXPECT_FALSE(ShowsKey(line)) << qPrintable(line);

    TETZone *unit = ETZoneRecord(*house, 0);
    ASSERT_NE(unit, nullptr);
    unit->UseZones = TZoneAreaClass::LinkedZones;
    unit->Zones.clear();
    unit->Flags &= ~TETZone::TotalBuilding;
    project->BeginSession(QStringLiteral("empty unit"));
    ASSERT_TRUE(project->FindItem(ItemCode::Building, houseRef.GroupID, houseRef.Name));
    ASSERT_TRUE(house->SaveToDB(*project));
    project->EndSession();
    const QStringList faulty = errorListLines();
    EXPECT_NE(faulty, sample);
    EXPECT_TRUE(faulty.join(u'\n').contains(QStringLiteral("Családi ház"))) << qPrintable(faulty.join(u'\n'));
    EXPECT_EQ(faulty, wizardLines());
    GlobalMessages().CertificateProblems = {};
    GlobalMessages().ResetAll();
}

class ETDocumentWithoutClimateTest : public ETDocumentFormTest {
protected:
    ETDocumentWithoutClimateTest() : ETDocumentFormTest(false) {}
};

// Without the climate data the unit cannot be calculated: the checks page
// says why, and an output asks before it makes a document of such figures.
TEST_F(ETDocumentWithoutClimateTest, AMissingClimateIsShownAndAskedAbout)
{
    auto form = Open();
    Click(*form, "Next");
    ASSERT_EQ(Page(*form), Named<QWidget>(*form, "WarningsTabSheet"));
    const QString warnings = Named<QTextEdit>(*form, "WarningsRichEdit")->toPlainText();
    EXPECT_TRUE(warnings.contains(QStringLiteral("TNM_Met.zip"))) << qPrintable(warnings);
    EXPECT_FALSE(ShowsKey(warnings)) << qPrintable(warnings);
    Click(*form, "Next");
    ASSERT_EQ(Page(*form), Named<QWidget>(*form, "ActionTabSheet"));
    prompts.Messages.clear();
    prompts.Answer(IDNO);
    saveAs = FilePath("hianyos.pdf");
    Click(*form, "ExportToPDFFileButton");
    ASSERT_FALSE(prompts.Messages.isEmpty());
    EXPECT_TRUE(prompts.Messages.last().Text.contains(QStringLiteral("TNM_Met.zip")));
    EXPECT_FALSE(QFile::exists(saveAs));
    EXPECT_EQ(documentsMade, 0);
}

// Under the older rules a certificate building passes the administrative,
// assessment and photo pages; the empty documentation texts take the
// project's date, the short texts are counted, the photos and PDF files are
// kept relative to the project.
TEST_F(ETDocumentFormTest, TheOlderRulesPagesOfACertificateBuilding)
{
    options.Energetic.EPBDCalculationNorm = 6;
    house->CalcMode = 1;
    house->HCalcMode = 1;
    SetSystemsToOlderRules(*house);
    project->BeginSession(QStringLiteral("older"));
    ASSERT_TRUE(project->FindItem(ItemCode::Building, houseRef.GroupID, houseRef.Name));
    ASSERT_TRUE(house->SaveToDB(*project));
    project->EndSession();
    TProjektData data;
    data.Date = QStringLiteral("2025. március 4.");
    TETDocumentForm form(nullptr, Context(), &data);
    EXPECT_TRUE(Named<QWidget>(form, "ETZonePanel")->isHidden());
    EXPECT_TRUE(Named<QWidget>(form, "CompactPanelReno")->isHidden());
    EXPECT_TRUE(Named<QWidget>(form, "UsingZoneButton")->isHidden());
    Click(form, "Next");
    if (Page(form) == Named<QWidget>(form, "WarningsTabSheet"))
        Click(form, "Next");
    ASSERT_EQ(Page(form), Named<QWidget>(form, "AdminTabSheet"));
    EXPECT_EQ(Named<QLineEdit>(form, "Date")->text(), data.Date);
    EXPECT_GT(Named<QComboBox>(form, "PurposeOfMaking")->count(), 1);
    Named<QLineEdit>(form, "NumOfHeatedFloors")->setText(QStringLiteral("x"));
    prompts.Messages.clear();
    Click(form, "Next");
    EXPECT_EQ(Page(form), Named<QWidget>(form, "AdminTabSheet")) << "a storey count that is no number stops";
    EXPECT_EQ(prompts.Messages.size(), 1);
    Named<QLineEdit>(form, "NumOfHeatedFloors")->setText(QStringLiteral("2"));
    Click(form, "Next");
    ASSERT_EQ(Page(form), Named<QWidget>(form, "AssessmentTabSheet"));
    Named<QPlainTextEdit>(form, "ShortSuggestions")->setPlainText(QStringLiteral("Hőszigetelés"));
    EXPECT_EQ(Named<QLabel>(form, "ShortSuggestionsLength")->text(), QStringLiteral("12"));
    Named<QComboBox>(form, "NewCategory")->setCurrentIndex(0); // "-"
    Click(form, "Next");
    ASSERT_EQ(Page(form), Named<QWidget>(form, "PhotosTabSheet"));
    EXPECT_TRUE(form.WorkBuilding().Documentation.NewCategory.isEmpty());

    // One picture fills the editor, three go into the album at once, after
    // the sample's own five.
    const qsizetype own = form.WorkBuilding().PhotoAlbum.size();
    ASSERT_EQ(own, 5);
    openFiles = {FilePath("homlokzat.jpg")};
    Click(form, "NewPictureLoadButton");
    EXPECT_EQ(Named<QLineEdit>(form, "NewPictureFileName")->text(), QStringLiteral("homlokzat.jpg"));
    EXPECT_EQ(form.WorkBuilding().PhotoAlbum.size(), own);
    EXPECT_FALSE(Named<QPushButton>(form, "ModifyPhotoAlbumItemButton")->isEnabled());
    openFiles = {FilePath("a.jpg"), FilePath("kepek/b.jpg"), FilePath("c.jpg")};
    Click(form, "NewPictureLoadButton");
    ASSERT_EQ(form.WorkBuilding().PhotoAlbum.size(), own + 3);
    EXPECT_EQ(form.WorkBuilding().PhotoAlbum[own + 1].FileName, QStringLiteral("kepek\\b.jpg"));
    QTreeWidget *album = Named<QTreeWidget>(form, "PhotoAlbum");
    album->setCurrentItem(album->topLevelItem(int(own) + 2));
    Click(form, "DeletePhotoAlbumItemButton");
    EXPECT_EQ(album->currentIndex().row(), own + 1) << "the row before the deleted last one";
    EXPECT_FALSE(Named<QPushButton>(form, "MoveDownPhotoAlbumItemButton")->isEnabled());
    openFiles = {FilePath("melleklet.pdf")};
    Click(form, "AddPDFButton");
    ASSERT_EQ(form.WorkBuilding().OtherPDFFiles.size(), 1);
    EXPECT_EQ(form.WorkBuilding().OtherPDFFiles[0], QStringLiteral("melleklet.pdf"));
    Click(form, "Next");
    ASSERT_EQ(Page(form), Named<QWidget>(form, "ActionTabSheet"));
    EXPECT_FALSE(Named<QWidget>(form, "Panel21")->isHidden());

    // The outputs make the building's document under these rules.
    saveAs = FilePath("regi.pdf");
    Click(form, "ExportToPDFFileButton");
    EXPECT_EQ(documentsMade, 1);
    EXPECT_EQ(lastUnit, nullptr);
    EXPECT_TRUE(QFile::exists(saveAs));
    Click(form, "Prev");
    EXPECT_EQ(Page(form), Named<QWidget>(form, "PhotosTabSheet"));
}

// Under the older rules the registry export confirms the administrative
// data and writes the older sheet: "adatlap" of type ET in version 2.0 for
// the norms 5 to 7, with the building's certificate document embedded; the
// confirmed data stay with the building even though the file is written
// afterwards.
TEST_F(ETDocumentFormTest, TheOlderRulesRegistryExportWritesTheOlderSheet)
{
    options.Energetic.EPBDCalculationNorm = 6;
    house->CalcMode = 1;
    house->HCalcMode = 1;
    SetSystemsToOlderRules(*house);
    project->BeginSession(QStringLiteral("older"));
    ASSERT_TRUE(project->FindItem(ItemCode::Building, houseRef.GroupID, houseRef.Name));
    ASSERT_TRUE(house->SaveToDB(*project));
    project->EndSession();
    TETDocumentForm form(nullptr, Context(), nullptr);
    for (int i = 0; i < 6 && Page(form) != Named<QWidget>(form, "ActionTabSheet"); ++i) {
        if (Page(form) == Named<QWidget>(form, "AdminTabSheet"))
            Named<QLineEdit>(form, "NumOfHeatedFloors")->setText(QStringLiteral("2"));
        Click(form, "Next");
    }
    ASSERT_EQ(Page(form), Named<QWidget>(form, "ActionTabSheet"));
    saveAs = FilePath("adatlap.xml");
    bool adminShown = false;
    {
        ScopedModalRunner runner([&](QDialog &dialog) {
            auto *admin = dynamic_cast<TVATIAdminForm *>(&dialog);
            if (!admin)
                return int(IDCANCEL);
            adminShown = true;
            const auto set = [&](const char *name, const char *text) {
                Named<QLineEdit>(*admin, name)->setText(QString::fromUtf8(text));
            };
            set("ConstructionName", "Családi ház");
            set("ConstructionLotNr", "1234/5");
            set("ConstructionZipCode", "7621");
            set("ConstructionCity", "Pécs");
            set("ConstructionStreet", "Király");
            Named<QComboBox>(*admin, "ConstructionStreetType")->setCurrentIndex(0);
            set("ConstructionHousNr", "12");
            set("OrderName", "Kiss Anna");
            set("OrderZipCode", "7621");
            set("OrderCity", "Pécs");
            set("OrderAddress", "Király u. 12.");
            set("AuditorName", "Nagy Béla");
            set("AuditorRegNr", "TÉ-01-12345");
            set("Year", "2025");
            Named<QComboBox>(*admin, "SubjectOfCalculation")->setCurrentIndex(0);
            Named<QPushButton>(*admin, "OKButton")->click();
            return admin->result() == QDialog::Accepted ? int(IDOK) : int(IDCANCEL);
        });
        // The building's warnings are asked about first: No writes nothing.
        prompts.Messages.clear();
        prompts.Answer(IDNO);
        Click(form, "VATIExportButton");
        ASSERT_FALSE(prompts.Messages.isEmpty());
        EXPECT_TRUE(prompts.Messages[0].Flags & MB_YESNO);
        EXPECT_EQ(prompts.Messages[0].Caption, Languages().GetLanguageText(QStringLiteral("IDS_VATICHECKWARNINGTITLE")));
        // Rules 6 are not the ones in force today.
        EXPECT_TRUE(prompts.Messages[0].Text.contains(
            Languages().GetLanguageText(QStringLiteral("IDS_EPBDCALCNORMS+6")).left(10)))
            << qPrintable(prompts.Messages[0].Text);
        EXPECT_FALSE(prompts.Messages[0].Text.contains(QLatin1Char('\\'))) << qPrintable(prompts.Messages[0].Text);
        EXPECT_FALSE(QFile::exists(saveAs));
        prompts.Messages.clear();
        prompts.Answer(IDYES);
        Click(form, "VATIExportButton");
    }
    ASSERT_TRUE(adminShown);
    // The sheet's remarks (the suggestions the registry asks for, what the
    // document cannot draw) may come; a refusal to write would name the file.
    for (const auto &shown : prompts.Messages) {
        EXPECT_FALSE(shown.Text.contains(QStringLiteral("adatlap.xml"))) << qPrintable(shown.Text);
        EXPECT_FALSE(ShowsKey(shown.Text)) << qPrintable(shown.Text);
    }
    QFile file(saveAs);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    QXmlStreamReader reader(xml);
    while (!reader.atEnd() && !reader.isStartElement())
        reader.readNext();
    ASSERT_EQ(reader.name().toString(), QStringLiteral("adatlap"));
    EXPECT_EQ(reader.attributes().value(QStringLiteral("tipus")).toString(), QStringLiteral("ET"));
    EXPECT_EQ(reader.attributes().value(QStringLiteral("verzio")).toString(), QStringLiteral("2.0"));
    while (!reader.atEnd())
        reader.readNext();
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    const QString text = QString::fromUtf8(xml);
    const int at = text.indexOf(QStringLiteral("<pdf_tanusitvany"));
    ASSERT_GE(at, 0) << "the sheet carries the building's certificate document";
    const int start = text.indexOf(QLatin1Char('>'), at) + 1;
    const QString body = text.mid(start, text.indexOf(QStringLiteral("</pdf_tanusitvany>"), start) - start);
    const QString payload = body.contains(QStringLiteral("CDATA[")) ? body.section(QStringLiteral("CDATA["), 1).section(QStringLiteral("]]>"), 0, 0) : body;
    EXPECT_TRUE(QByteArray::fromBase64(payload.trimmed().toLatin1()).startsWith("%PDF"));
    EXPECT_TRUE(text.contains(QStringLiteral("Kiss Anna")));
    Building stored(&options);
    ASSERT_TRUE(project->FindItem(ItemCode::Building, houseRef.GroupID, houseRef.Name));
    stored.LoadFromRecord(*project);
    EXPECT_EQ(stored.EQAdmin.Order.Name, QStringLiteral("Kiss Anna"));
}

// The wizard's PDF file is chosen with the interface language's filter.
TEST_F(ETDocumentFormTest, ThePdfFilterFollowsTheInterfaceLanguage)
{
    ASSERT_TRUE(SelectEnglishUserInterface());
    QStringList filters;
    CertificateFileDialogHooks().Save = [&](QWidget *, const QString &filter, const QString &, bool, const QString &) {
        filters << filter;
        return QString(); // cancelled
    };
    auto form = Open();
    form->show();
    ToOutputs(*form);
    Click(*form, "ExportToPDFFileButton");
    form.reset();
    CertificateFileDialogHooks() = {};
    EXPECT_EQ(filters, QStringList{QStringLiteral("PDF files (*.pdf)|*.pdf|All files (*.*)|*.*")});
}
