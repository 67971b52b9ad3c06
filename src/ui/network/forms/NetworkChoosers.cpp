/*
 * Two small modal dialogs let the user pick one network out of a calculation, and ChosenNetwork
 * turns the picked position back into that network. The combo box order binds them together: entry
 * 0 is the network itself and entry i + 1 its secondary network i. The choice is copied from the
 * controls to the public fields only on OK, so a caller reads them after the dialog has closed
 * with IDOK.
 */
#include "NetworkChoosers.h"

#include "ui_NewNetworkGrafForm.h"
#include "ui_NewNetworkTableForm.h"

#include "core/Messages.h"
#include "hydraulics/network/Network.h"

namespace {

void FillNetworkNames(QComboBox *box, TNetwork *network)
{
    if (network) {
        box->addItem(network->Name);
        for (qint32 i = 0; i < network->GetSubNetworkCount(); ++i)
            box->addItem(network->GetSubNetwork(i).Name);
    }
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

} // namespace

TNetwork *ChosenNetwork(TNetwork &network, int networkIndex)
{
    if (networkIndex == 0)
        return &network;
    // With two secondary networks the indexes 1 and 2 give secondary 0 and 1; 3, or the -1 of an
    // empty box, ends in null.
    if (networkIndex > 0 && networkIndex <= network.GetSubNetworkCount())
        return &network.GetSubNetwork(networkIndex - 1);
    return nullptr;
}

TNewNetworkTableForm::TNewNetworkTableForm(QWidget *owner, TNetwork *network)
    : TKVDialog(owner, HelpContext), m_ui(new Ui::TNewNetworkTableForm)
{
    m_ui->setupUi(this);
    FinishForm();
    FillNetworkNames(m_ui->NetworkName, network);
    connect(m_ui->OK, &QPushButton::clicked, this, &TNewNetworkTableForm::OKClick);
    connect(m_ui->Button2, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
}

TNewNetworkTableForm::~TNewNetworkTableForm() = default;

void TNewNetworkTableForm::OKClick()
{
    NetworkIndex = m_ui->NetworkName->currentIndex();
    done(IDOK);
}

TNewNetworkGrafForm::TNewNetworkGrafForm(QWidget *owner, TNetwork *network)
    : TKVDialog(owner, HelpContext), m_ui(new Ui::TNewNetworkGrafForm)
{
    m_ui->setupUi(this);
    FinishForm();
    FillNetworkNames(m_ui->NetworkName, network);
    connect(m_ui->OK, &QPushButton::clicked, this, &TNewNetworkGrafForm::OKClick);
    connect(m_ui->Button2, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
}

TNewNetworkGrafForm::~TNewNetworkGrafForm() = default;

void TNewNetworkGrafForm::OKClick()
{
    NetworkIndex = m_ui->NetworkName->currentIndex();
    Forward = m_ui->ForwardButton->isChecked();
    done(IDOK);
}
