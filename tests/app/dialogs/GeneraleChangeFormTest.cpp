// The bulk change of chosen items driven offscreen through its controls:
// the kind box, the property rows of each kind, ticking in the tree, and OK
// with the records the items receive, what is written back and what is
// brought up to date afterwards. Small item kinds stand for rooms, circuits,
// rounds, consumers and sections: they apply their codes as the real classes
// do and log every list they receive.

#include "DialogsTestSupport.h"

#include "core/CheckerItems.h"
#include "app/checker/GlobalMessages.h"
#include "app/dialogs/GeneraleChangeForm.h"
#include "app/dialogs/Hierarchy.h"
#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "widgets/Help.h"
#include "storage/ProgramOptions.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <vector>

// gtest finds the printer of a record by its namespace.
void PrintTo(const GeneralChangeItem &c, std::ostream *os)
{
    *os << "{" << c.Code << ", " << c.Value << ", \"" << c.Text.toStdString() << "\"}";
}

namespace {

// One call of GeneralChange: which item, and the list it got.
struct Received {
    QString Name;
    qint16 FactoryType = 0;
    // A copy, so it can be compared after the form has built a new list or is gone.
    QList<GeneralChangeItem> Changes;
};
// Global because the form creates and destroys the items itself; the log has to outlive them. The
// fixture empties it before and after each test.
std::vector<Received> g_received;

// A stored item of any of the five kinds. Values holds its numbers by the
// code that sets them; a room also has a zone, a solar-gain switch, a count
// of floor-heating fields and the ID of its building. The circuits and
// rounds take part in the checker's recalculation and count it.
class BulkItem : public DBItem, public CheckerFloorHeatingRound, public CheckerOneTubeRound {
public:
    explicit BulkItem(qint16 factoryType = 0) : Factory(factoryType) {}

    // Decides which codes GeneralChange accepts. It is not part of the record, so whoever creates
    // the item must pass the right kind before loading.
    qint16 Factory;
    // A code that was never set has no entry. Tests use contains() to tell "not changed" from "set
    // to 0".
    QMap<qint16, float> Values;
    QString Zone;
    bool SunShine = false;
    // With 0 the room ignores the codes of floor-heating fields.
    qint32 Fields = 0;
    qint32 BuildingID = NoID;
    // Its own recalculation refuses its data.
    bool Refuses = false;
    // Its record cannot be read.
    bool Unreadable = false;
    // Stored in the record, so a test can read the count from a freshly loaded item after the
    // checker's own object is gone.
    qint32 Calculations = 0;

    // Reads the fields in exactly the order Save writes them; a field added to one must be added
    // to the other at the same place.
    bool Load(MyMemoryStream &s, qint16) override
    {
        qint32 n = 0;
        bool unreadable = false;
        // The flag stands first, so an unreadable record fails before anything else is taken from
        // the stream. The member Unreadable itself is not restored.
        StreamReadBool(s, unreadable);
        if (unreadable)
            return false;
        StreamReadInt(s, n);
        // Loading into a used item must not keep codes from its former contents.
        Values.clear();
        for (qint32 i = 0; i < n; ++i) {
            qint16 code = 0;
            float value = 0;
            StreamReadShort(s, code);
            StreamReadFloat(s, value);
            Values[code] = value;
        }
        s.ReadString(Zone);
        StreamReadBool(s, SunShine);
        StreamReadInt(s, Fields);
        StreamReadInt(s, BuildingID);
        StreamReadBool(s, Refuses);
        StreamReadInt(s, Calculations);
        return true;
    }

    bool Save(MyMemoryStream &s, bool writeVersion) override
    {
        // Written on request only. Load starts at the flag byte and does not read this number
        // itself.
        if (writeVersion)
            StreamWriteShort(s, 1);
        StreamWriteByte(s, Unreadable ? 1 : 0);
        // The count precedes the pairs, because Load has no other way to know where the map ends
        // and the zone begins.
        StreamWriteInt(s, qint32(Values.size()));
        for (auto it = Values.cbegin(); it != Values.cend(); ++it) {
            StreamWriteShort(s, it.key());
            StreamWriteFloat(s, it.value());
        }
        s.WriteString(Zone);
        StreamWriteByte(s, SunShine ? 1 : 0);
        StreamWriteInt(s, Fields);
        StreamWriteInt(s, BuildingID);
        StreamWriteByte(s, Refuses ? 1 : 0);
        StreamWriteInt(s, Calculations);
        return true;
    }

    // Applies the records this kind understands and skips the others. The result is true if at
    // least one record applied and the item does not refuse; the form stores an item only then.
    bool GeneralChange(const QList<GeneralChangeItem> &changes) override
    {
        // Logged before anything is applied, so items that ignore or refuse the change appear in
        // the log too.
        g_received.push_back({GetName(), Factory, changes});
        bool applied = false;
        for (const GeneralChangeItem &c : changes) {
            if (Factory == FactoryType::Room) {
                // The zone takes the typed text, not the number: "12" stays "12" and the record's
                // value is 0.
                if (c.Code == 29) {
                    Zone = c.Text;
                    applied = true;
                } else if (c.Code == 30) {
                    // A switch made from a number: 5, -2 and 0.5 all turn it on, and 0 turns it
                    // off.
                    SunShine = c.Value != 0;
                    applied = true;
                } else if (c.Code == 14 || c.Code == 15) {
                    Values[c.Code] = c.Value;
                    applied = true;
                } else if (FieldCodes().contains(c.Code) && Fields > 0) {
                    Values[c.Code] = c.Value;
                    applied = true;
                }
            } else if (OwnCodes().contains(c.Code)) {
                Values[c.Code] = c.Value;
                applied = true;
            }
        }
        // A refusing item has already changed its values in memory, so what keeps the change out
        // of the project is that the caller does not save it.
        return applied && !Refuses;
    }

    // Nothing to register; the item takes part in the check through Calculate alone.
    void RegisterFields(CheckerRegistry &, const QString &) override {}
    void RegisterRadiators(CheckerRegistry &, const QString &) override {}
    bool Calculate() override
    {
        // The higher count reaches the tests only if the item is written back afterwards, because
        // they read it from the record.
        ++Calculations;
        return true;
    }

private:
    // The codes a room accepts only when it has floor-heating fields.
    static QList<qint16> FieldCodes() { return {1, 2, 5, 6, 9, 10, 11}; }
    QList<qint16> OwnCodes() const
    {
        switch (Factory) {
        case FactoryType::FloorHeatingRound: return {3, 4, 7, 8};
        case FactoryType::OneTubeRound: return {12, 13};
        case FactoryType::Consumer: return {16, 17, 18, 19, 20, 21, 22, 23, 24};
        case FactoryType::NormalSection: return {26};
        // Rooms never get here, as GeneralChange handles them first. An item of an unknown kind
        // accepts no code.
        default: return {};
        }
    }
};

// Used for registering and for unregistering, so a kind added here is also removed after the test.
constexpr qint16 Factories[] = {FactoryType::Room, FactoryType::FloorHeatingRound, FactoryType::OneTubeRound,
                                FactoryType::Consumer, FactoryType::NormalSection};

// The kind box's rows.
enum Row { Rooms = 0, Circuits = 1, Rounds = 2, Consumers = 3, Sections = 4 };

// An expected record of a numeric row. It holds the evaluated number and the typed text, for
// example 45 with "3*15".
GeneralChangeItem Number(qint16 code, float value, const char *text)
{
    return {code, value, QString::fromUtf8(text)};
}

// An expected record of a text row, whose number stays 0.
GeneralChangeItem Text(qint16 code, const char *text)
{
    return {code, 0, QString::fromUtf8(text)};
}

class GeneraleChangeFormTest : public DialogsTest {
protected:
    GeneraleChangeFormTest()
    {
        // The program's own language file, so that the rows show its texts.
        Languages().ClearLanguages();
        // The restriction is lifted just for the scan and set again right after it, since
        // Languages() is shared state.
        Languages().RestrictPlainFiles = false;
        Languages().ScanLanguageFiles(QStringLiteral(KV_RESOURCES "/languages/*.xm?"));
        Languages().RestrictPlainFiles = true;
        // Selection goes by name and therefore has to follow the scan that finds the language.
        Languages().SelectLanguage(QStringLiteral("Magyar"));
        Languages().SelectSecondLanguage(QStringLiteral("Magyar"));
        // The kind is captured by value because the function is called long after the loop
        // variable has gone.
        for (qint16 f : Factories)
            RegisterDBItemKind(f, [f] { return new BulkItem(f); });
        Program().ProgramOptions = &m_options;
        // Project() creates the container on first use, so this line also opens it.
        Program().Project = &Project();
        g_received.clear();
        // The checker's flags and messages are global; a test that expects a fresh check must not
        // find an earlier one marked as done.
        GlobalMessages().ResetAll();
    }
    ~GeneraleChangeFormTest() override
    {
        // One test has removed the consumer kind already, so this loop may also meet a kind that
        // is no longer registered.
        for (qint16 f : Factories)
            UnregisterDBItemKind(f);
        // m_options is a member and is destroyed after this body, so the pointer must be withdrawn
        // here.
        Program().ProgramOptions = nullptr;
        GlobalMessages().ResetAll();
        g_received.clear();
    }

    // Takes the container's item code from the form's own table, so the tests store items under
    // the code the form looks for. Returns 0 for a kind that is not in the table.
    static qint16 ItemCodeOf(qint16 factory)
    {
        for (const GeneraleChangeKind &k : TGeneraleChangeForm::Kinds())
            if (k.FactoryType == factory)
                return k.ItemType;
        return 0;
    }

    // Stores the item under the group path ("" at the top, "A\B" below).
    void Add(const QString &path, const QString &name, BulkItem item)
    {
        const qint16 code = ItemCodeOf(item.Factory);
        // Groups are kept under the code just below that of their items. An empty path means group
        // 0, the top, and creates no group.
        const qint32 group = path.isEmpty() ? 0 : Project().GetOrCreateGroupPath(qint16(code - 1), path, QLatin1Char('\\'));
        // The container assigns the ID here; the item needs its name, ID and group before SaveToDB
        // can write it to this record.
        const qint32 id = Project().CreateItem(code, group, name);
        item.SetNameAndID(name, id);
        item.SetPath(QString(), group);
        item.SaveToDB(Project());
        // Keyed by the name alone, so two items in one test must not share a name, even in
        // different groups.
        m_groups[name] = group;
    }

    static BulkItem Room(qint32 fields, qint32 building)
    {
        BulkItem r(FactoryType::Room);
        r.Fields = fields;
        r.BuildingID = building;
        // A known starting height, so a test can see both the change to another value and the
        // return to 3.0 after an undo.
        r.Values[14] = 3.0f;
        return r;
    }

    // The item as it is stored now.
    BulkItem Stored(qint16 factory, const QString &name)
    {
        // Loads into a new object, so the result shows the record and not something left in
        // memory.
        BulkItem item(factory);
        // FindItem must come right before LoadFromRecord, which takes no name or ID and reads the
        // record just found. A name missing from m_groups is looked for in group 0.
        const bool found = Project().FindItem(ItemCodeOf(factory), m_groups.value(name), name);
        EXPECT_TRUE(found) << name.toStdString();
        if (found)
            item.LoadFromRecord(Project());
        // If the item was not found, an empty one is returned after the recorded failure, so the
        // caller's checks fail without a crash.
        return item;
    }

    // Rooms: "Konyha" and "Nappali" in "Földszint" of building 1, "Fürdő"
    // in "Emelet" of building 2, "Pince" at the top of building 1 without
    // floor-heating fields; a circuit, a round, two consumers and a section.
    void BuildProject()
    {
        Add(QStringLiteral("Földszint"), QStringLiteral("Konyha"), Room(2, 1));
        Add(QStringLiteral("Földszint"), QStringLiteral("Nappali"), Room(1, 1));
        Add(QStringLiteral("Emelet"), QStringLiteral("Fürdő"), Room(1, 2));
        Add(QString(), QStringLiteral("Pince"), Room(0, 1));
        Add(QString(), QStringLiteral("PK1"), BulkItem(FactoryType::FloorHeatingRound));
        Add(QString(), QStringLiteral("EK1"), BulkItem(FactoryType::OneTubeRound));
        Add(QStringLiteral("Gépház"), QStringLiteral("F1"), BulkItem(FactoryType::Consumer));
        BulkItem refusing(FactoryType::Consumer);
        // F2 is the consumer that receives a change but must not be written back.
        refusing.Refuses = true;
        Add(QStringLiteral("Gépház"), QStringLiteral("F2"), refusing);
        Add(QString(), QStringLiteral("Sz1"), BulkItem(FactoryType::NormalSection));
    }

    std::unique_ptr<TGeneraleChangeForm> MakeForm(QWidget *owner = nullptr)
    {
        GeneraleChangeServices services;
        // Adds the room's building unless the list has it already, so each building is
        // recalculated once. For rooms in buildings 2, 1, 1, 1 the list becomes 2, 1.
        services.AddBuildingReference = [this](DBItem &room, QList<Reference> &buildings) {
            auto &r = dynamic_cast<BulkItem &>(room);
            // Counted before the search for duplicates, so the number is that of rooms handed
            // over, not of buildings.
            ++m_referenceCalls;
            for (const Reference &b : buildings)
                if (b.ID == r.BuildingID)
                    return;
            Reference b;
            b.TypeCode = ItemCode::Building;
            b.ID = r.BuildingID;
            buildings << b;
        };
        services.RecalculateBuildings = [this](const QList<Reference> &buildings) {
            QList<qint32> ids;
            for (const Reference &b : buildings)
                ids << b.ID;
            // One inner list for each call. A comparison with {{2, 1}} therefore also proves that
            // there was a single call.
            m_recalculated << ids;
        };
        services.RefreshChildWindows = [this] { ++m_refreshes; };
        return std::make_unique<TGeneraleChangeForm>(owner, std::move(services));
    }

    // Returns the first match in tree order. After a miss it records a failure and returns null,
    // which callers do not check.
    static QTreeWidgetItem *NodeNamed(TGeneraleChangeForm &form, const QString &text)
    {
        for (QTreeWidgetItemIterator it(form.ItemView); *it; ++it)
            if ((*it)->text(0) == text)
                return *it;
        ADD_FAILURE() << "no node " << text.toStdString();
        return nullptr;
    }

    static void SetValue(TGeneraleChangeForm &form, int row, const QString &text)
    {
        form.DataGrid->item(row, 1)->setText(text);
    }

    static QStringList ReceivedNames()
    {
        QStringList names;
        for (const Received &r : g_received)
            names << r.Name;
        return names;
    }

    // A mouse event on the node, with or without Shift.
    static void Mouse(TGeneraleChangeForm &form, QEvent::Type type, QTreeWidgetItem *node, bool shift)
    {
        // The rectangle exists only for a node that is laid out and not inside a folded group, so
        // the form has to be shown and the tree expanded first.
        const QPoint at = form.ItemView->visualItemRect(node).center();
        // For a release the button is named as the cause but no longer counts as held, as in a
        // real event.
        QMouseEvent event(type, QPointF(at), QPointF(form.ItemView->viewport()->mapToGlobal(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          shift ? Qt::ShiftModifier : Qt::NoModifier);
        // Sent to the viewport, where an item view receives its mouse input, and handled before
        // the call returns, so the event can live on the stack.
        QApplication::sendEvent(form.ItemView->viewport(), &event);
    }

    // A double-click on the node as the tree gets it.
    static void DoubleClick(TGeneraleChangeForm &form, QTreeWidgetItem *node, bool shift)
    {
        // The order in which Qt delivers a real double-click. The first press matters, since the
        // form notes the Shift key on a press.
        Mouse(form, QEvent::MouseButtonPress, node, shift);
        Mouse(form, QEvent::MouseButtonRelease, node, shift);
        Mouse(form, QEvent::MouseButtonDblClick, node, shift);
        Mouse(form, QEvent::MouseButtonRelease, node, shift);
    }

    TProgramOptions m_options{TProgramOptions::NoLoad{}};
    // The group of each item stored by Add, by name; Stored needs it to find the item again.
    QMap<QString, qint32> m_groups;
    int m_referenceCalls = 0;
    QList<QList<qint32>> m_recalculated;
    int m_refreshes = 0;
};

// With English serving the user interface the texts the form builds itself
// come from the English language file.
TEST_F(GeneraleChangeFormTest, EnglishGivesTheFormsOwnTextsInEnglish)
{
    // The language must be chosen before the form is made, because the form sets its texts when it
    // is built.
    ASSERT_TRUE(SelectEnglishUserInterface(true));
    auto form = MakeForm();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("General data change"));
    EXPECT_EQ(form->SelectedButton->text(), QStringLiteral("Only the selected ones"));
    EXPECT_EQ(form->ReverseSelectionItem->text(), QStringLiteral("Invert the selection"));
    EXPECT_EQ(form->Cancel->text(), QStringLiteral("Close"));
}

TEST_F(GeneraleChangeFormTest, OpensWithTheFiveKindsNoneChosenAndAnEmptyTable)
{
    auto form = MakeForm();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Általános adatcsere"));
    QStringList kinds;
    for (int i = 0; i < form->ItemType->count(); ++i)
        kinds << form->ItemType->itemText(i);
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("Helyiségek"), QStringLiteral("Padlófűtési körök"),
                                  QStringLiteral("Egycsöves körök"), QStringLiteral("Fogyasztók"),
                                  QStringLiteral("Csőszakaszok")}));
    EXPECT_FALSE(form->ItemType->isEditable());
    EXPECT_EQ(form->ItemType->currentIndex(), -1);
    EXPECT_EQ(form->KindIndex, -1);
    EXPECT_FALSE(form->ShiftDown);
    EXPECT_FALSE(form->Hierarchy);
    EXPECT_TRUE(form->Changes.isEmpty());
    EXPECT_FALSE(form->Saved);
    EXPECT_TRUE(form->AllButton->isChecked());
    EXPECT_FALSE(form->SelectedButton->isChecked());
    EXPECT_EQ(form->ItemView->topLevelItemCount(), 0);
    EXPECT_EQ(form->DataGrid->rowCount(), 0);
    EXPECT_EQ(form->DataGrid->columnCount(), 2);
    EXPECT_EQ(form->DataGrid->columnWidth(0), 250);
    EXPECT_EQ(form->DataGrid->columnWidth(1), 50);
    EXPECT_EQ(form->Cancel->text(), QStringLiteral("Bezár"));
    EXPECT_EQ(form->ReverseSelectionItem->text(), QStringLiteral("Kijelölések átfordítása"));
    EXPECT_TRUE(form->OK->isDefault());

    // Without a kind OK does nothing.
    form->OK->click();
    EXPECT_EQ(form->result(), 0);
    EXPECT_TRUE(form->StatusBar->text().isEmpty());
    EXPECT_TRUE(m_prompts.Messages.isEmpty());

    // Starts at a value that is not the expected one, so a launcher that was never called is
    // noticed.
    qint32 context = -1;
    const HelpLauncher previous = SetHelpLauncher([&](const THelpRequest &r) { context = r.Context; });
    form->Help->click();
    // The launcher refers to the local variable above and is put back before the rest of the test
    // runs.
    SetHelpLauncher(previous);
    EXPECT_EQ(context, 141);

    form->Cancel->click();
    EXPECT_EQ(form->result(), IDCANCEL);
}

TEST_F(GeneraleChangeFormTest, EachKindShowsItsOwnPropertyRowsInTableOrder)
{
    // These positions are the grid rows that the other tests write to. For rooms, row 0 is code
    // 14, row 2 is 29, row 3 is 30, row 4 is 1, row 5 is 2 and row 10 is 11.
    const std::vector<std::pair<int, QList<qint16>>> cases = {
        {Rooms, {14, 15, 29, 30, 1, 2, 9, 5, 6, 10, 11}},
        {Circuits, {3, 4, 7, 8}},
        {Rounds, {12, 13}},
        {Consumers, {16, 17, 18, 19, 20, 21, 22, 23, 24}},
        {Sections, {26}},
    };
    auto form = MakeForm();
    for (const auto &[row, codes] : cases) {
        SCOPED_TRACE(row);
        form->ItemType->setCurrentIndex(row);
        EXPECT_EQ(form->KindIndex, row);
        ASSERT_EQ(form->DataGrid->rowCount(), codes.size());
        for (int i = 0; i < codes.size(); ++i) {
            const QString key = QStringLiteral("IDS_GENERALECHANGEDATA+") + QString::number(codes[i]);
            const QString text = Tr(key);
            // Checked separately, because a missing text would be empty on both sides and the
            // comparison below would still pass.
            EXPECT_FALSE(text.isEmpty()) << key.toStdString() << " has no text";
            EXPECT_EQ(form->DataGrid->item(i, 0)->text(), text);
            EXPECT_FALSE(form->DataGrid->item(i, 0)->flags() & Qt::ItemIsEditable);
            EXPECT_TRUE(form->DataGrid->item(i, 1)->flags() & Qt::ItemIsEditable);
            EXPECT_TRUE(form->DataGrid->item(i, 1)->text().isEmpty());
        }
    }
    EXPECT_EQ(Tr(QStringLiteral("IDS_GENERALECHANGEDATA+14")), QStringLiteral("Helyiség magassága [m]"));
    EXPECT_FALSE(Tr(QStringLiteral("IDS_GENERALECHANGEENDED")).isEmpty());
}

TEST_F(GeneraleChangeFormTest, TheTreeHoldsTheKindsGroupsAndItemsUncheckedAndSorted)
{
    BuildProject();
    auto form = MakeForm();
    // Set before the kind is chosen, to show further down that choosing a kind goes back to all
    // items. Tests that need the ticked items therefore press this button after the kind.
    form->SelectedButton->setChecked(true);
    form->ItemType->setCurrentIndex(Rooms);

    ASSERT_EQ(form->ItemView->topLevelItemCount(), 1);
    QTreeWidgetItem *root = form->ItemView->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("Helyiségek"));
    EXPECT_EQ(THierarchy::NodeData(root), 0);
    EXPECT_TRUE(root->isExpanded());
    QStringList shape;
    for (QTreeWidgetItemIterator it(form->ItemView); *it; ++it) {
        EXPECT_EQ(THierarchy::NodeState(*it), THierarchy::Unchecked) << (*it)->text(0).toStdString();
        shape << QString(THierarchy::IsGroupNode(*it) ? QStringLiteral("+") : QStringLiteral("-")) + (*it)->text(0);
    }
    // Groups come before items at each level and both are sorted by name, so "Pince" at the top
    // level follows the two groups.
    EXPECT_EQ(shape, (QStringList{"+Helyiségek", "+Emelet", "-Fürdő", "+Földszint", "-Konyha", "-Nappali", "-Pince"}));
    ASSERT_TRUE(form->Hierarchy);
    EXPECT_EQ(form->Hierarchy->View, form->ItemView);
    EXPECT_EQ(form->Hierarchy->Container, nullptr);
    EXPECT_TRUE(form->AllButton->isChecked());

    // Another kind replaces tree and rows; what was typed is gone.
    SetValue(*form, 0, QStringLiteral("2,5"));
    // The address is kept for comparison only: the same object afterwards means that the tree was
    // not rebuilt.
    THierarchy *before = form->Hierarchy.get();
    form->ItemTypeChange(); // the same kind again: nothing happens
    EXPECT_EQ(form->Hierarchy.get(), before);
    EXPECT_EQ(form->DataGrid->item(0, 1)->text(), QStringLiteral("2,5"));
    form->ItemType->setCurrentIndex(Consumers);
    QStringList consumers;
    for (QTreeWidgetItemIterator it(form->ItemView); *it; ++it)
        consumers << (*it)->text(0);
    EXPECT_EQ(consumers, (QStringList{"Fogyasztók", "Gépház", "F1", "F2"}));
    form->ItemType->setCurrentIndex(Rooms);
    EXPECT_TRUE(form->DataGrid->item(0, 1)->text().isEmpty());
    // With no value filled in, OK calls no item and leaves the dialog open.
    form->OK->click();
    EXPECT_TRUE(g_received.empty());
    EXPECT_EQ(form->result(), 0);
}

TEST_F(GeneraleChangeFormTest, OkHandsEveryRoomTheFilledRowsAsRecordsAndStoresWhatChanged)
{
    BuildProject();
    auto form = MakeForm();
    form->ItemType->setCurrentIndex(Rooms);
    // Rows: 0 height, 2 zone, 3 solar gain, 4 heating forward of the fields.
    SetValue(*form, 0, QStringLiteral("2,8"));
    // A number typed into a text row must arrive as text, so the expected record carries "12" and
    // the value 0.
    SetValue(*form, 2, QStringLiteral("12"));
    SetValue(*form, 3, QStringLiteral("5"));
    // Value cells accept expressions; 3*15 arrives as 45, with the typed text kept beside it.
    SetValue(*form, 4, QStringLiteral("3*15"));
    form->OK->click();

    // One record for each filled row, in the order of the rows; empty rows give none.
    const QList<GeneralChangeItem> expected = {Number(14, 2.8f, "2,8"), Text(29, "12"), Number(30, 5, "5"),
                                               Number(1, 45, "3*15")};
    EXPECT_EQ(form->Changes, expected);
    // Every room, checked or not, in tree order.
    EXPECT_EQ(ReceivedNames(), (QStringList{"Fürdő", "Konyha", "Nappali", "Pince"}));
    for (const Received &r : g_received) {
        EXPECT_EQ(r.FactoryType, FactoryType::Room);
        EXPECT_EQ(r.Changes, expected) << r.Name.toStdString();
    }
    const BulkItem kitchen = Stored(FactoryType::Room, QStringLiteral("Konyha"));
    // An exact comparison is right here, as the number is written and read as a float without any
    // conversion to text.
    EXPECT_EQ(kitchen.Values.value(14), 2.8f);
    EXPECT_EQ(kitchen.Zone, QStringLiteral("12"));
    EXPECT_TRUE(kitchen.SunShine);
    EXPECT_EQ(kitchen.Values.value(1), 45.0f);
    const BulkItem cellar = Stored(FactoryType::Room, QStringLiteral("Pince"));
    EXPECT_EQ(cellar.Values.value(14), 2.8f);
    EXPECT_FALSE(cellar.Values.contains(1)); // no fields to change
    EXPECT_TRUE(form->Saved);
    EXPECT_EQ(form->result(), IDOK);
    // Each building that holds a changed room once, recalculated once; the
    // windows refreshed; no message.
    EXPECT_EQ(m_recalculated, (QList<QList<qint32>>{{2, 1}}));
    EXPECT_EQ(m_refreshes, 1);
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    // The circuits and rounds are recalculated through the checker whatever
    // the kind; the checker is current afterwards.
    EXPECT_EQ(Stored(FactoryType::FloorHeatingRound, QStringLiteral("PK1")).Calculations, 1);
    EXPECT_EQ(Stored(FactoryType::OneTubeRound, QStringLiteral("EK1")).Calculations, 1);
    EXPECT_NE(GlobalMessages().DoneFlags & TGlobalMessages::CrossChecked, 0);
}

TEST_F(GeneraleChangeFormTest, FieldValuesLeaveRoomsWithoutFieldsAndTheirBuildingsAlone)
{
    // Three rooms in three buildings, of which only the one in building 3 has fields, so the list
    // of buildings shows whose change was applied.
    Add(QString(), QStringLiteral("Pince"), Room(0, 1));
    Add(QString(), QStringLiteral("Kazánház"), Room(0, 2));
    Add(QString(), QStringLiteral("Iroda"), Room(1, 3));
    auto form = MakeForm();
    form->ItemType->setCurrentIndex(Rooms);
    // Filled before row 5 on purpose; the records still come out in row order, code 2 ahead of
    // code 11.
    SetValue(*form, 10, QStringLiteral("0,35")); // transmittance toward the other side
    SetValue(*form, 5, QStringLiteral("30"));    // heating return of the fields
    form->OK->click();

    const QList<GeneralChangeItem> expected = {Number(2, 30, "30"), Number(11, 0.35f, "0,35")};
    ASSERT_EQ(g_received.size(), 3u);
    for (const Received &r : g_received)
        EXPECT_EQ(r.Changes, expected);
    EXPECT_EQ(Stored(FactoryType::Room, QStringLiteral("Iroda")).Values.value(11), 0.35f);
    EXPECT_FALSE(Stored(FactoryType::Room, QStringLiteral("Pince")).Values.contains(2));
    // The service is asked only about the room that changed, although three rooms received the
    // records.
    EXPECT_EQ(m_referenceCalls, 1);
    EXPECT_EQ(m_recalculated, (QList<QList<qint32>>{{3}}));

    // Nothing changes at all: the buildings are not recalculated, not even
    // as "all of them".
    m_recalculated.clear();
    auto second = MakeForm();
    second->ItemType->setCurrentIndex(Rooms);
    second->SelectedButton->setChecked(true);
    // Ticks a room without fields, so that the one item handed the value cannot use it.
    THierarchy::SetNodeState(NodeNamed(*second, QStringLiteral("Pince")), THierarchy::Checked);
    SetValue(*second, 4, QStringLiteral("40"));
    second->OK->click();
    // The log still holds the three rooms of the first press, which are skipped here.
    EXPECT_EQ(ReceivedNames().mid(3), QStringList{"Pince"});
    EXPECT_FALSE(second->Saved);
    EXPECT_TRUE(m_recalculated.isEmpty());
    // OK closes the dialog even when no item was changed; Saved is what tells the two cases apart.
    EXPECT_EQ(second->result(), IDOK);
}

TEST_F(GeneraleChangeFormTest, AnyNonZeroNumberSwitchesTheSolarGainOnAndZeroOff)
{
    const std::vector<std::pair<const char *, bool>> cases = {
        {"0", false}, {"1", true}, {"-2", true}, {"0,5", true}, {"2-2", false}};
    for (const auto &[text, on] : cases) {
        SCOPED_TRACE(text);
        m_groups.clear();
        BulkItem room = Room(0, 1);
        // Starts from the opposite state, so a case cannot pass merely because nothing happened.
        room.SunShine = !on;
        const QString name = QStringLiteral("R") + QString::fromUtf8(text);
        Add(QString(), name, room);
        auto form = MakeForm();
        form->ItemType->setCurrentIndex(Rooms);
        form->SelectedButton->setChecked(true);
        // The rooms of earlier cases stay in the project; ticking just this one keeps them out of
        // the change.
        THierarchy::SetNodeState(NodeNamed(*form, name), THierarchy::Checked);
        SetValue(*form, 3, QString::fromUtf8(text));
        form->OK->click();
        EXPECT_EQ(Stored(FactoryType::Room, name).SunShine, on);
    }
}

TEST_F(GeneraleChangeFormTest, DoubleClicksTickItemsAndShiftDoubleClicksWholeGroups)
{
    BuildProject();
    auto form = MakeForm();
    // Needed for the mouse events: without a layout the nodes have no positions to click on.
    form->show();
    form->ItemType->setCurrentIndex(Rooms);
    QTreeWidgetItem *groundFloor = NodeNamed(*form, QStringLiteral("Földszint"));
    QTreeWidgetItem *kitchen = NodeNamed(*form, QStringLiteral("Konyha"));
    QTreeWidgetItem *bath = NodeNamed(*form, QStringLiteral("Fürdő"));
    form->ItemView->expandAll();

    // A plain double-click on a group only folds it.
    DoubleClick(*form, groundFloor, false);
    // The form keeps the Shift state of the last press, and that state decides whether a group may
    // fold.
    EXPECT_FALSE(form->ShiftDown);
    EXPECT_FALSE(groundFloor->isExpanded());
    EXPECT_EQ(THierarchy::NodeState(groundFloor), THierarchy::Unchecked);
    EXPECT_TRUE(form->AllButton->isChecked());
    DoubleClick(*form, groundFloor, false);
    EXPECT_TRUE(groundFloor->isExpanded());

    // With Shift the group is ticked as a whole and stays open.
    DoubleClick(*form, groundFloor, true);
    EXPECT_TRUE(form->ShiftDown);
    EXPECT_TRUE(groundFloor->isExpanded());
    EXPECT_EQ(THierarchy::NodeState(groundFloor), THierarchy::Checked);
    EXPECT_EQ(THierarchy::NodeState(kitchen), THierarchy::Checked);
    EXPECT_TRUE(form->SelectedButton->isChecked());
    // While Shift was down at the last press, a group does not fold.
    groundFloor->setExpanded(false);
    EXPECT_TRUE(groundFloor->isExpanded());

    // A double-click on an item ticks it and switches to the ticked items.
    form->AllButton->setChecked(true);
    DoubleClick(*form, bath, false);
    EXPECT_FALSE(form->ShiftDown);
    EXPECT_EQ(THierarchy::NodeState(bath), THierarchy::Checked);
    // The bath is the only room of its group, so ticking it completes the group.
    EXPECT_EQ(THierarchy::NodeState(NodeNamed(*form, QStringLiteral("Emelet"))), THierarchy::Checked);
    EXPECT_TRUE(form->SelectedButton->isChecked());
    DoubleClick(*form, kitchen, false);
    EXPECT_EQ(THierarchy::NodeState(kitchen), THierarchy::Unchecked);
    // Nappali is still ticked from the Shift double-click, so the group drops to the mixed state
    // and not to unticked.
    EXPECT_EQ(THierarchy::NodeState(groundFloor), THierarchy::PartlyChecked);
    // The last press came without Shift, so folding works again.
    groundFloor->setExpanded(false);
    EXPECT_FALSE(groundFloor->isExpanded());

    // Only the ticked rooms are changed.
    SetValue(*form, 1, QStringLiteral("2,6"));
    form->OK->click();
    // The bath was ticked on its own, and Nappali remains from the group after the kitchen was
    // unticked.
    EXPECT_EQ(ReceivedNames(), (QStringList{"Fürdő", "Nappali"}));
    EXPECT_EQ(g_received[0].Changes, (QList<GeneralChangeItem>{Number(15, 2.6f, "2,6")}));
    EXPECT_FALSE(Stored(FactoryType::Room, QStringLiteral("Konyha")).Values.contains(15));
    EXPECT_EQ(Stored(FactoryType::Room, QStringLiteral("Nappali")).Values.value(15), 2.6f);
}

TEST_F(GeneraleChangeFormTest, ReversingTheSelectionFlipsTicksButKeepsMixedGroupsAndTheChoice)
{
    BuildProject();
    auto form = MakeForm();
    form->ItemType->setCurrentIndex(Rooms);
    QTreeWidgetItem *kitchen = NodeNamed(*form, QStringLiteral("Konyha"));
    QTreeWidgetItem *groundFloor = NodeNamed(*form, QStringLiteral("Földszint"));
    // Ticks the room through the hierarchy and not with the mouse, so the form does not switch to
    // the ticked items.
    form->Hierarchy->ToggleNode(kitchen);
    ASSERT_EQ(THierarchy::NodeState(groundFloor), THierarchy::PartlyChecked);
    form->ReverseSelectionItem->trigger();
    EXPECT_EQ(THierarchy::NodeState(kitchen), THierarchy::Unchecked);
    EXPECT_EQ(THierarchy::NodeState(NodeNamed(*form, QStringLiteral("Nappali"))), THierarchy::Checked);
    EXPECT_EQ(THierarchy::NodeState(NodeNamed(*form, QStringLiteral("Fürdő"))), THierarchy::Checked);
    EXPECT_EQ(THierarchy::NodeState(NodeNamed(*form, QStringLiteral("Pince"))), THierarchy::Checked);
    // One of the two rooms was ticked before and the other one is now, so the group stays mixed.
    EXPECT_EQ(THierarchy::NodeState(groundFloor), THierarchy::PartlyChecked);
    // Unlike a double-click, reversing leaves the choice between all and ticked items alone.
    EXPECT_TRUE(form->AllButton->isChecked());

    form->SelectedButton->setChecked(true);
    SetValue(*form, 2, QStringLiteral("Z2"));
    form->OK->click();
    EXPECT_EQ(ReceivedNames(), (QStringList{"Fürdő", "Nappali", "Pince"}));
    EXPECT_EQ(Stored(FactoryType::Room, QStringLiteral("Fürdő")).Zone, QStringLiteral("Z2"));
    EXPECT_TRUE(Stored(FactoryType::Room, QStringLiteral("Konyha")).Zone.isEmpty());
}

TEST_F(GeneraleChangeFormTest, AValueThatIsNoNumberStopsBeforeAnyItemIsTouched)
{
    BuildProject();
    auto form = MakeForm();
    form->ItemType->setCurrentIndex(Consumers);
    SetValue(*form, 0, QStringLiteral("70"));
    // The last two characters are letters, not zeros. Row 0 is valid and comes earlier, which
    // shows that one bad row holds back the good ones too.
    SetValue(*form, 2, QStringLiteral("12OO"));
    QString parserMessage;
    // The expected message is taken from the parser itself, so the test does not depend on its
    // wording.
    try {
        ParseValue(QStringLiteral("12OO"), PV_ANY, false);
    } catch (const Exception &e) {
        parserMessage = e.Message();
    }
    ASSERT_FALSE(parserMessage.isEmpty());
    form->OK->click();
    EXPECT_EQ(form->StatusBar->text(), parserMessage);
    // Values are parsed before any item is handed a list, so after a failure there is neither a
    // partial list nor a partly changed project.
    EXPECT_TRUE(form->Changes.isEmpty());
    EXPECT_TRUE(g_received.empty());
    EXPECT_EQ(m_refreshes, 0);
    EXPECT_EQ(form->result(), 0);
    // The checker's recalculation is also left out when a value is refused.
    EXPECT_EQ(Stored(FactoryType::FloorHeatingRound, QStringLiteral("PK1")).Calculations, 0);

    // Corrected, the next OK empties the status bar and applies.
    SetValue(*form, 2, QStringLiteral("1200"));
    form->OK->click();
    EXPECT_TRUE(form->StatusBar->text().isEmpty());
    EXPECT_EQ(g_received.size(), 2u);
    EXPECT_EQ(form->result(), IDOK);
}

TEST_F(GeneraleChangeFormTest, OtherKindsGetTheirOwnCodesAndAnItemThatRefusesIsNotStored)
{
    struct Case {
        int Row;
        qint16 Factory;
        int GridRow;
        const char *Text;
        GeneralChangeItem Expected;
        const char *Name;
    };
    // The grid row is the place of the code in its kind's list, for instance row 8 of the
    // consumers is code 24. Point, comma and brackets are all accepted: (3+4)/2 gives 3.5.
    const std::vector<Case> cases = {
        {Circuits, FactoryType::FloorHeatingRound, 3, "16", Number(8, 16, "16"), "PK1"},
        {Rounds, FactoryType::OneTubeRound, 0, "80.5", Number(12, 80.5f, "80.5"), "EK1"},
        {Consumers, FactoryType::Consumer, 8, "12,5", Number(24, 12.5f, "12,5"), "F1"},
        {Sections, FactoryType::NormalSection, 0, "(3+4)/2", Number(26, 3.5f, "(3+4)/2"), "Sz1"},
    };
    // Built once for the four cases, so the calculation counts add up over them to the 4 checked
    // at the end.
    BuildProject();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        g_received.clear();
        m_recalculated.clear();
        auto form = MakeForm();
        form->ItemType->setCurrentIndex(c.Row);
        SetValue(*form, c.GridRow, QString::fromUtf8(c.Text));
        form->OK->click();
        ASSERT_FALSE(g_received.empty());
        for (const Received &r : g_received) {
            EXPECT_EQ(r.FactoryType, c.Factory);
            EXPECT_EQ(r.Changes, QList<GeneralChangeItem>{c.Expected});
        }
        EXPECT_EQ(Stored(c.Factory, QString::fromUtf8(c.Name)).Values.value(c.Expected.Code), c.Expected.Value);
        EXPECT_TRUE(form->Saved);
        EXPECT_TRUE(m_recalculated.isEmpty()); // no building for these kinds
    }
    // The consumer whose calculation refused was handed the change but not
    // written back.
    EXPECT_FALSE(Stored(FactoryType::Consumer, QStringLiteral("F2")).Values.contains(24));
    // Every OK recalculated the circuits and rounds through the checker (the
    // circuit's own change stored before that).
    EXPECT_EQ(Stored(FactoryType::FloorHeatingRound, QStringLiteral("PK1")).Calculations, 4);
    EXPECT_EQ(Stored(FactoryType::OneTubeRound, QStringLiteral("EK1")).Calculations, 4);
}

TEST_F(GeneraleChangeFormTest, ItemsGoneOrUnreadableAreSkipped)
{
    BuildProject();
    // Building 4 belongs to this room alone; its absence from the recalculated list shows that the
    // room was passed over.
    BulkItem broken = Room(1, 4);
    broken.Unreadable = true;
    Add(QString(), QStringLiteral("Sérült"), broken);
    auto form = MakeForm();
    form->ItemType->setCurrentIndex(Rooms);
    // Deleted after the tree was filled, so its node is still there and OK meets an item that no
    // longer exists.
    ASSERT_TRUE(Project().DeleteItem(ItemCode::Room, m_groups.value(QStringLiteral("Nappali")), QStringLiteral("Nappali")));
    SetValue(*form, 0, QStringLiteral("2,7"));
    m_prompts.Messages.clear();
    form->OK->click();
    EXPECT_EQ(ReceivedNames(), (QStringList{"Fürdő", "Konyha", "Pince"}));
    // Skipping must not bring the room back by saving it again.
    EXPECT_FALSE(Project().FindItem(ItemCode::Room, m_groups.value(QStringLiteral("Nappali")), QStringLiteral("Nappali")));
    EXPECT_EQ(m_recalculated, (QList<QList<qint32>>{{2, 1}}));
    EXPECT_EQ(form->result(), IDOK);
}

TEST_F(GeneraleChangeFormTest, AKindThatIsNotPartOfTheProgramSaysSoAndChangesNothing)
{
    BuildProject();
    // The box still offers the kind, but no object can be created for its records.
    UnregisterDBItemKind(FactoryType::Consumer);
    auto form = MakeForm();
    form->ItemType->setCurrentIndex(Consumers);
    SetValue(*form, 2, QStringLiteral("1500"));
    form->OK->click();
    EXPECT_EQ(form->StatusBar->text(), Tr(QStringLiteral("IDS_NOTAVAILABLE")));
    EXPECT_FALSE(form->Saved);
    EXPECT_EQ(form->result(), 0);
    EXPECT_EQ(m_refreshes, 0);
}

TEST_F(GeneraleChangeFormTest, WithMultiChangeTheDialogStaysOpenAndAllPressesAreOneUndoStep)
{
    BuildProject();
    m_options.EnabledMultiChange = true;
    QMainWindow main;
    // The owner's title is expected as the caption of the closing message.
    main.setWindowTitle(QStringLiteral("Kalvend rúvel - Ház"));
    auto form = MakeForm(&main);

    // Taken after the project is built, so the steps of that work do not count.
    const qsizetype stepsBefore = Project().UndoList().size();
    // Opened by the test around both presses. The form stores within this session, which makes the
    // two changes a single undo step.
    Project().BeginSession(QStringLiteral("Általános módosítás"));
    form->ItemType->setCurrentIndex(Sections);
    SetValue(*form, 0, QStringLiteral("4"));
    form->OK->click();
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_EQ(m_prompts.Messages[0].Text, Tr(QStringLiteral("IDS_GENERALECHANGEENDED")));
    EXPECT_EQ(m_prompts.Messages[0].Flags, MB_OK);
    EXPECT_EQ(m_prompts.Messages[0].Caption, QStringLiteral("Kalvend rúvel - Ház"));
    // With this option a successful OK reports by message and does not close the dialog.
    EXPECT_EQ(form->result(), 0);
    // Values and kind stay for the next press.
    EXPECT_EQ(form->DataGrid->item(0, 1)->text(), QStringLiteral("4"));
    form->ItemType->setCurrentIndex(Rooms);
    SetValue(*form, 0, QStringLiteral("2,9"));
    form->OK->click();
    EXPECT_EQ(m_prompts.Messages.size(), 2);
    EXPECT_TRUE(form->Saved);
    form->Cancel->click();
    // Cancel only closes the dialog; what the two presses stored stays, as the checks below show.
    EXPECT_EQ(form->result(), IDCANCEL);
    Project().EndSession();

    EXPECT_EQ(Stored(FactoryType::NormalSection, QStringLiteral("Sz1")).Values.value(26), 4.0f);
    EXPECT_EQ(Stored(FactoryType::Room, QStringLiteral("Konyha")).Values.value(14), 2.9f);
    ASSERT_EQ(Project().UndoList().size(), stepsBefore + 1);
    EXPECT_EQ(Project().UndoList().first().Name, QStringLiteral("Általános módosítás"));
    // One undo takes back the section and the rooms together, and the height returns to the 3.0
    // the rooms were created with.
    ASSERT_TRUE(Project().Undo());
    EXPECT_FALSE(Stored(FactoryType::NormalSection, QStringLiteral("Sz1")).Values.contains(26));
    EXPECT_EQ(Stored(FactoryType::Room, QStringLiteral("Konyha")).Values.value(14), 3.0f);
}

TEST_F(GeneraleChangeFormTest, ExecuteReportsOkAndWhetherItemsWereStored)
{
    BuildProject();
    // Execute makes the form itself, so the test reaches it through the runner, which acts as the
    // user and returns the dialog's result.
    ScopedModalRunner runner([](QDialog &dialog) {
        auto &form = dynamic_cast<TGeneraleChangeForm &>(dialog);
        form.ItemType->setCurrentIndex(Sections);
        form.DataGrid->item(0, 1)->setText(QStringLiteral("6"));
        form.OK->click();
        return form.result();
    });
    // Empty services are enough for sections, which belong to no building.
    const GeneraleChangeOutcome ok = TGeneraleChangeForm::Execute(nullptr, {});
    EXPECT_TRUE(ok.Ok);
    EXPECT_TRUE(ok.Saved);
    EXPECT_EQ(Stored(FactoryType::NormalSection, QStringLiteral("Sz1")).Values.value(26), 6.0f);

    // Installed while the first runner still exists; the newer one handles the next dialog.
    ScopedModalRunner closing([](QDialog &dialog) {
        auto &form = dynamic_cast<TGeneraleChangeForm &>(dialog);
        form.Cancel->click();
        return form.result();
    });
    const GeneraleChangeOutcome closed = TGeneraleChangeForm::Execute(nullptr, {});
    EXPECT_FALSE(closed.Ok);
    EXPECT_FALSE(closed.Saved);
}

} // namespace
