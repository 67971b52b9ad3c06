/*
 * Runs the installer's folder page and leaves the user's answer in the state object it was given.
 * The constructor sets the texts of the page language and writes the proposed folders into the
 * form; Next later reads the chosen folder back from the form by widget name. Folders are cut to
 * the installer's buffer size both when shown and when read back. Next, Back and closing the
 * window each end the dialog.
 */
#include "InstallerPage.h"

#include "ui_InstallerPage.h"

#include <QCloseEvent>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

namespace {

// The user's data folder is where the program looks first for its
// databases, the common ones after it; both come from the same desktop
// setting (XDG_DATA_HOME, XDG_DATA_DIRS).
QString FirstCommonDataFolder()
{
    // The list of standard locations includes the user's own folder, which must be passed over.
    // Both sides are cleaned first, so a trailing slash cannot make that folder count as a common
    // one.
    const QString user = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    for (const QString &folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        if (QDir::cleanPath(folder) != user)
            return QDir::cleanPath(folder);
    // Reached when the list names no folder but the user's own.
    return QStringLiteral("/usr/local/share");
}

struct PageTexts {
    const char *Name;
    const char *Romanian;
    const char *English;
};

// The form carries the Hungarian page; the other two differ only in these.
const PageTexts Texts[] = {
    {"DatabaseCaption", "Metoda de instalare baza de date", "Program database directory"},
    {"UserDataButton", "In profilul utilizatorului actual", "Only for this user"},
    {"CommonDataButton", "In fisier comun accesibil pentru toti utilizatorii", "Common directory, for all users"},
    {"OwnFolderButton", "In fisier unic", "Special directory"},
    {"SamplesCaption", "Loc instalare fisiere exemplu", "Sample projects directory"},
    {"DocumentsButton", "In fisierul Document al utilizatorului actual", "In the Documents directory"},
    {"PublicDocumentsButton", "In fisier Document comun accesibil pentru toti utilizatorii",
     "In the Public Documents directory"},
    {"BackButton", "<< &Inapoi", "<< Back"},
    {"NextButton", "&Mai departe >>", "Next >>"},
};

constexpr int32_t EnglishLanguage = 1;
constexpr int32_t RomanianLanguage = 1048;
constexpr int FolderBuffer = 260;

} // namespace

QString UserDataRoot()
{
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString CommonDataRoot()
{
    return FirstCommonDataFolder();
}

QString UserDocumentsRoot()
{
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

// The desktop has no documents folder of all users; the common data folder
// is the one every user reads.
QString CommonDocumentsRoot()
{
    return FirstCommonDataFolder();
}

// Sizes are UTF-8 bytes, not characters, and one byte stays free for the end: with 260, a text of
// 259 bytes is returned whole. With 4, "abéd" (five bytes) starts at end 3, which is the second
// byte of "é", steps back to 2 and gives "ab".
QString CutToBuffer(const QString &text, int bufferSize)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() < bufferSize)
        return text;
    qsizetype end = bufferSize - 1;
    // Never half a character.
    while (end > 0 && (uchar(bytes[end]) & 0xC0) == 0x80)
        --end;
    bytes.truncate(end);
    return QString::fromUtf8(bytes);
}

InstallerPage::InstallerPage(InstallerPageState &state, int32_t language, const QImage *picture, QWidget *parent)
    : QDialog(parent), m_state(state), m_ui(std::make_unique<Ui::InstallerPage>())
{
    m_ui->setupUi(this);
    if (language == EnglishLanguage || language == RomanianLanguage) {
        // A name is tried as a button, then as a label. Any other language code skips this loop
        // and keeps the form's texts.
        for (const PageTexts &texts : Texts)
            if (auto *button = findChild<QAbstractButton *>(QLatin1String(texts.Name)))
                button->setText(QString::fromUtf8(language == EnglishLanguage ? texts.English : texts.Romanian));
            else if (auto *label = findChild<QLabel *>(QLatin1String(texts.Name)))
                label->setText(QString::fromUtf8(language == EnglishLanguage ? texts.English : texts.Romanian));
    }

    setWindowTitle(m_state.Caption);
    if (picture && !picture->isNull()) {
        m_ui->Picture->setPixmap(QPixmap::fromImage(*picture));
        // A picture control takes the size of its picture.
        m_ui->Picture->resize(picture->size() + QSize(2, 2) * m_ui->Picture->frameWidth());
    }

    m_ui->UserDataButton->setChecked(true);
    // The state takes each proposal in turn only to pass it to the form, so it ends up holding the
    // common folder although the user's button is checked. Next and closeEvent set it anew.
    m_state.DatabaseFolder = CutToBuffer(UserDataRoot(), FolderBuffer);
    m_ui->UserDataFolder->setText(m_state.DatabaseFolder);
    m_state.DatabaseFolder = CutToBuffer(CommonDataRoot(), FolderBuffer);
    m_ui->CommonDataFolder->setText(m_state.DatabaseFolder);

    m_ui->DocumentsButton->setChecked(true);
    m_state.SamplesFolder = CutToBuffer(UserDocumentsRoot(), FolderBuffer);
    m_ui->DocumentsFolder->setText(m_state.SamplesFolder);
    m_state.SamplesFolder = CutToBuffer(CommonDocumentsRoot(), FolderBuffer);
    m_ui->PublicDocumentsFolder->setText(m_state.SamplesFolder);

    m_ui->OwnFolderEdit->clear();
    connect(m_ui->NextButton, &QPushButton::clicked, this, &InstallerPage::Next);
    connect(m_ui->BackButton, &QPushButton::clicked, this, &InstallerPage::Back);
}

// Defined here because the header only declares Ui::InstallerPage, and the unique_ptr needs the
// complete type to delete it.
InstallerPage::~InstallerPage() = default;

// Finds the widget by its object name, so the callers need not know whether it is a label or an
// edit. An unknown name gives an empty text.
QString InstallerPage::FolderText(const char *name) const
{
    if (auto *label = findChild<QLabel *>(QLatin1String(name)))
        return CutToBuffer(label->text(), FolderBuffer);
    if (auto *edit = findChild<QLineEdit *>(QLatin1String(name)))
        return CutToBuffer(edit->text(), FolderBuffer);
    return {};
}

void InstallerPage::Next()
{
    if (m_ui->UserDataButton->isChecked()) {
        m_state.DatabaseFolder = FolderText("UserDataFolder");
        m_state.DatabaseChoice = 0;
    } else if (m_ui->CommonDataButton->isChecked()) {
        m_state.DatabaseFolder = FolderText("CommonDataFolder");
        m_state.DatabaseChoice = 1;
    } else {
        // As typed, also when empty: the installer's script decides.
        m_state.DatabaseFolder = FolderText("OwnFolderEdit");
        m_state.DatabaseChoice = 2;
    }
    m_state.SamplesFolder =
        FolderText(m_ui->DocumentsButton->isChecked() ? "DocumentsFolder" : "PublicDocumentsFolder");
    // The plugin returns this value; it does not look at what exec gives.
    m_state.Result = 1;
    done(1);
}

void InstallerPage::Back()
{
    m_state.Result = 2;
    done(2);
}

void InstallerPage::reject() {}

// Takes the user's own folders whichever buttons are checked. It calls done itself because
// QDialog's handler closes through reject, which is empty here and would keep the window open.
void InstallerPage::closeEvent(QCloseEvent *event)
{
    m_state.DatabaseFolder = FolderText("UserDataFolder");
    m_state.SamplesFolder = FolderText("DocumentsFolder");
    m_state.DatabaseChoice = 0;
    done(0);
    event->accept();
}
