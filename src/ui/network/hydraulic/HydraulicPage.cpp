#include "HydraulicPage.h"

#include <QLayout>
#include <QScrollArea>

#include "ui_HydraulicPage.h"

#include "core/Languages.h"
#include "widgets/FormTranslation.h"
#include "widgets/TagBinding.h"
#include "widgets/listview/ListHeader.h"

THydraulicPage::THydraulicPage(QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Ui::THydraulicPage>())
{
    m_ui->setupUi(this);
    // The resistance list's own header view is its title bar.
    TListHeader *header = m_ui->ResistsList->Header();
    header->setObjectName(QStringLiteral("ListHeader3"));
    header->setProperty("Tag", 35);
    // One translation of the page serves every dialog that places it.
    TranslateForm(Languages(), this, QStringLiteral("THydraulicPage"));
}

THydraulicPage::~THydraulicPage() = default;

void THydraulicPage::RemoveControls(const std::vector<int> &tags)
{
    for (const int tag : tags)
        if (QWidget *w = ControlsByTag(this, tag, 1).front())
            delete w;
}

void THydraulicPage::ShowRegisterResistance()
{
    m_ui->RadiatorsPressureLoss->setObjectName(QStringLiteral("Registerdp"));
    m_ui->RadiatorsPressureLossLabel->setObjectName(QStringLiteral("RegisterdpLabel"));
    m_ui->RadiatorsPressureLossLabel->setText(Languages().TextOrKey(QStringLiteral("IDS_REGISTERRESISTANCE")));
}

THydraulicPage *AddScrolledHydraulicPage(QWidget &dialogPage)
{
    auto *scroll = new QScrollArea(&dialogPage);
    scroll->setObjectName(QStringLiteral("HydraulicControlsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *page = new THydraulicPage(scroll);
    scroll->setWidget(page);
    dialogPage.layout()->addWidget(scroll);
    return page;
}
