/*
 * Shows the layout catalogue, a ZIP archive held in memory, as a tree of groups with thumbnails,
 * an enlarged view of the layout under the mouse and a pick by double click. ReadCatalogue builds
 * the tree and LibGroups from the folder entries; GroupsChange inflates a group's layouts on
 * selection, and the paint handlers draw from them. HoveredModel and ChosenModel are plain
 * pointers into those lists, so they must be cleared before the lists are emptied. The two drawing
 * areas get their events through eventFilter. A download replaces the catalogue file only after
 * the answer has opened as an archive.
 */
#include "KobraModelLibForm.h"
#include "ui_KobraModelLibForm.h"

#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "widgets/FormTranslation.h"
#include "platform/ZipArchive.h"
#include "model/fabric/thermalbridge/reports/GridModelPainter.h"
#include "platform/CodePage.h"
#include "platform/HttpClient.h"
#include "platform/Xml.h"
#include "storage/DataModuleForm.h"
#include "storage/ProgramOptions.h"
#include "storage/WebServices.h"
#include "widgets/Help.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QString CatalogueName = QStringLiteral("AgrosModelLib.zip");

QString CatalogueText(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

// Only a secure address, or a plain one on this machine, may feed the
// catalogue: its layouts carry the conductivities the user's results rest on.
bool CatalogueAddressAllowed(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    // Text that parses to a URL without a host, such as a bare path, is refused before the scheme
    // is looked at.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (scheme == QLatin1String("https"))
        return true;
    const QString host = url.host().toLower();
    // QUrl returns an IPv6 host without its square brackets, so the loopback address is compared
    // in its bare form.
    return scheme == QLatin1String("http") &&
           (host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") || host == QLatin1String("::1"));
}

} // namespace

namespace KobraCatalogueGrid {

int Columns(int n)
{
    // Up to 6 layouts stand in 2 columns, 7 and 8 in 3, and 9 or more in 4. BoxSize, CellAt and
    // the painting all take the count from here, so a thumbnail is hit where it is drawn.
    if (n < 7)
        return 2;
    return n < 9 ? 3 : 4;
}

QSize BoxSize(int n)
{
    const int c = Columns(n);
    // For n = 6 there are 2 columns and 6 / 2 + 1 = 4 rows, which gives 600 x 1200 pixels; for n =
    // 7, 3 columns and 3 rows. The extra row also holds the remainder of a division that does not
    // come out even.
    return QSize(c * Cell, (n / c + 1) * Cell);
}

int CellAt(int x, int y, int n)
{
    // Negative pixels are turned away first because integer division rounds towards zero: x = -1
    // would otherwise land in column 0.
    if (x < 0 || y < 0 || n <= 0)
        return -1;
    const int c = Columns(n);
    const int column = x / Cell;
    const int k = (y / Cell) * c + column;
    // With n = 8 (3 columns), the pixel (650, 310) is column 2 of row 1, so k = 1 * 3 + 2 = 5. At
    // x = 950 the column would be 3, and without the column test k would name the first layout of
    // the next row.
    return column < c && k < n ? k : -1;
}

float Scale(const TGridModel &model)
{
    // The longer side decides, so the whole model fits and keeps its proportions: 580 mm gives 290
    // / 580 = 0.5 pixels per mm.
    const float extent = std::max(model.Extent.x, model.Extent.y);
    // A model without size is drawn at 1 pixel per mm rather than divided by 0.
    return extent > 0 ? Drawn / extent : 1.0f;
}

} // namespace KobraCatalogueGrid

QString KobraCatalogueFile()
{
    const TDataModuleForm *materials = Program().MaterialDatabase.get();
    // Without a material database there is no folder to look in. The empty name makes
    // DownloadCatalogue end with its write error, as it has no path to save to.
    if (!materials)
        return {};
    return QDir(QFileInfo(materials->GetFileName(false)).absolutePath()).filePath(CatalogueName);
}

TKobraModelLibForm::TKobraModelLibForm(QWidget *owner, const QString &catalogueFile)
    : QDialog(owner), m_ui(new Ui::TKobraModelLibForm), m_file(catalogueFile.isEmpty() ? KobraCatalogueFile() : catalogueFile)
{
    m_ui->setupUi(this);
    SetFormHelpContext(this, HelpContext);
    Groups = m_ui->Groups;
    Label3 = m_ui->Label3;
    ZoomRate = m_ui->ZoomRate;
    ZoomedOrder = m_ui->ZoomedOrder;
    GroupDescription = m_ui->GroupDescription;
    ModelDescription = m_ui->ModelDescription;
    Button1 = m_ui->Button1;
    ScrollBox1 = m_ui->ScrollBox1;
    OrdersPaintBox = m_ui->OrdersPaintBox;
    DownloadButton2 = m_ui->DownloadButton2;
    Splitter1 = m_ui->Splitter1;
    TranslateForm(Languages(), this);

    // Both widgets are drawn by this dialog: the filter catches their paint events, and for the
    // thumbnails the mouse events too.
    OrdersPaintBox->installEventFilter(this);
    ZoomedOrder->installEventFilter(this);
    connect(Groups, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) { GroupsChange(node); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    connect(DownloadButton2, &QPushButton::clicked, this, [this] { DownloadButton2Click(); });

    // The result of the download is not needed here: after a failure, which has already been
    // shown, ReadCatalogue finds no file to open and the tree stays empty.
    if (!QFileInfo::exists(m_file))
        DownloadCatalogue(m_file);
    ReadCatalogue(m_file);
    HoveredModel = nullptr;
}

TKobraModelLibForm::~TKobraModelLibForm() = default;

bool TKobraModelLibForm::DownloadCatalogue(const QString &path)
{
    // Shows the reason and returns false, so each check below can leave in one statement. All of
    // them up to the archive test run before the file is touched.
    const auto fail = [this](const QString &text) {
        ShowMessageBox(this, text, MB_ICONSTOP | MB_OK);
        return false;
    };
    const TProgramOptions *options = Program().ProgramOptions;
    const QString address = options ? options->ModelCatalogueAddress.trimmed() : QString();
    if (address.isEmpty())
        return fail(CatalogueText("IDS_MODELCATALOGUENOADDRESS"));
    // The slash is added only when the configured address does not end with one, so both spellings
    // lead to the same path.
    const QUrl url(address + (address.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) +
                   QStringLiteral("database/") + CatalogueName);
    if (!CatalogueAddressAllowed(url))
        return fail(CatalogueText("IDS_MODELCATALOGUEINSECURE") + QStringLiteral("\n") + address);
    const HttpReply reply = HttpClient(ProxyFromOptions(options)).Get(url);
    if (!reply.Ok)
        return fail(CatalogueText("IDS_MODELCATALOGUEDOWNLOADERROR") + QStringLiteral("\n") + reply.Error);
    // An answer that is no archive (a proxy's page, a cut transfer) must not
    // take the place of a catalogue that reads.
    TZipArchive check;
    // The archive is opened with the same total limit as in ReadCatalogue, so an answer accepted
    // here is not refused there for its size. The limit is shifted by 20 bits for the message,
    // which turns bytes into whole MiB.
    if (!check.Open(reply.Body, nullptr, TZipArchive::CatalogueTotalLimit))
        return fail(CatalogueText("IDS_MODELCATALOGUEDOWNLOADERROR") + QStringLiteral("\n") +
                    (check.OverTotal() ? SafeFormat(CatalogueText("IDS_ZIPTOOLARGE"),
                                                    {FormatArg(url.toDisplayString()),
                                                     FormatArg(TZipArchive::CatalogueTotalLimit >> 20)})
                                       : CatalogueText("IDS_MODELCATALOGUENOTARCHIVE")));
    // QSaveFile writes to a temporary file and puts it in place of the old one only in commit().
    // An early return through a failed open, a short write or a failed commit therefore leaves the
    // existing catalogue as it was.
    QSaveFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(reply.Body) != reply.Body.size() ||
        !file.commit())
        return fail(CatalogueText("IDS_MODELCATALOGUEWRITEERROR") + QStringLiteral("\n") + path +
                    (file.errorString().isEmpty() ? QString() : QStringLiteral("\n") + file.errorString()));
    return true;
}

void TKobraModelLibForm::CloseCatalogue()
{
    // The pointers are dropped before LibGroups is cleared further down, because the models they
    // point at are destroyed with it.
    m_archive.reset();
    HoveredModel = nullptr;
    ChosenModel = nullptr;
    {
        // Clearing the tree changes the current item, and the signal would run GroupsChange while
        // LibGroups still holds pointers to deleted nodes. The description is emptied by hand
        // below for the same reason.
        const QSignalBlocker block(Groups);
        Groups->clear();
    }
    LibGroups.clear();
    GroupDescription->clear();
}

void TKobraModelLibForm::ReadCatalogue(const QString &path)
{
    // Adds to LibGroups and the tree without emptying them, so a second reading needs
    // CloseCatalogue first. An archive that does not open leaves m_archive null, which
    // GroupsChange checks before inflating.
    m_archive = std::make_unique<TZipArchive>();
    QFile file(path);
    // The models are inflated as their groups are shown, within the
    // catalogue archive's limit on the whole.
    if (!file.open(QIODevice::ReadOnly) || !m_archive->Open(file.readAll(), nullptr, TZipArchive::CatalogueTotalLimit)) {
        m_archive.reset();
        return;
    }
    // No GroupsChange may run while the groups are half built.
    const QSignalBlocker block(Groups);
    TZipArchive &zip = *m_archive;
    for (qsizetype i = 0; i < zip.Count(); ++i) {
        const TZipEntry &entry = zip.Entry(i);
        if (!entry.IsFolder)
            continue;
        QTreeWidgetItem *current = nullptr;
        // Each part of the path is looked up below the node found for the part before it, and
        // created if missing. After "walls/", the entry "walls/corner/" finds "walls" again and
        // adds only "corner"; the empty part behind the last slash is skipped.
        for (QString part : entry.Name.split(QLatin1Char('/'))) {
            part = part.trimmed();
            if (part.isEmpty())
                continue;
            QTreeWidgetItem *found = nullptr;
            const int count = current ? current->childCount() : Groups->topLevelItemCount();
            for (int c = 0; c < count && !found; ++c) {
                QTreeWidgetItem *child = current ? current->child(c) : Groups->topLevelItem(c);
                if (child->text(0) == part)
                    found = child;
            }
            if (!found) {
                found = current ? new QTreeWidgetItem(current) : new QTreeWidgetItem(Groups);
                found->setText(0, part);
                found->setData(0, Qt::UserRole, -1);
                // The tree owns the node; the group only refers to it, and SelectedGroup uses that
                // pointer to get from the current item back to the group.
                TKobraModelLibGroup group;
                group.Folder = entry.Name;
                group.Node = found;
                LibGroups.push_back(std::move(group));
            }
            current = found;
        }
    }
    // The texts are read in a second pass because a title replaces the folder name shown in the
    // node, and the first pass finds its nodes by that name.
    const QString infoName = QStringLiteral("/dir.info");
    for (qsizetype i = 0; i < zip.Count(); ++i) {
        const TZipEntry &entry = zip.Entry(i);
        const QString name = entry.Name.toLower();
        if (entry.IsFolder || !name.endsWith(infoName) || name.size() <= infoName.size())
            continue;
        // Keeps the slash, as Folder does: "walls/dir.info" has 14 characters, and 14 - 9 + 1 = 6
        // leaves "walls/".
        const QString folder = name.left(name.size() - infoName.size() + 1);
        for (TKobraModelLibGroup &group : LibGroups) {
            if (group.Folder != folder)
                continue;
            const std::optional<QByteArray> bytes = zip.Extract(i, TZipArchive::DefaultLimit);
            if (!bytes) {
                // A damaged archive ends the reading; what was read stays.
                m_archive.reset();
                return;
            }
            const QString text = CodePage::Decode(CodePage::Ansi, *bytes);
            // Splitting at the line feed and dropping a carriage return before it accepts both
            // kinds of line ending. Lines with neither key are ignored, and when a key is repeated
            // the last one counts.
            for (QString line : text.split(QLatin1Char('\n'))) {
                if (line.endsWith(QLatin1Char('\r')))
                    line.chop(1);
                if (line.startsWith(QLatin1String("Title="))) {
                    group.Title = line.mid(6);
                    group.Node->setText(0, group.Title);
                } else if (line.startsWith(QLatin1String("Description="))) {
                    group.Description = line.mid(12);
                }
            }
        }
    }
}

TKobraModelLibGroup *TKobraModelLibForm::SelectedGroup()
{
    // Searches by node address, so the renaming of nodes by their titles does not matter. The
    // pointer returned is good until LibGroups changes.
    QTreeWidgetItem *node = Groups->currentItem();
    if (!node)
        return nullptr;
    for (TKobraModelLibGroup &group : LibGroups)
        if (group.Node == node)
            return &group;
    return nullptr;
}

void TKobraModelLibForm::LoadCatalogueModel(TKobraModelLibGroup &group, const QByteArray &bytes)
{
    // A file that is no readable layout is left out of its group.
    const QString category = QStringLiteral("GridModelCatalogue");
    XmlDocument document;
    QString error;
    if (!document.Parse(bytes, &error)) {
        WriteDebugLog(group.Folder + QStringLiteral(": ") + error, category);
        return;
    }
    // Reading and calculating share one try block, and the model joins the group only after both,
    // so a layout that fails halfway leaves no entry. The failure goes to the debug log, and the
    // other layouts are still loaded.
    try {
        TGridModel model;
        model.ReadXML(document.DocumentElement());
        model.Calculate();
        group.Models.push_back(std::move(model));
    } catch (const Exception &e) {
        WriteDebugLog(group.Folder + QStringLiteral(": ") + e.Text(), category);
    }
}

void TKobraModelLibForm::GroupsChange(QTreeWidgetItem *)
{
    // Cleared before the loading below, since the hovered layout belongs to the group that is
    // being left.
    HoveredModel = nullptr;
    TKobraModelLibGroup *group = SelectedGroup();
    if (!group) {
        GroupDescription->clear();
        return;
    }
    GroupDescription->setText(group->Description);
    // Layouts are inflated once and kept, so returning to a group costs nothing. A group that
    // yielded no layout is searched again at its next selection.
    if (group->Models.empty() && m_archive) {
        TZipArchive &zip = *m_archive;
        for (qsizetype i = 0; i < zip.Count(); ++i) {
            const TZipEntry &entry = zip.Entry(i);
            if (entry.IsFolder)
                continue;
            const QString name = entry.Name.toLower();
            const int slash = int(name.lastIndexOf(QLatin1Char('/')));
            const QString folder = name.left(slash + 1);
            const QString fileName = name.mid(slash + 1);
            // The first ".xml" must also be the end of the name: "01.xml" has it at 2 = 6 - 4,
            // while "a.xml.xml" is passed over. The test for a negative index is needed for
            // three-letter names, where size - 4 is -1 as well.
            const qsizetype xml = fileName.indexOf(QLatin1String(".xml"));
            if (folder != group->Folder || xml < 0 || xml != fileName.size() - 4)
                continue;
            if (const std::optional<QByteArray> bytes = zip.Extract(i, TZipArchive::DefaultLimit))
                LoadCatalogueModel(*group, *bytes);
        }
    }
    const int n = int(group->Models.size());
    if (n > 0)
        OrdersPaintBox->resize(KobraCatalogueGrid::BoxSize(n));
    OrdersPaintBox->update();
    ZoomedOrder->update();
}

void TKobraModelLibForm::OrdersPaintBoxPaint()
{
    TKobraModelLibGroup *group = SelectedGroup();
    if (!group || group->Models.empty())
        return;
    const int n = int(group->Models.size());
    const int c = KobraCatalogueGrid::Columns(n);
    QPainter painter(OrdersPaintBox);
    for (int k = 0; k < n; ++k) {
        const TGridModel &model = group->Models[size_t(k)];
        // The inverse of CellAt: of 8 layouts in 3 columns, k = 5 is drawn at (2 * 300 + 5, 1 *
        // 300 + 5) = (605, 305).
        const int x0 = (k % c) * KobraCatalogueGrid::Cell + KobraCatalogueGrid::Margin;
        const int y0 = (k / c) * KobraCatalogueGrid::Cell + KobraCatalogueGrid::Margin;
        Paint(painter, model, KobraCatalogueGrid::Scale(model), x0, y0, {PaintOptionsValues::AllEdges}, -1, 0);
    }
}

void TKobraModelLibForm::OrdersPaintBoxMouseMove(int x, int y)
{
    HoveredModel = nullptr;
    if (TKobraModelLibGroup *group = SelectedGroup()) {
        const int k = KobraCatalogueGrid::CellAt(x, y, int(group->Models.size()));
        if (k >= 0) {
            HoveredModel = &group->Models[size_t(k)];
            const float s = KobraCatalogueGrid::Scale(*HoveredModel);
            // Undoes the thumbnail's margin and scale: at x = 450 and 0.5 pixels per mm, (150 - 5)
            // / 0.5 = 290 mm. Over the margin the result may lie slightly outside the model.
            HoveredPoint = QPoint(int((x % KobraCatalogueGrid::Cell - KobraCatalogueGrid::Margin) / s),
                                  int((y % KobraCatalogueGrid::Cell - KobraCatalogueGrid::Margin) / s));
        }
    }
    ZoomedOrder->update();
}

void TKobraModelLibForm::ZoomedOrderPaint()
{
    if (!HoveredModel)
        return;
    // The zoom is exponential, so each slider step enlarges by the same factor, about 1.16;
    // position 9 gives about 0.58 pixels per mm.
    const float z = float(0.13 * std::exp(0.15 * (ZoomRate->value() + 1)));
    // Shifts the origin so that the hovered point falls on the middle of the view: 400 pixels
    // wide, at 0.58 and 290 mm, it starts near 31.
    const int x0 = int(ZoomedOrder->width() / 2 - z * HoveredPoint.x());
    const int y0 = int(ZoomedOrder->height() / 2 - z * HoveredPoint.y());
    QPainter painter(ZoomedOrder);
    painter.setClipRect(ZoomedOrder->rect());
    Paint(painter, *HoveredModel, z, x0, y0, {PaintOptionsValues::AllEdges}, -1, 0);
}

void TKobraModelLibForm::OrdersPaintBoxMouseDown(Qt::MouseButton button, bool doubleClick, int x, int y)
{
    if (button != Qt::LeftButton || !doubleClick)
        return;
    TKobraModelLibGroup *group = SelectedGroup();
    if (!group)
        return;
    const int k = KobraCatalogueGrid::CellAt(x, y, int(group->Models.size()));
    if (k < 0)
        return;
    ChosenModel = &group->Models[size_t(k)];
    accept();
}

void TKobraModelLibForm::DownloadButton2Click()
{
    // Closed first, so that a repaint during the download finds no group and no stale layout
    // pointer.
    CloseCatalogue();
    DownloadCatalogue(m_file);
    // Runs whether or not the download succeeded: after a failure the file still on disk is read
    // again.
    ReadCatalogue(m_file);
    OrdersPaintBox->update();
}

bool TKobraModelLibForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == OrdersPaintBox) {
        switch (event->type()) {
        case QEvent::Paint:
            // Returning true keeps the event from the widget, so its own painting does not follow.
            OrdersPaintBoxPaint();
            return true;
        case QEvent::MouseMove: {
            const QPoint p = static_cast<QMouseEvent *>(event)->position().toPoint();
            OrdersPaintBoxMouseMove(p.x(), p.y());
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const QPoint p = mouse->position().toPoint();
            // A single press is passed on too, and is consumed without effect, as only a double
            // click picks.
            OrdersPaintBoxMouseDown(mouse->button(), event->type() == QEvent::MouseButtonDblClick, p.x(), p.y());
            return true;
        }
        default:
            break;
        }
    } else if (watched == ZoomedOrder && event->type() == QEvent::Paint) {
        ZoomedOrderPaint();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
