// The error list's entries of the sizes a project stores that the device
// catalogue lacks: the sample, built with the starter catalogue, with a pipe
// section's DN, a heat exchanger side's DN, a connection's size, the
// exchanger's vessel's size and an options' smallest pipe size that no
// catalogue entry has, saved and opened again. Each is listed at the
// opening, before any calculation, naming the element, the field, the value
// and the catalogue's sizes; the calculation works out nothing from them.

#include "support/SampleFiles.h"
#include "support/SampleKinds.h"
#include "support/TestSupport.h"

#include "app/checker/GlobalMessages.h"
#include "app/startup/StoredSizeErrorList.h"
#include "core/BuiltinLanguage.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "devicedb/items/ItemCaches.h"
#include "hydraulics/network/GraphItemList.h"
#include "hydraulics/network/HeatChanger.h"
#include "hydraulics/network/HydraulicCalc.h"
#include "hydraulics/network/Network.h"
#include "hydraulics/network/NormalSection.h"

#include "platform/Xml.h"

#include <QTemporaryDir>

#include <map>

#include <gtest/gtest.h>

namespace {

std::vector<TGlobalErrorItem> GapEntries()
{
    std::vector<TGlobalErrorItem> entries;
    for (const TGlobalErrorItem &e : GlobalMessages().Errors)
        if (e.Kind == TGlobalMessages::StoredSizeGapKind)
            entries.push_back(e);
    return entries;
}

// The first stored item of the type, loaded into item.
template <typename Item>
Reference LoadFirst(TDataModuleForm &project, qint16 type, Item &item)
{
    QList<Reference> references;
    project.ListItems(type, references);
    EXPECT_FALSE(references.isEmpty()) << type;
    if (references.isEmpty())
        return {};
    const Reference ref = references.first();
    EXPECT_TRUE(project.FindItem(type, ref.GroupID, ref.Name));
    item.SetNameAndID(ref.Name, project.CurrentItemID());
    item.SetPath(QString(), ref.GroupID);
    EXPECT_TRUE(item.LoadFromRecord(project));
    return ref;
}

template <typename Item>
void Store(TDataModuleForm &project, qint16 type, const Reference &ref, Item &item)
{
    project.BeginSession(QStringLiteral("Módosítás"));
    ASSERT_TRUE(project.FindItem(type, ref.GroupID, ref.Name));
    ASSERT_TRUE(item.SaveToDB(project));
    project.EndSession();
}

// What the calculation of the project's one network gives each of its
// elements: the XML form of every element but the heat exchangers, and of
// those each side's figures of each mode, by name.
std::map<QString, QByteArray> CalculatedFigures(TDataModuleForm &project, const TProjektOptions &options)
{
    std::map<QString, QByteArray> figures;
    std::vector<TNetwork> list;
    EXPECT_TRUE(TNetwork::LoadList(project, list));
    EXPECT_EQ(list.size(), 1u);
    if (list.size() != 1)
        return figures;
    TNetwork network = list[0];
    HydraulicCalcContext context;
    context.Project = &project;
    context.Options = &options;
    EXPECT_TRUE(network.Prepare(context, nullptr));
    EXPECT_TRUE(network.Calculate(context));
    for (qint32 i = 0; i < context.GraphItems.Count(); ++i) {
        const TGrafDBItem *entry = context.GraphItems.At(i);
        if (!entry || !entry->Item)
            continue;
        QByteArray &out = figures[QString::number(entry->TypeCode) + QLatin1Char('/') + entry->Item->GetName()];
        if (const auto *changer = dynamic_cast<const THeatChanger *>(entry->Item)) {
            for (const THydraulic *side : {&changer->Primer, &changer->Secunder})
                for (const ModeData &d : side->Modes)
                    out += QStringLiteral("%1 %2 %3 %4 %5;")
                               .arg(d.Active)
                               .arg(double(d.Volume))
                               .arg(double(d.TotalPressureLoss))
                               .arg(double(d.PressureLossFromPoint))
                               .arg(double(d.AvailablePressure))
                               .toUtf8();
            continue;
        }
        XmlDocument document;
        document.Create(QStringLiteral("Figures"));
        entry->Item->WriteXML(document.DocumentElement(), QString());
        out = document.Save();
    }
    return figures;
}

class StoredSizeErrors : public ::testing::Test {
protected:
    StoredSizeErrors()
    {
        Languages().AddLanguage(BuiltinLanguage());
        Languages().SelectLanguage(QStringLiteral("Magyar"));
    }
    ~StoredSizeErrors() override
    {
        GlobalMessages().StoredSizeGaps = {};
        GlobalMessages().ResetAll();
        GlobalMessages().Errors.clear();
        Program().Project = nullptr;
        Program().ProjektOptions = nullptr;
    }

    // Opens the sample's file again, as the program opens a project: the
    // cross-check runs once the options are in place.
    void Reopen()
    {
        Program().Project = nullptr;
        Program().ProjektOptions = nullptr;
        m_project.reset();
        m_project = std::make_unique<TDataModuleForm>(m_folder, QStringLiteral("Minta.kxp"), false, ContainerKind::Project);
        m_options = std::make_unique<TProjektOptions>(CurrentProjektOptionsDefaults());
        ASSERT_TRUE(m_options->LoadFromProject(*m_project));
        Program().Project = m_project.get();
        Program().ProjektOptions = m_options.get();
        GlobalMessages().ResetAll();
        GlobalMessages().CollectMissing();
    }

    ScopedProgramState m_state;
    ScopedSampleKinds m_kinds;
    ScriptedPrompts m_prompts;
    QTemporaryDir m_dir;
    QString m_folder = m_dir.path() + QStringLiteral("/net/");
    std::unique_ptr<TDataModuleForm> m_project;
    std::unique_ptr<TProjektOptions> m_options;
};

} // namespace

TEST_F(StoredSizeErrors, ASizeTheCatalogueLacksIsListedAtOpeningAndNoResultComesFromIt)
{
    ASSERT_TRUE(OpenSampleIn(m_folder, m_project, m_options));
    InstallStoredSizeErrorList();
    GlobalMessages().ResetAll();
    GlobalMessages().CollectMissing();
    ASSERT_TRUE(GapEntries().empty()) << GapEntries().front().Text.toStdString();
    const std::map<QString, QByteArray> undamaged = CalculatedFigures(*m_project, *m_options);
    ASSERT_GT(undamaged.size(), 10u);

    // The sections' pipe type, and the sizes the catalogue's pipes have.
    TNormalSection section;
    const Reference sectionRef = LoadFirst(*m_project, ItemCode::NormalSection, section);
    const QString pipeType = section.Hydraulic.Tube.Type;
    const TubeDBItem *pipe = TubeCache().Get(pipeType);
    ASSERT_NE(pipe, nullptr) << section.Hydraulic.Tube.Type.toStdString();
    for (const TubeSubType &size : pipe->Sizes)
        ASSERT_NE(size.DN, 33);
    section.Hydraulic.Tube.DN = 33;
    ASSERT_NO_FATAL_FAILURE(Store(*m_project, ItemCode::NormalSection, sectionRef, section));
    // The heat exchanger's secondary side's DN, and its primary side's first
    // connection given as DN 255.
    THeatChanger changer;
    const Reference changerRef = LoadFirst(*m_project, ItemCode::HeatChanger, changer);
    changer.Secunder.Tube.DN = 11;
    ASSERT_GT(changer.Primer.ConnectionPoint[0].Size, 0) << "the sample's exchanger gives its connection's DN";
    changer.Primer.ConnectionPoint[0].Size = 255;
    // Its vessel of the starter catalogue's closed line, of a size the line
    // lacks.
    ASSERT_TRUE(changer.HasOwnTank());
    changer.ExpansionTank.Type = QStringLiteral("Zárt tágulási tartály");
    changer.ExpansionTank.Size = QStringLiteral("255 l");
    ASSERT_NO_FATAL_FAILURE(Store(*m_project, ItemCode::HeatChanger, changerRef, changer));
    // The floor-heating circuits' smallest pipe size.
    m_options->Hydraulic(HydraulicOptionsKind::FloorHeating).TubeSizeMinimum = 33;
    ASSERT_TRUE(m_options->SaveToProject(*m_project, true));
    ASSERT_TRUE(m_project->Save(true));
    ASSERT_NO_FATAL_FAILURE(Reopen());

    const std::vector<TGlobalErrorItem> entries = GapEntries();
    ASSERT_EQ(entries.size(), 5u);
    const auto entryOf = [&](qint16 type, const QString &part) -> const TGlobalErrorItem * {
        for (const TGlobalErrorItem &e : entries)
            if (e.ItemType == type && e.Text.contains(part))
                return &e;
        ADD_FAILURE() << "no entry of type " << type << " with " << part.toStdString();
        return nullptr;
    };
    QStringList pipeDNs;
    for (const TubeSubType &size : pipe->Sizes)
        if (!pipeDNs.contains(QString::number(size.DN)))
            pipeDNs << QString::number(size.DN);
    if (const TGlobalErrorItem *e = entryOf(ItemCode::NormalSection, QStringLiteral("„33”"))) {
        EXPECT_EQ(e->Name, sectionRef.Name);
        EXPECT_EQ(e->GroupID, sectionRef.GroupID);
        EXPECT_TRUE(e->Text.startsWith(QStringLiteral("Cső DN: „33” nincs a(z) „%1” csőtípus méretei között (%2): ")
                                           .arg(section.Hydraulic.Tube.Type, pipeDNs.join(QStringLiteral(", ")))))
            << e->Text.toStdString();
    }
    if (const TGlobalErrorItem *e = entryOf(ItemCode::HeatChanger, QStringLiteral("„11”"))) {
        EXPECT_EQ(e->Name, changerRef.Name);
        EXPECT_TRUE(e->Text.startsWith(QStringLiteral("Szekunder oldal – Cső DN: „11” nincs a katalógus csöveinek méretei között (")))
            << e->Text.toStdString();
    }
    if (const TGlobalErrorItem *e = entryOf(ItemCode::HeatChanger, QStringLiteral("„255”"))) {
        EXPECT_EQ(e->Name, changerRef.Name);
        EXPECT_TRUE(e->Text.startsWith(QStringLiteral("Primer oldal – A(z) „%1” csatlakozás mérete (DN): „255”")
                                           .arg(changer.Primer.ConnectionPoint[0].Name)))
            << e->Text.toStdString();
    }
    if (const TGlobalErrorItem *e = entryOf(ItemCode::HeatChanger, QStringLiteral("„255 l”"))) {
        EXPECT_EQ(e->Name, changerRef.Name);
        EXPECT_TRUE(e->Text.startsWith(QStringLiteral("A tágulási tartály választott mérete: „255 l” nincs a(z) „Zárt "
                                                      "tágulási tartály” tartálytípus méretei között (8 l, 12 l,")))
            << e->Text.toStdString();
    }
    if (const TGlobalErrorItem *e = entryOf(TProjektOptions::ItemType, QStringLiteral("„33”"))) {
        EXPECT_EQ(e->Name, QStringLiteral("Projektbeállítások: padlófűtési körök"));
        EXPECT_TRUE(e->Text.startsWith(QStringLiteral("Legkisebb csőméret (DN): „33”"))) << e->Text.toStdString();
    }
    // Under their kind's name in the tree.
    EXPECT_EQ(TGlobalMessages::ErrorKindName(TGlobalMessages::StoredSizeGapKind),
              QStringLiteral("A katalógusban nem szereplő tárolt méret"));

    // The calculation works out from the section's size the DN that size
    // has, and nothing of the exchanger from its secondary side's DN or its
    // connection's size: every element's figures are those of the sample
    // as it was built. The exchanger keeps what it stores.
    EXPECT_EQ(CalculatedFigures(*m_project, *m_options), undamaged);
    THeatChanger reopened;
    LoadFirst(*m_project, ItemCode::HeatChanger, reopened);
    EXPECT_EQ(reopened.Secunder.Tube.DN, 11);
    EXPECT_EQ(reopened.Primer.ConnectionPoint[0].Size, 255);
    EXPECT_EQ(reopened.ExpansionTank.Size, QStringLiteral("255 l"));
}
