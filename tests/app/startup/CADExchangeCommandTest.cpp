// The rooms' results written for the CAD program and the EQ XML project
// import, on the sample project in the main window.

#include "SampleWindowTest.h"

#include "core/Codecs.h"
#include "core/FloatFormat.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Stream.h"
#include "import/cad/CADImport.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomItemCalculate.h"
#include "platform/Xml.h"
#include "storage/ProjectContext.h"

#include <QAction>
#include <QRegularExpression>

#include <cmath>

namespace {

// Fixture for both commands. The base class opens the sample window and answers file dialogs from
// the FileAnswers queue, so a test queues its names first, triggers the action and then reads back
// what was written, shown or left in the queue.
class CADExchangeCommandTest : public SampleWindowTest {
protected:
    // The name has to be queued before trigger(), because the command takes its answer while it
    // runs. A failed load is only an EXPECT, since a fatal assertion cannot stand in a function
    // that returns a value. The caller therefore gets a document without a root and has to check
    // for that itself.
    XmlDocument Export(const QString &fileName)
    {
        FileAnswers << fileName;
        m_form->Action(QStringLiteral("ExportForArchLineAction"))->trigger();
        XmlDocument document;
        QString error;
        EXPECT_TRUE(document.LoadFile(fileName, &error)) << error.toStdString();
        return document;
    }

    // Needs an open project. The order of the list matters: the tests match the Room elements of
    // the written file to these references by position.
    static QList<Reference> ProjectRooms()
    {
        QList<Reference> rooms;
        Program().Project->ListItems(ItemCode::Room, rooms);
        return rooms;
    }
};

// A value of the CAD file: a point as separator, at most five significant
// digits.
bool IsCadNumber(const QString &text)
{
    // The pattern wants a capital E with an explicit sign in an exponent and at least one digit on
    // both sides of a point, so "1.5e3", ".5" and "2," all fail.
    static const QRegularExpression form(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?(E[+-][0-9]+)?$"));
    if (!form.match(text).hasMatch())
        return false;
    QString digits = text.section(QLatin1Char('E'), 0, 0);
    digits.remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    // Leading zeros only place the point and are not significant: "0.012345" becomes "0012345",
    // then "12345", and passes with five digits. Trailing zeros do count, so "123000" fails with
    // six. The size check keeps one digit of a plain "0".
    while (digits.startsWith(QLatin1Char('0')) && digits.size() > 1)
        digits.remove(0, 1);
    return digits.size() <= 5;
}

// A room without area or volume must give 0 in the file, not infinity or NaN: 1200 over 20 is 60,
// while 1200 over 0 is 0.
double RatioOrNothing(double value, double divisor)
{
    return divisor > 0 ? value / divisor : 0.0;
}

TEST_F(CADExchangeCommandTest, TheSamplesRoomResultsFollowTheFilesRules)
{
    OpenSampleWindow(false);
    const QList<Reference> refs = ProjectRooms();
    ASSERT_FALSE(refs.isEmpty());
    // Taken before the export, so that the comparison at the end shows that writing the results
    // added no undo step.
    const qsizetype undo = Program().Project->UndoList().size();
    const QString file = DataPath(QStringLiteral("results.xml"));
    const XmlDocument document = Export(file);
    EXPECT_TRUE(QFile(file).open(QIODevice::ReadOnly));
    {
        // The encoding stands in the XML declaration, so the raw first line is read here and not
        // the parsed document.
        QFile bytes(file);
        ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
        EXPECT_TRUE(bytes.readLine().contains("encoding=\"UTF-8\""));
    }
    const XmlNode root = document.DocumentElement();
    ASSERT_TRUE(root);
    EXPECT_EQ(root.Name(), QStringLiteral("ARCHXPProjectVisualisation"));
    const QStringList types{"HeatingTemperature", "CoolingTemperature", "AirChangeFactor", "HeatingLossProm2",
                            "HeatingLossProm3",   "CoolingRequestProm2", "CoolingRequestProm3"};

    // One Room per room in the order of the project's list, then the seven
    // definitions.
    const QList<XmlNode> children = root.ChildElements();
    // Fatal, because the loops below index into children: with 3 rooms there must be 10 elements,
    // the rooms at 0 to 2 and the definitions at 3 to 9.
    ASSERT_EQ(children.size(), refs.size() + 7);
    for (qsizetype i = 0; i < refs.size(); ++i) {
        const XmlNode element = children[i];
        ASSERT_EQ(element.Name(), QStringLiteral("Room"));
        Room room(CurrentProjectContext().ProjektOptions);
        ASSERT_TRUE(LoadProjectRoom(*Program().Project, refs[i], room));
        // Compared as an optional, so the ID attribute has to be present even for a room whose
        // ArchLineID is empty.
        EXPECT_EQ(element.AttributeValue(QStringLiteral("ID")), std::optional<QString>(room.ArchLineID));
        QStringList seen;
        QList<double> values;
        for (const XmlNode &c : element.ChildElements()) {
            EXPECT_EQ(c.Name(), QStringLiteral("Characteristic"));
            seen << c.Attribute(QStringLiteral("Type"));
            const QString value = c.Attribute(QStringLiteral("Value"));
            EXPECT_TRUE(IsCadNumber(value)) << value.toStdString();
            values << value.toDouble();
        }
        // Also protects the indexing below: once the seven types match in number and order,
        // values[i] belongs to types[i].
        ASSERT_EQ(seen, types) << refs[i].Name.toStdString();
        // The stored results, not a new calculation: five significant digits.
        const auto near = [](double written, double stored) {
            // Rounding to five significant digits changes a value by at most 5e-5 of its size. A
            // stored 1234.56 written as 1234.6 is off by 0.04, within the 0.0617 allowed. Below 1
            // the tolerance stays at an absolute 5e-5, so a stored 0 can be compared too.
            return std::fabs(written - stored) <= 5e-5 * std::max(1.0, std::fabs(stored));
        };
        const double volume = room.GetAirVolume();
        EXPECT_TRUE(near(values[0], room.Heating.Temp)) << refs[i].Name.toStdString();
        EXPECT_TRUE(near(values[1], room.CoolingTemp)) << refs[i].Name.toStdString();
        EXPECT_TRUE(near(values[3], RatioOrNothing(room.Heating.Power, room.Area))) << refs[i].Name.toStdString();
        EXPECT_TRUE(near(values[4], RatioOrNothing(room.Heating.Power, volume))) << refs[i].Name.toStdString();
        EXPECT_TRUE(near(values[5], RatioOrNothing(room.GetPeakCoolingLoad(), room.Area)));
        EXPECT_TRUE(near(values[6], RatioOrNothing(room.GetPeakCoolingLoad(), volume)));
    }

    // One row per definition, in the order of the types above, with the first and the last colour
    // step. Values are compared as text, so "3.0" does not match "3". The air change runs from red
    // to blue, the other scales from blue to red.
    const struct {
        const char *id, *colorType, *symbolKey, *measure, *descriptionKey, *firstValue, *firstColor, *lastValue,
            *lastColor;
    } definitions[] = {
        {"HeatingTemperature", "Fix", "ID_ARCHLINEEXPORT1", "°C", "ID_ARCHLINEEXPORT2", "5", "0x0000ff", "30",
         "0xff0000"},
        {"CoolingTemperature", "Fix", "ID_ARCHLINEEXPORT3", "°C", "ID_ARCHLINEEXPORT4", "20", "0x0000ff", "32",
         "0xff0000"},
        {"AirChangeFactor", "Fix", "ID_ARCHLINEEXPORT5", "1/h", "ID_ARCHLINEEXPORT6", "0.3", "0xff0000", "3.0",
         "0x0000ff"},
        {"HeatingLossProm2", "Percent", "ID_ARCHLINEEXPORT7", "W/m{\\super 2}", "ID_ARCHLINEEXPORT8", "0",
         "0x0000ff", "100", "0xff0000"},
        {"HeatingLossProm3", "Percent", "ID_ARCHLINEEXPORT9", "W/m{\\super 3}", "ID_ARCHLINEEXPORT10", "0",
         "0x0000ff", "100", "0xff0000"},
        {"CoolingRequestProm2", "Percent", "ID_ARCHLINEEXPORT11", "W/m{\\super 2}", "ID_ARCHLINEEXPORT12", "0",
         "0x0000ff", "100", "0xff0000"},
        {"CoolingRequestProm3", "Percent", "ID_ARCHLINEEXPORT13", "W/m{\\super 3}", "ID_ARCHLINEEXPORT14", "0",
         "0x0000ff", "100", "0xff0000"},
    };
    // Six lower-case hexadecimal digits; a colour written with capitals would fail.
    static const QRegularExpression colour(QStringLiteral("^0x[0-9a-f]{6}$"));
    for (int i = 0; i < 7; ++i) {
        const auto &d = definitions[i];
        const XmlNode element = children[refs.size() + i];
        EXPECT_EQ(element.Name(), QStringLiteral("CharacteristicDefinition"));
        EXPECT_EQ(element.Attribute(QStringLiteral("ID")), QString::fromUtf8(d.id));
        EXPECT_EQ(element.Attribute(QStringLiteral("ColorType")), QString::fromUtf8(d.colorType)) << d.id;
        // The table holds UTF-8 text, and the degree sign in "°C" is not ASCII, so the conversion
        // must be fromUtf8.
        EXPECT_EQ(element.Attribute(QStringLiteral("Measure")), QString::fromUtf8(d.measure)) << d.id;
        const QString symbol = element.Attribute(QStringLiteral("Symbol"));
        EXPECT_EQ(symbol, Tr(QString::fromUtf8(d.symbolKey))) << d.id;
        // The comparison with Tr alone would also pass if a missing text came back as its key on
        // both sides, so an empty text or a bare ID_ key is ruled out separately.
        EXPECT_FALSE(symbol.isEmpty() || symbol.startsWith(QStringLiteral("ID_"))) << d.id;
        const QString description = element.Attribute(QStringLiteral("Description"));
        EXPECT_EQ(description, Tr(QString::fromUtf8(d.descriptionKey))) << d.id;
        EXPECT_FALSE(description.isEmpty() || description.startsWith(QStringLiteral("ID_"))) << d.id;
        const QList<XmlNode> steps = element.ChildElements();
        // Each scale has five steps. The ends are compared with the table; the three between them
        // are checked only for element name and colour form.
        ASSERT_EQ(steps.size(), 5) << d.id;
        for (const XmlNode &s : steps) {
            EXPECT_EQ(s.Name(), QStringLiteral("ColorDefinition"));
            EXPECT_TRUE(colour.match(s.Attribute(QStringLiteral("Color"))).hasMatch()) << d.id;
        }
        EXPECT_EQ(steps.first().Attribute(QStringLiteral("Value")), QString::fromUtf8(d.firstValue)) << d.id;
        EXPECT_EQ(steps.first().Attribute(QStringLiteral("Color")), QString::fromUtf8(d.firstColor)) << d.id;
        EXPECT_EQ(steps.last().Attribute(QStringLiteral("Value")), QString::fromUtf8(d.lastValue)) << d.id;
        EXPECT_EQ(steps.last().Attribute(QStringLiteral("Color")), QString::fromUtf8(d.lastColor)) << d.id;
    }
    EXPECT_EQ(Program().Project->UndoList().size(), undo) << "the export changes nothing";
}

TEST_F(CADExchangeCommandTest, TheResultsReadBackByTheCadImportKeepTheRoomsIdentifiers)
{
    OpenSampleWindow(false);
    // This first import serves only to obtain an identifier as a CAD file really carries it. The
    // same services are used again for reading back the export.
    TArchLineSource source;
    CADImportServices services;
    services.Context = CurrentProjectContext();
    ASSERT_TRUE(ImportCADProject(source, QStringLiteral(KV_TEST_DATA "/cad/archline-house.xml"), services));
    ASSERT_FALSE(source.Rooms.empty());
    const QList<Reference> refs = ProjectRooms();
    ASSERT_GE(refs.size(), 1);
    // The sample's first room as the CAD import sets it up from the file's
    // first room.
    Room room(CurrentProjectContext().ProjektOptions);
    ASSERT_TRUE(LoadProjectRoom(*Program().Project, refs.first(), room));
    const QString id = source.Rooms.front().ID;
    ASSERT_FALSE(id.isEmpty());
    room.ArchLineID = id;
    // SaveToDB is given only the project, so the room's record is looked up first to make it the
    // current one.
    ASSERT_TRUE(Program().Project->FindItem(ItemCode::Room, refs.first().GroupID, refs.first().Name));
    ASSERT_TRUE(room.SaveToDB(*Program().Project));

    const XmlDocument document = Export(DataPath(QStringLiteral("ids.xml")));
    const XmlNode first = document.DocumentElement().FirstChildElement();
    ASSERT_TRUE(first);
    EXPECT_EQ(first.Attribute(QStringLiteral("ID")), id);
    // Read back by the CAD import, which takes a Room wherever it stands:
    // one record per room, each with the identifier written. The sample's
    // other rooms came from no CAD program: without an identifier no
    // surface could name them, and each is named and left out.
    TArchLineSource back;
    // The import succeeds although rooms are left out; those are reported in Problems and are no
    // failure.
    EXPECT_TRUE(ImportCADProject(back, DataPath(QStringLiteral("ids.xml")), services));
    ASSERT_EQ(back.Rooms.size(), 1u);
    EXPECT_EQ(back.Rooms.front().ID, id);
    EXPECT_EQ(back.Problems.size(), refs.size() - 1) << back.Problems.join(QLatin1Char('\n')).toStdString();
    // Together with the count above, this shows that every problem is the one about the missing
    // identifier: with 4 rooms in the project, 1 is read and 3 are reported, all 3 with this text.
    EXPECT_EQ(back.Problems.filter(Languages().TextOrKey(QStringLiteral("IDS_CADROOMWITHOUTID"))).size(),
              refs.size() - 1);
}

TEST_F(CADExchangeCommandTest, WithoutRoomsOrToAProjectNameNothingMoreIsWritten)
{
    OpenSampleWindow(false);
    // A name of the project files is refused with the message, nothing is
    // written; a cancelled dialog writes nothing either.
    for (const char *name : {"results.KXP", ""}) {
        // The capital KXP shows that the extension is recognised whatever its case.
        const QString file = *name ? DataPath(QString::fromLatin1(name)) : QString();
        FileAnswers << file;
        m_form->Action(QStringLiteral("ExportForArchLineAction"))->trigger();
        if (*name) {
            EXPECT_FALSE(QFile::exists(file)) << name;
            EXPECT_TRUE(Shown().join(QLatin1Char('\n')).contains(Tr(QStringLiteral("IDS_FILENAMEEXTERROR"))));
        }
        // An empty queue shows that the dialog did take the name, so the refusal came after the
        // question and not instead of it.
        EXPECT_TRUE(FileAnswers.isEmpty()) << name;
    }
    // A project without rooms: the root alone.
    ASSERT_TRUE(m_form->OpenProjectFile(DataPath(QStringLiteral("Empty.kxp")), true));
    ASSERT_TRUE(ProjectRooms().isEmpty());
    const XmlDocument document = Export(DataPath(QStringLiteral("empty.xml")));
    EXPECT_EQ(document.DocumentElement().Name(), QStringLiteral("ARCHXPProjectVisualisation"));
    // Without rooms the seven definitions are left out as well, so the count of rooms plus seven
    // does not hold for an empty project.
    EXPECT_TRUE(document.DocumentElement().ChildElements().isEmpty());
}

TEST_F(CADExchangeCommandTest, TheCommandsAreEnabledAsTheProjectIs)
{
    OpenSampleWindow(false);
    QAction *exportAction = m_form->Action(QStringLiteral("ExportForArchLineAction"));
    // The command is hidden but still exists as an action, and the tests below run it through
    // trigger().
    QAction *eqxml = m_form->Action(QStringLiteral("EQXMLImport"));
    m_form->UpdateActions();
    EXPECT_TRUE(exportAction->isEnabled());
    EXPECT_FALSE(eqxml->isVisible()) << "never shown";
    ASSERT_TRUE(m_form->QueryCloseProject());
    m_form->UpdateActions();
    EXPECT_FALSE(exportAction->isEnabled());
    EXPECT_FALSE(eqxml->isVisible());
}

// An EQ XML file around project bytes: each part in a ProjektBinary element
// of its own, the checksum on each.
QByteArray EQXMLFile(const QList<QByteArray> &parts, const QByteArray &checksum)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<EQ><Project>\n";
    for (const QByteArray &part : parts)
        text += "<ProjektBinary Checksum=\"" + checksum + "\">\n" + part.toBase64() + "\n</ProjektBinary>\n";
    return text + "</Project></EQ>\n";
}

// The longest piece of a message text between its placeholders.
QString LongestFixedPart(const QString &text)
{
    QString longest;
    for (const QString &part : text.split(QRegularExpression(QStringLiteral("%[sd]"))))
        if (part.size() > longest.size())
            longest = part;
    return longest;
}

// Finalize has to come between the last Update and HexDigest. The digits are lower case, which the
// "capital digits" case below relies on.
QString Digest(const QByteArray &bytes)
{
    MD5 md5;
    md5.Update(bytes);
    md5.Finalize();
    return md5.HexDigest();
}

TEST_F(CADExchangeCommandTest, AnEQXMLProjectOpensOnlyWhenItsDataAreWhole)
{
    OpenSampleWindow(false);
    QFile sampleFile(Program().Project->SourceFileName());
    ASSERT_TRUE(sampleFile.open(QIODevice::ReadOnly));
    const QByteArray sample = sampleFile.readAll();
    sampleFile.close();
    ASSERT_FALSE(sample.isEmpty());
    const qsizetype sampleRooms = ProjectRooms().size();
    const QByteArray digest = Digest(sample).toLatin1();
    // The two halves join to the exact sample even for an odd size: 1001 bytes give 500 and 501.
    const QList<QByteArray> halves{sample.left(sample.size() / 2), sample.mid(sample.size() / 2)};
    QByteArray badBase64 = EQXMLFile(halves, digest);
    // Puts two characters from outside the Base64 alphabet at the start of every part and leaves
    // the checksum and the XML itself intact.
    badBase64.replace("<ProjektBinary Checksum=\"" + digest + "\">\n",
                      "<ProjektBinary Checksum=\"" + digest + "\">\n#!");

    // The refused cases come first and each must leave the sample open for the next one. The whole
    // file stands last because opening it replaces the open project.
    const struct {
        const char *what;
        QByteArray content;
        const char *messageKey; // none: the project opens
    } cases[] = {
        {"damaged XML", EQXMLFile(halves, digest).left(200), "IDS_EQXMLREADERROR"},
        {"not Base64", badBase64, "IDS_EQXMLBADELEMENT"},
        {"capital digits", EQXMLFile(halves, digest.toUpper()), "IDS_CHECKSUMERROR"},
        {"a part missing", EQXMLFile({halves.first()}, digest), "IDS_CHECKSUMERROR"},
        {"no project", "<EQ><Other>x</Other></EQ>", "IDS_EQXMLNOPROJECT"},
        {"whole", EQXMLFile(halves, digest), nullptr},
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString source = DataPath(QStringLiteral("eq%1.xml").arg(n));
        const QString target = DataPath(QStringLiteral("FromEQ%1.kxp").arg(n));
        ++n;
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        TDataModuleForm *before = Program().Project;
        const qsizetype shown = Shown().size();
        // Assigned, not appended: a refused case leaves its target in the queue, and the next case
        // would otherwise take that name as its source.
        FileAnswers = {source, target};
        m_form->Action(QStringLiteral("EQXMLImport"))->trigger();
        if (c.messageKey) {
            ASSERT_EQ(Shown().size(), shown + 1) << c.what;
            const QString message = Shown().last();
            const QString key = QString::fromLatin1(c.messageKey);
            EXPECT_TRUE(message.contains(LongestFixedPart(Tr(QString::fromLatin1(c.messageKey)))))
                << c.what << ": " << message.toStdString();
            EXPECT_TRUE(message.contains(QFileInfo(source).fileName())) << c.what;
            if (QLatin1String(c.messageKey) == QLatin1String("IDS_EQXMLBADELEMENT")) {
                EXPECT_TRUE(message.contains(QStringLiteral("<ProjektBinary>"))) << c.what;
            }
            // Refused before anything changed: no project name was asked,
            // no file written, the sample open as it was.
            EXPECT_EQ(FileAnswers, QStringList{target}) << c.what;
            EXPECT_FALSE(QFile::exists(target)) << c.what;
            EXPECT_EQ(Program().Project, before) << c.what;
            EXPECT_TRUE(m_form->ProjectOpen) << c.what;
            EXPECT_FALSE(Program().Project->IsModified()) << c.what;
        } else {
            EXPECT_EQ(Shown().size(), shown) << Shown().join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(FileAnswers.isEmpty());
            // The last dialog asked for the new project's name, so the source was asked for before
            // it.
            EXPECT_EQ(DialogTitles.value(DialogTitles.size() - 1), Tr(QStringLiteral("IDS_NEWPROJEKTTITLE")));
            QFile written(target);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            // The file must hold the joined parts byte for byte, not a project saved again after
            // loading.
            EXPECT_EQ(written.readAll(), sample);
            ASSERT_NE(Program().Project, nullptr);
            EXPECT_EQ(QFileInfo(Program().Project->SourceFileName()).fileName(), QFileInfo(target).fileName());
            EXPECT_EQ(ProjectRooms().size(), sampleRooms);
        }
    }
}

TEST_F(CADExchangeCommandTest, AnEQXMLProjectNeverReplacesAFile)
{
    OpenSampleWindow(false);
    const QString sample = Program().Project->SourceFileName();
    QFile sampleFile(sample);
    ASSERT_TRUE(sampleFile.open(QIODevice::ReadOnly));
    const QByteArray bytes = sampleFile.readAll();
    sampleFile.close();
    const QString source = DataPath(QStringLiteral("eq.xml"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The checksum fits the data, so this file cannot be refused for a bad digest and the target's
    // name is what is put to the test.
    file.write(EQXMLFile({QByteArray("other project")}, Digest("other project").toLatin1()));
    file.close();
    // The open project's own file and a database's name are refused.
    for (const QString &target : {sample, DataPath(QStringLiteral("db/Kalvend32.kxm"))}) {
        const QByteArray old = [&] {
            QFile f(target);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        FileAnswers = {source, target};
        m_form->Action(QStringLiteral("EQXMLImport"))->trigger();
        // Both names were taken, unlike for damaged data, where the target stays in the queue:
        // here the refusal comes only after the target has been chosen.
        EXPECT_TRUE(FileAnswers.isEmpty());
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), old) << target.toStdString();
        EXPECT_EQ(Program().Project->SourceFileName(), sample);
    }
    // Compared with the bytes read before the first attempt, so the sample is also covered against
    // a change made during the second one.
    QFile again(sample);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), bytes);
}

} // namespace
