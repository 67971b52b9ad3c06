/*
 * Lists the sub-types of a radiator family with their output at the entered forward, return and
 * room temperatures, and can generate missing macros and save the item. Refresh does the listing:
 * it turns the three temperatures into one ratio and rebuilds the table for the chosen main type.
 * It runs at the start, on a change of type and, through TemperatureEdited, when the text of a
 * temperature has really changed. Saving needs a store that already holds the item and a yes from
 * the overwrite question, whose callbacks ShowView installs before the window runs.
 */
#include "RadiatorDBItemViewForm.h"
#include "ui_RadiatorDBItemViewForm.h"

#include "DeviceDatabaseForm.h"
#include "ui/devicedb/items/CheckViewTexts.h"

#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "widgets/FormPlacement.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "widgets/ReadControlValue.h"
#include "devicedb/items/RadiatorDBItem.h"
#include "storage/DeviceDBStore.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

// The item is taken by non-const reference because generating macros acts on it. The store is not
// owned and may be null; the window then still lists and generates but saves nothing.
TRadiatorDBItemViewForm::TRadiatorDBItemViewForm(QWidget *owner, RadiatorDBItem &item, TDeviceDataModuleForm *store)
    : QDialog(owner), m_ui(new Ui::TRadiatorDBItemViewForm), m_item(item), m_store(store)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    Catalog = m_ui->Catalog;
    Types = m_ui->Types;
    ForwardTemperature = m_ui->ForwardTemperature;
    BackwardTemperature = m_ui->BackwardTemperature;
    RoomTemperature = m_ui->RoomTemperature;
    GenerateMacro = m_ui->GenerateMacro;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    Items = m_ui->Items;
    TranslateForm(Languages(), this);
    TranslateCheckViewHeadings(Items, "IDS_DBCHECKRADIATORCOLUMNS");
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + item.Name());
    ShowCatalogueAddress(Catalog, item.GetHomePage());

    Items->setColumnWidth(0, 120);
    Items->setColumnWidth(4, 40);
    Items->setColumnWidth(9, 130);
    for (int c = 1; c <= 8; ++c)
        Items->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);

    // Refresh uses the combo index as an index into MainTypes, so the names must stay in that
    // order.
    Types->addItems(item.MainTypeNames());
    if (Types->count() > 0)
        Types->setCurrentIndex(0);
    // The button is offered as long as at least one main type lacks macros.
    GenerateMacro->setVisible(!item.AllMainTypesHaveMacros());

    // Connected after the first type is selected, so the initial fill happens once, through the
    // Refresh call at the end.
    connect(Types, &QComboBox::currentIndexChanged, this, [this] { TypesChange(); });
    // editingFinished comes on Enter and also when the field loses the focus, even with nothing
    // changed; TemperatureEdited filters out those cases.
    for (QLineEdit *edit : {ForwardTemperature, BackwardTemperature, RoomTemperature})
        connect(edit, &QLineEdit::editingFinished, this, [this] { TemperatureEdited(); });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Help, &QPushButton::clicked, this, [this] { HelpClick(); });
    connect(GenerateMacro, &QPushButton::clicked, this, [this] { GenerateMacroClick(); });
    Refresh();
}

TRadiatorDBItemViewForm::~TRadiatorDBItemViewForm() = default;

// Compares the texts, not the numbers, with those of the last Refresh: tabbing through the fields
// does nothing, while changing 75 to 75.0 does refresh.
void TRadiatorDBItemViewForm::TemperatureEdited()
{
    const QString now = ForwardTemperature->text() + QLatin1Char('/') + BackwardTemperature->text() + QLatin1Char('/') +
                        RoomTemperature->text();
    if (now != m_refreshedTemperatures)
        Refresh();
}

bool TRadiatorDBItemViewForm::Refresh()
{
    // Noted before the values are read. The error box below can take the focus from the field and
    // so emit editingFinished again; as the failed text is already recorded, that does not start a
    // second Refresh with a second message.
    m_refreshedTemperatures = ForwardTemperature->text() + QLatin1Char('/') + BackwardTemperature->text() +
                              QLatin1Char('/') + RoomTemperature->text();
    Items->clear();
    const int chosen = Types->currentIndex();
    if (chosen < 0 || chosen >= int(m_item.MainTypes.size()))
        return false;
    try {
        const float room = ReadEditValue(RoomTemperature, 0);
        const float back = ReadEditValue(BackwardTemperature, 0);
        const float forward = ReadEditValue(ForwardTemperature, 0);
        // The ratio depends on the temperatures alone, so it is computed once and applied to every
        // sub-type of the list.
        const double ratio = m_item.GetDT(forward, back, room);
        const RadiatorMainType &main = m_item.MainTypes[size_t(chosen)];
        // A main type owns a consecutive run of sub-types: with FirstSubType 3 and SubTypeCount 2
        // the rows are 3 and 4. The check inside ends the list if that run reaches outside the
        // vector.
        for (int i = main.FirstSubType; i < main.FirstSubType + main.SubTypeCount; ++i) {
            if (i < 0 || i >= int(m_item.SubTypes.size()))
                break;
            const RadiatorSubType &s = m_item.SubTypes[size_t(i)];
            auto *row = new QTreeWidgetItem(
                Items, {s.Name.GetText(), UserFloatToStrF(s.GetPower(ratio, 1.0), ffFixed, 15, 0),
                        // No catalogue source gives some families' surface or
                        // depth: a 0 there is shown as missing, not as a size.
                        s.Surface > 0 ? UserFloatToStrF(s.Surface, ffFixed, 15, 3) : MissingCheckValue(),
                        UserFloatToStrF(s.Volume, ffFixed, 15, 2),
                        UserFloatToStrF(s.Exponent, ffFixed, 15, 2), s.Current ? QStringLiteral("+") : QStringLiteral("-"),
                        QString::number(s.Length), QString::number(s.Height),
                        s.Width > 0 ? QString::number(s.Width) : MissingCheckValue(), s.EstimateCode});
            for (int c = 1; c <= 8; ++c)
                row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
    } catch (const Exception &e) {
        // The error may come after some rows were added; they are removed so that no partial table
        // is left beside the message.
        Items->clear();
        ShowMessageBox(this, e.Text(), MB_ICONSTOP | MB_OK);
        return false;
    }
    return true;
}

void TRadiatorDBItemViewForm::HelpClick()
{
    ShowHelp(HelpContext);
}

// If nothing could be generated the window stays open. Otherwise it closes at the end, whether the
// item was saved, the user declined or the store does not hold it.
void TRadiatorDBItemViewForm::GenerateMacroClick()
{
    if (!m_item.GenerateMacros())
        return;
    // An item that the store does not hold under this type and name is not added here; saving is
    // meant for replacing an existing entry.
    if (m_store && m_store->FindItem(m_item.Type, m_item.Name())) {
        // Answers remembered from an earlier question are dropped first, so that this one is put
        // to the user afresh.
        if (ResetOverwriteAnswers)
            ResetOverwriteAnswers();
        // Without an installed question there is no consent, and nothing is saved.
        if (AskOverwrite && AskOverwrite(this, m_item.ItemPath.GetText(), m_item.Name())) {
            // The question may have moved the store's current entry.
            if (m_store->FindItem(m_item.Type, m_item.Name()))
                Guarded(this, [&] { m_item.Save(*m_store); });
        }
    }
    reject();
}

// Uses the program's own store and the services installed for the database window, and blocks
// until the view is closed.
void TRadiatorDBItemViewForm::ShowView(QWidget *owner, RadiatorDBItem &item)
{
    TRadiatorDBItemViewForm form(owner, item, Program().DeviceDatabase.get());
    const DeviceDatabaseFormServices &services = CurrentDeviceDatabaseFormServices();
    // Adapts the general overwrite service to the three arguments this form passes, fixing the
    // text key and the kind. The callback is copied into the lambda, and a service that is not
    // installed counts as a no.
    form.AskOverwrite = [ask = services.AskOverwrite](QWidget *parent, const QString &path, const QString &name) {
        return ask && ask(parent, path, name, QStringLiteral("IDS_OVERWRITEITEM"), 0);
    };
    form.ResetOverwriteAnswers = services.ResetOverwriteAnswers;
    ReadFormPlacement(&form);
    form.exec();
    WriteFormPlacement(&form);
}
