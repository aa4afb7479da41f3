#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

class JEJob;
struct EnglishNode;
struct SentenceWordList;
struct SourceWord;
struct TargetWord;

// The XML fragment of a translated sentence: the English output tree as nested phrase elements
// whose word elements pair each English word with the Japanese word it came from (the Korean
// target writes the words flat, in source order). The fragment is Shift-JIS like the engine's
// other texts; every text and attribute value is escaped, so that any XML reader takes it once
// converted.

// Option bits of the caller.
constexpr int kXmlIndent = 0x2000;       // line breaks and indentation
constexpr int kXmlNoPositions = 0x8000;  // no source positions, no dictionary codes
constexpr int kXmlNoAlternatives = 0x0001;  // no alternative words (Chinese target)

// What the writer decides about one word number before writing.
struct XmlWordInfo {
    enum Flag : unsigned {
        kInflection = 0x01,
        kTemplateRoot = 0x02,
        kNoOwnTag = 0x04,
        kFixedPart = 0x08,
        kTemplateTag = 0x10,
        kDoubleQuoted = 0x20,
    };

    bool merged = false;
    int mergedInto = -1;
    bool replaced = false;
    std::string replacement;
    bool noSource = false;
    int kindOverride = 0;
    int main = -1;
    std::vector<int> subs;
    int numeralMain = -1;
    int tagId = -1;
    std::vector<const SourceWord*> auxiliarySources;
    unsigned flags = 0;
};

// The record helpers of the writer. A merged record's link names the record it went into:
// FollowXmlWordLink answers the record a chain of merged records from i ends in; 0 for an index
// outside the records or a chain of 1,000 steps and more.
int FollowXmlWordLink(const std::vector<XmlWordInfo>& records, int i);
inline void SetRecordFlags(XmlWordInfo& record, unsigned bits)
{
    record.flags |= bits;
}
// True when any of bits is set.
inline bool TestRecordFlags(const XmlWordInfo& record, unsigned bits)
{
    return (record.flags & bits) != 0;
}
// The writer's order of words: by their first number (a source position).
template <class Pair>
bool LessByFirst(const Pair& a, const Pair& b)
{
    return a.first < b.first;
}
// The node and its ancestors up to and including the first sentence node (S); the chain stops
// early at a missing parent or the tree's sentinel.
std::vector<const EnglishNode*> CollectAncestors(const EnglishNode* node);

// The tag name of a node kind ("UNKNOWN" for a kind outside the table; "V" for an adjective in the
// Chinese target).
const char* XmlTagName(int kind);

// Gives every numeral and measure word the word number of the noun it counts (XmlWordInfo's
// numeralMain).
void FindNumeralHeads(const SentenceWordList& list, std::vector<XmlWordInfo>& info);

// Appends the fragment of list to out; sourceText is the text the source words index. Nothing
// when the list has no English root or its word number is below 1.
void WriteSentenceXml(const SentenceWordList& list, const std::string& sourceText, std::ostream& out, int options);
// The same for the job's result, over its working text.
void WriteSentenceXml(const SentenceWordList& list, const JEJob& job, std::ostream& out, int options);

// Writes text escaped for element content, or with attribute also '"'; characters XML cannot carry
// (control bytes but tab, line feed and carriage return) become a blank. Shift-JIS characters and
// extension sequences pass whole.
void WriteXmlText(std::ostream& out, const std::string& text, bool attribute);
