// The print selection dialog and the preview, driven offscreen through their
// named controls.

#include "support/ReportTestSupport.h"

#include "ui/printing/PrintPreviewForm.h"
#include "ui/printing/PrintingForm.h"
#include "model/fabric/reports/FabricPrintKinds.h"
#include "model/fabric/reports/PanelReport.h"
#include "reports/columns/ColumnFormat.h"

#include "core/ClipboardFormats.h"
#include "core/ItemKinds.h"
#include "core/StringResources.h"
#include "core/Languages.h"
#include "platform/Registry.h"
#include "model/fabric/FabricRegistration.h"
#include "model/fabric/Panel.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTreeWidget>

#include <map>

namespace {

// Gives each test a project database in a temporary folder with one group and two complete
// structures, Fal 1 and Fal 2. The print dialog is opened on it with list kind 2, the structures.
class PrintingFormTest : public ReportTest {
protected:
    PrintingFormTest()
    {
        // The item and print kinds are registered before the database is filled and before any
        // dialog looks them up.
        RegisterFabricItems();
        RegisterFabricPrintKinds();
        // The file name matters to a later test: the outputs are offered under its base name p.
        store = std::make_unique<TDataModuleForm>(dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true,
                                                  ContainerKind::Project);
        const qint32 group = store->CreateItem(ItemCode::PanelGroup, 0, QStringLiteral("Falak"));
        for (const char *name : {"Fal 1", "Fal 2"}) {
            // Type, surface resistances and a layer with thickness and conductivity make the
            // structure complete enough to print. A structure with just a name stops the output,
            // as a test below relies on.
            Panel p;
            p.SetName(QString::fromUtf8(name));
            p.SetType(0);
            p.Rse = 0.04f;
            p.Rsi = 0.13f;
            Layer layer;
            layer.Type = mtThick;
            layer.SetName(QStringLiteral("Beton"));
            layer.Thickness = 20;
            layer.ThermalCond = 1.5f;
            p.Layers = {layer};
            // The item is created in the group first; SaveToDB then stores the structure's data.
            store->CreateItem(ItemCode::Panel, group, p.GetName());
            // An ASSERT cannot be used in a constructor because it returns from the function, so a
            // failed save is merely recorded here.
            EXPECT_TRUE(p.SaveToDB(*store));
        }
    }
    template <typename T>
    static T *Find(QWidget &form, const char *name)
    {
        // A missing control is recorded as a failure but still returned as null. A test that wants
        // to stop there has to assert the pointer itself.
        T *w = form.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Declared before the store, so it is destroyed after it. The database is gone before its
    // folder is removed.
    QTemporaryDir dir;
    std::unique_ptr<TDataModuleForm> store;
};

// Ticks a single structure type, lets the dialog go out of scope, and reads the choice back twice:
// from the loaded options and from a second dialog.
TEST_F(PrintingFormTest, StructureTypesAreStoredOneBitPerCodeWhenTheDialogCloses)
{
    {
        // The inner block ends the form's life, and with it the dialog stores its settings. The
        // checks below have to come after that.
        TPrintingForm form(nullptr, store.get(), 2);
        QListWidget *types = Find<QListWidget>(form, "PanelTypesList");
        ASSERT_NE(types, nullptr);
        ASSERT_EQ(types->count(), 15);
        // The type code is kept in the item's user data. It is not the row number: there are 15
        // rows, and one of them has the code 33.
        for (int i = 0; i < types->count(); ++i)
            types->item(i)->setCheckState(types->item(i)->data(Qt::UserRole).toInt() == 33 ? Qt::Checked : Qt::Unchecked);
        // A first page number that is no integer does not stop the closing.
        Find<QLineEdit>(form, "FirstPageNumber")->setText(QStringLiteral("abc"));
        Find<QCheckBox>(form, "PartBox5")->setChecked(false);
    }
    EXPECT_EQ(CurrentPrintSettings().StartPageNumber, 1);
    // The options in memory are emptied first, so that what follows was really read from storage.
    PrintingOptions() = TPrintingOptions();
    LoadPrintingOptions();
    EXPECT_TRUE(PrintingOptions().HasPanelType(33));
    // Codes 1 and 33 are a telling pair. With the bits held in 32-bit arithmetic, 33 would wrap
    // round to 33 - 32 = 1 and type 1 would appear ticked.
    EXPECT_FALSE(PrintingOptions().HasPanelType(1));
    EXPECT_FALSE(PrintingOptions().PanelLayers);

    TPrintingForm again(nullptr, store.get(), 2);
    QListWidget *types = Find<QListWidget>(again, "PanelTypesList");
    for (int i = 0; i < types->count(); ++i) {
        const int code = types->item(i)->data(Qt::UserRole).toInt();
        EXPECT_EQ(types->item(i)->checkState() == Qt::Checked, code == 33) << code;
    }
}

// The part boxes can be used while the detail form is chosen. The type list needs the diagram box
// ticked in addition.
TEST_F(PrintingFormTest, DetailPartsFollowTheDetailRadio)
{
    TPrintingForm form(nullptr, store.get(), 2);
    QRadioButton *table = Find<QRadioButton>(form, "TableRadio");
    QRadioButton *detail = Find<QRadioButton>(form, "DetailRadio");
    QCheckBox *layers = Find<QCheckBox>(form, "PartBox5");
    QCheckBox *diagram = Find<QCheckBox>(form, "PartBox3");
    QListWidget *types = Find<QListWidget>(form, "PanelTypesList");
    table->click();
    EXPECT_FALSE(layers->isEnabled());
    EXPECT_FALSE(types->isEnabled());
    detail->click();
    EXPECT_TRUE(layers->isEnabled());
    // The diagram box starts in whatever state the options give it, so the list is compared with
    // the box and not with a fixed value. The box is then switched off if needed, to reach the
    // disabled state for certain.
    EXPECT_EQ(types->isEnabled(), diagram->isChecked());
    if (diagram->isChecked())
        diagram->click();
    EXPECT_FALSE(types->isEnabled());
    // Copies the state of the controls into the current print settings without printing. The
    // detail radio corresponds to mode 1.
    form.ReadControls();
    EXPECT_EQ(CurrentPrintSettings().PrintMode, 1);
}

// Hides a column through the layout a button opens, then builds a report and finds the column
// hidden there. Dialog and report meet solely through the layout stored under its name.
TEST_F(PrintingFormTest, ColumnButtonsOpenTheLayoutTheReportThenUses)
{
    TPrintingForm form(nullptr, store.get(), 2);
    QString opened;
    // Takes the place of the column settings window. It notes which layout was asked for, hides
    // one column and stores the layout as the window would.
    form.ShowColumnSettings = [&](TListHeaderFormat &format, const QString &layoutName) {
        opened = layoutName;
        ASSERT_GT(format.ColumnCount(), 0);
        // Columns are looked up by identifier, since their position can change with the user's
        // ordering. A negative position means the column is missing.
        const int position = format.PositionOf(1);
        ASSERT_GE(position, 0);
        format.GetColumn(position)->Visible = false;
        ASSERT_TRUE(WriteColumnOrder(format, ProductKeyName(), layoutName));
    };
    QPushButton *layers = Find<QPushButton>(form, "ColumnButton4");
    QPushButton *table = Find<QPushButton>(form, "ColumnButton2");
    // A column button can be used while the part it belongs to would be printed: button 2 with the
    // table, button 4 with the layers of the detail form.
    Find<QRadioButton>(form, "TableRadio")->click();
    EXPECT_TRUE(table->isEnabled());
    EXPECT_FALSE(layers->isEnabled());
    Find<QRadioButton>(form, "DetailRadio")->click();
    EXPECT_FALSE(table->isEnabled());
    QCheckBox *layerBox = Find<QCheckBox>(form, "PartBox5");
    if (!layerBox->isChecked())
        layerBox->click();
    EXPECT_TRUE(layers->isEnabled());
    layers->click();
    EXPECT_EQ(opened, QStringLiteral("LayerTableReport"));
    // An empty list of structures is enough, because the test looks at the report's columns and
    // prints nothing.
    std::vector<Reference> none;
    TPanelReport report(&none, store.get(), {});
    const int position = report.LayerColumns.PositionOf(1);
    ASSERT_GE(position, 0);
    EXPECT_FALSE(report.LayerColumns.GetColumn(position)->Visible);
    // The thermal-bridge table's layout has no resource: the report's own.
    Find<QCheckBox>(form, "PartBox31")->setChecked(true);
    // setChecked() does not send the clicked signal, so the enabled states are brought up to date
    // by hand. Clicking a button that is still disabled would do nothing.
    form.UpdateControls();
    Find<QPushButton>(form, "ColumnButton32")->click();
    EXPECT_EQ(opened, QStringLiteral("ThermalBridgeCorrectionsReport"));
}

// Exports one chosen structure to PDF, then tries to export over a project file name, and finally
// opens the materials list. The last of these cannot carry project data and sets the flag that
// says so.
TEST_F(PrintingFormTest, PdfExportOfTheCheckedStructureAndTheMaterialsFlag)
{
    const QString file = dir.filePath(QStringLiteral("out.pdf"));
    {
        TPrintingForm form(nullptr, store.get(), 2);
        // Answers the file question in place of a file dialog. An empty name stands for a
        // cancelled question.
        form.ChooseFileName = [&](QWidget *, bool pdf) { return pdf ? file : QString(); };
        QTreeWidget *tree = Find<QTreeWidget>(form, "ItemView");
        // The structures are below their group, so the search has to go down the tree. value(0)
        // gives null when nothing was found.
        QTreeWidgetItem *second = tree->findItems(QStringLiteral("Fal 2"), Qt::MatchRecursive).value(0);
        ASSERT_NE(second, nullptr);
        // A double click on a structure also switches the dialog to printing the selection.
        form.ItemDblClick(second);
        EXPECT_TRUE(Find<QRadioButton>(form, "SelectedButton")->isChecked());
        Find<QPushButton>(form, "ExportToPDFFileButton")->click();
        // The references are the structures the output was made of. One entry shows that Fal 1 was
        // left out.
        ASSERT_EQ(form.References.size(), 1u);
        EXPECT_EQ(form.References[0].Name, QStringLiteral("Fal 2"));
        EXPECT_FALSE(PrintingOptions().PrintingFlagsNoProjekt);
    }
    ASSERT_TRUE(QFile::exists(file));
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file starts with this signature, so the export wrote a document and not just an empty
    // file.
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    // A project file name is refused before anything is made.
    {
        TPrintingForm form(nullptr, store.get(), 2);
        const QString project = dir.filePath(QStringLiteral("x.kxp"));
        form.ChooseFileName = [&](QWidget *, bool) { return project; };
        Find<QPushButton>(form, "ExportToFileButton")->click();
        EXPECT_FALSE(QFile::exists(project));
        // No structures were collected either, so the name is checked before the report is put
        // together.
        EXPECT_TRUE(form.References.empty());
    }
    {
        TPrintingForm materials(nullptr, store.get(), 1);
        EXPECT_FALSE(Find<QCheckBox>(materials, "ProjektDataCheckBox")->isEnabled());
        EXPECT_FALSE(Find<QCheckBox>(materials, "ProjektNameCheckBox")->isEnabled());
    }
    // Read after the dialog is gone: the flag outlasts the dialog that set it. The structures
    // dialog above had left it off.
    EXPECT_TRUE(PrintingOptions().PrintingFlagsNoProjekt);
}

// The common structure database is not a project list: its dialog is headed
// "Közös szerkezetek", offers no project data block and prints none, and
// leaves the project's structure header alone. The project's own structures
// keep theirs.
TEST_F(PrintingFormTest, TheCommonStructuresAreHeadedAsThemselvesWithoutTheProjectsData)
{
    // Scans the files into an object of its own and then copies each language into the shared
    // list. That list is emptied first.
    TKVLanguages files;
    files.RestrictPlainFiles = false;
    files.ScanLanguageFiles(QStringLiteral(KV_RESOURCES "/languages/*.xm?"));
    Languages().ClearLanguages();
    for (const TLanguage &language : files.LanguageList())
        Languages().AddLanguage(language);
    Languages().SelectLanguage(QStringLiteral("Magyar"));
    Languages().SelectSecondLanguage(QStringLiteral("Magyar"));
    const QString commonTitle = QStringLiteral("Közös szerkezetek");
    // A second database beside the project's, of the common structures kind, with one complete
    // structure so that the export has something to print.
    TDataModuleForm common(dir.path() + QLatin1Char('/'), QStringLiteral("k.kxs"), true, ContainerKind::PanelDB);
    const qint32 group = common.CreateItem(ItemCode::PanelGroup, 0, QStringLiteral("Közös falak"));
    Panel p;
    p.SetName(QStringLiteral("Közös fal"));
    p.SetType(0);
    p.Rse = 0.04f;
    p.Rsi = 0.13f;
    Layer layer;
    layer.Type = mtThick;
    layer.SetName(QStringLiteral("Tégla"));
    layer.Thickness = 30;
    layer.ThermalCond = 0.6f;
    p.Layers = {layer};
    common.CreateItem(ItemCode::Panel, group, p.GetName());
    ASSERT_TRUE(p.SaveToDB(common));

    // Stands for the titles stored in the project, by list kind and sub-kind.
    std::map<std::pair<qint16, qint32>, QString> titles;
    // The hooks are shared by the whole program, and those set below refer to locals of this test.
    // The copy is put back before these locals go out of scope.
    const TReportHooks saved = ReportHooks();
    ReportHooks().TitleText = [&](qint16 kind, qint32 subKind, const QString &defaultText) {
        // Searched with find and not with the index operator, which would add an empty title and
        // spoil the count checked below.
        const auto found = titles.find({kind, subKind});
        return found != titles.end() ? found->second : defaultText;
    };
    ReportHooks().SetTitleText = [&](qint16 kind, qint32 subKind, const QString &text) { titles[{kind, subKind}] = text; };
    int projectBlocks = 0;
    // Counts how often the project data block is written. With the block ticked in the next line,
    // a count of 0 comes from the kind of database and not from the user's choice.
    ReportHooks().WriteProjectHeader = [&](TPrintfStringStream &) { ++projectBlocks; };
    PrintingOptions().PrintingFlagsProjektData = true;
    const QString projectsOwn = QStringLiteral("A projekt falai");
    // The key of the project's structure list: kind 2, sub-kind 0.
    titles[{2, 0}] = projectsOwn;

    const QString file = dir.filePath(QStringLiteral("common.pdf"));
    // A project is open beside the common database.
    Program().Project = store.get();
    {
        TPrintingForm form(nullptr, &common, 2);
        // The project has a title of its own stored for this list kind, and still the common title
        // is offered.
        EXPECT_EQ(Find<QLineEdit>(form, "Title")->text(), commonTitle);
        EXPECT_FALSE(Find<QCheckBox>(form, "ProjektDataCheckBox")->isEnabled());
        form.ChooseFileName = [&](QWidget *, bool pdf) { return pdf ? file : QString(); };
        Find<QPushButton>(form, "ExportToPDFFileButton")->click();
        EXPECT_TRUE(PrintingOptions().PrintingFlagsNoProjekt);
        EXPECT_EQ(CurrentPrintSettings().ReportTitle, commonTitle);
    }
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(projectBlocks, 0);
    // Still the one title set above: the export of the common list neither changed it nor stored
    // another under a different key.
    EXPECT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[std::make_pair(qint16(2), qint32(0))], projectsOwn);
    // The ticked project data block stays ticked for the project's lists.
    EXPECT_TRUE(PrintingOptions().PrintingFlagsProjektData);
    {
        // The same list kind on the project's own database brings back its title and its data
        // block, so nothing of the common dialog lingers.
        TPrintingForm form(nullptr, store.get(), 2);
        EXPECT_EQ(Find<QLineEdit>(form, "Title")->text(), projectsOwn);
        EXPECT_TRUE(Find<QCheckBox>(form, "ProjektDataCheckBox")->isEnabled());
    }
    EXPECT_FALSE(PrintingOptions().PrintingFlagsNoProjekt);
    // The pointer is cleared before the fixture destroys the database it points to.
    Program().Project = nullptr;
    ReportHooks() = saved;
}

// The page header the dialog offers is the document's: its default comes in
// the document language, and only a header the user typed is kept in the
// project, so that the default follows the next print's language.
TEST_F(PrintingFormTest, TheDefaultHeaderFollowsTheDocumentLanguageAndOnlyATypedOneIsKept)
{
    // The files of all languages are needed, because the header is expected in English and in
    // Hungarian by turns.
    TKVLanguages files;
    files.RestrictPlainFiles = false;
    files.ScanLanguageFiles(QStringLiteral(KV_RESOURCES "/languages/*.xm?"));
    Languages().ClearLanguages();
    for (const TLanguage &language : files.LanguageList())
        Languages().AddLanguage(language);
    Languages().SelectLanguage(QStringLiteral("Magyar"));
    std::map<std::pair<qint16, qint32>, QString> titles;
    const TReportHooks saved = ReportHooks();
    ReportHooks().TitleText = [&](qint16 kind, qint32 subKind, const QString &defaultText) {
        const auto found = titles.find({kind, subKind});
        return found != titles.end() ? found->second : defaultText;
    };
    ReportHooks().SetTitleText = [&](qint16 kind, qint32 subKind, const QString &text) { titles[{kind, subKind}] = text; };
    const QString file = dir.filePath(QStringLiteral("out.pdf"));
    // Makes one export in the given document language and returns the header the dialog offered
    // before any typing. An empty second argument leaves the offered header as it is.
    const auto print = [&](const QString &language, const QString &typed) {
        // Chosen before the dialog is made, since the header is read from the fresh dialog in the
        // next step.
        Languages().SelectSecondLanguage(language);
        TPrintingForm form(nullptr, store.get(), 2);
        const QString offered = Find<QLineEdit>(form, "Title")->text();
        if (!typed.isEmpty())
            Find<QLineEdit>(form, "Title")->setText(typed);
        form.ChooseFileName = [&](QWidget *, bool pdf) { return pdf ? file : QString(); };
        Find<QPushButton>(form, "ExportToPDFFileButton")->click();
        // The printed header is the typed one or, without typing, the offered one, even though the
        // latter is not stored.
        EXPECT_EQ(CurrentPrintSettings().ReportTitle, typed.isEmpty() ? offered : typed);
        return offered;
    };
    // The window speaks Hungarian; an English document is headed in English.
    EXPECT_EQ(print(QStringLiteral("English"), {}), QStringLiteral("Structures"));
    EXPECT_TRUE(titles.empty()) << "the default header is not stored";
    EXPECT_EQ(print(QStringLiteral("Magyar"), {}), QStringLiteral("Szerkezetek"));
    EXPECT_TRUE(titles.empty());
    // A typed header stays, in whichever language the next print comes.
    print(QStringLiteral("Magyar"), QStringLiteral("A ház falai"));
    EXPECT_EQ(titles.size(), 1u);
    // The document is English, but the stored Hungarian header wins over the English default.
    EXPECT_EQ(print(QStringLiteral("English"), {}), QStringLiteral("A ház falai"));
    ReportHooks() = saved;
}

// The clipboard and file exports say on the dialog what they wrote: the
// report's title and the size of the RTF document, or the file's name.
TEST_F(PrintingFormTest, TheExportsSayWhatTheyWrote)
{
    TKVLanguages files;
    files.RestrictPlainFiles = false;
    files.ScanLanguageFiles(QStringLiteral(KV_RESOURCES "/languages/*.xm?"));
    Languages().ClearLanguages();
    for (const TLanguage &language : files.LanguageList())
        Languages().AddLanguage(language);
    Languages().SelectLanguage(QStringLiteral("Magyar"));
    Languages().SelectSecondLanguage(QStringLiteral("Magyar"));
    MemoryClipboard clipboard;
    // Sends clipboard output to the object in memory while it is in scope, so the test does not
    // touch the system clipboard.
    const ScopedClipboardSink sink(&clipboard);
    TPrintingForm form(nullptr, store.get(), 2);
    QLabel *status = Find<QLabel>(form, "OutputStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->text().isEmpty());
    Find<QPushButton>(form, "ExportButton")->click();
    // The RTF content is filed under a format name that comes from the string resources.
    const std::optional<QByteArray> rtf = clipboard.Content.Get(StringResource(480));
    ASSERT_TRUE(rtf.has_value());
    const QString title = Find<QLineEdit>(form, "Title")->text();
    ASSERT_FALSE(title.isEmpty());
    // The size leaves out one byte of the clipboard data and is rounded up to whole kilobytes.
    // With 2050 bytes on the clipboard this is (2049 + 1023) / 1024 = 3 in whole-number division.
    EXPECT_EQ(status->text(), QStringLiteral("A vágólapra másolva: %1 (RTF, %2 kB)")
                                  .arg(title)
                                  .arg((rtf->size() - 1 + 1023) / 1024));

    const QString file = dir.filePath(QStringLiteral("szerkezetek.rtf"));
    form.ChooseFileName = [&](QWidget *, bool) { return file; };
    Find<QPushButton>(form, "ExportToFileButton")->click();
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(status->text(), QStringLiteral("A fájl elkészült: ") + QDir::toNativeSeparators(file));
}

// A structure saved with a name and nothing else joins the two complete ones. The whole output is
// stopped, no file is made, and one message names the culprit.
TEST_F(PrintingFormTest, AnIncompleteStructureStopsTheOutputWithItsName)
{
    Panel empty;
    empty.SetName(QStringLiteral("Üres"));
    store->CreateItem(ItemCode::Panel, 0, empty.GetName());
    ASSERT_TRUE(empty.SaveToDB(*store));
    const QString file = dir.filePath(QStringLiteral("none.pdf"));
    TPrintingForm form(nullptr, store.get(), 2);
    form.ChooseFileName = [&](QWidget *, bool) { return file; };
    Find<QPushButton>(form, "ExportToPDFFileButton")->click();
    EXPECT_FALSE(QFile::exists(file));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QStringLiteral("Üres")));
}

// Walks a report of several pages and tries page numbers at both ends of the range. The page is
// counted from 0 inside and shown from 1 to the user.
TEST_F(PrintingFormTest, PreviewPagesAreWalkedAndAPageNumberOutsideIsRefused)
{
    std::vector<Reference> refs;
    // Forty references to the two stored structures in turn: i % 2 gives Fal 1, Fal 2, Fal 1 and
    // so on. The detail form and a forced new page make enough pages of them.
    for (int i = 0; i < 40; ++i)
        refs.push_back({ItemCode::Panel, QStringLiteral("Fal %1").arg(1 + i % 2), store->CurrentItemGroup()});
    CurrentPrintSettings().PrintMode = 1;
    programOptions.ForceNewPage = true;
    TPanelReport report(&refs, store.get(), {});
    // Builds the pages. The page count and the preview window depend on it, so it comes first.
    report.Preview(nullptr);
    // Three pages are the least the steps below need: page 2 must have a page after it, and page 3
    // must be a valid target.
    ASSERT_GE(report.PageCount(), 3);
    TPrintPreviewForm preview(nullptr, &report);
    QLabel *label = Find<QLabel>(preview, "PageNumber");
    preview.LastExecute();
    EXPECT_EQ(label->text(), QStringLiteral("  %1/%1").arg(report.PageCount()));
    EXPECT_FALSE(Find<QAction>(preview, "Next")->isEnabled());
    // Calling Next on the last page changes nothing, even when it is reached past the disabled
    // action. The index stays at the count minus 1.
    preview.NextExecute();
    EXPECT_EQ(preview.CurrentPage, report.PageCount() - 1);
    preview.FirstExecute();
    preview.NextExecute();
    EXPECT_EQ(label->text(), QStringLiteral("  2/%1").arg(report.PageCount()));
    EXPECT_TRUE(Find<QAction>(preview, "Previous")->isEnabled());

    // Told the number of pages and the current page, 2. A refused entry must leave that choice as
    // it is.
    TGotoPageForm go(nullptr, qint16(report.PageCount()), 2);
    QLineEdit *number = Find<QLineEdit>(go, "PageNumber");
    // The nearest numbers outside the range, one on each side.
    for (const QString &refused : {QStringLiteral("0"), QString::number(report.PageCount() + 1)}) {
        number->setText(refused);
        go.OKClick();
        EXPECT_EQ(go.ChosenPage, 2);
        // The prompt has not been accepted, which would have set the result to 1.
        EXPECT_EQ(go.result(), 0);
    }
    number->setText(QStringLiteral("3"));
    go.OKClick();
    EXPECT_EQ(go.ChosenPage, 3);
}

// The preview is opened through the dialog's hook, which receives the finished report. The zoom
// set there is looked for in a preview made later for a different report.
TEST_F(PrintingFormTest, PreviewShowsThePagesAndKeepsItsZoom)
{
    int shown = 0;
    TPrintingForm form(nullptr, store.get(), 2);
    form.ShowPreview = [&](TBReport &report) {
        ++shown;
        TPrintPreviewForm preview(nullptr, &report);
        QLabel *label = Find<QLabel>(preview, "PageNumber");
        EXPECT_EQ(label->text(), QStringLiteral("  1/%1").arg(report.PageCount()));
        // The page count depends on the printer's page, so this check applies when there is just
        // one. With no page to go to, all four actions are off.
        if (report.PageCount() == 1) {
            for (const char *name : {"First", "Previous", "Next", "Last"})
                EXPECT_FALSE(Find<QAction>(preview, name)->isEnabled()) << name;
        }
        QComboBox *zoom = Find<QComboBox>(preview, "ZoomComboBox");
        zoom->setEditText(QStringLiteral("120"));
        preview.ZoomComboBoxChange();
        EXPECT_EQ(PreviewZoom(), 120);
        // Computed in whole numbers, multiplying before dividing, so that the rounding matches
        // that of the preview.
        EXPECT_EQ(preview.PageImageSize().width(), report.ScreenPageSize.width() * 120 / 100);
        // A text that is no number brings the zoom back to 100. The next entry, with a percent
        // sign, sets it to 120 again for the check at the end.
        zoom->setEditText(QStringLiteral("abc"));
        preview.ZoomComboBoxChange();
        EXPECT_EQ(PreviewZoom(), 100);
        zoom->setEditText(QStringLiteral("120%"));
        preview.ZoomComboBoxChange();
    };
    Find<QPushButton>(form, "Preview")->click();
    EXPECT_EQ(shown, 1);
    // The next preview opens at the zoom last used, as the box's text.
    std::vector<Reference> refs;
    TBReport empty(&refs, store.get(), {});
    empty.Preview(nullptr);
    TPrintPreviewForm next(nullptr, &empty);
    EXPECT_EQ(Find<QComboBox>(next, "ZoomComboBox")->currentText(), QStringLiteral("120%"));
}

// With the English language file every text the print dialog, the preview
// and its page prompt show is English: no caption, tool tip or action is
// left in the Hungarian of the forms' design.
TEST_F(PrintingFormTest, ThePrintDialogsSpeakEnglish)
{
    TKVLanguages files;
    files.RestrictPlainFiles = false;
    files.ScanLanguageFiles(QStringLiteral(KV_RESOURCES "/languages/*.xm?"));
    Languages().ClearLanguages();
    // Each language is copied, not referenced, because its user interface flag is changed before
    // it is added. English ends up as the single language for the windows.
    for (TLanguage language : files.LanguageList()) {
        language.UserInterface = language.Name == QStringLiteral("English");
        Languages().AddLanguage(language);
    }
    // The program options, which the print dialog reads, choose English
    // for the windows and the documents.
    {
        // Written before the print dialog is made. The second argument of OpenKey creates the key
        // if it is not there yet.
        TRegistry registry;
        ASSERT_TRUE(OpenProductRegistryKey(registry));
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("ProgramOptions"), true));
        registry.WriteString(QStringLiteral("LanguageID"), QStringLiteral("English"));
        registry.WriteString(QStringLiteral("PrintingLanguageID"), QStringLiteral("English"));
    }
    Languages().SelectLanguage(QStringLiteral("English"));
    ASSERT_NE(Languages().Current(), nullptr);
    ASSERT_EQ(Languages().Current()->Name, QStringLiteral("English"));
    // Finds Hungarian by its accented letters. Words written without them, such as Mind or Vissza,
    // are listed one by one and matched as whole words.
    const QRegularExpression hungarian(QStringLiteral("[áéíóöőúüűÁÉÍÓÖŐÚÜŰ]|\\b(és|Mind|Nyomtat|Vissza|Elvet|Súgó)\\b"));
    // Collects what a window can show: its title, tool tips, actions, and the texts of buttons,
    // labels and group boxes at any depth. Other kinds of widget contribute their tool tip.
    const auto texts = [](QWidget &form) {
        QStringList all{form.windowTitle(), form.toolTip()};
        for (QAction *a : form.findChildren<QAction *>())
            all << a->text() << a->toolTip();
        for (QWidget *w : form.findChildren<QWidget *>()) {
            all << w->toolTip();
            if (auto *b = qobject_cast<QAbstractButton *>(w))
                all << b->text();
            if (auto *l = qobject_cast<QLabel *>(w))
                all << l->text();
            if (auto *g = qobject_cast<QGroupBox *>(w))
                all << g->title();
        }
        return all;
    };
    std::vector<Reference> refs{{ItemCode::Panel, QStringLiteral("Fal 1"), store->CurrentItemGroup()}};
    TPanelReport report(&refs, store.get(), {});
    report.Preview(nullptr);
    TPrintingForm printing(nullptr, store.get(), 2);
    TPrintPreviewForm preview(nullptr, &report);
    TGotoPageForm go(nullptr, 1, 1);
    // The list's type is spelled out because the three pointers have different types and none
    // could be deduced.
    for (QWidget *form : std::initializer_list<QWidget *>{&printing, &preview, &go})
        for (const QString &text : texts(*form))
            EXPECT_FALSE(hungarian.match(text).hasMatch()) << form->objectName().toStdString() << ": " << text.toStdString();
    // An empty caption would pass the search for Hungarian too. These two checks show that the
    // English texts are really there.
    EXPECT_EQ(Find<QAction>(preview, "First")->text(), QStringLiteral("First page"));
    EXPECT_EQ(Find<QPushButton>(printing, "Cancel")->text(), QStringLiteral("Back"));
}

} // namespace

namespace {

// A print to a PDF printer set up without a file: what the user chooses is
// the printer's file for that print only; nothing is asked of a printer
// that has its file.
TEST_F(PrintingFormTest, APdfPrinterWithoutAFileTakesTheChosenFileForOnePrint)
{
    const QString chosen = dir.filePath(QStringLiteral("nyomtatas.pdf"));
    const QString project = dir.filePath(QStringLiteral("projekt.kxp"));
    const QString preset = dir.filePath(QStringLiteral("beallitott.pdf"));
    // One row for each way the choice can go. Asked tells whether the user is asked, Ready whether
    // the print may go on, and During which file the printer has in the meantime.
    struct Case {
        const char *Name;
        QString PrinterFile, Choice;
        bool Asked, Ready;
        QString During;
    } cases[] = {
        {"chosen", QString(), chosen, true, true, chosen},
        {"cancelled", QString(), QString(), true, false, QString()},
        {"project file refused", QString(), project, true, false, QString()},
        {"printer with its file", preset, chosen, false, true, preset},
    };
    for (const Case &c : cases) {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(c.PrinterFile);
        bool asked = false;
        {
            // The question is asked while the scope is being made, and the chosen name is put on
            // the printer for as long as the scope lives.
            const TPrintFileScope scope(printer, [&] {
                asked = true;
                return c.Choice;
            });
            EXPECT_EQ(asked, c.Asked) << c.Name;
            EXPECT_EQ(scope.Ready(), c.Ready) << c.Name;
            EXPECT_EQ(printer.outputFileName(), c.During) << c.Name;
        }
        // After the scope the printer has its own setting again: empty in the first three cases,
        // the preset file in the last. The next print would therefore ask anew.
        EXPECT_EQ(printer.outputFileName(), c.PrinterFile) << c.Name;
    }
    EXPECT_FALSE(QFile::exists(project));
}

// The outputs' files are offered under the project's name and the
// document's kind, in the project's folder.
TEST_F(PrintingFormTest, OutputsAreOfferedUnderTheProjectsNameAndTheDocumentKind)
{
    // The one text defined is the name of print category 2, the list kind the dialog is opened
    // with. In the name with forbidden characters, runs of blanks shrink to one and the end is
    // trimmed, which gives Fal ablak U.
    TestLanguages langs;
    langs.Add(QStringLiteral("Magyar"), true, true, {{"IDS_PRINTCATEGORY+2", "Szerkezetek"}});
    langs.Install();
    Program().Project = store.get();
    TPrintingForm form(nullptr, store.get(), 2);
    // The expected folder is taken from the database's own file, so the test does not depend on
    // where the temporary folder lies.
    const QString folder = QFileInfo(store->GetFileName(false)).absolutePath();
    EXPECT_EQ(form.SuggestedFileName(true).toStdString(),
              QDir(folder).filePath(QStringLiteral("p - Szerkezetek.pdf")).toStdString());
    EXPECT_EQ(form.SuggestedFileName(false).toStdString(),
              QDir(folder).filePath(QStringLiteral("p - Szerkezetek.rtf")).toStdString());
    // What a file name cannot hold becomes a blank.
    EXPECT_EQ(SuggestedOutputFileName(QStringLiteral("Fal/ablak: \"U\""), QStringLiteral(".pdf")).toStdString(),
              QDir(folder).filePath(QStringLiteral("p - Fal ablak U.pdf")).toStdString());
    // Without a project there is neither a name to put in front nor a folder, and the bare
    // document name with its extension remains.
    Program().Project = nullptr;
    EXPECT_EQ(SuggestedOutputFileName(QStringLiteral("Szerkezetek"), QStringLiteral(".pdf")).toStdString(),
              "Szerkezetek.pdf");
}

} // namespace
