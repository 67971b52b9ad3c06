#pragma once

#include "app/dialogs/ModalRunner.h"
#include "core/ProgramState.h"
#include "platform/Registry.h"
#include "storage/ContainerFormat.h"
#include "storage/ContainerHooks.h"
#include "storage/DataModuleForm.h"
#include "support/TestSupport.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <memory>

// Settings and placements in a folder of the test's own, the texts the
// prompts show as their keys, a record of every message box, and a project
// container in a temporary folder when the test asks for one.
class DialogsTest : public ::testing::Test {
    // What the test installs goes away with it.
    ScopedProgramState m_programState;

protected:
    DialogsTest()
    {
        QStandardPaths::setTestModeEnabled(true);
        TRegistry::SetBaseFolder(m_settings.path());
        m_languages.Add(QStringLiteral("Magyar"), true, true,
                        {{"IDS_SSCREATE", "Create "},
                         {"IDS_NEWITEMNAME", "New item name"},
                         {"IDS_OVERWRITEITEM", "Overwrite %s in %s?"},
                         {"IDS_OVERWRITEALPHA", "Overwrite?"},
                         {"IDS_FORMCLOSEQUESTION", "Close?"}});
        m_languages.Install();
    }
    ~DialogsTest() override
    {
        TRegistry::SetBaseFolder(QString());
    }

    TDataModuleForm &Project()
    {
        if (!m_project)
            m_project = std::make_unique<TDataModuleForm>(m_dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"),
                                                          true, ContainerKind::Project);
        return *m_project;
    }

    // The messages shown, by text.
    QStringList Shown() const
    {
        QStringList texts;
        for (const ScriptedPrompts::Shown &m : m_prompts.Messages)
            texts << m.Text;
        return texts;
    }

    QTemporaryDir m_settings;
    QTemporaryDir m_dir;
    TestLanguages m_languages;
    ScriptedPrompts m_prompts;
    std::unique_ptr<TDataModuleForm> m_project;
};

// A tree node with text and data, added under the parent (or at the top).
inline QTreeWidgetItem *Node(QTreeWidget &tree, QTreeWidgetItem *parent, const QString &text, qint32 data)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
    item->setText(0, text);
    item->setData(0, Qt::UserRole, data);
    return item;
}
