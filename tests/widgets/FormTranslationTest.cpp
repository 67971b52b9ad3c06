/*
 * Checks that entries of a language file reach the widgets of a dialog, and that texts without a
 * fitting entry stay as designed. The dialog is built in code with Hungarian texts, while the
 * English entries are parsed from forms.xml into a TLanguage. Some tests go through the shared
 * language service, where a language is added and selected first; others hand the TLanguage
 * straight to the translating function. The form's object name, or a name passed in its place,
 * decides which entry applies, so it must be set before translating. The results are read back
 * from the widgets themselves.
 */
#include "core/Exception.h"
#include "widgets/FormTranslation.h"
#include "platform/Xml.h"
#include "widgets/toolkit/FormComponents.h"
#include "widgets/toolkit/ToolkitClasses.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Uses EXPECT throughout, as the ASSERT macros need a function that returns void. A file that does
// not open or parse is therefore reported here but still yields a TLanguage, and the later
// failures of that test may only follow from it.
TLanguage ReadLanguage(const char *file)
{
    QFile f(QStringLiteral(KV_TEST_DATA "/languages/") + QString::fromUtf8(file));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    XmlDocument doc;
    EXPECT_TRUE(doc.Parse(f.readAll()));
    TLanguage lang;
    EXPECT_TRUE(lang.ReadXML(doc.DocumentElement()));
    return lang;
}

// A room dialog as a form of ours is built: Hungarian texts by design, the
// controls named as the language files name them.
class TRoomForm : public QDialog {
public:
    explicit TRoomForm(const QString &designName = QStringLiteral("TRoomForm"))
    {
        // The first form gets the design name itself; further ones made beside it get TRoomForm_1,
        // TRoomForm_2. The entry is looked up from this name, so renaming the form afterwards
        // picks another entry.
        NameFormInstance(this, designName);
        setWindowTitle(QString::fromUtf8("Helyiség"));
        auto *layout = new QVBoxLayout(this);
        auto *menuBar = new QMenuBar(this);
        fileMenu = menuBar->addMenu(QString::fromUtf8("Fájl"));
        fileMenu->setObjectName("FileMenu");
        saveItem = fileMenu->addAction(QString::fromUtf8("Mentés"));
        saveItem->setObjectName("SaveItem");
        layout->setMenuBar(menuBar);

        tabs = new QTabWidget(this);
        tabs->setObjectName("Pages");
        generalSheet = new QWidget;
        generalSheet->setObjectName("GeneralSheet");
        tabs->addTab(generalSheet, QString::fromUtf8("Általános"));
        layout->addWidget(tabs);
        // The layout is installed on the sheet before anything is added to it, so each widget
        // added below becomes a child of the sheet at once, although it is created without a
        // parent.
        auto *page = new QVBoxLayout(generalSheet);

        okButton = add<QPushButton>(page, "OKButton", "Rendben");
        cancelButton = add<QPushButton>(page, "CancelButton", QString::fromUtf8("Mégse"));
        nameLabel = add<QLabel>(page, "NameLabel", QString::fromUtf8("Név"));
        commentLabel = add<QLabel>(page, "CommentLabel", "Megjegyzés");
        kindCombo = new QComboBox;
        kindCombo->setObjectName("KindCombo");
        kindCombo->addItems({QString::fromUtf8("Fűtött"), QString::fromUtf8("Fűtetlen")});
        page->addWidget(kindCombo);

        areaLabel = add<QLabel>(page, "AreaLabel", QString::fromUtf8("Terület"));
        areaEdit = new QLineEdit;
        areaEdit->setObjectName("AreaEdit");
        areaLabel->setBuddy(areaEdit);
        page->addWidget(areaEdit);

        heatingGroup = new QGroupBox(QString::fromUtf8("Fűtés"));
        heatingGroup->setObjectName("HeatingGroup");
        auto *radios = new QVBoxLayout(heatingGroup);
        // The radio buttons get no object name, so they can only be told apart by their order in
        // the group: "Radiátor" is child 0 of the two, "Padló" child 1. Swapping them here would
        // break the checks by index.
        for (const char *text : {"Radiátor", "Padló"}) {
            auto *r = new QRadioButton(QString::fromUtf8(text));
            radios->addWidget(r);
        }
        page->addWidget(heatingGroup);

        wallList = new QTreeWidget;
        wallList->setObjectName("WallList");
        wallList->setHeaderLabels({QString::fromUtf8("Fal"), QString::fromUtf8("Felület"), "U"});
        page->addWidget(wallList);

        layerList = new QListWidget;
        layerList->setObjectName("LayerList");
        layerList->addItem(QString::fromUtf8("Vakolat"));
        page->addWidget(layerList);

        deleteAction = new QAction(QString::fromUtf8("Törlés"), this);
        deleteAction->setObjectName("DeleteAction");
        deleteButton = new QToolButton;
        deleteButton->setObjectName("DeleteButton");
        // The button takes its text and tooltip from the action and follows later changes, so only
        // the action needs translating for both to change.
        deleteButton->setDefaultAction(deleteAction);
        page->addWidget(deleteButton);

        auto *chart = new QChart;
        chart->setTitle(QString::fromUtf8("Hőveszteség"));
        series = new QLineSeries;
        series->setObjectName("LossSeries");
        series->setName(QString::fromUtf8("Transzmisszió"));
        series->append(0, 1);
        series->append(1, 2);
        chart->addSeries(series);
        // Unlike the series, the axes have no object name; the tests know them by the side they
        // are aligned to.
        bottomAxis = new QValueAxis;
        leftAxis = new QValueAxis;
        chart->addAxis(bottomAxis, Qt::AlignBottom);
        chart->addAxis(leftAxis, Qt::AlignLeft);
        // Attaching works only once both the series and the axis belong to the chart, hence after
        // addSeries and addAxis.
        series->attachAxis(bottomAxis);
        series->attachAxis(leftAxis);
        // The view takes over the chart, which already owns the series and both axes, so they are
        // all deleted with the form.
        lossChart = new QChartView(chart);
        lossChart->setObjectName("LossChart");
        layout->addWidget(lossChart);

        openDialog = new QFileDialog(this);
        openDialog->setObjectName("OpenDialog");
        openDialog->setOption(QFileDialog::DontUseNativeDialog);
    }

    // W needs a constructor that takes a QString. The widget has no parent until addWidget gives
    // it the one the layout is installed on, so the layout must already sit on a widget or the new
    // one would be left without an owner.
    template <typename W>
    W *add(QVBoxLayout *layout, const char *name, const QString &text)
    {
        auto *w = new W(text);
        w->setObjectName(QString::fromUtf8(name));
        layout->addWidget(w);
        return w;
    }

    // Plain pointers that own nothing: the objects belong to the form through their Qt parents or
    // the chart, and the pointers dangle once the form is gone.
    QMenu *fileMenu;
    QAction *saveItem;
    QTabWidget *tabs;
    QWidget *generalSheet;
    QPushButton *okButton, *cancelButton;
    QLabel *nameLabel, *commentLabel, *areaLabel;
    QComboBox *kindCombo;
    QLineEdit *areaEdit;
    QGroupBox *heatingGroup;
    QTreeWidget *wallList;
    QListWidget *layerList;
    QAction *deleteAction;
    QToolButton *deleteButton;
    QLineSeries *series;
    QValueAxis *bottomAxis, *leftAxis;
    QChartView *lossChart;
    QFileDialog *openDialog;
};

QStringList ComboItems(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

class FormTranslation : public ::testing::Test {
protected:
    void SetUp() override
    {
        langs.Add("Magyar", true, true);
        // Only loaded here, not registered: a test that uses Languages() has to add it and select
        // it by name, and a test may change its own copy, as the fixture is built anew for each
        // one.
        english = ReadLanguage("forms.xml");
    }
    TestLanguages langs;
    TLanguage english;
};

} // namespace

TEST_F(FormTranslation, TranslatesCaptionsHintsItemsColumnsAndCharts)
{
    // TranslateForm takes whichever language is current in the service, so adding and selecting
    // come before it.
    Languages().AddLanguage(english);
    Languages().SelectLanguage("English");
    TRoomForm form;
    TranslateForm(Languages(), &form);

    EXPECT_EQ(form.windowTitle(), "Room");
    EXPECT_EQ(form.toolTip(), "Room data");
    EXPECT_EQ(HelpFile(&form), "rooms.chm");
    EXPECT_EQ(form.okButton->text(), "OK");
    EXPECT_EQ(form.okButton->toolTip(), "Accept the room");
    EXPECT_EQ(form.nameLabel->text(), "Name");
    EXPECT_EQ(ComboItems(form.kindCombo), QStringList({"Heated", "Unheated"}));
    EXPECT_EQ(form.kindCombo->toolTip(), "Kind of room");
    EXPECT_EQ(form.wallList->headerItem()->text(0), "Wall");
    EXPECT_EQ(form.wallList->headerItem()->text(1), "Area");
    EXPECT_EQ(form.wallList->headerItem()->text(2), "U");
    EXPECT_EQ(form.areaLabel->text(), "Floor area");
    EXPECT_EQ(form.areaEdit->toolTip(), "Net floor area");
    EXPECT_EQ(form.heatingGroup->title(), "Heating");
    // findChildren returns direct children in the order they were added, which is what gives the
    // indexes their meaning.
    const auto radios = form.heatingGroup->findChildren<QRadioButton *>();
    EXPECT_EQ(radios[0]->text(), "Radiator");
    EXPECT_EQ(radios[1]->text(), "Floor");
    EXPECT_EQ(form.tabs->tabText(0), "General");
    EXPECT_EQ(form.layerList->item(0)->text(), "Plaster");
    EXPECT_EQ(form.fileMenu->title(), "File");
    EXPECT_EQ(form.saveItem->text(), "Save");
    EXPECT_EQ(form.openDialog->windowTitle(), "Open project");
    EXPECT_EQ(form.openDialog->nameFilters(), QStringList({"Projects (*.kxp)", "All files (*)"}));

    // The action's text reaches the button that shows it.
    EXPECT_EQ(form.deleteAction->text(), "Delete");
    EXPECT_EQ(form.deleteButton->text(), "Delete");
    EXPECT_EQ(form.deleteButton->toolTip(), "Delete the wall");

    // The chart keeps its designed title and gets the new line after it.
    EXPECT_EQ(ChartTitleLines(form.lossChart->chart()->title()),
              QStringList({QString::fromUtf8("Hőveszteség"), "Heat loss"}));
    EXPECT_EQ(form.bottomAxis->titleText(), "Hour");
    EXPECT_EQ(form.leftAxis->titleText(), "W");
    EXPECT_EQ(form.series->name(), "Transmission");

    // Entries for a missing component, a class that does not fit and a
    // class outside the table change nothing.
    EXPECT_EQ(form.commentLabel->text(), QString::fromUtf8("Megjegyzés"));
    EXPECT_EQ(form.cancelButton->text(), QString::fromUtf8("Mégse"));

    // The language's character set goes to the form and to the controls of
    // the classes that take it, not to a label.
    EXPECT_EQ(FontCharset(&form), 0);
    EXPECT_EQ(FontCharset(form.okButton), 0);
    EXPECT_EQ(FontCharset(form.kindCombo), 0);
    EXPECT_EQ(FontCharset(form.generalSheet), 0);
    EXPECT_EQ(FontCharset(form.nameLabel), -1);
    // cancelButton is of the same class as okButton, yet reads -1: a control whose entry was not
    // applied does not get the character set either.
    EXPECT_EQ(FontCharset(form.cancelButton), -1);
}

TEST_F(FormTranslation, LaterInstancesFindTheEntryOfTheirDesign)
{
    // All three must be alive together, since the numbering is what gives the second and third
    // their suffix.
    TRoomForm first;
    TRoomForm second;
    TRoomForm third;
    EXPECT_EQ(first.objectName(), "TRoomForm");
    EXPECT_EQ(second.objectName(), "TRoomForm_1");
    EXPECT_EQ(third.objectName(), "TRoomForm_2");
    // With no name passed, the form's own object name is used: TRoomForm_1 is cut to TRoomForm,
    // and that entry is applied.
    TranslateLanguageForm(english, &second, false, QString());
    TranslateLanguageForm(english, &third, false, QString());
    EXPECT_EQ(second.windowTitle(), "Room");
    EXPECT_EQ(third.okButton->text(), "OK");

    // Digits without "_" before them belong to the name.
    QWidget plain2, plain3, given;
    plain2.setObjectName("TPlain2");
    plain3.setObjectName("TPlain3");
    given.setObjectName("Anything_4");
    TranslateLanguageForm(english, &plain2, false, QString());
    TranslateLanguageForm(english, &plain3, false, QString());
    // A name that is passed wins over the object name: "Anything_4" is ignored, and "TPlain_12"
    // loses its "_12" and finds the entry TPlain.
    TranslateLanguageForm(english, &given, false, "TPlain_12");
    EXPECT_EQ(plain2.windowTitle(), "Plain two");
    EXPECT_TRUE(plain3.windowTitle().isEmpty());
    EXPECT_EQ(given.windowTitle(), "Plain");

    // An empty result means the name has no instance suffix. A suffix needs a name before the
    // underscore and nothing but digits, at least one, after it: "_" lacks both, "Form_" has no
    // digit, "Form_x1" has a letter, "Form1" has no underscore.
    for (const char *name : {"", "12", "_", "Form_", "Form_x1", "Form1"})
        EXPECT_TRUE(DesignFormName(name).isEmpty()) << name;
    // Leading zeros count as digits, so the whole "_0012" goes.
    EXPECT_EQ(DesignFormName("TForm_0012"), "TForm");
    // Only the last suffix is removed: "A_1_2" loses "_2" and keeps "_1".
    EXPECT_EQ(DesignFormName("A_1_2"), "A_1");
}

TEST_F(FormTranslation, UserInterfaceLanguageOnlyUnlessForced)
{
    TLanguage documentOnly = english;
    // With this flag off the language counts as meant for documents only, and a form is left alone
    // unless the third argument forces it.
    documentOnly.UserInterface = false;
    TRoomForm form;
    TranslateLanguageForm(documentOnly, &form, false, QString());
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Helyiség"));
    TranslateLanguageForm(documentOnly, &form, true, QString());
    EXPECT_EQ(form.windowTitle(), "Room");

    // The service: Magyar (no entries) is current, the document-only
    // English second.
    Languages().AddLanguage(documentOnly);
    Languages().SelectLanguage("Magyar");
    Languages().SelectSecondLanguage("English");
    TRoomForm shown, drawn;
    TranslateForm(Languages(), &shown);
    // The Alt variant takes the second language and applies it although its UserInterface flag is
    // off, which TranslateForm would not do.
    TranslateFormAlt(Languages(), &drawn, QString());
    EXPECT_EQ(shown.windowTitle(), QString::fromUtf8("Helyiség"));
    EXPECT_EQ(drawn.windowTitle(), "Room");
    EXPECT_EQ(drawn.okButton->text(), "OK");

    // Translating again into a language without an entry keeps the texts.
    TranslateForm(Languages(), &drawn);
    // The text stays "OK" and does not return to "Rendben": translating overwrites texts but never
    // restores the designed ones, so a form that should show its design again has to be built
    // again.
    EXPECT_EQ(drawn.okButton->text(), "OK");
}

TEST_F(FormTranslation, AnItemBeyondTheListRaises)
{
    TRoomForm form;
    // Renaming the finished form points it at another entry, one that lists more KindCombo items
    // than the two the combo box has.
    form.setObjectName("TSmallForm");
    try {
        TranslateLanguageForm(english, &form, false, QString());
        // Not FAIL, which would leave the test here; this way the combo box is still checked
        // below.
        ADD_FAILURE() << "no index error";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains("KindCombo")) << e.Message().toStdString();
    }
    // The items before the bad one were replaced.
    EXPECT_EQ(ComboItems(form.kindCombo), QStringList({"one", "two"}));
}
