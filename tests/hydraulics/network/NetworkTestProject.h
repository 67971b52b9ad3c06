#pragma once

// A project file with network elements stored in it, and the network
// calculation's context on it.

#include "ElementTestSupport.h"

#include "hydraulics/network/Consumer.h"
#include "hydraulics/network/HeatChanger.h"
#include "hydraulics/network/Network.h"
#include "hydraulics/network/NormalSection.h"
#include "storage/DataModuleForm.h"

namespace networktest {

// Water of constant properties: ρ 1000 kg/m³, ν 4.1·10⁻⁷ m²/s, c 4200 J/(kg·K).
inline TMedium TestWater(float forward, float backward)
{
    TMedium m;
    m.MediumType = QStringLiteral("Víz");
    m.ForwardTemperature = forward;
    m.BackwardTemperature = backward;
    m.Ro = 1000;
    m.Nu = 4.1e-7f;
    m.SpecificHeat = 4200;
    return m;
}

class NetworkProjectFixture : public ElementFixture {
protected:
    NetworkProjectFixture() : project(projectDir.path() + QLatin1Char('/'), QStringLiteral("n.kxp"), true, ContainerKind::Project) {}

    void SetUp() override
    {
        ElementFixture::SetUp();
        context.Options = &options;
        context.Project = &project;
    }

    // A section "a—b" of the test pipe, its size fixed when given.
    void AddSection(const QString &a, const QString &b, float length, const QString &size = QString(),
                    const QString &valve = QString())
    {
        TNormalSection s;
        s.SetName(a + QChar(0x2014) + b);
        s.ResolveNameMacros();
        THydraulic &h = s.Hydraulic;
        h.Tube.Type = QStringLiteral("Cső");
        h.Tube.Size = size;
        h.Tube.Length = h.Tube.LengthOrigin = length;
        h.Modes[0].Active = 1;
        h.Modes[0].Medium = TestWater(70, 50);
        if (!valve.isEmpty()) {
            h.Valve[0].Type = valve;
            h.Valve[0].Mode = 2;
        }
        Store(GraphNormalSection, s.GetName(), s);
    }
    // A consumer of that heating power between the two names, with a given
    // pressure loss of its own.
    void AddConsumer(const QString &name, const QString &in, const QString &out, float power, float loss,
                     float forward = 70, float backward = 50)
    {
        TConsumer c;
        THydraulic &h = c.Hydraulic;
        h.ConnectionPoint[0].Name = in;
        h.ConnectionPoint[1].Name = out;
        ModeData &d = h.Modes[0];
        d.Active = 1;
        d.Power = power;
        d.KnowedPressure = loss;
        d.Medium = TestWater(forward, backward);
        HydraulicCalcContext own;
        own.Options = &options;
        c.CalculateFlow(own);
        Store(GraphConsumer, name, c);
    }
    void Store(qint16 type, const QString &name, DBItem &item)
    {
        project.BeginSession(QStringLiteral("add"));
        const qint32 id = project.CreateItem(type, NoID, name);
        item.SetNameAndID(name, id);
        item.SaveToDB(project);
        project.EndSession();
    }
    template <class T>
    T Load(qint16 type, const QString &name)
    {
        T item;
        EXPECT_TRUE(project.FindItem(type, NoID, name)) << qPrintable(name);
        item.LoadFromRecord(project);
        return item;
    }
    // The section "a—b" as stored.
    TNormalSection StoredSection(const QString &a, const QString &b)
    {
        return Load<TNormalSection>(GraphNormalSection, a + QChar(0x2014) + b);
    }
    // A network between the two connection names with the test water.
    static TNetwork Network(const QString &forward, const QString &back, float available = 0)
    {
        TNetwork n;
        n.Name = QStringLiteral("Net");
        n.ConnectionPoint[0].Name = forward;
        n.ConnectionPoint[1].Name = back;
        n.Medium = TestWater(70, 50);
        n.AvailablePressure = available;
        return n;
    }
    // Lists the network as the project's only one; it gets index 0.
    void StoreAsListed(TNetwork &n)
    {
        std::vector<TNetwork> list{n};
        project.BeginSession(QStringLiteral("list"));
        ASSERT_TRUE(TNetwork::SaveList(project, list));
        project.EndSession();
        n.ListIndex = 0;
    }
    // The kinds of the checker's entries, in order.
    std::vector<qint32> MessageKinds() const
    {
        std::vector<qint32> kinds;
        for (const NetworkMessage &m : context.OwnMessages.Entries)
            kinds.push_back(m.Kind);
        return kinds;
    }

    QTemporaryDir projectDir;
    TDataModuleForm project;
    HydraulicCalcContext context;
};

} // namespace networktest
