/*
 * Shows a GPS position component in a combo box and three line edits, reads it back, and
 * separately switches the application's style sheet between files. The position tests depend on
 * the default locale and on which field has the focus, both of which the fixture sets up. The
 * theme test works on the global application object, so its steps build on one another and their
 * order matters.
 */
#include "core/Exception.h"
#include "storage/ProgramOptions.h"
#include "widgets/controls/ApplyTheme.h"
#include "widgets/controls/GPSPosControls.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class GPSPosControlsTest : public ::testing::Test {
protected:
    GPSPosControlsTest()
    {
        m_languages.Add(QStringLiteral("Magyar"), true, true, {{"IDS_GPSTYPEERROR", "bad hemisphere"}});
        m_languages.Install();
        // Gives the decimal comma the tests expect. The default locale is shared by the whole
        // process, so the destructor sets it back to C.
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
        m_type = new QComboBox(&m_form);
        m_type->addItems({QStringLiteral("É"), QStringLiteral("D")});
        m_degree = new QLineEdit(&m_form);
        m_minute = new QLineEdit(&m_form);
        m_second = new QLineEdit(&m_form);
        m_other = new QLineEdit(&m_form);
        m_form.show();
        QApplication::setActiveWindow(&m_form);
        // The focus starts in a field that takes no part in reading, so finding it in the minute
        // field later proves that the failed read moved it. The form has to be shown and active
        // for this to work.
        m_other->setFocus();
    }
    ~GPSPosControlsTest() override { QLocale::setDefault(QLocale::c()); }

    TestLanguages m_languages;
    QWidget m_form;
    QComboBox *m_type;
    QLineEdit *m_degree, *m_minute, *m_second, *m_other;
};

TEST_F(GPSPosControlsTest, ShownAndReadBack)
{
    TGPSPosComponent c{1, 47, 29, 33.125f};
    ShowInControls(c, m_type, m_degree, m_minute, m_second);
    EXPECT_EQ(m_type->currentIndex(), 1);
    EXPECT_EQ(m_degree->text(), QStringLiteral("47"));
    EXPECT_EQ(m_minute->text(), QStringLiteral("29"));
    // Seconds are shown with two decimals, 33.125 becoming "33,13".
    EXPECT_EQ(m_second->text(), QStringLiteral("33,13"));

    // A field may hold a sum: 30 + 3,5 reads as 33.5.
    m_second->setText(QStringLiteral("30+3,5"));
    TGPSPosComponent read;
    ReadFromControls(read, m_type, m_degree, m_minute, m_second);
    EXPECT_EQ(read, (TGPSPosComponent{1, 47, 29, 33.5f}));
}

TEST_F(GPSPosControlsTest, AFieldThatDoesNotReadTakesTheFocusAndChangesNothing)
{
    const TGPSPosComponent before{0, 1, 2, 3.0f};
    ShowInControls(before, m_type, m_degree, m_minute, m_second);
    // Minutes must be whole. The degree field reads well, yet nothing of it may reach the result
    // once the minute fails.
    m_minute->setText(QStringLiteral("2,5"));
    TGPSPosComponent read = before;
    EXPECT_THROW(ReadFromControls(read, m_type, m_degree, m_minute, m_second), Exception);
    EXPECT_EQ(read, before);
    EXPECT_TRUE(m_minute->hasFocus());

    // The minute is mended first, so the missing combo choice is the only reason left for the
    // second exception.
    m_minute->setText(QStringLiteral("2"));
    m_type->setCurrentIndex(-1);
    EXPECT_THROW(ReadFromControls(read, m_type, m_degree, m_minute, m_second), Exception);
    EXPECT_EQ(read, before);
}

TEST(ApplyTheme, StyleSheetsAreSwitchedByName)
{
    QTemporaryDir dir;
    // The file closes when the lambda returns, so the bytes are on disk before ApplyTheme opens
    // the path it gives back.
    auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile f(dir.path() + QLatin1Char('/') + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QString dark = write(QStringLiteral("Dark.qss"), "QWidget { background: #202020; }");
    const QString empty = write(QStringLiteral("Empty.qss"), "  \n");
    // The length is passed explicitly because the bytes contain a zero, which would otherwise end
    // the array early.
    const QString binary = write(QStringLiteral("Binary.qss"), QByteArray("\xff\xfe\x00x", 4));
    TProgramOptions options(TProgramOptions::NoLoad{});

    EXPECT_TRUE(ApplyTheme(options, dark));
    EXPECT_EQ(qApp->styleSheet(), QStringLiteral("QWidget { background: #202020; }"));
    EXPECT_FALSE(ApplyTheme(options, empty));
    EXPECT_FALSE(ApplyTheme(options, binary));
    EXPECT_FALSE(ApplyTheme(options, dir.path() + QStringLiteral("/Missing.qss")));
    // The three refused files left the sheet applied before them in force.
    EXPECT_EQ(qApp->styleSheet(), QStringLiteral("QWidget { background: #202020; }"));

    // A style of a loaded name is the loaded one.
    QDir().mkpath(dir.path() + QStringLiteral("/other"));
    // The same file name in another folder counts as already loaded: the call succeeds, but the
    // first Dark sheet is used and the new content is not.
    const QString other = write(QStringLiteral("other/Dark.qss"), "QLabel { color: red; }");
    EXPECT_TRUE(ApplyTheme(options, other));
    EXPECT_EQ(qApp->styleSheet(), QStringLiteral("QWidget { background: #202020; }"));

    // An empty path takes the sheet off and returns to the "windows" style.
    EXPECT_TRUE(ApplyTheme(options, QString()));
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_EQ(QApplication::style()->name().toLower(), QStringLiteral("windows"));
}

} // namespace
