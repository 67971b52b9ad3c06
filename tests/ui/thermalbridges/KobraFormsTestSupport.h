#pragma once

#include "model/fabric/thermalbridge/GridModel.h"

#include "core/ProgramState.h"
#include "platform/Registry.h"
#include "platform/Xml.h"
#include "storage/ProgramOptions.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <minizip/zip.h>

#include <gtest/gtest.h>

// A fresh program state with program options (no catalogue address), the
// registry in a temporary folder, the texts the dialogs show and the message
// boxes recorded.
class KobraFormsTest : public ::testing::Test {
protected:
    KobraFormsTest()
    {
        TRegistry::SetBaseFolder(m_dir.path());
        m_languages.Add(QStringLiteral("Magyar"), true, true,
                        {{"IDS_MODELCATALOGUENOADDRESS", "nincs letöltési cím"},
                         {"IDS_MODELCATALOGUEDOWNLOADERROR", "letöltési hiba"},
                         {"IDS_MODELCATALOGUENOTARCHIVE", "nem archívum"},
                         {"IDS_PRINTCATEGORY+1", "Anyagok"},
                         {"IDS_AGROSBORDERCONDITIONTYPE+0", "külső"},
                         {"IDS_AGROSBORDERCONDITIONTYPE+1", "belső"},
                         {"IDS_AGROSBORDERCONDITIONTYPE+2", "Neumann"},
                         {"IDS_AGROSSCRIPTSAVED", "kész: %s"}});
        m_languages.Install();
        Program().ProgramOptions = &m_options;
    }
    ~KobraFormsTest() override { TRegistry::SetBaseFolder(QString()); }

    QString Path(const QString &name) const { return m_dir.filePath(name); }

    ScopedProgramState m_programState;
    QTemporaryDir m_dir;
    TestLanguages m_languages;
    TProgramOptions m_options{TProgramOptions::NoLoad{}};
    ScriptedPrompts m_prompts;
};

struct KobraZipEntry {
    QString Name; // a trailing "/" makes a folder entry
    QByteArray Content;
};

// Writes an archive with the entries in order.
inline void WriteKobraZip(const QString &path, const QList<KobraZipEntry> &entries)
{
    QFile::remove(path);
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    ASSERT_TRUE(zip);
    for (const KobraZipEntry &e : entries) {
        zip_fileinfo info{};
        info.external_fa = e.Name.endsWith(QLatin1Char('/')) ? 0x10 : 0;
        ASSERT_EQ(zipOpenNewFileInZip4_64(zip, e.Name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                          Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                          Z_DEFAULT_STRATEGY, nullptr, 0, 0, 0x800, 0),
                  ZIP_OK);
        if (!e.Content.isEmpty())
            zipWriteInFileInZip(zip, e.Content.constData(), unsigned(e.Content.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

// A one-area layout of w x h cm named name, in its stored XML form.
inline TGridModel KobraBlock(const QString &name, float w = 30, float h = 20)
{
    TGridModel m;
    m.Name = name;
    m.xDistances = {w};
    m.yDistances = {h};
    m.Areas.emplace_back(QStringLiteral("Beton"), QStringLiteral("c1"), 1.55f,
                         std::vector<TGMPoint>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, m.Points);
    for (TGMArea &a : m.Areas)
        a.InsertPointsOnSides(m.Points, m.Edges);
    return m;
}

inline QByteArray KobraLayoutXml(const TGridModel &model)
{
    XmlDocument document;
    document.Create(QStringLiteral("GridModel"));
    model.WriteXML(document.DocumentElement());
    return document.Save("UTF-8");
}

// Saves the widget's picture under the notes folder when KV_SCREENSHOT_DIR
// names one (for looking at the dialogs, not for checking them).
inline void SaveKobraScreenshot(QWidget &widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("KV_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    widget.grab().save(QDir(folder).filePath(name));
}
