/*
 * Writes small PDFs by hand and reads page texts back by way of the qpdf program. The two
 * directions fit together: the reader looks for the text operator in just the form the writer puts
 * it. qpdf is run as a separate process on files in a temporary folder, and each failure on that
 * path ends in an empty list.
 */
#include "PdfTestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QFile>

QByteArray MinimalPdf(const QStringList &pageTexts)
{
    const int n = int(pageTexts.size());
    // Objects: 1 catalogue, 2 page tree, 3 font, then a page and its
    // content for each text.
    QList<QByteArray> objects;
    // An object's number is its place in this list plus one, so the order of the appends must
    // agree with the references. Two texts give pages 4 and 6 with contents 5 and 7.
    objects << "<< /Type /Catalog /Pages 2 0 R >>";
    QByteArray kids;
    for (int i = 0; i < n; ++i)
        kids += QByteArray::number(4 + 2 * i) + " 0 R ";
    objects << "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(n) + " >>";
    objects << "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    for (int i = 0; i < n; ++i) {
        const QByteArray content = "BT /F1 24 Tf 72 720 Td (" + pageTexts[i].toLatin1() + ") Tj ET";
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
                   "/Contents " +
                       QByteArray::number(5 + 2 * i) + " 0 R >>";
        // Length counts the content alone, not the line breaks that set it off from the stream
        // keywords.
        objects << "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream";
    }
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so it is the byte where "1 0 obj" begins: 9 for the
        // first, after the 9 bytes of the heading line.
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // Entry 0 is the head of the free list, hence one entry more than there are objects. Each
    // entry must be exactly 20 bytes, so the offsets are padded to ten digits and a blank precedes
    // the line break.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype o : offsets)
        pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QString QpdfProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("qpdf"));
}

int RunQpdf(const QStringList &arguments, QString *output)
{
    const QString program = QpdfProgram();
    if (program.isEmpty())
        return -1;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForStarted() || !p.waitForFinished(60000))
        return -1;
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    // After a crash the exit code means nothing, so that counts as not having run.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QStringList PdfPageTexts(const QByteArray &pdf)
{
    QTemporaryDir folder;
    const QString in = folder.filePath(QStringLiteral("in.pdf"));
    const QString out = folder.filePath(QStringLiteral("out.pdf"));
    QFile file(in);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    // Closing flushes the bytes to the disk before qpdf opens the file.
    file.close();
    if (RunQpdf({QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), in, out}) != 0)
        return {};
    QFile result(out);
    if (!result.open(QIODevice::ReadOnly))
        return {};
    const QString qdf = QString::fromLatin1(result.readAll());
    // QDF writes the pages in order, each content stream uncompressed.
    QStringList texts;
    static const QRegularExpression shown(QStringLiteral("\\(([^)]*)\\) Tj"));
    for (const QRegularExpressionMatch &m : shown.globalMatch(qdf))
        texts << m.captured(1);
    return texts;
}
