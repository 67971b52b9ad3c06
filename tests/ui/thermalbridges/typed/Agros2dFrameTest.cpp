// The layer-set frame of the typed thermal-bridge model driven through its
// named controls: the list operations and the buttons they leave, the layer
// row's refusals, layers loaded from a structure, the material picker's
// leaves, and the fields by the junction type.

#include "TypedFormsTestSupport.h"

#include "ui/thermalbridges/typed/Agros2dForm.h"
#include "ui/thermalbridges/typed/Agros2dFrame.h"

#include "model/fabric/CalcTestSupport.h"

#include "core/ItemKinds.h"
#include "widgets/TreeForComboForm.h"
#include "storage/DataModuleForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>

namespace {

// The tests attach a frame to a panel of their own, work its controls and then look at the panel's
// data. The panel is read directly and the list rows separately, so a change that reached just one
// of the two is noticed.
class Agros2dFrameTest : public TypedFormsTest {
protected:
    static QStringList Names(const std::vector<TAgrosLayer> &layers)
    {
        QStringList names;
        for (const TAgrosLayer &l : layers)
            names << l.Name;
        return names;
    }
    // Reads the first column of the top-level rows in the order shown, to be compared with Names
    // of the layers behind them.
    static QStringList RowNames(const QTreeWidget *list)
    {
        QStringList names;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            names << list->topLevelItem(i)->text(0);
        return names;
    }
    // Fills the entry row without pressing a button. The numbers are passed as text, so that
    // unusable input can be typed as well; the offset is set to 0 to leave a valid value there.
    static void TypeLayer(TAgros2dFrame &frame, const char *name, const char *d, const char *lambda)
    {
        frame.LayerName->setText(QString::fromUtf8(name));
        frame.Thickness->setText(QString::fromLatin1(d));
        frame.ThermalCond->setText(QString::fromLatin1(lambda));
        frame.Offset->setText(QStringLiteral("0"));
    }
};

enum class ListAction { Add, Modify, Delete, Up, Down };

// One list operation with its outcome. A selection of -1 means no row, and the four flags at the
// end are the enabled states expected of the buttons afterwards.
struct ListCase {
    const char *What;
    int Layers; // A, B, C, ... to start with
    int Selected;
    ListAction Action;
    QStringList Expected;
    int ExpectedSelected;
    bool Modify, Delete, Up, Down;
};

TEST_F(Agros2dFrameTest, ListOperationsAndTheButtonsTheyLeave)
{
    const QString A = QStringLiteral("A"), B = QStringLiteral("B"), C = QStringLiteral("C"), N = QStringLiteral("N");
    // Adding inserts before the selected row, or at the end without one, and leaves nothing
    // selected, so the four buttons go off. After a deletion the same index stays selected if it
    // still exists, else the new last row: deleting row 2 of A, B, C leaves A, B with row 1
    // selected, which can move up but not down.
    const ListCase cases[] = {
        {"add without a selection appends", 3, -1, ListAction::Add, {A, B, C, N}, -1, false, false, false, false},
        {"add with the first row selected inserts first", 3, 0, ListAction::Add, {N, A, B, C}, -1, false, false, false,
         false},
        {"modify keeps the row selected", 3, 1, ListAction::Modify, {A, N, C}, 1, true, true, true, true},
        {"deleting the last row selects the new last", 3, 2, ListAction::Delete, {A, B}, 1, true, true, true, false},
        {"deleting the only row leaves nothing to act on", 1, 0, ListAction::Delete, {}, -1, false, false, false, false},
        {"deleting a middle row selects its follower", 3, 1, ListAction::Delete, {A, C}, 1, true, true, true, false},
        {"up to the top", 3, 1, ListAction::Up, {B, A, C}, 0, true, true, false, true},
        {"down to the bottom", 3, 1, ListAction::Down, {A, C, B}, 2, true, true, true, false},
    };
    for (const ListCase &c : cases) {
        SCOPED_TRACE(c.What);
        TAgrosPanel panel;
        for (int i = 0; i < c.Layers; ++i)
            panel.Layers.push_back(MakeLayer(QString(QChar('A' + i)).toLatin1().constData(), 10 + i, 0.5f));
        // Panel and frame are new for each case, so neither a selection nor a layer carries over.
        // The panel is declared first because the frame works on it through a pointer.
        TAgros2dFrame frame;
        frame.Attach(&panel, nullptr, nullptr, TAgrosModel::WallSlab, 0);
        ASSERT_EQ(frame.LayerList->topLevelItemCount(), c.Layers);
        SelectRowIndex(frame.LayerList, c.Selected);
        // The row is filled in all cases, though just Add and Modify take from it. For Delete, Up
        // and Down the expected lists have no N, which shows that the typed text is left out.
        TypeLayer(frame, "N", "5", "0.04");
        switch (c.Action) {
        case ListAction::Add:
            frame.AddButton->click();
            break;
        case ListAction::Modify:
            frame.ModifyButton->click();
            break;
        case ListAction::Delete:
            frame.DeleteButton->click();
            break;
        case ListAction::Up:
            frame.MoveUpButton->click();
            break;
        case ListAction::Down:
            frame.MoveDownButton->click();
            break;
        }
        EXPECT_EQ(Names(panel.Layers), c.Expected);
        // The panel was compared just above; this compares the rows, which have to be refreshed
        // after the operation.
        EXPECT_EQ(RowNames(frame.LayerList), c.Expected) << "the list shows the layers";
        EXPECT_EQ(SelectedRowIndex(frame.LayerList), c.ExpectedSelected);
        EXPECT_EQ(frame.ModifyButton->isEnabled(), c.Modify);
        EXPECT_EQ(frame.DeleteButton->isEnabled(), c.Delete);
        EXPECT_EQ(frame.MoveUpButton->isEnabled(), c.Up);
        EXPECT_EQ(frame.MoveDownButton->isEnabled(), c.Down);
        EXPECT_TRUE(panel.EndLayers.empty()) << "the end layers are another list";
    }
}

TEST_F(Agros2dFrameTest, TheLayerRowRefusesWhatItCannotTake)
{
    ScriptedPrompts prompts;
    TAgrosPanel panel;
    TAgros2dFrame frame;
    frame.Attach(&panel, nullptr, nullptr, TAgrosModel::WallSlab, 0);
    frame.show();
    // The rows hold pointers to the frame's own fields, so the table can be written only after the
    // frame exists.
    struct Row {
        const char *D;
        const char *Lambda;
        QLineEdit *Focus;
        int Messages;
    } rows[] = {
        {"0.1", "0.5", frame.Thickness, 1}, // under 0.2 cm: said
        {"abc", "0.5", frame.Thickness, 0}, // no number: only the focus
        {"5", "0", frame.ThermalCond, 0},   // conductivity must be above 0
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.D);
        prompts.Messages.clear();
        // Puts the focus elsewhere before each attempt. The first two rows expect it on the same
        // field, and without this the second could pass on the focus left by the first.
        frame.LayerName->setFocus();
        TypeLayer(frame, "X", r.D, r.Lambda);
        frame.AddButton->click();
        EXPECT_TRUE(panel.Layers.empty());
        EXPECT_EQ(prompts.Messages.size(), r.Messages);
        // The text is looked at only where a message is expected, since constFirst needs a list
        // that is not empty.
        if (r.Messages) {
            EXPECT_EQ(prompts.Messages.constFirst().Text, QStringLiteral("[vékony réteg]"));
        }
        EXPECT_EQ(frame.focusWidget(), r.Focus);
    }
    // The limit itself is accepted: 0.2 cm goes in, while 0.1 cm was refused above.
    TypeLayer(frame, "X", "0.2", "0.5");
    // The colour does not come from the text fields. It is set on the shape, and Add has to copy
    // it into the new layer.
    frame.SetShapeColor(QColor(1, 2, 3));
    frame.AddButton->click();
    ASSERT_EQ(panel.Layers.size(), 1u) << "0.2 cm is thick enough";
    EXPECT_EQ(panel.Layers[0].Color, AgrosRGB(1, 2, 3)) << "the shape's colour";
}

TEST_F(Agros2dFrameTest, DoubleClickCopiesTheLayerIntoTheRow)
{
    TAgrosPanel panel;
    panel.Layers.push_back(MakeLayer("Tégla", 38, 0.5f));
    panel.Layers[0].Offset = 2.5f;
    panel.Layers[0].Color = AgrosRGB(200, 100, 50);
    TAgros2dFrame frame;
    frame.Attach(&panel, nullptr, nullptr, TAgrosModel::WallSlab, 0);
    SelectRowIndex(frame.LayerList, 0);
    // The handler is called directly for the selected row, with no mouse event needed.
    frame.LayerListDblClick();
    EXPECT_EQ(frame.LayerName->text(), QStringLiteral("Tégla"));
    EXPECT_EQ(frame.Thickness->text(), QStringLiteral("38"));
    // Numbers are written into the row with a decimal point and without trailing zeros: 38 and
    // 0.5, not 38.00.
    EXPECT_EQ(frame.ThermalCond->text(), QStringLiteral("0.5"));
    EXPECT_EQ(frame.Offset->text(), QStringLiteral("2.5"));
    EXPECT_EQ(frame.ShapeColor(), QColor(200, 100, 50));
}

TEST_F(Agros2dFrameTest, LayersLoadedFromAStructure)
{
    using calc::Solid;
    // Outside first: concrete, insulation, brick; a film too thin to count.
    Panel wall = calc::Structure(0, {Solid("Beton", 20, 1.2f, 70), Solid("EPS", 10, 0.04f, 40),
                                     Solid("Tégla", 30, 0.5f, 8), Solid("Fólia", 0.1f, 0.2f, 1000)},
                                 0.04f, 0.13f);
    Panel reversed = wall;
    // The ordering flag turns the layers round but not the surfaces: the expected alphas are the
    // same as for the wall in order.
    reversed.Ordering = 1;
    Panel ground = wall;
    // An outside resistance of 0 has no reciprocal, so there is no alpha to take from it and the
    // panel keeps its own.
    ground.Rse = 0;

    // The alphas are the reciprocals of the surface resistances, rounded to one decimal: 1 / 0.13
    // = 7.69 gives 7.7 inside, and 1 / 0.04 = 25 outside. The 0.1 cm film is missing from all the
    // expected lists.
    struct Case {
        const char *What;
        Panel *Structure;
        bool EndPage;
        QStringList Names;
        float Inside, Outside;
    } cases[] = {
        {"in order, alphas from the surface resistances", &wall, false,
         {QStringLiteral("Beton"), QStringLiteral("EPS"), QStringLiteral("Tégla")}, 7.7f, 25.0f},
        {"reversed: last first", &reversed, false,
         {QStringLiteral("Tégla"), QStringLiteral("EPS"), QStringLiteral("Beton")}, 7.7f, 25.0f},
        {"on the ground (no outside resistance): the outside alpha stays", &ground, false,
         {QStringLiteral("Beton"), QStringLiteral("EPS"), QStringLiteral("Tégla")}, 7.7f, 4.0f},
        {"end layers page: the alphas stay", &wall, true,
         {QStringLiteral("Beton"), QStringLiteral("EPS"), QStringLiteral("Tégla")}, 3.0f, 4.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        TAgrosPanel panel;
        // Starting values that no structure here would give, so an alpha that was left alone can
        // be told from one that was loaded.
        panel.InsideAlpha = 3;
        panel.OutsideAlpha = 4;
        panel.Layers.push_back(MakeLayer("Régi", 1, 1));
        TAgros2dFrame frame;
        frame.Attach(&panel, nullptr, nullptr, TAgrosModel::WallSlab, 0);
        // The page in front decides which list the layers go to, so it has to be chosen before
        // loading.
        frame.PageControl1->setCurrentWidget(c.EndPage ? frame.EndLayersTabSheet : frame.LayersTabSheet);
        frame.LoadFromStructure(*c.Structure);
        const std::vector<TAgrosLayer> &loaded = c.EndPage ? panel.EndLayers : panel.Layers;
        // Takes the last three layers, the ones just loaded. On the layers page there are four
        // with the old one, so the tail starts at index 1. The minimum keeps the iterator inside
        // the list if fewer were loaded.
        const std::vector<TAgrosLayer> tail(loaded.end() - std::min<ptrdiff_t>(3, loaded.size()), loaded.end());
        EXPECT_EQ(Names(tail), c.Names);
        EXPECT_EQ(panel.Layers.front().Name, QStringLiteral("Régi")) << "loading appends";
        // Looks at the list that was not the target: the layers keep their one old entry when the
        // end page was loaded, and the end layers stay empty otherwise.
        EXPECT_EQ(c.EndPage ? panel.Layers.size() : panel.EndLayers.size(), c.EndPage ? 1u : 0u);
        EXPECT_FLOAT_EQ(panel.InsideAlpha, c.Inside);
        EXPECT_FLOAT_EQ(panel.OutsideAlpha, c.Outside);
        EXPECT_EQ(frame.InsideAlpha->text().toFloat(), c.Inside) << "the field shows it";
        EXPECT_EQ((c.EndPage ? frame.EndLayerList : frame.LayerList)->topLevelItemCount(), int(loaded.size()));
        for (const TAgrosLayer &l : tail) {
            const float lambda = l.Name == QStringLiteral("Beton") ? 1.2f : l.Name == QStringLiteral("EPS") ? 0.04f : 0.5f;
            EXPECT_NEAR(l.ThermalCond, lambda, 1e-4f) << l.Name.toStdString();
            // The colours come from the conductivity, not from the name: 1.2 gives grey, 0.04
            // yellow and 0.5 red, in line with the bands checked in the next test.
            const quint32 colour = l.Name == QStringLiteral("Beton") ? AgrosRGB(128, 128, 128)
                                   : l.Name == QStringLiteral("EPS") ? AgrosRGB(255, 255, 0)
                                                                     : AgrosRGB(255, 0, 0);
            EXPECT_EQ(l.Color, colour) << l.Name.toStdString();
            EXPECT_FLOAT_EQ(l.Offset, 0);
        }
    }
    TAgrosPanel untouched;
    TAgros2dFrame frame;
    frame.Attach(&untouched, nullptr, nullptr, TAgrosModel::WallSlab, 0);
    Panel known;
    // A known-value structure has no layers to give, so loading it must change neither the list
    // nor the alphas.
    known.simple = 1;
    frame.LoadFromStructure(known);
    EXPECT_TRUE(untouched.Layers.empty()) << "a structure that is not layered gives nothing";
    EXPECT_FLOAT_EQ(untouched.InsideAlpha, 0);
}

TEST_F(Agros2dFrameTest, ConductivityColours)
{
    // The lower end of a band belongs to it: 0.29 still has the colour of 0.1, while 0.3 starts
    // the next one. The values at the limits are floats, and 0.7f is slightly less than the double
    // 0.7, so a comparison with a double limit would put it in the band below.
    const std::pair<float, quint32> rows[] = {
        {0.04f, AgrosRGB(255, 255, 0)},   {0.1f, AgrosRGB(128, 128, 0)},  {0.29f, AgrosRGB(128, 128, 0)},
        {0.3f, AgrosRGB(255, 0, 0)},      {0.69f, AgrosRGB(255, 0, 0)},   {0.7f, AgrosRGB(192, 192, 192)},
        {1.0f, AgrosRGB(128, 128, 128)},  {2.3f, AgrosRGB(128, 128, 128)},
    };
    for (const auto &[lambda, colour] : rows)
        EXPECT_EQ(AgrosLayerColorByConductivity(lambda), colour) << lambda;
}

TEST_F(Agros2dFrameTest, MaterialLeavesGiveNameAndConductivity)
{
    TAgrosPanel panel;
    TAgros2dFrame frame;
    frame.Attach(&panel, nullptr, nullptr, TAgrosModel::WallSlab, 0);
    // A leaf is a name, an equals sign, a number and a unit in one text. The name is taken without
    // the blanks before the sign, and the number without the unit.
    frame.TakeMaterialLeaf(QStringLiteral("Expandált polisztirol  =0.04 W/mK"));
    EXPECT_EQ(frame.LayerName->text(), QStringLiteral("Expandált polisztirol"));
    EXPECT_EQ(frame.ThermalCond->text(), QStringLiteral("0.04"));
    frame.TakeMaterialLeaf(QStringLiteral("Csoport nélkül"));
    EXPECT_EQ(frame.LayerName->text(), QStringLiteral("Expandált polisztirol")) << "a leaf without = changes nothing";
    EXPECT_EQ(MaterialLeafNumber(QStringLiteral("Keret Uf=1.3 W/m²K")), QStringLiteral("1.3"));
    // Splitting at the first sign would give the name A and no usable number; at the last one the
    // name A=B stays whole.
    EXPECT_EQ(MaterialLeafName(QStringLiteral("A=B =0.5 W/mK")), QStringLiteral("A=B")) << "the last = counts";

    Material frameMaterial;
    frameMaterial.Type = mtFrame;
    frameMaterial.PartValue = 1.3f;
    Store(Windows, QStringLiteral("Fa keret"), frameMaterial);
    // The test's database keeps ownership. The pointer has a deleter that does nothing, so that
    // the program can use the module without destroying it.
    Program().MaterialDatabase = std::shared_ptr<TDataModuleForm>(Db.get(), [](TDataModuleForm *) {});
    // Builds the tree for one mask and returns the texts of its leaves, sorted so that the order
    // in the tree does not matter.
    const auto leaves = [](quint32 mask) {
        QTreeWidget tree;
        FillMaterialTree(&tree, mask);
        QStringList texts;
        // The iterator visits the groups as well as the leaves. Groups have no node data, so a
        // zero there leaves them out.
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            if (TTreeForComboForm::NodeData(*it) != 0)
                texts << (*it)->text(0);
        texts.sort();
        return texts;
    };
    // The mask chooses the kinds of material offered. With 0x3 the frame stored above is missing
    // from the list, and with 0x20 it is the only one.
    EXPECT_EQ(leaves(0x3u), (QStringList{QStringLiteral("EPS =0.04 W/mK"), QStringLiteral("Tégla =0.55 W/mK"),
                                         QStringLiteral("Vakolat =0.8 W/mK")}));
    EXPECT_EQ(leaves(0x20u), QStringList{QStringLiteral("Fa keret Uf=1.3 W/m²K")});

    // Picked under the name field, the leaf fills the row.
    frame.LayerName->clear();
    const QStringList met = DriveModal([&] { frame.LayerSpeedButton->click(); }, {[](QDialog &d) {
                                           auto &picker = static_cast<TTreeForComboForm &>(d);
                                           // The leaves lie below their groups, so the search has
                                           // to be recursive; without that flag findItems looks at
                                           // the top level alone.
                                           const auto found = picker.TreeView->findItems(
                                               QStringLiteral("EPS =0.04 W/mK"), Qt::MatchExactly | Qt::MatchRecursive);
                                           ASSERT_EQ(found.size(), 1);
                                           picker.TreeView->setCurrentItem(found.constFirst());
                                           // Takes the current item as the choice and ends the
                                           // modal picker, which lets the click that opened it
                                           // return.
                                           picker.ChooseSelected();
                                       }});
    EXPECT_EQ(met, QStringList{QStringLiteral("TTreeForComboForm")});
    EXPECT_EQ(frame.LayerName->text(), QStringLiteral("EPS"));
    EXPECT_EQ(frame.ThermalCond->text(), QStringLiteral("0.04"));

    TAgros2dForm form(nullptr, nullptr);
    DriveModal([&] { form.FrameSpeedButton->click(); }, {[](QDialog &d) {
                   auto &picker = static_cast<TTreeForComboForm &>(d);
                   // value(0) gives a null pointer when the leaf is not found, so the lookup
                   // cannot run past an empty list.
                   picker.TreeView->setCurrentItem(picker.TreeView->findItems(
                       QStringLiteral("Fa keret Uf=1.3 W/m²K"), Qt::MatchExactly | Qt::MatchRecursive).value(0));
                   picker.ChooseSelected();
               }});
    EXPECT_EQ(form.FrameU->text(), QStringLiteral("1.3")) << "the frame's U from its picker";
    // Db belongs to the fixture, so the program's pointer to it is dropped before the test ends
    // and nothing later reaches a module that is gone.
    Program().MaterialDatabase.reset();
}

TEST_F(Agros2dFrameTest, FieldsFollowTheJunctionType)
{
    QTabWidget tabs;
    // The tab widget takes over the page and the page is the frame's parent, so neither of the two
    // is deleted here.
    auto *page = new QWidget;
    tabs.addTab(page, QStringLiteral("x"));
    TAgrosPanel panel;
    panel.InsideAlpha = 8;
    panel.OutsideAlpha = 24;
    // Options are kept as text of the form key=value. Attaching the frame puts the 30 into the
    // extra field.
    panel.Options.Text = QStringLiteral("AttikaHeight=30");
    auto *frame = new TAgros2dFrame(page);
    // The last two arguments choose the captions: for the parapet type the panel with index 2 is
    // the parapet. Attach also names and shows the tab of the page it is given.
    frame->Attach(&panel, nullptr, page, TAgrosModel::WallSlabParapet, 2);
    EXPECT_TRUE(tabs.isTabVisible(0));
    EXPECT_EQ(tabs.tabText(0), QStringLiteral("Attika"));
    EXPECT_FALSE(frame->OtherParam->isHidden());
    EXPECT_EQ(frame->OtherParamLabel->text(), QStringLiteral("Attika magassága:"));
    EXPECT_EQ(frame->OtherParam->text(), QStringLiteral("30"));
    EXPECT_EQ(frame->InsideAlpha->text(), QStringLiteral("8"));
    frame->OtherParam->setText(QStringLiteral("45"));
    frame->InsideAlpha->setText(QStringLiteral("7,5"));
    // What was typed reaches the panel with this call. The decimal comma in 7,5 is accepted and
    // stored as 7.5.
    ASSERT_TRUE(frame->ApplyToPanel(TAgrosModel::WallSlabParapet));
    EXPECT_EQ(panel.Options.GetValue(TAgrosPanel::AttikaHeight), QStringLiteral("45"));
    EXPECT_FLOAT_EQ(panel.InsideAlpha, 7.5f);

    // The frame stays attached to the same panel; just the captions and the visible fields are set
    // up again for the new type.
    frame->SetupForType(TAgrosModel::WallSlab);
    EXPECT_FALSE(tabs.isTabVisible(0)) << "a wall-floor junction has no third panel";
    EXPECT_TRUE(frame->OtherParam->isHidden());
    // Applied for a type that has no extra parameter, this clears the option, although the hidden
    // field had been filled with 45 before.
    ASSERT_TRUE(frame->ApplyToPanel(TAgrosModel::WallSlab));
    EXPECT_TRUE(panel.Options.Text.isEmpty()) << "a type without the parameter keeps no option";

    frame->OutsideAlpha->setText(QStringLiteral("sok"));
    frame->InsideAlpha->setText(QStringLiteral("9"));
    // The fields are taken one after the other and the first that is not a number stops the call.
    // The inside alpha comes before the outside one, so 9 is stored and 24 stays. A caller that
    // gets false may therefore find the panel partly changed.
    EXPECT_FALSE(frame->ApplyToPanel(TAgrosModel::WallSlab));
    EXPECT_FLOAT_EQ(panel.InsideAlpha, 9) << "the fields before the bad one are taken";
    EXPECT_FLOAT_EQ(panel.OutsideAlpha, 24);

    TAgrosPanel slab;
    TAgros2dFrame between;
    // The slab between two storeys has rooms below and above it, so the two alpha captions name
    // those sides and not inside and outside.
    between.Attach(&slab, nullptr, nullptr, TAgrosModel::WallInternalSlab, 1);
    EXPECT_EQ(between.Label10->text(), QStringLiteral("Hőátadási tényező alul:"));
    EXPECT_EQ(between.Label8->text(), QStringLiteral("Hőátadási tényező felül:"));
    // The same frame is used again for another type, so the general captions must be written back,
    // not just the special ones set.
    between.SetupForType(TAgrosModel::WallSlab);
    EXPECT_EQ(between.Label10->text(), QStringLiteral("Hőátadási tényező belül:"));
    EXPECT_EQ(between.Label8->text(), QStringLiteral("Hőátadási tényező kívül:"));
}

} // namespace
