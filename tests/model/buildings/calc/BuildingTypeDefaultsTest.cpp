/*
 * Checks the default values kept per building type, looked up by type and norm as an optional row
 * of numbers. Norms below 2 read the older version and the others the newer one, and the tests pin
 * both the values and how little the versions differ.
 */
#include "model/buildings/BuildingTypeDefaults.h"

#include <gtest/gtest.h>

TEST(BuildingTypeDefaultsTable, RowsOfBothVersions)
{
    // type, air change, minimum in use, minimum out of use, internal gain,
    // reduce factor, hot water, lighting (older / newer), lighting factor
    struct Case {
        qint16 Type;
        float Values[6];
        float LightingOld;
        float LightingNew;
        float LightingFactor;
    };
    const Case cases[] = {
        {0, {0.5f, 0.5f, 0.5f, 5, 0.9f, 30}, 0, 0, 0},
        {1, {0.8f, 2, 0.3f, 7, 0.8f, 9}, 22, 11, 0.7f},
        {2, {0.9f, 2.5f, 0.3f, 9, 0.8f, 7}, 12, 6, 0.6f},
        {3, {0.8f, 2, 0.3f, 7, 0.8f, 9}, 22, 11, 0.7f},
        {4, {0.9f, 2.5f, 0.3f, 9, 0.8f, 7}, 12, 6, 0.6f},
    };
    for (const Case &c : cases) {
        // Norms 1 and 2 stand on either side of the version change: type 1 has lighting 22 up to
        // norm 1 and 11 from norm 2.
        for (qint16 norm : {qint16(0), qint16(1), qint16(2), qint16(5), qint16(8)}) {
            SCOPED_TRACE(testing::Message() << "type " << c.Type << " norm " << norm);
            const auto row = GetBuildingTypeDefaults(c.Type, norm);
            ASSERT_TRUE(row.has_value());
            for (size_t k = 0; k < 6; ++k)
                EXPECT_FLOAT_EQ((*row)[k], c.Values[k]) << "column " << k;
            EXPECT_FLOAT_EQ((*row)[DefaultLighting], norm < 2 ? c.LightingOld : c.LightingNew);
            EXPECT_FLOAT_EQ((*row)[DefaultLightingFactor], c.LightingFactor);
        }
    }
}

TEST(BuildingTypeDefaultsTable, VersionsDifferOnlyInLighting)
{
    for (qint16 type = 0; type <= 4; ++type) {
        // Dereferencing needs a row for types 0 to 4 in both versions, which the test above
        // asserts.
        const auto older = *GetBuildingTypeDefaults(type, 1);
        const auto newer = *GetBuildingTypeDefaults(type, 2);
        for (size_t k = 0; k < 8; ++k)
            if (k != DefaultLighting) {
                EXPECT_EQ(older[k], newer[k]) << "type " << type << " column " << k;
            }
    }
}

TEST(BuildingTypeDefaultsTable, NoRowOutsideTheTypes)
{
    // The types just outside 0 to 4 give an empty optional, not a row of zeros.
    EXPECT_FALSE(GetBuildingTypeDefaults(-1, 2).has_value());
    EXPECT_FALSE(GetBuildingTypeDefaults(5, 2).has_value());
    EXPECT_FALSE(GetBuildingTypeDefaults(127, 0).has_value());
}
