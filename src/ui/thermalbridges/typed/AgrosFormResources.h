#pragma once

// The resources of the typed model's dialogs: the layer lists' column
// layout and the ten pictures of the junction types. A static library's
// resources are registered on first use.
void InitAgrosFormResources();
