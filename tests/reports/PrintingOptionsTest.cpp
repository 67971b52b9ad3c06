// The printing options in the settings: defaults, the round trip and the
// structure-type set, one bit per code, migrated from the older single value.

#include "support/ReportTestSupport.h"

namespace {

// Writes and reads the printing options through the registry and checks what arrives in the shared
// PrintingOptions() object. That object outlives a single load or save, so the tests first give it
// values other than the expected ones, to prove that a load replaced them. The structure types are
// a 64-bit set in memory and two values, low and high, in the registry.
class PrintingOptionsTest : public ReportTest {
protected:
    static bool OpenKey(TRegistry &registry)
    {
        // The second key is opened relative to the first, so the product key has to come first.
        return OpenProductRegistryKey(registry) && registry.OpenKey(QStringLiteral("PrintingOptions"), true);
    }
};

TEST_F(PrintingOptionsTest, FirstStartTakesTheDefaultsAndCreatesTheKey)
{
    // Both differ from the defaults, so the checks below fail if the load leaves them alone.
    PrintingOptions().RoomCovering = true;
    PrintingOptions().PanelTypes = 0;
    LoadPrintingOptions();
    const TPrintingOptions &o = PrintingOptions();
    EXPECT_FALSE(o.RoomCovering);
    EXPECT_FALSE(o.PrintingFlagsNoProjekt);
    EXPECT_FALSE(o.ETReportFirstPageSuggestion);
    EXPECT_TRUE(o.PanelLayers);
    EXPECT_EQ(o.CompactPanelReno, 0);
    // 121 = 1 + 8 + 16 + 32 + 64, that is bits 0, 3, 4, 5 and 6.
    EXPECT_EQ(o.PanelTypes, 121u);
    for (int code : {0, 3, 4, 5, 6})
        EXPECT_TRUE(o.HasPanelType(code)) << code;
    EXPECT_FALSE(o.HasPanelType(1));
    SavePrintingOptions();
    TRegistry registry;
    ASSERT_TRUE(OpenProductRegistryKey(registry));
    EXPECT_TRUE(registry.KeyExists(QStringLiteral("PrintingOptions")));
}

TEST_F(PrintingOptionsTest, CodesOneAndThirtyThreeAreDistinctAndSurviveASave)
{
    PrintingOptions().PanelTypes = 0;
    PrintingOptions().SetPanelType(33, true);
    PrintingOptions().RoomCovering = true;
    PrintingOptions().NetworkGrafDataIndex = 7;
    SavePrintingOptions();
    // Clears the memory copy, so that what is checked next can only come from the registry.
    PrintingOptions() = TPrintingOptions();
    LoadPrintingOptions();
    EXPECT_TRUE(PrintingOptions().HasPanelType(33));
    EXPECT_FALSE(PrintingOptions().HasPanelType(1));
    EXPECT_TRUE(PrintingOptions().RoomCovering);
    EXPECT_EQ(PrintingOptions().NetworkGrafDataIndex, 7);
    // Codes outside the set's range are never in it and never set.
    PrintingOptions().SetPanelType(64, true);
    PrintingOptions().SetPanelType(-1, true);
    EXPECT_FALSE(PrintingOptions().HasPanelType(64));
    EXPECT_FALSE(PrintingOptions().HasPanelType(-1));
}

TEST_F(PrintingOptionsTest, TheOlderSingleValueIsMigrated)
{
    struct Case {
        qint32 Old;
        std::vector<int> Codes;
    };
    // The older value kept bit (code mod 32): bit 1 stood for 1 and 33, bit 0
    // for 0 and 32.
    const Case cases[] = {{2, {1, 33}}, {121, {0, 3, 4, 5, 6, 32}}, {(1 << 26) | (1 << 25), {25, 26}}, {0, {}}};
    for (const Case &c : cases) {
        {
            TRegistry registry;
            ASSERT_TRUE(OpenKey(registry));
            registry.DeleteValue(QStringLiteral("PanelTypesLow"));
            registry.DeleteValue(QStringLiteral("PanelTypesHigh"));
            registry.WriteInteger(QStringLiteral("PanelTypes"), c.Old);
            registry.WriteBool(QStringLiteral("PanelLayers"), false);
        }
        LoadPrintingOptions();
        std::vector<int> codes;
        for (int code = 0; code < 64; ++code)
            if (PrintingOptions().HasPanelType(code))
                codes.push_back(code);
        EXPECT_EQ(codes, c.Codes) << c.Old;
        // The default is true, so this shows that the other options are read along with the
        // migrated set.
        EXPECT_FALSE(PrintingOptions().PanelLayers);
    }
    // Once saved, the two new values rule.
    PrintingOptions().PanelTypes = std::uint64_t(1) << 33;
    SavePrintingOptions();
    LoadPrintingOptions();
    EXPECT_EQ(PrintingOptions().PanelTypes, std::uint64_t(1) << 33);
}

} // namespace
