#pragma once

// What the list-window tests share: the main window as far as the list
// windows need it, and the fixture that opens list windows offscreen over a
// materials database and, on demand, a project in a temporary folder, with
// the helpers that read the windows' rows and nodes.

#include "app/catalogue/CatalogueServices.h"
#include "app/catalogue/ChildWinForm.h"
#include "app/catalogue/SelectionTree.h"
#include "app/dialogs/ModalRunner.h"
#include "core/BuiltinLanguage.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "model/fabric/FabricRegistration.h"
#include "model/fabric/Material.h"
#include "platform/Registry.h"
#include "storage/ContainerFormat.h"
#include "storage/ContainerHooks.h"
#include "storage/DataModuleForm.h"
#include "support/TestSupport.h"

#include <QPointer>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <memory>

// The export chooser takes every item, and the file choosers answer the
// files in turn, none once they are used up.
inline void TakeEveryItemAndTheFiles(QStringList &files)
{
    SetModalRunner([](QDialog &dialog) -> int {
        auto *chooser = qobject_cast<TExportForm *>(&dialog);
        if (!chooser)
            return IDCANCEL;
        chooser->AllButton->setChecked(true);
        chooser->OKClick();
        return chooser->result();
    });
    CatalogueServices services = CurrentCatalogueServices();
    services.ChooseFile = [&files](const FileRequest &) -> std::optional<QString> {
        if (files.isEmpty())
            return std::nullopt;
        return files.takeFirst();
    };
    SetCatalogueServices(services);
}

// The main window as far as the list windows need it: an ordered list of
// child windows, of which the one a test names is active (otherwise the
// first).
class ListWindowFrame : public CatalogueFrame {
public:
    QList<QWidget *> ChildWindows() const override
    {
        QList<QWidget *> list;
        for (const auto &w : Windows)
            if (w)
                list << w.data();
        return list;
    }
    void AddChildWindow(QWidget *window) override { Windows << window; }
    QIcon ImageListIcon(int) const override { return {}; }
    bool IsProjectOpen() const override { return true; }
    QWidget *FrameWidget() override { return nullptr; }
    QWidget *ActiveChildWindow() const override { return Active ? Active.data() : ChildWindows().value(0); }

    QList<QPointer<QWidget>> Windows;
    QPointer<QWidget> Active;
};

class ListWindowTest : public ::testing::Test {
    // What the test installs goes away with it.
    ScopedProgramState m_programState;

protected:
    ListWindowTest()
    {
        QStandardPaths::setTestModeEnabled(true);
        TRegistry::SetBaseFolder(m_settings.path());
        EnsureBuiltinLanguage(Languages());
        RegisterFabricItems();
        SetCatalogueFrame(&m_frame);
        m_materials = std::make_unique<TDataModuleForm>(m_dir.path() + QLatin1Char('/'), QStringLiteral("m.kxm"), true,
                                                        ContainerKind::MaterialDB);
    }
    ~ListWindowTest() override
    {
        CloseWindows();
        TRegistry::SetBaseFolder(QString());
    }

    // The fixtures' own teardown runs with the windows already gone.
    void CloseWindows()
    {
        for (const auto &w : m_frame.Windows)
            delete w.data();
    }

    TChildWinForm &Open(int kind, TDataModuleForm &container, const QString &caption = QString())
    {
        auto *w = new TChildWinForm(nullptr, caption, -1, &container, kind);
        m_frame.AddChildWindow(w);
        return *w;
    }
    TDataModuleForm &Project()
    {
        if (!m_project) {
            m_project = std::make_unique<TDataModuleForm>(m_dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"),
                                                          true, ContainerKind::Project);
            Program().Project = m_project.get();
        }
        return *m_project;
    }
    static std::unique_ptr<Material> LoadMaterial(TDataModuleForm &c, qint32 group, const QString &name)
    {
        if (!c.FindItem(ItemCode::Material, group, name))
            return nullptr;
        auto m = std::make_unique<Material>();
        m->SetNameAndID(c.CurrentItemName(), c.CurrentItemID());
        m->LoadFromRecord(c);
        return m;
    }

    static QStringList Rows(const TChildWinForm &w)
    {
        QStringList names;
        for (int i = 0; i < w.ItemsView->topLevelItemCount(); ++i)
            names << TChildWinForm::RowName(w.ItemsView->topLevelItem(i));
        return names;
    }
    static QTreeWidgetItem *Row(const TChildWinForm &w, const QString &name)
    {
        for (int i = 0; i < w.ItemsView->topLevelItemCount(); ++i)
            if (TChildWinForm::RowName(w.ItemsView->topLevelItem(i)) == name)
                return w.ItemsView->topLevelItem(i);
        return nullptr;
    }
    static void SelectRow(TChildWinForm &w, const QString &name)
    {
        if (QTreeWidgetItem *row = Row(w, name)) {
            w.ItemsView->setCurrentItem(row);
            return;
        }
        ADD_FAILURE() << "no row " << name.toStdString();
    }
    static QTreeWidgetItem *Root(const TChildWinForm &w) { return w.TreeView->topLevelItem(0); }
    static QTreeWidgetItem *NodeNamed(QTreeWidget *tree, const QString &text)
    {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == text)
                return *it;
        return nullptr;
    }
    static QTreeWidgetItem *Node(const TChildWinForm &w, const QString &text) { return NodeNamed(w.TreeView, text); }

    // The texts of the messages shown so far, in order.
    QStringList MessageTexts() const
    {
        QStringList texts;
        for (const auto &m : m_prompts.Messages)
            texts << m.Text;
        return texts;
    }

    QTemporaryDir m_settings;
    QTemporaryDir m_dir;
    ListWindowFrame m_frame;
    ScriptedPrompts m_prompts;
    std::unique_ptr<TDataModuleForm> m_materials;
    std::unique_ptr<TDataModuleForm> m_project;
};
