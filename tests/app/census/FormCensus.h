#pragma once

// The form census: every dialog, form and list window the program registers,
// opened once per language and read control by control. What a user would
// trip over is collected by form and control name: a key on screen, a text
// that is empty where the base language has one, a label, header, button or
// line edit whose text does not fit at the form's default size, a label too
// low for the accents of capitals, a window larger than a laptop's work
// area or grown out of it from its middle, a number shown with a decimal
// separator other than the language's, a unit spelled otherwise than the
// program's one way, a template mark left unfilled, a stored setting's name,
// and a list cell padded with blanks or off its column's decimals.

#include <QHash>
#include <QList>
#include <QObject>
#include <QUrl>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QComboBox;
class QDialog;
class QLabel;
class QTabWidget;
class QWidget;
class TListViewWithHeader;

struct CensusFinding {
    QString Language;
    QString Form;
    QString Control;
    QString What;
    // Which check found it: "key", "caption", "size", "field" (a line edit
    // narrower than its value), "label" (a label narrower than its text),
    // "accent" (a label that cuts the accents of capitals), "button",
    // "choice", "group", "header", "combo" (a combo box that cuts an item's
    // text and shows no tooltip with it), "title" (a window too narrow for
    // its title), "unit" (a unit spelled otherwise than the program's one
    // way), "placeholder" (a template mark left unfilled), "cell" (a list
    // cell padded with blanks or written with other decimals than its
    // column sets), "setting" (a shown text that names a setting as it is
    // stored), "abbreviation" (an entry of a number field's list that shows
    // a symbol where its value belongs), "tab" (a tab the mouse or the
    // keyboard cannot reach).
    QString Check{};
};

// What a form would open in the desktop's browser or file manager (a web
// page, a help file, a folder) comes here instead while the census runs.
class CensusUrlSink : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    void Open(const QUrl &url) { Opened.append(url); }
};

class FormCensus {
public:
    // The work area every window fits: a 1366 x 768 screen less a desktop
    // panel; the title bar a window system adds is counted where the
    // platform draws none.
    static const QSize CensusWorkArea;
    static constexpr int CensusTitleBar = 30;

    // The language of the pass; texts of the first pass are the base the
    // later passes are held against.
    QString Language;
    bool BasePass = true;
    // The decimal separator every number on screen is written with in this
    // pass: a number with the other one (",": "12,5" in English, ".": "12.5"
    // in Hungarian) is a finding. Versions, dates and addresses, with more
    // than one point, are no numbers.
    QChar DecimalSeparator = QLatin1Char('.');

    void NewPass(const QString &language, bool base);
    // The names the settings layer stores values under: a shown text that
    // names one is a finding ("setting").
    void SetSettingsKeys(const QSet<QString> &keys);

    // The forms read in this pass.
    QStringList PassForms() const { return m_openings.keys(); }

    // Shows the form at its default size, reads every visible control, then
    // each page of its tab widgets; the form is hidden again afterwards.
    void Visit(QWidget &form, const QString &formName = QString());
    // Reads a shown form again as it stands, after a click or a choice
    // changed it (the state names what was done): the window, grown or not,
    // still fits the work area, and stands inside it as the program moved
    // it from where it first stood in the middle of the work area.
    void Reread(QWidget &form, const QString &state = QString());
    // Moves a shown window to the middle of the work area, where a dialog
    // comes up over the main window that fills it, and reads its frame
    // there as the one its later states are held to; the place it stood.
    QPoint StandInTheMiddle(QWidget &form);
    // Moves it back to where it stood, its frame read there afresh.
    void StandAt(QWidget &form, const QPoint &where);
    // A text a form put elsewhere (its clipboard copy), held to the pass's
    // decimal separator as its shown texts are.
    void CheckShownNumbers(const QString &formName, const QString &control, const QString &text)
    {
        CheckNumbers(formName, control, text);
    }
    // The name a form is reported under: its object name, or its class.
    static QString FormName(const QWidget &form);

    std::vector<CensusFinding> Findings;
    QSet<QString> Forms;
    // The largest default size each window showed, its title bar included.
    QHash<QString, QSize> Sizes;
    // The classes of the windows read, and what is run on each window as it
    // is first shown for reading (the test's own probes).
    QSet<QString> Classes;
    std::function<void(QWidget &)> OnVisit;
    // The widgets read, and the texts (a list's rows, a header's columns).
    QSet<QString> Controls;
    QSet<QString> Texts;
    // The texts of this pass, by form, that hold a number with a fraction
    // written with the pass's separator.
    QHash<QString, int> NumbersShown;
    // The charts read (every pass).
    int ChartsRead = 0;

private:
    void Inspect(QWidget &form, const QString &formName);
    // The window, and what its layout asks at least, with its title bar
    // inside the work area; its width holds its title.
    void CheckWindowSize(QWidget &form, const QString &formName, const QString &state);
    // A combo box whose text does not fit shows it whole as its tooltip.
    void CheckComboTexts(const QString &formName, const QString &control, QComboBox &combo);
    // A caption (a form's, a button's, a group's, a tab's, a column's) is
    // also held against the base pass; a label or a list cell may be data.
    void CheckText(const QString &formName, const QString &control, const QString &text, bool caption = true);
    // A shown text spells its units the program's one way and leaves no
    // template mark unfilled.
    void CheckWording(const QString &formName, const QString &control, const QString &text);
    // The cells of a list with a column layout.
    void CheckCells(const QString &formName, const QString &control, const TListViewWithHeader &list);
    // Every tab of a tab widget can be reached: the bar shows it whole, or
    // its scroll arrows stand in sight; the bar takes the keyboard's focus;
    // no hidden tab is reached by the keyboard or the wheel.
    void CheckTabsReachable(const QString &formName, const QString &control, QTabWidget &tabs);
    // A label's first line keeps the accents of capitals inside its top.
    void CheckAccentRoom(const QString &formName, const QString &control, const QLabel &label);
    void Add(const QString &formName, const QString &control, const QString &what,
             const QString &check = QStringLiteral("number"));
    // A shown text (a label, a field, a cell, a status line, a tip) whose
    // numbers must carry the pass's decimal separator.
    void CheckNumbers(const QString &formName, const QString &control, const QString &text);

    QHash<QString, QString> m_baseTexts;
    QRegularExpression m_settingsKeys;
    // Each window's frame, its title bar included, as it was first shown at
    // its opening: a later state is held to the work area as the window
    // would stand in it had it been placed in its middle.
    QHash<const QWidget *, QRect> m_firstFrames;
    QSet<QString> m_reported;
    QHash<QString, int> m_openings;
};
