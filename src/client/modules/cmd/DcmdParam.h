#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The parameter block of a command: twelve pointer-wide words, of which the caller fills those the
// command reads (most menu commands pass no block at all). `count` says how many words the caller
// made room for; a block shorter than what its command reads is refused before the command runs.
// Word 10 carries a DcmdFileParam* for the file commands; word 11 receives a file command's result.
struct DcmdParam {
    static constexpr size_t kWords = 12;
    std::array<intptr_t, kWords> words{};
    size_t count = kWords;

    intptr_t& operator[](size_t index) { return words.at(index); }
    intptr_t operator[](size_t index) const { return words.at(index); }
    template <class T>
    T* Pointer(size_t index) const
    {
        return reinterpret_cast<T*>(words.at(index));
    }
};

// The file list record of the file commands: per-command 16-bit values, 32-bit values, texts
// (paths, filters, script names), the window the command works in and the result it leaves.
struct DcmdFileParam {
    std::vector<uint16_t> wordArray;
    std::vector<uint32_t> dwordArray;
    std::vector<std::string> stringArray;
    intptr_t window = 0;
    intptr_t result = 0;
};
