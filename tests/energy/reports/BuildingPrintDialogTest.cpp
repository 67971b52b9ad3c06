// The print dialog on the sample's buildings: the tree names the building,
// the two modes with their parts, the certificate to PDF, and a list
// without a print form that says so.

#include "CertificateFixture.h"

#include "energy/reports/BuildingPrintKinds.h"
#include "ui/printing/PrintingForm.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

// Both tests drive the real form through its widgets' object names, so renaming a widget breaks
// them at run time and not at compile time.
class BuildingPrintDialogTest : public CertificateFixture {
protected:
    BuildingPrintDialogTest() { RegisterBuildingPrintKinds(); }
    // A missing widget is recorded as a failure and comes back as null: ASSERT_NE cannot stand in
    // a function that returns a value, so the test runs on after it.
    template <typename T>
    static T *Find(QWidget &form, const char *name)
    {
        T *w = form.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

} // namespace

TEST_F(BuildingPrintDialogTest, TheBuildingsPrintAsTheirReportOrCertificate)
{
    ASSERT_TRUE(OpenHouse());
    const QString file = sample.Folder.filePath(QStringLiteral("dialog.pdf"));
    {
        TPrintingForm form(nullptr, sample.Project.get(), 4);
        // Answers for the file dialog: the PDF path, or an empty name for any other format. The
        // lambda holds file by reference, so file is declared outside the form's block.
        form.ChooseFileName = [&](QWidget *, bool pdf) { return pdf ? file : QString(); };
        QTreeWidget *tree = Find<QTreeWidget>(form, "ItemView");
        const QList<QTreeWidgetItem *> named =
            tree->findItems(QStringLiteral("Családi ház"), Qt::MatchRecursive | Qt::MatchExactly);
        // A node with children may bear the same text, so only a childless match counts; with no
        // match at all leaf stays false and the check fails.
        bool leaf = false;
        for (const QTreeWidgetItem *item : named)
            leaf = leaf || item->childCount() == 0;
        EXPECT_TRUE(leaf) << "the building's own name in the tree";
        QRadioButton *report = Find<QRadioButton>(form, "ModeRadio0");
        QRadioButton *certificate = Find<QRadioButton>(form, "ModeRadio5");
        ASSERT_TRUE(report && certificate);
        EXPECT_TRUE(report->isChecked());
        QCheckBox *rooms = Find<QCheckBox>(form, "PartBox11");
        EXPECT_TRUE(rooms->isEnabled());
        certificate->click();
        EXPECT_FALSE(rooms->isEnabled());
        // The certificate mode chosen above is still set, so this export prints the certificate
        // and not the report.
        Find<QPushButton>(form, "ExportToPDFFileButton")->click();
    }
    EXPECT_TRUE(prompts.Messages.isEmpty()) << prompts.Messages.value(0).Text.toStdString();
    QByteArray text;
    if (!Tool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}, &text))
        GTEST_SKIP() << "poppler-utils are not installed";
    EXPECT_TRUE(QString::fromUtf8(text).contains(QStringLiteral("Energetikai besorolás (primer energia)")));
}

TEST_F(BuildingPrintDialogTest, AListWithoutAPrintFormSaysSo)
{
    ASSERT_TRUE(OpenHouse());
    TPrintingForm form(nullptr, sample.Project.get(), 12);
    EXPECT_EQ(Find<QTreeWidget>(form, "ItemView")->topLevelItemCount(), 0);
    // QPushButton::click() does nothing on a disabled button, so the message also shows that
    // Preview stays enabled over an empty tree.
    Find<QPushButton>(form, "Preview")->click();
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, Languages().TextOrKey(QStringLiteral("IDS_NOPRINTKIND")));
}
