// The alternative-systems dialog on the sample house's unit, driven through
// its named controls.

#include "SampleProjectFixture.h"

#include "energy/certificate/AlterSystems.h"
#include "energy/certificate/CertificateRun.h"
#include "energy/systems/EnergySourceTypes.h"
#include "energy/systems/HeatingEnergyItem.h"
#include "storage/EnergySources.h"
#include "reports/PrintingOptions.h"
#include "ui/certificate/AlterSystemsDocForm.h"
#include "ui/certificate/AlterSystemsForm.h"
#include "ui/certificate/CertificateDialogs.h"
#include "ui/energy/SystemsFrame.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>

namespace {

// Tests the study of alternative systems from the dialog to the stored bytes and the printed
// document. SetUp calculates the house and then the unit, because an alternative is judged against
// the unit's present consumption. Open() builds a form over the unit, the house and the shared
// options; the tests tick criteria, enter or drag in new systems and trigger the form's actions.
// What they do collects in form->Study() and form->BuildingCopy(), and goes into the unit when OK
// is clicked.
class AlterSystemsFormTest : public SampleProjectFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenSample());
        // The house is calculated first, then the unit on top of it. Later checks compare an
        // alternative with the unit's Variants[0].
        ASSERT_TRUE(house->Calculate(Context(), true, true));
        unit = ETZoneRecord(*house, 0);
        ASSERT_NE(unit, nullptr);
        // Receives the run's outcome and is dropped when SetUp ends; the tests read from the unit
        // itself.
        TUnitCalculationRun run;
        ASSERT_TRUE(RunUnitCalculation(*unit, *house, Context(), run));
    }
    std::unique_ptr<TAlterSystemsForm> Open()
    {
        // The form has no parent, so the returned pointer is its only owner. It works on the
        // fixture's options by pointer, which is how a price typed into the form can be checked
        // there.
        return std::make_unique<TAlterSystemsForm>(nullptr, *unit, *house, Context(), &options);
    }
    static void Check(QListWidget *list, std::initializer_list<int> lines, bool on)
    {
        // Lines are plain row numbers, with the headings counted. Each change of state signals the
        // form at once, so the memo can be read right after the call.
        for (int line : lines)
            list->item(line)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    // A record inside the house, not owned by the fixture.
    TETZone *unit = nullptr;
};

} // namespace

// Four biomass criteria recommend biomass; three do not. The header lines
// cannot be ticked.
TEST_F(AlterSystemsFormTest, TheMemoNamesTheGroupsWhoseCriteriaAllHold)
{
    auto form = Open();
    auto *criteria = Named<QListWidget>(*form, "CheckListBox");
    // Rows 0 to 18, headings included. The row numbers used in these tests depend on this layout,
    // so the test stops here if a criterion is added or removed.
    ASSERT_EQ(criteria->count(), 19);
    EXPECT_FALSE(criteria->item(4)->flags() & Qt::ItemIsUserCheckable);
    auto *memo = Named<QPlainTextEdit>(*form, "AlterSystemsMemo");
    // Three of the group's four criteria: the memo must stay empty until row 8 is ticked too.
    Check(criteria, {5, 6, 7}, true);
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    Check(criteria, {8}, true);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Biomassza alapú alternatív energiaellátás"));
    // 0x78 is 8 + 16 + 32 + 64, bits 3 to 6, for rows 5 to 8. The bit numbers run behind the row
    // numbers, so a row must not be used as a bit.
    EXPECT_EQ(form->Study().Flags, 0x78);
    // This single row is enough for the heat pump line, which is added below the biomass line and
    // does not replace it.
    Check(criteria, {18}, true);
    EXPECT_EQ(memo->toPlainText(),
              QStringLiteral("Biomassza alapú alternatív energiaellátás\nHőszivattyús energiaellátás"));
}

// An alternative typed in: the boiler ticked as replaced, a better boiler as
// its new system, the prices; Add evaluates it, OK stores the study in the
// unit.
TEST_F(AlterSystemsFormTest, AnAlternativeTypedInIsEvaluatedAndStoredOnOk)
{
    auto form = Open();
    auto *replaced = Named<QListWidget>(*form, "ReplacedSystemsList");
    // The heating's boiler and the hot water it also makes.
    ASSERT_EQ(replaced->count(), 2);
    EXPECT_EQ(replaced->item(0)->text(), QStringLiteral("Gázkazán"));
    EXPECT_EQ(replaced->item(1)->text(), QStringLiteral("Használati melegvíz"));
    ASSERT_EQ(form->ReplaceableSystems().size(), 2u);
    // The index is the system's place in the house's list: the boiler is 0 and the hot water 1.
    // The drag test further down passes this same index on.
    EXPECT_EQ(form->ReplaceableSystems()[0], (TReplacedSystemItem{EnergyKind::Heating, 0, -1}));
    EXPECT_EQ(form->ReplaceableSystems()[1], (TReplacedSystemItem{EnergyKind::WaterHeating, 1, -1}));
    // The copy starts without the building's systems, so whatever is found in it later is a new
    // system of the alternative.
    EXPECT_EQ(form->BuildingCopy().GetSystemCount(0), 0);

    // Add depends on the title: disabled while it is empty, enabled as soon as text arrives.
    // Modify stays disabled, as no stored alternative has been selected.
    EXPECT_FALSE(form->AddItemAction->isEnabled());
    Named<QLineEdit>(*form, "Title")->setText(QStringLiteral("Kondenzációs kazán"));
    EXPECT_TRUE(form->AddItemAction->isEnabled());
    EXPECT_FALSE(form->ModifyItemAction->isEnabled());
    replaced->item(0)->setCheckState(Qt::Checked);
    // The two prices give the extra cost of the alternative, 1300 - 100 = 1200, which returns in
    // the payback time and in the result row.
    Named<QLineEdit>(*form, "ReplacedSystemsPrice")->setText(QStringLiteral("100"));
    Named<QLineEdit>(*form, "NewSystemsPrice")->setText(QStringLiteral("1300"));
    const TEnergyItem &boiler = static_cast<EnergyBuildingSystem &>(house->Systems[0][0]).Item();
    // A clone, so that improving the boiler leaves the house's own system, the basis of the
    // comparison, as it is.
    std::unique_ptr<TEnergyItem> better = CloneEnergyItem(boiler, Context());
    // The one figure changed in the clone. The cast to a reference throws if the item is of
    // another kind, which fails the test instead of going on with a wrong object.
    dynamic_cast<THeatingEnergyItem &>(*better).Stokers[0].Ck = 1.0f;
    form->BuildingCopy().InsertSystem(EnergyBuildingSystem(std::move(better), Context()), 0);
    // The system was put into the copy behind the frame's back, so the frame has to be told to
    // list it.
    form->SystemsFrame1->FillList();
    // The gas price in the grid, per MJ.
    auto *grid = Named<QTableWidget>(*form, "PricesGrid");
    int gasRow = -1;
    // The bracket belongs to the search: without it, another source whose name merely begins with
    // the gas name would match as well.
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0)->text().startsWith(EnergySourceTypeName(EnergySource::Gas) + QStringLiteral(" [")))
            gasRow = r;
    ASSERT_GE(gasRow, 0);
    grid->item(gasRow, 1)->setText(QStringLiteral("20"));
    form->AddItemAction->trigger();

    ASSERT_EQ(form->Study().Items.size(), 1u);
    // Refers into the form's own study and is used until the end of the test, so the form has to
    // stay alive and its list must not grow meanwhile.
    const TAlterSystemItem &item = form->Study().Items[0];
    // 20 Ft/MJ is 72 Ft/kWh.
    EXPECT_FLOAT_EQ(options.EnergySourcePrice(EnergySource::Gas), 72);
    EXPECT_FLOAT_EQ(item.NewSystemsPrice, 1300);
    EXPECT_EQ(item.ReplacedSystems.size(), 1u);
    ASSERT_EQ(item.NewSystems.size(), 1);
    // With the better boiler the alternative has to need less than the unit does now; the saving
    // below follows from that.
    EXPECT_LT(item.Enren, unit->Variants[0].Consumption.GetTotal(0));
    EXPECT_GT(item.EnergyPriceSavings, 0);
    // The extra cost divided by the saving: if 300 were saved, the payback time would be 1200 /
    // 300 = 4.
    EXPECT_NEAR(item.PaybackTime, 1200 / item.EnergyPriceSavings, 1e-3);
    const QStringList rows = Rows(*form, "AlterSystemsResultList");
    ASSERT_EQ(rows.size(), 1);
    // The second column holds the extra cost of 1200, not the new systems' price of 1300.
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("Kondenzációs kazán|1200|"))) << rows[0].toStdString();
    EXPECT_FALSE(ShowsKey(rows[0]));

    // Select shows it again in the editor.
    Named<QLineEdit>(*form, "Title")->clear();
    replaced->item(0)->setCheckState(Qt::Unchecked);
    Named<QTreeWidget>(*form, "AlterSystemsResultList")->setCurrentItem(
        Named<QTreeWidget>(*form, "AlterSystemsResultList")->topLevelItem(0));
    form->SelectItemAction->trigger();
    EXPECT_EQ(Named<QLineEdit>(*form, "Title")->text(), QStringLiteral("Kondenzációs kazán"));
    EXPECT_EQ(replaced->item(0)->checkState(), Qt::Checked);
    // One and not two: showing the alternative again leaves a single copy of its system.
    EXPECT_EQ(form->BuildingCopy().GetSystemCount(0), 1);

    Named<QPlainTextEdit>(*form, "Evaluations")->setPlainText(QStringLiteral("A kazáncsere megtérül."));
    Named<QListWidget>(*form, "CheckListBox")->item(18)->setCheckState(Qt::Checked);
    Named<QPushButton>(*form, "OkButton")->click();
    TAlterSystems stored;
    // Read back into a fresh object from the unit, so the checks cover both writing and reading
    // the study and not the form's memory.
    stored.LoadFrom(*unit, Context());
    // 0x2000 is bit 13 alone, the flag of row 18, the only criterion ticked here.
    EXPECT_EQ(stored.Flags, 0x2000);
    EXPECT_EQ(stored.Evaluation, QStringLiteral("A kazáncsere megtérül."));
    ASSERT_EQ(stored.Items.size(), 1u);
    EXPECT_EQ(stored.Items[0].Title, QStringLiteral("Kondenzációs kazán"));
    EXPECT_FLOAT_EQ(stored.Items[0].Enren, item.Enren);
}

// A price that is no number is refused with the parser's message, and the
// price before it stays; moving and deleting follow the selection.
TEST_F(AlterSystemsFormTest, ABadPriceIsRefusedAndTheListKeepsItsOrder)
{
    // Hides the fixture's member of the same name, so the counts below are of this recorder's
    // messages. It is declared before the form and outlives it.
    ScriptedPrompts prompts;
    auto form = Open();
    Named<QLineEdit>(*form, "Title")->setText(QStringLiteral("A"));
    // A good price comes before the bad one, so the message has to be about the second field.
    Named<QLineEdit>(*form, "ReplacedSystemsPrice")->setText(QStringLiteral("0"));
    Named<QLineEdit>(*form, "NewSystemsPrice")->setText(QStringLiteral("sok"));
    form->AddItemAction->trigger();
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QStringLiteral("sok"))) << prompts.Messages[0].Text.toStdString();
    EXPECT_FALSE(ShowsKey(prompts.Messages[0].Text));
    // Kept with what was read before the bad number.
    ASSERT_EQ(form->Study().Items.size(), 1u);
    // The alternative is added in spite of the message; the price that could not be read stays at
    // 0.
    EXPECT_FLOAT_EQ(form->Study().Items[0].NewSystemsPrice, 0);

    Named<QLineEdit>(*form, "NewSystemsPrice")->setText(QStringLiteral("5"));
    Named<QLineEdit>(*form, "Title")->setText(QStringLiteral("B"));
    form->AddItemAction->trigger();
    ASSERT_EQ(form->Study().Items.size(), 2u);
    auto *list = Named<QTreeWidget>(*form, "AlterSystemsResultList");
    list->setCurrentItem(list->topLevelItem(0));
    // The first of two rows can only go down, and after the move the same item, now last, can no
    // longer do so.
    EXPECT_FALSE(form->MoveUpItemAction->isEnabled());
    EXPECT_TRUE(form->MoveDownItemAction->isEnabled());
    form->MoveDownItemAction->trigger();
    EXPECT_EQ(form->Study().Items[0].Title, QStringLiteral("B"));
    // The selection moves along with the item, so pressing the action again would act on the same
    // alternative.
    EXPECT_EQ(list->indexOfTopLevelItem(list->currentItem()), 1);
    EXPECT_FALSE(form->MoveDownItemAction->isEnabled());
    // Nothing is selected between the two calls: after the first deletion the remaining item has
    // to become the current one by itself.
    form->DeleteItemAction->trigger();
    form->DeleteItemAction->trigger();
    EXPECT_TRUE(form->Study().Items.empty());

    // A price grid cell that is no number stops the recalculation.
    auto *grid = Named<QTableWidget>(*form, "PricesGrid");
    ASSERT_GT(grid->rowCount(), 0);
    grid->item(0, 1)->setText(QStringLiteral("x"));
    Named<QPushButton>(*form, "RecalPricesButton")->click();
    // The messages were not cleared, so this is the total: one for the bad price earlier and one
    // for this cell.
    EXPECT_EQ(prompts.Messages.size(), 2);
    // Cancel leaves the unit's study as it was.
    const std::optional<QByteArray> before = unit->AlterSystems;
    Named<QPushButton>(*form, "CancelButton")->click();
    EXPECT_EQ(unit->AlterSystems, before);
}

// A replaced system's line dragged onto the new systems' frame brings a copy
// of the building's system into the alternative.
TEST_F(AlterSystemsFormTest, AReplacedSystemDroppedOnTheFrameBecomesANewSystem)
{
    auto form = Open();
    ASSERT_EQ(form->BuildingCopy().GetSystemCount(0), 0);
    // The source of the drag is shared state outside the mime data, which here carries only "0".
    // It has to be set before the events are sent.
    TSystemsFrame::SetForeignDragSource(house.get(), 0, form->ReplaceableSystems()[0].Index);
    QMimeData data;
    data.setData(TSystemsFrame::DragMimeType(), QByteArray("0"));
    // The events are handed straight to the frame, with no real drag going on. They keep only a
    // pointer to data, which therefore has to outlive them.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form->SystemsFrame1, &enter);
    // In a real drag Qt delivers the drop only to a widget that accepted the drag, so this check
    // comes first.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form->SystemsFrame1, &drop);
    // Reset, because it would otherwise go on pointing at this test's house after that is gone.
    TSystemsFrame::SetForeignDragSource(nullptr, 0, 0);
    ASSERT_EQ(form->BuildingCopy().GetSystemCount(0), 1);
    EXPECT_EQ(form->BuildingCopy().Systems[0][0].Name(), QStringLiteral("Gázkazán"));
    EXPECT_EQ(house->GetSystemCount(0), 2); // the heating and the hot water, as they were
}

// The study's document dialog: the costs switch kept in the printing
// options, a PDF written to the chosen file, and nothing written for a
// cancelled choice or a project file's name.
TEST_F(AlterSystemsFormTest, TheDocumentDialogWritesThePdfAndKeepsItsOptions)
{
    // The hook captures this by reference, so each assignment below decides the answer to the next
    // click.
    QString chosen;
    QStringList offered;
    CertificateFileDialogHooks().Save = [&](QWidget *, const QString &, const QString &, bool, const QString &suggested) {
        offered << suggested;
        return chosen;
    };
    // These options are shared between tests, so the switch gets a known start here and is set
    // back at the end.
    PrintingOptions().AlterSystemsPrices = true;
    const QString pdf = settingsFolder.filePath(QStringLiteral("tanulmany.pdf"));
    {
        TAlterSystemsDocForm document(nullptr, *unit, *house, Context());
        EXPECT_EQ(Named<QLineEdit>(document, "Title")->text(),
                  QStringLiteral("Alternatív energiaellátási rendszerek alkalmazhatóságának vizsgálata"));
        auto *prices = Named<QCheckBox>(document, "WithPrices");
        EXPECT_TRUE(prices->isChecked());
        prices->setChecked(false);

        chosen.clear(); // the save dialog cancelled
        Named<QPushButton>(document, "ExportToPDFFileButton")->click();
        EXPECT_FALSE(QFile::exists(pdf));
        // The choice is still empty, so this click writes nothing either; it is made for the file
        // name the dialog suggests.
        Named<QPushButton>(document, "ExportToFileButton")->click();
        // Offered as every document is: "<project> - <kind>" in the
        // project's folder.
        const QFileInfo project(Program().Project->GetFileName(false));
        const QString named = project.absoluteDir().filePath(
            project.completeBaseName() + QStringLiteral(" - Alternatív energiaellátási rendszerek alkalmazhatóságának vizsgálata"));
        // Compared before the later clicks add their own suggestions. The two names differ only in
        // the extension.
        EXPECT_EQ(offered, QStringList({named + QStringLiteral(".pdf"), named + QStringLiteral(".rtf")}));
        // A project extension in the test's own folder. No such file exists, so the refusal has to
        // come from the name.
        chosen = settingsFolder.filePath(QStringLiteral("projekt.kxp"));
        Named<QPushButton>(document, "ExportToPDFFileButton")->click();
        EXPECT_FALSE(QFile::exists(chosen)) << "a project file's name is refused";

        chosen = pdf;
        Named<QPushButton>(document, "ExportToPDFFileButton")->click();
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.read(5).startsWith("%PDF"));
        // Read while the dialog is still open, so it was the export that stored the switch and not
        // the closing.
        EXPECT_FALSE(PrintingOptions().AlterSystemsPrices) << "kept before the output";
        Named<QPushButton>(document, "Cancel")->click();
    }
    // Cancel does not take back what the export has already stored.
    EXPECT_FALSE(PrintingOptions().AlterSystemsPrices);
    // The hook refers to chosen and offered, which end with this function, so it must not stay
    // installed.
    CertificateFileDialogHooks() = {};
    PrintingOptions().AlterSystemsPrices = true;
}

// The study's PDF file is chosen with the interface language's filter.
TEST_F(AlterSystemsFormTest, TheDocumentsPdfFilterFollowsTheInterfaceLanguage)
{
    // Switched before the dialog is built, so the dialog lives in one language from the start.
    ASSERT_TRUE(SelectEnglishUserInterface());
    QStringList filters;
    CertificateFileDialogHooks().Save = [&](QWidget *, const QString &filter, const QString &, bool, const QString &) {
        filters << filter;
        return QString(); // cancelled
    };
    {
        TAlterSystemsDocForm document(nullptr, *unit, *house, Context());
        Named<QPushButton>(document, "ExportToPDFFileButton")->click();
    }
    // This fixture has no TearDown of its own to empty the hooks, and the lambda refers to the
    // local filters.
    CertificateFileDialogHooks() = {};
    EXPECT_EQ(filters, QStringList{QStringLiteral("PDF files (*.pdf)|*.pdf|All files (*.*)|*.*")});
}
