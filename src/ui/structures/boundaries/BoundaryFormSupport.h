#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class Boundary;
class QComboBox;
class QLabel;
class QWidget;
class TOthersideTempClass;

// What the two boundary dialogs share: the direction list, the direction
// and tilt pictures, the pick on the compass picture, the clipboard's plain
// text, and the dialogs they borrow from other parts of the program. The
// tilt list is the structure dialogs' (FillGradientCombo, ReadGradientCombo).

// Eight directions 45 degrees apart, from the one nearest north of the room's
// own direction offset on; each entry is the angle, "° (", the direction name
// and ")". The entry of the direction is chosen; for another direction the
// list shows the number followed by "°".
void FillCompassCombo(QComboBox *combo, int compass, int roomCompass);
// The direction written in the list: its text up to the first "°", trimmed,
// read as a number and cut to a whole degree. Raises Exception on a text
// that is not a number (the list takes the focus).
qint16 ReadCompassCombo(QComboBox *combo);

// The pick on the compass picture of the given size: the entry (0 to 7) of
// the list whose direction the click at (x, y) is nearest to, within 22
// degrees, and that entry's direction; -1 when the list's first entry does
// not begin with a number. The direction is always one the list holds.
int CompassPick(const QComboBox *combo, int x, int y, int width, int height, qint16 &compass);
// A click at (x, y) on the compass picture: the list shows the direction
// picked (without signals) and the direction is given; false, with nothing
// changed, where the click picks none.
bool PickCompassOnPicture(QComboBox *combo, const QLabel *picture, int x, int y, qint16 &compass);

// Redraws the compass and tilt pictures of a boundary into the labels.
void ShowCompassPicture(QLabel *label, const Boundary &boundary);
void ShowGradientPicture(QLabel *label, const Boundary &boundary);

// The plain text on the clipboard; empty when it holds none.
QString ClipboardPlainText();

// The dialogs the boundary dialogs open that are built elsewhere, installed
// at start-up. Without a member its button says that it is not available and
// its values stay as they are.
struct BoundaryDialogServices {
    // The other-side frame: made inside the given parent, shown from a
    // record, read back into it (raising Exception on a refused number).
    std::function<QWidget *(QWidget *parent)> CreateOtherSideFrame;
    std::function<void(QWidget *frame, TOthersideTempClass *record)> LoadOtherSide;
    std::function<void(QWidget *frame)> StoreOtherSide;
    // The boundary dialog of a room's boundary; true on OK.
    std::function<bool(QWidget *owner, Boundary &boundary, qint16 roomCompass)> ModifyBoundary;
    // The surface absorption and emission table; true on OK with the values.
    std::function<bool(QWidget *owner, float &absorption, float &emission)> AbsorptionTable;
    // The thermal-bridge surcharge table in mode 0 massive, 1 horizontal,
    // 2 other; true on OK with the value.
    std::function<bool(QWidget *owner, int mode, float &value)> dUtbTable;
};

// The services in force (of the program's state).
BoundaryDialogServices &BoundaryServices();

// The text shown for a borrowed dialog that is not there.
QString BoundaryNotAvailableText();

// Installs the structure dialogs' other-side frame into the boundary
// dialogs, and the boundary structure update dialog as the wall size dialog
// of a structure picked for a room (the floor dialog stays as installed).
void RegisterBoundaryDialogs();
