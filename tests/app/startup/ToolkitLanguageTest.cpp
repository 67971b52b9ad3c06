// Qt's own texts and the locale follow the program's language.

#include "app/startup/ToolkitLanguage.h"
#include "core/BuiltinLanguage.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektData.h"

#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Applies program languages to Qt and reads back what Qt then says: dates, decimal signs, button
// captions and the texts of real dialogs. The first test goes from Hungarian to English and then
// to a number without a locale, all inside one ScopedProgramState, and checks afterwards that the
// earlier state has returned. The second keeps Hungarian while it shows the print and file
// dialogs, then switches to English. LanguageNumbered fills in just a name and a number, which is
// all the language switches here need.
TLanguage LanguageNumbered(const char *number)
{
    TLanguage language;
    language.Name = QString::fromLatin1(number);
    language.Number = QString::fromLatin1(number);
    return language;
}

} // namespace

TEST(ToolkitLanguage, DatesNumbersAndQtsButtonsFollowTheLanguage)
{
    // The locale and the installed translations belong to the whole process, so both are noted
    // before the scope opens and compared once it has closed.
    const QLocale before;
    const QString cancelBefore = QCoreApplication::translate("QPlatformTheme", "Cancel");
    {
        ScopedProgramState state;
        // Current() is dereferenced in the next line, so the built-in language has to be in the
        // list first.
        EnsureBuiltinLanguage(Languages());
        ASSERT_EQ(Languages().Current()->Number, QStringLiteral("1038"));
        ASSERT_TRUE(ApplyToolkitLanguage(Languages().Current())) << "qt6-translations-l10n is missing";
        // A default-constructed QLocale takes the application's default locale, so this reads what
        // ApplyToolkitLanguage has set.
        EXPECT_EQ(QLocale().toString(QDate(2026, 12, 18), QLocale::ShortFormat), QStringLiteral("2026. 12. 18."));
        EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
        // translate() gives back the source text when no translator knows it, so an unloaded
        // translation would show here as "Cancel".
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Mégse"));
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Keresés itt:"));

        // The project data's date is printed in the language's form.
        TProgramOptions options(TProgramOptions::NoLoad{});
        // The options are built without loading, so the one that matters to the date is set by
        // hand.
        options.InitDate = true;
        TProjektData data;
        data.SetPlannerFromOptions(options);
        // The expected text names hu_HU itself instead of using the default locale; otherwise a
        // wrong default would change both sides alike and go unnoticed.
        EXPECT_EQ(data.Date, QLocale(QStringLiteral("hu_HU")).toString(QDate::currentDate(), QLocale::ShortFormat));

        // A change of language replaces the translations.
        const TLanguage english = LanguageNumbered("1033");
        ASSERT_TRUE(ApplyToolkitLanguage(&english));
        EXPECT_EQ(QLocale().toString(QDate(2026, 12, 18), QLocale::ShortFormat), QStringLiteral("18/12/2026"));
        EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral("."));
        // If the Hungarian translator were still installed, this would go on answering "Mégse".
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));

        // A language the program has no locale for leaves the toolkit as it is.
        const TLanguage other = LanguageNumbered("9999");
        // An unknown number counts as success, not as an error; it is the empty locale name in the
        // next check that shows there was nothing to apply.
        EXPECT_TRUE(ApplyToolkitLanguage(&other));
        EXPECT_EQ(ToolkitLocaleName(QStringLiteral("9999")), QString());
    }
    EXPECT_EQ(QLocale(), before) << "the state takes its locale back";
    // Compared with the text noted at the start and not with a literal, so the check holds
    // whatever translation was active before the test.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancelBefore);
}

// The print dialog's and the file dialog's texts that Qt's own Hungarian
// translation lacks come from the program's language file.
TEST(ToolkitLanguage, QtsPrintAndFileDialogsSpeakHungarianWhereQtsTranslationIsSilent)
{
    ScopedProgramState state;
    EnsureBuiltinLanguage(Languages());
    ASSERT_TRUE(ApplyToolkitLanguage(Languages().Current())) << "qt6-translations-l10n is missing";

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    QPrintDialog print(&printer);
    print.show();
    // Button captions and group titles go into one list, so the checks below need not know which
    // kind of widget carries a text.
    QStringList texts;
    for (const QAbstractButton *b : print.findChildren<QAbstractButton *>())
        texts << b->text();
    for (const QGroupBox *g : print.findChildren<QGroupBox *>())
        texts << g->title();
    // contains() compares whole entries: "Ki" must be a caption of its own and is not found inside
    // a longer word.
    for (const char *hungarian : {"Kétoldalas nyomtatás", "Ki", "Kötés a hosszú oldalon", "Kötés a rövid oldalon",
                                  "Oldalak", "Összes nyomtatása"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(hungarian))) << hungarian << "\n"
                                                                  << texts.join(QLatin1Char('|')).toStdString();
    // The Hungarian texts alone would not show a second widget that stayed English, so the source
    // words must be absent as well.
    for (const char *english : {"Double Sided Printing", "Long side binding", "Short side binding", "Pages", "Off"})
        EXPECT_FALSE(texts.contains(QString::fromLatin1(english))) << english;
    print.hide();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Projektek")));
    QFileSystemModel model;
    model.setRootPath(dir.path());
    // The type text of a folder comes from the file model itself, so it can be checked without a
    // dialog.
    EXPECT_EQ(model.type(model.index(dir.path() + QStringLiteral("/Projektek"))), QStringLiteral("Mappa"));
    QFileDialog files(nullptr, QString(), dir.path());
    // Qt's own dialog is required: a native one would have no "treeView" child to look into.
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setViewMode(QFileDialog::Detail);
    files.show();
    const QTreeView *details = files.findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_NE(details, nullptr);
    // The file model's columns are name 0, size 1, type 2 and date 3; the row checks further down
    // use the same numbers.
    EXPECT_EQ(details->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Típus"));
    files.hide();

    // Its dates and sizes are the language's, not the system's ("30 Dec
    // 2026 19:44:29", "50.67 KiB").
    const QString fileName = dir.path() + QStringLiteral("/Minta.kxp");
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 51886 / 1024 = 50.67 to two places, so the size column has decimals and shows which
        // decimal sign is used.
        file.write(QByteArray(51886, 'x'));
        const QDateTime modified(QDate(2026, 12, 30), QTime(19, 44));
        // The time is set after the write, which would otherwise move the modification time to the
        // present.
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    QFileDialog dated(nullptr, QString(), dir.path());
    dated.setOption(QFileDialog::DontUseNativeDialog);
    dated.setViewMode(QFileDialog::Detail);
    dated.show();
    const QTreeView *view = dated.findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    QModelIndex row;
    // The file model reads the folder in the background and delivers rows through the event loop,
    // so the row is looked for again after each round of events. The loop stops at the first match
    // or after 500 rounds, and the assertion below reports a file that never appeared.
    for (int wait = 0; wait < 500 && !row.isValid(); ++wait) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const QAbstractItemModel *m = view->model();
        // Rows are counted under the view's root index, because the model holds the whole file
        // system and not just this folder.
        for (int r = 0; r < m->rowCount(view->rootIndex()); ++r)
            if (m->index(r, 0, view->rootIndex()).data().toString() == QStringLiteral("Minta.kxp"))
                row = m->index(r, 0, view->rootIndex());
    }
    ASSERT_TRUE(row.isValid()) << "the dialog did not list the file";
    const QString date = row.siblingAtColumn(3).data().toString();
    EXPECT_EQ(date, QStringLiteral("2026. 12. 30. 19:44")) << date.toStdString();
    EXPECT_FALSE(date.contains(QStringLiteral("Dec"))) << date.toStdString();
    // The comma is the language's decimal sign; the unit stays as Qt writes it.
    EXPECT_EQ(row.siblingAtColumn(1).data().toString(), QStringLiteral("50,67 KiB"));
    dated.hide();

    // The English interface keeps Qt's own words.
    ASSERT_TRUE(SelectEnglishUserInterface());
    // Both texts had a Hungarian form above ("Kétoldalas nyomtatás" and "Mappa"), so getting the
    // source words back shows that the program's own additions are gone too.
    EXPECT_EQ(QCoreApplication::translate("QPrintSettingsOutput", "Double Sided Printing"),
              QStringLiteral("Double Sided Printing"));
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), QStringLiteral("Folder"));
}
