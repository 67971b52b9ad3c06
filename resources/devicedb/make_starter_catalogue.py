#!/usr/bin/env python3
"""Writes StarterCatalogue.xml, the device catalogue a fresh installation
starts with, from public reference tables.

    make_starter_catalogue.py <shared data folder> > StarterCatalogue.xml

Inputs (each with its source and licence in the data folder's README):
  water/water_0.3MPa_0_100C_iapws.csv     IAPWS-IF97 density and specific heat,
                                          IAPWS 2008 viscosity (python3-iapws)
  pipes/aixlib_pipes_copper_pex.csv       EN 1057 copper, DIN 16893 PE-X (AixLib, BSD-3)
  pipes/fluids_roughness.csv              roughness (python3-fluids, MIT)
  radiators/panel_radiators.csv           steel panel radiators after EN 442 (AixLib, BSD-3)
  glycol/glycol_water_properties.csv      glycol-water mixtures (Melinder 2010 fits of CoolProp, MIT)
  pipes/multilayer_pipes.csv              multilayer composite pipe sizes (public projects, facts only)
  pipes/max_water_velocity.csv            design-practice velocity limits in heating pipes
  valves/trv_presetting_kv.csv, valves/lockshield_kv.csv, valves/balancing_valve_kv_per_turn.csv
                                          kv per presetting of makers' data sheets (facts only)
Everything else the file holds is named in a comment where it stands.
"""
import csv
import math
import os
import sys
from xml.sax.saxutils import escape

data = sys.argv[1]
out = []
w = out.append


def rows(name):
    with open(os.path.join(data, name), newline="", encoding="utf-8") as f:
        return list(csv.DictReader(line for line in f if not line.startswith("#")))


def g(v, digits=6):
    return ("%." + str(digits) + "g") % v


def header(path, name, year, month, day, home="", indent="  "):
    w(f'{indent}<ItemHeader Extinct="">')
    w(f"{indent}  <Date><Year>{year}</Year><Month>{month}</Month><Day>{day}</Day></Date>")
    w(f"{indent}  <ItemPath>{escape(path)}</ItemPath>")
    w(f"{indent}  <ItemName>{escape(name)}</ItemName>")
    w(f"{indent}  <HomePage>{escape(home)}</HomePage></ItemHeader>")


w('<?xml version="1.0" encoding="utf-8" ?>')
w("<!-- The starter device catalogue of a fresh installation; written by make_starter_catalogue.py"
  " from the public tables it names. Values no public table gives are left out (see the comments). -->")
w("<KalvendDB>")

# --- Water ------------------------------------------------------------------
water = {int(float(r["t_C"])): r for r in rows("water/water_0.3MPa_0_100C_iapws.csv")}
temps = list(range(0, 101, 10))
w("  <!-- Water at 0.3 MPa (a closed heating circuit), 0 to 100 degC every 10 K: density rho_IF97 (IAPWS-IF97),"
  " kinematic viscosity nu (IAPWS 2008 viscosity / IF97 density), specific heat cp_IF97 converted from kJ/(kg K)"
  " to the J/(kg K) the network calculates with."
  " Source: water/water_0.3MPa_0_100C_iapws.csv, computed with python3-iapws. The point arrays are"
  " evaluated by the one polynomial through the eleven points. -->")
w("  <KalvendDBMedium>")
header("Közegek", "Víz", 2025, 1, 1)
w("    <TempMin>0</TempMin>")
w("    <TempMax>100</TempMax>")
for name, column, factor in (("ro", "rho_IF97_kg_m3", None), ("nu", "nu_m2_s", None), ("C", "cp_IF97_kJ_kgK", 1000)):
    w(f'    <Characteristic Mode="pointarray">')
    w(f"      <Name>{name}</Name>")
    for t in temps:
        value = water[t][column] if factor is None else g(float(water[t][column]) * factor, 7)
        w(f"      <PointItem><Temperature>{t}</Temperature><PointValue>{value}</PointValue></PointItem>")
    w("    </Characteristic>")
w("  </KalvendDBMedium>")

# --- Glycol mixtures ----------------------------------------------------------
glycol = rows("glycol/glycol_water_properties.csv")
for fluid, hu in (("MEG", "Etilénglikol"), ("MPG", "Propilénglikol")):
    for x in sorted({r["mass_fraction"] for r in glycol if r["fluid"] == fluid}):
        # Every 10 K of the table: the one polynomial through these points
        # meets the 5 K rows between them within 0.1 %.
        pts = [r for r in glycol if r["fluid"] == fluid and r["mass_fraction"] == x and float(r["T_C"]) % 10 == 0]
        pct = round(float(x) * 100)
        w(f"  <!-- {pct} % {pts[0]['glycol']} in water by mass, {pts[0]['T_C']} to 90 degC every 10 K"
          f" (freezing point {pts[0]['freezing_point_C']} degC): density, kinematic viscosity (mm2/s of the table"
          " as m2/s) and specific heat. Source: glycol/glycol_water_properties.csv, the Melinder (2010) fits"
          " that CoolProp ships (MIT, LICENSE.CoolProp beside the table). -->")
        w("  <KalvendDBMedium>")
        header("Közegek\\Fagyálló keverékek", f"{hu}-víz {pct} %", 2025, 1, 1)
        w(f"    <TempMin>{g(float(pts[0]['T_C']))}</TempMin>")
        w("    <TempMax>90</TempMax>")
        for name, column, factor in (("ro", "density_kg_m3", 1), ("nu", "kin_viscosity_mm2_s", 1e-6),
                                     ("C", "cp_J_kgK", 1)):
            w('    <Characteristic Mode="pointarray">')
            w(f"      <Name>{name}</Name>")
            for r in pts:
                w(f"      <PointItem><Temperature>{g(float(r['T_C']))}</Temperature>"
                  f"<PointValue>{g(float(r[column]) * factor, 7)}</PointValue></PointItem>")
            w("    </Characteristic>")
        w("  </KalvendDBMedium>")

# --- Pipes ------------------------------------------------------------------
# Velocity limits by DN: the heat-pump maker's planning table (V1 of
# pipes/max_water_velocity.csv), the most complete of the three and the one
# written for heating circuits; the tables disagree (DN15: 0.3 to 0.7 m/s), so
# this is a default a project overrides with its own limit.
speed_bands = [(float(r["size_min"]), float(r["size_max"]) if r["size_max"] else math.inf, float(r["v_max_m_s"]))
               for r in rows("pipes/max_water_velocity.csv") if r["source"] == "V1"]


def speed_limit(dn):
    # A size below the table's first band (DN10) gets none: 0 leaves it to the project.
    for low, high, v in speed_bands:
        if low <= dn <= high:
            return v
    return 0


SPEED_NOTE = (" Velocity limits after the heat-pump maker's planning table (pipes/max_water_velocity.csv, V1):"
              " DN10 to DN65 0.7 m/s, DN80 to DN125 1.2 m/s, DN150 and up 2.0 m/s; a design default, the"
              " project's own limit overrides it.")


def tube(path, name, base, conductivity, sizes, comment):
    w(f"  <!-- {comment}{SPEED_NOTE} -->")
    w("  <KalvendDBTube>")
    header(path, name, 2025, 1, 1)
    w(f'    <NameBase>"{escape(base)}"</NameBase>')
    w(f"    <ThermalCond>{g(conductivity, 5)}</ThermalCond>")
    for s in sizes:
        w("    <TubeSubType>")
        w(f"      <SizeName>{escape(s['name'])}</SizeName><DN>{s['dn']}</DN>"
          f"<d1>{g(s['d'], 4)}</d1><d2>{g(s['dk'], 4)}</d2><ValveDN>{s['dn']}</ValveDN>"
          f"<SpeedLimit>{g(speed_limit(s['dn']), 4)}</SpeedLimit><Roughness>{g(s['e'], 5)}</Roughness><EstimateCode></EstimateCode>")
        w("    </TubeSubType>")
    w("  </KalvendDBTube>")


# EN 10255 medium series: outside diameter and wall (mm). DN15 to DN50 as the
# data README quotes them, DN10 and DN65 to DN100 from EN 10255 Table (M series).
steel = [(10, 17.2, 2.3), (15, 21.3, 2.6), (20, 26.9, 2.6), (25, 33.7, 3.2), (32, 42.4, 3.2), (40, 48.3, 3.2),
         (50, 60.3, 3.6), (65, 76.1, 3.6), (80, 88.9, 4.0), (100, 114.3, 4.5)]
tube("Csövek\\Acél", "Acélcső EN 10255 közepes", "Acélcső %s", 50,
     [dict(name=f"DN{dn}", dn=dn, d=od - 2 * wall, dk=od, e=0.2) for dn, od, wall in steel],
     "Steel tubes after EN 10255, medium series (outside diameter x wall). Roughness 0.2 mm: Idelchik,"
     " seamless steel tubes, 'Water heating system pipelines, any source' (pipes/fluids_roughness.csv)."
     " Conductivity 50 W/(m K): steel after EN ISO 10456.")

copper_rows = {r["record"]: r for r in rows("pipes/aixlib_pipes_copper_pex.csv")}
# One wall per outside diameter, the heating-installation series; DN as
# DIN 1988-300 relates copper tubes to nominal sizes.
copper = [("Copper_10x1", "10x1", 8), ("Copper_12x1", "12x1", 10), ("Copper_15x1", "15x1", 12),
          ("Copper_18x1", "18x1", 15), ("Copper_22x1", "22x1", 20), ("Copper_28x1_5", "28x1,5", 25),
          ("Copper_35x1_5", "35x1,5", 32), ("Copper_42x1_5", "42x1,5", 40), ("Copper_54x2", "54x2", 50)]
tube("Csövek\\Réz", "Rézcső EN 1057", "Rézcső %s", float(copper_rows["Copper_15x1"]["lambda_W_mK"]),
     [dict(name=n, dn=dn, d=float(copper_rows[k]["d_i_m"]) * 1000, dk=float(copper_rows[k]["d_o_m"]) * 1000,
           e=0.01) for k, n, dn in copper],
     "Copper tubes after EN 1057 (pipes/aixlib_pipes_copper_pex.csv, AixLib records citing DIN EN 1057:2010-06),"
     " conductivity 393 W/(m K) from the same records. Roughness 0.01 mm: upper value of Idelchik's"
     " 'seamless tubes made from brass, copper' (1.5e-6 to 1e-5 m, pipes/fluids_roughness.csv)."
     " 10x1 (DN8) lies below the velocity table's first band and carries no limit of its own.")

pex = [("DIN_16893_SDR11_d25", "25x2,3", 20), ("DIN_16893_SDR11_d32", "32x2,9", 25),
       ("DIN_16893_SDR11_d40", "40x3,7", 32), ("DIN_16893_SDR11_d50", "50x4,6", 40),
       ("DIN_16893_SDR11_d160", "160x14,6", 150)]
tube("Csövek\\Műanyag", "PE-X cső SDR 11", "PE-X cső %s", float(copper_rows["DIN_16893_SDR11_d25"]["lambda_W_mK"]),
     [dict(name=n, dn=dn, d=float(copper_rows[k]["d_i_m"]) * 1000, dk=float(copper_rows[k]["d_o_m"]) * 1000,
           e=0.005) for k, n, dn in pex],
     "PE-X pipes SDR 11 after DIN 16893 (pipes/aixlib_pipes_copper_pex.csv), conductivity 0.38 W/(m K) from the"
     " same records. Roughness 0.005 mm: Farshad and Rieke's mean for plastic-coated pipe (pipes/fluids_roughness.csv)."
     "")

# Multilayer composite pipes: inside diameters as the sources give them (OD - 2 s).
# No source gives a nominal size; DN is the standard size nearest the inside
# diameter (12 -> 10, 16 -> 15 ...), as the velocity table and the valve sizing
# need one. No source gives the composite wall's conductivity: it stays 0.
def dn_of(inner):
    return min((10, 15, 20, 25, 32, 40, 50, 65, 80, 100), key=lambda dn: abs(dn - inner))


multilayer = rows("pipes/multilayer_pipes.csv")
ml_a = [r for r in multilayer if r["series_id"] == "ML-A"]
ml_b_own = {float(r["od_mm"]): r for r in multilayer if r["series_id"] == "ML-B"}
# The second wall series shares the 26 to 63 sizes of the first (multilayer_pipes.md).
ml_b = sorted([r for r in ml_a if float(r["od_mm"]) not in ml_b_own] + list(ml_b_own.values()),
              key=lambda r: float(r["od_mm"]))
for series, name, base, sizes in (("ML-A", "Többrétegű cső PE-RT/Al/PE-RT", "Többrétegű cső %s", ml_a),
                                  ("ML-B", "Többrétegű cső PE-RT/Al/PE-RT, vastagabb falú",
                                   "Többrétegű cső, vastagabb falú %s", ml_b)):
    tube("Csövek\\Műanyag", name, base, 0,
         [dict(name=f"{g(float(r['od_mm']), 4)}x{g(float(r['wall_mm']), 4).replace('.', ',')}",
               dn=dn_of(float(r["id_mm"])), d=float(r["id_mm"]), dk=float(r["od_mm"]),
               e=float(r["roughness_mm"])) for r in sizes],
         f"Multilayer composite pipes (PE-RT/Al/PE-RT, PE-X/Al/PE-X), series {series} of pipes/multilayer_pipes.csv:"
         " outside diameter x wall and inside diameter as public projects quote makers' series (facts only,"
         " multilayer_pipes.md). Roughness 0.007 mm (source P2; a second source gives 0.01 mm). DN: the standard"
         " size nearest the inside diameter; no source gives one. Conductivity: no source gives it, left 0.")

# --- Valves -----------------------------------------------------------------
w("  <!-- Full-bore ball valves for shutting off: resistance coefficient K = 3 fT (Crane Technical Paper 410,"
  " ball valves with full port), fT being the friction factor of clean commercial steel pipe in complete"
  " turbulence of Crane's table (1/2in 0.027, 3/4in 0.025, 1in 0.023, 1 1/4in 0.022, 1 1/2in 0.021, 2in 0.019)."
  " -->")
w('  <KalvendDBValve Type="TurnOffOnly" ResistMode="zeta">')
header("Szelepek\\Elzárók", "Gömbcsap, teljes átömlésű", 2025, 1, 1)
w('    <NameBase>"Gömbcsap %s"</NameBase>')
w("    <UsingFlags>0000110</UsingFlags>")
for dn, ft in ((15, 0.027), (20, 0.025), (25, 0.023), (32, 0.022), (40, 0.021), (50, 0.019)):
    w(f"    <ValveSubType><SizeName>DN{dn}</SizeName><DN>{dn}</DN><NoiceLimit>0</NoiceLimit>"
      f"<OpenedValue>{g(3 * ft, 5)}</OpenedValue><MinimalPressureRequest>0</MinimalPressureRequest>"
      f"<EstimateCode></EstimateCode></ValveSubType>")
w("  </KalvendDBValve>")


def presettable(kind, path, name, base, flags, sizes, comment):
    """sizes: (DN, kvs, [(position text, kv)]) with the positions from the most
    throttling to the most open, as the presetting search walks them."""
    w(f"  <!-- {comment} -->")
    w(f'  <KalvendDBValve Type="{kind}" ResistMode="kv">')
    header(path, name, 2025, 1, 1)
    w(f'    <NameBase>"{escape(base)}"</NameBase>')
    w(f"    <UsingFlags>{flags}</UsingFlags>")
    for dn, kvs, positions in sizes:
        w(f"    <ValveSubType><SizeName>DN{dn}</SizeName><DN>{dn}</DN><NoiceLimit>0</NoiceLimit>"
          f"<OpenedValue>{g(kvs, 5)}</OpenedValue><MinimalPressureRequest>0</MinimalPressureRequest>"
          "<EstimateCode></EstimateCode>")
        for text, kv in positions:
            w(f"      <Position><PositionString>{escape(text)}</PositionString>"
              f"<ResistValue>{g(kv, 6)}</ResistValue></Position>")
        w("    </ValveSubType>")
    w("  </KalvendDBValve>")


def turns(t):
    return g(t, 3).replace(".", ",")


VALVE_SOURCE = (" Makers' published data-sheet values as two independent public projects quote them, agreeing at every"
                " point (valves/*.md name the data sheets and the projects); the numbers only, under a generic name.")
trv = [r for r in rows("valves/trv_presetting_kv.csv") if r["series_id"] == "TRV-A" and r["source"] == "S1"
       and r["xp_K"] == "2"]
trv_dns = [int(d) for d in trv[0]["dn"].split(";")]
presettable("ThermostaticWithPresetting", "Szelepek\\Radiátorszelepek", "Termosztatikus szelep, előbeállítható",
            "Termosztatikus szelep, előbeállítható %s", "1010000",
            [(dn, float(trv[0]["kvs_m3h"]), [(r["setting"], float(r["kv_m3h"])) for r in trv]) for dn in trv_dns],
            "Thermostatic radiator valve bodies with presetting, DN10/15/20 (one body for the three sizes): kv per"
            " presetting 1 to 8 at a proportional band of 2 K, kvs 0.86 without the head"
            " (valves/trv_presetting_kv.csv, series TRV-A)." + VALVE_SOURCE +
            " Usage: radiators and floor-heating circuits (UsingFlags 1010000): on a manifold the same presettable"
            " body is each circuit's supply valve, a thermal actuator in place of the head.")
ls = rows("valves/lockshield_kv.csv")
presettable("Normal", "Szelepek\\Radiátorszelepek", "Visszatérő csavarzat, szabályozható",
            "Visszatérő csavarzat, szabályozható %s", "1010000",
            [(int(dn), float(ls[0]["kvs_m3h"]), [(turns(float(r["setting_turns"])), float(r["kv_m3h"])) for r in ls])
             for dn in ls[0]["dn"].split(";")],
            "Return lockshield valve of radiators, DN10/15/20: kv per turns open, 0 to 4, kvs 1.31"
            " (valves/lockshield_kv.csv; one data sheet, setting 0 at kv 0.09 as it gives it)." + VALVE_SOURCE +
            " Usage: radiators and floor-heating circuits (UsingFlags 1010000): a return valve regulated by turns is"
            " what a manifold's return side carries for each circuit.")
bv = [r for r in rows("valves/balancing_valve_kv_per_turn.csv") if r["series_id"] == "BV-A"]
presettable("Normal", "Szelepek\\Beszabályozó szelepek", "Beszabályozó szelep, kettős szabályozású",
            "Beszabályozó szelep, kettős szabályozású %s", "0000110",
            [(dn, float(next(r for r in bv if int(r["dn"]) == dn)["kvs_m3h"]),
              [(turns(float(r["turns_open"])), float(r["kv_m3h"])) for r in bv if int(r["dn"]) == dn])
             for dn in sorted({int(r["dn"]) for r in bv})],
            "Double-regulating balancing valves DN10 to DN50: kv per half turn of the handwheel from 0.5 to 4 turns"
            " (DN10 from 1 turn), kvs the 4-turn value (valves/balancing_valve_kv_per_turn.csv, series BV-A)."
            + VALVE_SOURCE)

# --- Radiators --------------------------------------------------------------
rad = {r["record"]: r for r in rows("radiators/panel_radiators.csv")}


def lmtd(tf, tr, ti):
    return (tf - tr) / math.log((tf - ti) / (tr - ti))


REF = lmtd(75, 65, 20)  # 49.83 K, the EN 442 standard condition


def per_metre(record):
    r = rad[record]
    phi = float(r["nominal_power"])
    vol = float(r["water_volume"])
    if r["nominal_power_unit"] == "W":
        phi /= float(r["length_m"])
        vol /= float(r["length_m"])
    n = float(r["exponent_n"])
    dt = lmtd(float(r["T_flow_nom_C"]), float(r["T_return_nom_C"]), float(r["T_air_nom_C"]))
    # Outputs at other conditions are brought to 75/65/20 with the record's own exponent.
    phi *= (REF / dt) ** n
    c = r["pressure_drop_coeff_Pa_per_(kg/s)^2"]
    # dp = C m^2 with m in kg/s; at 1000 kg/m3, dp = 1e5 (3.6 m / kv)^2, so kv = sqrt(1.296e6 / C).
    kv = math.sqrt(1.296e6 / float(c)) if c else 0
    return phi, vol, n, kv


lengths = [400, 600, 800, 1000, 1200, 1400, 1600, 1800, 2000]
types = [("11", 0, 0, "Radiator_Bedroom"), ("12", 0, 1, "Radiator_Kitchen"), ("22", 0, 2, "Radiator_Bathroom"),
         ("11", 1, 0, "Panel11_L1000_H600")]
w("  <!-- Steel panel radiators, generic (radiators/panel_radiators.csv: AixLib records of a maker's 2010 booklet)."
  " Output per metre at 75/65/20 degC (log-mean difference 49.83 K, the nominal difference of this item)"
  " and exponent n after EN 442; a record stated at another air temperature is converted with its own n."
  " Sizes scale linearly with the length (per-metre output and water content), as the records do."
  " kv from the records' pressure-drop coefficient C: kv = sqrt(1.296e6 / C); none where the record gives no C."
  " Heating surfaces and depths are not given by the records and are left 0. -->")
w('  <KalvendDBRadiator DTLog="Yes">')
header("Radiátorok\\Lapradiátorok", "Lapradiátor acél", 2025, 1, 1)
w(f"    <DTOrigin>{g(REF, 5)}</DTOrigin>")
w('    <DimensionArray Type="Height"><DimensionString Value="300">300</DimensionString>'
  '<DimensionString Value="600">600</DimensionString></DimensionArray>')
w('    <DimensionArray><DimensionString>11</DimensionString><DimensionString>12</DimensionString>'
  '<DimensionString>22</DimensionString></DimensionArray>')
w('    <DimensionArray Type="Length">' +
  "".join(f'<DimensionString Value="{l}">{l}</DimensionString>' for l in lengths) + "</DimensionArray>")
for kind, h, t, record in types:
    phi, vol, n, kv = per_metre(record)
    height = 300 if h == 0 else 600
    w(f"    <!-- {kind}/{height}: {record}: {g(phi, 5)} W/m, n {g(n, 5)}, {g(vol, 4)} l/m, kv {g(kv, 4)} -->")
    w("    <RadiatorMainType>")
    w(f"      <MainTypeName>{kind}/{height}</MainTypeName><DimensionIndex>{h}</DimensionIndex>"
      f"<DimensionIndex>{t}</DimensionIndex><kvValue>{g(kv, 4)}</kvValue>")
    w(f'      <RadiatorSubTypeMacro From="0" To="{len(lengths) - 1}"><Name>{kind}/{height}/{{S}}</Name>'
      f"<Power>{g(phi, 5)}</Power><Surface>0</Surface><Volume>{g(vol, 4)}</Volume><Exponent>{g(n, 5)}</Exponent>"
      "<EstimateCode></EstimateCode></RadiatorSubTypeMacro>")
    w("    </RadiatorMainType>")
w("  </KalvendDBRadiator>")


def radiator_records():
    """Every record of the table as a radiator of its own length, grouped by
    type and height; records of one size that agree are one radiator."""
    wrong = "StandardMFD_WSchV1984_OneAppartment.Children"
    sizes = {}
    for name, r in rad.items():
        if name == wrong:
            continue
        length = round(float(r["length_m"]) * 1000)
        height = round(float(r["height_m"]) * 1000)
        note = ""
        if height == 3000:
            # The record says 3.0 m, but its output per metre is the 300 mm
            # type-12 family's (720 W/m at 75/65/20): a slip of the decimal point.
            height, note = 300, " (recorded height 3.0 m, taken as 0.3 m: its output per metre is the 300 mm family's)"
        phi, vol, n, kv = per_metre(name)
        key = (r["panel_type"], height, length)
        # A record stated per piece wins over a per-metre record of the same size.
        per_piece = r["nominal_power_unit"] == "W"
        entry = dict(record=name + note, phi=phi * length / 1000, vol=vol * length / 1000, n=n, kv=kv,
                     per_piece=per_piece)
        if key in sizes:
            other = sizes[key]
            keep, drop = (entry, other) if per_piece and not other["per_piece"] else (other, entry)
            keep["also"] = keep.get("also", []) + [f"{drop['record']} {g(drop['phi'], 5)} W"]
            keep["kv"] = keep["kv"] or drop["kv"]
            # The per-piece records of the 1984 flat give the per-metre water
            # content as if per piece (1.8 l for 1.6 m and 2.3 m alike; the 2009
            # house's records scale with the length): the per-metre record's is taken.
            keep["vol"] = (drop if drop is not keep and not drop["per_piece"] else keep)["vol"]
            sizes[key] = keep
        else:
            sizes[key] = entry
    kinds = ["11", "12", "22"]
    heights = sorted({h for _, h, _ in sizes})
    lengths_ = sorted({l for _, _, l in sizes})
    w("  <!-- Every steel panel radiator record of radiators/panel_radiators.csv (AixLib records of a maker's 2010"
      " booklet, BSD-3) as a generic radiator of the record's own length. Output at 75/65/20 degC (log-mean"
      " difference 49.83 K) with the record's own exponent n after EN 442; water content of the record; kv from"
      " the pressure-drop coefficient C (kv = sqrt(1.296e6 / C)) of the records of the type that give one, none"
      " where no record of the type gives C. Records of one size that give the same radiator are one entry, the"
      " others named beside it; where a per-metre record gives the size, its water content is taken (the per-piece"
      " records of the 1984 flat repeat the per-metre content for any length). Left out: StandardMFD_WSchV1984_OneAppartment.Children, whose 882 W over 2.3 m"
      " (383 W/m) disagrees with every other type-11 300 mm record (about 551 W/m; its sibling record is 1.6 m"
      " long). Heating surfaces and depths: the records give none, so they stay 0. -->")
    w('  <KalvendDBRadiator DTLog="Yes">')
    header("Radiátorok\\Lapradiátorok", "Lapradiátor acél, egyedi méretek", 2025, 1, 1)
    w(f"    <DTOrigin>{g(REF, 5)}</DTOrigin>")
    w('    <DimensionArray Type="Height">' +
      "".join(f'<DimensionString Value="{h}">{h}</DimensionString>' for h in heights) + "</DimensionArray>")
    w("    <DimensionArray>" + "".join(f"<DimensionString>{k}</DimensionString>" for k in kinds) + "</DimensionArray>")
    w('    <DimensionArray Type="Length">' +
      "".join(f'<DimensionString Value="{l}">{l}</DimensionString>' for l in lengths_) + "</DimensionArray>")
    for h in heights:
        for k in kinds:
            run = sorted((l, e) for (kk, hh, l), e in sizes.items() if kk == k and hh == h)
            if not run:
                continue
            kv = next((e["kv"] for _, e in run if e["kv"]), 0)
            w("    <RadiatorMainType>")
            w(f"      <MainTypeName>{k}/{h}</MainTypeName><DimensionIndex>{heights.index(h)}</DimensionIndex>"
              f"<DimensionIndex>{kinds.index(k)}</DimensionIndex><kvValue>{g(kv, 4)}</kvValue>")
            for l, e in run:
                also = "; also " + ", ".join(e["also"]) if e.get("also") else ""
                w(f"      <!-- {k}/{h}/{l}: {e['record']}{also} -->")
                w(f"      <RadiatorSubType><Name>{k}/{h}/{l}</Name><DimensionIndex>{lengths_.index(l)}</DimensionIndex>"
                  f"<Power>{g(e['phi'], 5)}</Power><Surface>0</Surface><Volume>{g(e['vol'], 4)}</Volume>"
                  f"<Exponent>{g(e['n'], 5)}</Exponent><Current>1</Current><Length>{l}</Length><Height>{h}</Height>"
                  "<Width>0</Width><EstimateCode></EstimateCode></RadiatorSubType>")
            w("    </RadiatorMainType>")
    w("  </KalvendDBRadiator>")


radiator_records()
# --- Floor heating ----------------------------------------------------------
def floor_heating():
    """A generic EN 1264 type A system (pipes in the screed): K_H = B a_B a_T^m_T a_u^m_u a_D^m_D
    of EN 1264-2 Annex A per spacing and covering, written as the characteristic q = K_H dT (exponent 1,
    no intersection) with surface-temperature factor 1 (the base characteristic q = 8.92 (tF - ti)^1.1)."""
    # EN 1264-2 Annex A: B = 6.7 W/(m2 K) for pipe conductivity 0.35 W/(m K) and wall 2 mm; alpha 10.8,
    # s_u0 0.045 m, lambda_u0 1 W/(m K); Table A.1 a_T over R_lambda,B and Table A.3 a_D over spacing T
    # (rows) and R_lambda,B (columns 0, 0.05, 0.10, 0.15). Table numbers as transcribed in RWTH-EBC/AixLib
    # (BSD-3), UnderfloorHeating/BaseClasses/EN1264/TablesAndParameters/K_H_TypeA.mo.
    r_cols = [0.0, 0.05, 0.10, 0.15]
    a_t = [1.23, 1.188, 1.156, 1.134]
    a_d = {0.05: [1.013, 1.013, 1.012, 1.011], 0.075: [1.021, 1.019, 1.016, 1.014],
           0.10: [1.029, 1.025, 1.022, 1.018], 0.15: [1.040, 1.034, 1.029, 1.024],
           0.20: [1.046, 1.040, 1.035, 1.030], 0.225: [1.049, 1.043, 1.038, 1.033],
           0.30: [1.053, 1.049, 1.044, 1.039], 0.375: [1.056, 1.051, 1.046, 1.042]}
    a_d_rows = sorted(a_d)

    def in_r(row, r):
        # The tables' values between their columns, linearly in R.
        for k in range(1, len(r_cols)):
            if r <= r_cols[k] + 1e-12:
                f = (r - r_cols[k - 1]) / (r_cols[k] - r_cols[k - 1])
                return row[k - 1] + f * (row[k] - row[k - 1])
        return row[-1]

    def a_d_at(t, r):
        # Table A.3 between its rows (250 and 350 mm), linearly in T.
        for k in range(1, len(a_d_rows)):
            if t <= a_d_rows[k] + 1e-12:
                t0, t1 = a_d_rows[k - 1], a_d_rows[k]
                f = (t - t0) / (t1 - t0)
                return in_r(a_d[t0], r) + f * (in_r(a_d[t1], r) - in_r(a_d[t0], r))
        return in_r(a_d[a_d_rows[-1]], r)

    B, alpha, s_u, lambda_e, d_pipe = 6.7, 10.8, 0.045, 1.2, 0.017
    # Screed: 45 mm above the pipe (m_u = 0, so a_u of Table A.2 does not enter), cement screed 1.2 W/(m K)
    # (EN 1264-2 test example value); PE-X pipe 17 x 2.0 (outside diameter D = 17 mm, m_D = 250 (D - 0.020)).
    # Coverings: the standard's range R_lambda,B 0 to 0.15 m2K/W. Ceramic tiles 13 mm at 1.3 W/(m K)
    # (EN ISO 10456) = 0.01 m2K/W; parquet at the EN 1264-3 design value for living rooms, 0.10 m2K/W;
    # 0.15 m2K/W, the standard's largest, a carpet. Between them the grid is finer where the
    # characteristic bends most (near R 0), so that the linear interpolation between neighbouring
    # coverings stays within 0.5 % of the characteristic at every R (checked below).
    coverings = [("Burkolat nélkül", 0.0), ("Kerámia burkolat", 0.01), ("Burkolat R 0,02", 0.02),
                 ("Burkolat R 0,035", 0.035), ("Burkolat R 0,05", 0.05), ("Burkolat R 0,075", 0.075),
                 ("Parketta", 0.10), ("Burkolat R 0,125", 0.125), ("Szőnyegpadló", 0.15)]
    # Spacings: the characteristic's range 50 to 375 mm (m_T = 1 - T/0.075), and above it 400 and 450 mm
    # with q = q(375 mm) x 0.375 / T, as the standard extends it.
    spacings = [50, 75, 100, 125, 150, 175, 200, 225, 250, 300, 350, 375, 400, 450]

    def k_h(t, r):
        tt = min(t, 0.375)
        a_b = (1 / alpha + 0.045 / 1.0) / (1 / alpha + s_u / lambda_e + r)
        m_t = 1 - tt / 0.075
        m_d = 250 * (d_pipe - 0.020)
        k = B * a_b * in_r(a_t, r) ** m_t * a_d_at(tt, r) ** m_d
        return k * 0.375 / t if t > 0.375 else k

    # The largest deviation of the interpolated characteristic from K_H at every R from 0 to 0.15 in
    # steps of 0.0005 m2K/W, for every spacing.
    worst = 0.0
    for t in spacings:
        for step in range(0, 301):
            r = step * 0.0005
            k = next(j for j in range(1, len(coverings)) if r <= coverings[j][1] + 1e-12)
            r0, r1 = coverings[k - 1][1], coverings[k][1]
            f = (r - r0) / (r1 - r0)
            q = k_h(t / 1000, r0) + f * (k_h(t / 1000, r1) - k_h(t / 1000, r0))
            worst = max(worst, abs(q / k_h(t / 1000, r) - 1))
    if worst > 0.005:
        sys.exit(f"floor heating: the coverings' interpolation deviates {worst:.2%} from EN 1264-2")

    w("  <!-- Floor heating, generic EN 1264 type A system (PE-X 17x2 in 45 mm cement screed, 1.2 W/(m K))."
      " Characteristic per spacing and covering q = K_H dT (dT the log-mean difference) with K_H of EN 1264-2"
      " Annex A (B 6.7, a_B, a_T Table A.1, a_D Table A.3; a_u not needed at 45 mm screed), surface factor 1:"
      " the base characteristic q = 8.92 (tF,m - ti)^1.1 bounds the output. Tables as transcribed in"
      " RWTH-EBC/AixLib (BSD-3) K_H_TypeA.mo, linear in R between their columns (0, 0.05, 0.10, 0.15) and,"
      " for 125, 175, 250 and 350 mm, in T between their rows; above 375 mm q = q(375 mm) x 0.375 / T."
      " Grid: spacings " + ", ".join(str(t) for t in spacings) + " mm; coverings R " +
      ", ".join(g(r, 4) for _, r in coverings) + " m2K/W (tiles 13 mm at 1.3 W/(m K), EN ISO 10456;"
      " parquet at the EN 1264-3 design value; 0.15 the standard's largest), finer near R 0 where the"
      " characteristic bends most: between neighbouring coverings the linear interpolation stays within"
      f" {worst:.2%} of K_H at every R from 0 to 0.15 m2K/W. -->")
    w('  <KalvendDBFloorHeating HasCooling="No" WallHeating="No" TubeOnWall="No" ShowMatrix="No" Electric="No">')
    header("Felületfűtés\\Padlófűtés", "Padlófűtés EN 1264 A típus", 2025, 1, 1, home="EN 1264-2:2021 Annex A")
    w("    <TubeDMin>0</TubeDMin><TubeDMax>0</TubeDMax>")
    for t in spacings:
        w(f"    <Division><Distance>{t}</Distance><EstimateCode></EstimateCode></Division>")
    for name, r in coverings:
        w(f"    <Surface><SurfaceName>{escape(name)}</SurfaceName><HeatResist>{g(r, 4)}</HeatResist>")
        for t in spacings:
            kh = k_h(t / 1000, r)
            w(f"      <!-- T {t} mm: K_H {kh:.4f} W/(m2 K) -->")
            w(f"      <Equation><LineSteep>{g(kh, 5)}</LineSteep><LineyIntersection>0</LineyIntersection>"
              f"<Exponent>1</Exponent><SurfaceTempFactor>1</SurfaceTempFactor></Equation>")
        w("    </Surface>")
    w("  </KalvendDBFloorHeating>")


floor_heating()
# --- Expansion tanks ----------------------------------------------------------
def expansion_tanks():
    w("  <!-- Closed membrane expansion vessels for heating systems, generic: the nominal volumes of the series"
      " the EN 12828 sizing (Annex D) chooses from, as membrane vessels after EN 13831 are offered"
      " (8 to 500 l); 6 bar working pressure, that is 7 bar absolute, the usual rating of such vessels."
      " Closed build type (the variable-pressure vessel of EN 12828). -->")
    w('  <KalvendDBTank BuildType="Closed">')
    header("Tágulási tartályok\\Zárt", "Zárt tágulási tartály", 2025, 1, 1)
    w('    <NameBase>"Zárt tágulási tartály %s"</NameBase>')
    w("    <PressureLimit>7</PressureLimit>")
    for v in (8, 12, 18, 25, 35, 50, 80, 100, 140, 200, 250, 300, 400, 500):
        w(f"    <TankSubType><SizeName>{v} l</SizeName><Volume>{v}</Volume><EstimateCode></EstimateCode></TankSubType>")
    w("  </KalvendDBTank>")
    # One-pipe and overflow valves: no maker's table or public standard values
    # are at hand, so the starter catalogue carries none (see the README).


expansion_tanks()

# --- Fittings and insulations --------------------------------------------------
def fittings_insulations():
    # Differential-pressure controllers: no maker's characteristic is at hand,
    # so the starter catalogue carries none (see the README).

    # Crane Technical Paper 410: standard tee K = 20 fT with flow through the
    # run, 60 fT with flow through the branch; fT of 3/4 in clean commercial
    # steel pipe in complete turbulence 0.025 (the table the valve above uses).
    ft = 0.025
    branch, run = 60 * ft, 20 * ft
    w("  <!-- Threaded tees, equal and reduced: resistance coefficients after Crane Technical Paper 410, standard tee"
      f" K = 60 fT with flow through the branch ({g(branch, 3)}) and 20 fT with flow through the run ({g(run, 3)}),"
      " fT = 0.025 of 3/4 in pipe taken for the whole family (the item holds one set of values). Crane gives the"
      " same K for dividing and combining flow, so supply and return carry the same values. -->")
    w('  <KalvendDBPointResist Type="T" Listing="Yes">')
    header("Idomok\\T idomok", "T idom, menetes", 2025, 1, 1)
    w('    <NameBase>"T idom %s"</NameBase>')
    w("    " + "".join(f"<ResistValue>{g(v, 5)}</ResistValue>" for v in (branch, branch, run, branch, branch, run)))
    for a, b in ((15, 15), (20, 15), (20, 20), (25, 15), (25, 20), (25, 25), (32, 20), (32, 25), (32, 32),
                 (40, 25), (40, 32), (40, 40), (50, 32), (50, 40), (50, 50)):
        w(f"    <PointResistSubType><SizeName>{a}-{b}-{a}</SizeName><DN>{a}</DN><DN>{b}</DN><DN>{a}</DN>"
          "<EstimateCode></EstimateCode></PointResistSubType>")
    w("  </KalvendDBPointResist>")

    # Crane Technical Paper 410: pipe entrance (sharp-edged) K = 0.5, pipe exit
    # K = 1.0. From the header into an outlet is an entrance (supply), from an
    # outlet into the header an exit (return); the through connection is the
    # run of a tee, 20 fT with fT 0.025.
    w("  <!-- Heating distributor/collector with a DN25 header and DN20 outlets, 2 to 6 circuits. Outlets:"
      " Crane Technical Paper 410 pipe entrance K = 0.5 (supply: header into outlet) and pipe exit K = 1.0"
      " (return: outlet into header); the through connection as the run of a standard tee, 20 fT = 0.5."
      " The sizes are a generic range, not a maker's. -->")
    w('  <KalvendDBPointResist Type="distributor" Listing="Yes">')
    header("Idomok\\Osztók", "Osztó-gyűjtő DN25", 2025, 1, 1)
    w('    <NameBase>"Osztó-gyűjtő %s"</NameBase>')
    w("    " + "".join(f"<ResistValue>{g(v, 5)}</ResistValue>" for v in (1.0, run, 1.0, 0.5, run, 0.5)))
    for n in range(2, 7):
        w(f"    <PointResistSubType><SizeName>DN25 {n} kör</SizeName><NumOfRounds>{n}</NumOfRounds>"
          "<DN>25</DN><DN>20</DN><DN>25</DN><EstimateCode></EstimateCode></PointResistSubType>")
    w("  </KalvendDBPointResist>")

    # GEG 2020 Anlage 8 (as EnEV 2014 Anlage 5 before it): least insulation
    # thickness at 0.035 W/(m K): inner diameter up to 22 mm 20 mm, above 22
    # up to 35 mm 30 mm, above 35 up to 100 mm equal to the inner diameter.
    def geg(inner):
        return 20 if inner <= 22 else 30 if inner <= 35 else inner
    w("  <!-- Pipe insulation for the copper tubes above (EN 1057, pipes/aixlib_pipes_copper_pex.csv) at the least"
      " thickness of GEG 2020 Anlage 8 (EnEV 2014 Anlage 5) for a conductivity of 0.035 W/(m K): inner diameter"
      " up to 22 mm 20 mm, up to 35 mm 30 mm, up to 100 mm equal to the inner diameter. dkmax is the tube's"
      " outside diameter. -->")
    w("  <KalvendDBIsolation>")
    header("Szigetelések", "Csőhéj GEG szerinti vastagság, 0,035 W/mK", 2025, 1, 1)
    w('    <NameBase>"Csőhéj %s"</NameBase>')
    w("    <ThermalCond>0.035</ThermalCond>")
    for k, n, dn in copper:
        od = float(copper_rows[k]["d_o_m"]) * 1000
        inner = float(copper_rows[k]["d_i_m"]) * 1000
        t = geg(inner)
        w(f"    <IsolationSubType><SizeName>{g(od, 4)}x{g(t, 4)}</SizeName><d2max>{g(od, 4)}</d2max>"
          f"<Thickness>{g(t, 4)}</Thickness><EstimateCode></EstimateCode></IsolationSubType>")
    w("  </KalvendDBIsolation>")


fittings_insulations()
w("</KalvendDB>")
print("\n".join(out))
