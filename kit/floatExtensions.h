// floatExtensions: helpers on plain float values — angles in degrees. Stateless.
#pragma once

class floatExtensions {
public:
    // The angle moved by whole turns into [-360, 360]: one above 360 comes down into (0, 360], one below
    // -360 comes up into [-360, 0); angles within [-360, 360] are left as they are (360 stays 360).
    // Any size works in the same short time; infinity and NaN give NaN.
    static float AngleNormalize(float angle);
};
