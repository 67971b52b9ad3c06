#include "PdfDocument.h"

#include "core/Exception.h"
#include "core/Languages.h"

#include <QSaveFile>

TPdfDocument::TPdfDocument()
{
    m_doc = HPDF_New(&TPdfDocument::ErrorHandler, this);
    if (!m_doc)
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_PDFERROR")) + QStringLiteral(" HPDF_New"));
}

TPdfDocument::~TPdfDocument()
{
    HPDF_Free(m_doc);
}

void HPDF_STDCALL TPdfDocument::ErrorHandler(HPDF_STATUS error, HPDF_STATUS detail, void *data)
{
    // The first error of a call is the cause; later ones are its echoes.
    auto *self = static_cast<TPdfDocument *>(data);
    if (self->m_error == HPDF_OK) {
        self->m_error = error;
        self->m_detail = detail;
    }
}

void TPdfDocument::Raise(HPDF_STATUS error, HPDF_STATUS detail, const char *call)
{
    m_error = HPDF_OK;
    m_detail = HPDF_OK;
    HPDF_ResetError(m_doc);
    throw Exception(Languages().TextOrKey(QStringLiteral("IDS_PDFERROR")) + QLatin1Char(' ') +
                    QString::fromLatin1(call) + QStringLiteral(" (0x") +
                    QString::number(qulonglong(error), 16).toUpper() + QStringLiteral(", ") +
                    QString::number(qulonglong(detail)) + QLatin1Char(')'));
}

void TPdfDocument::Check(const char *call)
{
    if (m_error != HPDF_OK)
        Raise(m_error, m_detail, call);
}

void TPdfDocument::Check(HPDF_STATUS status, const char *call)
{
    Check(call);
    if (status != HPDF_OK)
        Raise(status, HPDF_GetErrorDetail(m_doc), call);
}

namespace {

// The identity map of two-byte codes to UTF-16. A range may not cross the
// first byte, and a block holds at most 100 lines, so the map is 248 ranges
// (the surrogate bytes D8-DF carry no text of their own) in three blocks.
QByteArray IdentityToUnicode()
{
    QByteArray map = "/CIDInit /ProcSet findresource begin\n"
                     "12 dict begin\n"
                     "begincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n"
                     "/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    QList<int> firstBytes;
    for (int high = 0; high < 256; ++high)
        if (high < 0xD8 || high > 0xDF)
            firstBytes.append(high);
    for (qsizetype start = 0; start < firstBytes.size(); start += 100) {
        const qsizetype count = std::min<qsizetype>(100, firstBytes.size() - start);
        map += QByteArray::number(count) + " beginbfrange\n";
        for (qsizetype i = start; i < start + count; ++i) {
            const QByteArray high = QByteArray::number(firstBytes[i], 16).rightJustified(2, '0').toUpper();
            map += '<' + high + "00> <" + high + "FF> <" + high + "00>\n";
        }
        map += "endbfrange\n";
    }
    map += "endcmap\n"
           "CMapName currentdict /CMap defineresource pop\n"
           "end\n"
           "end\n";
    return map;
}

} // namespace

void TPdfDocument::MendToUnicode(HPDF_Font font)
{
    if (!font || m_mendedFonts.contains(font))
        return;
    auto map = static_cast<HPDF_Dict>(HPDF_Dict_GetItem(font, "ToUnicode", HPDF_OCLASS_DICT));
    // Clear the lookup's miss, if any: a font without a map needs no mending.
    m_error = HPDF_OK;
    m_detail = HPDF_OK;
    HPDF_ResetError(m_doc);
    m_mendedFonts.insert(font);
    if (!map || !map->stream)
        return;
    static const QByteArray identity = IdentityToUnicode();
    HPDF_MemStream_FreeData(map->stream);
    Check(HPDF_Stream_Write(map->stream, reinterpret_cast<const HPDF_BYTE *>(identity.constData()),
                            HPDF_UINT(identity.size())),
          "HPDF_Stream_Write");
    Check(HPDF_Dict_AddName(map, "CMapName", "Adobe-Identity-UCS"), "HPDF_Dict_AddName");
}

HPDF_Page TPdfDocument::AddPage(float width, float height)
{
    HPDF_Page page = HPDF_AddPage(m_doc);
    Check("HPDF_AddPage");
    if (!page)
        Raise(HPDF_GetError(m_doc), HPDF_GetErrorDetail(m_doc), "HPDF_AddPage");
    Check(HPDF_Page_SetWidth(page, width), "HPDF_Page_SetWidth");
    Check(HPDF_Page_SetHeight(page, height), "HPDF_Page_SetHeight");
    return page;
}

QByteArray TPdfDocument::SaveToMemory()
{
    Check(HPDF_SaveToStream(m_doc), "HPDF_SaveToStream");
    QByteArray bytes(qsizetype(HPDF_GetStreamSize(m_doc)), Qt::Uninitialized);
    HPDF_UINT32 size = HPDF_UINT32(bytes.size());
    Check(HPDF_ReadFromStream(m_doc, reinterpret_cast<HPDF_BYTE *>(bytes.data()), &size),
          "HPDF_ReadFromStream");
    bytes.truncate(qsizetype(size));
    Check(HPDF_ResetStream(m_doc), "HPDF_ResetStream");
    return bytes;
}

void TPdfDocument::SaveToFile(const QString &fileName)
{
    const QByteArray bytes = SaveToMemory();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_PDFFILEWRITEERROR")) + QLatin1Char(' ') +
                        fileName + QStringLiteral(": ") + file.errorString());
}
