#include "ToolkitLanguage.h"

#include "core/Languages.h"
#include "core/ProgramState.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <optional>

namespace {

// Qt's texts that its own translations lack, answered from the program's
// language files; every other text goes on to Qt's translations.
class ToolkitGapTranslator : public QTranslator {
public:
    struct Text {
        const char *Context;
        const char *Source;
        const char *Key;
    };
    static constexpr Text Texts[] = {
        // The print dialog's options page.
        {"QPrintSettingsOutput", "Double Sided Printing", "IDS_QTDOUBLESIDEDPRINTING"},
        {"QPrintSettingsOutput", "Off", "IDS_QTDOUBLESIDEDOFF"},
        {"QPrintSettingsOutput", "Long side binding", "IDS_QTLONGSIDEBINDING"},
        {"QPrintSettingsOutput", "Short side binding", "IDS_QTSHORTSIDEBINDING"},
        {"QPrintSettingsOutput", "Pages", "IDS_QTPRINTPAGES"},
        // The file dialog's type column.
        {"QAbstractFileIconProvider", "Folder", "IDS_QTFOLDER"},
    };

    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char * /*disambiguation*/,
                      int /*n*/) const override
    {
        if (!context || !sourceText)
            return {};
        for (const Text &t : Texts)
            if (qstrcmp(t.Context, context) == 0 && qstrcmp(t.Source, sourceText) == 0)
                return Languages().GetLanguageText(QString::fromLatin1(t.Key));
        return {};
    }
};

// Qt's file dialog writes the dates and sizes of its files in the
// system's locale, whatever the default is. Its views read them through this
// proxy instead, in the program's locale ("2026. 12. 30. 19:44", "50,67 KiB").
class FileDialogLocaleProxy : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    static constexpr int SizeColumn = 1;
    static constexpr int DateColumn = 3;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role == Qt::DisplayRole && files && index.isValid()) {
            const QModelIndex source = mapToSource(index);
            if (index.column() == DateColumn)
                return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
            if (index.column() == SizeColumn && !files->isDir(source))
                return QLocale().formattedDataSize(files->size(source));
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Gives every file dialog of Qt's own (not a desktop's native one) the
// proxy as it is shown.
class FileDialogLocaleFilter : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *dialog = qobject_cast<QFileDialog *>(watched); dialog && !dialog->proxyModel())
                dialog->setProxyModel(new FileDialogLocaleProxy(dialog));
        return false;
    }
};

// What this state installed, taken back when the state goes.
struct ToolkitLanguageSlot {
    std::unique_ptr<QTranslator> Translator;
    std::unique_ptr<QTranslator> Gaps;
    std::unique_ptr<FileDialogLocaleFilter> FileDialogs;
    std::optional<QLocale> PreviousDefault;

    void Remove()
    {
        if (FileDialogs && QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(FileDialogs.get());
        FileDialogs.reset();
        for (std::unique_ptr<QTranslator> *t : {&Gaps, &Translator}) {
            if (*t && QCoreApplication::instance())
                QCoreApplication::removeTranslator(t->get());
            t->reset();
        }
    }
    ~ToolkitLanguageSlot()
    {
        Remove();
        if (PreviousDefault)
            QLocale::setDefault(*PreviousDefault);
    }
};

} // namespace

QString ToolkitLocaleName(const QString &languageNumber)
{
    return LanguageLocaleName(languageNumber);
}

bool ApplyToolkitLanguage(const TLanguage *language)
{
    ToolkitLanguageSlot &slot = Program().Slot<ToolkitLanguageSlot>();
    slot.Remove();
    const QString name = language ? ToolkitLocaleName(language->Number) : QString();
    if (name.isEmpty())
        return true;
    if (!slot.PreviousDefault)
        slot.PreviousDefault = QLocale();
    const QLocale locale(name);
    QLocale::setDefault(locale);
    if (!QCoreApplication::instance())
        return true;
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        slot.FileDialogs = std::make_unique<FileDialogLocaleFilter>();
        QCoreApplication::instance()->installEventFilter(slot.FileDialogs.get());
    }
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    slot.Translator = std::move(translator);
    // Installed after Qt's, so asked first.
    slot.Gaps = std::make_unique<ToolkitGapTranslator>();
    QCoreApplication::installTranslator(slot.Gaps.get());
    return true;
}
