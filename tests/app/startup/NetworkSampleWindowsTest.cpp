// The sample project's windows around a network calculation: the list
// windows wait hidden while network mode is on and come back as they were,
// showing what the calculation stored, a double click in the graph opens the element's
// own dialog, every element confirms its dialog as stored, and the valves
// table is readable at its default size.

#include "support/SampleFiles.h"
#include "SampleWindowTest.h"

#include "app/catalogue/ChildWinForm.h"
#include "app/checker/GlobalMessages.h"
#include "app/startup/MainForm.h"
#include "storage/DataModuleForm.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ProductConstants.h"
#include "hydraulics/network/Hydraulic.h"
#include "hydraulics/network/NormalSection.h"
#include "main/ProgramHooks.h"
#include "reports/columns/CellFormat.h"
#include "ui/network/elements/HeatChangerModifyForm.h"
#include "ui/network/forms/NetworkModifyForm.h"
#include "ui/network/forms/NetworkTableViewForm.h"
#include "ui/network/forms/NetworkViewHost.h"
#include "ui/network/forms/NetworkValvesForm.h"
#include "ui/network/graph/NetworkViewInfo.h"
#include "ui/network/graphview/NetworkGraphImage.h"
#include "ui/network/graphview/NetworkGraphPainter.h"
#include "ui/network/graphview/NetworkTreeViewForm.h"

#include <QLocale>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTreeWidget>

#include <cmath>
#include <limits>

namespace {

class NetworkSampleWindowsTest : public SampleWindowTest {
protected:
    template <class T>
    QList<T *> Windows() const
    {
        QList<T *> found;
        for (QMdiSubWindow *sub : m_form->MDIClient->subWindowList())
            if (auto *window = qobject_cast<T *>(sub->widget()))
                found << window;
        return found;
    }

    // The length the project holds for the section of that name; NaN when
    // it holds none.
    static float StoredLength(const QString &name)
    {
        TDataModuleForm &project = *Program().Project;
        QList<Reference> refs;
        project.ListItems(ItemCode::NormalSection, refs);
        for (const Reference &ref : refs)
            if (ref.Name == name && project.FindItem(ItemCode::NormalSection, ref.GroupID, ref.Name)) {
                TNormalSection section;
                section.SetNameAndID(ref.Name, ref.ID);
                if (section.LoadFromRecord(project))
                    return section.Hydraulic.Tube.Length;
            }
        return std::numeric_limits<float>::quiet_NaN();
    }

    // The first section cell of the graph whose section the project holds
    // under the cell's caption; -1 when there is none.
    static int StoredSectionCell(TNetworkTreeViewForm &graph)
    {
        TNetworkViewInfo &layout = graph.Layout();
        for (int c = 0; c < layout.GetCellCount(); ++c) {
            const TNetworkTreeViewItem &cell = layout.GetCell(c);
            if (!cell.IsConsumer() && cell.GetHydraulic(layout) &&
                !std::isnan(StoredLength(layout.GetSectionCaption(cell.ItemIndex))))
                return c;
        }
        return -1;
    }

    static void Select(TNetworkTreeViewForm &graph, int cell)
    {
        const TGraphMetrics &m = graph.Layout().ScreenMetrics();
        const TNetworkTreeViewItem &item = graph.Layout().GetCell(cell);
        graph.TreeImageMouseDown(QPoint(item.GetLeft(m) + m.W / 2, item.GetTop(m) + m.H / 2), Qt::LeftButton);
    }

    // The section list, showing the group the sample keeps its network in.
    TChildWinForm *SectionList()
    {
        m_form->OpenCatalogueWindow(FactoryType::NormalSection, -1, nullptr, QString());
        TChildWinForm *list = m_form->FindCatalogueWindow(FactoryType::NormalSection, Program().Project);
        if (!list)
            return nullptr;
        for (QTreeWidgetItemIterator it(list->TreeView); *it; ++it)
            if ((*it)->text(0) == QStringLiteral("Fűtés"))
                list->SelectNode(*it);
        return list;
    }
};

// The setup dialog confirmed as it stands; every other dialog is counted
// by its class and cancelled.
struct DialogAnswers {
    QStringList Seen;
    std::function<int(QDialog &)> Other;
    int operator()(QDialog &dialog)
    {
        Seen << QString::fromLatin1(dialog.metaObject()->className());
        if (auto *setup = qobject_cast<TNetworkModifyForm *>(&dialog)) {
            setup->findChild<QPushButton *>(QStringLiteral("OK"))->click();
            return dialog.result();
        }
        return Other ? Other(dialog) : int(IDCANCEL);
    }
};

} // namespace

TEST_F(NetworkSampleWindowsTest, ListWindowsStayOpenAndShowTheStoredResults)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());
    DialogAnswers answers;
    ScopedModalRunner runner([&](QDialog &dialog) { return answers(dialog); });
    TChildWinForm *list = SectionList();
    ASSERT_NE(list, nullptr);
    const QPointer<TChildWinForm> watched(list);
    ASSERT_GT(list->ItemsView->topLevelItemCount(), 0);

    const QString group = list->CurrentGroupName;
    m_form->Action(QStringLiteral("CalculateAction"))->trigger();
    ASSERT_TRUE(m_form->NetworkMode) << Shown().join(QLatin1Char('\n')).toStdString();
    ASSERT_FALSE(watched.isNull()) << "entering network mode closed the list window";
    // No edit in it can race the calculation's own copies of the elements.
    EXPECT_TRUE(list->parentWidget()->isHidden());
    EXPECT_EQ(Windows<TNetworkTreeViewForm>().size(), 2);

    // Every hydraulic cell of the section list is the section's stored
    // result in the calculated mode: a value the section holds never shows
    // as nothing or as 0.
    const TListHeaderFormat &format = list->ColumnFormat();
    QList<const TListHeaderFormatCol *> shown;
    for (int p = 0; p < format.ColumnCount(); ++p)
        if (format.GetColumn(p)->Visible)
            shown << format.GetColumn(p);
    const std::map<qint16, float ModeData::*> fields{
        {1, &ModeData::Power},        {2, &ModeData::Volume},           {7, &ModeData::dpProMeter},
        {8, &ModeData::TubePressureLoss}, {9, &ModeData::Pdin},          {11, &ModeData::TotalPressureLoss},
        {13, &ModeData::AvailablePressure}, {17, &ModeData::Speed},      {38, &ModeData::PressureLossFromPoint},
    };
    // In network mode a cell is the calculated mode's value; outside it the
    // heating value, then "/" and the cooling one.
    const auto checkCells = [&](bool networkMode) {
        int checked = 0;
        for (int r = 0; r < list->ItemsView->topLevelItemCount(); ++r) {
            QTreeWidgetItem *row = list->ItemsView->topLevelItem(r);
            std::unique_ptr<DBItem> item = list->LoadRowItem(row);
            auto *section = dynamic_cast<TNormalSection *>(item.get());
            if (!section) {
                ADD_FAILURE() << "row " << r << " holds no section";
                continue;
            }
            const ModeData &stored = section->Hydraulic.Modes[0];
            for (int c = 0; c < shown.size() && c < row->columnCount(); ++c) {
                const auto field = fields.find(shown[c]->ID);
                if (field == fields.end())
                    continue;
                const float value = stored.*(field->second);
                QString cell = row->text(c);
                cell.remove(QStringLiteral("\\red"));
                if (!networkMode)
                    cell = cell.section(QLatin1Char('/'), 0, 0);
                EXPECT_EQ(cell, FormatValue(*shown[c], value))
                    << qPrintable(section->GetName()) << " column " << shown[c]->ID << (networkMode ? " in" : " after")
                    << " network mode";
                if (std::fabs(value) > 1e-6f) {
                    EXPECT_NE(QLocale().toDouble(cell), 0.0) << qPrintable(section->GetName()) << " column " << shown[c]->ID
                                                    << " holds " << value << " and shows " << qPrintable(cell);
                }
                ++checked;
            }
            EXPECT_GT(stored.Volume, 0) << qPrintable(section->GetName());
        }
        return checked;
    };
    EXPECT_GT(checkCells(true), 0) << "the section list shows no hydraulic column";

    // Leaving network mode closes the calculation's windows only; the list
    // comes back on the group it showed.
    m_form->Action(QStringLiteral("CalculateAction"))->trigger();
    EXPECT_FALSE(m_form->NetworkMode);
    ASSERT_FALSE(watched.isNull()) << "leaving network mode closed the list window";
    EXPECT_FALSE(list->parentWidget()->isHidden());
    EXPECT_EQ(list->CurrentGroupName, group);
    EXPECT_GT(checkCells(false), 0);
    EXPECT_TRUE(Windows<TNetworkTreeViewForm>().isEmpty());
}

TEST_F(NetworkSampleWindowsTest, DoubleClickInTheGraphOpensTheElementsDialog)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());
    DialogAnswers answers;
    ScopedModalRunner runner([&](QDialog &dialog) { return answers(dialog); });
    m_form->Action(QStringLiteral("CalculateAction"))->trigger();
    ASSERT_TRUE(m_form->NetworkMode);
    const QList<TNetworkTreeViewForm *> graphs = Windows<TNetworkTreeViewForm>();
    ASSERT_FALSE(graphs.isEmpty());
    TNetworkTreeViewForm *graph = graphs.front();
    // The sample's heat changer is a consumer of the network: its cell
    // opens the heat changer's dialog, in the calculation's mode.
    int opened = 0;
    answers.Other = [&](QDialog &dialog) {
        if (auto *changer = qobject_cast<THeatChangerModifyForm *>(&dialog)) {
            ++opened;
            EXPECT_FALSE(changer->findChild<QWidget *>(QStringLiteral("SecunderNodeName1"))->isEnabled());
        }
        return int(IDCANCEL);
    };
    bool found = false;
    TNetworkViewInfo &layout = graph->Layout();
    const TGraphMetrics &m = layout.ScreenMetrics();
    ASSERT_TRUE(m.IsUsable());
    for (int cell = 0; cell < layout.GetCellCount() && !found; ++cell) {
        const TNetworkTreeViewItem &item = layout.GetCell(cell);
        const THydraulic *h = item.GetHydraulic(layout);
        if (!item.IsConsumer() || !h || h->Kind != KindHeatChangerPrimary)
            continue;
        found = true;
        graph->TreeImageMouseDown(QPoint(item.GetLeft(m) + m.W / 2, item.GetTop(m) + m.H / 2), Qt::LeftButton);
        ASSERT_EQ(graph->SelectedCell(), cell);
        graph->TreeImageDblClick();
    }
    ASSERT_TRUE(found) << "no heat changer cell in the graph";
    EXPECT_EQ(opened, 1) << qPrintable(answers.Seen.join(QLatin1Char(' ')));
}

// Every element of the calculated sample network confirms its own dialog
// as it is stored; the radiators' pages offer and show the presettable
// thermostatic valve they stand on.
TEST_F(NetworkSampleWindowsTest, EveryElementOfTheSampleNetworkConfirmsItsDialog)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());
    DialogAnswers answers;
    ScopedModalRunner runner([&](QDialog &dialog) { return answers(dialog); });
    m_form->Action(QStringLiteral("CalculateAction"))->trigger();
    ASSERT_TRUE(m_form->NetworkMode);
    const QList<TNetworkTableViewForm *> tables = Windows<TNetworkTableViewForm>();
    ASSERT_EQ(tables.size(), 1);
    const TNetwork &network = tables.front()->Network();
    const GraphItemList &items = tables.front()->Host().ViewContext().GraphItems;
    const QString valveType = QString::fromUtf8("Termosztatikus szelep, előbeállítható");
    QString refused;
    int radiators = 0;
    answers.Other = [&](QDialog &dialog) {
        if (auto *valve = dialog.findChild<QComboBox *>(QStringLiteral("ValveType"));
            valve && dialog.findChild<QWidget *>(QStringLiteral("Family"))) {
            ++radiators;
            EXPECT_GE(valve->findText(valveType), 0) << qPrintable(dialog.windowTitle());
            EXPECT_EQ(valve->currentText(), valveType) << qPrintable(dialog.windowTitle());
        }
        auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("OK"));
        if (!ok) {
            ADD_FAILURE() << "no OK in " << dialog.metaObject()->className();
            return int(IDCANCEL);
        }
        ok->click();
        if (dialog.result() != QDialog::Accepted) {
            refused = dialog.windowTitle() + QStringLiteral(": ") + Shown().join(QLatin1Char(' '));
            for (const QLabel *label : dialog.findChildren<QLabel *>())
                if (label->isVisibleTo(&dialog) && label->styleSheet().contains(QStringLiteral("red")))
                    refused += QLatin1Char(' ') + label->objectName() + QStringLiteral(": ") + label->text();
        }
        return dialog.result();
    };
    int confirmed = 0;
    // The boiler circuit, then the floor heating's circuit behind the heat
    // changer.
    std::vector<const TNetwork *> networks{&network};
    for (const TNetwork &secondary : network.SubNetworks)
        networks.push_back(&secondary);
    for (const TNetwork *n : networks) {
        for (qint32 i = 0; i < n->Graf.GetConsumerCount(); ++i) {
            refused.clear();
            EXPECT_TRUE(n->Graf.GetConsumer(i).ModifyItem(items, m_form.get())) << qPrintable(refused);
            ++confirmed;
        }
        for (const TNetworkTree &tree : n->Graf.Trees)
            for (const TGrafNode &node : tree.Nodes)
                if (node.Edge.ItemIndex >= 0) {
                    refused.clear();
                    EXPECT_TRUE(node.Edge.ModifyItem(items, m_form.get())) << qPrintable(node.Name + refused);
                    ++confirmed;
                }
    }
    EXPECT_EQ(radiators, 4) << qPrintable(answers.Seen.join(QLatin1Char(' ')));
    // Four radiators, the heat changer and the floor heating, 18 sections.
    EXPECT_EQ(confirmed, 4 + 1 + 1 + 18);
}

TEST_F(NetworkSampleWindowsTest, TheValvesTableIsReadableAtItsDefaultSize)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());
    DialogAnswers answers;
    int tables = 0;
    answers.Other = [&](QDialog &dialog) {
        auto *form = qobject_cast<TNetworkValvesForm *>(&dialog);
        if (!form)
            return int(IDCANCEL);
        ++tables;
        form->show();
        auto *grid = form->findChild<QTableWidget *>(QStringLiteral("ValvesStringGrid"));
        QHeaderView *header = grid->horizontalHeader();
        const QFontMetrics metrics(header->font());
        int total = 0;
        for (int c = 0; c < grid->columnCount(); ++c) {
            const QString title = grid->horizontalHeaderItem(c)->text();
            EXPECT_FALSE(title.startsWith(QStringLiteral("IDS_"))) << qPrintable(title);
            for (const QString &line : title.split(QLatin1Char('\n')))
                EXPECT_GE(header->sectionSize(c), metrics.horizontalAdvance(line)) << qPrintable(line);
            total += header->sectionSize(c);
        }
        // Every column in view without scrolling, where the screen is wide
        // enough for them.
        if (total > grid->viewport()->width()) {
            EXPECT_GE(form->width(), form->screen()->availableGeometry().width())
                << total << " pixels of columns in " << grid->viewport()->width();
        }
        // The sample's network has no regulating valve; the table says so.
        if (form->ConsumerRows() + form->ValveRows() == 0) {
            const QString note = form->findChild<QLabel *>(QStringLiteral("Label1"))->text();
            const QString none = Tr(QStringLiteral("IDS_NOREGULATINGVALVES"));
            EXPECT_FALSE(none.isEmpty());
            EXPECT_TRUE(note.startsWith(none)) << qPrintable(note);
            EXPECT_FALSE(note.startsWith(QStringLiteral("IDS_"))) << qPrintable(note);
        }
        return int(IDOK);
    };
    ScopedModalRunner runner([&](QDialog &dialog) { return answers(dialog); });
    m_form->Action(QStringLiteral("CalculateAction"))->trigger();
    ASSERT_TRUE(m_form->NetworkMode);
    m_form->Action(QStringLiteral("NetworkValvesAction"))->trigger();
    EXPECT_EQ(tables, 1);
}

// In network mode each OK of an element's dialog is one undo step of its
// own, named after the element, and a dialog left with Cancel adds none; the
// network's Szerkesztés menu undoes and redoes the steps, after which the
// graph is built again from what the project holds; leaving the mode adds no
// step of its own.
TEST_F(NetworkSampleWindowsTest, EveryDialogOkInNetworkModeIsOneUndoStep)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());
    DialogAnswers answers;
    ScopedModalRunner runner([&](QDialog &dialog) { return answers(dialog); });
    m_form->Action(QStringLiteral("CalculateAction"))->trigger();
    ASSERT_TRUE(m_form->NetworkMode) << Shown().join(QLatin1Char('\n')).toStdString();
    TDataModuleForm &project = *Program().Project;
    EXPECT_FALSE(project.SessionOpen()) << "network mode holds a change session open";

    QAction *undo = m_form->Action(QStringLiteral("NetworkUndoAction"));
    QAction *redo = m_form->Action(QStringLiteral("NetworkRedoAction"));
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    QMenu *edit = m_form->Menu(QStringLiteral("NetworkEditGroup"));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->menuAction()->isVisible());
    EXPECT_TRUE(edit->actions().contains(undo));
    EXPECT_TRUE(edit->actions().contains(redo));
    EXPECT_EQ(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_TRUE(redo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
    EXPECT_TRUE(redo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));

    QList<TNetworkTreeViewForm *> graphs = Windows<TNetworkTreeViewForm>();
    ASSERT_EQ(graphs.size(), 2);
    TNetworkTreeViewForm *graph = graphs.front();
    const qint16 tree = graph->Layout().Tree();
    const int cell = StoredSectionCell(*graph);
    ASSERT_GE(cell, 0) << "no section of the graph is stored under its caption";
    const QString caption = graph->Layout().GetSectionCaption(graph->Layout().GetCell(cell).ItemIndex);
    const float before = StoredLength(caption);
    const float edited = before + 12;
    const qsizetype steps = project.UndoList().size();
    const QString step = Tr(QStringLiteral("IDS_SSMODIFY")) + caption;

    // Cancel: no step, and the project as it was.
    int dialogs = 0;
    answers.Other = [&](QDialog &) {
        ++dialogs;
        return int(IDCANCEL);
    };
    Select(*graph, cell);
    graph->TreeImageDblClick();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(project.UndoList().size(), steps);
    EXPECT_FALSE(project.SessionOpen());
    EXPECT_FLOAT_EQ(StoredLength(caption), before);

    // OK with a new length: one step, calculated and stored.
    answers.Other = [&](QDialog &dialog) {
        ++dialogs;
        auto *length = dialog.findChild<QLineEdit *>(QStringLiteral("Length"));
        auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("OK"));
        if (!length || !ok) {
            ADD_FAILURE() << "no length or OK in " << dialog.metaObject()->className();
            return int(IDCANCEL);
        }
        length->setText(QLocale().toString(double(edited)));
        ok->click();
        return dialog.result();
    };
    graph->TreeImageDblClick();
    EXPECT_EQ(dialogs, 2);
    ASSERT_EQ(project.UndoList().size(), steps + 1);
    EXPECT_EQ(project.UndoList().first().Name, step);
    EXPECT_FALSE(project.SessionOpen());
    EXPECT_FLOAT_EQ(StoredLength(caption), edited);
    ASSERT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), Tr(QStringLiteral("IDS_UNDOCAPTION")) + step);
    EXPECT_FALSE(redo->isEnabled());

    // Undo: the project and the graph built from it hold the old length, the
    // views stand where they stood, the mode goes on.
    const auto graphOfTree = [&]() -> TNetworkTreeViewForm * {
        for (TNetworkTreeViewForm *g : Windows<TNetworkTreeViewForm>())
            if (g->Layout().Tree() == tree)
                return g;
        return nullptr;
    };
    const auto shownLength = [&]() -> float {
        TNetworkTreeViewForm *g = graphOfTree();
        if (!g || cell >= g->Layout().GetCellCount())
            return std::numeric_limits<float>::quiet_NaN();
        const TNetworkTreeViewItem &item = g->Layout().GetCell(cell);
        EXPECT_EQ(g->Layout().GetSectionCaption(item.ItemIndex), caption);
        const THydraulic *h = item.GetHydraulic(g->Layout());
        return h ? h->Tube.Length : std::numeric_limits<float>::quiet_NaN();
    };
    EXPECT_FLOAT_EQ(shownLength(), edited);
    undo->trigger();
    EXPECT_TRUE(m_form->NetworkMode);
    EXPECT_FLOAT_EQ(StoredLength(caption), before);
    EXPECT_EQ(project.UndoList().size(), steps);
    EXPECT_EQ(project.RedoList().size(), 1);
    EXPECT_EQ(Windows<TNetworkTreeViewForm>().size(), 2);
    EXPECT_EQ(Windows<TNetworkTableViewForm>().size(), 1);
    EXPECT_FLOAT_EQ(shownLength(), before);
    ASSERT_TRUE(redo->isEnabled());
    EXPECT_EQ(redo->text(), Tr(QStringLiteral("IDS_REDOCAPTION")) + step);

    // Redo: the new length again.
    redo->trigger();
    EXPECT_FLOAT_EQ(StoredLength(caption), edited);
    EXPECT_FLOAT_EQ(shownLength(), edited);
    EXPECT_EQ(project.UndoList().size(), steps + 1);
    EXPECT_TRUE(project.RedoList().isEmpty());

    // Leaving the mode adds no step; the list windows' own undo takes over.
    m_form->Action(QStringLiteral("CalculateAction"))->trigger();
    EXPECT_FALSE(m_form->NetworkMode);
    EXPECT_EQ(project.UndoList().size(), steps + 1);
    EXPECT_EQ(project.UndoList().first().Name, step);
    EXPECT_FALSE(edit->menuAction()->isVisible());
}

// Egymás mellé (and the other arrangements) keep every window of network
// mode within the work area and side by side without one covering another,
// in a main window left at its default 1024 x 700, on a laptop's screen and
// on a larger one.
TEST_F(NetworkSampleWindowsTest, TilingKeepsEveryNetworkViewInSight)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());
    DialogAnswers answers;
    ScopedModalRunner runner([&](QDialog &dialog) { return answers(dialog); });
    m_form->Action(QStringLiteral("CalculateAction"))->trigger();
    ASSERT_TRUE(m_form->NetworkMode);
    // The main window left at its default size, a laptop's screen and a larger one.
    for (const QSize screen : {QSize(1024, 700), QSize(1366, 768), QSize(1600, 1000)}) {
        m_form->showNormal();
        m_form->resize(screen);
        QCoreApplication::processEvents();
        for (const char *arrangement : {"WindowTileVertical", "WindowTileHorizontal", "WindowCascade", "WindowArrangeAll"}) {
            SCOPED_TRACE(std::string(arrangement) + " at " + std::to_string(screen.width()));
            m_form->Action(QString::fromLatin1(arrangement))->trigger();
            QCoreApplication::processEvents();
            const QRect area = m_form->MDIClient->viewport()->rect();
            int shown = 0;
            QList<QRect> placed;
            for (QMdiSubWindow *sub : m_form->MDIClient->subWindowList()) {
                if (sub->isHidden())
                    continue;
                ++shown;
                // Side by side: none covers another.
                if (QLatin1String(arrangement) == QLatin1String("WindowTileVertical")) {
                    for (const QRect &other : std::as_const(placed))
                        EXPECT_FALSE(other.intersects(sub->geometry())) << qPrintable(sub->windowTitle());
                }
                placed << sub->geometry();
                EXPECT_TRUE(area.contains(sub->geometry()))
                    << qPrintable(sub->windowTitle()) << ": " << sub->geometry().x() << "," << sub->geometry().y()
                    << " " << sub->geometry().width() << "x" << sub->geometry().height() << " in " << area.width()
                    << "x" << area.height() << " (least " << sub->minimumSizeHint().width() << "x"
                    << sub->minimumSizeHint().height() << ")";
            }
            // The graphs, the table and the error window, which lists the
            // sample's presetting entry.
            EXPECT_EQ(shown, 4);
        }
    }
}

// A window that opens beside the network's graphs covers none of them: at a
// laptop's size the calculation's views (both graphs, the table, the error
// window) and a table opened after them stand side by side, each as large
// as its contents need.
TEST_F(NetworkSampleWindowsTest, WindowsOpenedAfterTheGraphsCoverNone)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());
    DialogAnswers answers;
    // The network chooser of the table command: the calculated network.
    answers.Other = [](QDialog &dialog) {
        if (auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("OK"))) {
            ok->click();
            return dialog.result();
        }
        return int(IDCANCEL);
    };
    ScopedModalRunner runner([&](QDialog &dialog) { return answers(dialog); });
    m_form->showNormal();
    m_form->resize(1366, 738);
    QCoreApplication::processEvents();
    m_form->Action(QStringLiteral("CalculateAction"))->trigger();
    ASSERT_TRUE(m_form->NetworkMode);
    const auto shown = [&] {
        QList<QMdiSubWindow *> windows;
        for (QMdiSubWindow *sub : m_form->MDIClient->subWindowList())
            if (!sub->isHidden())
                windows << sub;
        return windows;
    };
    const auto expectNoneCovered = [&](const char *after) {
        SCOPED_TRACE(after);
        QCoreApplication::processEvents();
        const QList<QMdiSubWindow *> windows = shown();
        const QRect area = m_form->MDIClient->viewport()->rect();
        for (qsizetype i = 0; i < windows.size(); ++i) {
            EXPECT_TRUE(area.contains(windows[i]->geometry())) << qPrintable(windows[i]->windowTitle());
            EXPECT_GE(windows[i]->width(), windows[i]->minimumSizeHint().width()) << qPrintable(windows[i]->windowTitle());
            EXPECT_GE(windows[i]->height(), windows[i]->minimumSizeHint().height()) << qPrintable(windows[i]->windowTitle());
            for (qsizetype j = 0; j < i; ++j)
                EXPECT_FALSE(windows[i]->geometry().intersects(windows[j]->geometry()))
                    << qPrintable(windows[i]->windowTitle()) << " covers " << qPrintable(windows[j]->windowTitle());
        }
    };
    ASSERT_EQ(shown().size(), 4) << "both graphs, the table and the error window";
    expectNoneCovered("the calculation");
    m_form->Action(QStringLiteral("NetworkTable"))->trigger();
    ASSERT_EQ(shown().size(), 5);
    expectNoneCovered("a table opened after the graphs");
}

// The graph's consumer captions are whole: the image reaches as far as the
// longest one ("Helyiség: Nappali/Radiátor..." of the sample), and a window as
// wide as the image shows it without cutting it.
TEST_F(NetworkSampleWindowsTest, TheGraphHoldsEveryConsumerCaptionWhole)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());
    DialogAnswers answers;
    ScopedModalRunner runner([&](QDialog &dialog) { return answers(dialog); });
    m_form->Action(QStringLiteral("CalculateAction"))->trigger();
    ASSERT_TRUE(m_form->NetworkMode);
    int captions = 0;
    bool room = false;
    for (TNetworkTreeViewForm *graph : Windows<TNetworkTreeViewForm>()) {
        TNetworkViewInfo &layout = graph->Layout();
        const QFontMetrics metrics(graph->TreeImage->font());
        const int lastColumnEnd = (layout.GetColumnCount() + 1) * layout.ScreenMetrics().W;
        int widest = lastColumnEnd;
        for (int c = 0; c < layout.GetCellCount(); ++c) {
            const TNetworkTreeViewItem &cell = layout.GetCell(c);
            if (!cell.IsConsumer())
                continue;
            ++captions;
            const QString caption = layout.GetConsumerCaption(cell.ItemIndex);
            room = room || caption.contains(QStringLiteral("Nappali/"));
            const int right = ConsumerCaptionRight(layout, cell, metrics);
            EXPECT_LE(right, graph->TreeImage->width()) << qPrintable(caption);
            widest = std::max(widest, right);
        }
        EXPECT_EQ(graph->TreeImage->width(), widest) << "the image is wider than its captions need";
    }
    EXPECT_GT(captions, 0);
    EXPECT_TRUE(room) << "no room radiator among the sample's consumers";
}
// A list of the network's elements shows its items when it opens: on its
// root with the items of every subgroup (the title says so), and once a
// group was chosen in it, on that group the next time it opens.
TEST_F(NetworkSampleWindowsTest, NetworkListsShowTheirItemsWhenTheyOpen)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());
    TDataModuleForm &project = *Program().Project;
    int listed = 0;
    for (const int kind : {FactoryType::OneTubeRound, FactoryType::FloorHeatingRound, FactoryType::Consumer,
                           FactoryType::HeatChanger, FactoryType::NormalSection, FactoryType::NormalPoint,
                           FactoryType::PressureLimiter, FactoryType::PressureDifference}) {
        m_form->OpenCatalogueWindow(kind, -1, nullptr, QString());
        TChildWinForm *list = m_form->FindCatalogueWindow(kind, &project);
        ASSERT_NE(list, nullptr) << kind;
        QList<Reference> stored;
        project.ListItems(list->ItemType, stored);
        EXPECT_EQ(list->ItemsView->topLevelItemCount(), stored.size()) << "kind " << kind;
        EXPECT_TRUE(list->ShowsSubgroupItems()) << "kind " << kind;
        EXPECT_EQ(list->SelectedNode(), list->TreeView->topLevelItem(0)) << "kind " << kind;
        if (list->TreeView->topLevelItem(0) && list->TreeView->topLevelItem(0)->childCount() > 0) {
            const QString note = QStringLiteral(" \u2013 ") + Tr(QStringLiteral("IDS_LISTALLGROUPS"));
            EXPECT_FALSE(note.isEmpty());
            EXPECT_TRUE(list->windowTitle().endsWith(note)) << qPrintable(list->windowTitle());
        }
        listed += int(stored.size());
        list->parentWidget()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(m_form->FindCatalogueWindow(kind, &project), nullptr);
    }
    EXPECT_GT(listed, 0);

    // The group chosen is where the list opens next.
    TChildWinForm *sections = SectionList();
    ASSERT_NE(sections, nullptr);
    ASSERT_EQ(sections->CurrentGroupName, QStringLiteral("Fűtés"));
    const int rows = sections->ItemsView->topLevelItemCount();
    ASSERT_GT(rows, 0);
    sections->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(m_form->FindCatalogueWindow(FactoryType::NormalSection, &project), nullptr);
    m_form->OpenCatalogueWindow(FactoryType::NormalSection, -1, nullptr, QString());
    sections = m_form->FindCatalogueWindow(FactoryType::NormalSection, &project);
    ASSERT_NE(sections, nullptr);
    EXPECT_EQ(sections->CurrentGroupName, QStringLiteral("Fűtés"));
    EXPECT_EQ(sections->ItemsView->topLevelItemCount(), rows);
}

// Cancel in the network setup leaves the project as it was: no undo step,
// no session left open, the redo list kept.
TEST_F(NetworkSampleWindowsTest, CancelledNetworkSetupLeavesNoStep)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());
    TDataModuleForm &project = *Program().Project;
    // A step to undo, so that there is a redo to keep.
    project.CreateItem(ItemCode::NormalPoint, 0, QStringLiteral("Próba"));
    ASSERT_TRUE(project.Undo());
    const qsizetype steps = project.UndoList().size();
    ASSERT_EQ(project.RedoList().size(), 1);
    int setups = 0;
    ScopedModalRunner runner([&](QDialog &dialog) {
        setups += qobject_cast<TNetworkModifyForm *>(&dialog) != nullptr;
        return int(IDCANCEL);
    });
    m_form->Action(QStringLiteral("CalculateAction"))->trigger();
    EXPECT_EQ(setups, 1);
    EXPECT_FALSE(m_form->NetworkMode);
    EXPECT_FALSE(project.SessionOpen());
    EXPECT_EQ(project.UndoList().size(), steps);
    EXPECT_EQ(project.RedoList().size(), 1);
}

// The sample's return graph meets its sections from their second point (its
// tree grows from the boiler's return KV): each section cell is still named
// as the section list names it (AV—KV, not KV—AV), and the dialog a double
// click opens is titled by its kind and that name; a consumer's dialog
// names the consumer as its cell does.
TEST_F(NetworkSampleWindowsTest, TheGraphsNameEverySectionAsItsListAndItsDialogDo)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());
    QSet<QString> listed;
    {
        TDataModuleForm &project = *Program().Project;
        QList<Reference> refs;
        project.ListItems(ItemCode::NormalSection, refs);
        for (const Reference &ref : refs)
            listed.insert(ref.Name);
    }
    ASSERT_TRUE(listed.contains(QString::fromUtf8("AV—KV")));
    DialogAnswers answers;
    ScopedModalRunner runner([&](QDialog &dialog) { return answers(dialog); });
    m_form->Action(QStringLiteral("CalculateAction"))->trigger();
    ASSERT_TRUE(m_form->NetworkMode);
    QStringList titles;
    answers.Other = [&](QDialog &dialog) {
        titles << dialog.windowTitle();
        return int(IDCANCEL);
    };
    const QString kind = QString::fromUtf8("Szakasz adatok módosítása");
    QSet<QString> shown;
    for (TNetworkTreeViewForm *graph : Windows<TNetworkTreeViewForm>()) {
        TNetworkViewInfo &layout = graph->Layout();
        for (int c = 0; c < layout.GetCellCount(); ++c) {
            const TNetworkTreeViewItem &cell = layout.GetCell(c);
            const THydraulic *h = cell.GetHydraulic(layout);
            if (cell.IsConsumer()) {
                // A radiator's dialog, the heat changer's: each names the
                // consumer as the graph's caption does after its kind.
                titles.clear();
                Select(*graph, c);
                graph->TreeImageDblClick();
                ASSERT_EQ(titles.size(), 1);
                const QString name = titles[0].section(QStringLiteral(" - "), 1);
                EXPECT_FALSE(name.isEmpty()) << qPrintable(titles[0]);
                EXPECT_TRUE(layout.GetConsumerCaption(cell.ItemIndex).endsWith(QStringLiteral(": ") + name))
                    << qPrintable(titles[0]) << " / " << qPrintable(layout.GetConsumerCaption(cell.ItemIndex));
                continue;
            }
            if (!h || h->Kind != KindNormalSection)
                continue;
            const QString caption = layout.GetSectionCaption(cell.ItemIndex);
            EXPECT_TRUE(listed.contains(caption)) << qPrintable(caption) << " is no section of the list";
            shown.insert(caption);
            titles.clear();
            Select(*graph, c);
            graph->TreeImageDblClick();
            EXPECT_EQ(titles, QStringList{kind + QStringLiteral(" - ") + caption});
        }
    }
    EXPECT_TRUE(shown.contains(QString::fromUtf8("AV—KV")));
    EXPECT_FALSE(shown.contains(QString::fromUtf8("KV—AV")));
    EXPECT_GE(shown.size(), 6);
}

// The project options are one object from the opening to the closing: an
// undo or redo reads the stored options back into it, so that a window or
// calculation that took the object before the undo reads the restored values
// through it, in list mode as in network mode, where the calculation and its
// graph windows keep it for the whole mode.
TEST_F(NetworkSampleWindowsTest, ListUndoAndRedoRestoreTheOptionsInTheirObject)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());
    DialogAnswers answers;
    ScopedModalRunner runner([&](QDialog &dialog) { return answers(dialog); });
    TDataModuleForm &project = *Program().Project;
    TProjektOptions *held = Program().ProjektOptions;
    ASSERT_NE(held, nullptr);
    const TProjektOptions stored = *held;
    const float edited = stored.Heating.OutSideTemp - 7;

    // A change of the options, stored as the options dialog stores it: one step.
    const qsizetype steps = project.UndoList().size();
    held->Heating.OutSideTemp = edited;
    ASSERT_TRUE(held->SaveToProject(project, true));
    ASSERT_EQ(project.UndoList().size(), steps + 1);

    TChildWinForm *list = SectionList();
    ASSERT_NE(list, nullptr);
    QAction *undo = list->Action(QStringLiteral("UndoAction"));
    QAction *redo = list->Action(QStringLiteral("RedoAction"));
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    ASSERT_EQ(project.RedoList().size(), 1);
    ASSERT_EQ(Program().ProjektOptions, held) << "the undo put other options in place of those the windows hold";
    EXPECT_FLOAT_EQ(held->Heating.OutSideTemp, stored.Heating.OutSideTemp);
    EXPECT_TRUE(*held == stored) << "the undo did not restore the options as they were stored";

    ASSERT_TRUE(redo->isEnabled());
    redo->trigger();
    ASSERT_TRUE(project.RedoList().isEmpty());
    ASSERT_EQ(Program().ProjektOptions, held) << "the redo put other options in place of those the windows hold";
    EXPECT_FLOAT_EQ(held->Heating.OutSideTemp, edited);
}

TEST_F(NetworkSampleWindowsTest, NetworkUndoLeavesTheGraphsOnTheRestoredOptions)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());
    DialogAnswers answers;
    ScopedModalRunner runner([&](QDialog &dialog) { return answers(dialog); });
    m_form->Action(QStringLiteral("CalculateAction"))->trigger();
    ASSERT_TRUE(m_form->NetworkMode) << Shown().join(QLatin1Char('\n')).toStdString();
    TDataModuleForm &project = *Program().Project;
    TProjektOptions *held = Program().ProjektOptions;
    ASSERT_NE(held, nullptr);
    const TProjektOptions stored = *held;
    const float edited = stored.Heating.OutSideTemp - 7;
    QAction *undo = m_form->Action(QStringLiteral("NetworkUndoAction"));
    QAction *redo = m_form->Action(QStringLiteral("NetworkRedoAction"));

    // Every graph window reads the options the program holds, through the
    // calculation it shows.
    const auto graphsRead = [&](const TProjektOptions *options) {
        const QList<TNetworkTreeViewForm *> graphs = Windows<TNetworkTreeViewForm>();
        EXPECT_EQ(graphs.size(), 2);
        for (TNetworkTreeViewForm *g : graphs) {
            if (g->Layout().Context()->Options != options)
                return false;
            // Painted, its cells' texts read the options.
            EXPECT_FALSE(g->grab().isNull());
        }
        return true;
    };
    ASSERT_TRUE(graphsRead(held));

    // An options change in network mode is a step of the network's own undo.
    const qsizetype steps = project.UndoList().size();
    held->Heating.OutSideTemp = edited;
    ASSERT_TRUE(held->SaveToProject(project, true));
    ASSERT_EQ(project.UndoList().size(), steps + 1);

    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_TRUE(m_form->NetworkMode);
    ASSERT_EQ(project.RedoList().size(), 1);
    ASSERT_EQ(Program().ProjektOptions, held) << "the undo put other options in place of those the graphs held";
    ASSERT_TRUE(graphsRead(held)) << "a graph window reads options other than the program's";
    EXPECT_FLOAT_EQ(held->Heating.OutSideTemp, stored.Heating.OutSideTemp);
    EXPECT_TRUE(*held == stored);

    // An edit of a section after the undo is calculated on the same options.
    TNetworkTreeViewForm *graph = Windows<TNetworkTreeViewForm>().front();
    const int cell = StoredSectionCell(*graph);
    ASSERT_GE(cell, 0);
    const QString caption = graph->Layout().GetSectionCaption(graph->Layout().GetCell(cell).ItemIndex);
    const float length = StoredLength(caption) + 5;
    answers.Other = [&](QDialog &dialog) {
        auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("Length"));
        auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("OK"));
        if (!field || !ok) {
            ADD_FAILURE() << "no length or OK in " << dialog.metaObject()->className();
            return int(IDCANCEL);
        }
        field->setText(QLocale().toString(double(length)));
        ok->click();
        return dialog.result();
    };
    Select(*graph, cell);
    graph->TreeImageDblClick();
    EXPECT_FLOAT_EQ(StoredLength(caption), length);
    ASSERT_EQ(project.UndoList().size(), steps + 1);

    // Undone, the section's edit leaves the options, and their object, as they were.
    undo->trigger();
    ASSERT_EQ(Program().ProjektOptions, held);
    ASSERT_TRUE(graphsRead(held));
    EXPECT_TRUE(*held == stored);

    // Redone: the section's edit again, on the same options.
    ASSERT_TRUE(redo->isEnabled());
    redo->trigger();
    ASSERT_EQ(Program().ProjektOptions, held);
    ASSERT_TRUE(graphsRead(held));
    EXPECT_FLOAT_EQ(StoredLength(caption), length);
}

// The options dialog left with Cancel throws its edits away by reading the
// stored options back into the same object.
TEST_F(NetworkSampleWindowsTest, CancelledOptionsDialogRestoresTheOptionsInTheirObject)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());
    TProjektOptions *held = Program().ProjektOptions;
    ASSERT_NE(held, nullptr);
    const TProjektOptions stored = *held;
    int dialogs = 0;
    ScopedModalRunner runner([&](QDialog &dialog) {
        if (dialog.inherits("TProjektOptionsForm")) {
            ++dialogs;
            // What the dialog edited meanwhile.
            held->Heating.OutSideTemp = stored.Heating.OutSideTemp - 7;
        }
        return int(IDCANCEL);
    });
    m_form->Action(QStringLiteral("ProjektOptions"))->trigger();
    EXPECT_EQ(dialogs, 1);
    ASSERT_EQ(Program().ProjektOptions, held) << "the cancel put other options in place of those the windows hold";
    EXPECT_FLOAT_EQ(held->Heating.OutSideTemp, stored.Heating.OutSideTemp);
    EXPECT_TRUE(*held == stored);
}

// After an undo or redo in network mode every view stands again as it stood:
// the maximised graph maximised, each graph on its own data mode, the table
// in its place; and the table command still opens a new table.
TEST_F(NetworkSampleWindowsTest, NetworkUndoAndRedoKeepEveryViewAsItStood)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow());
    DialogAnswers answers;
    ScopedModalRunner runner([&](QDialog &dialog) { return answers(dialog); });
    m_form->Action(QStringLiteral("CalculateAction"))->trigger();
    ASSERT_TRUE(m_form->NetworkMode) << Shown().join(QLatin1Char('\n')).toStdString();
    QCoreApplication::processEvents();
    ASSERT_EQ(Windows<TNetworkTreeViewForm>().size(), 2);
    ASSERT_EQ(Windows<TNetworkTableViewForm>().size(), 1);
    const auto frameOf = [](QWidget *w) { return qobject_cast<QMdiSubWindow *>(w->parentWidget()); };
    const auto graphOfTree = [&](qint16 tree) -> TNetworkTreeViewForm * {
        for (TNetworkTreeViewForm *g : Windows<TNetworkTreeViewForm>())
            if (g->Layout().Tree() == tree)
                return g;
        return nullptr;
    };

    // The table moved and sized by the user, each graph on a data mode of its
    // own, the supply side's graph maximised and active.
    TNetworkTableViewForm *table = Windows<TNetworkTableViewForm>().front();
    const QRect tablePlace(30, 20, 500, 300);
    frameOf(table)->setGeometry(tablePlace);
    // The error window, open on the sample's presetting entry, moved too.
    const auto errorFrames = [&] {
        QList<QMdiSubWindow *> found;
        for (QMdiSubWindow *sub : m_form->MDIClient->subWindowList())
            if (sub->widget() && sub->widget()->inherits("TErrorMDIForm"))
                found << sub;
        return found;
    };
    const auto presettingEntries = [] {
        return std::count_if(GlobalMessages().Errors.begin(), GlobalMessages().Errors.end(), [](const auto &e) {
            return e.Kind == TGlobalMessages::NetworkPresettingKind;
        });
    };
    ASSERT_EQ(errorFrames().size(), 1);
    ASSERT_EQ(presettingEntries(), 1);
    const QRect errorPlace(60, 40, 420, 260);
    errorFrames().front()->setGeometry(errorPlace);
    ASSERT_GE(graphOfTree(0)->DataMode->count(), 3);
    graphOfTree(0)->DataModeChange(1);
    graphOfTree(1)->DataModeChange(2);
    TNetworkTreeViewForm *graph = graphOfTree(0);
    m_form->MDIClient->setActiveSubWindow(frameOf(graph));
    frameOf(graph)->showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(frameOf(graph)->isMaximized());

    const auto expectAsItStood = [&](const char *after) {
        SCOPED_TRACE(after);
        QCoreApplication::processEvents();
        ASSERT_EQ(Windows<TNetworkTreeViewForm>().size(), 2);
        ASSERT_EQ(Windows<TNetworkTableViewForm>().size(), 1);
        TNetworkTreeViewForm *supply = graphOfTree(0), *ret = graphOfTree(1);
        ASSERT_TRUE(supply && ret);
        EXPECT_TRUE(frameOf(supply)->isMaximized());
        EXPECT_FALSE(frameOf(supply)->isHidden());
        EXPECT_EQ(m_form->MDIClient->activeSubWindow(), frameOf(supply));
        EXPECT_EQ(supply->Layout().DataMode(), 1);
        EXPECT_EQ(supply->DataMode->currentIndex(), 1);
        EXPECT_EQ(ret->Layout().DataMode(), 2);
        EXPECT_EQ(ret->DataMode->currentIndex(), 2);
        QMdiSubWindow *tableFrame = frameOf(Windows<TNetworkTableViewForm>().front());
        EXPECT_FALSE(tableFrame->isHidden());
        EXPECT_FALSE(tableFrame->isMaximized());
        EXPECT_EQ(tableFrame->normalGeometry().isValid() ? tableFrame->normalGeometry() : tableFrame->geometry(),
                  tablePlace);
        ASSERT_EQ(errorFrames().size(), 1);
        EXPECT_FALSE(errorFrames().front()->isHidden());
        EXPECT_EQ(errorFrames().front()->geometry(), errorPlace);
        EXPECT_EQ(presettingEntries(), 1);
    };

    // A section's length changed from the graph: one step.
    const int cell = StoredSectionCell(*graph);
    ASSERT_GE(cell, 0);
    const QString caption = graph->Layout().GetSectionCaption(graph->Layout().GetCell(cell).ItemIndex);
    const float before = StoredLength(caption);
    answers.Other = [&](QDialog &dialog) {
        auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("Length"));
        auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("OK"));
        if (!field || !ok) {
            ADD_FAILURE() << "no length or OK in " << dialog.metaObject()->className();
            return int(IDCANCEL);
        }
        field->setText(QLocale().toString(double(before + 3)));
        ok->click();
        return dialog.result();
    };
    Select(*graph, cell);
    graph->TreeImageDblClick();
    ASSERT_FLOAT_EQ(StoredLength(caption), before + 3);

    m_form->Action(QStringLiteral("NetworkUndoAction"))->trigger();
    ASSERT_FLOAT_EQ(StoredLength(caption), before);
    expectAsItStood("undo");
    m_form->Action(QStringLiteral("NetworkRedoAction"))->trigger();
    ASSERT_FLOAT_EQ(StoredLength(caption), before + 3);
    expectAsItStood("redo");

    // The table command opens one more table, shown in the work area.
    answers.Other = [](QDialog &dialog) {
        if (auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("OK")))
            ok->click();
        return dialog.result();
    };
    QWidget *const oldTable = Windows<TNetworkTableViewForm>().front();
    m_form->Action(QStringLiteral("NetworkTable"))->trigger();
    QCoreApplication::processEvents();
    const QList<TNetworkTableViewForm *> tables = Windows<TNetworkTableViewForm>();
    ASSERT_EQ(tables.size(), 2);
    QMdiSubWindow *newest = m_form->MDIClient->activeSubWindow();
    ASSERT_NE(newest, nullptr);
    EXPECT_TRUE(qobject_cast<TNetworkTableViewForm *>(newest->widget()));
    EXPECT_NE(newest->widget(), oldTable);
    EXPECT_TRUE(m_form->MDIClient->viewport()->rect().intersects(newest->geometry()));
    for (TNetworkTableViewForm *t : tables) {
        EXPECT_FALSE(frameOf(t)->isHidden());
        EXPECT_FALSE(t->Rows().empty());
    }
}
