#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class TDebugLog;

// The debug window: the log lines at the left, the flags as a check list at
// the right. A window of its own beside the main window.
class TDebugForm : public QWidget {
    Q_OBJECT
public:
    TDebugForm(QWidget *owner, TDebugLog &log);

    // Refills the check list from a flags text; a name with an empty name part
    // is left out, one that occurs twice is listed twice.
    void SetFlags(const QString &text);
    void AppendLine(const QString &line);

    QListWidget *Flags = nullptr;
    QPlainTextEdit *Messages = nullptr;
    bool FlagsEditable = true;

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void FlagsClickCheck(QListWidgetItem *item);
    void FormHide();

    TDebugLog &m_log;
};
