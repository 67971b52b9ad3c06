#pragma once

#include <QString>

class XmlPullParser;

// Helpers of the fabric's scanner readers.

// An attribute of the last tag as a number (expressions, "," or "."); false,
// leaving the target, when the tag has no such attribute.
bool ReadParserAttrFloat(const XmlPullParser &parser, const QString &name, float &target);
// An attribute of the last tag as a number; an absent or empty one gives 0.
float ParserAttrFloat(const XmlPullParser &parser, const QString &name);
// An attribute of the last tag as a decimal 16-bit integer; an absent or
// non-integer value raises the conversion error.
qint16 ParserAttrShort(const XmlPullParser &parser, const QString &name);
// False, leaving the target, when the tag has no such attribute; a value that
// is not an integer raises the conversion error.
bool ReadParserAttrShort(const XmlPullParser &parser, const QString &name, qint16 &target);

// Follows the scan so that a content part is taken only as the text of the
// element it stands in: the white space between closing and opening tags
// keeps the name of the element that closed before it, and must not be read
// as that element's value.
class ParserContent {
public:
    // Call for every part the scanner delivers; true when the part is the
    // non-blank text of the innermost open element, which Text() then holds
    // trimmed and Name() names.
    bool Take(const XmlPullParser &parser);
    const QString &Name() const { return m_open; }
    const QString &Text() const { return m_text; }

private:
    QString m_open;
    QString m_text;
};

// Moves the scanner from an element's start tag to its end tag (at once for
// an empty-element tag). False when the document ended first.
bool SkipParserElement(XmlPullParser &parser);
