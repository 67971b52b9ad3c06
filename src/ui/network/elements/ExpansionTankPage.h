#pragma once

#include <QObject>

#include <functional>
#include <vector>

class QWidget;
class TExpansionTank;
class TMedium;

// The expansion vessel on a dialog page: 23 controls tagged from a base tag
// (100 on the dialogs), bound, filled, recalculated as the user works and
// read back. The vessel is sized with the medium its owner gives at the
// moment of each calculation.
class TExpansionTankPage : public QObject {
    Q_OBJECT
public:
    static constexpr int ControlCount = 23;

    TExpansionTankPage(TExpansionTank &tank, std::function<TMedium &()> medium, QObject *parent = nullptr);

    QWidget *Control(int index) const;

    void FillDialogPage(QWidget *form, int baseTag);
    bool ReadDialogPage();
    void ShowInputs();
    void ApplyBuildType();
    void ShowResults();
    void PageChanged();
    void BuildTypeChange();
    void TankTypeChange();
    void ChooseSetClick();
    void HomePageClick();

private:
    template <class T>
    T *C(int index) const
    {
        return qobject_cast<T *>(Control(index));
    }
    void FillTankTypes();
    void ReadTankType(bool withSize);
    void Calculate();

    TExpansionTank &m_tank;
    std::function<TMedium &()> m_medium;
    QWidget *m_form = nullptr;
    std::vector<QWidget *> m_controls;
    bool m_ready = false;
};
