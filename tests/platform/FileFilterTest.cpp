// The file filters of the language files and forms in Qt's form.

#include "platform/FileFilter.h"

#include <gtest/gtest.h>

TEST(FileFilter, WindowsFiltersBecomeQtNameFilters)
{
    struct Case {
        const char *filter;
        QStringList expected;
    };
    const Case cases[] = {
        {"XML fájlok (*.xml)|*.xml|Minden fájl (*.*)|*.*", {"XML fájlok (*.xml)", "Minden fájl (*)"}},
        {"Projects (*.kxp)|*.kxp|Pictures|*.bmp;*.jpg|All files (*.*)|*.*",
         {"Projects (*.kxp)", "Pictures (*.bmp *.jpg)", "All files (*)"}},
        // Brackets showing the masks in another spelling are written in Qt's.
        {"JPEG képfájlok (*.jpg,*.jpeg)|*.jpg;*.jpeg", {"JPEG képfájlok (*.jpg *.jpeg)"}},
        {"Katalógusfájlok (*.xml;*.txt)|*.xml;*.txt", {"Katalógusfájlok (*.xml *.txt)"}},
        {"Xml fájlok *.xml|*.xml|Minden fájlt *.*|*.*", {"Xml fájlok *.xml (*.xml)", "Minden fájlt *.* (*)"}},
        // Brackets that show other masks stay, the masks follow.
        {"Text (*.txt)|*.csv", {"Text (*.txt) (*.csv)"}},
        {"Kalvend projekt|*.kxp|Minden fájl|*.*", {"Kalvend projekt (*.kxp)", "Minden fájl (*)"}},
        {"Odd|*.a|Left over", {"Odd (*.a)"}},
        {"", {}},
        // Qt's own form passes, with "*.*" made to match every file.
        {"PDF fájlok (*.pdf);;Minden fájl (*.*)", {"PDF fájlok (*.pdf)", "Minden fájl (*)"}},
        {"SVG (*.svg);;Minden fájl (*)", {"SVG (*.svg)", "Minden fájl (*)"}},
    };
    for (const Case &c : cases) {
        const QString filter = QString::fromUtf8(c.filter);
        EXPECT_EQ(NameFiltersFromToolkit(filter), c.expected) << c.filter;
        EXPECT_EQ(QtFileFilter(filter), c.expected.join(QStringLiteral(";;"))) << c.filter;
        EXPECT_FALSE(QtFileFilter(filter).contains(QLatin1Char('|'))) << c.filter;
    }
}
