// A room's radiator read from XML keeps its hydraulic element; storing the
// room writes that element's stored form, and without the hydraulics to
// convert it the store stops instead of dropping the data.

#include "core/Exception.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "hydraulics/network/Hydraulic.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "model/rooms/RoomEmitters.h"
#include "platform/Xml.h"

#include <gtest/gtest.h>

namespace {

// A radiator element holding a hydraulic block with both connection names.
QByteArray RadiatorWithHydraulic()
{
    THydraulic h;
    h.ConnectionPoint[0].Name = QStringLiteral("F1");
    h.ConnectionPoint[1].Name = QStringLiteral("F1V");
    XmlDocument document;
    document.Create(QStringLiteral("Radiator"));
    XmlNode root = document.DocumentElement();
    root.AddChild(QStringLiteral("Name")).SetText(QStringLiteral("R1"));
    h.WriteXML(root);
    return document.Save();
}

Radiator ReadRadiator(const QByteArray &xml)
{
    XmlDocument document;
    EXPECT_TRUE(document.Parse(xml));
    Radiator r;
    r.ReadXML(document.DocumentElement());
    return r;
}

} // namespace

TEST(RadiatorHydraulic, AnXmlBlockIsStoredInItsStoredForm)
{
    ScopedProgramState state;
    RegisterHydraulicNetwork();
    Radiator r = ReadRadiator(RadiatorWithHydraulic());
    ASSERT_FALSE(r.HydraulicXml.isEmpty());
    ASSERT_TRUE(r.HydraulicBytes.isEmpty());
    MyMemoryStream stream;
    r.WriteToStream(stream);

    MyMemoryStream back(stream.Data());
    Radiator stored;
    ASSERT_TRUE(stored.ReadFromStream(back, 106));
    ASSERT_FALSE(stored.HydraulicBytes.isEmpty());
    MyMemoryStream block(stored.HydraulicBytes);
    THydraulic h;
    ASSERT_TRUE(h.ReadFromStream(block, stored.HydraulicVersion));
    EXPECT_EQ(h.ConnectionPoint[0].Name, QStringLiteral("F1"));
    EXPECT_EQ(h.ConnectionPoint[1].Name, QStringLiteral("F1V"));
}

TEST(RadiatorHydraulic, WithoutTheConversionTheStoreStops)
{
    ScopedProgramState state;
    Radiator r = ReadRadiator(RadiatorWithHydraulic());
    MyMemoryStream stream;
    EXPECT_THROW(r.WriteToStream(stream), Exception);
}
