#include "DocParamFixture.h"
