#pragma once

#include "ProjektOptions.h"

#include "core/FieldTable.h"

// The attributes of the project options' XML elements, shared by the
// document writer and reader (ProjektOptionsXml.cpp) and the settings-file
// scanner (ProjektSettingsFile.cpp). Each table is the attributes of one
// element, in writing order; elements that hold more (the hydraulic options,
// the day records) add those themselves.
namespace ProjektOptionsFields {
// "Panel".
const FieldTable<TProjektOptions::PanelStruct> &Panel();
// "Building": the building's attributes, then the energy calculation's.
const FieldTable<TProjektOptions::BuildingStruct> &Building();
const FieldTable<TProjektOptions::EnergeticStruct> &EnergeticOfBuilding();
// "DistrictHeating" and "DistrictCooling".
const FieldTable<TProjektOptions::DistrictFactors> &District();
const FieldTable<TProjektOptions::HeatingStruct> &Heating();
const FieldTable<TProjektOptions::CoolingStruct> &Cooling();
// An hour of "MeteorologyData", after its "te".
const FieldTable<TProjektOptions::SunHour> &SunHour();
const FieldTable<TProjektOptions::RadiatorStruct> &Radiator();
const FieldTable<TProjektOptions::FloorHeatingStruct> &FloorHeating();
const FieldTable<TProjektOptions::OneTubeRoundStruct> &OneTubeRound();
// "Consumer" and "HeatChanger".
const FieldTable<TProjektOptions::ConsumerStruct> &Consumer();
// "Romanian", in the order the stream holds them.
const FieldTable<TProjektOptions::RomanianStruct> &Romanian();
} // namespace ProjektOptionsFields
