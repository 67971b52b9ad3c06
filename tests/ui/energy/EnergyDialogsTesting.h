#pragma once

// What the energy dialogs' tests share: finding and driving named controls,
// the base language, and the fixture with the options and a building.
#include "core/LanguageFiles.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "energy/systems/EnergyItem.h"
#include "energy/systems/EnergySourceTypes.h"
#include "platform/Registry.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektOptions.h"
#include "support/FakeEnergyBuilding.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

template <class T>
T *Control(QWidget &form, const char *name)
{
    T *c = form.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

void Type(QWidget &form, const char *name, const QString &text)
{
    QLineEdit *e = Control<QLineEdit>(form, name);
    e->setText(text);
    emit e->editingFinished();
}

void Click(QWidget &form, const char *name)
{
    Control<QAbstractButton>(form, name)->click();
}

// Selects the tree's leaf of a row.
void ChooseRow(QWidget &form, const char *tree, int row)
{
    QTreeWidget *t = Control<QTreeWidget>(form, tree);
    for (QTreeWidgetItemIterator it(t); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == row && (*it)->childCount() == 0) {
            t->setCurrentItem(*it);
            (*it)->setSelected(true);
            return;
        }
    ADD_FAILURE() << tree << " has no row " << row << " of " << t->topLevelItemCount() << " " << (t->topLevelItemCount() ? t->topLevelItem(0)->text(0).toStdString() : std::string());
}

// The program's base language, so that the trees hold their rows.
void LoadHungarian()
{
    XmlDocument document;
    bool compressed = false;
    ASSERT_TRUE(LoadLanguageFile(document, QStringLiteral(KV_RESOURCES "/languages/Magyar.xml"), compressed));
    TLanguage hungarian;
    ASSERT_TRUE(hungarian.ReadXML(document.DocumentElement()));
    hungarian.UserInterface = true;
    Languages().AddLanguage(hungarian);
    Languages().SelectLanguage(QStringLiteral("Magyar"));
}

class EnergyDialogsTest : public ::testing::Test {
protected:
    EnergyDialogsTest()
    {
        // The settings the dialogs read and the tests write (the service's
        // address) are the test's own, so tests running side by side do
        // not meet.
        TRegistry::SetBaseFolder(m_settings.path());
        LoadHungarian();
        RegisterEnergySystemKinds();
        Program().ProjektOptions = &options;
        Program().ProgramOptions = &programOptions;
        options.Energetic.EPBDCalculationNorm = 0;
        building.HeatedArea = 100;
        building.SpecificValue = 80;
    }
    ~EnergyDialogsTest() override { TRegistry::SetBaseFolder(QString()); }
    ProjectContext Context() { return {nullptr, &options, &programOptions}; }

    // A gas boiler typed by the user, share 1.
    static void AddUserBoiler(QWidget &form, const char *ck)
    {
        Click(form, "CkFromUser");
        Type(form, "CkDescription", QStringLiteral("Kondenzációs gázkazán"));
        Type(form, "Ck", QString::fromLatin1(ck));
        Type(form, "qkv", QStringLiteral("0.1"));
        QComboBox *source = Control<QComboBox>(form, "EnergySourceType");
        source->setCurrentIndex(EnergySourceListPosition(2, 0)); // Gas
        Type(form, "alfak", QStringLiteral("1"));
        EXPECT_TRUE(Control<QPushButton>(form, "AddStoker")->isEnabled()) << Control<QLabel>(form, "StatusBar")->text().toStdString();
        Click(form, "AddStoker");
    }

    // A heating with that boiler and its distribution, storage and
    // circulation rows chosen: it lacks only its regulation row.
    static void AddBoilerWithoutRegulation(QWidget &form)
    {
        AddUserBoiler(form, "1.02");
        ChooseRow(form, "qfvTreeView", 8);
        ChooseRow(form, "qftTreeView", 4);
        ChooseRow(form, "EfszTreeView", 0);
    }

    QTemporaryDir m_settings;
    ScopedProgramState m_programState;
    ScriptedPrompts prompts;
    TProjektOptions options;
    TProgramOptions programOptions;
    FakeEnergyBuilding building;
};


inline QString StatusOf(QWidget &form)
{
    QLabel *status = form.findChild<QLabel *>(QStringLiteral("StatusBar"));
    return status ? status->text() : QString();
}

} // namespace
