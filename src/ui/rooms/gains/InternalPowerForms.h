#pragma once

#include "ModifyInternalPowerForm.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QRadioButton;
namespace Ui {
class TManPowerForm;
class TLightingPowerForm;
class TAirPowerForm;
class TTransportPowerForm;
class TOtherPowerForm;
} // namespace Ui

// The largest person count a group keeps (its field is 16 bits wide).
constexpr int MaxPersonCount = 32767;
constexpr int MinPersonCount = -32768;

// "Emberi hőleadás": occupants, with an activity or a typed output per person.
class TManPowerForm : public TInternalPowerKindForm<ManPower> {
    Q_OBJECT
public:
    TManPowerForm(QWidget *owner, std::vector<ManPower> &target);
    ~TManPowerForm() override;

    QLineEdit *NumOfMens;
    QComboBox *Type;

    QStringList ColumnTexts(int index) const override;

protected:
    void StoreItem(int index) override;
    void LoadItem(int index) override;

private:
    std::unique_ptr<Ui::TManPowerForm> m_ui;
};

// "Világítás hőleadása": luminaires, with a ventilation factor for the
// ventilated kind.
class TLightingPowerForm : public TInternalPowerKindForm<LightingPower> {
    Q_OBJECT
public:
    TLightingPowerForm(QWidget *owner, std::vector<LightingPower> &target);
    ~TLightingPowerForm() override;

    QLineEdit *Power;
    QComboBox *Type;
    QLineEdit *v2;
    QPushButton *MSZ;

    QStringList ColumnTexts(int index) const override;
    void TypeChange();
    void MSZClick();

protected:
    void StoreItem(int index) override;
    void LoadItem(int index) override;

private:
    void EnableFactor(bool on);

    std::unique_ptr<Ui::TLightingPowerForm> m_ui;
    bool m_loading = false;
};

// "Filtrációs hőterhelések": outside air by one of four calculation modes.
class TAirPowerForm : public TInternalPowerKindForm<AirPower> {
    Q_OBJECT
public:
    TAirPowerForm(QWidget *owner, std::vector<AirPower> &target);
    ~TAirPowerForm() override;

    QRadioButton *AirChangeRadioButton;
    QRadioButton *PortionRadioButton;
    QRadioButton *VolumeRadioButton;
    QRadioButton *PowerRadioButton;
    QLineEdit *AirChangeFact;
    QLineEdit *NumOfMens;
    QLineEdit *Portion;
    QLineEdit *Volume;
    QLineEdit *Power;
    QComboBox *InTemp;

    QStringList ColumnTexts(int index) const override;
    void ModeChange();

protected:
    void StoreItem(int index) override;
    void LoadItem(int index) override;

private:
    int ModeOfButtons() const;
    void EnableMode(int mode);

    std::unique_ptr<Ui::TAirPowerForm> m_ui;
};

// "Anyag illetve áru betárolásából származó hőenergia": goods brought in.
class TTransportPowerForm : public TInternalPowerKindForm<TransportPower> {
    Q_OBJECT
public:
    TTransportPowerForm(QWidget *owner, std::vector<TransportPower> &target);
    ~TTransportPowerForm() override;

    QLineEdit *Name;
    QLineEdit *Mass;
    QLineEdit *HeatFactor;
    QLineEdit *InTemp;
    QLineEdit *OutTemp;

    QStringList ColumnTexts(int index) const override;

protected:
    void StoreItem(int index) override;
    void LoadItem(int index) override;

private:
    std::unique_ptr<Ui::TTransportPowerForm> m_ui;
};

// "Egyéb hőterhelések": other sources with a name and a power.
class TOtherPowerForm : public TInternalPowerKindForm<OtherCoolingPower> {
    Q_OBJECT
public:
    TOtherPowerForm(QWidget *owner, std::vector<OtherCoolingPower> &target);
    ~TOtherPowerForm() override;

    QLineEdit *Name;
    QLineEdit *Power;

    QStringList ColumnTexts(int index) const override;

protected:
    void StoreItem(int index) override;
    void LoadItem(int index) override;

private:
    std::unique_ptr<Ui::TOtherPowerForm> m_ui;
};
