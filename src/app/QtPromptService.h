#pragma once

#include "core/Messages.h"

#include <QList>
#include <QMessageBox>

#include <memory>

class QWidget;

// Shows the model's messages and questions as Qt message boxes, each the
// child of its owner's window. A box without an owner belongs to the modal
// dialog in front, else to the main window, whose caption it takes when it has
// none of its own. Without a display (the offscreen or minimal platform, as
// a server runs) nothing is shown: the text goes to the debug log and the
// answer is the headless service's.
class QtPromptService : public PromptService {
public:
    int MessageBox(QObject *owner, const QString &text, int flags, const QString &caption) override;

    // Shows the box and waits for its answer, display or not.
    static int Show(QObject *owner, const QString &text, int flags, const QString &caption);

    // True when a box can be shown to somebody.
    static bool HasDisplay();

    // The window that owns boxes shown without an owner; null for none.
    static void SetDefaultOwner(QWidget *owner);

    // A box made ready to show: its buttons in order with the answers they
    // give.
    struct Prepared {
        std::unique_ptr<QMessageBox> Box;
        QList<std::pair<QMessageBox::StandardButton, int>> Buttons;
        int Flags = 0;
        // The answer for the box's result: closing it without a choice gives
        // Cancel where there is one, No on a Yes/No box.
        int AnswerOf(int result) const;
    };
    static Prepared Prepare(QObject *owner, const QString &text, int flags, const QString &caption);
};
