#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

// A position record of the tagged-text parser: where a piece of the document lies in its file and
// what it is (kind 4: character data).
struct CdataSgmlPos {
    int64_t offset = 0;
    int32_t length = 0;
    int32_t kind = 0;
};

// What the OOXML text extraction needs of the tagged-text parser: load one document (messages go to
// the log and, by kind, to the callback: 1 error, 2 warning), then list its position records in
// document order, leaving out elements the parser's definitions ignore.
class CdataSgmlText {
public:
    static constexpr int32_t kCharacterData = 4;
    using MessageCallback = std::function<int(int kind)>;

    virtual ~CdataSgmlText() = default;
    // 0 when the document parsed, -1 when it did not (what it read stays listed).
    virtual int Load(const std::filesystem::path& document, const std::filesystem::path& log,
                     const MessageCallback& onMessage) = 0;
    virtual void CollectTextPositions(std::vector<CdataSgmlPos>& positions) = 0;
    // Releases what the document holds.
    virtual void Clear() = 0;
};
