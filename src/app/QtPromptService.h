#pragma once

#include "core/Messages.h"

// Shows the model's messages and questions as Qt message boxes.
class QtPromptService : public PromptService {
public:
    int MessageBox(QObject *owner, const QString &text, int flags, const QString &caption) override;
};
