#!/usr/bin/env python3
"""Works out by hand the two-branch heating network of NetworkCalcTest.

Supply tree from E: E-A 20 m DN20, A-C1 5 m DN15, A-C2 15 m DN15 (with a
presettable valve kv 0.2 / 0.5 / 1.0 m3/h in positions 1 to 3).
Return tree from V: B-V 20 m DN20, R1-B 5 m DN15, R2-B 15 m DN15.
Consumer K1 5000 W between C1 and R1 with 10 kPa of its own loss,
consumer K2 3000 W between C2 and R2 with 3 kPa.
Water 70/50 C, rho 1000 kg/m3, nu 4.1e-7 m2/s, c 4200 J/(kg K).
Pipes: inner diameter DN15 16.0 mm, DN20 21.7 mm, roughness 0.045 mm.

Flows from power / (c dT); pipe gradients by Darcy-Weisbach with the
Colebrook-White friction factor (roughness divisor 3.61 as the pipe
catalogue's formula has it, iterated here to full convergence rather than to
the catalogue's 0.001 step); section losses rounded to whole Pa; the
pressure request is the largest consumer request along its two paths; the
non-critical branch's valve gets what is left and the position whose kv loss
fits it.
"""
import math

RHO, NU, C = 1000.0, 4.1e-7, 4200.0
D = {"DN15": 16.0, "DN20": 21.7}
E = 0.045


def friction(v, d_mm):
    re = v * d_mm / NU / 1000.0
    r = E / d_mm
    x = 6.5
    for _ in range(200):
        x = -2 * math.log10(r / 3.61 + 2.51 * x / re)
    return 1.0 / (x * x)


def gradient(mass_flow_kgh, size):
    d = D[size]
    q = mass_flow_kgh / RHO / 3600.0
    v = q / (math.pi * (d / 1000.0) ** 2 / 4)
    return friction(v, d) * RHO * v * v / 2 / (d / 1000.0), v


def flow(power):
    return power / (C * 20.0) * 3600.0


m1, m2 = flow(5000), flow(3000)
total = m1 + m2
sections = {
    "E-A": (total, "DN20", 20), "A-C1": (m1, "DN15", 5), "A-C2": (m2, "DN15", 15),
    "B-V": (total, "DN20", 20), "R1-B": (m1, "DN15", 5), "R2-B": (m2, "DN15", 15),
}
loss = {}
for name, (m, size, length) in sections.items():
    g, v = gradient(m, size)
    loss[name] = math.floor(g * length + 0.5)
    print(f"{name}: {m:.3f} kg/h {v:.4f} m/s {g:.2f} Pa/m loss {loss[name]} Pa")

# The valve's loss when fully open (kv 1.0) counts in branch 2 before it is set.
open_valve = (m2 / 1000.0 / 1.0) ** 2 * 1e5
req1 = 10000 + loss["E-A"] + loss["A-C1"] + loss["B-V"] + loss["R1-B"]
req2 = 3000 + loss["E-A"] + loss["A-C2"] + loss["B-V"] + loss["R2-B"]
print(f"total flow {total:.3f} kg/h, open valve {open_valve:.1f} Pa")
print(f"request K1 {req1} Pa, K2 {req2} Pa (+ open valve {req2 + open_valve:.1f})")
x = max(req1, req2 + open_valve)
left = x - (3000 + loss["E-A"] + loss["A-C2"] + loss["B-V"] + loss["R2-B"])
print(f"pressure request {x:.1f} Pa; the valve of A-C2 may throttle {left:.1f} Pa")
for pos, kv in enumerate((0.2, 0.5, 1.0), start=1):
    print(f"  position {pos}: kv {kv} loses {(m2 / 1000.0 / kv) ** 2 * 1e5:.1f} Pa")
# The valve's positions are steps: it throttles the chosen position's own
# loss, and what that leaves of the pressure to throttle stays unbalanced.
losses = {pos: math.floor((m2 / 1000.0 / kv) ** 2 * 1e5 + 0.5) for pos, kv in ((1, 0.2), (2, 0.5), (3, 1.0))}
chosen = min(losses, key=lambda p: (abs(left - losses[p]), p))
print(f"position {chosen} throttles {losses[chosen]} Pa; {left - losses[chosen]:.1f} Pa stay unbalanced"
      f" ({(left - losses[chosen]) / left * 100:.1f} % of {left:.1f})")
