// File > "Egyedi riportok..." on the sample project as a user runs it: the
// bundled sample control file gives the rooms' CSV list; an archive's control
// document is chosen in its chooser and its selecting enumeration in the item
// tree; a control file that is no XML is refused with its line and nothing
// is asked for saving.

#include "support/SampleFiles.h"
#include "SampleWindowTest.h"

#include "app/catalogue/SelectionTree.h"
#include "app/startup/MainForm.h"
#include "app/starterdb/StarterDatabases.h"
#include "core/ItemKinds.h"
#include "main/ProgramHooks.h"
#include "model/rooms/Room.h"
#include "widgets/textexport/TextExportSelectFileForm.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>

#include <minizip/zip.h>

namespace {

// The tests trigger the main window's CreateReportAction on the opened sample project and read
// back the file it wrote. FileAnswers holds the file names to be given, in the order in which the
// command asks: the control file or archive first, then the output file. A name left in the queue
// therefore shows that a question was not asked, and Shown() holds the messages the user got.
// Expected rows are computed from the rooms of the same open project, in the order Rooms() returns
// them, not from stored texts.
class CustomReportCommandTest : public SampleWindowTest {
protected:
    void OpenSample()
    {
        // The expected column titles and the ", 4. sor: " of the error message are Hungarian, so
        // this language has to be in force.
        ASSERT_NO_FATAL_FAILURE(UseShippedLanguage(QStringLiteral("Magyar")));
        ASSERT_NO_FATAL_FAILURE(OpenSampleWindow(false));
    }

    // The list gives only references, so each room is looked up with FindItem before
    // LoadFromRecord reads its data. The checks on the way are not fatal: a room that fails to
    // load still takes its place in the result, and the rows stay aligned.
    QList<Room> Rooms() const
    {
        QList<Reference> list;
        Program().Project->ListItems(ItemCode::Room, list);
        QList<Room> rooms;
        for (const Reference &ref : list) {
            Room room;
            room.SetNameAndID(ref.Name, ref.ID);
            EXPECT_TRUE(Program().Project->FindItem(ItemCode::Room, ref.GroupID, ref.Name));
            EXPECT_TRUE(room.LoadFromRecord(*Program().Project));
            rooms << room;
        }
        return rooms;
    }

    // The file is opened without text translation, so the "\r\n" line ends reach the comparisons
    // unchanged. A file that cannot be opened reads as an empty string.
    static QString ReadUtf8(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(CustomReportCommandTest, TheSampleControlFileListsTheRoomsWithTheirHeatLosses)
{
    OpenSample();
    const QString result = DataPath(QStringLiteral("Helyisegek.csv"));
    FileAnswers = {QStringLiteral(KV_RESOURCES "/../samples/EgyediRiport/Helyisegek.xml"), result};
    m_form->Action(QStringLiteral("CreateReportAction"))->trigger();
    EXPECT_TRUE(FileAnswers.isEmpty());
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(QLatin1Char('\n')).toStdString();

    const QStringList lines = ReadUtf8(result).split(QStringLiteral("\r\n"));
    const QList<Room> rooms = Rooms();
    ASSERT_GE(rooms.size(), 3);
    // One line of titles, one per room and the empty piece after the last line end: 3 rooms give 5
    // pieces.
    ASSERT_EQ(lines.size(), rooms.size() + 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Helyiség;Csoport;Alapterület [m²];")));
    EXPECT_TRUE(lines.last().isEmpty());
    // Fixed format has no group separators.
    QLocale locale;
    // The decimal sign follows the default locale. 1234.5 becomes 1234.50 or 1234,50, with nothing
    // between the 1 and the 2.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    bool someLoss = false;
    for (qsizetype i = 0; i < rooms.size(); ++i) {
        const Room &room = rooms[i];
        const QStringList cells = lines[i + 1].split(QLatin1Char(';'));
        ASSERT_EQ(cells.size(), 8) << lines[i + 1].toStdString();
        EXPECT_EQ(cells[0], room.GetName());
        EXPECT_EQ(cells[2], locale.toString(double(room.Area), 'f', 2));
        EXPECT_EQ(cells[6], locale.toString(double(room.Heating.Power), 'f', 0));
        // The last cell is empty exactly when the room's CalcHeating flag is set. The cast turns
        // the masked bit into true or false, so that the two sides can be compared.
        EXPECT_EQ(cells[7].isEmpty(), bool(room.CalcFlags & Room::CalcHeating));
        // With zero in every room the heat loss column would match without proving anything, so at
        // least one positive value is required.
        someLoss = someLoss || room.Heating.Power > 0;
    }
    EXPECT_TRUE(someLoss);
}

TEST_F(CustomReportCommandTest, AnArchiveIsChosenFromAndItsEnumerationSelectsInTheTree)
{
    OpenSample();
    const QString zip = DataPath(QStringLiteral("riport.zip"));
    {
        zipFile z = zipOpen64(QFile::encodeName(zip).constData(), APPEND_STATUS_CREATE);
        ASSERT_NE(z, nullptr);
        // The first control document is a decoy whose output would be "nem ez". The second names
        // sor.txt, its row template, which lies in the same archive and begins with a UTF-8 byte
        // order mark.
        const std::pair<const char *, QByteArray> entries[] = {
            {"masik.xml", "<Report><Print text='nem ez'/></Report>"},
            {"nevek.xml", "<Report ResultEncoding='UTF-8'><Enumeration target='Kalvend32Room' selection='1'>"
                          "<Print file='sor.txt'/></Enumeration></Report>"},
            {"sor.txt", "\xEF\xBB\xBF@$ItemHeader.ItemName$@"},
        };
        for (const auto &[name, bytes] : entries) {
            zip_fileinfo info{};
            ASSERT_EQ(zipOpenNewFileInZip64(z, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                            Z_DEFAULT_COMPRESSION, 0),
                      ZIP_OK);
            zipWriteInFileInZip(z, bytes.constData(), unsigned(bytes.size()));
            zipCloseFileInZip(z);
        }
        // Closing writes the archive's central directory, so this has to happen before the command
        // opens the file.
        zipClose(z, nullptr);
    }
    QStringList listed;
    bool treeShown = false;
    bool extrasHidden = false;
    // The runner answers both dialogs in place of a user and tells them apart by their class, so
    // their order is not fixed here.
    ScopedModalRunner runner([&](QDialog &dialog) -> int {
        if (auto *chooser = qobject_cast<TTextExportSelectFileForm *>(&dialog)) {
            for (int i = 0; i < chooser->FileList->count(); ++i)
                listed << chooser->FileList->item(i)->text();
            // Rows count from zero, so row 1 is nevek.xml.
            chooser->FileList->setCurrentRow(1);
            chooser->Button1->click();
            return dialog.result();
        }
        if (auto *tree = qobject_cast<TExportForm *>(&dialog)) {
            treeShown = true;
            // isHidden() tells whether the box itself was hidden. isVisible() would also be false
            // merely because the dialog is not on the screen.
            extrasHidden = tree->EnabledGraphics->isHidden() && tree->EnabledDetailed->isHidden();
            tree->AllButton->setChecked(true);
            tree->OKClick();
            return tree->result();
        }
        // Any other dialog is recorded as a failure and cancelled, so that the command can still
        // come to its end.
        ADD_FAILURE() << "unexpected dialog " << dialog.metaObject()->className();
        return int(IDCANCEL);
    });
    const QString result = DataPath(QStringLiteral("nevek.txt"));
    FileAnswers = {zip, result};
    m_form->Action(QStringLiteral("CreateReportAction"))->trigger();
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(QLatin1Char('\n')).toStdString();
    // The row template sor.txt is not offered, as only the control documents are to be listed.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("masik.xml"), QStringLiteral("nevek.xml")}));
    EXPECT_TRUE(treeShown);
    EXPECT_TRUE(extrasHidden);
    // The template has no line end of its own, yet each room's name is expected on a line closed
    // by "\r\n".
    QString expected;
    for (const Room &room : Rooms())
        expected += room.GetName() + QStringLiteral("\r\n");
    EXPECT_EQ(ReadUtf8(result), expected);
}

TEST_F(CustomReportCommandTest, AControlFileThatIsNoXmlIsRefusedWithItsLine)
{
    OpenSample();
    const QString control = DataPath(QStringLiteral("hibas.xml"));
    {
        QFile f(control);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<Report>\n<Print text='a'/>\n<Print text='b'\n</Report>\n");
    }
    FileAnswers = {control, DataPath(QStringLiteral("nem.txt"))};
    m_form->Action(QStringLiteral("CreateReportAction"))->trigger();
    // Only the control file was asked for.
    EXPECT_EQ(FileAnswers.size(), 1);
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_TRUE(Shown()[0].contains(control + QStringLiteral(", 4. sor: "))) << Shown()[0].toStdString();
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("nem.txt"))));
}

} // namespace
