#pragma once

#include "app/dialogs/KVDialog.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;
class TDataModuleForm;
class TMakroItem;
namespace Ui {
class TMakroForm;
}

// The stored macros of one kind: what the manager needs to find, make and
// exchange them. The kind numbers are those the callers pass: 0 hydraulic
// macros, 1 radiator connection macros, 2 pipe-cooling macros, 3 room
// templates.
struct TMakroKind {
    qint16 Kind = 0;
    qint16 ItemType = 0;
    qint16 GroupType = 0;
    // The string-table entry that names the kind's clipboard format.
    int FormatResource = 0;
    // The element of the XML export and the keyword of the text catalogue.
    const char *ElementName = "";
    const char *Keyword = "";
};

// The four kinds; null for any other kind number.
const TMakroKind *FindMakroKind(qint16 kind);

// Makes an empty macro object of a kind. The room templates and the
// radiator connection macros are built in;
// a macro class of another subsystem registers its constructor. Without one,
// macros of that kind are neither exported nor imported.
using MakroFactory = std::function<std::unique_ptr<TMakroItem>()>;
void RegisterMakroFactory(qint16 kind, MakroFactory factory);
std::unique_ptr<TMakroItem> CreateMakro(qint16 kind);

// "Makró funkciók": stores the caller's macro object under a name in the open
// project, and on OK loads the chosen stored macro into the same object, so
// that the caller takes its content after OK. Stored macros can also be
// deleted, and exchanged through the clipboard and through files. Every store,
// delete and import changes the project at once; Cancel undoes none of them.
class TMakroForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 197;

    TMakroForm(QWidget *owner, TMakroItem &macro, qint16 kind);
    ~TMakroForm() override;

    QListWidget *List;
    QLineEdit *Name;
    QPushButton *AddButton;
    QPushButton *OK;
    QPushButton *Button2;
    QPushButton *Help;
    QPushButton *DeleteButton;
    QPushButton *ExportButton;
    QPushButton *ImportButton;
    QPushButton *ExportToFileButton;
    QPushButton *ImportFromFileButton;

    void ListClick();
    void NameChange();
    void AddButtonClick();
    void OKClick();
    void DeleteButtonClick();
    void ExportButtonClick();
    void ImportButtonClick();
    void ExportToFileButtonClick();
    void ImportFromFileButtonClick();

    void FillList();
    void UpdateButtons();

    // The file dialogs of the file export and import: the chosen file, none
    // when cancelled. Without one Qt's file dialog (named "SaveDialog" or
    // "OpenDialog") asks through the modal runner.
    std::function<std::optional<QString>(bool save)> ChooseFile;

    // Reads a macro file into the open project: ".xml" in any letter case as
    // the XML export, anything else as a text catalogue. Only macros of the
    // group type are stored (0: every kind), each in the group its path names;
    // an existing one of the same name is replaced only when the user agrees.
    // XML errors pass to the caller; a text catalogue's error is shown and
    // ends the import. What was stored before an error stays.
    static void ImportMacros(const QString &fileName, qint16 itemType, qint16 groupType, QWidget *owner);

private:
    std::optional<QString> AskFile(bool save);
    QString SelectedName() const;

    std::unique_ptr<Ui::TMakroForm> m_ui;
    TMakroItem &m_macro;
    const TMakroKind &m_kind;
    qint16 m_format = 0;
};
