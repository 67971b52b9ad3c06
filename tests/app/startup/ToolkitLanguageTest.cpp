// Qt's own texts and the locale follow the program's language.

#include "app/startup/ToolkitLanguage.h"
#include "core/BuiltinLanguage.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektData.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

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
    const QLocale before;
    const QString cancelBefore = QCoreApplication::translate("QPlatformTheme", "Cancel");
    {
        ScopedProgramState state;
        EnsureBuiltinLanguage(Languages());
        ASSERT_EQ(Languages().Current()->Number, QStringLiteral("1038"));
        ASSERT_TRUE(ApplyToolkitLanguage(Languages().Current())) << "qt6-translations-l10n is missing";
        EXPECT_EQ(QLocale().toString(QDate(2026, 12, 18), QLocale::ShortFormat), QStringLiteral("2026. 12. 18."));
        EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Mégse"));
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Keresés itt:"));

        // The project data's date is printed in the language's form.
        TProgramOptions options(TProgramOptions::NoLoad{});
        options.InitDate = true;
        TProjektData data;
        data.SetPlannerFromOptions(options);
        EXPECT_EQ(data.Date, QLocale(QStringLiteral("hu_HU")).toString(QDate::currentDate(), QLocale::ShortFormat));

        // A change of language replaces the translations.
        const TLanguage english = LanguageNumbered("1033");
        ASSERT_TRUE(ApplyToolkitLanguage(&english));
        EXPECT_EQ(QLocale().toString(QDate(2026, 12, 18), QLocale::ShortFormat), QStringLiteral("18/12/2026"));
        EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral("."));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));

        // A language the program has no locale for leaves the toolkit as it is.
        const TLanguage other = LanguageNumbered("9999");
        EXPECT_TRUE(ApplyToolkitLanguage(&other));
        EXPECT_EQ(ToolkitLocaleName(QStringLiteral("9999")), QString());
    }
    EXPECT_EQ(QLocale(), before) << "the state takes its locale back";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancelBefore);
}
