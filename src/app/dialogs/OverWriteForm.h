#pragma once

#include "KVDialog.h"

#include <memory>

class QLabel;
class QPushButton;
namespace Ui {
class TOverWriteForm;
}

// Kinds of overwrite question, each with its own remembered answers.
enum TOverwriteKind : int {
    OverwriteItemQuestion = 0,     // every overwrite question of the imports and loads
    GenerateResistanceQuestion = 1, // whether the device database generates a resistance item
};

// Whether an existing item may be overwritten, with answers for the rest of
// the batch. Yes and "Yes for all" give OK, No, "No for all" and the close
// box give Cancel.
class TOverWriteForm : public TKVDialog {
    Q_OBJECT
public:
    TOverWriteForm(QWidget *owner, int kind, const QString &question);
    ~TOverWriteForm() override;

    QLabel *Label;
    QPushButton *Yes;
    QPushButton *YesForAll;
    QPushButton *No;
    QPushButton *NoForAll;
    const int Kind;

    void reject() override;

private:
    std::unique_ptr<Ui::TOverWriteForm> m_ui;
};

// True when the item may be overwritten. The question is the format (the
// text of an IDS_ key such as IDS_OVERWRITEITEM) filled with the two
// arguments as texts. After "Yes for all" or "No for all" further questions
// of the kind are answered without a dialog until ResetOverwriteAnswers.
bool AskOverwrite(QWidget *owner, const QString &argument1, const QString &argument2, const QString &format,
                  int kind);
// Every batch that asks overwrite questions calls this before it starts.
void ResetOverwriteAnswers();
// Answers the questions of the kind in advance for the rest of the batch, as
// "Yes for all" or "No for all" would (a catalogue's "AUTOYES").
void SetOverwriteAnswerForAll(int kind, bool yes);
