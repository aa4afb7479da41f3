#pragma once

#include "modules/markup/CAbbrevMgr.h"
#include "modules/markup/CSegMgrBase.h"

#include <string>
#include <string_view>

// The English segmenter. Its first construction with a table path loads that abbreviation table
// for the whole process.
class CSegmentMgr_E : public virtual CSegMgrBase, public CAbbrevMgr
{
public:
    CSegmentMgr_E(const char* nonEndPath, const char* generalPath);

protected:
    void Scan() override;
};

// The Japanese segmenter.
class CSegmentMgr_J : public virtual CSegMgrBase
{
public:
    CSegmentMgr_J() = default;

protected:
    void Scan() override;
};

// Inline controls of segmented text removed before insertion: "\|" and "\_" lose both characters,
// "\}" at the start of the text or after a line feed loses both, a backslash with a letter and "{"
// loses all three; everything else stays.
std::string CleanInlineControls(std::string_view text);
