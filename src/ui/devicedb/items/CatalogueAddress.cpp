/*
 * Turns a label into a clickable catalogue link or a plain text, and may be called again on the
 * same label.
 */
#include "CatalogueAddress.h"

#include "storage/GPSPos.h"

#include <QLabel>

void ShowCatalogueAddress(QLabel *label, const QString &address)
{
    // Drops the handler of an earlier call, so one click does not open two pages.
    label->disconnect(SIGNAL(linkActivated(QString)));
    label->setOpenExternalLinks(false);
    const QString web = CatalogueWebAddress(address);
    if (web.isEmpty()) {
        label->setTextFormat(Qt::PlainText);
        label->setText(address);
        return;
    }
    label->setTextFormat(Qt::RichText);
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(web.toHtmlEscaped(), address.toHtmlEscaped()));
    QObject::connect(label, &QLabel::linkActivated, label, [web](const QString &) { OpenWebPage(web); });
}
