#pragma once

#include "storage/GPSPos.h"

class QComboBox;
class QLineEdit;

// A coordinate in a dialog: the hemisphere as the item index of a two-item
// combo box and the degree, minute and second in three edit fields.
void ShowInControls(const TGPSPosComponent &component, QComboBox *type, QLineEdit *degree, QLineEdit *minute,
                    QLineEdit *second);
// Reads the controls back. A field that does not read raises and takes the
// focus; the component keeps its values then.
void ReadFromControls(TGPSPosComponent &component, QComboBox *type, QLineEdit *degree, QLineEdit *minute,
                      QLineEdit *second);
