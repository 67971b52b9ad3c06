// The form census. The main window starts on a copy of the sample project
// once in Hungarian and once in English. Every registered command of its
// menus that the user can reach is run (a new main window follows one that
// ended the run, a new copy of the sample one that closed the project), and
// the windows it opens are read; each list window, on its first group with
// items, runs its own "..." commands; every registered item dialog opens on
// a new item of its kind. Each dialog that comes up, through the modal
// runner or its own exec(), is read control by control on every tab page;
// the first time a form shows in a pass its buttons, choices and "..."
// commands are pressed, so that the dialogs they open are read too, and it
// is then cancelled (a chooser is answered OK, so that the dialog it chooses
// for follows). The census fails on a key on screen, a caption that is empty
// (or empty where the Hungarian pass shows one), a label, header, button or
// line edit whose text does not fit, a label that cuts the accents of
// capitals, a window beyond a 1366 x 768 laptop's work area (or one that a
// choice, shown in the middle of that area, grows out of it), a number in a
// label, field, cell, list, choice, status line or tip written with a decimal
// point in Hungarian or a decimal comma in English, a unit spelled otherwise
// than the program's one way (m², W/m²K), a template's mark left unfilled, a
// setting named by the name it is stored under, a symbol offered in a number
// field's list where a value belongs ("te" for the project's -15), a list
// cell padded with blanks or with more decimals than its column sets, and a
// key of the Hungarian language file that the English one lacks; it prints
// each by language, form and control. A second run with the text a quarter
// larger holds the fields and labels to the same.

#include "FormCensus.h"

#include "app/startup/ShellTestSupport.h"
#include "support/SampleFiles.h"
#include "support/UnitSpelling.h"

#include "app/catalogue/ChildWinForm.h"
#include "app/dialogs/ModalRunner.h"
#include "app/startup/MainCommands.h"
#include "app/startup/MainForm.h"
#include "core/ClipboardFormats.h"
#include "core/DBItem.h"
#include "core/ProductConstants.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "main/ProgramHooks.h"
#include "climate/Collector.h"
#include "climate/PVGIS.h"
#include "app/dialogs/AirChangeTableForms.h"
#include "app/online/NewsForm.h"
#include "hydraulics/emitters/FloorHeatingRound.h"
#include "hydraulics/network/Resist.h"
#include "model/buildings/Building.h"
#include "model/fabric/Layer.h"
#include "model/fabric/Material.h"
#include "model/fabric/Panel.h"
#include "ui/fabric/FabricDialogs.h"
#include "ui/fabric/FabricFormSupport.h"
#include "ui/fabric/PanelModifyForm2.h"
#include "ui/thermalbridges/typed/Agros2dForm.h"
#include "model/rooms/Boundary.h"
#include "model/rooms/BoundarySetup.h"
#include "model/rooms/EmitterDialogHooks.h"
#include "model/rooms/FloorHeatingField.h"
#include "model/rooms/RoomMakro.h"
#include "model/rooms/RoomEmitters.h"
#include "ui/energy/CollectorForm.h"
#include "ui/energy/PVGISForm.h"
#include "ui/network/sections/SectionDialogs.h"
#include "ui/certificate/VATIAdminForm.h"
#include "ui/network/hydraulic/ResistModifyForm.h"
#include "ui/printing/PrintPreviewForm.h"
#include "ui/printing/PrintingForm.h"
#include "ui/devicedb/DeviceDatabaseForm.h"
#include "ui/help/HelpPages.h"
#include "app/catalogue/SelectZipForm.h"
#include "app/dialogs/ComplexMessageForm.h"
#include "app/dialogs/OverWriteForm.h"
#include "devicedb/items/DiffPressControllerDBItem.h"
#include "devicedb/items/ItemListDBItem.h"
#include "devicedb/items/OneTubeValveDBItem.h"
#include "devicedb/items/OverflowValveDBItem.h"
#include "devicedb/items/ResistDBItem.h"
#include "hydraulics/emitters/OneTubeRadiator.h"
#include "import/cad/SpreadsheetRoomList.h"
#include "model/rooms/RoomBulkChangeRecords.h"
#include "storage/GPSPos.h"
#include "storage/PostalCodes.h"
#include "ui/buildings/CalcStatusForm.h"
#include "ui/certificate/SelectStoredRulesForm.h"
#include "ui/certificate/VariationPriceForm.h"
#include "ui/devicedb/CheckViewForms.h"
#include "ui/devicedb/items/ItemListDBItemViewForm.h"
#include "ui/devicedb/items/ResistDBItemViewForm.h"
#include "ui/fabric/WallFloorPsziForm.h"
#include "ui/import/ConvertSaldrinForm.h"
#include "ui/import/OrthographColsForm.h"
#include "storage/EPBDNorms.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"
#include "ui/network/onetube/OneTubeRadiatorForm.h"
#include "ui/network/prompts/ConnectionLengthForm.h"
#include "ui/network/prompts/FHRegisterForm.h"
#include "ui/projekt/AddressFromZipCodeForm.h"
#include "ui/projekt/GPSListSelectForm.h"
#include "ui/rooms/boundary/BoundaryPickers.h"
#include "ui/rooms/bulk/ChangeBoundaryForms.h"
#include "ui/rooms/rules/ChangeRadiatorForm.h"
#include "ui/thermalbridges/KobraForm.h"
#include "ui/thermalbridges/KobraModelLibForm.h"
#include "widgets/SearchAndReplaceForm.h"
#include "widgets/listview/ChangeHeaderForm.h"
#include "widgets/listview/ListHeader.h"
#include "widgets/textexport/TextExportSelectFileForm.h"
#include "ui/help/HelpWindow.h"
#include "widgets/Help.h"

#include <QAction>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>
#include <functional>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

// The census meets every dialog here, whether it comes through the modal
// runner or through its own exec() (read and answered as soon as its event
// loop runs, so the census never waits on a window). The first time a form
// shows in a pass its buttons that lead further are pressed, so that the
// dialogs it opens come up too; a chooser (a form with nothing to type in)
// is answered with its OK button so that the dialog it chooses for follows.
class CensusDialogGuard : public QObject {
public:
    explicit CensusDialogGuard(FormCensus &census) : m_census(census) { qApp->installEventFilter(this); }
    ~CensusDialogGuard() override { qApp->removeEventFilter(this); }

    // While the census reads a form, its showing is the census's own.
    bool Visiting = false;
    // The forms answered with OK after they were read (the network setup,
    // so that the network is calculated and its windows can open).
    QSet<QString> Accept;
    // What the user would do first on a form of a class, before its buttons
    // are pressed: choose what it prints, open an item's check view.
    QHash<QString, std::function<void(QDialog &)>> Drive;

    void NewPass() { m_seen.clear(); }
    void Reread(QDialog &dialog, const QString &state = QString())
    {
        const bool was = Visiting;
        Visiting = true;
        m_census.Reread(dialog, state);
        Visiting = was;
    }

    // The dialog in the middle of the work area while a driver grows it,
    // and back where it stood.
    QPoint StandInTheMiddle(QDialog &dialog) { return m_census.StandInTheMiddle(dialog); }
    void StandAt(QDialog &dialog, const QPoint &where) { m_census.StandAt(dialog, where); }

    // Reads the dialog and answers it; true when it was answered with OK.
    bool Handle(QDialog &dialog)
    {
        if (CensusIsToolkitDialog(dialog))
            return false;
        const bool was = Visiting;
        Visiting = true;
        m_census.Visit(dialog);
        Visiting = was;
        const int seen = ++m_seen[QString::fromLatin1(dialog.metaObject()->className())];
        // A driven form is driven at each opening (what it prints differs
        // by list); its buttons are pressed the first time.
        const auto drive = Drive.value(QString::fromLatin1(dialog.metaObject()->className()));
        if ((seen == 1 || drive) && m_depth < 4) {
            ++m_depth;
            if (drive) {
                dialog.show();
                drive(dialog);
            }
            if (seen == 1 && (!drive || dialog.isVisible()))
                Explore(dialog);
            dialog.hide();
            --m_depth;
        }
        const bool accept = Accept.contains(QString::fromLatin1(dialog.metaObject()->className()));
        if (accept || (seen <= 2 && CensusIsChooser(dialog)))
            if (QPushButton *ok = CensusOkButton(dialog)) {
                dialog.show();
                ok->click();
                const bool accepted = !dialog.isVisible() && dialog.result() != QDialog::Rejected;
                dialog.hide();
                return accepted;
            }
        return false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || Visiting)
            return false;
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (!dialog || !dialog->isWindow() || !dialog->isModal())
            return false;
        QPointer<QDialog> shown(dialog);
        QTimer::singleShot(0, dialog, [this, shown] {
            if (!shown || !shown->isVisible())
                return;
            if (!Handle(*shown) && shown)
                shown->reject();
        });
        return false;
    }

private:
    static bool CensusIsToolkitDialog(const QDialog &dialog)
    {
        const QString name = QString::fromLatin1(dialog.metaObject()->className());
        return name.size() > 1 && name[0] == QLatin1Char('Q') && name[1].isUpper();
    }
    // The texts of the buttons that close a form, in both languages.
    static bool CensusClosesTheForm(const QAbstractButton &button)
    {
        static const QStringList closing{QStringLiteral("ok"),    QStringLiteral("mégsem"), QStringLiteral("mégse"),
                                         QStringLiteral("elvet"), QStringLiteral("discard"),
                                         QStringLiteral("súgó"),  QStringLiteral("cancel"), QStringLiteral("help"),
                                         QStringLiteral("bezár"), QStringLiteral("close"),  QStringLiteral("igen"),
                                         QStringLiteral("nem"),   QStringLiteral("yes"),    QStringLiteral("no")};
        QString text = button.text();
        text.remove(QLatin1Char('&'));
        return closing.contains(text.trimmed().toLower());
    }
    static QPushButton *CensusOkButton(QDialog &dialog)
    {
        for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
            QString text = button->text();
            text.remove(QLatin1Char('&'));
            if (button->isVisibleTo(&dialog) && button->isEnabled() && text.trimmed().compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0)
                return button;
        }
        return nullptr;
    }
    static bool CensusIsChooser(const QDialog &dialog)
    {
        for (QWidget *w : dialog.findChildren<QWidget *>()) {
            if (!w->isVisibleTo(&dialog))
                continue;
            if (auto *edit = qobject_cast<QLineEdit *>(w); edit && !edit->isReadOnly())
                return false;
            if (qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w))
                return false;
        }
        return true;
    }
    // Presses the buttons that open something further: every enabled push
    // or tool button that neither closes the form nor drops a menu.
    void Explore(QDialog &dialog)
    {
        QList<QPointer<QAbstractButton>> buttons;
        for (QAbstractButton *button : dialog.findChildren<QAbstractButton *>()) {
            auto *push = qobject_cast<QPushButton *>(button);
            auto *tool = qobject_cast<QToolButton *>(button);
            const bool choice = qobject_cast<QRadioButton *>(button) || qobject_cast<QCheckBox *>(button);
            if ((!push && !tool && !choice) || (push && push->menu()) || (tool && tool->menu())
                || CensusClosesTheForm(*button))
                continue;
            buttons << button;
        }
        dialog.show();
        // A list's first row is chosen, as the user would before "Modify".
        for (QAbstractItemView *view : dialog.findChildren<QAbstractItemView *>())
            if (view->model() && view->model()->rowCount() > 0 && !view->currentIndex().isValid())
                view->setCurrentIndex(view->model()->index(0, 0));
        // The buttons of each tab page, as the user would reach them.
        QList<std::pair<QPointer<QTabWidget>, int>> pages{{nullptr, -1}};
        for (QTabWidget *tabs : dialog.findChildren<QTabWidget *>())
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i) && tabs->isTabEnabled(i))
                    pages.append({tabs, i});
        // Each kind a type choice offers, on every page: the frames a kind
        // shows are read, and the window grown by them still fits.
        StepTypes(dialog, pages);
        QSet<QAbstractButton *> pressed;
        for (const auto &[tabs, index] : pages) {
            if (!dialog.isVisible())
                break;
            if (tabs)
                tabs->setCurrentIndex(index);
            for (const QPointer<QAbstractButton> &button : buttons) {
                if (!dialog.isVisible())
                    break;
                if (!button || pressed.contains(button) || !button->isVisibleTo(&dialog) || !button->isEnabled())
                    continue;
                pressed.insert(button);
                // A choice shows the controls that belong to it: they are
                // read in that state, and a check box is set back.
                const bool check = qobject_cast<QCheckBox *>(button.data());
                button->click();
                QCoreApplication::sendPostedEvents();
                if (button && dialog.isVisible() && (check || qobject_cast<QRadioButton *>(button.data()))) {
                    Reread(dialog);
                    if (check && button)
                        button->click();
                }
            }
        }
        // The form's own commands that ask something (a menu's "..."), the
        // menus of its buttons included.
        for (QAction *action : dialog.findChildren<QAction *>()) {
            if (!dialog.isVisible())
                break;
            if (action->isSeparator() || !action->isEnabled() || action->menu()
                || !action->text().trimmed().endsWith(QLatin1String("...")))
                continue;
            action->trigger();
            QCoreApplication::sendPostedEvents();
        }
        dialog.hide();
    }

    // The choices of a type or kind (a combo box so named), each chosen
    // in turn as the user would and read on each tab page, then set back.
    void StepTypes(QDialog &dialog, const QList<std::pair<QPointer<QTabWidget>, int>> &pages)
    {
        static const QRegularExpression typeName(QStringLiteral("type|kind|mode"),
                                                 QRegularExpression::CaseInsensitiveOption);
        QList<QPointer<QComboBox>> choices;
        for (QComboBox *combo : dialog.findChildren<QComboBox *>())
            if (combo->window() == &dialog && typeName.match(combo->objectName()).hasMatch())
                choices << combo;
        // The dialog stands where it comes up, in the middle of the work
        // area, while its kinds grow it.
        const QPoint stood = choices.isEmpty() ? QPoint() : m_census.StandInTheMiddle(dialog);
        for (const QPointer<QComboBox> &combo : choices) {
            if (!combo || !dialog.isVisible() || !combo->isVisibleTo(&dialog) || !combo->isEnabled())
                continue;
            const int current = combo->currentIndex();
            for (int i = 0; i < std::min(combo->count(), 40) && combo && dialog.isVisible(); ++i) {
                if (i == current)
                    continue;
                combo->setCurrentIndex(i);
                QCoreApplication::sendPostedEvents();
                if (!combo || !dialog.isVisible())
                    break;
                const QString state = QStringLiteral("with %1 \"%2\"").arg(combo->objectName(), combo->itemText(i));
                for (const auto &[tabs, index] : pages) {
                    if (tabs && (!tabs->isTabVisible(index) || !tabs->isTabEnabled(index)))
                        continue;
                    if (tabs)
                        tabs->setCurrentIndex(index);
                    QCoreApplication::sendPostedEvents();
                    Reread(dialog, tabs ? state + QStringLiteral(" on page \"%1\"").arg(tabs->tabText(index)) : state);
                }
            }
            if (combo && dialog.isVisible()) {
                combo->setCurrentIndex(current);
                QCoreApplication::sendPostedEvents();
            }
        }
        for (const auto &[tabs, index] : pages)
            if (tabs) {
                tabs->setCurrentIndex(0);
                break;
            }
        if (!choices.isEmpty() && dialog.isVisible())
            m_census.StandAt(dialog, stood);
    }

    FormCensus &m_census;
    QHash<QString, int> m_seen;
    int m_depth = 0;
};

// The desktop's browser and file manager stay closed for the census.
class CensusDesktop {
public:
    CensusDesktop()
    {
        for (const char *scheme : Schemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &Sink, "Open");
    }
    ~CensusDesktop()
    {
        for (const char *scheme : Schemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    CensusUrlSink Sink;

private:
    static constexpr const char *Schemes[] = {"http", "https", "file", "mailto"};
};

// The language files the program ships.
QString CensusLanguageFile(const char *name)
{
    return QStringLiteral(KV_RESOURCES "/languages/") + QString::fromLatin1(name);
}

// The names the settings layer stores values under, as the sources give
// them: every name a registry key's value is read, written or removed by,
// the name tables of the program's and the project's options, and the
// names their secrets are kept under. Only names a user could not mistake
// for a word (a capital inside, as "PostalCodeEndpoint"); "Order" or "Left"
// would be words in a text.
QSet<QString> CensusSettingsKeys()
{
    static const QRegularExpression registryCall(QStringLiteral(
        R"re((?:Read|Write)(?:String|Integer|Bool)\s*\(\s*(?:QStringLiteral|QLatin1String)\("([A-Za-z][A-Za-z0-9_]*)"\))re"));
    static const QRegularExpression valueCall(QStringLiteral(
        R"re((?:ValueExists|DeleteValue|GetDataType)\s*\(\s*(?:QStringLiteral|QLatin1String)\("([A-Za-z][A-Za-z0-9_]*)"\))re"));
    static const QRegularExpression nameTable(QStringLiteral(R"re(\{"([A-Za-z][A-Za-z0-9_]*)",\s*&[A-Za-z_]\w*::)re"));
    static const QRegularExpression namedConstant(
        QStringLiteral(R"re(const QString \w+ = QStringLiteral\("([A-Za-z][A-Za-z0-9_]*)"\))re"));
    static const QRegularExpression notAWord(QStringLiteral("[a-z][A-Z]"));
    QSet<QString> keys;
    QDirIterator it(QStringLiteral(KV_RESOURCES "/../src"), {"*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        const bool settings = text.contains(QLatin1String("platform/Registry.h"))
                              || text.contains(QLatin1String("platform/SecretStore.h"));
        QList<const QRegularExpression *> patterns{&registryCall, &valueCall};
        // The names a file that keeps settings gives its values (tables and
        // constants), and the name tables of the project's options.
        if (settings)
            patterns << &nameTable << &namedConstant;
        else if (path.contains(QLatin1String("/storage/")) && QFileInfo(path).fileName().contains(QLatin1String("Options")))
            patterns << &nameTable;
        for (const QRegularExpression *pattern : patterns)
            for (auto m = pattern->globalMatch(text); m.hasNext();) {
                const QString name = m.next().captured(1);
                if (notAWord.match(name).hasMatch())
                    keys.insert(name);
            }
    }
    return keys;
}

// The text keys of a language file, in file order.
QStringList CensusLanguageKeys(const QString &fileName)
{
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
    static const QRegularExpression item(QStringLiteral("<item\\s+id=\"([^\"]+)\""));
    QStringList keys;
    const QString text = QString::fromUtf8(file.readAll());
    for (auto it = item.globalMatch(text); it.hasNext();)
        keys << it.next().captured(1);
    return keys;
}

// ---- The help contexts of the forms ---------------------------------------
// Each form the census reads is asked once for its help, as F1 asks it: its
// own help context, else what its Súgó button opens. The contexts must map
// one to one: one line of the map per context, a page of its own in both
// languages for each, and no context shared by two dialogs.

// The classes of a window, its own first, for the map's window classes.
QStringList CensusClassChain(const QWidget &form)
{
    QStringList chain;
    for (const QMetaObject *m = form.metaObject(); m; m = m->superClass())
        chain << QString::fromLatin1(m->className());
    return chain;
}

// What a form's help opens: its context, or -1 when it has no help of its own.
qint32 CensusHelpContext(QWidget &form)
{
    qint32 context = 0;
    if (FormHelpContext(&form, context))
        return context;
    for (QAbstractButton *button : form.findChildren<QAbstractButton *>()) {
        const QString name = button->objectName();
        if ((name != QLatin1String("Help") && name != QLatin1String("HelpButton")) || button->window() != &form
            || !button->isVisibleTo(&form) || !button->isEnabled())
            continue;
        std::optional<qint32> shown;
        HelpLauncher previous = SetHelpLauncher([&shown](const THelpRequest &request) { shown = request.Context; });
        button->click();
        SetHelpLauncher(std::move(previous));
        return shown.value_or(-1);
    }
    return -1;
}

// What F1 opens in a form, pressed where its focus is, through the help's own
// key handling: the context asked for, or -1 when nothing is asked.
qint32 CensusF1Context(QWidget &form)
{
    HelpLauncher saved = SetHelpLauncher({});
    InstallHelpWindow();
    std::optional<qint32> shown;
    SetHelpLauncher([&shown](const THelpRequest &request) { shown = request.Context; });
    QWidget *target = form.focusWidget() ? form.focusWidget() : &form;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    SetHelpLauncher(std::move(saved));
    return shown.value_or(-1);
}

// Dialogs that share one context because they are one dialog: the check view
// of the device database, one class per item kind, and the import wizard,
// one class per file kind.
bool CensusOneDialog(const QStringList &a, const QStringList &b)
{
    const auto checkView = [](const QStringList &c) { return c.value(0).endsWith(QLatin1String("DBItemViewForm")); };
    const auto wizard = [](const QStringList &c) { return c.contains(QLatin1String("TImportWizardForm")); };
    return (checkView(a) && checkView(b)) || (wizard(a) && wizard(b));
}

// The forms whose help is the contents page by design: the About box.
const char *const CensusHelpAtTheContents[] = {"TAboutForm"};

struct CensusHelpProbe {
    // Per class: its context, what F1 opens in it and the page the map
    // gives it.
    QHash<QString, qint32> Contexts;
    QHash<QString, qint32> F1Contexts;
    QHash<QString, QString> Pages;
    QHash<QString, QStringList> Chains;

    void Probe(QWidget &form, const THelpMap &map)
    {
        // By its name: a class without a meta-object of its own shows its
        // base's class name.
        const QString cls = FormCensus::FormName(form);
        if (Contexts.contains(cls) || !form.isWindow() || qobject_cast<QMenu *>(&form))
            return;
        const qint32 context = CensusHelpContext(form);
        Contexts.insert(cls, context);
        F1Contexts.insert(cls, CensusF1Context(form));
        Chains.insert(cls, CensusClassChain(form));
        if (context > 0)
            Pages.insert(cls, map.PageFor(context, CensusClassChain(form)));
    }

    void Check(const THelpMap &map, std::vector<CensusFinding> &findings) const
    {
        const QString folder = QStringLiteral(KV_RESOURCES "/help");
        QHash<qint32, int> lines;
        for (const HelpMapEntry &entry : map.Entries()) {
            if (++lines[entry.Context] == 2)
                findings.push_back({QString(), QStringLiteral("(help map)"), QString::number(entry.Context),
                                    QStringLiteral("the context stands on more than one line of the map")});
            for (const char *language : {"hu", "en"}) {
                const QString file = folder + QLatin1Char('/') + QLatin1String(language) + QLatin1Char('/')
                                     + HelpPageName(entry.Page);
                if (!QFileInfo::exists(file)) {
                    findings.push_back({QString(), QStringLiteral("(help map)"), QString::number(entry.Context),
                                        QStringLiteral("its page %1 is missing in %2").arg(entry.Page, QLatin1String(language))});
                    continue;
                }
                const QString section = HelpPageSection(entry.Page);
                QFile page(file);
                if (!section.isEmpty() && page.open(QIODevice::ReadOnly)
                    && !QString::fromUtf8(page.readAll()).contains(QStringLiteral("id=\"%1\"").arg(section)))
                    findings.push_back({QString(), QStringLiteral("(help map)"), QString::number(entry.Context),
                                        QStringLiteral("its section %1 is missing in %2").arg(entry.Page, QLatin1String(language))});
            }
        }
        // F1 opens what the form's Súgó button opens, or with no button the
        // page of the form's own context.
        for (auto it = F1Contexts.begin(); it != F1Contexts.end(); ++it) {
            // F1 in the help window itself asks for no other page.
            if (it.key() == QLatin1String("THelpWindow"))
                continue;
            const bool atTheContents =
                std::any_of(std::begin(CensusHelpAtTheContents), std::end(CensusHelpAtTheContents),
                            [&](const char *name) { return it.key() == QLatin1String(name); });
            const qint32 button = Contexts.value(it.key(), -1);
            if (button >= 0 && it.value() != button) {
                findings.push_back({QString(), it.key(), QStringLiteral("(F1)"),
                                    QStringLiteral("F1 opens context %1, its Súgó button %2").arg(it.value()).arg(button)});
                continue;
            }
            if (atTheContents || button >= 0)
                continue; // the button's context is checked below
            const QString page = it.value() > 0 ? map.PageFor(it.value(), Chains.value(it.key())) : QString();
            if (page.isEmpty() || HelpPageName(page) == QLatin1String(HelpContentsPage))
                findings.push_back({QString(), it.key(), QStringLiteral("(F1)"),
                                    QStringLiteral("F1 opens the contents page, not a page of its own (context %1)")
                                        .arg(it.value())});
        }
        QHash<qint32, QStringList> byContext;
        for (auto it = Contexts.begin(); it != Contexts.end(); ++it) {
            if (it.value() < 0)
                continue;
            byContext[it.value()] << it.key();
            if (it.value() == 0) {
                if (std::any_of(std::begin(CensusHelpAtTheContents), std::end(CensusHelpAtTheContents),
                                [&](const char *name) { return it.key() == QLatin1String(name); }))
                    continue;
                findings.push_back({QString(), it.key(), QStringLiteral("(help)"),
                                    QStringLiteral("its help opens the contents page, not a page of its own")});
                continue;
            }
            const QString page = Pages.value(it.key());
            if (page.isEmpty() || HelpPageName(page) == QLatin1String(HelpContentsPage))
                findings.push_back({QString(), it.key(), QStringLiteral("(help)"),
                                    QStringLiteral("context %1 has no page of its own in the map").arg(it.value())});
        }
        for (auto it = byContext.begin(); it != byContext.end(); ++it) {
            if (it.key() == 0)
                continue;
            QStringList classes = it.value();
            classes.sort();
            for (qsizetype i = 1; i < classes.size(); ++i)
                if (!CensusOneDialog(Chains.value(classes[0]), Chains.value(classes[i])))
                    findings.push_back({QString(), classes[i], QStringLiteral("(help)"),
                                        QStringLiteral("shares help context %1 with %2").arg(it.key()).arg(classes[0])});
        }
    }
};

class FormCensusTest : public ShellTest {
protected:
    ~FormCensusTest() override { m_form.reset(); }

    // A fresh copy of the sample project, open in the main window: the
    // dialogs open on real rooms, buildings and networks.
    void EnsureProject()
    {
        if (Program().Project)
            return;
        const QString file = DataPath(QStringLiteral("Census%1.kxp").arg(++m_projects));
        ASSERT_TRUE(QFile::copy(m_sample, file));
        ASSERT_TRUE(m_form->OpenProjectFile(file, false)) << Shown().join(QLatin1Char('\n')).toStdString();
    }

    void CloseSubWindows()
    {
        if (auto *area = m_form->findChild<QMdiArea *>()) {
            area->closeAllSubWindows();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // A list window and the dialogs of its own commands, with its root
    // group selected as a user would select it.
    void VisitSubWindow(QMdiSubWindow &sub)
    {
        QWidget *content = sub.widget();
        if (!content)
            return;
        m_guard->Visiting = true;
        m_census.Visit(*content);
        m_guard->Visiting = false;
        // Its print dialog (and the preview of what it prints), as the main
        // window's print command opens it for the active window.
        m_form->MDIClient->setActiveSubWindow(&sub);
        if (QPointer<QWidget> alive(content); alive) {
            m_form->PrintingExecute();
            if (!alive)
                return;
        }
        // A network table opens the circuit table of a consumer's row on a
        // double click: the first such row, and the window it opened.
        // A network table's clipboard copy gives its numbers as the window
        // shows them.
        if (content->inherits("TNetworkTableViewForm") || content->inherits("TNetworkRoundTableViewForm"))
            if (auto *exportAction = content->findChild<QAction *>(QStringLiteral("Export"))) {
                MemoryClipboard clipboard;
                ScopedClipboardSink sink(&clipboard);
                exportAction->trigger();
                const std::optional<QByteArray> unicode = clipboard.Content.Get(ClipboardFormatName(CF_UNICODETEXT));
                EXPECT_TRUE(unicode.has_value()) << qPrintable(FormCensus::FormName(*content));
                if (unicode) {
                    QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(unicode->constData()),
                                                      unicode->size() / 2);
                    text.remove(QChar(0));
                    ++m_copies;
                    for (const QString &line : text.split(QStringLiteral("\r\n")))
                        m_census.CheckShownNumbers(FormCensus::FormName(*content), QStringLiteral("(clipboard copy)"), line);
                }
            }
        if (auto *rows = content->findChild<QTreeWidget *>(QStringLiteral("ItemsView"));
            rows && content->inherits("TNetworkTableViewForm")) {
            const QList<QMdiSubWindow *> before = m_form->MDIClient->subWindowList();
            int tried = 0;
            for (QTreeWidgetItemIterator it(rows); *it && tried++ < 300; ++it) {
                if (m_form->MDIClient->subWindowList().size() != before.size())
                    break;
                rows->setCurrentItem(*it);
                emit rows->itemDoubleClicked(*it, 0);
            }
            for (QMdiSubWindow *opened : m_form->MDIClient->subWindowList())
                if (!before.contains(opened))
                    VisitSubWindow(*opened);
            return;
        }
        auto *list = qobject_cast<TChildWinForm *>(content);
        if (!list)
            return;
        // The first group that holds items, and its first item.
        for (QTreeWidgetItemIterator it(list->TreeView); *it; ++it) {
            list->TreeView->setCurrentItem(*it);
            if (list->ItemsView->topLevelItemCount() > 0)
                break;
        }
        if (list->ItemsView->topLevelItemCount() > 0)
            list->ItemsView->setCurrentItem(list->ItemsView->topLevelItem(0));
        m_guard->Visiting = true;
        m_census.Visit(*content);
        m_guard->Visiting = false;
        list->PrepareMenu();
        for (QAction *action : list->findChildren<QAction *>()) {
            if (action->objectName().isEmpty() || !action->isVisible() || !action->isEnabled()
                || !action->text().endsWith(QLatin1String("...")))
                continue;
            action->trigger();
            EnsureProject();
        }
    }

    void RunCommand(const QString &name, bool withProject)
    {
        // A command that ended the run (Exit) leaves a new main window.
        if (!m_form->isVisible())
            StartMainWindow();
        if (withProject)
            EnsureProject();
        else if (Program().Project)
            return;
        QAction *action = m_form->Action(name);
        if (!action || !action->isVisible() || !action->isEnabled())
            return;
        ++m_commands;
        const QWidgetList before = QApplication::topLevelWidgets();
        action->trigger();
        QCoreApplication::sendPostedEvents();
        // A window of its own that the command left open (not a dialog that
        // waits) is read and closed.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window == m_form.get() || before.contains(window) || !window->isVisible() || qobject_cast<QMenu *>(window))
                continue;
            m_guard->Visiting = true;
            m_census.Visit(*window);
            m_guard->Visiting = false;
            window->close();
        }
        if (auto *area = m_form->findChild<QMdiArea *>())
            for (QMdiSubWindow *sub : area->subWindowList())
                VisitSubWindow(*sub);
        CloseSubWindows();
    }

    // A fresh copy of the sample, for a phase that changes the project.
    void FreshProject()
    {
        if (Program().Project)
            m_form->CloseProjektExecute();
        EnsureProject();
    }

    // The device database window, as its (hidden) command opens it.
    void RunDeviceDatabase()
    {
        if (!m_form->DeviceDatabase)
            return;
        if (const auto handler = ShellCommandHandler(QStringLiteral("DatabaseAction"))) {
            ++m_commands;
            handler(*m_form);
        }
        FreshProject();
    }

    // The dialogs of an element that the sample's new items hold none of, as
    // their forms open them: the sizes of a floor and of a wall boundary, a
    // radiator, a floor-heating field, a window's glass, a floor-heating
    // circuit's field, a solar collector and a PV system.
    void RunElementDialogs()
    {
        BoundarySizeDialogs sizes = RegisterBoundarySizeDialogs({});
        RegisterBoundarySizeDialogs(sizes);
        if (sizes.Floor) {
            Boundary floor;
            sizes.Floor(m_form.get(), floor);
        }
        if (sizes.Wall) {
            Boundary wall;
            Panel panel;
            sizes.Wall(m_form.get(), wall, panel, 0);
        }
        const EmitterDialogServices &emitters = EmitterDialogHooks();
        if (emitters.ModifyRadiator) {
            Radiator radiator;
            emitters.ModifyRadiator(radiator, 20.0f, m_form.get());
        }
        if (emitters.ModifyField) {
            FloorHeatingField field;
            emitters.ModifyField(field, 20.0f, 26.0f, m_form.get());
        }
        // A window's glass, a layer's thickness and a room macro.
        Material glass;
        glass.Type = mtGlass;
        ModifyMaterialItem(glass, m_form.get());
        Layer layer;
        layer.Type = mtNormal;
        // Its dialog is captioned by the layer's name, as a stored layer has.
        layer.SetName(QStringLiteral("Census"));
        EditLayerThickness(layer, m_form.get());
        // An air layer of a structure, ventilated, so that its ventilation
        // fields show.
        Layer air;
        air.Type = mtAir;
        air.Ventilled = true;
        air.SetName(QStringLiteral("Census"));
        EditLayerThickness(air, m_form.get());
        if (RoomMakroDialogHooks().Modify) {
            TRoomMakro makro;
            RoomMakroDialogHooks().Modify(makro, false, m_form.get());
        }
        // A floor-heating circuit's field and its radiator type.
        FloorHeatingRoundField field;
        ModifyFieldArea(m_form.get(), 20.0, field);
        ModifyFieldPanels(m_form.get(), 4, field);
        QString type, family;
        SelectRadiatorType(m_form.get(), false, type, family);
        // A form resistance of a section.
        TResist resist;
        ModifyResist(m_form.get(), resist);
        // The pickers of the air change and summer air change tables, and a
        // building's administrative certificate data.
        QString e, epsilon, airChange;
        RunTn50OtherTable(m_form.get(), e, epsilon);
        RunTnSummerTable(m_form.get(), 0, airChange);
        Building building;
        RunVATIAdminForm(m_form.get(), building, nullptr);
        TCollector collector;
        TCollectorForm collectorForm(m_form.get(), collector);
        collectorForm.exec();
        TPVGIS pv;
        TPVGISForm pvForm(m_form.get(), pv);
        pvForm.exec();
        // The news window of the start-up check.
        TNewsForm newsForm(m_form.get(), {QStringLiteral("2026-12-19\tÚj katalógus")});
        newsForm.exec();
    }

    // The help window, on its contents, as the help key opens it.
    void RunHelp()
    {
        ShowHelpPage(0);
        if (THelpWindow *help = CurrentHelpWindow()) {
            m_guard->Visiting = true;
            m_census.Visit(*help);
            m_guard->Visiting = false;
            help->close();
        }
    }

    // The import wizards, each handed the repository's own sample file.
    void RunImports()
    {
        const std::pair<const char *, const char *> imports[] = {
            {"gbXMLAction", KV_TEST_DATA "/gbxml/OneRoom.xml"},
            {"ArchLineAction", KV_TEST_DATA "/cad/archline-house.xml"},
        };
        for (const auto &[command, file] : imports) {
            FreshProject();
            const QString answer = QString::fromLatin1(file);
            FileDialogRunner previous = SetFileDialogRunner(
                [answer](QWidget *, const TFileDialog &) -> std::optional<QString> { return answer; });
            RunCommand(QString::fromLatin1(command), true);
            SetFileDialogRunner(std::move(previous));
        }
        FreshProject();
    }

    // The network calculated: its setup answered OK, then the windows and
    // dialogs of the calculated network.
    void RunCalculatedNetwork()
    {
        FreshProject();
        m_guard->Accept = {QStringLiteral("TNetworkModifyForm")};
        RunCommand(QStringLiteral("CalculateAction"), true);
        m_guard->Accept.clear();
        if (!m_form->Network)
            return;
        for (const char *command : {"NetworkTable", "NetworkGraf", "Tanks", "dpAction", "NetworkValvesAction", "OptimiseNetworkAction"})
            RunCommand(QString::fromLatin1(command), true);
        if (m_form->Network)
            RunCommand(QStringLiteral("CalculateAction"), true);
        FreshProject();
    }

    // The dialogs that show other pages under the older rules (the
    // building's primary-energy and consumption pages, its systems by
    // those rules), read on the sample's building with the project set to
    // the last of the 7/2006 rule sets at its basic requirement level.
    void RunOlderRules()
    {
        FreshProject();
        if (!Program().ProjektOptions)
            return;
        Program().ProjektOptions->Energetic.EPBDCalculationNorm = EPBDNorm2023 - 1;
        Program().ProjektOptions->Energetic.EPBDCalculationLimit = 0;
        RunCommand(QStringLiteral("ListBuilding"), true);
        FreshProject();
    }

    void StartMainWindow()
    {
        if (m_form)
            m_form->close();
        m_form.reset();
        Program().Project = nullptr;
        m_form = std::make_unique<TMainForm>();
        ASSERT_TRUE(m_form->FormCreate({})) << Shown().join(QLatin1Char('\n')).toStdString();
        m_form->show();
    }

    // ---- The forms no command of the sample reaches -----------------------
    // The check views of kinds the sample's catalogue holds none of, the
    // pickers and prompts bound to a state the sample never is in (a list's
    // column settings, a new floor-heating field, a circuit's connection),
    // the optimiser's and the web services' choosers and the message forms:
    // each is built as its caller builds it and read.
    template <typename Form, typename... Args>
    void VisitBuilt(Args &&...args)
    {
        Form form(std::forward<Args>(args)...);
        m_guard->Visiting = true;
        m_census.Visit(form);
        m_guard->Visiting = false;
        form.hide();
    }

    void RunFormsNoCommandReaches()
    {
        QWidget *owner = m_form.get();
        VisitBuilt<Tv2TableForm>(owner);
        VisitBuilt<TSelectSizesForm>(owner);
        {
            qint16 zone = 0;
            double cooling = 0, heating = 0;
            VisitBuilt<TAreaForm>(owner, 1, true, false, 20.0, &zone, &cooling, &heating);
        }
        {
            float length = 2;
            VisitBuilt<TConnectionLengthForm>(owner, length);
            qint16 heating = 1, cooling = 1;
            VisitBuilt<TFHRegisterForm>(owner, heating, cooling, true);
        }
        {
            QList<ReferenceAndIndex> matches;
            VisitBuilt<TChangeBoundaryListForm>(owner, matches);
            TChangeRadiatorForm rules(owner);
            VisitBuilt<TChangeRadiatorListForm>(rules, matches);
        }
        {
            TListViewWithHeader list;
            TListHeader *header = list.Header();
            header->SetFormatName("MaterialItemsTitle");
            header->RegistryName = "MaterialList";
            header->LoadFromRegistry(ProductKeyName());
            VisitBuilt<TChangeHeaderForm>(header->Format, &list, list.font(), QStringLiteral("MaterialList"),
                                          ProductKeyName());
        }
        VisitBuilt<TDiffPressControllerDBItemViewForm>(owner, DiffPressControllerDBItem(QStringLiteral("D"), QString()));
        VisitBuilt<TOneTubeValveDBItemViewForm>(owner, OneTubeValveDBItem(QStringLiteral("O"), QString()));
        VisitBuilt<TOverflowValveDBItemViewForm>(owner, OverflowValveDBItem(QStringLiteral("V"), QString()));
        VisitBuilt<TItemListDBItemViewForm>(owner, ItemListDBItem(QStringLiteral("L"), QString()));
        VisitBuilt<TResistDBItemViewForm>(owner, ResistDBItem(QStringLiteral("R"), QString()));
        {
            OneTubeRadiator radiator;
            VisitBuilt<TOneTubeRadiatorForm>(owner, radiator, false, QStringLiteral("Nappali"));
        }
        {
            Panel panel;
            VisitBuilt<TKobraForm>(owner, &panel);
        }
        VisitBuilt<TKobraModelLibForm>(owner);
        VisitBuilt<TWallFloorPsziForm>(owner);
        VisitBuilt<TCalcStatusForm>(owner);
        {
            struct NoRules : StoredRuleList {
                int Count() const override { return 0; }
                qint16 KindOf(int) const override { return 0; }
                bool Applies(int) const override { return false; }
                void Remove(int) override {}
            } rules;
            VisitBuilt<TSelectStoredRulesForm>(owner, qint16(0), &rules);
        }
        VisitBuilt<TVariationPriceForm>(owner, true, nullptr);
        VisitBuilt<TAddressFromZipCodeForm>(owner, TPostalDataModul());
        VisitBuilt<TGPSListSelectForm>(owner, QList<TGPSResult>());
        VisitBuilt<TSelectZipForm>(owner);
        VisitBuilt<TTextExportSelectFileForm>(owner);
        {
            SpreadsheetRoomListSettings settings;
            VisitBuilt<TOrthographColsForm>(owner, settings);
        }
        VisitBuilt<TSearchAndReplaceForm>(owner, [](int) {});
        VisitBuilt<TComplexMessageForm>(owner, QStringLiteral("Kalvend32"), qint16(0));
        VisitBuilt<TOverWriteForm>(owner, 0, QStringLiteral("Kalvend32"));
        if (Program().Project && Program().ProjektOptions) {
            const ProjectContext context = CurrentProjectContext();
            VisitBuilt<TConvertSaldrinForm>(owner, context, Program().ProjektOptions, DataPath(QStringLiteral("saldrin")),
                                            QString::fromLatin1(KV_TEST_DATA "/saldrin/none.lpr"));
        }
    }

    // A form the language's file gives no texts for shows its Hungarian
    // design: a finding, except for the windows that take their texts from
    // text keys (the help window) or show none of their own (the tree that
    // drops from a combo).
    void CheckFormsHaveTheirTexts(const QString &language, const QStringList &untranslated)
    {
        static const QSet<QString> byKeys{QStringLiteral("THelpWindow"), QStringLiteral("TTreeForComboForm")};
        for (const QString &form : untranslated)
            if (!byKeys.contains(form))
                m_census.Findings.push_back({language, form, QStringLiteral("(texts)"),
                                             QStringLiteral("the language file gives this form no texts")});
    }

    // Every dialog the sources define a form for must have been read.
    void CheckEveryFormReached()
    {
        static const QRegularExpression top(QStringLiteral("<widget class=\"(QDialog|QMainWindow)\" name=\"([^\"]*)\">"));
        static const QRegularExpression cls(QStringLiteral("<class>([A-Za-z0-9_]+)</class>"));
        QStringList missing;
        int forms = 0;
        QDirIterator it(QStringLiteral(KV_RESOURCES "/../src"), {"*.ui"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The installer's page belongs to the installer, not the program.
            if (path.contains(QLatin1String("/src/installer/")))
                continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            const QRegularExpressionMatch name = cls.match(text);
            if (!name.hasMatch() || !top.match(text).hasMatch())
                continue;
            ++forms;
            // A form is known by its class, or by the name its design gives
            // it where the class declares no meta-object of its own.
            const QString cls = name.captured(1);
            const QString designed = top.match(text).captured(2);
            if (!m_census.Classes.contains(cls) && !m_census.Forms.contains(cls) && !m_census.Forms.contains(designed))
                missing << cls;
        }
        missing.sort();
        std::printf("dialog forms of the sources: %d, not reached: %lld\n", forms, qint64(missing.size()));
        for (const QString &form : missing)
            m_census.Findings.push_back({QString(), form, QStringLiteral("(census)"),
                                         QStringLiteral("the census does not reach this form")});
    }

    void RunPass(const QString &language)
    {
        UseShippedLanguage(language);
        m_census.NewPass(language, m_passes++ == 0);
        // Hungarian numbers carry a decimal comma, English ones a point.
        m_census.DecimalSeparator = language == QStringLiteral("Magyar") ? QLatin1Char(',') : QLatin1Char('.');
        m_guard->NewPass();
        StartMainWindow();
        EnsureProject();
        m_guard->Visiting = true;
        m_census.Visit(*m_form);
        m_guard->Visiting = false;

        ScopedModalRunner runner([this](QDialog &dialog) {
            // Qt's own dialogs (file, message and input boxes) are the
            // toolkit's to translate; they are only closed.
            return m_guard->Handle(dialog) ? dialog.result() : int(IDCANCEL);
        });
        // Every command of the menus, as registered, that the user can
        // reach: first those of the window without a project, then those
        // with the project open.
        QStringList names;
        for (const MainCommand &command : MainCommands())
            names << command.Name;
        for (const bool withProject : {false, true}) {
            if (!withProject && Program().Project)
                m_form->CloseProjektExecute();
            for (const QString &name : names)
                RunCommand(name, withProject);
        }
        // Every registered item dialog, on a new item of its kind.
        EnsureProject();
        for (const qint16 code : RegisteredItemDialogCodes()) {
            const DBItemKind *kind = FindKindByItemCode(code);
            ASSERT_NE(kind, nullptr) << "a dialog registered for item code " << code << " names no kind";
            std::unique_ptr<DBItem> item(CreateDBItem(kind->FactoryType));
            ASSERT_NE(item, nullptr) << kind->ClassName << " has a dialog but no constructor";
            ++m_itemDialogs;
            RunItemDialog(code, *item, m_form.get());
        }
        CloseSubWindows();
        RunDeviceDatabase();
        RunElementDialogs();
        RunHelp();
        RunImports();
        RunCalculatedNetwork();
        RunOlderRules();
        EnsureProject();
        RunFormsNoCommandReaches();
        // The numbers read, by form: the dialogs the lists open on the
        // sample's items show theirs.
        int numbers = 0;
        QStringList shown;
        for (auto it = m_census.NumbersShown.cbegin(); it != m_census.NumbersShown.cend(); ++it) {
            numbers += it.value();
            shown << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
        }
        shown.sort();
        std::printf("%s numbers with a fraction: %d in %lld forms: %s\n", qPrintable(language), numbers,
                    qint64(shown.size()), qPrintable(shown.join(QStringLiteral(", "))));
        // The list windows, and the room, structure, building, unit and
        // network table windows the census opens on the sample, show their
        // figures, so that their separator is held to the language.
        for (const char *form : {"TChildWinForm", "RoomModifyForm", "TPanelModifyForm", "TBuildingModifyForm",
                                 "TETZoneForm", "TNetworkTableViewForm", "TNetworkRoundTableViewForm"})
            EXPECT_GT(m_census.NumbersShown.value(QString::fromLatin1(form)), 0)
                << qPrintable(language) << ": " << form << " showed no number with a fraction";
        // Not a fault the census fails on, but what the language's file
        // has still to give: the forms that show their Hungarian design.
        if (const TLanguage *current = Languages().Current(); current && !current->Default) {
            QStringList untranslated;
            for (const QString &form : m_census.PassForms())
                if (std::none_of(current->Forms.begin(), current->Forms.end(),
                                 [&](const TLanguageForm &entry) { return entry.Name == form; }))
                    untranslated << form;
            untranslated.sort();
            std::printf("forms without %s texts (%lld): %s\n", qPrintable(language), qint64(untranslated.size()),
                        qPrintable(untranslated.join(QStringLiteral(", "))));
            CheckFormsHaveTheirTexts(language, untranslated);
        }
        m_form->close();
        m_form.reset();
        Program().Project = nullptr;
    }

    // The print dialog prints every item (to the preview); the device
    // database opens the check view of one item of each kind.
    void InstallDrivers()
    {
        m_guard->Drive.insert(QStringLiteral("TPrintingForm"), [](QDialog &dialog) {
            // The first item (not a group), chosen as a double click does.
            auto *form = qobject_cast<TPrintingForm *>(&dialog);
            auto *items = dialog.findChild<QTreeWidget *>(QStringLiteral("ItemView"));
            if (!form || !items)
                return;
            for (QTreeWidgetItemIterator it(items); *it; ++it)
                if ((*it)->data(0, Qt::UserRole).toInt() < 0) {
                    form->ItemDblClick(*it);
                    break;
                }
            if (form->References.empty() && !form->CollectSelectedItems())
                return;
            if (auto *preview = dialog.findChild<QPushButton *>(QStringLiteral("Preview")); preview && preview->isEnabled())
                preview->click();
        });
        // A known-value structure becomes a linear thermal bridge, whose
        // page opens the typed model's dialog; that shows its window page
        // once and its three layer sets for the census to read.
        m_guard->Drive.insert(QStringLiteral("TPanelModifyForm2"), [](QDialog &dialog) {
            auto *form = qobject_cast<TPanelModifyForm2 *>(&dialog);
            if (!form)
                return;
            const auto *at = std::find(std::begin(PanelTypeOrder), std::end(PanelTypeOrder), qint16(17));
            form->PanelTypes->setCurrentIndex(int(at - std::begin(PanelTypeOrder)));
            form->ModelMainType->setCurrentIndex(0);
        });
        m_guard->Drive.insert(QStringLiteral("TAgros2dForm"), [guard = m_guard.get()](QDialog &dialog) {
            auto *form = qobject_cast<TAgros2dForm *>(&dialog);
            if (!form)
                return;
            const QPoint stood = guard->StandInTheMiddle(dialog);
            form->GeometryType->setCurrentIndex(TAgrosModel::Window);
            guard->Reread(dialog);
            form->PageControl1->setCurrentWidget(form->TabSheet4);
            guard->Reread(dialog);
            form->GeometryType->setCurrentIndex(TAgrosModel::WallSlabParapet);
            guard->StandAt(dialog, stood);
        });
        m_guard->Drive.insert(QStringLiteral("TDeviceDatabaseForm"), [](QDialog &dialog) {
            auto *tree = dialog.findChild<QTreeWidget *>(QStringLiteral("TreeView"));
            QPointer<QPushButton> check = dialog.findChild<QPushButton *>(QStringLiteral("Check"));
            if (!tree || !check)
                return;
            for (int i = 0; i < tree->topLevelItemCount() && check && dialog.isVisible(); ++i) {
                QTreeWidgetItem *leaf = tree->topLevelItem(i);
                while (leaf->childCount() > 0)
                    leaf = leaf->child(0);
                tree->setCurrentItem(leaf);
                if (check->isEnabled())
                    check->click();
            }
        });
    }

    // The census in both languages on the sample project, with its counts
    // printed; the findings stay in m_census.Findings.
    void RunCensus()
    {
        InstallProgramHooks();
        CensusDesktop desktop;
        const QString databases = PrepareDatabases();
        ASSERT_TRUE(BuildSampleFiles(databases + DeviceDatabaseFileName(), m_sample));
        // Whatever a form would fetch from the web goes to a closed local port.
        WriteSetting(QStringLiteral("ProgramOptions"), QStringLiteral("NeedProxy"), 1);
        WriteSetting(QStringLiteral("ProgramOptions"), QStringLiteral("ProxyServerName"), QStringLiteral("127.0.0.1"));
        WriteSetting(QStringLiteral("ProgramOptions"), QStringLiteral("ProxyPortNumber"), 9);
        // Printing goes to a PDF file: the test machine has no printer.
        CurrentPrinter().setOutputFormat(QPrinter::PdfFormat);
        CurrentPrinter().setOutputFileName(DataPath(QStringLiteral("Census.pdf")));
        InstallDrivers();
        // Each form's help, asked in the base pass.
        ASSERT_TRUE(m_helpMap.Load(QStringLiteral(KV_RESOURCES "/help/contexts.txt")));
        m_census.OnVisit = [this](QWidget &form) { m_help.Probe(form, m_helpMap); };
        m_census.SetSettingsKeys(CensusSettingsKeys());
        QElapsedTimer clock;
        clock.start();
        RunPass(QStringLiteral("Magyar"));
        if (HasFatalFailure())
            return;
        RunPass(QStringLiteral("English"));
        if (HasFatalFailure())
            return;
        m_census.OnVisit = nullptr;
        m_help.Check(m_helpMap, m_census.Findings);
        CheckEveryFormReached();
        {
            QStringList contexts;
            for (auto it = m_help.Contexts.begin(); it != m_help.Contexts.end(); ++it)
                contexts << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
            contexts.sort();
            std::printf("help contexts (%lld forms): %s\n", qint64(contexts.size()), qPrintable(contexts.join(QStringLiteral(", "))));
        }
        // What the message boxes said on the way.
        for (const ScriptedPrompts::Shown &shown : m_prompts.Messages)
            if (QRegularExpression(QStringLiteral("(^|[^A-Za-z0-9_])IDS?_[A-Z0-9_]{2,}")).match(shown.Text).hasMatch())
                m_census.Findings.push_back({QString(), QStringLiteral("(message box)"), shown.Caption, shown.Text, QStringLiteral("key")});

        std::printf("form census: %d commands, %d item dialogs, %lld forms, %lld controls, %lld texts, %lld findings, %lld ms\n",
                    m_commands, m_itemDialogs, qint64(m_census.Forms.size()), qint64(m_census.Controls.size()),
                    qint64(m_census.Texts.size()), qint64(m_census.Findings.size()), qint64(clock.elapsed()));
        QStringList forms(m_census.Forms.begin(), m_census.Forms.end());
        forms.sort();
        std::printf("forms visited: %s\n", qPrintable(forms.join(QStringLiteral(", "))));
        QStringList sizes;
        for (const QString &form : forms)
            if (m_census.Sizes.contains(form))
                sizes << QStringLiteral("%1 %2 x %3").arg(form).arg(m_census.Sizes[form].width()).arg(m_census.Sizes[form].height());
        std::printf("window sizes with the title bar: %s\n", qPrintable(sizes.join(QStringLiteral(", "))));
        EXPECT_GT(m_census.Forms.size(), 10) << "the census reached the program's forms";
    }

    FormCensus m_census;
    CensusHelpProbe m_help;
    THelpMap m_helpMap;
    std::unique_ptr<CensusDialogGuard> m_guard = std::make_unique<CensusDialogGuard>(m_census);
    std::unique_ptr<TMainForm> m_form;
    QString m_sample = DataPath(QStringLiteral("Minta.kxp"));
    int m_projects = 0;
    int m_passes = 0;
    int m_commands = 0;
    int m_itemDialogs = 0;
    // The network tables' clipboard copies read.
    int m_copies = 0;
};

TEST_F(FormCensusTest, EveryFormShowsItsTextsWhole)
{
    RunCensus();
    if (HasFatalFailure())
        return;
    QString report;
    for (const CensusFinding &f : m_census.Findings)
        report += QStringLiteral("%1 | %2 | %3 | %4\n").arg(f.Language, f.Form, f.Control, f.What);
    EXPECT_GE(m_copies, 2) << "the census copied the calculated network's table in both languages";
    EXPECT_GT(m_census.ChartsRead, 0) << "the census read the forms' charts";
    EXPECT_TRUE(m_census.Findings.empty()) << report.toStdString();
}

// A desktop at 125 % (GNOME's text scaling, a font DPI of 120 under KDE)
// draws the program's text a quarter larger while the pixel sizes the forms
// fix stay: every field still shows its value, every label and button its
// text and the accents of capitals. (Qt's own scale factor would enlarge the pixels with
// the text and change nothing of the layout.) The windows grow with their
// text; those that then pass the work area are printed, not failed: the
// work area is the default size's measure.
TEST_F(FormCensusTest, EveryFieldShowsItsValueAtLargerText)
{
    const QFont normal = QApplication::font();
    QFont larger = normal;
    larger.setPointSizeF(normal.pointSizeF() * 1.25);
    QApplication::setFont(larger);
    RunCensus();
    QApplication::setFont(normal);
    if (HasFatalFailure())
        return;
    static const QSet<QString> readability{QStringLiteral("field"), QStringLiteral("label"), QStringLiteral("accent"),
                                           QStringLiteral("button")};
    QString report;
    for (const CensusFinding &f : m_census.Findings) {
        if (readability.contains(f.Check))
            report += QStringLiteral("%1 | %2 | %3 | %4\n").arg(f.Language, f.Form, f.Control, f.What);
        else
            std::printf("at 125 %%: %s | %s | %s | %s\n", qPrintable(f.Language), qPrintable(f.Form), qPrintable(f.Control),
                        qPrintable(f.What));
    }
    EXPECT_TRUE(report.isEmpty()) << report.toStdString();
}

TEST(FormCensusLanguageFiles, EnglishHoldsEveryHungarianKey)
{
    const QStringList hungarian = CensusLanguageKeys(CensusLanguageFile("Magyar.xml"));
    const QStringList englishList = CensusLanguageKeys(CensusLanguageFile("English.xml"));
    const QSet<QString> english(englishList.begin(), englishList.end());
    ASSERT_GT(hungarian.size(), 100);
    QStringList missing;
    for (const QString &key : hungarian)
        if (!english.contains(key))
            missing << key;
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " keys have no English text:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
}

// A key that the code or a form names with a literal (an "IDS_" text or an
// "ID_" document text) must have its text in both languages, or the key
// itself reaches the screen or the paper. A key
// ending in "+" (or a bare list stem) is a list: some entry of it must exist.
TEST(FormCensusLanguageFiles, EveryKeyTheSourcesNameHasBothTexts)
{
    // Lists whose table no source gives: their pickers say the table is
    // missing. The registry's new purpose text is the registry's own value.
    static const QSet<QString> missingTables{
        "IDS_INSIDEAIRGROUP+", "IDS_SHADOWTYPES+", "IDS_SHADOWTYPES2+", "IDS_EPBDSHADOWTYPES+",
        "IDS_EPBDSHADOWTYPES2+", "IDS_KUTYPES+", "IDS_SURFACETYPES", "IDS_SURFACETYPES+", "IDS_BUTYPES",
        "IDS_BUTYPES+", "IDS_DUTABLETYPES", "IDS_DUTABLETYPES+", "IDS_DUTABLE2TYPES+", "IDS_FLOORSDUTB",
        "IDS_OPENINGSDUTB", "IDS_NSUMMERTYPES+", "IDS_NSUMMERTYPES2023+", "IDS_PURPOSEOFMAKINGNEW+0"};
    const QStringList hungarianList = CensusLanguageKeys(CensusLanguageFile("Magyar.xml"));
    const QStringList englishList = CensusLanguageKeys(CensusLanguageFile("English.xml"));
    const QSet<QString> hungarian(hungarianList.begin(), hungarianList.end());
    const QSet<QString> english(englishList.begin(), englishList.end());
    auto defined = [](const QSet<QString> &keys, const QString &key) {
        if (keys.contains(key))
            return true;
        const QString stem = key.endsWith(QLatin1Char('+')) ? key : key + QLatin1Char('+');
        return std::any_of(keys.begin(), keys.end(), [&](const QString &k) { return k.startsWith(stem); });
    };
    static const QRegularExpression literal(QStringLiteral("[\">](IDS?_[A-Z0-9_]+(?:\\+[0-9]*)?)[\"<]"));
    QStringList missing;
    int named = 0;
    QDirIterator it(QStringLiteral(KV_RESOURCES "/../src"), {"*.cpp", "*.h", "*.ui"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = literal.globalMatch(text); m.hasNext();) {
            const QString key = m.next().captured(1);
            ++named;
            if (missingTables.contains(key))
                continue;
            const bool hu = defined(hungarian, key), en = defined(english, key);
            if (!hu || !en)
                missing << QStringLiteral("%1 (%2%3) in %4")
                               .arg(key, hu ? QString() : QStringLiteral("Magyar "),
                                    en ? QString() : QStringLiteral("English"), path);
        }
    }
    ASSERT_GT(named, 1000) << "the scan found the sources";
    missing.removeDuplicates();
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " keys have no text:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
}

// Every text a user reads from the program's resources (both language
// files' texts and captions, the report templates, the column titles, the
// help pages, the forms) says what to do in the program's own words: it
// names no setting by the name the settings layer stores it under, speaks
// of no language file, spells its units the one way, and holds the same
// placeholders in both languages, so that neither leaves one unfilled.
TEST(FormCensusLanguageFiles, EveryTextSaysWhatToDoInTheProgramsOwnWords)
{
    const QSet<QString> keys = CensusSettingsKeys();
    ASSERT_GT(keys.size(), 100) << "the scan found the settings' names";
    ASSERT_TRUE(keys.contains(QStringLiteral("PostalCodeEndpoint"))) << "the scan read the program options' names";
    QStringList alternatives(keys.begin(), keys.end());
    std::sort(alternatives.begin(), alternatives.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    const QRegularExpression setting(QStringLiteral("(?<![A-Za-z0-9_])(") + alternatives.join(QLatin1Char('|'))
                                     + QStringLiteral(")(?![A-Za-z0-9_])"));
    static const QRegularExpression internals(QStringLiteral("nyelvi fájl|language file"),
                                              QRegularExpression::CaseInsensitiveOption);

    struct Shown {
        QString Where, Text;
    };
    std::vector<Shown> shown;
    // The language files: every value a text, a caption or a hint gives; the
    // texts by key for the placeholders.
    std::map<QString, QString> hungarian, english;
    for (const char *name : {"Magyar.xml", "English.xml"}) {
        QFile file(CensusLanguageFile(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        std::map<QString, QString> &byKey = QLatin1String(name) == QLatin1String("Magyar.xml") ? hungarian : english;
        QXmlStreamReader xml(&file);
        QString form;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes a = xml.attributes();
            if (xml.name() == QLatin1String("form"))
                form = a.value(QLatin1String("name")).toString();
            if (!a.hasAttribute(QLatin1String("value")))
                continue;
            const QString id = a.value(QLatin1String("id")).toString();
            const QString value = a.value(QLatin1String("value")).toString();
            shown.push_back({QStringLiteral("%1 %2").arg(QLatin1String(name), xml.name() == QLatin1String("item") ? id : form + QLatin1Char('/') + id), value});
            if (xml.name() == QLatin1String("item"))
                byKey[id] = value;
        }
        ASSERT_FALSE(xml.hasError()) << name << ": " << xml.errorString().toStdString();
    }
    // The other resources a user reads.
    const auto read = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression uiString(QStringLiteral("<string[^>]*>([^<]*)</string>"));
    static const QRegularExpression titleRow(QStringLiteral("<(?:Row|Unit)[^>]*>([^<]*)</(?:Row|Unit)>"));
    int resources = 0;
    for (const auto &[folder, filters] : std::vector<std::pair<QString, QStringList>>{
             {QStringLiteral(KV_RESOURCES "/rtf"), {"*.rtf", "*.RTF"}},
             {QStringLiteral(KV_RESOURCES "/help"), {"*.html"}},
             {QStringLiteral(KV_RESOURCES "/titles"), {"*.xml"}},
             {QStringLiteral(KV_RESOURCES "/measurements"), {"*.xml"}},
             {QStringLiteral(KV_RESOURCES "/../src"), {"*.ui"}}}) {
        QDirIterator it(folder, filters, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString text = read(path);
            ++resources;
            if (path.endsWith(QLatin1String(".html"))) {
                shown.push_back({path, QString(text).remove(tag)});
            } else if (path.endsWith(QLatin1String(".ui")) || path.contains(QLatin1String("/titles/"))
                       || path.contains(QLatin1String("/measurements/"))) {
                const QRegularExpression &pattern = path.endsWith(QLatin1String(".ui")) ? uiString : titleRow;
                for (auto m = pattern.globalMatch(text); m.hasNext();)
                    shown.push_back({path, m.next().captured(1)});
            } else {
                shown.push_back({path, text});
            }
        }
    }
    ASSERT_GT(resources, 200) << "the scan found the resources";

    QStringList findings;
    for (const Shown &s : shown) {
        if (const QRegularExpressionMatch m = setting.match(s.Text); m.hasMatch())
            findings << QStringLiteral("%1: names the setting \"%2\": %3").arg(s.Where, m.captured(1), s.Text.left(160));
        if (const QRegularExpressionMatch m = internals.match(s.Text); m.hasMatch())
            findings << QStringLiteral("%1: speaks of \"%2\": %3").arg(s.Where, m.captured(0), s.Text.left(160));
        for (const QString &unit : OtherUnitSpellings(s.Text))
            findings << QStringLiteral("%1: spells the unit \"%2\"").arg(s.Where, unit);
    }
    // The placeholders a text is filled by, in both languages alike.
    static const QRegularExpression placeholder(
        QStringLiteral(R"re(%%|%[-+0#]*[0-9]*(?:\.[0-9]+)?[sdifguxeEc]|%[1-9])re"));
    const auto placeholders = [](const QString &text) {
        QStringList found;
        for (auto m = placeholder.globalMatch(text); m.hasNext();)
            if (const QString p = m.next().captured(0); p != QLatin1String("%%"))
                found << p;
        found.sort();
        return found;
    };
    for (const auto &[key, text] : hungarian)
        if (const auto other = english.find(key); other != english.end()
                                                  && placeholders(text) != placeholders(other->second))
            findings << QStringLiteral("%1: Magyar fills %2, English %3").arg(key, placeholders(text).join(QLatin1Char(' ')),
                                                                             placeholders(other->second).join(QLatin1Char(' ')));
    EXPECT_TRUE(findings.isEmpty()) << findings.size() << " texts:\n" << findings.join(QLatin1Char('\n')).toStdString();
}

} // namespace
