/*
 * Builds the main window around an empty MDI area, with the language's name in the status bar;
 * Qt's parent ownership deletes the children.
 */
#include "MainForm.h"

#include "core/Languages.h"

#include <QMdiArea>
#include <QStatusBar>

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Kalvend32"));
    auto *area = new QMdiArea(this);
    area->setObjectName(QStringLiteral("MDIClient"));
    setCentralWidget(area);
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    statusBar()->showMessage(Languages.GetLanguageName());
    resize(1024, 700);
}
