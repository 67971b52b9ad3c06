/*
 * Manages the named macros of four kinds that a project stores: listing, storing, applying and
 * deleting them, and exchanging them through the clipboard and files. A MakroKinds entry ties a
 * kind to its item type, group type, XML element and text keyword, and the rest of the code works
 * from such an entry. CreateMakro makes an empty macro, which then fills itself from a record, a
 * stream, XML or text. The form holds a reference to the caller's macro: AddButtonClick stores it,
 * OKClick loads the chosen one into it.
 */
#include "MakroForm.h"

#include "core/ProductConstants.h"
#include "ui_MakroForm.h"

#include "ConnectionMakro.h"

#include "app/catalogue/SelectionTree.h"
#include "app/dialogs/ModalRunner.h"
#include "app/dialogs/OverWriteForm.h"
#include "core/ClipboardFormats.h"
#include "core/ClipboardStream.h"
#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/MakroItem.h"
#include "core/Messages.h"
#include "core/ParserStream.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "core/StringResources.h"
#include "core/TextHelpers.h"
#include "model/rooms/RoomMakro.h"
#include "platform/FileFilter.h"
#include "platform/Xml.h"
#include "storage/DataModuleForm.h"

#include <QDate>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <array>
#include <functional>

namespace {

// The first number of an entry equals its position, and FindMakroKind relies on that by using the
// kind as an index. A new kind goes at the end, with the array sizes here and in MakroFactories
// raised together.
constexpr std::array<TMakroKind, 4> MakroKinds{{
    {0, ItemCode::HydraulicMakro, ItemCode::HydraulicMakroGroup, 494, "Kalvend32HydraulicMakro",
     "KALVEND32HYDRAULICMACRO"},
    {1, ItemCode::ConnectionMakro, ItemCode::ConnectionMakroGroup, 495, "Kalvend32ConnectionMakro",
     "KALVEND32ONETUBECONNECTIONMACRO"},
    {2, ItemCode::TubeCoolingMakro, ItemCode::TubeCoolingMakroGroup, 496, "Kalvend32TubeCoolingMakro",
     "KALVEND32TUBECOOLINGMACRO"},
    {3, ItemCode::RoomMakro, ItemCode::RoomMakroGroup, 509, "Kalvend32RoomMakro", "KALVEND32ROOMMACRO"},
}};

// The registered macro constructors, held by the program state.
struct MakroFactories {
    // Indexed by kind. An entry stays empty until RegisterMakroFactory fills it, and CreateMakro
    // tests for that.
    std::array<MakroFactory, 4> Create;
};

QString MakroText(const char *key)
{
    return Languages().TextOrKey(QLatin1String(key));
}

// The one storing step of both import branches: the macro goes into the
// group of the path (made when missing), replacing a stored one of the same
// name only when the user agrees.
void StoreImportedMakro(TDataModuleForm &project, const TMakroKind &kind, TMakroItem &macro, const QString &path,
                        const QString &name, QWidget *owner)
{
    // A macro without a name is dropped without a message, before its group would be made.
    if (name.isEmpty())
        return;
    const qint32 group = project.GetOrCreateGroupPath(kind.GroupType, path, QLatin1Char('\\'));
    if (project.FindItem(kind.ItemType, group, name)) {
        if (!AskOverwrite(owner, path, name, MakroText("IDS_OVERWRITEITEM"), OverwriteItemQuestion))
            return;
    } else {
        project.CreateItem(kind.ItemType, group, name);
    }
    // Looked up again after the creation, so that the new or the replaced item is the current one
    // and CurrentItemID below belongs to it.
    if (!project.FindItem(kind.ItemType, group, name))
        return;
    macro.SetNameAndID(name, project.CurrentItemID());
    // Only the last part of the path is the group's own name: a path of A\B gives B.
    macro.SetPath(path.section(QLatin1Char('\\'), -1), group);
    macro.SaveToDB(project);
}

// Compares the whole name with case; null means the element is no macro of a known kind.
const TMakroKind *MakroKindOfElement(const QString &element)
{
    for (const TMakroKind &kind : MakroKinds)
        if (element == QLatin1String(kind.ElementName))
            return &kind;
    return nullptr;
}

const TMakroKind *MakroKindOfKeyword(const QString &keyword)
{
    for (const TMakroKind &kind : MakroKinds)
        if (keyword == QLatin1String(kind.Keyword))
            return &kind;
    return nullptr;
}

// Elements of an unknown kind, and kinds for which no macro can be made, are skipped, since the
// next sibling can be reached without reading them. A group type of 0 takes all kinds, any other
// value only the matching one. A file that does not load throws to the caller.
void ImportMakroXml(TDataModuleForm &project, const QString &fileName, qint16 groupType, QWidget *owner)
{
    XmlDocument document;
    QString error;
    if (!document.LoadFile(fileName, &error))
        throw Exception(MakroText("IDS_FILEOPENERROR") + fileName + QStringLiteral(": ") + error);
    for (XmlNode child = document.DocumentElement().FirstChildElement(); child; child = child.NextSiblingElement()) {
        const TMakroKind *kind = MakroKindOfElement(child.Name());
        if (!kind)
            continue;
        std::unique_ptr<TMakroItem> macro = CreateMakro(kind->Kind);
        if (!macro)
            continue;
        QString path;
        // ReadXML delivers both the path and the macro's name, so it has to run before the
        // arguments of the storing step are read.
        macro->ReadXML(child, path);
        if (groupType == 0 || groupType == kind->GroupType)
            StoreImportedMakro(project, *kind, *macro, path, macro->GetName(), owner);
    }
}

// Unlike the XML import, this one catches its exceptions and shows their text itself, so the
// caller does not see a parse error.
void ImportMakroText(TDataModuleForm &project, const QString &fileName, qint16 groupType, QWidget *owner)
{
    try {
        TParserStream parser(fileName);
        // When the parser signals this, the overwrite question counts as answered with yes for the
        // rest of the import.
        parser.OnAutoYes = [] { SetOverwriteAnswerForAll(OverwriteItemQuestion, true); };
        parser.ReadItems([&](TParserStream::TextItemHeader &header) {
            const TMakroKind *kind = MakroKindOfKeyword(header.Keyword);
            std::unique_ptr<TMakroItem> macro = kind ? CreateMakro(kind->Kind) : nullptr;
            // A kind this program cannot read stops the import like an unknown
            // keyword: its body could not be stepped over.
            if (!macro)
                throw Exception(parser.FormatError(4));
            // Runs before the group type is compared, because reading the body is what moves the
            // parser on to the next item. A macro of another kind is read and then dropped.
            macro->ImportText(parser, header.Version);
            if (groupType == 0 || groupType == kind->GroupType)
                StoreImportedMakro(project, *kind, *macro, header.Path, header.Name, owner);
        });
    } catch (const Exception &e) {
        ShowMessageBox(owner, e.Text(), MB_ICONEXCLAMATION | MB_OK);
    }
}

// The export tree of the kind's macros after the user ticked them; null when
// cancelled.
std::unique_ptr<TExportForm> ChooseMakrosToExport(QWidget *owner, TDataModuleForm &project, const TMakroKind &kind)
{
    std::unique_ptr<TExportForm> chooser(TExportForm::CreateForExport(
        owner, TExportForm::ExportMode, MakroText("IDS_MACROCATEGORY"), kind.ItemType, kind.GroupType, &project));
    chooser->GraphicsPanel->hide();
    chooser->DetailedPanel->hide();
    // The chooser is returned still alive after it closes, because the ticked items are read from
    // it afterwards.
    if (RunModalPlaced(*chooser) != IDOK)
        return nullptr;
    return chooser;
}

// The macros ticked in an export chooser, each loaded from the project.
void ForEachChosenMakro(TExportForm &chooser, TDataModuleForm &project, const TMakroKind &kind,
                        const std::function<void(const QString &path, TMakroItem &macro)> &take)
{
    QString path;
    qint32 group = 0;
    QString name;
    // An item that is no longer found, cannot be made or does not load is left out, and the loop
    // goes on with the next ticked one.
    while (chooser.NextCheckedItem(path, group, name)) {
        if (!project.FindItem(kind.ItemType, group, name))
            continue;
        std::unique_ptr<TMakroItem> macro = CreateMakro(kind.Kind);
        if (!macro)
            continue;
        // FindItem has made the record current; the name and ID are taken from it, and
        // LoadFromRecord gets no key of its own.
        macro->SetNameAndID(project.CurrentItemName(), project.CurrentItemID());
        if (macro->LoadFromRecord(project))
            take(path, *macro);
    }
}

} // namespace

// Null for a kind outside the table, such as -1 or 4.
const TMakroKind *FindMakroKind(qint16 kind)
{
    return kind >= 0 && kind < qint16(MakroKinds.size()) ? &MakroKinds[size_t(kind)] : nullptr;
}

// A kind outside the table is ignored, and a second registration for the same kind replaces the
// first.
void RegisterMakroFactory(qint16 kind, MakroFactory factory)
{
    if (FindMakroKind(kind))
        Program().Slot<MakroFactories>().Create[size_t(kind)] = std::move(factory);
}

// A registered factory comes first, even for kinds 1 and 3, which have a built-in macro to fall
// back on. Kinds 0 and 2 give null until a factory is registered, so callers have to test the
// result.
std::unique_ptr<TMakroItem> CreateMakro(qint16 kind)
{
    if (!FindMakroKind(kind))
        return nullptr;
    if (const MakroFactory &factory = Program().Slot<MakroFactories>().Create[size_t(kind)])
        return factory();
    if (kind == 1)
        return std::make_unique<TConnectionMakro>();
    if (kind == 3)
        return std::make_unique<TRoomMakro>();
    return nullptr;
}

// An unknown kind falls back to the first table entry, so m_kind is valid in all methods.
TMakroForm::TMakroForm(QWidget *owner, TMakroItem &macro, qint16 kind)
    : TKVDialog(owner, HelpContext), m_ui(new Ui::TMakroForm), m_macro(macro),
      m_kind(FindMakroKind(kind) ? *FindMakroKind(kind) : MakroKinds[0])
{
    m_ui->setupUi(this);
    List = m_ui->List;
    Name = m_ui->Name;
    AddButton = m_ui->AddButton;
    OK = m_ui->OK;
    Button2 = m_ui->Button2;
    Help = m_ui->Help;
    DeleteButton = m_ui->DeleteButton;
    ExportButton = m_ui->ExportButton;
    ImportButton = m_ui->ImportButton;
    ExportToFileButton = m_ui->ExportToFileButton;
    ImportFromFileButton = m_ui->ImportFromFileButton;
    FinishForm();
    // The clipboard format belongs to the kind; export, import and the state of the import button
    // use this same value.
    m_format = RegisterClipboardFormat(StringResource(m_kind.FormatResource));

    connect(List, &QListWidget::itemClicked, this, &TMakroForm::ListClick);
    // Both signals are needed: keyboard movement emits no itemClicked, and a click on the row that
    // is already current emits no currentRowChanged.
    connect(List, &QListWidget::currentRowChanged, this, &TMakroForm::ListClick);
    connect(List, &QListWidget::itemDoubleClicked, this, &TMakroForm::OKClick);
    connect(Name, &QLineEdit::textChanged, this, &TMakroForm::NameChange);
    connect(AddButton, &QPushButton::clicked, this, &TMakroForm::AddButtonClick);
    connect(OK, &QPushButton::clicked, this, &TMakroForm::OKClick);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(DeleteButton, &QPushButton::clicked, this, &TMakroForm::DeleteButtonClick);
    connect(ExportButton, &QPushButton::clicked, this, &TMakroForm::ExportButtonClick);
    connect(ImportButton, &QPushButton::clicked, this, &TMakroForm::ImportButtonClick);
    connect(ExportToFileButton, &QPushButton::clicked, this, &TMakroForm::ExportToFileButtonClick);
    connect(ImportFromFileButton, &QPushButton::clicked, this, &TMakroForm::ImportFromFileButtonClick);

    FillList();
    UpdateButtons();
}

TMakroForm::~TMakroForm() = default;

// A current item that is not selected counts as no choice and gives an empty name.
QString TMakroForm::SelectedName() const
{
    const QListWidgetItem *item = List->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void TMakroForm::FillList()
{
    // Clearing and filling the list can change the current row, which would call ListClick and
    // write into the name field in between.
    const QSignalBlocker blocker(List);
    List->clear();
    TDataModuleForm *project = Program().Project;
    if (!project)
        return;
    // Lists the group NoID, the same one in which the add, OK and delete handlers look up a name.
    for (bool found = project->FindFirstInGroup(m_kind.ItemType, NoID); found; found = project->FindNextInGroup())
        List->addItem(project->CurrentItemName());
    // No row is preselected, so OK and delete start out disabled.
    List->setCurrentRow(-1);
}

void TMakroForm::UpdateButtons()
{
    const bool selected = !SelectedName().isEmpty();
    AddButton->setEnabled(!Name->text().isEmpty());
    OK->setEnabled(selected);
    DeleteButton->setEnabled(selected);
    ExportButton->setEnabled(List->count() > 0);
    ExportToFileButton->setEnabled(List->count() > 0);
    // Enabled only while the clipboard holds data in this kind's format. The clipboard is looked
    // at when this method runs, not when its content changes.
    ImportButton->setEnabled(CurrentClipboardSink().Read(ClipboardFormatName(m_format)).has_value());
    ImportFromFileButton->setEnabled(true);
}

void TMakroForm::ListClick()
{
    const QString selected = SelectedName();
    if (!selected.isEmpty())
        Name->setText(selected);
    // Setting the name calls UpdateButtons through NameChange only when the text really changes;
    // this call covers an equal text and a lost selection.
    UpdateButtons();
}

void TMakroForm::NameChange()
{
    UpdateButtons();
}

void TMakroForm::AddButtonClick()
{
    // The macro may ask the user or prepare itself first; when it declines, nothing is stored.
    if (!m_macro.ModifyForStore(this))
        return;
    const QString name = Name->text();
    TDataModuleForm *project = Program().Project;
    if (name.isEmpty() || !project)
        return;
    // Decides between creating and overwriting, and with that the text of the session. The match
    // covers the whole name and respects case.
    const bool listed = !List->findItems(name, Qt::MatchExactly).isEmpty();
    try {
        // One session spans the creation and the saving of the content.
        SessionScope session(*project, MakroText(listed ? "IDS_SSMODIFY" : "IDS_SSCREATE") + name);
        if (!listed) {
            project->CreateItem(m_kind.ItemType, NoID, name);
            if (!project->FindItem(m_kind.ItemType, NoID, name))
                return;
        } else {
            if (ShowMessageBox(this, MakroText("IDS_OVERWRITEMACROITEM"), MB_OKCANCEL, ProductTitle()) != IDOK)
                return;
            if (!project->FindItem(m_kind.ItemType, NoID, name))
                return;
        }
        // Gives the caller's macro the identity of the stored item, so that SaveToDB writes to
        // that item.
        m_macro.SetNameAndID(project->CurrentItemName(), project->CurrentItemID());
        m_macro.SaveToDB(*project);
    } catch (const Exception &) {
        // A failing store leaves the dialog as it was.
        return;
    }
    // An overwritten name is in the list already, so only a new one needs the refill, which also
    // drops the selection.
    if (!listed) {
        FillList();
        UpdateButtons();
    }
}

void TMakroForm::OKClick()
{
    const QString name = SelectedName();
    if (name.isEmpty()) {
        // With nothing chosen the dialog closes as accepted, and the caller's macro keeps its
        // content.
        accept();
        return;
    }
    TDataModuleForm *project = Program().Project;
    if (!project || !project->FindItem(m_kind.ItemType, NoID, name))
        return;
    // Reset comes after the lookup, so a name that is not found leaves the macro untouched, and
    // before the load, so that nothing of the former content mixes with the record.
    m_macro.Reset();
    m_macro.SetNameAndID(project->CurrentItemName(), project->CurrentItemID());
    if (!m_macro.LoadFromRecord(*project))
        return;
    // The macro can still refuse to be applied; the dialog then stays open for another choice.
    if (!m_macro.ModifyForApply(this))
        return;
    accept();
}

void TMakroForm::DeleteButtonClick()
{
    const QString name = SelectedName();
    TDataModuleForm *project = Program().Project;
    if (name.isEmpty() || !project)
        return;
    if (ShowMessageBox(this, SafeFormat(MakroText("IDS_WANTITEMDELETE"), {name}), MB_OKCANCEL,
                       MainWindowCaption(this)) != IDOK)
        return;
    Guarded(this, [&] { project->DeleteItem(m_kind.ItemType, NoID, name); });
    // Refilled after a failed deletion too, so the list shows what the project really holds.
    FillList();
    UpdateButtons();
}

void TMakroForm::ExportButtonClick()
{
    TDataModuleForm *project = Program().Project;
    if (!project)
        return;
    const std::unique_ptr<TExportForm> chooser = ChooseMakrosToExport(this, *project, m_kind);
    if (!chooser) {
        UpdateButtons();
        return;
    }
    Guarded(this, [&] {
        TClipboardStream clip;
        ForEachChosenMakro(*chooser, *project, m_kind, [&clip](const QString &path, TMakroItem &macro) {
            // Each macro is written as path, name and a block with its body. The body carries no
            // version, which is why ImportButtonClick loads it with version 0.
            clip.Native.WriteString(path);
            clip.Native.WriteString(macro.GetName());
            clip.BeginBlock(false);
            macro.Save(clip.Native, false);
            clip.EndBlock(false);
        });
        // Ends the sequence of blocks, and only then is the stream put on the clipboard under this
        // kind's format.
        clip.WriteBlockTerminator(false);
        clip.Flush(m_format);
    });
    UpdateButtons();
}

void TMakroForm::ImportButtonClick()
{
    TDataModuleForm *project = Program().Project;
    if (!project)
        return;
    Guarded(this, [&] {
        // Has to live as long as the chooser, since the positions the chooser returns are places
        // in this stream.
        TClipboardStream clip;
        if (!clip.ReadFromClipboard(m_format))
            return;
        std::unique_ptr<TExportForm> chooser(TExportForm::CreateForImport(
            this, clip, MakroText("IDS_MACROCATEGORY"), m_kind.ItemType, m_kind.GroupType, project));
        chooser->GraphicsPanel->hide();
        chooser->DetailedPanel->hide();
        if (RunModalPlaced(*chooser) != IDOK)
            return;
        // Opened only after the user has confirmed, so a cancelled import starts no session.
        SessionScope session(*project, MakroText("IDS_SSIMPORT"));
        QString path;
        QString name;
        qint32 position = 0;
        while (chooser->NextCheckedItemPosition(path, name, position)) {
            std::unique_ptr<TMakroItem> macro = CreateMakro(m_kind.Kind);
            if (!macro || name.isEmpty())
                continue;
            // Bodies are read by position, so entries the user did not tick, or one that failed
            // halfway, do not disturb the next.
            clip.SeekNative(position);
            bool loaded = false;
            try {
                loaded = macro->Load(clip.Native, 0);
            } catch (const Exception &) {
                loaded = false; // a body that does not load is skipped
            }
            if (!loaded)
                continue;
            // The chooser's paths are split at line breaks, while StoreImportedMakro splits those
            // from files at backslashes.
            const qint32 group = project->GetOrCreateGroupPath(m_kind.GroupType, path, QLatin1Char('\n'));
            // Every entry becomes a new item; a stored one of the same name
            // in the group is left as it is rather than silently replaced.
            if (project->FindItem(m_kind.ItemType, group, name))
                continue;
            const qint32 id = project->CreateItem(m_kind.ItemType, group, name);
            if (!project->FindItem(m_kind.ItemType, group, name))
                continue;
            macro->SetNameAndID(name, id);
            macro->SaveToDB(*project);
        }
    });
    // The returns above leave only the lambda, so the list and the buttons are refreshed after a
    // cancel as well.
    FillList();
    UpdateButtons();
}

std::optional<QString> TMakroForm::AskFile(bool save)
{
    // When ChooseFile is set it replaces the file dialog entirely; its answer is passed on as it
    // is, so callers also test for an empty name.
    if (ChooseFile)
        return ChooseFile(save);
    QFileDialog dialog(this);
    dialog.setObjectName(save ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A name typed without an extension becomes an xml file, which ImportMacros later recognises
    // by its ending.
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    if (save)
        dialog.setNameFilters(NameFiltersFromToolkit(Languages().TextOrKey(QStringLiteral("IDS_MACROSAVEFILTER"))));
    else
        dialog.setNameFilters(NameFiltersFromToolkit(Languages().TextOrKey(QStringLiteral("IDS_MACROOPENFILTER"))));
    if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

void TMakroForm::ExportToFileButtonClick()
{
    TDataModuleForm *project = Program().Project;
    if (!project)
        return;
    const std::unique_ptr<TExportForm> chooser = ChooseMakrosToExport(this, *project, m_kind);
    if (!chooser)
        return;
    const std::optional<QString> file = AskFile(true);
    // Checked before the document is built, so that the export does not write over a project file.
    if (!file || file->isEmpty() || !CheckNotProjectFileName(*file))
        return;
    Guarded(this, [&] {
        XmlDocument document;
        document.Create(QStringLiteral("KalvendMakro"));
        XmlNode root = document.DocumentElement();
        // Each macro adds its own element directly under the root, which is the level
        // ImportMakroXml walks through.
        ForEachChosenMakro(*chooser, *project, m_kind,
                           [&root](const QString &path, TMakroItem &macro) { macro.WriteXML(root, path); });
        QString error;
        // Thrown inside Guarded, so a failed write ends the export there and does not leave the
        // button handler.
        if (!document.SaveFile(*file, "utf-8", true, &error))
            throw Exception(MakroText("IDS_FILECREATEERROR") + *file + QStringLiteral(": ") + error);
    });
}

void TMakroForm::ImportFromFileButtonClick()
{
    const std::optional<QString> file = AskFile(false);
    if (!file || file->isEmpty())
        return;
    Guarded(this, [&] { ImportMacros(*file, m_kind.ItemType, m_kind.GroupType, this); });
    FillList();
    UpdateButtons();
}

// Works on the current project and does nothing without one. The last three characters of the
// name, compared without case, pick the reader: Floor.xml goes to the XML import, any other ending
// to the text import.
void TMakroForm::ImportMacros(const QString &fileName, qint16 itemType, qint16 groupType, QWidget *owner)
{
    (void)itemType; // the group type alone picks the kind
    TDataModuleForm *project = Program().Project;
    if (!project)
        return;
    SessionScope session(*project, MakroText("IDS_SSIMPORTFROMFILE"));
    // A yes or no for all items given in an earlier import must not decide about this one.
    ResetOverwriteAnswers();
    if (fileName.right(3).toUpper() == QLatin1String("XML"))
        ImportMakroXml(*project, fileName, groupType, owner);
    else
        ImportMakroText(*project, fileName, groupType, owner);
}
