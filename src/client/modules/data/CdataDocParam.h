#pragma once

// The translation parameters of a document window live in their own module.
#include "modules/docparam/CdataDocParam.h"
