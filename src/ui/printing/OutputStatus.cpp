#include "OutputStatus.h"

#include "core/Languages.h"
#include "core/SafeFormat.h"

#include <algorithm>

#include <QBoxLayout>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QWidget>

QLabel *AddOutputStatusLine(QWidget &dialog, QBoxLayout *layout)
{
    auto *label = new QLabel(&dialog);
    label->setObjectName(QStringLiteral("OutputStatus"));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (layout) {
        layout->addWidget(label);
    } else if (auto *box = qobject_cast<QBoxLayout *>(dialog.layout())) {
        box->addWidget(label);
    } else if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) {
        grid->addWidget(label, grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
    }
    return label;
}

QString ClipboardCopiedText(const QString &document, qint64 rtfBytes)
{
    const qint64 kilobytes = (std::max<qint64>(0, rtfBytes) + 1023) / 1024;
    return SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_CLIPBOARDCOPIED")),
                      {document, QString::number(kilobytes)});
}

QString FileWrittenText(const QString &fileName)
{
    return SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_OUTPUTFILEWRITTEN")),
                      {QDir::toNativeSeparators(fileName)});
}
