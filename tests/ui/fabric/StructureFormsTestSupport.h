/*
 * Gives each test a fresh material database in a temporary folder and adds the language texts the
 * structure dialogs show. The constructor adds the texts, opens the database, creates three groups
 * and fills them through Add and Store, so a derived test starts with known materials. The static
 * helpers then work the dialogs' own widgets: AddLayer relies on PickMaterial, and SelectType sets
 * a type list by panel code. Dialog registrations live outside the fixture, so the destructor
 * takes them back.
 */
#pragma once

#include "FabricFormsTestSupport.h"

#include "model/fabric/CalcTestSupport.h"

#include "ui/fabric/FabricFormSupport.h"
#include "ui/fabric/SelectLayersForm.h"

#include "model/fabric/Material.h"
#include "model/fabric/Panel.h"

#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "widgets/FormTranslation.h"
#include "widgets/listview/ListHeader.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"

#include <QComboBox>
#include <QTreeWidget>

#include <algorithm>
#include <iterator>
#include <memory>

// The structure dialogs' tests: the language texts they show, a small
// material database of walling, insulation and window parts, and helpers to
// pick in the layer chooser and the type lists.
class StructureFormsTest : public FabricFormsTest {
protected:
    StructureFormsTest()
    {
        // The number after the plus sign belongs to the key: "IDS_PANELTYPES+10" goes with a panel
        // whose type is set to 10. The bracketed texts are compared word for word by tests, such
        // as "[nincs felület]" in the window frame's status, so a change here has to be made there
        // too.
        AddTexts({{"IDS_NOLAYERSERR", "[nincs réteg]"},
                  {"IDS_NOLAYERTHICKNESSERR", "[nincs vastagság: %s]"},
                  {"IDS_RSERR", "[Rs > 1]"},
                  {"IDS_NOPANELTYPEERR", "[nincs típus]"},
                  {"IDS_FRAMEWIDTHERR", "[nincs keretszélesség]"},
                  {"IDS_WINDOWNOAREA", "[nincs felület]"},
                  {"IDS_LINEUTYPE", "Vonalmenti:"},
                  {"IDS_SURFACEUTYPE", "Felületi:"},
                  {"IDS_EARTHTYPEITEMS+0", "Agyag vagy iszap 1,5 W/mK"},
                  {"IDS_EARTHTYPEITEMS+1", "Homok vagy kavics 2,0 W/mK"},
                  {"IDS_FABRICTABLEMISSING", "[hiányzik: %1]"},
                  {"IDS_INSIDEAIRTABLENAME", "belső légállapotok"},
                  {"IDS_SHADOWMODES+0", "Nincs"},
                  {"IDS_SHADOWMODES+1", "Első"},
                  {"IDS_SHADOWMODES+2", "Második"},
                  {"IDS_PANELTYPES+0", "Külső fal"},
                  {"IDS_PANELTYPES+26", "Talajon fekvő padló"},
                  {"IDS_PANELTYPES+10", "Ablak"},
                  {"IDS_PANELMESSAGES+10", "[egyszerűsített: nincs probléma]"},
                  {"IDS_PANELMESSAGES+11", "[nincs probléma]"}});
        // The folder goes in with its closing slash and the file name apart from it. m_dir is
        // inherited, so Db, a member of this class, is destroyed before it.
        Db = std::make_unique<TDataModuleForm>(m_dir.path() + QLatin1Char('/'), QStringLiteral("m.kxm"), true,
                                               ContainerKind::MaterialDB);
        // Parent 0 puts a group at the top. The returned id is the parent under which Add and
        // Store create the materials.
        Walls = Db->CreateItem(ItemCode::MaterialGroup, 0, QStringLiteral("Falazatok"));
        Insulation = Db->CreateItem(ItemCode::MaterialGroup, 0, QStringLiteral("Szigetelések"));
        Windows = Db->CreateItem(ItemCode::MaterialGroup, 0, QStringLiteral("Nyílászárók"));
        // The numbers are thickness, conductivity, vapour resistance number, density and heat
        // capacity: here 30, 0.55, 8, 1300 and 0.88.
        Add(Walls, QStringLiteral("Tégla"), mtNormal, 30, 0.55f, 8, 1300, 0.88f);
        Add(Walls, QStringLiteral("Vakolat"), mtNormal, 1.5f, 0.8f, 10, 1600, 1.0f);
        Add(Insulation, QStringLiteral("EPS"), mtThick, 10, 0.04f, 40, 20, 1.45f);
        // Built by hand because Add sets layer values only, while a glazing carries its value in
        // PartValue and g.
        Material glass;
        glass.Type = mtGlass;
        glass.PartValue = 1.1f;
        glass.g = 0.6f;
        Store(Windows, QStringLiteral("Hőszigetelő üveg"), glass);
    }
    ~StructureFormsTest() override
    {
        // A null entry clears whatever dialog a test registered, so that it does not reach the
        // next test.
        RegisterItemDialog(ItemCode::Material, nullptr);
        RegisterItemDialog(ItemCode::Panel, nullptr);
        RegisterLayerThicknessDialog(nullptr);
    }

    // More texts for the language the base fixture installed.
    static void AddTexts(std::initializer_list<std::pair<const char *, const char *>> texts)
    {
        // This has to be a copy taken before ClearLanguages empties the list. A current language
        // must exist, since the pointer is dereferenced unchecked.
        TLanguage language = *Languages().Current();
        for (const auto &t : texts)
            language.SetText(QString::fromUtf8(t.first), QString::fromUtf8(t.second));
        Languages().ClearLanguages();
        Languages().AddLanguage(language);
        // The edited copy keeps its name and becomes both the first and the second language.
        Languages().SelectLanguage(language.Name);
        Languages().SelectSecondLanguage(language.Name);
    }

    // Changes the caller's material: it receives the name and the id of the new database item
    // before it is saved. The function returns void because ASSERT_TRUE needs that.
    void Store(qint32 group, const QString &name, Material &m)
    {
        m.SetNameAndID(name, Db->CreateItem(ItemCode::Material, group, name));
        ASSERT_TRUE(m.SaveToDB(*Db));
    }
    void Add(qint32 group, const QString &name, qint32 type, float thickness, float lambda, float mu, float rho,
             float c)
    {
        Material m;
        m.Type = type;
        m.Thickness = thickness;
        m.ThermalCond = lambda;
        m.SteamDiffResNum = mu;
        m.Density = rho;
        m.HeatCapacity = c;
        Store(group, name, m);
    }

    // Opens a group of the chooser and selects a material of it.
    static void PickMaterial(TSelectLayersForm &chooser, const QString &group, const QString &name)
    {
        QTreeWidgetItem *root = chooser.MaterialGroups->topLevelItem(0);
        ASSERT_NE(root, nullptr);
        // The loop does not stop at a match, and an unknown group leaves the current one as it
        // was. The failure then shows up below, as a missing material.
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->text(0) == group)
                chooser.MaterialGroups->setCurrentItem(root->child(i));
        // Read after the group is chosen, because the list has to hold that group's materials by
        // now.
        QTreeWidget *list = chooser.MaterialsList;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == name) {
                list->setCurrentItem(list->topLevelItem(i));
                // Qt keeps the current item and the selection as separate states, so both are set.
                list->topLevelItem(i)->setSelected(true);
                return;
            }
        ADD_FAILURE() << "no material " << name.toStdString();
    }
    // Adds the material through the chooser's thickness dialog.
    static void AddLayer(TSelectLayersForm &chooser, const QString &group, const QString &name, const char *thickness)
    {
        PickMaterial(chooser, group, name);
        // The action opens a modal dialog, so the steps that fill and close it are handed over
        // beforehand. The names returned must be exactly this one dialog; none at all, or a second
        // one, fails the test.
        const QStringList met = DriveModal([&] { chooser.AddAction->trigger(); }, {[thickness](QDialog &d) {
                                               SetEdit(d, "Thick", QString::fromLatin1(thickness));
                                               Click(d, "OK");
                                           }});
        EXPECT_EQ(met, QStringList{QStringLiteral("TInitThicknesForm")});
    }

    // The list index is the position of the code in PanelTypeOrder, not the code itself. An
    // unlisted code stops at the first assertion, before the index is changed.
    static void SelectType(QComboBox *types, qint16 code)
    {
        const auto *at = std::find(std::begin(PanelTypeOrder), std::end(PanelTypeOrder), code);
        ASSERT_NE(at, std::end(PanelTypeOrder));
        types->setCurrentIndex(int(at - std::begin(PanelTypeOrder)));
        ASSERT_EQ(SelectedPanelType(types), code);
    }

    // Open for the whole test; derived tests can add more items to it under the group ids below.
    std::unique_ptr<TDataModuleForm> Db;
    qint32 Walls = 0;
    qint32 Insulation = 0;
    qint32 Windows = 0;
};
