// The near-shading frame's explanatory pictures: for every edit of a
// vertical and of a tilted window the frame shows the program's picture of
// that side, drawn from its own resource, and each of the six pictures
// carries the letters of the dimensions the frame asks for on that side,
// large enough to read at the size the frame shows them.

#include "RoomBoundaryTestSupport.h"

#include "ui/structures/boundaries/CoveringFrames.h"

#include "model/rooms/Boundary.h"
#include "reports/MultiPicture.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QXmlStreamReader>

#include <map>
#include <set>

namespace {

// The letters and the smallest letter size of a drawn picture, and its own
// size.
struct PictureText {
    std::set<QString> Letters;
    double SmallestLetter = 1e9;
    QSize Size;
    bool Read = false;
};

PictureText ReadPictureText(const QString &name)
{
    PictureText text;
    QFile file(QStringLiteral(":/pictures/") + name.toUpper() + QStringLiteral(".svg"));
    if (!file.open(QIODevice::ReadOnly))
        return text;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = xml.attributes();
        if (xml.name() == QLatin1String("svg")) {
            text.Size = QSize(attributes.value(QLatin1String("width")).toInt(),
                              attributes.value(QLatin1String("height")).toInt());
        } else if (xml.name() == QLatin1String("text")) {
            text.SmallestLetter = std::min(text.SmallestLetter, attributes.value(QLatin1String("font-size")).toDouble());
            text.Letters.insert(xml.readElementText().trimmed());
        }
    }
    text.Read = !xml.hasError();
    return text;
}

class CoveringPicturesTest : public RoomBoundaryTest {};

TEST_F(CoveringPicturesTest, EachSideShowsItsOwnPictureWithTheFramesDimensions)
{
    Boundary window;
    window.Type = PanelType(qint16(10));
    window.x = 1.2f;
    window.y = 1.5f;
    window.NumOf = 1;
    window.GlassRatio = 80;
    window.Compass = 180;
    TCoveringFrame frame;
    frame.resize(frame.sizeHint());

    // The edits of each side, and the picture each shows on a vertical and on
    // a tilted window.
    struct Case {
        QLineEdit *Edit;
        const char *Vertical;
        const char *Tilted;
    };
    const Case cases[] = {
        {frame.Lefts, "Covering_0", "Covering_0"},  {frame.Leftd, "Covering_0", "Covering_0"},
        {frame.Rights, "Covering_1", "Covering_1"}, {frame.Rightd, "Covering_1", "Covering_1"},
        {frame.Ups, "Covering_2", "Covering_4"},    {frame.Upd, "Covering_2", "Covering_4"},
        {frame.Downs, "Covering_3", "Covering_5"},  {frame.Downd, "Covering_3", "Covering_5"},
    };
    std::map<QString, QImage> shown;
    for (const qint16 gradient : {qint16(90), qint16(45)}) {
        window.Gradient = gradient;
        frame.Setup(&window, true, false, nullptr, nullptr);
        for (const Case &c : cases) {
            const QString expected = QString::fromLatin1(gradient == 90 ? c.Vertical : c.Tilted);
            SCOPED_TRACE(QStringLiteral("%1 at %2 degrees").arg(c.Edit->objectName()).arg(gradient).toStdString());
            frame.UpdEnter(c.Edit);
            EXPECT_EQ(frame.ShownPicture(), expected);
            // The picture on show is the resource of that name, as the frame
            // draws it into its picture box.
            TMultiPicture own;
            ASSERT_TRUE(own.LoadFromResource(expected)) << "the picture is not among the program's resources";
            QPixmap drawn(frame.Image1->minimumSize());
            drawn.fill(Qt::white);
            QPainter painter(&drawn);
            own.Draw(painter, drawn.rect());
            painter.end();
            ASSERT_FALSE(frame.Image1->pixmap().isNull());
            EXPECT_TRUE(frame.Image1->pixmap().toImage() == drawn.toImage())
                << "the frame shows another picture than its resource";
            shown[expected] = frame.Image1->pixmap().toImage();
        }
    }
    // Six pictures, none the same as another.
    ASSERT_EQ(shown.size(), 6u);
    for (auto a = shown.begin(); a != shown.end(); ++a)
        for (auto b = std::next(a); b != shown.end(); ++b)
            EXPECT_FALSE(a->second == b->second) << a->first.toStdString() << " and " << b->first.toStdString()
                                                  << " are the same picture";

    // The letters of each picture are the frame's own for that side: w for
    // the glazing width of the left and right sides, h for the glazing
    // height of the upper and lower ones, k the frame depth, s the distance
    // and d the depth of the shading element.
    const std::set<QString> sideways = {QStringLiteral("w"), QStringLiteral("k"), QStringLiteral("s"), QStringLiteral("d")};
    const std::set<QString> aboveBelow = {QStringLiteral("h"), QStringLiteral("k"), QStringLiteral("s"), QStringLiteral("d")};
    for (int i = 0; i < 6; ++i) {
        const QString name = QStringLiteral("Covering_%1").arg(i);
        SCOPED_TRACE(name.toStdString());
        const PictureText text = ReadPictureText(name);
        ASSERT_TRUE(text.Read) << "the drawn picture does not read";
        EXPECT_EQ(text.Letters, i < 2 ? sideways : aboveBelow);
        // Drawn at the size the frame shows it, so a letter's size is its
        // size on screen.
        EXPECT_EQ(text.Size, frame.Image1->minimumSize());
        EXPECT_GE(text.SmallestLetter, 12.0);
    }
}

} // namespace
