// The collector dialog driven through its named controls: the type and its
// tanks, the refusals, the user profile on its chart, and the simulation
// over a weather series served from 127.0.0.1, opened from the hot-water
// dialog and taken back on OK; without the service the results stay.
#include "EnergyDialogsTesting.h"

#include "app/dialogs/ModalRunner.h"
#include "climate/Collector.h"
#include "energy/systems/WaterHeatingEnergyItem.h"
#include "platform/Registry.h"
#include "support/LocalHttpServer.h"
#include "ui/energy/CollectorForm.h"
#include "ui/energy/WaterHeatingEnergyForm.h"

#include <QDate>
#include <QTcpServer>
#include <QToolButton>
#include <QtCharts/QChart>

namespace {

// A seriescalc reply without components for a year of days: 100 W/m2 from
// 8 to 16 o'clock and 10 C (figures made up for the test).
QByteArray CollectorSeriesReply()
{
    QByteArray out = "Latitude (decimal degrees):\t47.500\nLongitude (decimal degrees):\t19.040\nElevation (m):\t110\n"
                     "Radiation database:\tPVGIS-SARAH\n\nSlope: 35 deg.\nAzimuth: 0 deg.\n"
                     "Nominal power of the PV system (c-Si) (kWp):\t1.0\nSystem losses (%):\t14.0\n\n"
                     "time,G(i),H_sun,T2m,WS10m,Int\n";
    QDate date(2005, 1, 1);
    for (int d = 0; d < 365; ++d, date = date.addDays(1))
        for (int h = 0; h < 24; ++h)
            out += date.toString(QStringLiteral("yyyyMMdd")).toLatin1() + ":" +
                   QByteArray::number(h).rightJustified(2, '0') + "10," + QByteArray::number(h >= 8 && h <= 16 ? 600 : 0) +
                   ",20.0,10.0,1.0,0.0\n";
    out += "\nPVGIS (c) European Union, 2001-2021\n";
    return out;
}

class CollectorFormTest : public EnergyDialogsTest {
protected:
    void SetBaseAddress(const QString &address)
    {
        TRegistry reg;
        ASSERT_TRUE(OpenProductRegistryKey(reg) && reg.OpenKey(QStringLiteral("ProgramOptions"), true));
        reg.WriteString(QStringLiteral("PVGISBaseAddress"), address);
    }
    ~CollectorFormTest() override { SetBaseAddress(QString()); }
    static TCollector Placed()
    {
        TCollector c;
        c.SetPosition(47.5, 19.25);
        c.Request = 8;
        return c;
    }
};

TEST_F(CollectorFormTest, TheTypeShowsItsTanksAndTheHiddenTankKeepsItsValues)
{
    TCollector c = Placed();
    c.System.SetType(3);
    c.System.Buffers[1].Volume = 500;
    TCollectorForm form(nullptr, c);
    EXPECT_TRUE(Control<QToolButton>(form, "ToolButton4")->isChecked());
    EXPECT_FALSE(Control<QWidget>(form, "Buffer2Panel")->isHidden());
    EXPECT_TRUE(Control<QWidget>(form, "Buffer3Panel")->isHidden());
    Click(form, "ToolButton2");
    EXPECT_EQ(c.System.Type, 1);
    EXPECT_TRUE(Control<QWidget>(form, "Buffer2Panel")->isHidden());
    Type(form, "V2", QStringLiteral("abc")); // not read while hidden
    Type(form, "V1", QStringLiteral("250"));
    ASSERT_TRUE(form.StoreControls());
    EXPECT_FLOAT_EQ(c.System.Buffers[0].Volume, 250);
    EXPECT_FLOAT_EQ(c.System.Buffers[1].Volume, 500);
    EXPECT_EQ(c.System.NumOfBuffers, 1);
    // An azimuth typed without the degree sign is that number.
    Control<QComboBox>(form, "Azimut")->setEditText(QStringLiteral("-30"));
    ASSERT_TRUE(form.StoreControls());
    EXPECT_FLOAT_EQ(c.Azimut, -30);
}

// Each refusal says why: a surface of 0, a tilt of 95, a number that does
// not read (naming its field), and a collector without a position.
TEST_F(CollectorFormTest, BadInputsAreRefusedWithTheirMessages)
{
    TCollector c = Placed();
    TCollectorForm form(nullptr, c);
    Type(form, "Surface", QStringLiteral("0"));
    EXPECT_FALSE(form.StoreControls());
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages.last().Text, Tr(QStringLiteral("IDS_COLLECTORINPUTERROR+1")));
    Type(form, "Surface", QStringLiteral("4"));
    Type(form, "Slop", QStringLiteral("95"));
    EXPECT_FALSE(form.StoreControls());
    EXPECT_EQ(prompts.Messages.last().Text, Tr(QStringLiteral("IDS_COLLECTORINPUTERROR+2")));
    Type(form, "Slop", QStringLiteral("35"));
    Type(form, "HeatingPower", QStringLiteral("tíz"));
    Click(form, "OkButton");
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_TRUE(prompts.Messages.last().Text.startsWith(QStringLiteral("Kazán teljesítmény"))) << prompts.Messages.last().Text.toStdString();
    Type(form, "HeatingPower", QStringLiteral("10"));
    EXPECT_TRUE(form.StoreControls());

    TCollector nowhere;
    nowhere.Request = 8;
    TCollectorForm other(nullptr, nowhere);
    EXPECT_FALSE(other.StoreControls());
    EXPECT_EQ(prompts.Messages.last().Text, Tr(QStringLiteral("IDS_COLLECTORINPUTERROR+4")));
}

// The user profile changes on its chart between 0 and 20; a built-in one
// does not, and Paste leaves it; Save remembers the shown day either way.
TEST_F(CollectorFormTest, TheUserProfileChangesOnItsChartWithinItsBounds)
{
    TCollector c = Placed();
    TCollectorForm form(nullptr, c);
    ASSERT_EQ(c.System.Profile.ProfileType, THMVUsingProfile::Home);
    const qint16 builtIn = c.System.Profile.Value(0, 7);
    form.ProfileChartClick(7, Qt::LeftButton);
    EXPECT_EQ(c.System.Profile.Value(0, 7), builtIn);
    form.SaveProfileButtonClick();
    QComboBox *kind = Control<QComboBox>(form, "ConsumptionType");
    kind->setCurrentIndex(kind->count() - 1);
    emit kind->activated(kind->count() - 1);
    ASSERT_EQ(c.System.Profile.ProfileType, THMVUsingProfile::User);
    Click(form, "DayRadioButton3");
    ASSERT_EQ(form.SelectedDay(), 2);
    Click(form, "PasteProfileButton");
    EXPECT_EQ(c.System.Profile.ProfileItems[2][7], builtIn) << "the remembered Monday";
    c.System.Profile.ProfileItems[2][9] = 20;
    form.ProfileChartClick(9, Qt::LeftButton);
    EXPECT_EQ(c.System.Profile.ProfileItems[2][9], 20);
    form.ProfileChartClick(10, Qt::RightButton);
    EXPECT_EQ(c.System.Profile.ProfileItems[2][10], 0);
    form.ProfileChartClick(10, Qt::LeftButton);
    form.ProfileChartClick(10, Qt::LeftButton);
    EXPECT_EQ(c.System.Profile.ProfileItems[2][10], 2);
    EXPECT_EQ(Control<QLabel>(form, "DaySum3")->text(), QString::number(c.System.Profile.DaySum(2)));
    EXPECT_FALSE(form.ProfileChart()->series().isEmpty());
}

// The hot-water dialog opens the collector dialog on a copy placed at the
// project's position; the series comes from 127.0.0.1 with its progress,
// and OK takes the results into the system.
TEST_F(CollectorFormTest, TheHotWaterDialogTakesTheSimulatedCollector)
{
    int asked = 0;
    LocalHttpServer server([&](const LocalHttpServer::Request &) {
        ++asked;
        LocalHttpServer::Response r;
        r.Body = CollectorSeriesReply();
        return r;
    });
    SetBaseAddress(server.BaseAddress());
    building.HotWaterNeed = 3000;
    TWaterHeatingEnergyItem item(Context());
    item.Collector.SetPosition(47.5, 19.25);
    TWaterHeatingEnergyForm form(nullptr, building, 100, 30, item, -1, Context());
    AddUserBoiler(form, "1.1");
    ChooseRow(form, "qfvTreeView", 4);
    ChooseRow(form, "qftTreeView", 8);
    QComboBox *mode = Control<QComboBox>(form, "CollCalcMode");
    mode->setCurrentIndex(2);
    emit mode->activated(2);
    ASSERT_TRUE(Control<QPushButton>(form, "CollectorCalcButton")->isEnabled());
    int shown = 0;
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto *collector = dynamic_cast<TCollectorForm *>(&dialog);
        if (!collector)
            return int(QDialog::Rejected);
        ++shown;
        EXPECT_GT(Control<QLineEdit>(*collector, "Request")->text().toDouble(), 0) << "the system's daily demand";
        Type(*collector, "Surface", QStringLiteral("6"));
        Click(*collector, "CalculateButton");
        EXPECT_FALSE(collector->CoverChart()->series().isEmpty());
        Click(*collector, "OkButton");
        return collector->result();
    });
    Click(form, "CollectorCalcButton");
    ASSERT_EQ(shown, 1);
    EXPECT_EQ(asked, 1) << "OK after the calculation is served by the run's results";
    EXPECT_FLOAT_EQ(item.Collector.Surface, 6);
    EXPECT_GT(item.Collector.EnergyProduction, 0);
    EXPECT_GT(item.Collector.CoverRatio, 0);
    EXPECT_EQ(Control<QLabel>(form, "CollectorEnergyProduction")->text(),
              QString::number(item.Collector.EnergyProduction, 'g', 5));
    Click(form, "OKButton");
    ASSERT_EQ(form.result(), QDialog::Accepted) << StatusOf(form).toStdString();
    EXPECT_TRUE(item.UserFlags & TWaterHeatingEnergyItem::UseCollector);
}

TEST_F(CollectorFormTest, WithoutTheServiceTheResultsStay)
{
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    SetBaseAddress(QStringLiteral("http://127.0.0.1:%1").arg(port));
    TCollector c = Placed();
    c.Surface = 5.5f;
    c.EnergyProduction = 1234;
    TCollectorForm form(nullptr, c);
    Click(form, "CalculateButton");
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.startsWith(Tr(QStringLiteral("IDS_PVGISNOTREACHED"))));
    EXPECT_FLOAT_EQ(c.EnergyProduction, 1234);
    EXPECT_EQ(Control<QLabel>(form, "EnergyProduction")->text(), QStringLiteral("1234 kWh"));
}

} // namespace
