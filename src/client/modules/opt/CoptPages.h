#pragma once

#include <memory>
#include <string>

#include "modules/opt/IoptPage.h"

// The option pages the sheet builds: each kind's page with its controls' logic.
class CoptPages {
public:
    static std::unique_ptr<IoptPage> Create(EoptPage kind);
};
