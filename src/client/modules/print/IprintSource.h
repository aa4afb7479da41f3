#pragma once

#include <cstdint>
#include <string>

// What printing reads of a pair document. Texts are Shift-JIS; side 0 is the original, 1 the
// translation; sentences count from 1.
class IprintSource {
public:
    virtual ~IprintSource() = default;

    virtual int32_t GetSentCount() = 0;
    virtual std::string GetSentText(int32_t sentence, int side) = 0;
    // The paragraph of one side that begins at sentence: its sentences up to and including the
    // first whose text ends in a line feed, never past last. sentence becomes the last one taken.
    virtual std::string GetParagraphText(int side, int32_t& sentence, int32_t last) = 0;
    virtual std::string GetTitle() = 0;      // the document's title
    virtual std::string GetPathName() = 0;   // its full path, empty when it has none
    // True when the original is English (an EJ document): its text prints in mixed fonts and the
    // translation in the Japanese font alone; a JE document the other way round.
    virtual bool IsEnglishOriginal() = 0;
};
