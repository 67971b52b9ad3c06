#pragma once

#include "app/dialogs/KVDialog.h"

#include <QString>

#include <memory>

class QListWidget;
namespace Ui {
class TSelectStoredRulesForm;
}

// What the stored proposals dialog sees of the cost-optimal search's stored
// choices: their number and kind (0 structures, 1 energy systems), whether
// one still applies (the search's own test, which does not change while the
// dialog is open) and the removal of one from the list. The search owns the
// choices; releasing a removed one is its business.
class StoredRuleList {
public:
    virtual ~StoredRuleList() = default;
    virtual int Count() const = 0;
    virtual qint16 KindOf(int index) const = 0;
    virtual bool Applies(int index) const = 0;
    virtual void Remove(int index) = 0;
};

// The stored proposals dialog of the cost-optimal search: the stored
// choices of one kind that still apply, one check line each, to be applied
// again. The search fills the lines (in the stored order) and after OK
// reads line n's check for its n-th applicable choice; the dialog checks
// all lines and deletes one stored choice.
class TSelectStoredRulesForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 281;

    TSelectStoredRulesForm(QWidget *owner, qint16 kind, StoredRuleList *storedItems);
    ~TSelectStoredRulesForm() override;

    // A line of the search: the structure's or system's name, " <- " and the
    // stored choice's name; unchecked.
    void AddLine(const QString &rowName, const QString &choiceName);
    bool IsChecked(int line) const;
    QListWidget *RulesListBox() const;

    // Whether the popup's delete item is enabled: exactly with a line
    // selected.
    void PopupMenu1Popup();
    void DeleteRuleClick();
    void AllButtonClick();

private:
    std::unique_ptr<Ui::TSelectStoredRulesForm> m_ui;
    qint16 m_kind = 0;
    StoredRuleList *m_storedItems = nullptr;
};
