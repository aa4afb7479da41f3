#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The progress window of a long import: made when a text import that shows progress starts, told
// the stage and how far it got between chunks and batches, and closed by destroying it. A window
// that draws itself keeps the program's window painted while the import runs. GUI thread only.
class IdataNIoProgress
{
public:
    virtual ~IdataNIoProgress() = default;
    // The stage's text and its position in range (range 0: no known end).
    virtual void Update(const std::string& text, int64_t position, int64_t range) = 0;
};

// Makes the progress window of one import; may answer null. Without a maker, imports show only
// their status messages. The maker belongs to the thread that installed it (its windows are the GUI
// thread's): an import on any other thread gets no progress window.
using DdataNIoProgressMaker = std::function<std::unique_ptr<IdataNIoProgress>()>;
void SetIoProgressMaker(DdataNIoProgressMaker maker);
std::unique_ptr<IdataNIoProgress> MakeIoProgress();
