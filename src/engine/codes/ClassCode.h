#pragma once

#include <cstdint>
#include <string>

// The output class of a phrase or word as the engine's interface and its morpheme list report it.
struct ClassCode {
    std::int32_t code = 0;

    void Clear() { code = 0; }
    bool IsNone() const { return code == -1; }
    bool IsZero() const { return code == 0; }
    bool IsClass1() const { return code == 12 || (code >= 1000 && code <= 1999); }
    bool IsClass2() const { return code == 8 || (code >= 2000 && code <= 2999); }
    bool IsClass3() const { return code == 10 || (code >= 3000 && code <= 3999); }
    bool IsClass4() const { return code == 11 || (code >= 4000 && code <= 4999); }
    bool IsClass5() const { return code == 9 || code == 99 || (code >= 5000 && code <= 5999); }
    // Placement codes that generation compares (before or after the verb phrase ...); 0 for none.
    int ToWordCode3() const;
    int ToWordCode4() const;
};

// The name of the first name-table row with the code; null when no row has it.
const char* ClassCodeName(std::int32_t code);
// The code of the first row whose name is text; a text that names no row is read as a decimal
// number.
std::int32_t ClassCodeFromName(const std::string& text);
// The class of a morpheme's category code.
std::int32_t PosBitsToClassCode(std::int32_t category);
// The class of a translation element's letter.
std::int32_t LetterToClassCode(char letter);
