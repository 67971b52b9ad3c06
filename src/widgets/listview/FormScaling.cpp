/*
 * Enlarges or shrinks a form by one factor and ties that to its stored window placement. On
 * reading, the size limits of a fixed dialog may be lifted first, then the stored placement is
 * applied, and the scaling comes last. On writing, the same factor goes to the placement code.
 * FormScaling multiplies whatever size and fonts the form has at that moment, so a second call on
 * the same form scales it again.
 */
#include "FormScaling.h"

#include "widgets/FormPlacement.h"
#include "platform/Registry.h"
#include "storage/ProgramOptions.h"

#include <QWidget>

namespace {

// Truncates toward zero: 333 at 1.5 gives 499, not 500.
int Scaled(int value, float scaling)
{
    return int(static_cast<long double>(value) * scaling);
}

void ScaleFont(QWidget *widget, float scaling)
{
    QFont font = widget->font();
    if (font.pointSize() > 0)
        font.setPointSize(qMax(1, Scaled(font.pointSize(), scaling)));
    else if (font.pixelSize() > 0)
        font.setPixelSize(Scaled(font.pixelSize(), scaling));
    widget->setFont(font);
}

} // namespace

float DialogScaling()
{
    const float s = ListHeaderDisplay::FScaling;
    return s > 0 ? s : 1.0f;
}

bool OpenProgramRegKey(TRegistry &registry, const QString &productKey)
{
    return registry.OpenKey(QStringLiteral("\\Software"), true) && registry.OpenKey(MakerKeyName(), true) &&
           registry.OpenKey(productKey, true);
}

void FormScaling(QWidget *form)
{
    const float s = DialogScaling();
    if (!form || s == 1.0f)
        return;
    if (!form->isMaximized())
        form->resize(Scaled(form->width(), s), Scaled(form->height(), s));
    ScaleFont(form, s);
    // Children that keep a font of their own scale it themselves; the others
    // take the form's.
    for (QWidget *child : form->findChildren<QWidget *>())
        if (child->testAttribute(Qt::WA_SetFont))
            ScaleFont(child, s);
    // Equal minimum and maximum sizes mark a fixed dialog, whose limits are left as they are.
    const QSize minimum = form->minimumSize();
    if (minimum != form->maximumSize())
        form->setMinimumSize(Scaled(minimum.width(), s), Scaled(minimum.height(), s));
}

void ReadScaledPlacement(QWidget *form, const QString &productKey)
{
    if (!form)
        return;
    // This has to precede the two calls below, because Qt clamps every resize to the minimum and
    // maximum size.
    if (ListHeaderDisplay::FSizeableDialogs && form->minimumSize() == form->maximumSize()) {
        form->setMinimumSize(0, 0);
        form->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        form->setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    }
    ReadMaximalization(form, productKey);
    FormScaling(form);
}

bool WriteScaledPlacement(QWidget *form, const QString &productKey)
{
    return WriteMaximalization(form, productKey, DialogScaling());
}
