#pragma once

#include "app/dialogs/KVDialog.h"
#include "import/cad/SpreadsheetRoomList.h"

#include <QStringList>

#include <memory>
#include <vector>

class QComboBox;
class QTableWidget;
class TExcelApp;

namespace Ui {
class TOrthographColsForm;
}

// One worksheet of the workbook: its name and the titles of its first row,
// from column A up to the first empty cell.
struct TPageInfo {
    QString Name;
    QStringList Headers;

    void Read(TExcelApp &app, const QString &fileName, int workbook, int worksheet);
    // The title of a column; empty outside the titles read.
    QString GetHeader(int column) const;
};

// Which worksheet holds the rooms, openings and walls of the room list, and
// which of its columns hold each value. Each kind's editor lists its seven
// keys; a value is the column letters, followed by that column's title.
class TOrthographColsForm : public TKVDialog {
    Q_OBJECT
public:
    explicit TOrthographColsForm(QWidget *owner, SpreadsheetRoomListSettings &settings);
    ~TOrthographColsForm() override;

    QComboBox *RoomPageName = nullptr;
    QComboBox *OpeningPageName = nullptr;
    QComboBox *WallPageName = nullptr;
    QTableWidget *RoomValueListEditor = nullptr;
    QTableWidget *OpeningValueListEditor = nullptr;
    QTableWidget *WallValueListEditor = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

    std::vector<TPageInfo> Pages;

    // Reads the settings anew and the worksheets of the workbook.
    void Init(TExcelApp &app, const QString &fileName, int workbook);
    void FillPageNames(QComboBox *combo);
    void FillEditor(QTableWidget *editor, int page, const QStringList &keys, const SpreadsheetColumns &columns,
                    const QString &captionPrefix);
    // The choices of a key's value: "-" for the room's floor and flat, then
    // one per title of the selected worksheet.
    QStringList ValueListEditorGetPickList(QTableWidget *editor, const QString &key) const;
    void PageNameChange(QComboBox *combo);
    void ReadEditor(QTableWidget *editor, QString &list);
    void OKButtonClick();

private:
    struct Kind {
        const char *SheetKey;
        QComboBox *Combo;
        QTableWidget *Editor;
        const QStringList *Keys;
        SpreadsheetColumns *Columns;
        QString *List;
        const char *CaptionPrefix;
    };
    Kind KindOf(const QWidget *comboOrEditor) const;
    std::vector<Kind> Kinds() const;

    std::unique_ptr<Ui::TOrthographColsForm> m_ui;
    SpreadsheetRoomListSettings &m_settings;
};
