/*
 * Shows which part of the building an energy system serves and lets the user edit its served and
 * total floor areas. Init binds the frame to a link it keeps by pointer, so the link has to
 * outlive its use here. Clearing the link is written through at once, while the areas stay text
 * until ReadAreas parses them.
 */
#include "ZoneLinkFrame.h"

#include "EnergyFormSupport.h"
#include "ui_ZoneLinkFrame.h"

#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/SafeFormat.h"
#include "energy/zones/ZoneArea.h"

#include <QLineEdit>
#include <QPushButton>

TZoneLinkFrame::TZoneLinkFrame(QWidget *parent) : QWidget(parent), m_ui(new Ui::TZoneLinkFrame)
{
    m_ui->setupUi(this);
    connect(m_ui->SystemArea, &QLineEdit::editingFinished, this, [this] {
        // The callback is empty until Init has run, and calling an empty std::function throws.
        if (m_changed)
            m_changed();
    });
    connect(m_ui->TotalArea, &QLineEdit::editingFinished, this, [this] {
        if (m_changed)
            m_changed();
    });
    connect(m_ui->WholeBuildingButton, &QPushButton::clicked, this, [this] {
        if (!m_links)
            return;
        m_links->Clear();
        ShowLink();
        if (m_changed)
            m_changed();
    });
    connect(m_ui->PartsAreaButton, &QPushButton::clicked, this, [this] {
        // setText does not emit editingFinished, so the callback has to be called by hand.
        m_ui->SystemArea->setText(EnergyNumber(m_partsArea));
        if (m_changed)
            m_changed();
    });
}

TZoneLinkFrame::~TZoneLinkFrame() = default;

void TZoneLinkFrame::Init(TZoneAreaClass &links, float systemArea, float totalArea, float partsArea, int mode,
                          std::function<void()> changed)
{
    m_links = &links;
    // Stored before SetAreaMode, which puts this number in the button's caption.
    m_partsArea = partsArea;
    m_changed = std::move(changed);
    m_ui->SystemArea->setText(EnergyNumber(systemArea));
    m_ui->TotalArea->setText(EnergyNumber(totalArea));
    SetAreaMode(mode);
    ShowLink();
}

void TZoneLinkFrame::SetAreaMode(int mode)
{
    m_mode = mode;
    m_ui->AreaGroup->setTitle(
        Languages().TextOrKey(mode == 0 ? QStringLiteral("IDS_AREAMODE_TNM") : QStringLiteral("IDS_AREAMODE_EKM")));
    m_ui->PartsAreaButton->setText(QStringLiteral("A=") + EnergyNumber(m_partsArea) + QStringLiteral(" m2"));
    m_ui->PartsAreaButton->setVisible(mode == 0);
}

void TZoneLinkFrame::HideTotalArea()
{
    m_ui->TotalAreaPanel->hide();
}

void TZoneLinkFrame::ReadAreas(float &systemArea, float &totalArea) const
{
    systemArea = ReadField(m_ui->SystemArea, PV_ANY);
    // isHidden reports an explicit hide, whereas isVisible would also be false while the dialog is
    // not yet shown. With the panel hidden the caller's total stays as it was.
    totalArea = m_ui->TotalAreaPanel->isHidden() ? totalArea : ReadField(m_ui->TotalArea, PV_ANY);
}

void TZoneLinkFrame::ShowLink()
{
    QString text;
    if (!m_links || m_links->UseZones == TZoneAreaClass::WholeBuilding)
        text = Languages().TextOrKey(QStringLiteral("IDS_SERVESWHOLEBUILDING"));
    else if (m_links->UseZones == TZoneAreaClass::LinkedZones)
        text = SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_SERVESZONES")), {int(m_links->Zones.size())});
    else
        text = SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_SERVESROOMS")), {int(m_links->Rooms.size())});
    m_ui->UseZonesText->setText(text);
    m_ui->WholeBuildingButton->setEnabled(m_links && m_links->UseZones != TZoneAreaClass::WholeBuilding);
}
