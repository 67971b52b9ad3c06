// A room without the floor area or the volume its heat loss needs, and a
// boundary of an outside kind that counts 0 W because an input its method
// needs is missing (a floor on the ground without its perimeter, an attic
// ceiling whose other side is at the room's own temperature) is named, with
// what to enter, in the three places a user meets it: the room dialog's
// status line, the error list and the certificate checks. Boundaries that
// have what they need are named nowhere.

#include "../../../model/buildings/BuildingProject.h"

#include "app/checker/GlobalMessages.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/certificate/CertificateChecks.h"
#include "energy/certificate/ETZone.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomRegistration.h"
#include "platform/Registry.h"
#include "reports/RtfHtml.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"
#include "ui/rooms/dialog/RoomDialogPage.h"
#include "ui/rooms/dialog/RoomModifyForm.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include <functional>

namespace {

struct GapCase {
    const char *what;
    // The room's one boundary.
    std::function<Boundary(const TProjektOptions &)> boundary;
    // The message that names it; empty when nothing may.
    QString message;
};

Boundary GapsFloorOnGround(float perimeter)
{
    Boundary floor;
    floor.Name = QStringLiteral("Padló");
    floor.Type.Set(26);
    floor.NumOf = 1;
    floor.x = perimeter;
    floor.y = 1;
    floor.A = 20;
    floor.Fdt = 1.2f;
    floor.FEarthLambda = 2;
    return floor;
}

Boundary GapsAtticCeiling(const TProjektOptions &options)
{
    // As the structure picker makes it from a structure without an other
    // side of its own: the other side is the default record of the project.
    Boundary ceiling(&options);
    ceiling.OverSideTemp = TOthersideTempClass(&options);
    ceiling.Name = QStringLiteral("Padlásfödém");
    ceiling.Type.Set(4);
    ceiling.NumOf = 1;
    ceiling.x = 20;
    ceiling.y = 1;
    ceiling.U = 0.16f;
    return ceiling;
}

// Like the floor-heating pages of the program, a page that clears the status
// line whenever the pages are refreshed.
class StatusClearingSection : public RoomDialogSection {
public:
    explicit StatusClearingSection(RoomDialogHost &host) : m_host(host) {}
    void Refresh(bool) override { m_host.SetStatus(QString()); }

private:
    RoomDialogHost &m_host;
};

class BoundaryGapsTest : public ::testing::Test {
protected:
    BoundaryGapsTest()
    {
        langs.Add(QStringLiteral("Magyar"), true, true,
                  {{"IDS_CONTACTWITHEARTHLENGTHWARNING", "%s: kerület?"},
                   {"IDS_BOUNDARYOTHERSIDEROOMTEMP", "%s: túloldal %g °C?"},
                   {"IDS_ROOMBOUNDARYETWARNING", "Határolások"},
                   {"IDS_GLOBALERRORS+47", "Helyiségek\\Hiányzó adat"},
                   {"IDS_ROOMAREAMISSING", "alapterület?"},
                   {"IDS_ROOMVOLUMEMISSING", "belmagasság vagy térfogat?"},
                   {"IDS_GLOBALERRORS+50", "Helyiségek\\Méret nélkül"}});
        langs.Install();
        TRegistry::SetBaseFolder(settings.path());
        Program().Project = &p.project;
        Program().ProjektOptions = &options;
        Program().ProgramOptions = &programOptions;
        RegisterRoomItems();
        RegisterRoomDialogs();
        RegisterRoomDialogSection(QStringLiteral("StatusClearing"), [](RoomDialogHost &host) {
            return std::make_unique<StatusClearingSection>(host);
        });
        InstallBuildingZoneBridge();
        house = p.AddBuilding(QStringLiteral("Ház"), NoID);
    }
    ~BoundaryGapsTest() override { TRegistry::SetBaseFolder(QString()); }

    ProjectContext Context() { return {&p.project, &options, &programOptions}; }

    // A heated room at 20 °C of the house with the one boundary, stored.
    // An outside wall with all its inputs: it names nothing.
    static Boundary OutsideWall()
    {
        Boundary wall;
        wall.Name = QStringLiteral("Fal");
        wall.Type.Set(0);
        wall.NumOf = 1;
        wall.x = 5;
        wall.y = 2.7f;
        wall.U = 0.24f;
        return wall;
    }
    Room StoreRoom(const QString &name, const Boundary &boundary)
    {
        Room room;
        room.BuildingRefID = house;
        room.Heating.Temp = 20;
        room.Heating.IsOutSideTempVariable = 0;
        room.Heating.OutSideTemp = -15;
        room.Area = 20;
        room.Height = 2.7f;
        room.Boundaries.push_back(boundary);
        p.AddRoom(name, room);
        return room;
    }

    // The status line of the dialog opened on the room, and of a dialog
    // opened on the room without the boundary that then takes it in, as the
    // structure picker of the boundaries page hands it over.
    QStringList DialogStatus(const Room &room)
    {
        Room opened(room);
        TRoomModifyForm form(opened, Context(), nullptr);
        Room empty(room);
        empty.Boundaries.clear();
        TRoomModifyForm picking(empty, Context(), nullptr);
        picking.EditedRoom().Boundaries = room.Boundaries;
        picking.Recalculate(true);
        return {form.StatusText(), picking.StatusText()};
    }

    // The error list's entries that name the room, as "category: text".
    QStringList CheckerEntries(const QString &room)
    {
        GlobalMessages().ResetAll();
        GlobalMessages().CollectMissing();
        QStringList found;
        for (const TGlobalErrorItem &e : GlobalMessages().Errors)
            if (e.Name == room)
                found << TGlobalMessages::ErrorKindName(e.Kind) + QStringLiteral(": ") + e.Text;
        return found;
    }

    // The certificate checks of the house's unit as plain text.
    QString CertificateChecks()
    {
        Building b = p.Load(QStringLiteral("Ház"));
        b.CollectRooms(p.project);
        TETZone *unit = ETZoneRecord(b, 0);
        EXPECT_NE(unit, nullptr);
        if (!unit)
            return {};
        const CertificateCheckContext context{&p.project, &options, &programOptions, QDate()};
        return RtfToPlainText(CheckCertificate(*unit, b, false, context));
    }

    ScopedProgramState m_programState;
    TestLanguages langs;
    ScriptedPrompts prompts;
    QTemporaryDir settings;
    TProjektOptions options;
    TProgramOptions programOptions;
    BuildingProject p;
    qint32 house = NoID;
};

} // namespace

TEST_F(BoundaryGapsTest, AnOutsideBoundaryThatCountsZeroWattsIsNamedWhereTheUserLooks)
{
    const GapCase cases[] = {
        {"floor on the ground without its perimeter", [](const TProjektOptions &) { return GapsFloorOnGround(0); },
         QStringLiteral("Padló: kerület?")},
        {"floor on the ground with its perimeter", [](const TProjektOptions &) { return GapsFloorOnGround(18); },
         QString()},
        {"attic ceiling whose other side keeps the room's temperature", GapsAtticCeiling,
         QStringLiteral("Padlásfödém: túloldal 20 °C?")},
        {"attic ceiling toward an unheated attic",
         [](const TProjektOptions &o) {
             Boundary ceiling = GapsAtticCeiling(o);
             ceiling.OverSideTemp.Flags = TOthersideTempClass::BuEverywhere | TOthersideTempClass::NeedBuWinterFlag;
             ceiling.OverSideTemp.BuWinter = ceiling.OverSideTemp.BuSummer = 0.9f;
             return ceiling;
         },
         QString()},
        {"outside wall",
         [](const TProjektOptions &) { return OutsideWall(); },
         QString()},
    };
    // The attic ceiling's other side starts at the project's inside
    // temperature, which is the room's: the default is kept, and named.
    ASSERT_FLOAT_EQ(GapsAtticCeiling(options).OverSideTemp.OverTempWinter, 20);

    int n = 0;
    for (const GapCase &c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("Szoba %1").arg(++n);
        Room room = StoreRoom(name, c.boundary(options));

        const QStringList status = DialogStatus(room);
        EXPECT_EQ(status.value(0).toStdString(), c.message.toStdString()) << "opened on the room";
        EXPECT_EQ(status.value(1).toStdString(), c.message.toStdString()) << "taking the boundary in";

        const QStringList entries = CheckerEntries(name);
        if (c.message.isEmpty())
            EXPECT_TRUE(entries.isEmpty()) << qPrintable(entries.join(QLatin1Char('\n')));
        else
            EXPECT_EQ(entries.join(QLatin1Char('\n')).toStdString(), (QStringLiteral("Hiányzó adat: ") + c.message).toStdString());

        const QString checks = CertificateChecks();
        if (c.message.isEmpty())
            EXPECT_FALSE(checks.contains(QStringLiteral("Határolások"))) << qPrintable(checks);
        else
            EXPECT_TRUE(checks.contains(c.message)) << qPrintable(checks);

        // The next case stands alone in the house.
        p.project.BeginSession(QStringLiteral("remove"));
        EXPECT_TRUE(p.project.DeleteItem(ItemCode::Room, NoID, name));
        p.project.EndSession();
    }
}

// A new room has no size: its dialog opens on the general page whatever page
// was used last, the status line says what is missing and where, no load is
// shown as a figure until the floor area and the height are there, and the
// error list names the room until then.
TEST_F(BoundaryGapsTest, ARoomWithoutItsSizeSaysSoAndShowsNoLoad)
{
    Room sized = StoreRoom(QStringLiteral("Szoba"), OutsideWall());
    Room fresh(sized);
    fresh.Area = 0;
    fresh.Height = 0;
    p.AddRoom(QStringLiteral("Konyha"), fresh);

    const auto label = [](TRoomModifyForm &form, const char *name) {
        return form.findChild<QLabel *>(QString::fromLatin1(name))->text();
    };
    const auto enter = [](TRoomModifyForm &form, const char *name, const QString &text) {
        auto *edit = form.findChild<QLineEdit *>(QString::fromLatin1(name));
        edit->setText(text);
        emit edit->editingFinished();
    };
    TRoomModifyForm::UpperPageIndex() = 1;
    {
        Room opened(fresh);
        TRoomModifyForm form(opened, Context(), nullptr);
        auto *pages = form.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
        EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("MainPage"));
        EXPECT_EQ(form.StatusText(), QStringLiteral("alapterület?"));
        for (const char *load : {"HeatingSum0", "HeatingPower", "CalculatedFiltPower"})
            EXPECT_EQ(label(form, load), QStringLiteral("-")) << load;
        EXPECT_EQ(label(form, "HeatingSum1"), QString());

        enter(form, "Area", QStringLiteral("18"));
        EXPECT_EQ(form.StatusText(), QStringLiteral("belmagasság vagy térfogat?"));
        EXPECT_EQ(label(form, "HeatingSum0"), QStringLiteral("-"));

        enter(form, "Height", QStringLiteral("2,7"));
        EXPECT_EQ(form.StatusText(), QString());
        EXPECT_GT(label(form, "HeatingSum0").toDouble(), 0) << label(form, "HeatingSum0").toStdString();
        EXPECT_NE(label(form, "HeatingSum1"), QString());
    }
    // A room with its size opens where the last one was left.
    TRoomModifyForm::UpperPageIndex() = 1;
    {
        Room opened(sized);
        TRoomModifyForm form(opened, Context(), nullptr);
        EXPECT_EQ(form.findChild<QTabWidget *>(QStringLiteral("PageControl1"))->currentIndex(), 1);
    }

    EXPECT_EQ(CheckerEntries(QStringLiteral("Konyha")), QStringList{QStringLiteral("Méret nélkül: alapterület?")});
    EXPECT_TRUE(CheckerEntries(QStringLiteral("Szoba")).isEmpty());
    Room noHeight(sized);
    noHeight.Height = 0;
    p.AddRoom(QStringLiteral("Kamra"), noHeight);
    EXPECT_EQ(CheckerEntries(QStringLiteral("Kamra")),
              QStringList{QStringLiteral("Méret nélkül: belmagasság vagy térfogat?")});
    // A volume given stands for the height.
    Room byVolume(noHeight);
    byVolume.GivedVolume = 40;
    p.AddRoom(QStringLiteral("Kamra 2"), byVolume);
    EXPECT_TRUE(CheckerEntries(QStringLiteral("Kamra 2")).isEmpty());
}

// What is typed first in the dialog of a room without its size lands in the
// field it lacks: the floor area, or the height when only that is missing.
TEST_F(BoundaryGapsTest, ARoomWithoutItsSizeOpensWithTheMissingFieldFocused)
{
    const Room sized = StoreRoom(QStringLiteral("Szoba"), OutsideWall());
    const struct {
        float area, height;
        const char *focused;
    } cases[] = {{0, 0, "Area"}, {0, 2.7f, "Area"}, {18, 0, "Height"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.focused);
        TRoomModifyForm::UpperPageIndex() = 1;
        Room opened(sized);
        opened.Area = c.area;
        opened.Height = c.height;
        TRoomModifyForm form(opened, Context(), nullptr);
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_NE(form.focusWidget(), nullptr);
        EXPECT_EQ(form.focusWidget()->objectName().toStdString(), c.focused);
    }
}
