// The names an element is known by: the sections and regulators already
// joining the points a new one would join, the caption of a graph edge (the
// name the element's list shows, whichever way a tree runs through it), and
// the error list's names of the elements' hydraulic warnings.

#include "NetworkTestProject.h"

#include "core/ItemKinds.h"
#include "core/LanguageFiles.h"
#include "hydraulics/network/HydraulicCalc.h"
#include "hydraulics/network/NetworkElement.h"
#include "hydraulics/network/NetworkTree.h"
#include "hydraulics/network/PressureDifference.h"
#include "platform/Xml.h"

#include <set>
#include <utility>
#include <vector>

using namespace networktest;

namespace {

class ElementNamesTest : public NetworkProjectFixture {
protected:
    QString Joined(const char *a, const char *b) const
    {
        return JoinConnectionNames(QString::fromUtf8(a), QString::fromUtf8(b));
    }
    QStringList Between(qint16 type, qint32 group, const QString &name, bool fold = false,
                        const QString &own = QString()) const
    {
        QStringList names;
        for (const Reference &ref : ElementsBetweenSamePoints(project, type, group, name, fold, own))
            names << ref.Name;
        return names;
    }
    void StoreIn(qint16 type, qint32 group, const QString &name)
    {
        project.BeginSession(QStringLiteral("add"));
        project.CreateItem(type, group, name);
        project.EndSession();
    }
    qint32 Group(qint16 code, qint32 parent, const char *name)
    {
        project.BeginSession(QStringLiteral("group"));
        const qint32 id = project.CreateItem(code, parent, QString::fromUtf8(name));
        project.EndSession();
        return id;
    }
};

} // namespace

TEST_F(ElementNamesTest, APipeBetweenPointsThatAreJoinedAlreadyIsFoundEitherWayRound)
{
    const qint32 heating = Group(ItemCode::NormalSectionGroup, 0, "Fűtés");
    const qint32 other = Group(ItemCode::NormalSectionGroup, 0, "Hűtés");
    const qint32 regulators = Group(ItemCode::PressureDifferenceGroup, 0, "Fűtés");
    StoreIn(ItemCode::NormalSection, heating, Joined("KE", "A"));
    StoreIn(ItemCode::NormalSection, heating, Joined("A", "F1"));
    StoreIn(ItemCode::NormalSection, other, Joined("$PX", "$PY"));
    StoreIn(ItemCode::PressureDifference, regulators, Joined("B", "C"));
    StoreIn(ItemCode::NormalSection, heating, QStringLiteral("nincs-elválasztó"));

    const struct {
        const char *What;
        qint16 Type;
        qint32 Group;
        QString Name;
        bool Fold;
        QString Own;
        QStringList Found;
    } cases[] = {
        {"the reverse of a stored section", ItemCode::NormalSection, heating, Joined("A", "KE"), false, {},
         {Joined("KE", "A")}},
        {"the same two points from another group", ItemCode::NormalSection, other, Joined("F1", "A"), false, {},
         {Joined("A", "F1")}},
        {"points no pipe joins yet", ItemCode::NormalSection, heating, Joined("F1", "F2"), false, {}, {}},
        {"a point in common is no second pipe", ItemCode::NormalSection, heating, Joined("KE", "F1"), false, {}, {}},
        // The macros expand with each item's own group: "$PX" of group
        // "Hűtés" is the point "HűtésX".
        {"a path macro's point", ItemCode::NormalSection, heating, Joined("HűtésY", "HűtésX"), false, {},
         {Joined("$PX", "$PY")}},
        {"the same macro in another group is another point", ItemCode::NormalSection, heating, Joined("$PX", "$PY"),
         false, {}, {}},
        {"a regulator is an edge between the points too", ItemCode::NormalSection, heating, Joined("C", "B"), false,
         {}, {Joined("B", "C")}},
        {"a regulator beside a pipe", ItemCode::PressureDifference, regulators, Joined("A", "KE"), false, {},
         {Joined("KE", "A")}},
        {"the element being renamed is not counted", ItemCode::NormalSection, heating, Joined("A", "KE"), false,
         Joined("KE", "A"), {}},
        {"names compared as the graph folds them", ItemCode::NormalSection, heating, Joined(" a", "ke"), true, {},
         {Joined("KE", "A")}},
        {"unfolded they are other points", ItemCode::NormalSection, heating, Joined(" a", "ke"), false, {}, {}},
        {"a name that joins no two points", ItemCode::NormalSection, heating, QStringLiteral("AKE"), false, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(Between(c.Type, c.Group, c.Name, c.Fold, c.Own), c.Found);
    }
}

TEST_F(ElementNamesTest, EveryEdgeOfBothTreesIsCaptionedByTheNameItsListShows)
{
    // Supply E—A—C1, return R1—B—V: the return tree grows from V, so it
    // meets its sections from their second point.
    AddSection(QStringLiteral("E"), QStringLiteral("A"), 10, QStringLiteral("DN20"));
    AddSection(QStringLiteral("A"), QStringLiteral("C1"), 5, QStringLiteral("DN15"));
    AddSection(QStringLiteral("B"), QStringLiteral("V"), 10, QStringLiteral("DN20"));
    AddSection(QStringLiteral("R1"), QStringLiteral("B"), 5, QStringLiteral("DN15"));
    AddConsumer(QStringLiteral("K1"), QStringLiteral("C1"), QStringLiteral("R1"), 5000, 10000);
    TNetwork n = Network(QStringLiteral("E"), QStringLiteral("V"));
    StoreAsListed(n);
    ASSERT_TRUE(n.Prepare(context, nullptr));

    std::set<QString> captions;
    for (const TNetworkTree &tree : n.Graf.Trees)
        for (qint32 i = 1; i < tree.GetNodeCount(); ++i) {
            const TGrafNode &node = tree.GetNode(i);
            const QString caption = node.Edge.Caption(context.GraphItems);
            EXPECT_EQ(caption, node.Edge.ItemRef.Name);
            captions.insert(caption);
        }
    EXPECT_EQ(captions, (std::set<QString>{Joined("E", "A"), Joined("A", "C1"), Joined("B", "V"), Joined("R1", "B")}));
    // The return tree's B hangs below V: the tree's own order would say V—B.
    const TNetworkTree &back = n.Graf.Trees[1];
    const qint32 b = back.FindNode(QStringLiteral("B"));
    ASSERT_GE(b, 1);
    EXPECT_EQ(back.GetNode(back.GetNode(b).Parent).Name, QStringLiteral("V"));
    EXPECT_EQ(back.GetNode(b).Edge.Caption(context.GraphItems), Joined("B", "V"));
    // The root has no edge and no element's name.
    EXPECT_TRUE(back.GetNode(0).Edge.Caption(context.GraphItems).isEmpty());
}

// Each kind of the elements' hydraulic warnings (23 + error bit) is named in
// the error list by what the warning says, in both languages: the warning's
// own text without the colon that a type name follows; no two alike.
TEST(HydraulicWarningKinds, EachIsNamedByTheWarningItself)
{
    for (const char *file : {"Magyar.xml", "English.xml"}) {
        SCOPED_TRACE(file);
        XmlDocument document;
        bool compressed = false;
        ASSERT_TRUE(LoadLanguageFile(document, QStringLiteral(KV_RESOURCES "/languages/") + QString::fromLatin1(file),
                                     compressed));
        TLanguage language;
        ASSERT_TRUE(language.ReadXML(document.DocumentElement()));
        const auto text = [&](const QString &key) {
            const auto found = language.Texts.find(key);
            EXPECT_NE(found, language.Texts.end()) << qPrintable(key);
            return found == language.Texts.end() ? QString() : found->second;
        };
        std::set<QString> names;
        // The bits below the medium's are kind 23 + bit; the pipe size bits
        // have kinds of their own.
        std::vector<std::pair<int, qint32>> kinds;
        for (int bit = 0; bit < ErrMediumUnusable; ++bit)
            kinds.emplace_back(bit, 23 + bit);
        kinds.emplace_back(ErrTubeSizeNone, TubeSizeNoneCheckerKind);
        kinds.emplace_back(ErrTubeSizeUnknown, TubeSizeUnknownCheckerKind);
        for (const auto &[bit, kindNumber] : kinds) {
            SCOPED_TRACE(bit);
            const QString kind = text(QStringLiteral("IDS_GLOBALERRORS+%1").arg(kindNumber));
            QString warning = text(QStringLiteral("IDS_HYDRAULICCALCERRORS+%1").arg(bit)).trimmed();
            if (warning.endsWith(QLatin1Char(':')))
                warning.chop(1);
            const QStringList parts = kind.split(QLatin1Char('\\'));
            ASSERT_EQ(parts.size(), 3);
            EXPECT_EQ(parts[2], warning.trimmed());
            // Under the same heading as the medium's warning.
            EXPECT_EQ(parts.mid(0, 2), text(QStringLiteral("IDS_GLOBALERRORS+%1").arg(MediumErrorCheckerKind))
                                           .split(QLatin1Char('\\'))
                                           .mid(0, 2));
            names.insert(parts[2]);
        }
        EXPECT_EQ(names.size(), kinds.size());
    }
}
