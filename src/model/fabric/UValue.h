#pragma once

#include <QString>

#include <vector>

class Layer;
class Panel;
class TProgramOptions;
struct ProjectContext;
class TPrintfStringStream;

// The U-value calculation of a layered structure after EN ISO 6946: layer and
// surface resistances, ventilated air layers, one layer of variable
// thickness, the design-value and user corrections and the ground-contact
// value, then the heat storage, damping and moisture checks. It never raises:
// problems are messages (CalcMessage) in the structure's set. True when the
// structure is simple (a window's U then taken from its calculation,
// Panel::TakeWindowCalculation), when the calculation ran to the end without a message,
// or when it stopped before the moisture part for a humidity out of range
// (Incomplete); false when it stopped early (NoTotalResistance to VentilatedSearchFailed, and a
// layered structure without layers) or ran to the end with messages.
// The project and options come from the context: the project's structures
// that design-value corrections name, its heating design temperature and
// the program's moisture-check option; without them, no other structures and
// the built-in defaults.
bool CalculateU(Panel &panel, const ProjectContext &context);
bool CalculateU(Panel &panel);

// The layer of variable thickness takes the equivalent thickness for the
// other layers' and the surface resistances; false (SeveralVariableLayers) when more
// than one layer varies.
bool PrepareVariableThicknessLayer(Panel &panel);

// Whether the layer lies between the ventilated air layer and the outside,
// the air layer included.
bool IsBypassedLayer(const Panel &panel, int index);

// The text indices ("IDS_PANELMESSAGES+n") of the structure's messages in
// report order, at most 14.
std::vector<int> GetMessageList(const Panel &panel, const TProgramOptions *program);
// The message text: the headline, the drying estimate and every layer's own
// lines, each followed by the separator where it says so. Numbers the layers.
void GetMessagesText(Panel &panel, TPrintfStringStream &stream, const QString &separator,
                     const TProgramOptions *program);
// The texts of the message list in one line, as the structure dialog shows
// them; the layers whose condensate the drying sum cannot count are named
// after the text that says so.
QString GetMessageLine(const Panel &panel, const TProgramOptions *program);

// Scales the layer's run-time resistance.
void ScaleR(Layer &layer, float factor);
