/*
 * Fetches the addresses of a postal code and lets the user pick one in a modal list.
 * LookupAddressesByZipCode fills the caller's results, opens the chooser only when there is
 * something to choose, and turns the chosen row into a pointer into results. The row number
 * doubles as the index into results.Addresses, so the rows must keep the order of that list.
 */
#include "AddressFromZipCodeForm.h"

#include "ui_AddressFromZipCodeForm.h"

#include "app/dialogs/ModalRunner.h"
#include "core/Messages.h"

#include <QApplication>

TAddressFromZipCodeForm::TAddressFromZipCodeForm(QWidget *owner, const TPostalDataModul &results)
    : TKVDialog(owner, 208), m_ui(std::make_unique<Ui::TAddressFromZipCodeForm>())
{
    m_ui->setupUi(this);
    AddressList = m_ui->AddressList;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    FinishForm();
    for (const TZipCodeClass &address : results.Addresses)
        AddressList->addItem(address.GetDisplayText());
    if (AddressList->count() > 0)
        AddressList->setCurrentRow(0);
    connect(AddressList, &QListWidget::itemDoubleClicked, this, [this] {
        if (ChosenIndex() >= 0)
            done(IDOK);
    });
    connect(OK, &QPushButton::clicked, this, [this] { done(IDOK); });
    connect(Cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
}

TAddressFromZipCodeForm::~TAddressFromZipCodeForm() = default;

int TAddressFromZipCodeForm::ChosenIndex() const
{
    return AddressList->currentRow();
}

const TZipCodeClass *LookupAddressesByZipCode(TPostalDataModul &results, QWidget *owner, const QString &zipCode,
                                              const WebServiceSettings &service)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        results.Fetch(service, zipCode);
    } catch (...) {
        // Qt stacks override cursors, so the one set above needs its own restore on this path too;
        // the error then travels on to the caller.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    if (results.Addresses.isEmpty())
        return nullptr;
    TAddressFromZipCodeForm chooser(owner, results);
    if (chooser.RunPlaced() != IDOK)
        return nullptr;
    const int index = chooser.ChosenIndex();
    // Points into results.Addresses, so it holds only while results lives and that list is
    // unchanged.
    return index >= 0 && index < results.Addresses.size() ? &results.Addresses[index] : nullptr;
}
