#include "import/gbxml/gbXMLSet.h"

#include <gtest/gtest.h>

TEST(gbXMLSet, ReadsTheSpaceTypesDefaults)
{
    XmlDocument d;
    ASSERT_TRUE(d.Parse("<KXDefaults>"
                        "<Kalvend32RoomMakro Name=\"Office\" Heated=\"0\" Cooled=\"1\"><RoomMakroBase HeatingTemp=\"21.5\"/></Kalvend32RoomMakro>"
                        "<Kalvend32RoomMakro Name=\"Hall\"/>"
                        "<Kalvend32RoomMakro Name=\"Bad\" Heated=\"x\"/>"
                        "<Kalvend32RoomMakro Name=\"BadTemplate\"><RoomMakroBase HeatingTemp=\"warm\"/></Kalvend32RoomMakro>"
                        "</KXDefaults>"));
    const QList<XmlNode> rows = d.DocumentElement().ChildElements();
    ASSERT_EQ(rows.size(), 4);

    gbXMLSet office;
    ASSERT_TRUE(office.ReadXML(rows[0]));
    EXPECT_EQ(office.Name, QStringLiteral("Office"));
    EXPECT_EQ(office.Heated, 0);
    EXPECT_EQ(office.Cooled, 1);
    EXPECT_EQ(office.Loaded, 1);
    EXPECT_FLOAT_EQ(office.RoomTemplate.HeatingTemp, 21.5f);
    EXPECT_TRUE(office.RoomTemplate.HasPart(TRoomMakro::HeatingTempPart));

    gbXMLSet hall;
    ASSERT_TRUE(hall.ReadXML(rows[1]));
    EXPECT_EQ(hall.Heated, 1); // the defaults stay
    EXPECT_EQ(hall.Cooled, 0);
    EXPECT_FALSE(hall.RoomTemplate.HasPart(TRoomMakro::HeatingTempPart));

    for (int i : {2, 3}) {
        gbXMLSet bad;
        EXPECT_FALSE(bad.ReadXML(rows[i])) << i;
        EXPECT_EQ(bad.Loaded, 0) << i;
    }
}
