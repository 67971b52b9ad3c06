// The sample's lists printed as tables, as a user does it: the list's
// columns chosen in its own column settings, then File > Print with the
// default printer, a PDF printer that has no file yet, and the PDF export's
// file dialog.

#include "SampleWindowTest.h"

#include "app/catalogue/ChildWinForm.h"
#include "core/ListHeaderFormat.h"
#include "platform/Registry.h"
#include "reports/columns/ColumnFormat.h"
#include "reports/PrintKinds.h"
#include "storage/DataModuleForm.h"
#include "support/PdfWords.h"
#include "ui/printing/PrintPreviewForm.h"
#include "ui/printing/PrintingForm.h"
#include "widgets/listview/ChangeHeaderForm.h"
#include "widgets/listview/ListHeader.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include <set>

namespace {

// The list's columns the test leaves shown: name, group path, volume,
// design heating load, and the ventilation system, which no room of the
// sample names.
const std::set<qint16> ShownIDs = {0, 98, 10, 4, 51};
constexpr qint16 VolumeID = 10;
constexpr qint16 AirSystemID = 51;

class ListTablePrintSampleTest : public SampleWindowTest {
protected:
    ~ListTablePrintSampleTest() override
    {
        TListHeader::SetDialogRunner({});
        CurrentPrinter().setOutputFileName(QString());
    }

    // The list of the command with its columns set as a user sets them in
    // the list's column settings: only the columns shown checked, and the
    // fixed column, when given, fixed to one decimal.
    TChildWinForm *ListWithChosenColumns(const char *command, const std::set<qint16> &shown, qint16 fixed = -1)
    {
        m_form->Action(QString::fromLatin1(command))->trigger();
        auto *list = qobject_cast<TChildWinForm *>(m_form->MDIClient->activeSubWindow()
                                                        ? m_form->MDIClient->activeSubWindow()->widget()
                                                        : nullptr);
        if (!list)
            list = m_form->findChild<TChildWinForm *>();
        if (!list)
            return nullptr;
        TListHeader::SetDialogRunner([shown, fixed](QDialog &dialog) {
            auto *form = dynamic_cast<TChangeHeaderForm *>(&dialog);
            EXPECT_NE(form, nullptr);
            if (!form)
                return false;
            auto *columns = form->findChild<QListWidget *>(QStringLiteral("ColumnsList"));
            for (int p = 0; p < form->Format.ColumnCount(); ++p)
                columns->item(p)->setCheckState(shown.count(form->Format.GetColumn(p)->ID) ? Qt::Checked
                                                                                          : Qt::Unchecked);
            if (fixed >= 0) {
                columns->setCurrentRow(form->Format.PositionOf(fixed));
                form->ClickEvent();
                form->findChild<QRadioButton *>(QStringLiteral("FloatFormat2"))->click();
                form->findChild<QLineEdit *>(QStringLiteral("Digits"))->setText(QStringLiteral("1"));
            }
            form->OKClick();
            return true;
        });
        list->ChangeColumnExecute();
        return list;
    }

    // The list's cell of a column in the row of the room.
    static QString ListCell(TChildWinForm &list, const QString &room, qint16 id)
    {
        TListHeader *header = list.ListHeader();
        int section = -1;
        for (int s = 0; header->ColumnOfSection(s); ++s)
            if (header->ColumnOfSection(s)->ID == id)
                section = s;
        const QList<QTreeWidgetItem *> rows = list.ItemsView->findItems(room, Qt::MatchExactly, 0);
        return section >= 0 && !rows.isEmpty() ? rows.first()->text(section) : QString();
    }
};

TEST_F(ListTablePrintSampleTest, PrintToAPdfPrinterWithoutFileAsksForItAndPrintsTheListsColumns)
{
    if (!PdfToolsInstalled())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow(false));
    TChildWinForm *list = ListWithChosenColumns("ListRoom", ShownIDs, VolumeID);
    ASSERT_NE(list, nullptr);
    // The list's volume of the kitchen, 24,75 m2 x 2,70 m, at one decimal.
    const QString volume = ListCell(*list, QStringLiteral("Konyha"), VolumeID);
    ASSERT_EQ(volume, QStringLiteral("66,8"));

    // The default printer as a machine without printers has it.
    QPrinter &printer = CurrentPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString());
    const QString file = DataPath(QStringLiteral("helyisegek.pdf"));
    int asked = 0;
    bool closed = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TPrintingForm *>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no print dialog";
            return;
        }
        dialog->findChild<QRadioButton *>(QStringLiteral("TableRadio"))->click();
        auto *print = dialog->findChild<QPushButton *>(QStringLiteral("OK"));
        // Cancelling the file prints nothing and leaves the dialog open.
        dialog->ChooseFileName = [&](QWidget *, bool pdf) {
            EXPECT_TRUE(pdf);
            ++asked;
            return QString();
        };
        print->click();
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(QFileInfo::exists(file));
        dialog->ChooseFileName = [&](QWidget *, bool) {
            ++asked;
            return file;
        };
        print->click();
        closed = !dialog->isVisible();
        if (!closed)
            dialog->reject();
    });
    m_form->Action(QStringLiteral("Printing"))->trigger();
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(QLatin1Char('\n')).toStdString();
    // The next print asks again.
    EXPECT_TRUE(printer.outputFileName().isEmpty());

    QString error;
    const std::vector<PdfWordPage> pages = ReadPdfWordFile(file, &error);
    ASSERT_FALSE(pages.empty()) << error.toStdString();
    QStringList lines;
    for (const PdfWordPage &page : pages)
        lines += PageLines(page);
    const QString all = lines.join(QLatin1Char('\n'));
    // The headers of the shown columns in full: symbol, what it is, unit.
    for (const char *word : {"Megnevezés", "Csoport", "(térfogat)", "(fűtési", "hőszükséglet)", "[W]"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(word))) << word << "\n" << all.toStdString();
    // The columns the list hides are not printed, nor the shown column that
    // is empty in every row.
    for (const char *word : {"(alapterület)", "funkciója", "(belmagasság)", "(téli", "Zóna", "Légtechnikai", "HT,e"})
        EXPECT_FALSE(all.contains(QString::fromUtf8(word))) << word << "\n" << all.toStdString();
    EXPECT_TRUE(ListCell(*list, QStringLiteral("Konyha"), AirSystemID).isEmpty());
    // One block of columns: the name heads the table once.
    EXPECT_EQ(all.count(QStringLiteral("Megnevezés")), 1) << all.toStdString();
    // The kitchen's row: its path once, its volume as the list shows it,
    // its heating load as the list shows it.
    const QStringList kitchen = lines.filter(QStringLiteral("Konyha"));
    ASSERT_EQ(kitchen.size(), 1) << all.toStdString();
    EXPECT_EQ(kitchen.first().count(QStringLiteral("Földszint")), 1) << kitchen.first().toStdString();
    EXPECT_TRUE(kitchen.first().split(QLatin1Char(' ')).contains(volume)) << kitchen.first().toStdString();
    EXPECT_FALSE(kitchen.first().contains(QStringLiteral("66,825"))) << kitchen.first().toStdString();
    const QString load = ListCell(*list, QStringLiteral("Konyha"), 4);
    ASSERT_FALSE(load.isEmpty());
    EXPECT_TRUE(kitchen.first().split(QLatin1Char(' ')).contains(load)) << kitchen.first().toStdString();
}

// The structures list printed as a table: the columns the list shows, under
// their full titles, and none it hides; the columns the print dialog sets
// are the list's.
TEST_F(ListTablePrintSampleTest, StructuresTablePrintsTheColumnsItsListShows)
{
    if (!PdfToolsInstalled())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow(false));
    // Name, type and thermal transmittance.
    TChildWinForm *list = ListWithChosenColumns("ListPanel", {0, 1, 4});
    ASSERT_NE(list, nullptr);
    const QString file = DataPath(QStringLiteral("szerkezetek.pdf"));
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TPrintingForm *>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no print dialog";
            return;
        }
        dialog->findChild<QRadioButton *>(QStringLiteral("TableRadio"))->click();
        // The dialog's table columns: the type left out.
        dialog->ShowColumnSettings = [](TListHeaderFormat &format, const QString &layout) {
            format.GetColumn(format.PositionOf(1))->Visible = false;
            EXPECT_TRUE(WriteColumnOrder(format, ProductKeyName(), layout));
        };
        dialog->findChild<QPushButton *>(QStringLiteral("ColumnButton2"))->click();
        dialog->ChooseFileName = [&](QWidget *, bool pdf) { return pdf ? file : QString(); };
        dialog->findChild<QPushButton *>(QStringLiteral("ExportToPDFFileButton"))->click();
        dialog->reject();
    });
    m_form->Action(QStringLiteral("Printing"))->trigger();
    // The list shows what prints: its name and its transmittance.
    std::set<qint16> listed;
    for (int s = 0; list->ListHeader()->ColumnOfSection(s); ++s)
        listed.insert(list->ListHeader()->ColumnOfSection(s)->ID);
    EXPECT_EQ(listed, (std::set<qint16>{0, 4}));
    EXPECT_EQ(list->ItemsView->columnCount(), 2);
    QString error;
    const std::vector<PdfWordPage> pages = ReadPdfWordFile(file, &error);
    ASSERT_FALSE(pages.empty()) << error.toStdString() << Shown().join(QLatin1Char('\n')).toStdString();
    QStringList lines;
    for (const PdfWordPage &page : pages)
        lines += PageLines(page);
    const QString all = lines.join(QLatin1Char('\n'));
    for (const char *word : {"Megnevezés", "(hőátbocsátási", "tényező)"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(word))) << word << "\n" << all.toStdString();
    for (const char *word : {"Típus", "(szélesség)", "(magasság)", "(fáziskésés)", "(csillapítási", "(felületi"})
        EXPECT_FALSE(all.contains(QString::fromUtf8(word))) << word << "\n" << all.toStdString();
}

TEST_F(ListTablePrintSampleTest, PdfExportOffersTheProjectsNameAndTheDocumentKindInTheProjectsFolder)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleWindow(false));
    m_form->Action(QStringLiteral("ListRoom"))->trigger();
    const QFileInfo project(Program().Project->GetFileName(false));
    QString offered, folder;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TPrintingForm *>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no print dialog";
            return;
        }
        // The save dialog the button opens, as the user sees it.
        QTimer::singleShot(0, [&] {
            auto *save = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!save) {
                ADD_FAILURE() << "no file dialog";
                return;
            }
            offered = save->selectedFiles().value(0);
            folder = save->directory().absolutePath();
            save->reject();
        });
        dialog->findChild<QPushButton *>(QStringLiteral("ExportToPDFFileButton"))->click();
        dialog->reject();
    });
    m_form->Action(QStringLiteral("Printing"))->trigger();
    EXPECT_EQ(QFileInfo(offered).fileName(), project.completeBaseName() + QStringLiteral(" - Helyiségek.pdf"));
    EXPECT_EQ(QFileInfo(offered).absolutePath(), project.absolutePath());
    EXPECT_EQ(folder, project.absolutePath());
}

} // namespace
