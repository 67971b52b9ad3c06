#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

class QListWidget;
class QPushButton;

namespace Ui {
class TTextExportSelectFileForm;
}

// The custom report's chooser of the control document among the ".xml"
// entries of an archive. Double-clicking an entry or "Ok" closes it with OK.
class TTextExportSelectFileForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 224;
    explicit TTextExportSelectFileForm(QWidget *owner);
    ~TTextExportSelectFileForm() override;

    // Lists the entries, in archive order, the first one selected.
    void SetEntries(const QStringList &entries);
    // The selected entry; empty when none is.
    QString SelectedEntry() const;

    QListWidget *FileList;
    QPushButton *Button1;
    QPushButton *Button2;

    void FileListDblClick();

private:
    std::unique_ptr<Ui::TTextExportSelectFileForm> m_ui;
};
