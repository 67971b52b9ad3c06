/*
 * Checks the catalogue dialog by building zip archives in the test's temporary folder and opening
 * real forms on them. The form takes the archive path in its constructor and loads or downloads
 * the archive there, so file, address and server reply must be in place before a form is built.
 * Selecting a tree node sets the group whose layouts fill the thumbnail box, and mouse positions
 * in that box then decide the hovered or chosen layout. Prompts are recorded by the base fixture,
 * so the tests can also check that nothing was shown.
 */
#include "KobraFormsTestSupport.h"

#include "ui/thermalbridges/KobraModelLibForm.h"

#include "platform/CodePage.h"
#include "support/LocalHttpServer.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTcpServer>
#include <QTreeWidget>

namespace {

class KobraModelLibFormTest : public KobraFormsTest {
protected:
    // Nothing exists at this path until a test writes it; a form opened before that goes the
    // download way.
    QString Catalogue() const { return Path(QStringLiteral("AgrosModelLib.zip")); }

    // The tree as text: each node's text with, after selecting it, its
    // number of models, and its children in braces.
    static QString TreeText(TKobraModelLibForm &form, QTreeWidgetItem *node)
    {
        // SelectedGroup() follows the tree's current item, so the node is selected before it is
        // asked. The selection stays changed afterwards: a caller that needs a certain group must
        // select it again.
        form.Groups->setCurrentItem(node);
        const TKobraModelLibGroup *group = form.SelectedGroup();
        // -1 marks a node without a group, which keeps it apart from an empty group's 0.
        QString text = node->text(0) + QStringLiteral("[%1]").arg(group ? int(group->Models.size()) : -1);
        if (node->childCount() > 0) {
            QStringList children;
            for (int i = 0; i < node->childCount(); ++i)
                children << TreeText(form, node->child(i));
            text += QStringLiteral("{") + children.join(QLatin1Char(',')) + QStringLiteral("}");
        }
        return text;
    }
    // Joins the top-level nodes with ";". A "walls" with one layout and a subfolder "inner" with
    // two, next to an empty "roofs", gives "walls[1]{inner[2]};roofs[0]".
    static QString TreeText(TKobraModelLibForm &form)
    {
        QStringList top;
        for (int i = 0; i < form.Groups->topLevelItemCount(); ++i)
            top << TreeText(form, form.Groups->topLevelItem(i));
        return top.join(QLatin1Char(';'));
    }

    // Sends a press and then the double click straight to the widget, with at in the widget's own
    // coordinates. sendEvent returns after the handlers have run, so the form can be checked at
    // once.
    static void DoubleClick(QWidget *widget, QPoint at)
    {
        QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &twice);
    }

    // A group folder holding n layouts named "<folder> 1" ... .
    static QList<KobraZipEntry> Group(const QString &folder, int n)
    {
        // The folder must end in "/", which makes the first entry a folder entry and also
        // separates the file names. For "g6/" and k = 3 the entry is "g6/03.xml", 50 x 30 cm; the
        // two digits keep name order and number order the same beyond 9.
        QList<KobraZipEntry> entries{{folder, {}}};
        for (int k = 1; k <= n; ++k)
            entries.append({folder + QStringLiteral("%1.xml").arg(k, 2, 10, QLatin1Char('0')),
                            KobraLayoutXml(KobraBlock(folder + QString::number(k), 20 + 10 * k, 30))});
        return entries;
    }
};

TEST_F(KobraModelLibFormTest, ThumbnailCellsFollowTheNumberOfLayouts)
{
    struct Case {
        int Models;
        int Columns;
        QSize Box;
        QList<std::pair<QPoint, int>> Hits; // pixel of the box, layout it picks (-1 none)
    };
    // Cells are 300 pixels square, and the box has Models / Columns + 1 rows. Six layouts in two
    // columns thus get 3 + 1 = 4 rows, 1200 pixels, the last one empty: (10, 900) picks nothing,
    // while (599, 899) is column 1, row 2, layout 2 * 2 + 1 = 5. Points that miss come first in
    // each list, because the double-click loop stops at the first hit.
    const Case cases[] = {
        {6, 2, {600, 1200}, {{{600, 10}, -1}, {{10, 900}, -1}, {{10, 10}, 0}, {{599, 899}, 5}}},
        {7, 3, {900, 900}, {{{310, 610}, -1}, {{900, 10}, -1}, {{10, 610}, 6}}},
        {9, 4, {1200, 900}, {{{310, 600}, -1}, {{1199, 10}, 3}, {{10, 600}, 8}}},
    };
    QList<KobraZipEntry> entries;
    for (const Case &c : cases)
        entries += Group(QStringLiteral("g%1/").arg(c.Models), c.Models);
    WriteKobraZip(Catalogue(), entries);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Models);
        EXPECT_EQ(KobraCatalogueGrid::Columns(c.Models), c.Columns);
        // A new form for each case starts with no chosen layout and a rejected result.
        TKobraModelLibForm form(nullptr, Catalogue());
        QTreeWidgetItem *node = nullptr;
        for (int i = 0; i < form.Groups->topLevelItemCount(); ++i)
            if (form.Groups->topLevelItem(i)->text(0) == QStringLiteral("g%1").arg(c.Models))
                node = form.Groups->topLevelItem(i);
        ASSERT_TRUE(node);
        form.Groups->setCurrentItem(node);
        ASSERT_EQ(int(form.SelectedGroup()->Models.size()), c.Models);
        EXPECT_EQ(form.OrdersPaintBox->size(), c.Box);
        for (const auto &[at, k] : c.Hits) {
            SCOPED_TRACE(at.x() * 10000 + at.y());
            form.OrdersPaintBoxMouseMove(at.x(), at.y());
            // Compares addresses, not contents: the hovered layout is an element of the selected
            // group's own list.
            EXPECT_EQ(form.HoveredModel, k < 0 ? nullptr : &form.SelectedGroup()->Models[size_t(k)]);
        }
        // Double clicks outside pick nothing; the first on a layout picks it.
        for (const auto &[at, k] : c.Hits) {
            SCOPED_TRACE(at.x() * 10000 + at.y());
            DoubleClick(form.OrdersPaintBox, at);
            EXPECT_EQ(form.ChosenModel, k < 0 ? nullptr : &form.SelectedGroup()->Models[size_t(k)]);
            EXPECT_EQ(form.result(), k < 0 ? QDialog::Rejected : QDialog::Accepted);
            // An accepted dialog keeps its result and choice, so a later miss could no longer be
            // told from this hit.
            if (k >= 0)
                break;
        }
    }
}

TEST_F(KobraModelLibFormTest, HoveredPointIsInModelMillimetres)
{
    // At 29 cm the layout is drawn 290 pixels wide, one pixel per millimetre, starting 5 pixels
    // inside the cell. The mouse at (155, 35) is therefore at (150, 30) in the model.
    WriteKobraZip(Catalogue(), {{"g/", {}}, {"g/a.xml", KobraLayoutXml(KobraBlock(QStringLiteral("a"), 29, 10))}});
    TKobraModelLibForm form(nullptr, Catalogue());
    form.Groups->setCurrentItem(form.Groups->topLevelItem(0));
    // 29 cm wide: 290 pixels for 290 mm.
    form.OrdersPaintBoxMouseMove(5 + 150, 5 + 30);
    ASSERT_TRUE(form.HoveredModel);
    EXPECT_EQ(form.HoveredPoint, QPoint(150, 30));
}

TEST_F(KobraModelLibFormTest, ArchiveLayoutsGiveGroupsTextsAndModels)
{
    const QByteArray layout = KobraLayoutXml(KobraBlock(QStringLiteral("L")));
    struct Case {
        const char *Name;
        QList<KobraZipEntry> Entries;
        QString Tree;
        QString Description; // of the first group
    };
    // The first case expects 2 layouts: "02.XML" counts despite its capitals, while the ".bak"
    // file and the broken XML are passed over. The later Title line wins, and the text is ANSI
    // encoded because of its accented letters. Groups come from folder entries, so files alone
    // give an empty tree; without a usable Title the folder name is shown.
    const Case cases[] = {
        {"texts and endings",
         {{"walls/", {}},
          {"walls/dir.info", CodePage::Encode(CodePage::Ansi, u"Title=Régi\r\nDescription=Külső falak\r\nTitle=Falak\r\n")},
          {"walls/01.xml", layout},
          {"walls/02.XML", layout},
          {"walls/03.xml.bak", layout},
          {"walls/04.xml", "<GridModel"}},
         QStringLiteral("Falak[2]"), QStringLiteral("Külső falak")},
        {"no folder entries", {{"walls/dir.info", "Title=Falak\r\n"}, {"walls/01.xml", layout}}, QString(), QString()},
        {"keys are case-sensitive",
         {{"walls/", {}}, {"walls/dir.info", "title=Falak\r\nDESCRIPTION=x\r\n"}, {"walls/01.xml", layout}},
         QStringLiteral("walls[1]"), QString()},
        {"a folder with capitals gets nothing",
         {{"Walls/", {}}, {"Walls/dir.info", "Title=Falak\r\n"}, {"Walls/01.xml", layout}},
         QStringLiteral("Walls[0]"), QString()},
        {"subfolders are groups of their own",
         {{"walls/", {}}, {"walls/inner/", {}}, {"walls/inner/01.xml", layout}, {"walls/inner/02.xml", layout},
          {"walls/01.xml", layout}, {"roofs/", {}}},
         QStringLiteral("walls[1]{inner[2]};roofs[0]"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        WriteKobraZip(Catalogue(), c.Entries);
        TKobraModelLibForm form(nullptr, Catalogue());
        EXPECT_EQ(TreeText(form), c.Tree);
        if (form.Groups->topLevelItemCount() > 0) {
            // TreeText left the last visited node selected, and the description belongs to the
            // selected group.
            form.Groups->setCurrentItem(form.Groups->topLevelItem(0));
            EXPECT_EQ(form.GroupDescription->text(), c.Description);
        }
        // Even the unreadable layout is skipped without a message.
        EXPECT_TRUE(m_prompts.Messages.isEmpty());
    }
}

TEST_F(KobraModelLibFormTest, MissingArchiveIsDownloadedOrSaysWhyNot)
{
    QList<KobraZipEntry> served = Group(QStringLiteral("g/"), 2);
    WriteKobraZip(Path(QStringLiteral("served.zip")), served);
    QFile servedFile(Path(QStringLiteral("served.zip")));
    ASSERT_TRUE(servedFile.open(QIODevice::ReadOnly));
    const QByteArray archive = servedFile.readAll();
    QByteArray body;
    // The handler reads body by reference at each request, so a case sets its reply by assigning
    // body before it opens the form.
    LocalHttpServer server([&](const LocalHttpServer::Request &) {
        LocalHttpServer::Response r;
        r.Body = body;
        return r;
    });
    // A port nothing listens on: no network.
    quint16 closedPort = 0;
    {
        // The system picks a free port for the probe; leaving the block closes it, and the number
        // is then used as an address where connections are refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    struct Case {
        const char *Name;
        QString Address;
        QByteArray Body;
        QString Message; // the start of the one message shown; empty: none
        int Groups;
    };
    const Case cases[] = {
        {"no address", QString(), {}, QStringLiteral("nincs letöltési cím"), 0},
        {"no network", QStringLiteral("http://127.0.0.1:%1/").arg(closedPort), {}, QStringLiteral("letöltési hiba"), 0},
        {"no archive", server.BaseAddress(), "<html>", QStringLiteral("letöltési hiba\nnem archívum"), 0},
        {"downloaded", server.BaseAddress(), archive, QString(), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // The archive must be gone before each form, or the form would open it instead of
        // downloading.
        QFile::remove(Catalogue());
        m_prompts.Messages.clear();
        m_options.ModelCatalogueAddress = c.Address;
        body = c.Body;
        TKobraModelLibForm form(nullptr, Catalogue());
        if (c.Message.isEmpty()) {
            EXPECT_TRUE(m_prompts.Messages.isEmpty());
        } else {
            // Stops here on a wrong count, since the next line reads the first message.
            ASSERT_EQ(m_prompts.Messages.size(), 1);
            EXPECT_TRUE(m_prompts.Messages[0].Text.startsWith(c.Message)) << m_prompts.Messages[0].Text.toStdString();
        }
        EXPECT_EQ(form.Groups->topLevelItemCount(), c.Groups);
        // A reply that is no archive must not stay on disk under the catalogue's name.
        EXPECT_EQ(QFileInfo::exists(Catalogue()), c.Groups > 0);
    }
    ASSERT_FALSE(server.Requests.isEmpty());
    // The last request comes from the successful case; the form adds this path to the configured
    // address.
    EXPECT_EQ(server.Requests.last().Target, QByteArray("/database/AgrosModelLib.zip"));
}

TEST_F(KobraModelLibFormTest, ThumbnailsScreenshot)
{
    QList<KobraZipEntry> entries{{"corners/", {}}, {"corners/dir.info", "Title=Sarkok\r\nDescription=Falsarkok\r\n"}};
    for (int k = 1; k <= 5; ++k)
        entries.append({QStringLiteral("corners/%1.xml").arg(k), KobraLayoutXml(KobraBlock(QString::number(k), 10 + 15 * k, 40))});
    WriteKobraZip(Catalogue(), entries);
    TKobraModelLibForm form(nullptr, Catalogue());
    form.resize(1000, 700);
    form.Groups->setCurrentItem(form.Groups->topLevelItem(0));
    // x = 320 lies in the second 300-pixel column and y = 100 in the first row, which is index 1,
    // the layout named "2".
    form.OrdersPaintBoxMouseMove(320, 100);
    ASSERT_TRUE(form.HoveredModel);
    EXPECT_EQ(form.HoveredModel->Name, QStringLiteral("2"));
    SaveKobraScreenshot(form, QStringLiteral("tb-editor-catalogue.png"));
}

} // namespace
