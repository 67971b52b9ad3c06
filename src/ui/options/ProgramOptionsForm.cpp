/*
 * Shows the program options in a tabbed dialog and takes them back on OK. ShowOptions fills the
 * controls from m_options, and OKClick first reads each field that can be wrong and only then
 * writes m_options, so an error leaves the dialog open with nothing taken. Some buttons do not
 * wait for OK: a theme, the stored window positions and the header settings are changed at once,
 * and a chosen picture goes straight into m_options. RunProgramOptionsDialog therefore lets the
 * form work on a copy, which replaces the caller's options after OK.
 */
#include "ProgramOptionsForm.h"
#include "EPBDNormChoice.h"
#include "ui_ProgramOptionsForm.h"

#include "OptionsFileDialogs.h"

#include "core/ProductConstants.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/MultiLanguageString.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "widgets/KeyedTextControls.h"
#include "platform/Registry.h"
#include "storage/Geocoding.h"
#include "storage/HeaderSettingsFile.h"
#include "storage/ProgramOptions.h"
#include "storage/WebServices.h"
#include "widgets/controls/ApplyTheme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

namespace {

// The tab the dialog was last left on, kept in the program state because the form itself is gone
// between two runs; 0 is the first tab.
struct RememberedProgramOptionsPage {
    int Value = 0;
};

// The item data role of a check-list entry that holds its code.
constexpr int FlagCodeRole = Qt::UserRole;

QString ProgramOptionsText(const QString &key)
{
    return Languages().GetLanguageText(key);
}

// A text that is not in the list gives index -1 from findText, which clears the selection.
void SelectComboText(QComboBox *box, const QString &text)
{
    box->setCurrentIndex(box->findText(text));
}

// An index outside the list selects nothing. With 3 entries, 2 selects the last one, while 3 and
// -1 both give -1. The list must be filled before the call, otherwise each index counts as
// outside.
void SelectComboIndex(QComboBox *box, int index)
{
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

// A decimal integer of a field in [min, max]; a wrong text raises with the
// field focused.
qint32 FieldInteger(QWidget *field, const QString &text, qint32 min, qint32 max)
{
    try {
        return StrToInt(text, min, max);
    } catch (const Exception &) {
        // The exception goes on to OKClick, which shows its text in the status bar; here only the
        // field is known, so the focus is set here.
        field->setFocus();
        throw;
    }
}

// The default range is that of qint16, so callers that cast the result to qint16 lose nothing; a
// caller with a wider target passes its own limits.
qint32 EditInteger(QLineEdit *edit, qint32 min = INT16_MIN, qint32 max = INT16_MAX)
{
    return FieldInteger(edit, edit->text(), min, max);
}

qint32 ComboInteger(QComboBox *box, qint32 min = INT16_MIN, qint32 max = INT16_MAX)
{
    return FieldInteger(box, box->currentText(), min, max);
}

} // namespace

// The order of the steps matters: the picture boxes are measured before ShowOptions puts pictures
// into them, and the signals are connected after it, so filling the controls calls no handler.
TProgramOptionsForm::TProgramOptionsForm(QWidget *owner, TProgramOptions &options)
    : TKVDialog(owner, HelpContext), m_ui(new Ui::TProgramOptionsForm), m_options(options),
      m_listFont(ListFontAttributes::ListFont, false), m_reportFont(ListFontAttributes::ReportFont, false)
{
    m_ui->setupUi(this);
    FinishForm();
    m_ui->PageControl->setCurrentIndex(RememberedOptionsPage());
    // The room each picture may take, remembered because LoadPicture fits every new picture into
    // this box and not into what the label measures later.
    m_logoBox = m_ui->FirmaLogoImage->geometry();
    m_signoBox = m_ui->SignoImage->geometry();
    ShowOptions();

    Ui::TProgramOptionsForm &u = *m_ui;
    connect(u.OK, &QPushButton::clicked, this, &TProgramOptionsForm::OKClick);
    connect(u.Cancel, &QPushButton::clicked, this, &TProgramOptionsForm::CancelClick);
    connect(u.ChangeListFont, &QPushButton::clicked, this, &TProgramOptionsForm::ChangeListFontClick);
    connect(u.ChangeReportFont, &QPushButton::clicked, this, &TProgramOptionsForm::ChangeReportFontClick);
    connect(u.LoadFirmaLogoButton, &QPushButton::clicked, this, &TProgramOptionsForm::LoadFirmaLogoButtonClick);
    connect(u.LoadSignoButton, &QPushButton::clicked, this, &TProgramOptionsForm::LoadSignoButtonClick);
    connect(u.ChooseEstimateProgramButton, &QPushButton::clicked, this,
            &TProgramOptionsForm::ChooseEstimateProgramButtonClick);
    connect(u.PDFMergeProgramButton, &QPushButton::clicked, this, &TProgramOptionsForm::PDFMergeProgramButtonClick);
    connect(u.ProjektOptionsButton, &QPushButton::clicked, this, &TProgramOptionsForm::ProjektOptionsButtonClick);
    connect(u.MakroLoadButton, &QPushButton::clicked, this, &TProgramOptionsForm::MakroLoadButtonClick);
    connect(u.LoadTheme, &QPushButton::clicked, this, &TProgramOptionsForm::LoadThemeClick);
    connect(u.DeleteTheme, &QPushButton::clicked, this, &TProgramOptionsForm::DeleteThemeClick);
    connect(u.DeletePositionsButton, &QPushButton::clicked, this, &TProgramOptionsForm::DeletePositionsButtonClick);
    connect(u.HeadersLoad, &QPushButton::clicked, this, &TProgramOptionsForm::HeadersLoadClick);
    connect(u.HeadersSave, &QPushButton::clicked, this, &TProgramOptionsForm::HeadersSaveClick);
    connect(u.DeleteHeadersButton, &QPushButton::clicked, this, &TProgramOptionsForm::DeleteHeadersButtonClick);
    // clicked is sent for the user's clicks and not for setChecked, so code that sets these boxes
    // must call UpdateProxyControls itself, as ShowOptions does.
    connect(u.NeedProxy, &QCheckBox::clicked, this, &TProgramOptionsForm::UpdateProxyControls);
    connect(u.NeedAuthentication, &QCheckBox::clicked, this, &TProgramOptionsForm::UpdateProxyControls);
    connect(u.EPBDCalculationNorm, &QComboBox::currentIndexChanged, this, &TProgramOptionsForm::UpdateNormControls);
    // A QLabel has no clicked signal, so eventFilter watches for the mouse release on these two.
    for (QLabel *link : {u.EstimateProgramDownload, u.PDFMergeDownload}) {
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }
    u.AuditorStreetType->installEventFilter(this);
}

TProgramOptionsForm::~TProgramOptionsForm() = default;

int TProgramOptionsForm::RememberedOptionsPage()
{
    return Program().Slot<RememberedProgramOptionsPage>().Value;
}

// Called by both OKClick and CancelClick, so the tab is remembered whether or not the options were
// taken.
void TProgramOptionsForm::RememberPage()
{
    Program().Slot<RememberedProgramOptionsPage>().Value = m_ui->PageControl->currentIndex();
}

void TProgramOptionsForm::ShowStatus(const QString &text)
{
    m_ui->StatusBar->setText(text);
}

// Lists are filled before their entry is selected, since SelectComboIndex checks the index against
// the number of entries. The two Update calls are made at the end of their groups because no
// signal is connected yet when the constructor runs this.
void TProgramOptionsForm::ShowOptions()
{
    Ui::TProgramOptionsForm &u = *m_ui;
    const TProgramOptions &o = m_options;
    FillItemsFromTexts(u.AuditorStreetType, QStringLiteral("IDS_VATISTREETTYPES+"));

    // Lines are joined with line feeds here and split at them again in OKClick, so a list of \"a\"
    // and \"b\" is shown as two lines and comes back as the same two entries.
    u.Planer->setPlainText(o.Planer.join(QLatin1Char('\n')));
    u.AuditorName->setText(o.AuditorName);
    u.AuditorZipCode->setText(o.AuditorZipCode);
    u.AuditorCity->setText(o.AuditorCity);
    u.AuditorAddress->setText(o.AuditorAddress);
    u.AuditorRegNr->setText(o.AuditorRegNr);
    u.AuditorEmail->setText(o.AuditorEmail);
    u.AuditorPhone->setText(o.AuditorPhone);
    u.AuditorStreet->setText(o.AuditorStreet);
    u.AuditorHousNr->setText(o.AuditorHousNr);
    u.AuditorBuilding->setText(o.AuditorBuilding);
    u.AuditorStairCase->setText(o.AuditorStairCase);
    u.AuditorFloor->setText(o.AuditorFloor);
    u.AuditorDoor->setText(o.AuditorDoor);
    SelectComboIndex(u.AuditorStreetType, o.AuditorStreetType);
    u.InitDate->setChecked(o.InitDate);
    u.ViewProjektData->setChecked(o.ViewProjektData);
    u.AllwaysViewSimpleTabs->setChecked(o.AllwaysViewSimpleTabs);
    u.OptionsFile->setText(o.DefaultOptionsFile);
    u.MakroFile->setText(o.MakroFile);
    u.TopMargin->setText(QString::number(o.Margins.Top));
    u.LeftMargin->setText(QString::number(o.Margins.Left));
    u.RightMargin->setText(QString::number(o.Margins.Right));
    u.BottomMargin->setText(QString::number(o.Margins.Bottom));
    u.ForceNewPage->setChecked(o.ForceNewPage);
    u.ColorPrinting->setChecked(o.ColorPrinting);
    u.ProgramSign->setChecked(o.ProgramSign);
    u.ProjektWithoutPath->setChecked(o.ProjektWithoutPath);
    u.FirmaHeaderText->setPlainText(o.FirmaHeaderText.join(QLatin1Char('\n')));

    // The position in the array is the stored mode, 0 to 2; OKClick maps the buttons back in the
    // same order, so a change here needs one there.
    QRadioButton *pageModes[] = {u.NoFirmaHeaderButton, u.FirstPageFirmaHeaderButton, u.AllPageFirmaHeaderButton};
    for (int i = 0; i < 3; ++i)
        pageModes[i]->setChecked(o.FirmaHeaderPageMode == i);
    SelectComboText(u.FirmaHeaderFontSize, QString::number(o.FirmaHeaderFontSize));
    QRadioButton *logoModes[] = {u.NoLogoButton, u.LogoOnLeftButton, u.LogoOnRightButton};
    for (int i = 0; i < 3; ++i)
        logoModes[i]->setChecked(o.FirmaHeaderLogoMode == i);
    // The result is not used: a picture that can't be loaded leaves the label without it, while
    // its name stays in the options.
    if (!o.FirmaHeaderLogoName.isEmpty())
        LoadPicture(u.FirmaLogoImage, m_logoBox, o.FirmaHeaderLogoName);
    u.FirmaLogoResolution->setCurrentText(QString::number(o.FirmaHeaderLogoResolution));

    // The option is a number and the box shows any value but 0 as ticked; OKClick writes back 1 or
    // 0.
    u.OnLastPage->setChecked(o.UseSigno != 0);
    u.OnFirstPage->setChecked(o.UseSignoFirstPage != 0);
    if (!o.SignoName.isEmpty())
        LoadPicture(u.SignoImage, m_signoBox, o.SignoName);
    u.SignoResolution->setCurrentText(QString::number(o.SignoResolution));
    u.SignoOffsetx->setText(QString::number(o.SignoOffsetx));
    u.SignoOffsety->setText(QString::number(o.SignoOffsety));
    u.SignoOffsetx2->setText(QString::number(o.SignoOffsetx2));
    u.SignoOffsety2->setText(QString::number(o.SignoOffsety2));
    SelectComboText(u.Scaling, QString::number(o.DialogsScaling));

    m_listFont.ShowInControl(*u.ListFontName, false);
    m_reportFont.ShowInControl(*u.ReportFontName, false);
    FillCheckList();

    FillEPBDNormChoice(*u.EPBDCalculationNorm, u.EPBDCalculationNormHint,
                       [](const QString &key) { return ProgramOptionsText(key); });
    SelectComboIndex(u.EPBDCalculationNorm, o.EPBDCalculationNorm);
    FillItemsFromTexts(u.EPBDCalculationLimit, QStringLiteral("IDS_EPBDCALCLIMITS+"));
    SelectComboIndex(u.EPBDCalculationLimit, o.EPBDCalculationLimit);
    FillItemsFromTexts(u.EPBDCalculationLimit2023, QStringLiteral("IDS_EPBDCALCLIMITS2023+"));
    SelectComboIndex(u.EPBDCalculationLimit2023, o.EPBDCalculationLimit2023);

    u.UniqueDeclaration->setChecked(o.UniqueDeclaration);
    // The two buttons show one flag from both sides; OKClick reads UniqueDeclaration alone.
    u.StandardDeclaration->setChecked(!o.UniqueDeclaration);
    u.Declaration->setPlainText(o.DeclarationText);

    QStringList names;
    Languages().GetLanguageNames(names, true);
    u.UseLanguage->addItems(names);
    SelectComboText(u.UseLanguage, Languages().GetLanguageName());
    names.clear();
    Languages().GetLanguageNames(names, false);
    u.PrintLanguage->addItems(names);
    SelectComboText(u.PrintLanguage, Languages().GetSecondLanguageName());

    u.EstimateProgramName->setText(o.EstimateProgram);
    u.EstimateProgramParameters->setText(o.EstimateProgramParameters);
    u.EstimateProgramStartQuestion->setChecked(o.EstimateProgramStartQuestion);
    u.PDFMergeProgram->setText(o.PDFMergeProgram);
    u.ThemeName->setText(o.ThemeName);
    // The path is also the tooltip, so it can be read in full when the label is too narrow for it.
    u.ThemeName->setToolTip(o.ThemeName);

    u.NeedProxy->setChecked(o.NeedProxy);
    u.ProxyServerName->setText(o.ProxyServerName);
    u.ProxyPortNumber->setText(QString::number(o.ProxyPortNumber));
    u.NeedAuthentication->setChecked(o.NeedAuthentication);
    u.ProxyUserName->setText(o.ProxyUserName);
    u.ProxyPassword->setText(o.ProxyPassword);
    UpdateProxyControls();
    u.DatabaseDownloadAddress->setText(o.DatabaseDownloadAddress);
    u.ModelCatalogueAddress->setText(o.ModelCatalogueAddress);
    u.PostalCodeEndpoint->setText(o.PostalCodeEndpoint);
    u.GeocodingEndpoint->setText(o.GeocodingEndpoint);
    u.GeocodingApiKey->setText(o.GeocodingApiKey);
    u.WebMapAddress->setText(o.WebMapAddress);
    u.ServerAddress->setText(o.ServerAddress);
    u.ServerSecret->setText(o.ServerSecret);
    UpdateNormControls();
}

// FlagByCode decides what a row is: a code with a flag behind it can be ticked, one without is a
// heading. The code is stored with the row, so OKClick finds the flag again without relying on the
// order of the rows.
void TProgramOptionsForm::FillCheckList()
{
    QListWidget *list = m_ui->OptionCheckList;
    list->clear();
    for (const int code : TProgramOptions::FlagListCodes()) {
        auto *item = new QListWidgetItem(ProgramOptionsText(QStringLiteral("IDS_PROGRAMOPTIONFLAGS+%1").arg(code)), list);
        item->setData(FlagCodeRole, code);
        if (const bool *flag = m_options.FlagByCode(code)) {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            item->setCheckState(*flag ? Qt::Checked : Qt::Unchecked);
        } else {
            // A heading: shown bold, cannot be checked.
            item->setFlags(Qt::ItemIsEnabled);
            QFont font = item->font();
            font.setBold(true);
            item->setFont(font);
        }
    }
}

// The largest rectangle of the picture's proportions inside the box, centred in it. A 200 x 100
// picture has r = 2; in a 100 x 100 box at 0,0 the full height would need a width of 200, so the
// width limits it and the result is 100 x 50 at 0,25. A 100 x 200 picture has r = 0.5 and becomes
// 50 x 100 at 25,0.
QRect TProgramOptionsForm::FitImage(QSize picture, QRect box)
{
    // Keeps the division below from a height of 0, which an empty picture has.
    if (picture.height() <= 0)
        return box;
    const float r = float(picture.width()) / float(picture.height());
    const int w = box.width();
    const int h = box.height();
    const int cx = box.left() + w / 2;
    const int cy = box.top() + h / 2;
    int width, height;
    // True when the picture at the box's full height would be wider than the box; the width then
    // sets the scale, otherwise the height does.
    if (float(w) < float(h) * r) {
        width = w;
        height = int(float(w) / r);
    } else {
        width = int(float(h) * r);
        height = h;
    }
    return QRect(cx - width / 2, cy - height / 2, width, height);
}

// Returns false for a file that can't be read as a picture and leaves the label as it was, so
// callers can keep the old file name together with the old picture. Only the size from FitImage is
// used; the label is not moved.
bool TProgramOptionsForm::LoadPicture(QLabel *image, const QRect &box, const QString &fileName)
{
    QPixmap picture;
    if (!picture.load(fileName))
        return false;
    const QRect fitted = FitImage(picture.size(), box);
    image->setPixmap(picture.scaled(fitted.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return true;
}

void TProgramOptionsForm::OKClick()
{
    Ui::TProgramOptionsForm &u = *m_ui;
    TProgramOptions &o = m_options;
    // Every field that can be wrong is read before anything is taken, so a
    // wrong one leaves the options as they were.
    TMarginRect margins;
    // The values are collected in locals until all checks are passed. Scaling stays 100 when its
    // list has no selection, and the port keeps the stored one unless a proxy is wanted.
    qint16 fontSize = 0, logoResolution = 0, signoResolution = 0, offsets[4] = {}, scaling = 100;
    quint16 port = o.ProxyPortNumber;
    try {
        // The margins are stored without a cast to 16 bits, so they may use the full 32-bit range
        // in place of EditInteger's default one.
        margins.Left = EditInteger(u.LeftMargin, INT32_MIN, INT32_MAX);
        margins.Top = EditInteger(u.TopMargin, INT32_MIN, INT32_MAX);
        margins.Right = EditInteger(u.RightMargin, INT32_MIN, INT32_MAX);
        margins.Bottom = EditInteger(u.BottomMargin, INT32_MIN, INT32_MAX);
        fontSize = qint16(ComboInteger(u.FirmaHeaderFontSize));
        logoResolution = qint16(ComboInteger(u.FirmaLogoResolution));
        signoResolution = qint16(ComboInteger(u.SignoResolution));
        // This order is used again where offsets[0] to offsets[3] are stored: x and y, then x2 and
        // y2.
        QLineEdit *offsetEdits[] = {u.SignoOffsetx, u.SignoOffsety, u.SignoOffsetx2, u.SignoOffsety2};
        for (int i = 0; i < 4; ++i)
            offsets[i] = qint16(EditInteger(offsetEdits[i]));
        if (u.Scaling->currentIndex() >= 0)
            scaling = qint16(ComboInteger(u.Scaling));
        // With the proxy switched off its port field is disabled, so a wrong text in it must not
        // stop OK.
        if (u.NeedProxy->isChecked())
            port = quint16(EditInteger(u.ProxyPortNumber, 0, 65535));
        // A download address is empty (nothing is downloaded) or one the
        // downloads accept.
        for (QLineEdit *edit : {u.DatabaseDownloadAddress, u.ModelCatalogueAddress}) {
            const QString address = edit->text().trimmed();
            if (!address.isEmpty() && !DownloadAddressUsable(QUrl(address))) {
                // The tab is brought to the front first, because the focus and the marked text
                // would not be seen on a hidden page.
                u.PageControl->setCurrentWidget(u.ProxyTabSheet);
                edit->setFocus();
                edit->selectAll();
                throw Exception(Languages().TextOrKey(QStringLiteral("IDS_DOWNLOADHOSTERROR")) + address);
            }
        }
        // The geocoding key travels with the request: its service is an
        // https one (plain http only to this machine).
        WebServiceSettings geocoding;
        geocoding.GeocodingEndpoint = u.GeocodingEndpoint->text().trimmed();
        // A fixed text is passed as the key, so what the key field holds, even nothing, has no
        // part in this check of the endpoint.
        geocoding.GeocodingApiKey = QStringLiteral("-");
        if (!geocoding.GeocodingEndpoint.isEmpty() && !GeocodingSettingsProblem(geocoding).isEmpty()) {
            u.PageControl->setCurrentWidget(u.ProxyTabSheet);
            u.GeocodingEndpoint->setFocus();
            u.GeocodingEndpoint->selectAll();
            // GeocodingSettingsProblem gives the key of a language text, empty when there is
            // nothing to report. The exception is caught just below, like those of the number
            // fields, and ends up in the status bar.
            throw Exception(Languages().TextOrKey(GeocodingSettingsProblem(geocoding)));
        }
    } catch (const Exception &e) {
        ShowStatus(e.Text());
        // Nothing has been written to m_options by this call yet, and the dialog stays open for
        // the correction.
        return;
    }

    // An empty memo must give an empty list: splitting an empty text would give one empty line. A
    // line feed at the end does count, so \"a\" followed by one gives two entries, the second
    // empty.
    const auto lines = [](const QPlainTextEdit *memo) {
        const QString text = memo->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    };
    o.Planer = lines(u.Planer);
    o.AuditorName = u.AuditorName->text();
    o.AuditorZipCode = u.AuditorZipCode->text();
    o.AuditorCity = u.AuditorCity->text();
    o.AuditorAddress = u.AuditorAddress->text();
    o.AuditorRegNr = u.AuditorRegNr->text();
    o.AuditorEmail = u.AuditorEmail->text();
    o.AuditorPhone = u.AuditorPhone->text();
    o.AuditorStreet = u.AuditorStreet->text();
    o.AuditorHousNr = u.AuditorHousNr->text();
    o.AuditorBuilding = u.AuditorBuilding->text();
    o.AuditorStairCase = u.AuditorStairCase->text();
    o.AuditorFloor = u.AuditorFloor->text();
    o.AuditorDoor = u.AuditorDoor->text();
    // No selection is stored as -1, which SelectComboIndex turns back into no selection when the
    // dialog is next opened. The same holds for the three EPBD lists further down.
    o.AuditorStreetType = qint16(u.AuditorStreetType->currentIndex());
    o.InitDate = u.InitDate->isChecked();
    o.ViewProjektData = u.ViewProjektData->isChecked();
    o.AllwaysViewSimpleTabs = u.AllwaysViewSimpleTabs->isChecked();
    o.DefaultOptionsFile = u.OptionsFile->text();
    o.MakroFile = u.MakroFile->text();
    o.Margins = margins;
    o.ForceNewPage = u.ForceNewPage->isChecked();
    o.ColorPrinting = u.ColorPrinting->isChecked();
    o.ProgramSign = u.ProgramSign->isChecked();
    o.ProjektWithoutPath = u.ProjektWithoutPath->isChecked();
    o.FirmaHeaderText = lines(u.FirmaHeaderText);
    // Neither of the first two buttons checked means mode 2, so the third one is not asked. The
    // logo mode below is read in the same way.
    o.FirmaHeaderPageMode = u.NoFirmaHeaderButton->isChecked() ? 0 : u.FirstPageFirmaHeaderButton->isChecked() ? 1 : 2;
    o.FirmaHeaderFontSize = fontSize;
    o.FirmaHeaderLogoMode = u.NoLogoButton->isChecked() ? 0 : u.LogoOnLeftButton->isChecked() ? 1 : 2;
    o.FirmaHeaderLogoResolution = logoResolution;
    o.UseSigno = u.OnLastPage->isChecked() ? 1 : 0;
    o.UseSignoFirstPage = u.OnFirstPage->isChecked() ? 1 : 0;
    o.SignoResolution = signoResolution;
    o.SignoOffsetx = offsets[0];
    o.SignoOffsety = offsets[1];
    o.SignoOffsetx2 = offsets[2];
    o.SignoOffsety2 = offsets[3];
    o.UniqueDeclaration = u.UniqueDeclaration->isChecked();
    o.DeclarationText = u.Declaration->toPlainText();
    o.DialogsScaling = scaling;

    // The fonts are kept in the registry and not in m_options. A failed write is reported, but the
    // remaining options are still taken and the dialog closes with OK.
    if (!m_listFont.SaveToRegistry(ListFontAttributes::ListFont) ||
        !m_reportFont.SaveToRegistry(ListFontAttributes::ReportFont))
        ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_SETTINGSWRITEERROR")), MB_ICONEXCLAMATION | MB_OK);

    for (int i = 0; i < u.OptionCheckList->count(); ++i) {
        const QListWidgetItem *item = u.OptionCheckList->item(i);
        // Headings have no flag and are passed over.
        if (bool *flag = o.FlagByCode(item->data(FlagCodeRole).toInt()))
            *flag = item->checkState() == Qt::Checked;
    }
    o.EPBDCalculationNorm = qint16(u.EPBDCalculationNorm->currentIndex());
    o.EPBDCalculationLimit = qint16(u.EPBDCalculationLimit->currentIndex());
    o.EPBDCalculationLimit2023 = qint16(u.EPBDCalculationLimit2023->currentIndex());

    // The languages are selected by the names shown in the lists, and not before OK, so Cancel
    // leaves both as they were. The device database language is updated after them because it
    // follows a change made here.
    Languages().SelectLanguage(u.UseLanguage->currentText());
    Languages().SelectSecondLanguage(u.PrintLanguage->currentText());
    UpdateDeviceDBLanguage();

    o.EstimateProgram = u.EstimateProgramName->text();
    o.EstimateProgramParameters = u.EstimateProgramParameters->text();
    o.EstimateProgramStartQuestion = u.EstimateProgramStartQuestion->isChecked();
    o.PDFMergeProgram = u.PDFMergeProgram->text();

    // The addresses are stored trimmed, in the same form in which the checks above saw them. The
    // server secret and the proxy password are taken exactly as typed.
    o.DatabaseDownloadAddress = u.DatabaseDownloadAddress->text().trimmed();
    o.ModelCatalogueAddress = u.ModelCatalogueAddress->text().trimmed();
    o.PostalCodeEndpoint = u.PostalCodeEndpoint->text().trimmed();
    o.GeocodingEndpoint = u.GeocodingEndpoint->text().trimmed();
    o.GeocodingApiKey = u.GeocodingApiKey->text().trimmed();
    o.WebMapAddress = u.WebMapAddress->text().trimmed();
    o.ServerAddress = u.ServerAddress->text().trimmed();
    o.ServerSecret = u.ServerSecret->text();
    o.NeedProxy = u.NeedProxy->isChecked();
    // Switching the proxy off keeps the stored server, port and login, so they are shown again
    // when the dialog is next opened. In the same way the stored user name and password stay when
    // only the authentication is switched off.
    if (o.NeedProxy) {
        o.ProxyServerName = u.ProxyServerName->text();
        o.ProxyPortNumber = port;
        o.NeedAuthentication = u.NeedAuthentication->isChecked();
        if (o.NeedAuthentication) {
            o.ProxyUserName = u.ProxyUserName->text();
            o.ProxyPassword = u.ProxyPassword->text();
        }
    }
    RememberPage();
    accept();
}

// The fields are not read. A picture chosen earlier is already in m_options and is dropped only
// because RunProgramOptionsDialog discards its copy.
void TProgramOptionsForm::CancelClick()
{
    RememberPage();
    reject();
}

void TProgramOptionsForm::ChangeListFontClick()
{
    // The sample control's font is the starting point, and m_listFont puts its own attributes on
    // it before the dialog opens. A choice goes to m_listFont and the sample; SaveToRegistry is
    // called for it in OKClick. The report font works the same way.
    QFont font = m_ui->ListFontName->font();
    m_listFont.AssignToFont(font, true);
    if (const std::optional<QFont> chosen = ChooseOptionsFont(this, font)) {
        m_listFont.TakeFromFont(*chosen);
        m_listFont.ShowInControl(*m_ui->ListFontName, false);
    }
}

void TProgramOptionsForm::ChangeReportFontClick()
{
    QFont font = m_ui->ReportFontName->font();
    m_reportFont.AssignToFont(font, true);
    if (const std::optional<QFont> chosen = ChooseOptionsFont(this, font)) {
        m_reportFont.TakeFromFont(*chosen);
        m_reportFont.ShowInControl(*m_ui->ReportFontName, false);
    }
}

namespace {

// Serves both the company logo and the signature picture. With a file name given, the file dialog
// opens in that file's folder with the file selected; with an empty one it opens where Qt puts it.
OptionsFileRequest PictureRequest(const QString &fileName)
{
    OptionsFileRequest r;
    r.Title = Languages().TextOrKey(QStringLiteral("IDS_SELECTLOGOTITLE"));
    r.Filter = Languages().TextOrKey(QStringLiteral("IDS_LOGOPICTUREFILTER"));
    r.FileName = fileName;
    return r;
}

// Shared by the estimate program and the PDF merge program, so both dialogs have the same title
// and filter.
OptionsFileRequest ProgramRequest(const QString &fileName)
{
    OptionsFileRequest r;
    r.Title = Languages().TextOrKey(QStringLiteral("IDS_SELECTCOSTPROGRAMTITLE"));
    r.Filter = Languages().TextOrKey(QStringLiteral("IDS_PROGRAMFILEFILTER"));
    r.FileName = fileName;
    return r;
}

} // namespace

// The name is taken only after the picture was loaded, so a cancelled dialog or an unreadable file
// leaves both the shown picture and the stored name unchanged. LoadSignoButtonClick keeps the same
// rule.
void TProgramOptionsForm::LoadFirmaLogoButtonClick()
{
    if (const auto file = ChooseOptionsFile(this, PictureRequest(m_options.FirmaHeaderLogoName)))
        if (LoadPicture(m_ui->FirmaLogoImage, m_logoBox, *file))
            m_options.FirmaHeaderLogoName = *file;
}

void TProgramOptionsForm::LoadSignoButtonClick()
{
    if (const auto file = ChooseOptionsFile(this, PictureRequest(m_options.SignoName)))
        if (LoadPicture(m_ui->SignoImage, m_signoBox, *file))
            m_options.SignoName = *file;
}

// Changes the field alone; OKClick moves its text to the options, so Cancel undoes the choice. The
// PDF merge program, the options file and the macro files are handled likewise.
void TProgramOptionsForm::ChooseEstimateProgramButtonClick()
{
    if (const auto file = ChooseOptionsFile(this, ProgramRequest(m_ui->EstimateProgramName->text())))
        m_ui->EstimateProgramName->setText(*file);
}

void TProgramOptionsForm::PDFMergeProgramButtonClick()
{
    if (const auto file = ChooseOptionsFile(this, ProgramRequest(m_ui->PDFMergeProgram->text())))
        m_ui->PDFMergeProgram->setText(*file);
}

void TProgramOptionsForm::ProjektOptionsButtonClick()
{
    OptionsFileRequest r;
    r.DefaultExt = ProgramOptionsText(FileDialogKeyPrefix() + QStringLiteral("PROJEKTOPTIONSDEFAULTEXT"));
    r.Filter = ProgramOptionsText(FileDialogKeyPrefix() + QStringLiteral("PROJEKTOPTIONSFILTERS"));
    r.FileName = m_ui->OptionsFile->text();
    if (const auto file = ChooseOptionsFile(this, r))
        m_ui->OptionsFile->setText(*file);
}

// Several files may be chosen and share one field, separated by semicolons: a.xml and b.xml become
// \"a.xml;b.xml\". A new choice replaces the whole list and does not add to it.
void TProgramOptionsForm::MakroLoadButtonClick()
{
    OptionsFileRequest r;
    r.DefaultExt = QStringLiteral("xml");
    r.Filter = ProgramOptionsText(QStringLiteral("IDS_XML"));
    r.Multiple = true;
    if (const auto files = ChooseOptionsFiles(this, r))
        m_ui->MakroFile->setText(files->join(QLatin1Char(';')));
}

void TProgramOptionsForm::LoadThemeClick()
{
    OptionsFileRequest r;
    r.DefaultExt = QStringLiteral("vsf");
    r.Filter = ProgramOptionsText(QStringLiteral("IDS_THEMEFILES"));
    const auto file = ChooseOptionsFile(this, r);
    if (!file)
        return;
    // The theme is applied and stored at once, so the user sees it while the dialog is open.
    // Cancel does not bring the old one back, and RunProgramOptionsDialog passes the new name on
    // in that case too.
    m_options.ThemeName = *file;
    ApplyTheme(m_options, *file);
    m_options.WriteThemeName(*file);
    m_ui->ThemeName->setText(*file);
    m_ui->ThemeName->setToolTip(*file);
}

// The counterpart of LoadThemeClick with an empty name, in the same order and likewise at once:
// the options, the display, the stored name, then the label and its tooltip.
void TProgramOptionsForm::DeleteThemeClick()
{
    m_options.ThemeName.clear();
    ApplyTheme(m_options, QString());
    m_options.WriteThemeName(QString());
    m_ui->ThemeName->clear();
    m_ui->ThemeName->setToolTip(QString());
}

// Acts at once, and Cancel does not restore the deleted keys. If the product's registry key can't
// be opened, nothing is done and nothing is reported.
void TProgramOptionsForm::DeletePositionsButtonClick()
{
    TRegistry registry;
    if (!OpenProductRegistryKey(registry))
        return;
    for (const char *key : {"FormPosition", "FormMaximalization", "SplitPositions"})
        registry.DeleteKey(QLatin1String(key));
}

void TProgramOptionsForm::HeadersLoadClick()
{
    OptionsFileRequest r;
    r.DefaultExt = QStringLiteral("hdr");
    r.Filter = ProgramOptionsText(QStringLiteral("IDS_HEADERSETTINGS"));
    const auto file = ChooseOptionsFile(this, r);
    QString error;
    // A cancelled dialog gives no file and shows nothing. A failed load shows its reason in the
    // status bar, and a successful one leaves the status text as it was.
    if (file && !LoadHeaderSettingsFile(*file, &error))
        ShowStatus(error);
}

void TProgramOptionsForm::HeadersSaveClick()
{
    OptionsFileRequest r;
    r.Save = true;
    r.DefaultExt = QStringLiteral("hdr");
    r.Filter = Languages().TextOrKey(QStringLiteral("IDS_HEADERSETTINGS"));
    const auto file = ChooseOptionsFile(this, r);
    QString error;
    // Cancel and errors are handled as in HeadersLoadClick.
    if (file && !SaveHeaderSettingsFile(*file, &error))
        ShowStatus(error);
}

void TProgramOptionsForm::DeleteHeadersButtonClick()
{
    DeleteHeaderSettings();
}

// The login fields need both boxes ticked. With the proxy off, the authentication box is disabled
// but keeps its tick, so switching the proxy on again brings the login fields back as they were.
void TProgramOptionsForm::UpdateProxyControls()
{
    Ui::TProgramOptionsForm &u = *m_ui;
    const bool proxy = u.NeedProxy->isChecked();
    const bool login = proxy && u.NeedAuthentication->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{u.ProxyServerLabel, u.ProxyServerName, u.ProxyPortLabel,
                                                        u.ProxyPortNumber, u.NeedAuthentication})
        w->setEnabled(proxy);
    for (QWidget *w : std::initializer_list<QWidget *>{u.ProxyUserLabel, u.ProxyUserName, u.ProxyPasswordLabel,
                                                        u.ProxyPassword})
        w->setEnabled(login);
}

// Exactly one of the two limit lists is visible: from index 8 on the 2023 list, below that the
// other, also at -1 when no norm is selected. The hidden list keeps its selection, and OKClick
// stores both.
void TProgramOptionsForm::UpdateNormControls()
{
    const int norm = m_ui->EPBDCalculationNorm->currentIndex();
    m_ui->EPBDCalculationLimit2023->setVisible(norm > 7);
    m_ui->EPBDCalculationLimit->setVisible(norm < 8);
}

bool TProgramOptionsForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == m_ui->EstimateProgramDownload || watched == m_ui->PDFMergeDownload)) {
        // The addresses are the language files' texts; an empty one opens nothing.
        if (const QString address = static_cast<QLabel *>(watched)->text(); !address.isEmpty())
            OpenOptionsWebPage(address);
        // The release is consumed even when the address is empty.
        return true;
    }
    if (watched == m_ui->AuditorStreetType && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Gives the user a way back to no street type. The key press is consumed, so the combo box
        // does not handle it as well.
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            m_ui->AuditorStreetType->setCurrentIndex(-1);
            return true;
        }
    }
    return TKVDialog::eventFilter(watched, event);
}

bool RunProgramOptionsDialog(QWidget *owner, TProgramOptions &options)
{
    // The copy is declared before the form, which holds a reference to it, and so outlives the
    // form. After Cancel it is dropped apart from the theme name.
    TProgramOptions copy = options;
    TProgramOptionsForm form(owner, copy);
    if (form.RunPlaced() == QDialog::Accepted) {
        options = copy;
        return true;
    }
    // The window style was applied and stored at once.
    options.ThemeName = copy.ThemeName;
    return false;
}
