/*
 * Checks that list names are compared and sorted by the rules of the current default locale. Each
 * test sets that locale through DefaultLocale, which restores the earlier one at the end of its
 * scope, so one process can try several languages in turn.
 */
#include "core/ListCollation.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// The default locale for one test.
class DefaultLocale {
public:
    explicit DefaultLocale(const QString &name) { QLocale::setDefault(QLocale(name)); }
    ~DefaultLocale() { QLocale::setDefault(m_previous); }

private:
    // Member initialisation runs before the constructor body, so this holds the default locale as
    // it was before setDefault.
    QLocale m_previous;
};

// Works on a copy, because SortListNames sorts in place and the shared list must stay unsorted.
QStringList Sorted(QStringList names)
{
    SortListNames(names);
    return names;
}

const QStringList Mixed = {QStringLiteral("Vakolatok"), QStringLiteral("Üveg"),  QStringLiteral("Ágy"),
                           QStringLiteral("Ablak"),     QStringLiteral("Csempe"), QStringLiteral("Cukor"),
                           QStringLiteral("Öntvény"),   QStringLiteral("Ozon"),   QStringLiteral("Padló"),
                           QStringLiteral("ablak")};

TEST(ListCollation, HungarianNamesSortAsHungarianDoes)
{
    const DefaultLocale hungarian(QStringLiteral("hu_HU"));
    // Á sorts with A, cs is a letter after c, ö after o, ü before v; names
    // that differ only in case put the capital first.
    EXPECT_EQ(Sorted(Mixed), (QStringList{QStringLiteral("Ablak"), QStringLiteral("ablak"), QStringLiteral("Ágy"),
                                          QStringLiteral("Cukor"), QStringLiteral("Csempe"), QStringLiteral("Ozon"),
                                          QStringLiteral("Öntvény"), QStringLiteral("Padló"), QStringLiteral("Üveg"),
                                          QStringLiteral("Vakolatok")}));
    EXPECT_LT(CompareListNames(QStringLiteral("Üveg"), QStringLiteral("Vakolatok")), 0);
    EXPECT_LT(CompareListNames(QStringLiteral("Ablak"), QStringLiteral("Ágy")), 0);
    EXPECT_GT(CompareListNames(QStringLiteral("Csempe"), QStringLiteral("Cukor")), 0);
    EXPECT_EQ(CompareListNames(QStringLiteral("Üveg"), QStringLiteral("Üveg")), 0);
    // Code points would put both the other way round.
    EXPECT_GT(QString::compare(QStringLiteral("Üveg"), QStringLiteral("Vakolatok")), 0);
    EXPECT_GT(QString::compare(QStringLiteral("Ágy"), QStringLiteral("Padló")), 0);
}

TEST(ListCollation, TheOrderFollowsTheLanguageWhenItChanges)
{
    {
        const DefaultLocale english(QStringLiteral("en_GB"));
        // English compares letter by letter, s before u. Hungarian treats cs as one letter after
        // c, which reverses the pair below.
        EXPECT_LT(CompareListNames(QStringLiteral("Csempe"), QStringLiteral("Cukor")), 0);
        EXPECT_LT(CompareListNames(QStringLiteral("Üveg"), QStringLiteral("Vakolatok")), 0);
    }
    const DefaultLocale hungarian(QStringLiteral("hu_HU"));
    EXPECT_GT(CompareListNames(QStringLiteral("Csempe"), QStringLiteral("Cukor")), 0);
    // A collator kept from the English block would still name en_GB here.
    EXPECT_EQ(ListCollator().locale().name(), QStringLiteral("hu_HU"));
}

} // namespace
