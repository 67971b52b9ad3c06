// The error window offscreen over the checker's fixture project: the counted
// category tree of the base language's kind texts, the rows of a chosen kind,
// opening an entry's item or network element with the refresh after it, and
// the column dialog with the stored column layout, the tree as wide as its
// nodes within a share of the window, and the width the user gave it stored.

#include "CheckerTestKinds.h"

#include "app/checker/ErrorMDIForm.h"
#include "app/checker/GlobalMessages.h"
#include "app/startup/MainForm.h"
#include "core/BuiltinLanguage.h"
#include "core/ItemKinds.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "platform/Registry.h"
#include "storage/ContainerFormat.h"
#include "storage/ContainerHooks.h"
#include "storage/DataModuleForm.h"
#include "storage/ProgramOptions.h"
#include "support/TestSupport.h"
#include "widgets/listview/ListHeader.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>

static void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The main window as the error window sees it.
class TestFrame : public ErrorWindowFrame {
public:
    bool NetworkCalculated() override { return Network; }
    void NetworkElementChanged() override { ++ElementsChanged; }
    void RefreshChildWindows() override
    {
        ++Refreshes;
        if (Window)
            Window->RefreshView();
    }
    QIcon ImageListIcon(int index) override
    {
        Icons << index;
        return {};
    }

    bool Network = false;
    int ElementsChanged = 0;
    int Refreshes = 0;
    QList<int> Icons;
    TErrorMDIForm *Window = nullptr;
};

QList<QTreeWidgetItem *> AllNodes(QTreeWidget *tree)
{
    QList<QTreeWidgetItem *> nodes;
    std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *node) {
        nodes << node;
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i));
    return nodes;
}

class ErrorWindowTest : public ::testing::Test {
    // What the test installs goes away with it.
    ScopedProgramState m_programState;

protected:
    ErrorWindowTest()
    {
        QStandardPaths::setTestModeEnabled(true);
        TRegistry::SetBaseFolder(m_settings.path());
        // The program's own texts: the kinds' category paths among them.
        EnsureBuiltinLanguage(Languages());
        m_project = std::make_unique<TDataModuleForm>(m_dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true,
                                                      ContainerKind::Project);
        m_ids = BuildCheckerProject(*m_project, QStringLiteral(KV_TEST_DATA "/shellparts/checker-project.xml"));
        Program().Project = m_project.get();
        C = TGlobalMessages();
        C.NetworkShown = [this] { return m_frame && m_frame->Network; };
    }
    ~ErrorWindowTest() override
    {
        Close();
        RegisterItemDialog(ItemCode::FloorHeatingRound, {});
        RegisterItemDialog(ItemCode::NormalSection, {});
        ListHeaderDisplay::FScaling = 1.0f;
        C = TGlobalMessages();
        TRegistry::SetBaseFolder(QString());
    }

    TErrorMDIForm &Open()
    {
        auto frame = std::make_unique<TestFrame>();
        m_frame = frame.get();
        m_window = new TErrorMDIForm(nullptr, m_project.get(), std::move(frame));
        m_frame->Window = m_window;
        m_window->resize(1000, 500);
        m_window->show();
        QApplication::processEvents();
        return *m_window;
    }
    void Close()
    {
        delete m_window;
        m_window = nullptr;
        m_frame = nullptr;
    }

    // The node whose text is the given text and a count.
    QTreeWidgetItem *Node(const QString &text) const
    {
        QTreeWidgetItem *found = nullptr;
        for (QTreeWidgetItem *node : AllNodes(m_window->TreeView))
            if (node->text(0).startsWith(text + QStringLiteral(" ["))) {
                EXPECT_EQ(found, nullptr) << "twice: " << text.toStdString();
                found = node;
            }
        EXPECT_NE(found, nullptr) << text.toStdString();
        return found;
    }
    QTreeWidgetItem *KindNode(int kind) const
    {
        QTreeWidgetItem *found = nullptr;
        for (QTreeWidgetItem *node : AllNodes(m_window->TreeView))
            if (node->data(0, Qt::UserRole).isValid() && node->data(0, Qt::UserRole).toInt() == kind) {
                EXPECT_EQ(found, nullptr) << "kind " << kind << " twice";
                found = node;
            }
        return found;
    }
    static bool Bold(const QTreeWidgetItem *node) { return node->font(0).bold(); }

    // The list's rows as name|group|remark|entry index.
    QStringList Rows() const
    {
        QStringList rows;
        QTreeWidget *list = m_window->ItemsView;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = list->topLevelItem(i);
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c)
                cells << row->text(c);
            rows << cells.join(QLatin1Char('|')) + QLatin1Char('|')
                        + QString::number(row->data(0, Qt::UserRole).toInt());
        }
        return rows;
    }
    void Select(QTreeWidgetItem *node) { m_window->TreeView->setCurrentItem(node); }
    // Opens the list's row with a key, as the user does.
    void PressOn(int row, Qt::Key key = Qt::Key_Return)
    {
        QTreeWidget *list = m_window->ItemsView;
        ASSERT_LT(row, list->topLevelItemCount());
        list->setCurrentItem(list->topLevelItem(row));
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : QString());
        QApplication::sendEvent(list, &press);
    }
    template <typename Kind>
    void Load(qint16 type, const QString &name, Kind &item)
    {
        QList<Reference> refs;
        m_project->ListItems(type, refs);
        for (const Reference &r : refs)
            if (r.Name == name) {
                ASSERT_TRUE(m_project->FindItem(type, r.GroupID, name));
                item.SetNameAndID(name, m_project->CurrentItemID());
                item.SetPath(QString(), r.GroupID);
                ASSERT_TRUE(item.LoadFromRecord(*m_project));
                return;
            }
        FAIL() << "no item " << name.toStdString();
    }
    qint32 GroupOf(qint16 type, const QString &name) const
    {
        QList<Reference> refs;
        m_project->ListItems(type, refs);
        for (const Reference &r : refs)
            if (r.Name == name)
                return r.GroupID;
        return NoID;
    }

    QTemporaryDir m_settings;
    TestLanguages m_languages;
    ScriptedPrompts m_prompts;
    TestKindsRegistration m_kinds;
    QTemporaryDir m_dir;
    std::unique_ptr<TDataModuleForm> m_project;
    std::map<QString, qint32> m_ids;
    TGlobalMessages &C = GlobalMessages();
    TestFrame *m_frame = nullptr;
    TErrorMDIForm *m_window = nullptr;
};

TEST_F(ErrorWindowTest, TheTreeCountsTheProjectsErrorsUnderTheirCategories)
{
    TErrorMDIForm &window = Open();
    // The caption names the selected node (the view may choose the first as
    // it gets the focus), or the list itself.
    EXPECT_EQ(window.windowTitle(), TErrorMDIForm::NodeCaption(window.TreeView->currentItem()));
    EXPECT_EQ(TErrorMDIForm::NodeCaption(nullptr), QStringLiteral("Hibalista"));
    EXPECT_EQ(m_frame->Icons, QList<int>{16});

    // Every kind has a node of its own.
    for (int kind = 1; kind <= TGlobalMessages::ErrorKindCount; ++kind)
        EXPECT_NE(KindNode(kind), nullptr) << kind;

    // The fixture: kinds 1 and 2 twice each, 3 and 4 once each.
    // The project's own node holds the items whose records cannot be read;
    // the certificate's node the checks of the certification units (none
    // installed here). The network's category stands only in network mode or
    // when it holds something: outside the mode, empty, it is not shown.
    const auto shownCategories = [&] {
        int shown = 0;
        for (int i = 0; i < window.TreeView->topLevelItemCount(); ++i)
            shown += window.TreeView->topLevelItem(i)->isHidden() ? 0 : 1;
        return shown;
    };
    ASSERT_EQ(window.TreeView->topLevelItemCount(), 4);
    EXPECT_EQ(shownCategories(), 3);
    EXPECT_EQ(Node(QStringLiteral("Projekt"))->text(0), QStringLiteral("Projekt [0]"));
    EXPECT_EQ(Node(QStringLiteral("Tanúsítás"))->text(0), QStringLiteral("Tanúsítás [0]"));
    ASSERT_NE(KindNode(TGlobalMessages::CertificateKind), nullptr);
    EXPECT_EQ(KindNode(TGlobalMessages::CertificateKind)->parent(), Node(QStringLiteral("Tanúsítás")));
    EXPECT_NE(KindNode(TGlobalMessages::UnreadableKind), nullptr);
    QTreeWidgetItem *rooms = Node(QStringLiteral("Helyiségkapcsolatok"));
    QTreeWidgetItem *floor = Node(QStringLiteral("Padlófűtési körök"));
    QTreeWidgetItem *oneTube = Node(QStringLiteral("Egycsöves körök"));
    QTreeWidgetItem *network = Node(QStringLiteral("Hálózat"));
    EXPECT_EQ(rooms->text(0), QStringLiteral("Helyiségkapcsolatok [6]"));
    EXPECT_EQ(floor->text(0), QStringLiteral("Padlófűtési körök [4]"));
    EXPECT_EQ(oneTube->text(0), QStringLiteral("Egycsöves körök [2]"));
    EXPECT_EQ(network->text(0), QStringLiteral("Hálózat [0]"));
    EXPECT_TRUE(network->isHidden());
    EXPECT_FALSE(rooms->isHidden());
    EXPECT_NE(window.TreeView->currentItem(), network);
    EXPECT_FALSE(window.windowTitle().contains(QStringLiteral("Hálózat")));
    // In network mode it is there, empty as it is.
    m_frame->Network = true;
    window.RefreshView();
    EXPECT_FALSE(network->isHidden());
    EXPECT_EQ(shownCategories(), 4);
    m_frame->Network = false;
    window.RefreshView();
    EXPECT_TRUE(network->isHidden());
    EXPECT_EQ(floor->parent(), rooms);
    EXPECT_EQ(oneTube->parent(), rooms);
    EXPECT_EQ(KindNode(1)->text(0), QStringLiteral("Nem létező helyiségmező [2]"));
    EXPECT_EQ(KindNode(2)->text(0), QStringLiteral("Túlhasznált helyiségmező [2]"));
    EXPECT_EQ(KindNode(3)->text(0), QStringLiteral("Nem létező helyiség [1]"));
    EXPECT_EQ(KindNode(4)->text(0), QStringLiteral("Eltérő helyiséghőmérséklet [1]"));
    EXPECT_EQ(KindNode(1)->parent(), floor);
    EXPECT_EQ(KindNode(4)->parent(), oneTube);

    // Categories that hold entries are bold; the network kinds all hold none.
    for (QTreeWidgetItem *node : {rooms, floor, oneTube, KindNode(1), KindNode(2), KindNode(3), KindNode(4)})
        EXPECT_TRUE(Bold(node)) << node->text(0).toStdString();
    EXPECT_FALSE(Bold(network));
    for (int kind = 5; kind <= TGlobalMessages::ErrorKindCount; ++kind) {
        QTreeWidgetItem *node = KindNode(kind);
        EXPECT_TRUE(node->text(0).endsWith(QStringLiteral(" [0]"))) << kind;
        EXPECT_FALSE(Bold(node)) << kind;
        QTreeWidgetItem *top = node;
        while (top->parent())
            top = top->parent();
        EXPECT_EQ(top, network) << kind;
    }

    // Every level stands in the order of the user's locale.
    for (QTreeWidgetItem *node : AllNodes(window.TreeView)) {
        QTreeWidgetItem *parent = node->parent();
        const int index = parent ? parent->indexOfChild(node) : window.TreeView->indexOfTopLevelItem(node);
        if (index > 0) {
            QTreeWidgetItem *before = parent ? parent->child(index - 1) : window.TreeView->topLevelItem(index - 1);
            EXPECT_LE(QString::localeAwareCompare(before->text(0), node->text(0)), 0) << node->text(0).toStdString();
        }
    }

    // Ten entries of one kind: "[10]" ends in "0]" and stands out all the same.
    for (int i = 1; i <= 10; ++i)
        C.AddError(22, ItemCode::PressureLimiter, 0, QStringLiteral("L%1").arg(i), QString(), QStringLiteral("3 kPa"));
    C.AddError(8, ItemCode::NormalSection, GroupOf(ItemCode::NormalSection, QStringLiteral("S-1")), QStringLiteral("S-1"),
               QStringLiteral("Supply\\"), QString());
    window.RefreshView();
    EXPECT_EQ(KindNode(22)->text(0), QStringLiteral("Nem megfelelő nyomáskorlátozó [10]"));
    EXPECT_TRUE(Bold(KindNode(22)));
    EXPECT_EQ(KindNode(22)->parent()->text(0), QStringLiteral("Nyomásigény [10]"));
    EXPECT_EQ(network->text(0), QStringLiteral("Hálózat [11]"));
    EXPECT_TRUE(Bold(network));
    EXPECT_FALSE(network->isHidden()) << "a category that holds entries is shown outside network mode too";
    EXPECT_EQ(shownCategories(), 4);
    EXPECT_EQ(rooms->text(0), QStringLiteral("Helyiségkapcsolatok [6]"));
}

TEST_F(ErrorWindowTest, SelectingAKindFillsItsRowsThroughTheErrorTitleColumns)
{
    TErrorMDIForm &window = Open();
    QTreeWidget *list = window.ItemsView;
    ASSERT_EQ(list->columnCount(), 3);
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Elemnév"));
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Csoport"));
    EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("Megjegyzés"));
    const int charWidth = window.ListHeader1()->CharWidth;
    ASSERT_GT(charWidth, 0);
    EXPECT_EQ(list->header()->sectionSize(0), 20 * charWidth);
    // The remark's column is its layout's 30 characters, or what the other
    // columns leave where that is more.
    EXPECT_EQ(list->header()->sectionSize(2),
              std::max(30 * charWidth, list->viewport()->width() - 2 * 20 * charWidth));
    // The window opens on the first category that holds entries (the empty
    // network category is not shown) and lists all six of its kinds' entries.
    EXPECT_EQ(window.TreeView->currentItem(), Node(QStringLiteral("Helyiségkapcsolatok")));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Hibalista - Helyiségkapcsolatok [6]"));
    const QStringList all = Rows();
    EXPECT_EQ(all.size(), 6);
    QList<int> entries;
    for (const QString &row : all)
        entries << row.section(QLatin1Char('|'), -1).toInt();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (QList<int>{0, 1, 2, 3, 4, 5}));

    // A category lists the entries of the kinds below it, in the tree's order.
    Select(KindNode(1));
    const QStringList first = Rows();
    EXPECT_EQ(first.size(), 2);
    Select(KindNode(2));
    const QStringList second = Rows();
    Select(Node(QStringLiteral("Padlófűtési körök")));
    EXPECT_EQ(window.SelectedKind, 0);
    EXPECT_EQ(window.SelectedText, QStringLiteral("Padlófűtési körök [4]"));
    EXPECT_EQ(Rows(), first + second);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Hibalista - Helyiségkapcsolatok [6] - Padlófűtési körök [4]"));
    // What a refresh counts again is listed again.
    window.RefreshView();
    EXPECT_EQ(Rows(), first + second);

    Select(KindNode(2));
    EXPECT_EQ(window.SelectedKind, 2);
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("FH-3||Ground floor\\Living [2]|0"),
                                   QStringLiteral("FH-2|Circuits\\|Ground floor\\Living [2]|1")}));
    EXPECT_EQ(window.windowTitle(),
              QStringLiteral("Hibalista - Helyiségkapcsolatok [6] - Padlófűtési körök [4] - Túlhasznált helyiségmező [2]"));
    Select(KindNode(3));
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("OT-1|Risers\\|-|5")});

    // A kind without entries.
    Select(KindNode(5));
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_FALSE(Bold(KindNode(5)));

    // No node at all.
    Select(KindNode(1));
    EXPECT_EQ(Rows().size(), 2);
    Select(nullptr);
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Hibalista"));
}

// A cell, the note a network entry gives among them, is read whole as its
// tip however narrow its column.
TEST_F(ErrorWindowTest, EachCellsWholeTextIsItsTip)
{
    TErrorMDIForm &window = Open();
    Select(KindNode(2));
    QTreeWidget *list = window.ItemsView;
    ASSERT_EQ(list->topLevelItemCount(), 2);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        for (int c = 0; c < list->columnCount(); ++c)
            EXPECT_EQ(list->topLevelItem(i)->toolTip(c), list->topLevelItem(i)->text(c)) << i << " " << c;
    EXPECT_EQ(list->topLevelItem(0)->toolTip(2), QStringLiteral("Ground floor\\Living [2]"));
}

TEST_F(ErrorWindowTest, ManyEntriesJoinTheListInOneChangeInTheirOrder)
{
    // A screen reader hears of what the list's model announces: a fill of
    // many rows is one reset and one insertion, however many rows it brings.
    TErrorMDIForm &window = Open();
    const QList<int> sizes{3, 400};
    for (const int size : sizes) {
        C.CollectMissing();
        for (int i = 1; i <= size; ++i)
            C.AddError(22, ItemCode::PressureLimiter, 0, QStringLiteral("L%1").arg(i), QStringLiteral("G\\"),
                       QStringLiteral("%1 kPa").arg(i));
        window.RefreshView();
        Select(nullptr);
        int notices = 0;
        QAbstractItemModel *model = window.ItemsView->model();
        const auto count = [&notices] { ++notices; };
        const QList<QMetaObject::Connection> watched{
            QObject::connect(model, &QAbstractItemModel::rowsInserted, count),
            QObject::connect(model, &QAbstractItemModel::dataChanged, count),
            QObject::connect(model, &QAbstractItemModel::layoutChanged, count),
            QObject::connect(model, &QAbstractItemModel::modelReset, count)};
        Select(KindNode(22));
        for (const QMetaObject::Connection &c : watched)
            QObject::disconnect(c);
        EXPECT_LE(notices, 2) << size << " rows";
        const QStringList rows = Rows();
        ASSERT_EQ(rows.size(), size);
        // The entries keep their order, their cells and what opens them.
        for (int i = 0; i < size; ++i)
            EXPECT_EQ(rows[i].section(QLatin1Char('|'), 0, 0), QStringLiteral("L%1").arg(i + 1));
        EXPECT_EQ(rows.last().section(QLatin1Char('|'), 1, 2), QStringLiteral("G\\|%1 kPa").arg(size));
        const int first = rows.first().section(QLatin1Char('|'), -1).toInt();
        EXPECT_EQ(rows.last().section(QLatin1Char('|'), -1).toInt(), first + size - 1);
    }
}

// A remark is a sentence: its column takes the width the item's name and
// group leave in the list, at a laptop's width and when the window grows,
// and the whole remark is its tooltip.
TEST_F(ErrorWindowTest, TheRemarkTakesTheFreeWidthAndShowsWholeInItsTooltip)
{
    const QString remark = QStringLiteral(
        "Padló: a talajjal érintkező padló kerülete nincs megadva, így 0 W-tal számol. Adja meg a határoló szerkezet "
        "adatai között, az x mezőben a padló külső falak menti kerületét (m), vagy a szerkezeténél a padló adatait.");
    C.CollectMissing();
    C.AddError(22, ItemCode::PressureLimiter, 0, QStringLiteral("L1"), QStringLiteral("G\\"), remark);
    C.AddError(22, ItemCode::PressureLimiter, 0, QStringLiteral("L2"), QStringLiteral("G\\"), QStringLiteral("3 kPa"));
    TErrorMDIForm &window = Open();
    window.resize(1366 - 16, 600);
    QApplication::processEvents();
    window.RefreshView();
    Select(KindNode(22));
    QApplication::processEvents();
    QTreeWidget *list = window.ItemsView;
    ASSERT_EQ(list->topLevelItemCount(), 2);
    QHeaderView *header = list->header();
    const auto filled = [&] {
        return header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2) == list->viewport()->width();
    };
    EXPECT_TRUE(filled()) << header->sectionSize(2) << " of " << list->viewport()->width();
    EXPECT_GT(header->sectionSize(2), 30 * window.ListHeader1()->CharWidth);
    EXPECT_EQ(list->topLevelItem(0)->toolTip(2), remark);
    // The remark wraps in its cell: its row is as tall as its lines at the
    // column's width, so nothing of it is cut off.
    const auto wrappedHeight = [&] {
        return list->fontMetrics()
            .boundingRect(QRect(0, 0, header->sectionSize(2), 1 << 20), Qt::TextWordWrap, remark)
            .height();
    };
    const auto rowHeight = [&](int row) { return list->visualItemRect(list->topLevelItem(row)).height(); };
    EXPECT_GT(rowHeight(0), rowHeight(1)) << "the long remark takes more than one line";
    EXPECT_GE(rowHeight(0), wrappedHeight());

    const int before = header->sectionSize(2);
    window.resize(1366 + 300, 600);
    QApplication::processEvents();
    EXPECT_GT(header->sectionSize(2), before);
    EXPECT_TRUE(filled());
    EXPECT_GE(rowHeight(0), wrappedHeight()) << "the rows follow the wider column";
}

// The tree is as wide as its widest node needs, expanded or not, within a
// share of the window that leaves the list the rest; it follows the window
// as it grows, and each node's whole text is its tooltip wherever the tree is
// too narrow. A width of the fit's own is not stored as the user's.
TEST_F(ErrorWindowTest, TheTreeIsAsWideAsItsWidestNodeWithinAShareOfTheWindow)
{
    C.CollectMissing();
    C.AddError(TGlobalMessages::StoredSizeGapKind, ItemCode::NormalSection,
               GroupOf(ItemCode::NormalSection, QStringLiteral("S-1")), QStringLiteral("S-1"), QStringLiteral("Supply\\"),
               QStringLiteral("Legkisebb csőméret (DN): „33”"));
    TErrorMDIForm &window = Open();
    QTreeWidget *tree = window.TreeView;
    const QString longest = QStringLiteral("A katalógusban nem szereplő tárolt méret [1]");
    ASSERT_EQ(KindNode(TGlobalMessages::StoredSizeGapKind)->text(0), longest);
    ASSERT_EQ(KindNode(TGlobalMessages::StoredSizeGapKind)->parent()->text(0), QStringLiteral("Tárolt adatok [1]"));
    tree->expandAll();
    QApplication::processEvents();

    const int margin = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
    // How far past the column's visible edge a node's text reaches (<= 0:
    // whole); the node starts after its level's indentation.
    const auto overflow = [&](QTreeWidgetItem *node) {
        const QRect rect = tree->visualItemRect(node);
        return rect.x() + QFontMetrics(node->font(0)).horizontalAdvance(node->text(0)) + margin
               - tree->viewport()->width();
    };
    const auto shown = [](const QTreeWidgetItem *node) {
        for (; node; node = node->parent())
            if (node->isHidden())
                return false;
        return true;
    };
    const auto uncut = [&](const char *size) {
        for (QTreeWidgetItem *node : AllNodes(tree))
            if (shown(node)) {
                EXPECT_LE(overflow(node), 0) << size << ": " << node->text(0).toStdString();
            }
    };
    const auto tipsWhole = [&] {
        for (QTreeWidgetItem *node : AllNodes(tree))
            EXPECT_EQ(node->toolTip(0).toStdString(), node->text(0).toStdString());
    };
    tipsWhole();
    uncut("1000 px");
    EXPECT_LE(tree->width(), TErrorMDIForm::TreeWidthShare * window.width());
    const int fitted = tree->width();

    // A narrow window: the list keeps its share, the tree's cut nodes read
    // whole in their tips.
    window.resize(600, 400);
    QApplication::processEvents();
    EXPECT_LE(tree->width(), TErrorMDIForm::TreeWidthShare * 600);
    EXPECT_GT(overflow(KindNode(TGlobalMessages::StoredSizeGapKind)), 0);
    EXPECT_EQ(KindNode(TGlobalMessages::StoredSizeGapKind)->toolTip(0), longest);
    EXPECT_GE(window.Panel1->width(), (1 - TErrorMDIForm::TreeWidthShare) * 600 - window.Splitter1->handleWidth());

    // Maximised on a laptop: the tree grows back to its content's width,
    // no wider, and the list takes the rest.
    window.resize(1366 - 16, 700);
    QApplication::processEvents();
    uncut("1350 px");
    EXPECT_EQ(tree->width(), fitted);

    // The counts change the texts: the tips and the width follow.
    for (int i = 1; i <= 10; ++i)
        C.AddError(TGlobalMessages::StoredSizeGapKind, ItemCode::NormalSection, 0, QStringLiteral("S-%1").arg(i + 1),
                   QStringLiteral("Supply\\"), QStringLiteral("Legkisebb csőméret (DN): „33”"));
    window.RefreshView();
    QApplication::processEvents();
    EXPECT_EQ(KindNode(TGlobalMessages::StoredSizeGapKind)->text(0),
              QStringLiteral("A katalógusban nem szereplő tárolt méret [11]"));
    tipsWhole();
    uncut("[11]");

    Close();
    TRegistry reg;
    ASSERT_TRUE(OpenProductRegistryKey(reg));
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("SplitPositions"), false)
                 && reg.ReadInteger(TErrorMDIForm::SplitPositionName()).has_value());
}

TEST_F(ErrorWindowTest, TheListOpensOnTheFirstCategoryThatHoldsEntries)
{
    // The rooms' checks have run and found nothing; the certificate's check
    // finds two problems.
    C.DoneFlags = TGlobalMessages::RoomsCollected | TGlobalMessages::RoundFieldsCollected
                  | TGlobalMessages::UsedAreasSummed | TGlobalMessages::CrossChecked
                  | TGlobalMessages::OneTubeCollected | TGlobalMessages::OneTubeSummed;
    C.CertificateProblems = [] {
        TGlobalErrorItem a;
        a.Name = QStringLiteral("Épület");
        a.Text = QStringLiteral("Hiányzó adat");
        TGlobalErrorItem b = a;
        b.Name = QStringLiteral("Fűtés");
        return std::vector<TGlobalErrorItem>{a, b};
    };
    TErrorMDIForm &window = Open();
    QTreeWidgetItem *rooms = Node(QStringLiteral("Helyiségkapcsolatok"));
    QTreeWidgetItem *certificate = Node(QStringLiteral("Tanúsítás"));
    ASSERT_EQ(rooms->text(0), QStringLiteral("Helyiségkapcsolatok [0]"));
    ASSERT_EQ(window.TreeView->indexOfTopLevelItem(rooms), 0);
    EXPECT_EQ(certificate->text(0), QStringLiteral("Tanúsítás [2]"));
    // The empty first category is passed over.
    EXPECT_EQ(window.TreeView->currentItem(), certificate);
    EXPECT_EQ(Rows().size(), 2);
    Select(rooms);
    EXPECT_TRUE(Rows().isEmpty());
    Select(certificate);
    EXPECT_EQ(Rows().size(), 2) << "a category lists its subgroups' entries";
}

TEST_F(ErrorWindowTest, OpeningAnEntryEditsItsItemStoresItAndRefreshes)
{
    QStringList opened;
    QList<QObject *> owners;
    bool accept = false;
    // The round's dialog drops the round's last field entry.
    RegisterItemDialog(ItemCode::FloorHeatingRound, [&](DBItem &item, QObject *owner) {
        auto &round = dynamic_cast<TestFloorHeatingRound &>(item);
        opened << QStringLiteral("%1 %2 %3").arg(round.GetName()).arg(round.GetID()).arg(round.Fields.size());
        owners << owner;
        round.Fields.removeLast();
        return accept;
    });
    QString before;
    m_project->UndoCaption(before);
    TErrorMDIForm &window = Open();
    Select(KindNode(1));
    ASSERT_EQ(Rows(), (QStringList{QStringLiteral("FH-3||[5]|2"), QStringLiteral("FH-2|Circuits\\|[0]|3")}));

    // Cancelled: nothing is stored and nothing refreshed.
    PressOn(0);
    const QString fh3 = QStringLiteral("FH-3 %1 2").arg(m_ids.at(QStringLiteral("FH-3")));
    EXPECT_EQ(opened, QStringList{fh3});
    EXPECT_EQ(owners, QList<QObject *>{&window});
    EXPECT_EQ(m_frame->Refreshes, 0);
    QString session;
    m_project->UndoCaption(session);
    EXPECT_EQ(session, before) << "no step of undo";
    TestFloorHeatingRound stored;
    Load(ItemCode::FloorHeatingRound, QStringLiteral("FH-3"), stored);
    EXPECT_EQ(stored.Fields.size(), 2);

    // Confirmed with Space: FH-3 no longer names Bath's missing field.
    accept = true;
    PressOn(0, Qt::Key_Space);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(m_frame->Refreshes, 1);
    Load(ItemCode::FloorHeatingRound, QStringLiteral("FH-3"), stored);
    EXPECT_EQ(stored.Fields.size(), 1);
    ASSERT_TRUE(m_project->UndoCaption(session));
    EXPECT_EQ(session, QStringLiteral("Módosítás: FH-3"));
    EXPECT_EQ(KindNode(1)->text(0), QStringLiteral("Nem létező helyiségmező [1]"));
    EXPECT_EQ(window.TreeView->currentItem(), KindNode(1));
    // The cross-check ran again: the entry stands further up the list now.
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("FH-2|Circuits\\|[0]|2")});
    EXPECT_EQ(window.windowTitle(),
              QStringLiteral("Hibalista - Helyiségkapcsolatok [5] - Padlófűtési körök [3] - Nem létező helyiségmező [1]"));

    // A double-click opens FH-2, which lets go of the kitchen's electric field.
    QTreeWidget *list = window.ItemsView;
    list->setCurrentItem(list->topLevelItem(0));
    emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    EXPECT_EQ(opened.size(), 3);
    EXPECT_TRUE(opened.last().startsWith(QStringLiteral("FH-2 ")));
    EXPECT_EQ(m_frame->Refreshes, 2);
    EXPECT_EQ(KindNode(1)->text(0), QStringLiteral("Nem létező helyiségmező [0]"));
    EXPECT_FALSE(Bold(KindNode(1)));
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
}

TEST_F(ErrorWindowTest, AnEntryWhoseItemIsGoneOrOfNoOpenableKindOpensNothing)
{
    int opened = 0;
    RegisterItemDialog(ItemCode::FloorHeatingRound, [&](DBItem &, QObject *) { return ++opened > 0; });
    C.CollectMissing();
    C.AddError(5, ItemCode::Consumer, 0, QStringLiteral("C-1"), QString(), QString());
    TErrorMDIForm &window = Open();

    // Without a row nothing happens.
    Select(KindNode(1));
    window.ItemsView->setCurrentItem(nullptr);
    window.ItemModify();
    EXPECT_EQ(opened, 0);

    const qint32 circuits = GroupOf(ItemCode::FloorHeatingRound, QStringLiteral("FH-2"));
    ASSERT_TRUE(m_project->RenameItem(ItemCode::FloorHeatingRound, circuits, QStringLiteral("FH-2"),
                                      QStringLiteral("FH-2b")));
    PressOn(1);
    Select(KindNode(5));
    PressOn(0);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(m_frame->Refreshes, 0);
    EXPECT_TRUE(m_prompts.Messages.isEmpty()) << "no message either";
}

TEST_F(ErrorWindowTest, WhileANetworkIsShownItsEntriesOpenTheirGraphObjects)
{
    int consumer = 0;
    QList<std::pair<qint16, const void *>> graphOpened;
    C.ModifyGraphObjectDialog = [&](QWidget *owner, qint16 kind, const void *object) {
        EXPECT_EQ(owner, m_window);
        graphOpened << std::make_pair(kind, object);
        return true;
    };
    QList<float> sections;
    RegisterItemDialog(ItemCode::NormalSection, [&](DBItem &item, QObject *) {
        auto &section = dynamic_cast<TestSection &>(item);
        sections << section.Length;
        section.Length = 20;
        return true;
    });
    C.CollectMissing();
    C.AddError(15, ItemCode::Consumer, 0, QStringLiteral("C-1"), QString(), QString(), TGlobalErrorItem::GraphConsumer,
               &consumer);
    C.AddError(8, ItemCode::NormalSection, GroupOf(ItemCode::NormalSection, QStringLiteral("S-1")), QStringLiteral("S-1"),
               QStringLiteral("Supply\\"), QString());
    TErrorMDIForm &window = Open();
    m_frame->Network = true;
    window.RefreshView();
    EXPECT_EQ(KindNode(15)->text(0), QStringLiteral("Eltérő hőhordozó közeg [1]"));

    Select(KindNode(15));
    PressOn(0);
    EXPECT_EQ(graphOpened, (QList<std::pair<qint16, const void *>>{{TGlobalErrorItem::GraphConsumer, &consumer}}));
    EXPECT_EQ(m_frame->ElementsChanged, 1);
    EXPECT_EQ(m_frame->Refreshes, 1);

    // An entry without a graph object opens nothing while the network is shown.
    Select(KindNode(8));
    PressOn(0);
    EXPECT_EQ(graphOpened.size(), 1);
    EXPECT_TRUE(sections.isEmpty());
    EXPECT_EQ(m_frame->Refreshes, 1);

    // Without the network it opens the stored section.
    m_frame->Network = false;
    PressOn(0);
    EXPECT_EQ(sections, QList<float>{12.5f});
    EXPECT_EQ(m_frame->ElementsChanged, 1);
    EXPECT_EQ(m_frame->Refreshes, 2);
    TestSection stored;
    Load(ItemCode::NormalSection, QStringLiteral("S-1"), stored);
    EXPECT_FLOAT_EQ(stored.Length, 20);
    // A network entry stays until the network is calculated again.
    EXPECT_EQ(Rows().size(), 1);
}

TEST_F(ErrorWindowTest, TheTreeWidthIsStoredUnderSplitPositions)
{
    const auto stored = []() -> std::optional<qint32> {
        TRegistry reg;
        if (!OpenProductRegistryKey(reg) || !reg.OpenKey(QStringLiteral("SplitPositions"), false))
            return std::nullopt;
        return reg.ReadInteger(QStringLiteral("ErrorListTreeView"));
    };
    EXPECT_FALSE(stored().has_value());
    Open().Splitter1->setSizes({150, 850});
    QApplication::processEvents();
    const int width = m_window->TreeView->width();
    EXPECT_EQ(width, 150);
    Close();
    EXPECT_EQ(stored(), std::optional<qint32>(150));

    // Read back at the next opening.
    EXPECT_EQ(Open().TreeView->width(), 150);
    Close();

    // The width is read back as it was stored, whatever the list scaling:
    // at 125 % it does not shrink from one session to the next.
    ListHeaderDisplay::FScaling = 1.25f;
    EXPECT_EQ(Open().TreeView->width(), 150);
    m_window->Splitter1->setSizes({301, 699});
    QApplication::processEvents();
    Close();
    EXPECT_EQ(stored(), std::optional<qint32>(301));
    EXPECT_EQ(Open().TreeView->width(), 301);
}

TEST_F(ErrorWindowTest, TheColumnDialogChangesTheColumnsAndTheyStayAfterARestart)
{
    ListHeaderDisplay::FScaling = 1.25f;
    TErrorMDIForm &window = Open();
    EXPECT_EQ(window.ItemsView->header()->objectName(), QStringLiteral("ListHeader1"));
    Select(KindNode(3));
    ASSERT_EQ(Rows(), QStringList{QStringLiteral("OT-1|Risers\\|-|5")});

    // The detail column moves before the group and widens to 40 characters.
    int dialogs = 0;
    TListHeader::SetDialogRunner([&dialogs](QDialog &dialog) {
        ++dialogs;
        auto *columns = dialog.findChild<QListWidget *>("ColumnsList");
        columns->setCurrentRow(2);
        dialog.findChild<QPushButton *>("MoveUpButton")->click();
        dialog.findChild<QLineEdit *>("Width")->setText(QStringLiteral("40"));
        dialog.findChild<QPushButton *>("OK")->click();
        return dialog.result() == QDialog::Accepted;
    });
    // A click on the header runs the column dialog, as the command does.
    emit window.ItemsView->header()->sectionClicked(0);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(m_prompts.Messages.isEmpty()) << "no \"not available\" any more";
    const auto expectLayout = [this](TErrorMDIForm &w) {
        QTreeWidget *list = w.ItemsView;
        ASSERT_EQ(list->columnCount(), 3);
        EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Elemnév"));
        EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Megjegyzés"));
        EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("Csoport"));
        EXPECT_EQ(w.ColumnFormat().GetColumn(1)->Width, 40);
        // The remark's 40 characters, or what the other columns leave where
        // that is more.
        EXPECT_EQ(list->header()->sectionSize(1),
                  std::max(40 * w.ListHeader1()->CharWidth,
                           list->viewport()->width() - list->header()->sectionSize(0) - list->header()->sectionSize(2)));
        // The rows follow the order.
        EXPECT_EQ(Rows(), QStringList{QStringLiteral("OT-1|-|Risers\\|5")});
    };
    expectLayout(window);
    window.Splitter1->setSizes({240, 760});
    QApplication::processEvents();
    Close();
    TListHeader::SetDialogRunner({});

    // A restart: the settings are read again from the stored registry.
    TErrorMDIForm &again = Open();
    Select(KindNode(3));
    expectLayout(again);
    EXPECT_EQ(again.TreeView->width(), 240);

    // Cancel changes nothing.
    TListHeader::SetDialogRunner([](QDialog &dialog) {
        dialog.findChild<QListWidget *>("ColumnsList")->setCurrentRow(1);
        dialog.findChild<QPushButton *>("MoveDownButton")->click();
        dialog.reject();
        return false;
    });
    again.ChangeColumn->trigger();
    TListHeader::SetDialogRunner({});
    expectLayout(again);
}

TEST_F(ErrorWindowTest, TheMainWindowOpensOneErrorWindowAndReachesItWithItsRefreshes)
{
    auto form = std::make_unique<TMainForm>();
    const auto errorWindows = [&] {
        QList<TErrorMDIForm *> list;
        for (QWidget *w : form->ChildWindows())
            if (auto *window = qobject_cast<TErrorMDIForm *>(w))
                list << window;
        return list;
    };
    form->Action(QStringLiteral("ErrorAction"))->trigger();
    ASSERT_EQ(errorWindows().size(), 1);
    TErrorMDIForm *window = errorWindows().first();
    EXPECT_EQ(window->Project, m_project.get());
    EXPECT_FALSE(window->windowIcon().isNull());
    // Again: the open one comes to the front.
    form->ErrorActionExecute();
    EXPECT_EQ(errorWindows(), QList<TErrorMDIForm *>{window});

    C.AddError(11, ItemCode::NormalPoint, 0, QStringLiteral("P-1"), QString(), QString());
    form->RefreshChildWindows();
    bool counted = false;
    for (QTreeWidgetItem *node : AllNodes(window->TreeView))
        counted = counted || node->text(0) == QStringLiteral("Be nem kötött csomópont [1]");
    EXPECT_TRUE(counted);

    // After undo and redo the error windows close.
    window->Splitter1->setSizes({123, 600});
    QApplication::processEvents();
    const int width = window->TreeView->width();
    form->RefreshCatalogueAndErrorWindows();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(errorWindows().isEmpty());
    TRegistry reg;
    ASSERT_TRUE(OpenProductRegistryKey(reg) && reg.OpenKey(QStringLiteral("SplitPositions"), false));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("ErrorListTreeView")), std::optional<qint32>(width));
    // The main window frees the current project; the test owns it.
    Program().Project = nullptr;
    form.reset();
    Program().Project = m_project.get();
}

} // namespace
