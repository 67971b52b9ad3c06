// The energy sources of the project options: units, the user's stored prices
// and heating values, the XML fragment and the energy-sources file.

#include "ProjektOptionsTestSupport.h"

#include "platform/XmlPullParser.h"

namespace {

using EnergySourcesTest = ProjektOptionsTest;

// Checks the mapping in both directions, so no two listed types can share a keyword. The later
// tests show what the unit codes mean. Price unit 0 (Electric) is stored as entered, 1 (Gas) is
// stored per MJ and multiplied by 3.6 on reading, and 2 (Regenerative) has no price. Heating unit
// 2 marks a source without a heating value, while 0 and 1 both have one.
TEST_F(EnergySourcesTest, KeywordsAndUnitsOfTheSources)
{
    struct Case {
        int Type;
        const char *Keyword;
        int PriceUnit;
        int HeatingUnit;
    };
    const Case cases[] = {
        {0, "Electric", 0, 2},        {1, "ReducedElectric", 0, 2}, {2, "Gas", 1, 1},
        {3, "Oil", 1, 0},             {4, "Coal", 1, 0},            {5, "DistrictHeating", 1, 2},
        {7, "Firewood", 1, 0},        {8, "Regenerative", 2, 2},    {9, "GreenElectric", 0, 2},
        {10, "PBGas", 1, 1},          {11, "Pellet", 1, 0},         {12, "DH1", 1, 2},
        {25, "DH14", 1, 2},           {26, "DHUserDefined", 1, 2},  {28, "DHKEBio", 1, 2},
        {29, "DistrictCooling", 1, 2}, {30, "BioSolid", 1, 0},      {32, "BioLiquid", 1, 0},
        {33, "BioGas", 1, 1},         {34, "Wasteheat", 2, 2},      {38, "AmbientHeat", 2, 2},
        {40, "RecuperedEnergy", 2, 2},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(EnergySourceKeyword(c.Type), QLatin1String(c.Keyword)) << c.Type;
        EXPECT_EQ(EnergySourceTypeOfKeyword(QLatin1String(c.Keyword)), c.Type);
        EXPECT_EQ(GetEnergyPriceUnit(c.Type), c.PriceUnit) << c.Keyword;
        EXPECT_EQ(GetHeatingValueUnit(c.Type), c.HeatingUnit) << c.Keyword;
    }
    // One past the highest type in the table: an unknown type gives an empty keyword. In the other
    // direction an unknown keyword gives -1, and the match is case-sensitive.
    EXPECT_EQ(EnergySourceKeyword(41), QString());
    EXPECT_EQ(EnergySourceTypeOfKeyword(QStringLiteral("electric")), -1);

    // The display order lists every source once.
    std::array<int, EnergySourceCount> seen{};
    // Each type is used as an index into the tally, so a type listed twice leaves a 2 and a
    // forgotten one a 0. Either lowers the count of ones below EnergySourceCount.
    for (qint16 t : EnergySourceDisplayOrder())
        ++seen[size_t(t)];
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), EnergySourceCount);
    EXPECT_EQ(EnergySourceDisplayOrder()[2], 9);   // GreenElectric after the electric ones
    EXPECT_EQ(EnergySourceDisplayOrder()[11], 27); // DHKEGas after DH2
}

TEST_F(EnergySourcesTest, AnEmptyRegistryGivesPrice0AndTheBuiltInHeatingValues)
{
    // Nothing has been put in the registry here, so what the constructor yields are the built-in
    // values.
    TProjektOptions o(Defaults);
    ASSERT_EQ(o.EnergySources.size(), size_t(EnergySourceCount));
    // In a freshly built list the entry at position t has type t. Other tests rely on this when
    // they write list[37] or items[type].
    for (int t = 0; t < EnergySourceCount; ++t) {
        EXPECT_EQ(o.EnergySources[size_t(t)].Type, t);
        EXPECT_EQ(o.EnergySourcePrice(t), 0);
    }
    EXPECT_EQ(o.EnergySourceHeatingFactor(2), 36000);
    EXPECT_EQ(o.EnergySourceHeatingFactor(31), 24500);
    // A source without a heating value answers 0 rather than failing.
    EXPECT_EQ(o.EnergySourceHeatingFactor(39), 0);
    EXPECT_EQ(o.EnergySourceCO2Factor(10), 227);
    // The literal needs its f: 0.1 as a double differs from 0.1 as a float, and this comparison is
    // exact.
    EXPECT_EQ(o.EnergySourceEsus(0), 0.1f);
    EXPECT_EQ(o.EnergySourceEsus(30), 1);
}

TEST_F(EnergySourcesTest, StoredPricesAreReadInTheirUnitAndWrittenBackSo)
{
    // Gas is priced per MJ in the registry, so 3.6 stored becomes 3.6 * 3.6 = 12.96 in memory.
    // Electric is taken over unconverted, and its decimal comma is accepted.
    SetRegistryValue(QStringLiteral("EnergyPrices"), QStringLiteral("Gas"), QStringLiteral("3.6"));
    SetRegistryValue(QStringLiteral("EnergyPrices"), QStringLiteral("Electric"), QStringLiteral("70,5"));
    // Wind has no price, so this entry must neither be read nor be overwritten or removed by the
    // save further down.
    SetRegistryValue(QStringLiteral("EnergyPrices"), QStringLiteral("Wind"), QStringLiteral("9"));
    SetRegistryValue(QStringLiteral("EnergyPrices"), QStringLiteral("Oil"), QStringLiteral("not a number"));
    SetRegistryValue(QStringLiteral("HeatingFactors"), QStringLiteral("Pellet"), QStringLiteral("18000"));
    TProjektOptions o(Defaults);
    EXPECT_FLOAT_EQ(o.EnergySourcePrice(2), 12.96f); // per MJ in the registry
    EXPECT_FLOAT_EQ(o.EnergySourcePrice(0), 70.5f);
    EXPECT_EQ(o.EnergySourcePrice(37), 0); // no price
    EXPECT_EQ(o.EnergySourcePrice(3), 0);  // a damaged value counts as absent
    EXPECT_EQ(o.EnergySourceHeatingFactor(11), 18000);

    // The save divides by 3.6 again: 7.2 in memory is written as 2.
    o.SetEnergySourcePrice(10, 7.2f);
    o.SetEnergySourceHeatingFactor(0, 5); // electricity has no heating value: not stored
    o.SaveEnergySourceDefaults();
    EXPECT_EQ(RegistryValue(QStringLiteral("EnergyPrices"), QStringLiteral("Gas")), QStringLiteral("3.6"));
    EXPECT_EQ(RegistryValue(QStringLiteral("EnergyPrices"), QStringLiteral("PBGas")), QStringLiteral("2"));
    // Read as "70,5" but written with a decimal point, whichever form the user had stored.
    EXPECT_EQ(RegistryValue(QStringLiteral("EnergyPrices"), QStringLiteral("Electric")), QStringLiteral("70.5"));
    EXPECT_EQ(RegistryValue(QStringLiteral("EnergyPrices"), QStringLiteral("Wind")), QStringLiteral("9"));
    // The save creates no entry for a source that has no price, and likewise no heating factor for
    // Electric, although one was set above.
    EXPECT_FALSE(RegistryValue(QStringLiteral("EnergyPrices"), QStringLiteral("Regenerative")).has_value());
    // Gas never had a stored heating factor, so the save also writes built-in values that nobody
    // changed.
    EXPECT_EQ(RegistryValue(QStringLiteral("HeatingFactors"), QStringLiteral("Gas")), QStringLiteral("36000"));
    EXPECT_FALSE(RegistryValue(QStringLiteral("HeatingFactors"), QStringLiteral("Electric")).has_value());

    // A second object sees just what the first one left in the registry: 2 * 3.6 = 7.2.
    TProjektOptions next(Defaults);
    EXPECT_FLOAT_EQ(next.EnergySourcePrice(10), 7.2f);
}

TEST_F(EnergySourcesTest, LookUpsOfAMissingTypeAnswer0AndSettersReachEveryEntryOfTheType)
{
    TProjektOptions o(Defaults);
    // After the erase the entries behind Oil move up by one, so position and type no longer agree.
    // The look-ups must therefore go by the Type field: going by position would answer with the
    // values of Coal.
    o.EnergySources.erase(o.EnergySources.begin() + 3);
    EXPECT_EQ(o.EnergySourceCO2Factor(3), 0);
    EXPECT_EQ(o.EnergySourcePrice(3), 0);
    EXPECT_EQ(o.EnergySourceHeatingFactor(3), 0);
    EXPECT_EQ(o.EnergySourceEsus(3), 0);
    o.SetEnergySourceCO2Factor(3, 5); // nothing to set
    EXPECT_EQ(o.EnergySourceCO2Factor(3), 0);

    // Now type 0 occurs twice, first and last. A setter that stopped at the first match would
    // leave the last entry unchanged.
    o.EnergySources.push_back(o.EnergySources[0]);
    o.SetEnergySourceEsus(0, 0.75f);
    EXPECT_EQ(o.EnergySources.front().esus, 0.75f);
    EXPECT_EQ(o.EnergySources.back().esus, 0.75f);
}

TEST_F(EnergySourcesTest, StreamFormTakesEsusFromVersion15On)
{
    // The record is a 16-bit type followed by four floats, with esus last. Being last, it can be
    // left out of older streams without moving the other fields.
    TEnergySourceData e{30, 40, 2, 13300, 0.5f};
    MyMemoryStream s;
    e.WriteStream(s);
    EXPECT_EQ(s.Data(), ItemBytes().Short(30).Floats({40, 2, 13300, 0.5f}).Bytes());

    TEnergySourceData read;
    MyMemoryStream v15(s.Data());
    read.ReadStream(v15, 15);
    EXPECT_EQ(read, e);

    // A version 14 record ends after three floats, so asking for a fourth would run past the data.
    // The variable still holds esus 0.5 from the previous read, hence the expected 1 shows that
    // reading an old record resets esus instead of keeping what was there.
    MyMemoryStream v14(ItemBytes().Short(31).Floats({70, 1, 24500}).Bytes());
    read.ReadStream(v14, 14);
    EXPECT_EQ(read, (TEnergySourceData{31, 70, 1, 24500, 1}));
}

TEST_F(EnergySourcesTest, ElementsCarryPricesPerMJAndOnlyTheValuesASourceHas)
{
    TProjektOptions o(Defaults);
    // 12.96 in memory must appear as 12.96 / 3.6 = 3.6 in the element, while the price of Electric
    // is written unchanged.
    o.SetEnergySourcePrice(2, 12.96f);
    o.SetEnergySourcePrice(0, 70);
    XmlDocument doc;
    doc.Create(QStringLiteral("Root"));
    o.WriteEnergySources(doc.DocumentElement());
    const QList<XmlNode> items = doc.DocumentElement().ChildElements();
    ASSERT_EQ(items.size(), EnergySourceCount);
    // The elements are written in type order, not in display order, so a type serves as the index.
    auto item = [&](int type) { return items[type]; };
    EXPECT_EQ(item(2).Attribute(QStringLiteral("Type")), QStringLiteral("Gas"));
    EXPECT_EQ(item(2).Attribute(QStringLiteral("Price")), QStringLiteral("3.6"));
    EXPECT_EQ(item(2).Attribute(QStringLiteral("HeatingFactor")), QStringLiteral("36000"));
    EXPECT_EQ(item(0).Attribute(QStringLiteral("Price")), QStringLiteral("70"));
    // An attribute that does not apply to the source is left out, not written as 0. A source with
    // neither price nor heating value still carries its esus.
    EXPECT_FALSE(item(0).HasAttribute(QStringLiteral("HeatingFactor")));
    EXPECT_FALSE(item(8).HasAttribute(QStringLiteral("Price")));
    EXPECT_EQ(item(8).Attribute(QStringLiteral("esus")), QStringLiteral("1"));
}

TEST_F(EnergySourcesTest, TheFileKeepsEveryValueAndTheScannerTakesOnlyWhatIsThere)
{
    TProjektOptions o = ChangedOptions();
    const QString file = Path(QStringLiteral("sources.xml"));
    QString error;
    ASSERT_TRUE(SaveEnergySourcesFile(o.EnergySources, file, &error)) << error.toStdString();

    // Loading goes into a list with default values, so the changed values can have come from the
    // file alone.
    TEnergySourceList read = TProjektOptions(Defaults).EnergySources;
    ASSERT_TRUE(LoadEnergySourcesFile(read, file, &error)) << error.toStdString();
    EXPECT_EQ(read, o.EnergySources);

    // Empty and unknown items change nothing; "when present" means present
    // and not empty; a source without a price or heating value ignores one.
    const QString partial = WriteFile(QStringLiteral("partial.xml"), R"(<?xml version="1.0" encoding="utf-8"?>
<Kalvend32EnergySources>
  <EnergySourceItem Type="Gas" CO2Factor="" Price="2"/>
  <EnergySourceItem Type="GAS" CO2Factor="1"/>
  <EnergySourceItem Type="Unknown" CO2Factor="1"/>
  <EnergySourceItem Type="Wind" Price="5" HeatingFactor="7" esus="0.5"></EnergySourceItem>
  <EnergySourceItem Type="Electric" Price="60" HeatingFactor="3"/>
</Kalvend32EnergySources>)");
    TEnergySourceList list = TProjektOptions(Defaults).EnergySources;
    const TEnergySourceList before = list;
    ASSERT_TRUE(LoadEnergySourcesFile(list, partial, &error));
    // The empty CO2Factor is skipped, yet the Price beside it is taken: 2 * 3.6 = 7.2. The item
    // spelled GAS must not match either, or the factor would now be 1.
    EXPECT_EQ(list[2].CO2Factor, before[2].CO2Factor);
    EXPECT_FLOAT_EQ(list[2].Price, 7.2f);
    // For Wind the price 5 and the heating factor 7 are ignored one by one, and esus from the same
    // element still arrives.
    EXPECT_EQ(list[37].Price, 0);
    EXPECT_EQ(list[37].HeatingFactor, before[37].HeatingFactor);
    EXPECT_EQ(list[37].esus, 0.5f);
    EXPECT_EQ(list[0].Price, 60);
    EXPECT_EQ(list[0].HeatingFactor, before[0].HeatingFactor);
    // Types the file does not name keep all their values, so a partial file works as an update and
    // not as a replacement.
    for (int t : {1, 3, 4, 10, 40})
        EXPECT_EQ(list[size_t(t)], before[size_t(t)]);
}

TEST_F(EnergySourcesTest, FilesThatAreNoEnergySourceFilesChangeNothingAndSaySo)
{
    // Three different reasons to refuse: no Kalvend32EnergySources element, XML that ends inside a
    // tag, and a number with trailing characters.
    struct Case {
        const char *Name;
        QByteArray Text;
    };
    const Case cases[] = {
        {"other-root.xml", R"(<Prices><EnergySourceItem Type="Gas" CO2Factor="1"/></Prices>)"},
        {"broken.xml", R"(<Kalvend32EnergySources><EnergySourceItem Type="Gas" CO2Factor="1")"},
        {"bad-number.xml", R"(<Kalvend32EnergySources><EnergySourceItem Type="Gas" CO2Factor="1+"/></Kalvend32EnergySources>)"},
    };
    for (const Case &c : cases) {
        TEnergySourceList list = TProjektOptions(Defaults).EnergySources;
        const TEnergySourceList before = list;
        QString error;
        EXPECT_FALSE(LoadEnergySourcesFile(list, WriteFile(QLatin1String(c.Name), c.Text), &error)) << c.Name;
        EXPECT_FALSE(error.isEmpty()) << c.Name;
        // A refused file must leave the caller's list as it was.
        EXPECT_EQ(list, before) << c.Name;
    }
    TEnergySourceList list;
    QString error;
    EXPECT_FALSE(LoadEnergySourcesFile(list, Path(QStringLiteral("missing.xml")), &error));
    EXPECT_FALSE(error.isEmpty());

    // An empty-element root holds nothing, and the scan goes on to the next.
    TEnergySourceList sources = TProjektOptions(Defaults).EnergySources;
    // The wanted element need not be the document element: here both stand below All. The error
    // argument may be omitted.
    EXPECT_TRUE(LoadEnergySourcesFile(
        sources, WriteFile(QStringLiteral("empty.xml"), "<All><Kalvend32EnergySources/><Kalvend32EnergySources>"
                                                         "<EnergySourceItem Type='Coal' CO2Factor='300'/>"
                                                         "</Kalvend32EnergySources></All>")));
    EXPECT_EQ(sources[4].CO2Factor, 300);
}

} // namespace
