#pragma once

#include "core/ProgramState.h"
#include "widgets/Help.h"
#include "platform/Registry.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// A fresh program state, a language with the texts the dialogs show, the
// placement registry in a temporary folder and no help viewer.
class FabricFormsTest : public ::testing::Test {
protected:
    FabricFormsTest()
    {
        TRegistry::SetBaseFolder(m_dir.path());
        m_languages.Add(QStringLiteral("Magyar"), true, true,
                        {{"IDS_WRONGVALUE", "Hibás érték:"},
                         {"IDS_TWOTHERMALERROR", "két hővezetési adat"},
                         {"IDS_TWOSTEAMDIFFERROR", "két páravezetési adat"},
                         {"IDS_DOUBLECORRECTION", "kettős korrekció"},
                         {"IDS_CANNOTLESS", "kisebb pont"},
                         {"IDS_MATERIALTYPES+1", "Vastag anyag"},
                         {"IDS_LAMBDATEMPCORRECTOINTABLE+1", "fT"},
                         {"IDS_PRINTCATEGORY+1", "Anyagok"},
                         {"IDS_WINDOWASSEMBLYMATER", "nyílászáró rész"},
                         {"IDS_LAMBDAMODIFIERMATER", "korrekciós tábla"},
                         {"IDS_UNDEFINEDMATER", "típus nélkül"},
                         {"IDS_ENDSEARCHANDREPLACE", "nincs több"},
                         {"IDS_WANTLAYERDELETE", "Törli: %s?"}});
        m_languages.Install();
        m_previousHelp = SetHelpLauncher([this](const THelpRequest &r) { HelpContexts << r.Context; });
    }
    ~FabricFormsTest() override
    {
        SetHelpLauncher(m_previousHelp);
        TRegistry::SetBaseFolder(QString());
    }

    // Runs an action that opens modal dialogs; each dialog that comes up is
    // handed to the next step, which must close it (a step that does not is a
    // failure, and the dialog is cancelled). The object names of the
    // dialogs met, in order; a dialog already up when the action starts is
    // left alone.
    static QStringList DriveModal(const std::function<void()> &action,
                                  QList<std::function<void(QDialog &)>> steps)
    {
        QStringList met;
        QDialog *current = nullptr;
        // A dialog that was up before the action (the one a step of an outer
        // run is driving) is not one the action opened.
        QWidget *const before = QApplication::activeModalWidget();
        QTimer driver;
        driver.setInterval(0);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || dialog == current || dialog == before)
                return;
            current = dialog;
            met << dialog->objectName();
            if (steps.isEmpty()) {
                dialog->reject();
                current = nullptr;
                return;
            }
            const std::function<void(QDialog &)> step = steps.takeFirst();
            step(*dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the step left " << dialog->objectName().toStdString() << " open";
                dialog->reject();
            }
            current = nullptr;
        });
        driver.start();
        action();
        return met;
    }

    template <class Widget>
    static Widget *Control(QWidget &form, const char *name)
    {
        auto *w = form.findChild<Widget *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void SetEdit(QWidget &form, const char *name, const QString &text)
    {
        if (auto *edit = Control<QLineEdit>(form, name))
            edit->setText(text);
    }
    static void Click(QWidget &form, const char *name)
    {
        if (auto *button = Control<QPushButton>(form, name))
            button->click();
    }

    ScopedProgramState m_state;
    QTemporaryDir m_dir;
    TestLanguages m_languages;
    HelpLauncher m_previousHelp;
    QList<qint32> HelpContexts;
};
