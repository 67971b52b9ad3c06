#pragma once

// Message boxes as an assistive technology finds them: the program's own
// boxes shown for real (exec, as on a display), looked at while they are up.

#include "app/QtPromptService.h"
#include "core/Messages.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

// The prompt service that shows each box as the program does on a display
// (even on the offscreen platform), calls Look with the box while it is up
// and then presses its first button. It records the owner each box was
// given.
class ShowingPrompts : public PromptService {
public:
    ShowingPrompts() : m_previous(SetPromptService(this)) {}
    ~ShowingPrompts() override { SetPromptService(m_previous); }

    int MessageBox(QObject *owner, const QString &text, int flags, const QString &caption) override
    {
        Owners << owner;
        Texts << text;
        QTimer::singleShot(0, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                ADD_FAILURE() << "no message box is up";
                return;
            }
            if (Look)
                Look(*box);
            box->buttons().value(0)->click();
        });
        return QtPromptService::Show(owner, text, flags, caption);
    }

    std::function<void(QWidget &box)> Look;
    QList<QObject *> Owners;
    QStringList Texts;

private:
    PromptService *m_previous;
};

// The texts of the accessible and everything under it.
inline void CollectAccessibleTexts(QAccessibleInterface *node, QStringList &texts, QStringList &buttons, int depth = 0)
{
    if (!node || depth > 8)
        return;
    texts << node->text(QAccessible::Name) << node->text(QAccessible::Value)
          << node->text(QAccessible::Description);
    if (node->role() == QAccessible::PushButton && !node->state().invisible)
        buttons << node->text(QAccessible::Name);
    for (int i = 0; i < node->childCount(); ++i)
        CollectAccessibleTexts(node->child(i), texts, buttons, depth + 1);
}

// The box that is up is the dialog's child, shown, and reachable as an
// assistive technology reaches it: a dialog or an alert among the
// application's windows, not invisible, that reads out the message and
// holds the buttons named (their texts without the mnemonic's &).
inline void ExpectReachableBox(QWidget &box, QWidget *dialog, const QString &message, const QStringList &buttons)
{
    EXPECT_EQ(box.parentWidget(), dialog);
    EXPECT_TRUE(box.isVisible());
    QAccessibleInterface *reached = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(reached, nullptr);
    EXPECT_TRUE(reached->role() == QAccessible::Dialog || reached->role() == QAccessible::AlertMessage)
        << int(reached->role());
    EXPECT_FALSE(reached->state().invisible);
    QStringList texts, pressed;
    CollectAccessibleTexts(reached, texts, pressed);
    EXPECT_TRUE(texts.join(QLatin1Char('\n')).contains(message)) << texts.join(QLatin1Char('|')).toStdString();
    for (QString &b : pressed)
        b.remove(QLatin1Char('&'));
    for (const QString &b : buttons)
        EXPECT_TRUE(pressed.contains(b)) << b.toStdString() << " in " << pressed.join(QLatin1Char('|')).toStdString();
    // A window is a child of the application on the accessibility bus.
    QAccessibleInterface *application = QAccessible::queryAccessibleInterface(qApp);
    ASSERT_NE(application, nullptr);
    EXPECT_GE(application->indexOfChild(reached), 0);
    EXPECT_EQ(reached->parent(), application);
}
