#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

#include <hpdf.h>

// A libharu document. Its error handler only records what libharu reports
// (throwing through the C library, or jumping out of it, would leave the
// document in pieces); Check turns the recorded error into an Exception once
// the call has returned.
class TPdfDocument {
public:
    TPdfDocument();
    ~TPdfDocument();
    TPdfDocument(const TPdfDocument &) = delete;
    TPdfDocument &operator=(const TPdfDocument &) = delete;

    HPDF_Doc Handle() const { return m_doc; }

    // Raises the error libharu reported since the last check, naming the
    // call; does nothing when there was none.
    void Check(const char *call);
    // As Check, also raising for a failed status the handler did not see.
    void Check(HPDF_STATUS status, const char *call);

    // Gives a font of the UTF-8 encoding a ToUnicode map readers accept:
    // libharu hands such a font the encoding's own CID map, which maps codes
    // to glyphs, not to text. Its codes are the UTF-16 units themselves, so
    // the map written is the identity. Each font is mended once.
    void MendToUnicode(HPDF_Font font);

    // Adds a page of the given size in PDF units.
    HPDF_Page AddPage(float width, float height);
    QByteArray SaveToMemory();
    // Writes the document; the file is replaced only once it is complete.
    void SaveToFile(const QString &fileName);

private:
    static void HPDF_STDCALL ErrorHandler(HPDF_STATUS error, HPDF_STATUS detail, void *data);
    [[noreturn]] void Raise(HPDF_STATUS error, HPDF_STATUS detail, const char *call);

    HPDF_Doc m_doc = nullptr;
    QSet<HPDF_Font> m_mendedFonts;
    HPDF_STATUS m_error = HPDF_OK;
    HPDF_STATUS m_detail = HPDF_OK;
};
