#pragma once

#include "app/dialogs/KVDialog.h"

#include <QStringList>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace Ui {
class TNewsForm;
}

// The news items since the last check, one per line, read-only.
class TNewsForm : public TKVDialog {
    Q_OBJECT
public:
    TNewsForm(QWidget *owner, const QStringList &lines);
    ~TNewsForm() override;

    QLabel *Label1;
    QPlainTextEdit *NewsList;
    QPushButton *Button1;

private:
    std::unique_ptr<Ui::TNewsForm> m_ui;
};
