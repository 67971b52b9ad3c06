#pragma once

#include "app/dialogs/KVDialog.h"
#include "storage/ContainerFormat.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDataModuleForm;
namespace Ui {
class TNewSectionItemForm;
}

// The name of an element between two nodes (a pipe section, a pressure
// limiter, a pressure-difference regulator): the two node names edited
// apart and joined by the section separator, each with the same path macro
// in front when the user chooses one. With the create flag the dialog makes
// the container's entry under the finished name.
class TNewSectionItemForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 182;
    // The project stores the finished name, the two node names with their
    // identifiers and the separator, in an entry of at most this many
    // characters; how the two names share it is the user's.
    static constexpr int MaxNameLength = MaxEntryName;

    TNewSectionItemForm(QWidget *owner, const QString &name, bool create, qint32 group, qint16 itemType,
                        TDataModuleForm *container);
    ~TNewSectionItemForm() override;

    // The results after OK.
    QString FinishedName;
    qint32 CreatedID = -1;

    // OK is enabled with both names given and the finished name within
    // MaxNameLength; a longer one is said in the status line, with its
    // length.
    void NameChange();
    void OKClick();
    // The name OK finishes: both names trimmed, each behind the identifier
    // of the mode chosen.
    QString JoinedName() const;
    // With a container: when another pipe section or regulator joins the
    // same two points already (in either direction), the user is asked
    // whether to take this one as well, No the default; false when not.
    bool AcceptSamePoints(const QString &name);
    // The start of a drag of a macro identifier out of its label; and the
    // drop of the dragged identifier onto a name, appended to its end.
    void MakroIDOnMouseDown(QLabel *label);
    bool ConnectionNameRuleDragDrop(QLineEdit *target);
    const QString &DragText() const { return m_dragText; }

    QLineEdit *Name1 = nullptr;
    QLineEdit *Name2 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label264 = nullptr;
    QLabel *Label265 = nullptr;
    QRadioButton *NonePath = nullptr;
    QRadioButton *WithPath = nullptr;
    QRadioButton *WithPartialPath = nullptr;
    QLabel *StatusBar = nullptr;
    QPushButton *OK = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TNewSectionItemForm> m_ui;
    TDataModuleForm *m_container;
    qint32 m_group;
    qint16 m_itemType;
    bool m_create;
    // The name the dialog opened with: the element being renamed.
    QString m_initialName;
    QString m_dragText;
    // The status line tells that the finished name is too long.
    bool m_tooLongShown = false;
};

// The prefix mode last confirmed (0 none, 1 full path, 2 partial path), for
// the program's run.
int &SectionNamePrefixMode();
