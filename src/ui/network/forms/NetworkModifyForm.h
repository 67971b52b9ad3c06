#pragma once

#include "app/dialogs/KVDialog.h"
#include "hydraulics/network/Network.h"

#include <functional>
#include <memory>
#include <vector>

class TDataModuleForm;
namespace Ui {
class TNetworkModifyForm;
}

// The networks of a project before a calculation: the primary networks with
// their connection points, excluded points, mode, available pressure and
// medium, and one secondary network per heat changer, whose data come from
// it. On OK the primary networks are stored in the project and the
// secondary ones coupled back into their heat changers.
class TNetworkModifyForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 190;

    TNetworkModifyForm(QWidget *owner, TDataModuleForm &project);
    ~TNetworkModifyForm() override;

    // The network shown last; null while none is.
    TNetwork *GetCurrentNetwork();
    // The network shown last is the one calculated: the dialog opens on it
    // again, for the same project, for the rest of the program's run (the
    // project itself keeps no such choice). The network is found again by
    // its place in the list, its name and its heat changer; one no longer
    // there leaves the dialog opening on the first.
    void RememberCurrentAsCalculated() const;
    // The entry the dialog opens on.
    int OpeningIndex() const;
    const std::vector<TNetwork> &Networks() const { return m_networks; }

    void LoadNetworks();
    // False, with the reason, when the list cannot be written.
    bool SaveNetworks(QString &reason);
    void ShowNetwork(int i);
    bool StoreNetwork();
    void UpdateButtons();
    void StoreMedium(TNetwork &network);
    void ShowMedium(TNetwork &network);
    void UpdateSecondaryNetworks();

    void AddDisabledPointClick();
    void DeleteDisabledPointClick();
    void AddNetworkClick();
    void NetworkNamesChange();
    void RenameNetworkClick();
    void DeleteNetworkClick();
    void MediumChange();
    void OKClick();
    void reject() override;

    // Asks for a name (label, start text); false when cancelled. Tests
    // replace it; by default the name prompt.
    using NamePrompt = std::function<bool(QWidget *owner, const QString &label, QString &text)>;
    static NamePrompt SetNamePrompt(NamePrompt prompt);

private:
    // Each heat changer of the project that can be loaded, with its group's
    // path names set.
    void ForEachHeatChanger(const std::function<void(THeatChanger &changer, qint32 group, const QString &name)> &f);
    bool IsPrimaryAt(int i) const;

    std::unique_ptr<Ui::TNetworkModifyForm> m_ui;
    TDataModuleForm &m_project;
    std::vector<TNetwork> m_networks;
    int m_current = -1;
    bool m_updating = false;
    // The stored list did not read: OK must not write a fresh one over it.
    bool m_listUnread = false;
};
