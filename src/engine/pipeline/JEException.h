#pragma once

// Thrown by value by a failing stage of the translation pipeline; the driver catches it and
// returns its code (an EngineStatus) to the caller.
struct JEException {
    int code;
};
