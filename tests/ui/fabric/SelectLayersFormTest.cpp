// The layer chooser on a small material database: adding materials with the
// thickness dialog, multi-layer products in the structure's order, the
// materials that cannot become layers, copying, moving, deleting and
// renaming layers, the search over the groups, and a multi-layer material
// edited through it.

#include "FabricFormsTestSupport.h"
#include "../../core/HungarianLocale.h"

#include "ui/fabric/FabricDialogs.h"
#include "ui/fabric/SelectLayersForm.h"

#include "model/fabric/Layer.h"
#include "model/fabric/Material.h"
#include "model/fabric/Panel.h"

#include "core/ItemKinds.h"
#include "widgets/listview/ListHeader.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"
#include "widgets/SearchAndReplaceForm.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include <memory>

namespace {

// Drives the layer chooser against a database that the fixture fills with two groups of materials
// before each test. The form works directly on the Panel passed to it, so the tests trigger its
// actions and then read the panel's layers, their numbers and the selected index, without waiting
// for OK. Helpers pick groups and rows by their text, DriveModal scripts the dialogs that open on
// the way, and ScriptedPrompts answers questions and collects messages. Rows of the layer list and
// entries of Panel::Layers share the same index, which the checks rely on.
class SelectLayersFormTest : public FabricFormsTest {
protected:
    SelectLayersFormTest()
    {
        Db = std::make_unique<TDataModuleForm>(m_dir.path() + QLatin1Char('/'), QStringLiteral("m.kxm"), true,
                                               ContainerKind::MaterialDB);
        // The returned ids are kept because each material is created, and later found again, by
        // its group id and name.
        Walls = Db->CreateItem(ItemCode::MaterialGroup, 0, QStringLiteral("Falazatok"));
        Insulation = Db->CreateItem(ItemCode::MaterialGroup, 0, QStringLiteral("Szigetelések"));
        // The types matter more than the names: the normal type can be added with a thickness,
        // while the glass, correction and undefined types are the ones the add action refuses.
        Add(Walls, QStringLiteral("Tégla"), mtNormal, 38);
        Add(Walls, QStringLiteral("Üveg"), mtGlass, 0);
        Add(Walls, QStringLiteral("Korrekció"), mtLambdaTempCorrection, 0);
        Add(Walls, QStringLiteral("Új anyag"), mtUndefined, 0);
        Material sandwich;
        sandwich.Type = mtMultiLayers;
        // Ordering 1 is the opposite of the ordering a new Panel has, so adding this product to
        // one has to turn its layers round.
        sandwich.LayerOrdering = 1;
        for (const char *name : {"A", "B", "C"}) {
            Layer part;
            part.Type = mtThick;
            part.SetName(QString::fromLatin1(name));
            part.Thickness = 2;
            part.ThermalCond = 0.5f;
            // A product keeps its parts as SimpleLayer, so each Layer is converted, in the stored
            // order A, B, C.
            sandwich.Layers.push_back(SimpleLayer(part));
        }
        Store(Walls, QStringLiteral("Szendvics"), sandwich);
        Add(Insulation, QStringLiteral("EPS"), mtThick, 10);
        Add(Insulation, QStringLiteral("Kőzetgyapot"), mtThick, 12);
        // Hungarian order differs from the order of the characters' codes
        // here: "Á" sorts with "A", before "X".
        Add(Insulation, QStringLiteral("XPS lap"), mtThick, 8);
        Add(Insulation, QStringLiteral("Ásványgyapot"), mtThick, 15);
    }
    ~SelectLayersFormTest() override
    {
        // A test may have called RegisterFabricDialogs. Registering nullptr takes the dialogs
        // back, so that they do not stay registered for the next test in the same process.
        RegisterItemDialog(ItemCode::Material, nullptr);
        RegisterLayerThicknessDialog(nullptr);
    }

    // Writes one material in three steps that depend on their order: CreateItem makes the record
    // and gives the id, FindItem makes that record the current one, and SaveToDB fills it. The
    // ASSERT macros return from the function they stand in, so this has to be a void function;
    // they could not be used in the constructor itself.
    void Store(qint32 group, const QString &name, Material &m)
    {
        m.SetNameAndID(name, Db->CreateItem(ItemCode::Material, group, name));
        ASSERT_TRUE(Db->FindItem(ItemCode::Material, group, name));
        ASSERT_TRUE(m.SaveToDB(*Db));
    }
    void Add(qint32 group, const QString &name, qint32 type, float thickness)
    {
        Material m;
        m.Type = type;
        m.Thickness = thickness;
        // Only the two types that are added with a thickness get a conductivity; the others are
        // stored with 0.
        m.ThermalCond = type == mtNormal || type == mtThick ? 0.04f : 0;
        Store(group, name, m);
    }
    // Builds a structure without the database: each name becomes a layer 5 thick, appended in the
    // order given. PanelOf({"1", "2"}) gives layer "1" at index 0 and "2" at index 1.
    static Panel PanelOf(std::initializer_list<const char *> names)
    {
        Panel panel;
        for (const char *name : names) {
            Layer layer;
            layer.Type = mtThick;
            layer.SetName(QString::fromUtf8(name));
            layer.Thickness = 5;
            // Inserting at the current size appends. Going through InsertLayer instead of the
            // vector lets the panel number its layers.
            panel.InsertLayer(int(panel.Layers.size()), layer);
        }
        return panel;
    }
    static QStringList Names(const Panel &panel)
    {
        QStringList names;
        for (const Layer &l : panel.Layers)
            names << l.GetName();
        return names;
    }
    // Layer numbers start at 1 and follow the position, so a correct panel of three layers gives
    // 1, 2, 3 after any change.
    static QList<int> Numbers(const Panel &panel)
    {
        QList<int> numbers;
        for (const Layer &l : panel.Layers)
            numbers << l.Number;
        return numbers;
    }
    // Looks only at the direct children of the first top-level item, the root of the material
    // tree. Making a group current is what fills the materials list, so this comes before any
    // SelectRow on that list.
    static void OpenGroup(TSelectLayersForm &form, const QString &group)
    {
        QTreeWidgetItem *root = form.MaterialGroups->topLevelItem(0);
        ASSERT_NE(root, nullptr);
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->text(0) == group)
                form.MaterialGroups->setCurrentItem(root->child(i));
        // The loop leaves the current group alone when no name matches; this check turns a
        // misspelt name into a failure here instead of a puzzling one later.
        ASSERT_EQ(form.MaterialGroups->currentItem()->text(0), group);
    }
    static void SelectRow(QTreeWidget *list, const QString &name)
    {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == name) {
                // The row is made both current and selected, since these are separate states in a
                // QTreeWidget and the form may look at either one.
                list->setCurrentItem(list->topLevelItem(i));
                list->topLevelItem(i)->setSelected(true);
                return;
            }
        // Reached only when no row matched, because a match returns from inside the loop. The test
        // goes on after this failure.
        ADD_FAILURE() << "no row " << name.toStdString();
    }
    static QStringList RowNames(const QTreeWidget *list)
    {
        QStringList names;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            names << list->topLevelItem(i)->text(0);
        return names;
    }
    // Selects a layer by its index from 0. The index must be below the row count, as topLevelItem
    // gives null outside it and the next line would then dereference that null.
    static void SelectIndex(TSelectLayersForm &form, int i)
    {
        form.LayersList->setCurrentItem(form.LayersList->topLevelItem(i));
        form.LayersList->topLevelItem(i)->setSelected(true);
    }

    // The forms get only a raw pointer to this database, so they must be gone before the fixture
    // is destroyed. The forms are locals of the test bodies, which end first.
    std::unique_ptr<TDataModuleForm> Db;
    qint32 Walls = 0;
    qint32 Insulation = 0;
};

TEST_F(SelectLayersFormTest, AddsAMaterialWithItsThickness)
{
    RegisterFabricDialogs();
    Panel panel = PanelOf({"1", "2", "3", "4"});
    TSelectLayersForm form(nullptr, panel, Db.get());
    EXPECT_EQ(form.MaterialGroups->topLevelItem(0)->text(0), QStringLiteral("Anyagok"));
    // The picker opens on the first group with materials, its rows in
    // Hungarian order.
    ASSERT_NE(form.MaterialGroups->currentItem(), nullptr);
    EXPECT_EQ(form.MaterialGroups->currentItem()->text(0), QStringLiteral("Falazatok"));
    EXPECT_EQ(RowNames(form.MaterialsList), (QStringList{QStringLiteral("Korrekció"), QStringLiteral("Szendvics"),
                                                         QStringLiteral("Tégla"), QStringLiteral("Új anyag"),
                                                         QStringLiteral("Üveg")}));
    // A group is open but no material is selected yet, so there is nothing to add.
    EXPECT_FALSE(form.AddAction->isEnabled());
    {
        // In the program's Hungarian.
        const HungarianLocale hungarian;
        // The group is opened inside the locale's scope because the rows are sorted while they are
        // being filled; a locale set afterwards would not reorder them.
        OpenGroup(form, QStringLiteral("Szigetelések"));
        EXPECT_EQ(RowNames(form.MaterialsList), (QStringList{QStringLiteral("Ásványgyapot"), QStringLiteral("EPS"),
                                                             QStringLiteral("Kőzetgyapot"), QStringLiteral("XPS lap")}));
    }
    OpenGroup(form, QStringLiteral("Falazatok"));
    EXPECT_EQ(form.MaterialsList->topLevelItemCount(), 5);
    // The selected layer fixes the place of the insertion: with index 0 selected, the new layer
    // goes to index 1 and the old layers 2 to 4 move down by one.
    SelectIndex(form, 0);
    SelectRow(form.MaterialsList, QStringLiteral("Tégla"));
    EXPECT_TRUE(form.AddAction->isEnabled());

    // The dialog starts with the 38 stored in the database, and the typed 25 goes into the new
    // layer.
    const QStringList met = DriveModal([&] { form.AddAction->trigger(); }, {[](QDialog &d) {
                                           EXPECT_EQ(Control<QLineEdit>(d, "Thick")->text(), QStringLiteral("38"));
                                           SetEdit(d, "Thick", QStringLiteral("25"));
                                           Click(d, "OK");
                                       }});
    EXPECT_EQ(met, QStringList{QStringLiteral("TInitThicknesForm")});
    EXPECT_EQ(Names(panel), (QStringList{"1", "Tégla", "2", "3", "4"})) << "inserted after the selected layer";
    EXPECT_EQ(Numbers(panel), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_FLOAT_EQ(panel.Layers[1].Thickness, 25);
    // The selection moves on to the inserted layer, so adding again would place the next one below
    // it.
    EXPECT_EQ(form.SelectedLayer(), 1);
    EXPECT_EQ(form.LayersList->topLevelItemCount(), 5);

    // A cancelled thickness dialog adds nothing.
    DriveModal([&] { form.AddAction->trigger(); }, {[](QDialog &d) { Click(d, "Cancel"); }});
    EXPECT_EQ(panel.Layers.size(), 5u);
}

TEST_F(SelectLayersFormTest, MultiLayerProductsAndRefusedMaterials)
{
    ScriptedPrompts prompts;
    Panel panel;
    TSelectLayersForm form(nullptr, panel, Db.get());
    OpenGroup(form, QStringLiteral("Falazatok"));
    SelectRow(form.MaterialsList, QStringLiteral("Szendvics"));
    const QStringList met = DriveModal([&] { form.AddAction->trigger(); }, {});
    EXPECT_TRUE(met.isEmpty()) << "a multi-layer product opens no thickness dialog";
    // The product holds A, B, C with ordering 1 and the panel has the other ordering, so the
    // layers arrive as C, B, A.
    EXPECT_EQ(Names(panel), (QStringList{"C", "B", "A"})) << "reverse product order into a normal-order structure";
    EXPECT_EQ(form.SelectedLayer(), 2) << "the last inserted layer is selected";

    const struct {
        const char *Material;
        const char *Warning;
    } refused[] = {{"Üveg", "nyílászáró rész"}, {"Korrekció", "korrekciós tábla"}, {"Új anyag", "típus nélkül"}};
    for (const auto &r : refused) {
        // Cleared on each pass, so that the size check below counts only the message of this
        // material.
        prompts.Messages.clear();
        SelectRow(form.MaterialsList, QString::fromUtf8(r.Material));
        form.AddAction->trigger();
        ASSERT_EQ(prompts.Messages.size(), 1) << r.Material;
        EXPECT_EQ(prompts.Messages[0].Text, QString::fromUtf8(r.Warning));
        // The three layers are those of the product added before; a refused material must not
        // change them.
        EXPECT_EQ(panel.Layers.size(), 3u) << r.Material;
    }

    // The box acts on the panel at once, before OK is clicked.
    form.ReverseOrder->setChecked(true);
    EXPECT_EQ(panel.Ordering, 1);
}

TEST_F(SelectLayersFormTest, CopyMoveDeleteAndRename)
{
    ScriptedPrompts prompts;
    Panel panel = PanelOf({"1", "2", "3"});
    TSelectLayersForm form(nullptr, panel, Db.get());
    form.show();
    SelectIndex(form, 2);
    // Layer "3" at index 2 is copied. The copy takes index 2 and pushes the original to index 3,
    // which is why the selected index stays 2.
    form.CopyAction->trigger();
    EXPECT_EQ(Names(panel), (QStringList{"1", "2", "3", "3"}));
    EXPECT_EQ(form.SelectedLayer(), 2) << "the copy, before its original, is selected";

    SelectIndex(form, 0);
    // The first layer has nowhere to go up, just as the last one, checked below, has nowhere to go
    // down.
    EXPECT_FALSE(form.MoveUpAction->isEnabled());
    EXPECT_TRUE(form.MoveDownAction->isEnabled());
    form.MoveDownAction->trigger();
    EXPECT_EQ(Names(panel), (QStringList{"2", "1", "3", "3"}));
    // The selection follows the moved layer from index 0 to 1, so repeated moves carry the same
    // layer along.
    EXPECT_EQ(form.SelectedLayer(), 1);
    SelectIndex(form, 3);
    EXPECT_FALSE(form.MoveDownAction->isEnabled());

    // Rename in place; OK while editing keeps the old name and the dialog.
    SelectIndex(form, 0);
    form.RenameAction->trigger();
    // The list creates its editor as a child of the viewport when editing starts, so it has to be
    // looked up again for each rename.
    auto *editor = form.LayersList->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Vakolat"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    QApplication::processEvents(); // the list takes an edit over when Enter has been handled
    EXPECT_EQ(panel.Layers[0].GetName(), QStringLiteral("Vakolat"));
    form.RenameAction->trigger();
    editor = form.LayersList->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Más"));
    form.OK->click();
    // Rejected is also the value result() has before a dialog is closed, so this shows that OK has
    // not accepted the form.
    EXPECT_EQ(form.result(), QDialog::Rejected) << "OK only ends the edit";
    EXPECT_EQ(panel.Layers[0].GetName(), QStringLiteral("Vakolat"));
    EXPECT_EQ(form.LayersList->topLevelItem(0)->text(0), QStringLiteral("Vakolat"));

    // Declining the question keeps the layer; deleting the last row selects
    // the new last one; deleting the only one leaves nothing selected.
    prompts.Answer(IDNO);
    // Four layers are left at this point, so index 3 is the last one. The answer is set before the
    // action because the question comes up while the action runs.
    SelectIndex(form, 3);
    form.DeleteAction->trigger();
    EXPECT_EQ(panel.Layers.size(), 4u);
    prompts.Answer(IDYES);
    form.DeleteAction->trigger();
    EXPECT_EQ(panel.Layers.size(), 3u);
    // The selection was at index 3 when that layer was deleted; the remaining indexes are 0 to 2,
    // so it falls back to 2.
    EXPECT_EQ(form.SelectedLayer(), 2);
    Panel single = PanelOf({"1"});
    TSelectLayersForm one(nullptr, single, Db.get());
    SelectIndex(one, 0);
    prompts.Answer(IDYES);
    one.DeleteAction->trigger();
    EXPECT_TRUE(single.Layers.empty());
    EXPECT_EQ(one.SelectedLayer(), -1);
    // These six actions work on the selected layer, so all of them have to be off when the list is
    // empty.
    for (QAction *a : {one.ModifyAction, one.MoveUpAction, one.MoveDownAction, one.DeleteAction, one.RenameAction,
                       one.CopyAction})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();

    // The earlier click had ended the edit, so with no editor open the same button now accepts the
    // form.
    form.OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(SelectLayersFormTest, SearchWalksTheGroups)
{
    ScriptedPrompts prompts;
    Panel panel;
    auto form = std::make_unique<TSelectLayersForm>(nullptr, panel, Db.get());
    // Starts in the second group on purpose, so that a search from the beginning has to go back to
    // the first.
    OpenGroup(*form, QStringLiteral("Szigetelések"));
    form->SearchAction->trigger();
    auto *search = form->findChild<TSearchAndReplaceForm *>();
    ASSERT_NE(search, nullptr);
    EXPECT_FALSE(search->ReplaceString->isEnabled());

    // One match in each group: the products ending in "s".
    search->CaseSensitiv->setChecked(false);
    // In Falazatok only "Szendvics" ends in "s". In Szigetelések only "EPS" does, and it matches
    // just because case is ignored.
    search->SearchString->setText(QStringLiteral("*s"));
    form->OnSearchRequest(TSearchAndReplaceForm::SearchRequest | TSearchAndReplaceForm::FromBeginningFlag);
    EXPECT_EQ(form->MaterialGroups->currentItem()->text(0), QStringLiteral("Falazatok"))
        << "from the beginning starts in the first group";
    EXPECT_EQ(form->MaterialsList->currentItem()->text(0), QStringLiteral("Szendvics"));
    // Without the from-beginning flag the search goes on after the current match, "Szendvics",
    // which is the only one in its group.
    form->OnSearchRequest(TSearchAndReplaceForm::SearchRequest);
    EXPECT_EQ(form->MaterialGroups->currentItem()->text(0), QStringLiteral("Szigetelések"))
        << "the search goes on in the next group";
    EXPECT_EQ(form->MaterialsList->currentItem()->text(0), QStringLiteral("EPS"));
    EXPECT_TRUE(prompts.Messages.isEmpty()) << prompts.Messages.value(0).Text.toStdString();
    form->OnSearchRequest(TSearchAndReplaceForm::SearchRequest);
    ASSERT_EQ(prompts.Messages.size(), 1) << "no further match";
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("nincs több"));
    prompts.Messages.clear();

    search->SearchString->setText(QStringLiteral("Beton*"));
    // No name in either group starts with "Beton", so even a search over everything ends in the
    // message at once.
    form->OnSearchRequest(TSearchAndReplaceForm::SearchRequest | TSearchAndReplaceForm::FromBeginningFlag);
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("nincs több"));
    // The search window was found among the form's children and is destroyed with it, so the
    // search pointer must not be used after this.
    form.reset();
}

TEST_F(SelectLayersFormTest, MultiLayerMaterialThroughModify)
{
    RegisterFabricDialogs();
    ScriptedPrompts prompts;
    // Finding the material makes its record current; both CurrentItemID and LoadFromRecord below
    // read that current record.
    ASSERT_TRUE(Db->FindItem(ItemCode::Material, Walls, QStringLiteral("Szendvics")));
    Material sandwich;
    sandwich.SetNameAndID(QStringLiteral("Szendvics"), Db->CurrentItemID());
    ASSERT_TRUE(sandwich.LoadFromRecord(*Db));
    // The fixture's unique_ptr still owns the database. The empty deleter lets the program share
    // the pointer without deleting it a second time.
    Program().MaterialDatabase = std::shared_ptr<TDataModuleForm>(Db.get(), [](TDataModuleForm *) {});

    DriveModal([&] { EXPECT_FALSE(sandwich.Modify(nullptr)); }, {[](QDialog &d) { d.reject(); }});
    // Rejecting the dialog makes Modify return false and leaves the product's three layers as they
    // were.
    EXPECT_EQ(sandwich.Layers.size(), 3u);

    // The reply is for the question that deleting a layer asks inside the chooser.
    prompts.Answer(IDYES);
    const QStringList met = DriveModal([&] { EXPECT_TRUE(sandwich.Modify(nullptr)); }, {[](QDialog &d) {
                                           auto &chooser = static_cast<TSelectLayersForm &>(d);
                                           EXPECT_EQ(chooser.LayersList->topLevelItemCount(), 3);
                                           // The product's LayerOrdering of 1 shows up here as the
                                           // checked box.
                                           EXPECT_TRUE(chooser.ReverseOrder->isChecked());
                                           // Index 1 is layer B, so A and C must remain, still in
                                           // their stored order.
                                           SelectIndex(chooser, 1);
                                           chooser.DeleteAction->trigger();
                                           chooser.OK->click();
                                       }});
    EXPECT_EQ(met, QStringList{QStringLiteral("TSelectLayersForm")});
    ASSERT_EQ(sandwich.Layers.size(), 2u);
    EXPECT_EQ(sandwich.Layers[0].Name, QStringLiteral("A"));
    EXPECT_EQ(sandwich.Layers[1].Name, QStringLiteral("C"));
    // The program's pointer does not keep the database alive, so it is dropped before the fixture
    // destroys the object.
    Program().MaterialDatabase.reset();
}

} // namespace
