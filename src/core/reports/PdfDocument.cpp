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
