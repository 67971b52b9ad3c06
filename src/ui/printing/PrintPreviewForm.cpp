#include "PrintPreviewForm.h"

#include "ui_GotoPageForm.h"
#include "ui_PrintPreviewForm.h"

#include "reports/Report.h"

#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "widgets/FormPlacement.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"

#include "core/TextHelpers.h"
#include "platform/FileFilter.h"
#include "storage/DataModuleForm.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QPicture>
#include <QPixmap>
#include <QPrinter>

namespace {

struct PreviewState {
    int Zoom = 100;
};

struct PrinterHolder {
    QPrinter Printer{QPrinter::HighResolution};
};

} // namespace

QPrinter &CurrentPrinter()
{
    return Program().Slot<PrinterHolder>().Printer;
}

QString PrinterDisplayText(const QPrinter &printer)
{
    const QString name = printer.printerName().trimmed();
    if (!name.isEmpty())
        return name;
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const QString file = printer.outputFileName().trimmed();
        return file.isEmpty() ? Languages().TextOrKey(QStringLiteral("IDS_PRINTERPDF"))
                              : SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_PRINTERPDFFILE")),
                                           {QDir::toNativeSeparators(file)});
    }
    return Languages().TextOrKey(QStringLiteral("IDS_PRINTERNONE"));
}

QString SuggestedOutputFileName(const QString &documentKind, const QString &extension)
{
    QString kind = documentKind.simplified();
    // What a file name cannot hold becomes a blank.
    for (QChar &c : kind)
        if (QStringLiteral("\\/:*?\"<>|").contains(c) || c.unicode() < 32)
            c = QLatin1Char(' ');
    kind = kind.simplified();
    const TDataModuleForm *project = Program().Project;
    const QString projectFile = project ? project->GetFileName(false) : QString();
    if (projectFile.isEmpty())
        return (kind.isEmpty() ? QStringLiteral("Kalvend32") : kind) + extension;
    const QFileInfo info(projectFile);
    const QString name = kind.isEmpty() ? info.completeBaseName()
                                        : info.completeBaseName() + QStringLiteral(" - ") + kind;
    return info.absoluteDir().filePath(name + extension);
}

std::function<QString(QWidget *owner, const QString &suggested)> &PdfPrintFileChooser()
{
    struct Holder {
        std::function<QString(QWidget *, const QString &)> Choose = [](QWidget *owner, const QString &suggested) {
            return QFileDialog::getSaveFileName(owner, QString(), suggested,
                                                QtFileFilter(Languages().TextOrKey(QStringLiteral("IDS_PDF"))));
        };
    };
    return Program().Slot<Holder>().Choose;
}

TPrintFileScope::TPrintFileScope(QPrinter &printer, const std::function<QString()> &choose) : m_printer(printer)
{
    if (printer.outputFormat() != QPrinter::PdfFormat || !printer.outputFileName().trimmed().isEmpty())
        return;
    m_file = choose ? choose() : QString();
    m_ready = !m_file.isEmpty() && CheckNotProjectFileName(m_file);
    if (!m_ready) {
        m_file.clear();
        return;
    }
    printer.setOutputFileName(m_file);
}

TPrintFileScope::~TPrintFileScope()
{
    if (!m_file.isEmpty())
        m_printer.setOutputFileName(QString());
}

int &PreviewZoom()
{
    return Program().Slot<PreviewState>().Zoom;
}

const int TPrintPreviewForm::ZoomLevels[7] = {25, 50, 75, 100, 150, 200, 400};

TPrintPreviewForm::TPrintPreviewForm(QWidget *owner, TBReport *report)
    : QDialog(owner), Report(report), m_ui(new Ui::TPrintPreviewForm)
{
    m_ui->setupUi(this);
    TranslateForm(Languages(), this);
    m_ui->ToolButtonFirst->setDefaultAction(m_ui->First);
    m_ui->ToolButtonPrevious->setDefaultAction(m_ui->Previous);
    m_ui->ToolButtonNext->setDefaultAction(m_ui->Next);
    m_ui->ToolButtonLast->setDefaultAction(m_ui->Last);
    m_ui->ToolButtonNumber->setDefaultAction(m_ui->Number);
    m_ui->ToolButtonPrint->setDefaultAction(m_ui->Print);
    connect(m_ui->First, &QAction::triggered, this, &TPrintPreviewForm::FirstExecute);
    connect(m_ui->Previous, &QAction::triggered, this, &TPrintPreviewForm::PreviousExecute);
    connect(m_ui->Next, &QAction::triggered, this, &TPrintPreviewForm::NextExecute);
    connect(m_ui->Last, &QAction::triggered, this, &TPrintPreviewForm::LastExecute);
    connect(m_ui->Number, &QAction::triggered, this, &TPrintPreviewForm::NumberExecute);
    connect(m_ui->Print, &QAction::triggered, this, &TPrintPreviewForm::PrintExecute);
    connect(m_ui->Exit, &QAction::triggered, this, &TPrintPreviewForm::ExitExecute);
    connect(m_ui->Cancel, &QPushButton::clicked, m_ui->Exit, &QAction::trigger);
    connect(m_ui->Help, &QPushButton::clicked, this, &TPrintPreviewForm::HelpClick);

    for (int level : ZoomLevels)
        m_ui->ZoomComboBox->addItem(QString::number(level) + QLatin1Char('%'));
    const QString current = QString::number(PreviewZoom()) + QLatin1Char('%');
    const int index = m_ui->ZoomComboBox->findText(current);
    if (index >= 0)
        m_ui->ZoomComboBox->setCurrentIndex(index);
    else
        m_ui->ZoomComboBox->setEditText(current);
    connect(m_ui->ZoomComboBox, &QComboBox::activated, this, &TPrintPreviewForm::ZoomComboBoxChange);
    connect(m_ui->ZoomComboBox->lineEdit(), &QLineEdit::editingFinished, this, &TPrintPreviewForm::ZoomComboBoxChange);
    for (QObject *o : {static_cast<QObject *>(this), static_cast<QObject *>(m_ui->ZoomComboBox),
                       static_cast<QObject *>(m_ui->Cancel), static_cast<QObject *>(m_ui->Help)})
        o->installEventFilter(this);
    UpdatePage();
}

TPrintPreviewForm::~TPrintPreviewForm() = default;

QSize TPrintPreviewForm::PageImageSize() const
{
    const QSize page = Report->ScreenPageSize;
    return QSize(page.width() * PreviewZoom() / 100, page.height() * PreviewZoom() / 100);
}

void TPrintPreviewForm::UpdatePage()
{
    const int count = Report->PageCount();
    m_ui->PageNumber->setText(QStringLiteral("  %1/%2").arg(CurrentPage + 1).arg(count));
    m_ui->First->setEnabled(CurrentPage > 0);
    m_ui->Previous->setEnabled(CurrentPage > 0);
    m_ui->Next->setEnabled(CurrentPage < count - 1);
    m_ui->Last->setEnabled(CurrentPage < count - 1);
    PageImagePaint();
}

void TPrintPreviewForm::PageImagePaint()
{
    const QSize size = PageImageSize();
    QPixmap pixmap(size.expandedTo(QSize(1, 1)));
    pixmap.fill(Qt::white);
    if (const QPicture *page = Report->GetPage(CurrentPage)) {
        QPainter painter(&pixmap);
        painter.scale(double(size.width()) / std::max(1, Report->ScreenPageSize.width()),
                      double(size.height()) / std::max(1, Report->ScreenPageSize.height()));
        painter.drawPicture(0, 0, *page);
    }
    m_ui->PageImage->setPixmap(pixmap);
    m_ui->PageImage->resize(size);
    m_ui->ScrollContents->resize(size + QSize(20, 20));
}

void TPrintPreviewForm::FirstExecute()
{
    if (CurrentPage != 0) {
        CurrentPage = 0;
        UpdatePage();
    }
}

void TPrintPreviewForm::PreviousExecute()
{
    if (CurrentPage > 0) {
        --CurrentPage;
        UpdatePage();
    }
}

void TPrintPreviewForm::NextExecute()
{
    if (CurrentPage < Report->PageCount() - 1) {
        ++CurrentPage;
        UpdatePage();
    }
}

void TPrintPreviewForm::LastExecute()
{
    if (CurrentPage != Report->PageCount() - 1 && Report->PageCount() > 0) {
        CurrentPage = Report->PageCount() - 1;
        UpdatePage();
    }
}

void TPrintPreviewForm::NumberExecute()
{
    TGotoPageForm form(this, qint16(Report->PageCount()), CurrentPage + 1);
    ReadFormPlacement(&form);
    form.exec();
    if (form.ChosenPage != CurrentPage + 1) {
        CurrentPage = form.ChosenPage - 1;
        UpdatePage();
    }
    WriteFormPlacement(&form);
}

void TPrintPreviewForm::PrintExecute()
{
    const QPicture *page = Report->GetPage(CurrentPage);
    if (!page)
        return;
    QPrinter &printer = CurrentPrinter();
    const TPrintFileScope file(printer, [this] {
        return PdfPrintFileChooser()(this, SuggestedOutputFileName(Report->PageTitle(), QStringLiteral(".pdf")));
    });
    if (!file.Ready())
        return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_PRINTERERROR")), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    // The whole physical page; the painter's origin is the printable area's
    // corner.
    const QRect full = printer.pageLayout().fullRectPixels(printer.resolution());
    painter.scale(double(full.width()) / std::max(1, Report->ScreenPageSize.width()),
                  double(full.height()) / std::max(1, Report->ScreenPageSize.height()));
    painter.drawPicture(0, 0, *page);
    painter.end();
}

void TPrintPreviewForm::ExitExecute()
{
    accept();
}

void TPrintPreviewForm::HelpClick()
{
    ShowHelp(HelpContext);
}

void TPrintPreviewForm::ZoomComboBoxChange()
{
    const QString text = m_ui->ZoomComboBox->currentText();
    const int index = m_ui->ZoomComboBox->findText(text);
    int zoom = 0;
    if (index >= 0) {
        zoom = ZoomLevels[index];
    } else {
        int i = 0;
        while (i < text.size() && text[i].isDigit())
            ++i;
        zoom = text.left(i).toInt();
    }
    PreviewZoom() = zoom > 0 && zoom <= 1000 ? zoom : 100;
    PageImagePaint();
}

bool TPrintPreviewForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_PageUp: PreviousExecute(); return true;
        case Qt::Key_PageDown: NextExecute(); return true;
        case Qt::Key_End: LastExecute(); return true;
        case Qt::Key_Home: FirstExecute(); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

TGotoPageForm::TGotoPageForm(QWidget *owner, qint16 pageCount, int currentPage)
    : QDialog(owner), ChosenPage(currentPage), m_ui(new Ui::TGotoPageForm)
{
    m_ui->setupUi(this);
    SetFormHelpContext(this, HelpContext);
    TranslateForm(Languages(), this);
    m_ui->PageUpDown->setMaximum(std::max<int>(1, pageCount));
    m_ui->PageUpDown->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    m_ui->PageUpDown->setMaximumWidth(24);
    connect(m_ui->PageUpDown, &QSpinBox::valueChanged, this,
            [this](int v) { m_ui->PageNumber->setText(QString::number(v)); });
    connect(m_ui->OK, &QPushButton::clicked, this, &TGotoPageForm::OKClick);
    connect(m_ui->Cancel, &QPushButton::clicked, this, &TGotoPageForm::CancelClick);
}

TGotoPageForm::~TGotoPageForm() = default;

void TGotoPageForm::showEvent(QShowEvent *event)
{
    m_ui->PageNumber->setText(QString::number(ChosenPage));
    QDialog::showEvent(event);
}

void TGotoPageForm::OKClick()
{
    bool ok = false;
    const int n = m_ui->PageNumber->text().trimmed().toInt(&ok);
    if (!ok) {
        ShowMessageBox(this,
                       Languages().TextOrKey(QStringLiteral("IDS_WRONGVALUE")) + QLatin1Char(' ') + m_ui->PageNumber->text(),
                       MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    if (n >= 1 && n <= m_ui->PageUpDown->maximum()) {
        ChosenPage = n;
        accept();
    }
}

void TGotoPageForm::CancelClick()
{
    reject();
}
