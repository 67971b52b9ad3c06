/*
 * Two modal pickers turn a choice from a table into text for the caller: one derives two factors
 * from three combo boxes, the other lists rows of language texts and reads the number in the
 * chosen row. Both restore their choices from one record kept in the program state; the first
 * writes to it at every change of a box, the second only when a row is accepted. The two Run
 * functions at the end show a form and write their output strings only after IDOK, so a cancelled
 * dialog leaves the caller's text untouched.
 */
#include "AirChangeTableForms.h"

#include "ui_Tn50OtherTableForm.h"
#include "ui_TnSummerTableForm.h"

#include "ModalRunner.h"

#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "core/FloatFormat.h"

#include <QHeaderView>

namespace {

struct AirChangeChoicesSlot {
    AirChangeTableChoices Value;
};

// 4 significant digits with the user's decimal separator.
QString AirChangeFactorText(float value)
{
    return UserFloatToStrF(double(value), ffGeneral, 4, 0);
}

int AirChangeClamped(int row, int count)
{
    // With 3 entries, 2 stays 2, while 3 and -1 both fall back to 0, the first entry.
    return row >= 0 && row < count ? row : 0;
}

} // namespace

AirChangeTableChoices &RememberedAirChangeChoices()
{
    return Program().Slot<AirChangeChoicesSlot>().Value;
}

Tn50OtherTableForm::Tn50OtherTableForm(QWidget *owner)
    : TKVDialog(owner, HelpContext), m_ui(std::make_unique<Ui::Tn50OtherTableForm>())
{
    m_ui->setupUi(this);
    Place = m_ui->Place;
    Room = m_ui->Room;
    Height = m_ui->Height;
    eFactorLabel = m_ui->eFactorLabel;
    EpsilonLabel = m_ui->EpsilonLabel;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    FinishForm();
    const AirChangeTableChoices &c = RememberedAirChangeChoices();
    // The boxes are restored before their signals are connected. Otherwise the first
    // setCurrentIndex could run the handler below, which would write the other two boxes'
    // unrestored indexes over the record.
    Place->setCurrentIndex(AirChangeClamped(c.Place, Place->count()));
    Room->setCurrentIndex(AirChangeClamped(c.Room, Room->count()));
    Height->setCurrentIndex(AirChangeClamped(c.Height, Height->count()));
    // The handler was not yet connected while the boxes were restored, so the labels need this
    // first fill.
    ShowFactors();
    for (QComboBox *list : {Place, Room, Height})
        connect(list, &QComboBox::currentIndexChanged, this, [this] {
            AirChangeTableChoices &remembered = RememberedAirChangeChoices();
            remembered.Place = Place->currentIndex();
            remembered.Room = Room->currentIndex();
            remembered.Height = Height->currentIndex();
            ShowFactors();
        });
    connect(OK, &QPushButton::clicked, this, [this] { done(IDOK); });
    connect(Cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
}

Tn50OtherTableForm::~Tn50OtherTableForm() = default;

float Tn50OtherTableForm::ShieldingFactor(int place, int room)
{
    static const float e[3][3] = {{0.0f, 0.03f, 0.05f}, {0.0f, 0.02f, 0.03f}, {0.0f, 0.01f, 0.02f}};
    // An empty box reports index -1, which gives 0 here instead of reading outside the table.
    // Place 1 with room 2 gives 0.03.
    return place >= 0 && place < 3 && room >= 0 && room < 3 ? e[place][room] : 0.0f;
}

float Tn50OtherTableForm::HeightFactor(int height)
{
    static const float epsilon[3] = {1.0f, 1.2f, 1.5f};
    return height >= 0 && height < 3 ? epsilon[height] : 1.0f;
}

void Tn50OtherTableForm::ShowFactors()
{
    // The label texts are also the dialog's result, since RunTn50OtherTable reads them back: a
    // change of format here changes what the caller receives.
    eFactorLabel->setText(AirChangeFactorText(ShieldingFactor(Place->currentIndex(), Room->currentIndex())));
    EpsilonLabel->setText(AirChangeFactorText(HeightFactor(Height->currentIndex())));
}

TnSummerTableForm::TnSummerTableForm(QWidget *owner, qint16 norm)
    : TKVDialog(owner, HelpContext), m_ui(std::make_unique<Ui::TnSummerTableForm>())
{
    m_ui->setupUi(this);
    ItemList = m_ui->ItemList;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    FinishForm();
    ItemList->header()->setDefaultSectionSize(150);
    const QString prefix = norm >= 8 ? QStringLiteral("IDS_NSUMMERTYPES2023+") : QStringLiteral("IDS_NSUMMERTYPES+");
    // The first number with an empty text ends the list, so the texts must be numbered from 0
    // without gaps: with 0, 1 and 3 present, only two rows appear.
    for (int n = 0;; ++n) {
        QString text = Languages().GetLanguageText(prefix + QString::number(n));
        if (text.isEmpty())
            break;
        text.replace(QLatin1Char(';'), QLatin1Char('\t'));
        auto *row = new QTreeWidgetItem(ItemList, text.split(QLatin1Char('\t')));
        // The whole row is kept with tabs as separators, because RowValue looks for the last tab.
        row->setData(0, Qt::UserRole, text);
    }
    const int remembered = RememberedAirChangeChoices().SummerRow;
    // The lists of the norms may differ in length; a remembered row beyond the end of this one is
    // not selected.
    if (remembered >= 0 && remembered < ItemList->topLevelItemCount())
        ItemList->setCurrentItem(ItemList->topLevelItem(remembered));
    connect(ItemList, &QTreeWidget::itemDoubleClicked, this, [this] { OKClick(); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
}

TnSummerTableForm::~TnSummerTableForm() = default;

float TnSummerTableForm::RowValue(const QString &row)
{
    // Without a tab lastIndexOf gives -1, so the whole text is read from position 0.
    const QString text = row.mid(row.lastIndexOf(QLatin1Char('\t')) + 1);
    // The longest start that reads as a number.
    int end = 0;
    int i = 0;
    // Moves i past ASCII digits and tells whether there was at least one; isDigit alone would also
    // accept the digits of other scripts.
    const auto digits = [&] {
        const int from = i;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
            ++i;
        return i > from;
    };
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    bool any = digits();
    if (any)
        end = i;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        ++i;
        // digits() has to stand first so that i moves on even when any is already true. Both "5."
        // and ".5" count as numbers, a lone "." does not.
        if (digits() || any) {
            any = true;
            end = i;
        }
    }
    // An exponent counts only with digits after it: "2e" ends after the 2, while "1.5e3x" gives
    // 1500.
    if (any && i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            ++i;
        if (digits())
            end = i;
    }
    if (!any)
        return 0.0f;
    bool ok = false;
    const double value = text.left(end).toDouble(&ok);
    return ok ? float(value) : 0.0f;
}

void TnSummerTableForm::OKClick()
{
    QTreeWidgetItem *row = ItemList->currentItem();
    if (!row) {
        // An empty table, or none chosen: nothing can be taken.
        if (ItemList->topLevelItemCount() == 0)
            ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_NSUMMERTABLEMISSING")),
                           MB_ICONEXCLAMATION | MB_OK);
        // The dialog stays open without a result.
        return;
    }
    RememberedAirChangeChoices().SummerRow = ItemList->indexOfTopLevelItem(row);
    AirChange = RowValue(row->data(0, Qt::UserRole).toString());
    done(IDOK);
}

bool RunTn50OtherTable(QWidget *owner, QString &e, QString &epsilon)
{
    Tn50OtherTableForm form(owner);
    if (form.RunPlaced() != IDOK)
        return false;
    e = form.eFactorLabel->text();
    epsilon = form.EpsilonLabel->text();
    return true;
}

bool RunTnSummerTable(QWidget *owner, qint16 norm, QString &airChange)
{
    TnSummerTableForm form(owner, norm);
    if (form.RunPlaced() != IDOK)
        return false;
    airChange = DisplayNumber(double(form.AirChange), 3);
    return true;
}
