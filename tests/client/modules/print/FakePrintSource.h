/*
 * Stands in for a document as IprintSource sees it, answering straight from public fields that a
 * test fills. Every text, whether one sentence or a joined paragraph, is read through GetSentText,
 * which counts sentences from 1 and throws std::out_of_range outside pairs.
 */
#pragma once

#include "modules/print/IprintSource.h"

#include <string>
#include <utility>
#include <vector>

// Pairs of Shift-JIS texts; a paragraph of one side ends after a text that ends in a line feed.
class FakePrintSource : public IprintSource {
public:
    std::vector<std::pair<std::string, std::string>> pairs;
    std::string title = "contract.txt";
    std::string path;
    bool englishOriginal = false;

    int32_t GetSentCount() override { return static_cast<int32_t>(pairs.size()); }
    std::string GetSentText(int32_t sentence, int side) override
    {
        const auto& pair = pairs.at(static_cast<size_t>(sentence - 1));
        return side == 0 ? pair.first : pair.second;
    }
    std::string GetParagraphText(int side, int32_t& sentence, int32_t last) override
    {
        std::string text;
        // On return sentence holds the last sentence read, not the next; a start past last gives
        // empty text and leaves it unchanged.
        for (int32_t s = sentence; s <= last; ++s) {
            sentence = s;
            const std::string t = GetSentText(s, side);
            text += t;
            if (!t.empty() && t.back() == '\n') break;
        }
        return text;
    }
    std::string GetTitle() override { return title; }
    std::string GetPathName() override { return path; }
    bool IsEnglishOriginal() override { return englishOriginal; }
};
