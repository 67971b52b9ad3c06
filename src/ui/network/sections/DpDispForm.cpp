/*
 * Shows the pressure difference between two named points of a network or of one of its secondary
 * networks. Choosing a network refills both point lists and clears their selection; once both
 * lists have a choice, the network is asked for the difference. m_row holds the network row the
 * lists were filled for, so it has to change before FillPointNames runs.
 */
#include "DpDispForm.h"

#include "ui_DpDispForm.h"

#include "SectionFormHelpers.h"

#include "app/dialogs/ModalRunner.h"
#include "core/FloatFormat.h"
#include "core/Messages.h"
#include "core/ListCollation.h"
#include "hydraulics/network/Network.h"

#include <QSignalBlocker>

TDpDispForm::TDpDispForm(QWidget *owner, TNetwork &network, HydraulicCalcContext &context)
    : TKVDialog(owner, HelpContext), m_ui(std::make_unique<Ui::DpDispForm>()), m_network(network), m_context(context)
{
    m_ui->setupUi(this);
    NetworkName = m_ui->NetworkName;
    PointName1 = m_ui->PointName1;
    PointName2 = m_ui->PointName2;
    Pressure = m_ui->Pressure;
    FinishForm();
    NetworkName->addItem(m_network.Name);
    for (qint32 i = 0; i < m_network.GetSubNetworkCount(); ++i)
        NetworkName->addItem(m_network.GetSubNetwork(i).Name);
    NetworkName->setCurrentIndex(0);
    FillPointNames();
    connect(NetworkName, &QComboBox::currentIndexChanged, this, [this] { NetworkNameChange(); });
    connect(PointName1, &QComboBox::currentIndexChanged, this, [this] { PointName1Change(); });
    connect(PointName2, &QComboBox::currentIndexChanged, this, [this] { PointName1Change(); });
    connect(m_ui->OK, &QPushButton::clicked, this, [this] { done(IDOK); });
}

TDpDispForm::~TDpDispForm() = default;

TNetwork *TDpDispForm::ChosenNetwork() const
{
    if (m_row <= 0)
        return &m_network;
    // Row 0 is the main network, so with two secondary networks row 2 gives index 1, while row 3
    // gives null.
    return m_row - 1 < m_network.GetSubNetworkCount() ? &m_network.GetSubNetwork(m_row - 1) : nullptr;
}

void TDpDispForm::FillPointNames()
{
    // Clearing and filling would otherwise raise index changes and ask for a pressure while the
    // lists are half built.
    const QSignalBlocker block1(PointName1);
    const QSignalBlocker block2(PointName2);
    PointName1->clear();
    PointName2->clear();
    QStringList names;
    if (const TNetwork *network = ChosenNetwork())
        network->Graf.FillNodeNames(names);
    // The lists are sorted; a name in both trees is listed once.
    names.removeDuplicates();
    SortListNames(names);
    PointName1->addItems(names);
    PointName2->addItems(names);
    // A combo box selects its first item when filled; -1 undoes that, so nothing is calculated
    // until the user picks both points.
    PointName1->setCurrentIndex(-1);
    PointName2->setCurrentIndex(-1);
}

void TDpDispForm::NetworkNameChange()
{
    const int row = NetworkName->currentIndex();
    if (row == m_row)
        return;
    m_row = row;
    FillPointNames();
}

// Serves both point lists, in whichever order they are chosen.
void TDpDispForm::PointName1Change()
{
    if (PointName1->currentIndex() < 0 || PointName2->currentIndex() < 0)
        return;
    TNetwork *network = ChosenNetwork();
    if (!network)
        return;
    try {
        const float dp = network->GetPressureDifference(m_context, PointName1->currentText(), PointName2->currentText());
        Pressure->setText(UserFloatToStrF(dp, ffFixed, 7, 0));
    } catch (const std::exception &e) {
        ShowExclamation(this, sectionforms::ErrorText(e));
    }
}
