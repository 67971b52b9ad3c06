// Every row of every list the energy-system dialogs offer (heating, hot
// water, cooling, ventilation and lighting, under both rule sets and, for the
// heating regulation, every system type) is named by what it is: never by a
// bare row number, never by a raw key, and no two rows of one list alike. A
// row carries its entry number only where nothing else tells it from another
// row of its list; the names the reports print are the names the lists show.
#include "EnergyDialogsTesting.h"

#include "energy/systems/AiringEnergyItem.h"
#include "energy/systems/CoolingEnergyItem.h"
#include "energy/systems/HeatingEnergyItem.h"
#include "energy/systems/LightingEnergyItem.h"
#include "energy/systems/WaterHeatingEnergyItem.h"
#include "ui/energy/AiringEnergyForm.h"
#include "ui/energy/CoolingEnergyForm.h"
#include "ui/energy/HeatingEnergyForm.h"
#include "ui/energy/LightingEnergyForm.h"
#include "ui/energy/WaterHeatingEnergyForm.h"

#include <QComboBox>
#include <QMap>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace {

// One list as a user sees it: where it is and its row names.
struct ShownList {
    QString Place;
    QStringList Names;
};

QStringList LeafNames(QTreeWidget *tree)
{
    QStringList names;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        bool ok = false;
        const int row = (*it)->data(0, Qt::UserRole).toInt(&ok);
        if (ok && row >= 0 && (*it)->childCount() == 0)
            names << (*it)->text(0);
    }
    return names;
}

// The row trees of the form (the "...TreeView" trees); the regulation
// parts' trees (Reg0TreeView ...) only up to the number of parts given.
void CollectTrees(QWidget &form, const QString &place, QList<ShownList> &lists, int regulationParts = 0)
{
    static const QRegularExpression regulation(QStringLiteral("^Reg(\\d)TreeView$"));
    for (QTreeWidget *tree : form.findChildren<QTreeWidget *>()) {
        const QString name = tree->objectName();
        if (!name.endsWith(QLatin1String("TreeView")))
            continue;
        const QRegularExpressionMatch part = regulation.match(name);
        if (part.hasMatch() && part.captured(1).toInt() >= regulationParts)
            continue;
        lists.append({place + QLatin1Char('/') + name, LeafNames(tree)});
    }
}

const QRegularExpression &RowNumberForm()
{
    static const QRegularExpression form(QStringLiteral("\\d+\\.\\s*sor\\b|\\brow\\s*\\d+|\\bsor\\s*\\d+"),
                                         QRegularExpression::CaseInsensitiveOption);
    return form;
}

const QRegularExpression &EntryTag()
{
    static const QRegularExpression tag(QStringLiteral("\\s*\\((\\d+\\. tétel|entry \\d+)\\)"));
    return tag;
}

// The faults of one list: a row named by its number, a raw key, an empty
// name, two rows alike, and an entry number where the rest of the name is
// already the row's own.
QStringList Faults(const ShownList &list)
{
    QStringList faults;
    QMap<QString, int> full, untagged;
    for (const QString &name : list.Names) {
        ++full[name];
        QString rest = name;
        rest.remove(EntryTag());
        ++untagged[rest];
    }
    for (const QString &name : list.Names) {
        if (name.trimmed().isEmpty())
            faults << QStringLiteral("an empty name");
        if (name.contains(QLatin1String("IDS_")))
            faults << QStringLiteral("a raw key: ") + name;
        if (RowNumberForm().match(name).hasMatch())
            faults << QStringLiteral("named by its row number: ") + name;
        if (full.value(name) > 1)
            faults << QStringLiteral("two rows alike: ") + name;
        QString rest = name;
        rest.remove(EntryTag());
        if (rest != name && untagged.value(rest) < 2)
            faults << QStringLiteral("an entry number on a row its name already tells apart: ") + name;
    }
    faults.removeDuplicates();
    return faults;
}

class SystemRowListsTest : public EnergyDialogsTest {
protected:
    QList<ShownList> AllLists()
    {
        QList<ShownList> lists;
        for (int mode = 0; mode < 2; ++mode) {
            const QString rules = mode ? QStringLiteral("2023") : QStringLiteral("2006");
            {
                THeatingEnergyItem item(Context());
                item.Mode = qint16(mode);
                THeatingEnergyForm form(nullptr, building, 100, 80, item, -1, Context());
                if (mode == 0) {
                    CollectTrees(form, QStringLiteral("heating ") + rules, lists);
                } else {
                    QComboBox *type = Control<QComboBox>(form, "SystemType");
                    for (int t = 0; t < 4; ++t) {
                        type->setCurrentIndex(t);
                        const QString place = QStringLiteral("heating %1, system type %2").arg(rules).arg(t);
                        if (t == 0) {
                            CollectTrees(form, place, lists, THeatingEnergyItem::RegulationPartCount(qint16(t)));
                        } else {
                            QList<ShownList> regulation;
                            CollectTrees(form, place, regulation, THeatingEnergyItem::RegulationPartCount(qint16(t)));
                            for (const ShownList &l : regulation)
                                if (l.Place.contains(QLatin1String("/Reg")))
                                    lists.append(l);
                        }
                    }
                }
            }
            {
                TWaterHeatingEnergyItem item(Context());
                item.Mode = qint16(mode);
                TWaterHeatingEnergyForm form(nullptr, building, 100, 30, item, -1, Context());
                CollectTrees(form, QStringLiteral("hot water ") + rules, lists);
            }
            {
                TCoolingEnergyItem item(Context());
                item.Mode = qint16(mode);
                TCoolingEnergyForm form(nullptr, building, 100, 120, 30, item, -1, Context());
                CollectTrees(form, QStringLiteral("cooling ") + rules, lists);
            }
            {
                TAiringEnergyItem item(Context());
                item.Mode = qint16(mode);
                TAiringEnergyForm form(nullptr, building, 100, item, -1, Context());
                CollectTrees(form, QStringLiteral("ventilation ") + rules, lists);
            }
        }
        TLightingEnergyItem item(Context());
        item.Mode = 1;
        TLightingEnergyForm form(nullptr, building, 100, 1, 20, item, -1, Context());
        QComboBox *control = Control<QComboBox>(form, "FszabType");
        ShownList list{QStringLiteral("lighting/FszabType"), {}};
        for (int i = 0; i < control->count(); ++i)
            list.Names << control->itemText(i);
        lists.append(list);
        return lists;
    }

    void CheckAllLists()
    {
        const QList<ShownList> lists = AllLists();
        // Heating: generators, q_f,h, distribution, storage, circulation and
        // the 16 regulation parts; hot water: heaters, distribution,
        // storage, circulation; cooling and ventilation lists; lighting.
        EXPECT_GE(lists.size(), 45);
        int rows = 0;
        for (const ShownList &list : lists) {
            EXPECT_FALSE(list.Names.isEmpty()) << list.Place.toStdString();
            rows += int(list.Names.size());
            for (const QString &fault : Faults(list))
                ADD_FAILURE() << list.Place.toStdString() << ": " << fault.toStdString();
        }
        EXPECT_GE(rows, 450);
    }

    // The printed name of each row is the listed one (the part after the
    // last ';' for a grouped list).
    void CheckPrintedNames()
    {
        struct Pair {
            QString List, Print;
        };
        QList<Pair> pairs = {{QStringLiteral("IDS_CK+"), QStringLiteral("IDS_BOYLERTYPES+")},
                             {QStringLiteral("IDS_WATERCK+"), QStringLiteral("IDS_WATERBOYLERTYPES+")},
                             {QStringLiteral("IDS_COOLINGEER+"), QStringLiteral("IDS_COOLERTYPES+")}};
        for (const char *stem : {"QFH", "QFV", "QFT", "QFSZ", "WATERQFV", "WATERQFT", "WATEREC"})
            pairs.append({QStringLiteral("IDS_%1+").arg(QLatin1String(stem)),
                          QStringLiteral("IDS_%1PRINT+").arg(QLatin1String(stem))});
        for (int t = 0; t < 4; ++t)
            for (int i = 0; i < 5; ++i)
                pairs.append({QStringLiteral("IDS_QFSZAB_%1_%2+").arg(t).arg(i),
                              QStringLiteral("IDS_QFSZAB_%1_%2PRINT+").arg(t).arg(i)});
        int compared = 0;
        for (const Pair &p : pairs)
            for (int n = 0;; ++n) {
                const QString key = p.List + QString::number(n);
                const QString listed = Languages().TextOrKey(key);
                if (listed == key || listed.isEmpty())
                    break;
                const QString printKey = p.Print + QString::number(n);
                const QString printed = Languages().TextOrKey(printKey);
                if (printed == printKey)
                    continue; // rows without a printed name of their own
                EXPECT_EQ(printed, listed.mid(listed.lastIndexOf(QLatin1Char(';')) + 1)) << printKey.toStdString();
                ++compared;
            }
        EXPECT_GE(compared, 200);
    }
};

TEST_F(SystemRowListsTest, EveryRowOfEveryListIsNamedByWhatItIsInHungarian)
{
    CheckAllLists();
    CheckPrintedNames();
}

TEST_F(SystemRowListsTest, EveryRowOfEveryListIsNamedByWhatItIsInEnglish)
{
    ASSERT_TRUE(SelectEnglishUserInterface());
    CheckAllLists();
    CheckPrintedNames();
}

TEST_F(SystemRowListsTest, TheChecksCatchEachFault)
{
    struct Case {
        QStringList Names;
        bool Faulty;
    };
    const Case cases[] = {
        {{QStringLiteral("Keringtetés, 3. sor"), QStringLiteral("Keringtetés (a referenciarendszeré)")}, true},
        {{QStringLiteral("Row 3: ε = 1.042")}, true},
        {{QStringLiteral("IDS_QFSZ+3")}, true},
        {{QStringLiteral("ε = 0,036"), QStringLiteral("ε = 0,036")}, true},
        {{QStringLiteral("ε = 0,036 (1. tétel)"), QStringLiteral("ε = 0,021")}, true},
        {{QStringLiteral("ε = 0,036 (1. tétel)"), QStringLiteral("ε = 0,036 (6. tétel)")}, false},
        {{QStringLiteral("Heat storage (entry 1) — table missing"), QStringLiteral("Heat storage (entry 2) — table missing")}, false},
        {{QStringLiteral("Hőtároló — táblázat hiányzik"), QStringLiteral("Nincs hőtároló (q f,t = 0, E FT = 0)")}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(!Faults({QStringLiteral("case"), c.Names}).isEmpty(), c.Faulty) << c.Names.join(QLatin1String(" | ")).toStdString();
}

} // namespace
