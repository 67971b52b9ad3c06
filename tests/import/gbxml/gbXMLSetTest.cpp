/*
 * Checks how one room-type row is read into a gbXMLSet and how a whole defaults document replaces
 * the program-wide defaults. The first test gives each row to a fresh object, so nothing carries
 * over between rows. The second makes three reads that share the program's defaults and depend on
 * their order: a good file, a failing one, then another good one.
 */
#include "import/gbxml/gbXMLDefaults.h"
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
    // Stops the test here on a wrong count, since rows[0] to rows[3] are indexed below.
    ASSERT_EQ(rows.size(), 4);

    gbXMLSet office;
    ASSERT_TRUE(office.ReadXML(rows[0]));
    EXPECT_EQ(office.Name, QStringLiteral("Office"));
    EXPECT_EQ(office.Heated, 0);
    EXPECT_EQ(office.Cooled, 1);
    EXPECT_EQ(office.Loaded, 1);
    EXPECT_FLOAT_EQ(office.RoomTemplate.HeatingTemp, 21.5f);
    EXPECT_TRUE(office.RoomTemplate.HasPart(TRoomMakro::HeatingTempPart));

    // Hall has a Name and nothing else, so the 1 and 0 below are a fresh object's values, the
    // reverse of what Office set.
    gbXMLSet hall;
    ASSERT_TRUE(hall.ReadXML(rows[1]));
    EXPECT_EQ(hall.Heated, 1); // the defaults stay
    EXPECT_EQ(hall.Cooled, 0);
    EXPECT_FALSE(hall.RoomTemplate.HasPart(TRoomMakro::HeatingTempPart));

    // Row 2 fails on an attribute, row 3 on a number inside the nested element; both must leave
    // Loaded at 0.
    for (int i : {2, 3}) {
        gbXMLSet bad;
        EXPECT_FALSE(bad.ReadXML(rows[i])) << i;
        EXPECT_EQ(bad.Loaded, 0) << i;
    }
}

// A defaults file that fails part of the way once left the defaults emptied
// and half read while the server answered "Error": the defaults are as they
// were, and a file that reads replaces them whole.
TEST(gbXMLSet, ADefaultsFileThatFailsLeavesTheDefaultsAsTheyWere)
{
    const auto read = [](const char *xml) {
        XmlDocument d;
        EXPECT_TRUE(d.Parse(xml));
        return ReadgbXMLDefaults(d.DocumentElement());
    };
    ASSERT_TRUE(read("<KXDefaults>"
                     "<Kalvend32Panel Type=\"OutsideWall\" Layered=\"No\"><ItemHeader><ItemName>Wall</ItemName>"
                     "<ItemPath></ItemPath></ItemHeader><k>0.5</k></Kalvend32Panel>"
                     "<Kalvend32RoomMakro Name=\"Office\"/>"
                     "</KXDefaults>"));
    // The valid Hall row comes before the bad one, so storing row by row would leave Hall behind.
    EXPECT_FALSE(read("<KXDefaults>"
                      "<Kalvend32RoomMakro Name=\"Hall\"/>"
                      "<Kalvend32RoomMakro Name=\"Bad\" Heated=\"x\"/>"
                      "</KXDefaults>"));
    const gbXMLDefaults &defaults = ProgramgbXMLDefaults();
    ASSERT_EQ(defaults.gbXMLDefaultPanels.size(), 1u);
    EXPECT_EQ(defaults.gbXMLDefaultPanels[0].GetName(), QStringLiteral("Wall"));
    ASSERT_EQ(defaults.gbXMLRoomSets.size(), 1u);
    EXPECT_EQ(defaults.gbXMLRoomSets[0].Name, QStringLiteral("Office"));

    // This file holds no panel, so Wall must disappear: the read replaces the lists and does not
    // merge into them.
    ASSERT_TRUE(read("<KXDefaults><Kalvend32RoomMakro Name=\"Hall\"/></KXDefaults>"));
    EXPECT_TRUE(ProgramgbXMLDefaults().gbXMLDefaultPanels.empty());
    ASSERT_EQ(ProgramgbXMLDefaults().gbXMLRoomSets.size(), 1u);
    EXPECT_EQ(ProgramgbXMLDefaults().gbXMLRoomSets[0].Name, QStringLiteral("Hall"));
}
