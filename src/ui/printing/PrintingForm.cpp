/*
 * Runs the dialog that prints, previews or exports a list of items, in two variants: one filled
 * from a data container and a print kind, one from a network window's request. Each constructor
 * loads the shared CurrentPrintSettings and PrintingOptions into the controls. The output buttons
 * go through CreateReport, which writes the controls back with ReadControls, gathers the chosen
 * rows into References and hands a report factory to TBReport. The destructor reads the controls
 * once more and saves the options, so choices survive a cancel too. Until m_controlsBuilt is set
 * at the end of construction, the methods that read or refresh the controls return at once.
 */
#include "PrintingForm.h"
#include "platform/FileFilter.h"

#include "OutputStatus.h"
#include "PrintPreviewForm.h"
#include "ui_PrintingForm.h"

#include "widgets/listview/ChangeHeaderForm.h"

#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "widgets/FormPlacement.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "platform/Registry.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"
#include "storage/ProgramOptions.h"
#include "widgets/controls/TreeWidgetView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>
#include <map>

namespace {

// The number is appended to the key as it stands: n = 27 looks up IDS_PRINTINGCONTROLS+27.
QString ControlCaption(int n)
{
    return Languages().GetLanguageText(QStringLiteral("IDS_PRINTINGCONTROLS+%1").arg(n));
}

// Keeps the defaults of TMarginsMM when no program options are loaded. The braces fill the fields
// by position, so the order left, top, right, bottom must match the struct's.
TMarginsMM ProgramMargins()
{
    TMarginsMM margins;
    if (const TProgramOptions *options = Program().ProgramOptions)
        margins = {options->Margins.Left, options->Margins.Top, options->Margins.Right, options->Margins.Bottom};
    return margins;
}

} // namespace

// Builds the list variant. The order matters: the print category and kind are set before FillTree
// and BuildListFormControls use them, and the widgets are filled before the change signals are
// connected.
TPrintingForm::TPrintingForm(QWidget *owner, TDataModuleForm *container, int itemKind)
    : QDialog(owner), Container(container), m_ui(new Ui::TPrintingForm)
{
    m_ui->setupUi(this);
    TranslateForm(Languages(), this);
    // Holds back ShowModeTitle, UpdateControls and ReadControls while the widgets are half filled;
    // otherwise ReadControls could overwrite the stored settings with blank controls.
    m_controlsBuilt = false;
    CurrentPrintSettings().PrintCategory = itemKind;
    // Null when this category has no print kind. The dialog still opens then, with an empty tree
    // and no list controls, and CreateReport tells the user.
    m_kind = FindPrintKind(itemKind);
    if (m_kind) {
        m_groupType = m_kind->GroupType;
        m_itemType = m_kind->ItemType;
    }
    m_ui->PrinterName->setText(PrinterDisplayText(CurrentPrinter()));
    FillTree();
    m_ui->AllButton->setChecked(true);
    m_ui->GroupNameCheckBox->setChecked(CurrentPrintSettings().WithGroupNames);

    // The common structure database is no project's list: it is headed as
    // itself, prints no project data and leaves the project's headers alone.
    m_commonDatabase = itemKind == 2 && container && container->Kind() == ContainerKind::PanelDB;
    // The header goes on the pages: its default is in the document language.
    {
        // The scope ends with this block, so the captions that BuildListFormControls looks up
        // further down are not fetched under it.
        const DocumentOutputScope document;
        m_defaultTitle = Languages().GetLanguageText(m_commonDatabase ? QStringLiteral("IDS_GLOBALEPANELTITLE")
                                                                      : QStringLiteral("IDS_PRINTCATEGORY+%1").arg(itemKind));
    }
    // With a title hook the field shows what the hook returns for this kind, the default being
    // passed along; the common database bypasses the hook and shows its default.
    m_ui->Title->setText(ReportHooks().TitleText && !m_commonDatabase
                             ? ReportHooks().TitleText(qint16(itemKind), 0, m_defaultTitle)
                             : m_defaultTitle);
    // Remembered so that ShowModeTitle can tell a header the user typed from one the dialog put
    // there.
    m_offeredTitle = m_ui->Title->text();

    const TPrintingOptions &o = PrintingOptions();
    m_ui->ProjektDataCheckBox->setChecked(o.PrintingFlagsProjektData);
    m_ui->ProjektNameCheckBox->setChecked(o.PrintingFlagsProjektName);
    m_ui->PageNumberCheckBox->setChecked(o.PrintingFlagsPageNumber);
    m_ui->DateCheckBox->setChecked(o.PrintingFlagsDate);
    // The same condition sets PrintingFlagsNoProjekt in ReadControls, which then leaves both
    // project options as they were. Change the two together, or a disabled box would overwrite a
    // stored option.
    if (itemKind == 1 || m_commonDatabase) {
        m_ui->ProjektDataCheckBox->setEnabled(false);
        m_ui->ProjektNameCheckBox->setEnabled(false);
    }
    BuildListFormControls();
    FitListFormControls();

    ConnectButtons();

    // Must come before UpdateControls, which does nothing while the flag is false.
    m_controlsBuilt = true;
    // While the dialog exists, keyed texts come in the document language.
    m_documentOutput = std::make_unique<DocumentOutputScope>();
    UpdateControls();
    // Connected last, so the check states written by FillTree do not trigger title lookups. From
    // here on a changed check mark can change the header, because ModeTitle is given the chosen
    // items.
    connect(m_ui->ItemView, &QTreeWidget::itemChanged, this, [this] { ShowModeTitle(); });
}

// Lists what would print now, without the kind's CheckItem test and without touching References,
// so it can run on each check mark. CollectSelectedItems gathers the same rows for the real
// output.
std::vector<Reference> TPrintingForm::ChosenItems() const
{
    std::vector<Reference> chosen;
    const bool all = m_ui->AllButton->isChecked();
    for (QTreeWidgetItemIterator it(m_ui->ItemView); *it; ++it) {
        const QTreeWidgetItem *node = *it;
        // The user role tells rows apart: zero or more is a group's ID, a negative value an item.
        // Groups are skipped even when checked, as their items are listed themselves.
        if (node->data(0, Qt::UserRole).toInt() >= 0 || (!all && State(node) != 1))
            continue;
        Reference reference;
        reference.TypeCode = quint16(m_itemType);
        reference.Name = node->text(0);
        // An item without a parent row gets group 0; otherwise the group ID is read from the row
        // above it.
        reference.GroupID = node->parent() ? node->parent()->data(0, Qt::UserRole).toInt() : 0;
        chosen.push_back(reference);
    }
    return chosen;
}

// Works out the header for the checked mode and the chosen items, and offers it in the title
// field. Kinds without ModeTitle keep the header set by the constructor.
void TPrintingForm::ShowModeTitle()
{
    if (!m_controlsBuilt || m_networkVariant || m_commonDatabase || !m_kind || !m_kind->ModeTitle)
        return;
    // Stays -1 when no mode radio is checked, as when the table or detail radio is; the kind's own
    // title is then used.
    int mode = -1;
    for (const auto &[m, radio] : m_modeRadios)
        if (radio->isChecked())
            mode = m;
    TPrintModeTitle title = mode >= 0 ? m_kind->ModeTitle(mode, ChosenItems(), Container) : TPrintModeTitle();
    QString offered;
    if (title.Default.isEmpty()) {
        // An empty default means the mode is no document of its own. The whole record is reset,
        // because ReadControls and DocumentKind test m_modeTitle.Default to choose between the
        // mode's key and the kind's.
        title = TPrintModeTitle();
        offered = ReportHooks().TitleText ? ReportHooks().TitleText(qint16(m_kind->Kind), 0, m_defaultTitle)
                                          : m_defaultTitle;
    } else {
        offered = ReportHooks().TitleText ? ReportHooks().TitleText(title.Kind, title.SubKind, title.Default)
                                          : title.Default;
    }
    m_modeTitle = title;
    // What the user typed stays; what the dialog offered follows.
    if (m_ui->Title->text() == m_offeredTitle && offered != m_offeredTitle) {
        // Example: offered "A", field "A", new offer "B": both become "B". Had the user typed "C",
        // the field would keep "C" and the remembered offer would stay "A".
        m_ui->Title->setText(offered);
        m_offeredTitle = offered;
    }
}

// Names the document in the clipboard status line; a header of blanks counts as none and gives way
// to the window title.
QString TPrintingForm::OutputDocumentName() const
{
    const QString title = m_ui->Title->text().trimmed();
    return title.isEmpty() ? windowTitle() : title;
}

// Uses the default titles, not the header typed by the user, so editing the header does not change
// the file name offered.
QString TPrintingForm::DocumentKind() const
{
    if (m_networkVariant)
        return m_network.Caption;
    return m_modeTitle.Default.isEmpty() ? m_defaultTitle : m_modeTitle.Default;
}

QString TPrintingForm::SuggestedFileName(bool pdf) const
{
    // SuggestedOutputFileName expects the extension with its dot.
    return SuggestedOutputFileName(DocumentKind(), pdf ? QStringLiteral(".pdf") : QStringLiteral(".rtf"));
}

// Shared by both constructors. Besides the signals it installs the three callbacks for choosing a
// file, setting columns and showing a preview; being members, they can be replaced once the dialog
// is constructed.
void TPrintingForm::ConnectButtons()
{
    m_outputStatus = AddOutputStatusLine(*this, *m_ui->ButtonColumn, m_ui->ExportToPDFFileButton);
    connect(m_ui->OK, &QPushButton::clicked, this, &TPrintingForm::OKClick);
    connect(m_ui->Preview, &QPushButton::clicked, this, &TPrintingForm::PreviewClick);
    connect(m_ui->Cancel, &QPushButton::clicked, this, &TPrintingForm::CancelClick);
    connect(m_ui->Help, &QPushButton::clicked, this, &TPrintingForm::HelpClick);
    connect(m_ui->Setup, &QPushButton::clicked, this, &TPrintingForm::SetupClick);
    connect(m_ui->ExportButton, &QPushButton::clicked, this, &TPrintingForm::ExportButtonClick);
    connect(m_ui->ExportToFileButton, &QPushButton::clicked, this, &TPrintingForm::ExportToFileButtonClick);
    connect(m_ui->ExportToPDFFileButton, &QPushButton::clicked, this, &TPrintingForm::ExportToPDFFileButtonClick);
    connect(m_ui->ItemView, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *node) { ItemDblClick(node); });
    // itemDoubleClicked carries no modifier keys, so Shift is noted at the press that precedes it
    // and read in ItemDblClick.
    connect(m_ui->ItemView, &QTreeWidget::itemPressed, this,
            [this] { ShiftHeld = QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier); });
    connect(m_ui->ReverseSelectionItem, &QAction::triggered, this, &TPrintingForm::ReverseSelectionItemClick);
    connect(m_ui->ItemView, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        menu.addAction(m_ui->ReverseSelectionItem);
        menu.exec(m_ui->ItemView->viewport()->mapToGlobal(at));
    });

    // Returns an empty string when the user cancels, which the export methods take as "do
    // nothing".
    ChooseFileName = [this](QWidget *parent, bool pdf) {
        return QFileDialog::getSaveFileName(
            parent, QString(), SuggestedFileName(pdf),
            QtFileFilter(Languages().TextOrKey(pdf ? QStringLiteral("IDS_PDF") : QStringLiteral("IDS_RTFFILTER"))));
    };
    ShowColumnSettings = [this](TListHeaderFormat &format, const QString &layoutName) {
        TChangeHeaderForm dialog(format, this, font(), layoutName, ProductKeyName());
        ReadFormPlacement(&dialog);
        dialog.exec();
        WriteFormPlacement(&dialog);
    };
    // exec returns when the window closes, so the report owned by PreviewClick outlives the
    // preview that refers to it.
    ShowPreview = [this](TBReport &report) {
        TPrintPreviewForm preview(this, &report);
        ReadFormPlacement(&preview);
        preview.exec();
        WriteFormPlacement(&preview);
    };
}

// Builds the network variant, which has no container. Its rows, caption and report factory all
// come from the request, moved into m_network so that they live as long as the dialog.
TPrintingForm::TPrintingForm(QWidget *owner, TNetworkPrintRequest request)
    : QDialog(owner), Container(nullptr), m_ui(new Ui::TPrintingForm), m_networkVariant(true),
      m_network(std::move(request))
{
    m_ui->setupUi(this);
    TranslateForm(Languages(), this);
    m_controlsBuilt = false;
    TCurrentPrintSettings &settings = CurrentPrintSettings();
    // Category 0 marks a network print: UpdateControls returns on it, and ReadControls then files
    // the header under the network's key and leaves WithGroupNames alone.
    settings.PrintCategory = 0;
    settings.NetworkReportKind = m_network.Kind;
    settings.PrintedNetwork = m_network.Network;
    m_ui->PrinterName->setText(PrinterDisplayText(CurrentPrinter()));

    // The window's rows under one root entry, all unchecked.
    QTreeWidget *tree = m_ui->ItemView;
    tree->clear();
    auto *root = new QTreeWidgetItem(tree, QStringList{m_network.Caption});
    // Root 0 and rows -1 follow the convention of the list variant's tree, so ItemDblClick and
    // ToggleNode treat the root as a group and the lines as items.
    root->setData(0, Qt::UserRole, 0);
    SetState(root, 3);
    for (const QString &line : std::as_const(m_network.Lines)) {
        auto *row = new QTreeWidgetItem(root, QStringList{line});
        row->setData(0, Qt::UserRole, -1);
        SetState(row, 3);
    }
    root->setExpanded(true);
    tree->setCurrentItem(root);
    ShiftHeld = false;
    m_ui->AllButton->setChecked(true);

    m_defaultTitle = m_network.Caption;
    // The hook is asked only while a project is open; otherwise the request's caption is the
    // header.
    m_ui->Title->setText(ReportHooks().TitleText && Program().Project
                             ? ReportHooks().TitleText(0, NetworkTitleKey(), m_defaultTitle)
                             : m_defaultTitle);
    const TPrintingOptions &o = PrintingOptions();
    // The graph prints the project data as the lists' prints left the
    // option; its box is not editable here, but shows what will be printed.
    m_ui->ProjektDataCheckBox->setChecked(o.PrintingFlagsProjektData);
    if (m_network.Kind == 2)
        m_ui->ProjektDataCheckBox->setEnabled(false);
    m_ui->ProjektNameCheckBox->setChecked(o.PrintingFlagsProjektName);
    m_ui->PageNumberCheckBox->setChecked(o.PrintingFlagsPageNumber);
    m_ui->DateCheckBox->setChecked(o.PrintingFlagsDate);
    m_ui->GroupNameCheckBox->hide();

    QBoxLayout *layout = m_ui->ListFormLayout;
    if (m_network.Kind == 2) {
        // The data mode printed under the graph's lines.
        auto *label = new QLabel(Languages().TextOrKey(QStringLiteral("IDS_PRINTINGCONTROLS+27")), m_ui->ListFormGroupContent);
        label->setObjectName(QStringLiteral("NetworkGrafDataLabel"));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(label);
        m_networkGrafData = new QComboBox(m_ui->ListFormGroupContent);
        m_networkGrafData->setObjectName(QStringLiteral("NetworkGrafData"));
        for (int i = 0; i < 10; ++i)
            m_networkGrafData->addItem(Languages().TextOrKey(QStringLiteral("IDS_NETWORKGRAFDATAS+%1").arg(i)));
        // A stored index outside the ten entries is pulled to the nearest one: 12 shows entry 9,
        // and -1 shows entry 0 instead of an empty box.
        m_networkGrafData->setCurrentIndex(std::clamp(o.NetworkGrafDataIndex, 0, 9));
        layout->addWidget(m_networkGrafData);
        m_ui->ExportButton->hide();
        m_ui->ExportToFileButton->hide();
    } else {
        // Kept in a member because both the click handler and m_controls refer to it after the
        // constructor has returned; a local would leave them dangling.
        m_networkColumns = PrintKindColumns(2, "", "", false);
        m_networkColumns.Title = m_network.ColumnTitle;
        m_networkColumns.LayoutName = m_network.ColumnLayout;
        m_networkColumns.NeedsDetail = false;
        auto *push = new QPushButton(Languages().TextOrKey(QStringLiteral("IDS_PRINTINGCONTROLS+2")), m_ui->ListFormGroupContent);
        push->setObjectName(QStringLiteral("ColumnButton2"));
        layout->addWidget(push);
        connect(push, &QPushButton::clicked, this, [this] { ColumnsButtonClick(m_networkColumns); });
        m_controls.emplace_back(&m_networkColumns, push);
    }
    FitListFormControls();
    ConnectButtons();
    m_controlsBuilt = true;
}

// Called after the choices have been added, since the width of the group is measured from its
// content.
void TPrintingForm::FitListFormControls()
{
    // The header shows its whole text where the screen allows.
    const QFontMetrics metrics = m_ui->Title->fontMetrics();
    // Four average characters of slack are added, then the width is held between 340 and 640. With
    // an average of 7, a text 500 wide gives 528, one of 200 gives 340 and one of 700 gives 640.
    m_ui->Title->setMinimumWidth(std::clamp(metrics.horizontalAdvance(m_ui->Title->text()) + 4 * metrics.averageCharWidth(),
                                            340, 640));
    // A long list of choices scrolls inside its group; the group is as wide
    // as its widest choice, so that none is cut.
    QScrollArea *scroll = m_ui->ListFormGroupScroll;
    // With no horizontal bar, anything wider than the view could not be reached, so the width
    // below includes room for the vertical bar beside the content.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumWidth(m_ui->ListFormGroupContent->minimumSizeHint().width()
                            + scroll->verticalScrollBar()->sizeHint().width());
}

// The caller owns the dialog. It should keep it until its reports are finished, because the report
// factories refer to the dialog's members.
std::unique_ptr<TPrintingForm> TPrintingForm::CreateForReport(QWidget *owner, TNetworkPrintRequest request)
{
    return std::unique_ptr<TPrintingForm>(new TPrintingForm(owner, std::move(request)));
}

// Runs however the dialog was closed. An exception leaving a destructor would end the program,
// hence the catch around ReadControls.
TPrintingForm::~TPrintingForm()
{
    // Settings read while closing never raise: a first page number that is
    // not an integer becomes 1 and the rest is kept; a header title that
    // could not be stored in the project is logged.
    try {
        ReadControls();
    } catch (const std::exception &e) {
        WriteDebugLog(QString::fromLocal8Bit(e.what()), QStringLiteral("Warning"));
    }
    // Released after ReadControls, whose title comparison thus still runs under the document
    // language. In the network variant the pointer was never filled, and the reset does nothing.
    m_documentOutput.reset();
    SavePrintingOptions();
}

// Fills the groups first and then the items under them, using the root index that FillGroupTree
// returns.
void TPrintingForm::FillTree()
{
    QTreeWidget *tree = m_ui->ItemView;
    tree->clear();
    // Without a print form the list has nothing to offer (the print buttons
    // say so).
    if (!Container || !m_kind)
        return;
    TTreeWidgetView view(tree);
    const QString root =
        Languages().GetLanguageText(QStringLiteral("IDS_PRINTCATEGORY+%1").arg(CurrentPrintSettings().PrintCategory));
    const int rootIndex = Container->FillGroupTree(root, m_groupType, view, true);
    Container->AddItemsToTree(m_itemType, view, rootIndex);
    // Writing a state also gives each row its check box, since Qt draws none for an item whose
    // check state was never set.
    QTreeWidgetItemIterator it(tree);
    for (; *it; ++it)
        SetState(*it, 3);
    tree->sortItems(0, Qt::AscendingOrder);
    tree->expandToDepth(0);
}

// Maps Qt's check states to the numbers used throughout the dialog: 1 checked, 2 partly checked, 3
// unchecked.
int TPrintingForm::State(const QTreeWidgetItem *node)
{
    switch (node->checkState(0)) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 3;
    }
}

// The reverse of State; a number other than 1 or 2 unchecks the row.
void TPrintingForm::SetState(QTreeWidgetItem *node, int state)
{
    node->setCheckState(0, state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

// Derives a group's state from its direct children: all 1 gives 1, all 3 gives 3, anything else 2.
// Children 1 and 3 give 2, and so do 2 and 3. A row without children keeps its own state.
int TPrintingForm::Recompute(QTreeWidgetItem *node)
{
    if (node->childCount() == 0)
        return State(node);
    bool all = true, none = true;
    for (int i = 0; i < node->childCount(); ++i) {
        const int s = State(node->child(i));
        all = all && s == 1;
        none = none && s == 3;
    }
    const int state = all ? 1 : none ? 3 : 2;
    SetState(node, state);
    return state;
}

// Flips a row, carries the new state down to everything below a group, then brings the groups
// above into line.
void TPrintingForm::ToggleNode(QTreeWidgetItem *node)
{
    const bool group = node->data(0, Qt::UserRole).toInt() >= 0;
    // A partly checked group becomes fully checked: state 2 is not 1, so the new state is 1.
    const int state = State(node) == 1 ? 3 : 1;
    SetState(node, state);
    if (group) {
        QTreeWidgetItemIterator it(node);
        // The iterator walks the tree in display order, so the descendants follow the group
        // directly and the first row not below it ends the loop. Without that test the walk would
        // run on into the next groups.
        for (++it; *it; ++it) {
            QTreeWidgetItem *p = (*it)->parent();
            bool below = false;
            for (; p; p = p->parent())
                below = below || p == node;
            if (!below)
                break;
            SetState(*it, state);
        }
    }
    // Goes from the nearest parent upwards, because each Recompute reads the states its children
    // have just been given.
    for (QTreeWidgetItem *p = node->parent(); p; p = p->parent())
        Recompute(p);
}

// A plain double click on a group opens or closes it. On an item, or on a group with Shift held,
// it toggles the check mark.
void TPrintingForm::ItemDblClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const bool group = node->data(0, Qt::UserRole).toInt() >= 0;
    if (group && !ShiftHeld) {
        node->setExpanded(!node->isExpanded());
        return;
    }
    // Check marks count only when not printing all. The button is switched before the toggle so
    // that the title refresh caused by the changed row already sees the selection.
    m_ui->SelectedButton->setChecked(true);
    ToggleNode(node);
}

// Swaps 1 and 3 on groups and items alike and leaves 2 as it is. A partly checked group is still
// partly checked once its rows are swapped, so no Recompute is needed if the states agreed before.
void TPrintingForm::ReverseSelectionItemClick()
{
    QTreeWidgetItemIterator it(m_ui->ItemView);
    for (; *it; ++it) {
        const int s = State(*it);
        if (s != 2)
            SetState(*it, s == 1 ? 3 : 1);
    }
}

// Creates one widget for each entry of the kind, in order, and records the pair in m_controls. The
// recorded pointers go into m_kind->Controls, so that list must stay unchanged while the dialog
// exists.
void TPrintingForm::BuildListFormControls()
{
    if (!m_kind)
        return;
    QBoxLayout *layout = m_ui->ListFormLayout;
    for (const TPrintKindControl &control : m_kind->Controls) {
        QAbstractButton *button = nullptr;
        switch (control.Kind) {
        case TPrintKindControl::TableRadio:
        case TPrintKindControl::DetailRadio: {
            auto *radio = new QRadioButton(ControlCaption(control.Caption), m_ui->ListFormGroupContent);
            radio->setObjectName(control.Kind == TPrintKindControl::TableRadio ? QStringLiteral("TableRadio")
                                                                               : QStringLiteral("DetailRadio"));
            (control.Kind == TPrintKindControl::TableRadio ? m_tableRadio : m_detailRadio) = radio;
            button = radio;
            break;
        }
        case TPrintKindControl::ModeRadio: {
            auto *radio = new QRadioButton(ControlCaption(control.Caption), m_ui->ListFormGroupContent);
            radio->setObjectName(QStringLiteral("ModeRadio%1").arg(control.Mode));
            m_modeRadios.emplace_back(control.Mode, radio);
            button = radio;
            break;
        }
        case TPrintKindControl::ColumnButton: {
            auto *push = new QPushButton(Languages().TextOrKey(QStringLiteral("IDS_PRINTINGCONTROLS+%1").arg(control.Caption)),
                                         m_ui->ListFormGroupContent);
            push->setObjectName(QStringLiteral("ColumnButton%1").arg(control.Caption));
            layout->addWidget(push);
            // control is a reference to an element of the kind's list, so the capture refers to
            // that element and stays valid after the loop moves on.
            connect(push, &QPushButton::clicked, this, [this, &control] { ColumnsButtonClick(control); });
            m_controls.emplace_back(&control, push);
            // Skips the shared tail of the loop: a column button opens a dialog but has no checked
            // state on which other controls could depend.
            continue;
        }
        case TPrintKindControl::PartBox: {
            auto *box = new QCheckBox(ControlCaption(control.Caption), m_ui->ListFormGroupContent);
            box->setObjectName(QStringLiteral("PartBox%1").arg(control.Caption));
            // Field is a pointer to a member of TPrintingOptions. A box without one starts as Qt
            // makes it, unchecked, and ReadControls does not store it.
            if (control.Field)
                box->setChecked(PrintingOptions().*control.Field);
            button = box;
            break;
        }
        case TPrintKindControl::PanelTypesList: {
            auto *label = new QLabel(Languages().GetLanguageText(QStringLiteral("IDS_PANELTYPESSTATIC")), m_ui->ListFormGroupContent);
            label->setObjectName(QStringLiteral("PanelTypesLabel"));
            layout->addWidget(label);
            m_panelTypes = new QListWidget(m_ui->ListFormGroupContent);
            m_panelTypes->setObjectName(QStringLiteral("PanelTypesList"));
            for (int code : PrintedPanelTypeCodes()) {
                auto *row = new QListWidgetItem(Languages().GetLanguageText(QStringLiteral("IDS_PANELTYPES+%1").arg(code)),
                                                m_panelTypes);
                // The code travels with the row, so ReadControls can read it back without relying
                // on the row's position.
                row->setData(Qt::UserRole, code);
                row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
                row->setCheckState(PrintingOptions().HasPanelType(code) ? Qt::Checked : Qt::Unchecked);
            }
            layout->addWidget(m_panelTypes);
            // Recorded without a button; UpdateControls takes the null as the sign to enable or
            // disable the panel type list instead.
            m_controls.emplace_back(&control, nullptr);
            continue;
        }
        }
        layout->addWidget(button);
        // clicked is not emitted by setChecked, so the initial choices made below do not run
        // UpdateControls; the constructor calls it once everything is built.
        connect(button, &QAbstractButton::clicked, this, &TPrintingForm::UpdateControls);
        m_controls.emplace_back(&control, button);
    }
    // PrintMode 1 selects detail, any other value table. A matching mode radio in the loop below
    // takes over, as Qt lets one radio button at a time be checked under the same parent.
    if (m_detailRadio && m_tableRadio)
        (CurrentPrintSettings().PrintMode == 1 ? m_detailRadio : m_tableRadio)->setChecked(true);
    bool modeChecked = false;
    for (const auto &[mode, radio] : m_modeRadios)
        if (mode == CurrentPrintSettings().PrintMode) {
            radio->setChecked(true);
            modeChecked = true;
        }
    // A kind of mode radios alone starts with its first when the last print
    // was in a mode it does not have.
    if (!modeChecked && !m_tableRadio && !m_detailRadio && !m_modeRadios.empty())
        m_modeRadios.front().second->setChecked(true);
}

// A mode for which the kind has no radio counts as not checked, so a control that needs it stays
// disabled.
bool TPrintingForm::ModeChecked(int mode) const
{
    for (const auto &[m, radio] : m_modeRadios)
        if (m == mode)
            return radio->isChecked();
    return false;
}

// Looks at part boxes alone, so a radio or column button with the same caption number is not
// mistaken for one.
QAbstractButton *TPrintingForm::ControlOfCaption(int caption) const
{
    for (const auto &[control, button] : m_controls)
        if (control->Kind == TPrintKindControl::PartBox && control->Caption == caption)
            return button;
    return nullptr;
}

// Refreshes the offered title, then enables each control by the radios and boxes it depends on.
// Runs once after construction and on each click of a radio or part box.
void TPrintingForm::UpdateControls()
{
    if (!m_controlsBuilt || CurrentPrintSettings().PrintCategory == 0)
        return;
    ShowModeTitle();
    const bool detail = m_detailRadio && m_detailRadio->isChecked();
    for (const auto &[control, button] : m_controls) {
        bool enabled = (!control->NeedsDetail || detail) &&
                       (!control->NeedsTable || (m_tableRadio && m_tableRadio->isChecked())) &&
                       (control->NeedsMode < 0 || ModeChecked(control->NeedsMode));
        // All boxes named must be checked; a caption with no box in this dialog is passed over.
        // With needs 4 and 5, and 5 absent, box 4 alone decides.
        for (int caption : control->NeedsBoxes)
            if (QAbstractButton *box = ControlOfCaption(caption))
                enabled = enabled && box->isChecked();
        if (button)
            button->setEnabled(enabled);
        else if (m_panelTypes)
            m_panelTypes->setEnabled(enabled);
    }
}

// A negative TitleKey means that none was given: -1 with kind 2 yields 2, while a TitleKey of 0 is
// used as it is.
int TPrintingForm::NetworkTitleKey() const
{
    return m_network.TitleKey >= 0 ? m_network.TitleKey : m_network.Kind;
}

// Copies the controls into the shared settings and options. False means the first page number was
// not usable; everything else has been stored by then, which the destructor relies on.
bool TPrintingForm::ReadControls()
{
    if (!m_controlsBuilt)
        return true;
    TCurrentPrintSettings &s = CurrentPrintSettings();
    TPrintingOptions &o = PrintingOptions();
    // The header follows the items chosen last; what prints is what the
    // field then shows.
    ShowModeTitle();
    s.ReportTitle = m_ui->Title->text();
    // Only a header the user gave is kept in the project: the default one
    // follows the document language of each print. A mode that is a
    // document of its own keeps it under its own key.
    const bool modeTitle = !m_modeTitle.Default.isEmpty();
    const qint16 titleKind = modeTitle ? m_modeTitle.Kind : qint16(s.PrintCategory);
    const qint32 titleKey = modeTitle ? m_modeTitle.SubKind
                            : s.PrintCategory == 0 ? (m_networkVariant ? NetworkTitleKey() : s.NetworkReportKind)
                                                   : 0;
    const QString &titleDefault = modeTitle ? m_modeTitle.Default : m_defaultTitle;
    // The hook is asked for the current header and the field compared with it, so an unchanged
    // title, default or already stored, is not written again.
    const bool ownTitle = !ReportHooks().TitleText ||
                          ReportHooks().TitleText(titleKind, titleKey, titleDefault) != s.ReportTitle;
    if (ReportHooks().SetTitleText && !m_commonDatabase && ownTitle)
        ReportHooks().SetTitleText(titleKind, titleKey, s.ReportTitle);
    if (s.PrintCategory != 0)
        s.WithGroupNames = m_ui->GroupNameCheckBox->isChecked();
    o.PrintingFlagsNoProjekt = s.PrintCategory == 1 || m_commonDatabase;
    if (!o.PrintingFlagsNoProjekt) {
        // For this print the box is not the user's choice, so the option stays as the last list
        // print left it.
        if (!IsNetworkTreePrint())
            o.PrintingFlagsProjektData = m_ui->ProjektDataCheckBox->isChecked();
        o.PrintingFlagsProjektName = m_ui->ProjektNameCheckBox->isChecked();
    }
    o.PrintingFlagsPageNumber = m_ui->PageNumberCheckBox->isChecked();
    o.PrintingFlagsDate = m_ui->DateCheckBox->isChecked();
    bool ok = false;
    const int first = m_ui->FirstPageNumber->text().trimmed().toInt(&ok);
    // The number must fit 16 bits: 40000 parses as an integer but is out of range, so it becomes
    // 1. The next line repeats the range test so that such a number is also reported as wrong.
    s.StartPageNumber = ok && first >= -32768 && first <= 32767 ? qint16(first) : qint16(1);
    ok = ok && first >= -32768 && first <= 32767;
    s.PageSelection = m_ui->OnlyPages->text();
    // Table or detail is written first and a checked mode radio overrides it. With mode 3 checked,
    // the table radio is off, giving 1 here, and the loop below then sets 3.
    if (m_tableRadio)
        s.PrintMode = m_tableRadio->isChecked() ? 0 : 1;
    for (const auto &[mode, radio] : m_modeRadios)
        if (radio->isChecked())
            s.PrintMode = qint16(mode);
    for (const auto &[control, button] : m_controls)
        if (control->Field && button && control->Kind == TPrintKindControl::PartBox)
            o.*control->Field = button->isChecked();
    if (m_networkGrafData)
        o.NetworkGrafDataIndex = m_networkGrafData->currentIndex();
    if (m_panelTypes) {
        // Cleared first and rebuilt from the checked rows, so a type the user has unchecked is
        // dropped.
        o.PanelTypes = 0;
        for (int i = 0; i < m_panelTypes->count(); ++i)
            if (m_panelTypes->item(i)->checkState() == Qt::Checked)
                o.SetPanelType(m_panelTypes->item(i)->data(Qt::UserRole).toInt(), true);
    }
    return ok;
}

// Fills References with the rows to print. False means nothing was chosen or the kind refused an
// item; m_itemRefused tells the two apart.
bool TPrintingForm::CollectSelectedItems()
{
    // This print does not go by chosen rows, so References is left untouched.
    if (IsNetworkTreePrint())
        return true;
    const bool all = m_ui->AllButton->isChecked();
    References.clear();
    if (m_networkVariant) {
        // The chosen rows of the window, each with its position.
        const QTreeWidgetItem *root = m_ui->ItemView->topLevelItem(0);
        for (int i = 0; root && i < root->childCount(); ++i) {
            if (!all && State(root->child(i)) != 1)
                continue;
            Reference reference;
            reference.Name = root->child(i)->text(0);
            // The position under the root tells apart rows whose text is the same.
            reference.Tag = i;
            References.push_back(reference);
        }
        return !References.empty();
    }
    QTreeWidgetItemIterator it(m_ui->ItemView);
    for (; *it; ++it) {
        QTreeWidgetItem *node = *it;
        if (node->data(0, Qt::UserRole).toInt() >= 0)
            continue;
        if (!all && State(node) != 1)
            continue;
        Reference reference;
        reference.TypeCode = quint16(m_itemType);
        reference.Name = node->text(0);
        reference.GroupID = node->parent() ? node->parent()->data(0, Qt::UserRole).toInt() : 0;
        // One refused item stops the whole print instead of being skipped. The flag keeps
        // CreateReport from adding the message that nothing was selected.
        if (m_kind && m_kind->CheckItem && Container && !m_kind->CheckItem(*Container, reference)) {
            m_itemRefused = true;
            return false;
        }
        References.push_back(reference);
    }
    return !References.empty();
}

// The common first step of print, preview and export. Null means there is nothing to output, and
// callers simply stop.
std::unique_ptr<TBReport> TPrintingForm::CreateReport()
{
    if (!ReadControls()) {
        ShowMessageBox(this,
                       Languages().TextOrKey(QStringLiteral("IDS_WRONGVALUE")) + QLatin1Char(' ') +
                           m_ui->FirstPageNumber->text(),
                       MB_ICONEXCLAMATION | MB_OK);
        m_ui->FirstPageNumber->setFocus();
        return nullptr;
    }
    if (m_networkVariant) {
        if (!CollectSelectedItems() || !m_network.CreateReport)
            return nullptr;
        const TMarginsMM margins = ProgramMargins();
        // The lambda points at this dialog's References and request, so both must be alive and
        // unchanged whenever it runs. The margins are copied in and stay as they were at this
        // moment.
        return TBReport::WithTwin([this, margins] { return m_network.CreateReport(&References, margins); });
    }
    // A list without a print form, or a print with nothing chosen, says so
    // rather than doing nothing.
    if (!m_kind || !m_kind->CreateReport) {
        ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_NOPRINTKIND")), MB_ICONEXCLAMATION | MB_OK);
        return nullptr;
    }
    // Cleared before each attempt; a refusal left from an earlier one would otherwise suppress the
    // message about an empty selection.
    m_itemRefused = false;
    if (!CollectSelectedItems()) {
        if (!m_itemRefused)
            ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_NOITEMSELECTED")),
                           MB_ICONEXCLAMATION | MB_OK);
        return nullptr;
    }
    const TMarginsMM margins = ProgramMargins();
    return TBReport::WithTwin([this, margins] { return m_kind->CreateReport(&References, Container, margins); });
}

namespace {

// Runs an output; its error is shown, and false returned.
template <class F>
bool ShownOnError(QWidget *owner, F output)
{
    // Catches the program's own Exception alone; an exception of another type passes through to
    // the caller.
    try {
        output();
        return true;
    } catch (const Exception &e) {
        ShowMessageBox(owner, e.Text(), MB_ICONEXCLAMATION | MB_OK);
    }
    return false;
}

} // namespace

// The report is created before any file is asked for, so the user is not made to name a file for a
// print that cannot start.
void TPrintingForm::OKClick()
{
    auto report = CreateReport();
    if (!report)
        return;
    // A PDF printer without a file prints to the file the user names now.
    const TPrintFileScope file(CurrentPrinter(), [this] { return ChooseFileName ? ChooseFileName(this, true) : QString(); });
    // Not ready means no usable file was chosen: the dialog stays open. The scope object must live
    // past Print, since its destructor takes the file away from the printer again.
    if (!file.Ready())
        return;
    // Closes the dialog only after a print without an error, so the user can correct the settings
    // and try again.
    if (ShownOnError(this, [&] { report->Print(this, CurrentPrinter()); }))
        accept();
}

void TPrintingForm::PreviewClick()
{
    if (auto report = CreateReport()) {
        // The pages are made for the current printer. The dialog stays open afterwards, whether or
        // not there was anything to show.
        if (!ShownOnError(this, [&] { report->Preview(this, &CurrentPrinter()); }))
            return;
        if (report->PageCount() == 0)
            ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_NOREPORTPAGE")), MB_ICONEXCLAMATION | MB_OK);
        else if (ShowPreview)
            ShowPreview(*report);
    }
}

void TPrintingForm::CancelClick()
{
    reject();
}

void TPrintingForm::HelpClick()
{
    ShowHelp(HelpContext);
}

// The print dialog works directly on the shared CurrentPrinter, so the choice also holds for later
// prints; here only the label has to follow.
void TPrintingForm::SetupClick()
{
    QPrintDialog dialog(&CurrentPrinter(), this);
    if (dialog.exec() == QDialog::Accepted)
        m_ui->PrinterName->setText(PrinterDisplayText(CurrentPrinter()));
}

// The status line changes only on success, and its count comes from CopyToClipboard through the
// captured variable.
void TPrintingForm::ExportButtonClick()
{
    qint64 copied = 0;
    if (auto report = CreateReport())
        if (ShownOnError(this, [&] { copied = report->CopyToClipboard(this); }))
            m_outputStatus->setText(ClipboardCopiedText(OutputDocumentName(), copied));
}

void TPrintingForm::ExportToFileButtonClick()
{
    const QString name = ChooseFileName ? ChooseFileName(this, false) : QString();
    // The name is asked for and checked before the report is made; cancelling, or naming a project
    // file, ends here with nothing written.
    if (name.isEmpty() || !CheckNotProjectFileName(name))
        return;
    // Told apart from an error: when ExportToFile returns false without raising, no message is
    // shown here and the status line stays as it was.
    bool written = false;
    if (auto report = CreateReport())
        if (ShownOnError(this, [&] { written = report->ExportToFile(this, name); }) && written)
            m_outputStatus->setText(FileWrittenText(name));
}

// Writes to the named file without going through CurrentPrinter, so no TPrintFileScope is needed.
void TPrintingForm::ExportToPDFFileButtonClick()
{
    const QString name = ChooseFileName ? ChooseFileName(this, true) : QString();
    if (name.isEmpty() || !CheckNotProjectFileName(name))
        return;
    if (auto report = CreateReport())
        if (report->ExportPDFToFile(this, name))
            m_outputStatus->setText(FileWrittenText(name));
}

// The format is loaded into a local and dropped on return, so a change lasts only if the callback
// stores it under the layout name it is given.
void TPrintingForm::ColumnsButtonClick(const TPrintKindControl &control)
{
    TListHeaderFormat format;
    TBReport::LoadColumns(format, control.Title, control.LayoutName, control.Fallback);
    if (ShowColumnSettings)
        ShowColumnSettings(format, control.LayoutName);
}

// The result of exec is not needed, as the output happens while the dialog is open. The placement
// is written while the form still exists; its destructor then stores the print settings.
void RunPrintingForm(QWidget *owner, TDataModuleForm &container, int kind)
{
    TPrintingForm form(owner, &container, kind);
    ReadFormPlacement(&form);
    form.exec();
    WriteFormPlacement(&form);
}
