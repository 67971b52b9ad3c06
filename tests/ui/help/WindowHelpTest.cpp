// F1 in each kind of window opens that window's own part of the help: every
// list window, and the windows whose help used to be the contents page (the
// material dialog, search and replace, the file dialogs, the bill of
// materials' chooser). The help window closes with Esc. The census holds
// the same F1 rule against every dialog form of the program.

#include "../../app/catalogue/ListWindowTestSupport.h"

#include "app/catalogue/ChildWinForm.h"
#include "core/ItemKinds.h"
#include "model/fabric/Material.h"
#include "model/usedmaterial/UsedMaterial.h"
#include "ui/fabric/MaterialModifyForm.h"
#include "ui/help/HelpPages.h"
#include "ui/help/HelpWindow.h"
#include "ui/printing/usedmaterial/UsedMaterialsExportForm.h"
#include "widgets/Help.h"
#include "widgets/SearchAndReplaceForm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTextBrowser>

#include <functional>

namespace {

const QString WindowHelpFolder = QStringLiteral(KV_RESOURCES "/help");

// The text of a page's section: from the element with its id to the next
// heading of the same or a higher level, tags taken out.
QString SectionText(const QString &language, const QString &page, const QString &section)
{
    QFile file(WindowHelpFolder + QLatin1Char('/') + language + QLatin1Char('/') + page);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    if (!section.isEmpty()) {
        const QRegularExpressionMatch start =
            QRegularExpression(QStringLiteral("<h([1-6])[^>]*id=\"%1\"").arg(section)).match(text);
        if (!start.hasMatch())
            return QString();
        const int level = start.captured(1).toInt();
        text = text.mid(start.capturedStart());
        const QRegularExpressionMatch next =
            QRegularExpression(QStringLiteral("<h[1-%1][ >]").arg(level)).match(text, 1);
        if (next.hasMatch())
            text.truncate(next.capturedStart());
    }
    return text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
}

class WindowHelpTest : public ListWindowTest {
protected:
    WindowHelpTest()
    {
        SetHelpFolderOverride(WindowHelpFolder);
        InstallHelpWindow();
    }
    ~WindowHelpTest() override
    {
        if (THelpWindow *window = CurrentHelpWindow())
            window->hide();
    }

    static void Press(QWidget *target, Qt::Key key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }
    // F1 where the window's focus is (or on the window), and the page and
    // section the help window shows then.
    static std::pair<QString, QString> F1In(QWidget &window)
    {
        if (THelpWindow *help = CurrentHelpWindow())
            help->hide();
        window.show();
        Press(window.focusWidget() ? window.focusWidget() : &window, Qt::Key_F1);
        THelpWindow *help = CurrentHelpWindow();
        if (!help || !help->isVisible())
            return {};
        return {QDir(WindowHelpFolder).relativeFilePath(help->CurrentFile()), help->CurrentSection()};
    }
};

// Every list window kind opens a page of its own; the network elements'
// lists open their own sections, which name them.
TEST_F(WindowHelpTest, F1InEveryListWindowOpensItsOwnPage)
{
    const struct {
        int Kind;
        const char *Page;
        const char *Section; // "" for the page's top
        const char *Names;   // what the section names, in Hungarian ("" for any)
    } kinds[] = {
        {FactoryType::Material, "structures.html", "", ""},
        {FactoryType::Panel, "structures.html", "", ""},
        {FactoryType::Room, "rooms.html", "", ""},
        {FactoryType::Building, "buildings.html", "", ""},
        {FactoryType::OneTubeRound, "network.html", "circuits", ""},
        {FactoryType::FloorHeatingRound, "network.html", "circuits", ""},
        {FactoryType::Consumer, "network.html", "consumerlist", "Fogyasztók"},
        {FactoryType::HeatChanger, "network.html", "heatchangerlist", "Hőcserélők"},
        {FactoryType::NormalSection, "network.html", "sectionlist", "Csőszakaszok"},
        {FactoryType::NormalPoint, "network.html", "pointlist", "Csomópontok"},
        {FactoryType::PressureLimiter, "network.html", "pressurelimiterlist", "Nyomáskorlátozók"},
        {FactoryType::PressureDifference, "lists.html", "", ""},
    };
    for (const auto &kind : kinds) {
        TChildWinForm &window = Open(kind.Kind, kind.Kind == FactoryType::Material ? *m_materials : Project());
        const auto [page, section] = F1In(window);
        EXPECT_EQ(page, QStringLiteral("hu/") + QString::fromLatin1(kind.Page)) << kind.Kind;
        EXPECT_EQ(section, QString::fromLatin1(kind.Section)) << kind.Kind;
        EXPECT_NE(page, QStringLiteral("hu/") + QString::fromLatin1(HelpContentsPage)) << kind.Kind;
        for (const char *language : {"hu", "en"}) {
            const QString text = SectionText(QString::fromLatin1(language), QString::fromLatin1(kind.Page),
                                             QString::fromLatin1(kind.Section));
            EXPECT_FALSE(text.trimmed().isEmpty()) << kind.Kind << " " << language;
            EXPECT_TRUE(text.contains(QString::fromUtf8(kind.Names))) << kind.Kind << " " << language;
        }
    }
}

// The dialogs whose F1 opened the contents, or another window's page, open
// their own part of the help, which names them in both languages.
TEST_F(WindowHelpTest, F1InTheDialogsOpensTheirOwnPage)
{
    Material material;
    TUsedMaterial bill;
    const struct {
        const char *Window;
        std::function<std::unique_ptr<QWidget>()> Make;
        const char *Page;
        const char *Section;
        const char *Hungarian; // what the part names
        const char *English;
    } windows[] = {
        {"material dialog", [&] { return std::make_unique<TMaterialModifyForm>(nullptr, material, false); },
         "structures.html", "material", "Anyag", "Material"},
        {"search and replace", [] { return std::make_unique<TSearchAndReplaceForm>(nullptr, nullptr); },
         "lists.html", "search", "Keresés, csere", "Search and replace"},
        {"file dialog",
         [] {
             auto dialog = std::make_unique<QFileDialog>();
             dialog->setOption(QFileDialog::DontUseNativeDialog);
             return dialog;
         },
         "files.html", "", "Fájlok megnyitása és mentése", "Opening and saving files"},
        {"bill of materials", [&] { return std::make_unique<TUsedMaterialsExportForm>(nullptr, bill); },
         "usedmaterials.html", "choose", "Felhasznált anyagok", "Materials used"},
    };
    for (const auto &window : windows) {
        std::unique_ptr<QWidget> shown = window.Make();
        const auto [page, section] = F1In(*shown);
        EXPECT_EQ(page, QStringLiteral("hu/") + QString::fromLatin1(window.Page)) << window.Window;
        EXPECT_EQ(section, QString::fromLatin1(window.Section)) << window.Window;
        EXPECT_TRUE(SectionText(QStringLiteral("hu"), QString::fromLatin1(window.Page), QString::fromLatin1(window.Section))
                        .contains(QString::fromUtf8(window.Hungarian)))
            << window.Window;
        EXPECT_TRUE(SectionText(QStringLiteral("en"), QString::fromLatin1(window.Page), QString::fromLatin1(window.Section))
                        .contains(QString::fromUtf8(window.English)))
            << window.Window;
        shown->hide();
    }
}

// Esc closes the help window wherever its focus is, as it closes a dialog.
TEST_F(WindowHelpTest, EscClosesTheHelpWindow)
{
    ShowHelp(130);
    THelpWindow *help = CurrentHelpWindow();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->isVisible());
    Press(help->Browser, Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible()) << "Esc in the page";
    ShowHelp(130);
    ASSERT_TRUE(help->isVisible());
    Press(help->BackButton, Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible()) << "Esc on a button";
}

} // namespace
