// The bill of materials' dialogs driven by their controls, and the
// cost-estimate export starting a stand-in program that records its
// arguments.

#include "model/usedmaterial/UsedMaterial.h"
#include "ui/printing/usedmaterial/UsedMaterialChooser.h"
#include "ui/printing/usedmaterial/UsedMaterialExports.h"
#include "ui/printing/usedmaterial/UsedMaterialsExportForm.h"
#include "ui/printing/usedmaterial/UsedMaterialsPrintingForm.h"

#include "support/ReportTestSupport.h"
#include "support/TestSupport.h"

#include "core/Languages.h"
#include "core/Messages.h"
#include "storage/DataModuleForm.h"
#include "storage/ProgramOptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QRectF>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cmath>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// The fixture builds one bill of four lines for each test. GoogleTest makes a new fixture object
// per test, so marks that one test leaves on the lines do not reach the next. The texts the tests
// look for depend on both languages being English, which is why they are chosen before the bill is
// filled.
class UsedMaterialFormsTest : public ReportTest {
protected:
    UsedMaterialFormsTest()
    {
        EXPECT_TRUE(SelectEnglishUserInterface(true));
        // The printed texts come in the document language.
        Languages().SelectSecondLanguage(QStringLiteral("English"));
        // Two pipes of one catalogue item, a second pipe family and a valve
        // without a cost-estimate code.
        const auto add = [this](qint32 type, const char *name, const char *catalogue, float quantity,
                                const char *unit, const char *code) {
            TUsedMaterialItem line(type, QString::fromUtf8(name), QString::fromUtf8(catalogue), quantity,
                                   QString::fromUtf8(unit));
            // The constructor takes no cost-estimate code, so the code is set here, before the
            // line is handed to the bill.
            line.EstimateCode = QString::fromUtf8(code);
            bill.AddItem(line);
        };
        // 12.5 has an exact float value, so it can be looked for as "12.5 m" in the PDF and as
        // "12,5" in the export file without rounding trouble.
        add(3, "Acélcső DN20", "Acélcső", 12.5f, "m", "C-20");
        add(3, "Acélcső DN15", "Acélcső", 4, "m", "C-15");
        add(3, "Rézcső 18x1", "Rézcső", 6, "m", "R-18");
        // The missing code shows up in three places: the remark behind the name in the chooser,
        // the "1 of the 4" note before the export, and the empty first field of the exported row.
        add(4, "Termosztatikus szelep DN15 egyenes", "Termosztatikus szelep", 2, "db", "");
        bill.Finish(nullptr);
    }

    // Walks the whole tree, folded branches included, parents before children, and returns the
    // first node whose first column equals the text exactly. That is why "Acélcső" finds the
    // catalogue group and not the line "Acélcső DN20". Returns null when there is no such node.
    static QTreeWidgetItem *Node(QTreeWidget *tree, const QString &text)
    {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == text)
                return *it;
        return nullptr;
    }
    // The states the tests expect are 1 for marked, 2 for partly marked and 3 for unmarked. A
    // missing node gives 0, so the comparison fails with a message instead of following a null
    // pointer.
    static int StateOf(QTreeWidget *tree, const QString &text)
    {
        QTreeWidgetItem *node = Node(tree, text);
        return node ? UsedMaterialNodeState(node) : 0;
    }

    // The dialogs write the user's choice into this object, and the tests read it back from Items
    // after OK. As a member it outlives the forms, which are locals of the test bodies.
    TUsedMaterial bill;
};

TEST_F(UsedMaterialFormsTest, TheChooserMarksLinesAndGroupsByDoubleClick)
{
    TUsedMaterialsExportForm form(nullptr, bill);
    auto *tree = form.findChild<QTreeWidget *>(QStringLiteral("ItemView"));
    auto *all = form.findChild<QRadioButton *>(QStringLiteral("AllButton"));
    auto *selected = form.findChild<QRadioButton *>(QStringLiteral("SelectedButton"));
    auto *ok = form.findChild<QPushButton *>(QStringLiteral("OK"));
    ASSERT_TRUE(tree && all && selected && ok);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Materials used"));
    // Type groups, catalogue items, lines; the line without a code is marked.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    // Two groups at the top because the bill has two types: 3, shown as Pipes, with three lines,
    // and 4 with the valve.
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Pipes"));
    const QString valve = QStringLiteral("Termosztatikus szelep DN15 egyenes (no cost-estimate code)");
    ASSERT_NE(Node(tree, valve), nullptr);
    EXPECT_TRUE(all->isChecked());

    // Without Shift a group only folds.
    QTreeWidgetItem *copper = Node(tree, QStringLiteral("Acélcső"));
    ASSERT_NE(copper, nullptr);
    // The flag is set directly and the handler called directly, so the outcome does not depend on
    // a real keyboard or mouse.
    form.Chooser->ShiftHeld = false;
    form.Chooser->ItemDblClick(copper);
    EXPECT_EQ(UsedMaterialNodeState(copper), 3);
    EXPECT_TRUE(all->isChecked());

    // A line: "only the selected ones", and the groups follow.
    form.Chooser->ItemDblClick(Node(tree, QStringLiteral("Acélcső DN20")));
    // One line is marked now. Acélcső has one of its two lines and Pipes one of its three, so both
    // groups show 2, and the radio button has moved without being clicked.
    EXPECT_TRUE(selected->isChecked());
    EXPECT_EQ(StateOf(tree, QStringLiteral("Acélcső DN20")), 1);
    EXPECT_EQ(StateOf(tree, QStringLiteral("Acélcső")), 2);
    EXPECT_EQ(StateOf(tree, QStringLiteral("Pipes")), 2);
    // With Shift a group marks everything below it.
    form.Chooser->ShiftHeld = true;
    // DN20 is already marked. A partly marked group must become fully marked, not have its lines
    // flipped one by one, so DN15 joins DN20 and the group goes from 2 to 1. Pipes stays at 2
    // because Rézcső is still unmarked.
    form.Chooser->ItemDblClick(Node(tree, QStringLiteral("Acélcső")));
    EXPECT_EQ(StateOf(tree, QStringLiteral("Acélcső DN15")), 1);
    EXPECT_EQ(StateOf(tree, QStringLiteral("Acélcső")), 1);
    EXPECT_EQ(StateOf(tree, QStringLiteral("Pipes")), 2);
    // Reversing swaps the marks and leaves a partly chosen group as it is.
    form.Chooser->ReverseSelectionItemClick();
    // Before the reversal the two Acélcső lines were marked; after it Rézcső and the valve are.
    // Pipes goes from two of three to one of three, which is 2 both times.
    EXPECT_EQ(StateOf(tree, QStringLiteral("Acélcső DN15")), 3);
    EXPECT_EQ(StateOf(tree, QStringLiteral("Rézcső 18x1")), 1);
    EXPECT_EQ(StateOf(tree, QStringLiteral("Pipes")), 2);

    // The form is never run with exec; the click closes it synchronously, so the result and the
    // marks in the bill can be read on the next lines.
    ok->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    QStringList chosen;
    for (const TUsedMaterialItem &line : bill.Items)
        if (line.Selected)
            chosen << line.Name;
    // The valve was never clicked, so it can only be here through the reversal. The names come in
    // the bill's order and without the remark the tree adds.
    EXPECT_EQ(chosen, (QStringList{QStringLiteral("Rézcső 18x1"), QStringLiteral("Termosztatikus szelep DN15 egyenes")}));

    // "All" takes every line whatever the marks.
    TUsedMaterialsExportForm again(nullptr, bill);
    // The bill still carries the two selected lines from the first dialog. This one is confirmed
    // untouched and has to replace that choice, giving four of four.
    again.findChild<QPushButton *>(QStringLiteral("OK"))->click();
    EXPECT_EQ(bill.SelectedCount(), bill.Count());
}

TEST_F(UsedMaterialFormsTest, ThePrintDialogsPdfHoldsTheChosenLinesWhole)
{
    PrintingOptions().PrintingFlagsPageNumber = true;
    TUsedMaterialsPrintingForm form(nullptr, bill);
    auto *tree = form.findChild<QTreeWidget *>(QStringLiteral("ItemView"));
    auto *pdf = form.findChild<QPushButton *>(QStringLiteral("PDFExportButton"));
    ASSERT_TRUE(tree && pdf);
    // The valve is chosen first and the pipe second, the opposite of the bill's order, so that the
    // order check further down can tell the two apart.
    form.Chooser->ItemDblClick(Node(tree, QStringLiteral("Termosztatikus szelep DN15 egyenes (no cost-estimate code)")));
    form.Chooser->ItemDblClick(Node(tree, QStringLiteral("Acélcső DN20")));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bill.pdf"));
    // Stands in for the file dialog, which would otherwise wait for a user. The lambda holds the
    // file name by reference, so the name must live until the click has been handled.
    form.ChooseFileName = [&](QWidget *, bool isPdf) { return isPdf ? file : QString(); };
    pdf->click();
    ASSERT_TRUE(QFile::exists(file)) << (prompts.Messages.isEmpty() ? std::string() : prompts.Messages.last().Text.toStdString());
    // The document is English, its header too.
    EXPECT_EQ(CurrentPrintSettings().ReportTitle, QStringLiteral("Bill of materials"));
    QByteArray text;
    // The file and title checks above have already run at this point; only the checks on the
    // page's content are skipped where the tool cannot be run.
    if (!Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")}, &text))
        GTEST_SKIP() << "pdftotext is not installed";
    const QString page = QString::fromUtf8(text);
    // Each text has to appear in one piece in the extracted layout, so a name that is cut or
    // wrapped in its cell fails here.
    for (const char *whole : {"Bill of materials", "Name", "Cost-estimate code", "Quantity", "Acélcső DN20", "C-20",
                              "12.5 m", "Termosztatikus szelep DN15 egyenes", "no cost-estimate code", "2 db"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(whole))) << whole << "\n" << text.toStdString();
    // Only the chosen lines, in the bill's order.
    EXPECT_FALSE(page.contains(QStringLiteral("Rézcső")));
    // indexOf gives -1 for a text that is not there, which would make a missing pipe look well
    // placed. The loop above reports that case.
    EXPECT_LT(page.indexOf(QStringLiteral("Acélcső DN20")), page.indexOf(QStringLiteral("Termosztatikus")));

    // No two words of the page overlap.
    QByteArray boxes;
    // The tool has just worked, so a failure now is an error and no longer a reason to skip.
    ASSERT_TRUE(Tool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")}, &boxes));
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<std::pair<QRectF, QString>> words;
    for (auto it = word.globalMatch(QString::fromUtf8(boxes)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The tool measures in points from the top left corner of the page, so the minimum pair is
        // the top left corner of the rectangle and the maximum pair the bottom right one.
        words.append({QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                             QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                      m.captured(5)});
    }
    // Without a lower bound, output that the expression does not match would leave the list empty
    // and the overlap loop would pass without comparing anything.
    ASSERT_GT(words.size(), 15);
    // A column's title stands over its cells: the code column's left edge,
    // the quantity column's right edge.
    const auto box = [&](const char *text) {
        // Returns the first word that equals the text exactly, case included. "Cost-estimate"
        // therefore finds the column title and not the valve's "no cost-estimate code", and "m"
        // finds the unit of 12.5 m because the valve is counted in db. A missing word is reported
        // and gives an empty rectangle, so the test goes on.
        for (const auto &[rect, w] : words)
            if (w == QString::fromUtf8(text))
                return rect;
        ADD_FAILURE() << text;
        return QRectF();
    };
    EXPECT_NEAR(box("Cost-estimate").left(), box("C-20").left(), 1.0);
    EXPECT_NEAR(box("Quantity").right(), box("m").right(), 1.0);
    // Each pair is compared once. The first rectangle is shrunk by half a point on every side, so
    // words that merely touch do not count: one ending at 100.0 and another starting at 99.8 pass,
    // since the shrunk edge lies at 99.5.
    for (int i = 0; i < words.size(); ++i)
        for (int j = i + 1; j < words.size(); ++j)
            EXPECT_FALSE(words[i].first.adjusted(0.5, 0.5, -0.5, -0.5).intersects(words[j].first))
                << words[i].second.toStdString() << " / " << words[j].second.toStdString();
}

TEST_F(UsedMaterialFormsTest, ThePrintDialogShowsLongNamesWholeAndItsButtonsInTheirOrder)
{
    // A separate bill with a single line, so the tree has exactly one leaf to measure.
    TUsedMaterial named;
    named.AddItem(TUsedMaterialItem(3, QStringLiteral("Többrétegű cső PE-RT/Al/PE-RT, oxigéndiffúzió-mentes 26x3"),
                                    QStringLiteral("Többrétegű cső PE-RT/Al/PE-RT, oxigéndiffúzió-mentes"), 2,
                                    QStringLiteral("m")));
    named.Finish(nullptr);
    TUsedMaterialsPrintingForm form(nullptr, named);
    // The layout places the buttons and columns only once the form is shown and its pending events
    // are handled, so the sizes must not be read before processEvents below.
    form.show();
    auto *tree = form.findChild<QTreeWidget *>(QStringLiteral("ItemView"));
    ASSERT_NE(tree, nullptr);
    tree->expandAll();
    QCoreApplication::processEvents();
    // The column is as wide as its widest line (a leaf two levels under the
    // decorated root), not cut to the tree's width.
    QTreeWidgetItem *leaf = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->childCount() == 0)
            leaf = *it;
    ASSERT_NE(leaf, nullptr);
    // Three indentation steps: one for the root's own decoration and two for the levels above the
    // leaf. With an indentation of 20 and a text 400 wide, the column must be at least 460 wide.
    EXPECT_GE(tree->columnWidth(0), 3 * tree->indentation() + tree->fontMetrics().horizontalAdvance(leaf->text(0)))
        << tree->width();

    QList<QPushButton *> buttons;
    // The names are listed in the order the buttons must have from top to bottom, so adding or
    // moving a button in the dialog means changing this list.
    for (const char *name : {"Preview", "OK", "Cancel", "Help", "PDFExportButton", "ExportButton", "ExportToFileButton"}) {
        buttons << form.findChild<QPushButton *>(QString::fromLatin1(name));
        ASSERT_NE(buttons.last(), nullptr) << name;
    }
    // Comparing neighbours is enough to prove the whole order. The comparison is strict, so two
    // buttons side by side in one row fail as well.
    for (int i = 1; i < buttons.size(); ++i)
        EXPECT_LT(buttons[i - 1]->geometry().top(), buttons[i]->geometry().top())
            << buttons[i - 1]->objectName().toStdString() << " / " << buttons[i]->objectName().toStdString();
}

TEST_F(UsedMaterialFormsTest, LongNamesStandClearOfTheNextColumnWhenTheTableStepsDown)
{
    // Names long enough that the four columns fit the page only at a smaller size.
    TUsedMaterial named;
    named.AddItem(TUsedMaterialItem(4, QStringLiteral("Termosztatikus szelep, előbeállítható DN10"),
                                    QStringLiteral("Termosztatikus szelep, előbeállítható"), 4, QStringLiteral("db")));
    named.AddItem(TUsedMaterialItem(3, QStringLiteral("Többrétegű cső 16x2"),
                                    QStringLiteral("Többrétegű cső PE-RT/Al/PE-RT"), 8, QStringLiteral("m")));
    named.Finish(nullptr);
    TUsedMaterialsPrintingForm form(nullptr, named);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("long.pdf"));
    form.ChooseFileName = [&](QWidget *, bool isPdf) { return isPdf ? file : QString(); };
    form.findChild<QPushButton *>(QStringLiteral("PDFExportButton"))->click();
    ASSERT_TRUE(QFile::exists(file));
    QByteArray boxes;
    if (!Tool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")}, &boxes))
        GTEST_SKIP() << "pdftotext is not installed";
    // Here yMax is matched but not captured, so the word itself is group 4, not group 5 as in the
    // test above.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    // The end of each name and the start of the next word on its line.
    struct Box {
        // Top tells which printed line a word stands on; the bottom edge is not needed.
        double Left, Top, Right;
        QString Text;
    };
    QList<Box> words;
    for (auto it = word.globalMatch(QString::fromUtf8(boxes)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.append({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4)});
    }
    int rows = 0;
    for (const Box &end : words) {
        // These are the last words of the two names, so their right edges are where the name
        // column's text ends in each row.
        if (end.Text != QStringLiteral("DN10") && end.Text != QStringLiteral("16x2"))
            continue;
        // Larger than any coordinate on the page, so the first word found to the right replaces
        // it.
        double next = 1e9;
        // Words whose tops differ by less than a point count as one line, and the second condition
        // leaves out the word itself and what stands before it. With a name ending at 200 and
        // words starting at 260 and 340, next becomes 260 and the gap is 60.
        for (const Box &w : words)
            if (std::abs(w.Top - end.Top) < 1 && w.Left > end.Right)
                next = std::min(next, w.Left);
        EXPECT_GE(next - end.Right, 8.0) << end.Text.toStdString();
        ++rows;
    }
    // Both names must have been found and measured; otherwise the loop could pass without checking
    // a gap.
    EXPECT_EQ(rows, 2);
}

// A pipe the test reads what the stand-in writes into.
class RecordPipe {
public:
    // Makes a named pipe and publishes its path in the environment, which a program started later
    // inherits. The object must therefore exist before the export runs, and its directory must
    // outlive it.
    explicit RecordPipe(const QString &path) : m_path(path)
    {
        // mkfifo fails when the path already exists or cannot be written. A constructor cannot
        // return that, so it is kept for Made, which the test asks before going on.
        m_made = mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
        qputenv("KV_ESTIMATE_RECORD", QFile::encodeName(path));
    }
    // Takes the path back out of the environment, so programs started by later tests do not find
    // it. The pipe itself is left to the temporary directory's removal.
    ~RecordPipe() { qunsetenv("KV_ESTIMATE_RECORD"); }
    bool Made() const { return m_made; }

    // The arguments the stand-in wrote, once it closed the pipe; none when
    // it did not come within the time.
    QStringList Arguments(int milliseconds)
    {
        // A plain open for reading would block until some program opens the other end, and would
        // hang the test if none was started. With O_NONBLOCK it returns at once and the waiting is
        // left to poll, which has a time limit.
        const int fd = open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return {};
        QByteArray bytes;
        bool writerSeen = false;
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            // Zero means the time ran out and a negative value an error; both end the reading with
            // whatever has arrived. The limit applies to each wait, not to the sum of them.
            if (poll(&p, 1, milliseconds) <= 0)
                break;
            char buffer[512];
            // A record longer than the buffer arrives over several rounds. Zero bytes mean that no
            // writer has the pipe open, which counts as the end once data has come or poll reports
            // a hang-up. A negative result leads to another wait.
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n > 0) {
                bytes.append(buffer, n);
                writerSeen = true;
            } else if (n == 0 && (writerSeen || (p.revents & POLLHUP))) {
                break; // the writer closed
            }
        }
        close(fd);
        QStringList arguments;
        // An argument cannot contain a zero byte, so it separates them without any quoting. Two
        // arguments "a" and "b", each followed by a zero byte, split into a, b and an empty piece,
        // and the last is dropped. An empty record splits into one empty piece, so it gives an
        // empty list.
        for (const QByteArray &a : bytes.split('\0'))
            arguments << QString::fromUtf8(a);
        if (!arguments.isEmpty())
            arguments.removeLast(); // after the last zero byte
        return arguments;
    }

private:
    QString m_path;
    bool m_made = false;
};

// The bill's PDF and RTF are offered as every document is: under the
// project's name and the bill's kind, in the project's folder.
TEST_F(UsedMaterialFormsTest, TheBillIsOfferedUnderTheProjectsNameAndItsKind)
{
    QTemporaryDir dir;
    TDataModuleForm project(dir.path() + QLatin1Char('/'), QStringLiteral("Ikerház.kxp"), true, ContainerKind::Project);
    // The global pointer refers to a local object, so it is cleared at the end of the test, after
    // the inner block has destroyed the form. The checks between are EXPECTs, which do not leave
    // the function early and so cannot skip the clearing.
    Program().Project = &project;
    {
        TUsedMaterialsPrintingForm form(nullptr, bill);
        const QString kind = Languages().TextOrKey(QStringLiteral("IDS_USEDMATERIALPRINTTITLE"));
        // The project's extension is dropped and the kind appended, so Ikerház.kxp leads to
        // "Ikerház - ", the title and .pdf. The title is looked up, not spelled out, so the check
        // follows the language table.
        EXPECT_EQ(form.SuggestedFileName(true), QDir(dir.path()).filePath(QStringLiteral("Ikerház - ") + kind + QStringLiteral(".pdf")));
        EXPECT_EQ(form.SuggestedFileName(false), QDir(dir.path()).filePath(QStringLiteral("Ikerház - ") + kind + QStringLiteral(".rtf")));
    }
    Program().Project = nullptr;
}

TEST_F(UsedMaterialFormsTest, TheEstimateExportStartsTheProgramWithAnArgumentList)
{
    QTemporaryDir dir;
    // The blank, the semicolon and the $(x) would each be split or expanded by a shell. The name
    // arriving unchanged shows that the arguments are passed as a list.
    const QString file = dir.filePath(QStringLiteral("Anyag lista; $(x).csvep"));
    RecordPipe pipe(dir.filePath(QStringLiteral("record")));
    ASSERT_TRUE(pipe.Made());
    TProgramOptions &options = programOptions;
    options.EstimateProgram = QStringLiteral(KV_ESTIMATE_STANDIN);
    // Covers three cases: a placeholder to be replaced, a quoted path with a blank that must
    // become one argument without its quotes, and a second placeholder that is passed on as
    // written. Four arguments result.
    options.EstimateProgramParameters = QStringLiteral("$FÁJLNÉV \"/opt/Költség vetés/Kalvend.ocs\" /e $FÁJLNÉV");
    options.EstimateProgramStartQuestion = true;
    TUsedMaterialExportServices services;
    // Takes the place of the chooser dialog: marks every line and reports that the user confirmed.
    services.Choose = [](QWidget *, TUsedMaterial &b) {
        b.SelectAll();
        return true;
    };
    services.ChooseFile = [&](QWidget *) { return file; };
    services.DecimalPoint = QLatin1Char(',');
    services.Caption = QStringLiteral("Kalvend32");
    // The answers are queued in advance, so they must stand in the order in which the prompts
    // appear.
    prompts.Answer(IDOK);  // the note on the line without a code
    prompts.Answer(IDYES); // start the program
    // Fatal on failure, because otherwise the read below would wait twenty seconds for a program
    // that was never started.
    ASSERT_TRUE(ExportUsedMaterialsForEstimate(nullptr, bill, options, services));

    // The file, one argument whatever it holds; the second placeholder stays.
    EXPECT_EQ(pipe.Arguments(20000),
              (QStringList{file, QStringLiteral("/opt/Költség vetés/Kalvend.ocs"), QStringLiteral("/e"),
                           QStringLiteral("$FÁJLNÉV")}));
    ASSERT_EQ(prompts.Messages.size(), 2);
    EXPECT_TRUE(prompts.Messages[0].Text.startsWith(QStringLiteral("1 of the 4 chosen lines have no cost-estimate code")))
        << prompts.Messages[0].Text.toStdString();
    EXPECT_EQ(prompts.Messages[1].Flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(prompts.Messages[1].Caption, QStringLiteral("Kalvend32"));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The file uses a single-byte Central European encoding, with é as E9 and ő as F5, not UTF-8.
    // The decimal comma comes from DecimalPoint, which works because fields are separated by
    // semicolons. The leading line break means the row is not the first line of the file.
    EXPECT_TRUE(bytes.contains("\r\nC-20;12,5;m;\"Ac\xE9lcs\xF5 DN20\"\r\n")) << bytes.toStdString();
    // The valve closes the file. Its missing code leaves an empty first field, so the row begins
    // with the semicolon, and the last row ends with a line break too.
    EXPECT_TRUE(bytes.endsWith("\r\n;2;db;\"Termosztatikus szelep DN15 egyenes\"\r\n"));
}

TEST_F(UsedMaterialFormsTest, AnsweringNoOrChoosingNothingStartsNothing)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.csvep"));
    TProgramOptions &options = programOptions;
    // A path that cannot be started, so any attempt would add an error message and be caught by
    // the count at the end.
    options.EstimateProgram = QStringLiteral("/nonexistent/estimate");
    options.EstimateProgramStartQuestion = true;
    TUsedMaterialExportServices services;
    services.ChooseFile = [&](QWidget *) { return file; };
    // Nothing chosen: no file and no question, but a word that nothing went
    // out and why.
    services.Choose = [](QWidget *, TUsedMaterial &) { return true; };
    // The chooser was confirmed but no line of the new bill is marked, so this is the empty choice
    // and not a cancelled dialog.
    EXPECT_FALSE(ExportUsedMaterialsForEstimate(nullptr, bill, options, services));
    EXPECT_FALSE(QFile::exists(file));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, Languages().TextOrKey(QStringLiteral("IDS_USEDMATERIALNONECHOSEN")));
    EXPECT_EQ(prompts.Messages[0].Flags, MB_ICONINFORMATION | MB_OK);
    prompts.Messages.clear();
    // A project file name is refused.
    services.Choose = [](QWidget *, TUsedMaterial &b) {
        // Every line is chosen this time, so the empty choice can no longer be what makes the
        // export return false.
        b.SelectAll();
        return true;
    };
    services.ChooseFile = [&](QWidget *) { return dir.filePath(QStringLiteral("p.kxp")); };
    EXPECT_FALSE(ExportUsedMaterialsForEstimate(nullptr, bill, options, services));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("p.kxp"))));
    // No to the question: the file stays, nothing is started (a start that
    // failed would have said so).
    prompts.Messages.clear();
    services.ChooseFile = [&](QWidget *) { return file; };
    // OK answers the note about the valve without a code, No the question whether to start the
    // program.
    prompts.Answer(IDOK);
    prompts.Answer(IDNO);
    // Declining the start still counts as success: the result stands for the file having been
    // written. The file did not exist after the first attempt, so finding it now shows that it was
    // written.
    EXPECT_TRUE(ExportUsedMaterialsForEstimate(nullptr, bill, options, services));
    EXPECT_TRUE(QFile::exists(file));
    // Exactly the note and the question; a failed start would have made it three.
    EXPECT_EQ(prompts.Messages.size(), 2);
}

} // namespace
