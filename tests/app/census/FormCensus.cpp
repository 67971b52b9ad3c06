#include "FormCensus.h"

#include "support/UnitSpelling.h"
#include "widgets/listview/ListHeader.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStatusBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace {

// A text that is, or holds, a language key.
bool CensusHoldsKey(const QString &text)
{
    static const QRegularExpression key(QStringLiteral("(^|[^A-Za-z0-9_])IDS?_[A-Z0-9_]{2,}"));
    return key.match(text).hasMatch();
}

// A caption as it is drawn: without its mnemonic marks.
QString CensusDrawnText(const QString &text)
{
    QString drawn;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
        }
        drawn += text[i];
    }
    return drawn;
}

// The widest line of a text in a widget's font.
int CensusTextWidth(const QWidget &widget, const QString &text)
{
    int widest = 0;
    for (const QString &line : CensusDrawnText(text).split(QLatin1Char('\n')))
        widest = std::max(widest, widget.fontMetrics().horizontalAdvance(line));
    return widest;
}

QString CensusControlName(const QWidget &form, const QWidget &widget)
{
    if (!widget.objectName().isEmpty() && !widget.objectName().startsWith(QLatin1String("qt_")))
        return widget.objectName();
    // An unnamed widget is named by its nearest named parent and its class.
    const QWidget *parent = widget.parentWidget();
    while (parent && parent != &form && (parent->objectName().isEmpty() || parent->objectName().startsWith(QLatin1String("qt_"))))
        parent = parent->parentWidget();
    const QString owner = parent && parent != &form ? parent->objectName() + QLatin1Char('/') : QString();
    return owner + QString::fromLatin1(widget.metaObject()->className());
}

// A line edit's own margin between its frame and its text.
constexpr int CensusLineEditMargin = 2;
// The Hungarian capitals whose accents reach highest: a label must show
// their tops whatever text it is given.
const QString CensusAccentedCapitals = QStringLiteral("ÖÜŐŰÁ");
// An empty number field is held against a value of the size it takes.
const QString CensusRepresentativeNumber = QStringLiteral("1234,56");

// A number written with the separator given: digits, the separator, digits,
// standing alone (not a part of a version "1.2.3", a date "2026.12.30.", an
// address "127.0.0.1", a list "1,2,3" or a name "v1.5").
QRegularExpression CensusNumberWith(QChar separator)
{
    const QString s = QRegularExpression::escape(QString(separator));
    return QRegularExpression(QStringLiteral("(?<![\\w.,])\\d+%1\\d+(?!\\d|[.,]\\d)").arg(s));
}

// Texts whose figures are no numbers of the program's: the program's
// version, the room numbers of an imported drawing ("1.01"), and item names
// the catalogue's makers give in Hungarian whatever the language.
bool CensusShowsNoNumber(const QString &formName, const QString &control, const QString &text)
{
    static const struct {
        const char *Form;
        const char *Control; // a pattern of the whole control name
        const char *Text;    // a pattern the text holds
    } exempt[] = {
        {"TAboutForm", "Version", ""},
        {"TArchLineReadForm", "RoomTree\\[\\d+,0\\]", ""},
        {"", ".*", "^Csőhéj GEG szerinti vastagság, 0,035 W/mK$"},
        {"", ".*", "^Burkolat R 0,\\d+$"},
        // The renovation documents' texts are the auditor's own words, in
        // the language they were written in.
        {"TRenoDocForm", "DocItemList\\[\\d+\\]", ""},
    };
    for (const auto &e : exempt) {
        if (*e.Form && formName != QLatin1String(e.Form))
            continue;
        const QRegularExpression name(QRegularExpression::anchoredPattern(QString::fromUtf8(e.Control)));
        if (!name.match(control).hasMatch())
            continue;
        if (*e.Text && !QRegularExpression(QString::fromUtf8(e.Text)).match(text).hasMatch())
            continue;
        return true;
    }
    return false;
}

// Whether a part of a widget (in its own coordinates) is in sight in its
// window, or comes into sight as the user scrolls a page that holds it: no
// parent on the way up cuts it, a scrolled page's viewport itself being in
// sight.
bool CensusInSight(const QWidget &widget, QRect part)
{
    const QWidget *w = &widget;
    while (!w->isWindow()) {
        const QWidget *parent = w->parentWidget();
        if (!parent)
            return true;
        part.translate(w->pos());
        const auto *area = qobject_cast<const QAbstractScrollArea *>(parent->parentWidget());
        if (area && area->viewport() == parent) {
            part = parent->geometry();
            w = area;
            continue;
        }
        if (!parent->rect().contains(part))
            return false;
        w = parent;
    }
    return w->rect().contains(part);
}

// The rows a census reads of one list at most.
constexpr int CensusRowsRead = 2000;

// What a title bar takes beside the title: the window's icon, its minimise,
// maximise and close buttons and the margins.
constexpr int CensusTitleBarControls = 120;
// What an item of a dropped list takes beside its text.
constexpr int CensusListItemMargin = 4;

QString CensusFitText(int needed, int has)
{
    return QStringLiteral("does not fit: needs %1 px, has %2 px").arg(needed).arg(has);
}

} // namespace

const QSize FormCensus::CensusWorkArea(1366, 720);

QString FormCensus::FormName(const QWidget &form)
{
    return form.objectName().isEmpty() ? QString::fromLatin1(form.metaObject()->className()) : form.objectName();
}

void FormCensus::NewPass(const QString &language, bool base)
{
    Language = language;
    BasePass = base;
    m_openings.clear();
    NumbersShown.clear();
}

void FormCensus::Add(const QString &formName, const QString &control, const QString &what, const QString &check)
{
    const QString id = formName + QLatin1Char('\n') + control + QLatin1Char('\n') + what;
    if (m_reported.contains(id))
        return;
    m_reported.insert(id);
    Findings.push_back({Language, formName, control, what, check});
}

void FormCensus::SetSettingsKeys(const QSet<QString> &keys)
{
    QStringList names(keys.begin(), keys.end());
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    m_settingsKeys = QRegularExpression(names.isEmpty() ? QString()
                                                        : QStringLiteral("(?<![A-Za-z0-9_])(") + names.join(QLatin1Char('|'))
                                                              + QStringLiteral(")(?![A-Za-z0-9_])"));
}

void FormCensus::CheckWording(const QString &formName, const QString &control, const QString &text)
{
    if (!m_settingsKeys.pattern().isEmpty())
        if (const QRegularExpressionMatch m = m_settingsKeys.match(text); m.hasMatch())
            Add(formName, control, QStringLiteral("names the setting \"%1\": \"%2\"").arg(m.captured(1), text.left(200)),
                QStringLiteral("setting"));
    for (const QString &unit : OtherUnitSpellings(text))
        Add(formName, control, QStringLiteral("spells a unit \"%1\": \"%2\"").arg(unit, text.left(200)),
            QStringLiteral("unit"));
    // A template's mark the program did not fill.
    static const QRegularExpression placeholder(QStringLiteral(R"((%[0-9]*\.?[0-9]*[sdfgu]\b|%[1-9]\b|#ID_[A-Za-z0-9_]+#))"));
    if (const QRegularExpressionMatch m = placeholder.match(text); m.hasMatch())
        Add(formName, control, QStringLiteral("shows the unfilled \"%1\": \"%2\"").arg(m.captured(1), text.left(200)),
            QStringLiteral("placeholder"));
}

void FormCensus::CheckCells(const QString &formName, const QString &control, const TListViewWithHeader &list)
{
    // A list's cell is its column's form of the number: no blank around it,
    // no more decimals than the column sets.
    int read = 0;
    for (QTreeWidgetItemIterator it(const_cast<TListViewWithHeader *>(&list)); *it && read < CensusRowsRead; ++it, ++read)
        for (int c = 0; c < list.columnCount(); ++c) {
            const QString text = (*it)->text(c);
            const QString cell = control + QStringLiteral("[%1,%2]").arg(read).arg(c);
            if (!text.isEmpty() && text != text.trimmed())
                Add(formName, cell, QStringLiteral("pads its text with blanks: \"%1\"").arg(text), QStringLiteral("cell"));
            const TListHeaderFormatCol *column = list.Header()->ColumnOfSection(c);
            if (!column || column->Kind != 2 || text.trimmed().isEmpty())
                continue;
            // The decimals it writes: a fixed column exactly its decimals, a
            // general one at most those (a number below 1 as many
            // significant digits), no scientific form.
            const QString number = text.trimmed();
            static const QRegularExpression plain(QStringLiteral(R"(^-?([0-9]+)(?:[.,]([0-9]+))?$)"));
            const QRegularExpressionMatch m = plain.match(number);
            if (!m.hasMatch() || column->FloatFormat == 1)
                continue;
            const qsizetype decimals = m.captured(2).size();
            qsizetype allowed = column->Digits;
            if (column->FloatFormat == 0 && m.captured(1).toLongLong() == 0 && decimals > 0) {
                const qsizetype zeros = m.captured(2).indexOf(QRegularExpression(QStringLiteral("[1-9]")));
                allowed = std::max<qsizetype>(allowed, zeros + std::max<qsizetype>(column->Digits, 1));
            }
            const bool wrong = column->FloatFormat == 2 ? decimals != allowed : decimals > allowed;
            if (wrong)
                Add(formName, cell,
                    QStringLiteral("shows \"%1\" with %2 decimals where its column (%3.%4%5) sets %6")
                        .arg(number).arg(decimals).arg(column->Precision).arg(column->Digits)
                        .arg(QLatin1Char("gef"[qBound(0, int(column->FloatFormat), 2)])).arg(column->Digits),
                    QStringLiteral("cell"));
        }
}

void FormCensus::CheckText(const QString &formName, const QString &control, const QString &text, bool caption)
{
    Texts.insert(formName + QLatin1Char('/') + control);
    CheckWording(formName, control, text);
    if (CensusHoldsKey(text))
        Add(formName, control, QStringLiteral("shows a key: \"%1\"").arg(text), QStringLiteral("key"));
    // The nth opening of a form is held against the nth of the base pass:
    // one form may open on different items.
    const QString id = formName + QLatin1Char('#') + QString::number(m_openings.value(formName)) + QLatin1Char('/') + control;
    if (BasePass) {
        if (!text.trimmed().isEmpty())
            m_baseTexts.insert(id, text);
    } else if (caption && text.trimmed().isEmpty() && m_baseTexts.contains(id)) {
        Add(formName, control, QStringLiteral("is empty, the base language shows \"%1\"").arg(m_baseTexts.value(id)),
            QStringLiteral("caption"));
    }
}

void FormCensus::CheckNumbers(const QString &formName, const QString &control, const QString &text)
{
    if (text.isEmpty())
        return;
    CheckWording(formName, control, text);
    const QChar wrong = DecimalSeparator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    static const QRegularExpression point = CensusNumberWith(QLatin1Char('.'));
    static const QRegularExpression comma = CensusNumberWith(QLatin1Char(','));
    if (text.contains(DecimalSeparator) && (DecimalSeparator == QLatin1Char('.') ? point : comma).match(text).hasMatch())
        ++NumbersShown[formName];
    if (!text.contains(wrong) || CensusShowsNoNumber(formName, control, text))
        return;
    const QRegularExpressionMatch m = (wrong == QLatin1Char('.') ? point : comma).match(text);
    if (m.hasMatch())
        Add(formName, control, QStringLiteral("shows \"%1\" with \"%2\" as its decimal separator, not \"%3\": \"%4\"")
                                   .arg(m.captured(0), QString(wrong), QString(DecimalSeparator), text.left(200)));
}

void FormCensus::Visit(QWidget &form, const QString &givenName)
{
    const QString formName = givenName.isEmpty() ? FormName(form) : givenName;
    Forms.insert(formName);
    ++m_openings[formName];
    const bool wasVisible = form.isVisible();
    if (!wasVisible)
        form.show();
    QCoreApplication::sendPostedEvents();
    Classes.insert(QString::fromLatin1(form.metaObject()->className()));
    if (OnVisit)
        OnVisit(form);
    CheckWindowSize(form, formName, QString());
    Inspect(form, formName);
    // Each page of each tab widget, as the user would click through them.
    for (QTabWidget *tabs : form.findChildren<QTabWidget *>()) {
        if (tabs->window() != form.window())
            continue;
        const int current = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i) || !tabs->isTabEnabled(i) || i == current)
                continue;
            tabs->setCurrentIndex(i);
            // A scrolled page lays its content out after the page's own
            // layout has run.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents();
            CheckWindowSize(form, formName, QStringLiteral("on page \"%1\"").arg(tabs->tabText(i)));
            Inspect(form, formName);
        }
        tabs->setCurrentIndex(current);
    }
    if (!wasVisible)
        form.hide();
}

QPoint FormCensus::StandInTheMiddle(QWidget &form)
{
    const QPoint was = form.pos();
    const QRect area(QPoint(0, 0), CensusWorkArea);
    form.move(form.pos() + area.center() - form.frameGeometry().center());
    QCoreApplication::sendPostedEvents();
    m_firstFrames.remove(&form);
    CheckWindowSize(form, FormName(form), QString());
    return was;
}

void FormCensus::StandAt(QWidget &form, const QPoint &where)
{
    form.move(where);
    QCoreApplication::sendPostedEvents();
    m_firstFrames.remove(&form);
    CheckWindowSize(form, FormName(form), QString());
}

void FormCensus::Reread(QWidget &form, const QString &state)
{
    const QString formName = FormName(form);
    QCoreApplication::sendPostedEvents();
    CheckWindowSize(form, formName, state.isEmpty() ? QStringLiteral("after a change") : state);
    Inspect(form, formName);
}

void FormCensus::CheckWindowSize(QWidget &form, const QString &formName, const QString &state)
{
    // A window fits the work area of a 1366 x 768 screen under a desktop
    // panel, its title bar included (the census's platform draws none). A
    // window its layout asks to be larger than it is would grow to that
    // size on the screen.
    if (!form.isWindow())
        return;
    const QSize frame = form.frameGeometry().size();
    const int titleBar = frame.height() > form.height() ? 0 : CensusTitleBar;
    // A maximised window (the main window on a laptop's screen) takes the
    // work area of the screen it is on, whatever that is: what has to fit
    // this one is what its layout asks at least.
    QSize outer = form.isMaximized() ? QSize(0, 0) : QSize(frame.width(), frame.height() + titleBar);
    if (form.layout())
        outer = outer.expandedTo(form.minimumSizeHint().boundedTo(form.maximumSize()) + (frame - form.size())
                                 + QSize(0, titleBar));
    Sizes[formName] = Sizes.value(formName).expandedTo(outer);
    const QString where = state.isEmpty() ? QString() : QStringLiteral(" ") + state;
    // Where the window stands now, against where it stood when first
    // shown: placed in the middle of the work area, a window that grows
    // down from its corner would run past the area's bottom.
    const QRect standing(form.frameGeometry().topLeft() - QPoint(0, titleBar), outer);
    if (state.isEmpty() || !m_firstFrames.contains(&form)) {
        m_firstFrames.insert(&form, standing);
    } else {
        const QRect area(QPoint(0, 0), CensusWorkArea);
        const QRect first = m_firstFrames.value(&form);
        const QRect placed = standing.translated(area.center() - first.center());
        if (!area.contains(placed) && outer.width() <= area.width() && outer.height() <= area.height())
            Add(formName, QStringLiteral("(place)"),
                QStringLiteral("leaves the %1 x %2 work area%3 when first shown in its middle: it stands at %4..%5 "
                               "across and %6..%7 down")
                    .arg(area.width()).arg(area.height()).arg(where)
                    .arg(placed.left()).arg(placed.right()).arg(placed.top()).arg(placed.bottom()),
                QStringLiteral("size"));
    }
    if (outer.width() > CensusWorkArea.width() || outer.height() > CensusWorkArea.height())
        Add(formName, QStringLiteral("(size)"),
            QStringLiteral("does not fit the %1 x %2 work area%3: %4 x %5 with its title bar")
                .arg(CensusWorkArea.width()).arg(CensusWorkArea.height()).arg(where).arg(outer.width()).arg(outer.height()),
            QStringLiteral("size"));
    // A title bar draws the title in a bold face beside the window's icon
    // and its three buttons; a narrower window cuts the title.
    QFont bold = form.font();
    bold.setBold(true);
    const int title = QFontMetrics(bold).horizontalAdvance(form.windowTitle().remove(QStringLiteral("[*]")));
    if (!form.windowTitle().isEmpty() && frame.width() < title + CensusTitleBarControls
        && form.maximumWidth() >= title + CensusTitleBarControls)
        Add(formName, QStringLiteral("(caption)"),
            CensusFitText(title + CensusTitleBarControls, frame.width())
                + QStringLiteral(" for its title \"%1\"").arg(form.windowTitle()),
            QStringLiteral("title"));
}

void FormCensus::CheckComboTexts(const QString &formName, const QString &control, QComboBox &combo)
{
    // The text field of the closed box, where the chosen item's text and
    // icon are drawn.
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    option.frame = combo.hasFrame();
    option.iconSize = combo.iconSize();
    const int field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo).width();
    const int current = combo.currentIndex();
    for (int i = 0; i < std::min(combo.count(), 200); ++i) {
        const QString text = combo.itemText(i);
        if (text.isEmpty())
            continue;
        const int icon = combo.itemIcon(i).isNull() ? 0 : combo.iconSize().width() + 4;
        const int needed = combo.fontMetrics().horizontalAdvance(text) + 2 + icon;
        if (needed <= field)
            continue;
        // The item chosen (quietly: the form does not react), its tooltip
        // asked as the pointer resting on the box asks it.
        bool shown = false;
        {
            const QSignalBlocker quiet(&combo);
            combo.setCurrentIndex(i);
            QToolTip::hideText();
            const QPoint at = combo.rect().center();
            QHelpEvent help(QEvent::ToolTip, at, combo.mapToGlobal(at));
            QApplication::sendEvent(&combo, &help);
            shown = QToolTip::isVisible() && QToolTip::text().contains(text);
            QToolTip::hideText();
            combo.setCurrentIndex(current);
        }
        if (!shown)
            Add(formName, control + QStringLiteral("[%1]").arg(i),
                CensusFitText(needed, field) + QStringLiteral(" for \"%1\", and no tooltip shows it").arg(text),
                QStringLiteral("combo"));
    }
    // The list it drops, as a click drops it, shows every item whole.
    if (combo.count() == 0 || !combo.isEnabled())
        return;
    int widest = 0;
    QString longest;
    for (int i = 0; i < std::min(combo.count(), 200); ++i) {
        const int icon = combo.itemIcon(i).isNull() ? 0 : combo.iconSize().width() + 4;
        const int width = combo.view()->fontMetrics().horizontalAdvance(combo.itemText(i)) + icon;
        if (width > widest) {
            widest = width;
            longest = combo.itemText(i);
        }
    }
    {
        const QSignalBlocker quiet(&combo);
        combo.showPopup();
        const int has = combo.view()->viewport()->width();
        combo.hidePopup();
        if (has < widest + CensusListItemMargin)
            Add(formName, control + QStringLiteral(".list"),
                CensusFitText(widest + CensusListItemMargin, has) + QStringLiteral(" for \"%1\" in the list it drops").arg(longest),
                QStringLiteral("combo"));
    }
}

void FormCensus::CheckTabsReachable(const QString &formName, const QString &control, QTabWidget &tabs)
{
    QTabBar *bar = tabs.tabBar();
    // The arrows on the bar, Ctrl+Tab (the bar hidden too) and the wheel
    // pass over disabled tabs only: a hidden tab left enabled brings up its
    // page without its tab.
    for (int i = 0; i < tabs.count(); ++i)
        if (!tabs.isTabVisible(i) && tabs.isTabEnabled(i))
            Add(formName, control + QStringLiteral(".tab[%1]").arg(i),
                QStringLiteral("the hidden tab \"%1\" is still reached by the keyboard and the wheel: it is not disabled")
                    .arg(CensusDrawnText(tabs.tabText(i))),
                QStringLiteral("tab"));
    // A form that chooses its page itself (by a kind, a wizard's step)
    // shows no tabs: nothing to reach there.
    if (!bar->isVisibleTo(&tabs))
        return;
    // Scroll arrows reach every tab, as far as the bar with its arrows is
    // in sight.
    const bool arrows = bar->usesScrollButtons() && CensusInSight(*bar, bar->rect());
    for (int i = 0; i < tabs.count() && !arrows; ++i) {
        if (!tabs.isTabVisible(i))
            continue;
        const QRect tab = bar->tabRect(i);
        if (!bar->rect().contains(tab) || !CensusInSight(*bar, tab))
            Add(formName, control + QStringLiteral(".tab[%1]").arg(i),
                QStringLiteral("cannot be reached: the tab \"%1\" stands at %2..%3 across a bar %4 px wide%5")
                    .arg(CensusDrawnText(tabs.tabText(i))).arg(tab.left()).arg(tab.right()).arg(bar->width())
                    .arg(bar->usesScrollButtons() ? QStringLiteral(" whose arrows are out of sight")
                                                  : QStringLiteral(" without arrows")),
                QStringLiteral("tab"));
    }
    // The keys that reach a tab (Ctrl+Tab, the arrows on the bar) need a bar
    // that takes the focus.
    if (!(bar->focusPolicy() & Qt::TabFocus))
        Add(formName, control, QStringLiteral("its tabs cannot be reached by the keyboard: the bar takes no focus"),
            QStringLiteral("tab"));
}

void FormCensus::CheckAccentRoom(const QString &formName, const QString &control, const QLabel &label)
{
    // Where the label draws its first line (as its paint does: inside its
    // contents and margin, placed by its alignment); the accents of the
    // capitals stand at the probe's top above the line's baseline, and
    // drawing stops at the label's own top edge.
    const QFontMetrics metrics = label.fontMetrics();
    const QRect inside = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    int flags = int(label.alignment());
    if (label.wordWrap())
        flags |= Qt::TextWordWrap;
    const QRect block = metrics.boundingRect(inside, flags, CensusDrawnText(label.text()));
    const int accents = metrics.tightBoundingRect(CensusAccentedCapitals).top();
    const int top = block.top() + metrics.ascent() + accents;
    if (top < 0)
        Add(formName, control,
            QStringLiteral("cuts the accents of capitals (\"%1\"): their tops stand %2 px above the label, %3 px tall")
                .arg(CensusAccentedCapitals).arg(-top).arg(label.height()),
            QStringLiteral("accent"));
}

void FormCensus::Inspect(QWidget &form, const QString &formName)
{
    CheckText(formName, QStringLiteral("(caption)"), form.windowTitle());
    // A dialog's title bar is never blank.
    if (form.isWindow() && form.windowTitle().trimmed().isEmpty())
        Add(formName, QStringLiteral("(caption)"), QStringLiteral("is empty"), QStringLiteral("caption"));
    for (QAction *action : form.findChildren<QAction *>()) {
        if (action->isSeparator() || !action->isVisible() || action->objectName().isEmpty())
            continue;
        CheckText(formName, action->objectName(), action->text());
    }
    // A control's own reading (a dropped list) may change the form's
    // children: each is held by a guarded pointer.
    const QList<QWidget *> children = form.findChildren<QWidget *>();
    const QList<QPointer<QWidget>> guarded(children.begin(), children.end());
    for (const QPointer<QWidget> &held : guarded) {
        QWidget *widget = held.data();
        if (!widget || widget->window() != form.window() || !widget->isVisibleTo(&form))
            continue;
        const QString name = CensusControlName(form, *widget);
        Controls.insert(formName + QLatin1Char('/') + name);
        CheckNumbers(formName, name + QStringLiteral(".toolTip"), widget->toolTip());
        if (auto *status = qobject_cast<QStatusBar *>(widget))
            CheckNumbers(formName, name, status->currentMessage());
        // A chart writes its axes' numbers in the language's form.
        if (auto *chartView = qobject_cast<QChartView *>(widget); chartView && chartView->chart()) {
            ++ChartsRead;
            if (!chartView->chart()->localizeNumbers())
                Add(formName, name, QStringLiteral("writes its axes' numbers with \".\" whatever the language"));
        }
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            const QString text = label->text();
            const bool rich = label->textFormat() == Qt::RichText
                              || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
            if (rich) {
                QTextDocument document;
                document.setHtml(text);
                CheckText(formName, name, document.toPlainText(), false);
                CheckNumbers(formName, name, document.toPlainText());
                continue;
            }
            CheckText(formName, name, text, false);
            CheckNumbers(formName, name, text);
            if (text.isEmpty() || !label->pixmap().isNull())
                continue;
            CheckAccentRoom(formName, name, *label);
            if (label->wordWrap())
                continue;
            const int needed = CensusTextWidth(*label, text) + 2 * label->margin() + std::max(0, label->indent());
            const int has = label->contentsRect().width();
            if (has < needed)
                Add(formName, name, CensusFitText(needed, has) + QStringLiteral(" for \"%1\"").arg(text), QStringLiteral("label"));
        } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            // The text it holds, or for an empty number field a value of the
            // size such fields take, inside the frame and the text margins.
            // The editors of spin boxes, combo boxes and list cells are
            // sized by their owners.
            if (edit->echoMode() == QLineEdit::Normal)
                CheckNumbers(formName, name, edit->text());
            if (edit->echoMode() != QLineEdit::Normal || !edit->objectName().size()
                || edit->objectName().startsWith(QLatin1String("qt_"))
                || (edit->parentWidget() && qobject_cast<QAbstractItemView *>(edit->parentWidget()->parentWidget())))
                continue;
            QString text = edit->text();
            if (text.isEmpty() && qobject_cast<const QDoubleValidator *>(edit->validator()))
                text = CensusRepresentativeNumber;
            else if (text.isEmpty() && qobject_cast<const QIntValidator *>(edit->validator()))
                text = QStringLiteral("1234");
            if (text.isEmpty())
                continue;
            const QMargins margins = edit->textMargins();
            const int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
            const int has = edit->contentsRect().width() - 2 * frame - 2 * CensusLineEditMargin - margins.left() - margins.right();
            const int needed = edit->fontMetrics().horizontalAdvance(text);
            if (has < needed)
                Add(formName, name, CensusFitText(needed, has) + QStringLiteral(" for \"%1\"").arg(text), QStringLiteral("field"));
        } else if (auto *check = qobject_cast<QCheckBox *>(widget)) {
            CheckText(formName, name, check->text());
            if (!check->text().isEmpty() && check->width() < check->sizeHint().width())
                Add(formName, name, CensusFitText(check->sizeHint().width(), check->width()) + QStringLiteral(" for \"%1\"").arg(check->text()), QStringLiteral("choice"));
        } else if (auto *radio = qobject_cast<QRadioButton *>(widget)) {
            CheckText(formName, name, radio->text());
            if (!radio->text().isEmpty() && radio->width() < radio->sizeHint().width())
                Add(formName, name, CensusFitText(radio->sizeHint().width(), radio->width()) + QStringLiteral(" for \"%1\"").arg(radio->text()), QStringLiteral("choice"));
        } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
            CheckText(formName, name, button->text());
            if (button->text().isEmpty())
                continue;
            // The text and the icon inside the button's frame and margin.
            QStyle *style = button->style();
            int needed = CensusTextWidth(*button, button->text()) + style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button)
                         + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
            if (!button->icon().isNull())
                needed += button->iconSize().width() + 4;
            if (button->menu())
                needed += style->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, button);
            if (button->width() < needed)
                Add(formName, name, CensusFitText(needed, button->width()) + QStringLiteral(" for \"%1\"").arg(button->text()), QStringLiteral("button"));
        } else if (auto *tool = qobject_cast<QToolButton *>(widget)) {
            if (tool->toolButtonStyle() != Qt::ToolButtonIconOnly || tool->icon().isNull())
                CheckText(formName, name, tool->text());
        } else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
            CheckText(formName, name, group->title());
            if (group->title().isEmpty())
                continue;
            int needed = CensusTextWidth(*group, group->title()) + 12;
            if (group->isCheckable())
                needed += group->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, group) + 4;
            if (group->width() < needed)
                Add(formName, name, CensusFitText(needed, group->width()) + QStringLiteral(" for \"%1\"").arg(group->title()), QStringLiteral("group"));
        } else if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i))
                    CheckText(formName, name + QStringLiteral(".tab[%1]").arg(i), tabs->tabText(i));
            CheckTabsReachable(formName, name, *tabs);
        } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            for (int i = 0; i < std::min(combo->count(), 200); ++i) {
                CheckText(formName, name + QStringLiteral("[%1]").arg(i), combo->itemText(i), false);
                CheckNumbers(formName, name + QStringLiteral("[%1]").arg(i), combo->itemText(i));
            }
            if (combo->isEditable())
                CheckNumbers(formName, name, combo->currentText());
            // A list of a field one types a number into: an entry that stands
            // for a value (the project's, the hour's) says which, never by a
            // symbol of a few letters.
            static const QRegularExpression symbol(QStringLiteral("^\\p{Ll}{1,3}$"));
            if (combo->isEditable()) {
                for (int i = 0; i < std::min(combo->count(), 200); ++i)
                    if (symbol.match(combo->itemText(i).trimmed()).hasMatch())
                        Add(formName, name + QStringLiteral("[%1]").arg(i),
                            QStringLiteral("offers the symbol \"%1\" where a value belongs").arg(combo->itemText(i)),
                            QStringLiteral("abbreviation"));
            }
            CheckComboTexts(formName, name, *combo);
        } else if (auto *header = qobject_cast<QHeaderView *>(widget)) {
            QAbstractItemModel *model = header->model();
            if (!model)
                continue;
            const QString view = CensusControlName(form, *header->parentWidget());
            for (int i = 0; i < header->count(); ++i) {
                if (header->isSectionHidden(i))
                    continue;
                const QString text = model->headerData(i, header->orientation(), Qt::DisplayRole).toString();
                const QString column = view + QStringLiteral(".header[%1]").arg(i);
                CheckText(formName, column, text);
                if (header->orientation() != Qt::Horizontal || text.isEmpty() || header->sectionSize(i) == 0)
                    continue;
                // The last column reaches to the view's edge when it stretches.
                if (header->stretchLastSection() && header->visualIndex(i) == header->count() - 1)
                    continue;
                const int needed = CensusTextWidth(*header, text)
                                   + 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
                if (header->sectionSize(i) < needed)
                    Add(formName, column, CensusFitText(needed, header->sectionSize(i)) + QStringLiteral(" for \"%1\"").arg(text),
                        QStringLiteral("header"));
            }
        } else if (auto *tree = qobject_cast<QTreeWidget *>(widget)) {
            if (auto *list = dynamic_cast<TListViewWithHeader *>(tree))
                CheckCells(formName, name, *list);
            for (int i = 0; i < std::min(tree->topLevelItemCount(), 200); ++i)
                for (int c = 0; c < tree->columnCount(); ++c)
                    CheckText(formName, name + QStringLiteral("[%1,%2]").arg(i).arg(c), tree->topLevelItem(i)->text(c), false);
            // Every row's numbers, those of the subgroups too.
            int read = 0;
            for (QTreeWidgetItemIterator it(tree); *it && read < CensusRowsRead; ++it, ++read)
                for (int c = 0; c < tree->columnCount(); ++c) {
                    CheckNumbers(formName, name + QStringLiteral("[%1,%2]").arg(read).arg(c), (*it)->text(c));
                    CheckNumbers(formName, name + QStringLiteral("[%1,%2].toolTip").arg(read).arg(c), (*it)->toolTip(c));
                }
        } else if (auto *list = qobject_cast<QListWidget *>(widget)) {
            for (int i = 0; i < std::min(list->count(), 200); ++i)
            {
                CheckText(formName, name + QStringLiteral("[%1]").arg(i), list->item(i)->text(), false);
                CheckNumbers(formName, name + QStringLiteral("[%1]").arg(i), list->item(i)->text());
            }
        } else if (auto *table = qobject_cast<QTableWidget *>(widget)) {
            for (int r = 0; r < std::min(table->rowCount(), 200); ++r)
                for (int c = 0; c < table->columnCount(); ++c)
                    if (QTableWidgetItem *item = table->item(r, c)) {
                        CheckText(formName, name + QStringLiteral("[%1,%2]").arg(r).arg(c), item->text(), false);
                        CheckNumbers(formName, name + QStringLiteral("[%1,%2]").arg(r).arg(c), item->text());
                    }
        } else if (auto *view = qobject_cast<QAbstractItemView *>(widget); view && view->model()) {
            // A view on a model of its own: the numbers of its first level.
            const QAbstractItemModel *model = view->model();
            for (int r = 0; r < std::min(model->rowCount(), CensusRowsRead); ++r)
                for (int c = 0; c < model->columnCount(); ++c)
                    CheckNumbers(formName, name + QStringLiteral("[%1,%2]").arg(r).arg(c),
                                 model->index(r, c).data(Qt::DisplayRole).toString());
        }
    }
}
