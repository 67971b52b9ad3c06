// The energy-systems exchange file both ways: every kind written is read
// back in order with its data; damaged, foreign and project files are
// refused whole with a message naming the file.
#include "energy/systems/HeatingEnergyItem.h"
#include "energy/systems/SolarEnergyItem.h"
#include "energy/systems/SystemsExchange.h"
#include "energy/systems/WaterHeatingEnergyItem.h"

#include "core/Exception.h"
#include "core/ProgramState.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets its own options and its own temporary directory, which is deleted with the
// fixture, so a file written by one test can't be read by another.
class SystemsExchangeTest : public ::testing::Test {
protected:
    // The kinds are registered before a test body runs, because the reader has to create items
    // whose kind it learns only from the file.
    SystemsExchangeTest() { RegisterEnergySystemKinds(); }
    // The context points at the fixture's own options, so items made with it must not outlive the
    // fixture.
    ProjectContext Context() { return {nullptr, &options, nullptr}; }
    QString File(const char *name) const { return dir.path() + QLatin1Char('/') + QString::fromLatin1(name); }
    // A failed open ends this helper but not the calling test. The file is closed when f goes out
    // of scope, so the text is complete on disk before the reader opens it.
    void Write(const char *name, const QByteArray &text) const
    {
        QFile f(File(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    ScopedProgramState m_programState;
    TProjektOptions options;
    QTemporaryDir dir;
};

TEST_F(SystemsExchangeTest, SystemsGoOutAndComeBackInOrder)
{
    THeatingEnergyItem heating(Context());
    heating.Name = QStringLiteral("Kazán");
    heating.qfvType = 0;
    TStokerItem boiler;
    boiler.Type = TStokerItem::Heating;
    boiler.EnergySourceType = 2;
    boiler.UserDefined = 1;
    boiler.Ck = 1.02f;
    heating.Stokers.append(boiler);
    heating.Zones.append(TZoneItem{7, QStringLiteral("Z"), 0});
    heating.UseZones = TZoneAreaClass::LinkedZones;
    TWaterHeatingEnergyItem water(Context());
    water.Name = QStringLiteral("HMV");
    TSolarEnergyItem pv(Context());
    pv.Name = QStringLiteral("Napelem");
    pv.OriginalEnergy = 4200;

    // Three different kinds are written, so a changed order shows up in the Kind checks below and
    // not just in the names.
    WriteSystemsFile(File("s.xml"), {&heating, &water, &pv}, &options);
    const auto read = ReadSystemsFile(File("s.xml"), Context());
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0]->Kind, EnergyKind::Heating);
    EXPECT_EQ(read[1]->Kind, EnergyKind::WaterHeating);
    EXPECT_EQ(read[2]->Kind, EnergyKind::Solar);
    const auto &h = static_cast<const THeatingEnergyItem &>(*read[0]);
    EXPECT_EQ(h.Name, QStringLiteral("Kazán"));
    ASSERT_EQ(h.Stokers.size(), 1);
    EXPECT_FLOAT_EQ(h.Stokers[0].Ck, 1.02f);
    EXPECT_EQ(h.qfvType, 0);
    EXPECT_EQ(h.Zones.size(), 1) << "the file keeps the links; the frame clears them on taking over";
    EXPECT_FLOAT_EQ(static_cast<const TSolarEnergyItem &>(*read[2]).OriginalEnergy, 4200);
}

TEST_F(SystemsExchangeTest, ElementsAtAnyDepthCount)
{
    // The system lies two levels below a root of another name, so it must be found by its element
    // name, not by its path. Its many absent fields must not count as damage.
    Write("deep.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><A><B><Kalvend32LightingSystemItem><Name>L</Name>"
                      "<Mode>0</Mode></Kalvend32LightingSystemItem></B></A>");
    const auto read = ReadSystemsFile(File("deep.xml"), Context());
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->Name, QStringLiteral("L"));
}

TEST_F(SystemsExchangeTest, DamagedForeignAndProjectFilesAreRefused)
{
    // The bad number is the one case whose message is checked for the element, qfh, instead of the
    // file name. The foreign file is well-formed XML and is refused because it holds no system.
    const struct {
        const char *file;
        QByteArray text;
        const char *inMessage;
    } cases[] = {
        {"cut.xml", "<Kalvend32Project><Kalvend32HeatingSystemItem><Name>A</Name>", "cut.xml"},
        {"bad.xml", "<Kalvend32Project><Kalvend32HeatingSystemItem><qfh>x?</qfh></Kalvend32HeatingSystemItem>"
                    "</Kalvend32Project>", "qfh"},
        {"foreign.xml", "<?xml version=\"1.0\"?><Other><Item/></Other>", "foreign.xml"},
        {"empty.xml", "", "empty.xml"},
    };
    for (const auto &c : cases) {
        Write(c.file, c.text);
        try {
            // The message has to be examined, so the exception is caught by hand. The next line is
            // reached only if nothing was thrown.
            ReadSystemsFile(File(c.file), Context());
            ADD_FAILURE() << c.file << " was taken";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.inMessage))) << c.file << ": " << e.Message().toStdString();
        }
    }
    EXPECT_THROW(ReadSystemsFile(File("missing.xml"), Context()), Exception);
    THeatingEnergyItem heating(Context());
    // The .kxp name is refused for writing even though the item is valid, and the refusal must
    // leave no file behind.
    EXPECT_THROW(WriteSystemsFile(File("p.kxp"), {&heating}, &options), Exception);
    EXPECT_FALSE(QFile::exists(File("p.kxp")));
}

} // namespace
