#pragma once

#include <QString>

// The user's font of all list views (kind 0) or of all printed reports (kind
// 1), kept under the product key in "Fonts". List fonts grow with the dialog
// scaling. The operations on fonts and controls are templates so that this
// model class needs no window toolkit: any font with family()/setFamily()
// and pointSize()/setPointSize(), and any control with setText() and
// font()/setFont(), will do.
class ListFontAttributes {
public:
    enum Kind : int { ListFont = 0, ReportFont = 1 };

    // Reads the font of the kind; with scaled, ScaledSize is the stored size
    // times GetFontScale, truncated.
    ListFontAttributes(int kind, bool scaled);

    // Name and Size (not ScaledSize) into the values of the kind; false when
    // the settings could not be written.
    bool SaveToRegistry(int kind) const;

    // An empty name leaves the font's face, a ScaledSize of 0 its size.
    template <typename Font>
    void AssignToFont(Font &font, bool unscaled) const
    {
        if (!Name.isEmpty())
            font.setFamily(Name);
        if (ScaledSize != 0)
            font.setPointSize(unscaled ? Size : ScaledSize);
    }

    template <typename Font>
    void TakeFromFont(const Font &font)
    {
        Name = font.family();
        Size = font.pointSize();
        ScaledSize = ScaleSize(Size);
    }

    // "IDS_FONTSIZE" with the size and the name as the control's text, and
    // the font itself as its font.
    template <typename Control>
    void ShowInControl(Control &control, bool scaled) const
    {
        control.setText(SizeText());
        auto font = control.font();
        if (!Name.isEmpty())
            font.setFamily(Name);
        const int size = scaled ? ScaledSize : Size;
        if (size > 0)
            font.setPointSize(size);
        control.setFont(font);
    }

    // The text of IDS_FONTSIZE filled with Size and Name.
    QString SizeText() const;
    static qint32 ScaleSize(qint32 size);

    QString Name;
    qint32 ScaledSize = 0;
    qint32 Size = 0;
};
