/*
 * Carries the texts of a language record over to a form and its components. TranslateForm and
 * TranslateFormAlt pick the language, TranslateLanguageForm finds the form's entry, and
 * ApplyLanguageForm sets the form's own properties before handing each item to
 * ApplyLanguageFormItem. A language, entry or component that is not found is passed over silently,
 * but an index out of range throws and leaves what was already applied in place.
 */
#include "FormTranslation.h"

#include "core/Exception.h"
#include "widgets/toolkit/FormComponents.h"
#include "widgets/toolkit/ToolkitClasses.h"

#include <QWidget>

namespace {

// The result points into language.Forms, so it is valid only while that list is unchanged.
const TLanguageForm *FindEntry(const TLanguage &language, const QString &name)
{
    for (const TLanguageForm &form : language.Forms)
        if (form.Name == name)
            return &form;
    return nullptr;
}

} // namespace

QString DesignFormName(const QString &name)
{
    // For "Edit_12" the scan stops at 5, finds "_" before it and returns "Edit". "Edit12", "Edit_"
    // and "12" all give an empty name. The test against 128 keeps out digits of other scripts,
    // which isDigit accepts.
    qsizetype digits = name.size();
    while (digits > 0 && name[digits - 1].isDigit() && name[digits - 1].unicode() < 128)
        --digits;
    if (digits == name.size() || digits == 0 || name[digits - 1] != QLatin1Char('_'))
        return QString();
    return name.left(digits - 1);
}

void ApplyLanguageFormItem(const TLanguageFormItem &entry, QWidget *form, qint32 charset)
{
    QObject *component = FindFormComponent(form, entry.Name);
    if (!component)
        return;
    const ToolkitClass *row = FindToolkitClass(entry.ClassName);
    // The class written in the file decides the properties; a component of
    // another kind has not got them, so the entry is passed over.
    if (!row || !row->Accepts(component))
        return;
    // List texts repeat the same id once per line, so their position is counted here: three
    // "Items.Strings" entries get 0, 1 and 2. Both ids share the counter, and it advances even
    // when the class has no such target.
    int k = 0;
    // Ids and values are parallel lists; the shorter one sets the limit, so a surplus on either
    // side is ignored.
    const qsizetype n = qMin(entry.PropertyIds.size(), entry.PropertyValues.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QString &id = entry.PropertyIds[i];
        int index = 0;
        if (id == QLatin1String("Items.Strings") || id == QLatin1String("Columns.item.Caption"))
            index = k++;
        ToolkitTarget target;
        if (!row->TargetOf(id, target))
            continue;
        if (SetComponentProperty(form, component, target, index, entry.PropertyValues[i]) == SetResult::IndexOutOfRange) {
            QString text = Languages().TextOrKey(QStringLiteral("IDS_LISTINDEXERROR"));
            text.replace(QLatin1String("%d"), QString::number(index));
            throw Exception(text + QStringLiteral(" [%1.%2]").arg(entry.Name, id));
        }
    }
    if (row->FontCharset && charset != -1)
        SetFontCharset(component, charset);
}

void ApplyLanguageForm(const TLanguageForm &entry, QWidget *form, qint32 charset)
{
    const qsizetype n = qMin(entry.PropertyIds.size(), entry.PropertyValues.size());
    for (qsizetype i = 0; i < n; ++i)
        SetFormProperty(form, entry.PropertyIds[i], entry.PropertyValues[i]);
    // A charset of -1 leaves the fonts as they are.
    if (charset != -1)
        SetFontCharset(form, charset);
    for (const TLanguageFormItem &item : entry.Items)
        ApplyLanguageFormItem(item, form, charset);
}

void TranslateLanguageForm(const TLanguage &language, QWidget *form, bool force, const QString &name)
{
    if (!form || (!language.UserInterface && !force))
        return;
    const QString entryName = name.isEmpty() ? form->objectName() : name;
    const TLanguageForm *entry = FindEntry(language, entryName);
    // The exact name goes first, so an instance "Name_2" with an entry of its own does not get the
    // one of "Name".
    if (!entry) {
        const QString design = DesignFormName(entryName);
        if (!design.isEmpty())
            entry = FindEntry(language, design);
    }
    if (entry)
        ApplyLanguageForm(*entry, form, language.Charset);
}

void TranslateForm(const TKVLanguages &service, QWidget *form, const QString &name)
{
    if (const TLanguage *lang = service.Current())
        TranslateLanguageForm(*lang, form, false, name);
}

void TranslateFormAlt(const TKVLanguages &service, QWidget *form, const QString &name)
{
    const TLanguage *lang = service.Second() ? service.Second() : service.Current();
    // Forced, because the second language need not be one that serves the user interface.
    if (lang)
        TranslateLanguageForm(*lang, form, true, name);
}
