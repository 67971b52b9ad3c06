#pragma once

#include "app/dialogs/KVDialog.h"
#include "storage/PostalCodes.h"

#include <memory>

class QListWidget;
class QPushButton;
namespace Ui {
class TAddressFromZipCodeForm;
}

// The chooser of a postal-code look-up's addresses, the first preselected;
// a double click on a row or OK takes it.
class TAddressFromZipCodeForm : public TKVDialog {
    Q_OBJECT
public:
    TAddressFromZipCodeForm(QWidget *owner, const TPostalDataModul &results);
    ~TAddressFromZipCodeForm() override;

    // The chosen row, -1 when none.
    int ChosenIndex() const;

    QListWidget *AddressList = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;

private:
    std::unique_ptr<Ui::TAddressFromZipCodeForm> m_ui;
};

// Asks the postal-code service for the addresses of a code and lets the user
// choose one. The chosen address lives in results; none when the reply held
// no address or the user cancelled. Raises when the service is not set up or
// the request failed.
const TZipCodeClass *LookupAddressesByZipCode(TPostalDataModul &results, QWidget *owner, const QString &zipCode,
                                              const WebServiceSettings &service);
