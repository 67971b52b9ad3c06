#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TLanguage;

// The help is a folder of HTML pages, one subfolder per language ("hu",
// "en"), and a map from help contexts to pages (contexts.txt). A line of the
// map reads "<context> <page>[#<section>] [<window class>]"; a section is the
// id of the part of the page that describes the window, where the page
// opens. A "#" after white space starts a comment. A
// context that several windows share may name the window class that its
// page belongs to; the entry without a class serves the others.

struct HelpMapEntry {
    qint32 Context = 0;
    QString Page;
    QString WindowClass;
};

class THelpMap {
public:
    // Reads the map; false with the line that could not be read in error.
    bool Load(const QString &fileName, QString *error = nullptr);
    const QList<HelpMapEntry> &Entries() const { return m_entries; }
    // The page of a context for a window of one of the classes given (the
    // window's class and its bases); empty when the map has none.
    QString PageFor(qint32 context, const QStringList &windowClasses = {}) const;

private:
    QList<HelpMapEntry> m_entries;
};

// A map page's file name and its section (empty for none).
QString HelpPageName(const QString &mapPage);
QString HelpPageSection(const QString &mapPage);

// The contents page of every language, which also serves contexts without a
// page of their own.
inline constexpr char HelpContentsPage[] = "index.html";

// The help folder: the override when set, else "help" beside the program or,
// for an installed program, share/kalvend32/help beside its bin folder.
// Empty when none exists.
QString HelpFolder();
// The folders HelpFolder looks at, in its order.
QStringList HelpFolderCandidates();
void SetHelpFolderOverride(const QString &folder);

// The language subfolder for a language ("hu" for the base language and any
// without pages of its own).
QString HelpLanguageCode(const TLanguage *language);

// The page file to show: the context's page (or the contents) in the
// language's folder, falling back to the Hungarian one; empty when neither
// exists. A section the page names is not part of the file.
QString HelpPageFile(const QString &helpFolder, const QString &page, const QString &languageCode);
