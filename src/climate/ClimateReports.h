#pragma once

class TPrintfStringStream;
class TPVGIS;
class TCollector;
class TBivalence;

// The report templates of the photovoltaic, collector and bivalence sections
// (string table 4270-4291, 4300-4329, 4360-4372); the subsystem registers
// them at start-up.
void RegisterClimateReportTemplates();

void WritePVGISReport(const TPVGIS &p, TPrintfStringStream &rtf);
void WriteCollectorReport(const TCollector &c, TPrintfStringStream &rtf);
void WriteBivalenceReport(const TBivalence &b, TPrintfStringStream &rtf);
