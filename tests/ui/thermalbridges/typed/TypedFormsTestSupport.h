/*
 * Gives the typed thermal bridge dialog tests their texts and a ready model. The constructor adds
 * texts to those of the base fixture, so they are in place before a test body opens a dialog. The
 * static helpers touch no fixture state: WallFloor builds its layers through MakeLayer and returns
 * the model by value, so a test may change its copy freely.
 */
#pragma once

#include "ui/fabric/StructureFormsTestSupport.h"

#include "model/fabric/thermalbridge/typed/AgrosModel.h"

// The typed model's dialogs: the structure dialogs' texts and material
// database, and the panel titles the frames show.
class TypedFormsTest : public StructureFormsTest {
protected:
    TypedFormsTest()
    {
        // The number after the plus sign picks the title. This list gives none for 3 to 5.
        AddTexts({{"IDS_AGROSPANELTITLES+0", "Födém"},
                  {"IDS_AGROSPANELTITLES+1", "Fal"},
                  {"IDS_AGROSPANELTITLES+2", "Attika"},
                  {"IDS_AGROSPANELTITLES+6", "Attika magassága"},
                  {"IDS_AGROSPANELTITLES+7", "Pillér szélessége"},
                  {"IDS_AGROSPANELTITLES+8", "Hőátadási tényező felül"},
                  {"IDS_AGROSPANELTITLES+9", "Hőátadási tényező alul"},
                  {"IDS_AGROSPANELTITLES+10", "Hőátadási tényező belül"},
                  {"IDS_AGROSPANELTITLES+11", "Hőátadási tényező kívül"},
                  {"IDS_AGROSPANELTITLES+12", "Erkélylemez kinyúlása"},
                  {"IDS_AGROSLAYERTHICKNESSERROR", "[vékony réteg]"},
                  {"IDS_AGROSSCRIPTSAVED", "[szkript: %s]"},
                  {"IDS_NOTAVAILABLE", "[nem érhető el]"}});
    }

    static TAgrosLayer MakeLayer(const char *name, float d, float lambda)
    {
        // The names hold accented letters, as in "Tégla", so the bytes are read as UTF-8.
        TAgrosLayer layer(QString::fromUtf8(name), lambda, AgrosRGB(10, 20, 30));
        layer.Thickness = d;
        return layer;
    }
    // A wall and a slab of a wall-floor junction, alphas 8 and 24.
    static TAgrosModel WallFloor()
    {
        TAgrosModel model;
        model.Type = TAgrosModel::WallSlab;
        // Every panel gets the alphas, also those left without layers.
        for (TAgrosPanel &p : model.Panels) {
            p.InsideAlpha = 8;
            p.OutsideAlpha = 24;
        }
        model.Panels[0].Layers = {MakeLayer("EPS", 12, 0.04f), MakeLayer("Tégla", 30, 0.5f)};
        // MakeLayer gives each layer the same colour, so distinct ones are set here, once the list
        // has its two elements to index.
        model.Panels[0].Layers[0].Color = AgrosRGB(255, 255, 0);
        model.Panels[0].Layers[1].Color = AgrosRGB(255, 0, 0);
        model.Panels[1].Layers = {MakeLayer("XPS", 15, 0.035f), MakeLayer("Beton", 20, 1.55f)};
        model.Panels[1].Layers[0].Color = AgrosRGB(255, 255, 128);
        model.Panels[1].Layers[1].Color = AgrosRGB(128, 128, 128);
        return model;
    }
};
