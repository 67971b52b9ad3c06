/*
 * Holds the helpers shared by the boundary dialogs and connects those dialogs with the ones they
 * borrow. The direction list is the common base: FillCompassCombo writes entries that begin with
 * an angle and a degree sign, and both ReadCompassCombo and CompassPick get their numbers back by
 * parsing that text, so the format of the entries must stay readable to them. The borrowed dialogs
 * are function members in one service record of the program's state, which RegisterBoundaryDialogs
 * fills in part.
 */
#include "BoundaryFormSupport.h"

#include "WallBoundaryModifyForm.h"

#include "model/fabric/Panel.h"
#include "ui/fabric/OthersideTempFrame.h"
#include "model/rooms/Boundary.h"
#include "model/rooms/BoundarySetup.h"
#include "model/rooms/reports/BoundaryPictures.h"

#include "core/ClipboardFormats.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "widgets/FormPlacement.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QStringList>

#include <cmath>
#include <numbers>

namespace {

// Finds the angle between -22 and 22 that differs from the room's direction by a multiple of 45.
// For 100 the shifted value is 122, 122 % 45 is 32, and 32 - 22 gives 10, so the list runs 10, 55,
// 100 and on to 325. The double remainder keeps negative directions in range.
int BoundaryListBase(int roomCompass)
{
    const int shifted = ((roomCompass + 22) % 360 + 360) % 360;
    return shifted % 45 - 22;
}

// The direction at the front of an entry: the text up to the first "°".
QString BoundaryDirectionText(const QString &text)
{
    const int at = text.indexOf(QChar(0x00B0));
    return (at < 0 ? text : text.left(at)).trimmed();
}

// A label that has not been laid out yet may have no area, so a 64 by 64 picture stands in. QImage
// leaves its new pixels uninitialised, so the draw function has to cover the whole image.
void BoundaryPicture(QLabel *label, const Boundary &boundary, void (*draw)(const Boundary &, QImage &))
{
    if (!label)
        return;
    const QSize size = label->size().isValid() && !label->size().isEmpty() ? label->size() : QSize(64, 64);
    QImage image(size, QImage::Format_RGB32);
    draw(boundary, image);
    label->setPixmap(QPixmap::fromImage(image));
}

} // namespace

void FillCompassCombo(QComboBox *combo, int compass, int roomCompass)
{
    const QStringList names = Languages().GetLanguageText(QStringLiteral("IDS_COMPASSLIST")).split(QLatin1Char(';'));
    const int base = BoundaryListBase(roomCompass);
    // Refilling the list must not look like a choice by the user to the dialog's handlers.
    const QSignalBlocker block(combo);
    combo->clear();
    int chosen = -1;
    for (int k = 0; k < 8; ++k) {
        const int angle = base + 45 * k;
        // A language text with fewer than eight names gives empty brackets for the missing ones,
        // since value() returns an empty string past the end.
        combo->addItem(QString::number(angle) + QStringLiteral("° (") + names.value(k).trimmed() + QLatin1Char(')'));
        if (angle == compass)
            chosen = k;
    }
    combo->setCurrentIndex(chosen);
    if (chosen < 0)
        combo->setEditText(QString::number(compass) + QStringLiteral("°"));
}

qint16 ReadCompassCombo(QComboBox *combo)
{
    try {
        return qint16(std::trunc(ParseValue(BoundaryDirectionText(combo->currentText()), PV_ANY)));
    } catch (const Exception &) {
        // The focus shows the user which field was refused; the exception goes on so that the
        // caller stops its reading.
        combo->setFocus();
        throw;
    }
}

int CompassPick(const QComboBox *combo, int x, int y, int width, int height, qint16 &compass)
{
    if (!combo || combo->count() == 0)
        return -1;
    int base = 0;
    try {
        base = int(std::trunc(ParseValue(BoundaryDirectionText(combo->itemText(0)), PV_ANY)));
    } catch (const Exception &) {
        return -1;
    }
    // The arguments are ordered so that 0 degrees points up and angles grow clockwise: a click
    // right of the centre at the same height gives 90. The next line brings negative angles into 0
    // to 359, so -20 becomes 340.
    const double degrees = std::atan2(double(x) - width / 2.0, height / 2.0 - double(y)) * 180.0 / std::numbers::pi;
    const int angle = ((int(std::trunc(degrees)) % 360) + 360) % 360;
    const int count = combo->count();
    for (int i = 0; i <= count; ++i) {
        // The ranges of neighbouring entries meet without a gap, as each covers 45 whole degrees.
        // With base -15 an angle of 340 lies past entry 7, which ends at 322, and is caught by the
        // ninth step, 323 to 367, giving entry 0 and direction -15.
        if (base + 45 * i - 22 <= angle && angle <= base + 45 * i + 22) {
            // The ninth step past the last entry is the first entry again:
            // its direction is the first entry's, never base + 360.
            const int entry = i % 8;
            compass = qint16(base + 45 * entry);
            return entry;
        }
    }
    return -1;
}

bool PickCompassOnPicture(QComboBox *combo, const QLabel *picture, int x, int y, qint16 &compass)
{
    // The pick goes into a local value first, so the caller's direction is untouched when no entry
    // matches.
    qint16 picked = 0;
    const int entry = CompassPick(combo, x, y, picture->width(), picture->height(), picked);
    if (entry < 0)
        return false;
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(entry);
    compass = picked;
    return true;
}

void ShowCompassPicture(QLabel *label, const Boundary &boundary)
{
    BoundaryPicture(label, boundary, &DrawCompassImage);
}

void ShowGradientPicture(QLabel *label, const Boundary &boundary)
{
    BoundaryPicture(label, boundary, &DrawGradientImage);
}

// Prefers the Unicode format and falls back to the narrow one, read as Latin-1. Windows text
// formats end with a zero character and the data block may be longer, so the text is cut at the
// first zero.
QString ClipboardPlainText()
{
    ClipboardSink &clipboard = CurrentClipboardSink();
    if (const std::optional<QByteArray> wide = clipboard.Read(ClipboardFormatName(CF_UNICODETEXT))) {
        QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(wide->constData()), wide->size() / 2);
        const int zero = text.indexOf(QChar(0));
        return zero < 0 ? text : text.left(zero);
    }
    if (const std::optional<QByteArray> narrow = clipboard.Read(ClipboardFormatName(CF_TEXT))) {
        QString text = QString::fromLatin1(*narrow);
        const int zero = text.indexOf(QChar(0));
        return zero < 0 ? text : text.left(zero);
    }
    return QString();
}

BoundaryDialogServices &BoundaryServices()
{
    return Program().Slot<BoundaryDialogServices>();
}

QString BoundaryNotAvailableText()
{
    return Languages().TextOrKey(QStringLiteral("IDS_NOTAVAILABLE"));
}

void RegisterBoundaryDialogs()
{
    BoundaryDialogServices &services = BoundaryServices();
    services.CreateOtherSideFrame = [](QWidget *parent) -> QWidget * { return new TOthersideTempFrame(parent); };
    services.LoadOtherSide = [](QWidget *frame, TOthersideTempClass *record) {
        if (auto *otherSide = qobject_cast<TOthersideTempFrame *>(frame))
            otherSide->LoadFrom(record);
    };
    // No record is passed here, so the frame stores into the one given to LoadOtherSide. That call
    // has to come first, and the record must still exist.
    services.StoreOtherSide = [](QWidget *frame) {
        if (auto *otherSide = qobject_cast<TOthersideTempFrame *>(frame))
            otherSide->StoreTo();
    };

    // Registering an empty set hands back the one in force. Its Wall member is replaced and the
    // set is registered again, which keeps the other dialogs as they were.
    BoundarySizeDialogs dialogs = RegisterBoundarySizeDialogs({});
    dialogs.Wall = [](QObject *owner, Boundary &boundary, const Panel &panel, qint16 roomCompass) {
        // The dialog works on copies: a refused OK followed by Cancel leaves
        // the boundary as it came, and the structure is saved only with a
        // new size entry.
        Boundary work(boundary);
        Panel structure;
        structure.Assign(panel);
        TWallBoundaryModifyForm form(qobject_cast<QWidget *>(owner), work, structure, roomCompass);
        ReadFormPlacement(&form);
        const bool ok = form.exec() == QDialog::Accepted;
        WriteFormPlacement(&form);
        if (ok)
            boundary.Assign(work);
        return ok;
    };
    RegisterBoundarySizeDialogs(std::move(dialogs));
}
