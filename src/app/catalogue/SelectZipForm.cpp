/*
 * Shows the files of a ZIP archive as a tree of ticks and loads the ticked ones into a container,
 * a device database or both. OpenArchive must come first: it builds the tree and stores each
 * file's archive index in its node, and LoadSelected later follows these indexes back into the
 * same open archive. Ticks live in the nodes themselves; the mouse and age handlers change them
 * and carry the result up to the folders. OK only checks that something is chosen and closes the
 * dialog, so loading is a separate call. LoadSelected unpacks one entry at a time, scans it as a
 * stream, and hands it to LoadItems when it holds materials or panels.
 */
#include "SelectZipForm.h"
#include "ui_SelectZipForm.h"

#include "core/DBItem.h"
#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/SafeFormat.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "devicedb/items/DeviceDBLoader.h"
#include "platform/Xml.h"
#include "platform/XmlPullParser.h"
#include "storage/DataModuleForm.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <memory>

namespace {

// The entry's index in the archive for a file node, -1 for a folder node.
constexpr int IndexRole = Qt::UserRole;
// The node's Chosen, PartlyChosen or NotChosen value; the check mark is derived from it.
constexpr int StateRole = Qt::UserRole + 1;
constexpr qint64 SecondsPerDay = 86400;

QString Text(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

// Names and group names as the container keeps them: no "\" in a name, at
// most 32 characters, no trailing blanks, so that a name is found again.
QString ContainerName(QString name)
{
    // The backslash separates groups in a path, so one inside a name would read as a further
    // level.
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    name = name.left(32);
    // Trimming follows the cut, because the cut at 32 characters can itself leave a blank at the
    // end.
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    return name;
}

QString ContainerPath(const QString &path)
{
    QStringList parts;
    for (const QString &part : path.split(QLatin1Char('\\'))) {
        QString name = part.left(32);
        while (name.endsWith(QLatin1Char(' ')))
            name.chop(1);
        if (!name.isEmpty())
            parts.append(name);
    }
    return parts.join(QLatin1Char('\\'));
}

// A null parent means the top level of the tree. The comparison is exact, so folders whose names
// differ only in case stay apart.
QTreeWidgetItem *ChildNamed(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &text)
{
    const int n = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < n; ++i) {
        QTreeWidgetItem *child = parent ? parent->child(i) : tree->topLevelItem(i);
        if (child->text(0) == text)
            return child;
    }
    return nullptr;
}

} // namespace

TSelectZipForm::TSelectZipForm(QWidget *owner) : QDialog(owner), m_ui(new Ui::TSelectZipForm)
{
    m_ui->setupUi(this);
    FilesTreeView = m_ui->FilesTreeView;
    AllButton = m_ui->AllButton;
    SelectedButton = m_ui->SelectedButton;
    Days = m_ui->Days;
    SelectByDaysButton = m_ui->SelectByDaysButton;
    OkButton = m_ui->OkButton;
    CancelButton = m_ui->CancelButton;
    HelpButton = m_ui->HelpButton;

    TranslateForm(Languages(), this);

    // An item view receives its mouse events on the viewport, so a filter on the tree itself would
    // not see them.
    FilesTreeView->viewport()->installEventFilter(this);
    connect(FilesTreeView, &QTreeWidget::itemDoubleClicked, this, [this] { FilesTreeViewDblClick(); });
    connect(SelectByDaysButton, &QPushButton::clicked, this, [this] { SelectByDaysButtonClick(); });
    connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { reject(); });
    connect(HelpButton, &QPushButton::clicked, this, [this] { HelpButtonClick(); });
}

// Defined here, where the Ui class is complete; the unique_ptr in the header cannot delete a type
// that is only declared.
TSelectZipForm::~TSelectZipForm() = default;

// Keeps a plain pointer, so the container must outlive the loading. With an empty kinds list
// LoadItems passes over every material and panel.
void TSelectZipForm::SetContainer(TDataModuleForm *container, const QList<qint16> &kinds)
{
    Container = container;
    TargetKinds = kinds;
}

// QDialog sends Escape here as well, so that way out also ends with IDCANCEL instead of Qt's own
// code.
void TSelectZipForm::reject()
{
    done(IDCANCEL);
}

// ---------------------------------------------------------------------------
// The archive and the tree

QString TSelectZipForm::TooLargeText(const QString &archiveName)
{
    // The shift turns bytes into whole units of 1048576 bytes, so 67108864 would be shown as 64.
    return SafeFormat(Text("IDS_ZIPTOOLARGE"), {FormatArg(archiveName), FormatArg(TZipArchive::CatalogueTotalLimit >> 20)});
}

// Reads the archive's current fault, so it belongs directly after the Extract that failed. An
// index out of range gives a stated size of 0 instead of reaching into the entries.
QString TSelectZipForm::EntryFaultText(const TZipArchive &archive, qsizetype index, const QString &reason)
{
    const qint64 stated = index >= 0 && index < archive.Count() ? archive.Entry(index).UncompressedSize : 0;
    switch (archive.Fault()) {
    case TZipFault::LongerThanStated:
        return SafeFormat(Text("IDS_ZIPLONGERTHANSTATED"), {FormatArg(stated)});
    case TZipFault::ShorterThanStated:
        return SafeFormat(Text("IDS_ZIPSHORTERTHANSTATED"), {FormatArg(stated)});
    case TZipFault::Checksum:
        return Text("IDS_ZIPCHECKSUMERROR");
    case TZipFault::Encrypted:
        return Text("IDS_ZIPENCRYPTED");
    case TZipFault::Damaged:
        return Text("IDS_ZIPDAMAGEDENTRY");
    default:
        return reason;
    }
}

bool TSelectZipForm::OpenArchive(const QByteArray &archiveBytes, const QString &archiveName)
{
    // Tree and error are emptied before the attempt, so a failed open leaves no nodes pointing
    // into an earlier archive.
    FilesTreeView->clear();
    OpenError.clear();
    m_archiveName = archiveName;
    QString reason;
    if (!m_archive.Open(archiveBytes, &reason, TZipArchive::CatalogueTotalLimit)) {
        OpenError = m_archive.OverTotal()
                        ? TooLargeText(archiveName)
                        : Text("IDS_ZIPOPENERROR") + (archiveName.isEmpty() ? QString() : archiveName + QStringLiteral(": ")) + reason;
        return false;
    }
    // Taken once before the loop, so that all ages count from the same moment.
    const QDateTime now = (Now.isValid() ? Now : QDateTime::currentDateTime()).toUTC();
    for (qsizetype i = 0; i < m_archive.Count(); ++i) {
        const TZipEntry &entry = m_archive.Entry(i);
        // Folder nodes are made from the paths of the files, so a folder without files does not
        // appear.
        if (entry.IsFolder)
            continue;
        // "a/b/c.xml" gives the folders a and b, found or created from the top down, and the file
        // c.xml below b.
        QStringList parts = entry.Name.split(QLatin1Char('/'));
        const QString file = parts.takeLast();
        QTreeWidgetItem *parent = nullptr;
        for (const QString &part : parts) {
            QTreeWidgetItem *folder = ChildNamed(FilesTreeView, parent, part);
            if (!folder) {
                folder = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(FilesTreeView);
                folder->setText(0, part);
                folder->setData(0, IndexRole, -1);
            }
            parent = folder;
        }
        auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(FilesTreeView);
        // Whole days, the remainder dropped.
        const qint64 age = entry.Modified.isValid() ? entry.Modified.toUTC().secsTo(now) / SecondsPerDay : 0;
        // SelectByDaysButtonClick reads the age back from this caption, so the number must stay in
        // the last parentheses with nothing after them. A file 36 hours old gives 129600 / 86400 =
        // 1 and ends in "(1)"; one without a valid time counts as 0 days.
        node->setText(0, file + QStringLiteral(" [") + QLocale().toString(entry.Modified.date(), QLocale::ShortFormat) +
                             QStringLiteral("] (") + QString::number(age) + QLatin1Char(')'));
        node->setData(0, IndexRole, int(i));
    }
    // A new node has no state, which would read as 0 and match none of the three values.
    for (QTreeWidgetItem *node : Nodes())
        SetNodeState(node, NotChosen);
    // Sorting may move the nodes freely, since each file carries its own archive index.
    FilesTreeView->sortItems(0, Qt::AscendingOrder);
    return true;
}

// The tree keeps its nodes, but their indexes need the open archive, so LoadSelected has to run
// before this.
void TSelectZipForm::CloseArchive()
{
    m_archive.Close();
}

// Lists each folder ahead of its contents, at all depths and whether expanded or not.
QList<QTreeWidgetItem *> TSelectZipForm::Nodes() const
{
    QList<QTreeWidgetItem *> nodes;
    for (QTreeWidgetItemIterator it(FilesTreeView); *it; ++it)
        nodes.append(*it);
    return nodes;
}

bool TSelectZipForm::IsFolderNode(const QTreeWidgetItem *node)
{
    return node->data(0, IndexRole).toInt() < 0;
}

int TSelectZipForm::NodeState(const QTreeWidgetItem *node)
{
    return node->data(0, StateRole).toInt();
}

// Changes this node alone; callers bring children and parents into line through SetChildrenState
// and UpdateParentState.
void TSelectZipForm::SetNodeState(QTreeWidgetItem *node, int state)
{
    node->setData(0, StateRole, state);
    node->setCheckState(0, state == Chosen         ? Qt::Checked
                           : state == PartlyChosen ? Qt::PartiallyChecked
                                                   : Qt::Unchecked);
    // The marks show the state; only the form's rules change it.
    node->setFlags(node->flags() & ~Qt::ItemIsUserCheckable);
}

// A partly chosen folder becomes fully chosen; only a second toggle clears it. The new state goes
// down to the contents first and then up to the folders above.
void TSelectZipForm::ToggleNode(QTreeWidgetItem *node)
{
    SetNodeState(node, NodeState(node) == Chosen ? NotChosen : Chosen);
    if (IsFolderNode(node))
        SetChildrenState(node);
    UpdateParentState(node);
}

void TSelectZipForm::SetChildrenState(QTreeWidgetItem *node)
{
    const int state = NodeState(node);
    for (int i = 0; i < node->childCount(); ++i) {
        SetNodeState(node->child(i), state);
        SetChildrenState(node->child(i));
    }
}

// Works upwards from the node's parent, so each folder is judged by children already up to date.
// One Chosen and one NotChosen child make PartlyChosen, and a PartlyChosen child makes every
// folder above it PartlyChosen too.
void TSelectZipForm::UpdateParentState(QTreeWidgetItem *node)
{
    for (QTreeWidgetItem *parent = node->parent(); parent; parent = parent->parent()) {
        bool allChosen = true;
        bool noneChosen = true;
        for (int i = 0; i < parent->childCount(); ++i) {
            const int state = NodeState(parent->child(i));
            allChosen = allChosen && state == Chosen;
            noneChosen = noneChosen && state == NotChosen;
        }
        SetNodeState(parent, noneChosen ? NotChosen : allChosen ? Chosen : PartlyChosen);
    }
}

// ---------------------------------------------------------------------------
// Events

bool TSelectZipForm::eventFilter(QObject *watched, QEvent *event)
{
    // Qt reports the second press of a double click as its own event type, so both types are
    // needed to keep the Shift state current.
    if (watched == FilesTreeView->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        FilesTreeViewMouseDown(static_cast<QMouseEvent *>(event)->modifiers());
    // The event is passed on, so the tree still selects the item; the filter merely runs ahead of
    // it.
    return QDialog::eventFilter(watched, event);
}

void TSelectZipForm::FilesTreeViewMouseDown(Qt::KeyboardModifiers modifiers)
{
    // Remembered because the double-click signal carries no modifiers.
    ShiftDown = modifiers.testFlag(Qt::ShiftModifier);
    // A Shift double click ticks a folder without opening or closing it.
    FilesTreeView->setItemsExpandable(FilesTreeViewCollapsing());
    FilesTreeView->setExpandsOnDoubleClick(FilesTreeViewCollapsing());
}

void TSelectZipForm::FilesTreeViewDblClick()
{
    // A plain double click on a folder is left to the tree for expanding; files toggle with or
    // without Shift.
    QTreeWidgetItem *node = FilesTreeView->currentItem();
    if (!node || (IsFolderNode(node) && !ShiftDown))
        return;
    // While AllButton is checked LoadSelected ignores the ticks, so ticking a node switches to the
    // selection.
    SelectedButton->setChecked(true);
    ToggleNode(node);
}

void TSelectZipForm::SelectByDaysButtonClick()
{
    SelectedButton->setChecked(true);
    bool ok = false;
    // Text that is no whole number leaves the ticks as they were.
    const int limit = Days->text().trimmed().toInt(&ok);
    if (!ok)
        return;
    const QList<QTreeWidgetItem *> nodes = Nodes();
    for (QTreeWidgetItem *node : nodes) {
        if (IsFolderNode(node))
            continue;
        const QString caption = node->text(0);
        // The last parenthesis is searched because a file name may hold some itself. In a caption
        // of 21 characters ending in "(12)", open is 17, and 21 - 17 - 2 = 2 characters are read
        // from position 18.
        const qsizetype open = caption.lastIndexOf(QLatin1Char('('));
        const int age = open < 0 ? 0 : caption.mid(open + 1, caption.size() - open - 2).toInt(&ok);
        if (open < 0 || !ok)
            return;
        // The limit itself is included: with 7, a file of 7 days is chosen and one of 8 is not.
        // Earlier ticks are replaced both ways.
        SetNodeState(node, age > limit ? NotChosen : Chosen);
    }
    // Any child will do, as UpdateParentState starts from its parent. A folder computed too early
    // is put right when the folders inside it, later in the list, update upwards again.
    for (QTreeWidgetItem *node : nodes)
        if (IsFolderNode(node) && node->childCount() > 0)
            UpdateParentState(node->child(0));
}

void TSelectZipForm::OkButtonClick()
{
    // With AllButton no tick is needed. Otherwise at least one file must be chosen; a folder's own
    // mark does not count.
    bool any = AllButton->isChecked();
    for (const QTreeWidgetItem *node : Nodes())
        any = any || (!IsFolderNode(node) && NodeState(node) == Chosen);
    if (any) {
        done(IDOK);
        return;
    }
    ShowMessageBox(this, Text("IDS_NOFILESELECTION"), MB_ICONEXCLAMATION | MB_OK);
}

void TSelectZipForm::HelpButtonClick()
{
    ShowHelp(127);
}

// ---------------------------------------------------------------------------
// Loading

bool TSelectZipForm::LoadSelected()
{
    // An answer given for all items holds for one load only.
    if (ResetOverwriteAnswers)
        ResetOverwriteAnswers();
    Skipped = 0;
    LoadCancelled = false;
    bool result = true;
    const bool all = AllButton->isChecked();
    QList<qsizetype> chosen;
    qint64 stated = 0;
    for (QTreeWidgetItem *node : Nodes()) {
        if (IsFolderNode(node) || !(all || NodeState(node) == Chosen))
            continue;
        chosen << node->data(0, IndexRole).toInt();
        // Capped at the limit Extract gets below, so an entry that states a huge size cannot
        // stretch the scale.
        stated += qMin(m_archive.Entry(chosen.last()).UncompressedSize, TZipArchive::DefaultLimit);
    }
    // The progress counts the stated sizes in thousandths; an entry that
    // unpacks to more than it states holds the bar where it is.
    constexpr int Steps = 1000;
    // The owner is preferred as parent, since done() has hidden this form once OK was pressed.
    QProgressDialog progress(Text("IDS_ZIPUNPACKING"), Text("IDS_CANCEL"), 0, Steps, parentWidget() ? parentWidget() : this);
    progress.setObjectName(QStringLiteral("UnpackProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(ProgressDelayMs);
    // Otherwise the dialog would reset itself on reaching the maximum, which can happen while
    // entries are still waiting.
    progress.setAutoReset(false);
    qint64 before = 0;
    // With 4000 bytes stated in all, 1000 finished and 500 of the current entry unpacked, the bar
    // stands at 1500 * 1000 / 4000 = 375. A total of 0 skips the division. Returning false tells
    // Extract to stop.
    const auto show = [&](qint64 inflated) {
        if (stated > 0)
            progress.setValue(int(qMin<qint64>(Steps, (before + inflated) * Steps / stated)));
        return !progress.wasCanceled();
    };
    for (const qsizetype index : chosen) {
        const QString name = m_archive.Entry(index).Name;
        QString error;
        const std::optional<QByteArray> bytes = m_archive.Extract(index, TZipArchive::DefaultLimit, &error, show);
        // Checked ahead of the error case, so that the user's own Cancel brings no error message.
        if (!bytes && m_archive.Cancelled()) {
            LoadCancelled = true;
            return false;
        }
        // Must use the same cap as the sum above, or the bar would drift from the total.
        before += qMin(m_archive.Entry(index).UncompressedSize, TZipArchive::DefaultLimit);
        if (!bytes) {
            // The archive itself is damaged, or unpacks to more than it
            // said: the rest is not trusted either.
            ShowMessageBox(this,
                           m_archive.OverTotal() ? TooLargeText(m_archiveName)
                                                 : Text("IDS_ZIPENTRYERROR") + name + QStringLiteral(": ") +
                                                       EntryFaultText(m_archive, index, error),
                           MB_ICONEXCLAMATION | MB_OK);
            return false;
        }
        if (IsDebugFlagSet(QStringLiteral("DBLoad")))
            WriteDebugLog(QStringLiteral("DBLoad ") + name, QStringLiteral("DBLoad"));

        XmlPullParser parser;
        parser.Normalize = true;
        bool holdsFabric = false;
        bool loaded = parser.LoadFromBuffer(*bytes);
        while (loaded && parser.Scan()) {
            const XmlPullParser::PartType type = parser.CurPartType();
            // Catalogue items of the device database; DBReset and DBInclude
            // have no effect inside an archive.
            if (type == XmlPullParser::ptStartTag && DeviceDatabase) {
                bool failed = false;
                // True means the loader took the element, so it is not tested as a material or
                // panel. A failure spoils the result, but the scan goes on.
                const bool item = DeviceDatabase->HandleStartTag(parser, name, QString(), nullptr, failed);
                result = result && !failed;
                if (item)
                    continue;
            }
            if ((type == XmlPullParser::ptStartTag || type == XmlPullParser::ptEmptyTag) &&
                (parser.CurName() == QLatin1String("Kalvend32Material") ||
                 parser.CurName() == QLatin1String("Kalvend32Panel")))
                holdsFabric = true;
        }
        // Malformed XML costs this entry only, and the next ones are still loaded. Items the
        // device database took before the error are not withdrawn here.
        if (!loaded || parser.HasError()) {
            ShowMessageBox(this, name, MB_ICONEXCLAMATION | MB_OK, Text("IDS_XMLPARSERERROR+15"));
            result = false;
            continue;
        }
        // The document is parsed a second time, now as a tree, because ReadXML works on nodes;
        // files without such elements are spared this.
        if (holdsFabric && Container)
            LoadItems(*bytes, name);
    }
    return result;
}

// Stores the materials and panels directly below the root element. Failures of single items are
// counted in Skipped and do not change LoadSelected's result.
void TSelectZipForm::LoadItems(const QByteArray &document, const QString &entryName)
{
    XmlDocument doc;
    if (!doc.Parse(document)) {
        ShowMessageBox(this, entryName, MB_ICONEXCLAMATION | MB_OK, Text("IDS_XMLPARSERERROR+15"));
        return;
    }
    for (XmlNode child = doc.DocumentElement().FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString element = child.Name();
        const qint16 kind = element == QLatin1String("Kalvend32Material") ? FactoryType::Material
                            : element == QLatin1String("Kalvend32Panel")  ? FactoryType::Panel
                                                                          : 0;
        if (kind == 0)
            continue;
        // A materials window takes materials only, a structures window
        // structures only: the other kind would land in a database that
        // never shows it.
        if (!TargetKinds.contains(kind)) {
            ++Skipped;
            continue;
        }
        const qint16 itemType = kind == FactoryType::Material ? ItemCode::Material : ItemCode::Panel;
        // The group type is one below its item type.
        const qint16 groupType = qint16(itemType - 1);
        // The try block covers a single element, so an exception skips that item and the loop
        // continues.
        try {
            std::unique_ptr<DBItem> item(CreateDBItem(kind));
            QString path;
            if (!item || !item->ReadXML(child, path)) {
                ++Skipped;
                continue;
            }
            // The element carries no computed values (a structure's U).
            CompleteImportedItem(kind, *item);
            // Path and name take the container's form before any lookup; otherwise a long name
            // would be stored cut and not be found at the next load.
            path = ContainerPath(path);
            const QString name = ContainerName(item->GetName());
            if (name.isEmpty()) {
                ++Skipped;
                continue;
            }
            const qint32 group = Container->GetOrCreateGroupPath(groupType, path, QLatin1Char('\\'));
            bool store = true;
            // An existing item is replaced only after a yes; without a callback it stays. A
            // refusal is the user's choice and is not counted in Skipped.
            if (Container->FindItem(itemType, group, name))
                store = AskOverwrite && AskOverwrite(this, path, name);
            else
                Container->CreateItem(itemType, group, name);
            if (!store)
                continue;
            // Looks the item up again for both the new and the existing case: it confirms that the
            // entry is there before CurrentItemID is used.
            if (!Container->FindItem(itemType, group, name)) {
                ++Skipped;
                continue;
            }
            // The imported item takes on the identity of the stored entry, so that SaveToDB writes
            // under that ID.
            item->SetNameAndID(name, Container->CurrentItemID());
            if (!item->SaveToDB(*Container))
                ++Skipped;
        } catch (const Exception &) {
            ++Skipped;
        }
    }
}
