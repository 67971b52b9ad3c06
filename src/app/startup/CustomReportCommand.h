#pragma once

class TMainForm;

// The main window's "Egyedi riportok...": asks for a control file (XML, or a
// ZIP archive holding one with its templates) and runs the custom report on
// the open project, in the document language.
void CreateReportActionExecute(TMainForm &mainForm);

// Registers the command's work under its action name.
void InstallCustomReportCommand();
