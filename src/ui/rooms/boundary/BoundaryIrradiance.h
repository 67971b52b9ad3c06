#pragma once

class Boundary;
class ENISO52010;

// The solar irradiation of a boundary's plane after EN ISO 52010-1 from the
// hourly climate year, under the boundary's shading: the direct part
// through its far grid and near shading elements, the diffuse part times
// its IDiffFactor. Wh/m2: winter the mean daily sum of January, annual the
// year's sum, summer the mean daily sum of July. False when the climate year
// is missing or the plane cannot be set up.
bool CalcBoundaryShading(ENISO52010 &sun, const Boundary &boundary, float &winter, float &annual, float &summer);
