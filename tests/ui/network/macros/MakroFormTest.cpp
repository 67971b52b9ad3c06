// The macro manager: storing, choosing, deleting and exchanging the project's
// macros of one kind.

#include "app/catalogue/SelectionTree.h"
#include "core/ProductConstants.h"
#include "app/dialogs/ModalRunner.h"
#include "app/dialogs/OverWriteForm.h"
#include "core/ClipboardFormats.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "core/Stream.h"
#include "model/rooms/RoomMakro.h"
#include "platform/CodePage.h"
#include "storage/DataModuleForm.h"
#include "support/TestSupport.h"
#include "ui/network/macros/MakroForm.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A hydraulic macro stand-in that carries one number, so that the importer's
// kind filter can be seen with two kinds in one file.
class FakeHydraulicMakro : public TMakroItem {
public:
    // The single value that travels through the record and the XML. The import test expects 2.5 to
    // arrive here.
    float Value = 0;
    // The version is ignored because the body is one float in any case. The caller must already
    // have read the version number if the record has one.
    bool Load(MyMemoryStream &stream, qint16) override
    {
        StreamReadFloat(stream, Value);
        return true;
    }
    // The optional version goes in front of the float, which matches a reader that takes the
    // version first and then calls Load.
    bool Save(MyMemoryStream &stream, bool writeVersion) override
    {
        if (writeVersion)
            StreamWriteShort(stream, 14);
        StreamWriteFloat(stream, Value);
        return true;
    }
    void WriteXML(XmlNode parent, const QString &path) override
    {
        XmlNode element = parent.AddChild(QStringLiteral("Kalvend32HydraulicMakro"));
        DBItem::WriteXML(element, path);
        element.AddChild(QStringLiteral("Hydraulic")).SetAttribute(QStringLiteral("V"), QString::number(Value));
    }
    // The children may come in any order and unknown ones are passed over. Without a Hydraulic
    // child Value keeps what it had, and without a header the path is left alone.
    bool ReadXML(XmlNode element, QString &path) override
    {
        for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement())
            if (child.Name() == QLatin1String("ItemHeader"))
                DBItem::ReadXMLHeader(*this, child, path);
            else if (child.Name() == QLatin1String("Hydraulic"))
                Value = child.Attribute(QStringLiteral("V")).toFloat();
        return true;
    }
};

// Gives each test a new project in its own temporary directory and makes it the program's current
// project. The template's own dialog is replaced by a hook, so a test can click the form's buttons
// and then look into the project with Load to see what was stored.
class MakroFormTest : public ::testing::Test {
protected:
    MakroFormTest()
        : project(std::make_unique<TDataModuleForm>(dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true,
                                                    ContainerKind::Project))
    {
        // Neither the form nor ImportMacros is handed a project, so they depend on this global
        // being set before they run.
        Program().Project = project.get();
        // The hook reads Confirm when it is called, not when it is installed, so a test can change
        // the answer between two clicks. It captures this, which is why each fixture object
        // installs its own.
        RoomMakroDialogHooks().Modify = [this](TRoomMakro &, bool storeMode, QObject *) {
            Modes << storeMode;
            return Confirm;
        };
    }
    // The destructor body runs before the members are destroyed, so the global pointer is cleared
    // while the project still exists.
    ~MakroFormTest() override { Program().Project = nullptr; }

    // Both flags are set so that the two temperatures count as parts of the template. The OK test
    // expects both to reach the caller's object.
    static TRoomMakro Template(float heating, float cooling)
    {
        TRoomMakro makro;
        makro.HeatingTemp = heating;
        makro.CoolingTemp = cooling;
        makro.PartFlags = TRoomMakro::HeatingTempPart | TRoomMakro::CoolingTempPart;
        return makro;
    }
    // Stores a template in the project's root group as the dialog would.
    void Stored(const QString &name, TRoomMakro makro, qint32 group = NoID)
    {
        // Creating the item and finding it are separate steps: FindItem makes it the current item,
        // and CurrentItemID then supplies the ID under which SaveToDB writes. The macro is passed
        // by value, so the caller's object does not get this name and ID.
        project->CreateItem(ItemCode::RoomMakro, group, name);
        ASSERT_TRUE(project->FindItem(ItemCode::RoomMakro, group, name));
        makro.SetNameAndID(name, project->CurrentItemID());
        ASSERT_TRUE(makro.SaveToDB(*project));
    }
    // Gives nothing both when the name is not found in the group and when its record cannot be
    // read. The ID must be taken right after FindItem, because it belongs to whichever item is
    // current.
    std::optional<TRoomMakro> Load(const QString &name, qint32 group = NoID)
    {
        if (!project->FindItem(ItemCode::RoomMakro, group, name))
            return std::nullopt;
        TRoomMakro makro;
        makro.SetNameAndID(name, project->CurrentItemID());
        if (!makro.LoadFromRecord(*project))
            return std::nullopt;
        return makro;
    }
    // Keeps the order of the list, so comparing with an expected list checks the order and any
    // duplicates as well as the names.
    static QStringList Names(const TMakroForm &form)
    {
        QStringList names;
        for (int i = 0; i < form.List->count(); ++i)
            names << form.List->item(i)->text();
        return names;
    }
    // Requires exactly one match, so a name listed twice fails here. The item is made current and
    // also selected, so it does not matter which of the two the form goes by.
    static void Select(TMakroForm &form, const QString &name)
    {
        const QList<QListWidgetItem *> found = form.List->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        form.List->setCurrentItem(found.first());
        found.first()->setSelected(true);
    }
    QString File(const QString &name, const QByteArray &bytes)
    {
        return WriteTestFile(dir.filePath(name), bytes);
    }
    // Looks the wording up by its key, so the tests compare with the loaded language text and not
    // with a copy of it.
    static QString Text(const char *key) { return Languages().TextOrKey(QLatin1String(key)); }

    // Declared before the project, so it is set up earlier and torn down later.
    ScopedProgramState state;
    ScriptedPrompts prompts;
    MemoryClipboard clipboard;
    ScopedClipboardSink clipboardScope{&clipboard};
    // Must stay above project: the constructor needs the directory's path to create the project,
    // and members are destroyed in reverse order, so the project goes before its directory.
    QTemporaryDir dir;
    std::unique_ptr<TDataModuleForm> project;
    // One entry per call of the template's dialog hook: true for storing, false for applying. An
    // empty list proves that the dialog never ran.
    QList<bool> Modes;
    // The answer of the template's dialog hook. False acts as a cancelled dialog.
    bool Confirm = true;
};

// Every selection tree answers with all items.
ModalRunner AllItemsRunner(int *overwriteQuestions = nullptr, int overwriteAnswer = IDOK)
{
    // The lambda copies the pointer, not the counter, so the counter must live as long as the
    // runner is in use.
    return [=](QDialog &dialog) -> int {
        if (auto *chooser = qobject_cast<TExportForm *>(&dialog)) {
            chooser->AllButton->setChecked(true);
            if (chooser->Mode == TExportForm::ImportMode) {
                // The import tree takes ticked entries: tick the root.
                chooser->ShiftDown = true;
                // The double-click handler takes no item, so the root has to be made current
                // before it is called.
                chooser->ItemView->setCurrentItem(chooser->ItemView->topLevelItem(0));
                chooser->ItemViewDblClick();
            }
            chooser->OKClick();
            // OKClick may leave the dialog unaccepted, so the dialog's own result is translated
            // instead of assuming success.
            return chooser->result() == QDialog::Accepted ? IDOK : IDCANCEL;
        }
        if (qobject_cast<TOverWriteForm *>(&dialog)) {
            // The counter is optional. Callers that do not care about overwriting pass none.
            if (overwriteQuestions)
                ++*overwriteQuestions;
            return overwriteAnswer;
        }
        // A dialog of any other type is cancelled, so an unexpected one cannot confirm anything.
        return IDCANCEL;
    };
}

} // namespace

TEST_F(MakroFormTest, AnEmptyProjectOffersOnlyStoringAndTheImports)
{
    TRoomMakro makro;
    TMakroForm form(nullptr, makro, 3);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Makró funkciók"));
    EXPECT_EQ(form.List->count(), 0);
    EXPECT_FALSE(form.AddButton->isEnabled());
    EXPECT_FALSE(form.OK->isEnabled());
    EXPECT_FALSE(form.DeleteButton->isEnabled());
    EXPECT_FALSE(form.ExportButton->isEnabled());
    EXPECT_FALSE(form.ExportToFileButton->isEnabled());
    // The clipboard is still empty, so there is nothing to import from it, while the file import
    // below depends on no such content.
    EXPECT_FALSE(form.ImportButton->isEnabled());
    EXPECT_TRUE(form.ImportFromFileButton->isEnabled());
    // Typing a name is enough to make storing possible, with nothing selected in the list.
    form.Name->setText(QStringLiteral("Iroda"));
    EXPECT_TRUE(form.AddButton->isEnabled());
}

TEST_F(MakroFormTest, StoringANewNameAddsItAndAListedNameIsOverwrittenOnlyAfterTheQuestion)
{
    TRoomMakro makro = Template(20, 26);
    TMakroForm form(nullptr, makro, 3);
    form.Name->setText(QStringLiteral("Iroda"));
    form.AddButton->click();
    EXPECT_EQ(Modes, QList<bool>{true}) << "the template's store dialog runs first";
    EXPECT_EQ(Names(form), QStringList{QStringLiteral("Iroda")});
    ASSERT_TRUE(Load(QStringLiteral("Iroda")));
    EXPECT_FLOAT_EQ(Load(QStringLiteral("Iroda"))->HeatingTemp, 20);
    EXPECT_TRUE(prompts.Messages.isEmpty());

    // The form works on the caller's object, so this change is what the next store writes: the
    // stored 20 stays after Cancel and becomes 22 after OK.
    makro.HeatingTemp = 22;
    // The answer has to be queued before the click, because click runs the whole handler, question
    // included, before it returns.
    prompts.Answer(IDCANCEL);
    form.AddButton->click();
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, Text("IDS_OVERWRITEMACROITEM"));
    // The low four bits of the message box flags hold the button set. The mask leaves out the icon
    // bits.
    EXPECT_EQ(prompts.Messages[0].Flags & 0x0f, MB_OKCANCEL);
    EXPECT_EQ(prompts.Messages[0].Caption, ProductTitle());
    EXPECT_FLOAT_EQ(Load(QStringLiteral("Iroda"))->HeatingTemp, 20) << "Cancel keeps the stored one";

    prompts.Answer(IDOK);
    form.AddButton->click();
    EXPECT_FLOAT_EQ(Load(QStringLiteral("Iroda"))->HeatingTemp, 22);
    EXPECT_EQ(Names(form), QStringList{QStringLiteral("Iroda")}) << "no second entry";

    // A store dialog that is cancelled stores nothing.
    Confirm = false;
    // A name that is not listed yet, so no overwrite question comes up and the cancelled store
    // dialog is the one thing that can prevent storing.
    form.Name->setText(QStringLiteral("Tárgyaló"));
    form.AddButton->click();
    EXPECT_FALSE(Load(QStringLiteral("Tárgyaló")));
}

TEST_F(MakroFormTest, OkLoadsTheChosenTemplateIntoTheCallersObject)
{
    Stored(QStringLiteral("Iroda"), Template(20, 26));
    Stored(QStringLiteral("Raktár"), Template(12, 30));
    // The starting values 18 and 24 differ from those of both stored templates, so 12 and 30 below
    // can come from Raktár alone.
    TRoomMakro makro = Template(18, 24);
    makro.Occupants.emplace_back(); // the caller's own gain is gone after loading
    TMakroForm form(nullptr, makro, 3);
    EXPECT_EQ(Names(form), (QStringList{QStringLiteral("Iroda"), QStringLiteral("Raktár")}));
    Select(form, QStringLiteral("Raktár"));
    EXPECT_EQ(form.Name->text(), QStringLiteral("Raktár"));
    EXPECT_TRUE(form.OK->isEnabled() && form.DeleteButton->isEnabled());
    form.OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Selecting did not run the dialog; the one entry comes from the OK click.
    EXPECT_EQ(Modes, QList<bool>{false}) << "the template's apply dialog";
    EXPECT_FLOAT_EQ(makro.HeatingTemp, 12);
    EXPECT_FLOAT_EQ(makro.CoolingTemp, 30);
    EXPECT_TRUE(makro.Occupants.empty());
    // The object takes over the template's name too, not just its values.
    EXPECT_EQ(makro.GetName(), QStringLiteral("Raktár"));
}

TEST_F(MakroFormTest, ARefusedApplyDialogKeepsTheFormOpenAndOkWithoutChoiceChangesNothing)
{
    Stored(QStringLiteral("Iroda"), Template(20, 26));
    TRoomMakro makro = Template(18, 24);
    {
        Confirm = false;
        TMakroForm form(nullptr, makro, 3);
        // The form must be shown first, otherwise isVisible would be false whether or not OK
        // closed it.
        form.show();
        Select(form, QStringLiteral("Iroda"));
        form.OK->click();
        EXPECT_TRUE(form.isVisible()) << "the dialog stays open";
    }
    {
        Confirm = true;
        TRoomMakro untouched = Template(18, 24);
        TMakroForm form(nullptr, untouched, 3);
        form.show();
        EXPECT_FALSE(form.OK->isEnabled());
        // A click on a disabled button does nothing, so the handler is called directly. It accepts
        // the form and leaves the object at 18 with both flags.
        form.OKClick(); // the handler as the default button would run it
        
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_FLOAT_EQ(untouched.HeatingTemp, 18);
        EXPECT_EQ(untouched.PartFlags, TRoomMakro::HeatingTempPart | TRoomMakro::CoolingTempPart);
    }
}

TEST_F(MakroFormTest, CancelLeavesTheCallersObjectAsItWas)
{
    Stored(QStringLiteral("Iroda"), Template(20, 26));
    TRoomMakro makro = Template(18, 24);
    TMakroForm form(nullptr, makro, 3);
    form.show();
    Select(form, QStringLiteral("Iroda"));
    form.Button2->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_FLOAT_EQ(makro.HeatingTemp, 18);
    EXPECT_FLOAT_EQ(makro.CoolingTemp, 24);
    // Choosing an entry and then cancelling never reaches the template's apply dialog, so nothing
    // could have been loaded.
    EXPECT_TRUE(Modes.isEmpty());
}

TEST_F(MakroFormTest, DeleteAsksWithTheNameAndRemovesOnlyOnOk)
{
    Stored(QStringLiteral("Iroda"), Template(20, 26));
    Stored(QStringLiteral("Raktár"), Template(12, 30));
    TRoomMakro makro;
    TMakroForm form(nullptr, makro, 3);
    Select(form, QStringLiteral("Iroda"));
    prompts.Answer(IDCANCEL);
    form.DeleteButton->click();
    ASSERT_EQ(prompts.Messages.size(), 1);
    // The question names the chosen item: the name is put into the language text's placeholder.
    EXPECT_EQ(prompts.Messages[0].Text, SafeFormat(Text("IDS_WANTITEMDELETE"), {QStringLiteral("Iroda")}));
    EXPECT_TRUE(Load(QStringLiteral("Iroda")));

    // Selected again so that the second attempt does not depend on whether the refused one kept
    // the selection.
    Select(form, QStringLiteral("Iroda"));
    prompts.Answer(IDOK);
    form.DeleteButton->click();
    EXPECT_FALSE(Load(QStringLiteral("Iroda")));
    EXPECT_EQ(Names(form), QStringList{QStringLiteral("Raktár")});
    EXPECT_FALSE(form.DeleteButton->isEnabled()) << "nothing is selected after the refill";
}

TEST_F(MakroFormTest, TheListShowsOnlyRootTemplatesOfItsOwnKind)
{
    const qint32 group = project->GetOrCreateGroupPath(ItemCode::RoomMakroGroup, QStringLiteral("Régi"), '\\');
    // Right kind but inside a group, whereas the hydraulic item below is in the root but of
    // another kind. Iroda alone meets both conditions.
    Stored(QStringLiteral("Csoportban"), Template(20, 26), group);
    Stored(QStringLiteral("Iroda"), Template(20, 26));
    project->CreateItem(ItemCode::HydraulicMakro, NoID, QStringLiteral("Cső"));
    TRoomMakro makro;
    TMakroForm form(nullptr, makro, 3);
    EXPECT_EQ(Names(form), QStringList{QStringLiteral("Iroda")});
}

TEST_F(MakroFormTest, XmlImportStoresTheDialogsKindAndMakesTheGroupsOfThePath)
{
    // With a factory for kind 0 the importer is able to make the hydraulic macro, so its absence
    // after the first import is due to the kind filter and not to an unknown type.
    RegisterMakroFactory(0, [] { return std::make_unique<FakeHydraulicMakro>(); });
    // The first room macro has its values before the header and the second has them after it, so
    // reading must not depend on the order. The second also lacks a cooling temperature, and the
    // last element is of an unknown name that must not stop the import.
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<KalvendMakro>\n"
                           " <Kalvend32HydraulicMakro><ItemHeader><ItemName>Cs\xc5\x91</ItemName><ItemPath/>"
                           "<ID>4</ID></ItemHeader><Hydraulic V=\"2.5\"/></Kalvend32HydraulicMakro>\n"
                           " <Kalvend32RoomMakro><RoomMakroBase HeatingTemp=\"21.5\" CoolingTemp=\"25\"/>"
                           "<ItemHeader><ItemName>Iroda</ItemName><ItemPath>A\\B</ItemPath><ID>9</ID></ItemHeader>"
                           "</Kalvend32RoomMakro>\n"
                           " <Kalvend32RoomMakro><ItemHeader><ItemName>Gy\xc3\xb6ker</ItemName><ItemPath/>"
                           "<ID>3</ID></ItemHeader><RoomMakroBase HeatingTemp=\"18\"/></Kalvend32RoomMakro>\n"
                           " <Other/>\n</KalvendMakro>\n";
    // The mixed-case extension checks that the file is taken as XML whatever the case of its
    // letters.
    const QString file = File(QStringLiteral("m.XmL"), xml);

    TRoomMakro makro;
    TMakroForm form(nullptr, makro, 3);
    // Takes the place of the file dialog. The argument tells saving from opening, and an import
    // must ask with false.
    form.ChooseFile = [&](bool save) {
        EXPECT_FALSE(save);
        return std::optional<QString>(file);
    };
    form.ImportFromFileButton->click();
    EXPECT_TRUE(prompts.Messages.isEmpty());
    EXPECT_FALSE(project->FindItem(ItemCode::HydraulicMakro, NoID, QStringLiteral("Cső")))
        << "the room dialog takes room templates only";
    // This call would create the path if the import had not, so the ID alone proves nothing. The
    // proof is that Iroda is found inside that group.
    const qint32 b = project->GetOrCreateGroupPath(ItemCode::RoomMakroGroup, QStringLiteral("A\\B"), '\\');
    const std::optional<TRoomMakro> nested = Load(QStringLiteral("Iroda"), b);
    ASSERT_TRUE(nested);
    EXPECT_FLOAT_EQ(nested->HeatingTemp, 21.5f);
    EXPECT_FLOAT_EQ(nested->CoolingTemp, 25);
    EXPECT_EQ(Names(form), QStringList{QStringLiteral("Gyöker")}) << "only root templates are listed";

    // From the shell every kind is taken; the stored room templates are
    // replaced only on yes.
    int questions = 0;
    ScopedModalRunner runner(AllItemsRunner(&questions, IDCANCEL));
    TMakroForm::ImportMacros(file, 0, 0, nullptr);
    // One question each for Iroda in A\B and for Gyöker, which the first import stored. The
    // hydraulic macro is new, so it is stored without a question.
    EXPECT_EQ(questions, 2);
    ASSERT_TRUE(project->FindItem(ItemCode::HydraulicMakro, NoID, QStringLiteral("Cső")));
    FakeHydraulicMakro hydraulic;
    hydraulic.SetNameAndID(QStringLiteral("Cső"), project->CurrentItemID());
    ASSERT_TRUE(hydraulic.LoadFromRecord(*project));
    EXPECT_FLOAT_EQ(hydraulic.Value, 2.5f);
}

TEST_F(MakroFormTest, TextImportStoresTheObjectsBeforeAnUnknownKeywordAndShowsTheParsersMessage)
{
    // The text is encoded in the ANSI code page because the names contain accented letters. The
    // foreign object stands between valid ones, so the test can tell what was stored before it
    // from what follows it.
    const QString file = File(QStringLiteral("m.txt"),
                              CodePage::Encode(CodePage::Ansi, QStringLiteral(
                                  "\"KALVEND32ROOMMACRO\" 68 2024 1 2 \"\" \"Iroda\"\r\n"
                                  "3 21.5 25 0 0 0 0.5 0 0  0 0 0 0 0\r\n"
                                  "\"KALVEND32ROOMMACRO\" 68 2024 1 2 \"Régi\\\\Kicsi\" \"Tár\"\r\n"
                                  "1 16 0 0 0 0 0 0 0  0 0 0 0 0\r\n"
                                  "\"KALVEND32SOMETHING\" 1 2024 1 2 \"\" \"X\"\r\n1 2 3\r\n"
                                  "\"KALVEND32ROOMMACRO\" 68 2024 1 2 \"\" \"Utána\"\r\n"
                                  "1 16 0 0 0 0 0 0 0  0 0 0 0 0\r\n"
                                  "\"END\"\r\n")));
    TMakroForm::ImportMacros(file, ItemCode::RoomMakro, ItemCode::RoomMakroGroup, nullptr);
    const std::optional<TRoomMakro> first = Load(QStringLiteral("Iroda"));
    ASSERT_TRUE(first);
    // The leading 3 of the first record comes back as both flags, and the 21.5 and 25 behind it as
    // the two temperatures.
    EXPECT_EQ(first->PartFlags, TRoomMakro::HeatingTempPart | TRoomMakro::CoolingTempPart);
    EXPECT_FLOAT_EQ(first->HeatingTemp, 21.5f);
    EXPECT_FLOAT_EQ(first->CoolingTemp, 25);
    // The file holds a doubled backslash between the group names, which is read as a single
    // separator: Régi with Kicsi inside it.
    const qint32 small = project->GetOrCreateGroupPath(ItemCode::RoomMakroGroup, QStringLiteral("Régi\\Kicsi"), '\\');
    ASSERT_TRUE(Load(QStringLiteral("Tár"), small));
    EXPECT_FLOAT_EQ(Load(QStringLiteral("Tár"), small)->HeatingTemp, 16);
    EXPECT_FALSE(Load(QStringLiteral("Utána"))) << "the import stops at the unknown keyword";
    ASSERT_EQ(prompts.Messages.size(), 1);
    // The mask keeps the icon bits of the flags, the counterpart of the button mask used for the
    // overwrite question.
    EXPECT_EQ(prompts.Messages[0].Flags & 0xf0, MB_ICONEXCLAMATION);
    // The parser's own error of an unknown object.
    EXPECT_TRUE(prompts.Messages[0].Text.startsWith(Text("IDS_TEXTCONVERTERROR+4")))
        << qPrintable(prompts.Messages[0].Text);
}

TEST_F(MakroFormTest, AutoYesInATextFileAnswersTheOverwriteQuestions)
{
    Stored(QStringLiteral("Iroda"), Template(20, 26));
    const QString file = File(QStringLiteral("auto.txt"),
                              QByteArray("\"AUTOYES\"\r\n\"KALVEND32ROOMMACRO\" 68 2024 1 2 \"\" \"Iroda\"\r\n"
                                         "1 19 0 0 0 0 0 0 0  0 0 0 0 0\r\n\"END\"\r\n"));
    int questions = 0;
    // The runner would refuse any overwrite question and count it. No questions and a value
    // changed from 20 to 19 together show that the keyword gave the answer.
    ScopedModalRunner runner(AllItemsRunner(&questions, IDCANCEL));
    TMakroForm::ImportMacros(file, 0, 0, nullptr);
    EXPECT_EQ(questions, 0);
    EXPECT_FLOAT_EQ(Load(QStringLiteral("Iroda"))->HeatingTemp, 19);
}

TEST_F(MakroFormTest, ClipboardExportAndImportCarryTheTemplatesToAnotherProject)
{
    Stored(QStringLiteral("Iroda"), Template(20, 26));
    Stored(QStringLiteral("Raktár"), Template(12, 30));
    // Stays in force to the end of the test, so it answers the export tree and later the import
    // tree.
    ScopedModalRunner runner(AllItemsRunner());
    {
        TRoomMakro makro;
        TMakroForm form(nullptr, makro, 3);
        EXPECT_FALSE(form.ImportButton->isEnabled());
        form.ExportButton->click();
        // The button follows the clipboard while the form is open: it was disabled before the
        // export and is enabled without reopening the form.
        EXPECT_TRUE(form.ImportButton->isEnabled()) << "the clipboard now holds the kind's format";
    }
    const std::optional<QByteArray> native = clipboard.Content.Get(QStringLiteral("RoomMacro Export 3.0"));
    ASSERT_TRUE(native);
    // Two records, then the empty path and name (1 and a zero each) and -1.
    EXPECT_TRUE(native->chopped(1).endsWith(Hex("01 00 00 01 00 00 ff ff ff ff")));

    QTemporaryDir other;
    TDataModuleForm second(other.path() + QLatin1Char('/'), QStringLiteral("q.kxp"), true, ContainerKind::Project);
    // The switch must come before the second form is made, since the form lists and imports into
    // the program's current project.
    Program().Project = &second;
    TRoomMakro makro;
    TMakroForm form(nullptr, makro, 3);
    form.ImportButton->click();
    EXPECT_EQ(Names(form), (QStringList{QStringLiteral("Iroda"), QStringLiteral("Raktár")}));
    ASSERT_TRUE(second.FindItem(ItemCode::RoomMakro, NoID, QStringLiteral("Raktár")));
    TRoomMakro copy;
    copy.SetNameAndID(QStringLiteral("Raktár"), second.CurrentItemID());
    ASSERT_TRUE(copy.LoadFromRecord(second));
    EXPECT_FLOAT_EQ(copy.HeatingTemp, 12);
    EXPECT_FLOAT_EQ(copy.CoolingTemp, 30);
    // Two templates were stored but there is a single undo entry, so one undo step covers the
    // whole import.
    EXPECT_EQ(second.UndoList().size(), 1) << "one import step";
    // The local project is destroyed when the test ends, so the global pointer is set back to the
    // fixture's project first.
    Program().Project = project.get();
}

TEST_F(MakroFormTest, FileExportWritesTheMacroFileThatTheImportReadsBack)
{
    Stored(QStringLiteral("Iroda"), Template(20, 26));
    ScopedModalRunner runner(AllItemsRunner());
    const QString file = dir.filePath(QStringLiteral("ki.xml"));
    {
        TRoomMakro makro;
        TMakroForm form(nullptr, makro, 3);
        form.ChooseFile = [&](bool save) {
            // An export must ask for a file name to save to, the opposite of the import's
            // question.
            EXPECT_TRUE(save);
            return std::optional<QString>(file);
        };
        form.ExportToFileButton->click();
    }
    XmlDocument document;
    ASSERT_TRUE(document.LoadFile(file));
    EXPECT_EQ(document.DocumentElement().Name(), QStringLiteral("KalvendMakro"));
    XmlNode first = document.DocumentElement().FirstChildElement();
    EXPECT_EQ(first.Name(), QStringLiteral("Kalvend32RoomMakro"));
    // One template is stored, so the file must hold one element and no sibling after it.
    EXPECT_FALSE(first.NextSiblingElement());

    // A project file name is refused.
    {
        TRoomMakro makro;
        TMakroForm form(nullptr, makro, 3);
        // The name carries the extension that projects themselves use. The export must show one
        // message and create no file.
        form.ChooseFile = [&](bool) { return std::optional<QString>(dir.filePath(QStringLiteral("x.kxp"))); };
        form.ExportToFileButton->click();
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.kxp"))));
        EXPECT_EQ(prompts.Messages.size(), 1);
    }

    QTemporaryDir other;
    TDataModuleForm second(other.path() + QLatin1Char('/'), QStringLiteral("q.kxp"), true, ContainerKind::Project);
    // A second, empty project takes the import, so finding Iroda there proves that it came from
    // the file and not from the earlier Stored call.
    Program().Project = &second;
    TMakroForm::ImportMacros(file, 0, 0, nullptr);
    ASSERT_TRUE(second.FindItem(ItemCode::RoomMakro, NoID, QStringLiteral("Iroda")));
    TRoomMakro copy;
    copy.SetNameAndID(QStringLiteral("Iroda"), second.CurrentItemID());
    ASSERT_TRUE(copy.LoadFromRecord(second));
    // The values come from the imported record, read into a fresh object, and equal the 20 and 26
    // stored in the first project.
    EXPECT_FLOAT_EQ(copy.HeatingTemp, 20);
    EXPECT_FLOAT_EQ(copy.CoolingTemp, 26);
    // Set back before the second project leaves scope, so that the global does not point to a
    // destroyed object.
    Program().Project = project.get();
}
