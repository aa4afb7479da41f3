#pragma once

#include <cstdint>
#include <functional>
#include <string>

// What the jump-to-sentence dialog does, without its window. The dialog's number is clamped to the
// current edit control's index count (sentences, or lines for an editor that shows line indexes),
// stored as the edit control's saved position and the jump command is posted; the edit control
// itself moves when that command arrives. Not thread-safe: GUI thread only.
class CfindJumpSentence {
public:
    struct Target {
        // The current edit control's index count; 0 when there is none.
        std::function<int32_t()> count;
        // Stores (number, 0) as the edit control's saved position.
        std::function<void(int32_t)> setSaved;
        // Posts the command that makes the active edit control go to its saved position.
        std::function<void()> post;
    };

    explicit CfindJumpSentence(Target target, int32_t number = 0) : m_target(std::move(target)), m_nNumber(number) {}

    int32_t GetNumber() const { return m_nNumber; }
    void SetNumber(int32_t number) { m_nNumber = number; }

    // The jump button with the field's text: a text that is not a whole number keeps the number held
    // before. The number is clamped to 1 .. count (1 when the count is 0 or less), the saved position
    // set and the jump posted. Returns the number the field shows afterwards.
    int32_t Jump(const std::string& text);
    // To the first index and to the last one; the same as Jump otherwise.
    int32_t Top();
    int32_t End();

    // The number a field text gives: previous when the text is not a whole number within int32.
    static int32_t ParseNumber(const std::string& text, int32_t previous);

private:
    int32_t go(int32_t number);

    Target m_target;
    int32_t m_nNumber;
};
