#include "DisplayNumber.h"

#include "FloatFormat.h"

QString ScreenFixed(double value, int decimals)
{
    return UserFloatToStrF(value, ffFixed, 15, decimals < 0 ? 0 : decimals);
}

QString ScreenGeneral(double value, int significant)
{
    return UserFloatToStrF(value, ffGeneral, significant < 1 ? 1 : significant, 0);
}
