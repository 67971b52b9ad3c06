#include "OutputStatus.h"

#include "core/Languages.h"
#include "core/SafeFormat.h"

#include <algorithm>

#include <QBoxLayout>
#include <QDir>
#include <QLabel>
#include <QWidget>

QLabel *AddOutputStatusLine(QWidget &dialog, QBoxLayout &layout, QWidget *after)
{
    auto *label = new QLabel(&dialog);
    label->setObjectName(QStringLiteral("OutputStatus"));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    label->setSizePolicy(policy);
    const int at = after ? layout.indexOf(after) : -1;
    if (at >= 0)
        layout.insertWidget(at + 1, label);
    else
        layout.addWidget(label);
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
