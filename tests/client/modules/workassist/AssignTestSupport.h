#pragma once

// What the ruby's tests share: engine records built as the engine writes them, and an engine access
// whose answers the test scripts.

#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessParam.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

// A translation record in the engine data's encoded form: a header of 16 words (entry count, entry
// table, range table, both texts, word 13), 7-word entries, 32-bit byte ranges, then the texts.
struct TranslationRecord {
    std::string original;
    std::string translation;
    uint16_t word13 = 0;
    int entryTableOverride = -1;
    int entryCountOverride = -1;
    int textOverride = -1;

    TranslationRecord& Range(int start, int length)
    {
        ranges.push_back((start & 0xFFFF) | ((length & 0xFFFF) << 16));
        return *this;
    }
    TranslationRecord& Entry(int first, int orgCount, int trnCount, int marker4 = 0, int marker5 = 0)
    {
        entries.push_back({first, orgCount, trnCount, 0, marker4, marker5, 0});
        return *this;
    }

    std::vector<uint8_t> Bytes() const
    {
        std::vector<int> words(16, 0);
        const int entryTable = 32;
        const int rangeTable = entryTable + 14 * static_cast<int>(entries.size());
        for (const auto& e : entries)
            words.insert(words.end(), e.begin(), e.end());
        for (int32_t r : ranges) {
            words.push_back(r & 0xFFFF);
            words.push_back((r >> 16) & 0xFFFF);
        }
        const int textAt = 2 * static_cast<int>(words.size());
        words[0] = entryCountOverride >= 0 ? entryCountOverride : static_cast<int>(entries.size());
        words[2] = entryTableOverride >= 0 ? entryTableOverride : entryTable;
        words[3] = rangeTable;
        words[5] = textOverride >= 0 ? textOverride : textAt;
        words[6] = textAt + static_cast<int>(original.size()) + 1;
        words[13] = word13;
        std::vector<uint8_t> out = {0, 0};
        put(out, static_cast<int>(words.size()));
        for (int w : words)
            put(out, w);
        out.insert(out.end(), original.begin(), original.end());
        out.push_back(0);
        out.insert(out.end(), translation.begin(), translation.end());
        out.push_back(0);
        return out;
    }

private:
    static void put(std::vector<uint8_t>& out, int value)
    {
        if (value < 0x80) {
            out.push_back(static_cast<uint8_t>(value));
        } else if (value < 0x4000) {
            out.push_back(static_cast<uint8_t>(0x80 | (value >> 8)));
            out.push_back(static_cast<uint8_t>(value & 0xFF));
        } else {
            out.push_back(static_cast<uint8_t>(0xC0 | (value >> 16)));
            out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
            out.push_back(static_cast<uint8_t>(value & 0xFF));
        }
    }

    std::vector<std::vector<int>> entries;
    std::vector<int32_t> ranges;
};

// An engine access that answers what the test scripted: per request, a queue of result codes (0
// success) and a standing code once the queue is empty; request 10 hands back `record`; request 14
// answers from `equivAt` by byte position, else fails with `equivFailure`.
class RubyScriptedEngine : public CengineAccessBase {
public:
    int Request(int type, CengineAccessParam* param) override
    {
        requests.push_back(type);
        if (type == EengineRequest::kGetEquiv) {
            const int position = param ? param->GetEquivStart() : -1;
            asked.push_back(position);
            auto it = equivAt.find(position);
            if (it == equivAt.end())
                return fail(equivFailure);
            param->SetEquiv(it->second);
            SetResultCode(0);
            return 1;
        }
        int code = standing.count(type) ? standing[type] : 0;
        if (auto& queue = answers[type]; !queue.empty()) {
            code = queue.front();
            queue.pop_front();
        }
        if (code != 0)
            return fail(code);
        if (type == EengineRequest::kTranslate && param) {
            originals.push_back(param->GetTranslateOriginalText());
            patterns.push_back(param->GetTranslatePattern());
            commandIds.push_back(param->GetTranslateCmdID());
        }
        if (type == EengineRequest::kTranslateResult && param) {
            bufferSizes.push_back(param->GetTranslateBufferSize());
            param->SetTranslateResult("translation", record, {});
        }
        SetResultCode(0);
        return 1;
    }
    int Count(int type) const
    {
        int n = 0;
        for (int r : requests)
            n += r == type;
        return n;
    }

    std::map<int, std::deque<int>> answers;
    std::map<int, int> standing;
    std::vector<uint8_t> record;
    std::map<int, EG_TRAN_EQUIV_T> equivAt;
    int equivFailure = -1012;
    std::vector<int> requests;
    std::vector<int> asked;
    std::vector<std::string> originals;
    std::vector<uint16_t> patterns;
    std::vector<unsigned> commandIds;
    std::vector<int> bufferSizes;

private:
    int fail(int code)
    {
        SetResultCode(code);
        return 0;
    }
};
