// One word for one act: the button that throws a dialog's changes away says
// "Elvet" in every form and in the Hungarian form texts. The only other
// words on such a button are those of the dialogs that close without
// throwing anything away ("Bezár": a view, a bulk change whose steps are
// applied one by one, the search dialog), of the wizards that are left
// ("Kilép"), and the few dialogs whose word is fixed by their design.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// The words that mark a push button or caption as a way out, used as a filter by both readers.
// "Kilépés" is listed although no row of the own words has it, so a button that says it is
// collected and then fails. A word missing here is worse than a wrong one: its button is never
// collected and nothing checks it.
const QSet<QString> &CancelWords()
{
    static const QSet<QString> words{QStringLiteral("Elvet"), QStringLiteral("Mégse"), QStringLiteral("Mégsem"),
                                     QStringLiteral("Bezár"), QStringLiteral("Kilép"), QStringLiteral("Kilépés")};
    return words;
}

// "form/button" -> the word the button keeps.
const QMap<QString, QString> &OwnWords()
{
    // The key has to match the form's class and the widget's name letter for letter. A place
    // without a row is expected to say "Elvet". The first test also wants a button behind each
    // row, so renaming or removing such a button means changing its row.
    static const QMap<QString, QString> words{
        // Closes without throwing anything away.
        {QStringLiteral("TChangeRoomByMakroForm/Cancel"), QStringLiteral("Bezár")},
        {QStringLiteral("TChangeCeilingForm/Cancel"), QStringLiteral("Bezár")},
        {QStringLiteral("TRotateRoomsForm/Cancel"), QStringLiteral("Bezár")},
        {QStringLiteral("TChangeTempForm/Cancel"), QStringLiteral("Bezár")},
        {QStringLiteral("TChangeBuildingReferenceForm/Cancel"), QStringLiteral("Bezár")},
        {QStringLiteral("TChangeBoundarisForm/Cancel"), QStringLiteral("Bezár")},
        {QStringLiteral("TChangeFiltrationForm/Cancel"), QStringLiteral("Bezár")},
        {QStringLiteral("TChangeRadiatorForm/Cancel"), QStringLiteral("Bezár")},
        {QStringLiteral("TMakroForm/Button2"), QStringLiteral("Bezár")},
        {QStringLiteral("DpDispForm/OK"), QStringLiteral("Bezár")},
        {QStringLiteral("TNetworkValvesForm/Button1"), QStringLiteral("Bezár")},
        {QStringLiteral("TEPBDOptimiserForm/CloseButton"), QStringLiteral("Bezár")},
        {QStringLiteral("THelpWindow/CloseButton"), QStringLiteral("Bezár")},
        {QStringLiteral("TSearchAndReplaceForm/Close"), QStringLiteral("Bezár")},
        // The wizards' way out.
        {QStringLiteral("TAdaptRadiatorsForm/Cancel"), QStringLiteral("Kilép")},
        {QStringLiteral("TAdaptFloorHeatingRoundsForm/ExitButton"), QStringLiteral("Kilép")},
        {QStringLiteral("TNetworkOptimiseForm/Button2"), QStringLiteral("Kilép")},
        // Fixed by the dialogs' design.
        {QStringLiteral("TWindowMaterialModifyForm/Cancel"), QStringLiteral("Mégse")},
        {QStringLiteral("TAirMaterialModifyForm/Cancel"), QStringLiteral("Mégse")},
        {QStringLiteral("TThermalBridgeModifierForm/Button2"), QStringLiteral("Mégsem")},
        {QStringLiteral("TChangeHeaderForm/Cancel"), QStringLiteral("Mégsem")},
    };
    return words;
}

QString Plain(QString text)
{
    // Each ampersand goes, wherever it stands, so "&Mégse" and "Mé&gse" both compare as "Mégse".
    // The text is taken by value, so the caller's string stays as it was.
    return text.remove(QLatin1Char('&')).trimmed();
}

// What both readers return, so that one check serves forms and language files alike. The file is
// kept only for the failure message.
struct Button {
    QString Place; // "form/button"
    QString Text;
    QString File;
};

// The push buttons of a Designer form whose text is one of the cancel words.
QList<Button> CancelButtonsOfUi(const QString &file)
{
    QList<Button> buttons;
    QFile f(file);
    // An unreadable file fails the test but doesn't stop it: the function returns a value, so a
    // fatal assertion can't be used here, and the empty list lets the caller go on to the next
    // form.
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << file.toStdString();
        return buttons;
    }
    QXmlStreamReader xml(&f);
    QString formClass;
    // Used as a stack: pushed at a widget's start tag, popped at its end tag. Layouts and items
    // between two widgets don't touch it, so the last entry is the innermost widget around the
    // current element.
    QStringList widgets; // the open widgets' "class name"
    QString property;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QStringView name = xml.name();
            // The form's class stands before its first widget. Later class elements, such as those
            // of custom widgets, must not replace it, hence the two empty checks.
            if (name == u"class" && formClass.isEmpty() && widgets.isEmpty())
                formClass = xml.readElementText();
            else if (name == u"widget")
                widgets << xml.attributes().value(QLatin1String("class")).toString() + QLatin1Char(' ') +
                               xml.attributes().value(QLatin1String("name")).toString();
            else if (name == u"property")
                property = xml.attributes().value(QLatin1String("name")).toString();
            else if (name == u"string" && property == u"text" && !widgets.isEmpty()) {
                // "QPushButton Cancel" splits into the class at 0 and the name at 1. value() gives
                // an empty string for a part that isn't there, where an index would run past the
                // end.
                const QStringList widget = widgets.last().split(QLatin1Char(' '));
                // readElementText also consumes the closing tag of the string, so the loop next
                // meets the end of the property. Tool tips and other string properties never get
                // here, because the property's name must be "text".
                const QString text = Plain(xml.readElementText());
                if (widget.value(0) == u"QPushButton" && CancelWords().contains(text))
                    buttons << Button{formClass + QLatin1Char('/') + widget.value(1), text, file};
            }
        } else if (xml.isEndElement()) {
            // Popping brings the enclosing widget back as the owner of what follows. Clearing the
            // property keeps a later string outside any property from being read as a button's
            // text.
            if (xml.name() == u"widget" && !widgets.isEmpty())
                widgets.removeLast();
            else if (xml.name() == u"property")
                property.clear();
        }
    }
    // Broken XML also ends the loop, as atEnd() turns true on an error. Without this check a form
    // cut short would pass with only the buttons read so far.
    EXPECT_FALSE(xml.hasError()) << file.toStdString() << ": " << xml.errorString().toStdString();
    return buttons;
}

// The form texts of a language file whose caption is one of the cancel words.
QList<Button> CancelButtonsOfLanguage(const QString &file)
{
    QList<Button> buttons;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << file.toStdString();
        return buttons;
    }
    QXmlStreamReader xml(&f);
    // Only start tags are followed here, so form and item hold the latest names seen. The item is
    // cleared at each new form; otherwise the new form's own caption would be credited to the last
    // item of the form before.
    QString form;
    QString item;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"form") {
            form = xml.attributes().value(QLatin1String("name")).toString();
            item.clear();
        } else if (xml.name() == u"formitem") {
            item = xml.attributes().value(QLatin1String("name")).toString();
        } else if (xml.name() == u"property" && xml.attributes().value(QLatin1String("id")) == u"Caption" && !item.isEmpty()) {
            // The caption is an attribute here, not element text. No control class is looked at,
            // so any form item whose caption is one of the words counts as a button.
            const QString text = Plain(xml.attributes().value(QLatin1String("value")).toString());
            if (CancelWords().contains(text))
                buttons << Button{form + QLatin1Char('/') + item, text, file};
        }
    }
    EXPECT_FALSE(xml.hasError()) << file.toStdString() << ": " << xml.errorString().toStdString();
    return buttons;
}

void ExpectOneWord(const QList<Button> &buttons)
{
    // The checks are non-fatal, so one run lists all the wrong buttons. "TMakroForm/Button2" has a
    // row and must say "Bezár"; "TPanelModifyForm/Cancel" has none and must say "Elvet".
    for (const Button &b : buttons) {
        const QString word = OwnWords().value(b.Place, QStringLiteral("Elvet"));
        EXPECT_EQ(b.Text, word) << b.Place.toStdString() << " in " << b.File.toStdString();
    }
}

} // namespace

TEST(CancelWordsTest, EveryFormsCancelButtonSaysElvetOrItsOwnWord)
{
    const QString root = QStringLiteral(KV_SOURCE_ROOT);
    QList<Button> buttons;
    QDirIterator it(root + QStringLiteral("/src"), {QStringLiteral("*.ui")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int forms = 0;
    while (it.hasNext()) {
        buttons += CancelButtonsOfUi(it.next());
        ++forms;
    }
    // With a wrong root the loop finds no form, and the word check would pass on an empty list.
    // This stops the test first.
    ASSERT_GT(forms, 100) << "the forms were not found under " << root.toStdString();
    ExpectOneWord(buttons);
    // The word is there, and so are the dialogs that keep their own.
    QSet<QString> places;
    // A button renamed to a word outside the set drops out of the list instead of failing. The
    // count of "Elvet" and the places looked up below are there to notice such a loss.
    int elvet = 0;
    for (const Button &b : buttons) {
        places << b.Place;
        if (b.Text == u"Elvet")
            ++elvet;
    }
    EXPECT_GT(elvet, 90);
    // Both iterators come from the same static map, since OwnWords() returns a reference. A copy
    // returned by each call would give iterators of two different maps.
    for (auto own = OwnWords().cbegin(); own != OwnWords().cend(); ++own)
        EXPECT_TRUE(places.contains(own.key())) << own.key().toStdString() << " is gone; its row goes too";
    // None of these places has a row of its own, so being found here and passing the word check
    // together mean that they say "Elvet".
    for (const char *place : {"TPanelModifyForm/Cancel", "TKobraForm/CancelButton", "TgbXMLReadForm/Cancel",
                              "TArchLineReadForm/Cancel", "TConvertSaldrinForm/Cancel", "TOrthographColsForm/CancelButton",
                              "TRenoDocForm/CancelButton", "TRenoPassportForm/CancelButton", "TNewGroupForm/Cancel"})
        EXPECT_TRUE(places.contains(QString::fromLatin1(place))) << place;
}

TEST(CancelWordsTest, TheHungarianFormTextsSayElvetOrTheButtonsOwnWord)
{
    const QList<Button> buttons =
        CancelButtonsOfLanguage(QStringLiteral(KV_SOURCE_ROOT) + QStringLiteral("/resources/languages/Magyar.xml"));
    ExpectOneWord(buttons);
    // Shows that the reader really found captions in the file; an empty list would satisfy the
    // word check. This place has no row, so its caption must be "Elvet".
    bool saldrin = false;
    for (const Button &b : buttons)
        saldrin = saldrin || b.Place == u"TConvertSaldrinForm/Cancel";
    EXPECT_TRUE(saldrin);
}

// The English texts follow the same words: Cancel, Close and Exit.
TEST(CancelWordsTest, TheEnglishFormTextsFollowTheSameWords)
{
    const QString root = QStringLiteral(KV_SOURCE_ROOT);
    // Place to the Hungarian word in the form, which then decides the English one. If two forms
    // gave the same place, the one read last would count.
    QMap<QString, QString> hungarian;
    QDirIterator it(root + QStringLiteral("/src"), {QStringLiteral("*.ui")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        for (const Button &b : CancelButtonsOfUi(it.next()))
            hungarian.insert(b.Place, b.Text);
    // Three Hungarian words share "Cancel", so the lookup goes from Hungarian to English only. A
    // word without an entry here yields an empty string, which a real caption doesn't match.
    const QMap<QString, QString> english{{QStringLiteral("Elvet"), QStringLiteral("Cancel")},
                                         {QStringLiteral("Mégse"), QStringLiteral("Cancel")},
                                         {QStringLiteral("Mégsem"), QStringLiteral("Cancel")},
                                         {QStringLiteral("Bezár"), QStringLiteral("Close")},
                                         {QStringLiteral("Kilép"), QStringLiteral("Exit")}};
    QFile f(root + QStringLiteral("/resources/languages/English.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    QString form;
    QString item;
    int compared = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"form") {
            form = xml.attributes().value(QLatin1String("name")).toString();
            item.clear();
        } else if (xml.name() == u"formitem") {
            item = xml.attributes().value(QLatin1String("name")).toString();
        } else if (xml.name() == u"property" && xml.attributes().value(QLatin1String("id")) == u"Caption") {
            const QString place = form + QLatin1Char('/') + item;
            // Skips the captions of the forms themselves, which have no item, and all controls
            // that aren't cancel buttons in the Designer forms.
            if (item.isEmpty() || !hungarian.contains(place))
                continue;
            ++compared;
            // For "TMakroForm/Button2" the form says "Bezár", so the English caption must be
            // "Close" once its mnemonic is removed.
            EXPECT_EQ(Plain(xml.attributes().value(QLatin1String("value")).toString()),
                      english.value(hungarian.value(place)))
                << place.toStdString() << " says " << hungarian.value(place).toStdString();
        }
    }
    EXPECT_FALSE(xml.hasError());
    // Guards against a pass in which the places of the two sources no longer meet and nothing was
    // compared.
    EXPECT_GT(compared, 100);
}

TEST(CancelWordsTest, AWrongWordIsFound)
{
    // The reader sees a button's text through its mnemonic and its nesting.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.path() + QStringLiteral("/f.ui");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The XML reader turns "&amp;Mégse" into "&Mégse", and Plain() makes it "Mégse". The label
    // says "Bezár", also one of the words, so only its class keeps it out of the result.
    f.write(QStringLiteral("<ui version=\"4.0\"><class>TProbeForm</class><widget class=\"QDialog\" name=\"TProbeForm\">"
                           "<layout class=\"QHBoxLayout\"><item><widget class=\"QPushButton\" name=\"Cancel\">"
                           "<property name=\"text\"><string>&amp;Mégse</string></property></widget></item>"
                           "<item><widget class=\"QLabel\" name=\"L\"><property name=\"text\"><string>Bezár</string>"
                           "</property></widget></item></layout></widget></ui>")
                .toUtf8());
    // Closing writes the buffered text out; the reader opens the file anew by its name.
    f.close();
    const QList<Button> buttons = CancelButtonsOfUi(file);
    // Fatal, because the lines below index the first button.
    ASSERT_EQ(buttons.size(), 1) << "a label is no button";
    EXPECT_EQ(buttons[0].Place, QStringLiteral("TProbeForm/Cancel"));
    EXPECT_EQ(buttons[0].Text, QStringLiteral("Mégse"));
    // The same lookup as in ExpectOneWord: the probe has no row, so "Elvet" is expected and
    // "Mégse" would be reported.
    EXPECT_NE(buttons[0].Text, OwnWords().value(buttons[0].Place, QStringLiteral("Elvet")));
}
