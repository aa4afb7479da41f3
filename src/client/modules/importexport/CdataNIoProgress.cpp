#include "modules/importexport/CdataNIoProgress.h"

#include <utility>

namespace {

DdataNIoProgressMaker& Maker()
{
    static DdataNIoProgressMaker maker;
    return maker;
}

} // namespace

void SetIoProgressMaker(DdataNIoProgressMaker maker) { Maker() = std::move(maker); }

std::unique_ptr<IdataNIoProgress> MakeIoProgress() { return Maker() ? Maker()() : nullptr; }
