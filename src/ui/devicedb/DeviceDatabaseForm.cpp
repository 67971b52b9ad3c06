/*
 * Runs the device-database window: a tree of the store's items with commands to load, download,
 * export, check and delete them. Loading goes through m_loader and deleting through m_set;
 * afterwards RefillTreeView builds the tree anew and UpdateControls fits the buttons to the
 * current node. Dialogs, downloads and prompts are reached through Services, copied when the
 * window is made, so services installed later do not reach an open window. The destructor saves
 * the store, however the window was closed.
 */
#include "DeviceDatabaseForm.h"
#include "ui_DeviceDatabaseForm.h"

#include "DeviceDBSetViewForm.h"

#include "core/ClipboardFormats.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "core/TextHelpers.h"
#include "core/TreeSnapshot.h"
#include "widgets/FormPlacement.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "devicedb/core/DeviceDBItem.h"
#include "ui/devicedb/items/CheckViewTexts.h"
#include "app/catalogue/SelectZipForm.h"
#include "platform/ZipArchive.h"
#include "platform/CodePage.h"
#include "platform/FileFilter.h"
#include "storage/DeviceDBStore.h"
#include "widgets/controls/TreeWidgetView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

namespace {

// The type itself is the key to the program's slot: the setter and the getter both name it and so
// share one storage.
struct DeviceDatabaseFormServicesSlot {
    DeviceDatabaseFormServices Services;
};

QString FormText(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

// The hourglass for a command's length, also when it fails.
class DeviceDBWaitCursor {
public:
    DeviceDBWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~DeviceDBWaitCursor() { QApplication::restoreOverrideCursor(); }
    // Qt keeps override cursors on a stack, one restore for each set. A copy would restore twice
    // and could take off a cursor that somebody else had set.
    DeviceDBWaitCursor(const DeviceDBWaitCursor &) = delete;
    DeviceDBWaitCursor &operator=(const DeviceDBWaitCursor &) = delete;
};

// Covers the dialogs, the download and the folder. The overwrite prompts, DownloadBase and
// ServiceMode get no default here, so their users have to cope with an empty function or text.
DeviceDatabaseFormServices DefaultServices()
{
    DeviceDatabaseFormServices s;
    // Titles and filters from the language files; the Hungarian ones stand
    // when a language has none.
    s.ChooseSourceFiles = [](QWidget *owner) {
        // A cancelled dialog gives an empty list, which LoadClick takes as nothing to do. The
        // filter holds two pairs of label and pattern, one for source files and one for archives.
        return QFileDialog::getOpenFileNames(
            owner, CheckViewWord("IDS_DBOPENSOURCETITLE", QString::fromUtf8("Adatbázis forrásfájl megnyitása")), QString(),
            QtFileFilter(CheckViewWord("IDS_DBOPENSOURCEFILTER",
                                       QString::fromUtf8("Adatbázis forrásfájlok *.txt;*.xml|*.txt;*.xml|"
                                                         "Tömörített adatbázis *.zip|*.zip"))));
    };
    s.ChooseExportFile = [](QWidget *owner) {
        return QFileDialog::getSaveFileName(
            owner, CheckViewWord("IDS_DBEXPORTTITLE", QString::fromUtf8("Adatbázis export")), QString(),
            QtFileFilter(CheckViewWord("IDS_DBEXPORTFILTER",
                                       QString::fromUtf8("Szövegfájlok *.txt|*.txt|XML fájlok *.xml|*.xml"))));
    };
    s.ChooseLinkFile = [](QWidget *owner) {
        return QFileDialog::getOpenFileName(
            owner,
            CheckViewWord("IDS_DBLINKFILETITLE",
                          QString::fromUtf8("Költségvetés készítő kapcsoló fájl frissítése az új elemekkel")),
            QString(),
            QtFileFilter(CheckViewWord("IDS_DBLINKFILEFILTER",
                                       QString::fromUtf8("Kapcsoló fájlok *.ocs|*.ocs|Minden fájl *.*|*.*"))));
    };
    s.EditSet = [](QWidget *owner, DeviceDBSet &set) { return EditDeviceDBSet(owner, set); };
    s.RunChooser = [](TSelectZipForm &chooser) { return chooser.exec() == IDOK; };
    s.Download = [](const QUrl &url) { return HttpClient().Get(url); };
    s.OpenFolder = [](const QString &folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); };
    return s;
}

// The installed services with the defaults for what was not installed.
DeviceDatabaseFormServices EffectiveServices()
{
    // Works on a copy, so the installed services stay as they were given. Each function is judged
    // by itself: a caller that installs only Download, for instance, still gets the usual file
    // dialogs.
    DeviceDatabaseFormServices s = CurrentDeviceDatabaseFormServices();
    const DeviceDatabaseFormServices d = DefaultServices();
    if (!s.ChooseSourceFiles)
        s.ChooseSourceFiles = d.ChooseSourceFiles;
    if (!s.ChooseExportFile)
        s.ChooseExportFile = d.ChooseExportFile;
    if (!s.ChooseLinkFile)
        s.ChooseLinkFile = d.ChooseLinkFile;
    if (!s.EditSet)
        s.EditSet = d.EditSet;
    if (!s.RunChooser)
        s.RunChooser = d.RunChooser;
    if (!s.Download)
        s.Download = d.Download;
    if (!s.OpenFolder)
        s.OpenFolder = d.OpenFolder;
    return s;
}

} // namespace

void SetDeviceDatabaseFormServices(DeviceDatabaseFormServices services)
{
    Program().Slot<DeviceDatabaseFormServicesSlot>().Services = std::move(services);
}

const DeviceDatabaseFormServices &CurrentDeviceDatabaseFormServices()
{
    // The reference shows the slot itself and changes with the next SetDeviceDatabaseFormServices;
    // keep a copy, as EffectiveServices does, where the services must stay the same.
    return Program().Slot<DeviceDatabaseFormServicesSlot>().Services;
}

// Unpacks each file entry only to see whether it can be unpacked, and keeps none of the data. It
// stops at the first failure with the reason in error. An archive that opens but holds only
// folders, or nothing, passes.
bool VerifyArchive(const QByteArray &archiveBytes, const QString &archiveName, QString &error)
{
    TZipArchive archive;
    // The limit for the whole archive is set on opening and can already be exceeded here; that
    // case gets its own text, other failures keep the one from Open.
    if (!archive.Open(archiveBytes, &error, TZipArchive::CatalogueTotalLimit)) {
        if (archive.OverTotal())
            error = TSelectZipForm::TooLargeText(archiveName);
        return false;
    }
    for (qsizetype i = 0; i < archive.Count(); ++i) {
        if (archive.Entry(i).IsFolder)
            continue;
        // DefaultLimit is handed over for the single entry, apart from the total limit given to
        // Open.
        if (!archive.Extract(i, TZipArchive::DefaultLimit, &error)) {
            // Going over the total is a matter of the whole archive, so the text names the
            // archive. Otherwise the entry is named: a fault in "a.txt" reads "a.txt: " followed
            // by the fault text.
            error = archive.OverTotal() ? TSelectZipForm::TooLargeText(archiveName)
                                        : archive.Entry(i).Name + QStringLiteral(": ") +
                                              TSelectZipForm::EntryFaultText(archive, i, error);
            return false;
        }
    }
    return true;
}

// The store is held by reference and is still used in the destructor, so it must outlive the
// window.
TDeviceDatabaseForm::TDeviceDatabaseForm(QWidget *owner, TDeviceDataModuleForm &store)
    : QDialog(owner), m_ui(new Ui::TDeviceDatabaseForm), m_store(store), m_set(store, false), m_loader(store)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    TreeView = m_ui->TreeView;
    DatabasePath = m_ui->DatabasePath;
    Load = m_ui->Load;
    ZipName = m_ui->ZipName;
    DownLoadButton = m_ui->DownLoadButton;
    Export = m_ui->Export;
    Check = m_ui->Check;
    Delete = m_ui->Delete;
    Extinct = m_ui->Extinct;
    CalcExport = m_ui->CalcExport;
    CodeChecking = m_ui->CodeChecking;
    Label2 = m_ui->Label2;
    DBID = m_ui->DBID;
    Label1 = m_ui->Label1;
    SecurityCode = m_ui->SecurityCode;
    Help = m_ui->Help;
    Cancel = m_ui->Cancel;
    TranslateForm(Languages(), this);
    // Must come before the ServiceMode test below, which reads it. The loader's prompts capture
    // the window instead and look into Services at each call.
    Services = EffectiveServices();

    // Service mode is read once, when the window is made.
    for (QWidget *w : std::initializer_list<QWidget *>{CalcExport, CodeChecking, Label1, Label2, DBID, SecurityCode})
        w->setVisible(Services.ServiceMode);

    m_loader.Owner = this;
    m_loader.DatabaseFolder = QFileInfo(m_store.GetFileName()).absolutePath();
    // Without an installed AskOverwrite the answer is false.
    m_loader.Prompts.AskOverwrite = [this](const QString &a1, const QString &a2, const QString &key, int kind) {
        return Services.AskOverwrite && Services.AskOverwrite(this, a1, a2, key, kind);
    };
    m_loader.Prompts.ResetOverwriteAnswers = [this] {
        if (Services.ResetOverwriteAnswers)
            Services.ResetOverwriteAnswers();
    };
    m_loader.Prompts.SetAnswerForAll = [this](int kind, bool yes) {
        if (Services.SetAnswerForAll)
            Services.SetAnswerForAll(kind, yes);
    };
    // Lets the loader hand an archive found among the source files back to the window. The chooser
    // then runs while LoadSources is still at work, and uses the same loader.
    m_loader.Prompts.ChooseArchive = [this](const QByteArray &bytes, const QString &file) {
        ChooseAndLoadArchive(bytes, QDir::toNativeSeparators(file));
    };

    // RefillTreeView fills the tree through this view, so it has to exist first.
    m_view = std::make_unique<TTreeWidgetView>(TreeView);
    RefillTreeView();
    // What the database could not give is said when its window opens: a
    // refused file, lists that could not be read whole, items they lack.
    {
        // Asked for after RefillTreeView, whose Reload has just read the lists, so the problems
        // belong to what the tree now shows.
        QStringList problems = m_set.LoadProblems();
        if (!m_store.RefusalText().isEmpty())
            problems.prepend(m_store.RefusalText());
        if (!problems.isEmpty())
            ShowMessageBox(this, problems.join(QLatin1Char('\n')), MB_ICONEXCLAMATION | MB_OK);
    }
    DatabasePath->setText(QDir::toNativeSeparators(QFileInfo(m_store.GetFileName()).absolutePath() + QLatin1Char('/')));
    DatabasePath->installEventFilter(this);
    // These are file names, not labels: DownLoadButtonClick builds the download address from the
    // chosen text, so they must not be translated.
    ZipName->addItems({QStringLiteral("Radiator.zip"), QStringLiteral("Kalvend_vegyes.zip")});
    // Adding entries to an empty combo box makes the first one current. Undoing that lets the
    // placeholder show and keeps the download button off until the user chooses.
    ZipName->setCurrentIndex(-1);
    // Until an archive is chosen the list says what it is for.
    ZipName->setPlaceholderText(CheckViewWord("IDS_DBZIPNAMEPROMPT", QString::fromUtf8("Letöltendő archívum...")));
    ZipName->setToolTip(CheckViewWord("IDS_DBZIPNAMEHINT", QString::fromUtf8("A honlapról letölthető katalógus-archívum; "
                                                                             "a választás után indítható a letöltés.")));

    connect(TreeView, &QTreeWidget::currentItemChanged, this, [this] { TreeViewChange(); });
    // A double click on a group reaches CheckClick too, which goes no further when the selection
    // has no item name.
    connect(TreeView, &QTreeWidget::itemDoubleClicked, this, [this] { CheckClick(); });
    connect(ZipName, &QComboBox::currentIndexChanged, this, [this] { ZipNameChange(); });
    connect(Load, &QPushButton::clicked, this, [this] { LoadClick(); });
    connect(DownLoadButton, &QPushButton::clicked, this, [this] { DownLoadButtonClick(); });
    connect(Export, &QPushButton::clicked, this, [this] { ExportClick(); });
    connect(Check, &QPushButton::clicked, this, [this] { CheckClick(); });
    connect(Delete, &QPushButton::clicked, this, [this] { DeleteClick(); });
    connect(CalcExport, &QPushButton::clicked, this, [this] { CalcExportClick(); });
    connect(CodeChecking, &QPushButton::clicked, this, [this] { CodeCheckingClick(); });
    connect(Help, &QPushButton::clicked, this, [this] { HelpClick(); });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // No signal has set the buttons yet: the tree was filled before the connections were made.
    UpdateControls();
}

TDeviceDatabaseForm::~TDeviceDatabaseForm()
{
    // Later look-ups read the changed store; the choosers build their trees
    // anew; the store writes its file, the old one becoming the ".bak".
    m_store.ClearCaches();
    StreamSave().Invalidate();
    m_store.Save();
}

bool TDeviceDatabaseForm::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only noticed here and still goes on to the widget through the base class.
    if (watched == DatabasePath && event->type() == QEvent::MouseButtonDblClick)
        DatabasePathDblClick();
    return QDialog::eventFilter(watched, event);
}

// Every node is deleted and made anew, so node pointers and handles taken before this call are
// dead and the selection is lost. Callers follow it with UpdateControls for that reason.
void TDeviceDatabaseForm::RefillTreeView()
{
    m_set.Reload(m_store);
    TreeView->clear();
    // FillTreeView wants a place for the tick states; this window shows no ticks, so they are
    // dropped.
    TreeCheckStates states;
    m_set.FillTreeView(*m_view, AllDeviceDBTypes(), true, true, false, true, states);
}

// Walks the whole tree and compares what GetSelection makes of each node with the three values;
// the first match wins. A type's top node is never returned, even if its values match. Null means
// no such node.
QTreeWidgetItem *TDeviceDatabaseForm::FindNode(int type, const QString &path, const QString &name) const
{
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it) {
        QString p, n;
        const int t = DeviceDBCommands::GetSelection(*m_view, TTreeWidgetView::Handle(*it), m_set, p, n);
        if (!(*it)->parent())
            continue;
        if (t == type && p == path && n == name)
            return *it;
    }
    return nullptr;
}

int TDeviceDatabaseForm::GetSelection(QString &path, QString &name) const
{
    return DeviceDBCommands::GetSelection(*m_view, TTreeWidgetView::Handle(TreeView->currentItem()), m_set, path,
                                          name);
}

// Only items can be extinct; no selection and groups give false. The type is found by climbing to
// the top node: for item "X" in group "G" under type "T" the climb ends at "T", and "X" is looked
// up in the hierarchy of that name. Both look-ups use the shown texts of the first column, so
// those must stay the plain names.
bool TDeviceDatabaseForm::IsSelectedExtinct() const
{
    QTreeWidgetItem *node = TreeView->currentItem();
    if (!node || DeviceDBSet::IsGroupNode(*m_view, TTreeWidgetView::Handle(node)))
        return false;
    QTreeWidgetItem *top = node;
    while (top->parent())
        top = top->parent();
    return m_set.IsExtinct(m_set.FindHierarchyByName(top->text(0)), node->text(0));
}

void TDeviceDatabaseForm::UpdateControls()
{
    QTreeWidgetItem *node = TreeView->currentItem();
    // A type's top node is no group the user made: deleting it is not
    // offered.
    Delete->setEnabled(node && node->parent());
    // isVisibleTo tells whether the field would show along with the window. isVisible would be
    // false during the constructor's call, as the window is not on screen yet.
    if (SecurityCode->isVisibleTo(this)) {
        CodeChecking->setEnabled(node != nullptr);
        // The code shown belonged to the node selected before.
        SecurityCode->clear();
    }
    Extinct->setChecked(IsSelectedExtinct());
    DownLoadButton->setEnabled(ZipName->currentIndex() >= 0 && !ZipName->currentText().isEmpty());
}

void TDeviceDatabaseForm::LoadClick()
{
    const QStringList files = Services.ChooseSourceFiles ? Services.ChooseSourceFiles(this) : QStringList();
    if (files.isEmpty())
        return;
    {
        // The inner block ends the hourglass before the controls are updated. The tree shows what
        // m_set has read, so loaded items appear only after the refill.
        DeviceDBWaitCursor wait;
        m_loader.LoadSources(files);
        RefillTreeView();
    }
    UpdateControls();
}

bool TDeviceDatabaseForm::ChooseAndLoadArchive(const QByteArray &archiveBytes, const QString &archiveName)
{
    TSelectZipForm chooser(this);
    // The chooser loads through the window's own loader, so its prompts and the answers given for
    // all files work as for plain source files.
    chooser.DeviceDatabase = &m_loader;
    chooser.ResetOverwriteAnswers = m_loader.Prompts.ResetOverwriteAnswers;
    ReadFormPlacement(&chooser);
    if (chooser.OpenArchive(archiveBytes, archiveName)) {
        if (Services.RunChooser && Services.RunChooser(chooser)) {
            {
                // The hourglass starts only after the chooser has closed, and the refill belongs
                // under it, as it reads the lists again.
                DeviceDBWaitCursor wait;
                chooser.LoadSelected();
                RefillTreeView();
            }
            UpdateControls();
        }
        // Reached after a load and after a cancelled chooser alike; an archive that did not open
        // is not closed.
        chooser.CloseArchive();
    } else {
        // Said, not passed over: the user chose the file to load it.
        ShowMessageBox(this, chooser.OpenError, MB_ICONEXCLAMATION | MB_OK);
    }
    // The chooser's placement is kept in every case, also when it was cancelled or never shown.
    WriteFormPlacement(&chooser);
    return true;
}

// ---------------------------------------------------------------------------
// Commands

void TDeviceDatabaseForm::ExportClick()
{
    Guarded(this, [&] {
        // A set of its own, so that choosing what to export leaves m_set and the tree alone.
        DeviceDBSet set(m_store, true);
        if (!Services.EditSet || !Services.EditSet(this, set))
            return;
        const QString file = Services.ChooseExportFile ? Services.ChooseExportFile(this) : QString();
        if (file.isEmpty() || !CheckNotProjectFileName(file))
            return;
        // Made after both dialogs, so they run with the normal pointer.
        DeviceDBWaitCursor wait;
        DeviceDBCommands::ExportCatalogue(m_store, set, file);
    });
}

void TDeviceDatabaseForm::CheckClick()
{
    QString path, name;
    const int type = GetSelection(path, name);
    // An empty name means no item is selected. The store is asked as well, since the tree can list
    // an item that the store lacks.
    if (name.isEmpty() || !m_store.FindItem(qint16(type), name))
        return;
    // A kind without a check view says so instead of doing nothing.
    if (!HasDeviceDBItemView(qint16(type))) {
        ShowMessageBox(this, SafeFormat(FormText("IDS_DBNOCHECKVIEW"), {FormatArg(GetDeviceDBTypeName(type)), FormatArg(name)}),
                       MB_ICONINFORMATION | MB_OK);
        return;
    }
    Guarded(this, [&] {
        // CreateItemOfType gives an item with only its name and path; Load must fill it from the
        // store before it is shown. The item is destroyed at the end of this block, so a view must
        // not hold on to it after ShowView returns.
        std::unique_ptr<DeviceDBItem> item = TDeviceDBLoader::CreateItemOfType(type, name, path);
        if (!item)
            return;
        item->Load(m_store);
        item->ShowView(this);
    });
}

void TDeviceDatabaseForm::DeleteClick()
{
    QTreeWidgetItem *node = TreeView->currentItem();
    // Nothing selected, or a type's top node (no group of the user's).
    if (!node || !node->parent())
        return;
    QString path, name;
    // What to delete is read before the question and the refill, since the node does not survive
    // the latter.
    const int type = GetSelection(path, name);
    const bool group = DeviceDBSet::IsGroupNode(*m_view, TTreeWidgetView::Handle(node));
    const QString question = group ? SafeFormat(FormText("IDS_WANTGROUPDELETE"), {FormatArg(path)})
                                   : SafeFormat(FormText("IDS_WANTITEMDELETE"), {FormatArg(name)});
    // "No" is the default button, so a hasty Enter deletes nothing; any answer but "Yes" leaves.
    if (ShowMessageBox(this, question, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
        return;
    Guarded(this, [&] {
        // A group is addressed by its type and path, an item by its type and name alone.
        if (group)
            m_set.DeleteGroup(m_store, type, path);
        else
            m_set.DeleteItem(m_store, type, name);
    });
    // The tree is read anew instead of having the one node removed; from here on node points to a
    // deleted item.
    RefillTreeView();
    UpdateControls();
}

QString TDeviceDatabaseForm::MakeCheckCodeText(const QString &name, const QString &path, int type, bool toClipboard)
{
    QString clip;
    const QString text = DeviceDBCommands::MakeCheckCodeText(m_store, name, path, type, DBID->text(), &clip);
    // The clipboard gets clip, a text apart from the returned one, encoded in the ANSI code page.
    // An empty result leaves the clipboard as it was.
    if (toClipboard && !text.isEmpty())
        CopyTextToClipboard(CodePage::Encode(CodePage::Ansi, clip));
    return text;
}

void TDeviceDatabaseForm::ListGroupCheckCodes(QTreeWidgetItem *node, QStringList &list)
{
    DeviceDBCommands::ListGroupCheckCodes(m_store, *m_view, TTreeWidgetView::Handle(node), m_set, DBID->text(), list);
}

void TDeviceDatabaseForm::CodeCheckingClick()
{
    QTreeWidgetItem *node = TreeView->currentItem();
    if (!node)
        return;
    // Errors of this service command are dropped without a message.
    try {
        // A group's codes go to a file the user picks, and are collected before the file is asked
        // for; a cancelled dialog drops them. A single item's code is shown in the field and
        // copied to the clipboard.
        if (DeviceDBSet::IsGroupNode(*m_view, TTreeWidgetView::Handle(node))) {
            QStringList list;
            ListGroupCheckCodes(node, list);
            const QString file = Services.ChooseExportFile ? Services.ChooseExportFile(this) : QString();
            if (!file.isEmpty() && CheckNotProjectFileName(file))
                DeviceDBCommands::WriteCheckCodeList(file, list);
        } else {
            QString path, name;
            const int type = GetSelection(path, name);
            SecurityCode->setText(MakeCheckCodeText(name, path, type, true));
        }
    } catch (const Exception &) {
    }
}

void TDeviceDatabaseForm::CalcExportClick()
{
    const QString file = Services.ChooseLinkFile ? Services.ChooseLinkFile(this) : QString();
    if (file.isEmpty())
        return;
    DeviceDBWaitCursor wait;
    try {
        DeviceDBCommands::CollectEstimateCodes(m_store, file);
    } catch (const Exception &) {
        // The link file stays as it was.
    }
}

void TDeviceDatabaseForm::DownLoadButtonClick()
{
    if (Services.DownloadBase.trimmed().isEmpty()) {
        ShowMessageBox(this, FormText("IDS_DOWNLOADNOADDRESS"), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    const QString address = DeviceDBCommands::DownloadAddress(Services.DownloadBase, ZipName->currentText());
    // Steers the rest of the method: while it is empty the archive goes on to the chooser, and any
    // text in it leads to the message at the end.
    QString reason;
    if (address.isEmpty()) {
        // With no usable address the message shows the base and the name as joined, so a wrong
        // base can be recognised.
        reason = Services.DownloadBase + ZipName->currentText();
    } else {
        HttpReply reply;
        {
            // The hourglass covers the transfer only, not the chooser that follows.
            DeviceDBWaitCursor wait;
            reply = Services.Download ? Services.Download(QUrl(address)) : HttpReply{};
        }
        // A truncated archive or one that fails its check sums is refused
        // whole, before anything is chosen or loaded.
        if (!reply.Ok)
            reason = reply.Error;
        else if (!VerifyArchive(reply.Body, address, reason) && reason.isEmpty())
            reason = QStringLiteral("damaged archive");
        if (reason.isEmpty()) {
            try {
                ChooseAndLoadArchive(reply.Body, address);
                // Leaves without the message below, also when the user cancelled the chooser; an
                // archive that would not open has been reported by ChooseAndLoadArchive.
                return;
            } catch (const Exception &e) {
                reason = e.Message();
            }
        }
    }
    ShowMessageBox(this, FormText("IDS_DOWNLOADERROR") + QStringLiteral("\n") + reason, MB_ICONEXCLAMATION | MB_OK);
}

void TDeviceDatabaseForm::DatabasePathDblClick()
{
    if (Services.OpenFolder)
        Services.OpenFolder(QFileInfo(m_store.GetFileName()).absolutePath());
}

void TDeviceDatabaseForm::HelpClick()
{
    ShowHelp(HelpContext);
}

void RunDeviceDatabaseForm(QWidget *owner, TDeviceDataModuleForm &store)
{
    // The form is destroyed only when this function returns, after its placement is written; its
    // destructor saves the store, so the caller finds the store saved.
    TDeviceDatabaseForm form(owner, store);
    ReadFormPlacement(&form);
    form.exec();
    WriteFormPlacement(&form);
}
