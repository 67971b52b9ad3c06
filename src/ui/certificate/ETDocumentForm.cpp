/*
 * Runs the wizard that makes the certificate document of a building or of one of its units. The
 * first page loads the chosen building into a working copy, collects the chosen structures and
 * calculates; later pages edit that copy, and the last one prints, previews or exports it.
 * StorePage and LoadPage move data between the current page and the copy, NextClick and PrevClick
 * choose the page, and WriteBackBuilding saves the copy to the project. The rules in force decide
 * the route: the administrative, assessment and photo pages belong to the older rules. Each output
 * first stores the settings, then confirms the calculation, then builds its report.
 */
#include "ETDocumentForm.h"

#include "CertificateDialogs.h"
#include "CertificateFormSupport.h"
#include "LechnerAdminForm.h"
#include "VATIAdminForm.h"
#include "ui_ETDocumentForm.h"

#include "app/dialogs/AboutForm.h"
#include "app/dialogs/Hierarchy.h"
#include "app/dialogs/ModalRunner.h"
#include "core/CalculationPump.h"
#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/SafeFormat.h"
#include "core/TextHelpers.h"
#include "widgets/ControlHelpers.h"
#include "widgets/KeyedTextControls.h"
#include "widgets/RadioGroup.h"
#include "core/ProgramState.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/certificate/CertificateChecks.h"
#include "energy/certificate/CertificateWizardSteps.h"
#include "energy/certificate/ETZone.h"
#include "energy/certificate/BuildingChecks.h"
#include "energy/certificate/registry/UnitUploadFile.h"
#include "energy/reports/CertificateReports.h"
#include "energy/reports/OlderRegistryFile.h"
#include "energy/zones/ZoneInfo.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingCategory.h"
#include "model/buildings/BuildingsTable.h"
#include "model/fabric/Panel.h"
#include "model/tables/EnvelopeRows.h"
#include "platform/Registry.h"
#include "platform/Xml.h"
#include "platform/XmlPullParser.h"
#include "reports/MultiPicture.h"
#include "reports/PrintingOptions.h"
#include "reports/Report.h"
#include "reports/RtfHtml.h"
#include "ui/printing/OutputStatus.h"
#include "ui/printing/PrintPreviewForm.h"
#include "widgets/listview/ChangeHeaderForm.h"
#include "storage/DataModuleForm.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"
#include "widgets/controls/TreeWidgetView.h"
#include "widgets/DiscardQuestion.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidgetItemIterator>
#include <QDate>
#include <QDir>
#include <QMenu>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QTabBar>

#include <algorithm>
#include <optional>

namespace {

QString WizardText(const QString &key)
{
    return Languages().TextOrKey(key);
}

// The file dialogs' filters, in the interface's language.
QString WizardXmlFilter()
{
    return Languages().TextOrKey(QStringLiteral("IDS_XML"));
}

// The table layouts of the document: button, format, registry name, and
// under which rules it is offered (0 always, 1 older rules, 2 2023 rules).
struct WizardTableLayout {
    const char *Button;
    // A null Format marks the consumption table, whose format and registry name depend on the
    // rules and are chosen when the button is clicked.
    const char *Format;
    const char *Registry;
    int Rules;
};
const WizardTableLayout WizardTableLayouts[] = {
    {"LayersButton", "PanelLayersTitle", "LayerTableReport2", 0},
    {"BoundarisButton", "BuildingEnergeticTitle", "BuildingEnergeticTableReport", 0},
    {"AirCanalsButton", "AirCanalTitle", "AirCanalTableReport", 0},
    {"ETInputsButton", "ETInputTitle", "ETInputTitleReport", 1},
    {"ThermalBridgesButton", "ThermalBridgeCorrections", "ThermalBridgeCorrectionsReport2", 0},
    {"ConsumptionsButton", nullptr, nullptr, 0},
    {"HeatMassButton", "HeatMassTitle", "HeatMassFormatTableReport", 0},
    {"UsingZoneButton", "ZoneType", "ZoneTypeReport", 2},
    {"TermicZoneButton", "TermicZone", "TermicZoneReport", 2},
    {"CalcZoneButton", "CalcZoneResults", "CalcZoneResultReport", 2},
    {"SystemQualifyButton", "SystemSumTable", "SystemSumTableReport", 2},
    {"PanelRenoButton", "PanelReno", "PanelRenoReport", 0},
};

// Without program options the margins keep the defaults of TMarginsMM.
TMarginsMM WizardMargins(const TProgramOptions *options)
{
    TMarginsMM margins;
    if (options)
        margins = {options->Margins.Left, options->Margins.Top, options->Margins.Right, options->Margins.Bottom};
    return margins;
}

// Stored names may carry backslashes, which QFileInfo does not split at on every platform, so they
// are turned first: "D:\img\a.jpg" gives "a.jpg".
QString WizardFileNameOnly(const QString &stored)
{
    QString name = stored;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFileInfo(name).fileName();
}

// Places the widgets of the grid that are not hidden one after the other,
// columns to a row, in their order; hidden ones leave the grid and no gap.
void CloseUpGridOfButtons(QGridLayout &grid, int columns)
{
    // The widgets are gathered before any is taken out, because removing one shifts the indexes of
    // the grid's items.
    std::vector<std::pair<std::pair<int, int>, QWidget *>> placed;
    for (int i = 0; i < grid.count(); ++i) {
        int row = 0, column = 0, rows = 0, spans = 0;
        grid.getItemPosition(i, &row, &column, &rows, &spans);
        if (QWidget *w = grid.itemAt(i)->widget())
            placed.push_back({{row, column}, w});
    }
    // The grid counts its items in the order they were added, which need not be the order on
    // screen. The pairs compare by row first and column second, so the buttons keep their reading
    // order.
    std::sort(placed.begin(), placed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    // Taking a widget out of the layout neither hides nor deletes it; it stays a child of the page
    // and findChild still reaches it.
    for (const auto &entry : placed)
        grid.removeWidget(entry.second);
    int at = 0;
    for (const auto &entry : placed) {
        QWidget *w = entry.second;
        // A hidden one (the rules in force have no such table) stays out.
        if (w->isHidden())
            continue;
        // With three columns the fifth visible button has at = 4 and lands in row 1, column 1.
        grid.addWidget(w, at / columns, at % columns);
        ++at;
    }
}

// Slashes are replaced one for one, so a position found in the changed copy fits the stored text
// too, and the folder keeps its own slashes: "D:\img\a.jpg" has its last separator at 6 and gives
// "D:\img". A bare file name gives an empty folder.
QString WizardFolderOf(const QString &stored)
{
    QString name = stored;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype cut = name.lastIndexOf(QLatin1Char('/'));
    QString folder = cut < 0 ? QString() : stored.left(cut);
    return folder;
}

} // namespace

// The controls are filled from the project and the printing options before the signals are
// connected, so filling runs no handler. What a handler would have done is called directly where
// it is needed, and the snapshot of the settings comes last, when everything shows its opening
// value.
TETDocumentForm::TETDocumentForm(QWidget *owner, const ProjectContext &context, TProjektData *projektData)
    : TKVDialog(owner, HelpContext), m_ui(std::make_unique<Ui::TETDocumentForm>()), m_context(context),
      m_projektData(projektData)
{
    m_ui->setupUi(this);
    // The rows follow the order of CertificatePanelTypeCodes. Loading and storing the ticks use
    // the row number as the index into that table, so the list must not be sorted or added to
    // elsewhere.
    for (qint16 code : CertificatePanelTypeCodes) {
        auto *item = new QListWidgetItem(Languages().GetLanguageText(QStringLiteral("IDS_PANELTYPES+%1").arg(code)),
                                         m_ui->PanelTypes);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    FinishForm();
    // The wizard asks about its changed settings itself (reject).
    SetAsksBeforeDiscarding(*this, false);
    // The pages are changed by the buttons alone; a visible tab bar would let the user pass by
    // StorePage.
    m_ui->PageControl->tabBar()->hide();
    // The building and the unit boxes start at one place.
    const int captionWidth = std::max(m_ui->BuildingLabel->sizeHint().width(), m_ui->ETZonesLabel->sizeHint().width());
    m_ui->BuildingLabel->setMinimumWidth(captionWidth);
    m_ui->ETZonesLabel->setMinimumWidth(captionWidth);

    // Relative picture and PDF names resolve against the project's folder.
    m_previousCurrentDir = QDir::currentPath();
    // The current folder belongs to the whole process, which is why the previous one is remembered
    // above and put back in the destructor.
    if (!ProjectFolder().isEmpty())
        QDir::setCurrent(ProjectFolder());

    const TProjektOptions *options = context.ProjektOptions;
    // A norm of 8 or more selects the 2023 rules; 7 or less, or no project options, selects the
    // older ones. The flag is set once here and decides the pages, the buttons and the kind of
    // report for the wizard's whole life.
    m_rules2023 = options && options->Energetic.EPBDCalculationNorm > 7;
    m_building = std::make_unique<Building>(options, context.ProgramOptions);
    m_buildings = std::make_unique<BuildingsTable>(context);
    for (const BuildingsTableItem &row : m_buildings->items)
        m_ui->BuildingName->addItem(row.name);
    // A single building is chosen at once. With several, none is, and the first page cannot be
    // left until the user picks one, because LoadSelectedBuilding fails on index -1.
    m_ui->BuildingName->setCurrentIndex(m_buildings->count() == 1 ? 0 : -1);
    if (m_rules2023) {
        // The box is not connected yet, so its change just above has filled no units.
        if (m_ui->BuildingName->currentIndex() >= 0)
            FillETZones();
    } else {
        for (QWidget *w : {static_cast<QWidget *>(m_ui->UsingZoneButton), static_cast<QWidget *>(m_ui->TermicZoneButton),
                           static_cast<QWidget *>(m_ui->CalcZoneButton), static_cast<QWidget *>(m_ui->SystemQualifyButton),
                           static_cast<QWidget *>(m_ui->ETZonePanel)})
            w->hide();
    }

    m_hierarchy = std::make_unique<THierarchy>(m_ui->ItemView, nullptr, 0, 0);
    FillStructureTree();
    // m_shiftDown is what ItemViewDblClick consults to tell a plain double click on a group from
    // one with Shift.
    FollowShiftTicks(m_ui->ItemView, m_shiftDown);

    // The document settings of the printing options.
    const TPrintingOptions &o = PrintingOptions();
    m_ui->PanelLayers->setChecked(o.PanelLayers);
    m_ui->Diagram->setChecked(o.PanelDiagram);
    m_ui->Report->setChecked(o.PanelReport);
    m_ui->ThermalBridges->setChecked(o.PanelThermalBridges);
    m_ui->UAssessment->setChecked(o.PanelUAssessment);
    m_ui->ThermalBridgePict->setChecked(o.ThermalBridgePict);
    for (int i = 0; i < m_ui->PanelTypes->count(); ++i)
        m_ui->PanelTypes->item(i)->setCheckState(o.HasPanelType(CertificatePanelTypeCodes[size_t(i)]) ? Qt::Checked
                                                                                                       : Qt::Unchecked);
    m_ui->Consumptions->setChecked(o.BuildingConsumptions);
    m_ui->HeatMass->setChecked(o.BuildingHeatMass);
    m_ui->Renewable->setChecked(o.BuildingRenewable);
    m_ui->RatingEP->setChecked(o.BuildingRatingEP);
    m_ui->FirstPagedtSummerLimit->setChecked(o.ETReportFirstPagedtSummerLimit);
    m_ui->FirstPagedtSummerComment->setChecked(o.ETReportFirstPagedtSummerComment);
    m_ui->FirstPageSuggestion->setChecked(o.ETReportFirstPageSuggestion);
    m_ui->FirstPageOtherComment->setChecked(o.ETReportFirstPageOtherComment);
    m_ui->PredefinedTables->setChecked(o.ETReportPredefinedTables);
    // A stored value outside the three choices is brought to the nearest one, so that a button is
    // always set.
    SetRadioGroupIndex(m_ui->CompactPanelReno, std::clamp(o.CompactPanelReno, 0, 2));
    // The box's clicked signal comes from the user alone and not from setChecked, so the layout
    // buttons are brought in line with the loaded tick here.
    PredefinedTablesClick();

    if (m_rules2023) {
        m_ui->Panel21->hide();
        m_ui->Renewable->hide();
        m_ui->ETInputsButton->hide();
    } else {
        m_ui->CompactPanelReno->hide();
        // The dash is the choice of no new category; StoreAssessmentPage turns it into an empty
        // text.
        m_ui->NewCategory->addItem(QStringLiteral("-"));
        FillItemsFromTexts(m_ui->NewCategory,
                           GetETCategoryIDPrefix(options ? options->Energetic.EPBDCalculationNorm : 0));
        FillItemsFromTexts(m_ui->PurposeOfMaking, QStringLiteral("IDS_PURPOSEOFMAKING+"));
        FillItemsFromTexts(m_ui->HeritageProtection, QStringLiteral("IDS_HERITAGEOFPROTECTION+"));
        FillItemsFromTexts(m_ui->ConnectionType, QStringLiteral("IDS_CONNECTIONTYPE+"));
    }
    // The groups keep their own height beside the structure-type list, and
    // the table buttons the rules offer close up without gaps.
    m_ui->Layout159->addStretch(1);
    CloseUpGridOfButtons(*m_ui->Grid161, 3);
    m_ui->PrinterName->setText(PrinterDisplayText(CurrentPrinter()));
    m_ui->UseFullPath->setChecked(context.ProgramOptions && context.ProgramOptions->ReadUseFullPath());
    m_ui->PhotoAlbum->setColumnWidth(0, 100);
    m_ui->PhotoAlbum->setColumnWidth(1, 100);
    m_ui->PhotoAlbum->setColumnWidth(2, 300);
    m_ui->OtherPDFFiles->setColumnWidth(0, 150);
    m_ui->OtherPDFFiles->setColumnWidth(1, 380);
    UpdatePhotoButtons();
    UpdatePDFButtons();

    // The last page ends the wizard with "Bezár", which keeps what it
    // wrote; "Elvet" is never the button Enter presses.
    m_close = new QPushButton(Languages().TextOrKey(QStringLiteral("IDS_ETDOCCLOSE")), this);
    m_close->setObjectName(QStringLiteral("CloseButton"));
    m_close->hide();
    // Takes the index Cancel has now, so the button stands directly before it.
    m_ui->Layout180->insertWidget(m_ui->Layout180->indexOf(m_ui->Cancel), m_close);
    m_ui->Cancel->setAutoDefault(false);
    m_ui->Cancel->setDefault(false);
    m_resultText = new QTextEdit(m_ui->ActionTabSheet);
    m_resultText->setObjectName(QStringLiteral("ResultText"));
    m_resultText->setReadOnly(true);
    m_resultText->setMinimumHeight(90);
    m_resultText->setMaximumHeight(150);
    m_ui->Layout178->insertWidget(1, m_resultText);
    m_outputStatus = AddOutputStatusLine(*this, *m_ui->Layout173);

    ShowPage(m_ui->FirstTabSheet);
    m_ui->Prev->hide();

    connect(m_ui->Next, &QPushButton::clicked, this, &TETDocumentForm::NextClick);
    connect(m_ui->Prev, &QPushButton::clicked, this, &TETDocumentForm::PrevClick);
    connect(m_ui->Cancel, &QPushButton::clicked, this, &TETDocumentForm::reject);
    connect(m_close, &QPushButton::clicked, this, &TETDocumentForm::CloseClick);
    connect(m_ui->BuildingName, &QComboBox::currentIndexChanged, this, &TETDocumentForm::BuildingNameChange);
    connect(m_ui->ItemView, &QTreeWidget::itemDoubleClicked, this, &TETDocumentForm::ItemViewDblClick);
    m_ui->ItemView->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position of the request is relative to the tree's viewport, not to its frame, so the
    // viewport does the mapping.
    connect(m_ui->ItemView, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        menu.addAction(m_ui->ReverseSelectionItem);
        menu.exec(m_ui->ItemView->viewport()->mapToGlobal(at));
    });
    connect(m_ui->ReverseSelectionItem, &QAction::triggered, this, &TETDocumentForm::ReverseSelectionItemClick);
    // Both buttons share one handler; the flag goes on to FillEnergeticTable, which decides how
    // much of the building's structures it lists.
    connect(m_ui->AllForBuildingButton, &QPushButton::clicked, this, [this] { AllForBuildingButtonClick(true); });
    connect(m_ui->PartialForBuildingButton, &QPushButton::clicked, this, [this] { AllForBuildingButtonClick(false); });
    connect(m_ui->Setup, &QPushButton::clicked, this, &TETDocumentForm::SetupClick);
    connect(m_ui->Print, &QPushButton::clicked, this, &TETDocumentForm::PrintClick);
    connect(m_ui->Preview, &QPushButton::clicked, this, &TETDocumentForm::PreviewClick);
    connect(m_ui->ExportButton, &QPushButton::clicked, this, &TETDocumentForm::ExportButtonClick);
    connect(m_ui->ExportToFileButton, &QPushButton::clicked, this, &TETDocumentForm::ExportToFileButtonClick);
    connect(m_ui->ExportToPDFFileButton, &QPushButton::clicked, this, &TETDocumentForm::ExportToPDFFileButtonClick);
    connect(m_ui->VATIExportButton, &QPushButton::clicked, this, &TETDocumentForm::VATIExportButtonClick);
    connect(m_ui->PredefinedTables, &QCheckBox::clicked, this, &TETDocumentForm::PredefinedTablesClick);
    for (const WizardTableLayout &t : WizardTableLayouts)
        if (auto *button = findChild<QPushButton *>(QString::fromLatin1(t.Button)))
            connect(button, &QPushButton::clicked, this, [this, t] {
                // The entry is captured by value; its texts are literals, so the copied pointers
                // stay valid as long as the connection lives.
                if (t.Format)
                    TableLayoutClick(QString::fromLatin1(t.Format), QString::fromLatin1(t.Registry));
                else if (m_rules2023)
                    TableLayoutClick(QStringLiteral("Consumption2023"), QStringLiteral("Consumption2023Report"));
                else
                    TableLayoutClick(QStringLiteral("BuildingConsumptionTitle"),
                                     QStringLiteral("BuildingConsumptionTitleReport"));
            });
    connect(m_ui->BuildingFillButton, &QPushButton::clicked, this, [this] { FillButtonClick(1); });
    connect(m_ui->CustomerFillButton, &QPushButton::clicked, this, [this] { FillButtonClick(2); });
    connect(m_ui->PlanerFillButton, &QPushButton::clicked, this, [this] { FillButtonClick(3); });
    connect(m_ui->DateButton, &QPushButton::clicked, this, &TETDocumentForm::DateButtonClick);
    connect(m_ui->ShortSuggestions, &QPlainTextEdit::textChanged, this, &TETDocumentForm::ShortSuggestionsChange);
    connect(m_ui->ShortComment, &QPlainTextEdit::textChanged, this, &TETDocumentForm::ShortSuggestionsChange);
    connect(m_ui->LoadAdmin, &QPushButton::clicked, this, &TETDocumentForm::LoadAdminClick);
    connect(m_ui->SaveAdmin, &QPushButton::clicked, this, &TETDocumentForm::SaveAdminClick);
    connect(m_ui->PictureLoadButton, &QPushButton::clicked, this, &TETDocumentForm::PictureLoadButtonClick);
    connect(m_ui->NewPictureLoadButton, &QPushButton::clicked, this, &TETDocumentForm::NewPictureLoadButtonClick);
    connect(m_ui->NewPictureFileName, &QLineEdit::textChanged, this, &TETDocumentForm::UpdatePhotoButtons);
    connect(m_ui->AddPhotoAlbumItemButton, &QPushButton::clicked, this, &TETDocumentForm::AddPhotoAlbumItemButtonClick);
    connect(m_ui->ModifyPhotoAlbumItemButton, &QPushButton::clicked, this,
            &TETDocumentForm::ModifyPhotoAlbumItemButtonClick);
    connect(m_ui->DeletePhotoAlbumItemButton, &QPushButton::clicked, this,
            &TETDocumentForm::DeletePhotoAlbumItemButtonClick);
    connect(m_ui->MoveUpPhotoAlbumItemButton, &QPushButton::clicked, this, [this] { MovePhotoAlbumItem(-1); });
    connect(m_ui->MoveDownPhotoAlbumItemButton, &QPushButton::clicked, this, [this] { MovePhotoAlbumItem(+1); });
    connect(m_ui->PhotoAlbum, &QTreeWidget::itemSelectionChanged, this, &TETDocumentForm::UpdatePhotoButtons);
    connect(m_ui->PhotoAlbum, &QTreeWidget::itemDoubleClicked, this, &TETDocumentForm::PhotoAlbumDblClick);
    connect(m_ui->AddPDFButton, &QPushButton::clicked, this, &TETDocumentForm::AddPDFButtonClick);
    connect(m_ui->DeletePDFButton, &QPushButton::clicked, this, &TETDocumentForm::DeletePDFButtonClick);
    connect(m_ui->MoveUpPDFButton, &QPushButton::clicked, this, [this] { MovePDF(-1); });
    connect(m_ui->MoveDownPDFButton, &QPushButton::clicked, this, [this] { MovePDF(+1); });
    connect(m_ui->OtherPDFFiles, &QTreeWidget::itemSelectionChanged, this, &TETDocumentForm::UpdatePDFButtons);
    // From here on a change of the building refills the units; BuildingNameChange ignores whatever
    // comes earlier.
    m_ready = true;
    // The baseline reject compares with. It has to follow the last change made to a control here,
    // or the wizard would ask about settings the user never touched.
    m_openingSettings = SettingsSnapshot();
}

TETDocumentForm::~TETDocumentForm()
{
    // The settings are kept when the wizard is closed with "Bezár"; after
    // "Elvet" they are not (the user confirmed throwing changed ones away,
    // or nothing changed and nothing is written). A first page number that
    // does not read leaves the rest as stored.
    if (m_keepSettings && result() == QDialog::Accepted) {
        // StoreDocumentSettings works on the project's data and may throw; an exception leaving a
        // destructor would end the program.
        try {
            StoreDocumentSettings();
        } catch (...) {
        }
    }
    if (TProgramOptions *options = Program().ProgramOptions)
        options->WriteUseFullPath(m_ui->UseFullPath->isChecked());
    SavePrintingOptions();
    // Undoes the change of folder made in the constructor, so that the program's other relative
    // names resolve as before.
    if (!m_previousCurrentDir.isEmpty())
        QDir::setCurrent(m_previousCurrentDir);
}

// Empty without a project. The constructor then leaves the current folder alone.
QString TETDocumentForm::ProjectFolder() const
{
    return m_context.Project ? QFileInfo(m_context.Project->GetFileName(false)).absolutePath() : QString();
}

// The tick is read at the moment a file is added: changing it later leaves the names already in
// the lists as they are.
QString TETDocumentForm::StoredFileName(const QString &file) const
{
    return CertificateStoredFileName(file, ProjectFolder(), m_ui->UseFullPath->isChecked());
}

void TETDocumentForm::ShowPage(QWidget *page)
{
    m_ui->PageControl->setCurrentWidget(page);
}

// The text is tested, not the markup, since the edit wraps even an empty content in HTML.
// NextClick and PrevClick both ask here, so the checks page is passed over in both directions when
// it has nothing to say.
bool TETDocumentForm::WarningsHaveLines() const
{
    return !m_ui->WarningsRichEdit->toPlainText().trimmed().isEmpty();
}

// The unit is looked up by index at every call, because LoadSelectedBuilding replaces the building
// and with it all its units. Do not keep the pointer across a reload. Null means that no unit has
// been chosen, as under the older rules.
TETZone *TETDocumentForm::CurrentUnit()
{
    return m_unitIndex >= 0 ? ETZoneRecord(*m_building, m_unitIndex) : nullptr;
}

// Builds the groups first and hangs the structures under them; root ties the two steps together.
// The ticks are cleared after the nodes exist, and sorting comes last, when no more nodes are
// added. Without a project the tree stays empty.
void TETDocumentForm::FillStructureTree()
{
    QTreeWidget *tree = m_ui->ItemView;
    tree->clear();
    if (!m_context.Project)
        return;
    TTreeWidgetView view(tree);
    const int root = m_context.Project->FillGroupTree(Languages().GetLanguageText(QStringLiteral("IDS_PRINTCATEGORY+2")),
                                                      ItemCode::PanelGroup, view, true);
    m_context.Project->AddItemsToTree(ItemCode::Panel, view, root);
    THierarchy::SetAllStates(tree, THierarchy::Unchecked);
    tree->sortItems(0, Qt::AscendingOrder);
    if (QTreeWidgetItem *top = tree->topLevelItem(0))
        top->setExpanded(true);
}

// --- the first page ------------------------------------------------------------------

bool TETDocumentForm::LoadSelectedBuilding()
{
    // The text, the index and the project are all checked before the building's row is used, so a
    // false here also assures the callers that later use m_context.Project without a test of their
    // own.
    const int row = m_ui->BuildingName->currentIndex();
    if (m_ui->BuildingName->currentText().isEmpty() || row < 0 || row >= m_buildings->count() || !m_context.Project)
        return false;
    const BuildingsTableItem &item = m_buildings->items[size_t(row)];
    TDataModuleForm &project = *m_context.Project;
    // FindItem also places the project on the building's record; the ID and the data below are
    // read from there.
    if (!project.FindItem(ItemCode::Building, item.groupID, item.name))
        return false;
    // Starts from a new object, so nothing of the previous building remains. Everything changed in
    // the old copy and not yet written back is lost, and pointers to its units become invalid.
    m_building = std::make_unique<Building>(m_context.ProjektOptions, m_context.ProgramOptions);
    m_building->SetNameAndID(item.name, project.CurrentItemID());
    m_building->SetPath(QString(), item.groupID);
    m_building->LoadFromRecord(project);
    // The results belong to the old copy; FillResultText shows none until CalculateAndCheck has
    // run again.
    m_calculated = false;
    return true;
}

bool TETDocumentForm::WriteBackBuilding()
{
    if (!m_context.Project || m_ui->BuildingName->currentIndex() < 0)
        return false;
    TDataModuleForm &project = *m_context.Project;
    // Asked once before the session opens, so that a building that is gone opens none, and again
    // inside it, which places the project on the record to be saved.
    if (!project.FindItem(ItemCode::Building, m_building->GetGroup(), m_building->GetName()))
        return false;
    SessionScope session(project, WizardText(QStringLiteral("IDS_SSETDOCUMENT")));
    if (!project.FindItem(ItemCode::Building, m_building->GetGroup(), m_building->GetName()))
        return false;
    return m_building->SaveToDB(project);
}

// Loads and calculates the chosen building and lists its units with their areas. The calculation
// has to come before the areas are read. The row number in the box is the unit's index in ETZones,
// which StorePage and AllForBuildingButtonClick rely on, so the box must not be sorted.
void TETDocumentForm::FillETZones()
{
    const QString remembered = m_ui->ETZones->currentText();
    m_ui->ETZones->clear();
    if (!LoadSelectedBuilding())
        return;
    m_building->Calculate(m_context, true, true);
    const ZoneInfoClass *info = ZoneInfoOf(*m_building, m_context.Project);
    for (qsizetype i = 0; i < m_building->ETZones.size(); ++i) {
        const TETZone *unit = ETZoneRecord(*m_building, i);
        const QString area = unit && info ? unit->GetAreaText(*info) : QString();
        m_ui->ETZones->addItem(area + QStringLiteral(" m² ") + (unit ? unit->Name : QString()));
    }
    // The former choice is looked up by its whole text, area included. When the area or the name
    // has changed it is not found, and the first unit is chosen; a building without units leaves
    // -1.
    const int again = m_ui->ETZones->findText(remembered, Qt::MatchExactly);
    m_ui->ETZones->setCurrentIndex(again >= 0 ? again : (m_ui->ETZones->count() > 0 ? 0 : -1));
}

// Only the 2023 rules have units to choose from; under the older ones the building is loaded when
// the page is stored.
void TETDocumentForm::BuildingNameChange()
{
    if (m_ready && m_rules2023)
        FillETZones();
}

void TETDocumentForm::ItemViewDblClick()
{
    QTreeWidgetItem *node = m_ui->ItemView->currentItem();
    // A double click on a group normally opens or closes it, so it changes ticks only while Shift
    // is held.
    if (!node || (THierarchy::IsGroupNode(node) && !m_shiftDown))
        return;
    // The ticks count only while this button is chosen; with AllButton set StorePage takes every
    // structure.
    m_ui->SelectedButton->setChecked(true);
    m_hierarchy->ToggleNode(node);
}

void TETDocumentForm::ReverseSelectionItemClick()
{
    InvertTreeStates(m_ui->ItemView);
}

// Ticks the structures that the building, or the chosen unit under the 2023 rules, uses according
// to its energetic table, and clears all others. With no unit chosen the table stays empty and no
// structure ends up ticked.
void TETDocumentForm::AllForBuildingButtonClick(bool all)
{
    if (!LoadSelectedBuilding() || !m_context.Project)
        return;
    m_building->Calculate(m_context, true, true);
    TDataModuleForm &project = *m_context.Project;
    std::vector<EnergeticTableItem> rows;
    if (!m_rules2023) {
        // Bit 2 of ETFlags is passed on as the table's own switch; the unit's table below gets
        // false in its place.
        m_building->FillEnergeticTable(project, rows, all, (m_building->ETFlags & 2) != 0, m_context.ProjektOptions);
    } else if (m_ui->ETZones->currentIndex() >= 0) {
        if (TETZone *unit = ETZoneRecord(*m_building, m_ui->ETZones->currentIndex()))
            unit->FillEnergeticTable(*m_building, project, rows, all, false, m_context.ProjektOptions);
    }
    QTreeWidget *tree = m_ui->ItemView;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        QTreeWidgetItem *node = *it;
        // Cleared before the groups are passed over, so that ticks set earlier by hand do not mix
        // with the new choice.
        THierarchy::SetNodeState(node, THierarchy::Unchecked);
        if (THierarchy::IsGroupNode(node) || !node->parent())
            continue;
        const qint32 group = THierarchy::NodeData(node->parent());
        for (const EnergeticTableItem &row : rows) {
            // The names are compared first, which saves a search in the project for rows that
            // cannot match. The search then places the project on the structure that is loaded
            // below.
            if (row.Name != node->text(0) || !project.FindItem(ItemCode::Panel, group, node->text(0)))
                continue;
            Panel panel;
            panel.LoadFromRecord(project);
            // The name alone is not enough: a row counts only when its type also equals that of
            // the stored structure.
            if (panel.Type.GetType() == row.Type.GetType()) {
                THierarchy::SetNodeState(node, THierarchy::Checked);
                break;
            }
        }
    }
    // The groups' states follow from the leaves, so they are computed once, after the last leaf is
    // set.
    if (QTreeWidgetItem *root = tree->topLevelItem(0))
        m_hierarchy->ComputeState(root);
    m_ui->SelectedButton->setChecked(true);
}

// Moves the current page into the working copy; false means the page does not read or is
// incomplete and must stay open. The first page does the most: it loads the building afresh, fixes
// the unit, collects the structures and calculates. The checks page has nothing to store and falls
// through to true.
bool TETDocumentForm::StorePage()
{
    QWidget *page = m_ui->PageControl->currentWidget();
    if (page == m_ui->FirstTabSheet) {
        // Reads the building from the project again, so what the other pages changed must have
        // been written back before the user returns here; PrevClick does that.
        if (!LoadSelectedBuilding())
            return false;
        if (m_rules2023) {
            if (m_building->ETZones.isEmpty()) {
                // A building without a unit has nothing to certify: say so.
                ShowMessageBox(this, SafeFormat(WizardText(QStringLiteral("IDS_ETDOCNOUNIT")), {m_building->GetName()}),
                               MB_ICONEXCLAMATION | MB_OK);
                return false;
            }
            if (m_ui->ETZones->currentIndex() < 0)
                return false;
            // Kept as an index, so CurrentUnit finds the unit even after the building has been
            // loaded anew.
            m_unitIndex = m_ui->ETZones->currentIndex();
        }
        m_structures.clear();
        TDataModuleForm &project = *m_context.Project;
        // With AllButton the ticks are not looked at, so structures are taken whatever state the
        // tree shows.
        const bool all = m_ui->AllButton->isChecked();
        for (QTreeWidgetItemIterator it(m_ui->ItemView); *it; ++it) {
            QTreeWidgetItem *node = *it;
            if (THierarchy::IsGroupNode(node) || !node->parent())
                continue;
            if (!all && THierarchy::NodeState(node) != THierarchy::Checked)
                continue;
            const qint32 group = THierarchy::NodeData(node->parent());
            // A structure the project no longer holds keeps the page open instead of dropping out
            // of the document unnoticed.
            if (!project.FindItem(ItemCode::Panel, group, node->text(0)))
                return false;
            Panel panel;
            panel.LoadFromRecord(project);
            // One incomplete structure stops the whole step and is named in the message. The user
            // can complete it, or leave it out by selecting the structures one by one.
            if (!panel.HasData()) {
                ShowMessageBox(this, SafeFormat(WizardText(QStringLiteral("IDS_PANELNOTCOMPLETTED")), {node->text(0)}),
                               MB_ICONEXCLAMATION | MB_OK, MainWindowCaption(this));
                return false;
            }
            // Type, group and name together identify the structure. The report gets these
            // references and not the loaded Panel, which lives only for this round of the loop.
            Reference ref;
            ref.TypeCode = quint16(ItemCode::Panel);
            ref.Name = node->text(0);
            ref.GroupID = group;
            m_structures.push_back(ref);
        }
        // Comes last, because the checks under the older rules are given the structures collected
        // above.
        CalculateAndCheck();
        return true;
    }
    if (page == m_ui->AdminTabSheet) {
        int floors = 0;
        // The other fields are stored before the number is tested, so a floor count that does not
        // read costs the user nothing else typed on the page.
        StoreAdminPage();
        if (!ReadWholeNumber(m_ui->NumOfHeatedFloors->text(), floors)) {
            ShowMessageBox(this, WizardText(QStringLiteral("IDS_MUSTINTNUMBER")), MB_ICONEXCLAMATION | MB_OK);
            m_ui->NumOfHeatedFloors->setFocus();
            return false;
        }
        m_building->EQAdmin.NumOfHeatedFloors = qint16(floors);
        return true;
    }
    if (page == m_ui->AssessmentTabSheet) {
        StoreAssessmentPage();
        return true;
    }
    if (page == m_ui->PhotosTabSheet) {
        StorePhotosPage();
        return true;
    }
    if (page == m_ui->ActionTabSheet)
        return StoreDocumentSettings();
    return true;
}

// Calculates the working copy and fills the checks page. m_problems, m_referenceGaps and m_run are
// kept for later steps: ConfirmCalculation decides by them, FillResultText repeats the lines, and
// the registry export uses the run's context. They are emptied first, so that a calculation that
// fails leaves nothing of the previous unit behind.
void TETDocumentForm::CalculateAndCheck()
{
    m_problems.clear();
    m_referenceGaps.clear();
    m_run = TUnitCalculationRun();
    QString html;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        CalculationPumpScope progress(WizardText(QStringLiteral("IDS_ETZONECALCULATING")));
        // The building comes first; the unit's run, the problem lines and the checks below all
        // work on its results.
        m_building->Calculate(m_context, true, true);
        if (m_rules2023) {
            // The proposals' rows follow the rooms as they are now.
            if (m_context.Project)
                m_building->UpdateRenovationItems(*m_context.Project, m_context.ProjektOptions);
            if (TETZone *unit = CurrentUnit()) {
                RunUnitCalculation(*unit, *m_building, m_context, m_run);
                m_problems = UnitCalculationProblemLines(*unit, *m_building, m_context, m_run);
                m_referenceGaps = UnitReferenceGapLines(*unit);
                CertificateCheckContext checks;
                checks.Project = m_context.Project;
                checks.ProjektOptions = m_context.ProjektOptions;
                checks.ProgramOptions = m_context.ProgramOptions;
                const QString rtf = CheckCertificate(*unit, *m_building, true, checks);
                // An RTF text can consist of markup alone. It is converted only when it holds
                // words, or the checks page would open with nothing to read.
                if (RtfHasText(rtf))
                    html = RtfToHtml(rtf);
            }
        } else {
            // What the building's sum of primary energy lacks stops its
            // class: said first, as a unit's problems are.
            const TProjektOptions defaults;
            m_problems = m_building->SystemSumGapLines(m_building->GetSystemSumGaps(
                m_context.ProjektOptions ? m_context.ProjektOptions : &defaults, m_context.Project));
            // Set only after the calculation and the sum's gaps came through without an exception;
            // FillResultText needs it to show a building's results.
            m_calculated = true;
            const QString rtf = WriteBuildingWarnings(
                *m_building, QList<Reference>(m_structures.begin(), m_structures.end()), m_context);
            if (RtfHasText(rtf))
                html = RtfToHtml(rtf);
        }
    } catch (const std::exception &) {
        // A failed check leaves what the page holds so far; the figures say
        // for themselves whether they are complete.
    }
    // Stands behind the handler, so the cursor is given back after a failure as well.
    QApplication::restoreOverrideCursor();
    QString problems;
    // The lines can hold names the user typed; escaping keeps a "<" in one of them from being read
    // as a tag.
    for (const QString &line : std::as_const(m_problems))
        problems += QStringLiteral("<p style=\"color:#c00000\"><b>") + line.toHtmlEscaped() + QStringLiteral("</b></p>");
    for (const QString &line : std::as_const(m_referenceGaps))
        problems += QStringLiteral("<p style=\"color:#a05a00\">") + line.toHtmlEscaped() + QStringLiteral("</p>");
    // The problems stand above the checks. This content also decides through WarningsHaveLines
    // whether the page is shown at all.
    m_ui->WarningsRichEdit->setHtml(problems + html);
}

// Fills the page that is current, so ShowPage has to come before it. The first page and the checks
// page are missing here, because the constructor and CalculateAndCheck fill them.
void TETDocumentForm::LoadPage()
{
    QWidget *page = m_ui->PageControl->currentWidget();
    if (page == m_ui->AdminTabSheet)
        LoadAdminPage();
    else if (page == m_ui->AssessmentTabSheet)
        LoadAssessmentPage();
    else if (page == m_ui->PhotosTabSheet)
        LoadPhotosPage();
    else if (page == m_ui->ActionTabSheet)
        LoadActionPage();
}

// Stores the page, picks the next one and loads it. The certificate route of the older rules is
// first page, checks, administrative data, assessment, photos, outputs; otherwise the outputs
// follow the first page or the checks. The checks page is left out when it is empty.
void TETDocumentForm::NextClick()
{
    if (!StorePage())
        return;
    m_ui->Prev->show();
    QWidget *page = m_ui->PageControl->currentWidget();
    // Read after StorePage, which may just have replaced the building; CalcMode is that of the new
    // one.
    const bool certificatePages = !m_rules2023 && m_building->CalcMode == 1;
    if (page == m_ui->FirstTabSheet) {
        if (!certificatePages) {
            m_ui->Next->hide();
            ShowPage(m_ui->ActionTabSheet);
        } else {
            // Runs when the first page is left, before LoadPage reads the documentation into the
            // administrative page.
            if (m_projektData)
                FillCertificateDocumentation(*m_building, *m_projektData);
            m_ui->ProjektDataCheckBox->hide();
            ShowPage(m_ui->AdminTabSheet);
        }
        // Overrides the page chosen just above: the checks come in between, and Next is needed
        // again even when the outputs are all that follows.
        if (WarningsHaveLines()) {
            m_ui->Next->show();
            ShowPage(m_ui->WarningsTabSheet);
        }
        if (!m_rules2023)
            DeriveCertificateCalcModes(*m_building);
    } else if (page == m_ui->WarningsTabSheet) {
        if (!certificatePages) {
            m_ui->Next->hide();
            ShowPage(m_ui->ActionTabSheet);
        } else {
            ShowPage(m_ui->AdminTabSheet);
        }
    } else if (page == m_ui->AdminTabSheet) {
        ShowPage(m_ui->AssessmentTabSheet);
    } else if (page == m_ui->AssessmentTabSheet) {
        ShowPage(m_ui->PhotosTabSheet);
    } else if (page == m_ui->PhotosTabSheet) {
        // Up to here the certificate pages have changed the working copy only; this saves them
        // before the outputs are offered.
        if (!m_rules2023)
            WriteBackBuilding();
        ShowPage(m_ui->ActionTabSheet);
        m_ui->Next->hide();
    }
    // What the wizard fills into a page is no change of the user's: while
    // the user has changed nothing, the page as loaded is the new baseline.
    const bool unchanged = SettingsSnapshot() == m_openingSettings;
    // Loading changes the controls. The comparison above had to be made before it, and the new
    // baseline is taken after it.
    LoadPage();
    if (unchanged)
        m_openingSettings = SettingsSnapshot();
    FocusNext();
}

void TETDocumentForm::FocusNext()
{
    // Hiding a button moves the focus on, and the focused button is the
    // one Enter presses: Next takes both back when it is shown, "Bezár" on
    // the last page.
    const bool last = m_ui->PageControl->currentWidget() == m_ui->ActionTabSheet;
    m_close->setVisible(last);
    // isHidden tells whether the button itself was hidden; isVisible would also be false as long
    // as the dialog is not on screen.
    if (!m_ui->Next->isHidden()) {
        m_close->setDefault(false);
        m_ui->Next->setDefault(true);
        m_ui->Next->setFocus();
    } else if (last) {
        m_ui->Next->setDefault(false);
        m_close->setDefault(true);
        m_close->setFocus();
    }
}

// Puts the state of the controls into one text, so that two moments can be compared with ==. Each
// named control gives a "name=value" line, for example "HeatMass=1". The constructor takes the
// first snapshot, NextClick renews it after loading a page, and reject compares with it.
QString TETDocumentForm::SettingsSnapshot() const
{
    QStringList parts;
    for (const QCheckBox *box : findChildren<QCheckBox *>())
        parts << box->objectName() + QLatin1Char('=') + QString::number(box->isChecked());
    for (const QRadioButton *radio : findChildren<QRadioButton *>())
        parts << radio->objectName() + QLatin1Char('=') + QString::number(radio->isChecked());
    for (const QComboBox *combo : findChildren<QComboBox *>())
        parts << combo->objectName() + QLatin1Char('=') + combo->currentText();
    // The edit inside an editable combo box is left out, as the box has already given its text.
    for (const QLineEdit *edit : findChildren<QLineEdit *>())
        if (!edit->parentWidget() || !qobject_cast<QComboBox *>(edit->parentWidget()))
            parts << edit->objectName() + QLatin1Char('=') + edit->text();
    for (const QPlainTextEdit *edit : findChildren<QPlainTextEdit *>())
        parts << edit->objectName() + QLatin1Char('=') + edit->toPlainText();
    // The controls by name: the order of the children changes as pages are
    // shown.
    parts.sort();
    // These ticks have no object names, so they are added after the sort: their place in the text
    // is what tells one row from another.
    for (int i = 0; i < m_ui->PanelTypes->count(); ++i)
        parts << QString::number(m_ui->PanelTypes->item(i)->checkState());
    for (QTreeWidgetItemIterator it(m_ui->ItemView); *it; ++it)
        parts << QString::number((*it)->checkState(0));
    return parts.join(QLatin1Char('\n'));
}

QString TETDocumentForm::ResultText() const
{
    return m_resultText ? m_resultText->toPlainText() : QString();
}

// Writes the summary on the outputs page: the results, where the front page's data come from, then
// the problems and the gaps of the last calculation. A unit supplies the lines under the 2023
// rules, the building under the older ones, and the latter only after a completed calculation.
void TETDocumentForm::FillResultText()
{
    QString html = QStringLiteral("<p><b>") +
                   Languages().TextOrKey(QStringLiteral("IDS_ETDOCRESULTTITLE")).toHtmlEscaped() +
                   QStringLiteral("</b></p>");
    QStringList lines;
    QString front;
    if (m_rules2023) {
        if (const TETZone *unit = m_unitIndex >= 0 ? ETZoneRecord(*m_building, m_unitIndex) : nullptr) {
            lines = UnitResultLines(*unit, *m_building);
            // The origin of the front page's data is said only in calculation mode 1, the mode
            // whose document is titled as a certificate.
            if (m_building->CalcMode == 1)
                front = FrontPageSourceText(UnitFrontPageData(unit->Doc, m_projektData));
        }
    } else if (m_context.ProjektOptions && m_calculated) {
        lines = BuildingResultLines(*m_building, *m_context.ProjektOptions, m_context.Project);
    }
    // Tested before the front page line is added, so that line cannot hide that there are no
    // results.
    if (lines.isEmpty())
        lines << Languages().TextOrKey(QStringLiteral("IDS_ETDOCRESULTNONE"));
    if (!front.isEmpty())
        lines << front;
    for (const QString &line : std::as_const(lines))
        html += QStringLiteral("<p>") + line.toHtmlEscaped() + QStringLiteral("</p>");
    for (const QString &line : std::as_const(m_problems))
        html += QStringLiteral("<p style=\"color:#c00000\">") + line.toHtmlEscaped() + QStringLiteral("</p>");
    for (const QString &line : std::as_const(m_referenceGaps))
        html += QStringLiteral("<p style=\"color:#a05a00\">") + line.toHtmlEscaped() + QStringLiteral("</p>");
    m_resultText->setHtml(html);
}

// On the outputs page StorePage is StoreDocumentSettings, so a first page number that does not
// read keeps the wizard open. After accept the destructor stores the settings once more.
void TETDocumentForm::CloseClick()
{
    if (!StorePage())
        return;
    accept();
}

void TETDocumentForm::PrevClick()
{
    StorePage();
    // Must come before the first page can be stored again, since that loads the building from the
    // project and would drop what the later pages changed.
    WriteBackBuilding();
    QWidget *page = m_ui->PageControl->currentWidget();
    const bool certificatePages = !m_rules2023 && m_building->CalcMode == 1;
    QWidget *target = page;
    // Mirrors NextClick. From the outputs a certificate of the older rules goes back to the
    // photos; any other document goes to the checks when they have lines, else to the first page.
    if (page == m_ui->ActionTabSheet)
        target = certificatePages ? m_ui->PhotosTabSheet : WarningsHaveLines() ? m_ui->WarningsTabSheet : m_ui->FirstTabSheet;
    else if (page == m_ui->PhotosTabSheet)
        target = m_ui->AssessmentTabSheet;
    else if (page == m_ui->AssessmentTabSheet)
        target = m_ui->AdminTabSheet;
    else if (page == m_ui->AdminTabSheet)
        target = WarningsHaveLines() ? m_ui->WarningsTabSheet : m_ui->FirstTabSheet;
    else if (page == m_ui->WarningsTabSheet)
        target = m_ui->FirstTabSheet;
    ShowPage(target);
    m_ui->Prev->setVisible(target != m_ui->FirstTabSheet);
    // The outputs page hides Next, so it is shown again whichever page is reached; FocusNext then
    // makes it the default button.
    m_ui->Next->show();
    FocusNext();
}

void TETDocumentForm::reject()
{
    // Nothing changed: the wizard goes without a question and without
    // writing anything. Changed settings are thrown away only when the
    // user says so.
    if (SettingsSnapshot() != m_openingSettings &&
        ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_ETDOCDISCARDQUESTION")),
                       MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    // Tells the destructor not to store the controls' state.
    m_keepSettings = false;
    QDialog::reject();
}

// --- the document settings and the outputs ----------------------------------------------

void TETDocumentForm::LoadActionPage()
{
    // Comes first, as the results belong to the calculation already made and do not depend on the
    // settings filled in below.
    FillResultText();
    const TPrintingOptions &o = PrintingOptions();
    // The header goes on the pages: its default is in the document language.
    {
        // The language is switched for this block only; the rest of the page stays in the user's
        // language.
        const DocumentOutputScope document;
        m_defaultTitle =
            WizardText(m_building->CalcMode == 1 ? QStringLiteral("IDS_ETDOCTITLE") : QStringLiteral("IDS_ETDOCTITLE2"));
    }
    // In mode 1 the project data box is not loaded, and StoreDocumentSettings writes false for it
    // whatever it shows.
    if (m_building->CalcMode != 1)
        m_ui->ProjektDataCheckBox->setChecked(o.PrintingFlagsProjektData);
    // A title kept for this building wins; the default is handed over as the fallback.
    // StoreDocumentSettings makes the same call to see whether the user changed it.
    m_ui->Title->setText(m_projektData ? m_projektData->TitleText(-1, m_building->GetID(), m_defaultTitle)
                                       : m_defaultTitle);
    m_ui->ProjektNameCheckBox->setChecked(o.PrintingFlagsProjektName);
    m_ui->PageNumberCheckBox->setChecked(o.PrintingFlagsPageNumber);
    m_ui->DateCheckBox->setChecked(o.PrintingFlagsDate);
    m_ui->DeclarationCheckBox->setChecked(o.PrintingFlagsDeclaration);
    // One bit for each list: 1 thermal bridges, 2 solar energy, 4 heating hours. A value of 5 puts
    // the first and the third list on their second entry and leaves the solar one on its first.
    const qint16 modes = m_building->Documentation.CalcModes;
    m_ui->ThermalBridgeMode->setCurrentIndex((modes & 1) ? 1 : 0);
    m_ui->SolarEnergyMode->setCurrentIndex((modes & 2) ? 1 : 0);
    m_ui->HeatingHoursMode->setCurrentIndex((modes & 4) ? 1 : 0);
    // These two lists only show the mode the building holds; StoreDocumentSettings still reads
    // them, so they must be loaded before it runs.
    m_ui->SolarEnergyMode->setEnabled(false);
    m_ui->HeatingHoursMode->setEnabled(false);
}

// Carries the controls into the printing options, the print settings, the project's title and the
// building. The outputs call it before anything else, because the reports read their settings from
// there and not from the form. False means that the first page number does not read.
bool TETDocumentForm::StoreDocumentSettings()
{
    TPrintingOptions &o = PrintingOptions();
    o.PrintingFlagsNoProjekt = false;
    o.PrintingFlagsProjektData = m_building->CalcMode != 1 && m_ui->ProjektDataCheckBox->isChecked();
    o.PrintingFlagsProjektName = m_ui->ProjektNameCheckBox->isChecked();
    o.PrintingFlagsPageNumber = m_ui->PageNumberCheckBox->isChecked();
    o.PrintingFlagsDate = m_ui->DateCheckBox->isChecked();
    o.PrintingFlagsDeclaration = m_ui->DeclarationCheckBox->isChecked();
    o.BuildingConsumptions = m_ui->Consumptions->isChecked();
    o.BuildingHeatMass = m_ui->HeatMass->isChecked();
    o.BuildingRenewable = m_ui->Renewable->isChecked();
    o.BuildingRatingEP = m_ui->RatingEP->isChecked();
    o.ETReportFirstPagedtSummerLimit = m_ui->FirstPagedtSummerLimit->isChecked();
    o.ETReportFirstPagedtSummerComment = m_ui->FirstPagedtSummerComment->isChecked();
    o.ETReportFirstPageSuggestion = m_ui->FirstPageSuggestion->isChecked();
    o.ETReportFirstPageOtherComment = m_ui->FirstPageOtherComment->isChecked();
    // Without a chosen button the index is negative and becomes 0, the first choice.
    o.CompactPanelReno = std::max(0, RadioGroupIndex(m_ui->CompactPanelReno));
    o.ETReportPredefinedTables = m_ui->PredefinedTables->isChecked();
    // The reverse of LoadActionPage: second entries in the first and third lists give 1 | 4 = 5.
    m_building->Documentation.CalcModes = qint16((m_ui->ThermalBridgeMode->currentIndex() >= 1 ? 1 : 0) |
                                                 (m_ui->SolarEnergyMode->currentIndex() >= 1 ? 2 : 0) |
                                                 (m_ui->HeatingHoursMode->currentIndex() >= 1 ? 4 : 0));
    int first = 0;
    if (!ReadWholeNumber(m_ui->FirstPageNumber->text(), first)) {
        ShowMessageBox(this, WizardText(QStringLiteral("IDS_MUSTINTNUMBER")), MB_ICONEXCLAMATION | MB_OK);
        m_ui->FirstPageNumber->setFocus();
        return false;
    }
    // These belong to the current print job: start page, page selection and header are set anew
    // for each output.
    TCurrentPrintSettings &settings = CurrentPrintSettings();
    settings.StartPageNumber = qint16(first);
    settings.PageSelection = m_ui->OnlyPages->text();
    settings.ReportTitle = m_ui->Title->text();
    // Only a header the user gave is kept in the project: the default one
    // follows the document language of each output.
    if (m_projektData && m_ui->BuildingName->currentIndex() >= 0 &&
        m_projektData->TitleText(-1, m_building->GetID(), m_defaultTitle) != m_ui->Title->text())
        m_projektData->SetTitleText(-1, m_building->GetID(), m_ui->Title->text(), m_context.Project);
    o.PanelReport = m_ui->Report->isChecked();
    o.PanelDiagram = m_ui->Diagram->isChecked();
    o.PanelThermalBridges = m_ui->ThermalBridges->isChecked();
    o.PanelUAssessment = m_ui->UAssessment->isChecked();
    o.PanelLayers = m_ui->PanelLayers->isChecked();
    o.ThermalBridgePict = m_ui->ThermalBridgePict->isChecked();
    // The mask is rebuilt from the checked entries; the reports test each
    // structure type by its own bit.
    o.PanelTypes = 0;
    // Row and code go together by index, as the constructor filled the list from the same table.
    for (int i = 0; i < m_ui->PanelTypes->count(); ++i)
        if (m_ui->PanelTypes->item(i)->checkState() == Qt::Checked)
            o.SetPanelType(CertificatePanelTypeCodes[size_t(i)], true);
    // The calculation modes set above live in the building, so it is saved with the settings.
    WriteBackBuilding();
    return true;
}

// With the predefined tables chosen the user's own layouts do not apply, so all layout buttons are
// switched off together. Buttons the rules have hidden are found too, which does no harm.
void TETDocumentForm::PredefinedTablesClick()
{
    const bool enabled = !m_ui->PredefinedTables->isChecked();
    for (const WizardTableLayout &t : WizardTableLayouts)
        if (auto *button = findChild<QPushButton *>(QString::fromLatin1(t.Button)))
            button->setEnabled(enabled);
}

// The same registry name serves for loading the columns and for the dialog, so the layout changed
// is the one just read.
void TETDocumentForm::TableLayoutClick(const QString &format, const QString &registryName)
{
    TListHeaderFormat layout;
    TBReport::LoadColumns(layout, format, registryName);
    TChangeHeaderForm dialog(layout, this, font(), registryName, ProductKeyName());
    RunModalPlaced(dialog);
}

// Asked by the outputs before a document is made. The older rules pass at once. Under the 2023
// rules a missing unit or a run without calculation zones is refused outright, and problems in the
// calculation need the user's yes.
bool TETDocumentForm::ConfirmCalculation()
{
    if (!m_rules2023)
        return true;
    if (!CurrentUnit() || !m_run.HasCalcZones) {
        // The problem lines explain the refusal best; the general text is for a run that left
        // none.
        ShowMessageBox(this,
                       (m_problems.isEmpty() ? WizardText(QStringLiteral("IDS_ETDOCNOFIGURES"))
                                             : m_problems.join(QLatin1Char('\n'))),
                       MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    if (m_problems.isEmpty())
        return true;
    // The calculation left problems the user has seen on the checks page:
    // the document is made only when asked for anyway.
    const QString text = WizardText(QStringLiteral("IDS_ETDOCCALCPROBLEMS")) + QStringLiteral("\n\n") +
                         m_problems.join(QLatin1Char('\n'));
    return ShowMessageBox(this, text, MB_ICONQUESTION | MB_YESNO) == IDYES;
}

// Gathers what the report needs. Building, lists, unit and project data are passed as plain
// pointers to what this form holds or was given, so a request must be used at once: loading a
// building again would leave it pointing at deleted objects.
CertificateReportRequest TETDocumentForm::DocumentRequest()
{
    CertificateReportRequest request;
    request.WorkBuilding = m_building.get();
    request.Buildings = m_buildings.get();
    request.SelectedStructures = m_structures;
    request.Container = m_context.Project;
    request.Margins = WizardMargins(m_context.ProgramOptions);
    // Null tells the report that the whole building is its subject.
    request.Unit = m_rules2023 ? CurrentUnit() : nullptr;
    request.ProjektData = m_projektData;
    return request;
}

std::unique_ptr<TBReport> TETDocumentForm::CreateDocument()
{
    return CreateCertificateReport(this, DocumentRequest());
}

// The dialog changes the program's current printer itself, so the choice also holds for later
// print jobs; here only the name shown has to follow.
void TETDocumentForm::SetupClick()
{
    QPrintDialog dialog(&CurrentPrinter(), this);
    if (dialog.exec() == QDialog::Accepted)
        m_ui->PrinterName->setText(PrinterDisplayText(CurrentPrinter()));
}

// Stores the settings, has the calculation confirmed, prepares the printer and then builds and
// prints the report. A printed document ends the wizard as accepted, while a cancelled file choice
// leaves it open.
void TETDocumentForm::PrintClick()
{
    if (!StoreDocumentSettings() || !ConfirmCalculation())
        return;
    bool printed = false;
    {
        // Made before the document language is entered, so that a question for a file name appears
        // in the user's language. The scope has to last until the printing is done.
        const TPrintFileScope file(CurrentPrinter(), [this] {
            return PdfPrintFileChooser()(this, SuggestedOutputFileName(OutputDocumentName(), QStringLiteral(".pdf")));
        });
        if (!file.Ready())
            return;
        DocumentOutputScope documentLanguage;
        if (std::unique_ptr<TBReport> report = CreateDocument()) {
            report->Print(this, CurrentPrinter());
            printed = true;
        }
    }
    // Accepted only after the blocks above have given back the printer and the language.
    if (printed)
        accept();
}

void TETDocumentForm::PreviewClick()
{
    if (!StoreDocumentSettings() || !ConfirmCalculation())
        return;
    // Declared outside the language block, because the preview window shows its pages after the
    // language has been left.
    std::unique_ptr<TBReport> report;
    {
        DocumentOutputScope documentLanguage;
        report = CreateDocument();
        if (report)
            report->Preview(this, &CurrentPrinter());
    }
    // A report without pages, as after a stopped run, opens no preview.
    if (report && report->PageCount() > 0) {
        TPrintPreviewForm preview(this, report.get());
        RunModalPlaced(preview);
    }
}

QString TETDocumentForm::OutputDocumentName()
{
    return CertifiedDocumentName(QStringLiteral("IDS_ETDOCTITLE"));
}

QString TETDocumentForm::RegistryDocumentName()
{
    return CertifiedDocumentName(QStringLiteral("IDS_ETDOCREGISTRYFILE"));
}

// Joins the kind of document and the name of what it certifies, as in "kind: name". The name is
// the unit's under the 2023 rules when one is chosen, otherwise the building's; without a name the
// kind stands alone. The result serves as the file name offered and in the status line.
QString TETDocumentForm::CertifiedDocumentName(const QString &kindKey)
{
    const TETZone *unit = m_rules2023 ? CurrentUnit() : nullptr;
    const QString name = unit ? unit->Name : m_building ? m_building->GetName() : QString();
    const QString title = WizardText(kindKey);
    return name.isEmpty() ? title : title + QStringLiteral(": ") + name;
}

void TETDocumentForm::ExportButtonClick()
{
    if (!StoreDocumentSettings() || !ConfirmCalculation())
        return;
    // Stays without a value when no report was made, so the status line keeps its text.
    std::optional<qint64> copied;
    {
        DocumentOutputScope documentLanguage;
        if (std::unique_ptr<TBReport> report = CreateDocument())
            copied = report->CopyToClipboard(this);
    }
    // Said in the user's language, once the document's is left.
    if (copied)
        m_outputStatus->setText(ClipboardCopiedText(OutputDocumentName(), *copied));
}

void TETDocumentForm::ExportToFileButtonClick()
{
    if (!StoreDocumentSettings())
        return;
    const QString name = ChooseCertificateDocumentFile(
        this, Languages().TextOrKey(QStringLiteral("IDS_RTFFILTER")), QStringLiteral("rtf"), OutputDocumentName());
    // The cheap checks come first: an empty name is a cancelled dialog and asks nothing more. The
    // calculation is confirmed only when there is a file to write.
    if (name.isEmpty() || !CheckNotProjectFileName(name) || !ConfirmCalculation())
        return;
    bool written = false;
    {
        DocumentOutputScope documentLanguage;
        if (std::unique_ptr<TBReport> report = CreateDocument())
            written = report->ExportToFile(this, name);
    }
    if (written)
        m_outputStatus->setText(FileWrittenText(name));
}

// Builds the report as a PDF in memory and has the building merge its own PDF files into it. An
// empty array means that there is no document; both callers stop on it. It serves the PDF file and
// the registry file, so the two hold the same document.
QByteArray TETDocumentForm::CertificatePdf()
{
    QByteArray pdf;
    {
        DocumentOutputScope documentLanguage;
        std::unique_ptr<TBReport> report = CreateDocument();
        if (!report || !report->ExportPDF(this, pdf))
            return QByteArray();
    }
    // Without program options the name of the merging program is empty.
    const QString merge = m_context.ProgramOptions ? m_context.ProgramOptions->PDFMergeProgram : QString();
    return m_building->MergePDFs(pdf, merge, ProjectFolder());
}

void TETDocumentForm::ExportToPDFFileButtonClick()
{
    if (!StoreDocumentSettings())
        return;
    const QString name = ChooseCertificateDocumentFile(
        this, Languages().TextOrKey(QStringLiteral("IDS_PDF")), QStringLiteral("pdf"), OutputDocumentName(), false);
    if (name.isEmpty() || !CheckNotProjectFileName(name) || !ConfirmCalculation())
        return;
    const QByteArray pdf = CertificatePdf();
    if (pdf.isEmpty())
        return;
    // The file appears whole or not at all.
    QSaveFile file(name);
    // The three steps depend on one another: a write that is short or fails is never committed.
    // QSaveFile writes to a temporary file and puts it in place at commit, so an earlier file of
    // that name survives a failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
        ShowMessageBox(this,
                       SafeFormat(WizardText(QStringLiteral("IDS_ETDOCFILEWRITEERROR")), {name, file.errorString()}),
                       MB_ICONEXCLAMATION | MB_OK);
    else
        m_outputStatus->setText(FileWrittenText(name));
}

// Makes the registry's XML file by one of two routes. The older rules write the building, the 2023
// rules the chosen unit together with its PDF and photos. Both first refuse incomplete sums, then
// ask for the administrative data and save them, then ask for the file name.
void TETDocumentForm::VATIExportButtonClick()
{
    if (!StoreDocumentSettings())
        return;
    QWidget *owner = parentWidget();
    // No registry file is made of a sum that lacks a part: said before the
    // administrative data are asked for.
    const auto refused = [this](const QStringList &gaps) {
        // No gaps means not refused, so the callers can pass their lines without testing them.
        if (gaps.isEmpty())
            return false;
        ShowMessageBox(this,
                       WizardText(QStringLiteral("IDS_REGISTRYSUMINCOMPLETE")) + QLatin1Char('\n') +
                           gaps.join(QLatin1Char('\n')),
                       MB_ICONEXCLAMATION | MB_OK);
        return true;
    };
    if (!m_rules2023) {
        // Stands in for missing project options, so that the gaps can be worked out in any case.
        const TProjektOptions defaults;
        if (refused(m_building->SystemSumGapLines(m_building->GetSystemSumGaps(
                m_context.ProjektOptions ? m_context.ProjektOptions : &defaults, m_context.Project))))
            return;
        if (!RunVATIAdminForm(owner, *m_building, m_projektData))
            return;
        // The confirmed administrative data are kept even when the export stops.
        WriteBackBuilding();
        const QString warnings = CheckBeforeRegistryExport(*m_building, m_context);
        // The warnings do not forbid the export; the user may go on with a yes.
        if (!warnings.isEmpty() &&
            ShowMessageBox(this, warnings + QStringLiteral("\n\n") + WizardText(QStringLiteral("IDS_VATICHECKCONTINUE")),
                           MB_ICONEXCLAMATION | MB_YESNO, WizardText(QStringLiteral("IDS_VATICHECKWARNINGTITLE"))) != IDYES)
            return;
        const QString name =
            ChooseCertificateDocumentFile(this, WizardXmlFilter(), QStringLiteral("xml"), RegistryDocumentName());
        if (name.isEmpty() || !CheckNotProjectFileName(name))
            return;
        // The sheet's writer calculates the building again, so the file
        // holds the current data; the file appears whole or not at all.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        CertificateReportRequest request = DocumentRequest();
        request.Unit = nullptr;
        WriteOlderRegistryFile(name, request, GetProgramVersionShort());
        QApplication::restoreOverrideCursor();
        return;
    }
    TETZone *unit = CurrentUnit();
    if (!unit)
        return;
    // The gaps are looked at only when the run had calculation zones and the class or some figure
    // is missing. A run without zones is left to ConfirmCalculation below, which has its own
    // message for it.
    if (m_run.HasCalcZones && (!unit->HasClass(0) || !unit->HasAllFigures()) &&
        refused(unit->GapLines([](const QString &f, const QList<FormatArg> &a) { return DisplayFormat(f, a); })))
        return;
    if (!RunLechnerAdminForm(owner, *unit, *m_building, m_context, m_projektData))
        return;
    // The confirmed administrative data are kept even when the export stops.
    WriteBackBuilding();
    const QString name =
        ChooseCertificateDocumentFile(this, WizardXmlFilter(), QStringLiteral("xml"), RegistryDocumentName());
    if (name.isEmpty() || !CheckNotProjectFileName(name))
        return;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        CalculationPumpScope progress(WizardText(QStringLiteral("IDS_ETZONECALCULATING")));
        // The unit is fetched again and calculated anew, since the administrative dialog had the
        // building and the unit to work on. Run and problems are replaced together, so the
        // confirmation that follows speaks of the figures that go into the file.
        unit = CurrentUnit();
        RunUnitCalculation(*unit, *m_building, m_context, m_run);
        m_problems = UnitCalculationProblemLines(*unit, *m_building, m_context, m_run);
        QApplication::restoreOverrideCursor();
    }
    if (!ConfirmCalculation())
        return;
    // Made after the new calculation, so the PDF inside the file agrees with the data around it.
    const QByteArray pdf = CertificatePdf();
    if (pdf.isEmpty())
        return;
    UnitUploadInputs inputs;
    inputs.CalculationPdf = pdf;
    inputs.CompactRenovationMode = PrintingOptions().CompactPanelReno;
    const QString folder = ProjectFolder();
    // Loads a photo only when the writer asks for it and hands it over reduced to a JPEG. The
    // folder is captured by value, and a stored relative name is resolved against it. A picture
    // that does not load gives an empty array.
    inputs.PhotoJpeg = [folder](const QString &fileName) {
        TMultiPicture picture;
        QByteArray jpeg;
        if (picture.LoadFromFile(ResolveProjectFilePath(fileName, folder)))
            picture.ShrinkToStream(jpeg, true);
        return jpeg;
    };
    QString error;
    QStringList warnings;
    // The context comes from the run made above, so it must not be replaced between the two.
    if (!WriteUnitUploadFile(*CurrentUnit(), *m_building, m_context.Project, m_run.Context, inputs, name, &error,
                             &warnings)) {
        ShowMessageBox(this, SafeFormat(WizardText(QStringLiteral("IDS_ETDOCFILEWRITEERROR")), {name, error}),
                       MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    // The file has been written by now, so these are shown as information and stop nothing.
    if (!warnings.isEmpty())
        ShowMessageBox(this, WizardText(QStringLiteral("IDS_REGISTRYFILEWARNINGS")) + QStringLiteral("\n") +
                                 warnings.join(QLatin1Char('\n')),
                       MB_ICONINFORMATION | MB_OK);
}

// --- the administrative and assessment pages ----------------------------------------------

void TETDocumentForm::LoadAdminPage()
{
    const Building::DocumentationGroup &d = m_building->Documentation;
    const Building::EQAdminGroup &a = m_building->EQAdmin;
    m_ui->BuildingID->setPlainText(d.Building);
    m_ui->Flat->setPlainText(d.Flat);
    m_ui->Customer->setPlainText(d.Customer);
    m_ui->Planer->setPlainText(d.Planer);
    m_ui->Date->setText(d.Date);
    m_ui->DocID->setText(d.DocID);
    // The building stores these choices in a form that does not depend on the interface's
    // language; they are translated for display, and StoreAdminPage turns them back. A text the
    // list does not hold leaves it without a choice.
    const auto select = [](QComboBox *box, const QString &stored, const char *stem) {
        const QString shown = TranslateListText(stored, QString::fromLatin1(stem));
        box->setCurrentIndex(shown.isEmpty() ? -1 : box->findText(shown, Qt::MatchExactly));
    };
    select(m_ui->PurposeOfMaking, a.PurposeOfMaking, "IDS_PURPOSEOFMAKING+");
    select(m_ui->HeritageProtection, a.HeritageProtection, "IDS_HERITAGEOFPROTECTION+");
    m_ui->ConnectionType->setCurrentText(TranslateListText(a.ConnectionType, QStringLiteral("IDS_CONNECTIONTYPE+")));
    m_ui->ConnectedDocID->setText(a.ConnectedDocID);
    m_ui->NumOfHeatedFloors->setText(QString::number(a.NumOfHeatedFloors));
    m_ui->NumberOfBuildingPermits->setText(a.NumberOfBuildingPermits);
    m_ui->YearOfBuilding->setText(a.YearOfBuilding);
    m_ui->YearOfModernization->setText(a.YearOfModernization);
}

// Takes over all fields except the number of heated floors, which StorePage reads itself because
// it can fail.
void TETDocumentForm::StoreAdminPage()
{
    Building::DocumentationGroup &d = m_building->Documentation;
    Building::EQAdminGroup &a = m_building->EQAdmin;
    d.Building = m_ui->BuildingID->toPlainText();
    d.Flat = m_ui->Flat->toPlainText();
    d.Customer = m_ui->Customer->toPlainText();
    d.Planer = m_ui->Planer->toPlainText();
    d.Date = m_ui->Date->text();
    d.DocID = m_ui->DocID->text();
    // The reverse of the translation in LoadAdminPage. The key stem must be the same in both for
    // each list, or the stored text would not be found again.
    const auto untranslated = [](const QComboBox *box, const char *stem) {
        return box->currentText().isEmpty() ? QString()
                                            : UntranslateListText(box->currentText(), QString::fromLatin1(stem));
    };
    a.PurposeOfMaking = untranslated(m_ui->PurposeOfMaking, "IDS_PURPOSEOFMAKING+");
    a.ConnectedDocID = m_ui->ConnectedDocID->text();
    a.ConnectionType = untranslated(m_ui->ConnectionType, "IDS_CONNECTIONTYPE+");
    a.NumberOfBuildingPermits = m_ui->NumberOfBuildingPermits->text();
    a.HeritageProtection = untranslated(m_ui->HeritageProtection, "IDS_HERITAGEOFPROTECTION+");
    a.YearOfBuilding = m_ui->YearOfBuilding->text();
    a.YearOfModernization = m_ui->YearOfModernization->text();
}

void TETDocumentForm::LoadAssessmentPage()
{
    const Building::DocumentationGroup &d = m_building->Documentation;
    m_ui->dtSummerComment->setPlainText(d.dtSummerComment);
    m_ui->ShortSuggestions->setPlainText(d.ShortSuggestions);
    m_ui->Suggestions->setPlainText(d.Suggestions);
    m_ui->ShortComment->setPlainText(d.ShortComment);
    m_ui->OtherComment->setPlainText(d.OtherComment);
    // An empty category and one the list does not hold both leave the box without a choice;
    // findText gives -1 for the latter.
    m_ui->NewCategory->setCurrentIndex(d.NewCategory.isEmpty() ? -1 : m_ui->NewCategory->findText(d.NewCategory));
    // Brings the two counters up to date, also when the texts loaded are the same as before and
    // the edits report no change.
    ShortSuggestionsChange();
}

void TETDocumentForm::StoreAssessmentPage()
{
    Building::DocumentationGroup &d = m_building->Documentation;
    d.dtSummerComment = m_ui->dtSummerComment->toPlainText();
    d.Suggestions = m_ui->Suggestions->toPlainText();
    d.OtherComment = m_ui->OtherComment->toPlainText();
    d.ShortSuggestions = m_ui->ShortSuggestions->toPlainText();
    d.ShortComment = m_ui->ShortComment->toPlainText();
    const QString category = m_ui->NewCategory->currentText();
    // The dash and an empty box are both stored as no category.
    d.NewCategory = category == QStringLiteral("-") ? QString() : category;
}

// Tags 1, 2 and 3 stand for building, customer and planner, and the project data count the same
// blocks from 0: tag 2 fetches block 1. The text in the edit is replaced, not added to.
void TETDocumentForm::FillButtonClick(int tag)
{
    if (!m_projektData)
        return;
    QPlainTextEdit *edit = tag == 1 ? m_ui->BuildingID : tag == 2 ? m_ui->Customer : m_ui->Planer;
    edit->setPlainText(m_projektData->ReportLines(tag - 1).join(QLatin1Char('\n')));
}

void TETDocumentForm::DateButtonClick()
{
    m_ui->Date->setText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
}

void TETDocumentForm::ShortSuggestionsChange()
{
    // The short texts go into the registry file and onto the first page:
    // at most 350 characters each.
    for (QPlainTextEdit *edit : {m_ui->ShortSuggestions, m_ui->ShortComment})
        if (edit->toPlainText().size() > 350) {
            QString text = edit->toPlainText().left(350);
            // Setting the text raises textChanged and so calls this method again. The inner call
            // finds 350 characters, which is not over the limit, and goes no deeper.
            edit->setPlainText(text);
            // setPlainText puts the cursor at the start; without this the user's next character
            // would go in front of the text.
            QTextCursor cursor = edit->textCursor();
            cursor.movePosition(QTextCursor::End);
            edit->setTextCursor(cursor);
        }
    m_ui->ShortSuggestionsLength->setText(QString::number(m_ui->ShortSuggestions->toPlainText().size()));
    m_ui->ShortCommentLength->setText(QString::number(m_ui->ShortComment->toPlainText().size()));
}

// Reads the administrative data from an XML file into the working copy and shows them. The scan
// stops when both elements have been read or the file ends, so either one may be missing and their
// order does not matter.
void TETDocumentForm::LoadAdminClick()
{
    if (m_rules2023)
        return;
    const QStringList files = ChooseCertificateOpenFiles(
        this, Languages().TextOrKey(QStringLiteral("IDS_XML")), QStringLiteral("xml"), false);
    if (files.isEmpty())
        return;
    const QString &fileName = files.first();
    XmlPullParser parser;
    if (!parser.LoadFromFile(fileName)) {
        ShowMessageBox(this, fileName, MB_ICONEXCLAMATION | MB_OK,
                       Languages().TextOrKey(QStringLiteral("IDS_XMLPARSERERROR+15")));
        return;
    }
    parser.Normalize = true;
    bool documentation = false, admin = false;
    while (!(documentation && admin) && parser.Scan()) {
        if (parser.CurPartType() != XmlPullParser::ptStartTag)
            continue;
        const QString name = parser.CurName();
        if (name == QLatin1String("Documentation")) {
            // The reading stands on the left of the "or", so it is done even when an earlier
            // element already succeeded.
            documentation = m_building->ReadDocumentationXML(parser) || documentation;
        } else if (name == QLatin1String("EQAdmin")) {
            QString failed;
            // An element that does not read is reported and the scan goes on; a later EQAdmin
            // element can still succeed.
            if (m_building->ReadEQAdminXML(parser, &failed))
                admin = true;
            else
                ShowMessageBox(this, fileName + QStringLiteral(": <EQAdmin> ") + failed, MB_ICONEXCLAMATION | MB_OK,
                               Languages().TextOrKey(QStringLiteral("IDS_XMLPARSERERROR+9")));
        }
    }
    // The values are in the building now; the current page is filled from there. Without either
    // element the page keeps what the user typed.
    if (documentation || admin)
        LoadPage();
}

void TETDocumentForm::SaveAdminClick()
{
    // StorePage first brings the controls into the building, from which the file is written; a
    // field that does not read stops the saving.
    if (m_rules2023 || !StorePage())
        return;
    const QString fileName = ChooseCertificateSaveFile(this, WizardXmlFilter(), QStringLiteral("xml"), true);
    if (fileName.isEmpty() || !CheckNotProjectFileName(fileName))
        return;
    XmlDocument document;
    document.Create(QStringLiteral("Kalvend32Project"));
    m_building->WriteDocumentationXML(document.DocumentElement());
    m_building->WriteEQAdminXML(document.DocumentElement(), false);
    QString error;
    if (!document.SaveFile(fileName, "UTF-8", true, &error))
        ShowMessageBox(this, SafeFormat(WizardText(QStringLiteral("IDS_ETDOCFILEWRITEERROR")), {fileName, error}),
                       MB_ICONEXCLAMATION | MB_OK);
}

// --- the photo page --------------------------------------------------------------------

void TETDocumentForm::LoadPhotosPage()
{
    m_ui->PictureFileName->setText(m_building->PictureFileName);
    FillPhotoAlbum();
    // The list has three modes; a stored value outside 0 to 2 is brought to the nearest.
    m_ui->PhotoAlbumMode->setCurrentIndex(std::clamp<int>(m_building->PhotoAlbumMode, 0, 2));
    FillPDFList();
}

// The album and the PDF files are not stored here: their buttons change the building's lists
// directly, and the trees only show them.
void TETDocumentForm::StorePhotosPage()
{
    m_building->PictureFileName = m_ui->PictureFileName->text();
    m_building->PhotoAlbumMode = qint16(std::max(0, m_ui->PhotoAlbumMode->currentIndex()));
}

// Rebuilds the rows in the order of the building's album, so a row number is also the photo's
// index there. The other album methods rely on this, so the tree must not be sorted. Clearing the
// list also drops the selection, which callers set again where it matters.
void TETDocumentForm::FillPhotoAlbum()
{
    QTreeWidget *list = m_ui->PhotoAlbum;
    list->clear();
    for (const TPhotoAlbumItem &photo : std::as_const(m_building->PhotoAlbum))
        new QTreeWidgetItem(list, {WizardFileNameOnly(photo.FileName), WizardFolderOf(photo.FileName), photo.Note});
}

void TETDocumentForm::PictureLoadButtonClick()
{
    const QStringList files =
        ChooseCertificateOpenFiles(this, Languages().TextOrKey(QStringLiteral("IDS_JPG")), QStringLiteral("jpg"), false);
    if (!files.isEmpty())
        m_ui->PictureFileName->setText(StoredFileName(files.first()));
}

// A single file goes into the edit, where a note can be added before it joins the album. Several
// files join the album at once, without notes.
void TETDocumentForm::NewPictureLoadButtonClick()
{
    const QStringList files =
        ChooseCertificateOpenFiles(this, Languages().TextOrKey(QStringLiteral("IDS_JPG")), QStringLiteral("jpg"), true);
    if (files.size() < 2) {
        if (!files.isEmpty())
            m_ui->NewPictureFileName->setText(StoredFileName(files.first()));
    } else {
        for (const QString &file : files) {
            TPhotoAlbumItem photo;
            photo.FileName = StoredFileName(file);
            m_building->PhotoAlbum.append(photo);
        }
        FillPhotoAlbum();
    }
    UpdatePhotoButtons();
}

void TETDocumentForm::AddPhotoAlbumItemButtonClick()
{
    if (m_ui->NewPictureFileName->text().isEmpty())
        return;
    // Name and note are copied first and the edits emptied after that, ready for the next photo.
    TPhotoAlbumItem photo;
    photo.FileName = m_ui->NewPictureFileName->text();
    photo.Note = m_ui->PhotoAlbumItemMemo->toPlainText();
    m_building->PhotoAlbum.append(photo);
    FillPhotoAlbum();
    m_ui->NewPictureFileName->clear();
    m_ui->PhotoAlbumItemMemo->clear();
    UpdatePhotoButtons();
}

void TETDocumentForm::ModifyPhotoAlbumItemButtonClick()
{
    const int row = m_ui->PhotoAlbum->currentIndex().row();
    // The row can be -1 without a selection. An empty name is refused, as it would leave a photo
    // without a file.
    if (row < 0 || row >= m_building->PhotoAlbum.size() || m_ui->NewPictureFileName->text().isEmpty())
        return;
    TPhotoAlbumItem &photo = m_building->PhotoAlbum[row];
    photo.FileName = m_ui->NewPictureFileName->text();
    photo.Note = m_ui->PhotoAlbumItemMemo->toPlainText();
    FillPhotoAlbum();
    // Filling the list has dropped the selection; the changed row is selected again so that the
    // user can go on from it.
    m_ui->PhotoAlbum->setCurrentItem(m_ui->PhotoAlbum->topLevelItem(row));
    m_ui->NewPictureFileName->clear();
    m_ui->PhotoAlbumItemMemo->clear();
    UpdatePhotoButtons();
}

void TETDocumentForm::PhotoAlbumDblClick()
{
    const int row = m_ui->PhotoAlbum->currentIndex().row();
    if (row < 0 || row >= m_building->PhotoAlbum.size())
        return;
    // Copies the photo into the edits, from where the modify button writes it back to the selected
    // row.
    m_ui->NewPictureFileName->setText(m_building->PhotoAlbum[row].FileName);
    m_ui->PhotoAlbumItemMemo->setPlainText(m_building->PhotoAlbum[row].Note);
    UpdatePhotoButtons();
}

void TETDocumentForm::DeletePhotoAlbumItemButtonClick()
{
    const int row = m_ui->PhotoAlbum->currentIndex().row();
    if (row < 0 || row >= m_building->PhotoAlbum.size())
        return;
    m_building->PhotoAlbum.removeAt(row);
    FillPhotoAlbum();
    const int count = int(m_building->PhotoAlbum.size());
    // The next photo moves up into the selection, or the new last one: deleting row 2 of three
    // leaves count 2 and selects row 1.
    if (count > 0)
        m_ui->PhotoAlbum->setCurrentItem(m_ui->PhotoAlbum->topLevelItem(std::min(row, count - 1)));
    UpdatePhotoButtons();
}

// delta is -1 for up and +1 for down. The test of target keeps the first photo from going up and
// the last from going down; the selection follows the photo, so repeated clicks carry it on.
void TETDocumentForm::MovePhotoAlbumItem(int delta)
{
    const int row = m_ui->PhotoAlbum->currentIndex().row();
    const int target = row + delta;
    if (row < 0 || target < 0 || target >= m_building->PhotoAlbum.size())
        return;
    m_building->PhotoAlbum.swapItemsAt(row, target);
    FillPhotoAlbum();
    m_ui->PhotoAlbum->setCurrentItem(m_ui->PhotoAlbum->topLevelItem(target));
    UpdatePhotoButtons();
}

void TETDocumentForm::UpdatePhotoButtons()
{
    const bool named = !m_ui->NewPictureFileName->text().isEmpty();
    // Without a current item the row counts as -1, which switches off all buttons that need a
    // selection.
    const int row = m_ui->PhotoAlbum->currentItem() ? m_ui->PhotoAlbum->currentIndex().row() : -1;
    const int count = m_ui->PhotoAlbum->topLevelItemCount();
    m_ui->AddPhotoAlbumItemButton->setEnabled(named);
    m_ui->ModifyPhotoAlbumItemButton->setEnabled(named && row >= 0);
    m_ui->DeletePhotoAlbumItemButton->setEnabled(row >= 0);
    m_ui->MoveUpPhotoAlbumItemButton->setEnabled(row > 0);
    // With three photos the last row is 2, and 2 < 2 switches the down button off; an empty list
    // has row -1 and fails the first test.
    m_ui->MoveDownPhotoAlbumItemButton->setEnabled(row >= 0 && row < count - 1);
}

// Works like FillPhotoAlbum: the row number is the index into OtherPDFFiles. The buttons are
// updated here, since the rebuilt list has no selection.
void TETDocumentForm::FillPDFList()
{
    QTreeWidget *list = m_ui->OtherPDFFiles;
    list->clear();
    for (const QString &file : std::as_const(m_building->OtherPDFFiles))
        new QTreeWidgetItem(list, {WizardFileNameOnly(file), WizardFolderOf(file)});
    UpdatePDFButtons();
}

void TETDocumentForm::AddPDFButtonClick()
{
    const QStringList files =
        ChooseCertificateOpenFiles(this, Languages().TextOrKey(QStringLiteral("IDS_PDF")), QStringLiteral("pdf"), true);
    // Names are appended in the order chosen. A cancelled dialog gives no files and leaves the
    // list as it was.
    for (const QString &file : files)
        m_building->OtherPDFFiles.append(StoredFileName(file));
    FillPDFList();
}

void TETDocumentForm::DeletePDFButtonClick()
{
    const int row = m_ui->OtherPDFFiles->currentIndex().row();
    if (row < 0 || row >= m_building->OtherPDFFiles.size())
        return;
    // The building's list is changed first and the tree rebuilt from it, so the two cannot drift
    // apart.
    m_building->OtherPDFFiles.removeAt(row);
    FillPDFList();
    const int count = int(m_building->OtherPDFFiles.size());
    if (count > 0)
        m_ui->OtherPDFFiles->setCurrentItem(m_ui->OtherPDFFiles->topLevelItem(std::min(row, count - 1)));
    UpdatePDFButtons();
}

void TETDocumentForm::MovePDF(int delta)
{
    const int row = m_ui->OtherPDFFiles->currentIndex().row();
    const int target = row + delta;
    if (row < 0 || target < 0 || target >= m_building->OtherPDFFiles.size())
        return;
    // The order of this list is the building's own, which MergePDFs works from when the document
    // is put together.
    m_building->OtherPDFFiles.swapItemsAt(row, target);
    FillPDFList();
    m_ui->OtherPDFFiles->setCurrentItem(m_ui->OtherPDFFiles->topLevelItem(target));
    UpdatePDFButtons();
}

// Follows the selection, as UpdatePhotoButtons does for the album: row 0 cannot go up and row
// count - 1 cannot go down.
void TETDocumentForm::UpdatePDFButtons()
{
    const int row = m_ui->OtherPDFFiles->currentItem() ? m_ui->OtherPDFFiles->currentIndex().row() : -1;
    const int count = m_ui->OtherPDFFiles->topLevelItemCount();
    m_ui->DeletePDFButton->setEnabled(row >= 0);
    m_ui->MoveUpPDFButton->setEnabled(row > 0);
    m_ui->MoveDownPDFButton->setEnabled(row >= 0 && row < count - 1);
}

void RunETDocumentForm(QWidget *owner, const ProjectContext &context, TProjektData *projektData)
{
    // The form lives on the stack, so its destructor has stored the options and put the current
    // folder back by the time this function returns.
    TETDocumentForm form(owner, context, projektData);
    form.RunPlaced();
}
