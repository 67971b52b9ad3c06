// The help window: a context opens its page in the current language, an
// unknown one the contents, F1 the page of the window it is pressed in, and
// the shipped pages and their map hold together in both languages.

#include "app/dialogs/NewGroupForm.h"
#include "core/Languages.h"
#include "core/ProductConstants.h"
#include "core/ProgramState.h"
#include "widgets/Help.h"
#include "ui/help/HelpPages.h"
#include "ui/help/HelpWindow.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QScreen>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

const QString HelpResources = QStringLiteral(KV_RESOURCES "/help");

class HelpWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetHelpFolderOverride(HelpResources);
        InstallHelpWindow();
    }

    // The page the help window shows, relative to the help folder.
    static QString Shown()
    {
        THelpWindow *window = CurrentHelpWindow();
        if (!window || !window->isVisible())
            return QString();
        return QDir(HelpResources).relativeFilePath(window->CurrentFile());
    }

    static void PressF1(QWidget *target)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }

    ScopedProgramState m_programState;
};

TEST_F(HelpWindowTest, ContextsOpenTheirPageInTheCurrentLanguage)
{
    struct Case {
        qint32 Context;
        const char *Language; // Windows number of the selected language, "" for none
        const char *Page;
    };
    const Case cases[] = {
        {130, "", "hu/rooms.html"},        // the room dialog
        {240, "1038", "hu/import.html"},   // the import wizards, Hungarian
        {260, "1033", "en/certificate.html"},
        {116, "1033", "en/structures.html"}, // the air-layer dialog
        {4711, "", "hu/index.html"},       // no page of its own: the contents
        {0, "1033", "en/index.html"},      // Súgó > Tartalom
        {13, "1029", "hu/lists.html"},     // a language without pages: Hungarian
    };
    for (const Case &c : cases) {
        Languages().ClearLanguages();
        if (*c.Language) {
            TLanguage language;
            language.Name = QStringLiteral("L") + QString::fromLatin1(c.Language);
            language.Number = QString::fromLatin1(c.Language);
            language.UserInterface = true;
            Languages().AddLanguage(language);
            Languages().SelectLanguage(language.Name);
        }
        ShowHelp(c.Context);
        EXPECT_EQ(Shown(), QString::fromLatin1(c.Page)) << c.Context << " " << c.Language;
    }
    // Back returns to the page before, contents goes to the contents.
    THelpWindow *window = CurrentHelpWindow();
    ASSERT_NE(window, nullptr);
    ShowHelp(130);
    ASSERT_TRUE(window->BackButton->isEnabled());
    window->BackButton->click();
    EXPECT_EQ(Shown(), QStringLiteral("hu/lists.html"));
    window->ContentsButton->click();
    EXPECT_EQ(Shown(), QStringLiteral("hu/index.html"));
}

// Opened anew, the window stands whole on a screen smaller than its own size.
TEST_F(HelpWindowTest, AWindowOpenedAnewStandsWholeOnTheScreen)
{
    ShowHelp(130);
    THelpWindow *window = CurrentHelpWindow();
    ASSERT_NE(window, nullptr);
    window->close();
    window->resize(5000, 5000);
    ShowHelp(130);
    ASSERT_TRUE(window->isVisible());
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(window->geometry())) << window->geometry().width() << "x"
                                                     << window->geometry().height();
}

TEST_F(HelpWindowTest, WithoutPagesTheWindowSaysWhereItLooked)
{
    SetHelpFolderOverride(QStringLiteral("/nonexistent/help"));
    ShowHelp(130);
    THelpWindow *window = CurrentHelpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->CurrentFile().isEmpty());
    EXPECT_TRUE(window->Browser->toPlainText().contains(QStringLiteral("/nonexistent/help")));
}

TEST_F(HelpWindowTest, F1OpensThePageOfTheWindowItIsPressedIn)
{
    // A shell dialog carries its context. Over a modal dialog the help is the
    // dialog's own window, and it stays open when the dialog closes: under
    // the modal dialog that opened it, else on its own.
    {
        QDialog outer;
        outer.setWindowModality(Qt::ApplicationModal);
        outer.show();
        TNewGroupForm dialog(&outer);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        PressF1(dialog.Name);
        EXPECT_EQ(Shown(), QStringLiteral("hu/lists.html"));
        ASSERT_NE(CurrentHelpWindow(), nullptr);
        EXPECT_EQ(CurrentHelpWindow()->parentWidget(), &dialog);
        dialog.hide();
        EXPECT_EQ(CurrentHelpWindow()->parentWidget(), &outer);
        outer.hide();
    }
    ASSERT_NE(CurrentHelpWindow(), nullptr);
    EXPECT_EQ(CurrentHelpWindow()->parentWidget(), nullptr);
    EXPECT_EQ(Shown(), QStringLiteral("hu/lists.html"));
    CurrentHelpWindow()->hide();
    // A form without one: what its Súgó button opens.
    {
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        auto *edit = new QLineEdit(&dialog);
        auto *help = new QPushButton(QStringLiteral("Súgó"), &dialog);
        help->setObjectName(QStringLiteral("Help"));
        layout->addWidget(edit);
        layout->addWidget(help);
        QObject::connect(help, &QPushButton::clicked, [] { ShowHelp(250); });
        dialog.show();
        PressF1(edit);
        EXPECT_EQ(Shown(), QStringLiteral("hu/buildings.html"));
        CurrentHelpWindow()->hide();
        // Neither: the contents.
        help->hide();
        PressF1(edit);
        EXPECT_EQ(Shown(), QStringLiteral("hu/index.html"));
    }
}

TEST(HelpPages, EveryMappedPageExistsInBothLanguagesAndItsLinksResolve)
{
    THelpMap map;
    QString error;
    ASSERT_TRUE(map.Load(HelpResources + QStringLiteral("/contexts.txt"), &error)) << error.toStdString();
    ASSERT_FALSE(map.Entries().isEmpty());
    // One to one: each context on one line of its own, bound to no window
    // class; the census holds every form's context against the map.
    QSet<qint32> seen;
    for (const HelpMapEntry &entry : map.Entries()) {
        EXPECT_FALSE(seen.contains(entry.Context)) << entry.Context << " stands on more than one line";
        seen.insert(entry.Context);
        EXPECT_TRUE(entry.WindowClass.isEmpty()) << entry.Context;
    }
    const std::pair<qint32, const char *> pages[] = {
        {103, "printing.html"},   // the print preview
        {116, "structures.html"}, // the air-layer dialog
        {118, "structures.html"}, // the window-material dialog
        {166, "network.html"},    // balancing the floor-heating circuits
        {284, "solar.html"},      // the solar system
        {173, "network.html"},    // a one-pipe radiator's pipe cooling
        {174, "network.html"},    // one section of it
        {282, "rooms.html"},      // adapting radiators
        {163, "network.html"},    // the floor-heating circuit
        {167, "rooms.html"},      // the area of a new floor-heating field
    };
    for (const auto &[context, page] : pages)
        EXPECT_EQ(map.PageFor(context), QString::fromLatin1(page)) << context;
    EXPECT_TRUE(map.PageFor(4711).isEmpty());

    const QStringList languages = {QStringLiteral("hu"), QStringLiteral("en")};
    for (const HelpMapEntry &entry : map.Entries())
        for (const QString &language : languages) {
            const QString file = HelpResources + QLatin1Char('/') + language + QLatin1Char('/') + HelpPageName(entry.Page);
            EXPECT_TRUE(QFileInfo::exists(file))
                << entry.Context << " " << language.toStdString() << "/" << entry.Page.toStdString();
            EXPECT_NE(HelpPageName(entry.Page), QString::fromLatin1(HelpContentsPage))
                << entry.Context << ": a context of its own opens a page of its own";
            if (const QString section = HelpPageSection(entry.Page); !section.isEmpty()) {
                QFile page(file);
                ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << file.toStdString();
                EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains(QStringLiteral("id=\"%1\"").arg(section)))
                    << entry.Context << " " << language.toStdString() << "/" << entry.Page.toStdString();
            }
        }

    // Both languages hold the same pages, and every link of a page reaches a
    // page (and an anchor) that is there.
    const QStringList hu = QDir(HelpResources + QStringLiteral("/hu")).entryList({QStringLiteral("*.html")}, QDir::Files);
    const QStringList en = QDir(HelpResources + QStringLiteral("/en")).entryList({QStringLiteral("*.html")}, QDir::Files);
    EXPECT_EQ(hu, en);
    EXPECT_TRUE(hu.contains(QString::fromLatin1(HelpContentsPage)));
    const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    for (const QString &language : languages)
        for (const QString &page : hu) {
            const QString folder = HelpResources + QLatin1Char('/') + language + QLatin1Char('/');
            QFile file(folder + page);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = href.globalMatch(text); match.hasNext();) {
                const QString link = match.next().captured(1);
                if (link.startsWith(QLatin1String("http")))
                    continue;
                const QString target = link.section(QLatin1Char('#'), 0, 0);
                const QString anchor = link.section(QLatin1Char('#'), 1);
                const QString targetFile = folder + (target.isEmpty() ? page : target);
                ASSERT_TRUE(QFileInfo::exists(targetFile))
                    << language.toStdString() << "/" << page.toStdString() << ": " << link.toStdString();
                if (!anchor.isEmpty()) {
                    QFile linked(targetFile);
                    ASSERT_TRUE(linked.open(QIODevice::ReadOnly));
                    EXPECT_TRUE(QString::fromUtf8(linked.readAll()).contains(QStringLiteral("id=\"%1\"").arg(anchor)))
                        << language.toStdString() << "/" << page.toStdString() << ": " << link.toStdString();
                }
            }
        }
}

// The help calls the program by the name its title and About box carry; the
// executable's and the DDE service's names stay in the code samples.
TEST(HelpPages, TheHelpNamesTheProgramAsItsTitleDoes)
{
    const QRegularExpression code(QStringLiteral("<code>.*?</code>"),
                                  QRegularExpression::DotMatchesEverythingOption);
    for (const QString &language : {QStringLiteral("hu"), QStringLiteral("en")}) {
        const QString folder = HelpResources + QLatin1Char('/') + language + QLatin1Char('/');
        for (const QString &page : QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files)) {
            QFile file(folder + page);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
            QString text = QString::fromUtf8(file.readAll());
            text.remove(code);
            EXPECT_FALSE(text.contains(QStringLiteral("Kalvend32 "))) << language.toStdString() << "/" << page.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("Kalvend32-"))) << language.toStdString() << "/" << page.toStdString();
            if (page == QString::fromLatin1(HelpContentsPage)) {
                const QRegularExpressionMatch heading =
                    QRegularExpression(QStringLiteral("<h1>([^<]*)</h1>")).match(text);
                ASSERT_TRUE(heading.hasMatch()) << language.toStdString();
                EXPECT_TRUE(heading.captured(1).startsWith(ProductTitle())) << heading.captured(1).toStdString();
            }
        }
    }
    // The help window's caption in both language files.
    for (const char *file : {"Magyar.xml", "English.xml"}) {
        QFile languageFile(QStringLiteral(KV_RESOURCES "/languages/") + QString::fromLatin1(file));
        ASSERT_TRUE(languageFile.open(QIODevice::ReadOnly)) << file;
        const QRegularExpressionMatch caption =
            QRegularExpression(QStringLiteral("id=\"IDS_HELPWINDOWCAPTION\" value=\"([^\"]*)\""))
                .match(QString::fromUtf8(languageFile.readAll()));
        ASSERT_TRUE(caption.hasMatch()) << file;
        EXPECT_TRUE(caption.captured(1).startsWith(ProductTitle())) << file;
    }
}

} // namespace
