// Pictures: which files load as JPEG, the reduction of stored pictures and
// the JPEG bytes kept as they were read.

#include "support/ReportTestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSet>

namespace {

// Builds small pictures in memory or in a temporary folder, loads them into a TMultiPicture from a
// file, a stream or a program resource, and compares what comes back out. Kind() is 1 for a
// picture held as JPEG and 0 for any other, and the tests show that SaveToStream and
// ShrinkToStream deliver bytes for the first and refuse the second. Failed loads are observed
// through the prompts the fixture collects, so a test that counts messages counts those of its
// earlier loads too.
class MultiPictureTest : public ReportTest {
protected:
    static QByteArray Jpeg(int width, int height, int quality = 90)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", quality);
        return bytes;
    }
    QString Write(const QString &name, const QByteArray &bytes)
    {
        // The file is closed, and so flushed, when it goes out of scope on return; a caller can
        // load the path at once.
        const QString path = files.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    // A new folder for each test, removed with its files when the fixture is destroyed.
    QTemporaryDir files;
};

TEST_F(MultiPictureTest, TheNameDecidesTheKind)
{
    const QByteArray jpeg = Jpeg(8, 6);
    QImage png(8, 6, QImage::Format_RGB32);
    png.fill(Qt::red);
    png.save(files.filePath(QStringLiteral("photo.png")));
    struct Case {
        QString Name;
        qint16 Kind;
    };
    const Case cases[] = {{Write(QStringLiteral("photo.JPG"), jpeg), 1},
                          {Write(QStringLiteral("photo.jpeg"), jpeg), 1},
                          {files.filePath(QStringLiteral("photo.png")), 0}};
    for (const Case &c : cases) {
        TMultiPicture picture;
        EXPECT_TRUE(picture.LoadFromFile(c.Name)) << c.Name.toStdString();
        EXPECT_EQ(picture.Kind(), c.Kind) << c.Name.toStdString();
        EXPECT_EQ(picture.Width(), 8);
        QByteArray saved;
        // Saving must give back exactly the bytes that were read. Encoding the image again would
        // lose quality and could change them.
        EXPECT_EQ(picture.SaveToStream(saved), c.Kind == 1);
        if (c.Kind == 1) {
            EXPECT_EQ(saved, jpeg);
        }
    }
    // A name whose only dot is its first character is no JPEG name.
    TMultiPicture dotted;
    dotted.LoadFromFile(Write(QStringLiteral(".jpg"), jpeg));
    EXPECT_EQ(dotted.Kind(), 0);
    // A JPEG that cannot be read is reported and leaves no picture.
    TMultiPicture broken;
    EXPECT_FALSE(broken.LoadFromFile(Write(QStringLiteral("broken.jpg"), "not a jpeg")));
    EXPECT_FALSE(broken.IsLoaded());
    // One message in all: the loads above, the one of ".jpg" included, raised none.
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.endsWith(QStringLiteral("broken.jpg")));
}

TEST_F(MultiPictureTest, StoredPicturesAreReducedAboveTwoMillionPixels)
{
    struct Case {
        int Width, Height;
        bool Resize;
        int StoredWidth, StoredHeight;
    };
    // 4000 x 3000 is 12 million pixels and is stored with each side at a third, 4000 / 3 = 1333
    // with the fraction dropped. 2000 x 1000 is exactly two million and stays, so the limit itself
    // is still allowed. Without the resize flag the size is kept however large it is.
    const Case cases[] = {
        {4000, 3000, true, 1333, 1000},
        {2000, 1000, true, 2000, 1000},
        {4000, 3000, false, 4000, 3000},
    };
    for (const Case &c : cases) {
        TMultiPicture picture;
        ASSERT_TRUE(picture.LoadFromStream(Jpeg(c.Width, c.Height)));
        QByteArray stored;
        ASSERT_TRUE(picture.ShrinkToStream(stored, c.Resize));
        QImage back;
        ASSERT_TRUE(back.loadFromData(stored, "JPEG"));
        EXPECT_EQ(back.width(), c.StoredWidth) << c.Width << "x" << c.Height;
        EXPECT_EQ(back.height(), c.StoredHeight);
    }
    TMultiPicture general;
    QImage png(4, 4, QImage::Format_RGB32);
    png.fill(Qt::white);
    png.save(files.filePath(QStringLiteral("p.png")));
    general.LoadFromFile(files.filePath(QStringLiteral("p.png")));
    QByteArray none;
    // A picture that is not a JPEG is refused, and the output stays empty.
    EXPECT_FALSE(general.ShrinkToStream(none, true));
    EXPECT_TRUE(none.isEmpty());
}

} // namespace

// The structure-type symbols and the variable-thickness shapes are drawn
// pictures of the program, found whatever the case of the name asked for,
// and held as JPEGs.
TEST_F(MultiPictureTest, DrawnPicturesOfTheProgram)
{
    QStringList names;
    for (int i = 0; i <= 22; ++i)
        names << QStringLiteral("PANELTYPEPICTS_%1").arg(i);
    for (int i = 0; i <= 4; ++i)
        names << QStringLiteral("VARTHICK_%1").arg(i);
    // Both names repeat pictures already in the list, in another case, so they must load but add
    // nothing to the distinct set.
    names << QStringLiteral("VarThick_2") << QStringLiteral("panelTypePicts_7");
    QSet<QByteArray> distinct;
    for (const QString &name : names) {
        TMultiPicture picture;
        ASSERT_TRUE(picture.LoadFromResource(name)) << name.toStdString();
        EXPECT_EQ(picture.Kind(), 1);
        EXPECT_EQ(picture.Width(), 320) << name.toStdString();
        EXPECT_EQ(picture.Height(), 240) << name.toStdString();
        QByteArray jpeg;
        EXPECT_TRUE(picture.SaveToStream(jpeg));
        distinct.insert(jpeg);
        // A symbol draws something besides its white ground.
        const QImage image = picture.Image();
        // Every fourth pixel in both directions gives 80 x 60 = 4800 samples; more than 20 of them
        // must be darker than mid grey, which a blank picture would fail.
        int dark = 0;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                dark += qGray(image.pixel(x, y)) < 128;
        EXPECT_GT(dark, 20) << name.toStdString();
    }
    // 23 panel type pictures and 5 thickness pictures make 28, from 30 names loaded.
    EXPECT_EQ(distinct.size(), 28) << "every symbol is a picture of its own; the two names of other case repeat two";
    EXPECT_TRUE(prompts.Messages.isEmpty());

    TMultiPicture missing;
    // 22 is the last number, so 23 is the first name without a picture.
    EXPECT_FALSE(missing.LoadFromResource(QStringLiteral("PANELTYPEPICTS_23")));
    EXPECT_FALSE(missing.IsLoaded());
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.endsWith(QStringLiteral("PANELTYPEPICTS_23")));
}
