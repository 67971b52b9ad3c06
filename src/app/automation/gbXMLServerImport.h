#pragma once

// The TCP server's gbXML commands: "ReadDefaults" fills the import's
// program-wide default structures and room sets, "ReadgbXML" reads a file
// and creates its buildings, rooms, boundaries and structures in the open
// project without asking anybody; what fails or cannot be mapped comes back
// as error items of the command.
void InstallgbXMLServerServices();
