/*
 * Gives the tests built on this fixture a fixed set of Hungarian texts, so that what a dialog
 * displays or reads from a table can be checked against known values. The base fixture is built
 * first; the constructor then fills a language table and installs it, before the body of the test
 * runs. A key with +0, +1 and so on is one row of a list, and a semicolon parts the fields within
 * a row.
 */
#pragma once

#include "ui/structures/boundaries/BoundaryDialogsTestSupport.h"

// The boundary dialogs' fixture with the texts the room boundary dialogs
// and their pickers read, table rows included.
class RoomBoundaryTest : public BoundaryDialogsTest {
protected:
    RoomBoundaryTest()
    {
        // The whole table is filled before Install is called. Rows of one list may differ in their
        // number of fields.
        m_tables.Add(QStringLiteral("Teszt"), true, true,
                     {{"IDS_WRONGVALUE", "Hibás érték:"},
                      {"IDS_EARTHBOUNDARYLENGTH+0", "Kerület (x):"},
                      {"IDS_EARTHBOUNDARYLENGTH+1", "Falhossz (x):"},
                      {"IDS_COMPASSLIST", "É;ÉK;K;DK;D;DNy;Ny;ÉNy"},
                      {"IDS_GRADIENT+0", "függőleges"},
                      {"IDS_GRADIENT+1", "75°"},
                      {"IDS_GRADIENT+2", "60°"},
                      {"IDS_GRADIENT+3", "45°"},
                      {"IDS_GRADIENT+4", "30°"},
                      {"IDS_GRADIENT+5", "15°"},
                      {"IDS_GRADIENT+6", "vízszintes"},
                      {"IDS_SUNFACTOR+0", "első"},
                      {"IDS_SUNFACTOR+1", "második"},
                      {"IDS_SUNFACTOR+2", "nincs"},
                      {"IDS_SHADOWMODES+0", "nincs árnyékolás"},
                      {"IDS_SHADOWMODES+1", "első lista"},
                      {"IDS_SHADOWMODES+2", "második lista"},
                      {"IDS_NOPANELTYPEERR", "Válassza ki a szerkezet típusát."},
                      {"IDS_FABRICTABLEMISSING", "hiányzik: %1"},
                      {"IDS_SURFACETYPES+0", "Vakolat;világos;0.4;0.9"},
                      {"IDS_SURFACETYPES+1", "Tégla;0.7;0.93"},
                      {"IDS_BUTYPES+0", "Pince"},
                      {"IDS_BUTYPES+1", "Fűtetlen pince;0.5;0.6"},
                      {"IDS_BUTYPES+2", "Padlás;0.9"},
                      {"IDS_DUTABLETYPES+0", "Külső fal;0.10;0.20;0.30"},
                      {"IDS_FLOORSDUTB+0", "Padló;0.05"},
                      {"IDS_FLOORSDUTB+1", "Födém;x;0.10"},
                      {"IDS_FLOORSDUTB+2", "Tető;0.15"},
                      {"IDS_OPENINGSDUTB+0", "Ablak;0.08"}});
        m_tables.Install();
    }

    // A member, so that the installed texts live as long as the fixture.
    TestLanguages m_tables;
};
