/*
 * Shows the About box and supplies the program's version texts, the RTF lines that name the
 * program in reports, and the service mode switch. RunAboutForm builds the form from a TAboutInfo;
 * the constructor fills the labels, and showing the window loads the picture. Mouse presses on the
 * picture and on the web and mail labels arrive through eventFilter, which hands them to the
 * matching handler. Presses on the picture are checked against a six-cell sequence, and completing
 * it sets a flag that is kept outside the form. The RTF methods read the labels back, so they need
 * a constructed form but not a visible one.
 */
#include "AboutForm.h"

#include "core/ProductConstants.h"
#include "ui_AboutForm.h"

#include "ModalRunner.h"

#include "core/Messages.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramVersionNumber.h"
#include "core/ProgramState.h"
#include "storage/GPSPos.h"
#include "storage/ProgramOptions.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPixmap>
#include <QStringList>

namespace {

// The slot is asked for by type, and this type can be named only in this file, so other code
// reaches the flag through ServiceMode().
struct ServiceModeSlot {
    bool Value = false;
};

} // namespace

bool &ServiceMode()
{
    return Program().Slot<ServiceModeSlot>().Value;
}

QList<int> ServiceModeSequenceSetting(const std::optional<QString> &setting)
{
    // An absent setting and an empty one differ: the first gives the built-in sequence, the second
    // yields no cells and so an empty list. Empty parts and blanks around numbers are ignored, but
    // a single bad cell, such as the 9 in "0,4,9,2,4,6", discards the whole setting.
    if (!setting)
        return {0, 4, 8, 2, 4, 6};
    QList<int> cells;
    for (const QString &cell : setting->split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = cell.trimmed().toInt(&ok);
        if (!ok || n < 0 || n > 8)
            return {};
        cells << n;
    }
    return cells.size() == 6 ? cells : QList<int>();
}

TProgramVersion CurrentProgramVersion()
{
    TProgramVersion v;
    v.Major = ProgramVersionMajor();
    v.Minor = ProgramVersionMinor();
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // The date is that of the file's last modification, so it follows the file on disk and not the
    // version numbers.
    if (program.exists())
        v.FileDate = program.lastModified().date();
    return v;
}

QString ProgramVersionShort(const TProgramVersion &version)
{
    // The minor is padded to two digits but never cut: 9 and 5 give "9.05", 9 and 120 give
    // "9.120".
    return QString::number(version.Major) + QLatin1Char('.') + QStringLiteral("%1").arg(version.Minor, 2, 10, QLatin1Char('0'));
}

QString ProgramVersionText(const TProgramVersion &version)
{
    QString text = ProgramVersionShort(version);
    if (version.FileDate.isValid())
        text += QStringLiteral(" (%1. %2. %3.)")
                    .arg(version.FileDate.year())
                    .arg(version.FileDate.month())
                    .arg(version.FileDate.day());
    return text;
}

QString GetProgramVersionText()
{
    return ProgramVersionText(CurrentProgramVersion());
}

QString GetProgramVersionShort()
{
    return ProgramVersionShort(CurrentProgramVersion());
}

TAboutForm::TAboutForm(QWidget *owner, const TAboutInfo &info)
    : TKVDialog(owner), m_ui(std::make_unique<Ui::TAboutForm>()), m_sequence(info.ServiceSequence)
{
    // setupUi creates the widgets, so the public pointers can be taken over only after it.
    m_ui->setupUi(this);
    ProgramIcon = m_ui->ProgramIcon;
    ProductName = m_ui->ProductName;
    Version = m_ui->Version;
    Copyright = m_ui->Copyright;
    www = m_ui->www;
    mail = m_ui->mail;
    DBNames = m_ui->DBNames;
    OKButton = m_ui->OKButton;
    FinishForm();
    if (const QString version = GetProgramVersionText(); !version.isEmpty())
        Version->setText(version);
    ProductName->setText(ProductTitle());
    // The web and mail rows show only what the settings give: the program
    // has no address of its own, and an empty row is no help.
    www->setText(info.WebAddress);
    mail->setText(info.MailAddress);
    www->setVisible(!info.WebAddress.isEmpty());
    m_ui->Label1->setVisible(!info.WebAddress.isEmpty());
    mail->setVisible(!info.MailAddress.isEmpty());
    m_ui->Label2->setVisible(!info.MailAddress.isEmpty());
    const QString crlf = QStringLiteral("\r\n");
    const QString names = info.MaterialDatabase + crlf + info.PanelDatabase + crlf + info.DeviceDatabase + crlf;
    DBNames->setText(names);
    // The tooltip repeats the three names, which helps when a full path is wider than the label.
    DBNames->setToolTip(names);
    // A QLabel has no clicked signal, so the form watches these three for mouse presses itself.
    ProgramIcon->installEventFilter(this);
    www->installEventFilter(this);
    mail->installEventFilter(this);
    connect(OKButton, &QPushButton::clicked, this, [this] { done(IDOK); });
    OKButton->setFocus();
}

// Defined here because the unique_ptr needs the complete Ui::TAboutForm to delete it, and the
// header only declares that class.
TAboutForm::~TAboutForm() = default;

QString TAboutForm::ProgramLineRTF(const QString &prefix) const
{
    // The prefix goes in as raw RTF, while the label texts pass through RtfUserText. The paragraph
    // has 9 points of space above (180 twips) and 8 point type (16 half-points); the report's font
    // table must define font 4.
    return QStringLiteral("\\sb180\\f4\\fs16 ") + prefix + RtfUserText(ProductName->text()) + QLatin1Char(' ') +
           RtfUserText(Version->text()) + QLatin1Char(' ') + RtfUserText(Copyright->text()) + QStringLiteral("\\tab ") +
           RtfUserText(www->text()) + QStringLiteral("\\par");
}

QString TAboutForm::UserBlockRTF(const QString &tab, const TProgramOptions *options) const
{
    QString block = ProgramLineRTF(tab);
    if (!options || options->AuditorName.trimmed().isEmpty())
        return block;
    QStringList parts{options->AuditorName.trimmed()};
    // The outer trim removes the joining blank when the zip code or the city is missing, and with
    // both missing the town is left out instead of leaving an empty part between commas.
    const QString town = (options->AuditorZipCode.trimmed() + QLatin1Char(' ') + options->AuditorCity.trimmed()).trimmed();
    if (!town.isEmpty())
        parts << town;
    if (!options->AuditorAddress.trimmed().isEmpty())
        parts << options->AuditorAddress.trimmed();
    // Paragraph settings carry over in RTF, so \sb0 is needed to take back the space above that
    // the program line has set.
    return block + QStringLiteral(" \\sb0\\f4\\fs16 ") + tab + RtfUserText(parts.join(QStringLiteral(", "))) +
           QStringLiteral("\\par");
}

void TAboutForm::showEvent(QShowEvent *event)
{
    TKVDialog::showEvent(event);
    FormShow();
}

void TAboutForm::FormShow()
{
    QString name = QCoreApplication::applicationFilePath();
    // Beside the program, with the program's name.
    const QFileInfo program(name);
    // completeBaseName drops only the last suffix, so a program file "app.v2.exe" looks for
    // "app.v2.jpg".
    LoadPicture(program.absolutePath() + QLatin1Char('/') + program.completeBaseName() + QStringLiteral(".jpg"));
}

void TAboutForm::LoadPicture(const QString &fileName)
{
    QImageReader reader(fileName);
    const QImage picture = reader.read();
    if (picture.isNull() || picture.width() <= 0)
        return;
    // The label's maximum width sets the picture's width, and the height keeps the proportions:
    // 400 x 300 at a maximum of 200 gives 300 * 200 / 400 = 150. Multiplying first matters, as 200
    // / 400 would be 0 in integers. Fixing the size leaves the maximum width unchanged, so loading
    // again at the next show gives the same scale.
    const int width = ProgramIcon->maximumWidth();
    const int height = picture.height() * width / picture.width();
    ProgramIcon->setFixedSize(width, height);
    ProgramIcon->setPixmap(QPixmap::fromImage(picture.scaled(width, height)));
}

void TAboutForm::ProgramIconMouseDown(int x, int y)
{
    const int cellWidth = ProgramIcon->width() / 3;
    const int cellHeight = ProgramIcon->height() / 3;
    // The size check also guards the indexing below: m_clickPosition stays between 0 and 5 from
    // one press to the next, so it always falls inside a list of six.
    if (cellWidth <= 0 || cellHeight <= 0 || m_sequence.size() != 6) {
        m_clickPosition = 0;
        return;
    }
    // On a 90 x 90 picture the cells are 30 wide and high, so a press at (70, 40) is column 2, row
    // 1 and thus cell 5.
    const int column = x / cellWidth;
    const int row = y / cellHeight;
    // A click on the remainder beyond the third column or row never matches.
    const int cell = column < 3 && row < 3 ? row * 3 + column : -1;
    if (cell == m_sequence[m_clickPosition]) {
        if (++m_clickPosition == 6) {
            ServiceMode() = true;
            m_clickPosition = 0;
        }
    } else {
        // A wrong cell starts the sequence over, and that press is not itself tried as the first
        // cell.
        m_clickPosition = 0;
    }
}

void TAboutForm::mailClick()
{
    if (!mail->text().isEmpty())
        OpenWebPage(QStringLiteral("mailto:") + mail->text());
}

void TAboutForm::wwwClick()
{
    if (!www->text().isEmpty())
        OpenWebPage(www->text());
}

bool TAboutForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // The position is relative to the watched widget, as the cell calculation needs. The cast
        // holds because the event type was checked first.
        const QPoint p = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (watched == ProgramIcon)
            ProgramIconMouseDown(p.x(), p.y());
        else if (watched == www)
            wwwClick();
        else if (watched == mail)
            mailClick();
    }
    // The press is not swallowed: after the handler it still goes through the base class's filter.
    return TKVDialog::eventFilter(watched, event);
}

void RunAboutForm(QWidget *owner, const TAboutInfo &info)
{
    // The form ends with this call, but a service mode switched on in it stays on, as the flag
    // lives in the program's state.
    TAboutForm form(owner, info);
    form.RunPlaced();
}
