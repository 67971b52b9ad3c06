#include "HydraulicPage.h"

#include "ui_HydraulicPage.h"

#include "core/forms/TagBinding.h"
#include "reports/listview/ListHeader.h"

THydraulicPage::THydraulicPage(QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Ui::THydraulicPage>())
{
    m_ui->setupUi(this);
    // The resistance list's own header view is its title bar.
    TListHeader *header = m_ui->ResistsList->Header();
    header->setObjectName(QStringLiteral("ListHeader3"));
    header->setProperty("Tag", 35);
}

THydraulicPage::~THydraulicPage() = default;

void THydraulicPage::RemoveControls(const std::vector<int> &tags)
{
    for (const int tag : tags)
        if (QWidget *w = ControlsByTag(this, tag, 1).front())
            delete w;
}
