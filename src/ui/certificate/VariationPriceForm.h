#pragma once

#include "app/dialogs/KVDialog.h"

#include <QString>

#include <memory>

class TProjektOptions;
namespace Ui {
class TVariationPriceForm;
}

// The modernisation cost dialog of the cost-optimal search: the estimated
// cost of one variant assigned to a structure or an energy system, its
// price type and group mark, and either the variant's air-change values
// (structures) or the systems' intermittent operation (systems). The
// search fills it, shows it and reads the answers after OK; the group mark
// it reads from the edit Filter.
class TVariationPriceForm : public TKVDialog {
    Q_OBJECT
public:
    // The 2023 rules' single air-change value or the three of the older
    // rules, after the options' rule set (null: the program's project
    // options).
    TVariationPriceForm(QWidget *owner, bool forStructure, const TProjektOptions *options = nullptr);
    ~TVariationPriceForm() override;

    // One entry per set bit n of mask (the text IDS_PRICETYPES+n), the
    // entry of currentType selected (the first when it is not offered).
    void SetPriceTypes(qint32 mask, float price, qint16 currentType, const QString &groupMark);
    // The cost typed (0 when it does not parse) and the selected entry's
    // type code.
    float GetPrice(qint16 &priceType) const;
    QString GroupMark() const;
    void SetAirChangeFactors(bool modify, float average, float inUse, float outside);
    // Whether the variant changes the air-change values; when it does, the
    // values (under the 2023 rules the average alone). A value that does not
    // parse raises the parser's error with the field focused.
    bool GetAirChangeFactors(float &average, float &inUse, float &outside) const;
    void SetRegulationMode(int mode);
    // Bit 0 heating regulated, bit 1 cooling regulated.
    qint16 GetRegulationMode() const;

private:
    std::unique_ptr<Ui::TVariationPriceForm> m_ui;
    qint32 m_priceTypeMask = 0;
};
