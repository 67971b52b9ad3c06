#pragma once

#include "app/dialogs/ModalRunner.h"
#include "storage/SettingsTestSupport.h"
#include "ui/options/OptionsFileDialogs.h"

#include <QDialog>
#include <QStringList>

#include <functional>

// The options dialogs' tests: settings in a folder of their own, the
// languages the dialogs fill their lists from, file choices answered from a
// list, and a runner that drives the dialog.
class OptionsDialogTest : public SettingsTest {
protected:
    OptionsDialogTest()
    {
        m_languages.Add(QStringLiteral("Magyar"), true, true,
                        {{"IDS_NOTINTEGER", "Nem egész szám:"},
                         {"IDS_WRONGVALUE", "Hibás érték:"}, {"IDS_EXPRESSIONERROR", "Hibás kifejezés: "},
                         {"IDS_EPBDCALCNORMS+0", "N0"}, {"IDS_EPBDCALCNORMS+1", "N1"}, {"IDS_EPBDCALCNORMS+2", "N2"},
                         {"IDS_EPBDCALCNORMS+3", "N3"}, {"IDS_EPBDCALCNORMS+4", "N4"}, {"IDS_EPBDCALCNORMS+5", "N5"},
                         {"IDS_EPBDCALCNORMS+6", "N6"}, {"IDS_EPBDCALCNORMS+7", "N7"}, {"IDS_EPBDCALCNORMS+8", "N8"},
                         {"IDS_EPBDCALCLIMITS+0", "L0"}, {"IDS_EPBDCALCLIMITS+1", "L1"}, {"IDS_EPBDCALCLIMITS+2", "L2"},
                         {"IDS_EPBDCALCLIMITS2023+0", "K0"}, {"IDS_EPBDCALCLIMITS2023+1", "K1"},
                         {"IDS_FILTMODES+0", "F0"}, {"IDS_FILTMODES+1", "F1"}, {"IDS_FILTMODES+2", "F2"},
                         {"IDS_FILTMODES+3", "F3"}, {"IDS_WALLMASSTYPES+0", "könnyű"}, {"IDS_WALLMASSTYPES+1", "nehéz"},
                         {"IDS_USERDEFINED", "egyedi"}, {"IDS_PRICEPROMJ", "Ft/MJ"}, {"IDS_PROGRAMOPTIONFLAGS+9", "anyag mentés"},
                         {"IDS_PROGRAMOPTIONFLAGS+-1", "Szerkezetek"},
                         {"IDS_TUBESIZEMINIMUMNOTINCATALOGUE", "DN %s nincs; van: %s"}});
        m_languages.Add(QStringLiteral("English"), true, false);
        m_languages.Install();
        OptionsDesktopHooks hooks;
        hooks.ChooseFiles = [this](QWidget *, const OptionsFileRequest &request) -> std::optional<QStringList> {
            Requests << request;
            if (FileAnswers.isEmpty())
                return std::nullopt;
            return FileAnswers.takeFirst();
        };
        SetOptionsDesktopHooks(std::move(hooks));
    }

    // Runs the dialog through the steps; the runner answers the dialog's
    // result once the steps are done.
    ScopedModalRunner Drive(std::function<void(QDialog &dialog)> steps)
    {
        return ScopedModalRunner([steps = std::move(steps)](QDialog &dialog) {
            steps(dialog);
            return dialog.result() == QDialog::Accepted ? int(IDOK) : int(IDCANCEL);
        });
    }

    QString TempFile(const char *name) const { return m_files.filePath(QString::fromLatin1(name)); }

    TestLanguages m_languages;
    QList<QStringList> FileAnswers;
    QList<OptionsFileRequest> Requests;
    QTemporaryDir m_files;
};

// A child of the dialog by its object name; fails the test when missing.
template <typename T>
T *Control(QWidget &form, const char *name)
{
    T *control = form.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}
