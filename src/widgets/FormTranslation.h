#pragma once

#include "core/Languages.h"

#include <QString>

class QWidget;

// Form translation. The language records live in the model library, which
// knows no widgets; these free functions apply them to a form.

// Translates a form or frame with the current language, when it serves the
// user interface. An empty name means the form's own object name.
void TranslateForm(const TKVLanguages &service, QWidget *form, const QString &name = QString());
// Translates a form that is only drawn into a document, with the second
// language (the current one when there is none), whatever its flags.
void TranslateFormAlt(const TKVLanguages &service, QWidget *form, const QString &name = QString());

// The steps for one language. Without force a language that does not serve
// the user interface changes nothing. The entry is the one of the name, or,
// for a second instance named "Name_2", the one of "Name".
void TranslateLanguageForm(const TLanguage &language, QWidget *form, bool force, const QString &name);
void ApplyLanguageForm(const TLanguageForm &entry, QWidget *form, qint32 charset);
// Raises when an item or column index lies beyond the component's items:
// the language file does not fit the form.
void ApplyLanguageFormItem(const TLanguageFormItem &entry, QWidget *form, qint32 charset);

// The name an instance's entry is looked up by after its own: the name
// without a trailing "_" and digits; empty when it has no such ending.
QString DesignFormName(const QString &name);
