/*
 * Edits a project's data in a modal dialog on a private copy. DataToControls carries the copy to
 * the controls and ControlsToData carries it back; handlers that need current values call
 * ControlsToData first, and only OKClick assigns the copy to the caller's object. The position is
 * shown in two notations, one of them editable at a time, and GPSValueChange keeps the other in
 * step. Web look-ups fill a city edit or the position. Most handlers run inside ShowingErrors, so
 * an unreadable field leads to a message and the dialog stays open.
 */
#include "ProjektDataForm.h"

#include "ui_ProjektDataForm.h"

#include "AddressFromZipCodeForm.h"
#include "GPSListSelectForm.h"

#include "app/dialogs/ModalRunner.h"
#include "core/ClipboardFormats.h"
#include "core/ClipboardStream.h"
#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "widgets/ReadControlValue.h"
#include "platform/Xml.h"
#include "storage/Geocoding.h"
#include "storage/ProgramOptions.h"
#include "widgets/controls/GPSPosControls.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLocale>

namespace {

// One line end at the very end is dropped, so "a\nb\n" gives the two lines a and b, while "a\n\n"
// still gives a and an empty line. Empty text is handled first because split would return a list
// with one empty string instead of an empty list.
QStringList MemoLines(const QPlainTextEdit *memo)
{
    QString text = memo->toPlainText();
    if (text.isEmpty())
        return {};
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

void ShowLines(QPlainTextEdit *memo, const QStringList &lines)
{
    memo->setPlainText(lines.join(QLatin1Char('\n')));
}

// Converts the component to a decimal number of degrees for the Latitude and Longitude edits, with
// a precision of 8 digits.
QString DegreesText(const TGPSPosComponent &c)
{
    return UserFloatToStrF(double(c.ToDegrees()), ffGeneral, 8, 0);
}

// Runs a handler; an error it raises is shown and the dialog stays as it
// is, with the focus where the reader put it.
template <typename F>
void ShowingErrors(QWidget *form, F f)
{
    // Only Exception and types derived from it end here; the rest of f is skipped, and the caller
    // goes on after ShowingErrors as if f had returned.
    try {
        f();
    } catch (const Exception &e) {
        ShowMessageBox(form, e.Text(), MB_ICONSTOP | MB_OK);
    }
}

// Shows the wait cursor for the lifetime of the object, so it is taken back on an early return or
// an exception as well.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

namespace {

// The project data's one-line texts and the edits that show them.
struct LineField {
    // Both are pointers to members, resolved against a form and a data object at run time. One
    // table thus serves loading and storing: a row added below is handled in both directions, and
    // a text without a row needs its own code in DataToControls and ControlsToData.
    QLineEdit *Ui::TProjektDataForm::*Edit;
    QString TProjektData::*Text;
};
const LineField LineFields[] = {
    {&Ui::TProjektDataForm::OrderName, &TProjektData::OrderName},
    {&Ui::TProjektDataForm::OrderZipCode, &TProjektData::OrderZipCode},
    {&Ui::TProjektDataForm::OrderCity, &TProjektData::OrderCity},
    {&Ui::TProjektDataForm::OrderAddress, &TProjektData::OrderAddress},
    {&Ui::TProjektDataForm::OrderEmail, &TProjektData::OrderEmail},
    {&Ui::TProjektDataForm::ConstructionName, &TProjektData::ConstructionName},
    {&Ui::TProjektDataForm::ConstructionZipCode, &TProjektData::ConstructionZipCode},
    {&Ui::TProjektDataForm::ConstructionCity, &TProjektData::ConstructionCity},
    {&Ui::TProjektDataForm::ConstructionCityPart, &TProjektData::ConstructionCityPart},
    {&Ui::TProjektDataForm::ConstructionStreet, &TProjektData::ConstructionStreet},
    {&Ui::TProjektDataForm::ConstructionHousNr, &TProjektData::ConstructionHousNr},
    {&Ui::TProjektDataForm::ConstructionBuilding, &TProjektData::ConstructionBuilding},
    {&Ui::TProjektDataForm::ConstructionStairCase, &TProjektData::ConstructionStairCase},
    {&Ui::TProjektDataForm::ConstructionFloor, &TProjektData::ConstructionFloor},
    {&Ui::TProjektDataForm::ConstructionDoor, &TProjektData::ConstructionDoor},
    {&Ui::TProjektDataForm::ConstructionLotNr, &TProjektData::ConstructionLotNr},
    {&Ui::TProjektDataForm::AuditorName, &TProjektData::AuditorName},
    {&Ui::TProjektDataForm::AuditorZipCode, &TProjektData::AuditorZipCode},
    {&Ui::TProjektDataForm::AuditorCity, &TProjektData::AuditorCity},
    {&Ui::TProjektDataForm::AuditorAddress, &TProjektData::AuditorAddress},
    {&Ui::TProjektDataForm::AuditorRegNr, &TProjektData::AuditorRegNr},
    {&Ui::TProjektDataForm::AuditorEmail, &TProjektData::AuditorEmail},
    {&Ui::TProjektDataForm::AuditorStreet, &TProjektData::AuditorStreet},
    {&Ui::TProjektDataForm::AuditorHousNr, &TProjektData::AuditorHousNr},
    {&Ui::TProjektDataForm::AuditorBuilding, &TProjektData::AuditorBuilding},
    {&Ui::TProjektDataForm::AuditorStairCase, &TProjektData::AuditorStairCase},
    {&Ui::TProjektDataForm::AuditorFloor, &TProjektData::AuditorFloor},
    {&Ui::TProjektDataForm::AuditorDoor, &TProjektData::AuditorDoor},
    {&Ui::TProjektDataForm::AuditorPhone, &TProjektData::AuditorPhone},
    {&Ui::TProjektDataForm::Date, &TProjektData::Date},
    {&Ui::TProjektDataForm::YearOfBuilding, &TProjektData::YearOfBuilding},
    {&Ui::TProjektDataForm::YearOfModernization, &TProjektData::YearOfModernization},
};

} // namespace

// m_target refers to the caller's object, which must outlive the dialog, while m_data is the copy
// made from it. The combo boxes are filled before DataToControls because that selects entries in
// them, and the signals are connected after it so that the first filling does not run the
// handlers.
TProjektDataForm::TProjektDataForm(QWidget *owner, TProjektData &data, TProgramOptions *options)
    : TKVDialog(owner, HelpContext), m_ui(std::make_unique<Ui::TProjektDataForm>()), m_target(data), m_data(data),
      m_options(options)
{
    m_ui->setupUi(this);
    FinishForm();
    Services = WebServiceSettings::FromOptions(options);

    const QStringList streetTypes = StreetTypeTexts();
    m_ui->ConstructionStreetType->addItems(streetTypes);
    m_ui->AuditorStreetType->addItems(streetTypes);
    for (int i = 0; i < 2; ++i) {
        // The number is part of the text key: i = 1 asks for "IDS_LATITUDES+1".
        m_ui->LatitudeType->addItem(Tr(QStringLiteral("IDS_LATITUDES+") + QString::number(i)));
        m_ui->LongitudeType->addItem(Tr(QStringLiteral("IDS_LONGITUDES+") + QString::number(i)));
    }
    // The key presses of these two boxes go through eventFilter, which lets the user empty the
    // selection.
    m_ui->ConstructionStreetType->installEventFilter(this);
    m_ui->AuditorStreetType->installEventFilter(this);

    DataToControls(true);

    connect(m_ui->OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(m_ui->Cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_ui->DateButton, &QPushButton::clicked, this, [this] { DateButtonClick(); });
    connect(m_ui->FromBuildingButton, &QPushButton::clicked, this, [this] { FromBuildingButtonClick(); });
    connect(m_ui->ExportButton, &QPushButton::clicked, this, [this] { ExportButtonClick(); });
    connect(m_ui->ImportButton, &QPushButton::clicked, this, [this] { ImportButtonClick(); });
    connect(m_ui->ShowOnMapButton, &QPushButton::clicked, this, [this] { ShowOnMapButtonClick(); });
    connect(m_ui->SearchByAddressButton, &QPushButton::clicked, this, [this] { SearchByAddressButtonClick(); });
    connect(m_ui->BuildingPageControl, &QTabWidget::currentChanged, this,
            [this](int index) { BuildingPageControlChange(index); });
    // toggled fires when the button is switched on and when it is switched off, so this one
    // connection covers both notations.
    connect(m_ui->GPSByDegree, &QRadioButton::toggled, this, [this] { GPSModeChange(); });
    // editingFinished comes when an edit is left or Return is pressed, not from setText, so
    // rewriting the other notation in GPSValueChange does not call it again.
    for (QLineEdit *edit : {m_ui->LatitudeDegree, m_ui->LatitudeMinute, m_ui->LatitudeSecond, m_ui->LongitudeDegree,
                            m_ui->LongitudeMinute, m_ui->LongitudeSecond, m_ui->Latitude, m_ui->Longitude})
        connect(edit, &QLineEdit::editingFinished, this, [this] { GPSValueChange(); });
    // activated is sent for a choice by the user only, so setting the index in code does not start
    // GPSValueChange.
    for (QComboBox *sign : {m_ui->LatitudeType, m_ui->LongitudeType})
        connect(sign, &QComboBox::activated, this, [this] { GPSValueChange(); });
    // The numbers must match the order of the edit arrays in Button1Click.
    const std::pair<QPushButton *, int> zipButtons[] = {{m_ui->Button1, 0}, {m_ui->Button2, 1}, {m_ui->Button3, 2}};
    // The init capture copies the number into the lambda; the button and tag names themselves are
    // gone after each turn of the loop.
    for (const auto &[button, tag] : zipButtons)
        connect(button, &QPushButton::clicked, this, [this, tag = tag] { Button1Click(tag); });
}

TProjektDataForm::~TProjektDataForm() = default;

// Fills the controls from m_data. setupPages is true for the first filling only: it may remove
// tabs, and a second run would take away the pages that are left. Later refreshes pass false and
// leave the tabs as the user has them.
void TProjektDataForm::DataToControls(bool setupPages)
{
    Ui::TProjektDataForm &u = *m_ui;
    ShowLines(u.Building, m_data.Building);
    ShowLines(u.Customer, m_data.Customer);
    ShowLines(u.Planer, m_data.Planer);
    ShowLines(u.Comment, m_data.Comment);
    u.PrintComment->setChecked(m_data.Flags & TProjektData::PrintComment);

    for (const LineField &line : LineFields)
        (u.*line.Edit)->setText(m_data.*line.Text);
    // The planner's street type is stored as an index into the list, so its meaning depends on the
    // order of the entries. An index outside the list, such as -1 or the entry count itself, shows
    // as no selection.
    const int auditorType = m_data.AuditorStreetType;
    u.AuditorStreetType->setCurrentIndex(auditorType >= 0 && auditorType < u.AuditorStreetType->count() ? auditorType
                                                                                                         : -1);
    // The site's street type is stored as text instead and is looked up with case; a text that is
    // not in the list gives -1, thus no selection.
    u.ConstructionStreetType->setCurrentIndex(
        m_data.ConstructionStreetType.isEmpty()
            ? -1
            : u.ConstructionStreetType->findText(m_data.ConstructionStreetType, Qt::MatchExactly | Qt::MatchCaseSensitive));

    if (setupPages) {
        // Keeps currentChanged quiet while tabs are removed and selected, since its handler would
        // read the controls back into m_data in the middle of the filling.
        const QSignalBlocker block(u.BuildingPageControl);
        if (m_data.HasSimpleTexts(m_options)) {
            u.CustomerPageControl->setCurrentIndex(m_data.Flags & TProjektData::CustomerDetailed ? 1 : 0);
            u.BuildingPageControl->setCurrentIndex(m_data.Flags & TProjektData::BuildingDetailed ? 1 : 0);
            u.PlanerPageControl->setCurrentIndex(m_data.Flags & TProjektData::PlanerDetailed ? 1 : 0);
        } else {
            // The free-text pages go; the tab indexes then count the
            // remaining pages only.
            u.CustomerPageControl->removeTab(0);
            u.BuildingPageControl->removeTab(0);
            u.PlanerPageControl->removeTab(0);
            u.CustomerPageControl->setCurrentIndex(0);
            u.BuildingPageControl->setCurrentIndex(0);
            u.PlanerPageControl->setCurrentIndex(0);
            // With the free-text pages gone, only the detailed fields can be edited, so the copy
            // is marked accordingly at once.
            m_data.Flags |= TProjektData::CustomerDetailed | TProjektData::PlanerDetailed |
                            TProjektData::BuildingDetailed;
        }
    }
    ShowPosition();
    GPSModeChange();
}

// Writes both notations from m_data.GPSPos, whichever of them is editable at the moment.
void TProjektDataForm::ShowPosition()
{
    Ui::TProjektDataForm &u = *m_ui;
    ShowInControls(m_data.GPSPos.Latitude, u.LatitudeType, u.LatitudeDegree, u.LatitudeMinute, u.LatitudeSecond);
    ShowInControls(m_data.GPSPos.Longitude, u.LongitudeType, u.LongitudeDegree, u.LongitudeMinute, u.LongitudeSecond);
    u.Latitude->setText(DegreesText(m_data.GPSPos.Latitude));
    u.Longitude->setText(DegreesText(m_data.GPSPos.Longitude));
}

// The texts are stored before the position is read, so an unreadable coordinate leaves m_data with
// the new texts and the old position. The caller's object is not touched here.
void TProjektDataForm::ControlsToData()
{
    Ui::TProjektDataForm &u = *m_ui;
    m_data.Building = MemoLines(u.Building);
    m_data.Customer = MemoLines(u.Customer);
    m_data.Planer = MemoLines(u.Planer);
    m_data.Comment = MemoLines(u.Comment);
    m_data.Date = u.Date->text();

    // The flags are built anew instead of being changed in place, so a page or check box that was
    // switched off loses its bit. Without free-text pages tab 0 is already the detailed page,
    // hence the fixed value in the else branch.
    qint32 flags = 0;
    if (m_data.HasSimpleTexts(m_options)) {
        if (u.CustomerPageControl->currentIndex() != 0)
            flags |= TProjektData::CustomerDetailed;
        if (u.BuildingPageControl->currentIndex() != 0)
            flags |= TProjektData::BuildingDetailed;
        if (u.PlanerPageControl->currentIndex() != 0)
            flags |= TProjektData::PlanerDetailed;
    } else {
        flags = TProjektData::CustomerDetailed | TProjektData::PlanerDetailed | TProjektData::BuildingDetailed;
    }
    if (u.PrintComment->isChecked())
        flags |= TProjektData::PrintComment;
    m_data.Flags = flags;

    for (const LineField &line : LineFields)
        m_data.*line.Text = (u.*line.Edit)->text();
    // No selection is kept as -1, which DataToControls shows as an empty box again.
    m_data.AuditorStreetType = qint16(u.AuditorStreetType->currentIndex());
    m_data.ConstructionStreetType =
        u.ConstructionStreetType->currentIndex() < 0 ? QString() : u.ConstructionStreetType->currentText();

    if (u.GPSByDegree->isChecked()) {
        // Both components are read into a copy, so an error in the longitude does not leave a new
        // latitude beside an old longitude.
        TGPSPos read = m_data.GPSPos;
        ReadFromControls(read.Latitude, u.LatitudeType, u.LatitudeDegree, u.LatitudeMinute, u.LatitudeSecond);
        ReadFromControls(read.Longitude, u.LongitudeType, u.LongitudeDegree, u.LongitudeMinute, u.LongitudeSecond);
        m_data.GPSPos = read;
    } else {
        // Both edits are read before either component is set, for the same reason as above. Near
        // 47 degrees neighbouring float values lie about 0.000004 degrees apart, which is less
        // than half a metre on the ground.
        const float latitude = ReadEditValue(u.Latitude, PV_ANY);
        const float longitude = ReadEditValue(u.Longitude, PV_ANY);
        m_data.GPSPos.Latitude.SetDegrees(latitude);
        m_data.GPSPos.Longitude.SetDegrees(longitude);
    }
}

void TProjektDataForm::OKClick()
{
    // When ControlsToData raises, neither the assignment nor done is reached: the caller's data
    // stay as they were and the dialog stays open.
    ShowingErrors(this, [this] {
        ControlsToData();
        m_target = m_data;
        done(IDOK);
    });
}

void TProjektDataForm::reject()
{
    // Starts as "close", so the dialog goes without a question when there are no options.
    // ConfirmFormClose may change it to caNone, which keeps the dialog open.
    TCloseAction action = caHide;
    if (m_options)
        m_options->ConfirmFormClose(mrCancel, action);
    if (action != caNone)
        done(IDCANCEL);
}

bool TProjektDataForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress &&
        (watched == m_ui->ConstructionStreetType || watched == m_ui->AuditorStreetType)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            static_cast<QComboBox *>(watched)->setCurrentIndex(-1);
            // Returning true consumes the key, so the combo box does not act on it as well.
            return true;
        }
    }
    return TKVDialog::eventFilter(watched, event);
}

void TProjektDataForm::DateButtonClick()
{
    m_ui->Date->setText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
}

void TProjektDataForm::FromBuildingButtonClick()
{
    ShowingErrors(this, [this] {
        // Brings m_data up to date first, because the client's fields are filled from it. The new
        // values go to the controls only; the next ControlsToData takes them into m_data.
        ControlsToData();
        ShowLines(m_ui->Customer, m_data.Building);
        m_ui->OrderName->setText(m_data.ConstructionName);
        m_ui->OrderZipCode->setText(m_data.ConstructionZipCode);
        m_ui->OrderCity->setText(m_data.AppendCityText(QString()));
        m_ui->OrderAddress->setText(m_data.ConstructionStreetText());
    });
}

void TProjektDataForm::ExportButtonClick()
{
    ShowingErrors(this, [this] {
        // The clipboard gets what the dialog shows now, including entries not yet confirmed with
        // OK.
        ControlsToData();
        TClipboardStream writer;
        writer.XmlFormatName = QStringLiteral("XML_PROJEKT");
        // The XML must be complete under XmlParent before Flush hands it over. ImportButtonClick
        // asks for the same format name.
        m_data.WriteXML(writer.XmlParent);
        writer.Flush(0);
    });
}

void TProjektDataForm::ImportButtonClick()
{
    ShowingErrors(this, [this] {
        std::optional<QByteArray> bytes = CurrentClipboardSink().Read(QStringLiteral("XML_PROJEKT"));
        if (!bytes)
            return;
        // Clipboard data may end in zero bytes, which are not part of the XML; "<a/>" followed by
        // two of them becomes plain "<a/>".
        while (bytes->endsWith('\0'))
            bytes->chop(1);
        XmlDocument document;
        QString error;
        // Parsing comes before any ReadXML, so a malformed document raises while m_data is still
        // unchanged.
        if (!document.Parse(*bytes, &error))
            throw Exception(Languages().TextOrKey(QStringLiteral("IDS_DATAREADERROR")) + QLatin1Char('\n') + error);
        // Only direct children of the root named ProjektData are read, in document order; other
        // elements are passed over.
        for (const XmlNode &child : document.DocumentElement().ChildElements())
            if (child.Name() == QLatin1String("ProjektData"))
                m_data.ReadXML(child);
        DataToControls(false);
    });
}

void TProjektDataForm::ShowOnMapButtonClick()
{
    ShowingErrors(this, [this] {
        ControlsToData();
        if (!ShowOnMap(m_data.GPSPos))
            ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_WEBMAPMISSING")),
                           MB_ICONEXCLAMATION | MB_OK);
    });
}

void TProjektDataForm::BuildingPageControlChange(int index)
{
    if (index == 2)
        return;
    // The search address is composed from m_data, so the controls are read first. That read covers
    // the position too: an unreadable coordinate is reported here and GPSAddress keeps its old
    // text.
    ShowingErrors(this, [this] {
        ControlsToData();
        m_ui->GPSAddress->setText(m_data.GeocodingAddress());
    });
}

void TProjektDataForm::GPSModeChange()
{
    // Only switches which edits are enabled; no value is converted here, since GPSValueChange has
    // already brought the other notation in step.
    Ui::TProjektDataForm &u = *m_ui;
    const bool byDegree = u.GPSByDegree->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{u.LatitudeType, u.LatitudeDegree, u.LatitudeMinute,
                                                       u.LatitudeSecond, u.LongitudeType, u.LongitudeDegree,
                                                       u.LongitudeMinute, u.LongitudeSecond})
        w->setEnabled(byDegree);
    u.Latitude->setEnabled(!byDegree);
    u.Longitude->setEnabled(!byDegree);
}

void TProjektDataForm::GPSValueChange()
{
    // The message box of a bad entry takes the focus, which would end the
    // edit a second time.
    if (m_inValueChange)
        return;
    m_inValueChange = true;
    ShowingErrors(this, [this] {
        Ui::TProjektDataForm &u = *m_ui;
        // The enabled notation is the source and the other is rewritten from it: 47 degrees 30
        // minutes is the same as 47.5 decimal degrees. If a field does not read, m_data.GPSPos and
        // the other notation stay as they were.
        if (u.GPSByDegree->isChecked()) {
            TGPSPos read = m_data.GPSPos;
            ReadFromControls(read.Latitude, u.LatitudeType, u.LatitudeDegree, u.LatitudeMinute, u.LatitudeSecond);
            ReadFromControls(read.Longitude, u.LongitudeType, u.LongitudeDegree, u.LongitudeMinute,
                             u.LongitudeSecond);
            m_data.GPSPos = read;
            u.Latitude->setText(DegreesText(read.Latitude));
            u.Longitude->setText(DegreesText(read.Longitude));
        } else {
            const float latitude = ReadEditValue(u.Latitude, PV_ANY);
            const float longitude = ReadEditValue(u.Longitude, PV_ANY);
            m_data.GPSPos.Latitude.SetDegrees(latitude);
            m_data.GPSPos.Longitude.SetDegrees(longitude);
            ShowInControls(m_data.GPSPos.Latitude, u.LatitudeType, u.LatitudeDegree, u.LatitudeMinute,
                           u.LatitudeSecond);
            ShowInControls(m_data.GPSPos.Longitude, u.LongitudeType, u.LongitudeDegree, u.LongitudeMinute,
                           u.LongitudeSecond);
        }
    });
    // Reached after a reported error as well, because ShowingErrors has then handled it; otherwise
    // later entries would be ignored.
    m_inValueChange = false;
}

void TProjektDataForm::Button1Click(int tag)
{
    Ui::TProjektDataForm &u = *m_ui;
    QLineEdit *const zipEdits[] = {u.ConstructionZipCode, u.OrderZipCode, u.AuditorZipCode};
    QLineEdit *const cityEdits[] = {u.ConstructionCity, u.OrderCity, u.AuditorCity};
    if (tag < 0 || tag > 2)
        return;
    const QString code = zipEdits[tag]->text().trimmed();
    // Anything but four characters after trimming is passed over without a message: " 1010 " is
    // looked up as 1010, while 101 does nothing.
    if (code.size() != 4)
        return;
    if (Services.PostalCodeEndpoint.isEmpty()) {
        ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_POSTALCODESERVICEMISSING")),
                       MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    ShowingErrors(this, [&] {
        // address points into results, so results has to live until the city is copied. A null
        // address, from an empty reply or a cancelled choice, leaves the city edit alone.
        TPostalDataModul results;
        if (const TZipCodeClass *address = LookupAddressesByZipCode(results, this, code, Services))
            cityEdits[tag]->setText(address->City);
    });
}

void TProjektDataForm::SearchByAddressButtonClick()
{
    // Checked before the request; the returned text is a key for the message, and empty means the
    // settings can be used.
    const QString problem = GeocodingSettingsProblem(Services);
    if (!problem.isEmpty()) {
        ShowMessageBox(this, Languages().TextOrKey(problem), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    // A reference to a list this method does not own; the search below fills it.
    QList<TGPSResult> &results = GPSResults();
    QString error;
    {
        // The inner block ends the wait cursor before a message box or the chooser opens.
        BusyCursor busy;
        error = SearchGeocoding(Services, m_ui->GPSAddress->text(), results);
    }
    if (results.isEmpty()) {
        QString text = Languages().TextOrKey(QStringLiteral("IDS_GETGPSWARNING"));
        if (!error.isEmpty())
            text += QLatin1Char('\n') + SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_GEOCODINGERROR")), {error});
        ShowMessageBox(MainWindowOf(this), text, MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    // A single hit is taken without asking; the chooser opens from two hits on.
    if (results.size() == 1) {
        TakeHit(results.first());
        return;
    }
    const int index = ChooseGPSResult(this, results);
    if (index >= 0 && index < results.size())
        TakeHit(results[index]);
}

// Refreshing the controls is essential: ControlsToData reads the position back from them and would
// otherwise replace the hit with the old values.
void TProjektDataForm::TakeHit(const TGPSResult &hit)
{
    m_data.GPSPos = hit.Position;
    ShowPosition();
}

bool RunProjektDataForm(QWidget *owner, TProjektData &data)
{
    TProjektDataForm form(owner, data, Program().ProgramOptions);
    // data has been assigned by OKClick when this is true; after a cancel it is unchanged.
    return form.RunPlaced() == IDOK;
}
