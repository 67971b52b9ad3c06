/*
 * Shows a combo box's long list, or nodes supplied by the caller, as a tree to choose from.
 * PrepareComboItems splits and sorts the texts and joins words that go together, and
 * BuildFromComboBox turns neighbours with equal leading parts into groups of up to two levels.
 * Double click and the keys caught by eventFilter lead to ChooseSelected, which records the choice
 * and ends the dialog. Node data ties it together: 0 marks a group, so nodes meant to be chosen
 * need another value.
 */
#include "TreeForComboForm.h"

#include "core/Languages.h"
#include "core/Messages.h"
#include "core/TextHelpers.h"
#include "widgets/FormPlacement.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

// ---------------------------------------------------------------------------
// Grouping the combo box's texts

namespace {

// Cuts at the first two blanks only: "A B C D" gives "A", "B" and "C D". A text without blanks is
// one part, and an empty text has none.
void Split(TComboItem &item)
{
    QString rest = item.Text;
    item.PartCount = 0;
    for (int i = 0; i < 2; ++i) {
        const qsizetype blank = rest.indexOf(QLatin1Char(' '));
        if (blank < 0)
            break;
        item.Parts[size_t(item.PartCount++)] = rest.left(blank);
        rest = rest.mid(blank + 1);
    }
    if (!rest.isEmpty())
        item.Parts[size_t(item.PartCount++)] = rest;
}

// How many leading parts of a equal b's, the last part of a never counted.
int Shared(const TComboItem &a, const TComboItem &b)
{
    // The last part is left out because it becomes the leaf's own text, so the result is at most
    // 2. The end record has no parts and therefore shares 0 with its neighbour.
    int n = 0;
    while (n < a.PartCount - 1 && QString::localeAwareCompare(a.Parts[size_t(n)], b.Parts[size_t(n)]) == 0)
        ++n;
    return n;
}

// The length of the whole words, each with its blank, that the last parts of
// a and b (at a's last position) begin with alike.
qsizetype CommonWordPrefix(const TComboItem &a, const TComboItem &b)
{
    // The last part of a must exist, so PartCount has to be at least 1; RefinePass calls this only
    // for a run whose first record has two parts or more.
    const size_t k = size_t(a.PartCount - 1);
    QString x = a.Parts[k];
    QString y = b.Parts[k];
    qsizetype result = 0;
    for (;;) {
        // Adding 1 makes p the word's length with its blank, and 0 when no blank is left. The
        // final word is thus never counted: "steel pipe 20" and "steel pipe 25" give 6 + 5 = 11,
        // and something always remains for the leaf.
        const qsizetype p = x.indexOf(QLatin1Char(' ')) + 1;
        if (p == 0 || y.indexOf(QLatin1Char(' ')) + 1 != p || QStringView(x).left(p) != QStringView(y).left(p))
            break;
        result += p;
        x.remove(0, p);
        y.remove(0, p);
    }
    return result;
}

// A first word that always comes with the same second word makes one group
// of both.
void MergePass(std::vector<TComboItem> &r, int n)
{
    // A run from s to h - 1 holds records that share at least their first part, and m is the
    // smallest number of parts shared within it. The run closes when a record shares nothing with
    // the one before; the end record closes the last run.
    int s = 0;
    int m = 2;
    for (int h = 1; h <= n; ++h) {
        const int o = Shared(r[size_t(h)], r[size_t(h - 1)]);
        if (o != 0) {
            m = std::min(m, o);
            continue;
        }
        // A single record also has m = 2, hence the length check. "Pipe DN 20" and "Pipe DN 25"
        // alone under "Pipe" become "Pipe DN" + "20" and "Pipe DN" + "25", which saves a level
        // holding just one group. A first record "Pipe DN" ends up as a single part.
        if (m == 2 && h - 1 > s) {
            for (int i = s; i <= h - 1; ++i) {
                TComboItem &c = r[size_t(i)];
                c.Parts[0] = c.Parts[0] + QLatin1Char(' ') + c.Parts[1];
                c.Parts[1] = c.Parts[2];
                c.Parts[2].clear();
                --c.PartCount;
            }
        }
        s = h;
        m = 2;
    }
}

// Words that a whole run's last parts begin with move into its group text.
int RefinePass(std::vector<TComboItem> &r, int n)
{
    // Here a run is a stretch of records that agree in all parts but the last; d is that number of
    // parts for the run's first record. It must follow MergePass, since it works on the part
    // counts that pass leaves behind.
    int s = 0;
    int d = r[0].PartCount - 1;
    int t = 0;
    for (int l = 1; l <= n; ++l) {
        t = Shared(r[size_t(l)], r[size_t(l - 1)]);
        if (t != 0 && t == d)
            continue;
        if (d > t && l - 1 > s) {
            // Comparing just the run's first and last record relies on the sort by text, which
            // places the others between them.
            const qsizetype b = CommonWordPrefix(r[size_t(s)], r[size_t(l - 1)]);
            if (b > 0) {
                for (int i = s; i <= l - 1; ++i) {
                    TComboItem &c = r[size_t(i)];
                    QString &last = c.Parts[size_t(c.PartCount - 1)];
                    QString &before = c.Parts[size_t(c.PartCount - 2)];
                    // The blank at the end of the moved words stays in the group text: "Valve
                    // ball" with leaves "brass 20" and "brass 25" has b = 6 and becomes "Valve
                    // ball brass " with "20" and "25". Each record of the run gets the same group
                    // text, so BuildFromComboBox still sees them as one group.
                    before = before + QLatin1Char(' ') + last.left(b);
                    last.remove(0, b);
                }
            }
        }
        s = l;
        d = r[size_t(l)].PartCount - 1;
    }
    return t;
}

} // namespace

std::vector<TComboItem> PrepareComboItems(const QStringList &texts)
{
    std::vector<TComboItem> r;
    r.reserve(size_t(texts.size()) + 1);
    for (int i = 0; i < texts.size(); ++i) {
        TComboItem item;
        item.Index = i;
        item.Text = texts[i];
        Split(item);
        r.push_back(std::move(item));
    }
    // Equal names must stand next to each other for grouping, and the stable sort keeps duplicates
    // in their combo box order. Index remembers the original position, as the sorted one is of no
    // use to the combo box.
    std::stable_sort(r.begin(), r.end(), [](const TComboItem &a, const TComboItem &b) { return a.Text < b.Text; });
    // The end record has no parts, so the passes can compare the last real record with a successor
    // and close its run without a special case.
    TComboItem end;
    end.Index = int(texts.size());
    r.push_back(end);
    const int n = int(texts.size());
    // RefinePass reads r[0] as a real record, so an empty list skips the passes and returns the
    // end record alone.
    if (n > 0) {
        MergePass(r, n);
        RefinePass(r, n);
    }
    return r;
}

// ---------------------------------------------------------------------------
// The window

TTreeForComboForm::TTreeForComboForm(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TTreeForComboForm"));
    SetFormHelpContext(this, HelpContext);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Típusválaszték"));
    resize(392, 405);

    TreeView = new QTreeWidget(this);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    TreeView->setColumnCount(1);
    TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView->setSortingEnabled(false);
    // The dialog sees the tree's key presses first, so that Enter, Space and Escape get the
    // meaning eventFilter gives them.
    TreeView->installEventFilter(this);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedHeight(20);
    SearchText = new QLineEdit(panel);
    SearchText->setObjectName(QStringLiteral("SearchText"));
    SearchButton = new QPushButton(QStringLiteral("Keres"), panel);
    SearchButton->setObjectName(QStringLiteral("SearchButton"));
    SearchButton->setFixedWidth(75);
    // Neither is a default button: Enter in the search line does nothing.
    SearchButton->setAutoDefault(false);
    SearchButton->setDefault(false);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(SearchText);
    row->addWidget(SearchButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(TreeView);
    layout->addWidget(panel);

    connect(TreeView, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // A group only opens or closes, as the tree does by itself.
        if (item && NodeData(item) != 0)
            ChooseSelected();
    });
    connect(SearchButton, &QPushButton::clicked, this, &TTreeForComboForm::SearchButtonClick);

    TranslateForm(Languages(), this);
    // This comes before PlaceAt, which uses the window's height at that moment to decide between
    // below and above.
    ReadFormPlacement(this);
}

TTreeForComboForm::~TTreeForComboForm()
{
    WriteFormPlacement(this);
}

int TTreeForComboForm::NodeData(const QTreeWidgetItem *node)
{
    // A null node and a node without data both give 0, the same as a group, so neither can be
    // chosen.
    return node ? node->data(0, Qt::UserRole).toInt() : 0;
}

void TTreeForComboForm::SetNodeData(QTreeWidgetItem *node, int data)
{
    node->setData(0, Qt::UserRole, data);
}

QTreeWidgetItem *TTreeForComboForm::GroupPathNode(QTreeWidget *tree, QString path, const QString &separator)
{
    QTreeWidgetItem *parent = nullptr;
    while (!path.isEmpty()) {
        // CutToken takes the next part off path, which is why path is passed by value: the
        // caller's string stays whole while the loop runs until nothing is left.
        const QString part = CutToken(path, separator, true);
        QTreeWidgetItem *found = nullptr;
        const int count = parent ? parent->childCount() : tree->topLevelItemCount();
        for (int i = 0; i < count && !found; ++i) {
            QTreeWidgetItem *node = parent ? parent->child(i) : tree->topLevelItem(i);
            // A leaf with the same text is passed over, as children must go under a group. For
            // "Pipes" then "Steel" the search for "Steel" looks only among the children of
            // "Pipes".
            if (NodeData(node) == 0 && node->text(0) == part)
                found = node;
        }
        if (!found) {
            found = parent ? new QTreeWidgetItem(parent, {part}) : new QTreeWidgetItem(tree, {part});
            SetNodeData(found, 0);
        }
        parent = found;
    }
    return parent;
}

std::unique_ptr<TTreeForComboForm> TTreeForComboForm::CreateFromItems(QWidget *owner, QComboBox *comboBox)
{
    auto form = std::make_unique<TTreeForComboForm>(owner);
    // The combo box must be set before BuildFromComboBox, which reads its items from there.
    form->ComboBox = comboBox;
    form->BuildFromComboBox();
    const QPoint origin = comboBox->mapToGlobal(QPoint(0, 0));
    form->PlaceAt(origin.x(), origin.y(), comboBox->height());
    return form;
}

std::unique_ptr<TTreeForComboForm> TTreeForComboForm::CreateAt(QWidget *owner, int height, int top, int left)
{
    auto form = std::make_unique<TTreeForComboForm>(owner);
    form->PlaceAt(left, top, height);
    return form;
}

void TTreeForComboForm::PlaceAt(int left, int top, int height)
{
    const QScreen *screen = QGuiApplication::screenAt(QPoint(left, top));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // QRect::bottom is the last row inside the rectangle, so 1 is added to get the edge.
    const int screenHeight = screen ? screen->geometry().bottom() + 1 : 0;
    const int windowHeight = this->height();
    // With a screen edge of 1080, a field at 800 that is 20 high and a window height of 405, 800 +
    // 405 + 20 = 1225 does not fit, so the window goes above, to 395. Without a screen the edge is
    // 0, which also gives the place above for ordinary coordinates.
    if (screenHeight < top + windowHeight + height)
        move(left, top - windowHeight);
    else
        move(left, top + height);
}

void TTreeForComboForm::BuildFromComboBox()
{
    QStringList texts;
    for (int i = 0; i < ComboBox->count(); ++i)
        texts << ComboBox->itemText(i);
    const std::vector<TComboItem> r = PrepareComboItems(texts);
    const int n = int(texts.size());

    // The open group of the top level and of the second level.
    QTreeWidgetItem *g[2] = {nullptr, nullptr};
    // How many parts the next record shares with this one; the last record
    // keeps the count of the one before it (a single record: none).
    int t = 0;
    // Here i is the position of the next record and rec the one being placed. "A B 1", "A B 2", "A
    // C" give group A holding group B with leaves "1" and "2", then leaf "C" directly under A.
    for (int i = 1; i <= n; ++i) {
        const TComboItem &rec = r[size_t(i - 1)];
        if (i < n)
            t = Shared(r[size_t(i)], rec);
        int p = 0;
        // First go down through the groups already open that match this record's parts; p ends as
        // the depth reached.
        while (p < rec.PartCount - 1 && p < 2 && g[p] && g[p]->text(0) == rec.Parts[size_t(p)])
            ++p;
        // A new group is opened only for parts the next record shares too, so a name that stands
        // alone becomes a plain leaf rather than a group with one child.
        while (p < rec.PartCount - 1 && p < t) {
            auto *node = new QTreeWidgetItem;
            node->setText(0, rec.Parts[size_t(p)]);
            SetNodeData(node, 0);
            if (p == 0) {
                TreeView->addTopLevelItem(node);
                g[0] = node;
                // The old second-level group belongs to the previous top-level group; kept, it
                // could take in records with the same second part but another first one.
                g[1] = nullptr;
            } else {
                g[0]->addChild(node);
                g[1] = node;
            }
            ++p;
        }
        auto *leaf = new QTreeWidgetItem;
        if (p == 0) {
            leaf->setText(0, rec.Text);
            TreeView->addTopLevelItem(leaf);
        } else {
            QStringList rest;
            // The parts not covered by groups form the leaf's text; for "A C" under A that is "C".
            for (int k = p; k < rec.PartCount; ++k)
                rest << rec.Parts[size_t(k)];
            leaf->setText(0, rest.join(QLatin1Char(' ')));
            g[p - 1]->addChild(leaf);
        }
        // The 1 is added so that the combo box's item 0 does not look like a group.
        SetNodeData(leaf, rec.Index + 1);
    }

    // Among items with the same text findText returns the first one, so that leaf gets selected.
    const int k = ComboBox->findText(ComboBox->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (k >= 0) {
        QTreeWidgetItemIterator it(TreeView);
        for (; *it; ++it) {
            if (NodeData(*it) == k + 1) {
                for (QTreeWidgetItem *up = (*it)->parent(); up; up = up->parent())
                    up->setExpanded(true);
                TreeView->setCurrentItem(*it);
                break;
            }
        }
    } else if (TreeView->topLevelItemCount() == 1) {
        TreeView->topLevelItem(0)->setExpanded(true);
    }
}

void TTreeForComboForm::ChooseSelected()
{
    QTreeWidgetItem *node = TreeView->currentItem();
    const int data = NodeData(node);
    if (!node || data == 0)
        return;
    if (ComboBox) {
        // Blocking the signals keeps the combo box's change handlers from running while this
        // dialog is still open.
        const QSignalBlocker blocker(ComboBox);
        ComboBox->setCurrentIndex(data - 1);
    }
    // In the combo box variant this is just the leaf's remaining words, not the item's full text,
    // and SelectedGroup names the direct parent only. Both are set before done ends the dialog.
    SelectedText = node->text(0);
    SelectedGroup = node->parent() ? node->parent()->text(0) : QString();
    done(IDOK);
}

void TTreeForComboForm::SearchButtonClick()
{
    if (SearchText->text().isEmpty())
        return;
    const QLocale locale;
    const QString needle = locale.toUpper(SearchText->text());
    QTreeWidgetItemIterator it(TreeView);
    // The search begins after the selected node, so pressing the button again goes on to the next
    // match. It does not wrap: past the last match the selection stays put. Groups are searched as
    // well as leaves, and closed groups are not skipped.
    if (QTreeWidgetItem *selected = TreeView->currentItem()) {
        while (*it && *it != selected)
            ++it;
        if (*it)
            ++it;
    }
    for (; *it; ++it) {
        if (locale.toUpper((*it)->text(0)).contains(needle)) {
            for (QTreeWidgetItem *up = (*it)->parent(); up; up = up->parent())
                up->setExpanded(true);
            TreeView->setCurrentItem(*it);
            TreeView->scrollToItem(*it);
            return;
        }
    }
}

bool TTreeForComboForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != TreeView || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Escape) {
        done(IDCANCEL);
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)
        return false;
    QTreeWidgetItem *node = TreeView->currentItem();
    // Returning true swallows the key even with nothing selected, so it goes no further than this
    // filter.
    if (!node)
        return true;
    if (NodeData(node) != 0)
        ChooseSelected();
    else
        node->setExpanded(!node->isExpanded());
    return true;
}
