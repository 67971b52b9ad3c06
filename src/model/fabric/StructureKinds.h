#pragma once

#include <QString>

class Panel;
class TProjektOptions;

// The kind of a structure or a room boundary: one code 0 to 33, or 60 when
// no kind is chosen. Calculations, dialogs, readers and writers branch on the
// kind tests below rather than on the codes.
class PanelType {
public:
    static constexpr int Unset = 60;
    static constexpr int KeywordCount = 61;

    PanelType() = default;
    explicit PanelType(qint16 code) : m_code(code) {}

    // Sign-extended; no range check.
    void Set(qint16 code) { m_code = code; }
    qint16 GetType() const { return qint16(m_code); }
    void SetFromPanel(const Panel &panel);

    bool IsLengthBased() const;
    bool IsInternal() const;
    bool IsExternal() const { return !IsInternal(); }
    bool IsFloor() const;
    bool IsLowerFloor() const;
    bool IsHorizontal() const;
    bool IsHorizontalSurface() const;
    bool IsGlazed() const;
    bool IsRoofWindow() const;
    bool IsOpening() const;
    bool HasInfiltration() const;
    bool IsOriented() const;
    bool IsMassive() const;
    bool IsLinearBridge() const;
    bool IsEarthContact() const;
    bool IsEarthWall() const;
    bool IsWall() const;
    bool IsUnheatedSideWall() const;
    bool IsShellType() const;
    bool IsUnset() const { return m_code == Unset; }

    // The keyword of the code ("OutsideWall" ...); empty outside the table.
    QString GetKeyword() const;
    static QString Keyword(int code);
    // The first code 0 to 59 whose keyword is the text (case-sensitive);
    // otherwise, "Undefined" included, the unset kind.
    void SetFromKeyword(const QString &keyword);

    // The U-value requirement (W/m2K) of the kind under the project's rule
    // set (options; the first column without); 0 when the kind has no
    // requirement. key 1 selects the rows of
    // small openings (area above 0 and below 0.5 m2). With a text and a row
    // found, the text receives the value with three significant digits, the
    // user's decimal separator and " W/m2 K".
    float GetRequiredU(int key, const TProjektOptions *options, QString *text = nullptr) const;
    // The optimiser's target U in column 0, 1 or 2 (any other index is 0); 0
    // when the kind has no row.
    float GetTargetU(int index) const;
    // The inside counterpart of an outside kind, or the other way round.
    void SetInternal(bool inside);
    // Whether a boundary of this kind may take a structure of the other kind.
    bool IsCompatibleWith(PanelType other) const;

    friend bool operator==(const PanelType &, const PanelType &) = default;

private:
    qint32 m_code = Unset;
};

// The column of the requirement table the project options choose: 0 without
// options, 2 under the 2023 rules, 1 under the newer rules with a limit set.
int RequirementColumn();
