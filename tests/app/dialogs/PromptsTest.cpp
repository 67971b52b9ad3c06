// The common prompts: the naming rules of the new-group prompt in both modes,
// the text prompt, the overwrite answers of a batch and the switch-off box.

#include "DialogsTestSupport.h"

#include "app/dialogs/ComplexMessageForm.h"
#include "app/dialogs/Hierarchy.h"
#include "app/dialogs/NewAnsiStringForm.h"
#include "app/dialogs/NewGroupForm.h"
#include "app/dialogs/OverWriteForm.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "widgets/Help.h"
#include "storage/ProgramOptions.h"
#include "support/ReachableBoxes.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {

using PromptsTest = DialogsTest;

constexpr qint16 Group = ItemCode::RoomGroup;
constexpr qint16 Item = ItemCode::Room;

// Types the name and presses OK; the result is the modal result, 0 while
// the dialog stays open.
int TypeAndPress(TNewGroupForm &form, const QString &name)
{
    form.setResult(0);
    form.Name->setText(name);
    form.OK->click();
    return form.result();
}

TEST_F(PromptsTest, NewGroupNamesFollowTheRulesOfTheContainer)
{
    TDataModuleForm &p = Project();
    std::unique_ptr<TNewGroupForm> form(TNewGroupForm::CreateWithName(nullptr, QString(), true, 0, Group, &p));
    EXPECT_FALSE(form->OK->isEnabled());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Új csoport létrehozása"));

    // Trailing blanks go, leading blanks stay.
    EXPECT_EQ(TypeAndPress(*form, QStringLiteral("Boiler room  ")), IDOK);
    EXPECT_EQ(form->NewName, QStringLiteral("Boiler room"));
    ASSERT_TRUE(p.FindItem(Group, 0, QStringLiteral("Boiler room")));
    EXPECT_EQ(form->CreatedItem, p.CurrentItemID());
    EXPECT_EQ(TypeAndPress(*form, QStringLiteral("  Boiler room")), IDOK);
    EXPECT_TRUE(p.FindItem(Group, 0, QStringLiteral("  Boiler room")));

    // Blanks only enable OK, which then does nothing.
    form->Name->setText(QStringLiteral("   "));
    EXPECT_TRUE(form->OK->isEnabled());
    EXPECT_EQ(TypeAndPress(*form, QStringLiteral("   ")), 0);
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    form->Name->clear();
    EXPECT_FALSE(form->OK->isEnabled());

    EXPECT_EQ(TypeAndPress(*form, QStringLiteral("A\\B")), 0);
    EXPECT_EQ(TypeAndPress(*form, QStringLiteral("Boiler room")), 0);
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("IDS_NAMEPROHIBITEDCHARS"), QStringLiteral("IDS_GROUPNAMEEXIST")}));
    EXPECT_EQ(m_prompts.Messages.last().Flags, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_TRUE(m_prompts.Messages.last().Caption.isEmpty()); // the main window's caption
    EXPECT_EQ(form->Name->text(), QStringLiteral("Boiler room")); // the text stays for the user to mend

    // 33 characters cannot be typed; 32 are taken.
    const QString name32 = QStringLiteral("Kazánház, első emelet, keleti sz");
    ASSERT_EQ(name32.size(), 32);
    form->Name->setText(name32 + QStringLiteral("A"));
    EXPECT_EQ(form->Name->text(), name32);
    EXPECT_EQ(TypeAndPress(*form, name32 + QStringLiteral("árny A")), IDOK);
    EXPECT_EQ(form->NewName, name32);
    // A second long name that agrees in its first 32 characters would collide
    // once cut: it is refused, not stored twice.
    std::unique_ptr<TNewGroupForm> again(
        TNewGroupForm::CreateWithName(nullptr, name32 + QStringLiteral("árny B"), true, 0, Group, &p));
    EXPECT_EQ(again->Name->text(), name32);
    EXPECT_FALSE(again->OK->isEnabled()); // waits for an edit
    again->OK->click();
    EXPECT_EQ(again->result(), 0);
    EXPECT_EQ(TypeAndPress(*again, name32 + QStringLiteral("árny B")), 0);
    EXPECT_EQ(Shown().last(), QStringLiteral("IDS_GROUPNAMEEXIST"));
    QList<Reference> groups;
    p.ListItems(Group, groups);
    EXPECT_EQ(groups.size(), 3);
}

// The name field stops at the container's 32 characters as it is typed and
// says its limit under it (and in its tooltip); once the name reaches it,
// the text says that it has. In both languages of the program.
TEST_F(PromptsTest, TheNameFieldSaysItsLimitAndWhenItIsReached)
{
    struct Case {
        const char *File;
        const char *Language;
        const char *Limit;   // a word of the limit's text
        const char *Reached; // a word of the text at the limit
    };
    for (const Case c : {Case{"Magyar.xml", "Magyar", "Legfeljebb 32 karakter", "elérte"},
                         Case{"English.xml", "English", "At most 32 characters", "reached"}}) {
        SCOPED_TRACE(c.Language);
        ASSERT_TRUE(SelectShippedLanguage(QString::fromLatin1(c.File), QString::fromLatin1(c.Language)));
        std::unique_ptr<TNewGroupForm> form(TNewGroupForm::CreateWithName(nullptr, QString(), false, 0, Item, &Project()));
        EXPECT_EQ(form->Name->maxLength(), TNewGroupForm::MaxNameLength);
        const QString limit = form->NameLimit->text();
        EXPECT_TRUE(limit.contains(QString::fromUtf8(c.Limit))) << limit.toStdString();
        EXPECT_EQ(form->Name->toolTip(), limit);
        for (int i = 0; i < 40; ++i) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
            QApplication::sendEvent(form->Name, &key);
        }
        EXPECT_EQ(form->Name->text(), QString(32, QLatin1Char('b'))) << "typing stops at the limit";
        const QString reached = form->NameLimit->text();
        EXPECT_TRUE(reached.contains(QString::fromUtf8(c.Reached))) << reached.toStdString();
        EXPECT_TRUE(reached.contains(QStringLiteral("32")));
        // One letter less, and the field says only its limit again.
        QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(form->Name, &back);
        EXPECT_EQ(form->NameLimit->text(), limit);
        // A name given at its full length says it at once.
        std::unique_ptr<TNewGroupForm> full(
            TNewGroupForm::CreateWithName(nullptr, QString(40, QLatin1Char('c')), false, 0, Item, &Project()));
        EXPECT_EQ(full->NameLimit->text(), reached);
        // A name offered free where it will stand (a copy's) is taken with
        // OK as it is; a taken one waits for an edit.
        EXPECT_TRUE(full->OK->isEnabled());
    }
    Project().CreateItem(Item, 0, QStringLiteral("Nappali"));
    std::unique_ptr<TNewGroupForm> taken(
        TNewGroupForm::CreateWithName(nullptr, QStringLiteral("Nappali"), false, 0, Item, &Project()));
    EXPECT_FALSE(taken->OK->isEnabled());
}

TEST_F(PromptsTest, NewItemNamesAreCheckedInTheirGroupAndCreationFailuresKeepTheDialogOpen)
{
    TDataModuleForm &p = Project();
    const qint32 g = p.CreateItem(Group, 0, QStringLiteral("G"));
    p.CreateItem(Item, g, QStringLiteral("Kitchen"));
    std::unique_ptr<TNewGroupForm> form(
        TNewGroupForm::CreateWithName(nullptr, QStringLiteral("Kitchen"), false, g, Item, &p));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("New item name"));
    EXPECT_EQ(TypeAndPress(*form, QStringLiteral("Kitchen ")), 0);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("IDS_ITEMNAMEEXIST")});
    // The same name in another group is free.
    std::unique_ptr<TNewGroupForm> top(TNewGroupForm::CreateWithName(nullptr, QString(), false, 0, Item, &p));
    EXPECT_EQ(TypeAndPress(*top, QStringLiteral("Kitchen")), IDOK);
    EXPECT_TRUE(p.FindItem(Item, 0, QStringLiteral("Kitchen")));

    // A second instance of the file is read-only: creating raises, which the
    // prompt shows and stays open.
    TDataModuleForm readOnly(m_dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), false, ContainerKind::Project);
    ASSERT_TRUE(readOnly.IsReadOnly());
    m_prompts.Messages.clear();
    std::unique_ptr<TNewGroupForm> failing(TNewGroupForm::CreateWithName(nullptr, QString(), true, 0, Group, &readOnly));
    EXPECT_EQ(TypeAndPress(*failing, QStringLiteral("New")), 0);
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_TRUE(m_prompts.Messages[0].Text.startsWith(QStringLiteral("IDS_CONTAINERREADONLY")));
    EXPECT_FALSE(readOnly.FindItem(Group, 0, QStringLiteral("New")));

    // Without container or tree OK never comes on, and help opens topic 107.
    TNewGroupForm plain(nullptr);
    plain.Name->setText(QStringLiteral("x"));
    EXPECT_FALSE(plain.OK->isEnabled());
    qint32 context = -1;
    HelpLauncher previous = SetHelpLauncher([&](const THelpRequest &r) { context = r.Context; });
    plain.Help->click();
    SetHelpLauncher(previous);
    EXPECT_EQ(context, 107);
}

TEST_F(PromptsTest, NewGroupNamesInATreeDifferFromTheSiblingGroups)
{
    QTreeWidget tree;
    QTreeWidgetItem *root = Node(tree, nullptr, QStringLiteral("Rooms"), 1);
    Node(tree, root, QStringLiteral("Cellar"), 1);
    Node(tree, root, QStringLiteral("Attic"), -5);
    QTreeWidgetItem *cellar2 = Node(tree, nullptr, QStringLiteral("Other"), 1);
    Node(tree, cellar2, QStringLiteral("Deep"), 1);

    std::unique_ptr<TNewGroupForm> form(TNewGroupForm::CreateForTree(nullptr, root, &tree));
    EXPECT_EQ(TypeAndPress(*form, QStringLiteral("Cellar")), 0);
    EXPECT_EQ(TypeAndPress(*form, QStringLiteral("A\\B")), 0);
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("IDS_GROUPNAMEEXIST"), QStringLiteral("IDS_NAMEPROHIBITEDCHARS")}));
    // An item of that name, or a group of it elsewhere, is no conflict.
    EXPECT_EQ(TypeAndPress(*form, QStringLiteral("Attic  ")), IDOK);
    EXPECT_EQ(form->NewName, QStringLiteral("Attic"));
    EXPECT_EQ(TypeAndPress(*form, QStringLiteral("Deep")), IDOK);
    EXPECT_EQ(form->NewName, QStringLiteral("Deep"));
    // The prompt adds nothing itself.
    EXPECT_EQ(root->childCount(), 2);
}

TEST_F(PromptsTest, TextPromptTrimsAndRefusesBlankText)
{
    QString value = QStringLiteral("start");
    TNewAnsiStringForm form(nullptr, value, QStringLiteral("Title of the point"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Title of the point"));
    EXPECT_EQ(form.Name->text(), QStringLiteral("start"));
    EXPECT_TRUE(form.OK->isEnabled());
    form.Name->setText(QStringLiteral(" \t "));
    EXPECT_FALSE(form.OK->isEnabled());
    form.Name->setText(QStringLiteral("  x  "));
    form.OK->click();
    EXPECT_EQ(form.result(), IDOK);
    EXPECT_EQ(value, QStringLiteral("x"));

    QString empty;
    TNewAnsiStringForm blank(nullptr, empty, QString());
    EXPECT_FALSE(blank.OK->isEnabled());
    blank.Name->setText(QStringLiteral("kept"));
    blank.reject();
    EXPECT_EQ(blank.result(), IDCANCEL);
    EXPECT_TRUE(empty.isEmpty());
}

// Answers overwrite questions by pressing the named button (or the close
// box, "close") and records the questions asked.
struct OverwriteScript {
    QStringList Buttons;
    QStringList Asked;
    QStringList Captions;
    ScopedModalRunner Runner{[this](QDialog &dialog) {
        auto &form = dynamic_cast<TOverWriteForm &>(dialog);
        Asked << form.Label->text();
        Captions << form.windowTitle();
        const QString button = Buttons.isEmpty() ? QStringLiteral("close") : Buttons.takeFirst();
        form.show();
        if (button == QStringLiteral("close"))
            form.close();
        else
            form.findChild<QPushButton *>(button)->click();
        return form.result();
    }};
};

TEST_F(PromptsTest, OverwriteAnswersHoldForTheBatchOfTheirKind)
{
    ResetOverwriteAnswers();
    OverwriteScript script;
    const QString format = QStringLiteral("Overwrite %s in %s?");
    script.Buttons = {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("close"), QStringLiteral("YesForAll"),
                      QStringLiteral("No"), QStringLiteral("NoForAll")};
    EXPECT_TRUE(AskOverwrite(nullptr, QStringLiteral("Wall"), QStringLiteral("Structures"), format, 0));
    EXPECT_FALSE(AskOverwrite(nullptr, QStringLiteral("Roof"), QStringLiteral("Structures"), format, 0));
    // The close box is No for this question only.
    EXPECT_FALSE(AskOverwrite(nullptr, QStringLiteral("Door"), QStringLiteral("Structures"), format, 0));
    EXPECT_EQ(script.Asked.size(), 3);
    EXPECT_TRUE(AskOverwrite(nullptr, QStringLiteral("Floor"), QStringLiteral("Structures"), format, 0));
    EXPECT_EQ(script.Asked.size(), 4);
    EXPECT_EQ(script.Asked[0], QStringLiteral("Overwrite Wall in Structures?"));
    EXPECT_EQ(script.Captions[0], QStringLiteral("Kalvend rúvel"));

    // Kind 0 is answered without a dialog now; kind 1 is still asked.
    EXPECT_TRUE(AskOverwrite(nullptr, QStringLiteral("a"), QStringLiteral("b"), format, 0));
    EXPECT_TRUE(AskOverwrite(nullptr, QStringLiteral("c"), QStringLiteral("d"), format, 0));
    EXPECT_EQ(script.Asked.size(), 4);
    EXPECT_FALSE(AskOverwrite(nullptr, QStringLiteral("r"), QString(), format, 1));
    EXPECT_EQ(script.Asked.size(), 5);
    EXPECT_FALSE(AskOverwrite(nullptr, QStringLiteral("r"), QString(), format, 1)); // No for all
    EXPECT_FALSE(AskOverwrite(nullptr, QStringLiteral("s"), QString(), format, 1));
    EXPECT_EQ(script.Asked.size(), 6);

    // A new batch asks again.
    ResetOverwriteAnswers();
    script.Buttons = {QStringLiteral("No"), QStringLiteral("Yes")};
    EXPECT_FALSE(AskOverwrite(nullptr, QStringLiteral("a"), QStringLiteral("b"), format, 0));
    EXPECT_TRUE(AskOverwrite(nullptr, QStringLiteral("r"), QString(), format, 1));
    EXPECT_EQ(script.Asked.size(), 8);
    ResetOverwriteAnswers();
}

TEST_F(PromptsTest, ComplexMessageButtonsByKind)
{
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Kalvend - project.kxp"));
    struct Case {
        qint16 Kind;
        bool Yes, Ok, No;
        const char *Default;
    };
    for (const Case &c : {Case{0, false, true, false, "OkButton"}, Case{1, true, false, true, "YesButton"},
                          Case{2, true, true, true, "OkButton"}}) {
        TComplexMessageForm form(&main, QStringLiteral("text"), c.Kind);
        EXPECT_EQ(form.YesButton->isVisibleTo(&form), c.Yes) << c.Kind;
        EXPECT_EQ(form.OkButton->isVisibleTo(&form), c.Ok) << c.Kind;
        EXPECT_EQ(form.NoButton->isVisibleTo(&form), c.No) << c.Kind;
        EXPECT_TRUE(form.findChild<QPushButton *>(QString::fromLatin1(c.Default))->isDefault()) << c.Kind;
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Kalvend - project.kxp"));
        EXPECT_EQ(form.Message->text(), QStringLiteral("text"));
    }
    // Without an owner the caption is still the main window's.
    TComplexMessageForm orphan(nullptr, QStringLiteral("text"), 0);
    EXPECT_EQ(orphan.windowTitle(), QStringLiteral("Kalvend - project.kxp"));
    // Closed with the close box, a question is answered neither Yes nor No.
    TComplexMessageForm form(&main, QStringLiteral("q"), 1);
    form.show();
    form.close();
    EXPECT_EQ(form.result(), IDCANCEL);
}

// A switch-off box that names several structures shows every line of its
// text; one of more lines than the screen holds keeps its first lines, says
// how many more there were, and stays on the screen with its button.
TEST_F(PromptsTest, TheSwitchOffBoxShowsItsWholeTextOrAsMuchAsTheScreenHolds)
{
    QMainWindow main;
    main.resize(800, 600);
    main.show();
    const QRect screen = main.screen()->availableGeometry();
    for (const int lines : {6, 400}) {
        QStringList text{QStringLiteral("%1 szerkezeten a túloldali téli hőmérséklet megegyezik a helyiség "
                                        "fűtési hőmérsékletével, így ezeken nem áramlik hő:")
                             .arg(lines - 1)};
        for (int i = 1; i < lines; ++i)
            text << QStringLiteral("Default ceiling %1").arg(i);
        TComplexMessageForm form(&main, text.join(QLatin1Char('\n')), 0);
        form.show();
        QApplication::processEvents();
        const QLabel *label = form.Message;
        SCOPED_TRACE(lines);
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        EXPECT_LE(form.frameGeometry().height(), screen.height());
        EXPECT_LE(form.OkButton->mapTo(&form, QPoint(0, form.OkButton->height())).y(), form.height());
        if (lines == 6) {
            EXPECT_EQ(label->text(), text.join(QLatin1Char('\n')));
        } else {
            EXPECT_TRUE(label->text().startsWith(text.mid(0, 3).join(QLatin1Char('\n'))));
            // The last line says how many lines were left out.
            const QStringList shown = label->text().split(QLatin1Char('\n'));
            const QString more = Languages().TextOrKey(QStringLiteral("IDS_MESSAGEMORELINES"));
            EXPECT_TRUE(shown.last().startsWith(more.section(QStringLiteral("%s"), 0, 0))) << shown.last().toStdString();
            EXPECT_LT(shown.size(), lines);
        }
        form.close();
    }
}

TEST_F(PromptsTest, TheSwitchOffBoxTurnsTheCallersOptionOffAndStoresIt)
{
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Main"));
    InstallComplexMessageForm(&main);
    struct Restore {
        ~Restore() { SetComplexMessageDialog({}); }
    } restore;

    TProgramOptions options;
    options.ChangeAlphas = true;
    options.AskBeforeChange = true;
    options.CancelQuestion = true;

    QStringList shown;
    bool tick = false;
    QString press;
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto &form = dynamic_cast<TComplexMessageForm &>(dialog);
        form.show();
        shown << form.Message->text() + QLatin1Char('|') + form.windowTitle();
        form.TurnOff->setChecked(tick);
        form.findChild<QPushButton *>(press)->click();
        return form.result();
    });

    // Answered without the box: the option stays on and is asked again.
    press = QStringLiteral("NoButton");
    EXPECT_FALSE(options.ConfirmAlphaOverwrite());
    EXPECT_TRUE(options.AskBeforeChange);
    press = QStringLiteral("YesButton");
    tick = true;
    EXPECT_TRUE(options.ConfirmAlphaOverwrite());
    EXPECT_FALSE(options.AskBeforeChange);
    EXPECT_TRUE(options.ConfirmAlphaOverwrite()); // no longer asked
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Overwrite?|Main"), QStringLiteral("Overwrite?|Main")}));

    // The close question: No keeps the dialog open and the box switches the
    // question off, in the stored options as well.
    TCloseAction action = caFree;
    press = QStringLiteral("NoButton");
    options.ConfirmFormClose(mrCancel, action);
    EXPECT_EQ(action, caNone);
    EXPECT_FALSE(options.CancelQuestion);
    TProgramOptions stored;
    EXPECT_FALSE(stored.AskBeforeChange);
    EXPECT_FALSE(stored.CancelQuestion);
}

// A question asked while a dialog is open (the surface resistances, when a
// structure's type changes in its layer dialog) is that dialog's child, so
// that it stands over it; with no dialog open it is the main window's.
TEST_F(PromptsTest, TheSwitchOffBoxStandsOverTheDialogThatAsks)
{
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Main"));
    main.show();
    InstallComplexMessageForm(&main);
    struct Restore {
        ~Restore() { SetComplexMessageDialog({}); }
    } restore;
    TProgramOptions options;
    options.ChangeAlphas = true;
    options.AskBeforeChange = true;
    QList<QWidget *> parents;
    QStringList titles;
    ScopedModalRunner runner([&](QDialog &dialog) {
        parents << dialog.parentWidget();
        titles << dialog.windowTitle();
        return int(IDNO);
    });
    QDialog layers(&main);
    layers.setWindowTitle(QStringLiteral("Layers"));
    layers.setModal(true);
    layers.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &layers);
    options.ConfirmAlphaOverwrite();
    layers.hide();
    options.ConfirmAlphaOverwrite();
    EXPECT_EQ(parents, (QList<QWidget *>{&layers, &main}));
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Main"), QStringLiteral("Main")}));

    // A box that names the window it speaks for (a control of the room's
    // dialog) is that window's child, whichever window is in front.
    QDialog room(&main);
    auto *control = new QWidget(&room);
    room.show();
    layers.show();
    ShowComplexMessage(control, QStringLiteral("Fal: no heat flows"), 0);
    layers.hide();
    EXPECT_EQ(parents.value(2), &room);
}

// Each kind of box that a dialog brings up (a message, a question, the
// switch-off box), named for a control of the dialog, is the dialog's child
// while it is up, shown, and read out by an assistive technology with its
// text and buttons; once answered, none is left up.
TEST_F(PromptsTest, EveryKindOfBoxIsReachableOverTheDialogItSpeaksFor)
{
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Main"));
    main.show();
    InstallComplexMessageForm(&main);
    struct Restore {
        ~Restore() { SetComplexMessageDialog({}); }
    } restore;
    QDialog dialog(&main);
    auto *control = new QLineEdit(&dialog);
    dialog.show();
    ShowingPrompts shown;
    struct Case {
        const char *What;
        int Flags;
        QStringList Buttons;
    };
    const Case cases[] = {
        {"message", MB_OK | MB_ICONEXCLAMATION, {QStringLiteral("OK")}},
        {"question", MB_YESNO | MB_ICONQUESTION, {QStringLiteral("Yes"), QStringLiteral("No")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        const QString text = QStringLiteral("The %1 of the dialog").arg(QString::fromLatin1(c.What));
        int looked = 0;
        shown.Look = [&](QWidget &box) {
            ++looked;
            ExpectReachableBox(box, &dialog, text, c.Buttons);
        };
        ShowMessageBox(control, text, c.Flags);
        EXPECT_EQ(looked, 1);
    }
    int looked = 0;
    ScopedModalRunner runner([&](QDialog &box) {
        auto &form = dynamic_cast<TComplexMessageForm &>(box);
        form.show();
        ++looked;
        ExpectReachableBox(form, &dialog, QStringLiteral("Switch me off"), {form.OkButton->text().remove(QLatin1Char('&'))});
        form.OkButton->click();
        return form.result();
    });
    ShowComplexMessage(control, QStringLiteral("Switch me off"), 0);
    EXPECT_EQ(looked, 1);
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible() && (qobject_cast<QMessageBox *>(window) ||
                                             qobject_cast<TComplexMessageForm *>(window)))
            << "a box left up";
}

} // namespace
