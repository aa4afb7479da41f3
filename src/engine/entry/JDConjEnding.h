#pragma once

#include <cstdint>
#include <string>

// The dictionary-form ending of a conjugation type (the part of the dictionary form that stored
// stems lack): "く" for K5, "る" for UL, "する" for S1. Empty for 0 and for types without one.
std::string JDConjEnding(std::int32_t conjType);
