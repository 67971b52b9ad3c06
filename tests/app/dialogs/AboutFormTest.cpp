// The About box: the version texts, the database list, the picture beside
// the program, the links, the program line of the reports and the click
// sequence of the service mode.

#include "app/dialogs/AboutForm.h"
#include "app/dialogs/ModalRunner.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "platform/Registry.h"
#include "storage/GPSPos.h"
#include "storage/ProgramOptions.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds the About form from a TAboutInfo and calls its handlers directly, without a modal loop,
// then reads labels, link addresses, RTF text and ServiceMode(). The registry folder and the page
// opener are process-wide, so the fixture redirects them before a form exists and resets them in
// its destructor. Tests edit m_info first and construct the form afterwards. The click tests load
// a picture first, because a cell's size comes from the size of ProgramIcon. ServiceMode()
// outlives a form, so a test with several attempts clears it between them.
class AboutFormTest : public ::testing::Test {
    // Declared first, so it is built before the other members and destroyed after them.
    ScopedProgramState m_programState;

protected:
    AboutFormTest()
    {
        QStandardPaths::setTestModeEnabled(true);
        TRegistry::SetBaseFolder(m_dir.path());
        m_languages.Add(QStringLiteral("Magyar"), true, true);
        m_languages.Install();
        // Two names carry a folder and the third is bare; the database list has to show each as
        // given, without completing or shortening it.
        m_info.MaterialDatabase = QStringLiteral("/db/Kalvend32.kxm");
        m_info.PanelDatabase = QStringLiteral("/db/Kalvend32Panels.kxm");
        m_info.DeviceDatabase = QStringLiteral("Kalvend32.kxd");
        m_info.WebAddress = QStringLiteral("https://maker.example.org");
        m_info.MailAddress = QStringLiteral("info@maker.example.org");
        // Cells are numbered row by row, so this is one diagonal (0, 4, 8) and then the other (2,
        // 4, 6). Cell 4 occurs twice, so progress depends on the position in the sequence and not
        // just on which cell was hit.
        m_info.ServiceSequence = {0, 4, 8, 2, 4, 6};
        // Records the address, so no browser is started by the link tests. The function holds this
        // fixture's pointer.
        SetWebPageOpener([this](const QString &address) { Opened << address; });
    }
    ~AboutFormTest() override
    {
        // The installed function points into this object and must be gone before Opened is
        // destroyed.
        SetWebPageOpener({});
        TRegistry::SetBaseFolder(QString());
    }

    // A picture of 400 x 300 pixels in the test's folder.
    QString Picture()
    {
        const QString name = m_dir.path() + QStringLiteral("/p.jpg");
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        // EXPECT and not ASSERT, since a fatal assertion can only return from a void function.
        EXPECT_TRUE(image.save(name, "JPG"));
        return name;
    }

    // Clicks the centre of a cell (0 to 8, row by row).
    static void Click(TAboutForm &form, int cell)
    {
        // Integer division. A picture of 194 x 145 gives cells of 64 x 48, so cell 5 (column 2,
        // row 1) is clicked at 2 * 64 + 32 = 160 and 48 + 24 = 72.
        const int w = form.ProgramIcon->width() / 3, h = form.ProgramIcon->height() / 3;
        form.ProgramIconMouseDown((cell % 3) * w + w / 2, (cell / 3) * h + h / 2);
    }
    static void Clicks(TAboutForm &form, std::initializer_list<int> cells)
    {
        for (int c : cells)
            Click(form, c);
    }

    QTemporaryDir m_dir;
    TestLanguages m_languages;
    // Change this before constructing a form; the tests never alter it for a form that already
    // exists.
    TAboutInfo m_info;
    QStringList Opened;
};

TEST(ProgramVersion, TheMinorHasTwoDigitsAndTheDateNoPadding)
{
    EXPECT_EQ(ProgramVersionText({9, 19, QDate(2024, 3, 5)}), QStringLiteral("9.19 (2024. 3. 5.)"));
    EXPECT_EQ(ProgramVersionText({9, 5, QDate(2023, 11, 21)}), QStringLiteral("9.05 (2023. 11. 21.)"));
    EXPECT_EQ(ProgramVersionShort({9, 19, QDate(2024, 3, 5)}), QStringLiteral("9.19"));
    // An invalid date is enough here, because the short text uses just the two numbers.
    EXPECT_EQ(ProgramVersionShort({9, 5, {}}), QStringLiteral("9.05"));
}

TEST(ProgramVersion, TheRunningProgramIsDatedByItsFile)
{
    const QString shortText = GetProgramVersionShort();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d\\d+$")).match(shortText).hasMatch()) << qPrintable(shortText);
    // The running program is the test executable, so the expected date is read from that file and
    // not written down as a constant.
    const QDate date = QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date();
    EXPECT_EQ(GetProgramVersionText(), shortText + QStringLiteral(" (%1. %2. %3.)").arg(date.year()).arg(date.month()).arg(date.day()));
}

TEST_F(AboutFormTest, ShowsTheProgramAndItsDatabases)
{
    TAboutForm form(nullptr, m_info);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Névjegy"));
    EXPECT_EQ(form.ProductName->text(), QStringLiteral("Kalvend rúvel"));
    EXPECT_EQ(form.Version->text(), GetProgramVersionText());
    // The last name ends with a line break too, so the text is a run of complete lines and not a
    // joined list.
    const QString names = QStringLiteral("/db/Kalvend32.kxm\r\n/db/Kalvend32Panels.kxm\r\nKalvend32.kxd\r\n");
    EXPECT_EQ(form.DBNames->text(), names);
    EXPECT_EQ(form.DBNames->toolTip(), names);

    form.wwwClick();
    form.mailClick();
    EXPECT_EQ(Opened, (QStringList{QStringLiteral("https://maker.example.org"),
                                   QStringLiteral("mailto:info@maker.example.org")}));

    EXPECT_EQ(form.ProgramLineRTF(QStringLiteral("Page 1 ")),
              QStringLiteral("\\sb180\\f4\\fs16 Page 1 ") + RtfUserText(QStringLiteral("Kalvend rúvel")) + QLatin1Char(' ') +
                  GetProgramVersionText() + QLatin1Char(' ') + RtfUserText(form.Copyright->text()) +
                  QStringLiteral("\\tab https://maker.example.org\\par"));
}

// The web and mail rows show what the settings give and are left out when
// they give nothing: the program has no address of its own to show.
TEST_F(AboutFormTest, EmptyWebAndMailRowsAreNotShown)
{
    struct Case {
        const char *Web;
        const char *Mail;
    };
    // The four combinations of a given and a missing address, so that neither row can depend on
    // the other.
    for (const Case c : {Case{"", ""}, Case{"https://maker.example.org", ""}, Case{"", "info@maker.example.org"},
                         Case{"https://maker.example.org", "info@maker.example.org"}}) {
        SCOPED_TRACE(std::string(c.Web) + " | " + c.Mail);
        m_info.WebAddress = QString::fromLatin1(c.Web);
        m_info.MailAddress = QString::fromLatin1(c.Mail);
        TAboutForm form(nullptr, m_info);
        const bool web = *c.Web != 0;
        const bool mail = *c.Mail != 0;
        // Fatal on purpose: findChild returns null for an unknown name and the pointers are
        // dereferenced below.
        ASSERT_NE(form.findChild<QLabel *>(QStringLiteral("Label1")), nullptr);
        ASSERT_NE(form.findChild<QLabel *>(QStringLiteral("Label2")), nullptr);
        // isHidden, not isVisible: the form is never shown, so isVisible would be false for a row
        // that was left in as well.
        EXPECT_EQ(form.www->isHidden(), !web);
        EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("Label1"))->isHidden(), !web);
        EXPECT_EQ(form.mail->isHidden(), !mail);
        EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("Label2"))->isHidden(), !mail);
        EXPECT_EQ(form.www->text(), m_info.WebAddress);
        EXPECT_EQ(form.mail->text(), m_info.MailAddress);
    }
}

// The signature block of report footers: the program line, then the
// user's name and address when the options hold a name.
TEST_F(AboutFormTest, TheSignatureBlockIsTheProgramLineAndTheUser)
{
    TAboutForm form(nullptr, m_info);
    // A right-aligned tab stop and a trailing space that ends the control word, so the text that
    // follows is not read as part of it.
    const QString tab = QStringLiteral("\\tqr\\tx9000 ");
    TProgramOptions options;
    EXPECT_EQ(form.UserBlockRTF(tab, nullptr), form.ProgramLineRTF(tab));
    // Options without a name give the same block as no options at all.
    EXPECT_EQ(form.UserBlockRTF(tab, &options), form.ProgramLineRTF(tab));
    options.AuditorName = QStringLiteral("Kovács Éva");
    options.AuditorZipCode = QStringLiteral("1111");
    options.AuditorCity = QStringLiteral("Budapest");
    options.AuditorAddress = QStringLiteral("Fő utca 1.");
    // The second paragraph repeats the tab text and joins the fields as name, postcode with city,
    // street, with commas between the three groups.
    EXPECT_EQ(form.UserBlockRTF(tab, &options),
              form.ProgramLineRTF(tab) + QStringLiteral(" \\sb0\\f4\\fs16 ") + tab +
                  RtfUserText(QStringLiteral("Kovács Éva, 1111 Budapest, Fő utca 1.")) + QStringLiteral("\\par"));
}

TEST_F(AboutFormTest, ThePictureKeepsItsProportionsAndAMissingOneIsNoError)
{
    TAboutForm form(nullptr, m_info);
    form.LoadPicture(m_dir.path() + QStringLiteral("/none.jpg"));
    EXPECT_TRUE(form.ProgramIcon->pixmap().isNull());
    form.FormShow(); // no picture beside the test program either
    form.LoadPicture(Picture());
    EXPECT_EQ(form.ProgramIcon->width(), 194);
    // 300 * 194 / 400 is 145.5, cut to 145 by the integer division.
    EXPECT_EQ(form.ProgramIcon->height(), 145); // 300 * 194 / 400
    EXPECT_FALSE(form.ProgramIcon->pixmap().isNull());
}

TEST_F(AboutFormTest, SixCorrectClicksSwitchTheServiceModeOn)
{
    const QString picture = Picture();
    {
        TAboutForm form(nullptr, m_info);
        form.LoadPicture(picture);
        // Five matching clicks are one short, so the mode must still be off; the sixth click
        // switches it at once.
        Clicks(form, {0, 4, 8, 2, 4});
        EXPECT_FALSE(ServiceMode());
        Click(form, 6);
        EXPECT_TRUE(ServiceMode());
    }
    // ServiceMode() returns a reference to state that outlives the form. Without this reset the
    // next block would find the mode already on.
    ServiceMode() = false;
    {
        // Five right, one wrong, then six right.
        TAboutForm form(nullptr, m_info);
        form.LoadPicture(picture);
        // The sixth click is 1 where 6 is due, which drops the five matches; the remaining six
        // clicks then match from the start.
        Clicks(form, {0, 4, 8, 2, 4, 1, 0, 4, 8, 2, 4, 6});
        EXPECT_TRUE(ServiceMode());
    }
    ServiceMode() = false;
    {
        // A wrong click does not count as the first of a new attempt.
        m_info.ServiceSequence = {0, 0, 4, 8, 2, 4};
        TAboutForm form(nullptr, m_info);
        form.LoadPicture(picture);
        Clicks(form, {0, 0, 4, 8, 2, 0, 4, 8, 2, 4});
        EXPECT_FALSE(ServiceMode());
    }
}

TEST_F(AboutFormTest, TheRemainderColumnNeverMatchesAndNoSequenceNeverSwitches)
{
    const QString picture = Picture();
    {
        // With the same cell six times, each correct click advances the sequence wherever it
        // stands.
        m_info.ServiceSequence = {2, 2, 2, 2, 2, 2};
        TAboutForm form(nullptr, m_info);
        form.LoadPicture(picture);
        // Width 194 leaves two pixels beyond the three columns of 64. Without a remainder the
        // first loop below would hit column 2 and test nothing.
        ASSERT_EQ(form.ProgramIcon->width() % 3, 2);
        for (int i = 0; i < 6; ++i)
            form.ProgramIconMouseDown(form.ProgramIcon->width() - 1, 0); // column 3
        EXPECT_FALSE(ServiceMode());
        // 194 / 3 * 3 - 1 is 191, the last pixel of column 2, while 193 / 64 above gives 3. The
        // six misses before do not hinder these clicks.
        for (int i = 0; i < 6; ++i)
            form.ProgramIconMouseDown(form.ProgramIcon->width() / 3 * 3 - 1, 0); // column 2
        EXPECT_TRUE(ServiceMode());
    }
    ServiceMode() = false;
    m_info.ServiceSequence.clear();
    TAboutForm form(nullptr, m_info);
    form.LoadPicture(picture);
    Clicks(form, {0, 4, 8, 2, 4, 6});
    EXPECT_FALSE(ServiceMode());
}

TEST(AboutServiceSequenceTest, TheSettingGivesTheSequenceAndWithoutItTheProgramsOwn)
{
    const struct {
        // No value means the setting does not exist, which is different from a setting that exists
        // and is empty.
        std::optional<QString> setting;
        QList<int> cells;
    } cases[] = {
        {std::nullopt, {0, 4, 8, 2, 4, 6}},
        {QStringLiteral("1, 2,3 ,4,5,8"), {1, 2, 3, 4, 5, 8}},
        {QString(), {}},                        // set empty: switched off
        {QStringLiteral("0,4,8,2,4"), {}},      // five cells
        {QStringLiteral("0,4,9,2,4,6"), {}},    // no such cell
        {QStringLiteral("0,4,x,2,4,6"), {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ServiceModeSequenceSetting(c.setting), c.cells)
            << c.setting.value_or(QStringLiteral("<none>")).toStdString();
}

} // namespace
