/*
 * Keeps one maker of progress windows for the whole program, with the id of the thread that set
 * it. MakeIoProgress answers null without a maker or on another thread, else the maker's own
 * answer.
 */
#include "modules/importexport/CdataNIoProgress.h"

#include <thread>
#include <utility>

namespace {

struct DmakerRecord
{
    DdataNIoProgressMaker maker;
    std::thread::id owner;
};

DmakerRecord& Maker()
{
    static DmakerRecord record;
    return record;
}

} // namespace

void SetIoProgressMaker(DdataNIoProgressMaker maker)
{
    Maker().maker = std::move(maker);
    Maker().owner = std::this_thread::get_id();
}

std::unique_ptr<IdataNIoProgress> MakeIoProgress()
{
    const DmakerRecord& record = Maker();
    if (!record.maker || record.owner != std::this_thread::get_id())
        return nullptr;
    return record.maker();
}
