#pragma once

#include <array>

// The brightness coefficients of the Perez (1990) "all sites composite" sky
// model that EN ISO 52010-1 tabulates, one row per sky-clearness bin:
// f11, f12, f13, f21, f22, f23. Copied from resources/solar/
// perez1990_allsitescomposite.csv (a test compares the two).
struct PerezBin {
    float f11, f12, f13, f21, f22, f23;
};

inline constexpr std::array<PerezBin, 8> PerezCoefficients{{
    {-0.008f, 0.588f, -0.062f, -0.060f, 0.072f, -0.022f},
    {0.130f, 0.683f, -0.151f, -0.019f, 0.066f, -0.029f},
    {0.330f, 0.487f, -0.221f, 0.055f, -0.064f, -0.026f},
    {0.568f, 0.187f, -0.295f, 0.109f, -0.152f, -0.014f},
    {0.873f, -0.392f, -0.362f, 0.226f, -0.462f, 0.001f},
    {1.132f, -1.237f, -0.412f, 0.288f, -0.823f, 0.056f},
    {1.060f, -1.600f, -0.359f, 0.264f, -1.127f, 0.131f},
    {0.678f, -0.327f, -0.250f, 0.156f, -1.377f, 0.251f},
}};

// The upper clearness bounds of bins 0 to 6; bin 7 is open above.
inline constexpr std::array<float, 7> PerezClearnessBounds{1.065f, 1.230f, 1.500f, 1.950f, 2.800f, 4.500f, 6.200f};

inline int PerezBinOf(float clearness)
{
    int k = 0;
    for (float bound : PerezClearnessBounds)
        if (bound <= clearness)
            ++k;
    return k;
}
