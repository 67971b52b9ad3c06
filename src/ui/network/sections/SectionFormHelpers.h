#pragma once

#include <QString>

#include <exception>

class QLabel;
class QLineEdit;
class QWidget;
struct HydraulicCalcContext;

namespace sectionforms {

// The message of a raised error, whatever its class.
QString ErrorText(const std::exception &error);
// The element calculations of the dialogs: the open project's options, and
// the calculated network's mode while one is open.
HydraulicCalcContext ElementCalcContext();
// Whether the main window holds a calculated network, whose elements the
// dialogs then show with their names, media and types locked.
bool NetworkCalculationOpen();
// A language text with its "%s" (or "%1") replaced by the element's name.
QString TextNaming(const char *key, const QString &name);

// ReadEditValue of the edit; a value that does not read raises with the
// field's caption in front of the reason, so the message names the field.
float ReadNamedValue(QLineEdit *edit, int mode, const QString &field);
// A caption without its trailing colon and accelerator.
QString FieldName(const QString &caption);

// After the hydraulic page refused its values: the caption of the first of
// its number fields that does not read goes in front of the status line, so
// that the message names the field. Nothing changes when every field reads.
void NamePageFieldInStatus(const QWidget *form, QLabel *status);

} // namespace sectionforms
